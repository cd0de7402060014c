// The geometry of the text objects: their size from font, cells and frame
// on the first graphic models and as the K series measures it, the fit of
// a dragged rectangle (fixed sizes, resizable fonts), the caret offset and
// the object kept on the display.

#include "docmodel/ErrorCodes.h"
#include "encoders/TextFitsHeld.h"
#include "encoders/TOGrBases.h"
#include "render/TextBoxGeometry.h"
#include "screenobjects/DGrJump.h"
#include "terminals/EncoderFactory.h"
#include "terminals/Hardware.h"
#include "terminals/Terminal.h"
#include "tests/support/GraphicTerminal.h"
#include "tests/terminals/ModelTesting.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

// A measure whose box is always 100 + cells wide and 30 high (from pixel
// 1), naming the library it was asked of.
struct FixedMeasure : TextBoxMeasure {
    FixedMeasure() { SetTextBoxMeasure(this); }
    ~FixedMeasure() override { SetTextBoxMeasure(nullptr); }
    void MeasureTextC(int& x1, int& y1, int& x2, int& y2, int font, int columns, int rows, int framed) override
    {
        measure("C", x1, y1, x2, y2, font, columns, rows, framed);
    }
    void MeasureTextA(int& x1, int& y1, int& x2, int& y2, int font, int columns, int rows, int framed) override
    {
        measure("A", x1, y1, x2, y2, font, columns, rows, framed);
    }
    void measure(const char* library, int& x1, int& y1, int& x2, int& y2, int font, int columns, int rows, int framed)
    {
        calls.push_back(std::string(library) + " " + std::to_string(x1) + "," + std::to_string(y1) + " font " +
                        std::to_string(font) + " cells " + std::to_string(columns) + " rows " + std::to_string(rows) +
                        " framed " + std::to_string(framed));
        x2 = x1 + 99 + columns;
        y2 = y1 + 29;
    }
    std::vector<std::string> calls;
};

// A jump of the given cells in a font, framed or not.
void shape(DGrJump& jump, int cells, const char* size, int frame)
{
    jump.m_Positions.SetValue(cells);
    jump.m_Font.SetSize(size);
    jump.m_Frame.SetValue(frame);
}

// Refuses the fonts narrower than 8 pixels.
template <class Base>
struct From8 : Base {
    using Base::Base;
    int CheckFont(const DFFont& font) override
    {
        return font.GetCellWidth() < 8 ? kErrIllegalFont : Base::CheckFont(font);
    }
};

std::string textGeometrySizeOf(const DGrObject& o)
{
    return std::to_string(o.GetWidth()) + "x" + std::to_string(o.GetHeight());
}

} // namespace

TEST(TextGeometry, TheFirstGraphicModelsCountCellsAndAddTheFrame)
{
    GraphicProject project;
    DGrJump jump(0, 0);
    // 12 less the width (height) class round a framed text.
    struct Case {
        const char* size;
        int cells, frame;
        const char* expected;
    } const cases[] = {
        {"6x8", 10, 1, "72x19"}, {"6x8", 10, 0, "60x8"}, {"16x16", 3, 2, "58x26"}, {"32x32", 2, 1, "72x42"}};
    for (const Case& c : cases) {
        shape(jump, c.cells, c.size, c.frame);
        EXPECT_EQ(textGeometrySizeOf(jump), c.expected) << c.size << " frame " << c.frame;
        EXPECT_EQ(jump.GetTextOffsetX() + jump.GetTextOffsetY(), 0);
    }
}

TEST(TextGeometry, TheFirstGraphicModelsFitTheLargestValidFontThatFits)
{
    GraphicProject project; // every size but 6x8 and 12x16 is valid
    DGrJump jump(0, 0);
    shape(jump, 8, "8x8", 0);
    // 16x8 is too wide for 100 pixels, 12x16 not valid: 8x16.
    jump.SetRect(DRect(10, 20, 109, 39));
    EXPECT_EQ(std::string(jump.m_Font.GetSizeText().c_str()), "8x16");
    EXPECT_EQ(jump.GetX(), 10);
    EXPECT_EQ(jump.GetY(), 20);
    // 25 pixels down take 8x16 unframed; a frame takes 12 - 2 of them.
    jump.SetRect(DRect(10, 20, 89, 44));
    EXPECT_EQ(std::string(jump.m_Font.GetSizeText().c_str()), "8x16");
    jump.m_Frame.SetValue(1);
    jump.SetRect(DRect(10, 20, 89, 44));
    EXPECT_EQ(std::string(jump.m_Font.GetSizeText().c_str()), "8x8");
    // Nothing fits a tiny rectangle: 5x5.
    jump.SetRect(DRect(10, 20, 12, 22));
    EXPECT_EQ(std::string(jump.m_Font.GetSizeText().c_str()), "5x5");
}

