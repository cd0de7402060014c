// The expansion card encoders and their "EX" records, the card slot
// variants of the models, and the printer setup encoders.

#include "docmodel/ErrorCodes.h"
#include "encoders/TOSetupCards.h"
#include "encoders/TOSetupPrinter.h"
#include "project/DCommPort.h"
#include "project/DProject.h"
#include "project/DSetup.h"
#include "project/DSetupExpansionPorts.h"
#include "project/DSetupPrinter.h"
#include "project/Globals.h"
#include "terminals/ModelClasses.h"
#include "tests/support/RecordingTransferMessage.h"
#include "tests/support/TestProject.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// A real model, current while it lives; the project's test driver judges
// the addresses ("M5" a bit, "D100" a word).
class CardAndPrinterEncoderModel {
public:
    // An unknown class name leaves model_ null, and that null is still installed as the current
    // terminal. Of() then answers null, so the test stops at its ASSERT_TRUE on the encoder.
    explicit CardAndPrinterEncoderModel(const char* className)
    {
        if (TerminalCreateFn create = FindBuiltInModelClass(className))
            model_ = create();
        // SetCurrentTerminal hands back the terminal it replaces. Keeping it lets one model be
        // declared while another is alive: the inner one puts the outer one back.
        previous_ = SetCurrentTerminal(model_.get());
    }
    // The body runs before model_ is destroyed, so the current terminal stops pointing at the
    // model before the model goes away.
    ~CardAndPrinterEncoderModel() { SetCurrentTerminal(previous_); }
    // A copy would restore previous_ a second time, at a moment when another model may already be
    // current.
    CardAndPrinterEncoderModel(const CardAndPrinterEncoderModel&) = delete;
    CardAndPrinterEncoderModel& operator=(const CardAndPrinterEncoderModel&) = delete;

    Terminal* get() const { return model_.get(); }
    template <class Encoder>
    Encoder* Of(int kind) const
    {
        // The cast yields null when the model answers with an encoder of another class, so a
        // non-null result proves both that the kind exists and that it has the expected type.
        return model_ ? dynamic_cast<Encoder*>(model_->GetEncoder(kind)) : nullptr;
    }

private:
    std::unique_ptr<Terminal> model_;
    Terminal* previous_ = nullptr;
};

// Sets an address as typed text. The text that AssignText gives back through its first argument is
// dropped; the tests judge the address later through Verify.
void CardAndPrinterEncoderAssign(DIOValue& io, const char* text)
{
    CString out;
    io.AssignText(out, text);
}

// The fields one writer appends to an empty message.
template <class Write>
std::string CardAndPrinterEncoderWritten(Write write, int* result = nullptr)
{
    // A fresh message for each call, so the text returned holds what this one writer appended and
    // nothing from an earlier record. The writer's own answer is handed out only if the caller
    // passes a pointer for it.
    TransferMessage m;
    m.BeginMessage(kExpansionPortsMessage);
    const int answer = write(&m);
    if (result)
        *result = answer;
    return SentText(m);
}

// A message that keeps each frame it sends and answers with a reply of
// the given command; refuses every field from the given one on.
struct CardLine : TransferMessage {
    // Stands in for the line to the terminal. The frame is stored before the answer is formed, so
    // a refused frame still counts in frames. The reply command and the return value are set
    // together and agree: TC_ACK with TR_ACK, anything else with TR_NAK.
    int SendAndWait() override
    {
        frames.emplace_back(SendFrame().command, SentText(*this));
        ReceivedFrame().command = reply;
        return reply == TC_ACK ? TR_ACK : TR_NAK;
    }
    int OnIdle() override { return 0; }
    bool AppendField(const char* text, bool separator) override
    {
        // The counter goes up before the comparison and is not reset between frames, so refuseFrom
        // counts fields over the whole download. With refuseFrom 7, fields one to six pass on to
        // the base class and the seventh is refused.
        return ++appended < refuseFrom && TransferMessage::AppendField(text, separator);
    }
    int reply = TC_ACK;
    int appended = 0;
    // Far above the number of fields a test sends, so by default no field is refused here.
    int refuseFrom = 1 << 30;
    std::vector<std::pair<int, std::string>> frames;
};

// The marks around a card's own fields; no newline follows either of them. They are separate
// strings because a digit written straight after "\x05" in one literal would be taken as part of
// the hex escape.
const std::string kStart = "\x05";
const std::string kEnd = "\x07";

class CardEncoders : public ::testing::Test {
protected:
    void SetUp() override { project_ = env_.NewProject(); }
    // Declared before project_, so the project is destroyed first, while the environment that made
    // it still exists.
    TestProjectEnvironment env_;
    std::unique_ptr<DProject> project_;
};

} // namespace

// ----- the card settings

