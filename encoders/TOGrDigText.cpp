#include "encoders/TOGrDigText.h"

#include "encoders/InstrumentChecks.h"
#include "project/Globals.h"
#include "render/TerminalDrawing.h"
#include "screenobjects/DGrDigText.h"
#include "terminals/Terminal.h"
#include "transfer/TransferMessage.h"

TOGrDigText* GetCurrentGrDigTextEncoder()
{
    Terminal* t = GetTerminal();
    return t ? dynamic_cast<TOGrDigText*>(t->GetGrDigTextEncoder()) : nullptr;
}

int TOGrDigText::Write(TransferMessage* message, DBase* object)
{
    auto* o = dynamic_cast<DGrDigText*>(object);
    return o ? Encode(message, o) : 0;
}

int TOGrDigText::Read(TransferMessage* message, DBase* object)
{
    auto* o = dynamic_cast<DGrDigText*>(object);
    return o ? Decode(message, o) : 0;
}

int TOGrDigText::CheckAdjust(const DEnumerated& adjust) { return CheckTextAdjust(adjust, IsRightAdjustAllowed()); }

int TOGrDigText::Verify(DGrDigText* o, const DDataField*& offending)
{
    InstrumentCheck check(GetTerminal(), offending);
    check.Step(o->m_IO, IsFieldApplicable(&o->m_IO), [&] { return CheckIO(o->m_IO); })
        .Step(o->m_TextOn, IsFieldApplicable(&o->m_TextOn), [&] { return CheckTextOn(o->m_TextOn); })
        .Step(o->m_TextOff, IsFieldApplicable(&o->m_TextOff), [&] { return CheckTextOff(o->m_TextOff); })
        .Step(o->m_Frame, IsFieldApplicable(&o->m_Frame), [&] { return CheckFrame(o->m_Frame); })
        .Step(o->m_TextColor, IsTextColorSupported(), [&] { return CheckTextColor(o->m_TextColor); })
        .Step(o->m_BgColor, IsBgColorSupported(), [&] { return CheckBgColor(o->m_BgColor); });
    if (o->m_SecurityLevel.IsSupportedByTerminal())
        check.SecurityLevel(o->m_SecurityLevel);
    check.Step(o->m_Adjust, 1, [&] { return CheckAdjust(o->m_Adjust); });
    return check.Code();
}

int TOGrDigText::CheckFrame(const DEnumerated& frame) { return CheckModelFrame(GetTerminal(), frame); }

int TOGrDigText::CheckTextOff(const DMultiLangString& text) { return CheckShownText(text, GetMaxTextLength()); }

int TOGrDigText::CheckTextOn(const DMultiLangString& text) { return CheckShownText(text, GetMaxTextLength()); }

int TOGrDigText::CheckIO(const DIOValue& io) { return ValidateBitIO(io); }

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

int TOGrDigText::Encode(TransferMessage* m, DGrDigText* o)
{
    return WritePosition(m, *o) && WriteAddress(m, o->m_IO) && WriteText(m, o->m_TextOff) &&
                   WriteText(m, o->m_TextOn) && WriteFont(m, o->m_Font) && WriteAdjust(m, o->m_Adjust) &&
                   WriteValue(m, o->m_Man) && WriteValue(m, o->m_Frame)
               ? 1
               : 0;
}

int TOGrDigText::Decode(TransferMessage* m, DGrDigText* o)
{
    KeepingReader r(m);
    ReadPosition(r, *o);
    ReadAddress(r, o->m_IO);
    ReadText(r, o->m_TextOff);
    ReadText(r, o->m_TextOn);
    ReadFont(r, o->m_Font);
    ReadAdjust(r, o->m_Adjust);
    ReadValue(r, o->m_Man);
    ReadValue(r, o->m_Frame);
    return 1;
}

void TOGrDigText::Draw(DGrDigText* o)
{
    TerminalDrawing* d = GetTerminalDrawing();
    if (!d)
        return;
    const CString off = o->m_TextOff.GetText();
    const CString on = o->m_TextOn.GetText();
    const char* shownOff = off.IsEmpty() && on.IsEmpty() ? "DIGTX" : off.c_str();
    d->DrawDigTextB(o->GetX(), o->GetY(), shownOff, on.c_str(), GetFontNumber(o->m_Font), IsCentred(o->m_Adjust),
                    o->m_Frame.GetValue());
}
