/*
 * Tests the analog bar and the analog fill point on several terminal families. Each GraphicProject
 * installs a terminal, and the objects ask its encoder for defaults, allowed values, checks,
 * record layout and size, so the project must be built before the object. The tests compare the
 * rectangles, the text of the transfer messages, the byte counts and the print lines that result.
 * Some of them change shared state, namely the verification mode and the sheet runner, and have to
 * put it back.
 */
#include "screenobjects/DGrAnaBar.h"

#include "docmodel/CVerifyPoint.h"
#include "docmodel/ErrorRecord.h"
#include "docmodel/TextArchive.h"
#include "encoders/TOGrAnaBar.h"
#include "encoders/TOGrFill.h"
#include "project/DProject.h"
#include "screenobjects/ObjectSheets.h"
#include "tests/support/DocumentText.h"
#include "tests/support/GraphicTerminal.h"
#include "tests/support/LinePrinter.h"
#include "tests/support/RecordingTransferMessage.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

DRect anaBarRectOf(const DGrObject& o)
{
    DRect r;
    o.GetRect(r);
    return r;
}

// The draw rectangle can be larger than the object's: Min/Max indicators add one pixel at both
// ends along the bar's direction, so rows 1 to 99 are drawn as 0 to 100.
DRect anaBarDrawRectOf(const DGrObject& o)
{
    DRect r;
    o.GetDrawRect(r);
    return r;
}

// The family name picks the encoder and with it the defaults, the fields and the record layout.
// The remaining options keep their defaults.
GraphicTerminal::Options anaBarFamily(const char* name)
{
    GraphicTerminal::Options o;
    o.family = name;
    return o;
}

} // namespace

// Where a case breaks two rules, it fixes the order of the checks. Direction is reported before
// Indicator, and a Gain of 0 before a range whose ends are equal.
TEST(AnaBarTest, TheCheckReportsTheFirstFindingWithItsField)
{
    struct Case {
        const char* what;
        std::function<void(DGrAnaBar&)> change;
        int code;
        const char* field;
    };
    // A new bar runs from 0 to 100, so a step of 0.25 would need 400 marks on 320 pixels, while
    // 0.5 needs 200 and fits. A step of 0 switches that kind of mark off, which keeps the other
    // kind out of the case. The limits for Gain and Offset are those of a float: 1e-38 is below
    // the smallest normal value, 1e39 above the largest.
    const Case cases[] = {
        {"valid", [](DGrAnaBar&) {}, 0, nullptr},
        {"word address", [](DGrAnaBar& b) { SetAddress(b.m_IO, "D100"); }, 0, nullptr},
        {"bit address", [](DGrAnaBar& b) { SetAddress(b.m_IO, "M1"); }, kErrIONotWord, "IO"},
        {"equal range", [](DGrAnaBar& b) { b.m_MinValue.SetValue(100); }, kErrMinEqualsMax, "MinValue"},
        {"reversed range", [](DGrAnaBar& b) { b.m_MinValue.SetValue(150); }, kErrMinNotBelowMax, "MinValue"},
        {"tic too dense", [](DGrAnaBar& b) { b.m_ScaleDiv.SetValue(0), b.m_ScaleTic.SetValue(0.25); },
         kErrTooManyScaleTics, "ScaleTic"},
        {"tic fits", [](DGrAnaBar& b) { b.m_ScaleDiv.SetValue(0), b.m_ScaleTic.SetValue(0.5); }, 0, nullptr},
        {"division too dense", [](DGrAnaBar& b) { b.m_ScaleTic.SetValue(0), b.m_ScaleDiv.SetValue(0.25); },
         kErrTooManyScaleDivisions, "ScaleDiv"},
        {"division fits", [](DGrAnaBar& b) { b.m_ScaleTic.SetValue(0), b.m_ScaleDiv.SetValue(0.5); }, 0, nullptr},
        {"no scale", [](DGrAnaBar& b) { b.m_ScaleTic.SetValue(0), b.m_ScaleDiv.SetValue(0); }, 0, nullptr},
        {"tic above division", [](DGrAnaBar& b) { b.m_ScaleDiv.SetValue(10), b.m_ScaleTic.SetValue(20); },
         kErrTicksAboveDivision, "ScaleTic"},
        {"gain 0", [](DGrAnaBar& b) { b.m_Gain.SetValue(0); }, kErrValueTooSmall, "Gain"},
        {"gain too small", [](DGrAnaBar& b) { b.m_Gain.SetValue(1e-38); }, kErrAbsoluteTooSmall, "Gain"},
        {"offset too large", [](DGrAnaBar& b) { b.m_Offset.SetValue(1e39); }, kErrAbsoluteTooLarge, "Offset"},
        {"direction 5", [](DGrAnaBar& b) { b.m_Direction.SetValue(5), b.m_Indicator.SetValue(0); }, kErrEntryNotValid,
         "Direction"},
        {"indicator 0", [](DGrAnaBar& b) { b.m_Indicator.SetValue(0); }, kErrEntryNotValid, "Indicator"},
        {"colour past the palette", [](DGrAnaBar& b) { b.m_FillColor.SetValue(16); }, kErrIllegalColor, "FillColor"},
        {"checks before the range", [](DGrAnaBar& b) { b.m_MinValue.SetValue(100), b.m_Gain.SetValue(0); },
         kErrValueTooSmall, "Gain"},
    };
    GraphicProject project; // a 320-pixel display
    TOGrAnaBar* encoder = GetCurrentAnaBarEncoder();
    ASSERT_TRUE(encoder);
    for (const Case& c : cases) {
        // Every case starts from a fresh bar, so one change cannot leak into the next.
        DGrAnaBar bar;
        c.change(bar);
        const DDataField* field = nullptr;
        EXPECT_EQ(encoder->Validate(&bar, field), c.code) << c.what;
        // EXPECT_STREQ takes two null pointers as equal, so a valid bar must leave the field null;
        // an empty keyword would fail.
        EXPECT_STREQ(field ? field->GetKeyword() : nullptr, c.field) << c.what;
        EXPECT_EQ(bar.Verify(nullptr), c.code ? 0 : 1) << c.what;
    }
}

