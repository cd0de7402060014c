// The recipe settings: the directory tree with its fixed indexes, the
// name edit's characters, the clipboard names and what OK writes.
#include "platform/ui/Clipboard.h"
#include "platform/ui/MessageLoop.h"
#include "platform/ui/TreeCtrl.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/DSetup.h"
#include "project/DSetupRecipeSignals.h"
#include "terminals/K300BranchModels.h"
#include "terminals/K700BranchModels.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TestProject.h"
#include "tests/support/WidgetTest.h"
#include "ui/setup/CDiaRecipe.h"

#include <QAbstractButton>
#include <QTest>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

namespace {

using Recipe = CDiaRecipe;

// Casting to a reference means a script that is handed some other dialog throws std::bad_cast
// instead of going on with a null pointer.
CDiaRecipe& RecipeDialog(CDialog& d) { return dynamic_cast<CDiaRecipe&>(d); }

// The directories under the root: name to index, and the names in order.
std::map<std::string, int> RecipeIndexes(CDialog& d)
{
    // The item data holds the directory's index, the same number that subscripts m_Directory. Two
    // items with equal text would share one map entry, so the map's size counts distinct names.
    CTreeCtrl& tree = RecipeDialog(d).GetTree();
    std::map<std::string, int> indexes;
    for (HTREEITEM c = tree.GetChildItem(tree.GetRootItem()); c; c = tree.GetNextSiblingItem(c))
        indexes[tree.GetItemText(c).c_str()] = int(tree.GetItemData(c));
    return indexes;
}

std::string RecipeNames(CDialog& d)
{
    // Names come in sibling order, which need not be index order; an empty tree gives an empty
    // string.
    CTreeCtrl& tree = RecipeDialog(d).GetTree();
    std::string names;
    for (HTREEITEM c = tree.GetChildItem(tree.GetRootItem()); c; c = tree.GetNextSiblingItem(c))
        names += std::string(names.empty() ? "" : ",") + tree.GetItemText(c).c_str();
    return names;
}

HTREEITEM RecipeItem(CDialog& d, const char* name)
{
    // Looks at direct children of the root and returns null when no text matches, which callers
    // compare against.
    CTreeCtrl& tree = RecipeDialog(d).GetTree();
    for (HTREEITEM c = tree.GetChildItem(tree.GetRootItem()); c; c = tree.GetNextSiblingItem(c))
        if (tree.GetItemText(c) == name)
            return c;
    return nullptr;
}

bool RecipeEnabled(CDialog& d, int id) { return d.GetDlgItem(id)->IsWindowEnabled() != 0; }

void RecipeEnableDirectories(CDialog& d)
{
    // A click toggles a checkable button and runs the dialog's own handler, so call this while
    // directories are still off. Tests that set m_EnableDirectories beforehand do without it.
    qobject_cast<QAbstractButton*>(FindControl(&d, Recipe::IDC_ENABLE))->click();
}

// A key on the tree as the user presses it there.
void RecipeTreeKey(CDialog& d, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // Focus is set first because the tree has to own the key, and messages are pumped afterwards
    // so that callers can check the result at once.
    QWidget* tree = FindControl(&d, Recipe::IDC_TREE);
    tree->setFocus();
    QTest::keyClick(tree, key, modifiers);
    PumpWindowMessages();
}

void RecipeSelect(CDialog& d, const char* name)
{
    // ASSERT_NE leaves just this helper when the name is missing; the calling script then
    // continues with the earlier selection.
    HTREEITEM item = RecipeItem(d, name);
    ASSERT_NE(item, nullptr) << name;
    RecipeDialog(d).GetTree().SelectItem(item);
}

// Each test picks a terminal with UseModel, fills the recipe signals, queues its dialog scripts
// and then runs the dialog. The scripts must be queued first, because the modal call does not
// return until the dialog has closed.
class RecipeSettingsDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(InitWidgetLayer());
        project_ = env_.NewProject();
        project_->CreateContents(0);
        // The flag latches: a nonzero call followed by a zero one still leaves modified_ true.
        SetDocModifiedHandler([this](int flag) { modified_ = modified_ || flag; });
    }
    void TearDown() override
    {
        // The handler captures this fixture, so it has to be removed before the fixture is
        // destroyed.
        SetDocModifiedHandler(nullptr);
        SetCurrentProject(nullptr);
    }
    template <class Model>
    void UseModel()
    {
        // SetTerminal hands back a pointer that the caller has to delete; deleting null does
        // nothing.
        delete project_->SetTerminal(new Model, 0);
        // The resets follow the change of terminal, and modified_ is cleared last so that a notice
        // raised by this preparation is not taken for the dialog's.
        project_->GetSetup()->Reset();
        Recipes().Reset();
        modified_ = false;
    }
    DSetupRecipeSignals& Recipes() { return *GetSetupRecipeSignals(); }
    std::string Directory(int i) { return Recipes().m_Directory[i].GetText().c_str(); }

    // Members are destroyed in reverse order, so project_ goes before the environment that made
    // it.
    TestProjectEnvironment env_;
    std::unique_ptr<DProject> project_;
    bool modified_ = false;
    ScriptedUser user_;
    ScriptedDialogs dialogs_;
};

