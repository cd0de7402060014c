/*
 * Collects which objects and fields use which address, and prints the result. AddReference drops
 * values outside the bounds, finds or makes the entry of the address by binary search, and passes
 * object and field on to it; the entry groups the fields by object. The range owns its entries and
 * an entry owns its IORefObjects, while the DBase objects and fields belong to others. The
 * First/Next cursors are stored in the containers themselves, so two walks over the same container
 * disturb each other, and printing moves the cursors of the entries it prints.
 */
#include "docmodel/IORefRange.h"

#include "docmodel/CPageData.h"
#include "docmodel/CPrintFormatter.h"
#include "docmodel/DBase.h"
#include "docmodel/DocDriver.h"
#include "docmodel/DocumentContext.h"
#include "platform/base/CodePage.h"
#include "platform/base/ResourceStrings.h"
#include "strings/project.h"

#include <algorithm>

// ----- IORefObject

int IORefObject::AddField(DIOValue* field)
{
    // Fields are compared by pointer: the same field given twice counts once, but two fields of
    // equal value count as two.
    if (std::find(m_fields.begin(), m_fields.end(), field) == m_fields.end())
        m_fields.push_back(field);
    return 1;
}

DIOValue* IORefObject::GetFirstField()
{
    m_position = 0;
    return GetNextField();
}

DIOValue* IORefObject::GetNextField()
{
    return m_position < int(m_fields.size()) ? m_fields[size_t(m_position++)] : nullptr;
}

// ----- IORefEntry

IORefEntry::IORefEntry(const DIOValue& value) : DIOValue(value) {}

IORefEntry::~IORefEntry()
{
    for (IORefObject* o : m_objects.items)
        delete o;
}

IORefObject* IORefEntry::FindObject(const DBase* object) const
{
    for (IORefObject* o : m_objects.items)
        if (o->GetObject() == object)
            return o;
    return nullptr;
}

int IORefEntry::AddObject(DBase* object, DIOValue* field)
{
    IORefObject* ref = FindObject(object);
    if (!ref) {
        ref = new IORefObject(object);
        m_objects.items.push_back(ref);
    }
    return ref->AddField(field);
}

int IORefEntry::GetReferenceCount() const
{
    // Counts fields, not objects: one object that uses the address through two fields adds 2.
    int n = 0;
    for (IORefObject* o : m_objects.items)
        n += o->GetFieldCount();
    return n;
}

DBase* IORefEntry::GetFirstObject()
{
    IORefObject* ref = GetFirstRef();
    return ref ? ref->GetObject() : nullptr;
}

DBase* IORefEntry::GetNextObject()
{
    // Moves the same cursor as GetNextRef, so a walk should use one of the two, not both.
    IORefObject* ref = GetNextRef();
    return ref ? ref->GetObject() : nullptr;
}

IORefObject* IORefEntry::GetFirstRef()
{
    m_position = 0;
    return GetNextRef();
}

IORefObject* IORefEntry::GetNextRef()
{
    return m_position < int(m_objects.items.size()) ? m_objects.items[size_t(m_position++)] : nullptr;
}

void IORefEntry::RemoveObject(const DBase* object)
{
    auto& items = m_objects.items;
    // Goes from the back, so that an erase shifts only items already looked at. The cursor is not
    // adjusted: start a walk again with GetFirstRef after a removal.
    for (size_t i = items.size(); i-- > 0;)
        if (items[i]->GetObject() == object) {
            delete items[i];
            items.erase(items.begin() + long(i));
        }
}

// ----- IORefRange

IORefRange::~IORefRange() { RemoveAll(); }

int IORefRange::SetRange(const DIOValue& lower, const DIOValue& upper)
{
    // Equal bounds are accepted and leave room for a single address. Entries recorded earlier are
    // not checked against the new bounds.
    if (!lower.IsEmpty() && !upper.IsEmpty() && lower.Compare(upper) > 0)
        return 0;
    m_lower = lower;
    m_upper = upper;
    return 1;
}

