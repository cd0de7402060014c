/*
 * Tests how the text objects are read from project files, in the current format and in an older
 * one. For the current format a whole block is read and written back, and the two texts are
 * compared. For the older one a line stream is placed on a section header and given to an object's
 * ReadBlockImport, which takes the values of its own section, hands out the handle, and stops at
 * the next header. Its result says whether another section follows, so a stream that ends gives
 * false even though the values were read.
 */
#include "docmodel/ErrorRecord.h"
#include "docmodel/TextArchive.h"
#include "docmodel/TextLineStream.h"
#include "platform/base/File.h"
#include "project/DProject.h"
#include "project/DTextBlock.h"
#include "screenobjects/DTxAnalog.h"
#include "screenobjects/DTxDateTime.h"
#include "screenobjects/DTxDigital.h"
#include "screenobjects/DTxJump.h"
#include "tests/support/TextObjectProject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string textDynamicFileS(const CString& text) { return std::string(text.c_str()); }

// Copies the bytes of the fixture unchanged, since the written text is compared with all of them.
std::string textDynamicFileFixture(const char* name)
{
    std::vector<unsigned char> data = CFile::ReadAll((std::string(PNF_FIXTURE_DIR) + "/screenobjects/" + name).c_str());
    return std::string(data.begin(), data.end());
}

// A stream standing on the header of an older-format section.
TextLineStream sectionStream(const std::string& text)
{
    // A new stream has no current entry, so the header is read here; ReadBlockImport expects to
    // find it already current.
    TextLineStream in(text);
    EXPECT_TRUE(in.ReadEntry());
    EXPECT_TRUE(in.IsSection());
    return in;
}

} // namespace

TEST(TextDynamicFileTest, ATextBlockWithEveryKindReadsAndWritesBackUnchanged)
{
    TextObjectProject project;
    const std::string text = textDynamicFileFixture("dynamic_objects.txt");
    TextArchive in;
    in.OpenText(text);
    in.NextLine();
    in.NextLine();
    in.EnterLevel();
    DTextBlock block;
    ASSERT_TRUE(block.ReadText(in));
    // The count is checked before writing, so an object dropped while reading is noticed as such
    // and not only as a difference in the text.
    EXPECT_EQ(block.GetCount(), 8);

    TextArchive out;
    out.OpenMemory();
    ASSERT_TRUE(block.WriteText(out));
    out.Close();
    // The fixture includes the section lines around the block, which were stepped over before
    // ReadText, so WriteText has to produce those as well.
    EXPECT_EQ(out.GetWrittenText(), text);
}

TEST(TextDynamicFileTest, OlderAnalogSectionsKeepTheirValues)
{
    TextObjectProject project;
    // The section is uneven on purpose: leading zeros in the handle, a key in small letters, an
    // empty line in the middle and a Colour key after the last value checked. None of these may
    // end the import before the next header.
    TextLineStream in = sectionStream("[[Analog]]\n"
                                      "Handle=00007\n"
                                      "io=D100\n"
                                      "IOApp=3\n"
                                      "Positions=6\n"
                                      "Decimals=2\n"
                                      "\n"
                                      "Man=1\n"
                                      "MinValue=-10.5\n"
                                      "MaxValue=90\n"
                                      "Offset=2\n"
                                      "Gain=0.5\n"
                                      "Colour=4\n"
                                      "[[Bar graph]]\n");
    DTxAnaNumeric numeric;
    int handle = 0;
    EXPECT_TRUE(numeric.ReadBlockImport(in, handle));
    // The leading zeros do not change the number: 00007 is read as 7.
    EXPECT_EQ(handle, 7);
    EXPECT_EQ(textDynamicFileS(numeric.m_IO.GetAddress()), "D100");
    // IOApp is not kept in a field checked here; it shows up as the type last given to the test
    // terminal, which stores it in a static member.
    EXPECT_EQ(TextObjectTerminal::lastIOType, 3);
    EXPECT_EQ(numeric.m_Positions.GetValue(), 6);
    EXPECT_EQ(numeric.m_Decimals.GetValue(), 2);
    EXPECT_EQ(numeric.m_Man.GetValue(), 1);
    EXPECT_EQ(numeric.m_MinValue.GetValue(), -10.5);
    EXPECT_EQ(numeric.m_MaxValue.GetValue(), 90.0);
    EXPECT_EQ(numeric.m_Offset.GetValue(), 2.0);
    EXPECT_EQ(numeric.m_Gain.GetValue(), 0.5);
    // The stream stands on the next section.
    EXPECT_TRUE(in.IsSection());
    EXPECT_EQ(textDynamicFileS(in.GetSection()), "Bar graph");

    // The direction is translated, not stored as read: 0 becomes Right, and both 1 and 2 become
    // Left.
    for (auto [code, direction] : {std::pair{0, DTxAnaBar::Right}, {1, DTxAnaBar::Left}, {2, DTxAnaBar::Left}}) {
        TextLineStream bars = sectionStream("[[Bar graph]]\nHandle=2\nDirection=" + std::to_string(code) + "\n");
        DTxAnaBar bar;
        EXPECT_FALSE(bar.ReadBlockImport(bars, handle)); // the stream ended
        EXPECT_EQ(handle, 2);
        EXPECT_EQ(bar.m_Direction.GetValue(), direction) << code;
    }
}

