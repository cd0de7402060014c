/*
 * Makes alarms in bulk from a driver's name list, one for each commented address between a start
 * and an end entry. OnInitDialog ties the address groups to m_work and m_end and fills the lists,
 * and OnCommand keeps the trigger fields and the block number and name in step. OnImport checks
 * the input in a fixed order, then walks the names and has makeAlarm build each alarm from
 * m_work's addresses and the controls as they stand. The dialog stays open afterwards, so several
 * ranges can be imported; m_imported remembers that for OnExit.
 */
#include "ui/dialogs/CDiaAlarmImport.h"

#include "docmodel/CommonServices.h"
#include "docmodel/DocDriver.h"
#include "docmodel/ErrorRecord.h"
#include "drivers/IONamingDrvInt.h"
#include "drivers/PLCDriver.h"
#include "platform/base/CodePage.h"
#include "platform/base/MessageBox.h"
#include "platform/base/ResourceStrings.h"
#include "project/DAlarmContainer.h"
#include "project/DAlarmGroup.h"
#include "project/DBlock.h"
#include "project/DBlockContainer.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "screenobjects/DTxStatic.h"
#include "strings/docmodel.h"
#include "strings/tableviews.h"
#include "strings/textfiles.h"
#include "ui/framework/ComboFill.h"
#include "ui/framework/OemText.h"
#include "ui/shell/ViewManager.h"

#include <string>

IMPLEMENT_DYNAMIC(CDiaAlarmImport, CDialog)

namespace {

// Like the other helpers here, it passes over an id that has no control in the dialog.
void alarmImportEnable(CWnd* parent, int id, bool enable)
{
    if (CWnd* control = parent->GetDlgItem(id))
        control->EnableWindow(enable ? TRUE : FALSE);
}

void alarmImportCheck(CWnd* parent, int id, bool on)
{
    if (CWnd* control = parent->GetDlgItem(id))
        control->SendMessage(BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED);
}

// A missing control reads as an empty text, which the import checks treat like a field left blank.
CString alarmImportText(CWnd* parent, int id)
{
    CWnd* control = parent->GetDlgItem(id);
    return control ? control->GetWindowText() : CString();
}

// Reads the chosen list item, not the edit field; without a selection the text is empty.
CString alarmImportComboText(CComboBox& combo)
{
    CString text;
    const int item = combo.GetCurSel();
    if (item >= 0)
        combo.GetLBText(item, text);
    return text;
}

DProject* alarmImportProject() { return GetProject(); }

} // namespace

CDiaAlarmImport::CDiaAlarmImport(CWnd* parent) : CDialog(IDD, parent) {}

bool CDiaAlarmImport::checked(int id)
{
    CWnd* control = GetDlgItem(id);
    return control && control->SendMessage(BM_GETCHECK) == BST_CHECKED;
}

