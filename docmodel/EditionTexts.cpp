/*
 * Answers questions about texts and terminal models that depend on the product series or on
 * switched-on models. GetEditionText asks the current terminal for its series on each call and
 * reads one row of kSeries, so its answers change when another terminal becomes current. The model
 * functions walk kCatalogue, skip rows whose flag is off and number the remaining ones from 0; the
 * two lookup functions are built on GetTerminalModel and therefore see the same list. The enable
 * flags are the state these functions share, so an index stays meaningful only while the flags and
 * the catalogue stand.
 */
#include "docmodel/EditionTexts.h"

#include "docmodel/DocTerminal.h"
#include "platform/base/ProcessState.h"
#include "platform/base/ResourceStrings.h"
#include "strings/docmodel.h"

#include <cstring>

namespace {

// The values index kSeries, so the order here and the order of its rows must change together.
enum Series { OWN, TALVEN, QUOO, RW, LS, KPV, LX, SERIES_COUNT };

// The tests run in a fixed order and the first match wins. A missing terminal or one without
// restriction gets OWN before any edition is asked, and a terminal that matches no edition ends
// there too.
Series currentSeries()
{
    DocTerminal* t = GetCurrentDocTerminal();
    if (!t || t->HasNoRestriction())
        return OWN;
    if (t->IsTalvenEdition())
        return TALVEN;
    if (t->IsQuooEdition())
        return QUOO;
    if (t->IsRwEdition())
        return RW;
    if (t->IsLsEdition())
        return LS;
    if (t->IsKpvEdition())
        return KPV;
    if (t->IsLxEdition())
        return LX;
    return OWN;
}

// Texts of one series. The strings are literals, so the pointers stay valid for the whole run. A
// null is allowed only where GetEditionText has a fallback: the tools title and the two touch
// formats.
struct SeriesTexts {
    const char* projectExt;
    const char* filterPrefix;
    const char* templateExt;
    const char* libraryExt;
    const char* toolsTitle; // null: string 12003
    const char* toolsLabel;
    const char* fileHeader;
    const char* productCode;
    // The version members are printf formats handed out unfilled. This one takes the model number
    // and three separate version digits: K%d V%1d.%1d%1d with 10, 6, 2 and 1 gives K10 V6.21. The
    // plain version format takes the model and only two numbers, so the two are not
    // interchangeable.
    const char* versionDigits;
    const char* versionDigitsTouch;
    const char* version;
    const char* versionTouch;
    const char* keyPanel;
    const char* keyNet;
};

// One row per Series value, in the order of the enumeration. Two series may share extensions:
// TALVEN and LX both use lxt and lxl and differ in the project extension, so a template's
// extension does not identify its series.
const SeriesTexts kSeries[SERIES_COUNT] = {
    {"zpa", "ZPP ", "zpt", "zpl", nullptr, "&HMI Tools:", "; VOX Programmer import/export file, format 2", "ZPWin",
     "K%d V%1d.%1d%1d", nullptr, "K%d V%d.%d", nullptr, "K-Key", "K-Keylane"},
    {"lxa", "LX ", "lxt", "lxl", "TALVEN Tools", "&TALVEN Tools:", "; TALVEN PROG import/export file", "TProg",
     "TALVEN %d V%1d.%1d%1d", nullptr, "TALVEN %d V%d.%d", nullptr, "T-Key", "T-Keylane"},
    {"qua", "QU ", "qut", "qul", "b quOO HMI-Tools", "&b quOO HMI-Tools:", "; b quOO HMI-Programmer import/export file",
     "QUOO", "B QUOO %d V%1d.%1d%1d", "B QUOO %dT V%1d.%1d%1d", "B QUOO %d V%d.%d", "B QUOO %dT V%d.%d",
     "Extended Keyboard", "Keylane"},
    {"rwa", "RW ", "rwt", "rwl", "RWWIN-TOOLS", "&RWWIN-TOOLS:", "; RW-WIN import/export file", "RWWin",
     "RW-%d V%1d.%1d%1d", nullptr, "RW-%d V%d.%d", nullptr, "RW-Key", "RW-Keylane"},
    {"lsa", "SL ", "lst", "lsl", "Plant Panel Tools", "&Plant Panel Tools:", "; Plant Panel Studio import/export file",
     "LPS", "LS%d V%1d.%1d%1d", nullptr, "LS%d V%d.%d", nullptr, "LS-Key", "LS-Keylane"},
    {"kpv", "KPV ", "kpt", "kpl", "KPV Tools", "&KPV Tools:", "; Panel Mason KPV import/export file", "KWT",
     "KPV21B%d V%1d.%1d%1d", nullptr, "KPV21B%d V%d.%d", nullptr, "Extended Keyboard", "Keylane"},
    {"lxr", "LX ", "lxt", "lxl", "LX Tools", "&LX Panel Tools:", "; LX Programmer import/export file", "TProg",
     "LX%d V%1d.%1d%1d", nullptr, "LX%d V%d.%d", nullptr, "TK516", "TK516-Net"},
};

// Flag n is kept at position n - 1, since flag numbers start at 1 and 0 in a catalogue row means
// that no flag is needed.
int g_enableFlags[MODEL_ENABLE_FLAG_COUNT] = {};

REGISTER_STATE_RESET("docmodel.ModelEnableFlags", [] {
    for (int& f : g_enableFlags)
        f = 0;
});

// The catalogue: model id, string number of its display name, and the
// hidden-model flag that must be on, 0 for none.
struct CatalogueRow {
    int modelId;
    unsigned nameId;
    int flag;
};

// Flags: 1 K700_120z, 2 K150_400, 3 K150ET_410, 4 K600T, 5 ZRB12E, 6 K910WEMO.
const CatalogueRow kCatalogue[] = {
    // First list
    {9, 32085, 0},
    {10, 32086, 0},
    {11, 32087, 2},
    {12, 32088, 0},
    {13, 32089, 3},
    {14, 32090, 0},
    {15, 32091, 0},
    {51, 32092, 0},
    {52, 32093, 3},
    {53, 32094, 0},
    {75, 32095, 0},
    // Second list
    {16, 32096, 0},
    {17, 32097, 0},
    {18, 32098, 0},
    {19, 32099, 0},
    {20, 32100, 0},
    {21, 32101, 0},
    {22, 32102, 4},
    {23, 32103, 0},
    {24, 32104, 0},
    {25, 32105, 0},
    {26, 32106, 0},
    {27, 32107, 0},
    {28, 32108, 0},
    {29, 32109, 0},
    {30, 32110, 1},
    {31, 32111, 0},
    {32, 32112, 0},
    {33, 32113, 0},
    {34, 32114, 0},
    {35, 32115, 0},
    {36, 32116, 0},
    {37, 32117, 0},
    {38, 32118, 0},
    {39, 32119, 0},
    {42, 32120, 0},
    {40, 32121, 0},
    {43, 32122, 0},
    {44, 32123, 0},
    {45, 32124, 0},
    {46, 32125, 0},
    {47, 32126, 0},
    {49, 32127, 0},
    {48, 32128, 0},
    {50, 32129, 0},
    {54, 32130, 0},
    {55, 32131, 0},
    {56, 32132, 0},
    {57, 32133, 0},
    {58, 32134, 0},
    {59, 32135, 0},
    {60, 32136, 0},
    {61, 32137, 6},
    {62, 32138, 0},
    {63, 32139, 0},
    {64, 32140, 4},
    {65, 32141, 0},
    {66, 32142, 0},
    {67, 32143, 0},
    {68, 32144, 0},
    {69, 32145, 0},
    {70, 32146, 0},
    {71, 32147, 0},
    {73, 32148, 0},
    {72, 32149, 0},
    {74, 32150, 6},
    {3, 32151, 5},
};

bool isOffered(const CatalogueRow& row) { return row.flag == 0 || GetModelEnableFlag(row.flag) != 0; }

// The display name with the words Portrait and Landscape in the current
// language.
CString catalogueName(const CatalogueRow& row)
{
    CString name = LoadResString(row.nameId);
    static const struct {
        const char* word;
        unsigned id;
    } words[] = {{"Portrait", 10352}, {"Landscape", 10353}};
    // Both words are tried in turn, and only the first occurrence of each is replaced. In a name
    // such as M 7 Portrait the word is found at 4, so the text before it is kept and the rest
    // resumes at 4 + 8 = 12.
    for (const auto& w : words) {
        int at = name.Find(w.word);
        if (at >= 0) {
            CString translated = LoadResString(w.id);
            // Without a translation the English word stays, rather than leaving a gap in the name.
            if (!translated.IsEmpty())
                name = name.Left(at) + translated + name.Mid(at + int(std::strlen(w.word)));
        }
    }
    return name;
}

} // namespace

