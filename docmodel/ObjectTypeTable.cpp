/*
 * Answers questions about the kinds of document objects from one constant table, and creates
 * objects of those kinds. Questions by kind go through rowOf, which turns the kind into a row
 * index; the same index picks the row in kRows and the slot in factories(), so the two arrays must
 * stay parallel. Questions by keyword go through two hash tables built from the rows at the first
 * look-up. The factory slots are the state that changes: they start null, and a kind can be
 * created only once RegisterObjectFactory or ReplaceObjectFactory has filled its slot.
 */
#include "docmodel/ObjectTypeTable.h"

#include "docmodel/DBase.h"

#include "platform/base/CodePage.h"
#include "platform/base/ResourceStrings.h"

#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace {

// The kinds are neither sorted nor without gaps (kind 18 is row 0, kind 2 has no row), so a kind
// must not be used as an index. Kind 0 has to stay out of the table, because GetTypeIdFromKeyword
// answers 0 for an unknown keyword. Should two keywords differ only in case, the earlier row
// answers for both. A displayTextId of 0 means the kind has no display string.
const ObjectTypeRow kRows[] = {{18, "Container", 17100},
                               {1, "Main", 17101},
                               {21, "BlockContainer", 17102},
                               {5, "TextBlock", 17103},
                               {4, "SystemBlock", 17104},
                               {3, "GraphicBlock", 17105},
                               {22, "KeyContainer", 17106},
                               {23, "LEDContainer", 17107},
                               {19, "AlarmContainer", 17108},
                               {25, "TimeChContainer", 17109},
                               {24, "SymbolContainer", 17110},
                               {26, "MacrosContainer", 21158},
                               {27, "MacroEventContainer", 21159},
                               {7, "AlarmGroup", 17171},
                               {20, "AlarmGroupContainer", 17172},
                               {10, "Password", 17173},
                               {11, "DriverDataExchange", 21197},
                               {12, "DriverDataExchangeContainer", 21198},
                               {13, "Kkey", 930},
                               {14, "KkeyContainer", 931},
                               {35, "GrAnaVU", 17112},
                               {30, "GrAnaBar", 17113},
                               {31, "GrAnaFill", 17174},
                               {60, "GrTrend", 17114},
                               {33, "GrAnaSlide", 17115},
                               {34, "GrAnaSMeter", 17116},
                               {38, "GrClockAnalog", 17117},
                               {57, "GrStaticText", 17118},
                               {37, "GrAscii", 17119},
                               {43, "GrDigText", 17120},
                               {32, "GrAnaNumeric", 17121},
                               {51, "GrMultipleChoice", 17122},
                               {39, "GrClockDigital", 17123},
                               {46, "GrJump", 17124},
                               {49, "GrKeyBox", 17175},
                               {54, "GrOPC", 17177},
                               {58, "GrTouchKey", 17176},
                               {56, "GrStaticSymbol", 17125},
                               {42, "GrDigSymbol", 17126},
                               {52, "GrMultiSymbol", 17127},
                               {41, "GrDigFill", 17128},
                               {55, "GrRectangle", 17129},
                               {45, "GrEllipse", 17130},
                               {36, "GrArc", 17131},
                               {50, "GrLine", 17132},
                               {29, "GrAlarmBanner", 17168},
                               {40, "GrDiagram", 17169},
                               {47, "GrGroup", 17180},
                               {48, "GrGroupObject", 17181},
                               {65, "TxDigText", 17133},
                               {62, "TxAnaNumeric", 17134},
                               {63, "TxAnaBar", 17135},
                               {71, "TxText", 17136},
                               {67, "TxJump", 17137},
                               {64, "TxDateTime", 17138},
                               {68, "TxMultipleChoice", 17139},
                               {69, "TxStaticChar", 17140},
                               {70, "TxStaticString", 17141},
                               {66, "TxEndOfBlock", 17142},
                               {17, "TimeChannel", 17143},
                               {8, "Key", 17144},
                               {6, "Alarm", 17145},
                               {9, "LED", 17146},
                               {15, "Project", 17147},
                               {16, "Symbol", 17148},
                               {72, "Setup", 17149},
                               {85, "SetupSystemSignals", 17150},
                               {86, "SetupRecipeSignals", 879},
                               {87, "SetupTransparentCfg", 21184},
                               {78, "SetupIndex", 17151},
                               {74, "SetupClock", 17152},
                               {95, "SetupNoProt", 17199},
                               {75, "SetupCountry", 17153},
                               {82, "SetupOnline", 17154},
                               {73, "SetupAlarm", 17155},
                               {88, "SetupUI", 17156},
                               {89, "SetupExpansionPorts", 17178},
                               {90, "SetupCardPBDP", 17179},
                               {91, "SetupCardXPC128E", 11009},
                               {92, "SetupCardXPC64E", 11012},
                               {93, "SetupCardXPC50E", 0},
                               {94, "SetupCardMemory", 11011},
                               {83, "SetupPrinter", 17157},
                               {81, "SetupModem", 17159},
                               {76, "SetupDataBuffert", 17160},
                               {77, "SetupDisk", 17170},
                               {100, "PLCPort", 17163},
                               {101, "PTNPort", 17164},
                               {99, "NetPort", 17165},
                               {96, "DocHeader", 17166},
                               {109, "BlockDiagramSettings", 17188},
                               {98, "ZPPrinterSetup", 17167},
                               {102, "KeyField", 17182},
                               {104, "TxLibText", 17183},
                               {103, "GrLibText", 17184},
                               {106, "Text library table", 17185},
                               {107, "Text library text", 17187},
                               {108, "Text language library text", 21072},
                               {105, "Text library", 17186},
                               {110, "TextStrip", 17189},
                               {111, "TextStripContainer", 17190},
                               {53, "GrNumericTable", 17191},
                               {59, "GrSysMonitor", 17192},
                               {61, "GrTCPIPCmdPrompt", 17215},
                               {113, "IONaming", 17193},
                               {114, "IONamingContainer", 17194},
                               {112, "Driver", 17195},
                               {115, "RS232", 17196},
                               {116, "RS422", 17197},
                               {117, "PortSel", 17198},
                               {118, "NetServices", 17200},
                               {119, "NetServiceAPLTR", 17201},
                               {120, "NetServiceDHCPSvr", 17202},
                               {121, "NetServiceTSNPSvr", 17203},
                               {122, "NetServiceTSNPClnt", 17204},
                               {123, "NetServiceTerminalCtl", 17209},
                               {124, "NetServiceTransparentMode", 17216},
                               {125, "NetServiceFTPSvr", 17205},
                               {126, "NetServiceSMTPSvr", 17206},
                               {127, "NetServiceSMTPClnt", 17212},
                               {128, "NetServicePOP3Clnt", 17207},
                               {129, "NetServiceWWWSvr", 17208},
                               {130, "NetConnections", 17210},
                               {131, "NetConn", 17211},
                               {132, "NetAccounts", 17213},
                               {133, "NetAccount", 17214},
                               {135, "AlarmImportProjectContainer", 17217},
                               {134, "AlarmImportProject", 17218},
                               {136, "Event", 534},
                               {137, "DigitalProperty", 541},
                               {138, "AnalogProperty", 540},
                               {139, "FuncContainer", 539},
                               {140, "SizeFunc", 21057},
                               {141, "MoveFunc", 21056},
                               {142, "SetupMultiLanguage", 21085},
                               {143, "MacroKey", 870},
                               {144, "LoggerContainer", 985},
                               {145, "Logger", 986}};

