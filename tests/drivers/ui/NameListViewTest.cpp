// The I/O name list view as the user drives it, reached from View > Name
// list: adding, changing, deleting and copying names, the refusals, the
// tag-server reports through a recording link, the driver's own names and
// the columns.
#include "docmodel/DIOValue.h"
#include "drivers/DIONaming.h"
#include "drivers/DIONamingContainer.h"
#include "drivers/DriverSelection.h"
#include "drivers/IONamingDrvInt.h"
#include "drivers/NameFileProvider.h"
#include "drivers/ui/CDiaNamefileSeparator.h"
#include "drivers/ui/CViewNameList.h"
#include "drivers/ui/IONamingDialogs.h"
#include "platform/base/CodePage.h"
#include "platform/base/Component.h"
#include "platform/base/Profile.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/MessageLoop.h"
#include "platform/ui/QtWindow.h"
#include "project/DBlock.h"
#include "project/DBlockContainer.h"
#include "project/DProject.h"
#include "strings/properties.h"
#include "tests/support/FakeClock.h"
#include "tests/support/FakeNamingComponents.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TestProject.h"
#include "tests/support/WidgetTest.h"
#include "ui/framework/CIOControls.h"
#include "ui/framework/CRebind.h"
#include "ui/shell/Accessors.h"
#include "ui/shell/CMainFrame.h"
#include "ui/shell/CZPMdiChildWnd.h"
#include "ui/shell/CZPWinDoc.h"
#include "ui/shell/ShellCommands.h"
#include "ui/shell/ViewManager.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using View = CViewNameList;

// Each test starts from a fresh program and project with a network driver in slot 1, fills the
// list straight through AddEntry, then calls Open and works the view's controls. view_ is null
// until Open has run, so the helpers that read rows, buttons or edits need it first.
class NameListViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs on a null
        // document or without its driver.
        ASSERT_TRUE(run_.Start());
        run_.NewProject();
        doc_ = GetActiveChildDocument();
        ASSERT_NE(doc_, nullptr);
        // The network protocol keeps no names of its own: the project's
        // list is the source.
        ASSERT_TRUE(doc_->GetProject()->SetDriverBySelection(DriverSelection("testdrv", "Test Net", "TN-1"), 1));
    }
    // gtest calls this before the fixture's members are destroyed, so the naming services are
    // reset while run_ and its document still exist.
    void TearDown() override { SetIONamingServices(nullptr); }

    // View > Name list... as the user chooses it.
    void Open()
    {
        // The command is sent to the main frame, so the menu routing is tested along with the
        // view. view_ is looked up afresh here, which lets a test call Open again after it has
        // closed and reopened the document.
        GetMainFrame()->SendMessage(WM_COMMAND, ID_VIEW_NAME_LIST);
        PumpWindowMessages();
        view_ = dynamic_cast<View*>(FindView(VIEW_NAME_LIST, 0));
        ASSERT_NE(view_, nullptr);
    }
    // The slot is looked up through doc_ at each call instead of being kept. After a document is
    // reopened, Naming and List work again as soon as doc_ points to the new one.
    IONamingDrvInt* Naming() { return doc_->GetProject()->GetIONaming(1); }
    DIONamingContainer* List() { return Naming()->GetNameList(); }
    void AddEntry(const char* name, const char* address, const char* comment, const char* mxName = "")
    {
        // The entry goes straight into the project's list, past the view. A test that adds entries
        // after Open must therefore send HINT_IO_NAMES_CHANGED before it looks at the rows.
        DIONaming entry(1);
        entry.SetNameText(name);
        entry.SetAddressText(address);
        entry.SetCommentText(comment);
        entry.SetMXChangeName(mxName);
        ASSERT_NE(List()->AddEntry(entry), nullptr);
    }
    COEListCtrl& Rows() { return *view_->GetListCtrl(); }
    // The rows as "name|address|comment".
    std::vector<std::string> Texts()
    {
        // Reads three columns even when a linked slot shows five, so the same expected strings
        // serve both layouts.
        std::vector<std::string> out;
        for (int i = 0; i < Rows().GetItemCount(); ++i)
            out.push_back(std::string(Rows().GetItemText(i, 0)) + "|" + std::string(Rows().GetItemText(i, 1)) + "|" +
                          std::string(Rows().GetItemText(i, 2)));
        return out;
    }
    // The names in the order of the list itself, where Texts gives the order of the rows. Checking
    // both shows that the view and the project's list agree.
    std::vector<std::string> ListNames()
    {
        std::vector<std::string> out;
        for (int i = 0; i < List()->GetCount(); ++i)
            out.push_back(std::string(List()->GetAtIndex(i)->GetNameText()));
        return out;
    }
    QAbstractButton* Button(int id) { return qobject_cast<QAbstractButton*>(FindControl(view_, id)); }
    std::string Text(int id) { return std::string(view_->GetDlgItem(id)->GetWindowText()); }
    bool Enabled(int id) { return view_->GetDlgItem(id)->IsWindowEnabled() != 0; }
    void Press(int id)
    {
        // Qt's click() does nothing on a disabled button, so a Press that should have an effect is
        // best preceded by a check with Enabled. Pumping afterwards lets posted messages arrive
        // before the test looks at the result.
        Button(id)->click();
        PumpWindowMessages();
    }
    // The user fills the edits of an entry.
    void Edit(const char* name, const char* address, const char* comment = "", const char* mxName = nullptr)
    {
        // A comment left out is typed as empty, but a null mxName leaves that edit untouched,
        // because the server name can be edited only on a linked slot.
        TypeInto(view_, View::IDC_NAME, name);
        TypeInto(view_, View::IDC_ADDRESS, address);
        TypeInto(view_, View::IDC_COMMENT, comment);
        if (mxName)
            TypeInto(view_, View::IDC_MXNAME, mxName);
    }
    // Without keys the row alone is selected and its entry fills the edits; MK_CONTROL adds the
    // row to the selection and MK_SHIFT extends the selection to it.
    void ClickRow(int row, UINT keys = 0)
    {
        Rows().ClickRow(row, keys);
        PumpWindowMessages();
    }
    // The separator dialog answered with the separator and the three
    // column places (comment "-" for none).
    void AnswerSeparator(const char* separator, const char* name, const char* io, const char* comment)
    {
        // The answer must be queued before the button that opens the dialog is pressed. The lambda
        // copies the pointers and not the text, so the arguments have to live until the dialog
        // runs, as literals do. The comment column is chosen last because putting one column on
        // another's place moves that other one, which could undo an earlier choice.
        dialogs_.Expect(CDiaNamefileSeparator::IDD, IDOK, [=](CDialog& d) {
            ChooseComboEntry(&d, CDiaNamefileSeparator::IDC_SEPARATOR, separator);
            ChooseComboEntry(&d, CDiaNamefileSeparator::IDC_NAME_COLUMN, name);
            ChooseComboEntry(&d, CDiaNamefileSeparator::IDC_IO_COLUMN, io);
            ChooseComboEntry(&d, CDiaNamefileSeparator::IDC_COMMENT_COLUMN, comment);
        });
    }
    void AnswerFile(UINT kind, const std::string& path)
    {
        // The path is captured by value, since the answer runs later, when the dialog opens and
        // the caller's temporary string may be gone.
        dialogs_.Expect(kind, IDOK, [path](CDialog& d) { static_cast<CFileDialog&>(d).SetFileNameText(path.c_str()); });
    }

    // A linked slot: the recording link stands for the tag server.
    void Link()
    {
        // The link is made to offer tags before it is attached, and the hint comes last, so that
        // the view rebuilds itself with the link in place: five columns and an editable server
        // name.
        link_.offersTag = true;
        Naming()->SetLink(&link_);
        UpdateActiveDocViews(nullptr, HINT_IO_NAMES_CHANGED, nullptr);
    }
    std::vector<std::string> TagCalls()
    {
        // rfind with position 0 can match only at the start of the string, so this is a prefix
        // test that keeps the "Tag" calls and drops what else the link recorded.
        std::vector<std::string> out;
        for (const std::string& c : link_.calls)
            if (c.rfind("Tag", 0) == 0)
                out.push_back(c);
        return out;
    }

    // Members are destroyed in reverse order, so the link, declared first, outlives run_ and its
    // project. A test may thus end with the slot still linked to it.
    FakeLink link_;
    FakeClock clock_;
    TestProjectEnvironment env_;
    ProgramRun run_;
    ScriptedUser user_;
    ScriptedDialogs dialogs_;
    // Neither pointer owns its object. Closing the document leaves both stale until the test
    // assigns doc_ and calls Open again.
    CZPWinDoc* doc_ = nullptr;
    View* view_ = nullptr;
};

} // namespace

