/*
 * Builds the XY diagram's property sheet and the three pages that belong to it alone. The sheet's
 * constructor takes the sheet's copy of the diagram, adds the pages and binds their controls to
 * fields of that copy. Signal addresses go another way: the sheet owns CIOControls groups, the
 * Curves and Access pages lend them their controls in InitControls, and WriteBackExtra updates
 * them. A page without a window attaches its groups to the fields alone before it checks them. The
 * pages keep plain pointers to the groups, so the groups have to outlive the pages.
 */
#include "ui/sheets/DiaGrDiagram.h"

#include "platform/ui/DataExchange.h"
#include "screenobjects/DGrDiagram.h"
#include "ui/sheets/ObjectSheetTable.h"
#include "ui/sheets/SheetCallbacks.h"

#include "strings/sheets.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(DiaGrDiagramGeneral, DiaGrGeneralPage)
IMPLEMENT_DYNAMIC(DiaGrDiagramCurves, DiaGrGeneralPage)
IMPLEMENT_DYNAMIC(DiaGrDiagramDynamics, DiaGrGeneralPage)
IMPLEMENT_DYNAMIC(DiaGrDiagram, ObjectSheet)

namespace {

using DiagramKind = DiaGrGeneralPage::Kind;

// "Diagram".
constexpr UINT kDiagramCaption = 17169;

// Null when the page sits on no sheet or the sheet edits another kind of object, so callers test
// the result before they reach for a field.
DGrDiagram* diagramOf(const CPropertyPageGeneral* page)
{
    CPropertySheetGeneral* sheet = page->GetSheetGeneral();
    return sheet ? dynamic_cast<DGrDiagram*>(sheet->GetEditedObject()) : nullptr;
}

// An id the page has no control for is passed over, so a caller can run through a fixed list of
// ids without testing each one first.
void diagramEnable(CWnd* page, int id, bool on)
{
    if (CWnd* control = page->GetDlgItem(id))
        control->EnableWindow(on ? TRUE : FALSE);
}

} // namespace

// ---- General ----

DiaGrDiagramGeneral::DiaGrDiagramGeneral()
    : DiaGrGeneralPage(IDD, IDS_GENERAL_PAGE,
                       {{940, DiagramKind::Plain},
                        {939, DiagramKind::Plain},
                        {226, DiagramKind::Double},
                        {227, DiagramKind::Double},
                        {234, DiagramKind::Double},
                        {235, DiagramKind::Double},
                        {545, DiagramKind::Double},
                        {546, DiagramKind::Double},
                        {543, DiagramKind::Double},
                        {544, DiagramKind::Double},
                        {404, DiagramKind::Plain},
                        {196, DiagramKind::Radio},
                        {553, DiagramKind::RadioItem},
                        {554, DiagramKind::RadioItem},
                        {588, DiagramKind::Check},
                        {571, DiagramKind::Color},
                        {572, DiagramKind::Color},
                        {570, DiagramKind::Color}},
                       0)
{
}

// ---- Curves ----

const DiaGrDiagramCurves::CurveIds DiaGrDiagramCurves::kIds[kCurves] = {
    {959, 975, 976, {341, 342, 343, 344}, {536, 540, 541, 542}, 550, 551, 569, 403, 547, 548},
    {942, 977, 978, {345, 346, 347, 348}, {537, 555, 556, 557}, 552, 553, 573, 404, 549, 554},
};

namespace {

// What the Curves page disables on a model that draws one curve.
constexpr int kDiagramCurve2Controls[] = {553,  552,  573, 978, 977, 345, 537, 347, 556,
                                          1060, 1352, 348, 557, 346, 555, 404, 549, 554};

} // namespace

