// The graphic editing engine driven by scripted mouse and key events
// against a display context without a window (zoom 1, no margins, so a
// window point is the terminal point unless a test says otherwise):
// selection by click and band, moving, resizing, creating, duplicating,
// editing, deleting, the handle squares, typing and scrolling.
#include "ui/editors/GraphBlockEditor.h"
#include "docmodel/ObjectKinds.h"
#include "docmodel/ObjectTypeTable.h"
#include "platform/ui/Window.h"
#include "project/DBlockContainer.h"
#include "project/DGraphicBlock.h"
#include "project/DProject.h"
#include "screenobjects/DGrGroup.h"
#include "screenobjects/DGrShapes.h"
#include "screenobjects/DGrStaticText.h"
#include "screenobjects/ObjectSheets.h"
#include "tests/support/GraphicTerminal.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/WidgetTest.h"
#include "ui/editors/CDiaSelectObject.h"
#include "ui/editors/EditorGridSettings.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// Records what the engine asks of its window; the modifier keys are the
// test's.
class GraphEditorTestWindow : public GraphEditorWindow {
public:
    void InvalidateWindowRect(const CRect*) override { ++invalidations; }
    void SetScrollBar(int bar, int show, int max, int) override
    {
        shown[bar] = show;
        range[bar] = max;
    }
    void ShowCaretAt(const CRect& rect) override
    {
        caret = rect;
        caretShown = true;
    }
    void HideCaret() override { caretShown = false; }
    int IsShiftDown() override { return shift; }
    int IsCtrlDown() override { return ctrl; }
    DGrObject* ChooseObject(const std::vector<DGrObject*>& objects) override
    {
        offered = objects;
        return choose ? choose(objects) : nullptr;
    }

    int shift = 0, ctrl = 0, invalidations = 0;
    int shown[2] = {-1, -1}, range[2] = {0, 0};
    CRect caret;
    bool caretShown = false;
    std::vector<DGrObject*> offered;
    std::function<DGrObject*(const std::vector<DGrObject*>&)> choose;
};

DRect GraphEditorTestRect(const DGrObject* object)
{
    DRect r;
    object->GetRect(r);
    return r;
}

class GraphBlockEditorTest : public ::testing::Test {
protected:
    GraphBlockEditorTest()
    {
        if (!project_.Get()->GetBlockContainer())
            project_.Get()->CreateContents(0);
        block_ = dynamic_cast<DGraphicBlock*>(project_.Get()->GetBlockContainer()->GetOrCreateBlock(7, 1));
        context_.Attach(nullptr, project_.Get(), block_, nullptr);
        context_.SetMargins(0, 0, 0, 0);
        editor_ = std::make_unique<GraphBlockEditor>(&window_, &context_, block_);
    }
    ~GraphBlockEditorTest() override { SetObjectSheetRunner(previousRunner_); }

    // An object at the tail (the bottom) of the block.
    DGrRectangle* AddRect(int x, int y, int w, int h)
    {
        auto* r = new DGrRectangle(x, y, w, h);
        block_->AddTail(r);
        return r;
    }
    void Click(int x, int y)
    {
        editor_->OnLButtonDown(CPoint(x, y));
        editor_->OnLButtonUp(CPoint(x, y));
    }
    void Drag(CPoint from, CPoint to)
    {
        editor_->OnLButtonDown(from);
        editor_->OnMouseMove(CPoint((from.x + to.x) / 2, (from.y + to.y) / 2 + 1));
        editor_->OnMouseMove(to);
        editor_->OnLButtonUp(to);
    }
    std::vector<DGrObject*> Selection() const
    {
        std::vector<DGrObject*> s;
        for (int i = 0; i < editor_->GetSelectionCount(); ++i)
            s.push_back(editor_->GetSelectedAt(i));
        return s;
    }
    void SheetAnswers(ObjectSheetRunner runner) { previousRunner_ = SetObjectSheetRunner(runner); }

    GraphicProject project_;
    DGraphicBlock* block_ = nullptr;
    CScreenContext context_;
    GraphEditorTestWindow window_;
    std::unique_ptr<GraphBlockEditor> editor_;
    ObjectSheetRunner previousRunner_ = nullptr;
    ScriptedUser user_;
};

