// Data loggers and controller data exchange: fields, checks, list
// transfer, comparison and print-out.

#include "docmodel/CPageData.h"
#include "docmodel/CVerifyPoint.h"
#include "docmodel/DocPrintOptions.h"
#include "docmodel/ErrorRecord.h"
#include "docmodel/TextArchive.h"
#include "tests/project/ListsProject.h"
#include "tests/support/DocumentText.h"
#include "tests/support/LinePrinter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

namespace {

std::string loggerExchangeS(const CString& text) { return std::string(text.c_str()); }

// These bracket a whole transfer, not a single frame: a list sent in two frames has the start mark
// at the front of the first and the end mark at the back of the second.
const char kStart = 0x05;
const char kEnd = 0x07;

} // namespace

// ===== loggers

TEST(LoggerTest, ANewLoggerWritesItsChannelsFirstAndTheEncodersDefaults)
{
    ListsProject project;
    DLogger logger;
    std::string expected;
    // Channels 0 to 15 give two lines apiece, 32 in all, and the 13 lines added below follow them.
    for (int i = 0; i < 16; ++i)
        expected += "IO_" + std::to_string(i) + "=\nIO_Name_" + std::to_string(i) + "=\n";
    expected += "Name=\nSampleCount=1000\nSampleInt=00:00:30\nSampleNowIO=\nSampleNowIO_Name=\nEraseIO=\n"
                "EraseIO_Name=\nEnableIO=\nEnableIO_Name=\nStoreAll=FALSE\nSampleFullLimit=0\nSampleFullIO=\n"
                "SampleFullIO_Name=\n";
    // The object writes other fields before its own, so the comparison starts at the first
    // channel. If "IO_0=" were missing, find would return npos and substr would throw, which also
    // fails the test.
    const std::string written = WrittenFields(logger);
    EXPECT_EQ(written.substr(written.find("IO_0=")), expected);
}

TEST(LoggerTest, AnEditedCopyDoesNotClashWithTheLoggerItStandsFor)
{
    ListsProject project;
    DLogger first;
    first.m_Name.SetText("TANKS");
    // The returned pointer is the list's own entry, not the logger passed in.
    DLogger* stored = project->GetLoggerContainer()->AddLoggerCopy(&first);
    ASSERT_NE(stored, nullptr);
    // The copy takes the name but not the knowledge of which entry it stands for, so the check
    // below still compares it with that entry.
    DLogger copy(*stored);
    const DDataField* offending = nullptr;
    EXPECT_EQ(copy.VerifyNamingField(offending), 0) << "a loose copy meets the stored logger's name";
    EXPECT_EQ(offending, &copy.m_Name);
    // From here on the name check passes over the stored entry. The other entries still count, as
    // the second logger shows.
    copy.SetStoredAs(stored);
    EXPECT_EQ(copy.VerifyNamingField(offending), 1);
    // A passed check clears the pointer that the failed one had set.
    EXPECT_EQ(offending, nullptr);
    DLogger second;
    second.m_Name.SetText("PUMPS");
    ASSERT_NE(project->GetLoggerContainer()->AddLoggerCopy(&second), nullptr);
    copy.m_Name.SetText("PUMPS");
    EXPECT_EQ(copy.VerifyNamingField(offending), 0) << "another logger still counts";
    EXPECT_EQ(GetErrorCode(), kErrNameNotUnique);
}

