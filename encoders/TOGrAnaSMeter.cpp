/*
 * Encodes a round dial with a scale. The object keeps a rectangle while the record carries a
 * centre or corner and a radius, so much of the code converts between the two. ComputeDial derives
 * centre and radius from the rectangle by way of GetRadius and LayoutMeter; decoding goes the
 * other way and lets LayoutMeter turn the received dial into a box. FitRect tries radii until the
 * dial's box suits the display. The K classes replace GetRadius, GetMinimumSide and LayoutMeter,
 * and their LayoutMeter also stores the scale font in the object, so a layout has to run before
 * that font is written or drawn.
 */
#include "encoders/TOGrAnaSMeter.h"

#include "docmodel/ErrorCodes.h"
#include "encoders/AnalogKRecord.h"
#include "encoders/CurrentEncoder.h"
#include "encoders/DifferenceSize.h"
#include "encoders/InstrumentChecks.h"
#include "project/Globals.h"
#include "render/DrawLibBGeometry.h"
#include "render/RasterGeometry.h"
#include "render/TerminalDrawing.h"
#include "screenobjects/DGrAnaMeters.h"
#include "terminals/Terminal.h"
#include "transfer/TransferMessage.h"

#include <algorithm>
#include <cstdint>

TOGrAnaSMeter* GetCurrentAnaSMeterEncoder() { return CurrentEncoder<TOGrAnaSMeter>(&Terminal::GetGrAnaSMeterEncoder); }

void TOGrAnaSMeter::SetDefaultSize(DBase* object)
{
    // A null pointer or an object of another type fails the cast and is left alone.
    if (auto* o = dynamic_cast<DGrAnaSMeter*>(object)) {
        o->SetWidth(64);
        o->SetHeight(64);
    }
}

// ----- checks

int TOGrAnaSMeter::Verify(DGrAnaSMeter* o, const DDataField*& offending)
{
    InstrumentCheck check(GetTerminal(), offending);
    // The applicability flag is evaluated at once, but the check travels as a lambda that Step may
    // run. Range and scale stand last because they weigh several fields against each other.
    check.Step(o->m_IO, IsFieldApplicable(&o->m_IO), [&] { return CheckIO(o->m_IO); });
    StepScaleFields(check, o)
        .Step(o->m_BgColor, IsBgColorSupported(&o->m_BgColor), [&] { return CheckBgColor(o->m_BgColor); })
        .Step(o->m_ScaleColor, IsScaleColorSupported(&o->m_ScaleColor),
              [&] { return CheckScaleColor(o->m_ScaleColor); })
        .Step(o->m_NeedleColor, IsNeedleColorSupported(&o->m_NeedleColor),
              [&] { return CheckNeedleColor(o->m_NeedleColor); })
        .Range(o->m_MinValue, o->m_MaxValue, true)
        .Scale(o->m_ScaleDiv, o->m_ScaleTic, o->m_MinValue, o->m_MaxValue);
    return check.Code();
}

namespace {

int modelColor(Terminal* terminal, const DFColor& color)
{
    // Without a terminal there is no palette to test against, so every colour is accepted.
    return terminal ? terminal->ValidateColor(color) : kErrAccepted;
}

} // namespace

int TOGrAnaSMeter::CheckBarValue2(const DDouble& value) { return CheckDoubleRange(value.GetValue()); }
int TOGrAnaSMeter::CheckBarValue1(const DDouble& value) { return CheckDoubleRange(value.GetValue()); }
int TOGrAnaSMeter::CheckBarColor3(const DFColor& color) { return modelColor(GetTerminal(), color); }
int TOGrAnaSMeter::CheckBarColor2(const DFColor& color) { return modelColor(GetTerminal(), color); }
int TOGrAnaSMeter::CheckBarColor1(const DFColor& color) { return modelColor(GetTerminal(), color); }
int TOGrAnaSMeter::CheckNeedleColor(const DFColor& color) { return modelColor(GetTerminal(), color); }
int TOGrAnaSMeter::CheckScaleColor(const DFColor& color) { return modelColor(GetTerminal(), color); }
int TOGrAnaSMeter::CheckBgColor(const DFColor& color) { return modelColor(GetTerminal(), color); }

int TOGrAnaSMeter::CheckAngle(int degrees)
{
    // Both ends are valid: 1 and 360 pass, 0 and negative angles give kErrEntryNotValid, and 361
    // gives kErrValueTooLarge.
    return degrees < 1 ? kErrEntryNotValid : degrees > 360 ? kErrValueTooLarge : 0;
}

