/*
 * Checks the small classes that describe a terminal's hardware: its display, key ranges, optional
 * functions and LEDs. The objects are built directly from numbers, without a terminal, and the
 * tests share no state. For a display, the colour count and the grey flag select the palette, and
 * the same colours must come back from the single-colour lookup, the bitmap header's colour table
 * and the logical palette. The key and function tests look at the ends of ranges and at how a
 * default object differs from one given a value.
 */
#include "terminals/Hardware.h"

#include "docmodel/DFColor.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

TColorRGB Rgb(int r, int g, int b)
{
    // The casts are needed because braces do not allow an int to be narrowed to a byte. A value
    // above 255 would keep just its low eight bits, so 256 would become 0.
    return {static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b)};
}

TEST(TDisplay, PaletteEntries)
{
    // The ramp rows follow from the brightest colour of their group, scaled by 2/6 to 6/6 and cut
    // to whole numbers: 238, the green of entry 24, gives 79, 119, 158, 198 and 238 for entries 20
    // to 24. The greys from 242 rise by 25, so entry 251 is 10 * 25 = 250, and black follows from
    // 252.
    struct Case {
        int colors;
        int grey;
        int index;
        TColorRGB rgb;
    } cases[] = {
        {2, 0, 0, Rgb(255, 255, 255)},    {2, 0, 1, Rgb(0, 0, 0)},
        {16, 0, 0, Rgb(0, 0, 0)},         {16, 0, 1, Rgb(0, 0, 128)},
        {16, 0, 4, Rgb(128, 0, 0)},       {16, 0, 7, Rgb(192, 192, 192)},
        {16, 0, 8, Rgb(128, 128, 128)},   {16, 0, 11, Rgb(0, 255, 255)},
        {16, 0, 14, Rgb(255, 255, 0)},    {16, 0, 15, Rgb(255, 255, 255)},
        {16, 1, 0, Rgb(0, 0, 0)},         {16, 1, 1, Rgb(14, 14, 14)},
        {16, 1, 2, Rgb(75, 75, 75)},      {16, 1, 7, Rgb(192, 192, 192)},
        {16, 1, 9, Rgb(28, 28, 28)},      {16, 1, 14, Rgb(226, 226, 226)},
        {16, 1, 15, Rgb(255, 255, 255)},  {256, 0, 3, Rgb(0, 128, 128)},
        {256, 0, 15, Rgb(255, 255, 255)}, {256, 0, 16, Rgb(192, 220, 192)},
        {256, 0, 17, Rgb(166, 202, 240)}, {256, 0, 18, Rgb(255, 251, 240)},
        {256, 0, 19, Rgb(160, 160, 164)}, {256, 0, 20, Rgb(85, 79, 68)},
        {256, 0, 21, Rgb(127, 119, 102)}, {256, 0, 22, Rgb(170, 158, 136)},
        {256, 0, 23, Rgb(212, 198, 170)}, {256, 0, 24, Rgb(255, 238, 204)},
        {256, 0, 25, Rgb(85, 73, 51)},    {256, 0, 29, Rgb(255, 221, 153)},
        {256, 0, 238, Rgb(85, 0, 0)},     {256, 0, 239, Rgb(127, 0, 0)},
        {256, 0, 240, Rgb(170, 0, 0)},    {256, 0, 241, Rgb(212, 0, 0)},
        {256, 0, 242, Rgb(25, 25, 25)},   {256, 0, 251, Rgb(250, 250, 250)},
        {256, 0, 252, Rgb(0, 0, 0)},      {256, 0, 255, Rgb(0, 0, 0)},
        {64, 0, 20, Rgb(85, 79, 68)},  // another count uses the 256 table
        {256, 1, 20, Rgb(85, 79, 68)}, // the grey flag only matters with 16
    };
    for (const Case& c : cases) {
        TDisplay d(2, 40, 30, 75, 320, 240, c.colors, c.grey, 0);
        EXPECT_EQ(d.GetPaletteColor(c.index), c.rgb) << c.colors << "/" << c.grey << "/" << c.index;
    }
}

