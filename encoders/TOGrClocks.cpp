/*
 * Turns clock objects into terminal records and back, and supplies their defaults, checks, size
 * cost, placement and preview. The write and read calls carry no field names, so a reader has to
 * take the fields in the order its writer sends them. The K series classes share one routine per
 * direction, WriteK and ReadK, and the virtual HasColorFields decides for record and preview alike
 * whether colours take part. K series reading starts from InitDefaults, and GetSize compares with
 * a clock made by the same InitDefaults, so a changed default affects both. Drawing does nothing
 * when GetTerminalDrawing gives null.
 */
#include "encoders/TOGrClocks.h"
#include "encoders/CurrentEncoder.h"
#include "encoders/TOGrBases.h"

#include "encoders/AnalogKRecord.h"
#include "encoders/DifferenceSize.h"
#include "encoders/InstrumentChecks.h"
#include "project/Globals.h"
#include "project/SetupLookups.h"
#include "render/TerminalDrawing.h"
#include "screenobjects/DGrClocks.h"
#include "terminals/Terminal.h"
#include "transfer/TransferMessage.h"

#include <algorithm>

namespace {

// The cast keeps the bit pattern, so a negative value goes out as a large number: -1 becomes
// 4294967295.
int clockWriteUnsigned(TransferMessage* message, int value) { return message->WriteUInt(uint32_t(value)); }

} // namespace

TOGrClockAnalog* GetCurrentClockAnalogEncoder()
{
    return CurrentEncoder<TOGrClockAnalog>(&Terminal::GetGrClockAnalogEncoder);
}

TOGrClockDigital* GetCurrentClockDigitalEncoder()
{
    return CurrentEncoder<TOGrClockDigital>(&Terminal::GetGrClockDigitalEncoder);
}

// Adds up the parts shown and then one blank between neighbours, which is parts - 1. With a date
// format of 8 and a time format of 5, weekday, date and 12-hour time give 2 + 8 + (5 + 1) + 2 =
// 18. With nothing shown the result is 0, not -1, and the GetTextCells methods raise a 0 to 1.
int ClockTextLength(int weekday, int date, int time, int ampm)
{
    int dateLength = 0, timeLength = 0;
    if (!GetClockFormatLengths(dateLength, timeLength))
        return 0;
    int length = 0, parts = 0;
    if (weekday) {
        length += 2;
        ++parts;
    }
    if (date) {
        length += dateLength;
        ++parts;
    }
    if (time) {
        // The "a" or "p" follows the time directly, so it adds a cell but no part and therefore no
        // extra blank.
        length += timeLength + (ampm ? 1 : 0);
        ++parts;
    }
    return parts > 0 ? length + parts - 1 : 0;
}

// ----- analog clock

IMPLEMENT_RECORD_IO(TOGrClockAnalog, DGrClockAnalog, WriteRecord, ReadRecord)

int TOGrClockAnalog::WriteRecord(TransferMessage* m, DGrClockAnalog* o)
{
    // The record holds a radius instead of a side, and the integer division drops the odd pixel:
    // 81 is sent as 40 and read back as 2 x 40 + 1 = 81. An even side does not survive the trip,
    // since 64 is sent as 32 and returns as 65. The chain stops at the first write that reports 0.
    return m->WriteInt(o->GetX()) && m->WriteInt(o->GetY()) && clockWriteUnsigned(m, o->GetWidth() / 2) &&
                   m->WriteInt(o->m_Seconds.GetValue()) && m->WriteInt(o->m_Frame.GetValue())
               ? 1
               : 0;
}

int TOGrClockAnalog::ReadRecord(TransferMessage* m, DGrClockAnalog* o)
{
    // Every field is stored as it came.
    ReadPositionAsSent(m, *o);
    // Width and height both come from the one radius, so the face is square after reading; a
    // radius of 0 gives a side of 1.
    const int side = 2 * ReadUnsignedNumber(m) + 1;
    o->SetWidth(side);
    o->SetHeight(side);
    o->m_Seconds.SetValue(ReadUnsignedNumber(m) != 0);
    o->m_Frame.SetValue(ReadUnsignedNumber(m));
    return 1;
}

void TOGrClockAnalog::Draw(DGrClockAnalog* o)
{
    TerminalDrawing* d = GetTerminalDrawing();
    if (!d)
        return;
    // The right edge is the last pixel of the face, so a side of 65 gives a difference of 64 and a
    // radius of 32, the same radius the record carries.
    const int r = std::min(o->GetRight() - o->GetX(), o->GetBottom() - o->GetY()) / 2;
    d->DrawAnalogClockB(o->GetX() + r, o->GetY() + r, r, o->m_Frame.GetValue());
}

