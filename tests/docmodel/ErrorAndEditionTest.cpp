#include "docmodel/EditionTexts.h"
#include "docmodel/ErrorRecord.h"
#include "platform/base/ResourceStrings.h"
#include "project/Globals.h"
#include "terminals/TerminalRegistry.h"
#include "tests/support/RecordingEncoder.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TestTerminal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(ErrorRecordTest, CodesAndTexts)
{
    for (int ok : {0, 1001}) {
        SetErrorText("old");
        EXPECT_EQ(SetErrorCode(ok), 1);
        EXPECT_EQ(GetErrorCode(), ok);
        EXPECT_EQ(GetErrorText(), "");
    }
    struct Case {
        int code;
        const char* text;
    };
    for (const Case& c : {Case{1086, "Validation::1086"}, Case{1, "Validation::1"}, Case{-5, "Validation::-5"},
                          Case{1049, "Min value cannot be equal to max value"},
                          Case{1050, "Scale division can not be greater than max minus min"}, Case{2, "IO is blank"},
                          Case{1015, "String is too long"}, Case{1007, "From value must be smaller than To value"},
                          Case{1072, "Too many objects used in block  (%d objects) Max is %d."},
                          Case{1085, "Invalid alignment value"}}) {
        EXPECT_EQ(SetErrorCode(c.code), 0) << c.code;
        EXPECT_EQ(GetErrorText(), c.text) << c.code;
        EXPECT_EQ(GetErrorCode(), c.code);
    }
    // Every code of the table has a text of its own.
    for (int code = 1002; code <= 1085; ++code) {
        if (code == 1074)
            continue;
        SetErrorCode(code);
        EXPECT_NE(std::string(GetErrorText()).rfind("Validation::", 0), 0u) << code;
        EXPECT_FALSE(GetErrorText().IsEmpty()) << code;
    }
    // 1074: the reporter's own text stays.
    SetErrorText("Own message");
    EXPECT_EQ(SetErrorCode(1074), 0);
    EXPECT_EQ(GetErrorText(), "Own message");
    LoadErrorText(17400);
    EXPECT_EQ(GetErrorText(), "Entry is not valid");
}

TEST(ErrorRecordTest, InvalidIOCarriesTheDriverText)
{
    SetErrorCode(1009);
    EXPECT_EQ(GetErrorText(), "Invalid I/O");
    SetControllerErrorTextSource([] { return CString("Bad device D9999"); });
    SetErrorCode(1009);
    EXPECT_EQ(GetErrorText(), "Invalid I/O - Bad device D9999");
    SetControllerErrorTextSource(nullptr);
}

TEST(ErrorRecordTest, ShowLastErrorShowsOnceAndClears)
{
    ScriptedUser user;
    ClearError();
    EXPECT_EQ(ShowLastError(), 0);
    EXPECT_TRUE(user.Shown().empty());

    SetErrorCode(1031);
    user.Answer(IDOK);
    EXPECT_EQ(ShowLastError(), 1);
    ASSERT_EQ(user.Shown().size(), 1u);
    EXPECT_EQ(user.Shown()[0].text, "The object is not connected to an IO");
    EXPECT_EQ(user.Shown()[0].caption, "Entry is not valid");
    EXPECT_EQ(user.Shown()[0].type & MB_ICONMASK, unsigned(MB_ICONWARNING));
    EXPECT_EQ(GetErrorCode(), 0);
    EXPECT_EQ(GetErrorText(), "");
    EXPECT_EQ(ShowLastError(), 0);
}

namespace {

class EditionTest : public ::testing::Test {
protected:
    void SetUp() override { previous = SetCurrentTerminal(&terminal); }
    void TearDown() override
    {
        SetCurrentTerminal(previous);
        for (int f = 1; f <= TerminalRegistry::FLAG_COUNT; ++f)
            TerminalRegistry::SetEnableFlag(f, 0);
    }
    std::vector<int> catalogue() const
    {
        std::vector<int> ids;
        TerminalModelEntry e;
        for (int i = 0; GetTerminalModel(i, e); ++i)
            ids.push_back(e.modelId);
        return ids;
    }
    TestTerminal terminal;
    Terminal* previous = nullptr;
};

} // namespace

TEST_F(EditionTest, TextsFollowTheTerminalSeries)
{
    EXPECT_EQ(GetEditionText(12), "; VOX Programmer import/export file, format 2");
    EXPECT_EQ(GetEditionText(0), "zpa");
    EXPECT_EQ(GetEditionText(1), "ZPP Template (*.zpt)|*.zpt||");
    EXPECT_EQ(GetEditionText(3), "ZPP Library (*.zpl)|*.zpl||");
    EXPECT_EQ(GetEditionText(10), "HMI Tools");
    EXPECT_EQ(GetEditionText(99), "");

    terminal.edition = 1; // TALVEN
    EXPECT_EQ(GetEditionText(12), "; TALVEN PROG import/export file");
    EXPECT_EQ(GetEditionText(1), "LX Template (*.lxt)|*.lxt||");
    terminal.edition = 2; // QUOO
    EXPECT_EQ(GetEditionText(22), "Extended Keyboard");
    EXPECT_EQ(GetEditionText(21), "B QUOO %d V%d.%d");
    GiveRecordingEncoder(terminal, Terminal::ENC_GrTouchKey);
    EXPECT_EQ(GetEditionText(21), "B QUOO %dT V%d.%d");
    terminal.edition = 3; // KPV
    EXPECT_EQ(GetEditionText(22), "Extended Keyboard");
    terminal.edition = 6; // LS
    EXPECT_EQ(GetEditionText(1), "SL Template (*.lst)|*.lst||");

    EXPECT_EQ(GetBrandString(18), "Ostrels");
    EXPECT_EQ(GetBrandString(24), "XPC CF/ET");
    EXPECT_EQ(IsEditionFeature(24), 1);
    EXPECT_EQ(IsEditionFeature(26), 0);
    EXPECT_EQ(IsCardTypeAllowed(nullptr), 1);
}

TEST_F(EditionTest, CatalogueWithHiddenModelSwitches)
{
    std::vector<int> ids = catalogue();
    EXPECT_EQ(ids.size(), 58u);
    EXPECT_EQ(ids[2], 12);
    EXPECT_EQ(ids[8], 16);
    TerminalModelEntry e;
    EXPECT_FALSE(IsTerminalModelOffered(3, e));

    TerminalRegistry::SetEnableFlag(2, 1); // K150_400
    ids = catalogue();
    EXPECT_EQ(ids[2], 11);
    EXPECT_EQ(ids[9], 16);

    for (int f = 1; f <= 6; ++f)
        TerminalRegistry::SetEnableFlag(f, 1);
    ids = catalogue();
    EXPECT_EQ(ids.size(), 67u);
    EXPECT_EQ(ids.back(), 3);
    ASSERT_TRUE(IsTerminalModelOffered(3, e));
    EXPECT_EQ(e.name, "ZRB-12");
    ASSERT_TRUE(IsTerminalModelOffered(20, e));
    EXPECT_EQ(e.name, "K410 Portrait V6.20");
    TerminalModelEntry byName;
    ASSERT_TRUE(IsTerminalModelNameOffered("K410 Portrait V6.20", byName));
    EXPECT_EQ(byName.modelId, 20);
    EXPECT_FALSE(IsTerminalModelNameOffered("k410 portrait v6.20", byName));
}
