/*
 * Draws text in the built-in fonts, from single characters to centred, framed and scaled strings,
 * and keeps the table of text styles. One global state holds the code page, the style slots and a
 * copy of the current style with derived metrics; selecting a style refreshes that copy, and the
 * character routines read its extra rows. Fixed-size strings go through one run routine that
 * paints the background once, then draws cell by cell with 8-bit or Unicode glyphs. Font code 127
 * instead stretches a source font into a rectangle, layering offset copies for shadow and relief.
 */
#include "render/TerminalFonts.h"

#include "platform/base/ProcessState.h"
#include "render/FontTables.h"
#include "render/GlyphReduction.h"
#include "render/RasterPrimitives.h"
#include "render/RenderModel.h"
#include "render/ScreenFacade.h"
#include "render/TerminalText.h"
#include "render/TextBoxGeometry.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr int kTerminalFontsNoColor = 254;
const int kTerminalFontsPages[] = {437, 850, 852, 866, 869};

struct TerminalFontsState {
    int page = 0; // index into kTerminalFontsPages
    // Handles are addresses of these slots, so the array must not move while callers hold them.
    TextStyle slots[8];
    int current = 0;
    int searchStart = 1;
    // A copy of the selected slot, so edits made through a handle count once it is selected again.
    CurrentTextStyle style;
};

TerminalFontsState g_terminalFonts;

// The new style must already be stored, because the font and the extra rows are both read from it.
// A glyph 16 rows high with above 2 and below 1 gives glyphBottom 18 and lineHeight 19, so a
// display of 480 rows holds 25 lines.
void TerminalFontsDerive()
{
    CurrentTextStyle& c = g_terminalFonts.style;
    int width = 1, height = 1;
    GetFontCellSize(c.style.font, width, height);
    // The cell's own height, without the extra rows of the style that is
    // being made current.
    height -= GetTextStyleExtraRows();
    c.cellWidth = width;
    c.glyphHeight = height;
    const int above = uint8_t(c.style.above), below = uint8_t(c.style.below);
    c.glyphBottom = height + above;
    c.lineHeight = height + above + below;
    RenderModel* model = GetCurrentRenderModel();
    // The count is 0 without a model, and it is not refreshed until the next derive.
    c.rows = model && c.lineHeight > 0 ? model->GetDisplayHeight() / c.lineHeight : 0;
}

// Frees the slots, so handles obtained earlier no longer reserve a style. Slot 0 becomes the
// current default, font 2 without extra rows.
void TerminalFontsReset()
{
    g_terminalFonts = TerminalFontsState{};
    g_terminalFonts.slots[0] = TextStyle{2, 0, 0, 1};
    g_terminalFonts.style.style = g_terminalFonts.slots[0];
    TerminalFontsDerive();
}

const bool g_terminalFontsReady = [] {
    TerminalFontsReset();
    return true;
}();

// Unlike ResetTextStyles, this also returns the code page to the first entry, 437.
REGISTER_STATE_RESET("render.TerminalFonts", [] { TerminalFontsReset(); });

int TerminalFontsSlot(const TextStyle* handle)
{
    for (int i = 0; i < 8; ++i)
        if (handle == &g_terminalFonts.slots[i])
            return i;
    return -1;
}

// The family of a font and how wide and high each stored pixel is drawn.
struct TerminalFontsShape {
    int family, pixelWidth, pixelHeight;
};

// Fonts 4 to 6 enlarge the stored glyphs of other fonts: font 6 draws 8x16 glyphs with pixels 4
// wide and 2 high, making 32x32. An unknown font leaves shape untouched.
bool TerminalFontsShapeOf(int font, TerminalFontsShape& shape)
{
    static const TerminalFontsShape shapes[] = {
        {kGlyph5x5, 1, 1}, {kGlyph6x8, 1, 1},  {kGlyph8x8, 1, 1},  {kGlyph8x16, 1, 1},
        {kGlyph8x8, 2, 1}, {kGlyph8x16, 2, 1}, {kGlyph8x16, 4, 2},
    };
    if (font < 0 || font >= int(std::size(shapes)))
        return false;
    shape = shapes[font];
    return true;
}

