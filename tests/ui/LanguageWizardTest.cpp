// The new-language wizard reached from the language menu and worked as a
// user would: the number of languages, a page per language kept through
// Back, the register, the summary and Finish, and what a save keeps; the
// limits and refusals of its pages; typing on a page as it comes up.
#include "platform/base/Profile.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageLoop.h"
#include "platform/ui/PropertySheet.h"
#include "platform/ui/QtWindow.h"
#include "project/DProject.h"
#include "project/DSetupMultiLanguage.h"
#include "tests/support/MenuPick.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TestProject.h"
#include "tests/support/WidgetTest.h"
#include "ui/shell/Accessors.h"
#include "ui/shell/CMainFrame.h"
#include "ui/shell/CZPWinDoc.h"
#include "ui/shell/ShellCommands.h"
#include "ui/views/CMultiLangSetup.h"
#include "ui/views/MultiLangSheet.h"

#include <QAbstractButton>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Drives the new-language wizard through simulated menu picks, clicks and typing, then compares
// the project's languages and register address with what was entered. RunWizard queues the steps
// as callbacks before it picks the menu entry, because the dialogs are worked while that pick is
// still being handled. The steps move between pages with Press and Choose and read them with Text
// and Enabled. A wizard the steps leave without Finish is cancelled, and the project must then be
// unchanged. P() and Languages() read whichever document doc_ currently holds.
class LanguageWizardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(run_.Start());
        ASSERT_TRUE(WriteProfileString("General", "Terminal", "VOXK700_600"));
        TestProjectEnvironment::Selection().WriteDefault();
        run_.NewProject();
        doc_ = GetActiveChildDocument();
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use doc_
        // without checking it again.
        ASSERT_NE(doc_, nullptr);
    }
    DProject* P() { return doc_->GetProject(); }
    // Walks slots 0 to 9 and keeps only those that have a name, in slot order. Free slots leave no
    // gap: names in slots 0 and 2 would come back as a list of two.
    std::vector<std::string> Languages()
    {
        std::vector<std::string> names;
        for (int slot = 0; slot < 10; ++slot) {
            CString name;
            if (P()->GetUserLanguageName(slot, name))
                names.emplace_back(name.c_str());
        }
        return names;
    }
    // The wizard from the language menu's "New language", worked by steps;
    // after a Finish the setup tree follows.
    void RunWizard(std::function<void(MultiLangSheet&)> steps, ScriptedDialogs::Steps tree = nullptr)
    {
        // The steps are copied into the callback, so it does not depend on this function's
        // parameter. The cast is to a reference: a dialog of another type throws std::bad_cast
        // instead of giving a null sheet.
        dialogs_.Expect(0, IDCANCEL, [steps](CDialog& d) {
            PumpWindowMessages();
            steps(dynamic_cast<MultiLangSheet&>(d));
        });
        // Any callable counts here, even one with an empty body; only the default nullptr means
        // that no setup tree is expected. A test that presses Finish must therefore pass one, and
        // a test that cancels must not.
        if (tree)
            dialogs_.Expect(CMultiLangSetup::IDD, IDCANCEL, tree);
        // Reached from the menu as the user does: a project without
        // languages must open the Multi language popup.
        PickProjectMenu({"&Functions", "M&ulti language", "&New language"});
    }
    static void Press(CDialog& d, int id)
    {
        // Messages are pumped after the click so that a page change is complete before the caller
        // asks for the active page.
        QTest::mouseClick(FindControl(&d, id), Qt::LeftButton);
        PumpWindowMessages();
    }
    static void Choose(CWnd* page, int id)
    {
        // The id must belong to a button, since the cast gives null for any other widget. Qt's
        // click() does nothing on a disabled button.
        qobject_cast<QAbstractButton*>(FindControl(page, id))->click();
        PumpWindowMessages();
    }
    static std::string Text(CWnd* page, int id) { return page->GetDlgItem(id)->GetWindowText().c_str(); }
    static bool Enabled(CDialog& d, int id) { return d.GetDlgItem(id)->IsWindowEnabled() != 0; }

    // Members are built in this order and destroyed in reverse, so the environment exists before
    // the program run and outlasts it.
    TestProjectEnvironment env_;
    ProgramRun run_;
    ScriptedUser user_;
    ScriptedDialogs dialogs_;
    CZPWinDoc* doc_ = nullptr;
};

} // namespace

