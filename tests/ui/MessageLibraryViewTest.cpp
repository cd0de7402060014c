// The message library views, reached from the Functions menu and driven
// through their widgets: a library added under a free number, Update for
// the selected number, Edit... into the library's texts, the number the
// field refuses, two selected rows, a full library, a deleted library
// closing its texts' view, pasted texts overwriting, the name's limit, and
// the libraries saved with the project.
#include "docmodel/EditionTexts.h"
#include "encoders/TOTextLibrary.h"
#include "platform/base/MessageBox.h"
#include "platform/base/Profile.h"
#include "platform/ui/COEListCtrl.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageLoop.h"
#include "platform/ui/QtWindow.h"
#include "project/DProject.h"
#include "project/DTextLibrary.h"
#include "terminals/EncoderFactory.h"
#include "terminals/TerminalRegistry.h"
#include "tests/support/FakeClock.h"
#include "tests/support/MenuPick.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TestProject.h"
#include "tests/support/WidgetTest.h"
#include "ui/shell/Accessors.h"
#include "ui/shell/CMainFrame.h"
#include "ui/shell/CZPMdiChildWnd.h"
#include "ui/shell/CZPWinDoc.h"
#include "ui/shell/ViewManager.h"
#include "ui/views/CViewTextLibrary.h"
#include "ui/views/CViewTextLibraryTable.h"

#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The most texts a library of the model takes, as the test sets it.
int messageLibraryViewMost = 512;
// Reads the limit from the global at each call, so a test can change it while a view is open. The
// inherited constructors let the factory in SetUp build it from a terminal.
class MessageLibraryViewEncoder : public TOTextLibraryTable {
public:
    using TOTextLibraryTable::TOTextLibraryTable;
    int GetMaxTexts() override { return messageLibraryViewMost; }
};

class MessageLibraryViewTerminal : public ProjectTestTerminal {
public:
    explicit MessageLibraryViewTerminal(int id) : ProjectTestTerminal(id)
    {
        // Encoders are chosen by class name, so this string must equal the one SetUp registers the
        // factory under.
        SetEncoderClass(ENC_TextLibraryTable, "MessageLibraryViewEncoder");
        SetEncoderClass(ENC_TextLibraryText, "TOTextLibraryText");
    }
};

// Runs the program with a new project on the test terminal. Tests prepare and check the model
// through Library, Table and AddTable, and work the views through Open, TableView, Rows and Click.
class MessageLibraryViewTest : public ::testing::Test {
protected:
    MessageLibraryViewTest() { SetProfileKey(GetBrandString(18), "Panelforge"); }
    void SetUp() override
    {
        // The global outlives a test, and one test leaves it at 4, so each test sets it back
        // first.
        messageLibraryViewMost = 512;
        // The factory and the terminal class are registered before the program starts and a
        // project is made, so both names are known when they are looked up.
        RegisterEncoderFactory("MessageLibraryViewEncoder",
                               [](Terminal* t) -> TObject* { return new MessageLibraryViewEncoder(t); });
        RegisterTestTerminalClass<MessageLibraryViewTerminal>();
        ASSERT_TRUE(run_.Start());
        QWidget* top = WidgetOf(GetMainFrame());
        top->show();
        top->activateWindow();
        // The tests check which control has the focus, and that needs an active window.
        ASSERT_TRUE(QTest::qWaitForWindowActive(top));
        run_.NewProject();
        doc_ = GetActiveChildDocument();
        ASSERT_NE(doc_, nullptr);
    }

