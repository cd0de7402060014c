/*
 * Checks two services that work on program-wide state: the record of the last error and the texts
 * and models of a product series. Setting an error code also selects its text, and showing the
 * error displays it once and empties the record. The edition texts are looked up by id and by the
 * edition of the current terminal, so the fixture puts a test terminal in place and restores the
 * former one afterwards. The list of models depends on enable flags, which are cleared again for
 * the same reason.
 */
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
    // Both codes mean success: the call returns 1 and wipes the text, which is why an old one is
    // put there first.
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
    // A code without a text of its own yields "Validation::" and its number, even when negative.
    // The %d marks of 1072 come back unfilled, so filling them in is not part of setting the code.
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
        // 1074 leaves the text as it is, so here it would only show what 1073 left behind.
        if (code == 1074)
            continue;
        SetErrorCode(code);
        // With a start position of 0, rfind only tests whether the text begins with the prefix; 0
        // would mean that it does.
        EXPECT_NE(std::string(GetErrorText()).rfind("Validation::", 0), 0u) << code;
        EXPECT_FALSE(GetErrorText().IsEmpty()) << code;
    }
    // 1074: the reporter's own text stays.
    SetErrorText("Own message");
    // Still reported as a failure. The text has to be set before the code, since other codes
    // replace it.
    EXPECT_EQ(SetErrorCode(1074), 0);
    EXPECT_EQ(GetErrorText(), "Own message");
    // Takes the number of a string, not an error code; this string is also the caption that
    // ShowLastError uses.
    LoadErrorText(17400);
    EXPECT_EQ(GetErrorText(), "Entry is not valid");
}

TEST(ErrorRecordTest, InvalidIOCarriesTheDriverText)
{
    SetErrorCode(1009);
    EXPECT_EQ(GetErrorText(), "Invalid I/O");
    SetControllerErrorTextSource([] { return CString("Bad device D9999"); });
    // The code is set again after the source is installed, and the source's text then follows the
    // fixed one after " - ".
    SetErrorCode(1009);
    EXPECT_EQ(GetErrorText(), "Invalid I/O - Bad device D9999");
    // The source stays installed beyond this test unless it is removed, and would add its text to
    // later 1009 errors.
    SetControllerErrorTextSource(nullptr);
}

TEST(ErrorRecordTest, ShowLastErrorShowsOnceAndClears)
{
    ScriptedUser user;
    // The record may still hold an error from an earlier test.
    ClearError();
    EXPECT_EQ(ShowLastError(), 0);
    EXPECT_TRUE(user.Shown().empty());

    SetErrorCode(1031);
    // Queued first, because ShowLastError waits for the answer to its message.
    user.Answer(IDOK);
    EXPECT_EQ(ShowLastError(), 1);
    ASSERT_EQ(user.Shown().size(), 1u);
    EXPECT_EQ(user.Shown()[0].text, "The object is not connected to an IO");
    EXPECT_EQ(user.Shown()[0].caption, "Entry is not valid");
    // The type also carries the button bits, so the mask picks out the icon.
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
        // The test terminal is a member and goes away with the fixture, so it must not remain the
        // current one.
        SetCurrentTerminal(previous);
        for (int f = 1; f <= TerminalRegistry::FLAG_COUNT; ++f)
            TerminalRegistry::SetEnableFlag(f, 0);
    }
    // Walks the list by index until the first refusal, so a position in the result is the index of
    // the model in the list.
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

