/*
 * Provides the common behaviour of graphic objects: how they are sized, moved, given a font and
 * offered to generic code field by field. Text objects do not store a size; the current text
 * encoder measures them from their font, so width, height and rectangle can change when the font
 * or the terminal does. Free-size, square and line objects store their size and position in fields
 * instead. New objects copy fonts, line widths and patterns from the open project, and derived
 * constructors may overwrite them afterwards. Setters that change the look of an object mostly
 * mark it modified themselves, and the text ones refit the rectangle when the font changes.
 */
#include "screenobjects/DGrBases.h"

#include "docmodel/DFuncContainer.h"
#include "docmodel/ErrorRecord.h"
#include "encoders/TOGrBases.h"
#include "encoders/TOGrShapes.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/DProp.h"
#include "project/Globals.h"
#include "screenobjects/EncoderCheck.h"
#include "terminals/Terminal.h"

#include <algorithm>
#include <cstring>

IMPLEMENT_DYNAMIC(DGrDynamic, DGrObject)
IMPLEMENT_DYNAMIC(DGrDynText, DGrDynamic)
IMPLEMENT_DYNAMIC(DGrDynFreeSize, DGrDynamic)
IMPLEMENT_DYNAMIC(DGrDynFontFreeSize, DGrDynFreeSize)
IMPLEMENT_DYNAMIC(DGrSquareSize, DGrDynFreeSize)
IMPLEMENT_DYNAMIC(DGrDynFixSize, DGrDynamic)
IMPLEMENT_DYNAMIC(DGrDynResize, DGrDynamic)
IMPLEMENT_DYNAMIC(DGrDynTextFixedFont, DGrDynamic)
IMPLEMENT_DYNAMIC(DGrPrimitive, DGrObject)
IMPLEMENT_DYNAMIC(DGrShape, DGrPrimitive)

IMPLEMENT_FIELD_LEVEL(DGrDynText, DGrDynamic)
IMPLEMENT_FIELD_LEVEL(DGrDynFreeSize, DGrDynamic)
IMPLEMENT_FIELD_LEVEL(DGrDynFontFreeSize, DGrDynFreeSize)
IMPLEMENT_FIELD_LEVEL(DGrDynFixSize, DGrDynamic)
IMPLEMENT_FIELD_LEVEL(DGrDynResize, DGrDynamic)
IMPLEMENT_FIELD_LEVEL(DGrDynTextFixedFont, DGrDynamic)
IMPLEMENT_FIELD_LEVEL(DGrPrimitive, DGrObject)
IMPLEMENT_FIELD_LEVEL(DGrShape, DGrPrimitive)

namespace {

// Two codes mean success, plain 0 and kErrAccepted, so a caller must not test an encoder's code
// for 0 alone.
int basesAccepted(int code) { return code == 0 || code == kErrAccepted; }

// The text encoder's measure of a text object; 0 without the encoder.
template <auto Measure, class Object>
int basesMeasure(const Object* o)
{
    return AnsweredByEncoder<&GetCurrentDynTextEncoder, Measure>(0, o);
}

// Whether the model has the font of a text object: the models that lay out
// text have it.
int textFontSupported(const DDataField* font)
{
    // Without a text encoder the font does not apply at all, whereas fontAccepted below can still
    // pass a font's value in that case.
    TOGrDynText* e = GetCurrentDynTextEncoder();
    return e ? e->IsFieldApplicable(font) : 0;
}

// Anchors a text at the corner where the drag started and keeps it inside
// the display.
void anchorText(DGrObject* o, DPoint p1, DPoint p2)
{
    // The corners may come in any order, so the rectangle is normalized before it is handed to
    // SetRect.
    DRect r(p1, p2);
    r.Normalize();
    o->SetRect(r);
    // Setting the rectangle comes first because the text gets its final width only then, and that
    // width is needed here. For a drag from x 100 to the left and a text 40 wide, x becomes 100 -
    // 40 + 1 = 61, so the text covers 61 to 100 and its right edge stays where the drag began.
    o->SetX(p1.x < p2.x ? p1.x : p1.x - o->GetWidth() + 1);
    o->SetY(p1.y < p2.y ? p1.y : p1.y - o->GetHeight() + 1);
    const int W = GetDisplayWidth(), H = GetDisplayHeight();
    // The clamp comes after the anchoring because anchoring can push the text over an edge. On a
    // display 320 wide, a text 40 wide at x 300 moves back to 280.
    if (o->GetX() < 0)
        o->SetX(0);
    else if (o->GetWidth() + o->GetX() >= W)
        o->SetX(W - o->GetWidth());
    if (o->GetY() < 0)
        o->SetY(0);
    else if (o->GetHeight() + o->GetY() >= H)
        o->SetY(H - o->GetHeight());
}

// A value of the project's, or the field type's default without a project.
template <class Field, class ProjectField>
void takeProjectValue(Field& field, ProjectField DProject::*member)
{
    // Without an open project the field is left untouched and keeps what its own constructor gave
    // it.
    if (DProject* p = GetProject())
        field.CopyFrom(p->*member);
}

// The encoder's check of a font: 0 and kErrAccepted pass and the error record is
// left alone. Without the encoder the font's own check answers, or every
// font passes (anyWithout).
template <class Font, auto Current, auto Check, bool anyWithout = false>
int fontAccepted(const DDataField& field)
{
    const auto& font = static_cast<const Font&>(field);
    // The code is only turned into yes or no and not stored as the current error, so asking about
    // a font has no side effect on the error record here.
    if (auto* e = Current())
        return basesAccepted((e->*Check)(font));
    // The qualified call picks DFFixedFont's own check without virtual dispatch, even when Font is
    // a class derived from it.
    return anyWithout ? 1 : font.DFFixedFont::IsValid();
}

using grPrimitiveAsk = EncoderAsks<&GetCurrentPrimitiveEncoder>;
using grDynTextAsk = EncoderAsks<&GetCurrentDynTextEncoder>;
using grDynFontFreeSizeAsk = EncoderAsks<&GetCurrentDynFontFreeSizeEncoder>;

} // namespace

