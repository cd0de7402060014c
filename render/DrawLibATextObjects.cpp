// Drawing library A: the text-like objects of both halves.

#include "render/DrawLibATextObjects.h"

#include "render/BuiltinSymbol.h"
#include "render/DibUtilities.h"
#include "render/RasterGeometry.h"
#include "render/RasterPrimitives.h"
#include "render/RenderModel.h"
#include "render/ScreenFacade.h"
#include "render/TerminalFonts.h"
#include "render/TerminalText.h"
#include "render/TextBoxGeometry.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// The most characters a text box of each half holds.
constexpr int kTextObjectsMaxA = 48;
// Both limits repeat the clamps in DrawTextBoxA and DrawTextBoxAC; raising one here alone lets no
// more text through, as the box still cuts to its own.
constexpr int kTextObjectsMaxAC = 101;

// An 8-bit text in the text mode's form, cut to the box's room.
class TextObjectsWide {
public:
    explicit TextObjectsWide(const char* text, int most = kTextToWideMax)
    {
        // A null text counts as empty, and most is held within the buffer before the conversion,
        // which leaves the last element for the terminator.
        const std::string cut = std::string(text ? text : "").substr(0, size_t(std::clamp(most, 0, kTextToWideMax)));
        TextToWide(m_text, cut.c_str());
    }
    const void* get() const { return m_text; }

private:
    uint16_t m_text[kTextToWideMax + 1] = {};
};

// An object's text, in the text mode's form already, cut to the box's room.
class TextObjectsCut {
public:
    // most goes on unclamped, unlike in TextObjectsWide; the callers clamp it to 48 or 101 first.
    TextObjectsCut(const void* text, int most) { TextCopyCut(m_text, text, most); }
    const void* get() const { return m_text; }

private:
    uint16_t m_text[kTextToWideMax + 1] = {};
};

// The length of an object's text (in the text mode's form).
int textObjectsLength(const void* text) { return TextLength(text); }

bool textObjectsPresent(const void* text) { return TextLength(text) > 0; }

int textObjectsDisplayWidth()
{
    RenderModel* model = GetCurrentRenderModel();
    return model ? model->GetDisplayWidth() : 0;
}

int textObjectsDisplayHeight()
{
    RenderModel* model = GetCurrentRenderModel();
    return model ? model->GetDisplayHeight() : 0;
}

// A frame pass, then the text with the object's alignment.
void textObjectA(int x1, int y1, int x2, int y2, int attr, int length, int align, const char* text, int framed,
                 int flags)
{
    const int l = std::clamp(length, 0, kTextObjectsMaxA);
    // The null text ends this call after the frame; the second call erases the text area and draws
    // the text. Both get the same l and the same corners, so an unscaled box is measured alike in
    // each.
    DrawTextBoxA(x1, y1, attr, l, align, nullptr, framed, x2, y2, flags, 1);
    const TextObjectsCut wide(text, l);
    DrawTextBoxA(x1, y1, attr, l, align, wide.get(), framed, x2, y2, flags, 0);
}

void textObjectAC(int x1, int y1, int x2, int y2, int font, int length, int align, const char* text, int frameStyle,
                  int color, int fg, int flags)
{
    const int l = std::clamp(length, 0, kTextObjectsMaxAC);
    DrawTextBoxAC(x1, y1, font, l, align, nullptr, frameStyle, color, fg, x2, y2, flags, 1);
    const TextObjectsCut wide(text, l);
    DrawTextBoxAC(x1, y1, font, l, align, wide.get(), frameStyle, color, fg, x2, y2, flags, 0);
}

// `count` copies of a character, at most `most`.
std::string textObjectsRepeat(char c, int count, int most)
{
    // A negative count must become 0 before the cast to an unsigned size, where it would turn into
    // a huge number.
    return std::string(size_t(std::clamp(count, 0, most)), c);
}

const char* digTextShown(const char* offText, const char* onText)
{
    // The off text wins when it has characters; the on text, null or empty as it may be, is the
    // fallback.
    return textObjectsPresent(offText) ? offText : onText;
}

int digTextLength(int length, const char* offText, const char* onText)
{
    // Without a set length the longer text counts, so the box keeps one size for either state.
    return length > 0 ? length : std::max(textObjectsLength(offText), textObjectsLength(onText));
}

