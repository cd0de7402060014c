// The symbol manager and the symbol bitmap editor, reached from the
// Functions menu: the pixels of the paint tools and transforms, the start
// zoom, the undo depth, the resize dialog's corrections, storing into the
// project on Update and on close, and the manager's list, preview,
// rename, colour depth, delete, create and export.
#include "docmodel/EditionTexts.h"
#include "platform/base/MessageBox.h"
#include "platform/base/Profile.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/COEListCtrl.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MessageLoop.h"
#include "platform/ui/QtWindow.h"
#include "project/DProject.h"
#include "project/DSymbol.h"
#include "project/DSymbolContainer.h"
#include "render/DibUtilities.h"
#include "terminals/TerminalRegistry.h"
#include "tests/support/MenuPick.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TestProject.h"
#include "tests/support/WidgetTest.h"
#include "ui/editors/CSymbolManager.h"
#include "ui/editors/CSymbolView.h"
#include "ui/editors/SymbolEditorDialogs.h"
#include "ui/editors/SymbolPixels.h"
#include "ui/framework/CDiaColorRes.h"
#include "ui/framework/CSymbolNameDlg.h"
#include "ui/shell/Accessors.h"
#include "ui/shell/CMainFrame.h"
#include "ui/shell/CZPMdiChildWnd.h"
#include "ui/shell/CZPWinDoc.h"
#include "ui/shell/ViewManager.h"

#include <QAbstractButton>
#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

// ===== the pixels

namespace {

// Exercises the symbol editor at two levels. The SymbolPixels tests and the start zoom test call
// the functions directly on small 8-bit pictures, without starting the program. The fixture tests
// start the program on a test terminal, put symbols into the project's container and then drive
// the manager and editor through menu picks, clicks and window messages. The editor draws on a
// picture of its own, and the project's symbol changes when Update or a confirmed close stores it,
// so the tests compare both sides. Answers to message boxes and dialogs have to be queued before
// the action that raises them.
Dib symbolEditorPicture(int width, int height, int color)
{
    // A single pixel is enough, since this bitmap serves just to carry a colour table. The first
    // sixteen entries all differ: entry 4, for example, is blue 64, green 191, red 32.
    Dib palette = Dib::Create(1, 1, 8);
    for (uint32_t i = 0; i < 16; ++i)
        palette.SetColor(i, RGBQUAD{BYTE(i * 16), BYTE(255 - i * 16), BYTE(i * 8), 0});
    return SymbolPixels::Blank(palette, width, height, color);
}

} // namespace

TEST(SymbolPixelsTest, FilledRectangleOutlineIsThePenAndItsInsideTheBackground)
{
    Dib dib = symbolEditorPicture(20, 20, 15);
    // Dragged from (12, 10) to (2, 2): the right and bottom edges are left out.
    SymbolPixels::Rectangle(dib, CRect(12, 10, 2, 2), 1, 4, 14);
    // The corners are normalised first, so the rectangle spans columns 2 to 11 and rows 2 to 9.
    // The points are its corners and two places along the top and left edges.
    for (auto [x, y] : {std::pair{2, 2}, {11, 2}, {2, 9}, {11, 9}, {6, 2}, {2, 5}})
        EXPECT_EQ(SymbolPixels::Get(dib, x, y), 4) << x << "," << y;
    for (auto [x, y] : {std::pair{3, 3}, {10, 8}, {6, 5}})
        EXPECT_EQ(SymbolPixels::Get(dib, x, y), 14) << x << "," << y;
    // Column 12 and row 10 are the first ones past the excluded edges, and (1, 1) lies just before
    // the top-left corner. All three must keep the paper colour.
    for (auto [x, y] : {std::pair{12, 5}, {5, 10}, {1, 1}})
        EXPECT_EQ(SymbolPixels::Get(dib, x, y), 15) << x << "," << y;
    // A hollow one keeps what lies inside.
    SymbolPixels::Rectangle(dib, CRect(0, 12, 10, 20), 2, 1, -1);
    // A pen of width 2 grows inwards: it covers columns 0 and 1 and rows 12 and 13, so (1, 13) is
    // the innermost pixel of that corner. The fill value -1 means no fill.
    EXPECT_EQ(SymbolPixels::Get(dib, 1, 13), 1);
    EXPECT_EQ(SymbolPixels::Get(dib, 5, 16), 15);
}

TEST(SymbolPixelsTest, ArcIsTheUpperHalfOfTheEllipse)
{
    Dib dib = symbolEditorPicture(24, 12, 15);
    SymbolPixels::Arc(dib, CRect(0, 0, 24, 12), 1, 3);
    int upper = 0, lower = 0;
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 24; ++x)
            if (SymbolPixels::Get(dib, x, y) == 3)
                ++(y < 6 ? upper : lower);
    // The arc spans 24 columns, so more than 20 pixels shows a continuous curve without tying the
    // test to the exact rounding of each step.
    EXPECT_GT(upper, 20);
    EXPECT_EQ(lower, 0);
    EXPECT_EQ(SymbolPixels::Get(dib, 12, 0), 3) << "the top of the ellipse";
    // The picture has an even height of 12, so row 5 is the last one of the upper half, and the
    // two ends of the arc come down to it at columns 0 and 23.
    EXPECT_EQ(SymbolPixels::Get(dib, 0, 5), 3) << "the left end of the middle line";
    EXPECT_EQ(SymbolPixels::Get(dib, 23, 5), 3) << "the right end";
    EXPECT_EQ(SymbolPixels::Get(dib, 12, 5), 15) << "hollow";
}