// x and y must each point at kCurves groups, because the page keeps the pointers and steps along
// both arrays. The count is brought into the range 1 to kCurves: 0 becomes 1 and 3 becomes 2, so
// loops up to 2 * m_curves stay inside those arrays. The names are listed as Plain, which
// exchanges no text; DoDataExchange adds that.
DiaGrDiagramCurves::DiaGrDiagramCurves(CIOControls* x, CIOControls* y, int curves)
    : DiaGrGeneralPage(IDD, IDS_CURVES_PAGE,
                       {{kIds[0].box, DiagramKind::Plain},
                        {kIds[0].name, DiagramKind::Plain},
                        {kIds[0].count, DiagramKind::Unsigned},
                        {kIds[0].color, DiagramKind::Color},
                        {kIds[0].form, DiagramKind::Plain},
                        {kIds[0].line, DiagramKind::Radio},
                        {kIds[0].bar, DiagramKind::RadioItem},
                        {kIds[1].box, DiagramKind::Plain},
                        {kIds[1].name, DiagramKind::Plain},
                        {kIds[1].count, DiagramKind::Unsigned},
                        {kIds[1].color, DiagramKind::Color},
                        {kIds[1].form, DiagramKind::Plain},
                        {kIds[1].line, DiagramKind::Radio},
                        {kIds[1].bar, DiagramKind::RadioItem},
                        {IDC_THICKNESS, DiagramKind::Plain},
                        {IDC_THIN, DiagramKind::Radio},
                        {IDC_THICK, DiagramKind::RadioItem}},
                       0),
      m_x(x), m_y(y), m_curves(std::clamp(curves, 1, kCurves))
{
}

// Even numbers take X and odd ones Y, with i / 2 as the curve: 2 gives m_x + 1, the X signal of
// curve 2, and 3 gives m_y + 1, its Y signal. field() must keep the same numbering, since the two
// are used as a pair.
CIOControls* DiaGrDiagramCurves::group(int i) const { return (i % 2 == 0 ? m_x : m_y) + i / 2; }

// The field that belongs to group(i), or null without a diagram. The cast gives both arms of the
// conditional the common type DIOValue*.
DIOValue* DiaGrDiagramCurves::field(int i) const
{
    DGrDiagram* diagram = diagramOf(this);
    if (!diagram)
        return nullptr;
    return i % 2 == 0 ? static_cast<DIOValue*>(&diagram->m_XIO[i / 2]) : &diagram->m_YIO[i / 2];
}

void DiaGrDiagramCurves::DoDataExchange(CDataExchange* dx)
{
    // The base has to run first: it attaches the name edits, which stand in its table as Plain and
    // so get no value exchange there.
    DiaGrGeneralPage::DoDataExchange(dx);
    // The graph names: the drawn curves' refuse a name that is too long
    // as the page is left.
    for (int k = 0; k < kCurves; ++k) {
        // The length check directly follows the exchange of the same control, because a DDV
        // routine reports against the control exchanged last. A second name that the model does
        // not draw is still exchanged but not checked, so it cannot hold the user on a page where
        // its edit is disabled.
        DDX_Text(dx, kIds[k].name, TextValue(kIds[k].name));
        if (k < m_curves)
            DDV_MaxChars(dx, TextValue(kIds[k].name), kNameLength);
    }
}

void DiaGrDiagramCurves::InitControls()
{
    DiaGrGeneralPage::InitControls();
    // Without a diagram there are no fields to hand to the groups, so the address controls stay
    // unattached.
    DGrDiagram* diagram = diagramOf(this);
    if (!diagram)
        return;
    diagramEnable(this, kIds[0].color, diagram->m_CurveColor[0].IsSupportedByTerminal() != 0);
    // The four groups are wired even when one curve is drawn, with m_address[i] and m_ioButton[i]
    // following the numbering of group(i). The second curve's controls are disabled afterwards.
    for (int i = 0; i < 2 * kCurves; ++i) {
        const SignalIds& ids = i % 2 == 0 ? kIds[i / 2].x : kIds[i / 2].y;
        m_address[i].SubclassDlgItem(ids.address, this);
        m_ioButton[i].SubclassDlgItem(ids.io, this);
        group(i)->Init(GetDlgItem(ids.label), &m_address[i], &m_ioButton[i], nullptr, nullptr, GetDlgItem(ids.name),
                       field(i));
    }
    if (m_curves < 2)
        for (int id : kDiagramCurve2Controls)
            diagramEnable(this, id, false);
}

