/*
 * Supplies the shared geometry, terminal conversion, series and print code of graphic objects.
 * Nearly all of it works through the virtual position and size methods, so a kind that fixes or
 * rounds its size takes part by overriding those. Callers therefore read the values back after
 * setting them instead of trusting what they asked for. SetRect is the centre: corner setting,
 * handle dragging, series placement and terminal conversion all pass through it, and an override
 * of it changes them all. Edges are inclusive, so the right edge is x + width - 1.
 */
#include "screenobjects/DGrObject.h"

#include "docmodel/CommonServices.h"
#include "docmodel/CPrintFormatter.h"
#include "docmodel/DFColor.h"
#include "docmodel/DFEnumTypes.h"
#include "docmodel/DIOValue.h"
#include "docmodel/DReplacement.h"
#include "docmodel/FieldsOfKind.h"
#include "docmodel/ObjectKinds.h"
#include "docmodel/ObjectTypeTable.h"
#include "drivers/PLCDriver.h"
#include "platform/base/CLocale.h"
#include "platform/base/ResourceStrings.h"
#include "project/DFunc.h"
#include "project/DGraphicBlock.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/Globals.h"
#include "strings/content.h"
#include "strings/project.h"
#include "terminals/Hardware.h"
#include "terminals/Terminal.h"

#include <cstdlib>
#include <iterator>
#include <memory>
#include <utility>

IMPLEMENT_DYNAMIC(DGrObject, DBlockObject)
IMPLEMENT_FIELD_LEVEL(DGrObject, DBlockObject)

int DGrObject::EnumFields(DBase* object, int index, FieldRef& ref)
{
    auto* o = static_cast<DGrObject*>(object);
    return PickField(ref, index, {&o->m_x, &o->m_y});
}

DGrObject::DGrObject(int x, int y)
{
    m_x.SetValue(x);
    m_y.SetValue(y);
}

namespace {

// The answer tells whether the object has such a colour; without a field, out is left untouched.
int grObjectReadColor(const DFColor* field, DFColor& out)
{
    if (!field)
        return 0;
    out.SetValue(field->GetValue());
    return 1;
}

// The field is the object's own, which the caller may change.
int grObjectWriteColor(const DFColor* field, const DFColor& color)
{
    if (!field)
        return 0;
    const_cast<DFColor*>(field)->SetValue(color.GetValue());
    return 1;
}

} // namespace

int DGrObject::GetBgColor(DFColor& out) const { return grObjectReadColor(GetBgColorField(), out); }
int DGrObject::GetFgColor(DFColor& out) const { return grObjectReadColor(GetFgColorField(), out); }
int DGrObject::SetBgColor(const DFColor& color) { return grObjectWriteColor(GetBgColorField(), color); }
int DGrObject::SetFgColor(const DFColor& color) { return grObjectWriteColor(GetFgColorField(), color); }

// Both answers are cleared first, so a caller gets 0 x 0 when there is no terminal or no display.
void DGrObject::GetDisplaySize(int& width, int& height)
{
    width = height = 0;
    Terminal* t = GetTerminal();
    if (TDisplay* d = t ? t->GetDisplay() : nullptr) {
        width = d->GetWidth();
        height = d->GetHeight();
    }
}

// ----- edges and rectangles

int DGrObject::SetRight(int r)
{
    // The left edge stays and the width follows: x 10 and right edge 41 ask for width 32. The
    // answer is read back, since a kind may ignore or round the width.
    SetWidth(r - GetX() + 1);
    return GetRight();
}

int DGrObject::SetBottom(int b)
{
    SetHeight(b - GetY() + 1);
    return GetBottom();
}

int DGrObject::GetBottomRight(DPoint& out) const
{
    // The y of the corner is also the return value.
    out = DPoint(GetRight(), GetBottom());
    return out.y;
}

void DGrObject::GetRect(DRect& out) const { out = DRect(GetX(), GetY(), GetRight(), GetBottom()); }

