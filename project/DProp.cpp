/*
 * Implements functions that drive one named property of a graphic object from an IO address,
 * together with the fixed table that says which property names each graphic kind offers. The table
 * side is static: a lookup filters rows by kind, asks the current terminal whether the row's
 * condition holds, and translates between stored keyword and displayed title. The object side is
 * generic: the shared base does archiving, copying, comparing and text reading and writing by
 * walking the field list that the concrete kind supplies through GetOwnFields. A field missing
 * from that list is therefore skipped by all of those operations, even though the object holds it.
 * Checking and printing are the parts written out per kind.
 */
#include "project/DProp.h"

#include "docmodel/CPrintFormatter.h"
#include "docmodel/ErrorRecord.h"
#include "docmodel/ObjectKinds.h"
#include "docmodel/ObjectTypeTable.h"
#include "encoders/TOGrTrend.h"
#include "platform/base/Archive.h"
#include "platform/base/ResourceStrings.h"
#include "project/Globals.h"
#include "strings/content.h"
#include "strings/docmodel.h"
#include "strings/properties.h"
#include "terminals/Terminal.h"

#include <cstring>
#include <iterator>
#include <memory>

// DProp leaves GetOwnFields pure, so it cannot be instantiated and gets run-time type information
// only. The two concrete kinds get the serial form, which can create an object while loading.
IMPLEMENT_DYNAMIC(DProp, DFunc)
IMPLEMENT_SERIAL(DDigProp, DProp, 0)
IMPLEMENT_SERIAL(DAnaProp, DProp, 0)
REGISTER_OBJECT_FACTORY(DDigProp, kKindDigitalProperty);
REGISTER_OBJECT_FACTORY(DAnaProp, kKindAnalogProperty);

