// The inverter driver, loaded from its built library.

#include "tests/driverdlls/LoadedDriver.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks how the inverter driver reads, writes, orders and calculates with item addresses, and
// what it answers about its configuration and communication. The fixture's LoadedDriver member is
// built anew for each test, so a configuration set in one test does not reach the next. Most tests
// run a table of addresses through its helpers; exports without a helper are fetched with d.Fn and
// called with the handle d.h. Failures show up as a false or 0 result, as an error code or as the
// text "<fail>".
class Invlink : public ::testing::Test {
protected:
    LoadedDriver d{PNF_INVLINK};
};

TEST_F(Invlink, ValidatesItemsTheInverterHas)
{
    // Many rows stand in pairs on both sides of a limit. P ends at 999, the SP numbers have gaps,
    // and XP numbers are hexadecimal with FE as the last one. Stations run up to 31, with 99
    // accepted as well. P65635 would wrap to 99 in 16 bits and XP1.100 to 0 in 8 bits, and both
    // would then look valid.
    const std::pair<const char*, bool> cases[] = {
        {"P0", true},
        {"P999", true},
        {"P1000", false},
        {"SP108", false},
        {"SP109", true},
        {"SP126", true},
        {"SP127", false},
        {"SP129", false},
        {"SP130", true},
        {"SP136", false},
        {"SP139", false},
        {"SP140", true},
        {"SP145", true},
        {"SP146", false},
        {"S7", true},
        {"S8", false},
        {"A7", true},
        {"A8", false},
        {"R63", true},
        {"R64", false},
        {"B63", true},
        {"B64", false},
        {"XPFE", true},
        {"XPFF", false},
        {"XP1.FE.3", true},
        {"31:P1", true},
        {"99:P1", true},
        {"32:P1", false},
        {"I9:P1", false},
        {"I8:P1", true},
        {":P1", false},
        {"IX:P1", false},
        {"P5PRE", true},
        {"P5LP", true},
        {"P", false},
        {"XPG", false},
        {"", true},
        {"\nP", true},
        {"   ", false},
        {"Q5", false},
        // Numbers beyond 16 bits are refused, not wrapped.
        {"P65536", false},
        {"P65635", false},
        {"XP1.100", false},
        {"XP10000", false},
    };
    for (const auto& [address, valid] : cases) {
        EXPECT_EQ(d.Valid(address), valid) << address;
        if (!valid) {
            // The error text is read only for refused addresses, where the call just made has set
            // it.
            EXPECT_EQ(d.ErrorText(), "Invalid I/O") << address;
        }
    }
}

TEST_F(Invlink, WritesAddressesInItsOwnForm)
{
    // Letters become upper case, while leading blanks and leading zeros disappear: "  07:p010" is
    // written as "7:P10".
    const std::pair<const char*, const char*> cases[] = {
        {"p7", "P7"},         {"99:P1", "99:P1"},     {"I3:P1", "I3:P1"},     {"xp1a.2.3", "XP1A.2.3"},
        {"XP1A.2", "XP1A.2"}, {"xp5", "XP5"},         {"P5PRE", "P5PRE"},     {"p5+", "P5+"},
        {"P5I3L", "P5I3L"},   {"  07:p010", "7:P10"}, {"SP124RD", "SP124RD"},
    };
    for (const auto& [text, written] : cases)
        EXPECT_EQ(d.Written(text), written) << text;
}

