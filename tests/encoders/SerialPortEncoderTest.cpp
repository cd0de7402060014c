// The encoders of the serial ports: the controller, printer and network
// ports of the setup and the design program's own transfer port.

#include "docmodel/ErrorCodes.h"
#include "encoders/TOCommPorts.h"
#include "encoders/TOZPPort.h"
#include "project/DCommPort.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/DZPPort.h"
#include "project/Globals.h"
#include "tests/support/RecordingTransferMessage.h"
#include "tests/support/TestProject.h"
#include "tests/support/TestTerminal.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A model that is current while it lives, with the named encoder classes.
struct SerialPortEncoderModel : TestTerminal {
    // SetCurrentTerminal returns the terminal that was current before, and the initializer keeps
    // it for the destructor. The pairs name an encoder slot and the class to put there; slots not
    // listed are left as TestTerminal has them.
    SerialPortEncoderModel(std::initializer_list<std::pair<int, const char*>> classes)
        : previous(SetCurrentTerminal(this))
    {
        for (const auto& [slot, name] : classes)
            SetEncoderClass(slot, name);
    }
    // Models can be nested: the newest is current, and its end makes the one before it current
    // again. This holds only if they end in reverse order, as local variables do.
    ~SerialPortEncoderModel() override { SetCurrentTerminal(previous); }
    Terminal* previous;
};

// The design program's transfer port asks the encoder of kind 97.
constexpr int kKindZPPort = 97;

// The cast gives null when the slot's encoder is not of the wanted class, so callers assert the
// result before using it.
template <class Encoder>
Encoder* SerialPortEncoderEncoderOf(Terminal& t, int kind)
{
    return dynamic_cast<Encoder*>(t.GetEncoder(kind));
}

// A field on its own that answers to the keyword of a port's rate. With it a rate can be checked
// against any port encoder without building the matching port.
struct Rate : DUnsignedLong {
    explicit Rate(unsigned long value) : DUnsignedLong(value) {}
    const char* GetKeyword() const override { return "Baudrate"; }
};

} // namespace

TEST(SerialPortEncoder, EachFamilyTakesTheRatesOfItsList)
{
    // The rates each class refuses among 38400, 57600 and 115200 (the
    // rates up to 19200 are taken by all but the VOX12 and K50 transfer
    // ports).
    const struct {
        int slot;
        int kind;
        const char* encoder;
        // The letters follow the order of the rates array below. "011" takes 38400 and refuses
        // 57600 and 115200, while "101" takes 57600 alone.
        const char* refused; // one letter per rate: 1 refused
    } cases[] = {
        {Terminal::ENC_PLCPort, kKindPLCPort, "TOPLCPort", "011"},
        {Terminal::ENC_PLCPort, kKindPLCPort, "TOPLCPort_90", "101"},
        {Terminal::ENC_PLCPort, kKindPLCPort, "TOPLCPort_10", "011"},
        {Terminal::ENC_PLCPort, kKindPLCPort, "TOPLCPort_K700", "001"},
        {Terminal::ENC_PLCPort, kKindPLCPort, "TOPLCPort_K700_110", "000"},
        {Terminal::ENC_PLCPort, kKindPLCPort, "TOPLCPort_K300", "000"},
        {Terminal::ENC_PTNPort, kKindPTNPort, "TOPTNPort", "011"},
        {Terminal::ENC_PTNPort, kKindPTNPort, "TOPTNPort_90", "101"},
        {Terminal::ENC_PTNPort, kKindPTNPort, "TOPTNPort_K700_121p", "001"},
        {Terminal::ENC_NetPort, kKindNetPort, "TONetPort", "011"},
        {Terminal::ENC_NetPort, kKindNetPort, "TONetPort_90", "101"},
        {Terminal::ENC_NetPort, kKindNetPort, "TONetPort_K700_110", "000"},
        {Terminal::ENC_ZPPort, kKindZPPort, "TOZPPort", "011"},
        {Terminal::ENC_ZPPort, kKindZPPort, "TOZPPort_90", "101"},
        {Terminal::ENC_ZPPort, kKindZPPort, "TOZPPort_K700", "001"},
        {Terminal::ENC_ZPPort, kKindZPPort, "TOZPPort_K700_110", "000"},
        {Terminal::ENC_ZPPort, kKindZPPort, "TOZPPort_K50", "011"},
        {Terminal::ENC_ZPPort, kKindZPPort, "TOZPPort_12", "111"},
    };
    // The order must match the letters in the refused column, because both are read with the same
    // index.
    const unsigned long rates[] = {38400ul, 57600ul, 115200ul};
    for (const auto& c : cases) {
        // The model lives for one pass of the loop, so the next case starts from the terminal that
        // was current before the test.
        SerialPortEncoderModel m{{c.slot, c.encoder}};
        // The shared base class is enough here, as CheckField is called the same way for
        // controller, printer, network and transfer ports.
        auto* port = SerialPortEncoderEncoderOf<TOPortObject>(m, c.kind);
        ASSERT_NE(port, nullptr) << c.encoder;
        // The address of a temporary can't be taken directly; the cast to a const reference makes
        // it possible. The Rate lives until the end of the full expression, so the pointer is good
        // for the call and must not be kept.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(port->CheckField(&static_cast<const DDataField&>(Rate(rates[i]))),
                      c.refused[i] == '1' ? kErrEntryNotValid : 0)
                << c.encoder << " " << rates[i];
        // 4800 is an ordinary low rate that only the K50 and VOX12 transfer ports refuse. A limit
        // at the upper end alone would not be enough for those two.
        EXPECT_EQ(
            port->CheckField(&static_cast<const DDataField&>(Rate(4800))),
            std::string(c.encoder) == "TOZPPort_12" || std::string(c.encoder) == "TOZPPort_K50" ? kErrEntryNotValid : 0)
            << c.encoder;
        // 14400 lies below the upper limits yet is refused throughout, so the rates are checked
        // against a list and not against a range.
        EXPECT_EQ(port->CheckField(&static_cast<const DDataField&>(Rate(14400))), kErrEntryNotValid) << c.encoder;
    }
}

