#include "terminals/EncoderTable.h"

#include "encoders/TObject.h"
#include "platform/base/Profile.h"
#include "terminals/EncoderFactory.h"
#include "tests/support/TestEncoder.h"
#include "tests/support/TestTerminal.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const char* TrendBySetting(const Terminal&)
{
    const CString setting = GetProfileString("General", "TrendClass", "");
    if (setting == "None")
        return nullptr;
    return setting == "New" ? "TONewTrend" : "TOOldTrend";
}

// A base model and a child that names only what differs from it.
struct BaseModel : TestTerminal {
    const EncoderTable& GetEncoderTable() const override
    {
        static const EncoderTable::Row rows[] = {
            {ENC_Alarm, "TOAlarmA"},
            {ENC_Key, "TOKeyA"},
            {ENC_GrTrend, &TrendBySetting},
            {EncoderTable::SECURITY_LEVEL_FIELD, "TFSecurityLevel"},
        };
        static const EncoderTable table(Terminal::GetEncoderTable(), rows);
        return table;
    }
};

struct ChildModel : BaseModel {
    const EncoderTable& GetEncoderTable() const override
    {
        static const EncoderTable table(BaseModel::GetEncoderTable(), {
                                                                          {ENC_Key, "TOKeyB"},
                                                                          {ENC_Alarm, kNoEncoder},
                                                                          {ENC_Password, "TOPasswordB"},
                                                                      });
        return table;
    }
};

std::string ClassOf(Terminal& t, int kind)
{
    auto* e = dynamic_cast<TestEncoder*>(t.GetEncoder(kind));
    return e ? e->GetClassName() : "none";
}

TEST(EncoderTable, AChildNamesOnlyWhatDiffersFromItsBase)
{
    for (const char* name : {"TOAlarmA", "TOKeyA", "TOKeyB", "TOPasswordB", "TOOldTrend", "TONewTrend"})
        RegisterTestEncoder(name);
    BaseModel base;
    ChildModel child;
    struct Case {
        int kind;
        const char* base;
        const char* child;
    } cases[] = {
        {6, "TOAlarmA", "none"},     // the child has none
        {8, "TOKeyA", "TOKeyB"},     // the child's own class
        {10, "none", "TOPasswordB"}, // a family the base lacks
        {7, "none", "none"},         // named by neither
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ClassOf(base, c.kind), c.base) << c.kind;
        EXPECT_EQ(ClassOf(child, c.kind), c.child) << c.kind;
    }
    // The checker of the security level is inherited like an encoder.
    EXPECT_NE(child.GetSecurityLevelField(), nullptr);
    EXPECT_EQ(child.GetSecurityLevelField(), child.GetSecurityLevelField());
    EXPECT_EQ(TestTerminal().GetSecurityLevelField(), nullptr);
}

TEST(EncoderTable, AChooserPicksTheClassAtTheFirstRequestOnly)
{
    RegisterTestEncoder("TOOldTrend");
    RegisterTestEncoder("TONewTrend");
    ChildModel model;
    WriteProfileString("General", "TrendClass", "New");
    TObject* trend = model.GetGrTrendEncoder();
    EXPECT_EQ(ClassOf(model, 60), "TONewTrend");
    WriteProfileString("General", "TrendClass", "Old");
    EXPECT_EQ(model.GetGrTrendEncoder(), trend); // kept for the terminal's life
    ChildModel later;
    EXPECT_EQ(ClassOf(later, 60), "TOOldTrend");
}

TEST(EncoderTable, OnlyAFamilyTheTableLeavesEmptyIsNeverAskedAgain)
{
    RegisterTestEncoder("TONewTrend");
    ChildModel model;
    // A chooser that picks none is asked again at the next request.
    WriteProfileString("General", "TrendClass", "None");
    EXPECT_EQ(model.GetGrTrendEncoder(), nullptr);
    EXPECT_EQ(model.GetGrTrendEncoder(), nullptr);
    WriteProfileString("General", "TrendClass", "New");
    EXPECT_EQ(ClassOf(model, 60), "TONewTrend");
    // A family the table names none for stays without an encoder, and is
    // not taken for one whose class is missing.
    for (int ask = 0; ask < 2; ++ask) {
        EXPECT_EQ(model.GetEncoder(6), nullptr);
        EXPECT_EQ(model.IsObjectKindUnjudged(6), 0);
    }
    WriteProfileString("General", "TrendClass", "");
}

TEST(EncoderTable, AClassWithoutAFactoryGivesNoEncoder)
{
    ChildModel model; // no factory for "TOPasswordB" in this test
    EXPECT_EQ(model.GetPasswordEncoder(), nullptr);
    RegisterTestEncoder("TOPasswordB");
    EXPECT_NE(model.GetPasswordEncoder(), nullptr); // asked again, it is made
    EXPECT_EQ(EncoderTable().ClassOf(Terminal::ENC_Key, model), nullptr);
    EXPECT_EQ(EncoderTable().ClassOf(-1, model), nullptr);
    EXPECT_EQ(EncoderTable().ClassOf(EncoderTable::SLOT_COUNT, model), nullptr);
}

} // namespace
