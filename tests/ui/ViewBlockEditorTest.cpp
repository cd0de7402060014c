// The base of the block editor views, through a small text and graphic
// view: the block identity kept valid, the window colours, the tool tips,
// the idle size check, the placement written on closing and the toolboxes
// around printing.
#include "docmodel/EditionTexts.h"
#include "platform/base/Profile.h"
#include "platform/ui/MessageLoop.h"
#include "platform/ui/ToolTip.h"
#include "project/DBlock.h"
#include "project/DBlockContainer.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/Globals.h"
#include "tests/support/FakeClock.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TestProject.h"
#include "ui/editors/CViewBlockEditor.h"
#include "ui/editors/Toolboxes.h"
#include "ui/shell/Accessors.h"
#include "ui/shell/CMainFrame.h"
#include "ui/shell/CZPMdiChildWnd.h"
#include "ui/shell/CZPWinDoc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

// A block editor view that only shows its block, records its hints and
// answers a tip over every point.
class BlockEditorTestView : public CViewBlockEditor {
    // The program creates the view from its run-time class, which needs a constructor without
    // arguments. This is why a test passes its wishes through the static members below.
    DECLARE_DYNCREATE(BlockEditorTestView)
public:
    // The constructor reads this, so it must be set before the view is opened. Like the other
    // statics it outlives a test and is reset in TearDown.
    static inline int wantGraphic = 0;
    static inline CString tipText;
    static inline BOOL refusePrinting = FALSE;

    // The block number comes from the pending view target and the kind from wantGraphic: 0 asks
    // for a text block, 1 for a graphic one.
    BlockEditorTestView() { OpenBlock(unsigned(GetPendingViewTarget()), wantGraphic); }
    void SetBlock(DBlock* block) override { m_shown = block; }
    DBlock* GetBlock() const override { return m_shown; }
    // The tool rectangle is the same for every point, but the object id changes every 10 pixels: x
    // = 5 gives 5 / 10 + 1 = 1, x = 25 gives 3. An empty tipText means no tip, and 0 is returned.
    int GetToolTipText(CPoint point, CRect& tool, CString& text, int& objectId) override
    {
        tool = CRect(0, 0, 10, 10);
        text = tipText;
        objectId = point.x / 10 + 1;
        return tipText.IsEmpty() ? 0 : 1;
    }
    void OnUpdate(CView* sender, LPARAM hint, CObject* object) override
    {
        // The hint is recorded before the base class acts on it, as the base may replace the block
        // or close the view. Only hints that carry a BlockNumberHint add to hintNumbers, so the
        // two vectors can differ in length.
        hints.push_back(int(hint));
        if (auto* number = dynamic_cast<BlockNumberHint*>(object))
            hintNumbers.push_back(number->GetNo());
        CViewBlockEditor::OnUpdate(sender, hint, object);
    }
    BOOL OnPreparePrinting(CPrintInfo* info) override
    {
        return refusePrinting ? FALSE : CViewBlockEditor::OnPreparePrinting(info);
    }
    std::vector<int> hints;
    std::vector<unsigned> hintNumbers;

private:
    // Null until SetBlock is called. The view does not own the block and never deletes it.
    DBlock* m_shown = nullptr;
};
IMPLEMENT_DYNCREATE(BlockEditorTestView, CViewBlockEditor)

namespace {

class BlockEditorViewTest : public ::testing::Test {
protected:
    BlockEditorViewTest() { SetProfileKey(GetBrandString(18), "Panelforge"); }
    void SetUp() override
    {
        // The terminal's answers are set before the program starts and makes its project, so that
        // both already meet a graphic display.
        ProjectTestTerminal::graphicDisplay = 1;
        ASSERT_TRUE(run_.Start());
        run_.NewProject();
        ASSERT_NE(GetActiveChildDocument(), nullptr);
        // Both kinds of editor use the same test class, so only wantGraphic tells a new view which
        // kind of block to open.
        SetBlockEditorViewClass(VIEW_TEXT_EDITOR, RUNTIME_CLASS(BlockEditorTestView));
        SetBlockEditorViewClass(VIEW_GRAPHIC_EDITOR, RUNTIME_CLASS(BlockEditorTestView));
    }
    void TearDown() override
    {
        // These statics would otherwise carry over into the next test.
        ProjectTestTerminal::graphicDisplay = 0;
        ProjectTestTerminal::displayColors = 16;
        BlockEditorTestView::wantGraphic = 0;
        BlockEditorTestView::tipText.Empty();
        BlockEditorTestView::refusePrinting = FALSE;
    }
    DBlockContainer* Blocks() { return GetProject()->GetBlockContainer(); }
    BlockEditorTestView* Open(unsigned no, int graphic)
    {
        // This must come before the opening call, in which the view's constructor reads it. The
        // result is null if no view of that kind and number is found.
        BlockEditorTestView::wantGraphic = graphic;
        if (graphic)
            OpenGraphicBlockView(no);
        else
            OpenTextBlockView(no);
        return dynamic_cast<BlockEditorTestView*>(FindView(graphic ? VIEW_GRAPHIC_EDITOR : VIEW_TEXT_EDITOR, int(no)));
    }
    bool IsOpen(int kind, unsigned no)
    {
        // Waiting messages are handled first, so that a close still in the queue has taken effect
        // before the view is looked up.
        PumpWindowMessages();
        return FindView(kind, int(no)) != nullptr;
    }

