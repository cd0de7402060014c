/*
 * Runs the modal dialogs that collect what the link needs to connect and hands the results to the
 * connection object through its Put calls. The configuration dialog loads the stored settings,
 * shows them and takes the texts back on OK; they reach the link when ApplySettings is called
 * afterwards. The server and project pickers write to the link in their own OnOK, and the project
 * picker also opens the new-project dialog, creates the project and refills its rows. Rows are
 * texts copied from the link, so a chosen project is matched back by its texts, and the link's
 * lists are walked under ZPCDELockScope.
 */
#include "xchlink/DiaMXChangeConfiguration.h"

#include "platform/base/MessageBox.h"
#include "platform/ui/Controls.h"
#include "platform/ui/WaitCursor.h"
#include "xchlink/XchlinkSettings.h"
#include "xchlink/ZPCDEInterface.h"

#include <unistd.h>

#include <cstring>

namespace {

// Number of stored names looked for: the keys run from 0CDEUsername to 5CDEUsername and from
// 0Server to 5Server.
constexpr int kDiaMXChangeConfigurationHistory = 6;
// Length limit for the new project's texts, set on the fields as they open and checked again in
// CDiaNewProj::OnOK.
constexpr int kDiaMXChangeConfigurationMaxText = 256;

// The margin comes off after the division: 400 pixels, 2 columns and a margin of 20 give 180 for
// each column. The count of columns must not be zero.
int DiaMXChangeConfigurationWidth(CWnd& list, int columns, int less)
{
    CRect rect;
    list.GetClientRect(rect);
    return rect.Width() / columns - less;
}

// Shares the list's width out among its columns, each less the margin;
// the list has its width once the dialog is laid out to be shown.
void DiaMXChangeConfigurationSizeColumns(COEListCtrl& list, int less)
{
    const int columns = list.GetColumnCount();
    // With no columns the body is not entered, so the width is not divided by zero. The project
    // list is in that state when it is shown after its data could not be read.
    for (int column = 0; column < columns; ++column)
        list.SetColumnWidth(column, DiaMXChangeConfigurationWidth(list, columns, less));
}

// The search starts above row 0, and a negative result means that no row is selected.
int DiaMXChangeConfigurationFirstSelected(COEListCtrl& list) { return list.GetNextItem(-1, LVNI_SELECTED); }

// The new project was not made, and why.
void DiaMXChangeConfigurationNotCreated(const CString& reason)
{
    MessageBoxWithCaption("Project could not be created.\n\n" + reason, "MXchange", MB_OK | MB_ICONEXCLAMATION);
}

// Fills a combo with the texts and selects the one equal to the text (the
// first when none is; nothing for an empty text); then shows the text.
void DiaMXChangeConfigurationFill(CComboBox* combo, const std::list<CString>& texts, const CString& text)
{
    // Combo() gives null for a control that is missing or of another kind.
    if (!combo)
        return;
    combo->ResetContent();
    for (const CString& entry : texts)
        combo->AddString(entry);
    if (!text.IsEmpty()) {
        const int at = combo->FindStringExact(-1, text);
        combo->SetCurSel(at >= 0 ? at : 0);
    }
    // This has to follow the selection, which in a combo with an edit field puts the selected
    // entry there. With the entries A and B and the text C, A is selected but C is shown.
    combo->SetWindowText(text);
}

} // namespace

CString XchlinkHostName()
{
    // The buffer is zeroed and its last byte held back, because gethostname need not terminate a
    // name that it had to cut short.
    char name[256] = {};
    if (gethostname(name, sizeof name - 1) != 0 || !name[0])
        return "127.0.0.1";
    return name;
}

// ===== "MXChange configuration"

CDiaMXChangeConfiguration::CDiaMXChangeConfiguration(ZPCDEInterface& link, CWnd* parent)
    : CDiaMXChangeBase(IDD_MXC_CONFIGURATION, parent), m_link(link)
{
}

