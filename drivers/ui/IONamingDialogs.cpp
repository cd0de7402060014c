/*
 * Lets the user choose where a slot takes its I/O names from: the project's own list, a name file
 * read through a provider object, or a link to the tag server. Each naming dialog creates its
 * provider when it is constructed and owns it until OK hands it to the slot's naming object.
 * Configuration records are collected on a temporary link and reach the slot's own link only on
 * OK. Both OK handlers switch the source first and then tell the active document's views that the
 * names changed. A further dialog empties a link's queue of error texts into a list.
 */
#include "drivers/ui/IONamingDialogs.h"

#include "docmodel/DocViews.h"
#include "docmodel/ErrorRecord.h"
#include "drivers/DDriverConfig.h"
#include "drivers/IONamingDrvInt.h"
#include "drivers/IZPIONProvider.h"
#include "drivers/PLCDriver.h"
#include "drivers/ZPMXChange.h"
#include "platform/base/CodePage.h"
#include "platform/base/Component.h"
#include "platform/base/MessageBox.h"
#include "platform/base/ResourceStrings.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/WaitCursor.h"
#include "project/DProject.h"
#include "strings/drivers.h"
#include "strings/textfiles.h"
#include "terminals/Terminal.h"

#include <algorithm>
#include <utility>

IMPLEMENT_DYNAMIC(CDiaMelsecIONaming, CDialog)
IMPLEMENT_DYNAMIC(CDiaKewIONaming, CDialog)
IMPLEMENT_DYNAMIC(CDiaMXChangeErrors, CDialog)

namespace {

// The link's status bit of queued error texts.
constexpr int32_t kNamingDialogErrorsWaiting = 0x10;
// The longest source text the path field shows.
constexpr int kNamingDialogMaxPath = 260;
// What tells a temporary link not to connect, in front of each record.
constexpr const char* kNamingDialogNoConnect = "SHOULDBECONNECTED=0\x05";

// The input must already be ANSI. OEM texts, such as the protocol in namingDialogAttach, go
// through OemToAnsi first.
CStringW namingDialogWide(const CString& ansi) { return MultiByteToWide(GetAnsiCodePage(), ansi.view()); }

CString namingDialogAnsi(const CStringW& wide) { return WideToMultiByte(GetAnsiCodePage(), wide.view()); }

IZPIONProvider* namingDialogCreateProvider()
{
    // Returns null when the component cannot be created, for example because it is not registered.
    // Otherwise the caller owns the returned reference and has to release it.
    void* provider = nullptr;
    if (CoCreateInstance(CLSID_ZPIONProvider, nullptr, CLSCTX_INPROC_SERVER, IID_IZPIONProvider, &provider) != S_OK)
        return nullptr;
    return static_cast<IZPIONProvider*>(provider);
}

// The slot's name source as the path field shows it.
CString namingDialogSource(IONamingDrvInt& naming)
{
    CString source;
    naming.GetNameSource(source);
    return OemToAnsi(source.Left(kNamingDialogMaxPath).view());
}

// Without a driver the protocol stays empty.
CString namingDialogProtocol(IONamingDrvInt& naming)
{
    CString protocol, model;
    if (PLCDriver* driver = naming.GetDriver())
        driver->GetSelectedPLCModel(protocol, model);
    return protocol;
}

// The open dialog of a name file: the folder of the current path first.
bool namingDialogBrowse(CWnd* parent, const CString& title, const char* filter, CString& path)
{
    CFileDialog dialog(TRUE, "*.asc", nullptr, OFN_HIDEREADONLY | OFN_SHAREAWARE | OFN_NOCHANGEDIR, filter, parent);
    dialog.m_ofn.lpstrTitle = title;
    // Both kinds of slash count, and the later one wins. "C:\data\names.asc" has its last one at
    // position 7, so the dialog opens in "C:\data". A bare file name has none and leaves the
    // starting folder to the dialog.
    const int slash = std::max(path.ReverseFind('/'), path.ReverseFind('\\'));
    if (slash > 0)
        dialog.m_ofn.lpstrInitialDir = path.Left(slash);
    if (dialog.DoModal() != IDOK)
        return false;
    path = dialog.GetPathName();
    return true;
}

// The provider becomes the slot's (the caller's reference goes), the link
// goes: a slot takes its names from one source.
void namingDialogAttach(IONamingDrvInt& naming, IZPIONProvider*& provider, const CString& path)
{
    // Protocol and source are set before the provider is handed over, so the slot does not receive
    // one that lacks its file.
    provider->SetProtocol(namingDialogWide(OemToAnsi(namingDialogProtocol(naming).view())));
    provider->SetSource(namingDialogWide(path));
    naming.ReleaseLink();
    naming.SetNameProvider(provider);
    // The caller's pointer is set to null as its reference is released, so the dialog's destructor
    // cannot release it a second time.
    std::exchange(provider, nullptr)->Release();
}

} // namespace

