/*
 * Edits a touch key in a property sheet whose pages bind their controls to the sheet's copy of the
 * key. The sheet's constructor creates the pages, keeps those the terminal has no use for alive
 * but without a tab, and then binds members to fields. On the General page four radios choose one
 * action; the controls of the other actions are greyed and blanked, and a loading counter keeps
 * list filling from passing as a user's choice. Several handlers write to the key while the user
 * edits, and BeforeStore settles what the bindings can't derive alone: action, macro number and
 * symbol name.
 */
#include "ui/sheets/DiaGrTouchKey.h"

#include "docmodel/CharacterChecks.h"
#include "platform/base/CLocale.h"
#include "platform/base/CodePage.h"
#include "platform/base/ResourceStrings.h"
#include "platform/ui/DataExchange.h"
#include "project/DBlock.h"
#include "project/DBlockContainer.h"
#include "project/DMacro.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/DSymbolContainer.h"
#include "screenobjects/DGrTouchKey.h"
#include "ui/dialogs/CDiaMacro.h"
#include "ui/framework/OemText.h"
#include "ui/sheets/CDiaOffsetGainCalc.h"
#include "ui/sheets/DiaInputPages.h"
#include "ui/sheets/ObjectSheetTable.h"
#include "ui/sheets/SheetCallbacks.h"

#include "strings/keysandsymbols.h"
#include "strings/sheets.h"
#include "strings/shell.h"

#include <cstdlib>

IMPLEMENT_DYNAMIC(DiaGrTouchKeyGeneral, CPropertyPageGeneral)
IMPLEMENT_DYNAMIC(DiaGrTouchKeyText, DiaGrGeneralPage)
IMPLEMENT_DYNAMIC(DiaGrTouchKeySymbol, CPropertyPageGeneral)
IMPLEMENT_DYNAMIC(DiaGrTouchKey, ObjectSheet)

namespace {

// Null while the page has no sheet or when the sheet edits another kind of object, so the handlers
// test the result before they touch the key.
DGrTouchKey* touchKeyOf(const CPropertyPageGeneral* page)
{
    CPropertySheetGeneral* sheet = page->GetSheetGeneral();
    return sheet ? dynamic_cast<DGrTouchKey*>(sheet->GetEditedObject()) : nullptr;
}

void touchKeyEnable(CWnd* page, int id, bool on)
{
    if (CWnd* control = page->GetDlgItem(id))
        control->EnableWindow(on ? TRUE : FALSE);
}

bool touchKeyChecked(CWnd* page, int id)
{
    // A control the dialog doesn't have counts as unchecked, so its action is treated as not
    // chosen.
    CWnd* control = page->GetDlgItem(id);
    return control && control->SendMessage(BM_GETCHECK) == BST_CHECKED;
}

// A number as the block-number box holds it: leading digits, 0 when there
// are none.
unsigned touchKeyNumber(const CString& text) { return unsigned(std::strtoul(text.c_str(), nullptr, 10)); }

CString touchKeyNumberText(unsigned number) { return CString(CFormat("%u", number).c_str()); }

// The combo's selected item text; empty without a selection.
CString touchKeySelectedText(CComboBox& combo)
{
    // While CBN_SELCHANGE is handled, the edit part of a combo can still hold the previous text.
    // The chosen item is therefore read from the list and not from the window text.
    const int index = combo.GetCurSel();
    return index >= 0 ? combo.GetLBText(index) : CString();
}

// A drop-down list's text: the entry of exactly that text is selected
// (none for a text it does not hold), the selected entry's text is taken.
void touchKeyExchangeList(CDataExchange* dx, int id, CComboBox& combo, CString& text)
{
    dx->PrepareCtrl(id);
    if (dx->m_bSaveAndValidate)
        text = combo.GetWindowText();
    else
        combo.SetCurSel(text.IsEmpty() ? -1 : combo.FindStringExact(-1, text));
}

} // namespace

// ---- General ----

DiaGrTouchKeyGeneral::DiaGrTouchKeyGeneral() : CPropertyPageGeneral(IDD, IDS_GENERAL_PAGE) {}

DGrTouchKey* DiaGrTouchKeyGeneral::key() const { return touchKeyOf(this); }

CIOControls* DiaGrTouchKeyGeneral::ioControls() const
{
    CPropertySheetGeneral* sheet = GetSheetGeneral();
    return sheet ? sheet->GetIOControls() : nullptr;
}

void DiaGrTouchKeyGeneral::DoDataExchange(CDataExchange* dx)
{
    CPropertyPageGeneral::DoDataExchange(dx);
    // The combos are attached first because touchKeyExchangeList reads and selects through these
    // members, not through the ids.
    DDX_Control(dx, IDC_ADDRESS, m_address);
    DDX_Control(dx, IDC_IO_BUTTON, m_ioButton);
    DDX_Control(dx, IDC_INDEX, m_indexCombo);
    DDX_Control(dx, IDC_DATATYPE, m_typeCombo);
    DDX_Control(dx, IDC_EVENT, m_eventCombo);
    DDX_Control(dx, IDC_BLOCK_NO, m_blockNoCombo);
    DDX_Control(dx, IDC_BLOCK_NAME, m_blockNameCombo);
    DDX_Control(dx, IDC_FUNCTION, m_functionCombo);
    DDX_Control(dx, IDC_MACRO_NAME, m_macroCombo);
    DDX_Control(dx, IDC_BG_COLOR, m_bgButton);
    DDX_Radio(dx, IDC_CIRCULAR, m_style);
    // Loading the lists is no choice of the user's: their handlers wait.
    const bool loading = !dx->m_bSaveAndValidate;
    // A counter and not a flag, because InitControls raises it too: a load running inside it goes
    // from 1 to 2 and back to 1, and the handlers stay held until InitControls is done.
    m_loading += loading ? 1 : 0;
    touchKeyExchangeList(dx, IDC_EVENT, m_eventCombo, m_event);
    touchKeyExchangeList(dx, IDC_MACRO_NAME, m_macroCombo, m_macro);
    DDX_CBString(dx, IDC_BLOCK_NO, m_blockNo);
    touchKeyExchangeList(dx, IDC_BLOCK_NAME, m_blockNameCombo, m_blockName);
    touchKeyExchangeList(dx, IDC_FUNCTION, m_functionCombo, m_function);
    m_loading -= loading ? 1 : 0;
    DDX_Text(dx, IDC_GAIN, m_gain);
    DDX_Text(dx, IDC_OFFSET, m_offset);
    DDX_ColorSelect(dx, IDC_BG_COLOR, m_bgColor);
}

