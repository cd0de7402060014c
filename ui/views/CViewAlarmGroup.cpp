#include "ui/views/CViewAlarmGroup.h"

#include "docmodel/CommonServices.h"
#include "docmodel/ErrorRecord.h"
#include "encoders/TOAlarmGroup.h"
#include "platform/base/CodePage.h"
#include "platform/base/MessageBox.h"
#include "platform/base/ResourceStrings.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/WaitCursor.h"
#include "project/DAlarm.h"
#include "project/DAlarmContainer.h"
#include "project/DProject.h"
#include "strings/alarmlists.h"
#include "strings/blocklist.h"
#include "strings/tableviews.h"
#include "terminals/Terminal.h"
#include "ui/dialogs/CDiaLrmGrpDeletion.h"
#include "ui/framework/ObjectClipboard.h"
#include "ui/framework/UIRubberBand.h"
#include "ui/shell/CZPMdiChildWnd.h"
#include "ui/shell/ObjectEditor.h"
#include "ui/shell/ViewManager.h"

#include <algorithm>
#include <climits>
#include <memory>
#include <vector>

IMPLEMENT_DYNCREATE(CViewAlarmGroup, CTableFormView)

namespace {

// The colour buttons in the order of their bindings (after the name), each
// with its field and the label that follows its enabling (0: none).
struct AlarmGroupColorBinding {
    int id;
    DAlarmGroup::ColorField DAlarmGroup::*field;
    int label;
};
// The position in this table is also the index into m_colorButtons and m_colors, and the binding
// index less one, so a row moved here moves in all of them together. A table shorter than kColors
// still compiles: the remaining rows would get control id 0 and a null member pointer, which
// GetBinding and EnableForSelection would then dereference.
constexpr AlarmGroupColorBinding kAlarmGroupColorBindings[CViewAlarmGroup::kColors] = {
    {CViewAlarmGroup::IDC_ACK_BG, &DAlarmGroup::m_AckBgColor, 0},
    {CViewAlarmGroup::IDC_NORMAL_FG, &DAlarmGroup::m_NormalFgColor, 594},
    {CViewAlarmGroup::IDC_NORMAL_BG, &DAlarmGroup::m_NormalBgColor, 0},
    {CViewAlarmGroup::IDC_INACTIVE_FG, &DAlarmGroup::m_InactiveFgColor, 593},
    {CViewAlarmGroup::IDC_INACTIVE_BG, &DAlarmGroup::m_InactiveBgColor, 0},
    {CViewAlarmGroup::IDC_ACTIVE_FG, &DAlarmGroup::m_ActiveFgColor, 591},
    {CViewAlarmGroup::IDC_ACTIVE_BG, &DAlarmGroup::m_ActiveBgColor, 0},
    {CViewAlarmGroup::IDC_ACK_FG, &DAlarmGroup::m_AckFgColor, 592},
};

// Used for lookups by narrow text. The lookups in Unicode mode spell the same name as a wide
// literal in placeWorkingGroup and removeDefaultGroup, so a change here has to be made there too.
constexpr const char* kAlarmGroupDefaultName = "DEFAULT";

} // namespace

CViewAlarmGroup::CViewAlarmGroup() : CTableFormView(IDD)
{
    // A colour picked in one of the buttons is an edit of the view shown.
    OnCommand(ID_COLOR_PICKED, [this] {
        // The command marks the view dirty only while it is the active view of its frame.
        CFrameWnd* frame = GetParentFrame();
        if (frame && frame->GetActiveView() == this)
            SetDirty(true);
    });
}

CString CViewAlarmGroup::GetViewTitle() const { return LoadResString(IDS_ALARM_GROUP_TITLE); }

int CViewAlarmGroup::GetTableViewKind() const { return VIEW_ALARM_GROUPS; }

// No general question is given here; DeleteSelected asks about each group by its name.
CString CViewAlarmGroup::GetDeleteQuestion() const { return CString(); }