struct TerminalFontsFamily {
    int rows, pixels, leftBit;
};
// Indexed by family, so the order must match the kGlyph constants. leftBit numbers the leftmost
// drawn bit: {8, 6, 5} reads bits 5 down to 0.
const TerminalFontsFamily kTerminalFontsFamilies[] = {{5, 4, 3}, {8, 6, 5}, {8, 8, 7}, {16, 8, 7}};

int TerminalFontsAbove() { return uint8_t(g_terminalFonts.style.style.above); }
int TerminalFontsBelow() { return uint8_t(g_terminalFonts.style.style.below); }

int TerminalFontsLineHeight(int font)
{
    int width = 1, height = 1;
    GetFontCellSize(font, width, height);
    return height;
}

int TerminalFontsWidth(int font)
{
    int width = 1, height = 1;
    GetFontCellSize(font, width, height);
    return width;
}

bool TerminalFontsUnicodeGlyph(unsigned code, uint8_t glyph[32])
{
    RenderModel* model = GetRenderModel();
    return model && model->GetUnicodeGlyph(code, glyph);
}

} // namespace

// A glyph is 16 rows of two bytes, high byte first, leftmost dot in the top bit; in the masks, bit
// 0 is the top row or left column. One inked dot where the chosen rows and columns cross is
// enough, so wider masks merge dots instead of losing thin strokes.
bool UnicodeGlyphInk(const uint8_t glyph[32], uint16_t rows, uint16_t columns)
{
    for (int y = 0; y < 16; ++y) {
        if (!(rows & (1u << y)))
            continue;
        const unsigned bits = unsigned(glyph[2 * y]) << 8 | glyph[2 * y + 1];
        for (int x = 0; x < 16; ++x)
            if ((columns & (1u << x)) && (bits & (0x8000u >> x)))
                return true;
    }
    return false;
}

// ----- glyphs and code pages

const uint8_t* GetFamilyGlyph(int family, int ch)
{
    if (ch < 32 || ch > 254 || family < kGlyph5x5 || family > kGlyph8x16)
        return nullptr;
    const int page = g_terminalFonts.page;
    // Codes below 128 are shared by all code pages. The page tables start at 128, so code 200 is
    // entry 72 of the selected page.
    if (ch < 128) {
        const int i = ch - 32;
        switch (family) {
        case kGlyph5x5:
            return kFontTable5x5Base[i];
        case kGlyph6x8:
            return kFontTable6x8Base[i];
        case kGlyph8x8:
            return kFontTable8x8Base[i];
        default:
            return kFontTable8x16Base[i];
        }
    }
    const int i = ch - 128;
    switch (family) {
    case kGlyph5x5:
        return kFontTable5x5Pages[page][i];
    case kGlyph6x8:
        return kFontTable6x8Pages[page][i];
    case kGlyph8x8:
        return kFontTable8x8Pages[page][i];
    default:
        return kFontTable8x16Pages[page][i];
    }
}

void SelectCodePage(int codePage)
{
    for (int i = 0; i < int(std::size(kTerminalFontsPages)); ++i)
        if (kTerminalFontsPages[i] == codePage)
            g_terminalFonts.page = i;
}

int GetSelectedCodePage() { return kTerminalFontsPages[g_terminalFonts.page]; }

// ----- text styles

TextStyle* NewTextStyle(int font, int above, int below)
{
    // The search wraps round from searchStart, which FreeTextStyle sets to the freed slot: after
    // freeing 6 it tries 6, 7, 0, 1 and so on. A full table gives null.
    for (int k = 0; k < 8; ++k) {
        TextStyle& slot = g_terminalFonts.slots[(g_terminalFonts.searchStart + k) % 8];
        if (slot.inUse)
            continue;
        slot = TextStyle{uint8_t(font), uint8_t(above), uint8_t(below), 1};
        return &slot;
    }
    return nullptr;
}