TEST_F(NameListViewTest, AddRefusesWhatTheListCannotTakeWithItsMessage)
{
    AddEntry("Pump", "D10", "");
    Open();
    // The server name can be edited only with a link, and "Pump" must own "Tag1" for the last case
    // to collide with it.
    Link();
    ClickRow(0);
    TypeInto(view_, View::IDC_MXNAME, "Tag1");
    Press(View::IDC_UPDATE);
    ASSERT_EQ(List()->GetAtIndex(0)->GetMXChangeName(), CString("Tag1"));
    // The Update above was itself reported to the link. Clearing the record lets the empty
    // TagCalls below prove that a refused Add sends nothing.
    link_.calls.clear();

    struct Case {
        const char *name, *address, *mxName, *text;
    };
    // Each case breaks one rule and keeps the others, so its message can come from that rule
    // alone: "Pump" at D6 has a free address, and "Valve" at D6 clashes only in its server name.
    // The name of three blanks is enough to enable Add, yet counts as missing once Add checks it.
    const Case cases[] = {
        {"   ", "D5", "", "IO Address and IO Name must exist."},
        {"Valve", "Q5", "", "Invalid I/O address."},
        {"Pump", "D6", "", "IO Name not unique."},
        {"Valve", "D6", "Tag1", "MXChange name not unique"},
    };
    for (const Case& c : cases) {
        // The message box is modal, so its answer has to be waiting before Add is pressed.
        user_.Answer(IDOK);
        Edit(c.name, c.address, "", c.mxName);
        ASSERT_TRUE(Enabled(View::IDC_ADD)) << c.text;
        Press(View::IDC_ADD);
        // This must be fatal: back() on an empty vector is undefined.
        ASSERT_FALSE(user_.Shown().empty()) << c.text;
        EXPECT_EQ(user_.Shown().back().text, CString(c.text));
        EXPECT_EQ(user_.Shown().back().caption, CString("Name list"));
    }
    EXPECT_EQ(ListNames(), std::vector<std::string>{"Pump"}) << "nothing was added";
    EXPECT_TRUE(TagCalls().empty());

    // Without a name or an address Add and Update are off.
    Edit("", "D7");
    EXPECT_FALSE(Enabled(View::IDC_ADD));
    EXPECT_FALSE(Enabled(View::IDC_UPDATE));
}

