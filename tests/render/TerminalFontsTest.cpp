#include "render/TerminalFonts.h"

#include "render/DibUtilities.h"
#include "render/RasterPrimitives.h"
#include "render/ScreenDrawing.h"
#include "render/ScreenFacade.h"
#include "render/TerminalScreen.h"
#include "render/TerminalText.h"
#include "render/TextBoxGeometry.h"
#include "tests/support/FakeRenderModel.h"
#include "tests/support/ModelsByName.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <iconv.h>
#include <map>
#include <string>
#include <vector>

namespace {

// A model whose project may keep Unicode texts, with a glyph set of its own.
struct TerminalFontsTestModel : FakeRenderModel {
    TerminalFontsTestModel() : FakeRenderModel(160, 120, 256) {}
    bool UsesUnicode() override { return unicode; }
    bool GetUnicodeGlyph(unsigned code, unsigned char glyph[32]) override
    {
        auto found = glyphs.find(code);
        if (found == glyphs.end())
            return false;
        std::copy(found->second.begin(), found->second.end(), glyph);
        return true;
    }
    bool unicode = false;
    std::map<unsigned, std::array<unsigned char, 32>> glyphs;
};

struct TerminalFontsTest : ScreenContext, ::testing::Test {
    TerminalFontsTestModel model;
    ColorScreen screen{160, 120, 0};

    TerminalFontsTest()
    {
        ScrSetColorScreen(&screen);
        ScrSetContext(this);
    }
    ~TerminalFontsTest() override
    {
        ScrSetColorScreen(nullptr);
        ScrSetContext(nullptr);
    }
    ColorScreen* GetScreen() override { return &screen; }

    // The bounding box of the pixels of a colour: {x1, y1, x2, y2}, or
    // {-1, ...} when there are none.
    std::array<int, 4> Extent(int color)
    {
        std::array<int, 4> box{-1, -1, -1, -1};
        for (int y = 0; y < screen.GetHeight(); ++y)
            for (int x = 0; x < screen.GetWidth(); ++x)
                if (screen.GetPixel(x, y) == color) {
                    if (box[0] < 0)
                        box = {x, y, x, y};
                    box = {std::min(box[0], x), std::min(box[1], y), std::max(box[2], x), std::max(box[3], y)};
                }
        return box;
    }
    int Count(int color)
    {
        int n = 0;
        for (int y = 0; y < screen.GetHeight(); ++y)
            for (int x = 0; x < screen.GetWidth(); ++x)
                n += screen.GetPixel(x, y) == color;
        return n;
    }
};

// GNU Unifont's 8 x 16 glyph of a character, as the tables took it.
std::vector<int> TerminalFontsTestUnifont(uint32_t code)
{
    std::ifstream in("/usr/share/unifont/unifont.hex");
    char key[8];
    std::snprintf(key, sizeof key, "%04X:", code);
    std::string line;
    while (std::getline(in, line)) {
        if (line.compare(0, 5, key) != 0 || line.size() != 5 + 32)
            continue;
        std::vector<int> rows;
        for (int r = 0; r < 16; ++r)
            rows.push_back(std::stoi(line.substr(5 + 2 * size_t(r), 2), nullptr, 16));
        return rows;
    }
    return {};
}

uint32_t TerminalFontsTestUnicodeOf(int codePage, int byte)
{
    iconv_t cd = iconv_open("UTF-32LE", ("IBM" + std::to_string(codePage)).c_str());
    if (cd == iconv_t(-1))
        return 0;
    char in[1] = {char(byte)};
    unsigned char out[4] = {};
    char* inp = in;
    char* outp = reinterpret_cast<char*>(out);
    size_t inLeft = 1, outLeft = 4;
    iconv(cd, &inp, &inLeft, &outp, &outLeft);
    iconv_close(cd);
    return uint32_t(out[0] | out[1] << 8 | out[2] << 16 | uint32_t(out[3]) << 24);
}

} // namespace

