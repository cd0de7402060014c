/*
 * Builds and runs the property sheet of a trend object. The sheet's constructor asks its copy of
 * the trend and the current encoder whether the scale is whole-number or real and how many curves
 * are drawn, adds the pages to match, and declares the bindings that tie an object field to a page
 * member and a control. A page's InitControls then connects its bindings and attaches the address
 * groups, which the sheet owns, to the dialog's controls. Commands are passed on to those groups,
 * and Validate parses them into the trend and stops at the first that fails. The Curves page's
 * calculator reaches the General page's limits through pointers the sheet sets in its own
 * InitControls.
 */
#include "ui/sheets/DiaGrTrend.h"

#include "docmodel/CharacterChecks.h"
#include "docmodel/ErrorRecord.h"
#include "encoders/TOGrTrend.h"
#include "platform/ui/DataExchange.h"
#include "project/Globals.h"
#include "screenobjects/DGrTrend.h"
#include "terminals/Terminal.h"
#include "ui/framework/CharFilters.h"
#include "ui/sheets/CDiaOffsetGainCalc.h"
#include "ui/sheets/DiaDynamics.h"
#include "ui/sheets/ObjectSheetTable.h"
#include "ui/sheets/SheetCallbacks.h"

#include "strings/shapesandgroups.h"
#include "strings/sheets.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(DiaGrTrendGeneral, CPropertyPageGeneral)
IMPLEMENT_DYNAMIC(DiaGrTrendCurves, CPropertyPageGeneral)
IMPLEMENT_DYNAMIC(DiaGrTrendDynamics, CPropertyPageGeneral)
IMPLEMENT_DYNAMIC(DiaGrTrend, ObjectSheet)

namespace {

// The trend's own "Dynamics" caption.
constexpr UINT kTrendDynamicsCaption = 21164;
// The controls of one address group: label, address, "I/O", name.
struct TrendGroupIds {
    // Dialog ids, valid only on the General page: the Curves page uses some of the same numbers
    // for other controls, for example 361 is an address edit here and an "I/O" button there.
    int label, address, io, name;
};
// The order is that of m_groups and of the field list in InitControls; one index runs through them
// all, so a row moved here alone would attach a signal to another signal's controls.
constexpr TrendGroupIds kTrendGeneralGroups[3] = {
    {360, 361, 878, 364}, // enable sampling
    {375, 372, 373, 374}, // sample full
    {376, 377, 378, 379}, // erase samples
};

// Gives null when the page has no sheet or the edited object is not a trend, so callers test the
// result before using it.
DGrTrend* trendOf(const CPropertyPageGeneral* page)
{
    CPropertySheetGeneral* sheet = page->GetSheetGeneral();
    return sheet ? dynamic_cast<DGrTrend*>(sheet->GetEditedObject()) : nullptr;
}

// WM_COMMAND carries the control id in the low word of wParam and the notification code in the
// high word; both must match, so other notifications of the same button are not taken for a click.
bool trendClicked(WPARAM wParam, int id)
{
    return int(wParam & 0xFFFF) == id && UINT((wParam >> 16) & 0xFFFF) == BN_CLICKED;
}

// An id the dialog does not contain is passed over silently.
void trendEnable(CWnd* page, int id, bool on)
{
    if (CWnd* control = page->GetDlgItem(id))
        control->EnableWindow(on ? TRUE : FALSE);
}

// Hides or shows without touching the enabled state; like trendEnable it ignores an id that is not
// on the page.
void trendShow(CWnd* page, int id, bool on)
{
    if (CWnd* control = page->GetDlgItem(id))
        control->ShowWindow(on ? SW_SHOW : SW_HIDE);
}

// The groups of a page that was shown parse what their controls hold and
// are checked in order; the first that fails names its address edit. A
// page never shown changed none of its addresses: its groups hold no
// controls, and parsing them would clear what the object stores.
int trendValidateGroups(CPropertyPageGeneral* page, std::initializer_list<CIOControls*> groups,
                        PageValidationResult& result)
{
    if (!page->IsWindow())
        return 1;
    // The whole set is parsed before the first check, so ComputeSize and the checks below work on
    // the new addresses and not on a mix of new and old ones.
    for (CIOControls* group : groups)
        group->UpdateData(1);
    if (DBase* trend = trendOf(page))
        trend->ComputeSize();
    for (CIOControls* group : groups) {
        // The groups behind a failing one are not checked in this pass; the user meets their
        // errors one at a time, on the next attempt.
        if (!group->ValidateWithFocus()) {
            group->UpdateData(1);
            result.SetControl(group->GetAddressEdit());
            return 0;
        }
    }
    return 1;
}

} // namespace