TEST_F(CardEncoders, FieldBusAndMemoryCardRecords)
{
    CardAndPrinterEncoderModel model("VOXK700_400");
    auto* pbdp = model.Of<TOSetupCardPBDP>(kKindSetupCardPBDP);
    auto* memory = model.Of<TOSetupCardMemory>(kKindSetupCardMemory);
    ASSERT_TRUE(pbdp && memory);

    DSetupCardPBDP bus;
    // The middle field is the I/O area size, so an untouched card is sent with 32.
    EXPECT_EQ(CardAndPrinterEncoderWritten([&](TransferMessage* m) { return pbdp->Write(m, &bus); }), "0\n32\n1\n");
    // Both edges of the accepted range from inside and outside: 1 and 200 pass, 0 and 201 are
    // refused. SetValue takes the bad sizes without complaint; it is Verify that judges them.
    for (auto [size, code] : {std::pair{0, kErrEntryNotValid}, {1, 0}, {200, 0}, {201, kErrEntryNotValid}}) {
        bus.m_IOAreaSize.SetValue(size);
        DDataField* offending = nullptr;
        EXPECT_EQ(pbdp->Verify(&bus, offending), code) << size;
    }

    // The last field is the size in bytes: 8 * 1024 * 1024 is 8388608 and 4 * 1024 * 1024 is
    // 4194304. The first is the use, 1 for MemExp and 2 for Backup.
    const struct {
        int use, size;
        const char* record;
    } cards[] = {
        {DSetupCardMemory::MemExp, DSetupCardMemory::Size8MB, "1\n1\n15677\n8388608\n"},
        {DSetupCardMemory::Backup, DSetupCardMemory::Size4MB, "2\n1\n15677\n4194304\n"},
    };
    for (const auto& c : cards) {
        DSetupCardMemory card;
        card.m_Use.SetValue(c.use);
        card.m_Size.SetValue(c.size);
        const std::string record =
            CardAndPrinterEncoderWritten([&](TransferMessage* m) { return memory->Write(m, &card); });
        EXPECT_EQ(record, c.record);
        DSetupCardMemory back;
        // Use and manufacturer are set to 0 first, so the values found after Read must have come
        // from the record and not from the defaults of a new card.
        back.m_Use.SetValue(0);
        back.m_Manufacturer.SetValue(0);
        TransferMessage m;
        ASSERT_TRUE(ReceiveText(m, record));
        EXPECT_EQ(memory->Read(&m, &back), 1);
        EXPECT_EQ(back.m_Use.GetValue(), c.use);
        EXPECT_EQ(back.m_Manufacturer.GetValue(), DSetupCardMemory::AMD);
        EXPECT_EQ(back.m_Size.GetValue(), c.size);
    }
    // Any other size is the small card; an empty use keeps the use.
    DSetupCardMemory card;
    card.m_Use.SetValue(DSetupCardMemory::MemExp);
    card.m_Size.SetValue(DSetupCardMemory::Size8MB);
    TransferMessage m;
    // The card starts as MemExp with 8 MB. The first field is empty, so the use stays; 1234
    // matches neither known size, so the 8 MB is replaced by 4 MB.
    ASSERT_TRUE(ReceiveText(m, "\n1\n15677\n1234\n"));
    memory->Read(&m, &card);
    EXPECT_EQ(card.m_Use.GetValue(), DSetupCardMemory::MemExp);
    EXPECT_EQ(card.m_Size.GetValue(), DSetupCardMemory::Size4MB);

    // A choice outside its list is refused, not let through.
    card.m_Size.SetValue(3);
    DDataField* offending = nullptr;
    EXPECT_EQ(memory->Verify(&card, offending), kErrEntryNotValid);
    EXPECT_EQ(offending, &card.m_Size);
    // The card's own Verify must reach the same refusal as the encoder called directly; it reports
    // it as false.
    EXPECT_FALSE(card.Verify(nullptr));
}

