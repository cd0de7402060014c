/*
 * Settles what becomes of the alarms of a group that is going away: they move to another group or
 * are deleted. The constructor used decides between byte and wide names, and m_unicode then
 * selects the matching set of names in every method. OnInitDialog offers the project's other
 * groups and any proposed new name in a combo box. OnMove turns the choice into a target name and
 * passes it to the group container, while OnDelete removes the alarms; both then notify the views
 * and end the dialog with IDOK.
 */
#include "ui/dialogs/CDiaLrmGrpDeletion.h"

#include "docmodel/DMultiLangString.h"
#include "platform/base/CodePage.h"
#include "platform/base/MessageBox.h"
#include "platform/base/ResourceStrings.h"
#include "project/DAlarm.h"
#include "project/DAlarmContainer.h"
#include "project/DAlarmGroup.h"
#include "strings/docmodel.h"
#include "strings/tableviews.h"
#include "ui/framework/CUniCodeEdit.h"
#include "ui/framework/OemText.h"
#include "ui/shell/ViewManager.h"

#include <tuple>
#include <vector>

IMPLEMENT_DYNAMIC(CDiaLrmGrpDeletion, CDialog)

CDiaLrmGrpDeletion::CDiaLrmGrpDeletion(const CString& oldName, const CString& newName, CWnd* parent,
                                       const DMultiLangString* proposed)
    : CDialog(IDD, parent), m_unicode(false), m_old(oldName), m_new(newName), m_proposed(proposed)
{
}

// Fills the wide names only; the byte names stay empty, so m_unicode must be checked before either
// pair is used. As in the other constructor, proposed is kept as a pointer and has to outlive the
// dialog.
CDiaLrmGrpDeletion::CDiaLrmGrpDeletion(const CStringW& oldName, const CStringW& newName, CWnd* parent,
                                       const DMultiLangString* proposed)
    : CDialog(IDD, parent), m_unicode(true), m_oldW(oldName), m_newW(newName), m_proposed(proposed)
{
}

int CDiaLrmGrpDeletion::addGroup(const CString& name, const CStringW& wide)
{
    // The combo shows the name; the entry keeps it as the project stores
    // it.
    const int index = m_unicode ? m_groups.AddStringW(wide) : m_groups.AddString(OemTextForControl(name, &m_groups));
    // Item data is the entry's index in both name lists, so the first name gets 0, wherever the
    // combo places it. A name the combo refuses enters neither list, which keeps the indexes
    // matching.
    if (index >= 0) {
        m_groups.SetItemData(index, m_names.size());
        m_names.push_back(name);
        m_wideNames.push_back(wide);
    }
    return index;
}

BOOL CDiaLrmGrpDeletion::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_groups.SubclassDlgItem(IDC_GROUPS, this);
    m_groups.SetUnicodeMode(m_unicode ? 1 : 0);
    if (m_unicode)
        m_groups.EnableUnicodeFont(1);
    m_newEdit.SubclassDlgItem(IDC_NEW_NAME, this);
    m_oldEdit.SubclassDlgItem(IDC_OLD_NAME, this);
    for (auto [edit, text, wide] : {std::tuple{&m_newEdit, &m_new, &m_newW}, std::tuple{&m_oldEdit, &m_old, &m_oldW}}) {
        if (m_unicode) {
            edit->SetUnicodeMode(1);
            edit->SetWideText(*wide);
        } else {
            // Names are held as OEM text and converted only for an edit control that needs it.
            edit->SetWindowText(NeedsOemConversion(edit) ? OemToAnsi(text->view()) : *text);
        }
    }

    m_groups.ResetContent();
    m_names.clear();
    m_wideNames.clear();
    // GetGroupAt ends the loop with null. The group being left is skipped, as it cannot be its own
    // target.
    if (DAlarmGroupContainer* groups = GetAlarmGroupContainer())
        for (int i = 0; DAlarmGroup* group = groups->GetGroupAt(i); ++i)
            if (!namesOld(group->m_GroupName))
                addGroup(group->m_GroupName.GetText(), group->m_GroupName.GetWText());

    // Nothing is chosen until the user chooses, or a new name is proposed.
    m_groups.SetCurSel(-1);
    const bool proposed = m_unicode ? !m_newW.IsEmpty() : !m_new.IsEmpty();
    if (proposed) {
        // A target the project already holds is listed once.
        int index = -1;
        if (m_unicode)
            index = m_groups.FindStringExactW(-1, m_newW);
        else
            index = m_groups.FindStringExact(-1, OemTextForControl(m_new, &m_groups));
        // Not found among the groups, so the proposed name becomes an entry of its own and can be
        // chosen like them.
        if (index < 0)
            index = addGroup(m_new, m_newW);
        m_groups.SetCurSel(index);
    }
    for (int id : {int(IDC_NEW_LABEL), int(IDC_NEW_NAME)})
        if (CWnd* control = GetDlgItem(id))
            control->EnableWindow(proposed ? TRUE : FALSE);
    m_groups.SetFocus();
    // FALSE tells Windows that the focus was set here and must not be moved to the first control.
    return FALSE;
}

