/*
 * Turns a bar graph into its record and back, checks it, fits it to the display and draws its
 * preview. The record forms share WriteValues and differ in what stands before and after it. The
 * base form works out the inner bar itself in GetBarRect, while the K series asks the drawing
 * library for it, both for the preview and when a rectangle is set. The K700 and K300 readers
 * share one function that is told which fields to expect, so a field added to either writer needs
 * its place there too.
 */
#include "encoders/TOGrAnaBar.h"

#include "docmodel/ErrorCodes.h"
#include "encoders/AnalogKRecord.h"
#include "encoders/CurrentEncoder.h"
#include "encoders/DifferenceSize.h"
#include "platform/base/CLocale.h"
#include "project/DMain.h"
#include "project/Globals.h"
#include "render/TerminalDrawing.h"
#include "screenobjects/DGrAnaBar.h"
#include "terminals/Hardware.h"
#include "terminals/Terminal.h"
#include "transfer/TransferMessage.h"

#include <algorithm>
#include <memory>

namespace {

// Two codes stand for a pass, 0 and kErrAccepted, so a check's result must not be tested for
// non-zero alone.
bool anaBarFailed(int code) { return code != 0 && code != kErrAccepted; }

bool isUpOrDown(int direction) { return direction == DGrAnaBar::Up || direction == DGrAnaBar::Down; }

} // namespace

TOGrAnaBar* GetCurrentAnaBarEncoder() { return CurrentEncoder<TOGrAnaBar>(&Terminal::GetGrAnaBarEncoder); }

// ----- TOGrAnaBar: record

IMPLEMENT_RECORD_IO(TOGrAnaBar, DGrAnaBar, WriteRecord, ReadRecord)

int TOGrAnaBar::WriteValues(TransferMessage* m, DGrAnaBar* o)
{
    // Scale and box go out as stored, indicator and direction as codes. The readers take these
    // four in the same order, so moving one here would shift the fields after it.
    return WriteAnalogValues(m, this, o) &&
           WriteInts(m, {IndicatorToCode(o->m_Indicator.GetValue()), o->m_Scale.GetValue(), o->m_Box.GetValue(),
                         DirectionToCode(o->m_Direction.GetValue())});
}

int TOGrAnaBar::WriteRecord(TransferMessage* m, DGrAnaBar* o)
{
    // The record carries two rectangles, the object's outer edges and then the bar inside them.
    // The inner one is worked out afresh for each write and is not kept in the object.
    int left = 0, top = 0, right = 0, bottom = 0;
    GetBarRect(o, left, top, right, bottom);
    return WriteInts(m, {o->GetX(), o->GetY(), o->GetRight(), o->GetBottom(), left, top, right, bottom}) &&
                   WriteValues(m, o) && WriteInts(m, {PatternToCode(o->m_Pattern.GetValue()), o->m_Frame.GetValue()})
               ? 1
               : 0;
}

int TOGrAnaBar::ReadRecord(TransferMessage* m, DGrAnaBar* o)
{
    // Every field is stored as it came; an empty one as 0 or no address.
    auto number = [&]() { return ReadUnsignedNumber(m); };
    // Each call of number takes the next field from the message, so the statements below must stay
    // in the order of WriteRecord. ReadAnalogHead covers what comes before the indicator.
    ReadAnalogHead(m, this, o, number);
    o->m_Indicator.SetValue(CodeToIndicator(number()));
    o->m_Scale.SetValue(number() != 0);
    o->m_Box.SetValue(number() != 0);
    o->m_Direction.SetValue(CodeToDirection(number()));
    CodeToPattern(number(), o->m_Pattern);
    o->m_Frame.SetValue(number());
    return 1;
}

int TOGrAnaBar::IndicatorToCode(int indicator)
{
    // A value outside MinMax to Min is sent as 0, which reads back as None. CodeToIndicator adds
    // the one again, so a stored 3 travels as 2 and returns as 3.
    return indicator >= DGrAnaBar::MinMax && indicator <= DGrAnaBar::Min ? indicator - 1 : 0;
}

