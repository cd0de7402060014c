#include "encoders/TOGrMultipleChoice.h"

#include "encoders/InstrumentChecks.h"
#include "project/Globals.h"
#include "render/TerminalDrawing.h"
#include "screenobjects/DGrMultipleChoice.h"
#include "terminals/Terminal.h"
#include "transfer/TransferMessage.h"

TOGrMultipleChoice* GetCurrentGrMultipleChoiceEncoder()
{
    Terminal* t = GetTerminal();
    return t ? dynamic_cast<TOGrMultipleChoice*>(t->GetGrMultipleChoiceEncoder()) : nullptr;
}

int TOGrMultipleChoice::Write(TransferMessage* message, DBase* object)
{
    auto* o = dynamic_cast<DGrMultipleChoice*>(object);
    return o ? Encode(message, o) : 0;
}

int TOGrMultipleChoice::Read(TransferMessage* message, DBase* object)
{
    auto* o = dynamic_cast<DGrMultipleChoice*>(object);
    return o ? Decode(message, o) : 0;
}

int TOGrMultipleChoice::CheckAdjust(const DEnumerated& adjust)
{
    return CheckTextAdjust(adjust, IsRightAdjustAllowed());
}

int TOGrMultipleChoice::Verify(DGrMultipleChoice* o, const DDataField*& offending)
{
    InstrumentCheck check(GetTerminal(), offending);
    check.Step(o->m_IO, IsFieldApplicable(&o->m_IO), [&] { return CheckIO(o->m_IO); })
        .Step(o->m_BgColor, IsBgColorSupported(), [&] { return CheckBgColor(o->m_BgColor); })
        .Step(o->m_TextColor, IsTextColorSupported(), [&] { return CheckTextColor(o->m_TextColor); })
        .SecurityLevel(o->m_SecurityLevel)
        .Step(o->m_Frame, IsFrameSupported(), [&] { return CheckFrame(o->m_Frame); })
        .Step(o->m_Adjust, 1, [&] { return CheckAdjust(o->m_Adjust); });
    for (auto& text : o->m_Text)
        check.Step(text, 1, [&] { return CheckChoiceText(text); });
    return check.Code();
}

int TOGrMultipleChoice::CheckFrame(const DEnumerated& frame) { return CheckModelFrame(GetTerminal(), frame); }

int TOGrMultipleChoice::CheckChoiceText(const DMultiLangString& text)
{
    return CheckShownText(text, GetMaxTextLength());
}

int TOGrMultipleChoice::CheckIO(const DIOValue& io) { return ValidateWordIO(io); }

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

int TOGrMultipleChoice::Encode(TransferMessage* m, DGrMultipleChoice* o)
{
    if (!WritePosition(m, *o) || !WriteAddress(m, o->m_IO))
        return 0;
    for (auto& text : o->m_Text)
        if (!WriteText(m, text))
            return 0;
    for (auto& man : o->m_Man)
        if (!WriteValue(m, man))
            return 0;
    return WriteFont(m, o->m_Font) && WriteAdjust(m, o->m_Adjust) && WriteValue(m, o->m_Frame) &&
                   m->WriteUInt(uint32_t(o->m_ObjectId.GetValue()))
               ? 1
               : 0;
}

int TOGrMultipleChoice::Decode(TransferMessage* m, DGrMultipleChoice* o)
{
    KeepingReader r(m);
    ReadPosition(r, *o);
    ReadAddress(r, o->m_IO);
    for (auto& text : o->m_Text)
        ReadText(r, text);
    for (auto& man : o->m_Man)
        ReadValue(r, man);
    ReadFont(r, o->m_Font);
    ReadAdjust(r, o->m_Adjust);
    ReadValue(r, o->m_Frame);
    int id = 0;
    if (r.Number(id))
        o->m_ObjectId.SetValue(id);
    return 1;
}

void TOGrMultipleChoice::Draw(DGrMultipleChoice* o)
{
    TerminalDrawing* d = GetTerminalDrawing();
    if (!d)
        return;
    CString shown[DGrMultipleChoice::kChoices];
    bool any = false;
    for (int i = 0; i < DGrMultipleChoice::kChoices; ++i) {
        shown[i] = o->m_Text[i].GetText().Left(7);
        any = any || !shown[i].IsEmpty();
    }
    if (!any)
        shown[0] = "MULTX";
    const char* texts[DGrMultipleChoice::kChoices];
    for (int i = 0; i < DGrMultipleChoice::kChoices; ++i)
        texts[i] = shown[i].c_str();
    d->DrawMultipleChoiceB(o->GetX(), o->GetY(), texts, GetFontNumber(o->m_Font),
                           AdjustToCode(o->m_Adjust.GetValue(), 1), o->m_Frame.GetValue());
}
