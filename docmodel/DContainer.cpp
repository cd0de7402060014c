/*
 * Keeps an ordered list of owned child objects and carries the document operations (sizing, text,
 * binary form, copy, compare, verify, download, print) down to them. Adding a child sets its
 * parent pointer, and the sizing variants also report its size through AddSize, which passes the
 * change on to the ancestors. Deleting goes through RemoveAt, which keeps the size total and the
 * cursor m_current in step with the list. Walks come in two forms: with a position held by the
 * caller, or with the shared m_current. Text reading and writing share m_kept, so it is cleared
 * and copied together with the children.
 */
#include "docmodel/DContainer.h"

#include "docmodel/ChildSections.h"
#include "docmodel/CommonServices.h"
#include "docmodel/CPageData.h"
#include "docmodel/CPrintFormatter.h"
#include "docmodel/CVerifyPoint.h"
#include "docmodel/DReplacement.h"
#include "docmodel/ObjectKinds.h"
#include "docmodel/ObjectTypeTable.h"
#include "docmodel/TextArchive.h"
#include "platform/base/Archive.h"
#include "platform/base/ResourceStrings.h"
#include "platform/base/ScopeGuard.h"

#include <algorithm>
#include <cstdlib>

IMPLEMENT_SERIAL(DContainer, DBase, 0)
REGISTER_OBJECT_FACTORY(DContainer, kKindContainer);

DContainer::DContainer() = default;

// Deletes the children, since the container owns them.
DContainer::~DContainer() { DeleteAll(); }

// ----- changing the list

DBase* DContainer::RemoveHead()
{
    if (m_list.IsEmpty())
        return nullptr;
    // The cursor must not outlive the node it points to.
    if (m_current == m_list.GetHeadPosition())
        m_current = nullptr;
    return static_cast<DBase*>(m_list.RemoveHead());
}

// Unlinks the child without deleting it: the caller becomes its owner. The child's parent pointer
// is left set; DeleteAt clears it. Null is also the answer when the entry itself is null, though
// the entry is gone then too.
DBase* DContainer::RemoveAt(POSITION position)
{
    if (!position || m_list.IsEmpty())
        return nullptr;
    auto* child = static_cast<DBase*>(m_list.GetAt(position));
    if (m_current == position)
        m_current = nullptr;
    m_list.RemoveAt(position);
    if (child)
        AddSize(-child->GetSize());
    return child;
}

int DContainer::DeleteAt(POSITION position)
{
    DBase* child = RemoveAt(position);
    if (!child)
        return 0;
    // Cleared before the delete because RemoveAt has already subtracted the child's whole size. A
    // child that is itself a container deletes its own children in its destructor, and each of
    // those reports a size change to its parent; with the pointer still set, the same sizes would
    // be subtracted here twice.
    child->SetParent(nullptr);
    delete child;
    return 1;
}

int DContainer::AddHead(DBase* child)
{
    if (!AddHeadNoSize(child))
        return 0;
    AddSize(child->GetSize());
    return 1;
}

// Links the child without touching the size total, for callers that count or compute sizes
// themselves.
int DContainer::AddHeadNoSize(DBase* child)
{
    if (!child)
        return 0;
    m_list.AddHead(child);
    child->SetParent(this);
    return 1;
}

int DContainer::InsertBefore(POSITION position, DBase* child)
{
    if (!child)
        return 0;
    m_list.InsertBefore(position, child);
    child->SetParent(this);
    AddSize(child->GetSize());
    return 1;
}

// Puts the child in the place of the one at the position. The old child is taken out of the size
// total but not deleted, so a caller that means to dispose of it needs its pointer before the
// call.
int DContainer::SetAt(POSITION position, DBase* child)
{
    if (!position || !child || m_list.IsEmpty())
        return 0;
    if (auto* old = static_cast<DBase*>(m_list.GetAt(position)))
        AddSize(-old->GetSize());
    m_list.SetAt(position, child);
    child->SetParent(this);
    AddSize(child->GetSize());
    return 1;
}

