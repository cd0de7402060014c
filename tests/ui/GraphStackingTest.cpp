// Where objects of a graphic block overlap, every picture of the block
// shows the same one on top: the editor and the printed block picture, on
// a model that draws in one pass and on one that draws its static parts
// first. A new object lies on top, Move to front and Move to back change
// what is on top, and a click on the overlap selects the object on top.
#include "docmodel/EditionTexts.h"
#include "docmodel/ObjectKinds.h"
#include "docmodel/ObjectTypeTable.h"
#include "platform/base/Profile.h"
#include "platform/ui/MessageLoop.h"
#include "platform/ui/QtWindow.h"
#include "project/DBlockContainer.h"
#include "project/DGraphicBlock.h"
#include "project/DProject.h"
#include "render/DibUtilities.h"
#include "screenobjects/DGrObject.h"
#include "screenobjects/DGrShapes.h"
#include "terminals/Hardware.h"
#include "terminals/Terminal.h"
#include "tests/support/FakeClock.h"
#include "tests/support/GraphViewUser.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TestProject.h"
#include "tests/support/WidgetTest.h"
#include "ui/editors/CViewGraph.h"
#include "ui/shell/Accessors.h"
#include "ui/shell/CMainFrame.h"
#include "ui/shell/CViewBlockList.h"
#include "ui/shell/CZPWinDoc.h"
#include "ui/shell/ViewManager.h"

#include <QTest>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace {

// The editor's commands the test gives.
enum : UINT {
    kPointer = 30027,
    kFilledRectangle = 30066,
    kMoveToFront = 30100,
    kMoveToBack = 30101,
    kSelectAll = 30151,
    kDelete = 57632,
};

// A creation tool of the editor and the kind it makes.
struct StackingTool {
    UINT command;
    int kind;
    // Drawn by dragging (a primitive), typed (a static text), or placed by
    // a click that opens the new object's sheet.
    enum How { Drag, Type, Sheet } how;
};

const StackingTool kStackingTools[] = {
    {30030, kKindGrLine, StackingTool::Drag},
    {30031, kKindGrEllipse, StackingTool::Drag},
    {30065, kKindGrEllipse, StackingTool::Drag},
    {30032, kKindGrRectangle, StackingTool::Drag},
    {30033, kKindGrArc, StackingTool::Drag},
    {30035, kKindGrStaticText, StackingTool::Type},
    {30057, kKindGrJump, StackingTool::Sheet},
    {30084, kKindGrKeyBox, StackingTool::Sheet},
    {30085, kKindGrTouchKey, StackingTool::Sheet},
    {30036, kKindGrDigText, StackingTool::Sheet},
    {30037, kKindGrDigSymbol, StackingTool::Sheet},
    {30038, kKindGrDigFill, StackingTool::Sheet},
    {30086, kKindGrOPC, StackingTool::Sheet},
    {30039, kKindGrAnaNumeric, StackingTool::Sheet},
    {30040, kKindGrAnaBar, StackingTool::Sheet},
    {30041, kKindGrAnaVU, StackingTool::Sheet},
    {30042, kKindGrTrend, StackingTool::Sheet},
    {30043, kKindGrAnaSlide, StackingTool::Sheet},
    {30044, kKindGrAnaSMeter, StackingTool::Sheet},
    {30045, kKindGrMultiSymbol, StackingTool::Sheet},
    {30046, kKindGrMultipleChoice, StackingTool::Sheet},
    {30047, kKindGrAscii, StackingTool::Sheet},
    {30070, kKindGrDiagram, StackingTool::Sheet},
    {30075, kKindGrAnaFill, StackingTool::Sheet},
    {30148, kKindGrNumericTable, StackingTool::Sheet},
    {30048, kKindGrClockAnalog, StackingTool::Sheet},
    {30049, kKindGrClockDigital, StackingTool::Sheet},
    {30071, kKindGrAlarmBanner, StackingTool::Sheet},
    {30109, kKindGrLibText, StackingTool::Sheet},
    {30185, kKindGrTCPIPCmdPrompt, StackingTool::Sheet},
};

class GraphStackingTest : public ::testing::Test {
protected:
    GraphStackingTest() { SetProfileKey(GetBrandString(18), "Panelforge"); }