int TOGrAnaBar::DirectionToCode(int direction)
{
    // Up, like a value out of range, is sent as 0. GetBarRect relies on these codes: 0 and 1 are
    // the vertical directions, 2 and 3 the horizontal ones.
    return direction >= DGrAnaBar::Down && direction <= DGrAnaBar::Left ? direction - 1 : 0;
}

int TOGrAnaBar::CodeToIndicator(int code) { return code >= 1 && code <= 3 ? code + 1 : DGrAnaBar::None; }

int TOGrAnaBar::CodeToDirection(int code) { return code >= 1 && code <= 3 ? code + 1 : DGrAnaBar::Up; }

// Starts from the object's edges and takes off room for frame, indicator and scale, each on top of
// the last. An Up bar from (0, 0) to (44, 99), framed, without indicator, with a scale of 0 to 100
// divided by 25 has labels of up to 3 characters: left is 5 + 5 x 3 + 4 = 24, right 44 - 5 = 39,
// top 6 + 2 = 8 and bottom 99 - 6 - 2 = 91.
void TOGrAnaBar::GetBarRect(const DGrAnaBar* o, int& left, int& top, int& right, int& bottom)
{
    left = o->GetX();
    top = o->GetY();
    right = o->GetRight();
    bottom = o->GetBottom();
    // The cell of the scale font and the longest scale label.
    const int w = 5, h = 5;
    int n = 0;
    // The two limits and the division stand for all labels: 0, 100 and 25 have 1, 3 and 2
    // characters, so n is 3, and a minimum of -12.5 would make it 5. Without a division n stays 0.
    if (o->m_ScaleDiv.GetValue() != 0.0) {
        for (double value : {o->m_MinValue.GetValue(), o->m_MaxValue.GetValue(), o->m_ScaleDiv.GetValue()})
            n = std::max(n, int(CString(CFormat("%g", double(float(value))).c_str()).GetLength()));
    }
    const int d = DirectionToCode(o->m_Direction.GetValue());
    const int i = IndicatorToCode(o->m_Indicator.GetValue());
    const bool framed = o->m_Frame.GetValue() != 0;
    const bool scale = o->m_Scale.GetValue() != 0;
    const bool divided = o->m_ScaleDiv.GetValue() != 0.0;
    // Horizontal bars give up 9 pixels at the top for the labels and half a label's width at each
    // end; 3 characters take 5 x 3 / 2 = 7, rounded down. A scale without divisions costs them
    // nothing.
    if (d == 2 || d == 3) {
        if (framed) {
            left += 3;
            right -= 3;
            top += 5;
            bottom -= 5;
        }
        if (i != 0)
            bottom -= 7;
        if (scale && divided) {
            top += h + 4;
            left += w * n / 2;
            right -= w * n / 2;
        }
    } else if (d == 0 || d == 1) {
        if (framed) {
            left += 5;
            right -= 5;
            top += h / 2 + 4;
            bottom -= h / 2 + 4;
        }
        if (i != 0)
            right -= 7;
        // A vertical scale takes half a character's height at top and bottom even without
        // divisions; only labels take width on the left.
        if (scale) {
            top += h / 2;
            bottom -= h / 2;
            if (divided)
                left += w * n + 4;
        }
    }
}

// ----- TOGrAnaBar: defaults, checks, geometry

void TOGrAnaBar::SetDefaultSize(DBase* object)
{
    // An object of another kind is left as it is. The size follows the direction, so the direction
    // has to be set before this call.
    auto* o = dynamic_cast<DGrAnaBar*>(object);
    if (!o)
        return;
    const int direction = o->m_Direction.GetValue();
    const bool horizontal = direction == DGrAnaBar::Right || direction == DGrAnaBar::Left;
    o->SetWidth(horizontal ? 120 : 45);
    o->SetHeight(horizontal ? 35 : 100);
}

