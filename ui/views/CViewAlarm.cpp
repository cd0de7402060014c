/*
 * Edits a project's alarms in a form with a list. LoadControls shows the one working alarm in the
 * controls; Validate and Apply bring the edits back into it, and Add or Update then copies it into
 * the container. List rows carry container positions as item data, so sorting changes what is seen
 * and not the container. User input arrives in OnCommand, which applies the rules on what is
 * enabled and offers Update. The fill of the list decides between 8-bit and 16-bit texts, so it
 * comes before the group combo is filled.
 */
#include "ui/views/CViewAlarm.h"

#include "docmodel/CommonServices.h"
#include "docmodel/DocDriver.h"
#include "docmodel/ErrorRecord.h"
#include "drivers/PLCDriver.h"
#include "platform/base/CodePage.h"
#include "platform/base/MessageBox.h"
#include "platform/base/ProcessState.h"
#include "platform/base/ResourceStrings.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/ListCtrl.h"
#include "project/CLangTool.h"
#include "project/DAlarmContainer.h"
#include "project/DAlarmGroup.h"
#include "project/DBlock.h"
#include "project/DBlockContainer.h"
#include "project/DProject.h"
#include "screenobjects/DTxObject.h"
#include "strings/alarms.h"
#include "strings/blocklist.h"
#include "strings/docmodel.h"
#include "strings/tableviews.h"
#include "terminals/Terminal.h"
#include "ui/dialogs/CDiaAlarmImport.h"
#include "ui/framework/BindingTable.h"
#include "ui/framework/ComboFill.h"
#include "ui/framework/ObjectClipboard.h"
#include "ui/framework/OemText.h"
#include "ui/framework/UIRubberBand.h"
#include "ui/shell/CZPMdiChildWnd.h"
#include "ui/views/AlarmSync.h"

#include <algorithm>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

// The framework creates the view from its runtime class, which is why the constructor takes no
// arguments.
IMPLEMENT_DYNCREATE(CViewAlarm, CTableFormView)