TEST_F(NameListViewTest, AddInsertsAtTheSortPositionAndSaveKeepsIt)
{
    AddEntry("Alpha", "D30", "first");
    AddEntry("Gamma", "D10", "third");
    Open();
    // Cleared so that the later check of IsModified shows the effect of Add and not of the setup.
    doc_->SetModifiedFlag(FALSE);

    Edit("beta", "D20", "second");
    Press(View::IDC_ADD);
    // By plain byte values "beta" would come last, as 'b' is 98 and 'G' is 71; between "Alpha" and
    // "Gamma" it shows that case is ignored.
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Alpha|D30|first", "beta|D20|second", "Gamma|D10|third"}))
        << "names sort without regard to case";
    EXPECT_EQ(ListNames(), (std::vector<std::string>{"Alpha", "beta", "Gamma"}));
    EXPECT_EQ(Rows().GetSingleSelection(), 1) << "the new row alone is selected";
    EXPECT_TRUE(doc_->IsModified());

    // By address (a click on the I/O header) a new name goes between.
    Rows().OnColumnClick(1);
    EXPECT_EQ(view_->GetSortKey(), View::SORT_ADDRESS);
    Edit("Delta", "D15", "");
    Press(View::IDC_ADD);
    // The addresses behind these names run D10, D15, D20, D30. The header click has reordered the
    // project's own list and not just the rows, and "Delta" was inserted by the key in force.
    EXPECT_EQ(ListNames(), (std::vector<std::string>{"Gamma", "Delta", "beta", "Alpha"}));
    EXPECT_EQ(std::string(Rows().GetItemText(1, 0)), "Delta");

    // File > Save, closed, opened again.
    const std::string path = (run_.Folder() / "names.zpa").string();
    // The new project has no file yet, so Save asks for a name.
    dialogs_.Expect(AFX_IDD_FILESAVE, IDOK,
                    [path](CDialog& d) { static_cast<CFileDialog&>(d).SetFileNameText(path.c_str()); });
    GetMainFrame()->SendMessage(WM_COMMAND, ID_FILE_SAVE);
    PumpWindowMessages();
    // From here doc_ and view_ point to a closed document. List() must not be used before doc_ is
    // assigned again below.
    doc_->OnCloseDocument();
    PumpWindowMessages();
    doc_ = dynamic_cast<CZPWinDoc*>(run_.App().OpenDocumentFile(path.c_str()));
    ASSERT_NE(doc_, nullptr);
    DIONaming* delta = List()->FindByName("Delta");
    ASSERT_NE(delta, nullptr);
    EXPECT_EQ(delta->GetAddressText(), CString("D15"));
    // Two entries from the setup and two added through the view.
    EXPECT_EQ(List()->GetCount(), 4);
}

// Enter in an edit presses Add on the opened list and after an Add, and
// Update once the user chose a row to change.
TEST_F(NameListViewTest, EnterAddsATypedNameAndUpdatesAChosenRow)
{
    AddEntry("Alpha", "D30", "first");
    // Enter reaches the default button by way of keyboard focus, which Qt gives only to an active
    // window, so the frame has to be shown and active before keys are sent.
    QWidget* top = WidgetOf(GetMainFrame());
    top->show();
    top->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(top));
    Open();

    Edit("Beta", "D20", "second");
    PressEnterIn(view_, View::IDC_COMMENT);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Alpha|D30|first", "Beta|D20|second"}));
    // The Add before this left the "Beta" row selected. If that selection alone made Update the
    // default button, Enter here would overwrite "Beta" instead of adding "Gamma".
    Edit("Gamma", "D40");
    PressEnterIn(view_, View::IDC_NAME);
    EXPECT_EQ(ListNames(), (std::vector<std::string>{"Alpha", "Beta", "Gamma"})) << "Add stays the default";

    // The click loads the whole entry into the edits, so only the comment needs typing and the
    // name and address go back unchanged.
    ClickRow(0);
    TypeInto(view_, View::IDC_COMMENT, "changed");
    PressEnterIn(view_, View::IDC_COMMENT);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Alpha|D30|changed", "Beta|D20|second", "Gamma|D40|"}));
    EXPECT_EQ(ListNames().size(), 3u) << "the chosen row changed, nothing was added";
}

// A name written under the German pages, its comment changed under the
// Greek ones (which lack its "ö"): Update keeps every byte of the name, and
// the typed comment is stored in the Greek page.
TEST_F(NameListViewTest, AnUpdateUnderOtherPagesKeepsTheBytesOfWhatItLeft)
{
    // Each hex escape ends at the following 'l', which is no hex digit. A letter from a to f in
    // that place would be taken into the escape and would need a split literal.
    const std::string name = "F\x81llstand\x94l"; // "Füllstandöl" in page 850
    AddEntry(name.c_str(), "D30", "first");
    // The pages change after the name is stored and before the view opens, so the view has to show
    // bytes that mean something else in the pages now in force.
    ASSERT_TRUE(SetAnsiCodePage(1253));
    ASSERT_TRUE(SetOemCodePage(869));
    Open();
    ClickRow(0);
    QWidget* comment = FindControl(view_, View::IDC_COMMENT);
    comment->setFocus();
    // End puts the caret behind "first", so the typed letter is appended and the old comment stays
    // in front of it.
    SendDisplayKey(comment, Qt::Key_End);
    TypeDisplayText(comment, QString::fromUtf8("λ"));
    Press(View::IDC_UPDATE);
    ASSERT_EQ(List()->GetCount(), 1);
    EXPECT_EQ(std::string(List()->GetAtIndex(0)->GetNameText()), name);
    // The comment is expected in 869, the OEM page, and not in 1253, the ANSI one. The old part
    // keeps its bytes and only the new letter is converted.
    EXPECT_EQ(std::string(List()->GetAtIndex(0)->GetCommentText()), "first" + WideToMultiByte(869, u"λ").str());
}

