/*
 * Works out the right and bottom pixel edges of a block of characters from cell tables, frame room
 * and corrections for single fonts. Both libraries' boxes come from innerBox; the outer variants
 * call it unframed and let framedBox add the frame, which leaves the top-left corner alone. The
 * path through GetFontCellSize adds the current text style's extra rows, so its result depends on
 * the style selected at the time, while library A's path uses its table only. Callers of
 * GetTextBoxMeasure get the installed measure or the built-in one.
 */
#include "render/TextBoxGeometry.h"

#include "platform/base/ProcessState.h"
#include "render/TerminalFonts.h"

#include <iterator>

namespace {

struct FontCell {
    int width;
    int lineHeight;
    int gapX;
    int gapY;
};

// By font number.
const FontCell kCells[] = {
    {5, 5, 0, 0}, {6, 8, 1, 1}, {8, 8, 1, 1}, {8, 16, 1, 2}, {16, 8, 2, 1}, {16, 16, 2, 2}, {32, 32, 4, 2},
};

// Library A's fonts by number: a 12 x 16 font comes in as font 5, and
// 16 x 16 and 32 x 32 move up one.
const FontCell kCellsA[] = {
    {5, 5, 0, 0},  {6, 8, 1, 1},   {8, 8, 1, 1},   {8, 16, 1, 2},
    {16, 8, 2, 1}, {12, 16, 2, 2}, {16, 16, 2, 2}, {32, 32, 4, 2},
};

template <size_t N>
FontCell cellIn(const FontCell (&cells)[N], int font)
{
    return font >= 0 && font < int(N) ? cells[font] : FontCell{1, 1, 0, 0};
}

FontCell cellOf(int font) { return cellIn(kCells, font); }

// The fonts whose last cell row is blank: an unframed box ends one row
// higher.
bool hasBlankLastRow(int font) { return font == 1 || font == 2 || font == 4; }

} // namespace

void GetFontCellSize(int font, int& width, int& lineHeight)
{
    // An unknown font keeps the 1 x 1 cell: the range check below withholds the style's rows from
    // it.
    const FontCell c = cellOf(font);
    width = c.width;
    lineHeight = c.lineHeight;
    // The current text style's blank rows above and below the glyphs.
    if (font >= 0 && font < int(std::size(kCells)))
        lineHeight += GetTextStyleExtraRows();
}

void GetFontCellGap(int font, int& gapX, int& gapY)
{
    const FontCell c = cellOf(font);
    gapX = c.gapX;
    gapY = c.gapY;
}

namespace {

// The box rules of both libraries; wideFont is the font whose last column
// needs two more pixels (the 32 x 32 one).
void innerBox(const FontCell& c, int& x1, int& y1, int& x2, int& y2, int font, int wideFont, int columns, int rows,
              int framed)
{
    // The corner moves first because both edges are counted from it.
    if (framed) {
        x1 += 5;
        y1 += font != 0 ? 6 : 5;
    }
    // The last cell's gap is not part of the box: font 5 of kCells with 3 columns from x1 = 0 ends
    // at 16 * 3 - 2 + 1 = 47.
    x2 = c.width * columns + x1 - c.gapX + 1;
    y2 = c.lineHeight * rows + y1 - c.gapY + 1;
    // Font 0 has no gap to drop, so it is corrected here: 4 columns from 0 give 21 - 3 = 18.
    if (font == 0) {
        x2 -= 3;
        y2 -= 2;
    } else if (font == wideFont) {
        x2 += 2;
    }
    if (!framed && hasBlankLastRow(font))
        y2 -= 1;
}

// extraRowFont5: the fixed measure also gives the 12 x 16 font its framed
// extra row.
void framedBox(int& x2, int& y2, int font, int framed, bool extraRowFont5 = false)
{
    if (!framed)
        return;
    // For the blank-row fonts this gives back the row that the unframed innerBox took off. The 12
    // x 16 font lost none, so there the row is a real addition.
    if (hasBlankLastRow(font) || (extraRowFont5 && font == 5))
        y2 += 1;
    x2 += 10;
    y2 += 10;
}

TextBoxMeasure g_builtInMeasure;
TextBoxMeasure* g_measure = nullptr;

const bool registered = RegisterStateReset("render.textBoxMeasure", [] { g_measure = nullptr; });

} // namespace