TEST(AnaBarTest, VerificationRunListsTheUnconnectedBar)
{
    GraphicProject project;
    DGrAnaBar bar;
    // The bar has no address. Outside a verification run that passes, as the "valid" case above
    // shows; within a run it is an error.
    StartVerifyList();
    SetVerifying(1, 1);
    EXPECT_EQ(bar.Verify(nullptr), 0);
    EXPECT_EQ(GetErrorCode(), kErrNoIO);
    SetAddress(bar.m_IO, "D10");
    EXPECT_EQ(bar.Verify(nullptr), 1);
    // The mode outlives the bar and the project. Left on, it would make unconnected objects fail
    // in later tests.
    SetVerifying(0, 1);
}

TEST(AnaBarTest, FieldsAskTheEncoderForTheirValues)
{
    GraphicProject project;
    DGrAnaBar bar;
    // A field checks a single value through the encoder and leaves the reason in the error code.
    // Rules between two fields, such as tic against division, are left to the object's check.
    EXPECT_FALSE(bar.m_Gain.IsValidText("0"));
    EXPECT_EQ(GetErrorCode(), kErrValueTooSmall);
    EXPECT_TRUE(bar.m_Gain.IsValidText("2.5"));
    EXPECT_FALSE(bar.m_Direction.IsAllowed(5));
    EXPECT_TRUE(bar.m_Indicator.IsAllowed(4));
    EXPECT_TRUE(bar.m_ScaleTic.IsValidText("1e30")); // related to the range only by the object's check
    EXPECT_FALSE(bar.m_BgColor.IsValidText("16"));
    EXPECT_EQ(GetErrorCode(), kErrIllegalColor);
    EXPECT_TRUE(bar.m_Frame.IsAllowed(2));
    SetAddress(bar.m_IO, "D100");
    EXPECT_TRUE(bar.m_IO.IsValid());
    SetAddress(bar.m_IO, "M1");
    EXPECT_FALSE(bar.m_IO.IsValid());
    EXPECT_EQ(GetErrorCode(), kErrIONotWord);
    EXPECT_EQ(bar.m_IO.ShowsDatatype(), 1);
    EXPECT_EQ(bar.m_Pattern.IsSupportedByTerminal(), 0); // the colour family has none
}