bool IORefRange::InRange(const DIOValue& value) const
{
    // Both bounds belong to the range: only a value strictly below the lower or strictly above the
    // upper one is turned away.
    if (!m_lower.IsEmpty() && value.Compare(m_lower) < 0)
        return false;
    if (!m_upper.IsEmpty() && value.Compare(m_upper) > 0)
        return false;
    return true;
}

int IORefRange::Search(const DIOValue& value, int& insertAt) const
{
    insertAt = 0;
    const auto& items = m_entries.items;
    if (items.empty())
        return -1;
    // The order of the last comparison is kept beyond the loop, because it tells on which side of
    // mid the value belongs.
    int low = 0, high = int(items.size()) - 1, mid = 0, order = 0;
    while (high >= low) {
        mid = low + (high - low) / 2;
        order = value.Compare(*items[size_t(mid)]);
        if (order == 0)
            return mid;
        if (order > 0)
            low = mid + 1;
        else
            high = mid - 1;
    }
    // With entries ordered like 10, 20, 30, the value 25 is compared with 20 (above) and 30
    // (below), ends with mid 2 and goes in at 2, before 30. The value 40 ends at mid 2 as well,
    // but above it, and goes in at 3, the end.
    insertAt = std::max(0, order > 0 ? mid + 1 : mid);
    return -1;
}

int IORefRange::AddReference(const DIOValue& value, DBase* object, DIOValue* field)
{
    if (value.IsEmpty() || !InRange(value))
        return 1;
    int insertAt = 0;
    int found = Search(value, insertAt);
    IORefEntry* entry;
    if (found >= 0) {
        entry = m_entries.items[size_t(found)];
    } else {
        entry = new IORefEntry(value);
        auto& items = m_entries.items;
        // The insertion point is used only while the list is kept sorted; otherwise entries stay
        // in the order of their arrival.
        if (m_entries.sorted)
            items.insert(items.begin() + insertAt, entry);
        else
            items.push_back(entry);
    }
    // With collecting off the entry is still made, but holds no objects and adds nothing to the
    // reference counts.
    return m_collectObjects ? entry->AddObject(object, field) : 1;
}

IORefEntry* IORefRange::FindEntry(const DIOValue& value) const
{
    int insertAt = 0;
    int found = Search(value, insertAt);
    return found >= 0 ? m_entries.items[size_t(found)] : nullptr;
}

IORefEntry* IORefRange::FindEntryByText(const char* text) const
{
    DIOValue value;
    CString out;
    value.AssignText(out, text);
    return FindEntry(value);
}

int IORefRange::GetAddress(int index, DIOValue& value) const
{
    if (index < 0 || index >= GetEntryCount())
        return 0;
    // Only the DIOValue part of the entry is assigned; the caller gets the address without its
    // references.
    value = *m_entries.items[size_t(index)];
    return 1;
}

IORefEntry* IORefRange::GetFirstEntry()
{
    m_position = 0;
    return GetNextEntry();
}

IORefEntry* IORefRange::GetNextEntry()
{
    return m_position < GetEntryCount() ? m_entries.items[size_t(m_position++)] : nullptr;
}

IORefObject* IORefRange::GetFirst()
{
    m_objectPosition = 0;
    if (m_entries.items.empty())
        return nullptr;
    // When the first entry has no objects, GetNext finds it exhausted and moves on to the
    // following ones.
    IORefObject* ref = m_entries.items[0]->GetFirstRef();
    return ref ? ref : GetNext();
}

IORefObject* IORefRange::GetNext()
{
    // Each entry newly reached is started with GetFirstRef, since an earlier walk may have left
    // its cursor at the end. With two objects at the first address, none at the second and one at
    // the third, the calls after GetFirst give the second object, then the one of the third
    // address, then null.
    while (m_objectPosition < GetEntryCount()) {
        IORefEntry* entry = m_entries.items[size_t(m_objectPosition)];
        if (IORefObject* ref = entry->GetNextRef())
            return ref;
        if (++m_objectPosition < GetEntryCount())
            if (IORefObject* ref = m_entries.items[size_t(m_objectPosition)]->GetFirstRef())
                return ref;
    }
    return nullptr;
}

