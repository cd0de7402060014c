// The serial-line service setups and the printer setup.

#include "project/DSetupPrinter.h"
#include "project/DSetupSerialServices.h"

#include "docmodel/ErrorRecord.h"
#include "project/Globals.h"
#include "tests/support/SectionText.h"
#include "tests/support/TestSetup.h"
#include "tests/support/TestTerminal.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks the setup objects of the serial services and the printer against scripted encoders. Each
// test makes this terminal current, gives it encoders with GiveSetupEncoder and only then builds
// the setup objects, whose writing depends on what those encoders support. The constructor keeps
// the terminal it displaced and the destructor puts that one back, so the current terminal is the
// same after a test as before it.
struct SerialServicesCurrentTerminal : TestTerminal {
    SerialServicesCurrentTerminal() : previous(SetCurrentTerminal(this)) {}
    ~SerialServicesCurrentTerminal() override { SetCurrentTerminal(previous); }
    Terminal* previous;
};

} // namespace

TEST(SerialServicesTest, FixedLimitsAndValuesOfTheirOwn)
{
    SerialServicesCurrentTerminal terminal;
    GiveSetupEncoder(terminal, Terminal::ENC_SetupModem);
    GiveSetupEncoder(terminal, Terminal::ENC_SetupTranspCfg);
    DSetupModem modem;
    // Forty characters is the longest text taken. The 41st is refused and leaves kErrStringTooLong
    // as the error code, which is read at once, before another check can replace it.
    EXPECT_TRUE(modem.m_Init.IsValidText(std::string(40, 'A').c_str()));
    EXPECT_FALSE(modem.m_Init.IsValidText(std::string(41, 'A').c_str()));
    EXPECT_EQ(GetErrorCode(), kErrStringTooLong);
    EXPECT_FALSE(modem.m_PhoneNo[9].IsValidText(std::string(41, '1').c_str()));
    // 0 is for the encoder to judge, not refused by the field.
    modem.m_DialMode.SetValue(0);
    EXPECT_TRUE(modem.m_DialMode.IsValid());

    DSetupTranspCfg transparent;
    EXPECT_EQ(transparent.m_TimeOut.GetValue(), 5);
    EXPECT_FALSE(transparent.m_TimeOut.IsValidText("0"));
    EXPECT_TRUE(transparent.m_TimeOut.IsValidText("1"));
}

TEST(SerialServicesTest, FieldsTheModelLacksAreReadButNotWritten)
{
    SetupClassesGuard classes({});
    SerialServicesCurrentTerminal terminal;
    auto buffer = GiveSetupEncoder(terminal, Terminal::ENC_SetupDataBuffert);
    buffer->unsupported = {"IORead"};
    auto printerScript = GiveSetupEncoder(terminal, Terminal::ENC_SetupPrinter);
    printerScript->unsupported = {"GrSize",      "GrOrientation", "TextOrientation", "PrinterType",
                                  "PrinterPort", "PaperType",     "ScreenDump",      "IOPrinterDisable"};

    DSetupDataBuffert data;
    const std::string dataText = WrittenSection(data);
    EXPECT_EQ(dataText.find("IORead"), std::string::npos) << dataText;
    DSetupDataBuffert back;
    // The written text has no IORead line, so one is added by hand. D20 can reach the field only
    // if the reader accepts a keyword that the writer leaves out.
    EXPECT_TRUE(ReadSection(back, dataText + "IORead=D20\n"));
    EXPECT_EQ(std::string(back.m_IORead.GetAddress()), "D20");

    // A base-family printer writes three settings; CR/LF (0) is a value.
    DSetupPrinter printer;
    const std::string text = WrittenSection(printer);
    EXPECT_NE(text.find("Handshake="), std::string::npos) << text;
    EXPECT_NE(text.find("NewLine=CR/LF"), std::string::npos) << text;
    EXPECT_NE(text.find("PageLength="), std::string::npos) << text;
    EXPECT_EQ(text.find("GrSize"), std::string::npos) << text;
    EXPECT_TRUE(printer.m_NewLine.IsValid());
    DSetupPrinter read;
    EXPECT_TRUE(ReadSection(read, text + "GrSize=Double\n"));
    EXPECT_EQ(read.m_GrSize.GetValue(), DSetupPrinter::Double) << text;
}
