// The event tab of a graphic object's dynamics, on a project of a model
// with object events: the list in the reverse of the container's order,
// "&Add", "&Update" and "&Delete" on the working container, the refused
// signals with their messages, texts typed that match no display text,
// the macro action with its list, and events added by the user that
// survive the sheet's OK, saving and opening the project.
#include "docmodel/DFuncContainer.h"
#include "docmodel/EditionTexts.h"
#include "platform/base/Profile.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/Frame.h"
#include "platform/ui/MessageLoop.h"
#include "platform/ui/QtWindow.h"
#include "project/DBlock.h"
#include "project/DBlockContainer.h"
#include "project/DFunc.h"
#include "project/DMacro.h"
#include "project/DProject.h"
#include "screenobjects/DGrAnaNumeric.h"
#include "tests/support/DynamicsSheet.h"
#include "tests/support/FakeClock.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TestProject.h"
#include "tests/support/WidgetTest.h"
#include "ui/dialogs/CDiaMacro.h"
#include "ui/sheets/CEventPage.h"
#include "ui/shell/Accessors.h"
#include "ui/shell/CMainFrame.h"
#include "ui/shell/CZPWinDoc.h"

#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using EP = CEventPage;

// The fixture gives each test a block with one numeric object on it and opens that object's
// dynamics sheet at the event tab. A test puts functions into the object first, calls Open, then
// works the controls through the helpers. Results are read in three places: the rows of the page's
// list, the events of Edited(), which is what the open sheet changes, and the events of numeric_,
// which stay as they were until the sheet ends with OK. Combo boxes show display texts while
// events hold short codes, so "Digital I/O" on the page is "DIGIO" in the event.
class EventPageTest : public DynamicsSheetTest {
protected:
    void SetUp() override
    {
        // A fatal assertion returns only from the function it stands in, so a failure in the
        // base's SetUp has to be passed on here, before block_ is used.
        ASSERT_NO_FATAL_FAILURE(DynamicsSheetTest::SetUp());
        // Nothing in this class deletes the object; after AddTail the member is just a way to
        // reach it.
        numeric_ = new DGrAnaNumeric(10, 10);
        block_->AddTail(numeric_);
    }