void TOGrAnaBar::SetDefaults(DGrAnaBar* o)
{
    // The K-series defaults call this method first and then replace the frame, and for the K300
    // also the direction, so later values win.
    SetScaleDefaults(o);
    o->m_Scale.SetValue(1);
    o->m_Box.SetValue(1);
    o->m_Direction.SetValue(DGrAnaBar::Up);
    o->m_Indicator.SetValue(DGrAnaBar::None);
    o->m_Frame.SetValue(0);
    o->m_Pattern.SetValue(DFPattern::Solid);
}

int TOGrAnaBar::CheckFrame(const DEnumerated& frame)
{
    Terminal* t = GetTerminal();
    // Without a terminal no frame type can be confirmed, so the frame is refused.
    return t ? t->ValidateFrameType(frame) : kErrIllegalFrameType;
}

int TOGrAnaBar::CheckIndicator(const DEnumerated& indicator)
{
    return indicator.GetValue() >= 1 && indicator.GetValue() <= 4 ? 0 : kErrEntryNotValid;
}

int TOGrAnaBar::CheckDirection(const DEnumerated& direction)
{
    return direction.GetValue() >= 1 && direction.GetValue() <= 4 ? 0 : kErrEntryNotValid;
}

int TOGrAnaBar::Validate(DGrAnaBar* o, const DDataField*& offending)
{
    // Each check runs only where the model has the field; the first
    // failure ends the walk.
    int code = 0;
    // The check comes as a callable so that it is not run after a failure or where the field does
    // not apply. offending is written only on a failure, and the order of the calls below decides
    // which field is reported when several are wrong.
    auto step = [&](const DDataField& field, int applies, auto check) {
        if (code == 0 && applies) {
            const int c = check();
            if (anaBarFailed(c)) {
                code = c;
                offending = &field;
            }
        }
    };
    step(o->m_IO, IsFieldApplicable(&o->m_IO), [&] { return CheckIO(o->m_IO); });
    step(o->m_Direction, IsFieldApplicable(&o->m_Direction), [&] { return CheckDirection(o->m_Direction); });
    step(o->m_Indicator, IsFieldApplicable(&o->m_Indicator), [&] { return CheckIndicator(o->m_Indicator); });
    step(o->m_Offset, IsFieldApplicable(&o->m_Offset), [&] { return CheckOffset(o->m_Offset); });
    step(o->m_Gain, IsFieldApplicable(&o->m_Gain), [&] { return CheckGain(o->m_Gain); });
    step(o->m_MinValue, IsFieldApplicable(&o->m_MinValue), [&] { return CheckMinValue(o->m_MinValue); });
    step(o->m_MaxValue, IsFieldApplicable(&o->m_MaxValue), [&] { return CheckMaxValue(o->m_MaxValue); });
    step(o->m_Frame, IsFieldApplicable(&o->m_Frame), [&] { return CheckFrame(o->m_Frame); });
    step(o->m_BgColor, IsBgColorApplicable(&o->m_BgColor), [&] { return CheckBgColor(o->m_BgColor); });
    step(o->m_ScaleColor, IsScaleColorApplicable(&o->m_ScaleColor), [&] { return CheckScaleColor(o->m_ScaleColor); });
    step(o->m_FillColor, IsFillColorApplicable(&o->m_FillColor), [&] { return CheckFillColor(o->m_FillColor); });
    if (code)
        return code;
    // The limits are compared only after each has passed its own check. Both errors point at the
    // minimum: 100 to 50 gives kErrMinNotBelowMax, 50 to 50 gives kErrMinEqualsMax.
    const double min = o->m_MinValue.GetValue(), max = o->m_MaxValue.GetValue();
    if (max < min || max == min) {
        offending = &o->m_MinValue;
        return max < min ? kErrMinNotBelowMax : kErrMinEqualsMax;
    }
    Terminal* t = GetTerminal();
    TDisplay* display = t ? t->GetDisplay() : nullptr;
    // Runs last because it takes the division and the tic together with the limits, which are
    // known to be in order by now. It receives offending to name the field itself.
    return CheckScaleRange(o->m_ScaleDiv, o->m_ScaleTic, o->m_MinValue, o->m_MaxValue, offending,
                           display ? display->GetWidth() : 0);
}

