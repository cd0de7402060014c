#pragma once
// An intrusive ring list. Objects that live in such lists derive from TLink;
// a TList is the head of one ring and does not own its links. A link is in at
// most one list: inserting it elsewhere takes it out first.

#include <functional>

class TList;

class TLink {
public:
    TLink() = default;
    TLink(const TLink&) = delete;
    TLink& operator=(const TLink&) = delete;
    virtual ~TLink() { Unlink(); }

    // False for a link, true for a list head.
    virtual bool IsHead() const { return false; }
    bool IsLinked() const { return next_ != nullptr; }

    // Joins the neighbours and clears both pointers (when linked).
    TLink* Unlink();

    // Put link directly before or after this one (taking it out of its list
    // first). Append on a list head appends at the end, Prepend at the front.
    TLink* InsertBefore(TLink* link);
    TLink* InsertAfter(TLink* link);
    TLink* Append(TLink* link) { return InsertBefore(link); }
    TLink* Prepend(TLink* link) { return InsertAfter(link); }

    // The neighbour, or null when it is the head (or this link is unlinked).
    TLink* Next() const;
    TLink* Prev() const;

    // Moves every link of list in front of / behind this link, in their order;
    // list ends empty.
    void TakeAllBefore(TList& list);
    void TakeAllAfter(TList& list);

protected:
    TLink* next_ = nullptr;
    TLink* prev_ = nullptr;
    friend class TList;
};

class TList : public TLink {
public:
    TList() { next_ = prev_ = this; }
    ~TList() override
    {
        UnlinkAll();
        next_ = prev_ = nullptr;
    }

    bool IsHead() const override { return true; }
    bool IsEmpty() const { return next_ == this; }
    TLink* First() const { return IsEmpty() ? nullptr : next_; }
    TLink* Last() const { return IsEmpty() ? nullptr : prev_; }
    int Count() const;
    // The n-th link counted from 1; n must be 1 .. Count() (null otherwise).
    TLink* At(int n) const;
    void UnlinkAll();
    // Unlinks each first link and hands it to fn (for instance to delete it).
    void UnlinkAll(const std::function<void(TLink*)>& fn);

    // Forward iteration: starts at First; each step answers the current link
    // and moves to the next (null at the end).
    class Iterator {
    public:
        explicit Iterator(const TList& list) : current_(list.First()) {}
        TLink* operator()()
        {
            TLink* link = current_;
            if (link)
                current_ = link->Next();
            return link;
        }

    private:
        TLink* current_;
    };
};
