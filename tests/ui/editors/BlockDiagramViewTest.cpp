// The block manager window as the user works it: opened from the View menu,
// zoomed, boxes selected by click and rubber band, tips over boxes and
// lines, the context menu by where the click fell, and a dragged
// connection that makes a jump object kept in the project file.
#include "ui/editors/CViewBlockDiagram.h"

#include "docmodel/EditionTexts.h"
#include "platform/base/Profile.h"
#include "platform/ui/Frame.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MessageLoop.h"
#include "platform/ui/QtWindow.h"
#include "project/DBlock.h"
#include "project/DBlockContainer.h"
#include "project/DBlockDiagramSettings.h"
#include "project/DGraphicBlock.h"
#include "project/DProject.h"
#include "screenobjects/DGrJump.h"
#include "terminals/TerminalRegistry.h"
#include "tests/support/FakeClock.h"
#include "tests/support/GraphicTerminal.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TestProject.h"
#include "ui/editors/BlockDiagram.h"
#include "ui/shell/Accessors.h"
#include "ui/shell/CMainFrame.h"
#include "ui/shell/CZPMdiChildWnd.h"
#include "ui/shell/CZPWinDoc.h"
#include "ui/shell/ViewManager.h"

#include <gtest/gtest.h>
#include <QTest>

#include <vector>

namespace {

class BlockDiagramViewTest : public ::testing::Test {
protected:
    BlockDiagramViewTest() { SetProfileKey(GetBrandString(18), "Panelforge"); }
    void SetUp() override
    {
        // A graphic model with the program's own jump encoder.
        GraphicTerminal::options = GraphicTerminal::Options();
        ProjectTestTerminal::graphicDisplay = 1;
        for (int id : {int(TestProjectEnvironment::kTerminalId), 9})
            TerminalRegistry::RegisterModelClass(
                TerminalRegistry::GetClassNameById(id),
                []() -> std::unique_ptr<Terminal> { return std::make_unique<GraphicTerminal>(); });
        ASSERT_TRUE(run_.Start());
        SetPendingViewKind(VIEW_BLOCK_LIST);
        run_.NewProject();
        doc_ = GetActiveChildDocument();
        ASSERT_NE(doc_, nullptr);
        // Graphic blocks 0 and 1, nothing leading from one to the other.
        DBlockContainer* blocks = doc_->GetProject()->GetBlockContainer();
        for (unsigned no : {0u, 1u}) {
            blocks->RemoveBlock(no);
            blocks->GetOrCreateBlock(no, 1);
        }
        GetMainFrame()->SendMessage(WM_COMMAND, 30107);
        PumpWindowMessages();
        view_ = dynamic_cast<CViewBlockDiagram*>(FindView(VIEW_BLOCK_DIAGRAM, 0));
        ASSERT_NE(view_, nullptr);
        auto* frame = dynamic_cast<CMDIChildWnd*>(view_->GetParentFrame());
        ASSERT_NE(frame, nullptr);
        frame->MoveWindow(0, 0, 900, 700);
        PumpWindowMessages();
    }

    void TearDown() override { ProjectTestTerminal::graphicDisplay = 0; }

    BlockDiagram& Diagram() { return *view_->GetDiagram(); }
    // The client point of a logical point.
    QPoint At(CPoint logical)
    {
        const CPoint p = view_->LogicalToClient(logical);
        return QPoint(p.x, p.y);
    }
    QPoint Centre(unsigned number)
    {
        CRect r;
        EXPECT_TRUE(Diagram().FindNode(number)->GetRect(r));
        return At(CPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2));
    }
    void Drag(QPoint from, QPoint to)
    {
        QWidget* w = WidgetOf(view_);
        QTest::mousePress(w, Qt::LeftButton, {}, from);
        QTest::mouseMove(w, (from + to) / 2);
        QTest::mouseMove(w, to);
        QTest::mouseRelease(w, Qt::LeftButton, {}, to);
    }
    void Command(UINT id)
    {
        GetMainFrame()->SendMessage(WM_COMMAND, id);
        PumpWindowMessages();
    }
    bool Enabled(UINT id)
    {
        struct Probe : CCmdUI {
            void Enable(BOOL on) override { enabled = on != FALSE; }
            bool enabled = false;
        } probe;
        probe.m_nID = id;
        view_->OnCmdMsg(id, &probe);
        return probe.enabled;
    }

