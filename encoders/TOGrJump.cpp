/*
 * Handles a text field that names a block number to jump to: its transfer record, its checks, its
 * starting values and its preview. Write and Read pass through the virtual Encode and Decode. The
 * K700 class writes and reads its record from start to end itself instead of extending the base
 * one, because the base record has a constant in its middle that the K form lacks. A field added
 * to both forms therefore has to go into four methods, at the same place in each writer and its
 * reader.
 */
#include "encoders/TOGrJump.h"

#include "docmodel/ErrorCodes.h"
#include "encoders/AnalogKRecord.h"
#include "encoders/CurrentEncoder.h"
#include "encoders/InstrumentChecks.h"
#include "encoders/TOGrBases.h"
#include "project/Globals.h"
#include "render/TerminalDrawing.h"
#include "screenobjects/DGrJump.h"
#include "terminals/Terminal.h"
#include "transfer/TransferMessage.h"

TOGrJump* GetCurrentGrJumpEncoder() { return CurrentEncoder<TOGrJump>(&Terminal::GetGrJumpEncoder); }

IMPLEMENT_RECORD_IO(TOGrJump, DGrJump, Encode, Decode)

int TOGrJump::CheckAdjust(const DEnumerated& adjust) { return CheckTextAdjust(adjust, IsRightAdjustAllowed()); }

int TOGrJump::Verify(DGrJump* o, const DDataField*& offending)
{
    InstrumentCheck check(GetTerminal(), offending);
    // Steps run in this order and the first failure is the one reported. The text is measured
    // against the model's maximum, not against the object's own m_Positions, so a text longer than
    // m_Positions can pass.
    check.Step(o->m_Positions, IsFieldApplicable(&o->m_Positions), [&] { return CheckPositions(o->m_Positions); })
        .Step(o->m_Frame, IsFieldApplicable(&o->m_Frame), [&] { return CheckFrame(o->m_Frame); })
        .Step(o->m_BgColor, IsBgColorSupported(), [&] { return CheckBgColor(o->m_BgColor); })
        .Step(o->m_TextColor, IsTextColorSupported(), [&] { return CheckTextColor(o->m_TextColor); })
        .Step(o->m_Adjust, 1, [&] { return CheckAdjust(o->m_Adjust); })
        .Step(o->m_Text, 1, [&] { return CheckShownText(o->m_Text, GetMaxPositions(), GetTerminal()); });
    return check.Code();
}

int TOGrJump::CheckFrame(const DEnumerated& frame) { return CheckModelFrame(GetTerminal(), frame); }

int TOGrJump::CheckPositions(const DUnsigned& positions)
{
    const int n = positions.GetValue();
    // With a maximum of 20, a value of 21 gives kErrValueTooLarge, 0 gives kErrNotPositive, and 1
    // to 20 pass.
    return n > GetMaxPositions() ? kErrValueTooLarge : n == 0 ? kErrNotPositive : 0;
}

void TOGrJump::SetDefaults(DGrJump* o)
{
    // X and Y are not touched, so a new object keeps the position it was created with.
    o->m_BlockNo.SetValue(0);
    o->m_Positions.SetValue(10);
    o->m_Adjust.SetValue(DFTextAdjust::Center);
    o->m_Frame.SetValue(DFFrame::Raised);
    o->m_Text.ClearText();
}

int TOGrJump::Encode(TransferMessage* m, DGrJump* o)
{
    // The constant 1 after the block number holds a place in the record, and Decode has to skip
    // it. A failed write ends the chain, and the fields before it are already in the message.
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
    ReadNumberInto(r, o->m_BlockNo);
    // The value is read only to move past its field; without this call the font would be taken
    // from the wrong place.
    r.Number(v); // always 1
    ReadFont(r, o->m_Font);
    ReadNumberInto(r, o->m_Positions);
    ReadAdjust(r, o->m_Adjust);
    ReadText(r, o->m_Text);
    ReadValue(r, o->m_Frame);
    return 1;
}

void TOGrJump::Draw(DGrJump* o)
{
    // The string returned by GetText lasts until the whole call has finished, so its c_str()
    // pointer is valid while drawing. An empty text gets no placeholder here, unlike in the K700
    // preview.
    if (TerminalDrawing* d = GetTerminalDrawing())
        d->DrawJumpB(o->GetX(), o->GetY(), GetFontNumber(o->m_Font), o->m_Positions.GetValue(), IsCentred(o->m_Adjust),
                     o->m_Text.GetText().c_str(), o->m_Frame.GetValue());
}

// ----- the K series

