#include "project/DGraphicBlock.h"

#include "docmodel/CachedCast.h"
#include "docmodel/CPageData.h"
#include "docmodel/CPrintFormatter.h"
#include "docmodel/CVerifyPoint.h"
#include "docmodel/DReplacement.h"
#include "docmodel/ErrorRecord.h"
#include "docmodel/ObjectKinds.h"
#include "docmodel/ObjectTypeTable.h"
#include "encoders/TOBlock.h"
#include "platform/base/Archive.h"
#include "platform/base/CLocale.h"
#include "platform/base/ProcessState.h"
#include "platform/base/ResourceStrings.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/Globals.h"
#include "screenobjects/DGrBases.h"
#include "screenobjects/DGrGroup.h"
#include "screenobjects/DGrStaticText.h"
#include "screenobjects/DGrSymbols.h"
#include "strings/content.h"
#include "terminals/Hardware.h"
#include "terminals/Terminal.h"

#include <list>
#include <strings.h>
#include <vector>

IMPLEMENT_SERIAL(DGraphicBlock, DBlock, 0)
REGISTER_OBJECT_FACTORY(DGraphicBlock, kKindGraphicBlock);

DGraphicBlock::DGraphicBlock() : DBlock(NoDefaults{}) { ApplyDefaults(GetCurrentGraphicBlockEncoder()); }

DGraphicBlock::DGraphicBlock(unsigned no) : DBlock(NoDefaults{})
{
    ApplyDefaults(GetCurrentGraphicBlockEncoder());
    SetNo(no);
}

TOBlock* DGraphicBlock::GetHeaderEncoder() const { return GetCurrentGraphicBlockEncoder(); }

int DGraphicBlock::IsSupportedByTerminal() const { return GetCurrentGraphicBlockEncoder() ? 1 : 0; }

int DGraphicBlock::AcceptsType(int kind) const
{
    const bool graphic = (kind >= kKindGrAlarmBanner && kind <= kKindGrDigText) ||
                         (kind >= kKindGrEllipse && kind <= kKindGrGroup) ||
                         (kind >= kKindGrKeyBox && kind <= kKindGrTCPIPCmdPrompt) || kind == kKindGrLibText;
    if (!graphic)
        return 0;
    if (kind == kKindGrGroup)
        return 1;
    Terminal* t = GetTerminal();
    return t && t->GetEncoder(kind) ? 1 : 0;
}

void DGraphicBlock::CollectChildren(std::vector<DBase*>& list)
{
    // A group hands in its members instead of itself; a symbol is never
    // one of the block's objects. Room for the block's own objects at once
    // (a list grown object by object moves several times in a full block).
    list.reserve(list.size() + size_t(m_list.GetCount()));
    for (POSITION p = m_list.GetHeadPosition(); p;) {
        auto* child = static_cast<DBase*>(m_list.GetNext(p));
        if (auto* group = CachedCast<DGrGroup>(child))
            group->CollectLeaves(list);
        else if (child->GetTypeId() != kKindSymbol)
            list.push_back(child);
    }
}

int DGraphicBlock::ReadText(TextArchive& ar)
{
    const int result = DBlock::ReadText(ar);
    if (!result)
        return result;
    // Static texts without characters are left out. A text whose library
    // entry a language lacks counts no characters either, but it still
    // refers to its text (the current language shows it, or shows it
    // deleted): it stays.
    for (POSITION p = m_list.GetHeadPosition(); p;) {
        POSITION here = p;
        auto* child = static_cast<DBase*>(m_list.GetNext(p));
        auto* text = CachedCast<DGrDynText>(child);
        if (child->GetTypeId() != kKindGrStaticText || !text || text->GetCharCount() != 0)
            continue;
        if (auto* staticText = CachedCast<DGrStaticText>(child); !staticText || staticText->m_Text.GetText().IsEmpty())
            DeleteAt(here);
    }
    return result;
}

