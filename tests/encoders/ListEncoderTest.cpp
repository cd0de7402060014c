// The encoders of the project's lists and system blocks on real models: the
// LED record, the time channel's own message, the data logger's record and
// its sample storage, and the system block's header-only message and size.

#include "docmodel/ErrorCodes.h"
#include "encoders/TOBlock.h"
#include "encoders/TOLED.h"
#include "encoders/TOLogger.h"
#include "encoders/TOTimeChannel.h"
#include "project/DBlock.h"
#include "project/DKey.h"
#include "project/DKeyContainer.h"
#include "project/DLED.h"
#include "project/DLogger.h"
#include "project/DProject.h"
#include "project/DTimeChannel.h"
#include "terminals/Hardware.h"
#include "tests/support/DocumentText.h"
#include "tests/support/RecordingTransferMessage.h"
#include "tests/support/TerminalPeer.h"
#include "tests/support/TextObjectProject.h"
#include "tests/terminals/ModelTesting.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using Fields = std::vector<std::string>;

namespace {

// The encoder is used without a null check, so callers have to make sure that they have one.
Fields listEncoderFieldsOf(TObject* e, DBase& o)
{
    RecordingTransferMessage m;
    m.BeginMessage(TC_SU);
    EXPECT_EQ(e->Write(&m, &o), 1);
    return m.fields;
}

// An empty field becomes a bare newline and so keeps its position: {"3", ""} gives "3\n\n".
std::string recordOf(const Fields& fields)
{
    std::string record;
    for (const std::string& f : fields)
        record += f + "\n";
    return record;
}

// A message whose received fields are the record's.
struct Received : TransferMessage {
    // A constructor cannot use gtest's ASSERT macros, so a record that was not taken in is
    // reported as an expectation and the test goes on. Each Read consumes fields, which the tests
    // use to see what happens at the end of a record.
    explicit Received(const Fields& fields) { EXPECT_TRUE(ReceiveText(*this, recordOf(fields))); }
};

// The data of the frames a scripted terminal acknowledged: the command
// letters and the data of each.
struct Peer {
    // The message takes ownership of the link and the peer keeps a plain pointer to it, so the
    // message has to outlive the Peer that watches it.
    explicit Peer(TransferMessage& m)
    {
        auto link = std::make_unique<TerminalPeer>(&m);
        // The pointer has to be taken before the move, which leaves the unique_ptr empty.
        peer = link.get();
        m.SetLink(std::move(link));
        m.SetRetries(0);
        peer->SetDefault(TerminalPeer::Ack());
    }
    // STX, number1 (2), frame number (2), command (2), length (3), data,
    // checksum (2), ETX.
    std::vector<std::pair<std::string, std::string>> Frames() const
    {
        std::vector<std::pair<std::string, std::string>> frames;
        for (const auto& bytes : peer->Frames()) {
            const std::string s(bytes.begin(), bytes.end());
            // The parts around the data take 10 bytes before and 3 after it, 13 in all: a frame of
            // 20 bytes holds 7 bytes of data from index 10 on, with the command at index 5. Frames
            // without data are left out.
            if (s.size() > 13)
                frames.emplace_back(s.substr(5, 2), s.substr(10, s.size() - 13));
        }
        return frames;
    }
    TerminalPeer* peer = nullptr;
};

} // namespace

// ===== LEDs