int TOGrAnaSMeter::CheckIndicator(const DEnumerated& indicator) { return CheckDoubleRange(indicator.GetValue()); }

void TOGrAnaSMeter::SetDefaults(DGrAnaSMeter* o)
{
    SetScaleDefaults(o);
    o->m_Angle.SetValue(300);
    o->m_Frame.SetValue(DFFrame::NoFrame);
    // The bar starts hidden, yet its colours and its limits 10 and 90 are filled in below, so
    // switching it on finds usable values.
    o->m_ShowBar.SetValue(0);
    o->m_BarColor1.SetValue(11);
    o->m_BarColor2.SetValue(15);
    o->m_BarColor3.SetValue(12);
    o->m_BarValue1.SetValue(10);
    o->m_BarValue2.SetValue(90);
    o->m_Indicator.SetValue(DGrAnaSMeter::Needle);
}

// ----- geometry

int TOGrAnaSMeter::GetFrameMargin(const DGrAnaSMeter* o) { return o->m_Frame.GetValue() != DFFrame::NoFrame ? 4 : 0; }

// Room for the widest label plus one spare character on both sides of the centre, plus the frame.
// With cells 6 wide, labels of 3 characters and a frame this gives 2 * (6 * 4 + 4) = 56, without
// the frame 48. The cell height is fetched only because the call returns both sizes.
int TOGrAnaSMeter::GetMinimumSide(const DGrAnaSMeter* o)
{
    int cellWidth = 0, cellHeight = 0;
    GetFontCellSizeB(0, cellWidth, cellHeight);
    const int labels =
        GetScaleLabelWidthB(o->m_MinValue.GetValue(), o->m_MaxValue.GetValue(), o->m_ScaleDiv.GetValue());
    return 2 * (cellWidth * (labels + 1) + (o->m_Frame.GetValue() != DFFrame::NoFrame ? 4 : 0));
}

// Below 180 degrees the height limits the radius, from there on half the width does. For a 64 by
// 64 rectangle without a frame, 90 degrees gives 64 - 3 = 61 and 300 degrees gives 32; a frame
// lowers the latter to (64 - 8) / 2 = 28. The margin is handed back because ComputeCentre needs it
// too.
int TOGrAnaSMeter::GetRadius(const DGrAnaSMeter* o, const DRect& r, int& margin)
{
    margin = GetFrameMargin(o);
    return o->m_Angle.GetValue() < 180 ? r.bottom - r.top - 2 * margin - 3 : (r.right - r.left - 2 * margin) / 2;
}

bool TOGrAnaSMeter::ComputeCentre(const DGrAnaSMeter* o, const DRect& r, DPoint& centre, int& radius)
{
    int margin = 0;
    radius = GetRadius(o, r, margin);
    // A first guess for a trial layout. With the rectangle at 0, 0 to 64, 64, radius 28 and margin
    // 4 it is (32, 32). The box found for it shows how far the guess is off, and the centre is
    // then shifted by that difference; the radius stays.
    centre = DPoint((r.left + r.right) / 2, r.top + radius + margin);
    DRect box;
    if (!LayoutMeter(o, box, centre, radius))
        return false;
    // The dial's box starts where the rectangle does.
    centre.x += r.left - box.left;
    centre.y += r.top - box.top;
    return true;
}

bool TOGrAnaSMeter::ComputeDial(const DGrAnaSMeter* o, DPoint& centre, int& radius)
{
    DRect r;
    o->GetRect(r);
    return ComputeCentre(o, r, centre, radius);
}

// Stores the object's rectangle again before measuring, either through the object's own SetRect or
// through the base class's version, so drawing a preview can change the object.
bool TOGrAnaSMeter::PreviewDial(DGrAnaSMeter* o, bool fitted, DPoint& centre, int& radius)
{
    DRect r;
    o->GetRect(r);
    if (fitted)
        o->SetRect(r);
    else
        o->DGrObject::SetRect(r); // within the display
    // Reads the rectangle anew, since the SetRect above may have stored another one than r.
    return ComputeDial(o, centre, radius);
}

bool TOGrAnaSMeter::LayoutMeter(const DGrAnaSMeter* o, DRect& out, const DPoint& centre, int radius)
{
    TerminalDrawing* d = GetTerminalDrawing();
    // Fails without a drawing library or when the library reports 0; the callers then leave the
    // stored rectangle as it is or draw nothing.
    return d && d->LayoutSpeedometerB(centre.x, centre.y, radius, o->m_Angle.GetValue(), o->m_Frame.GetValue(),
                                      out.left, out.top, out.right, out.bottom) != 0;
}