int DGraphicBlock::CanDelete() const
{
    Terminal* t = GetTerminal();
    if (!t)
        return 1;
    const int no = int(GetNo());
    return no != t->GetGraphicSystemBlockNo() && no != t->GetAlarmBlockNo() ? 1 : 0;
}

int DGraphicBlock::CanEdit() const
{
    Terminal* t = GetTerminal();
    return t && int(GetNo()) == t->GetGraphicSystemBlockNo() ? 0 : 1;
}

int DGraphicBlock::NeedsNewPage(CPrintFormatter* formatter, const DocPrintOptions*)
{
    return formatter && formatter->IsCompact() ? 0 : 1;
}

int DGraphicBlock::IsKeptOnOnePage(CPrintFormatter* formatter, const DocPrintOptions*)
{
    return formatter && formatter->IsCompact() ? 0 : 1;
}

// ----- searches

template <class Test>
DGrObject* DGraphicBlock::FindDownwards(POSITION& position, bool skipGrouped, Test test)
{
    while (position) {
        POSITION here = position;
        auto* object = CachedCast<DGrObject>(static_cast<DBase*>(m_list.GetNext(position)));
        if (!object || (skipGrouped && object->GetGroup()) || !test(object))
            continue;
        position = here; // names the object found
        return object;
    }
    return nullptr;
}

namespace {

// The search goes on below the object found last.
void stepDown(const CObList& list, POSITION& position)
{
    if (position)
        list.GetNext(position);
}

} // namespace

DGrObject* DGraphicBlock::FindFirstAt(const DPoint& p, POSITION& position, bool skipGrouped)
{
    position = m_list.GetHeadPosition();
    return FindDownwards(position, skipGrouped, [&](DGrObject* o) { return o->HitTest(p); });
}

DGrObject* DGraphicBlock::FindNextAt(const DPoint& p, POSITION& position, bool skipGrouped)
{
    stepDown(m_list, position);
    return FindDownwards(position, skipGrouped, [&](DGrObject* o) { return o->HitTest(p); });
}

DGrObject* DGraphicBlock::FindFirstTouching(const DRect& r, POSITION& position, bool skipGrouped)
{
    position = m_list.GetHeadPosition();
    return FindDownwards(position, skipGrouped, [&](DGrObject* o) { return o->IntersectsRect(r); });
}

DGrObject* DGraphicBlock::FindNextTouching(const DRect& r, POSITION& position, bool skipGrouped)
{
    stepDown(m_list, position);
    return FindDownwards(position, skipGrouped, [&](DGrObject* o) { return o->IntersectsRect(r); });
}

DGrObject* DGraphicBlock::FindFirstInside(const DRect& r, POSITION& position, bool skipGrouped)
{
    position = m_list.GetHeadPosition();
    return FindDownwards(position, skipGrouped, [&](DGrObject* o) { return o->IsInsideRect(r); });
}

DGrObject* DGraphicBlock::FindNextInside(const DRect& r, POSITION& position, bool skipGrouped)
{
    stepDown(m_list, position);
    return FindDownwards(position, skipGrouped, [&](DGrObject* o) { return o->IsInsideRect(r); });
}

// ----- project-wide operations

int DGraphicBlock::CountTrends() const
{
    int count = 0;
    for (POSITION p = m_list.GetHeadPosition(); p;)
        if (static_cast<DBase*>(m_list.GetNext(p))->GetTypeId() == kKindGrTrend)
            ++count;
    return count;
}

int DGraphicBlock::RecalcObjectLengths()
{
    for (POSITION p = m_list.GetHeadPosition(); p;)
        if (auto* o = CachedCast<DBlockObject>(static_cast<DBase*>(m_list.GetNext(p))))
            o->UpdateSize();
    return 1;
}

