/*
 * Sizes, checks and previews slider objects for several terminal models and converts them to and
 * from transfer records. The base works from a groove rectangle, derived from the object's
 * rectangle, scale labels and frame, which feeds both its record and its preview. The 110 variant
 * takes the groove from the terminal drawing when there is one. The K series has its own record,
 * fitting and preview, adding colours, a security level and an object id. Record fields are told
 * apart by position, so each writer and its reader must keep the same order.
 */
#include "encoders/TOGrAnaSlide.h"

#include "docmodel/ErrorCodes.h"
#include "encoders/AnalogKRecord.h"
#include "encoders/CurrentEncoder.h"
#include "encoders/DifferenceSize.h"
#include "encoders/InstrumentChecks.h"
#include "platform/base/CLocale.h"
#include "project/Globals.h"
#include "render/DrawLibBGeometry.h"
#include "render/TerminalDrawing.h"
#include "screenobjects/DGeometry.h"
#include "screenobjects/DGrAnaSlide.h"
#include "terminals/Terminal.h"
#include "transfer/TransferMessage.h"

#include <algorithm>
#include <cstdint>

TOGrAnaSlide* GetCurrentAnaSlideEncoder() { return CurrentEncoder<TOGrAnaSlide>(&Terminal::GetGrAnaSlideEncoder); }

// The size follows the direction already stored, so the direction has to be set first. An object
// of another type is left as it is.
void TOGrAnaSlide::SetDefaultSize(DBase* object)
{
    auto* o = dynamic_cast<DGrAnaSlide*>(object);
    if (!o)
        return;
    const bool right = o->m_Direction.GetValue() == DGrAnaSlide::Right;
    o->SetWidth(right ? 120 : 40);
    o->SetHeight(right ? 35 : 100);
}

// Each check is handed over as a lambda next to the field's applicability, so the helper can
// decide whether to run it. The offending field is reported through the reference given to the
// helper.
int TOGrAnaSlide::Validate(DGrAnaSlide* o, const DDataField*& offending)
{
    InstrumentCheck check(GetTerminal(), offending);
    check.Step(o->m_IO, IsFieldApplicable(&o->m_IO), [&] { return CheckIO(o->m_IO); })
        .Step(o->m_Direction, IsFieldApplicable(&o->m_Direction), [&] { return CheckDirection(o->m_Direction); });
    // StepScaleFields hands the same chain back, so the colour steps follow the scale fields.
    // Range and Scale come last because they weigh several fields against each other rather than
    // one alone.
    StepScaleFields(check, o)
        .Step(o->m_BgColor, IsBgColorApplicable(&o->m_BgColor), [&] { return CheckBgColor(o->m_BgColor); })
        .Step(o->m_ScaleColor, IsScaleColorApplicable(&o->m_ScaleColor),
              [&] { return CheckScaleColor(o->m_ScaleColor); })
        .Step(o->m_ButtonColor, IsButtonColorApplicable(&o->m_ButtonColor),
              [&] { return CheckButtonColor(o->m_ButtonColor); })
        .SecurityLevel(o->m_SecurityLevel)
        .Range(o->m_MinValue, o->m_MaxValue, true)
        .Scale(o->m_ScaleDiv, o->m_ScaleTic, o->m_MinValue, o->m_MaxValue);
    return check.Code();
}

// 0 means valid. Up and Right are the two directions the record code can express; another value
// would be sent as Up.
int TOGrAnaSlide::CheckDirection(const DEnumerated& direction)
{
    const int d = direction.GetValue();
    return d == DGrAnaSlide::Up || d == DGrAnaSlide::Right ? 0 : kErrEntryNotValid;
}

void TOGrAnaSlide::SetDefaults(DGrAnaSlide* o)
{
    SetScaleDefaults(o);
    o->m_Man.SetValue(0);
    o->m_Direction.SetValue(DGrAnaSlide::Up);
    o->m_Frame.SetValue(DFFrame::Raised);
}

