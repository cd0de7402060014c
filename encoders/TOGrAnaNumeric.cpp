#include "encoders/TOGrAnaNumeric.h"

#include "encoders/InstrumentChecks.h"
#include "project/Globals.h"
#include "screenobjects/DGrAnaNumeric.h"
#include "terminals/Terminal.h"

#include <algorithm>

TOGrAnaNumeric* GetCurrentAnaNumericEncoder()
{
    Terminal* t = GetTerminal();
    return t ? dynamic_cast<TOGrAnaNumeric*>(t->GetGrAnaNumericEncoder()) : nullptr;
}

int TOGrAnaNumeric::GetPositionLimit() const { return std::min(ModelDisplayColumns(GetTerminal()), 20); }

int TOGrAnaNumeric::Validate(DGrAnaNumeric* o, const DDataField*& offending)
{
    InstrumentCheck check(GetTerminal(), offending);
    check.Step(o->m_IO, IsFieldApplicable(&o->m_IO), [&] { return CheckIO(o->m_IO); })
        .Step(o->m_Offset, IsFieldApplicable(&o->m_Offset), [&] { return CheckOffset(o->m_Offset); })
        .Step(o->m_Gain, IsFieldApplicable(&o->m_Gain), [&] { return CheckGain(o->m_Gain); })
        .Step(o->m_MinValue, IsFieldApplicable(&o->m_MinValue), [&] { return CheckMinValue(o->m_MinValue); })
        .Step(o->m_MaxValue, IsFieldApplicable(&o->m_MaxValue), [&] { return CheckMaxValue(o->m_MaxValue); })
        .Step(o->m_Frame, IsFieldApplicable(&o->m_Frame), [&] { return CheckFrame(o->m_Frame); })
        .Step(o->m_TextColor, IsTextColorApplicable(&o->m_TextColor), [&] { return CheckTextColor(o->m_TextColor); })
        .Step(o->m_BgColor, IsBgColorApplicable(&o->m_BgColor), [&] { return CheckBgColor(o->m_BgColor); })
        .SecurityLevel(o->m_SecurityLevel)
        .Range(o->m_MinValue, o->m_MaxValue, false);
    return check.Code();
}

int TOGrAnaNumeric::CheckFrame(const DEnumerated& frame) { return CheckModelFrame(GetTerminal(), frame); }
int TOGrAnaNumeric::CheckMaxValue(const DDouble& value) { return CheckDoubleRange(value.GetValue()); }
int TOGrAnaNumeric::CheckMinValue(const DDouble& value) { return CheckDoubleRange(value.GetValue()); }
int TOGrAnaNumeric::CheckOffset(const DDouble& value) { return CheckDoubleRange(value.GetValue()); }

int TOGrAnaNumeric::CheckGain(const DDouble& value)
{
    return value.GetValue() == 0.0 ? 1003 : CheckDoubleRange(value.GetValue());
}

int TOGrAnaNumeric::CheckDecimals(const DUnsigned& decimals)
{
    return decimals.GetValue() > GetPositionLimit() ? 1004 : 0;
}

int TOGrAnaNumeric::CheckPositions(const DUnsigned& positions)
{
    const int n = positions.GetValue();
    return n < 1 ? 1003 : n > GetPositionLimit() ? 1004 : 0;
}

int TOGrAnaNumeric::CheckIO(const DIOValue& io) { return ValidateWordIO(io); }

void TOGrAnaNumeric::SetDefaults(DGrAnaNumeric* o)
{
    CString ignored;
    o->m_IO.AssignText(ignored, "");
    o->m_Positions.SetValue(5);
    o->m_Decimals.SetValue(0);
    o->m_ZeroFill.SetValue(0);
    o->m_Adjust.SetValue(DFTextAdjust::Right);
    o->m_MinValue.SetValue(-32768);
    o->m_MaxValue.SetValue(32767);
    o->m_Offset.SetValue(0);
    o->m_Gain.SetValue(1);
    o->m_Man.SetValue(0);
    o->m_Frame.SetValue(DFFrame::NoFrame);
}
