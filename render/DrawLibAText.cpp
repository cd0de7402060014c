// Drawing library A: its fonts with the dotted zero, characters and texts
// of the pattern half, and its scale.

#include "render/DrawLibA.h"

#include "render/FontTables.h"
#include "render/GlyphReduction.h"
#include "render/RenderModel.h"
#include "render/ScreenFacade.h"
#include "render/TerminalFonts.h"
#include "render/TerminalText.h"
#include "render/TextBoxGeometry.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <string>

namespace {

// A font: its cell, the glyph family it draws from, how wide and high each
// stored pixel is drawn, its blank columns and rows, and the rows that
// EraseCellsA clears below its top.
struct DrawLibAFont {
    // Width and height include the blank columns and rows, which is why the centring code takes
    // gapX or gapY off once: the last cell's gap is not part of the visible text.
    int width, height, family, pixelWidth, pixelHeight, gapX, gapY, eraseRows;
};

// The position in the table is the font number, so the order must hold: DrawUnicodeCharA tests for
// 5 and 7, and callers pass the number in attr & 0x1F.
const DrawLibAFont kDrawLibAFonts[] = {
    {5, 5, kGlyph5x5, 1, 1, 0, 0, 4},     {6, 8, kGlyph6x8, 1, 1, 1, 1, 7},     {8, 8, kGlyph8x8, 1, 1, 1, 1, 7},
    {8, 16, kGlyph8x16, 1, 1, 1, 2, 15},  {16, 8, kGlyph8x8, 2, 1, 2, 1, 7},    {12, 16, kGlyph6x8, 2, 2, 2, 2, 14},
    {16, 16, kGlyph8x16, 2, 1, 2, 2, 15}, {32, 32, kGlyph8x16, 4, 2, 4, 2, 31},
};

const DrawLibAFont* DrawLibAFontOf(int font)
{
    // attr & 0x1F can be as high as 31 while the table ends at 7, so callers must test for null.
    return font >= 0 && font < int(std::size(kDrawLibAFonts)) ? &kDrawLibAFonts[font] : nullptr;
}

// The digit 0 of the 6x8, 8x8 and 8x16 families with the dot in its middle:
// the middle column of the glyph's own ink set on its middle row (rows 6
// and 7 of the 8x16 one). The glyphs are not all as wide as their cell, so
// the dot goes by the ink, never outside the zero's outline.
struct DrawLibAZeros {
    uint8_t z6x8[8], z8x8[8], z8x16[16];
    DrawLibAZeros()
    {
        const int zero = '0' - 32;
        // The dots go into copies; the shared font tables stay as they are.
        std::memcpy(z6x8, kFontTable6x8Base[zero], sizeof z6x8);
        std::memcpy(z8x8, kFontTable8x8Base[zero], sizeof z8x8);
        std::memcpy(z8x16, kFontTable8x16Base[zero], sizeof z8x16);
        Dot(z6x8, 5, {3});
        Dot(z8x8, 7, {3});
        Dot(z8x16, 7, {6, 7});
    }
    // leftBit: the bit of the glyph's leftmost pixel.
    template <size_t N>
    static void Dot(uint8_t (&rows)[N], int leftBit, std::initializer_list<int> dotRows)
    {
        int left = -1, right = -1;
        for (uint8_t row : rows)
            for (int c = 0; c <= leftBit; ++c)
                if (row & (1 << (leftBit - c))) {
                    left = left < 0 ? c : std::min(left, c);
                    right = std::max(right, c);
                }
        if (left < 0)
            return;
        // Ink in columns 0 to 4 with leftBit 5 has its middle at column 2, so bit 3 is set in each
        // dot row.
        for (int r : dotRows)
            rows[r] |= uint8_t(1 << (leftBit - (left + right) / 2));
    }
};

// Runs a character or text drawing in the attribute's pixel mode and puts
// the mode back.
class DrawLibAMode {
public:
    // SetPixelModeA answers the mode it replaces, which the destructor sets again on every way out
    // of the drawing function, early returns included.
    explicit DrawLibAMode(int mode) : m_previous(SetPixelModeA(mode)) {}
    ~DrawLibAMode() { SetPixelModeA(m_previous); }
    DrawLibAMode(const DrawLibAMode&) = delete;
    DrawLibAMode& operator=(const DrawLibAMode&) = delete;

private:
    int m_previous;
};

// The pixel mode of a character's attribute: inverse XORs, or draws in
// colour 0 over an opaque cell.
int DrawLibAModeOf(int attr)
{
    // 0xC0 gives mode 0 and 0x80 alone mode 2. Without 0x80 the mode in force stays, which is how
    // the mode 0 set by DrawLibARun reaches characters that get the font number alone.
    if (attr & 0x80)
        return attr & 0x40 ? 0 : 2;
    return GetPixelModeA();
}

// The opaque cell: cleared, or filled with ink when the mode draws colour 0.
void DrawLibAOpaque(int x, int y, int width, int height)
{
    if (GetPixelModeA() == 1)
        ScrEraseRect(x, y, x + width - 1, y + height - 1);
    else
        FillBoxA(x, y, x + width - 1, y + height - 1, 0);
}

int DrawLibALength(const void* text, bool wide)
{
    // A null text counts as empty, which makes DrawLibARun return before it paints a box or
    // touches the mode.
    if (!text)
        return 0;
    return wide ? TextLength(text) : int(std::strlen(static_cast<const char*>(text)));
}

// A run of characters in the font number alone, after the inverse or
// opaque box; the pixel mode is 1 afterwards.
void DrawLibARun(int x, int y, const void* text, bool wide, int attr)
{
    const DrawLibAFont* f = DrawLibAFontOf(attr & 0x1F);
    const int len = DrawLibALength(text, wide);
    if (!f || len == 0)
        return;
    // The box is painted once for the whole run: 10 characters of font 1 at x 0 fill columns 0 to
    // 59. Mode 0 then cuts the characters out of it; 0x40 makes no difference once 0x80 is set.
    if (attr & 0x80) {
        FillBoxA(x, y, x + len * f->width - 1, y + f->height - 1, 0);
        SetPixelModeA(0);
    } else if (attr & 0x40) {
        ScrEraseRect(x, y, x + len * f->width - 1, y + f->height - 1);
    }
    // Wide text is in the project's text mode, so its elements are 16-bit only in a Unicode
    // project and 8-bit otherwise.
    const bool unicode = wide && TextIsUnicode();
    for (int i = 0; i < len; ++i) {
        const int cx = x + i * f->width;
        // The flag bits are dropped because each character would otherwise paint its own cell and
        // switch the mode again.
        if (unicode)
            DrawUnicodeCharA(cx, y, static_cast<const uint16_t*>(text)[i], attr & 0x1F);
        else
            DrawCharA(cx, y, static_cast<const uint8_t*>(text)[i], attr & 0x1F);
    }
    SetPixelModeA(1);
}

void DrawLibACentred(int x, int y, const void* text, bool wide, int attr)
{
    const DrawLibAFont* f = DrawLibAFontOf(attr & 0x1F);
    if (!f || !text)
        return;
    const int len = DrawLibALength(text, wide);
    // Five characters of font 1 are 5 * 6 - 1 = 29 columns and 7 rows of text, so the run starts
    // 14 left of x and 3 above y.
    DrawLibARun(x - ((len * f->width - f->gapX) >> 1), y - ((f->height - f->gapY) >> 1), text, wide, attr);
}

void DrawLibABetween(int x1, int x2, int y, const void* text, bool wide, int attr)
{
    const DrawLibAFont* f = DrawLibAFontOf(attr & 0x1F);
    if (!f || !text)
        return;
    const int len = DrawLibALength(text, wide);
    // The centre and the half width are worked out in 16 bits: x1 10, x2 109 and five characters
    // of font 1 give 59 - 14 = 45.
    int left = int16_t(int16_t(int16_t(x1 + x2) / 2) - int16_t(int16_t(len * f->width - f->gapX) / 2));
    // A text wider than the span starts at x1 and runs on past x2; it is not shortened here.
    if (left < x1)
        left = x1;
    DrawLibARun(left, y, text, wide, attr);
}

// Library A's labels: ticks plotted in the pixel mode, the larger fonts in
// Unicode in a Unicode project.
class DrawLibAScalePainter : public ScalePainter {
public:
    explicit DrawLibAScalePainter(int font) : m_font(font) {}
    void Tick(int x, int y) override { ScrPlotPixel(x, y); }
    void LabelCentred(int x, int y, const char* label) override
    {
        if (m_font > 1)
            DrawTextCentredA(x, y, Wide(label), m_font);
        else
            DrawOemTextCentredA(x, y, label, m_font);
    }
    void Label(int x, int y, const char* label) override
    {
        if (m_font > 1)
            DrawFontTextA(x, y, Wide(label), m_font);
        else
            DrawOemTextA(x, y, label, m_font);
    }
    void CellSize(int& width, int& height) override { GetFontCellSizeA(m_font, width, height); }

private:
    const uint16_t* Wide(const char* label)
    {
        // Each call overwrites the one buffer, so the pointer is good only until the next label.
        TextToWide(m_wide, label);
        return m_wide;
    }
    uint16_t m_wide[kTextToWideMax + 1] = {};
    int m_font;
};

} // namespace

