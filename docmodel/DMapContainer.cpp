#include "docmodel/DMapContainer.h"

#include "docmodel/CommonServices.h"
#include "docmodel/CVerifyPoint.h"
#include "docmodel/ObjectTypeTable.h"
#include "docmodel/TextArchive.h"
#include "platform/base/Archive.h"
#include "platform/base/MessageBox.h"
#include "platform/base/ResourceStrings.h"
#include "ui/shell/CPageData.h"

#include <algorithm>

IMPLEMENT_SERIAL(DMapContainer, DBase, 0)

DMapContainer::DMapContainer() { m_map.InitHashTable(9941); }

DMapContainer::~DMapContainer() { DeleteAll(); }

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

void DMapContainer::CheckCount()
{
    if (++m_additions <= 65535)
        return;
    m_additions = m_map.GetCount();
    if (m_map.GetCount() > 65535)
        AfxMessageBox("FATAL! You have reached 100% of the max amount of multilanguage texts!",
                      MB_OK | MB_ICONINFORMATION);
}

void DMapContainer::put(DBase* child, bool withSize)
{
    CheckCount();
    const int key = GetKey(child);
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
    m_childrenSize = std::max(0, m_childrenSize + delta);
    if (m_parent)
        m_parent->AddSize(GetSize() - before);
}

void DMapContainer::ComputeSize()
{
    DBase::ComputeSize();
    m_childrenSize = 0;
    for (int key : GetKeys()) {
        DBase* child = Lookup(key);
        child->SetParent(nullptr);
        child->ComputeSize();
        child->SetParent(this);
        m_childrenSize += child->GetSize();
    }
}

int DMapContainer::WriteText(TextArchive& ar) { return DBase::WriteText(ar) && WriteChildren(ar); }

int DMapContainer::WriteChildren(TextArchive& ar)
{
    for (int key : GetKeys()) {
        if (ar.IsWriteStopped())
            break;
        DBase* child = Lookup(key);
        if (child->GetTypeId() == 0)
            continue;
        ar.WriteEmptyLine();
        ar.EnterLevel();
        int ok = child->WriteText(ar);
        ar.LeaveLevel();
        if (!ok)
            return 0;
    }
    return 1;
}

int DMapContainer::ReadText(TextArchive& ar)
{
    DeleteAll();
    DBase::ReadText(ar);
    return ReadChildren(ar);
}

int DMapContainer::ReadChildren(TextArchive& ar)
{
    int result = 1;
    while (result == 1 && !ar.IsEof() && ar.IsSection() && ar.IsSubSection()) {
        const int kind = GetTypeIdFromKeyword(ar.GetSectionName());
        DBase* child = kind && AcceptsType(kind) ? CreateObjectByTypeId(kind) : nullptr;
        if (child) {
            int ok = 0;
            try { // a cancelled load throws here; the child is not owned yet
                ar.NextLine();
                ar.EnterLevel();
                ok = child->ReadText(ar);
                ar.LeaveLevel();
            } catch (...) {
                delete child;
                throw;
            }
            if (!ok) {
                delete child;
                return 0;
            }
            child->ComputeSize();
            Add(child);
        } else {
            // Skipped with everything below it, up to the next section that is
            // not deeper than the entered level.
            ar.EnterLevel();
            while (ar.NextLine() && !(ar.IsSection() && ar.GetSectionDepth() <= ar.GetLevel())) {
            }
            ar.LeaveLevel();
        }
    }
    return result;
}

void DMapContainer::CopyFrom(const DBase* source)
{
    if (!source || source == this)
        return;
    DBase::CopyFrom(source);
    DeleteAll();
    auto* other = dynamic_cast<const DMapContainer*>(source);
    if (!other)
        return;
    for (int key : other->GetKeys()) {
        const DBase* child = other->Lookup(key);
        if (DBase* copy = child->CreateSameType()) {
            copy->CopyFrom(child);
            Add(copy);
        }
    }
}

int DMapContainer::IsEqual(const DBase* other) { return CompareWith(dynamic_cast<const DMapContainer*>(other)); }

int DMapContainer::CompareWith(const DMapContainer* other)
{
    int result = IsSameType(other);
    if (!result)
        return ReportVerifyFailure(result);
    const bool report = IsVerifyDiffReport() != 0;
    if (GetCount() != other->GetCount()) {
        result = 0;
        if (report)
            AddVerifyPoint(LoadResString(516), GetTypeName(), this);
        else
            return ReportVerifyFailure(result);
    }
    for (int key : GetKeys()) {
        if (!result && !report)
            break;
        const DBase* theirs = other->Lookup(key);
        if (!theirs || !Lookup(key)->IsEqual(theirs))
            result = 0;
    }
    return ReportVerifyFailure(result);
}

void DMapContainer::Serialize(CArchive& ar)
{
    if (ar.IsLoading())
        DeleteAll();
    DBase::Serialize(ar);
    if (ar.IsStoring()) {
        const std::vector<int> keys = GetKeys();
        for (int key : keys)
            Lookup(key)->SetParent(nullptr);
        try {
            ar.WriteCount(DWORD(keys.size()));
            for (int key : keys) {
                DBase* child = Lookup(key);
                ar << LONG(key) << LONG(child->GetTypeId());
                child->Serialize(ar);
            }
        } catch (...) {
            for (int key : keys)
                Lookup(key)->SetParent(this);
            throw;
        }
        for (int key : keys)
            Lookup(key)->SetParent(this);
        return;
    }
    const DWORD count = ar.ReadCount();
    for (DWORD i = 0; i < count; ++i) {
        LONG key, kind;
        ar >> key >> kind;
        DBase* child = CreateObjectByTypeId(int(kind));
        if (!child) // the rest of the data cannot be found without it
            AfxThrowArchiveException(CArchiveException::badClass);
        try {
            child->Serialize(ar);
        } catch (...) {
            delete child;
            throw;
        }
        if (DBase* old = Lookup(int(key))) { // a key stored twice
            old->SetParent(nullptr);
            delete old;
        }
        m_map.SetAt(int(key), child);
        child->SetParent(this);
    }
}

int DMapContainer::Verify(void* context)
{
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

int DMapContainer::RemoveUnsupported(int remove)
{
    for (int key : GetKeys()) {
        DBase* child = Lookup(key);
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
        if (!child->Print(formatter, page->GetChild(index++), options))
            return 0;
    }
    return 1;
}