TEST_F(NameListViewTest, UpdateOffersTheRebindOnlyWhenTheNameMovesToAnotherAddress)
{
    AddEntry("Pump", "D10", "old");
    Open();
    ClickRow(0);
    EXPECT_EQ(Text(View::IDC_ADDRESS), "D10");
    EXPECT_EQ(Text(View::IDC_COMMENT), "old");

    // Only the name: no question.
    TypeInto(view_, View::IDC_NAME, "Pump2");
    Press(View::IDC_UPDATE);
    EXPECT_TRUE(dialogs_.Shown().empty());
    EXPECT_EQ(ListNames(), std::vector<std::string>{"Pump2"});

    // The same name at another address: the rebind choice.
    ClickRow(0);
    TypeInto(view_, View::IDC_ADDRESS, "D11");
    // Cancel declines the rebind only: the entry has still moved to D11, as the checks below show.
    dialogs_.Expect(CRebind::IDD, IDCANCEL);
    Press(View::IDC_UPDATE);
    EXPECT_EQ(dialogs_.Shown(), std::vector<UINT>{CRebind::IDD});
    ASSERT_EQ(List()->GetCount(), 1);
    EXPECT_EQ(List()->GetAtIndex(0)->GetAddressText(), CString("D11"));
    EXPECT_EQ(Texts(), std::vector<std::string>{"Pump2|D11|old"});

    // Two rows selected: no Update.
    AddEntry("Other", "D12", "");
    // The entry was added behind the view's back, so the hint is needed before row 1 exists.
    // Sorted by name, "Other" comes before "Pump2".
    UpdateActiveDocViews(nullptr, HINT_IO_NAMES_CHANGED, nullptr);
    ClickRow(0);
    ClickRow(1, MK_SHIFT);
    EXPECT_FALSE(Enabled(View::IDC_UPDATE));
    EXPECT_EQ(Text(View::IDC_NAME), "") << "several rows clear the edits";
}

TEST_F(NameListViewTest, DeleteAsksWithNoAsDefaultAndTakesTheSelectedRows)
{
    AddEntry("A", "D1", "");
    AddEntry("B", "D2", "");
    AddEntry("C", "D3", "");
    Open();
    ClickRow(0);
    // Control adds row 1 to the selection, so "A" and "B" are chosen and "C" has to survive.
    ClickRow(1, MK_CONTROL);

    user_.Answer(IDNO);
    Press(View::IDC_DELETE);
    ASSERT_EQ(user_.Shown().size(), 1u);
    EXPECT_EQ(user_.Shown()[0].text, CString("Selected names will be deleted. Proceed?"));
    EXPECT_EQ(user_.Shown()[0].caption, CString("Delete"));
    // The mask 0xF00 picks out the default-button bits of the message box type. The second button
    // of a Yes/No box is No, so a hasty Enter deletes nothing.
    EXPECT_EQ(user_.Shown()[0].type & 0xF00u, unsigned(MB_DEFBUTTON2));
    EXPECT_EQ(List()->GetCount(), 3);

    doc_->SetModifiedFlag(FALSE);
    user_.Answer(IDYES);
    Press(View::IDC_DELETE);
    EXPECT_EQ(ListNames(), std::vector<std::string>{"C"});
    EXPECT_EQ(std::string(Rows().GetItemText(0, 0)), "C");
    EXPECT_TRUE(doc_->IsModified());

    // The last row by the Delete key: the edits are cleared.
    ClickRow(0);
    // The Delete key asks the same question as the button, so it needs an answer of its own.
    user_.Answer(IDYES);
    PressKey(&Rows(), Qt::Key_Delete);
    PumpWindowMessages();
    EXPECT_EQ(List()->GetCount(), 0);
    EXPECT_EQ(Text(View::IDC_NAME), "");
    EXPECT_EQ(Text(View::IDC_ADDRESS), "");
    EXPECT_FALSE(Enabled(View::IDC_DELETE));
}

TEST_F(NameListViewTest, CopyPutsTheSelectedRowsAsTextWithOneNul)
{
    AddEntry("n1", "D1", "c1");
    AddEntry("n2", "D2", "c2");
    AddEntry("n3", "D3", "c3");
    Open();
    ClickRow(0);
    ClickRow(1, MK_SHIFT);
    // The copy command goes to the main frame and names no control, so the list is given the focus
    // first.
    Rows().SetFocus();
    GetMainFrame()->SendMessage(WM_COMMAND, ID_EDIT_COPY);
    PumpWindowMessages();
    // The length is passed because the text ends in a NUL that the plain constructor would drop.
    // Each row takes 10 bytes (three fields of two characters, two tabs, CR and LF), so two rows
    // and one NUL make 21.
    const std::string expected("n1\tD1\tc1\r\nn2\tD2\tc2\r\n\0", 21);
    const std::vector<uint8_t> bytes = GetClipboardBytes(CF_TEXT);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), expected);
}