void DiaGrTouchKeyGeneral::InitControls()
{
    DGrTouchKey* k = key();
    if (!k)
        return;
    // What the model lets the key do.
    const EnumArray& actions = k->m_Type.GetEnumArray();
    // Start from nothing allowed and collect what the terminal permits. UpdateControlStates later
    // uses these flags to grey the radios of actions the terminal doesn't take.
    m_ioAllowed = m_jumpAllowed = m_macroAllowed = false;
    for (int i = 0; i < actions.GetCount(); ++i) {
        const int value = actions.GetItem(i).value;
        if (!k->m_Type.IsAllowed(value))
            continue;
        m_ioAllowed = m_ioAllowed || value == TouchKeyAction::IO;
        m_jumpAllowed = m_jumpAllowed || value == TouchKeyAction::BlockJump;
        m_macroAllowed = m_macroAllowed || value == TouchKeyAction::Macro;
    }
    m_otherAllowed = k->m_Type.IsSupportedByTerminal() != 0;

    // Filling a list selects its first entry: no choice of the user's.
    ++m_loading;
    // The lists and the I/O controls are filled before any radio is checked, since the steps
    // further down select entries in them.
    InitBindings(this);
    if (CIOControls* io = ioControls())
        io->Init(nullptr, &m_address, &m_ioButton, &m_indexCombo, &m_typeCombo, GetDlgItem(IDC_IO_NAME), &k->m_IO);
    FillOtherFunctionCombo();
    // A model that takes none of the functions offers no choice of them.
    m_otherAllowed = m_otherAllowed && m_functionCombo.GetCount() > 0;
    FillEventCombo();
    MarkModified(0);

    // Every block's number; the names of the named ones.
    m_blockNoCombo.ResetContent();
    m_blockNameCombo.ResetContent();
    DProject* project = GetProject();
    if (DBlockContainer* blocks = project ? project->GetBlockContainer() : nullptr) {
        const bool convert = NeedsOemConversion(&m_blockNameCombo);
        POSITION pos = nullptr;
        for (DBase* b = blocks->GetFirst(pos); b; b = blocks->GetNext(pos)) {
            auto* block = dynamic_cast<DBlock*>(b);
            if (!block)
                continue;
            // Unnamed blocks appear in the number list only. Blocks 1 "Main", 2 without a name and
            // 5 "Menu" give three numbers but two names, so an index in one list says nothing
            // about the other and the handlers look up the block instead.
            m_blockNoCombo.AddString(touchKeyNumberText(block->GetNo()));
            if (!block->m_Name.GetString().IsEmpty())
                m_blockNameCombo.AddString(convert ? block->m_Name.GetAnsiText() : block->m_Name.GetString());
        }
    }
    FillMacroCombo();

    // The radios are all cleared first, as the branches below check one and uncheck none.
    for (int id : {IDC_IO, IDC_JUMP, IDC_OTHER, IDC_MACRO})
        if (CWnd* radio = GetDlgItem(id))
            radio->SendMessage(BM_SETCHECK, BST_UNCHECKED);
    // Any type other than I/O, block jump and macro ends in the last branch, under the "other"
    // radio.
    const int type = k->m_Type.GetValue();
    if (type == TouchKeyAction::IO) {
        GetDlgItem(IDC_IO)->SendMessage(BM_SETCHECK, BST_CHECKED);
        if (CIOControls* io = ioControls())
            io->UpdateData(0);
        m_eventCombo.SelectString(-1, k->m_IOEvent.GetText());
        showEventValue(k->m_IOEvent.GetValue());
    } else if (type == TouchKeyAction::BlockJump) {
        GetDlgItem(IDC_JUMP)->SendMessage(BM_SETCHECK, BST_CHECKED);
        m_blockNoCombo.SetWindowText(touchKeyNumberText(k->m_BlockNo.GetValue()));
        ShowBlockNameOfNumber();
    } else if (type == TouchKeyAction::Macro) {
        GetDlgItem(IDC_MACRO)->SendMessage(BM_SETCHECK, BST_CHECKED);
    } else {
        GetDlgItem(IDC_OTHER)->SendMessage(BM_SETCHECK, BST_CHECKED);
        m_functionCombo.SelectString(-1, k->m_Type.GetText());
    }
    // This has to follow the radios, because it reads them. It also clears the selections of the
    // actions not chosen, such as the macro FillMacroCombo may have selected for a key that runs
    // none.
    UpdateControlStates();
    --m_loading;
    // The members follow what the boxes now show, so that showing the
    // page again keeps it.
    m_macro = m_macroCombo.GetWindowText();
    m_blockNo = m_blockNoCombo.GetWindowText();
    m_blockName = m_blockNameCombo.GetWindowText();
    m_function = m_functionCombo.GetWindowText();
}

BOOL DiaGrTouchKeyGeneral::OnSetActive()
{
    BOOL result = CPropertyPageGeneral::OnSetActive();
    // The states are worked out again each time the page comes to the front; before the window
    // exists there are no controls to set.
    if (IsWindow())
        UpdateControlStates();
    return result;
}

