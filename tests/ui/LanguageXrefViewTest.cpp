// The language cross reference, reached from the language tool's "Cross
// reference" and driven through its tree: which texts get a node, the
// selection kept over a rebuild, the context menu, the tip, and the
// editors that Enter, Alt+Enter and a double click open.
#include "platform/base/Profile.h"
#include "platform/ui/MessageLoop.h"
#include "platform/ui/QtWindow.h"
#include "project/DAlarmGroup.h"
#include "project/DProject.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TestProject.h"
#include "tests/support/TreeUser.h"
#include "tests/support/WidgetTest.h"
#include "ui/shell/Accessors.h"
#include "ui/shell/CMainFrame.h"
#include "ui/shell/CZPMdiChildWnd.h"
#include "ui/shell/CZPWinDoc.h"
#include "ui/shell/ObjectEditor.h"
#include "ui/shell/ShellCommands.h"
#include "ui/shell/ViewManager.h"
#include "ui/views/CLangXref.h"

#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The windows the dispatcher opens, recorded.
class LanguageXrefEditors : public ObjectEditorShell {
public:
    // Keeps only the view kind and drops the second argument. Together with SetViewObject this is
    // all that is recorded; the other overrides do nothing or return false.
    void OpenView(int kind, unsigned) override { opened.push_back(kind); }
    void SetViewObject(int, DBase* object) override { shown.push_back(object); }
    void SetViewRow(int, int) override {}
    bool IsViewOpen(int) override { return false; }
    void UpdateViews(int, DBase*) override {}
    void EditBlockHeader(unsigned) override {}
    void EditProperties(DBase*, int) override {}
    void EditLocalKeys(DBlock*, int) override {}
    void EditKeyField(DBlock*) override {}
    void EditNetService(DBase*, int) override {}
    bool EditLogger(DLogger*) override { return false; }
    void PostCommand(UINT) override {}

    // The two lists are filled by separate calls, so their entries match by index only while each
    // edit makes one call of each kind.
    std::vector<int> opened;
    std::vector<DBase*> shown;
};