const char* choiceShown(const char* const texts[8])
{
    // The array pointer itself may be null, in which case the loop never starts and the answer is
    // null.
    for (int i = 0; texts && i < 8; ++i)
        if (textObjectsPresent(texts[i]))
            return texts[i];
    return nullptr;
}

int choiceLength(int length, const char* const texts[8])
{
    if (length > 0)
        return length;
    // With entries of 3, 7 and 5 characters the box is 7 long, although choiceShown picks the
    // first one.
    int longest = 0;
    for (int i = 0; texts && i < 8; ++i)
        longest = std::max(longest, textObjectsLength(texts[i]));
    return longest;
}

int libTextLength(int length, int textNumber)
{
    if (length > 0)
        return length;
    RenderModel* model = GetCurrentRenderModel();
    return model ? model->GetLibraryTextLength(textNumber) : 0;
}

// The ASCII input's text: "A" length times, aligned.
std::string asciiText(int length, int align)
{
    std::string text = textObjectsRepeat('A', length, kTextToWideMax);
    if (align == 2) {
        // Trailing blanks, tabs and line feeds go, the rest ends at length.
        const size_t end = text.find_last_not_of(" \t\n");
        text = end == std::string::npos ? std::string() : text.substr(0, end + 1);
        // min keeps the unsigned subtraction from wrapping; a text of full length gets no blanks
        // in front.
        text = std::string(size_t(length) - std::min(size_t(length), text.size()), ' ') + text;
    } else if (align == 1) {
        const size_t start = text.find_first_not_of(' ');
        text = start == std::string::npos ? std::string() : text.substr(start);
    } else {
        text.resize(size_t(std::max(length, 0)), ' ');
    }
    return text;
}

CString anaNumericText(const ValueFormatA& format, int zeroFill)
{
    // Works on a copy with the value zeroed, so the box shows the format's layout and not a live
    // value. analog is forced on, which among other things limits type 7 to four decimals.
    ValueFormatA f = format;
    f.value = 0;
    f.fraction = 0;
    f.analog = true;
    if (f.type != 19 && f.type != 20)
        f.flags = 0;
    // ZeroFillA replaces blanks only, so zero fill has to pad with blanks first; otherwise the
    // fill is a dash.
    f.fill = zeroFill ? ' ' : '-';
    CString text = FormatValueA(f);
    return zeroFill ? ZeroFillA(text) : text;
}

// The scrolled lines of a console: line k of `count` starts at character
// (k x columns) mod (columns x rows) of the text.
std::string promptLine(const char* text, int k, int columns, int rows)
{
    const std::string all = text ? text : "";
    const size_t start = size_t(k * columns % std::max(columns * rows, 1));
    return start < all.size() ? all.substr(start, size_t(columns)) : std::string();
}

// The size of a named symbol: the model's built-in one, else the library's.
bool touchKeySymbolSize(const char* name, int& width, int& height)
{
    // A built-in symbol with no size answers false at once; the library is not asked for the same
    // name.
    if (BuiltinSymbol* builtin = FindBuiltinSymbol(name)) {
        width = builtin->GetWidth();
        height = builtin->GetHeight();
        return width > 0 && height > 0;
    }
    RenderModel* model = GetCurrentRenderModel();
    int mask = -1;
    return model && model->FindLibrarySymbol(name, width, height, mask) && width > 0 && height > 0;
}

} // namespace

// ----- text-box objects

void DrawJumpA(int x1, int y1, int x2, int y2, int attr, int length, int align, const char* text, int framed, int flags)
{
    // One pass: a framed jump keeps its frame and its text area.
    const int l = std::clamp(length > 0 ? length : textObjectsLength(text), 0, kTextObjectsMaxA);
    const TextObjectsCut wide(text, l);
    // framed doubles as framePass: with a frame it is drawn and nothing is erased, without one
    // framePass is 0 and the text area is erased before the text.
    DrawTextBoxA(x1, y1, attr, l, align, wide.get(), framed, x2, y2, flags, framed);
}

void DrawJumpAC(int x1, int y1, int x2, int y2, int font, int length, int align, const char* text, int frameStyle,
                int color, int fg, int flags)
{
    const int l = std::clamp(length > 0 ? length : textObjectsLength(text), 0, kTextObjectsMaxAC);
    const TextObjectsCut wide(text, l);
    DrawTextBoxAC(x1, y1, font, l, align, wide.get(), frameStyle, color, fg, x2, y2, flags, frameStyle);
}

