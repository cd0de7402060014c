/*
 * Builds the property sheets of the graphic objects that show text. Each constructor takes the
 * sheet's working copy of the object, adds the pages and then ties page controls to fields of that
 * copy. The ties are small closures that ObjectSheet replays when GetBinding asks for them, so the
 * pages and fields they point to must live as long as the sheet is in use. Edits reach the real
 * object when ObjectSheet::BeforeApply writes the copy back. The digital clock also reacts to page
 * changes, because its input depends on two check boxes of another page.
 */
#include "ui/sheets/GraphicTextSheets.h"

#include "docmodel/CharacterChecks.h"
#include "screenobjects/DGrAscii.h"
#include "screenobjects/DGrClocks.h"
#include "screenobjects/DGrDigText.h"
#include "screenobjects/DGrStaticText.h"
#include "screenobjects/DGrTCPIPCmdPrompt.h"
#include "ui/sheets/DiaFont.h"
#include "ui/sheets/DiaGrGeneralPages.h"
#include "ui/sheets/DiaInputPages.h"
#include "ui/sheets/DiaLibTextInput.h"
#include "ui/sheets/SheetCallbacks.h"

#include "strings/diagramtables.h"
#include "strings/graphicobjects.h"
#include "strings/instruments.h"
#include "strings/sheets.h"
#include "strings/textgraphics.h"

IMPLEMENT_DYNAMIC(DiaGrAscii, ObjectSheet)
IMPLEMENT_DYNAMIC(DiaGrClockDigital, ObjectSheet)
IMPLEMENT_DYNAMIC(DiaGrDigText, ObjectSheet)
IMPLEMENT_DYNAMIC(DiaGrLibText, ObjectSheet)
IMPLEMENT_DYNAMIC(DiaGrText, ObjectSheet)
IMPLEMENT_DYNAMIC(CDiaGrTCPIPCmdPrompt, ObjectSheet)

namespace {

// Ids of labels that stand beside an edit and are passed as its dependent window; 151 serves both
// DiaGrAscii and DiaGrLibText.
enum : int {
    kGraphicTextSheetsPositionsLabel = 151,
    kGraphicTextSheetsTextLabel = 304,
};

// A number edited as digits and blanks, at most limit of them.
void graphicTextSheetsDigits(DiaCtrlBinding& b, int limit)
{
    // The limit counts characters, so blanks use it up too: with 3 the largest number that fits is
    // 999, with 5 it is 99999.
    b.SetTextLimit(limit);
    b.SetCharFilter(IsDigitOrBlank);
}

} // namespace

DiaGrAscii::DiaGrAscii(DBase* object) : ObjectSheet(IDS_GR_ASCII, object, kIOGroup)
{
    auto* ascii = copy<DGrAscii>();
    // The pages must exist before the bindings, because bindInput takes the address of the page's
    // member and check box at once, not at replay.
    AddPage(general = new DiaGrASCIIGeneral(IDS_GENERAL_PAGE));
    addFontPage();
    AddPage(access = new DiaInputMini(IDS_ACCESS_PAGE));
    addDynamicsPage();
    DiaGrASCIIGeneral* g = general;
    bindInput(access, &ascii->m_Man);
    bindNumber(g, 222, &ascii->m_Positions, kGraphicTextSheetsPositionsLabel);
    // The two map functions translate between the radio index and the field's value, so the order
    // of the ids and the maps belong together.
    bindRadios(g, 410, {411, 412, 566}, &ascii->m_Adjust, Adjust3IndexToValue, Adjust3ValueToIndex);
    bindColor(g, 572, &ascii->m_TextColor);
    bindColor(g, 570, &ascii->m_BgColor);
    bindLevel(access, &ascii->m_SecurityLevel);
    bindRadios(g, 404, {196, 553, 554}, &ascii->m_Frame, FrameIndexToValue, FrameValueToIndex);
}

// Passes no traits: Apply reads no I/O group, a new object gets no default size, and the language
// tool's mode is left alone.
DiaGrClockDigital::DiaGrClockDigital(DBase* object) : ObjectSheet(IDS_DIGITAL_CLOCK, object, 0)
{
    auto* clock = copy<DGrClockDigital>();
    AddPage(general = new DiaGrClockDigitalGeneral(IDS_GENERAL_PAGE));
    addFontPage();
    AddPage(access = new DiaInputMini(IDS_ACCESS_PAGE));
    addDynamicsPage();
    DiaGrClockDigitalGeneral* g = general;
    // Date and time are separate check boxes, so both can be on; OnPageActivated reads the same
    // two.
    bindCheck(g, DiaGrClockDigitalGeneral::IDC_DATE, &clock->m_Date);
    bindInput(access, &clock->m_Man);
    bindCheck(g, DiaGrClockDigitalGeneral::IDC_TIME, &clock->m_Time);
    bindCheck(g, 345, &clock->m_Weekday);
    bindLevel(access, &clock->m_SecurityLevel);
    bindColor(g, 572, &clock->m_TextColor);
    bindColor(g, 570, &clock->m_BgColor);
    // "&24 Hour" and "&AM/PM": the checked radio is the flag.
    bindCheck(g, 197, &clock->m_AMPM);
    bindRadios(g, 404, {196, 553, 554}, &clock->m_Frame, FrameIndexToValue, FrameValueToIndex);
}