TEST(SymbolPixelsTest, FillChangesExactlyTheConnectedAreaOfThePressedColour)
{
    Dib dib = symbolEditorPicture(10, 6, 15);
    // A wall of colour 0 at x = 4; a pixel of 15 beyond it touches the area
    // only across a corner.
    for (int y = 0; y < 6; ++y)
        SymbolPixels::Set(dib, 4, y, 0);
    SymbolPixels::Set(dib, 2, 2, 7);
    // The result is the number of pixels changed. Left of the wall lie 4 columns of 6 rows, less
    // the one pixel of colour 7, which makes 23.
    EXPECT_EQ(SymbolPixels::FloodFill(dib, 0, 0, 9), 4 * 6 - 1);
    EXPECT_EQ(SymbolPixels::Get(dib, 3, 5), 9);
    EXPECT_EQ(SymbolPixels::Get(dib, 2, 2), 7);
    EXPECT_EQ(SymbolPixels::Get(dib, 4, 3), 0);
    EXPECT_EQ(SymbolPixels::Get(dib, 5, 0), 15);
    EXPECT_EQ(SymbolPixels::FloodFill(dib, 0, 0, 9), 0) << "the same colour again changes nothing";
}

TEST(SymbolPixelsTest, MirrorFlipAndRotateMovePixelsWhereTheyBelong)
{
    // 3 x 2: a b c / d e f
    Dib dib = symbolEditorPicture(3, 2, 0);
    // Six different values, so that a pixel landing in the wrong place cannot go unnoticed.
    const int v[2][3] = {{1, 2, 3}, {4, 5, 6}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            SymbolPixels::Set(dib, x, y, v[y][x]);
    // Turns a picture into nested rows, so that one comparison covers its width, its height and
    // each pixel.
    auto rows = [](const Dib& d) {
        std::vector<std::vector<int>> r(size_t(SymbolPixels::Height(d)));
        for (int y = 0; y < SymbolPixels::Height(d); ++y)
            for (int x = 0; x < SymbolPixels::Width(d); ++x)
                r[size_t(y)].push_back(SymbolPixels::Get(d, x, y));
        return r;
    };
    using Rows = std::vector<std::vector<int>>;
    EXPECT_EQ(rows(SymbolPixels::Mirror(dib)), (Rows{{3, 2, 1}, {6, 5, 4}}));
    EXPECT_EQ(rows(SymbolPixels::Flip(dib)), (Rows{{4, 5, 6}, {1, 2, 3}}));
    // The size turns from 3 x 2 into 2 x 3. The left column read from the bottom up, 4 then 1,
    // becomes the top row.
    EXPECT_EQ(rows(SymbolPixels::RotateRight(dib)), (Rows{{4, 1}, {5, 2}, {6, 3}}));
    // Each source column is repeated, target column 3 taking source column 1. The values are
    // colour numbers, so averaging neighbours would yield unrelated colours.
    EXPECT_EQ(rows(SymbolPixels::Scale(dib, 6, 2)), (Rows{{1, 1, 2, 2, 3, 3}, {4, 4, 5, 5, 6, 6}}));
}

TEST(SymbolPixelsTest, StartZoomFitsTheDisplay)
{
    struct Case {
        int width, height, zoom;
    };
    // The zoom is the smaller whole quotient of display and picture. For 40 x 20 that is min(320 /
    // 40, 240 / 20) = 8, for 10 x 10 min(32, 24) = 24. An empty picture must give 1 and not divide
    // by zero, and 319 x 239 rounds down to 1.
    for (const Case c : {Case{40, 20, 8}, Case{320, 10, 1}, Case{10, 10, 24}, Case{0, 0, 1}, Case{319, 239, 1}})
        EXPECT_EQ(CSymbolView::StartZoom(c.width, c.height, 320, 240), c.zoom) << c.width << "x" << c.height;
}

// ===== the manager and the editor in the program

namespace {

// Gives each test a newly started program with an empty project and its window active. GoogleTest
// builds a new fixture object per test, so the members start afresh, but the static settings of
// the terminal class do not and are set again in SetUp.
class SymbolEditorTest : public ::testing::Test {
protected:
    // Runs once the members below are built and before SetUp, so the program starts with the
    // profile key already in place.
    SymbolEditorTest() { SetProfileKey(GetBrandString(18), "Panelforge"); }
    void SetUp() override
    {
        ProjectTestTerminal::graphicDisplay = 1;
        // Read here and not in the constructor, because a derived fixture changes colors_ in its
        // own constructor, which runs after this class's one.
        ProjectTestTerminal::displayColors = colors_;
        ProjectTestTerminal::colorTerminal = 1;
        // Symbols with a transparent colour and a colour depth, names of
        // capitals.
        ProjectTestTerminal::symbolEncoder = "TOSymbol_K700_200";
        RegisterTestTerminalClass<ProjectTestTerminal>();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can rely on a
        // running program and a doc_ that is not null.
        ASSERT_TRUE(run_.Start());
        QWidget* top = WidgetOf(GetMainFrame());
        top->show();
        top->activateWindow();
        // Qt gives a widget the keyboard focus just when its window is active, and several tests
        // set the focus before they type.
        ASSERT_TRUE(QTest::qWaitForWindowActive(top));
        run_.NewProject();
        doc_ = GetActiveChildDocument();
        ASSERT_NE(doc_, nullptr);
    }

    DSymbolContainer* Library() { return doc_->GetProject()->GetSymbolContainer(); }
    // Adds a symbol filled with one colour straight to the project. The local symbol ends with
    // this function, so callers must keep the returned pointer and not expect the local's address
    // to live on. The tests add their symbols before opening the manager, whose list is then
    // filled with them.
    DSymbol* AddSymbol(const char* name, int width, int height, int color = 15)
    {
        DSymbol symbol;
        symbol.m_Name.AssignText(name);
        symbol.CreateBlankBitmap(width, height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                symbol.SetPixel(x, y, color);
        return Library()->AddSymbol(&symbol);
    }
    // Runs a menu item of the project window as the user picks it.
    CSymbolManager* OpenManager()
    {
        // The menu texts are given complete, with the ampersands and the shortcut after the tab.
        // If no manager view results, the function returns null, which callers check.
        PickProjectMenu({"&Functions", "&Symbol manager...\tCtrl+Y"});
        return dynamic_cast<CSymbolManager*>(FindView(VIEW_SYMBOL_MANAGER, 0));
    }
    // Returns a single view or null. With several editors open it need not be the one a test
    // means; then the views have to be searched by their symbol.
    static CSymbolView* Editor() { return dynamic_cast<CSymbolView*>(FindView(VIEW_SYMBOL_EDITOR, 0)); }
    // TANK (20 x 20) open in the editor, a fill of colour 3 clicked into
    // it; null when the editor did not open.
    DSymbol* OpenTankAndFill()
    {
        DSymbol* symbol = AddSymbol("TANK", 20, 20);
        // The pending symbol is set first and the view opened second, the order kept wherever
        // these tests open an editor without going through the manager.
        SetPendingSymbol(symbol, FALSE);
        CSymbolView* editor = OpenSymbolView(symbol) ? Editor() : nullptr;
        if (!editor)
            return nullptr;
        Command(CSymbolView::ID_FILL);
        editor->SetForeground(3);
        // The symbol is one even area of colour 15, so a fill started at (5, 5) reaches all 400
        // pixels. That is why the callers look at the far corner (19, 19).
        editor->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(editor->PixelToClient(5, 5)));
        editor->SendMessage(WM_LBUTTONUP, 0, At(editor->PixelToClient(5, 5)));
        return symbol;
    }
    // Clicks the middle of the control with a real mouse event and then pumps, so that messages
    // posted by the handler are done before the caller checks anything. A missing control is
    // reported as a failure, but the assertion leaves just this helper and the test goes on.
    static void Click(CWnd* view, int id)
    {
        QWidget* control = FindControl(view, id);
        ASSERT_NE(control, nullptr) << id;
        QTest::mouseClick(control, Qt::LeftButton);
        PumpWindowMessages();
    }
    static bool Enabled(CWnd* view, int id) { return view->GetDlgItem(id)->IsWindowEnabled() != FALSE; }
    static std::vector<std::string> Names(CSymbolManager* manager)
    {
        std::vector<std::string> names;
        for (int row = 0; row < manager->GetListCtrl()->GetItemCount(); ++row)
            names.emplace_back(manager->GetListCtrl()->GetItemText(row, 0).c_str());
        return names;
    }
    // Packs a point as mouse messages carry it, y in the high word and x in the low one: (5, 3)
    // becomes 3 * 65536 + 5 = 196613. The mask keeps the sign bits of a negative x out of the y
    // half.
    static LPARAM At(CPoint p) { return LPARAM((p.y << 16) | (p.x & 0xFFFF)); }
    // A drag with the left button from one image pixel to another.
    static void Drag(CSymbolView* view, CPoint from, CPoint to)
    {
        // PixelToClient turns image pixels into window positions at the present zoom, so a drag
        // means the same pixels at any zoom. The release carries 0 because the button is no longer
        // down by then.
        view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(view->PixelToClient(from.x, from.y)));
        view->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, At(view->PixelToClient(to.x, to.y)));
        view->SendMessage(WM_LBUTTONUP, 0, At(view->PixelToClient(to.x, to.y)));
    }
    static void Command(UINT id)
    {
        // Goes to the main frame and not to a view, so the command reaches the editor opened or
        // activated last.
        GetMainFrame()->SendMessage(WM_COMMAND, id);
        PumpWindowMessages();
    }
    // The main frame's answer to a command's update rule.
    static bool CommandEnabled(UINT id)
    {
        CCmdUI ui;
        ui.m_nID = id;
        // With true, a command for which no handler is found counts as disabled, so a false result
        // can also mean that the active view does not know the command.
        ui.DoUpdate(GetMainFrame(), true);
        return ui.m_enabled;
    }

    // Colours of the test terminal's display. A derived fixture has to change it before SetUp
    // runs.
    int colors_ = 16;
    // Members are destroyed in reverse order, so the program in run_ goes down before this
    // environment. Keep the order when adding members.
    TestProjectEnvironment env_;
    ProgramRun run_;
    // Holds the queued message box answers and records the boxes shown. The record grows over a
    // whole test, which is why the tests check its size or look at the last entry.
    ScriptedUser user_;
    // Each Expect names the dialog to come, the button that closes it at the end and optionally a
    // function that works on it while it is open.
    ScriptedDialogs dialogs_;
    // Belongs to the program, not to the fixture, and must not be used after the document has been
    // closed.
    CZPWinDoc* doc_ = nullptr;
};