// Null while no project is open, so callers check the result before they use it.
DAlarmGroupContainer* CViewAlarmGroup::groups()
{
    DProject* project = GetCurrentProject();
    return project ? project->GetAlarmGroupContainer() : nullptr;
}

DContainer* CViewAlarmGroup::GetRowContainer() { return groups(); }

// The limit comes from the terminal's alarm group encoder. Without a project, a terminal or a
// matching encoder the result is INT_MAX, so that comparisons with the group count never report a
// full container.
int CViewAlarmGroup::GetMaxGroups()
{
    DProject* project = GetCurrentProject();
    Terminal* terminal = project ? project->GetTerminal() : nullptr;
    auto* encoder = terminal ? dynamic_cast<TOAlarmGroup*>(terminal->GetAlarmGroupEncoder()) : nullptr;
    return encoder ? encoder->GetMaxGroups() : INT_MAX;
}

void CViewAlarmGroup::ResetWorkingObject()
{
    // With no single group shown the controls show a new group in the
    // project's colour scheme.
    const DAlarmGroup fresh;
    // The colour scheme has to follow the copy, since the copy would overwrite the colours it
    // sets.
    m_work.CopyFrom(&fresh);
    m_work.ApplyColorScheme();
}

// Index 0 is the name and 1 to kColors are the colours; any other index gives 0, meaning there is
// no such binding. Index 2, for example, reads table row 1: the field m_NormalFgColor, the member
// m_colors[1], the button IDC_NORMAL_FG and the label 594 as dependent window.
int CViewAlarmGroup::GetBinding(int index, DiaCtrlBinding& binding)
{
    binding.Init();
    if (index == 0) {
        binding.SetMultiLangField(&m_work.m_GroupName);
        // The name is bound to one of two members, wide or narrow, by the mode that PrepareFill
        // found for the list.
        if (m_unicode)
            binding.SetMemberWideString(&m_nameW);
        else
            binding.SetMemberString(&m_name);
        binding.SetControl(GetDlgItem(IDC_NAME));
        return 1;
    }
    if (index < 0 || index > kColors)
        return 0;
    const AlarmGroupColorBinding& color = kAlarmGroupColorBindings[index - 1];
    binding.SetColorField(&(m_work.*color.field));
    binding.SetMemberColor(&m_colors[index - 1]);
    binding.SetControl(GetDlgItem(color.id));
    if (color.label)
        binding.AddDependentWindow(GetDlgItem(color.label));
    return 1;
}

void CViewAlarmGroup::DoDataExchange(CDataExchange* dx)
{
    DDX_Control(dx, IDC_GROUPS, m_list);
    DDX_Control(dx, IDC_NAME, m_nameEdit);
    DDX_Control(dx, IDC_ACTIVE, m_activeEdit);
    DDX_Control(dx, IDC_ACTIVE_IO, m_activeButton);
    DDX_Control(dx, IDC_UNACK, m_unackEdit);
    DDX_Control(dx, IDC_UNACK_IO, m_unackButton);
    DDX_Control(dx, IDC_GRPACK, m_grpackEdit);
    DDX_Control(dx, IDC_GRPACK_IO, m_grpackButton);
    for (int i = 0; i < kColors; ++i)
        DDX_Control(dx, kAlarmGroupColorBindings[i].id, m_colorButtons[i]);
    DDX_Text(dx, IDC_NAME, m_name);
    DDX_UniText(dx, IDC_NAME, m_nameW, m_nameEdit);
    for (int i = 0; i < kColors; ++i)
        DDX_ColorSelect(dx, kAlarmGroupColorBindings[i].id, m_colors[i]);
}

void CViewAlarmGroup::PreInitialUpdate()
{
    // All colour buttons send the same command, the one handled in the constructor, so the handler
    // learns that a colour was picked but not in which button.
    for (CColorSelectButton& button : m_colorButtons)
        button.SetCommandId(ID_COLOR_PICKED);
}

