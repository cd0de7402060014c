/*
 * Edits the parameters of the two built-in ports, the assignment of services to ports, and the
 * no-protocol control values, each in its own modal dialog. The parameter dialog reads the
 * project's port object into members and writes it in Apply. The selection and no-protocol dialogs
 * work on a private copy, so Cancel leaves the project untouched. The parity conversions are
 * shared with the port dialog in CDiaSetupPort.cpp. The launchers at the end run a dialog only
 * when the project has a setup.
 */
#include "ui/setup/CDiaSetupPortParam.h"

#include "docmodel/EditionTexts.h"
#include "docmodel/ErrorRecord.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataExchange.h"
#include "project/DCommPort.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/DSetup.h"
#include "ui/framework/ComboFill.h"
#include "ui/shell/ViewManager.h"

#include <initializer_list>

IMPLEMENT_DYNAMIC(CDiaSetupPortParam, CDiaGeneral)
IMPLEMENT_DYNAMIC(CDiaSetupPortSelection, CDiaGeneral)
IMPLEMENT_DYNAMIC(CDiaSetupNoProt, CDiaGeneral)

namespace {

DSetup* PortParamSetup()
{
    DProject* project = GetProject();
    return project ? project->GetSetup() : nullptr;
}

// Port 2 gives the RS-422 configuration and any other number the RS-232 one, matching how the
// dialog constructor reduces its port number. Null without a project setup.
DPortConfig* PortParamConfig(int port)
{
    DSetup* setup = PortParamSetup();
    return setup ? setup->GetMemberAs<DPortConfig>(port == 2 ? DSetup::RS422_CONFIG : DSetup::RS232_CONFIG) : nullptr;
}

// A radio index from a stored value and its first value; no selection for
// a value the radios do not show.
int PortParamRadioIndex(int value, int first, int count)
{
    // For data bits, with first 7 and count 2, a stored 8 gives index 1, while 9 gives 2, which is
    // outside the group and becomes -1.
    const int index = value - first;
    return index >= 0 && index < count ? index : -1;
}

void PortParamEnable(CWnd* dialog, std::initializer_list<int> ids, bool on)
{
    for (int id : ids)
        if (CWnd* control = dialog->GetDlgItem(id))
            control->EnableWindow(on ? TRUE : FALSE);
}

void PortParamFocus(CWnd* dialog, int id)
{
    if (CWnd* control = dialog->GetDlgItem(id))
        control->SetFocus();
}

} // namespace

// Turns the parity radio index into the stored value. Any other index, including -1 for no
// selection, gives 0, which the Validate methods read as "nothing chosen".
int ParityIndexToValue(int index)
{
    switch (index) {
    case 0:
        return DFParity::None;
    case 1:
        return DFParity::Even;
    case 2:
        return DFParity::Odd;
    default:
        return 0;
    }
}

// The reverse of ParityIndexToValue. A stored value without a radio button gives -1, so the group
// starts with nothing selected.
int ParityValueToIndex(int value)
{
    switch (value) {
    case DFParity::None:
        return 0;
    case DFParity::Even:
        return 1;
    case DFParity::Odd:
        return 2;
    default:
        return -1;
    }
}

// ---- Port parameters

CDiaSetupPortParam::CDiaSetupPortParam(int port, CWnd* parent)
    : CDiaGeneral(IDD, parent), m_config(PortParamConfig(port)), m_other(PortParamConfig(port == 2 ? 1 : 2)),
      m_port(port == 2 ? 2 : 1)
{
}

// The list texts and radio indexes held here are what Validate checks and Apply stores; the
// project's object is not touched during the exchange.
void CDiaSetupPortParam::DoDataExchange(CDataExchange* dx)
{
    DDX_CBString(dx, IDC_BAUD, m_baudText);
    DDX_CBString(dx, IDC_CONNECTION, m_connectionText);
    DDX_Radio(dx, IDC_PARITY_NONE, m_parity);
    DDX_Radio(dx, IDC_DATABITS_7, m_dataBits);
    DDX_Radio(dx, IDC_STOPBITS_1, m_stopBits);
}

