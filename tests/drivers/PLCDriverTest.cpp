// The driver wrapper over the built test driver libraries.

#include "drivers/PLCDriver.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TestDriver.h"

#include <gtest/gtest.h>

namespace {

// The wrapper settles validity while it is being built, so each case only constructs a PLCDriver
// and asks IsValid. A path that cannot be loaded has to end as an invalid object: an exception
// from the constructor would fail the test before the later cases ran.
TEST(PLCDriverLoading, MandatoryExportsDecideValidityOptionalOnesDoNot)
{
    PLCDriver complete(TestDriverPath());
    EXPECT_TRUE(complete.IsValid());
    // Wrapping the text in std::string makes EXPECT_EQ compare characters; two bare char pointers
    // would be compared by address.
    EXPECT_EQ(std::string(complete.GetFileTitle()), "testdrv");
    EXPECT_EQ(std::string(complete.GetPath()), TestDriverPath());

    PLCDriver withoutClock(TestDriverWithoutMandatoryExportPath());
    EXPECT_FALSE(withoutClock.IsValid());

    PLCDriver withoutOptional(TestDriverWithoutOptionalExportsPath());
    // ASSERT rather than EXPECT, because the clock call below needs a loaded driver. The test
    // stops here if there is none.
    ASSERT_TRUE(withoutOptional.IsValid());
    CString clock;
    EXPECT_EQ(withoutOptional.GetDefaultClockIO(clock), 1);
    EXPECT_EQ(std::string(clock), "D9000");

    PLCDriver missing("/nonexistent/folder/driver.so");
    EXPECT_FALSE(missing.IsValid());

    // A file that is not a library at all.
    ScratchFolder scratch("pnf-not-a-driver");
    const std::string notALibrary = scratch.Path("driver.so");
    // The file has to exist, or this case would only repeat the nonexistent path above.
    ScratchFolder::Spit(notALibrary, "no library");
    PLCDriver broken(notALibrary.c_str());
    EXPECT_FALSE(broken.IsValid());
}

// Without the export the wrapper gives the answer itself, and the value depends on the method: 1
// for the port check, 0xFFFC in the low 16 bits for the terminal check, 0 for the rest. The second
// half puts some of the same questions to a driver that has the exports, which shows that the
// fixed values come from the wrapper and not from the arguments.
TEST(PLCDriverLoading, MissingOptionalExportsAnswerFixedValues)
{
    ScriptedUser user; // no help box may appear
    PLCDriver d(TestDriverWithoutOptionalExportsPath());
    ASSERT_TRUE(d.IsValid());
    EXPECT_EQ(d.IsFunctionValidOnPort(5, 5), 1); // every function on every port
    // The mask keeps the low 16 bits, so a negative return compares cleanly: -4 & 0xFFFF is
    // 0xFFFC.
    EXPECT_EQ(d.SupportsTerminal("K-series") & 0xFFFF, 0xFFFC);
    unsigned char buffer[4];
    EXPECT_EQ(d.GetDriverBinarySizeForTerminal(nullptr), 0);
    EXPECT_EQ(d.GetDriverBinaryForTerminal(nullptr, buffer, 0, 1), 0);
    EXPECT_EQ(d.GetBitmaps(0, 0, 0), 0);
    EXPECT_EQ(d.SupportsMelsecIONaming(), 0);
    EXPECT_EQ(d.SupportsKewIONaming(), 0);
    EXPECT_EQ(d.SupportsMXChange(), 0);
    EXPECT_EQ(d.TerminalSupportsLoadableDrivers(0), 0);
    // These outputs start uninitialised. After the call that returns 0 only the status is checked;
    // width is read further down, after the complete driver has been asked to fill it.
    int16_t kind, isSigned, width, decimals;
    double mn, mx, dmn, dmx, gain, offset;
    EXPECT_EQ(d.GetDatatypeInfo(0x2, kind, isSigned, mn, mx, dmn, dmx, gain, offset, width, decimals), 0);
    EXPECT_EQ(d.GetAppFlags(), 0);
    EXPECT_EQ(d.SetAppFlags(1), 0);
    EXPECT_EQ(d.ShowHelp(3, 0), 0);

    // The complete driver answers them itself.
    PLCDriver full(TestDriverPath());
    EXPECT_EQ(full.IsFunctionValidOnPort(5, 5), 0);
    EXPECT_EQ(full.SupportsTerminal("K-series"), 1);
    EXPECT_EQ(full.SupportsTerminal("Other"), 0);
    // The same null terminal gives 0 above and 4099 here, so that 0 stands for the missing export
    // and not for the null argument.
    EXPECT_EQ(full.GetDriverBinarySizeForTerminal(nullptr), 4099);
    EXPECT_EQ(full.GetDatatypeInfo(0x2, kind, isSigned, mn, mx, dmn, dmx, gain, offset, width, decimals), 1);
    EXPECT_EQ(width, 6);
}

// The three helpers are static and need no loaded driver. They cut at the same place, so prefix
// plus skipped text gives back the input in every row, for example "1>" + "2>X".
TEST(PLCDriverStations, PrefixSplitting)
{
    struct Case {
        const char* text;
        const char* skipped;
        // Station 0 is the answer for no prefix, for a bare '>' and for a prefix that is no
        // number. The number alone cannot tell these apart; the prefix text can.
        int station;
        const char* prefix;
    };
    const Case cases[] = {
        {"D5", "D5", 0, ""},     {"1>D5", "D5", 1, "1>"}, {"1>2>X", "2>X", 1, "1>"}, // only the first '>' counts
        {"3>", "", 3, "3>"},     {">D1", "D1", 0, ">"},                              // no number before the '>'
        {"x>D1", "D1", 0, "x>"}, {"", "", 0, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(std::string(PLCDriver::SkipStationPrefix(c.text)), c.skipped) << c.text;
        EXPECT_EQ(PLCDriver::GetStationNumber(c.text), c.station) << c.text;
        EXPECT_EQ(std::string(PLCDriver::GetStationPrefix(c.text)), c.prefix) << c.text;
    }
}

// The wrapper takes the station off before it calls the driver and puts it back on addresses that
// come out. The expected texts show both halves: the driver works on "D100", the caller sees
// "3>D100".
TEST(PLCDriverStations, DriverSeesAddressesWithoutPrefix)
{
    auto d = OpenTestDriver();

    // Validation: an empty address is valid without a driver call (the
    // driver itself refuses an empty text, as "3>" shows).
    EXPECT_EQ(d->ValidateIO(""), 1);
    EXPECT_EQ(d->ValidateIO("1>D5"), 1);
    EXPECT_EQ(d->ValidateIO("3>"), 0);
    EXPECT_EQ(std::string(d->GetLastErrorText()), "Invalid I/O");
    EXPECT_EQ(d->ValidateIO("1>2>X"), 0); // station 1, address "2>X"
    EXPECT_EQ(d->ValidateIO("D5"), 1);

    // Outputs carry the input's prefix on success.
    CString out;
    EXPECT_EQ(d->AddIO("3>D100", 5, out), 1);
    EXPECT_EQ(std::string(out), "3>D105");
    // The output still holds "3>D105" from the call above. Once emptied, it would show a prefix
    // wrongly added on failure as "3>".
    out.Empty();
    EXPECT_EQ(d->AddIO("3>D9999", 5, out), 0); // failure: no prefix on the output
    EXPECT_EQ(std::string(out), "");

    // The prefix stays in front of the notation text too, which lets the way back below strip it
    // again and return the full "7>D3".
    EXPECT_EQ(d->IOToConvNotation("7>D3", out), 1);
    EXPECT_EQ(std::string(out), "7>DEV=D;NUM=3;TYPE=");
    CString back;
    EXPECT_EQ(d->IOFromConvNotation(out, back), 1);
    EXPECT_EQ(std::string(back), "7>D3");

    int32_t difference = 0;
    // The stations differ, yet only the addresses are subtracted: 10 - 4 = 6.
    EXPECT_EQ(d->SubtractIO("1>D10", "2>D4", difference), 1);
    EXPECT_EQ(difference, 6);

    CString device;
    uint32_t type = 0;
    int16_t sub = -1;
    // The leading L leaves the address and comes back as type 0x10, while the station stays on the
    // device text.
    EXPECT_EQ(d->SplitIO("2>LD100", device, type, sub), 1);
    EXPECT_EQ(std::string(device), "2>D100");
    EXPECT_EQ(type, 0x10u);
    device = "stale";
    EXPECT_EQ(d->SplitIO("", device, type, sub), 0);
    EXPECT_EQ(std::string(device), ""); // emptied first

    CString built;
    // The station goes in front of the finished address, type text included: "4>" and then
    // "L+D100".
    EXPECT_EQ(d->BuildIO("4>D100", 0x40, 0, built), 1);
    EXPECT_EQ(std::string(built), "4>L+D100");
    EXPECT_EQ(d->IsDigital("9>M3"), 1);
    EXPECT_EQ(d->IsAnalog("9>M3"), 0);
    EXPECT_EQ(d->AddressBase("9>D3"), 10);
    EXPECT_EQ(d->IsDatatypeSupported("9>D3", 0x10), 1);
    EXPECT_EQ(d->GetDefaultDatatype("9>M3", type), 1);
    EXPECT_EQ(type, 0x1u);

    CString text;
    EXPECT_EQ(d->IOEntry("5>M1", text), 1);
    EXPECT_EQ(std::string(text), "5>M1 bit"); // the digital flag comes from IsDigital
}

TEST(PLCDriverStations, NameListResultsKeepTheStation)
{
    auto d = OpenTestDriver();
    CString address, name, comment;
    EXPECT_EQ(d->ION_NameToIO("3>Speed", address), 1);
    EXPECT_EQ(std::string(address), "3>D100");
    EXPECT_EQ(d->ION_IOToName("3>D100", name), 1);
    EXPECT_EQ(std::string(name), "3>Speed");
    // A comment is free text, so it comes back without the station that addresses and names carry.
    EXPECT_EQ(d->ION_IOToComment("3>D100", comment), 1);
    EXPECT_EQ(std::string(comment), "Motor speed");
    uint32_t type = 0;
    EXPECT_EQ(d->ION_NameGetDatatype("2>Start", type), 1);
    EXPECT_EQ(type, 0x1u);

    // As plain text "D100" would sort before "D50". Getting D100 as the first entry from D50 on
    // shows that addresses are ordered by their number.
    EXPECT_EQ(d->ION_IOFindGE("2>D50", address, name), 1);
    EXPECT_EQ(std::string(address), "2>D100");
    EXPECT_EQ(std::string(name), "2>Speed");
    // The walk goes on from the find above, but the station is not carried along: the next address
    // is "M0", not "2>M0".
    EXPECT_EQ(d->ION_IOFindNext(address, name), 1);
    EXPECT_EQ(std::string(address), "M0");
    EXPECT_EQ(d->ION_NameFindGE("Sta", address, name), 1);
    EXPECT_EQ(std::string(name), "Start");
    // The key goes to the driver as it is: "2>Sta" sorts before every name.
    EXPECT_EQ(d->ION_NameFindGE("2>Sta", address, name), 1);
    EXPECT_EQ(std::string(name), "Speed");
    EXPECT_EQ(std::string(address), "D100");
}

// CmpIO returns a status and writes the order, -1, 0 or 1, to its last argument. Stations decide
// first, and the addresses matter only when the stations are equal, so "2>junk" against "1>junk"
// still succeeds.
TEST(PLCDriverStations, ComparisonTakesTheStationFirst)
{
    auto d = OpenTestDriver();
    struct Case {
        const char* a;
        const char* b;
        int status;
        int16_t result;
    };
    const Case cases[] = {
        {"2>D100", "1>D200", 1, 1}, {"D100", "1>D0", 1, -1}, // no prefix is station 0
        {"2>junk", "1>junk", 1, 1},                          // different stations: the driver is not asked
        {"1>D5", "1>D7", 1, -1},                             // same station: the driver compares D5 and D7
        {"1>D7", "1>D5", 1, 1},     {"0>D5", "D5", 1, 0},
        {"1>junk", "1>D5", 0, 99}, // the driver refuses; the result stays
    };
    for (const auto& c : cases) {
        // 99 is outside the range of real results, so a refused comparison can be seen to leave
        // the variable alone.
        int16_t result = 99;
        EXPECT_EQ(d->CmpIO(c.a, c.b, result) & 0xFFFF, c.status & 0xFFFF) << c.a << " " << c.b;
        EXPECT_EQ(result, c.result) << c.a << " " << c.b;
    }
}

TEST(PLCDriverMembers, CatalogueConfigurationAndTexts)
{
    auto d = OpenTestDriver();
    CString vendor, display, name, protocol, model;
    EXPECT_EQ(d->GetVendor(vendor), 1);
    EXPECT_EQ(std::string(vendor), "PNF Test");
    EXPECT_EQ(d->GetNoOfProtocols(), 2);
    EXPECT_EQ(d->GetProtocol(1, display, name), 1);
    EXPECT_EQ(std::string(display), "Test Network");
    EXPECT_EQ(std::string(name), "Test Net");
    // Indices count from zero. The search below finds "TS Three" at index 2, and index 3 is
    // already out of range.
    EXPECT_EQ(d->GetPLCModel(0, 3, display, name), 0);
    EXPECT_EQ(std::string(d->GetLastErrorText()), "Index value out of range");
    uint16_t index = 0;
    // The search takes the display text "TS Three", whereas SelectPLCModel below takes the model
    // name "TS-3".
    EXPECT_EQ(d->FindPLCModelUI(0, "TS Three", index), 1);
    EXPECT_EQ(index, 2);
    EXPECT_EQ(d->SelectPLCModel("Test Serial", "TS-3"), 1);
    EXPECT_EQ(d->GetSelectedPLCModel(protocol, model), 1);
    EXPECT_EQ(std::string(protocol), "Test Serial");
    EXPECT_EQ(std::string(model), "TS-3");

    uint32_t version = 0, id = 0;
    EXPECT_EQ(d->GetDriverInfo(name, version, id), 1);
    EXPECT_EQ(std::string(name), "TESTDRV");
    EXPECT_EQ(version, 0x020507u);
    uint16_t v1, v2, v3, v4;
    EXPECT_EQ(d->GetInterfaceVersions(v1, v2, v3, v4), 1);
    EXPECT_EQ(v4, 4);

    // Configuration: pairs, the transaction string (a buffer of its own
    // length), and the parameters one by one.
    EXPECT_EQ(d->StartConfigurationStrings(), 1);
    // Pairs are handed over between the start and end calls. Only Station is set here, yet the
    // transaction string below also lists Variant with the value 0.
    EXPECT_EQ(d->SetConfigurationString("Station", "12"), 1);
    EXPECT_EQ(d->EndConfigurationStrings(), 1);
    CString transaction;
    EXPECT_EQ(d->GetConfigurationTransactionString(transaction), 1);
    EXPECT_EQ(std::string(transaction), "Station=12\nVariant=0\n");
    EXPECT_EQ(d->SetConfigurationTransactionString("Variant=1\n"), 1);
    CString key, value;
    // The transaction string above named Variant alone, and the count is still 2: a partial string
    // does not drop the other key.
    EXPECT_EQ(d->GetNoOfConfigurationStrings(), 2);
    EXPECT_EQ(d->GetConfigurationString(1, key, value), 1);
    EXPECT_EQ(std::string(key) + "=" + std::string(value), "Variant=1");
    EXPECT_EQ(d->GetDriverBinarySizeForTerminal("DRIVER 1"), 1024); // the second image set

    uint16_t port = 0, dataBits = 0, stopBits = 0;
    uint32_t baud = 0;
    char parity = 0;
    EXPECT_EQ(d->GetDefaultSerialCommPar(port, baud, dataBits, stopBits, parity), 1);
    EXPECT_EQ(port, 1);
    EXPECT_EQ(baud, 9600u);
    EXPECT_EQ(parity, 'E');
}

// A driver gets the flag word when it is built, so the word has to be set before each constructor.
// The edition settings are different: they are read when FitsEdition is called.
TEST(PLCDriverEdition, TheFlagWordReachesTheDriverAndFiltersIt)
{
    // The program-wide word starts as all ones and goes to every new driver.
    EXPECT_EQ(GetDriverAppFlags(), 0xFFFFFFFFu);
    {
        PLCDriver d(TestDriverPath());
        // All 32 bits set read as a signed number give -1.
        EXPECT_EQ(d.GetAppFlags(), -1);
        EXPECT_TRUE(d.FitsEdition());
    }
    SetDriverAppFlags(0x02);
    {
        PLCDriver d(TestDriverPath());
        EXPECT_EQ(d.GetAppFlags(), 0x02);
        EXPECT_TRUE(d.FitsEdition());
    }
    // A driver that claims no edition does not fit when it offers MELSEC I/O
    // naming and the main edition's bit is clear ...
    SetDriverAppFlags(0);
    {
        PLCDriver d(TestDriverPath());
        EXPECT_EQ(d.GetAppFlags(), 0);
        EXPECT_FALSE(d.FitsEdition());
        DriverEditionSettings internal;
        internal.internalEdition = true;
        // The same driver object changes its answer from false to true, with no reload and with
        // its flags still 0.
        SetDriverEditionSettings(internal);
        EXPECT_TRUE(d.FitsEdition()); // the internal edition takes every driver
        // The settings are program-wide. Left on the internal edition, they would make the last
        // check pass whatever the driver offers.
        SetDriverEditionSettings(DriverEditionSettings{});
    }
    // ... and fits when it has no such naming.
    PLCDriver withoutOptional(TestDriverWithoutOptionalExportsPath());
    EXPECT_TRUE(withoutOptional.FitsEdition());
}

TEST(PLCDriverEdition, RestrictedDriverListShowsOnlyMatchingDrivers)
{
    DriverEditionSettings restricted;
    restricted.restrictDriverList = true;
    restricted.editionFlags = 0x04;
    SetDriverEditionSettings(restricted);

    SetDriverAppFlags(0x04);
    // Listed because the flags share a bit with the edition: 0x04 & 0x04 is not zero, while 0x01 &
    // 0x04 below is. A new driver is built for each check so that it receives the current word.
    EXPECT_TRUE(PLCDriver(TestDriverPath()).IsListed());
    SetDriverAppFlags(0x01);
    EXPECT_FALSE(PLCDriver(TestDriverPath()).IsListed());
    // As a plain mask, all ones would match 0x04, so this value has to be handled before the bits
    // are compared.
    SetDriverAppFlags(0xFFFFFFFFu); // -1 claims nothing
    EXPECT_FALSE(PLCDriver(TestDriverPath()).IsListed());

    restricted.showAllDrivers = true;
    SetDriverEditionSettings(restricted);
    // The flag word is still all ones, which was refused just above, so showAllDrivers alone
    // brings the driver back.
    EXPECT_TRUE(PLCDriver(TestDriverPath()).IsListed());
}

} // namespace