std::vector<CString> ReadLinkConfiguration(IZPMXChange* link)
{
    std::vector<CString> records;
    CStringW text;
    // Records are read by rising index until the link returns something other than S_OK. A null
    // link gives an empty list.
    for (int32_t i = 0; link && link->GetString(MXC_RECORD_CONFIG, i, text) == S_OK; ++i)
        records.push_back(namingDialogAnsi(text));
    return records;
}

// ===== the MELSEC naming dialog

CDiaMelsecIONaming::CDiaMelsecIONaming(IONamingDrvInt& naming, CWnd* parent) : CDialog(IDD, parent), m_naming(naming)
{
    DProject* project = naming.GetProject();
    const Terminal* terminal = project ? project->GetTerminal() : nullptr;
    if (terminal && terminal->HasNoRestriction()) {
        // A link is created only to find out whether that works, and is released at once. The
        // records are then taken from the slot's existing link, if it has one, so the dialog
        // starts from the current configuration.
        if (IZPMXChange* test = naming.CreateLink()) {
            m_mxAvailable = true;
            test->Release();
            if (naming.HasLink())
                m_records = ReadLinkConfiguration(naming.GetLink());
        }
    }
    m_provider = namingDialogCreateProvider();
    // A name provider takes precedence over a link, and with neither the project's own list is
    // preselected.
    m_source = naming.HasNameProvider() ? SOURCE_FILE : naming.HasLink() ? SOURCE_MXCHANGE : SOURCE_INTERNAL;
    CWnd::OnCommand(IDC_BROWSE, [this] { OnBrowse(); });
    CWnd::OnCommand(IDC_CONFIGURE, [this] { OnConfigure(); });
    for (int id : {IDC_INTERNAL, IDC_MELSEC_FILE, IDC_MXCHANGE})
        CWnd::OnCommand(UINT(id), [this] { enableControls(); });
}

CDiaMelsecIONaming::~CDiaMelsecIONaming()
{
    if (m_provider)
        m_provider->Release();
}

void CDiaMelsecIONaming::DoDataExchange(CDataExchange* dx)
{
    // DDX_Radio exchanges the zero-based position within the group that starts at this button, so
    // the SOURCE_ values have to follow the order of the radio buttons in the dialog.
    DDX_Radio(dx, IDC_INTERNAL, m_source);
    DDX_Text(dx, IDC_PATH, m_path);
}

BOOL CDiaMelsecIONaming::OnInitDialog()
{
    // The path must be set before the base call, which runs the data exchange and copies it into
    // the field. The enabling comes after that call because it reads the radio buttons the
    // exchange has just checked.
    if (m_naming.HasNameProvider())
        m_path = namingDialogSource(m_naming);
    CDialog::OnInitDialog();
    enableControls();
    return TRUE;
}

void CDiaMelsecIONaming::enableControls()
{
    // The state is read from the buttons themselves, because m_source is not updated by a click;
    // it follows only at the next data exchange.
    auto checked = [this](int id) {
        auto* button = static_cast<CButton*>(GetDlgItem(id));
        return button && button->GetCheck() == 1;
    };
    auto enable = [this](int id, bool on) {
        if (CWnd* w = GetDlgItem(id))
            w->EnableWindow(on ? TRUE : FALSE);
    };
    enable(IDC_MELSEC_FILE, m_provider != nullptr);
    enable(IDC_MXCHANGE, m_mxAvailable);
    enable(IDC_PATH, checked(IDC_MELSEC_FILE));
    enable(IDC_BROWSE, checked(IDC_MELSEC_FILE));
    enable(IDC_CONFIGURE, checked(IDC_MXCHANGE));
}

void CDiaMelsecIONaming::OnBrowse()
{
    CString path = GetDlgItem(IDC_PATH)->GetWindowText();
    const CString filter = "MELSEC (*.nam; *.asc)|*.nam; *.asc|" + LoadResString(IDS_ALL_FILES) + " (*.*)|*.*||";
    if (namingDialogBrowse(this, LoadResString(IDS_SELECT_MELSEC_FILE), filter, path))
        GetDlgItem(IDC_PATH)->SetWindowText(path);
}

void CDiaMelsecIONaming::tellProject(IZPMXChange* link)
{
    DProject* project = m_naming.GetProject();
    const Terminal* terminal = project ? project->GetTerminal() : nullptr;
    PLCDriver* driver = m_naming.GetDriver();
    // The link is told the driver, protocol, model and terminal together. If the link, driver or
    // terminal is missing, nothing is sent.
    if (!link || !driver || !terminal)
        return;
    CString protocol, model;
    driver->GetSelectedPLCModel(protocol, model);
    link->SetProjectInfo(namingDialogWide(driver->GetPath()), namingDialogWide(protocol), namingDialogWide(model),
                         namingDialogWide(terminal->GetName()));
}

