#include "encoders/TOGrJump.h"

#include "encoders/InstrumentChecks.h"
#include "project/Globals.h"
#include "screenobjects/DGrJump.h"
#include "terminals/Terminal.h"

TOGrJump* GetCurrentGrJumpEncoder()
{
    Terminal* t = GetTerminal();
    return t ? dynamic_cast<TOGrJump*>(t->GetGrJumpEncoder()) : nullptr;
}

int TOGrJump::Validate(DGrJump* o, const DDataField*& offending)
{
    InstrumentCheck check(GetTerminal(), offending);
    check.Step(o->m_Positions, IsFieldApplicable(&o->m_Positions), [&] { return CheckPositions(o->m_Positions); })
        .Step(o->m_Frame, IsFieldApplicable(&o->m_Frame), [&] { return CheckFrame(o->m_Frame); })
        .Step(o->m_BgColor, IsBgColorApplicable(&o->m_BgColor), [&] { return CheckBgColor(o->m_BgColor); })
        .Step(o->m_TextColor, IsTextColorApplicable(&o->m_TextColor), [&] { return CheckTextColor(o->m_TextColor); })
        .Step(o->m_Adjust, 1, [&] { return CheckAdjust(o->m_Adjust); })
        .Step(o->m_Text, 1, [&] { return o->m_Text.GetTextLength() > GetMaxTextLength() ? 1015 : 0; });
    return check.Code();
}

int TOGrJump::CheckPositions(const DUnsigned& positions)
{
    const int n = positions.GetValue();
    return n > GetMaxTextLength() ? 1004 : n == 0 ? 1021 : 0;
}

int TOGrJump::CheckAdjust(const DEnumerated& adjust) { return CheckTextAdjust(adjust, HasFixedCharCount()); }

int TOGrJump::CheckFrame(const DEnumerated& frame) { return CheckModelFrame(GetTerminal(), frame); }

void TOGrJump::SetDefaults(DGrJump* o)
{
    o->m_BlockNo.SetValue(0);
    o->m_Positions.SetValue(10);
    o->m_Adjust.SetValue(DFTextAdjust::Center);
    o->m_Frame.SetValue(DFFrame::Raised);
    o->m_Text.ClearText();
}