// Returns the handle that was current, so the caller can restore it later. An unknown handle
// returns null and changes nothing.
TextStyle* SelectTextStyle(TextStyle* handle)
{
    const int slot = TerminalFontsSlot(handle);
    if (slot < 0)
        return nullptr;
    TextStyle* previous = &g_terminalFonts.slots[g_terminalFonts.current];
    g_terminalFonts.current = slot;
    g_terminalFonts.style.style = *handle;
    TerminalFontsDerive();
    return previous;
}

// The current style cannot be freed; another one has to be selected first.
int FreeTextStyle(TextStyle* handle)
{
    const int slot = TerminalFontsSlot(handle);
    if (slot < 0 || slot == g_terminalFonts.current)
        return 0;
    g_terminalFonts.slots[slot].inUse = 0;
    g_terminalFonts.searchStart = slot;
    return 1;
}

void ResetTextStyles()
{
    const int page = g_terminalFonts.page;
    TerminalFontsReset();
    g_terminalFonts.page = page;
}

const CurrentTextStyle& GetCurrentTextStyle() { return g_terminalFonts.style; }

int GetTextStyleExtraRows() { return TerminalFontsAbove() + TerminalFontsBelow(); }

// ----- characters

bool TextIsUnicode()
{
    RenderModel* model = GetRenderModel();
    return model && model->UsesUnicode();
}

void DrawChar(int x, int y, unsigned ch, int font, int bg, int fg)
{
    if (TextIsUnicode())
        DrawUnicodeChar(x, y, ch, font, bg, fg);
    else
        DrawOemChar(x, y, ch, font, bg, fg);
}

void DrawOemChar(int x, int y, unsigned ch, int font, int bg, int fg)
{
    TerminalFontsShape shape;
    if (!TerminalFontsShapeOf(font, shape))
        return;
    // The fill precedes the glyph lookup, so a code without a glyph still gets its background.
    if (bg != kTerminalFontsNoColor)
        FillTextBackground(x, y, font, 1, bg);
    const uint8_t* glyph = GetFamilyGlyph(shape.family, int(ch & 0xFF));
    if (!glyph)
        return;
    const TerminalFontsFamily& f = kTerminalFontsFamilies[shape.family];
    // Half of all extra rows, rounded down, goes above the glyph, however they are split: above 2
    // and below 1 give one row.
    const int top = y + (TerminalFontsAbove() + TerminalFontsBelow()) / 2;
    for (int row = 0; row < f.rows; ++row) {
        for (int c = 0; c < f.pixels; ++c) {
            if (!(glyph[row] & (1 << (f.leftBit - c))))
                continue;
            for (int dy = 0; dy < shape.pixelHeight; ++dy)
                for (int dx = 0; dx < shape.pixelWidth; ++dx)
                    ScrPutPixel(x + c * shape.pixelWidth + dx, top + row * shape.pixelHeight + dy, fg);
        }
    }
}

// The background argument is ignored; a caller that wants one fills it beforehand, as the run
// routine does.
void DrawUnicodeChar(int x, int y, unsigned code, int font, int, int fg)
{
    if (font < 0 || font > 6)
        return;
    uint8_t glyph[32];
    if (!TerminalFontsUnicodeGlyph(code, glyph))
        return;
    const int top = y + (TerminalFontsAbove() + TerminalFontsBelow()) / 2 - 1;
    if (font == 6) {
        for (int row = 0; row < 16; ++row)
            for (int c = 0; c < 16; ++c)
                if (UnicodeGlyphInk(glyph, uint16_t(1u << row), uint16_t(1u << c)))
                    ScrFillBox(x + 2 * c, top + 2 * row, x + 2 * c + 1, top + 2 * row + 1, fg);
        return;
    }
    GlyphReduction rows{}, columns{};
    if (!ReduceGlyphForFont(font, rows, columns))
        rows = columns = GlyphEvery(1);
    // Each target pixel tests a group of source rows and columns and is set by any ink among them.
    for (int row = 0; row < rows.count; ++row)
        for (int c = 0; c < columns.count; ++c)
            if (UnicodeGlyphInk(glyph, rows.masks[row], columns.masks[c]))
                ScrPutPixel(x + c, top + row, fg);
}