namespace {

// The area the terminal draws dials in.
constexpr int kDialAreaWidth = 240;
// Valid coordinates run from 0 to 239 and from 0 to 127; an edge at 240 or 128 is already outside.
constexpr int kDialAreaHeight = 128;

} // namespace

// Works out the box the dial covers from the two ends of its arc. The outputs count only when the
// result is true: the last test can fail after they have been filled, which is why Encode then
// replaces all four with 0.
bool TOGrAnaSMeter::ComputeOccupiedRect(const DGrAnaSMeter* o, int& left, int& top, int& right, int& bottom)
{
    TerminalDrawing* d = GetTerminalDrawing();
    DPoint c;
    int radius = 0;
    if (!d || !ComputeDial(o, c, radius))
        return false;
    if (c.x < 0 || c.x >= kDialAreaWidth || c.y < 0 || c.y >= kDialAreaHeight)
        return false;
    // Angles in library B's table steps, three to the degree; 810 points
    // up, 270 down.
    const int f = int16_t(3 * o->m_Angle.GetValue());
    // The arc opens evenly to both sides of the upward direction, 810. At 90 degrees f is 270 and
    // g is 135, so it runs from 675 to 945.
    const int g = f / 2;
    // Wraps the end past a full turn of 1080 steps: at 300 degrees g is 450, and 810 + 450 - 1080
    // equals 450 - 270 = 180.
    int h = f < 542 ? g + 810 : g - 270;
    int startX = 0, startY = 0, downX = 0, downY = 0;
    d->PolarPointB(c.x, c.y, radius, 810 - g, startX, startY, 0);
    d->PolarPointB(c.x, c.y, radius, 270, downX, downY, 0);
    // When the downward point lies exactly one radius below the centre, the first term shrinks to
    // startY + 1, just under the arc's end. The second keeps at least 3 pixels below the centre
    // for narrow arcs, whose ends lie above it.
    bottom = std::max(radius + startY + c.y - downY + 1, c.y + 3);
    // From 180 degrees on (3 * 180 = 540) the arc reaches the circle's full width; below that its
    // two ends are the outermost points.
    if (f >= 540) {
        left = c.x - radius;
        right = c.x + radius;
    } else {
        // Start and end coincide only when g is 0, as for an angle of 0. The end then moves one
        // degree back, to 807, so that the two differ.
        if (h == 810 - g)
            h -= 3;
        int endX = 0, endY = 0;
        d->PolarPointB(c.x, c.y, radius, h, endX, endY, 0);
        left = startX;
        right = endX;
    }
    // The middle of the arc points straight up, so the top is one radius above the centre whatever
    // the angle.
    top = c.y - radius;
    if (GetFrameMargin(o)) {
        left -= 4;
        top -= 4;
        right += 4;
        bottom += 4;
    }
    return left >= 0 && right < kDialAreaWidth && top >= 0 && bottom < kDialAreaHeight;
}

// ----- record and preview

IMPLEMENT_RECORD_IO(TOGrAnaSMeter, DGrAnaSMeter, Encode, Decode)

int TOGrAnaSMeter::Encode(TransferMessage* m, DGrAnaSMeter* o)
{
    // A dial that cannot be laid out, or whose box leaves the drawing area, is sent as zeros, so
    // the record keeps its full number of fields and the ones behind stay in place.
    DPoint centre;
    int radius = 0;
    if (!ComputeDial(o, centre, radius)) {
        centre = DPoint(0, 0);
        radius = 0;
    }
    DRect occupied;
    if (!ComputeOccupiedRect(o, occupied.left, occupied.top, occupied.right, occupied.bottom))
        occupied = DRect(0, 0, 0, 0);
    // The radius is held at 0 or more before the cast, which would turn a negative one into a huge
    // number. A framed dial 10 high at 90 degrees, for instance, yields 10 - 8 - 3 = -1.
    return WriteInts(m, {centre.x, centre.y, occupied.left, occupied.top, occupied.right, occupied.bottom}) &&
                   WriteAnalogValues(m, this, o) && m->WriteInt(o->m_Angle.GetValue()) &&
                   m->WriteUInt(uint32_t(std::max(radius, 0))) && m->WriteInt(o->m_Frame.GetValue())
               ? 1
               : 0;
}