void CDiaMelsecIONaming::showErrorsOf(IZPMXChange* link)
{
    // Starting at 0 means that a status call which writes nothing opens no dialog. The error bit
    // is tested alone: a status of 0x12 opens the list, 0x02 does not.
    int32_t status = 0;
    link->GetStatus(status);
    if (status & kNamingDialogErrorsWaiting) {
        CDiaMXChangeErrors errors(link, this);
        errors.DoModal();
    }
}

void CDiaMelsecIONaming::OnConfigure()
{
    if (!m_mxAvailable)
        return;
    // The user configures a temporary link, so the records of the slot's own link stay unchanged
    // if this dialog is cancelled later.
    CComPtr<IZPMXChange> temporary;
    // CreateLink returns a reference the caller owns. Attach takes it over without adding another,
    // so one release frees it.
    temporary.Attach(m_naming.CreateLink());
    if (!temporary)
        return;
    tellProject(temporary);
    // The prefix is added only to the text sent to the temporary link. The records kept in
    // m_records are not altered, and OnOK sends them without it.
    for (const CString& record : m_records)
        temporary->PutString(MXC_RECORD_CONFIG, namingDialogWide(kNamingDialogNoConnect + record));
    // A cancelled or failed configuration keeps the records the dialog has.
    if (temporary->Configure() == S_OK)
        m_records = ReadLinkConfiguration(temporary);
    // Set even after a cancelled configuration, so that OnOK does not open the same configuration
    // again.
    m_configured = true;
    showErrorsOf(temporary);
    temporary.Release();
    // A link the slot already has also gets the current project data, and its own waiting errors
    // are shown after those of the temporary one.
    if (IZPMXChange* link = m_naming.GetLink()) {
        tellProject(link);
        showErrorsOf(link);
    }
}

void CDiaMelsecIONaming::OnOK()
{
    SetDocModified(1);
    // This brings the chosen source and the path into the members. If the exchange fails, the
    // dialog stays open and the source is not switched.
    if (!UpdateData(TRUE))
        return;
    // The server was chosen, but the slot has no link and the user has not opened the
    // configuration. It is opened now, so that m_records can be filled before they are sent below.
    if (m_source == SOURCE_MXCHANGE && !m_naming.HasLink() && !m_configured)
        OnConfigure();
    switch (m_source) {
    case SOURCE_INTERNAL:
        m_naming.ReleaseLink();
        m_naming.SetNameProvider(nullptr);
        break;
    case SOURCE_FILE:
        // After the attach m_provider is null. Without a provider the slot keeps its present
        // source.
        if (m_provider)
            namingDialogAttach(m_naming, m_provider, m_path.Trim());
        break;
    case SOURCE_MXCHANGE: {
        // An existing link is reused and only gets new records. A new one is created when the slot
        // has none, and the result is fetched again below because the creation may have failed.
        if (!m_naming.HasLink()) {
            CComPtr<IZPMXChange> made;
            made.Attach(m_naming.CreateLink());
            m_naming.SetLink(made);
        }
        if (IZPMXChange* link = m_naming.GetLink()) {
            // The old records have to be read before the new ones are written, or the comparison
            // below would have nothing to compare with.
            const std::vector<CString> old = ReadLinkConfiguration(link);
            tellProject(link);
            for (const CString& record : m_records)
                link->PutString(MXC_RECORD_CONFIG, namingDialogWide(record));
            showErrorsOf(link);
            // Another server project, or another controller of the same
            // one: the names of the old one go at the next poll.
            const CString before = old.empty() ? CString() : old.front();
            const CString after = m_records.empty() ? CString() : m_records.front();
            // Only the first record of each side is compared, and a missing value counts as an
            // empty project or as controller 0. The same project with PLCID changing from 1 to 2
            // requests the clearing; a change in any other value does not.
            const CString projectBefore = GetConfigText(before, "ZPPROJECT", "");
            if (projectBefore != GetConfigText(after, "ZPPROJECT", "") ||
                GetConfigInt(before, "PLCID", 0) != GetConfigInt(after, "PLCID", 0))
                m_naming.RequestClearMXChangeNames();
        }
        m_naming.SetNameProvider(nullptr);
        break;
    }
    default:
        break;
    }
    // Sent after the switch, so that views which reload on this hint read from the new source.
    UpdateActiveDocViews(kHintIONamesChanged);
    CDialog::OnOK();
}

// ===== the other family's naming dialog

CDiaKewIONaming::CDiaKewIONaming(IONamingDrvInt& naming, CWnd* parent) : CDialog(IDD, parent), m_naming(naming)
{
    m_provider = namingDialogCreateProvider();
    CWnd::OnCommand(IDC_BROWSE, [this] { OnBrowse(); });
}