// Enters two languages, goes back to raise the count to three, finishes, and then checks the same
// result in the setup tree, the summary, the project and the reloaded file.
TEST_F(LanguageWizardTest, ThreeLanguagesMadeThroughBackAndNextReachTheFile)
{
    std::string summary;
    std::vector<std::string> shownInTree;
    RunWizard(
        [&](MultiLangSheet& sheet) {
            // A project without languages starts at the count: no copy-from page.
            ASSERT_EQ(sheet.GetPageCount(), 3);
            // The pointer is kept to show later that two steps back lead to this same page object
            // and not to a new one.
            CWnd* count = sheet.GetActivePage();
            // An ASSERT in here returns from the lambda only. The wizard is then cancelled and the
            // checks after RunWizard still run, so one early failure can bring several later ones.
            ASSERT_NE(dynamic_cast<CLangNumLanguages*>(count), nullptr);
            EXPECT_FALSE(Enabled(sheet, ID_WIZBACK));
            TypeInto(count, CLangNumLanguages::IDC_COUNT, "2");
            Press(sheet, ID_WIZNEXT);
            // The language pages are made on leaving the count page, one for each language asked
            // for.
            ASSERT_EQ(sheet.GetLanguagePageCount(), 2);
            EXPECT_EQ(Text(sheet.GetActivePage(), CNewLanguage::IDC_NAME), "Language 1");
            EXPECT_EQ(sheet.GetWindowText(), CString("Multi language setup: New Language"));
            TypeInto(sheet.GetActivePage(), CNewLanguage::IDC_NAME, "English");
            Press(sheet, ID_WIZNEXT);
            EXPECT_EQ(Text(sheet.GetActivePage(), CNewLanguage::IDC_NAME), "Language 2");
            TypeInto(sheet.GetActivePage(), CNewLanguage::IDC_NAME, "German");

            // Back to the count: three keep the first two pages' entries.
            Press(sheet, ID_WIZBACK);
            Press(sheet, ID_WIZBACK);
            ASSERT_EQ(sheet.GetActivePage(), count);
            TypeInto(count, CLangNumLanguages::IDC_COUNT, "3");
            Press(sheet, ID_WIZNEXT);
            EXPECT_EQ(Text(sheet.GetActivePage(), CNewLanguage::IDC_NAME), "English");
            Press(sheet, ID_WIZNEXT);
            EXPECT_EQ(Text(sheet.GetActivePage(), CNewLanguage::IDC_NAME), "German");
            Press(sheet, ID_WIZNEXT);
            EXPECT_EQ(Text(sheet.GetActivePage(), CNewLanguage::IDC_NAME), "Language 3");
            TypeInto(sheet.GetActivePage(), CNewLanguage::IDC_NAME, "French");
            Press(sheet, ID_WIZNEXT);
            ASSERT_EQ(sheet.GetActivePage(), sheet.GetRegisterPage());
            TypeInto(sheet.GetActivePage(), CLangChoiceRegPage::IDC_ADDRESS, "D10");
            Press(sheet, ID_WIZNEXT);
            summary = Text(sheet.GetActivePage(), CLangInformationPage::IDC_SUMMARY);
            EXPECT_FALSE(Enabled(sheet, ID_WIZNEXT));
            Press(sheet, ID_WIZFINISH);
            EXPECT_TRUE(sheet.IsEnded());
        },
        [&](CDialog& d) {
            // Only the direct children of the root are read. Their labels carry the slot, which
            // starts at 0, while the wizard's proposed names start at 1: the page that proposed
            // "Language 1" ends as "(0) English".
            CMultilangTreeCtrl& tree = static_cast<CMultiLangSetup&>(d).GetTree();
            for (HTREEITEM item = tree.GetChildItem(tree.GetRootItem()); item; item = tree.GetNextSiblingItem(item))
                shownInTree.emplace_back(tree.GetItemText(item).c_str());
        });
    EXPECT_EQ(shownInTree, (std::vector<std::string>{"(0) English", "(1) German", "(2) French"}));
    // rfind with start position 0 can match only at the beginning, so this tests that the summary
    // starts with the count and the address.
    EXPECT_EQ(summary.rfind("3 Application languages D10", 0), 0u) << summary;
    for (const char* name : {"English", "German", "French"})
        EXPECT_NE(summary.find(name), std::string::npos) << summary;
    EXPECT_NE(summary.find("Character set: "), std::string::npos) << summary;
    EXPECT_EQ(Languages(), (std::vector<std::string>{"English", "German", "French"}));
    EXPECT_TRUE(P()->IsMultiLanguageEnabled());
    CString address;
    P()->GetMultiLanguageSetup()->m_IO.GetText(address);
    EXPECT_EQ(address, CString("D10"));

    // Saved, closed and opened again.
    const std::string project = (run_.Folder() / "languages.zpa").string();
    // Queued before the save command, because the file dialog comes up while SendMessage is still
    // running.
    dialogs_.Expect(AFX_IDD_FILESAVE, IDOK,
                    [&](CDialog& d) { static_cast<CFileDialog&>(d).SetFileNameText(project.c_str()); });
    GetMainFrame()->SendMessage(WM_COMMAND, ID_FILE_SAVE);
    PumpWindowMessages();
    doc_->OnCloseDocument();
    PumpWindowMessages();
    // doc_ must be replaced here, as the old document has been closed. From now on P() and
    // Languages() show what was read from the file. A failed open gives null and stops the test at
    // the next line.
    doc_ = dynamic_cast<CZPWinDoc*>(run_.App().OpenDocumentFile(project.c_str()));
    ASSERT_NE(doc_, nullptr);
    EXPECT_EQ(Languages(), (std::vector<std::string>{"English", "German", "French"}));
    P()->GetMultiLanguageSetup()->m_IO.GetText(address);
    EXPECT_EQ(address, CString("D10"));
}

