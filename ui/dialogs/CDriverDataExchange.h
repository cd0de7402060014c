#pragma once
// "Controller data exchange": the project's data exchanges between the
// two controllers, one per row, and the controls of one exchange: the start
// address of the area in each controller, the mode (bits or registers), the
// size, and per direction its trigger signal and interval. "&Add",
// "&Update" and "&Delete" change the project at once; there is no OK. The
// terminal takes at most eight exchanges.

#include "platform/ui/COEListCtrl.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"
#include "project/DDriverDataExchange.h"
#include "ui/framework/CIOControls.h"

class DDataField;

class CDriverDataExchange : public CDialog {
    DECLARE_DYNAMIC(CDriverDataExchange)
public:
    enum : UINT { IDD = 615 };
    enum : int {
        IDC_AREA1 = 360,
        IDC_AREA1_IO = 341,
        IDC_AREA1_INDEX = 361,
        IDC_AREA1_TYPE = 362,
        IDC_AREA1_NAME = 363,
        IDC_AREA2 = 364,
        IDC_AREA2_IO = 342,
        IDC_AREA2_INDEX = 365,
        IDC_AREA2_TYPE = 366,
        IDC_AREA2_NAME = 367,
        IDC_DIGITAL = 1488,
        IDC_ANALOG = 1489,
        IDC_SIZE = 1493,
        IDC_TRIGG1_2 = 352,
        IDC_TRIGG1_2_IO = 1492,
        IDC_TRIGG1_2_NAME = 356,
        IDC_INTERVAL1_2 = 1486,
        IDC_TRIGG2_1 = 353,
        IDC_TRIGG2_1_IO = 340,
        IDC_TRIGG2_1_NAME = 359,
        IDC_INTERVAL2_1 = 1487,
        IDC_LIST = 712,
        IDC_UPDATE = 221,
        IDC_ADD = 744,
        IDC_DELETE = 223,
    };
    static constexpr int kMaxExchanges = 8;

    explicit CDriverDataExchange(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void DoDataExchange(CDataExchange* dx) override;

    // The row's texts from the exchange; the row's item data points at it.
    void FillRow(int row, DDriverDataExchange* exchange);
    // "&Update" with one row selected, "&Delete" with any; "&Add" while
    // fewer than eight rows.
    void UpdateButtons();
    void OnAdd();
    void OnUpdate();
    void OnDelete();

    COEListCtrl& GetList() { return m_list; }

private:
    // The selected row's exchange into the working copy and the controls.
    void showSelection();
    // The controls into the working copy; false when a range check or the
    // driver refused a value (its message shown).
    bool storeControls();
    // The model's check of the working copy; a refused field's control
    // takes the focus and the error is shown.
    bool verifyWork();
    CWnd* controlOf(const DDataField* field);
    DDriverDataExchange* rowExchange(int row);
    int indexOf(DDriverDataExchange* exchange);

    DDDXContainer* m_container = nullptr;
    DDriverDataExchange m_work;
    // The exchange last shown or added.
    DDriverDataExchange* m_current = nullptr;
    int m_interval1_2 = 0;
    int m_interval2_1 = 0;
    int m_mode = 1; // 0 bits, 1 registers
    int m_size = 1;

    COEListCtrl m_list;
    CIOEdit m_area1Edit, m_area2Edit, m_trigg1_2Edit, m_trigg2_1Edit;
    CIOButton m_area1Button, m_area2Button, m_trigg1_2Button, m_trigg2_1Button;
    CComboBox m_area1Index, m_area1Type, m_area2Index, m_area2Type;
    CIOControls m_trigg1_2, m_trigg2_1, m_area1, m_area2;
};

// Functions > "Data exchange...": the dialog over the current project.
void RunDataExchangeDialog(CWnd* parent);
