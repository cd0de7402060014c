/*
 * Moves one macro step between a DMacroKey and the dialog's controls. The I/O controls work on
 * m_scratch.m_IO through m_group, while m_event holds the step itself, so the address is copied
 * across on load and on store. InitControls attaches the controls, loads them and lets
 * UpdateControls enable or blank them; a click on either radio or a new event runs UpdateControls
 * again. Validate and Apply both go through StoreControls, which writes only the half whose radio
 * is checked.
 */
#include "ui/dialogs/CDiaMacroEvent.h"

#include "docmodel/ErrorRecord.h"
#include "ui/dialogs/FunctionKeyControls.h"
#include "ui/framework/ComboFill.h"

#include <cstdlib>
#include <string>

IMPLEMENT_DYNAMIC(CDiaMacroEvent, CDiaGeneral)

namespace {

// The display text of an event type.
CString macroEventTypeText(int type)
{
    // A temporary key does the conversion, so neither m_event nor m_scratch changes.
    DMacroKey key;
    key.m_IOEventType.SetValue(type);
    return key.m_IOEventType.GetText();
}

} // namespace

// Both flags are read from m_scratch, which works because the class declares it before them and
// members are constructed in that order.
CDiaMacroEvent::CDiaMacroEvent(CWnd* parent)
    : CDiaGeneral(IDD, parent), m_ioByTerminal(m_scratch.m_Type.IsAllowed(KeyAction::IO) != 0),
      m_jumpByTerminal(m_scratch.m_Type.IsAllowed(KeyAction::BlockJump) != 0)
{
    // A new I/O event starts as "Set".
    m_event.m_IOEventType.SetValue(KeyType::Set);
    // onIoClicked selects the scratch key's event, so a step switched to I/O starts as "Set" too.
    m_scratch.m_IOEventType.SetValue(KeyType::Set);
}

// Only m_event changes here; the controls show the step when InitControls calls LoadControls.
void CDiaMacroEvent::SetEvent(const DMacroKey& event) { m_event.CopyFrom(&event); }

void CDiaMacroEvent::GetEvent(DMacroKey& event) const { event.CopyFrom(&m_event); }

CString CDiaMacroEvent::GetEventText(const DMacroKey& event) { return event.GetStepText(); }

void CDiaMacroEvent::InitControls()
{
    m_addressEdit.SubclassDlgItem(IDC_ADDRESS, this);
    m_ioButton.SubclassDlgItem(IDC_IO, this);
    m_indexCombo.SubclassDlgItem(IDC_INDEX, this);
    m_typeCombo.SubclassDlgItem(IDC_DATATYPE, this);
    m_eventCombo.SubclassDlgItem(IDC_EVENT, this);
    m_blockNoCombo.SubclassDlgItem(IDC_BLOCK_NO, this);
    m_blockNameCombo.SubclassDlgItem(IDC_BLOCK_NAME, this);
    // The group gets the controls after they are subclassed. It edits m_scratch.m_IO, so
    // m_event.m_IO keeps its address until StoreControls.
    m_group.Attach(nullptr, &m_addressEdit, &m_ioButton, &m_indexCombo, &m_typeCombo, GetDlgItem(IDC_IO_NAME),
                   &m_scratch.m_IO);

    m_eventCombo.ResetContent();
    FillAndSelectEnumCombo(&m_eventCombo, m_event.m_IOEventType);

    FillBlockNumbersAndNames(m_blockNoCombo, m_blockNameCombo);
    CheckDlgButton(IDC_IO_RADIO, 1);
    LoadControls();
    UpdateControls();
    CDiaGeneral::InitControls();
}

