#pragma once
// The question of the Create series command: rows or columns, down/right
// or up/left, and how many new rows or columns (0 only lines the pairs up).

#include "platform/ui/Dialog.h"

class CDiaCreateSeries : public CDialog {
    DECLARE_DYNAMIC(CDiaCreateSeries)
public:
    enum : UINT { IDD = 366 };
    enum : int {
        IDC_ROWS = 702,
        IDC_COLUMNS = 703,
        IDC_FORWARD = 704,
        IDC_BACKWARD = 705,
        IDC_COUNT = 528,
        IDC_COUNT_LABEL = 859,
    };

    // The largest count the edit takes.
    explicit CDiaCreateSeries(int maxCount, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    // Closes only with a valid count.
    void OnOK() override;

    // 0 rows, 1 columns (-1 before the dialog ran).
    int m_orientation = -1;
    // 0 down/right, 1 up/left (-1 before the dialog ran).
    int m_direction = -1;
    int m_count = 0;

private:
    // The labels of the direction and the count for rows or columns.
    void showOrientation(int columns);

    int m_maxCount;
};