// Builds a project with two languages and three texts, two of them shown by alarm groups, and
// gives the tests helpers to open the view and find its nodes. Nodes are looked up by text number
// or object address each time they are needed, since item handles from before a rebuild should not
// be reused.
class LanguageXrefViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(run_.Start());
        QWidget* top = WidgetOf(GetMainFrame());
        top->show();
        top->activateWindow();
        // Simulated keys and focus changes need an active window. The wait returns false when it
        // times out, and the test then stops here instead of failing later on a lost key press.
        ASSERT_TRUE(QTest::qWaitForWindowActive(top));
        ASSERT_TRUE(WriteProfileString("General", "Terminal", "VOXK410_620"));
        TestProjectEnvironment::Selection().WriteDefault();
        run_.NewProject();
        doc_ = GetActiveChildDocument();
        ASSERT_NE(doc_, nullptr);
        DProject* p = doc_->GetProject();
        ASSERT_EQ(0, p->AddUserLanguage(nullptr, "English"));
        ASSERT_EQ(1, p->AddUserLanguage(nullptr, "German"));
        // AddUserText returns the text's number. The groups store it as their name, and the tree
        // shows it as the label of a top node.
        pump_ = p->AddUserText("Pump", 0);
        valve_ = p->AddUserText("Valve", 0);
        unused_ = p->AddUserText("Unused", 0);
        // Two groups show "Pump", one "Valve", one the empty text 0.
        first_ = Group(pump_);
        second_ = Group(pump_);
        valveGroup_ = Group(valve_);
        Group(0);
    }
    // The shell set by a test may be a local object that is gone by now, so the pointer is
    // cleared. gtest also runs TearDown after a fatal failure in the test body.
    void TearDown() override { SetObjectEditorShell(nullptr); }

    // Adds a group at the tail, or at the head when a test needs a newcomer to come before the
    // existing ones. The returned pointer is later used to recognise the group's node. EXPECT is
    // used because gtest's ASSERT macros need a function that returns void.
    DAlarmGroup* Group(uint32_t text, bool atHead = false)
    {
        auto* group = new DAlarmGroup;
        group->m_GroupName.SetLibIndex(text);
        DAlarmGroupContainer* groups = doc_->GetProject()->GetAlarmGroupContainer();
        EXPECT_TRUE(atHead ? groups->AddHead(group) : groups->AddTail(group));
        return group;
    }
    // The command as the menu and the tool bar send it.
    CLangXref* Open()
    {
        GetMainFrame()->SendMessage(WM_COMMAND, ID_VIEW_LANGUAGE_XREF);
        PumpWindowMessages();
        // Gives null when the view is not open or is of another type, so callers check the result
        // before using the tree.
        return dynamic_cast<CLangXref*>(FindView(VIEW_LANGUAGE_XREF, 0));
    }
    // Compares the decimal label of each top-level item with the number and returns null when none
    // matches. The tests rely on that null to show that a text has no node.
    static HTREEITEM Top(CTreeCtrl& tree, uint32_t text)
    {
        for (HTREEITEM item = tree.GetRootItem(); item; item = tree.GetNextSiblingItem(item))
            if (tree.GetItemText(item) == std::to_string(text).c_str())
                return item;
        return nullptr;
    }
    // Object nodes carry the object's address as item data. The label cannot be used, because
    // groups of the same type all show the same type name. Only direct children of the given node
    // are searched.
    static HTREEITEM NodeOf(CTreeCtrl& tree, HTREEITEM top, const DBase* object)
    {
        for (HTREEITEM item = tree.GetChildItem(top); item; item = tree.GetNextSiblingItem(item))
            if (tree.GetItemData(item) == reinterpret_cast<std::uintptr_t>(object))
                return item;
        return nullptr;
    }

    TestProjectEnvironment env_;
    ProgramRun run_;
    ScriptedUser user_;
    ScriptedDialogs dialogs_;
    CZPWinDoc* doc_ = nullptr;
    uint32_t pump_ = 0, valve_ = 0, unused_ = 0;
    DAlarmGroup* first_ = nullptr;
    DAlarmGroup* second_ = nullptr;
    DAlarmGroup* valveGroup_ = nullptr;
};

} // namespace

TEST_F(LanguageXrefViewTest, UsedTextsHaveNodesWithTheirObjectsAndTheFirstObjectIsSelected)
{
    CLangXref* view = Open();
    ASSERT_NE(view, nullptr);
    CLangXrefTreeCtrl& tree = view->GetTree();
    // A text no object shows has no node, text 0 never one; every node
    // that is there has the objects beneath.
    EXPECT_EQ(Top(tree, unused_), nullptr);
    EXPECT_EQ(Top(tree, 0), nullptr);
    for (HTREEITEM top = tree.GetRootItem(); top; top = tree.GetNextSiblingItem(top))
        EXPECT_NE(tree.GetChildItem(top), nullptr) << tree.GetItemText(top).c_str();
    HTREEITEM pump = Top(tree, pump_);
    ASSERT_NE(pump, nullptr);
    // A text node holds its number as item data, where an object node holds an address.
    EXPECT_EQ(tree.GetItemData(pump), pump_);
    const std::string type = static_cast<DBase*>(first_)->GetTypeName().c_str();
    EXPECT_EQ(TreeChildTexts(tree, pump), (std::vector<std::string>{type, type}));
    EXPECT_NE(NodeOf(tree, pump, first_), nullptr);
    EXPECT_NE(NodeOf(tree, pump, second_), nullptr);
    EXPECT_NE(NodeOf(tree, Top(tree, valve_), valveGroup_), nullptr);
    // Everything open, the first object chosen.
    EXPECT_TRUE(tree.GetItemState(pump, TVIS_EXPANDED));
    // The expected item is taken from the tree's own first node, so the check does not depend on
    // which text comes first.
    EXPECT_EQ(tree.GetSelectedItem(), tree.GetChildItem(tree.GetRootItem()));
}

