// The driver for QnA and Q controllers over their Ethernet module, loaded
// from its built library.

#include "tests/driverdlls/LoadedDriver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// GoogleTest builds the fixture anew for each test, so every test starts with its own handle from
// ld_Init and the default configuration, and ld_Exit gives the handle back at the end.
class Lanlink : public ::testing::Test {
protected:
    LoadedDriver d{PNF_LANLINK};
};

TEST_F(Lanlink, ValidatesDevicesAndNumbers)
{
    // The pairs mark the edges of each range. A decimal number may reach 2147483647 and a
    // hexadecimal one FFFFFFFF. A prefix may reach 255, also as the second of two: "1:255:D5"
    // passes and "1:256:D5" does not. The empty address is refused.
    const std::pair<const char*, bool> cases[] = {
        {"FX5", false},        {"FY5", false},   {"FD5", false},        {"DX1F", false},        {"DY1", false},
        {"TS5", false},        {"A5", false},    {"ST5", true},         {"D-1", true},          {"X1f", true},
        {"ZR5", true},         {"Z5", true},     {"F5", true},          {"S5", true},           {"SW1F", true},
        {"D", false},          {"", false},      {"D2147483647", true}, {"D2147483648", false}, {"XFFFFFFFF", true},
        {"X100000000", false}, {"255:X5", true}, {"256:X5", false},     {"12345:D1", false},    {"1:256:D5", false},
        {"1:255:D5", true},
    };
    for (const auto& [address, valid] : cases) {
        EXPECT_EQ(d.Valid(address), valid) << address;
        // The error text belongs to the last failing call, so it is read straight after the
        // refused address, before the next one is tried.
        if (!valid) {
            EXPECT_EQ(d.ErrorText(), "Invalid I/O") << address;
        }
    }
}

TEST_F(Lanlink, WritesPrefixesNumbersBitsAndTypes)
{
    // Written goes through ld_AddIO with offset 0, so these are the forms that adding produces
    // too. A bit keeps one hexadecimal digit ("D100.10" becomes "D100.1") and is dropped on X. A
    // leading prefix of 0 disappears. Hexadecimal devices write a negative number unsigned, so
    // "X-1" becomes "XFFFFFFFF" while "D-1" stays.
    const std::pair<const char*, const char*> cases[] = {
        {"1:d5", "001:D5"},    {"D5.3I2L", "D5.3I2,L"}, {"X1f", "X1F"},       {"X5.3", "X5"},
        {"D100.10", "D100.1"}, {"D100.G", "D100"},      {"255:X5", "255:X5"}, {"1:2:D5", "001:002:D5"},
        {"0:2:D5", "002:D5"},  {"D-1", "D-1"},          {"D5,L+", "D5,L+"},   {"w1f.a", "W1F.A"},
        {"X-1", "XFFFFFFFF"},  {"st5", "ST5"},          {"ab:D5", "D5"},
    };
    for (const auto& [text, written] : cases)
        EXPECT_EQ(d.Written(text), written) << text;
}

