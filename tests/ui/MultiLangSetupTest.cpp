// The multi-language setup tree reached from the language menu and worked
// as a user would: the languages with their character sets and system
// languages, the context menus, a rename through the item's edit, a
// character set chosen from the menu, the deletions and their question,
// the wizard from the tree and before it, and what a save keeps.
#include "platform/base/Profile.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/Frame.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MessageLoop.h"
#include "platform/ui/PropertySheet.h"
#include "platform/ui/QtWindow.h"
#include "project/DProject.h"
#include "project/DSetupMultiLanguage.h"
#include "project/DTextLibrary.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TestProject.h"
#include "tests/support/WidgetTest.h"
#include "ui/shell/Accessors.h"
#include "ui/shell/CMainFrame.h"
#include "ui/shell/CZPWinDoc.h"
#include "ui/shell/ShellCommands.h"
#include "ui/views/CMultiLangSetup.h"
#include "ui/views/LanguageDialogs.h"
#include "ui/views/MultiLangSheet.h"

#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using MultiLangSetupTree = CMultilangTreeCtrl;

// The entries of a menu as "command text", a checked one marked "*", a
// default one "!", a popup's entries after it indented.
void MultiLangSetupMenuLines(CMenu& menu, std::vector<std::string>& lines, const std::string& indent = "")
{
    // Entries are read by position because separators and popups cannot be told apart by a command
    // number.
    for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
        CString text;
        menu.GetMenuString(UINT(i), text, MF_BYPOSITION);
        const UINT state = menu.GetMenuState(UINT(i), MF_BYPOSITION);
        // The popup test has to come before the separator test. On Windows, GetMenuState returns a
        // popup's number of entries in the high byte, so a popup with 8 entries would look like
        // MF_SEPARATOR, which is 0x800.
        if (CMenu* sub = menu.GetSubMenu(i)) {
            lines.push_back(indent + "[" + text.c_str() + "]");
            MultiLangSetupMenuLines(*sub, lines, indent + "  ");
            continue;
        }
        if (state & MF_SEPARATOR) {
            lines.push_back(indent + "-");
            continue;
        }
        // A default entry reads "30198 &Properties !" and a checked one "30248 User defined *".
        // The tests compare these lines whole, so spacing and marks matter.
        lines.push_back(indent + std::to_string(menu.GetMenuItemID(i)) + " " + text.c_str() +
                        ((state & MF_CHECKED) ? " *" : "") + ((state & MF_DEFAULT) ? " !" : ""));
    }
}

