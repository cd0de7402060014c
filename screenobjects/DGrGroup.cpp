#include "screenobjects/DGrGroup.h"

#include "docmodel/ChildSections.h"
#include "docmodel/CVerifyPoint.h"
#include "docmodel/DocTerminal.h"
#include "docmodel/ObjectKinds.h"
#include "docmodel/ObjectTypeTable.h"
#include "docmodel/TextArchive.h"
#include "platform/base/Archive.h"
#include "platform/base/Exceptions.h"
#include "platform/base/MessageBox.h"
#include "platform/base/ResourceStrings.h"

#include "strings/shapesandgroups.h"

#include <algorithm>
#include <climits>
#include <memory>

IMPLEMENT_SERIAL(DGrGroupObject, DBase, 0)
IMPLEMENT_SERIAL(DGrGroup, DGrDynFreeSize, 0)
REGISTER_OBJECT_FACTORY(DGrGroupObject, kKindGrGroupObject);
REGISTER_OBJECT_FACTORY(DGrGroup, kKindGrGroup);

namespace {

// A remembered coordinate scaled from the remembered extent to the present
// one. A group remembered with no extent has nothing to scale by: its
// members then follow the group's position only.
int scaled(int value, int orgPos, int orgSize, int pos, int size)
{
    const double v = orgSize == 0
                         ? double(pos) + (double(value) - double(orgPos))
                         : double(pos) + double(size) * ((double(value) - double(orgPos)) / double(orgSize)) + 0.5;
    // Remembered values from a damaged file may scale beyond any
    // coordinate; they stop at the ends of the range.
    return int(std::clamp(v, double(INT_MIN / 2), double(INT_MAX / 2)));
}

// One placement of a group: from the outermost group's SetRect to its end.
// Inside it, a group's members depend only on the group's rectangle.
int g_placementDepth = 0;
unsigned g_placementPass = 0;

struct PlacementPass {
    PlacementPass()
    {
        if (g_placementDepth++ == 0 && ++g_placementPass == 0)
            ++g_placementPass; // 0 stands for "never placed"
    }
    ~PlacementPass() { --g_placementDepth; }
    PlacementPass(const PlacementPass&) = delete;
    PlacementPass& operator=(const PlacementPass&) = delete;
};

// Groups being read, outermost first: a nesting deeper than the editor
// forms is refused before the reader's recursion goes deeper.
thread_local int g_readNesting = 0;

struct ReadNesting {
    ReadNesting() { ++g_readNesting; }
    ~ReadNesting() { --g_readNesting; }
    ReadNesting(const ReadNesting&) = delete;
    ReadNesting& operator=(const ReadNesting&) = delete;
    static bool TooDeep() { return g_readNesting > DGrGroup::kMaxNesting; }
};

} // namespace

// ----- DGrGroupObject

int DGrGroupObject::EnumFields(DBase* object, int index, FieldRef& ref)
{
    auto* e = static_cast<DGrGroupObject*>(object);
    return PickField(ref, index, {&e->m_xOrgTL, &e->m_yOrgTL, &e->m_xOrgBR, &e->m_yOrgBR});
}

FieldEnumerator DGrGroupObject::GetFieldEnumerator(short level) const
{
    return level == 0 ? &DGrGroupObject::EnumFields : level > 0 ? DBase::GetFieldEnumerator(short(level - 1)) : nullptr;
}

DGrGroupObject::DGrGroupObject(std::unique_ptr<DGrObject> member)
{
    if (!member)
        return;
    DPoint tl, br;
    member->GetCorners(tl, br);
    SetOrgCorners(tl, br);
    m_member = std::move(member);
    m_member->SetParent(this);
}

DGrGroupObject::DGrGroupObject(const DGrGroupObject& other) : DBase(other) { CopyFrom(&other); }

DGrGroupObject::~DGrGroupObject() { DeleteMember(); }

void DGrGroupObject::DeleteMember()
{
    if (!m_member)
        return;
    m_member->SetGroup(nullptr);
    m_member.reset();
}

DGrGroup* DGrGroupObject::GetOwningGroup() const { return dynamic_cast<DGrGroup*>(GetParent()); }