int DContainer::AddTail(DBase* child)
{
    if (!AddTailNoSize(child))
        return 0;
    AddSize(child->GetSize());
    return 1;
}

int DContainer::AddTailNoSize(DBase* child)
{
    if (!child)
        return 0;
    m_list.AddTail(child);
    child->SetParent(this);
    return 1;
}

int DContainer::InsertAfter(POSITION position, DBase* child)
{
    if (!child)
        return 0;
    m_list.InsertAfter(position, child);
    child->SetParent(this);
    AddSize(child->GetSize());
    return 1;
}

// RemoveAt unlinks the head even when its entry is null, so each pass shortens the list and the
// loop ends.
int DContainer::DeleteAll()
{
    while (!m_list.IsEmpty())
        DeleteAt(m_list.GetHeadPosition());
    m_current = nullptr;
    return 1;
}

// A snapshot of the pointers in list order; the children stay owned by the container.
std::vector<DBase*> DContainer::directChildren() const
{
    std::vector<DBase*> list;
    list.reserve(size_t(m_list.GetCount()));
    for (POSITION p = m_list.GetHeadPosition(); p;)
        list.push_back(static_cast<DBase*>(m_list.GetNext(p)));
    return list;
}

// Appends to the given list and does not clear it first.
void DContainer::CollectChildren(std::vector<DBase*>& list)
{
    for (POSITION p = m_list.GetHeadPosition(); p;)
        list.push_back(static_cast<DBase*>(m_list.GetNext(p)));
}

// ----- walks

DBase* DContainer::GetFirst(POSITION& position) const
{
    position = m_list.GetHeadPosition();
    return GetAt(position);
}

DBase* DContainer::GetLast(POSITION& position) const
{
    position = m_list.GetTailPosition();
    return GetAt(position);
}

DBase* DContainer::GetNext(POSITION& position) const
{
    if (!position)
        return nullptr;
    m_list.GetNext(position);
    return GetAt(position);
}

DBase* DContainer::GetPrev(POSITION& position) const
{
    if (!position)
        return nullptr;
    m_list.GetPrev(position);
    return GetAt(position);
}

// A negative index gives a null position; others are counted from the head, starting at 0.
DBase* DContainer::GetAtIndex(int index, POSITION& position) const
{
    position = index >= 0 ? m_list.FindIndex(index) : nullptr;
    return GetAt(position);
}

// Finds the first entry equal to the child and sets the position to it; without a match the answer
// is -1 and the position null.
int DContainer::IndexOf(const DBase* child, POSITION& position) const
{
    int i = 0;
    for (POSITION p = m_list.GetHeadPosition(); p; ++i) {
        // GetNext moves p on, so the node's own position is saved first.
        POSITION here = p;
        if (m_list.GetNext(p) == child) {
            position = here;
            return i;
        }
    }
    position = nullptr;
    return -1;
}

// First, Next, Prev and Last move the one cursor m_current. Two nested walks over the same
// container would disturb each other; use the forms with a caller's position there.
DBase* DContainer::First() { return GetFirst(m_current); }

DBase* DContainer::Next() { return GetNext(m_current); }

DBase* DContainer::Prev() { return GetPrev(m_current); }

DBase* DContainer::Last() { return GetLast(m_current); }

int DContainer::DeleteCurrent()
{
    if (!m_current)
        return 0;
    // The position goes by value and RemoveAt resets m_current, so after this the cursor is null
    // and Next answers null until a new First or Last.
    return DeleteAt(m_current);
}

