// The time channels' table view, reached from the Functions menu and
// driven through its widgets: the row buttons and the selection, the
// objects on the clipboard, the checks of a channel, the hints the I/O
// cross reference hears, and the channels saved with the project.
#include "docmodel/EditionTexts.h"
#include "platform/base/Profile.h"
#include "platform/ui/COEListCtrl.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageLoop.h"
#include "platform/ui/QtWindow.h"
#include "platform/ui/Resources.h"
#include "project/DProject.h"
#include "project/DTimeChannel.h"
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
#include "ui/shell/ShellCommands.h"
#include "ui/shell/ViewManager.h"
#include "ui/views/CViewTimeCh.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

// A view that writes down the hints it hears, with whether the hint's
// object was still one of the project's channels then.
class TimeChannelHintRecorder : public CFormViewGeneral {
    // The run-time class made here is what OpenRecorder hands over, so the program's own view
    // opening creates the recorder and gives it a frame.
    DECLARE_DYNCREATE(TimeChannelHintRecorder)
public:
    // SetUp adds a dialog resource under this same number. The two must stay equal, or the form
    // has no template to be built from.
    enum : UINT { IDD = 9620 };
    TimeChannelHintRecorder() : CFormViewGeneral(IDD) {}
    CString GetViewTitle() const override { return "Hints"; }
    // Hints other than these three are dropped, so the reference test can compare the whole list
    // exactly without tripping over unrelated refreshes.
    void OnUpdate(CView*, LPARAM hint, CObject* object) override
    {
        if (hint != HINT_BLOCK_OBJECTS_CHANGED && hint != HINT_SETUP_APPLIED && hint != HINT_OBJECT_DELETING)
            return;
        // The lookup happens while the hint is being delivered, not afterwards. A delete hint
        // therefore records true only if it is sent before the channel leaves its container.
        DTimeChContainer* channels = GetCurrentProject()->GetTimeChContainer();
        heard.emplace_back(int(hint), ContainsObject(channels, dynamic_cast<DBase*>(object)));
    }
    // A null object, which is also what the failed cast in OnUpdate yields, and a null container
    // both count as "not in the project".
    static bool ContainsObject(DContainer* container, DBase* object)
    {
        return object && container && container->Find(object) != nullptr;
    }
    // Pairs in order of arrival: the hint's number first, then whether the object was found.
    std::vector<std::pair<int, bool>> heard;
};
IMPLEMENT_DYNCREATE(TimeChannelHintRecorder, CFormViewGeneral)

namespace {

// The project model with the VOX50's time channels.
class TimeChannelTerminal : public ProjectTestTerminal {
public:
    // A project needs this terminal to save and read channels: the encoder class set here is the
    // one tied to time channels, and the save test depends on it.
    explicit TimeChannelTerminal(int id) : ProjectTestTerminal(id)
    {
        SetEncoderClass(ENC_TimeChannel, "TOTimeChannel");
    }
};

// Each test gets a running program with a new, empty project. Tests act through menus, widgets and
// window messages, then compare what the list shows with what the project holds, since either
// could change without the other.
class TimeChannelViewTest : public ::testing::Test {
protected:
    // The profile key is set in the constructor so that it is in place before SetUp starts the
    // program.
    TimeChannelViewTest() { SetProfileKey(GetBrandString(18), "Panelforge"); }
    void SetUp() override
    {
        // Registered ahead of Start and NewProject, so the terminal class is known by the time a
        // project is created.
        RegisterTestTerminalClass<TimeChannelTerminal>();
        AddResourceText("DIALOG 9620 \"\" size=100,40\n  LTEXT 0 \"hints\" at=0,0\nEND\n");
        ASSERT_TRUE(run_.Start());
        QWidget* top = WidgetOf(GetMainFrame());
        top->show();
        top->activateWindow();
        // Qt reports a focus widget only while one of the program's windows is active. Without
        // this wait the focus checks and the keys sent to the focused widget would depend on
        // timing.
        ASSERT_TRUE(QTest::qWaitForWindowActive(top));
        run_.NewProject();
        // This document is the source of the container in Channels, so a null one ends the set-up
        // here instead of crashing in a helper.
        doc_ = GetActiveChildDocument();
        ASSERT_NE(doc_, nullptr);
    }