// Null when the control does not exist or is not a combo, so the result must be tested before use.
CComboBox* CDiaMXChangeConfiguration::Combo(int id) { return dynamic_cast<CComboBox*>(GetDlgItem(id)); }

// Collects both histories in local lists and takes the lock just to hand them over, so the
// settings are not read while it is held. The front entry of each history becomes the text first
// shown. The link gets the server addresses as stored, while m_strServer gets the shown form.
void CDiaMXChangeConfiguration::LoadSettings()
{
    std::list<CString> users;
    std::list<CString> servers;
    // The first empty entry ends the history. With 0CDEUsername and 2CDEUsername set but
    // 1CDEUsername empty, one user is read.
    for (int n = 0; n < kDiaMXChangeConfigurationHistory; ++n) {
        const CString user = GetXchlinkSetting("Username", FormatString("%dCDEUsername", n));
        if (user.IsEmpty())
            break;
        users.push_back(user);
    }
    for (int n = 0; n < kDiaMXChangeConfigurationHistory; ++n) {
        const CString server = GetXchlinkSetting("Server name", FormatString("%dServer", n));
        if (server.IsEmpty())
            break;
        servers.push_back(server);
    }
    {
        ZPCDELockScope lock(m_link);
        m_link.m_listUserHistory = users;
        m_link.m_listServerHistory = servers;
    }
    // Calling front() on an empty list is undefined, so an empty history has to be turned into an
    // empty text here.
    m_strUserName = users.empty() ? CString() : users.front();
    m_strServer = servers.empty() ? CString() : ZPCDEInterface::ShownServerAddress(servers.front());
    m_bLocalConnection = GetXchlinkSettingInt("bLocalConnection", "bLocalConnection", 0);
    m_strZPProject = GetXchlinkSetting("ZPProject", "ZPProjectName");
    m_strPLCProject = GetXchlinkSetting("PLCProject name", "PLCProject");
    // A stored password is never shown.
    m_strPassword.Empty();
}

// LoadSettings must run before the controls are filled, since the texts below come from the
// members and the histories that it sets.
BOOL CDiaMXChangeConfiguration::OnInitDialog()
{
    LoadSettings();
    CDiaMXChangeBase::OnInitDialog();
    SetDlgItemText(IDC_MXC_PASSWORD, m_strPassword);
    SetDlgItemText(IDC_MXC_PLC_PROJECT, m_strPLCProject);
    SetDlgItemText(IDC_MXC_ZP_PROJECT, m_strZPProject);
    CheckDlgButton(IDC_MXC_LOCAL, m_bLocalConnection ? 1 : 0);
    if (m_bLocalConnection)
        m_strHostName = XchlinkHostName();
    FillCombos();
    UpdateLocalState();
    return TRUE;
}

// Copies the histories under the lock and fills the controls once it is released. The entries and
// the text to select both go through ShownServerAddress, so that the exact search compares texts
// of the same form.
void CDiaMXChangeConfiguration::FillCombos()
{
    std::list<CString> users;
    std::list<CString> servers;
    {
        ZPCDELockScope lock(m_link);
        users = m_link.m_listUserHistory;
        for (const CString& server : m_link.m_listServerHistory)
            servers.push_back(ZPCDEInterface::ShownServerAddress(server));
    }
    DiaMXChangeConfigurationFill(Combo(IDC_MXC_USER), users, m_strUserName);
    DiaMXChangeConfigurationFill(Combo(IDC_MXC_SERVER), servers, ZPCDEInterface::ShownServerAddress(m_strServer));
}

// Goes by m_bLocalConnection and not by the check box, so the member has to be up to date before
// the call. A local connection leaves no server to choose, hence the field and the browse button
// are disabled together.
void CDiaMXChangeConfiguration::UpdateLocalState()
{
    for (int id : {int(IDC_MXC_SERVER), int(IDC_MXC_BROWSE)})
        if (CWnd* control = GetDlgItem(id))
            control->EnableWindow(m_bLocalConnection ? FALSE : TRUE);
}

