#pragma once
// The dialogs with which the user sets up the link's connection: the
// configuration (server, user, password), the servers found, the designer
// projects on the server with a new one, and the second login. Each reads
// and writes the connection's settings through its accessors and walks
// its lists under its lock.

#include "xchlink/DiaMXChangeSelectTagProject.h"

class CComboBox;
class ZPCDEDialogs;

// The dialogs of the link's connects, for its connection objects.
ZPCDEDialogs& XchlinkDialogs();

enum : UINT {
    IDD_MXC_SELECT_SERVER = 108,
    IDD_MXC_SELECT_DB_AND_PROJ = 109,
    IDD_MXC_CONFIGURATION = 110,
    IDD_MXC_NEW_PROJECT = 204,
    IDD_MXC_LOGIN = 401,
    IDC_MXC_NEW_NAME = 204,
    IDC_MXC_NEW_PATH = 205,
    IDC_MXC_NEW_ONLINE = 207,
    IDC_MXC_LOGIN_USER = 894,
    IDC_MXC_LOGIN_PASSWORD = 895,
    IDC_MXC_LOCAL = 909,
    IDC_MXC_NEW_PLC = 1006,
    // Says how a controller is added while the store has none.
    IDC_MXC_NEW_PLC_HINT = 1007,
    IDC_MXC_SERVER = 1012,
    IDC_MXC_USER = 1013,
    IDC_MXC_PASSWORD = 1014,
    IDC_MXC_SERVERS = 1015,
    IDC_MXC_PLC_PROJECT = 1016,
    IDC_MXC_ZP_PROJECT = 1017,
    IDC_MXC_DB_PROJECTS = 1017,
    IDC_MXC_BROWSE = 1018,
    IDC_MXC_NEW = 1019,
};

// The computer's name, or "127.0.0.1" when it has none.
CString XchlinkHostName();

class CDiaMXChangeConfiguration : public CDiaMXChangeBase {
public:
    CDiaMXChangeConfiguration(ZPCDEInterface& link, CWnd* parent);
    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    // The histories and texts from the link's settings.
    void LoadSettings();
    void FillCombos();
    void UpdateLocalState();
    void OnLocalConnection();
    void OnBrowse();
    // After OK: the texts become the connection's settings.
    void ApplySettings(ZPCDEInterface& link);

    CString m_strServer;
    CString m_strUserName;
    CString m_strZPProject;
    CString m_strPassword;
    CString m_strPLCProject;
    int m_bLocalConnection = 0;
    CString m_strHostName;

private:
    CComboBox* Combo(int id);
    ZPCDEInterface& m_link;
};

class CDiaMXChangeSelectServer : public CDiaMXChangeBase {
public:
    CDiaMXChangeSelectServer(ZPCDEInterface& link, CWnd* parent);
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnShowWindow(BOOL show, UINT status) override;

    COEListCtrl m_listServers;

private:
    ZPCDEInterface& m_link;
    int m_nColumnName = 0;
    int m_nColumnDatabase = 0;
};

class CDiaMXChangeSelectDBAndProj : public CDiaMXChangeBase {
public:
    CDiaMXChangeSelectDBAndProj(ZPCDEInterface& link, CWnd* parent);
    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnShowWindow(BOOL show, UINT status) override;
    void FillPLCList();
    void OnNew();
    const CString& GetProjectName() const { return m_strProjectName; }

    COEListCtrl m_listProjects;

private:
    ZPCDEInterface& m_link;
    CString m_strProjectName;
    CString m_strPLCName;
    bool m_bColumns = false;
};

class CDiaNewProj : public CDiaMXChangeBase {
public:
    CDiaNewProj(ZPCDEInterface& link, CWnd* parent);
    BOOL OnInitDialog() override;
    void OnOK() override;
    void FillComboBox();

    CString m_strProjectName;
    CString m_strProjectPath;
    int m_bOnlineChanges = 1;
    CString m_strPLCName;

private:
    ZPCDEInterface& m_link;
};

class CDiaMXChangeLogin : public CDiaMXChangeBase {
public:
    explicit CDiaMXChangeLogin(CWnd* parent);
    void OnOK() override;

    CString m_strUserName;
    CString m_strPassword;
};