    // Members are destroyed in reverse order, so the program run ends while the clock and the
    // project environment still exist.
    FakeClock clock_;
    TestProjectEnvironment env_;
    ProgramRun run_;
    ScriptedUser user_;
};

} // namespace

TEST_F(BlockEditorViewTest, AViewKeepsItsBlockOrClosesWhenTheNumberNoLongerFits)
{
    Blocks()->GetOrCreateBlock(40, 1);
    // A text view on a graphic block's number closes at once.
    BlockEditorTestView* wrong = Open(40, 0);
    ASSERT_NE(wrong, nullptr);
    // The view still exists after opening. The idle check finds the mismatch, and IsOpen then
    // pumps the messages before it looks.
    wrong->OnIdleCheck();
    EXPECT_FALSE(IsOpen(VIEW_TEXT_EDITOR, 40));

    // A missing number creates the block of the wanted kind.
    BlockEditorTestView* view = Open(41, 0);
    ASSERT_NE(view, nullptr);
    DBlock* first = Blocks()->FindBlock(41);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(view->GetBlock(), first);
    EXPECT_EQ(view->GetViewTarget(), 41);

    // Another text block takes the number: the view follows it.
    Blocks()->RemoveBlock(41);
    DBlock* second = Blocks()->GetOrCreateBlock(41, 0);
    UpdateActiveDocViews(nullptr, HINT_REFRESH, nullptr);
    // This is an ASSERT because view is used on the next line, and the pointer would dangle if the
    // view had closed.
    ASSERT_TRUE(IsOpen(VIEW_TEXT_EDITOR, 41));
    EXPECT_EQ(view->GetBlock(), second);

    // A graphic block takes it: the view closes.
    Blocks()->RemoveBlock(41);
    Blocks()->GetOrCreateBlock(41, 1);
    UpdateActiveDocViews(nullptr, HINT_REFRESH, nullptr);
    EXPECT_FALSE(IsOpen(VIEW_TEXT_EDITOR, 41));

    // Hint 3 for its number closes a view; for another number it stays.
    BlockEditorTestView* graphic = Open(42, 1);
    ASSERT_NE(graphic, nullptr);
    // Both hints reach the same view: 43 must leave it open and 42 must close it, which shows that
    // the number is compared.
    BlockNumberHint other(43), own(42);
    UpdateActiveDocViews(nullptr, HINT_BLOCK_DELETING, &other);
    EXPECT_TRUE(IsOpen(VIEW_GRAPHIC_EDITOR, 42));
    UpdateActiveDocViews(nullptr, HINT_BLOCK_DELETING, &own);
    EXPECT_FALSE(IsOpen(VIEW_GRAPHIC_EDITOR, 42));
}