// What the sheet of a new object saw, and how it answers.
struct GraphEditorTestSheet {
    static inline int answer = 0;
    static inline int calls = 0;
    static inline DPoint at;
    static inline bool applyFirst = false;
    // The runner, with nothing left over from an earlier test.
    static ObjectSheetRunner Fresh()
    {
        answer = 0;
        calls = 0;
        at = DPoint();
        applyFirst = false;
        return &Run;
    }
    static int Run(const char*, DBase* object, int)
    {
        ++calls;
        auto* graphic = dynamic_cast<DGrObject*>(object);
        at = DPoint(graphic->GetX(), graphic->GetY());
        if (applyFirst) {
            DRect r;
            graphic->GetDrawRect(r);
            GraphBlockEditor::ApplyFromSheetHook(graphic->GetEditor(), graphic, r);
        }
        return answer;
    }
};

} // namespace

TEST_F(GraphBlockEditorTest, ClicksStepThroughOverlappingObjectsAndDeselect)
{
    // Head to tail: C, B, A; C, at the head, lies on top, and the clicks
    // go down the stack and start again at the top.
    DGrRectangle* c = AddRect(0, 0, 40, 40);
    DGrRectangle* b = AddRect(5, 5, 40, 40);
    DGrRectangle* a = AddRect(10, 10, 40, 40);
    DGrRectangle* alone = AddRect(200, 100, 20, 20);

    std::vector<DGrObject*> picked;
    for (int i = 0; i < 4; ++i) {
        Click(20, 20);
        ASSERT_EQ(editor_->GetSelectionCount(), 1);
        picked.push_back(editor_->GetFirstSelected());
    }
    EXPECT_EQ(picked, (std::vector<DGrObject*>{c, b, a, c}));

    // The only object under the point, already selected: nothing stays.
    Click(210, 110);
    EXPECT_EQ(Selection(), std::vector<DGrObject*>{alone});
    Click(210, 110);
    EXPECT_EQ(editor_->GetSelectionCount(), 0);

    // Shift adds, and Shift on a selected object takes it out.
    Click(20, 20);
    window_.shift = 1;
    Click(210, 110);
    EXPECT_EQ(Selection(), (std::vector<DGrObject*>{c, alone}));
    Click(210, 110);
    EXPECT_EQ(Selection(), std::vector<DGrObject*>{c});
    EXPECT_EQ(editor_->GetTool(), GraphBlockEditor::TOOL_POINTER);
}

TEST_F(GraphBlockEditorTest, BandFromEmptySpaceSelectsWhatLiesWhollyInside)
{
    DGrRectangle* inside = AddRect(0, 0, 10, 10);
    AddRect(50, 50, 20, 20); // sticks out of the band
    auto* group = new DGrGroup(20, 20, 10, 10);
    auto* member = new DGrRectangle(20, 20, 10, 10);
    group->AddMember(member);
    block_->AddTail(group);

    // From one pixel outside the display: the pointer turns into a band.
    Drag(CPoint(-1, -1), CPoint(60, 60));
    EXPECT_EQ(Selection(), (std::vector<DGrObject*>{group, inside}));
    EXPECT_FALSE(editor_->IsSelected(member));
    EXPECT_EQ(editor_->GetTool(), GraphBlockEditor::TOOL_POINTER);
    EXPECT_EQ(editor_->GetState(), GraphBlockEditor::STATE_IDLE);
}

TEST_F(GraphBlockEditorTest, MovingStopsAtTheEdgeSnapsAndKeepsToOneAxisWithShift)
{
    DGrRectangle* rect = AddRect(100, 50, 20, 10);
    Click(105, 55);
    ASSERT_TRUE(editor_->IsSelected(rect));

    // Against the right edge with the grid on: the right edge stops on the
    // last column, the left edge does not snap; y snaps down.
    GetEditorGrid().SetBySpacing(1, 8, 8, 0);
    Drag(CPoint(105, 55), CPoint(400, 57));
    EXPECT_EQ(GraphEditorTestRect(rect), DRect(300, 48, 319, 57));

    // Without the grid, Shift keeps the move on the axis of the larger
    // distance; on a tie the vertical move is kept.
    GetEditorGrid().SetBySpacing(0, 8, 8, 0);
    window_.shift = 1;
    Drag(CPoint(305, 50), CPoint(295, 53));
    EXPECT_EQ(GraphEditorTestRect(rect).TopLeft(), DPoint(290, 48));
    Drag(CPoint(295, 50), CPoint(290, 55));
    EXPECT_EQ(GraphEditorTestRect(rect).TopLeft(), DPoint(290, 53));
    EXPECT_EQ(editor_->GetSelectionCount(), 1);
}

