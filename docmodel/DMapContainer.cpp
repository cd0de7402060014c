/*
 * Keeps child objects in a hash map under integer keys, owns them, and hands document operations
 * such as writing, verifying, downloading and printing on to them. These passes run over GetKeys,
 * a sorted snapshot, and fetch the child with Lookup, so their order does not depend on the hash
 * table. Add and AddNoSize go through put, which replaces a child with the same key and sets the
 * parent link; loading from an archive fills the map directly. AddSize keeps the children's total
 * and reports changes to the parent. The GetFirst/GetNext walk leaves its place in members that
 * deletion and FindUnusedKey also use.
 */
#include "docmodel/DMapContainer.h"

#include "docmodel/ChildSections.h"
#include "docmodel/CommonServices.h"
#include "docmodel/CPageData.h"
#include "docmodel/CVerifyPoint.h"
#include "docmodel/ObjectTypeTable.h"
#include "docmodel/TextArchive.h"
#include "platform/base/Archive.h"
#include "platform/base/MessageBox.h"
#include "platform/base/ResourceStrings.h"
#include "platform/base/ScopeGuard.h"

#include <algorithm>

IMPLEMENT_SERIAL(DMapContainer, DBase, 0)

DMapContainer::DMapContainer() { m_map.InitHashTable(9941); }

// Virtual calls made from a destructor stay in this class, so an override of DeleteAll or
// CollectChildren in a derived class does not run here.
DMapContainer::~DMapContainer() { DeleteAll(); }

// The result is a copy, so a caller may remove children while looping over it, as
// RemoveUnsupported does.
std::vector<int> DMapContainer::GetKeys() const
{
    std::vector<int> keys;
    keys.reserve(size_t(m_map.GetCount()));
    for (POSITION p = m_map.GetStartPosition(); p;) {
        int key;
        CObject* value;
        m_map.GetNextAssoc(p, key, value);
        keys.push_back(key);
    }
    std::sort(keys.begin(), keys.end());
    return keys;
}

DBase* DMapContainer::Lookup(int key) const
{
    CObject* value = nullptr;
    return m_map.Lookup(key, value) ? static_cast<DBase*>(value) : nullptr;
}

// Runs before the insertion and does not prevent it. m_additions also counts replacements, so past
// 65535 it is reset to the number of children really held: with 200 held, counting resumes at 200
// and no message appears.
void DMapContainer::CheckCount()
{
    if (++m_additions <= 65535)
        return;
    m_additions = m_map.GetCount();
    if (m_map.GetCount() > 65535)
        AfxMessageBox("FATAL! You have reached 100% of the max amount of multilanguage texts!",
                      MB_OK | MB_ICONINFORMATION);
}

// Takes ownership of the child. Its key must stay the same while it is held, because later
// replacement and deletion find the entry through GetKey.
void DMapContainer::put(DBase* child, bool withSize)
{
    CheckCount();
    const int key = GetKey(child);
    // Adding a child that is already held under its key changes nothing; without this test it
    // would be deleted as its own predecessor.
    DBase* old = Lookup(key);
    if (old == child)
        return;
    if (old) {
        // The replaced child is owned: delete it rather than lose it.
        AddSize(-old->GetSize());
        old->SetParent(nullptr);
        if (m_current == old)
            m_current = nullptr;
        delete old;
    }
    m_map.SetAt(key, child);
    child->SetParent(this);
    if (withSize)
        AddSize(child->GetSize());
}

int DMapContainer::Add(DBase* child)
{
    if (!child)
        return 0;
    put(child, true);
    return 1;
}

int DMapContainer::AddNoSize(DBase* child)
{
    if (!child)
        return 0;
    put(child, false);
    return 1;
}

// The argument only supplies the key: the object deleted is the one held under it, which may be a
// different one. If it is the same, the caller's pointer is invalid afterwards.
int DMapContainer::Delete(DBase* child)
{
    if (!child)
        return 0;
    const int key = GetKey(child);
    DBase* held = Lookup(key);
    if (!held)
        return 0;
    m_map.RemoveKey(key);
    AddSize(-held->GetSize());
    held->SetParent(nullptr);
    if (m_current == held)
        m_current = nullptr;
    delete held;
    return 1;
}

int DMapContainer::DeleteAll()
{
    std::vector<DBase*> children;
    CollectChildren(children);
    // The map is emptied before the children are destroyed, so no lookup can return a deleted
    // child. The pointers then exist only in the list, so an override of CollectChildren must
    // still deliver all children.
    m_map.RemoveAll();
    for (DBase* c : children) {
        AddSize(-c->GetSize());
        c->SetParent(nullptr);
        delete c;
    }
    m_current = nullptr;
    m_walkKeys.clear();
    m_walkNext = 0;
    return 1;
}