TEST_F(LanguageWizardTest, PagesRefuseWhatTheProjectCannotTake)
{
    // The return value is the slot used. One of the ten slots is now taken, which leaves nine for
    // the wizard and gives the upper limit in the first message below.
    ASSERT_EQ(0, P()->AddUserLanguage(nullptr, "English"));
    RunWizard([&](MultiLangSheet& sheet) {
        // With a language there is a page to choose the copied one.
        ASSERT_NE(sheet.GetCopyFromPage(), nullptr);
        EXPECT_EQ(sheet.GetActivePage(), sheet.GetCopyFromPage());
        Press(sheet, ID_WIZNEXT);
        CWnd* count = sheet.GetActivePage();
        TypeInto(count, CLangNumLanguages::IDC_COUNT, "10");
        // Each answer is queued before the click that raises the message box. The three refusals,
        // count 10, a used name and an empty name, give the three entries checked in that order
        // after the wizard.
        user_.Answer(IDOK);
        Press(sheet, ID_WIZNEXT);
        EXPECT_EQ(sheet.GetActivePage(), count) << "nine more at most";
        TypeInto(count, CLangNumLanguages::IDC_COUNT, "1");
        Press(sheet, ID_WIZNEXT);
        CWnd* language = sheet.GetActivePage();
        ASSERT_EQ(language, sheet.GetLanguagePage(0));
        // The empty name comes last on purpose for what follows: the field is then blank, so the
        // later check for "" shows that none of the typed letters got in.
        for (const char* name : {"English", ""}) {
            TypeInto(language, CNewLanguage::IDC_NAME, name);
            user_.Answer(IDOK);
            Press(sheet, ID_WIZNEXT);
            EXPECT_EQ(sheet.GetActivePage(), language) << name;
        }
        // The name is kept in the OEM code page: the letters it lacks are
        // refused as they are typed.
        const unsigned long beeps = GetMessageBeepCount();
        TypeDisplayText(FindControl(language, CNewLanguage::IDC_NAME), QString::fromUtf8("Рус"));
        EXPECT_EQ(GetMessageBeepCount(), beeps + 3);
        EXPECT_EQ(Text(language, CNewLanguage::IDC_NAME), "");
        // A user-defined system language needs tables got from the
        // terminal: without them only a disabled Finish is left.
        Choose(language, CNewLanguage::IDC_USER_DEFINED);
        EXPECT_TRUE(language->GetDlgItem(CNewLanguage::IDC_GET)->IsWindowEnabled());
        EXPECT_FALSE(Enabled(sheet, ID_WIZFINISH));
        EXPECT_FALSE(Enabled(sheet, ID_WIZNEXT));
        // The name is still empty at this point, so Finish being enabled again depends on the
        // system language choice and not on a valid name.
        Choose(language, CNewLanguage::IDC_BUILT_IN);
        EXPECT_TRUE(Enabled(sheet, ID_WIZFINISH));
        EXPECT_FALSE(language->GetDlgItem(CNewLanguage::IDC_GET)->IsWindowEnabled());
    });
    ASSERT_EQ(user_.Shown().size(), 3u);
    EXPECT_EQ(std::string(user_.Shown()[0].text), "Please enter an integer between 1 and 9.");
    EXPECT_EQ(std::string(user_.Shown()[1].text), "Name already used");
    EXPECT_EQ(std::string(user_.Shown()[2].text), "Name cannot be empty.");
    EXPECT_EQ(Languages(), std::vector<std::string>{"English"}) << "Cancel makes nothing";
}

