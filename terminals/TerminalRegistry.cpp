/*
 * Turns terminal model names and numeric ids into each other and into new Terminal objects.
 * Creation runs from name to id, from id to class name, and from class name to a factory function,
 * with registered factories tried before the built-in ones. Enable flags can hide ids along the
 * way, and lookup and creation apply slightly different hiding rules. State shared between calls
 * is the factory map and the flag values, so the same id can give different results after a flag
 * change, a registration or a reset.
 */
#include "terminals/TerminalRegistry.h"

#include "terminals/ModelClasses.h"
#include "terminals/Terminal.h"

#include "docmodel/DocTerminal.h"
#include "docmodel/EditionTexts.h"
#include "platform/base/ProcessState.h"
#include "platform/base/Profile.h"

#include <map>
#include <string>
#include <strings.h>

namespace {

// An id may have several rows, so names map many to one. Row order decides which name an id
// reports: id 33 is listed first as VOXK710_100, so that is the name given back even when the
// lookup used VOXK710_110.
struct NameEntry {
    int id;
    const char* name;
};

// The class name is the key into both the registered and the built-in factories. An id can have a
// name but no row here: id 1 resolves from "VOX10", yet CreateTerminal returns null for it.
struct ClassEntry {
    int id;
    const char* className;
};

// id "name", in table order.
const NameEntry kNames[] = {
    {1, "VOX10"},
    {2, "VOX10_21X"},
    {3, "VOX12"},
    {4, "VOX40"},
    {5, "VOX50_230"},
    {6, "VOX50_300"},
    {7, "VOX90_100"},
    {8, "VOX90_110"},
    {9, "VOXK50_100"},
    {10, "VOXK100_400"},
    {11, "VOXK150_400"},
    {12, "VOXK150_600"},
    {13, "VOXK150ET_410"},
    {14, "VOXK200_100"},
    {15, "VOXK200_400"},
    {16, "VOXK300_100"},
    {17, "VOXK300_110"},
    {18, "VOXK300_400"},
    {19, "VOXK410_620"},
    {20, "VOXK410PORTRAIT_620"},
    {21, "VOXK600_400"},
    {22, "VOXK600T_600"},
    {23, "VOXK610_600"},
    {24, "VOXK610PORTRAIT_600"},
    {25, "VOXK615_600"},
    {26, "VOXK615PORTRAIT_600"},
    {27, "VOXK700_100"},
    {28, "VOXK700_110"},
    {29, "VOXK700_120"},
    {30, "VOXK700_120z"},
    {31, "VOXK700_200"},
    {32, "VOXK700_400"},
    {33, "VOXK710_100"},
    {33, "VOXK710_110"},
    {34, "VOXK710_120"},
    {35, "VOXK710_200"},
    {36, "VOXK710_400"},
    {37, "VOXK900_100"},
    {38, "VOXK900_400"},
    {39, "VOXK900_410"},
    {42, "VOXK900_VT"},
    {40, "VOXK910_400"},
    {37, "TRM900_100"},
    {43, "VOXK300_500"},
    {44, "VOXK600_500"},
    {45, "VOXK700_500"},
    {46, "VOXK710_500"},
    {47, "VOXK900_500"},
    {49, "VOXK900_VT_500"},
    {48, "VOXK910_500"},
    {50, "VOXK300_510"},
    {51, "VOXK100_600"},
    {52, "VOXK150ET_600"},
    {53, "VOXK200_600"},
    {54, "VOXK300_600"},
    {55, "VOXK600_600"},
    {56, "VOXK700_600"},
    {57, "VOXK710_600"},
    {58, "VOXK900_600"},
    {59, "VOXK900_VT_600"},
    {60, "VOXK910_600"},
    {61, "VOXK910WEMO_600"},
    {62, "VOXK300_610"},
    {63, "VOXK600_610"},
    {64, "VOXK600T_610"},
    {65, "VOXK610_610"},
    {66, "VOXK610PORTRAIT_610"},
    {67, "VOXK615_610"},
    {68, "VOXK615PORTRAIT_610"},
    {69, "VOXK700_610"},
    {70, "VOXK710_610"},
    {71, "VOXK900_610"},
    {73, "VOXK900_VT_610"},
    {72, "VOXK910_610"},
    {74, "VOXK910WEMO_610"},
    {75, "VOXK200_620"},
    {86, "SORBEX-2000"},
    {86, "VOXK700_121p"},
    {87, "TALVEN5_100"},
    {88, "TALVEN10_200"},
    {90, "TALVEN20_200"},
    {92, "TALVEN30_200"},
    {93, "TALVEN60_200"},
    {98, "TALVEN70_200"},
    {99, "TALVEN71_200"},
    {100, "TALVEN90_200"},
    {101, "TALVEN91_200"},
    {102, "TALVEN30_300"},
    {103, "TALVEN60_300"},
    {104, "TALVEN70_300"},
    {105, "TALVEN71_300"},
    {106, "TALVEN90_300"},
    {107, "TALVEN91_300"},
    {108, "TALVEN10_400"},
    {109, "TALVEN12_400"},
    {110, "TALVEN20_400"},
    {111, "TALVEN30_400"},
    {112, "TALVEN60_400"},
    {94, "TALVEN67_400"},
    {95, "TALVEN67PORTRAIT_400"},
    {96, "TALVEN69_400"},
    {97, "TALVEN69PORTRAIT_400"},
    {113, "TALVEN70_400"},
    {114, "TALVEN71_400"},
    {115, "TALVEN90_400"},
    {116, "TALVEN91_400"},
    {117, "TALVEN30_410"},
    {118, "TALVEN60_410"},
    {119, "TALVEN67_410"},
    {120, "TALVEN67PORTRAIT_410"},
    {121, "TALVEN69_410"},
    {122, "TALVEN69PORTRAIT_410"},
    {123, "TALVEN70_410"},
    {124, "TALVEN71_410"},
    {125, "TALVEN90_410"},
    {126, "TALVEN91_410"},
    {127, "TALVEN12_420"},
    {128, "TALVEN20_420"},
    {129, "TALVEN30_420"},
    {130, "TALVEN60_420"},
    {131, "TALVEN67_420"},
    {132, "TALVEN67PORTRAIT_420"},
    {133, "TALVEN41_420"},
    {134, "TALVEN41PORTRAIT_420"},
    {135, "TALVEN69_420"},
    {136, "TALVEN69PORTRAIT_420"},
    {137, "TALVEN70_420"},
    {138, "TALVEN71_420"},
    {139, "TALVEN90_420"},
    {140, "TALVEN91_420"},
    {141, "RW5_100"},
    {142, "RW10_100"},
    {143, "RW12_200"},
    {144, "RW20_100"},
    {145, "RW30_100"},
    {146, "RW60_100"},
    {147, "RW70_100"},
    {148, "RW90_100"},
    {149, "RW10_200"},
    {150, "RW20_200"},
    {151, "RW30_200"},
    {152, "RW60_200"},
    {153, "RW70_200"},
    {154, "RW90_200"},
    {155, "RW90_4_200"},
    {158, "RW30_210"},
    {159, "RW60_210"},
    {160, "RW70_210"},
    {161, "RW90_210"},
    {162, "RW90_4_210"},
    {163, "LS114_100"},
    {164, "LS210_100"},
    {165, "LS220_100"},
    {166, "LS235_100"},
    {167, "LS245_100"},
    {168, "LS320_100"},
    {170, "LS320PORTRAIT_100"},
    {169, "LS325_100"},
    {171, "LS325PORTRAIT_100"},
    {172, "LS345_100"},
    {173, "LS210_200"},
    {174, "LS220_200"},
    {175, "LS235_200"},
    {176, "LS245_200"},
    {177, "LS320_200"},
    {179, "LS320PORTRAIT_200"},
    {178, "LS325_200"},
    {180, "LS325PORTRAIT_200"},
    {181, "LS345_200"},
    {182, "QUOO10_100"},
    {183, "QUOO20_100"},
    {184, "QUOO20_110"},
    {185, "QUOO30_100"},
    {186, "QUOO40T_100"},
    {187, "QUOO40TPORTRAIT_100"},
    {188, "QUOO50_100"},
    {189, "QUOO60T_100"},
    {1, "VOX 10"},
    {1, "VOX 10 2.0x"},
    {1, "ZRB-10"},
    {1, "ZRB-10 2.0x"},
    {2, "VOX 10 2.1x"},
    {2, "VOX 10 4k"},
    {2, "ZRB-10 2.1x"},
    {2, "ZRB-10 4k"},
    {3, "VOX 12"},
    {3, "ZRB-12"},
    {4, "VOX 40+"},
    {4, "ZRB-100"},
    {4, "(ZRB-100)"},
    {5, "VOX 200C 2.4"},
    {5, "ZRB-2000C 2.4"},
    {5, "VOX 50  2.0"},
    {5, "VOX 50/200 2.x"},
    {5, "VOX-50  2.0"},
    {5, "ZRB-250  2.0"},
    {5, "ZRB-250/2000  2.x"},
    {6, "VOX 50/200 3.x"},
    {6, "ZRB-250/2000  3.x"},
    {190, "KPV11A10_100"},
    {191, "KPV11A20_100"},
    {192, "KPV11A30_100"},
    {193, "KPV11A30PORTRAIT_100"},
    {194, "KPV11A40_100"},
    {195, "KPV11A50_100"},
    {196, "LX501_100"},
    {197, "LX502_100"},
    {198, "LX503_100"},
    {199, "LX503_110"},
    {200, "LX511_100"},
    {201, "LX512_100"},
    {202, "LX513_100"},
    {203, "LX551_100"},
    {204, "LX551PORTRAIT_100"},
    {205, "LX552_100"},
    {206, "LX552PORTRAIT_100"},
    {207, "LX554_100"},
    {208, "LX554PORTRAIT_100"},
    {209, "LX555_100"},
};

// The model class of each id that CreateTerminal makes.
const ClassEntry kClasses[] = {
    {3, "VOX12"},
    {9, "VOXK50_100"},
    {10, "VOXK100_400"},
    {11, "VOXK150_400"},
    {12, "VOXK150_600"},
    {13, "VOXK150ET_410"},
    {14, "VOXK200_100"},
    {15, "VOXK200_400"},
    {16, "VOXK300_100"},
    {17, "VOXK300_110"},
    {18, "VOXK300_400"},
    {19, "VOXK410_620"},
    {20, "VOXK410PORTRAIT_620"},
    {21, "VOXK600_400"},
    {22, "VOXK600T_600"},
    {23, "VOXK610_600"},
    {24, "VOXK610PORTRAIT_600"},
    {25, "VOXK615_600"},
    {26, "VOXK615PORTRAIT_600"},
    {27, "VOXK700_100"},
    {28, "VOXK700_110"},
    {29, "VOXK700_120"},
    {30, "VOXK700_120z"},
    {31, "VOXK700_200"},
    {32, "VOXK700_400"},
    {33, "VOXK710_110"},
    {34, "VOXK710_120"},
    {35, "VOXK710_200"},
    {36, "VOXK710_400"},
    {37, "VOXK900_100"},
    {38, "VOXK900_400"},
    {39, "VOXK900_410"},
    {40, "VOXK910_400"},
    {42, "VOXK900_VT"},
    {43, "VOXK300_500"},
    {44, "VOXK600_500"},
    {45, "VOXK700_500"},
    {46, "VOXK710_500"},
    {47, "VOXK900_500"},
    {48, "VOXK910_500"},
    {49, "VOXK900_VT_500"},
    {50, "VOXK300_510"},
    {51, "VOXK100_600"},
    {52, "VOXK150ET_600"},
    {53, "VOXK200_600"},
    {54, "VOXK300_600"},
    {55, "VOXK600_600"},
    {56, "VOXK700_600"},
    {57, "VOXK710_600"},
    {58, "VOXK900_600"},
    {59, "VOXK900_VT_600"},
    {60, "VOXK910_600"},
    {61, "VOXK910WEMO_600"},
    {62, "VOXK300_610"},
    {63, "VOXK600_610"},
    {64, "VOXK600T_610"},
    {65, "VOXK610_610"},
    {66, "VOXK610PORTRAIT_610"},
    {67, "VOXK615_610"},
    {68, "VOXK615PORTRAIT_610"},
    {69, "VOXK700_610"},
    {70, "VOXK710_610"},
    {71, "VOXK900_610"},
    {72, "VOXK910_610"},
    {73, "VOXK900_VT_610"},
    {74, "VOXK910WEMO_610"},
    {75, "VOXK200_620"},
};

// The ids each enable flag hides (flag n at index n - 1). Id 74 is hidden by
// flag 6 only when a terminal is created.
struct HiddenEntry {
    // Refers to the flag number, which starts at 1, not to the index in kSwitchNames.
    int flag;
    int id;
    // When true, the row is skipped for lookups by name or id and counts only for creation.
    bool createOnly;
};

// One flag may govern several ids: flag 3 at zero hides both 13 and 52. Hiding works on the id, so
// it covers all the names of that id; flag 5 at zero makes "VOX12", "VOX 12" and "ZRB-12" unknown
// together.
const HiddenEntry kHidden[] = {
    {1, 30, false},  {2, 11, false},  {3, 13, false},  {3, 52, false},  {4, 22, false},   {4, 64, false},
    {5, 3, false},   {6, 61, false},  {6, 74, true},   {7, 129, false}, {8, 99, false},   {8, 105, false},
    {8, 114, false}, {8, 124, false}, {9, 155, false}, {9, 162, false}, {10, 143, false},
};

// Position is meaning here: "K600T" at index 3 sets flag 4, which governs ids 22 and 64. Inserting
// or reordering names would tie switches to the wrong rows of kHidden.
const char* const kSwitchNames[TerminalRegistry::FLAG_COUNT] = {
    "K700_120z", "K150_400",     "K150ET_410", "K600T",   "ZRB12E",
    "K910WEMO",  "TALVEN30_420", "TALVEN71",   "RW-90/4", "RW-12",
};

// The map is a function-local static, built on first use, so a registration made during static
// initialization of another source file still finds a constructed map.
std::map<std::string, TerminalCreateFn>& ModelFactories()
{
    static std::map<std::string, TerminalCreateFn> factories;
    return factories;
}

// Clearing drops the registered factories but keeps the map object itself, so references to it
// stay valid. Until classes are registered again, CreateTerminal falls back to the built-in ones.
REGISTER_STATE_RESET("terminals.registry", [] { ModelFactories().clear(); });

// The document asks for models by id through its own interface.
const bool registeredMaker = [] {
    // Ownership passes to the caller as a DocTerminal, and a null result stays null. The constant
    // exists so that this call runs during static initialization.
    SetDocTerminalMaker([](int id) { return std::unique_ptr<DocTerminal>(TerminalRegistry::CreateTerminal(id)); });
    return true;
}();

// An id is hidden when a matching row's flag is zero; ids without a row are never hidden. With
// flag 6 at zero, id 61 is hidden in both modes, but id 74 only when forCreate is true.
bool IsHidden(int id, bool forCreate)
{
    for (const HiddenEntry& h : kHidden)
        if (h.id == id && (forCreate || !h.createOnly) && GetModelEnableFlag(h.flag) == 0)
            return true;
    return false;
}

} // namespace