    // The program with a new project on the model, showing the block list.
    void StartOn(const char* model, const char* version)
    {
        ASSERT_TRUE(run_.Start());
        ASSERT_TRUE(WriteProfileString("General", "Terminal", model));
        TestProjectEnvironment::Selection().WriteDefault();
        SetPendingViewKind(VIEW_BLOCK_LIST);
        run_.NewProject();
        doc_ = GetActiveChildDocument();
        ASSERT_NE(doc_, nullptr);
        ASSERT_EQ(doc_->GetProject()->GetTerminal()->GetVersionText(), CString(version));
    }
    DProject* Project() const { return doc_->GetProject(); }
    static void Click(CViewGraph* view, DPoint at)
    {
        SendTerminalMouse(view, QEvent::MouseButtonPress, at.x, at.y);
        SendTerminalMouse(view, QEvent::MouseButtonRelease, at.x, at.y);
        PumpWindowMessages();
    }
    static void Drag(CViewGraph* view, DPoint from, DPoint to)
    {
        SendTerminalMouse(view, QEvent::MouseButtonPress, from.x, from.y);
        SendTerminalMouse(view, QEvent::MouseMove, (from.x + to.x) / 2, (from.y + to.y) / 2);
        SendTerminalMouse(view, QEvent::MouseMove, to.x, to.y);
        SendTerminalMouse(view, QEvent::MouseButtonRelease, to.x, to.y);
        PumpWindowMessages();
    }
    static void Command(UINT id)
    {
        GetMainFrame()->SendMessage(WM_COMMAND, id);
        PumpWindowMessages();
    }
    static bool Enabled(CViewGraph* view, UINT id)
    {
        CCmdUI ui;
        ui.m_nID = id;
        ui.DoUpdate(view, true);
        return ui.m_enabled;
    }
    // The block as the editor draws it (its display context with the
    // engine attached) and as the print-out shows it, at the terminal's
    // own scale.
    static Dib EditorPicture(CViewGraph* view)
    {
        CScreenContext& context = view->GetContext();
        void* token = nullptr;
        if (!context.Begin(token, 0))
            return Dib();
        Dib picture = context.RenderToDib(0, 0, context.GetScreenWidth(), context.GetScreenHeight(), 0);
        context.End(token, 0);
        return picture;
    }
    static Dib PrintedPicture(DBlock* block) { return static_cast<DGraphicBlock*>(block)->RenderBitmap(); }
    // The number of pixels in which two pictures differ (-1: sizes differ).
    static int Differing(const Dib& a, const Dib& b)
    {
        if (a.IsNull() || b.IsNull() || GetDibWidth(a) != GetDibWidth(b) || GetDibHeight(a) != GetDibHeight(b))
            return -1;
        int n = 0;
        for (int y = 0; y < GetDibHeight(a); ++y)
            for (int x = 0; x < GetDibWidth(a); ++x)
                n += GetDibPixel(a, x, y) != GetDibPixel(b, x, y) ? 1 : 0;
        return n;
    }
    static DRect DrawnRect(const DGrObject* o)
    {
        DRect r;
        o->GetDrawRect(r);
        r.Normalize();
        return r;
    }
    static DGrObject* Head(DBlock* block)
    {
        POSITION p;
        return dynamic_cast<DGrObject*>(block->GetFirst(p));
    }

    FakeClock clock_;
    TestProjectEnvironment env_;
    ProgramRun run_;
    ScriptedUser user_;
    CZPWinDoc* doc_ = nullptr;
};

// One model a test: K710 V6.00 draws in one pass, the K700 of the 400
// generation its static parts first.
struct StackingModel {
    const char* name;
    const char* version;
};
class GraphStackingModels : public GraphStackingTest, public ::testing::WithParamInterface<StackingModel> {};

} // namespace

