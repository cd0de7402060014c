// The setup records of the K-series and TALVEN models ("SU" from the K700,
// "SN" from the _400 firmware) and the memory the setup takes in them.

#include "docmodel/DIOValue.h"
#include "encoders/TOSetupK700.h"
#include "project/DCommPort.h"
#include "project/DMain.h"
#include "project/DPortSel.h"
#include "project/DProject.h"
#include "project/DSetup.h"
#include "project/DSetupAlarm.h"
#include "project/DSetupClock.h"
#include "project/DSetupExpansionPorts.h"
#include "project/DSetupIndex.h"
#include "project/DSetupSystemSignals.h"
#include "project/DSetupUI.h"
#include "project/Globals.h"
#include "terminals/K300BranchModels.h"
#include "terminals/K700BranchModels.h"
#include "terminals/K700Models.h"
#include "tests/support/CurrentModel.h"
#include "tests/support/FakeClock.h"
#include "tests/support/RecordingTransferMessage.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TerminalPeer.h"
#include "tests/support/TestProject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

using Fields = std::vector<std::string>;

namespace {

TOSetup* SetupEncoderOf(Terminal* model) { return model ? dynamic_cast<TOSetup*>(model->GetSetupEncoder()) : nullptr; }

// Frames large enough for every record, recording the fields appended.
struct KSetupRecording : TransferMessage {
    KSetupRecording() : TransferMessage(TransferFrameFormat{1024, 4, 1}) {}
    bool AppendField(const char* text, bool separator) override
    {
        fields.emplace_back(text ? text : "");
        return TransferMessage::AppendField(text, separator);
    }
    Fields fields;
};

// The fields an encoder writes for a setup.
Fields Encode(TOSetup* encoder, DSetup& setup, int* answer = nullptr)
{
    KSetupRecording m;
    m.BeginMessage(TC_SN);
    const int written = encoder->EncodeFields(&m, &setup);
    if (answer)
        *answer = written;
    return m.fields;
}

// Reads fields back into a setup; true when the reader took exactly them.
bool Decode(TOSetup* encoder, const Fields& fields, DSetup& setup)
{
    std::string data;
    for (const std::string& field : fields)
        data += field + "\n";
    KSetupRecording m;
    if (!ReceiveText(m, data) || !encoder->DecodeFields(&m, &setup))
        return false;
    // The received port selection holds port codes until the whole project
    // is in.
    if (auto* ports = setup.GetMemberAs<DPortSel>(DSetup::PORT_SELECTION))
        ports->ConvertCodesToKinds();
    CString rest;
    return !m.ReadString(rest);
}

void Assign(DIOValue& io, const char* text)
{
    CString out;
    io.AssignText(out, text);
}

// Settings that differ from a new setup's, in fields every record carries.
void ChangeSettings(DSetup& setup)
{
    auto* clock = setup.GetMemberAs<DSetupClock>(DSetup::CLOCK);
    clock->m_DateFormat.SetText("YY-MM-DD");
    clock->m_Interval.SetValue(45);
    clock->m_StartMonth.SetValue(4);
    clock->m_StartAdjust.SetValue(1.5);
    auto* signals = setup.GetMemberAs<DSetupSystemSignals>(DSetup::SYSTEM_SIGNALS);
    Assign(signals->m_IODisplay, "D100");
    Assign(signals->m_IOBacklight, "M12");
    signals->m_Commands.SetText("F\xfcller an");
    Assign(setup.GetMemberAs<DSetupIndex>(DSetup::INDEX_REGISTERS)->m_IO[2], "D7");
    auto* alarm = setup.GetMemberAs<DSetupAlarm>(DSetup::ALARM);
    alarm->m_ListLength.SetValue(77);
    alarm->m_ListClearReset.SetValue(1);
    auto* ui = setup.GetMemberAs<DSetupUI>(DSetup::TERMINAL_OPTIONS);
    ui->m_Beep.SetValue(!ui->m_Beep.GetValue());
    ui->m_ScreenSaveTime.SetValue(12);
}

class KSetupRecord : public ::testing::Test {
protected:
    void SetUp() override
    {
        project_ = env_.NewProject();
        ASSERT_TRUE(project_);
    }