TEST(AnaBarTest, WhichFieldsTheFamiliesHave)
{
    struct Case {
        const char* family;
        bool color;
        int pattern, colors, inset;
    };
    // The values are family, colour display, then what is expected of pattern, colours and inset
    // frame. A "_K700" terminal loses the colours when its display has none and does not gain a
    // pattern for it, while "_K300" has both.
    for (const Case& c : {Case{"", true, 1, 0, 1}, Case{"_K700", true, 0, 1, 1}, Case{"_K700", false, 0, 0, 1},
                          Case{"_K300", true, 1, 1, 1}}) {
        GraphicTerminal::Options o = anaBarFamily(c.family);
        o.color = c.color;
        GraphicProject project(o);
        DGrAnaBar bar;
        EXPECT_EQ(bar.m_Pattern.IsSupportedByTerminal(), c.pattern) << c.family;
        EXPECT_EQ(bar.m_BgColor.IsSupportedByTerminal(), c.colors) << c.family;
        EXPECT_EQ(bar.m_ScaleColor.IsSupportedByTerminal(), c.colors) << c.family;
        EXPECT_EQ(bar.m_FillColor.IsSupportedByTerminal(), c.colors) << c.family;
        EXPECT_EQ(bar.m_Frame.IsAllowed(2), c.inset) << c.family;
    }
    GraphicTerminal::Options o;
    o.inset = false;
    GraphicProject older(o);
    DGrAnaBar bar;
    // SetValue stores the inset frame although this terminal lacks it, so it is the encoder's
    // check that has to catch it.
    bar.m_Frame.SetValue(2);
    const DDataField* field = nullptr;
    EXPECT_EQ(GetCurrentAnaBarEncoder()->Validate(&bar, field), kErrIllegalFrameType);
}

TEST(AnaBarTest, NewBarsTakeTheFamilyDefaultsAndTheProjectPattern)
{
    {
        GraphicProject project(anaBarFamily("_K700"));
        DGrAnaBar bar(40, 50);
        EXPECT_EQ(bar.m_Direction.GetValue(), DGrAnaBar::Up);
        EXPECT_EQ(bar.m_Indicator.GetValue(), DGrAnaBar::None);
        EXPECT_EQ(bar.m_Frame.GetValue(), 1);
        EXPECT_EQ(bar.m_BgColor.GetValue(), 9);
        EXPECT_EQ(bar.m_ScaleColor.GetValue(), 4);
        EXPECT_EQ(bar.m_FillColor.GetValue(), 11);
        // The point 40, 50 given to the constructor does not show in the rectangle, which stays at
        // the origin. The default size is a separate step, taken by SetDefaultSize.
        EXPECT_EQ(anaBarRectOf(bar), DRect(0, 0, 0, 0));
        EXPECT_EQ(bar.m_MaxValue.GetValue(), 100);
        EXPECT_EQ(bar.m_ScaleDiv.GetValue(), 20);
        EXPECT_EQ(bar.m_Scale.GetValue(), 1);
        GetCurrentAnaBarEncoder()->SetDefaultSize(&bar);
        EXPECT_EQ(bar.GetWidth(), 45);
        EXPECT_EQ(bar.GetHeight(), 100);

        // The encoder sets a solid pattern, the project's setting wins.
        project.Get()->m_Pattern.SetValue(DFPattern::Dashed);
        // The project's pattern is picked up when a bar is created, so a new bar is needed after
        // the setting has changed.
        DGrAnaBar dashed;
        EXPECT_EQ(dashed.m_Pattern.GetValue(), DFPattern::Dashed);
    }
    {
        GraphicProject project(anaBarFamily("_K300"));
        DGrAnaBar bar;
        EXPECT_EQ(bar.m_Direction.GetValue(), DGrAnaBar::Right);
        EXPECT_EQ(bar.m_Frame.GetValue(), 0);
        GetCurrentAnaBarEncoder()->SetDefaultSize(&bar);
        EXPECT_EQ(bar.GetWidth(), 120);
        EXPECT_EQ(bar.GetHeight(), 35);
    }
    {
        // With no encoder the bar keeps the defaults of its class, MinMax among them, yet still
        // takes the project's pattern. Its fields refuse input, and both the bar and the fill fail
        // their check.
        GraphicTerminal::Options o = anaBarFamily("none");
        o.analogFill = false;
        GraphicProject project(o);
        project.Get()->m_Pattern.SetValue(DFPattern::Dashed);
        DGrAnaBar bar;
        EXPECT_EQ(bar.m_Indicator.GetValue(), DGrAnaBar::MinMax);
        EXPECT_EQ(bar.m_Pattern.GetValue(), DFPattern::Dashed);
        EXPECT_EQ(bar.IsSupportedByTerminal(), 0);
        EXPECT_EQ(bar.m_MinValue.IsSupportedByTerminal(), 0);
        EXPECT_FALSE(bar.m_Gain.IsValidText("1"));
        EXPECT_EQ(bar.Verify(nullptr), 0);
        DGrAnaFill fill;
        EXPECT_EQ(fill.IsSupportedByTerminal(), 0);
        EXPECT_EQ(fill.Verify(nullptr), 0);
    }
}

