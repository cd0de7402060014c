/*
 * Walks and edits linked nodes whose addresses, cast, serve as positions. The list draws its nodes
 * from blocks: newNode takes one from the free chain, RemoveAt unlinks one and freeNode puts it
 * back there, and RemoveAll gives the memory back. The map allocates each entry by itself and
 * chains it in its bucket, and a walk follows those chains from GetStartPosition through
 * GetNextAssoc until the position is null. Insertions and removals must keep the counts exact,
 * since FindIndex, the list-to-list additions and InitHashTable rely on them.
 */
#include "platform/base/Collections.h"

// ---- CObList ----

CObList::Node* CObList::newNode(Node* next, Node* prev, CObject* object)
{
    // Each new block matches the capacity so far, so sizes run 2, 2, 4, 8 and on to 256. One node
    // more is allocated because block[0] only links the blocks.
    if (!free_) {
        const int size = capacity_ < 2 ? 2 : capacity_ < 256 ? capacity_ : 256;
        Node* block = new Node[size + 1];
        block[0].next = blocks_;
        blocks_ = block;
        // Chained from the last node down, so that block[1] is handed out first and addresses
        // rise.
        for (int i = size; i >= 1; --i) {
            block[i].next = free_;
            free_ = &block[i];
        }
        capacity_ += size;
    }
    Node* n = free_;
    // Must come before the assignment below, which overwrites the link in n->next.
    free_ = n->next;
    *n = Node{next, prev, object};
    return n;
}

void CObList::freeNode(Node* n)
{
    n->data = nullptr;
    n->prev = nullptr;
    n->next = free_;
    free_ = n;
}

POSITION CObList::AddHead(CObject* object)
{
    Node* n = newNode(head_, nullptr, object);
    if (head_)
        head_->prev = n;
    else
        tail_ = n;
    head_ = n;
    ++count_;
    return pos(n);
}

POSITION CObList::AddTail(CObject* object)
{
    Node* n = newNode(nullptr, tail_, object);
    if (tail_)
        tail_->next = n;
    else
        head_ = n;
    tail_ = n;
    ++count_;
    return pos(n);
}

void CObList::AddHead(const CObList* other)
{
    if (!other)
        return;
    // From the other's tail, so that its order is kept (and a list may be
    // added to itself).
    POSITION p = other->GetTailPosition();
    // The count is read once, which ends the loop when a list is added to itself: A B becomes B A
    // B, then A B A B, and p is still not null.
    for (int i = other->GetCount(); i > 0; --i)
        AddHead(other->GetPrev(p));
}

void CObList::AddTail(const CObList* other)
{
    if (!other)
        return;
    POSITION p = other->GetHeadPosition();
    for (int i = other->GetCount(); i > 0; --i)
        AddTail(other->GetNext(p));
}

CObject* CObList::RemoveHead()
{
    if (!head_)
        return nullptr;
    // Read before RemoveAt, because freeNode clears the data.
    CObject* o = head_->data;
    RemoveAt(pos(head_));
    return o;
}

CObject* CObList::RemoveTail()
{
    if (!tail_)
        return nullptr;
    CObject* o = tail_->data;
    RemoveAt(pos(tail_));
    return o;
}

void CObList::RemoveAll()
{
    while (blocks_) {
        Node* next = blocks_[0].next;
        delete[] blocks_;
        blocks_ = next;
    }
    head_ = tail_ = free_ = nullptr;
    count_ = capacity_ = 0;
}

void CObList::SetAt(POSITION position, CObject* object)
{
    if (Node* n = node(position))
        n->data = object;
}

// The head or tail pointer stands in for a missing neighbour. The node goes to the front of the
// free chain and the next insertion reuses it, so a loop must move its position on before
// removing.
void CObList::RemoveAt(POSITION position)
{
    Node* n = node(position);
    if (!n)
        return;
    (n->prev ? n->prev->next : head_) = n->next;
    (n->next ? n->next->prev : tail_) = n->prev;
    freeNode(n);
    --count_;
}

POSITION CObList::InsertBefore(POSITION position, CObject* object)
{
    Node* at = node(position);
    // Past this test at->prev exists and needs no check of its own.
    if (!at || at == head_)
        return AddHead(object);
    Node* n = newNode(at, at->prev, object);
    at->prev->next = n;
    at->prev = n;
    ++count_;
    return pos(n);
}

POSITION CObList::InsertAfter(POSITION position, CObject* object)
{
    Node* at = node(position);
    if (!at || at == tail_)
        return AddTail(object);
    Node* n = newNode(at->next, at, object);
    at->next->prev = n;
    at->next = n;
    ++count_;
    return pos(n);
}

POSITION CObList::Find(const CObject* object, POSITION startAfter) const
{
    // startAfter itself is skipped, so passing the last result finds the next duplicate.
    Node* n = startAfter ? node(startAfter)->next : head_;
    for (; n; n = n->next)
        if (n->data == object)
            return pos(n);
    return nullptr;
}

POSITION CObList::FindIndex(int index) const
{
    if (index < 0 || index >= count_)
        return nullptr;
    Node* n = head_;
    while (index-- > 0)
        n = n->next;
    return pos(n);
}

// ---- CMapIntToOb ----

void CMapIntToOb::InitHashTable(unsigned buckets)
{
    // An empty map has no nodes to lose when the table is replaced; zero buckets would make
    // bucketOf divide by zero.
    if (count_ == 0 && buckets > 0)
        buckets_.assign(buckets, nullptr);
}

bool CMapIntToOb::Lookup(int key, CObject*& value) const
{
    for (Node* n = buckets_[bucketOf(key)]; n; n = n->next) {
        if (n->key == key) {
            value = n->value;
            return true;
        }
    }
    return false;
}

CObject*& CMapIntToOb::operator[](int key)
{
    Node*& first = buckets_[bucketOf(key)];
    for (Node* n = first; n; n = n->next)
        if (n->key == key)
            return n->value;
    // The new entry goes to the front of its chain. With 17 buckets, keys 0 to 15 share bucket 0
    // with key 272, as 272 / 16 is 17.
    first = new Node{first, key, nullptr};
    ++count_;
    return first->value;
}

bool CMapIntToOb::RemoveKey(int key)
{
    // link is the address of the pointer that leads to the node, be it the bucket's or a next
    // field, so both are unlinked alike.
    for (Node** link = &buckets_[bucketOf(key)]; *link; link = &(*link)->next) {
        Node* n = *link;
        if (n->key == key) {
            *link = n->next;
            delete n;
            --count_;
            return true;
        }
    }
    return false;
}

void CMapIntToOb::RemoveAll()
{
    for (Node*& first : buckets_) {
        for (Node* n = first; n;) {
            Node* next = n->next;
            delete n;
            n = next;
        }
        first = nullptr;
    }
    count_ = 0;
}

POSITION CMapIntToOb::GetStartPosition() const
{
    for (Node* first : buckets_)
        if (first)
            return reinterpret_cast<POSITION>(first);
    return nullptr;
}

void CMapIntToOb::GetNextAssoc(POSITION& position, int& key, CObject*& value) const
{
    Node* n = reinterpret_cast<Node*>(position);
    if (!n) {
        position = nullptr;
        return;
    }
    key = n->key;
    value = n->value;
    Node* next = n->next;
    // The successor is settled before returning, which lets the caller remove the entry just
    // given.
    for (size_t b = bucketOf(n->key) + 1; !next && b < buckets_.size(); ++b)
        next = buckets_[b];
    position = reinterpret_cast<POSITION>(next);
}