bool MultiLangSetupHas(const std::vector<std::string>& lines, const std::string& line)
{
    // The whole line must match, with indent and marks: "30210 Rename" at the top level is not
    // found by a search for an entry inside a popup.
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The fixture starts the program with a new project and works the setup dialog through real clicks
// and keys. Modal dialogs and message boxes are answered from queues, so each expected dialog or
// answer has to be queued before the action that opens it.
class MultiLangSetupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(run_.Start());
        // The terminal is written to the profile before the project is created, so that it is in
        // place by then.
        ASSERT_TRUE(WriteProfileString("General", "Terminal", "VOXK700_600"));
        TestProjectEnvironment::Selection().WriteDefault();
        run_.NewProject();
        doc_ = GetActiveChildDocument();
        ASSERT_NE(doc_, nullptr);
    }
    // Goes through doc_ on each call, so after a test has closed and reopened the project it gives
    // the project of the new document.
    DProject* P() { return doc_->GetProject(); }
    DSetupMultiLanguage* Settings() { return P()->GetMultiLanguageSetup(); }

    // Setup from the language menu; the steps work the tree.
    void WithTree(const std::function<void(CMultiLangSetup&, MultiLangSetupTree&)>& steps)
    {
        // The steps run inside the modal dialog, and IDCANCEL closes it afterwards. Capturing by
        // reference works because the command below returns only after the dialog has ended. A
        // fatal assertion in the steps leaves just the steps; the test goes on behind WithTree.
        dialogs_.Expect(CMultiLangSetup::IDD, IDCANCEL, [&](CDialog& d) {
            auto& dialog = static_cast<CMultiLangSetup&>(d);
            // The tree gets keys such as F2 and Delete, so the dialog must be active and its
            // pending messages handled before the steps begin.
            ActivateDialog(&d);
            PumpWindowMessages();
            steps(dialog, dialog.GetTree());
        });
        GetMainFrame()->SendMessage(WM_COMMAND, ID_LANGUAGE_SETUP);
        PumpWindowMessages();
    }
    // Lists the direct children only, in the order of the tree; a language's character set and
    // system language need a call of their own.
    static std::vector<std::string> Labels(MultiLangSetupTree& tree, HTREEITEM under)
    {
        std::vector<std::string> labels;
        for (HTREEITEM item = tree.GetChildItem(under); item; item = tree.GetNextSiblingItem(item))
            labels.emplace_back(tree.GetItemText(item).c_str());
        return labels;
    }
    // Finds a child by the start of its label, because the value follows the fixed part:
    // "Character set :" finds the node whatever set is named behind it. The first match wins.
    static HTREEITEM Child(MultiLangSetupTree& tree, HTREEITEM under, const std::string& label)
    {
        for (HTREEITEM item = tree.GetChildItem(under); item; item = tree.GetNextSiblingItem(item))
            if (std::string(tree.GetItemText(item).c_str()).rfind(label, 0) == 0)
                return item;
        // ASSERT macros cannot be used in a function that returns a value, so the failure is
        // recorded and the caller gets null.
        ADD_FAILURE() << "no item " << label;
        return nullptr;
    }
    static QWidget* Viewport(MultiLangSetupTree& tree)
    {
        // A Qt item view takes mouse events on its viewport; a click sent to the tree widget
        // itself would not reach an item.
        return qobject_cast<QTreeWidget*>(WidgetOf(&tree))->viewport();
    }
    static QPoint Centre(MultiLangSetupTree& tree, HTREEITEM item)
    {
        CRect r;
        // TRUE asks for the rectangle of the text alone, so the click lands on the label and not
        // in the empty rest of the row.
        EXPECT_TRUE(tree.GetItemRect(item, &r, TRUE));
        return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    // The menu a right click on the item opens, as lines; the user then
    // picks choice.
    static std::vector<std::string> Menu(MultiLangSetupTree& tree, HTREEITEM item, UINT choice = 0)
    {
        std::vector<std::string> lines;
        // The handler takes the place of the popup on the screen: it records the entries and
        // returns the chosen command. The default choice 0 picks nothing, for tests that only read
        // the menu.
        PopupMenuHandler previous = SetPopupMenuHandler([&](CMenu& menu) {
            MultiLangSetupMenuLines(menu, lines);
            return choice;
        });
        QTest::mouseClick(Viewport(tree), Qt::RightButton, {}, Centre(tree, item));
        // Messages caused by the choice are handled before the tree is looked at again.
        PumpWindowMessages();
        // The handler refers to lines and choice, which end with this call, so it must not stay
        // installed.
        SetPopupMenuHandler(std::move(previous));
        return lines;
    }
    // F2 on the item, the text typed into the item's edit and Enter.
    static void Rename(MultiLangSetupTree& tree, HTREEITEM item, const char* text, const char* shown)
    {
        // F2 edits the selected item, so the item has to be selected first.
        tree.SelectItem(item);
        PressKey(&tree, Qt::Key_F2);
        auto* edit = qobject_cast<QLineEdit*>(WidgetOf(tree.GetEditControl()));
        ASSERT_NE(edit, nullptr);
        // The label "(1) German" is edited as "German". The caller passes the name it expects,
        // which also shows whether an earlier rename was taken.
        EXPECT_EQ(edit->text().toStdString(), shown) << "the edit starts with the name alone";
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
        PumpWindowMessages();
        // Enter closes the edit in each case, even when the new name is refused.
        EXPECT_EQ(tree.GetEditControl(), nullptr);
    }

    // Members are destroyed in reverse order: the scripted dialogs and answers go first, then the
    // program run, and the project environment last.
    TestProjectEnvironment env_;
    ProgramRun run_;
    ScriptedUser user_;
    ScriptedDialogs dialogs_;
    CZPWinDoc* doc_ = nullptr;
};

} // namespace