// Enlarges a requested rectangle that is too small for the current direction, scale and frame; a
// larger one keeps its size. Those fields must be set before the call, as changing them later does
// not refit the object.
void TOGrAnaSlide::SetRect(DGrAnaSlide* o, const DRect& r)
{
    const bool scale = o->m_ScaleDiv.GetValue() != 0.0;
    const bool framed = o->m_Frame.GetValue() != DFFrame::NoFrame;
    int minWidth = 0, minHeight = 0;
    if (o->m_Direction.GetValue() == DGrAnaSlide::Right) {
        minWidth = 24;
        // With scale and frame the least height is 11 + 10 = 21, without either it is 5.
        minHeight = (scale ? 11 : 5) + (framed ? 10 : 0);
    } else {
        const int label = scale ? GeneralNumberLength(o->m_MaxValue.GetValue()) : 0;
        // One character more than the label, at 6 pixels each: a label of 3 gives (3 + 1) * 6 =
        // 24, or 30 with a frame.
        minWidth = (label + 1) * 6 + (framed ? 6 : 0);
        minHeight = 24;
    }
    DRect fitted = r;
    if (fitted.Width() < minWidth)
        fitted.SetWidth(minWidth);
    if (fitted.Height() < minHeight)
        fitted.SetHeight(minHeight);
    // The qualified call bypasses virtual dispatch, so the fitted rectangle goes straight to the
    // base class's version.
    o->DGrObject::SetRect(fitted);
}

// ----- record

IMPLEMENT_RECORD_IO(TOGrAnaSlide, DGrAnaSlide, WriteRecord, ReadRecord)

int TOGrAnaSlide::DirectionToCode(int direction) { return direction == DGrAnaSlide::Right ? 1 : 0; }

// Any code but 1 becomes Up, so a received direction is one that CheckDirection accepts.
int TOGrAnaSlide::CodeToDirection(int code) { return code == 1 ? DGrAnaSlide::Right : DGrAnaSlide::Up; }

// Sends the groove's rectangle instead of the object's own. A failed head stops the record before
// the direction, manual flag and frame, and gives 0.
int TOGrAnaSlide::WriteRecord(TransferMessage* m, DGrAnaSlide* o)
{
    int l = 0, t = 0, r = 0, b = 0;
    GetSliderRect(o, l, t, r, b);
    return WriteAnalogHead(m, this, o, l, t, r, b) && WriteInts(m, {DirectionToCode(o->m_Direction.GetValue()),
                                                                    o->m_Man.GetValue() ? 1 : 0, o->m_Frame.GetValue()})
               ? 1
               : 0;
}

// Takes the fields after the head in the order WriteRecord sends them: direction, manual flag,
// frame. A non-zero flag is stored as 1.
int TOGrAnaSlide::ReadRecord(TransferMessage* m, DGrAnaSlide* o)
{
    auto number = [m] { return ReadWholeNumber(m); };
    ReadAnalogHead(m, this, o, number);
    o->m_Direction.SetValue(CodeToDirection(number()));
    o->m_Man.SetValue(number() != 0);
    o->m_Frame.SetValue(number());
    return 1;
}

// ----- groove area and preview

void TOGrAnaSlide::GetSliderRect(const DGrAnaSlide* o, int& left, int& top, int& right, int& bottom)
{
    int w = 0, h = 0;
    GetFontCellSizeB(0, w, h);
    // The longer text of the two limits sets the room for labels: -100 and 50 give 4 and 2
    // characters, so n is 4. The \"%g\" form can shorten large values, as 1000000 becomes 1e+06
    // with 5 characters.
    const int n =
        int(std::max(CFormat("%g", o->m_MinValue.GetValue()).size(), CFormat("%g", o->m_MaxValue.GetValue()).size()));
    const bool scale = o->m_ScaleDiv.GetValue() != 0.0;
    const bool framed = o->m_Frame.GetValue() != DFFrame::NoFrame;
    if (o->m_Direction.GetValue() == DGrAnaSlide::Right) {
        // Half a label is kept free at both ends. With w = 6 and n = 4 that is 12, and 17 with a
        // frame.
        int a = uint8_t(scale ? w * n / 2 : 0);
        // The minimum of 7 leaves room for the knob, which Draw extends 7 pixels to either side of
        // the groove's end.
        a = uint8_t(std::max(a, 7) + (framed ? 5 : 0));
        left = o->GetX() + a;
        right = o->GetRight() - a;
        top = o->GetY() + 3 + (scale ? h : 0) + (framed ? 6 : scale ? 1 : -1);
        bottom = o->GetBottom() - (framed ? 6 : 0);
    } else {
        // Here the whole label stands left of the groove: w = 6 and n = 4 give 24 + 3 = 27, or 32
        // with a frame.
        const int a = uint8_t((scale ? w * n + 3 : 2) + (framed ? 5 : 0));
        left = o->GetX() + a;
        right = o->GetRight() - (framed ? 6 : 0);
        // The 7 pixels above and below serve the knob's half length, as at the ends of a
        // horizontal groove.
        top = o->GetY() + 7 + (framed ? 6 : 0);
        bottom = o->GetBottom() - 7 - (framed ? 6 : 0);
    }
}

