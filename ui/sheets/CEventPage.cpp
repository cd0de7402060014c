/*
 * Lists the DEvent children of an object's dynamics container as rows and edits them through one
 * shared set of controls. Load fills the combos, the rows and the macro choices; selecting a row
 * runs showRowEvent, which moves the event into the members and on to the controls. Adding and
 * updating go the other way, through controlsToEvent and checkEvent, before the container is
 * touched. A row's item data points at its event in the container, so the two have to be removed
 * together. m_ioAction decides whether the signal travels through m_io and m_group or as plain
 * text in m_signal.
 */
#include "ui/sheets/CEventPage.h"

#include "docmodel/DFuncContainer.h"
#include "docmodel/ErrorRecord.h"
#include "platform/base/CodePage.h"
#include "platform/base/ResourceStrings.h"
#include "platform/ui/DataExchange.h"
#include "project/DFunc.h"
#include "project/DMacro.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "ui/dialogs/CDiaMacro.h"

#include "strings/content.h"
#include "strings/sheets.h"

#include <cstdlib>
#include <vector>

IMPLEMENT_DYNAMIC(CEventPage, CTabCtrlDialogGeneral)

namespace {

// Gives null when no project is open; the callers then fall back to an empty name or to macro
// number -1.
DMacrosContainer* eventPageMacros()
{
    DProject* project = GetProject();
    return project ? project->GetMacrosContainer() : nullptr;
}

// Sizes the heading array and divides the list width; fillRow writes columns 0 to 4 in the order
// of those headings.
constexpr int kEventPageColumns = 5;

} // namespace

CEventPage::CEventPage(UINT tabTextId, DBase* edited) : CTabCtrlDialogGeneral(IDD), m_edited(edited)
{
    (void)tabTextId;
}

BOOL CEventPage::OnInitDialog()
{
    // The member controls have to be attached before Load, which fills the combos and the list
    // through them.
    m_eventNameCombo.SubclassDlgItem(IDC_EVENT_NAME, this);
    m_conditionCombo.SubclassDlgItem(IDC_CONDITION, this);
    m_actionCombo.SubclassDlgItem(IDC_ACTION, this);
    m_addressEdit.SubclassDlgItem(IDC_ADDRESS, this);
    m_ioButton.SubclassDlgItem(IDC_IO, this);
    m_typeCombo.SubclassDlgItem(IDC_DATATYPE, this);
    m_macroCombo.SubclassDlgItem(IDC_MACRO, this);
    m_valueEdit.SubclassDlgItem(IDC_VALUE, this);
    m_list.SubclassDlgItem(IDC_LIST, this);
    CTabCtrlDialogGeneral::OnInitDialog();
    Load();
    return TRUE;
}

// The members carry display titles, not the stored keywords; controlsToEvent and showRowEvent
// translate between the two. The macro choice has no member here and is read from its combo
// directly.
void CEventPage::DoDataExchange(CDataExchange* dx)
{
    DDX_CBString(dx, IDC_EVENT_NAME, m_eventName);
    DDX_CBString(dx, IDC_ACTION, m_action);
    DDX_CBString(dx, IDC_CONDITION, m_condition);
    DDX_Text(dx, IDC_CONDITION_VALUE, m_conditionValue);
    DDX_Text(dx, IDC_ADDRESS, m_signal);
    if (dx->m_bSaveAndValidate)
        m_value = m_valueEdit.GetWindowText();
    else
        m_valueEdit.SetWindowText(m_value);
}

DEvent* CEventPage::GetRowEvent(int row) const
{
    // A row outside the list, negative ones included, gives null, so the result of
    // GetSingleSelection can be passed in unchecked.
    if (row < 0 || row >= m_list.GetItemCount())
        return nullptr;
    return reinterpret_cast<DEvent*>(m_list.GetItemData(row));
}

