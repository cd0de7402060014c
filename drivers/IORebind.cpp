/*
 * Brings the names and addresses in a project's I/O fields into line with the names of one
 * controller slot. All three public functions reach the fields through forEachIOField and pass
 * over those of another slot. RebindIOFields first copies the source names into a vector and
 * matches each field against it in order, so that order decides which of two matching entries
 * counts. ClearDeletedIONames only takes names away, while AddUndefinedIONames also adds entries
 * to the list and gives their names to the fields.
 */
#include "drivers/IORebind.h"

#include "docmodel/DBase.h"
#include "docmodel/DIOValue.h"
#include "docmodel/IORefRange.h"
#include "drivers/DIONaming.h"
#include "drivers/DIONamingContainer.h"
#include "drivers/IONamingDrvInt.h"
#include "drivers/NameFileCommands.h"
#include "platform/base/MessageBox.h"
#include "platform/base/ResourceStrings.h"
#include "strings/namefiles.h"

#include <cstdint>
#include <utility>

namespace {

struct RebindEntry {
    CString address, name;
};

// The entries are copied out once, since a first/next walk would otherwise have to start again for
// every field. In project list mode a slot without a list gives an empty source.
std::vector<RebindEntry> rebindSource(IONamingDrvInt& naming, int sortKey)
{
    std::vector<RebindEntry> entries;
    if (!IsDriverNamingMode(naming)) {
        if (DIONamingContainer* list = naming.GetNameList())
            for (int i = 0; i < list->GetCount(); ++i)
                if (const DIONaming* entry = list->GetAtIndex(i))
                    entries.push_back({entry->GetAddressText(), entry->GetNameText()});
        return entries;
    }
    const bool byAddress = sortKey == 2;
    CString address, name;
    for (int found = byAddress ? naming.IOFindFirst(address, name) : naming.NameFindFirst(address, name); found;
         found = byAddress ? naming.IOFindNext(address, name) : naming.NameFindNext(address, name))
        entries.push_back({address, name});
    return entries;
}

template <class Visit>
void forEachIOField(DBase* project, Visit visit)
{
    if (!project)
        return;
    IORefRange range;
    project->AddIOReferences(&range);
    for (IORefObject* ref = range.GetFirst(); ref; ref = range.GetNext())
        for (DIOValue* field = ref->GetFirstField(); field; field = ref->GetNextField())
            visit(*field);
}

// The name itself when the list holds it in no case (a rebind by name
// ignores case), else the first free "<name>(2)", "<name>(3)" ...
CString freeName(const DIONamingContainer& list, const CString& name)
{
    // The number is put after the original name, not after the last candidate. With "Pump" and
    // "PUMP(2)" in the list, "Pump" is taken, "Pump(2)" is taken in another case, and "Pump(3)" is
    // the answer.
    CString candidate = name;
    for (int n = 2; list.FindByNameNoCase(candidate); ++n)
        candidate = FormatString("%s(%d)", name.c_str(), n);
    return candidate;
}

} // namespace