void DrawDigTextA(int x1, int y1, int x2, int y2, int attr, int length, int align, const char* offText,
                  const char* onText, int framed, int flags)
{
    textObjectA(x1, y1, x2, y2, attr, digTextLength(length, offText, onText), align, digTextShown(offText, onText),
                framed, flags);
}

void DrawDigTextAC(int x1, int y1, int x2, int y2, int font, int length, int align, const char* offText,
                   const char* onText, int frameStyle, int color, int fg, int flags)
{
    textObjectAC(x1, y1, x2, y2, font, digTextLength(length, offText, onText), align, digTextShown(offText, onText),
                 frameStyle, color, fg, flags);
}

void DrawMultipleChoiceA(int x1, int y1, int x2, int y2, int attr, int length, int align, const char* const texts[8],
                         int framed, int flags)
{
    textObjectA(x1, y1, x2, y2, attr, choiceLength(length, texts), align, choiceShown(texts), framed, flags);
}

void DrawMultipleChoiceAC(int x1, int y1, int x2, int y2, int font, int length, int align, const char* const texts[8],
                          int frameStyle, int color, int fg, int flags)
{
    textObjectAC(x1, y1, x2, y2, font, choiceLength(length, texts), align, choiceShown(texts), frameStyle, color, fg,
                 flags);
}

void DrawAsciiA(int x1, int y1, int x2, int y2, int attr, int length, int align, int framed, int flags)
{
    const int l = std::clamp(length, 0, kTextObjectsMaxA);
    const bool scaled = (attr & 0x20) != 0;
    const int font = attr & 0x1F;
    if (framed) {
        if (!scaled)
            MeasureTextA(x1, y1, x2, y2, font, l, 1, 1);
        Frame3DA(x1, y1, x2, y2);
    }
    // The inner corners start from the outer ones. A framed scaled text moves in by 5 on each
    // side, while an unscaled one gets its area from the font and the l cells.
    int ax1 = x1, ay1 = y1, ax2 = x2, ay2 = y2;
    if (scaled) {
        if (framed) {
            ax1 += 5, ay1 += 5, ax2 -= 5, ay2 -= 5;
        }
    } else {
        GetTextBoxRectInnerA(ax1, ay1, ax2, ay2, font, l, 1, framed);
    }
    ScrEraseRect(ax1, ay1, ax2, ay2);
    const TextObjectsWide wide(asciiText(l, align).c_str());
    // l goes along as the reserved length, by which DrawTextFittedA would narrow the area for a
    // scaled text shorter than l.
    if (align == 1)
        DrawTextFittedA(ax1, ay1, wide.get(), attr, ax2, ay2, flags, l);
    else
        DrawTextScaledA(ax1, ay1, wide.get(), attr, ax2, ay2, 0, flags);
}

void DrawAsciiAC(int x1, int y1, int x2, int y2, int font, int length, int align, int frameStyle, int color, int fg,
                 int flags)
{
    const int l = std::clamp(length, 0, kTextObjectsMaxAC);
    const bool scaled = font == 127;
    if (frameStyle) {
        if (!scaled)
            MeasureTextA(x1, y1, x2, y2, font, l, 1, 1);
        Draw3DButton(x1, y1, x2, y2, color, frameStyle);
    }
    int ax1 = x1, ay1 = y1, ax2 = x2, ay2 = y2;
    if (scaled) {
        if (frameStyle) {
            ax1 += 5, ay1 += 5, ax2 -= 5, ay2 -= 5;
        }
    } else {
        GetTextBoxRectInnerA(ax1, ay1, ax2, ay2, font, l, 1, frameStyle);
    }
    ScrFillBox(ax1, ay1, ax2, ay2, color);
    const TextObjectsWide wide(asciiText(l, align).c_str());
    if (align == 1)
        DrawTextFitted(ax1, ay1, wide.get(), font, 254, fg, ax2, ay2, flags, l);
    else if (scaled)
        DrawTextScaled(ax1, ay1, wide.get(), 254, fg, ax2, ay2, 0, flags);
    else
        DrawText(ax1, ay1, wide.get(), font, 254, fg);
}