namespace {

// When a row is offered: always, with a six-curve trend encoder, on a
// display without colours, when a new diagram offers operator input.
enum Condition { ALWAYS, SIX_CURVES, NO_COLORS, DIAGRAM_INPUT };

// One property offered by one graphic kind. The same keyword recurs for many kinds, so a row is
// identified by keyword and kind together.
struct PropertyRow {
    const char* keyword; // stored in PropertyName and sent to the terminal
    // String resource id of the title. It belongs to the row, not to the keyword: TEXT0 is 21125
    // for kind 51, 856 for kind 61 and 21373 for kind 58. It must not be 0, because
    // GetPropertyTitle returns it and 0 means the end of the table.
    unsigned titleId;
    // Type id of the graphic object that offers the property, compared with the kind argument of
    // the lookups.
    int kind;
    // A Condition value, evaluated at each lookup and not once at start, so the answer follows the
    // current terminal.
    int condition;
};

// The lookups scan the whole table and test the kind of each row, so the grouping by kind is for
// readers only. The order within a kind does matter: it is the order in which a caller counting
// the index upwards meets the properties, and the earlier row wins when two titles read the same.
const PropertyRow kRows[] = {
    // DGrAnaVU
    {"BGCOL", 549, 35, SIX_CURVES},
    {"SCALECOL", 800, 35, SIX_CURVES},
    {"NEEDLECOL", 21111, 35, SIX_CURVES},
    {"MINVAL", 551, 35, ALWAYS},
    {"MAXVAL", 552, 35, ALWAYS},
    {"DIV", 805, 35, ALWAYS},
    {"TIC", 804, 35, ALWAYS},
    {"OFFSET", 553, 35, ALWAYS},
    {"GAIN", 555, 35, ALWAYS},
    {"FRAME", 21329, 35, ALWAYS},
    {"SHOW", 558, 35, ALWAYS},
    {"BLINK", 559, 35, ALWAYS},
    // DGrAnaNumeric
    {"POSITIONS", 545, 32, ALWAYS},
    {"DECIMALS", 546, 32, ALWAYS},
    {"BGCOL", 549, 32, SIX_CURVES},
    {"TEXTCOL", 550, 32, SIX_CURVES},
    {"EFFECT", 21330, 32, ALWAYS},
    {"MINVAL", 551, 32, ALWAYS},
    {"MAXVAL", 552, 32, ALWAYS},
    {"OFFSET", 553, 32, ALWAYS},
    {"MAN", 554, 32, ALWAYS},
    {"GAIN", 555, 32, ALWAYS},
    {"FONT", 556, 32, ALWAYS},
    {"SECLEVEL", 21331, 32, ALWAYS},
    {"FRAME", 21329, 32, ALWAYS},
    {"CENTER", 21332, 32, ALWAYS},
    {"ZEROFILL", 21333, 32, ALWAYS},
    {"SHOW", 558, 32, ALWAYS},
    {"BLINK", 559, 32, ALWAYS},
    // DGrNumericTable
    {"POSITIONS", 545, 53, ALWAYS},
    {"DECIMALS", 546, 53, ALWAYS},
    {"BGCOL", 549, 53, SIX_CURVES},
    {"TEXTCOL", 550, 53, SIX_CURVES},
    {"EFFECT", 21330, 53, ALWAYS},
    {"MINVAL", 551, 53, ALWAYS},
    {"MAXVAL", 552, 53, ALWAYS},
    {"OFFSET", 553, 53, ALWAYS},
    {"MAN", 554, 53, ALWAYS},
    {"GAIN", 555, 53, ALWAYS},
    {"FONT", 556, 53, ALWAYS},
    {"SECLEVEL", 21331, 53, ALWAYS},
    {"SHOW", 558, 53, ALWAYS},
    {"BLINK", 559, 53, ALWAYS},
    // DGrAscii
    {"BGCOL", 549, 37, SIX_CURVES},
    {"TEXTCOL", 550, 37, SIX_CURVES},
    {"EFFECT", 21330, 37, ALWAYS},
    {"FONT", 556, 37, ALWAYS},
    {"SECLEVEL", 21331, 37, ALWAYS},
    {"FRAME", 21329, 37, ALWAYS},
    {"CENTER", 970, 37, ALWAYS},
    {"MAN", 554, 37, ALWAYS},
    {"SHOW", 558, 37, ALWAYS},
    {"BLINK", 559, 37, ALWAYS},
    // DGrTrend
    {"MINVAL", 551, 60, ALWAYS},
    {"MAXVAL", 552, 60, ALWAYS},
    {"TRANGE", 21112, 60, ALWAYS},
    {"GAIN1", 812, 60, ALWAYS},
    {"GAIN2", 813, 60, ALWAYS},
    {"GAIN3", 814, 60, SIX_CURVES},
    {"GAIN4", 815, 60, SIX_CURVES},
    {"GAIN5", 816, 60, SIX_CURVES},
    {"GAIN6", 817, 60, SIX_CURVES},
    {"OFFSET1", 818, 60, ALWAYS},
    {"OFFSET2", 819, 60, ALWAYS},
    {"OFFSET3", 820, 60, SIX_CURVES},
    {"OFFSET4", 821, 60, SIX_CURVES},
    {"OFFSET5", 822, 60, SIX_CURVES},
    {"OFFSET6", 823, 60, SIX_CURVES},
    {"BGCOL", 549, 60, SIX_CURVES},
    {"SCALECOL", 800, 60, SIX_CURVES},
    {"GRIDCOL", 21113, 60, SIX_CURVES},
    {"PLOTCOL1", 21114, 60, SIX_CURVES},
    {"PLOTCOL2", 802, 60, SIX_CURVES},
    {"PLOTCOL3", 21115, 60, SIX_CURVES},
    {"PLOTCOL4", 21116, 60, SIX_CURVES},
    {"PLOTCOL5", 21117, 60, SIX_CURVES},
    {"PLOTCOL6", 21118, 60, SIX_CURVES},
    {"GRID", 824, 60, SIX_CURVES},
    {"FRAME", 21329, 60, ALWAYS},
    {"SHOW", 558, 60, ALWAYS},
    {"BLINK", 559, 60, ALWAYS},
    // DGrDiagram
    {"SAMPLE1", 792, 40, ALWAYS},
    {"SAMPLE2", 793, 40, SIX_CURVES},
    {"YMIN", 796, 40, ALWAYS},
    {"YMAX", 797, 40, ALWAYS},
    {"YDIV", 825, 40, ALWAYS},
    {"YTIC", 826, 40, ALWAYS},
    {"XMIN", 798, 40, ALWAYS},
    {"XMAX", 799, 40, ALWAYS},
    {"XDIV", 827, 40, ALWAYS},
    {"XTIC", 845, 40, ALWAYS},
    {"BGCOL", 549, 40, SIX_CURVES},
    {"SCALECOL", 800, 40, SIX_CURVES},
    {"GRIDCOL", 21113, 40, SIX_CURVES},
    {"PLOTCOL1", 21114, 40, SIX_CURVES},
    {"PLOTCOL2", 802, 40, SIX_CURVES},
    {"GRID", 824, 40, SIX_CURVES},
    {"FRAME", 21329, 40, ALWAYS},
    {"FORM1", 854, 40, ALWAYS},
    {"FORM2", 855, 40, SIX_CURVES},
    {"MAN0", 877, 40, DIAGRAM_INPUT},
    {"MAN1", 878, 40, DIAGRAM_INPUT},
    {"SHOW", 558, 40, ALWAYS},
    {"BLINK", 559, 40, ALWAYS},
    // DGrAnaBar
    {"BGCOL", 549, 30, SIX_CURVES},
    {"TEXTCOL", 550, 30, SIX_CURVES},
    {"FILLCOL", 803, 30, SIX_CURVES},
    {"MINVAL", 551, 30, ALWAYS},
    {"MAXVAL", 552, 30, ALWAYS},
    {"OFFSET", 553, 30, ALWAYS},
    {"GAIN", 555, 30, ALWAYS},
    {"TIC", 804, 30, ALWAYS},
    {"DIV", 805, 30, ALWAYS},
    {"FRAME", 21329, 30, ALWAYS},
    {"BOX", 828, 30, ALWAYS},
    {"SCALE", 829, 30, ALWAYS},
    {"DIRECTION", 830, 30, ALWAYS},
    {"SHOW", 558, 30, ALWAYS},
    {"BLINK", 559, 30, ALWAYS},
    // DGrRectangle
    {"FGCOL", 563, 55, SIX_CURVES},
    {"TYPE", 21041, 55, SIX_CURVES},
    {"THICK", 21035, 55, ALWAYS},
    {"FILL", 21040, 55, ALWAYS},
    {"PATTERN", 860, 55, NO_COLORS},
    {"SHOW", 558, 55, ALWAYS},
    {"BLINK", 559, 55, ALWAYS},
    // DGrLine
    {"XSTART", 547, 50, ALWAYS},
    {"YSTART", 548, 50, ALWAYS},
    {"XEND", 794, 50, ALWAYS},
    {"YEND", 795, 50, ALWAYS},
    {"FGCOL", 563, 50, SIX_CURVES},
    {"THICK", 21035, 50, ALWAYS},
    {"PATTERN", 860, 50, NO_COLORS},
    {"SHOW", 558, 50, ALWAYS},
    {"BLINK", 559, 50, ALWAYS},
    // DGrEllipse
    {"RAD", 21036, 45, ALWAYS},
    {"ASPECT", 21037, 45, ALWAYS},
    {"FGCOL", 563, 45, SIX_CURVES},
    {"THICK", 21035, 45, ALWAYS},
    {"FILL", 21040, 45, ALWAYS},
    {"PATTERN", 860, 45, NO_COLORS},
    {"SHOW", 558, 45, ALWAYS},
    {"BLINK", 559, 45, ALWAYS},
    // DGrArc
    {"RAD", 21036, 36, ALWAYS},
    {"ASPECT", 21037, 36, ALWAYS},
    {"STARTANG", 21038, 36, ALWAYS},
    {"ENDANG", 21039, 36, ALWAYS},
    {"FGCOL", 563, 36, SIX_CURVES},
    {"THICK", 21035, 36, ALWAYS},
    {"PATTERN", 860, 36, NO_COLORS},
    {"SHOW", 558, 36, ALWAYS},
    {"BLINK", 559, 36, ALWAYS},
    // DGrStaticText
    {"TEXT", 21119, 57, ALWAYS},
    {"FONT", 556, 57, ALWAYS},
    {"BGCOL", 549, 57, SIX_CURVES},
    {"FGCOL", 563, 57, SIX_CURVES},
    {"EFFECT", 21330, 57, SIX_CURVES},
    {"FRAME", 21329, 57, ALWAYS},
    {"CENTER", 970, 57, ALWAYS},
    {"SHOW", 558, 57, ALWAYS},
    {"BLINK", 559, 57, ALWAYS},
    // DGrClockDigital
    {"MAN", 554, 39, ALWAYS},
    {"BGCOL", 549, 39, SIX_CURVES},
    {"FGCOL", 563, 39, SIX_CURVES},
    {"EFFECT", 21330, 39, ALWAYS},
    {"DOW", 21120, 39, ALWAYS},
    {"DATE", 21121, 39, ALWAYS},
    {"TIME", 21122, 39, ALWAYS},
    {"SECLEVEL", 21331, 39, ALWAYS},
    {"FRAME", 21329, 39, ALWAYS},
    {"SHOW", 558, 39, ALWAYS},
    {"BLINK", 559, 39, ALWAYS},
    // DGrClockAnalog
    {"RAD", 21036, 38, ALWAYS},
    {"SECONDS", 21123, 38, ALWAYS},
    {"BGCOL", 549, 38, SIX_CURVES},
    {"FGCOL", 563, 38, SIX_CURVES},
    {"HANDCOL", 21124, 38, SIX_CURVES},
    {"FRAME", 21329, 38, ALWAYS},
    {"SHOW", 558, 38, ALWAYS},
    {"BLINK", 559, 38, ALWAYS},
    // DGrDigText
    {"TEXT_OFF", 561, 43, ALWAYS},
    {"TEXT_ON", 562, 43, ALWAYS},
    {"FONT", 556, 43, ALWAYS},
    {"MAN", 554, 43, ALWAYS},
    {"BGCOL", 549, 43, SIX_CURVES},
    {"FGCOL", 563, 43, SIX_CURVES},
    {"EFFECT", 21330, 43, ALWAYS},
    {"CENTER", 970, 43, ALWAYS},
    {"SECLEVEL", 21331, 43, ALWAYS},
    {"FRAME", 21329, 43, ALWAYS},
    {"SHOW", 558, 43, ALWAYS},
    {"BLINK", 559, 43, ALWAYS},
    // DGrMultipleChoice
    {"TEXT0", 21125, 51, ALWAYS},
    {"TEXT1", 21126, 51, ALWAYS},
    {"TEXT2", 21127, 51, ALWAYS},
    {"TEXT3", 21128, 51, ALWAYS},
    {"TEXT4", 21129, 51, ALWAYS},
    {"TEXT5", 21130, 51, ALWAYS},
    {"TEXT6", 21131, 51, ALWAYS},
    {"TEXT7", 21132, 51, ALWAYS},
    {"MAN0", 844, 51, ALWAYS},
    {"MAN1", 831, 51, ALWAYS},
    {"MAN2", 832, 51, ALWAYS},
    {"MAN3", 833, 51, ALWAYS},
    {"MAN4", 834, 51, ALWAYS},
    {"MAN5", 835, 51, ALWAYS},
    {"MAN6", 836, 51, ALWAYS},
    {"MAN7", 837, 51, ALWAYS},
    {"BGCOL", 549, 51, SIX_CURVES},
    {"FGCOL", 563, 51, SIX_CURVES},
    {"EFFECT", 21330, 51, ALWAYS},
    {"SECLEVEL", 21331, 51, ALWAYS},
    {"FRAME", 21329, 51, ALWAYS},
    {"FONT", 556, 51, ALWAYS},
    {"SHOW", 558, 51, ALWAYS},
    {"BLINK", 559, 51, ALWAYS},
    // DGrStaticSymbol
    {"SYMBOL", 21133, 56, ALWAYS},
    {"SHOW", 558, 56, ALWAYS},
    {"BLINK", 559, 56, ALWAYS},
    // DGrMultiSymbol
    {"SYMBOL0", 21146, 52, ALWAYS},
    {"SYMBOL1", 21147, 52, ALWAYS},
    {"SYMBOL2", 21153, 52, ALWAYS},
    {"SYMBOL3", 21148, 52, ALWAYS},
    {"SYMBOL4", 21149, 52, ALWAYS},
    {"SYMBOL5", 21150, 52, ALWAYS},
    {"SYMBOL6", 21151, 52, ALWAYS},
    {"SYMBOL7", 21152, 52, ALWAYS},
    {"SYMBOL8", 30291, 52, SIX_CURVES},
    {"SYMBOL9", 30292, 52, SIX_CURVES},
    {"SYMBOL10", 30293, 52, SIX_CURVES},
    {"SYMBOL11", 30294, 52, SIX_CURVES},
    {"SYMBOL12", 30295, 52, SIX_CURVES},
    {"SYMBOL13", 30296, 52, SIX_CURVES},
    {"SYMBOL14", 30297, 52, SIX_CURVES},
    {"SYMBOL15", 30298, 52, SIX_CURVES},
    {"SHOW", 558, 52, ALWAYS},
    {"BLINK", 559, 52, ALWAYS},
    // DGrAlarmBanner
    {"BGCOL", 549, 29, SIX_CURVES},
    {"TEXTCOL", 550, 29, SIX_CURVES},
    {"EFFECT", 21330, 29, ALWAYS},
    {"FONT", 556, 29, ALWAYS},
    {"SECLEVEL", 21331, 29, ALWAYS},
    {"FRAME", 21329, 29, ALWAYS},
    {"LISTLINENO", 847, 29, ALWAYS},
    {"POSITIONS", 545, 29, ALWAYS},
    {"SHOWDOW", 848, 29, ALWAYS},
    {"SHOWDATE", 849, 29, ALWAYS},
    {"SHOWTIME", 850, 29, ALWAYS},
    {"SHOWSYMBOL", 851, 29, ALWAYS},
    {"SHOWACTIVE", 852, 29, ALWAYS},
    {"SHOWRPTCNT", 876, 29, ALWAYS},
    {"ACK", 853, 29, ALWAYS},
    {"SHOW", 558, 29, ALWAYS},
    {"BLINK", 559, 29, ALWAYS},
    // DGrDigSymbol
    {"SYMBOL0", 809, 42, ALWAYS},
    {"SYMBOL1", 810, 42, ALWAYS},
    {"MAN", 554, 42, ALWAYS},
    {"SECLEVEL", 21331, 42, ALWAYS},
    {"SHOW", 558, 42, ALWAYS},
    {"BLINK", 559, 42, ALWAYS},
    // DGrAnaSlide
    {"MINVAL", 551, 33, ALWAYS},
    {"MAXVAL", 552, 33, ALWAYS},
    {"OFFSET", 553, 33, ALWAYS},
    {"GAIN", 555, 33, ALWAYS},
    {"DIV", 805, 33, ALWAYS},
    {"TIC", 804, 33, ALWAYS},
    {"MAN", 554, 33, ALWAYS},
    {"BGCOL", 549, 33, SIX_CURVES},
    {"FGCOL", 800, 33, SIX_CURVES},
    {"BTCOL", 811, 33, SIX_CURVES},
    {"SECLEVEL", 21331, 33, ALWAYS},
    {"FRAME", 21329, 33, ALWAYS},
    {"SHOW", 558, 33, ALWAYS},
    {"BLINK", 559, 33, ALWAYS},
    // DGrAnaSMeter
    {"ANGLE", 806, 34, ALWAYS},
    {"RAD", 21036, 34, ALWAYS},
    {"MINVAL", 551, 34, ALWAYS},
    {"MAXVAL", 552, 34, ALWAYS},
    {"OFFSET", 553, 34, ALWAYS},
    {"GAIN", 555, 34, ALWAYS},
    {"DIV", 805, 34, ALWAYS},
    {"TIC", 804, 34, ALWAYS},
    {"BGCOL", 549, 34, SIX_CURVES},
    {"FGCOL", 563, 34, SIX_CURVES},
    {"NEEDLECOL", 21111, 34, SIX_CURVES},
    {"BARCOL1", 838, 34, SIX_CURVES},
    {"BARCOL2", 839, 34, SIX_CURVES},
    {"BARCOL3", 840, 34, SIX_CURVES},
    {"BARVAL1", 841, 34, SIX_CURVES},
    {"BARVAL2", 842, 34, SIX_CURVES},
    {"INDICATOR", 843, 34, SIX_CURVES},
    {"FRAME", 21329, 34, ALWAYS},
    {"SHOW", 558, 34, ALWAYS},
    {"BLINK", 559, 34, ALWAYS},
    // DGrDigFill
    {"MAN", 554, 41, ALWAYS},
    {"OFFCOL", 21135, 41, SIX_CURVES},
    {"ONCOL", 21136, 41, SIX_CURVES},
    {"SECLEVEL", 21331, 41, ALWAYS},
    {"PATTERN", 860, 41, NO_COLORS},
    {"SHOW", 558, 41, ALWAYS},
    {"BLINK", 559, 41, ALWAYS},
    // DGrLibText
    {"LIB", 564, 103, ALWAYS},
    {"POSITIONS", 545, 103, ALWAYS},
    {"BGCOL", 549, 103, SIX_CURVES},
    {"TEXTCOL", 550, 103, SIX_CURVES},
    {"EFFECT", 21330, 103, ALWAYS},
    {"MANMIN", 565, 103, ALWAYS},
    {"MANMAX", 618, 103, ALWAYS},
    {"SECLEVEL", 21331, 103, ALWAYS},
    {"FRAME", 21329, 103, ALWAYS},
    {"CENTER", 970, 103, ALWAYS},
    {"FONT", 556, 103, ALWAYS},
    {"SHOW", 558, 103, ALWAYS},
    {"BLINK", 559, 103, ALWAYS},
    // DGrJump
    {"BLOCK", 21137, 46, ALWAYS},
    {"POSITIONS", 545, 46, ALWAYS},
    {"TEXT", 21138, 46, ALWAYS},
    {"BGCOL", 549, 46, SIX_CURVES},
    {"TEXTCOL", 550, 46, SIX_CURVES},
    {"EFFECT", 21330, 46, ALWAYS},
    {"FRAME", 21329, 46, ALWAYS},
    {"CENTER", 970, 46, ALWAYS},
    {"FONT", 556, 46, ALWAYS},
    {"SHOW", 558, 46, ALWAYS},
    {"BLINK", 559, 46, ALWAYS},
    // DGrKeyBox
    {"XEND", 794, 49, ALWAYS},
    {"POSITIONS", 545, 49, ALWAYS},
    {"BGCOL", 549, 49, SIX_CURVES},
    {"SHOW", 558, 49, ALWAYS},
    {"BLINK", 559, 49, ALWAYS},
    // DGrTCPIPCmdPrompt
    {"ROWS", 21139, 61, ALWAYS},
    {"COLS", 21140, 61, ALWAYS},
    {"BGCOL", 549, 61, SIX_CURVES},
    {"TEXTCOL", 550, 61, SIX_CURVES},
    {"TEXT0", 856, 61, ALWAYS},
    {"TEXT1", 857, 61, ALWAYS},
    {"TEXT2", 858, 61, ALWAYS},
    {"TEXT3", 859, 61, ALWAYS},
    {"FRAME", 21329, 61, ALWAYS},
    {"SHOW", 558, 61, ALWAYS},
    {"BLINK", 559, 61, ALWAYS},
    // DGrOPC
    {"OFFSYMBOL", 21141, 54, ALWAYS},
    {"ONSYMBOL", 21142, 54, ALWAYS},
    {"MASK", 21143, 54, ALWAYS},
    {"CODE0", 21144, 54, ALWAYS},
    {"CODE1", 21145, 54, ALWAYS},
    {"SECLEVEL", 21331, 54, ALWAYS},
    {"SHOW", 558, 54, ALWAYS},
    {"BLINK", 559, 54, ALWAYS},
    // DGrTouchKey
    {"BGCOL", 549, 58, SIX_CURVES},
    {"TYPE", 846, 58, ALWAYS},
    {"SECLEVEL", 21331, 58, ALWAYS},
    {"SHOW", 558, 58, ALWAYS},
    {"BLINK", 559, 58, ALWAYS},
    {"SYMBOL", 21133, 58, SIX_CURVES},
    {"SYMPOS", 988, 58, SIX_CURVES},
    {"TEXT0", 21373, 58, ALWAYS},
    {"TEXT1", 21374, 58, ALWAYS},
    {"TEXT2", 21375, 58, ALWAYS},
    {"TEXT3", 21376, 58, ALWAYS},
    {"TEXT4", 21377, 58, ALWAYS},
    {"TEXTCOL", 550, 58, ALWAYS},
    {"FONT", 556, 58, ALWAYS},
    {"TEXTPOS", 989, 58, ALWAYS},
    {"CENTER", 21332, 58, ALWAYS},
    {"EFFECT", 21330, 58, ALWAYS},
    {"MINVAL", 551, 58, ALWAYS},
    {"MAXVAL", 552, 58, ALWAYS},
    {"OFFSET", 553, 58, ALWAYS},
    {"GAIN", 555, 58, ALWAYS},
};
// The header's constant is the bound of every loop over the table. Adding or removing a row
// without changing it stops the build here; otherwise new rows would go unseen or the loops would
// read past the end.
static_assert(std::size(kRows) == DProp::kPropertyCount);

// Decides far more than the curves of a trend: colour rows such as BGCOL and the higher SYMBOL8 to
// SYMBOL15 carry the same condition, so a change here alters the property lists of many kinds.
bool sixCurves()
{
    Terminal* t = GetTerminal();
    // The cast gives null both for a missing encoder and for one of another type, and either
    // counts as fewer than six curves.
    auto* trend = t ? dynamic_cast<TOGrTrend*>(t->GetGrTrendEncoder()) : nullptr;
    // With two channels, for example, a trend still offers GAIN1 and GAIN2, which are
    // unconditional, but not GAIN3 to GAIN6.
    return trend && trend->GetChannelCount() >= 6;
}

// Builds a complete diagram object for each question and destroys it on return. That makes it the
// costliest condition, and callers test the cheaper row criteria first.
bool diagramInput()
{
    // Asked of a diagram as the factories make it on this terminal.
    std::unique_ptr<DBase> diagram(CreateObjectByTypeId(kKindGrDiagram));
    // The field belongs to the temporary diagram, so the pointer must not outlive this function.
    // It stays null when no diagram could be created or the diagram has no such field.
    DDataField* man = diagram ? diagram->FindField("Man", 0) : nullptr;
    return man && man->IsSupportedByTerminal();
}

} // namespace