void DiaGrTouchKeyGeneral::FillOtherFunctionCombo()
{
    DGrTouchKey* k = key();
    m_functionCombo.ResetContent();
    if (!k)
        return;
    const EnumArray& actions = k->m_Type.GetEnumArray();
    for (int i = 0; i < actions.GetCount(); ++i) {
        const EnumEntry& item = actions.GetItem(i);
        // I/O, block jump and macro have radios of their own, and Increment and Decrement are left
        // out too. Here continue goes on to the next action, while break only leaves the switch
        // and reaches the text check.
        switch (item.value) {
        case TouchKeyAction::IO:
        case TouchKeyAction::Increment:
        case TouchKeyAction::Decrement:
        case TouchKeyAction::BlockJump:
        case TouchKeyAction::Macro:
            continue;
        default:
            break;
        }
        if (k->m_Type.IsValidText(item.displayText))
            m_functionCombo.AddString(item.displayText);
    }
}

void DiaGrTouchKeyGeneral::FillEventCombo()
{
    DGrTouchKey* k = key();
    m_eventCombo.ResetContent();
    if (!k)
        return;
    k->m_IOEvent.PrepareTexts();
    const EnumArray& events = k->m_IOEvent.GetEnumArray();
    // The list carries aliases with the texts of other items: each text
    // once.
    for (int i = 0; i < events.GetCount(); ++i) {
        const CString& text = events.GetItem(i).displayText;
        if (k->m_IOEvent.IsValidText(text) && m_eventCombo.FindStringExact(-1, text) < 0)
            m_eventCombo.AddString(text);
    }
    m_eventCombo.SelectString(-1, k->m_IOEvent.GetText());
}

void DiaGrTouchKeyGeneral::FillMacroCombo()
{
    DGrTouchKey* k = key();
    m_macroCombo.ResetContent();
    DProject* project = GetProject();
    DMacrosContainer* macros = project ? project->GetMacrosContainer() : nullptr;
    if (!k || !macros)
        return;
    // This sorts the project's own container, not a copy, and the macros are then added in that
    // order.
    macros->SortByName();
    int selected = -1;
    POSITION pos = nullptr;
    for (DBase* m = macros->GetFirst(pos); m; m = macros->GetNext(pos)) {
        auto* macro = dynamic_cast<DMacroEventContainer*>(m);
        if (!macro)
            continue;
        const int index = m_macroCombo.AddString(macro->GetName());
        // The first macro whose number equals m_Value is selected; without one, selected stays -1
        // and the list shows nothing. The action type is not looked at here, so
        // UpdateControlStates has to clear the selection for keys with another action.
        if (selected < 0 && macro->GetNo() == int(k->m_Value.GetValue()))
            selected = index;
    }
    m_macroCombo.SetCurSel(selected);
}

int DiaGrTouchKeyGeneral::chosenEvent() const
{
    DGrTouchKey* k = key();
    if (!k)
        return 0;
    const CString text = const_cast<CComboBox&>(m_eventCombo).GetWindowText();
    const EnumArray& events = k->m_IOEvent.GetEnumArray();
    // The lookup goes by text because list and array positions differ once FillEventCombo has
    // dropped repeated texts. From the texts A, B, A, C the list gets A, B, C, so C is second
    // after A in the list but at index 3 in the array. The first entry with the text decides, and
    // a text not found gives 0.
    for (int i = 0; i < events.GetCount(); ++i)
        if (events.GetItem(i).displayText == text)
            return events.GetItem(i).value;
    return 0;
}