TEST(TDisplay, RampRisesInBrightnessInsideEachGroup)
{
    TDisplay d(2, 40, 30, 75, 320, 240, 256, 0, 0);
    // No ramp entry is black, and brightness rises inside each group of five
    // (groups start at 20, 25 ... and, after the shortened magenta group of
    // three, at 218, 223 ... 233; red ends with four entries at 241).
    for (int i = 20; i <= 241; ++i) {
        const TColorRGB c = d.GetPaletteColor(i);
        EXPECT_GT(c.red + c.green + c.blue, 0) << i;
    }
    for (int start : {20, 25, 30, 100, 218, 233}) {
        // Starts over for each group because brightness drops where a new one begins: entry 24
        // adds up to 697, entry 25 to 209.
        int previous = -1;
        for (int i = start; i < start + 5; ++i) {
            const TColorRGB c = d.GetPaletteColor(i);
            const int sum = c.red + c.green + c.blue;
            EXPECT_GT(sum, previous) << i;
            previous = sum;
        }
    }
}

TEST(TDisplay, ColourOfAColourField)
{
    TDisplay d(2, 40, 30, 75, 320, 240, 16, 1, 0);
    // Colour 2 picks entry 2 of the grey palette. Colour 16 is one past the last entry and gives
    // black, like an index out of range.
    EXPECT_EQ(d.GetColorOf(DFColor(2)), Rgb(75, 75, 75));
    EXPECT_EQ(d.GetColorOf(DFColor(16)), Rgb(0, 0, 0));
}

TEST(TDisplay, IndexesOutsideThePaletteAreBlack)
{
    // The index equal to the count is the first one outside. Black here is no neighbouring entry:
    // with 16 colours, stopping at the last entry would give white, and with 2 colours, wrapping
    // round to entry 0 would give white too.
    for (int colors : {2, 16, 256})
        for (int index : {-1, colors, 1000}) {
            TDisplay d(2, 40, 30, 75, 320, 240, colors, 0, 0);
            EXPECT_EQ(d.GetPaletteColor(index), Rgb(0, 0, 0)) << colors << "/" << index;
        }
}