void RebindIOFields(DBase* project, IONamingDrvInt& naming, int mode, int sortKey, const RebindResetQuestion& askReset,
                    int allAnswer)
{
    const std::vector<RebindEntry> source = rebindSource(naming, sortKey);
    const int slot = naming.GetSlot();
    bool resetAll = false;
    forEachIOField(project, [&](DIOValue& field) {
        if (field.GetDriverSlot() != slot)
            return;
        if (field.GetName().IsEmpty()) {
            CString name;
            // Both modes come through here, and the field is finished afterwards: a nameless field
            // is never put to the reset question, and it stays nameless when the look-up finds
            // nothing.
            if (naming.IOToName(field.GetAddress(), name))
                field.SetName(name);
            return;
        }
        bool applied = false;
        for (const RebindEntry& entry : source) {
            if (mode == REBIND_UPDATE_ADDRESS) {
                if (entry.name.IsEmpty() || entry.name.CompareNoCase(field.GetName()) != 0)
                    continue;
                // Both values are read before SetAddress and written back after it, so a nonzero
                // index register or datatype outlasts the change of address. A zero is not written
                // back.
                const int16_t indexRegister = int16_t(field.GetIndexRegister());
                const uint32_t datatype = field.GetDatatype();
                field.SetAddress(entry.address);
                field.SetName(entry.name);
                if (indexRegister)
                    field.SetIndexRegister(indexRegister);
                if (datatype)
                    field.SetDatatype(datatype);
                applied = true;
                break;
            }
            if (entry.address.CompareNoCase(field.GetAddress()) == 0) {
                field.SetName(entry.name);
                applied = true;
                break;
            }
            CString part;
            // Reached only when the whole address differs. There is no break here, unlike the
            // exact match above, so the walk goes on and a later entry with the full address still
            // overrides the name taken from the partial one.
            if (field.SplitAddress(&part, nullptr, nullptr, nullptr) && entry.address.CompareNoCase(part) == 0) {
                field.SetName(entry.name);
                applied = true;
            }
        }
        if (applied || mode != REBIND_UPDATE_ADDRESS)
            return;
        // Without a question callback the answer is IDNO and the field keeps its address. Once the
        // All answer was given, resetAll supplies it for the rest of this call and the user is not
        // asked again.
        int answer = resetAll ? allAnswer : askReset ? askReset(field.GetAddress()) : IDNO;
        if (answer == allAnswer)
            resetAll = true;
        if (answer == IDYES || answer == allAnswer) {
            // The field keeps its name: a later entry of that name binds it
            // again.
            const CString name = field.GetName();
            field.SetAddress("");
            field.SetName(name);
        }
    });
}

void ClearDeletedIONames(DBase* project, const std::vector<CString>& names, const DIONamingContainer* list, int slot)
{
    if (names.empty())
        return;
    // The comparison here is exact, while the one against the deleted names ignores case. If
    // "Pump" was deleted and the list still has "PUMP", a field named "PUMP" keeps its name and
    // one named "pump" loses it. A null list counts as having no names.
    auto listed = [list](const CString& name) {
        for (int i = 0; list && i < list->GetCount(); ++i)
            if (const DIONaming* entry = list->GetAtIndex(i); entry && entry->GetNameText() == name)
                return true;
        return false;
    };
    forEachIOField(project, [&](DIOValue& field) {
        if (field.GetDriverSlot() != slot || field.GetName().IsEmpty() || listed(field.GetName()))
            return;
        for (const CString& deleted : names)
            if (!deleted.IsEmpty() && field.GetName().CompareNoCase(deleted) == 0) {
                field.SetName("");
                return;
            }
    });
}

std::vector<CString> AddUndefinedIONames(DBase* project, DIONamingContainer& list, int slot)
{
    std::vector<CString> named;
    auto listedAddress = [&list](const CString& address) {
        for (int i = 0; i < list.GetCount(); ++i)
            if (const DIONaming* entry = list.GetAtIndex(i); entry && entry->GetAddressText() == address)
                return true;
        return false;
    };
    std::vector<DIOValue*> fields;
    forEachIOField(project, [&](DIOValue& field) {
        if (field.GetDriverSlot() == slot && !field.GetAddress().IsEmpty())
            fields.push_back(&field);
    });
    for (DIOValue* field : fields) {
        const CString address = field->GetAddress();
        if (listedAddress(address))
            continue;
        const CString name = freeName(list, LoadResString(IDS_NAME_FOR_ADDRESS) + " " + address);
        // When the list refuses the entry, the fields at this address keep the names they had and
        // the address is not reported.
        if (!list.AddNameEntry(address, name, ""))
            continue;
        named.push_back(address);
        // Names every field at this address in one go. When the outer loop comes to the others,
        // listedAddress finds the new entry and skips them, so an address is reported once.
        for (DIOValue* same : fields)
            if (same->GetAddress() == address)
                same->SetName(name);
    }
    return named;
}