void GetTextBoxRectInner(int& x1, int& y1, int& x2, int& y2, int font, int columns, int rows, int framed)
{
    // Gaps come from the table, but the line height is replaced by the style's. With two extra
    // rows, font 1 has 10 per line, and 3 unframed rows from y1 = 0 end at 30 - 1 = 29.
    FontCell c = cellOf(font);
    int width = 0;
    GetFontCellSize(font, width, c.lineHeight);
    innerBox(c, x1, y1, x2, y2, font, 6, columns, rows, framed);
}

void GetTextBoxRect(int& x1, int& y1, int& x2, int& y2, int font, int columns, int rows, int framed)
{
    // The 0 keeps innerBox from moving the corner; the frame is added afterwards. Without extra
    // rows, font 1 with 10 x 2 characters at the origin gives (60, 15), framed (70, 26).
    GetTextBoxRectInner(x1, y1, x2, y2, font, columns, rows, 0);
    framedBox(x2, y2, font, framed);
}

void GetTextBoxRectInnerA(int& x1, int& y1, int& x2, int& y2, int font, int columns, int rows, int framed)
{
    innerBox(cellIn(kCellsA, font), x1, y1, x2, y2, font, 7, columns, rows, framed);
}

void MeasureTextA(int& x1, int& y1, int& x2, int& y2, int font, int columns, int rows, int framed)
{
    GetTextBoxRectInnerA(x1, y1, x2, y2, font, columns, rows, 0);
    framedBox(x2, y2, font, framed);
}

void MeasureFixedTextInnerA(int& x1, int& y1, int& x2, int& y2, int font, int columns, int rows, int framed)
{
    GetTextBoxRectInnerA(x1, y1, x2, y2, font, columns, rows, framed);
}

void MeasureFixedTextA(int& x1, int& y1, int& x2, int& y2, int font, int columns, int rows, int framed)
{
    // Font 5 framed with 2 rows from y1 = 0 ends at 31 + 1 + 10 = 42, one more than MeasureTextA
    // gives.
    GetTextBoxRectInnerA(x1, y1, x2, y2, font, columns, rows, 0);
    framedBox(x2, y2, font, framed, true);
}

// m_previous reads m_style, so the members must stay declared in this order.
CmdPromptTextStyle::CmdPromptTextStyle(int font)
    : m_style(NewTextStyle(font, 2, 0)), m_previous(m_style ? SelectTextStyle(m_style) : nullptr)
{
}

CmdPromptTextStyle::~CmdPromptTextStyle()
{
    if (!m_style)
        return;
    // The previous style is selected again before the free, so that the freed one is not left
    // current.
    SelectTextStyle(m_previous);
    FreeTextStyle(m_style);
}

void MeasureCmdPromptAC(int& x1, int& y1, int& x2, int& y2, int font, int columns, int rows, int framed)
{
    // The style must outlive the measuring call, which reads the current style's extra rows.
    const CmdPromptTextStyle style(font);
    GetTextBoxRect(x1, y1, x2, y2, font, columns, rows, framed);
}

void TextBoxMeasure::MeasureTextC(int& x1, int& y1, int& x2, int& y2, int font, int columns, int rows, int framed)
{
    GetTextBoxRect(x1, y1, x2, y2, font, columns, rows, framed);
}

// The :: is needed: without it the name would find this member and the call would recurse.
void TextBoxMeasure::MeasureTextA(int& x1, int& y1, int& x2, int& y2, int font, int columns, int rows, int framed)
{
    ::MeasureTextA(x1, y1, x2, y2, font, columns, rows, framed);
}

// Only the pointer is kept, so the measure must live until another one or null is set.
void SetTextBoxMeasure(TextBoxMeasure* measure) { g_measure = measure; }

TextBoxMeasure& GetTextBoxMeasure() { return g_measure ? *g_measure : g_builtInMeasure; }