TEST_F(NameListViewTest, EditsOfALinkedSlotAreReportedToTheServer)
{
    AddEntry("Keep", "D1", "k", "TagK");
    List()->GetAtIndex(0)->SetTagID(7);
    AddEntry("Drop", "D2", "d", "TagD");
    // Adding straight to the list appends: "Drop" is at index 1, behind "Keep", until the view
    // sorts the names.
    List()->GetAtIndex(1)->SetTagID(8);
    AddEntry("Plain", "D3", "p");
    Open();

    // Without a link nothing goes out, and the server name cannot be
    // edited.
    EXPECT_FALSE(Enabled(View::IDC_MXNAME));
    // "Loose" has a server name, so its deletion would be reported if the slot were linked. The
    // empty TagCalls below therefore tests the missing link and not a missing name.
    AddEntry("Loose", "D9", "l", "TagL");
    UpdateActiveDocViews(nullptr, HINT_IO_NAMES_CHANGED, nullptr);
    // The rows are sorted as Drop, Keep, Loose, Plain, so "Loose" is row 2 although it was added
    // last.
    ClickRow(2);
    ASSERT_EQ(Text(View::IDC_NAME), "Loose");
    user_.Answer(IDYES);
    Press(View::IDC_DELETE);
    EXPECT_EQ(List()->FindByName("Loose"), nullptr);
    EXPECT_TRUE(TagCalls().empty());

    Link();
    EXPECT_EQ(Rows().GetColumnCount(), 5);
    Edit("New", "D4", "n", "TagN");
    Press(View::IDC_ADD);
    ASSERT_EQ(TagCalls().size(), 1u);
    // After "Tag2" the record gives the action (1 add, 2 delete, 3 modify), the tag id, the name,
    // the new server name, the old server name, the address and the comment. The old server name
    // is empty here, hence the two colons in a row.
    EXPECT_EQ(TagCalls()[0], "Tag2:1:0:New:TagN::D4:n:2") << "add: no tag id, no old name";

    struct Case {
        const char* name;
        const char* newMxName;
        const char* expected;
    };
    // The action follows from the server name before and after the Update. "Keep" and "Drop" carry
    // the ids 7 and 8 set above, while "Plain" has none and sends 0. A delete gives the old server
    // name in both places, although the edit is empty by then.
    const Case cases[] = {
        {"Keep", "TagK2", "Tag2:3:7:Keep:TagK2:TagK:D1:k:2"}, // changed server name: modify
        {"Drop", "", "Tag2:2:8:Drop:TagD:TagD:D2:d:2"},       // server name taken away: delete
        {"Plain", "TagP", "Tag2:1:0:Plain:TagP::D3:p:2"},     // a first server name: add
    };
    for (const Case& c : cases) {
        link_.calls.clear();
        DIONaming* entry = List()->FindByName(c.name);
        ASSERT_NE(entry, nullptr) << c.name;
        // The row is found by its name because the view's sorting decides where it stands.
        // Clicking it fills the other edits, so only the server name differs when Update is
        // pressed.
        for (int row = 0; row < Rows().GetItemCount(); ++row)
            if (std::string(Rows().GetItemText(row, 0)) == c.name)
                ClickRow(row);
        TypeInto(view_, View::IDC_MXNAME, c.newMxName);
        Press(View::IDC_UPDATE);
        EXPECT_EQ(TagCalls(), std::vector<std::string>{c.expected}) << c.name;
    }

    // Delete reports each row that has a server name.
    link_.calls.clear();
    // The index -1 selects every row at once.
    Rows().SelectItem(-1, true);
    user_.Answer(IDYES);
    Press(View::IDC_DELETE);
    std::vector<std::string> calls = TagCalls();
    // The rows stand as Drop, Keep, New, Plain and are reported from the bottom up. "Drop" is
    // missing because its server name was taken away above, and "Keep" now sends the id 0 where
    // its Update sent 7.
    EXPECT_EQ(calls, (std::vector<std::string>{"Tag2:2:0:Plain:TagP:TagP:D3:p:0", "Tag2:2:0:New:TagN:TagN:D4:n:0",
                                               "Tag2:2:0:Keep:TagK2:TagK2:D1:k:0"}))
        << "the rows with server names, last first";
    EXPECT_EQ(List()->GetCount(), 0);
    Naming()->SetLink(nullptr);
}

TEST_F(NameListViewTest, TheDriversOwnNamesAreShownButNotEdited)
{
    // This driver replaces the network one from SetUp and brings names of its own. "Listed" goes
    // into the project's list only to show that the list is not what the view displays.
    ASSERT_TRUE(doc_->GetProject()->SetDriverBySelection(TestProjectEnvironment::Selection("TS-1"), 1));
    AddEntry("Listed", "D50", "");
    Open();
    ASSERT_TRUE(view_->IsDriverNamingMode());
    std::vector<std::string> names;
    for (int row = 0; row < Rows().GetItemCount(); ++row)
        names.push_back(std::string(Rows().GetItemText(row, 0)));
    EXPECT_EQ(names, (std::vector<std::string>{"Speed", "Start", "Stop"})) << "the driver's names, not the list's";
    for (int id : {View::IDC_ADD, View::IDC_UPDATE, View::IDC_DELETE, View::IDC_IMPORT, View::IDC_UNDEFINED})
        EXPECT_FALSE(Enabled(id)) << id;
    // On an editable list a name and an address would switch Add on; here it has to stay off.
    Edit("X", "D5");
    EXPECT_FALSE(Enabled(View::IDC_ADD));

    // The highlighted column is the one the rows are sorted by, and it follows the header click
    // below.
    EXPECT_EQ(Rows().GetHighlightColumn(), 0);

    // The I/O header walks them in address order.
    Rows().OnColumnClick(1);
    std::vector<std::string> addresses;
    for (int row = 0; row < Rows().GetItemCount(); ++row)
        addresses.push_back(std::string(Rows().GetItemText(row, 1)));
    EXPECT_EQ(addresses, (std::vector<std::string>{"D100", "M0", "M1"}));
    EXPECT_EQ(Rows().GetHighlightColumn(), 1);
}

