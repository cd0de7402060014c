/*
 * Handles a multiple choice object: eight texts with a flag each, of which a register's value
 * shows one. EncodeChoices and DecodeChoices cover the part of the record shared by all models,
 * and each Encode and Decode adds its own ending, so a change to the shared part must be made in
 * both helpers. The K700 class replaces the ending, size, defaults and preview, and the K300 class
 * reuses it without colours. Limits and supported fields come from virtual methods that the checks
 * consult.
 */
#include "encoders/TOGrMultipleChoice.h"

#include "encoders/CurrentEncoder.h"
#include "encoders/InstrumentChecks.h"
#include "encoders/TOGrBases.h"
#include "project/Globals.h"
#include "render/TerminalDrawing.h"
#include "screenobjects/DGrMultipleChoice.h"
#include "terminals/Terminal.h"
#include "transfer/TransferMessage.h"

TOGrMultipleChoice* GetCurrentGrMultipleChoiceEncoder()
{
    return CurrentEncoder<TOGrMultipleChoice>(&Terminal::GetGrMultipleChoiceEncoder);
}

IMPLEMENT_RECORD_IO(TOGrMultipleChoice, DGrMultipleChoice, Encode, Decode)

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
    // The texts are checked last and in array order, each as a step of its own, so that a failure
    // can be reported on the very text that caused it.
    for (auto& text : o->m_Text)
        check.Step(text, 1, [&] { return CheckChoiceText(text); });
    return check.Code();
}

int TOGrMultipleChoice::CheckFrame(const DEnumerated& frame) { return CheckModelFrame(GetTerminal(), frame); }

int TOGrMultipleChoice::CheckChoiceText(const DMultiLangString& text)
{
    // The limit is virtual: a text of 10 characters is too long for the base class with its 7, but
    // within the 30 that the K700 class allows.
    return CheckShownText(text, GetMaxTextLength(), GetTerminal());
}

int TOGrMultipleChoice::CheckIO(const DIOValue& io) { return ValidateWordIO(io); }

void TOGrMultipleChoice::SetDefaults(DGrMultipleChoice* o)
{
    CString ignored;
    o->m_IO.AssignText(ignored, "");
    o->m_Adjust.SetValue(DFTextAdjust::Left);
    o->m_Frame.SetValue(DFFrame::NoFrame);
    // The texts and flags are emptied one by one, so an object that was in use before keeps no old
    // choice.
    for (auto& text : o->m_Text)
        text.ClearText();
    for (auto& man : o->m_Man)
        man.SetValue(0);
}

int TOGrMultipleChoice::Encode(TransferMessage* m, DGrMultipleChoice* o)
{
    // The object id closes this form of the record; the K700 form puts its own tail in the same
    // place.
    return EncodeChoices(m, o) && m->WriteUInt(uint32_t(o->m_ObjectId.GetValue())) ? 1 : 0;
}

int TOGrMultipleChoice::EncodeChoices(TransferMessage* m, DGrMultipleChoice* o)
{
    if (!WritePosition(m, *o) || !WriteAddress(m, o->m_IO))
        return 0;
    // All the texts go out before the first flag. They are not written as pairs, and DecodeChoices
    // relies on that grouping.
    for (auto& text : o->m_Text)
        if (!WriteText(m, text))
            return 0;
    for (auto& man : o->m_Man)
        if (!WriteValue(m, man))
            return 0;
    return WriteFont(m, o->m_Font) && WriteAdjust(m, o->m_Adjust) && WriteValue(m, o->m_Frame) ? 1 : 0;
}

int TOGrMultipleChoice::Decode(TransferMessage* m, DGrMultipleChoice* o)
{
    KeepingReader r(m);
    // The reader is passed by reference and stands just behind the frame afterwards, which is
    // where the id is read.
    DecodeChoices(r, o);
    int id = 0;
    if (r.Number(id))
        o->m_ObjectId.SetValue(id);
    return 1;
}

void TOGrMultipleChoice::DecodeChoices(KeepingReader& r, DGrMultipleChoice* o)
{
    ReadPosition(r, *o);
    ReadAddress(r, o->m_IO);
    for (auto& text : o->m_Text)
        ReadText(r, text);
    for (auto& man : o->m_Man)
        ReadValue(r, man);
    ReadFont(r, o->m_Font);
    ReadAdjust(r, o->m_Adjust);
    ReadValue(r, o->m_Frame);
}

void TOGrMultipleChoice::Draw(DGrMultipleChoice* o)
{
    TerminalDrawing* d = GetTerminalDrawing();
    if (!d)
        return;
    CString shown[DGrMultipleChoice::kChoices];
    bool any = false;
    for (int i = 0; i < DGrMultipleChoice::kChoices; ++i) {
        // Left(7) cuts only the copy used for the preview, so the object's own text stays whole.
        shown[i] = o->m_Text[i].GetText().Left(7);
        any = any || !shown[i].IsEmpty();
    }
    // The placeholder appears only when all the texts are empty. If just the third is filled, the
    // others are passed as empty strings.
    if (!any)
        shown[0] = "MULTX";
    const char* texts[DGrMultipleChoice::kChoices];
    // The pointers are taken in a second loop, after the placeholder is in place, because
    // assigning to a string can replace the buffer that c_str returned. The strings must outlive
    // the drawing call.
    for (int i = 0; i < DGrMultipleChoice::kChoices; ++i)
        texts[i] = shown[i].c_str();
    d->DrawMultipleChoiceB(o->GetX(), o->GetY(), texts, GetFontNumber(o->m_Font),
                           AdjustToCode(o->m_Adjust.GetValue(), 1), o->m_Frame.GetValue());
}