void DGrGroupObject::SetMember(std::unique_ptr<DGrObject> member)
{
    DeleteMember();
    m_member = std::move(member);
    if (m_member) {
        m_member->SetParent(this);
        m_member->SetGroup(GetOwningGroup());
    }
}

std::unique_ptr<DGrObject> DGrGroupObject::DetachMember()
{
    std::unique_ptr<DGrObject> member = std::move(m_member);
    if (member) {
        member->SetGroup(nullptr);
        member->SetParent(nullptr);
    }
    return member;
}

void DGrGroupObject::GetOrgCorners(DPoint& topLeft, DPoint& bottomRight) const
{
    topLeft = DPoint(m_xOrgTL.GetValue(), m_yOrgTL.GetValue());
    bottomRight = DPoint(m_xOrgBR.GetValue(), m_yOrgBR.GetValue());
}

void DGrGroupObject::SetOrgCorners(const DPoint& topLeft, const DPoint& bottomRight)
{
    m_xOrgTL.SetValue(topLeft.x);
    m_yOrgTL.SetValue(topLeft.y);
    m_xOrgBR.SetValue(bottomRight.x);
    m_yOrgBR.SetValue(bottomRight.y);
}

void DGrGroupObject::Serialize(CArchive& ar)
{
    if (ar.IsLoading())
        DeleteMember();
    DBase::Serialize(ar);
    SerializeFieldsWith(ar, this, &DGrGroupObject::EnumFields);
    if (ar.IsStoring()) {
        ar.WriteObject(m_member.get());
        return;
    }
    auto* member = static_cast<DGrObject*>(ar.ReadObject(RUNTIME_CLASS(DGrObject)));
    if (!member)
        return;
    // A damaged archive may name an object that already has an owner (this
    // entry's group, an ancestor): taking it would give it two.
    bool owned = (member->GetParent() && member->GetParent() != this) || !ar.MayTakeOver(member);
    for (DBase* a = this; a && !owned; a = a->GetParent())
        owned = a == member;
    if (owned)
        AfxThrowArchiveException(CArchiveException::badIndex);
    SetMember(std::unique_ptr<DGrObject>(member));
}

void DGrGroupObject::CopyFrom(const DBase* source)
{
    auto* other = dynamic_cast<const DGrGroupObject*>(source);
    if (!source || source == this)
        return;
    DeleteMember();
    DBase::CopyFrom(source);
    CopyFieldsWith(this, source, &DGrGroupObject::EnumFields);
    if (!other)
        return;
    m_kept = other->m_kept;
    if (other->m_member) {
        std::unique_ptr<DBase> made(other->m_member->CreateSameType());
        if (auto* copy = dynamic_cast<DGrObject*>(made.get())) {
            static_cast<void>(made.release());
            copy->CopyFrom(other->m_member.get());
            SetMember(std::unique_ptr<DGrObject>(copy));
        }
    }
}

int DGrGroupObject::IsEqual(const DBase* other)
{
    int result = IsSameType(other);
    if (other && other->GetTypeId() == GetTypeId() && (result || IsVerifyDiffReport()))
        result = CompareFieldsWith(this, other, &DGrGroupObject::EnumFields) && result;
    if (result) {
        auto* entry = dynamic_cast<const DGrGroupObject*>(other);
        DGrObject* theirs = entry ? entry->m_member.get() : nullptr;
        if (!m_member != !theirs)
            result = 0;
        else if (m_member)
            result = m_member->IsEqual(theirs);
    }
    return ReportVerifyFailure(result);
}

int DGrGroupObject::WriteFields(TextArchive& ar)
{
    return DBase::WriteFields(ar) && WriteFieldsWith(ar, this, &DGrGroupObject::EnumFields);
}

int DGrGroupObject::ReadField(TextArchive& ar)
{
    return ReadFieldWith(ar, this, &DGrGroupObject::EnumFields) || DBase::ReadField(ar);
}

