#pragma once
// A list of objects that it owns, walked by positions as CObList is. The
// objects come in and go out as unique_ptr; whatever is still in it when
// it is cleared or goes is destroyed, from the head on.

#include "platform/base/Collections.h"

#include <memory>

template <class T>
class OwnedObList {
public:
    OwnedObList() = default;
    explicit OwnedObList(int blockSize) : m_list(blockSize) {}
    ~OwnedObList() { Clear(); }
    OwnedObList(const OwnedObList&) = delete;
    OwnedObList& operator=(const OwnedObList&) = delete;

    int GetCount() const { return m_list.GetCount(); }
    bool IsEmpty() const { return m_list.IsEmpty(); }
    POSITION GetHeadPosition() const { return m_list.GetHeadPosition(); }
    POSITION GetTailPosition() const { return m_list.GetTailPosition(); }
    T* GetAt(POSITION position) const { return static_cast<T*>(m_list.GetAt(position)); }
    T* GetNext(POSITION& position) const { return static_cast<T*>(m_list.GetNext(position)); }
    T* GetPrev(POSITION& position) const { return static_cast<T*>(m_list.GetPrev(position)); }
    POSITION Find(const T* object) const { return m_list.Find(object); }
    POSITION FindIndex(int index) const { return m_list.FindIndex(index); }

    // Each answers the object, now the list's.
    T* AddHead(std::unique_ptr<T> object)
    {
        m_list.AddHead(object.get());
        return object.release();
    }
    T* AddTail(std::unique_ptr<T> object)
    {
        m_list.AddTail(object.get());
        return object.release();
    }
    T* InsertBefore(POSITION position, std::unique_ptr<T> object)
    {
        m_list.InsertBefore(position, object.get());
        return object.release();
    }

    // Takes the object out and hands it to the caller; null for a null
    // position.
    std::unique_ptr<T> Take(POSITION position)
    {
        std::unique_ptr<T> object(GetAt(position));
        m_list.RemoveAt(position);
        return object;
    }
    void Clear()
    {
        while (!m_list.IsEmpty())
            Take(m_list.GetHeadPosition());
    }

private:
    CObList m_list;
};