    // Dynamics and macros that a test wants to see on the page must be in place before this call,
    // because the list and the macro combo box are checked right after it without a refresh.
    void Open(DBase* object)
    {
        ASSERT_NO_FATAL_FAILURE(OpenSheet(object));
        ASSERT_NE(Dynamics().GetEventPage(), nullptr) << "the model has object events";
        CTabCtrlGeneral& tabs = Dynamics().GetTabCtrl();
        EXPECT_EQ(Dynamics().GetTabOf(Dynamics().GetEventPage()), tabs.GetItemCount() - 1) << "Event is the last tab";
        tabs.SelectTab(Dynamics().GetTabOf(Dynamics().GetEventPage()));
    }
    EP& Page() { return *Dynamics().GetEventPage(); }
    // The cast is unchecked, so the id has to be that of a combo box.
    CComboBox* Combo(int id) { return static_cast<CComboBox*>(Page().GetDlgItem(id)); }
    // The user picks an entry of a combo box by its text.
    void Choose(int id, const char* text)
    {
        // The search starts before the first entry and needs the whole text to match. A negative
        // result means no match, and the assertion then returns before a selection is made with
        // it.
        const int index = Combo(id)->FindStringExact(-1, text);
        ASSERT_GE(index, 0) << "no " << text << " in " << id;
        // The pick has to act as one made by hand: the macro test relies on the page swapping its
        // controls after it.
        Combo(id)->SelectAsUser(index);
    }
    // Texts come out in list order, so comparing the result with a literal checks the sorting as
    // well as the content.
    std::vector<CString> ComboTexts(int id)
    {
        std::vector<CString> out;
        for (int i = 0; i < Combo(id)->GetCount(); ++i)
            out.push_back(Combo(id)->GetLBText(i));
        return out;
    }
    void Press(int id) { Page().PressButton(id); }
    // Visibility is asked relative to the page, so the answer tells whether the page itself has
    // hidden the control and does not depend on the window being on screen.
    bool Visible(int id) { return FindControl(&Page(), id)->isVisibleTo(WidgetOf(&Page())); }
    std::string Text(int id) { return std::string(Page().GetDlgItemText(id).c_str()); }
    // The five columns are the event name, the condition joined with its value, the action, the
    // signal or parameter, and the value, for example "ONCLICK", "~9", "BEEP", "bell", "2".
    std::vector<std::string> Row(int row)
    {
        std::vector<std::string> out;
        for (int c = 0; c < 5; ++c)
            out.push_back(std::string(Page().GetList().GetItemText(row, c).c_str()));
        return out;
    }
    // The events of the object in container order: "action io parameter
    // condition value".
    static std::vector<DEvent*> Events(DBase* object) { return FunctionsOf<DEvent>(object); }
    // Takes the stored codes, not the display texts. The condition carries its operator in front,
    // so "=1" is "Equal to" with the value 1. For "RUNMACRO" the address may be empty and the
    // value is the macro's number. The caller hands the new event to a container.
    static DEvent* NewEvent(const char* action, const char* address, const char* condition, const char* value)
    {
        auto* e = new DEvent;
        e->m_EventName.SetText("INPVAL");
        e->m_Action.SetText(action);
        e->m_IO.SetAddress(address);
        e->m_ConditionValue.SetText(condition);
        e->m_Parameter2.SetText(value);
        return e;
    }
    // The user fills the controls for an I/O event.
    void Fill(const char* action, const char* address, const char* condition, const char* compare, const char* value)
    {
        // The action is chosen before the address and the value are typed, because the page shows
        // those two controls for an I/O action and hides them for "Run macro". The condition and
        // the compare value are separate controls here but end up in one text: "Not equal to" and
        // "3" are stored as "!3".
        Choose(EP::IDC_EVENT_NAME, "Input value");
        Choose(EP::IDC_ACTION, action);
        Choose(EP::IDC_CONDITION, condition);
        TypeInto(&Page(), EP::IDC_CONDITION_VALUE, compare);
        EnterAddress(&Page(), address);
        TypeInto(&Page(), EP::IDC_VALUE, value);
    }
    DMacroEventContainer* AddMacro(const char* name, int no)
    {
        // This local ends with the call, so the pointer handed back is the one AddCopy returns and
        // not the address of this object.
        DMacroEventContainer macro;
        macro.m_Name.SetText(name);
        macro.m_No.SetValue(no);
        return doc_->GetProject()->GetMacrosContainer()->AddCopy(macro);
    }

    DGrAnaNumeric* numeric_ = nullptr;
};

} // namespace