namespace {

// One sort for every alarm view of the program run, never stored.
int g_alarmSortColumn = 0;
// 0 leaves the container's order, 1 sorts upwards and -1 downwards; FillList multiplies the result
// of a comparison by it.
int g_alarmSortDirection = 0;
// As globals the two outlive a view, so a view opened later sorts like the last one; the
// registered reset puts both back to the container's order.
REGISTER_STATE_RESET("ui.views.AlarmSort", [] { g_alarmSortColumn = g_alarmSortDirection = 0; });

// The bindings of the analog comparison.
constexpr int kConditionBinding = 8;
// Both constants are indexes into the rows of GetBinding, counted from 0: the printer row is 0,
// the text row 4, the condition row 8 and its value 9. A row put in above them means both must be
// raised, or ValidateBindings would leave out the wrong checks for a digital trigger.
constexpr int kConditionValueBinding = 9;

// The alarm's line as the list shows it: drawn from its objects in the
// current language (the alarm's own text line is left as it is: a look
// changes nothing).
CString viewAlarmLine(DAlarm& alarm)
{
    // An alarm without objects has nothing to draw and shows its stored text instead.
    return alarm.GetCount() ? alarm.RenderText(int(alarm.GetCapacity())) : alarm.m_Text.GetString();
}

// A comparison shows as its keyword with the value straight after it, a digital trigger as 1, or 0
// when it is the falling edge. FillList sorts column 2 by this text, so the order is that of
// characters and not of numbers: with the same keyword, a value of 10 comes before 9.
CString viewAlarmConditionColumn(DAlarm& alarm)
{
    if (alarm.m_ConditionValue.IsSupportedByTerminal() && alarm.m_Condition.GetValue() != DAlarm::ConditionField::None)
        return alarm.m_Condition.GetKeywordOfValue() + alarm.m_ConditionValue.GetText();
    return alarm.m_AlarmOnFalling.GetValue() ? CString("0") : CString("1");
}

// An id without a control is passed over, so callers can run through a list of ids without testing
// them one by one.
void viewAlarmEnable(CWnd* parent, int id, bool enable)
{
    if (CWnd* control = parent->GetDlgItem(id))
        control->EnableWindow(enable ? TRUE : FALSE);
}

void viewAlarmShow(CWnd* parent, int id, bool show)
{
    if (CWnd* control = parent->GetDlgItem(id))
        control->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

// Asks the button itself and not the exchanged member, so the answer is current even before
// UpdateData has run. A missing button counts as not checked.
bool viewAlarmChecked(CWnd* parent, int id)
{
    CWnd* control = parent->GetDlgItem(id);
    return control && control->SendMessage(BM_GETCHECK) == BST_CHECKED;
}

// BM_SETCHECK sends no BN_CLICKED and does not clear the other radio buttons of a group, so
// callers set both buttons of a pair.
void viewAlarmCheck(CWnd* parent, int id, bool on)
{
    if (CWnd* control = parent->GetDlgItem(id))
        control->SendMessage(BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED);
}

// Reads the chosen list item, not the text in the combo's edit field; without a choice the result
// is empty.
CString viewAlarmComboText(CComboBox& combo)
{
    CString text;
    const int item = combo.GetCurSel();
    if (item >= 0)
        combo.GetLBText(item, text);
    return text;
}

} // namespace

CViewAlarm::CViewAlarm() : CTableFormView(IDD)
{
    OnCommand(IDC_SYNCHRONISE, [] { ImportAlarmsFromController(0, 1); });
    OnCommand(IDC_SYNC_IMPORT, [] { ImportAlarmsFromController(1, 1); });
    OnCommand(IDC_MAIL_BUTTON, [this] { OnMailRecipients(); });
    OnCommand(ID_INSERT_ANALOG_NUMERIC, [this] { m_textEdit.InsertAnalogNumeric(); });
    OnCommand(ID_INSERT_DIGITAL_TEXT, [this] { m_textEdit.InsertDigitalText(); });
    OnUpdateCommand(ID_INSERT_ANALOG_NUMERIC, [this](CCmdUI& ui) { ui.Enable(m_textEdit.CanInsertObject()); });
    OnUpdateCommand(ID_INSERT_DIGITAL_TEXT, [this](CCmdUI& ui) { ui.Enable(m_textEdit.CanInsertObject()); });
}

CString CViewAlarm::GetViewTitle() const { return LoadResString(IDS_ALARMS_TITLE); }

int CViewAlarm::GetTableViewKind() const { return VIEW_ALARMS; }

CString CViewAlarm::GetDeleteQuestion() const { return LoadResString(IDS_DELETE_ALARM_QUESTION); }

int CViewAlarm::GetSortColumn() { return g_alarmSortColumn; }

int CViewAlarm::GetSortDirection() { return g_alarmSortDirection; }

DContainer* CViewAlarm::GetRowContainer() { return alarms(); }

// Looked up at each call and not held, so the view keeps no pointer into a project that has been
// closed. Null when no project is open.
DAlarmContainer* CViewAlarm::alarms()
{
    DProject* project = GetCurrentProject();
    return project ? project->GetAlarmContainer() : nullptr;
}

void CViewAlarm::ResetWorkingObject()
{
    // The fresh alarm ends with this method, so the text control may not hold on to the pointer it
    // is given.
    const DAlarm fresh;
    m_textEdit.SetAlarm(&fresh);
}

// ---- bindings and data exchange

int CViewAlarm::GetBinding(int index, DiaCtrlBinding& binding)
{
    using Row = BindingRow<CViewAlarm, DAlarm>;
    // The order of the rows is their index. The text row has no control id because its control is
    // the member m_textEdit, and the block row lets just digits through, which Apply counts on
    // when it turns the text into a number.
    static constexpr Row rows[] = {
        {field<&DAlarm::m_Printer>, longMember<&CViewAlarm::m_toPrinter>, IDC_TO_PRINTER},
        {field<&DAlarm::m_History>, longMember<&CViewAlarm::m_history>, IDC_HISTORY},
        {field<&DAlarm::m_AckIOReset>, longMember<&CViewAlarm::m_reset>, IDC_RESET},
        {field<&DAlarm::m_Acknowledge>, longMember<&CViewAlarm::m_ackRequired>, IDC_ACK_REQUIRED},
        Row{field<&DAlarm::m_Text>, member<&CViewAlarm::m_text>}.control(heldControl<&CViewAlarm::m_textEdit>),
        Row{field<&DAlarm::m_BlockNo>, member<&CViewAlarm::m_blockText>, IDC_BLOCK}
            .items({IDC_BLOCK_LABEL, IDC_BLOCK_NAME})
            .filter([](unsigned char c) -> int { return c >= '0' && c <= '9' ? 1 : 0; }),
        Row{field<&DAlarm::m_AlarmOnFalling>, longMember<&CViewAlarm::m_onOff>, IDC_ON}.items({IDC_OFF}),
        {field<&DAlarm::m_Repeat>, longMember<&CViewAlarm::m_repeat>, IDC_REPEAT},
        // kConditionBinding and kConditionValueBinding.
        {field<&DAlarm::m_Condition>, member<&CViewAlarm::m_conditionText>, IDC_CONDITION},
        {field<&DAlarm::m_ConditionValue>, member<&CViewAlarm::m_conditionValue>, IDC_CONDITION_VALUE},
    };
    return FillBinding(rows, index, *this, &GetWorkingAlarm(), binding, nullptr);
}

void CViewAlarm::DoDataExchange(CDataExchange* dx)
{
    // The three address edits are attached here, but their texts are not exchanged: m_signal,
    // m_ack and m_remote move those with an UpdateData of their own. Showing or reading the whole
    // form therefore takes both kinds of call, as LoadControls does.
    DDX_Control(dx, IDC_ALARMS, m_list);
    DDX_Control(dx, IDC_TEXT, m_textEdit);
    DDX_Control(dx, IDC_SIGNAL, m_signalEdit);
    DDX_Control(dx, IDC_SIGNAL_BUTTON, m_signalButton);
    DDX_Control(dx, IDC_ACK, m_ackEdit);
    DDX_Control(dx, IDC_ACK_BUTTON, m_ackButton);
    DDX_Control(dx, IDC_REMOTE, m_remoteEdit);
    DDX_Control(dx, IDC_REMOTE_BUTTON, m_remoteButton);
    DDX_Control(dx, IDC_GROUP, m_groupCombo);
    DDX_Control(dx, IDC_BLOCK, m_blockCombo);
    DDX_Control(dx, IDC_BLOCK_NAME, m_blockNameCombo);
    DDX_Control(dx, IDC_CONDITION, m_conditionCombo);
    DDX_Control(dx, IDC_MAIL_LIST, m_mailList);
    DDX_Check(dx, IDC_TO_PRINTER, m_toPrinter);
    DDX_Check(dx, IDC_HISTORY, m_history);
    DDX_Check(dx, IDC_RESET, m_reset);
    DDX_Check(dx, IDC_ACK_REQUIRED, m_ackRequired);
    DDX_Check(dx, IDC_REPEAT, m_repeat);
    DDX_Radio(dx, IDC_ON, m_onOff);
    DDX_CBString(dx, IDC_BLOCK, m_blockText);
    DDX_CBString(dx, IDC_CONDITION, m_conditionText);
    DDX_Text(dx, IDC_CONDITION_VALUE, m_conditionValue);
}

// ---- set-up

void CViewAlarm::InitControls()
{
    DAlarm& work = GetWorkingAlarm();
    FillComboFromEnum(&m_conditionCombo, work.m_Condition);
    m_list.InsertColumn(0, LoadResString(IDS_BLOCK_LIST_NO), LVCFMT_LEFT, 30);
    m_list.InsertColumn(1, LoadResString(IDS_SIGNAL), LVCFMT_LEFT, 50);
    m_list.InsertColumn(2, LoadResString(IDS_ALARM_WHEN), LVCFMT_LEFT, 20);
    // The alarm text takes the room the other columns leave in the list
    // (a vertical scroll bar less), so that it can be read.
    CRect room;
    m_list.GetClientRect(room);
    // A list 400 pixels wide with a scroll bar of 17 leaves 400 - 30 - 50 - 20 - 17 = 283 for the
    // text. In a narrow list the column keeps at least 100 and the list scrolls sideways.
    const int rest = room.Width() - 30 - 50 - 20 - GetSystemMetrics(SM_CXVSCROLL);
    m_list.InsertColumn(3, LoadResString(IDS_ALARM_TEXT_COLUMN), LVCFMT_LEFT, std::max(100, rest));
    InitBindings();
    viewAlarmEnable(this, IDC_RESET, false);
    // The three groups are given addresses of fields inside the working alarm, and their later
    // UpdateData calls read and write those fields. The working alarm may be refilled, but it must
    // stay the same object while the view lives.
    m_signal.Attach(GetDlgItem(IDC_SIGNAL_LABEL), &m_signalEdit, &m_signalButton, nullptr, nullptr,
                    GetDlgItem(IDC_SIGNAL_NAME), &work.m_IOActive);
    m_ack.Attach(GetDlgItem(IDC_ACK_LABEL), &m_ackEdit, &m_ackButton, nullptr, nullptr, GetDlgItem(IDC_ACK_NAME),
                 &work.m_IOAck);
    m_remote.Attach(GetDlgItem(IDC_REMOTE_LABEL), &m_remoteEdit, &m_remoteButton, nullptr, nullptr,
                    GetDlgItem(IDC_REMOTE_NAME), &work.m_IORemoteAck);
    // Taken once, after Attach and before the selection rules touch the button. The rules later
    // combine it with their own conditions, so a button that started out disabled is not enabled
    // by a selection.
    m_ioButtonEnabled = m_signalButton.IsWindowEnabled();
    // Comes before the group combo is filled, so that a group added here is among its items.
    if (DProject* project = GetCurrentProject())
        if (DAlarmGroupContainer* groups = project->GetAlarmGroupContainer())
            groups->AddDefaultGroup();
    // The list first: it tells whether the texts shown are 16-bit, which
    // the group names follow.
    FillList();
    fillGroupCombo();
    fillBlockCombos();
    // For an edit control a limit of 0 means its own maximum and not an empty text, so a width of
    // 0 is not sent.
    if (m_textEdit.IsWindow() && m_textEdit.GetTextWidth() > 0)
        m_textEdit.SendMessage(EM_LIMITTEXT, WPARAM(m_textEdit.GetTextWidth()));
    m_list.SelectSingle(0);
    ShowSelection();
    Terminal* terminal = GetCurrentProject() ? GetCurrentProject()->GetTerminal() : nullptr;
    if (!terminal || !terminal->GetAlarmGroupEncoder()) {
        viewAlarmEnable(this, IDC_GROUP, false);
        viewAlarmEnable(this, IDC_GROUP_LABEL, false);
    }
    showSyncControls();
    SetDirty(false);
    FocusFirstEdit();
    SetDefaultButton(IDC_ADD);
    ShowPendingObject();
}

void CViewAlarm::showSyncControls()
{
    // The template keeps them hidden until the link offers the
    // synchronisation.
    const bool available = IsAlarmSyncAvailable() != 0;
    // Without the synchronisation a control is touched just when it is visible, which is the case
    // after a link that offered it has gone; one still hidden by the template is left alone.
    for (int id : {IDC_SYNC_GROUP, IDC_SYNCHRONISE, IDC_SYNC_IMPORT})
        if (CWnd* control = GetDlgItem(id); control && (available || control->IsWindowVisible()))
            viewAlarmShow(this, id, available);
}

void CViewAlarm::RegisterResizeControls()
{
    UIRubberBandDlgMgr* resize = GetResizeManager();
    if (!resize)
        return;
    // The link's synchronisation stands in the button column, below Exit:
    // it keeps to the right edge with the other buttons.
    for (int id : {int(IDC_UPDATE), int(IDC_DELETE), int(IDC_ADD), int(IDC_EXIT), int(IDC_RESET), int(IDC_IMPORT),
                   int(IDC_SYNC_GROUP), int(IDC_SYNC_IMPORT), int(IDC_SYNCHRONISE)})
        resize->AddControlById(id, 1.0, 0.0, 0.0, 0.0);
    resize->AddControlById(IDC_ALARMS, 0.0, 1.0, 0.0, 1.0);
    for (int id : {int(IDC_TEXT), int(IDC_SIGNAL_NAME), int(IDC_ACK_NAME), int(IDC_REMOTE_NAME),
                   int(IDC_CONDITION_VALUE), int(IDC_ALARM_WHEN_GROUP)})
        resize->AddControlById(id, 0.0, 1.0, 0.0, 0.0);
}

// ---- the rows

void CViewAlarm::PrepareFill()
{
    // m_unicode is decided here, at the start of a fill. The row texts, the sort by text, the
    // group combo and Validate go by it, and the text control is switched along with the list so
    // that both show the same kind of text.
    m_unicode = PrepareTextColumn(m_list, 3);
    m_textEdit.SetUnicodeMode(m_unicode ? 1 : 0);
}

// The position is read from the row's item data, not from its place in the list: in a sorted list,
// row 0 may well stand for position 4. A row outside the list, such as the -1 of an empty
// selection, gives -1.
int CViewAlarm::RowPosition(int row)
{
    return row >= 0 && row < m_list.GetItemCount() ? int(m_list.GetItemData(row)) : -1;
}

// The way back from RowPosition, by a search through the rows; -1 when no row carries the
// position.
int CViewAlarm::RowOfPosition(int position)
{
    for (int row = 0; row < m_list.GetItemCount(); ++row)
        if (int(m_list.GetItemData(row)) == position)
            return row;
    return -1;
}

void CViewAlarm::WriteRowTexts(int row, DBase* object)
{
    auto* alarm = dynamic_cast<DAlarm*>(object);
    DAlarmContainer* container = alarms();
    if (!alarm || !container)
        return;
    POSITION p = nullptr;
    // The position is asked of the container, so the caller needs just the row and the object. The
    // number shown counts from 1: position 4 shows as 5.
    const int position = container->IndexOf(alarm, p);
    m_list.SetItemText(row, 0, FormatString("%i", position + 1));
    m_list.SetItemText(row, 1, OemToAnsi(alarm->m_IOActive.FormatWithController(1).view()));
    m_list.SetItemText(row, 2, viewAlarmConditionColumn(*alarm));
    if (m_unicode)
        m_list.SetItemTextW(row, 3, alarm->RenderTextW(int(alarm->GetCapacity())));
    else
        m_list.SetItemText(row, 3, OemToAnsi(viewAlarmLine(*alarm).view()));
    // RowPosition and RowOfPosition rest on this value, so a row is not usable for them until its
    // texts have been written.
    m_list.SetItemData(row, std::uintptr_t(position));
}

// The row has to be inserted first, because the texts and the item data can be set just on a row
// that exists. A position without an alarm adds no row.
void CViewAlarm::writeRow(int row, int position)
{
    DAlarm* alarm = alarms() ? alarms()->GetAlarmAt(position) : nullptr;
    if (!alarm)
        return;
    m_list.InsertItem(row, FormatString("%i", position + 1));
    WriteRowTexts(row, alarm);
}

void CViewAlarm::FillList()
{
    if (!m_list.IsWindow())
        return;
    m_list.DeleteAllItems();
    PrepareFill();
    DAlarmContainer* container = alarms();
    std::vector<int> order;
    for (int i = 0; container && container->GetAlarmAt(i); ++i) {
        DAlarm* alarm = container->GetAlarmAt(i);
        // Without an acknowledge address there is nothing for the flag to act on. It is cleared in
        // the container's own alarms, not in a copy, and applyAckAddress keeps the same rule for
        // the form.
        if (alarm->m_IOAck.IsEmpty())
            alarm->m_AckIOReset.SetValue(0);
        order.push_back(i);
    }
    // The sort moves positions and leaves the container untouched. Without a direction the rows
    // stay in the container's order.
    if (g_alarmSortDirection != 0) {
        auto compare = [&](int a, int b) {
            DAlarm* x = container->GetAlarmAt(a);
            DAlarm* y = container->GetAlarmAt(b);
            int result = 0;
            switch (g_alarmSortColumn) {
            case 1:
                result = x->m_IOActive.Compare(y->m_IOActive);
                break;
            case 2:
                result = viewAlarmConditionColumn(*x).Compare(viewAlarmConditionColumn(*y).c_str());
                break;
            case 3:
                result = m_unicode ? x->RenderTextW(int(x->GetCapacity()))
                                         .str()
                                         .compare(y->RenderTextW(int(y->GetCapacity())).str())
                                   : viewAlarmLine(*x).Compare(viewAlarmLine(*y).c_str());
                break;
            default:
                result = a - b;
                break;
            }
            // The direction turns the sign: a result of 1 puts b first going upwards, and times -1
            // it puts a first going downwards. Equal alarms give 0 either way, and as the sort is
            // stable they keep the container's order: equal signals at positions 2 and 5 stay in
            // that order in both directions.
            return result * g_alarmSortDirection < 0;
        };
        std::stable_sort(order.begin(), order.end(), compare);
    }
    for (size_t row = 0; row < order.size(); ++row)
        writeRow(int(row), order[row]);
    if (g_alarmSortColumn > 0)
        m_list.SetHighlightColumn(g_alarmSortColumn);
    // The refilled list has no row selected, so this shows the form without a selection. Callers
    // that want rows selected do it after the fill, as onColumnClick and pasteAlarms do.
    ShowSelection();
}

void CViewAlarm::onColumnClick(int column)
{
    // The number column does not sort. For the others, the first click sorts upwards and further
    // clicks on the same column turn the direction: three clicks on column 3 give 1, -1 and 1.
    if (column <= 0)
        return;
    if (column == g_alarmSortColumn) {
        g_alarmSortDirection = g_alarmSortDirection ? -g_alarmSortDirection : 1;
    } else {
        g_alarmSortColumn = column;
        g_alarmSortDirection = 1;
    }
    // The selection is kept as container positions, because the refill gives the alarms other
    // rows; afterwards the positions are turned back into rows.
    std::vector<int> kept;
    for (int row = m_list.GetNextItem(-1, LVNI_SELECTED); row >= 0; row = m_list.GetNextItem(row, LVNI_SELECTED))
        kept.push_back(RowPosition(row));
    FillList();
    std::vector<int> rows;
    for (int position : kept)
        rows.push_back(RowOfPosition(position));
    if (!rows.empty()) {
        m_list.SelectItems(int(rows.size()), rows.data());
        ShowSelection();
    }
    m_list.SetHighlightColumn(column);
}

// Before an alarm goes, its fields are announced one by one, static texts left out, so that views
// that refer to a field hear of it while it still exists. The alarm itself follows last; other
// hints go out for the object alone.
void CViewAlarm::TellReferenceViews(int hint, DBase* object)
{
    if (auto* alarm = dynamic_cast<DAlarm*>(object); alarm && hint == HINT_OBJECT_DELETING) {
        POSITION p;
        for (DBase* b = alarm->GetFirst(p); b; b = alarm->GetNext(p))
            if (auto* field = dynamic_cast<DTxObject*>(b); field && !field->IsStaticText())
                CTableFormView::TellReferenceViews(hint, field);
    }
    CTableFormView::TellReferenceViews(hint, object);
}

void CViewAlarm::DeleteSelected(bool confirm)
{
    CTableFormView::DeleteSelected(confirm);
    selectAllText();
}

// ---- the controls follow the selection

void CViewAlarm::EnableForSelection(int selected)
{
    DAlarm& work = GetWorkingAlarm();
    // No selection counts as input too, so that an alarm can be typed while the list is empty.
    // With several rows the form stands for none of them and its inputs are switched off.
    const bool input = selected <= 1;
    for (int id : {int(IDC_SIGNAL), int(IDC_ACK), int(IDC_TEXT), int(IDC_SIGNAL_NAME), int(IDC_ACK_NAME),
                   int(IDC_GROUP), int(IDC_BLOCK), int(IDC_BLOCK_NAME), int(IDC_ACK_REQUIRED), int(IDC_HISTORY),
                   int(IDC_TO_PRINTER), int(IDC_DIGITAL), int(IDC_ON), int(IDC_OFF)})
        viewAlarmEnable(this, id, input);
    m_textEdit.EnableWindow(input ? TRUE : FALSE);
    // The remote acknowledge depends on the terminal as well as on the selection, so its controls
    // are left out of the list of ids above.
    const bool remote = work.m_IORemoteAck.IsSupportedByTerminal() != 0;
    viewAlarmEnable(this, IDC_REMOTE, input && remote);
    viewAlarmEnable(this, IDC_REMOTE_NAME, input && remote);
    viewAlarmEnable(this, IDC_SIGNAL_BUTTON, input && m_ioButtonEnabled);
    viewAlarmEnable(this, IDC_ACK_BUTTON, input && m_ioButtonEnabled);
    viewAlarmEnable(this, IDC_REMOTE_BUTTON, input && remote && m_ioButtonEnabled);
    viewAlarmEnable(this, IDC_ANALOG, input && work.m_ConditionValue.IsSupportedByTerminal());
    viewAlarmEnable(this, IDC_DELETE, selected > 0);
    // Update has nothing to store right after a change of selection; enableUpdate switches it on
    // with the first edit.
    viewAlarmEnable(this, IDC_UPDATE, false);
    // Alarms are not mailed with Unicode texts: the language wizard cleared
    // the recipients.
    DProject* project = GetCurrentProject();
    CLangTool* tool = project ? project->GetLangTool() : nullptr;
    const bool mail = work.m_MailTo.IsSupportedByTerminal() != 0 && !(tool && tool->IsUnicodeInUse());
    for (int id : {int(IDC_MAIL_LIST), int(IDC_MAIL_LABEL), int(IDC_MAIL_BUTTON)}) {
        // Hidden in the template until the model mails alarms.
        if (CWnd* control = GetDlgItem(id); control && (mail || control->IsWindowVisible()))
            viewAlarmShow(this, id, mail);
        viewAlarmEnable(this, id, mail && input && (id != IDC_MAIL_BUTTON || m_ioButtonEnabled));
    }
    // Just the working alarm is changed here, not the selected rows.
    if (selected > 1) {
        work.m_Acknowledge.SetValue(0);
        work.m_History.SetValue(0);
    }
}

void CViewAlarm::LoadControls()
{
    // The values go from the working alarm to the bound members, from there to the controls, and
    // the rules that depend on what the controls show come last. Taking a step out of this order
    // would show or judge the values of the alarm before.
    DAlarm& work = GetWorkingAlarm();
    work.SetEditingActive(1);
    work.UpdateLength();
    m_textEdit.Refresh();
    LoadBindings();
    // Has to follow LoadBindings, which sets the same member. Block 0 stands for no block and
    // shows as an empty edit; Validate writes the 0 back before it checks.
    m_blockText = work.m_BlockNo.GetValue() >= 1 ? FormatString("%u", unsigned(work.m_BlockNo.GetValue())) : CString();
    m_mailTo = work.m_MailTo.GetText();
    UpdateData(FALSE);
    m_signal.UpdateData(0);
    m_ack.UpdateData(0);
    m_remote.UpdateData(0);
    if (m_mailList.IsWindow())
        m_mailList.Fill(m_mailTo.c_str());
    selectGroupOf(&work);
    const bool analog =
        work.m_ConditionValue.IsSupportedByTerminal() && work.m_Condition.GetValue() != DAlarm::ConditionField::None;
    viewAlarmCheck(this, IDC_DIGITAL, !analog);
    viewAlarmCheck(this, IDC_ANALOG, analog);
    // applyTriggerKind enables controls, so with several rows selected it must not run, or it
    // would undo what EnableForSelection has switched off. The two acknowledge rules below are
    // held back for the same reason.
    if (m_list.GetSelectedCount() <= 1)
        applyTriggerKind(analog);
    else
        for (int id : {int(IDC_CONDITION), int(IDC_CONDITION_VALUE)})
            viewAlarmEnable(this, id, false);
    if (m_list.GetSelectedCount() <= 1) {
        applyAckRequired();
        applyAckAddress();
    }
    matchBlockName();
    // Setting the texts above sends EN_CHANGE, which OnCommand answers by offering Update, so the
    // button is switched off again once the form is filled.
    viewAlarmEnable(this, IDC_UPDATE, false);
    selectAllText();
}

// With the whole text selected, the next character typed replaces it.
void CViewAlarm::selectAllText()
{
    if (m_textEdit.IsWindow())
        m_textEdit.SelectAll();
}

void CViewAlarm::FocusFirstEdit()
{
    if (!m_textEdit.IsWindow())
        return;
    m_textEdit.SetFocus();
    selectAllText();
}

// Update writes to one row, so it is offered just while exactly one is selected.
void CViewAlarm::enableUpdate()
{
    if (m_list.GetItemCount() > 0 && m_list.GetSelectedCount() == 1)
        viewAlarmEnable(this, IDC_UPDATE, true);
}

// ---- the enabling rules

void CViewAlarm::applyTriggerKind(bool analog)
{
    // What is shown comes from the working alarm and not from what stood in the controls: changing
    // to analog brings up its stored comparison, changing back to digital its stored edge.
    DAlarm& work = GetWorkingAlarm();
    viewAlarmEnable(this, IDC_ON, !analog);
    viewAlarmEnable(this, IDC_OFF, !analog);
    viewAlarmEnable(this, IDC_CONDITION, analog);
    viewAlarmEnable(this, IDC_CONDITION_VALUE, analog);
    if (analog) {
        // The edge has no meaning for a comparison, so the form settles on one button of the pair
        // while both are disabled.
        viewAlarmCheck(this, IDC_ON, true);
        viewAlarmCheck(this, IDC_OFF, false);
        SelectComboByFieldText(&m_conditionCombo, work.m_Condition);
        if (CWnd* value = GetDlgItem(IDC_CONDITION_VALUE))
            value->SetWindowText(work.m_ConditionValue.GetText().c_str());
    } else {
        const bool falling = work.m_AlarmOnFalling.GetValue() != 0;
        viewAlarmCheck(this, IDC_ON, !falling);
        viewAlarmCheck(this, IDC_OFF, falling);
        // An index of -1 takes the choice away, so no comparison seems to be set beside a digital
        // trigger.
        m_conditionCombo.SetCurSel(-1);
        if (CWnd* value = GetDlgItem(IDC_CONDITION_VALUE))
            value->SetWindowText("");
    }
}

// Without the acknowledgement its address and name are emptied and locked. Reset is switched off
// here in either case, so applyAckAddress has to be called afterwards to allow it again when an
// address is there, as both callers do.
void CViewAlarm::applyAckRequired()
{
    const bool on = viewAlarmChecked(this, IDC_ACK_REQUIRED);
    if (!on) {
        for (int id : {int(IDC_ACK), int(IDC_ACK_NAME)})
            if (CWnd* edit = GetDlgItem(id))
                edit->SetWindowText("");
    }
    viewAlarmEnable(this, IDC_ACK, on);
    viewAlarmEnable(this, IDC_ACK_BUTTON, on && m_ioButtonEnabled);
    viewAlarmEnable(this, IDC_RESET, false);
    applyRepeat();
}

// An address counts as present as soon as the edit is not empty; whether it is a valid one is
// checked in Validate. Taking the address away also unchecks Reset, so that a disabled box does
// not stay checked.
void CViewAlarm::applyAckAddress()
{
    CWnd* edit = GetDlgItem(IDC_ACK);
    const bool any = edit && !edit->GetWindowText().IsEmpty();
    viewAlarmEnable(this, IDC_RESET, any);
    if (!any)
        viewAlarmCheck(this, IDC_RESET, false);
}

// Repeat needs the acknowledgement or the history, and a terminal that supports it. Switching the
// history off leaves it alone while the acknowledgement is still required; when both are off it is
// unchecked and disabled.
void CViewAlarm::applyRepeat()
{
    const bool on = (viewAlarmChecked(this, IDC_ACK_REQUIRED) || viewAlarmChecked(this, IDC_HISTORY)) &&
                    GetWorkingAlarm().m_Repeat.IsSupportedByTerminal();
    if (!on)
        viewAlarmCheck(this, IDC_REPEAT, false);
    viewAlarmEnable(this, IDC_REPEAT, on);
}

// ---- the group and the information block

void CViewAlarm::fillGroupCombo()
{
    if (!m_groupCombo.IsWindow())
        return;
    // Emptying the combo drops its choice too, so a caller that wants the alarm's group shown has
    // to select it again afterwards.
    m_groupCombo.ResetContent();
    m_groupCombo.SetUnicodeMode(m_unicode ? 1 : 0);
    DProject* project = GetCurrentProject();
    DAlarmGroupContainer* groups = project ? project->GetAlarmGroupContainer() : nullptr;
    if (!groups)
        return;
    // The items are the groups' names: the group is found by its name.
    for (int i = 0; DAlarmGroup* group = groups->GetGroupAt(i); ++i) {
        if (m_unicode)
            m_groupCombo.AddStringW(group->m_GroupName.GetWText());
        else
            m_groupCombo.AddString(OemTextForControl(group->m_GroupName.GetText(), &m_groupCombo).c_str());
    }
}

void CViewAlarm::selectGroupOf(DAlarm* alarm)
{
    if (!m_groupCombo.IsWindow())
        return;
    // The group whose name is the alarm's group name (the alarm may hold
    // the name in an entry of its own); the items are the groups in order.
    int item = -1;
    DProject* project = GetCurrentProject();
    DAlarmGroupContainer* groups = project ? project->GetAlarmGroupContainer() : nullptr;
    // The search stops at the first group with the name. A null alarm finds nothing and clears the
    // choice.
    for (int i = 0; alarm && groups && item < 0 && groups->GetGroupAt(i); ++i)
        if (IsSameGroupName(groups->GetGroupAt(i)->m_GroupName, alarm->m_GroupName))
            item = i;
    // The combo may hold fewer items than there are groups if it has not been refilled since one
    // was added: with two items, a group at index 2 gives -1, which is no choice.
    m_groupCombo.SetCurSel(item < m_groupCombo.GetCount() ? item : -1);
}

DAlarmGroup* CViewAlarm::chosenGroup()
{
    const int item = m_groupCombo.IsWindow() ? m_groupCombo.GetCurSel() : -1;
    DProject* project = GetCurrentProject();
    DAlarmGroupContainer* groups = project ? project->GetAlarmGroupContainer() : nullptr;
    if (item < 0 || !groups)
        return nullptr;
    // The item's text leads back to the group, not its index. Wide names are compared as they are;
    // an 8-bit name was converted for the control when it was added, so ShowsOemText has to
    // compare it with the item. Of groups with the same name the first is taken.
    if (m_unicode)
        return groups->FindGroupW(m_groupCombo.GetItemTextW(item));
    const CString chosen = viewAlarmComboText(m_groupCombo);
    for (int i = 0; DAlarmGroup* group = groups->GetGroupAt(i); ++i)
        if (ShowsOemText(chosen, &m_groupCombo, group->m_GroupName.GetText()))
            return group;
    return nullptr;
}

void CViewAlarm::storeGroup()
{
    // The chosen group's name in every language (with languages, the
    // group's own entry); without a choice the alarm keeps its group.
    if (DAlarmGroup* group = chosenGroup())
        GetWorkingAlarm().m_GroupName.AssignFromField(group->m_GroupName, 1);
}

void CViewAlarm::fillBlockCombos()
{
    m_blockCombo.ResetContent();
    m_blockNameCombo.ResetContent();
    // The empty first item lets the user choose no block.
    m_blockCombo.AddString("");
    DProject* project = GetCurrentProject();
    DBlockContainer* blocks = project ? project->GetBlockContainer() : nullptr;
    if (!blocks)
        return;
    POSITION p;
    for (DBase* b = blocks->GetFirst(p); b; b = blocks->GetNext(p)) {
        auto* block = static_cast<DBlock*>(b);
        m_blockCombo.AddString(FormatString("%u", block->GetNo()).c_str());
        const CString name = block->m_Name.GetText();
        // A name goes in once even if several blocks bear it: blocks 3 and 7 with the same name
        // give two numbers but one name. Starting at -1 makes the search cover the whole list.
        if (!name.IsEmpty() && m_blockNameCombo.FindStringExact(-1, OemToAnsi(name.view()).c_str()) < 0)
            m_blockNameCombo.AddString(OemToAnsi(name.view()).c_str());
    }
}

// Goes from the number typed to the block's name. The edit is read directly, since the bound
// member is not up to date while the user types. An empty text, one with other characters than
// digits, an unknown number or a block without a name clears the name combo.
void CViewAlarm::matchBlockName()
{
    CWnd* edit = GetDlgItem(IDC_BLOCK);
    const CString text = edit ? edit->GetWindowText() : CString();
    DProject* project = GetCurrentProject();
    DBlockContainer* blocks = project ? project->GetBlockContainer() : nullptr;
    int found = -1;
    if (blocks && !text.IsEmpty() && text.SpanIncluding("0123456789") == text) {
        const unsigned number = unsigned(std::stoul(text.str()));
        POSITION p;
        for (DBase* b = blocks->GetFirst(p); b && found < 0; b = blocks->GetNext(p)) {
            auto* block = static_cast<DBlock*>(b);
            if (block->GetNo() == number && !block->m_Name.GetText().IsEmpty())
                found = m_blockNameCombo.FindStringExact(-1, OemToAnsi(block->m_Name.GetText().view()).c_str());
        }
    }
    m_blockNameCombo.SetCurSel(found);
}

// The number is what the alarm stores, and the name is another way to choose it, so the choice is
// written into the number edit. Where several blocks bear the name, the first in the container
// gives the number.
void CViewAlarm::onBlockNameChosen()
{
    const CString chosen = viewAlarmComboText(m_blockNameCombo);
    DProject* project = GetCurrentProject();
    DBlockContainer* blocks = project ? project->GetBlockContainer() : nullptr;
    if (!blocks)
        return;
    POSITION p;
    for (DBase* b = blocks->GetFirst(p); b; b = blocks->GetNext(p)) {
        auto* block = static_cast<DBlock*>(b);
        if (ShowsOemText(chosen, &m_blockNameCombo, block->m_Name.GetText())) {
            if (CWnd* edit = GetDlgItem(IDC_BLOCK))
                edit->SetWindowText(FormatString("%u", block->GetNo()).c_str());
            break;
        }
    }
    enableUpdate();
}

// ---- commands

BOOL CViewAlarm::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The three address groups see the message first, whatever becomes of it below, so that their
    // buttons and edits can react to it.
    m_signal.OnCommand(wParam, lParam);
    m_ack.OnCommand(wParam, lParam);
    m_remote.OnCommand(wParam, lParam);
    const int id = int(wParam & 0xFFFF);
    const UINT code = UINT((wParam >> 16) & 0xFFFF);
    // These buttons are dealt with completely here. Returning before the call of the base class
    // further down keeps a command from being carried out a second time there.
    if (code == BN_CLICKED) {
        switch (id) {
        case IDC_ADD:
            OnAdd();
            return TRUE;
        case IDC_UPDATE:
            OnUpdateAlarm();
            return TRUE;
        case IDC_DELETE:
            // The base class carries out the delete; the view then puts the focus from the button
            // back into the alarm text.
            CTableFormView::OnCommand(wParam, lParam);
            FocusFirstEdit();
            return TRUE;
        case IDC_IMPORT: {
            // The dialog tells the views about what it imported.
            CDiaAlarmImport dialog(this);
            dialog.DoModal();
            return TRUE;
        }
        default:
            break;
        }
    }
    // The handlers registered in the constructor and the base class come first; the rules below
    // then work on the state they leave, and do not change the result returned.
    const BOOL handled = CTableFormView::OnCommand(wParam, lParam);
    switch (code) {
    case BN_CLICKED:
        switch (id) {
        // applyAckRequired switches Reset off, so applyAckAddress has to come after it.
        case IDC_ACK_REQUIRED:
            enableUpdate();
            applyAckRequired();
            applyAckAddress();
            break;
        case IDC_HISTORY:
            enableUpdate();
            applyRepeat();
            break;
        case IDC_TO_PRINTER:
        case IDC_RESET:
        case IDC_ON:
        case IDC_OFF:
        case IDC_REPEAT:
            enableUpdate();
            break;
        case IDC_DIGITAL:
        case IDC_ANALOG:
            applyTriggerKind(id == IDC_ANALOG);
            enableUpdate();
            break;
        default:
            break;
        }
        break;
    case EN_CHANGE:
        if (id == IDC_TEXT)
            m_textEdit.OnWindowEdited();
        if (id == IDC_ACK)
            applyAckAddress();
        if (id == IDC_TEXT || id == IDC_SIGNAL || id == IDC_ACK || id == IDC_REMOTE || id == IDC_CONDITION_VALUE)
            enableUpdate();
        break;
    case EN_KILLFOCUS:
        // Leaving the signal edit moves its text into the working alarm at once, without waiting
        // for Apply.
        if (id == IDC_SIGNAL)
            m_signal.UpdateData(1);
        break;
    case CBN_SELCHANGE:
        if (id == IDC_GROUP) {
            storeGroup();
            enableUpdate();
        } else if (id == IDC_BLOCK) {
            // When CBN_SELCHANGE arrives, the combo's edit still shows the old text. The chosen
            // item is written into it first, because matchBlockName reads the edit.
            if (CWnd* edit = GetDlgItem(IDC_BLOCK))
                edit->SetWindowText(viewAlarmComboText(m_blockCombo).c_str());
            matchBlockName();
            enableUpdate();
        } else if (id == IDC_BLOCK_NAME) {
            onBlockNameChosen();
        } else if (id == IDC_CONDITION) {
            enableUpdate();
        }
        break;
    case CBN_EDITCHANGE:
        if (id == IDC_BLOCK) {
            matchBlockName();
            enableUpdate();
        }
        break;
    default:
        break;
    }
    return handled;
}