// Runs when the view starts and again when the project settings change, because the project's
// terminal decides whether colours are available. A project without a terminal is treated like one
// whose terminal has no colour.
void CViewAlarmGroup::colorSupport()
{
    InitBindings();
    DProject* project = GetCurrentProject();
    Terminal* terminal = project ? project->GetTerminal() : nullptr;
    if (!terminal || !terminal->IsColor())
        for (int id : {IDC_COLORS_LABEL, IDC_BG_LABEL, IDC_FG_LABEL})
            if (CWnd* label = GetDlgItem(id))
                label->EnableWindow(FALSE);
}

// The order matters. The columns must exist before rows are written, the signal groups must be
// tied to their controls and to m_work before ShowSelection loads a group, and the dirty flag is
// cleared before the first row is selected.
void CViewAlarmGroup::InitControls()
{
    m_list.InsertColumn(0, LoadResString(IDS_BLOCK_LIST_NO), LVCFMT_LEFT, 30);
    m_list.InsertColumn(1, LoadResString(IDS_ALARM_GROUP_NAME), LVCFMT_LEFT, 100);
    colorSupport();
    FillList();
    // A length of zero is left out because EM_LIMITTEXT takes zero as a request for its largest
    // default limit, not as a limit of no characters.
    if (const int length = m_work.m_GroupName.GetMaxLength(); length > 0)
        m_nameEdit.SendMessage(EM_LIMITTEXT, WPARAM(length));
    m_unackIO.Init(GetDlgItem(IDC_UNACK_LABEL), &m_unackEdit, &m_unackButton, nullptr, nullptr,
                   GetDlgItem(IDC_UNACK_NAME), &m_work.m_IOUnAck);
    m_activeIO.Init(GetDlgItem(IDC_ACTIVE_LABEL), &m_activeEdit, &m_activeButton, nullptr, nullptr,
                    GetDlgItem(IDC_ACTIVE_NAME), &m_work.m_IOActive);
    m_grpackIO.Init(GetDlgItem(IDC_GRPACK_LABEL), &m_grpackEdit, &m_grpackButton, nullptr, nullptr,
                    GetDlgItem(IDC_GRPACK_NAME), &m_work.m_IOGrpAck);
    SetDirty(false);
    m_list.SelectSingle(0);
    if (DAlarmGroupContainer* container = groups(); container && !container->GetGroupAt(0)) {
        container->AddDefaultGroup();
        FillList();
        m_list.SelectSingle(0);
    }
    UpdateActiveDocViews(this, HINT_ALARM_GROUPS_CHANGED, nullptr);
    // The state of this button is remembered before ShowSelection can change it.
    // EnableForSelection later combines it with the selection, so a button that was disabled at
    // this point stays disabled whatever is selected.
    m_activeButtonEnabled = m_activeButton.IsWindowEnabled();
    ShowSelection();
    FocusFirstEdit();
    SetDefaultButton(IDC_APPEND);
    ShowPendingObject();
}

void CViewAlarmGroup::RegisterResizeControls()
{
    UIRubberBandDlgMgr* resize = GetResizeManager();
    if (!resize)
        return;
    for (int id : {int(IDC_UPDATE), int(IDC_INSERT), int(IDC_DELETE), int(IDC_APPEND), int(IDC_EXIT)})
        resize->AddControlById(id, 1.0, 0.0, 0.0, 0.0);
    resize->AddControlById(IDC_GROUPS, 0.0, 1.0, 0.0, 1.0);
    for (int id : {IDC_ACTIVE_NAME, IDC_UNACK_NAME, IDC_GRPACK_NAME})
        resize->AddControlById(id, 0.0, 1.0, 0.0, 0.0);
}

BOOL CViewAlarmGroup::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The first I/O group that takes the command ends the search.
    if (!m_unackIO.OnCommand(wParam, lParam) && !m_activeIO.OnCommand(wParam, lParam))
        m_grpackIO.OnCommand(wParam, lParam);
    // The base class gets the command even when one of the signal groups has taken it.
    return CTableFormView::OnCommand(wParam, lParam);
}

// ---- the rows

