// Drawing library A's text-like objects: the texts each object shows, the
// geometry of tables, key boxes, touch keys and the system monitor, the
// bounded texts and empty tables, and every object in both halves on a
// 320 x 240 screen saved for a look.

#include "render/DrawLibATextObjects.h"

#include "render/DibUtilities.h"
#include "render/DrawLibB.h"
#include "render/RasterGeometry.h"
#include "render/ScreenDrawing.h"
#include "render/ScreenFacade.h"
#include "render/TerminalFonts.h"
#include "render/TerminalScreen.h"
#include "tests/support/FakeRenderModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// A model whose message-library table 7 has a longest text of 9 and whose
// language tool answers a current table.
class TextObjectsTestModel : public FakeRenderModel {
public:
    using FakeRenderModel::FakeRenderModel;
    int GetLibraryTextLength(int number) override { return number == 7 ? 9 : 0; }
    int QueryCurrentLanguageTable() override { return languageTable; }
    bool GetDateTimeFormats(CString& date, CString& time) override
    {
        date = dateFormat;
        time = timeFormat;
        return !date.IsEmpty();
    }
    // The 16 colours of the colour terminals first, for a look.
    std::vector<RGBQUAD> GetDisplayColors() override
    {
        static const RGBQUAD kLook[16] = {{0, 0, 0, 0},     {170, 0, 0, 0},    {0, 170, 0, 0},    {170, 170, 0, 0},
                                          {0, 0, 170, 0},   {170, 0, 170, 0},  {0, 85, 170, 0},   {170, 170, 170, 0},
                                          {85, 85, 85, 0},  {255, 85, 85, 0},  {85, 255, 85, 0},  {255, 255, 85, 0},
                                          {85, 85, 255, 0}, {255, 85, 255, 0}, {85, 255, 255, 0}, {255, 255, 255, 0}};
        std::vector<RGBQUAD> table = FakeRenderModel::GetDisplayColors();
        std::copy(std::begin(kLook), std::end(kLook), table.begin());
        return table;
    }
    int languageTable = -1;
    CString dateFormat, timeFormat;
};

struct DrawLibATextObjectsTest : ScreenContext, ::testing::Test {
    TextObjectsTestModel model{320, 240, 256};
    std::unique_ptr<ColorScreen> screen = std::make_unique<ColorScreen>(320, 240, 0);

    DrawLibATextObjectsTest()
    {
        ScrSetColorScreen(screen.get());
        ScrSetContext(this);
    }
    ~DrawLibATextObjectsTest() override
    {
        ScrSetColorScreen(nullptr);
        ScrSetContext(nullptr);
        SetPixelModeA(1);
    }
    ColorScreen* GetScreen() override { return screen.get(); }
    void Resize(int w, int h)
    {
        model.width = w;
        model.height = h;
        screen = std::make_unique<ColorScreen>(w, h, 0);
        ScrSetColorScreen(screen.get());
    }
    // The pixels of a rectangle as rows of '#' (the colour) and '.'.
    std::string Rows(int x1, int y1, int x2, int y2, int color)
    {
        std::string s;
        for (int y = y1; y <= y2; ++y) {
            for (int x = x1; x <= x2; ++x)
                s += screen->GetPixel(x, y) == color ? '#' : '.';
            s += '\n';
        }
        return s;
    }
    int Count(int x1, int y1, int x2, int y2, int color)
    {
        int n = 0;
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x)
                n += screen->GetPixel(x, y) == color;
        return n;
    }
    // What a text of the built-in 8 x 8 font looks like at (0, 0) in
    // colour 9, on a clear screen.
    std::string Looks(const char* text, int x2 = 120)
    {
        screen->Clear();
        DrawJumpAC(0, 0, x2, 20, 2, 0, 0, text, 0, 254, 9, 0);
        std::string s = Rows(0, 0, x2, 9, 9);
        screen->Clear();
        return s;
    }
};