TEST(LEDEncoder, TheRecordIsTheNumberAndTheAddressAndReadsBack)
{
    TextObjectProject project;
    CurrentModel model("VOXK300_100");
    // The number of LEDs is the upper limit behind the cases below, where 16 passes and 17 is
    // refused.
    ASSERT_EQ(model->GetLeds()->GetCount(), 16);
    TOLED* e = GetCurrentLEDEncoder();
    ASSERT_NE(e, nullptr);

    DLED led(3);
    SetAddress(led.m_IO, "D100");
    RecordingTransferMessage m;
    m.BeginMessage(TC_SU);
    ASSERT_EQ(e->Write(&m, &led), 1);
    EXPECT_EQ(SentText(m), "3\nD100\n");
    // The size is that of the address alone; the LED number adds nothing although it is sent.
    EXPECT_EQ(e->GetSize(&led), model->GetIORefSize());

    DLED back;
    // The message holds exactly one LED, so the second Read below finds no field left and answers
    // 0.
    Received in({"3", "D100"});
    EXPECT_EQ(e->Read(&in, &back), 1);
    EXPECT_EQ(back.GetNo(), 3);
    EXPECT_EQ(std::string(back.m_IO.GetAddress().c_str()), "D100");
    // A record that has ended holds no LED.
    EXPECT_EQ(e->Read(&in, &back), 0);

    // The number is limited at both ends. An LED without an address passes, whereas the bit
    // address M5 is refused because a word is needed.
    const struct {
        int no;
        const char* io;
        int code;
        const char* field;
    } cases[] = {
        {0, "D100", kErrValueTooSmall, "No"},
        {17, "D100", kErrValueTooLarge, "No"},
        {16, "D100", 0, ""},
        {16, "", 0, ""},
        {5, "M5", kErrIONotWord, "IO"},
    };
    for (const auto& c : cases) {
        DLED checked(c.no);
        SetAddress(checked.m_IO, c.io);
        // Starts as null for each case, so an accepted LED compares as an empty keyword and not as
        // the field of the case before.
        DDataField* offending = nullptr;
        EXPECT_EQ(e->Validate(&checked, offending), c.code) << c.no << " " << c.io;
        EXPECT_EQ(std::string(offending ? offending->GetKeyword() : ""), c.field) << c.no << " " << c.io;
    }
}

// ===== time channels

namespace {

// Times are written as hours and minutes without a separator, such as "0930". A day of 0 and empty
// times leave those parts of the interval unset.
void setInterval(DTimeChannel& channel, int i, int startDay, int endDay, const char* start, const char* end)
{
    channel.m_Interval[i].m_StartDay.SetValue(startDay);
    channel.m_Interval[i].m_EndDay.SetValue(endDay);
    channel.m_Interval[i].m_StartTime.SetTime(start);
    channel.m_Interval[i].m_EndTime.SetTime(end);
}

// Checks an interval from Monday to Friday starting at 0800, so that the end time and the model
// decide the answer. Without an encoder the result is -1, which none of the callers expects.
int intervalCode(const char* modelName, const char* end)
{
    CurrentModel model(modelName);
    auto* e = dynamic_cast<TOTimeChannel*>(model->GetEncoder(TOTimeChannel::kKind));
    EXPECT_NE(e, nullptr) << modelName;
    return e ? e->CheckInterval(1, 5, "0800", end) : -1;
}

} // namespace

TEST(TimeChannelEncoder, AnIntervalTravelsAsDayCodesHoursAndMinutes)
{
    TextObjectProject project;
    CurrentModel model("VOXK700_100");
    auto* e = dynamic_cast<TOTimeChannel*>(model->GetEncoder(TOTimeChannel::kKind));
    ASSERT_NE(e, nullptr);

    DTimeChannel channel;
    SetAddress(channel.m_IO, "M5");
    channel.m_Text.SetText(CString("Heating"), 0);
    setInterval(channel, 0, TimeChDayField::Monday, TimeChDayField::Friday, "0800", "1700");
    setInterval(channel, 1, TimeChDayField::Sunday, TimeChDayField::Sunday, "0930", "2400");
    RecordingTransferMessage m;
    m.BeginMessage(TC_SU);
    // WriteFields puts the channel into the message begun here, which allows the plain field list
    // to be compared.
    ASSERT_EQ(e->WriteFields(&m, &channel), 1);
    const Fields sent = m.fields;
    // An interval sends both days, then both hours, then both minutes: 0800 to 1700 becomes 8, 17,
    // 0, 0 and 0930 to 2400 becomes 9, 24, 30, 0.
    Fields expected = {"M5", "Heating", "1", "5", "8", "17", "0", "0", "0", "0", "9", "24", "30", "0"};
    // Pads the list with empty texts to 2 + 24 = 26 fields, since unused intervals still take
    // their places in the record.
    expected.resize(2 + 4 * 6); // the last two intervals: six empty fields each
    EXPECT_EQ(sent, expected);

    // Sunday goes as 0 and comes back as Sunday; empty intervals stay empty.
    DTimeChannel back;
    Received in(sent);
    ASSERT_EQ(e->Read(&in, &back), 1);
    EXPECT_EQ(back.m_Interval[1].m_StartDay.GetValue(), TimeChDayField::Sunday);
    EXPECT_EQ(std::string(back.m_Interval[0].m_StartTime.GetString().c_str()), "0800");
    EXPECT_EQ(std::string(back.m_Interval[1].m_EndTime.GetString().c_str()), "2400");
    EXPECT_TRUE(back.m_Interval[2].IsEmpty());
    RecordingTransferMessage again;
    again.BeginMessage(TC_SU);
    ASSERT_EQ(e->WriteFields(&again, &back), 1);
    EXPECT_EQ(again.fields, sent);

    // An end day alone sends its code and four empty fields, and fails.
    DTimeChannel endOnly;
    // The title is set so that the check for a blank text does not answer before the one for the
    // interval.
    endOnly.m_Text.SetText(CString("T"), 0);
    setInterval(endOnly, 0, 0, TimeChDayField::Tuesday, "", "");
    RecordingTransferMessage partial;
    partial.BeginMessage(TC_SU);
    ASSERT_EQ(e->WriteFields(&partial, &endOnly), 1);
    EXPECT_EQ(Fields(partial.fields.begin() + 2, partial.fields.begin() + 8), (Fields{"", "2", "", "", "", ""}));
    const DDataField* offending = nullptr;
    EXPECT_EQ(e->Verify(&endOnly, offending), kErrInvalidInterval);
    // The interval as a whole is blamed, not the missing start day or time within it.
    EXPECT_EQ(offending, &endOnly.m_Interval[0]);
}