TEST(TextGeometry, TheKSeriesTakesTheMeasuredBoxLessTheMarginUnframed)
{
    // K700 measures in library C, K300 in library A.
    for (auto [geometry, library] : {std::pair{"TOGrDynText_K700", "C"}, {"TOGrDynText_K300", "A"}}) {
        GraphicProject project;
        project.GetTerminal()->SetEncoderClass(Terminal::ENC_GrDynText, geometry);
        FixedMeasure measure;
        DGrJump jump(0, 0);
        shape(jump, 10, "8x8", 1);
        EXPECT_EQ(textGeometrySizeOf(jump), "110x30") << geometry;
        EXPECT_EQ(jump.GetTextOffsetX(), 5);
        EXPECT_EQ(jump.GetTextOffsetY(), 5);
        jump.m_Frame.SetValue(0);
        EXPECT_EQ(textGeometrySizeOf(jump), "100x20") << geometry;
        EXPECT_EQ(jump.GetTextOffsetX() + jump.GetTextOffsetY(), 0);
        // One line of 10 cells in the model's number of 8x8, with the
        // margin, from pixel (1, 1).
        ASSERT_FALSE(measure.calls.empty());
        EXPECT_EQ(measure.calls.back(), std::string(library) + " 1,1 font 2 cells 10 rows 1 framed 1") << geometry;
    }
    // The built-in boxes: library A's font 5 is 12 x 16, library C's 16 x 16.
    int x1 = 1, y1 = 1, x2 = 0, y2 = 0;
    MeasureTextA(x1, y1, x2, y2, 5, 2, 1, 1);
    EXPECT_EQ(x2, 1 + 24 - 2 + 1 + 10);
    EXPECT_EQ(y2, 1 + 16 - 2 + 1 + 10);
    GetTextBoxMeasure().MeasureTextC(x1, y1, x2, y2, 5, 2, 1, 1);
    EXPECT_EQ(x2, 1 + 32 - 2 + 1 + 10);
    // Library A's 32 x 32 font is number 7 and takes its extra columns.
    MeasureTextA(x1, y1, x2, y2, 7, 1, 1, 0);
    EXPECT_EQ(x2, 1 + 32 - 4 + 1 + 2);
}

TEST(TextGeometry, AResizableFontTakesTheDraggedSizeLessTheFrame)
{
    GraphicTerminalOptions options;
    options.resizableFonts = true;
    GraphicProject project(options);
    project.GetTerminal()->SetEncoderClass(Terminal::ENC_GrDynText, "TOGrDynText_K700");
    DGrJump jump(0, 0);
    shape(jump, 8, "Resizable", 1);
    ASSERT_TRUE(jump.m_Font.IsResizable());
    jump.SetRect(DRect(10, 10, 109, 39));
    EXPECT_EQ(jump.m_Font.GetCellWidth(), 90u);
    EXPECT_EQ(jump.m_Font.GetCellHeight(), 20u);
    EXPECT_EQ(textGeometrySizeOf(jump), "100x30");
    EXPECT_EQ(jump.GetTextOffsetX(), 5);
    EXPECT_EQ(jump.GetTextOffsetY(), 5);

    jump.m_Frame.SetValue(0);
    jump.SetRect(DRect(10, 10, 109, 39));
    EXPECT_EQ(textGeometrySizeOf(jump), "100x30");
    EXPECT_EQ(jump.GetTextOffsetX() + jump.GetTextOffsetY(), 0);

    // At least 5 pixels a cell across and 5 down; an italic font leans by
    // half its height.
    jump.SetRect(DRect(10, 10, 29, 13));
    EXPECT_EQ(jump.m_Font.GetCellWidth(), 40u);
    EXPECT_EQ(jump.m_Font.GetCellHeight(), 5u);
    jump.m_Font.SetItalic(1);
    jump.SetRect(DRect(10, 10, 29, 29));
    EXPECT_EQ(jump.m_Font.GetCellWidth(), 50u);

    // A width never set reads as 8.
    jump.m_Font.SetResizableSize(unsigned(-1), 12);
    jump.m_Frame.SetValue(1);
    EXPECT_EQ(textGeometrySizeOf(jump), "18x22");
}

