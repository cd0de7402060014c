/*
 * Declares the settings dialogs that add an address list or controller registers to the common
 * network service dialog. The list class offers append, update, delete and selection and gets an
 * address by number from GetEntry, so a derived dialog decides where the texts are kept and reacts
 * through the FillList, OnEntrySelected and OnEntryFreed hooks. The TSNP dialogs hand their
 * register controls to the base as numbered groups, which the base passes commands to, checks
 * during validation and reads before applying. Other control values pass through plain members
 * that GetBinding ties to the service's copy.
 */
#pragma once
// The settings of the services that keep a numbered list of sixteen
// addresses (the SMTP client's predefined recipients, the TSNP client's
// servers) or controller registers (the TSNP server and client). The
// address lists edit the dialog's copy only; a freed number is taken
// again by the next address appended.

#include "platform/ui/COEListCtrl.h"
#include "ui/framework/CIOControls.h"
#include "ui/setup/CDiaSetupNetServices.h"

// The list, the address edit and "&Append", "&Update" and "&Delete".
class CDiaSetupNetServiceAddresses : public CDiaSetupNetServiceBase {
    DECLARE_DYNAMIC(CDiaSetupNetServiceAddresses)
public:
    enum : UINT {
        IDC_APPEND = 1116,
        IDC_UPDATE = 1117,
        IDC_DELETE = 1118,
        WM_SELECT_ENTRY = WM_USER + 1,
    };

    // The two templates number their list and address edit differently (1358 and 1365 for SMTP,
    // 984 and 1125 for TSNP), so those ids are arguments. The three button ids are fixed above,
    // and a template used with this class has to keep them.
    CDiaSetupNetServiceAddresses(UINT templateId, DSetupNetService* service, UINT listId, UINT editId, UINT fullText,
                                 UINT deleteQuestion, CWnd* parent);

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

protected:
    // The entry of a number 1 to 16 (null for others).
    virtual DString* GetEntry(int number) = 0;
    // Refills the list (and what follows it) from the copy.
    virtual void FillList();
    // The selection was taken; the entry is null without one.
    virtual void OnEntrySelected() {}
    // An entry's text became empty.
    virtual void OnEntryFreed(int number) { (void)number; }
    void SetupList(const char* secondColumn, int width);
    void AppendEntry();
    void UpdateEntry();
    void DeleteEntry();
    void SelectEntry();

    COEListCtrl m_list;
    // Not owned. It starts as null together with row -1, which is the state without a selection;
    // the two have to change together.
    DString* m_selected = nullptr;
    int m_selectedRow = -1;
    int m_selectionChanged = 0;

private:
    UINT m_listId;
    UINT m_editId;
    UINT m_fullText;
    UINT m_deleteQuestion;
};

class CDiaSetupNetServiceSMTPClient : public CDiaSetupNetServiceAddresses {
    DECLARE_DYNAMIC(CDiaSetupNetServiceSMTPClient)
public:
    enum : UINT {
        IDD = 521,
        IDC_PORT = 1353,
        IDC_MAIL_SERVER = 1355,
        IDC_DOMAIN = 1357,
        IDC_MY_ADDRESS = 1356,
        IDC_CONNECTION = 1359,
        IDC_ADDRESSES = 1358,
        IDC_ADDRESS = 1365,
    };
    static constexpr int kTextLength = 60;

    // The service must not be null, because the base constructor creates its working copy from it
    // at once. It stays the caller's and has to outlive the dialog, since Apply writes back to it.
    explicit CDiaSetupNetServiceSMTPClient(DSetupNetServiceSMTPClient* service, CWnd* parent = nullptr);
    void DoDataExchange(CDataExchange* dx) override;
    int GetBinding(int index, DiaCtrlBinding& binding) override;
    void InitControls() override;

protected:
    DString* GetEntry(int number) override;

private:
    unsigned m_port = 0;
    CString m_mailServer;
    CString m_domain;
    CString m_myAddress;
    CString m_connection;
};