// The same on a display of 256 colours.
class SymbolEditor256Test : public SymbolEditorTest {
protected:
    SymbolEditor256Test() { colors_ = 256; }
};

} // namespace

TEST_F(SymbolEditorTest, EditDrawUpdateReachesTheProjectAndThePreview)
{
    AddSymbol("PUMP", 40, 20);
    AddSymbol("VALVE", 10, 10);
    CSymbolManager* manager = OpenManager();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(Names(manager), (std::vector<std::string>{"PUMP", "VALVE"}));
    EXPECT_EQ(manager->GetListCtrl()->GetItemText(0, 1), "40");
    EXPECT_EQ(manager->GetListCtrl()->GetItemText(0, 2), "20");
    EXPECT_FALSE(Enabled(manager, CSymbolManager::IDC_UPDATE));

    Click(manager, CSymbolManager::IDC_EDIT);
    CSymbolView* editor = Editor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(GetActiveChildFrame()->GetWindowText().Find("Symbol Editor: PUMP") >= 0, true)
        << GetActiveChildFrame()->GetWindowText().c_str();
    // The same rule as in the start zoom test: 320 / 40 is 8 and 240 / 20 is 12, and the smaller
    // one wins.
    EXPECT_EQ(editor->GetZoom(), 8);
    EXPECT_FALSE(editor->IsModified());

    editor->SetForeground(4);
    editor->SetBackground(14);
    PickProjectMenu({"&Draw", "&Filled rectangle"});
    EXPECT_EQ(editor->GetTool(), CSymbolView::TOOL_FILLED_RECTANGLE);
    Drag(editor, CPoint(2, 2), CPoint(12, 10));
    EXPECT_TRUE(editor->IsModified());
    Command(ID_SYMBOL_UPDATE);
    EXPECT_FALSE(editor->IsModified());
    // Looked up in the container by name, so the checks below see what the project holds and not
    // the editor's picture. The drag ended at (12, 10), which stays paper, and (11, 9) is the last
    // outlined pixel.
    DSymbol* pump = Library()->FindSymbol("PUMP");
    ASSERT_NE(pump, nullptr);
    EXPECT_EQ(pump->GetPixel(2, 2), 4);
    EXPECT_EQ(pump->GetPixel(11, 9), 4);
    EXPECT_EQ(pump->GetPixel(5, 5), 14);
    EXPECT_EQ(pump->GetPixel(12, 10), 15);
    EXPECT_TRUE(doc_->IsModified());
    // The manager's work symbol (and so its preview) follows the change.
    EXPECT_EQ(manager->GetWorkSymbol().GetPixel(5, 5), 14);

    // Edit again brings the same window to the front.
    GetMainFrame()->MDIActivate(manager->GetParentFrame());
    PumpWindowMessages();
    Click(manager, CSymbolManager::IDC_EDIT);
    EXPECT_EQ(Editor(), editor);
    // The manager, the editor and the one view the project already had. A second editor for the
    // same symbol would make four.
    EXPECT_EQ(doc_->GetViews().size(), 3u);
}

