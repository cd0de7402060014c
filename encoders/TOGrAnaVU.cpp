/*
 * Turns a VU meter object into its terminal record and back, checks its fields, sizes it, fits its
 * rectangle and draws its preview. The base class sends a dial rectangle it computes itself,
 * whereas the K700 class takes dial and scale font from the drawing library's layout. Fitting is a
 * loop: lay the dial out in a trial rectangle, test whether the needle has room, grow the
 * rectangle and lay out again. Reading and writing are mirror images, so a field added to one must
 * take the same place in the other. The K700 reader starts from the class's own defaults, which
 * ties its record to SetDefaults.
 */
#include "encoders/TOGrAnaVU.h"

#include "encoders/AnalogKRecord.h"
#include "encoders/CurrentEncoder.h"
#include "encoders/DifferenceSize.h"
#include "encoders/InstrumentChecks.h"
#include "project/Globals.h"
#include "render/DrawLibBGeometry.h"
#include "render/RasterGeometry.h"
#include "render/TerminalDrawing.h"
#include "screenobjects/DGeometry.h"
#include "screenobjects/DGrAnaMeters.h"
#include "terminals/Hardware.h"
#include "terminals/Terminal.h"
#include "transfer/TransferMessage.h"

#include <cstdint>

TOGrAnaVU* GetCurrentAnaVUEncoder() { return CurrentEncoder<TOGrAnaVU>(&Terminal::GetGrAnaVUEncoder); }

void TOGrAnaVU::SetDefaultSize(DBase* object)
{
    // An object of another type, or a null one, fails the cast and is left as it is.
    if (auto* o = dynamic_cast<DGrAnaVU*>(object)) {
        o->SetWidth(93);
        o->SetHeight(49);
    }
}

int TOGrAnaVU::Validate(DGrAnaVU* o, const DDataField*& offending)
{
    InstrumentCheck check(GetTerminal(), offending);
    // The order of the chain decides which failure is reported when several fields are wrong. The
    // checks are passed as lambdas, so one runs only when Step calls it. Range and Scale stand
    // last because they compare fields that have been checked singly before.
    check.Step(o->m_IO, IsFieldApplicable(&o->m_IO), [&] { return CheckIO(o->m_IO); })
        .Step(o->m_ValueForm, IsFieldApplicable(&o->m_ValueForm), [&] { return CheckValueForm(o->m_ValueForm); });
    StepScaleFields(check, o)
        .Step(o->m_BgColor, IsBgColorApplicable(&o->m_BgColor), [&] { return CheckBgColor(o->m_BgColor); })
        .Step(o->m_ScaleColor, IsScaleColorApplicable(&o->m_ScaleColor),
              [&] { return CheckScaleColor(o->m_ScaleColor); })
        .Step(o->m_NeedleColor, IsNeedleColorApplicable(&o->m_NeedleColor),
              [&] { return CheckNeedleColor(o->m_NeedleColor); })
        .Range(o->m_MinValue, o->m_MaxValue, true)
        .Scale(o->m_ScaleDiv, o->m_ScaleTic, o->m_MinValue, o->m_MaxValue);
    return check.Code();
}

int TOGrAnaVU::CheckValueForm(const DEnumerated& form) { return CheckLinearValueForm(form); }

// Through the K700 override this also sets what an empty field of a K-series record reads as, so a
// change here changes how such records load.
void TOGrAnaVU::SetDefaults(DGrAnaVU* o)
{
    SetScaleDefaults(o);
    o->m_ValueForm.SetValue(DFValueForm::Linear);
    o->m_Frame.SetValue(DFFrame::Raised);
}