// ----- the property table

bool DProp::IsPropertyAvailable(int row)
{
    // Callers outside this file may pass any number, so a row outside 0 to 369 is answered as not
    // available instead of being read.
    if (row < 0 || row >= kPropertyCount)
        return false;
    switch (kRows[row].condition) {
    case SIX_CURVES:
        return sixCurves();
    // Needs a terminal that is known to lack colours. Without a current terminal this is false,
    // and so is the six-curve test, so a kind then offers neither PATTERN nor its conditional
    // colour rows.
    case NO_COLORS: {
        Terminal* t = GetTerminal();
        return t && !t->IsColor();
    }
    case DIAGRAM_INPUT:
        return diagramInput();
    // Takes ALWAYS, and also any value that the enumeration does not name, since the row stores
    // its condition as a plain int.
    default:
        return true;
    }
}

// Keeps the first line of a resource string that may have several. KeywordOfTitle loads its titles
// through here too, so the text shown and the text searched for are cut in the same way.
void DProp::LoadPropertyTitle(CString& title, unsigned id)
{
    title = LoadResString(id);
    // Find gives -1 when there is no line feed and the string stays whole. For "Scale\nColour" it
    // gives 5, and Left(5) keeps "Scale"; a line feed at position 0 leaves an empty title.
    const int lineFeed = title.Find('\n');
    if (lineFeed >= 0)
        title = title.Left(lineFeed);
}

