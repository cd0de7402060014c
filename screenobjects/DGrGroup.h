#pragma once
// Graphic groups: graphic objects of one block bound into one object that
// is selected, moved, resized, copied, checked, saved and compared as a
// whole. A group owns one entry (DGrGroupObject) per member, and the entry
// owns the member object; a member may be a group itself.
//
// The group remembers its rectangle as it was when it was formed, and each
// entry the member's corners of that moment. Whenever the group's rectangle
// changes, every member is placed again from those remembered values, so
// resizing back and forth never accumulates rounding errors.
//
// In the project file an entry is one section level below the group and
// its member one level below the entry.

#include "docmodel/KeptSections.h"
#include "docmodel/KeywordField.h"
#include "docmodel/ObjectKinds.h"
#include "platform/base/Collections.h"
#include "platform/base/OwnedObList.h"
#include "screenobjects/DGrBases.h"
#include "strings/shapesandgroups.h"

#include <memory>
#include <vector>

class DGrGroup;

class DGrGroupObject : public DBase {
    DECLARE_SERIAL(DGrGroupObject)
public:
    // The member's corners when the group was formed.
    using GrpXOrgTLField = KeywordField<DInteger, "xOrgTL">;
    using GrpYOrgTLField = KeywordField<DInteger, "yOrgTL">;
    using GrpXOrgBRField = KeywordField<DInteger, "xOrgBR">;
    using GrpYOrgBRField = KeywordField<DInteger, "yOrgBR">;

    DGrGroupObject() = default;
    // Takes the member and records its present corners.
    explicit DGrGroupObject(std::unique_ptr<DGrObject> member);
    // A deep copy of another entry.
    DGrGroupObject(const DGrGroupObject& other);
    // Deletes the member.
    ~DGrGroupObject() override;

    void Serialize(CArchive& ar) override;
    void CopyFrom(const DBase* source) override;
    int IsSupportedByTerminal() const override { return 1; }
    int GetTypeId() const override { return kKindGrGroupObject; }
    int IsEqual(const DBase* other) override;
    int WriteText(TextArchive& ar) override;
    int WriteFields(TextArchive& ar) override;
    int ReadText(TextArchive& ar) override;
    int ReadField(TextArchive& ar) override;
    DBase* CreateSameType() const override { return new DGrGroupObject; }
    FieldEnumerator GetFieldEnumerator(short level) const override;

    int GetNameId() const { return IDS_GROUP_OBJECT; }

    // The member; null for an entry whose member section this program
    // cannot read (that section is kept and written back).
    DGrObject* GetMember() const { return m_member.get(); }
    // Takes a new member in place of the old one, which is deleted; it gets
    // the entry as parent and the entry's group as group.
    void SetMember(std::unique_ptr<DGrObject> member);
    // Hands the member over: its parent and group references are cleared.
    std::unique_ptr<DGrObject> DetachMember();
    void GetOrgCorners(DPoint& topLeft, DPoint& bottomRight) const;
    void SetOrgCorners(const DPoint& topLeft, const DPoint& bottomRight);

    static int EnumFields(DBase* object, int index, FieldRef& ref);

    GrpXOrgTLField m_xOrgTL;
    GrpYOrgTLField m_yOrgTL;
    GrpXOrgBRField m_xOrgBR;
    GrpYOrgBRField m_yOrgBR;

private:
    void DeleteMember();
    DGrGroup* GetOwningGroup() const;

    std::unique_ptr<DGrObject> m_member;
    KeptSections m_kept;
};

class DGrGroup : public DGrDynFreeSize {
    DECLARE_SERIAL(DGrGroup)
public:
    // The group's rectangle when it was formed.
    using GrpXOrgPosField = KeywordField<DInteger, "xOrg">;
    using GrpYOrgPosField = KeywordField<DInteger, "yOrg">;
    using GrpXOrgSizeField = KeywordField<DInteger, "xOrgSize">;
    using GrpYOrgSizeField = KeywordField<DInteger, "yOrgSize">;
    struct NameField : DFName {};

    // Everything 0, no name, no members.
    DGrGroup();
    // Placed and sized; the same values are remembered as formed.
    DGrGroup(int x, int y, int width, int height);
    // Deletes the entries and with them the members.
    ~DGrGroup() override;
    DGrGroup(const DGrGroup&) = delete;

    // ----- document object operations
    void Serialize(CArchive& ar) override;
    void CopyFrom(const DBase* source) override;
    // The members' sizes in the terminal.
    int GetSize() const override;
    int IsSupportedByTerminal() const override { return 1; }
    // Every member with the context; in a verification run all of them,
    // else up to the first failure.
    int Verify(void* context) override;
    int GetTypeId() const override { return kKindGrGroup; }
    int IsEqual(const DBase* other) override;
    int WriteText(TextArchive& ar) override;
    int WriteFields(TextArchive& ar) override;
    int ReadText(TextArchive& ar) override;
    int ReadField(TextArchive& ar) override;
    DBase* CreateSameType() const override { return new DGrGroup; }
    int RemoveUnsupported(int apply) override;
    // Places the members at most once for each rectangle the group takes
    // on the way (see RecalcMembers).
    void SetRect(const DRect& r) override;
    int ValidateIOFields() override;
    FieldEnumerator GetFieldEnumerator(short level) const override;
    int CollectBlockRefs(BlockDiagram* diagram) override;
    int AddIOReferences(IORefRange* range) override;