TEST_P(GraphStackingModels, EveryKindLiesUnderANewObjectAndFollowsFrontAndBackInEveryPicture)
{
    ASSERT_NO_FATAL_FAILURE(StartOn(GetParam().name, GetParam().version));
    const bool staticFirst = Project()->GetTerminal()->DrawsStaticObjectsFirst() != 0;
    EXPECT_EQ(staticFirst, std::string(GetParam().name) != "VOXK710_600");
    Project()->GetBlockContainer()->GetOrCreateBlock(7, 1);
    CViewGraph* view = OpenGraphicBlockFromList(7);
    ASSERT_NE(view, nullptr);
    DBlock* block = view->GetBlock();
    const int width = view->GetContext().GetScreenWidth(), height = view->GetContext().GetScreenHeight();
    const int colours = Project()->GetTerminal()->GetDisplay()->GetColorCount();
    const Dib empty = PrintedPicture(block);
    ASSERT_FALSE(empty.IsNull());

    std::vector<int> tested;
    std::string passedOver;
    for (const StackingTool& tool : kStackingTools) {
        SCOPED_TRACE("kind " + std::to_string(tool.kind) + ", tool " + std::to_string(tool.command));
        if (!Enabled(view, tool.command)) {
            passedOver += " " + std::to_string(tool.kind) + "(not on the model)";
            continue;
        }
        // The object of the kind, made as the user makes it.
        Command(tool.command);
        const DPoint at(40, 40);
        if (tool.how == StackingTool::Drag) {
            Drag(view, at, DPoint(110, 90));
        } else if (tool.how == StackingTool::Type) {
            Click(view, at);
            QTest::keyClicks(WidgetOf(view), "WXYZ");
        } else {
            ScriptedDialogs sheet;
            sheet.Expect(0, IDOK);
            user_.TolerateMessages();
            Click(view, at);
            user_.TolerateMessages(false);
        }
        Command(kPointer);
        if (block->GetCount() == 0) {
            // Its sheet refuses a new object without an address: one as a
            // project file holds it.
            auto* made = dynamic_cast<DGrObject*>(CreateObjectByTypeId(tool.kind).release());
            ASSERT_NE(made, nullptr);
            made->SetCorners(at, DPoint(at.x + 60, at.y + 40));
            made->RefitRect();
            block->AddTail(made);
            made->SetModified(1);
            doc_->UpdateAllViews(nullptr, 0, nullptr);
            PumpWindowMessages();
            passedOver += " " + std::to_string(tool.kind) + "(made as read)";
        }
        ASSERT_EQ(block->GetCount(), 1);
        DGrObject* object = Head(block);
        ASSERT_NE(object, nullptr);
        ASSERT_EQ(object->GetTypeId(), tool.kind);

        // The rectangle goes over the right half of the object's drawing
        // and past it (its middle handles well below a small object), in a
        // colour the object does not use there.
        const Dib alone = PrintedPicture(block);
        const DRect drawn = DrawnRect(object);
        const DRect over((drawn.left + drawn.right) / 2, std::max(0, drawn.top - 3),
                         std::min(width - 1, drawn.right + 6), std::min(height - 1, drawn.bottom + 30));
        std::set<int> used;
        bool inked = false;
        for (int y = over.top; y <= over.bottom; ++y)
            for (int x = over.left; x <= over.right; ++x) {
                used.insert(GetDibPixel(alone, x, y));
                inked = inked || GetDibPixel(alone, x, y) != GetDibPixel(empty, x, y);
            }
        if (!inked) {
            passedOver += " " + std::to_string(tool.kind) + "(draws nothing there)";
            Command(kSelectAll);
            Command(kDelete);
            continue;
        }
        int colour = -1;
        for (int c : {9, 10, 12, 13, 14, 11, 6, 5, 3, 1, 0})
            if (c < colours && !used.count(c)) {
                colour = c;
                break;
            }
        ASSERT_GE(colour, 0);

        // The filled rectangle is a new object: on top.
        Command(kFilledRectangle);
        Drag(view, DPoint(over.left, over.top), DPoint(over.right, over.bottom));
        Command(kPointer);
        ASSERT_EQ(block->GetCount(), 2);
        auto* rectangle = dynamic_cast<DGrRectangle*>(Head(block));
        ASSERT_NE(rectangle, nullptr);
        rectangle->m_FgColor.SetValue(colour);
        rectangle->SetModified(1);
        doc_->UpdateAllViews(nullptr, 0, nullptr);
        PumpWindowMessages();

        // What lies on top, in the print-out; the editor draws the same.
        auto onTop = [&]() -> DGrObject* {
            const Dib printed = PrintedPicture(block);
            EXPECT_EQ(Differing(EditorPicture(view), printed), 0) << "the editor and the print-out differ";
            for (int y = over.top; y <= over.bottom; ++y)
                for (int x = over.left; x <= over.right; ++x)
                    if (GetDibPixel(printed, x, y) != colour)
                        return object;
            return rectangle;
        };
        // A point on the rectangle's left edge that the object answers,
        // away from the rectangle's handles.
        DPoint overlap(-1, -1);
        const int middle = (over.top + over.bottom) / 2;
        for (int y = over.top + 5; y <= over.bottom - 5 && overlap.x < 0; ++y)
            if (std::abs(y - middle) > 4 && object->HitTest(over.left, y) && rectangle->HitTest(over.left, y))
                overlap = DPoint(over.left, y);
        ASSERT_GE(overlap.x, 0) << drawn.left << "," << drawn.top << "-" << drawn.right << "," << drawn.bottom
                                << " rect " << DrawnRect(rectangle).left << "," << DrawnRect(rectangle).top << "-"
                                << DrawnRect(rectangle).right << "," << DrawnRect(rectangle).bottom;
        GraphBlockEditor& engine = view->GetEngine();
        auto clickedAlone = [&]() -> DGrObject* {
            engine.ClearSelection();
            Click(view, overlap);
            return engine.GetSelectionCount() == 1 ? engine.GetFirstSelected() : nullptr;
        };

        // A model that draws its static parts first draws a dynamic object
        // over the static rectangle wherever each stands in the list.
        const bool layered = staticFirst && !object->IsStatic();
        DGrObject* const newOnTop = layered ? object : rectangle;
        EXPECT_EQ(onTop(), newOnTop) << "a new object";
        if (!layered) {
            EXPECT_EQ(clickedAlone(), rectangle);
            Click(view, overlap); // the next click goes down the stack
            ASSERT_EQ(engine.GetFirstSelected(), object);
        } else {
            engine.ClearSelection();
            engine.AddToSelection(object);
        }
        Command(kMoveToFront);
        EXPECT_EQ(onTop(), object) << "Move to front";
        EXPECT_EQ(clickedAlone(), object);
        Command(kMoveToBack);
        EXPECT_EQ(onTop(), newOnTop) << "Move to back";
        if (!layered)
            EXPECT_EQ(clickedAlone(), rectangle);

        tested.push_back(tool.kind);
        Command(kSelectAll);
        Command(kDelete);
        ASSERT_EQ(block->GetCount(), 0);
    }
    // Most kinds draw on every model; the rest are named.
    EXPECT_GE(tested.size(), 20u) << "passed over:" << passedOver;
    std::printf("[ stacking ] %s: %zu kinds; passed over:%s\n", GetParam().version, tested.size(), passedOver.c_str());
}

