/*
 * Shows a driver list beside the installed versions and installs the cabinets of the selected
 * rows, either over the network or from a disk, as the constructor fixes in m_internet. Opening
 * the dialog connects if needed, reads the list into m_rows and the list control, then fills in
 * the installed versions by scanning the drivers. List row i must stay m_rows[i], since later
 * steps look entries up by row number. Each longer step runs under a progress window held in
 * m_progress, whose Cancel is looked at between pieces of work.
 */
#include "drivers/ui/CDiaDriverDownloadWEB.h"

#include "drivers/DriverManager.h"
#include "platform/base/Cabinet.h"
#include "platform/base/Download.h"
#include "platform/base/MessageBox.h"
#include "platform/base/Profile.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/WinApp.h"
#include "ui/framework/CDiaProgressText.h"
#include "ui/framework/CZPFileDialog.h"
#include "ui/setup/CInternetConnect.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include <fcntl.h>
#include <unistd.h>

IMPLEMENT_DYNAMIC(CDiaDriverDownloadWEB, CDialog)

namespace {

// The list and a cabinet are never larger than these.
constexpr uint64_t kDriverDownloadListBytes = uint64_t(1) << 20;
constexpr uint64_t kDriverDownloadCabinetBytes = uint64_t(64) << 20;
// Given to each Run call in Download; phases, the progress window and Cancel get their turn
// between two calls.
constexpr int kDriverDownloadPumpMs = 100;

const char* driverDownloadPhaseText(DownloadPhase phase)
{
    switch (phase) {
    case DownloadPhase::Resolving:
        return "Resolving name...";
    case DownloadPhase::Resolved:
        return "Name resolved";
    case DownloadPhase::Connecting:
        return "Connecting to server...";
    case DownloadPhase::Connected:
        return "Connection to server established";
    case DownloadPhase::Sending:
        return "Sending request...";
    case DownloadPhase::Sent:
        return "Request sent";
    case DownloadPhase::Receiving:
        return "Receiving response...";
    case DownloadPhase::Received:
        return "Response received";
    case DownloadPhase::Completed:
        return "Request completed";
    }
    return "";
}

// The folder the program runs from (its installation folder).
CString driverDownloadProgramFolder()
{
    CWinApp* app = AfxGetApp();
    return app ? FolderOfPath(app->GetProgramPath()) : CString();
}

bool driverDownloadBeginsWithHttp(const CString& location) { return location.Left(4).CompareNoCase("http") == 0; }

} // namespace

CDiaDriverDownloadWEB::CDiaDriverDownloadWEB(CWnd* parent) : CDialog(IDD, parent), m_internet(true)
{
    CWnd::OnCommand(IDC_DOWNLOAD, [this] { OnDownload(); });
    CWnd::OnCommand(IDC_MARK_NEWER, [this] { OnMarkNewer(); });
}

CDiaDriverDownloadWEB::CDiaDriverDownloadWEB(const char* listPath, CWnd* parent)
    : CDialog(IDD, parent), m_internet(false), m_listPath(listPath)
{
    CWnd::OnCommand(IDC_DOWNLOAD, [this] { OnDownload(); });
    CWnd::OnCommand(IDC_MARK_NEWER, [this] { OnMarkNewer(); });
}

CDiaDriverDownloadWEB::~CDiaDriverDownloadWEB() = default;

void CDiaDriverDownloadWEB::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_LIST, m_list);
}

BOOL CDiaDriverDownloadWEB::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (!m_internet) {
        SetWindowText("Update drivers from disk");
        SetDlgItemText(IDC_DOWNLOAD, "&Install");
    }
    // The units add up to 9 while ColumnUnit is a sixth of the usable width, so the columns take
    // one and a half times that width. A client width of 620 gives a unit of 100 and a location
    // column of 300.
    const int units[] = {1, 2, 1, 2, 3};
    const char* const headings[] = {"Driver name", "Description", "Version", "Installed version", "Location"};
    for (int c = 0; c < 5; ++c)
        m_list.InsertColumn(c, headings[c], LVCFMT_LEFT, units[c] * ColumnUnit());
    EnableDownload();

    m_progress =
        std::make_unique<CDiaProgressText>(m_internet ? "Connecting to Internet" : "Reading driver file", this);
    // Without a connection the dialog stays open with an empty list. A user who cancelled gets no
    // error message.
    if (m_internet) {
        CInternetConnect connect;
        if (connect.DoModal() == IDOK) {
            m_connected = true;
            m_direct = connect.m_direct != 0;
        } else {
            if (!IsProgressCancelled())
                MessageBoxWithCaption("", "Failed to connect to Internet", MB_ICONERROR);
            m_progress.reset();
            return TRUE;
        }
    }
    // The rows must be read first, because FillInstalledVersions matches the names in m_rows.
    ReadList();
    FillInstalledVersions();
    m_progress.reset();
    return TRUE;
}