// The sample characters of each code page: the code page's own character
// (by the C library's conversion) with the source font's glyph.
TEST_F(TerminalFontsTest, EachCodePageHoldsItsOwnCharacters)
{
    struct Case {
        int codePage, byte;
        uint32_t unicode;
    };
    const Case cases[] = {
        {850, 0x8E, 0x00C4}, {852, 0xA5, 0x0105}, {866, 0x80, 0x0410}, {869, 0xA4, 0x0391}, {437, 0xB3, 0x2502},
    };
    for (const Case& c : cases) {
        SelectCodePage(c.codePage);
        EXPECT_EQ(TerminalFontsTestUnicodeOf(c.codePage, c.byte), c.unicode);
        const std::vector<int> source = TerminalFontsTestUnifont(c.unicode);
        ASSERT_EQ(source.size(), 16u) << c.codePage;
        const uint8_t* glyph = GetFamilyGlyph(kGlyph8x16, c.byte);
        ASSERT_NE(glyph, nullptr);
        for (int r = 0; r < 16; ++r)
            EXPECT_EQ(glyph[r], source[size_t(r)]) << "code page " << c.codePage << " row " << r;
        // The other families have ink for it too, inside their own width.
        EXPECT_NE(GetFamilyGlyph(kGlyph8x8, c.byte)[2] | GetFamilyGlyph(kGlyph8x8, c.byte)[4], 0);
        for (int r = 0; r < 8; ++r)
            EXPECT_EQ(GetFamilyGlyph(kGlyph6x8, c.byte)[r] & 0xC1, 0) << c.codePage;
        EXPECT_EQ(GetFamilyGlyph(kGlyph6x8, c.byte)[7], 0);
        for (int r = 0; r < 5; ++r)
            EXPECT_EQ(GetFamilyGlyph(kGlyph5x5, c.byte)[r] & 0xF0, 0) << c.codePage;
    }
    // The 8 x 8 Cyrillic capitals Ge and Ef of code page 866 are their own
    // letters, not box-drawing pieces: Ge has a full top bar and a bare
    // stem, Ef a stem through its middle.
    SelectCodePage(866);
    const uint8_t* ge = GetFamilyGlyph(kGlyph8x8, 0x83);
    EXPECT_GE(__builtin_popcount(ge[0]), 5);
    EXPECT_EQ(ge[3] & 0x0F, 0);
    const uint8_t* ef = GetFamilyGlyph(kGlyph8x8, 0x94);
    EXPECT_NE(ef[0], 0);
    // Other pages show other characters at the same byte.
    SelectCodePage(866);
    const uint8_t* cyrillic = GetFamilyGlyph(kGlyph8x16, 0x80);
    SelectCodePage(850);
    EXPECT_NE(std::vector<uint8_t>(cyrillic, cyrillic + 16),
              std::vector<uint8_t>(GetFamilyGlyph(kGlyph8x16, 0x80), GetFamilyGlyph(kGlyph8x16, 0x80) + 16));
    // An unknown code page keeps the selection.
    SelectCodePage(1252);
    EXPECT_EQ(GetSelectedCodePage(), 850);
    EXPECT_EQ(GetFamilyGlyph(kGlyph8x8, 31), nullptr);
    EXPECT_EQ(GetFamilyGlyph(kGlyph8x8, 255), nullptr);
}

// Every table as a sheet of 16 x 8 glyphs, for the eye: kept in
// glyph-sheets/ under PNF_SHOT_DIR when a run asks for pictures.
TEST_F(TerminalFontsTest, EveryTableMakesAGlyphSheet)
{
    const PictureFolder folder("glyph-sheets");
    const int fonts[] = {0, 1, 2, 3};
    const char* names[] = {"5x5", "6x8", "8x8", "8x16"};
    for (int page : {0, 437, 850, 852, 866, 869}) {
        if (page)
            SelectCodePage(page);
        for (int family = 0; family < 4; ++family) {
            int width = 0, height = 0;
            GetFontCellSize(fonts[family], width, height);
            ColorScreen sheet(16 * (width + 2), 8 * (height + 2), 0);
            ScrSetColorScreen(&sheet);
            screen.Clear();
            const int first = page ? 128 : 32, last = page ? 254 : 127;
            for (int ch = first; ch <= last; ++ch) {
                const int cell = ch - first;
                DrawOemChar(1 + cell % 16 * (width + 2), 1 + cell / 16 * (height + 2), unsigned(ch), fonts[family], 254,
                            255);
            }
            const std::string name = std::string(page ? "cp" + std::to_string(page) : "base") + "-" + names[family];
            EXPECT_EQ(SaveDibFile(sheet.GetBitmap(), (folder / (name + ".bmp")).c_str()), 0) << name;
            EXPECT_TRUE(sheet.IsChanged()) << name;
        }
    }
    ScrSetColorScreen(&screen);
}

