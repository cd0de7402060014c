#pragma once
#include "docmodel/ObjectKinds.h"
// One entry of a controller slot's I/O name list: a symbolic name and a
// comment for an address, with the tag data when the names come from a tag
// server. The list that owns the entries finds them through two indexes,
// one keyed by the address text and one by the name text. Entries are plain
// project data: every model supports them and they are never checked
// against the terminal.

#include "docmodel/DBase.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

class DIONaming : public DBase {
    DECLARE_SERIAL(DIONaming)
    DECLARE_FIELD_LEVEL(DIONaming, DBase)
public:
    static constexpr int KIND = kKindIONaming;

    struct IOAddressField : DString {
        const char* GetKeyword() const override { return "IONamingAddress"; }
    };
    struct IONameField : DString {
        const char* GetKeyword() const override { return "IONamingName"; }
    };
    struct IOCommentField : DString {
        const char* GetKeyword() const override { return "IONamingComment"; }
    };
    struct MXChangeNameField : DString {
        const char* GetKeyword() const override { return "MXChangeName"; }
    };
    // 0 or one datatype bit of the slot's driver.
    struct DatatypeField : DUnsignedLong {
        const char* GetKeyword() const override { return "Datatype"; }
    };
    struct TagIDField : DUnsignedLong {
        const char* GetKeyword() const override { return "TagID"; }
    };
    // The index register of the address; 0 for none.
    struct IndexField : DUnsigned {
        const char* GetKeyword() const override { return "Index"; }
    };

    // The controller slot (1, 2 or 8) whose driver reads the address; the
    // owning list sets it, and it is not saved.
    explicit DIONaming(int slot = 1);
    // Takes the source's slot, then its values.
    DIONaming(const DIONaming& other);

    void Reset() override;
    int IsSupportedByTerminal() const override { return 1; }
    int Verify(void*) override { return 1; }
    int GetTypeId() const override { return KIND; }
    DBase* CreateSameType() const override { return new DIONaming(1); }
    int RemoveUnsupported(int remove) override;
    // NormalizeAddress.
    int ValidateIOFields() override { return NormalizeAddress(); }
    // One line: name, address and comment, tab-separated.
    int PrintContents(CPrintFormatter* formatter, CPageData* page, const DocPrintOptions* options) override;
    int IsKeptOnOnePage(CPrintFormatter*, const DocPrintOptions*) override { return 1; }

    // The address in the notation of the slot's driver (through the
    // address conversion of an I/O value), and the name with it; 0, and
    // nothing changed, when the conversion refuses the address.
    int NormalizeAddress();

    int SetAddressText(const char* text);
    int SetNameText(const char* text);
    int SetCommentText(const char* text);
    int SetMXChangeName(const char* text);
    CString GetAddressText() const { return m_IONamingAddress.GetString(); }
    CString GetNameText() const { return m_IONamingName.GetString(); }
    CString GetCommentText() const { return m_IONamingComment.GetString(); }
    CString GetMXChangeName() const { return m_MXChangeName.GetString(); }
    void SetDatatype(uint32_t datatype) { m_Datatype.SetValue(datatype); }
    uint32_t GetDatatype() const { return uint32_t(m_Datatype.GetValue()); }
    void SetTagID(uint32_t id) { m_TagID.SetValue(id); }
    uint32_t GetTagID() const { return uint32_t(m_TagID.GetValue()); }
    int GetIndex() const { return m_Index.GetValue(); }
    // The slot driver's text for the datatype bit; empty for datatype 0 or
    // a slot without a driver.
    CString GetDatatypeText() const;
    int GetDriverSlot() const { return m_slot; }
    void SetDriverSlot(int slot) { m_slot = slot; }

    IOAddressField m_IONamingAddress;
    IONameField m_IONamingName;
    IOCommentField m_IONamingComment;
    MXChangeNameField m_MXChangeName;
    DatatypeField m_Datatype;
    TagIDField m_TagID;
    IndexField m_Index;

private:
    int m_slot;
};

// An index of I/O name entries by a key text (compared exactly). The
// entries belong to the list; the index only refers to them. Every entry of
// a key is kept: the one stored last is the one found, and when it goes the
// one stored before it is found again.
class DIONamingIndexBase {
public:
    virtual ~DIONamingIndexBase() = default;

    // Stores the entry under its key, where it is found before the entries
    // stored under the key earlier. Answers the entry.
    virtual DIONaming* Add(DIONaming* entry);
    // Forgets the entry: true when it was stored (under its current key).
    virtual int Remove(const DIONaming* entry);
    // The entry stored last under the probe's key; null when none.
    virtual DIONaming* Find(const DIONaming* probe) const;

    void SetDriverSlot(int slot) { m_slot = slot; }
    int GetDriverSlot() const { return m_slot; }
    // The number of keys.
    int GetCount() const { return int(m_map.size()); }
    void RemoveAll() { m_map.clear(); }

protected:
    virtual CString KeyOf(const DIONaming* entry) const = 0;

private:
    int m_slot = 1;
    std::unordered_map<std::string, std::vector<DIONaming*>> m_map;
};

// Keyed by the address text.
class DIONamingIndexIO : public DIONamingIndexBase {
protected:
    CString KeyOf(const DIONaming* entry) const override { return entry->GetAddressText(); }
};

// Keyed by the name text.
class DIONamingIndexName : public DIONamingIndexBase {
protected:
    CString KeyOf(const DIONaming* entry) const override { return entry->GetNameText(); }
};