    // The Functions menu's entry, as the user picks it.
    CViewTimeCh* Open()
    {
        // The menu texts must match in full, including the mnemonic ampersands and the shortcut
        // after the tab.
        PickProjectMenu({"&Functions", "Time &channels...\tCtrl+T"});
        auto* view = dynamic_cast<CViewTimeCh*>(FindView(VIEW_TIME_CHANNELS, 0));
        // Messages posted while the view was opening are handled before a test looks at it. When
        // no view was found, null goes back and the caller's assertion reports it.
        if (view)
            PumpWindowMessages();
        return view;
    }
    // Fetched anew through doc_ on each call, so the helpers follow when a test reopens the
    // project and reassigns doc_.
    DTimeChContainer* Channels() { return doc_->GetProject()->GetTimeChContainer(); }
    // Fills the project directly, bypassing the view. Tests call it before Open, so that the view
    // finds the rows when it loads.
    void AddChannels(std::initializer_list<const char*> texts)
    {
        for (const char* text : texts) {
            // This channel lives for one pass of the loop only, so what stays in the project has
            // to be the container's own copy.
            DTimeChannel channel;
            channel.m_Text.SetText(text, 1);
            Channels()->AddCopy(&channel);
        }
    }
    // Reads the model, in container order. RowTexts is its counterpart for the list on the screen.
    std::vector<std::string> ChannelTexts()
    {
        std::vector<std::string> texts;
        // The loop ends at the first index for which GetAt returns null, so an empty container
        // gives an empty vector.
        for (int i = 0; Channels()->GetAt(i); ++i)
            texts.emplace_back(Channels()->GetAt(i)->m_Text.GetText().c_str());
        return texts;
    }
    // Columns as the tests use them: 0 holds the row number counted from 1, 1 the signal address,
    // 2 the channel's text.
    static std::vector<std::string> RowTexts(CViewTimeCh* view, int column)
    {
        std::vector<std::string> texts;
        COEListCtrl* list = view->GetListCtrl();
        for (int row = 0; row < list->GetItemCount(); ++row)
            texts.emplace_back(list->GetItemText(row, column).c_str());
        return texts;
    }
    static CString Text(CViewTimeCh* view, int id) { return view->GetDlgItem(id)->GetWindowText(); }
    static bool Enabled(CViewTimeCh* view, int id) { return view->GetDlgItem(id)->IsWindowEnabled() != FALSE; }
    // A real mouse click on the widget, so a disabled button does not react. Pumping afterwards
    // lets posted messages finish before the test checks the result.
    static void Click(CViewTimeCh* view, int id)
    {
        QTest::mouseClick(FindControl(view, id), Qt::LeftButton);
        PumpWindowMessages();
    }
    // The assertions leave only this helper, not the calling test, which goes on after reporting
    // the failure.
    static void ChooseDay(CViewTimeCh* view, int id, const char* day)
    {
        auto* combo = qobject_cast<QComboBox*>(FindControl(view, id));
        ASSERT_NE(combo, nullptr);
        const int index = combo->findText(day);
        ASSERT_GE(index, 0) << day;
        combo->setCurrentIndex(index);
        // Setting the index from code does not raise activated, which Qt keeps for a choice made
        // by the user. It is emitted by hand so the view reacts as it would to a real pick.
        emit combo->activated(index);
        PumpWindowMessages();
    }
    void EditCommand(CViewTimeCh* view, UINT id)
    {
        // The rows must have the focus first, so that Copy and Paste concern channels and not the
        // text of an edit field.
        view->GetListCtrl()->SetFocus();
        PumpWindowMessages();
        view->SendMessage(WM_COMMAND, id);
        PumpWindowMessages();
    }
    // Opens the recorder in the place of a view of the given kind. To the program that kind is
    // then open, which is what decides whether hints are sent.
    TimeChannelHintRecorder* OpenRecorder(int kind)
    {
        // An ASSERT cannot be used in a function that returns a value. A failed opening is
        // reported here, and the caller tests the pointer for null.
        EXPECT_TRUE(OpenViewOfKind(kind, 0, RUNTIME_CLASS(TimeChannelHintRecorder)));
        return dynamic_cast<TimeChannelHintRecorder*>(FindView(kind, 0));
    }

