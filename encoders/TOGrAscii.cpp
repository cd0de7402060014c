/*
 * Checks, writes, reads, sizes and previews a text that the controller keeps in consecutive
 * registers. Verify runs the field checks in a fixed order and asks the driver about the text's
 * last register at the end, once address and length have been checked themselves. Encode and
 * Decode walk the same fields in the same order, so a change to one needs its match in the other.
 * The K700 methods run the base record first and then handle their own tail. K300 differs from
 * K700 by its frame default and by HasColorFields, which also picks the drawing call.
 */
#include "encoders/TOGrAscii.h"

#include "docmodel/DIOValue.h"
#include "docmodel/DocDriver.h"
#include "docmodel/ErrorCodes.h"
#include "drivers/PLCDriver.h"
#include "encoders/AnalogKRecord.h"
#include "encoders/CurrentEncoder.h"
#include "encoders/InstrumentChecks.h"
#include "encoders/TOGrBases.h"
#include "project/DMain.h"
#include "project/Globals.h"
#include "render/TerminalDrawing.h"
#include "screenobjects/DGrAscii.h"
#include "terminals/Hardware.h"
#include "terminals/Terminal.h"
#include "transfer/TransferMessage.h"

#include <cstdint>

namespace {

// The driver's kind of the 16-bit data types.
constexpr int16_t kAsciiWordDatatypeKind = 3;

} // namespace

TOGrAscii* GetCurrentGrAsciiEncoder() { return CurrentEncoder<TOGrAscii>(&Terminal::GetGrAsciiEncoder); }

// Ties the generic Write and Read to Encode and Decode. Both are virtual, so the K-series records
// are reached through the same pair.
IMPLEMENT_RECORD_IO(TOGrAscii, DGrAscii, Encode, Decode)

int TOGrAscii::Verify(DGrAscii* o, const DDataField*& offending)
{
    InstrumentCheck check(GetTerminal(), offending);
    check.Step(o->m_IO, IsFieldApplicable(&o->m_IO), [&] { return CheckIO(o->m_IO); })
        .Step(o->m_Positions, IsFieldApplicable(&o->m_Positions), [&] { return CheckPositions(o->m_Positions); })
        .Step(o->m_BgColor, IsBgColorSupported(), [&] { return CheckBgColor(o->m_BgColor); })
        .Step(o->m_TextColor, IsTextColorSupported(), [&] { return CheckTextColor(o->m_TextColor); });
    if (o->m_SecurityLevel.IsSupportedByTerminal())
        check.SecurityLevel(o->m_SecurityLevel);
    // Adjust is checked on every model, hence the constant 1. The last step depends on address and
    // length together, and an object without an address skips it.
    check.Step(o->m_Adjust, 1, [&] { return CheckAdjust(o->m_Adjust); }).Step(o->m_IO, IsIOSet(o->m_IO), [&] {
        return CheckEndRegister(o->m_IO, o->m_Positions.GetValue());
    });
    return check.Code();
}

int TOGrAscii::CheckAdjust(const DEnumerated& adjust) { return CheckTextAdjust(adjust, IsRightAdjustAllowed()); }

int TOGrAscii::CheckFrame(const DEnumerated& frame) { return CheckModelFrame(GetTerminal(), frame); }

int TOGrAscii::CheckPositions(const DUnsigned& positions)
{
    const int n = positions.GetValue();
    return n < 1 ? kErrValueTooSmall : n > 45 ? kErrValueTooLarge : 0;
}

int TOGrAscii::CheckIO(const DIOValue& io)
{
    // A code from the shared word check is passed on unchanged, so the data type is only looked at
    // for an address that got through.
    if (const int code = ValidateWordIO(io))
        return code;
    return !IsIOSet(io) || IsSingleWordDatatype(io) ? 0 : kErrIONotWord;
}

int TOGrAscii::IsSingleWordDatatype(const DIOValue& io)
{
    Terminal* t = GetTerminal();
    // With no terminal, no driver download or no driver in the slot there is nobody to ask, and
    // the type counts as a single word. A failed query below counts the same way, so only a type
    // that the driver describes as another kind is refused.
    PLCDriver* driver = t && t->SupportsDriverDownload() ? GetDriver(io.GetDriverSlot()) : nullptr;
    if (!driver)
        return 1;
    int16_t kind = 0, isSigned = 0, width = 0, decimals = 0;
    double minimum = 0, maximum = 0, defaultMinimum = 0, defaultMaximum = 0, gain = 0, offset = 0;
    // Only kind is used afterwards; the other variables are there because the call fills them too.
    if (!DriverSucceeded(driver->GetDatatypeInfo(io.GetDatatype(), kind, isSigned, minimum, maximum, defaultMinimum,
                                                 defaultMaximum, gain, offset, width, decimals)))
        return 1;
    return kind == kAsciiWordDatatypeKind ? 1 : 0;
}

// With 8 positions further is 3: the text takes the first register and three more. A ninth
// position moves the end to the fourth register after the first.
int TOGrAscii::CheckEndRegister(const DIOValue& io, int positions)
{
    // Two characters a register; a stored 0 spans the first one only.
    const int further = positions > 1 ? (positions - 1) / 2 : 0;
    PLCDriver* driver = GetDriver(io.GetDriverSlot());
    CString last;
    // The driver does the address arithmetic, since only it knows how its addresses count on, and
    // then judges the result. A missing driver and a failure of either call give the same code.
    if (!driver || !DriverSucceeded(driver->AddIO(io.GetAddress(), further, last)) ||
        !DriverSucceeded(driver->ValidateIO(last)))
        return kErrEndIOOutOfBounds;
    return 0;
}