// Two characters of font 4 take 2 x 16 pixels; their visible extent
// leaves the gap (2, 1) blank.
TEST_F(TerminalFontsTest, TheCellsAndGapsOfADoubleWidthText)
{
    DrawText(0, 0, "AB", 4, 5, 9);
    EXPECT_EQ(Extent(5)[0], 0);
    EXPECT_EQ(Extent(5)[1], 0);
    EXPECT_EQ(Extent(5)[3], 7);
    EXPECT_EQ(screen.GetPixel(31, 3), 5);
    const std::array<int, 4> ink = Extent(9);
    EXPECT_LE(ink[2], 29);
    EXPECT_LE(ink[3], 6);
    EXPECT_GE(ink[2], 16);
    int width = 0, height = 0, gx = 0, gy = 0;
    GetFontCellSize(4, width, height);
    GetFontCellGap(4, gx, gy);
    EXPECT_EQ(2 * width - gx, 30);
    EXPECT_EQ(height - gy, 7);
    // Each stored pixel is two wide: every ink run has an even length.
    for (int y = 0; y < 8; ++y) {
        int run = 0;
        for (int x = 0; x <= 32; ++x) {
            if (screen.GetPixel(x, y) == 9) {
                ++run;
            } else {
                EXPECT_EQ(run % 2, 0) << "row " << y;
                run = 0;
            }
        }
    }
}

TEST_F(TerminalFontsTest, AlignedTexts)
{
    // Between 10 and 20 a text wider than the room starts at 10.
    DrawTextBetween(10, 20, 30, "ABCDEFGH", 2, 5, 9);
    EXPECT_EQ(Extent(5)[0], 10);
    EXPECT_EQ(Extent(5)[2], 10 + 64 - 1);
    screen.Clear();
    // A short one is centred: (10 + 50) / 2 - (16 - 1) / 2 = 23.
    DrawOemTextBetween(10, 50, 30, "AB", 2, 5, 9);
    EXPECT_EQ(Extent(5)[0], 23);
    screen.Clear();
    // Centred both ways on (80, 60): 80 - (24 - 1) / 2, 60 - (16 - 2) / 2.
    DrawTextCentred(80, 60, "ABC", 3, 5, 9);
    EXPECT_EQ(Extent(5)[0], 69);
    EXPECT_EQ(Extent(5)[1], 53);
    screen.Clear();
    DrawTextCentredX(80, 60, "ABC", 3, 5, 9);
    EXPECT_EQ(Extent(5)[0], 68);
    EXPECT_EQ(Extent(5)[1], 60);
    screen.Clear();
    // A framed text: the frame around depth + 1 pixels of room.
    DrawFramedText(10, 10, "AB", 2, 7, 1, 2, 1);
    EXPECT_EQ(screen.GetPixel(10, 10), 15);
    EXPECT_EQ(screen.GetPixel(10 + 4 + 16, 10 + 4 + 8), 8);
    EXPECT_EQ(Extent(1)[0], 13);
}

