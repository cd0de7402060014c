/*
 * Translates between the driver, protocol and model names of a selection and the ids, variants and
 * flags that older projects use for the same controllers. The constant tables hold the knowledge:
 * a record ties a driver and protocol to a model table and to its C24 and DP flags. Look-ups run
 * from a selection to its record and model, or from an id with variant and flags to a new
 * selection. The first hit wins in both directions, so the order of the rows matters. Selections
 * built from names, copied or assigned pass through MapLegacyDriver, so these look-ups meet the
 * split driver names.
 */
#include "drivers/DriverSelection.h"

#include "drivers/DriverManager.h"
#include "drivers/PLCDriver.h"

#include <cstring>
#include <memory>

#include <strings.h>

namespace {

// Rows may share an id, and the variant then tells them apart: 36 with variant 0 is the English S5
// row, 36 with variant 1 the German one.
struct LegacyModel {
    // Unused places hold "", which sameName refuses, so the padding cannot match a search.
    const char* names[4]; // the first is the model's internal name in the driver
    int id;
    uint16_t variant;
    const char* variantText;
};

const LegacyModel kModelsA[] = {
    {{"MelsecA", "Melsec_A", "ASERIES", "A0J2"}, 1, 0, ""},
    {{"MelsecA1N", "Melsec_A1N", "ASERIES", "A1"}, 2, 0, ""},
    {{"MelsecA2N", "Melsec_A2N", "A2", "A2/S"}, 3, 0, ""},
    {{"MelsecA3N", "Melsec_A3N", "A3", ""}, 4, 0, ""},
    {{"MelsecA1S", "Melsec_A1S", "A1S", ""}, 6, 0, ""},
    {{"MelsecA1SS1", "Melsec_A1SS1", "A1S-S1", ""}, 7, 0, ""},
    {{"MelsecA2S", "Melsec_A2S", "A2S", ""}, 8, 0, ""},
    {{"MelsecA2A", "Melsec_A2A", "A2A", "A2A/S"}, 10, 0, ""},
    {{"MelsecA2AS1", "Melsec_A2AS1", "A2A-S1", ""}, 11, 0, ""},
    {{"MelsecA3A", "Melsec_A3A", "A3A", ""}, 12, 0, ""},
    {{"MelsecA2AS", "Melsec_A2AS", "A2AS", ""}, 14, 0, ""},
    {{"MelsecA2C", "Melsec_A2C", "A2C", ""}, 16, 0, ""},
    {{"MelsecA3H", "Melsec_A3H", "", ""}, 18, 0, ""},
    {{"MelsecA3M", "Melsec_A3M", "", ""}, 19, 0, ""},
};
const LegacyModel kModelsFX[] = {
    {{"MelsecFX0", "Melsec_FX0", "FX0", ""}, 20, 0, ""},
    {{"Melsec_FX0n", "FX0N", "", ""}, 23, 0, ""},
    {{"MelsecFX2", "Melsec_FX2", "FX", "FX2"}, 21, 0, ""},
    {{"Melsec_FX2C", "", "", ""}, 24, 0, ""},
    {{"FX2n", "", "", ""}, 25, 0, ""},
    {{"MelsecFXn", "Melsec_FXn", "FXSERIES", ""}, 22, 0, ""},
};
const LegacyModel kModelsQnA[] = {
    {{"MELSEC_QnA", "", "", ""}, 35, 0, ""},
};
const LegacyModel kModelsS5PG[] = {
    {{"S5PG_ENG", "SIMATIC_S5", "", ""}, 36, 0, "English"},
    {{"S5PG_GER", "SIMATIC_S5", "", ""}, 36, 1, "German"},
};
const LegacyModel kModelsS5DP[] = {
    {{"S5DP_ENG", "SIMATIC_S5", "", ""}, 36, 0, "English"},
    {{"S5DP_GER", "SIMATIC_S5", "", ""}, 36, 1, "German"},
};
const LegacyModel kModelsS7DP[] = {
    {{"S7_SIMATIC_ENG", "S7_SIMATIC", "SIMATIC_S7", ""}, 37, 0, "IEC"},
    {{"S7_SIMATIC_GER", "S7_SIMATIC", "SIMATIC_S7", ""}, 37, 1, "SIMATIC"},
};
const LegacyModel kModelsDF1[] = {
    {{"MicroLogix", "AllenBradley", "", ""}, 38, 0, ""},
    {{"SLC", "AllenBradley", "", ""}, 38, 0, ""},
};

// Pairs a model array with its length, because the arrays differ in size and the records need one
// type for them.
struct ModelTable {
    const LegacyModel* models;
    size_t count;
};

template <size_t N>
constexpr ModelTable table(const LegacyModel (&m)[N])
{
    // N comes from the array's type, so a table that gains a row needs no count changed by hand.
    return {m, N};
}

// The seven tables in their order (the order of the name look-ups).
const ModelTable kTables[] = {table(kModelsA),    table(kModelsFX),   table(kModelsQnA), table(kModelsS5PG),
                              table(kModelsS5DP), table(kModelsS7DP), table(kModelsDF1)};

// Driver and protocol form the key of a record; the description takes no part in the look-ups
// below.
struct LegacyRecord {
    const char* driver;
    const char* protocol;
    const char* description;
    ModelTable models;
    int c24;
    int dp;
};

// Several rows may fit one search. DRVAI with SIS7DP stands twice: a search by names meets the row
// with dp 1 first, while a search for id 37 with dp 0 passes over that row and takes the second.
const LegacyRecord kRecords[] = {
    {"DRVAA", "Melsec A CPU", "A CPU Protocol", table(kModelsA), 0, 0},
    {"DRVAC", "Melsec A C24", "A C24 Protocol", table(kModelsA), 1, 0},
    {"DRVAB", "Melsec A DP", "A ProfiBus", table(kModelsA), 0, 1},
    {"cpulink", "Melsec FX CPU", "FX CPU Protocol", table(kModelsFX), 0, 0},
    {"DRVAL", "Melsec Q CPU", "Q CPU Protocol", table(kModelsQnA), 0, 0},
    {"DRVAL", "Melsec QnA CPU", "QnA CPU Protocol", table(kModelsQnA), 0, 0},
    {"DRVAL", "Melsec QnA/Q CPU", "QnA/Q CPU Protocol", table(kModelsQnA), 0, 0},
    {"DRVAF", "SIS5PG", "Simatic S5 PG", table(kModelsS5PG), 0, 0},
    {"DRVAG", "SIS5DP", "Profibus S5", table(kModelsS5DP), 0, 1},
    {"DRVAI", "SIS7DP", "Profibus S7", table(kModelsS7DP), 0, 1},
    {"DRVAI", "SIS7DP", "Profibus S7", table(kModelsS7DP), 0, 0},
    {"DRVAK", "Allen Bradley DF1", "Allen Bradley DF1", table(kModelsDF1), 0, 0},
};

// Names compare without regard to case; an empty name never matches.
bool sameName(const char* a, const char* b) { return *a && *b && strcasecmp(a, b) == 0; }

bool recordMatches(const LegacyRecord& r, const DriverSelection& s)
{
    return sameName(r.driver, s.GetDriver()) && sameName(r.protocol, s.GetProtocol());
}

// The first model of the records of the selection whose first name is the
// selection's model.
const LegacyModel* findSelectedModel(const DriverSelection& s)
{
    // A record that fits but lacks the model does not end the search, since a later record may
    // have the same driver and protocol.
    for (const LegacyRecord& r : kRecords) {
        if (!recordMatches(r, s))
            continue;
        for (size_t i = 0; i < r.models.count; ++i)
            if (sameName(r.models.models[i].names[0], s.GetModel()))
                return &r.models.models[i];
    }
    return nullptr;
}

// Ignores the model, so the C24 and DP flags are found even for a model that the tables do not
// list.
const LegacyRecord* findSelectedRecord(const DriverSelection& s)
{
    for (const LegacyRecord& r : kRecords)
        if (recordMatches(r, s))
            return &r;
    return nullptr;
}

// Serves the look-ups by variant number and by variant text. Id 36, c24 0, dp 1 and variant 1 pass
// over DRVAB, whose flags fit but whose models lack id 36, and give DRVAG, SIS5DP, S5DP_GER.
template <typename Match>
DriverSelection findSelection(int id, int c24, int dp, Match variantMatches)
{
    for (const LegacyRecord& r : kRecords) {
        if (r.c24 != c24 || r.dp != dp)
            continue;
        for (size_t i = 0; i < r.models.count; ++i) {
            const LegacyModel& m = r.models.models[i];
            // Id 38 with variant 0 fits both DF1 rows; MicroLogix is returned because it stands
            // before SLC.
            if (m.id == id && variantMatches(m))
                return DriverSelection(r.driver, r.protocol, m.names[0]);
        }
    }
    return DriverSelection();
}

} // namespace

