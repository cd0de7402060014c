/*
 * Converts a fixed line of text on a graphic block to and from its transfer record, checks it,
 * sizes it and draws its preview. The base class handles a short form of position, text and font;
 * the K700 class adds colours, object id, edges, adjustment and frame through EncodeWith and
 * DecodeWith, which the K300 class shares with the colours switched off. The support queries and
 * the terminal's abilities decide which optional fields exist. The fields carry no labels, so the
 * writer and the reader must test the same conditions in the same order.
 */
#include "encoders/TOGrStaticText.h"

#include "docmodel/DMultiLangString.h"
#include "docmodel/ErrorCodes.h"
#include "encoders/AnalogKRecord.h"
#include "encoders/CurrentEncoder.h"
#include "encoders/InstrumentChecks.h"
#include "encoders/TOGrBases.h"
#include "project/Globals.h"
#include "render/TerminalDrawing.h"
#include "screenobjects/DGrStaticText.h"
#include "terminals/Hardware.h"
#include "terminals/Terminal.h"
#include "transfer/TransferMessage.h"

namespace {

// kErrAccepted passes just as 0 does, so a check that does not apply to the model cannot stop
// Verify.
bool staticTextFailed(int code) { return code != 0 && code != kErrAccepted; }

// Gives 0 without a terminal or display; Verify then gets a negative room and skips its frame
// check.
int displayWidth(Terminal* t)
{
    TDisplay* d = t ? t->GetDisplay() : nullptr;
    return d ? d->GetWidth() : 0;
}

} // namespace

TOGrStaticText* GetCurrentStaticTextEncoder()
{
    return CurrentEncoder<TOGrStaticText>(&Terminal::GetGrStaticTextEncoder);
}

// ----- TOGrStaticText

IMPLEMENT_RECORD_IO(TOGrStaticText, DGrStaticText, Encode, Decode)

int TOGrStaticText::CheckFrame(const DEnumerated& frame)
{
    return IsFrameSupported() ? GetTerminal()->ValidateFrameType(frame) : kErrAccepted;
}

int TOGrStaticText::CheckBgColor(const DFColor& color)
{
    return IsBgColorSupported() ? GetTerminal()->ValidateColor(color) : kErrAccepted;
}

int TOGrStaticText::CheckText(const DMultiLangString& text)
{
    const int length = text.GetTextLength();
    if (length == 0)
        return kErrFieldBlank;
    // The limit is virtual: the display's columns here, 64 for K700 and 46 for K300. Without a
    // display the base limit is 0, so any text that is not blank is too long.
    if (length > GetMaxTextLength())
        return kErrStringTooLong;
    return CheckShownText(text, length, GetTerminal());
}

// Stops at the first failure and points offending at a field inside the object, so the pointer
// lasts only as long as the object. On success offending is left untouched and the result is a
// plain 0, even where a check returned kErrAccepted.
int TOGrStaticText::Verify(DGrStaticText* o, const DDataField*& offending)
{
    int code = CheckText(o->m_Text);
    if (staticTextFailed(code)) {
        offending = &o->m_Text;
        return code;
    }
    if (IsTextColorSupported()) {
        code = CheckTextColor(o->m_TextColor);
        if (staticTextFailed(code)) {
            offending = &o->m_TextColor;
            return code;
        }
    }
    // A frame leaves room for W / 5 - 2 characters.
    const int room = displayWidth(GetTerminal()) / 5 - 2;
    // A display 240 wide gives 240 / 5 - 2 = 46, so a framed text of 47 characters fails. Without
    // a display the room is 0 / 5 - 2 = -2 and the test is skipped.
    if (o->GetFrame() != 0 && room >= 0 && o->m_Text.GetTextLength() > room) {
        offending = &o->m_Text;
        return kErrStringTooLong;
    }
    return 0;
}

void TOGrStaticText::SetDefaults(DGrStaticText* o) { o->m_Text.ParseIndexText(""); }

int TOGrStaticText::Encode(TransferMessage* m, DGrStaticText* o)
{
    return WritePosition(m, *o) && WriteText(m, o->m_Text) && WriteFont(m, o->m_Font) ? 1 : 0;
}

int TOGrStaticText::Decode(TransferMessage* m, DGrStaticText* o)
{
    uint32_t v = 0;
    if (m->ReadUInt(v))
        o->SetX(int(v));
    if (m->ReadUInt(v))
        o->SetY(int(v));
    CString text;
    if (m->ReadString(text))
        o->m_Text.ParseIndexText(text);
    // The font number is the last of up to two numbers.
    uint32_t font = 0;
    // Read into a variable first so that both reads take place whatever this one returns. With 2
    // and then 5 in the message the font becomes 5; with 2 alone it is 2; with neither the object
    // keeps its font.
    const bool fourth = m->ReadUInt(font);
    if (KeepingReader(m).Unsigned(font) || fourth)
        SetFontNumber(o->m_Font, int(font));
    return 1;
}

void TOGrStaticText::Draw(DGrStaticText* o)
{
    if (TerminalDrawing* d = GetTerminalDrawing())
        d->DrawFontTextB(o->GetX(), o->GetY(), o->m_Text.GetText().c_str(), GetFontNumber(o->m_Font));
}

int TOGrStaticText::GetMaxTextLength()
{
    TDisplay* d = GetTerminal()->GetDisplay();
    return d ? d->GetColumns() : 0;
}

// ----- TOGrStaticText_K700 and the K300 form

int TOGrStaticText_K700::IsTextColorSupported() { return GetTerminal()->IsColor(); }

int TOGrStaticText_K700::CheckTextColor(const DFColor& color) { return GetTerminal()->ValidateColor(color); }

