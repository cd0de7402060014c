/*
 * Keeps the I/O name entries of one controller slot in an ordered list, with two indexes beside it
 * for exact look-up by address and by name. The overrides that add or remove children update both
 * indexes, and code that changes a key text in place takes the entry out first and adds it again
 * afterwards. Walks sort the list itself and then step through it from one shared current
 * position, so address and name walks disturb each other. Validity, address order and address
 * notation come from the slot's driver, looked up when needed.
 */
#include "drivers/DIONamingContainer.h"

#include "docmodel/CPrintFormatter.h"
#include "docmodel/CVerifyPoint.h"
#include "docmodel/DIOValue.h"
#include "docmodel/DocDriver.h"
#include "docmodel/DocPrintOptions.h"
#include "docmodel/DocumentContext.h"
#include "docmodel/ObjectTypeTable.h"
#include "drivers/DIONaming.h"
#include "platform/base/Archive.h"
#include "platform/base/ResourceStrings.h"
#include "strings/documentation.h"
#include "strings/drivers.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

IMPLEMENT_SERIAL(DIONamingContainer, DContainer, 0)
REGISTER_OBJECT_FACTORY(DIONamingContainer, kKindIONamingContainer);

namespace {

// Checks the type id before the static cast. Null and children of another kind give null, so
// callers can use the answer as a filter.
DIONaming* AsEntry(DBase* child)
{
    return child && child->GetTypeId() == kKindIONaming ? static_cast<DIONaming*>(child) : nullptr;
}

int CompareNoCase(const CString& a, const CString& b) { return a.CompareNoCase(b); }

template <typename T>
int CompareNumbers(T a, T b)
{
    return a < b ? -1 : a > b ? 1 : 0;
}

} // namespace

// ===== construction and fields

DIONamingContainer::DIONamingContainer(int driverIndex)
    : m_byAddress(std::make_unique<DIONamingIndexIO>()), m_byName(std::make_unique<DIONamingIndexName>())
{
    SetDriverIndex(driverIndex);
}

// The list is emptied here, while the indexes still exist; once the base destructor runs, this
// class's DeleteAll can no longer be reached.
DIONamingContainer::~DIONamingContainer() { DeleteAll(); }

int DIONamingContainer::EnumFields(DBase* object, int index, FieldRef& ref)
{
    auto* c = static_cast<DIONamingContainer*>(object);
    return PickField(ref, index, {&c->m_DriverIndex});
}

// The index is held in several places: the saved field, both indexes and each entry. Code that
// sets the field by copying or reading therefore calls this afterwards to pass the value on.
void DIONamingContainer::SetDriverIndex(int index)
{
    m_DriverIndex.SetValue(index);
    m_byAddress->SetDriverSlot(index);
    m_byName->SetDriverSlot(index);
    for (DBase* child : directChildren())
        if (DIONaming* entry = AsEntry(child))
            entry->SetDriverSlot(index);
}

void DIONamingContainer::CopyFrom(const DBase* source)
{
    if (!source || source == this)
        return;
    DContainer::CopyFrom(source);
    DBase::CopyFieldsWith(this, source, &DIONamingContainer::EnumFields);
    // Copying the fields changed only m_DriverIndex; this passes the new slot on to the indexes
    // and entries.
    SetDriverIndex(GetDriverIndex());
}

int DIONamingContainer::IsEqual(const DBase* other)
{
    // The name lists never count as a difference in a comparison that
    // collects difference texts.
    if (IsVerifyDiffReport())
        return 1;
    return DContainer::IsEqual(other) && IsSameType(other) &&
           DBase::CompareFieldsWith(this, other, &DIONamingContainer::EnumFields);
}

int DIONamingContainer::WriteFields(TextArchive& ar)
{
    return DContainer::WriteFields(ar) && DBase::WriteFieldsWith(ar, this, &DIONamingContainer::EnumFields);
}

int DIONamingContainer::ReadField(TextArchive& ar)
{
    if (!DBase::ReadFieldWith(ar, this, &DIONamingContainer::EnumFields))
        return DContainer::ReadField(ar);
    SetDriverIndex(GetDriverIndex());
    return 1;
}