// Taken from the table itself, so a new row gets its factory slot without a second number to keep
// in step.
constexpr int kRowCount = int(sizeof kRows / sizeof kRows[0]);

// Kind 93 can be named but never created.
constexpr int kNoObjectKind = 93;

// The factory slots, one per row and in row order. The array is zero-initialised before any
// dynamic initializer runs, and kRows is constant data, so registrations from static initializers
// in other source files work in whatever order those files are initialised.
ObjectFactory* factories()
{
    static ObjectFactory f[kRowCount] = {};
    return f;
}

// Keyword tables looked up by a view of the keyword, without a copy.
struct KeywordHash {
    using is_transparent = void;
    // Stored strings and looked-up views are both hashed as views, so equal characters give equal
    // hashes. A find by view also needs a transparent comparison, which std::equal_to<> supplies
    // in the maps below.
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

// A keyword with its ASCII letters in lower case (keywords compare
// without regard to case).
std::string objectTypeLowerKeyword(const char* keyword)
{
    // The keyword must not be null here; GetTypeIdFromKeyword tests that first.
    std::string lower(keyword);
    // Bytes outside A to Z stay as they are, so the result does not depend on the locale, and
    // accented letters match only in the same case.
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return lower;
}

// Scans the table for the kind and answers its index, which is valid for kRows and factories()
// alike. The answer is -1 for a kind without a row, so callers must test it before indexing.
int rowOf(int kind)
{
    for (int i = 0; i < kRowCount; ++i)
        if (kRows[i].kind == kind)
            return i;
    return -1;
}

} // namespace