// Both Add and Update ask this before they validate. The signal is fetched from its edit first, so
// the check is about what is typed and not about what was stored. On a mismatch the user gets a
// message and the focus goes to the trigger button in question.
bool CViewAlarm::triggerMatchesSignal()
{
    m_signal.UpdateData(1);
    const DIOValue& signal = GetWorkingAlarm().m_IOActive;
    if (viewAlarmChecked(this, IDC_DIGITAL) && !signal.IsDigital()) {
        AfxMessageBox(LoadResString(IDS_ALARM_DIGITAL_ON_ANALOG).c_str(), MB_OK | MB_ICONEXCLAMATION);
        if (CWnd* radio = GetDlgItem(IDC_DIGITAL))
            radio->SetFocus();
        return false;
    }
    if (viewAlarmChecked(this, IDC_ANALOG) && !signal.IsAnalog()) {
        AfxMessageBox(LoadResString(IDS_ALARM_ANALOG_ON_DIGITAL).c_str(), MB_OK | MB_ICONEXCLAMATION);
        if (CWnd* radio = GetDlgItem(IDC_ANALOG))
            radio->SetFocus();
        return false;
    }
    if (viewAlarmChecked(this, IDC_ANALOG)) {
        CWnd* value = GetDlgItem(IDC_CONDITION_VALUE);
        // Picks the first input left blank, the comparison before its value, and null when both
        // are filled.
        CWnd* blank = m_conditionCombo.GetCurSel() < 0            ? static_cast<CWnd*>(&m_conditionCombo)
                      : value && value->GetWindowText().IsEmpty() ? value
                                                                  : nullptr;
        if (blank) {
            AfxMessageBox(LoadResString(IDS_MUST_NOT_BE_BLANK).c_str(), MB_OK | MB_ICONEXCLAMATION);
            blank->SetFocus();
            return false;
        }
    }
    return true;
}

