/*
 * Exercises DSizeFunc and DMoveFunc: the checks on addresses and ranges, the origin lock, the text
 * form of the fields, the print-out and the support by the terminal. The tests that set addresses
 * or ask the terminal create a GraphicProject first; the others work without one. Fields go out
 * through WrittenFields and into a second object through sizeMoveFuncReadLines, and IsEqual then
 * tells whether the round trip kept them.
 */
#include "project/DSizeMoveFunc.h"

#include "docmodel/ErrorRecord.h"
#include "docmodel/TextArchive.h"
#include "tests/support/DocumentText.h"
#include "tests/support/GraphicTerminal.h"
#include "tests/support/LinePrinter.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Wraps the field lines in a section header and an [End] line. The archive is advanced twice and
// the level entered before the object reads, so that it gets the lines inside the section and not
// the header.
void sizeMoveFuncReadLines(DBase& o, const char* section, const std::string& lines)
{
    TextArchive ar;
    ar.OpenText(std::string("[") + section + "]\n" + lines + "[End]\n");
    ar.NextLine();
    ar.NextLine();
    ar.EnterLevel();
    o.ReadText(ar);
}

} // namespace

// The test driver's "D" registers are words, its "M" addresses bits.
TEST(SizeMoveFuncTest, SizeNeedsAWordRegisterOnOneAxisAtLeast)
{
    GraphicProject project;
    struct Case {
        const char *x, *y;
        int code;
        const char* offending; // key of the offending field
    };
    // A bit address is refused on its own axis even when the other axis has a word register: M10
    // with D10 names IO_X. With both empty the fault is put on IO_Y; one word register alone is
    // enough.
    for (const Case& c :
         {Case{"M10", "D10", kErrIONotWord, "IO_X"}, Case{"D10", "M10", kErrIONotWord, "IO_Y"},
          Case{"", "", kErrDeviceNeeded, "IO_Y"}, Case{"", "D10", 0, nullptr}, Case{"D10", "", 0, nullptr}}) {
        DSizeFunc size;
        SetAddress(size.m_IO_X, c.x);
        SetAddress(size.m_IO_Y, c.y);
        size.m_MinX.SetValue(500); // sizes and limits are not checked
        size.m_ValHigh_Y.SetValue(0);
        DDataField* offending = nullptr;
        EXPECT_EQ(size.VerifySize(offending), c.code) << c.x << "/" << c.y;
        // The valid cases come last, so they also show that the code of a failed case does not
        // linger.
        EXPECT_EQ(GetErrorCode(), c.code);
        EXPECT_EQ(offending ? std::string(offending->GetKeyword()) : "", c.offending ? c.offending : "");
        EXPECT_EQ(size.Verify(nullptr), c.code ? 0 : 1);
    }
}

// The rows also fix the order of the checks. A bit address comes before the ranges: M1 on Y is
// reported although X1 and X2 are both 0. The ranges come before the missing register: the
// defaults have no register, yet X1 is named. Both axes need rising ranges even if one alone has a
// register, so D10 on X still fails at Y1.
TEST(SizeMoveFuncTest, MoveNeedsRisingRangesOnBothAxes)
{
    GraphicProject project;
    struct Case {
        const char* name;
        const char *x, *y;
        int x1, x2, y1, y2, lowX, highX, lowY, highY;
        int code;
        const char* offending;
    };
    for (const Case& c : {
             Case{"defaults", "", "", 0, 0, 0, 0, 0, 0, 0, 0, kErrFromNotBelowTo, "X1"},
             Case{"word on X", "D10", "", 10, 100, 0, 0, 0, 100, 0, 100, kErrFromNotBelowTo, "Y1"},
             Case{"equal X", "D10", "", 10, 10, 0, 5, 0, 100, 0, 100, kErrFromNotBelowTo, "X1"},
             Case{"values X", "D10", "", 0, 5, 0, 5, 100, 100, 0, 100, kErrFromNotBelowTo, "ValLow_X"},
             Case{"values Y", "D10", "", 0, 5, 0, 5, 0, 100, 7, 3, kErrFromNotBelowTo, "ValLow_Y"},
             Case{"bit on Y", "", "M1", 0, 0, 0, 0, 0, 0, 0, 0, kErrIONotWord, "IO_Y"},
             Case{"no register", "", "", 0, 5, 0, 5, 0, 100, 0, 100, kErrDeviceNeeded, "IO_Y"},
             Case{"valid", "", "D2", 0, 5, 0, 5, 0, 100, 0, 100, 0, ""},
         }) {
        DMoveFunc move;
        SetAddress(move.m_IO_X, c.x);
        SetAddress(move.m_IO_Y, c.y);
        move.m_X1.SetValue(c.x1);
        move.m_X2.SetValue(c.x2);
        move.m_Y1.SetValue(c.y1);
        move.m_Y2.SetValue(c.y2);
        move.m_ValLow_X.SetValue(c.lowX);
        move.m_ValHigh_X.SetValue(c.highX);
        move.m_ValLow_Y.SetValue(c.lowY);
        move.m_ValHigh_Y.SetValue(c.highY);
        DDataField* offending = nullptr;
        EXPECT_EQ(move.VerifyMove(offending), c.code) << c.name;
        EXPECT_EQ(offending ? std::string(offending->GetKeyword()) : "", c.offending) << c.name;
    }
}