// Works in a fixed order: take the rectangle, cap the size at the display, shrink until the
// drawing fits, then move it inside. Shrinking must come before moving, because the shift is
// computed from the final drawn extent.
void DGrObject::SetRect(const DRect& r)
{
    int W, H;
    GetDisplaySize(W, H);
    SetX(r.left);
    SetY(r.top);
    SetWidth(r.Width());
    SetHeight(r.Height());
    // The width is read back rather than taken from r, since SetWidth may have stored something
    // else.
    if (GetWidth() > W)
        SetWidth(W);
    if (GetHeight() > H)
        SetHeight(H);
    FollowRect();

    // Shrink while the drawing is wider (higher) than the display; stop
    // when a step no longer changes the drawn size.
    DRect d;
    // No drawn width is expected to be -1, so the first pass cannot be mistaken for a step without
    // effect.
    int last = -1;
    for (;;) {
        GetDrawRect(d);
        // With a 320 pixel display and a kind that draws 4 pixels beyond each side, width 320
        // draws 328; the steps 318, 316, 314 and 312 bring the drawing down to 320, where the loop
        // ends. The comparison with last keeps a fixed-size kind from looping forever.
        if (GetWidth() < 2 || d.Width() <= W || d.Width() == last)
            break;
        last = d.Width();
        SetWidth(GetWidth() - 2);
        FollowRect();
    }
    last = -1;
    for (;;) {
        // On entry d still holds the rectangle measured last by the width loop; the loop measures
        // again at its end, after each height step.
        if (GetHeight() < 2 || d.Height() <= H || d.Height() == last)
            break;
        last = d.Height();
        SetHeight(GetHeight() - 2);
        FollowRect();
        GetDrawRect(d);
    }

    // Move the drawing inside the display. The object moves by what its
    // drawing overlaps the edge, so a kind that draws left of (above) its
    // position also ends up inside. A drawing wider (higher) than the
    // display keeps its left (top) edge on the display's: placed by its
    // right edge, the next placement would move it back, at every open.
    const auto into = [](int low, int high, int limit) {
        // With limit 320, a drawing from 300 to 339 gets shift -20 and ends at 280 to 319; one
        // starting at -5 gets +5. A drawing from 0 to 329 would need -10, which puts its left edge
        // outside, so the shift becomes 0.
        int shift = high >= limit ? (limit - 1) - high : 0;
        if (low + shift < 0)
            shift = -low;
        return shift;
    };
    if (const int dx = into(d.left, d.right, W))
        SetX(GetX() + dx);
    if (const int dy = into(d.top, d.bottom, H))
        SetY(GetY() + dy);
    // The position may have changed since the last call, so dependent parts are placed once more.
    FollowRect();
}

// Setting the object's own rectangle back looks redundant, but it runs the SetRect rule of its
// kind before ownership passes to the replacement.
void DGrObject::LeaveReplacementBy(std::unique_ptr<DGrObject> other)
{
    DRect r;
    other->GetRect(r);
    other->SetRect(r);
    auto replacement = std::make_unique<DReplacement>();
    replacement->objects.push_back(std::move(other));
    LeaveReplacement(std::move(replacement));
}

void DGrObject::SetCorners(DPoint p1, DPoint p2)
{
    DRect r(p1, p2);
    // The corners may come in any order, as when a rectangle is dragged up or to the left.
    r.Normalize();
    SetRect(r);
}

void DGrObject::GetCorners(DPoint& topLeft, DPoint& bottomRight) const
{
    DRect r;
    GetRect(r);
    topLeft = r.TopLeft();
    bottomRight = r.BottomRight();
}

bool DGrObject::IntersectsRect(const DRect& r) const
{
    DRect d;
    GetDrawRect(d);
    return d.Intersect(r);
}

bool DGrObject::IntersectsRect(int left, int top, int right, int bottom) const
{
    return IntersectsRect(DRect(left, top, right, bottom));
}

bool DGrObject::HitTest(int x, int y) const
{
    DRect d;
    GetDrawRect(d);
    // Tests the drawn rectangle, so a click on a frame outside the position rectangle also hits.
    // Edges count as inside.
    return d.left <= x && x <= d.right && d.top <= y && y <= d.bottom;
}

// Uses the position rectangle, unlike HitTest and IntersectsRect, so parts drawn beyond it do not
// count.
bool DGrObject::IsInsideRect(int left, int top, int right, int bottom) const
{
    const int x = GetX(), y = GetY(), r = GetRight(), b = GetBottom();
    auto inside = [&](int px, int py) { return left <= px && px <= right && top <= py && py <= bottom; };
    return inside(x, y) && inside(x, b) && inside(r, y) && inside(r, b);
}

// ----- handles