int TOGrAnaSMeter::Decode(TransferMessage* m, DGrAnaSMeter* o)
{
    int32_t cx = 0, cy = 0, ignored = 0;
    m->ReadInt(cx);
    m->ReadInt(cy);
    for (int i = 0; i < 4; ++i)
        m->ReadInt(ignored); // the occupied rectangle follows from the dial
    ReadAnalogValues(m, this, o, [m] { return ReadWholeNumber(m); });
    int32_t angle = 0, frame = 0;
    uint32_t radius = 0;
    m->ReadInt(angle);
    m->ReadUInt(radius);
    m->ReadInt(frame);
    // Angle and frame have to be stored before the layout below, which reads them from the object.
    o->m_Angle.SetValue(angle);
    o->m_Frame.SetValue(frame);
    DRect box;
    // Capping at 0x7FFF keeps the unsigned radius positive as an int. If the layout fails, the
    // object keeps its rectangle and the record still counts as read. The base class's SetRect is
    // named outright so that the meter's own version does not run on the received box.
    if (LayoutMeter(o, box, DPoint(cx, cy), int(std::min<uint32_t>(radius, 0x7FFF))))
        o->DGrObject::SetRect(box);
    return 1;
}

void TOGrAnaSMeter::Draw(DGrAnaSMeter* o)
{
    TerminalDrawing* d = GetTerminalDrawing();
    DPoint centre;
    int radius = 0;
    DRect box;
    // The order matters: PreviewDial sets centre and radius, and only then can LayoutMeter give
    // the box for that final centre. The box found inside ComputeCentre belonged to the first
    // guess.
    if (!d || !PreviewDial(o, false, centre, radius) || !LayoutMeter(o, box, centre, radius))
        return;
    d->DrawSpeedometerB(centre.x, centre.y, radius, box.left, box.top, box.right, box.bottom, o->m_Angle.GetValue(),
                        o->m_MinValue.GetValue(), o->m_MaxValue.GetValue(), o->m_ScaleDiv.GetValue(),
                        o->m_ScaleTic.GetValue(), o->m_Frame.GetValue());
}

// Turns a requested rectangle into one a dial fills, and stores the box of the dial it found
// rather than the request. If no layout succeeds or the search ends without a match, the object's
// rectangle stays unchanged.
void TOGrAnaSMeter::FitRect(DGrAnaSMeter* o, const DRect& requested)
{
    const int W = ModelDisplayWidth(GetTerminal()), H = ModelDisplayHeight(GetTerminal());
    DRect r = requested;
    // A pure height change scales the width by the whole-number ratio; an
    // object without height keeps its width.
    const int oldHeight = o->GetHeight();
    // The division drops the remainder: going from height 64 to 130 gives the factor 2, so a width
    // of 64 becomes 128. Any reduction gives 0, after which the minimum size below takes over.
    if (r.Width() == o->GetWidth() && r.Height() != oldHeight && oldHeight > 0)
        r.SetWidth(r.Height() / oldHeight * r.Width());
    // Makes an even width odd, 64 becoming 65. The minimum set below is not adjusted again.
    if (r.Width() % 2 == 0)
        r.right += 1;
    const int b = GetMinimumSide(o);
    // One side being too small resets both: with b = 48, a request of 200 by 30 becomes 48 by 48.
    if (r.Width() < b || r.Height() < b) {
        r.SetWidth(b);
        r.SetHeight(b);
    }
    // Has to come before ComputeCentre, which takes the centre from the rectangle's final place.
    MoveRectIntoDisplay(r, W, H);

    DPoint centre;
    int radius = 0;
    if (!ComputeCentre(o, r, centre, radius))
        return;
    // Grow the dial from its radius until it covers the minimum size, or
    // shrink it while it does not fit the display; a radius that shrinks
    // to nothing ends the search.
    bool shrunk = false;
    DRect box;
    // The centre stays fixed while only the radius changes. The limit W + H stops a search whose
    // boxes never reach the minimum.
    while (radius >= 0 && radius <= W + H && LayoutMeter(o, box, centre, radius)) {
        if (box.Width() > W || box.Height() > H) {
            --radius;
            // Once the dial had to shrink, the first box that fits the display is taken even if it
            // is below the minimum. Without this flag the radius could alternate for ever between
            // too large and too small.
            shrunk = true;
        } else if (shrunk || (box.Width() >= b && box.Height() >= b)) {
            o->DGrObject::SetRect(box);
            return;
        } else {
            ++radius;
        }
    }
}

// ----- K series

void TOGrAnaSMeter::StoreScaleFont(const DGrAnaSMeter* o, int font)
{
    // The scale font is the dial's, chosen wherever the dial is laid out.
    SetFontNumber(const_cast<DGrAnaSMeter*>(o)->m_Font, font);
}

namespace {

// A point on the circle at a table angle of the colour library.
void smeterPointOnCircle(int cx, int cy, int r, int angle, int& x, int& y)
{
    // Screen y grows downwards, so adding the sine puts the angle 270 below the centre and 810
    // above it.
    x = cx + ScaleByCos(r, angle);
    y = cy + ScaleBySin(r, angle);
}

} // namespace