std::uint32_t Le32(const std::vector<std::uint8_t>& b, size_t at)
{
    // Reads four bytes, lowest first, without a bounds check, so the caller checks the size
    // beforehand. The top byte is made unsigned before the shift because 128 or more shifted by 24
    // does not fit an int.
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

TEST(TDisplay, BitmapHeaderAndPalette)
{
    TDisplay mono(1, 20, 4, 100, 120, 32, 2, 0, 0);
    const auto& info = mono.GetBitmapInfo();
    // A header of 40 bytes plus 4 for each colour, so 48 here and 104 with 16 colours. It is an
    // ASSERT because the reads below rely on that size.
    ASSERT_EQ(info.size(), 40u + 2 * 4);
    EXPECT_EQ(Le32(info, 0), 40u);
    EXPECT_EQ(Le32(info, 4), 120u);
    EXPECT_EQ(Le32(info, 8), 32u); // positive: bottom-up
    EXPECT_EQ(info[12] | info[13] << 8, 1);
    // Eight bits per pixel even though this display has just two colours.
    EXPECT_EQ(info[14] | info[15] << 8, 8);
    for (size_t at = 16; at < 40; at += 4)
        EXPECT_EQ(Le32(info, at), 0u) << at;
    // White first, then black; each quad blue, green, red, 0.
    const std::vector<std::uint8_t> quads(info.begin() + 40, info.end());
    EXPECT_EQ(quads, (std::vector<std::uint8_t>{255, 255, 255, 0, 0, 0, 0, 0}));

    TDisplay colour(2, 40, 30, 75, 320, 240, 16, 0, 0);
    // Entry 1 starts at 40 + 1 * 4 = 44.
    const auto& c = colour.GetBitmapInfo();
    ASSERT_EQ(c.size(), 40u + 16 * 4);
    // Entry 1 (0, 0, 128) is stored blue first.
    EXPECT_EQ(c[44], 128);
    EXPECT_EQ(c[45], 0);
    EXPECT_EQ(c[46], 0);
    EXPECT_EQ(colour.GetPalette().version, 0x300);
    ASSERT_EQ(colour.GetPalette().entries.size(), 16u);
    EXPECT_EQ(colour.GetPalette().entries[1].blue, 128);
    EXPECT_EQ(colour.GetPalette().entries[12].red, 255);

    // A default display has no palette at all, so both the header and the entries are empty.
    TDisplay none;
    EXPECT_EQ(none.GetType(), 0);
    EXPECT_TRUE(none.GetBitmapInfo().empty());
    EXPECT_TRUE(none.GetPalette().entries.empty());
}

TEST(TDisplay, AltScreenSizeOnlyOnceDeclared)
{
    TDisplay d(1, 20, 4, 100, 120, 32, 2, 0, 0);
    EXPECT_EQ(d.HasAltScreenSize(), 0);
    d.SetAltScreenSize(20, 4);
    EXPECT_EQ(d.HasAltScreenSize(), 1);
    EXPECT_EQ(d.GetAltScreenColumns(), 20);
    EXPECT_EQ(d.GetAltScreenRows(), 4);
    EXPECT_EQ(d.GetKind(), HW_KIND_DISPLAY);
    EXPECT_EQ(d.GetType(), TDisplay::TYPE_TEXT);
}

TEST(TKey, RangesOfNumbersAndCodes)
{
    // First number 1, count 16, first code 100: the last number is 1 + 16 - 1 = 16 and the last
    // code 100 + 16 - 1 = 115. Both ends belong to the range.
    TKey keys(1, 16, 100);
    EXPECT_EQ(keys.GetLast(), 16);
    EXPECT_TRUE(keys.HasKeys());
    EXPECT_FALSE(keys.Contains(0));
    EXPECT_TRUE(keys.Contains(1));
    EXPECT_TRUE(keys.Contains(16));
    EXPECT_FALSE(keys.Contains(17));
    EXPECT_FALSE(keys.ContainsCode(99));
    EXPECT_TRUE(keys.ContainsCode(100));
    EXPECT_TRUE(keys.ContainsCode(115));
    EXPECT_FALSE(keys.ContainsCode(116));

    // With a count of 0 the range is empty, so not even its own first number 0 is contained.
    TKey none(0, 0, 0);
    EXPECT_FALSE(none.HasKeys());
    EXPECT_FALSE(none.Contains(0));
    EXPECT_EQ(none.GetKind(), HW_KIND_KEYS);
}

TEST(TKey, FunctionKeysAndTheirVariant)
{
    TFKey f(2, 4, 0, 3);
    EXPECT_EQ(f.GetKind(), HW_KIND_FUNCTION_KEYS);
    EXPECT_EQ(f.GetOption(), 3);
    EXPECT_EQ(f.IsVariant(), 0);
    TFKey_K150ET k150(2, 4, 0, 0);
    // Asked through the base class, as code holding a TFKey would do, so the variant's answer must
    // come from an override. The last key is 2 + 4 - 1 = 5.
    const TFKey& asBase = k150;
    EXPECT_EQ(asBase.IsVariant(), 1);
    EXPECT_EQ(asBase.GetLast(), 5);
}

TEST(TFunction, DefaultsAndConstructedValues)
{
    // A default object still carries the value 4 while it is disabled, so the value alone does not
    // tell whether the terminal has the function. Constructing it with a value enables it.
    TTimeChFunction tcDefault;
    EXPECT_EQ(tcDefault.GetValue(), 4);
    EXPECT_EQ(tcDefault.IsEnabled(), 0);
    EXPECT_EQ(tcDefault.GetKind(), HW_KIND_TIME_CHANNELS);
    TTimeChFunction tc(7);
    EXPECT_EQ(tc.GetValue(), 7);
    EXPECT_EQ(tc.IsEnabled(), 1);

    TIndexFunction idxDefault;
    EXPECT_EQ(idxDefault.GetValue(), 0);
    EXPECT_EQ(idxDefault.IsEnabled(), 0);
    TIndexFunction idx(8);
    EXPECT_EQ(idx.GetValue(), 8);
    EXPECT_EQ(idx.IsEnabled(), 1);
    EXPECT_EQ(idx.GetKind(), HW_KIND_INDEX);

    TLed none;
    EXPECT_EQ(none.IsPresent(), 0);
    TLed leds(14);
    EXPECT_EQ(leds.IsPresent(), 1);
    EXPECT_EQ(leds.GetCount(), 14);
    EXPECT_EQ(leds.GetKind(), HW_KIND_LEDS);
}

} // namespace