TEST_F(CardEncoders, KeyCardsCheckTheirKeysAndAddresses)
{
    // VOXK700_120 has no "AllKeysOnExp": two fields.
    {
        // The inner block ends this model before the next one is created, so the two halves of the
        // test do not share a current terminal.
        CardAndPrinterEncoderModel model("VOXK700_120");
        auto* keys = model.Of<TOSetupCardXP128E>(kKindSetupCardXPC128E);
        ASSERT_TRUE(keys);
        DSetupCardXP128E card;
        // Whether a field is supported depends on the current terminal, which is why the same
        // question gets the opposite answer under VOXK700_400 below.
        EXPECT_FALSE(card.m_AllKeysOnExp.IsSupportedByTerminal());
        RecordingTransferMessage m;
        m.BeginMessage(kExpansionPortsMessage);
        EXPECT_EQ(keys->Write(&m, &card), 1);
        EXPECT_EQ(m.fields.size(), 2u);
    }
    CardAndPrinterEncoderModel model("VOXK700_400");
    auto* keys = model.Of<TOSetupCardXP128E>(kKindSetupCardXPC128E);
    ASSERT_TRUE(keys);
    DSetupCardXP128E card;
    EXPECT_TRUE(card.m_AllKeysOnExp.IsSupportedByTerminal());

    // The expected field pointers refer to members of the one card above, so every case must be
    // run on that same object for the comparison of offending to hold.
    const struct {
        const char* start;
        int keys;
        bool allKeys;
        int code;
        DDataField* field;
    } cases[] = {
        {"M5", 129, false, kErrValueTooLarge, &card.m_NumberOfKeys},
        {"M5", 0, false, kErrNotPositive, &card.m_NumberOfKeys},
        {"", 8, false, kErrNoIO, &card.m_StartIO},
        {"D100", 8, false, kErrIONotBit, &card.m_StartIO},
        {"M5", 39, true, kErrValueTooSmall, &card.m_NumberOfKeys}, // fewer than the terminal's 40 keys
        {"M5", 40, true, 0, nullptr},
        {"M5", 8, false, 0, nullptr},
    };
    // Each round sets all three fields, so no case inherits a value from the one before. The last
    // case must stay a valid one with 8 keys and allKeys false: the card it leaves behind is what
    // gets written and read back after the loop.
    for (const auto& c : cases) {
        CardAndPrinterEncoderAssign(card.m_StartIO, c.start);
        card.m_NumberOfKeys.SetValue(c.keys);
        card.m_AllKeysOnExp.SetValue(c.allKeys);
        DDataField* offending = nullptr;
        EXPECT_EQ(keys->Verify(&card, offending), c.code) << c.start << " " << c.keys;
        EXPECT_EQ(offending, c.field) << c.start << " " << c.keys;
    }

    // Three fields, read back; an empty address clears it, a negative
    // count keeps the count.
    RecordingTransferMessage m;
    m.BeginMessage(kExpansionPortsMessage);
    EXPECT_EQ(keys->Write(&m, &card), 1);
    ASSERT_EQ(m.fields.size(), 3u);
    // The record's order is start address, number of keys, then the all-keys flag. The 8 and 0
    // come from the last case of the table.
    EXPECT_EQ(m.fields[1], "8");
    EXPECT_EQ(m.fields[2], "0");
    DSetupCardXP128E back;
    TransferMessage r;
    ASSERT_TRUE(ReceiveText(r, SentText(m)));
    keys->Read(&r, &back);
    EXPECT_EQ(back.m_StartIO.GetAddress(), card.m_StartIO.GetAddress());
    EXPECT_EQ(back.m_NumberOfKeys.GetValue(), 8);
    // Read into the same object as before, so the 8 expected below is the count left by the first
    // read: -3 is not taken over. The empty first field clears the address, and the final 1 sets
    // the flag.
    ASSERT_TRUE(ReceiveText(r, "\n-3\n1\n"));
    keys->Read(&r, &back);
    EXPECT_TRUE(back.m_StartIO.IsEmpty());
    EXPECT_EQ(back.m_NumberOfKeys.GetValue(), 8);
    EXPECT_EQ(back.m_AllKeysOnExp.GetValue(), 1);
}

TEST_F(CardEncoders, TheLedCardWantsBitAddressesForBoth)
{
    CardAndPrinterEncoderModel model("VOXK900_VT");
    auto* leds = model.Of<TOSetupCardXP64E>(kKindSetupCardXPC64E);
    ASSERT_TRUE(leds);
    DSetupCardXP64E card;
    const struct {
        const char* keys;
        const char* leds;
        int code;
        DDataField* field;
    } cases[] = {
        {"D100", "M6", kErrIONotBit, &card.m_StartIO},
        {"M5", "D100", kErrIONotBit, &card.m_StartIOLed},
        {"", "M6", kErrNoIO, &card.m_StartIO},
        {"M5", "", kErrNoIO, &card.m_StartIOLed},
        {"M5", "M6", 0, nullptr},
    };
    // As with the key card, the final row has to be the valid pair M5 and M6, because the record
    // written after the loop takes its two addresses from it.
    for (const auto& c : cases) {
        CardAndPrinterEncoderAssign(card.m_StartIO, c.keys);
        CardAndPrinterEncoderAssign(card.m_StartIOLed, c.leds);
        DDataField* offending = nullptr;
        EXPECT_EQ(leds->Verify(&card, offending), c.code) << c.keys << " " << c.leds;
        EXPECT_EQ(offending, c.field);
    }
    RecordingTransferMessage m;
    m.BeginMessage(kExpansionPortsMessage);
    EXPECT_EQ(leds->Write(&m, &card), 1);
    DSetupCardXP64E back;
    TransferMessage r;
    ASSERT_TRUE(ReceiveText(r, SentText(m)));
    leds->Read(&r, &back);
    // The two addresses differ, so a writer or reader that swapped them would be caught here.
    EXPECT_EQ(back.m_StartIO.GetAddress(), card.m_StartIO.GetAddress());
    EXPECT_EQ(back.m_StartIOLed.GetAddress(), card.m_StartIOLed.GetAddress());
}

// ----- the card slots

