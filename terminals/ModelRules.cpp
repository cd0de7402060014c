/*
 * Holds the tables and small calculations that model classes call with their own parameters, so
 * that models differ in arguments and not in code. Font and symbol lookups treat the position in a
 * constant table as the number, which makes the order of the entries part of their contract. Most
 * lookups report failure through their return value and leave the output arguments as they were.
 * The one piece of changeable state is the installed expansion card source, which the memory card
 * calculation calls for the current project and which a process-state reset clears.
 */
#include "terminals/ModelRules.h"

#include "docmodel/DFFont.h"
#include "platform/base/CRect.h"
#include "platform/base/ProcessState.h"
#include "platform/base/ResourceStrings.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "strings/project.h"
#include "strings/terminals.h"
#include "terminals/Terminal.h"

#include <cstring>
#include <iterator>
#include <strings.h>

// ---- Default driver ----

int SetFxCpuDefaultDriver(CString& file, CString& title, CString& family)
{
    file = "cpulink";
    title = "Melsec FX CPU";
    family = "MelsecFXn";
    return 1;
}

// ---- Record codes ----

int FindRecordCodeKind(std::span<const RecordCodeKind> table, const char* code, bool ignoreCase)
{
    // The comparison functions must not get a null pointer, so a null code ends here. The table
    // codes themselves must not be null either.
    if (!code)
        return 0;
    // The first match wins, so with ignoreCase an entry that differs from an earlier one only in
    // case is never reached. As 0 means not found, a table should not use 0 as a kind.
    for (const RecordCodeKind& e : table)
        if ((ignoreCase ? strcasecmp(e.code, code) : std::strcmp(e.code, code)) == 0)
            return e.kind;
    return 0;
}

// ---- Font numbers ----

namespace {

// One font cell size; its position in the table is its font number, and the text is the form
// compared with a font's size text.
struct FontCell {
    unsigned width;
    unsigned height;
    const char* text;
};

// In number order.
const FontCell kTableA[] = {
    {5, 5, "5x5"},   {6, 8, "6x8"},     {8, 8, "8x8"},     {8, 16, "8x16"},
    {16, 8, "16x8"}, {12, 16, "12x16"}, {16, 16, "16x16"}, {32, 32, "32x32"},
};
// Without 12x16 the later cells move down by one: 16x16 is number 6 in table A but 5 here, and
// 32x32 is 7 there but 6 here. A number therefore has a meaning only together with its table.
const FontCell kTableB[] = {
    {5, 5, "5x5"}, {6, 8, "6x8"}, {8, 8, "8x8"}, {8, 16, "8x16"}, {16, 8, "16x8"}, {16, 16, "16x16"}, {32, 32, "32x32"},
};

std::span<const FontCell> Cells(FontTable table)
{
    if (table == FontTable::A)
        return kTableA;
    return kTableB;
}

// Width and height must both match exactly, so 8x16 (3) and 16x8 (4) stay distinct. The -1 lets
// one caller fall back to a number and another report an error.
int IndexOf(FontTable table, unsigned width, unsigned height)
{
    std::span<const FontCell> cells = Cells(table);
    for (size_t i = 0; i < cells.size(); ++i)
        if (cells[i].width == width && cells[i].height == height)
            return int(i);
    return -1;
}

} // namespace

int FontNumberOf(FontTable table, unsigned width, unsigned height)
{
    const int i = IndexOf(table, width, height);
    // The fallback 1 is also the number of 6x8, so the result cannot tell whether the cell was
    // found. For example, 12x16 in table B gives 1; CheckFontCellIn tells the two cases apart.
    return i < 0 ? 1 : i;
}

const char* FontSizeTextOf(FontTable table, int number)
{
    std::span<const FontCell> cells = Cells(table);
    // Number 0 is valid and means 5x5, so only negative numbers and those past the end are
    // refused.
    if (number < 0 || size_t(number) >= cells.size())
        return nullptr;
    return cells[size_t(number)].text;
}

int CheckFontCellIn(FontTable table, unsigned width, unsigned height)
{
    return IndexOf(table, width, height) < 0 ? kErrIllegalFont : kErrNone;
}

int CheckFontSizeTextIn(FontTable table, const DFFixedFont& font, bool resizable)
{
    const CString& size = font.GetSizeText();
    // The size is compared as text, so it has to be spelled exactly as in the table, such as
    // "8x16".
    for (const FontCell& c : Cells(table))
        if (size == c.text)
            return kErrNone;
    if (resizable && size == DFFont::ResizableText())
        return kErrNone;
    return kErrIllegalFont;
}

int SetFontSizeTextOf(FontTable table, int number, int resizableNumber, CString& text)
{
    // Zero switches the resizable size off. Without the first test, number 0 with resizableNumber
    // 0 would give the resizable text instead of "5x5". The check comes before the table, so the
    // resizable number wins even if the table also holds it.
    if (resizableNumber && number == resizableNumber) {
        text = DFFont::ResizableText();
        return 1;
    }
    const char* size = FontSizeTextOf(table, number);
    if (!size)
        return 0;
    text = size;
    return 1;
}