BOOL CDiaAlarmImport::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The controls are bound first, because the address groups and the list filling below work
    // through these members.
    m_startEdit.SubclassDlgItem(IDC_START, this);
    m_startButton.SubclassDlgItem(IDC_START_BUTTON, this);
    m_endEdit.SubclassDlgItem(IDC_END, this);
    m_endButton.SubclassDlgItem(IDC_END_BUTTON, this);
    m_ackEdit.SubclassDlgItem(IDC_ACK, this);
    m_ackButton.SubclassDlgItem(IDC_ACK_BUTTON, this);
    m_remoteEdit.SubclassDlgItem(IDC_REMOTE, this);
    m_remoteButton.SubclassDlgItem(IDC_REMOTE_BUTTON, this);
    m_groupCombo.SubclassDlgItem(IDC_GROUP, this);
    m_blockCombo.SubclassDlgItem(IDC_BLOCK, this);
    m_blockNameCombo.SubclassDlgItem(IDC_BLOCK_NAME, this);
    m_conditionCombo.SubclassDlgItem(IDC_CONDITION, this);
    m_mailList.SubclassDlgItem(IDC_MAIL_LIST, this);

    // 1. The four address groups, without index and data-type combos.
    m_start.Init(GetDlgItem(IDC_START_LABEL), &m_startEdit, &m_startButton, nullptr, nullptr,
                 GetDlgItem(IDC_START_NAME), &m_work.m_IOActive);
    // The end address needs a value of its own: m_work.m_IOActive holds the start, and OnImport
    // compares the kinds of both.
    m_endGroup.Init(GetDlgItem(IDC_END_LABEL), &m_endEdit, &m_endButton, nullptr, nullptr, GetDlgItem(IDC_END_NAME),
                    &m_end.m_IOActive);
    m_ack.Init(GetDlgItem(IDC_ACK_LABEL), &m_ackEdit, &m_ackButton, nullptr, nullptr, GetDlgItem(IDC_ACK_NAME),
               &m_work.m_IOAck);
    m_remote.Init(GetDlgItem(IDC_REMOTE_LABEL), &m_remoteEdit, &m_remoteButton, nullptr, nullptr,
                  GetDlgItem(IDC_REMOTE_NAME), &m_work.m_IORemoteAck);

    // 2. The alarm groups, "DEFAULT" made when there is none.
    DProject* project = alarmImportProject();
    // Kept for makeAlarm, which then prefers a group's library index to its text.
    m_multiLanguage = project && project->IsMultiLanguageEnabled();
    // The disabled combo is also a signal: OnImport then demands no group and makeAlarm sets none.
    if (m_work.m_GroupName.IsSupportedByTerminal())
        fillGroupCombo();
    else
        alarmImportEnable(this, IDC_GROUP, false);

    // 3. The trigger: digital, alarm when on.
    FillComboFromEnum(&m_conditionCombo, m_work.m_Condition);
    // Nothing is preselected, so an analog import is refused until the user has chosen a
    // comparison.
    m_conditionCombo.SetCurSel(-1);
    alarmImportEnable(this, IDC_CONDITION, false);
    alarmImportEnable(this, IDC_CONDITION_VALUE, false);
    alarmImportEnable(this, IDC_DIGITAL, true);
    alarmImportCheck(this, IDC_DIGITAL, true);
    alarmImportEnable(this, IDC_ANALOG, m_work.m_ConditionValue.IsSupportedByTerminal() != 0);
    alarmImportCheck(this, IDC_ON, true);

    // 4. The information blocks by number and by name.
    m_blockCombo.AddString("");
    if (DBlockContainer* blocks = project ? project->GetBlockContainer() : nullptr) {
        POSITION p;
        for (DBase* b = blocks->GetFirst(p); b; b = blocks->GetNext(p)) {
            auto* block = static_cast<DBlock*>(b);
            // Number 0 is not offered, since makeAlarm writes 0 for an empty block field.
            if (block->GetNo() != 0)
                m_blockCombo.AddString(FormatString("%u", block->GetNo()).c_str());
            const CString name = block->m_Name.GetText();
            if (!name.IsEmpty()) {
                const CString shown = OemTextForControl(name, &m_blockNameCombo);
                // Blocks may share a name, which is listed once; onBlockNameChosen then takes the
                // first block that has it.
                if (m_blockNameCombo.FindStringExact(-1, shown.c_str()) < 0)
                    m_blockNameCombo.AddString(shown.c_str());
            }
        }
    }

    matchBlockName();

    // 5. Acknowledge and history on.
    alarmImportCheck(this, IDC_ACK_REQUIRED, true);
    alarmImportCheck(this, IDC_HISTORY, true);

    // 6. No mail without the project's mail service.
    if (!FindEmailService()) {
        alarmImportEnable(this, IDC_MAIL_BUTTON, false);
        alarmImportEnable(this, IDC_MAIL_LABEL, false);
        m_mailList.ShowWindow(SW_HIDE);
    }
    m_startEdit.SetFocus();
    // FALSE tells the dialog manager that the focus is already set; TRUE would move it to the
    // first control of the tab order.
    return FALSE;
}

