#pragma once
// The trend's property sheet and its own pages. The sheet owns eleven I/O
// address groups and hands them to its pages by role: the General page
// attaches the signals that enable the sampling, report a full store and
// erase it, the Curves page one group per curve signal, the Dynamics page
// the registers of the Y range. Each page checks its own groups in its
// validation, so the sheet itself names no group. What the terminal draws
// decides the binding table: whole-number or real Y scale values, and how
// many curves have bindings at all.

#include "docmodel/DFColor.h"
#include "platform/ui/Controls.h"
#include "ui/framework/CColorSelectButton.h"
#include "ui/framework/CIOControls.h"
#include "ui/sheets/ObjectSheet.h"

class DGrTrend;

// "General": name, sampling, control signals, Y and time scales, border,
// grid and colours.
class DiaGrTrendGeneral : public CPropertyPageGeneral {
    DECLARE_DYNAMIC(DiaGrTrendGeneral)
public:
    enum : UINT { IDD = 590 };
    enum : int {
        IDC_NAME_LABEL = 313,
        IDC_NAME = 328,
        IDC_SAMPLE_INT = 234,
        IDC_SAMPLE_COUNT = 235,
        IDC_TIME_RANGE = 236,
        IDC_TIME_DIV = 237,
        IDC_TIME_TIC = 238,
        IDC_SAMPLE_FULL_LIMIT = 239,
        IDC_ENABLE = 361,
        IDC_SAMPLE_FULL = 372,
        IDC_ERASE = 377,
        IDC_YSCALE = 408,
        IDC_YSCALE_OFF = 404,
        IDC_YSCALE_LEFT = 405,
        IDC_YSCALE_RIGHT = 406,
        IDC_YSCALE_BOTH = 407,
        IDC_MIN = 224,
        IDC_MAX = 225,
        IDC_DIV = 228,
        IDC_TIC = 229,
        IDC_INT_MIN = 691,
        IDC_INT_MAX = 692,
        IDC_INT_DIV = 528,
        IDC_INT_TIC = 690,
        IDC_FRAME = 409,
        IDC_FRAME_NONE = 196,
        IDC_FRAME_RAISED = 553,
        IDC_FRAME_SUNKEN = 554,
        IDC_GRID = 588,
        IDC_SCALE_COLOR = 572,
        IDC_GRID_COLOR = 571,
        IDC_BG_COLOR = 570,
    };
    // The sheet's groups of the enable, sample-full and erase signals;
    // integerLimits: the model's Y scale takes whole numbers.
    DiaGrTrendGeneral(CIOControls& enable, CIOControls& sampleFull, CIOControls& erase, bool integerLimits);

    void DoDataExchange(CDataExchange* dx) override;
    void InitControls() override;
    // The three groups in order, then the name among the project's trends
    // and data loggers.
    int Validate(CPropertySheetGeneral* sheet, PageValidationResult& result) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    bool HasIntegerLimits() const { return m_integer; }
    CColorSelectButton& ColorButton(int id);

    CString m_name;
    CString m_sampleInt;
    CString m_timeRange;
    CString m_timeDiv;
    CString m_timeTic;
    unsigned m_sampleCount = 0;
    unsigned m_sampleFullLimit = 0;
    int m_yScale = -1;
    int m_frame = -1;
    int m_grid = 0;
    double m_realMin = 0;
    double m_realMax = 0;
    float m_realDiv = 0;
    float m_realTic = 0;
    int m_intMin = 0;
    int m_intMax = 0;
    unsigned m_intDiv = 0;
    unsigned m_intTic = 0;
    DFColor m_scaleColor;
    DFColor m_gridColor;
    DFColor m_bgColor;

private:
    CIOControls* m_groups[3];
    bool m_integer;
    CIOEdit m_address[3];
    CIOButton m_ioButton[3];
    CColorSelectButton m_colorButton[3];
};

// "Curves": per curve the signal, its offset and gain, and its colour.
class DiaGrTrendCurves : public CPropertyPageGeneral {
    DECLARE_DYNAMIC(DiaGrTrendCurves)
public:
    enum : UINT { IDD = 591 };
    static constexpr int kCurves = 6;
    struct CurveIds {
        int box, label, address, io, color, name, offsetLabel, offset, type, gainLabel, gain, calc, line, dashed;
    };
    static const CurveIds kIds[kCurves];

    // The sheet's six curve groups; the model draws allowed curves.
    DiaGrTrendCurves(CIOControls* groups, int allowed, bool integerLimits);

    void DoDataExchange(CDataExchange* dx) override;
    void InitControls() override;
    // The allowed curves' groups in order.
    int Validate(CPropertySheetGeneral* sheet, PageValidationResult& result) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // "Calc..." of curve k on the General page's Y range.
    void OnCalc(int k);

    CColorSelectButton& ColorButton(int k) { return m_colorButton[k]; }
    int GetAllowedCurves() const { return m_allowed; }

    double m_gain[kCurves] = {};
    double m_offset[kCurves] = {};
    DFColor m_color[kCurves];

private:
    CIOControls* m_groups;
    int m_allowed;
    bool m_integer;
    CIOEdit m_address[kCurves];
    CIOButton m_ioButton[kCurves];
    CComboBox m_type[kCurves];
    CColorSelectButton m_colorButton[kCurves];
};

// "Dynamics" of a trend on a model without object dynamics: the registers
// that set the Y minimum and maximum at run time.
class DiaGrTrendDynamics : public CPropertyPageGeneral {
    DECLARE_DYNAMIC(DiaGrTrendDynamics)
public:
    enum : UINT { IDD = 611 };
    enum : int {
        IDC_MIN_LABEL = 367,
        IDC_MIN = 362,
        IDC_MIN_IO = 365,
        IDC_MIN_TYPE = 1059,
        IDC_MIN_NAME = 366,
        IDC_MAX_LABEL = 371,
        IDC_MAX = 368,
        IDC_MAX_IO = 369,
        IDC_MAX_TYPE = 1346,
        IDC_MAX_NAME = 370,
    };
    DiaGrTrendDynamics(CIOControls& minimum, CIOControls& maximum);

    void InitControls() override;
    // The minimum's group, then the maximum's.
    int Validate(CPropertySheetGeneral* sheet, PageValidationResult& result) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    CIOControls* m_min;
    CIOControls* m_max;
    CIOEdit m_address[2];
    CIOButton m_ioButton[2];
    CComboBox m_type[2];
};

// "Trend": General, Curves, Font, then the common Dynamics page or the
// trend's own.
class DiaGrTrend : public ObjectSheet {
    DECLARE_DYNAMIC(DiaGrTrend)
public:
    explicit DiaGrTrend(DBase* object);
    // The Curves page's calculator works on the General page's Y range.
    void InitControls() override;

    CIOControls& CurveGroup(int k) { return m_curveGroups[k]; }

    DiaGrTrendGeneral* general;
    DiaGrTrendCurves* curves;
    DiaGrTrendDynamics* dynamics = nullptr;

protected:
    // The groups into the copy; the Y-range registers only with the
    // trend's own Dynamics page.
    void WriteBackExtra() override;

private:
    CIOControls m_curveGroups[DiaGrTrendCurves::kCurves];
    CIOControls m_enable;
    CIOControls m_sampleFull;
    CIOControls m_erase;
    CIOControls m_yMin;
    CIOControls m_yMax;
};
