// The graphic block view's undo and its groups as the user works them
// through the window: keys for Select all, Delete and Undo, and a group
// member's sheet applied and then cancelled.
#include "docmodel/EditionTexts.h"
#include "platform/base/Profile.h"
#include "platform/ui/MessageLoop.h"
#include "platform/ui/QtWindow.h"
#include "project/DBlockContainer.h"
#include "project/DGraphicBlock.h"
#include "project/DProject.h"
#include "screenobjects/DGrGroup.h"
#include "screenobjects/DGrShapes.h"
#include "screenobjects/ObjectSheets.h"
#include "terminals/TerminalRegistry.h"
#include "tests/support/FakeClock.h"
#include "tests/support/GraphicTerminal.h"
#include "tests/support/GraphViewUser.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TestProject.h"
#include "tests/support/TestTerminal.h"
#include "tests/support/WidgetTest.h"
#include "ui/editors/CViewGraph.h"
#include "ui/editors/GraphBlockEditor.h"
#include "ui/shell/Accessors.h"
#include "ui/shell/CMainFrame.h"
#include "ui/shell/CZPWinDoc.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Runs the graphic block view inside a started program with a real main window, so that keys and
// double clicks take the way a user's would. SetUp opens block 7 of a new project in the view; the
// tests then fill the block directly and work it through the window and the view's engine.
class GraphEditorUndoTest : public ::testing::Test {
protected:
    // Runs after the members are constructed but before SetUp, so the key is in place when the
    // program starts.
    GraphEditorUndoTest() { SetProfileKey(GetBrandString(18), "Panelforge"); }
    void SetUp() override
    {
        GraphicTerminal::UseForTestModels();
        ASSERT_TRUE(run_.Start());
        QWidget* top = WidgetOf(GetMainFrame());
        top->show();
        top->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(top));
        // Set before NewProject, because the view of block 7 is opened from the block list further
        // down.
        SetPendingViewKind(VIEW_BLOCK_LIST);
        run_.NewProject();
        doc_ = GetActiveChildDocument();
        ASSERT_NE(doc_, nullptr);
        doc_->GetProject()->GetBlockContainer()->GetOrCreateBlock(7, 1);
        view_ = OpenGraphicBlockFromList(7);
        ASSERT_NE(view_, nullptr);
        QWidget* w = WidgetOf(view_);
        QApplication::setActiveWindow(w->window());
        w->setFocus();
        PumpWindowMessages();
    }
    // Runs even when an ASSERT ended the test early, so neither the sheet runner nor the display
    // setting, both global, reaches the next test.
    void TearDown() override
    {
        SetObjectSheetRunner(previousRunner_);
        ProjectTestTerminal::graphicDisplay = 0;
    }
    // Pumps the messages after the key, so a test can check the result as soon as this returns.
    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(WidgetOf(view_), Qt::Key(key), modifiers);
        PumpWindowMessages();
    }
    static DRect RectOf(const DGrObject* object)
    {
        DRect r;
        object->GetRect(r);
        return r;
    }

    // Members are destroyed in reverse order: the program run ends while the environment and the
    // clock still exist.
    FakeClock clock_;
    TestProjectEnvironment env_;
    ProgramRun run_;
    ScriptedUser user_;
    CZPWinDoc* doc_ = nullptr;
    CViewGraph* view_ = nullptr;
    ObjectSheetRunner previousRunner_ = nullptr;
};

// The sheet of the group member: its place moved by 110 pixels, Apply,
// then Cancel.
int GraphEditorUndoMoveApplyCancel(const char*, DBase* object, int)
{
    // Apply gets the rectangle from before the move as well as the object in its new place. The 0
    // returned afterwards is the answer for Cancel.
    auto* member = dynamic_cast<DGrObject*>(object);
    DRect saved;
    member->GetRect(saved);
    DRect moved = saved;
    moved.left += 110;
    moved.right += 110;
    member->SetRect(moved);
    GraphBlockEditor::ApplyFromSheetHook(member->GetEditor(), member, saved);
    return 0;
}

} // namespace

TEST_F(GraphEditorUndoTest, SelectAllCostsNoUndoStep)
{
    DBlock* block = view_->GetBlock();
    // Added straight to the block and not through the engine, so these make no undo steps and
    // CanUndo can be false at the end.
    for (int i = 0; i < 11; ++i)
        block->AddTail(new DGrRectangle(10 + 20 * i, 10, 10, 10));
    GraphBlockEditor& engine = view_->GetEngine();
    for (int i = 0; i < 10; ++i) {
        engine.ClearSelection();
        POSITION p;
        engine.AddToSelection(static_cast<DGrObject*>(block->GetFirst(p)));
        Key(Qt::Key_Delete);
    }
    ASSERT_EQ(block->GetCount(), 1);
    Key(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(engine.GetSelectionCount(), 1) << "Ctrl+A selected";
    // Ten deletes left one of the 11 rectangles. If Ctrl+A had made a step, one of these ten undos
    // would go to it and only 10 rectangles would be back.
    for (int i = 0; i < 10; ++i)
        Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(block->GetCount(), 11) << "every delete undone";
    EXPECT_FALSE(engine.CanUndo());
}

TEST_F(GraphEditorUndoTest, AGroupFollowsAMemberAppliedThenCancelled)
{
    DBlock* block = view_->GetBlock();
    auto* left = new DGrRectangle(20, 20, 40, 30);
    auto* right = new DGrRectangle(100, 20, 20, 30);
    right->m_Filled.SetValue(1);
    block->AddTail(left);
    block->AddTail(right);
    GraphBlockEditor& engine = view_->GetEngine();
    engine.AddToSelection(left);
    engine.AddToSelection(right);
    auto* group = dynamic_cast<DGrGroup*>(engine.Group());
    ASSERT_NE(group, nullptr);
    // Right and bottom edges are inclusive: the members span 20 to 59 and 100 to 119 across, and
    // 20 to 49 down.
    ASSERT_EQ(RectOf(group), DRect(20, 20, 119, 49));

    previousRunner_ = SetObjectSheetRunner(&GraphEditorUndoMoveApplyCancel);
    // The point (110, 30) lies in the right member only, since the left one ends at x = 59.
    DoubleClickTerminalPoint(view_, 110, 30);
    PumpWindowMessages();
    EXPECT_EQ(RectOf(right), DRect(210, 20, 229, 49)) << "Apply moved the member";
    EXPECT_EQ(RectOf(group), group->GetMembersRect());
    // The right member went from 100-119 to 210-229, so the group must stretch to 229 while its
    // left edge stays at 20.
    EXPECT_EQ(RectOf(group), DRect(20, 20, 229, 49));
}