bool DGrObject::GetHandle(int index, int& cursorKind, DPoint& position) const
{
    // The eight handles from the top left corner, row by row: where each
    // stands across (0 left, 1 middle, 2 right) and down, and its cursor.
    static constexpr struct {
        int across, down, cursor;
    } handles[] = {{0, 0, 7}, {1, 0, 3}, {2, 0, 8}, {0, 1, 6}, {2, 1, 5}, {0, 2, 9}, {1, 2, 4}, {2, 2, 10}};
    // An index out of range answers false and leaves both outputs as they were, so a caller can
    // count up from 0 until it fails.
    if (index < 0 || index >= int(std::size(handles)))
        return false;
    const int x = GetX(), y = GetY(), r = GetRight(), b = GetBottom();
    // The middle is rounded by integer division: x 10 and right edge 41 give 25.
    const int xs[] = {x, (r + x) / 2, r}, ys[] = {y, (b + y) / 2, b};
    position = DPoint(xs[handles[index].across], ys[handles[index].down]);
    cursorKind = handles[index].cursor;
    return true;
}

// Kinds 3 to 10 are the cursor numbers GetHandle gives out, so the two tables must stay in step; 1
// and 2 set the top left or bottom right corner directly. A dragged edge stops one pixel short of
// the opposite one: with the right edge at 50, dragging the left edge to 60 gives 49. An unknown
// kind changes nothing and answers false.
bool DGrObject::MoveHandle(int kind, const DPoint& p)
{
    DPoint tl, br;
    GetCorners(tl, br);
    auto atMost = [](int v, int limit) { return v < limit ? v : limit; };
    auto atLeast = [](int v, int limit) { return v > limit ? v : limit; };
    switch (kind) {
    case 1:
        tl = p;
        break;
    case 2:
        br = p;
        break;
    case 3:
        tl.y = atMost(p.y, br.y - 1);
        break;
    case 4:
        br.y = atLeast(p.y, tl.y + 1);
        break;
    case 5:
        br.x = atLeast(p.x, tl.x + 1);
        break;
    case 6:
        tl.x = atMost(p.x, br.x - 1);
        break;
    case 7:
        tl.x = atMost(p.x, br.x - 1);
        tl.y = atMost(p.y, br.y - 1);
        break;
    case 8:
        br.x = atLeast(p.x, tl.x + 1);
        tl.y = atMost(p.y, br.y - 1);
        break;
    case 9:
        tl.x = atMost(p.x, br.x - 1);
        br.y = atLeast(p.y, tl.y + 1);
        break;
    case 10:
        br.x = atLeast(p.x, tl.x + 1);
        br.y = atLeast(p.y, tl.y + 1);
        break;
    default:
        return false;
    }
    SetCorners(tl, br);
    // The kind or the display may have altered the request, so the result is read back and
    // compared with it.
    DPoint tl2, br2;
    GetCorners(tl2, br2);
    const DRect asked(tl, br), got(tl2, br2);
    // A rectangle of the asked size is accepted even if it was moved; the correction below is for
    // a changed size.
    if ((tl2 == tl && br2 == br) || (got.Width() == asked.Width() && got.Height() == asked.Height()))
        return true;
    // The kind fixed or rounded the size: anchor it at the edge opposite
    // the dragged one.
    switch (kind) {
    case 6:
    case 9:
        // Dragging the left edge so that 10 to 50 is asked, with a kind fixed at width 32, gives x
        // = 50 - 32 + 1 = 19, and the right edge stays at 50. Without this the object would creep
        // away from the edge that should stand still.
        SetX(br.x - GetWidth() + 1);
        break;
    case 7:
        SetX(br.x - GetWidth() + 1);
        SetY(br.y - GetHeight() + 1);
        break;
    case 3:
    case 8:
        SetY(br.y - GetHeight() + 1);
        break;
    default:
        break;
    }
    GetCorners(tl2, br2);
    // The corrected position goes through SetRect again, so display limits and dependent parts
    // follow it.
    SetCorners(tl2, br2);
    return true;
}

// ----- block, description, editing rights

DGraphicBlock* DGrObject::GetGraphicBlock() const
{
    // Walks up the parents, since an object inside a group does not have the block as its direct
    // parent.
    for (DBase* o = GetParent(); o; o = o->GetParent())
        if (o->GetTypeId() == kKindGraphicBlock)
            return dynamic_cast<DGraphicBlock*>(o);
    return nullptr;
}

// Objects outside a graphic block, and those in the terminal's system block, cannot be deleted.
// IsEditable answers the same unless a kind overrides it.
int DGrObject::CanDelete() const
{
    DGraphicBlock* block = GetGraphicBlock();
    if (!block)
        return 0;
    Terminal* t = GetTerminal();
    // Without a terminal, block 992 is taken as the system block.
    const int systemBlock = t ? t->GetGraphicSystemBlockNo() : 992;
    return int(block->GetNo()) != systemBlock ? 1 : 0;
}