void TOGrAnaBar::SetRect(DGrAnaBar* o, const DRect& r)
{
    DRect fitted = r;
    // With an indicator the drawing reaches one pixel beyond the object at both ends of the bar's
    // direction (see GetDrawRect), so that pixel is kept free. On a display 240 high the bottom is
    // held at 238 and the drawing then ends at 239, the last row.
    if (o->m_Indicator.GetValue() != DGrAnaBar::None) {
        int W = 0, H = 0;
        if (TDisplay* d = GetTerminal() ? GetTerminal()->GetDisplay() : nullptr) {
            W = d->GetWidth();
            H = d->GetHeight();
        }
        if (isUpOrDown(o->m_Direction.GetValue())) {
            fitted.top = std::max(fitted.top, 1);
            fitted.bottom = std::min(fitted.bottom, H - 2);
        } else {
            fitted.left = std::max(fitted.left, 1);
            fitted.right = std::min(fitted.right, W - 2);
        }
    }
    // The qualified name picks DGrObject's own SetRect, whatever DGrAnaBar defines under that
    // name.
    o->DGrObject::SetRect(fitted);
}

void TOGrAnaBar::GetDrawRect(const DGrAnaBar* o, DRect& out)
{
    o->GetRect(out);
    if (o->m_Indicator.GetValue() == DGrAnaBar::None)
        return;
    // Adds the pixel that SetRect kept free, so a top of 1 becomes 0. Only the copy in out grows;
    // the object keeps its rectangle.
    if (isUpOrDown(o->m_Direction.GetValue())) {
        --out.top;
        ++out.bottom;
    } else {
        --out.left;
        ++out.right;
    }
}

void TOGrAnaBar::Draw(DGrAnaBar* o)
{
    TerminalDrawing* d = GetTerminalDrawing();
    if (!d)
        return;
    // With neither scale nor frame the preview is a one-pixel outline. The line width is read
    // first and put back afterwards, so later drawing keeps its own. The box flag plays no part in
    // this choice, unlike in the K-series preview.
    if (!o->m_Scale.GetValue() && o->m_Frame.GetValue() == 0) {
        const int width = d->GetLineWidthB();
        d->SetLineWidthB(1);
        d->DrawRectangleB(o->GetX(), o->GetY(), o->GetRight(), o->GetBottom());
        d->SetLineWidthB(width);
        return;
    }
    // Real labels unless the value is a plain 16-bit integer.
    const int realScale =
        o->m_Offset.GetValue() != 0.0 || o->m_Gain.GetValue() != 1.0 || !o->m_IO.HasWordDatatype() ? 1 : 0;
    // Direction and indicator are passed as the codes the record uses, not as the stored values.
    d->DrawBarGraphB(o->GetX(), o->GetY(), o->GetRight(), o->GetBottom(), o->m_Box.GetValue(), o->m_Scale.GetValue(),
                     o->m_Frame.GetValue(), float(o->m_MinValue.GetValue()), float(o->m_MaxValue.GetValue()),
                     float(o->m_ScaleTic.GetValue()), float(o->m_ScaleDiv.GetValue()),
                     DirectionToCode(o->m_Direction.GetValue()), IndicatorToCode(o->m_Indicator.GetValue()), realScale);
}