// ----- fonts

void SelectCodePageA(int codePage) { SelectCodePage(codePage); }

void GetFontCellSizeA(int font, int& width, int& height)
{
    // An unknown font leaves width and height untouched; a caller that has to notice this sets
    // them to 0 first, as DrawKeyFieldA does.
    if (const DrawLibAFont* f = DrawLibAFontOf(font)) {
        width = f->width;
        height = f->height;
    }
}

void GetFontCellGapA(int font, int& gapX, int& gapY)
{
    const DrawLibAFont* f = DrawLibAFontOf(font);
    gapX = f ? f->gapX : 0;
    gapY = f ? f->gapY : 0;
}

const uint8_t* GetGlyphA(int family, int ch)
{
    if (ch == '0' && family != kGlyph5x5) {
        static const DrawLibAZeros zeros;
        return family == kGlyph6x8 ? zeros.z6x8 : family == kGlyph8x8 ? zeros.z8x8 : zeros.z8x16;
    }
    return GetFamilyGlyph(family, ch);
}

void DrawCharA(int x, int y, unsigned ch, int attr)
{
    const DrawLibAFont* f = DrawLibAFontOf(attr & 0x1F);
    if (!f)
        return;
    DrawLibAMode mode(DrawLibAModeOf(attr));
    // The cell is painted before the glyph is looked up, so a character without a glyph still gets
    // its opaque cell.
    if (attr & 0x40)
        DrawLibAOpaque(x, y, f->width, f->height);
    const uint8_t* glyph = GetGlyphA(f->family, int(ch & 0xFF));
    if (!glyph)
        return;
    // Indexed by the glyph family: rows, stored pixels per row and the bit of the leftmost pixel.
    // A new family needs an entry in all three.
    static const int kRows[] = {5, 8, 8, 16}, kPixels[] = {4, 6, 8, 8}, kLeftBits[] = {3, 5, 7, 7};
    for (int row = 0; row < kRows[f->family]; ++row)
        for (int c = 0; c < kPixels[f->family]; ++c) {
            if (!(glyph[row] & (1 << (kLeftBits[f->family] - c))))
                continue;
            // One stored pixel becomes a block: in font 5, row 2 and column 3 cover x + 6 to x + 7
            // and y + 4 to y + 5.
            for (int dy = 0; dy < f->pixelHeight; ++dy)
                for (int dx = 0; dx < f->pixelWidth; ++dx)
                    ScrPlotPixel(x + c * f->pixelWidth + dx, y + row * f->pixelHeight + dy);
        }
}