TEST_F(Invlink, BitDevicesAreDigitalAndTheRestAnalog)
{
    struct Case {
        const char* address;
        int digital, analog;
    };
    const Case cases[] = {
        {"B63", 1, 0}, {"S3", 1, 0}, {"R63", 0, 1}, {"P5", 0, 1}, {"P5+", 0, 1}, {"XP3", 0, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(d.Digital(c.address), c.digital) << c.address;
        EXPECT_EQ(d.Analog(c.address), c.analog) << c.address;
    }
    // R64 does not exist. The plain 0 is also the answer for a valid analog item such as R63, so
    // the error code is needed to tell the two apart.
    EXPECT_EQ(d.Digital("R64"), 0);
    EXPECT_EQ(d.Error(), LD_ERR_VALIDATION);
}

TEST_F(Invlink, OrdersByStationPageElementDeviceAndNumber)
{
    struct Case {
        const char* a;
        const char* b;
        int result;
    };
    // The order is not plain numeric order: P160 comes after P231 because the page is compared
    // before the number. An index register does not count, so P5 and P5I2 are equal, and station 1
    // comes before an address without a station.
    const Case cases[] = {
        {"P99", "P100", -1}, // page 0 before page 1
        {"P232", "P900", 1}, // page 2 after page 1
        {"P160", "P231", 1}, {"P300", "P299", 1}, {"SP130", "SP131", -1}, {"SP145", "SP143", 1},
        {"1:P5", "P5", -1},  {"P5", "P5I2", 0},   {"S1", "A1", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(d.Cmp(c.a, c.b), c.result) << c.a << " <> " << c.b;
}

TEST_F(Invlink, ArithmeticOnTheItemNumber)
{
    EXPECT_EQ(d.Sub("P10", "P4"), 6);
    // The result is the plain difference of the numbers; the invalid numbers between SP130 and
    // SP145 are not left out.
    EXPECT_EQ(d.Sub("SP130", "SP145"), -15);
    // Only the item number moves, while station, type suffix and the further XP parts stay. The
    // result must be a valid item again: SP126 + 1 gives 127, which lies in a gap and fails.
    const std::pair<std::pair<const char*, int32_t>, const char*> cases[] = {
        {{"P99", 1}, "P100"},     {{"XP1.2.3", 1}, "XP2.2.3"}, {{"3:P5L", 2}, "3:P7L"}, {{"P999", 1}, "<fail>"},
        {{"SP126", 1}, "<fail>"}, {{"R63", 1}, "<fail>"},      {{"P0", -1}, "<fail>"},  {{"XPFE", 1}, "<fail>"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(d.Add(in.first, in.second), out) << in.first << " + " << in.second;
}

TEST_F(Invlink, SplitsIntoItemTypeAndIndexRegister)
{
    auto split = d.Fn<ld_SplitIO_fn>("ld_SplitIO");
    struct Case {
        const char* address;
        const char* device;
        uint32_t datatype;
        int16_t subIndex;
    };
    // Splitting removes the type suffix and the index register but keeps the station in the device
    // text, as in "2:P7".
    const Case cases[] = {
        {"P5LI2", "P5", 0x10, 2},
        {"B5R", "B5", 0x40000, 0},
        {"S3", "S3", 0x1, 0},
        {"2:P7+", "2:P7", 0x8, 0},
    };
    for (const Case& c : cases) {
        char device[64] = {};
        uint32_t type = 0;
        int16_t sub = -1;
        ASSERT_EQ(split(d.h, c.address, device, sizeof device, &type, &sub), 1) << c.address;
        EXPECT_STREQ(device, c.device) << c.address;
        EXPECT_EQ(type, c.datatype) << c.address;
        EXPECT_EQ(sub, c.subIndex) << c.address;
    }
    char built[64] = {};
    ASSERT_EQ(d.Fn<ld_BuildIO_fn>("ld_BuildIO")(d.h, "P5", 0x40, 3, built, sizeof built), 1);
    // Building puts the index before the type, although splitting also accepts the other order, as
    // in P5LI2.
    EXPECT_STREQ(built, "P5I3L+");
}

TEST_F(Invlink, ConfigurationAndFixedAnswers)
{
    EXPECT_EQ(d.Transaction(), "DefaultStation=0\nPollInterval=0\nTimeout=2000\nRetries=3\nLowPoll=5\n");
    d.SetStrings({{"PollInterval", "250"}, {"Retries", "70000"}});
    // The number is kept in 16 bits, so 70000 becomes 70000 - 65536 = 4464.
    EXPECT_EQ(d.Transaction(), "DefaultStation=0\nPollInterval=250\nTimeout=2000\nRetries=4464\nLowPoll=5\n");
    EXPECT_EQ(d.SetTransaction("LowPoll=9\n"), 1);
    // A transaction string replaces the whole configuration: the keys it does not name return to
    // their defaults, here PollInterval from 250 to 0 and Retries from 4464 to 3.
    EXPECT_EQ(d.Transaction(), "DefaultStation=0\nPollInterval=0\nTimeout=2000\nRetries=3\nLowPoll=9\n");

    EXPECT_EQ(d.Fn<ld_GetAppFlags_fn>("ld_GetAppFlags")(d.h), -1);
    auto supported = d.Fn<ld_IsFunctionSupported_fn>("ld_IsFunctionSupported");
    EXPECT_EQ(supported(d.h, 1), 1);
    EXPECT_EQ(supported(d.h, 2), 0);
    EXPECT_EQ(supported(d.h, 3), 1);
    EXPECT_EQ(d.Fn<ld_MaxLenAddress_fn>("ld_MaxLenAddress")(d.h), 18);

    uint16_t port = 0, dataBits = 0, stopBits = 0;
    uint32_t baud = 0;
    char parity = 0;
    ASSERT_EQ(d.Fn<ld_GetDefaultSerialCommPar_fn>("ld_GetDefaultSerialCommPar")(d.h, &port, &baud, &dataBits, &stopBits,
                                                                                &parity),
              1);
    EXPECT_EQ(port, 2);
    EXPECT_EQ(baud, 19200u);
    EXPECT_EQ(dataBits, 8);
    EXPECT_EQ(stopBits, 2);
    EXPECT_EQ(parity, 'E');
}

TEST_F(Invlink, SmallTerminalQuestionSelectsItsDriverVersion)
{
    auto supports = d.Fn<ld_GetDriverSupportsTerminal_fn>("ld_GetDriverSupportsTerminal");
    uint32_t version = 0;
    EXPECT_EQ(supports(d.h, "K50 v1.0"), 1);
    d.DriverName(&version);
    // 199172 is 0x030A04, or 3 * 65536 + 10 * 256 + 4, the same number that is expected after the
    // K-series question below.
    EXPECT_EQ(version, 199172u);
    EXPECT_EQ(supports(d.h, "K-series"), 1);
    EXPECT_EQ(d.DriverName(&version), "FR-A");
    EXPECT_EQ(version, 0x030A04u);
}

} // namespace
