#pragma once
// The time channels of the project (view kind 4): each channel sets one
// controller signal during up to four weekly intervals and carries a text.
// The controls edit one channel; the list shows the project's channels in
// their order, numbered from 1.

#include "platform/ui/Controls.h"
#include "project/DTimeChannel.h"
#include "ui/framework/CIOControls.h"
#include "ui/framework/COEListCtrlUni.h"
#include "ui/framework/CUniCodeEdit.h"
#include "ui/views/CTableFormView.h"

class CViewTimeCh : public CTableFormView {
    DECLARE_DYNCREATE(CViewTimeCh)
public:
    enum : UINT { IDD = 121 };
    enum : int {
        IDC_TEXT_LABEL = 173,
        IDC_TEXT = 160,
        IDC_SIGNAL_LABEL = 305,
        IDC_SIGNAL = 297,
        IDC_IO_BUTTON = 301,
        IDC_IO_NAME = 298,
        IDC_INTERVAL_GROUP = 287,
        IDC_FROM_TIME_HEAD = 477,
        IDC_TO_TIME_HEAD = 475,
        IDC_EXIT = 2,
    };
    static constexpr int kIntervals = DTimeChannel::kIntervals;
    static constexpr int kFromDayIds[kIntervals] = {345, 222, 344, 229};
    static constexpr int kToDayIds[kIntervals] = {225, 226, 227, 230};
    static constexpr int kFromTimeIds[kIntervals] = {275, 276, 277, 278};
    static constexpr int kToTimeIds[kIntervals] = {279, 280, 281, 282};
    // A time is four digits, hours and minutes.
    static constexpr int kTimeLength = 4;
    // The type code of copied time channels on the object clipboard.
    static constexpr int kClipboardKind = 25;

    CViewTimeCh();

    CString GetViewTitle() const override;
    COEListCtrl* GetListCtrl() override { return &m_list; }
    int GetBinding(int index, DiaCtrlBinding& binding) override;
    void DoDataExchange(CDataExchange* dx) override;
    void InitControls() override;
    void RegisterResizeControls() override;
    int Validate() override;
    void Apply() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    DContainer* GetRowContainer() override;
    DBase* GetWorkingObject() override { return &m_work; }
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

    const DTimeChannel& GetWorkingChannel() const { return m_work; }

private:
    // Takes a time typed as "H:MM" in the HHMM form the fields keep.
    void TakeColonTimes();
    // The message for a refused time: the field, its interval and the form.
    void SetTimeError(int interval, bool end, const CString& text);

    DTimeChannel m_work;
    CString m_text;
    CStringW m_textW;
    CString m_fromDay[kIntervals];
    CString m_toDay[kIntervals];
    CString m_fromTime[kIntervals];
    CString m_toTime[kIntervals];
    bool m_unicode = false;
    BOOL m_ioButtonEnabled = TRUE;

    COEListCtrlUni m_list;
    CUniCodeEdit m_textEdit;
    CIOEdit m_ioEdit;
    CIOButton m_ioButton;
    CComboBox m_fromDayCombo[kIntervals];
    CComboBox m_toDayCombo[kIntervals];
    CIOControls m_io;
};