TEST(LoggerTest, TheCheckReportsTheFirstFailingField)
{
    ListsProject project;
    // The encoder is asked directly because its Verify returns the error code itself, while the
    // logger's Verify returns 1 or 0.
    auto* encoder = GetCurrentEncoderOf<TOLogger>(DLogger::KIND);
    ASSERT_NE(encoder, nullptr);
    using Field = std::function<const DDataField*(const DLogger&)>;
    struct Case {
        const char* what;
        std::function<void(DLogger&)> change;
        int code;
        Field field;
    };
    const Field none = [](const DLogger&) -> const DDataField* { return nullptr; };
    // Each row changes at most one field of an otherwise valid logger, so the code and the field
    // can come from that change alone. The sample count is tried on both sides of its limit: 65534
    // passes and 65535 is too large.
    const Case cases[] = {
        {"valid", [](DLogger&) {}, 0, none},
        {"no samples", [](DLogger& l) { l.m_SampleCount.SetValue(0); }, kErrNotPositive,
         [](const DLogger& l) { return &l.m_SampleCount; }},
        {"65534 samples", [](DLogger& l) { l.m_SampleCount.SetValue(65534); }, 0, none},
        {"65535 samples", [](DLogger& l) { l.m_SampleCount.SetValue(65535); }, kErrValueTooLarge,
         [](const DLogger& l) { return &l.m_SampleCount; }},
        {"zero interval", [](DLogger& l) { l.m_SampleInt.SetText("00:00:00"); }, kErrInvalidTime,
         [](const DLogger& l) { return &l.m_SampleInt; }},
        {"no time", [](DLogger& l) { l.m_SampleInt.SetText("soon"); }, kErrInvalidTime,
         [](const DLogger& l) { return &l.m_SampleInt; }},
        {"reserved name", [](DLogger& l) { l.m_Name.SetText("DATABUFF"); }, kErrEntryNotValid,
         [](const DLogger& l) { return &l.m_Name; }},
        {"long name", [](DLogger& l) { l.m_Name.SetText("LOGGER123"); }, kErrStringTooLong,
         [](const DLogger& l) { return &l.m_Name; }},
        {"full stop", [](DLogger& l) { l.m_Name.SetText("LOG.1"); }, kErrInvalidCharacter,
         [](const DLogger& l) { return &l.m_Name; }},
        {"empty name", [](DLogger& l) { l.m_Name.SetText(""); }, kErrFieldBlank,
         [](const DLogger& l) { return &l.m_Name; }},
        {"register as erase signal", [](DLogger& l) { SetAddress(l.m_EraseIO, "D5"); }, kErrIONotBit,
         [](const DLogger& l) { return &l.m_EraseIO; }},
        {"register as full signal", [](DLogger& l) { SetAddress(l.m_SampleFullIO, "D5"); }, kErrIONotBit,
         [](const DLogger& l) { return &l.m_SampleFullIO; }},
        {"bit as channel", [](DLogger& l) { SetAddress(l.m_IO[15], "M5"); }, kErrIONotWord,
         [](const DLogger& l) { return &l.m_IO[15]; }},
        {"register channel", [](DLogger& l) { SetAddress(l.m_IO[3], "D5"); }, 0, none},
    };
    for (const Case& c : cases) {
        // A fresh probe for each row keeps one row's change out of the next.
        DLogger probe;
        // A blank name is an error in itself, so the probe needs one before the change is made.
        // The rows about names then overwrite it.
        probe.m_Name.SetText("LOG1");
        c.change(probe);
        const DDataField* offending = nullptr;
        EXPECT_EQ(encoder->Verify(&probe, offending), c.code) << c.what;
        // Fields are compared by address, so the expected field has to be taken from this same
        // probe.
        EXPECT_EQ(offending, c.field(probe)) << c.what;
    }
}

TEST(LoggerTest, TheIntervalIsCutToTheLongestTheTerminalTakes)
{
    ListsProject project;
    DLogger logger;
    logger.m_Name.SetText("LOG1");
    // The check passes and corrects the field in place. Each part is cut to its own limit with no
    // carry: 120 becomes 99, and both 75s become 59. Carrying would have turned the minutes and
    // seconds into 16 and 15.
    logger.m_SampleInt.SetText("120:75:75");
    EXPECT_EQ(logger.Verify(nullptr), 1);
    EXPECT_EQ(loggerExchangeS(logger.m_SampleInt.GetString()), "99:59:59");
}

TEST(LoggerTest, NamesAreUniqueAmongTheProjectsLoggers)
{
    ListsProject project;
    DLoggerContainer& list = *project->GetLoggerContainer();
    DLogger logger;
    logger.m_Name.SetText("LOG1");
    // Adding does not check the name, so the same logger can be put in twice. The clash shows up
    // only in Verify.
    DLogger* first = list.AddLoggerCopy(&logger);
    ASSERT_NE(first, nullptr);
    // With a single entry this passes, so a stored logger does not clash with itself.
    EXPECT_EQ(first->Verify(nullptr), 1);
    DLogger* second = list.AddLoggerCopy(&logger);
    // The code is cleared so that the value read below must come from this check.
    SetErrorCode(0);
    EXPECT_EQ(second->Verify(nullptr), 0);
    EXPECT_EQ(GetErrorCode(), kErrNameNotUnique);
    EXPECT_EQ(list.Verify(nullptr), 0);
    second->m_Name.SetText("LOG2");
    EXPECT_EQ(list.Verify(nullptr), 1);
    EXPECT_EQ(list.FindPosition(second), list.Find(second));
    // The loose logger still carries the name LOG1 of the first entry but has no position, so the
    // name does not identify an entry.
    EXPECT_EQ(list.FindPosition(&logger), nullptr);
}