TEST_F(EventPageTest, EventsListNewestFirstAndAddAppendsARow)
{
    // M0 goes in first and D100 second, so the list must show D100 in row 0 and M0 in row 1.
    auto* functions = new DFuncContainer;
    functions->AddTail(NewEvent("DIGIO", "M0", "=1", "1"));
    functions->AddTail(NewEvent("ANAIO", "D100", ">5", "7"));
    numeric_->SetDynamics(functions);
    Open(numeric_);

    COEListCtrl& list = Page().GetList();
    ASSERT_EQ(list.GetItemCount(), 2);
    std::vector<std::string> first = Row(0);
    EXPECT_EQ(first[0], "Input value");
    EXPECT_EQ(first[1], ">5");
    EXPECT_EQ(first[2], "Analog I/O");
    // The signal column is searched for the address and not compared as a whole, which leaves room
    // for more text in that cell.
    EXPECT_NE(first[3].find("D100"), std::string::npos) << first[3];
    EXPECT_EQ(first[4], "7");
    EXPECT_EQ(Row(1)[2], "Digital I/O");
    // Rows and events run in opposite directions after loading: with two events, row 1 is index 0
    // and row 0 is index 1.
    EXPECT_EQ(Page().GetRowEvent(1), Events(Edited())[0]);
    EXPECT_EQ(Page().GetRowEvent(0), Events(Edited())[1]);

    Fill("Digital I/O", "M1", "Not equal to", "3", "1");
    Press(EP::IDC_ADD);
    ASSERT_EQ(list.GetItemCount(), 3);
    std::vector<DEvent*> events = Events(Edited());
    ASSERT_EQ(events.size(), 3u);
    DEvent* added = events.back();
    // The reversed order holds for loading only. An added event goes to the end of both the
    // container and the list, so row 2 is index 2 while rows 1 and 0 are still indexes 0 and 1.
    EXPECT_EQ(Page().GetRowEvent(2), added) << "the new row goes last";
    EXPECT_EQ(std::string(added->m_EventName.GetString().c_str()), "INPVAL");
    EXPECT_EQ(std::string(added->m_Action.GetString().c_str()), "DIGIO");
    EXPECT_EQ(std::string(added->m_ConditionValue.GetString().c_str()), "!3");
    EXPECT_EQ(std::string(added->m_IO.GetAddress().c_str()), "M1");
    EXPECT_EQ(std::string(added->m_Parameter2.GetString().c_str()), "1");
    EXPECT_TRUE(sheet_->IsDirty());

    // One row selected loads it; "&Update" changes that event.
    list.ClickRow(1);
    // Loading a row takes the stored condition apart again: "=1" gives "1" in the value field and
    // "Equal to" in the combo box.
    EXPECT_EQ(Text(EP::IDC_CONDITION_VALUE), "1");
    EXPECT_EQ(std::string(Combo(EP::IDC_CONDITION)->GetWindowText().c_str()), "Equal to");
    EXPECT_EQ(Text(EP::IDC_ADDRESS), "M0");
    EXPECT_TRUE(Page().GetDlgItem(EP::IDC_UPDATE)->IsWindowEnabled());
    TypeInto(&Page(), EP::IDC_VALUE, "0");
    Press(EP::IDC_UPDATE);
    // Row 1 is the M0 event, the oldest one, so the update must show up at index 0 of the
    // container.
    EXPECT_EQ(std::string(Events(Edited())[0]->m_Parameter2.GetString().c_str()), "0");
    EXPECT_EQ(Row(1)[4], "0");
    EXPECT_TRUE(Events(numeric_).size() == 2u) << "the document's object waits for OK";
}