void TOGrClockAnalog::SetDefaultSize(DBase* object)
{
    if (auto* o = dynamic_cast<DGrClockAnalog*>(object))
        o->SetWidth(64);
}

int TOGrClockAnalog::Validate(DGrClockAnalog* o, const DDataField*& offending)
{
    InstrumentCheck check(GetTerminal(), offending);
    // The checks run through virtual methods, so a model changes a single check by overriding it
    // while the order of the steps stays here.
    check.Step(o->m_Frame, 1, [&] { return ValidateFrame(o->m_Frame); })
        .Step(o->m_BgColor, IsBgColorSupported(&o->m_BgColor), [&] { return ValidateBgColor(o->m_BgColor); })
        .Step(o->m_ScaleColor, IsScaleColorSupported(&o->m_ScaleColor),
              [&] { return ValidateScaleColor(o->m_ScaleColor); })
        .Step(o->m_HandColor, IsHandColorSupported(&o->m_HandColor), [&] { return ValidateHandColor(o->m_HandColor); });
    return check.Code();
}

int TOGrClockAnalog::ValidateFrame(const DEnumerated& frame) { return CheckModelFrame(GetTerminal(), frame); }

void TOGrClockAnalog::InitDefaults(DGrClockAnalog* o)
{
    o->m_Seconds.SetValue(1);
    o->m_Frame.SetValue(DFFrame::NoFrame);
}

// Works in half sizes, because the final side is 2 x half + 1 and so is odd whatever was
// requested. The half size is chosen by comparing the request with the clock's present width, so
// the object must still have its old size when this is called.
void TOGrClockAnalog::FitSquare(DGrClockAnalog* o, const DRect& r)
{
    const int W = ModelDisplayWidth(GetTerminal()), H = ModelDisplayHeight(GetTerminal());
    int w = r.Width(), h = r.Height();
    // One side below the minimum resets both, so a request of 10 x 100 becomes 16 x 16 before
    // halving, and the face ends up 17 pixels wide.
    if (w < GetMinimumSide() || h < GetMinimumSide())
        w = h = GetMinimumSide();
    else if (w > W || h > H)
        w = h = std::min(W, H);
    // Comparing halves instead of sides ignores a change of one pixel that would not alter the
    // radius.
    const int rw = w / 2, rh = h / 2, current = o->GetWidth() / 2;
    int half = std::max(rw, rh);
    DRect placed = r;
    // The limits use the larger of the two halves. The half chosen below is never larger, so the
    // face cannot grow past the right or bottom edge afterwards. With a width of 320, a half of 50
    // and a gap of 1, left is at most 219 and the 101 pixels end at 319.
    placed.left = std::min(placed.left, W - 2 * half - GetEdgeGap());
    placed.top = std::min(placed.top, H - 2 * half - GetEdgeGap());
    // The edge the user moved decides.
    if (rw != current)
        half = rw;
    else if (rh != current)
        half = rh;
    // A face of 2 x half + 1 pixels must fit the display's smaller side.
    half = std::max(0, std::min(half, (std::min(W, H) - 1) / 2));
    // Done after the right and bottom limits, so that the left and top edges win when both cannot
    // be met.
    placed.left = std::max(placed.left, 0);
    placed.top = std::max(placed.top, 0);
    placed.SetWidth(2 * half + 1);
    placed.SetHeight(2 * half + 1);
    // The qualified call runs the DGrSquareSize version itself, not an override further down the
    // class tree.
    o->DGrSquareSize::SetRect(placed);
}

// ----- analog clock, K series

void TOGrClockAnalog_K700::InitDefaults(DGrClockAnalog* o)
{
    Terminal* t = GetTerminal();
    o->m_Seconds.SetValue(0);
    o->m_Frame.SetValue(DFFrame::Raised);
    o->m_BgColor.SetValue(t->GetDefaultColor1());
    o->m_ScaleColor.SetValue(t->GetDefaultColor2());
    o->m_HandColor.SetValue(t->GetDefaultColor6());
    o->SetWidth(81);
    o->SetHeight(81);
}

// Does not build on the K700 defaults, so the colours are not touched here and a default added
// there does not reach this model by itself.
void TOGrClockAnalog_K300::InitDefaults(DGrClockAnalog* o)
{
    o->m_Seconds.SetValue(0);
    o->m_Frame.SetValue(DFFrame::NoFrame);
    o->SetWidth(61);
    o->SetHeight(61);
}

