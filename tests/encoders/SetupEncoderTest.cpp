// The setup encoder bases, the online, no-protocol and slave encoders and
// the setup record of the VOX families.

#include "docmodel/DIOValue.h"
#include "docmodel/ErrorCodes.h"
#include "encoders/TOSetup.h"
#include "encoders/TOSetupObject.h"
#include "encoders/TOSetupOnline.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/DSetup.h"
#include "project/DSetupClock.h"
#include "project/DSetupDisk.h"
#include "project/DSetupNoProt.h"
#include "project/DSetupOnline.h"
#include "project/DZPPort.h"
#include "project/Globals.h"
#include "terminals/K700Models.h"
#include "terminals/VoxModels.h"
#include "tests/support/CurrentModel.h"
#include "tests/support/FakeClock.h"
#include "tests/support/RecordingTransferMessage.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TerminalPeer.h"
#include "tests/support/TestProject.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Port : TOPortObject {
    using TOPortObject::TOPortObject;
    int Write(TransferMessage*, DBase*) override { return 1; }
    int Read(TransferMessage*, DBase*) override { return 1; }
};

struct Bits : DUnsigned {
    explicit Bits(int value) : DUnsigned(value) {}
    const char* GetKeyword() const override { return "DataBits"; }
};

TEST(PortEncoder, LineChecksAndCodes)
{
    Port port(nullptr);
    for (int bits : {7, 8})
        EXPECT_EQ(port.CheckDataBits(Bits(bits)), 0) << bits;
    for (int bits : {6, 9})
        EXPECT_EQ(port.CheckDataBits(Bits(bits)), kErrEntryNotValid) << bits;
    EXPECT_EQ(port.CheckStopBits(Bits(1)), 0);
    EXPECT_EQ(port.CheckStopBits(Bits(2)), 0);
    EXPECT_EQ(port.CheckStopBits(Bits(0)), kErrEntryNotValid); // 1.5 stop bits cannot be expressed
    // The setup-object hook reaches the same checks by the field.
    EXPECT_EQ(port.CheckField(&static_cast<const DDataField&>(Bits(9))), kErrEntryNotValid);

    // None travels as 255 and comes back as None; unknown codes give the
    // first value.
    DFParity value;
    EXPECT_EQ(port.PortCode(1), 255);
    EXPECT_EQ(port.PortCode(2), 1);
    EXPECT_EQ(port.PortCode(3), 0);
    value.SetValue(2);
    EXPECT_EQ(port.PortFromCode(255, value), 1);
    EXPECT_EQ(value.GetValue(), 1);
    port.PortFromCode(0, value);
    EXPECT_EQ(value.GetValue(), 3);
    Bits stop(2);
    for (int code : {0, 7}) {
        EXPECT_EQ(port.StopBitsFromCode(code, stop), 1) << code;
        EXPECT_EQ(stop.GetValue(), 1);
    }
    EXPECT_EQ(port.StopBitsFromCode(1, stop), 2);
    EXPECT_EQ(port.StopBitsCode(stop), 1);
    // Parity: Odd 2, Even 1, None 0; what ParityFromCode answers can be
    // written back unchanged.
    for (int parity : {1, 2, 3}) {
        const int code = port.ParityCode(parity);
        EXPECT_EQ(port.ParityFromCode(code, value), parity);
    }
    EXPECT_EQ(port.ParityCode(3), 1);
    EXPECT_EQ(port.ParityFromCode(9, value), 1);

    // The line defaults, on any object with the port's fields.
    DZPPort line;
    line.m_Baudrate.SetValue(57600ul);
    line.m_Parity.SetValue(3);
    line.m_StopBits.SetValue(2);
    line.m_DataBits.SetValue(7);
    port.SetDefaults(&line);
    EXPECT_EQ(line.m_Baudrate.GetValue(), 9600ul);
    EXPECT_EQ(line.m_Parity.GetValue(), 1);
    EXPECT_EQ(line.m_StopBits.GetValue(), 1);
    EXPECT_EQ(line.m_DataBits.GetValue(), 8);
}