TEST_F(TerminalFontsTest, AStyleAddsRowsAboveAndBelow)
{
    TextStyle* style = NewTextStyle(2, 2, 4);
    ASSERT_NE(style, nullptr);
    TextStyle* previous = SelectTextStyle(style);
    EXPECT_NE(previous, nullptr);
    int width = 0, height = 0;
    GetFontCellSize(2, width, height);
    EXPECT_EQ(height, 14);
    EXPECT_EQ(GetCurrentTextStyle().lineHeight, 14);
    EXPECT_EQ(GetCurrentTextStyle().glyphBottom, 10);
    EXPECT_EQ(GetCurrentTextStyle().rows, 120 / 14);

    SelectCodePage(437);
    DrawOemChar(20, 20, ' ', 2, 5, 9);
    EXPECT_EQ(Extent(5), (std::array<int, 4>{20, 22, 27, 29}));
    DrawOemChar(40, 20, 0xDB, 2, 254, 9); // the full block
    EXPECT_EQ(Extent(9)[1], 23);

    EXPECT_EQ(SelectTextStyle(previous), style);
    EXPECT_EQ(SelectTextStyle(nullptr), nullptr);
    GetFontCellSize(2, width, height);
    EXPECT_EQ(height, 8);
}

TEST_F(TerminalFontsTest, EightStyleSlots)
{
    std::vector<TextStyle*> made;
    for (int i = 0; i < 7; ++i)
        made.push_back(NewTextStyle(1, i, 0));
    for (TextStyle* s : made)
        EXPECT_NE(s, nullptr);
    EXPECT_EQ(NewTextStyle(1, 0, 0), nullptr);
    EXPECT_EQ(NewTextStyle(1, 0, 0), nullptr);

    SelectTextStyle(made[2]);
    EXPECT_EQ(FreeTextStyle(made[2]), 0);
    EXPECT_EQ(FreeTextStyle(made[4]), 1);
    EXPECT_EQ(NewTextStyle(3, 300, 1), made[4]);
    EXPECT_EQ(made[4]->above, 44);

    ResetTextStyles();
    EXPECT_EQ(GetCurrentTextStyle().style.font, 2);
    EXPECT_EQ(GetCurrentTextStyle().lineHeight, 8);
    EXPECT_NE(NewTextStyle(1, 0, 0), nullptr);
}

// Font 6 draws each stored pixel as a 4 x 2 block.
TEST_F(TerminalFontsTest, TheLargestFontBlowsUpEachPixel)
{
    SelectCodePage(437);
    DrawOemChar(0, 0, 0xDB, 6, 254, 9);
    const uint8_t* glyph = GetFamilyGlyph(kGlyph8x16, 0xDB);
    int expected = 0;
    for (int r = 0; r < 16; ++r)
        for (int c = 0; c < 8; ++c)
            expected += (glyph[r] >> (7 - c)) & 1;
    EXPECT_EQ(Count(9), 8 * expected);
    DrawOemChar(40, 0, 'A', 9, 5, 9);
    EXPECT_EQ(Count(5), 0);
}

// In Unicode mode each character comes from its 16 x 16 glyph, reduced to
// the font; a character without a glyph draws nothing.
TEST_F(TerminalFontsTest, UnicodeCharactersAreReducedToTheFont)
{
    model.unicode = true;
    std::array<unsigned char, 32> column7{}, column6{}, full{};
    for (int r = 0; r < 16; ++r) {
        column7[2 * size_t(r)] = 0x01;
        column6[2 * size_t(r)] = 0x02;
        full[2 * size_t(r)] = full[2 * size_t(r) + 1] = 0xFF;
    }
    model.glyphs[0x0101] = column7;
    model.glyphs[0x0102] = column6;
    model.glyphs[0x2588] = full;

    struct Case {
        int font;
        unsigned code;
        int pixels;
        std::array<int, 4> extent;
    };
    const Case cases[] = {
        {0, 0x0101, 0, {-1, -1, -1, -1}},  {0, 0x0102, 5, {12, 9, 12, 13}},  {1, 0x2588, 48, {10, 9, 15, 16}},
        {2, 0x2588, 64, {10, 9, 17, 16}},  {3, 0x0101, 16, {13, 9, 13, 24}}, {4, 0x2588, 128, {10, 9, 25, 16}},
        {5, 0x2588, 256, {10, 9, 25, 24}}, {6, 0x0102, 64, {22, 9, 23, 40}}, {2, 0x4E00, 0, {-1, -1, -1, -1}},
    };
    for (const Case& c : cases) {
        screen.Clear();
        DrawChar(10, 10, c.code, c.font, 5, 9);
        EXPECT_EQ(Count(9), c.pixels) << "font " << c.font << " code " << c.code;
        EXPECT_EQ(Extent(9), c.extent) << "font " << c.font << " code " << c.code;
        EXPECT_EQ(Count(5), 0);
    }
    // A text draws the background for the whole run.
    screen.Clear();
    const uint16_t text[] = {0x2588, 0x4E00, 0};
    DrawText(10, 10, text, 2, 5, 9);
    EXPECT_EQ(Extent(5)[2] == 25 || Extent(9)[2] == 25 || screen.GetPixel(25, 10) == 5, true);
    EXPECT_EQ(screen.GetPixel(25, 12), 5);
}