// Follows the same arc geometry as ComputeOccupiedRect but needs no drawing library and applies no
// display limits. It also picks the scale font from the diameter. For a centre of (60, 60), radius
// 30 and 180 degrees without a frame, the box is left 30, top 30, right 90, bottom 63.
void SpeedometerDialBox(int cx, int cy, int r, int angle, int frame, int& left, int& top, int& right, int& bottom,
                        int& font)
{
    font = GetSizeClass(2 * r);
    const int h = uint16_t(3 * angle), l = h / 2;
    // At 90 degrees h is 270 and l is 135, so the arc runs from 675 to 945; at 300 degrees the end
    // wraps round to 180.
    int e = h < 542 ? l + 810 : l - 270;
    int sx = 0, sy = 0, lx = 0, ly = 0;
    smeterPointOnCircle(cx, cy, r, 810 - l, sx, sy);
    smeterPointOnCircle(cx, cy, r, 270, lx, ly);
    // In the 180 degree case the arc ends level with the centre, so the first term gives 61 and
    // the 3 pixels below the centre decide: 63.
    bottom = std::max(r + sy + cy - ly + 1, cy + 3);
    if (h >= 540) {
        left = cx - r;
        right = cx + r;
    } else {
        if (810 - l == e)
            e -= 3;
        int ex = 0, ey = 0;
        smeterPointOnCircle(cx, cy, r, e, ex, ey);
        left = sx;
        right = ex;
    }
    top = cy - r;
    if (frame != 0) {
        left -= 4;
        top -= 4;
        right += 4;
        // A frame takes 7 pixels below but 4 on the other sides, so the bottom of 63 becomes 70
        // while the left edge moves from 30 to 26.
        bottom += 7;
    }
}

int TOGrAnaSMeter_K700::IsNeedleColorSupported(const DDataField*) { return GetTerminal()->IsColor(); }
int TOGrAnaSMeter_K700::IsScaleColorSupported(const DDataField*) { return GetTerminal()->IsColor(); }
int TOGrAnaSMeter_K700::IsBgColorSupported(const DDataField*) { return GetTerminal()->IsColor(); }

void TOGrAnaSMeter_K700::SetDefaults(DGrAnaSMeter* o)
{
    TOGrAnaSMeter::SetDefaults(o);
    Terminal* t = GetTerminal();
    o->m_BgColor.SetValue(t->GetDefaultColor1());
    o->m_ScaleColor.SetValue(t->GetDefaultColor2());
    o->m_NeedleColor.SetValue(t->GetDefaultColor6());
    // Replaces the unframed default that the base class has just set, so the base call must stay
    // first.
    o->m_Frame.SetValue(DFFrame::Raised);
}

void TOGrAnaSMeter_TALVEN41_420::SetDefaults(DGrAnaSMeter* o)
{
    TOGrAnaSMeter_K700_600::SetDefaults(o);
    // Overrides the inherited bar colours only; limits, angle and frame stay as the parent class
    // set them.
    o->m_BarColor1.SetValue(0);
    o->m_BarColor2.SetValue(7);
    o->m_BarColor3.SetValue(0);
}

void TOGrAnaSMeter_K300::SetDefaults(DGrAnaSMeter* o)
{
    TOGrAnaSMeter_K700::SetDefaults(o);
    // Decode calls SetDefaults virtually, so a record with an empty frame field yields an unframed
    // dial on this family.
    o->m_Frame.SetValue(DFFrame::NoFrame);
}

int TOGrAnaSMeter_K700::GetMinimumSide(const DGrAnaSMeter* o)
{
    int w = 0, h = 0;
    GetFontCellSize(0, w, h);
    const int k = GetScaleLabelChars(float(o->m_MinValue.GetValue()), float(o->m_MaxValue.GetValue()),
                                     float(o->m_ScaleDiv.GetValue()));
    // A shown bar adds 24 to the label room. With cells 8 wide, k = 3, a frame and a bar the side
    // is 24 + 2 * (8 * 4 + 4) = 96, and without the bar 72.
    return (o->m_ShowBar.GetValue() ? 24 : 0) + 2 * (w * (k + 1) + (o->m_Frame.GetValue() != DFFrame::NoFrame ? 4 : 0));
}