void CDiaMacroEvent::LoadControls()
{
    // Both radios are cleared first, so a step that is neither I/O nor jump leaves both off, and
    // StoreControls then leaves m_event as it is.
    CheckDlgButton(IDC_IO_RADIO, 0);
    CheckDlgButton(IDC_JUMP_RADIO, 0);
    const int type = m_event.m_Type.GetValue();
    if (type == KeyAction::IO) {
        CheckDlgButton(IDC_IO_RADIO, 1);
        m_scratch.m_IO = m_event.m_IO;
        m_group.UpdateData(0);
        // The -1 searches the list from its start; a text that is not found gives -1 again, which
        // leaves the combo without a selection.
        m_eventCombo.SetCurSel(m_eventCombo.FindStringExact(-1, m_event.m_IOEventType.GetText()));
        SetDlgItemText(IDC_VALUE, KeyType::TakesEventValue(m_event.m_IOEventType.GetValue())
                                      ? m_event.m_EventValue.GetString().c_str()
                                      : "");
    } else if (type == KeyAction::BlockJump) {
        CheckDlgButton(IDC_JUMP_RADIO, 1);
        const CString number(std::to_string(m_event.m_BlockNo.GetValue()).c_str());
        m_blockNoCombo.SetWindowText(number);
        selectNameOfNumber(number);
    }
}

CString CDiaMacroEvent::eventText() const
{
    const int selected = m_eventCombo.GetCurSel();
    return selected < 0 ? CString() : m_eventCombo.GetLBText(selected);
}

void CDiaMacroEvent::UpdateControls()
{
    const bool io = isChecked(IDC_IO_RADIO);
    const bool ioOn = m_ioByTerminal && io;
    m_group.Enable(ioOn);
    if (!ioOn)
        m_group.SetControlTexts("", 0, 0, "");

    // The combo gives back only a text, so the event types are compared by display text and not by
    // value.
    const CString event = eventText();
    const bool grouped = event == macroEventTypeText(KeyType::Grouped);
    const bool analog = event == macroEventTypeText(KeyType::SetAnalog) ||
                        event == macroEventTypeText(KeyType::IncAnalog) ||
                        event == macroEventTypeText(KeyType::DecAnalog);
    SetDlgItemText(IDC_VALUE_LABEL, grouped ? "Group No." : analog ? "Value" : "");
    const bool eventSupported = m_event.m_IOEventType.IsSupportedByTerminal() != 0;
    const bool eventOn = m_ioByTerminal && eventSupported && io;
    for (int id : {IDC_VALUE, IDC_VALUE_LABEL})
        GetDlgItem(id)->EnableWindow(eventOn && (grouped || analog));
    for (int id : {IDC_EVENT, IDC_EVENT_LABEL})
        GetDlgItem(id)->EnableWindow(eventOn);
    // While the event cannot be chosen the combo shows Momentary, or nothing if the list lacks
    // that text.
    if (!eventOn)
        m_eventCombo.SetCurSel(m_eventCombo.FindStringExact(-1, macroEventTypeText(KeyType::Momentary)));

    const bool jumpOn = m_jumpByTerminal && m_jumpAllowed;
    GetDlgItem(IDC_JUMP_RADIO)->EnableWindow(jumpOn);
    const bool jump = jumpOn && isChecked(IDC_JUMP_RADIO);
    m_blockNoCombo.EnableWindow(jump);
    m_blockNameCombo.EnableWindow(jump);
    if (!jump) {
        m_blockNoCombo.SetCurSel(-1);
        m_blockNameCombo.SetCurSel(-1);
    }
}