    // Members are built in this order and destroyed in reverse, so the program run goes away while
    // the clock and the test environment still exist.
    FakeClock clock_;
    TestProjectEnvironment env_;
    ProgramRun run_;
    ScriptedUser user_;
    ScriptedDialogs dialogs_;
    // Not owned. The pointer is stale once the document is closed, so a test that closes it has to
    // assign it again before using Channels.
    CZPWinDoc* doc_ = nullptr;
};

// Follows one channel the whole way: typed in the form, appended to list and project, saved,
// closed, read back and shown again.
TEST_F(TimeChannelViewTest, AChannelAppendedFromTheMenuIsSavedWithTheProject)
{
    CViewTimeCh* view = Open();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetParentFrame()->GetWindowText(), doc_->GetTitle() + ":Timechannels");
    EXPECT_EQ(view->GetListCtrl()->GetItemCount(), 0);
    // With no row there is nothing to insert before, delete or update, so Append alone is
    // available.
    for (int id : {CTableFormView::IDC_INSERT, CTableFormView::IDC_DELETE, CTableFormView::IDC_UPDATE})
        EXPECT_FALSE(Enabled(view, id)) << id;
    EXPECT_TRUE(Enabled(view, CTableFormView::IDC_APPEND));
    EXPECT_EQ(Text(view, CViewTimeCh::IDC_TEXT), "");
    // Cleared here so that the modified flag seen further down can only come from the steps in
    // between.
    doc_->SetModifiedFlag(FALSE);

    TypeInto(view, CViewTimeCh::IDC_TEXT, "Pump");
    EXPECT_TRUE(view->IsDirty());
    TypeInto(view, CViewTimeCh::IDC_SIGNAL, "M5");
    ChooseDay(view, CViewTimeCh::kFromDayIds[0], "Monday");
    ChooseDay(view, CViewTimeCh::kToDayIds[0], "Friday");
    TypeInto(view, CViewTimeCh::kFromTimeIds[0], "0800");
    TypeInto(view, CViewTimeCh::kToTimeIds[0], "1700");
    Click(view, CTableFormView::IDC_APPEND);

    // The displayed number starts at 1, whereas the selection below is an index starting at 0.
    EXPECT_EQ(RowTexts(view, 0), std::vector<std::string>{"1"});
    EXPECT_EQ(RowTexts(view, 1), std::vector<std::string>{"M5"});
    EXPECT_EQ(RowTexts(view, 2), std::vector<std::string>{"Pump"});
    EXPECT_EQ(view->GetListCtrl()->GetSingleSelection(), 0) << "the new row is selected";
    // Appending stores the fields, so they no longer count as unapplied edits.
    EXPECT_FALSE(view->IsDirty());
    EXPECT_TRUE(doc_->IsModified());
    ASSERT_EQ(Channels()->GetCount(), 1);
    // The reply carries the button's ID in its low word and a flag in the high word. The mask
    // leaves the ID.
    EXPECT_EQ(view->SendMessage(DM_GETDEFID) & 0xFFFF, LRESULT(CTableFormView::IDC_APPEND));
    {
        CString interval;
        Channels()->GetAt(0)->m_Interval[0].ToString(interval);
        // An interval is written as from-day, to-day, from-time, to-time with commas between them.
        // A part left empty keeps its comma.
        EXPECT_EQ(interval, "Monday,Friday,0800,1700");
    }

    const std::string path = (run_.Folder() / "channels.zpa").string();
    // The answer is queued before the command is sent, because the file dialog opens and closes
    // inside that SendMessage call.
    dialogs_.Expect(AFX_IDD_FILESAVE, IDOK,
                    [&](CDialog& d) { static_cast<CFileDialog&>(d).SetFileNameText(path.c_str()); });
    GetMainFrame()->SendMessage(WM_COMMAND, ID_FILE_SAVE);
    PumpWindowMessages();
    doc_->OnCloseDocument();
    PumpWindowMessages();
    // Closing leaves objects waiting for deletion. They are released here, so what is read next
    // comes from the file; view and doc_ must not be used until they are assigned again.
    FlushDeferredDeletes();
    doc_ = dynamic_cast<CZPWinDoc*>(run_.App().OpenDocumentFile(path.c_str()));
    ASSERT_NE(doc_, nullptr);
    // An assertion rather than an expectation, since the next line dereferences the first channel.
    ASSERT_EQ(ChannelTexts(), std::vector<std::string>{"Pump"});
    EXPECT_EQ(std::string(Channels()->GetAt(0)->m_IO.GetAddress().c_str()), "M5");
    view = Open();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(RowTexts(view, 2), std::vector<std::string>{"Pump"});
    EXPECT_EQ(Text(view, CViewTimeCh::kToTimeIds[0]), "1700") << "the first row is shown";
}