namespace {

// The K-series layout of a candidate rectangle: the bar inside it and the
// scale font; false when there is no library to lay it out.
bool layOut(TOGrAnaBar* e, TerminalDrawing* d, const DGrAnaBar* o, const DRect& r, bool color, DRect& bar, int& font)
{
    if (!d)
        return false;
    // bar begins as the candidate itself and is then handed to the layout call, together with
    // font, to receive the result.
    bar = r;
    const float min = float(o->m_MinValue.GetValue()), max = float(o->m_MaxValue.GetValue());
    const float division = float(o->m_ScaleDiv.GetValue());
    const int direction = e->DirectionToCode(o->m_Direction.GetValue());
    const int indicator = e->IndicatorToCode(o->m_Indicator.GetValue());
    const int scale = o->m_Scale.GetValue(), frame = o->m_Frame.GetValue();
    const int done = color ? d->LayoutBarGraphAC(r.left, r.top, r.right, r.bottom, scale, frame, min, max, division,
                                                 direction, indicator, bar.left, bar.top, bar.right, bar.bottom, font)
                           : d->LayoutBarGraphA(r.left, r.top, r.right, r.bottom, scale, frame, min, max, division,
                                                direction, indicator, bar.left, bar.top, bar.right, bar.bottom, font);
    // A zero from the library counts as no layout, just like a missing library: the preview then
    // leaves the object's font alone, and SetRect ends its passes.
    return done != 0;
}

// The K-series preview: the layout's font is kept in the object, then the
// outline alone or the whole bar graph.
void drawKSeries(TOGrAnaBar* e, DGrAnaBar* o, bool color)
{
    TerminalDrawing* d = GetTerminalDrawing();
    if (!d)
        return;
    DRect r;
    o->GetRect(r);
    DRect bar = r;
    int font = e->GetFontNumber(o->m_Font);
    if (layOut(e, d, o, r, color, bar, font))
        e->SetFontNumber(o->m_Font, font);
    // All three parts must be off for the outline alone; a box by itself already calls for the
    // full drawing. Colour and monochrome drawing have separate line widths, so each branch saves
    // and restores its own.
    if (o->m_Frame.GetValue() == 0 && !o->m_Box.GetValue() && !o->m_Scale.GetValue()) {
        if (color) {
            const int width = d->GetLineWidth();
            d->SetLineWidth(1);
            d->DrawRectOutline(r.left, r.top, r.right, r.bottom, e->PreviewColor(o->m_BgColor));
            d->SetLineWidth(width);
        } else {
            const int width = d->GetLineWidthA();
            d->SetLineWidthA(1);
            d->DrawRectangleA(r.left, r.top, r.right, r.bottom, 0);
            d->SetLineWidthA(width);
        }
        return;
    }
    const int box = o->m_Box.GetValue(), scale = o->m_Scale.GetValue(), frame = o->m_Frame.GetValue();
    const float min = float(o->m_MinValue.GetValue()), max = float(o->m_MaxValue.GetValue());
    const float tic = float(o->m_ScaleTic.GetValue()), division = float(o->m_ScaleDiv.GetValue());
    const int direction = e->DirectionToCode(o->m_Direction.GetValue());
    if (color)
        d->DrawBarGraphAC(r.left, r.top, r.right, r.bottom, box, scale, frame, min, max, tic, division, direction,
                          bar.left, bar.top, bar.right, bar.bottom, font, e->PreviewColor(o->m_BgColor),
                          e->PreviewColor(o->m_ScaleColor));
    else
        d->DrawBarGraphA(r.left, r.top, r.right, r.bottom, box, scale, frame, min, max, tic, division, direction,
                         bar.left, bar.top, bar.right, bar.bottom, font);
}

} // namespace

// ----- TOGrAnaBar_K700

int TOGrAnaBar_K700::IsFillColorApplicable(const DDataField*) { return GetTerminal()->IsColor(); }
// The same answer decides whether Validate checks the colour and whether GetSize counts it. The
// K700 record sends its colours without asking.
int TOGrAnaBar_K700::IsScaleColorApplicable(const DDataField*) { return GetTerminal()->IsColor(); }
int TOGrAnaBar_K700::IsBgColorApplicable(const DDataField*) { return GetTerminal()->IsColor(); }
int TOGrAnaBar_K700::CheckFillColor(const DFColor& color) { return GetTerminal()->ValidateColor(color); }
int TOGrAnaBar_K700::CheckScaleColor(const DFColor& color) { return GetTerminal()->ValidateColor(color); }
int TOGrAnaBar_K700::CheckBgColor(const DFColor& color) { return GetTerminal()->ValidateColor(color); }