TEST_F(DrawLibATextObjectsTest, EachObjectShowsItsText)
{
    // (object, what it shows), drawn in the colour half with font 2 at the
    // top-left corner, in colour 9 on no box.
    const char* const choices[8] = {nullptr, "", nullptr, "FOURTH", "FIFTH", nullptr, nullptr, nullptr};
    struct Case {
        const char* name;
        std::function<void()> draw;
        const char* shows;
    };
    const Case cases[] = {
        {"digital text, empty off text", [] { DrawDigTextAC(0, 0, 120, 20, 2, 0, 0, "", "ON", 0, 254, 9, 0); }, "ON"},
        {"digital text, off text", [] { DrawDigTextAC(0, 0, 120, 20, 2, 0, 0, "OFF", "ON", 0, 254, 9, 0); }, "OFF"},
        {"multiple choice, first three missing",
         [&] { DrawMultipleChoiceAC(0, 0, 120, 20, 2, 0, 0, choices, 0, 254, 9, 0); }, "FOURTH"},
        {"library text, length of table 7", [] { DrawLibTextAC(0, 0, 120, 20, 2, 0, 0, 7, 0, 254, 9, 0); },
         "LLLLLLLLL"},
        {"library text, given length", [] { DrawLibTextAC(0, 0, 120, 20, 2, 3, 0, 7, 0, 254, 9, 0); }, "LLL"},
        {"ascii input", [] { DrawAsciiAC(0, 0, 120, 20, 2, 4, 0, 0, 254, 9, 0); }, "AAAA"},
        {"ascii input, right", [] { DrawAsciiAC(0, 0, 120, 20, 2, 4, 2, 0, 254, 9, 0); }, "AAAA"},
        {"analog numeric, offset 2.5",
         [] {
             ValueFormatA f;
             f.width = 6, f.decimals = 1, f.offset = 2.5f;
             DrawAnaNumericAC(0, 0, 120, 20, 2, f, 0, 0, 0, 254, 9, 0);
         },
         "---2.5"},
        {"analog numeric, zero fill",
         [] {
             ValueFormatA f;
             f.width = 6, f.decimals = 1, f.offset = -2.5f;
             DrawAnaNumericAC(0, 0, 120, 20, 2, f, 1, 0, 0, 254, 9, 0);
         },
         "-002.5"},
    };
    for (const Case& c : cases) {
        screen->Clear();
        c.draw();
        const std::string drawn = Rows(0, 0, 120, 9, 9);
        EXPECT_EQ(drawn, Looks(c.shows)) << c.name;
    }
    // The alarm banner's text is black on a coloured box, white on black.
    screen->Clear();
    DrawAlarmBannerAC(0, 0, 120, 20, 2, 3, 0, 4, 0);
    EXPECT_GT(Count(0, 0, 23, 7, 0), 0);
    EXPECT_GT(Count(0, 0, 23, 7, 4), 0);
    screen->Clear();
    DrawAlarmBannerAC(0, 0, 120, 20, 2, 3, 0, 0, 0);
    EXPECT_GT(Count(0, 0, 23, 7, 15), 0);
}

TEST_F(DrawLibATextObjectsTest, AClockShowsTheTimeItIsGiven)
{
    model.dateFormat = "YY-MM-DD";
    model.timeFormat = "HH:MM";
    DateTimeB when{};
    when.year = 2026, when.month = 12, when.day = 14, when.hour = 13, when.minute = 5, when.second = 9;
    const CString text = FormatClockTextA(0, 0, 1, 0, &when);
    screen->Clear();
    DrawDigitalClockAC(0, 0, 120, 20, 2, 0, 0, 1, 0, 0, 0, 254, 9, 0, &when);
    EXPECT_EQ(text, "13:05");
    EXPECT_EQ(Rows(0, 0, 120, 9, 9), Looks("13:05"));
    // In 12-hour mode with the date.
    screen->Clear();
    DrawDigitalClockAC(0, 0, 160, 20, 2, 0, 1, 1, 1, 0, 0, 254, 9, 0, &when);
    EXPECT_EQ(Rows(0, 0, 160, 9, 9), Looks("26-12-14  1:05p", 160));
}

