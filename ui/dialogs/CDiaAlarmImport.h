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
#include "ui/framework/AlarmDefinitionIds.h"
#include "ui/framework/CIOControls.h"
#include "ui/framework/CVOXComboBox.h"
#include "ui/setup/CChooseEmail.h"

#include <cstdint>
#include <vector>

class IONamingDrvInt;

class CDiaAlarmImport : public CDialog, public AlarmDefinitionIds {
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
    // The group combo's names, 8-bit and 16-bit, and their library
    // references (its item data is the index here).
    std::vector<CString> m_groups;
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