TEST(TextDynamicFileTest, OlderTextSectionsAreReadOnlyUnderTheirName)
{
    TextObjectProject project;
    TextLineStream other = sectionStream("[[Date/Time]]\nPositions=4\n");
    DTxText wrong;
    // A handle of -1 shows whether the refused import wrote to it; a section that is read always
    // replaces it in these tests.
    int handle = -1;
    EXPECT_FALSE(wrong.ReadBlockImport(other, handle));
    EXPECT_EQ(handle, -1);
    // Still the 8 positions of a new object, not the 4 in the section.
    EXPECT_EQ(wrong.m_Positions.GetValue(), 8);
    ASSERT_TRUE(other.ReadEntry()); // nothing was read
    EXPECT_TRUE(other.IsKey("Positions"));

    TextLineStream in = sectionStream("[[String]]\nHandle=3\nIO=D20\nPositions=0\nMan=5\n[[Jump]]\n");
    DTxText text;
    EXPECT_TRUE(text.ReadBlockImport(in, handle));
    // A value out of range is kept as it was read, not corrected. The object still takes one cell,
    // and only Verify reports the 0 as too small.
    EXPECT_EQ(text.m_Positions.GetValue(), 0);
    EXPECT_EQ(text.GetLength(), 1u);
    // Any flag other than 0 is reduced to 1: the section says 5.
    EXPECT_EQ(text.m_Man.GetValue(), 1);
    EXPECT_EQ(text.Verify(nullptr), 0);
    EXPECT_EQ(GetErrorCode(), kErrValueTooSmall);
}

TEST(TextDynamicFileTest, OlderDigitalDateAndJumpSections)
{
    TextObjectProject project;
    int handle = 0;
    TextLineStream digital = sectionStream("[[Digital]]\nHandle=4\nIO=M3\nOnText=OPEN\nOffText=SHUT\nMan=0\n");
    DTxDigText dig;
    // The result is not checked here or below, because each stream holds a single section and ends
    // with it.
    dig.ReadBlockImport(digital, handle);
    EXPECT_EQ(textDynamicFileS(dig.m_IO.GetAddress()), "M3");
    EXPECT_EQ(textDynamicFileS(dig.m_TextOn.GetText()), "OPEN");
    EXPECT_EQ(textDynamicFileS(dig.m_TextOff.GetText()), "SHUT");

    TextLineStream date = sectionStream("[[Date/Time]]\nHandle=5\nWeekDay=2\nDate=1\nTime=0\n");
    DTxDateTime clock;
    clock.ReadBlockImport(date, handle);
    EXPECT_EQ(handle, 5);
    // WeekDay=2 is reduced to 1, as the other flags are.
    EXPECT_EQ(clock.m_Weekday.GetValue(), 1);
    EXPECT_EQ(clock.m_Date.GetValue(), 1);
    // A new object shows the time, so this 0 can only come from the section.
    EXPECT_EQ(clock.m_Time.GetValue(), 0);

    TextLineStream jumps = sectionStream("[[Jump]]\nHandle=6\nBlockName=Pumps\nBlockNo=12\n");
    DTxJump jump;
    jump.ReadBlockImport(jumps, handle);
    EXPECT_EQ(handle, 6);
    // The target is taken from BlockNo; the name in the section needs no block of that name in the
    // project.
    EXPECT_EQ(jump.m_BlockNo.GetValue(), 12);
}

TEST(TextDynamicFileTest, OlderChoiceSectionsFillTheirItems)
{
    // The old keys count from 1 and the items from 0: Text1 goes to m_Text[0], Text8 and Man8 to
    // item 7, and ThirdIO to m_IO[2].
    const char* section = "[[Choice]]\nHandle=8\nFirstIO=M1\nSecondIO=M2\nThirdIO=M3\nText1=A\nText8=H\nMan8=1\n";
    int handle = 0;
    {
        TextObjectProject project;
        TextLineStream in = sectionStream(section);
        DTxMultipleChoice choice;
        choice.ReadBlockImport(in, handle);
        EXPECT_EQ(handle, 8);
        EXPECT_EQ(textDynamicFileS(choice.m_IO[2].GetAddress()), "M3");
        EXPECT_EQ(textDynamicFileS(choice.m_Text[0].GetText()), "A");
        EXPECT_EQ(textDynamicFileS(choice.m_Text[7].GetText()), "H");
        EXPECT_EQ(choice.m_Man[7].GetValue(), 1);
    }
    TextObjectTerminal::Options options;
    options.valueChoice = true;
    // The first project has ended with its scope. The same section is read again, now for a model
    // that selects by one word, so only the first signal remains.
    TextObjectProject project(options);
    TextLineStream in = sectionStream(section);
    DTxMultipleChoice choice;
    choice.ReadBlockImport(in, handle);
    EXPECT_EQ(textDynamicFileS(choice.m_IO[0].GetAddress()), "M1");
    EXPECT_TRUE(choice.m_IO[1].IsEmpty());
    EXPECT_TRUE(choice.m_IO[2].IsEmpty());
}