void CDiaAlarmImport::fillGroupCombo()
{
    DAlarmGroupContainer* groups = GetAlarmGroupContainer();
    if (!groups)
        return;
    // The default group goes into the project's container, not just into this list, so it stays
    // there even when nothing is imported.
    if (!groups->GetGroupAt(0))
        groups->AddDefaultGroup();
    m_groupCombo.ResetContent();
    m_groups.clear();
    m_wideGroups.clear();
    m_groupIndexes.clear();
    // In Unicode mode the names are added as wide text; otherwise they are converted from the OEM
    // text for the control.
    const bool wide = m_groupCombo.GetUnicodeMode() != 0;
    for (int i = 0; DAlarmGroup* group = groups->GetGroupAt(i); ++i) {
        const int item = wide ? m_groupCombo.AddStringW(group->m_GroupName.GetWText())
                              : m_groupCombo.AddString(OemTextForControl(group->m_GroupName.GetText(), &m_groupCombo));
        // A group the list did not take gets no place in the vectors either, so a place can differ
        // from i. If the second of three groups fails, the third gets item data 1 and its entries
        // stand at index 1.
        if (item < 0)
            continue;
        // The item data is the place of the group's name and library
        // reference here (the sorted list may reorder the items).
        m_groupCombo.SetItemData(item, m_wideGroups.size());
        // The three vectors grow together, and only after the item data was taken from the size;
        // otherwise makeAlarm would read another group's entry.
        m_groups.push_back(group->m_GroupName.GetText());
        m_wideGroups.push_back(group->m_GroupName.GetWText());
        m_groupIndexes.push_back(group->m_GroupName.GetLibIndex());
    }
}

// ---- the controls

void CDiaAlarmImport::applyMode(bool analog)
{
    // On and Off belong to the digital trigger, the comparison and its value to the analog one, so
    // one pair is disabled whenever the other is enabled.
    alarmImportEnable(this, IDC_ON, !analog);
    alarmImportEnable(this, IDC_OFF, !analog);
    alarmImportEnable(this, IDC_CONDITION, analog);
    alarmImportEnable(this, IDC_CONDITION_VALUE, analog);
    if (analog) {
        alarmImportCheck(this, IDC_ON, false);
        alarmImportCheck(this, IDC_OFF, false);
        return;
    }
    // Coming back from analog, both buttons are clear and Off is ticked. A click on Digital while
    // it is already chosen leaves the user's On or Off alone.
    if (!checked(IDC_ON) && !checked(IDC_OFF))
        alarmImportCheck(this, IDC_OFF, true);
    m_conditionCombo.SetCurSel(-1);
    if (CWnd* value = GetDlgItem(IDC_CONDITION_VALUE))
        value->SetWindowText("");
}

// Goes from the block number to the name; onBlockNameChosen goes the other way. An empty text, an
// unknown number or a block without a name clears the name selection.
void CDiaAlarmImport::matchBlockName()
{
    const CString text = m_blockCombo.GetWindowText();
    DProject* project = alarmImportProject();
    DBlockContainer* blocks = project ? project->GetBlockContainer() : nullptr;
    int found = -1;
    // Only digits, and at most nine of them, reach stoul: 999999999 still fits an unsigned, while
    // "12a" or a ten-digit text counts as no match.
    if (blocks && !text.IsEmpty() && text.SpanIncluding("0123456789") == text && text.GetLength() < 10) {
        const unsigned number = unsigned(std::stoul(text.str()));
        POSITION p;
        for (DBase* b = blocks->GetFirst(p); b && found < 0; b = blocks->GetNext(p)) {
            auto* block = static_cast<DBlock*>(b);
            if (block->GetNo() == number && !block->m_Name.GetText().IsEmpty())
                found = m_blockNameCombo.FindStringExact(
                    -1, OemTextForControl(block->m_Name.GetText(), &m_blockNameCombo).c_str());
        }
    }
    m_blockNameCombo.SetCurSel(found);
}

void CDiaAlarmImport::onBlockNameChosen()
{
    const CString chosen = alarmImportComboText(m_blockNameCombo);
    DProject* project = alarmImportProject();
    DBlockContainer* blocks = project ? project->GetBlockContainer() : nullptr;
    if (!blocks)
        return;
    POSITION p;
    for (DBase* b = blocks->GetFirst(p); b; b = blocks->GetNext(p)) {
        auto* block = static_cast<DBlock*>(b);
        // The list shows converted names, so the choice is compared with the block's OEM text
        // through ShowsOemText and not directly.
        if (ShowsOemText(chosen, &m_blockNameCombo, block->m_Name.GetText())) {
            m_blockCombo.SetWindowText(FormatString("%u", block->GetNo()).c_str());
            return;
        }
    }
}

void CDiaAlarmImport::onMailRecipients()
{
    CChooseEmail dialog(m_mailTo, this);
    dialog.DoModal();
    // The list is refilled whatever the dialog answered; makeAlarm later gives the same m_mailTo
    // to the alarms.
    m_mailList.Fill(m_mailTo.c_str());
}