void CViewAlarmGroup::PrepareFill()
{
    // This decides the text mode for the whole view: the name binding, the row texts, the name
    // searches and the deletion dialog all follow m_unicode. The edit control is switched along
    // with it so that both always agree.
    m_unicode = PrepareTextColumn(m_list, 1);
    m_nameEdit.SetUnicodeMode(m_unicode ? 1 : 0);
}

// The number shown is the row index plus one and is stored as plain text. A group inserted or
// removed above other rows therefore needs a full FillList to renumber them, while an update in
// place or an append at the end can write just its own row. Narrow names are converted from the
// OEM to the ANSI code page for display.
void CViewAlarmGroup::WriteRowTexts(int row, DBase* object)
{
    auto* group = dynamic_cast<DAlarmGroup*>(object);
    if (!group)
        return;
    m_list.SetItemText(row, 0, FormatString("%i", row + 1));
    if (m_unicode)
        m_list.SetItemTextW(row, 1, group->m_GroupName.GetWText());
    else
        m_list.SetItemText(row, 1, OemToAnsi(group->m_GroupName.GetText().view()));
}

// With no row selected the inputs and Append are on, so a new group can be typed. One row adds
// Insert, Update and Delete; several rows leave only Delete. A full container switches off Insert
// and Append but not Update: with a limit of 16 and 16 groups, existing groups can still be
// changed.
void CViewAlarmGroup::EnableForSelection(int selected)
{
    auto enable = [this](int id, bool on) {
        if (CWnd* control = GetDlgItem(id))
            control->EnableWindow(on ? TRUE : FALSE);
    };
    const int rows = m_list.IsWindow() ? m_list.GetItemCount() : 0;
    const bool full = groups() && groups()->GetCount() >= GetMaxGroups();
    enable(IDC_INSERT, rows > 0 && selected == 1 && !full);
    enable(IDC_UPDATE, rows > 0 && selected == 1);
    enable(IDC_DELETE, rows > 0 && selected > 0);
    enable(IDC_APPEND, selected <= 1 && !full);
    const bool input = selected <= 1;
    for (int i = 0; i < kColors; ++i)
        enable(kAlarmGroupColorBindings[i].id,
               input && (m_work.*kAlarmGroupColorBindings[i].field).IsSupportedByTerminal());
    for (int id : {IDC_ACTIVE, IDC_UNACK, IDC_GRPACK})
        enable(id, input);
    for (int id : {IDC_ACTIVE_NAME, IDC_UNACK_NAME, IDC_GRPACK_NAME})
        enable(id, input);
    if (m_nameEdit.IsWindow())
        m_nameEdit.EnableWindow(input ? TRUE : FALSE);
    if (m_activeButton.IsWindow())
        m_activeButton.EnableWindow(input && m_activeButtonEnabled);
}

void CViewAlarmGroup::LoadControls()
{
    // LoadBindings copies m_work into the members that the exchange uses, and UpdateData(FALSE)
    // moves those members into the controls. In the other order the controls would show the values
    // of the group before.
    LoadBindings();
    m_unackIO.UpdateData(0);
    m_activeIO.UpdateData(0);
    m_grpackIO.UpdateData(0);
    UpdateData(FALSE);
}

void CViewAlarmGroup::FocusFirstEdit()
{
    if (!m_nameEdit.IsWindow())
        return;
    m_nameEdit.SetFocus();
    m_nameEdit.SetSel(0, -1);
}

// ---- validation

int CViewAlarmGroup::Validate()
{
    DiaCtrlBinding failed;
    if (!ValidateBindings(failed)) {
        if (CWnd* control = failed.GetControl())
            control->SetFocus();
        return 0;
    }
    if (!m_unackIO.Validate(1) || !m_grpackIO.Validate(1) || !m_activeIO.Validate(1))
        return 0;
    Apply();
    if (m_work.Verify(nullptr))
        return 1;
    // The encoder names the field it refused: its control takes the focus.
    DProject* project = GetCurrentProject();
    Terminal* terminal = project ? project->GetTerminal() : nullptr;
    auto* encoder = terminal ? dynamic_cast<TOAlarmGroup*>(terminal->GetAlarmGroupEncoder()) : nullptr;
    DDataField* offending = nullptr;
    if (encoder) {
        // Verify on the group gives only a yes or no, so the encoder is asked again for the field.
        // The three signals are compared directly because GetBinding knows only the name and the
        // colours.
        encoder->Verify(&m_work, offending);
        DiaCtrlBinding binding;
        if (offending == &m_work.m_IOActive)
            m_activeEdit.SetFocus();
        else if (offending == &m_work.m_IOUnAck)
            m_unackEdit.SetFocus();
        else if (offending == &m_work.m_IOGrpAck)
            m_grpackEdit.SetFocus();
        else if (offending && FindBindingByField(offending, binding) && binding.GetControl())
            binding.GetControl()->SetFocus();
    }
    return 0;
}

