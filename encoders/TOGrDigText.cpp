/*
 * Turns a two-text object switched by a bit into its transfer record and back, checks its fields,
 * sets its starting values and draws its preview. Write and Read go through the virtual Encode and
 * Decode, so a K-series class changes the record by overriding those two. The K700 versions wrap
 * the first models' versions and add a tail, which ties the two forms together: a change to the
 * base field order changes both records. Encode and Decode must list the fields in the same order,
 * because values are recognised by position only.
 */
#include "encoders/TOGrDigText.h"

#include "encoders/CurrentEncoder.h"
#include "encoders/InstrumentChecks.h"
#include "encoders/TOGrBases.h"
#include "project/Globals.h"
#include "render/TerminalDrawing.h"
#include "screenobjects/DGrDigText.h"
#include "terminals/Terminal.h"
#include "transfer/TransferMessage.h"

TOGrDigText* GetCurrentGrDigTextEncoder() { return CurrentEncoder<TOGrDigText>(&Terminal::GetGrDigTextEncoder); }

IMPLEMENT_RECORD_IO(TOGrDigText, DGrDigText, Encode, Decode)

int TOGrDigText::CheckAdjust(const DEnumerated& adjust) { return CheckTextAdjust(adjust, IsRightAdjustAllowed()); }

int TOGrDigText::Verify(DGrDigText* o, const DDataField*& offending)
{
    // The steps run in the order written, and the first failure decides both the returned code and
    // the offending field. Colours ask the encoder's own virtuals whether they apply, while the
    // address, texts and frame ask IsFieldApplicable.
    InstrumentCheck check(GetTerminal(), offending);
    check.Step(o->m_IO, IsFieldApplicable(&o->m_IO), [&] { return CheckIO(o->m_IO); })
        .Step(o->m_TextOn, IsFieldApplicable(&o->m_TextOn), [&] { return CheckTextOn(o->m_TextOn); })
        .Step(o->m_TextOff, IsFieldApplicable(&o->m_TextOff), [&] { return CheckTextOff(o->m_TextOff); })
        .Step(o->m_Frame, IsFieldApplicable(&o->m_Frame), [&] { return CheckFrame(o->m_Frame); })
        .Step(o->m_TextColor, IsTextColorSupported(), [&] { return CheckTextColor(o->m_TextColor); })
        .Step(o->m_BgColor, IsBgColorSupported(), [&] { return CheckBgColor(o->m_BgColor); });
    if (o->m_SecurityLevel.IsSupportedByTerminal())
        check.SecurityLevel(o->m_SecurityLevel);
    // Adjustment applies on all models, hence the constant 1; what varies is whether CheckAdjust
    // lets Right through.
    check.Step(o->m_Adjust, 1, [&] { return CheckAdjust(o->m_Adjust); });
    return check.Code();
}

int TOGrDigText::CheckFrame(const DEnumerated& frame) { return CheckModelFrame(GetTerminal(), frame); }

int TOGrDigText::CheckTextOff(const DMultiLangString& text)
{
    // The limit is virtual: the same 20-character text is too long for the first models, which
    // allow 7, and fits the K700's 30.
    return CheckShownText(text, GetMaxTextLength(), GetTerminal());
}

int TOGrDigText::CheckTextOn(const DMultiLangString& text)
{
    return CheckShownText(text, GetMaxTextLength(), GetTerminal());
}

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
    // The chain stops at the first write that fails, so a result of 0 can leave a partly written
    // record in the message. The off text goes before the on text, the reverse of the order in
    // Verify.
    return WritePosition(m, *o) && WriteAddress(m, o->m_IO) && WriteText(m, o->m_TextOff) &&
                   WriteText(m, o->m_TextOn) && WriteFont(m, o->m_Font) && WriteAdjust(m, o->m_Adjust) &&
                   WriteValue(m, o->m_Man) && WriteValue(m, o->m_Frame)
               ? 1
               : 0;
}

int TOGrDigText::Decode(TransferMessage* m, DGrDigText* o)
{
    // Fields that are missing keep what the object holds, so the caller decides the fallback by
    // what it puts there first. The result is 1 even for a short record.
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
    // The placeholder needs both texts empty: with only an on text of "RUN", the off text is drawn
    // empty. The pointer may refer into the local string off, which therefore has to live until
    // the draw call.
    const char* shownOff = off.IsEmpty() && on.IsEmpty() ? "DIGTX" : off.c_str();
    d->DrawDigTextB(o->GetX(), o->GetY(), shownOff, on.c_str(), GetFontNumber(o->m_Font), IsCentred(o->m_Adjust),
                    o->m_Frame.GetValue());
}

