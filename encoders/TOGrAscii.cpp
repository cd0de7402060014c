#include "encoders/TOGrAscii.h"

#include "docmodel/DIOValue.h"
#include "drivers/PLCDriver.h"
#include "encoders/InstrumentChecks.h"
#include "project/DMain.h"
#include "project/Globals.h"
#include "render/TerminalDrawing.h"
#include "screenobjects/DGrAscii.h"
#include "terminals/Terminal.h"
#include "transfer/TransferMessage.h"

#include <cstdint>

namespace {

// The driver's kind of the 16-bit data types.
constexpr int16_t kWordDatatypeKind = 3;

bool driverSucceeded(int status) { return int16_t(status) > 0; }

} // namespace

TOGrAscii* GetCurrentGrAsciiEncoder()
{
    Terminal* t = GetTerminal();
    return t ? dynamic_cast<TOGrAscii*>(t->GetGrAsciiEncoder()) : nullptr;
}

int TOGrAscii::Write(TransferMessage* message, DBase* object)
{
    auto* o = dynamic_cast<DGrAscii*>(object);
    return o ? Encode(message, o) : 0;
}

int TOGrAscii::Read(TransferMessage* message, DBase* object)
{
    auto* o = dynamic_cast<DGrAscii*>(object);
    return o ? Decode(message, o) : 0;
}

int TOGrAscii::Verify(DGrAscii* o, const DDataField*& offending)
{
    InstrumentCheck check(GetTerminal(), offending);
    check.Step(o->m_IO, IsFieldApplicable(&o->m_IO), [&] { return CheckIO(o->m_IO); })
        .Step(o->m_Positions, IsFieldApplicable(&o->m_Positions), [&] { return CheckPositions(o->m_Positions); })
        .Step(o->m_BgColor, IsBgColorSupported(), [&] { return CheckBgColor(o->m_BgColor); })
        .Step(o->m_TextColor, IsTextColorSupported(), [&] { return CheckTextColor(o->m_TextColor); });
    if (o->m_SecurityLevel.IsSupportedByTerminal())
        check.SecurityLevel(o->m_SecurityLevel);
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
    return n < 1 ? 1003 : n > 45 ? 1004 : 0;
}

int TOGrAscii::CheckIO(const DIOValue& io)
{
    if (const int code = ValidateWordIO(io))
        return code;
    return !IsIOSet(io) || IsSingleWordDatatype(io) ? 0 : 1012;
}

int TOGrAscii::IsSingleWordDatatype(const DIOValue& io)
{
    Terminal* t = GetTerminal();
    PLCDriver* driver = t && t->SupportsDriverDownload() ? GetDriver(io.GetDriverSlot()) : nullptr;
    if (!driver)
        return 1;
    int16_t kind = 0, isSigned = 0, width = 0, decimals = 0;
    double minimum = 0, maximum = 0, defaultMinimum = 0, defaultMaximum = 0, gain = 0, offset = 0;
    if (!driverSucceeded(driver->GetDatatypeInfo(io.GetDatatype(), kind, isSigned, minimum, maximum, defaultMinimum,
                                                 defaultMaximum, gain, offset, width, decimals)))
        return 1;
    return kind == kWordDatatypeKind ? 1 : 0;
}

int TOGrAscii::CheckEndRegister(const DIOValue& io, int positions)
{
    // Two characters a register; a stored 0 spans the first one only.
    const int further = positions > 1 ? (positions - 1) / 2 : 0;
    PLCDriver* driver = GetDriver(io.GetDriverSlot());
    CString last;
    if (!driver || !driverSucceeded(driver->AddIO(io.GetAddress(), further, last)) ||
        !driverSucceeded(driver->ValidateIO(last)))
        return 1068;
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
    return WritePosition(m, *o) && WriteAddress(m, o->m_IO) && m->WriteInt(o->m_Positions.GetValue()) &&
                   WriteValue(m, o->m_Man) && WriteAdjust(m, o->m_Adjust) && WriteFont(m, o->m_Font) &&
                   WriteValue(m, o->m_Frame)
               ? 1
               : 0;
}

int TOGrAscii::Decode(TransferMessage* m, DGrAscii* o)
{
    KeepingReader r(m);
    ReadPosition(r, *o);
    ReadAddress(r, o->m_IO);
    int v = 0;
    if (r.Number(v))
        o->m_Positions.SetValue(v);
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