class CDiaSetupNetServiceTSNPClient : public CDiaSetupNetServiceAddresses {
    DECLARE_DYNAMIC(CDiaSetupNetServiceTSNPClient)
public:
    enum : UINT {
        IDD = 445,
        IDC_PORT = 1124,
        IDC_CLOCK_SYNC = 1324,
        IDC_CLOCK_SERVER = 1127,
        IDC_DEFAULT_SERVER = 1126,
        IDC_SERVERS = 984,
        IDC_ADDRESS = 1125,
        IDC_DATA_LABEL = 1308,
        IDC_DATA_EDIT = 1309,
        IDC_DATA_BUTTON = 1310,
        IDC_DATA_NAME = 1311,
        IDC_CTRL_LABEL = 1312,
        IDC_CTRL_EDIT = 1313,
        IDC_CTRL_BUTTON = 1314,
        IDC_CTRL_NAME = 1315,
    };

    explicit CDiaSetupNetServiceTSNPClient(DSetupNetServiceTSNPClient* service, CWnd* parent = nullptr);
    void DoDataExchange(CDataExchange* dx) override;
    int GetBinding(int index, DiaCtrlBinding& binding) override;
    void InitControls() override;
    int GetDefaultStation() const { return m_defaultStation; }

protected:
    DString* GetEntry(int number) override;
    void FillList() override;
    void OnEntrySelected() override;
    void OnEntryFreed(int number) override;
    // The base's Validate calls this after the copy has passed Verify and just before it reports
    // success, so a refused input never gets here.
    void OnVerified() override;
    // The base loops from 0 to this count minus 1 and GetIOGroup does not check its index, so the
    // count must match the size of m_io: 2 gives indexes 0 and 1.
    int GetIOGroupCount() override { return 2; }
    CIOControls* GetIOGroup(int index) override { return &m_io[index]; }

private:
    void enableClockServer();
    void enableEntryButtons();
    void onDefaultServer();

    unsigned m_port = 0;
    int m_clockSync = 0;
    CString m_clockServer;
    int m_defaultStation = 0;
    CIOEdit m_ioEdits[2];
    CIOButton m_ioButtons[2];
    // Declared after the edits and buttons, so the groups are destroyed before the controls they
    // belong with.
    CIOControls m_io[2];
};

class CDiaSetupNetServiceTSNPServer : public CDiaSetupNetServiceBase {
    DECLARE_DYNAMIC(CDiaSetupNetServiceTSNPServer)
public:
    // Control ids are unique only within one template: 1312 is the port edit here but the second
    // group's label in the TSNP client, and 1314 is the client limit here but a button there.
    enum : UINT {
        IDD = 501,
        IDC_PORT = 1312,
        IDC_CLOCK_SERVER = 1323,
        IDC_MAX_CLIENTS = 1314,
        IDC_SPIN = 1344,
        IDC_DATA_LABEL = 1308,
        IDC_DATA_EDIT = 1309,
        IDC_DATA_BUTTON = 1310,
        IDC_DATA_NAME = 1311,
    };

    explicit CDiaSetupNetServiceTSNPServer(DSetupNetServiceTSNPServer* service, CWnd* parent = nullptr);
    void DoDataExchange(CDataExchange* dx) override;
    int GetBinding(int index, DiaCtrlBinding& binding) override;
    void InitControls() override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

protected:
    int GetIOGroupCount() override { return 1; }
    // The index can be ignored because the count of 1 makes the base ask for group 0 only.
    CIOControls* GetIOGroup(int) override { return &m_io; }

private:
    int maxClients() const;

    unsigned m_port = 0;
    int m_clockSync = 0;
    unsigned m_maxClients = 0;
    CIOEdit m_ioEdit;
    CIOButton m_ioButton;
    CIOControls m_io;
};