// ---- Built-in symbols ----

namespace {

// The position is the index that GetTableSymbol takes, so a new entry in the middle shifts the
// later ones. The emblem must stay last, since the overload with an emblem replaces the last
// entry.
const BuiltInSymbolEntry kK710Symbols[] = {
    {"A_DOWN", 304, 9},   {"A_LEFT", 305, 9},   {"A_RIGHT", 306, 9},  {"A_UP", 307, 9},     {"DIP0", 308, -1},
    {"DIP1", 309, -1},    {"HOURGLA", 310, 11}, {"ROCKER0", 292, 15}, {"ROCKER1", 293, -1}, {"TOGLSW0", 298, -1},
    {"TOGLSW1", 299, -1}, {"TOGLSW2", 314, -1}, {"TOGLSW3", 311, -1}, {"ROT0", 294, -1},    {"ROT1", 295, -1},
    {"LAMP0", 287, 11},   {"LAMP1", 288, 11},   {"PUSH0", 278, 9},    {"PUSH1", 279, 9},    {"PUSH2", 280, 9},
    {"PUSH3", 281, 9},    {"VIP0", 301, 9},     {"VIP1", 302, 9},     {"VIP2", 312, 9},     {"VIP3", 313, 9},
    {"ACK", 283, 7},      {"BULB", 284, 0},     {"MAGNIFY", 289, 7},  {"SUN1", 296, 7},     {"SUN2", 297, 7},
    {"WATCH", 300, 15},   {"H_UP", 326, 9},     {"H_DOWN", 327, 9},   {"K710", 328, 9},
};

// The K710 table without "H_UP" and "H_DOWN", with the K700 emblem last.
const BuiltInSymbolEntry kK700Symbols[] = {
    {"A_DOWN", 304, 9},   {"A_LEFT", 305, 9},   {"A_RIGHT", 306, 9},  {"A_UP", 307, 9},     {"DIP0", 308, -1},
    {"DIP1", 309, -1},    {"HOURGLA", 310, 11}, {"ROCKER0", 292, 15}, {"ROCKER1", 293, -1}, {"TOGLSW0", 298, -1},
    {"TOGLSW1", 299, -1}, {"TOGLSW2", 314, -1}, {"TOGLSW3", 311, -1}, {"ROT0", 294, -1},    {"ROT1", 295, -1},
    {"LAMP0", 287, 11},   {"LAMP1", 288, 11},   {"PUSH0", 278, 9},    {"PUSH1", 279, 9},    {"PUSH2", 280, 9},
    {"PUSH3", 281, 9},    {"VIP0", 301, 9},     {"VIP1", 302, 9},     {"VIP2", 312, 9},     {"VIP3", 313, 9},
    {"ACK", 283, 7},      {"BULB", 284, 0},     {"MAGNIFY", 289, 7},  {"SUN1", 296, 7},     {"SUN2", 297, 7},
    {"WATCH", 300, 15},   {"K700", 285, 9},
};

// This table ends with an ordinary symbol, "A_RIGHT", and not with an emblem, so the overload that
// replaces the last entry would lose that symbol.
const BuiltInSymbolEntry kK300Symbols[] = {
    {"ROCKER0", 171, -1}, {"ROCKER1", 172, -1}, {"TOGLSW0", 175, -1}, {"TOGLSW1", 176, -1}, {"ROT0", 173, -1},
    {"ROT1", 174, -1},    {"LAMP0", 205, -1},   {"LAMP1", 206, -1},   {"HOURGLA", 190, -1}, {"A_UP", 197, -1},
    {"A_DOWN", 198, -1},  {"A_LEFT", 196, -1},  {"A_RIGHT", 195, -1},
};

// The names and their order match the K710 table except for the emblem. The numbers differ, save
// for "H_UP" and "H_DOWN", which keep 326 and 327 but have extra 3 in place of 9.
const BuiltInSymbolEntry kK410Symbols[] = {
    {"A_DOWN", 80, 3},   {"A_LEFT", 81, 3},   {"A_RIGHT", 82, 3},  {"A_UP", 83, 3},     {"DIP0", 84, -1},
    {"DIP1", 85, -1},    {"HOURGLA", 86, 11}, {"ROCKER0", 69, 15}, {"ROCKER1", 70, -1}, {"TOGLSW0", 75, -1},
    {"TOGLSW1", 76, -1}, {"TOGLSW2", 90, -1}, {"TOGLSW3", 87, -1}, {"ROT0", 71, -1},    {"ROT1", 72, -1},
    {"LAMP0", 66, 11},   {"LAMP1", 67, 11},   {"PUSH0", 59, 3},    {"PUSH1", 62, 3},    {"PUSH2", 61, 3},
    {"PUSH3", 60, 3},    {"VIP0", 78, 3},     {"VIP1", 79, 3},     {"VIP2", 88, 3},     {"VIP3", 89, 3},
    {"ACK", 63, 7},      {"BULB", 64, 0},     {"MAGNIFY", 68, 7},  {"SUN1", 73, 7},     {"SUN2", 74, 7},
    {"WATCH", 77, 15},   {"H_UP", 326, 3},    {"H_DOWN", 327, 3},  {"K410", 32248, 9},
};

void Fill(const BuiltInSymbolEntry& e, TBuiltInSymbol& out)
{
    out.name = e.name;
    out.number = e.number;
    out.extra = e.extra;
}

} // namespace