void FillTextBackground(int x, int y, int font, int count, int color)
{
    const int below = TerminalFontsBelow();
    ScrFillBox(x, y + below / 2, x + TerminalFontsWidth(font) * count - 1,
               y + TerminalFontsLineHeight(font) - below - 1, color);
}

// ----- texts

namespace {

// The characters of a text of either kind, drawn one cell apart.
void TerminalFontsDrawRun(int x, int y, const void* text, bool wide, int font, int bg, int fg)
{
    // The wide flag means text in the render model's encoding, 16-bit units or bytes, while the
    // other kind is a zero-terminated byte string in either mode.
    const int length = wide ? TextLength(text) : int(std::char_traits<char>::length(static_cast<const char*>(text)));
    if (bg != kTerminalFontsNoColor)
        FillTextBackground(x, y, font, length, bg);
    const int width = TerminalFontsWidth(font);
    for (int i = 0; i < length; ++i) {
        if (wide)
            DrawChar(x + i * width, y,
                     TextIsUnicode() ? static_cast<const uint16_t*>(text)[i] : static_cast<const uint8_t*>(text)[i],
                     font, kTerminalFontsNoColor, fg);
        else
            DrawOemChar(x + i * width, y, static_cast<const uint8_t*>(text)[i], font, kTerminalFontsNoColor, fg);
    }
}

int TerminalFontsLength(const void* text, bool wide)
{
    if (!text)
        return 0;
    return wide ? TextLength(text) : int(std::char_traits<char>::length(static_cast<const char*>(text)));
}

void TerminalFontsCentred(int x, int y, const void* text, bool wide, int font, int bg, int fg)
{
    if (!text)
        return;
    int gx = 0, gy = 0;
    GetFontCellGap(font, gx, gy);
    const int len = TerminalFontsLength(text, wide);
    // The gap after the last character is taken off before halving, to centre the visible part:
    // three cells 8 wide with a gap of 1 give (24 - 1) >> 1, so the text starts at x - 11.
    TerminalFontsDrawRun(x - ((len * TerminalFontsWidth(font) - gx) >> 1),
                         y - ((TerminalFontsLineHeight(font) - gy) >> 1), text, wide, font, bg, fg);
}

void TerminalFontsBetween(int x1, int x2, int y, const void* text, bool wide, int font, int bg, int fg)
{
    if (!text)
        return;
    int gx = 0, gy = 0;
    GetFontCellGap(font, gx, gy);
    const int len = TerminalFontsLength(text, wide);
    // Steps are cut to 16 bits, so x1 + x2 must fit a signed 16-bit value. From 0 to 99, five
    // cells 8 wide with a gap of 1 start at 49 - 19 = 30.
    int left = int16_t(int16_t(int16_t(x1 + x2) / 2) - int16_t(int16_t(len * TerminalFontsWidth(font) - gx) / 2));
    // Text wider than the span starts at x1 and runs on past x2.
    if (left < x1)
        left = x1;
    TerminalFontsDrawRun(left, y, text, wide, font, bg, fg);
}

} // namespace

void DrawText(int x, int y, const void* text, int font, int bg, int fg)
{
    if (text)
        TerminalFontsDrawRun(x, y, text, true, font, bg, fg);
}

void DrawOemText(int x, int y, const char* text, int font, int bg, int fg)
{
    if (text)
        TerminalFontsDrawRun(x, y, text, false, font, bg, fg);
}

void DrawTextCentred(int x, int y, const void* text, int font, int bg, int fg)
{
    TerminalFontsCentred(x, y, text, true, font, bg, fg);
}

void DrawOemTextCentred(int x, int y, const char* text, int font, int bg, int fg)
{
    TerminalFontsCentred(x, y, text, false, font, bg, fg);
}

void DrawTextBetween(int x1, int x2, int y, const void* text, int font, int bg, int fg)
{
    TerminalFontsBetween(x1, x2, y, text, true, font, bg, fg);
}

void DrawOemTextBetween(int x1, int x2, int y, const char* text, int font, int bg, int fg)
{
    TerminalFontsBetween(x1, x2, y, text, false, font, bg, fg);
}