// Goes through the tree in one sitting and then checks the project twice: after the dialog has
// closed, and again after saving and reopening. The later steps build on the earlier ones, so
// their order matters.
TEST_F(MultiLangSetupTest, TheTreeShowsEachLanguageRenamesItAndTakesACharacterSetFromItsMenu)
{
    // The returned number is the slot of the language, and the tree shows it in brackets in front
    // of the name.
    ASSERT_EQ(0, P()->AddUserLanguage(nullptr, "English"));
    ASSERT_EQ(1, P()->AddUserLanguage(nullptr, "German"));
    // The address of the switching signal becomes part of the root's label.
    Settings()->m_IO.FromString("D10");

    // Filled in the steps but declared outside, since the set is compared again after the dialog
    // and after reopening.
    std::string chosenSet;
    WithTree([&](CMultiLangSetup& dialog, MultiLangSetupTree& tree) {
        HTREEITEM root = tree.GetRootItem();
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(tree.GetItemText(root), CString("User language D10"));
        EXPECT_EQ(Labels(tree, root), (std::vector<std::string>{"(0) English", "(1) German"}));
        HTREEITEM german = Child(tree, root, "(1) German");
        const std::vector<std::string> children = Labels(tree, german);
        ASSERT_EQ(children.size(), 2u);
        EXPECT_EQ(children[0].rfind("Character set :", 0), 0u) << children[0];
        EXPECT_EQ(children[1].rfind("System language :", 0), 0u) << children[1];
        EXPECT_NE(children[1], "System language :") << "a built-in language by its name";

        // The root makes languages; a language's sets and system
        // languages are popups, a character set node's are its own.
        EXPECT_EQ(Menu(tree, root), (std::vector<std::string>{"30207 New language", "30198 &Properties !"}));
        const std::vector<std::string> language = Menu(tree, german);
        EXPECT_EQ(language.front(), "30207 New language");
        EXPECT_TRUE(MultiLangSetupHas(language, "[Character set]"));
        EXPECT_TRUE(MultiLangSetupHas(language, "[System language]"));
        // The two leading spaces say that the entry sits inside a popup, here the one for system
        // languages.
        EXPECT_TRUE(MultiLangSetupHas(language, "  30248 User defined"));
        EXPECT_TRUE(MultiLangSetupHas(language, "30208 &Delete Language"));
        EXPECT_TRUE(MultiLangSetupHas(language, "30210 Rename"));
        EXPECT_EQ(language.back(), "30198 &Properties !");
        HTREEITEM sets = Child(tree, german, "Character set :");
        const std::vector<std::string> setMenu = Menu(tree, sets);
        EXPECT_EQ(setMenu.front().rfind("30213 ", 0), 0u) << setMenu.front();
        EXPECT_FALSE(MultiLangSetupHas(setMenu, "[Character set]"));
        EXPECT_FALSE(MultiLangSetupHas(setMenu, "30210 Rename"));
        EXPECT_EQ(setMenu.back(), "30198 &Properties !");
        // Needed before the index below, and it leaves room for at least one set above the
        // separator and the last entry.
        ASSERT_GE(setMenu.size(), 3u);
        EXPECT_EQ(setMenu[setMenu.size() - 2], "-");

        // Another set from the node's menu: the language and its label
        // take it.
        std::string unchecked;
        // Takes the last set that is neither checked nor a Unicode one. Comparing the lines as
        // text works because the command numbers all have five digits: "30214 ..." sorts before
        // "30228", while "30248 ..." does not.
        for (const std::string& line : setMenu)
            if (line.rfind("302", 0) == 0 && line.find('*') == std::string::npos &&
                line.find("Unicode") == std::string::npos && line < "30228")
                unchecked = line;
        ASSERT_FALSE(unchecked.empty());
        // A line is five digits, a space and the name, so the name starts at 6 and the command is
        // the first five characters.
        chosenSet = unchecked.substr(6);
        Menu(tree, sets, UINT(std::stoul(unchecked.substr(0, 5))));
        EXPECT_EQ(Labels(tree, Child(tree, root, "(1) German"))[0], "Character set :" + chosenSet);

        // "User defined" without a table of its own asks for one first;
        // cancelled, the language keeps its built-in system language.
        HTREEITEM system = Child(tree, Child(tree, root, "(1) German"), "System language :");
        const CString before = tree.GetItemText(system);
        // The inner dialog is queued while the setup dialog is still open; choosing the menu entry
        // opens it on top.
        dialogs_.Expect(CNewSystemLanguage::IDD, IDCANCEL);
        Menu(tree, system, MultiLangSetupTree::CMD_USER_DEFINED);
        EXPECT_EQ(dialogs_.Shown().back(), UINT(CNewSystemLanguage::IDD));
        // The flag comes back as 1 for a built-in system language, which shows that the cancelled
        // dialog changed nothing in the project either.
        int builtIn = 0;
        Settings()->GetSystemLanguage(P()->GetUserLanguageTable(1), builtIn);
        EXPECT_EQ(builtIn, 1);
        EXPECT_EQ(tree.GetItemText(Child(tree, Child(tree, root, "(1) German"), "System language :")), before);

        // A rename to another language's name is refused, to its own name
        // says nothing, to a new name is taken.
        user_.Answer(IDOK);
        // Slot 0 already has the name "English", so the message appears and the language stays
        // "German". The next call proves that, as its edit must start with "German" again.
        Rename(tree, Child(tree, root, "(1) German"), "English", "German");
        ASSERT_EQ(user_.Shown().size(), 1u);
        EXPECT_EQ(std::string(user_.Shown()[0].text), "Name already used");
        Rename(tree, Child(tree, root, "(1) German"), "German", "German");
        // Still one message: renaming to the same name is not treated as a duplicate of itself.
        EXPECT_EQ(user_.Shown().size(), 1u);
        // Cleared so that only the rename that follows can set the mark again.
        doc_->SetModifiedFlag(FALSE);
        // The spaces around the typed name are cut off, so "  Deutsch " is stored and shown as
        // "Deutsch".
        Rename(tree, Child(tree, root, "(1) German"), "  Deutsch ", "German");
        EXPECT_EQ(Labels(tree, root), (std::vector<std::string>{"(0) English", "(1) Deutsch"}));
        EXPECT_TRUE(doc_->IsModified()) << "a new name is a change to save";
        // The root's and a character set's labels are not edited.
        tree.SelectItem(root);
        PressKey(&tree, Qt::Key_F2);
        EXPECT_EQ(tree.GetEditControl(), nullptr);

        // OK opens the settings form of the multi-language sheet; the
        // dialog stays.
        dialogs_.Expect(0, IDCANCEL, [](CDialog& d) {
            auto& sheet = dynamic_cast<MultiLangSheet&>(d);
            EXPECT_FALSE(sheet.IsWizard());
            EXPECT_EQ(sheet.GetWindowText(), CString("Multi language"));
        });
        dialog.SendMessage(WM_COMMAND, IDOK);
        PumpWindowMessages();
        EXPECT_FALSE(dialog.IsEnded());
    });
    // The order is that of opening: setup, the new system language inside it, then the settings
    // sheet.
    EXPECT_EQ(dialogs_.Shown(), (std::vector<UINT>{CMultiLangSetup::IDD, CNewSystemLanguage::IDD, 0u}));
    CString name;
    P()->GetUserLanguageName(1, name);
    EXPECT_EQ(name, CString("Deutsch"));
    CString shownSet;
    // Read from the project's settings, so the choice is shown to have reached the data and not
    // just the label.
    Settings()->GetCharacterSetText(shownSet, P()->GetUserLanguageTable(1));
    EXPECT_EQ(shownSet.c_str(), chosenSet);

    // Saved, closed and opened again.
    const std::string project = (run_.Folder() / "renamed.zpa").string();
    dialogs_.Expect(AFX_IDD_FILESAVE, IDOK,
                    [&](CDialog& d) { static_cast<CFileDialog&>(d).SetFileNameText(project.c_str()); });
    GetMainFrame()->SendMessage(WM_COMMAND, ID_FILE_SAVE);
    PumpWindowMessages();
    // The old document is closed before the file is opened, so the names below come from the file
    // and not from memory.
    doc_->OnCloseDocument();
    PumpWindowMessages();
    doc_ = dynamic_cast<CZPWinDoc*>(run_.App().OpenDocumentFile(project.c_str()));
    ASSERT_NE(doc_, nullptr);
    P()->GetUserLanguageName(1, name);
    EXPECT_EQ(name, CString("Deutsch"));
    Settings()->GetCharacterSetText(shownSet, P()->GetUserLanguageTable(1));
    EXPECT_EQ(shownSet.c_str(), chosenSet);
}

