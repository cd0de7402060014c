#include "encoders/TOGrJump.h"

#include "encoders/InstrumentChecks.h"
#include "project/Globals.h"
#include "render/TerminalDrawing.h"
#include "screenobjects/DGrJump.h"
#include "terminals/Terminal.h"
#include "transfer/TransferMessage.h"

TOGrJump* GetCurrentGrJumpEncoder()
{
    Terminal* t = GetTerminal();
    return t ? dynamic_cast<TOGrJump*>(t->GetGrJumpEncoder()) : nullptr;
}

int TOGrJump::Write(TransferMessage* message, DBase* object)
{
    auto* o = dynamic_cast<DGrJump*>(object);
    return o ? Encode(message, o) : 0;
}

int TOGrJump::Read(TransferMessage* message, DBase* object)
{
    auto* o = dynamic_cast<DGrJump*>(object);
    return o ? Decode(message, o) : 0;
}

int TOGrJump::CheckAdjust(const DEnumerated& adjust) { return CheckTextAdjust(adjust, IsRightAdjustAllowed()); }

int TOGrJump::Verify(DGrJump* o, const DDataField*& offending)
{
    InstrumentCheck check(GetTerminal(), offending);
    check.Step(o->m_Positions, IsFieldApplicable(&o->m_Positions), [&] { return CheckPositions(o->m_Positions); })
        .Step(o->m_Frame, IsFieldApplicable(&o->m_Frame), [&] { return CheckFrame(o->m_Frame); })
        .Step(o->m_BgColor, IsBgColorSupported(), [&] { return CheckBgColor(o->m_BgColor); })
        .Step(o->m_TextColor, IsTextColorSupported(), [&] { return CheckTextColor(o->m_TextColor); })
        .Step(o->m_Adjust, 1, [&] { return CheckAdjust(o->m_Adjust); })
        .Step(o->m_Text, 1, [&] { return o->m_Text.GetTextLength() > GetMaxPositions() ? 1015 : 0; });
    return check.Code();
}

int TOGrJump::CheckFrame(const DEnumerated& frame) { return CheckModelFrame(GetTerminal(), frame); }

int TOGrJump::CheckPositions(const DUnsigned& positions)
{
    const int n = positions.GetValue();
    return n > GetMaxPositions() ? 1004 : n == 0 ? 1021 : 0;
}

void TOGrJump::SetDefaults(DGrJump* o)
{
    o->m_BlockNo.SetValue(0);
    o->m_Positions.SetValue(10);
    o->m_Adjust.SetValue(DFTextAdjust::Center);
    o->m_Frame.SetValue(DFFrame::Raised);
    o->m_Text.ClearText();
}

int TOGrJump::Encode(TransferMessage* m, DGrJump* o)
{
    return WritePosition(m, *o) && m->WriteInt(o->m_BlockNo.GetValue()) && m->WriteInt(1) && WriteFont(m, o->m_Font) &&
                   m->WriteInt(o->m_Positions.GetValue()) && WriteAdjust(m, o->m_Adjust) && WriteText(m, o->m_Text) &&
                   WriteValue(m, o->m_Frame)
               ? 1
               : 0;
}

int TOGrJump::Decode(TransferMessage* m, DGrJump* o)
{
    KeepingReader r(m);
    ReadPosition(r, *o);
    int v = 0;
    if (r.Number(v))
        o->m_BlockNo.SetValue(v);
    r.Number(v); // always 1
    ReadFont(r, o->m_Font);
    if (r.Number(v))
        o->m_Positions.SetValue(v);
    ReadAdjust(r, o->m_Adjust);
    ReadText(r, o->m_Text);
    ReadValue(r, o->m_Frame);
    return 1;
}

void TOGrJump::Draw(DGrJump* o)
{
    if (TerminalDrawing* d = GetTerminalDrawing())
        d->DrawJumpB(o->GetX(), o->GetY(), GetFontNumber(o->m_Font), o->m_Positions.GetValue(), IsCentred(o->m_Adjust),
                     o->m_Text.GetText().c_str(), o->m_Frame.GetValue());
}
