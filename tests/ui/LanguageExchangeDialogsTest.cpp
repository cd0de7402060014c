// The language dialogs as the program shows them: for the export and
// import of the texts the "Choose for" group dialog, the file dialog with
// its encoding list and the separator dialog, reached from the language
// menu; the dialog that gives a language its own system language.
#include "drivers/ui/CDiaNamefileSeparator.h"
#include "platform/base/Profile.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageLoop.h"
#include "project/CLangTool.h"
#include "project/DProject.h"
#include "project/DSetupMultiLanguage.h"
#include "project/DTextLibrary.h"
#include "project/LanguageDialogs.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TestProject.h"
#include "tests/support/WidgetTest.h"
#include "transfer/ui/CDiaTransfer.h"
#include "ui/shell/Accessors.h"
#include "ui/shell/CMainFrame.h"
#include "ui/shell/CZPWinDoc.h"
#include "ui/shell/ShellCommands.h"
#include "ui/shell/ShellLanguageDialogs.h"
#include "ui/views/LanguageDialogs.h"

#include <QAbstractButton>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Each test starts from a running program whose new project has two user languages, English in
// slot 0 and German in slot 1. A test queues its answers in dialogs_ first, then sends the command
// or calls the tool. Each queued step names the dialog it expects, a function to run while that
// dialog is up and the button that ends it. Shown() afterwards gives the ids in the order the
// dialogs opened.
class LanguageExchangeDialogsTest : public ::testing::Test {
protected:
    // The terminal entry and the default selection are written before NewProject, so they are in
    // place when the project is made.
    void SetUp() override
    {
        InstallShellLanguageDialogs();
        ASSERT_TRUE(run_.Start());
        ASSERT_TRUE(WriteProfileString("General", "Terminal", "VOXK700_600"));
        TestProjectEnvironment::Selection().WriteDefault();
        run_.NewProject();
        doc_ = GetActiveChildDocument();
        ASSERT_NE(doc_, nullptr);
        ASSERT_EQ(0, P()->AddUserLanguage(nullptr, "English"));
        ASSERT_EQ(1, P()->AddUserLanguage(nullptr, "German"));
        ASSERT_TRUE(P()->IsMultiLanguageEnabled());
    }
    // The dialogs are installed for the whole process, so they are taken out again for the tests
    // that follow.
    void TearDown() override { SetLanguageDialogs(nullptr); }
    DProject* P() { return doc_->GetProject(); }
    CLangTool* Tool() { return P()->GetLangTool(); }
    std::string Path() const { return (run_.Folder() / "texts.txt").string(); }
    // The id must belong to a button, because the cast gives null for other widgets. Pumping
    // afterwards lets posted messages arrive before the caller looks at the result.
    static void Click(CDialog& d, int id)
    {
        qobject_cast<QAbstractButton*>(FindControl(&d, id))->click();
        PumpWindowMessages();
    }
    static bool Enabled(CDialog& d, int id) { return d.GetDlgItem(id)->IsWindowEnabled() != 0; }

    // Members are destroyed in reverse order, so the program run goes before the environment it
    // was started in.
    TestProjectEnvironment env_;
    ProgramRun run_;
    ScriptedUser user_;
    ScriptedDialogs dialogs_;
    CZPWinDoc* doc_ = nullptr;
};

} // namespace