void CDiaMacroEvent::StoreControls()
{
    if (isChecked(IDC_IO_RADIO)) {
        m_event.m_Type.SetValue(KeyAction::IO);
        m_group.UpdateData(1);
        // The group has just written the controls into the scratch key; this copy has to come
        // before the datatype is taken from m_event.m_IO below.
        m_event.m_IO = m_scratch.m_IO;
        m_event.m_IOEventType.FromString(eventText());
        const int type = m_event.m_IOEventType.GetValue();
        // Grouped uses 64 whatever the address is, other events with a value use the datatype of
        // the address, and the rest use 0.
        const unsigned datatype = type == KeyType::Grouped         ? 64u
                                  : KeyType::TakesEventValue(type) ? unsigned(m_event.m_IO.GetDatatype())
                                                                   : 0u;
        m_event.m_EventValue.SetDatatypeValue(GetDlgItemText(IDC_VALUE), datatype);
    } else if (isChecked(IDC_JUMP_RADIO)) {
        m_event.m_Type.SetValue(KeyAction::BlockJump);
        // atoi reports no error: "12" gives 12, and an empty text or one without leading digits
        // gives 0.
        m_event.m_BlockNo.SetValue(std::atoi(m_blockNoCombo.GetWindowText().c_str()));
    }
}

int CDiaMacroEvent::Validate()
{
    if (!CDiaGeneral::Validate())
        return 0;
    StoreControls();
    // m_event already holds the new values when Verify refuses them; the caller's step changes
    // only through GetEvent.
    return m_event.Verify(nullptr);
}

void CDiaMacroEvent::Apply()
{
    CDiaGeneral::Apply();
    m_group.UpdateData(1);
    StoreControls();
}

// The first UpdateControls enables the I/O side and blanks the jump side before the scratch values
// go in. The second is needed because the value field and its label depend on the event selected
// in between.
void CDiaMacroEvent::onIoClicked()
{
    CheckDlgButton(IDC_JUMP_RADIO, 0);
    UpdateControls();
    SetDlgItemText(IDC_VALUE, m_scratch.m_EventValue.GetString());
    m_group.UpdateData(0);
    m_eventCombo.SetCurSel(m_eventCombo.FindStringExact(-1, m_scratch.m_IOEventType.GetText()));
    if (m_eventCombo.GetCurSel() < 0 && m_eventCombo.GetCount() > 0)
        m_eventCombo.SetCurSel(0);
    UpdateControls();
}

void CDiaMacroEvent::onJumpClicked()
{
    CheckDlgButton(IDC_IO_RADIO, 0);
    UpdateControls();
    // The number comes from m_scratch and not from the loaded step.
    const CString number(std::to_string(m_scratch.m_BlockNo.GetValue()).c_str());
    m_blockNoCombo.SetWindowText(number);
    selectNameOfNumber(number);
}

void CDiaMacroEvent::selectNameOfNumber(const CString& number) { SelectBlockNameOfNumber(m_blockNameCombo, number); }

void CDiaMacroEvent::setNumberOfName() { SetBlockNumberOfName(m_blockNameCombo, m_blockNoCombo); }

BOOL CDiaMacroEvent::OnCommand(WPARAM wParam, LPARAM lParam)
{
    m_group.OnCommand(wParam, lParam);
    const int id = int(wParam & 0xFFFF);
    const UINT code = UINT((wParam >> 16) & 0xFFFF);
    if (id == IDC_IO_RADIO && code == BN_CLICKED)
        onIoClicked();
    else if (id == IDC_JUMP_RADIO && code == BN_CLICKED)
        onJumpClicked();
    else if (id == IDC_BLOCK_NAME && code == CBN_SELENDOK)
        setNumberOfName();
    else if (id == IDC_BLOCK_NO && code == CBN_SELENDOK) {
        // During CBN_SELENDOK the edit part can still hold the former text, so the number is read
        // from the list. The edit text serves only when no entry is selected.
        const int selected = m_blockNoCombo.GetCurSel();
        selectNameOfNumber(selected < 0 ? m_blockNoCombo.GetWindowText() : m_blockNoCombo.GetLBText(selected));
    } else if (id == IDC_BLOCK_NO && code == CBN_EDITCHANGE)
        selectNameOfNumber(m_blockNoCombo.GetWindowText());
    else if (id == IDC_EVENT && code == CBN_SELCHANGE)
        UpdateControls();
    return CDiaGeneral::OnCommand(wParam, lParam);
}
