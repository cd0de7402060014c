/*
 * Builds the property sheets of the analog meters, the analog fill, the analog numeric and the
 * numeric table, and holds the table that makes graphic sheets by name. The constructors add the
 * pages and bind their controls to the sheet's object copy. Later the sheet hands its offset, gain
 * and limit edits to the I/O group, which drives them by the signal's data type. The meters share
 * this step through DiaGrAnaMeterSheet and m_scaled; the analog numeric and the numeric table do
 * it themselves, because their limits are on the Access page.
 */
#include "ui/sheets/GraphicSheets.h"

#include "screenobjects/DGrAnaBar.h"
#include "screenobjects/DGrAnaMeters.h"
#include "screenobjects/DGrAnaNumeric.h"
#include "screenobjects/DGrAnaSlide.h"
#include "screenobjects/DGrNumericTable.h"
#include "ui/sheets/DiaGrGeneralPages.h"
#include "ui/sheets/DiaGrSysMonitor.h"
#include "ui/sheets/DiaInputPages.h"
#include "ui/sheets/GraphicShapeSheets.h"
#include "ui/sheets/GraphicTextSheets.h"
#include "ui/sheets/ObjectSheetTable.h"
#include "ui/sheets/SheetCallbacks.h"

#include "strings/instruments.h"
#include "strings/sheets.h"

// The second argument must be the direct base: the four meter sheets name DiaGrAnaMeterSheet, so a
// run-time IsKindOf check recognises them both as meter sheets and as ObjectSheet.
IMPLEMENT_DYNAMIC(DiaGrAnaMeterSheet, ObjectSheet)
IMPLEMENT_DYNAMIC(DiaGrAnaBar, DiaGrAnaMeterSheet)
IMPLEMENT_DYNAMIC(DiaGrAnaFill, ObjectSheet)
IMPLEMENT_DYNAMIC(DiaGrAnaNumeric, ObjectSheet)
IMPLEMENT_DYNAMIC(DiaGrAnaSlide, DiaGrAnaMeterSheet)
IMPLEMENT_DYNAMIC(DiaGrAnaSMeter, DiaGrAnaMeterSheet)
IMPLEMENT_DYNAMIC(DiaGrAnaVU, DiaGrAnaMeterSheet)
IMPLEMENT_DYNAMIC(DiaGrNumericTable, ObjectSheet)

namespace {

// The captions of the sheets whose strings have no name.
enum : UINT {
    kGraphicSheetsBarCaption = 17113,   // "Bargraph"
    kGraphicSheetsSlideCaption = 17115, // "Slide"
    kGraphicSheetsMeterCaption = 17116, // "Speedometer"
    kGraphicSheetsVUCaption = 17112,    // "VU-meter"
};

// The labels of the edits.
enum : int {
    kGraphicSheetsPositionsLabel = 151,
    kGraphicSheetsDecimalsLabel = 152,
    kGraphicSheetsMinLabel = 153,
    kGraphicSheetsMaxLabel = 154,
    kGraphicSheetsOffsetLabel = 155,
    kGraphicSheetsGainLabel = 156,
    // 157 is the pattern only on the bar graph's page; the slide, the speedometer and the VU-meter
    // use the same number for the label of their scale division.
    kGraphicSheetsPatternLabel = 157,
};

// The scaling windows of a page that the I/O group drives by data type.
CIOControls::ScalingControls graphicSheetsScaling(CWnd* offset, CWnd* gain, CWnd* minimum, CWnd* maximum,
                                                  CPropertyPageGeneral* page)
{
    // The four edits have the same type, so swapped arguments at a call compile without complaint.
    // Members not set here keep the defaults of ScalingControls; DiaGrNumericTable::PreInit fills
    // in more of them.
    CIOControls::ScalingControls scaling;
    scaling.offsetEdit = offset;
    scaling.gainEdit = gain;
    scaling.minimumEdit = minimum;
    scaling.maximumEdit = maximum;
    scaling.page = page;
    scaling.pageWindow = page;
    return scaling;
}

} // namespace

