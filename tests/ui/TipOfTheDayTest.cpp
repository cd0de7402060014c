// The tip of the day as the user meets it: Help > "Tip of the Day..." in
// the running program, the Next tip button, the start-up box, and the
// tips file beside the program.
#include "docmodel/EditionTexts.h"
#include "platform/base/Profile.h"
#include "platform/ui/Controls.h"
#include "tests/support/FakeClock.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TestProject.h"
#include "tests/support/WidgetTest.h"
#include "ui/shell/Accessors.h"
#include "ui/shell/CMainFrame.h"
#include "ui/shell/CTipDlg.h"

#include <gtest/gtest.h>

#include <QKeyEvent>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr UINT kTipDialog = 542;
constexpr int kTipNext = 21026;
constexpr int kTipText = 21027;
constexpr int kTipStartUp = 21025;

class TipOfTheDayTest : public ::testing::Test {
protected:
    TipOfTheDayTest() { SetProfileKey(GetBrandString(18), "Panelforge"); }

    void WriteTips(const char* name, const std::string& text)
    {
        std::ofstream(run_.Folder() / name, std::ios::binary | std::ios::trunc) << text;
    }
    // Help > "Tip of the Day...": the tips shown, the first and one more
    // for every Next tip, then closed with the start-up box as given.
    std::vector<CString> ShowTips(int nextPresses, int startUpBox = -1)
    {
        std::vector<CString> shown;
        ScriptedDialogs dialogs;
        dialogs.Expect(kTipDialog, IDOK, [&](CDialog& d) {
            shown.push_back(d.GetDlgItemText(kTipText));
            for (int i = 0; i < nextPresses; ++i) {
                d.PressButton(kTipNext);
                shown.push_back(d.GetDlgItemText(kTipText));
            }
            if (startUpBox >= 0)
                d.CheckDlgButton(kTipStartUp, UINT(startUpBox));
        });
        GetMainFrame()->SendMessage(WM_COMMAND, 30170);
        return shown;
    }

    FakeClock clock_;
    TestProjectEnvironment env_;
    ProgramRun run_;
};

TEST_F(TipOfTheDayTest, TipsShowInOrderAroundTheFileAndContinueWhereTheyStopped)
{
    WriteTips("tips.txt", "; the tips\n"
                          "\n"
                          "\tan indented line\n"
                          "First tip.\n"
                          " a line after a blank\n"
                          "Second tip.\n"
                          ";Third tip is next\n"
                          "Third tip.\n");
    ASSERT_TRUE(run_.Start());
    EXPECT_EQ(ShowTips(3), (std::vector<CString>{"First tip.\n", "Second tip.\n", "Third tip.\n", "First tip.\n"}));
    // Opened again: the tip after the one last shown.
    EXPECT_EQ(ShowTips(0), std::vector<CString>{"Second tip.\n"});
    EXPECT_EQ(ShowTips(0), std::vector<CString>{"Third tip.\n"});
}

TEST_F(TipOfTheDayTest, AReplacedFileStartsAtItsFirstTip)
{
    WriteTips("tips.txt", "One.\nTwo.\nThree.\n");
    ASSERT_TRUE(run_.Start());
    EXPECT_EQ(ShowTips(1), (std::vector<CString>{"One.\n", "Two.\n"}));
    // The file that was read carried another time stamp.
    WriteProfileString("Tip", "TimeStamp", "Thu Jan  1 00:00:00 1970");
    EXPECT_EQ(ShowTips(0), std::vector<CString>{"One.\n"});
    EXPECT_NE(GetProfileString("Tip", "TimeStamp"), CString("Thu Jan  1 00:00:00 1970"));
    EXPECT_EQ(ShowTips(0), std::vector<CString>{"Two.\n"});
}

TEST_F(TipOfTheDayTest, ALastTipWithoutLineEndShowsAndThenTheFirstAgain)
{
    WriteTips("tips.txt", "One.\r\n\r\nLast without line end.");
    ASSERT_TRUE(run_.Start());
    EXPECT_EQ(ShowTips(2), (std::vector<CString>{"One.\n", "Last without line end.", "One.\n"}));
}

TEST_F(TipOfTheDayTest, WithoutAFileTheDialogSaysSoAndRemembersNoPosition)
{
    ASSERT_TRUE(run_.Start());
    bool nextEnabled = true;
    CString text;
    {
        ScriptedDialogs dialogs;
        dialogs.Expect(kTipDialog, IDOK, [&](CDialog& d) {
            text = d.GetDlgItemText(kTipText);
            nextEnabled = d.GetDlgItem(kTipNext)->IsWindowEnabled();
        });
        GetMainFrame()->SendMessage(WM_COMMAND, 30170);
    }
    EXPECT_EQ(text, CString("Tips file does not exist in the prescribed directory"));
    EXPECT_FALSE(nextEnabled);
    EXPECT_EQ(GetProfileString("Tip", "FilePos", "none"), CString("none"));
}

// A file of comments and blank lines only (or nothing at all) has no tip
// to show: the dialog opens with none, and Next tip finds none either.
TEST_F(TipOfTheDayTest, AFileWithoutAnyTipShowsNoneInsteadOfRewindingForEver)
{
    ASSERT_TRUE(run_.Start());
    for (const char* text : {"; only a comment\n\n\t\n ;\n", ""}) {
        WriteTips("tips.txt", text);
        EXPECT_EQ(ShowTips(2), (std::vector<CString>{"", "", ""})) << text;
    }
}

TEST_F(TipOfTheDayTest, TheBoxWritesTheStartUpSettingAsItsInverse)
{
    WriteTips("tips.txt", "One.\n");
    ASSERT_TRUE(run_.Start());
    {
        // Shown at start by default: the box is ticked.
        ScriptedDialogs dialogs;
        dialogs.Expect(kTipDialog, IDOK, [](CDialog& d) { EXPECT_EQ(d.IsDlgButtonChecked(kTipStartUp), 1u); });
        GetMainFrame()->SendMessage(WM_COMMAND, 30170);
    }
    EXPECT_EQ(GetProfileInt("Tip", "StartUp", -1), 0);
    ShowTips(0, 0);
    EXPECT_EQ(GetProfileInt("Tip", "StartUp", -1), 1);
    ShowTips(0, 1);
    EXPECT_EQ(GetProfileInt("Tip", "StartUp", -1), 0);
}

TEST_F(TipOfTheDayTest, ALanguagePackReadsItsOwnTipsFileFromTheStart)
{
    WriteTips("tips.txt", "English one.\nEnglish two.\n");
    WriteTips("lang_de.txt", "Deutsch eins.\nDeutsch zwei.\nDeutsch drei.\n");
    ASSERT_TRUE(run_.Start());
    EXPECT_EQ(ShowTips(0), std::vector<CString>{"English one.\n"});
    // The pack's tips file is another file: its first tip first.
    WriteProfileString("General", "Language_DLL", "lang_de.lng");
    EXPECT_EQ(ShowTips(0), std::vector<CString>{"Deutsch eins.\n"});
    EXPECT_EQ(ShowTips(0), std::vector<CString>{"Deutsch zwei.\n"});
    CString path;
    EXPECT_FALSE(CTipDlg::GetTipsFilePath(path, FALSE)) << "built before";
    EXPECT_EQ(path, CString((run_.Folder() / "lang_de.txt").string().c_str()));
    // A pack without its own tips file falls back to the program's.
    fs::remove(run_.Folder() / "lang_de.txt");
    EXPECT_EQ(ShowTips(0), std::vector<CString>{"English one.\n"});
}

} // namespace