TEST_F(BlockEditorViewTest, IdleSizeChangesAreToldOnceAndClosingWritesThePlacement)
{
    BlockEditorTestView* other = Open(49, 0);
    BlockEditorTestView* view = Open(44, 0);
    ASSERT_TRUE(view && other);
    // Opening the views may already have sent hints, so the records are emptied to count only what
    // the idle checks send.
    other->hints.clear();
    other->hintNumbers.clear();
    view->OnIdleCheck();
    // The second check finds the size already told and must stay silent, so the count below is 1
    // and not 2.
    view->OnIdleCheck();
    EXPECT_EQ(std::count(other->hints.begin(), other->hints.end(), int(HINT_BLOCK_PROPERTIES)), 1);
    EXPECT_EQ(other->hintNumbers, std::vector<unsigned>{44}) << "the block's number goes with it";

    CFrameWnd* frame = view->GetParentFrame();
    ASSERT_NE(frame, nullptr);
    frame->MoveWindow(10, 20, 490, 380, TRUE);
    // Placement and title are read before WM_CLOSE, because the frame is gone afterwards. The
    // title is also the key under which the placement is stored.
    WINDOWPLACEMENT placement;
    ASSERT_TRUE(frame->GetWindowPlacement(&placement));
    const CString title = frame->GetWindowText();
    frame->SendMessage(WM_CLOSE);
    PumpWindowMessages();
    const CRect& r = placement.rcNormalPosition;
    // The stored text is the show command, four times -1, then left, top, right and bottom of the
    // normal rectangle. The move to 10, 20 with size 490 x 380 gives 10,20,500,400 at its end.
    const std::string expected = std::to_string(placement.showCmd) + ",-1,-1,-1,-1," + std::to_string(r.left) + "," +
                                 std::to_string(r.top) + "," + std::to_string(r.right) + "," + std::to_string(r.bottom);
    EXPECT_EQ(std::string(GetProfileString("Position", title.c_str(), "").c_str()), expected);
    EXPECT_EQ(r.left, 10);
    EXPECT_EQ(r.bottom, 400);
}

TEST_F(BlockEditorViewTest, ATwoColourTerminalWithReverseDrawsWhiteOnBlack)
{
    ProjectTestTerminal::displayColors = 2;
    // A new project is made after the colour count has changed, so that the view opens on a
    // project of the two-colour terminal.
    run_.NewProject();
    BlockEditorTestView* view = Open(46, 1);
    ASSERT_NE(view, nullptr);
    GetProject()->m_Reverse.SetValue(1);
    EXPECT_EQ(view->GetForegroundColor(), RGB(255, 255, 255));
    EXPECT_EQ(view->GetBackgroundColor(), RGB(0, 0, 0));
    GetProject()->m_Reverse.SetValue(0);
    EXPECT_EQ(view->GetForegroundColor(), RGB(0, 0, 0));
    EXPECT_EQ(view->GetBackgroundColor(), RGB(255, 255, 255));
}

TEST_F(BlockEditorViewTest, ALongTipShowsItsFirst79CharactersOnPaleYellow)
{
    BlockEditorTestView* view = Open(47, 0);
    ASSERT_NE(view, nullptr);
    BlockEditorTestView::tipText = CString(std::string(100, 'x').c_str());
    view->GetParentFrame()->MoveWindow(0, 0, 400, 300, TRUE);
    // The low word holds x and the high word y. The point 5, 5 lies inside the 10 x 10 tool
    // rectangle the test view reports.
    view->SendMessage(WM_MOUSEMOVE, 0, LPARAM(5 | (5 << 16)));
    NMTTDISPINFO info;
    info.hdr.code = TTN_GETDISPINFO;
    view->SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(info.text.GetLength(), 79);
    EXPECT_EQ(view->GetTipCtrl().GetTipBkColor(), RGB(255, 255, 208));

    BlockEditorTestView::tipText.Empty();
    // The same structure is sent again with the 79 characters still in it, so the handler must
    // clear the text itself when there is no tip.
    view->SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_TRUE(info.text.IsEmpty());
}

TEST_F(BlockEditorViewTest, AFailedPreviewGivesTheToolboxesBack)
{
    BlockEditorTestView* view = Open(48, 0);
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(AreToolboxesHidden(), 0);
    // The view refuses the print job: "Command failed.", and the bars are
    // back.
    BlockEditorTestView::refusePrinting = TRUE;
    // The answer has to be queued before the preview, which shows its message box during the call.
    user_.Answer(IDOK);
    view->OnFilePrintPreview();
    EXPECT_EQ(user_.Shown().size(), 1u);
    EXPECT_EQ(AreToolboxesHidden(), 0);
    view->OnFilePrint();
    EXPECT_EQ(AreToolboxesHidden(), 0);
    {
        // The guard hides the toolboxes for as long as it lives: the count is 1 inside the braces
        // and 0 again once its destructor has run.
        ToolboxHideGuard guard;
        EXPECT_EQ(AreToolboxesHidden(), 1);
    }
    EXPECT_EQ(AreToolboxesHidden(), 0);
}