void DMapContainer::CollectChildren(std::vector<DBase*>& list)
{
    for (int key : GetKeys())
        list.push_back(Lookup(key));
}

DBase* DMapContainer::GetFirstAny(POSITION& position)
{
    position = m_map.GetStartPosition();
    return GetNextAny(position);
}

DBase* DMapContainer::GetNextAny(POSITION& position)
{
    // At the end of the walk m_current and m_currentKey keep the last child visited.
    if (!position)
        return nullptr;
    int key;
    CObject* value;
    m_map.GetNextAssoc(position, key, value);
    m_currentKey = key;
    m_current = static_cast<DBase*>(value);
    return m_current;
}

DBase* DMapContainer::GetFirst()
{
    // Ascending key order from a snapshot of the keys: any key, however
    // large or negative, is reached without probing the keys in between.
    m_walkKeys = GetKeys();
    m_walkNext = 0;
    return GetNext();
}

// Keys whose child was removed since GetFirst are skipped, and keys added since then are not
// visited.
DBase* DMapContainer::GetNext()
{
    while (m_walkNext < m_walkKeys.size()) {
        const int key = m_walkKeys[m_walkNext++];
        if (DBase* child = Lookup(key)) {
            m_current = child;
            m_currentKey = key;
            m_probeKey = key;
            return child;
        }
    }
    return nullptr;
}

// Tries the key last reached by GetNext first: if child 7 was deleted during the walk and 10
// remain, min(7, 11) gives 7 again. Otherwise it takes the lowest free key; count entries cannot
// fill the count + 1 keys from 0 to count. With keys 0, 1, 3 and the walk on 3, the answer is 2.
int DMapContainer::FindUnusedKey()
{
    const int count = m_map.GetCount();
    int candidate = std::min(m_probeKey, count + 1);
    if (candidate >= 0 && !Lookup(candidate))
        return candidate;
    for (int key = 0; key <= count; ++key)
        if (!Lookup(key))
            return key;
    return count + 1;
}

void DMapContainer::AddSize(int delta)
{
    if (!IsSizeAccounting())
        return;
    const int before = GetSize();
    m_childrenSize = ClampObjectSize(int64_t(m_childrenSize) + delta);
    // The parent gets the change of the clamped size, not delta, since clamping can make the two
    // differ.
    if (m_parent)
        m_parent->AddSize(GetSize() - before);
}

void DMapContainer::ComputeSize()
{
    DBase::ComputeSize();
    int64_t total = 0;
    for (int key : GetKeys()) {
        DBase* child = Lookup(key);
        // Detached while it counts, so that a size change the child passes upward cannot reach
        // this container or its parents; its size is added to the total below.
        child->SetParent(nullptr);
        child->ComputeSize();
        child->SetParent(this);
        total += child->GetSize();
    }
    m_childrenSize = ClampObjectSize(total);
}

int DMapContainer::WriteText(TextArchive& ar) { return DBase::WriteText(ar) && WriteChildren(ar); }

int DMapContainer::WriteChildren(TextArchive& ar)
{
    std::vector<DBase*> children;
    DMapContainer::CollectChildren(children);
    return WriteChildSections(ar, children, m_kept);
}

int DMapContainer::ReadText(TextArchive& ar)
{
    DeleteAll();
    // Sections kept from an earlier read would otherwise be written back into the new content.
    m_kept.Clear();
    DBase::ReadText(ar);
    return ReadChildren(ar);
}

int DMapContainer::ReadChildren(TextArchive& ar)
{
    // A kind of 0 or one AcceptsType refuses yields an empty target, so no child is created for
    // that section. A finished child has its size computed before Add, because put adds GetSize to
    // the total.
    return ReadChildSections(
        ar, m_kept,
        [this](int kind, const CString&) {
            ChildTarget target;
            if (kind && AcceptsType(kind))
                target.created = CreateObjectByTypeId(kind);
            return target;
        },
        [this](std::unique_ptr<DBase> child) {
            if (IsSizeAccounting())
                child->ComputeSize();
            Add(child.release());
            return 1;
        });
}

void DMapContainer::CopyFrom(const DBase* source)
{
    // Copying from itself must stop here, as DeleteAll would destroy the source's children.
    if (!source || source == this)
        return;
    DBase::CopyFrom(source);
    DeleteAll();
    m_kept.Clear();
    auto* other = dynamic_cast<const DMapContainer*>(source);
    if (!other)
        return;
    m_kept = other->m_kept;
    std::vector<DBase*> children;
    for (int key : other->GetKeys())
        children.push_back(other->Lookup(key));
    CopyChildren(children, [this](std::unique_ptr<DBase> copy) { Add(copy.release()); });
}

int DMapContainer::IsEqual(const DBase* other) { return CompareWith(dynamic_cast<const DMapContainer*>(other)); }

