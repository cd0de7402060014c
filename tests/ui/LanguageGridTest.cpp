// The grid of language texts edited in place: a typed character opens the
// editor on the current cell, Enter writes the text into that language's
// table, Escape and a refused text leave library and cell as they were, a
// second double click closes the editor, the editor's limit, a cell
// scrolled out to the left, the current column's rules and the drawing of
// the current cell.
#include "docmodel/ErrorRecord.h"
#include "platform/base/Profile.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/MessageLoop.h"
#include "platform/ui/QtWindow.h"
#include "platform/ui/Resources.h"
#include "project/DProject.h"
#include "project/DTextLibrary.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TextObjectProject.h"
#include "tests/support/WidgetTest.h"
#include "ui/framework/COEListCtrlUniCell.h"

#include <QLineEdit>
#include <QTest>
#include <QToolTip>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>

namespace {

// The grid is tested without the program around it: a dialog made from resource text holds the
// list control, and a small project supplies the texts. Column 0 shows the text index, column 1
// English (slot 0) and column 2 German (slot 1). The rows are "Pump" and "Valve", the same in both
// languages at first. Each test begins with the German cell of row 0 current and the grid focused.
class LanguageGridTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(InitWidgetLayer());
        // The handler collects changes and never clears the flag, so a single change during a test
        // is enough to be seen.
        SetDocModifiedHandler([this](int flag) { modified_ = modified_ || flag; });
        ASSERT_EQ(0, P()->AddUserLanguage(nullptr, "English"));
        ASSERT_EQ(1, P()->AddUserLanguage(nullptr, "German"));
        pump_ = P()->AddUserText("Pump", 0);
        valve_ = P()->AddUserText("Valve", 0);
        ASSERT_NE(0u, pump_);
        // The numbers 9612 and 1419 tie this text to the Create and SubclassDlgItem calls below
        // and must stay equal to them.
        AddResourceText("DIALOG 9612 \"Languages\" size=300,160\n"
                        "  LISTCTRL 1419 \"\" ownerdraw showselalways\n"
                        "END\n");
        ASSERT_TRUE(parent_.Create(9612));
        ASSERT_TRUE(grid_.SubclassDlgItem(1419, &parent_));
        grid_.InsertColumn(0, "@", LVCFMT_LEFT, 30);
        // The first argument is the language slot and the second the column, so a slot is always
        // one less than its column here.
        grid_.InsertLanguageColumn(0, 1, "English", LVCFMT_LEFT, 80);
        grid_.InsertLanguageColumn(1, 2, "German", LVCFMT_LEFT, 80);
        int row = 0;
        for (uint32_t index : {pump_, valve_}) {
            grid_.InsertItem(row, std::to_string(index).c_str());
            // The item data, not the number shown in column 0, tells an edit which library text to
            // write. One test puts a wrong index here to have the write refused.
            grid_.SetItemData(row, index);
            grid_.SetItemText(row, 1, Text(index, 0).c_str());
            grid_.SetItemText(row, 2, Text(index, 1).c_str());
            ++row;
        }
        // The dialog is activated before the grid takes the focus, since keyboard focus needs an
        // active window.
        ActivateDialog(&parent_);
        grid_.SelectCell(0, 2);
        grid_.SetFocus();
        PumpWindowMessages();
        // Filling the project may have raised the flag, so it is cleared last and afterwards
        // reflects what the test does.
        modified_ = false;
    }
    // The handler captures this fixture. It is removed last, so a change reported while the
    // windows close still finds it alive.
    void TearDown() override
    {
        parent_.DestroyWindow();
        FlushDeferredDeletes();
        SetDocModifiedHandler(nullptr);
    }
    DProject* P() const { return env_.Get(); }
    // The result of the call is not checked: an index the library lacks leaves the text empty. The
    // wide text can be ignored because both languages are 8-bit.
    CString Text(uint32_t index, int slot) const
    {
        CString text;
        CStringW wide;
        int unicode = 0;
        P()->GetUserText(index, text, wide, unicode, slot);
        return text;
    }
    // An editor lives for one edit, so the widget is looked up anew on each call and is null
    // between edits.
    QWidget* Editor() const { return grid_.GetEditor() ? WidgetOf(grid_.GetEditor()) : nullptr; }
    // The target is chosen once, before the first key. To open the editor by typing, send one
    // character alone and the rest in a second call, as Type("A") and then Type("ir") do.
    void Type(const char* text)
    {
        QWidget* target = Editor() ? Editor() : WidgetOf(&grid_);
        QTest::keyClicks(target, text);
        PumpWindowMessages();
    }

    ScriptedUser user_;
    TextObjectProject env_{TextObjectTerminal::Options{false, true, false}};
    bool modified_ = false;
    uint32_t pump_ = 0;
    uint32_t valve_ = 0;
    CDialog parent_;
    COEListCtrlUniCell grid_;
};