TEST_F(NameListViewTest, ColumnsShareTheWidthAndHeaderClicksChooseTheSortKey)
{
    Open();
    CRect client;
    Rows().GetClientRect(client);
    // The three columns share the width 2:1:2 after 20 pixels are set aside. A client width of
    // 520, for example, gives a unit of 100 and columns of 200, 100 and 200. The division drops
    // any remainder, so the test has to compute it the same way.
    const int unit = (client.Width() - 20) / 5;
    EXPECT_EQ(Rows().GetColumnCount(), 3);
    EXPECT_EQ(Rows().GetColumnWidth(0), 2 * unit);
    EXPECT_EQ(Rows().GetColumnWidth(1), unit) << "an empty list keeps the share";
    EXPECT_EQ(Rows().GetColumnWidth(2), 2 * unit);

    // The user clicks the headers: I/O by address, Comment by comment,
    // Name by name.
    auto* header = FindControl(view_, View::IDC_NAMES)->findChild<QHeaderView*>();
    ASSERT_NE(header, nullptr);
    struct Case {
        int column, key;
    };
    // Name is clicked last, when the sort key is already another one, so that click too has to
    // change something.
    for (Case c : {Case{1, View::SORT_ADDRESS}, Case{2, View::SORT_COMMENT}, Case{0, View::SORT_NAME}}) {
        // The click lands in the middle of the section, away from the borders where a header
        // starts resizing. It is sent to the viewport, which is the widget that receives a header
        // view's mouse events.
        const int x = header->sectionViewportPosition(c.column) + header->sectionSize(c.column) / 2;
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
        PumpWindowMessages();
        EXPECT_EQ(view_->GetSortKey(), c.key) << c.column;
    }

    Link();
    // The width and the header are fetched again because Link has made the view rebuild its
    // columns.
    Rows().GetClientRect(client);
    EXPECT_EQ(Rows().GetColumnCount(), 5);
    header = FindControl(view_, View::IDC_NAMES)->findChild<QHeaderView*>();
    std::vector<std::string> titles;
    for (int i = 0; i < header->count(); ++i)
        titles.push_back(header->model()->headerData(i, Qt::Horizontal).toString().toStdString());
    EXPECT_EQ(titles, (std::vector<std::string>{"Name", "I/O", "Comment", "Data type", "MXChange Name"}));
    // With five columns the width is divided into nine shares, of which the data type takes two: a
    // client width of 560 gives 540 / 9 = 60, so 120.
    EXPECT_EQ(Rows().GetColumnWidth(3), 2 * ((client.Width() - 20) / 9));
    EXPECT_TRUE(Enabled(View::IDC_MXNAME));
    EXPECT_FALSE(view_->GetDlgItem(View::IDC_INTERNAL)->IsWindowVisible());
    Naming()->SetLink(nullptr);
}

TEST_F(NameListViewTest, ControllerTwoIsOfferedOnlyWithItsDriverOnATwoDriverModel)
{
    Open();
    EXPECT_FALSE(Enabled(View::IDC_CONTROLLER2)) << "no driver in slot 2";
    doc_->GetProject()->SetDriverBySelection(DriverSelection("testdrv", "Test Net", "TN-1"), 2);
    ASSERT_NE(doc_->GetProject()->GetDriver(2), nullptr);
    // The view offers controller 2 after it hears of the new driver through this hint.
    UpdateActiveDocViews(nullptr, HINT_SETUP_CHANGED, nullptr);
    ASSERT_TRUE(Enabled(View::IDC_CONTROLLER2));
    EXPECT_EQ(Text(View::IDC_CONTROLLER2).substr(0, 2), "2:");

    AddEntry("First", "D7", "");
    // The fixture's AddEntry works on slot 1, so the entry for slot 2 is built by hand with its
    // own slot number.
    DIONaming entry(2);
    entry.SetNameText("Second");
    entry.SetAddressText("D8");
    doc_->GetProject()->GetIONaming(2)->GetNameList()->AddEntry(entry);
    UpdateActiveDocViews(nullptr, HINT_IO_NAMES_CHANGED, nullptr);
    // An entry in slot 2 must not show while the view is still on slot 1.
    ASSERT_EQ(Texts(), std::vector<std::string>{"First|D7|"});
    Press(View::IDC_CONTROLLER2);
    EXPECT_EQ(view_->GetSlot(), 2);
    EXPECT_EQ(Texts(), std::vector<std::string>{"Second|D8|"});

    // A model for one driver offers controller 1 only.
    ProjectTestTerminal::secondController = 0;
    // The static value is 0 just for this update and is put back before the checks, because it
    // outlives the test and would change the ones that follow. The view, which was on slot 2, has
    // to fall back to slot 1.
    UpdateActiveDocViews(nullptr, HINT_DRIVER_STRINGS, nullptr);
    ProjectTestTerminal::secondController = 1;
    EXPECT_EQ(view_->GetSlot(), 1);
    EXPECT_FALSE(Enabled(View::IDC_CONTROLLER2));
}

TEST_F(NameListViewTest, ThePropertiesButtonPaintsItsOwnCaptionInTheSlotsColour)
{
    Open();
    auto* button = dynamic_cast<CIOButton*>(view_->GetDlgItem(View::IDC_PROPERTIES));
    ASSERT_NE(button, nullptr);
    // In a caption a single & marks the shortcut letter and && stands for one visible ampersand.
    EXPECT_EQ(button->GetWindowText(), "&Properties && Help");
    auto paint = [&] {
        CBitmap bitmap;
        button->DrawInto(bitmap);
        // A common pixel format without alpha makes the comparison depend on the colours drawn and
        // not on how the bitmap stores them.
        return bitmap.Impl()->image.convertToFormat(QImage::Format_RGB32);
    };
    const QImage shown = paint();
    // The same button captioned "I/O" as the address buttons are.
    button->SetTextId(IDS_IO);
    EXPECT_NE(paint(), shown) << "the button shows the address buttons' caption";
    // With the text id 0 the button draws its window text again. The equal image also shows that
    // painting is repeatable, so the difference found above came from the caption.
    button->SetTextId(0);
    EXPECT_EQ(paint(), shown);
}

