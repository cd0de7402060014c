#pragma once
// A document object that owns children under integer keys (the texts of a
// message library table). A concrete class gives the key of a child
// (GetKey) and the child kinds it accepts. Children are written, stored,
// printed and walked in ascending key order, so files come out the same
// every time. Child sections it cannot read are kept as they stand and
// written back in their places (KeptSections).

#include "docmodel/DBase.h"
#include "docmodel/KeptSections.h"
#include "docmodel/ObjectKinds.h"
#include "platform/base/Collections.h"

#include <vector>

class DMapContainer : public DBase {
    DECLARE_SERIAL(DMapContainer)
public:
    DMapContainer();
    ~DMapContainer() override;

    virtual int GetKey(const DBase* child) const
    {
        (void)child;
        return -1;
    }
    virtual int AcceptsType(int kind) const
    {
        (void)kind;
        return 0;
    }
    // Removes and deletes the entry with the child's key; 1 when found.
    virtual int Delete(DBase* child);
    // Stores the child under its key; a child held under that key before is
    // deleted.
    virtual int Add(DBase* child);
    virtual int AddNoSize(DBase* child);
    virtual int DeleteAll();
    virtual int WriteChildren(TextArchive& ar);
    virtual int ReadChildren(TextArchive& ar);
    virtual void CollectChildren(std::vector<DBase*>& list);

    void Serialize(CArchive& ar) override;
    void CopyFrom(const DBase* source) override;
    int GetSize() const override { return ClampObjectSize(int64_t(m_size) + m_childrenSize); }
    void AddSize(int delta) override;
    int IsSupportedByTerminal() const override { return 1; }
    int Verify(void* context) override;
    int GetTypeId() const override { return kKindContainer; }
    int IsEqual(const DBase* other) override;
    int WriteText(TextArchive& ar) override;
    int ReadText(TextArchive& ar) override;
    int Download(TransferMessage* message) override;
    int Upload(TransferMessage*) override { return 1; }
    DBase* CreateSameType() const override { return new DMapContainer; }
    int RemoveUnsupported(int remove) override;
    int ValidateIOFields() override;
    void ComputeSize() override;
    int CollectBlockRefs(BlockDiagram* diagram) override;
    int AddIOReferences(IORefRange* range) override;
    int PrintContents(CPrintFormatter* formatter, CPageData* page, const DocPrintOptions* options) override;

    int GetCount() const { return m_map.GetCount(); }
    // Walk in the map's own order; each step remembers the key.
    DBase* GetFirstAny(POSITION& position);
    DBase* GetNextAny(POSITION& position);
    DBase* Lookup(int key) const;
    // Walk in ascending key order.
    DBase* GetFirst();
    DBase* GetNext();
    DBase* GetCurrent() const { return m_current; }
    int GetCurrentKey() const { return m_currentKey; }
    int FindUnusedKey();
    // Counts additions; warns once more than 65535 children are held.
    void CheckCount();

    // The keys in ascending order.
    std::vector<int> GetKeys() const;

    // The sections of the file that this container could not read.
    const KeptSections& GetKeptSections() const { return m_kept; }

protected:
    int CompareWith(const DMapContainer* other);
    void put(DBase* child, bool withSize);

    int m_additions = 0;
    CMapIntToOb m_map;
    DBase* m_current = nullptr;
    int m_currentKey = -1;
    std::vector<int> m_walkKeys;
    size_t m_walkNext = 0;
    int m_probeKey = 0;
    int m_childrenSize = 0;
    KeptSections m_kept;
};
