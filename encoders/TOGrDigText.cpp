#include "encoders/TOGrDigText.h"

#include "encoders/InstrumentChecks.h"
#include "project/Globals.h"
#include "screenobjects/DGrDigText.h"
#include "terminals/Terminal.h"

TOGrDigText* GetCurrentGrDigTextEncoder()
{
    Terminal* t = GetTerminal();
    return t ? dynamic_cast<TOGrDigText*>(t->GetGrDigTextEncoder()) : nullptr;
}

int TOGrDigText::Validate(DGrDigText* o, const DDataField*& offending)
{
    InstrumentCheck check(GetTerminal(), offending);
    check.Step(o->m_IO, IsFieldApplicable(&o->m_IO), [&] { return CheckIO(o->m_IO); })
        .Step(o->m_TextOn, IsFieldApplicable(&o->m_TextOn), [&] { return CheckTextOn(o->m_TextOn); })
        .Step(o->m_TextOff, IsFieldApplicable(&o->m_TextOff), [&] { return CheckTextOff(o->m_TextOff); })
        .Step(o->m_Frame, IsFieldApplicable(&o->m_Frame), [&] { return CheckFrame(o->m_Frame); })
        .Step(o->m_TextColor, IsTextColorApplicable(&o->m_TextColor), [&] { return CheckTextColor(o->m_TextColor); })
        .Step(o->m_BgColor, IsBgColorApplicable(&o->m_BgColor), [&] { return CheckBgColor(o->m_BgColor); });
    if (o->m_SecurityLevel.IsSupportedByTerminal())
        check.SecurityLevel(o->m_SecurityLevel);
    check.Step(o->m_Adjust, 1, [&] { return CheckAdjust(o->m_Adjust); });
    return check.Code();
}

int TOGrDigText::CheckIO(const DIOValue& io) { return ValidateBitIO(io); }

int TOGrDigText::CheckTextOff(const DMultiLangString& text) { return CheckShownText(text, GetMaxTextLength()); }

int TOGrDigText::CheckTextOn(const DMultiLangString& text) { return CheckShownText(text, GetMaxTextLength()); }

int TOGrDigText::CheckAdjust(const DEnumerated& adjust) { return CheckTextAdjust(adjust, HasFixedCharCount()); }

int TOGrDigText::CheckFrame(const DEnumerated& frame) { return CheckModelFrame(GetTerminal(), frame); }

void TOGrDigText::SetDefaults(DGrDigText* o)
{
    CString ignored;
    o->m_IO.AssignText(ignored, "");
    o->m_TextOn.ClearText();
    o->m_TextOff.ClearText();
    o->m_Adjust.SetValue(DFTextAdjust::Left);
    o->m_Man.SetValue(0);
    o->m_Frame.SetValue(DFFrame::NoFrame);
}
