// Time channels: their fields, checks, file and earlier-format forms, the
// list operations and the print-out.

#include "docmodel/CPageData.h"
#include "docmodel/DocPrintOptions.h"
#include "docmodel/ErrorRecord.h"
#include "docmodel/TextArchive.h"
#include "docmodel/TextLineStream.h"
#include "project/DTimeChannel.h"
#include "tests/project/ListsProject.h"
#include "tests/support/DocumentText.h"
#include "tests/support/LinePrinter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string timeChannelS(const CString& text) { return std::string(text.c_str()); }

// Appends a channel with text, address and first interval filled. AddCopy copies the local
// channel, so the returned pointer is the list's own object and can be changed further by the
// caller.
DTimeChannel* pump(DTimeChContainer& list)
{
    DTimeChannel channel;
    channel.m_Text.SetText("Pump", 1);
    SetAddress(channel.m_IO, "M1");
    channel.m_Interval[0].FromString("Monday,Friday,0800,1700");
    return list.AddCopy(&channel);
}

// Returns the complete written section, header included, so that it can be compared with file
// text. The archive is closed before its text is taken.
std::string sectionText(DBase& object)
{
    TextArchive ar;
    ar.OpenMemory();
    EXPECT_TRUE(object.WriteText(ar));
    ar.Close();
    return ar.GetWrittenText();
}

} // namespace

TEST(TimeChannelTest, TimesAreStoredWithFourDigitsAndCheckedAsClockTimes)
{
    struct Case {
        const char* given;
        const char* stored;
    };
    // A lone digit is an hour, so "8" becomes "0800". Three digits are filled up on the right, so
    // "830" becomes "8300" and not half past eight; for that a space is needed, as in "8 30". Text
    // that is not a number stays as typed.
    for (const Case& c : {Case{"8", "0800"}, Case{"830", "8300"}, Case{"8 30", "0830"}, Case{"1700", "1700"},
                          Case{"", ""}, Case{"ab", "ab"}}) {
        DTimeChannel::StartTimeField time;
        time.FromString(c.given);
        EXPECT_EQ(timeChannelS(time.GetString()), c.stored) << c.given;
    }
    struct Validity {
        const char* text;
        int valid;
    };
    // "2400" is accepted as the end of a day, but nothing beyond it, and minutes stop at 59. An
    // empty time is valid, and so is the short form "8".
    for (const Validity& c :
         {Validity{"", 1}, Validity{"0000", 1}, Validity{"2359", 1}, Validity{"2400", 1}, Validity{"8", 1},
          Validity{"2401", 0}, Validity{"2460", 0}, Validity{"1260", 0}, Validity{"12:30", 0}, Validity{"x", 0}}) {
        DTimeChannel::EndTimeField time;
        // The error code is global and must be cleared for each case, or a valid text would seem
        // to fail with the code of the case before.
        SetErrorCode(0);
        EXPECT_EQ(time.IsValidText(c.text), c.valid) << c.text;
        EXPECT_EQ(GetErrorCode(), c.valid ? 0 : kErrEntryNotValid) << c.text;
    }
}

// Numbers count from Monday as 1, so 3 is Wednesday, and 0 means no day, which is a valid value.
TEST(TimeChannelTest, DaysAreReadAsNumbersOrNamesWithoutCase)
{
    DTimeChannel::StartDayField day;
    // Starts from another day so that the change made by the next call can be seen.
    day.SetValue(TimeChDayField::Tuesday);
    day.FromString("3");
    EXPECT_EQ(day.GetValue(), TimeChDayField::Wednesday);
    day.FromString("friday");
    EXPECT_EQ(day.GetValue(), TimeChDayField::Friday);
    day.FromString("Fri");
    EXPECT_EQ(day.GetValue(), TimeChDayField::Friday);
    day.FromString("0");
    EXPECT_EQ(day.GetValue(), TimeChDayField::None);
    EXPECT_TRUE(day.IsValid());
    EXPECT_TRUE(day.IsValidText("anything"));
}