// Whole-number scale drawing is enough only for a word value with offset 0 and gain 1; a gain of
// 0.5, for example, selects the real form.
int TOGrAnaSlide::HasRealScale(const DGrAnaSlide* o) const
{
    return o->m_Offset.GetValue() != 0.0 || o->m_Gain.GetValue() != 1.0 || !o->m_IO.HasWordDatatype() ? 1 : 0;
}

// Returns null without a terminal drawing and then leaves the four coordinates untouched, so
// callers test the result before using them.
TerminalDrawing* TOGrAnaSlide::PreviewGroove(const DGrAnaSlide* o, int& l, int& t, int& r, int& b)
{
    TerminalDrawing* d = GetTerminalDrawing();
    if (d)
        GetSliderRect(o, l, t, r, b);
    return d;
}

// Paints from back to front: scale, framed background, groove, knob. Moving the background fill
// later would cover the groove and knob.
void TOGrAnaSlide::Draw(DGrAnaSlide* o)
{
    int l = 0, t = 0, r = 0, b = 0;
    TerminalDrawing* d = PreviewGroove(o, l, t, r, b);
    if (!d)
        return;
    const bool right = o->m_Direction.GetValue() == DGrAnaSlide::Right;
    const bool framed = o->m_Frame.GetValue() != DFFrame::NoFrame;
    const float min = float(o->m_MinValue.GetValue()), max = float(o->m_MaxValue.GetValue());
    const float tic = float(o->m_ScaleTic.GetValue()), division = float(o->m_ScaleDiv.GetValue());
    const int orientation = right ? 2 : 0;
    if (HasRealScale(o))
        d->DrawScaleFloatB(l, t, r, b, orientation, min, max, tic, division);
    else
        d->DrawScaleB(l, t, r, b, orientation, int(min), int(max), int(tic), int(division));
    if (right) {
        if (framed) {
            d->DrawRectangleB(l - 8, t, r + 8, b);
            d->SetLinePatternB(1);
            d->FillBoxB(l - 7, t + 1, r + 7, b - 1);
            // Back to pattern 0 before the frame, groove and knob are drawn, or they would be
            // drawn under the fill's pattern setting.
            d->SetLinePatternB(0);
            d->DrawFrame3DB(o->GetX(), o->GetY(), o->GetRight(), o->GetBottom());
        }
        // The groove is a three-pixel band around the middle: t = 20 and b = 40 give m = 30, an
        // outline from 29 to 31 and a line at 30. The knob is drawn at the left end.
        const int m = (t + b) / 2;
        d->DrawRectangleB(l, m - 1, r, m + 1);
        d->DrawLineB(l + 1, m, r - 1, m);
        d->DrawSliderKnobB(l - 7, t, l + 7, b, 0);
    } else {
        if (framed) {
            d->SetLinePatternB(1);
            d->FillBoxB(l + 1, t - 7, r - 1, b + 7);
            d->SetLinePatternB(0);
            d->DrawRectangleB(l, t - 8, r, b + 8);
            d->DrawFrame3DB(o->GetX(), o->GetY(), o->GetRight(), o->GetBottom());
        }
        const int m = (l + r) / 2;
        d->DrawRectangleB(m - 1, t, m + 1, b);
        d->DrawLineB(m, t + 1, m, b - 1);
        // The knob sits at the groove's bottom end, reaching 7 pixels past it on both sides.
        d->DrawSliderKnobB(l, b - 7, r, b + 7, 1);
    }
}

// Without a terminal drawing the base geometry stands in, so a groove can still be computed when
// nothing can be previewed.
void TOGrAnaSlide_110::GetSliderRect(const DGrAnaSlide* o, int& left, int& top, int& right, int& bottom)
{
    TerminalDrawing* d = GetTerminalDrawing();
    if (!d) {
        TOGrAnaSlide::GetSliderRect(o, left, top, right, bottom);
        return;
    }
    d->LayoutSliderB(o->GetX(), o->GetY(), o->GetRight(), o->GetBottom(), o->m_Frame.GetValue(),
                     DirectionToCode(o->m_Direction.GetValue()), float(o->m_MinValue.GetValue()),
                     float(o->m_MaxValue.GetValue()), float(o->m_ScaleDiv.GetValue()), left, top, right, bottom);
}

