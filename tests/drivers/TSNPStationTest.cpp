// TSNP station prefixes against a project's network and port settings.

#include "drivers/TSNPStation.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// Stands in for the project's settings. It installs itself on construction and puts the previous
// object back on destruction, so a local instance covers exactly one test. The defaults describe a
// working network, and a test switches off single fields to see which one a rule depends on.
class FakeTSNPSettings : public TSNPSettings {
public:
    FakeTSNPSettings() { previous_ = SetTSNPSettings(this); }
    ~FakeTSNPSettings() override { SetTSNPSettings(previous_); }

    bool HasNetServices() const override { return netServices; }
    bool HasTSNPClient() const override { return client; }
    bool IsTSNPClientEnabled() const override { return enabled; }
    CString GetServerEntry(int station) const override
    {
        auto it = servers.find(station);
        // A station without an entry gives an empty text, which the validity check takes as not
        // configured.
        return it == servers.end() ? CString() : it->second;
    }
    int GetDefaultStation() const override { return defaultStation; }
    // Controller 1 reads the first flag; any other number reads the second.
    bool IsControllerPortNone(int controller) const override { return controller == 1 ? plcPortNone : plc2PortNone; }

    bool netServices = true;
    bool client = true;
    bool enabled = true;
    std::map<int, CString> servers{{1, "10.0.0.1"}, {3, "10.0.0.3"}, {16, "10.0.0.16"}, {17, "10.0.0.17"}};
    int defaultStation = 0;
    bool plcPortNone = false;
    bool plc2PortNone = false;

private:
    TSNPSettings* previous_ = nullptr;
};

TEST(TSNPStation, SplitStationPrefix)
{
    struct Case {
        const char* text;
        bool result;
        const char* address;
        const char* station;
    };
    const Case cases[] = {
        {"3>D100", true, "D100", "3"}, {"D100", false, "D100", "(untouched)"}, {">D100", true, "D100", ""},
        {"1>2>X", true, "2>X", "1"},   {"", false, "", "(untouched)"},
    };
    for (const auto& c : cases) {
        // The marker separates "not written" from "written as empty": ">D100" sets the station to
        // "", while "D100" leaves it alone. The address is written in both cases.
        CString address = "(untouched)", station = "(untouched)";
        EXPECT_EQ(SplitStationPrefix(c.text, &address, &station), c.result) << c.text;
        EXPECT_EQ(std::string(address), c.address) << c.text;
        EXPECT_EQ(std::string(station), c.station) << c.text;
    }
    EXPECT_TRUE(SplitStationPrefix("3>D1", nullptr, nullptr)); // outputs may be left out
}

// Stations above 0 need the client service and a server entry, station 0 needs the controller's
// port, and all of them need network services. The settings are changed step by step, so the order
// of the blocks matters.
TEST(TSNPStation, StationValidity)
{
    FakeTSNPSettings s;
    EXPECT_TRUE(IsValidTSNPStation(1, 1));
    EXPECT_TRUE(IsValidTSNPStation(16, 2));
    EXPECT_FALSE(IsValidTSNPStation(2, 1));  // no server entry
    EXPECT_FALSE(IsValidTSNPStation(17, 1)); // beyond the 16 servers, even with an entry
    EXPECT_FALSE(IsValidTSNPStation(-1, 1));
    EXPECT_TRUE(IsValidTSNPStation(0, 1));

    // Station 0 needs the controller's port.
    s.plcPortNone = true;
    EXPECT_FALSE(IsValidTSNPStation(0, 1));
    EXPECT_TRUE(IsValidTSNPStation(0, 2));
    s.plc2PortNone = true;
    EXPECT_FALSE(IsValidTSNPStation(0, 2));
    // Both ports are given back, so that station 0 can show below that it does not depend on the
    // client service.
    s.plcPortNone = s.plc2PortNone = false;

    // A disabled client service makes every station above 0 invalid.
    s.enabled = false;
    EXPECT_FALSE(IsValidTSNPStation(1, 1));
    EXPECT_TRUE(IsValidTSNPStation(0, 1));
    s.enabled = true;
    s.client = false;
    EXPECT_FALSE(IsValidTSNPStation(1, 1));

    // Without network services (or without a project) nothing is valid.
    s.netServices = false;
    EXPECT_FALSE(IsValidTSNPStation(0, 1));
    {
        // The setter returns the object it replaces. Handing it back keeps the fake installed
        // until its own destructor runs.
        TSNPSettings* held = SetTSNPSettings(nullptr);
        EXPECT_FALSE(IsValidTSNPStation(0, 1));
        SetTSNPSettings(held);
    }
}

// The number read from the text must also pass the station check: "2" has no server entry and "17"
// is past the last server. Station 0 is accepted only as the exact text "0", so "x3" and "" cannot
// pass for it.
TEST(TSNPStation, StationTexts)
{
    FakeTSNPSettings s;
    struct Case {
        const char* text;
        bool valid;
    };
    const Case cases[] = {
        {"0", true},
        {"3", true},
        {"3x", true},  // leading digits count
        {"00", false}, // converts to 0 but is not "0"
        {"2", false},
        {"17", false},
        {"x3", false},
        {"", false},
        {"-1", false},
        {" 3", false},
        {"99999999999999999999", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsValidTSNPStationText(c.text, 1), c.valid) << '"' << c.text << '"';
    EXPECT_FALSE(IsValidTSNPStationText(nullptr, 1));
}

// A refused call leaves the result as it was, which the marker text shows after the refusals.
TEST(TSNPStation, AddingPrefixes)
{
    FakeTSNPSettings s;
    CString result = "(untouched)";
    EXPECT_FALSE(AddStationPrefix("3", "2>D100", result, 1)); // already has a prefix
    EXPECT_EQ(std::string(result), "(untouched)");
    EXPECT_FALSE(AddStationPrefix("3", "", result, 1));
    EXPECT_FALSE(AddStationPrefix("2", "D100", result, 1)); // station not configured
    EXPECT_EQ(std::string(result), "(untouched)");
    EXPECT_TRUE(AddStationPrefix("3", "D100", result, 1));
    EXPECT_EQ(std::string(result), "3>D100");

    // The project's default station, only while the client service is on.
    CTSNPStation station;
    CString text;
    // Station 0 is valid as a station but counts as no default, so there is no text to give.
    EXPECT_FALSE(station.GetDefaultStationText(text)); // default 0: none
    s.defaultStation = 16;
    EXPECT_TRUE(station.GetDefaultStationText(text));
    EXPECT_EQ(std::string(text), "16");
    // The default 16 is turned into text and joined with '>' to the address: "16>M4".
    EXPECT_TRUE(station.AddDefaultStationPrefix("M4", result, 2));
    EXPECT_EQ(std::string(result), "16>M4");
    s.enabled = false;
    // -5 is no station number, so finding it afterwards proves that the failed call wrote nothing.
    int number = -5;
    EXPECT_FALSE(GetDefaultTSNPStation(number));
    EXPECT_EQ(number, -5);
    EXPECT_FALSE(station.AddDefaultStationPrefix("M4", result, 2));
}

} // namespace
