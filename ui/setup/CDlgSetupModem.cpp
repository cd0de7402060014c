/*
 * Edits the modem settings on a copy taken in the constructor. A binding table links the dial
 * mode, init string, timeout and phone numbers to dialog members, while the control register goes
 * through its own I/O group. Validate moves both into the copy and verifies it, and Apply writes
 * the copy over the live settings.
 */
#include "ui/setup/CDlgSetupModem.h"

#include "platform/ui/DataExchange.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/DSetup.h"
#include "project/Globals.h"
#include "ui/framework/BindingTable.h"
#include "ui/framework/CharFilters.h"

IMPLEMENT_DYNAMIC(CDlgSetupModem, CDiaGeneral)

namespace {

DSetupModem* SetupModemLive()
{
    DProject* project = GetProject();
    DSetup* setup = project ? project->GetSetup() : nullptr;
    return setup ? setup->GetMemberAs<DSetupModem>(DSetup::MODEM) : nullptr;
}

// The dial-mode radios: "Pulse" (index 0) is value 1, "Tone" value 2.
int SetupModemIndexToValue(unsigned index) { return index == 1 ? DSetupModem::Tone : DSetupModem::Pulse; }
// Any other value gives -1, which leaves both radio buttons unchecked.
int SetupModemValueToIndex(unsigned value)
{
    return value == DSetupModem::Pulse ? 0 : value == DSetupModem::Tone ? 1 : -1;
}

int SetupModemIsDigit(unsigned char c) { return c >= '0' && c <= '9' ? 1 : 0; }

} // namespace

CDlgSetupModem::CDlgSetupModem(CWnd* parent) : CDiaGeneral(IDD, parent), m_live(SetupModemLive())
{
    if (m_live)
        m_copy.CopyFrom(m_live);
}

int CDlgSetupModem::GetBinding(int index, DiaCtrlBinding& binding)
{
    using Row = BindingRow<CDlgSetupModem, DSetupModem>;
    using Block = BindingBlock<CDlgSetupModem, DSetupModem>;
    static constexpr Row settings[] = {
        Row{field<&DSetupModem::m_DialMode>, longMember<&CDlgSetupModem::m_dialMode>, IDC_PULSE}
            .maps(SetupModemIndexToValue, SetupModemValueToIndex)
            .items({IDC_DIAL_FRAME, IDC_TONE}),
        Row{limitedField<&DSetupModem::m_Init>, member<&CDlgSetupModem::m_init>, IDC_INIT}.items({IDC_INIT_LABEL}),
        Row{field<&DSetupModem::m_TimeOut>, ulongMember<&CDlgSetupModem::m_timeOut>, IDC_TIMEOUT}.items(
            {IDC_TIMEOUT_LABEL}),
    };
    // One row stands for all phone numbers. DoDataExchange reaches edit n as IDC_PHONE_FIRST + n,
    // so those ids must stay consecutive.
    static constexpr Row phones[] = {
        Row{limitedField<&DSetupModem::m_PhoneNo>, member<&CDlgSetupModem::m_phone>, IDC_PHONE_FIRST}.items(
            {IDC_PHONE_LABEL_FIRST}),
    };
    static constexpr Block blocks[] = {{settings}, {phones, DSetupModem::PHONE_NUMBERS}};
    return FillBinding(blocks, index, *this, &m_copy, binding, this);
}

void CDlgSetupModem::DoDataExchange(CDataExchange* dx)
{
    DDX_Radio(dx, IDC_PULSE, m_dialMode);
    DDX_Text(dx, IDC_INIT, m_init);
    DDX_Text(dx, IDC_TIMEOUT, m_timeOut);
    // The range is checked only while the edit is enabled; otherwise a value the user cannot
    // change could block OK. When it is enabled, 15 and 600 pass, 14 and 601 are refused.
    CWnd* timeOut = GetDlgItem(IDC_TIMEOUT);
    if (timeOut && timeOut->IsWindowEnabled())
        DDV_MinMaxUInt(dx, m_timeOut, 15, 600);
    for (int n = 0; n < DSetupModem::PHONE_NUMBERS; ++n)
        DDX_Text(dx, IDC_PHONE_FIRST + n, m_phone[n]);
}

BOOL CDlgSetupModem::OnCommand(WPARAM wParam, LPARAM lParam)
{
    m_control.OnCommand(wParam, lParam);
    return CDiaGeneral::OnCommand(wParam, lParam);
}

void CDlgSetupModem::InitControls()
{
    CDiaGeneral::InitControls();
    if (CWnd* edit = GetDlgItem(IDC_TIMEOUT))
        SubclassEditProc(edit, SetupModemIsDigit, false);
    // The edit and button are attached to their windows before the group receives pointers to
    // them.
    m_controlEdit.SubclassDlgItem(IDC_CONTROL, this);
    m_controlButton.SubclassDlgItem(IDC_CONTROL_BUTTON, this);
    m_control.Init(GetDlgItem(IDC_CONTROL_LABEL), &m_controlEdit, &m_controlButton, nullptr, nullptr,
                   GetDlgItem(IDC_CONTROL_NAME), &m_copy.m_ControlBlockReg);
}

int CDlgSetupModem::Validate()
{
    if (!CDiaGeneral::Validate())
        return 0;
    if (!m_control.ValidateWithFocus())
        return 0;
    // Verify looks only at m_copy, so the bound members and the register must both be stored
    // before it runs.
    StoreBindings();
    m_control.UpdateData(1);
    if (!m_copy.Verify(nullptr)) {
        DiaCtrlBinding bound;
        DDataField* offending = m_copy.GetOffendingField();
        // The register has no row in the binding table, so FindBindingByField could not lead to
        // its edit; it is tested separately.
        if (offending == &m_copy.m_ControlBlockReg)
            m_controlEdit.SetFocus();
        else if (offending && FindBindingByField(offending, bound) && bound.GetControl())
            bound.GetControl()->SetFocus();
        return 0;
    }
    return 1;
}

void CDlgSetupModem::Apply()
{
    CDiaGeneral::Apply();
    m_control.UpdateData(1);
    // The live settings change only here, all fields at once.
    if (m_live)
        m_live->CopyFrom(&m_copy);
}

bool RunModemSettingsDialog()
{
    if (!SetupModemLive())
        return false;
    CDlgSetupModem dialog;
    return dialog.DoModal() == IDOK;
}