TEST(NameFileSeparatorDialogTest, AColumnPutWhereAnotherIsMovesThatOneOn)
{
    ScriptedDialogs dialogs;
    dialogs.Expect(CDiaNamefileSeparator::IDD, IDOK, [](CDialog& d) {
        EXPECT_EQ(ComboEntryShown(&d, CDiaNamefileSeparator::IDC_SEPARATOR), "Tab");
        ChooseComboEntry(&d, CDiaNamefileSeparator::IDC_IO_COLUMN, "1");
        EXPECT_EQ(ComboEntryShown(&d, CDiaNamefileSeparator::IDC_NAME_COLUMN), "2") << "the name moved on";
        ChooseComboEntry(&d, CDiaNamefileSeparator::IDC_COMMENT_COLUMN, "2");
        EXPECT_EQ(ComboEntryShown(&d, CDiaNamefileSeparator::IDC_NAME_COLUMN), "3");
        // The name goes to the last place and the comment is taken out, so when I/O is put on 10
        // the name has to move on and finds place 1 free.
        ChooseComboEntry(&d, CDiaNamefileSeparator::IDC_NAME_COLUMN, "10");
        ChooseComboEntry(&d, CDiaNamefileSeparator::IDC_COMMENT_COLUMN, "-");
        ChooseComboEntry(&d, CDiaNamefileSeparator::IDC_IO_COLUMN, "10");
        EXPECT_EQ(ComboEntryShown(&d, CDiaNamefileSeparator::IDC_NAME_COLUMN), "1") << "10 wraps to 1";
        ChooseComboEntry(&d, CDiaNamefileSeparator::IDC_SEPARATOR, "Semicolon");
        d.CheckDlgButton(CDiaNamefileSeparator::IDC_ANSI, 0);
    });
    CDiaNamefileSeparator full;
    ASSERT_EQ(full.DoModal(), IDOK);
    EXPECT_EQ(full.GetSeparator(), ';');
    EXPECT_EQ(full.GetNameColumn(), 1);
    EXPECT_EQ(full.GetIOColumn(), 10);
    // The entry "-" comes back as column 0, which means no comment column.
    EXPECT_EQ(full.GetCommentColumn(), 0);
    EXPECT_EQ(full.IsAnsi(), 0);

    // The separator alone: the columns and the code page are hidden and
    // the dialog is 150 pixels less tall.
    int fullHeight = 0, shortHeight = 0;
    for (int mode : {0, CDiaNamefileSeparator::kSeparatorOnly}) {
        dialogs.Expect(CDiaNamefileSeparator::IDD, IDOK, [&, mode](CDialog& d) {
            CRect frame;
            d.GetWindowRect(frame);
            (mode ? shortHeight : fullHeight) = frame.Height();
            // isHidden tells whether the control itself was hidden, whereas isVisible would also
            // depend on its parents being shown.
            for (int id : {CDiaNamefileSeparator::IDC_COLUMNS, CDiaNamefileSeparator::IDC_NAME_COLUMN,
                           CDiaNamefileSeparator::IDC_COMMENT_LABEL, CDiaNamefileSeparator::IDC_ANSI})
                EXPECT_EQ(FindControl(&d, id)->isHidden(), mode != 0) << id;
            EXPECT_FALSE(FindControl(&d, CDiaNamefileSeparator::IDC_SEPARATOR)->isHidden());
        });
        CDiaNamefileSeparator dialog(mode);
        // SetSeparator returns 0 for a character it does not take and leaves the tab in place, in
        // both modes.
        EXPECT_EQ(dialog.SetSeparator('x'), 0);
        EXPECT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(dialog.GetSeparator(), '\t') << "x is refused";
    }
    EXPECT_EQ(fullHeight - shortHeight, CDiaNamefileSeparator::kShrink);
}

TEST_F(NameListViewTest, ExportAndImportGoThroughTheSeparatorAndOfferTheRebind)
{
    AddEntry("n1", "D10", "first");
    AddEntry("n2", "D20", "");
    Open();
    ASSERT_TRUE(Enabled(View::IDC_EXPORT));
    const std::string path = (run_.Folder() / "names.txt").string();
    AnswerFile(AFX_IDD_FILESAVE, path);
    // The file dialog opens before the separator dialog, so the answers are queued in that order.
    // With the name in column 1, the address in 3 and no comment, column 2 stays empty, which
    // gives "n1;;D10".
    AnswerSeparator("Semicolon", "1", "3", "-");
    Press(View::IDC_EXPORT);
    std::ifstream in(path, std::ios::binary);
    std::stringstream written;
    written << in.rdbuf();
    const std::string text = written.str();
    // The rest of the first line is not fixed here, so only its beginning is compared and the
    // lines after it are searched for as one block.
    EXPECT_EQ(text.rfind("// Name file exported from ", 0), 0u) << text;
    EXPECT_NE(text.find("\r\n// Name;;Address\r\nn1;;D10\r\nn2;;D20\r\n\r\n"), std::string::npos) << text;

    // The file read back with the same choices gives the same list; the
    // rebind choice comes after the import.
    List()->DeleteAll();
    AnswerFile(AFX_IDD_FILEOPEN, path);
    AnswerSeparator("Semicolon", "1", "3", "-");
    dialogs_.Expect(CRebind::IDD, IDCANCEL);
    user_.Answer(IDOK);
    Press(View::IDC_IMPORT);
    EXPECT_EQ(dialogs_.Shown(), (std::vector<UINT>{AFX_IDD_FILESAVE, CDiaNamefileSeparator::IDD, AFX_IDD_FILEOPEN,
                                                   CDiaNamefileSeparator::IDD, CRebind::IDD}));
    ASSERT_EQ(user_.Shown().size(), 1u);
    // Only the two entries count as lines read; the lines starting with // and the blank one at
    // the end are passed over.
    EXPECT_EQ(std::string(user_.Shown()[0].text), "Lines read:\t2\nLines rejected:\t0\n");
    EXPECT_EQ(ListNames(), (std::vector<std::string>{"n1", "n2"}));
    // The comment "first" is gone, since the export was told to leave comments out.
    EXPECT_EQ(Texts(), (std::vector<std::string>{"n1|D10|", "n2|D20|"}));
}