// Letter case is ignored but spacing must match exactly, so "vox 10 4K" gives 2 while "VOX  10 4k"
// gives 0. Zero means null, unknown or hidden, and no table uses it as an id.
int TerminalRegistry::FindIdByName(const char* name)
{
    if (!name)
        return 0;
    for (const NameEntry& e : kNames)
        if (strcasecmp(e.name, name) == 0 && !IsHidden(e.id, false))
            return e.id;
    return 0;
}

// A hidden or unknown id, such as 41, yields the default model's name instead of an error, so
// callers cannot tell that case from the default id itself.
CString TerminalRegistry::GetNameById(int id)
{
    if (!IsHidden(id, false))
        for (const NameEntry& e : kNames)
            if (e.id == id)
                return e.name;
    // The default is looked up without a hidden check, so the fallback works whatever the flags
    // say. The empty string is left for a table with no row for DEFAULT_ID.
    for (const NameEntry& e : kNames)
        if (e.id == DEFAULT_ID)
            return e.name;
    return CString();
}

// Flags are not consulted here, so a hidden id still gives its class name; CreateTerminal does
// that check itself. The result points to a string literal and must not be freed.
const char* TerminalRegistry::GetClassNameById(int id)
{
    for (const ClassEntry& e : kClasses)
        if (e.id == id)
            return e.className;
    return nullptr;
}