int DGrGroupObject::WriteText(TextArchive& ar)
{
    KeptSections::Writer kept(m_kept, ar);
    int result = DBase::WriteText(ar) && kept.Begin();
    if (result && m_member) {
        ar.EnterLevel();
        result = m_member->WriteText(ar);
        ar.LeaveLevel();
        result = result && kept.After(m_member->GetKeyword());
    }
    return result && kept.End();
}

int DGrGroupObject::ReadText(TextArchive& ar)
{
    DeleteMember();
    m_kept.Clear();
    DBase::ReadText(ar);
    // The member is the first child section of a graphic kind this program
    // knows and the terminal has an encoder for (as a block takes its
    // objects); any other child section is kept as it stands, so a member
    // the model cannot judge is written back as it was read.
    return ReadChildSections(
        ar, m_kept,
        [this](int kind, const CString&) {
            ChildTarget target;
            if (m_member || !kind)
                return target;
            DocTerminal* terminal = GetCurrentDocTerminal();
            if (kind != kKindGrGroup && (!terminal || !terminal->GetObjectEncoder(kind)))
                return target;
            std::unique_ptr<DBase> created = CreateObjectByTypeId(kind);
            if (dynamic_cast<DGrObject*>(created.get())) {
                created->SetParent(this);
                target.created = std::move(created);
            }
            return target;
        },
        [this](std::unique_ptr<DBase> child) {
            SetMember(std::unique_ptr<DGrObject>(static_cast<DGrObject*>(child.release())));
            m_member->ComputeSize();
            return 1;
        });
}

// ----- DGrGroup fields and life

int DGrGroup::EnumFields(DBase* object, int index, FieldRef& ref)
{
    auto* g = static_cast<DGrGroup*>(object);
    return PickField(ref, index, {&g->m_xOrg, &g->m_yOrg, &g->m_xOrgSize, &g->m_yOrgSize, &g->m_Name});
}

FieldEnumerator DGrGroup::GetFieldEnumerator(short level) const
{
    return level == 0  ? &DGrGroup::EnumFields
           : level > 0 ? DGrDynFreeSize::GetFieldEnumerator(short(level - 1))
                       : nullptr;
}

DGrGroup::DGrGroup()
{
    m_xSize.SetValue(0);
    m_ySize.SetValue(0);
}

DGrGroup::DGrGroup(int x, int y, int width, int height) : DGrDynFreeSize(x, y)
{
    m_xSize.SetValue(width);
    m_ySize.SetValue(height);
    RememberRect();
}

// The entries go while the group is whole.
DGrGroup::~DGrGroup() { m_entries.Clear(); }

void DGrGroup::Adopt(DGrGroupObject* entry)
{
    entry->SetParent(this);
    if (DGrObject* member = entry->GetMember())
        member->SetGroup(this);
}

void DGrGroup::RememberRect()
{
    m_xOrg.SetValue(GetX());
    m_yOrg.SetValue(GetY());
    m_xOrgSize.SetValue(GetWidth());
    m_yOrgSize.SetValue(GetHeight());
}

int DGrGroup::GetSize() const
{
    int64_t size = 0;
    POSITION p;
    for (DGrObject* m = GetFirstObject(p); m; m = GetNextObject(p))
        size += m->GetSize();
    return ClampObjectSize(size);
}

// ----- member walks

DGrObject* DGrGroup::GetFirstObject(POSITION& position) const
{
    position = m_entries.GetHeadPosition();
    return GetNextObject(position);
}

DGrObject* DGrGroup::GetNextObject(POSITION& position) const
{
    while (position)
        if (DGrObject* m = m_entries.GetNext(position)->GetMember())
            return m;
    return nullptr;
}

DGrObject* DGrGroup::GetLastObject(POSITION& position) const
{
    position = m_entries.GetTailPosition();
    return GetPrevObject(position);
}

DGrObject* DGrGroup::GetPrevObject(POSITION& position) const
{
    while (position)
        if (DGrObject* m = m_entries.GetPrev(position)->GetMember())
            return m;
    return nullptr;
}

DGrGroupObject* DGrGroup::GetEntryAt(int index) const
{
    POSITION p = m_entries.FindIndex(index);
    return p ? EntryAt(p) : nullptr;
}

