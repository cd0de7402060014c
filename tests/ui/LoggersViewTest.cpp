// The data loggers view, reached from "Data logger..." and driven through
// its tree: the list, its loggers and their sixteen channels; loggers
// added and deleted from the context menu; a channel's address and a
// logger edited in their dialogs; and the empty tree of a model without
// loggers.
#include "docmodel/DIOValue.h"
#include "platform/base/Profile.h"
#include "platform/ui/MessageLoop.h"
#include "platform/ui/QtWindow.h"
#include "project/DLogger.h"
#include "project/DProject.h"
#include "terminals/Terminal.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TestProject.h"
#include "tests/support/TreeUser.h"
#include "tests/support/WidgetTest.h"
#include "ui/framework/CDiaIO.h"
#include "ui/framework/CLogger.h"
#include "ui/shell/Accessors.h"
#include "ui/shell/CMainFrame.h"
#include "ui/shell/CZPMdiChildWnd.h"
#include "ui/shell/CZPWinDoc.h"
#include "ui/shell/ShellCommands.h"
#include "ui/shell/ViewManager.h"
#include "ui/views/CLoggersView.h"

#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Sets up a running program with a new project for a chosen model, then works the loggers tree
// with clicks, keys and menus. A test calls Start first, because doc_ is null until then and the
// other helpers go through doc_ or the main frame; Open then brings up the view. Results are
// checked twice, in the tree's items and in the project's logger container, which LoggerAt walks.
// The modified flag is cleared at the end of Start, so a test can tell whether its own actions set
// it.
class LoggersViewTest : public ::testing::Test {
protected:
    // The ASSERT_ macros return from the function without a value, so this helper has to return
    // void.
    void Start(const char* model)
    {
        ASSERT_TRUE(run_.Start());
        QWidget* top = WidgetOf(GetMainFrame());
        top->show();
        // Keyboard focus needs an active window, so the frame is shown and activated before any
        // test sends keys.
        top->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(top));
        // The model goes into the profile before NewProject, so that the project is made for this
        // terminal.
        ASSERT_TRUE(WriteProfileString("General", "Terminal", model));
        TestProjectEnvironment::Selection().WriteDefault();
        run_.NewProject();
        doc_ = GetActiveChildDocument();
        ASSERT_NE(doc_, nullptr);
        doc_->SetModifiedFlag(FALSE);
    }
    DLoggerContainer& Loggers() { return *doc_->GetProject()->GetLoggerContainer(); }
    // Walks the container from its first child and returns null for an index past the end, for
    // instance 1 when there is one logger, or when the child there is not a DLogger.
    DLogger* LoggerAt(int index)
    {
        POSITION p = nullptr;
        int i = 0;
        for (DBase* child = Loggers().GetFirst(p); child; child = Loggers().GetNext(p), ++i)
            if (i == index)
                return dynamic_cast<DLogger*>(child);
        return nullptr;
    }
    // Asks for the command's state as a menu would before it opens: the update runs through the
    // main frame and leaves its answer in m_enabled.
    bool Enabled(UINT command)
    {
        CCmdUI ui;
        ui.m_nID = command;
        ui.DoUpdate(GetMainFrame(), true);
        return ui.m_enabled;
    }
    // Sends the menu command and handles the pending messages before looking the view up. The
    // result is null if no loggers view is found, so callers check it first.
    CLoggersView* Open()
    {
        GetMainFrame()->SendMessage(WM_COMMAND, ID_VIEW_DATA_LOGGER);
        PumpWindowMessages();
        return dynamic_cast<CLoggersView*>(FindView(VIEW_LOGGERS, 0));
    }

    // Members are destroyed in reverse order: the scripted dialogs and user go before the program
    // run, and the environment goes last.
    TestProjectEnvironment env_;
    ProgramRun run_;
    ScriptedUser user_;
    ScriptedDialogs dialogs_;
    CZPWinDoc* doc_ = nullptr;
};

} // namespace