void DrawTextCentredX(int x, int y, const void* text, int font, int bg, int fg)
{
    if (text)
        DrawText(x - TextLength(text) * TerminalFontsWidth(font) / 2, y, text, font, bg, fg);
}

void DrawFramedText(int x, int y, const void* text, int font, int color, int fg, int depth, int raised)
{
    if (!text)
        return;
    const int len = TextLength(text);
    // With depth 2 and five cells of 8x16, the frame reaches x + 44, y + 20, and the text starts
    // at x + 3, y + 2.
    Draw3DFrame(x, y, x + 2 * depth + len * TerminalFontsWidth(font), y + 2 * depth + TerminalFontsLineHeight(font),
                color, 1, depth, raised);
    DrawText(x + depth + 1, y + depth, text, font, kTerminalFontsNoColor, fg);
}

void DrawFramedTextCentred(int x, int y, const void* text, int font, int color, int fg, int depth, int raised)
{
    if (!text)
        return;
    int gx = 0, gy = 0;
    GetFontCellGap(font, gx, gy);
    const int len = TextLength(text);
    DrawFramedText(x - ((len * TerminalFontsWidth(font) - gx) >> 1), y - ((TerminalFontsLineHeight(font) - gy) >> 1),
                   text, font, color, fg, depth, raised);
}

void DrawTextFitted(int x1, int y1, const void* text, int font, int bg, int fg, int x2, int y2, int flags, int reserved)
{
    if (!text)
        return;
    // Other fonts use y1 and the horizontal span; y2, flags and reserved count for code 127 alone.
    if (font != 127) {
        DrawTextBetween(x1, x2, y1, text, font, bg, fg);
        return;
    }
    const int len = TextLength(text);
    // Insets the rectangle so characters stay as wide as in a text of reserved characters. From 0
    // to 100 with reserved 10 and six characters, the inset is 4 * 100 / 10 / 2 = 20, leaving 20
    // to 80 and cells 10 wide. A text longer than reserved gets a negative inset, which widens the
    // rectangle.
    if (reserved != 0 && len > 0) {
        const int o = (reserved - len) * (x2 - x1) / reserved / 2;
        x1 += o;
        x2 -= o;
    }
    DrawTextScaled(x1, y1, text, bg, fg, x2, y2, 0, flags);
}

// ----- scaled text (font code 127)