// One character in a 40 x 40 box scales the 8 x 16 glyph and draws its ink
// in horizontal runs (not clipped like single pixels); a small box puts
// pixels one by one.
TEST_F(TerminalFontsTest, ScaledTextPicksItsSourceAndItsWayOfDrawing)
{
    SelectCodePage(437);
    ScrSetColorClip(0, 0, 0, 0);
    DrawTextScaled(10, 10, "\xDB", 254, 9, 49, 49, 0, 0);
    const uint8_t* glyph = GetFamilyGlyph(kGlyph8x16, 0xDB);
    for (int i = 0; i < 40; ++i)
        for (int j = 0; j < 40; ++j)
            ASSERT_EQ(screen.GetPixel(10 + j, 10 + i) == 9, ((glyph[i * 16 / 40] >> (7 - j * 8 / 40)) & 1) != 0)
                << i << ", " << j;
    screen.Clear();
    DrawTextScaled(10, 10, "\xDB", 254, 9, 19, 19, 0, 0);
    EXPECT_EQ(Count(9), 0);
    ScrClearColorClip();
    DrawTextScaled(10, 10, "\xDB", 254, 9, 19, 19, 0, 0);
    EXPECT_GT(Count(9), 0);
    EXPECT_LE(Extent(9)[2], 19);

    // An empty text: the background and nothing else.
    screen.Clear();
    DrawTextScaled(10, 10, "", 5, 9, 19, 19, 0, 0);
    DrawTextFitted(30, 10, "", 127, 5, 9, 39, 19, 0, 4);
    EXPECT_EQ(Count(5), 200);
    EXPECT_EQ(Count(9), 0);
}

TEST_F(TerminalFontsTest, ScaledTextStylesUnderlineAndItalic)
{
    SelectCodePage(437);
    // Style 1: a grey copy up and left, the text down and right.
    DrawTextScaled(10, 10, "\xDB", 254, 1, 52, 52, 0, 1);
    EXPECT_EQ(screen.GetPixel(10, 10 + 20), 8);
    EXPECT_EQ(screen.GetPixel(52, 30), 1);
    screen.Clear();
    // Style 6 is style 3 with the shades exchanged: dark up and left.
    DrawTextScaled(10, 10, "\xDB", 254, 1, 52, 52, 0, 6);
    EXPECT_EQ(screen.GetPixel(10, 30), 0);
    EXPECT_EQ(screen.GetPixel(52, 30), 9);
    screen.Clear();
    // Underlined: n = 40 / 16 = 2 rows from y1 + 40 - 3.
    DrawTextScaled(10, 10, "_", 254, 1, 49, 49, 0, 0x40);
    EXPECT_EQ(screen.GetPixel(10, 47), 1);
    EXPECT_EQ(screen.GetPixel(49, 48), 1);
    screen.Clear();
    // Italic: the top row is shifted right by 20, the cell 20 narrower.
    DrawTextScaled(10, 10, "\xDB", 254, 1, 49, 49, 0, 0x80);
    const std::array<int, 4> ink = Extent(1);
    EXPECT_GE(ink[2], 10 + 20);
    EXPECT_LE(ink[2], 49);
}

