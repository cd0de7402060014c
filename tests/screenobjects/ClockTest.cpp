/*
 * Checks the digital and the analog clock against a graphic test project: the length of the
 * digital clock, the shape of the analog face, the field checks, and the file and print forms. A
 * project is created first in every test, because the clocks take their date and time formats,
 * display size and encoders from it. File lines are fed through a small in-memory section, and the
 * results are read back from the fields or written out again. Several tests change one object step
 * by step, so the order of their statements matters.
 */
#include "screenobjects/DGrClocks.h"

#include "docmodel/ErrorRecord.h"
#include "docmodel/TextArchive.h"
#include "encoders/TOGrClocks.h"
#include "terminals/EncoderTable.h"
#include "tests/support/DocumentText.h"
#include "tests/support/GraphicTerminal.h"
#include "tests/support/LinePrinter.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Wraps the lines in a section header and an end mark and lets the object read them. Each line
// needs its own newline, or the last one would run into "[End]". The result of ReadText is
// dropped, so callers judge by the fields.
void clockReadLines(DBase& o, const char* section, const std::string& lines)
{
    TextArchive ar;
    ar.OpenText(std::string("[") + section + "]\n" + lines + "[End]\n");
    ar.NextLine();
    ar.NextLine();
    ar.EnterLevel();
    o.ReadText(ar);
}

GraphicTerminal::Options withClockSettings()
{
    GraphicTerminal::Options o;
    // Both formats are eight characters long, which the expected lengths in the tests build on.
    o.dateFormat = "YY-MM-DD";
    o.timeFormat = "HH:MM:SS";
    return o;
}

DRect clockRectOf(const DGrObject& o)
{
    DRect r;
    o.GetRect(r);
    return r;
}

} // namespace

TEST(ClockTest, DigitalLengthFollowsTheShownPartsAndTheFormats)
{
    GraphicProject project(withClockSettings());
    DGrClockDigital clock;
    EXPECT_EQ(clock.m_Time.GetValue(), 1);
    EXPECT_EQ(clock.m_Frame.GetValue(), int(DFFrame::Raised));
    EXPECT_EQ(clock.GetDisplayLength(), 8); // the time only
    EXPECT_EQ(clock.GetCharCount(), 8);

    struct Case {
        int weekday, date, time, length;
    };
    // The weekday takes 2 characters, date and time 8 each, with one more between neighbouring
    // parts: 2 + 1 + 8 + 1 + 8 = 20 for all three, 8 + 1 + 8 = 17 without the weekday.
    for (const Case& c : {Case{1, 1, 1, 20}, Case{1, 0, 0, 2}, Case{0, 1, 1, 17}, Case{0, 0, 0, 0}}) {
        clock.m_Weekday.SetValue(c.weekday);
        clock.m_Date.SetValue(c.date);
        clock.m_Time.SetValue(c.time);
        clock.UpdateSize();
        EXPECT_EQ(clock.GetDisplayLength(), c.length) << c.weekday << c.date << c.time;
        // With nothing shown the length is 0, but the character count never drops below 1 in these
        // cases.
        EXPECT_EQ(clock.GetCharCount(), c.length ? c.length : 1) << c.weekday << c.date << c.time;
    }

    // A line read from the project file updates the length at once.
    DGrClockDigital read;
    // Time is not in the lines and keeps its default of 1, so date and time together give 17.
    clockReadLines(read, "GrClockDigital", "Date=TRUE\n");
    EXPECT_EQ(read.GetDisplayLength(), 17);
    // A copy carries it along.
    DGrClockDigital copy;
    copy.CopyFrom(&read);
    EXPECT_EQ(copy.GetDisplayLength(), 17);
}

TEST(ClockTest, WithoutClockSettingsTheDigitalClockHasNoLength)
{
    GraphicProject project;
    DGrClockDigital clock;
    // The weekday would take 2 characters with formats set; without them the length is 0 whatever
    // is switched on.
    clock.m_Weekday.SetValue(1);
    clock.UpdateSize();
    EXPECT_EQ(clock.GetDisplayLength(), 0);
    EXPECT_EQ(clock.GetCharCount(), 1);
}

TEST(ClockTest, TheAnalogFaceStaysSquareOddAndOnTheDisplay)
{
    GraphicProject project; // 320 x 240
    DGrClockAnalog clock;
    EXPECT_EQ(clock.m_Seconds.GetValue(), 1);

    clock.SetRect(DRect(20, 30, 29, 39)); // 10 x 10
    // Rectangles include their right and bottom edge, so 20 to 36 is 17 pixels: a face asked to be
    // 10 wide grows to 17 and keeps its top left corner.
    EXPECT_EQ(clockRectOf(clock), DRect(20, 30, 36, 46));

    clock.SetRect(DRect(20, 30, 59, 69)); // 40 x 40
    // An even size is raised to the next odd one, 40 to 41.
    EXPECT_EQ(clockRectOf(clock).Width(), 41);
    EXPECT_EQ(clockRectOf(clock).Height(), 41);

    // The user drags the bottom edge only: the height decides.
    clock.SetRect(DRect(20, 30, 60, 90));
    // The width stays at the 41 pixels it had, while the height is now 61, so the square follows
    // the height.
    EXPECT_EQ(clockRectOf(clock).Width(), 61);

    // Reaches past the right and the bottom edge. The edge checks below allow a height of 240 at
    // most, and being odd brings that down to 239.
    clock.SetRect(DRect(100, 50, 399, 349)); // 300 x 300
    const DRect r = clockRectOf(clock);
    EXPECT_LE(r.Width(), 241);
    EXPECT_EQ(r.Width(), r.Height());
    EXPECT_EQ(r.Width() % 2, 1);
    EXPECT_GE(r.left, 0);
    EXPECT_GE(r.top, 0);
    EXPECT_LE(r.right, 319);
    EXPECT_LE(r.bottom, 239);
}