TEST(SetupRecordCodes, ValuesAndTheirCodes)
{
    // Parity 3 (even) travels as 1 and comes back as 3; unknown codes none.
    EXPECT_EQ(ParityCode(3), 1);
    EXPECT_EQ(ParityFromCode(1), 3);
    EXPECT_EQ(ParityFromCode(2), 2);
    EXPECT_EQ(ParityFromCode(5), 1);
    EXPECT_EQ(PortCode(1), 255);
    EXPECT_EQ(PortFromCode(255), 1);
    EXPECT_EQ(StationCode(2), 1);
    EXPECT_EQ(StationCode(9), 8);
    EXPECT_EQ(StationCode(1), 0);
    EXPECT_EQ(StationFromCode(8), 9);
    EXPECT_EQ(StationFromCode(0), 1);
    EXPECT_EQ(StationFromCode(9), 1);

    // The clock source: "2" exists only with a second controller.
    EXPECT_EQ(std::string(ClockSourceText(0, 0)), "M");
    EXPECT_EQ(std::string(ClockSourceText(1, 0)), "P");
    EXPECT_EQ(std::string(ClockSourceText(2, 0)), "P");
    EXPECT_EQ(std::string(ClockSourceText(2, 1)), "2");
    EXPECT_EQ(ClockSourceFromText("2", 0), 0);
    EXPECT_EQ(ClockSourceFromText("2", 1), 2);
    EXPECT_EQ(ClockSourceFromText("P", 0), 1);
    EXPECT_EQ(ClockSourceFromText("M", 1), 0);
    EXPECT_EQ(ClockSourceFromText("x", 1), 0);

    EXPECT_EQ(GrOrientationCode(1), 0);
    EXPECT_EQ(GrOrientationFromCode(0), 1);

    TOSetup setup(nullptr);
    EXPECT_EQ(std::string(setup.BaudToText(115200)), "115");
    EXPECT_EQ(std::string(setup.BaudToText(57600)), "57600");
    EXPECT_EQ(setup.BaudFromText(115), 115200ul);
    EXPECT_EQ(setup.BaudFromText(57600), 57600ul);
}

// ----- online, no-protocol and slave modes

TEST(OnlineEncoder, FlagsTheModelHasAndTheirDefaults)
{
    struct Case {
        const char* model;
        std::function<std::unique_ptr<Terminal>()> make;
        bool timeCh, fKeys, objects, leds;
    } cases[] = {
        {"VOX50_230", [] { return std::make_unique<VOX50_230>(); }, true, true, true, false},
        {"VOX90_100", [] { return std::make_unique<VOX90_100>(); }, true, true, true, true},
        {"VOX10", [] { return std::make_unique<VOX10>(); }, true, false, false, false},
        {"VOXK700_100", [] { return std::make_unique<VOXK700_100>(); }, true, false, false, false},
        {"VOXK710_110", [] { return std::make_unique<VOXK710_110>(); }, false, false, false, false},
    };
    for (const Case& c : cases) {
        std::unique_ptr<Terminal> model = c.make();
        Terminal* previous = SetCurrentTerminal(model.get());
        DSetupOnline online;
        EXPECT_TRUE(online.IsSupportedByTerminal()) << c.model;
        EXPECT_EQ(online.m_OnlineTimeCh.IsSupportedByTerminal(), c.timeCh) << c.model;
        EXPECT_EQ(online.m_OnlineFKeys.IsSupportedByTerminal(), c.fKeys) << c.model;
        EXPECT_EQ(online.m_OnlineObjects.IsSupportedByTerminal(), c.objects) << c.model;
        EXPECT_EQ(online.m_OnlineLEDs.IsSupportedByTerminal(), c.leds) << c.model;
        // Time channels on by default, except on the K710 models.
        EXPECT_EQ(online.m_OnlineTimeCh.GetValue(), std::string(c.model) != "VOXK710_110") << c.model;
        EXPECT_EQ(online.m_OnlineFKeys.GetValue() + online.m_OnlineObjects.GetValue() + online.m_OnlineLEDs.GetValue(),
                  0);
        EXPECT_TRUE(online.Verify(nullptr)) << c.model;
        SetCurrentTerminal(previous);
    }
    // The slave mode of VOX90 writes and reads nothing.
    VOX90_100 vox90;
    TObject* slave = vox90.GetSetupSlaveEncoder();
    ASSERT_NE(dynamic_cast<TOSetupSlave*>(slave), nullptr);
    RecordingTransferMessage m;
    m.BeginMessage(11);
    EXPECT_EQ(slave->Write(&m, nullptr), 1);
    EXPECT_TRUE(m.fields.empty());
}

