/*
 * Encodes an analog value shown as a number: its defaults, checks, record, memory size and
 * preview. The K-series record extends the base one: WriteK lets the base class write the shared
 * fields and then appends its own tail, and ReadK takes the fields back in the same order. The
 * base reader stores whatever arrives, whereas ReadK starts from defaults that an empty field
 * leaves in place. SetDefaults therefore also shapes reading and, through GetSize, the memory
 * estimate. The monochrome class reuses this path and changes the frame default and
 * HasColorFields.
 */
#include "encoders/TOGrAnaNumeric.h"
#include "docmodel/ErrorCodes.h"
#include "encoders/CurrentEncoder.h"
#include "encoders/TOGrBases.h"

#include "encoders/AnalogKRecord.h"
#include "encoders/DifferenceSize.h"
#include "encoders/InstrumentChecks.h"
#include "project/Globals.h"
#include "render/TerminalDrawing.h"
#include "screenobjects/DGrAnaNumeric.h"
#include "terminals/Terminal.h"
#include "transfer/TransferMessage.h"

#include <algorithm>

namespace {

// The cast wraps a negative number modulo 2^32, so -1 would travel as 4294967295.
int writeUnsigned(TransferMessage* message, int value) { return message->WriteUInt(uint32_t(value)); }

int centred(const DEnumerated& adjust) { return adjust.GetValue() == DFTextAdjust::Center ? 1 : 0; }

// Undoes centred for the code 1; every other number, including the 0 of an empty field, becomes
// Right.
int adjustOf(int code) { return code == 1 ? DFTextAdjust::Center : DFTextAdjust::Right; }

} // namespace

TOGrAnaNumeric* GetCurrentAnaNumericEncoder()
{
    return CurrentEncoder<TOGrAnaNumeric>(&Terminal::GetGrAnaNumericEncoder);
}

// A 40-column display gives 20 and a 16-column one gives 16. CheckDecimals and CheckPositions
// share this limit.
int TOGrAnaNumeric::GetPositionLimit() const { return std::min(ModelDisplayColumns(GetTerminal()), 20); }

int TOGrAnaNumeric::Validate(DGrAnaNumeric* o, const DDataField*& offending)
{
    InstrumentCheck check(GetTerminal(), offending);
    // The check is handed over as a lambda, so building the chain does not run it, while the
    // applicability test is evaluated right away.
    check.Step(o->m_IO, IsFieldApplicable(&o->m_IO), [&] { return CheckIO(o->m_IO); });
    StepScaleFields(check, o)
        .Step(o->m_TextColor, IsTextColorApplicable(&o->m_TextColor), [&] { return CheckTextColor(o->m_TextColor); })
        .Step(o->m_BgColor, IsBgColorApplicable(&o->m_BgColor), [&] { return CheckBgColor(o->m_BgColor); })
        .SecurityLevel(o->m_SecurityLevel)
        .Range(o->m_MinValue, o->m_MaxValue, false);
    return check.Code();
}

int TOGrAnaNumeric::CheckDecimals(const DUnsigned& decimals)
{
    // There is an upper bound only, so 0 decimals passes; with a limit of 20, 20 passes and 21 is
    // too large.
    return decimals.GetValue() > GetPositionLimit() ? kErrValueTooLarge : 0;
}

int TOGrAnaNumeric::CheckPositions(const DUnsigned& positions)
{
    // With a limit of 16, 0 is too small, 1 to 16 pass and 17 is too large.
    const int n = positions.GetValue();
    return n < 1 ? kErrValueTooSmall : n > GetPositionLimit() ? kErrValueTooLarge : 0;
}

void TOGrAnaNumeric::SetDefaults(DGrAnaNumeric* o)
{
    CString ignored;
    o->m_IO.AssignText(ignored, "");
    SetNumberDefaults(o);
    // Set after the shared number defaults, so this frame value is the one that remains.
    o->m_Frame.SetValue(DFFrame::NoFrame);
}

// ----- record and preview

IMPLEMENT_RECORD_IO(TOGrAnaNumeric, DGrAnaNumeric, WriteRecord, ReadRecord)

int TOGrAnaNumeric::WriteRecord(TransferMessage* m, DGrAnaNumeric* o)
{
    Terminal* t = GetTerminal();
    // The && chain fixes the field order ReadRecord relies on, and the first failing write stops
    // it with 0, so no later field follows a gap. Without a terminal the I/O type goes out as 0.
    return m->WriteInt(o->GetX()) && m->WriteInt(o->GetY()) && m->WriteString(IOAddressToText(o->m_IO)) &&
                   m->WriteInt(t ? t->GetIOType(o->m_IO) : 0) && m->WriteDouble(o->m_MinValue.GetValue()) &&
                   m->WriteDouble(o->m_MaxValue.GetValue()) && m->WriteDouble(o->m_Offset.GetValue()) &&
                   m->WriteDouble(o->m_Gain.GetValue()) && m->WriteInt(o->m_Positions.GetValue()) &&
                   m->WriteInt(o->m_Decimals.GetValue()) && m->WriteInt(o->m_Man.GetValue()) &&
                   m->WriteInt(centred(o->m_Adjust)) && m->WriteInt(o->m_ZeroFill.GetValue()) &&
                   m->WriteInt(GetFontNumber(o->m_Font)) && m->WriteInt(o->m_Frame.GetValue())
               ? 1
               : 0;
}