// ---- General ----

DiaGrTrendGeneral::DiaGrTrendGeneral(CIOControls& enable, CIOControls& sampleFull, CIOControls& erase,
                                     bool integerLimits)
    : CPropertyPageGeneral(IDD, IDS_GENERAL_PAGE), m_groups{&enable, &sampleFull, &erase}, m_integer(integerLimits)
{
}

// Maps a control id to its place in m_colorButton: scale 0, grid 1, and any other id 2, the
// background. The order must stay that of the colors array in DoDataExchange, which attaches the
// buttons.
CColorSelectButton& DiaGrTrendGeneral::ColorButton(int id)
{
    return m_colorButton[id == IDC_SCALE_COLOR ? 0 : id == IDC_GRID_COLOR ? 1 : 2];
}

// Moves values between controls and members in both directions, as dx tells. A radio group is
// exchanged as the zero-based index of the checked button, counted from the first id; the initial
// -1 means none is checked.
void DiaGrTrendGeneral::DoDataExchange(CDataExchange* dx)
{
    CPropertyPageGeneral::DoDataExchange(dx);
    DDX_Text(dx, IDC_NAME, m_name);
    DDX_Text(dx, IDC_SAMPLE_INT, m_sampleInt);
    DDX_Text(dx, IDC_SAMPLE_COUNT, m_sampleCount);
    DDX_Text(dx, IDC_SAMPLE_FULL_LIMIT, m_sampleFullLimit);
    DDX_Text(dx, IDC_TIME_RANGE, m_timeRange);
    DDX_Text(dx, IDC_TIME_DIV, m_timeDiv);
    DDX_Text(dx, IDC_TIME_TIC, m_timeTic);
    DDX_Radio(dx, IDC_YSCALE_OFF, m_yScale);
    DDX_Radio(dx, IDC_FRAME_NONE, m_frame);
    DDX_Check(dx, IDC_GRID, m_grid);
    // Only the set of edits that fits the model's scale is exchanged. The other set is hidden by
    // InitControls, and reading it would fill members that no binding uses.
    if (m_integer) {
        DDX_Text(dx, IDC_INT_MIN, m_intMin);
        DDX_Text(dx, IDC_INT_MAX, m_intMax);
        DDX_Text(dx, IDC_INT_DIV, m_intDiv);
        DDX_Text(dx, IDC_INT_TIC, m_intTic);
    } else {
        DDX_Text(dx, IDC_MIN, m_realMin);
        DDX_Text(dx, IDC_MAX, m_realMax);
        DDX_Text(dx, IDC_DIV, m_realDiv);
        DDX_Text(dx, IDC_TIC, m_realTic);
    }
    const int colors[] = {IDC_SCALE_COLOR, IDC_GRID_COLOR, IDC_BG_COLOR};
    DFColor* members[] = {&m_scaleColor, &m_gridColor, &m_bgColor};
    for (int i = 0; i < 3; ++i) {
        DDX_Control(dx, colors[i], m_colorButton[i]);
        DDX_ColorSelect(dx, colors[i], *members[i]);
    }
}