TEST_F(LoggersViewTest, AddedLoggersShowTheirSixteenChannelsAndDeleteTakesOnlyALogger)
{
    Start("VOXK410_620");
    ASSERT_TRUE(Enabled(ID_VIEW_DATA_LOGGER));
    CLoggersView* view = Open();
    ASSERT_NE(view, nullptr);
    CLoggersTree& tree = view->GetTree();
    // The list alone, chosen; its menu has neither Edit nor Delete.
    HTREEITEM root = tree.GetRootItem();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(std::string(tree.GetItemText(root)), Loggers().GetTypeName().c_str());
    EXPECT_EQ(tree.GetChildItem(root), nullptr);
    EXPECT_EQ(tree.GetSelectedItem(), root);
    const std::vector<std::string> onRoot{"30207 &Add ", "30252 Expand All", "30253 Collapse"};
    // TreeMenu picks command 30207 from the menu that the click opens and returns the entries it
    // saw, so one call both adds a logger and checks the menu.
    EXPECT_EQ(TreeMenu([&] { TreeClick(tree, root, Qt::RightButton); }, 30207), onRoot);
    EXPECT_TRUE(doc_->IsModified());
    // The root is fetched again instead of using the earlier handle, so the test does not rely on
    // handles outliving a change to the tree.
    TreeMenu([&] { TreeClick(tree, tree.GetRootItem(), Qt::RightButton); }, 30207);
    ASSERT_EQ(Loggers().GetCount(), 2);

    // Both loggers with their channels, everything open.
    root = tree.GetRootItem();
    HTREEITEM first = tree.GetChildItem(root);
    ASSERT_NE(first, nullptr);
    HTREEITEM second = tree.GetNextSiblingItem(first);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(tree.GetItemData(second), reinterpret_cast<std::uintptr_t>(LoggerAt(1)));
    EXPECT_EQ(std::string(tree.GetItemText(second)), LoggerAt(1)->GetTypeName().c_str());
    // Channel labels count from 1 while m_IO counts from 0: entry 15 reads "16: ", with nothing
    // after the colon as no address is set.
    std::vector<std::string> channels = TreeChildTexts(tree, second);
    ASSERT_EQ(channels.size(), 16u);
    EXPECT_EQ(channels[0], "1: ");
    EXPECT_EQ(channels[15], "16: ");
    HTREEITEM channel = tree.GetChildItem(second);
    // The item holds the address of the DIOValue base. The cast matters because a base part need
    // not start at the same address as the whole object.
    EXPECT_EQ(tree.GetItemData(channel),
              reinterpret_cast<std::uintptr_t>(static_cast<DIOValue*>(&LoggerAt(1)->m_IO[0])));
    EXPECT_TRUE(tree.GetItemState(first, TVIS_EXPANDED));
    EXPECT_TRUE(tree.GetItemState(second, TVIS_EXPANDED));
    int image = -1, selectedImage = -1;
    tree.GetItemImage(channel, image, selectedImage);
    EXPECT_EQ(image, CLoggersTree::IMAGE_CHANNEL);
    tree.GetItemImage(second, image, selectedImage);
    EXPECT_EQ(image, CLoggersTree::IMAGE_LOGGER);
    EXPECT_EQ(tree.GetImages().GetImageCount(), 2);
    // The label's rectangle (where the menu opens, what the tip covers)
    // begins right of the picture.
    CRect label, row;
    // TRUE asks for the rectangle of the text alone, FALSE for that of the whole row.
    ASSERT_TRUE(tree.GetItemRect(second, &label, TRUE));
    ASSERT_TRUE(tree.GetItemRect(second, &row, FALSE));
    EXPECT_GE(label.left, row.left + 16);
    EXPECT_LT(label.right, row.right);

    // Delete on a channel leaves everything; on a logger it deletes it
    // without a question.
    const std::vector<std::string> onChannel{"30209 &Edit !", "30208 &Delete ", "30207 &Add ", "30252 Expand All",
                                             "30253 Collapse"};
    EXPECT_EQ(TreeMenu([&] { TreeClick(tree, channel, Qt::RightButton); }, 30208), onChannel);
    EXPECT_EQ(Loggers().GetCount(), 2);
    // The surviving logger is remembered by pointer: once the first one is deleted it moves from
    // index 1 to 0, and the identity shows that the right one went.
    DLogger* kept = LoggerAt(1);
    // The adds have already set the flag; cleared here, it can show that the delete sets it again.
    doc_->SetModifiedFlag(FALSE);
    TreeMenu([&] { TreeClick(tree, tree.GetChildItem(tree.GetRootItem()), Qt::RightButton); }, 30208);
    ASSERT_EQ(Loggers().GetCount(), 1);
    EXPECT_EQ(LoggerAt(0), kept);
    EXPECT_TRUE(user_.Shown().empty());
    EXPECT_TRUE(doc_->IsModified());
    EXPECT_EQ(TreeChildTexts(tree, tree.GetRootItem()).size(), 1u);
    // The last logger is chosen when the deleted one is gone.
    EXPECT_EQ(tree.GetSelectedItem(), tree.GetChildItem(tree.GetRootItem()));
}