TEST(AnaBarTest, IndicatorsKeepAPixelFreeAtTheDisplayEdge)
{
    GraphicProject project;
    DGrAnaBar bar;
    // The indicator and the direction are set before SetRect, because SetRect uses them to decide
    // which edges to pull in. On this 320 by 240 display a vertical bar goes from top 0 to 1 and
    // from bottom 239 to 238, and a horizontal one from 0 and 319 to 1 and 318.
    bar.m_Indicator.SetValue(DGrAnaBar::MinMax);
    bar.SetRect(DRect(10, 0, 54, 99));
    EXPECT_EQ(anaBarRectOf(bar), DRect(10, 1, 54, 99));
    EXPECT_EQ(anaBarDrawRectOf(bar), DRect(10, 0, 54, 100));
    bar.SetRect(DRect(10, 150, 54, 239));
    EXPECT_EQ(anaBarRectOf(bar).bottom, 238);

    bar.m_Direction.SetValue(DGrAnaBar::Left);
    bar.SetRect(DRect(0, 20, 319, 54));
    EXPECT_EQ(anaBarRectOf(bar), DRect(1, 20, 318, 54));
    EXPECT_EQ(anaBarDrawRectOf(bar), DRect(0, 20, 319, 54));

    // Without indicators nothing is drawn past the ends, so the bar may touch both display edges
    // and the two rectangles are the same.
    bar.m_Indicator.SetValue(DGrAnaBar::None);
    bar.SetRect(DRect(0, 20, 319, 54));
    EXPECT_EQ(anaBarRectOf(bar), DRect(0, 20, 319, 54));
    EXPECT_EQ(anaBarDrawRectOf(bar), anaBarRectOf(bar));
}

TEST(AnaBarTest, TheOlderRecordCarriesTheBarRectangle)
{
    GraphicProject project(anaBarFamily(""));
    TOGrAnaBar* encoder = GetCurrentAnaBarEncoder();
    struct Case {
        DRect object;
        int direction, indicator, frame;
        DRect bar;
    };
    // The first bar, upright and unframed, leaves 19 pixels free on the left and 2 at the top and
    // bottom: 10 + 19 = 29, 20 + 2 = 22, 119 - 2 = 117. The second, lying and framed with
    // indicators, leaves 10 at each end, 14 above and 12 below.
    for (const Case& c : {Case{DRect(10, 20, 54, 119), DGrAnaBar::Up, DGrAnaBar::None, 0, DRect(29, 22, 54, 117)},
                          Case{DRect(0, 0, 119, 34), DGrAnaBar::Right, DGrAnaBar::MinMax, 1, DRect(10, 14, 109, 22)}}) {
        DGrAnaBar bar;
        bar.SetX(c.object.left);
        bar.SetY(c.object.top);
        bar.SetWidth(c.object.Width());
        bar.SetHeight(c.object.Height());
        bar.m_Direction.SetValue(c.direction);
        bar.m_Indicator.SetValue(c.indicator);
        bar.m_Frame.SetValue(c.frame);
        DRect r;
        encoder->GetBarRect(&bar, r.left, r.top, r.right, r.bottom);
        EXPECT_EQ(r, c.bar);
    }
}