// Works out every enabled state from the radios, the permission flags and the event text, and
// blanks what belongs to an action not chosen. It keeps no state of its own, so it can be called
// after any change, but radios and event must be set before the call.
void DiaGrTouchKeyGeneral::UpdateControlStates()
{
    DGrTouchKey* k = key();
    if (!k)
        return;
    CIOControls* io = ioControls();
    const bool ioChecked = touchKeyChecked(this, IDC_IO);
    touchKeyEnable(this, IDC_IO, m_ioAllowed);
    if (m_ioAllowed && ioChecked) {
        if (io)
            io->Enable(1);
    } else {
        if (io)
            io->Enable(0);
        // Only the boxes are emptied here. When the user picks I/O again, onActionRadio fills them
        // from the key through UpdateData(0).
        for (CWnd* w : {static_cast<CWnd*>(&m_address), GetDlgItem(IDC_IO_NAME)})
            if (w)
                w->SetWindowText("");
        m_indexCombo.SetCurSel(-1);
        m_typeCombo.SetCurSel(-1);
    }

    // The text is taken once, before the fallback to the momentary event further down, so label
    // and scaling are judged by the event shown on entry.
    const CString event = m_eventCombo.GetWindowText();
    CString label;
    const bool grouped = event == LoadResString(IDS_KEY_EVENT_GROUPED);
    const bool analogStep = event == LoadResString(IDS_KEY_EVENT_SET_ANALOG) ||
                            event == LoadResString(IDS_KEY_EVENT_INC_ANALOG) ||
                            event == LoadResString(IDS_KEY_EVENT_DEC_ANALOG);
    // The value box serves two purposes: a group number for the grouped event, a value for the
    // analog set, increment and decrement events. For other events the label is empty and the box
    // is greyed.
    if (grouped)
        label = LoadResString(IDS_GROUP_NO);
    else if (analogStep)
        label = LoadResString(IDS_COLUMN_VALUE);
    SetDlgItemText(IDC_VALUE_LABEL, label);
    const bool eventOn = m_ioAllowed && k->m_IOEvent.IsSupportedByTerminal() && ioChecked;
    touchKeyEnable(this, IDC_VALUE, eventOn && (grouped || analogStep));
    touchKeyEnable(this, IDC_VALUE_LABEL, eventOn && (grouped || analogStep));
    touchKeyEnable(this, IDC_EVENT, eventOn);
    touchKeyEnable(this, IDC_EVENT_LABEL, eventOn);
    // The fallback changes the display only. The combo is disabled at this point, and
    // StoreBindings passes over disabled controls, so the momentary event doesn't replace the one
    // in the key.
    if (!eventOn)
        m_eventCombo.SelectString(-1, LoadResString(IDS_KEY_EVENT_MOMENTARY));

    const bool jumpOn = m_jumpAllowed && touchKeyChecked(this, IDC_JUMP);
    touchKeyEnable(this, IDC_JUMP, m_jumpAllowed);
    touchKeyEnable(this, IDC_BLOCK_NO, jumpOn);
    touchKeyEnable(this, IDC_BLOCK_NAME, jumpOn);
    // The same holds for the emptied block boxes: being disabled, they are not stored, and
    // onActionRadio restores the number from the key when the jump is chosen again.
    if (!jumpOn) {
        m_blockNoCombo.SetCurSel(-1);
        m_blockNameCombo.SetCurSel(-1);
    }

    const bool otherOn = m_otherAllowed && touchKeyChecked(this, IDC_OTHER);
    touchKeyEnable(this, IDC_OTHER, m_otherAllowed);
    touchKeyEnable(this, IDC_FUNCTION, otherOn);
    if (!otherOn)
        m_functionCombo.SetCurSel(-1);

    const bool macroOn = touchKeyChecked(this, IDC_MACRO);
    touchKeyEnable(this, IDC_MACRO, m_macroAllowed);
    touchKeyEnable(this, IDC_MACRO_NAME, macroOn);
    touchKeyEnable(this, IDC_EDIT_MACROS, macroOn);
    if (!macroOn)
        m_macroCombo.SetCurSel(-1);

    // Gain and offset need three things at once: the analog input event, a terminal that supports
    // gain, and I/O as the chosen action. Their values stay visible when they are greyed.
    const bool scaling =
        event == LoadResString(IDS_KEY_EVENT_INPUT_ANALOG) && k->m_Gain.IsSupportedByTerminal() && ioChecked;
    for (int id : {IDC_OFFSET, IDC_GAIN, IDC_OFFSET_LABEL, IDC_GAIN_LABEL, IDC_CALC, IDC_SCALING})
        touchKeyEnable(this, id, scaling);
}

void DiaGrTouchKeyGeneral::showEventValue(int event)
{
    DGrTouchKey* k = key();
    // An event that takes no value gets an empty box, even though the key may still hold a value
    // from an earlier event.
    SetDlgItemText(IDC_VALUE, k && TouchKeyType::TakesEventValue(event) ? k->m_EventValue.GetString() : CString());
}

void DiaGrTouchKeyGeneral::CommitEventValue()
{
    DGrTouchKey* k = key();
    if (!k)
        return;
    // The I/O boxes go into the key first, since the number form below may depend on the datatype
    // held in m_IO; otherwise a datatype just changed would be missed.
    if (CIOControls* io = ioControls())
        io->UpdateData(1);
    // The number form follows the event the list shows: the one the value
    // is typed for, whether or not the object has taken it yet.
    const int event = chosenEvent();
    unsigned form = 0;
    if (event == TouchKeyType::Grouped)
        form = 64;
    else if (event >= TouchKeyType::SetAnalog && event <= TouchKeyType::DecAnalog)
        form = k->m_IO.GetDatatype();
    k->m_EventValue.SetDatatypeValue(GetDlgItemText(IDC_VALUE), form);
    // The field's own text is shown again, so the user sees what the key took, which can differ
    // from what was typed.
    SetDlgItemText(IDC_VALUE, k->m_EventValue.GetString());
}

void DiaGrTouchKeyGeneral::onEventChange()
{
    // The order matters: the typed value is committed first, because showEventValue overwrites the
    // box from the key and an uncommitted entry would be lost.
    CommitEventValue();
    UpdateControlStates();
    showEventValue(chosenEvent());
}

// Follows the number as it stands in the edit part, so it serves typing as well as the first
// display in InitControls and onActionRadio.
void DiaGrTouchKeyGeneral::ShowBlockNameOfNumber()
{
    DGrTouchKey* k = key();
    if (!k)
        return;
    const CString text = m_blockNoCombo.GetWindowText();
    const unsigned number = touchKeyNumber(text);
    DProject* project = GetProject();
    DBlockContainer* blocks = project ? project->GetBlockContainer() : nullptr;
    DBlock* block = blocks && !text.IsEmpty() ? blocks->FindBlock(number) : nullptr;
    if (block) {
        // The name list was filled either with converted or with unconverted names, depending on
        // this same test. The search must use the same form, or names with special characters
        // would not be found.
        const bool convert = NeedsOemConversion(&m_blockNameCombo);
        m_blockNameCombo.SetCurSel(
            m_blockNameCombo.FindStringExact(-1, convert ? block->m_Name.GetAnsiText() : block->m_Name.GetString()));
    } else {
        m_blockNameCombo.SetCurSel(-1);
    }
    // The number is stored even when no block has it. Typing 12 first stores 1 and then 12, one
    // call for each change of the text; an empty box stores 0.
    k->m_BlockNo.SetValue(number);
}

