#pragma once
// Where the names of one controller come from, and the errors of its
// tag-server link:
// - the MELSEC naming dialog: the project's own list only, a MELSEC name
//   file read by the name provider, or a tag server through the link;
// - the other controller family's naming dialog: a name file of its
//   programming tool, read by the name provider;
// - the link's queued error texts.
// Both naming dialogs mark the document modified and tell the views that
// the names changed when the user ends them with OK; Cancel changes
// nothing.

#include "platform/base/CString.h"
#include "platform/ui/COEListCtrl.h"
#include "platform/ui/Dialog.h"

#include <vector>

class IONamingDrvInt;
class IZPIONProvider;
class IZPMXChange;

class CDiaMelsecIONaming : public CDialog {
    DECLARE_DYNAMIC(CDiaMelsecIONaming)
public:
    enum : UINT { IDD = 461 };
    enum : int {
        IDC_INTERNAL = 1067,
        IDC_MELSEC_FILE = 1065,
        IDC_MXCHANGE = 1066,
        IDC_PATH = 1068,
        IDC_BROWSE = 1071,
        IDC_CONFIGURE = 1070,
    };
    // The sources.
    enum : int { SOURCE_INTERNAL = 0, SOURCE_FILE = 1, SOURCE_MXCHANGE = 2 };

    CDiaMelsecIONaming(IONamingDrvInt& naming, CWnd* parent);
    ~CDiaMelsecIONaming() override;

    int GetSource() const { return m_source; }
    bool IsMXChangeAvailable() const { return m_mxAvailable; }
    bool HasProvider() const { return m_provider != nullptr; }
    // The link's configuration records the dialog holds (ANSI).
    const std::vector<CString>& GetRecords() const { return m_records; }

    // The link's configuration dialog on a temporary link that does not
    // connect; its records replace the dialog's when the user ends it with
    // OK.
    void OnConfigure();
    void OnBrowse();

    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* dx) override;

private:
    void enableControls();
    // The project's driver path, protocol and model, and the terminal's
    // model name, to a link.
    void tellProject(IZPMXChange* link);
    void showErrorsOf(IZPMXChange* link);

    IONamingDrvInt& m_naming;
    IZPIONProvider* m_provider = nullptr;
    bool m_mxAvailable = false;
    std::vector<CString> m_records;
    bool m_configured = false;
    int m_source = SOURCE_INTERNAL;
    CString m_path;
};

class CDiaKewIONaming : public CDialog {
    DECLARE_DYNAMIC(CDiaKewIONaming)
public:
    enum : UINT { IDD = 548 };
    enum : int { IDC_PATH = 1068, IDC_BROWSE = 1071 };

    CDiaKewIONaming(IONamingDrvInt& naming, CWnd* parent);
    ~CDiaKewIONaming() override;

    // The modal result; without a name provider the message of the missing
    // component and IDCANCEL, the dialog not shown.
    int Run();
    void OnBrowse();

    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    IONamingDrvInt& m_naming;
    IZPIONProvider* m_provider = nullptr;
};

// The link's error texts, one a row, each shown whole on its line: the
// column is as wide as the widest text, never narrower than the list less
// 20 pixels (it grows with the window), and the list scrolls sideways to
// what lies beyond its width.
class CMXChangeErrorList : public COEListCtrl {
public:
    void AddText(const CString& text);
    void OnSize(UINT type, int cx, int cy) override;

private:
    void fitColumn();
    int m_widest = 0;
};

class CDiaMXChangeErrors : public CDialog {
    DECLARE_DYNAMIC(CDiaMXChangeErrors)
public:
    enum : UINT { IDD = 498 };
    enum : int { IDC_ERRORS = 712 };

    CDiaMXChangeErrors(IZPMXChange* link, CWnd* parent);
    ~CDiaMXChangeErrors() override;

    CMXChangeErrorList& GetList() { return m_list; }
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;

private:
    IZPMXChange* m_link;
    CMXChangeErrorList m_list;
};

// The configuration records of a link (type 3, index 0 upwards until a
// call fails), ANSI.
std::vector<CString> ReadLinkConfiguration(IZPMXChange* link);
