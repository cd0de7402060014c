#pragma once
// "Download drivers from Internet": the drivers of the published driver
// list beside the versions installed here; the engineer selects drivers
// ("&Mark newer" selects those offered newer) and installs their cabinets.
// The same dialog updates from a disk: then the list is a file the user
// chose and the cabinets lie where it names them.
//
// Over the internet, everything comes over HTTPS, and a cabinet is
// installed only when its SHA-256 digest matches the one the list gives.

#include "drivers/DriverUpdate.h"
#include "platform/ui/COEListCtrl.h"
#include "platform/ui/Dialog.h"

#include <memory>
#include <vector>

class CDiaProgressText;

class CDiaDriverDownloadWEB : public CDialog {
    DECLARE_DYNAMIC(CDiaDriverDownloadWEB)
public:
    enum : UINT { IDD = 482 };
    enum : int { IDC_LIST = 712, IDC_DOWNLOAD = 1085, IDC_MARK_NEWER = 26 };
    enum : int { COLUMN_NAME, COLUMN_DESCRIPTION, COLUMN_VERSION, COLUMN_INSTALLED, COLUMN_LOCATION };

    // From the internet.
    explicit CDiaDriverDownloadWEB(CWnd* parent = nullptr);
    // From the driver list file on a disk.
    CDiaDriverDownloadWEB(const char* listPath, CWnd* parent = nullptr);
    ~CDiaDriverDownloadWEB() override;

    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

    void OnShowWindow(BOOL show, UINT status) override;

    void OnDownload();
    void OnMarkNewer();

    bool IsInternetMode() const { return m_internet; }
    COEListCtrl& GetList() { return m_list; }

private:
    // A sixth of the list's width less the scroll bar.
    int ColumnUnit() const;
    void ReadList();
    void FillInstalledVersions();
    void EnableDownload();
    // Downloads the address into a new temporary file (its path in
    // tempPath); false on failure, with the transfer's own text in error.
    bool Download(const CString& url, const char* status, uint64_t maxBytes, CString& tempPath, CString& error);
    void DownloadRow(int row);
    void InstallRowFromDisk(int row);
    bool Install(const char* cabinet, CString& error);

    bool m_internet;
    CString m_listPath;
    bool m_connected = false;
    bool m_direct = false;
    std::vector<DriverListRow> m_rows;
    COEListCtrl m_list;
    std::unique_ptr<CDiaProgressText> m_progress;
};