namespace {

// Sets the object's font again, so that it fits its text again; an object
// that was not modified before is not marked modified by it, nor are its
// owners, and their modification times stay (a file read and saved again
// stays the same).
void reapplyFont(DGrObject* o)
{
    DFFont font;
    if (!o->GetFont(font))
        return;
    struct Before {
        DBase* object;
        int modified;
        CString time;
    };
    std::vector<Before> chain;
    for (DBase* b = o; b; b = b->GetParent())
        chain.push_back({b, b->IsModified(), b->m_ModTime.GetString()});
    o->SetFont(font);
    if (chain.front().modified)
        return;
    for (const Before& b : chain) {
        if (!b.modified)
            b.object->SetModified(0);
        b.object->m_ModTime.SetText(b.time);
    }
}

} // namespace

void DGraphicBlock::ReapplyFonts()
{
    for (POSITION p = m_list.GetHeadPosition(); p;) {
        auto* o = CachedCast<DGrObject>(static_cast<DBase*>(m_list.GetNext(p)));
        if (auto* group = CachedCast<DGrGroup>(o))
            ReapplyGroupFonts(group);
        else if (o)
            reapplyFont(o);
    }
}

namespace {

// Each member of the group, and of the groups in it, fits its text again.
// A member is refitted off its entry, so that the change does not mark the
// group and the block modified.
void refitGroupFonts(DGrGroup* group)
{
    for (int i = 0; i < group->GetEntryCount(); ++i) {
        DGrGroupObject* entry = group->GetEntryAt(i);
        DGrObject* m = entry->GetMember();
        if (auto* nested = CachedCast<DGrGroup>(m)) {
            refitGroupFonts(nested);
        } else if (DFFont font; m && m->GetFont(font)) {
            m->SetParent(nullptr);
            reapplyFont(m);
            m->SetParent(entry);
        }
    }
}

// The group, and every group in it, remembers its members' corners and its
// own rectangle as they are.
void rememberGroupLayout(DGrGroup* group)
{
    for (int i = 0; i < group->GetEntryCount(); ++i) {
        DGrGroupObject* entry = group->GetEntryAt(i);
        DGrObject* m = entry->GetMember();
        if (!m)
            continue;
        if (auto* nested = CachedCast<DGrGroup>(m))
            rememberGroupLayout(nested);
        DPoint tl, br;
        m->GetCorners(tl, br);
        entry->SetOrgCorners(tl, br);
    }
    group->RememberRect();
}

} // namespace

void DGraphicBlock::ReapplyGroupFonts(DGrGroup* group)
{
    refitGroupFonts(group);
    rememberGroupLayout(group);
}

void DGraphicBlock::RememberGroupLayouts()
{
    for (POSITION p = m_list.GetHeadPosition(); p;)
        if (auto* group = CachedCast<DGrGroup>(static_cast<DBase*>(m_list.GetNext(p))))
            rememberGroupLayout(group);
}

namespace {

BlockPictureRenderer g_blockPictureRenderer = nullptr;

REGISTER_STATE_RESET("project.BlockPictureRenderer", [] { g_blockPictureRenderer = nullptr; });

} // namespace

void SetBlockPictureRenderer(BlockPictureRenderer renderer) { g_blockPictureRenderer = renderer; }

Dib DGraphicBlock::RenderBitmap() { return g_blockPictureRenderer ? g_blockPictureRenderer(this) : Dib(); }

// ----- comparison