// ---- the meters

DiaGrAnaMeterSheet::DiaGrAnaMeterSheet(UINT captionId, DBase* object)
    : ObjectSheet(captionId, object, kIOGroup | kDefaultSize)
{
}

void DiaGrAnaMeterSheet::InitControls()
{
    // Each derived constructor sets m_scaled right after it creates its General page. A new meter
    // sheet must do the same, since the page is used below without a null test. The meters have
    // their limits on that page, so all four edits come from it.
    DiaGrGeneralPage* g = m_scaled;
    if (CIOControls* io = GetIOControls())
        io->SetExtraControls(graphicSheetsScaling(
            g->GetControl(DiaGrGeneralPage::IDC_OFFSET), g->GetControl(DiaGrGeneralPage::IDC_GAIN),
            g->GetControl(DiaGrGeneralPage::IDC_MIN), g->GetControl(DiaGrGeneralPage::IDC_MAX), g));
}

DiaGrAnaBar::DiaGrAnaBar(DBase* object) : DiaGrAnaMeterSheet(kGraphicSheetsBarCaption, object)
{
    auto* bar = copy<DGrAnaBar>();
    AddPage(general = new DiaGrAnaBarGeneral(IDS_GENERAL_PAGE));
    m_scaled = general;
    addFontPage();
    addDynamicsPage();
    DiaGrAnaBarGeneral* g = general;
    bindCheck(g, 396, &bar->m_Box);
    bindCheck(g, 397, &bar->m_Scale);
    bindEnumCombo(g, 415, &bar->m_Pattern, kGraphicSheetsPatternLabel);
    bindReal(g, DiaGrGeneralPage::IDC_GAIN, &bar->m_Gain, kGraphicSheetsGainLabel);
    bindReal(g, DiaGrGeneralPage::IDC_MAX, &bar->m_MaxValue, kGraphicSheetsMaxLabel);
    bindReal(g, DiaGrGeneralPage::IDC_MIN, &bar->m_MinValue, kGraphicSheetsMinLabel);
    bindReal(g, DiaGrGeneralPage::IDC_OFFSET, &bar->m_Offset, kGraphicSheetsOffsetLabel);
    // The scale edits 228 and 229 have labels 158 and 161 on this page, but 157 and 158 on the
    // other three meters.
    bindReal(g, 228, &bar->m_ScaleDiv, 158);
    bindReal(g, 229, &bar->m_ScaleTic, 161);
    // Each radio follows its own value: up, down, right, left.
    bindRadios(g, 348, {DiaGrTurningGeneralPage::IDC_DIRECTION, 414, 354, 355}, &bar->m_Direction, FourWayIndexToValue,
               FourWayValueToIndex);
    // The indicator has callbacks of its own; its index must not go through the four-way pair of
    // the direction, though both lists have four ids.
    bindRadios(g, 349, {416, 417, 356, 357}, &bar->m_Indicator, BarIndicatorIndexToValue, BarIndicatorValueToIndex);
    bindColor(g, 571, &bar->m_ScaleColor);
    bindColor(g, 585, &bar->m_FillColor);
    bindColor(g, 570, &bar->m_BgColor);
    bindRadios(g, 404, {196, 553, 554}, &bar->m_Frame, FrameIndexToValue, FrameValueToIndex);
}

