// What every controller driver library answers alike, checked against each
// library's own catalogue, images and export set.

#include "drivers/PLCDriver.h"
#include "tests/driverdlls/LoadedDriver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Puts the same three sets of checks to five driver libraries: their catalogue of names, their
// terminal images and their exports. Each row of kDrivers holds what one library must answer, and
// the instantiation at the end turns every row into its own group of tests. Each test loads the
// library named by the row's path and shares nothing with the others. Where a call must fail, its
// error code is read straight afterwards. Another driver needs only another row.
struct Model {
    const char* name;
    const char* display;
};

// Rows are filled in by position, so a field added or moved here must be changed in every row; two
// neighbours of the same type would swap without a compiler error. title serves both as the gtest
// name, which allows only letters, digits and underscores, and as the file title expected from the
// wrapper.
struct DriverRow {
    const char* title;
    const char* path;
    const char* brand;
    const char* protocol;
    const char* protocolDisplay;
    std::vector<Model> models;
    const char* driverName; // with the default configuration
    uint32_t driverId;
    // For example, 0x030A0D is version 3.10.13. Each part has one byte, so minor and build cannot
    // go above 255.
    uint32_t version;                                         // major * 65536 + minor * 256 + build
    int32_t defaultSize, smallSize, driver1Size, driver2Size; // 0: no image
    bool getAppFlags, supportsMelsec, supportsMXChange;       // exported by plain name
};

const DriverRow kDrivers[] = {
    {"servolink",
     PNF_SERVOLINK,
     "MELSERVO",
     "MR-J2-C-S100",
     "MR-J2-C-S100",
     {{"MR-J2-C-S100", "MR-J2-C-S100"}, {"MR-J2-CP-S100", "MR-J2-CP"}, {"MR-J2-CL-S100", "MR-J2-CL"}},
     "MRJ2 C & CL",
     0x01000116,
     0x030A0D,
     65534,
     0,
     32768,
     32766,
     false,
     true,
     false},
    {"invlink",
     PNF_INVLINK,
     "FREQROL",
     "FR-A",
     "FR-A",
     {{"FR-A", "FR-A"}, {"FR-E", "FR-E"}, {"FR-S", "FR-S"}},
     "FR-A",
     0x02000108,
     0x030A04,
     65534,
     133911,
     32768,
     32766,
     true,
     false,
     false},
    {"lanlink",
     PNF_LANLINK,
     "MELSEC",
     "Melsec QnA E71",
     "QnA/Q E71 Ethernet",
     {{"Melsec_QnA", "QnA Series"}, {"MELSEC_Q", "Q Series"}},
     "QnA/Q-SERIES (E71) UDP",
     0x0100010F,
     0x030704,
     65534,
     0,
     32768,
     32766,
     false,
     true,
     false},
    {"cpulink",
     PNF_CPULINK,
     "MELSEC",
     "Melsec FX CPU",
     "FX CPU Protocol",
     {{"MelsecFXn", "FX Series"},
      {"MelsecFX0", "FX0"},
      {"Melsec_FX0n", "FX0N"},
      {"FX0s", "FX0S"},
      {"FX1n", "FX1N"},
      {"FX1s", "FX1S"},
      {"MelsecFX2", "FX"},
      {"Melsec_FX2C", "FX2C"},
      {"FX2n", "FX2N"},
      {"FXu", "FXU"}},
     "FX-SERIES (CPU)",
     0x01000102,
     0x030401,
     39081,
     138779,
     27949,
     27949,
     false,
     true,
     true},
    {"buslink",
     PNF_BUSLINK,
     "MELSEC",
     "Melsec Q DP",
     "QnA Profibus DP",
     {{"MelsecQ", "QnA Series"}},
     "QnA Profibus DP",
     0x0100010D,
     0x030103,
     34203,
     0,
     22803,
     22803,
     false,
     true,
     true},
};

// The class is empty because TestWithParam already supplies GetParam.
class DriverFamily : public ::testing::TestWithParam<DriverRow> {};