void CEventPage::fillCombos()
{
    m_eventNameCombo.ResetContent();
    m_actionCombo.ResetContent();
    m_conditionCombo.ResetContent();
    CString title;
    // The title functions are asked for 0, 1, 2 and so on until one returns false, so the number
    // of entries is not repeated here.
    for (int i = 0; DEvent::GetEventNameTitle(title, i); ++i)
        m_eventNameCombo.AddString(title);
    for (int i = 0; DEvent::GetActionTitle(title, i); ++i)
        m_actionCombo.AddString(title);
    for (int i = 0; DEvent::GetConditionTitle(title, i); ++i)
        m_conditionCombo.AddString(title);
    // Nothing chosen until the user or a selected row chooses.
    for (CComboBox* combo : {&m_eventNameCombo, &m_actionCombo, &m_conditionCombo})
        combo->SetCurSel(-1);
}

void CEventPage::Load()
{
    // While this is set, OnCommand skips the page's own handling, so filling the controls does not
    // trigger edits.
    m_loading = true;
    m_list.DeleteAllItems();
    // Fetched again on each load, because the rows must point into the container the object has
    // now.
    m_container = m_edited ? m_edited->GetDynamics() : nullptr;
    m_current = nullptr;
    // The group keeps working on m_io from here on: UpdateData(1) reads the controls into it and
    // UpdateData(0) shows it.
    m_group.Attach(GetDlgItem(IDC_SIGNAL_LABEL), &m_addressEdit, &m_ioButton, nullptr, &m_typeCombo,
                   GetDlgItem(IDC_IO_NAME), &m_io);
    if (m_edited && m_edited->CanHaveEvent()) {
        fillCombos();
        // Load can run again on the same list, and a second pass must not add the columns twice.
        if (m_list.GetColumnCount() == 0) {
            const UINT headings[kEventPageColumns] = {IDS_EVENT_NAME, IDS_CONDITION, IDS_ACTION, IDS_COLUMN_SIGNAL,
                                                      IDS_COLUMN_VALUE};
            for (int c = 0; c < kEventPageColumns; ++c)
                m_list.InsertColumn(c, LoadResString(headings[c]), LVCFMT_LEFT, columnWidth());
        }
        POSITION p;
        for (DBase* child = m_container ? m_container->GetFirst(p) : nullptr; child; child = m_container->GetNext(p))
            if (auto* event = dynamic_cast<DEvent*>(child)) {
                // Each row goes on top: the list shows the newest first.
                m_list.InsertItem(0, "");
                fillRow(0, *event);
            }
    }
    fillMacroList();
    updateControls();
    m_loading = false;
}

// Shares the client width evenly, less 5 pixels: a client 305 wide gives (305 - 5) / 5 = 60 per
// column, 300 in all. Integer division drops a remainder.
int CEventPage::columnWidth() const
{
    CRect client;
    m_list.GetClientRect(client);
    return (client.Width() - 5) / kEventPageColumns;
}

void CEventPage::OnShowWindow(BOOL show, UINT status)
{
    CTabCtrlDialogGeneral::OnShowWindow(show, status);
    // The list has its width once the page is laid out and shown.
    if (show)
        for (int c = 0; c < m_list.GetColumnCount(); ++c)
            m_list.SetColumnWidth(c, columnWidth());
}

void CEventPage::fillRow(int row, DEvent& event)
{
    CString name, action, signal, value;
    DEvent::EventNameTitleOf(name, event.m_EventName.GetString());
    DEvent::ActionTitleOf(action, event.m_Action.GetString());
    // An I/O action takes its signal from m_IO, the others keep theirs as text in m_Parameter.
    if (event.IsIOAction())
        signal = event.m_IO.FormatWithController(0);
    else
        signal = event.m_Parameter.GetString();
    // For a macro action m_Parameter2 holds the macro's number as text, so the name is looked up
    // afresh; otherwise it holds OEM text that needs converting for the list.
    if (event.IsMacroAction()) {
        DMacrosContainer* macros = eventPageMacros();
        value = macros ? macros->GetNameByNo(std::atoi(event.m_Parameter2.GetString().c_str())) : CString();
    } else {
        value = OemToAnsi(event.m_Parameter2.GetString().view());
    }
    m_list.SetItemText(row, 0, name);
    m_list.SetItemText(row, 1, event.m_ConditionValue.GetString());
    m_list.SetItemText(row, 2, action);
    m_list.SetItemText(row, 3, signal);
    m_list.SetItemText(row, 4, value);
    // The row borrows the event and does not own it, so the event passed in must outlive the row.
    m_list.SetItemData(row, reinterpret_cast<std::uintptr_t>(&event));
}

