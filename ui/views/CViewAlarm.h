#pragma once
// The project's alarms (view kind 3): one row per alarm, and below the list
// the fields of one alarm: its text with dynamic fields, the signal that
// raises it (digital on or off, or an analog comparison), the acknowledge
// signals, group, information block, mail recipients and flags. The view
// edits a working copy inside the alarm text control and writes it into
// the project on Add or Update. With a tag-server link that offers the
// alarm synchronisation, its two buttons run it.

#include "platform/ui/Controls.h"
#include "project/DAlarm.h"
#include "ui/framework/AlarmDefinitionIds.h"
#include "ui/framework/CIOControls.h"
#include "ui/framework/COEListCtrlUni.h"
#include "ui/framework/CVOXComboBox.h"
#include "ui/setup/CChooseEmail.h"
#include "ui/views/CAlarmEdit.h"
#include "ui/views/CTableFormView.h"

class DAlarmContainer;
class DAlarmGroup;

class CViewAlarm : public CTableFormView, public AlarmDefinitionIds {
    DECLARE_DYNCREATE(CViewAlarm)
public:
    enum : UINT { IDD = 120 };
    enum : int {
        IDC_TEXT = 296,
        IDC_SIGNAL_LABEL = 305,
        IDC_SIGNAL = 297,
        IDC_SIGNAL_BUTTON = 301,
        IDC_SIGNAL_NAME = 298,
        IDC_SYNC_GROUP = 1501,
        IDC_SYNCHRONISE = 469,
        IDC_SYNC_IMPORT = 468,
        IDC_IMPORT = 224,
        IDC_ALARMS = 1028,
        IDC_ADD = 303,
        IDC_EXIT = 2,
        IDC_ALARM_WHEN_GROUP = 1487,
    };
    // The insert commands the view hands to the alarm text control.
    enum : UINT { ID_INSERT_ANALOG_NUMERIC = 30021, ID_INSERT_DIGITAL_TEXT = 30067 };
    // The type code of copied alarms (with their groups) on the object
    // clipboard.
    static constexpr int kClipboardKind = 19;

    CViewAlarm();

    CString GetViewTitle() const override;
    COEListCtrl* GetListCtrl() override { return &m_list; }
    int GetBinding(int index, DiaCtrlBinding& binding) override;
    void DoDataExchange(CDataExchange* dx) override;
    void InitControls() override;
    void RegisterResizeControls() override;
    int Validate() override;
    int ValidateBindings(DiaCtrlBinding& failed) override;
    void Apply() override;
    using CTableFormView::OnCommand;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) override;

    DContainer* GetRowContainer() override;
    DBase* GetWorkingObject() override { return &m_textEdit.GetAlarm(); }
    void ResetWorkingObject() override;
    void WriteRowTexts(int row, DBase* object) override;
    void EnableForSelection(int selected) override;
    void LoadControls() override;
    void FocusFirstEdit() override;
    CString GetDeleteQuestion() const override;
    int GetClipboardKind() const override { return kClipboardKind; }
    int GetTableViewKind() const override;
    void ReloadIOGroups() override;
    void RefreshUnicodeFonts() override;
    void PrepareFill() override;
    int GetTableListId() const override { return IDC_ALARMS; }
    int RowPosition(int row) override;
    int RowOfPosition(int position) override;
    int GetSelectionDefaultButton() const override { return IDC_ADD; }
    void FillList() override;
    void DeleteSelected(bool confirm) override;
    // An alarm about to be deleted takes its dynamic fields along: they
    // are announced before it.
    void TellReferenceViews(int hint, DBase* object) override;

    void OnEditCut() override;
    void OnEditCopy() override;
    void OnEditPaste() override;
    void OnUpdateEditCut(CCmdUI& ui) override;
    void OnUpdateEditCopy(CCmdUI& ui) override;
    void OnUpdateEditPaste(CCmdUI& ui) override;

    void OnAdd();
    void OnUpdateAlarm();
    void OnMailRecipients();
    // The sort of all alarm views of the program run: a column and a
    // direction (0 leaves the container's order).
    static int GetSortColumn();
    static int GetSortDirection();

    DAlarm& GetWorkingAlarm() { return m_textEdit.GetAlarm(); }
    CAlarmEdit& GetTextEdit() { return m_textEdit; }

private:
    DAlarmContainer* alarms();
    bool triggerMatchesSignal();
    void writeRow(int row, int position);
    void onColumnClick(int column);
    void fillGroupCombo();
    void selectGroupOf(DAlarm* alarm);
    // The group chosen in the box; null without a choice.
    DAlarmGroup* chosenGroup();
    void storeGroup();
    void fillBlockCombos();
    void matchBlockName();
    void onBlockNameChosen();
    void applyTriggerKind(bool analog);
    void applyAckRequired();
    void applyAckAddress();
    void applyRepeat();
    void enableUpdate();
    void proposeNextSignal(const DIOValue& current);
    void showSyncControls();
    bool textHasFocus() const;
    bool listHasFocus();
    void copyAlarms();
    void pasteAlarms();
    void selectAllText();

    CAlarmEdit m_textEdit;
    int m_toPrinter = 0;
    int m_history = 0;
    int m_reset = 0;
    int m_ackRequired = 0;
    int m_repeat = 0;
    int m_onOff = 0;
    CString m_text;
    CStringW m_textW;
    CString m_blockText;
    CString m_conditionText;
    CString m_conditionValue;
    CString m_mailTo;
    DIOValue m_previousSignal;
    bool m_unicode = false;
    BOOL m_ioButtonEnabled = TRUE;

    COEListCtrlUni m_list;
    CIOEdit m_signalEdit, m_ackEdit, m_remoteEdit;
    CIOButton m_signalButton, m_ackButton, m_remoteButton;
    CIOControls m_signal, m_ack, m_remote;
    CUniComboBox m_groupCombo;
    CComboBox m_blockCombo;
    CComboBox m_blockNameCombo;
    CComboBox m_conditionCombo;
    CEmailListBox m_mailList;
};