TEST(TimeChannelEncoder, ChecksAndSizesByModel)
{
    TextObjectProject project;
    // Whether a day may end at 2400 depends on the model: VOX90_100 refuses it and VOX90_110 takes
    // it. A minute later, 2401, is refused even where 2400 is allowed.
    EXPECT_EQ(intervalCode("VOX90_100", "2400"), kErrInvalidInterval);
    EXPECT_EQ(intervalCode("VOX50_230", "2400"), kErrInvalidInterval);
    EXPECT_EQ(intervalCode("VOX90_110", "2400"), 0);
    EXPECT_EQ(intervalCode("VOXK700_100", "2400"), 0);
    EXPECT_EQ(intervalCode("VOXK700_100", "2401"), kErrInvalidInterval);

    for (const char* name : {"VOX50_230", "VOX10", "VOX90_100", "VOX90_110", "VOXK700_100", "VOXK200_100"}) {
        CurrentModel model(name);
        auto* e = dynamic_cast<TOTimeChannel*>(model->GetEncoder(TOTimeChannel::kKind));
        ASSERT_NE(e, nullptr) << name;
        DTimeChannel untitled;
        const DDataField* offending = nullptr;
        EXPECT_EQ(e->Verify(&untitled, offending), kErrMustNotBeBlank) << name;
        EXPECT_EQ(offending, &untitled.m_Text) << name;
    }

    // On these models an empty channel already has its size in the tens of bytes, in contrast to
    // VOXK700_100 below, where it counts 6 and grows with what is filled in.
    const struct {
        const char* model;
        int size;
        int longest;
    } fixed[] = {{"VOX50_230", 67, 18}, {"VOX10", 63, 15}, {"VOX90_100", 75, 27}, {"VOX90_110", 75, 27}};
    for (const auto& c : fixed) {
        CurrentModel model(c.model);
        auto* e = dynamic_cast<TOTimeChannel*>(model->GetEncoder(TOTimeChannel::kKind));
        ASSERT_NE(e, nullptr) << c.model;
        DTimeChannel channel;
        EXPECT_EQ(e->GetSize(&channel), c.size) << c.model;
        EXPECT_EQ(e->GetMaxTextLength(), c.longest) << c.model;
    }

    CurrentModel k700("VOXK700_100");
    auto* e = dynamic_cast<TOTimeChannel*>(k700->GetEncoder(TOTimeChannel::kKind));
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->GetMaxTextLength(), 37);
    DTimeChannel channel;
    EXPECT_EQ(e->GetSize(&channel), 6);
    channel.m_Text.SetText(CString("Heating"), 0);
    EXPECT_EQ(e->GetSize(&channel), 88);
    // The address, both days and the start hour and end hour and minute.
    SetAddress(channel.m_IO, "M5");
    setInterval(channel, 0, 1, 5, "0800", "1730");
    setInterval(channel, 3, 2, 2, "0900", "1700");
    // The title from above still counts. Intervals 0 and 3 are set and the two between them are
    // empty, so a gap is covered as well. Apart from the address the terms add up to 83 + 43 =
    // 126.
    EXPECT_EQ(e->GetSize(&channel), 83 + k700->GetIORefSize() + 1 + 5 + 5 + 9 + 9 + 9 + 4 + 1);
}