void CDiaMXChangeConfiguration::OnLocalConnection()
{
    m_bLocalConnection = IsDlgButtonChecked(IDC_MXC_LOCAL) ? 1 : 0;
    m_strHostName = XchlinkHostName();
    // Ticking the box puts this computer's name in the server field. Clearing it empties the
    // field; a server entered earlier is not brought back.
    if (CComboBox* server = Combo(IDC_MXC_SERVER))
        server->SetWindowText(m_bLocalConnection ? m_strHostName : CString());
    UpdateLocalState();
}

// The server dialog puts its choice into the link in its own OnOK, so the address is read back
// from the link and not from the dialog. After a cancel the field keeps its text.
void CDiaMXChangeConfiguration::OnBrowse()
{
    CDiaMXChangeSelectServer dialog(m_link, this);
    if (dialog.DoModal() != IDOK)
        return;
    if (CComboBox* server = Combo(IDC_MXC_SERVER))
        server->SetWindowText(ZPCDEInterface::ShownServerAddress(m_link.GetServerAddress()));
}

// The low word of wParam is the control's id and the high word its notification code. A click
// handled here returns TRUE and goes no further; other commands, those of OK and Cancel among
// them, are left to CDialog.
BOOL CDiaMXChangeConfiguration::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = int(wParam & 0xFFFF);
    if (UINT((wParam >> 16) & 0xFFFF) == BN_CLICKED) {
        if (id == IDC_MXC_LOCAL) {
            OnLocalConnection();
            return TRUE;
        }
        if (id == IDC_MXC_BROWSE) {
            OnBrowse();
            return TRUE;
        }
    }
    return CDialog::OnCommand(wParam, lParam);
}

// Takes the texts into the members while the controls still exist, because ApplySettings runs
// after the dialog has closed. Of these values just the local-connection flag is written to the
// stored settings here.
void CDiaMXChangeConfiguration::OnOK()
{
    m_bLocalConnection = IsDlgButtonChecked(IDC_MXC_LOCAL) ? 1 : 0;
    WriteXchlinkSettingInt("bLocalConnection", "bLocalConnection", m_bLocalConnection);
    m_strServer = GetDlgItemText(IDC_MXC_SERVER);
    m_strUserName = GetDlgItemText(IDC_MXC_USER);
    m_strPassword = GetDlgItemText(IDC_MXC_PASSWORD);
    m_strPLCProject = GetDlgItemText(IDC_MXC_PLC_PROJECT);
    m_strZPProject = GetDlgItemText(IDC_MXC_ZP_PROJECT);
    CDialog::OnOK();
}

// Works from the members alone, so it can be called once DoModal has returned. An empty server
// leaves the link's address as it was, whereas an empty user, password or project name replaces
// the link's value.
void CDiaMXChangeConfiguration::ApplySettings(ZPCDEInterface& link)
{
    if (!m_strServer.IsEmpty())
        link.PutServerAddress(ZPCDEInterface::NormalServerAddress(m_strServer));
    link.PutUserName(m_strUserName);
    link.PutPassword(m_strPassword);
    link.PutPLCProjectName(m_strPLCProject);
    link.PutZPProjectName(m_strZPProject);
    link.PutHostName(XchlinkHostName());
}

// ===== "Select MXChange Server"

CDiaMXChangeSelectServer::CDiaMXChangeSelectServer(ZPCDEInterface& link, CWnd* parent)
    : CDiaMXChangeBase(IDD_MXC_SELECT_SERVER, parent), m_link(link)
{
}