TEST(SerialPortEncoder, StationsConnectorsAndTheOrderOfTheChecks)
{
    SerialPortEncoderModel vox{{Terminal::ENC_PLCPort, "TOPLCPort"}, {Terminal::ENC_PTNPort, "TOPTNPort"}};
    DPLCPort controller;
    DPTNPort printer;
    // The controller's station stops below 32, the printer's at 32.
    const struct {
        // The rows point into the two ports above, so the loop changes those same objects and the
        // last values tried stay in them.
        DUnsigned* station;
        int value;
        int code;
    } stations[] = {{&controller.m_Station, 31, 0},
                    {&controller.m_Station, 32, kErrValueTooLarge},
                    {&printer.m_Station, 32, 0},
                    {&printer.m_Station, 33, kErrValueTooLarge}};
    for (const auto& s : stations) {
        s.station->SetValue(s.value);
        // The address tells which port a station belongs to, and that port's own encoder has to
        // judge it: 32 is too large for the controller and fine for the printer.
        TOSetupObject* encoder =
            s.station == &controller.m_Station ? controller.GetSetupEncoder() : printer.GetSetupEncoder();
        EXPECT_EQ(encoder->CheckField(s.station), s.code) << s.value;
    }
    // No model has the controller's station or AJ71 link as a setting; the
    // printer's station is one.
    EXPECT_FALSE(controller.m_Station.IsSupportedByTerminal());
    EXPECT_FALSE(controller.m_UseAJ71.IsSupportedByTerminal());
    EXPECT_FALSE(controller.m_ThisNode.IsSupportedByTerminal());
    EXPECT_TRUE(printer.m_Station.IsSupportedByTerminal());

    // A bad station is found before a bad rate and a missing connector.
    controller.m_Station.SetValue(40);
    // Station 40 and rate 57600 are now both unacceptable for TOPLCPort. The faults are then
    // removed one at a time, so each Verify call uncovers the next check in the order.
    controller.m_Baudrate.SetValue(57600ul);
    DDataField* offending = nullptr;
    EXPECT_EQ(controller.GetSetupEncoder()->Verify(&controller, offending), kErrValueTooLarge);
    EXPECT_EQ(offending, &controller.m_Station);
    controller.m_Station.SetValue(3);
    EXPECT_EQ(controller.GetSetupEncoder()->Verify(&controller, offending), kErrEntryNotValid);
    EXPECT_EQ(offending, &controller.m_Baudrate);
    controller.m_Baudrate.SetValue(9600ul);
    controller.m_Port.SetValue(DCommPort::PortNone);
    // The rate and the connector give the same error code, so the offending field is what tells
    // the two failures apart.
    EXPECT_EQ(controller.GetSetupEncoder()->Verify(&controller, offending), kErrEntryNotValid);
    EXPECT_EQ(offending, &controller.m_Port);
    controller.m_Port.SetValue(DCommPort::PortRS232);
    EXPECT_EQ(controller.GetSetupEncoder()->Verify(&controller, offending), 0);
    // The pointer still held the connector from the failed call. A Verify that succeeds has to
    // reset it to null.
    EXPECT_EQ(offending, nullptr);

    // The VOX10 controller port is on RS-422 only; the field asks.
    SerialPortEncoderModel vox10{{Terminal::ENC_PLCPort, "TOPLCPort_10"}};
    DPLCPort ten;
    ten.m_Port.SetValue(DCommPort::PortRS232);
    EXPECT_FALSE(ten.m_Port.IsValid());
    EXPECT_EQ(GetErrorCode(), kErrEntryNotValid);
    ten.m_Port.SetValue(DCommPort::PortRS422);
    EXPECT_TRUE(ten.m_Port.IsValid());

    // The K700_110 network port's connector is no setting: None passes.
    SerialPortEncoderModel k700{{Terminal::ENC_NetPort, "TONetPort_K700_110"}};
    DNetPort net;
    // A new network port takes its rate from the current encoder class: 57600 here, 38400 with
    // TONetPort below.
    EXPECT_EQ(net.m_Baudrate.GetValue(), 57600ul);
    net.m_Port.SetValue(DCommPort::PortNone);
    EXPECT_EQ(net.GetSetupEncoder()->Verify(&net, offending), 0);
    // The connector is still None, so the failure comes from the station alone. It is reported as
    // an invalid entry, not as a value that is too large.
    net.m_Station.SetValue(10);
    EXPECT_EQ(net.GetSetupEncoder()->Verify(&net, offending), kErrEntryNotValid);
    EXPECT_EQ(offending, &net.m_Station);
    SerialPortEncoderModel vox300{{Terminal::ENC_NetPort, "TONetPort"}};
    DNetPort old;
    EXPECT_EQ(old.m_Baudrate.GetValue(), 38400ul);
    // The same None that passed above is refused by TONetPort, where the connector is a setting.
    old.m_Port.SetValue(DCommPort::PortNone);
    EXPECT_EQ(old.GetSetupEncoder()->Verify(&old, offending), kErrEntryNotValid);
    EXPECT_EQ(offending, &old.m_Port);
}