// The bindings come first and do not depend on the trend found here; without a trend the filters
// and address groups are left unattached.
void DiaGrTrendGeneral::InitControls()
{
    InitBindings(this);
    DGrTrend* trend = trendOf(this);
    if (!trend)
        return;
    // The times take digits, blanks and colons, as long as their fields.
    const struct {
        int id;
        const DString* field;
    } times[] = {{IDC_TIME_RANGE, &trend->m_XTimeRange},
                 {IDC_SAMPLE_INT, &trend->m_XSampleInt},
                 {IDC_TIME_TIC, &trend->m_TimeScaleTic},
                 {IDC_TIME_DIV, &trend->m_TimeScaleDiv}};
    for (const auto& t : times) {
        CWnd* edit = GetDlgItem(t.id);
        SubclassEditFilter(edit, IsTimeChar);
        // EM_LIMITTEXT with 0 would lift the limit to the system's maximum, so a field that
        // reports no length gets no message and its edit keeps the limit it has.
        if (t.field->GetMaxLength() > 0)
            edit->SendMessage(EM_LIMITTEXT, WPARAM(t.field->GetMaxLength()));
    }
    // Same order as m_groups: enable, sample full, erase.
    DIOValue* fields[] = {&trend->m_EnableIO, &trend->m_SampleFullIO, &trend->m_EraseTrendDataIO};
    for (int i = 0; i < 3; ++i) {
        const TrendGroupIds& ids = kTrendGeneralGroups[i];
        // The edit and button objects must be attached to their dialog controls before Init
        // receives their addresses. The data-type argument is null because these three signals
        // have no type list on this page.
        m_address[i].SubclassDlgItem(ids.address, this);
        m_ioButton[i].SubclassDlgItem(ids.io, this);
        m_groups[i]->Init(GetDlgItem(ids.label), &m_address[i], &m_ioButton[i], nullptr, nullptr, GetDlgItem(ids.name),
                          fields[i]);
    }
    // The dialog holds both sets of edits; exactly one is shown, the one DoDataExchange moves and
    // the sheet binds.
    for (int id : {IDC_INT_MIN, IDC_INT_MAX, IDC_INT_DIV, IDC_INT_TIC})
        trendShow(this, id, m_integer);
    for (int id : {IDC_MIN, IDC_MAX, IDC_DIV, IDC_TIC})
        trendShow(this, id, !m_integer);
    // A model without trend names leaves the edit and its label disabled, and Validate then skips
    // the uniqueness check.
    const bool named = trend->m_Name.IsSupportedByTerminal() != 0;
    trendEnable(this, IDC_NAME, named);
    trendEnable(this, IDC_NAME_LABEL, named);
}

// Checks the address groups, then the name. The groups pass unchecked if the page was never
// opened, but the name is still compared, since it can clash without having been edited here.
int DiaGrTrendGeneral::Validate(CPropertySheetGeneral* sheet, PageValidationResult& result)
{
    if (!trendValidateGroups(this, {m_groups[0], m_groups[1], m_groups[2]}, result))
        return 0;
    DGrTrend* trend = trendOf(this);
    // The sheet edits a copy, so the search is given both the document's object and the edited
    // trend. On a sheet that is no ObjectSheet the document object is null.
    auto* objectSheet = dynamic_cast<ObjectSheet*>(sheet);
    if (!trend || !trend->m_Name.IsSupportedByTerminal())
        return 1;
    if (!DGrTrend::IsTrendNameUsed(objectSheet ? objectSheet->GetDocumentObject() : nullptr, trend))
        return 1;
    // The error code tells what is wrong and the result tells where: the control is looked up
    // through the name's binding, and if none is found the check still fails, without naming a
    // control.
    SetErrorCode(kErrNameNotUnique);
    DiaCtrlBinding name;
    if (FindBindingByField(&trend->m_Name, name))
        result.SetControl(name.GetControl());
    return 0;
}

// The groups see the command first and their answers are not used, so the base class gets it in
// any case.
BOOL DiaGrTrendGeneral::OnCommand(WPARAM wParam, LPARAM lParam)
{
    for (CIOControls* group : m_groups)
        group->OnCommand(wParam, lParam);
    // The name is shown and kept in capitals.
    if (int(wParam & 0xFFFF) == IDC_NAME && UINT((wParam >> 16) & 0xFFFF) == EN_CHANGE) {
        // Setting the text raises EN_CHANGE again; in that second pass the text already equals its
        // capitals and nothing is written, which ends the recursion. The selection is saved and
        // put back because SetWindowText moves the caret: "Pump" with the caret after "Pu" becomes
        // "PUMP" with the caret still at 2.
        auto* edit = static_cast<CEdit*>(GetDlgItem(IDC_NAME));
        CString text = edit->GetWindowText();
        CString upper = text;
        upper.MakeUpper();
        if (upper != text) {
            int start = 0, end = 0;
            edit->GetSel(start, end);
            edit->SetWindowText(upper);
            edit->SetSel(start, end);
        }
    }
    return CPropertyPageGeneral::OnCommand(wParam, lParam);
}

