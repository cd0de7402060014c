/*
 * Draws pixels, lines and boxes into an off-screen bitmap, either as one-bit ink and paper or as
 * one palette index per byte. Construction makes the bitmap through Init, copies the current
 * model's display colours into it, then stores the background and clears to it. Writers test or
 * clip their coordinates first, address the bottom-up rows through Row and report what they drew
 * to Touch. The dirty rectangle thus gathers changes until ResetDirtyRect or Clear empties it.
 * Colour screens also ask the model whether the display is monochrome, and if so several writers
 * replace colours other than 0 and 15 by a checkerboard.
 */
#include "render/TerminalScreen.h"

#include "render/DibUtilities.h"
#include "render/RenderModel.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

// Bits of x1's byte left of x1, and of x2's byte right of x2.
constexpr uint8_t kTerminalScreenLeftKeep[8] = {0x00, 0x80, 0xC0, 0xE0, 0xF0, 0xF8, 0xFC, 0xFE};
constexpr uint8_t kTerminalScreenRightKeep[8] = {0x7F, 0x3F, 0x1F, 0x0F, 0x07, 0x03, 0x01, 0x00};

// The model is asked on each call, so a change of display takes effect at the next drawing. With
// no current model the display counts as colour.
bool TerminalScreenMonochrome()
{
    RenderModel* model = GetCurrentRenderModel();
    return model && model->IsMonochromeDisplay();
}

bool TerminalScreenIsBlackOrWhite(int color) { return color == 0 || color == 15; }

} // namespace

// ----- TerminalScreen

TerminalScreen::TerminalScreen(int width, int height, int background)
{
    Init(width, height, 1);
    // Must be set before Clear, which fills the buffer from it.
    m_background = static_cast<uint8_t>(background);
    Clear();
}

TerminalScreen::~TerminalScreen() { DestroyDib(m_bitmap); }

void TerminalScreen::Init(int width, int height, int bits)
{
    Dib dib = CreateDib(width, height, bits);
    // Leaving here keeps m_bits null and the size 0, so Inside and ClipBox reject every coordinate
    // and no writer touches memory.
    if (!dib)
        return;
    if (RenderModel* model = GetCurrentRenderModel()) {
        // A copy, so the exchange below leaves the model's own colours alone. The count is the
        // smallest of the colours supplied, the display's count and the bitmap's table, which
        // keeps both indexes in range.
        std::vector<RGBQUAD> colors = model->GetDisplayColors();
        const int count = std::min<int>(std::min<int>(static_cast<int>(colors.size()), model->GetDisplayColorCount()),
                                        static_cast<int>(dib.GetColorCount()));
        if (count >= 2 && model->GetDisplayColorCount() <= 2 && model->IsReverse())
            std::swap(colors[0], colors[1]);
        for (int i = 0; i < count; ++i)
            dib.SetColor(static_cast<uint32_t>(i), colors[static_cast<size_t>(i)]);
    }
    m_bitmap = std::move(dib);
    m_width = GetDibWidth(m_bitmap);
    m_height = GetDibHeight(m_bitmap);
    m_stride = static_cast<int>(m_bitmap.GetStride());
    m_bits = GetDibBits(m_bitmap);
    // Needs the width and height set above, because the empty rectangle is derived from them.
    ResetDirtyRect();
}

void TerminalScreen::Touch(int x, int y)
{
    m_minX = std::min(m_minX, x);
    m_minY = std::min(m_minY, y);
    m_maxX = std::max(m_maxX, x);
    m_maxY = std::max(m_maxY, y);
    m_changed = 1;
}

int TerminalScreen::GetDirtyRect(int& minX, int& minY, int& maxX, int& maxY)
{
    minX = m_minX;
    minY = m_minY;
    maxX = m_maxX;
    maxY = m_maxY;
    return 1;
}

void TerminalScreen::ResetDirtyRect()
{
    // The minimum starts at the far corner and the maximum at the origin, so the first Touch sets
    // both. On a 240 x 64 screen the empty state is (239, 63, 0, 0), and touching (10, 5) gives
    // (10, 5, 10, 5).
    m_minX = m_width - 1;
    m_minY = m_height - 1;
    m_maxX = 0;
    m_maxY = 0;
    m_changed = 0;
}