TEST(AnaBarTest, RecordsOfTheFamilies)
{
    {
        GraphicProject project(anaBarFamily("_K700"));
        DGrAnaBar bar;
        bar.SetWidth(45);
        bar.SetHeight(100);
        SetAddress(bar.m_IO, "D100");
        bar.m_MaxValue.SetValue(250);
        bar.m_Indicator.SetValue(DGrAnaBar::Max);
        TransferMessage m;
        m.BeginMessage(TC_SU);
        ASSERT_EQ(bar.Download(&m), 1);
        // One field per line. The corners are inclusive, so a size of 45 by 100 at the origin is
        // sent as 0, 0, 44, 99. The 9, 4 and 11 near the end are the family's default colours.
        EXPECT_EQ(SentText(m), "0\n0\n44\n99\n2\nD100\n0\n0\n250\n20\n10\n0\n1\n2\n1\n1\n0\n1\n9\n4\n11\n0\n");

        // A K-series reader keeps what arrives empty.
        ASSERT_TRUE(ReceiveText(m, "5\n6\n\n\n\n\n\n\n\n"));
        DGrAnaBar back;
        // The 77 differs from the default of 100 and from 0, so the result shows whether the empty
        // field was skipped, reset or stored.
        back.m_MaxValue.SetValue(77);
        ASSERT_EQ(back.Upload(&m), 1);
        EXPECT_EQ(back.GetX(), 5);
        EXPECT_EQ(back.m_MaxValue.GetValue(), 77);
    }
    {
        GraphicProject project(anaBarFamily(""));
        DGrAnaBar back;
        back.m_MaxValue.SetValue(77);
        TransferMessage m;
        // The first four values are the object's inclusive corners. The four zeros ahead of the
        // address belong to the longer layout of this family and do not alter the object's
        // rectangle. The last, empty line is the maximum.
        ASSERT_TRUE(ReceiveText(m, "5\n6\n50\n60\n0\n0\n0\n0\nD7\n0\n1\n\n"));
        ASSERT_EQ(back.Upload(&m), 1);
        EXPECT_EQ(anaBarRectOf(back), DRect(5, 6, 50, 60));
        EXPECT_EQ(std::string(back.m_IO.GetAddress().c_str()), "D7");
        EXPECT_EQ(back.m_MaxValue.GetValue(), 0); // stored as it came
    }
}

TEST(AnaBarTest, KSeriesSizeCountsWhatDiffersFromANewBar)
{
    GraphicProject project(anaBarFamily("_K700"));
    TOGrAnaBar* encoder = GetCurrentAnaBarEncoder();
    DGrAnaBar bar;
    // The size grows only with fields that differ from a new bar: 6 at first, then 4 changed
    // coordinates of 3 bytes make 18, and the switched-off scale adds 2 for 20. The pattern adds
    // nothing, because this family does not send it. Without an object the size of an unchanged
    // bar is given.
    EXPECT_EQ(encoder->GetSize(&bar), 6); // 2 + both overheads of 2
    EXPECT_EQ(encoder->GetSize(nullptr), 6);
    bar.SetX(10);
    bar.SetY(10); // x, y, right and bottom all move
    EXPECT_EQ(encoder->GetSize(&bar), 6 + 4 * 3);
    bar.m_Scale.SetValue(0);
    EXPECT_EQ(encoder->GetSize(&bar), 6 + 4 * 3 + 2);
    bar.m_Pattern.SetValue(DFPattern::Dashed); // no pattern on the colour family
    EXPECT_EQ(encoder->GetSize(&bar), 6 + 4 * 3 + 2);
}

TEST(AnaBarTest, PrintsARowOrTheDetailedLines)
{
    GraphicProject project;
    DGrAnaBar bar;
    bar.SetX(12);
    bar.SetY(34);
    SetAddress(bar.m_IO, "D100");
    bar.m_Offset.SetValue(10);
    bar.m_Gain.SetValue(0.5);
    LinePrinter compact(1);
    EXPECT_TRUE(bar.PrintContents(&compact, nullptr, nullptr));
    ASSERT_EQ(compact.lines.size(), 1u);
    // The row pads the coordinates to three places and gives the range and then the scaling as
    // offset + gain * X, here 10 + 0.5 * X. The detailed form prints the coordinates without
    // padding.
    EXPECT_EQ(compact.lines[0], "BARGRAPH\t[ 12, 34]\tD100\t0 - 100 10+0.5*X\t");

    LinePrinter full(0);
    EXPECT_TRUE(bar.PrintContents(&full, nullptr, nullptr));
    EXPECT_TRUE(full.Has("BARGRAPH  [12,34]\t"));
    EXPECT_TRUE(full.Has("\tScale division\t:20"));
    EXPECT_TRUE(full.Has("\tFrame\t: Raised"));
    EXPECT_TRUE(full.Has("\tIndicators\t:None"));
    EXPECT_FALSE(full.Has("\tPattern\t:Solid")); // the colour family has no pattern
}

