// The colour grid and its dialog: the layouts of the displays, the keys
// and the mouse as a user works them, the painted cells, the tip, the
// "Color Selection" dialog sized around the grid, and the colour buttons
// and the colour-field list that show terminal colours.
#include "docmodel/DFColor.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/MessageLoop.h"
#include "platform/ui/QtWindow.h"
#include "platform/ui/Resources.h"
#include "platform/ui/WinApp.h"
#include "project/Globals.h"
#include "terminals/Hardware.h"
#include "terminals/Terminal.h"
#include "tests/support/CurrentModel.h"
#include "tests/support/FakeClock.h"
#include "tests/support/TestTerminal.h"
#include "tests/support/WidgetTest.h"
#include "ui/framework/CColorFieldListBox.h"
#include "ui/framework/CColorSelectButton.h"
#include "ui/framework/CDiaColor.h"
#include "ui/framework/CDiaGeneral.h"
#include "ui/sheets/CColorSelect.h"

#include <QCursor>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Checks the colour grid from the bare control up to the widgets that open its dialog, driving
// them with Qt mouse and key events and reading back stored colours, pixels and recorded commands.
// The tests share a chain of fixtures: the first hosts a grid on one colour field, the next adds
// scripted answers for modal dialogs, the last adds a main window that records commands. A test
// picks a display first, since layout and palette come from it, and only then makes its grid,
// dialog or button. A dialog's steps are queued before the action that opens it, because that
// action returns only when the dialog has closed.
struct ColorGridDisplay {
    int colors;
    int grey;   // the palette variant
    int second; // the display's second flag
};

class ColorGridTest : public ::testing::Test {
protected:
    void UseDisplay(ColorGridDisplay d)
    {
        // Call this before making a grid: MakeGrid asks the new grid for its size straight away,
        // and that size depends on the display set here.
        terminal_.SetDisplay(new TDisplay(TDisplay::TYPE_GRAPHIC, 40, 30, 75, 320, 240, d.colors, d.grey, d.second));
    }

    // A grid on a colour, made inside a plain parent that records the
    // commands it gets.
    struct Parent : CWnd {
        std::vector<UINT> commands;
        BOOL OnCommand(WPARAM wParam, LPARAM) override
        {
            // The low word of wParam holds the control or command id and the high word the
            // notification code, so only the id is kept.
            commands.push_back(UINT(wParam & 0xFFFF));
            return TRUE;
        }
    };
    // Builds a fresh parent and grid on the given colour. The previous grid is destroyed, so a
    // reference from an earlier call dangles; tests that call this more than once hold a pointer
    // and assign it again. The command list starts empty too, as it belongs to the new parent.
    CColorSelect& MakeGrid(int color)
    {
        field_.SetValue(unsigned(color));
        // The old grid goes before its parent is replaced, because it is a child window of that
        // parent.
        grid_.reset();
        parent_ = std::make_unique<Parent>();
        EXPECT_TRUE(parent_->Create(nullptr, "", 0, CRect(0, 0, 400, 400), nullptr, 0));
        // The grid works on the address of field_, so a pick shows up in field_ directly, without
        // a step that copies it back.
        grid_ = std::make_unique<CColorSelect>(&field_);
        const CSize size = grid_->GetGridSize();
        EXPECT_TRUE(grid_->Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(0, 0, size.cx, size.cy),
                                  parent_.get(), CDiaColor::IDC_GRID));
        return *grid_;
    }
    // The point is in the grid's own pixels. With 5 columns, cell 7 is column 2 of row 1, its
    // rectangle is (40, 20, 60, 40) and the centre (50, 30), well clear of the frame.
    QPoint CellCentre(int cell) const
    {
        const CRect r = grid_->GetCellRect(cell);
        return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    void Key(Qt::Key key) { QTest::keyClick(WidgetOf(grid_.get()), key); }

    // Child before parent again, and both while the terminal and the field they use are still
    // alive.
    void TearDown() override
    {
        grid_.reset();
        parent_.reset();
    }

    Current<TestTerminal> terminal_;
    DFColor field_;
    std::unique_ptr<Parent> parent_;
    std::unique_ptr<CColorSelect> grid_;
};