// Two passes: the first updates the four groups, the second checks those of the drawn curves and
// stops at the first refusal. With one curve the second loop covers groups 0 and 1, so an address
// kept for an undrawn curve cannot block the sheet. Returns 1 when nothing is refused.
int DiaGrDiagramCurves::Validate(CPropertySheetGeneral*, PageValidationResult& result)
{
    m_failed = nullptr;
    // A page that was never opened has not run InitControls, so its groups know neither controls
    // nor field. They get the field alone, which is enough to check the stored address.
    if (!IsWindow())
        for (int i = 0; i < 2 * kCurves; ++i)
            group(i)->Attach(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, field(i));
    for (int i = 0; i < 2 * kCurves; ++i)
        group(i)->UpdateData(1);
    for (int i = 0; i < 2 * m_curves; ++i) {
        CIOControls* g = group(i);
        if (!g->Validate(0)) {
            g->UpdateData(1);
            result.SetControl(g->GetAddressEdit());
            // Kept for FocusResultControl: the edit handed over above can be null while the page
            // has no window. The reset at the top of Validate keeps an earlier failure from taking
            // the focus later.
            m_failed = g;
            return 0;
        }
    }
    return 1;
}

void DiaGrDiagramCurves::FocusResultControl(PageValidationResult& result)
{
    // A page the check brought up holds the group's controls only now.
    if (m_failed && !result.GetControl())
        result.SetControl(m_failed->GetAddressEdit());
    DiaGrGeneralPage::FocusResultControl(result);
}

BOOL DiaGrDiagramCurves::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The first group that takes the command ends the search, yet the base still sees the command,
    // so its own handling is not cut off.
    for (int i = 0; i < 2 * kCurves; ++i)
        if (group(i)->OnCommand(wParam, lParam))
            break;
    return DiaGrGeneralPage::OnCommand(wParam, lParam);
}

// ---- Access ----

DiaGrDiagramDynamics::DiaGrDiagramDynamics(CIOControls& graph, CIOControls& cursor)
    : DiaGrGeneralPage(IDD, IDS_ACCESS_PAGE,
                       {{IDC_MANEUVER, DiagramKind::Plain},
                        {IDC_X_STEP_LABEL, DiagramKind::Plain},
                        {IDC_X_STEP, DiagramKind::Unsigned},
                        {IDC_Y_STEP, DiagramKind::Unsigned},
                        {IDC_INPUT_1, DiagramKind::Check},
                        {IDC_INPUT_2, DiagramKind::Check}},
                       0),
      m_graph(&graph), m_cursor(&cursor)
{
}

void DiaGrDiagramDynamics::InitControls()
{
    DiaGrGeneralPage::InitControls();
    DGrDiagram* diagram = diagramOf(this);
    if (!diagram)
        return;
    // Pairs each group with its control ids and its field, so that both are wired by the same
    // steps; the row number also picks the edit and button that the page owns.
    const struct {
        CIOControls* group;
        int label, address, io, name;
        DIOValue* field;
    } groups[] = {
        {m_graph, IDC_GRAPH_LABEL, IDC_GRAPH, IDC_GRAPH_IO, IDC_GRAPH_NAME, &diagram->m_CurrentCurveIO},
        {m_cursor, IDC_CURSOR_LABEL, IDC_CURSOR, IDC_CURSOR_IO, IDC_CURSOR_NAME, &diagram->m_CurrentCursorIO},
    };
    for (int i = 0; i < 2; ++i) {
        const auto& g = groups[i];
        m_address[i].SubclassDlgItem(g.address, this);
        m_ioButton[i].SubclassDlgItem(g.io, this);
        g.group->Init(GetDlgItem(g.label), &m_address[i], &m_ioButton[i], nullptr, nullptr, GetDlgItem(g.name),
                      g.field);
    }
}