TEST(TimeChannelEncoder, EachChannelGoesInAMessageOfItsOwn)
{
    TextObjectProject project;
    CurrentModel model("VOXK700_100");
    DTimeChContainer* list = project.Get()->GetTimeChContainer();
    ASSERT_NE(list, nullptr);
    for (const char* text : {"One", "Two"}) {
        DTimeChannel channel;
        channel.m_Text.SetText(CString(text), 0);
        setInterval(channel, 0, 1, 1, "0800", "0900");
        // The list gets a copy because the local channel is gone at the end of each turn.
        list->AddCopy(&channel);
    }
    TransferMessage m;
    Peer peer(m);
    // Two channels in the list must give two frames, in the order in which they were added.
    ASSERT_EQ(list->Download(&m), 1);
    const auto frames = peer.Frames();
    ASSERT_EQ(frames.size(), 2u);
    for (size_t i = 0; i < frames.size(); ++i) {
        EXPECT_EQ(frames[i].first, "TO") << i;
        // The data starts with the empty address, a bare newline, and the title follows: "\nOne\n"
        // is 5 characters.
        EXPECT_EQ(frames[i].second.substr(0, 5), i == 0 ? "\nOne\n" : "\nTwo\n");
    }
}

// ===== data loggers

TEST(LoggerEncoder, TheRecordTheSampleStorageAndTheChecks)
{
    TextObjectProject project;
    CurrentModel model("VOXK410_620");
    auto* e = dynamic_cast<TOLogger*>(model->GetEncoder(TOLogger::kKind));
    ASSERT_NE(e, nullptr);

    DLogger fresh;
    const DDataField* offending = nullptr;
    EXPECT_EQ(e->Verify(&fresh, offending), kErrFieldBlank);
    EXPECT_EQ(offending, &fresh.m_Name);
    EXPECT_EQ(e->GetSize(nullptr), 6);

    DLogger logger;
    logger.m_Name.SetText("OVEN");
    SetAddress(logger.m_IO[0], "D100");
    // This and the next assertion pin what the fixed size below rests on, so a change in the data
    // type or the address size shows up here first and not as an unexplained total.
    ASSERT_EQ(logger.m_IO[0].GetDatatype(), 2u); // a register of 16 bits
    ASSERT_EQ(model->GetIORefSize(), 18);
    EXPECT_EQ(e->GetSize(&logger), 7565);

    // The interval travels in seconds: one hour and 30 seconds are 3600 + 30 = 3630, and the
    // reader turns that back into "01:00:30".
    logger.m_SampleInt.SetText("01:00:30");
    logger.m_StoreAll.SetValue(1);
    logger.m_SampleFullLimit.SetValue(900);
    SetAddress(logger.m_SampleFullIO, "M7");
    const Fields sent = listEncoderFieldsOf(e, logger);
    // The 1000 is the sample count of a fresh logger, sent although it was never set. The address
    // of the first channel follows behind the nine leading fields.
    Fields expected = {"OVEN", "1000", "3630", "", "", "", "Y", "900", "M7", "D100"};
    // The unused channels go out as empty fields, one for each.
    expected.resize(9 + DLogger::kChannels);
    EXPECT_EQ(sent, expected);

    DLogger back;
    Received in(sent);
    ASSERT_EQ(e->Read(&in, &back), 1);
    EXPECT_EQ(std::string(back.m_SampleInt.GetString().c_str()), "01:00:30");
    EXPECT_EQ(listEncoderFieldsOf(e, back), sent);
    // A record that has ended is no logger and changes nothing.
    EXPECT_EQ(e->Read(&in, &back), 0);
    EXPECT_EQ(std::string(back.m_Name.GetString().c_str()), "OVEN");

    const struct {
        int count;
        // The count may run from 1 to 65534; the rows take both limits and the values just outside
        // them.
        int code;
    } counts[] = {{65534, 0}, {65535, kErrValueTooLarge}, {0, kErrNotPositive}, {1, 0}};
    for (const auto& c : counts) {
        DLogger checked;
        checked.m_Name.SetText("A");
        checked.m_SampleCount.SetValue(c.count);
        EXPECT_EQ(e->Verify(&checked, offending), c.code) << c.count;
        // The pointer is shared by all turns and may still hold the field of an earlier one, so it
        // is looked at after a refusal and not after a pass.
        if (c.code) {
            EXPECT_EQ(offending, &checked.m_SampleCount) << c.count;
        }
    }
}