// The reverse of LoadControls: the name is put through KeepGroupNameInCapitals after the bindings
// have stored it, so name comparisons made after Apply see the adjusted text. UpdateData(1) stores
// a signal from its controls, UpdateData(0) shows it.
void CViewAlarmGroup::Apply()
{
    StoreBindings();
    KeepGroupNameInCapitals(m_work.m_GroupName);
    m_unackIO.UpdateData(1);
    m_activeIO.UpdateData(1);
    m_grpackIO.UpdateData(1);
}

// ---- names and alarms

CString CViewAlarmGroup::workingName() const { return m_work.m_GroupName.GetText(); }

// Returns true, after a message, when the name in m_work may not be used. An update passes its own
// row, so that a group does not collide with itself; -1 means a new group with no row to except.
bool CViewAlarmGroup::refuseExistingName(int exceptRow)
{
    DAlarmGroupContainer* container = groups();
    DAlarmGroup* same = nullptr;
    if (container)
        same = m_unicode ? container->FindGroupW(m_work.m_GroupName.GetWText())
                         : container->FindGroup(workingName().c_str());
    const DAlarmGroup fresh;
    const bool isDefault = m_unicode ? m_work.m_GroupName.GetWText() == fresh.m_GroupName.GetWText()
                                     : GroupNameTextsMatch(workingName(), fresh.m_GroupName.GetText());
    if (same && exceptRow >= 0 && same == container->GetGroupAt(exceptRow))
        same = nullptr;
    if (!same && !isDefault)
        return false;
    sayNameTaken();
    return true;
}

void CViewAlarmGroup::sayNameTaken()
{
    MessageBoxWithCaption(LoadResString(IDS_GROUPNAME_EXISTS), LoadResString(IDS_WARNING_CAPTION), MB_OK);
    FocusFirstEdit();
}

// Alarms hold the name of their group, not a pointer to it, so use is found by comparing names
// over all alarms. The loop ends at the first index without an alarm, and a missing alarm
// container counts as no use.
bool CViewAlarmGroup::alarmsUse(const DAlarmGroup& group) const
{
    DAlarmContainer* alarms = GetAlarmContainer();
    for (int i = 0; alarms && alarms->GetAlarmAt(i); ++i)
        if (IsSameGroupName(alarms->GetAlarmAt(i)->m_GroupName, group.m_GroupName))
            return true;
    return false;
}

// True only if the dialog was closed with OK; callers take anything else as a refusal and drop
// their change. A null newName means that no successor is proposed. The pointer goes to the dialog
// beside the text so that the name is available in its other languages too.
bool CViewAlarmGroup::runDeletion(const DAlarmGroup& group, const DMultiLangString* newName)
{
    std::unique_ptr<CDiaLrmGrpDeletion> dialog;
    if (m_unicode)
        dialog = std::make_unique<CDiaLrmGrpDeletion>(group.m_GroupName.GetWText(),
                                                      newName ? newName->GetWText() : CStringW(), this, newName);
    else
        dialog = std::make_unique<CDiaLrmGrpDeletion>(group.m_GroupName.GetText(),
                                                      newName ? newName->GetText() : CString(), this, newName);
    return dialog->DoModal() == IDOK;
}