    CViewTextLibrary* Open()
    {
        PickProjectMenu({"&Functions", "&Message library..."});
        return dynamic_cast<CViewTextLibrary*>(FindView(VIEW_MESSAGE_LIBRARY, 0));
    }
    // Goes through doc_ at each call, so it follows doc_ when a test reopens the project.
    DTextLibrary* Library() { return doc_->GetProject()->GetTextLibrary(); }
    DTextLibraryTable* Table(unsigned number)
    {
        // Turns the library's number into its position in the model; a negative position means
        // there is no such library, and the result is null.
        const int at = Library()->IndexOfTable(number);
        return at >= 0 ? Library()->GetTableAt(at) : nullptr;
    }
    // The local table only carries number and name. The texts go into the table that
    // FindOrInsertTable returns, numbered from 1: texts = 3 gives "Text 1" to "Text 3". If no
    // table comes back, the loop is skipped and the result is null.
    DTextLibraryTable* AddTable(unsigned number, const char* name, int texts = 0)
    {
        DTextLibraryTable table;
        table.m_No.SetValue(int(number));
        table.m_Descr.SetText(name);
        DTextLibraryTable* added = Library()->FindOrInsertTable(&table);
        for (int i = 1; added && i <= texts; ++i) {
            DTextLibraryText text;
            text.SetIndex(uint32_t(i));
            text.m_Text.SetText(("Text " + std::to_string(i)).c_str(), 1);
            added->FindOrAddText(&text);
        }
        return added;
    }
    // Joins the first two columns with a space, so library 3 named Errors reads "3 Errors".
    static std::vector<std::string> Rows(CFormViewGeneral* view)
    {
        std::vector<std::string> rows;
        COEListCtrl* list = view->GetListCtrl();
        for (int row = 0; row < list->GetItemCount(); ++row)
            rows.push_back(std::string(list->GetItemText(row, 0).c_str()) + " " + list->GetItemText(row, 1).c_str());
        return rows;
    }
    static bool Enabled(CWnd* view, int id) { return view->GetDlgItem(id)->IsWindowEnabled() != FALSE; }
    // DM_GETDEFID answers with the button's id in the low word and a flag in the high word, so the
    // flag is masked off.
    static int DefaultButton(CWnd* view) { return int(view->SendMessage(DM_GETDEFID) & 0xFFFF); }
    // Clicks the real widget, then pumps the messages, so that views opened or closed by the click
    // are up to date when the caller looks.
    static void Click(CWnd* parent, int id)
    {
        QTest::mouseClick(FindControl(parent, id), Qt::LeftButton);
        PumpWindowMessages();
    }
    CViewTextLibraryTable* TableView(unsigned number)
    {
        return dynamic_cast<CViewTextLibraryTable*>(FindView(VIEW_MESSAGE_LIBRARY_TABLE, int(number)));
    }

    // Members are destroyed in reverse order: the scripted answers go before the program run, and
    // the clock goes last.
    FakeClock clock_;
    TestProjectEnvironment env_;
    ProgramRun run_;
    ScriptedUser user_;
    ScriptedDialogs dialogs_;
    CZPWinDoc* doc_ = nullptr;
};

