#pragma once
// The LEDs of the terminal's front panel (view kind 2): one row for each
// LED of the model, numbered from 1, used or not; a row shows the address
// that lights the LED. Update binds the shown LED to the address typed,
// Clear frees it, Text strip edits the strip the panel shows beside it.

#include "platform/ui/COEListCtrl.h"
#include "platform/ui/Controls.h"
#include "project/DLED.h"
#include "ui/framework/CIOControls.h"
#include "ui/views/CFormViewGeneral.h"

class TermObject;

class CViewLed : public CFormViewGeneral {
    DECLARE_DYNCREATE(CViewLed)
public:
    enum : UINT { IDD = 118 };
    enum : int {
        IDC_LED_LABEL = 257,
        IDC_ADDRESS = 253,
        IDC_IO_BUTTON = 256,
        IDC_IO_NAME = 254,
        IDC_LEDS = 984,
        IDC_UPDATE = 221,
        IDC_CLEAR = 264,
        IDC_TEXT_STRIP = 265,
        IDC_EXIT = 2,
    };

    CViewLed();

    CString GetViewTitle() const override;
    COEListCtrl* GetListCtrl() override { return &m_list; }
    void DoDataExchange(CDataExchange* dx) override;
    void InitControls() override;
    void RegisterResizeControls() override;
    int Validate() override;
    void Apply() override;
    using CFormViewGeneral::OnCommand;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) override;
    int AddSelectionIOReferences(IORefRange* range) override;

    // The rows of LEDs first to last.
    void FillList(int first, int last);
    void ShowSelection();
    void OnUpdateLed();
    void OnClear();
    void OnTextStrip();

    // The number of LEDs of the model (0 without LEDs).
    int GetLedCount();
    const DLED& GetWorkingLed() const { return m_work; }

private:
    DLEDContainer* leds();
    void writeRow(int row, int no);
    int selectedNumber();
    // The front panel's text strip beside the LED, when it has one.
    TermObject* stripOf(int no);
    // Selects the row after this one (the first after the last).
    void selectNext(int row);
    void focusAddress();

    DLED m_work;
    int m_lastRow = -1;
    COEListCtrl m_list;
    CIOEdit m_ioEdit;
    CIOButton m_ioButton;
    CIOControls m_io;
};