unsigned DProp::GetPropertyTitle(CString& title, int kind, int index)
{
    // With 370 rows, index 369 is the last one answered; index 370 gives 0, which ends the
    // caller's enumeration.
    if (index < 0 || index >= kPropertyCount)
        return 0;
    const PropertyRow& row = kRows[index];
    // The kind is compared first, so the terminal is only asked about rows that could be listed.
    if (row.kind == kind && IsPropertyAvailable(index))
        LoadPropertyTitle(title, row.titleId);
    else
        title.Empty();
    // The id is returned for rows of other kinds as well, so that the caller goes on counting. For
    // kind 32, index 0 is a row of kind 35 and gives 549 with an empty title; the first title
    // comes at index 12, POSITIONS, with 545. A caller must skip empty titles and stop only at 0.
    return row.titleId;
}

bool DProp::TitleOfKeyword(CString& title, const char* keyword, int kind)
{
    // A null keyword ends the loop before the first comparison and falls through to the empty
    // title below.
    for (int i = 0; keyword && i < kPropertyCount; ++i) {
        // The keyword comparison is exact, including case. Availability comes last because it may
        // have to query encoders or build a diagram.
        if (kRows[i].kind == kind && std::strcmp(kRows[i].keyword, keyword) == 0 && IsPropertyAvailable(i)) {
            LoadPropertyTitle(title, kRows[i].titleId);
            return true;
        }
    }
    // Falls back to the raw keyword, so a stored name that this kind or terminal does not offer
    // can still be displayed. The return value tells the two cases apart.
    title = keyword ? keyword : "";
    return false;
}