TEST_F(LanguageGridTest, ATypedCharacterOpensTheEditorAndEnterWritesTheLanguagesText)
{
    Type("A");
    ASSERT_NE(nullptr, grid_.GetEditor());
    CString shown;
    grid_.GetEditor()->GetWindowText(shown);
    EXPECT_STREQ("A", shown.c_str());
    int start = 0;
    int end = 0;
    grid_.GetEditor()->GetSel(start, end);
    // If the "A" were selected instead, typing "ir" would replace it and the text would end as
    // "ir", not "Air".
    EXPECT_EQ(1, start) << "the caret stands after the typed character";

    Type("ir");
    PressKey(grid_.GetEditor(), Qt::Key_Return);
    PumpWindowMessages();
    EXPECT_EQ(nullptr, grid_.GetEditor());
    EXPECT_STREQ("Air", Text(pump_, 1).c_str()) << "the German text of the row's index";
    EXPECT_STREQ("Pump", Text(pump_, 0).c_str()) << "the other language keeps its text";
    EXPECT_STREQ("Air", grid_.GetItemText(0, 2).c_str());
    EXPECT_TRUE(modified_);
}

TEST_F(LanguageGridTest, EscapeAndARefusedTextLeaveLibraryAndCell)
{
    Type("X");
    PressKey(grid_.GetEditor(), Qt::Key_Escape);
    PumpWindowMessages();
    EXPECT_EQ(nullptr, grid_.GetEditor());
    EXPECT_STREQ("Pump", Text(pump_, 1).c_str());
    EXPECT_STREQ("Pump", grid_.GetItemText(0, 2).c_str());
    EXPECT_FALSE(modified_);

    // A row whose index the library does not hold: the write is refused.
    grid_.SetItemData(1, 999);
    // Column -1 is no language column, so the current column 2 stays and the edit lands on the
    // German cell of row 1.
    grid_.SelectCell(1, -1);
    grid_.SetFocus();
    Type("Q");
    PressKey(grid_.GetEditor(), Qt::Key_Return);
    PumpWindowMessages();
    EXPECT_EQ(nullptr, grid_.GetEditor()) << "the editor closes all the same";
    EXPECT_STREQ("Valve", grid_.GetItemText(1, 2).c_str());
}

TEST_F(LanguageGridTest, ASecondDoubleClickClosesTheEditorAndWrites)
{
    grid_.StartEdit(0);
    ASSERT_NE(nullptr, grid_.GetEditor());
    CString shown;
    grid_.GetEditor()->GetWindowText(shown);
    EXPECT_STREQ("Pump", shown.c_str()) << "the cell's text, all selected";
    grid_.GetEditor()->SetWindowText("Pumpe");
    // The same call that opened the editor ends the edit when one is running, and it keeps the new
    // text.
    grid_.StartEdit(0);
    PumpWindowMessages();
    EXPECT_EQ(nullptr, grid_.GetEditor());
    EXPECT_STREQ("Pumpe", Text(pump_, 1).c_str());
}