POSITION DGrGroup::FindEntry(const DGrObject* object) const
{
    for (POSITION p = m_entries.GetHeadPosition(); p; m_entries.GetNext(p))
        if (object && EntryAt(p)->GetMember() == object)
            return p;
    return nullptr;
}

// ----- membership

int DGrGroup::AddMember(DGrObject* object)
{
    Adopt(m_entries.AddTail(std::make_unique<DGrGroupObject>(std::unique_ptr<DGrObject>(object))));
    return 1;
}

int DGrGroup::AddMemberFirst(DGrObject* object)
{
    Adopt(m_entries.AddHead(std::make_unique<DGrGroupObject>(std::unique_ptr<DGrObject>(object))));
    return 1;
}

int DGrGroup::RemoveMember(DGrObject* object)
{
    POSITION p = FindEntry(object);
    if (!p)
        return 0;
    m_entries.Take(p);
    return 1;
}

int DGrGroup::RemoveMemberDeep(DGrObject* object)
{
    if (RemoveMember(object))
        return 1;
    POSITION p;
    for (DGrObject* m = GetFirstObject(p); m; m = GetNextObject(p))
        if (auto* group = dynamic_cast<DGrGroup*>(m); group && group->RemoveMemberDeep(object))
            return 1;
    return 0;
}

int DGrGroup::ReplaceMember(DGrObject* oldObject, DGrObject* newObject)
{
    if (m_entries.IsEmpty())
        return 0;
    POSITION p = FindEntry(oldObject);
    if (!p)
        return 1;
    DGrGroupObject* entry = EntryAt(p);
    // The old member goes, ungrouped and unparented first.
    entry->DetachMember();
    entry->SetMember(std::unique_ptr<DGrObject>(newObject));
    return 1;
}

int DGrGroup::ReplaceMemberBy(DGrObject* member, DReplacement& replacement)
{
    POSITION p = FindEntry(member);
    if (!p)
        return 0;
    std::vector<std::unique_ptr<DGrObject>> objects;
    for (std::unique_ptr<DBase>& object : replacement.objects)
        if (auto* o = dynamic_cast<DGrObject*>(object.get())) {
            static_cast<void>(object.release());
            objects.emplace_back(o);
        }
    replacement.objects.clear();
    if (replacement.toGroupFront || objects.empty()) {
        for (std::unique_ptr<DGrObject>& o : objects)
            AddMemberFirst(o.release());
        return RemoveMember(member);
    }
    for (size_t i = 0; i + 1 < objects.size(); ++i)
        Adopt(m_entries.InsertBefore(p, std::make_unique<DGrGroupObject>(std::move(objects[i]))));
    return ReplaceMember(member, objects.back().release());
}

void DGrGroup::RemoveAll(int deleteMembers)
{
    while (!m_entries.IsEmpty()) {
        std::unique_ptr<DGrGroupObject> entry = m_entries.Take(m_entries.GetHeadPosition());
        // Not deleted: the caller holds the members.
        if (!deleteMembers)
            static_cast<void>(entry->DetachMember().release());
    }
}

int DGrGroup::CountLeaves() const
{
    int count = 0;
    POSITION p;
    for (DGrObject* m = GetFirstObject(p); m; m = GetNextObject(p)) {
        auto* group = dynamic_cast<DGrGroup*>(m);
        count += group ? group->CountLeaves() : 1;
    }
    return count;
}

int DGrGroup::HasUnreadEntries() const
{
    for (POSITION p = m_entries.GetHeadPosition(); p;) {
        DGrObject* m = m_entries.GetNext(p)->GetMember();
        auto* group = dynamic_cast<DGrGroup*>(m);
        if (!m || (group && group->HasUnreadEntries()))
            return 1;
    }
    return 0;
}

void DGrGroup::CollectLeaves(std::vector<DBase*>& list) const
{
    POSITION p;
    for (DGrObject* m = GetLastObject(p); m; m = GetPrevObject(p)) {
        if (auto* group = dynamic_cast<DGrGroup*>(m))
            group->CollectLeaves(list);
        else
            list.push_back(m);
    }
}

