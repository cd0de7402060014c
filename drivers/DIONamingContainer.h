#pragma once
// The project's own I/O name list of one controller slot: entries of
// address, name, comment, tag-server name, data type, index and tag id.
// Two indexes, by the exact address text and by the exact name text, stay
// in step with the list through every list operation, so names and
// addresses resolve without a search. The list sorts five ways and is
// walked in its current order from one walk position shared by all walks.
//
// Orders that compare addresses ask the driver of the list's slot; without
// one, addresses compare as texts (nothing is lost for the want of a
// driver).

#include "docmodel/DContainer.h"
#include "docmodel/DocDriver.h"
#include "docmodel/ObjectKinds.h"
#include "platform/base/CString.h"

#include <memory>

class DIONaming;
class DIONamingIndexIO;
class DIONamingIndexName;

inline constexpr int kKindIONamingContainer = 114;

class DIONamingContainer : public DContainer, public DocNameList {
    DECLARE_SERIAL(DIONamingContainer)
    DECLARE_FIELD_LEVEL(DIONamingContainer, DContainer)
public:
    static constexpr int KIND = kKindIONamingContainer;

    // The controller slot: 1, 2 or 8.
    struct DriverIndexField : DInteger {
        const char* GetKeyword() const override { return "DriverIndex"; }
        int GetMin() const override { return 1; }
        int GetMax() const override { return 8; }
        int IsInRange(int value) const override { return value == 1 || value == 2 || value == 8; }
    };

    enum SortOrder { BY_ADDRESS = 1, BY_NAME, BY_COMMENT, BY_DATATYPE, BY_INDEX };

    explicit DIONamingContainer(int driverIndex = 1);
    ~DIONamingContainer() override;

    // ----- document object
    int GetTypeId() const override { return KIND; }
    int AcceptsType(int kind) const override { return kind == kKindIONaming; }
    DBase* CreateSameType() const override { return new DIONamingContainer(1); }
    int PrintContents(CPrintFormatter* formatter, CPageData* page, const DocPrintOptions* options) override;
    // The print option of the list's slot.
    int IsSelectedForPrint(CPrintFormatter* formatter, const DocPrintOptions* options) override;
    // Every entry's address in its driver's notation, indexed anew.
    int ValidateIOFields() override;

    // ----- list operations: each keeps both indexes in step. Only name
    // entries are taken.
    DBase* RemoveHead() override;
    DBase* RemoveAt(POSITION position) override;
    int AddHead(DBase* child) override;
    int AddHeadNoSize(DBase* child) override;
    int InsertBefore(POSITION position, DBase* child) override;
    // The old entry leaves the indexes and the list's size; it is neither
    // deleted nor detached.
    int SetAt(POSITION position, DBase* child) override;
    int AddTail(DBase* child) override;
    int AddTailNoSize(DBase* child) override;
    int InsertAfter(POSITION position, DBase* child) override;
    int DeleteAll() override;

    void SetDriverIndex(int index);
    int GetDriverIndex() const { return m_DriverIndex.GetValue(); }

    // ----- entries by place (counting from 0)
    using DContainer::GetAt;
    using DContainer::GetAtIndex;
    DIONaming* GetAt(int index, POSITION& position) const;
    DIONaming* GetAtIndex(int index) const;
    // A copy of the entry appended (or inserted before the place; appended
    // past the end); null, and the copy deleted, when the list refuses it.
    DIONaming* AddEntry(const DIONaming& entry);
    DIONaming* InsertEntry(int index, const DIONaming& entry);
    // Copies the entry's values into the entry at the place, which is
    // indexed again under its new address and name; null past the end.
    DIONaming* ReplaceAt(int index, const DIONaming& entry);
    // False past the end.
    int DeleteEntry(int index);

    // ----- the list as name files read and write it
    int GetNameCount() const override { return GetCount(); }
    int GetNameEntry(int index, CString& address, CString& name, CString& comment) const override;
    int AddNameEntry(const char* address, const char* name, const char* comment) override;
    int RemoveNamesContaining(const char* text) override;
    DocDriver* GetNameListDriver() const override;

    // ----- look-ups (exact texts); outputs are written only when found
    int NameToIO(const char* name, CString& address) const;
    int IOToName(const char* address, CString& name) const;
    int IOToComment(const char* address, CString& comment) const;
    // The entry of the exact text; null when none.
    DIONaming* FindByAddress(const char* address) const;
    DIONaming* FindByName(const char* name) const;
    // The first entry whose name equals the text in any case (a rebind by
    // name does not tell "A" from "a"); null when none.
    DIONaming* FindByNameNoCase(const char* name) const;

    // ----- walks, answering (address, name). A GE operation finds only the
    // exact key; it, First and Last sort first and set the walk position.
    int IOFindGE(const char* key, CString& address, CString& name);
    int IOFindFirst(CString& address, CString& name);
    int IOFindNext(CString& address, CString& name);
    int IOFindPrev(CString& address, CString& name);
    int IOFindLast(CString& address, CString& name);
    int IOFindCurr(CString& address, CString& name);
    int NameFindGE(const char* key, CString& address, CString& name);
    int NameFindFirst(CString& address, CString& name);
    int NameFindNext(CString& address, CString& name);
    int NameFindPrev(CString& address, CString& name);
    int NameFindLast(CString& address, CString& name);
    int NameFindCurr(CString& address, CString& name);

    // One of SortOrder; false for any other value.
    int Sort(int order);
    using DContainer::Sort;
    // Sorts by name and renames every entry whose exact name an entry
    // before it holds to "<name>(2)", "<name>(3)" ..., skipping texts that
    // any entry holds, so that no two names are equal afterwards. Answers 0.
    int MakeNamesUnique();
    // Deletes every entry whose address the slot's driver refuses; the
    // result of the last deletion (true when none was needed, and without
    // a driver).
    int RemoveInvalidAddresses();
    // The entries whose address is no valid address of the slot.
    int CountInvalidAddresses() const;
    // Every address in the driver's canonical form; true when the list is
    // not empty.
    int NormalizeAddresses();

    DriverIndexField m_DriverIndex;

private:
    void addToIndexes(DIONaming* entry);
    void removeFromIndexes(DIONaming* entry);
    void reindexAll();
    int answer(DBase* entry, CString& address, CString& name) const;
    int walkTo(DIONaming* entry, int order, CString& address, CString& name);

    std::unique_ptr<DIONamingIndexIO> m_byAddress;
    std::unique_ptr<DIONamingIndexName> m_byName;
};