// The keys as the display delivers them, each with its text: a letter
// beyond ASCII opens the editor as itself, Backspace and Delete edit there
// and open nothing on the grid, Return writes the text; a letter that the
// code pages of the 8-bit language lack is refused with a word, typed,
// pasted or opening the editor.
TEST_F(LanguageGridTest, DisplayKeysEditTheCellAndALetterThePagesLackIsRefused)
{
    QWidget* grid = WidgetOf(&grid_);
    // On a real display these keys arrive with control characters as their text, which must not be
    // taken for typed letters.
    for (int key : {Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Tab}) {
        SendDisplayKey(grid, key);
        EXPECT_EQ(nullptr, grid_.GetEditor()) << key;
    }
    // The count is kept as a starting value, so the checks below compare differences.
    const unsigned long beeps = GetMessageBeepCount();
    // The euro sign exists in page 1252 but not in page 850, and the Cyrillic letter in neither. A
    // letter must fit both pages to be accepted.
    for (const char* lacking : {"€", "д"}) {
        TypeDisplayText(grid, QString::fromUtf8(lacking));
        EXPECT_EQ(nullptr, grid_.GetEditor()) << lacking;
        EXPECT_TRUE(QToolTip::text().contains(QString::fromUtf8(lacking))) << lacking;
    }
    EXPECT_EQ(GetMessageBeepCount(), beeps + 2);

    TypeDisplayText(grid, QString::fromUtf8("Ä"));
    ASSERT_NE(nullptr, grid_.GetEditor());
    QWidget* editor = Editor();
    TypeDisplayText(editor, "rger");
    EXPECT_EQ(QString::fromUtf8("Ärger"), qobject_cast<QLineEdit*>(editor)->text());
    // Byte 80 hex is the euro sign in Windows page 1252, so the paste brings a letter that page
    // 850 lacks.
    SetClipboardText("\x80");
    SendDisplayKey(editor, Qt::Key_V, Qt::ControlModifier);
    TypeDisplayText(editor, QString::fromUtf8("д"));
    EXPECT_EQ(GetMessageBeepCount(), beeps + 4) << "the euro sign pasted, the Cyrillic letter typed";
    QToolTip::hideText();
    // Home and Delete take "Ä" from "Ärger", then End and Backspace take the last "r", which
    // leaves "rge".
    for (int key : {Qt::Key_Home, Qt::Key_Delete, Qt::Key_End, Qt::Key_Backspace})
        SendDisplayKey(editor, key);
    EXPECT_EQ(QString::fromUtf8("rge"), qobject_cast<QLineEdit*>(editor)->text());
    SendDisplayKey(editor, Qt::Key_Return);
    PumpWindowMessages();
    EXPECT_EQ(nullptr, grid_.GetEditor());
    EXPECT_STREQ("rge", Text(pump_, 1).c_str());

    // A letter of the pages opens the editor and is stored in the OEM page.
    TypeDisplayText(grid, QString::fromUtf8("Ö"));
    ASSERT_NE(nullptr, grid_.GetEditor());
    // Return follows at once, so the single letter replaces the whole of "rge".
    SendDisplayKey(Editor(), Qt::Key_Return);
    PumpWindowMessages();
    EXPECT_STREQ("\x99", Text(pump_, 1).c_str()) << "Ö in page 850";
}

TEST_F(LanguageGridTest, TheEditorTakesAtMostItsLimit)
{
    grid_.StartEdit(0);
    ASSERT_NE(nullptr, grid_.GetEditor());
    // The editor is emptied so that the count starts at zero. The 160 keys show the limit as long
    // as kMaxCellText is below that number.
    grid_.GetEditor()->SetWindowText("");
    Type(std::string(160, 'x').c_str());
    CString shown;
    grid_.GetEditor()->GetWindowText(shown);
    EXPECT_EQ(COEListCtrlUniCell::kMaxCellText, shown.GetLength());
}