void CViewAlarm::OnAdd()
{
    DAlarmContainer* container = alarms();
    DProject* project = GetCurrentProject();
    if (!container || !project || !triggerMatchesSignal())
        return;
    // Has to come before ValidateAndApply, since Validate draws the text line from the working
    // alarm's objects and not from the window.
    m_textEdit.SyncFromWindow();
    DAlarm& work = GetWorkingAlarm();
    if (!ValidateAndApply() || !CheckProjectMemoryForObject(project, &work))
        return;
    // An alarm without a group gets the one the container names for this purpose, provided the
    // terminal knows groups. With 16-bit texts the wide name decides whether one is there.
    const bool ungrouped = m_unicode ? work.m_GroupName.GetWText().IsEmpty() : work.m_GroupName.GetText().IsEmpty();
    DAlarmGroupContainer* groups = project->GetAlarmGroupContainer();
    if (work.m_GroupName.IsSupportedByTerminal() && ungrouped && groups)
        if (DAlarmGroup* group = groups->GetGroupForUngrouped())
            work.m_GroupName.AssignFromField(group->m_GroupName, 1);
    // Copied by value, because ShowSelection below fills the form again and the working alarm may
    // then hold another signal.
    const DIOValue signal = work.m_IOActive;
    // The mode is put back to 2 before the result is tested, so that a refused copy does not leave
    // it changed.
    SetTextCopyMode(1);
    DBase* added = AddRowCopy(&work);
    SetTextCopyMode(2);
    if (!added)
        return;
    // The copy took the texts only; its group stays the group's entry.
    if (project->IsMultiLanguageEnabled())
        static_cast<DAlarm*>(added)->m_GroupName.SetLibIndex(work.m_GroupName.GetLibIndex());
    TellReferenceViews(HINT_BLOCK_OBJECTS_CHANGED, added);
    SetDocModified(1);
    // Refilling drops the combo's choice; ShowSelection further down sets it again.
    fillGroupCombo();
    const int row = m_list.GetItemCount();
    // The new alarm stands last in the container, so with five alarms its position is 4. Its row
    // goes to the end of the list even when the list is sorted, and finds its sorted place at the
    // next fill.
    writeRow(row, container->GetCount() - 1);
    m_list.SelectSingle(row);
    m_list.EnsureVisible(row, FALSE);
    ShowSelection();
    FocusFirstEdit();
    SetDirty(false);
    // Comes after ShowSelection, which would otherwise overwrite the proposed address with that of
    // the alarm just added.
    proposeNextSignal(signal);
    SetDefaultButton(IDC_ADD);
}