TEST_F(SymbolEditorTest, ZoomUndoRotateAndInvertFollowTheirRules)
{
    DSymbol* small = AddSymbol("DOT", 10, 10);
    SetPendingSymbol(small, FALSE);
    ASSERT_TRUE(OpenSymbolView(small));
    CSymbolView* editor = Editor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->GetZoom(), 24);
    EXPECT_FALSE(CommandEnabled(CSymbolView::ID_ZOOM_IN));
    Command(CSymbolView::ID_ZOOM_OUT);
    // The start zoom can lie above what the zoom command reaches: after going from 24 down to 10,
    // zooming in stays at 10.
    EXPECT_EQ(editor->GetZoom(), 10);
    Command(CSymbolView::ID_ZOOM_IN);
    EXPECT_EQ(editor->GetZoom(), 10);
    // A 16-colour symbol cannot be inverted.
    EXPECT_FALSE(CommandEnabled(CSymbolView::ID_INVERT));

    // Nine pen dots leave eight undo steps; the first dot stays.
    Command(CSymbolView::ID_PEN);
    editor->SetForeground(2);
    for (int i = 0; i < 9; ++i) {
        const CPoint at = editor->PixelToClient(i, 0);
        editor->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(at));
        editor->SendMessage(WM_LBUTTONUP, 0, At(at));
    }
    // A press and release is one undo step. The ninth dot pushes out the oldest step, the one
    // holding the blank picture, so eight undos lead back to the state after the first dot: (0, 0)
    // drawn, (1, 0) not.
    EXPECT_EQ(editor->GetUndoCount(), 8);
    for (int i = 0; i < 8; ++i)
        Command(CSymbolView::ID_UNDO);
    EXPECT_EQ(editor->GetUndoCount(), 0);
    EXPECT_FALSE(CommandEnabled(CSymbolView::ID_UNDO));
    EXPECT_EQ(SymbolPixels::Get(editor->GetPicture(), 0, 0), 2);
    EXPECT_EQ(SymbolPixels::Get(editor->GetPicture(), 1, 0), 15);
    EXPECT_EQ(editor->GetTool(), CSymbolView::TOOL_NONE);

    // The dropper: left takes the foreground, right the background, and
    // the pointer follows.
    Command(CSymbolView::ID_DROPPER);
    editor->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(editor->PixelToClient(0, 0)));
    editor->SendMessage(WM_LBUTTONUP, 0, At(editor->PixelToClient(0, 0)));
    EXPECT_EQ(editor->GetForeground(), 2);
    EXPECT_EQ(editor->GetTool(), CSymbolView::TOOL_POINTER);
    // Set to something other than the colour under the pointer, so that a right click wrongly
    // changing the foreground would show. No release follows below, as the dropper already acts on
    // the press.
    editor->SetForeground(5);
    Command(CSymbolView::ID_DROPPER);
    editor->SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, At(editor->PixelToClient(0, 0)));
    EXPECT_EQ(editor->GetBackground(), 2);
    EXPECT_EQ(editor->GetForeground(), 5);
    EXPECT_EQ(editor->GetTool(), CSymbolView::TOOL_POINTER);

    // 300 x 50 turned: 50 x 300 does not fit the display, 50 x 240 does.
    DSymbol* wide = AddSymbol("WIDE", 300, 50);
    // Set before the editor opens, so that it starts with the two-colour symbol and allows Invert.
    wide->m_NbrOfColors.SetValue(DSymbol::COLORS_2);
    SetPendingSymbol(wide, FALSE);
    ASSERT_TRUE(OpenSymbolView(wide));
    CSymbolView* second = Editor() == editor ? nullptr : Editor();
    // Two editors are open now and Editor() may return the first one, so the view is picked by the
    // symbol it refers to.
    for (CView* view : doc_->GetViews())
        if (auto* e = dynamic_cast<CSymbolView*>(view); e && e->GetSymbolRef() == wide)
            second = e;
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetZoom(), 1);
    EXPECT_TRUE(CommandEnabled(CSymbolView::ID_INVERT)) << "a two-colour symbol";
    Command(CSymbolView::ID_ROTATE_RIGHT);
    EXPECT_EQ(second->GetImageWidth(), 50);
    // Turning swaps the sides to 50 x 300, and the height is then cut to the 240 rows of the
    // display while the width stays 50.
    EXPECT_EQ(second->GetImageHeight(), 240);
}