CString DGrObject::GetDescription() const
{
    DGraphicBlock* block = GetGraphicBlock();
    CString name;
    GetTypeDisplayName(GetTypeId(), name);
    CString text = LoadResString(IDS_BLOCK);
    // An object without a block is described with block number -1.
    text += CFormat(" %d: ", block ? int(block->GetNo()) : -1).c_str();
    text += name;
    text += CFormat(", [%d,%d]", GetX(), GetY()).c_str();
    return text;
}

// Objects of the same kind at the same position compare equal, so their order is left to the sort.
int DGrObject::CompareForSort(const DGrObject* a, const DGrObject* b)
{
    if (a->GetY() != b->GetY())
        return a->GetY() < b->GetY() ? -1 : 1;
    if (a->GetX() != b->GetX())
        return a->GetX() < b->GetX() ? -1 : 1;
    if (a->GetTypeId() != b->GetTypeId())
        return a->GetTypeId() < b->GetTypeId() ? -1 : 1;
    return 0;
}

// Takes over the editor but not the group or a pending replacement, which stay those of the
// target. Equality ignores all three at this level.
DGrObject& DGrObject::operator=(const DGrObject& other)
{
    DBlockObject::operator=(other);
    CopyFieldsWith(this, &other, &DGrObject::EnumFields);
    m_editor = other.m_editor;
    return *this;
}

bool DGrObject::operator==(const DGrObject& other) const
{
    // The field walk takes its first object as writable; comparing changes neither.
    return DBlockObject::operator==(other) &&
           CompareFieldsWith(const_cast<DGrObject*>(this), &other, &DGrObject::EnumFields);
}

// ----- terminal change

int DGrObject::TakesFunction(unsigned flag, int functionKind) const
{
    return GetDynFunctions() & flag ? TerminalSupportsFunctionKind(functionKind) : 0;
}

// With apply 0 nothing at this level is altered and the answer covers the base's findings and the
// frames. With apply set, colours and geometry are adapted as well, but those changes do not alter
// the answer.
int DGrObject::RemoveUnsupported(int apply)
{
    int changed = DBlockObject::RemoveUnsupported(apply) ? 1 : 0;

    // Frame fields the terminal lacks go to 0; invalid ones to 1 (or 2).
    // A walk that holds the frame fields knows where each class level
    // lists them.
    const auto checkFrame = [&](DDataField& field) {
        auto& frame = static_cast<DEnumerated&>(field);
        if (!frame.IsSupportedByTerminal()) {
            // A frame that is already 0 needs no change and is not reported.
            if (frame.GetValue() != 0) {
                changed = 1;
                if (apply)
                    frame.SetValue(0);
            }
        } else if (!frame.IsValid()) {
            changed = 1;
            if (apply) {
                frame.SetValue(1);
                if (!frame.IsValid())
                    frame.SetValue(2);
            }
        }
    };
    if (FieldsOfKind* frames = FieldsOfKindHeld::Find(FieldKind::Frame))
        frames->ForEach(this, checkFrame);
    else
        ForEachFieldOfKind<DEnumerated>(FieldKind::Frame, checkFrame);
    if (!apply)
        return changed;

    // Colours of a two-colour model become the new model's defaults.
    Terminal* conversion = GetConversionTerminal();
    Terminal* current = GetTerminal();
    TDisplay* from = conversion ? conversion->GetDisplay() : nullptr;
    TDisplay* to = current ? current->GetDisplay() : nullptr;
    DFColor probe;
    // The probe's value is not used; the two answers tell which colours the object has.
    const int hasBg = GetBgColor(probe);
    const int hasFg = GetFgColor(probe);
    if (from && to && from->GetColorCount() == 2 && to->GetColorCount() > 2 && (hasBg || hasFg)) {
        // A new object of the same type supplies the default colours. It serves just for reading
        // them and is deleted below, even when the cast fails.
        if (DBase* freshBase = CreateSameType()) {
            if (auto* fresh = dynamic_cast<DGrObject*>(freshBase)) {
                DFColor c;
                if (hasBg && fresh->GetBgColor(c))
                    SetBgColor(c);
                if (hasFg && fresh->GetFgColor(c))
                    SetFgColor(c);
            }
            delete freshBase;
        }
    }

    // Fit into the display. The edges are measured once for the test and
    // for the rules below (a text measures itself from its font each time).
    int W, H;
    GetDisplaySize(W, H);
    const auto edges = [this] {
        DPoint bottomRight;
        GetBottomRight(bottomRight);
        return DRect(GetX(), GetY(), bottomRight.x, bottomRight.y);
    };
    DRect r = edges();
    // All four corners are tested against inclusive limits: on a 320 pixel display, x 319 is
    // inside and 320 is not.
    const auto inside = [W, H](int x, int y) { return 0 <= x && x <= W - 1 && 0 <= y && y <= H - 1; };
    if (!(inside(r.left, r.top) && inside(r.left, r.bottom) && inside(r.right, r.top) && inside(r.right, r.bottom))) {
        int w = GetWidth(), h = GetHeight();
        // An oversized object becomes one pixel smaller than the display. Width 400 at x 10 on a
        // 320 pixel display becomes 319, and since 10 + 319 exceeds 320, x moves to 1; the object
        // then spans 1 to 319.
        if (w > W)
            w = W - 1;
        if (h > H)
            h = H - 1;
        int x = GetX(), y = GetY();
        if (x + w > W)
            x = W - w;
        if (y + h > H)
            y = H - h;
        SetRect(DRect(x, y, x + w - 1, y + h - 1));
        // Measured again because SetRect may have settled on another rectangle than the one asked
        // for.
        r = edges();
    }

    // Re-apply the kind's own rules. The edges are set as SetRight and
    // SetBottom set them, without measuring the object again for their
    // answers.
    SetRect(r);
    SetX(r.left);
    SetY(r.top);
    // The width is computed from the x read back, not from r.left, so the right edge holds even if
    // SetX stored another value.
    SetWidth(r.right - GetX() + 1);
    SetHeight(r.bottom - GetY() + 1);
    return changed;
}