// Runs alike for whichever page is activated and brings the Access page in line with the General
// page's boxes.
void DiaGrClockDigital::OnPageActivated(CPropertyPageGeneral* page)
{
    (void)page;
    // Without a window the Access page has no controls to set yet.
    if (!access || !access->IsWindow())
        return;
    auto* clock = copy<DGrClockDigital>();
    // The box wins once it has a window, because it may hold a click that has not reached the
    // copy; until then the copy's field decides.
    auto checked = [&](int id, DBoolean& field) {
        auto* box = static_cast<CButton*>(general->GetControl(id));
        return box && box->IsWindow() ? box->GetCheck() == 1 : field.GetValue() != 0;
    };
    // One of the two is enough: date off and time on still gives true.
    const bool shown = checked(DiaGrClockDigitalGeneral::IDC_DATE, clock->m_Date) ||
                       checked(DiaGrClockDigitalGeneral::IDC_TIME, clock->m_Time);
    // The member is cleared together with the check box, so that a transfer between page and
    // controls in either direction keeps input off. Showing the date or time again later does not
    // bring the check mark back.
    if (!shown) {
        access->m_input = 0;
        access->GetInputCheck().SetCheck(0);
        access->EnableInput(0);
    }
    // Runs in both cases, so the box can be used again once the date or time is shown, provided
    // the terminal supports the field.
    access->GetInputCheck().EnableWindow(shown && clock->m_Man.IsSupportedByTerminal() ? TRUE : FALSE);
}

// With kLanguageCopy both the opening copy and the write-back run while the language tool is in
// its sharing mode.
DiaGrDigText::DiaGrDigText(DBase* object) : ObjectSheet(IDS_GR_DIGITAL_TEXT, object, kIOGroup | kLanguageCopy)
{
    auto* text = copy<DGrDigText>();
    AddPage(general = new DiaGrDigTextGeneral(IDS_GENERAL_PAGE));
    addFontPage();
    AddPage(access = new DiaInputMini(IDS_ACCESS_PAGE));
    addDynamicsPage();
    DiaGrDigTextGeneral* g = general;
    bindInput(access, &text->m_Man);
    // No limit function is given, so each text is limited by its own field's GetMaxLength.
    bindText(g, 343, &text->m_TextOff, 341);
    bindText(g, 344, &text->m_TextOn, 342);
    bindRadios(g, 410, {411, 412, 566}, &text->m_Adjust, Adjust3IndexToValue, Adjust3ValueToIndex);
    bindColor(g, 572, &text->m_TextColor);
    bindColor(g, 570, &text->m_BgColor);
    bindLevel(access, &text->m_SecurityLevel);
    bindRadios(g, 404, {196, 553, 554}, &text->m_Frame, FrameIndexToValue, FrameValueToIndex);
}

DiaGrLibText::DiaGrLibText(DBase* object) : ObjectSheet(IDS_MESSAGE_SHEET, object, kIOGroup)
{
    auto* message = copy<DGrLibText>();
    AddPage(general = new DiaGrLibTextGeneral(IDS_GENERAL_PAGE));
    addFontPage();
    // This page is passed to bindLevel as a DiaInputMini, so it must stay derived from that class.
    // It binds a start and an end index in place of an input check.
    AddPage(access = new DiaLibTextInput(IDS_ACCESS_PAGE));
    addDynamicsPage();
    DiaGrLibTextGeneral* g = general;
    DiaLibTextInput* a = access;
    bindRadios(g, 410, {411, 412, 566}, &message->m_Adjust, Adjust3IndexToValue, Adjust3ValueToIndex);
    bindColor(g, 572, &message->m_TextColor);
    bindColor(g, 570, &message->m_BgColor);
    bindRadios(g, 404, {196, 553, 554}, &message->m_Frame, FrameIndexToValue, FrameValueToIndex);
    // Written out because bindNumber sets neither a text limit nor a character filter. The page
    // holds the number as text, while the field is unsigned.
    bind([=](DiaCtrlBinding& b) {
        b.SetPage(g);
        b.SetMemberString(&g->TextValue(DiaGrLibTextGeneral::IDC_NUMBER));
        b.SetUnsignedField(&message->m_No);
        b.SetControl(g->GetControl(DiaGrLibTextGeneral::IDC_NUMBER));
        graphicTextSheetsDigits(b, 3);
        b.AddDependentWindow(g->GetDlgItem(719));
    });
    bind([=](DiaCtrlBinding& b) {
        b.SetPage(g);
        b.SetMemberShort(&g->IntValue(DiaGrLibTextGeneral::IDC_POSITIONS));
        b.SetUnsignedField(&message->m_Positions);
        b.SetControl(g->GetControl(DiaGrLibTextGeneral::IDC_POSITIONS));
        graphicTextSheetsDigits(b, 3);
        b.AddDependentWindow(g->GetDlgItem(kGraphicTextSheetsPositionsLabel));
    });
    bindLevel(a, &message->m_SecurityLevel);
    // Both index edits allow five characters where the message number allows three.
    bind([=](DiaCtrlBinding& b) {
        b.SetPage(a);
        b.SetMemberUShort(&a->m_start);
        b.SetUnsignedField(&message->m_StartIndex);
        b.SetControl(&a->GetStartEdit());
        graphicTextSheetsDigits(b, 5);
        b.AddDependentWindow(&a->GetStartLabel());
    });
    bind([=](DiaCtrlBinding& b) {
        b.SetPage(a);
        b.SetMemberUShort(&a->m_end);
        b.SetUnsignedField(&message->m_EndIndex);
        b.SetControl(&a->GetEndEdit());
        graphicTextSheetsDigits(b, 5);
        b.AddDependentWindow(&a->GetEndLabel());
    });
}