void DiaGrTouchKeyGeneral::onBlockNumberChosen()
{
    DGrTouchKey* k = key();
    if (!k)
        return;
    const CString text = touchKeySelectedText(m_blockNoCombo);
    const unsigned number = touchKeyNumber(text);
    DProject* project = GetProject();
    DBlockContainer* blocks = project ? project->GetBlockContainer() : nullptr;
    DBlock* block = blocks && !text.IsEmpty() ? blocks->FindBlock(number) : nullptr;
    // Unlike typing, a pick from the list changes the key only when the block is found; otherwise
    // the name is cleared and the number in the key stays.
    if (!block) {
        m_blockNameCombo.SetCurSel(-1);
        return;
    }
    const bool convert = NeedsOemConversion(&m_blockNameCombo);
    m_blockNameCombo.SetCurSel(
        m_blockNameCombo.FindStringExact(-1, convert ? block->m_Name.GetAnsiText() : block->m_Name.GetString()));
    k->m_BlockNo.SetValue(number);
}

void DiaGrTouchKeyGeneral::ShowBlockNumberOfName()
{
    DGrTouchKey* k = key();
    DProject* project = GetProject();
    DBlockContainer* blocks = project ? project->GetBlockContainer() : nullptr;
    if (!k || !blocks)
        return;
    const CString chosen = touchKeySelectedText(m_blockNameCombo);
    POSITION pos = nullptr;
    for (DBase* b = blocks->GetFirst(pos); b; b = blocks->GetNext(pos)) {
        auto* block = dynamic_cast<DBlock*>(b);
        // The comparison uses the name as the combo shows it, because the chosen text may have
        // been converted when the list was filled. The first matching block in container order
        // supplies the number; without a match neither box nor key changes.
        if (block && ShowsOemText(chosen, &m_blockNameCombo, block->m_Name.GetString())) {
            m_blockNoCombo.SetWindowText(touchKeyNumberText(block->GetNo()));
            k->m_BlockNo.SetValue(block->GetNo());
            return;
        }
    }
}

void DiaGrTouchKeyGeneral::onActionRadio(int id)
{
    DGrTouchKey* k = key();
    if (!k)
        return;
    // This first pass enables the chosen action's controls and blanks the others. It comes before
    // the cases below, which fill the boxes from the key.
    UpdateControlStates();
    switch (id) {
    case IDC_IO:
        showEventValue(TouchKeyType::TakesEventValue(k->m_IOEvent.GetValue()) ? k->m_IOEvent.GetValue() : 0);
        SetDlgItemText(IDC_VALUE, k->m_EventValue.GetString());
        if (CIOControls* io = ioControls())
            io->UpdateData(0);
        m_eventCombo.SelectString(-1, k->m_IOEvent.GetText());
        if (m_eventCombo.GetCurSel() < 0)
            m_eventCombo.SetCurSel(0);
        // A second pass is needed because the event shown has just changed. For a key stored with
        // the grouped event, the first pass may still have seen the momentary event and greyed the
        // value box; this one sees the grouped event, sets its label and enables the box.
        UpdateControlStates();
        break;
    case IDC_JUMP:
        // Set the number first: ShowBlockNameOfNumber reads this box, finds the name for it and
        // writes the number back to the key.
        m_blockNoCombo.SetWindowText(touchKeyNumberText(k->m_BlockNo.GetValue()));
        ShowBlockNameOfNumber();
        break;
    case IDC_OTHER:
        m_functionCombo.SelectString(-1, k->m_Type.GetText());
        // The key's type is still the old one here. If it was I/O, its text was left out of this
        // list, so normally nothing is selected and the first function becomes the choice.
        if (m_functionCombo.GetCurSel() < 0)
            m_functionCombo.SetCurSel(0);
        break;
    case IDC_MACRO:
        if (m_macroCombo.GetCurSel() < 0)
            m_macroCombo.SetCurSel(0);
        break;
    default:
        break;
    }
}

void DiaGrTouchKeyGeneral::BeforeStore()
{
    DGrTouchKey* k = key();
    if (!k)
        return;
    // The radios decide the type here and not when they are clicked, so trying out several actions
    // doesn't yet change m_Type.
    if (touchKeyChecked(this, IDC_IO)) {
        k->m_Type.SetValue(TouchKeyAction::IO);
        if (CIOControls* io = ioControls())
            io->UpdateData(1);
        k->m_EventValue.SetText(GetDlgItemText(IDC_VALUE));
    } else if (touchKeyChecked(this, IDC_JUMP)) {
        k->m_Type.SetValue(TouchKeyAction::BlockJump);
    } else if (touchKeyChecked(this, IDC_MACRO)) {
        k->m_Type.SetValue(TouchKeyAction::Macro);
        DProject* project = GetProject();
        DMacrosContainer* macros = project ? project->GetMacrosContainer() : nullptr;
        // The key holds the macro by number, not by name. If no macro has the name shown, m_Value
        // is left as it was.
        if (DMacroEventContainer* macro = macros ? macros->FindMacro(m_macroCombo.GetWindowText()) : nullptr)
            k->m_Value.SetValue(macro->GetNo());
    } else {
        // An empty box takes the first function, so that the type is not assigned from an empty
        // text while the list has something to offer.
        if (m_functionCombo.GetWindowText().IsEmpty() && m_functionCombo.GetCount() > 0)
            m_functionCombo.SetCurSel(0);
        k->m_Type.AssignText(m_functionCombo.GetWindowText());
        // The binding of m_Type works through m_function, so the member is brought in line with
        // the text just assigned.
        m_function = m_functionCombo.GetWindowText();
    }
}

void DiaGrTouchKeyGeneral::StoreBindings(const CWnd* page)
{
    // The event value has no binding of its own, so it must be committed here; the loop below
    // would not store it.
    CommitEventValue();
    CPropertySheetGeneral* sheet = GetSheetGeneral();
    if (!sheet)
        return;
    DiaCtrlBinding b;
    for (int i = 0; sheet->GetBinding(i, b); ++i) {
        CWnd* control = b.GetControl();
        // Skipping disabled controls protects the key from the blanked boxes of other actions.
        // With I/O chosen, the function combo is disabled and empty, yet it is bound to m_Type;
        // storing it would overwrite the type BeforeStore has set.
        if (b.IsOnPage(page) && control && control->IsWindow() && control->IsWindowEnabled())
            b.StoreToField(1);
    }
}