// ----- series

void DGrObject::PlaceNextInSeries(DGrObject* created, const DGrObject* previous, const DGrObject* current, int spare,
                                  bool& clamped)
{
    const auto held = [&clamped](int v, int last) {
        if (v < 0 || v > last)
            clamped = true;
        return v < 0 ? 0 : v > last ? last : v;
    };
    // Size is measured on the new object, so the limits below already fit what will be placed.
    const int w = std::abs(created->GetWidth()), h = std::abs(created->GetHeight());
    // The step is continued linearly: previous x 10 and current x 50 give 2 * 50 - 10 = 90. With
    // width 32, spare 0 and a 320 pixel display the last allowed x is 288, which puts the right
    // edge at 319.
    created->SetX(held(2 * current->GetX() - previous->GetX(), GetDisplayWidth() - w - spare));
    created->SetY(held(2 * current->GetY() - previous->GetY(), GetDisplayHeight() - h - spare));
    DPoint tl, br;
    created->GetCorners(tl, br);
    // Setting the corners just read runs the kind's own rectangle rules at the new place.
    created->SetCorners(tl, br);
}

// Checks memory, copies current, places the copy and then steps its addresses. The reserved flag
// is cleared here and not set again. If the two objects differ in type there is no common step to
// continue, so the copy is returned unplaced.
DGrObject* DGrObject::CreateNextInSeries(DGrObject* previous, DGrObject* current, bool& reserved, bool& clamped)
{
    reserved = false;
    clamped = false;
    if (!previous || !current)
        return nullptr;
    if (DProject* project = GetProject())
        if (!CheckProjectMemory(project, previous->GetSize()))
            return nullptr;
    DBase* createdBase = previous->CreateSameType();
    auto* created = dynamic_cast<DGrObject*>(createdBase);
    if (!created) {
        // The cast failed, so the object is released through its base pointer; deleting null has
        // no effect.
        delete createdBase;
        return nullptr;
    }
    // Everything that is not stepped below, such as texts or colours, therefore comes from
    // current.
    created->CopyFrom(current);
    if (!previous->IsSameType(current))
        return created;

    PlaceNextInSeries(created, previous, current, 0, clamped);

    // Step every I/O address by the difference of the two given objects.
    for (short level = 0;; ++level) {
        FieldEnumerator e = created->GetFieldEnumerator(level);
        if (!e)
            break;
        FieldRef rp, rc, rn;
        for (int i = 0; e(previous, i, rp) && e(current, i, rc) && e(created, i, rn); ++i) {
            if (!rp.field->IsKind(FieldKind::IOValue))
                continue;
            auto* p = static_cast<DIOValue*>(rp.field);
            auto* c = static_cast<DIOValue*>(rc.field);
            auto* n = static_cast<DIOValue*>(rn.field);
            const int slot = p->GetDriverSlot();
            // Addresses of different drivers have no common difference; the copy then keeps
            // current's address.
            if (slot != c->GetDriverSlot())
                continue;
            PLCDriver* driver = GetDriver(slot);
            if (!driver)
                continue;
            int32_t offset = 0;
            // The offset is current minus previous and is added to current, so a step of 2 between
            // the given objects is repeated as 2. If the driver cannot subtract or add, the copied
            // address stays.
            if (!driver->SubtractIO(c->GetAddress(), p->GetAddress(), offset))
                continue;
            CString next;
            if (!driver->AddIO(c->GetAddress(), offset, next))
                continue;
            DIOValue stepped;
            CString assigned;
            stepped.AssignText(assigned, next);
            stepped.SetDriverSlot(p->GetDriverSlot(1));
            // The stepped address is built in a separate value first, so an invalid result does
            // not overwrite the copied one.
            if (stepped.IsValid())
                *n = stepped;
        }
    }
    return created;
}

