/*
 * Exercises the shared base classes of graphic objects through small derived kinds that add little
 * more than a type number. The tests show how each base treats sizes and rectangles, how line
 * width and pattern affect each other, which fields are written, and how a text derives its size
 * from font and character count. The fixture makes a terminal current for each test, since the
 * bases ask its encoders what is allowed.
 */
#include "screenobjects/DGrBases.h"

#include "docmodel/ErrorRecord.h"
#include "docmodel/TextArchive.h"
#include "project/Globals.h"
#include "tests/support/ContentTerminal.h"

#include <gtest/gtest.h>

namespace {

// Concrete kinds over the bases, under kinds of the registry.
struct Text : DGrDynText {
    int GetTypeId() const override { return 57; }
    int GetCharCount() const override { return chars; }
    // Stands in for the length of a real text; with 4 characters the width is 4 times that of the
    // font.
    int chars = 4;
};
struct Instrument : DGrDynFontFreeSize {
    int GetTypeId() const override { return 30; }
};
struct Square : DGrSquareSize {
    int GetTypeId() const override { return 38; }
};
struct Fixed : DGrDynFixSize {
    int GetTypeId() const override { return 31; }
};
struct Resizable : DGrDynResize {
    int GetTypeId() const override { return 56; }
};
struct Shape : DGrShape {
    int GetTypeId() const override { return 55; }
};

class GraphicBasesTest : public ::testing::Test {
protected:
    ContentTerminal terminal;
    // Declared after the terminal so that the terminal exists when its address is taken and
    // outlives the guard.
    CurrentTerminalGuard guard{&terminal};
};

std::string fieldsText(DBase& o)
{
    TextArchive ar;
    ar.OpenMemory();
    EXPECT_TRUE(o.WriteFields(ar));
    // The archive is closed before its text is fetched.
    ar.Close();
    return ar.GetWrittenText();
}

DRect graphicBasesRectOf(const DGrObject& o)
{
    DRect r;
    o.GetRect(r);
    return r;
}

} // namespace

TEST_F(GraphicBasesTest, NewSizesByBase)
{
    Instrument free;
    Fixed fixed;
    Resizable resizable;
    EXPECT_EQ(free.GetWidth(), 50);
    EXPECT_EQ(free.GetHeight(), 50);
    EXPECT_EQ(free.IsFreeSize(), 1);
    EXPECT_EQ(fixed.m_xSize.GetValue(), 0);
    EXPECT_EQ(fixed.m_ySize.GetValue(), 0);
    EXPECT_EQ(resizable.GetXSize(), 0);
    EXPECT_EQ(resizable.IsFixedSize(), 1); // the terminal cannot scale symbols
    // An object of fixed size ignores the width it is given.
    fixed.SetWidth(30);
    EXPECT_EQ(fixed.GetWidth(), 0);
}

TEST_F(GraphicBasesTest, SquareObjectsTakeTheLastSideForBoth)
{
    Square s;
    s.SetWidth(30);
    s.SetHeight(40);
    EXPECT_EQ(s.GetWidth(), 40);
    EXPECT_EQ(s.GetHeight(), 40);
    // Both corners belong to the rectangle, so 10 to 39 is 30 pixels and 10 to 49 is 40. The
    // height is applied last and becomes the side of the square.
    s.SetRect(DRect(10, 10, 39, 49)); // 30 x 40
    EXPECT_EQ(graphicBasesRectOf(s), DRect(10, 10, 49, 49));
    // A side of 40 starting at 300 would end at 339, beyond the last column 319, so the square
    // moves left by 20 to 280.
    s.SetRect(DRect(300, 0, 329, 39)); // moved inside the display
    EXPECT_EQ(graphicBasesRectOf(s), DRect(280, 0, 319, 39));
}

TEST_F(GraphicBasesTest, DashedLinesAreThinAndWideLinesSolid)
{
    Shape shape;
    DFLineWidth width(3);
    shape.SetLineWidth(width);
    DFPattern dashed;
    dashed.SetValue(DFPattern::Dashed);
    // The later setting wins: a dashed pattern reduces the width from 3 to 1, and the width of 2
    // set afterwards turns the pattern back to solid.
    shape.SetPattern(dashed);
    EXPECT_EQ(shape.m_LineWidth.GetValue(), 1);
    EXPECT_EQ(shape.m_Pattern.GetValue(), int(DFPattern::Dashed));
    shape.SetLineWidth(DFLineWidth(2));
    EXPECT_EQ(shape.m_Pattern.GetValue(), int(DFPattern::Solid));
    EXPECT_EQ(shape.m_Filled.GetValue(), 0);
    EXPECT_EQ(shape.IsShape(), 1);
    EXPECT_EQ(shape.IsStatic(), 1);
}

