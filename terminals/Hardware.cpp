/*
 * Turns a palette index into an RGB colour and keeps each display's colours in the two forms
 * drawing needs, a bitmap header with colour table and a logical palette. TerminalPaletteColor is
 * the single source of colours: it chooses by colour count, and its 256-entry table is computed on
 * first use and then shared by all displays. The TDisplay constructor stores its values first and
 * then builds both forms through that lookup, so they hold the same colours in the same order.
 * Neither is rebuilt afterwards.
 */
#include "terminals/Hardware.h"

#include "docmodel/DFColor.h"

#include <array>
#include <cstddef>

namespace {

constexpr std::array<TColorRGB, 16> kTextModeColors = {{
    {0, 0, 0},
    {0, 0, 128},
    {0, 128, 0},
    {0, 128, 128},
    {128, 0, 0},
    {128, 0, 128},
    {128, 128, 0},
    {192, 192, 192},
    {128, 128, 128},
    {0, 0, 255},
    {0, 255, 0},
    {0, 255, 255},
    {255, 0, 0},
    {255, 0, 255},
    {255, 255, 0},
    {255, 255, 255},
}};

// Indexed like kTextModeColors, so the levels do not rise with the index: full blue (9) becomes 28
// and full green (10) becomes 150.
constexpr std::array<std::uint8_t, 16> kGreyLevels = {0,   14, 75,  89,  38, 52,  113, 192,
                                                      127, 28, 150, 178, 76, 104, 226, 255};

// The ramp of entries 20-241 of the 256-colour palette: groups of rising
// brightness (1/3, 1/2, 2/3, 5/6 and all of the group's colour), the groups
// running through nine hues, each hue from pale to full saturation. The hue
// before the last one (magenta at full saturation) keeps only its first three
// steps and red at full saturation its first four, so that the ramp ends at
// entry 241.
constexpr int kRampFirst = 20;
constexpr int kRampLast = 241;
constexpr std::array<int, 9> kRampHues = {40, 60, 90, 120, 180, 240, 270, 300, 0};

// Hue 40 at saturation 1 gives min 204 and span 51; in sector 0 green is 204 + 51 * 40/60 = 238,
// so the colour is {255, 238, 204}.
TColorRGB HueColor(int hue, int saturationFifths)
{
    // Value 1, saturation s/5: the largest component is 255, the smallest
    // 255 * (1 - s), the middle one interpolated along the hue circle.
    const double max = 255.0;
    const double min = 255.0 * (1.0 - saturationFifths / 5.0);
    const double span = max - min;
    const int sector = hue / 60;
    const double f = (hue % 60) / 60.0;
    double r = 0, g = 0, b = 0;
    switch (sector) {
    case 0:
        r = max;
        g = min + span * f;
        b = min;
        break;
    case 1:
        r = max - span * f;
        g = max;
        b = min;
        break;
    case 2:
        r = min;
        g = max;
        b = min + span * f;
        break;
    case 3:
        r = min;
        g = max - span * f;
        b = max;
        break;
    case 4:
        r = min + span * f;
        g = min;
        b = max;
        break;
    default:
        r = max;
        g = min;
        b = max - span * f;
        break;
    }
    // The cast alone would cut off the fraction; adding 0.5 first rounds to nearest, which is
    // right here because no component is negative.
    auto round = [](double v) { return static_cast<std::uint8_t>(v + 0.5); };
    return {round(r), round(g), round(b)};
}

// The product is computed as int, so 255 * 5 does not overflow, and the division cuts off: step 3
// of 255 is 1275 / 6 = 212. The step must be 0 to 4.
std::uint8_t Step(std::uint8_t v, int step)
{
    static constexpr int num[5] = {1, 1, 2, 5, 1};
    static constexpr int den[5] = {3, 2, 3, 6, 1};
    return static_cast<std::uint8_t>(v * num[step] / den[step]);
}

std::array<TColorRGB, 256> Build256()
{
    std::array<TColorRGB, 256> t{};
    for (int i = 0; i < 16; ++i)
        t[i] = kTextModeColors[i];
    t[16] = {192, 220, 192};
    t[17] = {166, 202, 240};
    t[18] = {255, 251, 240};
    t[19] = {160, 160, 164};

    int index = kRampFirst;
    for (std::size_t h = 0; h < kRampHues.size(); ++h) {
        for (int s = 1; s <= 5; ++s) {
            // Nine hues with 5 saturations and 5 steps would give 225 entries, but 20 to 241 holds
            // 222. Dropping two steps here and one at the very end makes it fit exactly.
            const bool last = h + 1 == kRampHues.size() && s == 5;
            const bool beforeLast = h + 2 == kRampHues.size() && s == 5;
            const int steps = last ? 4 : beforeLast ? 3 : 5;
            const TColorRGB base = HueColor(kRampHues[h], s);
            for (int k = 0; k < steps && index <= kRampLast; ++k)
                t[index++] = {Step(base.red, k), Step(base.green, k), Step(base.blue, k)};
        }
    }
    // Ten greys from 25 to 250 fill entries 242 to 251, directly after the ramp.
    for (int i = 0; i < 10; ++i) {
        const auto grey = static_cast<std::uint8_t>(25 * (i + 1));
        t[242 + i] = {grey, grey, grey};
    }
    for (int i = 252; i < 256; ++i)
        t[i] = {0, 0, 0};
    return t;
}

const std::array<TColorRGB, 256>& Palette256()
{
    static const std::array<TColorRGB, 256> table = Build256();
    return table;
}

// Writes the low byte first whatever the host's byte order. At most 4 bytes may be asked for,
// since a shift by 32 is undefined.
void PutLE(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

} // namespace

TColorRGB TerminalPaletteColor(int colorCount, bool greyPalette, int index)
{
    if (index < 0)
        return {};
    if (colorCount == 2) {
        // The two-colour palette starts with white, while the larger tables have black at index 0.
        if (index == 0)
            return {255, 255, 255};
        return {};
    }
    if (colorCount == 16) {
        // Array indexing does not check its range, so the limit must be tested before either table
        // is read.
        if (index >= 16)
            return {};
        if (greyPalette) {
            const std::uint8_t g = kGreyLevels[index];
            return {g, g, g};
        }
        return kTextModeColors[index];
    }
    if (index >= 256)
        return {};
    return Palette256()[index];
}

TDisplay::TDisplay(int type, int columns, int rows, int fourthValue, int width, int height, int colorCount,
                   int greyPalette, int secondFlag)
    : m_type(type), m_columns(columns), m_rows(rows), m_fourthValue(fourthValue), m_width(width), m_height(height),
      m_colorCount(colorCount), m_greyPalette(greyPalette), m_secondFlag(secondFlag)
{
    // Both builders read m_colorCount and m_greyPalette through GetPaletteColor, so they can run
    // only after the initialiser list.
    BuildBitmapInfo();
    BuildPalette();
}

void TDisplay::SetAltScreenSize(int columns, int rows)
{
    m_hasAltScreen = 1;
    m_altColumns = columns;
    m_altRows = rows;
}

TColorRGB TDisplay::GetPaletteColor(int index) const
{
    return TerminalPaletteColor(m_colorCount, m_greyPalette != 0, index);
}

TColorRGB TDisplay::GetColorOf(const DFColor& color) const { return GetPaletteColor(color.GetValue()); }

void TDisplay::BuildBitmapInfo()
{
    // A negative count would turn into a huge size in the reserve below. With 16 colours the
    // result is 40 + 4 * 16 = 104 bytes.
    const int entries = m_colorCount > 0 ? m_colorCount : 0;
    m_bitmapInfo.clear();
    m_bitmapInfo.reserve(40 + 4 * static_cast<std::size_t>(entries));
    PutLE(m_bitmapInfo, 40, 4);                                   // header size
    PutLE(m_bitmapInfo, static_cast<std::uint32_t>(m_width), 4);  // width
    PutLE(m_bitmapInfo, static_cast<std::uint32_t>(m_height), 4); // height, bottom-up
    PutLE(m_bitmapInfo, 1, 2);                                    // planes
    PutLE(m_bitmapInfo, 8, 2);                                    // bits per pixel
    for (int i = 0; i < 6; ++i)                                   // compression .. important
        PutLE(m_bitmapInfo, 0, 4);
    for (int i = 0; i < entries; ++i) {
        const TColorRGB c = GetPaletteColor(i);
        // The colour table wants blue first, unlike the entries in BuildPalette, which start with
        // red.
        m_bitmapInfo.push_back(c.blue);
        m_bitmapInfo.push_back(c.green);
        m_bitmapInfo.push_back(c.red);
        m_bitmapInfo.push_back(0);
    }
}

void TDisplay::BuildPalette()
{
    m_palette.version = 0x300;
    m_palette.entries.clear();
    for (int i = 0; i < m_colorCount; ++i) {
        const TColorRGB c = GetPaletteColor(i);
        m_palette.entries.push_back({c.red, c.green, c.blue, 0});
    }
}