TEST_F(MessageLibraryViewTest, ALibraryAndItsTextAreAddedEditedAndSaved)
{
    CViewTextLibrary* view = Open();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetParentFrame()->GetWindowText(), doc_->GetTitle() + ":Message library");
    // Cleared here so that the IsModified check below can only be met by the steps in between.
    doc_->SetModifiedFlag(FALSE);

    TypeInto(view, CViewTextLibrary::IDC_NUMBER, "3");
    TypeInto(view, CViewTextLibrary::IDC_NAME, "Errors");
    EXPECT_TRUE(Enabled(view, CTextLibraryFormView::IDC_ADD));
    EXPECT_FALSE(Enabled(view, CTableFormView::IDC_UPDATE));
    EXPECT_EQ(DefaultButton(view), CTextLibraryFormView::IDC_ADD);
    Click(view, CTextLibraryFormView::IDC_ADD);
    ASSERT_NE(Table(3), nullptr);
    EXPECT_STREQ(Table(3)->m_Descr.GetText().c_str(), "Errors");
    EXPECT_EQ(Rows(view), std::vector<std::string>{"3 Errors"});
    EXPECT_EQ(view->GetListCtrl()->GetSingleSelection(), 0);
    EXPECT_TRUE(doc_->IsModified());

    // The selected library's own number offers Update instead.
    TypeInto(view, CViewTextLibrary::IDC_NUMBER, "4");
    EXPECT_TRUE(Enabled(view, CTextLibraryFormView::IDC_ADD));
    TypeInto(view, CViewTextLibrary::IDC_NUMBER, "3");
    EXPECT_FALSE(Enabled(view, CTextLibraryFormView::IDC_ADD));
    EXPECT_TRUE(Enabled(view, CTableFormView::IDC_UPDATE));
    EXPECT_EQ(DefaultButton(view), CTableFormView::IDC_UPDATE);

    Click(view, CTextLibraryFormView::IDC_EDIT_TABLE);
    CViewTextLibraryTable* texts = TableView(3);
    ASSERT_NE(texts, nullptr);
    EXPECT_EQ(texts->GetParentFrame()->GetWindowText(), doc_->GetTitle() + ":Message library 3 (Errors)");
    TypeInto(texts, CViewTextLibraryTable::IDC_NUMBER, "10");
    TypeInto(texts, CViewTextLibraryTable::IDC_TEXT, "Overflow");
    EXPECT_EQ(DefaultButton(texts), CTextLibraryFormView::IDC_ADD);
    Click(texts, CTextLibraryFormView::IDC_ADD);
    EXPECT_EQ(Rows(texts), std::vector<std::string>{"10 Overflow"});

    const std::string path = (run_.Folder() / "library.zpa").string();
    // The answer is queued before the command, because the dialog opens and closes inside
    // SendMessage. The handler holds path by reference, so path must live until then.
    dialogs_.Expect(AFX_IDD_FILESAVE, IDOK,
                    [&](CDialog& d) { static_cast<CFileDialog&>(d).SetFileNameText(path.c_str()); });
    GetMainFrame()->SendMessage(WM_COMMAND, ID_FILE_SAVE);
    PumpWindowMessages();
    doc_->OnCloseDocument();
    PumpWindowMessages();
    // The views of the closed document are finished with here, so view, texts and doc_ are all
    // assigned anew before their next use.
    FlushDeferredDeletes();
    doc_ = dynamic_cast<CZPWinDoc*>(run_.App().OpenDocumentFile(path.c_str()));
    ASSERT_NE(doc_, nullptr);
    view = Open();
    ASSERT_NE(view, nullptr);
    // These rows come from the saved file, as the document was closed and opened again.
    EXPECT_EQ(Rows(view), std::vector<std::string>{"3 Errors"});
    view->GetListCtrl()->ClickRow(0);
    // Qt item views take mouse events on their viewport, so the double click is sent there; the
    // point lies near the top left corner, in row 0.
    QTest::mouseDClick(WidgetOf(view->GetListCtrl())->findChild<QWidget*>("qt_scrollarea_viewport"), Qt::LeftButton,
                       Qt::NoModifier, QPoint(10, 5));
    PumpWindowMessages();
    texts = TableView(3);
    ASSERT_NE(texts, nullptr) << "a double click opens the texts";
    EXPECT_EQ(Rows(texts), std::vector<std::string>{"10 Overflow"});
}

// Texts added one after the other as the user types them: after Add the
// text field is empty, so that the next text typed into it is the next
// text alone; the added text's row is in sight.
TEST_F(MessageLibraryViewTest, AfterAddTheTextFieldIsEmptyForTheNextText)
{
    // Added before the view opens, so that the list already holds it as row 0.
    AddTable(1, "Messages");
    CViewTextLibrary* view = Open();
    ASSERT_NE(view, nullptr);
    view->GetListCtrl()->ClickRow(0);
    Click(view, CTextLibraryFormView::IDC_EDIT_TABLE);
    CViewTextLibraryTable* texts = TableView(1);
    ASSERT_NE(texts, nullptr);
    // Starting at 0 also covers zero as a valid text number.
    for (const char* number : {"0", "1", "2"}) {
        TypeInto(texts, CViewTextLibraryTable::IDC_NUMBER, number);
        // A click into the text field and the text typed there.
        Click(texts, CViewTextLibraryTable::IDC_TEXT);
        // Types at the focus without clearing the field, so text left over from the last Add would
        // show up in the row, for example as "ML0frML1fr".
        TypeAtFocus((std::string("ML") + number + "fr").c_str());
        Click(texts, CTextLibraryFormView::IDC_ADD);
        EXPECT_EQ(texts->GetDlgItem(CViewTextLibraryTable::IDC_TEXT)->GetWindowText(), CString()) << number;
        // The focus is back in the number field, ready for the next number.
        EXPECT_EQ(FocusedControlId(), CViewTextLibraryTable::IDC_NUMBER) << number;
    }
    EXPECT_EQ(Rows(texts), (std::vector<std::string>{"0 ML0fr", "1 ML1fr", "2 ML2fr"}));
    // Looks in the model as well, since the rows show only what the list displays.
    EXPECT_STREQ(static_cast<DTextLibraryText*>(Table(1)->FindText(1))->m_Text.GetText().c_str(), "ML1fr");
}