// Loads the stored configuration into the members. Without a configuration they keep their initial
// values, and Validate later refuses OK.
void CDiaSetupPortParam::PreInitDialog()
{
    CDiaGeneral::PreInitDialog();
    if (!m_config)
        return;
    DPortConfig& c = *m_config;
    if (c.m_Baudrate.IsSupportedByTerminal())
        m_baudText = c.m_Baudrate.GetText();
    if (c.m_Connection.IsSupportedByTerminal())
        m_connectionText = c.m_Connection.GetText();
    m_parity = ParityValueToIndex(c.m_Parity.GetValue());
    m_dataBits = PortParamRadioIndex(int(c.m_DataBits.GetValue()), 7, 2);
    m_stopBits = PortParamRadioIndex(int(c.m_StopBits.GetValue()), 1, 2);
}

// Fills the lists the terminal supports and disables the rest together with their labels.
void CDiaSetupPortParam::InitControls()
{
    CDiaGeneral::InitControls();
    if (!m_config)
        return;
    DPortConfig& c = *m_config;
    const bool connection = c.m_Connection.IsSupportedByTerminal() != 0;
    // A terminal that lets the connection type be chosen cannot name a port after its connector,
    // so the caption is then "Port1" or "Port2" instead of "RS-232C" or "RS-422".
    SetWindowText(connection ? (m_port == 2 ? "Port2" : "Port1") : (m_port == 2 ? "RS-422" : "RS-232C"));
    auto* baud = static_cast<CComboBox*>(GetDlgItem(IDC_BAUD));
    if (c.m_Baudrate.IsSupportedByTerminal()) {
        baud->ResetContent();
        FillAndSelectEnumCombo(baud, c.m_Baudrate);
    } else {
        PortParamEnable(this, {IDC_BAUD, IDC_BAUD_LABEL}, false);
    }
    auto* types = static_cast<CComboBox*>(GetDlgItem(IDC_CONNECTION));
    if (connection) {
        types->ResetContent();
        FillAndSelectEnumCombo(types, c.m_Connection);
        // Each list entry also gets its enum value as item data. The value is found by parsing the
        // entry's own text, so it stays right whatever order or subset the list has.
        for (int i = 0; i < types->GetCount(); ++i) {
            DPortConfig::ConnectionField item;
            item.FromString(types->GetLBText(i));
            types->SetItemData(i, std::uintptr_t(item.GetValue()));
        }
    } else {
        PortParamEnable(this, {IDC_CONNECTION, IDC_CONNECTION_LABEL}, false);
    }
    if (!c.m_Parity.IsSupportedByTerminal())
        PortParamEnable(this, {IDC_PARITY_FRAME, IDC_PARITY_NONE, IDC_PARITY_EVEN, IDC_PARITY_ODD}, false);
    if (!c.m_DataBits.IsSupportedByTerminal())
        PortParamEnable(this, {IDC_DATABITS_FRAME, IDC_DATABITS_7, IDC_DATABITS_8}, false);
    if (!c.m_StopBits.IsSupportedByTerminal())
        PortParamEnable(this, {IDC_STOPBITS_FRAME, IDC_STOPBITS_1, IDC_STOPBITS_2}, false);
}

