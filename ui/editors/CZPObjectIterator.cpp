/*
 * Walks an object list in either direction with one shared position, which stands on the object
 * that the next step will return.
 */
#include "ui/editors/CZPObjectIterator.h"

int CZPObjectIterator::Bind(CObList* list)
{
    m_list = list;
    First();
    return list && !list->IsEmpty() ? 1 : 0;
}

CObject* CZPObjectIterator::First()
{
    m_position = m_list ? m_list->GetHeadPosition() : nullptr;
    return Next();
}

// GetNext returns the object and moves the position, which becomes null past the tail, so later
// calls answer null.
CObject* CZPObjectIterator::Next() { return m_list && m_position ? m_list->GetNext(m_position) : nullptr; }

CObject* CZPObjectIterator::Last()
{
    m_position = m_list ? m_list->GetTailPosition() : nullptr;
    return Prev();
}

CObject* CZPObjectIterator::Prev() { return m_list && m_position ? m_list->GetPrev(m_position) : nullptr; }

CObject* CZPObjectIterator::Peek() const { return m_list && m_position ? m_list->GetAt(m_position) : nullptr; }

int CZPObjectIterator::GetCount() const { return m_list ? m_list->GetCount() : -1; }