// Leaves the view for the block list and comes back, which rebuilds the tree, and checks the
// selection after each of three changes.
TEST_F(LanguageXrefViewTest, TheSelectedObjectIsSelectedAgainWhenTheViewComesBack)
{
    CLangXref* view = Open();
    ASSERT_NE(view, nullptr);
    CLangXrefTreeCtrl& tree = view->GetTree();
    TreeClick(tree, NodeOf(tree, Top(tree, pump_), second_));
    // Meanwhile another group takes the first place under "Pump".
    DAlarmGroup* added = Group(pump_, true);
    ASSERT_TRUE(ActivateView(VIEW_BLOCK_LIST, 0, TRUE));
    PumpWindowMessages();
    // The same view object must come back, because the tree reference taken above is used for the
    // rest of the test.
    ASSERT_EQ(Open(), view);
    HTREEITEM pump = Top(tree, pump_);
    ASSERT_EQ(TreeChildTexts(tree, pump).size(), 3u);
    EXPECT_EQ(tree.GetItemData(tree.GetChildItem(pump)), reinterpret_cast<std::uintptr_t>(added));
    // The selection has to follow the object: with the new group at the head, a remembered
    // position would point to a different one.
    EXPECT_EQ(tree.GetSelectedItem(), NodeOf(tree, pump, second_));

    // A chosen text number stays chosen too; when its object shows another
    // text, the first object is chosen.
    TreeClick(tree, Top(tree, valve_));
    ActivateView(VIEW_BLOCK_LIST, 0, TRUE);
    Open();
    EXPECT_EQ(tree.GetSelectedItem(), Top(tree, valve_));
    TreeClick(tree, NodeOf(tree, Top(tree, pump_), second_));
    // The group leaves "Pump" for the text that had no node so far. It still exists, but no longer
    // under the text where it was selected, so the choice falls back to the first object.
    second_->m_GroupName.SetLibIndex(unused_);
    ActivateView(VIEW_BLOCK_LIST, 0, TRUE);
    Open();
    EXPECT_EQ(tree.GetSelectedItem(), tree.GetChildItem(tree.GetRootItem()));
}

TEST_F(LanguageXrefViewTest, TheMenuOffersEditOnlyOnAnObjectAndOpensAllOrNone)
{
    CLangXref* view = Open();
    ASSERT_NE(view, nullptr);
    CLangXrefTreeCtrl& tree = view->GetTree();
    HTREEITEM pump = Top(tree, pump_);
    // Each string starts with the command number, the same number TreeMenu takes as its last
    // argument to choose an entry.
    const std::vector<std::string> onObject{"30209 &Edit !", "30252 Expand All", "30253 Collapse"};
    const std::vector<std::string> onText{"30252 Expand All", "30253 Collapse"};
    EXPECT_EQ(TreeMenu([&] { TreeClick(tree, NodeOf(tree, pump, first_), Qt::RightButton); }), onObject);
    EXPECT_EQ(TreeMenu([&] { TreeClick(tree, pump, Qt::RightButton); }, 30253), onText);
    // The menu was opened on "Pump" alone, but Collapse must close every top node.
    for (HTREEITEM top = tree.GetRootItem(); top; top = tree.GetNextSiblingItem(top))
        EXPECT_FALSE(tree.GetItemState(top, TVIS_EXPANDED));
    EXPECT_EQ(tree.GetExpanded(), 0);
    // Collapsed it is built collapsed, and the keyboard's menu key opens the
    // same menu.
    ActivateView(VIEW_BLOCK_LIST, 0, TRUE);
    Open();
    EXPECT_FALSE(tree.GetItemState(Top(tree, pump_), TVIS_EXPANDED));
    // The check looks at "Valve" although that node was not clicked, which shows that Expand All
    // reaches beyond the selected item.
    TreeMenu([&] { TreeKey(tree, Qt::Key_Menu); }, 30252);
    EXPECT_TRUE(tree.GetItemState(Top(tree, valve_), TVIS_EXPANDED));
    EXPECT_EQ(tree.GetExpanded(), 1);
}