int DGraphicBlock::IsEqual(const DBase* other)
{
    auto* block = CachedCast<const DGraphicBlock>(other);
    const int report = IsVerifyDiffReport();
    int result = DBlock::IsEqual(other);
    if ((!result && !report) || !block)
        return block ? result : 0;

    std::vector<DBase*> mine, theirs;
    CollectChildren(mine);
    const_cast<DGraphicBlock*>(block)->CollectChildren(theirs);
    const CString prefix(CFormat("Block %d:", int(GetNo())).c_str());
    if (mine.size() != theirs.size()) {
        ReportVerifyFailure(0, prefix + "Different number of objects in graphic block");
        result = 0;
        if (!report)
            return 0;
    }
    for (DBase* o : theirs) {
        if (!result && !report)
            break;
        auto* theirObject = CachedCast<DGrObject>(o);
        std::vector<DGrObject*> candidates;
        for (DBase* m : mine) {
            auto* g = CachedCast<DGrObject>(m);
            if (g && theirObject && g->GetX() == theirObject->GetX() && g->GetY() == theirObject->GetY() &&
                g->GetTypeId() == theirObject->GetTypeId())
                candidates.push_back(g);
        }
        if (candidates.empty()) {
            if (report) {
                const unsigned nameId = theirObject ? unsigned(theirObject->GetNameId()) : IDS_UNDEFINED_OBJECT;
                ReportVerifyFailure(0, prefix + LoadResString(nameId) +
                                           " found in the terminal has been moved or doesn't exist in the project.");
            }
            result = 0;
            continue;
        }
        SetVerifyDiffReport(0);
        bool matched = false;
        for (DGrObject* c : candidates) {
            if (c->IsEqual(o)) {
                matched = true;
                break;
            }
        }
        SetVerifyDiffReport(report);
        if (!matched) {
            candidates.front()->IsEqual(o);
            result = 0;
        }
    }
    return result;
}

// ----- checks

int DGraphicBlock::Verify(void* context)
{
    TOBlock* e = GetCurrentGraphicBlockEncoder();
    if (!e) {
        SetErrorCode(kErrAccepted);
        DBlock::Verify(context);
        return 0;
    }
    DDataField* offending = nullptr;
    int result = LogCheckResult(SetErrorCode(e->Verify(this, offending)));
    if (IsVerifying()) {
        if (GetSize() > e->GetMaxBlockSize()) {
            SetErrorCode(kErrBlockTooLarge);
            LogCheckResult(0);
            result = 0;
        }
        const int limit = GetMaxObjects();
        if (limit > 0) {
            std::vector<DBase*> objects;
            CollectChildren(objects);
            int dynamic = 0;
            for (DBase* o : objects) {
                auto* g = CachedCast<DGrObject>(o);
                if (g && !g->IsStatic())
                    ++dynamic;
            }
            if (dynamic > limit) {
                SetErrorText(
                    CFormat("Too many objects used in block  (%d objects) Max is %d.", dynamic, limit).c_str());
                LogCheckResult(0);
                result = 0;
            }
        }
    }
    const int block = DBlock::Verify(context);
    return result && block ? 1 : 0;
}

// ----- terminal change

namespace {

// A key box or touch key the terminal lacks while it has the other kind.
bool turnsIntoOtherKeyKind(const DBase* object)
{
    // The kind first: the model's judgement is asked of key objects only.
    const int kind = object->GetTypeId();
    if (kind != kKindGrKeyBox && kind != kKindGrTouchKey)
        return false;
    Terminal* t = GetTerminal();
    if (!t || object->IsSupportedByTerminal() || object->IsUnjudgedByTerminal())
        return false;
    return (kind == kKindGrKeyBox && t->GetEncoder(kKindGrTouchKey)) ||
           (kind == kKindGrTouchKey && t->GetEncoder(kKindGrKeyBox));
}

} // namespace

int DGraphicBlock::ConvertKeyObjects()
{
    int result = 0;
    for (POSITION p = m_list.GetHeadPosition(); p;) {
        POSITION here = p;
        auto* child = static_cast<DBase*>(m_list.GetNext(p));
        if (auto* group = CachedCast<DGrGroup>(child)) {
            result = ConvertKeyObjectsIn(group) || result ? 1 : 0;
        } else if (turnsIntoOtherKeyKind(child)) {
            child->RemoveUnsupported(1);
            if (std::unique_ptr<DReplacement> replacement = child->TakeReplacement()) {
                ReplaceChild(here, *replacement);
                result = 1;
            }
        }
    }
    return result;
}