TEST_F(CardEncoders, EachSlotFamilyTakesItsOwnCards)
{
    using T = DFCardType;
    // What a slot accepts depends on the model's encoder, not on the card: XPC64E fits VOXK900_VT
    // but not VOXK900_400. NotUsed is no exception, as VOXK150ET_410 refuses an empty slot.
    const struct {
        const char* model;
        int type;
        int code;
    } cases[] = {
        {"VOXK700_110", T::XPC50E, 0},
        {"VOXK700_110", T::Memory, kErrEntryNotValid},
        {"VOXK700_110", T::XPC64E, kErrEntryNotValid},
        {"VOXK300_110", T::Memory, 0},
        {"VOXK300_400", T::XPC50E, kErrEntryNotValid},
        {"VOXK300_400", T::PI, 0},
        {"VOXK300_400", T::Memory, 0},
        {"VOXK700_200", T::Memory, 0},
        {"VOXK700_200", T::PI, kErrEntryNotValid},
        {"VOXK900_100", T::GA, 0},
        {"VOXK900_100", T::PI, 0},
        {"VOXK900_VT", T::XPC64E, 0},
        {"VOXK900_400", T::XPC64E, kErrEntryNotValid},
        {"VOXK150ET_410", T::EthernetTP, 0},
        {"VOXK150ET_410", T::NotUsed, kErrEntryNotValid},
        {"VOXK410_620", T::CFET, 0},
        {"VOXK410_620", T::PI, kErrEntryNotValid},
        {"TALVEN30_100", T::Memory, 0},
        {"TALVEN30_100", T::XPC128E, kErrEntryNotValid},
    };
    // A new model in each round makes its terminal current and gives it up at the end of the
    // round, so no row sees the encoder of the row before.
    for (const auto& c : cases) {
        CardAndPrinterEncoderModel model(c.model);
        auto* slots = model.Of<TOSetupExpansionPorts>(kKindSetupExpansionPorts);
        ASSERT_TRUE(slots) << c.model;
        DFCardType type;
        type.SetValue(c.type);
        EXPECT_EQ(slots->CheckCardType(type), c.code) << c.model << " " << c.type;
    }

    // The slots, the defaults and the codes.
    const struct {
        const char* model;
        int slots, card1;
    } families[] = {
        {"VOXK300_400", 1, T::NotUsed},      {"VOXK700_400", 2, T::NotUsed}, {"VOXK900_VT", 2, T::XPC64E},
        {"VOXK150ET_410", 1, T::EthernetTP}, {"VOXK410_620", 1, T::CFET},
    };
    for (const auto& f : families) {
        CardAndPrinterEncoderModel model(f.model);
        auto* slots = model.Of<TOSetupExpansionPorts>(kKindSetupExpansionPorts);
        ASSERT_TRUE(slots) << f.model;
        EXPECT_EQ(slots->GetCardSlotCount(), f.slots) << f.model;
        // Must be created after the model, since the starting card types come from the terminal
        // that is current: EthernetTP under VOXK150ET_410, for example, but NotUsed under
        // VOXK300_400. The second card starts as NotUsed in one-slot models too.
        DSetupExpansionPorts ports;
        EXPECT_EQ(ports.m_Card1Type.GetValue(), f.card1) << f.model;
        EXPECT_EQ(ports.m_Card2Type.GetValue(), T::NotUsed) << f.model;
    }
    CardAndPrinterEncoderModel model("VOXK700_400");
    auto* slots = model.Of<TOSetupExpansionPorts>(kKindSetupExpansionPorts);
    // The codes sent are not the enumerators themselves, so both directions are checked. The last
    // pair is a type outside the list, which is encoded as 0, just like an empty slot.
    for (auto [type, code] : {std::pair<int, int>{T::NotUsed, 0},
                              {T::XPC128E, 3},
                              {T::XPC64E, 9},
                              {T::Memory, 4},
                              {T::CFET, 10},
                              {12, 0}}) {
        DFCardType field;
        field.SetValue(type);
        EXPECT_EQ(slots->EncodeCardType(field), code) << type;
        // Leaves out type 12: it shares code 0 with NotUsed, so decoding its code cannot lead back
        // to it.
        if (type <= T::CFET) {
            EXPECT_EQ(slots->DecodeCardType(code), type) << code;
        }
    }
    // Codes above the list and below zero both give an empty slot, so an unexpected number from
    // the terminal does not select some card.
    EXPECT_EQ(slots->DecodeCardType(11), T::NotUsed);
    EXPECT_EQ(slots->DecodeCardType(-1), T::NotUsed);
}