// Orders the children by a qsort-style function, which receives pointers to the list's DBase
// pointers, not the objects themselves. Only the nodes are rebuilt, so parents and sizes stay as
// they are. The cursor is null afterwards, since positions taken before the rebuild no longer
// hold.
int DContainer::Sort(int (*compare)(const void*, const void*))
{
    const int n = m_list.GetCount();
    if (n == 0 || !compare)
        return 1;
    // With 8-byte pointers this branch takes up to 8191 children (65528 bytes).
    if (size_t(n) * sizeof(DBase*) <= 65535) {
        std::vector<DBase*> items;
        items.reserve(size_t(n));
        bool ordered = true;
        for (DBase* c = First(); c; c = Next()) {
            if (!items.empty() && compare(&items.back(), &c) > 0)
                ordered = false;
            items.push_back(c);
        }
        // The list is left untouched when no neighbours are out of order; equal children then keep
        // their places. Once qsort runs, the order among equals is not defined.
        if (ordered)
            return 1;
        std::qsort(items.data(), items.size(), sizeof(DBase*), compare);
        m_list.RemoveAll();
        for (DBase* c : items)
            m_list.AddTail(c);
        m_current = nullptr;
        return 1;
    }
    // Large lists end as an insertion of every child into a rebuilt list
    // would leave them: in order, and children that compare equal in the
    // reverse of their old order (each went in before its equals). Sorting
    // the reversed children stably gives exactly that in n log n.
    std::vector<DBase*> pending;
    pending.reserve(size_t(n));
    // Taking from the tail reverses the children. For B1, A, B2 with both B equal, pending is B2,
    // A, B1, and the stable sort gives A, B2, B1.
    while (!m_list.IsEmpty())
        pending.push_back(static_cast<DBase*>(m_list.RemoveTail()));
    std::stable_sort(pending.begin(), pending.end(), [compare](DBase* a, DBase* b) { return compare(&a, &b) < 0; });
    for (DBase* item : pending)
        m_list.AddTail(item);
    m_current = nullptr;
    return 1;
}

// ----- sizes

void DContainer::AddSize(int delta)
{
    if (!IsSizeAccounting())
        return;
    // The parent is told the change that GetSize really shows, not the delta. If m_childrenSize is
    // 10 and the delta -30, the total stops at 0, and passing on -30 would take too much from the
    // ancestors.
    const int before = GetSize();
    m_childrenSize = ClampObjectSize(int64_t(m_childrenSize) + delta);
    if (m_parent)
        m_parent->AddSize(GetSize() - before);
}

void DContainer::ComputeSize() { ComputeSizeAfter(nullptr); }

// Sizes the object's own part, then each child, and builds the children's total anew. The
// callback, when given, runs on a child just before that child is sized, so changes it makes are
// counted.
void DContainer::ComputeSizeAfter(const std::function<void(DBase*)>& first)
{
    DBase::ComputeSize();
    int64_t total = 0;
    for (POSITION p = m_list.GetHeadPosition(); p;) {
        auto* child = static_cast<DBase*>(m_list.GetNext(p));
        if (first)
            first(child);
        ComputeChildSize(child, this);
        total += child->GetSize();
    }
    m_childrenSize = ClampObjectSize(total);
}

void DContainer::ComputeChildSize(DBase* child, DBase* owner)
{
    // Off its owner while it is sized: the owner sums its children itself.
    child->SetParent(nullptr);
    child->ComputeSize();
    child->SetParent(owner);
}

// ----- the project text file

int DContainer::WriteText(TextArchive& ar) { return DBase::WriteText(ar) && WriteChildren(ar); }

int DContainer::WriteChildren(TextArchive& ar) { return WriteChildSections(ar, directChildren(), m_kept); }

// Reading replaces the content: old children and m_kept go first, or they would be mixed with what
// the file brings.
int DContainer::ReadText(TextArchive& ar)
{
    DeleteAll();
    m_kept.Clear();
    DBase::ReadText(ar);
    return ReadChildren(ar);
}

// For kind 0 or a kind the container does not accept, the target is returned without a created
// object.
ChildTarget DContainer::GetChildTarget(int kind)
{
    ChildTarget target;
    if (kind && AcceptsType(kind))
        target.created = CreateObjectByTypeId(kind);
    return target;
}

int DContainer::ReadChildren(TextArchive& ar)
{
    return ReadChildSections(
        ar, m_kept, [this](int kind, const CString&) { return GetChildTarget(kind); },
        [this](std::unique_ptr<DBase> child) {
            // While the size bookkeeping is off (a project load) the whole
            // project is sized once at the end.
            if (IsSizeAccounting())
                child->ComputeSize();
            // The list takes ownership here, and AddTail adds the size just computed.
            return AddTail(child.release());
        });
}