void DiaGrTouchKeyGeneral::onCalc()
{
    // No range: the key's calculator works on the two edits alone.
    CDiaOffsetGainCalc calc(static_cast<CWnd*>(nullptr), static_cast<CWnd*>(nullptr), GetDlgItem(IDC_OFFSET),
                            GetDlgItem(IDC_GAIN));
    calc.DoModal();
}

void DiaGrTouchKeyGeneral::onEditMacros()
{
    CDiaMacro dialog;
    // Only OK refills the list; after any other exit the entries and the selection stay as they
    // are.
    if (dialog.DoModal() == IDOK)
        FillMacroCombo();
}

BOOL DiaGrTouchKeyGeneral::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The I/O helper gets every command, even while the page is loading; the loading check below
    // holds back only the page's own handlers.
    if (CIOControls* io = ioControls())
        io->OnCommand(wParam, lParam);
    // WM_COMMAND carries the control id in the low word of wParam and the notification code in the
    // high word.
    const int id = int(wParam & 0xFFFF);
    const UINT code = UINT((wParam >> 16) & 0xFFFF);
    if (m_loading)
        return CPropertyPageGeneral::OnCommand(wParam, lParam);
    switch (id) {
    case IDC_IO:
    case IDC_JUMP:
    case IDC_OTHER:
    case IDC_MACRO:
        if (code == BN_CLICKED) {
            // The radios of the four frames are one choice.
            for (int other : {IDC_IO, IDC_JUMP, IDC_OTHER, IDC_MACRO})
                if (CWnd* radio = GetDlgItem(other))
                    radio->SendMessage(BM_SETCHECK, other == id ? BST_CHECKED : BST_UNCHECKED);
            onActionRadio(id);
        }
        break;
    case IDC_BLOCK_NO:
        // A pick and typing need different sources: the list selection for a pick, the edit text
        // for CBN_EDITCHANGE. One pick can send both selection codes; running the handler twice
        // gives the same result.
        if (code == CBN_SELCHANGE || code == CBN_SELENDOK)
            onBlockNumberChosen();
        else if (code == CBN_EDITCHANGE)
            ShowBlockNameOfNumber();
        break;
    case IDC_BLOCK_NAME:
        if (code == CBN_SELCHANGE || code == CBN_SELENDOK)
            ShowBlockNumberOfName();
        break;
    case IDC_EVENT:
        if (code == CBN_SELCHANGE)
            onEventChange();
        break;
    case IDC_VALUE:
        // The value is committed on leaving the box and not on each keystroke, because the commit
        // rewrites the text and would disturb the typing.
        if (code == EN_KILLFOCUS)
            CommitEventValue();
        break;
    case IDC_EDIT_MACROS:
        if (code == BN_CLICKED) {
            onEditMacros();
            // TRUE ends the handling here. The cases that only break still pass the command on to
            // the base class after their own work.
            return TRUE;
        }
        break;
    case IDC_CALC:
        if (code == BN_CLICKED) {
            onCalc();
            return TRUE;
        }
        break;
    default:
        break;
    }
    return CPropertyPageGeneral::OnCommand(wParam, lParam);
}

// ---- Text ----

const int DiaGrTouchKeyText::kLineIds[5] = {343, 344, 398, 400, 402};
// These nine ids are the placement group in the page's table below, where 1575 opens the group.
// The symbol page's list has the same ids and 1578 besides.
const int DiaGrTouchKeyText::kPlacementIds[9] = {1575, 1576, 1577, 1579, 1580, 1581, 1582, 1583, 1584};

namespace {

using TouchKeyKind = DiaGrGeneralPage::Kind;

} // namespace

// The table gives each control its kind; a Radio entry opens a group and the RadioItem entries
// after it belong to that group. The sheet's constructor binds the same ids, so a control added
// here also needs its binding there.
DiaGrTouchKeyText::DiaGrTouchKeyText()
    : DiaGrGeneralPage(IDD, IDS_TOUCH_KEY_TEXT_PAGE,
                       {{304, TouchKeyKind::Plain},
                        {343, TouchKeyKind::Text},
                        {344, TouchKeyKind::Text},
                        {398, TouchKeyKind::Text},
                        {400, TouchKeyKind::Text},
                        {402, TouchKeyKind::Text},
                        {IDC_ADJUST, TouchKeyKind::Plain},
                        {411, TouchKeyKind::Radio},
                        {412, TouchKeyKind::RadioItem},
                        {566, TouchKeyKind::RadioItem},
                        {IDC_PLACEMENT, TouchKeyKind::Plain},
                        {1575, TouchKeyKind::Radio},
                        {1576, TouchKeyKind::RadioItem},
                        {1577, TouchKeyKind::RadioItem},
                        {1579, TouchKeyKind::RadioItem},
                        {1580, TouchKeyKind::RadioItem},
                        {1581, TouchKeyKind::RadioItem},
                        {1582, TouchKeyKind::RadioItem},
                        {1583, TouchKeyKind::RadioItem},
                        {1584, TouchKeyKind::RadioItem},
                        {IDC_TEXT_COLOR, TouchKeyKind::Color}},
                       0)
{
}

// ---- Symbol ----

const int DiaGrTouchKeySymbol::kPlacementIds[10] = {1575, 1576, 1577, 1579, 1580, 1581, 1582, 1583, 1584, 1578};

DiaGrTouchKeySymbol::DiaGrTouchKeySymbol() : CPropertyPageGeneral(IDD, IDS_SYMBOL_PALETTE) {}