    // ----- graphic object operations
    void Redraw(int a, int b) override;
    void RedrawStatic(int a, int b) override;
    void RedrawDynamic(int a, int b) override;
    // The member under the point opens its properties; 0 when none is hit.
    int OpenProperties(const DPoint& p) override;
    int IsStatic() const override;
    // The union of the members' drawings; the group's own rectangle when no
    // member draws.
    void GetDrawRect(DRect& out) const override;
    int GetNameId() const override { return IDS_GROUP; }
    int IsGroup() const override { return 1; }

    virtual int WriteMembers(TextArchive& ar);
    virtual int ReadMembers(TextArchive& ar);

    // ----- members
    // Walks over the members (entries without a member are passed over).
    DGrObject* GetFirstObject(POSITION& position) const;
    DGrObject* GetNextObject(POSITION& position) const;
    DGrObject* GetLastObject(POSITION& position) const;
    DGrObject* GetPrevObject(POSITION& position) const;
    int GetEntryCount() const { return m_entries.GetCount(); }
    DGrGroupObject* GetEntryAt(int index) const;
    // A new entry for the object, recording its present corners, at the end
    // (at the front).
    int AddMember(DGrObject* object);
    int AddMemberFirst(DGrObject* object);
    // Deletes the object's entry and the object; 0 when it is not a direct
    // member (the Deep form also searches nested groups).
    int RemoveMember(DGrObject* object);
    int RemoveMemberDeep(DGrObject* object);
    // The entry of oldObject takes newObject and keeps its remembered
    // corners; oldObject is deleted. 0 only for a group without entries.
    int ReplaceMember(DGrObject* oldObject, DGrObject* newObject);
    // The objects of a member's replacement take its place (or go to the
    // front of the group one after the other), and the member is deleted;
    // 0 when the object is not a direct member.
    int ReplaceMemberBy(DGrObject* member, DReplacement& replacement);
    // Removes every entry; with deleteMembers the members go with them,
    // else they are handed back ungrouped and unparented (the caller takes
    // them, e.g. from a list made before).
    void RemoveAll(int deleteMembers);
    // Members, counting those of nested groups instead of the groups.
    int CountLeaves() const;
    // Whether an entry, here or in a nested group, holds a member section
    // this program cannot read.
    int HasUnreadEntries() const;
    // Appends the members that are not groups, depth first, from the last
    // member to the first.
    void CollectLeaves(std::vector<DBase*>& list) const;
    // The member under the point (inside nested groups the innermost one);
    // null when none.
    DGrObject* FindObjectAt(const DPoint& p) const;
    int ContainsStaticText() const;
    // The union of the members' rectangles; the group's own rectangle when
    // it has no member the terminal supports.
    DRect GetMembersRect() const;
    // Places every member again from its remembered corners, scaled from
    // the remembered group rectangle to the present one. Within one
    // placement of an outer group, a nested group is placed again only
    // when its rectangle differs from the one its members were last placed
    // for: the members end up the same, and nested groups cost once per
    // level instead of twice as much per level.
    void RecalcMembers();
    // Groups nested in this one, counting this one (1 for a group without
    // nested groups).
    int GetNestingDepth() const;
    // The deepest nesting the editor forms and a file or the clipboard
    // may hold; a deeper one is refused when it is read.
    static constexpr int kMaxNesting = 64;
    // The present rectangle becomes the remembered one.
    void RememberRect();

    static int EnumFields(DBase* object, int index, FieldRef& ref);

    GrpXOrgPosField m_xOrg;
    GrpYOrgPosField m_yOrg;
    GrpXOrgSizeField m_xOrgSize;
    GrpYOrgSizeField m_yOrgSize;
    NameField m_Name;

protected:
    void FollowRect() override { RecalcMembers(); }

private:
    friend class DGrGroupObject;
    DGrGroupObject* EntryAt(POSITION position) const { return m_entries.GetAt(position); }
    POSITION FindEntry(const DGrObject* object) const;
    void Adopt(DGrGroupObject* entry);
    // The union of the supported members' rectangles as rectOf gives them;
    // the group's own rectangle when there is none.
    DRect UniteMembers(void (DGrObject::*rectOf)(DRect&) const) const;

    OwnedObList<DGrGroupObject> m_entries{10};
    KeptSections m_kept;
    // The placement pass and rectangle the members were last placed for.
    unsigned m_placedPass = 0;
    DRect m_placedRect;
};
