#include "encoders/TOGrMultipleChoice.h"

#include "encoders/InstrumentChecks.h"
#include "project/Globals.h"
#include "screenobjects/DGrMultipleChoice.h"
#include "terminals/Terminal.h"

TOGrMultipleChoice* GetCurrentGrMultipleChoiceEncoder()
{
    Terminal* t = GetTerminal();
    return t ? dynamic_cast<TOGrMultipleChoice*>(t->GetGrMultipleChoiceEncoder()) : nullptr;
}

int TOGrMultipleChoice::Validate(DGrMultipleChoice* o, const DDataField*& offending)
{
    InstrumentCheck check(GetTerminal(), offending);
    check.Step(o->m_IO, IsFieldApplicable(&o->m_IO), [&] { return CheckIO(o->m_IO); })
        .Step(o->m_BgColor, IsBgColorApplicable(&o->m_BgColor), [&] { return CheckBgColor(o->m_BgColor); })
        .Step(o->m_TextColor, IsTextColorApplicable(&o->m_TextColor), [&] { return CheckTextColor(o->m_TextColor); });
    if (o->m_SecurityLevel.IsSupportedByTerminal())
        check.SecurityLevel(o->m_SecurityLevel);
    check.Step(o->m_Frame, IsFrameApplicable(&o->m_Frame), [&] { return CheckFrame(o->m_Frame); })
        .Step(o->m_Adjust, 1, [&] { return CheckAdjust(o->m_Adjust); });
    for (auto& text : o->m_Text)
        check.Step(text, 1, [&] { return CheckText(text); });
    return check.Code();
}

int TOGrMultipleChoice::CheckIO(const DIOValue& io) { return ValidateWordIO(io); }

int TOGrMultipleChoice::CheckText(const DMultiLangString& text) { return CheckShownText(text, GetMaxTextLength()); }

int TOGrMultipleChoice::CheckAdjust(const DEnumerated& adjust) { return CheckTextAdjust(adjust, HasFixedCharCount()); }

int TOGrMultipleChoice::CheckFrame(const DEnumerated& frame) { return CheckModelFrame(GetTerminal(), frame); }

void TOGrMultipleChoice::SetDefaults(DGrMultipleChoice* o)
{
    CString ignored;
    o->m_IO.AssignText(ignored, "");
    o->m_Adjust.SetValue(DFTextAdjust::Left);
    o->m_Frame.SetValue(DFFrame::NoFrame);
    for (auto& text : o->m_Text)
        text.ClearText();
    for (auto& man : o->m_Man)
        man.SetValue(0);
}
