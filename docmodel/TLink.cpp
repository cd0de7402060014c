/*
 * Splices links into and out of circular rings whose head is a node too, so a linked node's
 * neighbours are never null. Insertion detaches a link through Unlink first. The bulk moves insert
 * one by one from a snapshot.
 */
#include "docmodel/TLink.h"

#include <vector>

TLink* TLink::Unlink()
{
    if (IsHead())
        return this;
    // A dying head gets here through ~TLink, where IsHead answers false; ~TList has nulled its
    // pointers, so nothing is joined.
    if (next_ && next_ != this) {
        next_->prev_ = prev_;
        prev_->next_ = next_;
        next_ = prev_ = nullptr;
    }
    return this;
}

TLink* TLink::InsertBefore(TLink* link)
{
    // A head is refused: Unlink would not detach it, and new pointers would cut off its ring.
    if (!link || link == this || !next_ || link->IsHead())
        return link;
    link->Unlink();
    link->next_ = this;
    // Read after Unlink, which changes prev_ when link already stood here.
    link->prev_ = prev_;
    prev_->next_ = link;
    prev_ = link;
    return link;
}

TLink* TLink::InsertAfter(TLink* link)
{
    if (!link || link == this || !next_ || link->IsHead())
        return link;
    link->Unlink();
    link->prev_ = this;
    link->next_ = next_;
    next_->prev_ = link;
    next_ = link;
    return link;
}

TLink* TLink::Next() const { return (next_ && !next_->IsHead()) ? next_ : nullptr; }

TLink* TLink::Prev() const { return (prev_ && !prev_->IsHead()) ? prev_ : nullptr; }

namespace {

// The links of list, first to last, without self (which stays where it is
// when it belongs to that list).
std::vector<TLink*> LinksOf(const TList& list, const TLink* self)
{
    std::vector<TLink*> links;
    for (TLink* link = list.First(); link; link = link->Next())
        if (link != self)
            links.push_back(link);
    return links;
}

} // namespace

void TLink::TakeAllBefore(TList& list)
{
    if (&list == this || !next_)
        return;
    for (TLink* link : LinksOf(list, this))
        InsertBefore(link);
}

void TLink::TakeAllAfter(TList& list)
{
    if (&list == this || !next_)
        return;
    std::vector<TLink*> links = LinksOf(list, this);
    // Last first: inserting B, then A, directly behind this link leaves A, B.
    for (auto it = links.rbegin(); it != links.rend(); ++it)
        InsertAfter(*it);
}

int TList::Count() const
{
    int n = 0;
    for (const TLink* link = next_; link != this; link = link->next_)
        ++n;
    return n;
}

TLink* TList::At(int n) const
{
    if (n < 1)
        return nullptr;
    TLink* link = First();
    // For n = 3 this takes two steps.
    while (link && --n > 0)
        link = link->Next();
    return link;
}

void TList::UnlinkAll()
{
    while (!IsEmpty())
        next_->Unlink();
}

void TList::UnlinkAll(const std::function<void(TLink*)>& fn)
{
    while (!IsEmpty()) {
        // Unlinked before the call, so fn may delete it.
        TLink* link = next_->Unlink();
        if (fn)
            fn(link);
    }
}