int DiaGrDiagramDynamics::Validate(CPropertySheetGeneral*, PageValidationResult& result)
{
    DGrDiagram* diagram = diagramOf(this);
    // As on the Curves page, an unopened page gives its groups their fields before the check;
    // without a diagram they are left as they are.
    if (!IsWindow() && diagram) {
        m_graph->Attach(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &diagram->m_CurrentCurveIO);
        m_cursor->Attach(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &diagram->m_CurrentCursorIO);
    }
    m_graph->UpdateData(1);
    m_cursor->UpdateData(1);
    // The order decides which error is told when both addresses are refused: the graph register's,
    // as the loop returns at the first one.
    for (CIOControls* g : {m_graph, m_cursor}) {
        if (!g->ValidateWithFocus()) {
            g->UpdateData(1);
            result.SetControl(g->GetAddressEdit());
            return 0;
        }
    }
    return 1;
}

BOOL DiaGrDiagramDynamics::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The cursor group is asked only when the graph group did not take the command.
    if (!m_graph->OnCommand(wParam, lParam))
        m_cursor->OnCommand(wParam, lParam);
    return DiaGrGeneralPage::OnCommand(wParam, lParam);
}

// ---- the sheet ----

namespace {

// The labels of the axis values.
enum : int {
    kDiagramXMinLabel = 155,
    kDiagramXMaxLabel = 156,
    kDiagramXDivLabel = 161,
    kDiagramXTicLabel = 162,
    kDiagramYMinLabel = 539,
    kDiagramYMaxLabel = 549,
    kDiagramYDivLabel = 537,
    kDiagramYTicLabel = 538,
};

} // namespace