// The parts stand in the order start day, end day, start time, end time. An empty part keeps its
// comma, and each part is normalised by its own field, so "monday" and "8" come out as "Monday"
// and "0800".
TEST(TimeChannelTest, AnIntervalHasACommaTextFormAndComparesByIt)
{
    DTimeChannel::IntervalField a, b;
    a.FromString("monday,,8,1700");
    EXPECT_EQ(timeChannelS(a.GetText()), "Monday,,0800,1700");
    b.m_StartDay.SetValue(TimeChDayField::Monday);
    b.m_StartTime.SetText("0800");
    b.m_EndTime.SetText("1700");
    EXPECT_TRUE(a.IsEqual(b));
    b.m_EndDay.SetValue(TimeChDayField::Sunday);
    EXPECT_FALSE(a.IsEqual(b));
    // One bad part makes the whole interval text invalid, here the colon in the end time.
    EXPECT_FALSE(a.IsValidText("Monday,,0800,17:00"));
    // The field itself accepts 2400 as end time; the encoder's check in the next test refuses it.
    EXPECT_TRUE(a.IsValidText("Monday,Sunday,0800,2400"));
}

// The encoder reports the first problem as a code and points to the field concerned. The two
// Verify methods count in opposite ways: the encoder returns 0 for a good channel, the channel
// itself returns 1.
TEST(TimeChannelTest, TheEncoderChecksTextAddressAndIntervals)
{
    ListsProject project;
    DTimeChannel channel;
    channel.m_Text.SetText("Pump", 1);
    SetAddress(channel.m_IO, "M1");
    channel.m_Interval[0].FromString("Monday,,0800,1700");
    auto* encoder = GetCurrentEncoderOf<TOTimeChannel>(DTimeChannel::KIND);
    ASSERT_NE(encoder, nullptr);
    const DDataField* offending = nullptr;
    EXPECT_EQ(encoder->Verify(&channel, offending), 0);
    EXPECT_EQ(channel.Verify(nullptr), 1);

    struct Case {
        const char* what;
        const char* text;
        const char* address;
        const char* interval;
        int code;
        const DDataField* field;
    };
    // The table stores pointers to fields of the one channel declared above, so the loop must
    // refill that same object and not a new one.
    const Case cases[] = {
        {"empty text", "", "M1", "", kErrMustNotBeBlank, &channel.m_Text},
        {"19 characters", "ABCDEFGHIJKLMNOPQRS", "M1", "", kErrStringTooLong, &channel.m_Text},
        {"register", "Pump", "D10", "", kErrIONotBit, &channel.m_IO},
        {"times without a start day", "Pump", "M1", ",Friday,0800,1700", kErrInvalidInterval, &channel.m_Interval[1]},
        {"start time missing", "Pump", "M1", "Monday,,,1700", kErrInvalidInterval, &channel.m_Interval[1]},
        {"end at 2400", "Pump", "M1", "Monday,,0800,2400", kErrInvalidInterval, &channel.m_Interval[1]},
    };
    for (const Case& c : cases) {
        channel.m_Text.SetText(c.text, 1);
        SetAddress(channel.m_IO, c.address);
        // Every case sets text, address and interval 1 again, so nothing is left over from the
        // case before. Interval 0 stays valid throughout, and an empty interval 1 is allowed.
        channel.m_Interval[1].FromString(c.interval);
        EXPECT_EQ(encoder->Verify(&channel, offending), c.code) << c.what;
        EXPECT_EQ(offending, c.field) << c.what;
        // Cleared so that the code found afterwards comes from the channel's own Verify and not
        // from the direct call to the encoder.
        SetErrorCode(0);
        EXPECT_EQ(channel.Verify(nullptr), 0) << c.what;
        EXPECT_EQ(GetErrorCode(), c.code) << c.what;
    }
}

// Without an encoder the channel fails its checks, but its fields are still held and written, so
// nothing is lost from the file. The interval runs over midnight from Sunday to Monday.
TEST(TimeChannelTest, WithoutAnEncoderAChannelIsNotSupportedButKeepsItsFields)
{
    ListsProject project(false);
    DTimeChannel channel;
    channel.m_Interval[0].FromString("Sunday,Monday,2200,0600");
    SetAddress(channel.m_IO, "M4");
    EXPECT_FALSE(channel.IsSupportedByTerminal());
    EXPECT_FALSE(channel.Verify(nullptr));
    const std::string written = WrittenFields(channel);
    EXPECT_TRUE(Contains(written, "IO=M4\n"));
    EXPECT_TRUE(Contains(written, "StartDay_0=SU\n"));
}