TEST(SizeMoveFuncTest, TheOriginLockKeepsTheUpperLeftCornerAndIsNotKept)
{
    DSizeFunc size;
    EXPECT_EQ(size.m_Origin.GetValue(), DSizeFunc::LowerLeft);
    size.m_Origin.SetValue(DSizeFunc::LowerRight);
    // Locking moves the origin to the upper left, and unlocking does not bring LowerRight back.
    size.SetOriginLock(1);
    EXPECT_EQ(size.m_Origin.GetValue(), DSizeFunc::UpperLeft);
    size.SetOriginLock(0);
    EXPECT_EQ(size.m_Origin.GetValue(), DSizeFunc::UpperLeft);
    size.m_Origin.SetValue(DSizeFunc::UpperRight);
    size.SetOriginLock(1);

    DSizeFunc copy;
    copy.CopyFrom(&size);
    EXPECT_EQ(copy.IsOriginLocked(), 0);
    DSizeFunc read;
    sizeMoveFuncReadLines(read, "SizeFunc", WrittenFields(size));
    EXPECT_EQ(read.IsOriginLocked(), 0);
    // The lock plays no part in the comparison: size is still locked, the object read back is not,
    // and they are equal.
    EXPECT_EQ(read.IsEqual(&size), 1);
}

TEST(SizeMoveFuncTest, FieldsAreWrittenInOrderAndReadBack)
{
    DSizeFunc size;
    size.m_MaxX.SetValue(80);
    size.m_ValHigh_Y.SetValue(100);
    size.m_Origin.SetValue(DSizeFunc::UpperRight);
    const std::string text = WrittenFields(size);
    // What stands before IO_X= is not compared, so the test does not depend on the fields written
    // ahead of it.
    const size_t own = text.find("IO_X=");
    ASSERT_NE(own, std::string::npos);
    EXPECT_EQ(text.substr(own),
              "IO_X=\nIO_X_Name=\nIO_Y=\nIO_Y_Name=\nMinX=0\nMinY=0\nMaxX=80\nMaxY=0\nValLow_X=0\nValHigh_X=0\n"
              "ValLow_Y=0\nValHigh_Y=100\nOrigin=UpperRight\n");
    DSizeFunc back;
    sizeMoveFuncReadLines(back, "SizeFunc", text);
    EXPECT_EQ(back.IsEqual(&size), 1);
    EXPECT_EQ(WrittenFields(back), text);

    DMoveFunc move;
    move.m_X2.SetValue(160);
    const std::string moveText = WrittenFields(move);
    EXPECT_EQ(moveText.substr(moveText.find("IO_X=")),
              "IO_X=\nIO_X_Name=\nIO_Y=\nIO_Y_Name=\nX1=0\nY1=0\nX2=160\nY2=0\nValLow_X=0\n"
              "ValHigh_X=0\nValLow_Y=0\nValHigh_Y=0\n");
    DMoveFunc moveBack;
    sizeMoveFuncReadLines(moveBack, "MoveFunc", moveText);
    EXPECT_EQ(moveBack.m_X2.GetValue(), 160);
    EXPECT_EQ(moveBack.IsEqual(&size), 0);
}

TEST(SizeMoveFuncTest, PrintFormsListTheFieldsWithTheirTexts)
{
    GraphicProject project;
    DSizeFunc size;
    SetAddress(size.m_IO_X, "D10");
    size.m_MaxX.SetValue(80);
    size.m_Origin.SetValue(DSizeFunc::UpperLeft);
    LinePrinter compact(1);
    ASSERT_TRUE(size.PrintContents(&compact, nullptr, nullptr));
    // Eleven values: the two addresses, with IO_Y empty, four sizes, four value limits and the
    // origin. The name fields are left out.
    EXPECT_TRUE(compact.Has("SIZE\tD10 , ,0 ,0 ,80 ,0 ,0 ,0 ,0 ,0 ,Upper left\t\t")) << compact.lines.front();

    LinePrinter full;
    ASSERT_TRUE(size.PrintContents(&full, nullptr, nullptr));
    EXPECT_TRUE(full.Has("SIZE\t"));
    EXPECT_TRUE(full.Has("\tI/O\t:D10"));
    EXPECT_TRUE(full.Has("\tMax X size\t:80"));
    EXPECT_TRUE(full.Has("\tOrigin\t:Upper left"));

    DMoveFunc move;
    move.m_ValHigh_X.SetValue(100);
    LinePrinter moveFull;
    ASSERT_TRUE(move.PrintContents(&moveFull, nullptr, nullptr));
    EXPECT_TRUE(moveFull.Has("MOVE\t"));
    EXPECT_TRUE(moveFull.Has("\tValue to\t:100"));
}

TEST(SizeMoveFuncTest, TheTerminalDecidesSupport)
{
    GraphicTerminal::Options without;
    without.functions = false;
    {
        // The inner block ends this project before the next is made, so the second pair of checks
        // meets the terminal without functions.
        GraphicProject project;
        EXPECT_EQ(DSizeFunc().IsSupportedByTerminal(), 1);
        EXPECT_EQ(DMoveFunc().IsSupportedByTerminal(), 1);
    }
    GraphicProject project(without);
    EXPECT_EQ(DSizeFunc().IsSupportedByTerminal(), 0);
    EXPECT_EQ(DMoveFunc().IsSupportedByTerminal(), 0);
}