const ObjectTypeRow* GetObjectTypeRows(int* count)
{
    // A caller that passes null gets the rows without their number. No end row marks the end of
    // the table, so the count is the only bound.
    if (count)
        *count = kRowCount;
    return kRows;
}

int GetTypeIdFromKeyword(const char* keyword)
{
    // Tested before anything else because building a string_view or string from a null pointer is
    // undefined.
    if (!keyword)
        return 0;
    // Every section a load reads asks this. Keywords compare without regard
    // to case: a table by the keyword's letters in lower case, where the
    // first row of a keyword answers; in front of it a table by the
    // keywords as the rows spell them (as every file written here spells
    // them) that gives the same answers, so that most look-ups take the
    // keyword as it stands, without a lower-case copy.
    struct Tables {
        std::unordered_map<std::string, int, KeywordHash, std::equal_to<>> exact, lower;
    };
    // Built at the first call with a keyword and constant from then on. The language lets one
    // thread run this initialisation while others wait for it, and later look-ups only read.
    static const Tables tables = [] {
        Tables t;
        // emplace leaves an existing entry alone, which is what makes the first row of a keyword
        // win.
        for (const ObjectTypeRow& r : kRows)
            t.lower.emplace(objectTypeLowerKeyword(r.keyword), r.kind);
        // Needs the finished lower table, hence the second pass; at() finds each keyword because
        // the first pass entered them all. The kind comes from there and not from r.kind, so that
        // two rows differing only in case would give the same answer through either table.
        for (const ObjectTypeRow& r : kRows)
            t.exact.emplace(r.keyword, t.lower.at(objectTypeLowerKeyword(r.keyword)));
        return t;
    }();
    // "GrTrend" is found here and answers 60; "grtrend" misses and goes on to the lower-case
    // table.
    if (const auto same = tables.exact.find(std::string_view(keyword)); same != tables.exact.end())
        return same->second;
    // Both spellings that differ only in case and unknown keywords come this far: "GRTREND"
    // becomes "grtrend" and answers 60, while a keyword of no row answers 0.
    const auto found = tables.lower.find(objectTypeLowerKeyword(keyword));
    return found == tables.lower.end() ? 0 : found->second;
}

// The pointer leads to a string literal of the table: it stays valid for the whole run and must
// not be freed.
const char* GetKeywordOfType(int kind)
{
    int i = rowOf(kind);
    return i < 0 ? nullptr : kRows[i].keyword;
}

int GetTypeDisplayName(int kind, CString& text)
{
    int i = rowOf(kind);
    // text is set on this path too, so a caller that ignores the result still has something to
    // show.
    if (i < 0) {
        text = "Undefined";
        return 0;
    }
    // A row without a string, such as kind 93, gives an empty text but still answers 1: the result
    // tells whether the kind has a row, not whether it has a name. The other rows load their
    // string and convert it from the ANSI to the OEM code page.
    text = kRows[i].displayTextId ? AnsiToOem(LoadResString(kRows[i].displayTextId).view()) : CString();
    return 1;
}

std::unique_ptr<DBase> CreateObjectByTypeId(int kind)
{
    int i = rowOf(kind);
    // The order matters: the slot may be read only after i is known to be a valid index. A null
    // slot means that no factory is registered for the kind.
    if (i < 0 || kind == kNoObjectKind || !factories()[i])
        return nullptr;
    // The factory's plain pointer gets its owner here, and unique_ptr will delete it. A factory
    // must therefore answer an object made with new and keep no claim to it.
    return std::unique_ptr<DBase>(factories()[i]());
}

bool RegisterObjectFactory(int kind, ObjectFactory factory)
{
    int i = rowOf(kind);
    // Refusing the kind here keeps its slot null; CreateObjectByTypeId tests for it as well.
    if (i < 0 || kind == kNoObjectKind)
        return false;
    // A second registration silently replaces the first and still answers true. A null factory
    // empties the slot, after which the kind creates nothing.
    factories()[i] = factory;
    return true;
}

// A null answer has two meanings: the kind was refused and nothing changed, or its slot was empty
// and now holds the new factory. For an accepted kind, passing the answer back in restores the
// former state, even when it is null, since that empties the slot again.
ObjectFactory ReplaceObjectFactory(int kind, ObjectFactory factory)
{
    int i = rowOf(kind);
    if (i < 0 || kind == kNoObjectKind)
        return nullptr;
    ObjectFactory previous = factories()[i];
    factories()[i] = factory;
    return previous;
}