// Carries on the step between the last two signals added. With a driver that counts addresses as
// plain numbers, 10 followed by 12 gives a difference of 2 and a proposal of 14.
void CViewAlarm::proposeNextSignal(const DIOValue& current)
{
    const DIOValue previous = m_previousSignal;
    // Remembered before the conditions are tested, so an add that leads to no proposal still
    // counts as the starting point for the next one. The first add just fills it.
    m_previousSignal = current;
    if (previous.IsEmpty() || current.IsEmpty() || previous.GetDriverSlot() != current.GetDriverSlot())
        return;
    DProject* project = GetCurrentProject();
    DocDriver* driver = project ? project->GetDriver(current.GetDriverSlot()) : nullptr;
    int32_t difference = 0;
    if (!driver ||
        !DriverSucceeded(driver->SubtractIO(current.GetAddress().c_str(), previous.GetAddress().c_str(), difference)))
        difference = 0;
    // The same address twice, a failed subtraction and a missing driver all end here, so the
    // driver can be used below without another test.
    if (difference == 0)
        return;
    CString next;
    if (!DriverSucceeded(driver->AddIO(current.GetAddress().c_str(), difference, next)))
        return;
    DIOValue proposed = current;
    proposed.SetAddress(next.c_str());
    DAlarm& work = GetWorkingAlarm();
    // The driver's result is used just when the signal field accepts its text and the address has
    // stayed with the same driver slot.
    if (!work.m_IOActive.IsValidText(next.c_str()) || proposed.GetDriverSlot() != current.GetDriverSlot())
        return;
    work.m_IOActive.SetAddress(next.c_str());
    m_signal.UpdateData(0);
    // The proposal is not the user's edit, so it must not count as an unsaved change.
    SetDirty(false);
}