int DMapContainer::CompareWith(const DMapContainer* other)
{
    // Only this container's keys are paired. With keys 1, 2 here and 1, 3 there, 2 is paired with
    // null, while the other's 3 shows only in the count.
    std::vector<std::pair<DBase*, const DBase*>> pairs;
    if (other)
        for (int key : GetKeys())
            pairs.emplace_back(Lookup(key), other->Lookup(key));
    return CompareChildren(this, other, size_t(GetCount()), other ? size_t(other->GetCount()) : 0, pairs);
}

// Layout after the base data: the count, then key, type id and content per child. Loading must
// read in this same order, since the type id decides which object reads the content.
void DMapContainer::Serialize(CArchive& ar)
{
    if (ar.IsLoading())
        DeleteAll();
    DBase::Serialize(ar);
    if (ar.IsStoring()) {
        const std::vector<int> keys = GetKeys();
        // The children are written without their parent.
        for (int key : keys)
            Lookup(key)->SetParent(nullptr);
        // Restores the parent links on leaving the block, also when writing throws.
        ScopeExit reattach([this, &keys] {
            for (int key : keys)
                Lookup(key)->SetParent(this);
        });
        ar.WriteCount(DWORD(keys.size()));
        for (int key : keys) {
            DBase* child = Lookup(key);
            ar << LONG(key) << LONG(child->GetTypeId());
            child->Serialize(ar);
        }
        return;
    }
    const DWORD count = ar.ReadCount();
    for (DWORD i = 0; i < count; ++i) {
        LONG key, kind;
        ar >> key >> kind;
        std::unique_ptr<DBase> created = CreateObjectByTypeId(int(kind));
        if (!created) // the rest of the data cannot be found without it
            AfxThrowArchiveException(CArchiveException::badClass);
        // The unique_ptr still owns the child here, so an exception while reading frees it.
        ar.SerializeNested(created.get());
        DBase* child = created.release();
        if (DBase* old = Lookup(int(key))) { // a key stored twice
            old->SetParent(nullptr);
            delete old;
        }
        // Bypasses put, so neither m_childrenSize nor m_additions changes; of two entries with one
        // key the later stays.
        m_map.SetAt(int(key), child);
        child->SetParent(this);
    }
}

int DMapContainer::Verify(void* context)
{
    // While IsVerifying is set, the remaining children are verified after a failure too; otherwise
    // the first failure ends the loop.
    const bool all = IsVerifying() != 0;
    int result = 1;
    for (int key : GetKeys()) {
        if (!Lookup(key)->Verify(context)) {
            result = 0;
            if (!all)
                break;
        }
    }
    return result;
}

int DMapContainer::Download(TransferMessage* message)
{
    for (int key : GetKeys())
        if (!Lookup(key)->Download(message))
            return 0;
    return 1;
}

// With remove 0 this is a query that answers 1 at the first unsupported object, at any depth the
// children report. Otherwise it deletes the unsupported children, cleans up inside the others and
// answers 0.
int DMapContainer::RemoveUnsupported(int remove)
{
    for (int key : GetKeys()) {
        DBase* child = Lookup(key);
        if (child->IsUnjudgedByTerminal())
            continue;
        if (!child->IsSupportedByTerminal()) {
            if (!remove)
                return 1;
            Delete(child);
        } else if (child->RemoveUnsupported(remove) && !remove) {
            return 1;
        }
    }
    return 0;
}

int DMapContainer::ValidateIOFields()
{
    if (!DBase::ValidateIOFields())
        return 0;
    int result = 1;
    // The call stands left of &&, so the remaining children are still validated after one has
    // failed.
    for (int key : GetKeys())
        result = Lookup(key)->ValidateIOFields() && result;
    return result;
}

int DMapContainer::CollectBlockRefs(BlockDiagram* diagram)
{
    int result = 0;
    for (int key : GetKeys())
        if (Lookup(key)->CollectBlockRefs(diagram))
            result = 1;
    return result;
}

int DMapContainer::AddIOReferences(IORefRange* range)
{
    for (int key : GetKeys())
        if (!Lookup(key)->AddIOReferences(range))
            return 0;
    return 1;
}

int DMapContainer::PrintContents(CPrintFormatter* formatter, CPageData* page, const DocPrintOptions* options)
{
    int index = 0;
    for (int key : GetKeys()) {
        DBase* child = Lookup(key);
        if (!child->IsSupportedByTerminal() || !child->IsSelectedForPrint(formatter, options))
            continue;
        // index advances only for printed children, so page children are used without gaps: if
        // keys 3, 5, 9 are held and 5 is not selected, 3 gets page child 0 and 9 gets 1.
        if (!child->Print(formatter, page->GetChild(index++), options))
            return 0;
    }
    return 1;
}
