// The graphic block view as the user reaches it: a graphic block opened
// from the block list, objects drawn, typed, moved and resized with the
// mouse and keys through the view's window, undone, saved and opened again;
// the zoom, the title, the status bar, the cursors and the grid as the
// window shows them.
#include "docmodel/EditionTexts.h"
#include "docmodel/ObjectKinds.h"
#include "encoders/TOGrTrend.h"
#include "platform/base/Profile.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageLoop.h"
#include "platform/ui/Print.h"
#include "platform/ui/QtWindow.h"
#include "platform/ui/WinApp.h"
#include "project/DBlockContainer.h"
#include "project/DGraphicBlock.h"
#include "project/DProject.h"
#include "render/DibUtilities.h"
#include "render/PanelPainters.h"
#include "screenobjects/DGrAnaBar.h"
#include "screenobjects/DGrDiagram.h"
#include "screenobjects/DGrDigFill.h"
#include "screenobjects/DGrShapes.h"
#include "screenobjects/DGrStaticText.h"
#include "screenobjects/DGrTrend.h"
#include "terminals/Hardware.h"
#include "terminals/TerminalRegistry.h"
#include "tests/support/FakeClock.h"
#include "tests/support/GraphicTerminal.h"
#include "tests/support/PagePictures.h"
#include "tests/support/PdfPrint.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TestProject.h"
#include "tests/support/TestTerminal.h"
#include "tests/support/WidgetTest.h"
#include "ui/editors/CScreenContext.h"
#include "ui/editors/CViewGraph.h"
#include "ui/editors/EditorGridSettings.h"
#include "ui/editors/GraphCommands.h"
#include "ui/editors/Toolboxes.h"
#include "ui/framework/CColorSelectButton.h"
#include "ui/framework/CDiaColor.h"
#include "ui/sheets/CColorSelect.h"
#include "ui/sheets/DiaGrTouchKey.h"
#include "ui/shell/Accessors.h"
#include "ui/shell/CDiaPrint.h"
#include "ui/shell/CMainFrame.h"
#include "ui/shell/CViewBlockList.h"
#include "ui/shell/CZPMdiChildWnd.h"
#include "ui/shell/CZPWinDoc.h"
#include "ui/shell/ShellCommands.h"
#include "ui/shell/ViewManager.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class GraphViewTest : public ::testing::Test {
protected:
    GraphViewTest() { SetProfileKey(GetBrandString(18), "Panelforge"); }
    void SetUp() override
    {
        // A model with the program's own graphic encoders, so that what
        // the user draws is written and read back whole.
        GraphicTerminal::UseForTestModels();
        ASSERT_TRUE(run_.Start());
        SetPendingViewKind(VIEW_BLOCK_LIST);
        run_.NewProject();
        doc_ = GetActiveChildDocument();
        ASSERT_NE(doc_, nullptr);
        DBlock* block = doc_->GetProject()->GetBlockContainer()->GetOrCreateBlock(7, 1);
        block->m_Name.FromString("Pumps");
    }
    void TearDown() override { ProjectTestTerminal::graphicDisplay = 0; }

    // Block list > Open on the block.
    CViewGraph* OpenFromBlockList(unsigned no)
    {
        auto* list = dynamic_cast<CViewBlockList*>(FindView(VIEW_BLOCK_LIST, 0));
        EXPECT_NE(list, nullptr);
        if (!list)
            return nullptr;
        list->Refill();
        COEListCtrl* rows = list->GetListCtrl();
        rows->SelectItem(-1, false);
        for (int i = 0; i < rows->GetItemCount(); ++i)
            if (rows->GetItemData(i) == no)
                rows->SelectItem(i, true);
        list->UpdateButtons();
        list->SendMessage(WM_COMMAND, CViewBlockList::IDC_OPEN);
        PumpWindowMessages();
        return dynamic_cast<CViewGraph*>(FindView(VIEW_GRAPHIC_EDITOR, int(no)));
    }
    // The window point of a terminal pixel of the view.
    QPoint At(CViewGraph* view, int x, int y)
    {
        const int zoom = view->GetZoom();
        return QPoint(view->GetContext().TerminalToWindowX(x) + zoom / 2,
                      view->GetContext().TerminalToWindowY(y) + zoom / 2);
    }
    static CPoint Pt(QPoint p) { return CPoint(p.x(), p.y()); }
    void Mouse(CViewGraph* view, QEvent::Type type, QPoint p, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* w = WidgetOf(view);
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        const Qt::MouseButtons held =
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
        QMouseEvent e(type, QPointF(p), w->mapToGlobal(QPointF(p)), button, held, modifiers);
        QApplication::sendEvent(w, &e);
    }
    void Drag(CViewGraph* view, QPoint from, QPoint to)
    {
        Mouse(view, QEvent::MouseButtonPress, from);
        Mouse(view, QEvent::MouseMove, (from + to) / 2);
        Mouse(view, QEvent::MouseMove, to);
        Mouse(view, QEvent::MouseButtonRelease, to);
    }
    void Command(UINT id)
    {
        GetMainFrame()->SendMessage(WM_COMMAND, id);
        PumpWindowMessages();
    }
    bool Enabled(CViewGraph* view, UINT id)
    {
        CCmdUI ui;
        ui.m_nID = id;
        ui.DoUpdate(view, true);
        return ui.m_enabled;
    }
    DGrObject* FirstOfKind(DBlock* block, int kind)
    {
        POSITION p;
        for (DBase* child = block->GetFirst(p); child; child = block->GetNext(p))
            if (child->GetTypeId() == kind)
                return static_cast<DGrObject*>(child);
        return nullptr;
    }
    DRect RectOf(const DGrObject* object)
    {
        DRect r;
        object->GetRect(r);
        return r;
    }

    FakeClock clock_;
    TestProjectEnvironment env_;
    ProgramRun run_;
    ScriptedUser user_;
    CZPWinDoc* doc_ = nullptr;
};

} // namespace