void CViewAlarm::OnUpdateAlarm()
{
    const int row = m_list.GetSingleSelection();
    const int position = RowPosition(row);
    DAlarmContainer* container = alarms();
    // Without exactly one row to write to, the position is -1 and nothing happens. The signal
    // check stands last because it may show a message.
    if (position < 0 || !container || !container->GetAlarmAt(position) || !triggerMatchesSignal())
        return;
    m_textEdit.SyncFromWindow();
    if (!ValidateAndApply())
        return;
    viewAlarmEnable(this, IDC_UPDATE, false);
    // Compares with the alarm still stored at the position, so it has to run before SetRowFrom
    // overwrites it.
    KeepUnchangedTexts(container->GetAlarmAt(position), &GetWorkingAlarm());
    // Mode 0 is meant for this one copy, and no return may come between here and the call that
    // sets it back to 2.
    SetTextCopyMode(0);
    SetRowFrom(position, &GetWorkingAlarm());
    SetTextCopyMode(2);
    // Asked for again after the write, so that nothing depends on whether SetRowFrom keeps the
    // stored object or puts another in its place.
    DAlarm* changed = container->GetAlarmAt(position);
    TellReferenceViews(HINT_SETUP_APPLIED, changed);
    WriteRowTexts(row, changed);
    // Moves on so that one alarm after another can be changed, and wraps round at the end: in a
    // list of five rows, row 2 is followed by 3 and row 4 by 0.
    m_list.SelectSingle(row + 1 < m_list.GetItemCount() ? row + 1 : 0);
    ShowSelection();
    SetDocModified(1);
    FocusFirstEdit();
    SetDirty(false);
    SetDefaultButton(IDC_ADD);
}