BOOL CDiaMXChangeSelectServer::OnInitDialog()
{
    CDiaMXChangeBase::OnInitDialog();
    m_listServers.SubclassDlgItem(IDC_MXC_SERVERS, this);
    // These are first widths; OnShowWindow shares the width out again when the list has its final
    // size.
    const int width = DiaMXChangeConfigurationWidth(m_listServers, 2, 20);
    m_nColumnName = m_listServers.InsertColumn(0, "Server name", LVCFMT_LEFT, width);
    m_nColumnDatabase = m_listServers.InsertColumn(1, "Active database", LVCFMT_LEFT, width);
    // The wait cursor and the lock below last until the function returns, so they cover both the
    // search for servers and the filling of the rows.
    CWaitCursor wait;
    ZPCDELockScope lock(m_link);
    CMXCServerList servers;
    m_link.GetCDEServerList(servers);
    while (!servers.IsEmpty()) {
        // The node taken off the list belongs to this loop from here on, and the unique_ptr frees
        // it at the end of the pass, after its texts are in the row.
        std::unique_ptr<CMXCServer> server(static_cast<CMXCServer*>(servers.RemoveHead()));
        const int row = m_listServers.InsertItem(m_listServers.GetItemCount(), server->GetName());
        m_listServers.SetItemText(row, m_nColumnDatabase, server->GetActiveDatabase());
    }
    if (m_listServers.GetItemCount() > 0)
        m_listServers.SelectItem(0, true);
    return TRUE;
}

void CDiaMXChangeSelectServer::OnShowWindow(BOOL show, UINT status)
{
    CDiaMXChangeBase::OnShowWindow(show, status);
    if (show)
        DiaMXChangeConfigurationSizeColumns(m_listServers, 20);
}

// With no row selected the link's server address and database name are both emptied, not left at
// their former values.
void CDiaMXChangeSelectServer::OnOK()
{
    const int row = DiaMXChangeConfigurationFirstSelected(m_listServers);
    m_link.PutServerAddress(row >= 0 ? m_listServers.GetItemText(row, m_nColumnName) : CString());
    m_link.PutDatabaseName(row >= 0 ? m_listServers.GetItemText(row, m_nColumnDatabase) : CString());
    CDialog::OnOK();
}

// ===== "Select project"

CDiaMXChangeSelectDBAndProj::CDiaMXChangeSelectDBAndProj(ZPCDEInterface& link, CWnd* parent)
    : CDiaMXChangeBase(IDD_MXC_SELECT_DB_AND_PROJ, parent), m_link(link)
{
}

// The projects are filled in only after the PLC types have been read. If that read does not return
// 1, the list stays empty and without columns, since FillPLCList is what inserts them.
BOOL CDiaMXChangeSelectDBAndProj::OnInitDialog()
{
    CDiaMXChangeBase::OnInitDialog();
    m_listProjects.SubclassDlgItem(IDC_MXC_DB_PROJECTS, this);
    bool types = false;
    {
        ZPCDELockScope lock(m_link);
        CMXCNodeMap scratch;
        types = m_link.GetCDEPLCType(scratch, 4) == 1;
    }
    if (types)
        FillPLCList();
    return TRUE;
}

void CDiaMXChangeSelectDBAndProj::OnShowWindow(BOOL show, UINT status)
{
    CDiaMXChangeBase::OnShowWindow(show, status);
    if (show)
        DiaMXChangeConfigurationSizeColumns(m_listProjects, 10);
}