void TOGrAscii::SetDefaults(DGrAscii* o)
{
    CString ignored;
    o->m_IO.AssignText(ignored, "");
    o->m_Positions.SetValue(8);
    o->m_Adjust.SetValue(DFTextAdjust::Left);
    o->m_Man.SetValue(0);
    o->m_Frame.SetValue(DFFrame::NoFrame);
}

int TOGrAscii::Encode(TransferMessage* m, DGrAscii* o)
{
    // The chain stops at the first write that fails and returns 0; nothing here takes back the
    // fields already written.
    return WritePosition(m, *o) && WriteAddress(m, o->m_IO) && m->WriteInt(o->m_Positions.GetValue()) &&
                   WriteValue(m, o->m_Man) && WriteAdjust(m, o->m_Adjust) && WriteFont(m, o->m_Font) &&
                   WriteValue(m, o->m_Frame)
               ? 1
               : 0;
}

int TOGrAscii::Decode(TransferMessage* m, DGrAscii* o)
{
    // A short record is not an error: the result is 1 however many fields arrived.
    KeepingReader r(m);
    ReadPosition(r, *o);
    ReadAddress(r, o->m_IO);
    ReadNumberInto(r, o->m_Positions);
    ReadValue(r, o->m_Man);
    ReadAdjust(r, o->m_Adjust);
    ReadFont(r, o->m_Font);
    ReadValue(r, o->m_Frame);
    return 1;
}

void TOGrAscii::Draw(DGrAscii* o)
{
    if (TerminalDrawing* d = GetTerminalDrawing())
        d->DrawAsciiB(o->GetX(), o->GetY(), GetFontNumber(o->m_Font), o->m_Positions.GetValue(), IsCentred(o->m_Adjust),
                      o->m_Frame.GetValue());
}

// ----- the K series

int TOGrAscii_K700::CheckPositions(const DUnsigned& positions)
{
    const int n = positions.GetValue();
    if (n < 1)
        return kErrValueTooSmall;
    // 62 positions pass on any display, 63 to 80 only on a wide one. Without a terminal or display
    // the width counts as 0, so 62 stays the limit.
    if (n <= 62)
        return 0;
    // The wide displays take a whole 80-character line.
    TDisplay* display = GetTerminal() ? GetTerminal()->GetDisplay() : nullptr;
    const int width = display ? display->GetWidth() : 0;
    return width >= 640 && n <= 80 ? 0 : kErrValueTooLarge;
}

void TOGrAscii_K700::SetDefaults(DGrAscii* o)
{
    // The base call comes first because the lines below replace some of its values, such as the
    // frame. A current terminal is required, as the default colours come from it.
    TOGrAscii::SetDefaults(o);
    Terminal* t = GetTerminal();
    o->m_Man.SetValue(0);
    o->m_Frame.SetValue(DFFrame::Raised);
    o->m_BgColor.SetValue(t->GetDefaultColor1());
    o->m_TextColor.SetValue(t->GetDefaultColor2());
    o->m_SecurityLevel.SetValue(0);
    SetFontNumber(o->m_Font, 1);
}

void TOGrAscii_K300::SetDefaults(DGrAscii* o)
{
    TOGrAscii_K700::SetDefaults(o);
    // Must follow the K700 defaults, which set a raised frame.
    o->m_Frame.SetValue(DFFrame::NoFrame);
}

int TOGrAscii_K700::Encode(TransferMessage* m, DGrAscii* o)
{
    // The first models' record, then the colours, the level and the end.
    if (!TOGrAscii::Encode(m, o))
        return 0;
    return WriteKTextTail(m, *o);
}

int TOGrAscii_K700::Decode(TransferMessage* m, DGrAscii* o)
{
    // The base part has to be read first: the tail's reader continues on the same message behind
    // the base fields.
    TOGrAscii::Decode(m, o);
    KeepingReader r(m);
    ReadKTextTail(r, *o);
    return 1;
}

int TOGrAscii_K700::GetSize(const DBase* object)
{
    // TextSizeOf hands in a new ASCII object as fresh and counts the position and the object
    // functions itself, so only the kind's own fields are listed here.
    return TextSizeOf<DGrAscii>(object, [&](TextSizeByDifference& size, const DGrAscii& o, const DGrAscii& fresh) {
        size.Address(o.m_IO, fresh.m_IO);
        size.Values(o, fresh, &DGrAscii::m_Positions, &DGrAscii::m_Man, &DGrAscii::m_Adjust, &DGrAscii::m_Frame);
        size.Font(o.m_Font, fresh.m_Font);
        CountTextTail(size, o, fresh, 3, 0);
    });
}

void TOGrAscii_K700::Draw(DGrAscii* o)
{
    TerminalDrawing* d = GetTerminalDrawing();
    if (!d)
        return;
    const int font = GetFontNumber(o->m_Font), adjust = AdjustToCode(o->m_Adjust.GetValue(), 1);
    // Both edges are the last pixels inside the object: X 10 with a width of 64 gives 73.
    const int right = o->GetX() + o->GetWidth() - 1, bottom = o->GetY() + o->GetHeight() - 1;
    if (HasColorFields())
        d->DrawAsciiAC(o->GetX(), o->GetY(), font, o->m_Positions.GetValue(), adjust, o->m_Frame.GetValue(),
                       o->m_BgColor.GetValue(), o->m_TextColor.GetValue(), right, bottom, o->m_Font.GetStyleByte());
    else
        d->DrawAsciiA(o->GetX(), o->GetY(), font, o->m_Positions.GetValue(), adjust, o->m_Frame.GetValue(), right,
                      bottom, o->m_Font.GetStyleByte());
}