TEST_F(MessageLibraryViewTest, RefusedNumbersTwoRowsAndAFullLibraryOfferNoAdd)
{
    AddTable(1, "One");
    AddTable(2, "Two", 3);
    CViewTextLibrary* view = Open();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(Rows(view), (std::vector<std::string>{"1 One", "2 Two"}));

    // The number field refuses a language table's number.
    view->GetListCtrl()->ClickRow(-1);
    TypeInto(view, CViewTextLibrary::IDC_NUMBER, "1000");
    TypeInto(view, CViewTextLibrary::IDC_NAME, "Lang");
    // The button is enabled for 1000 and the refusal comes only with the click, so typing alone
    // does not show that the number is not allowed.
    EXPECT_TRUE(Enabled(view, CTextLibraryFormView::IDC_ADD));
    // Queued before the click, because the message box is answered while the click is still being
    // handled.
    user_.Answer(IDOK);
    Click(view, CTextLibraryFormView::IDC_ADD);
    ASSERT_EQ(user_.Shown().size(), 1u) << "the pending error text";
    EXPECT_EQ(FocusedControlId(), CViewTextLibrary::IDC_NUMBER);
    EXPECT_EQ(Library()->IndexOfTable(1000), -1);

    // Two rows: neither edit takes input (the refused input goes).
    user_.Answer(IDYES);
    view->GetListCtrl()->ClickRow(0);
    // Shift extends the selection from row 0 to row 1, so both are selected.
    view->GetListCtrl()->ClickRow(1, MK_SHIFT);
    EXPECT_FALSE(Enabled(view, CViewTextLibrary::IDC_NUMBER));
    EXPECT_FALSE(Enabled(view, CViewTextLibrary::IDC_NAME));
    EXPECT_FALSE(Enabled(view, CTextLibraryFormView::IDC_EDIT_TABLE));

    // A library holding the model's most texts takes no other number.
    messageLibraryViewMost = 3;
    // A plain click leaves only library 2 selected, which makes Edit... available again. It holds
    // three texts, exactly the limit just set.
    view->GetListCtrl()->ClickRow(1);
    Click(view, CTextLibraryFormView::IDC_EDIT_TABLE);
    CViewTextLibraryTable* texts = TableView(2);
    ASSERT_NE(texts, nullptr);
    TypeInto(texts, CViewTextLibraryTable::IDC_NUMBER, "7");
    EXPECT_FALSE(Enabled(texts, CTextLibraryFormView::IDC_ADD));
    messageLibraryViewMost = 4;
    // With the limit at 4 and three texts there is room for one more. Typing another number makes
    // the open view work out its buttons again.
    TypeInto(texts, CViewTextLibraryTable::IDC_NUMBER, "8");
    EXPECT_TRUE(Enabled(texts, CTextLibraryFormView::IDC_ADD));
}

TEST_F(MessageLibraryViewTest, DeletingALibraryClosesTheViewOfItsTexts)
{
    AddTable(3, "Errors", 2);
    AddTable(5, "Other");
    CViewTextLibrary* view = Open();
    ASSERT_NE(view, nullptr);
    view->GetListCtrl()->ClickRow(0);
    Click(view, CTextLibraryFormView::IDC_EDIT_TABLE);
    // The view must be open at this point, or its absence after the deletion would prove nothing.
    ASSERT_NE(TableView(3), nullptr);

    // Edit... brought the texts' view up, so the library view is activated again before its row is
    // clicked.
    ActivateView(VIEW_MESSAGE_LIBRARY, 0, TRUE);
    PumpWindowMessages();
    view->GetListCtrl()->ClickRow(0);
    user_.Answer(IDYES);
    Click(view, CTableFormView::IDC_DELETE);
    ASSERT_EQ(user_.Shown().size(), 1u);
    EXPECT_EQ(user_.Shown()[0].text, "Selected libraries will be deleted. Proceed?");
    PumpWindowMessages();
    // Deletions put off while messages are handled are carried out first, so that the checks below
    // see the final state.
    FlushDeferredDeletes();
    EXPECT_EQ(Table(3), nullptr);
    EXPECT_EQ(TableView(3), nullptr) << "the texts' view closed";
    EXPECT_EQ(Rows(view), std::vector<std::string>{"5 Other"});
}