TEST_F(Lanlink, WordDevicesWithABitAreDigital)
{
    struct Case {
        const char* address;
        int digital, analog;
    };
    // T5 and C5 answer yes to both questions without a bit, unlike D5 and W5, which need one to be
    // digital.
    const Case cases[] = {
        {"D5.F", 1, 1}, {"D5", 0, 1}, {"T5", 1, 1},  {"C5", 1, 1},  {"X5", 1, 0},
        {"W5.1", 1, 1}, {"W5", 0, 1}, {"SM5", 1, 0}, {"SD5", 0, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(d.Digital(c.address), c.digital) << c.address;
        EXPECT_EQ(d.Analog(c.address), c.analog) << c.address;
    }
    auto base = d.Fn<ld_AddressBase_fn>("ld_AddressBase");
    EXPECT_EQ(base(d.h, "X5"), 16);
    EXPECT_EQ(base(d.h, "SB5"), 16);
    EXPECT_EQ(base(d.h, "D5"), 10);
    // The base is answered even for an address that ld_ValidateIO refuses, and is then 10.
    EXPECT_EQ(base(d.h, "FX5"), 10);
}

TEST_F(Lanlink, ComparesBitLastThenPrefixesDeviceNumberAndBit)
{
    struct Case {
        const char* a;
        const char* b;
        int result;
    };
    // The second prefix outranks the first: "1:2:D5" sorts after "3:1:D5" because 2 > 1. Devices
    // do not sort by letter, as T comes before C. D-1 sorts after D5, as an unsigned number would.
    // The suffix "I2" does not take part.
    const Case cases[] = {
        {"D5", "D5.0", -1}, {"D5.0", "D4", 1},   {"1:D5", "D5", 1}, {"1:2:D5", "3:1:D5", 1}, {"D5", "X5", -1},
        {"T5", "C5", -1},   {"D5.3", "D5.2", 1}, {"D-1", "D5", 1},  {"d5", "D5", 0},         {"D5.3I2", "D5.3", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(d.Cmp(c.a, c.b), c.result) << c.a << " <> " << c.b;
}

TEST_F(Lanlink, CountsBitsOfWordDevicesSixteenToTheWord)
{
    // With a bit, the position is number * 16 + bit: D6.0 is 96 and D5.F is 95, so they are 1
    // apart.
    EXPECT_EQ(d.Sub("D6.0", "D5.F"), 1);
    // An address without a bit counts as the position just before bit 0, so the distance to bit 3
    // is 4, not 3.
    EXPECT_EQ(d.Sub("D5.3", "D5"), 4);
    EXPECT_EQ(d.Sub("D10", "D4"), 6);
    EXPECT_EQ(d.Sub("X10", "X1"), 15);
    // D5.3 is position 83; adding 36 gives 119 = 7 * 16 + 7, hence D7.7. W carries in hexadecimal,
    // from 1F to 20. Numbers above 65535 must survive the multiplication by 16, and a sum beyond
    // the largest number fails instead of wrapping.
    const std::pair<std::pair<const char*, int32_t>, const char*> cases[] = {
        {{"D5.F", 1}, "D6.0"},
        {{"D6.0", -1}, "D5.F"},
        {{"D5", 10}, "D15"},
        {{"X9", 1}, "XA"},
        {{"W1F.F", 1}, "W20.0"},
        {{"D5.3", 36}, "D7.7"},
        {{"D70000.0", 16}, "D70001.0"},
        {{"D2147483647", 1}, "<fail>"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(d.Add(in.first, in.second), out) << in.first << " + " << in.second;
}

TEST_F(Lanlink, ConfigurationChoosesUdpOrTcp)
{
    EXPECT_EQ(d.Transaction(), "IP_Addr=192.168.0.10\nProtocol=0\nE71_Port=5001\nMy_Port=6010\n"
                               "UpdateTime=0\nLowPoll=10\nTimeout=2000\nRetries=3\n");
    // The address field takes 15 characters.
    d.SetStrings({{"IP_Addr", "192.168.100.200"}});
    d.SetStrings({{"IP_Addr", "192.168.100.2001"}});
    // Cutting the longer value to 15 characters gives the same text as the address set before it,
    // so this holds whether the value is cut or ignored. The newline in the search text rules out
    // a 16th character.
    EXPECT_NE(d.Transaction().find("IP_Addr=192.168.100.200\n"), std::string::npos);

    // Fetches 32 bytes of the "DRIVER 1" image, enough to tell the UDP image from the TCP one
    // without reading either in full.
    auto driver1 = [&] {
        std::vector<unsigned char> bytes(32);
        EXPECT_EQ(d.Fn<ld_GetDriverBinaryForTerminal_fn>("ld_GetDriverBinaryForTerminal")(d.h, "DRIVER 1", bytes.data(),
                                                                                          1000, 32),
                  1);
        return bytes;
    };
    uint32_t id = 0;
    EXPECT_EQ(d.DriverName(nullptr, &id), "QnA/Q-SERIES (E71) UDP");
    EXPECT_EQ(id, 0x0100010Fu);
    auto udp = driver1();

    EXPECT_EQ(d.SetTransaction("Protocol=1\nIP_Addr=10.0.0.1\n"), 1);
    EXPECT_EQ(d.DriverName(nullptr, &id), "QnA/Q-SERIES (E71) TCP");
    EXPECT_EQ(id, 0x01000114u);
    auto tcp = driver1();
    EXPECT_NE(udp, tcp);
    // The transaction string names two keys only; the others read as their defaults.
    EXPECT_EQ(d.Transaction(), "IP_Addr=10.0.0.1\nProtocol=1\nE71_Port=5001\nMy_Port=6010\n"
                               "UpdateTime=0\nLowPoll=10\nTimeout=2000\nRetries=3\n");

    // A value other than TCP names and loads the UDP driver alike.
    d.SetStrings({{"Protocol", "2"}});
    EXPECT_EQ(d.DriverName(nullptr, &id), "QnA/Q-SERIES (E71) UDP");
    EXPECT_EQ(driver1(), udp);
}

TEST_F(Lanlink, RunsOnTheNetworkPort)
{
    auto valid = d.Fn<ld_IsFunctionValidOnPort_fn>("ld_IsFunctionValidOnPort");
    EXPECT_EQ(valid(d.h, 5, 11), 1);
    EXPECT_EQ(valid(d.h, 5, 1), 0);
    EXPECT_EQ(valid(d.h, 2, 1), 1);
    EXPECT_EQ(valid(d.h, 2, 11), 0);
    auto canRun = d.Fn<ld_CanRunWithResources_fn>("ld_CanRunWithResources");
    const uint16_t serial[] = {1, 2};
    const uint16_t network[] = {2, 11};
    EXPECT_EQ(canRun(d.h, 2, serial), 0);
    EXPECT_EQ(canRun(d.h, 2, network), 1);
    // The count limits how much of the list is looked at: with 1 only port 2 is seen, and port 11
    // behind it does not help.
    EXPECT_EQ(canRun(d.h, 1, network), 0);
    auto supported = d.Fn<ld_IsFunctionSupported_fn>("ld_IsFunctionSupported");
    EXPECT_EQ(supported(d.h, 4), 1);
    EXPECT_EQ(supported(d.h, 2), 0);

    // The starting values are not 0, so the 0 expected for the baud rate must have been written by
    // the call.
    uint16_t port = 0, dataBits = 9, stopBits = 9;
    uint32_t baud = 9;
    char parity = 'x';
    ASSERT_EQ(d.Fn<ld_GetDefaultSerialCommPar_fn>("ld_GetDefaultSerialCommPar")(d.h, &port, &baud, &dataBits, &stopBits,
                                                                                &parity),
              1);
    EXPECT_EQ(port, 11);
    EXPECT_EQ(baud, 0u);
    EXPECT_EQ(d.Fn<ld_MaxLenAddress_fn>("ld_MaxLenAddress")(d.h), 17);
}

} // namespace