// Has the link read its projects again, then rebuilds the rows from that list. It runs when the
// dialog opens and again after OnNew has created a project. The old rows go first, so a failed
// read leaves an empty list and no outdated rows.
void CDiaMXChangeSelectDBAndProj::FillPLCList()
{
    m_listProjects.DeleteAllItems();
    {
        ZPCDELockScope lock(m_link);
        CMXCNodeMap scratch;
        if (m_link.GetCDEProjectList(scratch, 4) != 1)
            return;
    }
    // DeleteAllItems removes rows but not columns, so a second filling must not insert the columns
    // again.
    if (!m_bColumns) {
        const int width = DiaMXChangeConfigurationWidth(m_listProjects, 3, 10);
        m_listProjects.InsertColumn(0, "ZP+ Project name", LVCFMT_LEFT, width);
        m_listProjects.InsertColumn(1, "ZP+ Project location", LVCFMT_LEFT, width);
        m_listProjects.InsertColumn(2, "PLC Project name", LVCFMT_LEFT, width);
        m_bColumns = true;
    }
    // The row to select must match the link's project in both name and PLC id, which tells apart
    // projects of one name under different PLCs.
    const CString own = m_link.GetZPProjectName();
    const int32_t ownPLC = m_link.GetPLCID();
    int selected = -1;
    // Held to the end of the function, because the project pointers below point into the link's
    // own list.
    ZPCDELockScope lock(m_link);
    const CString server = m_link.GetServerAddress();
    std::vector<std::pair<const CMXCProject*, int>> placed;
    for (POSITION pos = m_link.m_listProjects.GetHeadPosition(); pos;) {
        const CMXCProject* project = m_link.m_listProjects.At(pos);
        // Rows stand in ascending order of the project names.
        int row = 0;
        // A project goes after rows of an equal name, so equal names keep the link's order. The
        // comparison is by bytes, which puts capitals before small letters: Press, Zone, axis.
        while (row < m_listProjects.GetItemCount() &&
               std::strcmp(m_listProjects.GetItemText(row, 0), project->GetName()) <= 0)
            ++row;
        // Where the project lives, as this system writes a place on a
        // server ("//host:3294/lines/press"), in the path's own case; a
        // path given from its root ("/lines/press") adds no second slash.
        CString path = project->GetPath();
        // Backslashes are turned first so that a leading one is trimmed too: \lines\press becomes
        // /lines/press and then lines/press.
        path.Replace("\\", "/");
        path.TrimLeft('/');
        const CString location = "//" + server + "/" + path;
        CString plc = m_link.GetPLCNameFromId(project->GetPLCID());
        plc.MakeUpper();
        m_listProjects.InsertItem(row, project->GetName());
        m_listProjects.SetItemText(row, 1, location);
        m_listProjects.SetItemText(row, 2, plc);
        // A row inserted at or above the selected one moves it down: with row 2 selected, an
        // insertion at 1 makes it 3, and one at 3 leaves it at 2. This has to come before the test
        // below, or a match just placed would be moved as well.
        if (selected >= row)
            ++selected;
        if (selected < 0 && project->GetName() == own && project->GetPLCID() == ownPLC)
            selected = row;
    }
    if (m_listProjects.GetItemCount() > 0)
        m_listProjects.SelectSingle(selected >= 0 ? selected : 0);
}

// The rows hold no ids, so the PLC id is found by walking the link's projects for the same project
// and PLC names. When none matches, the id stays 0 and the link is given that.
void CDiaMXChangeSelectDBAndProj::OnOK()
{
    const int row = DiaMXChangeConfigurationFirstSelected(m_listProjects);
    m_strProjectName = row >= 0 ? m_listProjects.GetItemText(row, 0) : CString();
    m_strPLCName = row >= 0 ? m_listProjects.GetItemText(row, 2) : CString();
    long plcId = 0;
    {
        ZPCDELockScope lock(m_link);
        for (POSITION pos = m_link.m_listProjects.GetHeadPosition(); pos;) {
            const CMXCProject* project = m_link.m_listProjects.At(pos);
            // The row's PLC name was put in capitals when the list was filled, so the comparison
            // is made in capitals too.
            CString plc = m_link.GetPLCNameFromId(project->GetPLCID());
            plc.MakeUpper();
            CString wanted = m_strPLCName;
            wanted.MakeUpper();
            if (project->GetName() == m_strProjectName && plc == wanted) {
                plcId = project->GetPLCID();
                break;
            }
        }
    }
    m_link.PutZPProjectName(m_strProjectName);
    // The name is fetched again from the id, since the text in the row is in capitals and the
    // link's own spelling is wanted.
    m_link.PutPLCProjectName(m_link.GetPLCNameFromId(plcId));
    m_link.PutPLCID(int32_t(plcId));
    CDialog::OnOK();
}