TEST(SerialPortEncoder, DefaultsFollowTheControllerDriver)
{
    // The project gives the controller driver; each model below is the
    // current terminal while it lives.
    TestProjectEnvironment env;
    // The driver asked for below comes with the project, so the project must exist before any
    // defaults are applied.
    std::unique_ptr<DProject> project = env.NewProject();
    ASSERT_NE(GetDriver(1), nullptr);
    // Both ports are used under three models in turn and carry their values from one block to the
    // next. That is why the blocks first set the fields whose change or survival they look at.
    DPLCPort controller;
    DPTNPort printer;
    {
        // The test driver's defaults: even parity, 1 stop bit, 7 data
        // bits; the connector and the rate are not the driver's to set.
        SerialPortEncoderModel k700{{Terminal::ENC_PLCPort, "TOPLCPort_K700"},
                                    {Terminal::ENC_PTNPort, "TOPTNPort_K700"}};
        // These values differ from the defaults on purpose. After the call the rate must still be
        // 19200, while the AJ71 link and the station must have gone back to 0.
        controller.m_Baudrate.SetValue(19200ul);
        controller.m_UseAJ71.SetValue(1);
        controller.m_Station.SetValue(9);
        controller.ApplyTerminalDefaults();
        EXPECT_EQ(controller.m_Parity.GetValue(), DFParity::Even);
        EXPECT_EQ(controller.m_DataBits.GetValue(), 7);
        EXPECT_EQ(controller.m_StopBits.GetValue(), 1);
        EXPECT_EQ(controller.m_Baudrate.GetValue(), 19200ul);
        // The connector was never set, and None shows that applying the defaults did not choose
        // one.
        EXPECT_EQ(controller.m_Port.GetValue(), DCommPort::PortNone);
        EXPECT_EQ(controller.m_UseAJ71.GetValue(), 0);
        EXPECT_EQ(controller.m_Station.GetValue(), 0);

        // The printer takes the other connector and the controller's line.
        printer.m_Station.SetValue(5);
        printer.ApplyTerminalDefaults();
        EXPECT_EQ(printer.m_Port.GetValue(), DCommPort::PortRS422);
        EXPECT_EQ(printer.m_Parity.GetValue(), DFParity::Even);
        EXPECT_EQ(printer.m_DataBits.GetValue(), 7);
        // The printer has a rate of its own: 9600, although the controller above was left at
        // 19200.
        EXPECT_EQ(printer.m_Baudrate.GetValue(), 9600ul);
        EXPECT_EQ(printer.m_Station.GetValue(), 0);
    }
    {
        // The K700_121p pair: the controller defaults keep the station;
        // the printer is on RS-422 and keeps its station too.
        SerialPortEncoderModel k121{{Terminal::ENC_PLCPort, "TOPLCPort_K700_121p"},
                                    {Terminal::ENC_PTNPort, "TOPTNPort_K700_121p"}};
        controller.m_Station.SetValue(9);
        // Parity is moved away from Even first; otherwise the value left by the block above would
        // hide whether the driver was asked again.
        controller.m_Parity.SetValue(DFParity::None);
        controller.ApplyTerminalDefaults();
        EXPECT_EQ(controller.m_Station.GetValue(), 9);
        EXPECT_EQ(controller.m_Parity.GetValue(), DFParity::Even);
        printer.m_Station.SetValue(5);
        // RS-232 is set so that the change to RS-422 can be seen, as the block above had already
        // left the printer on RS-422.
        printer.m_Port.SetValue(DCommPort::PortRS232);
        printer.ApplyTerminalDefaults();
        EXPECT_EQ(printer.m_Port.GetValue(), DCommPort::PortRS422);
        EXPECT_EQ(printer.m_Station.GetValue(), 5);
    }
    {
        // Without a controller-port encoder the printer is on RS-232C at
        // 9600 bit/s, no parity, 8 data bits.
        SerialPortEncoderModel alone{{Terminal::ENC_PTNPort, "TOPTNPort"}};
        // The printer arrives with RS-422, even parity and 7 data bits from the earlier blocks, so
        // the three results below are real changes.
        printer.ApplyTerminalDefaults();
        EXPECT_EQ(printer.m_Port.GetValue(), DCommPort::PortRS232);
        EXPECT_EQ(printer.m_Parity.GetValue(), DFParity::None);
        EXPECT_EQ(printer.m_DataBits.GetValue(), 8);
    }
    // The global project pointer is cleared while the project is still alive. The unique_ptr
    // deletes it when the test ends, and the global would otherwise point to a deleted object.
    SetCurrentProject(nullptr);
}