// ---- Curves ----

const DiaGrTrendCurves::CurveIds DiaGrTrendCurves::kIds[kCurves] = {
    {1463, 341, 342, 344, 880, 345, 163, 234, 336, 164, 235, 373, 1480, 617},
    {1464, 1465, 1466, 1467, 1468, 1470, 165, 236, 1462, 166, 237, 374, 1481, 618},
    {1471, 347, 348, 349, 881, 351, 159, 230, 350, 160, 231, 371, 1482, 615},
    {1472, 353, 354, 355, 882, 357, 161, 232, 356, 162, 233, 372, 1483, 616},
    {1473, 359, 360, 361, 883, 363, 1476, 1477, 362, 1478, 1479, 364, 1484, 1475},
    {1474, 365, 366, 367, 884, 369, 157, 228, 368, 158, 229, 370, 1485, 614},
};

// The count is held between 1 and kCurves, so a count of 0, as the sheet passes without an
// encoder, still leaves curve 1 usable. The groups array belongs to the sheet and must hold an
// entry for each allowed curve.
DiaGrTrendCurves::DiaGrTrendCurves(CIOControls* groups, int allowed, bool integerLimits)
    : CPropertyPageGeneral(IDD, IDS_CURVES_PAGE), m_groups(groups), m_allowed(std::clamp(allowed, 1, kCurves)),
      m_integer(integerLimits)
{
}

// Gain, offset and the colour button are exchanged for all six rows, the colour value only for
// allowed ones. Rows past m_allowed have no bindings, so their gain and offset members stay
// unconnected to the object.
void DiaGrTrendCurves::DoDataExchange(CDataExchange* dx)
{
    CPropertyPageGeneral::DoDataExchange(dx);
    for (int k = 0; k < kCurves; ++k) {
        DDX_Text(dx, kIds[k].gain, m_gain[k]);
        DDX_Text(dx, kIds[k].offset, m_offset[k]);
        DDX_Control(dx, kIds[k].color, m_colorButton[k]);
        if (k < m_allowed)
            DDX_ColorSelect(dx, kIds[k].color, m_color[k]);
    }
}

// Sets up the allowed rows completely and disables the main controls of the rest. The address
// groups of the rest are never initialised, which is why Validate and OnCommand stop at m_allowed.
void DiaGrTrendCurves::InitControls()
{
    InitBindings(this);
    DGrTrend* trend = trendOf(this);
    if (!trend)
        return;
    // The value 16 names the driver's data type that makes the curves'
    // data-type lists worth offering.
    const bool types = trend->m_IO[0].IsDatatypeSupported(16) != 0;
    // Without a terminal the colour buttons are disabled, as on a monochrome one.
    Terminal* terminal = GetTerminal();
    const bool colors = terminal && terminal->IsColor();
    for (int k = 0; k < kCurves; ++k) {
        const CurveIds& ids = kIds[k];
        if (k >= m_allowed) {
            for (int id : {ids.offsetLabel, ids.offset, ids.gainLabel, ids.gain, ids.calc, ids.color, ids.box,
                           ids.address, ids.name})
                trendEnable(this, id, false);
            trendEnable(this, ids.type, types);
            continue;
        }
        const bool offset = trend->m_Offset[k].IsSupportedByTerminal() != 0;
        const bool gain = trend->m_Gain[k].IsSupportedByTerminal() != 0;
        trendEnable(this, ids.offsetLabel, offset);
        trendEnable(this, ids.offset, offset);
        trendEnable(this, ids.gainLabel, gain);
        trendEnable(this, ids.gain, gain);
        // The calculator is handed both the offset and the gain edit, so it is offered only where
        // the model supports the two together.
        trendEnable(this, ids.calc, offset && gain);
        // As on the General page, the control objects are attached before Init is given their
        // addresses; here the type list is among them.
        m_address[k].SubclassDlgItem(ids.address, this);
        m_ioButton[k].SubclassDlgItem(ids.io, this);
        m_type[k].SubclassDlgItem(ids.type, this);
        m_groups[k].Init(GetDlgItem(ids.label), &m_address[k], &m_ioButton[k], nullptr, &m_type[k],
                         GetDlgItem(ids.name), &trend->m_IO[k]);
        m_type[k].EnableWindow(types ? TRUE : FALSE);
        // The button object is attached to its control by DDX_Control in DoDataExchange, so an
        // exchange must have run before this line.
        m_colorButton[k].EnableWindow(colors ? TRUE : FALSE);
    }
    // A model without a grid colour draws curve 1 solid and curve 2
    // dashed: the two samples say so.
    const bool samples = !trend->m_GridColor.IsSupportedByTerminal();
    trendShow(this, kIds[0].line, samples);
    trendShow(this, kIds[1].dashed, samples);
}