void DrawUnicodeCharA(int x, int y, unsigned code, int attr)
{
    const int font = attr & 0x1F;
    const DrawLibAFont* f = DrawLibAFontOf(font);
    uint8_t glyph[32];
    RenderModel* model = GetRenderModel();
    // Returns before the mode and the cell are touched: unlike in DrawCharA, a code without a
    // glyph draws nothing at all.
    if (!f || !model || !model->GetUnicodeGlyph(code, glyph))
        return;
    DrawLibAMode mode(DrawLibAModeOf(attr));
    if (attr & 0x40)
        DrawLibAOpaque(x, y, f->width, f->height);
    // Glyph rows count from one line above y, so 16 of them at one pixel each cover y - 1 to y +
    // 14.
    const int top = y - 1;
    if (font == 7) {
        // Each glyph pixel becomes a 2 by 2 block, k & 1 stepping across and k >> 1 down, so the
        // 16 by 16 glyph spreads over 32 by 32 pixels.
        for (int row = 0; row < 16; ++row)
            for (int c = 0; c < 16; ++c)
                if (UnicodeGlyphInk(glyph, uint16_t(1u << row), uint16_t(1u << c)))
                    for (int k = 0; k < 4; ++k)
                        ScrPlotPixel(x + 2 * c + (k & 1), top + 2 * row + (k >> 1));
        return;
    }
    GlyphReduction rows{}, columns{};
    if (font == 5) {
        rows = GlyphEvery(1);
        columns = GlyphGroupsFrom({0, 1, 3, 4, 5, 7, 8, 9, 11, 12, 13, 15});
    } else if (!ReduceGlyphForFont(font, rows, columns)) {
        rows = columns = GlyphEvery(1);
    }
    for (int row = 0; row < rows.count; ++row)
        for (int c = 0; c < columns.count; ++c)
            if (UnicodeGlyphInk(glyph, rows.masks[row], columns.masks[c]))
                ScrPlotPixel(x + c, top + row);
}