// ----- DGrDynText

int DGrDynText::EnumFields(DBase* object, int index, FieldRef& ref)
{
    return PickField(ref, index, {&static_cast<DGrDynText*>(object)->m_Font});
}

// The middle argument stays null because the whole answer, including the case without an encoder,
// comes from fontAccepted in the third place.
const FieldAsk DGrDynText::AskFont =
    grDynTextAsk::Row<&textFontSupported, nullptr,
                      &fontAccepted<DFFont, &GetCurrentDynTextEncoder, &TOGrDynText::CheckFont>>();

// This runs before the constructor body of a derived object, so defaults set there can still
// replace the project's font.
DGrDynText::DGrDynText() { takeProjectValue(m_Font, &DProject::m_Font); }

DGrDynText::DGrDynText(int x, int y) : DGrDynamic(x, y) { takeProjectValue(m_Font, &DProject::m_Font); }

int DGrDynText::GetWidth() const { return basesMeasure<&TOGrDynText::GetWidth>(this); }

int DGrDynText::GetHeight() const { return basesMeasure<&TOGrDynText::GetHeight>(this); }

void DGrDynText::GetExtent(int& width, int& height) const
{
    // Both results are cleared first, so without an encoder the caller gets 0 by 0 and not
    // uninitialized numbers. One call to Measure yields both dimensions.
    width = height = 0;
    ByEncoder<&GetCurrentDynTextEncoder, &TOGrDynText::Measure>(this, width, height);
}

int DGrDynText::GetBottomRight(DPoint& out) const
{
    int width, height;
    GetExtent(width, height);
    // Corners are inclusive, hence the - 1: at x 10 with width 20 the last column is 29. An extent
    // of 0 puts the corner one before the position.
    out = DPoint(GetX() + width - 1, GetY() + height - 1);
    return out.y;
}

void DGrDynText::GetRect(DRect& out) const
{
    int width, height;
    GetExtent(width, height);
    out = DRect(GetX(), GetY(), GetX() + width - 1, GetY() + height - 1);
}

void DGrDynText::SetRect(const DRect& r) { ByEncoder<&GetCurrentDynTextEncoder, &TOGrDynText::FitRect>(this, r); }

void DGrDynText::SetCorners(DPoint p1, DPoint p2) { anchorText(this, p1, p2); }

int DGrDynText::GetLongestPropertyText(std::initializer_list<const char*> names) const
{
    return LongestPropertyText(this, names);
}