void SetModelEnableFlag(int flag, int value)
{
    if (flag >= 1 && flag <= MODEL_ENABLE_FLAG_COUNT)
        g_enableFlags[flag - 1] = value;
}

int GetModelEnableFlag(int flag)
{
    if (flag >= 1 && flag <= MODEL_ENABLE_FLAG_COUNT)
        return g_enableFlags[flag - 1];
    return 0;
}

// These ids are numbered apart from those of GetEditionText: 0 is a fixed extension here, but the
// current series' project extension there. An unlisted id gives an empty string.
CString GetBrandString(int id)
{
    switch (id) {
    case 0:
        return "zpa";
    case 5:
        return "XPC PBDP";
    case 6:
        return "XPC MC";
    case 7:
        return "XPC PI";
    case 8:
        return "XPC ETTP";
    case 9:
        return "XPC ETCX";
    case 17:
        return "https://drivers.panelforge.invalid/zpwin/";
    case 18:
    case 19:
        return "Ostrels";
    case 24:
        return "XPC CF/ET";
    default:
        return CString();
    }
}

int IsEditionFeature(int id)
{
    switch (id) {
    case 24:
    case 27:
    case 28:
        return 1;
    default:
        return 0;
    }
}

int IsCardTypeAllowed(const DDataField*) { return 1; }