TEST_F(DrawLibATextObjectsTest, LongTextsStopAtTheBoxesRoom)
{
    // A length beyond the box's room draws its 48 (pattern) or 101
    // (colour) characters and no more.
    Resize(1200, 40);
    DrawAlarmBannerA(0, 0, 1199, 30, 1, 500, 0, 0);
    int right = 0;
    for (int x = 0; x < 1200; ++x)
        if (Count(x, 0, x, 10, 1) > 0)
            right = x;
    EXPECT_LT(right, 48 * 6);
    EXPECT_GE(right, 47 * 6);
    screen->Clear();
    DrawLibTextAC(0, 0, 1199, 30, 0, 500, 0, 7, 0, 254, 9, 0);
    right = 0;
    for (int x = 0; x < 1200; ++x)
        if (Count(x, 0, x, 10, 9) > 0)
            right = x;
    int cw = 0, ch = 0;
    GetFontCellSize(0, cw, ch);
    EXPECT_LT(right, 101 * cw);
    EXPECT_GE(right, 100 * cw);
}

TEST_F(DrawLibATextObjectsTest, NumericTableCells)
{
    // (framed, columns, rows, x2 - x1, y2 - y1) -> the first two cells'
    // left edges and the box width and height.
    struct Case {
        bool framed;
        int columns, rows, w, h;
        int left0, left1, boxWidth, top1, boxHeight;
    };
    const Case cases[] = {
        {true, 3, 2, 98, 48, 6, 36, 26, 26, 16},
        {false, 3, 2, 98, 48, 2, 34, 28, 26, 20},
        {true, 1, 1, 20, 20, 6, 6, 8, 6, 8},
    };
    for (const Case& c : cases) {
        int l = 0, t = 0, r = 0, b = 0, l1 = 0, t1 = 0, r1 = 0, b1 = 0;
        ASSERT_TRUE(GetTableCellBoxA(0, 0, c.w, c.h, c.framed, c.columns, c.rows, 0, 0, l, t, r, b));
        GetTableCellBoxA(0, 0, c.w, c.h, c.framed, c.columns, c.rows, std::min(1, c.rows - 1),
                         std::min(1, c.columns - 1), l1, t1, r1, b1);
        EXPECT_EQ(l, c.left0) << c.w;
        EXPECT_EQ(l1, c.left1) << c.w;
        EXPECT_EQ(r - l, c.boxWidth) << c.w;
        EXPECT_EQ(t1, c.top1) << c.w;
        EXPECT_EQ(b - t, c.boxHeight) << c.w;
    }
    int l = 0, t = 0, r = 0, b = 0;
    EXPECT_FALSE(GetTableCellBoxA(0, 0, 98, 48, true, 0, 2, 0, 0, l, t, r, b));
    EXPECT_FALSE(GetTableCellBoxA(0, 0, 98, 48, true, 3, 0, 0, 0, l, t, r, b));

    // Drawn: each cell's box in the cell colour, 30 pixels apart.
    NumericTableA table;
    table.format.width = 3;
    table.columns = 3;
    table.rows = 2;
    DrawNumericTableAC(10, 10, 108, 58, 0, table, 1, 5, 9, 0);
    for (int j = 0; j < 3; ++j) {
        EXPECT_EQ(Count(10 + 6 + 30 * j, 18, 10 + 6 + 30 * j + 26, 18, 5) +
                      Count(10 + 6 + 30 * j, 18, 10 + 6 + 30 * j + 26, 18, 9),
                  27)
            << j;
        EXPECT_GT(Count(16 + 30 * j, 16, 42 + 30 * j, 30, 9), 0) << j;
    }
    // No columns or no rows: nothing at all, frame included.
    screen->Clear();
    table.columns = 0;
    DrawNumericTableAC(10, 10, 108, 58, 0, table, 1, 5, 9, 0);
    DrawNumericTableA(10, 10, 108, 58, 0, table, 1, 0);
    table.columns = 3;
    table.rows = 0;
    DrawNumericTableAC(10, 10, 108, 58, 0, table, 1, 5, 9, 0);
    EXPECT_EQ(Count(0, 0, 319, 239, 0), 320 * 240);
}