void EraseCellsA(int x, int y, int attr, int count)
{
    // eraseRows is the offset of the last cleared row, so 7 clears eight rows.
    if (const DrawLibAFont* f = DrawLibAFontOf(attr & 0x1F))
        ScrEraseRect(x, y, x + count * f->width, y + f->eraseRows);
}

// ----- texts

void DrawFontTextA(int x, int y, const void* text, int attr) { DrawLibARun(x, y, text, true, attr); }

void DrawOemTextA(int x, int y, const char* text, int attr) { DrawLibARun(x, y, text, false, attr); }

void DrawTextCentredA(int x, int y, const void* text, int attr) { DrawLibACentred(x, y, text, true, attr); }

void DrawOemTextCentredA(int x, int y, const char* text, int attr) { DrawLibACentred(x, y, text, false, attr); }

void DrawTextBetweenA(int x1, int x2, int y, const void* text, int attr)
{
    DrawLibABetween(x1, x2, y, text, true, attr);
}

void DrawOemTextBetweenA(int x1, int x2, int y, const char* text, int attr)
{
    DrawLibABetween(x1, x2, y, text, false, attr);
}

void DrawTextCentredXA(int x, int y, const void* text, int attr)
{
    const DrawLibAFont* f = DrawLibAFontOf(attr & 0x1F);
    // Centres across only, y stays the top, and the cells count with their gap: six characters of
    // font 1 start 36 / 2 = 18 left of x.
    if (f && text)
        DrawFontTextA(x - TextLength(text) * f->width / 2, y, text, attr);
}

void DrawFramedTextA(int x, int y, const void* text, int attr, int depth)
{
    const DrawLibAFont* f = DrawLibAFontOf(attr & 0x1F);
    if (!f || !text)
        return;
    const int len = TextLength(text);
    // Depth 2 and ten characters of font 1 give a frame from x to x + 64 and y to y + 12, with the
    // text at x + 3, y + 2.
    Draw3DFrameA(x, y, x + 2 * depth + len * f->width, y + 2 * depth + f->height, attr & 0x40, depth);
    DrawFontTextA(x + depth + 1, y + depth, text, attr);
}

