// The driver for QnA and Q controllers over PROFIBUS DP, loaded from its
// built library.

#include "tests/driverdlls/LoadedDriver.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Each test gets a fresh fixture and with it its own LoadedDriver. The member d.h is the handle
// that functions fetched by name through Fn take as their first argument.
class Buslink : public ::testing::Test {
protected:
    LoadedDriver d{PNF_BUSLINK};
};

TEST_F(Buslink, ValidatesDevicesAndRecordsInvalidIO)
{
    // The numbers sit on the borders: 65535 is the highest accepted and 65536 is refused, station
    // 254 passes and 255 does not. W and SB take hexadecimal digits, as in W1F.
    const std::pair<const char*, bool> cases[] = {
        {"S5", false},    {"Z5", false},     {"ZR5", false},    {"F5", false},   {"V5", false},
        {"A5", false},    {"ST5", false},    {"D", false},      {"SM", false},   {"", false},
        {"D65535", true}, {"D65536", false}, {"D-1", false},    {"W1F", true},   {"SB1F", true},
        {"1:D5", true},   {"254:D5", true},  {"255:D5", false}, {"X:D5", false}, {"D5.3", true},
    };
    for (const auto& [address, valid] : cases) {
        d.MarkError();
        // Confirms that the marker is in place; otherwise an untouched error store could not be
        // told from a rewritten one.
        ASSERT_EQ(d.Error(), LD_ERR_INVALID_HANDLE);
        EXPECT_EQ(d.Valid(address), valid) << address;
        // A valid text leaves the store alone; an invalid one replaces a
        // stale error with its own.
        EXPECT_EQ(d.Error(), valid ? LD_ERR_INVALID_HANDLE : LD_ERR_VALIDATION) << address;
        if (!valid)
            EXPECT_EQ(d.ErrorText(), "Invalid I/O") << address;
    }
}

TEST_F(Buslink, WritesStationNumberIndexAndType)
{
    // Writing brings an address into one form: capitals, a station of at least two digits (1
    // becomes 01, 123 stays), no leading zero (x0ff becomes XFF) and a comma before the type. A
    // bit number is dropped together with a type behind it, so D5.3L becomes D5.
    const std::pair<const char*, const char*> cases[] = {
        {"1:d5", "01:D5"},  {"D100L", "D100,L"},  {"SB1F", "SB1F"},     {"D5.3", "D5"},  {"D5.3L", "D5"},
        {"w1fI2", "W1FI2"}, {"D5,PRE", "D5,PRE"}, {"123:M7", "123:M7"}, {"x0ff", "XFF"}, {"sd10+", "SD10,+"},
    };
    for (const auto& [text, written] : cases)
        EXPECT_EQ(d.Written(text), written) << text;
}

TEST_F(Buslink, AddressAnswersByDeviceTable)
{
    struct Case {
        const char* address;
        int digital, analog, base;
    };
    const Case cases[] = {
        {"X5", 1, 0, 16},  {"M5", 1, 0, 10}, {"B5", 1, 0, 16}, {"L5", 1, 0, 10}, {"SM5", 1, 0, 10},
        {"SB5", 1, 0, 16}, {"D5", 0, 1, 10}, {"W5", 0, 1, 16}, {"T5", 0, 1, 10}, {"SW5", 0, 1, 16},
    };
    auto base = d.Fn<ld_AddressBase_fn>("ld_AddressBase");
    for (const Case& c : cases) {
        EXPECT_EQ(d.Digital(c.address), c.digital) << c.address;
        EXPECT_EQ(d.Analog(c.address), c.analog) << c.address;
        EXPECT_EQ(base(d.h, c.address), c.base) << c.address;
    }
    uint32_t type = 99;
    EXPECT_EQ(d.Fn<ld_GetDefaultDatatype_fn>("ld_GetDefaultDatatype")(d.h, "D5", &type), 0);
}

TEST_F(Buslink, ArithmeticAndOrder)
{
    // W counts in hexadecimal: 0x10 - 1 is 15, where a decimal reading would give 9.
    EXPECT_EQ(d.Sub("W10", "W1"), 15);
    EXPECT_EQ(d.Add("W9", 1), "WA");
    // Station and type survive the addition, and the result comes back in written form.
    EXPECT_EQ(d.Add("2:D5L", 5), "02:D10,L");
    EXPECT_EQ(d.Add("D65535", 1), "<fail>");
    EXPECT_EQ(d.Error(), LD_ERR_ARITHMETIC);
    struct Case {
        const char* a;
        const char* b;
        int result;
    };
    // An address with station 1 sorts before one without a station. The bit number plays no part,
    // so D5.3 equals D5.
    const Case cases[] = {
        {"1:D5", "D5", -1}, {"D5", "M5", -1}, {"SM5", "M5", 1}, {"D5", "D6", -1}, {"D5.3", "D5", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(d.Cmp(c.a, c.b), c.result) << c.a << " <> " << c.b;
    int16_t r = 0;
    // The return value tells whether a comparison was possible, while the order goes to r; S5 is
    // not a valid device here.
    EXPECT_EQ(d.Fn<ld_CmpIO_fn>("ld_CmpIO")(d.h, "S5", "D5", &r), 0);
}

TEST_F(Buslink, RunsOnThePortOfKindNine)
{
    auto valid = d.Fn<ld_IsFunctionValidOnPort_fn>("ld_IsFunctionValidOnPort");
    EXPECT_EQ(valid(d.h, 2, 9), 0);
    EXPECT_EQ(valid(d.h, 5, 9), 1);
    EXPECT_EQ(valid(d.h, 5, 1), 0);
    auto canRun = d.Fn<ld_CanRunWithResources_fn>("ld_CanRunWithResources");
    const uint16_t ports[] = {1, 9};
    // The count limits how much of the array is looked at: with 1 the driver sees only port 1 and
    // cannot run, with 2 it also finds port 9.
    EXPECT_EQ(canRun(d.h, 1, ports), 0);
    EXPECT_EQ(canRun(d.h, 2, ports), 1);
    auto supported = d.Fn<ld_IsFunctionSupported_fn>("ld_IsFunctionSupported");
    EXPECT_EQ(supported(d.h, 3), 1);
    EXPECT_EQ(supported(d.h, 2), 0);

    // All start at zero, a value that none of the checks below expects, so each match proves that
    // the driver filled it in.
    uint16_t port = 0, dataBits = 0, stopBits = 0;
    uint32_t baud = 0;
    char parity = 0;
    ASSERT_EQ(d.Fn<ld_GetDefaultSerialCommPar_fn>("ld_GetDefaultSerialCommPar")(d.h, &port, &baud, &dataBits, &stopBits,
                                                                                &parity),
              1);
    EXPECT_EQ(port, 9);
    EXPECT_EQ(baud, 9600u);
    EXPECT_EQ(dataBits, 8);
    EXPECT_EQ(stopBits, 1);
    EXPECT_EQ(parity, 'N');
    EXPECT_EQ(d.Fn<ld_MaxLenAddress_fn>("ld_MaxLenAddress")(d.h), 16);
}

TEST_F(Buslink, DefaultStationSetting)
{
    EXPECT_EQ(d.Transaction(), "Station=0\n");
    d.SetStrings({{"DefaultStation", "3"}});
    EXPECT_EQ(d.Transaction(), "Station=3\n");
    // The call succeeds, but the station reads back as 1, which is 65537 - 65536. It also takes
    // the place of the 3 set through DefaultStation.
    EXPECT_EQ(d.SetTransaction("Station=65537\n"), 1);
    EXPECT_EQ(d.Transaction(), "Station=1\n");
}

} // namespace