TEST_F(DrawLibATextObjectsTest, KeyBoxRowsByDisplayHeight)
{
    // (display height) -> rows of the colour key box.
    for (auto [height, rows] : {std::pair{240, 4}, std::pair{480, 6}, std::pair{200, 3}}) {
        Resize(320, height);
        EXPECT_EQ(GetKeyBoxRows(), rows) << height;
    }
    // On a 480-pixel display: 6 buttons of 80 pixels; the seventh is not
    // drawn.
    Resize(320, 480);
    DrawKeyBoxAC(10, 0, 60, 8, 7);
    for (int i = 0; i < 6; ++i) {
        EXPECT_NE(screen->GetPixel(10, i * 80), 0) << i;
        EXPECT_NE(screen->GetPixel(10, i * 80 + 79), 0) << i;
    }
    // No more buttons than the count.
    screen->Clear();
    DrawKeyBoxAC(10, 0, 60, 2, 7);
    EXPECT_NE(screen->GetPixel(10, 159), 0);
    EXPECT_EQ(screen->GetPixel(10, 160), 0);
}

TEST_F(DrawLibATextObjectsTest, PlacingInAKey)
{
    // (shape, alignment) in a 60 x 40 key at (100, 50) with a 20 x 10 block
    // -> the block's corner.
    struct Case {
        int shape, align, x, y;
    };
    const Case cases[] = {
        {0, 4, 120, 65},
        {0, 0, 100, 50},
        {0, 2, 140, 50},
        {0, 6, 100, 80},
        {0, 8, 140, 80},
        {1, 1, 120, 50},
        {1, 7, 120, 80},
        // A round key pulls its corners in: gx 30, gy 20.
        {2, 4, 120, 65},
        {2, 0, 100 + 30 + ScaleByCos(30, 675), 50 + 20 + ScaleBySin(20, 675)},
        {2, 8, 140 + ScaleByCos(30, 135) - 30, 80 - 20 + ScaleBySin(20, 135)},
    };
    for (const Case& c : cases) {
        int x1 = 100, y1 = 50, x2 = 160, y2 = 90;
        PlaceInKeyAC(x1, y1, x2, y2, 20, 10, c.align, c.shape);
        EXPECT_EQ(x1, c.x) << c.shape << " " << c.align;
        EXPECT_EQ(y1, c.y) << c.shape << " " << c.align;
    }
    // Alignment 9 in a round key narrows to the inscribed rectangle.
    int x1 = 100, y1 = 50, x2 = 160, y2 = 90;
    PlaceInKeyAC(x1, y1, x2, y2, 20, 10, 9, 2);
    EXPECT_GT(x1, 100);
    EXPECT_LT(x2, 160);
    EXPECT_GT(y1, 50);
    EXPECT_LT(y2, 90);
    EXPECT_EQ(x1 - 100, 160 - x2);
}

