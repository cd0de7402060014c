// The text block view as the user reaches it: a text block opened from the
// block list, a line typed, an object made through the Object menu, copied
// and pasted in the program's format and as plain text, saved and opened
// again; the title, the status bar and the zoom.
#include "docmodel/CVerifyPoint.h"
#include "docmodel/EditionTexts.h"
#include "docmodel/ObjectKinds.h"
#include "platform/base/Profile.h"
#include "platform/base/ResourceStrings.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageLoop.h"
#include "platform/ui/PropertySheet.h"
#include "platform/ui/QtWindow.h"
#include "platform/ui/WinApp.h"
#include "project/DBlockContainer.h"
#include "project/DProject.h"
#include "project/DTextBlock.h"
#include "project/Globals.h"
#include "render/TerminalPainter.h"
#include "screenobjects/DTxAnalog.h"
#include "screenobjects/DTxStatic.h"
#include "screenobjects/ObjectSheets.h"
#include "tests/support/FakeClock.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TestProject.h"
#include "tests/support/WidgetTest.h"
#include "ui/dialogs/CDiaVerifyErrors.h"
#include "ui/editors/CViewText.h"
#include "ui/sheets/DiaTxGeneral.h"
#include "ui/sheets/TextSheets.h"
#include "ui/shell/Accessors.h"
#include "ui/shell/CMainFrame.h"
#include "ui/shell/CViewBlockList.h"
#include "ui/shell/CZPWinDoc.h"
#include "ui/shell/ViewManager.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// The sheet of a new analog numeric: four positions, OK.
int TextViewTestSheets = 0;
int TextViewTestSheet(const char*, DBase* object, int)
{
    ++TextViewTestSheets;
    if (auto* number = dynamic_cast<DTxAnaNumeric*>(object))
        number->m_Positions.SetValue(4);
    return 1;
}

// A front panel of 10 pixels left and right, 20 above and 10 below.
struct TextViewTestPanel : TerminalPainter {
    double GetMarginLeft() override { return 10.5; }
    double GetMarginTop() override { return 20; }
    double GetMarginRight() override { return 10; }
    double GetMarginBottom() override { return 10; }
    void BuildLayout() override {}
};

// The test model with that panel, allowing four dynamic objects a block.
struct TextViewTestTerminal : ProjectTestTerminal {
    using ProjectTestTerminal::ProjectTestTerminal;
    TerminalPainter* GetPainter() override { return &panel; }
    int GetMaxObjectsPerBlock() const override { return 4; }
    TextViewTestPanel panel;
};

class TextViewTest : public ::testing::Test {
protected:
    TextViewTest() { SetProfileKey(GetBrandString(18), "Panelforge"); }
    void SetUp() override
    {
        RegisterTestTerminalClass<TextViewTestTerminal>();
        ASSERT_TRUE(run_.Start());
        SetPendingViewKind(VIEW_BLOCK_LIST);
        run_.NewProject();
        doc_ = GetActiveChildDocument();
        ASSERT_NE(doc_, nullptr);
        DBlock* block = doc_->GetProject()->GetBlockContainer()->GetOrCreateBlock(3, 0);
        block->m_Name.FromString("Intro");
        previousRunner_ = SetObjectSheetRunner(&TextViewTestSheet);
        TextViewTestSheets = 0;
    }
    void TearDown() override { SetObjectSheetRunner(previousRunner_); }

    CViewText* OpenFromBlockList(unsigned no)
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
        return dynamic_cast<CViewText*>(FindView(VIEW_TEXT_EDITOR, int(no)));
    }
    void Command(UINT id)
    {
        GetMainFrame()->SendMessage(WM_COMMAND, id);
        PumpWindowMessages();
    }
    bool Enabled(CViewText* view, UINT id)
    {
        CCmdUI ui;
        ui.m_nID = id;
        ui.DoUpdate(view, true);
        return ui.m_enabled;
    }
    static std::string Row(CViewText* view, unsigned row)
    {
        char text[400];
        auto* block = static_cast<DTextBlock*>(view->GetBlock());
        return block->GetRowText(row, 0, 200, text, int(sizeof text)) ? text : "";
    }

    FakeClock clock_;
    TestProjectEnvironment env_;
    ProgramRun run_;
    ScriptedUser user_;
    CZPWinDoc* doc_ = nullptr;
    ObjectSheetRunner previousRunner_ = nullptr;
};

} // namespace