DGrTouchKey* DiaGrTouchKeySymbol::key() const { return touchKeyOf(this); }

void DiaGrTouchKeySymbol::DoDataExchange(CDataExchange* dx)
{
    CPropertyPageGeneral::DoDataExchange(dx);
    DDX_Control(dx, IDC_SYMBOL, m_edit);
    DDX_Control(dx, IDC_PREVIEW, m_preview);
    DDX_Text(dx, IDC_SYMBOL, m_text);
    // m_placement holds the position within the radio group, 0 for the first button. The sheet's
    // binding converts it to the field's value and back.
    DDX_Radio(dx, kPlacementIds[0], m_placement);
}

void DiaGrTouchKeySymbol::InitControls()
{
    // The bindings come first because RefreshSymbol ends by writing all exchanged members to the
    // controls, the placement included.
    InitBindings(this);
    RefreshSymbol();
}

void DiaGrTouchKeySymbol::loadAndRepaint()
{
    // This shows the placement as well as the text. A caller must have read the controls
    // beforehand if the user may have changed the placement, or that choice is reset to the
    // member's older value.
    UpdateData(FALSE);
    m_preview.SetSymbol(m_stored);
}

void DiaGrTouchKeySymbol::RefreshSymbol()
{
    DGrTouchKey* k = key();
    DSymbolContainer* symbols = GetSymbolContainer();
    if (!k)
        return;
    // Two forms of the name are kept apart: m_stored is the name as the key holds it, m_text is
    // what the edit shows. Without a symbol container the stored name itself is shown.
    m_stored = k->m_Symbol.GetString();
    m_text = OemTextForControl(symbols ? symbols->GetSymbolDisplayText(m_stored) : m_stored, &m_edit);
    loadAndRepaint();
}

void DiaGrTouchKeySymbol::CommitSymbolName()
{
    DGrTouchKey* k = key();
    DSymbolContainer* symbols = GetSymbolContainer();
    // UpdateData(TRUE) also takes over the placement, so the reload at the end doesn't lose it. If
    // it fails, neither the key nor the display changes.
    if (!k || !UpdateData(TRUE))
        return;
    // The letters the user left of the name shown keep their bytes.
    const CString typed =
        OemTextFromControl(m_text, &m_edit, symbols ? symbols->GetSymbolDisplayText(m_stored) : m_stored);
    m_stored = symbols ? symbols->GetSymbolName(typed) : CString();
    k->m_Symbol.FromString(m_stored);
    // Read the name back from the field, so that preview and edit show what the key really holds
    // and not merely what was typed.
    m_stored = k->m_Symbol.GetString();
    m_text = OemTextForControl(symbols ? symbols->GetSymbolDisplayText(m_stored) : m_stored, &m_edit);
    loadAndRepaint();
}

void DiaGrTouchKeySymbol::SelectSymbol()
{
    // A name typed but not yet committed goes into the key first, so the picker opens on it.
    // Cancelling the picker keeps that name and leaves out only the modified mark.
    CommitSymbolName();
    DGrTouchKey* k = key();
    DSymbolContainer* symbols = GetSymbolContainer();
    if (k && symbols) {
        CSymbolSelect picker(symbols->GetSymbolDisplayText(m_stored).c_str());
        if (picker.DoModal() == IDOK) {
            k->m_Symbol.FromString(symbols->GetSymbolName(picker.GetSelectedName().c_str()));
            RefreshSymbol();
            MarkModified(1);
        }
    }
    m_preview.SetSymbol(m_stored);
}

void DiaGrTouchKeySymbol::ClearSymbol()
{
    DGrTouchKey* k = key();
    if (!k)
        return;
    // The placement chosen so far stays as the user left it.
    UpdateData(TRUE);
    k->m_Symbol.FromString("");
    RefreshSymbol();
}

void DiaGrTouchKeySymbol::BeforeStore() { CommitSymbolName(); }

BOOL DiaGrTouchKeySymbol::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = int(wParam & 0xFFFF);
    const UINT code = UINT((wParam >> 16) & 0xFFFF);
    // Leaving the edit commits the name, but the message still goes on to the base class, unlike
    // the two commands below, which end here.
    if (id == IDC_SYMBOL && code == EN_KILLFOCUS) {
        CommitSymbolName();
    } else if ((id == IDC_SELECT && code == BN_CLICKED) || (UINT(id) == ID_SELECT_SYMBOL && lParam == 0)) {
        SelectSymbol();
        return TRUE;
    } else if (UINT(id) == ID_CLEAR_SYMBOL && lParam == 0) {
        ClearSymbol();
        return TRUE;
    }
    return CPropertyPageGeneral::OnCommand(wParam, lParam);
}

// ---- the sheet ----

namespace {

// The labels of the scaling and the input range.
enum : int {
    kTouchKeyOffsetLabel = 155,
    kTouchKeyGainLabel = 156,
};

} // namespace