DiaGrAnaSlide::DiaGrAnaSlide(DBase* object) : DiaGrAnaMeterSheet(kGraphicSheetsSlideCaption, object)
{
    auto* slide = copy<DGrAnaSlide>();
    AddPage(general = new DiaGrAnaSlideGeneral(IDS_GENERAL_PAGE));
    m_scaled = general;
    addFontPage();
    // The tabs follow the order in which pages are added, so Access is added here to stand between
    // Font and Dynamics.
    AddPage(access = new DiaInputMini(IDS_ACCESS_PAGE));
    addDynamicsPage();
    DiaGrAnaSlideGeneral* g = general;
    bindInput(access, &slide->m_Man);
    bindReal(g, DiaGrGeneralPage::IDC_GAIN, &slide->m_Gain, kGraphicSheetsGainLabel);
    bindReal(g, DiaGrGeneralPage::IDC_MAX, &slide->m_MaxValue, kGraphicSheetsMaxLabel);
    bindReal(g, DiaGrGeneralPage::IDC_MIN, &slide->m_MinValue, kGraphicSheetsMinLabel);
    bindReal(g, DiaGrGeneralPage::IDC_OFFSET, &slide->m_Offset, kGraphicSheetsOffsetLabel);
    bindReal(g, 228, &slide->m_ScaleDiv, 157);
    bindReal(g, 229, &slide->m_ScaleTic, 158);
    // The list holds the ids that stand first and third in the bar graph's list, with the two-way
    // callbacks to match its length.
    bindRadios(g, 348, {DiaGrTurningGeneralPage::IDC_DIRECTION, 354}, &slide->m_Direction, TwoWayIndexToValue,
               TwoWayValueToIndex);
    bindColor(g, 571, &slide->m_ScaleColor);
    bindColor(g, 583, &slide->m_ButtonColor);
    bindColor(g, 570, &slide->m_BgColor);
    bindLevel(access, &slide->m_SecurityLevel);
    bindRadios(g, 404, {196, 553, 554}, &slide->m_Frame, FrameIndexToValue, FrameValueToIndex);
}

DiaGrAnaSMeter::DiaGrAnaSMeter(DBase* object) : DiaGrAnaMeterSheet(kGraphicSheetsMeterCaption, object)
{
    auto* meter = copy<DGrAnaSMeter>();
    AddPage(general = new DiaGrAnaSMeterGeneral(IDS_GENERAL_PAGE));
    m_scaled = general;
    addFontPage();
    addDynamicsPage();
    DiaGrAnaSMeterGeneral* g = general;
    bindNumber(g, 234, &meter->m_Angle, 161);
    bindReal(g, DiaGrGeneralPage::IDC_GAIN, &meter->m_Gain, kGraphicSheetsGainLabel);
    bindReal(g, DiaGrGeneralPage::IDC_MAX, &meter->m_MaxValue, kGraphicSheetsMaxLabel);
    bindReal(g, DiaGrGeneralPage::IDC_MIN, &meter->m_MinValue, kGraphicSheetsMinLabel);
    bindReal(g, DiaGrGeneralPage::IDC_OFFSET, &meter->m_Offset, kGraphicSheetsOffsetLabel);
    bindReal(g, 228, &meter->m_ScaleDiv, 157);
    bindReal(g, 229, &meter->m_ScaleTic, 158);
    bindColor(g, 571, &meter->m_ScaleColor);
    bindColor(g, 576, &meter->m_NeedleColor);
    bindColor(g, 570, &meter->m_BgColor);
    bindRadios(g, 404, {196, 553, 554}, &meter->m_Frame, FrameIndexToValue, FrameValueToIndex);
    bindCheck(g, DiaGrAnaSMeterGeneral::IDC_SHOW_BAR, &meter->m_ShowBar);
    bindColor(g, 577, &meter->m_BarColor1);
    bindColor(g, 578, &meter->m_BarColor2);
    bindColor(g, 579, &meter->m_BarColor3);
    bindReal(g, 230, &meter->m_BarValue1, 159);
    bindReal(g, 231, &meter->m_BarValue2, 160);
    // This indicator is stored through the frame callbacks, not through those of the bar graph's
    // m_Indicator, so the values of the two fields are not interchangeable.
    bindRadios(g, 349, {197, 548, 549}, &meter->m_Indicator, FrameIndexToValue, FrameValueToIndex);
}