TEST_F(NameListViewTest, UndefinedNamesEveryUnnamedAddressTheProjectUses)
{
    DBlock* block = doc_->GetProject()->GetBlockContainer()->GetOrCreateBlock(1, 0);
    // The block has an address but no name, and it belongs to the slot that the view shows, so
    // "Undefined" has one address to offer.
    block->m_IODisplay.SetDriverSlot(1);
    block->m_IODisplay.SetAddress("M5");
    Open();
    ASSERT_TRUE(Enabled(View::IDC_UNDEFINED));
    user_.Answer(IDNO);
    Press(View::IDC_UNDEFINED);
    EXPECT_EQ(List()->GetCount(), 0) << "No changes nothing";
    user_.Answer(IDYES);
    Press(View::IDC_UNDEFINED);
    ASSERT_EQ(user_.Shown().size(), 2u);
    EXPECT_EQ(std::string(user_.Shown()[1].text), "Add all I/O's without name to the name list?");
    EXPECT_EQ(ListNames(), std::vector<std::string>{"Name for M5"});
    // The new name reaches the block that uses the address as well as the list.
    EXPECT_EQ(block->m_IODisplay.GetName(), CString("Name for M5"));
    EXPECT_EQ(Texts(), std::vector<std::string>{"Name for M5|M5|"});
}

TEST_F(NameListViewTest, AMelsecFileChosenFromTheFileMenuNamesTheViewAndIsKeptBySave)
{
    RegisterNameFileProvider();
    // The destructor takes the registration back even when a failed ASSERT leaves the test early,
    // so that it does not carry over into later tests.
    struct Revoke {
        ~Revoke() { CoRevokeClassObject(CLSID_ZPIONProvider); }
    } revoke;
    AddEntry("Own", "D1", "");
    const std::string names = (run_.Folder() / "plant.txt").string();
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the dialog names it. Its fields are separated by tabs, and "Valve" has an empty comment.
    std::ofstream(names, std::ios::binary) << "// plant names\r\nPump\tD10\tmain pump\r\nValve\tM3\t\r\n";

    // File > MELSEC I/O naming..., "MELSEC file:" with the file.
    dialogs_.Expect(CDiaMelsecIONaming::IDD, IDOK, [&](CDialog& d) {
        // The file option is chosen before the path is typed, in the order a user would do it.
        qobject_cast<QAbstractButton*>(FindControl(&d, CDiaMelsecIONaming::IDC_MELSEC_FILE))->click();
        PumpWindowMessages();
        TypeInto(&d, CDiaMelsecIONaming::IDC_PATH, names.c_str());
    });
    GetMainFrame()->SendMessage(WM_COMMAND, ID_IO_NAMING);
    PumpWindowMessages();
    ASSERT_EQ(dialogs_.Shown(), std::vector<UINT>{CDiaMelsecIONaming::IDD});
    ASSERT_TRUE(Naming()->HasNameProvider());

    // The view shows the file's names, not the project's own list.
    Open();
    EXPECT_TRUE(view_->IsDriverNamingMode());
    // "Own" does not appear although it is still in the project's list: with a name file
    // connected, the slot takes its names from there.
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Pump|D10|main pump", "Valve|M3|"}));
    CString address;
    ASSERT_TRUE(Naming()->NameToIO("Valve", address));
    EXPECT_EQ(address, CString("M3"));

    // Saved and opened again, the slot reconnects to the same file.
    const std::string project = (run_.Folder() / "plant.zpa").string();
    AnswerFile(AFX_IDD_FILESAVE, project);
    GetMainFrame()->SendMessage(WM_COMMAND, ID_FILE_SAVE);
    PumpWindowMessages();
    std::ifstream saved(project, std::ios::binary);
    std::stringstream text;
    text << saved.rdbuf();
    // The project stores the path of the name file, so the file has to be in its place when the
    // project is opened again.
    EXPECT_NE(text.str().find("IONaming=" + names), std::string::npos);
    doc_->OnCloseDocument();
    PumpWindowMessages();
    doc_ = dynamic_cast<CZPWinDoc*>(run_.App().OpenDocumentFile(project.c_str()));
    ASSERT_NE(doc_, nullptr);
    ASSERT_TRUE(Naming()->HasNameProvider());
    CString source;
    Naming()->GetNameSource(source);
    EXPECT_EQ(std::string(source), names);
    // The first view went with the closed document, so a new one is opened, and it has to read its
    // names through the reconnected file.
    Open();
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Pump|D10|main pump", "Valve|M3|"}));
}