void TerminalScreen::SetPixel(int x, int y)
{
    if (!Inside(x, y))
        return;
    // The leftmost pixel is the byte's highest bit: x = 10 is bit 0x20 of byte 1. Ink is a cleared
    // bit, hence the AND with the complement.
    Row(y)[x / 8] &= static_cast<uint8_t>(~(0x80 >> (x % 8)));
    Touch(x, y);
}

void TerminalScreen::PutPixel(int x, int y, int ink)
{
    if (!Inside(x, y))
        return;
    const uint8_t bit = static_cast<uint8_t>(0x80 >> (x % 8));
    if (ink)
        Row(y)[x / 8] &= static_cast<uint8_t>(~bit);
    else
        Row(y)[x / 8] |= bit;
    Touch(x, y);
}

void TerminalScreen::SetPixelColor(int, int, int) {}

void TerminalScreen::ErasePixel(int x, int y) { PutPixel(x, y, 0); }

int TerminalScreen::TestPixel(int x, int y)
{
    if (!Inside(x, y))
        return 0;
    return (Row(y)[x / 8] & (0x80 >> (x % 8))) ? 0 : 1;
}

void TerminalScreen::EraseRect(int x1, int y1, int x2, int y2)
{
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x)
            PutPixel(x, y, 0);
}

void TerminalScreen::Clear()
{
    if (m_bits)
        std::memset(m_bits, m_background ? 0xFF : 0x00, static_cast<size_t>(m_stride) * static_cast<size_t>(m_height));
    ResetDirtyRect();
}

void TerminalScreen::HLine(int x1, int x2, int y, int width, int grey)
{
    // Width 3 at y = 10 covers rows 9 to 11; width 4 covers 8 to 11, the extra row lying above.
    FillBox(x1, x2, y - width / 2, y - width / 2 + width - 1, grey);
}

void TerminalScreen::VLine(int x, int y1, int y2, int width, int grey)
{
    FillBox(x - width / 2, x - width / 2 + width - 1, y1, y2, grey);
}

bool TerminalScreen::ClipBox(int& x1, int& x2, int& y1, int& y2) const
{
    // Ends are ordered before the test, as the rejection and the clamping both rely on the first
    // being the smaller. On a 240-pixel width, 300 to -5 becomes 0 to 239.
    if (y1 > y2)
        std::swap(y1, y2);
    if (x1 > x2)
        std::swap(x1, x2);
    if (!m_bits || y2 < 0 || y1 >= m_height || x2 < 0 || x1 >= m_width)
        return false;
    y1 = std::max(y1, 0);
    x1 = std::max(x1, 0);
    y2 = std::min(y2, m_height - 1);
    x2 = std::min(x2, m_width - 1);
    return true;
}

void TerminalScreen::FillBox(int x1, int x2, int y1, int y2, int grey)
{
    if (!ClipBox(x1, x2, y1, y2))
        return;
    // The masks hold the bits to preserve in the two edge bytes. For x 10 to 20, byte 1 keeps 0xC0
    // (pixels 8 and 9) and byte 2 keeps 0x07 (pixels 21 to 23).
    uint8_t left = kTerminalScreenLeftKeep[x1 % 8];
    const uint8_t right = kTerminalScreenRightKeep[x2 % 8];
    Touch(x1, y1);
    Touch(x2, y2);
    const int b1 = x1 / 8;
    const int b2 = x2 / 8;
    // With both edges in one byte a single AND must protect both sides: x 2 to 4 gives 0xC0 | 0x07
    // = 0xC7.
    if (b1 == b2)
        left |= right;
    for (int y = y1; y <= y2; ++y) {
        // The AND only adds ink, so grey leaves existing ink as it was. 0x55 inks the even x, 0xAA
        // the odd, alternating from the first visible row.
        const uint8_t pattern = grey ? ((y - y1) % 2 == 0 ? 0x55 : 0xAA) : 0x00;
        uint8_t* row = Row(y);
        row[b1] &= static_cast<uint8_t>(pattern | left);
        if (b1 != b2) {
            for (int b = b1 + 1; b < b2; ++b)
                row[b] &= pattern;
            row[b2] &= static_cast<uint8_t>(pattern | right);
        }
    }
    m_changed = 1;
}

void TerminalScreen::HLineColor(int, int, int, int, int, int) {}

void TerminalScreen::VLineColor(int, int, int, int, int, int) {}

void TerminalScreen::FillBoxColor(int, int, int, int, int, int) {}

// ----- ColorScreen