void DIONamingContainer::Serialize(CArchive& ar)
{
    DContainer::Serialize(ar);
    DBase::SerializeFieldsWith(ar, this, &DIONamingContainer::EnumFields);
    if (ar.IsLoading()) {
        SetDriverIndex(GetDriverIndex());
        // Both indexes are built from the texts as loaded, since the keys are not known before.
        reindexAll();
    }
}

// ===== indexes

void DIONamingContainer::addToIndexes(DIONaming* entry)
{
    entry->SetDriverSlot(GetDriverIndex());
    m_byAddress->Add(entry);
    m_byName->Add(entry);
}

void DIONamingContainer::removeFromIndexes(DIONaming* entry)
{
    m_byAddress->Remove(entry);
    m_byName->Remove(entry);
}

// Does not depend on the old keys, so it also works after texts were changed without the indexes
// knowing. Entries are added in list order, so of several with the same key the last in the list
// is the one found.
void DIONamingContainer::reindexAll()
{
    m_byAddress->RemoveAll();
    m_byName->RemoveAll();
    for (DBase* child : directChildren())
        if (DIONaming* entry = AsEntry(child))
            addToIndexes(entry);
}

// ===== list operations

DBase* DIONamingContainer::RemoveHead()
{
    // The child is out of the list but still exists, so its texts can serve as keys for the
    // indexes. An empty list gives null, which AsEntry passes through.
    DBase* child = DContainer::RemoveHead();
    if (DIONaming* entry = AsEntry(child))
        removeFromIndexes(entry);
    return child;
}

DBase* DIONamingContainer::RemoveAt(POSITION position)
{
    DBase* child = DContainer::RemoveAt(position);
    if (DIONaming* entry = AsEntry(child))
        removeFromIndexes(entry);
    return child;
}

int DIONamingContainer::AddHead(DBase* child)
{
    // Only I/O name entries are accepted. The indexes follow after the base class has taken the
    // child, so a refused child is never indexed. The other adding methods keep the same order.
    if (!AsEntry(child) || !DContainer::AddHead(child))
        return 0;
    addToIndexes(AsEntry(child));
    return 1;
}

int DIONamingContainer::AddHeadNoSize(DBase* child)
{
    if (!AsEntry(child) || !DContainer::AddHeadNoSize(child))
        return 0;
    addToIndexes(AsEntry(child));
    return 1;
}

int DIONamingContainer::InsertBefore(POSITION position, DBase* child)
{
    if (!AsEntry(child) || !DContainer::InsertBefore(position, child))
        return 0;
    addToIndexes(AsEntry(child));
    return 1;
}

int DIONamingContainer::SetAt(POSITION position, DBase* child)
{
    if (!position || !AsEntry(child))
        return 0;
    // The old entry is fetched before the base class puts the new child at its position;
    // afterwards the position no longer leads to it.
    if (DIONaming* old = AsEntry(DContainer::GetAt(position)))
        removeFromIndexes(old);
    if (!DContainer::SetAt(position, child))
        return 0;
    addToIndexes(AsEntry(child));
    return 1;
}

int DIONamingContainer::AddTail(DBase* child)
{
    if (!AsEntry(child) || !DContainer::AddTail(child))
        return 0;
    addToIndexes(AsEntry(child));
    return 1;
}

int DIONamingContainer::AddTailNoSize(DBase* child)
{
    if (!AsEntry(child) || !DContainer::AddTailNoSize(child))
        return 0;
    addToIndexes(AsEntry(child));
    return 1;
}

int DIONamingContainer::InsertAfter(POSITION position, DBase* child)
{
    if (!AsEntry(child) || !DContainer::InsertAfter(position, child))
        return 0;
    addToIndexes(AsEntry(child));
    return 1;
}

int DIONamingContainer::DeleteAll()
{
    // The indexes only refer to entries, so they are emptied before the base class deletes what
    // they point to.
    m_byAddress->RemoveAll();
    m_byName->RemoveAll();
    return DContainer::DeleteAll();
}

// ===== entries by place