int LongestPropertyText(const DBase* object, std::initializer_list<const char*> names)
{
    // An object without dynamic functions has no property that could lengthen its text.
    DFuncContainer* dynamics = object->GetDynamics();
    if (!dynamics)
        return 0;
    // The name is compared by content with each wanted name, and one match is enough.
    const auto named = [&](const CString& name) {
        return std::any_of(names.begin(), names.end(), [&](const char* n) { return name == n; });
    };
    int longest = 0;
    POSITION position = nullptr;
    for (DBase* function = dynamics->GetFirst(position); function; function = dynamics->GetNext(position)) {
        // A digital property shows one of two fixed texts, so both count: "Off" and "Running" give
        // 3 and 7, and 7 is kept. Functions that are neither digital nor analog properties are
        // passed over.
        if (auto* digital = dynamic_cast<DDigProp*>(function)) {
            if (named(digital->m_PropertyName.GetString()))
                longest = std::max(
                    {longest, digital->m_OffValue.GetString().GetLength(), digital->m_OnValue.GetString().GetLength()});
        } else if (auto* analog = dynamic_cast<DAnaProp*>(function)) {
            // An analog property counts only if it has an address that is analog and holds a
            // string; then its configured length is the most it can show. Numeric properties of
            // the same name add nothing to the result.
            if (named(analog->m_PropertyName.GetString()) && !analog->m_IO.IsEmpty() && analog->m_IO.IsAnalog() &&
                analog->m_IO.GetDatatype() == IODatatype::String)
                longest = std::max(longest, analog->m_Length.GetValue());
        }
    }
    return longest;
}

int DGrDynText::GetFont(DFFont& out) const
{
    out.CopyFrom(m_Font);
    return 1;
}

int DGrDynText::SetFont(const DFFont& font)
{
    // The font must be stored before GetRect is called, since the rectangle is measured from
    // m_Font; the other way round, SetRect would be given the size of the old font.
    m_Font.CopyFrom(font);
    DRect r;
    GetRect(r);
    SetRect(r);
    SetModified(1);
    return 1;
}

int DGrDynText::SetFontNoRefit(const DFFont& font)
{
    // Leaves the rectangle alone. Followed by RefitRect it has the same effect as SetFont, which
    // lets a caller make other changes between the two steps.
    m_Font.CopyFrom(font);
    SetModified(1);
    return 1;
}

int DGrDynText::RefitRect()
{
    // Measures with the font now stored and passes the result back through SetRect, which lets the
    // encoder fit the object to it.
    DRect r;
    GetRect(r);
    SetRect(r);
    SetModified(1);
    return 1;
}

int DGrDynText::GetTextOffsetX() const { return basesMeasure<&TOGrDynText::GetTextOffsetX>(this); }

int DGrDynText::GetTextOffsetY() const { return basesMeasure<&TOGrDynText::GetTextOffsetY>(this); }

// ----- free, fixed and resizable sizes

int DGrDynFreeSize::EnumFields(DBase* object, int index, FieldRef& ref)
{
    auto* o = static_cast<DGrDynFreeSize*>(object);
    return PickField(ref, index, {&o->m_xSize, &o->m_ySize});
}

DGrDynFreeSize::DGrDynFreeSize()
{
    // New free-size objects start as 50 by 50, so they have a visible area before anyone sets a
    // rectangle.
    m_xSize.SetValue(50);
    m_ySize.SetValue(50);
}

DGrDynFreeSize::DGrDynFreeSize(int x, int y) : DGrDynamic(x, y)
{
    m_xSize.SetValue(50);
    m_ySize.SetValue(50);
}

int DGrDynFontFreeSize::EnumFields(DBase* object, int index, FieldRef& ref)
{
    return PickField(ref, index, {&static_cast<DGrDynFontFreeSize*>(object)->m_Font});
}

// The final true makes any font pass when there is no encoder, unlike the text objects, which then
// fall back on the font's own check.
const FieldAsk DGrDynFontFreeSize::AskFont = grDynFontFreeSizeAsk::Row<
    &TOGrDynFontFreeSize::IsFontApplicable, nullptr,
    &fontAccepted<DFFont, &GetCurrentDynFontFreeSizeEncoder, &TOGrDynFontFreeSize::CheckFont, true>>();

void DGrSquareSize::SetWidth(int w)
{
    // Writing both fields keeps the object square, whichever of the two setters is called.
    m_xSize.SetValue(w);
    m_ySize.SetValue(w);
}

void DGrSquareSize::SetHeight(int h)
{
    m_xSize.SetValue(h);
    m_ySize.SetValue(h);
}