TEST_F(TimeChannelViewTest, ABadTimeKeepsTheFocusAndStoresNothing)
{
    CViewTimeCh* view = Open();
    ASSERT_NE(view, nullptr);
    // Five characters go in and the field keeps the first four, which is why the colon test below
    // sees cut texts.
    TypeInto(view, CViewTimeCh::kFromTimeIds[0], "12345");
    EXPECT_EQ(Text(view, CViewTimeCh::kFromTimeIds[0]), "1234") << "four characters at most";

    TypeInto(view, CViewTimeCh::IDC_TEXT, "Fan");
    ChooseDay(view, CViewTimeCh::kFromDayIds[1], "Monday");
    // Emptied again, so interval 1 has nothing to check and the message must come from interval 2.
    TypeInto(view, CViewTimeCh::kFromTimeIds[0], "");
    // Four digits, but past the upper limit of 2400.
    TypeInto(view, CViewTimeCh::kFromTimeIds[1], "2500");
    // Queued before the click because the message box runs inside it.
    user_.Answer(IDOK);
    Click(view, CTableFormView::IDC_APPEND);
    ASSERT_EQ(user_.Shown().size(), 1u);
    EXPECT_EQ(user_.Shown()[0].caption, "Entry is not valid");
    EXPECT_EQ(user_.Shown()[0].text, "From Time of interval 2: \"2500\" is not a time. Type hours and minutes as "
                                     "HHMM, from 0000 to 2400 (2200 for 22:00).");
    // Index 1 of the field arrays is the interval that the message calls 2.
    EXPECT_EQ(FocusedControlId(), CViewTimeCh::kFromTimeIds[1]);
    auto* edit = qobject_cast<QLineEdit*>(FindControl(view, CViewTimeCh::kFromTimeIds[1]));
    ASSERT_NE(edit, nullptr);
    // The refused text is selected as a whole, so typing replaces it at once.
    EXPECT_EQ(edit->selectedText().toStdString(), "2500");
    // Refusal comes before anything is stored: neither the project nor the list has gained an
    // entry.
    EXPECT_EQ(Channels()->GetCount(), 0);
    EXPECT_EQ(view->GetListCtrl()->GetItemCount(), 0);
    EXPECT_TRUE(view->IsDirty()) << "the edits stay";
}