DiaGrTouchKey::DiaGrTouchKey(DBase* object) : ObjectSheet(IDS_TOUCH_KEY, object, kIOGroup | kLanguageWriteBack)
{
    using G = DiaGrTouchKeyGeneral;
    using T = DiaGrTouchKeyText;
    using S = DiaGrTouchKeySymbol;
    // The bindings below point at fields of this copy, so it must outlive them and may not be
    // replaced while the sheet exists.
    auto* k = copy<DGrTouchKey>();
    AddPage(general = new G());
    T* t = nullptr;
    S* s = nullptr;
    if (k->m_Text[0].IsSupportedByTerminal()) {
        AddPage(t = text = new T());
        addFontPage();
        AddPage(s = symbol = new S());
    } else {
        // The pages are created even when they get no tab, because the bindings below need a page
        // to point to in either case. m_unshown owns them; the raw pointers stay valid when the
        // vector grows, since only the owning pointers move.
        m_unshown.push_back(std::make_unique<T>());
        t = static_cast<T*>(m_unshown.back().get());
        m_unshown.push_back(std::make_unique<S>());
        s = static_cast<S*>(m_unshown.back().get());
    }
    DiaInputSecurity* a = nullptr;
    if (k->m_SecurityLevel.IsSupportedByTerminal()) {
        AddPage(a = access = new DiaInputSecurity(IDS_ACCESS_PAGE));
    } else {
        // The access page follows the same pattern: no tab without a security level, but still a
        // target for the level and input range bindings.
        m_unshown.push_back(std::make_unique<DiaInputSecurity>(IDS_ACCESS_PAGE));
        a = static_cast<DiaInputSecurity*>(m_unshown.back().get());
    }
    addDynamicsPage();

    // The position in kLineIds is the text line's index, so kTextLines must not exceed its five
    // ids.
    for (int i = 0; i < DGrTouchKey::kTextLines; ++i)
        bindText(t, T::kLineIds[i], &k->m_Text[i], 0);
    G* g = general;
    // The function is handed over to be run when a binding is asked for: in the constructor the
    // pages have no windows yet, and GetDlgItem would find nothing. The local g lets it copy the
    // page pointer itself.
    bind([=](DiaCtrlBinding& b) {
        b.SetPage(g);
        b.SetMemberShort(&g->m_style);
        b.SetEnumField(&k->m_ButtonType);
        b.SetControl(g->GetDlgItem(G::IDC_STYLE));
        // The member holds a radio position and the field an enumeration value; this pair of
        // functions translates between them in both directions.
        b.SetIndexToValue(ThreeWayIndexToValue);
        b.SetValueToIndex(ThreeWayValueToIndex);
        for (int id : {G::IDC_CIRCULAR, G::IDC_RECTANGULAR, G::IDC_INVISIBLE})
            b.AddDependentId(id);
    });
    auto enumCombo = [=](DEnumerated* field, CString* member, int id) {
        // The inner function copies field, member and id, because these parameters are gone once
        // enumCombo has returned.
        return [=](DiaCtrlBinding& b) {
            b.SetPage(g);
            b.SetMemberString(member);
            b.SetEnumField(field);
            b.SetControl(g->GetDlgItem(id));
        };
    };
    bind(enumCombo(&k->m_IOEvent, &g->m_event, G::IDC_EVENT));
    bind([=](DiaCtrlBinding& b) {
        b.SetPage(g);
        b.SetMemberColor(&g->m_bgColor);
        b.SetColorField(&k->m_BgColor);
        b.SetControl(g->GetDlgItem(G::IDC_BG_COLOR));
    });
    bindLevel(a, &k->m_SecurityLevel);
    bind([=](DiaCtrlBinding& b) {
        b.SetPage(g);
        b.SetMemberString(&g->m_blockNo);
        b.SetUnsignedField(&k->m_BlockNo);
        b.SetControl(g->GetDlgItem(G::IDC_BLOCK_NO));
        // The name combo has no binding of its own; it is attached to the number, which is what
        // the key stores.
        b.AddDependentWindow(g->GetDlgItem(G::IDC_BLOCK_NAME));
    });
    bind(enumCombo(&k->m_Type, &g->m_function, G::IDC_FUNCTION));
    bindRadios(t, T::IDC_PLACEMENT,
               {T::kPlacementIds[0], T::kPlacementIds[1], T::kPlacementIds[2], T::kPlacementIds[3], T::kPlacementIds[4],
                T::kPlacementIds[5], T::kPlacementIds[6], T::kPlacementIds[7], T::kPlacementIds[8]},
               &k->m_TextPosition, PlacementIndexToValue, PlacementValueToIndex);
    bindColor(t, T::IDC_TEXT_COLOR, &k->m_TextColor);
    bindRadios(t, T::IDC_ADJUST, {411, 412, 566}, &k->m_Adjust, Adjust3IndexToValue, Adjust3ValueToIndex);
    bind([=](DiaCtrlBinding& b) {
        b.SetPage(s);
        b.SetMemberShort(&s->m_placement);
        b.SetEnumField(&k->m_SymbolPosition);
        b.SetControl(s->GetDlgItem(S::IDC_PLACEMENT));
        // The same conversions serve the text placement, so a change to them affects both pages.
        b.SetIndexToValue(PlacementIndexToValue);
        b.SetValueToIndex(PlacementValueToIndex);
        for (int id : S::kPlacementIds)
            b.AddDependentId(id);
    });
    auto real = [=](DDouble* field, double* member, int id, int label) {
        return [=](DiaCtrlBinding& b) {
            b.SetPage(g);
            b.SetMemberDouble(member);
            b.SetDoubleField(field);
            b.SetControl(g->GetDlgItem(id));
            // The label is tied to its edit as a dependent window, so both belong to one binding.
            b.AddDependentWindow(g->GetDlgItem(label));
        };
    };
    bind(real(&k->m_Gain, &g->m_gain, G::IDC_GAIN, kTouchKeyGainLabel));
    bindInputRange(a, &k->m_MinValue, &k->m_MaxValue);
    bind(real(&k->m_Offset, &g->m_offset, G::IDC_OFFSET, kTouchKeyOffsetLabel));
}

namespace {

std::unique_ptr<CDialog> touchKeySheetMake(DBase* object) { return std::make_unique<DiaGrTouchKey>(object); }

} // namespace

const std::vector<ObjectSheetEntry>& TouchKeySheetTable()
{
    // The table is built on the first call and lives until the program ends, so callers may keep
    // the reference.
    static const std::vector<ObjectSheetEntry> table = {{"DiaGrTouchKey", &touchKeySheetMake}};
    return table;
}
