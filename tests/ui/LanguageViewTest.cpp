// The application languages view, reached from the language tool bar's
// Edit and driven through its widgets: the columns of the user and the
// system languages, the row of index 0, a Unicode language and its size,
// a cell edited in place and saved, and the Find dialog over the grid.
#include "platform/base/Profile.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageLoop.h"
#include "platform/ui/QtWindow.h"
#include "project/DProject.h"
#include "project/DTextLibrary.h"
#include "project/DUnicodeCharacters.h"
#include "tests/support/MenuPick.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TestProject.h"
#include "tests/support/WidgetTest.h"
#include "ui/shell/Accessors.h"
#include "ui/shell/CMainFrame.h"
#include "ui/shell/CZPMdiChildWnd.h"
#include "ui/shell/CZPWinDoc.h"
#include "ui/shell/ShellCommands.h"
#include "ui/shell/ViewManager.h"
#include "ui/views/CSearchView.h"
#include "ui/views/CViewTextLanguageLibrary.h"

#include <QLineEdit>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// These tests drive the view inside the running program. SetUp makes a project without languages,
// and a test that needs them calls TwoLanguages() and then Open(), in that order, so that the view
// is built with the language columns. RowOf() turns a text index into a grid row. Find() prepares
// the search dialog, and the test starts each search itself with OnNext().
class LanguageViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(run_.Start());
        QWidget* top = WidgetOf(GetMainFrame());
        // Keys and focus reach the widgets reliably when the window is active, so the test waits
        // for that and stops if it never happens.
        top->show();
        top->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(top));
        // A model with languages, with the test driver.
        ASSERT_TRUE(WriteProfileString("General", "Terminal", "VOXK700_600"));
        // These entries are written before NewProject, so the project is made with them in place.
        ASSERT_TRUE(WriteProfileString("General", "UnicodeFontFaceName", "DejaVu Sans"));
        TestProjectEnvironment::Selection().WriteDefault();
        run_.NewProject();
        doc_ = GetActiveChildDocument();
        ASSERT_NE(doc_, nullptr);
    }
    // The project is read through doc_ on each call, so after a document is reopened the helpers
    // follow the new one.
    DProject* P() { return doc_->GetProject(); }
    // English "Pump", "Valve"; German "Pumpe", "Ventil".
    void TwoLanguages()
    {
        // The slot numbers are asserted because the tests use 0 for English and 1 for German as
        // plain numbers. A failed ASSERT leaves this helper alone, so the calling test still goes
        // on.
        ASSERT_EQ(0, P()->AddUserLanguage(nullptr, "English"));
        ASSERT_EQ(1, P()->AddUserLanguage(nullptr, "German"));
        // The texts of a message table: a save keeps the entries that
        // the project's texts refer to.
        auto* table = new DTextLibraryTable;
        table->m_No.SetValue(5);
        // The pointers let one loop fill both members. A library index can be read once SetText
        // has put the English text into slot 0, so the order inside the loop matters.
        uint32_t* indexes[] = {&pump_, &valve_};
        const char* texts[] = {"Pump", "Valve"};
        for (int i = 0; i < 2; ++i) {
            auto* text = new DTextLibraryText;
            text->SetIndex(uint32_t(i + 1));
            text->m_Text.SetText(texts[i], 0);
            *indexes[i] = text->m_Text.GetLibIndex();
            table->Add(text);
        }
        P()->GetTextLibrary()->AddTail(table);
        // German is written separately under the same index, so each row has two different words
        // that a search can tell apart.
        ASSERT_TRUE(P()->SetUserText(pump_, "Pumpe", 1));
        ASSERT_TRUE(P()->SetUserText(valve_, "Ventil", 1));
    }
    // The view is opened by the command, as a user would, and then looked up. The result is null
    // when no such view came up, so callers check it before use.
    CViewTextLanguageLibrary* Open()
    {
        GetMainFrame()->SendMessage(WM_COMMAND, ID_EDIT_LANGUAGES);
        PumpWindowMessages();
        return dynamic_cast<CViewTextLanguageLibrary*>(FindView(VIEW_LANGUAGE_LIBRARY, 0));
    }
    static std::vector<std::string> Headings(CViewTextLanguageLibrary* view)
    {
        std::vector<std::string> headings;
        COEListCtrlUniCell& grid = view->GetGrid();
        for (int c = 0; c < grid.GetColumnCount(); ++c)
            headings.emplace_back(grid.GetColumnHeading(c).c_str());
        return headings;
    }
    // Rows and text indexes are different numbers, so the row is found by the index kept in the
    // item data. The result is -1 when the grid does not show that text.
    static int RowOf(CViewTextLanguageLibrary* view, uint32_t index)
    {
        COEListCtrlUniCell& grid = view->GetGrid();
        for (int row = 0; row < grid.GetItemCount(); ++row)
            if (grid.GetItemData(row) == index)
                return row;
        return -1;
    }
    static std::vector<std::string> Column(CViewTextLanguageLibrary* view, int column)
    {
        std::vector<std::string> cells;
        COEListCtrlUniCell& grid = view->GetGrid();
        for (int row = 0; row < grid.GetItemCount(); ++row)
            cells.emplace_back(grid.GetItemText(row, column).c_str());
        return cells;
    }
    // This reads the 8-bit text, which stays empty for an index that is not there. Texts of a
    // Unicode language are read from the grid instead.
    CString Text(uint32_t index, int slot)
    {
        CString text;
        CStringW wide;
        int unicode = 0;
        P()->GetUserText(index, text, wide, unicode, slot);
        return text;
    }
    // The dialog is opened and filled, but nothing is searched until the caller runs OnNext().
    // Each call sets the text, the language box and the direction. Match case and whole words keep
    // their earlier state, so a test must reset those itself. The result is null when the command
    // brought up no dialog.
    CSearchView* Find(const char* text, bool languageOnly = false, bool up = false)
    {
        GetMainFrame()->SendMessage(WM_COMMAND, ID_FIND);
        PumpWindowMessages();
        CSearchView* search = GetMainFrame()->GetSearchView();
        if (!search)
            return nullptr;
        search->SetDlgItemText(CSearchView::IDC_TEXT, text);
        search->CheckDlgButton(CSearchView::IDC_CURRENT_LANGUAGE, languageOnly ? BST_CHECKED : BST_UNCHECKED);
        search->SendMessage(WM_COMMAND, up ? CSearchView::IDC_UP : CSearchView::IDC_DOWN);
        return search;
    }

    TestProjectEnvironment env_;
    ProgramRun run_;
    ScriptedUser user_;
    ScriptedDialogs dialogs_;
    CZPWinDoc* doc_ = nullptr;
    uint32_t pump_ = 0;
    uint32_t valve_ = 0;
};