void CViewAlarm::OnMailRecipients()
{
    CChooseEmail dialog(m_mailTo, this);
    dialog.DoModal();
    if (dialog.IsChanged())
        SetDirty(true);
    // The list shows m_mailTo, which reaches the working alarm no sooner than Apply; until then
    // the new recipients stand in the form alone.
    m_mailList.Fill(m_mailTo.c_str());
    enableUpdate();
}

// ---- validation

int CViewAlarm::Validate()
{
    // The text control shows the alarm's objects; the text binding checks
    // their line.
    m_text = OemToAnsi(GetWorkingAlarm().RenderText(m_textEdit.GetTextWidth()).view());
    // The block is checked as a number, and an empty edit means block 0. The window and the member
    // are both set, because no data exchange follows here that would carry the one to the other.
    if (CWnd* block = GetDlgItem(IDC_BLOCK); block && block->GetWindowText().IsEmpty()) {
        block->SetWindowText("0");
        m_blockText = "0";
    }
    DiaCtrlBinding failed;
    if (!ValidateBindings(failed)) {
        if (CWnd* control = failed.GetControl())
            control->SetFocus();
        return 0;
    }
    // The test stops at the first address that fails, so the others are not checked until it has
    // been put right.
    if (!m_signal.Validate(1) || !m_ack.Validate(1) || !m_remote.Validate(1))
        return 0;
    // Verify judges the working alarm as a whole, so the form has to be stored first. A refusal by
    // Verify therefore leaves the working alarm with the new values, while the container is not
    // touched.
    Apply();
    DAlarm& work = GetWorkingAlarm();
    // The 8-bit text cannot hold the wide one, so it gets a filling of the same length: 12 wide
    // characters give twelve times W. This comes after Apply, which stores the bound text into the
    // same field.
    if (m_unicode)
        work.m_Text.SetText(CString(std::string(size_t(m_textEdit.GetWideText().GetLength()), 'W')).c_str());
    if (work.Verify(nullptr))
        return 1;
    FocusFirstEdit();
    return 0;
}

int CViewAlarm::ValidateBindings(DiaCtrlBinding& failed)
{
    // A digital trigger has no comparison to check.
    const bool analog = viewAlarmChecked(this, IDC_ANALOG);
    DiaCtrlBinding binding;
    // GetBinding returns 0 past the last row, which ends the loop. The first binding that fails is
    // handed back, so that Validate can put the focus on its control.
    for (int i = 0; GetBinding(i, binding); ++i) {
        if (!analog && (i == kConditionBinding || i == kConditionValueBinding))
            continue;
        if (!binding.Validate()) {
            failed = binding;
            return 0;
        }
    }
    return 1;
}

void CViewAlarm::Apply()
{
    DAlarm& work = GetWorkingAlarm();
    // Stores the comparison as well, even when the trigger is digital, which is why it is cleared
    // afterwards and not before.
    StoreBindings();
    if (!viewAlarmChecked(this, IDC_ANALOG)) {
        work.m_Condition.SetValue(DAlarm::ConditionField::None);
        work.m_ConditionValue.FromString("");
    }
    // The number is read as decimal, so the 0 put in front changes nothing: "12" becomes "012" and
    // gives 12.
    work.m_BlockNo.SetValue(m_blockText.IsEmpty() ? 0 : unsigned(std::stoul(("0" + m_blockText).str())));
    m_signal.UpdateData(1);
    m_ack.UpdateData(1);
    m_remote.UpdateData(1);
    work.m_MailTo.FromString(m_mailTo.c_str());
    storeGroup();
    SetDirty(false);
}

// ---- the list and the hints

BOOL CViewAlarm::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    // A click on a column head is answered here; the list's other notifications go on to the base
    // class.
    if (header && int(wParam) == IDC_ALARMS && int(header->code) == LVN_COLUMNCLICK) {
        onColumnClick(reinterpret_cast<NMLISTVIEW*>(lParam)->iSubItem);
        *result = 0;
        return TRUE;
    }
    return CTableFormView::OnNotify(wParam, lParam, result);
}

void CViewAlarm::OnUpdate(CView* sender, LPARAM hint, CObject* hintObject)
{
    if (!m_list.IsWindow())
        return;
    switch (hint) {
    case HINT_ALARM_GROUPS_CHANGED:
        fillGroupCombo();
        // With unsaved edits the form may differ from the alarm stored in the row, so that alarm's
        // group is not brought in. The combo then stays without a choice, and storeGroup leaves
        // the working alarm's group as it is.
        if (m_list.GetSelectedCount() > 0 && !IsDirty()) {
            selectGroupOf(alarms() ? alarms()->GetAlarmAt(RowPosition(m_list.GetFirstSelected())) : nullptr);
        }
        return;
    case HINT_SETUP_CHANGED:
    case HINT_ALARM_GROUP_DELETED:
        FillList();
        return;
    case HINT_IO_NAMES_CHANGED:
        ReloadIOGroups();
        showSyncControls();
        return;
    default:
        CTableFormView::OnUpdate(sender, hint, hintObject);
        return;
    }
}

// Writes the addresses from the working alarm into the edits again, so that names changed
// elsewhere show up.
void CViewAlarm::ReloadIOGroups()
{
    m_signal.UpdateData(0);
    m_ack.UpdateData(0);
    m_remote.UpdateData(0);
}

void CViewAlarm::RefreshUnicodeFonts()
{
    if (m_textEdit.IsWindow())
        m_textEdit.RefreshFonts();
    m_list.MakeUnicodeFont();
    m_list.Invalidate();
}

// ---- the clipboard: the text control's, the list's, the edits'

bool CViewAlarm::textHasFocus() const
{
    // The text control has an inner window of its own, and either of the two may hold the focus.
    CWnd* focus = GetFocusWindow();
    return focus && m_textEdit.IsWindow() &&
           (focus->GetSafeHwnd() == m_textEdit.GetSafeHwnd() || focus->GetSafeHwnd() == m_textEdit.GetInnerHandle());
}