// Each curve is parsed and checked in a call of its own, unlike the General page's set. If curve 2
// of 4 fails, curves 3 and 4 have not been parsed by this pass, and ComputeSize has run twice.
int DiaGrTrendCurves::Validate(CPropertySheetGeneral*, PageValidationResult& result)
{
    if (!IsWindow())
        return 1;
    for (int k = 0; k < m_allowed; ++k)
        if (!trendValidateGroups(this, {&m_groups[k]}, result))
            return 0;
    return 1;
}

BOOL DiaGrTrendCurves::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The groups are served before the "Calc..." buttons, because a calculator click returns early
    // and never reaches the base class.
    for (int k = 0; k < m_allowed; ++k)
        m_groups[k].OnCommand(wParam, lParam);
    for (int k = 0; k < m_allowed; ++k) {
        if (trendClicked(wParam, kIds[k].calc)) {
            OnCalc(k);
            return TRUE;
        }
    }
    return CPropertyPageGeneral::OnCommand(wParam, lParam);
}

// Opens the calculator for curve k, with k counted from 0. The range comes from the sheet's
// InitControls as pointers into the General page's members, so the calculator changes those
// members directly.
void DiaGrTrendCurves::OnCalc(int k)
{
    // The General page's limits as the object holds them, changed by the
    // calculator and stored back; offset and gain stay in their edits.
    const CalcRange& range = GetCalcRange();
    // Loading first matters because the members may be out of date, for instance when the General
    // page has not been opened yet.
    if (range.page)
        range.page->LoadBindings(range.page);
    CWnd* offset = GetDlgItem(kIds[k].offset);
    CWnd* gain = GetDlgItem(kIds[k].gain);
    // m_integer is the same flag the General page was built with, so the pair picked here is the
    // pair that page's bindings load and store.
    if (m_integer) {
        CDiaOffsetGainCalc calc(range.intLower, range.intUpper, offset, gain);
        calc.DoModal();
    } else {
        CDiaOffsetGainCalc calc(range.realLower, range.realUpper, offset, gain);
        calc.DoModal();
    }
    // The dialog's result is not asked, so the limits are stored back after a cancel as well.
    if (range.page)
        range.page->StoreBindings(range.page);
}

// ---- Dynamics ----

DiaGrTrendDynamics::DiaGrTrendDynamics(CIOControls& minimum, CIOControls& maximum)
    : CPropertyPageGeneral(IDD, kTrendDynamicsCaption), m_min(&minimum), m_max(&maximum)
{
}

// Attaches the two range registers to their controls. Index 0 is the minimum and 1 the maximum in
// the three control arrays, following the rows of the table below.
void DiaGrTrendDynamics::InitControls()
{
    InitBindings(this);
    DGrTrend* trend = trendOf(this);
    if (!trend)
        return;
    const struct {
        CIOControls* group;
        int label, address, io, type, name;
        DIOValue* field;
    } groups[] = {
        {m_min, IDC_MIN_LABEL, IDC_MIN, IDC_MIN_IO, IDC_MIN_TYPE, IDC_MIN_NAME, &trend->m_YMinValueIO},
        {m_max, IDC_MAX_LABEL, IDC_MAX, IDC_MAX_IO, IDC_MAX_TYPE, IDC_MAX_NAME, &trend->m_YMaxValueIO},
    };
    for (int i = 0; i < 2; ++i) {
        const auto& g = groups[i];
        m_address[i].SubclassDlgItem(g.address, this);
        m_ioButton[i].SubclassDlgItem(g.io, this);
        m_type[i].SubclassDlgItem(g.type, this);
        g.group->Init(GetDlgItem(g.label), &m_address[i], &m_ioButton[i], nullptr, &m_type[i], GetDlgItem(g.name),
                      g.field);
    }
}