TEST_F(CardEncoders, OneExpansionMessagePerSlotReadsBack)
{
    CardAndPrinterEncoderModel model("VOXK700_400");
    auto* slots = model.Of<TOSetupExpansionPorts>(kKindSetupExpansionPorts);
    ASSERT_TRUE(slots);
    DSetupExpansionPorts ports;
    ports.m_Card1Type.SetValue(DFCardType::PBDP);
    // The field bus settings exist once per slot, and index 0 belongs to card 1. The memory card
    // has a single m_Memory whichever slot it sits in.
    ports.m_PBDP[0].m_IOAreaSize.SetValue(64);
    ports.m_Card2Type.SetValue(DFCardType::Memory);
    ports.m_Memory.m_Use.SetValue(DSetupCardMemory::MemExp);

    CardLine line;
    EXPECT_EQ(ports.Download(&line), 1);
    ASSERT_EQ(line.frames.size(), 2u);
    EXPECT_EQ(line.frames[0].first, kExpansionPortsMessage);
    // Slot 0, card code 1 for PBDP, then the card's own record between the marks, with the 64 set
    // above in its second field.
    EXPECT_EQ(line.frames[0].second, "0\n1\n" + kStart + "0\n64\n1\n" + kEnd);
    // Slot 1, card code 4 for Memory. No size was set, so 4194304 shows that a new memory card
    // starts with 4 MB.
    EXPECT_EQ(line.frames[1].second, "1\n4\n" + kStart + "1\n1\n15677\n4194304\n" + kEnd);
    EXPECT_EQ(line.m_state, kExpansionPortsState);

    // Each record read back into the object of a new project.
    DSetupExpansionPorts back;
    // The slot number inside each record decides where it goes, so the two uploads fill different
    // halves of the same object without disturbing each other.
    for (const auto& [command, data] : line.frames) {
        TransferMessage m;
        ASSERT_TRUE(ReceiveText(m, data));
        EXPECT_EQ(back.Upload(&m), 1);
    }
    EXPECT_EQ(back.m_Card1Type.GetValue(), DFCardType::PBDP);
    EXPECT_EQ(back.m_PBDP[0].m_IOAreaSize.GetValue(), 64);
    EXPECT_EQ(back.m_Card2Type.GetValue(), DFCardType::Memory);
    EXPECT_EQ(back.m_Memory.m_Use.GetValue(), DSetupCardMemory::MemExp);

    // A one-slot model sends slot 0 only and refuses a record of slot 1.
    CardAndPrinterEncoderModel oneSlot("VOXK300_400");
    CardLine one;
    EXPECT_EQ(ports.Download(&one), 1);
    ASSERT_EQ(one.frames.size(), 1u);
    EXPECT_EQ(one.frames[0].second.substr(0, 2), "0\n");
    TransferMessage m;
    // Well formed apart from its slot number. The 99 differs from the 64 already stored, so the
    // checks below would show it if any part of the refused record had been taken over.
    ASSERT_TRUE(ReceiveText(m, "1\n1\n" + kStart + "0\n99\n1\n" + kEnd));
    EXPECT_EQ(back.Upload(&m), 0);
    EXPECT_EQ(back.m_Card1Type.GetValue(), DFCardType::PBDP);
    EXPECT_EQ(back.m_PBDP[0].m_IOAreaSize.GetValue(), 64);
}

TEST_F(CardEncoders, TheSerialCardCarriesTheNetworkPort)
{
    // The serial card's fields are those of the network port in the project's setup, not of the
    // ports object, so this test needs a project with contents. It has to come before GetSetup is
    // asked for the port.
    project_->CreateContents(0);
    ASSERT_TRUE(project_->GetSetup());
    CardAndPrinterEncoderModel model("VOXK700_110");
    auto* net = project_->GetSetup()->GetMemberAs<DNetPort>(DSetup::NETWORK_PORT);
    ASSERT_TRUE(net);
    net->m_Baudrate.SetValue(57600);
    net->m_Parity.SetValue(DFParity::Even);
    net->m_StopBits.SetValue(1);
    net->m_DataBits.SetValue(8);
    DSetupExpansionPorts ports;
    ports.m_Card1Type.SetValue(DFCardType::XPC50E);

    CardLine line;
    EXPECT_EQ(ports.Download(&line), 1);
    ASSERT_EQ(line.frames.size(), 2u);
    // Card code 2, then baud rate, parity, stop bits and data bits. Even parity is sent as 1; the
    // record read below has 2 for odd.
    EXPECT_EQ(line.frames[0].second, "0\n2\n" + kStart + "57600\n1\n1\n8\n" + kEnd);
    // An empty slot is still sent, with card code 0 and nothing between the marks, so the terminal
    // gets a message for each of its two slots.
    EXPECT_EQ(line.frames[1].second, "1\n0\n" + kStart + kEnd);

    TransferMessage m;
    // 115 is the short form of 115200, which could not be told from a real rate if it were stored
    // as received. The new values must arrive in the project's network port, although Upload is
    // called on ports.
    ASSERT_TRUE(ReceiveText(m, "0\n2\n" + kStart + "115\n2\n1\n7\n" + kEnd));
    EXPECT_EQ(ports.Upload(&m), 1);
    EXPECT_EQ(net->m_Baudrate.GetValue(), 115200u);
    EXPECT_EQ(net->m_Parity.GetValue(), DFParity::Odd);
    EXPECT_EQ(net->m_DataBits.GetValue(), 7u);
}