// The wizard keeps its size from the first page to the summary and back:
// the window does not jump as the user goes on.
TEST_F(LanguageWizardTest, TheWindowKeepsItsSizeOnEveryPage)
{
    // Both passes use the same project. The first wizard is cancelled, so slot 0 is still free
    // when the second pass adds "English".
    for (bool withLanguage : {false, true}) {
        if (withLanguage)
            ASSERT_EQ(0, P()->AddUserLanguage(nullptr, "English"));
        std::vector<std::string> pages;
        std::vector<QSize> sizes;
        RunWizard([&](MultiLangSheet& sheet) {
            ActivateDialog(&sheet);
            QWidget* window = WidgetOf(&sheet);
            auto note = [&] {
                pages.emplace_back(sheet.GetWindowText().c_str());
                sizes.push_back(window->size());
            };
            note();
            if (withLanguage) {
                Press(sheet, ID_WIZNEXT);
                note();
            }
            TypeInto(sheet.GetActivePage(), CLangNumLanguages::IDC_COUNT, "2");
            // Four steps lead from the count over two language pages and the register page to the
            // summary, with the proposed values left as they are.
            for (int step = 0; step < 4; ++step) {
                Press(sheet, ID_WIZNEXT);
                note();
            }
            while (sheet.GetActiveIndex() > 0) {
                Press(sheet, ID_WIZBACK);
                note();
            }
        });
        // Without a language there are 1 + 4 notes going forward and 4 going back, 9 in all. With
        // one, the copy-from page adds a step each way: 1 + 1 + 4 + 5 = 11. The summary's index
        // moves from 4 to 5 for the same reason.
        ASSERT_EQ(pages.size(), withLanguage ? 11u : 9u);
        EXPECT_EQ(pages[withLanguage ? 5 : 4], "Multi language setup: Information") << "the summary was reached";
        // Every size is compared with the first and not with its neighbour, so small changes
        // cannot add up unnoticed.
        for (size_t i = 1; i < sizes.size(); ++i)
            EXPECT_EQ(sizes[i], sizes[0]) << pages[i] << (withLanguage ? " (with a language)" : "");
    }
}

// What the user types as a page comes up replaces the page's proposal,
// whether Next was clicked or Return typed in the page before.
TEST_F(LanguageWizardTest, WhatIsTypedAsAPageComesUpReplacesItsProposal)
{
    std::vector<int> focused;
    RunWizard(
        [&](MultiLangSheet& sheet) {
            ActivateDialog(&sheet);
            // Records the focused control before typing and does not clear the field. The text
            // replaces the proposal only if the page itself has set the focus and selected the
            // contents.
            auto typeAtPage = [&](const char* text) {
                focused.push_back(FocusedControlId());
                TypeAtFocus(text);
            };
            typeAtPage("2");
            PressKeyAtFocus(Qt::Key_Return);
            typeAtPage("English");
            Press(sheet, ID_WIZNEXT);
            // A name the wizard already has is refused and left selected.
            typeAtPage("English");
            user_.Answer(IDOK);
            PressKeyAtFocus(Qt::Key_Return);
            typeAtPage("German");
            // Had the refused name not been left selected, the new text would have been added to
            // "English" instead of replacing it.
            EXPECT_EQ(sheet.GetActivePage()->GetDlgItemText(CNewLanguage::IDC_NAME), CString("German"));
            PressKeyAtFocus(Qt::Key_Return);
            typeAtPage("D10");
            Press(sheet, ID_WIZBACK);
            // Back leads to the second language page, where "French" takes the place of "German".
            // That is why the project ends with English and French.
            typeAtPage("French");
            Press(sheet, ID_WIZNEXT);
            // Finish is pressed on the register page, without visiting the summary. The address
            // typed there before Back must have been kept.
            Press(sheet, ID_WIZFINISH);
            EXPECT_TRUE(sheet.IsEnded());
        },
        [](CDialog&) {});
    EXPECT_EQ(focused,
              (std::vector<int>{CLangNumLanguages::IDC_COUNT, CNewLanguage::IDC_NAME, CNewLanguage::IDC_NAME,
                                CNewLanguage::IDC_NAME, CLangChoiceRegPage::IDC_ADDRESS, CNewLanguage::IDC_NAME}));
    ASSERT_EQ(user_.Shown().size(), 1u);
    EXPECT_EQ(std::string(user_.Shown()[0].text), "Name already used");
    EXPECT_EQ(Languages(), (std::vector<std::string>{"English", "French"}));
    CString address;
    P()->GetMultiLanguageSetup()->m_IO.GetText(address);
    EXPECT_EQ(address, CString("D10"));
}