// The Functions menu's language entries follow the rule of the language
// tool bar's buttons: with languages defined they run from the menu.
TEST_F(LanguageViewTest, TheFunctionsMenuOpensTheLanguagesLikeTheToolBar)
{
    // The languages must exist before the menu is used, since its entries depend on them.
    TwoLanguages();
    PickProjectMenu({"&Functions", "M&ulti language", "&Edit"});
    EXPECT_NE(FindView(VIEW_LANGUAGE_LIBRARY, 0), nullptr);
}

TEST_F(LanguageViewTest, WithoutLanguagesTheGridShowsOnlyTheIndex)
{
    // The view is opened by a direct call here and not by the command that Open() sends.
    ASSERT_TRUE(OpenTextLanguageLibraryView());
    auto* view = dynamic_cast<CViewTextLanguageLibrary*>(FindView(VIEW_LANGUAGE_LIBRARY, 0));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(Headings(view), std::vector<std::string>{"@"});
    // With no language column there is no current language whose size could be shown.
    EXPECT_EQ(view->GetDlgItem(CViewTextLanguageLibrary::IDC_SIZE)->GetWindowText(), "");
}

TEST_F(LanguageViewTest, UserAndSystemTextsShowTheirOwnLanguagesAndRows)
{
    TwoLanguages();
    // System texts 0 "Ready" and 1 "Error".
    DTextLibraryTable source(1);
    // The system texts start at index 0, while the user texts leave that index out. The checks
    // below rest on this difference.
    for (uint32_t index : {0u, 1u}) {
        auto* text = new DTextLibraryTextLang;
        text->SetIndex(index);
        text->m_Text.SetText(index == 0 ? "Ready" : "Error");
        source.Add(text);
    }
    // A number of 0 or more is the slot of the new system language; a negative one means that it
    // was not added.
    ASSERT_GE(P()->AddSystemLanguage(&source, "English"), 0);
    CViewTextLanguageLibrary* view = Open();
    ASSERT_NE(view, nullptr) << "Edit of the language tool bar";
    EXPECT_EQ(view->GetParentFrame()->GetWindowText(), doc_->GetTitle() + ":Application languages");
    EXPECT_EQ(Headings(view), (std::vector<std::string>{"@", "English", "German"}));
    const std::vector<std::string> indexes = Column(view, 0);
    // The indexes are compared as the text shown in column 0, so an index such as "10" does not
    // count as "0".
    EXPECT_EQ(std::count(indexes.begin(), indexes.end(), "0"), 0) << "index 0 is not a user text";
    ASSERT_GE(RowOf(view, pump_), 0);
    ASSERT_GE(RowOf(view, valve_), 0);
    EXPECT_EQ(view->GetGrid().GetItemText(RowOf(view, pump_), 2), "Pumpe");
    EXPECT_EQ(view->GetGrid().GetItemText(RowOf(view, valve_), 2), "Ventil");

    // The project has one system language, so the German column must vanish when the view changes
    // over and come back with the user texts.
    QTest::mouseClick(FindControl(view, CViewTextLanguageLibrary::IDC_SYSTEM_TEXTS), Qt::LeftButton);
    PumpWindowMessages();
    EXPECT_EQ(Headings(view), (std::vector<std::string>{"@", "English"}));
    EXPECT_EQ(Column(view, 0), (std::vector<std::string>{"0", "1"})) << "the system texts show index 0";
    EXPECT_EQ(Column(view, 1), (std::vector<std::string>{"Ready", "Error"}));
    QTest::mouseClick(FindControl(view, CViewTextLanguageLibrary::IDC_USER_TEXTS), Qt::LeftButton);
    PumpWindowMessages();
    EXPECT_EQ(Headings(view), (std::vector<std::string>{"@", "English", "German"}));
}