TEST(LoggerTest, WithoutAnEncoderLoggersAreNotSupportedAndNotSent)
{
    // With false no encoder class is named for the three families, although their factories are
    // still registered.
    ListsProject project(false);
    DLogger logger;
    EXPECT_FALSE(logger.IsSupportedByTerminal());
    EXPECT_EQ(logger.Verify(nullptr), 0);
    AcknowledgedMessage m;
    // A single logger without an encoder is skipped and counts as success, while the list below
    // reports 0. Neither puts a frame into the message.
    EXPECT_EQ(logger.Download(&m), 1);
    EXPECT_EQ(project->GetLoggerContainer()->Download(&m), 0);
    EXPECT_TRUE(m.frames.empty());
}

TEST(LoggerTest, TheListIsSentOneLoggerPerFrame)
{
    ListsProject project;
    DLoggerContainer& list = *project->GetLoggerContainer();
    AcknowledgedMessage m;
    EXPECT_EQ(list.Download(&m), 1);
    // The list sets the state of the message even when it has nothing to send. The exchange list
    // leaves a different value, so the state tells which list ran.
    EXPECT_EQ(m.m_state, 32);
    EXPECT_TRUE(m.frames.empty());

    DLogger logger;
    for (const char* name : {"A", "B"}) {
        // One logger is reused for both names. The list holds copies, so the second SetText does
        // not reach the first entry.
        logger.m_Name.SetText(name);
        list.AddLoggerCopy(&logger);
    }
    ASSERT_EQ(list.Download(&m), 1);
    ASSERT_EQ(m.frames.size(), 2u);
    // The first frame opens the transfer and must not contain the end mark, since another frame
    // follows. The second closes it.
    EXPECT_EQ(m.frames[0].front(), kStart);
    EXPECT_NE(m.frames[0].find('A'), std::string::npos);
    EXPECT_EQ(m.frames[0].find(kEnd), std::string::npos);
    EXPECT_NE(m.frames[1].find('B'), std::string::npos);
    EXPECT_EQ(m.frames[1].back(), kEnd);
}

TEST(LoggerTest, AReceivedLoggerIsAppended)
{
    ListsProject project;
    DLoggerContainer& list = *project->GetLoggerContainer();
    RecordingTransferMessage m;
    // This is the smallest useful frame: the start mark and one record with the name as its only
    // field. It has no end mark, and the upload still takes it.
    ASSERT_TRUE(ReceiveText(m, std::string(1, kStart) + "LOGX"));
    EXPECT_EQ(list.Upload(&m), 1);
    ASSERT_EQ(list.GetCount(), 1);
    POSITION p = nullptr;
    // GetAtIndex also sets the position passed to it, which is not needed here.
    EXPECT_EQ(loggerExchangeS(static_cast<DLogger*>(list.GetAtIndex(0, p))->m_Name.GetString()), "LOGX");
}

// ===== data exchange

TEST(ExchangeTest, ANewExchangeWritesItsFieldsInOrder)
{
    ListsProject project;
    DDriverDataExchange exchange;
    const std::string written = WrittenFields(exchange);
    // As with the logger, the comparison starts at the first field of its own. Both triggers come
    // before both intervals here, unlike the order in the transfer record.
    EXPECT_EQ(written.substr(written.find("ChannelNumber=")),
              "ChannelNumber=0\nDigitalChannel=FALSE\nTrigg1_2=\nTrigg1_2_Name=\nTrigg2_1=\nTrigg2_1_Name=\n"
              "Interval1_2=0\nInterval2_1=0\nArea1=\nArea1_Name=\nArea2=\nArea2_Name=\nSize=1\n");
    // The defaults alone do not make a valid exchange, because both areas are still empty.
    EXPECT_EQ(exchange.Verify(nullptr), 0);

    // The second project becomes the current one, so the exchange created next finds no encoder.
    // The order matters: the defaults are taken when the exchange is constructed.
    ListsProject without(false);
    DDriverDataExchange plain;
    // The size of 1 above is the encoder's default; without an encoder the field stays at 0. The
    // check then passes, whereas a logger without an encoder fails its check.
    EXPECT_EQ(plain.m_Size.GetValue(), 0);
    EXPECT_EQ(plain.Verify(nullptr), 1);
}

