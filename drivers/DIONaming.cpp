/*
 * Holds one I/O name entry and the index that finds entries by a key text. An entry's values pass
 * through one field table for copying and for resetting unsupported fields, while its slot number
 * only selects the driver used for conversions and datatype texts. The index reads the key from
 * the entry at each call instead of remembering it, so an entry must leave the index before its
 * key text changes and be added again afterwards.
 */
#include "drivers/DIONaming.h"

#include "docmodel/CPrintFormatter.h"
#include "docmodel/DIOValue.h"
#include "docmodel/DocDriver.h"
#include "docmodel/DocumentContext.h"
#include "docmodel/ObjectTypeTable.h"
#include "platform/base/Archive.h"
#include "platform/base/CodePage.h"

IMPLEMENT_SERIAL(DIONaming, DBase, 0)
REGISTER_OBJECT_FACTORY(DIONaming, kKindIONaming);
IMPLEMENT_FIELD_LEVEL_EXCEPT_COPY(DIONaming, DBase)

int DIONaming::EnumFields(DBase* object, int index, FieldRef& ref)
{
    auto* o = static_cast<DIONaming*>(object);
    // The slot is not in this table, so CopyFrom leaves the target's slot as it is; the copy
    // constructor passes it on separately.
    return PickField(ref, index,
                     {&o->m_IONamingAddress, &o->m_IONamingName, &o->m_IONamingComment, &o->m_MXChangeName,
                      &o->m_Datatype, &o->m_TagID, &o->m_Index});
}

DIONaming::DIONaming(int slot) : m_slot(slot)
{
    m_Datatype.SetValue(0);
    m_Index.SetValue(0);
}

DIONaming::DIONaming(const DIONaming& other) : DIONaming(other.GetDriverSlot()) { CopyFrom(&other); }

void DIONaming::CopyFrom(const DBase* source)
{
    if (!source || source == this)
        return;
    DBase::CopyFrom(source);
    DBase::CopyFieldsWith(this, source, &DIONaming::EnumFields);
    ComputeSize();
}

void DIONaming::Reset()
{
    DBase::Reset();
    m_Datatype.SetValue(0);
    m_Index.SetValue(0);
}

int DIONaming::RemoveUnsupported(int remove) { return ResetUnsupportedFields(remove, this, &DIONaming::EnumFields); }

// Does not tell any index. For an entry held by a list, the caller takes it out of the indexes
// before this call and puts it back after, as the old key is needed to find it there. SetNameText
// needs the same.
int DIONaming::SetAddressText(const char* text)
{
    m_IONamingAddress.FromString(text);
    return 1;
}

int DIONaming::SetNameText(const char* text)
{
    m_IONamingName.FromString(text);
    return 1;
}

int DIONaming::SetCommentText(const char* text)
{
    m_IONamingComment.FromString(text);
    return 1;
}

int DIONaming::SetMXChangeName(const char* text)
{
    m_MXChangeName.FromString(text);
    return 1;
}

CString DIONaming::GetDatatypeText() const
{
    const uint32_t datatype = GetDatatype();
    DocDriver* driver = datatype ? GetCurrentDriver(m_slot) : nullptr;
    if (!driver)
        return CString();
    CString prefix, name;
    int16_t number = 0;
    // The low 16 bits are read as a signed result, where the top bit means failure: 0 goes on to
    // the name, -1 becomes 0xFFFF and gives an empty text.
    if ((driver->GetDatatypeString(datatype, prefix, name, number) & 0xFFFF) >= 0x8000)
        return CString();
    return name;
}

int DIONaming::NormalizeAddress()
{
    DIOValue io;
    io.SetDriverSlot(m_slot);
    io.SetAddress(m_IONamingAddress.GetString());
    io.SetName(m_IONamingName.GetString());
    if (!io.ConvertAddress())
        return 0;
    // Both texts are written only after the conversion has succeeded. This changes the index keys
    // of an entry held by a list.
    m_IONamingAddress.SetText(io.GetAddress());
    m_IONamingName.SetText(io.GetName());
    return 1;
}

int DIONaming::PrintContents(CPrintFormatter* formatter, CPageData*, const DocPrintOptions*)
{
    if (!formatter)
        return 0;
    const CString line = GetNameText() + "\t" + GetAddressText() + "\t" + GetCommentText();
    return formatter->PrintLine(OemToAnsi(line.view()), 2);
}

// ===== indexes

DIONaming* DIONamingIndexBase::Add(DIONaming* entry)
{
    if (!entry)
        return nullptr;
    std::vector<DIONaming*>& entries = m_map[std::string(KeyOf(entry).view())];
    // An entry added twice under one key is kept once and moves to the back, which makes it the
    // one Find answers.
    std::erase(entries, entry);
    entries.push_back(entry);
    return entry;
}

int DIONamingIndexBase::Remove(const DIONaming* entry)
{
    if (!entry)
        return 0;
    auto it = m_map.find(std::string(KeyOf(entry).view()));
    if (it == m_map.end() || std::erase(it->second, entry) == 0)
        return 0;
    // No key keeps an empty vector: Find calls back() without a check, and GetCount counts the
    // keys.
    if (it->second.empty())
        m_map.erase(it);
    return 1;
}

DIONaming* DIONamingIndexBase::Find(const DIONaming* probe) const
{
    if (!probe)
        return nullptr;
    auto it = m_map.find(std::string(KeyOf(probe).view()));
    return it == m_map.end() ? nullptr : it->second.back();
}