DGrObject* DGrGroup::FindObjectAt(const DPoint& pt) const
{
    POSITION p;
    for (DGrObject* m = GetFirstObject(p); m; m = GetNextObject(p)) {
        if (!m->HitTest(pt))
            continue;
        auto* group = dynamic_cast<DGrGroup*>(m);
        return group ? group->FindObjectAt(pt) : m;
    }
    return nullptr;
}

int DGrGroup::ContainsStaticText() const
{
    POSITION p;
    for (DGrObject* m = GetFirstObject(p); m; m = GetNextObject(p)) {
        if (m->GetTypeId() == kKindGrStaticText)
            return 1;
        if (auto* group = dynamic_cast<DGrGroup*>(m); group && group->ContainsStaticText())
            return 1;
    }
    return 0;
}

DRect DGrGroup::UniteMembers(void (DGrObject::*rectOf)(DRect&) const) const
{
    DRect all;
    bool any = false;
    POSITION p;
    for (DGrObject* m = GetFirstObject(p); m; m = GetNextObject(p)) {
        if (!m->IsSupportedByTerminal())
            continue;
        DRect r;
        (m->*rectOf)(r);
        if (any) {
            all.IncludeRect(r);
        } else {
            all = r;
            any = true;
        }
    }
    if (!any)
        GetRect(all);
    return all;
}

DRect DGrGroup::GetMembersRect() const { return UniteMembers(&DGrObject::GetRect); }

// ----- placement

void DGrGroup::SetRect(const DRect& r)
{
    PlacementPass pass;
    DGrDynFreeSize::SetRect(r);
}

int DGrGroup::GetNestingDepth() const
{
    int deepest = 0;
    POSITION p;
    for (DGrObject* m = GetFirstObject(p); m; m = GetNextObject(p))
        if (auto* nested = dynamic_cast<const DGrGroup*>(m))
            deepest = std::max(deepest, nested->GetNestingDepth());
    return deepest + 1;
}

void DGrGroup::RecalcMembers()
{
    const int x = GetX(), y = GetY(), w = GetWidth(), h = GetHeight();
    const DRect present(x, y, x + w, y + h);
    if (g_placementDepth > 0) {
        if (m_placedPass == g_placementPass && m_placedRect == present)
            return;
        m_placedPass = g_placementPass;
        m_placedRect = present;
    } else {
        m_placedPass = 0;
    }
    const int ox = m_xOrg.GetValue(), oy = m_yOrg.GetValue();
    const int ow = m_xOrgSize.GetValue(), oh = m_yOrgSize.GetValue();
    for (POSITION p = m_entries.GetHeadPosition(); p;) {
        DGrGroupObject* entry = m_entries.GetNext(p);
        DGrObject* m = entry->GetMember();
        if (!m || !m->IsSupportedByTerminal())
            continue;
        DPoint tl, br;
        entry->GetOrgCorners(tl, br);
        if (w < 1) {
            tl.x = br.x = x;
        } else {
            tl.x = scaled(tl.x, ox, ow, x, w);
            br.x = scaled(br.x, ox, ow, x, w);
        }
        if (h < 1) {
            tl.y = br.y = y;
        } else {
            tl.y = scaled(tl.y, oy, oh, y, h);
            br.y = scaled(br.y, oy, oh, y, h);
        }
        m->SetCorners(tl, br);
    }
}

void DGrGroup::GetDrawRect(DRect& out) const { out = UniteMembers(&DGrObject::GetDrawRect); }

// ----- drawing and editing

void DGrGroup::Redraw(int a, int b)
{
    POSITION p;
    for (DGrObject* m = GetFirstObject(p); m; m = GetNextObject(p))
        m->Redraw(a, b);
}

void DGrGroup::RedrawStatic(int a, int b)
{
    POSITION p;
    for (DGrObject* m = GetFirstObject(p); m; m = GetNextObject(p))
        m->RedrawStatic(a, b);
}

void DGrGroup::RedrawDynamic(int a, int b)
{
    POSITION p;
    for (DGrObject* m = GetFirstObject(p); m; m = GetNextObject(p))
        m->RedrawDynamic(a, b);
}