std::unique_ptr<Terminal> TerminalRegistry::CreateTerminal(int id)
{
    // Uses the stricter creation rule: with flag 6 at zero, "VOXK910WEMO_610" still resolves to
    // 74, but this returns null.
    if (IsHidden(id, true))
        return nullptr;
    const char* className = GetClassNameById(id);
    if (!className)
        return nullptr;
    TerminalCreateFn create = nullptr;
    // The key comparison is case-sensitive, unlike the lookup by name.
    auto it = ModelFactories().find(className);
    if (it != ModelFactories().end()) {
        // A registered entry wins even if its function is null; the built-in class is then not
        // tried and the result is null.
        create = it->second;
    } else {
        create = FindBuiltInModelClass(className);
    }
    return create ? create() : nullptr;
}

// A failed lookup passes 0 on, which has no class row, so the result is null. Aliases share a
// class: "TRM900_100" gives id 37 and creates VOXK900_100.
std::unique_ptr<Terminal> TerminalRegistry::CreateTerminalByName(const char* name)
{
    return CreateTerminal(FindIdByName(name));
}

void TerminalRegistry::SetEnableFlag(int flag, int value) { SetModelEnableFlag(flag, value); }

int TerminalRegistry::GetEnableFlag(int flag) { return GetModelEnableFlag(flag); }

// Writes 1 or 0 to flags 1 through FLAG_COUNT, replacing values set earlier through SetEnableFlag,
// so individual overrides belong after this call.
void TerminalRegistry::LoadEnableFlags()
{
    for (int i = 0; i < FLAG_COUNT; ++i)
        SetModelEnableFlag(i + 1, IsYes(ReadHiddenModelSwitch(kSwitchNames[i])) ? 1 : 0);
}

// Differs from IsHiddenForCreate only for id 74, the one row marked createOnly.
bool TerminalRegistry::IsHiddenForFind(int id) { return IsHidden(id, false); }

bool TerminalRegistry::IsHiddenForCreate(int id) { return IsHidden(id, true); }

// Registering a name again replaces its earlier factory. A name absent from kClasses is stored but
// not reached by CreateTerminal, which takes its class names from that table.
void TerminalRegistry::RegisterModelClass(const char* className, TerminalCreateFn create)
{
    // Building a std::string key from a null pointer is undefined, so a null name is ignored.
    if (className)
        ModelFactories()[className] = create;
}

// Returns the raw text of the entry; LoadEnableFlags turns it into a flag value.
CString ReadHiddenModelSwitch(const char* entry) { return GetProfileString("General", entry, ""); }