TEST_F(GraphViewTest, AUserDrawsTypesMovesResizesUndoesAndSavesABlock)
{
    CViewGraph* view = OpenFromBlockList(7);
    ASSERT_NE(view, nullptr);
    DBlock* block = view->GetBlock();
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->GetNo(), 7u);
    EXPECT_EQ(view->GetTitleText(), CString("Graphic 7 - Pumps"));

    // The rectangle tool dragged.
    Command(ID_GRAPH_RECTANGLE);
    Drag(view, At(view, 20, 20), At(view, 60, 50));
    DGrObject* rect = FirstOfKind(block, kKindGrRectangle);
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(RectOf(rect), DRect(20, 20, 60, 50));

    // The static-text tool clicked and "PUMP" typed.
    Command(ID_GRAPH_STATIC_TEXT);
    Mouse(view, QEvent::MouseButtonPress, At(view, 100, 100));
    Mouse(view, QEvent::MouseButtonRelease, At(view, 100, 100));
    QTest::keyClicks(WidgetOf(view), "PUMP");
    Command(ID_GRAPH_POINTER);
    auto* text = dynamic_cast<DGrStaticText*>(FirstOfKind(block, kKindGrStaticText));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->m_Text.GetText(), CString("PUMP"));

    // The bar tool clicked: the new bar's sheet opens, OK keeps the bar.
    {
        ScriptedDialogs sheet;
        sheet.Expect(0, IDOK);
        Command(ID_GRAPH_ANA_BAR);
        Mouse(view, QEvent::MouseButtonPress, At(view, 200, 40));
        Mouse(view, QEvent::MouseButtonRelease, At(view, 200, 40));
        EXPECT_EQ(sheet.Shown().size(), 1u);
    }
    ASSERT_NE(FirstOfKind(block, kKindGrAnaBar), nullptr);
    Command(ID_GRAPH_POINTER);

    // The rectangle moved by a drag, then resized by its bottom-right
    // handle; Undo takes the resize back.
    Drag(view, At(view, 25, 25), At(view, 35, 45));
    EXPECT_EQ(RectOf(rect), DRect(30, 40, 70, 70));
    ASSERT_TRUE(view->GetEngine().IsSelected(rect));
    const CRect square = view->GetEngine().GetHandleRect(10, DPoint(70, 70));
    const QPoint handle((square.left + square.right) / 2, (square.top + square.bottom) / 2);
    Drag(view, handle, handle + QPoint(10 * view->GetZoom(), 0));
    EXPECT_EQ(RectOf(rect).right, 80);
    Command(ID_GRAPH_UNDO);
    rect = FirstOfKind(block, kKindGrRectangle);
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(RectOf(rect), DRect(30, 40, 70, 70));

    // File > Save, closed and opened again.
    const std::string path = (run_.Folder() / "pumps.zpa").string();
    ScriptedDialogs dialogs;
    dialogs.Expect(AFX_IDD_FILESAVE, IDOK,
                   [&](CDialog& d) { static_cast<CFileDialog&>(d).SetFileNameText(path.c_str()); });
    Command(ID_FILE_SAVE);
    std::ifstream saved(path);
    const std::string contents((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
    EXPECT_NE(contents.find("[[[[GrRectangle]]]]"), std::string::npos);
    EXPECT_NE(contents.find("Text=PUMP"), std::string::npos);
    EXPECT_NE(contents.find("[[[[GrAnaBar]]]]"), std::string::npos);
    // The rectangle where it was moved to, with the size it was drawn at.
    const size_t savedRect = contents.find("[[[[GrRectangle]]]]");
    ASSERT_NE(savedRect, std::string::npos);
    const std::string fields = contents.substr(savedRect, contents.find("Pattern=", savedRect) - savedRect);
    for (const char* field : {"x=30\n", "y=40\n", "xSize=41\n", "ySize=31\n"})
        EXPECT_NE(fields.find(field), std::string::npos) << field << fields;
    doc_->OnCloseDocument();
    PumpWindowMessages();
    auto* again = dynamic_cast<CZPWinDoc*>(run_.App().OpenDocumentFile(path.c_str()));
    ASSERT_NE(again, nullptr);
    ASSERT_TRUE(OpenGraphicBlockView(7));
    auto* reopened = dynamic_cast<CViewGraph*>(FindView(VIEW_GRAPHIC_EDITOR, 7));
    ASSERT_NE(reopened, nullptr);
    DGrObject* loaded = FirstOfKind(reopened->GetBlock(), kKindGrRectangle);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(RectOf(loaded), DRect(30, 40, 70, 70));
    ASSERT_NE(FirstOfKind(reopened->GetBlock(), kKindGrStaticText), nullptr);
    ASSERT_NE(FirstOfKind(reopened->GetBlock(), kKindGrAnaBar), nullptr);
    // The reopened window shows each of the three on the block's
    // background.
    const QImage shown = GrabWindow(reopened);
    const QRgb background = shown.pixel(At(reopened, 300, 220));
    for (int kind : {kKindGrRectangle, kKindGrStaticText, kKindGrAnaBar}) {
        const DRect r = RectOf(FirstOfKind(reopened->GetBlock(), kind));
        int inked = 0;
        for (int y = r.top; y <= r.bottom; ++y)
            for (int x = r.left; x <= r.right; ++x)
                inked += shown.pixel(At(reopened, x, y)) != background ? 1 : 0;
        EXPECT_GT(inked, 0) << kind;
    }
}

// A static text typed as the display delivers the keys, each with its
// text: Delete and Backspace take one character, the other control keys
// type none, a letter that the terminal's code page lacks is refused with
// a word; the file holds what was typed.
TEST_F(GraphViewTest, TypedTextTakesDeleteAndBackspaceAndNoOtherControlCharacter)
{
    CViewGraph* view = OpenFromBlockList(7);
    ASSERT_NE(view, nullptr);
    QWidget* w = WidgetOf(view);
    Command(ID_GRAPH_STATIC_TEXT);
    Mouse(view, QEvent::MouseButtonPress, At(view, 100, 100));
    Mouse(view, QEvent::MouseButtonRelease, At(view, 100, 100));
    TypeDisplayText(w, "PUMPS");
    auto* text = dynamic_cast<DGrStaticText*>(FirstOfKind(view->GetBlock(), kKindGrStaticText));
    ASSERT_NE(text, nullptr);
    struct Step {
        const char* what;
        std::vector<int> keys;
        const char* typed;
        const char* text;
    };
    const Step steps[] = {
        {"Delete at the start", {Qt::Key_Home, Qt::Key_Delete}, "", "UMPS"},
        {"Backspace at the start", {Qt::Key_Backspace}, "", "UMPS"},
        {"Delete at the end", {Qt::Key_End, Qt::Key_Delete}, "", "UMPS"},
        {"Backspace inside", {Qt::Key_Left, Qt::Key_Left, Qt::Key_Backspace}, "", "UPS"},
        {"Delete inside", {Qt::Key_Delete}, "", "US"},
        {"Tab and Escape, then a letter", {Qt::Key_Tab, Qt::Key_Escape}, "\xE4", "U\x84S"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        for (int key : step.keys)
            SendDisplayKey(w, key);
        TypeDisplayText(w, QString::fromLatin1(step.typed));
        EXPECT_EQ(text->m_Text.GetText(), CString(step.text));
    }
    const unsigned long beeps = GetMessageBeepCount();
    for (const char* lacking : {"€", "д"}) {
        TypeDisplayText(w, QString::fromUtf8(lacking));
        EXPECT_TRUE(QToolTip::text().contains(QString::fromUtf8(lacking))) << lacking;
    }
    EXPECT_EQ(GetMessageBeepCount(), beeps + 2);
    QToolTip::hideText();
    EXPECT_EQ(text->m_Text.GetText(), CString("U\x84S"));
    Command(ID_GRAPH_POINTER);

    const std::string path = (run_.Folder() / "typed.zpa").string();
    ScriptedDialogs dialogs;
    dialogs.Expect(AFX_IDD_FILESAVE, IDOK,
                   [&](CDialog& d) { static_cast<CFileDialog&>(d).SetFileNameText(path.c_str()); });
    Command(ID_FILE_SAVE);
    std::ifstream saved(path, std::ios::binary);
    const std::string contents((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
    EXPECT_NE(contents.find("Text=U\x84S\n"), std::string::npos);
    EXPECT_EQ(contents.find('\x7F'), std::string::npos);
}

TEST_F(GraphViewTest, ZoomTitleStatusCursorsKeysAndGridAsTheWindowShowsThem)
{
    CViewGraph* view = OpenFromBlockList(7);
    ASSERT_NE(view, nullptr);
    DBlock* block = view->GetBlock();
    auto* rect = new DGrRectangle(40, 40, 20, 20);
    block->AddTail(rect);

    // Zoom: In stops at 16, Out at 1; the margins stay 10.
    view->ApplyZoom(16);
    EXPECT_FALSE(Enabled(view, ID_GRAPH_ZOOM_IN));
    EXPECT_TRUE(Enabled(view, ID_GRAPH_ZOOM_OUT));
    view->ApplyZoom(1);
    EXPECT_FALSE(Enabled(view, ID_GRAPH_ZOOM_OUT));
    EXPECT_EQ(view->GetContext().TerminalToWindowX(0), 10);
    view->ApplyZoom(2);

    // A move shows the terminal point in the status bar; the cursor follows
    // what lies under it.
    Mouse(view, QEvent::MouseMove, At(view, 45, 47));
    EXPECT_EQ(GetMainFrame()->GetStatusBar().GetPaneText(0), CString("45, 47"));
    EXPECT_EQ(view->GetCursorKindAt(Pt(At(view, 45, 47))), int(IDC_SIZEALL));
    EXPECT_EQ(view->GetCursorKindAt(Pt(At(view, 150, 150))), 1);
    EXPECT_EQ(view->GetCursorKindAt(Pt(QPoint(1, 1))), int(IDC_ARROW));
    view->GetEngine().AddToSelection(rect);
    struct Case {
        int kind;
        int cursor;
    };
    for (const Case c : {Case{3, IDC_SIZENS}, Case{4, IDC_SIZENS}, Case{5, IDC_SIZEWE}, Case{6, IDC_SIZEWE},
                         Case{7, IDC_SIZENWSE}, Case{10, IDC_SIZENWSE}, Case{8, IDC_SIZENESW}, Case{9, IDC_SIZENESW}}) {
        int index = 0, kind = 0;
        DPoint anchor;
        while (rect->GetHandle(index, kind, anchor) && kind != c.kind)
            ++index;
        const CRect square = view->GetEngine().GetHandleRect(kind, anchor);
        EXPECT_EQ(view->GetCursorKindAt(CPoint(square.left + 1, square.top + 1)), c.cursor) << c.kind;
    }
    // A handle of an object of fixed size shows the cross.
    auto* fill = new DGrDigFill(200, 100);
    block->AddTail(fill);
    view->GetEngine().AddToSelection(fill);
    {
        int kind = 0;
        DPoint anchor;
        ASSERT_TRUE(fill->GetHandle(0, kind, anchor));
        const CRect square = view->GetEngine().GetHandleRect(kind, anchor);
        EXPECT_EQ(view->GetCursorKindAt(CPoint(square.left + 1, square.top + 1)), 1);
    }
    view->GetEngine().ClearSelection();
    view->GetEngine().AddToSelection(rect);

    // Space, Right, Space moves the selection 10 terminal pixels.
    Mouse(view, QEvent::MouseMove, At(view, 45, 47));
    QWidget* w = WidgetOf(view);
    QTest::keyPress(w, Qt::Key_Space);
    QTest::keyClick(w, Qt::Key_Right);
    QTest::keyRelease(w, Qt::Key_Space);
    EXPECT_EQ(RectOf(rect), DRect(50, 40, 69, 59));
    // With Shift an arrow moves it one pixel.
    QTest::keyPress(w, Qt::Key_Space);
    QTest::keyClick(w, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyRelease(w, Qt::Key_Space);
    EXPECT_EQ(RectOf(rect), DRect(50, 41, 69, 60));

    // The grid at 8 x 8: a point inverted at (8, 8), none on row 0.
    GetEditorGrid().SetBySpacing(1, 8, 8, 0);
    view->GetEngine().ClearSelection();
    const QImage image = GrabWindow(view);
    auto pixel = [&](int x, int y) { return image.pixel(At(view, x, y)); };
    EXPECT_NE(pixel(8, 8), pixel(9, 9));
    EXPECT_EQ(pixel(8, 0), pixel(9, 0));
    EXPECT_EQ(pixel(0, 8), pixel(0, 9));
    GetEditorGrid().SetBySpacing(0, 8, 8, 0);
}

TEST_F(GraphViewTest, TheLayoutMenuStyleBarAndSeriesReachTheSelection)
{
    CViewGraph* view = OpenFromBlockList(7);
    ASSERT_NE(view, nullptr);
    DBlock* block = view->GetBlock();
    auto* a = new DGrRectangle(10, 10, 20, 10);
    auto* b = new DGrRectangle(40, 60, 20, 10);
    block->AddTail(a);
    block->AddTail(b);
    CMainFrame* main = GetMainFrame();

    // Nothing selected: no layout command; one object: still none.
    EXPECT_FALSE(Enabled(view, ID_GRAPH_ALIGN_LEFT));
    EXPECT_TRUE(Enabled(view, ID_GRAPH_MOVE_TO_FRONT));
    Mouse(view, QEvent::MouseButtonPress, At(view, 15, 15));
    Mouse(view, QEvent::MouseButtonRelease, At(view, 15, 15));
    EXPECT_FALSE(Enabled(view, ID_GRAPH_ALIGN_LEFT));
    EXPECT_FALSE(main->GetAlignPalette().IsVisible());
    // Shift+click adds the reference: the align toolbox comes up.
    Mouse(view, QEvent::MouseButtonPress, At(view, 45, 65), Qt::ShiftModifier);
    Mouse(view, QEvent::MouseButtonRelease, At(view, 45, 65), Qt::ShiftModifier);
    ASSERT_EQ(view->GetEngine().GetSelectionCount(), 2);
    EXPECT_TRUE(main->GetAlignPalette().IsVisible());
    EXPECT_TRUE(Enabled(view, ID_GRAPH_ALIGN_LEFT));
    EXPECT_FALSE(Enabled(view, ID_GRAPH_SPACE_VERTICALLY)); // three needed
    EXPECT_FALSE(Enabled(view, ID_GRAPH_UNGROUP));          // no group

    // Layout > Align > Left and Top move the first to the reference.
    Command(ID_GRAPH_ALIGN_LEFT);
    Command(ID_GRAPH_ALIGN_TOP);
    EXPECT_EQ(RectOf(a), DRect(40, 60, 59, 69));
    EXPECT_EQ(RectOf(b), DRect(40, 60, 59, 69));
    Command(ID_GRAPH_UNDO);
    EXPECT_EQ(RectOf(FirstOfKind(block, kKindGrRectangle)).TopLeft(), DPoint(40, 10));
    a = static_cast<DGrRectangle*>(FirstOfKind(block, kKindGrRectangle));

    // Group, then Ungroup (enabled for the one group).
    view->GetEngine().SelectAll();
    Command(ID_GRAPH_GROUP);
    ASSERT_EQ(view->GetEngine().GetSelectionCount(), 1);
    EXPECT_TRUE(view->GetEngine().GetFirstSelected()->IsGroup());
    EXPECT_TRUE(Enabled(view, ID_GRAPH_UNGROUP));
    Command(ID_GRAPH_UNGROUP);
    EXPECT_EQ(view->GetEngine().GetSelectionCount(), 2);
    EXPECT_EQ(block->GetCount(), 2);

    // The style bar: a line width chosen, a foreground colour picked; the
    // bar shows the common style again.
    main->GetLineWidthCombo().SelectAsUser(2);
    PumpWindowMessages();
    for (int i = 0; i < 2; ++i) {
        DFLineWidth width;
        ASSERT_TRUE(view->GetEngine().GetSelectedAt(i)->GetLineWidth(width));
        EXPECT_EQ(width.GetValue(), 3u);
    }
    EXPECT_EQ(main->GetLineWidthCombo().GetCurSel(), 2);
    {
        ScriptedDialogs colors;
        colors.Expect(CDiaColor::IDD, IDCANCEL, [](CDialog& d) {
            auto* grid = dynamic_cast<CColorSelect*>(d.GetDlgItem(CDiaColor::IDC_GRID));
            ASSERT_NE(grid, nullptr);
            const CRect r = grid->GetCellRect(grid->CellOfColor(4));
            QTest::mouseClick(WidgetOf(grid), Qt::LeftButton, {}, QPoint(r.left + 5, r.top + 5));
        });
        QTest::mouseClick(WidgetOf(&main->GetFgButton()), Qt::LeftButton);
        PumpWindowMessages();
        EXPECT_EQ(colors.Shown(), std::vector<UINT>{CDiaColor::IDD});
    }
    DFColor fg;
    ASSERT_TRUE(view->GetEngine().GetSelectedAt(0)->GetFgColor(fg));
    EXPECT_EQ(fg.GetValue(), 4u);
    EXPECT_EQ(main->GetFgButton().GetColor().GetValue(), 4u);

    // Layout > Create series: columns, 3 more, OK.
    auto* first = new DGrRectangle(10, 100, 10, 10);
    auto* second = new DGrRectangle(30, 100, 10, 10);
    block->AddTail(first);
    block->AddTail(second);
    view->GetEngine().ClearSelection();
    view->GetEngine().AddToSelection(first);
    view->GetEngine().AddToSelection(second);
    ASSERT_TRUE(Enabled(view, ID_GRAPH_CREATE_SERIES));
    ScriptedDialogs dialogs;
    dialogs.Expect(366, IDCANCEL);
    dialogs.Expect(366, IDOK, [](CDialog& d) {
        QTest::mouseClick(FindControl(&d, 703), Qt::LeftButton);
        EXPECT_EQ(d.GetDlgItemText(859), CString("Number of new columns:"));
        TypeInto(&d, 528, "3");
    });
    Command(ID_GRAPH_CREATE_SERIES);
    EXPECT_EQ(block->GetCount(), 4);
    Command(ID_GRAPH_CREATE_SERIES);
    ASSERT_EQ(block->GetCount(), 7);
    std::vector<int> xs;
    for (int i = 2; i < view->GetEngine().GetSelectionCount(); ++i)
        xs.push_back(view->GetEngine().GetSelectedAt(i)->GetX());
    EXPECT_EQ(xs, (std::vector<int>{50, 70, 90}));
    EXPECT_EQ(view->GetEngine().GetSelectionCount(), 5);
}

TEST_F(GraphViewTest, FilePrintWithBlocksShowsTheBlocksPictureInsideThePanel)
{
    ASSERT_FALSE(RunCommandOutput("command -v pdftoppm").empty()) << "poppler-utils";
    CViewGraph* view = OpenFromBlockList(7);
    ASSERT_NE(view, nullptr);
    DBlock* block = view->GetBlock();
    block->m_BgColor.SetValue(5);
    auto* rectangle = new DGrRectangle(100, 80, 60, 40);
    rectangle->m_Filled.SetValue(1);
    block->AddTail(rectangle);
    auto* terminal = static_cast<TestTerminal*>(doc_->GetProject()->GetTerminal());
    std::unique_ptr<TerminalPainter> k700(TerminalPainter_K700::Create(nullptr));
    terminal->SetPainter(k700.get());
    // The model's screen shows the block's background in its colour 0 and
    // draws the rectangle in its ink, colour 1.
    TDisplay* display = terminal->GetDisplay();
    auto near = [](const TColorRGB& want) {
        return [want](const QColor& c) {
            return std::abs(c.red() - want.red) < 8 && std::abs(c.green() - want.green) < 8 &&
                   std::abs(c.blue() - want.blue) < 8;
        };
    };
    const auto isBackground = near(display->GetPaletteColor(terminal->MapBackgroundColor(5)));
    const auto isInk = near(display->GetPaletteColor(1));

    for (const bool panel : {false, true}) {
        SCOPED_TRACE(panel ? "with the terminal drawn" : "the picture alone");
        const fs::path pdf = run_.Folder() / (panel ? "panel.pdf" : "picture.pdf");
        // File > Print... in the graphic view: "Blocks" 7 to 7 only, into a
        // PDF file; the toolboxes are hidden while the job runs.
        ScriptedDialogs dialogs;
        dialogs.Expect(IDD_PRINT_PROJECT, IDOK, [&](CDialog& d) {
            EXPECT_EQ(AreToolboxesHidden(), 1);
            d.PressButton(IDC_PRINT_MARK_NONE);
            d.CheckDlgButton(IDC_PRINT_BLOCKS, BST_CHECKED);
            d.CheckDlgButton(IDC_PRINT_ALL, BST_UNCHECKED);
            d.CheckDlgButton(IDC_PRINT_INTERVAL, BST_CHECKED);
            d.SetDlgItemText(IDC_PRINT_FROM, "7");
            d.SetDlgItemText(IDC_PRINT_TO, "7");
            d.CheckDlgButton(IDC_PRINT_DRAW_TERMINAL, panel ? BST_CHECKED : BST_UNCHECKED);
            d.SetDlgItemText(IDC_PRINT_FILE, pdf.string().c_str());
        });
        Command(ID_FILE_PRINT);
        EXPECT_EQ(dialogs.Shown().size(), 1u);
        EXPECT_EQ(AreToolboxesHidden(), 0);
        ASSERT_TRUE(fs::exists(pdf));
        const fs::path png = run_.Folder() / (panel ? "panel" : "picture");
        ASSERT_TRUE(
            RunCommandOutput("pdftoppm -r 100 -f 1 -l 1 -singlefile -png '" + pdf.string() + "' '" + png.string() + "'")
                .empty());
        const QImage page(QString::fromStdString(png.string() + ".png"));
        ASSERT_FALSE(page.isNull());

        // The rectangle, 60 x 40 terminal pixels, stands in the block's
        // background 20 terminal pixels around it.
        const ColorBox box = FindColorBox(page, isInk, 3);
        ASSERT_FALSE(box.empty());
        EXPECT_NEAR(double(box.width()) / box.height(), 60.0 / 40.0, 0.1);
        const double scale = box.width() / 60.0;
        const int margin = int(20 * scale);
        const int cx = (box.left + box.right) / 2, cy = (box.top + box.bottom) / 2;
        for (auto [x, y] : {std::pair{box.left - margin, cy}, std::pair{box.right + margin, cy},
                            std::pair{cx, box.top - margin}, std::pair{cx, box.bottom + margin}})
            EXPECT_TRUE(isBackground(page.pixelColor(x, y))) << x << "," << y;

        // With the terminal drawn the picture sits in the panel's body.
        const ColorBox body = FindColorBox(page, [](const QColor& c) {
            return c.red() >= 196 && c.red() <= 204 && c.green() >= 196 && c.green() <= 204 && c.blue() >= 192 &&
                   c.blue() <= 200;
        });
        if (panel) {
            ASSERT_FALSE(body.empty());
            EXPECT_TRUE(body.Surrounds(box));
        } else {
            EXPECT_TRUE(body.empty());
        }
    }
    terminal->SetPainter(nullptr);
}

TEST_F(GraphViewTest, TheToolboxesFollowTheViewTheDisplayAndTheFrame)
{
    CViewGraph* view = OpenFromBlockList(7);
    ASSERT_NE(view, nullptr);
    CMainFrame* main = GetMainFrame();
    main->m_ShowGraphicBlockPalette = 1;
    CComboBox& fonts = main->GetFontCombo();
    fonts.ResetContent();
    view->RefreshStyleBar();
    EXPECT_TRUE(main->GetGraphicPalette().IsVisible());
    EXPECT_GE(fonts.FindStringExact(-1, "8x8"), 0) << "the font sizes are filled in again";
    // The style combo box serves only displays of fewer than 3 colours.
    EXPECT_FALSE(main->GetPatternCombo().IsWindowEnabled());
    auto* terminal = static_cast<TestTerminal*>(doc_->GetProject()->GetTerminal());
    terminal->SetDisplay(new TDisplay(TDisplay::TYPE_GRAPHIC, 40, 16, 0, 320, 240, 2, 0, 0));
    view->RefreshStyleBar();
    EXPECT_TRUE(main->GetPatternCombo().IsWindowEnabled());

    // While a dialog hides them no bar shows; a minimised child shows none
    // at the next refresh.
    {
        ToolboxHideGuard dialog;
        view->RefreshStyleBar();
        EXPECT_FALSE(main->GetGraphicPalette().IsVisible());
    }
    EXPECT_TRUE(main->GetGraphicPalette().IsVisible());
    view->GetParentFrame()->ShowWindow(SW_SHOWMINIMIZED);
    view->RefreshStyleBar();
    EXPECT_FALSE(main->GetGraphicPalette().IsVisible());
}

TEST_F(GraphViewTest, InShowTerminalModeThePanelSurroundsTheDisplayAndKeepsItsKeys)
{
    auto* terminal = static_cast<TestTerminal*>(doc_->GetProject()->GetTerminal());
    std::unique_ptr<TerminalPainter> k700(TerminalPainter_K700::Create(nullptr));
    terminal->SetPainter(k700.get());
    doc_->GetProject()->m_ShowTerminalAround.SetValue(0);
    CViewGraph* view = OpenFromBlockList(7);
    ASSERT_NE(view, nullptr);
    CScreenContext& context = view->GetContext();
    EXPECT_EQ(context.GetMarginLeft(), 10);

    // View > Show terminal: the margins become the panel's borders times
    // the zoom.
    Command(ID_SHOW_TERMINAL);
    ASSERT_EQ(doc_->GetProject()->m_ShowTerminalAround.GetValue(), 1);
    for (int zoom : {2, 3}) {
        view->ApplyZoom(zoom);
        EXPECT_EQ(context.GetMarginLeft(), int(k700->GetMarginLeft() * zoom));
        EXPECT_EQ(context.GetMarginTop(), int(k700->GetMarginTop() * zoom));
        EXPECT_EQ(context.GetMarginRight(), int(k700->GetMarginRight() * zoom));
        EXPECT_EQ(context.GetMarginBottom(), int(k700->GetMarginBottom() * zoom));
    }
    view->ApplyZoom(1);

    // The panel's body is painted all around the display.
    const QImage image = GrabWindow(view);
    const ColorBox body = FindColorBox(image, [](const QColor& c) {
        return c.red() >= 196 && c.red() <= 204 && c.green() >= 196 && c.green() <= 204 && c.blue() >= 192 &&
               c.blue() <= 200;
    });
    ColorBox display;
    display.left = context.TerminalToWindowX(0);
    display.top = context.TerminalToWindowY(0);
    display.right = context.TerminalToWindowX(319);
    display.bottom = context.TerminalToWindowY(239);
    ASSERT_FALSE(body.empty());
    EXPECT_TRUE(body.Surrounds(display));

    // A press on the first key with the rectangle tool creates nothing; a
    // click there with the pointer keeps the selection.
    DBlock* block = view->GetBlock();
    auto* rect = new DGrRectangle(40, 40, 20, 20);
    block->AddTail(rect);
    const PanelRect& key = k700->GetKeys().front()->m_rect;
    const QPoint onKey = At(view, int(key.left + key.right) / 2, int(key.top + key.bottom) / 2);
    Command(ID_GRAPH_RECTANGLE);
    Drag(view, onKey, At(view, 60, 60));
    EXPECT_EQ(block->GetCount(), 1);
    Command(ID_GRAPH_POINTER);
    view->GetEngine().AddToSelection(rect);
    Mouse(view, QEvent::MouseButtonPress, onKey);
    Mouse(view, QEvent::MouseButtonRelease, onKey);
    EXPECT_TRUE(view->GetEngine().IsSelected(rect));
    // The key's tip is the panel's.
    CRect tool;
    CString tip;
    int id = 0;
    ASSERT_TRUE(view->GetToolTipText(Pt(onKey), tool, tip, id));
    EXPECT_NE(tip.Find("F1"), -1) << tip;
    // Beside the panel the press is the editor's again.
    Mouse(view, QEvent::MouseButtonPress, At(view, 150, 150));
    Mouse(view, QEvent::MouseButtonRelease, At(view, 150, 150));
    EXPECT_FALSE(view->GetEngine().IsSelected(rect));

    // Show terminal off: the narrow border again.
    Command(ID_SHOW_TERMINAL);
    EXPECT_EQ(context.GetMarginLeft(), 10);
    terminal->SetPainter(nullptr);
}

TEST_F(GraphViewTest, CreateToolsNeedTheirKindOnTheModelAndFramedRectanglesThreeColours)
{
    CViewGraph* view = OpenFromBlockList(7);
    ASSERT_NE(view, nullptr);
    auto* terminal = static_cast<TestTerminal*>(doc_->GetProject()->GetTerminal());
    struct Tool {
        UINT id;
        int slot;
        const char* encoder;
    };
    const Tool tools[] = {
        {ID_GRAPH_KEY_BOX, Terminal::ENC_GrKeyBox, "TOGrKeyBox"},
        {ID_GRAPH_OPC, Terminal::ENC_GrOPC, "TOGrOPC"},
        {ID_GRAPH_TOUCH_KEY, Terminal::ENC_GrTouchKey, "TOGrTouchKey"},
        {ID_GRAPH_DIAGRAM, Terminal::ENC_GrDiagram, "TOGrDiagram"},
        {ID_GRAPH_ANA_FILL, Terminal::ENC_GrAnaFill, "TOGrAnaFill"},
        {ID_GRAPH_NUMERIC_TABLE, Terminal::ENC_GrNumericTable, "TOGrNumericTable"},
        {ID_GRAPH_ALARM_BANNER, Terminal::ENC_GrAlarmBanner, "TOGrAlarmBanner"},
        {ID_GRAPH_LIB_TEXT, Terminal::ENC_GrLibText, "TOGrLibText"},
        {ID_GRAPH_TCPIP_CMD_PROMPT, Terminal::ENC_GrTCPIPCmdPrompt, "TOGrTCPIPCmdPrompt"},
    };
    for (const Tool& t : tools) {
        SCOPED_TRACE(t.id);
        terminal->SetEncoderClass(t.slot, "");
        EXPECT_FALSE(Enabled(view, t.id));
        EXPECT_TRUE(Enabled(view, ID_GRAPH_ANA_BAR)) << "a kind every model has";
        terminal->SetEncoderClass(t.slot, t.encoder);
        EXPECT_TRUE(Enabled(view, t.id));
    }

    // A model that limits the trends of a project: the tool goes with the
    // last one allowed.
    terminal->SetEncoderClass(Terminal::ENC_GrTrend, "TOGrTrend_K300");
    auto* trends = dynamic_cast<TOGrTrend*>(terminal->GetGrTrendEncoder());
    ASSERT_NE(trends, nullptr);
    const int limit = trends->GetMaxTrendCount();
    ASSERT_GT(limit, 0);
    DBlock* other = doc_->GetProject()->GetBlockContainer()->GetOrCreateBlock(8, 1);
    for (int i = 0; i < limit - 1; ++i)
        (i % 2 ? view->GetBlock() : other)->AddTail(new DGrTrend);
    EXPECT_TRUE(Enabled(view, ID_GRAPH_TREND));
    other->AddTail(new DGrTrend);
    EXPECT_FALSE(Enabled(view, ID_GRAPH_TREND));
    terminal->SetEncoderClass(Terminal::ENC_GrTrend, "");
    EXPECT_FALSE(Enabled(view, ID_GRAPH_TREND));

    // Raised and inset rectangles and the rectangle toolbox need colours.
    for (const bool colours : {false, true}) {
        terminal->SetDisplay(new TDisplay(TDisplay::TYPE_GRAPHIC, 40, 16, 0, 320, 240, colours ? 16 : 2, 0, 0));
        for (UINT id : {ID_GRAPH_RAISED_RECTANGLE, ID_GRAPH_INSET_RECTANGLE, ID_GRAPH_RAISED_FILLED_RECTANGLE,
                        ID_GRAPH_INSET_FILLED_RECTANGLE, ID_GRAPH_RECT_WIZARD})
            EXPECT_EQ(Enabled(view, id), colours) << id;
        EXPECT_TRUE(Enabled(view, ID_GRAPH_RECTANGLE));
    }
}

namespace {

// The runs of columns in which the rows top..bottom of a picture hold the
// colour, left to right, as (first, last) pairs.
std::vector<std::pair<int, int>> graphViewColumnRuns(const Dib& picture, int left, int right, int top, int bottom,
                                                     int color)
{
    std::vector<std::pair<int, int>> runs;
    for (int x = left; x <= right; ++x) {
        bool ink = false;
        for (int y = top; y <= bottom && !ink; ++y)
            ink = GetDibPixel(picture, x, y) == color;
        if (!ink)
            continue;
        if (!runs.empty() && runs.back().second == x - 1)
            runs.back().second = x;
        else
            runs.emplace_back(x, x);
    }
    return runs;
}

} // namespace

TEST_F(GraphViewTest, TheDiagramAndTouchKeyToolsTakeTheDraggedRectangle)
{
    CViewGraph* view = OpenFromBlockList(7);
    ASSERT_NE(view, nullptr);
    DBlock* block = view->GetBlock();
    auto* terminal = static_cast<TestTerminal*>(doc_->GetProject()->GetTerminal());
    terminal->SetEncoderClass(Terminal::ENC_GrDiagram, "TOGrDiagram_K700");
    terminal->SetEncoderClass(Terminal::ENC_GrTouchKey, "TOGrTouchKey");
    const struct {
        UINT tool;
        int kind;
        DRect dragged;
    } cases[] = {
        {30070, kKindGrDiagram, DRect(20, 20, 219, 139)},
        {30085, kKindGrTouchKey, DRect(240, 30, 299, 79)},
    };
    // A touch key's sheet takes OK once the key has an address.
    const auto addressed = [](CDialog& d) {
        if (auto* key = dynamic_cast<DiaGrTouchKey*>(&d))
            TypeInto(key->general, DiaGrTouchKeyGeneral::IDC_ADDRESS, "M1");
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        ScriptedDialogs sheet;
        sheet.Expect(0, IDOK, addressed);
        Command(c.tool);
        Drag(view, At(view, c.dragged.left, c.dragged.top), At(view, c.dragged.right, c.dragged.bottom));
        EXPECT_EQ(sheet.Shown().size(), 1u);
        DGrObject* made = FirstOfKind(block, c.kind);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(RectOf(made), c.dragged);
        EXPECT_TRUE(view->GetEngine().IsSelected(made));
    }

    // The X scale's labels 0 to 100 stand apart: the gap between "80" and
    // "100" (the fourth and third run of columns from the right in the
    // labels' bottom rows) is wider than any gap inside "100".
    auto* diagram = static_cast<DGrDiagram*>(FirstOfKind(block, kKindGrDiagram));
    const int scale = int(diagram->m_ScaleColor.GetValue());
    const Dib picture = CScreenContext::RenderBlock(block);
    ASSERT_FALSE(picture.IsNull());
    int lowest = -1;
    for (int y = 20; y <= 139; ++y)
        for (int x = 20; x <= 219; ++x)
            if (GetDibPixel(picture, x, y) == scale)
                lowest = y;
    ASSERT_GT(lowest, 100);
    const auto runs = graphViewColumnRuns(picture, 20, 219, lowest - 4, lowest, scale);
    ASSERT_GE(runs.size(), 5u);
    const size_t n = runs.size();
    const int between = runs[n - 3].first - runs[n - 4].second - 1;
    const int inside = std::max(runs[n - 2].first - runs[n - 3].second, runs[n - 1].first - runs[n - 2].second) - 1;
    EXPECT_GT(between, inside);

    // A click makes one where it was pressed.
    {
        ScriptedDialogs sheet;
        sheet.Expect(0, IDOK, addressed);
        Command(30085);
        Mouse(view, QEvent::MouseButtonPress, At(view, 30, 180));
        Mouse(view, QEvent::MouseButtonRelease, At(view, 30, 180));
        EXPECT_EQ(sheet.Shown().size(), 1u);
    }
    int keys = 0;
    POSITION p;
    for (DBase* child = block->GetFirst(p); child; child = block->GetNext(p))
        if (child->GetTypeId() == kKindGrTouchKey &&
            RectOf(static_cast<DGrObject*>(child)).TopLeft() == DPoint(30, 180))
            ++keys;
    EXPECT_EQ(keys, 1);
}

TEST_F(GraphViewTest, ASmallMainWindowOpensTheBlockAtZoomOne)
{
    CMainFrame* main = GetMainFrame();
    for (const bool small : {false, true}) {
        SCOPED_TRACE(small ? "small" : "large");
        main->MoveWindow(0, 0, small ? 600 : 1400, small ? 450 : 1000);
        PumpWindowMessages();
        CViewGraph* view = OpenFromBlockList(7);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->GetZoom(), small ? 1 : 2);
        view->GetParentFrame()->SendMessage(WM_CLOSE);
        PumpWindowMessages();
        ASSERT_EQ(FindView(VIEW_GRAPHIC_EDITOR, 7), nullptr);
    }
}

TEST_F(GraphViewTest, HintsClearUndoAndSelectionOrOpenTheShownObjectsSheet)
{
    CViewGraph* view = OpenFromBlockList(7);
    ASSERT_NE(view, nullptr);
    DBlock* block = view->GetBlock();
    auto* rect = new DGrRectangle(40, 40, 20, 20);
    block->AddTail(rect);
    Drag(view, At(view, 45, 45), At(view, 55, 45));
    ASSERT_TRUE(view->GetEngine().CanUndo());
    ASSERT_TRUE(view->GetEngine().IsSelected(rect));
    auto* bar = new DGrAnaBar(100, 40);
    bar->SetWidth(20);
    bar->SetHeight(40);
    block->AddTail(bar);

    // The terminal changed: no undo, nothing selected.
    doc_->UpdateAllViews(nullptr, HINT_TERMINAL_CHANGED, nullptr);
    EXPECT_FALSE(view->GetEngine().CanUndo());
    EXPECT_EQ(view->GetEngine().GetSelectionCount(), 0);

    // An object to show: selected alone and its sheet opened; one of
    // another block is left alone.
    DBlock* other = doc_->GetProject()->GetBlockContainer()->GetOrCreateBlock(8, 1);
    auto* elsewhere = new DGrRectangle(10, 10, 5, 5);
    other->AddTail(elsewhere);
    ScriptedDialogs sheet;
    sheet.Expect(0, IDCANCEL);
    doc_->UpdateAllViews(nullptr, HINT_SHOW_OBJECT, elsewhere);
    EXPECT_TRUE(sheet.Shown().empty());
    EXPECT_EQ(view->GetEngine().GetSelectionCount(), 0);
    doc_->UpdateAllViews(nullptr, HINT_SHOW_OBJECT, bar);
    EXPECT_EQ(sheet.Shown().size(), 1u);
    EXPECT_EQ(view->GetEngine().GetSelectionCount(), 1);
    EXPECT_TRUE(view->GetEngine().IsSelected(bar));
}

TEST_F(GraphViewTest, AMoveRepaintsWhatItDamagedAndAPartOfTheWindowDrawsWhole)
{
    CViewGraph* view = OpenFromBlockList(7);
    ASSERT_NE(view, nullptr);
    DBlock* block = view->GetBlock();
    auto* moved = new DGrRectangle(20, 20, 20, 20);
    auto* far = new DGrRectangle(250, 180, 20, 20);
    block->AddTail(moved);
    block->AddTail(far);
    // A paint of the whole window redraws every terminal pixel it shows.
    CRect client;
    view->GetClientRect(client);
    const CRect visible(
        0, 0, std::min(view->GetContext().GetScreenWidth() - 1, view->GetContext().WindowToTerminalX(client.right - 1)),
        std::min(view->GetContext().GetScreenHeight() - 1, view->GetContext().WindowToTerminalY(client.bottom - 1)));
    view->Invalidate(FALSE);
    PumpWindowMessages();
    EXPECT_EQ(view->GetLastRedrawnRect(), visible);

    Drag(view, At(view, 25, 25), At(view, 45, 35));
    PumpWindowMessages();
    ASSERT_EQ(RectOf(moved), DRect(40, 30, 59, 49));
    // Where the rectangle was and where it is, not the far one nor the
    // rest of the block.
    const CRect painted = view->GetLastRedrawnRect();
    const std::string seen = std::to_string(painted.left) + "," + std::to_string(painted.top) + " - " +
                             std::to_string(painted.right) + "," + std::to_string(painted.bottom);
    EXPECT_TRUE(painted.left <= 20 && painted.top <= 20 && painted.right >= 59 && painted.bottom >= 49) << seen;
    EXPECT_TRUE(painted.right < 250 && painted.bottom < 180) << seen;

    // A paint of a window area that cuts both rectangles in half draws
    // their halves inside it as a paint of the whole window does.
    QWidget* w = WidgetOf(view);
    const QPoint from = At(view, 50, 40), to = At(view, 260, 190);
    const QRect part(from, to);
    const QImage whole = w->grab().toImage();
    const QImage cut = w->grab(part).toImage();
    ASSERT_EQ(cut.size(), part.size());
    int differing = 0, inked = 0;
    const QRgb background = whole.pixel(At(view, 150, 100));
    for (int y = 0; y < part.height(); ++y)
        for (int x = 0; x < part.width(); ++x) {
            const QRgb shown = whole.pixel(part.left() + x, part.top() + y);
            differing += cut.pixel(x, y) != shown ? 1 : 0;
            inked += shown != background ? 1 : 0;
        }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(inked, 0);
    EXPECT_EQ(view->GetLastRedrawnRect().left, 49);
}

// The view keeps what each object draws between paints: a paint of a part
// of the window still draws there what a paint of the whole window draws,
// after each kind of change. Each probe area meets an object's new place
// but not its old one, so a rectangle kept from before the change would
// leave the object out of the part.
TEST_F(GraphViewTest, APartOfTheWindowDrawsEachChangeAsTheWholeWindowDoes)
{
    CViewGraph* view = OpenFromBlockList(7);
    ASSERT_NE(view, nullptr);
    DBlock* block = view->GetBlock();
    auto* moved = new DGrRectangle(20, 20, 20, 20);
    auto* other = new DGrRectangle(100, 60, 20, 20);
    block->AddTail(moved);
    block->AddTail(other);
    view->Invalidate(FALSE);
    PumpWindowMessages();
    QWidget* w = WidgetOf(view);

    struct Change {
        const char* what;
        std::function<void()> make;
        DRect probe;
    };
    const Change changes[] = {
        // Another part of the program changes an object and marks it.
        {"grown and marked",
         [&] {
             other->SetWidth(60);
             other->SetModified(1);
         },
         DRect(130, 62, 200, 75)},
        // ... or changes it and tells the views.
        {"moved and the views told",
         [&] {
             other->SetY(120);
             doc_->UpdateAllViews(nullptr, 0, nullptr);
         },
         DRect(130, 125, 200, 135)},
        // The editor's own move, with the mouse.
        {"moved with the mouse", [&] { Drag(view, At(view, 25, 25), At(view, 55, 45)); }, DRect(60, 50, 80, 60)},
        // Undo (Edit > Undo) puts the block's copy from before the move in
        // its place.
        {"the move undone", [&] { view->SendMessage(WM_COMMAND, ID_GRAPH_UNDO); }, DRect(10, 10, 30, 30)},
    };
    for (const Change& change : changes) {
        // Painted once (partly) before the change, so that the view keeps
        // the rectangles as they were.
        (void)w->grab(QRect(At(view, 0, 0), At(view, 5, 5)));
        change.make();
        const QRect part(At(view, change.probe.left, change.probe.top),
                         At(view, change.probe.right, change.probe.bottom));
        const QImage cut = w->grab(part).toImage();
        const QImage whole = w->grab().toImage();
        ASSERT_EQ(cut.size(), part.size()) << change.what;
        int differing = 0, inked = 0;
        const QRgb background = whole.pixel(At(view, 250, 200));
        for (int y = 0; y < part.height(); ++y)
            for (int x = 0; x < part.width(); ++x) {
                const QRgb shown = whole.pixel(part.left() + x, part.top() + y);
                differing += cut.pixel(x, y) != shown ? 1 : 0;
                inked += shown != background ? 1 : 0;
            }
        EXPECT_EQ(differing, 0) << change.what;
        EXPECT_GT(inked, 0) << change.what;
    }
}