// Checks the entries in turn, stops at the first that fails and puts the focus on it. Only
// supported fields are compared with the terminal's allowed values.
int CDiaSetupPortParam::Validate()
{
    if (!CDiaGeneral::Validate() || !m_config)
        return 0;
    DPortConfig& c = *m_config;
    if (c.m_Baudrate.IsSupportedByTerminal() && !c.m_Baudrate.IsValidText(m_baudText)) {
        PortParamFocus(this, IDC_BAUD);
        return 0;
    }
    if (c.m_Connection.IsSupportedByTerminal() && !c.m_Connection.IsValidText(m_connectionText)) {
        PortParamFocus(this, IDC_CONNECTION);
        return 0;
    }
    // An index without a parity value becomes 0 and is refused below before IsAllowed is asked.
    const int parity = ParityIndexToValue(m_parity);
    if (c.m_Parity.IsSupportedByTerminal() && (parity == 0 || !c.m_Parity.IsAllowed(parity))) {
        PortParamFocus(this, IDC_PARITY_FRAME);
        return 0;
    }
    // The radio index is checked as the number it stands for: index 0 as "7" and index 1 as "8".
    if (c.m_DataBits.IsSupportedByTerminal() &&
        (m_dataBits < 0 || !c.m_DataBits.IsValidText(FormatString("%d", m_dataBits + 7)))) {
        PortParamFocus(this, IDC_DATABITS_FRAME);
        return 0;
    }
    if (m_stopBits < -1 || m_stopBits > 1) {
        PortParamFocus(this, IDC_STOPBITS_FRAME);
        return 0;
    }
    return 1;
}

// Stores the accepted entries in the project's configuration and skips the fields the terminal
// does not support.
void CDiaSetupPortParam::Apply()
{
    CDiaGeneral::Apply();
    if (!m_config)
        return;
    DPortConfig& c = *m_config;
    if (c.m_Connection.IsSupportedByTerminal()) {
        // The two built-in ports never keep one connection type.
        if (m_other && m_other->m_Connection.GetText() == m_connectionText)
            m_other->m_Connection.SetValue(m_port == 1 ? DPortConfig::RS422 : DPortConfig::RS232);
        c.m_Connection.FromString(m_connectionText);
    }
    if (c.m_Baudrate.IsSupportedByTerminal())
        c.m_Baudrate.FromString(m_baudText);
    if (c.m_Parity.IsSupportedByTerminal())
        c.m_Parity.SetValue(ParityIndexToValue(m_parity));
    // Adding 7 undoes the subtraction in PreInitDialog, so index 1 is stored as 8.
    if (c.m_DataBits.IsSupportedByTerminal())
        c.m_DataBits.SetValue(unsigned(m_dataBits + 7));
    if (c.m_StopBits.IsSupportedByTerminal())
        c.m_StopBits.SetValue(unsigned(m_stopBits + 1));
}

// ---- Port selections

CDiaSetupPortSelection::CDiaSetupPortSelection(CWnd* parent) : CDiaGeneral(IDD, parent)
{
    // The dialog edits m_copy from here on. Without a setup the copy keeps its default contents
    // and Apply has nothing to write to.
    DSetup* setup = PortParamSetup();
    if (auto* current = setup ? setup->GetMemberAs<DPortSel>(DSetup::PORT_SELECTION) : nullptr)
        m_copy.CopyFrom(current);
    // The handler captures the row by value because the vector from Rows() is gone after the loop.
    // The row's field pointer stays good, as it points into m_copy, which lives as long as the
    // dialog.
    for (const Row& row : Rows())
        OnNotify(row.combo, CBN_SELENDOK, [this, row] { OnSelected(row); });
}

// The table behind every loop in this dialog: the field in m_copy, its combo and its label. It is
// built anew on each call and holds pointers into m_copy, not values. Its order also decides which
// faulty row Validate reports first.
std::vector<CDiaSetupPortSelection::Row> CDiaSetupPortSelection::Rows()
{
    DPortSel& s = m_copy;
    return {
        {&s.m_PrinterPort, IDC_PRINTER, 985},   {&s.m_NoProtPort, IDC_NOPROT, 987},
        {&s.m_HMIToolsPort, IDC_TOOLS, 993},    {&s.m_PLCPort, IDC_PLC1, 989},
        {&s.m_PLC2Port, IDC_PLC2, 1003},        {&s.m_TranspModePort, IDC_TRANSP, 991},
        {&s.m_NetPort, IDC_NETWORK, 995},       {&s.m_TCPIPConn1Port, IDC_TCPIP1, 997},
        {&s.m_TCPIPConn2Port, IDC_TCPIP2, 999}, {&s.m_ModemPort, IDC_MODEM, 1001},
        {&s.m_KeylanePort, IDC_KEYLANE, 1005},
    };
}