int DGraphicBlock::ConvertKeyObjectsIn(DGrGroup* group)
{
    std::vector<DGrObject*> members;
    POSITION p;
    for (DGrObject* m = group->GetFirstObject(p); m; m = group->GetNextObject(p))
        members.push_back(m);
    int result = 0;
    for (DGrObject* m : members) {
        if (auto* inner = CachedCast<DGrGroup>(m)) {
            result = ConvertKeyObjectsIn(inner) || result ? 1 : 0;
        } else if (turnsIntoOtherKeyKind(m)) {
            m->RemoveUnsupported(1);
            if (std::unique_ptr<DReplacement> replacement = m->TakeReplacement()) {
                group->ReplaceMemberBy(m, *replacement);
                result = 1;
            }
        }
    }
    return result;
}

int DGraphicBlock::RemoveUnsupported(int remove)
{
    Terminal* conversion = GetConversionTerminal();
    Terminal* current = GetTerminal();
    const bool reorder =
        conversion && current && conversion->DrawsStaticObjectsFirst() && !current->DrawsStaticObjectsFirst();
    if (!remove)
        return DBlock::RemoveUnsupported(0) || reorder ? 1 : 0;

    ClearStatusOptionsNotTaken();

    int result = ConvertKeyObjects();

    // Static symbols named after a built-in symbol take the display's case.
    if (Terminal* t = GetTerminal()) {
        TDisplay* display = t->GetDisplay();
        const bool lower = !display || display->GetColorCount() <= 2;
        std::vector<DBase*> objects;
        CollectChildren(objects);
        for (DBase* o : objects) {
            // An empty name has no case to change.
            auto* symbol = CachedCast<DGrStaticSymbol>(o);
            if (!symbol || symbol->m_Symbol.GetString().IsEmpty())
                continue;
            TBuiltInSymbol entry;
            for (int i = 0; t->GetBuiltInSymbol(i, entry); ++i) {
                if (strcasecmp(entry.name, symbol->m_Symbol.GetString()) == 0) {
                    if (lower)
                        symbol->m_Symbol.MakeLowerOem();
                    else
                        symbol->m_Symbol.MakeUpperOem();
                    break;
                }
            }
        }
    }

    result = DBlock::RemoveUnsupported(1) || result ? 1 : 0;

    // Groups left without any member that is not a group go.
    for (POSITION p = m_list.GetHeadPosition(); p;) {
        POSITION here = p;
        auto* group = CachedCast<DGrGroup>(static_cast<DBase*>(m_list.GetNext(p)));
        if (group && group->CountLeaves() == 0 && !group->HasUnreadEntries()) {
            DeleteAt(here);
            result = 1;
        }
    }

    if (reorder) {
        // A terminal that draws in list order cannot keep dynamic objects
        // in groups: a group that is not static is dissolved in place, its
        // members taking its place in their order (nested groups are met
        // again by this walk). A group holding members this program cannot
        // read stays, so that nothing of them is lost.
        for (POSITION p = m_list.GetHeadPosition(); p;) {
            POSITION here = p;
            auto* group = CachedCast<DGrGroup>(static_cast<DBase*>(m_list.GetNext(p)));
            if (!group || group->IsStatic() || group->HasUnreadEntries())
                continue;
            std::vector<DGrObject*> members;
            POSITION mp;
            for (DGrObject* m = group->GetFirstObject(mp); m; m = group->GetNextObject(mp))
                members.push_back(m);
            AddSize(-group->GetSize());
            group->RemoveAll(0);
            for (DGrObject* m : members)
                InsertBefore(here, m);
            if (!members.empty()) {
                p = here;
                for (size_t i = 0; i < members.size(); ++i)
                    m_list.GetPrev(p);
            }
            RemoveAt(here);
            delete group;
            result = 1;
        }

        // Dynamic objects and static texts go to the head, in reverse
        // order: the list being drawn from the tail, they are drawn last,
        // over the static shapes, as the terminal that drew its static
        // parts first showed them.
        std::vector<DBase*> taken;
        for (POSITION p = m_list.GetHeadPosition(); p;) {
            POSITION here = p;
            auto* child = static_cast<DBase*>(m_list.GetNext(p));
            auto* g = CachedCast<DGrObject>(child);
            auto* group = CachedCast<DGrGroup>(child);
            if ((g && !g->IsStatic()) || child->GetTypeId() == kKindGrStaticText ||
                (group && group->ContainsStaticText())) {
                m_list.RemoveAt(here);
                taken.push_back(child);
            }
        }
        for (DBase* child : taken)
            m_list.AddHead(child);
        if (!taken.empty())
            result = 1;
    }
    return result;
}