void TOGrAnaBar_K700::SetDefaults(DGrAnaBar* o)
{
    TOGrAnaBar::SetDefaults(o);
    Terminal* t = GetTerminal();
    o->m_BgColor.SetValue(t->GetDefaultColor1());
    o->m_ScaleColor.SetValue(t->GetDefaultColor2());
    o->m_FillColor.SetValue(t->GetDefaultColor11());
    // Has to follow the base defaults, which set the frame to 0.
    o->m_Frame.SetValue(1);
    // A one-pixel object at the origin until the editor sizes it.
    o->SetX(0);
    o->SetY(0);
    o->SetRight(0);
    o->SetBottom(0);
}

int TOGrAnaBar_K700::GetSize(const DBase* object)
{
    // Compared with a bar graph as this terminal makes a new one.
    return SizeByDifference<DGrAnaBar>(
        GetTerminal(), object, [this](DifferenceSize& size, const DGrAnaBar& o, const DGrAnaBar& fresh) {
            // Differences from the new bar graph make up the size, so a changed default changes it
            // too. Pattern and colours come with the model's answer and drop out where the field
            // does not apply. Dynamics looks at the bar graph alone.
            size.Edges(o, fresh)
                .Scale(o, fresh)
                .Values(o, fresh, &DGrAnaBar::m_Direction, &DGrAnaBar::m_Scale, &DGrAnaBar::m_Box,
                        &DGrAnaBar::m_Indicator, &DGrAnaBar::m_Frame)
                .Differs(o.m_Pattern, fresh.m_Pattern, 2, IsPatternApplicable(&o.m_Pattern))
                .Color(IsBgColorApplicable(&o.m_BgColor), o.m_BgColor.GetValue(), fresh.m_BgColor.GetValue())
                .Color(IsScaleColorApplicable(&o.m_ScaleColor), o.m_ScaleColor.GetValue(),
                       fresh.m_ScaleColor.GetValue())
                .Color(IsFillColorApplicable(&o.m_FillColor), o.m_FillColor.GetValue(), fresh.m_FillColor.GetValue())
                .Dynamics(o);
        });
}

int TOGrAnaBar_K700::WriteRecord(TransferMessage* m, DGrAnaBar* o)
{
    // This form has no pattern; its colours stand between the frame and the closing object id. The
    // && chain ends at the first part that does not fit, and the result is then 0.
    return WriteAnalogKHead(m, this, o) && WriteValues(m, o) && m->WriteInt(o->m_Frame.GetValue()) &&
                   WriteKColors(m, {&o->m_BgColor, &o->m_ScaleColor, &o->m_FillColor}) &&
                   m->WriteUInt(uint32_t(o->m_ObjectId.GetValue()))
               ? 1
               : 0;
}

namespace {

// The K-series fields in their order; colours only in the K700 form, the
// pattern only in the K300 form.
void readKSeries(TOGrAnaBar* e, TransferMessage* m, DGrAnaBar* o, bool colors, bool pattern)
{
    // A field that arrives empty leaves the object's value alone, where the base reader stores 0.
    // No defaults are set here, so the object has to come in with the values wanted for missing
    // fields.
    KeepingReader r(m);
    ReadAnalogKHead(r, e, o);
    int v = 0;
    if (r.Number(v))
        o->m_Indicator.SetValue(e->CodeToIndicator(v));
    if (r.Number(v))
        o->m_Scale.SetValue(v != 0);
    // Stored as 0 or 1, whatever non-zero number arrives; the scale flag above is treated the same
    // way.
    if (r.Number(v))
        o->m_Box.SetValue(v != 0);
    if (r.Number(v))
        o->m_Direction.SetValue(e->CodeToDirection(v));
    // pattern is tested before the read, so a record without a pattern does not lose its frame to
    // this line.
    if (pattern && r.Number(v))
        CodeToPattern(v, o->m_Pattern);
    ReadNumberInto(r, o->m_Frame);
    if (colors)
        ReadKColors(r, {&o->m_BgColor, &o->m_ScaleColor, &o->m_FillColor});
    ReadNumberInto(r, o->m_ObjectId);
}

} // namespace