namespace {

struct TerminalFontsSource {
    int font;   // 0, 1 or 3 for 8-bit texts
    int sw, sh; // source cell
    bool unicode;
};

// One copy of the text in its rectangle, in one colour.
void TerminalFontsScaledCopy(const TerminalFontsSource& source, const void* text, int len, int x1, int y1, int x2,
                             int y2, bool cellFromSource, int spacing, bool underline, bool italic, ScaledTextPen& pen)
{
    // Reserves room for the slant, which moves the top row right by half the height.
    if (italic)
        x2 -= (y2 - y1 + 1) / 2;
    int tH = y2 - y1 + 1;
    int tW = (x2 - x1 + 1) / len;
    if (cellFromSource) {
        tW = source.sw;
        tH = source.sh;
    }
    if (tW <= 0 || tH <= 0)
        return;
    const int sw = source.sw, sh = source.sh;
    const int fx = std::min(tW / sw, 5), fy = std::min(tH / sh, 5);
    // Runs need both factors to be at least 1 and one of them at least 3. An 8x16 source in a
    // 24x32 cell gives 3 and 2, so it is drawn in runs; a 16x32 cell gives 2 and 2 and is drawn by
    // pixels.
    const bool runs = !((fx <= 2 && fy < 3) || fx < 1 || fy < 1);
    int family = kGlyph8x16;
    if (!source.unicode)
        family = source.font == 0 ? kGlyph5x5 : source.font == 1 ? kGlyph6x8 : kGlyph8x16;
    const uint16_t* wide = static_cast<const uint16_t*>(text);
    const uint8_t* narrow = static_cast<const uint8_t*>(text);
    int x = x1;
    for (int k = 0; k < len; ++k, x += spacing + tW) {
        uint8_t unicodeGlyph[32] = {};
        const uint8_t* glyph = nullptr;
        if (source.unicode) {
            // A missing glyph leaves its cell blank, without underline, but x still advances.
            if (!TerminalFontsUnicodeGlyph(wide[k], unicodeGlyph))
                continue;
        } else if (!(glyph = GetFamilyGlyph(family, narrow[k]))) {
            continue;
        }
        const unsigned leftBit = family == kGlyph5x5 ? 0x10 : family == kGlyph6x8 ? 0x20 : 0x80;
        for (int i = 0; i < tH; ++i) {
            // In a cell of 16 rows the shift falls from 8 at the top to 0 at the bottom.
            const int shift = italic ? (tH - i) / 2 : 0;
            uint16_t rowMask;
            // When shrinking, a target row merges the source rows it covers: at 10 rows, row 1
            // merges source rows 1 and 2. Otherwise one row is sampled: at 32 rows, row 5 reads
            // source row 2.
            if (source.unicode && tH < 16)
                rowMask = GlyphSpan(i * 16 / tH, std::max(i * 16 / tH, (i + 1) * 16 / tH - 1));
            else
                rowMask = uint16_t(1u << (i * sh / tH));
            int runStart = -1;
            // The extra step at tW carries no ink, which closes a run that reaches the right edge.
            for (int j = 0; j <= tW; ++j) {
                bool ink = false;
                if (j < tW) {
                    if (source.unicode) {
                        const uint16_t columnMask =
                            tW < 16 ? GlyphSpan(j * 16 / tW, std::max(j * 16 / tW, (j + 1) * 16 / tW - 1))
                                    : uint16_t(1u << (j * sw / tW));
                        ink = UnicodeGlyphInk(unicodeGlyph, rowMask, columnMask);
                    } else {
                        const int c = j * sw / tW;
                        ink = (glyph[i * sh / tH] & (leftBit >> c)) != 0;
                    }
                }
                if (!runs) {
                    if (ink)
                        pen.Pixel(x + shift + j, y1 + i);
                    continue;
                }
                if (ink && runStart < 0)
                    runStart = j;
                if (!ink && runStart >= 0) {
                    pen.Run(x + shift + runStart, y1 + i, x + shift + j - 1);
                    runStart = -1;
                }
            }
        }
        // The underline is as many rows thick as the source height fits into the cell, and it
        // leaves the last row free: 32 rows from a 16-row source use rows 29 and 30. A cell lower
        // than its source gets none.
        const int n = tH / sh;
        for (int u = 0; u < n && underline; ++u) {
            const int row = tH - n - 1 + u;
            const int shift = italic ? (tH - row) / 2 : 0;
            pen.Underline(x, y1 + row, x + spacing + shift + tW - 1);
        }
    }
}

// The colour pen of the built-in fonts' scaled text.
class TerminalFontsColorPen : public ScaledTextPen {
public:
    explicit TerminalFontsColorPen(int color) : m_color(color) {}
    void Pixel(int x, int y) override { ScrPutPixel(x, y, m_color); }
    void Run(int x1, int y, int x2) override { ScrHLine(x1, y, x2, m_color); }
    void Underline(int x1, int y, int x2) override { DrawLine(x1, y, x2, y, m_color); }

private:
    int m_color;
};

// The source family and cell of a target cell K wide in a rectangle M high.
TerminalFontsSource TerminalFontsSourceOf(int K, int M)
{
    TerminalFontsSource source{};
    // Both dimensions must reach a font's size: 7 by 20 takes font 1, not 3. Font 2 is never
    // picked; its array entries just keep the indexing by font number.
    source.font = K < 6 || M < 8 ? 0 : K < 8 || M < 16 ? 1 : 3;
    source.unicode = TextIsUnicode();
    if (source.unicode) {
        source.sw = source.sh = 16;
    } else {
        static const int widths[] = {5, 6, 8, 8};
        static const int heights[] = {5, 8, 8, 16};
        source.sw = widths[source.font];
        source.sh = heights[source.font];
    }
    return source;
}

} // namespace