void TOGrAnaVU::SetRect(DGrAnaVU* o, const DRect& r)
{
    const bool framed = o->m_Frame.GetValue() != DFFrame::NoFrame;
    // A maximum with a five-character label needs 6 * (5 + 2) = 42 pixels, or 46 with a frame.
    const int minWidth = uint8_t(6 * (GeneralNumberLength(o->m_MaxValue.GetValue()) + 2)) + (framed ? 4 : 0);
    DRect fitted = r;
    if (fitted.Width() < minWidth)
        fitted.SetWidth(minWidth);
    TerminalDrawing* d = GetTerminalDrawing();
    const int W = ModelDisplayWidth(GetTerminal()), H = ModelDisplayHeight(GetTerminal());
    // Every pass moves an edge towards the display's border or changes
    // nothing, which ends the passes.
    for (bool changed = d != nullptr; changed;) {
        changed = false;
        int d1 = 0, d2 = 0, d3 = 0, d4 = 0;
        // The dial edges depend on the trial rectangle, so they are laid out afresh in each pass;
        // d1 to d4 are the dial's left, top, right and bottom.
        d->LayoutVUMeterB(fitted.left, fitted.top, fitted.right, fitted.bottom, d1, d2, d3, d4, o->m_Frame.GetValue(),
                          float(o->m_MinValue.GetValue()), float(o->m_MaxValue.GetValue()));
        // The span is about 88% of the dial width, cut to a whole number. A dial 80 wide gives 70,
        // and the sine term is then taken of 72.
        const int span = uint8_t(int(float(d3 - d1) * 0.88235295f));
        const int swing = MulSinB(span + 2, 708);
        if (d3 <= d1) {
            // The right edge grows first, so the meter keeps its position while there is display
            // left; only at the border does the left edge move out. The height below follows the
            // same rule with bottom and top, and one pass may grow both directions.
            if (fitted.right < W - 1)
                ++fitted.right, changed = true;
            else if (fitted.left > 0)
                --fitted.left, changed = true;
        }
        if (d4 <= d2 || d4 <= d2 + span + swing + 2) {
            if (fitted.bottom < H - 1)
                ++fitted.bottom, changed = true;
            else if (fitted.top > 0)
                --fitted.top, changed = true;
        }
    }
    // The qualified name calls the base class's placing directly, whatever DGrAnaVU overrides.
    o->DGrObject::SetRect(fitted);
}

// ----- record

IMPLEMENT_RECORD_IO(TOGrAnaVU, DGrAnaVU, WriteRecord, ReadRecord)

int TOGrAnaVU::ValueFormToCode(int form) { return form == DFValueForm::Logarithmic ? 1 : 0; }

int TOGrAnaVU::CodeToValueForm(int code) { return code == 1 ? DFValueForm::Logarithmic : DFValueForm::Linear; }

void TOGrAnaVU::GetDialRect(const DGrAnaVU* o, int& left, int& top, int& right, int& bottom)
{
    int w = 0, h = 0;
    GetFontCellSizeB(0, w, h);
    const int n = GetScaleLabelWidthB(o->m_MinValue.GetValue(), o->m_MaxValue.GetValue(), 0);
    // Half a label sticks out beyond each end of the scale, plus 4 pixels of margin. With w = 6
    // and n = 5 this is 30 / 2 + 4 = 19 on either side.
    const int g = uint8_t(w * n / 2 + 4);
    DRect r(o->GetX(), o->GetY(), o->GetRight(), o->GetBottom());
    if (o->m_Frame.GetValue() != DFFrame::NoFrame) {
        r.left += 2;
        r.top += 2;
        r.right -= 2;
        r.bottom -= 2;
    }
    left = r.left + g;
    right = r.right - g;
    top = r.top + 11;
    // The fifth is taken of the height inside the frame and rounded down. With r.top = 2 and
    // r.bottom = 46 it is 44 * 20 / 100 = 8, so the dial ends at 38 and starts at 13.
    bottom = r.bottom - (r.bottom - r.top) * 20 / 100;
}

int TOGrAnaVU::WriteRecord(TransferMessage* m, DGrAnaVU* o)
{
    int l = 0, t = 0, r = 0, b = 0;
    GetDialRect(o, l, t, r, b);
    // The first failing write stops the rest and gives 0.
    return WriteAnalogHead(m, this, o, l, t, r, b) &&
                   WriteInts(m, {ValueFormToCode(o->m_ValueForm.GetValue()), o->m_Frame.GetValue()})
               ? 1
               : 0;
}

int TOGrAnaVU::ReadRecord(TransferMessage* m, DGrAnaVU* o)
{
    // Every call takes the next number from the message, so the statements below must stay in the
    // order in which WriteRecord sends the fields.
    auto number = [m] { return ReadWholeNumber(m); };
    ReadAnalogHead(m, this, o, number);
    o->m_ValueForm.SetValue(CodeToValueForm(number()));
    o->m_Frame.SetValue(number());
    return 1;
}

// ----- preview

int TOGrAnaVU::HasRealScale(const DGrAnaVU* o) const
{
    // The comparisons are exact: offset 0, gain 1 and a word datatype together give 0, while a
    // gain of 0.1 alone is enough for 1.
    return o->m_Offset.GetValue() != 0.0 || o->m_Gain.GetValue() != 1.0 || !o->m_IO.HasWordDatatype() ? 1 : 0;
}