BOOL CDiaMXChangeSelectDBAndProj::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (int(wParam & 0xFFFF) == IDC_MXC_NEW && UINT((wParam >> 16) & 0xFFFF) == BN_CLICKED) {
        OnNew();
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

void CDiaMXChangeSelectDBAndProj::OnNew()
{
    CDiaNewProj dialog(m_link, this);
    if (dialog.DoModal() != IDOK)
        return;
    tCDEErrCode result = CDE_OK;
    CString reason;
    {
        // The reason is fetched under the same lock as the creation, so no other holder of the
        // lock can come between them. The message is shown after the lock is released, so it is
        // not held while the user reads.
        ZPCDELockScope lock(m_link);
        // The PLC id comes from the link because CDiaNewProj::OnOK has already put the chosen
        // controller there; the other values come from the dialog's members.
        result = m_link.CreateCDEProject(dialog.m_strProjectName, dialog.m_strProjectPath, m_link.GetPLCID(),
                                         dialog.m_bOnlineChanges);
        if (result != CDE_OK)
            reason = m_link.ErrorReason(result);
    }
    // The error list has the reason from the creation already.
    if (result != CDE_OK) {
        DiaMXChangeConfigurationNotCreated(reason);
        return;
    }
    // Must precede the refill, which selects the row that matches the link's project name and PLC
    // id.
    m_link.PutZPProjectName(dialog.m_strProjectName);
    FillPLCList();
}

// ===== "Create New Project"

CDiaNewProj::CDiaNewProj(ZPCDEInterface& link, CWnd* parent)
    : CDiaMXChangeBase(IDD_MXC_NEW_PROJECT, parent), m_link(link)
{
}

BOOL CDiaNewProj::OnInitDialog()
{
    CDiaMXChangeBase::OnInitDialog();
    for (int id : {int(IDC_MXC_NEW_NAME), int(IDC_MXC_NEW_PATH)})
        if (auto* edit = dynamic_cast<CEdit*>(GetDlgItem(id)))
            edit->LimitText(kDiaMXChangeConfigurationMaxText);
    // The member starts at 1, so the box is ticked unless the member was changed before the dialog
    // opened.
    CheckDlgButton(IDC_MXC_NEW_ONLINE, m_bOnlineChanges ? 1 : 0);
    FillComboBox();
    return TRUE;
}

// Offers the PLC types that the link reads and selects the one named like the link's PLC project,
// or the first if none is. The lock is kept until the end, as the type list is walked after the
// read.
void CDiaNewProj::FillComboBox()
{
    auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(IDC_MXC_NEW_PLC));
    if (!combo)
        return;
    combo->ResetContent();
    combo->LimitText(kDiaMXChangeConfigurationMaxText);
    ZPCDELockScope lock(m_link);
    CMXCNodeMap scratch;
    const bool read = m_link.GetCDEPLCType(scratch, 4) == 1;
    if (read)
        for (POSITION pos = m_link.m_listPLCTypes.GetHeadPosition(); pos;)
            combo->AddString(static_cast<const CMXCPLCType*>(m_link.m_listPLCTypes.GetNext(pos))->GetName());
    // A store without controllers offers none to choose: the user is told
    // how one is added, rather than left with an empty list.
    SetDlgItemText(IDC_MXC_NEW_PLC_HINT, !read ? "The tag server's controllers could not be read."
                                         : combo->GetCount() == 0
                                             ? "The tag store has no controller yet. Its administrator adds one with "
                                               "\"pnf-tagstore controller NAME\"; then choose it here."
                                             : "");
    if (!read)
        return;
    if (combo->GetCount() > 0) {
        const int at = combo->FindStringExact(-1, m_link.GetPLCProjectName());
        combo->SetCurSel(at >= 0 ? at : 0);
    }
}