TEST_F(RecipeSettingsDialogTest, TheDefaultDirectoryIsRenamedButNeverDeleted)
{
    UseModel<VOXK700_600>();
    ASSERT_EQ(Directory(0), "DEFAULT");
    dialogs_.Expect(Recipe::IDD, IDOK, [](CDialog& d) {
        CTreeCtrl& tree = RecipeDialog(d).GetTree();
        EXPECT_EQ(std::string(tree.GetItemText(tree.GetRootItem()).c_str()), "Recipe directories");
        EXPECT_EQ(RecipeNames(d), "DEFAULT");
        // Starting at -1 makes the check fail if GetItemImage leaves the values untouched.
        int image = -1, selected = -1;
        tree.GetItemImage(RecipeItem(d, "DEFAULT"), image, selected);
        EXPECT_EQ(image, 1);
        // Switched off: the tree and its buttons wait.
        EXPECT_FALSE(RecipeEnabled(d, Recipe::IDC_TREE));
        EXPECT_FALSE(RecipeEnabled(d, Recipe::IDC_ADD));
        RecipeEnableDirectories(d);
        RecipeSelect(d, "DEFAULT");
        EXPECT_TRUE(RecipeEnabled(d, Recipe::IDC_EDIT));
        EXPECT_FALSE(RecipeEnabled(d, Recipe::IDC_DELETE));
        // Delete and Ctrl+X reach removal without the disabled button, so each has to spare index
        // 0 as well.
        RecipeTreeKey(d, Qt::Key_Delete);
        RecipeTreeKey(d, Qt::Key_X, Qt::ControlModifier);
        EXPECT_EQ(RecipeNames(d), "DEFAULT");
        // The name dialog opens and closes inside this call, driven by the script queued below, so
        // the tree shows the new name on the next line.
        d.PressButton(Recipe::IDC_EDIT);
        EXPECT_EQ(RecipeNames(d), "MAIN");
    });
    dialogs_.Expect(CDiaRecipeDirectory::IDD, IDOK, [](CDialog& d) {
        EXPECT_EQ(std::string(d.GetDlgItemText(CDiaRecipeDirectory::IDC_NAME).c_str()), "DEFAULT");
        TypeInto(&d, CDiaRecipeDirectory::IDC_NAME, "MAIN");
    });
    EXPECT_TRUE(RunRecipeSettingsDialog());
    // Renaming keeps the index: MAIN lands in slot 0, where DEFAULT was.
    EXPECT_EQ(Directory(0), "MAIN");
    EXPECT_TRUE(Recipes().m_EnableDirectories.GetValue());
    EXPECT_TRUE(modified_);
}

TEST_F(RecipeSettingsDialogTest, AFreedIndexIsTakenAgainAndDeletedOnesAreEmptiedOnOk)
{
    UseModel<VOXK700_600>();
    Recipes().m_EnableDirectories.SetValue(1);
    for (int i = 1; i <= 5; ++i)
        Recipes().m_Directory[i].SetText(("DIR" + std::to_string(i)).c_str());
    // The answer must be in place before the dialog runs, since its script raises message boxes
    // along the way.
    user_.Answer(IDOK);
    dialogs_.Expect(Recipe::IDD, IDOK, [this](CDialog& d) {
        RecipeSelect(d, "DIR3");
        d.PressButton(Recipe::IDC_DELETE);
        RecipeSelect(d, "DIR5");
        RecipeTreeKey(d, Qt::Key_Delete);
        d.PressButton(Recipe::IDC_ADD);
        // Deleting DIR3 and DIR5 frees 3 and 5, and the lowest free index wins. Were NEW missing,
        // the map would yield 0 and the check would fail.
        EXPECT_EQ(RecipeIndexes(d)["NEW"], 3);
        // A name listed already, in any letter case, is refused.
        d.PressButton(Recipe::IDC_ADD);
        EXPECT_EQ(user_.Shown().back().text, CString("Directory already exist!"));
        // NEW stands last although its index is 3: items are appended, not sorted by index.
        EXPECT_EQ(RecipeNames(d), "DEFAULT,DIR1,DIR2,DIR4,NEW");
    });
    // Two scripts for the same dialog are used in the order queued: the first Add gets NEW, the
    // second the duplicate dir1.
    dialogs_.Expect(CDiaRecipeDirectory::IDD, IDOK,
                    [](CDialog& d) { TypeInto(&d, CDiaRecipeDirectory::IDC_NAME, "NEW"); });
    dialogs_.Expect(CDiaRecipeDirectory::IDD, IDOK,
                    [](CDialog& d) { TypeInto(&d, CDiaRecipeDirectory::IDC_NAME, "dir1"); });
    EXPECT_TRUE(RunRecipeSettingsDialog());
    EXPECT_EQ(Directory(0), "DEFAULT");
    EXPECT_EQ(Directory(3), "NEW");
    // Slots do not move up: DIR4 stays at 4 and slot 5 is left empty.
    EXPECT_EQ(Directory(4), "DIR4");
    EXPECT_EQ(Directory(5), "");
}

