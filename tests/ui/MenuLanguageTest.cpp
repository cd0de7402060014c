// The menu language as the user switches it: Options > "Menu language..."
// lists the language packs beside the program that fit its version, and
// the chosen one's texts appear on the bars and in the menus at once.
#include "docmodel/EditionTexts.h"
#include "platform/base/File.h"
#include "platform/base/Profile.h"
#include "platform/base/ResourceStrings.h"
#include "platform/base/VersionRecord.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Menu.h"
#include "tests/support/FakeClock.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TestProject.h"
#include "tests/support/WidgetTest.h"
#include "ui/shell/Accessors.h"
#include "ui/shell/AppVersion.h"
#include "ui/shell/CMainFrame.h"
#include "ui/shell/ShellCommands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr UINT kChooseLanguage = 546;
constexpr int kLanguageList = 1391;

class MenuLanguageTest : public ::testing::Test {
protected:
    MenuLanguageTest() { SetProfileKey(GetBrandString(18), "Panelforge"); }
    ~MenuLanguageTest() override { ResetStringTable(); }

    // A pack of the program's version (the first number may differ), or of
    // another second number.
    void WritePack(const char* name, const std::string& lines, bool otherVersion = false)
    {
        const FileVersion own = GetProgramVersion();
        std::ofstream(run_.Folder() / name, std::ios::binary)
            << "#version " << own.major + 1 << "." << own.minor << "." << own.build + (otherVersion ? 1 : 0) << "."
            << own.revision << "\n"
            << lines;
    }
    // Options > "Menu language...": the names listed, the selected one, and
    // the entry of that name chosen with OK (none: Cancel).
    std::vector<CString> Choose(const char* name, CString* selected = nullptr, std::function<void()> beforeOk = nullptr)
    {
        std::vector<CString> listed;
        ScriptedDialogs dialogs;
        dialogs.Expect(kChooseLanguage, name ? IDOK : IDCANCEL, [&](CDialog& d) {
            auto* list = dynamic_cast<CListBox*>(d.GetDlgItem(kLanguageList));
            ASSERT_NE(list, nullptr);
            if (selected && list->GetCurSel() >= 0)
                list->GetText(list->GetCurSel(), *selected);
            for (int i = 0; i < list->GetCount(); ++i) {
                CString text;
                list->GetText(i, text);
                listed.push_back(text);
                if (name && text == name)
                    list->SetCurSel(i);
            }
            if (beforeOk)
                beforeOk();
        });
        GetMainFrame()->SendMessage(WM_COMMAND, ID_MENU_LANGUAGE);
        return listed;
    }
    static std::vector<CString> TopLevelCaptions(CMenu* menu)
    {
        std::vector<CString> captions;
        for (int i = 0; menu && i < menu->GetMenuItemCount(); ++i) {
            CString text;
            menu->GetMenuString(UINT(i), text, MF_BYPOSITION);
            captions.push_back(text);
        }
        return captions;
    }
    static bool Contains(const std::vector<CString>& texts, const char* text)
    {
        for (const CString& t : texts)
            if (t == text)
                return true;
        return false;
    }

    FakeClock clock_;
    TestProjectEnvironment env_;
    ProgramRun run_;
};

// Packs are data files: a pack is listed by the name it carries without
// ever being run, and files that are no pack of this version stay out.
TEST_F(MenuLanguageTest, ListsThePacksOfTheProgramsVersionByTheirNames)
{
    WritePack("lang_de.lng", "523\tDeutsch\n");
    WritePack("lang_fr.lng", "523\tFrançais\n", true);
    WritePack("lang_no.lng", "21328\tOhne Namen\n");
    WritePack("lang_de.txt", "523\tTips, not a pack\n");
    const fs::path marker = run_.Folder() / "ran";
    {
        std::ofstream script(run_.Folder() / "lang_sh.lng");
        script << "#!/bin/sh\ntouch " << marker.string() << "\n";
    }
    fs::permissions(run_.Folder() / "lang_sh.lng", fs::perms::owner_exec, fs::perm_options::add);
    ASSERT_TRUE(run_.Start());
    CString selected;
    EXPECT_EQ(Choose(nullptr, &selected), (std::vector<CString>{"English", "Deutsch"}));
    EXPECT_EQ(selected, CString("English"));
    EXPECT_FALSE(fs::exists(marker));
}

TEST_F(MenuLanguageTest, AChosenPackRetitlesTheBarsAndMenusAtOnceAndEnglishComesBack)
{
    WritePack("lang_de.lng", "523\tDeutsch\n"
                             "21328\tStandardleiste\n"
                             "652\tSteuerung\n"
                             "623\tInfo\n"
                             "624\t&Fenster\n"
                             "627\t&Bearbeiten\n");
    ASSERT_TRUE(run_.Start());
    run_.NewProject();
    CMainFrame* frame = GetMainFrame();

    Choose("Deutsch");
    EXPECT_EQ(GetProfileString("General", "Language_DLL"), CString("lang_de.lng"));
    EXPECT_EQ(frame->GetStandardBar().GetWindowText(), CString("Standardleiste"));
    EXPECT_EQ(frame->GetControllerBar().GetWindowText(), CString("Steuerung"));
    // The open project window's menu, and the frame's own.
    const std::vector<CString> project = TopLevelCaptions(frame->GetMenu());
    EXPECT_TRUE(Contains(project, "&Fenster") && Contains(project, "&Bearbeiten")) << project.size();
    CString about;
    CMenu::FromHandle(frame->m_hMenuDefault)->GetSubMenu(3)->GetMenuString(ID_APP_ABOUT, about, MF_BYCOMMAND);
    EXPECT_EQ(about.Left(5), CString("Info "));
    // A project window opened afterwards speaks the pack too.
    run_.NewProject();
    EXPECT_TRUE(Contains(TopLevelCaptions(frame->GetMenu()), "&Fenster"));

    CString selected;
    Choose("English", &selected);
    EXPECT_EQ(selected, CString("Deutsch"));
    EXPECT_EQ(GetProfileString("General", "Language_DLL"), CString("EXE"));
    EXPECT_EQ(frame->GetStandardBar().GetWindowText(), CString("Standard"));
    EXPECT_TRUE(Contains(TopLevelCaptions(frame->GetMenu()), "&Window"));
}

TEST_F(MenuLanguageTest, APackThatCannotBeUsedIsReportedAndTheSettingStays)
{
    WritePack("lang_xx.lng", "523\tKaputt\n21328\tLeiste\nno line of a table\n");
    WritePack("lang_yy.lng", "523\tVerschwunden\n");
    ASSERT_TRUE(run_.Start());
    ScriptedUser user;
    user.Answer(IDOK);
    Choose("Kaputt");
    ASSERT_EQ(user.Shown().size(), 1u);
    EXPECT_EQ(user.Shown()[0].text, CString("Couldn't use the language file: lang_xx.lng"));
    EXPECT_EQ(GetProfileString("General", "Language_DLL", "unset"), CString("unset"));
    // What could be read is in force.
    EXPECT_EQ(GetMainFrame()->GetStandardBar().GetWindowText(), CString("Leiste"));

    // A pack gone before OK.
    user.Answer(IDOK);
    Choose("Verschwunden", nullptr, [&] { fs::remove(run_.Folder() / "lang_yy.lng"); });
    ASSERT_EQ(user.Shown().size(), 2u);
    EXPECT_EQ(user.Shown()[1].text, CString("Error loading language DLL"));
    EXPECT_EQ(GetProfileString("General", "Language_DLL", "unset"), CString("unset"));
}

} // namespace