class NoProtocolMode : public ::testing::Test {
protected:
    void SetUp() override
    {
        project_ = env_.NewProject();
        ASSERT_TRUE(project_);
        static_cast<TestTerminal*>(GetTerminal())->SetEncoderClass(Terminal::ENC_SetupNoProt, "TOSetupNoProt");
    }
    static void Assign(DIOValue& io, const char* text)
    {
        CString out;
        io.AssignText(out, text);
    }
    TestProjectEnvironment env_;
    std::unique_ptr<DProject> project_;
};

TEST_F(NoProtocolMode, AWordRegisterAndABitSignal)
{
    DSetupNoProt mode;
    EXPECT_TRUE(mode.m_NoProtCtrl.IsSupportedByTerminal());
    EXPECT_TRUE(mode.m_NoProtOn.IsSupportedByTerminal());
    EXPECT_TRUE(mode.Verify(nullptr)); // both empty

    struct Case {
        const char* ctrl;
        const char* on;
        int code;
        bool ctrlAtFault;
    } cases[] = {
        {"M5", "", kErrIONotWord, true},     // a bit address as the control register
        {"", "D100", kErrIONotBit, false},   // a word address as the on signal
        {"D100", "M5", 0, false},            // a word register and a bit signal
        {"M5", "D100", kErrIONotWord, true}, // the register is checked first
    };
    for (const Case& c : cases) {
        Assign(mode.m_NoProtCtrl, c.ctrl);
        Assign(mode.m_NoProtOn, c.on);
        EXPECT_EQ(mode.Verify(nullptr), c.code == 0) << c.ctrl << " " << c.on;
        TOSetupObject* encoder = mode.GetSetupEncoder();
        ASSERT_NE(encoder, nullptr);
        DDataField* offending = nullptr;
        EXPECT_EQ(encoder->Verify(&mode, offending), c.code);
        if (c.code) {
            EXPECT_EQ(offending, c.ctrlAtFault ? static_cast<DDataField*>(&mode.m_NoProtCtrl) : &mode.m_NoProtOn);
        }
    }
    // A candidate value goes through the same checks.
    EXPECT_FALSE(mode.m_NoProtCtrl.IsValidText("M5"));
    EXPECT_TRUE(mode.m_NoProtCtrl.IsValidText("D100"));
    EXPECT_FALSE(mode.m_NoProtOn.IsValidText("D100"));

    // The defaults empty both addresses.
    mode.Reset();
    EXPECT_TRUE(mode.m_NoProtCtrl.IsEmpty());
    EXPECT_TRUE(mode.m_NoProtOn.IsEmpty());
}

// A check that does not apply (1001) passes: the checks after it still run.
struct CtrlNotChecked : TOSetupNoProt {
    using TOSetupNoProt::TOSetupNoProt;
    int CheckCtrl(const DIOValue&) override { return kErrAccepted; }
};

TEST_F(NoProtocolMode, ACheckThatDoesNotApplyLetsTheChainGoOn)
{
    DSetupNoProt mode;
    Assign(mode.m_NoProtCtrl, "M5");
    Assign(mode.m_NoProtOn, "D100");
    CtrlNotChecked encoder(GetTerminal());
    DDataField* offending = nullptr;
    EXPECT_EQ(encoder.Verify(&mode, offending), kErrIONotBit);
    EXPECT_EQ(offending, &mode.m_NoProtOn);
}

// ----- the setup record

using ModelMaker = std::function<std::unique_ptr<Terminal>()>;

struct RecordCase {
    const char* model;
    ModelMaker make;
    size_t fields;
    int leds; // the LEDs flag follows the objects flag
};

const RecordCase kRecords[] = {
    {"VOX50_230", [] { return std::make_unique<VOX50_230>(); }, 34, 0},
    {"VOX50_300", [] { return std::make_unique<VOX50_300>(); }, 51, 0},
    {"VOX90_100", [] { return std::make_unique<VOX90_100>(); }, 55, 1},
    {"VOX90_110", [] { return std::make_unique<VOX90_110>(); }, 63, 1},
    {"VOX10", [] { return std::make_unique<VOX10>(); }, 34, 0},
    {"VOX12", [] { return std::make_unique<VOX12>(); }, 34, 0},
};