void TOGrAnaVU::Draw(DGrAnaVU* o)
{
    TerminalDrawing* d = GetTerminalDrawing();
    if (!d)
        return;
    // Kept so that the drawing gets its former line pattern back, whichever one the meter leaves
    // set.
    const int pattern = d->GetLinePatternB();
    int l = 0, t = 0, r = 0, b = 0;
    const float min = float(o->m_MinValue.GetValue()), max = float(o->m_MaxValue.GetValue());
    // The preview takes its dial from the library and not from GetDialRect, so a change to the
    // dial rectangle sent in the record does not show here.
    d->LayoutVUMeterB(o->GetX(), o->GetY(), o->GetRight(), o->GetBottom(), l, t, r, b, o->m_Frame.GetValue(), min, max);
    d->DrawVUMeterB(o->GetX(), o->GetY(), o->GetRight(), o->GetBottom(), l, t, r, b, o->m_Frame.GetValue(), min, max,
                    float(o->m_ScaleTic.GetValue()), float(o->m_ScaleDiv.GetValue()),
                    o->m_ValueForm.GetValue() == DFValueForm::Logarithmic ? 1 : 0, 1, HasRealScale(o));
    d->SetLinePatternB(pattern);
}

// ----- K series

int TOGrAnaVU_K700::IsNeedleColorApplicable(const DDataField*) { return GetTerminal()->IsColor(); }
int TOGrAnaVU_K700::IsScaleColorApplicable(const DDataField*) { return GetTerminal()->IsColor(); }
int TOGrAnaVU_K700::IsBgColorApplicable(const DDataField*) { return GetTerminal()->IsColor(); }
int TOGrAnaVU_K700::CheckNeedleColor(const DFColor& color) { return GetTerminal()->ValidateColor(color); }
int TOGrAnaVU_K700::CheckScaleColor(const DFColor& color) { return GetTerminal()->ValidateColor(color); }
int TOGrAnaVU_K700::CheckBgColor(const DFColor& color) { return GetTerminal()->ValidateColor(color); }

void TOGrAnaVU_K700::SetDefaults(DGrAnaVU* o)
{
    TOGrAnaVU::SetDefaults(o);
    Terminal* t = GetTerminal();
    o->m_BgColor.SetValue(t->GetDefaultColor1());
    o->m_ScaleColor.SetValue(t->GetDefaultColor2());
    o->m_NeedleColor.SetValue(t->GetDefaultColor6());
    o->m_Frame.SetValue(DFFrame::Raised);
}

int TOGrAnaVU_K700::GetSize(const DBase* object)
{
    // Colours count here when the terminal has colour, but WriteRecord sends them when
    // SendsColors() says so. A new model has to keep the two in step, or the size will not match
    // the record.
    return SizeByDifference<DGrAnaVU>(
        GetTerminal(), object, [this](DifferenceSize& size, const DGrAnaVU& o, const DGrAnaVU& fresh) {
            size.Edges(o, fresh)
                .Scale(o, fresh)
                .Value(o.m_Frame.GetValue(), fresh.m_Frame.GetValue())
                .Differs(o.m_ValueForm, fresh.m_ValueForm, 2, IsFieldApplicable(&o.m_ValueForm))
                .Color(IsBgColorApplicable(&o.m_BgColor), o.m_BgColor.GetValue(), fresh.m_BgColor.GetValue())
                .Color(IsScaleColorApplicable(&o.m_ScaleColor), o.m_ScaleColor.GetValue(),
                       fresh.m_ScaleColor.GetValue())
                .Color(IsNeedleColorApplicable(&o.m_NeedleColor), o.m_NeedleColor.GetValue(),
                       fresh.m_NeedleColor.GetValue())
                .Dynamics(o);
        });
}

int TOGrAnaVU_K700::WriteRecord(TransferMessage* m, DGrAnaVU* o)
{
    // Without colours the object id follows the frame directly. ReadRecord makes the same choice,
    // so both sides must agree on SendsColors().
    return WriteAnalogKHead(m, this, o) && WriteAnalogValues(m, this, o) && m->WriteInt(o->m_Frame.GetValue()) &&
                   (!SendsColors() || WriteKColors(m, {&o->m_BgColor, &o->m_ScaleColor, &o->m_NeedleColor})) &&
                   m->WriteUInt(uint32_t(o->m_ObjectId.GetValue()))
               ? 1
               : 0;
}