int TOGrAnaBar_K700::ReadRecord(TransferMessage* m, DGrAnaBar* o)
{
    // The flags mirror this class's WriteRecord: colours, no pattern. The result is 1 even when
    // fields were empty.
    readKSeries(this, m, o, true, false);
    return 1;
}

// ----- TOGrAnaBar_K300

void TOGrAnaBar_K300::SetDefaults(DGrAnaBar* o)
{
    TOGrAnaBar_K700::SetDefaults(o);
    // Direction and frame replace what the inherited defaults set. With Right, SetDefaultSize
    // gives 120 by 35 and not 45 by 100.
    o->m_Direction.SetValue(DGrAnaBar::Right);
    o->m_Frame.SetValue(0);
}

int TOGrAnaBar_K300::WriteRecord(TransferMessage* m, DGrAnaBar* o)
{
    // Pattern first, then frame, the order readKSeries expects when told of a pattern. The colours
    // set by the inherited defaults are not sent.
    return WriteAnalogKHead(m, this, o) && WriteValues(m, o) && m->WriteInt(PatternToCode(o->m_Pattern.GetValue())) &&
                   m->WriteInt(o->m_Frame.GetValue()) && m->WriteUInt(uint32_t(o->m_ObjectId.GetValue()))
               ? 1
               : 0;
}

int TOGrAnaBar_K300::ReadRecord(TransferMessage* m, DGrAnaBar* o)
{
    readKSeries(this, m, o, false, true);
    return 1;
}

// ----- K-series geometry and previews

void TOGrAnaBar_K700::Draw(DGrAnaBar* o) { drawKSeries(this, o, true); }

void TOGrAnaBar_K300::Draw(DGrAnaBar* o) { drawKSeries(this, o, false); }

void TOGrAnaBar_K700::SetRect(DGrAnaBar* o, const DRect& r)
{
    TerminalDrawing* d = GetTerminalDrawing();
    // Without the drawing library the bar's place is unknown, so only the base class's margin for
    // the indicator is kept.
    if (!d) {
        TOGrAnaBar::SetRect(o, r);
        return;
    }
    int W = 0, H = 0;
    if (TDisplay* display = GetTerminal()->GetDisplay()) {
        W = display->GetWidth();
        H = display->GetHeight();
    }
    const bool indicator = o->m_Indicator.GetValue() != DGrAnaBar::None;
    const bool vertical = isUpOrDown(o->m_Direction.GetValue());
    DRect candidate = r;
    // Each pass lays the candidate out, corrects one thing and goes round again, since a changed
    // edge can move the bar. The loop ends when nothing is left to correct; the limit of ten also
    // ends it when growing the rectangle and holding it inside the display keep undoing each
    // other.
    for (int pass = 0; pass < 10; ++pass) {
        DRect bar;
        int font = 0;
        if (!layOut(this, d, o, candidate, true, bar, font))
            break;
        // An empty or inverted bar means the parts around it leave no room, so the object grows by
        // the shortfall plus one. With bar.left at 30 and bar.right at 20 it becomes 11 wider.
        if (bar.right <= bar.left) {
            candidate.right += bar.left - bar.right + 1;
        } else if (bar.bottom <= bar.top) {
            candidate.bottom += bar.top - bar.bottom + 1;
        } else if (indicator && vertical && candidate.top < 1) {
            // The same one-pixel margin for the indicator as in the base class, applied only once
            // the bar has some width and height.
            candidate.top = 1;
        } else if (indicator && vertical && candidate.bottom > H - 2) {
            candidate.bottom = H - 2;
        } else if (indicator && !vertical && candidate.left < 1) {
            candidate.left = 1;
        } else if (indicator && !vertical && candidate.right > W - 2) {
            candidate.right = W - 2;
        } else {
            break;
        }
    }
    // Stores the last candidate whichever way the loop ended. If the first layout already fails,
    // that is r unchanged.
    o->DGrObject::SetRect(candidate);
}
