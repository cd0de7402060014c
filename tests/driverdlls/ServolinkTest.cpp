// The servo amplifier driver, loaded from its built library.

#include "tests/driverdlls/LoadedDriver.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Each test has its own driver handle, released when the fixture is destroyed. The tests depend on
// that: they change the configuration, the selected model and what the last subtraction measured,
// and several begin by checking the defaults.
class Servolink : public ::testing::Test {
protected:
    LoadedDriver d{PNF_SERVOLINK};
};

TEST_F(Servolink, ValidatesAddressesAgainstDeviceRanges)
{
    struct Case {
        const char* address;
        bool valid;
    };
    const Case cases[] = {
        {"D600", true},      {"D601", false},      {"SINSTR2040", true},  {"SINSTR2041", false}, {"I8", true},
        {"I9", false},       {"I0", false},        {"D100PRE", false},    {"D100LP", false},     {"", true},
        {"SREAD5", true},    {"01:pt5.2", true},   {"STATION", true},     {"X5", false},         {"D", false},
        {"D-1", false},      {"K200USE600", true}, {"K200USE601", false}, {"PRGNBR8", true},     {"A600", true},
        {"SALARM600", true}, {"SALARM601", false}, {"254:D5", true},      {"255:D5", false},     {"300:D5", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(d.Valid(c.address), c.valid) << c.address;
        if (!c.valid) {
            // Both are read before the next address is tried, since they describe the last
            // failure. Reading the code does not clear it, so the text can follow.
            EXPECT_EQ(d.Error(), LD_ERR_VALIDATION) << c.address;
            EXPECT_EQ(d.ErrorText(), "Invalid I/O") << c.address;
        }
    }
}

TEST_F(Servolink, WritesAddressesInItsOwnForm)
{
    // Writing normalises rather than refuses. D and M numbers are padded to four digits and
    // stations to two. Numbers out of range are replaced, by the last one for SALARM (7 becomes 6)
    // but by 1 for PT (33 and 0 become 1). A sub-address past the end becomes 1, and one on a
    // device without sub-addresses is dropped. The index register is written before the type, so
    // "LI3" turns into "I3L", and an "I" with no number is dropped. PT addresses get a type even
    // when none was given.
    const std::pair<const char*, const char*> cases[] = {
        {"d100", "D0100"},
        {"01:pt5.2", "01:PT5.2L+"},
        {"SALARM3.a", "SALARM3.A"},
        {"D100LI3", "D0100I3L"},
        {"STATION", "STATION+"},
        {"PT33", "PT1L+"},
        {"PT0", "PT1L+"},
        {"PT5.1", "PT5.1RD"},
        {"SALARM7", "SALARM6"},
        {"SALARM3.25", "SALARM3.1"},
        {"SREAD5", "SREAD"},
        {"D100.5", "D0100"},
        {"100:D5", "100:D0005"},
        {"5:PTR", "05:PTR"},
        {"SALARMTIME9", "SALARMTIME6L+"},
        {"  i3x", "I3"},
        {"M5R", "M0005R"},
        {"D5RD", "D0005RD"},
        {"D5L+", "D0005L+"},
        {"D5IX", "D0005"},
        {"SVALUE7ALARM", "SVALUE7ALARM"},
    };
    for (const auto& [text, written] : cases)
        EXPECT_EQ(d.Written(text), written) << text;
    // "A" and "J" are read but name no device that can be written.
    EXPECT_TRUE(d.Valid("A5"));
    EXPECT_EQ(d.Written("A5"), "<fail>");
}

TEST_F(Servolink, AnswersDigitalAndAnalogByDevice)
{
    struct Case {
        const char* address;
        int digital, analog;
    };
    // A sub-address makes SALARM digital as well as analog: SALARM3 is only a word, SALARM3.2 is
    // both. PT5 behaves the same way.
    const Case cases[] = {
        {"SALARM3.2", 1, 1}, {"SALARM3", 0, 1}, {"M5", 1, 0},          {"PT5.2", 1, 1},
        {"PT5", 0, 1},       {"SREAD", 1, 0},   {"STATION", 0, 1},     {"I3", 0, 1},
        {"INTERN3", 1, 0},   {"D5", 0, 1},      {"SALARMTIME3", 0, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(d.Digital(c.address), c.digital) << c.address;
        EXPECT_EQ(d.Analog(c.address), c.analog) << c.address;
    }
    // The 0 alone could mean a valid address that is not digital; the error code tells that the
    // address itself was refused.
    EXPECT_EQ(d.Digital("D601"), 0);
    EXPECT_EQ(d.Error(), LD_ERR_VALIDATION);
}

TEST_F(Servolink, ComparesStationThenDeviceThenNumberThenSubAddress)
{
    struct Case {
        const char* a;
        const char* b;
        int result;
    };
    // The station is compared before the number, so 02:D5 sorts after 01:D9. Case and leading
    // zeros make no difference. SALARM3 equals SALARM3.5, as a sub-address missing on one side
    // does not count as a difference. Devices do not sort by letter: PTR comes after PTW.
    const Case cases[] = {
        {"01:D5", "D5", -1}, // no station sorts last
        {"02:D5", "01:D9", 1},
        {"D5", "M5", -1},
        {"D5", "D6", -1},
        {"d6", "D0006", 0},
        {"SALARM3.2", "SALARM3.5", -1},
        {"SALARM3", "SALARM3.5", 0},
        {"PTR", "PTW", 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(d.Cmp(c.a, c.b), c.result) << c.a << " <> " << c.b;
}

TEST_F(Servolink, SubtractsAndAddsAlarmBitsAcrossAlarmWords)
{
    EXPECT_EQ(d.Sub("D10", "D4"), 6);
    // 36 alarm bits per word; sub-addresses are hexadecimal (24 = 36).
    EXPECT_EQ(d.Sub("SALARM4.1", "SALARM3.24"), 1);
    // The result is signed, first address minus second. Sub-addresses run from 1 to 36, so
    // SALARM3.24 is 3 * 36 + 36 = 144 and SALARM4.1 is 145.
    EXPECT_EQ(d.Sub("SALARM3.24", "SALARM4.1"), -1);
    EXPECT_EQ(d.Sub("SALARM3.1", "SALARM5.1"), -72);
    EXPECT_EQ(d.Add("SALARM3.24", 1), "SALARM4.1");
    EXPECT_EQ(d.Add("SALARM3.23", 1), "SALARM3.24");
    // 3 * 36 + 1 + 71 = 180 = 4 * 36 + 36, the last bit of word 4. A carry that counted from 0
    // would land in word 5.
    EXPECT_EQ(d.Add("SALARM3.1", 71), "SALARM4.24");
    EXPECT_EQ(d.Add("SALARM4.1", -1), "SALARM3.24");
    EXPECT_EQ(d.Add("D100", 5), "D0105");
}

TEST_F(Servolink, AddingOutsideTheDeviceRangeFails)
{
    // Each address stands on the first or last place of its device, so one step leaves the range.
    // Adding does not pull the result back in, though writing SALARM7 gives SALARM6: the call
    // fails, and with the arithmetic error instead of the validation one.
    const std::pair<const char*, int32_t> cases[] = {
        {"D600", 1}, {"D0", -1}, {"SALARM6.24", 1}, {"SALARM0.1", -1}, {"SINSTR2040", 1},
    };
    for (const auto& [address, offset] : cases) {
        EXPECT_EQ(d.Add(address, offset), "<fail>") << address << " + " << offset;
        EXPECT_EQ(d.Error(), LD_ERR_ARITHMETIC) << address;
    }
}

// The driver remembers from the last ld_SubtractIO whether the sub-address or the number differed,
// and ld_AddIO on a PT address moves that part. The order of the calls is therefore part of the
// test: a Sub put between a Sub and its Adds changes what they return.
TEST_F(Servolink, MovesTheCountOfPTAddressesTheLastSubtractionMeasured)
{
    // Equal addresses measure nothing: adding moves nothing.
    EXPECT_EQ(d.Sub("PT5", "PT5"), 0);
    EXPECT_EQ(d.Add("PT5.2", 1), "PT5.2L+");
    // Sub-address distance: the sub-address moves.
    EXPECT_EQ(d.Sub("PT5.4", "PT5.1"), 3);
    EXPECT_EQ(d.Add("PT5.2", 1), "PT5.3L+");
    EXPECT_EQ(d.Add("PT5.1", 1), "PT5.2L+"); // the type follows the sub-address
    // 6 is the last sub-address, and there is no carry into PT6.1 as there is between alarm words.
    EXPECT_EQ(d.Add("PT5.6", 1), "<fail>");
    // Number distance: the number moves.
    EXPECT_EQ(d.Sub("PT7", "PT5"), 2);
    // The measured distance was 2, yet adding 1 moves by 1: the subtraction decides which part
    // moves, not how far.
    EXPECT_EQ(d.Add("PT5", 1), "PT6L+");
    EXPECT_EQ(d.Add("PT32", 1), "<fail>");
}

TEST_F(Servolink, SplitsAndBuildsAddressesWithTypeAndIndexRegister)
{
    auto split = d.Fn<ld_SplitIO_fn>("ld_SplitIO");
    auto build = d.Fn<ld_BuildIO_fn>("ld_BuildIO");
    struct Case {
        const char* address;
        const char* device;
        uint32_t datatype;
        int16_t subIndex;
    };
    // The device comes back in its written form without type and index register. Without a type in
    // the address the device's own is reported, 0x1 for M and 0x2 for D, while an "R" gives
    // 0x40000 on M and SALARM alike. For PT5.2 it is 0x40.
    const Case cases[] = {
        {"D100LI3", "D0100", 0x10, 3}, {"M5R", "M0005", 0x40000, 0}, {"M5", "M0005", 0x1, 0},
        {"PT5.2", "PT5.2", 0x40, 0},   {"D7", "D0007", 0x2, 0},      {"SALARM3.2R", "SALARM3.2", 0x40000, 0},
    };
    for (const Case& c : cases) {
        char device[64] = {};
        uint32_t type = 0;
        // Starts at -1, so the 0 expected for an address without an index register must come from
        // the driver.
        int16_t sub = -1;
        ASSERT_EQ(split(d.h, c.address, device, sizeof device, &type, &sub), 1) << c.address;
        EXPECT_STREQ(device, c.device) << c.address;
        EXPECT_EQ(type, c.datatype) << c.address;
        EXPECT_EQ(sub, c.subIndex) << c.address;
    }
    char built[64] = {};
    // Building is the reverse of splitting: type 0x8 is written as "+" behind the index register.
    ASSERT_EQ(build(d.h, "D0100", 0x8, 2, built, sizeof built), 1);
    EXPECT_STREQ(built, "D0100I2+");
    EXPECT_EQ(build(d.h, "X5", 0x8, 0, built, sizeof built), 0);
    // The size that counts is that of the written form. "D100" would fit into five bytes with its
    // terminator, but "D0100" needs six.
    char small[5] = {};
    EXPECT_EQ(split(d.h, "D100", small, sizeof small, nullptr, nullptr), 0);
    EXPECT_EQ(d.Error(), LD_ERR_BUFFER_TOO_SMALL);

    auto supported = d.Fn<ld_IsDatatypeSupported_fn>("ld_IsDatatypeSupported");
    EXPECT_EQ(supported(d.h, "D100", 0x10), 1);
    // The address is checked along with the type: the type accepted for D100 is refused for D601.
    EXPECT_EQ(supported(d.h, "D601", 0x10), 0);
}

TEST_F(Servolink, ConventionalNotationWrapsTheAddress)
{
    char text[64] = {};
    ASSERT_EQ(d.Fn<ld_IOToConvNotation_fn>("ld_IOToConvNotation")(d.h, "D100", text, sizeof text), 1);
    // The address is wrapped as given, not in its padded written form. It must still be valid, as
    // the refusal of D601 shows.
    EXPECT_STREQ(text, "SimplIO=D100;");
    EXPECT_EQ(d.Fn<ld_IOToConvNotation_fn>("ld_IOToConvNotation")(d.h, "D601", text, sizeof text), 0);
    auto from = d.Fn<ld_IOFromConvNotation_fn>("ld_IOFromConvNotation");
    // The first "SimplIO=" counts, wherever it stands, and its value ends at the semicolon or at
    // the end of the text. Text without one succeeds with an empty address, so the return value
    // does not tell whether an address was found.
    ASSERT_EQ(from(d.h, "X;SimplIO=M5;SimplIO=D1", text, sizeof text), 1);
    EXPECT_STREQ(text, "M5");
    ASSERT_EQ(from(d.h, "SimplIO=D7", text, sizeof text), 1);
    EXPECT_STREQ(text, "D7");
    ASSERT_EQ(from(d.h, "nothing", text, sizeof text), 1);
    EXPECT_STREQ(text, "");
}

TEST_F(Servolink, ConfigurationStringsAndTransactionString)
{
    EXPECT_EQ(d.Transaction(),
              "DefaultStation=0\nAlarmUpdateTime=5000\nLowPoll=10\nTimeout=2000\nRetries=3\nModel=0\n");
    // The length is that of the six lines above, newlines included and terminator left out: 17 +
    // 21 + 11 + 13 + 10 + 8 = 80.
    EXPECT_EQ(d.Fn<ld_GetConfigurationTransactionStringLen_fn>("ld_GetConfigurationTransactionStringLen")(d.h), 80);
    EXPECT_EQ(d.Fn<ld_GetNoOfConfigurationStrings_fn>("ld_GetNoOfConfigurationStrings")(d.h), 6);

    auto get = d.Fn<ld_GetConfigurationString_fn>("ld_GetConfigurationString");
    char key[64] = {}, value[64] = {};
    ASSERT_EQ(get(d.h, 3, key, sizeof key, value, sizeof value), 1);
    EXPECT_STREQ(key, "Timeout");
    EXPECT_STREQ(value, "2000");
    // Indexes start at 0, so with six strings 6 is the first one past the end.
    EXPECT_EQ(get(d.h, 6, key, sizeof key, value, sizeof value), 0);
    EXPECT_EQ(d.Error(), LD_ERR_INDEX_OUT_OF_RANGE);

    // The last pair wins; keys compare with case; 16-bit values wrap.
    d.SetStrings({{"Timeout", "3000"},
                  {"Timeout", "4000"},
                  {"timeout", "1"},
                  {"AlarmUpdateTime", "-1"},
                  {"Retries", "300"},
                  {"Unknown", "5"}});
    // -1 wraps to 65535 in 16 bits, but Retries keeps only 8: 300 - 256 = 44. The unknown key is
    // passed over without failing the whole list.
    EXPECT_EQ(d.Transaction(),
              "DefaultStation=0\nAlarmUpdateTime=65535\nLowPoll=10\nTimeout=4000\nRetries=44\nModel=0\n");
    // Ending an empty pending list changes nothing, whereas the empty transaction string further
    // down resets all values.
    d.SetStrings({});
    EXPECT_NE(d.Transaction().find("Timeout=4000\n"), std::string::npos);

    // A transaction string resets first; absent keys keep their defaults.
    EXPECT_EQ(d.SetTransaction("LowPoll=77\nDefaultStation=12"), 1);
    EXPECT_EQ(d.Transaction(),
              "DefaultStation=12\nAlarmUpdateTime=5000\nLowPoll=77\nTimeout=2000\nRetries=3\nModel=0\n");
    EXPECT_EQ(d.SetTransaction(""), 1);
    EXPECT_EQ(d.Transaction(),
              "DefaultStation=0\nAlarmUpdateTime=5000\nLowPoll=10\nTimeout=2000\nRetries=3\nModel=0\n");
}

TEST_F(Servolink, ModelParameterIsTheSelectedModelAndChoosesTheTerminalDriver)
{
    // Asks for the selected protocol and model and returns the model only.
    auto selected = [&] {
        char protocol[64] = {}, model[64] = {};
        d.Fn<ld_GetSelectedPLCModel_fn>("ld_GetSelectedPLCModel")(d.h, protocol, sizeof protocol, model, sizeof model);
        return std::string(model);
    };
    uint32_t version = 0, id = 0;
    EXPECT_EQ(d.DriverName(&version, &id), "MRJ2 C & CL");
    EXPECT_EQ(id, 0x01000116u);
    EXPECT_EQ(version, 0x030A0Du);

    // Through the pending pairs the selection and its name follow.
    d.SetStrings({{"Model", "1"}});
    EXPECT_EQ(selected(), "MR-J2-CP-S100");
    EXPECT_EQ(d.DriverName(&version, &id), "MRJ2 CP");
    EXPECT_EQ(id, 0x01000117u);

    // A model the catalogue does not have is not taken.
    EXPECT_EQ(d.SetTransaction("Model=7\n"), 1);
    EXPECT_EQ(selected(), "MR-J2-CP-S100");
    EXPECT_EQ(d.SetTransaction("Model=2\n"), 1);
    EXPECT_EQ(selected(), "MR-J2-CL-S100");

    ASSERT_EQ(d.Fn<ld_SelectPLCModel_fn>("ld_SelectPLCModel")(d.h, "MR-J2-C-S100", "MR-J2-CP-S100"), 1);
    // Selecting by name and setting the parameter work on the same state, so the choice shows up
    // as Model=1 in the transaction string.
    EXPECT_NE(d.Transaction().find("Model=1\n"), std::string::npos);
    // An unknown model keeps the selection.
    EXPECT_EQ(d.Fn<ld_SelectPLCModel_fn>("ld_SelectPLCModel")(d.h, "MR-J2-C-S100", "mr-j2-cl-s100"), 0);
    EXPECT_EQ(d.Error(), LD_ERR_NAME_NOT_FOUND);
    EXPECT_EQ(selected(), "MR-J2-CP-S100");
}

TEST_F(Servolink, DriverOneAndTwoComeInASecondSetUnlessTheModelIsCP)
{
    // Fetches 64 bytes of a family's image for comparison. The call must deliver the piece in
    // full, or the expectation here fails.
    auto piece = [&](const char* family) {
        std::vector<unsigned char> bytes(64);
        EXPECT_EQ(
            d.Fn<ld_GetDriverBinaryForTerminal_fn>("ld_GetDriverBinaryForTerminal")(d.h, family, bytes.data(), 100, 64),
            1);
        return bytes;
    };
    auto images = [&] { return std::make_pair(piece("DRIVER 1"), piece("DRIVER 2")); };
    // The model is set before each pair is fetched, as it decides which set the driver hands out.
    d.SetStrings({{"Model", "0"}});
    auto model0 = images();
    d.SetStrings({{"Model", "2"}});
    auto model2 = images();
    d.SetStrings({{"Model", "1"}});
    auto model1 = images();
    EXPECT_EQ(model0, model2);
    EXPECT_NE(model0.first, model1.first);
    EXPECT_NE(model0.second, model1.second);
    EXPECT_NE(model1.first, model1.second);
    // Model 1 is still selected here, so these are the sizes of its set.
    EXPECT_EQ(d.SizeFor("DRIVER 1"), 32768);
    EXPECT_EQ(d.SizeFor("DRIVER 2"), 32766);
}

TEST_F(Servolink, PortRulesAndDefaultSerialSettings)
{
    auto valid = d.Fn<ld_IsFunctionValidOnPort_fn>("ld_IsFunctionValidOnPort");
    EXPECT_EQ(valid(d.h, 5, 1), 1);
    EXPECT_EQ(valid(d.h, 5, 2), 1);
    EXPECT_EQ(valid(d.h, 5, 3), 0);
    EXPECT_EQ(valid(d.h, 2, 7), 1);
    // Port 5 is refused for function 2 although 7 is accepted, so the accepted ports cannot be
    // tested as one range up to 7.
    EXPECT_EQ(valid(d.h, 2, 5), 0);
    EXPECT_EQ(valid(d.h, 3, 1), 0);

    uint16_t port = 0, dataBits = 0, stopBits = 0;
    uint32_t baud = 0;
    char parity = 0;
    ASSERT_EQ(d.Fn<ld_GetDefaultSerialCommPar_fn>("ld_GetDefaultSerialCommPar")(d.h, &port, &baud, &dataBits, &stopBits,
                                                                                &parity),
              1);
    EXPECT_EQ(port, 2);
    EXPECT_EQ(baud, 19200u);
    EXPECT_EQ(dataBits, 8);
    EXPECT_EQ(stopBits, 1);
    EXPECT_EQ(parity, 'E');

    // The base is answered without checking the range: D601 is not a valid address.
    EXPECT_EQ(d.Fn<ld_AddressBase_fn>("ld_AddressBase")(d.h, "D601"), 10);
    EXPECT_EQ(d.Fn<ld_MaxLenAddress_fn>("ld_MaxLenAddress")(d.h), 10);
}

} // namespace