// The inverse of TitleOfKeyword. Titles come from the string resources, so a match depends on the
// resources loaded now; the keyword is the form to store.
bool DProp::KeywordOfTitle(const char* title, CString& keyword, int kind)
{
    // A null title is searched for as an empty string. The text is copied before the keyword is
    // written, so title may point into the keyword's own buffer.
    CString wanted(title ? title : "");
    const int lineFeed = wanted.Find('\n');
    if (lineFeed >= 0)
        wanted = wanted.Left(lineFeed);
    for (int i = 0; i < kPropertyCount; ++i) {
        // Unavailable rows are passed over, so a title that is valid on one terminal may find no
        // keyword on another.
        if (kRows[i].kind != kind || !IsPropertyAvailable(i))
            continue;
        CString rowTitle;
        LoadPropertyTitle(rowTitle, kRows[i].titleId);
        if (rowTitle == wanted) {
            keyword = kRows[i].keyword;
            return true;
        }
    }
    return false;
}

// ----- fields of the kinds

int DDigProp::EnumFields(DBase* object, int index, FieldRef& ref)
{
    // The cast is unchecked, so this enumerator may only be given a digital property. The shared
    // methods ensure that by passing this along with GetOwnFields; code that obtains the pointer
    // through GetFieldEnumerator must pair them itself.
    auto* p = static_cast<DDigProp*>(object);
    return PickField(ref, index, {&p->m_PropertyName, &p->m_IO, &p->m_OffValue, &p->m_OnValue});
}