// The drawing library paints the whole slider in one call, given both the object's rectangle and
// the groove inside it.
void TOGrAnaSlide_110::Draw(DGrAnaSlide* o)
{
    int l = 0, t = 0, r = 0, b = 0;
    TerminalDrawing* d = PreviewGroove(o, l, t, r, b);
    if (!d)
        return;
    d->DrawSliderB(o->GetX(), o->GetY(), o->GetRight(), o->GetBottom(), l, t, r, b, float(o->m_MinValue.GetValue()),
                   float(o->m_MaxValue.GetValue()), float(o->m_ScaleTic.GetValue()), float(o->m_ScaleDiv.GetValue()),
                   DirectionToCode(o->m_Direction.GetValue()), o->m_Frame.GetValue(), 1, HasRealScale(o));
}

// ----- K series

int TOGrAnaSlide_K700::IsButtonColorApplicable(const DDataField*) { return GetTerminal()->IsColor(); }
// Colour fields apply according to the terminal, which steers Validate and GetSize. Whether the
// record carries them is decided separately by SendsColors.
int TOGrAnaSlide_K700::IsScaleColorApplicable(const DDataField*) { return GetTerminal()->IsColor(); }
int TOGrAnaSlide_K700::IsBgColorApplicable(const DDataField*) { return GetTerminal()->IsColor(); }
int TOGrAnaSlide_K700::CheckButtonColor(const DFColor& color) { return GetTerminal()->ValidateColor(color); }
int TOGrAnaSlide_K700::CheckScaleColor(const DFColor& color) { return GetTerminal()->ValidateColor(color); }
int TOGrAnaSlide_K700::CheckBgColor(const DFColor& color) { return GetTerminal()->ValidateColor(color); }

// Also the starting state for ReadRecord, so a default changed here also changes what a field
// absent from a record ends up as.
void TOGrAnaSlide_K700::SetDefaults(DGrAnaSlide* o)
{
    TOGrAnaSlide_110::SetDefaults(o);
    Terminal* t = GetTerminal();
    o->m_Frame.SetValue(DFFrame::Raised);
    o->m_BgColor.SetValue(t->GetDefaultColor1());
    o->m_ScaleColor.SetValue(t->GetDefaultColor2());
    o->m_ButtonColor.SetValue(t->GetDefaultColor9());
    o->m_SecurityLevel.SetValue(0);
}

// The direction is set after the K700 defaults, which would otherwise put it back to Up.
void TOGrAnaSlide_K300::SetDefaults(DGrAnaSlide* o)
{
    TOGrAnaSlide_K700::SetDefaults(o);
    o->m_Direction.SetValue(DGrAnaSlide::Right);
}

// Built by comparing the object with a second slide, fresh. A field left out of this chain has no
// influence on the size, so a new record field needs an entry here too.
int TOGrAnaSlide_K700::GetSize(const DBase* object)
{
    return SizeByDifference<DGrAnaSlide>(
        GetTerminal(), object, [this](DifferenceSize& size, const DGrAnaSlide& o, const DGrAnaSlide& fresh) {
            size.Edges(o, fresh)
                .Scale(o, fresh)
                .Values(o, fresh, &DGrAnaSlide::m_Frame, &DGrAnaSlide::m_Man, &DGrAnaSlide::m_Direction)
                .Color(IsBgColorApplicable(&o.m_BgColor), o.m_BgColor.GetValue(), fresh.m_BgColor.GetValue())
                .Color(IsScaleColorApplicable(&o.m_ScaleColor), o.m_ScaleColor.GetValue(),
                       fresh.m_ScaleColor.GetValue())
                .Color(IsButtonColorApplicable(&o.m_ButtonColor), o.m_ButtonColor.GetValue(),
                       fresh.m_ButtonColor.GetValue())
                .SecurityLevel(o.m_SecurityLevel, fresh.m_SecurityLevel)
                .Dynamics(o);
        });
}

// The chain stops at the first failed write and returns 0. Without SendsColors the three colours
// are skipped and the security level follows the frame directly.
int TOGrAnaSlide_K700::WriteRecord(TransferMessage* m, DGrAnaSlide* o)
{
    return WriteAnalogKHead(m, this, o) && WriteAnalogValues(m, this, o) &&
                   m->WriteInt(DirectionToCode(o->m_Direction.GetValue())) &&
                   m->WriteInt(o->m_Man.GetValue() ? 1 : 0) && m->WriteInt(o->m_Frame.GetValue()) &&
                   (!SendsColors() || WriteKColors(m, {&o->m_BgColor, &o->m_ScaleColor, &o->m_ButtonColor})) &&
                   WriteUnsignedFields(m, o->m_SecurityLevel, o->m_ObjectId)
               ? 1
               : 0;
}