DiaGrDiagram::DiaGrDiagram(DBase* object) : ObjectSheet(kDiagramCaption, object, kDefaultSize)
{
    using C = DiaGrDiagramCurves;
    using A = DiaGrDiagramDynamics;
    // The bindings below point into this copy, so it must be fetched before the first of them is
    // made.
    auto* diagram = copy<DGrDiagram>();
    const int drawn = DGrDiagram::GetCurveCount();
    AddPage(general = new DiaGrDiagramGeneral());
    AddPage(curves = new DiaGrDiagramCurves(m_x, m_y, drawn));
    addFontPage();
    A* a = nullptr;
    // The cursor register decides whether the page is shown. Without it the same page class is
    // still created, but kept by the sheet instead of added, so that a is not null and the
    // bindings below need no second path.
    if (diagram->m_CurrentCursorIO.IsSupportedByTerminal()) {
        AddPage(access = new A(m_graph, m_cursor));
        a = access;
    } else {
        m_unshownAccess = std::make_unique<A>(m_graph, m_cursor);
        a = m_unshownAccess.get();
    }
    addDynamicsPage();

    DiaGrDiagramGeneral* g = general;
    bindReal(g, 227, &diagram->m_XMaxValue, kDiagramXMaxLabel);
    bindReal(g, 226, &diagram->m_XMinValue, kDiagramXMinLabel);
    bindReal(g, 234, &diagram->m_XScaleDiv, kDiagramXDivLabel);
    bindReal(g, 235, &diagram->m_XScaleTic, kDiagramXTicLabel);
    bindReal(g, 546, &diagram->m_YMaxValue, kDiagramYMaxLabel);
    bindReal(g, 545, &diagram->m_YMinValue, kDiagramYMinLabel);
    bindReal(g, 543, &diagram->m_YScaleDiv, kDiagramYDivLabel);
    bindReal(g, 544, &diagram->m_YScaleTic, kDiagramYTicLabel);
    bindColor(g, 571, &diagram->m_ScaleColor);
    bindColor(g, 570, &diagram->m_BgColor);
    bindRadios(g, 404, {196, 553, 554}, &diagram->m_Frame, FrameIndexToValue, FrameValueToIndex);
    bindColor(g, 572, &diagram->m_GridColor);
    bindCheck(g, 588, &diagram->m_Grid);

    DiaGrDiagramCurves* c = curves;
    // The thickness of both curves; the group box goes with its radios.
    bind([=](DiaCtrlBinding& b) {
        b.SetPage(c);
        b.SetMemberShort(&c->RadioValue(C::IDC_THIN));
        b.SetEnumField(&diagram->m_CurveThickness);
        b.SetControl(c->GetControl(C::IDC_THICKNESS));
        b.SetIndexToValue(TwoWayIndexToValue);
        b.SetValueToIndex(TwoWayValueToIndex);
        b.AddDependentId(C::IDC_THIN);
        b.AddDependentId(C::IDC_THICK);
        b.AddDependentWindow(c->GetControl(C::IDC_THICKNESS));
    });
    bind([=](DiaCtrlBinding& b) {
        b.SetPage(a);
        b.SetMemberUShort(&a->UnsignedValue(A::IDC_X_STEP));
        b.SetUnsignedField(&diagram->m_XEditStep);
        b.SetControl(a->GetControl(A::IDC_X_STEP));
        b.AddDependentWindow(a->GetControl(A::IDC_X_STEP_LABEL));
        b.AddDependentWindow(a->GetControl(A::IDC_MANEUVER));
    });
    bindNumber(a, A::IDC_Y_STEP, &diagram->m_YEditStep, A::IDC_Y_STEP_LABEL);

    // Curve 1, then curve 2 where the model draws it.
    for (int k = 0; k < DiaGrDiagramCurves::kCurves && (k == 0 || k < drawn); ++k) {
        const C::CurveIds& ids = C::kIds[k];
        bindNumber(c, ids.count, &diagram->m_RegCount[k], ids.countLabel);
        bindRadios(c, ids.form, {ids.line, ids.bar}, &diagram->m_ValueForm[k], TwoWayIndexToValue, TwoWayValueToIndex);
        bindColor(c, ids.color, &diagram->m_CurveColor[k]);
        bindCheck(a, k == 0 ? A::IDC_INPUT_1 : A::IDC_INPUT_2, &diagram->m_Man[k]);
        bind([=](DiaCtrlBinding& b) {
            b.SetPage(c);
            b.SetStringField(&diagram->m_GraphName[k]);
            b.SetMemberString(&c->TextValue(ids.name));
            b.SetControl(c->GetControl(ids.name));
            b.AddDependentWindow(c->GetDlgItem(ids.nameLabel));
        });
    }
}

DiaGrDiagram::~DiaGrDiagram()
{
    // The pages go with the window, before the groups they point at.
    if (IsWindow())
        DestroyWindow();
}

void DiaGrDiagram::WriteBackExtra()
{
    for (int k = 0; k < DiaGrDiagramCurves::kCurves; ++k) {
        m_y[k].UpdateData(1);
        m_x[k].UpdateData(1);
    }
    // access is set only for a page that was added, not for m_unshownAccess, so the two register
    // groups are left alone on models without the cursor register.
    if (access) {
        m_cursor.UpdateData(1);
        m_graph.UpdateData(1);
    }
}

namespace {

// The new sheet belongs to the caller, through the base type the table's entry works with.
std::unique_ptr<CDialog> diagramSheetMake(DBase* object) { return std::make_unique<DiaGrDiagram>(object); }

} // namespace

// The table is built at the first call and lives on until the program ends, so the reference can
// be kept.
const std::vector<ObjectSheetEntry>& DiagramSheetTable()
{
    static const std::vector<ObjectSheetEntry> table = {{"DiaGrDiagram", &diagramSheetMake}};
    return table;
}