CComboBox* CDiaSetupPortSelection::Combo(UINT id) { return static_cast<CComboBox*>(GetDlgItem(int(id))); }

// Supported rows get a filled list with the copy's port selected; for the others both the combo
// and the label are disabled.
void CDiaSetupPortSelection::InitControls()
{
    CDiaGeneral::InitControls();
    SetDlgItemText(IDC_TOOLS_LABEL, GetEditionText(11));
    SetDlgItemText(IDC_KEYLANE_LABEL, GetEditionText(23));
    for (const Row& row : Rows()) {
        CComboBox* combo = Combo(row.combo);
        if (row.field->IsSupportedByTerminal()) {
            combo->ResetContent();
            FillAndSelectEnumCombo(combo, *row.field);
        } else {
            PortParamEnable(this, {int(row.combo), int(row.label)}, false);
        }
    }
}

// Reads the combo texts into m_copy, not into the project. Unsupported rows keep the values copied
// in the constructor.
void CDiaSetupPortSelection::StoreTexts()
{
    for (const Row& row : Rows())
        if (row.field->IsSupportedByTerminal())
            row.field->FromString(GetDlgItemText(int(row.combo)));
}

// Runs when the user accepts an entry in one of the lists. It stores the choice, lets the copy
// settle the assignment and then shows the result in all supported combos.
void CDiaSetupPortSelection::OnSelected(const Row& row)
{
    CComboBox* combo = Combo(row.combo);
    const int index = combo->GetCurSel();
    if (index < 0)
        return;
    // Used only to turn the entry's text into a port value for AssignPort; the row's own field is
    // set separately below.
    DPortSel::PLCPortField kind;
    kind.FromString(combo->GetLBText(index));
    StoreTexts();
    // Must follow StoreTexts: the chosen entry is read from the list by index and so wins over
    // whatever text the combo still shows.
    row.field->FromString(combo->GetLBText(index));
    m_copy.AssignPort(row.field, kind.GetValue());
    // AssignPort works on the whole copy, so each supported combo is selected again from its
    // field; otherwise a change to another row would stay invisible and the next StoreTexts would
    // undo it.
    for (const Row& r : Rows())
        if (r.field->IsSupportedByTerminal())
            SelectComboByFieldText(Combo(r.combo), *r.field);
}

// Works in two stages: first each text on its own, then the assignment as a whole.
int CDiaSetupPortSelection::Validate()
{
    if (!CDiaGeneral::Validate())
        return 0;
    for (const Row& row : Rows())
        if (row.field->IsSupportedByTerminal() && !row.field->IsValidText(GetDlgItemText(int(row.combo)))) {
            PortParamFocus(this, int(row.combo));
            return 0;
        }
    // The texts go into the copy only after each has passed, and they must be there before Verify,
    // which judges the copy and not the controls.
    StoreTexts();
    if (!m_copy.Verify(nullptr)) {
        // Verify's result names no row, so the focus goes to the first controller's combo.
        PortParamFocus(this, IDC_PLC1);
        return 0;
    }
    return 1;
}

// Replaces the project's port selection with the copy in one step, after taking the combo texts
// once more.
void CDiaSetupPortSelection::Apply()
{
    CDiaGeneral::Apply();
    StoreTexts();
    DSetup* setup = PortParamSetup();
    auto* current = setup ? setup->GetMemberAs<DPortSel>(DSetup::PORT_SELECTION) : nullptr;
    if (!current)
        return;
    // Has to come before CopyFrom, because it is given the project's selection while that still
    // holds the old ports.
    m_copy.ApplyTCPIPPortDefaults(*current);
    current->CopyFrom(&m_copy);
}

// ---- No protocol mode

CDiaSetupNoProt::CDiaSetupNoProt(CWnd* parent) : CDiaGeneral(IDD, parent)
{
    // m_live stays the project's object and m_copy is what the controls edit. Without a setup
    // m_live is null, and both Apply and UpdateViews then leave the project alone.
    DSetup* setup = PortParamSetup();
    m_live = setup ? setup->GetMemberAs<DSetupNoProt>(DSetup::NO_PROTOCOL) : nullptr;
    if (m_live)
        m_copy.CopyFrom(m_live);
}