int DAnaProp::EnumFields(DBase* object, int index, FieldRef& ref)
{
    // Length stands in place of the two values of the digital kind. As there, the object must
    // really be of this kind, because the cast is unchecked.
    auto* p = static_cast<DAnaProp*>(object);
    return PickField(ref, index, {&p->m_PropertyName, &p->m_IO, &p->m_Length});
}

FieldEnumerator DProp::GetFieldEnumerator(short level) const
{
    // Level 0 is the concrete kind's list and higher levels are handed to the base class counted
    // from there: level 1 here is level 0 of DFunc. A negative level has no list and gives null.
    return level == 0 ? GetOwnFields() : level > 0 ? DFunc::GetFieldEnumerator(short(level - 1)) : nullptr;
}

void DProp::Serialize(CArchive& ar)
{
    // The base part comes before the own fields. An archive is read in the order it was written,
    // so swapping these calls or changing a kind's field list affects data already stored.
    DBase::Serialize(ar);
    SerializeFieldsWith(ar, this, GetOwnFields());
}

void DProp::CopyFrom(const DBase* source)
{
    // A null source or the object itself leaves everything untouched, including the computed size.
    if (!source || source == this)
        return;
    DBase::CopyFrom(source);
    // Field by field of this kind, from the same field of the source, so a
    // copy between the two kinds takes what they share.
    if (auto* other = dynamic_cast<const DProp*>(source)) {
        // The two arrays run in parallel: position k must name the same field in both, or values
        // land in the wrong field. A new field has to be added to both at the same place.
        const DDataField* const mine[] = {&m_PropertyName, &m_IO, &m_Length, &m_OffValue, &m_OnValue};
        const DDataField* const theirs[] = {&other->m_PropertyName, &other->m_IO, &other->m_Length, &other->m_OffValue,
                                            &other->m_OnValue};
        FieldEnumerator own = GetOwnFields();
        FieldRef ref;
        // The enumerator returns 0 past the last field, which ends the loop. Each listed field is
        // then found in mine by its address, and its position selects the source field. An analog
        // target thus writes PropertyName, IO and Length, positions 0, 1 and 2, and leaves its own
        // OffValue and OnValue alone. Length is read even from a digital source, since every DProp
        // holds all five fields.
        for (int i = 0; own(this, i, ref); ++i)
            for (size_t k = 0; k < std::size(mine); ++k)
                if (ref.field == mine[k])
                    ref.field->CopyFrom(*theirs[k]);
    }
    // Done last, when the base part and the fields have their new values, and also when the source
    // was not a property function.
    ComputeSize();
}