TEST_F(GraphBlockEditorTest, ResizingByTheBottomRightHandleSnapsToThePixelBeforeTheGrid)
{
    struct Case {
        int shift;
        int right;
    };
    for (const Case c : {Case{0, 23}, Case{1, 21}}) {
        editor_->ClearSelection();
        block_->DeleteAll();
        DGrRectangle* rect = AddRect(0, 0, 16, 16);
        editor_->AddToSelection(rect);
        GetEditorGrid().SetBySpacing(1, 8, 8, 0);
        window_.shift = c.shift;
        // The bottom-right square is (15, 15)-(22, 22); pressed at (16, 16)
        // and dragged 6 pixels to the right.
        editor_->OnLButtonDown(CPoint(16, 16));
        ASSERT_EQ(editor_->GetState(), GraphBlockEditor::STATE_RESIZING);
        editor_->OnMouseMove(CPoint(21, 16));
        editor_->OnLButtonUp(CPoint(22, 16));
        EXPECT_EQ(GraphEditorTestRect(rect).right, c.right) << "shift " << c.shift;
        EXPECT_EQ(GraphEditorTestRect(rect).left, 0);
    }
}

TEST_F(GraphBlockEditorTest, HandleSquaresAreSevenPixelsAtEveryZoom)
{
    context_.SetZoom(16, 16);
    context_.SetMargins(10, 10, 10, 10);
    struct Case {
        int kind;
        CRect square;
    };
    for (const Case c : {Case{7, CRect(36, 52, 43, 59)}, Case{10, CRect(57, 73, 64, 80)},
                         Case{3, CRect(47, 52, 54, 59)}, Case{5, CRect(57, 63, 64, 70)}})
        EXPECT_EQ(editor_->GetHandleRect(c.kind, DPoint(2, 3)), c.square) << c.kind;

    // The hit test takes left and top edges, not right and bottom ones.
    DGrRectangle* rect = AddRect(2, 3, 4, 4);
    editor_->AddToSelection(rect);
    int kind = 0;
    EXPECT_EQ(editor_->HitTestHandles(CPoint(36, 52), kind), rect);
    EXPECT_EQ(kind, 7);
    EXPECT_EQ(editor_->HitTestHandles(CPoint(43, 52), kind), nullptr);
    const std::vector<GraphHandleSquare> squares = editor_->GetHandleSquares();
    ASSERT_EQ(squares.size(), 8u);
    for (const GraphHandleSquare& s : squares) {
        EXPECT_EQ(s.rect.Width(), 7);
        EXPECT_EQ(s.reference, 1);
    }
}