TEST_F(EditionTest, EveryTextOfEverySeries)
{
    // Columns: the main series, TALVEN, QUOO, RW, LS, KPV, LX.
    const int editions[7] = {0, 1, 2, 5, 6, 3, 4};
    struct Row {
        int id;
        const char* texts[7];
    };
    // The position of a row matters: the touch check below uses rows[9] and rows[10] for ids 20
    // and 21, so a row added before them shifts both. The last row shows that an unknown id gives
    // an empty text in each series.
    const Row rows[] = {
        {0, {"zpa", "lxa", "qua", "rwa", "lsa", "kpv", "lxr"}},
        {1,
         {"ZPP Template (*.zpt)|*.zpt||", "LX Template (*.lxt)|*.lxt||", "QU Template (*.qut)|*.qut||",
          "RW Template (*.rwt)|*.rwt||", "SL Template (*.lst)|*.lst||", "KPV Template (*.kpt)|*.kpt||",
          "LX Template (*.lxt)|*.lxt||"}},
        {2, {"zpt", "lxt", "qut", "rwt", "lst", "kpt", "lxt"}},
        {3,
         {"ZPP Library (*.zpl)|*.zpl||", "LX Library (*.lxl)|*.lxl||", "QU Library (*.qul)|*.qul||",
          "RW Library (*.rwl)|*.rwl||", "SL Library (*.lsl)|*.lsl||", "KPV Library (*.kpl)|*.kpl||",
          "LX Library (*.lxl)|*.lxl||"}},
        {4, {"zpl", "lxl", "qul", "rwl", "lsl", "kpl", "lxl"}},
        {10,
         {"HMI Tools", "TALVEN Tools", "b quOO HMI-Tools", "RWWIN-TOOLS", "Plant Panel Tools", "KPV Tools",
          "LX Tools"}},
        {11,
         {"&HMI Tools:", "&TALVEN Tools:", "&b quOO HMI-Tools:", "&RWWIN-TOOLS:", "&Plant Panel Tools:", "&KPV Tools:",
          "&LX Panel Tools:"}},
        {12,
         {"; VOX Programmer import/export file, format 2", "; TALVEN PROG import/export file",
          "; b quOO HMI-Programmer import/export file", "; RW-WIN import/export file",
          "; Plant Panel Studio import/export file", "; Panel Mason KPV import/export file",
          "; LX Programmer import/export file"}},
        {13, {"ZPWin", "TProg", "QUOO", "RWWin", "LPS", "KWT", "TProg"}},
        {20,
         {"K%d V%1d.%1d%1d", "TALVEN %d V%1d.%1d%1d", "B QUOO %d V%1d.%1d%1d", "RW-%d V%1d.%1d%1d", "LS%d V%1d.%1d%1d",
          "KPV21B%d V%1d.%1d%1d", "LX%d V%1d.%1d%1d"}},
        {21,
         {"K%d V%d.%d", "TALVEN %d V%d.%d", "B QUOO %d V%d.%d", "RW-%d V%d.%d", "LS%d V%d.%d", "KPV21B%d V%d.%d",
          "LX%d V%d.%d"}},
        {22, {"K-Key", "T-Key", "Extended Keyboard", "RW-Key", "LS-Key", "Extended Keyboard", "TK516"}},
        {23, {"K-Keylane", "T-Keylane", "Keylane", "RW-Keylane", "LS-Keylane", "Keylane", "TK516-Net"}},
        {99, {"", "", "", "", "", "", ""}},
    };
    for (int column = 0; column < 7; ++column) {
        // Changing the edition of the current terminal is enough; the next look-up follows it.
        terminal.edition = editions[column];
        for (const Row& row : rows)
            EXPECT_EQ(GetEditionText(row.id), row.texts[column]) << "id " << row.id << ", column " << column;
    }

    // Only the QUOO series has version formats of its own for touch models.
    GiveRecordingEncoder(terminal, Terminal::ENC_GrTouchKey);
    // The encoder stays with the terminal, so this pass has to come after the plain one, whose
    // QUOO formats it would change.
    for (int column = 0; column < 7; ++column) {
        terminal.edition = editions[column];
        const bool quoo = editions[column] == 2;
        EXPECT_EQ(GetEditionText(20), quoo ? "B QUOO %dT V%1d.%1d%1d" : rows[9].texts[column]);
        EXPECT_EQ(GetEditionText(21), quoo ? "B QUOO %dT V%d.%d" : rows[10].texts[column]);
    }

    // From here on the edition is 4, as the loop left it.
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
    // One more model, 11, appears at index 2 and moves those after it by one: model 16 goes from 8
    // to 9.
    ids = catalogue();
    EXPECT_EQ(ids[2], 11);
    EXPECT_EQ(ids[9], 16);

    for (int f = 1; f <= 6; ++f)
        TerminalRegistry::SetEnableFlag(f, 1);
    ids = catalogue();
    // All six flags together add nine models to the 58, so a flag can stand for more than one.
    EXPECT_EQ(ids.size(), 67u);
    EXPECT_EQ(ids.back(), 3);
    // The same question was answered with no while the flags were off: a hidden model can't be
    // found by its number either.
    ASSERT_TRUE(IsTerminalModelOffered(3, e));
    EXPECT_EQ(e.name, "ZRB-12");
    ASSERT_TRUE(IsTerminalModelOffered(20, e));
    EXPECT_EQ(e.name, "K410 Portrait V6.20");
    TerminalModelEntry byName;
    ASSERT_TRUE(IsTerminalModelNameOffered("K410 Portrait V6.20", byName));
    EXPECT_EQ(byName.modelId, 20);
    // Names are compared with their letter case.
    EXPECT_FALSE(IsTerminalModelNameOffered("k410 portrait v6.20", byName));
}
