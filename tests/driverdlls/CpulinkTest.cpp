// The driver for FX controllers on their programming port, loaded from its
// built library.

#include "tests/driverdlls/LoadedDriver.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks how the FX driver reads, writes, compares and types device addresses, and how it keeps
// its one setting. Each test gets its own LoadedDriver, whose handle d.h goes into the exported
// calls, so a model or setting chosen in one test is made on that test's own handle. Common calls
// go through helpers such as Valid, Written and Add; the others are fetched by export name with
// Fn. Select changes what later Valid calls accept, and after a refusal the tests read the reason
// with Error or ErrorText.
class Cpulink : public ::testing::Test {
protected:
    LoadedDriver d{PNF_CPULINK};

    // Takes the model's internal name, such as "FX2n", not its display name. ASSERT_EQ leaves only
    // this helper, and the caller carries on.
    void Select(const char* model)
    {
        ASSERT_EQ(d.Fn<ld_SelectPLCModel_fn>("ld_SelectPLCModel")(d.h, "Melsec FX CPU", model), 1) << model;
    }
};

TEST_F(Cpulink, ReadsOctalInputsAndDecimalDevices)
{
    // X numbers are octal: X8 and X9 hold digits that do not exist there, while X10 is the ninth
    // input and X377 is number 255. D numbers are decimal and end at 65535. Leading blanks and
    // small letters are accepted, as in "  m5", but blanks alone are not.
    const std::pair<const char*, bool> cases[] = {
        {"X8", false},   {"X9", false},    {"X10", true},     {"X377", true}, {"Y17I9", false},
        {"1:D5", false}, {"D65535", true}, {"D65536", false}, {"D", false},   {"D-5", false},
        {"Z5", false},   {"", true},       {"\nX", true},     {"  m5", true}, {"   ", false},
    };
    for (const auto& [address, valid] : cases) {
        EXPECT_EQ(d.Valid(address), valid) << address;
        if (!valid) {
            // Bad syntax gives this text; an address that is well formed but outside the model's
            // range gives "Invalid address" instead.
            EXPECT_EQ(d.ErrorText(), "Invalid I/O") << address;
        }
    }
}

TEST_F(Cpulink, WritesBitsCountsAndTypes)
{
    // Written returns the address in its normal form. "d05" loses its zero and gains a capital, a
    // count of 33 is cut to 32, and a count of 0 disappears. A bit number stays on T and D, but is
    // dropped on M, whose devices are single bits already.
    const std::pair<const char*, const char*> cases[] = {
        {"d05", "D5"},    {"D100-33", "D100-32"}, {"X10", "X10"},     {"D100,L", "D100L"},
        {"T5.3", "T5.3"}, {"D100.f", "D100.F"},   {"M5.3", "M5"},     {"M0-16", "M0-16"},
        {"D5I3", "D5I3"}, {"C200L+", "C200L+"},   {"T5PRE", "T5PRE"}, {"D100-0", "D100"},
    };
    for (const auto& [text, written] : cases)
        EXPECT_EQ(d.Written(text), written) << text;
}

TEST_F(Cpulink, ModelRangesDecideValidityExceptForTheGeneralModel)
{
    // The general model checks only the syntax.
    EXPECT_TRUE(d.Valid("M9999"));
    EXPECT_TRUE(d.Valid("D65535"));

    struct Case {
        const char* model;
        const char* address;
        bool valid;
    };
    // Limits on X and Y are octal too: X17 is input 15 and the last one on the FX0, so X20, number
    // 16, is refused. A range can have gaps: the FX0 takes M511 and M8000 but not M600, and the
    // FXu takes D6000 but not D5999.
    const Case cases[] = {
        {"MelsecFX0", "M600", false},    {"MelsecFX0", "M8000", true},
        {"MelsecFX0", "M511", true},     {"MelsecFX0", "X17", true},
        {"MelsecFX0", "X20", false},     {"MelsecFX0", "Y15", true},
        {"MelsecFX0", "Y16", false},     {"MelsecFX0", "C235", true},
        {"MelsecFX0", "C255", false},    {"FX0s", "T55", true},
        {"FX0s", "T56", false},          {"Melsec_FX0n", "D2499", true},
        {"Melsec_FX0n", "D2500", false}, {"MelsecFX2", "S999", true},
        {"MelsecFX2", "D3000", false},   {"Melsec_FX2C", "D7999", true},
        {"Melsec_FX2C", "X337", true},   {"Melsec_FX2C", "X340", false},
        {"FX2n", "D8255", true},         {"FX2n", "D8256", false},
        {"FX2n", "M3071", true},         {"FXu", "D5999", false},
        {"FXu", "D6000", true},          {"FX1s", "C255", true},
        {"FX1s", "S128", false},         {"FX1n", "M1535", true},
        {"FX1n", "M1536", false},        {"FX1n", "", true},
    };
    for (const Case& c : cases) {
        // The selection stays with the handle, so each row sets its own model and the order of the
        // rows does not matter.
        Select(c.model);
        EXPECT_EQ(d.Valid(c.address), c.valid) << c.model << " " << c.address;
        if (!c.valid) {
            EXPECT_EQ(d.Error(), LD_ERR_VALIDATION);
            EXPECT_EQ(d.ErrorText(), "Invalid address") << c.model << " " << c.address;
        }
    }
}