// Where the terminal scales symbols, the margin is 0 even with a frame. For a height of 64 and an
// angle below 180 the radius is then 54; otherwise it is 64 - 8 - 6 = 50 with a frame and 61
// without one.
int TOGrAnaSMeter_K700::GetRadius(const DGrAnaSMeter* o, const DRect& r, int& margin)
{
    const bool scales = GetTerminal()->SupportsResizableSymbols() == 1;
    const bool framed = o->m_Frame.GetValue() != DFFrame::NoFrame;
    margin = !scales && framed ? 4 : 0;
    if (o->m_Angle.GetValue() < 180)
        return scales ? r.bottom - r.top - 10 : r.bottom - r.top - 2 * margin - (framed ? 6 : 3);
    return (r.right - r.left - 2 * margin) / 2;
}

bool TOGrAnaSMeter_K700::LayoutMeter(const DGrAnaSMeter* o, DRect& out, const DPoint& centre, int radius)
{
    int font = 0;
    DRect box;
    if (GetTerminal()->SupportsResizableSymbols() == 1) {
        TerminalDrawing* d = GetTerminalDrawing();
        // This library call takes the top-left corner of the dial's square, not its centre, hence
        // the subtraction. It is also told whether the indicator is something other than a plain
        // bar, so the indicator can affect the layout.
        if (!d || !d->LayoutSpeedometerAC(int16_t(centre.x - radius), int16_t(centre.y - radius), radius,
                                          o->m_Angle.GetValue(), o->m_Frame.GetValue(), box.left, box.top, box.right,
                                          box.bottom, font, o->m_Indicator.GetValue() != DGrAnaSMeter::Bar ? 1 : 0))
            return false;
    } else {
        SpeedometerDialBox(centre.x, centre.y, radius, o->m_Angle.GetValue(), o->m_Frame.GetValue(), box.left, box.top,
                           box.right, box.bottom, font);
    }
    // Font and output box are set only after a successful layout; a failure leaves both as they
    // were. Writing and drawing later read the font from the object.
    StoreScaleFont(o, font);
    out = box;
    return true;
}

int TOGrAnaSMeter_K700::GetSize(const DBase* object)
{
    return SizeByDifference<DGrAnaSMeter>(
        GetTerminal(), object, [this](DifferenceSize& size, const DGrAnaSMeter& o, const DGrAnaSMeter& fresh) {
            // A colour that differs costs its value size plus one, so a two-byte colour value
            // counts as 3.
            const int color = GetTerminal()->GetColorValueSize() + 1;
            // Adds a cost only if the model supports the field and its value differs. The call
            // through the member pointer is still virtual, so each model's own answer decides.
            auto bar = [&](int (TOGrAnaSMeter::*applies)(const DDataField*), const DDataField& field, bool differs,
                           int cost) { size.Add((this->*applies)(&field) && differs, cost); };
            size.Position(o, fresh)
                .Coordinate(o.GetRight(), fresh.GetRight())
                .Coordinate(o.GetWidth(), fresh.GetWidth())
                .Scale(o, fresh)
                .Value(o.m_Frame.GetValue(), fresh.m_Frame.GetValue())
                .Differs(o.m_Angle, fresh.m_Angle, 3)
                .Color(IsBgColorSupported(&o.m_BgColor), o.m_BgColor.GetValue(), fresh.m_BgColor.GetValue())
                .Color(IsScaleColorSupported(&o.m_ScaleColor), o.m_ScaleColor.GetValue(), fresh.m_ScaleColor.GetValue())
                .Color(IsNeedleColorSupported(&o.m_NeedleColor), o.m_NeedleColor.GetValue(),
                       fresh.m_NeedleColor.GetValue());
            bar(&TOGrAnaSMeter::IsBarColor1Supported, o.m_BarColor1,
                o.m_BarColor1.GetValue() != fresh.m_BarColor1.GetValue(), color);
            bar(&TOGrAnaSMeter::IsBarColor2Supported, o.m_BarColor2,
                o.m_BarColor2.GetValue() != fresh.m_BarColor2.GetValue(), color);
            bar(&TOGrAnaSMeter::IsBarColor3Supported, o.m_BarColor3,
                o.m_BarColor3.GetValue() != fresh.m_BarColor3.GetValue(), color);
            // The pair of comparisons is false for equal limits, so an unchanged limit adds
            // nothing.
            bar(&TOGrAnaSMeter::IsBarValue1Supported, o.m_BarValue1,
                o.m_BarValue1.GetValue() < fresh.m_BarValue1.GetValue() ||
                    o.m_BarValue1.GetValue() > fresh.m_BarValue1.GetValue(),
                5);
            bar(&TOGrAnaSMeter::IsBarValue2Supported, o.m_BarValue2,
                o.m_BarValue2.GetValue() < fresh.m_BarValue2.GetValue() ||
                    o.m_BarValue2.GetValue() > fresh.m_BarValue2.GetValue(),
                5);
            size.Dynamics(o);
        });
}