DAlarmGroup* CViewAlarmGroup::placeWorkingGroup(int row)
{
    DAlarmGroupContainer* container = groups();
    if (!container)
        return nullptr;
    DAlarmGroup* placed = nullptr;
    if (row < 0) {
        SetTextCopyMode(1);
        placed = container->AddGroupCopy(&m_work);
        SetTextCopyMode(2);
    } else {
        placed = container->InsertGroupCopyAt(row, &m_work);
    }
    if (!placed) {
        sayNameTaken();
        return nullptr;
    }
    // The alarms of the stand-in group go somewhere first: the new group
    // is there to take them, in every language.
    DAlarmGroup* standIn =
        m_unicode ? container->FindGroupW(CStringW(u"DEFAULT")) : container->FindGroup(kAlarmGroupDefaultName);
    if (standIn && standIn != placed && alarmsUse(*standIn) && !runDeletion(*standIn, &placed->m_GroupName)) {
        // The new group was needed as the target for the dialog, so after a cancel it is taken out
        // again.
        if (POSITION where = container->Find(placed))
            container->DeleteAt(where);
        return nullptr;
    }
    return placed;
}

// OnAppend, OnInsert, OnUpdateRow and OnEditPaste send their hint about a single group only while
// one of these two views is open.
bool CViewAlarmGroup::referenceViewsOpen() const { return FindView(VIEW_IO_XREF, 0) || FindView(VIEW_TEST_RESULTS, 0); }

void CViewAlarmGroup::tellViews(int hint, CObject* object) { UpdateActiveDocViews(this, hint, object); }

int CViewAlarmGroup::removeDefaultGroup()
{
    DAlarmGroupContainer* container = groups();
    DAlarmGroup* standIn = nullptr;
    if (container)
        standIn =
            m_unicode ? container->FindGroupW(CStringW(u"DEFAULT")) : container->FindGroup(kAlarmGroupDefaultName);
    if (!standIn)
        return -1;
    // The hint has to go out before the removal, while the object it carries still exists.
    if (referenceViewsOpen())
        tellViews(HINT_OBJECT_DELETING, standIn);
    return container->RemoveDefaultGroup();
}

// ---- the row buttons

void CViewAlarmGroup::OnAppend()
{
    DAlarmGroupContainer* container = groups();
    if (!container || !m_list.IsWindow())
        return;
    if (!ValidateAndApply() || !CheckProjectMemoryForObject(GetCurrentProject(), &m_work))
        return;
    if (refuseExistingName(-1))
        return;
    const int rows = m_list.GetItemCount();
    DAlarmGroup* added = placeWorkingGroup(-1);
    if (!added)
        return;
    SetDocModified(1);
    if (removeDefaultGroup() >= 0) {
        FillList();
        SelectRow(rows - 1);
    } else {
        const int row = m_list.InsertItem(rows, FormatString("%i", rows + 1));
        WriteRowTexts(row, added);
        SelectRow(row);
    }
    SetDirty(false);
    ShowSelection();
    FocusFirstEdit();
    tellViews(HINT_ALARM_GROUPS_CHANGED, nullptr);
    if (referenceViewsOpen())
        tellViews(HINT_BLOCK_OBJECTS_CHANGED, added);
    SetDefaultButton(IDC_APPEND);
}

void CViewAlarmGroup::OnInsert()
{
    DAlarmGroupContainer* container = groups();
    if (!container || !m_list.IsWindow())
        return;
    // Without a selection there is no place to insert, so the group is appended; with several rows
    // selected the place would be ambiguous and nothing happens.
    const int selected = m_list.GetSelectedCount();
    if (selected == 0)
        return OnAppend();
    if (selected > 1)
        return;
    int position = m_list.GetSingleSelection();
    if (!ValidateAndApply() || !CheckProjectMemoryForObject(GetCurrentProject(), &m_work))
        return;
    if (refuseExistingName(-1))
        return;
    DAlarmGroup* added = placeWorkingGroup(position);
    if (!added)
        return;
    if (const int removed = removeDefaultGroup(); removed >= 0 && removed < position)
        --position;
    FillList();
    SelectRow(position);
    SetDirty(false);
    ShowSelection();
    FocusFirstEdit();
    SetDocModified(1);
    tellViews(HINT_ALARM_GROUPS_CHANGED, nullptr);
    if (referenceViewsOpen())
        tellViews(HINT_BLOCK_OBJECTS_CHANGED, added);
    SetDefaultButton(IDC_APPEND);
}