TEST_F(SymbolEditorTest, ResizeCorrectsTheSizeUntilItFitsThenScales)
{
    DSymbol* symbol = AddSymbol("BOX", 40, 20);
    SetPendingSymbol(symbol, FALSE);
    ASSERT_TRUE(OpenSymbolView(symbol));
    CSymbolView* editor = Editor();
    ASSERT_NE(editor, nullptr);
    struct Case {
        const char* width;
        const char* height;
        const char* shownWidth;
        const char* shownHeight;
    };
    // Each side is corrected on its own: 0 goes up to 1, anything above the display comes down to
    // 320 or 240, and a valid side is left alone. 241 is the first height that is too large.
    const Case corrected[] = {
        {"0", "0", "1", "1"}, {"999", "999", "320", "240"}, {"0", "50", "1", "50"}, {"100", "241", "100", "240"}};
    for (const Case& c : corrected) {
        // The dialog is finally cancelled, so the corrected size is not applied and the next case
        // again starts from a width of 40.
        dialogs_.Expect(CDiaSymbEdResize::IDD, IDCANCEL, [&](CDialog& d) {
            EXPECT_EQ(d.GetDlgItem(CDiaSymbEdResize::IDC_WIDTH)->GetWindowText(), "40");
            TypeInto(&d, CDiaSymbEdResize::IDC_WIDTH, c.width);
            TypeInto(&d, CDiaSymbEdResize::IDC_HEIGHT, c.height);
            // Has to be queued before OK is pressed, because the message box comes up inside that
            // press. The dialog stays open afterwards, showing the corrected values.
            user_.Answer(IDOK);
            d.PressButton(IDOK);
            ASSERT_FALSE(user_.Shown().empty());
            EXPECT_EQ(user_.Shown().back().text, "Invalid size.");
            EXPECT_EQ(user_.Shown().back().caption, "Resize");
            EXPECT_EQ(d.GetDlgItem(CDiaSymbEdResize::IDC_WIDTH)->GetWindowText(), c.shownWidth);
            EXPECT_EQ(d.GetDlgItem(CDiaSymbEdResize::IDC_HEIGHT)->GetWindowText(), c.shownHeight);
        });
        Command(CSymbolView::ID_RESIZE);
        EXPECT_EQ(editor->GetImageWidth(), 40) << "still open: nothing scaled";
    }
    // The full display is taken at once; a second OK after a correction
    // scales to the corrected size.
    dialogs_.Expect(CDiaSymbEdResize::IDD, IDOK, [&](CDialog& d) {
        TypeInto(&d, CDiaSymbEdResize::IDC_WIDTH, "320");
        TypeInto(&d, CDiaSymbEdResize::IDC_HEIGHT, "240");
    });
    Command(CSymbolView::ID_RESIZE);
    EXPECT_EQ(editor->GetImageWidth(), 320);
    EXPECT_EQ(editor->GetImageHeight(), 240);
    dialogs_.Expect(CDiaSymbEdResize::IDD, IDOK, [&](CDialog& d) {
        TypeInto(&d, CDiaSymbEdResize::IDC_WIDTH, "0");
        TypeInto(&d, CDiaSymbEdResize::IDC_HEIGHT, "60");
        user_.Answer(IDOK);
        // This first OK just corrects the width from 0 to 1. The IDOK given to Expect is the
        // second one, and it accepts 1 x 60.
        d.PressButton(IDOK);
    });
    Command(CSymbolView::ID_RESIZE);
    EXPECT_EQ(editor->GetImageWidth(), 1);
    EXPECT_EQ(editor->GetImageHeight(), 60);
}

TEST_F(SymbolEditorTest, ClosingWithChangesAsksAndStoresOnlyOnYes)
{
    DSymbol* symbol = OpenTankAndFill();
    ASSERT_NE(symbol, nullptr);
    CSymbolView* editor = Editor();
    EXPECT_EQ(SymbolPixels::Get(editor->GetPicture(), 19, 19), 3);

    auto* frame = dynamic_cast<CZPMdiChildWnd*>(editor->GetParentFrame());
    ASSERT_NE(frame, nullptr);
    user_.Answer(IDCANCEL);
    EXPECT_FALSE(frame->QueryCloseView());
    ASSERT_EQ(user_.Shown().size(), 1u);
    EXPECT_EQ(user_.Shown()[0].text, "Save changes in symbol TANK?");
    EXPECT_EQ(user_.Shown()[0].caption, "Symbol Editor: TANK");
    // QueryCloseView just asks and does not close the window, so the same changed editor can be
    // asked three times. Neither Cancel nor No clears its changes, so the question comes again for
    // Yes.
    user_.Answer(IDNO);
    EXPECT_TRUE(frame->QueryCloseView());
    EXPECT_EQ(symbol->GetPixel(19, 19), 15) << "No leaves the project's symbol";
    user_.Answer(IDYES);
    EXPECT_TRUE(frame->QueryCloseView());
    EXPECT_EQ(symbol->GetPixel(19, 19), 3);
    EXPECT_FALSE(editor->IsModified());
}