// Reads the controls into the members, then stores them as keywords in the event. False means the
// exchange failed and the event was not touched. Besides filling the event it updates m_ioAction,
// even if checkEvent refuses the event later.
bool CEventPage::controlsToEvent(DEvent& event)
{
    if (!UpdateData(TRUE))
        return false;
    CString keyword;
    // Text that matches no known title is stored as typed; the action and the condition below
    // follow the same rule.
    if (!DEvent::EventNameOfTitle(m_eventName, keyword))
        keyword = m_eventName;
    event.m_EventName.SetText(keyword);
    if (!DEvent::ActionOfTitle(m_action, keyword))
        keyword = m_action;
    event.m_Action.SetText(keyword);
    if (!DEvent::ConditionOfTitle(m_condition, keyword))
        keyword = m_condition;
    // Keyword and comparison value share one field, with nothing between them; showRowEvent takes
    // them apart again with SplitCondition.
    event.m_ConditionValue.SetText(keyword + m_conditionValue);
    // The action must be in the event by now, because IsIOAction and IsMacroAction are asked of
    // this event.
    m_ioAction = event.IsIOAction();
    if (m_ioAction) {
        // m_io is brought up to date from the controls first; copying without this would store the
        // signal of an earlier edit.
        m_group.UpdateData(1);
        event.m_IO.CopyFrom(m_io);
    } else {
        event.m_Parameter.SetText(m_signal);
    }
    if (event.IsMacroAction()) {
        DMacrosContainer* macros = eventPageMacros();
        // Macros are stored by number, not by name. Without a project the number is -1.
        const int number = macros ? macros->GetNoByName(m_macroCombo.GetWindowText()) : -1;
        event.m_Parameter2.SetText(CString(std::to_string(number).c_str()));
    } else {
        // The letters the user left of the value shown keep their bytes.
        event.m_Parameter2.SetText(OemTextFromControl(m_value, &m_valueEdit, m_valueShown));
    }
    return true;
}

// VerifyEvent answers 0 for a good event, otherwise it points offending at the field it refuses.
// The addresses are compared with the fields of this same event to find the control to focus. A
// field without a control in the chain leaves the focus alone, but the error is still shown.
bool CEventPage::checkEvent(DEvent& event)
{
    DDataField* offending = nullptr;
    if (event.VerifyEvent(offending) == 0)
        return true;
    CWnd* control = offending == &event.m_EventName        ? static_cast<CWnd*>(&m_eventNameCombo)
                    : offending == &event.m_ConditionValue ? GetDlgItem(IDC_CONDITION_VALUE)
                    : offending == &event.m_Action         ? static_cast<CWnd*>(&m_actionCombo)
                    : offending == &event.m_Parameter2     ? static_cast<CWnd*>(&m_valueEdit)
                                                           : nullptr;
    if (control)
        control->SetFocus();
    ShowLastError();
    return false;
}

void CEventPage::onAdd()
{
    if (!m_container)
        return;
    auto* event = new DEvent;
    m_current = event;
    // Until AddTail the event belongs to this method, so a refusal has to delete it here.
    if (!controlsToEvent(*event) || !checkEvent(*event)) {
        delete event;
        m_current = nullptr;
        return;
    }
    m_container->AddTail(event);
    // The row is inserted empty first, since fillRow needs an existing row index to write to.
    const int row = m_list.InsertItem(m_list.GetItemCount(), "");
    fillRow(row, *event);
    SetModified(TRUE);
}

void CEventPage::onUpdate()
{
    const int row = m_list.GetSingleSelection();
    DEvent* event = GetRowEvent(row);
    if (!event)
        return;
    // The input is gathered and checked in a temporary event, so a refused update leaves the
    // stored one as it was.
    DEvent changed;
    if (!controlsToEvent(changed) || !checkEvent(changed))
        return;
    // Copying into the existing object keeps its place in the container and the pointer held by
    // the row.
    event->CopyFrom(&changed);
    fillRow(row, *event);
    SetModified(TRUE);
}