// ----- documentation

int DGraphicBlock::PrintPicture(CPrintFormatter* formatter, const DocPrintOptions* options)
{
    // Without the program's renderer (a load or check without windows)
    // no picture is printed. The picture is made only for a walk that may
    // draw it: on the requested page, or the one before when it breaks to
    // the next; the walk that counts the pages and those for the block's
    // other pages take its place without it (as a picture that could not
    // be made does).
    if (!g_blockPictureRenderer)
        return 1;
    const int width = GetDisplayWidth(), height = GetDisplayHeight();
    if (!options || !options->DrawTerminal) {
        const int page = formatter->GetPageNo(), requested = formatter->GetRequestedPage();
        const bool drawn = !formatter->IsCountingPages() && (page == requested || page + 1 == requested);
        return formatter->PrintBitmap(0, 0, 0, width, height, drawn ? RenderBitmap() : Dib()) ? 1 : 0;
    }
    // With the terminal drawn the picture stands at the display area of the
    // terminal's front, at its scale; without a front picture at the page's
    // origin, unscaled.
    int scale = 1, x = 0, y = 0;
    if (DProject* project = GetProject())
        project->DrawTerminalPicture(formatter, x, y, scale, 0);
    if (formatter->IsCountingPages())
        return 1;
    if (formatter->GetPageNo() == formatter->GetRequestedPage()) {
        const Dib picture = RenderBitmap();
        if (!picture.IsNull())
            formatter->PutPicture(picture, CPrintRect{x, y, x + width * scale, y + height * scale});
    } else if (formatter->GetPageNo() > formatter->GetRequestedPage())
        return 0;
    return 1;
}

int DGraphicBlock::PrintContents(CPrintFormatter* formatter, CPageData* page, const DocPrintOptions* options)
{
    if (!formatter)
        return 0;
    if (!DBlock::PrintContents(formatter, page ? page->GetChild(0) : nullptr, options))
        return 0;
    if (!formatter->PrintSeparator() || !formatter->PrintSeparator())
        return 0;
    if (!PrintPicture(formatter, options))
        return 0;
    if (!formatter->PrintSeparator())
        return 0;

    std::vector<DBase*> objects;
    CollectChildren(objects);
    // Insertion before the first object that this one compares greater
    // than: the bottom-most objects come first.
    std::list<DGrObject*> sorted;
    for (DBase* o : objects) {
        auto* g = CachedCast<DGrObject>(o);
        if (!g)
            continue;
        auto it = sorted.begin();
        while (it != sorted.end() && DGrObject::CompareForSort(g, *it) <= 0)
            ++it;
        sorted.insert(it, g);
    }
    if (sorted.empty())
        return 1;

    const bool compact = formatter->IsCompact() != 0;
    CColumnSpec* previous = nullptr;
    const int widths[] = {23, 12, 20, 15, 35, 9, 12, 1, 1, 1, 5};
    CColumnSpec columns(widths, int(sizeof widths / sizeof widths[0]));
    if (compact) {
        previous = formatter->SetColumnsInChars(&columns);
        if (!formatter->PrintBoldField("TYPE\tCOORD\tSIGNAL\tNAME\tPARAMETERS", "") || !formatter->PrintSeparator()) {
            formatter->SetColumns(previous);
            return 0;
        }
    }
    int index = 1;
    int result = 1;
    for (DGrObject* g : sorted) {
        CPageData* entry = page ? page->GetChild(index++) : nullptr;
        CPageData scratch;
        if (!g->Print(formatter, entry ? entry : &scratch, options)) {
            result = 0;
            break;
        }
    }
    if (compact)
        formatter->SetColumns(previous);
    return result;
}