TEST(SerialPortEncoder, NetworkPortRecord)
{
    SerialPortEncoderModel m{{Terminal::ENC_NetPort, "TONetPort_90"}};
    // The cast goes to TONetPort itself, as the station code functions are called on it further
    // down.
    auto* encoder = SerialPortEncoderEncoderOf<TONetPort>(m, kKindNetPort);
    ASSERT_NE(encoder, nullptr);
    DNetPort port;
    port.m_Baudrate.SetValue(57600ul);
    port.m_Parity.SetValue(DFParity::Even);
    port.m_StopBits.SetValue(1);
    port.m_DataBits.SetValue(8);
    RecordingTransferMessage out;
    out.BeginMessage(TC_SU);
    EXPECT_EQ(encoder->Write(&out, &port), 1);
    // The fields are rate, parity, stop bits and data bits, with 1 for even parity. The station
    // and the connector are not part of the record.
    EXPECT_EQ(SentText(out), "57600\n1\n1\n8\n");
    // TONetPort_90 refuses 115200 when the field is checked, yet the record is still written.
    // Writing does not check, so a caller that needs a valid rate has to verify the port first.
    port.m_Baudrate.SetValue(115200ul);
    RecordingTransferMessage fast;
    fast.BeginMessage(TC_SU);
    encoder->WriteRecord(&fast, &port);
    // 115200 is shortened to "115" in the record; 57600 above went out in full.
    EXPECT_EQ(fast.fields.front(), "115");

    // A field that does not fit is reported, and nothing follows it.
    TransferMessage full;
    full.BeginMessage(TC_SU);
    // The filler leaves room for at most six characters. The record for this port would be "115",
    // "1", "1" and "8" with their newlines, which makes ten, so it can't fit as a whole.
    ASSERT_TRUE(full.AppendField(std::string(size_t(full.GetAvailable() - 6), 'x').c_str(), false));
    // Measured after the filler, so that the difference below counts only what WriteRecord added.
    const uint32_t before = full.GetDataLength();
    EXPECT_EQ(encoder->WriteRecord(&full, &port), 0);
    EXPECT_LE(full.GetDataLength() - before, 6u);

    // "115" reads back as 115200; an empty field keeps the value.
    TransferMessage in;
    // Parity code 2 stands for Odd. The four values differ from those written above, so nothing
    // can pass by being left over from the other port.
    ASSERT_TRUE(ReceiveText(in, "115\n2\n2\n7\n"));
    DNetPort back;
    EXPECT_EQ(encoder->Read(&in, &back), 1);
    EXPECT_EQ(back.m_Baudrate.GetValue(), 115200ul);
    EXPECT_EQ(back.m_Parity.GetValue(), DFParity::Odd);
    EXPECT_EQ(back.m_StopBits.GetValue(), 2);
    EXPECT_EQ(back.m_DataBits.GetValue(), 7);
    TransferMessage empty;
    // The second record goes into the same port, so the rate and parity expected below are those
    // of the first. The data bits change from 7 to 8, which shows that the three empty fields
    // still count as positions.
    ASSERT_TRUE(ReceiveText(empty, "\n\n\n8\n"));
    EXPECT_EQ(encoder->ReadRecord(&empty, &back), 1);
    EXPECT_EQ(back.m_Baudrate.GetValue(), 115200ul);
    EXPECT_EQ(back.m_Parity.GetValue(), DFParity::Odd);
    EXPECT_EQ(back.m_DataBits.GetValue(), 8);

    // Station codes: None 0, Master 1, Slave7 8.
    DNetPort::StationField station;
    EXPECT_EQ(encoder->StationCode(DNetPort::Master), 1);
    EXPECT_EQ(encoder->StationCode(DNetPort::Slave7), 8);
    EXPECT_EQ(encoder->StationCode(DNetPort::StationNone), 0);
    // The way back from a code: 8 is the last one, Slave7. The 9 beyond it falls back to
    // StationNone and not to a station that does not exist.
    EXPECT_EQ(encoder->StationFromCode(8, station), DNetPort::Slave7);
    EXPECT_EQ(encoder->StationFromCode(9, station), DNetPort::StationNone);
}

