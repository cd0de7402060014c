#pragma once
// The XY diagram's property sheet and its own pages. The sheet owns six
// I/O address groups: the X and Y signals of each of the two curves,
// handed to the Curves page by curve number, and the current-graph and
// current-cursor registers, handed to the Access page only when the model
// has it. The model's diagram encoder says how many curves it draws; the
// second curve is kept in every file but edited only where it is drawn.
// The pages check their groups even when they were never shown, so that
// an address loaded into the copy is judged before the sheet applies.

#include "platform/ui/Controls.h"
#include "ui/framework/CIOControls.h"
#include "ui/sheets/DiaGrGeneralPages.h"
#include "ui/sheets/ObjectSheet.h"

#include <memory>

class DGrDiagram;

// "General": the X and Y axes, the border, the grid and the colours.
class DiaGrDiagramGeneral : public DiaGrGeneralPage {
    DECLARE_DYNAMIC(DiaGrDiagramGeneral)
public:
    enum : UINT { IDD = 608 };
    DiaGrDiagramGeneral();
};

// "Curves": per curve the graph name, the X and Y signals, the register
// pair count, the value form and the colour; the line thickness.
class DiaGrDiagramCurves : public DiaGrGeneralPage {
    DECLARE_DYNAMIC(DiaGrDiagramCurves)
public:
    enum : UINT { IDD = 609 };
    static constexpr int kCurves = 2;
    // The longest graph name.
    static constexpr int kNameLength = 40;
    struct SignalIds {
        int label, address, io, name;
    };
    struct CurveIds {
        int box, nameLabel, name;
        SignalIds x, y;
        int countLabel, count, color, form, line, bar;
    };
    static const CurveIds kIds[kCurves];
    enum : int { IDC_THICKNESS = 405, IDC_THIN = 561, IDC_THICK = 562 };

    // The sheet's X and Y groups of each curve; the model draws curves.
    DiaGrDiagramCurves(CIOControls* x, CIOControls* y, int curves);

    void DoDataExchange(CDataExchange* dx) override;
    void InitControls() override;
    // X then Y of curve 1, then of curve 2 where it is drawn; without
    // moving the focus.
    int Validate(CPropertySheetGeneral* sheet, PageValidationResult& result) override;
    // The failing group's address edit, also when the check brought the
    // page up for the first time.
    void FocusResultControl(PageValidationResult& result) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    int GetCurves() const { return m_curves; }

private:
    // X of curve 1, Y of curve 1, X of curve 2, Y of curve 2.
    CIOControls* group(int i) const;
    DIOValue* field(int i) const;

    CIOControls* m_x;
    CIOControls* m_y;
    int m_curves;
    CIOEdit m_address[2 * kCurves];
    CIOButton m_ioButton[2 * kCurves];
    CIOControls* m_failed = nullptr;
};

// "Access": the current-graph and current-cursor registers, the edit
// steps and the operator's input of each curve.
class DiaGrDiagramDynamics : public DiaGrGeneralPage {
    DECLARE_DYNAMIC(DiaGrDiagramDynamics)
public:
    enum : UINT { IDD = 610 };
    enum : int {
        IDC_MANEUVER = 962,
        IDC_GRAPH_LABEL = 960,
        IDC_GRAPH = 963,
        IDC_GRAPH_IO = 964,
        IDC_GRAPH_NAME = 965,
        IDC_CURSOR_LABEL = 961,
        IDC_CURSOR = 966,
        IDC_CURSOR_IO = 967,
        IDC_CURSOR_NAME = 968,
        IDC_X_STEP_LABEL = 552,
        IDC_X_STEP = 558,
        IDC_Y_STEP_LABEL = 559,
        IDC_Y_STEP = 560,
        IDC_INPUT_1 = 336,
        IDC_INPUT_2 = 399,
    };
    DiaGrDiagramDynamics(CIOControls& graph, CIOControls& cursor);

    void InitControls() override;
    // The current-graph group, then the current-cursor group.
    int Validate(CPropertySheetGeneral* sheet, PageValidationResult& result) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    CIOControls* m_graph;
    CIOControls* m_cursor;
    CIOEdit m_address[2];
    CIOButton m_ioButton[2];
};

// "Diagram": General, Curves, Font, Access where the model has the
// cursor register, Dynamics.
class DiaGrDiagram : public ObjectSheet {
    DECLARE_DYNAMIC(DiaGrDiagram)
public:
    explicit DiaGrDiagram(DBase* object);
    ~DiaGrDiagram() override;

    // The groups of curve 0 or 1.
    CIOControls& XGroup(int curve) { return m_x[curve]; }
    CIOControls& YGroup(int curve) { return m_y[curve]; }
    // Null without the Access page.
    CIOControls* CursorGroup() { return access ? &m_cursor : nullptr; }
    CIOControls* GraphGroup() { return access ? &m_graph : nullptr; }

    DiaGrDiagramGeneral* general;
    DiaGrDiagramCurves* curves;
    // Null on models without the cursor register.
    DiaGrDiagramDynamics* access = nullptr;

protected:
    // Curve 1's groups, curve 2's, then the Access page's.
    void WriteBackExtra() override;

private:
    CIOControls m_x[DiaGrDiagramCurves::kCurves];
    CIOControls m_y[DiaGrDiagramCurves::kCurves];
    CIOControls m_graph;
    CIOControls m_cursor;
    // The Access page's members where the sheet shows no Access page: its
    // bindings stay in the table, on a page that never opens.
    std::unique_ptr<DiaGrDiagramDynamics> m_unshownAccess;
};