TEST_F(GraphBlockEditorTest, CreationToolsMakeOneObjectAndGoBackToThePointer)
{
    // A click with the rectangle tool makes nothing.
    editor_->SetTool(GraphBlockEditor::TOOL_CREATE, kKindGrRectangle);
    Click(30, 30);
    EXPECT_EQ(block_->GetCount(), 0);
    EXPECT_EQ(editor_->GetTool(), GraphBlockEditor::TOOL_POINTER);

    // A drag makes a filled one with the corners of the drag.
    editor_->SetTool(GraphBlockEditor::TOOL_CREATE, kKindGrRectangle);
    editor_->SetFilled(1);
    Drag(CPoint(10, 20), CPoint(40, 30));
    ASSERT_EQ(block_->GetCount(), 1);
    auto* made = dynamic_cast<DGrRectangle*>(editor_->GetFirstSelected());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(GraphEditorTestRect(made), DRect(10, 20, 40, 30));
    EXPECT_TRUE(made->m_Filled.GetValue());
    EXPECT_EQ(editor_->GetTool(), GraphBlockEditor::TOOL_POINTER);

    // The numeric tool opens the sheet of a new object at the click point;
    // Cancel leaves the block as it was.
    SheetAnswers(GraphEditorTestSheet::Fresh());
    GraphEditorTestSheet::answer = 0;
    editor_->SetTool(GraphBlockEditor::TOOL_CREATE, kKindGrAnaNumeric);
    Click(50, 60);
    EXPECT_EQ(GraphEditorTestSheet::calls, 1);
    EXPECT_EQ(GraphEditorTestSheet::at, DPoint(50, 60));
    EXPECT_EQ(block_->GetCount(), 1);
    EXPECT_EQ(editor_->GetTool(), GraphBlockEditor::TOOL_POINTER);

    // OK adds it in front, selected.
    GraphEditorTestSheet::answer = 1;
    editor_->SetTool(GraphBlockEditor::TOOL_CREATE, kKindGrAnaNumeric);
    Click(50, 60);
    ASSERT_EQ(block_->GetCount(), 2);
    POSITION p;
    DGrObject* front = dynamic_cast<DGrObject*>(block_->GetFirst(p));
    EXPECT_EQ(front->GetTypeId(), kKindGrAnaNumeric);
    EXPECT_EQ(Selection(), std::vector<DGrObject*>{front});

    // Apply in the sheet adds it already: a Cancel afterwards keeps it.
    GraphEditorTestSheet::answer = 0;
    GraphEditorTestSheet::applyFirst = true;
    editor_->SetTool(GraphBlockEditor::TOOL_CREATE, kKindGrAnaNumeric);
    Click(100, 60);
    GraphEditorTestSheet::applyFirst = false;
    EXPECT_EQ(block_->GetCount(), 3);
}

TEST_F(GraphBlockEditorTest, PolylineRunsUntilTheDoubleClickAndEndsAsAGroup)
{
    editor_->StartPolyline();
    editor_->OnLButtonDown(CPoint(10, 10));
    editor_->OnMouseMove(CPoint(20, 10));
    editor_->OnLButtonUp(CPoint(20, 10)); // ignored: the line goes on
    EXPECT_EQ(editor_->GetTool(), GraphBlockEditor::TOOL_CREATE);
    editor_->OnMouseMove(CPoint(30, 10));
    editor_->OnLButtonDown(CPoint(30, 10));
    editor_->OnMouseMove(CPoint(30, 25));
    editor_->OnLButtonUp(CPoint(30, 25));
    editor_->OnLButtonDblClk(CPoint(30, 30));

    EXPECT_EQ(editor_->GetTool(), GraphBlockEditor::TOOL_POINTER);
    EXPECT_FALSE(editor_->IsPolylineRunning());
    ASSERT_EQ(block_->GetCount(), 1);
    auto* group = dynamic_cast<DGrGroup*>(editor_->GetFirstSelected());
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->GetEntryCount(), 2);
    POSITION p;
    DGrObject* first = group->GetFirstObject(p);
    DGrObject* second = group->GetNextObject(p);
    DPoint a, b;
    first->GetCorners(a, b);
    second->GetCorners(a, b);
    EXPECT_EQ(a, DPoint(30, 10));
    EXPECT_EQ(b, DPoint(30, 30));
}

TEST_F(GraphBlockEditorTest, CtrlDragDuplicatesTheSelectionInItsOrder)
{
    DGrRectangle* a = AddRect(10, 10, 10, 10);
    DGrRectangle* b = AddRect(50, 10, 10, 10);
    editor_->AddToSelection(a);
    editor_->AddToSelection(b);
    window_.ctrl = 1;
    Drag(CPoint(15, 15), CPoint(15, 45));

    ASSERT_EQ(block_->GetCount(), 4);
    EXPECT_EQ(GraphEditorTestRect(a), DRect(10, 10, 19, 19));
    EXPECT_EQ(GraphEditorTestRect(b), DRect(50, 10, 59, 19));
    const std::vector<DGrObject*> copies = Selection();
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_NE(copies[0], a);
    EXPECT_EQ(GraphEditorTestRect(copies[0]), DRect(10, 40, 19, 49));
    EXPECT_EQ(GraphEditorTestRect(copies[1]), DRect(50, 40, 59, 49));
}