CDiaKewIONaming::~CDiaKewIONaming()
{
    if (m_provider)
        m_provider->Release();
}

int CDiaKewIONaming::Run()
{
    // Without a provider this dialog has nothing to offer, so the user gets a message and the
    // caller sees the same result as for a cancel.
    if (!m_provider) {
        AfxMessageBox(LoadResString(IDS_ZPION_NOT_REGISTERED), MB_ICONEXCLAMATION);
        return IDCANCEL;
    }
    return DoModal();
}

BOOL CDiaKewIONaming::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (m_naming.HasNameProvider())
        GetDlgItem(IDC_PATH)->SetWindowText(namingDialogSource(m_naming));
    return TRUE;
}

void CDiaKewIONaming::OnBrowse()
{
    CString path = GetDlgItem(IDC_PATH)->GetWindowText();
    const CString title = LoadResString(IDS_SELECT_FILE_START) + " Vorix Control 1131 " + LoadResString(IDS_FILE_WORD);
    const CString filter = "Vorix Control (*.asc)|*.asc|" + LoadResString(IDS_ALL_FILES) + " (*.*)|*.*||";
    if (namingDialogBrowse(this, title, filter, path))
        GetDlgItem(IDC_PATH)->SetWindowText(path);
}

void CDiaKewIONaming::OnOK()
{
    SetDocModified(1);
    CString path = GetDlgItem(IDC_PATH)->GetWindowText();
    path.TrimLeft();
    // An empty path, or one of blanks only, means going back to the project's own list: link and
    // provider are both dropped.
    if (!path.IsEmpty() && m_provider) {
        namingDialogAttach(m_naming, m_provider, path);
    } else {
        m_naming.ReleaseLink();
        m_naming.SetNameProvider(nullptr);
    }
    UpdateActiveDocViews(kHintIONamesChanged);
    CDialog::OnOK();
}

// ===== the link's errors

void CMXChangeErrorList::AddText(const CString& text)
{
    InsertItem(GetItemCount(), text);
    CClientDC dc(this);
    CFont* font = GetFont();
    CFont* old = font ? dc.SelectObject(font) : nullptr;
    // The cell keeps 2 pixels free on either side of its text.
    m_widest = std::max(m_widest, int(dc.GetTextExtent(text.c_str()).cx) + 4);
    // The old font is restored only if one was selected above; a list without a font of its own is
    // measured with the default font of the device context.
    if (font)
        dc.SelectObject(old);
    fitColumn();
}

void CMXChangeErrorList::OnSize(UINT type, int cx, int cy)
{
    COEListCtrl::OnSize(type, cx, cy);
    fitColumn();
}

void CMXChangeErrorList::fitColumn()
{
    // A size message can arrive before the dialog has inserted the column, and there is nothing to
    // fit then.
    if (GetColumnCount() < 1)
        return;
    CRect client;
    GetClientRect(client);
    // The column fills the list but never gets narrower than the widest text. In a client area 300
    // wide, a widest text of 120 gives 280, and one of 350 gives 350, which the user reaches by
    // scrolling.
    SetColumnWidth(0, std::max(m_widest, int(client.Width()) - 20));
}

CDiaMXChangeErrors::CDiaMXChangeErrors(IZPMXChange* link, CWnd* parent) : CDialog(IDD, parent), m_link(link)
{
    // The dialog holds its own reference as long as it exists and gives it back in the destructor,
    // so it does not depend on the caller keeping the link.
    if (m_link)
        m_link->AddRef();
}

CDiaMXChangeErrors::~CDiaMXChangeErrors()
{
    if (m_link)
        m_link->Release();
}

void CDiaMXChangeErrors::DoDataExchange(CDataExchange* dx) { DDX_Control(dx, IDC_ERRORS, m_list); }

BOOL CDiaMXChangeErrors::OnInitDialog()
{
    // The base call runs the data exchange that binds m_list to its control. The list cannot be
    // used before it.
    CDialog::OnInitDialog();
    CRect client;
    m_list.GetClientRect(client);
    m_list.InsertColumn(0, LoadResString(IDS_ERROR_TEXT_COLUMN), LVCFMT_LEFT, std::max(0, int(client.Width()) - 20));
    CWaitCursor wait;
    // Drawing is off during the fill because each added text also refits the column. It must be
    // turned on again afterwards, or the list would not show its rows.
    m_list.SetRedraw(FALSE);
    m_list.DeleteAllItems();
    // The link hands each text out once.
    CStringW text;
    // Reading empties the queue, so texts shown here do not appear again the next time the dialog
    // opens. A null link leaves the list empty.
    while (m_link && m_link->GetNextError(text) == S_OK)
        m_list.AddText(namingDialogAnsi(text));
    m_list.SetRedraw(TRUE);
    return TRUE;
}
