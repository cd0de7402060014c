#pragma once
// The I/O cross reference: every controller address that the project uses,
// in the drivers' address order, with the objects that use it and the
// fields through which they do. Objects and fields are borrowed: rebuild the
// range (or remove the object) before referenced objects are destroyed.

#include "docmodel/DIOValue.h"
#include "platform/base/Object.h"

#include <vector>

class CPageData;
class CPrintFormatter;
class DBase;
class DocPrintOptions;

// One object that uses an address, with the fields that hold it.
class IORefObject {
public:
    explicit IORefObject(DBase* object) : m_object(object) { m_fields.reserve(10); }
    DBase* GetObject() const { return m_object; }
    // 1; a field already listed is not added again.
    int AddField(DIOValue* field);
    int GetFieldCount() const { return int(m_fields.size()); }
    DIOValue* GetFirstField();
    DIOValue* GetNextField();

private:
    DBase* m_object;
    std::vector<DIOValue*> m_fields;
    int m_position = 0;
};

// The objects of one address, in the order first added.
class CRefObjArray : public CObject {
public:
    std::vector<IORefObject*> items;
};

// One address: a copy of the address of the field that first used it.
class IORefEntry : public DIOValue {
public:
    explicit IORefEntry(const DIOValue& value);
    ~IORefEntry() override;
    IORefEntry(const IORefEntry&) = delete;
    IORefEntry& operator=(const IORefEntry&) = delete;

    IORefObject* FindObject(const DBase* object) const;
    int AddObject(DBase* object, DIOValue* field);
    int GetReferenceCount() const;
    int GetObjectCount() const { return int(m_objects.items.size()); }
    DBase* GetFirstObject();
    DBase* GetNextObject();
    IORefObject* GetFirstRef();
    IORefObject* GetNextRef();
    void RemoveObject(const DBase* object);

private:
    CRefObjArray m_objects;
    int m_position = 0;
};

// The entries of a range, kept sorted while the flag is set.
class CRefIOArray : public CObject {
public:
    std::vector<IORefEntry*> items;
    int sorted = 1;
};

class IORefRange {
public:
    IORefRange() = default;
    ~IORefRange();
    IORefRange(const IORefRange&) = delete;
    IORefRange& operator=(const IORefRange&) = delete;

    // 0 and nothing changed when both bounds are set and the lower one is
    // above the upper one; an empty bound opens that side.
    int SetRange(const DIOValue& lower, const DIOValue& upper);
    const DIOValue& GetLower() const { return m_lower; }
    const DIOValue& GetUpper() const { return m_upper; }
    // Empty addresses and addresses outside the range are ignored (1).
    int AddReference(const DIOValue& value, DBase* object, DIOValue* field);
    IORefEntry* FindEntry(const DIOValue& value) const;
    IORefEntry* FindEntryByText(const char* text) const;
    int GetEntryCount() const { return int(m_entries.items.size()); }
    int GetAddress(int index, DIOValue& value) const;
    IORefEntry* GetFirstEntry();
    IORefEntry* GetNextEntry();
    // The referencing objects of all addresses, address by address.
    IORefObject* GetFirst();
    IORefObject* GetNext();
    int GetReferenceCount() const;
    void RemoveAll();
    void RemoveObject(const DBase* object);

    // With the switch off only the addresses are recorded.
    void SetCollectObjects(int on) { m_collectObjects = on; }
    int GetCollectObjects() const { return m_collectObjects; }
    void SetSorted(int on) { m_entries.sorted = on; }
    // With the switch on, an object whose value spans several registers (a
    // string) enters every register it uses, not only the first.
    void SetSpanRegisters(int on) { m_spanRegisters = on; }
    int GetSpanRegisters() const { return m_spanRegisters; }

    // One section of the printed documentation.
    int PrintSection(CPrintFormatter* formatter, CPageData* page, const DocPrintOptions* options);

private:
    // Binary search: the index of an equal entry, or -1 with the insertion
    // point in insertAt.
    int Search(const DIOValue& value, int& insertAt) const;
    bool InRange(const DIOValue& value) const;
    int PrintBody(CPrintFormatter* formatter);

    DIOValue m_lower;
    DIOValue m_upper;
    CRefIOArray m_entries;
    int m_position = 0;
    int m_objectPosition = 0;
    int m_collectObjects = 1;
    int m_spanRegisters = 0;
};