TEST_F(LanguageGridTest, TheFocusMovingAwayEndsTheEditWithItsText)
{
    Type("B");
    ASSERT_NE(nullptr, grid_.GetEditor());
    // The editor ends from its own focus handler; it is deleted after.
    parent_.SetFocus();
    WidgetOf(&parent_)->setFocus();
    // No Return is sent: losing the focus stores the text, unlike Escape, which drops it.
    PumpWindowMessages();
    EXPECT_EQ(nullptr, grid_.GetEditor());
    EXPECT_STREQ("B", Text(pump_, 1).c_str());
}

TEST_F(LanguageGridTest, ACellScrolledOutToTheLeftIsScrolledInBeforeTheEditorOpens)
{
    grid_.SetColumnWidth(0, 400);
    grid_.SetColumnWidth(1, 400);
    // Column 1 begins at 400, so this scroll carries its left edge out of view. The ASSERT below
    // makes sure of that before the edit starts.
    grid_.Scroll(CSize(700, 0));
    CRect cell;
    ASSERT_TRUE(grid_.GetSubItemRect(0, 1, LVIR_BOUNDS, cell));
    ASSERT_LT(cell.left, 0);
    grid_.SelectCell(0, 1);
    ASSERT_NE(nullptr, grid_.BeginEdit(0, 1, 150, 0));
    ASSERT_TRUE(grid_.GetSubItemRect(0, 1, LVIR_BOUNDS, cell));
    EXPECT_EQ(0, cell.left);
    grid_.EndEdit(false);
}

TEST_F(LanguageGridTest, TheCurrentColumnStaysForColumnsOutsideTheLanguages)
{
    // Column 0 holds the index, 3 lies past the last column and -1 is none, so the call answers
    // with the unchanged column 2. The 2 in the list is the current column itself.
    for (int column : {0, 3, 2, -1})
        EXPECT_EQ(2, grid_.SetCurrentColumn(column)) << column;
    EXPECT_EQ(1, grid_.SetCurrentColumn(1));
    EXPECT_EQ(0, grid_.GetColumnLanguage(1));
    EXPECT_EQ(1, grid_.GetColumnLanguage(2));
}

TEST_F(LanguageGridTest, TheCurrentCellIsFramedTheOthersLinedAndTheIndexAHeading)
{
    const QImage image = GrabWindow(&grid_);
    const CPoint origin = grid_.GetRowsOrigin();
    // Cell rectangles count from the origin of the rows, so that origin is added to reach the
    // image. Setting the alpha bits makes a pixel comparable with a qRgb value, which is opaque.
    auto pixel = [&](int x, int y) { return image.pixel(origin.x + x, origin.y + y) | 0xFF000000u; };
    // A COLORREF keeps red in its lowest byte while qRgb keeps blue there, so the colour is
    // rebuilt from its parts.
    auto rgb = [](int index) {
        const COLORREF c = GetSysColor(index);
        return qRgb(GetRValue(c), GetGValue(c), GetBValue(c));
    };
    CRect current;
    ASSERT_TRUE(grid_.GetSubItemRect(0, 2, LVIR_BOUNDS, current));
    const int middle = current.top + current.Height() / 2;
    EXPECT_EQ(rgb(COLOR_WINDOWTEXT), pixel(current.left, middle)) << "the current cell's frame, outer pixel";
    EXPECT_EQ(rgb(COLOR_WINDOWTEXT), pixel(current.left + 1, middle)) << "and its inner pixel";
    CRect other;
    ASSERT_TRUE(grid_.GetSubItemRect(0, 1, LVIR_BOUNDS, other));
    // The right and bottom of a rectangle lie just outside it, so subtracting 2 gives the last
    // pixel but one, where the line is drawn.
    EXPECT_EQ(rgb(COLOR_3DLIGHT), pixel(other.left + 40, other.bottom - 2)) << "a light line along the bottom";
    EXPECT_EQ(rgb(COLOR_3DLIGHT), pixel(other.right - 2, middle)) << "and up the right edge";
    // Pixel 27 is inside the 30 wide column and well to the right of its short, left-aligned
    // number.
    EXPECT_EQ(rgb(COLOR_BTNFACE), pixel(27, middle)) << "column 0 is a heading";
}

} // namespace
