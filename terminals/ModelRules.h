#pragma once
// Rules that several model classes of the chain share, each written once:
// record-code look-up, the font numbering tables, the built-in symbol tables,
// the function-key label areas on the top edge of the display and the memory
// card of the project's expansion settings.

#include "platform/base/CString.h"

#include <functional>
#include <span>

class CRect;
class DFFixedFont;
class DProject;
class Terminal;
struct TBuiltInSymbol;

// ---- Default driver ----

// The FX CPU driver ("cpulink", "Melsec FX CPU", "MelsecFXn") that the FX
// line of models takes for a new project; answers 1.
int SetFxCpuDefaultDriver(CString& file, CString& title, CString& family);

// ---- Record codes ----

struct RecordCodeKind {
    const char* code;
    int kind;
};

// The kind of a code in a table (compared exactly or without regard to
// case); 0 when the table does not hold it or the code is null.
int FindRecordCodeKind(std::span<const RecordCodeKind> table, const char* code, bool ignoreCase);

// ---- Font numbers ----

// Table A has the 12x16 cell (8 sizes), table B has not (7 sizes).
enum class FontTable { A, B };

// The number of a cell; a cell the table does not hold gives 1.
int FontNumberOf(FontTable table, unsigned width, unsigned height);
// The size text of a number ("5x5" ...); null for a number the table lacks.
const char* FontSizeTextOf(FontTable table, int number);
// 0 when the table holds the cell, else kErrIllegalFont.
int CheckFontCellIn(FontTable table, unsigned width, unsigned height);
// 0 when the font's size text names a cell of the table, or (resizable) the
// resizable size; else kErrIllegalFont.
int CheckFontSizeTextIn(FontTable table, const DFFixedFont& font, bool resizable);
// Sets the size text of a number (and of the resizable number, when not 0, the
// resizable size text); 1 when set, 0 and the text unchanged otherwise.
int SetFontSizeTextOf(FontTable table, int number, int resizableNumber, CString& text);

// ---- Built-in symbols ----

struct BuiltInSymbolEntry {
    const char* name;
    int number;
    int extra;
};

// The K700 line's table (32 entries, its last the model's emblem "K700").
std::span<const BuiltInSymbolEntry> K700Symbols();
// The K710's table (34 entries, its last the emblem "K710").
std::span<const BuiltInSymbolEntry> K710Symbols();
// The K300's table (13 entries).
std::span<const BuiltInSymbolEntry> K300Symbols();
// The K410's table (34 entries, its last the emblem "K410").
std::span<const BuiltInSymbolEntry> K410Symbols();

// Entry index of a table, the last entry replaced by the emblem; 0 outside
// the table.
int GetTableSymbol(std::span<const BuiltInSymbolEntry> table, const BuiltInSymbolEntry& emblem, int index,
                   TBuiltInSymbol& out);
int GetTableSymbol(std::span<const BuiltInSymbolEntry> table, int index, TBuiltInSymbol& out);

// ---- Function-key label areas ----

// Keys first..last exist (1); the keys labelled..labelledLast show their
// label on the top edge of a display of that width, each over width / parts
// pixels, key labelled at x 0 (placement 4, y 0); the other existing keys
// have placement 0 and an empty area; other keys answer 0.
int TopEdgeLabelArea(int key, int first, int last, int labelled, int labelledLast, int width, int parts, CRect& area,
                     int& placement);

// ---- Expansion slots ----

// The slot texts of the models with built-in ports: slot 1 "Port 3", slot 2
// "Built in", slots 3 to lastEthernetSlot "Ethernet"; 0 for other slots.
int BuiltInPortSlotText(int kind, int lastEthernetSlot, CString& text);

// ---- Memory card ----

// The expansion cards of a project's terminal setup, as far as a model reads
// them for its memory size.
struct ExpansionCardSettings {
    int card1Type = 0;
    int card2Type = 0;
    int memoryCardUse = 0;    // 1 memory expansion, 2 backup
    long memoryCardBytes = 0; // the memory card's size in bytes
};
enum { EXPANSION_CARD_MEMORY = 6 };

// The project's setup answers through this source: 1 and the settings, or 0
// when the project has none. Until one is installed no project has
// expansion cards. Forgotten at the next process-state reset.
using ExpansionCardSource = std::function<int(const DProject& project, ExpansionCardSettings& out)>;
void SetExpansionCardSource(ExpansionCardSource source);

// The bytes a memory card adds to a model's memory: the card's size when the
// terminal is the current project's terminal, card 1 (or card 2, when that
// slot counts) is a memory card and the card is used as memory expansion;
// else 0.
long ProjectMemoryCardBytes(const Terminal& terminal, bool secondSlotCounts);