class SetupRecord : public ::testing::Test {
protected:
    // The record encoder of the current model.
    static TOSetup* Encoder()
    {
        Terminal* t = GetTerminal();
        return t ? dynamic_cast<TOSetup*>(t->GetSetupEncoder()) : nullptr;
    }
    static DSetupOnline* Online(DSetup& setup) { return setup.GetMemberAs<DSetupOnline>(DSetup::ONLINE); }

    TestProjectEnvironment env_;
};

TEST_F(SetupRecord, EachVoxLayoutHasItsFieldsAndReadsBack)
{
    auto project = env_.NewProject();
    for (const RecordCase& c : kRecords) {
        std::unique_ptr<Terminal> model = c.make();
        Terminal* previous = SetCurrentTerminal(model.get());
        DSetup setup;
        DSetupOnline* online = Online(setup);
        ASSERT_NE(online, nullptr);
        online->m_OnlineTimeCh.SetValue(0);
        online->m_OnlineFKeys.SetValue(1);
        online->m_OnlineObjects.SetValue(1);
        online->m_OnlineLEDs.SetValue(1);
        auto* clock = setup.GetMemberAs<DSetupClock>(DSetup::CLOCK);
        ASSERT_NE(clock, nullptr);
        clock->m_DateFormat.SetText("DD/MM/YY");
        const bool disk = std::string(c.model) == "VOX90_110";
        if (disk) {
            setup.GetMemberAs<DSetupDisk>(DSetup::DISK)->m_Size.SetValue(300);
            setup.GetMemberAs<DSetupDisk>(DSetup::DISK)->m_Extension.SetText("LOG");
        }
        TOSetup* encoder = Encoder();
        ASSERT_NE(encoder, nullptr) << c.model;

        RecordingTransferMessage m;
        m.BeginMessage(TC_SU);
        EXPECT_EQ(encoder->EncodeFields(&m, &setup), 1) << c.model;
        const std::vector<std::string>& f = m.fields;
        ASSERT_EQ(f.size(), c.fields) << c.model;
        const bool vox10 = c.fields == 34 && std::string(c.model).rfind("VOX1", 0) == 0;
        // The online flags stand at 11 to 13 (and 14 with the LEDs); the
        // driver code of the test driver (0) after them.
        EXPECT_EQ(f[10], "N") << c.model;
        EXPECT_EQ(f[11], vox10 ? "N" : "Y") << c.model;
        EXPECT_EQ(f[12], vox10 ? "N" : "Y") << c.model;
        if (c.leds) {
            EXPECT_EQ(f[13], "Y") << c.model;
        }
        EXPECT_EQ(f[30 + c.leds], "0") << c.model;
        // The settings travel with their values (the date format at 5);
        // those without an object travel empty: a lone LF each (VOX90_100
        // ends with its screen saver time).
        EXPECT_EQ(f[4], "DD/MM/YY") << c.model;
        EXPECT_EQ(f.back(), std::string(c.model) == "VOX90_100" ? "10" : "") << c.model;
        // VOX90_110 carries its disk settings after the cursor register.
        if (disk) {
            EXPECT_EQ(f[58], "300");
            EXPECT_EQ(f[59], "LOG");
            EXPECT_EQ(f[60], "59");
        }

        // Read back into a new setup: every value of the online options
        // returns (VOX10 has no function-key or object flags to read).
        const std::string data = SentText(m);
        ASSERT_TRUE(ReceiveText(m, data));
        DSetup back;
        Online(back)->m_OnlineTimeCh.SetValue(1);
        EXPECT_EQ(encoder->DecodeFields(&m, &back), 1);
        EXPECT_EQ(Online(back)->m_OnlineTimeCh.GetValue(), 0) << c.model;
        EXPECT_EQ(Online(back)->m_OnlineFKeys.GetValue(), vox10 ? 0 : 1) << c.model;
        EXPECT_EQ(Online(back)->m_OnlineObjects.GetValue(), vox10 ? 0 : 1) << c.model;
        EXPECT_EQ(Online(back)->m_OnlineLEDs.GetValue(), c.leds) << c.model;
        EXPECT_EQ(back.GetMemberAs<DSetupClock>(DSetup::CLOCK)->m_DateFormat.GetString(), "DD/MM/YY") << c.model;
        if (disk) {
            EXPECT_EQ(back.GetMemberAs<DSetupDisk>(DSetup::DISK)->m_Extension.GetString(), "LOG");
            EXPECT_EQ(back.GetMemberAs<DSetupDisk>(DSetup::DISK)->m_Size.GetValue(), 300);
        }
        // Every field was consumed.
        CString rest;
        EXPECT_FALSE(m.ReadString(rest)) << c.model;
        SetCurrentTerminal(previous);
    }
}