// Deletes first a system language alone and then a whole language, and checks that each removal
// takes exactly what belongs to it. The project is checked again after the dialog has closed.
TEST_F(MultiLangSetupTest, DeletingALanguageAfterTheQuestionTakesItsOwnSystemLanguageAlong)
{
    ASSERT_EQ(0, P()->AddUserLanguage(nullptr, "English"));
    ASSERT_EQ(1, P()->AddUserLanguage(nullptr, "German"));
    // Both languages use user-defined system languages of their own.
    for (int slot : {0, 1}) {
        DTextLibraryTable* table = P()->GetUserLanguageTable(slot);
        CString name;
        P()->GetUserLanguageName(slot, name);
        ASSERT_EQ(slot, P()->AddSystemLanguage(table, name));
        ASSERT_EQ(Settings()->SetSystemLanguage(table, slot + 10), 1);
    }
    WithTree([&](CMultiLangSetup&, MultiLangSetupTree& tree) {
        HTREEITEM root = tree.GetRootItem();
        HTREEITEM english = Child(tree, root, "(0) English");
        HTREEITEM system = Child(tree, english, "System language :");
        EXPECT_EQ(tree.GetItemText(system), CString("System language :User defined"));
        const std::vector<std::string> menu = Menu(tree, system);
        EXPECT_TRUE(MultiLangSetupHas(menu, "30248 User defined *"));
        EXPECT_TRUE(MultiLangSetupHas(menu, "30250 &Delete Language"));

        // The system language alone: English stays with the first
        // built-in one.
        user_.Answer(IDYES);
        Menu(tree, system, MultiLangSetupTree::CMD_DELETE_SYSTEM_LANGUAGE);
        EXPECT_EQ(P()->GetSystemLanguageTable(0), nullptr);
        int builtIn = 0;
        // The user language survives without its own system language and falls back to a built-in
        // one, with the result 0 and the flag 1.
        EXPECT_EQ(Settings()->GetSystemLanguage(P()->GetUserLanguageTable(0), builtIn), 0);
        EXPECT_EQ(builtIn, 1);
        english = Child(tree, root, "(0) English");
        // Index 1 is the system language node; index 0 is the character set.
        EXPECT_NE(Labels(tree, english)[1], "System language :User defined");

        // Delete on German: No keeps it; Yes takes it and its system
        // language.
        tree.SelectItem(Child(tree, root, "(1) German"));
        // The refusal comes first, while German still exists; the same key with Yes then removes
        // it.
        user_.Answer(IDNO);
        PressKey(&tree, Qt::Key_Delete);
        PumpWindowMessages();
        EXPECT_NE(P()->GetUserLanguageTable(1), nullptr);
        user_.Answer(IDYES);
        PressKey(&tree, Qt::Key_Delete);
        PumpWindowMessages();
        EXPECT_EQ(Labels(tree, root), std::vector<std::string>{"(0) English"});
    });
    EXPECT_EQ(P()->GetUserLanguageTable(1), nullptr);
    // The system language of German was never deleted by itself, so it must have gone along with
    // the language.
    EXPECT_EQ(P()->GetSystemLanguageTable(1), nullptr);
    EXPECT_EQ(P()->GetLanguageCount(), 1);
    // Three questions: Yes for the system language of English, No and then Yes for German.
    ASSERT_EQ(user_.Shown().size(), 3u);
    for (const MessageBoxRequest& question : user_.Shown()) {
        EXPECT_EQ(std::string(question.text), "Selected language will be deleted. Proceed?");
        // The masks cut the icon and the default button out of the box's type. The default is the
        // second button, so pressing Enter at once does not start with the first.
        EXPECT_EQ(question.type & 0xF0u, unsigned(MB_ICONWARNING));
        EXPECT_EQ(question.type & 0xF00u, unsigned(MB_DEFBUTTON2));
    }
}