TEST_F(LoggersViewTest, EditOpensTheIODialogOnAChannelAndTheLoggerDialogOnALogger)
{
    Start("VOXK410_620");
    DLogger named;
    named.m_Name.SetText("TANKS");
    // The container keeps its own copy, so later checks read the returned logger and not the local
    // one.
    DLogger* logger = Loggers().AddLoggerCopy(&named);
    ASSERT_NE(logger, nullptr);
    CLoggersView* view = Open();
    ASSERT_NE(view, nullptr);
    CLoggersTree& tree = view->GetTree();
    tree.ExpandAll();
    HTREEITEM node = tree.GetChildItem(tree.GetRootItem());
    ASSERT_NE(node, nullptr);

    // Enter on channel 3: the address dialog; OK shows the address.
    HTREEITEM third = tree.GetNextSiblingItem(tree.GetNextSiblingItem(tree.GetChildItem(node)));
    TreeClick(tree, third);
    // The answer is queued before the key is sent, because the dialog opens and ends inside
    // TreeKey.
    dialogs_.Expect(CDiaIO::IDD, IDOK, [](CDialog& d) { TypeInto(&d, CDiaIO::IDC_ADDRESS, "D12"); });
    TreeKey(tree, Qt::Key_Return);
    EXPECT_EQ(std::string(logger->m_IO[2].GetAddress()), "D12");
    CString description;
    logger->m_IO[2].GetDescription(description);
    node = tree.GetChildItem(tree.GetRootItem());
    EXPECT_EQ(TreeChildTexts(tree, node)[2], std::string("3: ") + description.c_str());
    // With an empty description the check before this one would already pass on a bare "3: ".
    EXPECT_NE(std::string(description), "");
    // The channel stays chosen; Cancel changes nothing.
    third = tree.GetSelectedItem();
    EXPECT_EQ(tree.GetItemData(third), reinterpret_cast<std::uintptr_t>(static_cast<DIOValue*>(&logger->m_IO[2])));
    // D99 is typed and then cancelled, so the address must still be the D12 from the first dialog.
    dialogs_.Expect(CDiaIO::IDD, IDCANCEL, [](CDialog& d) { TypeInto(&d, CDiaIO::IDC_ADDRESS, "D99"); });
    TreeDoubleClick(tree, third);
    EXPECT_EQ(std::string(logger->m_IO[2].GetAddress()), "D12");

    // Alt+Enter on the logger: its own dialog through the dispatcher; the
    // new name shows after OK.
    TreeClick(tree, tree.GetChildItem(tree.GetRootItem()));
    dialogs_.Expect(CLogger::IDD, IDOK, [](CDialog& d) { TypeInto(&d, CLogger::IDC_NAME, "LEVELS"); });
    TreeKey(tree, Qt::Key_Return, Qt::AltModifier);
    EXPECT_EQ(std::string(logger->m_Name.GetText()), "LEVELS");
    node = tree.GetChildItem(tree.GetRootItem());
    EXPECT_EQ(std::string(tree.GetItemText(node)), logger->GetTypeName().c_str());
    EXPECT_NE(std::string(tree.GetItemText(node)).find("LEVELS"), std::string::npos);
    // The list itself opens nothing.
    TreeClick(tree, tree.GetRootItem());
    TreeKey(tree, Qt::Key_Return);
    // Exactly three dialogs in this order: OK and Cancel on the channel, then the logger's own. A
    // fourth would mean that Enter on the list opened something.
    EXPECT_EQ(dialogs_.Shown(), (std::vector<UINT>{CDiaIO::IDD, CDiaIO::IDD, CLogger::IDD}));
    EXPECT_EQ(FindView(VIEW_LOGGERS, 0), view);
}

TEST_F(LoggersViewTest, AModelWithoutLoggersShowsAnEmptyTreeThatAddsNothing)
{
    Start("VOXK700_600");
    ASSERT_EQ(doc_->GetProject()->GetTerminal()->GetLoggerEncoder(), nullptr);
    EXPECT_FALSE(Enabled(ID_VIEW_DATA_LOGGER));
    // The command is disabled for this model, so the view is opened by a direct call and not
    // through Open.
    ASSERT_TRUE(OpenLoggersView());
    auto* view = dynamic_cast<CLoggersView*>(FindView(VIEW_LOGGERS, 0));
    ASSERT_NE(view, nullptr);
    CLoggersTree& tree = view->GetTree();
    EXPECT_EQ(tree.GetCount(), 0u);
    const std::vector<std::string> menu{"30207 &Add ", "30252 Expand All", "30253 Collapse"};
    // There is no item to click, so the right click goes to a point in the empty viewport. Add is
    // still listed, and choosing it must change neither tree nor project.
    EXPECT_EQ(TreeMenu([&] { QTest::mouseClick(TreeViewport(tree), Qt::RightButton, {}, QPoint(20, 20)); }, 30207),
              menu);
    EXPECT_EQ(tree.GetCount(), 0u);
    EXPECT_EQ(Loggers().GetCount(), 0);
    EXPECT_FALSE(doc_->IsModified());
}