DiaGrAnaVU::DiaGrAnaVU(DBase* object) : DiaGrAnaMeterSheet(kGraphicSheetsVUCaption, object)
{
    auto* vu = copy<DGrAnaVU>();
    AddPage(general = new DiaGrAnaVUGeneral(IDS_GENERAL_PAGE));
    m_scaled = general;
    addFontPage();
    addDynamicsPage();
    DiaGrAnaVUGeneral* g = general;
    // 0 stands where a label id goes: no label is tied to the gain on this page.
    bindReal(g, DiaGrGeneralPage::IDC_GAIN, &vu->m_Gain, 0);
    bindReal(g, DiaGrGeneralPage::IDC_MAX, &vu->m_MaxValue, kGraphicSheetsMaxLabel);
    bindReal(g, DiaGrGeneralPage::IDC_MIN, &vu->m_MinValue, kGraphicSheetsMinLabel);
    bindReal(g, DiaGrGeneralPage::IDC_OFFSET, &vu->m_Offset, kGraphicSheetsOffsetLabel);
    bindReal(g, 228, &vu->m_ScaleDiv, 157);
    bindReal(g, 229, &vu->m_ScaleTic, 158);
    bindColor(g, 571, &vu->m_ScaleColor);
    bindColor(g, 576, &vu->m_NeedleColor);
    bindColor(g, 570, &vu->m_BgColor);
    bindRadios(g, 404, {196, 553, 554}, &vu->m_Frame, FrameIndexToValue, FrameValueToIndex);
}

// ---- the analog fill

DiaGrAnaFill::DiaGrAnaFill(DBase* object) : ObjectSheet(IDS_ANALOG_FILL_SHEET, object, kIOGroup)
{
    AddPage(general = new DiaGrAnaFillGeneral(IDS_GENERAL_PAGE));
}

// ---- the numbers

DiaGrAnaNumeric::DiaGrAnaNumeric(DBase* object) : ObjectSheet(IDS_GRAPHIC_ANALOG_NUMERIC, object, kIOGroup)
{
    auto* number = copy<DGrAnaNumeric>();
    AddPage(general = new DiaGrAnaNumericGeneral(IDS_GENERAL_PAGE));
    addFontPage();
    AddPage(access = new DiaGrAnaNumericInput(IDS_ACCESS_PAGE));
    addDynamicsPage();
    DiaGrAnaNumericGeneral* g = general;
    bindInput(access, &number->m_Man);
    bindCheck(g, 21073, &number->m_ZeroFill);
    bindNumber(g, 223, &number->m_Decimals, kGraphicSheetsDecimalsLabel);
    bindReal(g, DiaGrGeneralPage::IDC_GAIN, &number->m_Gain, kGraphicSheetsGainLabel);
    // The limits are edited on the Access page here, whereas the meters bind theirs to the General
    // page.
    bindInputRange(access, &number->m_MinValue, &number->m_MaxValue);
    bindReal(g, DiaGrGeneralPage::IDC_OFFSET, &number->m_Offset, kGraphicSheetsOffsetLabel);
    bindNumber(g, 222, &number->m_Positions, kGraphicSheetsPositionsLabel);
    // The callbacks count by the order of this list, 566 as index 0 and 412 as index 1, so
    // reordering it would change which value a radio stores.
    bindRadios(g, 410, {566, 412}, &number->m_Adjust, Adjust2IndexToValue, Adjust2ValueToIndex);
    bindColor(g, 572, &number->m_TextColor);
    bindColor(g, 570, &number->m_BgColor);
    bindLevel(access, &number->m_SecurityLevel);
    bindRadios(g, 404, {196, 553, 554}, &number->m_Frame, FrameIndexToValue, FrameValueToIndex);
}