void TOGrJump_K700::SetDefaults(DGrJump* o)
{
    // The base call already sets the raised frame and centred text, so only the colours and the
    // font are added.
    TOGrJump::SetDefaults(o);
    Terminal* t = GetTerminal();
    o->m_BgColor.SetValue(t->GetDefaultColor1());
    o->m_TextColor.SetValue(t->GetDefaultColor2());
    SetFontNumber(o->m_Font, 1);
}

int TOGrJump_K700::Encode(TransferMessage* m, DGrJump* o)
{
    // The font follows the block number directly, with no constant between them as in the first
    // models' record.
    if (!(WritePosition(m, *o) && m->WriteInt(o->m_BlockNo.GetValue()) && WriteFont(m, o->m_Font) &&
          m->WriteInt(o->m_Positions.GetValue()) && WriteAdjust(m, o->m_Adjust) && WriteText(m, o->m_Text) &&
          WriteValue(m, o->m_Frame)))
        return 0;
    // HasColorFields tells the writer whether this model's record has colours; Decode passes the
    // same answer, which keeps both sides in step.
    if (!WriteTextColors(m, o->m_BgColor, o->m_TextColor, HasColorFields()))
        return 0;
    return WriteTextRecordEnd(m, *o) && m->WriteInt(o->GetTransferCharCount()) ? 1 : 0;
}

int TOGrJump_K700::Decode(TransferMessage* m, DGrJump* o)
{
    // No defaults are set first, so a field missing from the record keeps the value the object had
    // before the call.
    KeepingReader r(m);
    ReadPosition(r, *o);
    int v = 0;
    ReadNumberInto(r, o->m_BlockNo);
    ReadFont(r, o->m_Font);
    ReadNumberInto(r, o->m_Positions);
    ReadAdjust(r, o->m_Adjust);
    ReadText(r, o->m_Text);
    ReadValue(r, o->m_Frame);
    ReadTextColors(r, o->m_BgColor, o->m_TextColor, HasColorFields());
    ReadTextRecordEnd(r, *o);
    r.Number(v); // the text cells follow from the text
    return 1;
}

int TOGrJump_K700::GetSize(const DBase* object)
{
    // Fields equal to those of a fresh jump object add nothing, so the block number, for instance,
    // counts only once it is no longer at its default. Both colours are further tied to the model
    // supporting them.
    return TextSizeOf<DGrJump>(object, [&](TextSizeByDifference& size, const DGrJump& o, const DGrJump& fresh) {
        size.Differs(o.m_BlockNo, fresh.m_BlockNo, 3);
        size.Values(o, fresh, &DGrJump::m_Positions, &DGrJump::m_Frame, &DGrJump::m_Adjust);
        size.Font(o.m_Font, fresh.m_Font);
        size.Text(o.m_Text, fresh.m_Text);
        size.Color(IsTextColorSupported(), o.m_TextColor, fresh.m_TextColor);
        size.Color(IsBgColorSupported(), o.m_BgColor, fresh.m_BgColor);
        size.Edges(o, fresh, o.GetTransferCharCount());
    });
}

void TOGrJump_K700::Draw(DGrJump* o)
{
    TerminalDrawing* d = GetTerminalDrawing();
    if (!d)
        return;
    const bool color = HasColorFields();
    PreviewText text(o->m_Text, color ? 101 : 48);
    // An empty text is replaced by the placeholder only if the frame calls for one; otherwise the
    // preview shows no text.
    if (text.IsEmpty() && ShowsPlaceholder(o->m_Frame.GetValue()))
        text = PreviewText("JUMP");
    // The alignment goes out as a code rather than the centred-or-not flag of the base preview,
    // which could not express right alignment.
    const int font = GetFontNumber(o->m_Font), adjust = AdjustToCode(o->m_Adjust.GetValue(), 1);
    // Both edges are inclusive: X 20 with width 80 ends at pixel 99.
    const int right = o->GetX() + o->GetWidth() - 1, bottom = o->GetY() + o->GetHeight() - 1;
    if (color)
        d->DrawJumpAC(o->GetX(), o->GetY(), font, o->m_Positions.GetValue(), adjust, text.c_str(),
                      o->m_Frame.GetValue(), o->m_BgColor.GetValue(), o->m_TextColor.GetValue(), right, bottom,
                      o->m_Font.GetStyleByte(), o->GetTransferCharCount());
    else
        d->DrawJumpA(o->GetX(), o->GetY(), font, o->m_Positions.GetValue(), adjust, text.c_str(), o->m_Frame.GetValue(),
                     right, bottom, o->m_Font.GetStyleByte(), o->GetTransferCharCount());
}