TEST_F(DrawLibATextObjectsTest, TouchKeyTextsAndTheSystemMonitorTitle)
{
    // A plain key with one line centred: the text's ink lies around the
    // key's middle, below the 2-pixel step.
    TouchKeyAC key;
    key.shape = 0;
    key.texts[0] = "OK";
    key.fg = 9;
    key.font = 2;
    key.align = 4;
    key.textAlign = 0;
    DrawTouchKeyAC(100, 50, 160, 90, key);
    // Block 16 x 10 at ((100 + 160 - 16) / 2, (50 + 90 - 10) / 2 + 2).
    EXPECT_EQ(Rows(122, 67, 137, 74, 9), Looks("OK", 15).substr(0, 16 * 8 + 8));
    EXPECT_EQ(Count(100, 50, 121, 90, 9) + Count(138, 50, 160, 90, 9), 0);

    // The title at (x1 + 7, y1 + 7).
    const std::string plain = Looks("SYSTEM MONITOR", 111);
    DrawSystemMonitorFrame(20, 30, 2, 3, 9, 2, 0, 0);
    EXPECT_EQ(Rows(27, 37, 27 + 111, 46, 9), plain);
}

TEST_F(DrawLibATextObjectsTest, KeyFieldsAndConsoles)
{
    // Key field 1 of the bottom row in the 6 x 8 font: an ink box 41..79
    // with the text inverse inside it.
    Resize(240, 64);
    DrawKeyFieldA(1, 0, "F2");
    // (The glyphs' blank bottom row stays ink.)
    EXPECT_NE(screen->GetPixel(41, 63), 0);
    EXPECT_NE(screen->GetPixel(79, 56), 0);
    EXPECT_EQ(screen->GetPixel(40, 60), 0);
    EXPECT_GT(Count(41, 56, 79, 63, 0), 0); // the inverse letters
    // The language tool's answer picks the font: 8 x 8 fills 8 rows.
    screen->Clear();
    model.languageTable = 2;
    DrawKeyFieldA(0, 1, "X");
    EXPECT_NE(screen->GetPixel(0, 64 - 16), 0);

    // A console of 3 rows and 10 columns with 1 scroll line: the line
    // stands directly above the empty input line.
    Resize(320, 240);
    DrawCmdPromptAC(10, 10, "ping 1", 2, 3, 10, 1, 0, 5, 9, 0);
    int cw = 0, ch = 0;
    GetFontCellSize(2, cw, ch);
    const int lh = ch + 2;
    EXPECT_EQ(Count(10, 10, 90, 10 + lh - 1, 9), 0);
    EXPECT_GT(Count(10, 10 + lh, 90, 10 + 2 * lh - 1, 9), 0);
    EXPECT_EQ(Count(10, 10 + 2 * lh, 90, 10 + 3 * lh - 1, 9), 0);
    // Soft keys below it, "1" to "4" and "R".
    screen->Clear();
    DrawCmdPromptAC(10, 10, "ping 1", 2, 3, 20, 1, 0, 5, 9, 1);
    int x1 = 10, y1 = 10, x2 = 0, y2 = 0;
    TextStyle* style = NewTextStyle(2, 2, 0);
    TextStyle* previous = SelectTextStyle(style);
    GetTextBoxRect(x1, y1, x2, y2, 2, 20, 3, 0);
    SelectTextStyle(previous);
    FreeTextStyle(style);
    EXPECT_EQ(screen->GetPixel(x1 + 4, y2 + 30), 5);
    EXPECT_EQ(screen->GetPixel(x1 + 4, y2 + 41), 0);
    EXPECT_GT(Count(x1, y2 + 1, x2, y2 + 40, 9), 0);
}