TEST_F(CardEncoders, DamagedExpansionRecordsAreRefusedWhole)
{
    CardAndPrinterEncoderModel model("VOXK700_400");
    DSetupExpansionPorts ports;
    ports.m_Card1Type.SetValue(DFCardType::XPC128E);
    // A marker in the second slot's settings. The damaged records all carry 99, so a 50 still
    // there afterwards shows that nothing was copied before the record was refused.
    ports.m_PBDP[1].m_IOAreaSize.SetValue(50);
    const std::string damaged[] = {
        "-1\n1\n" + kStart + "0\n99\n1\n" + kEnd, // a negative slot
        "2\n1\n" + kStart + "0\n99\n1\n" + kEnd,  // beyond the slots
        "1\n1\n0\n99\n1\n",                       // no start mark
        "",                                       // nothing at all
        kStart + "0\n99\n1\n" + kEnd,             // no slot number
    };
    for (const std::string& data : damaged) {
        TransferMessage m;
        // For the empty case a lone newline is received instead, which is a message with one empty
        // field and so without a slot number.
        ASSERT_TRUE(ReceiveText(m, data.empty() ? std::string(1, '\n') : data));
        EXPECT_EQ(ports.Upload(&m), 0) << data;
        // The message is new in each round, so the count must be exactly 1: one refused record,
        // counted once.
        EXPECT_EQ(m.m_skippedRecords, 1) << data;
        EXPECT_EQ(ports.m_Card1Type.GetValue(), DFCardType::XPC128E) << data;
        EXPECT_EQ(ports.m_Card2Type.GetValue(), DFCardType::NotUsed) << data;
        EXPECT_EQ(ports.m_PBDP[1].m_IOAreaSize.GetValue(), 50) << data;
    }
    // A record cut short keeps what did not arrive; an unknown card code
    // empties the slot.
    TransferMessage m;
    // The record is complete up to the first card field. Upload therefore accepts it and sets card
    // 2 to PBDP, while the size that is not there leaves the 50 from above in place.
    ASSERT_TRUE(ReceiveText(m, "1\n1\n" + kStart + "0\n" + kEnd));
    EXPECT_EQ(ports.Upload(&m), 1);
    EXPECT_EQ(ports.m_Card2Type.GetValue(), DFCardType::PBDP);
    EXPECT_EQ(ports.m_PBDP[1].m_IOAreaSize.GetValue(), 50);
    // 77 is no known card code. Unlike a bad slot number this does not refuse the record: Upload
    // answers 1 and the XPC128E in slot 0 gives way to NotUsed.
    ASSERT_TRUE(ReceiveText(m, "0\n77\n" + kStart + kEnd));
    EXPECT_EQ(ports.Upload(&m), 1);
    EXPECT_EQ(ports.m_Card1Type.GetValue(), DFCardType::NotUsed);
}

TEST_F(CardEncoders, ARefusedOrOverfullCardRecordIsATransmissionError)
{
    CardAndPrinterEncoderModel model("VOXK700_400");
    DSetupExpansionPorts ports;
    ports.m_Card1Type.SetValue(DFCardType::Memory);
    ports.m_Card2Type.SetValue(DFCardType::PBDP);

    // The terminal refuses slot 0: slot 1 is not sent.
    CardLine refused;
    // SendAndWait stores the frame before answering, so the refused slot 0 is the one frame
    // counted below.
    refused.reply = TC_NAK;
    EXPECT_EQ(ports.Download(&refused), 0);
    EXPECT_EQ(refused.frames.size(), 1u);
    EXPECT_EQ(refused.m_state, TS_ERROR);

    // The memory card's size does not fit: nothing is sent, not a record
    // cut short.
    CardLine full;
    // Counted with the start mark, the fields are slot, card code, mark, use, manufacturer, 15677
    // and size, so the size is the seventh. The frame list stays empty because the failed append
    // ends the download before SendAndWait is called.
    full.refuseFrom = 7;
    EXPECT_EQ(ports.Download(&full), 0);
    EXPECT_TRUE(full.frames.empty());
    EXPECT_EQ(full.m_state, TS_ERROR);

    // A stop by the user after an acknowledged slot ends the sending with
    // its own state.
    CardLine stopped;
    // The request is already set before the download starts, yet one frame goes out: the stop
    // takes effect after slot 0 is acknowledged and before slot 1. TS_ABORTED keeps it apart from
    // the TS_ERROR of the two cases above.
    stopped.m_stopRequested = true;
    EXPECT_EQ(ports.Download(&stopped), 0);
    EXPECT_EQ(stopped.frames.size(), 1u);
    EXPECT_EQ(stopped.m_state, TS_ABORTED);
}

// ----- the printer

namespace {

// The printer settings a model has, one letter each: Handshake, New line,
// Page length, graphic Size, graphic Orientation, Text orientation,
// printer tYpe, printer Port, pApers, screen Dump, disabling sIgnal.
std::string Has(DSetupPrinter& p)
{
    // The letters come out in the order of this table, so the expected strings in the test below
    // have to follow it too: "HNPI" matches, "HNIP" would not.
    const std::pair<char, DDataField*> fields[] = {
        {'H', &p.m_Handshake},     {'N', &p.m_NewLine},         {'P', &p.m_PageLength},       {'S', &p.m_GrSize},
        {'O', &p.m_GrOrientation}, {'T', &p.m_TextOrientation}, {'Y', &p.m_PrinterType},      {'R', &p.m_PrinterPort},
        {'A', &p.m_PaperType},     {'D', &p.m_ScreenDump},      {'I', &p.m_IOPrinterDisable},
    };
    std::string has;
    for (const auto& [letter, field] : fields)
        if (field->IsSupportedByTerminal())
            has += letter;
    return has;
}

} // namespace