// A time typed with a colon is taken where the four characters hold it;
// one they cut is refused with the field and the form named.
TEST_F(TimeChannelViewTest, ColonTimesAreTakenOrRefusedByName)
{
    struct Case {
        const char* typed;
        const char* stored; // null: refused
    };
    CViewTimeCh* view = Open();
    ASSERT_NE(view, nullptr);
    // Counts the channels accepted so far. Refused cases leave it alone, so it is also the
    // expected size of the container after them.
    int count = 0;
    // Taken: one hour digit, a colon and two minute digits, as "8:30" becomes "0830". Refused:
    // "22:00" and "12:5x", which the field cuts to "22:0" and "12:5", "8:3" with a single minute
    // digit, and ":30" without an hour.
    for (const Case& c : {Case{"8:30", "0830"}, Case{"0:05", "0005"}, Case{"22:00", nullptr}, Case{"8:3", nullptr},
                          Case{"12:5x", nullptr}, Case{":30", nullptr}}) {
        // Every field is filled again on each pass, because the previous case leaves either a
        // stored row or a refused entry in the form.
        TypeInto(view, CViewTimeCh::IDC_TEXT, "Fan");
        ChooseDay(view, CViewTimeCh::kFromDayIds[0], "Monday");
        TypeInto(view, CViewTimeCh::kFromTimeIds[0], "0700");
        TypeInto(view, CViewTimeCh::kToTimeIds[0], c.typed);
        // The list of shown messages grows over the whole test, so each case compares with the
        // count it started from.
        const size_t before = user_.Shown().size();
        if (!c.stored)
            user_.Answer(IDOK);
        Click(view, CTableFormView::IDC_APPEND);
        if (c.stored) {
            EXPECT_EQ(user_.Shown().size(), before) << c.typed;
            ASSERT_EQ(Channels()->GetCount(), ++count) << c.typed;
            CString interval;
            Channels()->GetAt(count - 1)->m_Interval[0].ToString(interval);
            // No to-day was chosen, hence the two commas in a row: "8:30" gives
            // "Monday,,0700,0830".
            EXPECT_EQ(std::string(interval.c_str()), std::string("Monday,,0700,") + c.stored) << c.typed;
        } else {
            ASSERT_EQ(user_.Shown().size(), before + 1) << c.typed;
            const std::string text(user_.Shown().back().text.c_str());
            // Searching backwards from position 0 asks whether the message starts with this text.
            // The typed value is cut to four characters as the field does it, so "22:00" is quoted
            // as "22:0" and "8:3" stays whole.
            EXPECT_EQ(text.rfind("To Time of interval 1: \"" + std::string(c.typed).substr(0, 4) + "\"", 0), 0u)
                << text;
            EXPECT_NE(text.find("HHMM"), std::string::npos) << text;
            EXPECT_EQ(FocusedControlId(), CViewTimeCh::kToTimeIds[0]) << c.typed;
            EXPECT_EQ(Channels()->GetCount(), count) << c.typed;
        }
    }
}

// One sequence on a single view: each step starts from the rows and the selection the previous one
// left, so the steps cannot be reordered.
TEST_F(TimeChannelViewTest, RowsFollowPasteUpdateAndDelete)
{
    AddChannels({"A", "B", "C", "D", "E", "F"});
    CViewTimeCh* view = Open();
    ASSERT_NE(view, nullptr);
    COEListCtrl* list = view->GetListCtrl();
    ASSERT_EQ(RowTexts(view, 2), (std::vector<std::string>{"A", "B", "C", "D", "E", "F"}));
    EXPECT_EQ(RowTexts(view, 0), (std::vector<std::string>{"1", "2", "3", "4", "5", "6"}));
    EXPECT_EQ(list->GetSingleSelection(), 0);
    EXPECT_EQ(Text(view, CViewTimeCh::IDC_TEXT), "A");

    // Two copied, three selected: the three go, the two come in where the
    // first of them stood.
    list->ClickRow(0);
    list->ClickRow(1, MK_SHIFT);
    // These three need a single target or the form's fields, so a multiple selection switches them
    // off and leaves Delete.
    for (int id : {CTableFormView::IDC_INSERT, CTableFormView::IDC_UPDATE, CTableFormView::IDC_APPEND})
        EXPECT_FALSE(Enabled(view, id)) << id;
    EXPECT_TRUE(Enabled(view, CTableFormView::IDC_DELETE));
    EXPECT_FALSE(Enabled(view, CViewTimeCh::IDC_TEXT)) << "several rows edit nothing";
    // Puts A and B on the clipboard. The selection can change afterwards without affecting them.
    EditCommand(view, ID_EDIT_COPY);
    list->ClickRow(2);
    // Rows 2 to 4 are C, D and E. Replacing them with the two copies turns A B C D E F into A B A
    // B F.
    list->ClickRow(4, MK_SHIFT);
    EditCommand(view, ID_EDIT_PASTE);
    EXPECT_EQ(ChannelTexts(), (std::vector<std::string>{"A", "B", "A", "B", "F"}));
    EXPECT_EQ(RowTexts(view, 2), (std::vector<std::string>{"A", "B", "A", "B", "F"}));
    // The selection lands on the first pasted row, index 2.
    EXPECT_EQ(list->GetSingleSelection(), 2);

    // Update on the last row keeps it selected; deleting the last row
    // leaves none.
    list->ClickRow(4);
    TypeInto(view, CViewTimeCh::IDC_TEXT, "Last");
    Click(view, CTableFormView::IDC_UPDATE);
    EXPECT_EQ(ChannelTexts().back(), "Last");
    EXPECT_EQ(RowTexts(view, 2).back(), "Last");
    EXPECT_EQ(list->GetSingleSelection(), 4);

    // The first answer is No, to show that the question by itself removes nothing; the same click
    // is then repeated with Yes.
    user_.Answer(IDNO);
    Click(view, CTableFormView::IDC_DELETE);
    ASSERT_EQ(user_.Shown().size(), 1u);
    EXPECT_EQ(user_.Shown()[0].text, "Selected timechannel will be deleted. Proceed?");
    EXPECT_EQ(user_.Shown()[0].caption, "Delete");
    // The type also holds the button set and the icon. The mask isolates the bits that name the
    // default button.
    EXPECT_EQ(user_.Shown()[0].type & MB_DEFMASK, unsigned(MB_DEFBUTTON2)) << "No is the default";
    EXPECT_EQ(Channels()->GetCount(), 5);
    user_.Answer(IDYES);
    Click(view, CTableFormView::IDC_DELETE);
    EXPECT_EQ(ChannelTexts(), (std::vector<std::string>{"A", "B", "A", "B"}));
    EXPECT_EQ(list->GetSelectedCount(), 0);
    // Update needs a chosen row, and none is left after the last one was deleted.
    EXPECT_FALSE(Enabled(view, CTableFormView::IDC_UPDATE));

    // Update in the middle moves on to the next row.
    list->ClickRow(1);
    TypeInto(view, CViewTimeCh::IDC_TEXT, "Mid");
    Click(view, CTableFormView::IDC_UPDATE);
    EXPECT_EQ(ChannelTexts(), (std::vector<std::string>{"A", "Mid", "A", "B"}));
    EXPECT_EQ(list->GetSingleSelection(), 2);
    // Row 2 is the pasted copy of A, so the form has followed the selection to it.
    EXPECT_EQ(Text(view, CViewTimeCh::IDC_TEXT), "A");
}