ColorScreen::ColorScreen(int width, int height, int background) : TerminalScreen(ColorTag{})
{
    // The tag constructor made no bitmap, so this is the only allocation, at one byte per pixel.
    Init(width, height, 8);
    RenderModel* model = GetCurrentRenderModel();
    m_background = static_cast<uint8_t>(model ? model->MapBackgroundColor(background) : 0);
    Clear();
}

void ColorScreen::SetPixel(int x, int y) { SetPixelColor(x, y, 0); }

void ColorScreen::PutPixel(int x, int y, int ink) { SetPixelColor(x, y, ink ? 0 : 15); }

void ColorScreen::SetPixelColor(int x, int y, int color)
{
    if (!Inside(x, y))
        return;
    // On a monochrome display colour 4 is stored as 15 at (3, 2) and as 0 at (2, 2); the colour
    // itself is lost.
    if (!TerminalScreenIsBlackOrWhite(color) && TerminalScreenMonochrome())
        color = ((x ^ y) & 1) ? 15 : 0;
    Row(y)[x] = static_cast<uint8_t>(color);
    Touch(x, y);
}

void ColorScreen::ErasePixel(int x, int y) { PutPixel(x, y, 0); }

int ColorScreen::TestPixel(int x, int y) { return Inside(x, y) ? Row(y)[x] : 0; }

void ColorScreen::EraseRect(int x1, int y1, int x2, int y2)
{
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x)
            SetPixelColor(x, y, m_background);
}

void ColorScreen::Clear()
{
    if (m_bits) {
        if (!TerminalScreenIsBlackOrWhite(m_background) && TerminalScreenMonochrome()) {
            for (int y = 0; y < m_height; ++y) {
                uint8_t* row = Row(y);
                for (int x = 0; x < m_width; ++x)
                    row[x] = ((x ^ (m_height - 1 - y)) & 1) ? 15 : 0;
            }
        } else {
            std::memset(m_bits, m_background, static_cast<size_t>(m_stride) * static_cast<size_t>(m_height));
        }
    }
    ResetDirtyRect();
}

void ColorScreen::HLine(int x1, int x2, int y, int, int color)
{
    // A line with either end off the screen is dropped whole, not clipped as FillBoxColor does.
    // The memset below relies on this test.
    if (!Inside(x1, y) || !Inside(x2, y))
        return;
    if (x1 > x2)
        std::swap(x1, x2);
    if (!TerminalScreenIsBlackOrWhite(color) && TerminalScreenMonochrome()) {
        for (int x = x1; x <= x2; ++x)
            SetPixelColor(x, y, color);
    } else {
        std::memset(Row(y) + x1, static_cast<uint8_t>(color), static_cast<size_t>(x2 - x1 + 1));
    }
    Touch(x1, y);
    Touch(x2, y);
}

void ColorScreen::VLine(int x, int y1, int y2, int, int color)
{
    if (!Inside(x, y1) || !Inside(x, y2))
        return;
    if (y1 > y2)
        std::swap(y1, y2);
    const bool dither = !TerminalScreenIsBlackOrWhite(color) && TerminalScreenMonochrome();
    for (int y = y1; y <= y2; ++y) {
        if (dither)
            SetPixelColor(x, y, color);
        else
            Row(y)[x] = static_cast<uint8_t>(color);
    }
    // The two ends are enough, since the dirty rectangle spans everything between them.
    Touch(x, y1);
    Touch(x, y2);
}

void ColorScreen::HLineColor(int x1, int x2, int y, int width, int color, int pattern)
{
    FillBoxColor(x1, x2, y - width / 2, y - width / 2 + width - 1, color, pattern);
}

void ColorScreen::VLineColor(int x, int y1, int y2, int width, int color, int pattern)
{
    FillBoxColor(x - width / 2, x - width / 2 + width - 1, y1, y2, color, pattern);
}

void ColorScreen::FillBoxColor(int x1, int x2, int y1, int y2, int color, int pattern)
{
    if (!ClipBox(x1, x2, y1, y2))
        return;
    Touch(x1, y1);
    Touch(x2, y2);
    for (int y = y1; y <= y2; ++y) {
        uint8_t* row = Row(y);
        if (!pattern) {
            std::memset(row + x1, static_cast<uint8_t>(color), static_cast<size_t>(x2 - x1 + 1));
            continue;
        }
        // The checker follows screen coordinates, not the box corner, so adjoining patterned boxes
        // line up.
        for (int x = x1; x <= x2; ++x)
            row[x] = ((x + y) & 1) ? 0 : static_cast<uint8_t>(color);
    }
}