// ----- copy and compare

void DContainer::CopyFrom(const DBase* source)
{
    // Copying onto itself must stop here, because DeleteAll below would destroy the very children
    // to be copied.
    if (!source || source == this)
        return;
    DBase::CopyFrom(source);
    DeleteAll();
    m_kept.Clear();
    // A source that is not a container still gives its base fields, and this object ends up
    // without children.
    auto* other = dynamic_cast<const DContainer*>(source);
    if (!other)
        return;
    m_kept = other->m_kept;
    CopyChildren(other->directChildren(), [this](std::unique_ptr<DBase> copy) { AddTail(copy.release()); });
}

int DContainer::IsEqual(const DBase* other) { return CompareWith(dynamic_cast<const DContainer*>(other)); }

// Pairs the children by place up to the shorter list. Both counts go along so that a difference in
// length is not lost: 3 children against 2 give 2 pairs with the counts 3 and 2.
int DContainer::CompareWith(const DContainer* other)
{
    std::vector<std::pair<DBase*, const DBase*>> pairs;
    if (other) {
        POSITION a = m_list.GetHeadPosition();
        POSITION b = other->m_list.GetHeadPosition();
        while (a && b)
            pairs.emplace_back(static_cast<DBase*>(m_list.GetNext(a)),
                               static_cast<const DBase*>(other->m_list.GetNext(b)));
    }
    return CompareChildren(this, other, size_t(m_list.GetCount()), other ? size_t(other->m_list.GetCount()) : 0, pairs);
}

// ----- binary form

void DContainer::Serialize(CArchive& ar)
{
    if (ar.IsLoading())
        DeleteAll();
    DBase::Serialize(ar);
    if (ar.IsStoring()) {
        // The children are written without their parent.
        for (POSITION p = m_list.GetHeadPosition(); p;)
            static_cast<DBase*>(m_list.GetNext(p))->SetParent(nullptr);
        // Puts the parent pointers back on leaving the block, also when writing throws.
        ScopeExit reattach([this] {
            for (POSITION p = m_list.GetHeadPosition(); p;)
                static_cast<DBase*>(m_list.GetNext(p))->SetParent(this);
        });
        ar.WriteCount(DWORD(m_list.GetCount()));
        for (POSITION p = m_list.GetHeadPosition(); p;)
            ar.WriteObject(m_list.GetNext(p));
        return;
    }
    const DWORD count = ar.ReadCount();
    for (DWORD i = 0; i < count; ++i) {
        auto* child = static_cast<DBase*>(ar.ReadObject(RUNTIME_CLASS(DBase)));
        // A null entry is skipped, so the list can end up shorter than the stored count.
        if (!child)
            continue;
        // A damaged archive may refer back to an object that is already
        // owned (this container, an ancestor, another child) or still being
        // read: taking it would give it two owners.
        bool owned = child->GetParent() != nullptr || Find(child) != nullptr || !ar.MayTakeOver(child);
        // Starts at this container and climbs, since a root has no parent and would pass the
        // GetParent test above.
        for (DBase* a = this; a && !owned; a = a->GetParent())
            owned = a == child;
        if (owned)
            AfxThrowArchiveException(CArchiveException::badIndex);
        // Sizes are not counted while loading; ComputeSize builds the total.
        AddTailNoSize(child);
    }
}

// ----- walks of the document operations

int DContainer::Verify(void* context)
{
    // A verification run visits every child to gather all findings; otherwise the first failure
    // settles the result.
    const bool all = IsVerifying() != 0;
    int result = 1;
    for (POSITION p = m_list.GetHeadPosition(); p;) {
        if (!static_cast<DBase*>(m_list.GetNext(p))->Verify(context)) {
            result = 0;
            if (!all)
                break;
        }
    }
    return result;
}

int DContainer::Download(TransferMessage* message)
{
    for (POSITION p = m_list.GetHeadPosition(); p;)
        if (!static_cast<DBase*>(m_list.GetNext(p))->Download(message))
            return 0;
    return 1;
}

int DContainer::RemoveUnsupported(int remove) { return RemoveUnsupportedThen(remove, nullptr); }