void DrawLibTextA(int x1, int y1, int x2, int y2, int attr, int length, int align, int textNumber, int framed,
                  int flags)
{
    // The text itself is not fetched: its length alone decides how many L characters fill the box.
    const int l = std::clamp(libTextLength(length, textNumber), 0, kTextObjectsMaxA);
    textObjectA(x1, y1, x2, y2, attr, l, align, textObjectsRepeat('L', l, kTextObjectsMaxA).c_str(), framed, flags);
}

void DrawLibTextAC(int x1, int y1, int x2, int y2, int font, int length, int align, int textNumber, int frameStyle,
                   int color, int fg, int flags)
{
    const int l = std::clamp(libTextLength(length, textNumber), 0, kTextObjectsMaxAC);
    textObjectAC(x1, y1, x2, y2, font, l, align, textObjectsRepeat('L', l, kTextObjectsMaxAC).c_str(), frameStyle,
                 color, fg, flags);
}

void DrawAlarmBannerA(int x1, int y1, int x2, int y2, int attr, int length, int framed, int flags)
{
    const int l = std::clamp(length, 0, kTextObjectsMaxA);
    textObjectA(x1, y1, x2, y2, attr, l, 0, textObjectsRepeat('A', l, kTextObjectsMaxA).c_str(), framed, flags);
}

void DrawAlarmBannerAC(int x1, int y1, int x2, int y2, int font, int length, int frameStyle, int color, int flags)
{
    const int l = std::clamp(length, 0, kTextObjectsMaxAC);
    // The text colour follows the background: 15 on colour 0, and 0 on every other colour.
    textObjectAC(x1, y1, x2, y2, font, l, 0, textObjectsRepeat('A', l, kTextObjectsMaxAC).c_str(), frameStyle, color,
                 color != 0 ? 0 : 15, flags);
}

void DrawAnaNumericA(int x1, int y1, int x2, int y2, int attr, const ValueFormatA& format, int zeroFill, int align,
                     int framed, int flags)
{
    // The box is format.width characters long, whatever length the formatted zero has.
    textObjectA(x1, y1, x2, y2, attr, format.width, align, anaNumericText(format, zeroFill).c_str(), framed, flags);
}

void DrawAnaNumericAC(int x1, int y1, int x2, int y2, int font, const ValueFormatA& format, int zeroFill, int align,
                      int frameStyle, int color, int fg, int flags)
{
    textObjectAC(x1, y1, x2, y2, font, format.width, align, anaNumericText(format, zeroFill).c_str(), frameStyle, color,
                 fg, flags);
}

void DrawDigitalClockA(int x1, int y1, int x2, int y2, int attr, int weekday, int date, int time, int twelveHours,
                       int align, int framed, int flags, const DateTimeB* when)
{
    const CString text = FormatClockTextA(weekday, date, time, twelveHours, when);
    // The clock takes no length from its caller, so the box grows and shrinks with the text, up to
    // 48 characters.
    textObjectA(x1, y1, x2, y2, attr, text.GetLength(), align, text.c_str(), framed, flags);
}

void DrawDigitalClockAC(int x1, int y1, int x2, int y2, int font, int weekday, int date, int time, int twelveHours,
                        int align, int frameStyle, int color, int fg, int flags, const DateTimeB* when)
{
    const CString text = FormatClockTextA(weekday, date, time, twelveHours, when);
    textObjectAC(x1, y1, x2, y2, font, text.GetLength(), align, text.c_str(), frameStyle, color, fg, flags);
}

// ----- numeric tables

bool GetTableCellBoxA(int x1, int y1, int x2, int y2, bool framed, int columns, int rows, int row, int column,
                      int& left, int& top, int& right, int& bottom)
{
    if (columns <= 0 || rows <= 0)
        return false;
    const int inset = framed ? 4 : 0;
    const int gl = x1 + inset, gt = y1 + inset, gr = x2 - inset, gb = y2 - inset;
    // The division drops the remainder, which stays free at the right and bottom. A framed table
    // from x 0 to 100 with 3 columns has gl 4, gr 96 and cw 30, so column 1 runs from 36 to 62.
    const int cw = (gr - gl) / columns, ch = (gb - gt) / rows;
    left = gl + cw * column + 2;
    right = left + cw - 4;
    top = gt + ch * row + 2;
    bottom = top + ch - 4;
    return true;
}