// The record has no field saying whether the bar is shown. A hidden bar is sent with all three
// colours equal to the background and the indicator 0, and Decode draws its conclusion from that
// pattern.
void TOGrAnaSMeter_K700::GetBarValues(const DGrAnaSMeter* o, int colors[3], int& indicator)
{
    const bool shown = o->m_ShowBar.GetValue() != 0;
    colors[0] = shown ? o->m_BarColor1.GetValue() : o->m_BgColor.GetValue();
    colors[1] = shown ? o->m_BarColor2.GetValue() : o->m_BgColor.GetValue();
    colors[2] = shown ? o->m_BarColor3.GetValue() : o->m_BgColor.GetValue();
    indicator = shown ? o->m_Indicator.GetValue() : 0;
}

int TOGrAnaSMeter_K700::WriteDialValues(TransferMessage* m, DGrAnaSMeter* o, int radius)
{
    // ReadDialValues takes these fields in the same order after the position, so the two have to
    // change together.
    return m->WriteInt(GetFontNumber(o->m_Font)) && WriteAnalogValues(m, this, o) &&
                   m->WriteInt(o->m_Angle.GetValue()) && m->WriteUInt(uint32_t(radius)) &&
                   m->WriteInt(o->m_Frame.GetValue())
               ? 1
               : 0;
}

namespace {

// The dial's position as the record carries it: the centre, or the dial
// square's top-left corner where the model scales symbols.
DPoint smeterSentPosition(Terminal* t, const DPoint& centre, int radius)
{
    // A centre of (60, 60) with radius 30 is sent as (30, 30) by a model that scales symbols;
    // PlaceReceivedDial adds the radius back.
    return t->SupportsResizableSymbols() == 1 ? DPoint(centre.x - radius, centre.y - radius) : centre;
}

} // namespace

int TOGrAnaSMeter_K700::Encode(TransferMessage* m, DGrAnaSMeter* o)
{
    DPoint centre;
    int radius = 0;
    // Must run before WriteDialValues, because the layout inside it stores the scale font that is
    // written there.
    ComputeDial(o, centre, radius);
    const DPoint at = smeterSentPosition(GetTerminal(), centre, radius);
    if (!m->WriteInt(at.x) || !m->WriteInt(at.y) || !WriteDialValues(m, o, radius))
        return 0;
    if (SendsColors() && !WriteKColors(m, {&o->m_BgColor, &o->m_ScaleColor, &o->m_NeedleColor}))
        return 0;
    // One question about the first bar colour decides on all six bar fields. Decode asks the same
    // one, and if the two differed, every later field would be read from the wrong place.
    if (IsBarColor1Supported(&o->m_BarColor1)) {
        int colors[3] = {0, 0, 0}, indicator = 0;
        GetBarValues(o, colors, indicator);
        if (!m->WriteUInt(uint32_t(colors[0])) || !m->WriteUInt(uint32_t(colors[1])) ||
            !m->WriteUInt(uint32_t(colors[2])) || !m->WriteDouble(o->m_BarValue1.GetValue()) ||
            !m->WriteDouble(o->m_BarValue2.GetValue()) || !m->WriteUInt(uint32_t(indicator)))
            return 0;
    }
    return m->WriteUInt(uint32_t(o->m_ObjectId.GetValue())) ? 1 : 0;
}

void TOGrAnaSMeter_K700::ReadDialValues(KeepingReader& read, TransferMessage* m, DGrAnaSMeter* o, DPoint& centre,
                                        int& radius)
{
    int v = 0;
    if (read.Number(v))
        centre.x = v;
    if (read.Number(v))
        centre.y = v;
    if (read.Number(v))
        SetFontNumber(o->m_Font, v);
    ReadAnalogKValues(read, this, o);
    ReadNumberInto(read, o->m_Angle);
    // The radius is taken as it comes: an empty field is 0.
    uint32_t r = 0;
    // Read straight from the message rather than through the KeepingReader, so an empty field does
    // not keep the starting radius. The cap keeps the value positive as an int.
    if (m->ReadUInt(r))
        radius = int(std::min<uint32_t>(r, 0x7FFF));
    ReadNumberInto(read, o->m_Frame);
    if (SendsColors())
        ReadKColors(read, {&o->m_BgColor, &o->m_ScaleColor, &o->m_NeedleColor});
}