TEST_F(GraphBlockEditorTest, DoubleClickOverSeveralObjectsAsksWhichAndCancelEditsNothing)
{
    DGrRectangle* a = AddRect(0, 0, 30, 30);
    DGrRectangle* b = AddRect(10, 10, 30, 30);
    SheetAnswers(GraphEditorTestSheet::Fresh());
    GraphEditorTestSheet::answer = 1;

    editor_->OnLButtonDblClk(CPoint(15, 15));
    EXPECT_EQ(window_.offered, (std::vector<DGrObject*>{a, b}));
    EXPECT_EQ(GraphEditorTestSheet::calls, 0);
    EXPECT_EQ(editor_->GetUndoCount(), 0);

    // The chosen one is edited and becomes the selection.
    window_.choose = [](const std::vector<DGrObject*>& objects) { return objects[1]; };
    editor_->OnLButtonDblClk(CPoint(15, 15));
    EXPECT_EQ(GraphEditorTestSheet::calls, 1);
    EXPECT_EQ(Selection(), std::vector<DGrObject*>{b});
    EXPECT_EQ(editor_->GetUndoCount(), 1);
}

TEST_F(GraphBlockEditorTest, TheChooserListsDescriptionsAndNeedsALineForOk)
{
    DGrRectangle* a = AddRect(0, 0, 30, 30);
    DGrRectangle* b = AddRect(10, 10, 30, 30);
    ScriptedDialogs dialogs;
    dialogs.Expect(CDiaSelectObject::IDD, IDOK, [&](CDialog& d) {
        auto* list = dynamic_cast<CListBox*>(d.GetDlgItem(CDiaSelectObject::IDC_OBJECTS));
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->GetCount(), 2);
        CString line;
        list->GetText(1, line);
        EXPECT_EQ(line, b->GetDescription());
        EXPECT_TRUE(d.GetDlgItem(IDOK)->IsWindowEnabled());
        list->SetCurSel(-1);
        d.SendMessage(WM_COMMAND, (LBN_SELCHANGE << 16) | CDiaSelectObject::IDC_OBJECTS, 0);
        EXPECT_FALSE(d.GetDlgItem(IDOK)->IsWindowEnabled());
        list->SetCurSel(1);
        d.SendMessage(WM_COMMAND, (LBN_SELCHANGE << 16) | CDiaSelectObject::IDC_OBJECTS, 0);
    });
    CDiaSelectObject dialog({a, b});
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.GetChosen(), b);
}

TEST_F(GraphBlockEditorTest, DeleteRemovesTheSelectionAndUndoBringsItBack)
{
    DGrRectangle* a = AddRect(0, 0, 10, 10);
    AddRect(20, 0, 10, 10);
    editor_->AddToSelection(a);
    editor_->DeleteSelection();
    EXPECT_EQ(block_->GetCount(), 1);
    EXPECT_EQ(editor_->GetSelectionCount(), 0);
    ASSERT_TRUE(editor_->Undo());
    EXPECT_EQ(block_->GetCount(), 2);
    ASSERT_EQ(editor_->GetSelectionCount(), 1);
    EXPECT_EQ(GraphEditorTestRect(editor_->GetFirstSelected()), DRect(0, 0, 9, 9));
    EXPECT_FALSE(editor_->CanUndo());
}