    FakeClock clock_;
    TestProjectEnvironment env_;
    ProgramRun run_;
    CZPWinDoc* doc_ = nullptr;
    CViewBlockDiagram* view_ = nullptr;
};

TEST_F(BlockDiagramViewTest, TheViewMenuOpensOneBlockManagerShowingEveryBlock)
{
    auto* frame = static_cast<CZPMdiChildWnd*>(view_->GetParentFrame());
    EXPECT_EQ(frame->GetViewKind(), VIEW_BLOCK_DIAGRAM);
    EXPECT_EQ(frame->GetHelpId(), 334u);
    EXPECT_NE(frame->GetWindowText().Find("Block Manager"), -1);
    ASSERT_NE(Diagram().FindNode(0), nullptr);
    ASSERT_NE(Diagram().FindNode(1), nullptr);
    // A second time the window comes forward instead of a new one.
    Command(30107);
    EXPECT_EQ(FindView(VIEW_BLOCK_DIAGRAM, 0), view_);
    // A block made elsewhere joins the diagram.
    doc_->GetProject()->GetBlockContainer()->GetOrCreateBlock(7, 0);
    BlockNumberHint hint(7);
    UpdateActiveDocViews(nullptr, HINT_BLOCK_CREATED, &hint);
    EXPECT_NE(Diagram().FindNode(7), nullptr);
}

TEST_F(BlockDiagramViewTest, ZoomStepsByTwentyWithinItsLimitsAndIsKeptInTheSettings)
{
    struct Case {
        int from;
        UINT command;
        int to;
    };
    const Case cases[] = {{100, 30061, 120}, {180, 30061, 200}, {200, 30061, 200}, {35, 30062, 20},
                          {30, 30061, 40},   {20, 30062, 20},   {21, 30062, 20}};
    for (const Case& c : cases) {
        view_->SetZoom(c.from, FALSE);
        Command(c.command);
        EXPECT_EQ(view_->GetZoom(), c.to) << c.from;
        EXPECT_EQ(int(doc_->GetProject()->GetBlockDiagramSettings()->m_Scale.GetValue()), c.to) << c.from;
    }
    view_->SetZoom(200, FALSE);
    EXPECT_FALSE(Enabled(30061));
    EXPECT_TRUE(Enabled(30062));
}

TEST_F(BlockDiagramViewTest, ClicksAndTheRubberBandSelectWhatTheyCover)
{
    QWidget* w = WidgetOf(view_);
    BlockNode* zero = Diagram().FindNode(0);
    BlockNode* one = Diagram().FindNode(1);
    QTest::mouseClick(w, Qt::LeftButton, {}, Centre(1));
    EXPECT_TRUE(one->m_selected);
    EXPECT_EQ(view_->GetSingleSelectedNode(), one);
    // A click on the selected box clears the selection.
    QTest::mouseClick(w, Qt::LeftButton, {}, Centre(1));
    EXPECT_FALSE(one->m_selected);

    // A band around box 0 only, then one that cuts through it.
    CRect r0;
    zero->GetRect(r0);
    Drag(At(CPoint(r0.left - 4, r0.top - 4)), At(CPoint(r0.right + 4, r0.bottom + 4)));
    EXPECT_TRUE(zero->m_selected);
    EXPECT_FALSE(one->m_selected);
    Drag(At(CPoint(r0.left - 4, r0.top - 4)), At(CPoint((r0.left + r0.right) / 2, r0.bottom + 4)));
    EXPECT_FALSE(zero->m_selected);

    // Ctrl+Delete deletes nothing; select all selects the visible boxes.
    Command(30151);
    EXPECT_TRUE(zero->m_selected && one->m_selected);
    QTest::keyClick(w, Qt::Key_Delete, Qt::ControlModifier);
    PumpWindowMessages();
    EXPECT_NE(doc_->GetProject()->GetBlockContainer()->FindBlock(1), nullptr);
}