TEST_F(CardEncoders, EachPrinterFamilyHasItsSettingsAndDefaults)
{
    // Defaults are expected even for settings a model lacks. VOXK900_100 has no S among its
    // letters and still starts with Double; models without Y have printer type 0.
    const struct {
        const char* model;
        const char* has;
        int grSize, grOrientation, printerType;
    } cases[] = {
        {"VOX50_230", "HNP", DSetupPrinter::Single, OrientationField::LandScape, 0},
        {"VOXK200_400", "HNPI", DSetupPrinter::Single, OrientationField::LandScape, 0},
        {"VOX90_110", "HNPSO", DSetupPrinter::Double, OrientationField::Portrait, 0},
        {"VOXK300_400", "HNPSOI", DSetupPrinter::Double, OrientationField::Portrait, 0},
        {"VOXK900_100", "HNPOTYRAD", DSetupPrinter::Double, OrientationField::LandScape, DSetupPrinter::StandardText},
        {"VOXK700_400", "HNPSOTYRADI", DSetupPrinter::Single, OrientationField::Portrait, DSetupPrinter::StandardText},
    };
    for (const auto& c : cases) {
        CardAndPrinterEncoderModel model(c.model);
        ASSERT_TRUE(model.Of<TOSetupPrinter>(kKindSetupPrinter)) << c.model;
        // Created under the model of this round, since both the supported settings and the
        // defaults depend on the current terminal.
        DSetupPrinter printer;
        EXPECT_EQ(Has(printer), c.has) << c.model;
        EXPECT_EQ(printer.m_NewLine.GetValue(), DSetupPrinter::CRLF) << c.model;
        EXPECT_EQ(printer.m_PageLength.GetValue(), 60) << c.model;
        EXPECT_EQ(printer.m_Handshake.GetValue(), DSetupPrinter::XonXoff) << c.model;
        EXPECT_EQ(printer.m_GrSize.GetValue(), c.grSize) << c.model;
        EXPECT_EQ(printer.m_GrOrientation.GetValue(), c.grOrientation) << c.model;
        EXPECT_EQ(printer.m_PrinterType.GetValue(), c.printerType) << c.model;
        // A model's own defaults have to pass its own checks, so a new project can be verified
        // without the user touching the printer page.
        EXPECT_TRUE(printer.Verify(nullptr)) << c.model;
    }
    // The models without a printer.
    for (const char* name : {"VOX10", "VOX12", "VOXK50_100"}) {
        CardAndPrinterEncoderModel model(name);
        EXPECT_FALSE(DSetupPrinter().IsSupportedByTerminal()) << name;
    }
}

TEST_F(CardEncoders, PrinterChecksInTheirOrder)
{
    // Rows with two bad values fix the order of the checks: new line before page length, printer
    // type before paper. Settings a model lacks are not judged: VOXK900_100 has no graphic size,
    // so its 3 goes unnoticed and the type or paper is reported; VOX90_110 accepts 0 for type and
    // paper in the same way.
    const struct {
        const char* model;
        int newLine, pageLength, grSize, printerType, paper;
        int code;
        const char* field;
    } cases[] = {
        {"VOXK700_400", 0, 999, 1, 2, 1, 0, nullptr},
        {"VOXK700_400", 0, 1000, 1, 2, 1, kErrValueTooLarge, "PageLength"},
        {"VOXK700_400", 4, 1000, 1, 2, 1, kErrEntryNotValid, "NewLine"},
        {"VOX90_110", 0, 60, 3, 0, 0, kErrEntryNotValid, "GrSize"}, // no threefold size
        {"VOX90_110", 0, 60, 4, 0, 0, 0, nullptr},
        {"VOXK900_100", 0, 60, 3, 7, 20, kErrEntryNotValid, "PrinterType"}, // the type before the paper
        {"VOXK900_100", 0, 60, 3, 2, 20, kErrEntryNotValid, "PaperType"},   // out of range is refused
        {"VOXK700_400", 0, 60, 1, 3, 14, 0, nullptr},                       // a PCL printer on the printer card
        {"VOXK410_620", 0, 60, 1, 3, 14, kErrEntryNotValid, "PrinterType"}, // whose slot takes no printer card
    };
    for (const auto& c : cases) {
        CardAndPrinterEncoderModel model(c.model);
        // A new printer for each row, so the table names the offending field by keyword; a pointer
        // would refer to an object that does not exist yet.
        DSetupPrinter printer;
        printer.m_NewLine.SetValue(c.newLine);
        printer.m_PageLength.SetValue(c.pageLength);
        printer.m_GrSize.SetValue(c.grSize);
        printer.m_PrinterType.SetValue(c.printerType);
        printer.m_PaperType.SetValue(c.paper);
        DDataField* offending = nullptr;
        EXPECT_EQ(model.Of<TOSetupPrinter>(kKindSetupPrinter)->Validate(&printer, offending), c.code)
            << c.model << " " << (c.field ? c.field : "");
        // EXPECT_STREQ treats two null pointers as equal, so the valid rows also check that no
        // field is reported.
        EXPECT_STREQ(offending ? offending->GetKeyword() : nullptr, c.field) << c.model;
    }
    // A candidate value asks the same checks.
    CardAndPrinterEncoderModel model("VOXK700_400");
    DSetupPrinter printer;
    EXPECT_TRUE(printer.m_PageLength.IsValidText("999"));
    EXPECT_FALSE(printer.m_PageLength.IsValidText("1000"));
    // The disabling signal must be a bit address, so the word D100 is refused and the bit M5
    // accepted.
    EXPECT_FALSE(printer.m_IOPrinterDisable.IsValidText("D100"));
    EXPECT_TRUE(printer.m_IOPrinterDisable.IsValidText("M5"));
}