TEST(ExchangeTest, TheCheckMatchesTheAreasToTheChannelKind)
{
    ListsProject project;
    auto* encoder = GetCurrentEncoderOf<TODDX>(DDriverDataExchange::KIND);
    ASSERT_NE(encoder, nullptr);
    struct Case {
        const char* what;
        int digital;
        const char* trigger;
        const char* area1;
        const char* area2;
        int code;
        int field; // 0 none, 1 trigger, 2 Area1, 3 Area2
    };
    // The channel kind decides what the areas may be: 0 wants registers in both, 1 wants bits in
    // both. A trigger has to be a bit even in a register exchange, and may be left empty.
    const Case cases[] = {
        {"registers", 0, "", "D10", "D20", 0, 0},
        {"bits", 1, "M1", "M10", "M20", 0, 0},
        {"both areas empty", 0, "", "", "", kErrDeviceNeeded, 2},
        {"second area empty", 0, "", "D10", "", kErrDeviceNeeded, 3},
        {"bit in a register exchange", 0, "", "D10", "M20", kErrIONotWord, 3},
        {"register in a bit exchange", 1, "", "D10", "M20", kErrIONotBit, 2},
        {"register as trigger", 0, "D1", "D10", "D20", kErrIONotBit, 1},
    };
    for (const Case& c : cases) {
        DDriverDataExchange exchange;
        exchange.m_DigitalChannel.SetValue(c.digital);
        // An empty text leaves the address unset, which is how the rows about empty areas work.
        SetAddress(exchange.m_Trigg2_1, c.trigger);
        SetAddress(exchange.m_Area1, c.area1);
        SetAddress(exchange.m_Area2, c.area2);
        // The row's number indexes this array. For "bit in a register exchange" it is 3, so the
        // field at fault must be this exchange's own Area2.
        const DDataField* fields[] = {nullptr, &exchange.m_Trigg2_1, &exchange.m_Area1, &exchange.m_Area2};
        const DDataField* offending = nullptr;
        EXPECT_EQ(encoder->Verify(&exchange, offending), c.code) << c.what;
        EXPECT_EQ(offending, fields[c.field]) << c.what;
        // The code is cleared first, because the valid rows expect to find 0 afterwards.
        SetErrorCode(0);
        // The same check through the object gives 1 or 0 and leaves the encoder's code behind as
        // the error code.
        EXPECT_EQ(exchange.Verify(nullptr), c.code ? 0 : 1) << c.what;
        EXPECT_EQ(GetErrorCode(), c.code) << c.what;
    }
    DDriverDataExchange::SizeField size;
    // These values sit just outside the limits and the next two just inside, so the range is 1 to
    // 255 with both ends included.
    for (int value : {0, 256})
        EXPECT_FALSE(size.IsInRange(value)) << value;
    for (int value : {1, 255})
        EXPECT_TRUE(size.IsInRange(value)) << value;
}

TEST(ExchangeTest, DownloadNumbersTheExchangesFromOne)
{
    ListsProject project;
    DDDXContainer& list = *project->GetDDXContainer();
    AcknowledgedMessage m;
    EXPECT_EQ(list.Download(&m), 1);
    EXPECT_TRUE(m.frames.empty());
    // The state is set although the empty list sent nothing.
    EXPECT_EQ(m.m_state, 29);

    DDriverDataExchange exchange;
    // The number 40 matches none of the positions, so the numbers found later can only come from
    // the download.
    exchange.m_ChannelNumber.SetValue(40);
    for (int i = 0; i < 3; ++i)
        list.AddExchangeCopy(&exchange);
    ASSERT_EQ(list.Download(&m), 1);
    // Unlike loggers, the exchanges share a frame as long as they fit.
    ASSERT_EQ(m.frames.size(), 1u);
    // The download writes the numbers into the stored entries, not just into the frame: 40, 40, 40
    // has become 1, 2, 3.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(list.GetAt(i)->m_ChannelNumber.GetValue(), i + 1);
    const std::string& frame = m.frames[0];
    EXPECT_EQ(frame.front(), kStart);
    EXPECT_EQ(frame.back(), kEnd);
    // The mark stands between records and not after the last, so three records have two of them.
    EXPECT_EQ(std::count(frame.begin(), frame.end(), '#'), 2);

    // Read back: one exchange per record.
    DDDXContainer received;
    RecordingTransferMessage in;
    ASSERT_TRUE(ReceiveText(in, frame));
    // A container outside the project can be uploaded into as well, which keeps the project's own
    // list out of this part.
    EXPECT_EQ(received.Upload(&in), 1);
    ASSERT_EQ(received.GetCount(), 3);
    EXPECT_EQ(received.GetAt(2)->m_ChannelNumber.GetValue(), 3);
}