int IORefRange::GetReferenceCount() const
{
    int n = 0;
    for (IORefEntry* e : m_entries.items)
        n += e->GetReferenceCount();
    return n;
}

void IORefRange::RemoveAll()
{
    auto& items = m_entries.items;
    // Entry and reference pointers handed out before are invalid from here on. The bounds and the
    // switches stay as they are, so the range can be filled again at once.
    while (!items.empty()) {
        delete items.back();
        items.pop_back();
    }
    m_position = 0;
    m_objectPosition = 0;
}

void IORefRange::RemoveObject(const DBase* object)
{
    auto& items = m_entries.items;
    for (size_t i = items.size(); i-- > 0;) {
        items[i]->RemoveObject(object);
        // The test meets every entry, including one that never had an object because collecting
        // was off. Later entries move down, so indexes used with GetAddress change.
        if (items[i]->GetObjectCount() == 0) {
            delete items[i];
            items.erase(items.begin() + long(i));
        }
    }
}

// ----- documentation

int IORefRange::PrintSection(CPrintFormatter* formatter, CPageData* page, const DocPrintOptions* options)
{
    (void)options;
    if (!formatter || !page)
        return 1;
    // The marks enclose the body alone, after any page break, and the section starts on a fresh
    // page unless the formatter already stands at the top of one.
    if (page->NeedsOutput(formatter)) {
        if (!formatter->IsAtPageTop())
            formatter->NewPage();
        CColumnSpec* columns = formatter->GetColumns();
        page->MarkStart(formatter);
        PrintBody(formatter);
        page->MarkEnd(formatter);
        formatter->SetColumns(columns);
    }
    return page->KeepPrinting(formatter) ? 1 : 0;
}

int IORefRange::PrintBody(CPrintFormatter* formatter)
{
    if (m_entries.items.empty())
        return 1;
    const int tab = 5;
    CColumnSpec columns(&tab, 1);
    // One tab stop: the object lines begin with a tab and so stand indented below the bold address
    // line.
    CColumnSpec* previous = formatter->SetColumnsInChars(&columns);
    formatter->PrintDoubleSeparator();
    formatter->PrintHeadingById(IDS_IO_CROSS_REFERENCE_TITLE);
    formatter->PrintSeparator();
    for (IORefEntry* entry : m_entries.items) {
        // Asked before each address and again before each object, so that a stop takes effect
        // within a long list too.
        if (!formatter->KeepPrinting())
            break;
        CString line;
        entry->FormatWithController(line, 0);
        int slot = entry->GetDriverSlot();
        // Without a naming for the slot, or without a name for the address, the line shows the
        // address alone.
        if (IONaming* naming = GetCurrentIONaming(slot)) {
            CString name;
            // The naming of the address's own controller is asked with the
            // address itself: no driver knows the controller suffix.
            if (naming->IOToName(entry->GetAddress(), name) && !name.IsEmpty())
                line += " " + name;
        }
        formatter->PrintBold(line);
        for (IORefObject* ref = entry->GetFirstRef(); ref; ref = entry->GetNextRef()) {
            if (!formatter->KeepPrinting())
                break;
            CString type;
            CStringW wide;
            if (ref->GetObject()) {
                ref->GetObject()->GetTypeName(type);
                ref->GetObject()->GetTypeNameW(wide);
            }
            // A name the Windows page cannot hold (a text of a Unicode
            // language) is printed as written.
            const CString ansi = OemToAnsi(type.view());
            // The ANSI text is turned back into wide characters and compared with the wide name: a
            // character lost on the way makes the two differ, and the wide line is printed
            // instead.
            if (wide == MultiByteToWide(GetAnsiCodePage(), ansi.view()))
                formatter->PrintLine(CString("\t") + ansi);
            else
                formatter->PrintLineW(CStringW(u"\t") + wide);
        }
    }
    // The loops above leave by break, not by return, so that the previous columns are always put
    // back.
    formatter->SetColumns(previous);
    return 1;
}