DIONaming* DIONamingContainer::GetAt(int index, POSITION& position) const
{
    return AsEntry(DContainer::GetAtIndex(index, position));
}

DIONaming* DIONamingContainer::GetAtIndex(int index) const
{
    POSITION position = nullptr;
    return GetAt(index, position);
}

// The list gets its own copy, and the caller's entry stays with the caller. The copy first has the
// source's slot; addToIndexes then gives it the slot of this list.
DIONaming* DIONamingContainer::AddEntry(const DIONaming& entry)
{
    auto* copy = new DIONaming(entry);
    if (!AddTail(copy)) {
        delete copy;
        return nullptr;
    }
    return copy;
}

DIONaming* DIONamingContainer::InsertEntry(int index, const DIONaming& entry)
{
    POSITION position = nullptr;
    // An index without an entry appends instead of failing.
    if (!GetAt(index, position))
        return AddEntry(entry);
    auto* copy = new DIONaming(entry);
    if (!InsertBefore(position, copy)) {
        delete copy;
        return nullptr;
    }
    return copy;
}

DIONaming* DIONamingContainer::ReplaceAt(int index, const DIONaming& entry)
{
    POSITION position = nullptr;
    DIONaming* target = GetAt(index, position);
    if (!target)
        return nullptr;
    // Must come before CopyFrom, while the entry still has its old texts. If address "A" became
    // "B" first, Remove would look under "B" and leave the entry stored under "A".
    removeFromIndexes(target);
    const int before = target->GetSize();
    target->CopyFrom(&entry);
    // The entry changes in place, so only the difference is added to the list's size: from 40 to
    // 52 adds 12, a shorter entry subtracts.
    AddSize(target->GetSize() - before);
    addToIndexes(target);
    return target;
}

int DIONamingContainer::DeleteEntry(int index)
{
    POSITION position = nullptr;
    if (!GetAt(index, position))
        return 0;
    return DeleteAt(position);
}

// ===== the list of the name files

int DIONamingContainer::GetNameEntry(int index, CString& address, CString& name, CString& comment) const
{
    const DIONaming* entry = GetAtIndex(index);
    if (!entry)
        return 0;
    address = entry->GetAddressText();
    name = entry->GetNameText();
    comment = entry->GetCommentText();
    return 1;
}

int DIONamingContainer::AddNameEntry(const char* address, const char* name, const char* comment)
{
    DIONaming entry(GetDriverIndex());
    entry.SetAddressText(address);
    entry.SetNameText(name);
    entry.SetCommentText(comment);
    return AddEntry(entry) ? 1 : 0;
}

int DIONamingContainer::RemoveNamesContaining(const char* text)
{
    // An empty text would be found in every name and remove the whole list.
    if (!text || !*text)
        return 0;
    int removed = 0;
    for (POSITION p = m_list.GetHeadPosition(); p;) {
        // GetNext moves p on before the deletion, so p does not stand on the position that
        // DeleteAt removes.
        POSITION at = p;
        DIONaming* entry = AsEntry(static_cast<DBase*>(m_list.GetNext(p)));
        if (entry && entry->GetNameText().Find(text) >= 0 && DeleteAt(at))
            ++removed;
    }
    return removed;
}

DocDriver* DIONamingContainer::GetNameListDriver() const { return GetCurrentDriver(GetDriverIndex()); }

// ===== look-ups

DIONaming* DIONamingContainer::FindByAddress(const char* address) const
{
    // The index takes its key from an entry, so a temporary one carries the text. The text must
    // match exactly, and null looks for an empty address. Of several entries with the address, the
    // one stored last is answered, wherever it stands in the list.
    DIONaming probe(GetDriverIndex());
    probe.SetAddressText(address ? address : "");
    return m_byAddress->Find(&probe);
}

DIONaming* DIONamingContainer::FindByName(const char* name) const
{
    DIONaming probe(GetDriverIndex());
    probe.SetNameText(name ? name : "");
    return m_byName->Find(&probe);
}