// Enter typed where the user types presses the view's default button:
// Append on a fresh view, Update once a row is chosen; on a focused button
// it presses that button.
TEST_F(TimeChannelViewTest, EnterPressesTheDefaultButtonOrTheFocusedOne)
{
    AddChannels({"A", "B"});
    CViewTimeCh* view = Open();
    ASSERT_NE(view, nullptr);

    // Opening the view already selects the first row, yet Append is still the default. Only a row
    // the user clicks changes that.
    TypeInto(view, CViewTimeCh::IDC_TEXT, "Pump");
    PressEnterIn(view, CViewTimeCh::IDC_TEXT);
    EXPECT_EQ(ChannelTexts(), (std::vector<std::string>{"A", "B", "Pump"})) << "Enter appends";

    // From a day list too, once a row is chosen: Update.
    view->GetListCtrl()->ClickRow(0);
    PumpWindowMessages();
    TypeInto(view, CViewTimeCh::IDC_TEXT, "Fan");
    // The key goes to the day list although the edit was made in the text field, so the default
    // button must work from a combo box as well.
    PressEnterIn(view, CViewTimeCh::kFromDayIds[0]);
    EXPECT_EQ(ChannelTexts(), (std::vector<std::string>{"Fan", "B", "Pump"})) << "Enter updates the chosen row";

    // A focused button is the one Enter presses.
    user_.Answer(IDNO);
    // The default button at this point is not Delete. The question that appears therefore proves
    // that the focused button was pressed.
    PressEnterIn(view, CTableFormView::IDC_DELETE);
    ASSERT_EQ(user_.Shown().size(), 1u);
    EXPECT_EQ(user_.Shown()[0].text, "Selected timechannel will be deleted. Proceed?");
    EXPECT_EQ(Channels()->GetCount(), 3);
}