// Both control groups see each command before the base class does. Their own results are not used;
// the return value is the base class's.
BOOL CDiaSetupNoProt::OnCommand(WPARAM wParam, LPARAM lParam)
{
    for (CIOControls& group : m_groups)
        group.OnCommand(wParam, lParam);
    return CDiaGeneral::OnCommand(wParam, lParam);
}

// Sets up two like groups, each with a label, an edit field, a button and a name field, and ties
// each to one value in m_copy.
void CDiaSetupNoProt::InitControls()
{
    CDiaGeneral::InitControls();
    struct Ids {
        UINT label, edit, button, name;
        DIOValue* value;
    };
    const Ids ids[2] = {{IDC_CTRL_LABEL, IDC_CTRL, IDC_CTRL_BUTTON, IDC_CTRL_NAME, &m_copy.m_NoProtCtrl},
                        {IDC_ON_LABEL, IDC_ON, IDC_ON_BUTTON, IDC_ON_NAME, &m_copy.m_NoProtOn}};
    // The edit and button objects are attached to their controls before Init is given pointers to
    // them. They are members because the groups go on using them while the dialog is open.
    for (int i = 0; i < 2; ++i) {
        m_edits[i].SubclassDlgItem(ids[i].edit, this);
        m_buttons[i].SubclassDlgItem(ids[i].button, this);
        m_groups[i].Init(GetDlgItem(int(ids[i].label)), &m_edits[i], &m_buttons[i], nullptr, nullptr,
                         GetDlgItem(int(ids[i].name)), ids[i].value);
    }
}

int CDiaSetupNoProt::Validate()
{
    if (!CDiaGeneral::Validate())
        return 0;
    // Both groups parse into the dialog's copy; the project's fields take
    // them only in Apply, after both passed.
    for (CIOControls& group : m_groups)
        group.UpdateData(1);
    // A separate loop, so both groups have been parsed before either is checked. The first group
    // that fails ends the check and OK is refused.
    for (CIOControls& group : m_groups)
        if (!group.ValidateWithFocus())
            return 0;
    return 1;
}

// Parses the groups into the copy again, then copies just the two fields this dialog edits; the
// rest of the project's no-protocol object stays as it is.
void CDiaSetupNoProt::Apply()
{
    CDiaGeneral::Apply();
    for (CIOControls& group : m_groups)
        group.UpdateData(1);
    if (!m_live)
        return;
    m_live->m_NoProtCtrl.CopyFrom(m_copy.m_NoProtCtrl);
    m_live->m_NoProtOn.CopyFrom(m_copy.m_NoProtOn);
}

// Tells the open document views that the no-protocol setup was applied and passes the changed
// object along; without a project object there is nothing to announce.
void CDiaSetupNoProt::UpdateViews()
{
    if (m_live)
        UpdateActiveDocViews(nullptr, HINT_SETUP_APPLIED, m_live);
}

// ---- launchers

namespace {

// Tests the setup before building the dialog, whose constructor takes its data from there. True
// means the user closed the dialog with OK.
template <class Dialog, class... Args>
bool PortParamRun(Args... args)
{
    if (!PortParamSetup())
        return false;
    Dialog dialog(args...);
    return dialog.DoModal() == IDOK;
}

} // namespace

// The argument is the port number: 1 edits the RS-232 configuration and 2, in the next launcher,
// the RS-422 one.
bool RunPortParameters1Dialog() { return PortParamRun<CDiaSetupPortParam>(1); }
bool RunPortParameters2Dialog() { return PortParamRun<CDiaSetupPortParam>(2); }
bool RunPortSelectionDialog() { return PortParamRun<CDiaSetupPortSelection>(); }
bool RunNoProtocolModeDialog() { return PortParamRun<CDiaSetupNoProt>(); }