void DiaGrAnaNumeric::InitControls()
{
    // The General page gets pointers to the limits held by the Access page, so that its
    // calculation can work with them. They point into access itself and are good only while that
    // page exists.
    general->SetCalcRealRange(access, &access->m_min, &access->m_max);
    // Offset and gain come from one page and the limits from the other, but the group is given
    // General as the page for all of them.
    if (CIOControls* io = GetIOControls())
        io->SetExtraControls(graphicSheetsScaling(general->GetControl(DiaGrGeneralPage::IDC_OFFSET),
                                                  general->GetControl(DiaGrGeneralPage::IDC_GAIN),
                                                  &access->GetMinEdit(), &access->GetMaxEdit(), general));
}

DiaGrNumericTable::DiaGrNumericTable(DBase* object) : ObjectSheet(IDS_NUMERIC_TABLE_SHEET, object, kIOGroup)
{
    auto* table = copy<DGrNumericTable>();
    AddPage(general = new DiaGrNumericTableGeneral(IDS_GENERAL_PAGE));
    addFontPage();
    AddPage(access = new DiaGrDiagramInput(IDS_ACCESS_PAGE));
    addDynamicsPage();
    DiaGrNumericTableGeneral* g = general;
    // A local copy of the pointer, which the direction binder below captures by value like table,
    // instead of reaching the member through this.
    DiaGrDiagramInput* a = access;
    bindInput(a, &table->m_Man);
    bindCheck(g, 21073, &table->m_ZeroFill);
    bindNumber(g, DiaGrNumericTableGeneral::IDC_DECIMALS, &table->m_Decimals, kGraphicSheetsDecimalsLabel);
    bindReal(g, DiaGrGeneralPage::IDC_GAIN, &table->m_Gain, kGraphicSheetsGainLabel);
    bindInputRange(a, &table->m_MinValue, &table->m_MaxValue);
    bindReal(g, DiaGrGeneralPage::IDC_OFFSET, &table->m_Offset, kGraphicSheetsOffsetLabel);
    bindNumber(g, DiaGrNumericTableGeneral::IDC_POSITIONS, &table->m_Positions, kGraphicSheetsPositionsLabel);
    bindRadios(g, 410, {566, 412}, &table->m_Adjust, Adjust2IndexToValue, Adjust2ValueToIndex);
    bindColor(g, 572, &table->m_TextColor);
    bindColor(g, 570, &table->m_BgColor);
    bindLevel(a, &table->m_SecurityLevel);
    // Two separate fields, m_TableFrame and m_ItemFrame: each has its own group and radio ids, but
    // both use the same callbacks.
    bindRadios(g, 884, {886, 887, 888}, &table->m_TableFrame, FrameIndexToValue, FrameValueToIndex);
    bindRadios(g, 885, {197, 555, 556}, &table->m_ItemFrame, FrameIndexToValue, FrameValueToIndex);
    // Spelled out rather than left to bindRadios: the index lives in the Access page's short
    // m_direction, and the two radios follow the group as dependent ids. The conversion uses the
    // same two-way pair as the slide's direction.
    bind([=](DiaCtrlBinding& b) {
        b.SetPage(a);
        b.SetMemberShort(&a->m_direction);
        b.SetEnumField(&table->m_Direction);
        b.SetControl(&a->GetDirectionGroup());
        b.SetIndexToValue(TwoWayIndexToValue);
        b.SetValueToIndex(TwoWayValueToIndex);
        b.AddDependentId(DiaGrDiagramInput::IDC_VERTICAL);
        b.AddDependentId(DiaGrDiagramInput::IDC_HORIZONTAL);
    });
    // On this page 228 and 229 are the columns and rows, not the scale edits they are on the
    // meters.
    bindNumber(g, 228, &table->m_Columns, 158);
    bindNumber(g, 229, &table->m_Rows, 159);
}