TEST_P(DriverFamily, CatalogueNamesProtocolAndModels)
{
    const DriverRow& r = GetParam();
    LoadedDriver d(r.path);
    char a[256] = {}, b[256] = {};
    ASSERT_EQ(d.Fn<ld_GetVendor_fn>("ld_GetVendor")(d.h, a, sizeof a), 1);
    EXPECT_STREQ(a, "MITSUBISHI");
    ASSERT_EQ(d.Fn<ld_GetBrandName_fn>("ld_GetBrandName")(d.h, a, sizeof a), 1);
    EXPECT_STREQ(a, r.brand);
    EXPECT_EQ(d.Fn<ld_GetNoOfProtocols_fn>("ld_GetNoOfProtocols")(d.h), 1);
    // The display name comes out first and the internal name second; the models below follow the
    // same order.
    ASSERT_EQ(d.Fn<ld_GetProtocol_fn>("ld_GetProtocol")(d.h, 0, a, sizeof a, b, sizeof b), 1);
    EXPECT_STREQ(a, r.protocolDisplay);
    EXPECT_STREQ(b, r.protocol);

    auto getModel = d.Fn<ld_GetPLCModel_fn>("ld_GetPLCModel");
    auto findModel = d.Fn<ld_FindPLCModel_fn>("ld_FindPLCModel");
    ASSERT_EQ(d.Fn<ld_GetNoOfPLCModels_fn>("ld_GetNoOfPLCModels")(d.h, 0), int16_t(r.models.size()));
    for (size_t i = 0; i < r.models.size(); ++i) {
        ASSERT_EQ(getModel(d.h, 0, uint16_t(i), a, sizeof a, b, sizeof b), 1);
        EXPECT_STREQ(a, r.models[i].display);
        EXPECT_STREQ(b, r.models[i].name);
        // 99 is beyond every catalogue here, so a search that reports success without setting the
        // index is noticed, even for model 0.
        uint16_t index = 99;
        ASSERT_EQ(findModel(d.h, 0, r.models[i].name, &index), 1);
        EXPECT_EQ(index, i);
    }
    // The number of models is the first index past the end.
    EXPECT_EQ(getModel(d.h, 0, uint16_t(r.models.size()), a, sizeof a, b, sizeof b), 0);
    EXPECT_EQ(d.Error(), LD_ERR_INDEX_OUT_OF_RANGE);
    // Names must match in case. This works as a test because the first model of each row contains
    // a capital letter.
    std::string lower = r.models[0].name;
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    uint16_t index = 0;
    EXPECT_EQ(findModel(d.h, 0, lower.c_str(), &index), 0);
    EXPECT_EQ(d.Error(), LD_ERR_NAME_NOT_FOUND);

    // ld_Init leaves protocol 0 and model 0 selected.
    ASSERT_EQ(d.Fn<ld_GetSelectedPLCModel_fn>("ld_GetSelectedPLCModel")(d.h, a, sizeof a, b, sizeof b), 1);
    // Here both texts are internal names, unlike the display names the catalogue gives first.
    EXPECT_STREQ(a, r.protocol);
    EXPECT_STREQ(b, r.models[0].name);

    uint32_t version = 0, id = 0;
    EXPECT_EQ(d.DriverName(&version, &id), r.driverName);
    EXPECT_EQ(version, r.version);
    EXPECT_EQ(id, r.driverId);
    uint16_t v[4] = {};
    ASSERT_EQ(d.Fn<ld_GetInterfaceVersions_fn>("ld_GetInterfaceVersions")(d.h, &v[0], &v[1], &v[2], &v[3]), 1);
    EXPECT_EQ(std::vector<uint16_t>(v, v + 4), std::vector<uint16_t>({1, 1, 1, 1}));
}