TEST_F(MessageLibraryViewTest, PastedTextsWithExistingNumbersOverwriteThem)
{
    AddTable(1, "Source", 2);
    // Source holds texts 1 and 2, Target holds 1, 2 and 3, so both pasted numbers already exist.
    DTextLibraryTable* target = AddTable(2, "Target", 3);
    CViewTextLibrary* view = Open();
    ASSERT_NE(view, nullptr);
    view->GetListCtrl()->ClickRow(0);
    Click(view, CTextLibraryFormView::IDC_EDIT_TABLE);
    CViewTextLibraryTable* source = TableView(1);
    ASSERT_NE(source, nullptr);
    // Without this change both libraries would have the same "Text 1", and overwriting could not
    // be seen. The model is changed behind the view's back, so FillList must bring the rows up to
    // date before the copy.
    static_cast<DTextLibraryText*>(Table(1)->FindText(1))->m_Text.SetText("Changed", 1);
    source->FillList();
    source->GetListCtrl()->ClickRow(0);
    source->GetListCtrl()->ClickRow(1, MK_SHIFT);
    // The focus goes to the list so that Copy applies to its selected rows and not to an edit
    // field.
    source->GetListCtrl()->SetFocus();
    source->SendMessage(WM_COMMAND, ID_EDIT_COPY);

    view = dynamic_cast<CViewTextLibrary*>(FindView(VIEW_MESSAGE_LIBRARY, 0));
    ActivateView(VIEW_MESSAGE_LIBRARY, 0, TRUE);
    view->GetListCtrl()->ClickRow(1);
    Click(view, CTextLibraryFormView::IDC_EDIT_TABLE);
    CViewTextLibraryTable* texts = TableView(2);
    ASSERT_NE(texts, nullptr);
    texts->GetListCtrl()->SetFocus();
    texts->SendMessage(WM_COMMAND, ID_EDIT_PASTE);
    PumpWindowMessages();
    EXPECT_EQ(target->GetCount(), 3) << "the count stays";
    // Only the first row shows the overwriting, as "Text 2" reads the same in both libraries; text
    // 3 was not pasted and stays.
    EXPECT_EQ(Rows(texts), (std::vector<std::string>{"1 Changed", "2 Text 2", "3 Text 3"}));
}

TEST_F(MessageLibraryViewTest, ANameLongerThanTheModelAllowsCannotBeTyped)
{
    CViewTextLibrary* view = Open();
    ASSERT_NE(view, nullptr);
    auto* name = dynamic_cast<CEdit*>(view->GetDlgItem(CViewTextLibrary::IDC_NAME));
    ASSERT_NE(name, nullptr);
    name->SetFocus();
    // Sent as key strokes, because in Win32 an edit field's limit holds for typing and not for
    // text set by the program. The 60 characters must exceed the limit, or the field would not be
    // filled up to it.
    QTest::keyClicks(FindControl(view, CViewTextLibrary::IDC_NAME), std::string(60, 'n').c_str());
    PumpWindowMessages();
    const int most = view->GetNameLimit();
    ASSERT_GT(most, 0);
    EXPECT_EQ(name->GetWindowText().GetLength(), most);
}

TEST_F(MessageLibraryViewTest, ALanguageTableStoredBeforeALibraryDoesNotShiftTheRows)
{
    // A project file may hold a language table before a library.
    auto* language = new DTextLibraryTable(1);
    // This table takes position 0 in the model and library 5 takes position 1, while the list
    // shows library 5 in row 0. Rows and positions therefore differ by one.
    language->m_No.SetValue(1000);
    language->m_Descr.SetText("English");
    ASSERT_TRUE(Library()->AddTail(language));
    auto* alarms = new DTextLibraryTable;
    alarms->m_No.SetValue(5);
    alarms->m_Descr.SetText("Alarms");
    // The test keeps using both pointers after handing the tables over and never deletes them.
    ASSERT_TRUE(Library()->AddTail(alarms));
    CViewTextLibrary* view = Open();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(Rows(view), std::vector<std::string>{"5 Alarms"});
    // No row has been clicked, so the view itself selected the first library and filled the field.
    EXPECT_EQ(view->GetDlgItem(CViewTextLibrary::IDC_NUMBER)->GetWindowText(), "5");
    TypeInto(view, CViewTextLibrary::IDC_NAME, "Faults");
    // Update has to find the library behind row 0; taking the row for a model position would
    // rename the language table instead.
    Click(view, CTableFormView::IDC_UPDATE);
    EXPECT_STREQ(alarms->m_Descr.GetText().c_str(), "Faults");
    EXPECT_STREQ(language->m_Descr.GetText().c_str(), "English") << "the language table is untouched";
}

} // namespace