TEST_F(TextViewTest, AUserTypesMakesAnObjectCopiesPastesAndSavesABlock)
{
    CViewText* view = OpenFromBlockList(3);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetTitleText(), CString("Text 3 - Intro"));
    EXPECT_EQ(view->GetCaretPositionText(), CString("1, 1"));
    QWidget* w = WidgetOf(view);

    // A line typed; '#' marks dynamic fields on a text display and is
    // refused.
    QTest::keyClicks(w, "Hi#t ");
    EXPECT_EQ(Row(view, 0), "Hit");
    EXPECT_EQ(view->GetCaretPositionText(), CString("1, 5"));

    // Object > Analog numeric through its sheet.
    ASSERT_TRUE(Enabled(view, 30021));
    Command(30021);
    EXPECT_EQ(Row(view, 0), "Hit #---");
    auto* block = static_cast<DTextBlock*>(view->GetBlock());
    EXPECT_EQ(block->CountDynamicObjects(), 1);

    // The row selected with Shift+Home, copied: the program's payload and
    // the text; pasted on the next row.
    QTest::keyClick(w, Qt::Key_Home, Qt::ShiftModifier);
    ASSERT_TRUE(Enabled(view, ID_EDIT_COPY));
    Command(ID_EDIT_COPY);
    std::vector<uint8_t> text = GetClipboardBytes(CF_TEXT);
    EXPECT_EQ(std::string(text.begin(), text.end()), std::string("Hit #---\r\n") + '\0');
    view->GetEditor().MoveCaret(1, 0, 0);
    Command(ID_EDIT_PASTE);
    EXPECT_EQ(Row(view, 1), "Hit #---");
    EXPECT_EQ(block->CountDynamicObjects(), 2);

    // Plain text: CR LF is one line break, what the display cannot show a
    // '?'.
    SetClipboardText("a#b\r\ncd");
    view->GetEditor().MoveCaret(3, 0, 0);
    Command(ID_EDIT_PASTE);
    EXPECT_EQ(Row(view, 3), "a?b");
    EXPECT_EQ(Row(view, 4), "cd");

    // File > Save, closed and opened again.
    const std::string path = (run_.Folder() / "intro.zpa").string();
    ScriptedDialogs dialogs;
    dialogs.Expect(AFX_IDD_FILESAVE, IDOK,
                   [&](CDialog& d) { static_cast<CFileDialog&>(d).SetFileNameText(path.c_str()); });
    Command(ID_FILE_SAVE);
    doc_->OnCloseDocument();
    PumpWindowMessages();
    auto* again = dynamic_cast<CZPWinDoc*>(run_.App().OpenDocumentFile(path.c_str()));
    ASSERT_NE(again, nullptr);
    ASSERT_TRUE(OpenTextBlockView(3));
    auto* reopened = dynamic_cast<CViewText*>(FindView(VIEW_TEXT_EDITOR, 3));
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(Row(reopened, 0), "Hit #---");
    EXPECT_EQ(static_cast<DTextBlock*>(reopened->GetBlock())->CountDynamicObjects(), 2);
}