// False means that nothing usable is chosen. In wide mode only wide is filled; in byte mode name
// gets the capitals while wide keeps the stored text.
bool CDiaLrmGrpDeletion::chosenTarget(CString& name, CStringW& wide)
{
    const int selected = m_groups.GetCurSel();
    if (selected < 0)
        return false;
    const std::uintptr_t index = m_groups.GetItemData(selected);
    if (index >= m_names.size())
        return false;
    wide = m_wideNames[index];
    if (m_unicode)
        return !wide.IsEmpty();
    // Group names are kept in capitals, as the group view keeps them; the
    // letters the capitals leave as they are keep their bytes.
    name = OemTextToUpper(OemTextFromControl(m_groups.GetLBText(selected), &m_groups, m_names[index]).view());
    return !name.IsEmpty();
}

// The exact comparison that picks the alarms to move or delete, and the entry to leave out of the
// combo.
bool CDiaLrmGrpDeletion::namesOld(const DMultiLangString& name) const
{
    return m_unicode ? name.GetWText() == m_oldW : name.GetText() == m_old;
}

// The proposed name comes before a group of the same name. Null means that the target is neither,
// and OnMove then builds a name itself.
const DMultiLangString* CDiaLrmGrpDeletion::targetName(const CString& name, const CStringW& wide) const
{
    if (m_proposed && (m_unicode ? wide == m_newW : GroupNameTextsMatch(name, m_new)))
        return m_proposed;
    DAlarmGroupContainer* groups = GetAlarmGroupContainer();
    DAlarmGroup* group = !groups ? nullptr : m_unicode ? groups->FindGroupW(wide) : groups->FindGroup(name.c_str());
    return group ? &group->m_GroupName : nullptr;
}

void CDiaLrmGrpDeletion::OnMove()
{
    CString target;
    CStringW targetW;
    if (!chosenTarget(target, targetW)) {
        MessageBoxWithCaption(LoadResString(IDS_FIELD_NOT_BLANK), LoadResString(IDS_LRMGRP_ERROR_CAPTION),
                              MB_OK | MB_ICONEXCLAMATION);
        m_groups.SetFocus();
        return;
    }
    // The alarms take the target's name in every language, as a renamed
    // group's alarms do: never a write into the entry they may share with
    // the group they leave. A name that is neither a group nor the
    // proposed one gets a text of its own.
    DFGroupName named;
    const DMultiLangString* name = targetName(target, targetW);
    // name may point at named, so named is declared outside this block and lives until the
    // references are renamed.
    if (!name) {
        if (m_unicode)
            named.SetWText(targetW, 0);
        else
            named.SetText(target, 0);
        name = &named;
    }
    if (DAlarmGroupContainer* groups = GetAlarmGroupContainer())
        groups->RenameReferences([this](const DMultiLangString& held) { return namesOld(held); }, *name, true);
    UpdateActiveDocViews(nullptr, HINT_ALARM_GROUP_DELETED, nullptr);
    EndDialog(IDOK);
}

void CDiaLrmGrpDeletion::OnDelete()
{
    // Runs from the end because a deletion shifts the later alarms down: after index 3 of 5 is
    // deleted, the old 4 sits at 3, but it has been checked already. Going upwards would skip it.
    if (DAlarmContainer* alarms = GetAlarmContainer())
        for (int i = alarms->GetCount() - 1; i >= 0; --i)
            if (DAlarm* alarm = alarms->GetAlarmAt(i); alarm && namesOld(alarm->m_GroupName))
                alarms->DeleteAlarmAt(i);
    UpdateActiveDocViews(nullptr, HINT_ALARM_GROUP_DELETED, nullptr);
    EndDialog(IDOK);
}

BOOL CDiaLrmGrpDeletion::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = int(wParam & 0xFFFF);
    const UINT code = UINT((wParam >> 16) & 0xFFFF);
    // Both buttons are finished here and do not reach the base class. After OnMove the dialog may
    // still be open, if no target was chosen.
    if (code == BN_CLICKED && id == IDC_MOVE)
        return OnMove(), TRUE;
    if (code == BN_CLICKED && id == IDC_DELETE)
        return OnDelete(), TRUE;
    return CDialog::OnCommand(wParam, lParam);
}
