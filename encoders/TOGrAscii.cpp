#include "encoders/TOGrAscii.h"

#include "docmodel/DIOValue.h"
#include "drivers/PLCDriver.h"
#include "encoders/InstrumentChecks.h"
#include "project/DMain.h"
#include "project/DTextLibrary.h"
#include "project/Globals.h"
#include "project/SetupLookups.h"
#include "screenobjects/DGrAscii.h"
#include "terminals/Terminal.h"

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

TOGrLibText* GetCurrentGrLibTextEncoder()
{
    Terminal* t = GetTerminal();
    return t ? dynamic_cast<TOGrLibText*>(t->GetGrLibTextEncoder()) : nullptr;
}

// ----- ASCII

int TOGrAscii::Validate(DGrAscii* o, const DDataField*& offending)
{
    InstrumentCheck check(GetTerminal(), offending);
    check.Step(o->m_IO, IsFieldApplicable(&o->m_IO), [&] { return CheckIO(o->m_IO); })
        .Step(o->m_Positions, IsFieldApplicable(&o->m_Positions), [&] { return CheckPositions(o->m_Positions); })
        .Step(o->m_BgColor, IsBgColorApplicable(&o->m_BgColor), [&] { return CheckBgColor(o->m_BgColor); })
        .Step(o->m_TextColor, IsTextColorApplicable(&o->m_TextColor), [&] { return CheckTextColor(o->m_TextColor); });
    if (o->m_SecurityLevel.IsSupportedByTerminal())
        check.SecurityLevel(o->m_SecurityLevel);
    check.Step(o->m_Adjust, 1, [&] { return CheckAdjust(o->m_Adjust); }).Step(o->m_IO, IsIOSet(o->m_IO), [&] {
        return CheckEndRegister(o->m_IO, o->m_Positions.GetValue());
    });
    return check.Code();
}

int TOGrAscii::CheckIO(const DIOValue& io)
{
    if (const int code = ValidateWordIO(io))
        return code;
    Terminal* t = GetTerminal();
    if (!IsIOSet(io) || !t || !t->SupportsDriverDownload())
        return 0;
    PLCDriver* driver = GetDriver(io.GetDriverSlot());
    int16_t kind = 0, isSigned = 0, width = 0, decimals = 0;
    double minimum = 0, maximum = 0, defaultMinimum = 0, defaultMaximum = 0, gain = 0, offset = 0;
    if (driver &&
        driverSucceeded(driver->GetDatatypeInfo(io.GetDatatype(), kind, isSigned, minimum, maximum, defaultMinimum,
                                                defaultMaximum, gain, offset, width, decimals)) &&
        kind != kWordDatatypeKind)
        return 1012;
    return 0;
}

int TOGrAscii::CheckPositions(const DUnsigned& positions)
{
    const int n = positions.GetValue();
    return n < 1 ? 1003 : n > GetMaxPositions() ? 1004 : 0;
}

int TOGrAscii::CheckAdjust(const DEnumerated& adjust) { return CheckTextAdjust(adjust, SupportsRightAdjust()); }

int TOGrAscii::CheckFrame(const DEnumerated& frame) { return CheckModelFrame(GetTerminal(), frame); }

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

// ----- message

int TOGrLibText::GetMaxPositions()
{
    Terminal* t = GetTerminal();
    return t && t->GetSetupMultiLanguageEncoder() ? 150 : 40;
}

int TOGrLibText::Validate(DGrLibText* o, const DDataField*& offending)
{
    InstrumentCheck check(GetTerminal(), offending);
    check.Step(o->m_IO, IsFieldApplicable(&o->m_IO), [&] { return CheckIO(o->m_IO); })
        .Step(o->m_BgColor, IsBgColorApplicable(&o->m_BgColor), [&] { return CheckBgColor(o->m_BgColor); })
        .Step(o->m_TextColor, IsTextColorApplicable(&o->m_TextColor), [&] { return CheckTextColor(o->m_TextColor); })
        .Step(o->m_Frame, IsFrameApplicable(&o->m_Frame), [&] { return CheckFrame(o->m_Frame); })
        .Step(o->m_No, IsFieldApplicable(&o->m_No), [&] { return CheckNo(o->m_No); })
        .Step(o->m_Positions, IsPositionsApplicable(&o->m_Positions), [&] { return CheckPositions(o->m_Positions); })
        .Step(o->m_StartIndex, IsStartIndexApplicable(&o->m_StartIndex),
              [&] { return CheckStartIndex(o->m_StartIndex); })
        .Step(o->m_EndIndex, IsEndIndexApplicable(&o->m_EndIndex), [&] { return CheckEndIndex(o->m_EndIndex); })
        .Step(o->m_Adjust, 1, [&] { return CheckAdjust(o->m_Adjust); });
    const int start = o->m_StartIndex.GetValue(), end = o->m_EndIndex.GetValue();
    check.Step(o->m_StartIndex, 1, [&] { return end < start ? 1006 : end - start > 63 ? 1002 : 0; });
    return check.Code();
}

int TOGrLibText::CheckIO(const DIOValue& io) { return ValidateWordIO(io); }

int TOGrLibText::CheckPositions(const DUnsigned& positions)
{
    const int value = positions.GetValue();
    if (value < 0 || value > GetMaxPositions())
        return 1002;
    if (value == 0) {
        const DIOValue* signal = GetLibraryIndexSignal();
        if (signal && signal->IsSupportedByTerminal() && !signal->IsEmpty())
            return 1073;
    }
    return 0;
}

int TOGrLibText::CheckNo(const DUnsigned& number)
{
    DTextLibrary* library = GetTextLibrary();
    return library && library->IndexOfTable(uint32_t(number.GetValue())) < 0 ? 1062 : 0;
}

int TOGrLibText::CheckStartIndex(const DUnsigned& index) { return unsigned(index.GetValue()) > 65535u ? 1004 : 0; }

int TOGrLibText::CheckEndIndex(const DUnsigned& index) { return unsigned(index.GetValue()) > 65535u ? 1004 : 0; }

int TOGrLibText::CheckAdjust(const DEnumerated& adjust) { return CheckTextAdjust(adjust, SupportsRightAdjust()); }

int TOGrLibText::CheckFrame(const DEnumerated& frame) { return CheckModelFrame(GetTerminal(), frame); }

void TOGrLibText::SetDefaults(DGrLibText* o)
{
    CString ignored;
    o->m_IO.AssignText(ignored, "");
    o->m_Adjust.SetValue(DFTextAdjust::Center);
    o->m_Frame.SetValue(DFFrame::NoFrame);
    o->m_No.SetValue(0);
    SetFontNumber(o->m_Font, 1);
    o->m_StartIndex.SetValue(0);
    o->m_EndIndex.SetValue(0);
}