// A fill stored with Update, then undone: the undo is a change of its own,
// which closing asks for, and Yes stores the picture as it is again.
TEST_F(SymbolEditorTest, AnUndoAfterUpdateIsAChangeTheCloseAsksFor)
{
    DSymbol* symbol = OpenTankAndFill();
    ASSERT_NE(symbol, nullptr);
    CSymbolView* editor = Editor();
    Command(ID_SYMBOL_UPDATE);
    ASSERT_EQ(symbol->GetPixel(19, 19), 3);
    ASSERT_FALSE(editor->IsModified());

    // Update keeps the undo steps, so the fill can still be taken back. The picture then differs
    // from the stored symbol, which still holds colour 3.
    Command(CSymbolView::ID_UNDO);
    ASSERT_EQ(SymbolPixels::Get(editor->GetPicture(), 19, 19), 15);
    EXPECT_TRUE(editor->IsModified()) << "the undo is a change";
    auto* frame = dynamic_cast<CZPMdiChildWnd*>(editor->GetParentFrame());
    ASSERT_NE(frame, nullptr);
    user_.Answer(IDYES);
    EXPECT_TRUE(frame->QueryCloseView());
    ASSERT_EQ(user_.Shown().size(), 1u) << "closing asks";
    EXPECT_EQ(user_.Shown()[0].text, "Save changes in symbol TANK?");
    EXPECT_EQ(symbol->GetPixel(19, 19), 15) << "Yes stored the undone picture";
}

TEST_F(SymbolEditorTest, ManagerFormRenameDepthDeleteCreateAndExport)
{
    AddSymbol("ONE", 300, 45, 4);
    AddSymbol("TWO", 20, 20);
    DSymbol* three = AddSymbol("THREE", 30, 30);
    three->m_MaskColor.SetValue(200);
    three->m_NbrOfColors.SetValue(DSymbol::COLORS_256);
    CSymbolManager* manager = OpenManager();
    ASSERT_NE(manager, nullptr);

    // 600 x 90 in 200 x 200: a third (200) does not fit the 198 pixels, a
    // quarter does. On this display a picture of 300 x 45 shows at a half.
    EXPECT_EQ(CSymbolManagerPreview::ReductionFactor(600, 90, 200, 200), 4);
    QImage shown = FindControl(manager, CSymbolManager::IDC_PREVIEW)->grab().toImage();
    ASSERT_GE(shown.width(), 200);
    // Halved, the picture covers about 150 columns and 22 rows of the preview. Column 149 is still
    // inside it, column 152 is to its right and row 25 below it, where the white ground shows.
    EXPECT_NE(shown.pixel(149, 20), qRgb(255, 255, 255));
    EXPECT_EQ(shown.pixel(152, 20), qRgb(255, 255, 255));
    EXPECT_EQ(shown.pixel(100, 25), qRgb(255, 255, 255));

    // A name typed makes the form dirty; another row asks first.
    QWidget* name = FindControl(manager, CSymbolManager::IDC_NAME);
    name->setFocus();
    TypeInto(manager, CSymbolManager::IDC_NAME, "TWO");
    EXPECT_TRUE(Enabled(manager, CSymbolManager::IDC_UPDATE));
    EXPECT_FALSE(Enabled(manager, CSymbolManager::IDC_EDIT));
    user_.Answer(IDNO);
    // 0x28 is the Windows key code for the down arrow. After No the selection stays in row 0 and
    // the typed name stays in the form, which the Update click below relies on.
    manager->GetListCtrl()->SendMessage(WM_KEYDOWN, 0x28);
    PumpWindowMessages();
    ASSERT_EQ(user_.Shown().size(), 1u);
    EXPECT_EQ(user_.Shown()[0].text, "Changes have been made. These will be discarded. Proceed?");
    EXPECT_EQ(user_.Shown()[0].caption, "Discard changes");
    EXPECT_EQ(manager->GetListCtrl()->GetSingleSelection(), 0);

    // Another symbol's name: refused, the old name comes back.
    user_.Answer(IDOK);
    Click(manager, CSymbolManager::IDC_UPDATE);
    ASSERT_EQ(user_.Shown().size(), 2u);
    EXPECT_EQ(user_.Shown()[1].text, "Overwrite existing symbol?");
    EXPECT_EQ(user_.Shown()[1].caption, "Warning");
    // The low four bits of the type hold the set of buttons. Despite its wording the box offers
    // just OK, so the user cannot agree to an overwrite.
    EXPECT_EQ(user_.Shown()[1].type & 0xF, unsigned(MB_OK));
    EXPECT_EQ(manager->GetDlgItem(CSymbolManager::IDC_NAME)->GetWindowText(), "ONE");
    EXPECT_NE(Library()->FindSymbol("ONE"), nullptr);

    // A free name is taken.
    name->setFocus();
    TypeInto(manager, CSymbolManager::IDC_NAME, "FIRST");
    Click(manager, CSymbolManager::IDC_UPDATE);
    EXPECT_EQ(Names(manager)[0], "FIRST");
    EXPECT_NE(Library()->FindSymbol("FIRST"), nullptr);

    // 16 colours switch a transparent colour above 16 off.
    manager->GetListCtrl()->SelectSingle(2);
    // Follows each SelectSingle here, so that the form and the work symbol match the newly
    // selected row.
    manager->ShowSelection();
    EXPECT_EQ(manager->GetWorkSymbol().m_MaskColor.GetValue(), 200u);
    ASSERT_TRUE(Enabled(manager, CSymbolManager::IDC_16_COLORS));
    // (on the button itself: its text is short)
    qobject_cast<QAbstractButton*>(FindControl(manager, CSymbolManager::IDC_16_COLORS))->click();
    PumpWindowMessages();
    EXPECT_EQ(manager->GetWorkSymbol().m_MaskColor.GetValue(), unsigned(DSymbol::kNoMaskColor));
    EXPECT_EQ(manager->GetDlgItem(CSymbolManager::IDC_TRANSPARENT_ENABLE)->SendMessage(BM_GETCHECK), 0);
    Click(manager, CSymbolManager::IDC_UPDATE);
    // Until Update the change was in the manager's work symbol alone. Update changes the project's
    // symbol in place, so the pointer from AddSymbol still shows the result.
    EXPECT_EQ(three->m_NbrOfColors.GetValue(), int(DSymbol::COLORS_16));

    // Deleting the last row selects the new last one.
    user_.Answer(IDYES);
    Click(manager, CSymbolManager::IDC_DELETE);
    EXPECT_EQ(user_.Shown().back().text, "Selected symbol will be deleted from list. Proceed?");
    EXPECT_EQ(user_.Shown().back().caption, "Delete");
    // The second button is the default, so pressing Enter by reflex does not delete the symbol.
    EXPECT_TRUE(user_.Shown().back().type & MB_DEFBUTTON2);
    EXPECT_EQ(Names(manager), (std::vector<std::string>{"FIRST", "TWO"}));
    EXPECT_EQ(manager->GetListCtrl()->GetSingleSelection(), 1);
    EXPECT_EQ(Library()->FindSymbol("THREE"), nullptr);

    // Create: a blank 100 x 100 of colour 15, in an editor that starts
    // modified.
    dialogs_.Expect(CSymbolNameDlg::IDD, IDOK, [](CDialog& d) {
        EXPECT_EQ(d.GetWindowText(), "Symbol name");
        EXPECT_EQ(d.GetDlgItem(CSymbolNameDlg::IDC_PROMPT)->GetWindowText(), "Name:");
        TypeInto(&d, CSymbolNameDlg::IDC_NAME, "FRESH");
    });
    Click(manager, CSymbolManager::IDC_CREATE);
    DSymbol* fresh = Library()->FindSymbol("FRESH");
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->m_XSize.GetValue(), 100u);
    EXPECT_EQ(fresh->GetPixel(50, 50), 15);
    ASSERT_NE(Editor(), nullptr);
    EXPECT_EQ(Editor()->GetSymbolRef(), fresh);
    EXPECT_TRUE(Editor()->IsModified());

    // Export writes a bitmap Qt reads back with the same pixels.
    GetMainFrame()->MDIActivate(manager->GetParentFrame());
    PumpWindowMessages();
    manager->GetListCtrl()->SelectSingle(0);
    manager->ShowSelection();
    ScratchFolder folder{"symbol-export"};
    const std::string path = folder.Path("first.bmp");
    dialogs_.Expect(AFX_IDD_FILESAVE, IDOK, [&](CDialog& d) {
        auto& save = static_cast<CFileDialog&>(d);
        EXPECT_EQ(save.GetFileName(), "FIRST.bmp");
        save.SetFileNameText(path.c_str());
    });
    Click(manager, CSymbolManager::IDC_EXPORT);
    QImage exported(QString::fromStdString(path));
    ASSERT_FALSE(exported.isNull());
    EXPECT_EQ(exported.width(), 300);
    EXPECT_EQ(exported.height(), 45);
    // The symbol stores colour numbers and the exported picture is read as RGB, so the expected
    // value comes from entry 4 of the symbol's own colour table.
    const RGBQUAD four = Library()->FindSymbol("FIRST")->GetBitmap().GetColor(4);
    EXPECT_EQ(exported.pixel(10, 10), qRgb(four.rgbRed, four.rgbGreen, four.rgbBlue));
}