DIONaming* DIONamingContainer::FindByNameNoCase(const char* name) const
{
    const CString wanted(name ? name : "");
    // The indexes compare exactly, so this has to walk the list. It answers the first match in
    // list order, unlike FindByName, which answers the one stored last.
    for (POSITION p = m_list.GetHeadPosition(); p;)
        if (DIONaming* entry = AsEntry(static_cast<DBase*>(m_list.GetNext(p)));
            entry && entry->GetNameText().CompareNoCase(wanted) == 0)
            return entry;
    return nullptr;
}

int DIONamingContainer::NameToIO(const char* name, CString& address) const
{
    DIONaming* entry = FindByName(name);
    if (!entry)
        return 0;
    address = entry->GetAddressText();
    return 1;
}

int DIONamingContainer::IOToName(const char* address, CString& name) const
{
    DIONaming* entry = FindByAddress(address);
    if (!entry)
        return 0;
    name = entry->GetNameText();
    return 1;
}

int DIONamingContainer::IOToComment(const char* address, CString& comment) const
{
    DIONaming* entry = FindByAddress(address);
    if (!entry)
        return 0;
    comment = entry->GetCommentText();
    return 1;
}

// ===== walks

int DIONamingContainer::answer(DBase* child, CString& address, CString& name) const
{
    DIONaming* entry = AsEntry(child);
    if (!entry)
        return 0;
    address = entry->GetAddressText();
    name = entry->GetNameText();
    return 1;
}

int DIONamingContainer::walkTo(DIONaming* entry, int order, CString& address, CString& name)
{
    if (!entry)
        return 0;
    Sort(order);
    // Looked up after Sort, which rebuilds the list and makes earlier positions useless. Without
    // an entry, neither the order nor the current position changes.
    m_current = Find(entry);
    return answer(entry, address, name);
}

int DIONamingContainer::IOFindGE(const char* key, CString& address, CString& name)
{
    return walkTo(FindByAddress(key), BY_ADDRESS, address, name);
}

int DIONamingContainer::IOFindFirst(CString& address, CString& name)
{
    Sort(BY_ADDRESS);
    return answer(First(), address, name);
}

int DIONamingContainer::IOFindLast(CString& address, CString& name)
{
    Sort(BY_ADDRESS);
    return answer(Last(), address, name);
}

// Stepping does not sort; it follows the order the last Sort left. A name walk begun in the middle
// of an address walk therefore changes both the order and the place from which this continues.
int DIONamingContainer::IOFindNext(CString& address, CString& name) { return answer(Next(), address, name); }
int DIONamingContainer::IOFindPrev(CString& address, CString& name) { return answer(Prev(), address, name); }
int DIONamingContainer::IOFindCurr(CString& address, CString& name) { return answer(Current(), address, name); }

int DIONamingContainer::NameFindGE(const char* key, CString& address, CString& name)
{
    // walkTo returns before sorting when the name is not found; sorting here leaves the list in
    // name order in that case too.
    Sort(BY_NAME);
    return walkTo(FindByName(key), BY_NAME, address, name);
}

int DIONamingContainer::NameFindFirst(CString& address, CString& name)
{
    Sort(BY_NAME);
    return answer(First(), address, name);
}

int DIONamingContainer::NameFindLast(CString& address, CString& name)
{
    Sort(BY_NAME);
    return answer(Last(), address, name);
}

int DIONamingContainer::NameFindNext(CString& address, CString& name) { return answer(Next(), address, name); }
int DIONamingContainer::NameFindPrev(CString& address, CString& name) { return answer(Prev(), address, name); }
int DIONamingContainer::NameFindCurr(CString& address, CString& name) { return answer(Current(), address, name); }

// ===== sorting