DiaGrText::DiaGrText(DBase* object) : ObjectSheet(IDS_STATIC_TEXT, object, kLanguageCopy)
{
    auto* text = copy<DGrStaticText>();
    AddPage(general = new DiaGrTextGeneral(IDS_GENERAL_PAGE));
    addFontPage();
    addDynamicsPage();
    DiaGrTextGeneral* g = general;
    // The limit is a function, so it is asked anew each time the binding is fetched and follows
    // the current state of the copy.
    bindText(g, 296, &text->m_Text, kGraphicTextSheetsTextLabel, [text] { return text->GetMaxTextLength(); });
    bindColor(g, 572, &text->m_TextColor);
    // Ties the copy's font field to the size combo of the Font page. addFontPage may add no page,
    // hence the tests: the binding then carries the field but no member or control.
    bind([this, text](DiaCtrlBinding& b) {
        DiaFont* font = GetFontPage();
        b.SetPage(font);
        if (font)
            b.SetMemberString(&font->SizeText());
        b.SetFieldKind7(&text->m_Font);
        if (font)
            b.SetControl(&font->GetSizeCombo());
    });
    bindRadios(g, 410, {411, 412, 566}, &text->m_Adjust, Adjust3IndexToValue, Adjust3ValueToIndex);
    bindColor(g, 570, &text->m_BgColor);
    bindRadios(g, 404, {196, 553, 554}, &text->m_Frame, FrameIndexToValue, FrameValueToIndex);
}

CDiaGrTCPIPCmdPrompt::CDiaGrTCPIPCmdPrompt(DBase* object) : ObjectSheet(IDS_TCPIP_CMD_PROMPT, object, 0)
{
    auto* prompt = copy<DGrTCPIPCmdPrompt>();
    AddPage(general = new DiaGrTCPIPCmdPromptGeneral(IDS_GENERAL_PAGE));
    addFontPage();
    addDynamicsPage();
    DiaGrTCPIPCmdPromptGeneral* g = general;
    bindColor(g, 572, &prompt->m_TextColor);
    bindColor(g, 570, &prompt->m_BgColor);
    // The frame maps are those of the other sheets, but this page has its own radio ids, so the
    // choice is kept under 1074.
    bindRadios(g, 404, {1074, 1075, 1076}, &prompt->m_Frame, FrameIndexToValue, FrameValueToIndex);
    bindNumber(g, 228, &prompt->m_Columns, 158);
    bindNumber(g, 229, &prompt->m_Rows, 159);
    bindCheck(g, DiaGrTCPIPCmdPromptGeneral::IDC_ENABLE_KEYS, &prompt->m_EnableAccKeys);
    // Each closure captures its index and ids by value, so it still addresses its own edit when
    // replayed after the loop. For i = 0 it ties kKeyEdits[0] and kKeyLabels[0] to m_AccText[0];
    // the two id tables must therefore run parallel and hold at least kAccKeys entries.
    for (int i = 0; i < DGrTCPIPCmdPrompt::kAccKeys; ++i) {
        const int id = DiaGrTCPIPCmdPromptGeneral::kKeyEdits[i];
        const int label = DiaGrTCPIPCmdPromptGeneral::kKeyLabels[i];
        bind([=](DiaCtrlBinding& b) {
            b.SetPage(g);
            b.SetMemberString(&g->TextValue(id));
            b.SetStringField(&prompt->m_AccText[i]);
            b.SetControl(g->GetControl(id));
            b.AddDependentWindow(g->GetDlgItem(label));
        });
    }
}
