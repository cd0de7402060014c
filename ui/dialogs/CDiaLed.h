#pragma once
// The LEDs of an external key panel (or, without one, of the terminal):
// every LED number in the list and the address of the selected LED above
// it. "&Update" stores the address in the project at once and "&Clear"
// removes the LED; choosing another row with an unsaved address asks
// first.

#include "project/DLED.h"
#include "ui/framework/CDiaGeneral.h"
#include "ui/framework/CIOControls.h"
#include "ui/framework/UIRubberBand.h"

#include <memory>

class COEListCtrl;
class DKkey;
class DLEDContainer;

class CDiaLed : public CDiaGeneral {
    DECLARE_DYNAMIC(CDiaLed)
public:
    enum : UINT { IDD = 651 };
    enum : int {
        IDC_LABEL = 257,
        IDC_ADDRESS = 253,
        IDC_IO = 256,
        IDC_IO_NAME = 254,
        IDC_LIST = 984,
        IDC_UPDATE = 221,
        IDC_CLEAR = 264,
        IDC_TEXT_STRIP = 265,
    };

    // The LEDs of the panel; of the terminal without one.
    explicit CDiaLed(DKkey* panel, CWnd* parent = nullptr);
    ~CDiaLed() override;

    // The row selected first by the next dialog (the openers set it; the
    // dialog takes it and sets it back to 0).
    static void SetPreselection(int row);
    static int GetPreselection();

    int GetLedCount() const { return m_count; }
    const DLED& GetWorkingLed() const { return m_led; }

    void InitControls() override;
    int Validate() override;
    void Apply() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void OnSize(UINT type, int cx, int cy) override;

    // One row per LED number (its address and I/O name when it has one).
    void FillRows();
    // Asks before an unsaved address is dropped; false keeps it.
    bool ConfirmDiscard();

private:
    DLEDContainer* leds() const;
    void fillRow(int row, int no);
    void loadSelection();
    void selectRow(int row);
    void focusAddress();
    void onUpdate();
    void onClear();
    void onTextStrip();
    // The strip of the LED on the panel's picture; 0 none.
    int stripOfLed(int no) const;

    DKkey* m_panel;
    int m_count = 0;
    DLED m_led;
    bool m_loading = false;
    CIOEdit m_addressEdit;
    CIOButton m_ioButton;
    CIOControls m_group;
    std::unique_ptr<COEListCtrl> m_list;
    std::unique_ptr<UIRubberBandDlgMgr> m_resize;
};