namespace {

// Every cell of a table in the loop order of its orientation.
template <typename Cell>
void numericTableCells(const NumericTableA& t, Cell cell)
{
    // Both orders hand over row, then column; orientation changes only which cells are drawn
    // first.
    if (t.orientation == 0) {
        for (int i = 0; i < t.rows; ++i)
            for (int j = 0; j < t.columns; ++j)
                cell(i, j);
    } else {
        for (int j = 0; j < t.columns; ++j)
            for (int i = 0; i < t.rows; ++i)
                cell(i, j);
    }
}

CString numericTableText(const NumericTableA& t)
{
    // Unlike anaNumericText this keeps the format's own analog setting and flags, and its fill is
    // a blank in both cases.
    ValueFormatA f = t.format;
    f.value = 0;
    f.fraction = 0;
    f.fill = ' ';
    const CString text = FormatValueA(f);
    return t.zeroFill ? ZeroFillA(text) : text;
}

} // namespace

void DrawNumericTableA(int x1, int y1, int x2, int y2, int attr, const NumericTableA& table, int framed, int flags)
{
    // Returns before the frame, and lets the cell loop ignore GetTableCellBoxA's result, which is
    // false only for such counts.
    if (table.columns <= 0 || table.rows <= 0)
        return;
    if (framed)
        Frame3DA(x1, y1, x2, y2);
    // Every cell shows the same text, so it is formatted and converted once ahead of the loop.
    const CString text = numericTableText(table);
    const int l = std::clamp(table.format.width, 0, kTextObjectsMaxA);
    const TextObjectsWide wide(text.c_str(), l);
    numericTableCells(table, [&](int i, int j) {
        int l1 = 0, t1 = 0, r1 = 0, b1 = 0;
        GetTableCellBoxA(x1, y1, x2, y2, framed != 0, table.columns, table.rows, i, j, l1, t1, r1, b1);
        ScrEraseRect(l1, t1, r1, b1);
        // framePass 1 with framed 0 draws no frame and skips the box's own erase, since the whole
        // cell is cleared just above.
        DrawTextBoxA(l1, t1, attr, l, table.align, wide.get(), 0, r1, b1, flags, 1);
    });
}

void DrawNumericTableAC(int x1, int y1, int x2, int y2, int font, const NumericTableA& table, int frameStyle, int color,
                        int fg, int flags)
{
    if (table.columns <= 0 || table.rows <= 0)
        return;
    if (frameStyle)
        Draw3DButton(x1, y1, x2, y2, color, frameStyle);
    const CString text = numericTableText(table);
    const int l = std::clamp(table.format.width, 0, kTextObjectsMaxAC);
    const TextObjectsWide wide(text.c_str(), l);
    numericTableCells(table, [&](int i, int j) {
        int l1 = 0, t1 = 0, r1 = 0, b1 = 0;
        GetTableCellBoxA(x1, y1, x2, y2, frameStyle != 0, table.columns, table.rows, i, j, l1, t1, r1, b1);
        ScrFillBox(l1, t1, r1, b1, color);
        DrawTextBoxAC(l1, t1, font, l, table.align, wide.get(), 0, color, fg, r1, b1, flags, 1);
    });
}

// ----- command prompt

void DrawCmdPromptA(int x1, int y1, const char* text, int attr, int rows, int columns, int scrollLines, int framed)
{
    if (rows <= 0 || columns <= 0)
        return;
    const int font = attr & 0x1F;
    int x2 = 0, y2 = 0;
    MeasureFixedTextA(x1, y1, x2, y2, font, columns, rows, framed);
    if (framed)
        Frame3DA(x1, y1, x2, y2);
    int ix1 = x1, iy1 = y1, ix2 = 0, iy2 = 0;
    MeasureFixedTextInnerA(ix1, iy1, ix2, iy2, font, columns, rows, framed);
    int cw = 0, ch = 0;
    GetFontCellSizeA(font, cw, ch);
    // The last row is kept free of scrolled text, so 5 rows take 4 lines at most, however large
    // scrollLines is.
    const int lines = std::clamp(scrollLines, 0, rows - 1);
    const int bottom = iy1 + (rows - 1) * ch;
    for (int k = 0; k < lines; ++k) {
        // The lines stand against the bottom row: two lines of height 8 go to bottom - 16 and
        // bottom - 8, and this loop leaves the rows above them alone.
        const int y = bottom - (lines - k) * ch;
        ScrEraseRect(ix1, y, ix2, y + ch - 1);
        const TextObjectsWide wide(promptLine(text, k, columns, rows).c_str());
        DrawFontTextA(ix1, y, wide.get(), attr);
    }
    ScrEraseRect(ix1, bottom, ix2, bottom + ch - 1);
}