// The helper also covers a page that was never opened, which passes without its registers being
// parsed.
int DiaGrTrendDynamics::Validate(CPropertySheetGeneral*, PageValidationResult& result)
{
    return trendValidateGroups(this, {m_min, m_max}, result);
}

// Both groups see every command, whichever control sent it, and the base class gets it afterwards.
BOOL DiaGrTrendDynamics::OnCommand(WPARAM wParam, LPARAM lParam)
{
    m_max->OnCommand(wParam, lParam);
    m_min->OnCommand(wParam, lParam);
    return CPropertyPageGeneral::OnCommand(wParam, lParam);
}

// ---- the sheet ----

namespace {

// The labels of the General page's values.
enum : int {
    // Look these up on the General page only. The Curves page uses several of the same numbers for
    // its own labels: 163 is the time-range label here and the offset label of curve 1 there.
    kTrendMinLabel = 153,
    kTrendMaxLabel = 154,
    kTrendDivLabel = 157,
    kTrendTicLabel = 158,
    kTrendSampleIntLabel = 161,
    kTrendSampleCountLabel = 162,
    kTrendTimeRangeLabel = 163,
    kTrendTimeDivLabel = 164,
    kTrendTimeTicLabel = 165,
    kTrendSampleFullLabel = 166,
};

} // namespace