TEST_F(TerminalFontsTest, TextHelpers)
{
    char text[200];
    TextCopy(text, "ab  ");
    TextTrimRight(text, text);
    EXPECT_STREQ(text, "ab");
    TextAppendN(text, "cdef", 2);
    EXPECT_STREQ(text, "abcd");
    EXPECT_LT(TextCompare("abc", "abd"), 0);
    EXPECT_EQ(TextCompare("abc", "abc"), 0);
    EXPECT_GT(TextCompare("\x81", "z"), 0);
    char copy[4] = {'x', 'x', 'x', 'x'};
    TextCopyN(copy, "abcdef", 3);
    EXPECT_EQ(copy[3], 'x');
    TextFill(copy, '-', 2);
    EXPECT_EQ(std::string(copy, 4), "--cx");

    struct Case {
        unsigned oem, unicode;
    };
    for (const Case& c : {Case{0x81, 0xFC}, Case{0x8E, 0xC4}, Case{0xD9, 0x2518}, Case{0xAF, 0xBB}}) {
        EXPECT_EQ(OemCharToUnicode(c.oem), c.unicode);
        EXPECT_EQ(UnicodeCharToOem(c.unicode), c.oem);
    }
    EXPECT_EQ(OemCharToUnicode(0x82), 0x82u);
    EXPECT_EQ(UnicodeCharToOem(0x1234), 0x34u);

    // In Unicode mode the conversions stop at their buffers' lengths.
    model.unicode = true;
    const std::string longText(199, 'a');
    uint16_t wide[kTextToWideMax + 8];
    std::fill(std::begin(wide), std::end(wide), uint16_t(0xEEEE));
    TextToWide(wide, longText.c_str());
    EXPECT_EQ(TextLength(wide), kTextToWideMax);
    EXPECT_EQ(wide[kTextToWideMax + 1], 0xEEEE);
    char narrow[kTextFromWideMax + 8];
    std::fill(std::begin(narrow), std::end(narrow), 'z');
    TextFromWide(narrow, wide);
    EXPECT_EQ(std::string(narrow).size(), size_t(kTextFromWideMax));
    EXPECT_EQ(narrow[kTextFromWideMax + 1], 'z');
    const char umlaut[] = "\x8E";
    TextToWide(wide, umlaut);
    EXPECT_EQ(wide[0], 0xC4);
    EXPECT_EQ(wide[1], 0);
}

// Scales: ticks from either end, labels, the widest label, and degenerate
// settings that draw nothing.
TEST_F(TerminalFontsTest, ScalesDrawTicksAndLabels)
{
    ScaleRecord scale;
    scale.x1 = 10;
    scale.x2 = 110;
    scale.y1 = scale.y2 = 60;
    scale.min = 0;
    scale.max = 3;
    scale.minorStep = 1;
    scale.direction = 2;
    scale.color = 9;
    EXPECT_EQ(DrawScale(scale), 0);
    for (int x : {10, 43, 77, 110}) {
        EXPECT_EQ(screen.GetPixel(x, 58), 9) << x;
        EXPECT_EQ(screen.GetPixel(x, 59), 9) << x;
    }
    EXPECT_EQ(Count(9), 8);
    screen.Clear();
    // Rounding shows which end the ticks count from.
    scale.x2 = 20;
    scale.max = 4;
    for (int direction : {2, 3}) {
        screen.Clear();
        scale.direction = uint8_t(direction);
        DrawScale(scale);
        for (int x : direction == 2 ? std::array<int, 5>{10, 13, 15, 18, 20} : std::array<int, 5>{10, 12, 15, 17, 20})
            EXPECT_EQ(screen.GetPixel(x, 59), 9) << direction << ": " << x;
        EXPECT_EQ(Count(9), 10);
    }

    // Degenerate settings draw nothing.
    screen.Clear();
    ScaleRecord flat = scale;
    flat.max = flat.min;
    flat.majorStep = 1;
    EXPECT_EQ(DrawScale(flat), 0);
    ScaleRecord wide = scale;
    wide.minorStep = 5;
    wide.majorStep = 6;
    EXPECT_EQ(DrawScale(wide), 0);
    ScaleRecord dense = scale;
    dense.max = 256;
    dense.minorStep = 1;
    EXPECT_EQ(DrawScale(dense), 0);
    ScaleRecord unknown = scale;
    unknown.direction = 5;
    unknown.majorStep = 1;
    EXPECT_EQ(DrawScale(unknown), 0);
    EXPECT_EQ(Count(9), 0);
}