TEST(AnaFillTest, APointWithAFiveByFiveMarker)
{
    GraphicProject project;
    DGrAnaFill fill(0, 0);
    EXPECT_EQ(fill.GetWidth(), 1);
    EXPECT_EQ(fill.GetHeight(), 1);
    fill.SetX(100);
    fill.SetY(50);
    // The marker reaches 2 pixels from the point at 100, 50, so it covers x 98 to 102 and y 48 to
    // 52. x = 103 is outside, and a rectangle that merely shares the corner 102, 52 does not count
    // as overlapping.
    EXPECT_TRUE(fill.HitTest(102, 48));
    EXPECT_FALSE(fill.HitTest(103, 50));
    EXPECT_TRUE(fill.IntersectsRect(101, 51, 110, 60));
    EXPECT_FALSE(fill.IntersectsRect(102, 52, 110, 60)); // touching the corner only
    int cursor = 0;
    DPoint p;
    // Handles 0 to 7 exist. Number 0 is the top left corner of the marker and 7 the bottom right;
    // 8 is refused.
    ASSERT_TRUE(fill.GetHandle(0, cursor, p));
    EXPECT_EQ(p, DPoint(98, 48));
    EXPECT_EQ(cursor, 7);
    ASSERT_TRUE(fill.GetHandle(7, cursor, p));
    EXPECT_EQ(p, DPoint(102, 52));
    EXPECT_EQ(cursor, 10);
    EXPECT_FALSE(fill.GetHandle(8, cursor, p));
    EXPECT_EQ(fill.CanHaveDigitalProperty(), 0);

    SetAddress(fill.m_IO, "M1");
    TOGrAnaFill* encoder = GetCurrentAnaFillEncoder();
    const DDataField* field = nullptr;
    EXPECT_EQ(encoder->Validate(&fill, field), kErrIONotWord);
    // Comparing addresses shows that the encoder reports the field of this very object.
    EXPECT_EQ(field, &fill.m_IO);
    SetAddress(fill.m_IO, "D1");
    TransferMessage m;
    m.BeginMessage(TC_SU);
    ASSERT_EQ(fill.Download(&m), 1);
    EXPECT_EQ(SentText(m), "100\n50\nD1\n0\n");
    EXPECT_EQ(encoder->GetSize(&fill), 2 * 2 + 3 + 1 + 2 + 4);
}

TEST(AnaBarTest, EditingRunsTheKindsSheetAndTellsTheOwnerTheNewSize)
{
    // Stands in as the parent and adds up the size changes reported to it. It is declared before
    // the bar and so outlives it.
    struct Owner : DBase {
        void AddSize(int delta) override { added += delta; }
        int added = 0;
    };
    GraphicProject project;
    Owner owner;
    DGrAnaBar bar;
    bar.SetParent(&owner);
    // The size is computed once up front, so that the first edit reports only its own difference.
    bar.ComputeSize();
    const int before = bar.GetSize();

    // Both are static so that the lambda can use them without capturing anything.
    static std::string opened;
    static int answer = 0;
    ObjectSheetRunner previous = SetObjectSheetRunner([](const char* sheet, DBase* object, int) -> int {
        opened = sheet;
        if (auto* b = dynamic_cast<DGrAnaBar*>(object)) {
            // Each call flips the box: the first edit switches it off and adds 2 bytes, the second
            // switches it on again and returns to the old size. The cast leaves the fill point
            // untouched.
            b->m_Box.SetValue(!b->m_Box.GetValue()); // no box: 2 bytes more in the terminal
            b->ComputeSize();
        }
        return answer;
    });
    answer = 1;
    EXPECT_EQ(bar.EditProperties(0), 1);
    EXPECT_EQ(opened, "DiaGrAnaBar");
    EXPECT_EQ(bar.GetSize(), before + 2);
    EXPECT_EQ(owner.added, 2);
    // The bar shrinks back by 2, but only page 0 reports to the owner, whose total therefore stays
    // at 2.
    EXPECT_EQ(bar.EditProperties(1), 1); // other pages leave the owner alone
    EXPECT_EQ(bar.GetSize(), before);
    EXPECT_EQ(owner.added, 2);
    answer = 0;
    DGrAnaFill fill;
    EXPECT_EQ(fill.EditProperties(0), 0);
    EXPECT_EQ(opened, "DiaGrAnaFill");
    // The runner is shared, and this one writes to variables of this test, so the previous one is
    // put back.
    SetObjectSheetRunner(previous);
}