TEST_F(LanguageXrefViewTest, EnterAltEnterAndADoubleClickOpenTheObjectsEditor)
{
    CLangXref* view = Open();
    ASSERT_NE(view, nullptr);
    CLangXrefTreeCtrl& tree = view->GetTree();
    // The program's own: the alarm group view opens on the group.
    TreeDoubleClick(tree, NodeOf(tree, Top(tree, valve_), valveGroup_));
    EXPECT_NE(FindView(VIEW_ALARM_GROUPS, 0), nullptr);

    // Replaces the program's shell, so from here on edits are only recorded and no editor view
    // comes in front of the tree. The reference view is opened again first, because the double
    // click above brought up the alarm group view.
    LanguageXrefEditors editors;
    SetObjectEditorShell(&editors);
    Open();
    TreeClick(tree, NodeOf(tree, Top(tree, pump_), second_));
    TreeKey(tree, Qt::Key_Return);
    TreeClick(tree, NodeOf(tree, Top(tree, pump_), first_));
    TreeKey(tree, Qt::Key_Return, Qt::AltModifier);
    TreeDoubleClick(tree, NodeOf(tree, Top(tree, valve_), valveGroup_));
    // A text number opens nothing.
    TreeClick(tree, Top(tree, pump_));
    TreeKey(tree, Qt::Key_Return);
    TreeKey(tree, Qt::Key_Return, Qt::AltModifier);
    // Three edits in the order Enter, Alt+Enter, double click. The keys pressed on the text number
    // would have added further entries.
    EXPECT_EQ(editors.shown, (std::vector<DBase*>{second_, first_, valveGroup_}));
    EXPECT_EQ(editors.opened, (std::vector<int>{VIEW_ALARM_GROUPS, VIEW_ALARM_GROUPS, VIEW_ALARM_GROUPS}));
    // The view is still there: Enter does not close it.
    EXPECT_EQ(FindView(VIEW_LANGUAGE_XREF, 0), view);
}

TEST_F(LanguageXrefViewTest, TheTipShowsOverAnItemsRowOnlyWithToolTipsOn)
{
    CLangXref* view = Open();
    ASSERT_NE(view, nullptr);
    CLangXrefTreeCtrl& tree = view->GetTree();
    HTREEITEM node = NodeOf(tree, Top(tree, pump_), first_);
    // The point lies on the object's label. The later moves keep its y and change only x, so they
    // stay on the same row.
    const QPoint on = TreeItemCentre(tree, node);
    QWidget* viewport = TreeViewport(tree);
    TreeMouseMove(tree, on);
    EXPECT_EQ(std::string(tree.GetTipText()), "Right-click to edit.");
    EXPECT_EQ(tree.GetTipItem(), node);
    // Left of the label on its row still counts; right of it not.
    TreeMouseMove(tree, QPoint(1, on.y()));
    EXPECT_EQ(std::string(tree.GetTipText()), "Right-click to edit.");
    // Two pixels inside the right edge is still within the viewport, but past the end of the
    // label.
    TreeMouseMove(tree, QPoint(viewport->width() - 2, on.y()));
    EXPECT_EQ(std::string(tree.GetTipText()), "");
    // Switched off while no tip is showing, since the move before has cleared it. Returning to the
    // point that gave a tip at first must now give neither text nor bubble.
    GetMainFrame()->m_ShowToolTips = 0;
    TreeMouseMove(tree, on);
    EXPECT_EQ(std::string(tree.GetTipText()), "");
    EXPECT_FALSE(tree.GetBubble().IsShown());
}