TEST_F(LanguageViewTest, AUnicodeLanguageShowsWideTextsAndCountsTheGlyphsInItsSize)
{
    TwoLanguages();
    DTextLibraryTable* german = P()->GetUserLanguageTable(1);
    // The language is made Unicode before its wide text is stored and before the view opens, so
    // the grid builds the column as a Unicode one.
    german->SetUnicode(1);
    ASSERT_TRUE(P()->SetUserTextW(pump_, CStringW(u"\u03a0\u03bf\u03bc\u03c0\u03b1"), 1));
    CViewTextLanguageLibrary* view = Open();
    ASSERT_NE(view, nullptr);
    COEListCtrlUniCell& grid = view->GetGrid();
    // The argument is the language slot, not the grid column: German is slot 1 but stands in
    // column 2.
    EXPECT_TRUE(grid.IsColumnUnicode(1));
    const int row = RowOf(view, pump_);
    EXPECT_EQ(grid.GetUnicodeText(row, 2), CStringW(u"\u03a0\u03bf\u03bc\u03c0\u03b1"));
    // Going through the English cell first makes the step to German a change of language, after
    // which the size must be that of German.
    grid.SelectCell(row, 1);
    grid.SelectCell(row, 2);
    PumpWindowMessages();
    // The glyphs the project holds for its Unicode texts count towards the size. Both figures are
    // cut down to whole kB, so 2047 bytes would show as 1.
    const long used = long(german->GetSize()) + long(P()->GetUnicodeCharacters()->GetSize());
    const std::string expected =
        "Size " + std::to_string(used / 1024) + "/" + std::to_string(german->GetMaxLanguageSize() / 1024) + " kB";
    EXPECT_EQ(view->GetDlgItem(CViewTextLanguageLibrary::IDC_SIZE)->GetWindowText(), expected.c_str());

    // Find on the Unicode cell: its text comes up in the window's 16-bit
    // editor, and a 16-bit text typed there is found in that column.
    GetMainFrame()->SendMessage(WM_COMMAND, ID_FIND);
    PumpWindowMessages();
    CSearchView* search = GetMainFrame()->GetSearchView();
    ASSERT_NE(search, nullptr);
    CUniEdit* inner = search->GetTextEdit().GetInnerEditor();
    ASSERT_NE(inner, nullptr) << "no 16-bit editor";
    auto* typed = qobject_cast<QLineEdit*>(WidgetOf(inner));
    // The editor's widget may be the line edit itself or may contain it, so both cases are tried.
    if (!typed)
        typed = WidgetOf(inner)->findChild<QLineEdit*>();
    ASSERT_NE(typed, nullptr);
    EXPECT_EQ(typed->text(), QString::fromUtf16(u"\u03a0\u03bf\u03bc\u03c0\u03b1"));
    typed->clear();
    // These are the second and third letters of the Greek word, so the search must match inside a
    // text.
    typed->insert(QString::fromUtf16(u"\u03bf\u03bc"));
    // The search starts below the wanted row in the same column, so it has to go on past the end
    // of the grid to find it.
    grid.SelectCell(RowOf(view, valve_), 2);
    search->OnNext();
    EXPECT_EQ(grid.GetFocusedRow(), row);
    EXPECT_EQ(grid.GetCurrentColumn(), 2);
    EXPECT_EQ(search->GetRequest().wideText, CStringW(u"\u03bf\u03bc"));
}