int DProp::IsEqual(const DBase* other)
{
    // The type is compared first because the field list casts whatever object it gets to this
    // kind; fields are not looked at when the types differ.
    int result = IsSameType(other);
    if (result)
        result = CompareFieldsWith(this, other, GetOwnFields());
    // Both outcomes pass through the report call, whether the type or a field decided the result.
    return ReportVerifyFailure(result);
}

// The base fields are written first, and a failure there keeps the own fields from being written.
int DProp::WriteFields(TextArchive& ar) { return DBase::WriteFields(ar) && WriteFieldsWith(ar, this, GetOwnFields()); }

// The kind's own fields get the first try; the base is asked only when none of them took the
// entry.
int DProp::ReadField(TextArchive& ar) { return ReadFieldWith(ar, this, GetOwnFields()) || DBase::ReadField(ar); }

// Covers the kind's own list only, so an analog property does not touch the off and on values it
// holds but does not use.
int DProp::RemoveUnsupported(int remove) { return ResetUnsupportedFields(remove, this, GetOwnFields()); }

// ----- checks

int DProp::VerifyIOKind(bool digital, DDataField*& offending)
{
    // Cleared before the check, so the caller never sees a field left over from an earlier one.
    offending = nullptr;
    // An unset address is rejected before its type is asked, and it yields the same code as an
    // address of the wrong type. A digital property on a word register, for instance, gives
    // kErrIONotBit and points offending at m_IO.
    const bool fits = !m_IO.IsEmpty() && (digital ? m_IO.IsDigital() : m_IO.IsAnalog());
    const int code = fits ? 0 : digital ? kErrIONotBit : kErrIONotWord;
    if (code)
        offending = &m_IO;
    // Set on success too, with 0, so that an earlier error does not stay on an object that has
    // since been corrected.
    SetErrorCode(code);
    return code;
}