TEST(TimeChannelTest, TheListLoadsAndSavesToTheSameBytes)
{
    ListsProject project;
    // The channel's ModTime differs from its CreateTime, so a load or save that stamped a new time
    // would show. All four intervals are written, even the empty ones, with days as two-letter
    // codes.
    const std::string text = "[TimeChContainer]\n"
                             "CreateTime=20240105\n"
                             "ModTime=20240105\n"
                             "Doc=\n"
                             "ObjectId=0\n"
                             "\n"
                             "    [[TimeChannel]]\n"
                             "    CreateTime=20240105\n"
                             "    ModTime=20240106\n"
                             "    Doc=\n"
                             "    ObjectId=0\n"
                             "    IO=M1\n"
                             "    IO_Name=\n"
                             "    Text=Pump\n"
                             "    StartDay_0=MO\n"
                             "    EndDay_0=FR\n"
                             "    StartTime_0=0800\n"
                             "    EndTime_0=1700\n"
                             "    StartDay_1=SA\n"
                             "    EndDay_1=\n"
                             "    StartTime_1=1000\n"
                             "    EndTime_1=1200\n"
                             "    StartDay_2=\n"
                             "    EndDay_2=\n"
                             "    StartTime_2=\n"
                             "    EndTime_2=\n"
                             "    StartDay_3=\n"
                             "    EndDay_3=\n"
                             "    StartTime_3=\n"
                             "    EndTime_3=\n";
    TextArchive in;
    in.OpenText(text);
    in.NextLine();
    DTimeChContainer list;
    in.NextLine();
    ASSERT_TRUE(list.ReadText(in));
    ASSERT_EQ(list.GetCount(), 1);
    DTimeChannel* channel = list.GetAt(0);
    // The file's SA becomes the full day name in the text form, and the missing end day stays an
    // empty part.
    EXPECT_EQ(timeChannelS(channel->m_Interval[1].GetText()), "Saturday,,1000,1200");
    EXPECT_EQ(sectionText(list), text);
}

// The earlier format counts days from 0 for Monday, so 4 is Friday, 6 is Sunday and -1 is no day.
// Its intervals count from 1: StartDay1 belongs to m_Interval[0].
TEST(TimeChannelTest, TheEarlierFormatCountsDaysFromZero)
{
    TextLineStream in("\n[TimeChannel]\nNo=3\nIO=M2\nText=Heating\nStartDay1=0\nStopDay1=4\nStartTime1=6\n"
                      "StopTime1=2200\nStartDay2=-1\nStartDay3=6\nDummy=1\n[TimeChannel]\nText=Next\n");
    DTimeChannel channel;
    // Reading skips the blank line in front, passes over keys such as Dummy, and stops at the next
    // header without consuming that section.
    ASSERT_EQ(channel.ReadLegacy(in), 1);
    EXPECT_EQ(timeChannelS(channel.m_IO.GetAddress()), "M2");
    EXPECT_EQ(timeChannelS(channel.m_Text.GetText()), "Heating");
    EXPECT_EQ(timeChannelS(channel.m_Interval[0].GetText()), "Monday,Friday,0600,2200");
    EXPECT_EQ(channel.m_Interval[1].m_StartDay.GetValue(), TimeChDayField::None);
    EXPECT_EQ(channel.m_Interval[2].m_StartDay.GetValue(), TimeChDayField::Sunday);
    // The stream stands on the next section.
    DTimeChannel next;
    EXPECT_EQ(next.ReadLegacy(in), 1);
    EXPECT_EQ(timeChannelS(next.m_Text.GetText()), "Next");

    TextLineStream other("[Alarm]\nText=x\n");
    DTimeChannel refused;
    // A section of another kind is refused with 0.
    EXPECT_EQ(refused.ReadLegacy(other), 0);
}