void DrawCmdPromptAC(int x1, int y1, const char* text, int font, int rows, int columns, int scrollLines, int frameStyle,
                     int color, int fg, int softKeys)
{
    if (rows <= 0 || columns <= 0)
        return;
    const CmdPromptTextStyle style(font);
    int x2 = 0, y2 = 0;
    GetTextBoxRect(x1, y1, x2, y2, font, columns, rows, frameStyle != 0);
    if (frameStyle)
        Draw3DButton(x1, y1, x2, y2, color, frameStyle);
    else
        ScrFillBox(x1, y1, x2, y2, color);
    const int lineHeight = GetCurrentTextStyle().lineHeight;
    if (softKeys) {
        const int w = x2 - x1 + 1, kw = w / 5;
        int cellWidth = 0, unused = 0;
        GetFontCellSize(font, cellWidth, unused);
        if (kw > 0) {
            // Hands the leftover pixels to the first keys, one each: a width of 203 gives kw 40
            // and spread 3, so three keys of 41 and two of 40. The test of kw above keeps the
            // divisor from being 0.
            int spread = w % kw;
            static const char* const kLabels[5] = {"1", "2", "3", "4", "R"};
            for (int i = 0, kx = x1; i < 5; ++i) {
                const int width = kw + (spread > 0 ? 1 : 0);
                spread = std::max(spread - 1, 0);
                // The keys hang below the box, in rows y2 + 1 to y2 + 40.
                Draw3DFrame(kx, y2 + 1, kx + width - 1, y2 + 40, color, 1, 2, 1);
                char label[8];
                if (i < 4)
                    std::snprintf(label, sizeof label, "%d", i + 1);
                else
                    std::snprintf(label, sizeof label, "%s", kLabels[i]);
                // A key no wider than one character cell stays without a label.
                if (width > cellWidth)
                    DrawOemTextBetween(kx, kx + width - 1, y2 - lineHeight / 2 + 21, label, font, 254, fg);
                kx += width;
            }
        }
    }
    int ix1 = x1, iy1 = y1, ix2 = 0, iy2 = 0;
    GetTextBoxRectInner(ix1, iy1, ix2, iy2, font, columns, rows, frameStyle != 0);
    const int lines = std::clamp(scrollLines, 0, rows - 1);
    const int bottom = iy1 + (rows - 1) * lineHeight;
    for (int k = 0; k < lines; ++k) {
        const int y = bottom - (lines - k) * lineHeight;
        ScrFillBox(ix1, y, ix2, y + lineHeight - 1, color);
        DrawOemText(ix1, y, promptLine(text, k, columns, rows).c_str(), font, color, fg);
    }
    ScrFillBox(ix1, bottom, ix2, bottom + lineHeight - 1, color);
}

// ----- keys

int GetKeyBoxRows()
{
    const int h = textObjectsDisplayHeight();
    // Any other height, including the 0 of a missing model, gives 3.
    return h == 240 ? 4 : h == 480 ? 6 : 3;
}

void DrawKeyFieldA(int index, int row, const char* text)
{
    static const int kX[6] = {0, 41, 81, 121, 161, 201};
    static const int kWidth[6] = {39, 38, 38, 38, 38, 38};
    if (index < 0 || index > 5 || row < 0)
        return;
    RenderModel* model = GetCurrentRenderModel();
    int font = model ? model->QueryCurrentLanguageTable() : -1;
    if (font < 0)
        font = 1;
    int cw = 0, ch = 0;
    GetFontCellSizeA(font, cw, ch);
    // A font number outside the table leaves both at 0, and the division by cw below needs a
    // positive size.
    if (cw <= 0 || ch <= 0)
        return;
    const int x = kX[index], width = kWidth[index];
    // The text cut to the key's cells, blanks after a short one up to 6.
    const int cells = std::min(width / cw, kTextToWideMax);
    uint16_t shown[kTextToWideMax + 1] = {};
    TextCopyCut(shown, text, cells);
    const TextObjectsWide blank(" ");
    // Font 1 fits 38 / 6 = 6 characters, so a short text is padded to 6; font 3 fits 38 / 8 = 4,
    // and the padding stops there too.
    for (int n = TextLength(shown); n < std::min(6, cells); ++n)
        TextAppend(shown, blank.get());
    // Row 0 is the lowest text line of the display, and higher rows stack upwards.
    const int y = textObjectsDisplayHeight() - ch * (row + 1);
    FillBoxA(x, y, x + width, y + ch - 1, 0);
    // The strip is already filled with ink, and 0x80 draws the text inverse over it. Field 1 has x
    // 41 and width 38, so the centre passed is 59 and six characters of font 1 start at 41.
    DrawTextCentredXA((2 * x + width) / 2 - 1, y, shown, font | 0x80);
}