int TOGrAnaVU_K700::ReadRecord(TransferMessage* m, DGrAnaVU* o)
{
    // Must come before the first read: a field the reader skips keeps what the object holds at
    // that moment, which would otherwise be a value from before.
    SetDefaults(o);
    KeepingReader r(m);
    ReadAnalogKHead(r, this, o);
    ReadNumberInto(r, o->m_Frame);
    if (SendsColors())
        ReadKColors(r, {&o->m_BgColor, &o->m_ScaleColor, &o->m_NeedleColor});
    ReadNumberInto(r, o->m_ObjectId);
    return 1;
}

bool TOGrAnaVU_K700::LayOutDial(DGrAnaVU* o, const DRect& r, DRect& dial, int& font)
{
    TerminalDrawing* d = GetTerminalDrawing();
    if (!d)
        return false;
    d->LayoutVUMeterAC(r.left, r.top, r.right, r.bottom, dial.left, dial.top, dial.right, dial.bottom,
                       o->m_Frame.GetValue(), float(o->m_MinValue.GetValue()), float(o->m_MaxValue.GetValue()),
                       float(o->m_ScaleDiv.GetValue()), font);
    return true;
}

void TOGrAnaVU_K700::SetRect(DGrAnaVU* o, const DRect& r)
{
    const bool framed = o->m_Frame.GetValue() != DFFrame::NoFrame;
    // A five-character label gives 42 pixels, or 52 with a frame. This is the only widening here,
    // as the loop below changes the height alone.
    const int minWidth = 6 * (GeneralNumberLength(o->m_MaxValue.GetValue()) + 2) + (framed ? 10 : 0);
    DRect fitted = r;
    if (fitted.Width() < minWidth)
        fitted.SetWidth(minWidth);
    const int H = ModelDisplayHeight(GetTerminal());
    DRect dial;
    int font = GetFontNumber(o->m_Font);
    bool laidOut = false;
    // Ends when there is no drawing, when the needle has room, or when the rectangle already fills
    // the display's height. In the last case the rectangle is placed although the dial is still
    // too low.
    while (LayOutDial(o, fitted, dial, font)) {
        laidOut = true;
        const int span = VUMeterSpan(dial.right, dial.left);
        // If the span is 60 and the sine term comes to 40, the dial bottom must lie more than 102
        // pixels below its top.
        if (dial.bottom > dial.top + span + ScaleBySin(span + 2, 708) + 2)
            break;
        if (fitted.bottom < H - 1)
            ++fitted.bottom;
        else if (fitted.top > 0)
            --fitted.top;
        else
            break;
    }
    // The font stored afterwards is the one from the last layout, which belongs to the final
    // rectangle; without a layout the object's font stays untouched.
    o->DGrObject::SetRect(fitted);
    if (laidOut)
        SetFontNumber(o->m_Font, font);
}

void TOGrAnaVU_K700::Draw(DGrAnaVU* o)
{
    TerminalDrawing* d = GetTerminalDrawing();
    if (!d)
        return;
    const DRect r(o->GetX(), o->GetY(), o->GetRight(), o->GetBottom());
    DRect dial;
    int font = 0;
    const float min = float(o->m_MinValue.GetValue()), max = float(o->m_MaxValue.GetValue());
    const float tic = float(o->m_ScaleTic.GetValue()), division = float(o->m_ScaleDiv.GetValue());
    // Both layouts share one signature, so a member pointer selects between them. The draw call
    // further down must make the same choice, because it uses the dial and font this layout
    // returns.
    const auto layout = SendsColors() ? &TerminalDrawing::LayoutVUMeterAC : &TerminalDrawing::LayoutVUMeterA;
    (d->*layout)(r.left, r.top, r.right, r.bottom, dial.left, dial.top, dial.right, dial.bottom, o->m_Frame.GetValue(),
                 min, max, division, font);
    // Drawing thus changes the object: its scale font becomes the one the layout chose for the
    // present rectangle and limits.
    SetFontNumber(o->m_Font, font);
    if (SendsColors())
        d->DrawVUMeterAC(r.left, r.top, r.right, r.bottom, dial.left, dial.top, dial.right, dial.bottom,
                         o->m_Frame.GetValue(), min, max, tic, division, 1, HasRealScale(o), font,
                         PreviewColor(o->m_BgColor), PreviewColor(o->m_ScaleColor), PreviewColor(o->m_NeedleColor));
    else
        d->DrawVUMeterA(r.left, r.top, r.right, r.bottom, dial.left, dial.top, dial.right, dial.bottom,
                        o->m_Frame.GetValue(), min, max, tic, division, 1, HasRealScale(o), font);
}