int DIONamingContainer::Sort(int order)
{
    if (order < BY_ADDRESS || order > BY_INDEX)
        return 0;
    std::vector<DBase*> children = directChildren();
    std::vector<DIONaming*> entries;
    entries.reserve(children.size());
    for (DBase* child : children)
        if (DIONaming* entry = AsEntry(child))
            entries.push_back(entry);
    // The list is rebuilt from entries alone, so a child of another kind would be lost. Sorting is
    // refused instead.
    if (entries.size() != children.size())
        return 0;

    // Addresses the driver refuses compare as texts after all valid ones,
    // so that the order stays a strict one whatever the list holds.
    DocDriver* driver = GetCurrentDriver(GetDriverIndex());
    // Each address is validated once and the answer kept by its place, so comparisons need not ask
    // again. Without a driver all stay 0, which also keeps the comparison below from using the
    // null driver.
    std::vector<char> valid(entries.size(), 0);
    std::unordered_map<const DIONaming*, size_t> place;
    for (size_t i = 0; i < entries.size(); ++i) {
        place[entries[i]] = i;
        valid[i] = driver && DriverSucceeded(driver->ValidateIO(entries[i]->GetAddressText())) ? 1 : 0;
    }
    auto byAddress = [&](const DIONaming* a, const DIONaming* b) {
        const bool va = valid[place[a]], vb = valid[place[b]];
        int c = 0;
        if (va && vb) {
            int16_t result = 0;
            // Only the sign of the driver's answer is used. If it cannot compare two valid
            // addresses, their texts decide.
            if (DriverSucceeded(driver->CmpIO(a->GetAddressText(), b->GetAddressText(), result)))
                c = CompareNumbers<int>(result, 0);
            else
                c = a->GetAddressText().Compare(b->GetAddressText());
        } else if (va != vb) {
            c = va ? -1 : 1;
        } else {
            c = a->GetAddressText().Compare(b->GetAddressText());
        }
        // Equal addresses are ordered by name and then by comment, both without regard to letter
        // case.
        if (c == 0)
            c = CompareNoCase(a->GetNameText(), b->GetNameText());
        if (c == 0)
            c = CompareNoCase(a->GetCommentText(), b->GetCommentText());
        return c;
    };
    auto compare = [&](const DIONaming* a, const DIONaming* b) {
        int c = 0;
        switch (order) {
        case BY_NAME:
            c = CompareNoCase(a->GetNameText(), b->GetNameText());
            break;
        case BY_COMMENT:
            c = CompareNoCase(a->GetCommentText(), b->GetCommentText());
            break;
        case BY_DATATYPE:
            c = CompareNumbers(a->GetDatatype(), b->GetDatatype());
            break;
        case BY_INDEX:
            // Compared as unsigned, so a value that reads as -1 comes last, not first.
            c = CompareNumbers(unsigned(a->GetIndex()), unsigned(b->GetIndex()));
            break;
        default:
            break;
        }
        // Equal keys fall back to the address: two entries named "Pump" stand in address order.
        // BY_ADDRESS has no case of its own, so c stays 0 and the address decides at once.
        return c != 0 ? c < 0 : byAddress(a, b) < 0;
    };
    std::stable_sort(entries.begin(), entries.end(), compare);
    DBase* current = Current();
    // Drops only the list's nodes; the entries go back in sorted order just below. Positions do
    // not survive this, so the current child is remembered by pointer and looked up again. The
    // indexes need no change, as entries and texts stay the same.
    m_list.RemoveAll();
    for (DIONaming* entry : entries)
        m_list.AddTail(entry);
    m_current = current ? Find(current) : nullptr;
    return 1;
}

int DIONamingContainer::MakeNamesUnique()
{
    // Equal names are ordered by address, so the entry with the lowest address is met first and
    // keeps its name.
    Sort(BY_NAME);
    // Holds the names from before the renaming, so that a new name does not take one that comes
    // later. With "Pump", "Pump" and "Pump(2)", the second entry finds "Pump(2)" held and becomes
    // "Pump(3)", while the third keeps its name. Letter case counts here: "Pump" and "pump" are
    // different names.
    std::set<std::string> held;
    for (DBase* child : directChildren())
        if (DIONaming* entry = AsEntry(child))
            held.insert(std::string(entry->GetNameText().view()));
    std::set<std::string> seen;
    for (DBase* child : directChildren()) {
        DIONaming* entry = AsEntry(child);
        if (!entry)
            continue;
        const CString name = entry->GetNameText();
        if (seen.insert(std::string(name.view())).second)
            continue;
        CString unique;
        for (int n = 2;; ++n) {
            unique = FormatString("%s(%d)", name.c_str(), n);
            const std::string key(unique.view());
            if (!held.count(key) && !seen.count(key))
                break;
        }
        // The indexes find the entry by its current name, so it leaves them before the name
        // changes.
        removeFromIndexes(entry);
        entry->SetNameText(unique);
        addToIndexes(entry);
        seen.insert(std::string(unique.view()));
    }
    return 0;
}