TEST_F(TextViewTest, ZoomStopsAtItsEndsAndPastedTextIsCutInStrings)
{
    CViewText* view = OpenFromBlockList(3);
    ASSERT_NE(view, nullptr);
    view->SetZoom(8);
    EXPECT_FALSE(Enabled(view, 30061));
    EXPECT_TRUE(Enabled(view, 30062));
    view->SetZoom(1);
    EXPECT_FALSE(Enabled(view, 30062));
    EXPECT_TRUE(Enabled(view, 30061));

    // The pasted text is cut into strings of 199 characters at most; CR LF
    // is one line break; '#' and what the block cannot show are '?' unless
    // the display is graphic.
    struct Case {
        std::string text;
        bool graphic;
        std::vector<size_t> lengths;
        std::string first;
    };
    const Case cases[] = {
        {std::string(450, 'x'), false, {199, 199, 52}, std::string(199, 'x')},
        {std::string(199, 'x'), false, {199}, std::string(199, 'x')},
        {"a#b\r\ncd\x02", false, {7}, "a?b\rcd?"},
        {"a#b\r\ncd", true, {6}, "a#b\rcd"},
        {"", false, {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 12));
        const std::vector<std::string> strings = CViewText::CutPastedText(c.text.c_str(), c.graphic);
        std::vector<size_t> lengths;
        for (const std::string& s : strings)
            lengths.push_back(s.size());
        EXPECT_EQ(lengths, c.lengths);
        EXPECT_EQ(strings.empty() ? std::string() : strings.front(), c.first);
    }

    // 450 characters go in whole and in order; the block then keeps its
    // static text within its longest string.
    std::string text(450, 'x');
    text[0] = 'a';
    text[449] = 'z';
    ASSERT_TRUE(view->PasteText(text.c_str()));
    std::string pasted;
    POSITION p = nullptr;
    DBlock* block = view->GetBlock();
    for (DBase* child = block->GetFirst(p); child; child = block->GetNext(p))
        if (auto* s = dynamic_cast<DTxStaticString*>(child)) {
            EXPECT_LE(s->GetText().GetLength(), DTextBlock::kLongestString);
            pasted += s->GetText().c_str();
        }
    EXPECT_EQ(pasted, text);
}