TEST_F(SetupRecord, Vox10SendsConstantsWhereItHasNoPrinterOrAlarms)
{
    Current<VOX10> model;
    DSetup setup;
    RecordingTransferMessage m;
    m.BeginMessage(TC_SU);
    ASSERT_EQ(Encoder()->EncodeFields(&m, &setup), 1);
    const std::vector<std::string>& f = m.fields;
    ASSERT_EQ(f.size(), 34u);
    const std::vector<std::string> printer = {f[6], f[7], f[8], f[9], f[24], f[31], f[32]};
    EXPECT_EQ(printer, std::vector<std::string>(7, "0"));
    EXPECT_EQ(f[1], "");
    EXPECT_EQ(f[21] + f[22] + f[23], "");
}

TEST_F(SetupRecord, ReceivedDriverCodesKeepTheDriverUnlessTheyNameAnotherInstalledOne)
{
    ScriptedUser user; // no message box may come
    auto project = env_.NewProject();
    Current<VOX50_230> model;
    DSetup setup;
    int id = 0;
    DriverSelection before;
    project->GetDriverSelection(id, before, 1);
    ASSERT_EQ(DriverKind(before), 0); // the test driver
    // 0: the program's own drivers; 1, 3: drivers that are not installed;
    // 7: a code that names no driver.
    for (const char* code : {"0", "1", "3", "7", ""}) {
        std::string data;
        for (int i = 1; i <= 34; ++i)
            data += (i == 31 ? std::string(code) : std::string()) + "\n";
        TransferMessage m;
        ASSERT_TRUE(ReceiveText(m, data));
        EXPECT_EQ(Encoder()->Read(&m, &setup), 1);
        DriverSelection after;
        project->GetDriverSelection(id, after, 1);
        EXPECT_EQ(after, before) << code;
    }
    EXPECT_TRUE(user.Shown().empty());
}

class SetupRecordSend : public SetupRecord {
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

TEST_F(SetupRecordSend, VoxModelsSendTheFrameTwice)
{
    Current<VOX50_230> model;
    DSetup setup;
    TransferMessage m;
    Attach(m);
    // A failed second copy does not fail the record.
    peer->Script({TerminalPeer::Ack(), TerminalPeer::Nak()});
    EXPECT_EQ(Encoder()->Write(&m, &setup), 1);
    ASSERT_EQ(peer->Frames().size(), 2u);
    EXPECT_EQ(peer->Frames()[0], peer->Frames()[1]);
    const std::string frame(peer->Frames()[0].begin(), peer->Frames()[0].end());
    EXPECT_NE(frame.find("SU"), std::string::npos) << frame;
    EXPECT_EQ(m.m_state, kSetupTransferState);

    // The first copy unacknowledged: the record fails with state 38.
    TransferMessage refused;
    Attach(refused);
    peer->Script({TerminalPeer::Nak()});
    EXPECT_EQ(Encoder()->Write(&refused, &setup), 0);
    EXPECT_EQ(refused.m_state, TS_ERROR);
    EXPECT_EQ(peer->Frames().size(), 1u);
}

// Frames too small for a whole setup record.
struct TinyMessage : TransferMessage {
    TinyMessage() : TransferMessage(TransferFrameFormat{40, 2, '#'}) {}
};

TEST_F(SetupRecordSend, ARecordThatDoesNotFitIsNotSent)
{
    Current<VOX90_110> model;
    DSetup setup;
    TinyMessage m;
    Attach(m);
    peer->SetDefault(TerminalPeer::Ack());
    EXPECT_EQ(Encoder()->Write(&m, &setup), 0);
    EXPECT_EQ(m.m_state, TS_ERROR);
    EXPECT_TRUE(peer->Frames().empty());
}

} // namespace