// Enter that closes a dialog over the view is the dialog's; the next Enter
// goes where the user typed before the dialog came up, and appends once.
TEST_F(TimeChannelViewTest, EnterClosingADialogLeavesTheViewsDefaultButtonToTheNextEnter)
{
    CViewTimeCh* view = Open();
    ASSERT_NE(view, nullptr);
    TypeInto(view, CViewTimeCh::IDC_TEXT, "Pump");
    // Sets the place to which the focus has to return once the dialog is gone.
    FindControl(view, CViewTimeCh::IDC_TEXT)->setFocus();
    // The About box, template 100.
    dialogs_.Expect(100, IDCANCEL, [](CDialog& about) {
        ActivateDialog(&about);
        // A dialog shares the activation of the window under it: wait for
        // its own.
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == WidgetOf(&about); }));
        // Sent to whichever widget has the focus, as a keyboard would do it, and not to a button
        // picked by the test.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_TRUE(about.IsEnded()) << "Enter closes the dialog";
    });
    // Returns only after the dialog has ended, so the check below sees everything its Enter
    // caused.
    GetMainFrame()->SendMessage(WM_COMMAND, ID_APP_ABOUT);
    PumpWindowMessages();
    EXPECT_TRUE(ChannelTexts().empty()) << "the dialog's Enter reached the view";

    // The window system may hand the focus back a little later than the dialog closes. A key sent
    // before that would have no receiver.
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::focusWidget() != nullptr; }));
    EXPECT_EQ(FocusedControlId(), CViewTimeCh::IDC_TEXT) << "the focus is back where the user typed";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    PumpWindowMessages();
    // Exactly one entry: had the first Enter got through as well, there would be two.
    EXPECT_EQ(ChannelTexts(), std::vector<std::string>{"Pump"}) << "one Append, for the second Enter";
}

TEST_F(TimeChannelViewTest, UnappliedEditsAreAskedForBeforeTheRowChanges)
{
    AddChannels({"A", "B"});
    CViewTimeCh* view = Open();
    ASSERT_NE(view, nullptr);
    TypeInto(view, CViewTimeCh::IDC_TEXT, "Edited");
    // No keeps both the old row and the typed text. The same click answered with Yes then moves on
    // and drops the text.
    user_.Answer(IDNO);
    view->GetListCtrl()->ClickRow(1);
    EXPECT_EQ(view->GetListCtrl()->GetSingleSelection(), 0);
    EXPECT_EQ(Text(view, CViewTimeCh::IDC_TEXT), "Edited");
    user_.Answer(IDYES);
    view->GetListCtrl()->ClickRow(1);
    EXPECT_EQ(view->GetListCtrl()->GetSingleSelection(), 1);
    EXPECT_EQ(Text(view, CViewTimeCh::IDC_TEXT), "B");
    // The discarded text never reached the project, where row 0 is still A.
    EXPECT_EQ(ChannelTexts(), (std::vector<std::string>{"A", "B"}));
}