TEST_F(GraphBlockEditorTest, TypingPlacesTheCaretPadsAndDropsWhatDoesNotFit)
{
    auto* text = dynamic_cast<DGrStaticText*>(CreateObjectByTypeId(kKindGrStaticText).release());
    ASSERT_NE(text, nullptr);
    text->m_Text.SetText("ABCD", 0);
    text->SetX(10);
    text->SetY(10);
    block_->AddTail(text);
    DFFont font;
    ASSERT_TRUE(text->GetFont(font));
    font.SetSize("8x8");
    text->SetFontNoRefit(font);
    ASSERT_TRUE(text->GetFont(font));
    ASSERT_EQ(font.GetCellWidth(), 8u);

    // A click at x = 30 on the text at x = 10 puts the caret at 2.
    editor_->SetTool(GraphBlockEditor::TOOL_CREATE, kKindGrStaticText);
    editor_->OnLButtonDown(CPoint(30, 12));
    ASSERT_EQ(editor_->GetState(), GraphBlockEditor::STATE_TYPING);
    EXPECT_EQ(editor_->GetCaret(), 2);
    editor_->TypeChar('x');
    EXPECT_EQ(text->m_Text.GetText(), CString("ABxCD"));

    // The caret keeps its place when the text got shorter meanwhile: the
    // next character is padded to it.
    editor_->CaretEnd();
    text->m_Text.SetText("AB", 0);
    editor_->TypeChar('Z');
    EXPECT_EQ(text->m_Text.GetText(), CString("AB   Z"));

    // The caret: a 2-pixel bar in insert mode, a cell in overwrite mode.
    CRect caret;
    ASSERT_TRUE(editor_->GetCaretRect(caret));
    EXPECT_EQ(caret.Width(), 2);
    editor_->ToggleOverwrite();
    ASSERT_TRUE(editor_->GetCaretRect(caret));
    EXPECT_EQ(caret.Width(), 8);
    EXPECT_TRUE(window_.caretShown);
    editor_->CaretHome();
    editor_->TypeChar('Q');
    EXPECT_EQ(text->m_Text.GetText(), CString("QB   Z"));
    editor_->EndTextEntry();
    EXPECT_FALSE(window_.caretShown);

    // Near the right edge a character that would end beyond it is dropped.
    editor_->SetTool(GraphBlockEditor::TOOL_CREATE, kKindGrStaticText);
    editor_->OnLButtonDown(CPoint(304, 100));
    editor_->TypeChar('1');
    editor_->TypeChar('2');
    editor_->TypeChar('3');
    auto* edge = dynamic_cast<DGrStaticText*>(editor_->GetWorkObject());
    ASSERT_NE(edge, nullptr);
    EXPECT_EQ(edge->m_Text.GetText(), CString("12"));
    editor_->EndTextEntry();

    // An empty new text goes at the end of typing.
    const int before = block_->GetCount();
    editor_->SetTool(GraphBlockEditor::TOOL_CREATE, kKindGrStaticText);
    editor_->OnLButtonDown(CPoint(100, 200));
    EXPECT_EQ(block_->GetCount(), before + 1);
    editor_->SetTool(GraphBlockEditor::TOOL_POINTER, 0);
    EXPECT_EQ(block_->GetCount(), before);
}

TEST_F(GraphBlockEditorTest, ScrollingStepsByPageAndLineAndNeverForASmallDisplay)
{
    context_.SetZoom(2, 2);
    context_.SetMargins(10, 10, 10, 10);
    // A window of 100 x 50 terminal pixels over the 320 x 240 display.
    editor_->SetVisibleSize(100, 50);
    EXPECT_EQ(window_.shown[SB_VERT], 1);
    editor_->Scroll(1, SB_PAGEDOWN, 0);
    EXPECT_EQ(editor_->GetScrollY(), 50);
    EXPECT_EQ(context_.GetScrollY(), 50);
    editor_->Scroll(1, SB_LINEDOWN, 0);
    EXPECT_EQ(editor_->GetScrollY(), 55);
    editor_->Scroll(1, SB_BOTTOM, 0);
    EXPECT_EQ(editor_->GetScrollY(), editor_->GetMaxScroll(1));
    EXPECT_EQ(editor_->GetScrollY(), 240 + 5 - 50 + 1);
    editor_->Scroll(1, SB_TOP, 0);
    EXPECT_EQ(editor_->GetScrollY(), 0);

    // A bar is not switched from inside a scroll message of its axis.
    editor_->EnterScrollMessage(0);
    window_.shown[SB_HORZ] = -1;
    editor_->SetVisibleSize(400, 300);
    EXPECT_EQ(window_.shown[SB_HORZ], -1);
    editor_->LeaveScrollMessage(0);
    EXPECT_EQ(window_.shown[SB_HORZ], 0);
    EXPECT_EQ(window_.shown[SB_VERT], 0);
    editor_->Scroll(0, SB_PAGEDOWN, 0);
    editor_->Scroll(1, SB_LINEDOWN, 0);
    EXPECT_EQ(editor_->GetScrollX(), 0);
    EXPECT_EQ(editor_->GetScrollY(), 0);
}