void DrawFramedTextCentredA(int x, int y, const void* text, int attr, int depth)
{
    const DrawLibAFont* f = DrawLibAFontOf(attr & 0x1F);
    if (!f || !text)
        return;
    const int len = TextLength(text);
    DrawFramedTextA(x - ((len * f->width - f->gapX) >> 1), y - ((f->height - f->gapY) >> 1), text, attr, depth);
}

// ----- scale

int DrawScaleA(const ScaleRecord& scale)
{
    DrawLibAScalePainter painter(scale.font);
    return DrawScaleWith(scale, painter);
}

// ----- scaled texts

namespace {

// Library A's pen: pixels in the pixel mode, runs as pattern lines while
// the mode draws colour 1 (else pixel by pixel, so that an inverse text
// stays readable), the underline as library A's line.
class DrawLibAPen : public ScaledTextPen {
public:
    void Pixel(int x, int y) override { ScrPlotPixel(x, y); }
    void Run(int x1, int y, int x2) override
    {
        if (GetPixelModeA() == 1) {
            ScrHLinePattern(x1, y, x2);
            return;
        }
        for (int x = x1; x <= x2; ++x)
            ScrPlotPixel(x, y);
    }
    void Underline(int x1, int y, int x2) override
    {
        for (int x = x1; x <= x2; ++x)
            ScrPlotPixel(x, y);
    }
};

// The text area of a text box: a scaled text's rectangle (5 pixels in when
// framed), else the inner box of one row.
void DrawLibATextArea(int& x1, int& y1, int& x2, int& y2, bool scaled, int font, int length, int framed)
{
    if (scaled) {
        if (framed) {
            x1 += 5;
            y1 += 5;
            x2 -= 5;
            y2 -= 5;
        }
        return;
    }
    GetTextBoxRectInnerA(x1, y1, x2, y2, font, length, 1, framed);
}

// The text cut to length with its leading blanks skipped, for centring.
void DrawLibACentreText(void* out, const void* text, int length)
{
    uint16_t cut[128] = {};
    // length must stay below 128 to leave room for the terminator; both box functions clamp it, to
    // 48 or 101.
    TextCopyN(cut, text, length);
    if (TextIsUnicode()) {
        uint16_t* w = cut;
        w[length] = 0;
        // An all-blank text stops at the terminator and comes out empty.
        while (*w == ' ')
            ++w;
        TextCopy(out, w);
    } else {
        char* c = reinterpret_cast<char*>(cut);
        c[length] = 0;
        while (*c == ' ')
            ++c;
        TextCopy(out, c);
    }
}

} // namespace

void DrawTextScaledA(int x1, int y1, const void* text, int attr, int x2, int y2, int spacing, int flags)
{
    if (!(attr & 0x20)) {
        DrawFontTextA(x1, y1, text, attr);
        return;
    }
    // Must come before the background below, which erases or fills by this mode, and lasts until
    // the pen has finished.
    DrawLibAMode mode(DrawLibAModeOf(attr));
    if (attr & 0x40) {
        if (GetPixelModeA() == 1)
            ScrEraseRect(x1, y1, x2, y2);
        else
            FillBoxA(x1, y1, x2, y2, 0);
    }
    DrawLibAPen pen;
    DrawTextScaledWith(x1, y1, text, x2, y2, spacing, flags & 0xC0, pen);
}

void DrawTextFittedA(int x1, int y1, const void* text, int attr, int x2, int y2, int flags, int reserved)
{
    if (!text)
        return;
    if (!(attr & 0x20)) {
        DrawTextBetweenA(x1, x2, y1, text, attr);
        return;
    }
    const int len = TextLength(text);
    if (reserved != 0 && len > 0) {
        // Gives len characters their share of a field of reserved ones: with x1 0, x2 100,
        // reserved 10 and len 4 the offset is 30, so the text spans 30 to 70.
        const int o = (reserved - len) * (x2 - x1) / reserved / 2;
        x1 += o;
        x2 -= o;
    }
    DrawTextScaledA(x1, y1, text, attr, x2, y2, 0, flags);
}