bool CViewAlarm::listHasFocus()
{
    CWnd* focus = GetFocusWindow();
    return focus && m_list.IsWindow() && focus->GetSafeHwnd() == m_list.GetSafeHwnd();
}

void CViewAlarm::copyAlarms()
{
    DAlarmContainer* container = alarms();
    DProject* project = GetCurrentProject();
    if (!container || !project || m_list.GetSelectedCount() == 0)
        return;
    // The payload carries the alarms first and then the groups they belong to, so that a paste
    // into another project can bring along groups that are not there.
    DAlarmContainer payload;
    DAlarmGroupContainer* groups = project->GetAlarmGroupContainer();
    std::vector<CString> copiedGroups;
    std::vector<DAlarmGroup*> groupCopies;
    for (int row = m_list.GetNextItem(-1, LVNI_SELECTED); row >= 0; row = m_list.GetNextItem(row, LVNI_SELECTED))
        if (DAlarm* alarm = container->GetAlarmAt(RowPosition(row)))
            payload.AddAlarmCopy(alarm);
    for (int row = m_list.GetNextItem(-1, LVNI_SELECTED); row >= 0; row = m_list.GetNextItem(row, LVNI_SELECTED)) {
        DAlarm* alarm = container->GetAlarmAt(RowPosition(row));
        const CString name = alarm ? alarm->m_GroupName.GetText() : CString();
        // Each group goes in once: three alarms of the same group give one copy.
        if (name.IsEmpty() || !groups ||
            std::find(copiedGroups.begin(), copiedGroups.end(), name) != copiedGroups.end())
            continue;
        if (DAlarmGroup* group = groups->FindGroup(name.c_str())) {
            auto* copy = static_cast<DAlarmGroup*>(group->CreateSameType());
            copy->CopyFrom(group);
            // On success the payload holds the copy; when it is refused, the copy still belongs to
            // this method and is deleted here.
            if (payload.AddTail(copy))
                copiedGroups.push_back(name);
            else
                delete copy;
        }
    }
    CopyContainerToClipboard(this, &payload, 1);
    SetDocModified(1);
}

void CViewAlarm::pasteAlarms()
{
    DAlarmContainer* container = alarms();
    DProject* project = GetCurrentProject();
    if (!container || !project || !ClipboardHasObject(this, kClipboardKind))
        return;
    // The container read from the clipboard is freed at the end of the method; the project
    // receives copies of its alarms and groups, not the objects themselves.
    std::unique_ptr<DContainer> pasted(PasteContainerFromClipboard(this, kClipboardKind));
    if (!pasted || !CheckProjectMemoryForObject(project, pasted.get()))
        return;
    Terminal* terminal = project->GetTerminal();
    DAlarmGroupContainer* groups = project->GetAlarmGroupContainer();
    bool groupAdded = false;
    POSITION p;
    // Groups come before the alarms, and just where the terminal knows them. A group whose name
    // the project already has is left as it stands there.
    if (groups && terminal && terminal->GetAlarmGroupEncoder())
        for (DBase* b = pasted->GetFirst(p); b; b = pasted->GetNext(p)) {
            auto* group = dynamic_cast<DAlarmGroup*>(b);
            if (!group || groups->FindGroup(group->m_GroupName.GetText().c_str()))
                continue;
            // The default group gives way once, ahead of the first group that is really missing.
            if (!groupAdded)
                groups->RemoveDefaultGroup();
            if (groups->AddGroupCopy(group))
                groupAdded = true;
        }
    if (groupAdded) {
        UpdateActiveDocViews(this, HINT_ALARM_GROUPS_CHANGED, nullptr);
        // The call above names this view as the sender, so its own group combo is brought up to
        // date directly.
        OnUpdate(nullptr, HINT_ALARM_GROUPS_CHANGED, nullptr);
    }
    std::vector<int> rows;
    for (int row = m_list.GetNextItem(-1, LVNI_SELECTED); row >= 0; row = m_list.GetNextItem(row, LVNI_SELECTED))
        rows.push_back(RowPosition(row));
    std::sort(rows.begin(), rows.end());
    // Several selected alarms are replaced by the pasted ones, a single one stays and the pasted
    // go in before it. Deleting runs from the highest position down so that those still to come
    // keep their value: 2, 5 and 7 go as 7, 5, 2. Views are told before the alarm they refer to is
    // gone.
    if (rows.size() > 1)
        for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
            if (DAlarm* alarm = container->GetAlarmAt(*it))
                TellReferenceViews(HINT_OBJECT_DELETING, alarm);
            container->DeleteAlarmAt(*it);
        }
    // The lowest selected position takes the first pasted alarm, and -1 means adding at the end.
    // Counting up with each insert keeps the pasted order: two alarms pasted at 4 land at 4 and 5,
    // and the count stands at 6.
    int at = rows.empty() ? -1 : rows.front();
    SetTextCopyMode(1);
    int last = -1;
    for (DBase* b = pasted->GetFirst(p); b; b = pasted->GetNext(p)) {
        auto* alarm = dynamic_cast<DAlarm*>(b);
        if (!alarm)
            continue;
        DAlarm* added = at < 0 ? container->AddAlarmCopy(alarm) : container->InsertAlarmCopyAt(at++, alarm);
        if (added) {
            TellReferenceViews(HINT_BLOCK_OBJECTS_CHANGED, added);
            POSITION where = nullptr;
            last = container->IndexOf(added, where);
        }
    }
    SetTextCopyMode(2);
    FillList();
    // The row after the pasted alarms; after an append, the last of them.
    const int next = at >= 0 ? RowOfPosition(std::min(at, container->GetCount() - 1)) : RowOfPosition(last);
    // The refill has dropped the selection, and the position was turned into a row after it,
    // because a sorted list may show the alarm anywhere.
    if (next >= 0) {
        m_list.SelectSingle(next);
        ShowSelection();
    }
    SetDocModified(1);
}

// The focus decides what is copied: the text control's selection, the list's alarms, or else
// whatever the base class does for the remaining controls. Cut and paste go by the same order.
void CViewAlarm::OnEditCopy()
{
    if (textHasFocus())
        return m_textEdit.Copy();
    if (listHasFocus())
        return copyAlarms();
    CFormViewGeneral::OnEditCopy();
}

void CViewAlarm::OnEditCut()
{
    if (textHasFocus())
        return m_textEdit.Cut();
    if (listHasFocus()) {
        if (m_list.GetSelectedCount() == 0)
            return;
        // The copy has to be taken while the alarms still exist. The delete then runs without its
        // question, since the user has asked for the cut.
        copyAlarms();
        DeleteSelected(false);
        return;
    }
    CFormViewGeneral::OnEditCut();
}

void CViewAlarm::OnEditPaste()
{
    if (textHasFocus())
        return m_textEdit.Paste();
    if (listHasFocus())
        return pasteAlarms();
    CFormViewGeneral::OnEditPaste();
}

// Asks for the focus in the same order as OnEditCopy, so the menu item reflects the control the
// command would act on.
void CViewAlarm::OnUpdateEditCopy(CCmdUI& ui)
{
    if (textHasFocus())
        return ui.Enable(m_textEdit.HasSelection());
    if (listHasFocus())
        return ui.Enable(m_list.GetSelectedCount() > 0);
    CFormViewGeneral::OnUpdateEditCopy(ui);
}

void CViewAlarm::OnUpdateEditCut(CCmdUI& ui)
{
    if (textHasFocus())
        return ui.Enable(m_textEdit.HasSelection());
    if (listHasFocus())
        return ui.Enable(m_list.GetSelectedCount() > 0);
    CFormViewGeneral::OnUpdateEditCut(ui);
}

// In the text control paste is offered whatever the clipboard holds, while the list asks for an
// object of the kind that pasteAlarms accepts.
void CViewAlarm::OnUpdateEditPaste(CCmdUI& ui)
{
    if (textHasFocus())
        return ui.Enable(TRUE);
    if (listHasFocus())
        return ui.Enable(ClipboardHasObject(this, kClipboardKind) != 0);
    CFormViewGeneral::OnUpdateEditPaste(ui);
}