// Starts from the defaults, so a direction or manual flag that cannot be read keeps its default
// value. The result is 1 even then.
int TOGrAnaSlide_K700::ReadRecord(TransferMessage* m, DGrAnaSlide* o)
{
    SetDefaults(o);
    KeepingReader r(m);
    ReadAnalogKHead(r, this, o);
    int v = 0;
    if (r.Number(v))
        o->m_Direction.SetValue(CodeToDirection(v));
    if (r.Number(v))
        o->m_Man.SetValue(v != 0);
    ReadNumberInto(r, o->m_Frame);
    // Must use the same condition as WriteRecord; otherwise the security level and object id would
    // be taken for colours.
    if (SendsColors())
        ReadKColors(r, {&o->m_BgColor, &o->m_ScaleColor, &o->m_ButtonColor});
    ReadNumbersInto(r, o->m_SecurityLevel, o->m_ObjectId);
    return 1;
}

// Tries layouts at growing sizes until the groove is at least 7 pixels in both directions. Without
// a terminal drawing the loop is skipped and the requested size stands.
void TOGrAnaSlide_K700::SetRect(DGrAnaSlide* o, const DRect& r)
{
    TerminalDrawing* d = GetTerminalDrawing();
    int W = r.Width(), H = r.Height();
    // Each pass widens or heightens by what the groove lacks (at least a
    // pixel); a layout that never gives room ends after a bounded number.
    for (int pass = 0; d && pass < 256; ++pass) {
        int l = 0, t = 0, gr = 0, gb = 0, font = 0;
        d->LayoutSliderAC(1, 1, W, H, l, t, gr, gb, font, float(o->m_MinValue.GetValue()),
                          float(o->m_MaxValue.GetValue()), DirectionToCode(o->m_Direction.GetValue()),
                          float(o->m_ScaleDiv.GetValue()), o->m_Frame.GetValue());
        // With l = 20 and gr = 22 the groove lacks 5 pixels, and W grows by 20 - 22 + 7 = 5.
        // Height is looked at only in a pass where the width suffices.
        if (gr - 6 <= l)
            W += l - gr + 7;
        else if (gb - 6 <= t)
            H += t - gb + 7;
        else
            break;
    }
    DRect fitted = r;
    if (fitted.Width() < W)
        fitted.SetWidth(W);
    if (fitted.Height() < H)
        fitted.SetHeight(H);
    o->DGrObject::SetRect(fitted);
}

void TOGrAnaSlide_K700::Draw(DGrAnaSlide* o)
{
    TerminalDrawing* d = GetTerminalDrawing();
    if (!d)
        return;
    int l = 0, t = 0, r = 0, b = 0, font = 0;
    const float min = float(o->m_MinValue.GetValue()), max = float(o->m_MaxValue.GetValue());
    const float tic = float(o->m_ScaleTic.GetValue()), division = float(o->m_ScaleDiv.GetValue());
    const int direction = DirectionToCode(o->m_Direction.GetValue());
    // The layout and the drawing call below must come from the same family, as the layout's groove
    // and font are passed on to the drawing.
    const auto layout = SendsColors() ? &TerminalDrawing::LayoutSliderAC : &TerminalDrawing::LayoutSliderA;
    (d->*layout)(o->GetX(), o->GetY(), o->GetRight(), o->GetBottom(), l, t, r, b, font, min, max, direction, division,
                 o->m_Frame.GetValue());
    // The preview changes the object: the font chosen by the layout is stored in it.
    SetFontNumber(o->m_Font, font);
    if (SendsColors())
        d->DrawSliderAC(o->GetX(), o->GetY(), o->GetRight(), o->GetBottom(), l, t, r, b, font, min, max, tic, division,
                        direction, o->m_Frame.GetValue(), 1, PreviewColor(o->m_BgColor), PreviewColor(o->m_ScaleColor),
                        PreviewColor(o->m_ButtonColor));
    else
        d->DrawSliderA(o->GetX(), o->GetY(), o->GetRight(), o->GetBottom(), l, t, r, b, font, min, max, tic, division,
                       direction, o->m_Frame.GetValue(), 1);
}
