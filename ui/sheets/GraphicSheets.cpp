#include "ui/sheets/GraphicSheets.h"

#include "screenobjects/DGrAnaBar.h"
#include "screenobjects/DGrAnaNumeric.h"
#include "ui/sheets/DiaGrGeneralPages.h"
#include "ui/sheets/DiaGrSysMonitor.h"
#include "ui/sheets/DiaInputPages.h"
#include "ui/sheets/ObjectSheetTable.h"
#include "ui/sheets/SheetCallbacks.h"

#include "strings/instruments.h"
#include "strings/sheets.h"

IMPLEMENT_DYNAMIC(DiaGrAnaBar, ObjectSheet)
IMPLEMENT_DYNAMIC(DiaGrAnaNumeric, ObjectSheet)

namespace {

// The bar graph sheet's caption, "Bargraph".
constexpr UINT kGraphicSheetsBarCaption = 17113;

// The labels of the scaled-value edits.
enum : int {
    kGraphicSheetsPatternLabel = 157,
    kGraphicSheetsGainLabel = 156,
    kGraphicSheetsMaxLabel = 154,
    kGraphicSheetsMinLabel = 153,
    kGraphicSheetsOffsetLabel = 155,
    kGraphicSheetsDivLabel = 158,
    kGraphicSheetsTicLabel = 161,
    kGraphicSheetsPositionsLabel = 151,
    kGraphicSheetsDecimalsLabel = 152,
};

// The scaling windows of a page that the I/O group drives by data type.
CIOControls::ScalingControls graphicSheetsScaling(CWnd* offset, CWnd* gain, CWnd* minimum, CWnd* maximum,
                                                  CPropertyPageGeneral* page)
{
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

DiaGrAnaBar::DiaGrAnaBar(DBase* object) : ObjectSheet(kGraphicSheetsBarCaption, object, kIOGroup | kDefaultSize)
{
    auto* bar = copy<DGrAnaBar>();
    AddPage(general = new DiaGrAnaBarGeneral(IDS_GENERAL_PAGE));
    addFontPage();
    addDynamicsPage();
    DiaGrAnaBarGeneral* g = general;
    bindCheck(g, 396, &bar->m_Box);
    bindCheck(g, 397, &bar->m_Scale);
    bindEnumCombo(g, 415, &bar->m_Pattern, kGraphicSheetsPatternLabel);
    bindReal(g, 227, &bar->m_Gain, kGraphicSheetsGainLabel);
    bindReal(g, 225, &bar->m_MaxValue, kGraphicSheetsMaxLabel);
    bindReal(g, 224, &bar->m_MinValue, kGraphicSheetsMinLabel);
    bindReal(g, 226, &bar->m_Offset, kGraphicSheetsOffsetLabel);
    bindReal(g, 228, &bar->m_ScaleDiv, kGraphicSheetsDivLabel);
    bindReal(g, 229, &bar->m_ScaleTic, kGraphicSheetsTicLabel);
    bindRadios(g, {413, 414, 354, 355}, &bar->m_Direction, FourWayIndexToValue, FourWayValueToIndex);
    bindRadios(g, {416, 417, 356, 357}, &bar->m_Indicator, BarIndicatorIndexToValue, BarIndicatorValueToIndex);
    bindColor(g, 571, &bar->m_ScaleColor);
    bindColor(g, 585, &bar->m_FillColor);
    bindColor(g, 570, &bar->m_BgColor);
    bindRadios(g, {196, 553, 554}, &bar->m_Frame, FrameIndexToValue, FrameValueToIndex);
}

void DiaGrAnaBar::InitControls()
{
    if (CIOControls* io = GetIOControls())
        io->SetExtraControls(graphicSheetsScaling(general->GetControl(226), general->GetControl(227),
                                                  general->GetControl(224), general->GetControl(225), general));
}

DiaGrAnaNumeric::DiaGrAnaNumeric(DBase* object) : ObjectSheet(IDS_GRAPHIC_ANALOG_NUMERIC, object, kIOGroup)
{
    auto* number = copy<DGrAnaNumeric>();
    AddPage(general = new DiaGrAnaNumericGeneral(IDS_GENERAL_PAGE));
    addFontPage();
    AddPage(access = new DiaGrAnaNumericInput(IDS_ACCESS_PAGE));
    addDynamicsPage();
    DiaGrAnaNumericGeneral* g = general;
    DiaGrAnaNumericInput* a = access;
    bindCheck(a, &a->m_input, &a->GetInputCheck(), &number->m_Man);
    bindCheck(g, 21073, &number->m_ZeroFill);
    bindNumber(g, 223, &number->m_Decimals, kGraphicSheetsDecimalsLabel);
    bindReal(g, 227, &number->m_Gain, kGraphicSheetsGainLabel);
    bind([=](DiaCtrlBinding& b) {
        b.SetPage(a);
        b.SetMemberDouble(&a->m_max);
        b.SetDoubleField(&number->m_MaxValue);
        b.SetControl(&a->GetMaxEdit());
        b.AddDependentWindow(&a->GetMaxLabel());
    });
    bind([=](DiaCtrlBinding& b) {
        b.SetPage(a);
        b.SetMemberDouble(&a->m_min);
        b.SetDoubleField(&number->m_MinValue);
        b.SetControl(&a->GetMinEdit());
        b.AddDependentWindow(&a->GetMinLabel());
    });
    bindReal(g, 226, &number->m_Offset, kGraphicSheetsOffsetLabel);
    bindNumber(g, 222, &number->m_Positions, kGraphicSheetsPositionsLabel);
    bindRadios(g, {566, 412}, &number->m_Adjust, Adjust2IndexToValue, Adjust2ValueToIndex);
    bindColor(g, 572, &number->m_TextColor);
    bindColor(g, 570, &number->m_BgColor);
    bind([=](DiaCtrlBinding& b) {
        b.SetPage(a);
        b.SetMemberString(&a->m_levelText);
        b.SetUnsignedField(&number->m_SecurityLevel);
        b.SetControl(&a->GetLevelCombo());
        b.AddDependentWindow(&a->GetLevelLabel());
        b.AddDependentWindow(&a->GetNameCombo());
    });
    bindRadios(g, {196, 553, 554}, &number->m_Frame, FrameIndexToValue, FrameValueToIndex);
}

void DiaGrAnaNumeric::InitControls()
{
    general->SetCalcRealRange(access, &access->m_min, &access->m_max);
    if (CIOControls* io = GetIOControls())
        io->SetExtraControls(graphicSheetsScaling(general->GetControl(226), general->GetControl(227),
                                                  &access->GetMinEdit(), &access->GetMaxEdit(), general));
}

namespace {

template <class Sheet>
std::unique_ptr<CDialog> graphicSheetsMake(DBase* object)
{
    return std::make_unique<Sheet>(object);
}

} // namespace

const std::vector<ObjectSheetEntry>& ObjectSheetTable()
{
    static const std::vector<ObjectSheetEntry> table = {
        {"DiaGrAnaBar", &graphicSheetsMake<DiaGrAnaBar>},
        {"DiaGrAnaNumeric", &graphicSheetsMake<DiaGrAnaNumeric>},
        {"DiaGrSysMonitor", &graphicSheetsMake<DiaGrSysMonitor>},
    };
    return table;
}