TEST_F(Cpulink, DigitalAnalogAndDefaultTypes)
{
    struct Case {
        const char* address;
        int digital, analog;
    };
    // The two answers are independent. T and C devices are both digital and analog. D100 is
    // analog, but its single bit D100.F is digital; M5 is digital, but the sixteen bits of M0-16
    // together are analog.
    const Case cases[] = {
        {"T5.3", 1, 1}, {"T5", 1, 1}, {"C5", 1, 1},    {"D100", 0, 1}, {"D100.F", 1, 0},
        {"M5", 1, 0},   {"X7", 1, 0}, {"M0-16", 0, 1}, {"S5", 1, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(d.Digital(c.address), c.digital) << c.address;
        EXPECT_EQ(d.Analog(c.address), c.analog) << c.address;
    }
    auto defaultType = d.Fn<ld_GetDefaultDatatype_fn>("ld_GetDefaultDatatype");
    uint32_t type = 0;
    // Only counters from C200 up have a default type here: C199 and D200 answer 0. The type 0x40
    // is the one the suffix L+ stands for in the split test.
    EXPECT_EQ(defaultType(d.h, "C200", &type), 1);
    EXPECT_EQ(type, 0x40u);
    EXPECT_EQ(defaultType(d.h, "C255", &type), 1);
    EXPECT_EQ(defaultType(d.h, "C199", &type), 0);
    EXPECT_EQ(defaultType(d.h, "D200", &type), 0);

    auto base = d.Fn<ld_AddressBase_fn>("ld_AddressBase");
    EXPECT_EQ(base(d.h, "X5"), 8);
    EXPECT_EQ(base(d.h, "D5"), 10);
    // A letter that is no device of this driver gives base 0.
    EXPECT_EQ(base(d.h, "Q5"), 0);
}

TEST_F(Cpulink, ArithmeticAndOrderOnTheDeviceNumber)
{
    // X10 is 8 and X7 is 7, so the difference is 1 and not 3.
    EXPECT_EQ(d.Sub("X10", "X7"), 1);
    EXPECT_EQ(d.Sub("D5", "D100"), -95);
    // The sum 8 is written back in octal as 10.
    EXPECT_EQ(d.Add("X7", 1), "X10");
    // The offset moves the device number, and the bit number is carried along unchanged.
    EXPECT_EQ(d.Add("D5.3", 2), "D7.3");
    // A result above 65535 or below 0 fails rather than wrapping round.
    EXPECT_EQ(d.Add("D65535", 1), "<fail>");
    EXPECT_EQ(d.Error(), LD_ERR_ARITHMETIC);
    EXPECT_EQ(d.Add("D0", -1), "<fail>");
    // The numbers are equal, so the device letter decides, and D sorts before M.
    EXPECT_EQ(d.Cmp("D5", "M5"), -1);
    EXPECT_EQ(d.Cmp("D5.3", "D5-4"), 0); // bits and counts do not count
    // The numbers are compared, 8 against 7. Compared as text, "X10" would come before "X7".
    EXPECT_EQ(d.Cmp("X10", "X7"), 1);
}

TEST_F(Cpulink, TimersAndCountersCarryPresetTypes)
{
    auto split = d.Fn<ld_SplitIO_fn>("ld_SplitIO");
    auto build = d.Fn<ld_BuildIO_fn>("ld_BuildIO");
    struct Case {
        const char* address;
        const char* device;
        uint32_t datatype;
    };
    // The same suffix can mean different types: PRE gives 0x4 on a timer but 0x2 on a D register.
    const Case cases[] = {
        {"T5PRE", "T5", 0x4}, {"C5LP", "C5", 0x20},     {"D5PRE", "D5", 0x2},
        {"D5L", "D5", 0x10},  {"C200L+", "C200", 0x40}, {"M5R", "M5", 0x40000},
    };
    for (const Case& c : cases) {
        char device[64] = {};
        uint32_t type = 0;
        int16_t sub = 0;
        ASSERT_EQ(split(d.h, c.address, device, sizeof device, &type, &sub), 1) << c.address;
        EXPECT_STREQ(device, c.device) << c.address;
        EXPECT_EQ(type, c.datatype) << c.address;
    }
    char built[64] = {};
    ASSERT_EQ(build(d.h, "T5", 0x4, 0, built, sizeof built), 1);
    EXPECT_STREQ(built, "T5PRE");
    // A sub-index of 2 is written as I2 between device and suffix, while the 0 in the call before
    // it is left out.
    ASSERT_EQ(build(d.h, "C5", 0x20, 2, built, sizeof built), 1);
    EXPECT_STREQ(built, "C5I2LP");
    // Type 0x4 has no suffix on a D register, so the plain device is written and the call still
    // succeeds.
    ASSERT_EQ(build(d.h, "D5", 0x4, 0, built, sizeof built), 1);
    EXPECT_STREQ(built, "D5");
}

TEST_F(Cpulink, OneSettingTheDefaultStation)
{
    EXPECT_EQ(d.Transaction(), "Station=0\n");
    EXPECT_EQ(d.Fn<ld_GetNoOfConfigurationStrings_fn>("ld_GetNoOfConfigurationStrings")(d.h), 1);
    // The configuration string is called DefaultStation, and the transaction text calls the same
    // value Station. The second pair uses the wrong one of the two names and is ignored, so 7
    // stays.
    d.SetStrings({{"DefaultStation", "7"}, {"Station", "9"}});
    EXPECT_EQ(d.Transaction(), "Station=7\n");
    auto get = d.Fn<ld_GetConfigurationString_fn>("ld_GetConfigurationString");
    char key[32] = {}, value[32] = {};
    ASSERT_EQ(get(d.h, 0, key, sizeof key, value, sizeof value), 1);
    EXPECT_STREQ(key, "DefaultStation");
    EXPECT_STREQ(value, "7");
    EXPECT_EQ(get(d.h, 1, key, sizeof key, value, sizeof value), 0);
    EXPECT_EQ(d.Error(), LD_ERR_INDEX_OUT_OF_RANGE);
    EXPECT_EQ(d.SetTransaction("X=1\nStation=12\n"), 1);
    EXPECT_EQ(d.Transaction(), "Station=12\n");
    // "Station=12" and its line break make 11 characters; the terminating zero is not counted.
    EXPECT_EQ(d.Fn<ld_GetConfigurationTransactionStringLen_fn>("ld_GetConfigurationTransactionStringLen")(d.h), 11);
    // Text without a Station entry is still accepted, and it puts the station back to 0 instead of
    // keeping 12.
    EXPECT_EQ(d.SetTransaction("nothing"), 1);
    EXPECT_EQ(d.Transaction(), "Station=0\n");
    EXPECT_EQ(d.Fn<ld_BWC_TerminalSupportsPreset_fn>("ld_BWC_TerminalSupportsPreset")(d.h, 0), 1);
}

TEST_F(Cpulink, FixedAnswers)
{
    auto supported = d.Fn<ld_IsFunctionSupported_fn>("ld_IsFunctionSupported");
    for (uint16_t f = 1; f <= 4; ++f)
        EXPECT_EQ(supported(d.h, f), 1) << f;
    EXPECT_EQ(supported(d.h, 5), 0);

    uint16_t port = 0, dataBits = 0, stopBits = 0;
    uint32_t baud = 0;
    char parity = 0;
    ASSERT_EQ(d.Fn<ld_GetDefaultSerialCommPar_fn>("ld_GetDefaultSerialCommPar")(d.h, &port, &baud, &dataBits, &stopBits,
                                                                                &parity),
              1);
    EXPECT_EQ(port, 2);
    EXPECT_EQ(baud, 9600u);
    EXPECT_EQ(dataBits, 7);
    EXPECT_EQ(stopBits, 1);
    EXPECT_EQ(parity, 'E');

    // "Float with exponent" is five characters wide here.
    int16_t kind = 0, isSigned = 0, width = 0, decimals = 0;
    // The call needs somewhere to put these six values, but they are not checked here.
    double mn, mx, dmn, dmx, gain, offset;
    ASSERT_EQ(d.Fn<ld_GetDatatypeInfo_fn>("ld_GetDatatypeInfo")(d.h, 0x100, &kind, &isSigned, &mn, &mx, &dmn, &dmx,
                                                                &gain, &offset, &width, &decimals),
              1);
    EXPECT_EQ(width, 5);
    EXPECT_EQ(kind, 5);
    ASSERT_EQ(d.Fn<ld_GetDatatypeInfo_fn>("ld_GetDatatypeInfo")(d.h, 0x4000, &kind, &isSigned, &mn, &mx, &dmn, &dmx,
                                                                &gain, &offset, &width, &decimals),
              1);
    EXPECT_EQ(width, 9);
}

TEST_F(Cpulink, ExportsANumberWriter)
{
    using ItoaFn = char* (*)(int32_t, char*, int32_t);
    auto itoa = d.Fn<ItoaFn>("itoa");
    struct Case {
        int32_t value, base;
        const char* text;
    };
    // Only the low 16 bits are used, as a signed number: 65543 becomes 7, and 40000 becomes 40000
    // - 65536 = -25536. -32768 is a case of its own, because its positive counterpart does not fit
    // in 16 bits. Digits above 9 are capitals.
    const Case cases[] = {
        {123, 10, "123"},     {-5, 10, "-5"},         {0, 10, "0"},    {65536 + 7, 10, "7"}, {40000, 10, "-25536"},
        {10000, 10, "10000"}, {-32768, 10, "-32768"}, {255, 16, "FF"}, {5, 2, "101"},
    };
    for (const Case& c : cases) {
        char buffer[32] = {};
        // The pointers are compared here: the function must return the caller's own buffer.
        EXPECT_EQ(itoa(c.value, buffer, c.base), buffer);
        EXPECT_STREQ(buffer, c.text) << c.value << " base " << c.base;
    }
}

} // namespace