// InitDefaults is virtual, so a K300 clock is measured against 61 x 61 without a frame and a K700
// clock against 81 x 81 with a raised one.
int TOGrClockAnalog_K700::GetSize(const DBase* object)
{
    // Compared with a clock as this encoder makes a new one.
    return SizeByDifference<DGrClockAnalog>(
        GetTerminal(), object, [this](DGrClockAnalog& fresh) { InitDefaults(&fresh); },
        [this](DifferenceSize& size, const DGrClockAnalog& o, const DGrClockAnalog& fresh) {
            // Beside the position, the right edge is enough to show a changed size, because the
            // face is square.
            size.Position(o, fresh)
                .Coordinate(o.GetRight(), fresh.GetRight())
                .Values(o, fresh, &DGrClockAnalog::m_Frame, &DGrClockAnalog::m_Seconds)
                .Differs(o.m_BgColor, fresh.m_BgColor, 2, IsBgColorSupported(&o.m_BgColor))
                .Differs(o.m_ScaleColor, fresh.m_ScaleColor, 2, IsScaleColorSupported(&o.m_ScaleColor))
                .Differs(o.m_HandColor, fresh.m_HandColor, 2, IsHandColorSupported(&o.m_HandColor))
                .Dynamics(o);
        });
}

int TOGrClockAnalog_K700::WriteK(TransferMessage* m, DGrClockAnalog* o, bool colors)
{
    // The class name in the call matters: an unqualified WriteRecord would dispatch to the K700
    // override, which calls WriteK again without end.
    if (!TOGrClockAnalog::WriteRecord(m, o))
        return 0;
    if (colors &&
        !(clockWriteUnsigned(m, o->m_BgColor.GetValue()) && clockWriteUnsigned(m, o->m_ScaleColor.GetValue()) &&
          clockWriteUnsigned(m, o->m_HandColor.GetValue())))
        return 0;
    return clockWriteUnsigned(m, o->m_ObjectId.GetValue());
}

int TOGrClockAnalog_K700::ReadK(TransferMessage* m, DGrClockAnalog* o, bool colors)
{
    // Has to come before the reading, because a field that yields no number leaves the object as
    // it is and the default must already be there.
    InitDefaults(o);
    KeepingReader r(m);
    ReadPosition(r, *o);
    int v = 0;
    // The variable v is shared by several fields, so it may be used only after Number has
    // succeeded; otherwise it still holds an earlier field's value. A radius of 40 gives 81 and
    // one of 30 gives 61, the two default sides.
    if (r.Number(v)) {
        o->SetWidth(2 * v + 1);
        o->SetHeight(2 * v + 1);
    }
    if (r.Number(v))
        o->m_Seconds.SetValue(v != 0);
    ReadNumberInto(r, o->m_Frame);
    // The order is that of WriteK: background, scale, hands. Without colours the loop must be
    // skipped altogether, or it would take the object id for a colour.
    if (colors)
        for (DFColor* color : {static_cast<DFColor*>(&o->m_BgColor), static_cast<DFColor*>(&o->m_ScaleColor),
                               static_cast<DFColor*>(&o->m_HandColor)})
            if (r.Number(v))
                color->SetValue(v);
    ReadNumberInto(r, o->m_ObjectId);
    return 1;
}

int TOGrClockAnalog_K700::WriteRecord(TransferMessage* m, DGrClockAnalog* o) { return WriteK(m, o, HasColorFields()); }
int TOGrClockAnalog_K700::ReadRecord(TransferMessage* m, DGrClockAnalog* o) { return ReadK(m, o, HasColorFields()); }

void TOGrClockAnalog_K700::Draw(DGrClockAnalog* o)
{
    TerminalDrawing* d = GetTerminalDrawing();
    if (!d)
        return;
    // On a square face both differences are equal, so the larger one is simply the diameter.
    const int r = std::max(o->GetRight() - o->GetX(), o->GetBottom() - o->GetY()) / 2;
    if (HasColorFields())
        d->DrawAnalogClockAC(o->GetX() + r, o->GetY() + r, r, o->m_Seconds.GetValue(), o->m_Frame.GetValue(),
                             PreviewColor(o->m_BgColor), PreviewColor(o->m_ScaleColor), PreviewColor(o->m_HandColor),
                             1);
    else // the dial carries the editor's sample time with its hands
        d->DrawClockDialA(o->GetX() + r, o->GetY() + r, r, o->m_Seconds.GetValue(), o->m_Frame.GetValue(), 0);
}

// ----- digital clock

IMPLEMENT_RECORD_IO(TOGrClockDigital, DGrClockDigital, WriteRecord, ReadRecord)