void TOGrStaticText_K700::SetDefaults(DGrStaticText* o)
{
    TOGrStaticText::SetDefaults(o);
    Terminal* t = GetTerminal();
    o->m_TextColor.SetValue(t->GetDefaultColor2());
    SetFontNumber(o->m_Font, 1);
    o->SetX(0);
    o->SetY(0);
    o->m_BgColor.SetValue(t->GetDefaultColor1());
}

// With a coordinate size of 2 and a colour value size of 1, a colour terminal starts at 5 + 2 = 7;
// an index text of 10 characters makes it 19, before the optional fields and the overheads. A null
// or foreign object gets just the fixed part and the overheads.
int TOGrStaticText_K700::GetSize(const DBase* object)
{
    Terminal* t = GetTerminal();
    const int s = t->GetCoordinateSize();
    int size = 2 * s + 1;
    if (t->IsColor())
        size += 2 * t->GetColorValueSize();
    if (auto* o = dynamic_cast<const DGrStaticText*>(object)) {
        size += o->m_Text.GetIndexText().GetLength() + 2;
        if (IsFrameSupported())
            size += 1;
        if (IsAdjustSupported())
            size += 2;
        if (t->SupportsResizableFonts())
            size += 3 * s + 1;
        if (t->GetDigitalPropertyEncoder())
            size += 2;
    }
    return size + t->GetObjectOverheadA() + t->GetObjectOverheadB();
}

int TOGrStaticText_K700::EncodeWith(TransferMessage* m, DGrStaticText* o, bool colors)
{
    if (!WritePosition(m, *o) || !WriteText(m, o->m_Text) || !WriteFont(m, o->m_Font))
        return 0;
    if (colors) {
        // 254: no background.
        const bool background = IsBgColorSupported() != 0;
        // A model without a background still fills the field, so the text colour stays the second
        // of the two.
        if (!(background ? m->WriteUInt(uint32_t(o->m_BgColor.GetValue())) : m->WriteInt(254)) ||
            !m->WriteUInt(uint32_t(o->m_TextColor.GetValue())))
            return 0;
    }
    if (!m->WriteUInt(uint32_t(o->m_ObjectId.GetValue())))
        return 0;
    // Edges are inclusive: X 10 with width 50 writes 59. They are followed by a 0 and the font's
    // style byte.
    if (GetTerminal()->SupportsResizableFonts() &&
        !(m->WriteInt(o->GetWidth() + o->GetX() - 1) && m->WriteInt(o->GetHeight() + o->GetY() - 1) && m->WriteInt(0) &&
          m->WriteUInt(uint32_t(o->m_Font.GetStyleByte()))))
        return 0;
    if (IsAdjustSupported() && !WriteAdjust(m, o->m_Adjust))
        return 0;
    if (IsFrameSupported() && !(m->WriteUInt(uint32_t(o->m_Frame.GetValue())) && m->WriteInt(o->GetCharCount())))
        return 0;
    return 1;
}

// Mirrors EncodeWith field by field. The position comes before the edges because the edges are
// absolute coordinates counted from it.
int TOGrStaticText_K700::DecodeWith(TransferMessage* m, DGrStaticText* o, bool colors)
{
    KeepingReader r(m);
    ReadPosition(r, *o);
    ReadText(r, o->m_Text);
    ReadFont(r, o->m_Font);
    int v = 0;
    ReadTextColors(r, o->m_BgColor, o->m_TextColor, colors);
    ReadNumberInto(r, o->m_ObjectId);
    if (GetTerminal()->SupportsResizableFonts())
        ReadTextEdges(r, *o, true); // the 0 between the edges and the style
    if (IsAdjustSupported())
        ReadAdjust(r, o->m_Adjust);
    if (IsFrameSupported()) {
        ReadValue(r, o->m_Frame);
        // Read only to move past the count that EncodeWith writes after the frame; v is not used
        // afterwards.
        r.Number(v); // the text cells follow from the text
    }
    return 1;
}

int TOGrStaticText_K700::Encode(TransferMessage* m, DGrStaticText* o) { return EncodeWith(m, o, HasColorFields()); }

int TOGrStaticText_K700::Decode(TransferMessage* m, DGrStaticText* o) { return DecodeWith(m, o, HasColorFields()); }

void TOGrStaticText_K700::Draw(DGrStaticText* o)
{
    TerminalDrawing* d = GetTerminalDrawing();
    if (!d)
        return;
    const bool colors = HasColorFields();
    const PreviewText text(o->m_Text, colors ? 101 : 48);
    const int font = GetFontNumber(o->m_Font);
    if (GetTerminal()->SupportsResizableFonts()) {
        const int count = o->GetCharCount();
        // An object with no character count of its own is drawn with as many cells as its text has
        // characters.
        const int cells = count != 0 ? count : o->m_Text.GetTextLength();
        const int adjust = AdjustToCode(o->m_Adjust.GetValue(), 1);
        const int right = o->GetX() + o->GetWidth() - 1, bottom = o->GetY() + o->GetHeight() - 1;
        if (colors)
            d->DrawTextBoxAC(o->GetX(), o->GetY(), font, cells, adjust, text.c_str(), o->m_Frame.GetValue(),
                             o->m_BgColor.GetValue(), o->m_TextColor.GetValue(), right, bottom,
                             o->m_Font.GetStyleByte(), 1);
        else
            d->DrawTextBoxA(o->GetX(), o->GetY(), font, cells, adjust, text.c_str(), o->m_Frame.GetValue(), right,
                            bottom, o->m_Font.GetStyleByte(), 1);
    } else if (colors) {
        d->DrawColorTextC(o->GetX(), o->GetY(), text.c_str(), font, 254, o->m_TextColor.GetValue());
    } else {
        d->DrawFontTextA(o->GetX(), o->GetY(), text.c_str(), font);
    }
}
