#pragma once
// A cursor over an object list that the graphic block editor walks
// forwards (First, Next, Next ...) or backwards (Last, Prev, Prev ...). A
// walk may be restarted with First at any time, for example after the
// object just returned was removed. The list is not owned.

#include "platform/base/Collections.h"
#include "platform/base/Object.h"

class CZPObjectIterator : public CObject {
public:
    // Unbound: every walk answers null and the count is -1.
    CZPObjectIterator() = default;
    // Bound and positioned as by First.
    explicit CZPObjectIterator(CObList* list) { Bind(list); }

    // Binds the list and positions as by First; 1 when it is not empty.
    int Bind(CObList* list);
    // The head object (null for an empty or no list); the position moves
    // to the node after it.
    CObject* First();
    // The object at the position (null when none); the position moves one
    // node towards the tail.
    CObject* Next();
    // The tail object; the position moves to the node before it.
    CObject* Last();
    // The object at the position; the position moves one node towards the
    // head.
    CObject* Prev();
    // The object at the position without moving; null when none.
    CObject* Peek() const;
    // The number of objects; -1 when unbound.
    int GetCount() const;

private:
    POSITION m_position = nullptr;
    CObList* m_list = nullptr;
};