TEST_F(RecipeSettingsDialogTest, TheNameEditTakesLettersDigitsAndUnderscoreOnly)
{
    UseModel<VOXK700_600>();
    dialogs_.Expect(CDiaRecipeDirectory::IDD, IDCANCEL, [](CDialog& d) {
        // An empty name cannot be confirmed.
        EXPECT_FALSE(d.GetDlgItem(IDOK)->IsWindowEnabled());
        TypeInto(&d, CDiaRecipeDirectory::IDC_NAME, "a-b c.d_9");
        // The hyphen, space and dot are dropped and typing goes on behind them, unlike a paste,
        // which stops at the first such character.
        EXPECT_EQ(std::string(d.GetDlgItemText(CDiaRecipeDirectory::IDC_NAME).c_str()), "abcd_9");
        EXPECT_TRUE(d.GetDlgItem(IDOK)->IsWindowEnabled());
        TypeInto(&d, CDiaRecipeDirectory::IDC_NAME, "ABCDEFGHIJ");
        // Ten letters typed, eight kept: the edit limits the length too.
        EXPECT_EQ(std::string(d.GetDlgItemText(CDiaRecipeDirectory::IDC_NAME).c_str()), "ABCDEFGH");
    });
    CDiaRecipeDirectory ask;
    EXPECT_EQ(ask.DoModal(), IDCANCEL);
}

TEST_F(RecipeSettingsDialogTest, APastedNameIsCutAndNumberedUntilItIsNew)
{
    UseModel<VOXK700_600>();
    Recipes().m_EnableDirectories.SetValue(1);
    Recipes().m_Directory[1].SetText("LINE_A");
    Recipes().m_Directory[2].SetText("ABCDEFGH");
    dialogs_.Expect(Recipe::IDD, IDOK, [](CDialog& d) {
        struct Case {
            const char* clipboard;
            const char* added;
        };
        // "Line_A-2" is cut at the hyphen to "Line_A", which matches LINE_A in another letter
        // case, so a 1 is added. "ABCDEFGHIJKL" is cut to eight characters, already taken, and its
        // last one gives way to the digit. "-x" has nothing before the hyphen and adds no
        // directory.
        for (const Case c : {Case{"Line_A-2", "Line_A1"}, Case{"ABCDEFGHIJKL", "ABCDEFG1"}, Case{"-x", nullptr}}) {
            SCOPED_TRACE(c.clipboard);
            SetClipboardText(c.clipboard);
            RecipeTreeKey(d, Qt::Key_V, Qt::ControlModifier);
            if (c.added)
                EXPECT_NE(RecipeItem(d, c.added), nullptr);
        }
        // DEFAULT, the two set above and two pasted names make five, which also proves that "-x"
        // added nothing.
        EXPECT_EQ(RecipeIndexes(d).size(), 5u);
        // Copy puts the selected name on the clipboard.
        RecipeSelect(d, "LINE_A");
        RecipeTreeKey(d, Qt::Key_C, Qt::ControlModifier);
        const std::vector<uint8_t> bytes = GetClipboardBytes(CF_TEXT);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data())), "LINE_A");
    });
    EXPECT_TRUE(RunRecipeSettingsDialog());
    EXPECT_EQ(Directory(3), "Line_A1");
    EXPECT_EQ(Directory(4), "ABCDEFG1");
}

TEST_F(RecipeSettingsDialogTest, AddingStopsAtTheTerminalsMaximumEvenWithoutTheDefault)
{
    UseModel<VOXK200_600>();
    // The counts below rest on this maximum: eight directories fill indexes 0 to 7.
    ASSERT_EQ(Recipes().GetMaxDirectories(), 8);
    Recipes().m_EnableDirectories.SetValue(1);
    for (int i = 1; i <= 7; ++i)
        Recipes().m_Directory[i].SetText(("DIR" + std::to_string(i)).c_str());
    dialogs_.Expect(Recipe::IDD, IDOK, [](CDialog& d) {
        EXPECT_FALSE(RecipeEnabled(d, Recipe::IDC_ADD));
        SetClipboardText("MORE");
        // The paste key does not pass through the disabled Add button, so it needs the limit of
        // its own.
        RecipeTreeKey(d, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(RecipeIndexes(d).size(), 8u);
    });
    EXPECT_TRUE(RunRecipeSettingsDialog());

    // Without the default directory the next free index would be 8.
    Recipes().m_Directory[0].SetText("");
    dialogs_.Expect(Recipe::IDD, IDCANCEL, [](CDialog& d) {
        // Seven entries are below the maximum, so the button is enabled, yet indexes 1 to 7 are
        // taken and the freed 0 is not given to a new directory.
        EXPECT_TRUE(RecipeEnabled(d, Recipe::IDC_ADD));
        EXPECT_FALSE(RecipeDialog(d).AddDirectory("EXTRA"));
        EXPECT_EQ(RecipeIndexes(d).size(), 7u);
    });
    EXPECT_FALSE(RunRecipeSettingsDialog());
}

} // namespace