// ----- the K series

void TOGrDigText_K700::SetDefaults(DGrDigText* o)
{
    // The base version must run first, since it sets NoFrame and would undo the Raised frame set
    // below. The K300 version relies on the same layering to go back to NoFrame.
    TOGrDigText::SetDefaults(o);
    Terminal* t = GetTerminal();
    o->m_BgColor.SetValue(t->GetDefaultColor1());
    o->m_TextColor.SetValue(t->GetDefaultColor2());
    o->m_SecurityLevel.SetValue(0);
    o->m_Frame.SetValue(DFFrame::Raised);
    SetFontNumber(o->m_Font, 1);
    o->SetX(0);
    o->SetY(0);
}

void TOGrDigText_K300::SetDefaults(DGrDigText* o)
{
    TOGrDigText_K700::SetDefaults(o);
    o->m_Frame.SetValue(DFFrame::NoFrame);
}

int TOGrDigText_K700::Encode(TransferMessage* m, DGrDigText* o)
{
    // The first models' record, then the colours, the level, the end and
    // the text cells.
    if (!TOGrDigText::Encode(m, o))
        return 0;
    return WriteKTextTail(m, *o) && m->WriteInt(o->GetTransferCharCount()) ? 1 : 0;
}

int TOGrDigText_K700::Decode(TransferMessage* m, DGrDigText* o)
{
    // SetDefaults is virtual, so a K300 record with no frame field ends up unframed and a K700 one
    // raised. It has to precede the reading, or it would wipe the values just read.
    SetDefaults(o);
    TOGrDigText::Decode(m, o);
    // This second reader carries on in the same message after the fields that the base Decode
    // consumed.
    KeepingReader r(m);
    int v = 0;
    ReadKTextTail(r, *o);
    r.Number(v); // the text cells follow from the texts
    return 1;
}

int TOGrDigText_K700::GetSize(const DBase* object)
{
    return TextSizeOf<DGrDigText>(
        object, [&](TextSizeByDifference& size, const DGrDigText& o, const DGrDigText& fresh) {
            size.Address(o.m_IO, fresh.m_IO);
            size.Text(o.m_TextOff, fresh.m_TextOff);
            size.Text(o.m_TextOn, fresh.m_TextOn);
            size.Font(o.m_Font, fresh.m_Font);
            size.Values(o, fresh, &DGrDigText::m_Man, &DGrDigText::m_Frame, &DGrDigText::m_Adjust);
            CountTextTail(size, o, fresh, 2, o.GetTransferCharCount());
        });
}

void TOGrDigText_K700::Draw(DGrDigText* o)
{
    TerminalDrawing* d = GetTerminalDrawing();
    if (!d)
        return;
    const bool color = HasColorFields();
    // These limits concern the preview alone; the length that CheckTextOn and CheckTextOff accept
    // comes from GetMaxTextLength.
    const int longest = color ? 101 : 48;
    const PreviewText off(o->m_TextOff, longest);
    PreviewText on(o->m_TextOn, longest);
    if (off.IsEmpty() && on.IsEmpty() && ShowsPlaceholder(o->m_Frame.GetValue()))
        on = PreviewText("DIGTX");
    const int font = GetFontNumber(o->m_Font), adjust = AdjustToCode(o->m_Adjust.GetValue(), 1);
    // Right and bottom are the last pixels inside the object, hence the minus 1: X 10 with width
    // 50 gives 259 less 200, that is 59.
    const int right = o->GetX() + o->GetWidth() - 1, bottom = o->GetY() + o->GetHeight() - 1;
    if (color)
        d->DrawDigTextAC(o->GetX(), o->GetY(), off.c_str(), on.c_str(), font, adjust, o->m_Frame.GetValue(),
                         o->m_BgColor.GetValue(), o->m_TextColor.GetValue(), right, bottom, o->m_Font.GetStyleByte(),
                         o->GetTransferCharCount());
    else
        d->DrawDigTextA(o->GetX(), o->GetY(), off.c_str(), on.c_str(), font, adjust, o->m_Frame.GetValue(), right,
                        bottom, o->m_Font.GetStyleByte(), o->GetTransferCharCount());
}