int CDiaDriverDownloadWEB::ColumnUnit() const
{
    CRect rect;
    m_list.GetClientRect(rect);
    // Held at 0, as a list narrower than 20 would give a negative width.
    return std::max(0, (rect.Width() - 20) / 6);
}

void CDiaDriverDownloadWEB::OnShowWindow(BOOL show, UINT status)
{
    CDialog::OnShowWindow(show, status);
    // The list has its width once the dialog is laid out and shown.
    if (!show)
        return;
    const int units[] = {1, 2, 1, 2, 3};
    for (int c = 0; c < m_list.GetColumnCount() && c < 5; ++c)
        m_list.SetColumnWidth(c, units[c] * ColumnUnit());
}

void CDiaDriverDownloadWEB::ReadList()
{
    CString path = m_listPath;
    CString temporary;
    if (m_internet) {
        CString error;
        if (!Download(GetDriverDownloadFolder() + "drivers.zpd", "Downloading list of drivers",
                      kDriverDownloadListBytes, temporary, error)) {
            if (!IsProgressCancelled())
                AfxMessageBox("Failed to download drivers list", MB_ICONERROR);
            return;
        }
        path = temporary;
    }
    // The parsed rows hold all that is needed later, so a downloaded list is deleted at once. In
    // disk mode temporary is empty and the user's file stays.
    ReadDriverList(path, m_rows);
    if (!temporary.IsEmpty())
        ::unlink(temporary);
    m_list.DeleteAllItems();
    for (size_t i = 0; i < m_rows.size(); ++i) {
        const DriverListRow& row = m_rows[i];
        int at = m_list.InsertItem(int(i), row.name);
        m_list.SetItemText(at, COLUMN_DESCRIPTION, row.description);
        m_list.SetItemText(at, COLUMN_VERSION, row.version);
        m_list.SetItemText(at, COLUMN_LOCATION, row.location);
    }
}

void CDiaDriverDownloadWEB::FillInstalledVersions()
{
    // An install may have changed the driver files since the last scan, so the cached result must
    // not be used.
    InvalidateDriverCache();
    std::vector<CString> drivers;
    ScanDrivers(drivers, 0);
    for (int row = 0; row < m_list.GetItemCount(); ++row) {
        // Stands when no driver file has the row's name, and also when the first one that has it
        // gives no readable version. The name is compared with the file name without folder and
        // extension, ignoring case.
        CString text = "Not installed";
        for (const CString& path : drivers) {
            CString title = std::filesystem::path(path.c_str()).stem().string().c_str();
            if (title.CompareNoCase(m_rows[size_t(row)].name) != 0)
                continue;
            FileVersion version;
            if (ReadFileVersion(path, version))
                text = FormatInstalledDriverVersion(version);
            break;
        }
        m_list.SetItemText(row, COLUMN_INSTALLED, text);
    }
}

void CDiaDriverDownloadWEB::EnableDownload()
{
    if (CWnd* button = GetDlgItem(IDC_DOWNLOAD))
        button->EnableWindow(m_list.GetSelectedCount() > 0);
}

BOOL CDiaDriverDownloadWEB::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (header && int(wParam) == IDC_LIST && int(header->code) == OELN_SELCHANGED) {
        EnableDownload();
        *result = 0;
        return TRUE;
    }
    return CDialog::OnNotify(wParam, lParam, result);
}

void CDiaDriverDownloadWEB::OnMarkNewer()
{
    // Each row is set either way, so this replaces the user's selection rather than adding to it.
    for (int row = 0; row < m_list.GetItemCount(); ++row)
        m_list.SelectItem(row, IsNewerDriverVersion(m_list.GetItemText(row, COLUMN_VERSION),
                                                    m_list.GetItemText(row, COLUMN_INSTALLED)));
    EnableDownload();
}