// ----- print routines

int DGrObject::PrintHeading(CPrintFormatter* formatter, const char* title)
{
    CString text(CFormat("%s  [%u,%u]", title ? title : "", unsigned(GetX()), unsigned(GetY())).c_str());
    text.MakeUpper();
    // Both results are stored before they are combined, so the title is printed even if the
    // separator fails.
    const int separator = formatter->PrintSeparator();
    const int bold = formatter->PrintBoldField(text, "");
    return separator && bold ? 1 : 0;
}

int DGrObject::PrintHeading(CPrintFormatter* formatter, unsigned titleId)
{
    return PrintHeading(formatter, LoadResString(titleId));
}

// Columns are parted by tabs and coordinates padded to three places, as in "[ 40, 16]". A null
// name or column becomes an empty text.
CString DGrObject::RowHead(const char* name, const char* a) const
{
    CString upper(name ? name : "");
    upper.MakeUpper();
    return CString(
        CFormat("%s\t[%3u,%3u]\t%s\t", upper.c_str(), unsigned(GetX()), unsigned(GetY()), a ? a : "").c_str());
}

int DGrObject::PrintRow(CPrintFormatter* formatter, const char* name, const char* a, const char* b, const char* c)
{
    return formatter->PrintLine(RowHead(name, a) + (b ? b : "") + "\t" + (c ? c : ""), 2);
}

int DGrObject::PrintRow(CPrintFormatter* formatter, unsigned nameId, const char* a, const char* b, const char* c)
{
    return PrintRow(formatter, LoadResString(nameId), a, b, c);
}

int DGrObject::PrintRow(CPrintFormatter* formatter, unsigned nameId, const char* a, const CStringW& b, const char* c)
{
    // Column b is already 16-bit, so the parts around it are converted to match and b itself is
    // joined as it is.
    return formatter->PrintTextLine(CPrintFormatter::PrintedAnsi(RowHead(LoadResString(nameId), a)) + b +
                                        CPrintFormatter::PrintedAnsi(CString("\t") + (c ? c : "")),
                                    2);
}

int DGrObject::PrintColumns(CPrintFormatter* formatter, const char* a, const char* b, const char* c, const char* d)
{
    return formatter->PrintLine(CFormat("   %s\t%s\t%s\t%s", a ? a : "", b ? b : "", c ? c : "", d ? d : "").c_str());
}

int DGrObject::PrintFrameField(CPrintFormatter* formatter, const char* label, const DFFrame& frame)
{
    // Answers success without printing, so a caller that chains print calls with && goes on to its
    // next line.
    if (!frame.IsSupportedByTerminal())
        return 1;
    CString value;
    switch (frame.GetValue()) {
    case 0:
        value = LoadResString(IDS_NONE);
        break;
    case 1:
        value = LoadResString(IDS_RAISED);
        break;
    case 2:
        value = LoadResString(IDS_INSET);
        break;
    // A value outside 0 to 2 still prints the label, followed by an empty text.
    default:
        break;
    }
    return formatter->PrintLine(CString("\t") + (label ? label : "") + "\t: " + value);
}

int DGrObject::PrintFrameField(CPrintFormatter* formatter, unsigned labelId, const DFFrame& frame)
{
    return PrintFrameField(formatter, LoadResString(labelId), frame);
}