INSTANTIATE_TEST_SUITE_P(Models, GraphStackingModels,
                         ::testing::Values(StackingModel{"VOXK710_600", "K710 V6.00"},
                                           StackingModel{"VOXK700_400", "K700 V4.00"}));

// The system monitor block of a model lays its key symbols on the keys:
// each symbol shows in the printed picture (taking it out changes the
// picture where it stands).
TEST_P(GraphStackingModels, TheSystemMonitorBlockPrintsTheSymbolsOnItsKeys)
{
    ASSERT_NO_FATAL_FAILURE(StartOn(GetParam().name, GetParam().version));
    const int no = Project()->GetTerminal()->GetGraphicSystemBlockNo();
    DBlock* block = Project()->GetBlockContainer()->GetOrCreateBlock(unsigned(no), 1);
    ASSERT_NE(block, nullptr);
    const Dib whole = PrintedPicture(block);
    ASSERT_FALSE(whole.IsNull());
    std::vector<DGrObject*> symbols;
    POSITION p;
    for (DBase* child = block->GetFirst(p); child; child = block->GetNext(p))
        if (child->GetTypeId() == kKindGrStaticSymbol)
            symbols.push_back(static_cast<DGrObject*>(child));
    for (DGrObject* symbol : symbols) {
        const DRect r = DrawnRect(symbol);
        // Taken out and put back at its place.
        POSITION at = block->Find(symbol);
        POSITION next = at;
        block->GetNext(next);
        block->RemoveAt(at);
        const Dib without = PrintedPicture(block);
        if (next)
            block->InsertBefore(next, symbol);
        else
            block->AddTail(symbol);
        int changed = 0;
        for (int y = r.top; y <= r.bottom; ++y)
            for (int x = r.left; x <= r.right; ++x)
                changed += GetDibPixel(whole, x, y) != GetDibPixel(without, x, y) ? 1 : 0;
        EXPECT_GT(changed, 0) << "the symbol at " << r.left << "," << r.top << " is covered";
    }
    EXPECT_EQ(Differing(PrintedPicture(block), whole), 0);
    EXPECT_GE(symbols.size(), 2u);
}