int TOGrClockDigital::WriteRecord(TransferMessage* m, DGrClockDigital* o)
{
    return m->WriteInt(o->GetX()) && m->WriteInt(o->GetY()) && m->WriteInt(o->m_Weekday.GetValue()) &&
                   m->WriteInt(o->m_Date.GetValue()) && m->WriteInt(o->m_Time.GetValue()) &&
                   m->WriteInt(GetFontNumber(o->m_Font)) && m->WriteInt(o->m_Man.GetValue()) &&
                   m->WriteInt(o->m_Frame.GetValue())
               ? 1
               : 0;
}

int TOGrClockDigital::ReadRecord(TransferMessage* m, DGrClockDigital* o)
{
    ReadPositionAsSent(m, *o);
    o->m_Weekday.SetValue(ReadUnsignedNumber(m) != 0);
    o->m_Date.SetValue(ReadUnsignedNumber(m) != 0);
    o->m_Time.SetValue(ReadUnsignedNumber(m) != 0);
    SetFontNumber(o->m_Font, ReadUnsignedNumber(m));
    o->m_Man.SetValue(ReadUnsignedNumber(m) != 0);
    o->m_Frame.SetValue(ReadUnsignedNumber(m));
    // The record carries no right or bottom edge, so the size has to be worked out again once the
    // parts and the font are known.
    o->UpdateSize();
    return 1;
}

void TOGrClockDigital::Draw(DGrClockDigital* o)
{
    if (TerminalDrawing* d = GetTerminalDrawing())
        d->DrawDigitalClockB(o->GetX(), o->GetY(), o->m_Weekday.GetValue(), o->m_Date.GetValue(), o->m_Time.GetValue(),
                             GetFontNumber(o->m_Font), o->m_Frame.GetValue());
}

int TOGrClockDigital::Validate(DGrClockDigital* o, const DDataField*& offending)
{
    InstrumentCheck check(GetTerminal(), offending);
    check.Step(o->m_Frame, 1, [&] { return ValidateFrame(o->m_Frame); })
        .Step(o->m_BgColor, IsBgColorSupported(&o->m_BgColor), [&] { return ValidateBgColor(o->m_BgColor); })
        .Step(o->m_TextColor, IsTextColorSupported(&o->m_TextColor), [&] { return ValidateTextColor(o->m_TextColor); })
        .SecurityLevel(o->m_SecurityLevel);
    return check.Code();
}

int TOGrClockDigital::ValidateFrame(const DEnumerated& frame) { return CheckModelFrame(GetTerminal(), frame); }

void TOGrClockDigital::InitDefaults(DGrClockDigital* o)
{
    o->m_Date.SetValue(0);
    o->m_Time.SetValue(1);
    o->m_Weekday.SetValue(0);
    o->m_Man.SetValue(0);
    o->m_Frame.SetValue(DFFrame::Raised);
    o->m_AMPM.SetValue(0);
}

// Leaves out the AM/PM argument, so m_AMPM has no influence on the width here; the K700 override
// passes it.
int TOGrClockDigital::GetTextCells(const DGrClockDigital* o)
{
    const int length = ClockTextLength(o->m_Weekday.GetValue(), o->m_Date.GetValue(), o->m_Time.GetValue());
    return std::max(length, 1);
}

// ----- digital clock, K series

void TOGrClockDigital_K700::InitDefaults(DGrClockDigital* o)
{
    // The base sets the parts shown and the frame; the colours and the font are not among its
    // defaults and follow here.
    TOGrClockDigital::InitDefaults(o);
    Terminal* t = GetTerminal();
    o->m_BgColor.SetValue(t->GetDefaultColor1());
    o->m_TextColor.SetValue(t->GetDefaultColor2());
    SetFontNumber(o->m_Font, 1);
}

int TOGrClockDigital_K700::GetTextCells(const DGrClockDigital* o)
{
    const int length =
        ClockTextLength(o->m_Weekday.GetValue(), o->m_Date.GetValue(), o->m_Time.GetValue(), o->m_AMPM.GetValue());
    return std::max(length, 1);
}

int TOGrClockDigital_K700::GetSize(const DBase* object)
{
    // Compared with a clock as this encoder makes a new one.
    return SizeByDifference<DGrClockDigital>(
        GetTerminal(), object, [this](DGrClockDigital& fresh) { InitDefaults(&fresh); },
        [this](DifferenceSize& size, const DGrClockDigital& o, const DGrClockDigital& fresh) {
            size.Position(o, fresh)
                .Values(o, fresh, &DGrClockDigital::m_Man, &DGrClockDigital::m_Frame)
                .Font(o.m_Font, fresh.m_Font)
                .Values(o, fresh, &DGrClockDigital::m_Weekday, &DGrClockDigital::m_Time, &DGrClockDigital::m_Date,
                        &DGrClockDigital::m_AMPM)
                .Color(IsTextColorSupported(&o.m_TextColor), o.m_TextColor.GetValue(), fresh.m_TextColor.GetValue())
                .Color(IsBgColorSupported(&o.m_BgColor), o.m_BgColor.GetValue(), fresh.m_BgColor.GetValue())
                .SecurityLevel(o.m_SecurityLevel, fresh.m_SecurityLevel)
                .ResizableFont(o, fresh)
                .Dynamics(o);
        });
}