// ===== address clean-ups

int DIONamingContainer::RemoveInvalidAddresses()
{
    DocDriver* driver = GetCurrentDriver(GetDriverIndex());
    // Without a driver nothing can judge the addresses, so all entries stay.
    if (!driver)
        return 1;
    int result = 1;
    for (POSITION p = m_list.GetHeadPosition(); p;) {
        POSITION at = p;
        DIONaming* entry = AsEntry(static_cast<DBase*>(m_list.GetNext(p)));
        if (entry && !DriverSucceeded(driver->ValidateIO(entry->GetAddressText())))
            result = DeleteAt(at);
    }
    return result;
}

int DIONamingContainer::CountInvalidAddresses() const
{
    int count = 0;
    for (DBase* child : directChildren()) {
        DIONaming* entry = AsEntry(child);
        if (!entry)
            continue;
        DIOValue io;
        io.SetDriverSlot(GetDriverIndex());
        if (!io.IsValidText(entry->GetAddressText()))
            ++count;
    }
    return count;
}

int DIONamingContainer::NormalizeAddresses()
{
    DocDriver* driver = GetCurrentDriver(GetDriverIndex());
    std::vector<DBase*> children = directChildren();
    for (DBase* child : children) {
        DIONaming* entry = AsEntry(child);
        if (!entry || !driver)
            continue;
        CString device, rebuilt;
        uint32_t datatype = 0;
        int16_t subIndex = 0;
        // Taking the address apart and building it again gives the driver's own notation. An
        // address that fails either step keeps its text.
        if (!DriverSucceeded(driver->SplitIO(entry->GetAddressText(), device, datatype, subIndex)) ||
            !DriverSucceeded(driver->BuildIO(device, datatype, subIndex, rebuilt)))
            continue;
        // An unchanged entry is left alone, as adding it again would make it the latest under its
        // key and could change which of several equal addresses a look-up answers.
        if (rebuilt == entry->GetAddressText())
            continue;
        removeFromIndexes(entry);
        entry->SetAddressText(rebuilt);
        addToIndexes(entry);
    }
    // Says only whether the list had children, not whether an address changed.
    return children.empty() ? 0 : 1;
}

int DIONamingContainer::ValidateIOFields()
{
    const int result = DContainer::ValidateIOFields();
    // An entry's ValidateIOFields can rewrite its address and name without telling the indexes, so
    // their old keys can no longer be trusted and both are built anew.
    reindexAll();
    return result;
}

// ===== print-out

int DIONamingContainer::IsSelectedForPrint(CPrintFormatter*, const DocPrintOptions* options)
{
    if (!options)
        return 1;
    // Each of the three slots has its own print option. Any other index is not printed, though
    // without options every list is.
    switch (GetDriverIndex()) {
    case 1:
        return options->PrintIONameList;
    case 2:
        return options->PrintIONameList2;
    case 8:
        return options->PrintIONameListIntern;
    default:
        return 0;
    }
}

int DIONamingContainer::PrintContents(CPrintFormatter* formatter, CPageData* page, const DocPrintOptions* options)
{
    if (!formatter)
        return 0;
    // An empty or unselected list prints no heading and counts as success.
    if (GetCount() == 0 || !IsSelectedForPrint(formatter, options))
        return 1;
    return formatter->PrintHeading(FormatString("%s %d", LoadResString(IDS_IO_NAME_LIST).c_str(), GetDriverIndex())) &&
           formatter->PrintLine(LoadResString(IDS_IO_NAME_LIST_COLUMNS), 2) &&
           DContainer::PrintContents(formatter, page, options);
}