TEST_P(DriverFamily, CarriesOneImagePerTerminalFamily)
{
    const DriverRow& r = GetParam();
    LoadedDriver d(r.path);
    auto supports = d.Fn<ld_GetDriverSupportsTerminal_fn>("ld_GetDriverSupportsTerminal");
    struct Family {
        const char* name;
        int32_t size;
        bool served;
    };
    // Being supported and having an image are separate matters: "K-series" is served but has no
    // image and so gives size 0. A null name selects the default image. "driver 1" in small
    // letters is unknown.
    const Family families[] = {
        {nullptr, r.defaultSize, false},
        {"K-series", 0, true},
        {"K50 v1.0", r.smallSize, r.smallSize != 0},
        {"DRIVER 1", r.driver1Size, true},
        {"DRIVER 2", r.driver2Size, true},
        {"driver 1", 0, false},
    };
    for (const Family& f : families) {
        // The null entry is there only for the size check, so its served value is not used.
        if (f.name) {
            EXPECT_EQ(supports(d.h, f.name), f.served ? 1 : 0) << f.name;
        }
        EXPECT_EQ(d.SizeFor(f.name), f.size) << (f.name ? f.name : "null");
        if (f.size == 0) {
            EXPECT_EQ(d.Error(), LD_ERR_RESOURCE_MISSING) << f.name;
        }
    }
    EXPECT_EQ(d.Fn<ld_GetDriverBinarySize_fn>("ld_GetDriverBinarySize")(d.h), r.defaultSize);

    // Binary images begin with the version bytes; the last byte can be read,
    // the byte behind it cannot.
    auto read = d.Fn<ld_GetDriverBinaryForTerminal_fn>("ld_GetDriverBinaryForTerminal");
    // The cast gives all three entries one type; a bare nullptr beside string literals would leave
    // the list's type undeduced.
    for (const char* family : {static_cast<const char*>(nullptr), "DRIVER 1", "DRIVER 2"}) {
        unsigned char head[3] = {};
        ASSERT_EQ(read(d.h, family, head, 0, 3), 1);
        // The three bytes are major, minor and build, put together just as in the row: 3, 10 and
        // 13 give 0x030A0D.
        EXPECT_EQ(head[0] * 65536u + head[1] * 256u + head[2], r.version) << (family ? family : "null");
        int32_t size = d.SizeFor(family);
        // The last two arguments are offset and length, so size - 1 reads the final byte and size
        // lies just past the end.
        EXPECT_EQ(read(d.h, family, head, uint32_t(size - 1), 1), 1);
        EXPECT_EQ(read(d.h, family, head, uint32_t(size), 1), 0);
        EXPECT_EQ(d.Error(), LD_ERR_INDEX_OUT_OF_RANGE);
    }
    // Only some drivers carry this image. It is text that begins with "S0" instead of version
    // bytes, and it is read whole in one call.
    if (r.smallSize) {
        std::string text(size_t(r.smallSize), '\0');
        ASSERT_EQ(read(d.h, "K50 v1.0", reinterpret_cast<unsigned char*>(text.data()), 0, uint32_t(r.smallSize)), 1);
        EXPECT_EQ(text.substr(0, 2), "S0");
    }
}

TEST_P(DriverFamily, ExportsTheInterfaceUnderItsPlainNamesOnly)
{
    const DriverRow& r = GetParam();
    LoadedDriver d(r.path);
    EXPECT_EQ(d.Has("ld_GetAppFlags"), r.getAppFlags);
    EXPECT_EQ(d.Has("ld_SupportsMelsecIONaming"), r.supportsMelsec);
    EXPECT_EQ(d.Has("ld_SupportsMXChange"), r.supportsMXChange);
    // None of the five libraries may export these names, so they need no column in the table.
    for (const char* never : {"ld_SetAppFlags", "ld_SupportsKewIONaming", "ld_TerminalSupportsLoadableDrivers"})
        EXPECT_FALSE(d.Has(never)) << never;
    for (const char* always : {"ld_Init", "ld_ValidateIO", "ld_GetDefaultClockIO", "ld_ShowHelp"})
        EXPECT_TRUE(d.Has(always)) << always;

    // The program's wrapper binds it.
    PLCDriver wrapper(r.path);
    ASSERT_TRUE(wrapper.IsValid()) << r.title;
    EXPECT_EQ(wrapper.GetFileTitle(), r.title);
    // The text starts out filled, so a call that leaves it untouched is noticed.
    CString clock = "x";
    EXPECT_EQ(wrapper.GetDefaultClockIO(clock), 1);
    EXPECT_EQ(clock, "");
}

// The title replaces gtest's running number in the test names, so a failure shows which driver it
// belongs to.
INSTANTIATE_TEST_SUITE_P(Drivers, DriverFamily, ::testing::ValuesIn(kDrivers),
                         [](const ::testing::TestParamInfo<DriverRow>& row) { return std::string(row.param.title); });

} // namespace
