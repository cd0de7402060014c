#pragma once
// The settings of the graphic block editors' grid: on or off, drawn or
// invisible, and its spacing entered in pixels or as a number of divisions
// of the display. Works on the program-wide grid; OK writes it to the
// per-user settings and the open editors redraw.

#include "ui/framework/CDiaGeneral.h"

class DiaGridSettings : public CDiaGeneral {
    DECLARE_DYNAMIC(DiaGridSettings)
public:
    enum : UINT {
        IDD = 267,
        IDC_SPACING_MODE = 1393,
        IDC_DIVISIONS_MODE = 1394,
        IDC_SPACING_Y_LABEL = 557,
        IDC_SPACING_Y = 558,
        IDC_SPACING_X_LABEL = 561,
        IDC_SPACING_X = 562,
        IDC_DIVISIONS_Y_LABEL = 571,
        IDC_DIVISIONS_Y = 572,
        IDC_DIVISIONS_X_LABEL = 573,
        IDC_DIVISIONS_X = 574,
        IDC_GRID = 559,
        IDC_INVISIBLE = 560,
    };

    explicit DiaGridSettings(CWnd* parent = nullptr);

    void DoDataExchange(CDataExchange* dx) override;
    void PreInitDialog() override;
    void InitControls() override;
    int Validate() override;
    void Apply() override;

private:
    // The pair the user did not enter follows the one of the active mode.
    void recompute();
    // Enables the edits of the active mode while the grid is on.
    void updateControls();
    // An edit was left: its counterpart follows it.
    void onLeft(UINT id);

    int m_snap = 0;
    int m_invisible = 0;
    int m_mode = 0;
    int m_activeMode = 0;
    unsigned m_spacingX = 0, m_spacingY = 0;
    unsigned m_divisionsX = 0, m_divisionsY = 0;
};

// The launcher of "Grid settings...": true after OK.
bool RunGridSettingsDialog();