TEST_F(CardEncoders, PrinterCodesBothWays)
{
    CardAndPrinterEncoderModel model("VOXK700_400");
    auto* e = model.Of<TOSetupPrinter>(kKindSetupPrinter);
    ASSERT_TRUE(e);
    using Encode = int (TOSetupPrinter::*)(int);
    using Decode = void (TOSetupPrinter::*)(int, DEnumerated&);
    // Member function pointers let one loop drive all eight settings. badValueCode is what
    // encoding the unknown value 99 must give, badCodeValue what decoding the unknown code 99 must
    // set. The codes are not simply value minus one: new line keeps its number, size 4 becomes 2
    // and printer port 2 becomes 4.
    const struct {
        const char* what;
        Encode encode;
        Decode decode;
        std::vector<std::pair<int, int>> pairs; // value, code
        int badValueCode, badCodeValue;
    } settings[] = {
        {"NewLine", &TOSetupPrinter::EncodeNewLine, &TOSetupPrinter::DecodeNewLine, {{0, 0}, {1, 1}, {3, 3}}, 0, 0},
        {"Handshake", &TOSetupPrinter::EncodeHandshake, &TOSetupPrinter::DecodeHandshake, {{1, 0}, {2, 1}}, 1, 2},
        {"GrSize", &TOSetupPrinter::EncodeGrSize, &TOSetupPrinter::DecodeGrSize, {{1, 0}, {2, 1}, {4, 2}}, 1, 2},
        {"Orientation", &TOSetupPrinter::EncodeOrientation, &TOSetupPrinter::DecodeOrientation, {{1, 0}, {2, 1}}, 0, 1},
        {"PrinterType",
         &TOSetupPrinter::EncodePrinterType,
         &TOSetupPrinter::DecodePrinterType,
         {{1, 0}, {2, 1}, {3, 2}},
         0,
         1},
        {"PrinterPort", &TOSetupPrinter::EncodePrinterPort, &TOSetupPrinter::DecodePrinterPort, {{1, 0}, {2, 4}}, 0, 1},
        {"PaperType",
         &TOSetupPrinter::EncodePaperType,
         &TOSetupPrinter::DecodePaperType,
         {{1, 0}, {2, 1}, {14, 13}},
         0,
         1},
        {"ScreenDump", &TOSetupPrinter::EncodeScreenDump, &TOSetupPrinter::DecodeScreenDump, {{1, 0}, {2, 1}}, 0, 1},
    };
    DSetupPrinter printer;
    for (const auto& s : settings) {
        for (auto [value, code] : s.pairs) {
            EXPECT_EQ((e->*s.encode)(value), code) << s.what << " " << value;
            // One field serves as the target for all the decoders, since they accept any
            // DEnumerated. -5 is no value in the table, so a decoder that leaves the field alone
            // fails the check below.
            printer.m_ScreenDump.SetValue(-5);
            (e->*s.decode)(code, printer.m_ScreenDump);
            EXPECT_EQ(printer.m_ScreenDump.GetValue(), value) << s.what << " " << code;
        }
        EXPECT_EQ((e->*s.encode)(99), s.badValueCode) << s.what;
        (e->*s.decode)(99, printer.m_ScreenDump);
        EXPECT_EQ(printer.m_ScreenDump.GetValue(), s.badCodeValue) << s.what;
    }
    // Paper code 14 is beyond the list.
    e->DecodePaperType(14, printer.m_PaperType);
    // The pair of value 14 and code 13 above is the upper end, so code 14 falls back to 1, just as
    // 99 does.
    EXPECT_EQ(printer.m_PaperType.GetValue(), 1);

    // The oldest family has no orientation: 0 both ways, no change back.
    CardAndPrinterEncoderModel oldest("VOX50_230");
    auto* old = oldest.Of<TOSetupPrinter>(kKindSetupPrinter);
    ASSERT_TRUE(old);
    EXPECT_EQ(old->EncodeOrientation(OrientationField::LandScape), 0);
    EXPECT_EQ(old->EncodeOrientation(OrientationField::Portrait), 0);
    // Set to a known value first, so that the absence of a change can be seen. In the newer
    // encoder above, the same code 0 would store the value 1.
    printer.m_GrOrientation.SetValue(OrientationField::LandScape);
    old->DecodeOrientation(0, printer.m_GrOrientation);
    EXPECT_EQ(printer.m_GrOrientation.GetValue(), OrientationField::LandScape);
}