// ===== system blocks

TEST(SystemBlockEncoder, NumbersSizesAndTheHeaderOnlyMessage)
{
    TextObjectProject project;
    {
        // The braces end this model before the next one becomes current, and the encoder fetched
        // here is not used beyond them.
        CurrentModel vox90("VOX90_100");
        auto* e = dynamic_cast<TOSystemBlock*>(GetCurrentSystemBlockEncoder());
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->CheckBlockNumber(990), 0);
        EXPECT_EQ(e->CheckBlockNumber(5), kErrInvalidBlockNumber);
        DSystemBlock block(990);
        // An empty system block costs nothing on this model. One address raises it to the full 51,
        // which is also the answer when no block is given.
        EXPECT_EQ(e->GetSize(&block), 0);
        SetAddress(block.m_IODisplay, "M3");
        EXPECT_EQ(e->GetSize(&block), 51);
        EXPECT_EQ(e->GetSize(nullptr), 51);

        // Reading takes no field.
        Received in({"7"});
        EXPECT_EQ(e->Read(&in, &block), 1);
        uint32_t next = 0;
        EXPECT_TRUE(in.ReadUInt(next));
        EXPECT_EQ(next, 7u);

        // One "TX" message: the header and the start mark (this display
        // takes no end mark).
        TransferMessage m;
        Peer peer(m);
        // Write sends the block as a message of its own, so a scripted terminal has to be attached
        // to acknowledge it and to collect the frame.
        ASSERT_EQ(e->Write(&m, &block), 1);
        const auto frames = peer.Frames();
        ASSERT_EQ(frames.size(), 1u);
        EXPECT_EQ(frames[0].first, "TX");
        EXPECT_EQ(frames[0].second.substr(0, 4), "990\n");
        const std::string& data = frames[0].second;
        EXPECT_EQ(data.back(), '\x05');
    }
    {
        CurrentModel vox10("VOX10");
        TOBlock* e = GetCurrentSystemBlockEncoder();
        ASSERT_NE(e, nullptr);
        // Adding up the answers checks several at once: 0 means that none of the four is
        // supported, and 2 below means that both are.
        EXPECT_EQ(e->SupportsIOPrinter() + e->SupportsIOPrCompl() + e->SupportsPrComplIOReset() + e->SupportsPassword(),
                  0);
        EXPECT_EQ(e->SupportsIODisplay() + e->SupportsStatusWord(), 2);
    }

    CurrentModel k700("VOXK700_100");
    auto* e = dynamic_cast<TOSystemBlock*>(GetCurrentSystemBlockEncoder());
    ASSERT_NE(e, nullptr);
    // The fixed 114 below is tied to these overheads, so they are checked before it.
    ASSERT_EQ(k700->GetObjectOverheadA() + k700->GetObjectOverheadB(), 4);
    DSystemBlock block;
    EXPECT_EQ(e->GetSize(&block), 114);
    TFKey* keys = k700->GetFunctionKeys2();
    ASSERT_TRUE(keys && keys->HasKeys());
    // The cost of a full key set: an address and 2 bytes for each key the model has.
    const int keySet = (k700->GetIORefSize() + 2) * keys->GetCount();
    // One key of the block's own costs the whole key set, and so do two.
    for (int own : {1, 2}) {
        DSystemBlock keyed;
        for (int i = 0; i < own; ++i) {
            // Key numbers start at the model's first function key, which keeps both keys within
            // the set.
            DKey key(keys->GetFirst() + i);
            key.m_Type.SetValue(KeyAction::IO);
            SetAddress(key.m_IO, "M4");
            keyed.GetLocalKeys()->SetKey(key.GetNo(), key);
        }
        // The expected size is the same for one and for two keys, so a cost counted per key would
        // fail in the second turn.
        EXPECT_EQ(e->GetSize(&keyed), 114 + keySet) << own;
    }
}
