#pragma once
// The two collections whose exact behaviour the document containers rely
// on: a list of object pointers walked by positions, and a hash map from
// int keys to object pointers whose walk order follows its hash table.
// Neither owns the objects it points to. Everything else uses the
// standard containers.

#include "platform/base/Object.h"

#include <cstddef>
#include <vector>

// A place in a collection; null means "none" (before the first or after the
// last element). A position stays valid until its own element is removed.
struct CPositionTag;
using POSITION = CPositionTag*;

// A doubly linked list of object pointers. Positions passed in must belong
// to this list; a null position is accepted everywhere and changes nothing
// (a null result, or an insertion at the head or tail).
class CObList : public CObject {
public:
    // The nodes come from blocks the list holds, so that a walk reads
    // neighbouring memory; a block is twice the one before, at most 256
    // nodes (the original's fixed block size has no meaning here).
    explicit CObList(int blockSize = 10) { (void)blockSize; }
    ~CObList() override { RemoveAll(); }
    CObList(const CObList&) = delete;
    CObList& operator=(const CObList&) = delete;

    int GetCount() const { return count_; }
    int GetSize() const { return count_; }
    bool IsEmpty() const { return count_ == 0; }

    // Null for an empty list.
    CObject* GetHead() const { return head_ ? head_->data : nullptr; }
    CObject* GetTail() const { return tail_ ? tail_->data : nullptr; }
    POSITION GetHeadPosition() const { return pos(head_); }
    POSITION GetTailPosition() const { return pos(tail_); }

    POSITION AddHead(CObject* object);
    POSITION AddTail(CObject* object);
    // Appends (prepends) the elements of another list, in their order.
    void AddHead(const CObList* other);
    void AddTail(const CObList* other);
    // Null for an empty list.
    CObject* RemoveHead();
    CObject* RemoveTail();
    // Frees the nodes too.
    void RemoveAll();

    // The element at position, then position moves to the next (previous)
    // one, null past the end.
    CObject* GetNext(POSITION& position) const
    {
        const Node* n = node(position);
        if (!n)
            return nullptr;
        position = pos(n->next);
        return n->data;
    }
    CObject* GetPrev(POSITION& position) const
    {
        const Node* n = node(position);
        if (!n)
            return nullptr;
        position = pos(n->prev);
        return n->data;
    }
    CObject* GetAt(POSITION position) const
    {
        const Node* n = node(position);
        return n ? n->data : nullptr;
    }
    void SetAt(POSITION position, CObject* object);
    void RemoveAt(POSITION position);
    // Insertion before a null position adds at the head, after one at the tail.
    POSITION InsertBefore(POSITION position, CObject* object);
    POSITION InsertAfter(POSITION position, CObject* object);

    // The first position holding the object after startAfter (from the head
    // when null); null when absent.
    POSITION Find(const CObject* object, POSITION startAfter = nullptr) const;
    // The position of a zero-based index; null when out of range.
    POSITION FindIndex(int index) const;

private:
    struct Node {
        Node* next;
        Node* prev;
        CObject* data;
    };
    static POSITION pos(Node* n) { return reinterpret_cast<POSITION>(n); }
    static Node* node(POSITION p) { return reinterpret_cast<Node*>(p); }
    // A node from the free ones, a new block when there are none.
    Node* newNode(Node* next, Node* prev, CObject* object);
    void freeNode(Node* n);

    Node* head_ = nullptr;
    Node* tail_ = nullptr;
    Node* free_ = nullptr;   // chained by next
    Node* blocks_ = nullptr; // each block's first node chains the blocks
    int count_ = 0;
    int capacity_ = 0; // nodes in the blocks
};

// A hash map from int keys to object pointers. A key's bucket is the key
// (taken as unsigned) divided by 16, modulo the table size; the walk from
// GetStartPosition visits the buckets in order and, within a bucket, the
// most recently added key first. The table size is set by InitHashTable
// while the map is empty (17 until then).
class CMapIntToOb : public CObject {
public:
    explicit CMapIntToOb(int blockSize = 10) { (void)blockSize; }
    ~CMapIntToOb() override { RemoveAll(); }
    CMapIntToOb(const CMapIntToOb&) = delete;
    CMapIntToOb& operator=(const CMapIntToOb&) = delete;

    // Ignored unless the map is empty.
    void InitHashTable(unsigned buckets);
    unsigned GetHashTableSize() const { return static_cast<unsigned>(buckets_.size()); }

    int GetCount() const { return count_; }
    int GetSize() const { return count_; }
    bool IsEmpty() const { return count_ == 0; }

    bool Lookup(int key, CObject*& value) const;
    // The value stored under key, added as null when absent.
    CObject*& operator[](int key);
    void SetAt(int key, CObject* value) { (*this)[key] = value; }
    bool RemoveKey(int key);
    void RemoveAll();

    // Walk: null when empty. GetNextAssoc gives the entry at position and
    // moves it on (null after the last). Removing the entry just returned is
    // allowed during a walk; removing others is not.
    POSITION GetStartPosition() const;
    void GetNextAssoc(POSITION& position, int& key, CObject*& value) const;

private:
    struct Node {
        Node* next;
        int key;
        CObject* value;
    };
    size_t bucketOf(int key) const { return (static_cast<unsigned>(key) >> 4) % buckets_.size(); }

    std::vector<Node*> buckets_ = std::vector<Node*>(17, nullptr);
    int count_ = 0;
};