TEST_F(SymbolEditorTest, ImportedPicturesRenamedAndSavedComeBackWithTheProject)
{
    ScratchFolder folder{"symbol-import"};
    for (const char* name : {"pump", "valve"}) {
        QImage picture(12, 8, QImage::Format_RGB32);
        picture.fill(qRgb(255, 0, 0));
        ASSERT_TRUE(picture.save(QString::fromStdString(folder.Path((std::string(name) + ".png").c_str())), "PNG"));
    }
    CSymbolManager* manager = OpenManager();
    ASSERT_NE(manager, nullptr);
    dialogs_.Expect(AFX_IDD_FILEOPEN, IDOK, [&](CDialog& d) {
        auto& files = static_cast<CFileDialog&>(d);
        files.ChangeFolder(folder.Path("").c_str());
        // Several files are given as quoted names separated by a space, relative to the folder set
        // just before.
        files.SetFileNameText("\"pump.png\" \"valve.png\"");
    });
    // Expected once for two files: the colour question is asked for the whole import and not for
    // each picture.
    dialogs_.Expect(CDiaColorRes::IDD, IDOK);
    Click(manager, CSymbolManager::IDC_IMPORT);
    // The symbol names come from the file names, without the extension and in capitals.
    ASSERT_EQ(Names(manager), (std::vector<std::string>{"PUMP", "VALVE"}));
    EXPECT_EQ(Library()->FindSymbol("PUMP")->m_XSize.GetValue(), 12u);

    QWidget* name = FindControl(manager, CSymbolManager::IDC_NAME);
    name->setFocus();
    TypeInto(manager, CSymbolManager::IDC_NAME, "MOTOR");
    Click(manager, CSymbolManager::IDC_UPDATE);
    EXPECT_EQ(Names(manager)[0], "MOTOR");
    Click(manager, CSymbolManager::IDC_EDIT);
    ASSERT_NE(Editor(), nullptr);
    EXPECT_EQ(Editor()->GetSymbolRef(), Library()->FindSymbol("MOTOR"));

    const std::string project = (run_.Folder() / "symbols.zpa").string();
    dialogs_.Expect(AFX_IDD_FILESAVE, IDOK,
                    [&](CDialog& d) { static_cast<CFileDialog&>(d).SetFileNameText(project.c_str()); });
    GetMainFrame()->SendMessage(WM_COMMAND, ID_FILE_SAVE);
    PumpWindowMessages();
    // The project is closed and read back from disk, so the checks below cannot be met by objects
    // still in memory. From here on doc_ and Library() are out of use.
    doc_->OnCloseDocument();
    PumpWindowMessages();
    auto* again = dynamic_cast<CZPWinDoc*>(run_.App().OpenDocumentFile(project.c_str()));
    ASSERT_NE(again, nullptr);
    DSymbolContainer* symbols = again->GetProject()->GetSymbolContainer();
    ASSERT_NE(symbols->FindSymbol("MOTOR"), nullptr);
    ASSERT_NE(symbols->FindSymbol("VALVE"), nullptr);
    EXPECT_EQ(symbols->FindSymbol("PUMP"), nullptr);
    EXPECT_EQ(symbols->FindSymbol("MOTOR")->m_YSize.GetValue(), 8u);
}