void DiaGrNumericTable::PreInit()
{
    ObjectSheet::PreInit();
    general->SetCalcRealRange(access, &access->m_min, &access->m_max);
    if (CIOControls* io = GetIOControls()) {
        CIOControls::ScalingControls scaling = graphicSheetsScaling(
            general->GetControl(DiaGrGeneralPage::IDC_OFFSET), general->GetControl(DiaGrGeneralPage::IDC_GAIN),
            &access->GetMinEdit(), &access->GetMaxEdit(), general);
        // These must be filled in before SetExtraControls, the one call that hands the structure
        // over. The limits go in twice, as the edits and as the page members behind them.
        scaling.third = general->GetControl(DiaGrGeneralPage::IDC_CALC);
        scaling.decimalsEdit = general->GetControl(DiaGrNumericTableGeneral::IDC_DECIMALS);
        scaling.widthEdit = general->GetControl(DiaGrNumericTableGeneral::IDC_POSITIONS);
        scaling.minimum = &access->m_min;
        scaling.maximum = &access->m_max;
        io->SetExtraControls(scaling);
    }
}

namespace {

// The caller owns the new sheet and deletes it through CDialog, which works because CObject's
// destructor is virtual.
template <class Sheet>
std::unique_ptr<CDialog> graphicSheetsMake(DBase* object)
{
    return std::make_unique<Sheet>(object);
}

} // namespace

// Covers sheets declared in several headers, the shape sheets among them; the alarm banner, the
// jump and the multiple choice are in ListedSheetTable instead.
const std::vector<ObjectSheetEntry>& ObjectSheetTable()
{
    // The rows are sorted by name without regard to case: DiaGrAnaSlide stands before
    // DiaGrAnaSMeter, while a case-sensitive sort would swap them because M comes before l in
    // ASCII. A binary search by byte order would therefore not fit this table. It is built on the
    // first call and kept until the program ends.
    static const std::vector<ObjectSheetEntry> table = {
        {"CDiaGrTCPIPCmdPrompt", &graphicSheetsMake<CDiaGrTCPIPCmdPrompt>},
        {"DiaGrAnaBar", &graphicSheetsMake<DiaGrAnaBar>},
        {"DiaGrAnaFill", &graphicSheetsMake<DiaGrAnaFill>},
        {"DiaGrAnaNumeric", &graphicSheetsMake<DiaGrAnaNumeric>},
        {"DiaGrAnaSlide", &graphicSheetsMake<DiaGrAnaSlide>},
        {"DiaGrAnaSMeter", &graphicSheetsMake<DiaGrAnaSMeter>},
        {"DiaGrAnaVU", &graphicSheetsMake<DiaGrAnaVU>},
        {"DiaGrArc", &graphicSheetsMake<DiaGrArc>},
        {"DiaGrAscii", &graphicSheetsMake<DiaGrAscii>},
        {"DiaGrClockAnalog", &graphicSheetsMake<DiaGrClockAnalog>},
        {"DiaGrClockDigital", &graphicSheetsMake<DiaGrClockDigital>},
        {"DiaGrDigFill", &graphicSheetsMake<DiaGrDigFill>},
        {"DiaGrDigText", &graphicSheetsMake<DiaGrDigText>},
        {"DiaGrEllipse", &graphicSheetsMake<DiaGrEllipse>},
        {"DiaGrKeyBox", &graphicSheetsMake<DiaGrKeyBox>},
        {"DiaGrLibText", &graphicSheetsMake<DiaGrLibText>},
        {"DiaGrLine", &graphicSheetsMake<DiaGrLine>},
        {"DiaGrNumericTable", &graphicSheetsMake<DiaGrNumericTable>},
        {"DiaGrRect", &graphicSheetsMake<DiaGrRect>},
        {"DiaGrSysMonitor", &graphicSheetsMake<DiaGrSysMonitor>},
        {"DiaGrText", &graphicSheetsMake<DiaGrText>},
    };
    return table;
}