TEST_F(DrawLibATextObjectsTest, ThePreviewEntriesReachTheLibrary)
{
    // Each entry of the installed drawing against the library call it
    // stands for, on the same screen.
    ScreenDrawing d;
    auto same = [&](const char* name, const std::function<void()>& preview, const std::function<void()>& library) {
        screen->Clear();
        preview();
        const std::string drawn = Rows(0, 0, 319, 239, 9) + Rows(0, 0, 319, 239, 4) + Rows(0, 0, 319, 239, 1);
        screen->Clear();
        library();
        EXPECT_EQ(drawn, Rows(0, 0, 319, 239, 9) + Rows(0, 0, 319, 239, 4) + Rows(0, 0, 319, 239, 1)) << name;
        EXPECT_NE(Count(0, 0, 319, 239, 0), 320 * 240) << name;
    };
    const char* const choices[8] = {nullptr, "TWO", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    same(
        "jump, positions", [&] { d.DrawJumpAC(10, 10, 2, 6, 0, "GO", 1, 4, 9, 100, 30, 0, 0); },
        [] { DrawJumpAC(10, 10, 100, 30, 2, 6, 0, "GO", 1, 4, 9, 0); });
    same(
        "digital text, cells", [&] { d.DrawDigTextA(10, 10, "", "ON", 1, 0, 1, 100, 30, 0, 5); },
        [] { DrawDigTextA(10, 10, 100, 30, 1, 5, 0, "", "ON", 1, 0); });
    same(
        "choice", [&] { d.DrawMultipleChoiceAC(10, 10, choices, 2, 0, 0, 4, 9, 100, 30, 0, 0); },
        [&] { DrawMultipleChoiceAC(10, 10, 100, 30, 2, 0, 0, choices, 0, 4, 9, 0); });
    same(
        "library text", [&] { d.DrawLibTextAC(10, 10, 7, 0, 2, 1, 0, 4, 9, 100, 30, 0); },
        [] { DrawLibTextAC(10, 10, 100, 30, 2, 0, 0, 7, 1, 4, 9, 0); });
    same(
        "analog numeric", [&] { d.DrawAnaNumericA(10, 10, 1, 5, 1, 1, 0, 1.5f, 2.0f, 1, 100, 30, 0, 0); },
        [] {
            ValueFormatA f;
            f.width = 5, f.decimals = 1, f.scale = 2.0f, f.offset = 1.5f;
            DrawAnaNumericA(10, 10, 100, 30, 1, f, 1, 0, 1, 0);
        });
    same(
        "table", [&] { d.DrawNumericTableAC(10, 10, 0, "5x5", 99, 49, 3, 0, 0, 0, 0, 0, 1, 0, 4, 9, 3, 2, 0, 0, 1); },
        [] {
            NumericTableA t;
            t.format.width = 3;
            t.columns = 3;
            t.rows = 2;
            DrawNumericTableAC(10, 10, 108, 58, 0, t, 1, 4, 9, 0);
        });
    same(
        "monitor", [&] { d.DrawSystemMonitorFrame(10, 10, 2, 4, 9, 1, "Hello", 0, 0); },
        [] { DrawSystemMonitorFrame(10, 10, 2, 4, 9, 1, 0, 0); });
    // A circular touch key is round, its texts hidden at position -1.
    const char* const lines[5] = {"OK", nullptr, nullptr, nullptr, nullptr};
    same(
        "round key", [&] { d.DrawTouchKeyAC(10, 10, 70, 50, 4, 9, 1, "", lines, 2, 1, -1, 4); },
        [&] {
            TouchKeyAC key;
            key.color = 4, key.shape = 2, key.fg = 9, key.font = 2, key.align = 4, key.textAlign = 1;
            key.texts[0] = "OK";
            DrawTouchKeyAC(10, 10, 70, 50, key);
        });
    screen->Clear();
    d.DrawTouchKeyAC(10, 10, 70, 50, 4, 9, 1, "", lines, 2, 1, -1, -1);
    EXPECT_EQ(Count(0, 0, 319, 239, 9), 0);
    // Key boxes: the colour half on a colour display, the pattern half on
    // two colours.
    same(
        "colour key box", [&] { d.DrawKeyBoxA(10, 0, 60, 1, 4); }, [] { DrawKeyBoxAC(10, 0, 60, 1, 4); });
    model.colors = 2;
    same(
        "pattern key box", [&] { d.DrawKeyBoxA(10, 0, 60, 1, 4); }, [] { DrawKeyBoxA(10, 0, 60, 1); });
}

TEST_F(DrawLibATextObjectsTest, EveryObjectInBothHalvesOnA320By240Screen)
{
    const char* const choices[8] = {nullptr, "CHOICE", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    ValueFormatA value;
    value.width = 6;
    value.decimals = 2;
    NumericTableA table;
    table.format.width = 3;
    table.columns = 3;
    table.rows = 2;
    DateTimeB when{};
    when.year = 2026, when.month = 12, when.day = 14, when.hour = 9, when.minute = 30;
    TouchKeyAC key;
    key.texts[0] = "TOUCH";
    key.texts[1] = "KEY";
    key.fg = 15;
    key.color = 4;
    // The left half in the pattern half, the right one in colour.
    DrawJumpA(4, 4, 150, 20, 1, 0, 0, "JUMP", 1, 0);
    DrawDigTextA(4, 24, 150, 40, 1, 0, 0, "", "DIGITAL", 1, 0);
    DrawMultipleChoiceA(4, 44, 150, 60, 1, 0, 0, choices, 0, 0);
    DrawAsciiA(80, 44, 150, 60, 1, 6, 2, 1, 0);
    DrawLibTextA(4, 64, 150, 80, 2, 5, 0, 0, 1, 0);
    DrawAlarmBannerA(4, 84, 150, 100, 1, 12, 1, 0);
    DrawAnaNumericA(4, 104, 150, 120, 2, value, 1, 0, 1, 0);
    DrawDigitalClockA(4, 124, 150, 140, 1, 0, 1, 1, 0, 0, 1, 0, &when);
    DrawNumericTableA(4, 144, 102, 180, 1, table, 1, 0);
    DrawCmdPromptA(106, 144, "ping 192.168.1.1", 1, 3, 7, 2, 1);
    DrawKeyBoxA(4, 184, 40, 1);
    DrawKeyFieldA(1, 0, "KEY");
    DrawJumpAC(164, 4, 316, 20, 1, 0, 0, "JUMP", 1, 7, 0, 0);
    DrawDigTextAC(164, 24, 316, 40, 1, 0, 0, "", "DIGITAL", 2, 3, 15, 0);
    DrawMultipleChoiceAC(164, 44, 316, 60, 1, 0, 0, choices, 0, 2, 14, 0);
    DrawAsciiAC(240, 44, 316, 60, 1, 6, 2, 1, 7, 0, 0);
    DrawLibTextAC(164, 64, 316, 80, 2, 5, 0, 0, 1, 7, 1, 0);
    DrawAlarmBannerAC(164, 84, 316, 100, 1, 12, 1, 4, 0);
    DrawAnaNumericAC(164, 104, 316, 120, 2, value, 1, 0, 1, 7, 0, 0);
    DrawDigitalClockAC(164, 124, 316, 140, 1, 0, 1, 1, 0, 0, 1, 7, 0, 0, &when);
    DrawNumericTableAC(164, 144, 262, 180, 1, table, 1, 7, 0, 0);
    DrawCmdPromptAC(266, 144, "ping 1", 0, 3, 8, 2, 1, 8, 15, 0);
    DrawSystemMonitorFrame(44, 184, 0, 7, 0, 1, 0, 0);
    DrawKeyBoxAC(164, 204, 200, 1, 7);
    DrawTouchKeyAC(210, 202, 258, 238, key);
    key.shape = 2;
    DrawTouchKeyAC(264, 202, 314, 238, key);
    // Every band of both halves holds something.
    for (int y = 4; y < 184; y += 20) {
        EXPECT_NE(Count(4, y, 159, y + 16, 0), 156 * 17) << y;
        EXPECT_NE(Count(164, y, 316, y + 16, 0), 153 * 17) << y;
    }
    EXPECT_EQ(SaveDibFile(screen->GetBitmap(), "drawlib-a-text-objects.bmp"), 0);
}

} // namespace