void DGrSquareSize::SetRect(const DRect& r)
{
    SetX(r.left);
    SetY(r.top);
    // Each of these calls sets both sides, so the later one decides: a rectangle 30 wide and 20
    // high gives a square of 20. Swapping the two lines would make the width decide.
    SetWidth(r.Width());
    SetHeight(r.Height());
    const int W = GetDisplayWidth(), H = GetDisplayHeight();
    // The display limits are applied after the side is known, because the right and bottom limits
    // depend on it.
    if (GetX() < 0)
        SetX(0);
    else if (GetWidth() + GetX() >= W)
        SetX(W - GetWidth());
    if (GetY() < 0)
        SetY(0);
    else if (GetHeight() + GetY() >= H)
        SetY(H - GetHeight());
}

int DGrDynFixSize::EnumFields(DBase* object, int index, FieldRef& ref)
{
    auto* o = static_cast<DGrDynFixSize*>(object);
    return PickField(ref, index, {&o->m_xSize, &o->m_ySize});
}

int DGrDynResize::EnumFields(DBase* object, int index, FieldRef& ref)
{
    auto* o = static_cast<DGrDynResize*>(object);
    return PickField(ref, index, {&o->m_xSize, &o->m_ySize});
}

int DGrDynResize::IsFixedSize() const
{
    Terminal* t = GetTerminal();
    // Without a terminal the size counts as fixed; only a terminal that supports resizable symbols
    // lifts that.
    return t && t->SupportsResizableSymbols() ? 0 : 1;
}

// ----- DGrDynTextFixedFont

int DGrDynTextFixedFont::EnumFields(DBase* object, int index, FieldRef& ref)
{
    return PickField(ref, index, {&static_cast<DGrDynTextFixedFont*>(object)->m_Font});
}

// Same arrangement as in DGrDynText, but with the encoder's check for fixed fonts.
const FieldAsk DGrDynTextFixedFont::AskFont =
    grDynTextAsk::Row<&textFontSupported, nullptr,
                      &fontAccepted<DFFixedFont, &GetCurrentDynTextEncoder, &TOGrDynText::CheckFixedFont>>();

DGrDynTextFixedFont::DGrDynTextFixedFont() { takeProjectValue(m_Font, &DProject::m_Font); }

DGrDynTextFixedFont::DGrDynTextFixedFont(int x, int y) : DGrDynamic(x, y)
{
    takeProjectValue(m_Font, &DProject::m_Font);
}

int DGrDynTextFixedFont::GetWidth() const { return basesMeasure<&TOGrDynText::GetWidthFixedFont>(this); }

int DGrDynTextFixedFont::GetHeight() const { return basesMeasure<&TOGrDynText::GetHeightFixedFont>(this); }

void DGrDynTextFixedFont::SetRect(const DRect& r)
{
    ByEncoder<&GetCurrentDynTextEncoder, &TOGrDynText::FitRectFixedFont>(this, r);
}

void DGrDynTextFixedFont::SetCorners(DPoint p1, DPoint p2) { anchorText(this, p1, p2); }

int DGrDynTextFixedFont::SetFixedFont(const DFFixedFont& font)
{
    // As in DGrDynText::SetFont, the new font goes in first so that the rectangle read next is
    // measured with it.
    m_Font.CopyFrom(font);
    DRect r;
    GetRect(r);
    SetRect(r);
    SetModified(1);
    return 1;
}

// ----- DGrDynFixSize

bool DGrDynFixSize::HitsPointSquare(int x, int y) const
{
    // The square reaches 2 to each side of the position, borders included: at x 100 it takes 98 to
    // 102, five columns.
    return x >= GetX() - 2 && x <= GetX() + 2 && y >= GetY() - 2 && y <= GetY() + 2;
}

bool DGrDynFixSize::GetPointSquareHandle(int index, int& cursorKind, DPoint& position) const
{
    struct Handle {
        int dx, dy, cursor;
    };
    // The offsets run row by row from the top left to the bottom right and leave out the centre,
    // which is why there are 8 and not 9. They lie on the border of the square tested by
    // HitsPointSquare.
    static const Handle kHandles[] = {{-2, -2, 7}, {0, -2, 3}, {2, -2, 8}, {-2, 0, 6},
                                      {2, 0, 5},   {-2, 2, 9}, {0, 2, 4},  {2, 2, 10}};
    // The bound must match the number of table entries. On a bad index both output arguments stay
    // as the caller left them.
    if (index < 0 || index >= 8)
        return false;
    // For an object at (100, 50), index 7 has the offsets 2 and 2 and gives (102, 52).
    position = DPoint(GetX() + kHandles[index].dx, GetY() + kHandles[index].dy);
    cursorKind = kHandles[index].cursor;
    return true;
}