// The spans point to constant arrays that live as long as the program, so callers may keep them.
std::span<const BuiltInSymbolEntry> K700Symbols() { return kK700Symbols; }
std::span<const BuiltInSymbolEntry> K710Symbols() { return kK710Symbols; }
std::span<const BuiltInSymbolEntry> K300Symbols() { return kK300Symbols; }
std::span<const BuiltInSymbolEntry> K410Symbols() { return kK410Symbols; }

int GetTableSymbol(std::span<const BuiltInSymbolEntry> table, int index, TBuiltInSymbol& out)
{
    if (index < 0 || size_t(index) >= table.size())
        return 0;
    Fill(table[size_t(index)], out);
    return 1;
}

int GetTableSymbol(std::span<const BuiltInSymbolEntry> table, const BuiltInSymbolEntry& emblem, int index,
                   TBuiltInSymbol& out)
{
    if (index < 0 || size_t(index) >= table.size())
        return 0;
    // In the K700 table of 32 entries, index 30 gives "WATCH" and index 31 gives the caller's
    // emblem; the table's own "K700" entry is not used. An empty table never gets here, because no
    // index passes the test above.
    Fill(size_t(index) + 1 == table.size() ? emblem : table[size_t(index)], out);
    return 1;
}

// ---- Function-key label areas ----

int TopEdgeLabelArea(int key, int first, int last, int labelled, int labelledLast, int width, int parts, CRect& area,
                     int& placement)
{
    // For a key that does not exist, area and placement keep their old values.
    if (key < first || key > last)
        return 0;
    // The test of parts also guards the division; with parts 0 a labelled key is treated as one
    // without a label.
    if (key >= labelled && key <= labelledLast && parts > 0) {
        // Whole-number division leaves any remainder unused at the right edge. With width 320 and
        // parts 6, w is 53: the second labelled key covers x 53 to 105, and six keys end at 317.
        const int w = width / parts;
        placement = 4;
        area.SetRect((key - labelled) * w, 0, (key - labelled + 1) * w - 1, 0);
    } else {
        placement = 0;
        area.SetRectEmpty();
    }
    return 1;
}

// ---- Expansion slots ----

int BuiltInPortSlotText(int kind, int lastEthernetSlot, CString& text)
{
    if (kind == 1) {
        text = LoadResString(IDS_PORT);
        text += " 3";
    } else if (kind == 2) {
        text = LoadResString(IDS_BUILT_IN);
    } else if (kind >= 3 && kind <= lastEthernetSlot) {
        // With lastEthernetSlot 4, slots 3 and 4 get this text and slot 5 answers 0; a value below
        // 3 means no Ethernet slot.
        text = "Ethernet";
    } else {
        return 0;
    }
    return 1;
}

// ---- Memory card ----

namespace {

ExpansionCardSource& Source()
{
    // The static inside the function is created at first use, so it is ready whatever the order in
    // which other static objects start.
    static ExpansionCardSource source;
    return source;
}

// An empty function tests as false, so after the reset ProjectMemoryCardBytes gives 0 until a
// source is installed again.
REGISTER_STATE_RESET("terminals.expansionCards", [] { Source() = nullptr; });

} // namespace

void SetExpansionCardSource(ExpansionCardSource source) { Source() = std::move(source); }

long ProjectMemoryCardBytes(const Terminal& terminal, bool secondSlotCounts)
{
    const DProject* project = GetProject();
    // The terminal is compared by address: another object of the same model class gets 0. The
    // source is tested too, since calling an empty std::function throws.
    if (!project || project->GetTerminal() != &terminal || !Source())
        return 0;
    ExpansionCardSettings cards;
    if (!Source()(*project, cards))
        return 0;
    // The size is counted once even when both slots hold a memory card, because there is only one
    // memoryCardBytes. With card1Type 6, memoryCardUse 1 and 1048576 bytes the result is 1048576;
    // with memoryCardUse 2 it is 0.
    const bool card =
        cards.card1Type == EXPANSION_CARD_MEMORY || (secondSlotCounts && cards.card2Type == EXPANSION_CARD_MEMORY);
    return card && cards.memoryCardUse == 1 ? cards.memoryCardBytes : 0;
}