TEST_F(LanguageViewTest, ACellEditedInPlaceIsStoredAndSaved)
{
    TwoLanguages();
    CViewTextLanguageLibrary* view = Open();
    ASSERT_NE(view, nullptr);
    COEListCtrlUniCell& grid = view->GetGrid();
    const int row = RowOf(view, valve_);
    grid.SelectCell(row, 2);
    grid.SetFocus();
    PumpWindowMessages();

    // Escape drops a running edit.
    PressKey(&grid, Qt::Key_Return);
    ASSERT_NE(grid.GetEditor(), nullptr);
    QTest::keyClicks(WidgetOf(grid.GetEditor()), "Hahn");
    PressKey(grid.GetEditor(), Qt::Key_Escape);
    PumpWindowMessages();
    EXPECT_EQ(grid.GetEditor(), nullptr);
    EXPECT_EQ(Text(valve_, 1), "Ventil");

    // The closed editor had the focus, so the grid takes it back before the next key. F2 opens the
    // editor just as Return did above.
    grid.SetFocus();
    PressKey(&grid, Qt::Key_F2);
    ASSERT_NE(grid.GetEditor(), nullptr);
    // The editor opens with the cell's text. Emptying it keeps "Klappe" from being added to
    // "Ventil".
    grid.GetEditor()->SetWindowText("");
    QTest::keyClicks(WidgetOf(grid.GetEditor()), "Klappe");
    PressKey(grid.GetEditor(), Qt::Key_Return);
    PumpWindowMessages();
    // The library, the cell and the document's modified state are checked apart, as each could be
    // wrong while the others are right.
    EXPECT_EQ(Text(valve_, 1), "Klappe");
    EXPECT_EQ(grid.GetItemText(row, 2), "Klappe");
    EXPECT_TRUE(doc_->IsModified());

    const CString path((run_.Folder() / "languages.zpa").string().c_str());
    ASSERT_TRUE(doc_->DoSave(path, TRUE));
    // The document has just been saved, so closing it has no change left to ask about. From here
    // until doc_ is set again, neither P() nor Text() may be used, and view, grid and row belong
    // to the closed window.
    GetActiveChildFrame()->SendMessage(WM_CLOSE);
    PumpWindowMessages();
    // Widgets waiting to be deleted are removed now, so the view found later is the one of the
    // reopened document.
    FlushDeferredDeletes();
    doc_ = dynamic_cast<CZPWinDoc*>(run_.App().OpenDocumentFile(path.c_str()));
    ASSERT_NE(doc_, nullptr);
    // The text survives the file because the message table still refers to its index.
    EXPECT_EQ(Text(valve_, 1), "Klappe");
    view = Open();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetGrid().GetItemText(RowOf(view, valve_), 2), "Klappe");
}