void CEventPage::onDelete()
{
    // Room for the case that all rows are selected. An empty list skips the query, as there is no
    // buffer to hand over.
    std::vector<int> rows(size_t(m_list.GetItemCount()));
    const int count = rows.empty() ? 0 : m_list.GetSelectedItems(int(rows.size()), rows.data());
    if (count <= 0)
        return;
    // Working from the last selected row up keeps the remaining indexes valid. With rows 1 and 3
    // selected, removing 1 first would turn 3 into 2. This relies on GetSelectedItems giving the
    // rows in ascending order.
    for (int i = count - 1; i >= 0; --i) {
        // The pointer is read before DeleteItem, because it goes away with the row.
        DEvent* event = GetRowEvent(rows[size_t(i)]);
        m_list.DeleteItem(rows[size_t(i)]);
        if (event && m_container)
            m_container->DeleteAt(m_container->Find(event));
    }
    SetModified(TRUE);
    m_current = nullptr;
    updateControls();
}

void CEventPage::onEditMacros()
{
    // The editor may have changed the project's macros, so the combo is rebuilt when it reports
    // success.
    if (RunMacroEditor(this))
        fillMacroList();
}

// Moves the selected row's event into the members and then the controls. Without such an event the
// controls keep what they show.
void CEventPage::showRowEvent()
{
    DEvent* event = GetRowEvent(m_list.GetSingleSelection());
    if (!event)
        return;
    DEvent::EventNameTitleOf(m_eventName, event->m_EventName.GetString());
    DEvent::ActionTitleOf(m_action, event->m_Action.GetString());
    if (event->IsMacroAction()) {
        DMacrosContainer* macros = eventPageMacros();
        const CString name =
            macros ? macros->GetNameByNo(std::atoi(event->m_Parameter2.GetString().c_str())) : CString();
        m_macroCombo.SetCurSel(m_macroCombo.FindStringExact(-1, name));
    } else {
        // The stored text is kept beside the converted one, so that controlsToEvent can compare
        // what the user left unchanged.
        m_valueShown = event->m_Parameter2.GetString();
        m_value = OemTextForControl(m_valueShown, &m_valueEdit);
    }
    DEvent::SplitCondition(m_condition, m_conditionValue, event->m_ConditionValue.GetString());
    m_ioAction = event->IsIOAction();
    if (m_ioAction) {
        // Works on a copy, so edits in the signal controls do not reach the event before an
        // update.
        m_io.CopyFrom(event->m_IO);
        m_signal = m_io.GetAddress();
    } else {
        m_signal = event->m_Parameter.GetString();
    }
    UpdateData(FALSE);
    // The action box shows the stored keyword when it has no display text.
    m_actionCombo.SetCurSel(m_actionCombo.FindStringExact(-1, m_action));
    // Clearing the selection may leave the box without text, so an action that is not in the list
    // is written in by hand. GetCurSel then stays negative, which updateControls checks for.
    if (m_actionCombo.GetCurSel() < 0)
        m_actionCombo.SetWindowText(m_action);
    // Comes after UpdateData(FALSE), because both write to the address box and the group should
    // have the last word for an I/O signal.
    if (m_ioAction)
        m_group.UpdateData(0);
    updateControls();
}

bool CEventPage::isMacroActionShown()
{
    const int selected = m_actionCombo.GetCurSel();
    if (selected < 0)
        return false;
    CString runMacro;
    // The keyword is turned into its title first, since the combo holds titles; comparing with the
    // keyword itself would miss a translated entry.
    DEvent::ActionTitleOf(runMacro, "RUNMACRO");
    return m_actionCombo.GetLBText(selected) == runMacro;
}