int DGrGroup::OpenProperties(const DPoint& pt)
{
    POSITION p;
    for (DGrObject* m = GetFirstObject(p); m; m = GetNextObject(p))
        if (m->HitTest(pt))
            return m->OpenProperties(pt);
    return 0;
}

int DGrGroup::IsStatic() const
{
    POSITION p;
    for (DGrObject* m = GetFirstObject(p); m; m = GetNextObject(p))
        if (!m->IsStatic())
            return 0;
    return 1;
}

// ----- document walks over the members

int DGrGroup::Verify(void* context)
{
    const int all = IsVerifying();
    int result = 1;
    POSITION p;
    for (DGrObject* m = GetFirstObject(p); m; m = GetNextObject(p)) {
        if (!m->Verify(context)) {
            result = 0;
            if (!all)
                break;
        }
    }
    return result;
}

int DGrGroup::ValidateIOFields()
{
    POSITION p;
    for (DGrObject* m = GetFirstObject(p); m; m = GetNextObject(p))
        if (!m->ValidateIOFields())
            return 0;
    return 1;
}

int DGrGroup::CollectBlockRefs(BlockDiagram* diagram)
{
    int any = 0;
    POSITION p;
    for (DGrObject* m = GetFirstObject(p); m; m = GetNextObject(p))
        if (m->CollectBlockRefs(diagram))
            any = 1;
    return any;
}

int DGrGroup::AddIOReferences(IORefRange* range)
{
    int last = 0;
    POSITION p;
    for (DGrObject* m = GetFirstObject(p); m; m = GetNextObject(p))
        last = m->AddIOReferences(range);
    return last;
}

int DGrGroup::RemoveUnsupported(int apply)
{
    int result = DGrObject::RemoveUnsupported(apply) ? 1 : 0;
    if (ResetUnsupportedFields(apply, this, &DGrGroup::EnumFields))
        result = 1;
    for (POSITION p = m_entries.GetHeadPosition(); p;) {
        POSITION here = p;
        DGrObject* m = m_entries.GetNext(p)->GetMember();
        if (!m || m->IsUnjudgedByTerminal())
            continue;
        int answer = 0;
        if (m->IsSupportedByTerminal()) {
            answer = m->RemoveUnsupported(apply) ? 1 : 0;
            if (std::unique_ptr<DReplacement> replacement = apply ? m->TakeReplacement() : nullptr) {
                ReplaceMemberBy(m, *replacement);
                result = 1;
                continue;
            }
            auto* group = dynamic_cast<DGrGroup*>(m);
            if (group && group->CountLeaves() == 0 && !group->HasUnreadEntries()) {
                answer = 1;
                if (apply)
                    m_entries.Take(here);
            }
        } else {
            if (!apply)
                return 1;
            m_entries.Take(here);
            answer = 1;
        }
        if (answer)
            result = 1;
        if (!apply && answer)
            break;
    }
    return result;
}

// ----- copy, comparison, binary form

void DGrGroup::CopyFrom(const DBase* source)
{
    auto* other = dynamic_cast<const DGrGroup*>(source);
    if (!source || source == this)
        return;
    m_entries.Clear();
    DGrDynFreeSize::CopyFrom(source);
    CopyFieldsWith(this, source, &DGrGroup::EnumFields);
    if (!other)
        return;
    m_kept = other->m_kept;
    for (POSITION p = other->m_entries.GetHeadPosition(); p;)
        Adopt(m_entries.AddTail(std::make_unique<DGrGroupObject>(*other->m_entries.GetNext(p))));
}

int DGrGroup::IsEqual(const DBase* other)
{
    const int report = IsVerifyDiffReport();
    int result = DGrDynFreeSize::IsEqual(other);
    if (other && other->GetTypeId() == GetTypeId() && (result || report))
        result = CompareFieldsWith(this, other, &DGrGroup::EnumFields) && result;
    auto* group = dynamic_cast<const DGrGroup*>(other);
    if (group && (result || report)) {
        if (group->m_entries.GetCount() != m_entries.GetCount())
            result = ReportVerifyFailure(0, "Number of objects differ");
        if (result || report) {
            POSITION a = m_entries.GetHeadPosition();
            POSITION b = group->m_entries.GetHeadPosition();
            while (a && b && (result || report)) {
                DGrGroupObject* mine = m_entries.GetNext(a);
                DGrGroupObject* theirs = group->m_entries.GetNext(b);
                if (!mine->IsEqual(theirs))
                    result = 0;
            }
        }
    }
    return ReportVerifyFailure(result);
}