TEST_F(EventPageTest, AnIOActionNeedsASignalOfItsKind)
{
    struct Case {
        const char* action;
        const char* address;
        const char* message;
    };
    // The first case leaves the signal empty for a bit action, the second gives the bit M0 to an
    // action that needs a word. Both must be refused, each with the message for its own kind.
    const Case cases[] = {
        {"Digital I/O", "", "I/O must be of bit type"},
        {"Analog I/O", "M0", "I/O must be of word type"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        Open(numeric_);
        Fill(c.action, c.address, "Equal to", "1", "5");
        // The message box comes up inside Press, so its answer has to be queued beforehand.
        user_.Answer(IDOK);
        Press(EP::IDC_ADD);
        EXPECT_EQ(LastMessage(), c.message);
        EXPECT_EQ(std::string(user_.Shown().back().caption.c_str()), "Entry is not valid");
        EXPECT_EQ(Page().GetList().GetItemCount(), 0);
        EXPECT_TRUE(Events(Edited()).empty());
        EXPECT_EQ(Text(EP::IDC_VALUE), "5") << "the controls keep what was typed";
        // The sheet is dropped without OK, so numeric_ still has no events and the next case again
        // starts from an empty list.
        sheet_.reset();
    }
}

TEST_F(EventPageTest, TextsThatMatchNoDisplayTextAreStoredAsTyped)
{
    Open(numeric_);
    // These texts are typed and not picked, so no entry of the combo box stands behind them and no
    // code can be looked up.
    TypeInto(&Page(), EP::IDC_EVENT_NAME, "ONCLICK");
    TypeInto(&Page(), EP::IDC_ACTION, "BEEP");
    TypeInto(&Page(), EP::IDC_CONDITION, "~");
    TypeInto(&Page(), EP::IDC_CONDITION_VALUE, "9");
    EnterAddress(&Page(), "bell");
    TypeInto(&Page(), EP::IDC_VALUE, "2");
    Press(EP::IDC_ADD);
    ASSERT_EQ(Events(Edited()).size(), 1u);
    DEvent* e = Events(Edited())[0];
    EXPECT_EQ(std::string(e->m_EventName.GetString().c_str()), "ONCLICK");
    EXPECT_EQ(std::string(e->m_Action.GetString().c_str()), "BEEP");
    // The operator typed is kept as it is and joined with the value: "~" and "9" give "~9".
    EXPECT_EQ(std::string(e->m_ConditionValue.GetString().c_str()), "~9");
    // Where the signal goes depends on the action: DIGIO and ANAIO put it into m_IO as an address,
    // while an unknown action keeps the plain text in m_Parameter.
    EXPECT_EQ(std::string(e->m_Parameter.GetString().c_str()), "bell") << "no I/O action: the signal text";
    EXPECT_EQ(Row(0), (std::vector<std::string>{"ONCLICK", "~9", "BEEP", "bell", "2"}));
}

TEST_F(EventPageTest, RunMacroShowsTheMacroListAndStoresTheMacrosNumber)
{
    AddMacro("PUMP", 3);
    AddMacro("alpha", 1);
    Open(numeric_);
    EXPECT_FALSE(Visible(EP::IDC_MACRO));
    // The order ignores case. By character codes "PUMP" would come first, since 'P' is 80 and 'a'
    // is 97. The macros were also added the other way round, so the order of the container would
    // fail here too.
    EXPECT_EQ(ComboTexts(EP::IDC_MACRO), (std::vector<CString>{"alpha", "PUMP"})) << "sorted by name";

    Choose(EP::IDC_EVENT_NAME, "Input value");
    Choose(EP::IDC_ACTION, "Run macro");
    EXPECT_TRUE(Visible(EP::IDC_MACRO));
    EXPECT_TRUE(Visible(EP::IDC_EDIT_MACROS));
    EXPECT_EQ(Text(EP::IDC_SIGNAL_LABEL), "&Macro:");
    for (int id : {EP::IDC_ADDRESS, EP::IDC_IO, EP::IDC_DATATYPE, EP::IDC_IO_NAME, EP::IDC_VALUE})
        EXPECT_FALSE(Visible(id)) << id;
    Choose(EP::IDC_CONDITION, "Greater than");
    TypeInto(&Page(), EP::IDC_CONDITION_VALUE, "4");
    Choose(EP::IDC_MACRO, "PUMP");
    Press(EP::IDC_ADD);
    ASSERT_EQ(Events(Edited()).size(), 1u);
    EXPECT_EQ(std::string(Events(Edited())[0]->m_Action.GetString().c_str()), "RUNMACRO");
    // The event keeps the macro's number, 3, and the list turns it back into the name for the last
    // column.
    EXPECT_EQ(std::string(Events(Edited())[0]->m_Parameter2.GetString().c_str()), "3");
    EXPECT_EQ(Row(0)[4], "PUMP");

    // The macro is gone by the time the user adds: "-1", listed empty.
    doc_->GetProject()->GetMacrosContainer()->DeleteAll();
    // The combo box was not touched since PUMP was picked, yet the event gets "-1" and not "3":
    // the number depends on the project's macros at the time of the press.
    Press(EP::IDC_ADD);
    ASSERT_EQ(Events(Edited()).size(), 2u);
    EXPECT_EQ(std::string(Events(Edited())[1]->m_Parameter2.GetString().c_str()), "-1");
    EXPECT_EQ(Row(1)[4], "");

    // Going back to an I/O action must undo the swap in both directions, with the signal controls
    // shown again and the macro controls hidden.
    Choose(EP::IDC_ACTION, "Digital I/O");
    EXPECT_EQ(Text(EP::IDC_SIGNAL_LABEL), "Signal");
    EXPECT_TRUE(Visible(EP::IDC_ADDRESS));
    EXPECT_TRUE(Visible(EP::IDC_VALUE));
    EXPECT_FALSE(Visible(EP::IDC_MACRO));
    EXPECT_FALSE(Visible(EP::IDC_EDIT_MACROS));
}

TEST_F(EventPageTest, DeleteRemovesEverySelectedRowsEvent)
{
    auto* functions = new DFuncContainer;
    // The values follow the container's order, so the rows read 4, 3, 2, 1 from the top and row 3
    // is the one left unselected below.
    for (const char* value : {"1", "2", "3", "4"})
        functions->AddTail(NewEvent("DIGIO", "M0", "=0", value));
    numeric_->SetDynamics(functions);
    Open(numeric_);
    COEListCtrl& list = Page().GetList();
    EXPECT_FALSE(Page().GetDlgItem(EP::IDC_DELETE)->IsWindowEnabled());
    list.ClickRow(0);
    // Shift extends the selection from the row clicked before, so rows 0, 1 and 2 are selected.
    list.ClickRow(2, MK_SHIFT);
    ASSERT_EQ(list.GetSelectedCount(), 3u);
    EXPECT_FALSE(Page().GetDlgItem(EP::IDC_UPDATE)->IsWindowEnabled()) << "three rows";
    EXPECT_TRUE(Page().GetDlgItem(EP::IDC_DELETE)->IsWindowEnabled());
    Press(EP::IDC_DELETE);
    ASSERT_EQ(Events(Edited()).size(), 1u);
    EXPECT_EQ(std::string(Events(Edited())[0]->m_Parameter2.GetString().c_str()), "1") << "rows 0-2 were 4, 3, 2";
    EXPECT_EQ(list.GetItemCount(), 1);
}

// The user opens the numeric's sheet, adds an event, cancels; then adds
// two, ends with OK, saves, closes and opens the project: reopening the
// sheet lists them newest first.
TEST_F(EventPageTest, AddedEventsSurviveOkSaveAndOpenAndCancelKeepsNone)
{
    DynamicsSheetRunner runner;
    // The handler captures this by reference, so one handler serves both runs: the first ends with
    // Cancel, and setting it to IDOK changes the second.
    int answer = IDCANCEL;
    ModalDialogHandler previous = SetModalDialogHandler([&](CDialog& dialog) {
        auto& sheet = static_cast<DynamicsTestSheet&>(dialog);
        ActivateDialog(&sheet);
        sheet.SetActivePage(1);
        CEventPage* page = sheet.dynamics->GetEventPage();
        EXPECT_NE(page, nullptr);
        // The handler returns an int, and a fatal assertion can only be used in a function
        // returning void. The null page is therefore checked by hand before it is used.
        if (!page)
            return int(IDCANCEL);
        auto choose = [&](int id, const char* text) {
            auto* combo = static_cast<CComboBox*>(page->GetDlgItem(id));
            combo->SelectAsUser(combo->FindStringExact(-1, text));
        };
        choose(EP::IDC_EVENT_NAME, "Input value");
        choose(EP::IDC_ACTION, "Analog I/O");
        choose(EP::IDC_CONDITION, "Less than");
        TypeInto(page, EP::IDC_CONDITION_VALUE, "10");
        EnterAddress(page, "D100");
        TypeInto(page, EP::IDC_VALUE, "50");
        page->PressButton(EP::IDC_ADD);
        // The controls keep their content after an add, so typing a new value is enough for a
        // second event that differs from the first in that field alone.
        TypeInto(page, EP::IDC_VALUE, "60");
        page->PressButton(EP::IDC_ADD);
        return answer;
    });
    // EditProperties returns 0 after Cancel and 1 after OK.
    EXPECT_EQ(numeric_->EditProperties(0), 0);
    EXPECT_TRUE(Events(numeric_).empty()) << "Cancel";
    answer = IDOK;
    EXPECT_EQ(numeric_->EditProperties(0), 1);
    // The earlier handler has to be back before the file dialog is opened further down, which this
    // lambda would cast to a dynamics sheet.
    SetModalDialogHandler(std::move(previous));
    ASSERT_EQ(Events(numeric_).size(), 2u);
    EXPECT_TRUE(doc_->IsModified());

    const CString path((run_.Folder() / "events.zpa").string().c_str());
    ASSERT_TRUE(doc_->DoSave(path, TRUE));
    GetActiveChildFrame()->SendMessage(WM_CLOSE);
    // With no document left open, what is read further down has to come from the saved file and
    // not from memory.
    ASSERT_EQ(GetActiveChildDocument(), nullptr);
    ScriptedDialogs dialogs;
    // The command runs the dialog before SendMessage returns, so the file name must be scripted
    // first.
    dialogs.Expect(AFX_IDD_FILEOPEN, IDOK, [path](CDialog& d) { static_cast<CFileDialog&>(d).SetFileNameText(path); });
    GetMainFrame()->SendMessage(WM_COMMAND, ID_FILE_OPEN);
    CZPWinDoc* opened = GetActiveChildDocument();
    ASSERT_NE(opened, nullptr);
    // The fixture's document was closed above, so the member is pointed at the opened one. From
    // here on the object is taken from the new project's block, and numeric_ is no longer used.
    doc_ = opened;
    DBlock* block = opened->GetProject()->GetBlockContainer()->GetOrCreateBlock(1, 1);
    POSITION p;
    DBase* object = block->GetFirst(p);
    ASSERT_NE(object, nullptr);
    std::vector<DEvent*> events = Events(object);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(std::string(events[0]->m_Action.GetString().c_str()), "ANAIO");
    EXPECT_EQ(std::string(events[0]->m_ConditionValue.GetString().c_str()), "<10");
    EXPECT_EQ(std::string(events[0]->m_IO.GetAddress().c_str()), "D100");
    // The file keeps the container's order, 50 before 60; the sheet then lists them reversed, 60
    // in row 0.
    EXPECT_EQ(std::string(events[0]->m_Parameter2.GetString().c_str()), "50");
    EXPECT_EQ(std::string(events[1]->m_Parameter2.GetString().c_str()), "60");
    Open(object);
    EXPECT_EQ(Row(0)[4], "60");
    EXPECT_EQ(Row(1)[4], "50");
}

// "&Edit macros" opens the macro editor; after its OK the macro list holds
// the new macro, sorted by name, and the selected row's macro is selected
// again.
TEST_F(EventPageTest, EditMacrosRefillsTheMacroListAfterTheEditorsOk)
{
    AddMacro("PUMP", 3);
    auto* functions = new DFuncContainer;
    // The value "3" is PUMP's number, which lets the page find the name when the row is clicked.
    DEvent* run = NewEvent("RUNMACRO", "", "=1", "3");
    functions->AddTail(run);
    numeric_->SetDynamics(functions);
    Open(numeric_);
    Page().GetList().ClickRow(0);
    ASSERT_TRUE(Visible(EP::IDC_EDIT_MACROS));
    EXPECT_EQ(std::string(Combo(EP::IDC_MACRO)->GetWindowText().c_str()), "PUMP");
    ScriptedDialogs dialogs;
    // The two dialogs are nested: the press inside the macro editor opens the dialog for the new
    // macro while the editor is still up. They are scripted in the order in which they open.
    dialogs.Expect(CDiaMacro::IDD, IDOK, [](CDialog& d) { d.PressButton(CDiaMacro::IDC_ADD_MACRO); });
    dialogs.Expect(CDiaNewMacro::IDD, IDOK, [](CDialog& d) { TypeInto(&d, CDiaNewMacro::IDC_NAME, "BETA"); });
    Press(EP::IDC_EDIT_MACROS);
    EXPECT_EQ(dialogs.Shown(), (std::vector<UINT>{CDiaMacro::IDD, CDiaNewMacro::IDD}));
    EXPECT_EQ(ComboTexts(EP::IDC_MACRO), (std::vector<CString>{"BETA", "PUMP"}));
    // BETA sorts in front, which moves PUMP from index 0 to index 1. The selection must follow the
    // macro and not stay at the index.
    EXPECT_EQ(std::string(Combo(EP::IDC_MACRO)->GetWindowText().c_str()), "PUMP");
    EXPECT_NE(doc_->GetProject()->GetMacrosContainer()->FindMacro("BETA"), nullptr);
}