// Edits kept by No to "Discard changes" keep the keyboard where the user
// typed, whichever way the question came: Alt+X, a click on Exit, a click
// on another row. The next key typed lands in that field.
TEST_F(TimeChannelViewTest, NoToTheDiscardQuestionGivesTheKeyboardBackToTheField)
{
    AddChannels({"A", "B"});
    CViewTimeCh* view = Open();
    ASSERT_NE(view, nullptr);
    QWidget* rows = WidgetOf(view->GetListCtrl());
    // ClickRow on the list is not enough here. A mouse event on the row's rectangle moves the
    // keyboard focus too, which is the point of this test.
    const auto clickRow = [&](int row) {
        CRect r;
        ASSERT_TRUE(view->GetListCtrl()->GetItemRect(row, &r, LVIR_BOUNDS));
        QTest::mouseClick(rows, Qt::LeftButton, Qt::NoModifier, QPoint(r.left + 4, r.top + r.Height() / 2));
        PumpWindowMessages();
    };
    clickRow(0);
    ASSERT_EQ(view->GetListCtrl()->GetSingleSelection(), 0);
    ASSERT_EQ(QApplication::focusWidget(), rows) << "the click took the keyboard";
    auto* text = qobject_cast<QLineEdit*>(FindControl(view, CViewTimeCh::IDC_TEXT));
    ASSERT_NE(text, nullptr);
    QTest::mouseClick(text, Qt::LeftButton);
    // End puts the cursor behind the A, so the typed characters are added to it and give "A Z".
    PressKeyAtFocus(Qt::Key_End);
    TypeAtFocus(" Z");
    ASSERT_EQ(text->text(), "A Z");
    ASSERT_TRUE(view->IsDirty());

    struct Case {
        const char* how;
        std::function<void()> ask;
    };
    // Each way of asking is kept as a function, so one loop body can check all three. The text in
    // front of it appears only in failure messages.
    const Case cases[] = {
        {"Alt+X", [] { PressKeyAtFocus(Qt::Key_X, Qt::AltModifier); }},
        {"a click on Exit", [&] { QTest::mouseClick(FindControl(view, CViewTimeCh::IDC_EXIT), Qt::LeftButton); }},
        {"a click on the next row", [&] { clickRow(1); }},
    };
    // What the field should hold. It grows by one Q per pass.
    QString typed = text->text();
    for (const Case& c : cases) {
        const size_t asked = user_.Shown().size();
        user_.Answer(IDNO);
        c.ask();
        // A button pressed by its key shows its press a moment first.
        ASSERT_TRUE(QTest::qWaitFor([&] {
            PumpWindowMessages();
            return user_.Shown().size() > asked;
        })) << c.how;
        EXPECT_EQ(user_.Shown().back().text, "Changes have been made. These will be discarded. Proceed?") << c.how;
        // The same view must still be registered, which shows that No stopped the Exit.
        ASSERT_EQ(FindView(VIEW_TIME_CHANNELS, 0), view) << c.how;
        EXPECT_EQ(view->GetListCtrl()->GetSingleSelection(), 0) << c.how;
        // Typed without setting the focus first. The letter arrives in the field only if the view
        // itself gave the keyboard back.
        TypeAtFocus("Q");
        PumpWindowMessages();
        typed += "Q";
        EXPECT_EQ(text->text(), typed) << "the key after No to the question that " << c.how << " raised";
        // Restores field, text and cursor by hand, so one failed case does not make the following
        // ones fail as well.
        text->setFocus();
        text->setText(typed);
        text->setCursorPosition(int(typed.size()));
    }
}

// Runs the same append, update and delete once for each kind of open view, and compares all the
// hints heard with the expected list.
TEST_F(TimeChannelViewTest, TheReferenceViewsHearOfEachChannelOnlyWhileOneIsOpen)
{
    AddChannels({"A", "B"});
    struct Case {
        int kind;
        bool told;
    };
    for (Case c : {Case{VIEW_NAME_LIST, false}, Case{VIEW_IO_XREF, true}, Case{VIEW_TEST_RESULTS, true}}) {
        TimeChannelHintRecorder* recorder = OpenRecorder(c.kind);
        ASSERT_NE(recorder, nullptr);
        CViewTimeCh* view = Open();
        ASSERT_NE(view, nullptr);
        // Index -1 clears the selection that opening the view made, so the append starts with no
        // chosen row.
        view->GetListCtrl()->ClickRow(-1);
        TypeInto(view, CViewTimeCh::IDC_TEXT, "C");
        Click(view, CTableFormView::IDC_APPEND);
        view->GetListCtrl()->ClickRow(0);
        // The fields are unchanged, but Update still has to be reported to the views that are
        // told.
        Click(view, CTableFormView::IDC_UPDATE);
        // Update moved the selection to the next row. Row 0 is chosen again so that A is the
        // channel deleted.
        view->GetListCtrl()->ClickRow(0);
        user_.Answer(IDYES);
        Click(view, CTableFormView::IDC_DELETE);
        using Heard = std::vector<std::pair<int, bool>>;
        // One hint for each step, in the order append, update, delete. The last is also true: the
        // views hear of a deletion while the channel is still in its container.
        const Heard expected = c.told ? Heard{{20, true}, {19, true}, {18, true}} : Heard{};
        EXPECT_EQ(recorder->heard, expected) << c.kind;
        EXPECT_EQ(ChannelTexts(), (std::vector<std::string>{"B", "C"}));
        // Both frames are closed before the next pass, since a view of an earlier kind left open
        // would change who is told.
        for (CWnd* frame : {recorder->GetParentFrame(), view->GetParentFrame()})
            frame->DestroyWindow();
        FlushDeferredDeletes();
        // The steps left B and C behind. Each kind has to start from A and B again.
        Channels()->DeleteAll();
        AddChannels({"A", "B"});
    }
}

} // namespace
