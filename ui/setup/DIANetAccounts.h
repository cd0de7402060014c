#pragma once
// The terminal's user accounts: name, password and access rights. The
// dialog works on the project's accounts directly: every "&Append",
// "&Update" and "&Delete" changes the project at once, and however the
// dialog is left, the changes stay.

#include "platform/ui/CheckListBox.h"
#include "platform/ui/COEListCtrl.h"
#include "ui/framework/CDiaGeneral.h"

class DSetupNetAccount;
class DSetupNetAccounts;

class DIANetAccounts : public CDiaGeneral {
    DECLARE_DYNAMIC(DIANetAccounts)
public:
    enum : UINT {
        IDD = 444,
        IDC_NAME = 1119,
        IDC_PASSWORD = 1068,
        IDC_RIGHTS = 1121,
        IDC_ACCOUNTS = 984,
        IDC_APPEND = 1116,
        IDC_UPDATE = 1117,
        IDC_DELETE = 1118,
        WM_SELECT_ACCOUNT = WM_USER + 1,
    };

    explicit DIANetAccounts(CWnd* parent = nullptr);

    void DoDataExchange(CDataExchange* dx) override;
    void InitControls() override;
    void OnOK() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

    DSetupNetAccount* GetSelectedAccount() const { return m_selected; }

private:
    void fillAccounts();
    void updateSelection();
    void showSelection();
    // The controls into a new account; false when the terminal refuses it
    // (its text shown).
    bool readControls(DSetupNetAccount& scratch);
    void onAppend();
    void onUpdate();
    void onDelete();
    void appendAccount(const DSetupNetAccount& scratch);
    int rowOf(const CString& name);

    DSetupNetAccounts* m_accounts;
    DSetupNetAccount* m_selected = nullptr;
    CString m_name;
    CString m_password;
    COEListCtrl m_list;
    CCheckListBox m_rights;
};

// The network accounts command; true after "E&xit".
bool RunNetAccountsDialog();