TEST(ExchangeTest, TheRecordCarriesTheNineFieldsAndReadsBackWithDefaults)
{
    ListsProject project;
    // This is the family's own encoder, not the one-field record that the project's terminal uses,
    // so the full record is under test.
    TODDX encoder(project->GetTerminal());
    DDriverDataExchange exchange;
    exchange.m_ChannelNumber.SetValue(2);
    exchange.m_DigitalChannel.SetValue(1);
    SetAddress(exchange.m_Trigg1_2, "M1");
    exchange.m_Interval1_2.SetValue(30);
    exchange.m_Interval2_1.SetValue(7);
    SetAddress(exchange.m_Area1, "M10");
    SetAddress(exchange.m_Area2, "M20");
    exchange.m_Size.SetValue(16);
    RecordingTransferMessage out;
    out.BeginMessage(TC_DX);
    ASSERT_EQ(encoder.Write(&out, &exchange), 1);
    // Each direction has its trigger followed by its interval: "M1" and "30" for 1 to 2, then an
    // empty trigger and "7" for 2 to 1. The unset trigger still takes its place, or the fields
    // after it would shift.
    const std::vector<std::string> fields = {"2", "Y", "M1", "30", "", "7", "M10", "M20", "16"};
    EXPECT_EQ(out.fields, fields);

    // A frame that cannot take the record fails it.
    RecordingTransferMessage full;
    full.BeginMessage(TC_DX);
    // The loop writes until the message refuses, so the frame has no room for another such field
    // when the encoder starts.
    while (full.WriteString("padding")) {
    }
    EXPECT_EQ(encoder.Write(&full, &exchange), 0);

    // Read back: 'y' is a bit exchange, empty fields keep the defaults.
    RecordingTransferMessage in;
    // Nine fields again: four empty ones stand between "y" and "D10", and the last one, the size,
    // is empty too.
    ASSERT_TRUE(ReceiveText(in, "3\ny\n\n\n\n\nD10\nD20\n\n"));
    DDriverDataExchange received;
    // The 99 shows that an empty field gives the encoder's default of 1 and does not keep what the
    // object held before.
    received.m_Size.SetValue(99);
    ASSERT_EQ(encoder.Read(&in, &received), 1);
    EXPECT_EQ(received.m_ChannelNumber.GetValue(), 3);
    EXPECT_EQ(received.m_DigitalChannel.GetValue(), 1);
    EXPECT_TRUE(received.m_Trigg1_2.IsEmpty());
    EXPECT_EQ(received.m_Interval1_2.GetValue(), 0);
    // Reading does not match the areas to the kind: a register is accepted here in a bit exchange.
    // That is left to Verify.
    EXPECT_EQ(loggerExchangeS(received.m_Area1.GetAddress()), "D10");
    EXPECT_EQ(received.m_Size.GetValue(), 1);
}

