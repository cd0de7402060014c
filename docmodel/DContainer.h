#pragma once
// A document object that owns an ordered list of child objects (blocks of a
// project, objects of a block, alarms, object functions ...). It extends the
// generic operations to its children: their sections follow its own in the
// project file, and they are copied, compared, verified, sized, printed,
// downloaded and deleted with it. A concrete container says which child
// kinds it accepts (AcceptsType) and how to create an empty one of its
// class (CreateSameType). Child sections it cannot read are kept as they
// stand and written back in their places (KeptSections).

#include "docmodel/ChildSections.h"
#include "docmodel/DBase.h"
#include "docmodel/ObjectKinds.h"
#include "platform/base/Collections.h"

#include <functional>
#include <vector>

class DContainer : public DBase {
    DECLARE_SERIAL(DContainer)
public:
    DContainer();
    ~DContainer() override;

    // ----- operations added to the document object's
    virtual int AcceptsType(int kind) const
    {
        (void)kind;
        return 0;
    }
    // Removes and answers the first child (no size change, parent kept).
    virtual DBase* RemoveHead();
    // Removes and answers a child; its size is subtracted, its parent kept.
    virtual DBase* RemoveAt(POSITION position);
    // Removes and deletes a child; 1, or 0 for a null position.
    virtual int DeleteAt(POSITION position);
    virtual int AddHead(DBase* child);
    virtual int AddHeadNoSize(DBase* child);
    virtual int InsertBefore(POSITION position, DBase* child);
    // Replaces a child; the old one is neither deleted nor detached.
    virtual int SetAt(POSITION position, DBase* child);
    virtual int AddTail(DBase* child);
    virtual int AddTailNoSize(DBase* child);
    virtual int InsertAfter(POSITION position, DBase* child);
    virtual int DeleteAll();
    virtual int WriteChildren(TextArchive& ar);
    virtual int ReadChildren(TextArchive& ar);
    virtual void CollectChildren(std::vector<DBase*>& list);
    // The objects of the replacement take the child's place, in their
    // order, and the child is deleted; 0 for a null position.
    int ReplaceChild(POSITION position, DReplacement& replacement);

    // ----- document object operations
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
    DBase* CreateSameType() const override { return new DContainer; }
    int RemoveUnsupported(int remove) override;
    // The same walk, and `stays` meets each child that is left in the list
    // right after its own check (the objects that took a child's place
    // instead of it), with its position: a further step over the child
    // finds it still in the cache.
    int RemoveUnsupportedThen(int remove, const std::function<void(POSITION, DBase*)>& stays);
    int ValidateIOFields() override;
    void ComputeSize() override;
    // The same sizing, and `first` is done on each child, while it is still
    // in its owner, just before the child is sized; it keeps the list as it
    // is. For a container whose ComputeSize is this one.
    void ComputeSizeAfter(const std::function<void(DBase*)>& first);
    // A child sized as a container sizes its children, then given to owner.
    static void ComputeChildSize(DBase* child, DBase* owner);
    int CollectBlockRefs(BlockDiagram* diagram) override;
    int AddIOReferences(IORefRange* range) override;
    int PrintContents(CPrintFormatter* formatter, CPageData* page, const DocPrintOptions* options) override;

    // ----- walks with caller positions
    DBase* GetFirst(POSITION& position) const;
    DBase* GetLast(POSITION& position) const;
    DBase* GetNext(POSITION& position) const;
    DBase* GetPrev(POSITION& position) const;
    DBase* GetAt(POSITION position) const { return position ? static_cast<DBase*>(m_list.GetAt(position)) : nullptr; }
    int GetCount() const { return m_list.GetCount(); }
    DBase* GetAtIndex(int index, POSITION& position) const;
    POSITION Find(const DBase* child) const { return child ? m_list.Find(child) : nullptr; }
    int IndexOf(const DBase* child, POSITION& position) const;

    // ----- walks with the container's own position
    DBase* First();
    DBase* Next();
    DBase* Prev();
    DBase* Last();
    DBase* Current() const { return GetAt(m_current); }
    int DeleteCurrent();

    // Sorts the children with a qsort-style compare of two pointers to
    // child pointers.
    int Sort(int (*compare)(const void*, const void*));

    int GetChildrenSize() const { return m_childrenSize; }

    // The sections of the file that this container could not read.
    const KeptSections& GetKeptSections() const { return m_kept; }

protected:
    int CompareWith(const DContainer* other);
    // The object that reads a child section of the kind: by default a new
    // child of an accepted kind whose class exists; none keeps the section.
    virtual ChildTarget GetChildTarget(int kind);
    // The children in list order (CollectChildren may add more).
    std::vector<DBase*> directChildren() const;

    CObList m_list;
    POSITION m_current = nullptr;
    int m_childrenSize = 0;
    KeptSections m_kept;
};
