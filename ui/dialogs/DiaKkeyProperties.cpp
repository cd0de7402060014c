/*
 * Ties the dialog's controls to a private copy of the panel and hands that copy over in two steps.
 * InitControls points two signal groups at values inside the copy, Validate and Apply pull the
 * controls into it, and Apply then overwrites the live panel. The live panel may be null; the
 * dialog then works on the copy alone.
 */
#include "ui/dialogs/DiaKkeyProperties.h"

#include "docmodel/EditionTexts.h"
#include "platform/ui/DataExchange.h"
#include "ui/framework/BindingTable.h"
#include "ui/shell/ViewManager.h"

IMPLEMENT_DYNAMIC(DiaKkeyProperties, CDiaGeneral)

DiaKkeyProperties::DiaKkeyProperties(DKkey* panel, CWnd* parent) : CDiaGeneral(IDD, parent), m_live(panel)
{
    if (panel)
        m_copy.CopyFrom(panel);
}

int DiaKkeyProperties::GetBinding(int index, DiaCtrlBinding& binding)
{
    using Row = BindingRow<DiaKkeyProperties, DKkey>;
    static constexpr Row rows[] = {{field<&DKkey::m_LEDAck>, longMember<&DiaKkeyProperties::m_ledAck>, IDC_LED_ACK}};
    return FillBinding(rows, index, *this, &m_copy, binding, this);
}

void DiaKkeyProperties::DoDataExchange(CDataExchange* dx) { DDX_Check(dx, IDC_LED_ACK, m_ledAck); }

BOOL DiaKkeyProperties::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // Both groups see each command before the base class, whose result alone is returned.
    m_groups[0].OnCommand(wParam, lParam);
    m_groups[1].OnCommand(wParam, lParam);
    return CDiaGeneral::OnCommand(wParam, lParam);
}

void DiaKkeyProperties::InitControls()
{
    CDiaGeneral::InitControls();
    const int station = m_live ? int(m_live->m_Station.GetValue()) : int(m_copy.m_Station.GetValue());
    SetWindowText(FormatString("%s %d", GetEditionText(22).c_str(), station));
    struct Ids {
        UINT label, edit, button, name;
        DIOValue* value;
    };
    // The last entry points into m_copy, so a group's UpdateData(1) changes the copy and not the
    // live panel.
    const Ids ids[2] = {{IDC_ENABLE_LABEL, IDC_ENABLE, IDC_ENABLE_BUTTON, IDC_ENABLE_NAME, &m_copy.m_IOEnable},
                        {IDC_DIM_LABEL, IDC_DIM, IDC_DIM_BUTTON, IDC_DIM_NAME, &m_copy.m_IODim}};
    for (int i = 0; i < 2; ++i) {
        m_edits[i].SubclassDlgItem(ids[i].edit, this);
        m_buttons[i].SubclassDlgItem(ids[i].button, this);
        m_groups[i].Init(GetDlgItem(int(ids[i].label)), &m_edits[i], &m_buttons[i], nullptr, nullptr,
                         GetDlgItem(int(ids[i].name)), ids[i].value);
    }
    SetDirty(0);
}

int DiaKkeyProperties::Validate()
{
    StoreBindings();
    // Both groups are stored before either is checked, so a failure in the first still leaves the
    // second one's entry in the copy.
    for (CIOControls& group : m_groups)
        group.UpdateData(1);
    for (CIOControls& group : m_groups)
        if (!group.ValidateWithFocus())
            return 0;
    return 1;
}

void DiaKkeyProperties::Apply()
{
    CDiaGeneral::Apply();
    for (CIOControls& group : m_groups)
        group.UpdateData(1);
    // Comes last, because CopyFrom takes over only what the groups have already stored in m_copy.
    if (m_live)
        m_live->CopyFrom(&m_copy);
}

void DiaKkeyProperties::UpdateViews()
{
    // The hint carries the live panel, so views see the new values only once Apply has run.
    if (m_live)
        UpdateActiveDocViews(nullptr, HINT_SETUP_APPLIED, m_live);
}

bool RunKeyPanelPropertiesDialog(DKkey* panel)
{
    DiaKkeyProperties dialog(panel);
    return dialog.DoModal() == IDOK;
}