int TOGrAnaNumeric::ReadRecord(TransferMessage* m, DGrAnaNumeric* o)
{
    // Every field is stored as it came; an empty one as 0 or no address.
    ReadPositionAsSent(m, *o);
    // The lambda gives the helper a way to read one more number, matching the I/O type that
    // WriteRecord puts after the address text.
    ReadAddressAsSent(m, GetTerminal(), o->m_IO, [m] { return ReadUnsignedNumber(m); });
    o->m_MinValue.SetValue(ReadRealNumber(m));
    o->m_MaxValue.SetValue(ReadRealNumber(m));
    o->m_Offset.SetValue(ReadRealNumber(m));
    o->m_Gain.SetValue(ReadRealNumber(m));
    o->m_Positions.SetValue(ReadUnsignedNumber(m));
    o->m_Decimals.SetValue(ReadUnsignedNumber(m));
    o->m_Man.SetValue(ReadUnsignedNumber(m) != 0);
    o->m_Adjust.SetValue(adjustOf(ReadUnsignedNumber(m)));
    o->m_ZeroFill.SetValue(ReadUnsignedNumber(m) != 0);
    SetFontNumber(o->m_Font, ReadUnsignedNumber(m));
    o->m_Frame.SetValue(ReadUnsignedNumber(m));
    return 1;
}

void TOGrAnaNumeric::Draw(DGrAnaNumeric* o)
{
    // Without a drawing library nothing is drawn. Offset and gain are narrowed to float for the
    // library; the value range plays no part in the preview.
    if (TerminalDrawing* d = GetTerminalDrawing())
        d->DrawAnaNumericB(o->GetX(), o->GetY(), GetFontNumber(o->m_Font), o->m_Positions.GetValue(),
                           o->m_Decimals.GetValue(), o->m_ZeroFill.GetValue(), centred(o->m_Adjust),
                           float(o->m_Offset.GetValue()), float(o->m_Gain.GetValue()), o->m_Frame.GetValue());
}

// ----- K series

void TOGrAnaNumeric_K700::SetDefaults(DGrAnaNumeric* o)
{
    // The base defaults come first because the frame they set is replaced below. A terminal must
    // be present, since it supplies both colours.
    TOGrAnaNumeric::SetDefaults(o);
    Terminal* t = GetTerminal();
    o->SetX(0);
    o->SetY(0);
    o->m_TextColor.SetValue(t->GetDefaultColor2());
    o->m_BgColor.SetValue(t->GetDefaultColor1());
    o->m_Frame.SetValue(DFFrame::Raised);
    o->m_SecurityLevel.SetValue(0);
    SetFontNumber(o->m_Font, 1);
}

void TOGrAnaNumeric_K300::SetDefaults(DGrAnaNumeric* o)
{
    TOGrAnaNumeric_K700::SetDefaults(o);
    // Replaces the raised frame the K700 defaults have just set. ReadK and GetSize call
    // SetDefaults virtually, so an empty frame field reads as no frame here, and size is compared
    // against an unframed object.
    o->m_Frame.SetValue(DFFrame::NoFrame);
}

int TOGrAnaNumeric_K700::GetSize(const DBase* object)
{
    // Compared with an analog numeric as this encoder makes a new one.
    return SizeByDifference<DGrAnaNumeric>(
        GetTerminal(), object, [this](DGrAnaNumeric& fresh) { SetDefaults(&fresh); },
        [this](DifferenceSize& size, const DGrAnaNumeric& o, const DGrAnaNumeric& fresh) {
            // Colours are counted only where the model has them; the dynamics are taken from the
            // object alone, without a comparison to the fresh one.
            size.Position(o, fresh)
                .Address(o.m_IO, fresh.m_IO)
                .Reals(o, fresh, &DGrAnaNumeric::m_MinValue, &DGrAnaNumeric::m_MaxValue, &DGrAnaNumeric::m_Offset,
                       &DGrAnaNumeric::m_Gain)
                .Values(o, fresh, &DGrAnaNumeric::m_Positions, &DGrAnaNumeric::m_Decimals, &DGrAnaNumeric::m_Man,
                        &DGrAnaNumeric::m_Frame, &DGrAnaNumeric::m_Adjust, &DGrAnaNumeric::m_ZeroFill)
                .Font(o.m_Font, fresh.m_Font)
                .Color(IsTextColorApplicable(&o.m_TextColor), o.m_TextColor.GetValue(), fresh.m_TextColor.GetValue())
                .Color(IsBgColorApplicable(&o.m_BgColor), o.m_BgColor.GetValue(), fresh.m_BgColor.GetValue())
                .SecurityLevel(o.m_SecurityLevel, fresh.m_SecurityLevel)
                .ResizableFont(o, fresh)
                .Dynamics(o);
        });
}