// Positions outside the list are handled per operation: inserting appends, setting does nothing,
// deleting returns 0 and GetAt returns null.
TEST(TimeChannelTest, TheListOperationsWorkByPosition)
{
    ListsProject project;
    DTimeChContainer& list = *project->GetTimeChContainer();
    DTimeChannel a, b;
    a.m_Text.SetText("A", 1);
    b.m_Text.SetText("B", 1);
    ASSERT_NE(list.AddCopy(&a), nullptr);
    ASSERT_NE(list.InsertCopyAt(0, &b), nullptr);
    ASSERT_NE(list.InsertCopyAt(7, &b), nullptr);
    auto order = [&list] {
        std::string texts;
        // GetAt gives null past the end, and that ends the loop.
        for (int i = 0; DTimeChannel* c = list.GetAt(i); ++i)
            texts += timeChannelS(c->m_Text.GetText());
        return texts;
    };
    // A is added, B goes in front of it, and the insert at 7 lands at the end: B, A, B.
    EXPECT_EQ(order(), "BAB");
    list.SetAt(2, &a);
    list.SetAt(9, &b);
    EXPECT_EQ(order(), "BAA");
    EXPECT_EQ(list.DeleteChannelAt(0), 1);
    // After the first deletion only positions 0 and 1 are left.
    EXPECT_EQ(list.DeleteChannelAt(2), 0);
    EXPECT_EQ(order(), "AA");
    EXPECT_EQ(list.GetAt(-1), nullptr);
    EXPECT_EQ(list.GetAt(0)->GetParent(), &list);
    EXPECT_EQ(timeChannelS(list.GetAt(0)->GetTypeName()), "Time channel A");
}

TEST(TimeChannelTest, ReceivedChannelsAreAppended)
{
    ListsProject project;
    DTimeChContainer& list = *project->GetTimeChContainer();
    RecordingTransferMessage m;
    ASSERT_TRUE(ReceiveText(m, "Boiler"));
    // The message must already hold the received text. One upload adds one channel with that text,
    // and the list started empty.
    EXPECT_EQ(list.Upload(&m), 1);
    EXPECT_EQ(m.m_state, 9);
    ASSERT_EQ(list.GetCount(), 1);
    EXPECT_EQ(timeChannelS(list.GetAt(0)->m_Text.GetText()), "Boiler");
}

TEST(TimeChannelTest, ThePrintOutShowsTheFirstIntervalOnly)
{
    ListsProject project;
    DTimeChContainer& list = *project->GetTimeChContainer();
    pump(list)->m_Interval[1].FromString("Saturday,,1000,1200");
    // A copy of the first channel that loses interval 0 but keeps interval 1. It prints no
    // interval line at all, so a later interval does not move up in place of the first.
    list.AddCopy(list.GetAt(0))->m_Interval[0].Clear();
    DocPrintOptions options;
    CPageData page;
    LinePrinter printer;
    ASSERT_TRUE(list.PrintContents(&printer, &page, &options));
    // M1 is the test driver's "Stop".
    const std::vector<std::string> expected = {"TIMECHANNELS",          "\tText 1\t:Pump",
                                               "\tSignal\tM1  \tStop ", "\tInterval 0\t:Mon - Fri\t0800 - 1700",
                                               "\tText 2\t:Pump",       "\tSignal\tM1  \tStop "};
    EXPECT_EQ(printer.lines, expected);

    // In this mode a channel takes a single line with its number, text and signal in columns, and
    // the list does not ask for a new page, as it does with the ordinary printer.
    LinePrinter compact(1);
    CPageData compactPage;
    ASSERT_TRUE(list.PrintContents(&compact, &compactPage, &options));
    EXPECT_TRUE(compact.Has("   1                           Pump\tM1  \tStop \t"))
        << ::testing::PrintToString(compact.lines);
    EXPECT_FALSE(list.NeedsNewPage(&compact, &options));
    EXPECT_TRUE(list.NeedsNewPage(&printer, &options));
    options.PrintTimeChannels = 0;
    EXPECT_FALSE(list.IsSelectedForPrint(&printer, &options));
}
