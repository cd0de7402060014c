#pragma once
// The terminal's network services: the list that switches each service
// the model offers on or off and opens its settings, and the settings
// dialogs of the services with a port and a few options (the general
// one, terminal control, the WWW and FTP servers). Each settings dialog
// edits a copy of its service, verifies it as the terminal would run it
// (switched on) and writes it back on OK.

#include "platform/ui/CheckListBox.h"
#include "project/DSetupNetServices.h"
#include "ui/framework/CDiaGeneral.h"

#include <memory>

class CIOControls;

// The list of services. "E&xit" and "&Edit..." write the checks into the
// services; Escape leaves what the last "&Edit..." wrote.
class CDiaSetupNetServices : public CDiaGeneral {
    DECLARE_DYNAMIC(CDiaSetupNetServices)
public:
    enum : UINT {
        IDD = 436,
        IDC_SERVICES = 984,
        IDC_EDIT = 1072,
    };

    explicit CDiaSetupNetServices(CWnd* parent = nullptr);

    void InitControls() override;
    int ValidateAndApply() override;

private:
    void onSelectionChange();
    void onEdit();

    CCheckListBox m_list;
};

// What the settings dialogs of the services share: the copy, the
// verification as if switched on, and the write-back.
class CDiaSetupNetServiceBase : public CDiaGeneral {
    DECLARE_DYNAMIC(CDiaSetupNetServiceBase)
public:
    using CWnd::OnCommand;
    CDiaSetupNetServiceBase(UINT templateId, DSetupNetService* service, CWnd* parent);
    ~CDiaSetupNetServiceBase() override;

    int Validate() override;
    void Apply() override;

protected:
    // The register groups of the dialog, none here.
    virtual int GetIOGroupCount() { return 0; }
    virtual CIOControls* GetIOGroup(int index)
    {
        (void)index;
        return nullptr;
    }
    // After a successful verification, before the copy is written back.
    virtual void OnVerified() {}
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void PreInitDialog() override { LoadBindings(); }

    template <class T>
    T& Copy()
    {
        return static_cast<T&>(*m_copy);
    }

    DSetupNetService* m_service;
    std::unique_ptr<DSetupNetService> m_copy;
};

// A service with nothing but its port.
class CDiaSetupNetServiceGeneral : public CDiaSetupNetServiceBase {
    DECLARE_DYNAMIC(CDiaSetupNetServiceGeneral)
public:
    enum : UINT { IDD = 443, IDC_PORT = 1114 };

    explicit CDiaSetupNetServiceGeneral(DSetupNetService* service, CWnd* parent = nullptr);
    void DoDataExchange(CDataExchange* dx) override;
    int GetBinding(int index, DiaCtrlBinding& binding) override;
    void InitControls() override;

private:
    unsigned m_port = 0;
};

class CDiaSetupNetServiceTermCtrl : public CDiaSetupNetServiceBase {
    DECLARE_DYNAMIC(CDiaSetupNetServiceTermCtrl)
public:
    enum : UINT { IDD = 462, IDC_PORT = 1114, IDC_AUTHENTICATION = 1072 };

    explicit CDiaSetupNetServiceTermCtrl(DSetupNetServiceTermCtrl* service, CWnd* parent = nullptr);
    void DoDataExchange(CDataExchange* dx) override;
    int GetBinding(int index, DiaCtrlBinding& binding) override;
    void InitControls() override;

private:
    unsigned m_port = 0;
    int m_authentication = 0;
};

class CDiaSetupNetServiceWWWServer : public CDiaSetupNetServiceBase {
    DECLARE_DYNAMIC(CDiaSetupNetServiceWWWServer)
public:
    enum : UINT { IDD = 523, IDC_PORT = 1361, IDC_ACCOUNT = 1360 };

    explicit CDiaSetupNetServiceWWWServer(DSetupNetServiceWWWServer* service, CWnd* parent = nullptr);
    void DoDataExchange(CDataExchange* dx) override;
    int GetBinding(int index, DiaCtrlBinding& binding) override;
    void InitControls() override;

private:
    unsigned m_port = 0;
    CString m_account;
};

class CDiaSetupNetServiceFTPServer : public CDiaSetupNetServiceBase {
    DECLARE_DYNAMIC(CDiaSetupNetServiceFTPServer)
public:
    enum : UINT {
        IDD = 525,
        IDC_CONTROL_PORT = 1363,
        IDC_DATA_PORT = 1362,
        IDC_PRE_LOGIN = 1364,
        IDC_POST_LOGIN = 1365,
        IDC_REQUEST_LOGIN = 1355,
        IDC_TIMEOUT = 1367,
    };
    static constexpr int kLoginTextLength = 40;

    explicit CDiaSetupNetServiceFTPServer(DSetupNetServiceFTPServer* service, CWnd* parent = nullptr);
    void DoDataExchange(CDataExchange* dx) override;
    int GetBinding(int index, DiaCtrlBinding& binding) override;
    void InitControls() override;

private:
    unsigned m_port = 0;
    unsigned m_dataPort = 0;
    CString m_preLogin;
    CString m_postLogin;
    int m_requestLogin = 0;
    int m_timeOut = 0;
};

// Opens the settings dialog of a service kind (119 to 129) on the live
// service; true after OK.
bool RunNetServiceDialog(DSetupNetService* service);
// The network services command: the list of services. True after
// "E&xit".
bool RunNetServicesDialog();