TEST(TextGeometry, WhereNoFontFitsTheKSeriesKeepsItsSmallestValidOneTheBase5x5)
{
    // A model whose smallest font is 8x8.
    RegisterEncoderFactory("TestGrDynTextFrom8", [](Terminal* t) -> TObject* { return new From8<TOGrDynText>(t); });
    RegisterEncoderFactory("TestGrDynTextFrom8_K700",
                           [](Terminal* t) -> TObject* { return new From8<TOGrDynText_K700>(t); });
    for (auto [geometry, expected] :
         {std::pair{"TestGrDynTextFrom8", "5x5"}, std::pair{"TestGrDynTextFrom8_K700", "8x8"}}) {
        GraphicProject project;
        project.GetTerminal()->SetEncoderClass(Terminal::ENC_GrDynText, geometry);
        DGrJump jump(0, 0);
        shape(jump, 10, "8x16", 0);
        jump.SetRect(DRect(10, 20, 11, 21));
        EXPECT_EQ(std::string(jump.m_Font.GetSizeText().c_str()), expected) << geometry;
        EXPECT_EQ(jump.GetX(), 10);
    }
}

TEST(TextGeometry, AnObjectDraggedPastTheEdgeEndsOnTheLastColumnAndRow)
{
    for (const char* name : {"VOX90_100", "VOXK700_400"}) {
        GraphicProject project;
        CurrentModel model(name);
        const int W = model->GetDisplay()->GetWidth(), H = model->GetDisplay()->GetHeight();
        DGrJump jump(0, 0);
        shape(jump, 4, "8x8", 1);
        jump.SetRect(DRect(W - 20, H - 10, W + 79, H + 89));
        EXPECT_EQ(jump.GetX() + jump.GetWidth() - 1, W - 1) << name;
        EXPECT_EQ(jump.GetY() + jump.GetHeight() - 1, H - 1) << name;
        EXPECT_GT(jump.GetWidth(), 40) << name; // a font larger than 8x8 fitted first
    }
}

TEST(TextGeometry, WhileAnAdaptationHoldsTheFitsEachTextFitsAsItDoesAlone)
{
    GraphicProject project;
    CurrentModel model("VOXK700_400");
    // Neighbours differ in one thing the choice follows from; the same fit
    // from another size must still end on the size chosen.
    struct Case {
        int cells;
        const char* size;
        int frame;
        const char* face;
        DRect r;
    } const cases[] = {
        {4, "8x8", 0, "Standard", DRect(0, 0, 99, 19)},  {4, "8x8", 1, "Standard", DRect(0, 0, 99, 19)},
        {8, "8x8", 1, "Standard", DRect(0, 0, 99, 19)},  {8, "8x8", 1, "Standard", DRect(0, 0, 199, 19)},
        {8, "8x8", 1, "Standard", DRect(0, 0, 199, 39)}, {8, "32x32", 1, "Standard", DRect(0, 0, 199, 39)},
        {8, "8x8", 1, "", DRect(0, 0, 199, 39)},         {4, "16x16", 0, "Standard", DRect(5, 7, 300, 100)},
        {4, "16x16", 0, "Standard", DRect(0, 0, 2, 2)},
    };
    const auto fit = [](const Case& c) {
        DGrJump jump(0, 0);
        shape(jump, c.cells, c.size, c.frame);
        jump.m_Font.SetName(c.face);
        jump.SetRect(c.r);
        return std::string(jump.m_Font.GetSizeText().c_str()) + " " + std::to_string(jump.m_Font.GetCellWidth()) + "x" +
               std::to_string(jump.m_Font.GetCellHeight()) + " at " + std::to_string(jump.GetX()) + "," +
               std::to_string(jump.GetY()) + " " + textGeometrySizeOf(jump);
    };
    std::vector<std::string> alone;
    for (const Case& c : cases)
        alone.push_back(fit(c));
    TextFitsHeld held;
    for (int round = 0; round < 2; ++round)
        for (std::size_t i = 0; i < std::size(cases); ++i)
            EXPECT_EQ(fit(cases[i]), alone[i]) << "case " << i << " round " << round;
}
