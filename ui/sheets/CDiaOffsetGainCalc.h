#pragma once
// "Offset Gain Calculation": the offset and gain of a linear scaling
// (panel value = controller value x gain + offset) from a controller
// value range and the panel value range it shows as. The caller gives the
// windows that hold its offset and gain texts and its panel range, each
// end as a window's text, a real or an integer; OK writes the results
// back into them, Cancel changes nothing.

#include "ui/framework/CDiaGeneral.h"

class CDiaOffsetGainCalc : public CDiaGeneral {
    DECLARE_DYNAMIC(CDiaOffsetGainCalc)
public:
    enum : UINT { IDD = 402 };
    enum : int {
        IDC_CONTROLLER_LOWER = 1001,
        IDC_CONTROLLER_UPPER = 1002,
        IDC_PANEL_LOWER = 1003,
        IDC_PANEL_UPPER = 1004,
        IDC_OFFSET = 1005,
        IDC_GAIN = 1006,
    };

    // The panel range as windows (null: not given), or else as reals or
    // integers (null: not given); an end given none of these ways starts
    // empty and is not written back.
    CDiaOffsetGainCalc(CWnd* lowerWindow, CWnd* upperWindow, CWnd* offsetWindow, CWnd* gainWindow,
                       CWnd* parent = nullptr, double* realLower = nullptr, double* realUpper = nullptr,
                       int* intLower = nullptr, int* intUpper = nullptr);
    CDiaOffsetGainCalc(double* lower, double* upper, CWnd* offsetWindow, CWnd* gainWindow, CWnd* parent = nullptr);
    CDiaOffsetGainCalc(int* lower, int* upper, CWnd* offsetWindow, CWnd* gainWindow, CWnd* parent = nullptr);

    void InitControls() override;
    void Apply() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    // Offset and gain from the four input edits; nothing changes unless
    // both ranges hold numbers and neither span is 0.
    void Recalculate();

private:
    struct PanelEnd {
        CWnd* window;
        double* real;
        int* integer;
    };
    void showPanelEnd(const PanelEnd& end, int id);
    void writePanelEnd(const PanelEnd& end, int id);

    PanelEnd m_lower;
    PanelEnd m_upper;
    CWnd* m_offsetWindow;
    CWnd* m_gainWindow;
    bool m_initialised = false;
};