TEST_F(BlockDiagramViewTest, TipsNameTheBoxOrLineUnderTheCursor)
{
    doc_->GetProject()->GetBlockContainer()->FindBlock(1)->m_Name.FromString("PUMPS");
    UpdateActiveDocViews(nullptr, HINT_REFRESH, nullptr);
    CObject* item = nullptr;
    CRect r1;
    Diagram().FindNode(1)->GetRect(r1);
    EXPECT_EQ(view_->GetTipText(CPoint(r1.left + 2, r1.top + 2), item), CString("Graphic block 1 - PUMPS"));
    EXPECT_EQ(item, Diagram().FindNode(1));
    EXPECT_EQ(CViewBlockDiagram::GetNodeText(Diagram().m_globalNode),
              CString("Root object for globally referenced blocks"));
    EXPECT_TRUE(view_->GetTipText(CPoint(-100, -100), item).IsEmpty());
    EXPECT_EQ(item, nullptr);
}

TEST_F(BlockDiagramViewTest, TheContextMenuFollowsWhatLiesUnderTheRightClick)
{
    std::vector<CString> firsts;
    PopupMenuHandler previous = SetPopupMenuHandler([&firsts](CMenu& menu) -> UINT {
        CString text;
        menu.GetMenuString(0, text, MF_BYPOSITION);
        firsts.push_back(text);
        return 0;
    });
    QWidget* w = WidgetOf(view_);
    QTest::mouseClick(w, Qt::RightButton, {}, At(CPoint(-50, -50)) + QPoint(2000, 2000));
    QTest::mouseClick(w, Qt::RightButton, {}, Centre(1));
    SetPopupMenuHandler(previous);
    ASSERT_EQ(firsts.size(), 2u);
    EXPECT_EQ(firsts[0], CString("Add &block"));
    EXPECT_EQ(firsts[1], CString("&Delete block"));
    // The box under the click became the selection.
    EXPECT_TRUE(Diagram().FindNode(1)->m_selected);
}

TEST_F(BlockDiagramViewTest, ADraggedBlockJumpMakesAJumpObjectKeptInTheFile)
{
    Command(30114);
    ASSERT_EQ(view_->GetToolMode(), int(CViewBlockDiagram::ModeBlockJump));
    Drag(Centre(0), Centre(1));
    auto* block = dynamic_cast<DGraphicBlock*>(doc_->GetProject()->GetBlockContainer()->FindBlock(0));
    ASSERT_NE(block, nullptr);
    POSITION p;
    auto* jump = dynamic_cast<DGrJump*>(block->GetFirst(p));
    ASSERT_NE(jump, nullptr);
    EXPECT_EQ(int(jump->m_BlockNo.GetValue()), 1);
    EXPECT_EQ(jump->GetX(), 0);
    EXPECT_EQ(jump->GetY(), 0);
    // The diagram shows the arrow from 0 to 1.
    bool arrow = false;
    for (BlockReference* r : Diagram().m_references)
        arrow = arrow || (r->m_kind == 1 && r->m_from == 0 && r->m_to == 1);
    EXPECT_TRUE(arrow);
    // A drag from the global node in this mode starts nothing.
    const size_t before = Diagram().m_references.size();
    CRect g;
    ASSERT_TRUE(Diagram().m_globalNode->GetRect(g));
    Drag(At(CPoint(g.left + 3, g.top + 3)), Centre(1));
    EXPECT_EQ(Diagram().m_references.size(), before);
}

} // namespace