DriverSelection::DriverSelection(const char* driver, const char* protocol, const char* model)
    : driver_(driver), protocol_(protocol), model_(model)
{
    MapLegacyDriver();
}

DriverSelection::DriverSelection(const DriverSelection& other)
    : driver_(other.driver_), protocol_(other.protocol_), model_(other.model_)
{
    // Mapping a second time changes nothing, as no driver that kSplits maps to is itself a
    // combined name.
    MapLegacyDriver();
}

DriverSelection& DriverSelection::operator=(const DriverSelection& other)
{
    if (this == &other)
        return *this;
    driver_ = other.driver_;
    protocol_ = other.protocol_;
    model_ = other.model_;
    MapLegacyDriver();
    return *this;
}

bool DriverSelection::operator==(const DriverSelection& other) const
{
    // Stricter than the table look-ups: "drvaa" and "DRVAA" make unequal selections but find the
    // same record.
    return driver_ == other.driver_ && protocol_ == other.protocol_ && model_ == other.model_;
}

void DriverSelection::MapLegacyDriver()
{
    struct Split {
        const char* combined;
        const char* protocol;
        const char* driver;
        // True asks for the protocol in the same case, so DRVAJ with "allen bradley df1" stays
        // unmapped.
        bool exactProtocol;
    };
    static const Split kSplits[] = {
        {"DRVAD", "Melsec A CPU", "DRVAA", false},     {"DRVAD", "Melsec FX CPU", "cpulink", false},
        {"DRVAD", "Melsec A C24", "DRVAC", false},     {"DRVAD", "Melsec A PB", "DRVAB", false},
        {"DRVAE", "SIS5PG", "DRVAF", false},           {"DRVAE", "SIS5DP", "DRVAG", false},
        {"DRVAE", "SIS7MPI", "DRVAH", false},          {"DRVAE", "SIS7DP", "DRVAI", false},
        {"DRVAJ", "Allen Bradley DF1", "DRVAK", true},
    };
    for (const Split& s : kSplits) {
        // A combined driver may fill several rows, so a wrong protocol moves on to the next one:
        // DRVAD with "Melsec FX CPU" fails on the first row and becomes cpulink on the second. A
        // protocol found in no row leaves the driver as it was.
        if (driver_.CompareNoCase(s.combined) != 0)
            continue;
        bool protocolMatches = s.exactProtocol ? protocol_ == s.protocol : protocol_.CompareNoCase(s.protocol) == 0;
        if (protocolMatches) {
            driver_ = s.driver;
            return;
        }
    }
}

