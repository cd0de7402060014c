// The design program's own transfer-port settings.
#include "docmodel/ErrorCodes.h"
#include "encoders/TOZPPort.h"
#include "project/DZPPort.h"
#include "project/Globals.h"
#include "tests/support/TestTerminal.h"

#include <gtest/gtest.h>

namespace {

// A transfer-port encoder that takes COM1 and COM2, 9600 and 19200 baud,
// 8 data bits, and retries / time-outs below 100.
class TwoPortEncoder : public TOZPPort {
public:
    TwoPortEncoder() : TOZPPort(nullptr) {}
    int Write(TransferMessage*, DBase*) override { return 1; }
    int Read(TransferMessage*, DBase*) override { return 1; }
    // The checks answer 0 to accept and an error code to refuse. The conditional binds more weakly
    // than ||, so ports 1 and 2 both give 0 and port 3 gives kErrEntryNotValid.
    int CheckComPort(int port) override { return port == 1 || port == 2 ? 0 : kErrEntryNotValid; }
    int CheckBaudrate(unsigned long rate) override { return rate == 9600 || rate == 19200 ? 0 : kErrEntryNotValid; }
    int CheckDataBits8(int bits) override { return bits == 8 ? 0 : kErrEntryNotValid; }
    int CheckField(int value) override { return value < 100 ? 0 : kErrValueOutOfRange; }
};

class ZPPortPortTerminal : public TestTerminal {
public:
    // The encoder is a member, so the pointer handed out is good only as long as the terminal
    // lives. A test has to put the former terminal back before this one goes out of scope.
    TObject* GetZPPortEncoder() override { return &encoder; }
    TwoPortEncoder encoder;
};

TEST(ZPPortTest, WithoutATerminalAnyRateButNoPortAndNoLineValueIsAccepted)
{
    DZPPort port;
    EXPECT_EQ(port.m_Baudrate.GetValue(), 57600ul);
    EXPECT_EQ(port.m_ZPPort.GetValue(), 1);
    EXPECT_EQ(port.m_Retries.GetValue(), 3);
    EXPECT_EQ(port.m_Timeout.GetValue(), 10000);
    // The port keeps its default value 1 although IsAllowed refuses 1 here: holding a value and
    // having it accepted are separate matters.
    for (int com = 1; com <= 9; ++com)
        EXPECT_FALSE(port.m_ZPPort.IsAllowed(com)) << com;
    EXPECT_TRUE(port.m_Baudrate.IsValid());
    EXPECT_FALSE(port.m_DataBits.IsValid());
    EXPECT_FALSE(port.m_Retries.IsValid());
    EXPECT_FALSE(port.m_Timeout.IsValid());
    // The text forms still read and write the values (the settings store).
    port.m_DataBits.FromString("7");
    EXPECT_EQ(port.m_DataBits.GetValue(), 7);
}

TEST(ZPPortTest, TheTerminalsEncoderDecidesAndTheRateFallsBackInItsOrder)
{
    ZPPortPortTerminal terminal;
    // The terminal is made current before the port is built, so the first rate read from the port
    // is already one the encoder takes.
    Terminal* previous = SetCurrentTerminal(&terminal);
    DZPPort port;
    // 57600 and 38400 refused, 19200 taken.
    EXPECT_EQ(port.m_Baudrate.GetValue(), 19200ul);
    EXPECT_TRUE(port.m_ZPPort.IsAllowed(2));
    EXPECT_FALSE(port.m_ZPPort.IsAllowed(3));
    EXPECT_TRUE(port.m_DataBits.IsValid());
    // 100 is the smallest value CheckField refuses, as it accepts what is below 100.
    port.m_Timeout.SetValue(100);
    EXPECT_FALSE(port.m_Timeout.IsValid());
    port.m_Baudrate.SetValue(19200);
    // MakeValid returns 0 when the value may stay and 1 when it had to be replaced: 19200 stays,
    // 4800 becomes 19200.
    EXPECT_EQ(port.m_Baudrate.MakeValid(), 0);
    port.m_Baudrate.SetValue(4800);
    EXPECT_EQ(port.m_Baudrate.MakeValid(), 1);
    EXPECT_EQ(port.m_Baudrate.GetValue(), 19200ul);
    // The checks above are EXPECT, which carry on after a failure, so this line is still reached
    // and the current terminal never points at a destroyed local.
    SetCurrentTerminal(previous);
}

TEST(ZPPortTest, TheProtocolIsNoFieldAndItsTextIsExact)
{
    struct Case {
        const char* text;
        int protocol;
        const char* written;
    };
    // Matching is case-sensitive. Text that matches no protocol name, such as the lower-case one,
    // leaves protocol 0, which is written as Protocol_Serial.
    for (const Case& c : {Case{"Protocol_TCPIP", 1, "Protocol_TCPIP"}, Case{"Protocol_Modem", 2, "Protocol_Modem"},
                          Case{"protocol_tcpip", 0, "Protocol_Serial"}, Case{"", 0, "Protocol_Serial"}}) {
        DZPPort port;
        port.SetProtocolFromText(c.text);
        EXPECT_EQ(port.GetProtocol(), c.protocol) << c.text;
        CString text;
        port.GetProtocolText(text);
        EXPECT_EQ(text, CString(c.written));
    }
    DZPPort source, target;
    source.SetProtocol(DZPPort::ProtocolTCPIP);
    source.m_Retries.SetValue(7);
    // The two protocols differ before the copy, so a copied one would show. Retries arrive as 7
    // while Modem stays; Reset, unlike CopyFrom, takes the protocol back too.
    target.SetProtocol(DZPPort::ProtocolModem);
    target.CopyFrom(&source);
    EXPECT_EQ(target.m_Retries.GetValue(), 7);
    EXPECT_EQ(target.GetProtocol(), DZPPort::ProtocolModem);
    target.Reset();
    EXPECT_EQ(target.GetProtocol(), DZPPort::ProtocolSerial);
    EXPECT_EQ(target.m_Retries.GetValue(), 3);
}

} // namespace