CString GetEditionText(int id)
{
    const Series s = currentSeries();
    const SeriesTexts& t = kSeries[s];
    // Only the QUOO row has touch formats, so the terminal is asked for its touch screen in that
    // series alone. The null test guards this second fetch of the terminal.
    const bool touch = s == QUOO && GetCurrentDocTerminal() && GetCurrentDocTerminal()->HasTouchScreen();
    // Builds a file dialog filter: a description, a bar, the pattern, and two bars that end the
    // list. For the OWN library this is the prefix ZPP, the word from string 637, then
    // (*.zpl)|*.zpl||.
    auto filter = [&](unsigned wordId, const char* ext) {
        return CString(t.filterPrefix) + LoadResString(wordId) + " (*." + ext + ")|*." + ext + "||";
    };
    switch (id) {
    case 0:
        return t.projectExt;
    case 1:
        return filter(700, t.templateExt);
    case 2:
        return t.templateExt;
    case 3:
        return filter(637, t.libraryExt);
    case 4:
        return t.libraryExt;
    case 10:
        return t.toolsTitle ? CString(t.toolsTitle) : LoadResString(IDS_HMI_TOOLS);
    case 11:
        return t.toolsLabel;
    case 12:
        return t.fileHeader;
    case 13:
        return t.productCode;
    case 20:
        return touch && t.versionDigitsTouch ? t.versionDigitsTouch : t.versionDigits;
    case 21:
        return touch && t.versionTouch ? t.versionTouch : t.version;
    case 22:
        return t.keyPanel;
    case 23:
        return t.keyNet;
    default:
        return CString();
    }
}

int GetTerminalModel(int index, TerminalModelEntry& entry)
{
    if (index < 0)
        return 0;
    for (const CatalogueRow& row : kCatalogue) {
        if (!isOffered(row))
            continue;
        // The index counts down on offered rows only. With all flags off, index 2 passes models 9
        // and 10, skips 11 and answers 12; with flag 2 on, the same index answers 11. An index is
        // therefore no lasting identity for a model; the model id is.
        if (index-- == 0) {
            entry.modelId = row.modelId;
            entry.name = catalogueName(row);
            return 1;
        }
    }
    return 0;
}

int IsTerminalModelOffered(int modelId, TerminalModelEntry& entry)
{
    // The search fills a local entry, so the caller's entry keeps its contents when the model is
    // not offered.
    TerminalModelEntry e;
    for (int i = 0; GetTerminalModel(i, e); ++i)
        if (e.modelId == modelId) {
            entry = e;
            return 1;
        }
    return 0;
}

// The comparison is with the finished display name, including the translated Portrait or
// Landscape. A name stored under one language may thus not be found under another.
int IsTerminalModelNameOffered(const char* name, TerminalModelEntry& entry)
{
    if (!name)
        return 0;
    TerminalModelEntry e;
    for (int i = 0; GetTerminalModel(i, e); ++i)
        if (e.name == name) {
            entry = e;
            return 1;
        }
    return 0;
}