TEST_F(GraphicBasesTest, PrimitiveFieldChecksAskTheEncoder)
{
    Shape shape;
    EXPECT_TRUE(shape.m_Pattern.IsSupportedByTerminal());
    EXPECT_TRUE(shape.m_Pattern.IsValid());
    EXPECT_FALSE(shape.m_FgColor.IsSupportedByTerminal()); // the base model has no colour choice
    const std::string text = fieldsText(shape);
    EXPECT_NE(text.find("Pattern="), std::string::npos);
    EXPECT_EQ(text.find("FgColor="), std::string::npos);
    EXPECT_NE(text.find("Filled=FALSE"), std::string::npos);
    EXPECT_LT(text.find("xSize="), text.find("Filled=")); // base level first
}

TEST_F(GraphicBasesTest, TheInstrumentFontIsKeptButNeverWritten)
{
    Instrument bar;
    bar.m_Font.FromString("Standard,16x16");
    EXPECT_EQ(fieldsText(bar).find("Font"), std::string::npos);
    Instrument copy;
    copy.CopyFrom(&bar);
    // The font does not appear in the written fields but does survive copying.
    EXPECT_EQ(std::string(copy.m_Font.GetSizeText().c_str()), "16x16");
}

TEST_F(GraphicBasesTest, TextSizeFollowsFontAndCharacters)
{
    Text text;
    text.m_Font.FromString("Standard,8x16");
    // 4 characters of 8 pixels give 32, and setting a width of 100 does not change that.
    EXPECT_EQ(text.GetWidth(), 32);
    EXPECT_EQ(text.GetHeight(), 16);
    text.SetWidth(100);
    EXPECT_EQ(text.GetWidth(), 32);
    EXPECT_EQ(text.IsTextObject(), 1);

    // 6x8 and 12x16 are not fonts of the base model.
    for (const char* size : {"6x8", "12x16"}) {
        text.m_Font.SetSize(size);
        // SetSize takes a size the model does not have; only IsValid turns it down.
        EXPECT_FALSE(text.m_Font.IsValid()) << size;
    }
    text.m_Font.SetSize("16x16");
    EXPECT_TRUE(text.m_Font.IsValid());
}

TEST_F(GraphicBasesTest, FittingATextChoosesTheLargestFontThatFits)
{
    Text text;                                     // 4 characters
    text.SetRect(DRect(10, 20, 10 + 70, 20 + 20)); // 71 x 21 pixels
    // At 16x16 the 4 characters need 64 x 16 pixels, which fits into 71 x 21.
    EXPECT_EQ(std::string(text.m_Font.GetSizeText().c_str()), "16x16");
    EXPECT_EQ(text.GetX(), 10);
    text.SetRect(DRect(0, 0, 3, 3)); // nothing fits: the smallest size
    // Even 5x5 would need 20 pixels of width where only 4 are available, so the result may be
    // larger than the rectangle.
    EXPECT_EQ(std::string(text.m_Font.GetSizeText().c_str()), "5x5");
}

TEST_F(GraphicBasesTest, TextDraggedRightToLeftKeepsTheStartCorner)
{
    Text text;
    text.m_Font.FromString("Standard,8x8");
    // The drag gives only the start corner and the direction. The size stays 32 x 8 from the font,
    // so the text extends left and up from (200, 100).
    text.SetCorners(DPoint(200, 100), DPoint(100, 50));
    EXPECT_EQ(text.GetRight(), 200);
    EXPECT_EQ(text.GetBottom(), 100);
    text.SetCorners(DPoint(315, 10), DPoint(330, 40)); // kept inside the display
    // Starting at 315, a text 32 pixels wide would leave the display, so it is moved back until it
    // ends at 319.
    EXPECT_EQ(text.GetRight(), 319);
}

TEST_F(GraphicBasesTest, WithoutTheTextEncoderTextsHaveNoSize)
{
    ContentTerminal bare;
    bare.SetEncoderClass(Terminal::ENC_GrDynText, "NoSuchEncoder");
    // Takes the place of the fixture's terminal for this test, and is declared after the bare
    // terminal so that it ends first.
    CurrentTerminalGuard other(&bare);
    Text text;
    EXPECT_EQ(text.GetWidth(), 0);
    EXPECT_EQ(text.GetHeight(), 0);
    text.SetRect(DRect(5, 5, 50, 50));
    // Without an encoder SetRect has no effect on the position either.
    EXPECT_EQ(text.GetX(), 0);
}