TEST(SerialPortEncoder, TransferPortTakesOnlyEightDataBits)
{
    // The model must be current before the port is built, since the port takes its starting rate
    // of 57600 from this encoder class.
    SerialPortEncoderModel m{{Terminal::ENC_ZPPort, "TOZPPort_K700"}};
    DZPPort port;
    EXPECT_EQ(port.m_Baudrate.GetValue(), 57600ul);
    port.m_DataBits.SetValue(7);
    EXPECT_FALSE(port.m_DataBits.IsValid());
    EXPECT_EQ(GetErrorCode(), kErrEntryNotValid);
    // The bound on the port number lies between these two lines: 9 is allowed, 10 is not.
    EXPECT_FALSE(port.m_ZPPort.IsAllowed(10));
    EXPECT_TRUE(port.m_ZPPort.IsAllowed(9));
    // The number of retries has no such tight bound; 1000 is still valid.
    port.m_Retries.SetValue(1000);
    EXPECT_TRUE(port.m_Retries.IsValid());

    auto* encoder = SerialPortEncoderEncoderOf<TOZPPort>(m, kKindZPPort);
    DDataField* offending = nullptr;
    // The rate is still the valid 57600, so the 7 data bits are the only fault and must be the
    // field reported.
    EXPECT_EQ(encoder->Verify(&port, offending), kErrEntryNotValid);
    EXPECT_EQ(offending, &port.m_DataBits);
    port.m_DataBits.SetValue(8);
    // With the data bits right again, 115200 is the one rate of the three tested above that
    // TOZPPort_K700 refuses.
    port.m_Baudrate.SetValue(115200ul);
    EXPECT_EQ(encoder->Verify(&port, offending), kErrEntryNotValid);
    EXPECT_EQ(offending, &port.m_Baudrate);

    // This model becomes current while the first is still alive, so the port built next takes its
    // starting rate from TOZPPort_12. That rate has to be low, as the class refuses 38400 and the
    // two rates above it.
    SerialPortEncoderModel k12{{Terminal::ENC_ZPPort, "TOZPPort_12"}};
    DZPPort slow;
    EXPECT_EQ(slow.m_Baudrate.GetValue(), 9600ul);
}