void DrawKeyBoxA(int x1, int y1, int x2, int count)
{
    const int h = textObjectsDisplayHeight() / 4;
    // At most four boxes, each a quarter of the display height; a box ends one line above the
    // start of the next.
    for (int i = 0, y = y1; i < std::min(count, 4); ++i, y += h)
        Frame3DA(x1, y, x2, y + h - 1);
}

void DrawKeyBoxAC(int x1, int y1, int x2, int count, int color)
{
    // The row count follows the display: 240 lines give up to four boxes of 60, 480 lines up to
    // six of 80.
    const int rows = GetKeyBoxRows();
    const int h = textObjectsDisplayHeight() / rows;
    for (int i = 0, y = y1; i < std::min(count, rows); ++i, y += h)
        Draw3DButton(x1, y, x2, y + h - 1, color, 1);
}

void PlaceInKeyAC(int& x1, int& y1, int& x2, int& y2, int width, int height, int align, int shape)
{
    const int gx = (x2 - x1) / 2, gy = (y2 - y1) / 2;
    // 0 to 8 form a grid of three columns and three rows: 5 is column 2, row 1, so right edge and
    // middle height. Other values, such as 9, leave the corners as given here.
    if (align >= 0 && align <= 8) {
        const int column = align % 3, row = align / 3;
        if (column == 1)
            x1 = (x1 + x2 - width) / 2;
        else if (column == 2)
            x1 = x2 - width;
        if (row == 1)
            y1 = (y1 + y2 - height) / 2;
        else if (row == 2)
            y1 = y2 - height;
    }
    // An ellipse does not reach the corners of its rectangle, so the corner positions 0, 2, 6 and
    // 8 are shifted below; the edge middles and the centre stay.
    if (shape != 2)
        return;
    switch (align) {
    case 2:
        x1 += ScaleByCos(gx, 945) - gx;
        y1 += gy + ScaleBySin(gy, 945);
        break;
    case 6:
        x1 += gx + ScaleByCos(gx, 405);
        y1 += -gy + ScaleBySin(gy, 405);
        break;
    case 8:
        x1 += ScaleByCos(gx, 135) - gx;
        y1 += -gy + ScaleBySin(gy, 135);
        break;
    case 0:
    case 9:
        x1 += gx + ScaleByCos(gx, 675);
        y1 += gy + ScaleBySin(gy, 675);
        // 9 stands for the full area, so its far corner moves as well; the other cases leave x2
        // and y2 alone.
        if (align == 9) {
            x2 += ScaleByCos(gx, 135) - gx;
            y2 += ScaleBySin(gy, 135) - gy;
        }
        break;
    default:
        break;
    }
}