// With remove 0 this is a question: 1 as soon as a child is unsupported or reports something
// unsupported inside it, with nothing deleted here. Otherwise unsupported children are deleted,
// the others are cleaned or replaced, and the answer is 0. The callback gets the position and
// object of each child that stays.
int DContainer::RemoveUnsupportedThen(int remove, const std::function<void(POSITION, DBase*)>& stays)
{
    for (POSITION p = m_list.GetHeadPosition(); p;) {
        POSITION here = p;
        auto* child = static_cast<DBase*>(m_list.GetNext(p));
        if (child->IsUnjudgedByTerminal()) {
            // Kept as it is.
        } else if (!child->IsSupportedByTerminal()) {
            if (!remove)
                return 1;
            DeleteAt(here);
            continue;
        } else if (child->RemoveUnsupported(remove) && !remove) {
            return 1;
        } else if (remove) {
            if (std::unique_ptr<DReplacement> replacement = child->TakeReplacement()) {
                // ReplaceChild deletes the node at here, so the node before it serves as the
                // anchor; it is null when the child was the head.
                POSITION front = here;
                m_list.GetPrev(front);
                ReplaceChild(here, *replacement);
                // The objects now between the child's neighbours.
                if (stays) {
                    // Walks from behind the anchor up to p, the node that followed the child. In
                    // A, X, B with X replaced by Y and Z, front is A and p is B, so the callback
                    // gets Y and Z. An empty replacement makes q equal p at once.
                    POSITION q = front;
                    if (q)
                        m_list.GetNext(q);
                    else
                        q = m_list.GetHeadPosition();
                    while (q != p) {
                        POSITION at = q;
                        stays(at, static_cast<DBase*>(m_list.GetNext(q)));
                    }
                }
                continue;
            }
        }
        if (stays)
            stays(here, child);
    }
    return 0;
}

int DContainer::ReplaceChild(POSITION position, DReplacement& replacement)
{
    if (!position)
        return 0;
    // Each object goes directly before the old child, which keeps their order. The old child is
    // deleted last because its position marks the place.
    for (std::unique_ptr<DBase>& object : replacement.objects)
        if (object)
            InsertBefore(position, object.release());
    replacement.objects.clear();
    return DeleteAt(position);
}

int DContainer::ValidateIOFields()
{
    if (!DBase::ValidateIOFields())
        return 0;
    int result = 1;
    // The call stands left of the &&, so the remaining children are still validated after one has
    // failed.
    for (POSITION p = m_list.GetHeadPosition(); p;)
        result = static_cast<DBase*>(m_list.GetNext(p))->ValidateIOFields() && result;
    return result;
}

// Visits every child, and answers 1 if at least one did.
int DContainer::CollectBlockRefs(BlockDiagram* diagram)
{
    int result = 0;
    for (POSITION p = m_list.GetHeadPosition(); p;)
        if (static_cast<DBase*>(m_list.GetNext(p))->CollectBlockRefs(diagram))
            result = 1;
    return result;
}

int DContainer::AddIOReferences(IORefRange* range)
{
    for (POSITION p = m_list.GetHeadPosition(); p;)
        if (!static_cast<DBase*>(m_list.GetNext(p))->AddIOReferences(range))
            return 0;
    return 1;
}

int DContainer::PrintContents(CPrintFormatter* formatter, CPageData* page, const DocPrintOptions* options)
{
    // Counts only the children that are printed, so page nodes have no gaps: with the second of
    // three children skipped, the others use nodes 0 and 1.
    int index = 0;
    for (POSITION p = m_list.GetHeadPosition(); p;) {
        auto* child = static_cast<DBase*>(m_list.GetNext(p));
        if (!child->IsSupportedByTerminal() || !child->IsSelectedForPrint(formatter, options))
            continue;
        // Without a page node (a part printed inside its owner's print-out)
        // the children print their lines directly.
        if (!(page ? child->Print(formatter, page->GetChild(index++), options)
                   : child->PrintContents(formatter, nullptr, options)))
            return 0;
    }
    return 1;
}