// ----- text boxes

void AlignTextInBoxA(void* out, const void* text, int length, int align)
{
    length = std::clamp(length, 0, 127);
    // Blanks go in first, so a short or null text leaves a padded field; out needs room for length
    // + 1 characters in the project's text mode.
    TextFill(out, ' ', length);
    if (TextIsUnicode())
        static_cast<uint16_t*>(out)[length] = 0;
    else
        static_cast<char*>(out)[length] = 0;
    if (!text)
        return;
    const int len = std::min(TextLength(text), length);
    // Three characters in a field of 8 start at 5 when right-aligned; every other align value
    // starts at 0.
    const int at = align == 2 ? length - len : 0;
    if (TextIsUnicode())
        std::copy_n(static_cast<const uint16_t*>(text), len, static_cast<uint16_t*>(out) + at);
    else
        std::copy_n(static_cast<const char*>(text), len, static_cast<char*>(out) + at);
}

void DrawTextBoxA(int x1, int y1, int attr, int length, int align, const void* text, int framed, int x2, int y2,
                  int flags, int framePass)
{
    const int l = std::clamp(length, 0, 48);
    const bool scaled = (attr & 0x20) != 0;
    const int font = attr & 0x1F;
    if (framed) {
        if (!scaled)
            MeasureTextA(x1, y1, x2, y2, font, l, 1, 1);
        // With framePass set the frame is drawn and the text area is not erased; with 0 the frame
        // is left alone and the area erased. textObjectA makes one call of each kind, the first
        // with a null text so that it stops after the frame.
        if (framePass)
            Frame3DA(x1, y1, x2, y2);
    }
    if (!text)
        return;
    DrawLibATextArea(x1, y1, x2, y2, scaled, font, l, framed);
    if (!framePass)
        ScrEraseRect(x1, y1, x2, y2);
    uint16_t buffer[128] = {};
    if (align == 1) {
        DrawLibACentreText(buffer, text, l);
        // reserved 0 skips the narrowing in DrawTextFittedA, so a scaled centred text uses the
        // full width of the area.
        DrawTextFittedA(x1, y1, buffer, attr, x2, y2, flags, 0);
        return;
    }
    AlignTextInBoxA(buffer, text, l, align);
    DrawTextScaledA(x1, y1, buffer, attr, x2, y2, 0, flags);
}

void DrawTextBoxAC(int x1, int y1, int font, int length, int align, const void* text, int frameStyle, int color, int fg,
                   int x2, int y2, int flags, int framePass)
{
    const int l = std::clamp(length, 0, 101);
    // In this half font number 127 marks a scaled text, where the other half uses attribute bit
    // 0x20.
    const bool scaled = font == 127;
    if (frameStyle) {
        if (!scaled)
            MeasureTextA(x1, y1, x2, y2, font, l, 1, 1);
        if (framePass)
            Draw3DButton(x1, y1, x2, y2, color, frameStyle);
    }
    if (!text)
        return;
    DrawLibATextArea(x1, y1, x2, y2, scaled, font, l, frameStyle);
    if (!framePass)
        ScrFillBox(x1, y1, x2, y2, color);
    uint16_t buffer[128] = {};
    if (align == 1) {
        DrawLibACentreText(buffer, text, l);
        DrawTextFitted(x1, y1, buffer, font, 254, fg, x2, y2, flags, l);
        return;
    }
    AlignTextInBoxA(buffer, text, l, align);
    if (scaled)
        DrawTextScaled(x1, y1, buffer, 254, fg, x2, y2, 0, flags);
    else
        DrawText(x1, y1, buffer, font, 254, fg);
}
