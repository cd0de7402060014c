#pragma once
// "Alarm Import": alarms in bulk from the I/O names of a controller. For
// every named address from the start to the end address (in the name
// list's address order) that has a comment, one alarm is appended whose
// text is that comment and whose other settings are the dialog's. An
// address without comment is counted and skipped. The dialog stays open
// for further ranges; its result is 1 once anything was imported.

#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"
#include "project/DAlarm.h"
#include "ui/framework/CIOControls.h"
#include "ui/framework/CVOXComboBox.h"
#include "ui/setup/CChooseEmail.h"

#include <cstdint>
#include <vector>

class IONamingDrvInt;

class CDiaAlarmImport : public CDialog {
    DECLARE_DYNAMIC(CDiaAlarmImport)
public:
    enum : UINT { IDD = 351 };
    enum : int {
        IDC_START_LABEL = 706,
        IDC_START = 704,
        IDC_START_BUTTON = 705,
        IDC_START_NAME = 528,
        IDC_END_LABEL = 1505,
        IDC_END = 1503,
        IDC_END_BUTTON = 1504,
        IDC_END_NAME = 685,
        IDC_DIGITAL = 1084,
        IDC_ANALOG = 1085,
        IDC_ON = 1083,
        IDC_OFF = 1082,
        IDC_CONDITION = 1434,
        IDC_CONDITION_VALUE = 300,
        IDC_ACK_LABEL = 306,
        IDC_ACK = 299,
        IDC_ACK_BUTTON = 302,
        IDC_ACK_NAME = 327,
        IDC_RESET = 269,
        IDC_REMOTE_LABEL = 994,
        IDC_REMOTE = 995,
        IDC_REMOTE_BUTTON = 996,
        IDC_REMOTE_NAME = 997,
        IDC_GROUP_LABEL = 307,
        IDC_GROUP = 609,
        IDC_BLOCK_LABEL = 343,
        IDC_BLOCK = 342,
        IDC_BLOCK_NAME = 1005,
        IDC_MAIL_LABEL = 318,
        IDC_MAIL_LIST = 984,
        IDC_MAIL_BUTTON = 890,
        IDC_ACK_REQUIRED = 268,
        IDC_HISTORY = 272,
        IDC_TO_PRINTER = 271,
        IDC_REPEAT = 113,
        IDC_IMPORT = 1,
        IDC_EXIT = 2,
    };

    explicit CDiaAlarmImport(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override { OnImport(); }
    void OnCancel() override { OnExit(); }

    void OnImport();
    void OnExit();
    // 1 once an alarm was added.
    int HasImported() const { return m_imported; }

private:
    void applyMode(bool analog);
    void matchBlockName();
    void onBlockNameChosen();
    void onMailRecipients();
    void fillGroupCombo();
    bool checked(int id);
    // Refuses with the message (captioned "Import", or none) and the focus.
    void refuse(const CString& text, int focusId, bool caption = true);
    // Whether the address text of the group names an address the driver
    // takes; the text itself.
    bool addressGiven(CIOControls& group, int editId, CString& address);
    // The name list's first entry at or after the address has exactly it.
    bool existsInNameList(IONamingDrvInt& naming, const CString& address);
    bool rangeInOrder(IONamingDrvInt& naming, const CString& start, const CString& end);
    // The alarm for a name-list entry with a comment.
    void makeAlarm(DAlarm& alarm, const CString& address, const CString& comment);

    DAlarm m_work;
    DAlarm m_end;
    CString m_mailTo;
    int m_imported = 0;
    bool m_multiLanguage = false;
    // The group combo's 16-bit names (its item data is the index here).
    std::vector<CStringW> m_wideGroups;
    std::vector<uint32_t> m_groupIndexes;

    CIOEdit m_startEdit, m_endEdit, m_ackEdit, m_remoteEdit;
    CIOButton m_startButton, m_endButton, m_ackButton, m_remoteButton;
    CIOControls m_start, m_endGroup, m_ack, m_remote;
    CUniComboBox m_groupCombo;
    CComboBox m_blockCombo;
    CVOXComboBox m_blockNameCombo;
    CComboBox m_conditionCombo;
    CEmailListBox m_mailList;
};