void CViewAlarmGroup::OnUpdateRow()
{
    DAlarmGroupContainer* container = groups();
    const int position = m_list.IsWindow() ? m_list.GetSingleSelection() : -1;
    DAlarmGroup* old = container && position >= 0 ? container->GetGroupAt(position) : nullptr;
    if (!old || !ValidateAndApply())
        return;
    if (refuseExistingName(position))
        return;
    const bool renamed = !IsSameGroupName(old->m_GroupName, m_work.m_GroupName);
    // The dialog is needed only if the name changes and alarms still carry the old one. It runs
    // before the container is touched, so a cancel needs no undoing.
    if (renamed && alarmsUse(*old) && !runDeletion(*old, &m_work.m_GroupName))
        return;
    // This needs the old group and so comes before SetGroupAt; from there on the code works with
    // the group that call returns.
    KeepUnchangedTexts(old, &m_work);
    SetTextCopyMode(0);
    DAlarmGroup* changed = container->SetGroupAt(position, &m_work);
    SetTextCopyMode(2);
    WriteRowTexts(position, changed);
    // The selection moves on to the next row, so groups can be updated one after another; on the
    // last row it stays.
    if (position + 1 < m_list.GetItemCount())
        m_list.SelectSingle(position + 1);
    ShowSelection();
    SetDocModified(1);
    FocusFirstEdit();
    SetDirty(false);
    tellViews(HINT_ALARM_GROUPS_CHANGED, nullptr);
    if (referenceViewsOpen())
        tellViews(HINT_SETUP_APPLIED, changed);
    SetDefaultButton(IDC_APPEND);
}

void CViewAlarmGroup::DeleteSelected(bool confirm)
{
    DAlarmGroupContainer* container = groups();
    const std::vector<int> rows = selectedRows();
    if (!container || rows.empty())
        return;
    CWaitCursor wait;
    const DAlarmGroup fresh;
    // Rows are deleted from the last to the first so that the remaining indexes stay valid. With
    // rows 1 and 3 selected, deleting 1 first would move the other group to row 2.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        DAlarmGroup* group = container->GetGroupAt(*it);
        if (!group)
            continue;
        if (IsSameGroupName(group->m_GroupName, fresh.m_GroupName))
            continue;
        tellViews(HINT_OBJECT_DELETING, group);
        bool remove = true;
        // A group in use brings up the dialog even when confirm is false, because its alarms need
        // a decision. The plain question appears only for unused groups and only if confirm is
        // true.
        if (alarmsUse(*group)) {
            // The only group leaves its alarms to the stand-in that comes
            // back in its place.
            remove = runDeletion(*group, container->GetCount() == 1 ? &fresh.m_GroupName : nullptr);
        } else if (confirm) {
            const CString name = m_unicode ? WideToMultiByte(GetAnsiCodePage(), group->m_GroupName.GetWText().view())
                                           : OemToAnsi(group->m_GroupName.GetText().view());
            const CString caption = LoadResString(IDS_ALARM_GROUP);
            remove = MessageBoxWithCaption(caption + " " + name + " " + LoadResString(IDS_GROUP_WILL_BE_DELETED),
                                           caption, MB_OKCANCEL | MB_ICONEXCLAMATION) == IDOK;
        }
        if (remove)
            container->DeleteGroupAt(*it);
    }
    tellViews(HINT_ALARM_GROUPS_CHANGED, nullptr);
    FillList();
    SetDirty(false);
    // The row that moved into the first gap is selected, or the last row if the gap was at the
    // end: with four rows and rows 2 and 3 deleted, two are left and min(2, 1) selects row 1.
    SelectRow(std::min(rows.front(), m_list.GetItemCount() - 1));
    FocusFirstEdit();
    SetDocModified(1);
    if (container->GetCount() == 0) {
        container->AddDefaultGroup();
        FillList();
        SelectRow(0);
        tellViews(HINT_ALARM_GROUPS_CHANGED, nullptr);
        if (DAlarmGroup* standIn = container->GetGroupAt(0); standIn && referenceViewsOpen())
            tellViews(HINT_BLOCK_OBJECTS_CHANGED, standIn);
    }
}