// The steps are queued in the order the export asks. Their functions fill caption and encodings by
// reference, which is sound because both outlive the command sent below.
TEST_F(LanguageExchangeDialogsTest, ExportAsksGroupFileWithEncodingAndSeparatorAndWritesWithThem)
{
    std::string caption, encodings;
    dialogs_.Expect(CUserSystem::IDD, IDOK, [&](CDialog& d) {
        caption = d.GetWindowText().c_str();
        EXPECT_FALSE(Enabled(d, CUserSystem::IDC_SYSTEM_TEXTS)) << "no system texts of the project's own";
        EXPECT_EQ(d.IsDlgButtonChecked(CUserSystem::IDC_USER_TEXTS), 1u);
    });
    dialogs_.Expect(AFX_IDD_FILESAVE, IDOK, [&](CDialog& d) {
        auto& file = static_cast<CFileDialog&>(d);
        EXPECT_EQ(std::string(file.m_ofn.lpstrTitle), "Export Multi language texts");
        EXPECT_EQ(ComboEntryShown(&d, CFileDialogEncoding::IDC_ENCODING), "ANSI");
        // Each choice appends one digit: OEM gives 0, Unicode 2 and ANSI 1, hence "021" below.
        // ANSI comes last so that the file is written in 8-bit characters and can be compared as a
        // plain string.
        for (const char* name : {"OEM", "Unicode", "ANSI"}) {
            ChooseComboEntry(&d, CFileDialogEncoding::IDC_ENCODING, name);
            encodings += std::to_string(static_cast<CFileDialogEncoding&>(d).GetEncoding());
        }
        file.SetFileNameText(Path().c_str());
    });
    dialogs_.Expect(CDiaNamefileSeparator::IDD, IDOK, [](CDialog& d) {
        EXPECT_FALSE(d.GetDlgItem(CDiaNamefileSeparator::IDC_NAME_COLUMN)->IsWindowVisible());
        // The separator picked here also closes each row, as the semicolon after the last cell in
        // the checks below shows.
        ChooseComboEntry(&d, CDiaNamefileSeparator::IDC_SEPARATOR, "Semicolon");
    });
    GetMainFrame()->SendMessage(WM_COMMAND, ID_LANGUAGE_EXPORT);
    PumpWindowMessages();
    EXPECT_EQ(dialogs_.Shown(), (std::vector<UINT>{CUserSystem::IDD, AFX_IDD_FILESAVE, CDiaNamefileSeparator::IDD}));
    EXPECT_EQ(caption, "Choose for Export");
    EXPECT_EQ(encodings, "021");
    // Binary mode keeps the "\r\n" line ends as they are in the file, which the comparisons rely
    // on.
    std::ifstream in(Path(), std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    // Searching backwards from position 0 can match at the very start or not at all, so 0 means
    // the file begins with this heading row.
    EXPECT_EQ(text.rfind("Index;\"English\";\"German\";\r\n", 0), 0u) << text;
    // Texts no object uses were purged first; the alarm group's name is used.
    EXPECT_NE(text.find("\r\n1;\"DEFAULT\";\"DEFAULT\";\r\n"), std::string::npos) << text;
}

// The tool is set to system texts first, so the 1 read after the dialog must come from the dialog
// itself.
TEST_F(LanguageExchangeDialogsTest, TheGroupChoiceIsTakenAtOnceAndCancelStopsTheImport)
{
    // Without system texts of its own the dialog switches to the user
    // texts as it opens; Cancel keeps that and asks nothing further.
    Tool()->SetUserTexts(0);
    std::string caption;
    dialogs_.Expect(CUserSystem::IDD, IDCANCEL, [&](CDialog& d) { caption = d.GetWindowText().c_str(); });
    GetMainFrame()->SendMessage(WM_COMMAND, ID_LANGUAGE_IMPORT);
    PumpWindowMessages();
    EXPECT_EQ(dialogs_.Shown(), std::vector<UINT>{CUserSystem::IDD});
    EXPECT_EQ(caption, "Choose for Import");
    EXPECT_EQ(Tool()->IsUserTexts(), 1);

    // With system texts offered, a click on either choice sets the tool.
    CUserSystem offered(Tool(), 1, true, 0);
    // The tool stands at 1 from the part above. The clicks take it to 0, 1 and 0 again, so the
    // value left after Cancel differs from the one before the dialog opened.
    dialogs_.Expect(CUserSystem::IDD, IDCANCEL, [&](CDialog& d) {
        EXPECT_TRUE(Enabled(d, CUserSystem::IDC_SYSTEM_TEXTS));
        Click(d, CUserSystem::IDC_SYSTEM_TEXTS);
        EXPECT_EQ(Tool()->IsUserTexts(), 0);
        Click(d, CUserSystem::IDC_USER_TEXTS);
        EXPECT_EQ(Tool()->IsUserTexts(), 1);
        Click(d, CUserSystem::IDC_SYSTEM_TEXTS);
    });
    offered.DoModal();
    EXPECT_EQ(Tool()->IsUserTexts(), 0) << "Cancel does not take the click back";
}

// The transfer dialog opens inside the click on Get, so its step is queued from within the first
// dialog's function, just before that click.
TEST_F(LanguageExchangeDialogsTest, AnOwnSystemLanguageIsCopiedFromOneTheTerminalGave)
{
    CString name;
    DTextLibraryTable* german = P()->GetUserLanguageName(1, name);
    ASSERT_NE(german, nullptr);
    // Without system languages there is nothing to copy: OK waits for Get,
    // whose receive brings the terminal's built-in ones.
    bool okBeforeGet = true;
    std::string offered;
    dialogs_.Expect(CNewSystemLanguage::IDD, IDOK, [&](CDialog& d) {
        // The flag starts as true, so the check after the call also fails if this function never
        // ran.
        okBeforeGet = Enabled(d, IDOK);
        dialogs_.Expect(CDiaTransfer::IDD, IDCANCEL, [&](CDialog&) {
            DTextLibraryTable builtIn(1);
            builtIn.m_No.SetValue(1101);
            builtIn.m_Lang.SetValue(1);
            builtIn.m_Descr.SetText("Deutsch");
            // This stands in for the receive by putting a table into the library directly. An
            // ASSERT that fails here leaves the inner function alone, not the test.
            ASSERT_NE(P()->GetTextLibrary()->FindOrInsertTable(&builtIn), nullptr);
            P()->BuildLanguageMaps();
        });
        Click(d, CNewSystemLanguage::IDC_GET);
        offered = ComboEntryShown(&d, CNewSystemLanguage::IDC_SOURCE);
        EXPECT_TRUE(Enabled(d, IDOK));
    });
    EXPECT_TRUE(Tool()->OnUserDefinedSystemLanguage(german));
    EXPECT_EQ(dialogs_.Shown(), (std::vector<UINT>{CNewSystemLanguage::IDD, CDiaTransfer::IDD}));
    EXPECT_FALSE(okBeforeGet);
    EXPECT_EQ(offered, "Built in Deutsch");
    CString systemName;
    // The new system language carries the name of the user language, "German", and not that of its
    // source, "Deutsch".
    ASSERT_NE(P()->GetSystemLanguageName(1, systemName), nullptr);
    EXPECT_EQ(systemName, CString("German"));
    // Starting at 1 proves that the 0 expected below was written by the call.
    int builtIn = 1;
    EXPECT_EQ(P()->GetMultiLanguageSetup()->GetSystemLanguage(german, builtIn), 1);
    EXPECT_EQ(builtIn, 0) << "the language uses its own system language";

    // Cancel leaves the language as it was.
    CString english;
    DTextLibraryTable* first = P()->GetUserLanguageName(0, english);
    dialogs_.Expect(CNewSystemLanguage::IDD, IDCANCEL);
    EXPECT_FALSE(Tool()->OnUserDefinedSystemLanguage(first));
    // English still has system language 0 as a built-in one. The variable held 0 from the check on
    // German, so the 1 is newly written too.
    EXPECT_EQ(P()->GetMultiLanguageSetup()->GetSystemLanguage(first, builtIn), 0);
    EXPECT_EQ(builtIn, 1);
}