TEST(ClockTest, ChecksOfFrameColoursAndSecurityLevel)
{
    GraphicProject project;
    DGrClockAnalog analog;
    DGrClockDigital digital;
    EXPECT_TRUE(analog.m_Frame.IsAllowed(2));
    EXPECT_FALSE(analog.m_Frame.IsAllowed(3));
    EXPECT_EQ(GetErrorCode(), kErrIllegalFrameType);
    EXPECT_FALSE(analog.m_HandColor.IsSupportedByTerminal()); // no colours in the base form
    EXPECT_FALSE(digital.m_AMPM.IsSupportedByTerminal());
    EXPECT_FALSE(digital.m_SecurityLevel.IsSupportedByTerminal());

    digital.m_SecurityLevel.SetValue(9);
    // Level 9 passes only while the terminal has no encoder for the security level field.
    EXPECT_EQ(digital.Verify(nullptr), 1); // not checked without levels
    analog.m_Frame.SetValue(3);
    EXPECT_EQ(analog.Verify(nullptr), 0);

    // From here on the terminal knows security levels, so the same value 9 is refused. The check
    // without levels has to run before this line.
    project.GetTerminal()->SetEncoderClass(EncoderTable::SECURITY_LEVEL_FIELD, "TFSecurityLevel");
    const DDataField* field = nullptr;
    EXPECT_EQ(GetCurrentClockDigitalEncoder()->Validate(&digital, field), kErrIllegalSecurityLevel);
    EXPECT_EQ(field, &digital.m_SecurityLevel);
    // Level 9 is still set, so both fields are wrong and the reported code shows which is tested
    // first.
    digital.m_Frame.SetValue(3);
    EXPECT_EQ(GetCurrentClockDigitalEncoder()->Validate(&digital, field),
              kErrIllegalFrameType); // the frame comes first
}

TEST(ClockTest, FileLinesSaveBackAndPrintOuts)
{
    GraphicProject project(withClockSettings());
    DGrClockAnalog analog;
    // The frame is given in its yes/no form here; TRUE is read as the raised frame.
    clockReadLines(analog, "GrClockAnalog", "x=4\ny=5\nxSize=41\nySize=41\nSeconds=FALSE\nFrame=TRUE\n");
    EXPECT_EQ(analog.m_Frame.GetValue(), int(DFFrame::Raised));
    // Writes the fields, reads them into a new clock and writes again. Equal texts mean that
    // nothing is lost or changed on the way.
    const std::string analogText = WrittenFields(analog);
    DGrClockAnalog analogAgain;
    clockReadLines(analogAgain, "GrClockAnalog", analogText);
    EXPECT_EQ(WrittenFields(analogAgain), analogText);

    DGrClockDigital digital;
    clockReadLines(digital, "GrClockDigital", "x=4\ny=5\nWeekday=TRUE\nTime=TRUE\nDate=FALSE\nMan=TRUE\nFrame=FALSE\n");
    // Weekday and time without the date: 2 + 1 + 8 = 11.
    EXPECT_EQ(digital.GetDisplayLength(), 11);
    const std::string digitalText = WrittenFields(digital);
    DGrClockDigital digitalAgain;
    clockReadLines(digitalAgain, "GrClockDigital", digitalText);
    EXPECT_EQ(WrittenFields(digitalAgain), digitalText);
    EXPECT_TRUE(digitalAgain.IsEqual(&digital));

    LinePrinter compact(1);
    ASSERT_TRUE(digital.PrintContents(&compact, nullptr, nullptr));
    ASSERT_EQ(compact.lines.size(), 1u);
    EXPECT_NE(compact.lines[0].find("DIGITAL CLOCK\t[  4,  5]\t\t\tMAN"), std::string::npos) << compact.lines[0];
    LinePrinter full;
    ASSERT_TRUE(digital.PrintContents(&full, nullptr, nullptr));
    // AMPM-Clock was not among the lines read, so its NO is the default value.
    for (const char* line : {"\tDay of the week\t: YES", "\tDate\t: NO", "\tAMPM-Clock\t: NO", "\tManeuverable\t: YES"})
        EXPECT_TRUE(full.Has(line)) << line;
    LinePrinter analogFull;
    ASSERT_TRUE(analog.PrintContents(&analogFull, nullptr, nullptr));
    EXPECT_TRUE(analogFull.Has("\tSeconds\t: NO"));
}