// Checks everything before storing anything. A refusal returns without reaching CDialog::OnOK, so
// the dialog stays open with its entries and the link is unchanged.
void CDiaNewProj::OnOK()
{
    const CString name = GetDlgItemText(IDC_MXC_NEW_NAME);
    const CString path = GetDlgItemText(IDC_MXC_NEW_PATH);
    const CString plc = GetDlgItemText(IDC_MXC_NEW_PLC);
    for (const CString* text : {&name, &path, &plc})
        if (text->GetLength() > kDiaMXChangeConfigurationMaxText) {
            AfxMessageBox(FormatString("Enter no more than %d characters.", kDiaMXChangeConfigurationMaxText),
                          MB_ICONEXCLAMATION);
            return;
        }
    // A name or path the store would refuse is told here, where it can be
    // mended, rather than after the dialog has gone.
    if (const CString fault = ZPCDEInterface::NewProjectFault(name, path); !fault.IsEmpty()) {
        DiaMXChangeConfigurationNotCreated(fault);
        // Running the check again without a path shows which field is at fault: if the name passes
        // by itself, the path gets the focus, otherwise the name does. This relies on an empty
        // path being accepted.
        const bool pathFault = ZPCDEInterface::NewProjectFault(name, "").IsEmpty();
        if (CWnd* edit = GetDlgItem(pathFault ? IDC_MXC_NEW_PATH : IDC_MXC_NEW_NAME))
            edit->SetFocus();
        return;
    }
    m_strProjectName = name;
    m_strProjectPath = path;
    m_bOnlineChanges = IsDlgButtonChecked(IDC_MXC_NEW_ONLINE) ? 1 : 0;
    m_strPLCName = plc;
    m_link.PutPLCProjectName(m_strPLCName);
    m_link.PutPLCID(int32_t(m_link.GetPLCIdFromPLCName(m_strPLCName)));
    CDialog::OnOK();
}

// ===== "Login failed try again"

CDiaMXChangeLogin::CDiaMXChangeLogin(CWnd* parent) : CDiaMXChangeBase(IDD_MXC_LOGIN, parent) {}

// Keeps the two texts in members, where LoginAgain picks them up after the controls are gone.
void CDiaMXChangeLogin::OnOK()
{
    m_strUserName = GetDlgItemText(IDC_MXC_LOGIN_USER);
    m_strPassword = GetDlgItemText(IDC_MXC_LOGIN_PASSWORD);
    CDialog::OnOK();
}

// ===== the dialogs of the link's connects

namespace {

// Answers the link's requests for user input with modal dialogs. False means that the user
// cancelled, and the output arguments are then untouched. It has no state of its own, so one
// object can serve several links.
class XchlinkConnectDialogs final : public ZPCDEDialogs {
public:
    // The dialog's OnOK has already put the project and its PLC into the link; the name is handed
    // out as well. It is empty when OK was pressed with no row selected, and the result is still
    // true.
    bool SelectProject(ZPCDEInterface& link, CString& project) override
    {
        CDiaMXChangeSelectDBAndProj dialog(link, nullptr);
        if (dialog.DoModal() != IDOK)
            return false;
        project = dialog.GetProjectName();
        return true;
    }
    bool LoginAgain(ZPCDEInterface&, CString& user, CString& password) override
    {
        CDiaMXChangeLogin dialog(nullptr);
        if (dialog.DoModal() != IDOK)
            return false;
        user = dialog.m_strUserName;
        password = dialog.m_strPassword;
        return true;
    }
    // The link's address, user, password and project names are replaced only after OK. The
    // histories are replaced earlier, when the dialog loads its settings.
    bool Configure(ZPCDEInterface& link) override
    {
        CDiaMXChangeConfiguration dialog(link, nullptr);
        if (dialog.DoModal() != IDOK)
            return false;
        dialog.ApplySettings(link);
        return true;
    }
};

} // namespace

ZPCDEDialogs& XchlinkDialogs()
{
    // Built once, on the first call, and kept until the program ends, so callers may hold on to
    // the reference.
    static XchlinkConnectDialogs dialogs;
    return dialogs;
}