int DDigProp::Verify(void*)
{
    DDataField* offending = nullptr;
    // The two conventions are opposite: VerifyProperty gives 0 for a good address, while Verify
    // gives 1. The offending field is dropped here; a caller that needs it calls VerifyProperty
    // directly.
    return VerifyProperty(offending) == 0 ? 1 : 0;
}

int DAnaProp::Verify(void*)
{
    DDataField* offending = nullptr;
    // Same inversion as for the digital kind, but the address must be analog here.
    return VerifyProperty(offending) == 0 ? 1 : 0;
}

// ----- documentation

int DDigProp::PrintContents(CPrintFormatter* formatter, CPageData*, const DocPrintOptions*)
{
    if (!formatter)
        return 0;
    // The compact form puts everything into one row without field labels, in the order name,
    // object id, address, off value, on value. The values are joined by single blanks, so an empty
    // value shows only as an extra blank.
    if (formatter->IsCompact()) {
        const CString text = m_PropertyName.GetString() + " " + m_ObjectId.GetText() + " - " +
                             m_IO.FormatWithController(1) + " " + m_OffValue.GetString() + " " + m_OnValue.GetString();
        return PrintRowById(formatter, IDS_DIGITAL_PROPERTY, text, "", "");
    }
    // The full form prints a heading and one labelled line per field. The chain stops at the first
    // call that fails, and the result is then 0 with the earlier lines already printed.
    return PrintHeadingById(formatter, IDS_DIGITAL_PROPERTY) &&
                   formatter->PrintDataFieldById(IDS_PROPERTY_NAME, &m_PropertyName) &&
                   formatter->PrintDataFieldById(IDS_OBJECT_ID, &m_ObjectId) &&
                   formatter->PrintDataFieldById(IDS_IO, &m_IO) &&
                   formatter->PrintDataFieldById(IDS_OFF_VALUE, &m_OffValue) &&
                   formatter->PrintDataFieldById(IDS_ON_VALUE, &m_OnValue)
               ? 1
               : 0;
}

int DAnaProp::PrintContents(CPrintFormatter* formatter, CPageData*, const DocPrintOptions*)
{
    if (!formatter)
        return 0;
    if (formatter->IsCompact()) {
        // With the name BGCOL, an object id printed as 5, an address printed as D10 and a length
        // of 1, the row reads "BGCOL 5 - D10 - 1".
        const CString text = m_PropertyName.GetString() + " " + m_ObjectId.GetText() + " - " +
                             m_IO.FormatWithController(1) + " - " + m_Length.GetText();
        return PrintRowById(formatter, IDS_ANALOG_PROPERTY, text, "", "");
    }
    // Prints Length where the digital kind prints its two values; as there, the first failing call
    // ends the print-out with 0.
    return PrintHeadingById(formatter, IDS_ANALOG_PROPERTY) &&
                   formatter->PrintDataFieldById(IDS_PROPERTY_NAME, &m_PropertyName) &&
                   formatter->PrintDataFieldById(IDS_OBJECT_ID, &m_ObjectId) &&
                   formatter->PrintDataFieldById(IDS_IO, &m_IO) && formatter->PrintDataFieldById(IDS_LENGTH, &m_Length)
               ? 1
               : 0;
}