TEST_F(LanguageViewTest, FindWalksTheGridThroughTheFindDialog)
{
    TwoLanguages();
    CViewTextLanguageLibrary* view = Open();
    ASSERT_NE(view, nullptr);
    COEListCtrlUniCell& grid = view->GetGrid();
    const int pump = RowOf(view, pump_);
    const int valve = RowOf(view, valve_);
    // The upward search at the end expects to land on this row because it is the last one, so the
    // order is made sure of here.
    ASSERT_EQ(valve, grid.GetItemCount() - 1) << "the last text";
    grid.SelectCell(pump, 1);
    EXPECT_TRUE(GetMainFrame()->CanFind()) << "Edit > Find is offered";

    // The lower-case word finds "Ventil" because match case is off. The walk leaves the English
    // column and goes on in the German one.
    CSearchView* search = Find("ventil");
    ASSERT_NE(search, nullptr);
    search->OnNext();
    EXPECT_EQ(grid.GetFocusedRow(), valve);
    EXPECT_EQ(grid.GetCurrentColumn(), 2) << "found in the second language";

    // Match case: "ventil" is not "Ventil".
    grid.SelectCell(pump, 1);
    // The boxes keep their state from one search to the next, so each part of this test clears the
    // box it set before the next part begins.
    search->CheckDlgButton(CSearchView::IDC_MATCH_CASE, BST_CHECKED);
    search->OnNext();
    EXPECT_EQ(grid.GetFocusedRow(), pump) << "nothing found: the cell stays";
    EXPECT_EQ(grid.GetCurrentColumn(), 1);
    search->CheckDlgButton(CSearchView::IDC_MATCH_CASE, BST_UNCHECKED);

    // Whole words: "Pump" is a word of English row 0 only.
    search->SetDlgItemText(CSearchView::IDC_TEXT, "Pump");
    search->CheckDlgButton(CSearchView::IDC_WHOLE_WORD, BST_CHECKED);
    // The start is the German "Pumpe", which contains the word but is not equal to it. The walk
    // passes "Ventil", comes round to the English column and stops at "Pump".
    grid.SelectCell(pump, 2);
    search->OnNext();
    EXPECT_EQ(grid.GetFocusedRow(), pump);
    EXPECT_EQ(grid.GetCurrentColumn(), 1) << "not \"Pumpe\"";
    search->CheckDlgButton(CSearchView::IDC_WHOLE_WORD, BST_UNCHECKED);

    // The current language only: one pass over English, then nothing.
    search->SetDlgItemText(CSearchView::IDC_TEXT, "Ventil");
    // "Ventil" exists in German alone, so a search kept to English finds nothing and the current
    // cell must stay where it was.
    search->CheckDlgButton(CSearchView::IDC_CURRENT_LANGUAGE, BST_CHECKED);
    grid.SelectCell(pump, 1);
    search->OnNext();
    EXPECT_EQ(grid.GetFocusedRow(), pump);
    EXPECT_EQ(grid.GetCurrentColumn(), 1);
    search->CheckDlgButton(CSearchView::IDC_CURRENT_LANGUAGE, BST_UNCHECKED);

    // Up from the first row of German wraps to the last row of English.
    search->SetDlgItemText(CSearchView::IDC_TEXT, "Valve");
    // The direction is changed by the command its button sends, and the dialog keeps it for the
    // search that follows.
    search->SendMessage(WM_COMMAND, CSearchView::IDC_UP);
    // Nothing lies above row 0 in the German column, so the upward walk continues at the bottom of
    // the English one, where "Valve" stands.
    grid.SelectCell(0, 2);
    search->OnNext();
    EXPECT_EQ(grid.GetFocusedRow(), valve);
    EXPECT_EQ(grid.GetCurrentColumn(), 1);
}

} // namespace