void CEventPage::updateControls()
{
    const UINT selected = m_list.GetSelectedCount();
    // An update needs exactly one target row, a deletion accepts several.
    GetDlgItem(IDC_UPDATE)->EnableWindow(selected == 1);
    GetDlgItem(IDC_DELETE)->EnableWindow(selected >= 1);
    for (int id : {IDC_IO, IDC_IO_NAME, IDC_DATATYPE})
        GetDlgItem(id)->EnableWindow(m_ioAction);
    // With no listed action selected, the visible set of controls stays as it was.
    if (m_actionCombo.GetCurSel() < 0)
        return;
    const bool macro = isMacroActionShown();
    // The macro controls and the signal and value controls exclude each other, and the signal
    // label is reworded to suit.
    for (int id : {IDC_ADDRESS, IDC_IO, IDC_DATATYPE, IDC_IO_NAME, IDC_VALUE, IDC_VALUE_LABEL})
        GetDlgItem(id)->ShowWindow(macro ? SW_HIDE : SW_SHOW);
    for (int id : {IDC_MACRO, IDC_EDIT_MACROS})
        GetDlgItem(id)->ShowWindow(macro ? SW_SHOW : SW_HIDE);
    SetDlgItemText(IDC_SIGNAL_LABEL, LoadResString(macro ? IDS_MACRO_LABEL : IDS_COLUMN_SIGNAL));
}

void CEventPage::fillMacroList()
{
    m_macroCombo.ResetContent();
    DMacrosContainer* macros = eventPageMacros();
    if (!macros)
        return;
    // Sorts the project's macro container itself; the combo then takes over its order.
    macros->SortByName();
    POSITION p;
    for (DBase* m = macros->GetFirst(p); m; m = macros->GetNext(p))
        m_macroCombo.AddString(static_cast<DMacroEventContainer*>(m)->GetName());
    m_macroCombo.SetCurSel(-1);
    // Rebuilding the combo drops its selection, so it is restored from the selected row's event.
    DEvent* event = GetRowEvent(m_list.GetSingleSelection());
    if (event && event->IsMacroAction())
        m_macroCombo.SetCurSel(
            m_macroCombo.FindStringExact(-1, macros->GetNameByNo(std::atoi(event->m_Parameter2.GetString().c_str()))));
}

void CEventPage::actionLostFocus()
{
    // The scratch event exists just to ask whether the action, typed or chosen, is an I/O action;
    // it is thrown away and neither list nor container changes.
    DEvent scratch;
    if (controlsToEvent(scratch))
        m_ioAction = scratch.IsIOAction();
    updateControls();
}

BOOL CEventPage::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The signal group sees commands even while loading, but only as long as an I/O action is in
    // effect.
    if (m_ioAction)
        m_group.OnCommand(wParam, lParam);
    // The low word is the control id and the high word the notification: 0x000105B7 is id 1463,
    // IDC_ACTION, with code 1, CBN_SELCHANGE.
    const int id = int(wParam & 0xFFFF);
    const UINT code = UINT((wParam >> 16) & 0xFFFF);
    if (!m_loading) {
        // A new choice swaps the visible controls at once; m_ioAction follows when the combo loses
        // the focus.
        if (id == IDC_ACTION && code == CBN_SELCHANGE) {
            updateControls();
            return TRUE;
        }
        if (id == IDC_ACTION && code == CBN_KILLFOCUS) {
            actionLostFocus();
            return TRUE;
        }
        if (code == BN_CLICKED) {
            switch (id) {
            case IDC_ADD:
                onAdd();
                return TRUE;
            case IDC_UPDATE:
                onUpdate();
                return TRUE;
            case IDC_DELETE:
                onDelete();
                return TRUE;
            case IDC_EDIT_MACROS:
                onEditMacros();
                return TRUE;
            default:
                break;
            }
        }
    }
    return CTabCtrlDialogGeneral::OnCommand(wParam, lParam);
}

BOOL CEventPage::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (int(wParam) == IDC_LIST && header && header->code == OELN_SELCHANGED) {
        showRowEvent();
        // Needed in addition to the call in showRowEvent, which returns early without an event,
        // while the buttons must still follow the selection count.
        updateControls();
        *result = 0;
        return TRUE;
    }
    return CTabCtrlDialogGeneral::OnNotify(wParam, lParam, result);
}