void DGrGroup::Serialize(CArchive& ar)
{
    if (ar.IsLoading())
        m_entries.Clear();
    DGrDynFreeSize::Serialize(ar);
    SerializeFieldsWith(ar, this, &DGrGroup::EnumFields);
    if (ar.IsStoring()) {
        // The entries must not take their group into the archive.
        for (POSITION p = m_entries.GetHeadPosition(); p;)
            m_entries.GetNext(p)->SetParent(nullptr);
        try {
            ar.WriteCount(DWORD(m_entries.GetCount()));
            for (POSITION p = m_entries.GetHeadPosition(); p;)
                ar.WriteObject(m_entries.GetNext(p));
        } catch (...) {
            for (POSITION p = m_entries.GetHeadPosition(); p;)
                Adopt(m_entries.GetNext(p));
            throw;
        }
        for (POSITION p = m_entries.GetHeadPosition(); p;)
            Adopt(m_entries.GetNext(p));
        return;
    }
    ReadNesting nesting;
    if (ReadNesting::TooDeep())
        AfxThrowArchiveException(CArchiveException::badSchema);
    const DWORD count = ar.ReadCount();
    for (DWORD i = 0; i < count; ++i) {
        auto* entry = static_cast<DGrGroupObject*>(ar.ReadObject(RUNTIME_CLASS(DGrGroupObject)));
        if (!entry)
            continue;
        bool owned = entry->GetParent() != nullptr || m_entries.Find(entry) != nullptr || !ar.MayTakeOver(entry);
        for (DBase* a = this; a && !owned; a = a->GetParent())
            owned = a == entry;
        if (owned)
            AfxThrowArchiveException(CArchiveException::badIndex);
        Adopt(m_entries.AddTail(std::unique_ptr<DGrGroupObject>(entry)));
    }
}

// ----- project file

int DGrGroup::WriteFields(TextArchive& ar)
{
    return DGrDynFreeSize::WriteFields(ar) && WriteFieldsWith(ar, this, &DGrGroup::EnumFields);
}

int DGrGroup::ReadField(TextArchive& ar)
{
    return ReadFieldWith(ar, this, &DGrGroup::EnumFields) || DGrDynFreeSize::ReadField(ar);
}

int DGrGroup::WriteText(TextArchive& ar) { return DBase::WriteText(ar) && WriteMembers(ar); }

int DGrGroup::WriteMembers(TextArchive& ar)
{
    KeptSections::Writer kept(m_kept, ar);
    if (!kept.Begin())
        return 0;
    for (POSITION p = m_entries.GetHeadPosition(); p;) {
        if (ar.IsWriteStopped())
            break;
        if (!WriteChildSection(ar, m_entries.GetNext(p), kept))
            return 0;
    }
    return kept.End();
}

int DGrGroup::ReadText(TextArchive& ar)
{
    m_entries.Clear();
    m_kept.Clear();
    ReadNesting nesting;
    if (ReadNesting::TooDeep()) {
        CString text;
        text.Format(LoadResString(IDS_GROUPS_NESTED_TOO_DEEP).c_str(), kMaxNesting);
        AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    DBase::ReadText(ar);
    return ReadMembers(ar);
}

int DGrGroup::ReadMembers(TextArchive& ar)
{
    // Entries are read in order; a child section of another kind is kept
    // as it stands.
    return ReadChildSections(
        ar, m_kept,
        [this](int kind, const CString&) {
            ChildTarget target;
            if (kind == kKindGrGroupObject) {
                target.created = std::make_unique<DGrGroupObject>();
                target.created->SetParent(this);
            }
            return target;
        },
        [this](std::unique_ptr<DBase> child) {
            Adopt(m_entries.AddTail(std::unique_ptr<DGrGroupObject>(static_cast<DGrGroupObject*>(child.release()))));
            return 1;
        });
}