bool DGrDynFixSize::PointSquareIntersects(const DRect& r) const
{
    // The test uses the rectangle the object draws in, not the small square around its position.
    DRect d;
    GetDrawRect(d);
    return d.Intersect(r);
}

// ----- DGrPrimitive and DGrShape

int DGrPrimitive::EnumFields(DBase* object, int index, FieldRef& ref)
{
    auto* o = static_cast<DGrPrimitive*>(object);
    return PickField(ref, index, {&o->m_xSize, &o->m_ySize, &o->m_LineWidth, &o->m_Pattern, &o->m_FgColor});
}

const FieldAsk DGrPrimitive::AskPattern =
    grPrimitiveAsk::Row<&TOGrPrimitive::IsPatternSupported, nullptr, &TOGrPrimitive::ValidatePattern>();
const FieldAsk DGrPrimitive::AskFgColor =
    grPrimitiveAsk::Row<&TOGrPrimitive::IsFgColorSupported, nullptr, &TOGrPrimitive::ValidateFgColor>();

DGrPrimitive::DGrPrimitive()
{
    takeProjectValue(m_LineWidth, &DProject::m_LineWidth);
    takeProjectValue(m_Pattern, &DProject::m_Pattern);
}

DGrPrimitive::DGrPrimitive(int x, int y, int xSize, int ySize) : DGrPrimitive()
{
    // The position is written straight to the fields, because SetX and SetY would shift it for a
    // negative size. A line drawn to the left or upwards thus keeps its start point and its signed
    // size.
    m_x.SetValue(x);
    m_y.SetValue(y);
    m_xSize.SetValue(xSize);
    m_ySize.SetValue(ySize);
}

// v is the wanted left edge. With a negative size the stored x is the right end, so for a width of
// 10 a call with 5 stores 5 + 10 - 1 = 14. The size must therefore be set before this is called.
void DGrPrimitive::SetX(int v) { m_x.SetValue(m_xSize.GetValue() < 0 ? v + GetWidth() - 1 : v); }

// The same rule downwards: with a negative height the stored y is the bottom end, while v is the
// top edge.
void DGrPrimitive::SetY(int v) { m_y.SetValue(m_ySize.GetValue() < 0 ? v + GetHeight() - 1 : v); }

int DGrPrimitive::GetPattern(DFPattern& out) const
{
    out.SetValue(m_Pattern.GetValue());
    return 1;
}

int DGrPrimitive::GetLineWidth(DFLineWidth& out) const
{
    out.SetValue(m_LineWidth.GetValue());
    return 1;
}

int DGrPrimitive::GetFgColor(DFColor& out) const
{
    out.SetValue(m_FgColor.GetValue());
    return 1;
}

int DGrPrimitive::SetPattern(const DFPattern& p)
{
    m_Pattern.SetValue(p.GetValue());
    if (p.GetValue() == DFPattern::Dashed)
        m_LineWidth.SetValue(1);
    SetModified(1);
    return 1;
}

int DGrPrimitive::SetLineWidth(const DFLineWidth& w)
{
    m_LineWidth.SetValue(w.GetValue());
    // The counterpart of the rule in SetPattern: a width above 1 turns the pattern solid, and a
    // width of 1 leaves it alone. Of the two settings, the one made last wins.
    if (w.GetValue() > 1)
        m_Pattern.SetValue(DFPattern::Solid);
    SetModified(1);
    return 1;
}

int DGrPrimitive::SetFgColor(const DFColor& c)
{
    m_FgColor.SetValue(c.GetValue());
    return 1;
}

int DGrShape::EnumFields(DBase* object, int index, FieldRef& ref)
{
    return PickField(ref, index, {&static_cast<DGrShape*>(object)->m_Filled});
}

DGrShape::DGrShape()
{
    takeProjectValue(m_LineWidth, &DProject::m_LineWidth);
    takeProjectValue(m_Pattern, &DProject::m_Pattern);
    // A new shape starts as an outline; the fill setting does not come from the project as the
    // line width and pattern do.
    m_Filled.SetValue(0);
}

DGrShape::DGrShape(int x, int y, int xSize, int ySize) : DGrPrimitive(x, y, xSize, ySize)
{
    takeProjectValue(m_LineWidth, &DProject::m_LineWidth);
    takeProjectValue(m_Pattern, &DProject::m_Pattern);
    m_Filled.SetValue(0);
}