// Follows the number of languages from none to ten. The wizard replaces the tree when there is
// none, serves as the way to add one from the tree, and is no longer offered at ten.
TEST_F(MultiLangSetupTest, TheWizardComesFirstWithoutLanguagesAndFromTheTreeUpToTen)
{
    // Without languages Setup runs the wizard, and its Finish the tree.
    dialogs_.Expect(0, IDCANCEL, [](CDialog& d) {
        auto& sheet = dynamic_cast<MultiLangSheet&>(d);
        ASSERT_TRUE(sheet.IsWizard());
        QTest::mouseClick(FindControl(&sheet, ID_WIZNEXT), Qt::LeftButton);
        PumpWindowMessages();
        QTest::mouseClick(FindControl(&sheet, ID_WIZFINISH), Qt::LeftButton);
        PumpWindowMessages();
    });
    std::vector<std::string> first;
    WithTree([&](CMultiLangSetup&, MultiLangSetupTree& tree) { first = Labels(tree, tree.GetRootItem()); });
    EXPECT_EQ(first, std::vector<std::string>{"(0) Language 1"});
    EXPECT_TRUE(P()->IsMultiLanguageEnabled());

    // Cancelled, the wizard opens no tree.
    dialogs_.Expect(0, IDCANCEL);
    GetMainFrame()->SendMessage(WM_COMMAND, ID_NEW_LANGUAGE);
    PumpWindowMessages();

    // Eight more languages join "Language 1", which makes nine and leaves room for exactly one.
    for (int n = 2; n <= 9; ++n) {
        CString name;
        name.Format("L%d", n);
        ASSERT_GE(P()->AddUserLanguage(nullptr, name), 0);
    }
    WithTree([&](CMultiLangSetup&, MultiLangSetupTree& tree) {
        // Insert on the root runs the wizard; its Finish fills the tree.
        tree.SelectItem(tree.GetRootItem());
        // Queued inside the steps, right before the key that opens the wizard over the tree.
        dialogs_.Expect(0, IDCANCEL, [](CDialog& d) {
            auto& sheet = dynamic_cast<MultiLangSheet&>(d);
            // Two pages forward here, against one in the first run.
            for (int page = 0; page < 2; ++page) {
                QTest::mouseClick(FindControl(&sheet, ID_WIZNEXT), Qt::LeftButton);
                PumpWindowMessages();
            }
            ASSERT_NE(sheet.GetLanguagePage(0), nullptr);
            QTest::mouseClick(FindControl(&sheet, ID_WIZFINISH), Qt::LeftButton);
            PumpWindowMessages();
        });
        PressKey(&tree, Qt::Key_Insert);
        PumpWindowMessages();
        const std::vector<std::string> labels = Labels(tree, tree.GetRootItem());
        ASSERT_EQ(labels.size(), 10u);
        // The slot counts from 0 and the proposed name from 1, so the tenth language is "(9)
        // Language 10".
        EXPECT_EQ(labels.back(), "(9) Language 10");
        // Ten: no more from the root or a language.
        EXPECT_EQ(Menu(tree, tree.GetRootItem()), std::vector<std::string>{"30198 &Properties !"});
        EXPECT_FALSE(MultiLangSetupHas(Menu(tree, tree.GetChildItem(tree.GetRootItem())), "30207 New language"));
        // With ten languages Insert must do nothing: no wizard is queued for it, and the count
        // after the dialog is still 10.
        PressKey(&tree, Qt::Key_Insert);
        PumpWindowMessages();
    });
    EXPECT_EQ(P()->GetLanguageCount(), 10);
}