int TOGrAnaSMeter_K700::Decode(TransferMessage* m, DGrAnaSMeter* o)
{
    SetDefaults(o);
    DPoint centre(0, 0);
    // Stands only if the radius cannot be read from the message at all.
    int radius = 30;
    KeepingReader read(m);
    ReadDialValues(read, m, o, centre, radius);
    if (IsBarColor1Supported(&o->m_BarColor1)) {
        ReadKColors(read, {&o->m_BarColor1, &o->m_BarColor2, &o->m_BarColor3});
        ReadRealsInto(read, o->m_BarValue1, o->m_BarValue2);
        ReadNumberInto(read, o->m_Indicator);
        // The background has been read by now, so the bar counts as shown if the indicator is not
        // the needle or any bar colour differs from it.
        const int bg = o->m_BgColor.GetValue();
        o->m_ShowBar.SetValue(o->m_Indicator.GetValue() != DGrAnaSMeter::Needle || o->m_BarColor1.GetValue() != bg ||
                              o->m_BarColor2.GetValue() != bg || o->m_BarColor3.GetValue() != bg);
    }
    ReadNumberInto(read, o->m_ObjectId);
    // Placed last because the layout depends on the angle, frame and indicator read above.
    PlaceReceivedDial(o, centre, radius);
    return 1;
}

void TOGrAnaSMeter_K700::PlaceReceivedDial(DGrAnaSMeter* o, DPoint centre, int radius)
{
    if (GetTerminal()->SupportsResizableSymbols() == 1) {
        // Turns the received corner back into the centre that LayoutMeter expects: (30, 30) with
        // radius 30 becomes (60, 60).
        centre.x += radius;
        centre.y += radius;
    }
    DRect box;
    if (LayoutMeter(o, box, centre, radius))
        o->SetRect(box);
}

void TOGrAnaSMeter_K300::PlaceReceivedDial(DGrAnaSMeter* o, DPoint centre, int radius)
{
    DRect box;
    if (!LayoutMeter(o, box, centre, radius))
        return;
    // Here the finished box is moved by the radius, instead of the centre before the layout as in
    // the colour family.
    if (GetTerminal()->SupportsResizableSymbols() == 1)
        box.Offset(DPoint(radius, radius));
    o->SetRect(box);
}

void TOGrAnaSMeter_K700::Draw(DGrAnaSMeter* o)
{
    TerminalDrawing* d = GetTerminalDrawing();
    DPoint c;
    int radius = 0;
    DRect box;
    // The second layout gives the box for the final centre and stores the font passed to the
    // drawing call below.
    if (!d || !PreviewDial(o, true, c, radius) || !LayoutMeter(o, box, c, radius))
        return;
    int colors[3] = {0, 0, 0}, indicator = 0;
    // For a hidden bar this yields the background colour three times.
    GetBarValues(o, colors, indicator);
    d->DrawSpeedometerAC(c.x, c.y, box.left, box.top, box.right, box.bottom, radius, o->m_Angle.GetValue(),
                         float(o->m_MinValue.GetValue()), float(o->m_MaxValue.GetValue()),
                         float(o->m_ScaleDiv.GetValue()), float(o->m_ScaleTic.GetValue()), o->m_Frame.GetValue(), 1, 1,
                         GetFontNumber(o->m_Font), PreviewColor(o->m_BgColor), PreviewColor(o->m_ScaleColor),
                         PreviewColor(o->m_NeedleColor), colors[0], colors[1], colors[2],
                         float(o->m_BarValue1.GetValue()), float(o->m_BarValue2.GetValue()), indicator);
}

void TOGrAnaSMeter_K300::Draw(DGrAnaSMeter* o)
{
    TerminalDrawing* d = GetTerminalDrawing();
    DPoint c;
    int radius = 0;
    if (!d || !PreviewDial(o, true, c, radius))
        return;
    DRect box;
    int font = 0;
    // The monochrome layout takes the corner of the dial's square, while the drawing call below
    // takes the centre.
    if (!d->LayoutSpeedometerA(c.x - radius, c.y - radius, radius, o->m_Angle.GetValue(), o->m_Frame.GetValue(),
                               box.left, box.top, box.right, box.bottom, font))
        return;
    // Replaces the font stored by the layout inside PreviewDial, so the object keeps the one
    // actually drawn.
    SetFontNumber(o->m_Font, font);
    d->DrawSpeedometerA(c.x, c.y, box.left, box.top, box.right, box.bottom, radius, o->m_Angle.GetValue(),
                        float(o->m_MinValue.GetValue()), float(o->m_MaxValue.GetValue()),
                        float(o->m_ScaleDiv.GetValue()), float(o->m_ScaleTic.GetValue()), o->m_Frame.GetValue(), 1, 1,
                        font);
}