bool CDiaDriverDownloadWEB::Download(const CString& url, const char* status, uint64_t maxBytes, CString& tempPath,
                                     CString& error)
{
    SetProgressTitle(status);
    tempPath.Empty();
    const char* tmp = std::getenv("TMPDIR");
    // mkstemp writes the unique name over the X characters, so the pattern must be a writable
    // buffer. An empty TMPDIR counts as unset.
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/~drXXXXXX";
    int fd = ::mkstemp(pattern.data());
    if (fd < 0) {
        AfxMessageBox("Couldn't open temporary file", MB_ICONERROR);
        return false;
    }
    tempPath = pattern.c_str();
    DownloadSettings settings;
    settings.maxBytes = maxBytes;
    settings.direct = m_direct;
    if (CWinApp* app = AfxGetApp())
        settings.userAgent = app->m_pszAppName;
    HttpsDownload download;
    bool cancelled = false;
    // When Start fails the loop is skipped, and the Succeeded test below handles it like a failed
    // transfer.
    if (download.Start(url, fd, settings)) {
        for (;;) {
            // The result is kept until the phases are shown, so that those of the last call still
            // appear before the loop ends.
            const bool running = download.Run(kDriverDownloadPumpMs);
            for (DownloadPhase phase : download.TakePhases())
                SetProgressText(driverDownloadPhaseText(phase));
            PumpProgress();
            // Looked at before the end of the transfer, so a cancel during the last call still
            // discards the file.
            if (IsProgressCancelled()) {
                download.Abort();
                cancelled = true;
                break;
            }
            if (!running)
                break;
        }
    }
    ::close(fd);
    error = download.GetError();
    // A failed or cancelled transfer leaves no file and an empty tempPath. After success the file
    // belongs to the caller, who must delete it.
    if (cancelled || !download.Succeeded()) {
        ::unlink(tempPath);
        tempPath.Empty();
        return false;
    }
    return true;
}

bool CDiaDriverDownloadWEB::Install(const char* cabinet, CString& error)
{
    const CString program = driverDownloadProgramFolder();
    // The target folder is chosen for each file name in the cabinet, with the program folder as
    // base. The second callback keeps the progress window alive between files.
    return InstallCabinet(
        cabinet, [&program](const CString& name) { return DriverUpdateTargetFolder(name, program); },
        [](const CString& target) {
            SetProgressText("Extracting " + target);
            PumpProgress();
        },
        error);
}

void CDiaDriverDownloadWEB::DownloadRow(int row)
{
    const DriverListRow& entry = m_rows[size_t(row)];
    // Refused before any transfer, since a cabinet without a digest could not be checked
    // afterwards.
    if (entry.digest.IsEmpty()) {
        AfxMessageBox("No checksum for " + entry.name + " in the driver list; not installed.", MB_ICONERROR);
        return;
    }
    CString url =
        driverDownloadBeginsWithHttp(entry.location) ? entry.location : GetDriverDownloadFolder() + entry.location;
    CString cabinet, error;
    if (!Download(url, "Downloading driver " + entry.name, kDriverDownloadCabinetBytes, cabinet, error)) {
        if (!IsProgressCancelled())
            MessageBoxWithCaption(error, "Failed to download driver", MB_ICONERROR);
        return;
    }
    bool installed = false;
    // The digest is taken from the finished file before anything is extracted, so a mismatch
    // leaves the installed drivers as they were. The temporary cabinet is deleted whichever way
    // this ends.
    if (DriverCabinetDigest(cabinet) != entry.digest)
        error = "The cabinet does not match its checksum in the driver list";
    else
        installed = Install(cabinet, error);
    ::unlink(cabinet);
    if (!installed)
        AfxMessageBox("Failed to extract driver.\n" + error, MB_ICONERROR);
}

void CDiaDriverDownloadWEB::InstallRowFromDisk(int row)
{
    const DriverListRow& entry = m_rows[size_t(row)];
    // A location is read from the list file's folder.
    std::filesystem::path location(entry.location.c_str());
    // With the list at /media/disk/drivers.zpd, the location "new/a.cab" becomes
    // /media/disk/new/a.cab. An absolute location is used unchanged.
    if (location.is_relative())
        location = std::filesystem::path(m_listPath.c_str()).parent_path() / location;
    // This is the user's own file, so unlike a downloaded cabinet it is not deleted afterwards.
    CString cabinet = location.string().c_str();
    CString error;
    bool installed = false;
    if (!entry.digest.IsEmpty() && DriverCabinetDigest(cabinet) != entry.digest)
        error = "The cabinet does not match its checksum in the driver list";
    else
        installed = Install(cabinet, error);
    if (!installed)
        AfxMessageBox("Failed to extract driver", MB_ICONERROR);
}

void CDiaDriverDownloadWEB::OnDownload()
{
    m_progress = std::make_unique<CDiaProgressText>(m_internet ? "Downloading drivers" : "Updating drivers", this);
    for (int row = 0; row < m_list.GetItemCount(); ++row) {
        // Cancel stops before the next row; rows already installed stay installed. A row that
        // fails only shows its message, and the loop goes on.
        if (IsProgressCancelled())
            break;
        if (!(m_list.GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED))
            continue;
        if (m_internet)
            DownloadRow(row);
        else
            InstallRowFromDisk(row);
    }
    // Runs after a cancel too, so that the installed column shows what was really replaced.
    FillInstalledVersions();
    m_progress.reset();
}