TEST(ExchangeTest, ListsCompareInOrderAndTakeAFixedSize)
{
    ListsProject project;
    DDDXContainer a, b;
    DDriverDataExchange first, second;
    SetAddress(first.m_Area1, "D1");
    SetAddress(second.m_Area1, "D2");
    a.AddExchangeCopy(&first);
    a.AddExchangeCopy(&second);
    // The second list has the same two entries the other way round, so a comparison that ignored
    // order would find them equal.
    b.AddExchangeCopy(&second);
    b.AddExchangeCopy(&first);
    EXPECT_FALSE(a.IsEqual(&b));
    b.SetAt(0, &first);
    b.SetAt(1, &second);
    EXPECT_TRUE(a.IsEqual(&b));
    // An index past the end is refused with null and does not extend the list.
    EXPECT_EQ(b.SetAt(5, &first), nullptr);
    EXPECT_EQ(b.DeleteAt(1), 1);
    // The first deletion left one entry, so index 1 no longer exists and the second call reports
    // 0.
    EXPECT_EQ(b.DeleteAt(1), 0);
    EXPECT_FALSE(a.IsEqual(&b));

    // The size is recomputed after the edits. One list now has two entries and the other has one,
    // yet both come to 664, so the number of entries does not enter into it.
    a.ComputeSize();
    b.ComputeSize();
    EXPECT_EQ(a.GetSize(), 664);
    EXPECT_EQ(b.GetSize(), 664);
}

TEST(ExchangeTest, ThePrintOutLeavesOutUnsetTriggers)
{
    ListsProject project;
    DDDXContainer& list = *project->GetDDXContainer();
    DocPrintOptions options;
    options.DDX = 1;
    CPageData page;
    LinePrinter empty;
    EXPECT_TRUE(list.PrintContents(&empty, &page, &options));
    // An empty list prints nothing at all, not even its heading, and still counts as printed.
    EXPECT_TRUE(empty.lines.empty());

    DDriverDataExchange exchange;
    // Both areas are set and both triggers are left unset, so no trigger line may appear. The
    // intervals are printed regardless.
    SetAddress(exchange.m_Area1, "D10");
    SetAddress(exchange.m_Area2, "D20");
    exchange.m_Size.SetValue(4);
    list.AddExchangeCopy(&exchange);
    LinePrinter printer;
    ASSERT_TRUE(list.PrintContents(&printer, &page, &options));
    // The lines are joined into one text, which serves both for searching and as the message when
    // a check fails.
    const std::string all = ::testing::PrintToString(printer.lines);
    EXPECT_TRUE(printer.Has("Controller data exchange container")) << all;
    EXPECT_TRUE(Contains(all, "Analog")) << all;
    EXPECT_FALSE(Contains(all, "Trigger")) << all;
    EXPECT_TRUE(Contains(all, "Interval 1=>2")) << all;
    EXPECT_TRUE(Contains(all, "Area 2")) << all;
    EXPECT_TRUE(Contains(all, "Size")) << all;
}

// ===== the project's lists

TEST(ProjectListsTest, TheProjectCopiesComparesAndSizesItsLists)
{
    ListsProject project;
    DTimeChannel channel;
    channel.m_Text.SetText("Night", 1);
    project->GetTimeChContainer()->AddCopy(&channel);
    DDriverDataExchange exchange;
    project->GetDDXContainer()->AddExchangeCopy(&exchange);
    DLogger logger;
    logger.m_Name.SetText("OVEN");
    project->GetLoggerContainer()->AddLoggerCopy(&logger);
    // This size is read straight after the three additions. Since computing it anew must not
    // change it, it has to be up to date already.
    const int before = project->GetSize();
    project->ComputeSize();
    EXPECT_EQ(project->GetSize(), before);
    // The exchange list alone takes 664 whatever it holds, so the project cannot be smaller.
    EXPECT_GE(project->GetSize(), 664);

    DProject copy;
    copy.CreateContents(1);
    copy.Assign(*project.Get());
    // The source project is made current for the checks below, whichever project was current after
    // the copying.
    SetCurrentProject(project.Get());
    ASSERT_EQ(copy.GetTimeChContainer()->GetCount(), 1);
    ASSERT_EQ(copy.GetDDXContainer()->GetCount(), 1);
    ASSERT_EQ(copy.GetLoggerContainer()->GetCount(), 1);
    // The copied list must belong to the copy. A parent still pointing at the source would lead
    // its entries to the wrong project.
    EXPECT_EQ(copy.GetLoggerContainer()->GetParent(), &copy);
    EXPECT_TRUE(project->Compare(copy));
    // The change is made in the copy alone. The comparison then fails, which shows that it looks
    // into the entries and that the two projects do not share them.
    static_cast<DLogger*>(copy.GetLoggerContainer()->First())->m_Name.SetText("KILN");
    EXPECT_FALSE(project->Compare(copy));
    // The copy is declared after the source project and so is destroyed before it, with the source
    // current at that moment.
    SetCurrentProject(project.Get());
}