void DrawTouchKeyAC(int x1, int y1, int x2, int y2, const TouchKeyAC& key)
{
    // The key.
    if (key.shape == 1) {
        Draw3DButton(x1, y1, x2, y2, key.color, 1);
    } else if (key.shape == 2) {
        // r is half the height, and the ratio is half height over half width: a key of 100 by 60
        // gives r 30 and 0.6. A half width of 0 has no ratio, so nothing is filled.
        const int r = (y2 - y1) / 2, rx = (x2 - x1) / 2;
        if (rx > 0)
            FillEllipseAC(x1 + rx, y1 + r, r, key.color, float(r) / float(rx));
    } else {
        ScrFrame(x1, y1, x2, y2, 255);
    }
    // Its face.
    if (key.shape == 1) {
        Draw3DFrame(x1 + 4, y1 + 4, x2 - 4, y2 - 4, key.color, 0, 1, 1);
        // From here on the corners are those of the face, so symbol and texts stay clear of the
        // edge. The ellipse keeps its full rectangle and leaves the shift to PlaceInKeyAC.
        x1 += 6, y1 += 6, x2 -= 6, y2 -= 6;
    } else if (key.shape == 2) {
        const int r = (y2 - y1) / 2, rx = (x2 - x1) / 2;
        const float ratio = rx > 0 ? float(r) / float(rx) : 1.0f;
        if (IsMonochromeDisplay())
            DrawEllipseAC(x1 + rx, y1 + r, r, key.color != 0 ? 0 : 15, ratio);
        else
            DrawShadedArcAC(x1 + rx, y1 + r, r, 0, 360, key.color, ratio, 1);
    }
    // The symbol.
    int sw = 0, sh = 0;
    if (key.symbol && *key.symbol && touchKeySymbolSize(key.symbol, sw, sh)) {
        // Copies, since PlaceInKeyAC moves the corners and the texts need the whole face again.
        int sx1 = x1, sy1 = y1, sx2 = x2, sy2 = y2;
        PlaceInKeyAC(sx1, sy1, sx2, sy2, sw, sh, key.symbolAlign, key.shape);
        if (key.symbolAlign == 9)
            DrawSymbol(key.symbol, sx1, sy1, sx2, sy2);
        else
            DrawSymbol(key.symbol, sx1, sy1, 0, 0);
    }
    // The texts.
    int lines = 0, longest = 0;
    // lines ends after the last filled text, so a gap keeps its place: texts 0 and 2 alone give
    // three lines with the middle one empty.
    for (int i = 0; i < 5; ++i) {
        if (textObjectsPresent(key.texts[i]))
            lines = i + 1;
        longest = std::max(longest, textObjectsLength(key.texts[i]));
    }
    if (lines == 0)
        return;
    const int length = std::clamp(key.length > 0 ? key.length : longest, 0, kTextObjectsMaxAC);
    int align = key.align, font = key.font;
    if (font == 127)
        align = 9;
    int cw = 0, ch = 0;
    // With align 9 this size has no effect on the result: PlaceInKeyAC ignores the width and
    // height then, and step and right are set anew below.
    GetFontCellSize(align == 9 ? 3 : font, cw, ch);
    const int lineHeight = ch + 2;
    int tx1 = x1, ty1 = y1, tx2 = x2, ty2 = y2;
    // The lines are placed as one block, so they are centred or set to the bottom together: 10
    // cells of width 8 and two lines of height 18 take 80 by 36.
    PlaceInKeyAC(tx1, ty1, tx2, ty2, length * cw, lines * lineHeight, align, key.shape);
    int step = lineHeight, right = tx1 + length * cw - 1;
    if (align == 9) {
        font = 127;
        // The lines share the height evenly, 90 rows and three lines giving 30 each, and font 127
        // makes DrawTextBoxAC scale each text to its strip.
        step = (ty2 - ty1) / lines;
        right = tx2;
    } else {
        ty1 += 2;
    }
    for (int i = 0; i < lines; ++i) {
        if (!textObjectsPresent(key.texts[i]))
            continue;
        const int y = ty1 + i * step;
        const TextObjectsCut wide(key.texts[i], length);
        DrawTextBoxAC(tx1, y, font, length, key.textAlign, wide.get(), 0, 254, key.fg, right, y + step - 1, key.flags,
                      0);
    }
}

// ----- system monitor

void DrawSystemMonitorFrame(int x1, int y1, int font, int color, int fg, int rows, int fullScreen, int rightMargin)
{
    int x2 = 0, y2 = 0;
    // Measured as one framed row of 51 characters; both branches below then set y2 anew, and the
    // full screen one x2 as well.
    GetTextBoxRect(x1, y1, x2, y2, font, 51, 1, 1);
    if (fullScreen) {
        x2 = textObjectsDisplayWidth() - rightMargin;
        y2 = textObjectsDisplayHeight() - 1;
    } else {
        // The height of one row less 8 is added for each further row: y1 0 and y2 24 leave 16, so
        // 4 rows end at 24 + 3 * 16 = 72. A rows value below 1 counts as 1.
        y2 = y2 + (y2 - y1 - 8) * (std::max(rows, 1) - 1);
    }
    Draw3DButton(x1, y1, x2, y2, color, 1);
    const TextObjectsWide title("SYSTEM MONITOR");
    DrawText(x1 + 7, y1 + 7, title.get(), font, 254, fg);
}
