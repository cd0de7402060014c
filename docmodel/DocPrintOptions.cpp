/*
 * Keeps the print options in step with the registry section "Settings" through one table that
 * pairs each key with a member and a default. Clear, LoadFromRegistry and SaveToRegistry walk that
 * table, so an option without a row would be neither cleared, loaded nor saved. The view
 * references and viewOnly have no rows: Clear resets them by hand, and loading leaves them as they
 * are.
 */
#include "docmodel/DocPrintOptions.h"

#include "platform/base/Profile.h"

namespace {

struct DocPrintOptionStored {
    const char* key;
    // Pointer to member, bound to a record only at this->*s.member, so one constant table serves
    // every DocPrintOptions object.
    int DocPrintOptions::*member;
    int defaultValue;
};

// The defaults repeat the member initializers in the header; change both together, or a new record
// and one loaded from an empty section will differ.
const DocPrintOptionStored kDocPrintOptionsStored[] = {
    {"PrintAll", &DocPrintOptions::PrintAll, 0},
    {"PrintFrom", &DocPrintOptions::PrintFrom, 0},
    {"PrintTo", &DocPrintOptions::PrintTo, 999},
    {"PrintBlockList", &DocPrintOptions::PrintBlockList, 1},
    {"PrintAlarms", &DocPrintOptions::PrintAlarms, 1},
    {"PrintTimeChannels", &DocPrintOptions::PrintTimeChannels, 1},
    {"PrintFunctionKeys", &DocPrintOptions::PrintFunctionKeys, 1},
    {"PrintLeds", &DocPrintOptions::PrintLeds, 1},
    {"PrintSymbol", &DocPrintOptions::PrintSymbol, 1},
    {"PrintSetup", &DocPrintOptions::PrintSetup, 1},
    {"PrintTextLibrary", &DocPrintOptions::PrintTextLibrary, 1},
    {"PrintBlockDiagram", &DocPrintOptions::PrintBlockDiagram, 1},
    {"BlockDiagramScale", &DocPrintOptions::BlockDiagramScale, 0},
    {"PrintTextStrips", &DocPrintOptions::PrintTextStrips, 1},
    {"PrintXRef", &DocPrintOptions::PrintXRef, 1},
    {"PrintXRefAsView", &DocPrintOptions::PrintXRefAsView, 0},
    {"PrintBDiaAsView", &DocPrintOptions::PrintBDiaAsView, 0},
    {"PrintIONameList", &DocPrintOptions::PrintIONameList, 1},
    {"PrintIONameList2", &DocPrintOptions::PrintIONameList2, 1},
    {"PrintIONameListIntern", &DocPrintOptions::PrintIONameListIntern, 1},
    {"PrintPasswords", &DocPrintOptions::PrintPasswords, 1},
    {"PrintContents", &DocPrintOptions::PrintContents, 1},
    {"PrintFlyLeaf", &DocPrintOptions::PrintFlyLeaf, 1},
    {"PrintDoc", &DocPrintOptions::PrintDoc, 1},
    {"PrintDates", &DocPrintOptions::PrintDates, 1},
    {"PrintTestList", &DocPrintOptions::PrintTestList, 1},
    {"FillTextstripPage", &DocPrintOptions::FillTextstripPage, 0},
    {"DrawTerminal", &DocPrintOptions::DrawTerminal, 0},
    {"PrintCompact", &DocPrintOptions::PrintCompact, 0},
    {"Macros", &DocPrintOptions::Macros, 0},
    {"DDX", &DocPrintOptions::DDX, 0},
    {"Loggers", &DocPrintOptions::Loggers, 0},
};

} // namespace

void DocPrintOptions::Clear()
{
    // Zero is not the default: PrintTo becomes 0 here, while loading without a stored value gives
    // 999.
    for (const DocPrintOptionStored& s : kDocPrintOptionsStored)
        this->*s.member = 0;
    viewXRef = nullptr;
    viewDiagram = nullptr;
    viewOnly = 0;
}

void DocPrintOptions::LoadFromRegistry()
{
    // A key absent from the registry yields the row's default, not the member's current value.
    for (const DocPrintOptionStored& s : kDocPrintOptionsStored)
        this->*s.member = GetProfileInt("Settings", s.key, s.defaultValue);
}

void DocPrintOptions::SaveToRegistry() const
{
    for (const DocPrintOptionStored& s : kDocPrintOptionsStored)
        WriteProfileInt("Settings", s.key, this->*s.member);
}