// Adds the pages in tab order, then declares the bindings. The pages must exist first, because the
// bindings point at their members. The lambdas capture by value, so they stay valid after the
// local tables and helpers here are gone.
DiaGrTrend::DiaGrTrend(DBase* object) : ObjectSheet(IDS_TREND, object, kDefaultSize)
{
    using G = DiaGrTrendGeneral;
    auto* trend = copy<DGrTrend>();
    const bool integer = trend->GetPageVariant() != 0;
    TOGrTrend* encoder = GetCurrentTrendEncoder();
    // More channels than the page has rows are cut to six: 8 gives 6, 4 gives 4. Without an
    // encoder the count is 0, which the Curves page raises to 1 and the binding loop below treats
    // the same way.
    const int drawn = encoder ? std::min(encoder->GetChannelCount(), DiaGrTrendCurves::kCurves) : 0;
    AddPage(general = new DiaGrTrendGeneral(m_enable, m_sampleFull, m_erase, integer));
    AddPage(curves = new DiaGrTrendCurves(m_curveGroups, drawn, integer));
    addFontPage();
    addDynamicsPage();
    // Must follow addDynamicsPage, since the test is whether that call produced a common page.
    // Support for the Y maximum's register decides for both registers. Otherwise dynamics stays
    // null, which WriteBackExtra relies on.
    if (!GetDynamicsPage() && trend->m_YMaxValueIO.IsSupportedByTerminal())
        AddPage(dynamics = new DiaGrTrendDynamics(m_yMin, m_yMax));

    DiaGrTrendGeneral* g = general;
    // The Y limits: whole numbers or reals, as the model's scale takes them.
    const struct {
        DDouble* field;
        int intId, realId, label;
        int* intMember;
        double* realMember;
    } limits[] = {{&trend->m_MaxValue, G::IDC_INT_MAX, G::IDC_MAX, kTrendMaxLabel, &g->m_intMax, &g->m_realMax},
                  {&trend->m_MinValue, G::IDC_INT_MIN, G::IDC_MIN, kTrendMinLabel, &g->m_intMin, &g->m_realMin}};
    // Capturing the loop reference by value copies the table row into the lambda, so it does not
    // refer to limits later on.
    for (const auto& l : limits)
        bind([=](DiaCtrlBinding& b) {
            b.SetPage(g);
            b.SetDoubleField(l.field);
            // The object field is a DDouble in both cases; only the member type and the edit
            // differ. The choice must agree with DoDataExchange, or the binding would use a member
            // that no control fills.
            if (integer)
                b.SetMemberLong(l.intMember);
            else
                b.SetMemberDouble(l.realMember);
            b.SetControl(g->GetDlgItem(integer ? l.intId : l.realId));
            b.AddDependentWindow(g->GetDlgItem(l.label));
        });
    // A table of its own, because division and tic are kept as unsigned or float members where the
    // limits are int or double, and the binding has a separate setter for each type.
    const struct {
        DDouble* field;
        int intId, realId, label;
        unsigned* intMember;
        float* realMember;
    } scales[] = {{&trend->m_ScaleDiv, G::IDC_INT_DIV, G::IDC_DIV, kTrendDivLabel, &g->m_intDiv, &g->m_realDiv},
                  {&trend->m_ScaleTic, G::IDC_INT_TIC, G::IDC_TIC, kTrendTicLabel, &g->m_intTic, &g->m_realTic}};
    for (const auto& s : scales)
        bind([=](DiaCtrlBinding& b) {
            b.SetPage(g);
            b.SetDoubleField(s.field);
            if (integer)
                b.SetMemberULong(s.intMember);
            else
                b.SetMemberFloat(s.realMember);
            b.SetControl(g->GetDlgItem(integer ? s.intId : s.realId));
            b.AddDependentWindow(g->GetDlgItem(s.label));
        });
    // Returns a binding for a string field of the General page; the label is tied to the edit as
    // its dependent window.
    auto text = [g](DString* field, CString* member, int id, int label) {
        return [=](DiaCtrlBinding& b) {
            b.SetPage(g);
            b.SetStringField(field);
            b.SetMemberString(member);
            b.SetControl(g->GetDlgItem(id));
            b.AddDependentWindow(g->GetDlgItem(label));
        };
    };
    auto number = [g](DUnsigned* field, unsigned* member, int id, int label) {
        return [=](DiaCtrlBinding& b) {
            b.SetPage(g);
            b.SetUnsignedField(field);
            b.SetMemberULong(member);
            b.SetControl(g->GetDlgItem(id));
            b.AddDependentWindow(g->GetDlgItem(label));
        };
    };
    // Binds an enumeration to a radio group. The group box is the binding's control and the radios
    // are its dependents. The two maps translate between the radio index that DDX_Radio delivers
    // and the value the field stores, so they must mirror each other and follow the button order.
    auto radios = [g](DEnumerated* field, int* member, int box, std::initializer_list<int> ids, BindingValueMap toValue,
                      BindingValueMap toIndex) {
        // The ids are copied into a vector because the array behind an initializer_list ends with
        // the calling expression, while the returned lambda lives longer.
        std::vector<int> items(ids);
        return [=](DiaCtrlBinding& b) {
            b.SetPage(g);
            b.SetEnumField(field);
            b.SetMemberShort(member);
            b.SetControl(g->GetDlgItem(box));
            b.SetIndexToValue(toValue);
            b.SetValueToIndex(toIndex);
            for (int id : items)
                b.AddDependentId(id);
        };
    };
    // Takes the page as a parameter because both the General and the Curves page use it. The
    // button is passed as the page's own object, not looked up by id, so the pointer is valid
    // before the dialog exists.
    auto color = [](CPropertyPageGeneral* page, DFColor* field, DFColor* member, CWnd* button) {
        return [=](DiaCtrlBinding& b) {
            b.SetPage(page);
            b.SetColorField(field);
            b.SetMemberColor(member);
            b.SetControl(button);
        };
    };
    bind(text(&trend->m_TimeScaleDiv, &g->m_timeDiv, G::IDC_TIME_DIV, kTrendTimeDivLabel));
    bind(text(&trend->m_TimeScaleTic, &g->m_timeTic, G::IDC_TIME_TIC, kTrendTimeTicLabel));
    bind(number(&trend->m_XSampleCount, &g->m_sampleCount, G::IDC_SAMPLE_COUNT, kTrendSampleCountLabel));
    bind(text(&trend->m_XSampleInt, &g->m_sampleInt, G::IDC_SAMPLE_INT, kTrendSampleIntLabel));
    bind(text(&trend->m_XTimeRange, &g->m_timeRange, G::IDC_TIME_RANGE, kTrendTimeRangeLabel));
    bind(radios(&trend->m_YScale, &g->m_yScale, G::IDC_YSCALE,
                {G::IDC_YSCALE_OFF, G::IDC_YSCALE_LEFT, G::IDC_YSCALE_RIGHT, G::IDC_YSCALE_BOTH}, FourWayIndexToValue,
                FourWayValueToIndex));
    // The binding limits the length and the characters; turning the name into capitals is left to
    // the page's OnCommand.
    bind([=](DiaCtrlBinding& b) {
        b.SetPage(g);
        b.SetStringField(&trend->m_Name);
        b.SetMemberString(&g->m_name);
        b.SetTextLimit(trend->m_Name.GetMaxLength());
        b.SetCharFilter(IsPrintable);
        b.SetControl(g->GetDlgItem(G::IDC_NAME));
        b.AddDependentWindow(g->GetDlgItem(G::IDC_NAME_LABEL));
    });
    bind(color(g, &trend->m_GridColor, &g->m_gridColor, &g->ColorButton(G::IDC_GRID_COLOR)));
    bind(color(g, &trend->m_BgColor, &g->m_bgColor, &g->ColorButton(G::IDC_BG_COLOR)));
    bind([=](DiaCtrlBinding& b) {
        b.SetPage(g);
        b.SetFieldKind4(&trend->m_Grid);
        b.SetMemberShort(&g->m_grid);
        b.SetControl(g->GetDlgItem(G::IDC_GRID));
    });
    bind(color(g, &trend->m_ScaleColor, &g->m_scaleColor, &g->ColorButton(G::IDC_SCALE_COLOR)));
    bind(radios(&trend->m_Frame, &g->m_frame, G::IDC_FRAME,
                {G::IDC_FRAME_NONE, G::IDC_FRAME_RAISED, G::IDC_FRAME_SUNKEN}, FrameIndexToValue, FrameValueToIndex));
    bind(number(&trend->m_SampleFullLimit, &g->m_sampleFullLimit, G::IDC_SAMPLE_FULL_LIMIT, kTrendSampleFullLabel));

    // Three bindings a curve, for the curves the model draws (the first
    // always).
    DiaGrTrendCurves* c = curves;
    // The condition matches the clamp in the Curves page's constructor: with drawn 0 only curve 1
    // is bound, with drawn 4 curves 1 to 4. If the two differed, an enabled row would have no
    // binding or a disabled row would have one.
    for (int k = 0; k < DiaGrTrendCurves::kCurves && (k == 0 || k < drawn); ++k) {
        const DiaGrTrendCurves::CurveIds& ids = DiaGrTrendCurves::kIds[k];
        const struct {
            DDouble* field;
            double* member;
            int id, label;
        } reals[] = {{&trend->m_Gain[k], &c->m_gain[k], ids.gain, ids.gainLabel},
                     {&trend->m_Offset[k], &c->m_offset[k], ids.offset, ids.offsetLabel}};
        for (const auto& r : reals)
            bind([=](DiaCtrlBinding& b) {
                b.SetPage(c);
                b.SetDoubleField(r.field);
                b.SetMemberDouble(r.member);
                b.SetControl(c->GetDlgItem(r.id));
                b.AddDependentWindow(c->GetDlgItem(r.label));
            });
        bind(color(c, &trend->m_PlotColor[k], &c->m_color[k], &c->ColorButton(k)));
    }
}

// Both ranges are set whatever the model, and OnCalc picks one by its own flag. The pointers go
// into the General page, so that page must live as long as the Curves page may open the
// calculator.
void DiaGrTrend::InitControls()
{
    curves->SetCalcRealRange(general, &general->m_realMin, &general->m_realMax);
    curves->SetCalcIntRange(general, &general->m_intMin, &general->m_intMax);
}

void DiaGrTrend::WriteBackExtra()
{
    for (CIOControls& group : m_curveGroups)
        group.UpdateData(1);
    m_enable.UpdateData(1);
    m_sampleFull.UpdateData(1);
    m_erase.UpdateData(1);
    if (dynamics) {
        m_yMax.UpdateData(1);
        m_yMin.UpdateData(1);
    }
}

namespace {

std::unique_ptr<CDialog> trendSheetMake(DBase* object) { return std::make_unique<DiaGrTrend>(object); }

} // namespace

// The table is built on the first call and lives until the program ends, so the returned reference
// may be kept. The name in the entry is paired with the function that creates the sheet for an
// object.
const std::vector<ObjectSheetEntry>& TrendSheetTable()
{
    static const std::vector<ObjectSheetEntry> table = {{"DiaGrTrend", &trendSheetMake}};
    return table;
}
