/*
 * Sets up the property sheets of seven simply drawn objects, from arc to rectangle. Each
 * constructor adds its General page and the Dynamics page, then binds controls by number to fields
 * of the sheet's object copy. Only the digital fill uses the I/O group and has an Access page. The
 * numbers count only together with their page: 222 is a line width here but the positions of the
 * analog numeric in GraphicSheets.cpp, whose ObjectSheetTable also makes these sheets by name.
 */
#include "ui/sheets/GraphicShapeSheets.h"

#include "screenobjects/DGrClocks.h"
#include "screenobjects/DGrDigFill.h"
#include "screenobjects/DGrKeyBox.h"
#include "screenobjects/DGrShapes.h"
#include "ui/sheets/DiaGrGeneralPages.h"
#include "ui/sheets/DiaInputPages.h"
#include "ui/sheets/SheetCallbacks.h"

#include "strings/graphicobjects.h"
#include "strings/instruments.h"
#include "strings/shapesandgroups.h"
#include "strings/sheets.h"

IMPLEMENT_DYNAMIC(DiaGrArc, ObjectSheet)
IMPLEMENT_DYNAMIC(DiaGrClockAnalog, ObjectSheet)
IMPLEMENT_DYNAMIC(DiaGrDigFill, ObjectSheet)
IMPLEMENT_DYNAMIC(DiaGrEllipse, ObjectSheet)
IMPLEMENT_DYNAMIC(DiaGrKeyBox, ObjectSheet)
IMPLEMENT_DYNAMIC(DiaGrLine, ObjectSheet)
IMPLEMENT_DYNAMIC(DiaGrRect, ObjectSheet)

namespace {

// "Key field".
constexpr UINT kGraphicShapeSheetsKeyBoxCaption = 17182;

// The pattern combo 415 goes with label 157, the line pattern combo 425 with label 424.
enum : int {
    kGraphicShapeSheetsPatternLabel = 157,
    kGraphicShapeSheetsLineWidthLabel = 158,
    kGraphicShapeSheetsLinePatternLabel = 424,
};

} // namespace

// The 0 asks for none of the sheet options: no I/O group, no default size, no language copy.
DiaGrArc::DiaGrArc(DBase* object) : ObjectSheet(IDS_ARC, object, 0)
{
    auto* arc = copy<DGrArc>();
    AddPage(general = new DiaGrArcGeneral(IDS_GENERAL_PAGE));
    addDynamicsPage();
    DiaGrArcGeneral* g = general;
    bindEnumCombo(g, 425, &arc->m_Pattern, kGraphicShapeSheetsLinePatternLabel);
    bindNumber(g, 222, &arc->m_LineWidth, kGraphicShapeSheetsLineWidthLabel);
    // The end is bound before the start, but ids and labels run the other way: 223 and 161 for the
    // start, 224 and 162 for the end.
    bindNumber(g, 224, &arc->m_EndAngle, 162);
    bindNumber(g, 223, &arc->m_StartAngle, 161);
    bindColor(g, 567, &arc->m_FgColor);
}

DiaGrClockAnalog::DiaGrClockAnalog(DBase* object) : ObjectSheet(IDS_ANALOG_CLOCK, object, kDefaultSize)
{
    auto* clock = copy<DGrClockAnalog>();
    AddPage(general = new DiaGrClockAnalogGeneral(IDS_GENERAL_PAGE));
    addDynamicsPage();
    DiaGrClockAnalogGeneral* g = general;
    bindCheck(g, 396, &clock->m_Seconds);
    bindColor(g, 571, &clock->m_ScaleColor);
    bindColor(g, 584, &clock->m_HandColor);
    bindColor(g, 570, &clock->m_BgColor);
    // The braces list the radios in index order; the two callbacks turn that index into the stored
    // frame value and back, so they must stay a matching pair.
    bindRadios(g, 404, {196, 553, 554}, &clock->m_Frame, FrameIndexToValue, FrameValueToIndex);
}

DiaGrDigFill::DiaGrDigFill(DBase* object) : ObjectSheet(IDS_DIGITAL_FILL, object, kIOGroup)
{
    auto* fill = copy<DGrDigFill>();
    AddPage(general = new DiaGrDigFillGeneral(IDS_GENERAL_PAGE));
    // Added without asking the terminal, so access is set on every path and the two binds to it
    // below need no test.
    AddPage(access = new DiaInputMini(IDS_ACCESS_PAGE));
    addDynamicsPage();
    DiaGrDigFillGeneral* g = general;
    bindInput(access, &fill->m_Man);
    bindEnumCombo(g, 415, &fill->m_Pattern, kGraphicShapeSheetsPatternLabel);
    bindColor(g, 575, &fill->m_OnColor);
    bindColor(g, 574, &fill->m_OffColor);
    bindLevel(access, &fill->m_SecurityLevel);
}

DiaGrEllipse::DiaGrEllipse(DBase* object) : ObjectSheet(IDS_ELLIPSE, object, 0)
{
    auto* ellipse = copy<DGrEllipse>();
    AddPage(general = new DiaGrEllipseGeneral(IDS_GENERAL_PAGE));
    addDynamicsPage();
    DiaGrEllipseGeneral* g = general;
    bindCheck(g, 395, &ellipse->m_Filled);
    bindEnumCombo(g, 415, &ellipse->m_Pattern, kGraphicShapeSheetsPatternLabel);
    bindNumber(g, 222, &ellipse->m_LineWidth, kGraphicShapeSheetsLineWidthLabel);
    bindColor(g, 567, &ellipse->m_FgColor);
}

DiaGrKeyBox::DiaGrKeyBox(DBase* object) : ObjectSheet(kGraphicShapeSheetsKeyBoxCaption, object, 0)
{
    auto* box = copy<DGrKeyBox>();
    AddPage(general = new DiaGrKeyBoxGeneral(IDS_GENERAL_PAGE));
    addDynamicsPage();
    DiaGrKeyBoxGeneral* g = general;
    bindColor(g, 570, &box->m_BgColor);
    bindNumber(g, 625, &box->m_Positions, 626);
}

DiaGrLine::DiaGrLine(DBase* object) : ObjectSheet(IDS_LINE, object, 0)
{
    auto* line = copy<DGrLine>();
    AddPage(general = new DiaGrLineGeneral(IDS_GENERAL_PAGE));
    addDynamicsPage();
    DiaGrLineGeneral* g = general;
    // Same ids and fields as the arc, without its two angles.
    bindEnumCombo(g, 425, &line->m_Pattern, kGraphicShapeSheetsLinePatternLabel);
    bindNumber(g, 222, &line->m_LineWidth, kGraphicShapeSheetsLineWidthLabel);
    bindColor(g, 567, &line->m_FgColor);
}

DiaGrRect::DiaGrRect(DBase* object) : ObjectSheet(IDS_RECTANGLE, object, 0)
{
    auto* rect = copy<DGrRectangle>();
    AddPage(general = new DiaGrRectGeneral(IDS_GENERAL_PAGE));
    addDynamicsPage();
    DiaGrRectGeneral* g = general;
    bindCheck(g, 395, &rect->m_Filled);
    bindEnumCombo(g, 415, &rect->m_Pattern, kGraphicShapeSheetsPatternLabel);
    bindNumber(g, 222, &rect->m_LineWidth, kGraphicShapeSheetsLineWidthLabel);
    bindColor(g, 567, &rect->m_FgColor);
    // Apart from this frame the rectangle binds the same fields by the same ids as the ellipse.
    bindRadios(g, 404, {196, 553, 554}, &rect->m_Frame, FrameIndexToValue, FrameValueToIndex);
}