void CViewAlarmGroup::OnEditPaste()
{
    // Groups are pasted only while the list has the focus; otherwise the base class handles the
    // command.
    if (!listHasFocus())
        return CTableFormView::OnEditPaste();
    DAlarmGroupContainer* container = groups();
    if (!container || !ClipboardHasObject(this, kClipboardKind))
        return;
    std::unique_ptr<DContainer> pasted(PasteContainerFromClipboard(this, kClipboardKind));
    if (!pasted || !CheckProjectMemoryForObject(GetCurrentProject(), pasted.get()))
        return;
    std::vector<int> rows = selectedRows();
    // Several selected rows are replaced by the paste. A deletion can be cancelled in the dialog,
    // so the selection is read again instead of being taken as gone.
    if (rows.size() > 1) {
        DeleteSelected(false);
        rows = selectedRows();
    }
    int at = rows.empty() ? -1 : rows.front();
    const int first = at;
    const int most = GetMaxGroups();
    SetTextCopyMode(1);
    POSITION p;
    // The container receives copies, and the pasted container with its own objects is freed at the
    // end of the method. The loop stops quietly once the terminal's limit is reached.
    for (DBase* object = pasted->GetFirst(p); object && container->GetCount() < most; object = pasted->GetNext(p)) {
        auto* group = dynamic_cast<DAlarmGroup*>(object);
        if (!group)
            continue;
        DAlarmGroup* added = at < 0 ? container->AddGroupCopy(group) : container->InsertGroupCopyAt(at, group);
        if (!added)
            continue;
        // The place advances only after a successful insert, which keeps the pasted order:
        // starting at row 2, two groups land in rows 2 and 3 and the former row 2 becomes row 4. A
        // refused group leaves no gap.
        if (at >= 0)
            ++at;
        if (referenceViewsOpen())
            tellViews(HINT_BLOCK_OBJECTS_CHANGED, added);
    }
    SetTextCopyMode(2);
    if (container->GetCount() > 1)
        removeDefaultGroup();
    FillList();
    if (first >= 0)
        SelectRow(std::min(first, m_list.GetItemCount() - 1));
    SetDocModified(1);
}

// ---- hints

void CViewAlarmGroup::OnUpdate(CView* sender, LPARAM hint, CObject* hintObject)
{
    if (!m_list.IsWindow())
        return;
    switch (hint) {
    case HINT_REFRESH:
    case HINT_ALARM_GROUPS_CHANGED: {
        // The handlers of this view have already brought their list up to date, so its own hint is
        // ignored.
        if (sender == this)
            return;
        CListSelection kept(&m_list);
        // Refilling loses the selection, so it is taken before and restored after; ShowSelection
        // then loads the controls to match it.
        kept.Take();
        FillList();
        kept.Restore();
        ShowSelection();
        return;
    }
    case HINT_PROJECT_SETTINGS:
        colorSupport();
        return;
    case HINT_SETUP_CHANGED:
        FillList();
        return;
    default:
        CTableFormView::OnUpdate(sender, hint, hintObject);
    }
}

// Shows the three signals of m_work again and leaves the name and colour controls as they are,
// unlike LoadControls.
void CViewAlarmGroup::ReloadIOGroups()
{
    m_unackIO.UpdateData(0);
    m_activeIO.UpdateData(0);
    m_grpackIO.UpdateData(0);
}

void CViewAlarmGroup::RefreshUnicodeFonts()
{
    if (m_nameEdit.IsWindow())
        m_nameEdit.RefreshFonts();
    m_list.MakeUnicodeFont();
    m_list.Invalidate();
}