void DrawTextScaledWith(int x1, int y1, const void* text, int x2, int y2, int spacing, int flags, ScaledTextPen& pen)
{
    const int len = text ? TextLength(text) : 0;
    if (len == 0)
        return;
    const TerminalFontsSource source = TerminalFontsSourceOf(uint8_t((x2 - x1 + 1) / len), uint8_t(y2 - y1 + 1));
    TerminalFontsScaledCopy(source, text, len, x1, y1, x2, y2, x2 == 0 || y2 == 0, spacing, (flags & 0x40) != 0,
                            (flags & 0x80) != 0, pen);
}

void DrawTextScaled(int x1, int y1, const void* text, int bg, int fg, int x2, int y2, int spacing, int flags)
{
    // Filling comes before the length test, so null or empty text still paints the rectangle.
    if (bg != kTerminalFontsNoColor)
        ScrFillBox(x1, y1, x2, y2, bg);
    const int len = text ? TextLength(text) : 0;
    if (len == 0)
        return;
    int style = flags & 0x3F;
    const bool underline = (flags & 0x40) != 0, italic = (flags & 0x80) != 0;
    if (style > 8)
        style = 0;

    int K = uint8_t((x2 - x1 + 1) / len), M = uint8_t(y2 - y1 + 1);
    // The largest offset between the layers of a style, by which its copies are smaller than the
    // rectangle. The source is chosen once from the reduced cell, so that all layers share the
    // same glyph shapes.
    const int less = style == 1 || style == 2 ? 3 : style == 3 || style == 6 ? 2 : style ? 5 : 0;
    K -= less;
    M -= less;
    const TerminalFontsSource source = TerminalFontsSourceOf(K, M);
    // Tested on the caller's corner, because the insets below would turn a zero into another
    // value.
    const bool cellFromSource = x2 == 0 || y2 == 0;
    auto copy = [&](int color, int a, int b, int c, int d) {
        TerminalFontsColorPen pen(color);
        TerminalFontsScaledCopy(source, text, len, a, b, c, d, cellFromSource, spacing, underline, italic, pen);
    };

    int light = 0, dark = 0;
    if (style)
        GetShadeColors(fg, light, dark);
    // Styles 6 to 8 repeat 3 to 5 with the two shades exchanged.
    if (style >= 6) {
        std::swap(light, dark);
        style -= 3;
    }
    // Later copies cover earlier ones, so fg comes last. The copies within a style get rectangles
    // of equal size; in style 4 each loses 5 both ways, so the layers differ by offset alone.
    switch (style) {
    case 1:
        copy(8, x1, y1, x2 - 3, y2 - 3);
        copy(fg, x1 + 3, y1 + 3, x2, y2);
        break;
    case 2:
        copy(8, x1 + 3, y1 + 3, x2, y2);
        copy(fg, x1, y1, x2 - 3, y2 - 3);
        break;
    case 3:
        copy(light, x1, y1, x2 - 2, y2 - 2);
        copy(dark, x1 + 2, y1 + 2, x2, y2);
        copy(fg, x1 + 1, y1 + 1, x2 - 1, y2 - 1);
        break;
    case 4:
        copy(8, x1, y1, x2 - 5, y2 - 5);
        copy(light, x1 + 3, y1 + 3, x2 - 2, y2 - 2);
        copy(dark, x1 + 5, y1 + 5, x2, y2);
        copy(fg, x1 + 4, y1 + 4, x2 - 1, y2 - 1);
        break;
    case 5: {
        copy(8, x1 + 5, y1 + 5, x2, y2);
        // Lays out the relief of style 3 in a rectangle 3 smaller, leaving the right and bottom
        // margin to the copy in colour 8.
        const int x2b = x2 - 3, y2b = y2 - 3;
        copy(light, x1, y1, x2b - 2, y2b - 2);
        copy(dark, x1 + 2, y1 + 2, x2b, y2b);
        copy(fg, x1 + 1, y1 + 1, x2b - 1, y2b - 1);
        break;
    }
    default:
        copy(fg, x1, y1, x2, y2);
        break;
    }
}