TEST_F(TextViewTest, RowsCopyAsTextAndTheStatusBarShowsTheCaret)
{
    CViewText* view = OpenFromBlockList(3);
    ASSERT_NE(view, nullptr);
    auto* block = static_cast<DTextBlock*>(view->GetBlock());
    block->AddTail(new DTxStaticString("abcde", 0, 0));
    block->AddTail(new DTxStaticChar('\x0D', 0, 8));
    block->AddTail(new DTxStaticString("f", 1, 0));
    TextBlockEditor& e = view->GetEditor();
    e.MoveCaret(0, 0, 0);
    e.MoveCaret(1, 1, 1);
    Command(ID_EDIT_COPY);
    std::vector<uint8_t> text = GetClipboardBytes(CF_TEXT);
    EXPECT_EQ(std::string(text.begin(), text.end()), std::string("abcde\r\nf\r\n") + '\0');

    // A move over the window shows the caret's cell, counted from 1; the
    // mouse leaving gives the idle text back.
    e.MoveCaret(0, 0, 0);
    QWidget* w = WidgetOf(view);
    QMouseEvent move(QEvent::MouseMove, QPointF(30, 5), w->mapToGlobal(QPointF(30, 5)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(w, &move);
    CIconStatusBar& bar = GetMainFrame()->GetStatusBar();
    EXPECT_EQ(bar.GetPaneText(0), CString("1, 1"));
    view->SendMessage(WM_MOUSELEAVE);
    EXPECT_EQ(bar.GetPaneText(0), LoadResString(AFX_IDS_IDLEMESSAGE));
}

TEST_F(TextViewTest, AModelOfFourObjectsRefusesTheFifthAndF4OpensTheObjectAtTheCaret)
{
    CViewText* view = OpenFromBlockList(3);
    ASSERT_NE(view, nullptr);
    TextBlockEditor& e = view->GetEditor();
    for (int row = 0; row < 4; ++row) {
        e.MoveCaret(row, 0, 0);
        Command(30021);
    }
    auto* block = static_cast<DTextBlock*>(view->GetBlock());
    ASSERT_EQ(block->CountDynamicObjects(), 4);
    e.MoveCaret(5, 0, 0);
    user_.Answer(IDOK);
    Command(30021);
    EXPECT_EQ(block->CountDynamicObjects(), 4);
    ASSERT_FALSE(user_.Shown().empty());
    EXPECT_EQ(user_.Shown().back().text, CString("This operation would lead to too many dynamic objects in the block"));
    EXPECT_EQ(TextViewTestSheets, 4);

    // F4 on the second cell of an object opens its sheet; on a blank cell
    // nothing.
    QWidget* w = WidgetOf(view);
    e.MoveCaret(2, 1, 0);
    QTest::keyClick(w, Qt::Key_F4);
    EXPECT_EQ(TextViewTestSheets, 5);
    e.MoveCaret(2, 6, 0);
    QTest::keyClick(w, Qt::Key_F4);
    EXPECT_EQ(TextViewTestSheets, 5);
}

TEST_F(TextViewTest, CtrlF11LaysTheTextOutAndCtrlF12ListsTheDifferencesWithAnotherProject)
{
    CViewText* view = OpenFromBlockList(3);
    ASSERT_NE(view, nullptr);
    DBlock* block = view->GetBlock();
    block->AddTail(new DTxStaticString("ab", 0, 0));
    block->AddTail(new DTxStaticString("cd", 0, 3));
    QWidget* w = WidgetOf(view);
    QTest::keyClick(w, Qt::Key_F11, Qt::ControlModifier);
    EXPECT_EQ(block->GetCount(), 1);

    // The program's list of verify errors shows what differs.
    int listed = -1;
    std::string firstError;
    run_.NewProject();
    ScriptedDialogs dialogs;
    dialogs.Expect(CDiaVerifyErrors::IDD, IDCANCEL, [&](CDialog& d) {
        COEListCtrl& list = dynamic_cast<CDiaVerifyErrors&>(d).GetList();
        listed = list.GetItemCount();
        firstError = list.GetItemText(0, 1).c_str();
    });
    QTest::keyClick(w, Qt::Key_F12, Qt::ControlModifier);
    EXPECT_EQ(dialogs.Shown(), std::vector<UINT>{CDiaVerifyErrors::IDD});
    EXPECT_GT(listed, 0);
    EXPECT_FALSE(firstError.empty());
    EXPECT_FALSE(IsVerifyDiffReport());
    EXPECT_EQ(GetVerifyList(), nullptr);
}

TEST_F(TextViewTest, TheFrontPanelFramesTheCellsExceptInAReportBlock)
{
    doc_->GetProject()->m_ShowTerminalAround.SetValue(1);
    CViewText* view = OpenFromBlockList(3);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetZoom(), 2);
    ASSERT_NE(view->GetPanel(), nullptr);
    // The margins are cut to whole pixels before the zoom.
    EXPECT_EQ(view->CellToPoint(0, 0), CPoint(20, 40));
    int row = -1, col = -1;
    view->PointToCell(CPoint(20 + 2 * view->GetCellWidth() + 1, 40 + 1), row, col);
    EXPECT_EQ(row, 0);
    EXPECT_EQ(col, 1);
    auto* block = static_cast<DTextBlock*>(view->GetBlock());
    block->m_ScreenSize.SetValue(DFScreenSize::Report);
    EXPECT_EQ(view->GetPanel(), nullptr);
    EXPECT_EQ(view->CellToPoint(0, 0), CPoint(8, 0));
}

TEST_F(TextViewTest, F4OpensTheNumericsSheetWhoseApplyCancelAndOkMoveTheTextBehindIt)
{
    // The program's own sheets.
    SetObjectSheetRunner(previousRunner_);
    auto* block = static_cast<DTextBlock*>(doc_->GetProject()->GetBlockContainer()->GetOrCreateBlock(3, 0));
    block->AddTail(new DTxStaticString("ab", 0, 0));
    auto* numeric = new DTxAnaNumeric;
    numeric->SetRow(0);
    numeric->SetCol(3);
    numeric->m_Positions.SetValue(4);
    block->AddTail(numeric);
    block->AddTail(new DTxStaticString("xyz", 0, 8));
    CViewText* view = OpenFromBlockList(3);
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(Row(view, 0), "ab #--- xyz");
    QWidget* w = WidgetOf(view);
    view->GetEditor().MoveCaret(0, 5, 0);

    // Positions 6 applied moves "xyz" two cells on; 8 typed and cancelled
    // leaves what Apply wrote.
    std::string applied;
    ScriptedDialogs dialogs;
    dialogs.Expect(0, IDCANCEL, [&](CDialog& d) {
        auto* sheet = dynamic_cast<DiaTxAnaNumeric*>(&d);
        ASSERT_NE(sheet, nullptr);
        TypeInto(sheet->general, DiaTxAnaNumericGeneral::IDC_POSITIONS, "6");
        sheet->PressButton(ID_APPLY_NOW);
        applied = Row(view, 0);
        TypeInto(sheet->general, DiaTxAnaNumericGeneral::IDC_POSITIONS, "8");
    });
    QTest::keyClick(w, Qt::Key_F4);
    EXPECT_EQ(applied, "ab #----- xyz");
    EXPECT_EQ(Row(view, 0), "ab #----- xyz");
    EXPECT_EQ(numeric->m_Positions.GetValue(), 6);

    // Applied at 7, then OK at 3: the text follows the last length.
    dialogs.Expect(0, IDOK, [&](CDialog& d) {
        auto* sheet = dynamic_cast<DiaTxAnaNumeric*>(&d);
        ASSERT_NE(sheet, nullptr);
        TypeInto(sheet->general, DiaTxAnaNumericGeneral::IDC_POSITIONS, "7");
        sheet->PressButton(ID_APPLY_NOW);
        applied = Row(view, 0);
        TypeInto(sheet->general, DiaTxAnaNumericGeneral::IDC_POSITIONS, "3");
    });
    QTest::keyClick(w, Qt::Key_F4);
    EXPECT_EQ(applied, "ab #------ xyz");
    EXPECT_EQ(Row(view, 0), "ab #-- xyz");
    EXPECT_EQ(dialogs.Shown().size(), 2u);

    // Saved, closed and opened: the file and the editor hold the change.
    const std::string path = (run_.Folder() / "numeric.zpa").string();
    ScriptedDialogs save;
    save.Expect(AFX_IDD_FILESAVE, IDOK,
                [&](CDialog& d) { static_cast<CFileDialog&>(d).SetFileNameText(path.c_str()); });
    Command(ID_FILE_SAVE);
    doc_->OnCloseDocument();
    PumpWindowMessages();
    std::ifstream file(path, std::ios::binary);
    const std::string saved((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_NE(saved.find("Positions=3"), std::string::npos);
    ASSERT_NE(run_.App().OpenDocumentFile(path.c_str()), nullptr);
    ASSERT_TRUE(OpenTextBlockView(3));
    auto* reopened = dynamic_cast<CViewText*>(FindView(VIEW_TEXT_EDITOR, 3));
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(Row(reopened, 0), "ab #-- xyz");
}

TEST_F(TextViewTest, AnInactiveViewKeepsItsOwnProjectsPanel)
{
    doc_->GetProject()->m_ShowTerminalAround.SetValue(1);
    CViewText* view = OpenFromBlockList(3);
    ASSERT_NE(view, nullptr);
    auto* own = dynamic_cast<TextViewTestTerminal*>(doc_->GetProject()->GetTerminal());
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(view->GetPanel(), &own->panel);
    // Another project's window active: the view still paints its own.
    run_.NewProject();
    ASSERT_NE(GetTerminal(), own);
    EXPECT_EQ(view->GetPanel(), &own->panel);
    EXPECT_EQ(view->GetViewTerminal(), own);
}

TEST_F(TextViewTest, TheNumericToolsSheetTakesTheKeyboardInItsSignal)
{
    // The program's own sheets.
    SetObjectSheetRunner(previousRunner_);
    CViewText* view = OpenFromBlockList(3);
    ASSERT_NE(view, nullptr);

    // The "123" tool: what the user types as its sheet comes up is the
    // signal, and Return places the numeric with it.
    int focused = 0;
    ScriptedDialogs dialogs;
    dialogs.Expect(0, IDCANCEL, [&](CDialog& d) {
        ActivateDialog(&d);
        focused = FocusedControlId();
        TypeAtFocus("D77");
        PressKeyAtFocus(Qt::Key_Return);
    });
    Command(30021);
    EXPECT_EQ(focused, int(DiaTxAnaNumericGeneral::IDC_ADDRESS));
    auto* block = static_cast<DTextBlock*>(view->GetBlock());
    ASSERT_EQ(block->CountDynamicObjects(), 1) << "the numeric is placed";
    auto* numeric = dynamic_cast<DTxAnaNumeric*>(block->ObjectAt(0, 0));
    ASSERT_NE(numeric, nullptr);
    EXPECT_EQ(std::string(numeric->m_IO.GetAddress().c_str()), "D77");
    EXPECT_TRUE(user_.Shown().empty()) << user_.Shown().front().text.c_str();
}