BOOL CDiaAlarmImport::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The four address groups see each command first, for their own fields and buttons. Their
    // answers are not used, so the command still reaches the dialog's own cases below.
    m_start.OnCommand(wParam, lParam);
    m_endGroup.OnCommand(wParam, lParam);
    m_ack.OnCommand(wParam, lParam);
    m_remote.OnCommand(wParam, lParam);
    const int id = int(wParam & 0xFFFF);
    const UINT code = UINT((wParam >> 16) & 0xFFFF);
    if (code == BN_CLICKED && (id == IDC_DIGITAL || id == IDC_ANALOG)) {
        applyMode(id == IDC_ANALOG);
        return TRUE;
    }
    if (code == BN_CLICKED && id == IDC_MAIL_BUTTON) {
        onMailRecipients();
        return TRUE;
    }
    if (id == IDC_BLOCK && code == CBN_SELCHANGE) {
        // When CBN_SELCHANGE arrives, the edit field still holds the old text. The chosen item is
        // written into it first, because matchBlockName reads the window text.
        m_blockCombo.SetWindowText(alarmImportComboText(m_blockCombo).c_str());
        matchBlockName();
        return TRUE;
    }
    if (id == IDC_BLOCK && code == CBN_EDITCHANGE) {
        matchBlockName();
        return TRUE;
    }
    if (id == IDC_BLOCK_NAME && code == CBN_SELCHANGE) {
        onBlockNameChosen();
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

// ---- import

void CDiaAlarmImport::refuse(const CString& text, int focusId, bool caption)
{
    if (caption)
        MessageBoxWithCaption(text, LoadResString(IDS_IMPORT), MB_OK | MB_ICONEXCLAMATION);
    else
        AfxMessageBox(text.c_str(), MB_OK | MB_ICONEXCLAMATION);
    // The focus moves after the box has closed, so the user lands on the field to correct.
    if (CWnd* control = GetDlgItem(focusId))
        control->SetFocus();
}

bool CDiaAlarmImport::addressGiven(CIOControls& group, int editId, CString& address)
{
    // The field is parsed again before its value is read, so the driver slot and address below
    // belong to the text as it stands now. The address is then accepted only if that slot has a
    // driver and the driver validates it.
    if (alarmImportText(this, editId).IsEmpty() || !group.ReParse())
        return false;
    DIOValue* value = group.GetValue();
    DProject* project = alarmImportProject();
    PLCDriver* driver = project ? project->GetDriver(value->GetDriverSlot()) : nullptr;
    address = value->GetAddress();
    return driver && !address.IsEmpty() && DriverSucceeded(driver->ValidateIO(address.c_str()));
}

bool CDiaAlarmImport::existsInNameList(IONamingDrvInt& naming, const CString& address)
{
    CString found, name;
    // IOFindGE may stop at a different entry when the address is not listed, so only an equal one
    // counts.
    return naming.IOFindGE(address.c_str(), found, name) && found == address;
}

// Order means the order of the name list, not a comparison of the address texts. In a list A, B, C
// the range B to C is accepted, while C to B fails because B passes before C was met.
bool CDiaAlarmImport::rangeInOrder(IONamingDrvInt& naming, const CString& start, const CString& end)
{
    bool startMet = false;
    CString address, name;
    for (int found = naming.IOFindFirst(address, name); found; found = naming.IOFindNext(address, name)) {
        if (startMet && address == end)
            return true;
        if (address == start)
            startMet = true;
    }
    // A range of one entry gets here: the end is tested before startMet is set, so a single B
    // never matches itself inside the loop.
    return startMet && start == end;
}

void CDiaAlarmImport::makeAlarm(DAlarm& alarm, const CString& address, const CString& comment)
{
    // The driver slot comes from the start address, so the whole range belongs to one driver,
    // while the address is that of the entry being walked.
    alarm.m_IOActive.SetDriverSlot(m_work.m_IOActive.GetDriverSlot(1));
    alarm.m_IOActive.SetAddress(address.c_str());
    alarm.m_AlarmOnFalling.SetValue(checked(IDC_ON) ? 0 : 1);
    alarm.m_IOAck.CopyFrom(m_work.m_IOAck);
    alarm.m_AckIOReset.SetValue(checked(IDC_RESET) ? 1 : 0);
    alarm.m_IORemoteAck.CopyFrom(m_work.m_IORemoteAck);
    const int group = m_groupCombo.IsWindowEnabled() ? m_groupCombo.GetCurSel() : -1;
    if (group >= 0) {
        // The item data leads to the group's place in the vectors; the item's position would be
        // wrong in a sorted list.
        const size_t at = size_t(m_groupCombo.GetItemData(group));
        // The library index comes first, so that a multi-language project keeps the reference to
        // its translated name. An index of 0 means there is none, and the wide or the plain text
        // is used.
        if (m_multiLanguage && at < m_groupIndexes.size() && m_groupIndexes[at] != 0)
            alarm.m_GroupName.SetLibIndex(m_groupIndexes[at]);
        else if (m_groupCombo.GetUnicodeMode() && at < m_wideGroups.size())
            alarm.m_GroupName.SetWText(m_wideGroups[at], 1);
        else if (at < m_groups.size())
            alarm.m_GroupName.SetText(m_groups[at], 1);
    }
    const CString block = m_blockCombo.GetWindowText();
    alarm.m_BlockNo.SetValue(block.IsEmpty() || block.GetLength() > 9 ? 0 : unsigned(std::stoul(block.str())));
    alarm.m_MailTo.FromString(m_mailTo.c_str());
    alarm.m_Acknowledge.SetValue(checked(IDC_ACK_REQUIRED) ? 1 : 0);
    alarm.m_History.SetValue(checked(IDC_HISTORY) ? 1 : 0);
    alarm.m_Printer.SetValue(checked(IDC_TO_PRINTER) ? 1 : 0);
    alarm.m_Repeat.SetValue(checked(IDC_REPEAT) ? 1 : 0);
    // The comparison is taken only when the address is analog and the analog trigger is chosen;
    // otherwise the alarm keeps its own defaults.
    if (alarm.m_IOActive.IsAnalog() && checked(IDC_ANALOG)) {
        alarm.m_Condition.FromString(alarmImportComboText(m_conditionCombo).c_str());
        alarm.m_ConditionValue.FromString(alarmImportText(this, IDC_CONDITION_VALUE).c_str());
    }
    // The comment as the text, cut to the text's width.
    const int width = int(alarm.GetCapacity());
    // A width of 0 means no cut. With a width of 20, a comment of 25 characters keeps its first
    // 20.
    const CString text = width > 0 && comment.GetLength() > width ? comment.Left(width) : comment;
    alarm.m_Text.SetText(text.c_str());
    // The same cut text goes into m_Text and into a static text object at 0, 0; the length is
    // updated once both are in place.
    alarm.AppendObject(std::make_unique<DTxStaticString>(text, 0, 0));
    alarm.UpdateLength();
}

void CDiaAlarmImport::OnImport()
{
    DProject* project = alarmImportProject();
    DAlarmContainer* alarms = project ? project->GetAlarmContainer() : nullptr;
    if (!alarms)
        return;
    // Start and end: addresses the driver takes, each in the names.
    CString start, end;
    // The checks return at the first failure, before any alarm is added. The start has to come
    // first, because it also settles the driver slot that the name list is taken from.
    if (!addressGiven(m_start, IDC_START, start))
        return refuse(LoadResString(IDS_ALARM_IMPORT_NO_START), IDC_START);
    IONamingDrvInt* naming = project->GetIONaming(m_work.m_IOActive.GetDriverSlot());
    if (!naming || !existsInNameList(*naming, start))
        return refuse(LoadResString(IDS_ALARM_IMPORT_NOT_IN_FILE), IDC_START);
    if (!addressGiven(m_endGroup, IDC_END, end))
        return refuse(LoadResString(IDS_ALARM_IMPORT_NO_END), IDC_END);
    // The end is looked up in the start's name list, so both ends have to be in the same one.
    if (!existsInNameList(*naming, end))
        return refuse(LoadResString(IDS_ALARM_IMPORT_NOT_IN_FILE), IDC_END);
    // Both of one kind.
    if (m_work.m_IOActive.IsDigital() && !m_end.m_IOActive.IsDigital())
        return refuse(LoadResString(IDS_IO_MUST_BE_BIT), IDC_END);
    if (m_work.m_IOActive.IsAnalog() && !m_end.m_IOActive.IsAnalog())
        return refuse(LoadResString(IDS_IO_MUST_BE_WORD), IDC_END);
    // A group where the model has groups.
    if (m_groupCombo.IsWindowEnabled() && m_work.m_GroupName.IsSupportedByTerminal() && m_groupCombo.GetCurSel() < 0)
        return refuse(LoadResString(IDS_ALARM_IMPORT_NO_GROUP), IDC_GROUP);
    // The start before the end.
    if (!rangeInOrder(*naming, start, end))
        return refuse(LoadResString(IDS_ALARM_IMPORT_ORDER), IDC_END);
    // The trigger fits the start.
    const bool analog = checked(IDC_ANALOG);
    // These two refusals go without the import caption, as a plain message box.
    if (!analog && !m_work.m_IOActive.IsDigital())
        return refuse(LoadResString(IDS_ALARM_DIGITAL_ON_ANALOG), IDC_DIGITAL, false);
    if (analog && !m_work.m_IOActive.IsAnalog())
        return refuse(LoadResString(IDS_ALARM_ANALOG_ON_DIGITAL), IDC_ANALOG, false);
    // A comparison and its value.
    if (analog && m_conditionCombo.GetCurSel() < 0)
        return refuse(LoadResString(IDS_MUST_NOT_BE_BLANK), IDC_CONDITION);
    if (analog && alarmImportText(this, IDC_CONDITION_VALUE).IsEmpty())
        return refuse(LoadResString(IDS_MUST_NOT_BE_BLANK), IDC_CONDITION_VALUE);
    // Brings the two acknowledge addresses up to date in m_work before the walk, where makeAlarm
    // copies them into the alarms. They are optional, so nothing is refused here.
    m_ack.UpdateData(1);
    m_remote.UpdateData(1);

    // The walk from the start to the end entry.
    PLCDriver* driver = project->GetDriver(m_work.m_IOActive.GetDriverSlot());
    // An address can be listed under more than one name, so the end entry is remembered by its
    // name as well.
    CString endName, found;
    naming->IOFindGE(end.c_str(), found, endName);
    int imported = 0, missing = 0;
    CString address, name;
    for (int more = naming->IOFindGE(start.c_str(), address, name); more; more = naming->IOFindNext(address, name)) {
        // Entries the driver does not accept are passed over and appear in neither count. Of ten
        // entries with one such and two without a comment, seven are imported and two reported
        // missing.
        if (driver && DriverSucceeded(driver->ValidateIO(address.c_str()))) {
            CString comment;
            // The comment becomes the alarm text, so an entry without one makes no alarm and is
            // only counted.
            if (naming->HasComment(address.c_str()) <= 0 || !naming->IOToComment(address.c_str(), comment) ||
                comment.IsEmpty()) {
                ++missing;
            } else {
                DAlarm alarm;
                makeAlarm(alarm, address, comment);
                m_imported = 1;
                // An alarm the container refuses ends the walk; those added before it stay and are
                // counted.
                if (!alarms->AddAlarmCopy(&alarm))
                    break;
                ++imported;
            }
        }
        // Tested after the entry was handled, so the end itself is imported, and outside the
        // driver check, so the walk also stops at an end that was passed over.
        if (address == end && name == endName)
            break;
    }

    // The count, and the views refilled.
    CString message = FormatString(LoadResString(IDS_ALARM_IMPORT_COUNT).c_str(), imported);
    if (missing != 0)
        message += "\n" + FormatString(LoadResString(IDS_ALARM_IMPORT_MISSING).c_str(), missing);
    MessageBoxWithCaption(message, LoadResString(IDS_IMPORT), MB_OK | MB_ICONINFORMATION);
    // The project is marked as changed only when an alarm was added; the views are refreshed in
    // either case.
    if (imported > 0)
        SetDocModified(1);
    UpdateActiveDocViews(nullptr, HINT_REFRESH, nullptr);
}

void CDiaAlarmImport::OnExit()
{
    // Asks only when both ends are filled in and nothing was imported. OK keeps the dialog open,
    // and any other answer leaves it.
    if (!m_imported && !alarmImportText(this, IDC_START).IsEmpty() && !alarmImportText(this, IDC_END).IsEmpty() &&
        MessageBoxWithCaption(LoadResString(IDS_ALARM_IMPORT_EXIT_QUESTION),
                              LoadResString(IDS_ALARM_IMPORT_EXIT_CAPTION), MB_OKCANCEL | MB_ICONQUESTION) == IDOK)
        return;
    // The caller gets m_imported as the dialog's result and can tell from it whether an import
    // took place.
    EndDialog(m_imported);
}
