// Driver selections, the mapping of combined drivers of older projects and
// the legacy driver table.

#include "drivers/DriverSelection.h"

#include <gtest/gtest.h>

namespace {

// Joins driver, protocol and model with bars so that one comparison covers all three and a
// mismatch shows its part; an empty part still leaves its bar.
std::string text(const DriverSelection& s)
{
    return std::string(s.GetDriver()) + "|" + std::string(s.GetProtocol()) + "|" + std::string(s.GetModel());
}

// The driver is replaced on construction, chosen by the pair of driver and protocol; the model has
// no say and passes through.
TEST(DriverSelection, CombinedDriversOfOlderProjectsAreMapped)
{
    struct Case {
        const char* driver;
        const char* protocol;
        const char* mapped;
    };
    // DRVAD splits by protocol into DRVAA, DRVAB, DRVAC or cpulink, and keeps its own name for a
    // protocol without a mapping. The last row shows that a driver that is not a combined one
    // stays as it is, even with a protocol that DRVAD would map.
    const Case cases[] = {
        {"DRVAD", "Melsec A PB", "DRVAB"},
        {"drvad", "melsec fx cpu", "cpulink"},
        {"DRVAD", "Melsec A CPU", "DRVAA"},
        {"DRVAD", "Melsec A C24", "DRVAC"},
        {"DRVAD", "Other", "DRVAD"},
        {"DRVAE", "sis7mpi", "DRVAH"},
        {"DRVAE", "SIS7DP", "DRVAI"},
        {"DRVAJ", "Allen Bradley DF1", "DRVAK"},
        {"DRVAJ", "allen bradley df1", "DRVAJ"}, // this protocol compares exactly
        {"cpulink", "Melsec A CPU", "cpulink"},
    };
    for (const auto& c : cases) {
        DriverSelection s(c.driver, c.protocol, "model");
        EXPECT_EQ(std::string(s.GetDriver()), c.mapped) << c.driver << " " << c.protocol;
        // The protocol keeps the spelling it was given: "melsec fx cpu" matches in lower case and
        // is not rewritten to the table's form.
        EXPECT_EQ(std::string(s.GetProtocol()), c.protocol);
        EXPECT_EQ(std::string(s.GetModel()), "model");
    }

    // Copies and assignments map too; equality is exact.
    DriverSelection a("DRVAE", "SIS5PG", "S5PG_ENG");
    DriverSelection b;
    // The constructor has already turned DRVAE with SIS5PG into DRVAF, so the assignment must hand
    // on the mapped driver.
    b = a;
    EXPECT_EQ(text(b), "DRVAF|SIS5PG|S5PG_ENG");
    EXPECT_TRUE(a == b);
    EXPECT_TRUE(DriverSelection("x", "p", "m") != DriverSelection("X", "p", "m"));
    // Going through a reference makes the next statement a self-assignment, which must leave the
    // three texts intact.
    const DriverSelection& self = b;
    b = self;
    EXPECT_EQ(text(b), "DRVAF|SIS5PG|S5PG_ENG");
}

TEST(DriverSelection, LegacyLookUpsOfASelection)
{
    // The protocol and model are in another case than the table's; the lookup still finds the
    // record, and the table name comes back as "MelsecA2A".
    DriverSelection a2a("DRVAA", "melsec a cpu", "melseca2a");
    EXPECT_EQ(a2a.GetLegacyModelId(), 10);
    EXPECT_EQ(std::string(a2a.GetLegacyModelTableName()), "MelsecA2A");
    EXPECT_EQ(a2a.IsLegacyC24(), 0);

    // The language is part of the model name here: S5PG_GER gives id 36 with variant 1, and the
    // variant has its own text.
    DriverSelection german("DRVAF", "SIS5PG", "S5PG_GER");
    EXPECT_EQ(german.GetLegacyModelId(), 36);
    EXPECT_EQ(german.GetLegacyModelVariant(), 1);
    EXPECT_EQ(std::string(german.GetLegacyModelText()), "German");

    EXPECT_EQ(DriverSelection("DRVAC", "Melsec A C24", "MelsecA1S").IsLegacyC24(), 1);
    EXPECT_EQ(DriverSelection("DRVAI", "SIS7DP", "x").IsLegacyProfibus(), 1); // the first record wins
    EXPECT_EQ(DriverSelection("DRVAI", "SIS7DP", "S7_SIMATIC_GER").GetLegacyModelVariant(), 1);

    // Not in the table, or only by an older name form of the model.
    DriverSelection other("DRVAA", "Melsec A CPU", "A2A");
    // Id 0 and an empty text mean that no record was found. "A2A" resembles the table's
    // "MelsecA2A", but a selection is matched by the table name.
    EXPECT_EQ(other.GetLegacyModelId(), 0);
    EXPECT_EQ(std::string(other.GetLegacyModelText()), "");
    EXPECT_EQ(DriverSelection("testdrv", "Test Serial", "TS-1").IsLegacyProfibus(), 0);
    // A selection without a model finds nothing, although some name fields
    // of the table are empty.
    EXPECT_EQ(DriverSelection("cpulink", "Melsec FX CPU", "").GetLegacyModelId(), 0);
}

TEST(DriverSelection, LegacyModelIdsAndNames)
{
    struct Case {
        const char* name;
        int id;
    };
    // Several forms of a name lead to one id, without regard to case. The way back gives the
    // table's name, so it is no round trip: "simatic_s7" gives 37, and 37 gives "S7_SIMATIC_ENG".
    const Case cases[] = {
        {"a2a/s", 10},        {"ASERIES", 1},     {"FX", 21},
        {"Melsec_FX0n", 23},  {"SIMATIC_S5", 36}, {"simatic_s7", 37},
        {"AllenBradley", 38}, {"MELSEC_QNA", 35}, {"", 0}, // an empty name finds nothing
        {"nothing", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FindLegacyModelId(c.name), c.id) << '"' << c.name << '"';
    EXPECT_EQ(FindLegacyModelId(nullptr), 0);
    EXPECT_EQ(std::string(GetLegacyModelName(37)), "S7_SIMATIC_ENG");
    EXPECT_EQ(std::string(GetLegacyModelName(4)), "MelsecA3N");
    // An id without a record gives an empty name, although its neighbour 4 has one.
    EXPECT_EQ(std::string(GetLegacyModelName(5)), "");
}

TEST(DriverSelection, LegacySelections)
{
    // The second argument is the variant: 0 gives the English model of id 37 and 1 the German one.
    // The third asks for a C24 record, as with id 3 below.
    EXPECT_EQ(text(FindLegacySelection(37, 0, 0, 0)), "DRVAI|SIS7DP|S7_SIMATIC_ENG");
    EXPECT_EQ(text(FindLegacySelection(37, 1, 0, 1)), "DRVAI|SIS7DP|S7_SIMATIC_GER");
    EXPECT_EQ(text(FindLegacySelection(3, 0, 1, 0)), "DRVAC|Melsec A C24|MelsecA2N");
    EXPECT_EQ(text(FindLegacySelection(25, 0, 0, 0)), "cpulink|Melsec FX CPU|FX2n");
    EXPECT_EQ(text(FindLegacySelection(35, 0, 0, 0)), "DRVAL|Melsec Q CPU|MELSEC_QnA");
    EXPECT_TRUE(FindLegacySelection(25, 0, 1, 0).IsEmpty()); // no C24 record has FX models
    EXPECT_TRUE(FindLegacySelection(37, 2, 0, 0).IsEmpty());

    // This form takes the variant's text in place of its number and ignores case. A text that no
    // record of the model has gives an empty selection, not another language.
    EXPECT_EQ(text(FindLegacySelectionByText(36, "german", 0, 1)), "DRVAG|SIS5DP|S5DP_GER");
    EXPECT_EQ(text(FindLegacySelectionByText(38, "", 0, 0)), "DRVAK|Allen Bradley DF1|MicroLogix");
    EXPECT_TRUE(FindLegacySelectionByText(36, "French", 0, 0).IsEmpty());
}

} // namespace