TEST_F(TerminalFontsTest, AVerticalScaleWritesZeroForTheSumThatCancels)
{
    ScaleRecord scale;
    scale.x1 = scale.x2 = 50;
    scale.y1 = 10;
    scale.y2 = 110;
    scale.min = -10;
    scale.max = 10;
    scale.majorStep = 5;
    scale.direction = 1;
    scale.font = 1;
    scale.color = 9;
    EXPECT_EQ(DrawScale(scale), 3);
    // Major ticks three pixels left of the axis at every 25 pixels.
    for (int y : {10, 35, 60, 85, 110})
        for (int x : {47, 48, 49})
            EXPECT_EQ(screen.GetPixel(x, y), 9) << x << ", " << y;

    // The labels, drawn by hand beside a copy of the ticks, give the same
    // screen.
    ColorScreen expected(160, 120, 0);
    ScrSetColorScreen(&expected);
    const char* labels[] = {"-10", "-5", "0", "5", "10"};
    for (int i = 0; i < 5; ++i) {
        const int y = 10 + 25 * i;
        for (int x : {47, 48, 49})
            ScrPutPixel(x, y, 9);
        DrawOemText(50 - int(std::strlen(labels[i])) * 6 - 4, y - 4 + 1, labels[i], 1, 254, 9);
    }
    ScrSetColorScreen(&screen);
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 160; ++x)
            ASSERT_EQ(screen.GetPixel(x, y), expected.GetPixel(x, y)) << x << ", " << y;

    // Steps whose sum is not exactly zero in single precision still label
    // the middle 0 on a vertical scale.
    screen.Clear();
    scale.min = -0.3f;
    scale.max = 0.3f;
    scale.majorStep = 0.1f;
    EXPECT_EQ(DrawScale(scale), 4);
}

// The installed drawing reaches the primitives and the fonts; the 8-bit
// preview texts are widened in a Unicode project.
TEST_F(TerminalFontsTest, TheScreenDrawingDrawsRasterAndText)
{
    ScreenDrawing drawing;
    drawing.SetLineWidth(3);
    EXPECT_EQ(GetLineWidth(), 3);
    drawing.DrawLine(10, 10, 20, 10, 9);
    EXPECT_EQ(Extent(9), (std::array<int, 4>{10, 9, 20, 11}));
    drawing.SetLineWidth(1);
    screen.Clear();
    drawing.DrawScale(10, 60, 110, 60, 0, 100, 0, 50, 4, 0, 0, 1, 9);
    EXPECT_EQ(screen.GetPixel(60, 63), 9);
    EXPECT_GT(Count(9), 9);

    screen.Clear();
    model.unicode = true;
    std::array<unsigned char, 32> full{};
    full.fill(0xFF);
    model.glyphs[0xC4] = full;
    // A project of Unicode texts hands its texts over in 16 bits.
    const char16_t umlauts[] = u"\u00C4\u00C4";
    drawing.DrawColorTextC(10, 10, reinterpret_cast<const char*>(umlauts), 5, 254, 9);
    EXPECT_EQ(Count(9), 2 * 256);
    screen.Clear();
    model.unicode = false;
    drawing.DrawScreenText(10, 10, "\xDB", 9);
    EXPECT_EQ(Extent(9)[0], 10);
}

// The models from the 90 on select the fonts' code page; older ones keep
// the selection.
TEST_F(TerminalFontsTest, ModelsSelectTheCodePageOfTheirFonts)
{
    SelectCodePage(437);
    MakeModel("VOX50_230")->SelectCodePage(866);
    EXPECT_EQ(GetSelectedCodePage(), 437);
    for (const char* name : {"VOX90_100", "VOXK700_100", "VOXK300_100"}) {
        SelectCodePage(437);
        MakeModel(name)->SelectCodePage(852);
        EXPECT_EQ(GetSelectedCodePage(), 852) << name;
    }
}