TEST_F(SymbolEditorTest, TheTextToolWritesInTheForegroundWhereItWasPressed)
{
    DSymbol* symbol = AddSymbol("LABEL", 60, 30);
    SetPendingSymbol(symbol, FALSE);
    ASSERT_TRUE(OpenSymbolView(symbol));
    CSymbolView* editor = Editor();
    ASSERT_NE(editor, nullptr);
    Command(CSymbolView::ID_TEXT);
    editor->SetForeground(1);
    // Queued before the press, since pressing the button with the text tool is what opens the
    // dialog. The function also checks the font it starts with.
    dialogs_.Expect(CDiaSymbEdText::IDD, IDOK, [](CDialog& d) {
        auto& text = static_cast<CDiaSymbEdText&>(d);
        EXPECT_STREQ(text.GetFont().lfFaceName, "Arial");
        EXPECT_EQ(text.GetFont().lfHeight, 12);
        TypeInto(&d, CDiaSymbEdText::IDC_TEXT, "HH");
    });
    editor->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(editor->PixelToClient(20, 10)));
    editor->SendMessage(WM_LBUTTONUP, 0, At(editor->PixelToClient(20, 10)));
    int inside = 0, outside = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 60; ++x) {
            const int color = SymbolPixels::Get(editor->GetPicture(), x, y);
            EXPECT_TRUE(color == 1 || color == 15) << "no smoothing: " << color;
            if (color == 1)
                ++(x >= 20 && y >= 10 ? inside : outside);
        }
    EXPECT_GT(inside, 10);
    EXPECT_EQ(outside, 0);
    EXPECT_EQ(editor->GetUndoCount(), 1);
}

TEST_F(SymbolEditorTest, DeletingASymbolClosesItsEditor)
{
    AddSymbol("FIRST", 10, 10);
    AddSymbol("LAST", 10, 10);
    CSymbolManager* manager = OpenManager();
    ASSERT_NE(manager, nullptr);
    manager->GetListCtrl()->SelectSingle(1);
    manager->ShowSelection();
    Click(manager, CSymbolManager::IDC_EDIT);
    ASSERT_NE(Editor(), nullptr);
    GetMainFrame()->MDIActivate(manager->GetParentFrame());
    PumpWindowMessages();
    user_.Answer(IDYES);
    Click(manager, CSymbolManager::IDC_DELETE);
    PumpWindowMessages();
    // The editor refers to the symbol it was opened for, so one left open would refer to a symbol
    // that is no longer in the project.
    EXPECT_EQ(Editor(), nullptr);
    EXPECT_EQ(Names(manager), (std::vector<std::string>{"FIRST"}));
    EXPECT_EQ(manager->GetListCtrl()->GetSingleSelection(), 0);
}

TEST_F(SymbolEditor256Test, APastedPictureOfManyColoursFitsASixteenColourSymbol)
{
    DSymbol* symbol = AddSymbol("SMALL", 40, 30);
    symbol->m_NbrOfColors.SetValue(DSymbol::COLORS_16);
    SetPendingSymbol(symbol, FALSE);
    ASSERT_TRUE(OpenSymbolView(symbol));
    CSymbolView* editor = Editor();
    ASSERT_NE(editor, nullptr);
    // A picture of 50 x 8 in colours far from the first sixteen.
    Dib picture = Dib::Create(50, 8, 24);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 50; ++x) {
            uint8_t* p = GetDibPixelAddress(picture, x, y);
            // The bytes are blue, green and red. The largest blue is 40 + 49 * 3 = 187 and the
            // smallest green 200 - 70 = 130, so no value wraps around in a byte.
            p[0] = uint8_t(40 + x * 3), p[1] = uint8_t(200 - y * 10), p[2] = uint8_t(90 + x);
        }
    ASSERT_TRUE(ClearClipboard());
    ASSERT_TRUE(SetClipboardDib(picture));
    ASSERT_TRUE(CommandEnabled(CSymbolView::ID_PASTE));
    Command(CSymbolView::ID_PASTE);
    EXPECT_TRUE(editor->HasSelection());
    EXPECT_TRUE(editor->IsSelectionFloating());
    EXPECT_EQ(editor->GetTool(), CSymbolView::TOOL_SELECT);
    EXPECT_EQ(editor->GetSelection(), CRect(0, 0, 40, 8)) << "cut to the picture, at the top-left corner";
    // Copied now, because the pointer command below puts the selection down and ends it.
    const Dib pasted = editor->GetSelectionPicture().Copy();
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_LT(SymbolPixels::Get(pasted, x, y), 16) << x << "," << y;
    Command(CSymbolView::ID_POINTER);
    EXPECT_FALSE(editor->HasSelection());
    // Choosing the pointer merged the floating piece into the picture. (39, 7) is its last pixel,
    // and (39, 8), one row below, must still be paper.
    EXPECT_EQ(SymbolPixels::Get(editor->GetPicture(), 39, 7), SymbolPixels::Get(pasted, 39, 7));
    EXPECT_EQ(SymbolPixels::Get(editor->GetPicture(), 39, 8), 15);
}