    ScriptedUser user_; // no message box may come
    TestProjectEnvironment env_;
    std::unique_ptr<DProject> project_;
};

// ----- the K700 record

// A K700 record on a model without colours, network port, disk,
// cursor register, print graphics and disk placeholders.
TEST_F(KSetupRecord, TheK700LayoutOnAModelWithoutTheOptionalFields)
{
    Current<VOXK200_100> model;
    ASSERT_FALSE(model.IsColor());
    ASSERT_FALSE(model.SendsEmptyDiskFields());
    TOSetup_K700 encoder(&model);
    DSetup setup;
    ChangeSettings(setup);
    int written = 0;
    const Fields f = Encode(&encoder, setup, &written);
    EXPECT_EQ(written, 1);
    ASSERT_EQ(f.size(), 58u);
    // The test driver has no code: -1.
    EXPECT_EQ(f[0], "-1");
    EXPECT_EQ(f[7], "YY-MM-DD");
    EXPECT_EQ(f[9], "D100");
    EXPECT_EQ(f[14], "D7"); // index register 3
    // "ListClearReset" set travels as 4, after the list length and the
    // clearing signal.
    EXPECT_EQ(f[28], "77");
    EXPECT_EQ(f[30], "4");
    // The daylight-saving rule, then the commands in the OEM code page.
    EXPECT_EQ(f[49], "4");
    EXPECT_EQ(f[50], "1.5");
    EXPECT_EQ(f.back(), "F\x81ller an");

    // Every field empty: nothing changes, the driver neither.
    DriverSelection before;
    int id = 0;
    project_->GetDriverSelection(id, before, 1);
    ASSERT_TRUE(Decode(&encoder, Fields(58, ""), setup));
    EXPECT_EQ(Encode(&encoder, setup), f);
    DriverSelection after;
    project_->GetDriverSelection(id, after, 1);
    EXPECT_EQ(after, before);

    // The values come back into a new setup; any code but 0 sets the
    // clearing flag.
    Fields received = f;
    received[30] = "7";
    DSetup back;
    ASSERT_TRUE(Decode(&encoder, received, back));
    EXPECT_EQ(Encode(&encoder, back), f);
    received[30] = "0";
    ASSERT_TRUE(Decode(&encoder, received, back));
    EXPECT_EQ(back.GetMemberAs<DSetupAlarm>(DSetup::ALARM)->m_ListClearReset.GetValue(), 0);
    // A received driver code of -1 (code 0) or of a driver the system does
    // not ship keeps the project's driver.
    for (const char* code : {"-1", "0", "2", "6"}) {
        received[0] = code;
        ASSERT_TRUE(Decode(&encoder, received, back));
        project_->GetDriverSelection(id, after, 1);
        EXPECT_EQ(after, before) << code;
    }
    EXPECT_TRUE(user_.Shown().empty());
}

// Every variant reads back what it writes, consumes exactly
// its own fields and keeps every setting whose field arrives empty.
TEST_F(KSetupRecord, EachVariantReadsBackWhatItWrites)
{
    // The registry makes the test terminal under the first name: the
    // models are made by their classes.
    const struct {
        const char* model;
        const char* encoder;
        std::function<std::unique_ptr<Terminal>()> make;
    } cases[] = {
        {"VOXK700_100", "TOSetup_K700", [] { return std::make_unique<VOXK700_100>(); }},
        {"VOXK700_110", "TOSetup_K700_110", [] { return std::make_unique<VOXK700_110>(); }},
        {"VOXK700_120", "TOSetup_K700_120", [] { return std::make_unique<VOXK700_120>(); }},
        {"VOXK300_100", "TOSetup_K300", [] { return std::make_unique<VOXK300_100>(); }},
        {"VOXK200_100", "TOSetup_K200", [] { return std::make_unique<VOXK200_100>(); }},
        {"VOXK700_200", "TOSetup_K700_200", [] { return std::make_unique<VOXK700_200>(); }},
        {"VOXK900_100", "TOSetup_K900", [] { return std::make_unique<VOXK900_100>(); }},
        {"VOXK50_100", "TOSetup_K50_100", [] { return std::make_unique<VOXK50_100>(); }},
        {"TALVEN20_100", "TOSetup_TALVEN20", [] { return std::make_unique<TALVEN20_100>(); }},
        {"VOXK200_600", "TOSetup_TALVEN20", [] { return std::make_unique<VOXK200_600>(); }},
        {"VOXK300_600", "TOSetup_TALVEN30", [] { return std::make_unique<VOXK300_600>(); }},
        {"VOXK700_600", "TOSetup_K700_400", [] { return std::make_unique<VOXK700_600>(); }},
        {"VOXK610PORTRAIT_600", "TOSetup_K700_400", [] { return std::make_unique<VOXK610PORTRAIT_600>(); }},
        {"VOXK410_620", "TOSetup_K700_400", [] { return std::make_unique<VOXK410_620>(); }},
    };
    for (const auto& c : cases) {
        std::unique_ptr<Terminal> model = c.make();
        Terminal* previous = SetCurrentTerminal(model.get());
        TOSetup* encoder = SetupEncoderOf(model.get());
        ASSERT_NE(encoder, nullptr) << c.model;
        // The class itself, not one derived from it (the mangled name of a
        // class outside any namespace).
        EXPECT_EQ(std::string(typeid(*encoder).name()), std::to_string(std::strlen(c.encoder)) + c.encoder) << c.model;
        EXPECT_EQ(encoder->SendsOnce(), 1) << c.model;
        DSetup setup;
        ChangeSettings(setup);
        int written = 0;
        const Fields f = Encode(encoder, setup, &written);
        EXPECT_EQ(written, 1) << c.model;
        // The record fits the model's own frames.
        std::unique_ptr<TransferMessage> own = model->CreateTransferMessage();
        own->BeginMessage(TC_SN);
        EXPECT_EQ(encoder->EncodeFields(own.get(), &setup), 1) << c.model;
        DSetup back;
        EXPECT_TRUE(Decode(encoder, f, back)) << c.model;
        EXPECT_EQ(Encode(encoder, back), f) << c.model;
        EXPECT_EQ(back.GetMemberAs<DSetupSystemSignals>(DSetup::SYSTEM_SIGNALS)->m_Commands.GetString(), "F\xfcller an")
            << c.model;
        EXPECT_TRUE(Decode(encoder, Fields(f.size(), ""), setup)) << c.model;
        EXPECT_EQ(Encode(encoder, setup), f) << c.model;
        SetCurrentTerminal(previous);
    }
}

TEST(KSetupRecordCodes, CardTypesAndAlarmBacklight)
{
    TOSetup_K700_110 k700_110(nullptr);
    TOSetup_K700_120 k700_120(nullptr);
    TOSetup_K700_200 k700_200(nullptr);
    TOSetup_K900 k900(nullptr);
    const struct {
        TOSetup_K700* encoder;
        int type, code;
    } cases[] = {
        {&k700_110, DFCardType::PBDP, 1},    {&k700_110, DFCardType::XPC50E, 2}, {&k700_110, DFCardType::XPC128E, 0},
        {&k700_120, DFCardType::XPC128E, 3}, {&k700_120, DFCardType::Memory, 0}, {&k700_200, DFCardType::Memory, 4},
        {&k700_200, DFCardType::GA, 0},      {&k900, DFCardType::GA, 5},         {&k900, DFCardType::PI, 6},
        {&k900, DFCardType::CFET, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.encoder->CardTypeCode(c.type), c.code) << c.type;
        if (c.code) {
            EXPECT_EQ(c.encoder->CardTypeFromCode(c.code), c.type) << c.code;
        }
    }
    EXPECT_EQ(k700_120.CardTypeFromCode(4), DFCardType::NotUsed);
    EXPECT_EQ(k900.CardTypeFromCode(9), DFCardType::NotUsed);
    for (auto [value, code] : {std::pair{1, 0}, {2, 1}, {3, 2}, {7, 0}})
        EXPECT_EQ(k900.AlarmBacklightCode(value), code) << value;
    for (auto [code, value] : {std::pair{0, 1}, {1, 2}, {2, 3}, {5, 1}})
        EXPECT_EQ(k900.AlarmBacklightFromCode(code), value) << code;
}

// The first card code 1 (PROFIBUS-DP) makes the second code its sub-type,
// whatever that code is.
TEST_F(KSetupRecord, AProfibusCardKeepsItsTypeWhateverItsSubCode)
{
    Current<VOXK700_110> model;
    TOSetup* encoder = SetupEncoderOf(&model);
    DSetup setup;
    Fields f = Encode(encoder, setup);
    // The two slots' four fields each stand before the recipe control
    // register and the key delay.
    const size_t slot1 = f.size() - 10;
    f[slot1] = "1";
    f[slot1 + 1] = "7";
    f[slot1 + 4] = "2";
    f[slot1 + 5] = "7";
    DSetup back;
    ASSERT_TRUE(Decode(encoder, f, back));
    auto* cards = back.GetMemberAs<DSetupExpansionPorts>(DSetup::EXPANSION_PORTS);
    EXPECT_EQ(cards->m_Card1Type.GetValue(), DFCardType::PBDP);
    EXPECT_EQ(cards->m_Card2Type.GetValue(), DFCardType::XPC50E);
}

// The K900 sends addresses as they are stored and reads them back
// unchanged; the other models bind a received address to controller 1.
TEST_F(KSetupRecord, TheK900TakesAddressesAsStored)
{
    const struct {
        bool k900;
        std::function<std::unique_ptr<Terminal>()> make;
    } cases[] = {
        {true, [] { return std::make_unique<VOXK900_100>(); }},
        {false, [] { return std::make_unique<VOXK700_200>(); }},
    };
    for (const auto& c : cases) {
        std::unique_ptr<Terminal> model = c.make();
        Terminal* previous = SetCurrentTerminal(model.get());
        TOSetup* encoder = SetupEncoderOf(model.get());
        DSetup setup;
        auto* signals = setup.GetMemberAs<DSetupSystemSignals>(DSetup::SYSTEM_SIGNALS);
        Assign(signals->m_IODisplay, "D100");
        ASSERT_EQ(signals->m_IODisplay.GetDriverSlot(1), 0);
        const Fields f = Encode(encoder, setup);
        EXPECT_EQ(f[9], "D100") << c.k900;
        DSetup back;
        ASSERT_TRUE(Decode(encoder, f, back));
        EXPECT_EQ(back.GetMemberAs<DSetupSystemSignals>(DSetup::SYSTEM_SIGNALS)->m_IODisplay.GetDriverSlot(1),
                  c.k900 ? 0 : 1)
            << c.k900;
        SetCurrentTerminal(previous);
    }
}

// ----- sending

class KSetupRecordSend : public KSetupRecord {
protected:
    void Attach(TransferMessage& m)
    {
        auto link = std::make_unique<TerminalPeer>(&m);
        peer = link.get();
        m.SetLink(std::move(link));
        m.SetRetries(0);
    }
    FakeClock clock;
    TerminalPeer* peer = nullptr;
};

TEST_F(KSetupRecordSend, SentOnceUnderItsOwnCommand)
{
    const struct {
        std::function<std::unique_ptr<Terminal>()> make;
        const char* command;
    } cases[] = {
        {[] { return std::make_unique<VOXK700_200>(); }, "SU"},
        {[] { return std::make_unique<VOXK700_600>(); }, "SN"},
    };
    for (const auto& c : cases) {
        std::unique_ptr<Terminal> model = c.make();
        Terminal* previous = SetCurrentTerminal(model.get());
        DSetup setup;
        TransferMessage m;
        Attach(m);
        peer->SetDefault(TerminalPeer::Ack());
        EXPECT_EQ(SetupEncoderOf(model.get())->Write(&m, &setup), 1) << c.command;
        ASSERT_EQ(peer->Frames().size(), 1u) << c.command;
        const std::string frame(peer->Frames()[0].begin(), peer->Frames()[0].end());
        EXPECT_NE(frame.find(c.command), std::string::npos) << frame;
        SetCurrentTerminal(previous);
    }
}

// Frames too small for a whole record: the rows appended by the port
// encoders count like every other row.
struct KSetupTinyMessage : TransferMessage {
    explicit KSetupTinyMessage(int size) : TransferMessage(TransferFrameFormat{size, 2, '#'}) {}
};

TEST_F(KSetupRecordSend, ARecordThatDoesNotFitIsATransferError)
{
    const std::function<std::unique_ptr<Terminal>()> models[] = {
        [] { return std::make_unique<VOXK700_200>(); },
        [] { return std::make_unique<VOXK700_600>(); },
    };
    for (const auto& make : models) {
        std::unique_ptr<Terminal> model = make();
        Terminal* previous = SetCurrentTerminal(model.get());
        DSetup setup;
        for (int size : {60, 120, 180}) {
            KSetupTinyMessage m(size);
            Attach(m);
            peer->SetDefault(TerminalPeer::Ack());
            EXPECT_EQ(SetupEncoderOf(model.get())->Write(&m, &setup), 0) << size;
            EXPECT_EQ(m.m_state, TS_ERROR) << size;
            EXPECT_TRUE(peer->Frames().empty()) << size;
        }
        SetCurrentTerminal(previous);
    }
}

// Every I/O address of the setup's settings set to text; the count set.
int KSetupSetEveryAddress(DSetup& setup, const char* text)
{
    int count = 0;
    for (int m = 0; m < DSetup::MEMBER_COUNT; ++m) {
        DBase* member = setup.GetMember(DSetup::Member(m));
        for (short level = 0; member; ++level) {
            FieldEnumerator fields = member->GetFieldEnumerator(level);
            if (!fields)
                break;
            FieldRef ref;
            for (int i = 0; fields(member, i, ref); ++i, ref = FieldRef())
                if (auto* io = dynamic_cast<DIOValue*>(ref.field)) {
                    Assign(*io, text);
                    ++count;
                }
        }
    }
    return count;
}

TEST_F(KSetupRecordSend, TheSettingThatOverflowsTheFrameIsNamedBeforeTheSend)
{
    // The K700 and K710 1.x take the setup from one frame of 256 bytes:
    // with every address of the setup set the record does not fit, and
    // both the check and the refused send name the setting where it
    // overflows. A new setup fits.
    // The setting named is the first that does not fit: on the K700 1.00
    // in the daylight-saving rule, on the others (with their print
    // graphics fields) at the graphics orientation.
    const struct {
        const char* model;
        std::function<std::unique_ptr<Terminal>()> make;
        const char* leftOver;
    } cases[] = {
        {"VOXK700_100", [] { return std::make_unique<VOXK700_100>(); }, "StartOrderWDay"},
        {"VOXK700_110", [] { return std::make_unique<VOXK700_110>(); }, "GrOrientation"},
        {"VOXK700_120", [] { return std::make_unique<VOXK700_120>(); }, "GrOrientation"},
        {"VOXK700_120z", [] { return std::make_unique<VOXK700_120z>(); }, "GrOrientation"},
        {"VOXK700_121p", [] { return std::make_unique<VOXK700_121p>(); }, "GrOrientation"},
        {"VOXK710_110", [] { return std::make_unique<VOXK710_110>(); }, "GrOrientation"},
        {"VOXK710_120", [] { return std::make_unique<VOXK710_120>(); }, "GrOrientation"},
    };
    for (const auto& c : cases) {
        std::unique_ptr<Terminal> model = c.make();
        Terminal* previous = SetCurrentTerminal(model.get());
        TOSetup* encoder = SetupEncoderOf(model.get());
        ASSERT_NE(encoder, nullptr) << c.model;
        DSetup setup;
        CString keyword;
        int position = -1;
        EXPECT_EQ(encoder->FitsOneFrame(&setup, keyword, position), 1) << c.model;
        EXPECT_EQ(position, 0) << c.model;
        EXPECT_TRUE(encoder->TooLongForOneFrame(&setup).IsEmpty()) << c.model;

        EXPECT_GE(KSetupSetEveryAddress(setup, "D12345"), 37) << c.model;
        ASSERT_EQ(encoder->FitsOneFrame(&setup, keyword, position), 0) << c.model;
        EXPECT_EQ(std::string(keyword), c.leftOver) << c.model;
        // Its place: the first field of the whole record that the model's
        // own frame has no room for.
        std::unique_ptr<TransferMessage> own = model->CreateTransferMessage();
        own->BeginMessage(TC_SU);
        const int room = own->GetAvailable();
        const Fields all = Encode(encoder, setup);
        int used = 0, first = 0;
        while (first < int(all.size()) && used + int(all[size_t(first)].size()) + 1 <= room)
            used += int(all[size_t(first++)].size()) + 1;
        EXPECT_EQ(position, first + 1) << c.model;
        EXPECT_EQ(encoder->EncodeFields(own.get(), &setup), 0) << c.model;
        const CString text = encoder->TooLongForOneFrame(&setup);
        EXPECT_NE(std::string(text).find(std::string(keyword)), std::string::npos) << text;

        // The send refuses the record and says the same.
        std::unique_ptr<TransferMessage> m = model->CreateTransferMessage();
        Attach(*m);
        peer->SetDefault(TerminalPeer::Ack());
        EXPECT_EQ(encoder->Write(m.get(), &setup), 0) << c.model;
        EXPECT_EQ(m->m_state, TS_ERROR) << c.model;
        EXPECT_TRUE(peer->Frames().empty()) << c.model;
        EXPECT_EQ(std::string(m->m_infoText), std::string(text)) << c.model;
        SetCurrentTerminal(previous);
    }
}

// ----- the "SN" record

TEST(KSetupRecordCodes, AlarmFontAndEmail)
{
    for (auto [font, code] : {std::pair{"5x5", 0}, {"6x8", 1}, {"8x8", 2}, {"8x16", 3}, {"32x32", 6}, {"12x16", 2}})
        EXPECT_EQ(AlarmFontCode(font), code) << font;
    EXPECT_EQ(std::string(AlarmFontFromCode(2)), "8x8");
    EXPECT_EQ(std::string(AlarmFontFromCode(9)), "8x8");
    EXPECT_EQ(std::string(AlarmFontFromCode(5)), "16x16");
    for (int value = 1; value <= 4; ++value)
        EXPECT_EQ(SendEmailFromCode(SendEmailCode(value)), value) << value;
    EXPECT_EQ(SendEmailCode(4), 2);
    EXPECT_EQ(SendEmailFromCode(7), 1);
}

TEST_F(KSetupRecord, OnlyModelsThatReportAnOrientationCarryIt)
{
    const struct {
        std::function<std::unique_ptr<Terminal>()> make;
        int received;
    } cases[] = {
        {[] { return std::make_unique<VOXK610PORTRAIT_600>(); }, 1},
        {[] { return std::make_unique<VOXK610_600>(); }, 0},
        {[] { return std::make_unique<VOXK700_600>(); }, -1},
    };
    for (const auto& c : cases) {
        std::unique_ptr<Terminal> model = c.make();
        Terminal* previous = SetCurrentTerminal(model.get());
        DSetup setup;
        const Fields f = Encode(SetupEncoderOf(model.get()), setup);
        project_->SetReceivedOrientation(-1);
        DSetup back;
        ASSERT_TRUE(Decode(SetupEncoderOf(model.get()), f, back)) << c.received;
        EXPECT_EQ(project_->GetReceivedOrientation(), c.received);
        SetCurrentTerminal(previous);
    }
}

TEST_F(KSetupRecord, Talven20SendsTheDelimiterOnlyWithASecondController)
{
    for (bool second : {true, false}) {
        std::unique_ptr<Terminal> model =
            second ? std::unique_ptr<Terminal>(std::make_unique<VOXK200_600>()) : std::make_unique<VOXK200_400>();
        ASSERT_EQ(model->Is600Generation(), second ? 1 : 0);
        Terminal* previous = SetCurrentTerminal(model.get());
        TOSetup* encoder = SetupEncoderOf(model.get());
        ASSERT_NE(dynamic_cast<TOSetup_TALVEN20*>(encoder), nullptr);
        DSetup setup;
        setup.GetMemberAs<DSetupUI>(DSetup::TERMINAL_OPTIONS)->m_Delimiter.SetValue(DSetupUI::DelimiterField::Comma);
        const Fields f = Encode(encoder, setup);
        EXPECT_EQ(std::count(f.begin(), f.end(), ","), second ? 1 : 0);
        SetCurrentTerminal(previous);
    }
}

TEST_F(KSetupRecord, TheSecondControllersClockSourceComesBack)
{
    Current<VOXK200_600> model;
    TOSetup* encoder = SetupEncoderOf(&model);
    DSetup setup;
    setup.GetMemberAs<DSetupClock>(DSetup::CLOCK)->m_UseTermClock.SetValue(2);
    const Fields f = Encode(encoder, setup);
    EXPECT_EQ(f[2], "2");
    DSetup back;
    ASSERT_TRUE(Decode(encoder, f, back));
    EXPECT_EQ(back.GetMemberAs<DSetupClock>(DSetup::CLOCK)->m_UseTermClock.GetValue(), 2);
}

TEST_F(KSetupRecord, TheK410EndsWithTheBuiltInDriverBlock)
{
    Current<VOXK410_620> model;
    ASSERT_TRUE(model.HasBuiltInDriverSlot());
    DSetup setup;
    auto* signals = setup.GetMemberAs<DSetupSystemSignals>(DSetup::SYSTEM_SIGNALS);
    Assign(signals->m_IODimBackLight, "D55");
    const bool dim = signals->m_IODimBackLight.IsSupportedByTerminal();
    const Fields f = Encode(SetupEncoderOf(&model), setup);
    ASSERT_GT(f.size(), 20u);
    Fields tail(f.end() - 18 - (dim ? 1 : 0), f.end());
    Fields expected = {"2", "4", "8", "60", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "", "", "", ""};
    if (dim)
        expected.push_back("D55");
    EXPECT_EQ(tail, expected);
}

// ----- the memory size

// A K700 with none of the optional encoders, no keys and no LEDs.
struct BareK700 : VOXK700_100 {
    TKey* GetKeys() override { return nullptr; }
    TLed* GetLeds() override { return nullptr; }
    int HasExtraSetupField() const override { return 0; }
    TObject* GetSetupNetServiceEncoder() override { return nullptr; }
    TObject* GetSetupExpansionPortsEncoder() override { return nullptr; }
    TObject* GetAlarmGroupEncoder() override { return nullptr; }
    TObject* GetKkeyEncoder() override { return nullptr; }
    TObject* GetTextLibraryTableEncoder() override { return nullptr; }
    TObject* GetSetupAlarmEncoder() override { return nullptr; }
};

TEST(KSetupSize, TheFixedPart)
{
    ASSERT_EQ(GetProject(), nullptr); // no driver terms
    {
        Current<BareK700> model;
        ASSERT_FALSE(model.Is600Generation());
        TOSetup* encoder = SetupEncoderOf(&model);
        // 54 x 24 + 26 = 1322, the base size, then the two object sizes
        // and 2 without a setup.
        EXPECT_EQ(encoder->GetSize(nullptr), 1322 + model.GetReservedMemory() + 6);
    }
    {
        // No object sizes: the base size only.
        Current<VOXK50_100> model;
        EXPECT_EQ(model.GetReservedMemory(), 512);
        EXPECT_EQ(SetupEncoderOf(&model)->GetSize(nullptr), 512 + 6);
    }
}

TEST_F(KSetupRecord, ChangedSettingsAddTheirBytes)
{
    Current<VOXK700_600> model;
    TOSetup* encoder = SetupEncoderOf(&model);
    DSetup fresh;
    const int base = encoder->GetSize(&fresh);
    // A new setup costs the fixed part only, plus its alarm list.
    EXPECT_GT(base, encoder->GetSize(nullptr));

    auto added = [&](const std::function<void(DSetup&)>& change) {
        DSetup setup;
        change(setup);
        return encoder->GetSize(&setup) - base;
    };
    auto* ports = fresh.GetMemberAs<DPortSel>(DSetup::PORT_SELECTION);
    ASSERT_NE(ports, nullptr);
    const int controllerPort = ports->m_PLCPort.GetPort();
    const int printerPort = ports->m_PrinterPort.GetPort();
    EXPECT_EQ(added([&](DSetup& s) {
                  s.GetMemberAs<DPortSel>(DSetup::PORT_SELECTION)
                      ->m_PLCPort.SetPort(controllerPort == DPortSel::RS232 ? DPortSel::RS422 : DPortSel::RS232);
              }),
              4);
    EXPECT_EQ(added([&](DSetup& s) {
                  s.GetMemberAs<DPortSel>(DSetup::PORT_SELECTION)
                      ->m_PrinterPort.SetPort(printerPort == DPortSel::None ? DPortSel::RS232 : DPortSel::None);
              }),
              2);
    const double adjust = fresh.GetMemberAs<DSetupClock>(DSetup::CLOCK)->m_StartAdjust.GetValue();
    EXPECT_EQ(added([&](DSetup& s) { s.GetMemberAs<DSetupClock>(DSetup::CLOCK)->m_StartAdjust.SetValue(adjust + 1); }),
              11);
    EXPECT_EQ(
        added([&](DSetup& s) { s.GetMemberAs<DSetupClock>(DSetup::CLOCK)->m_StartAdjust.SetValue(adjust + 0.25); }), 0);
    EXPECT_EQ(added([&](DSetup& s) { Assign(s.GetMemberAs<DSetupIndex>(DSetup::INDEX_REGISTERS)->m_IO[0], "D7"); }),
              model.GetIORefSize() + 1);
    EXPECT_EQ(
        added([&](DSetup& s) { s.GetMemberAs<DSetupSystemSignals>(DSetup::SYSTEM_SIGNALS)->m_Commands.SetText("x"); }),
        82);
}

} // namespace