TEST_F(ColorGridTest, LayoutFollowsTheDisplay)
{
    struct Case {
        ColorGridDisplay display;
        // For 256 colours, cells is less than columns times rows: the grid has 16 x 16 positions
        // but counts 255 cells.
        int cells, columns, rows;
        std::vector<int> colors;         // of the first cells
        std::vector<int> notChoosable;   // cells of the grid
        std::vector<int> choosableCells; // spot checks
    };
    // In the 30-cell layout, cells 5 to 14 and 26 to 29 are spacers. They still report a colour,
    // 7, the same as the real cell 2, so CanChoose is what tells them apart. In the 256-colour
    // layout 239 is a gap inside the grid and 255 is the position just past the last cell, 254.
    const Case cases[] = {
        {{2, 0, 0}, 2, 2, 1, {0, 1}, {}, {0, 1}},
        {{16, 0, 0}, 16, 8, 2, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, {}, {0, 15}},
        {{256, 0, 0}, 255, 16, 16, {0, 1, 2}, {239, 255}, {238, 240, 254}},
        {{16, 1, 0},
         30,
         5,
         6,
         {0, 11, 7, 14, 15, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 1, 9, 4, 5, 2, 12, 3, 13, 6, 8, 10, 7},
         {5, 9, 10, 14, 26, 29},
         {0, 4, 15, 25}},
        {{16, 1, 1}, 3, 3, 1, {0, 7, 15}, {}, {0, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.display.colors << " colours, flags " << c.display.grey << "/"
                                        << c.display.second);
        UseDisplay(c.display);
        CColorSelect& grid = MakeGrid(0);
        EXPECT_EQ(grid.GetCellCount(), c.cells);
        EXPECT_EQ(grid.GetColumns(), c.columns);
        EXPECT_EQ(grid.GetRows(), c.rows);
        // Cells are 20 pixels square: the 30-cell layout with 5 columns and 6 rows gives 100 x
        // 120.
        EXPECT_EQ(grid.GetGridSize(), CSize(20 * c.columns, 20 * c.rows));
        for (size_t i = 0; i < c.colors.size(); ++i)
            EXPECT_EQ(grid.GetCellColor(int(i)), c.colors[i]) << "cell " << i;
        for (int cell : c.notChoosable)
            EXPECT_FALSE(grid.CanChoose(cell)) << "cell " << cell;
        for (int cell : c.choosableCells)
            EXPECT_TRUE(grid.CanChoose(cell)) << "cell " << cell;
        // Cell columns + 1 is the second one of the second row, whatever the width. For the
        // layouts of a single row that cell is outside the grid, so the rectangle is plain
        // arithmetic on the index with no check against the count.
        EXPECT_EQ(grid.GetCellRect(c.columns + 1), CRect(20, 20, 40, 40));
    }
}

TEST_F(ColorGridTest, ArrowKeysWrapAndSkipWhatCannotBeChosen)
{
    // Colour 3 is in no cell of the 3-cell grid: no focus until Right.
    UseDisplay({16, 1, 1});
    // This layout holds just the colours 0, 7 and 15.
    CColorSelect* grid = &MakeGrid(3);
    EXPECT_EQ(grid->GetFocusedCell(), -1);
    Key(Qt::Key_Right);
    EXPECT_EQ(grid->GetFocusedCell(), 0);
    // Left from cell 0 wraps to the last cell, 2.
    Key(Qt::Key_Left);
    EXPECT_EQ(grid->GetFocusedCell(), 2);

    // The 30-cell layout: the spacers are stepped over both ways.
    UseDisplay({16, 1, 0});
    grid = &MakeGrid(15); // cell 4
    EXPECT_EQ(grid->GetFocusedCell(), 4);
    // Cells 5 to 14 are spacers, so one key press moves the focus from 4 to 15.
    Key(Qt::Key_Right);
    EXPECT_EQ(grid->GetFocusedCell(), 15);
    Key(Qt::Key_Left);
    EXPECT_EQ(grid->GetFocusedCell(), 4);
    Key(Qt::Key_Down); // 9 and 14 are spacers
    EXPECT_EQ(grid->GetFocusedCell(), 19);
    // The same column upwards: 19, then the spacers 14 and 9, then 4.
    Key(Qt::Key_Up);
    EXPECT_EQ(grid->GetFocusedCell(), 4);
    // The three presses go from 4 to 19, from 19 to 24, and from 24 by way of 29 back to 4.
    Key(Qt::Key_Down);
    Key(Qt::Key_Down);
    Key(Qt::Key_Down); // 29 is a spacer: on to (29 + 5) mod 30
    EXPECT_EQ(grid->GetFocusedCell(), 4);

    // 255 cells: Down on the last row wraps modulo the cell count.
    UseDisplay({256, 0, 0});
    grid = &MakeGrid(213); // cell 245, column 5 of the last row
    EXPECT_EQ(grid->GetFocusedCell(), 245);
    // 245 + 16 = 261, and 261 mod 255 = 6. The column shifts from 5 to 6 because the count is one
    // less than the full 256 positions.
    Key(Qt::Key_Down);
    EXPECT_EQ(grid->GetFocusedCell(), 6);
    // The way back undoes the shift: 6 - 16 = -10, and -10 + 255 = 245.
    Key(Qt::Key_Up);
    EXPECT_EQ(grid->GetFocusedCell(), 245);
    // Right from 238 skips 239.
    grid = &MakeGrid(241); // cell 253
    Key(Qt::Key_Left);
    Key(Qt::Key_Left);
    Key(Qt::Key_Left);
    EXPECT_EQ(grid->GetFocusedCell(), 250);
    grid = &MakeGrid(237); // cell 238
    Key(Qt::Key_Right);
    EXPECT_EQ(grid->GetFocusedCell(), 240);

    // Space takes the focused cell's colour; nothing reaches the parent.
    EXPECT_EQ(grid->IsChanged(), 0);
    Key(Qt::Key_Space);
    // Cell 240 holds colour 188, so cell number and colour differ in this layout; the field held
    // 237 before.
    EXPECT_EQ(field_.GetValue(), 188u);
    EXPECT_EQ(grid->IsChanged(), 1);
    // The list belongs to the parent of the last grid, so it covers the Right and the Space sent
    // to that one.
    EXPECT_TRUE(parent_->commands.empty());
}

TEST_F(ColorGridTest, OnlyAPressAndReleaseOnACellTellsTheParent)
{
    UseDisplay({16, 1, 0});
    CColorSelect& grid = MakeGrid(0);
    QWidget* w = WidgetOf(&grid);

    // A click on a spacer changes nothing.
    QTest::mouseClick(w, Qt::LeftButton, {}, CellCentre(7));
    EXPECT_EQ(field_.GetValue(), 0u);
    EXPECT_EQ(grid.GetFocusedCell(), 0);
    // Pressed on a spacer, released on a cell: nothing sent.
    QTest::mousePress(w, Qt::LeftButton, {}, CellCentre(12));
    QTest::mouseRelease(w, Qt::LeftButton, {}, CellCentre(17));
    EXPECT_TRUE(parent_->commands.empty());
    EXPECT_EQ(field_.GetValue(), 0u);
    EXPECT_EQ(grid.IsChanged(), 0);

    // Pressed and released on a cell: the colour is taken and 20025 sent.
    QTest::mousePress(w, Qt::LeftButton, {}, CellCentre(17));
    EXPECT_EQ(field_.GetValue(), 4u);
    EXPECT_EQ(grid.GetFocusedCell(), 17);
    EXPECT_TRUE(parent_->commands.empty());
    QTest::mouseRelease(w, Qt::LeftButton, {}, CellCentre(17));
    // Comparing the whole list shows one command for the one valid click and none from the
    // attempts before it.
    EXPECT_EQ(parent_->commands, std::vector<UINT>{CColorSelect::ID_SELECTED_NEW_COLOR});
    EXPECT_EQ(grid.IsChanged(), 1);
}

TEST_F(ColorGridTest, CellsArePaintedInTheDisplayPaletteWithTheCurrentOnePressed)
{
    UseDisplay({256, 0, 0});
    CColorSelect& grid = MakeGrid(20); // cell 16
    // The picture is taken once; the pixel checks below all read this copy and not the live
    // window.
    const QImage image = GrabWindow(&grid);
    TDisplay* display = terminal_.GetDisplay();
    // The list takes in the gap 239, the last cell 254 and position 255 past the count: each is
    // filled with the palette colour GetCellColor gives for it, though two of them cannot be
    // chosen.
    for (int cell : {0, 5, 16, 31, 100, 239, 254, 255}) {
        const QPoint p = CellCentre(cell);
        const TColorRGB c = display->GetPaletteColor(grid.GetCellColor(cell));
        EXPECT_EQ(image.pixelColor(p), QColor(c.red, c.green, c.blue)) << "cell " << cell;
    }
    // Raised: white top-left, black bottom-right; the current cell the
    // other way round; 239 has no frame.
    auto at = [&](int cell, int dx, int dy) {
        const CRect r = grid.GetCellRect(cell);
        return image.pixelColor(dx >= 0 ? r.left + dx : r.right + dx, dy >= 0 ? r.top + dy : r.bottom + dy);
    };
    EXPECT_EQ(at(5, 1, 1), QColor(Qt::white));
    EXPECT_EQ(at(5, -2, -2), QColor(Qt::black));
    EXPECT_EQ(at(16, 1, 1), QColor(Qt::black));
    EXPECT_EQ(at(16, -2, -2), QColor(Qt::white));
    const TColorRGB c239 = display->GetPaletteColor(grid.GetCellColor(239));
    // The outermost corner already has the cell's own colour, where a frame would show first.
    EXPECT_EQ(at(239, 0, 0), QColor(c239.red, c239.green, c239.blue));
}

TEST_F(ColorGridTest, TipShowsThePaletteIndexAndGoesWhenTheCursorLeaves)
{
    // The fake clock is in place before the grid exists, so the tip's timer can be stepped with
    // Advance instead of by real waiting.
    FakeClock clock;
    UseDisplay({16, 0, 0});
    CColorSelect& grid = MakeGrid(0);
    WidgetOf(parent_.get())->show();
    QWidget* w = WidgetOf(&grid);

    const QPoint over = CellCentre(10);
    // Both the real cursor and the message are needed: the message brings up the tip, while the
    // timer later looks at where the cursor is.
    QCursor::setPos(w->mapToGlobal(over));
    // A mouse message carries y in the high word and x in the low word. Cell 10 is column 2 of row
    // 1 here, so the point is (50, 30).
    grid.SendMessage(WM_MOUSEMOVE, 0, LPARAM((over.y() << 16) | over.x()));
    EXPECT_EQ(grid.GetTipText(), "Palette index: 10");
    EXPECT_EQ(grid.GetTip().GetWindowText(), "Palette index: 10");

    // The cursor leaves with no message reaching the grid: the next tick
    // of the 100 ms timer notices it.
    QCursor::setPos(w->mapToGlobal(QPoint(300, 300)));
    EXPECT_EQ(grid.GetTipText(), "Palette index: 10");
    // Advancing the clock makes the timer due; pumping the messages then lets the tick reach the
    // grid.
    clock.Advance(100);
    PumpWindowMessages();
    EXPECT_EQ(grid.GetTipText(), "");
    EXPECT_EQ(grid.GetTip().IsShown(), 0);
    EXPECT_EQ(grid.GetTip().GetTimerState(), -1);
}

class ColorDialogTest : public ColorGridTest {
protected:
    // Each Expect queues a dialog id, the answer to close it with and the steps to run while it is
    // open. The answer counts only if the steps leave the dialog open: a click on a cell below
    // ends with OK although IDCANCEL was given.
    ScriptedDialogs dialogs_;
};

TEST_F(ColorDialogTest, SizesItselfAroundTheGrid)
{
    struct Case {
        ColorGridDisplay display;
        CSize client;
        CPoint grid;
        bool recommended;
        CPoint label;
    };
    // The numbers follow from the grid's size. For 16 colours the grid is 160 x 40 at (5, 5): the
    // width is 5 + 160 + 5 = 170, the label starts 7 below the grid at 45 + 7 = 52, and the client
    // area ends 18 further down, at 70. The 30-cell grid gives 11 + 100 + 11 = 122, 146 + 7 = 153
    // and 171; the 3-cell grid is centred, 35 + 60 + 35 = 130.
    const Case cases[] = {
        {{16, 0, 0}, CSize(170, 70), CPoint(5, 5), false, CPoint(5, 52)},
        {{16, 1, 0}, CSize(122, 171), CPoint(11, 26), true, CPoint(11, 153)},
        {{16, 1, 1}, CSize(130, 56), CPoint(35, 11), false, CPoint(35, 38)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "flags " << c.display.grey << "/" << c.display.second);
        UseDisplay(c.display);
        CDiaColor dialog(DFColor(3));
        // The steps run inside DoModal below, so capturing the loop's case by reference is fine.
        dialogs_.Expect(CDiaColor::IDD, IDCANCEL, [&](CDialog& d) {
            EXPECT_EQ(d.GetWindowText(), "Color Selection");
            CRect client;
            d.GetClientRect(client);
            EXPECT_EQ(CSize(client.Width(), client.Height()), c.client);
            QWidget* grid = FindControl(&d, CDiaColor::IDC_GRID);
            // A failed ASSERT leaves only these steps, not the test; the dialog is then closed
            // with the queued answer.
            ASSERT_NE(grid, nullptr);
            EXPECT_EQ(grid->pos(), QPoint(c.grid.x, c.grid.y));
            QWidget* label = FindControl(&d, CDiaColor::IDC_PALETTE_INDEX);
            EXPECT_EQ(label->pos(), QPoint(c.label.x, c.label.y));
            // The label names the colour's palette index and not a cell, so it reads 3 even for
            // the 3-cell grid, which has no cell of that colour.
            EXPECT_EQ(d.GetDlgItemText(CDiaColor::IDC_PALETTE_INDEX), "Palette index: 3");
            QWidget* recommended = FindControl(&d, CDiaColor::IDC_RECOMMENDED);
            // isHidden tells whether the control itself was hidden, whatever the state of the
            // windows around it.
            EXPECT_EQ(!recommended->isHidden(), c.recommended);
            if (c.recommended) {
                EXPECT_EQ(recommended->pos(), QPoint(11, 8));
                EXPECT_EQ(d.GetDlgItemText(CDiaColor::IDC_RECOMMENDED), "Recomended:");
            }
        });
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    }
}

TEST_F(ColorDialogTest, AClickOnACellEndsWithOkAndCancelKeepsTheColour)
{
    UseDisplay({16, 0, 0});
    // Returns the steps for one click. The cell is captured by value because the parameter is gone
    // by the time the dialog runs them.
    auto clickCell = [](int cell) {
        return [cell](CDialog& d) {
            auto* grid = dynamic_cast<CColorSelect*>(d.GetDlgItem(CDiaColor::IDC_GRID));
            ASSERT_NE(grid, nullptr);
            const CRect r = grid->GetCellRect(cell);
            // Five pixels into the cell is past the frame: cell 12 starts at (80, 20) in the
            // 8-column layout, so the click lands on (85, 25).
            QTest::mouseClick(WidgetOf(grid), Qt::LeftButton, {}, QPoint(r.left + 5, r.top + 5));
        };
    };

    DFColor color(3);
    bool dirty = false;
    dialogs_.Expect(CDiaColor::IDD, IDCANCEL, clickCell(12));
    EXPECT_TRUE(CDiaColor::Choose(color, nullptr, dirty));
    EXPECT_EQ(color.GetValue(), 12u);
    EXPECT_TRUE(dirty);

    // The same colour again: OK, but nothing changed.
    dialogs_.Expect(CDiaColor::IDD, IDCANCEL, clickCell(12));
    // Choose sets dirty on each successful call: it comes in as true from the first pick and goes
    // out as false.
    EXPECT_TRUE(CDiaColor::Choose(color, nullptr, dirty));
    EXPECT_FALSE(dirty);

    // Space picks, Cancel drops the pick.
    dialogs_.Expect(CDiaColor::IDD, IDCANCEL, [](CDialog& d) {
        QWidget* grid = FindControl(&d, CDiaColor::IDC_GRID);
        // From cell 12, Right moves to 13 and Space takes it inside the dialog. The queued
        // IDCANCEL then closes it, and the caller's colour is still 12.
        QTest::keyClick(grid, Qt::Key_Right);
        QTest::keyClick(grid, Qt::Key_Space);
    });
    EXPECT_FALSE(CDiaColor::Choose(color, nullptr, dirty));
    EXPECT_EQ(color.GetValue(), 12u);
}

// A colour button on a dialog of the framework: the user clicks it and
// picks a cell; the main window records the commands it gets.
class ColorButtonTest : public ColorDialogTest {
protected:
    enum : UINT { kHostId = 9105, kListHostId = 9106 };
    // The button and list ids have to match the numbers in the resource text that SetUp adds, as
    // do the two dialog ids above.
    enum : int { kButtonId = 889, kCommandId = 30500, kListId = 713 };

    struct Host : CDiaGeneral {
        Host() : CDiaGeneral(kHostId) {}
        BOOL OnInitDialog() override
        {
            // The button is attached and has its command before the base OnInitDialog, the step
            // which in MFC dialogs runs the first data exchange; DDX_ColorSelect needs a button
            // that is already subclassed.
            button.SubclassDlgItem(kButtonId, this);
            button.SetCommandId(kCommandId);
            return CDiaGeneral::OnInitDialog();
        }
        // One line serves both directions: it hands the field's colour to the button when the
        // dialog opens and stores the button's colour in the field on OK.
        void DoDataExchange(CDataExchange* dx) override { DDX_ColorSelect(dx, kButtonId, color); }
        CColorSelectButton button;
        DFColor color{1};
    };

    void SetUp() override
    {
        // Registers both dialog templates as text, which has to happen before a test creates a
        // dialog by its id.
        AddResourceText("DIALOG 9105 \"Block header\" size=300,120\n"
                        "  PUSHBUTTON 889 \"C&ursor color:\" pos=10,10,120,24\n"
                        "  DEFPUSHBUTTON 1 \"OK\"\n  PUSHBUTTON 2 \"Cancel\"\nEND\n"
                        "DIALOG 9106 \"Fields\" size=300,200\n"
                        "  LISTBOX 713 \"\" pos=10,10,260,150 ownerdraw extendedsel sort\n"
                        "  DEFPUSHBUTTON 1 \"OK\"\n  PUSHBUTTON 2 \"Cancel\"\nEND\n");
        ASSERT_TRUE(mainWindow_.Create(nullptr, "", 0, CRect(0, 0, 300, 200), nullptr, 0));
        // The main window of the program is where a colour button sends its command, so making it
        // a recording Parent lets the tests see what was sent.
        program_.m_pMainWnd = &mainWindow_;
    }
    void TearDown() override
    {
        // mainWindow_ is declared after program_ and so is destroyed first; clearing the pointer
        // keeps the program from holding a dead window.
        program_.m_pMainWnd = nullptr;
        ColorDialogTest::TearDown();
    }

    // The colour dialog's answer: a click on the cell of that colour.
    static ScriptedDialogs::Steps PickColor(int color)
    {
        return [color](CDialog& d) {
            auto* grid = dynamic_cast<CColorSelect*>(d.GetDlgItem(CDiaColor::IDC_GRID));
            ASSERT_NE(grid, nullptr);
            // Goes from colour to cell through the grid itself, so the steps do not depend on the
            // layout in use.
            const CRect r = grid->GetCellRect(grid->CellOfColor(color));
            QTest::mouseClick(WidgetOf(grid), Qt::LeftButton, {}, QPoint(r.left + 5, r.top + 5));
        };
    }
    // A button of 100 x 24 pixels on a shown window, painted once.
    CColorSelectButton& MakeButton(const char* caption, int color)
    {
        button_ = std::make_unique<CColorSelectButton>();
        EXPECT_TRUE(button_->Create(caption, WS_CHILD | WS_VISIBLE, CRect(10, 10, 110, 34), &mainWindow_, kButtonId));
        button_->SetColor(DFColor(color));
        WidgetOf(&mainWindow_)->show();
        // The picture is thrown away. The grab is there for the paint it causes, so that tests
        // start from a button that has been drawn.
        GrabWindow(button_.get());
        return *button_;
    }
    static QColor PaletteColor(int index)
    {
        const TColorRGB c = GetTerminal()->GetDisplay()->GetPaletteColor(index);
        return QColor(c.red, c.green, c.blue);
    }

    struct Program : CWinApp {
    } program_;
    Parent mainWindow_;
    std::unique_ptr<CColorSelectButton> button_;
};

TEST_F(ColorButtonTest, TheSwatchShowsThePaletteColourInABlackFrameOnlyForAnEnabledColour)
{
    UseDisplay({16, 0, 0});
    CColorSelectButton& button = MakeButton("Color", 12);
    // The square at the right end: left = right - height + 5, 5 pixels in
    // on the other sides.
    ASSERT_TRUE(button.GetSwatch().IsWindow());
    EXPECT_EQ(button.GetSwatch().GetDlgCtrlID(), int(CColorSelectButton::IDC_SWATCH));
    QWidget* swatch = WidgetOf(&button.GetSwatch());
    // QRect takes inclusive corners. For 100 x 24 pixels the left is 100 - 24 + 5 = 81 and the top
    // 5; the last pixels are 100 - 5 - 1 = 94 and 24 - 5 - 1 = 18, a square of 14.
    EXPECT_EQ(swatch->geometry(), QRect(QPoint(81, 5), QPoint(94, 18)));
    // The caption is padded with blanks up to the width less 15.
    CClientDC dc(&button);
    EXPECT_GE(dc.GetTextExtent(button.GetWindowText().c_str()).cx, 85);
    EXPECT_EQ(button.GetWindowText().Left(5), "Color");

    QImage image = GrabWindow(&button);
    // (87, 11) is the middle of the swatch; (81, 11) and (93, 5) lie on the left and top lines of
    // its frame.
    EXPECT_EQ(image.pixelColor(87, 11), PaletteColor(12));
    EXPECT_EQ(image.pixelColor(81, 11), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(93, 5), QColor(Qt::black));

    struct Case {
        const char* what;
        int color;
        bool enabled;
        bool shown;
    };
    // The rows run in order on one button, so the last one also shows that enabling brings back a
    // swatch that disabling had hidden.
    const Case cases[] = {
        {"no colour", 0xFFFF, true, false},
        {"disabled", 3, false, false},
        {"enabled again", 3, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        button.SetColor(DFColor(c.color));
        button.EnableWindow(c.enabled);
        EXPECT_EQ(button.GetSwatch().IsWindowVisible() != FALSE, c.shown);
        image = GrabWindow(&button);
        // Comparing the result of the test with shown checks both ways: a hidden swatch must also
        // leave neither the palette colour nor the black frame behind.
        EXPECT_EQ(image.pixelColor(87, 11) == PaletteColor(3), c.shown);
        EXPECT_EQ(image.pixelColor(81, 11) == QColor(Qt::black), c.shown);
    }
}

TEST_F(ColorButtonTest, APickMarksTheDialogSendsTheCommandAndOkStoresTheColour)
{
    UseDisplay({16, 0, 0});
    Host host;
    dialogs_.Expect(kHostId, IDOK, [&](CDialog& d) {
        QWidget* button = FindControl(&d, kButtonId);
        EXPECT_EQ(host.button.GetColor().GetValue(), 1u);
        // Cancel in the colour dialog changes nothing.
        dialogs_.Expect(CDiaColor::IDD, IDCANCEL, [](CDialog& colors) {
            QTest::keyClick(FindControl(&colors, CDiaColor::IDC_GRID), Qt::Key_Right);
            QTest::keyClick(FindControl(&colors, CDiaColor::IDC_GRID), Qt::Key_Space);
        });
        // The click returns only after the colour dialog has closed, so the checks that follow see
        // the outcome. Right and Space had picked colour 2 in there, and Cancel dropped it.
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(host.button.GetColor().GetValue(), 1u);
        EXPECT_EQ(d.GetWindowText(), "Block header");
        EXPECT_TRUE(mainWindow_.commands.empty());

        // A click on a cell: the colour is the button's, the dialog is
        // marked and the main window gets the command.
        dialogs_.Expect(CDiaColor::IDD, IDCANCEL, PickColor(9));
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(host.button.GetColor().GetValue(), 9u);
        // The star on the title is the visible sign that the dialog has been modified.
        EXPECT_EQ(d.GetWindowText(), "Block header *");
        EXPECT_EQ(mainWindow_.commands, std::vector<UINT>{kCommandId});
        EXPECT_EQ(host.color.GetValue(), 1u) << "stored only on OK";
    });
    EXPECT_EQ(host.DoModal(), IDOK);
    EXPECT_EQ(dialogs_.Shown(), (std::vector<UINT>{kHostId, CDiaColor::IDD, CDiaColor::IDD}));
    // The button's 9 reaches the host's field only through the data exchange on OK; inside the
    // steps the field was still 1.
    EXPECT_EQ(host.color.GetValue(), 9u);
}

TEST_F(ColorButtonTest, SpaceOpensTheDialogAndAPaletteButtonOnlySendsItsCommand)
{
    UseDisplay({16, 0, 0});
    CColorSelectButton& button = MakeButton("Color", 2);
    dialogs_.Expect(CDiaColor::IDD, IDCANCEL, PickColor(5));
    QTest::keyClick(WidgetOf(&button), Qt::Key_Space);
    EXPECT_EQ(button.GetColor().GetValue(), 5u);

    // The palette's button opens nothing on a click; its owner opens the
    // dialog.
    CColorSelectButtonModeLess palette;
    ASSERT_TRUE(palette.Create("FG", WS_CHILD | WS_VISIBLE, CRect(0, 40, 80, 60), &mainWindow_, 20021));
    palette.SetCommandId(20021);
    QTest::mouseClick(WidgetOf(&palette), Qt::LeftButton);
    // The first button was given no command id, and the exact list shows that its pick left no
    // entry here.
    EXPECT_EQ(mainWindow_.commands, std::vector<UINT>{20021});
    dialogs_.Expect(CDiaColor::IDD, IDCANCEL, PickColor(6));
    EXPECT_TRUE(palette.ChooseColorFor());
    EXPECT_EQ(palette.GetColor().GetValue(), 6u);
    // Two dialogs in all, one for Space and one for ChooseColorFor: the click on the palette's
    // button opened none.
    EXPECT_EQ(dialogs_.Shown(), (std::vector<UINT>{CDiaColor::IDD, CDiaColor::IDD}));
}

TEST_F(ColorButtonTest, TheTipShowsThePaletteIndexAndGoesWhenTheCursorLeaves)
{
    FakeClock clock;
    UseDisplay({16, 0, 0});
    CColorSelectButton& button = MakeButton("Color", 12);
    QWidget* w = WidgetOf(&button);
    // A point over the caption, left of the swatch at 81: the tip belongs to the whole button.
    const QPoint over(20, 12);
    QCursor::setPos(w->mapToGlobal(over));
    button.SendMessage(WM_MOUSEMOVE, 0, LPARAM((over.y() << 16) | over.x()));
    EXPECT_EQ(button.GetBubbleText(), "Palette index: 12");
    EXPECT_EQ(button.GetBubble().GetWindowText(), "Palette index: 12");
    CRect bubble;
    button.GetBubble().GetWindowRect(bubble);
    const QPoint cursor = w->mapToGlobal(over);
    // The tip hangs under the pointer: the same x as the cursor, and half the system cursor height
    // below its y.
    EXPECT_EQ(CPoint(bubble.left, bubble.top), CPoint(cursor.x(), cursor.y() + GetSystemMetrics(SM_CYCURSOR) / 2));

    // The cursor leaves and no message reaches the button: the next tick
    // of the timer hides the tip.
    QCursor::setPos(w->mapToGlobal(QPoint(300, 300)));
    EXPECT_EQ(button.GetBubbleText(), "Palette index: 12");
    clock.Advance(CColorSelectButton::HOVER_TIMER_PERIOD);
    PumpWindowMessages();
    EXPECT_EQ(button.GetBubbleText(), "");
    EXPECT_EQ(button.GetBubble().IsShown(), 0);
    EXPECT_EQ(button.GetBubble().GetTimerState(), -1);
}

TEST_F(ColorButtonTest, TheFieldListDrawsItsColumnsAtTheDialogsTabStopsAndSortsByteWise)
{
    UseDisplay({16, 0, 0});
    CDialog host(kListHostId);
    ASSERT_TRUE(host.Create(kListHostId));
    CColorFieldListBox list;
    ASSERT_TRUE(list.SubclassDlgItem(kListId, &host));
    const int stops[] = {30, 90};
    list.SetTabStops(2, stops);
    list.AddString("a\tI\tI");
    list.AddString("B\tI\tI");
    // The byte of "B" (0x42) is below that of "a" (0x61), so a sort that ignored case would give
    // the opposite order.
    EXPECT_EQ(ListTexts(&host, kListId), (std::vector<CString>{"B\tI\tI", "a\tI\tI"}));

    std::vector<int> expected;
    // Tab stops are given in dialog units, which depend on the dialog's font. MapDialogRect turns
    // each into the pixel position the drawn text is held against.
    for (int units : stops) {
        CRect r(units, 0, 0, 0);
        host.MapDialogRect(r);
        expected.push_back(r.left);
    }
    // If units and pixels were equal, a list that skipped the conversion would pass as well, so
    // the test stops here.
    ASSERT_NE(expected[0], 30) << "the font maps dialog units onto themselves";

    // The first row drawn: the ink of each tab column starts at its stop.
    CBitmap bitmap;
    // The row is drawn into a bitmap of its own, 260 pixels wide and one item high, so nothing
    // else on the screen can mix into the ink.
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(nullptr, 260, list.GetItemHeight(0)));
    {
        // The device context lives only in this block, so it is finished with the bitmap before
        // the pixels are read.
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        dc.SelectObject(&bitmap);
        dc.SelectObject(list.GetFont());
        DRAWITEMSTRUCT d;
        d.CtlType = ODT_LISTBOX;
        // Item 0 is the row "B\tI\tI", as the sort put it first.
        d.itemID = 0;
        d.pDC = &dc;
        d.rcItem = CRect(0, 0, 260, list.GetItemHeight(0));
        list.DrawItem(&d);
    }
    std::vector<int> inkStarts;
    bool inInk = false;
    // Scans column by column and stops one row height short of the right edge, which leaves the
    // square at that end out of the count.
    for (int x = 0; x < 260 - list.GetItemHeight(0); ++x) {
        bool ink = false;
        for (int y = 0; y < list.GetItemHeight(0); ++y)
            ink = ink || GetRValue(bitmap.GetPixel(x, y)) < 128;
        // Only the change from blank to ink is noted, so a letter several pixels wide counts once,
        // at its left edge.
        if (ink && !inInk)
            inkStarts.push_back(x);
        inInk = ink;
    }
    ASSERT_EQ(inkStarts.size(), 3u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_GE(inkStarts[i + 1], expected[i]);
        // Two pixels of slack allow for the blank that a font leaves before the stroke of a
        // letter.
        EXPECT_LE(inkStarts[i + 1], expected[i] + 2);
    }
}

} // namespace