// Man goes before the font here, while the base record has it after the font, so the base
// WriteRecord cannot be reused for the first fields.
int TOGrClockDigital_K700::WriteK(TransferMessage* m, DGrClockDigital* o, bool colors)
{
    if (!(m->WriteInt(o->GetX()) && m->WriteInt(o->GetY()) && m->WriteInt(o->m_Weekday.GetValue()) &&
          m->WriteInt(o->m_Date.GetValue()) && m->WriteInt(o->m_Time.GetValue()) && m->WriteInt(o->m_Man.GetValue()) &&
          m->WriteInt(GetFontNumber(o->m_Font)) && m->WriteInt(o->m_Frame.GetValue())))
        return 0;
    if (colors && !(clockWriteUnsigned(m, o->m_BgColor.GetValue()) && clockWriteUnsigned(m, o->m_TextColor.GetValue())))
        return 0;
    if (!(clockWriteUnsigned(m, o->m_SecurityLevel.GetValue()) && m->WriteInt(o->m_AMPM.GetValue())))
        return 0;
    // The box and the style byte exist in the record only on models with resizable fonts, so the
    // object id comes at a different place depending on the model.
    if (GetTerminal()->SupportsResizableFonts() &&
        !(m->WriteInt(o->GetRight()) && m->WriteInt(o->GetBottom()) && clockWriteUnsigned(m, o->m_Font.GetStyleByte())))
        return 0;
    return clockWriteUnsigned(m, o->m_ObjectId.GetValue());
}

int TOGrClockDigital_K700::ReadK(TransferMessage* m, DGrClockDigital* o, bool colors)
{
    InitDefaults(o);
    KeepingReader r(m);
    ReadPosition(r, *o);
    int v = 0;
    // All four flags are stored as yes or no, so a received 5 counts as set; a missing one keeps
    // its default.
    for (DBoolean* flag : {static_cast<DBoolean*>(&o->m_Weekday), static_cast<DBoolean*>(&o->m_Date),
                           static_cast<DBoolean*>(&o->m_Time), static_cast<DBoolean*>(&o->m_Man)})
        if (r.Number(v))
            flag->SetValue(v != 0);
    if (r.Number(v))
        SetFontNumber(o->m_Font, v);
    ReadNumberInto(r, o->m_Frame);
    ReadTextColors(r, o->m_BgColor, o->m_TextColor, colors);
    ReadNumberInto(r, o->m_SecurityLevel);
    if (r.Number(v))
        o->m_AMPM.SetValue(v != 0);
    // Has to stand between the fields and the record's end: the text decides the size first, and a
    // box sent for a resizable font can then replace it.
    o->UpdateSize();
    ReadTextRecordEnd(r, *o);
    return 1;
}

int TOGrClockDigital_K700::WriteRecord(TransferMessage* m, DGrClockDigital* o)
{
    return WriteK(m, o, HasColorFields());
}
int TOGrClockDigital_K700::ReadRecord(TransferMessage* m, DGrClockDigital* o) { return ReadK(m, o, HasColorFields()); }

void TOGrClockDigital_K700::Draw(DGrClockDigital* o)
{
    TerminalDrawing* d = GetTerminalDrawing();
    if (!d)
        return;
    const int font = GetFontNumber(o->m_Font);
    if (HasColorFields())
        d->DrawDigitalClockAC(o->GetX(), o->GetY(), o->m_Weekday.GetValue(), o->m_Date.GetValue(), o->m_Time.GetValue(),
                              o->m_AMPM.GetValue(), font, o->m_Frame.GetValue(), PreviewColor(o->m_BgColor),
                              PreviewColor(o->m_TextColor), o->GetRight(), o->GetBottom(), o->m_Font.GetStyleByte());
    else
        d->DrawDigitalClockA(o->GetX(), o->GetY(), o->m_Weekday.GetValue(), o->m_Date.GetValue(), o->m_Time.GetValue(),
                             o->m_AMPM.GetValue(), font, o->m_Frame.GetValue(), o->GetRight(), o->GetBottom(),
                             o->m_Font.GetStyleByte());
}