int TOGrAnaNumeric_K700::WriteK(TransferMessage* m, DGrAnaNumeric* o, bool colors)
{
    // The class name in the call matters: a plain WriteRecord would dispatch back to the K700
    // override and from there into WriteK again without end.
    if (!TOGrAnaNumeric::WriteRecord(m, o))
        return 0;
    // Background goes before text colour; ReadTextTail is given the two in the same order.
    if (colors && !(writeUnsigned(m, o->m_BgColor.GetValue()) && writeUnsigned(m, o->m_TextColor.GetValue())))
        return 0;
    if (!writeUnsigned(m, o->m_SecurityLevel.GetValue()))
        return 0;
    // The right and bottom edges are inclusive, hence the minus 1: x = 10 with a width of 50 sends
    // 59. These three fields depend on the terminal's font support alone, not on colours.
    if (GetTerminal()->SupportsResizableFonts() &&
        !(m->WriteInt(o->GetX() + o->GetWidth() - 1) && m->WriteInt(o->GetY() + o->GetHeight() - 1) &&
          writeUnsigned(m, o->m_Font.GetStyleByte())))
        return 0;
    return writeUnsigned(m, o->m_ObjectId.GetValue());
}

int TOGrAnaNumeric_K700::ReadK(TransferMessage* m, DGrAnaNumeric* o, bool colors)
{
    // Has to precede all reading, because KeepingReader leaves a field untouched when its place in
    // the record is empty.
    SetDefaults(o);
    KeepingReader r(m);
    ReadPosition(r, *o);
    ReadAddress(r, o->m_IO);
    ReadRealsInto(r, o->m_MinValue, o->m_MaxValue, o->m_Offset, o->m_Gain);
    int v = 0;
    ReadNumbersInto(r, o->m_Positions, o->m_Decimals);
    // v is shared by several fields, so it is used only after Number reports a value; otherwise
    // the previous field's number would be stored here.
    if (r.Number(v))
        o->m_Man.SetValue(v != 0);
    if (r.Number(v))
        o->m_Adjust.SetValue(adjustOf(v));
    if (r.Number(v))
        o->m_ZeroFill.SetValue(v != 0);
    if (r.Number(v))
        SetFontNumber(o->m_Font, v);
    ReadNumberInto(r, o->m_Frame);
    ReadTextTail(r, *o, o->m_BgColor, o->m_TextColor, o->m_SecurityLevel, colors);
    return 1;
}

int TOGrAnaNumeric_K700::WriteRecord(TransferMessage* m, DGrAnaNumeric* o) { return WriteK(m, o, HasColorFields()); }
int TOGrAnaNumeric_K700::ReadRecord(TransferMessage* m, DGrAnaNumeric* o) { return ReadK(m, o, HasColorFields()); }

void TOGrAnaNumeric_K700::Draw(DGrAnaNumeric* o)
{
    TerminalDrawing* d = GetTerminalDrawing();
    if (!d)
        return;
    const int font = GetFontNumber(o->m_Font);
    const float offset = float(o->m_Offset.GetValue()), gain = float(o->m_Gain.GetValue());
    // The same hook that puts colours into the record selects the colour drawing call, so preview
    // and record agree on whether colours exist.
    if (HasColorFields())
        d->DrawAnaNumericAC(o->GetX(), o->GetY(), font, o->m_Positions.GetValue(), o->m_Decimals.GetValue(),
                            o->m_ZeroFill.GetValue(), centred(o->m_Adjust), offset, gain, o->m_Frame.GetValue(),
                            PreviewColor(o->m_BgColor), PreviewColor(o->m_TextColor), o->GetRight(), o->GetBottom(),
                            o->m_Font.GetStyleByte(), 0);
    else
        d->DrawAnaNumericA(o->GetX(), o->GetY(), font, o->m_Positions.GetValue(), o->m_Decimals.GetValue(),
                           o->m_ZeroFill.GetValue(), centred(o->m_Adjust), offset, gain, o->m_Frame.GetValue(),
                           o->GetRight(), o->GetBottom(), o->m_Font.GetStyleByte(), 0);
}