// ----- the K series

void TOGrMultipleChoice_K700::SetDefaults(DGrMultipleChoice* o)
{
    // The base call clears the address, texts and flags. It also sets left alignment and no frame,
    // which the lines below replace, so it has to run first.
    TOGrMultipleChoice::SetDefaults(o);
    Terminal* t = GetTerminal();
    o->SetX(0);
    o->SetY(0);
    SetFontNumber(o->m_Font, 1);
    o->m_Adjust.SetValue(DFTextAdjust::Center);
    o->m_Frame.SetValue(DFFrame::Raised);
    o->m_BgColor.SetValue(t->GetDefaultColor1());
    o->m_TextColor.SetValue(t->GetDefaultColor2());
    o->m_SecurityLevel.SetValue(0);
}

void TOGrMultipleChoice_K300::SetDefaults(DGrMultipleChoice* o)
{
    TOGrMultipleChoice_K700::SetDefaults(o);
    // Takes back the raised frame that the K700 defaults have just set; the other K700 values
    // stay.
    o->m_Frame.SetValue(DFFrame::NoFrame);
}

int TOGrMultipleChoice_K700::Encode(TransferMessage* m, DGrMultipleChoice* o)
{
    if (!EncodeChoices(m, o))
        return 0;
    // The character count is computed from the object at the moment of writing and closes the
    // record in this form.
    return WriteKTextTail(m, *o) && m->WriteInt(o->GetTransferCharCount()) ? 1 : 0;
}

int TOGrMultipleChoice_K700::Decode(TransferMessage* m, DGrMultipleChoice* o)
{
    KeepingReader r(m);
    DecodeChoices(r, o);
    int v = 0;
    ReadKTextTail(r, *o);
    r.Number(v); // the text cells follow from the texts
    return 1;
}

int TOGrMultipleChoice_K700::GetSize(const DBase* object)
{
    return TextSizeOf<DGrMultipleChoice>(
        object, [&](TextSizeByDifference& size, const DGrMultipleChoice& o, const DGrMultipleChoice& fresh) {
            size.Address(o.m_IO, fresh.m_IO);
            for (int i = 0; i < DGrMultipleChoice::kChoices; ++i) {
                size.Text(o.m_Text[i], fresh.m_Text[i]);
                size.Differs(o.m_Man[i], fresh.m_Man[i]);
            }
            size.Values(o, fresh, &DGrMultipleChoice::m_Frame, &DGrMultipleChoice::m_Adjust);
            size.Font(o.m_Font, fresh.m_Font);
            // The count passed here is the same GetTransferCharCount value that Encode writes, so
            // size and record go by one figure.
            CountTextTail(size, o, fresh, 3, o.GetTransferCharCount());
        });
}

void TOGrMultipleChoice_K700::Draw(DGrMultipleChoice* o)
{
    TerminalDrawing* d = GetTerminalDrawing();
    if (!d)
        return;
    const bool color = HasColorFields();
    PreviewText shown[DGrMultipleChoice::kChoices];
    // Starting from null pointers matters, since the loop fills in only the choices that have a
    // text and the rest are passed as null.
    const char* texts[DGrMultipleChoice::kChoices] = {};
    bool any = false;
    for (int i = 0; i < DGrMultipleChoice::kChoices; ++i) {
        shown[i] = PreviewText(o->m_Text[i], color ? 101 : 48);
        if (!shown[i].IsEmpty()) {
            texts[i] = shown[i].c_str();
            any = true;
        }
    }
    // If no text is set and the frame setting calls for no placeholder, all eight pointers stay
    // null.
    if (!any && ShowsPlaceholder(o->m_Frame.GetValue())) {
        shown[0] = PreviewText("MULTX");
        texts[0] = shown[0].c_str();
    }
    const int font = GetFontNumber(o->m_Font), adjust = AdjustToCode(o->m_Adjust.GetValue(), 1);
    // Both edges are inclusive: X 20 with width 80 gives a right edge of 20 + 80 - 1 = 99.
    const int right = o->GetX() + o->GetWidth() - 1, bottom = o->GetY() + o->GetHeight() - 1;
    // The answer from HasColorFields picks the drawing call; the monochrome call takes the same
    // values except the two colours.
    if (color)
        d->DrawMultipleChoiceAC(o->GetX(), o->GetY(), texts, font, adjust, o->m_Frame.GetValue(),
                                o->m_BgColor.GetValue(), o->m_TextColor.GetValue(), right, bottom,
                                o->m_Font.GetStyleByte(), o->GetTransferCharCount());
    else
        d->DrawMultipleChoiceA(o->GetX(), o->GetY(), texts, font, adjust, o->m_Frame.GetValue(), right, bottom,
                               o->m_Font.GetStyleByte(), o->GetTransferCharCount());
}