bool DriverSelection::IsAvailable() const
{
    if (driver_.IsEmpty() || protocol_.IsEmpty() || model_.IsEmpty())
        return false;
    // The driver is really opened and dropped again on return, so the answer costs a full open
    // each time.
    std::unique_ptr<PLCDriver> driver = OpenSelectedDriver(*this, 0);
    return driver != nullptr;
}

int DriverSelection::GetLegacyModelId() const
{
    const LegacyModel* m = findSelectedModel(*this);
    // Ids in the tables start at 1, so 0 is free to mean that the model is not there.
    return m ? m->id : 0;
}

uint16_t DriverSelection::GetLegacyModelVariant() const
{
    const LegacyModel* m = findSelectedModel(*this);
    // 0 is also a real variant, as for S5PG_ENG; GetLegacyModelId tells a missing model apart.
    return m ? m->variant : 0;
}

CString DriverSelection::GetLegacyModelText() const
{
    const LegacyModel* m = findSelectedModel(*this);
    return m ? CString(m->variantText) : CString();
}

CString DriverSelection::GetLegacyModelTableName() const
{
    const LegacyModel* m = findSelectedModel(*this);
    // Gives the table's spelling: a selection of model "slc" answers "SLC".
    return m ? CString(m->names[0]) : CString();
}

int DriverSelection::IsLegacyC24() const
{
    const LegacyRecord* r = findSelectedRecord(*this);
    return r ? r->c24 : 0;
}

int DriverSelection::IsLegacyProfibus() const
{
    const LegacyRecord* r = findSelectedRecord(*this);
    return r ? r->dp : 0;
}

int FindLegacyModelId(const char* name)
{
    if (!name || !*name)
        return 0;
    // A name may stand under several ids. "ASERIES" belongs to 1 and 2 and gives 1, the earlier
    // row.
    for (const ModelTable& t : kTables)
        for (size_t i = 0; i < t.count; ++i)
            for (const char* n : t.models[i].names)
                if (sameName(n, name))
                    return t.models[i].id;
    return 0;
}

CString GetLegacyModelName(int id)
{
    for (const ModelTable& t : kTables)
        for (size_t i = 0; i < t.count; ++i)
            if (t.models[i].id == id)
                return t.models[i].names[0];
    return CString();
}

DriverSelection FindLegacySelection(int id, uint16_t variant, int c24, int dp)
{
    return findSelection(id, c24, dp, [variant](const LegacyModel& m) { return m.variant == variant; });
}

DriverSelection FindLegacySelectionByText(int id, const char* variantText, int c24, int dp)
{
    const char* text = variantText ? variantText : "";
    // Not sameName, which refuses empty text: here "" has to match the models without a variant
    // text.
    return findSelection(id, c24, dp, [text](const LegacyModel& m) { return strcasecmp(m.variantText, text) == 0; });
}
