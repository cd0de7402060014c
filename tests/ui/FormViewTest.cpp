// The table-view base: the frame's placement and the list's column widths
// kept in the profile, the " *" of a view with edits not yet taken, the
// question before they are lost, the text commands of the focused edit,
// and OK and Exit held back while a print preview shows the view's pages.
#include "docmodel/EditionTexts.h"
#include "platform/base/Profile.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/COEListCtrl.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/MessageLoop.h"
#include "platform/ui/QtWindow.h"
#include "platform/ui/Resources.h"
#include "tests/support/FakeClock.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TestProject.h"
#include "ui/framework/PrintingWindows.h"
#include "ui/framework/UIRubberBand.h"
#include "ui/shell/Accessors.h"
#include "ui/shell/CMainFrame.h"
#include "ui/shell/CZPMdiChildWnd.h"
#include "ui/shell/CZPWinDoc.h"
#include "ui/shell/ViewManager.h"
#include "ui/views/CFormViewGeneral.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

// A table view with a list of three columns, two edits (the second read
// only) and a check box.
class TestTableView : public CFormViewGeneral {
    DECLARE_DYNCREATE(TestTableView)
public:
    enum : UINT { IDD = 9610 };
    TestTableView() : CFormViewGeneral(IDD) {}
    CString GetViewTitle() const override { return "Test table"; }
    int GetViewTarget() const override { return 0; }
    COEListCtrl* GetListCtrl() override { return &m_list; }
    // 984 is the LISTCTRL in the template; m_list has to be tied to it before InitControls can
    // insert columns.
    void DoDataExchange(CDataExchange* dx) override { DDX_Control(dx, 984, m_list); }
    void InitControls() override
    {
        // The widths 40, 100 and 60 are the defaults that the tests build on: a stored list that
        // names fewer columns leaves the others at these values.
        m_list.InsertColumn(0, "No", LVCFMT_LEFT, 40);
        m_list.InsertColumn(1, "Name", LVCFMT_LEFT, 100);
        m_list.InsertColumn(2, "Text", LVCFMT_LEFT, 60);
    }
    COEListCtrl m_list;
};
IMPLEMENT_DYNCREATE(TestTableView, CFormViewGeneral)

namespace {

constexpr int kViewKind = VIEW_GRAPHIC_EDITOR;

class FormViewTest : public ::testing::Test {
protected:
    FormViewTest() { SetProfileKey(GetBrandString(18), "Panelforge"); }
    void SetUp() override
    {
        ASSERT_TRUE(run_.Start());
        // Button 1 is IDOK and 2 is IDCANCEL. Edit 202 and box 204 are there for the exceptions: a
        // read-only edit and a box with a third state.
        AddResourceText("DIALOG 9610 \"\" size=400,240\n"
                        "  LISTCTRL 984 \"\" at=0,0,3,1\n"
                        "  EDITTEXT 201 \"\" at=3,0\n"
                        "  EDITTEXT 202 \"fixed\" at=4,0 readonly\n"
                        "  CHECKBOX 203 \"Check\" at=5,0\n"
                        "  CHECKBOX 204 \"Three\" at=6,0 3state\n"
                        "  PUSHBUTTON 1 \"OK\" at=0,1\n"
                        "  PUSHBUTTON 2 \"Exit\" at=1,1\n"
                        "END\n");
        SetPendingViewKind(VIEW_BLOCK_LIST);
        run_.NewProject();
        ASSERT_NE(GetActiveChildDocument(), nullptr);
    }
    // The profile outlives a view, so the stored entries are emptied lest one test's placement
    // turn up in the next.
    void TearDown() override { ClearStored(); }

    TestTableView* Open()
    {
        // EXPECT and not ASSERT, since a function that returns a value cannot use ASSERT; on
        // failure the caller sees a null view and stops there.
        EXPECT_TRUE(OpenViewOfKind(kViewKind, 0, RUNTIME_CLASS(TestTableView)));
        return dynamic_cast<TestTableView*>(FindView(kViewKind, 0));
    }
    void Close(TestTableView* view)
    {
        // Destroying the frame takes the view with it, and the flush finishes deletions that were
        // put off. After this the profile holds what the view stored, and a new view can be opened
        // under the same number.
        view->GetParentFrame()->DestroyWindow();
        FlushDeferredDeletes();
    }
    // The same text as the frame's title without its mark, document title plus view title; the
    // column widths use it with "_ListCtrl" added.
    CString Key() { return GetActiveChildDocument()->GetTitle() + ":Test table"; }
    void ClearStored()
    {
        if (GetActiveChildDocument()) {
            WriteProfileString(CFormViewGeneral::kPositionSection, Key().c_str(), "");
            WriteProfileString(CFormViewGeneral::kPositionSection, (Key() + "_ListCtrl").c_str(), "");
        }
    }
    void Command(CFormViewGeneral* view, int id, UINT code)
    {
        CWnd* control = view->GetDlgItem(id);
        // A control's notification packs the id into the low word and the code into the high word:
        // EN_CHANGE, 0x0300, from edit 201, 0xC9, gives 0x030000C9. The control's window handle
        // goes along as LPARAM.
        view->SendMessage(WM_COMMAND, WPARAM(UINT(id) | (code << 16)), LPARAM(control->GetSafeHwnd()));
    }
    bool CommandEnabled(CFormViewGeneral* view, UINT id)
    {
        CCmdUI ui;
        ui.m_nID = id;
        ui.DoUpdate(view, true);
        return ui.m_enabled;
    }
    void Focus(CFormViewGeneral* view, int id)
    {
        // Qt gives the keyboard focus to a widget only in an active window, so the main frame is
        // shown, activated and awaited before the control is asked to take the focus.
        QWidget* top = WidgetOf(GetMainFrame());
        top->show();
        top->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(top));
        view->GetDlgItem(id)->SetFocus();
        PumpWindowMessages();
    }

    FakeClock clock_;
    TestProjectEnvironment env_;
    ProgramRun run_;
    ScriptedUser user_;
};

TEST_F(FormViewTest, PlacementAndColumnWidthsComeBackWithTheNextView)
{
    ClearStored();
    TestTableView* view = Open();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(Key(), view->GetParentFrame()->GetWindowText()) << "the profile key";
    WINDOWPLACEMENT placement;
    // Left, top, right and bottom; they come back as the last four of the nine stored numbers.
    placement.rcNormalPosition = CRect(12, 24, 512, 424);
    view->GetParentFrame()->SetWindowPlacement(&placement);
    view->m_list.SetColumnWidth(1, 150);
    // Closing is what writes both entries, so they are read after it.
    Close(view);

    EXPECT_EQ(CString("1,-1,-1,-1,-1,12,24,512,424"),
              GetProfileString(CFormViewGeneral::kPositionSection, Key().c_str(), ""));
    EXPECT_EQ(CString("40,150,60"),
              GetProfileString(CFormViewGeneral::kPositionSection, (Key() + "_ListCtrl").c_str(), ""));

    view = Open();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->GetParentFrame()->GetWindowPlacement(&placement));
    EXPECT_EQ(CRect(12, 24, 512, 424), placement.rcNormalPosition);
    EXPECT_EQ(150, view->m_list.GetColumnWidth(1));
    Close(view);
}

TEST_F(FormViewTest, StoredWidthsAndPlacementsAreReadAsFarAsTheyMakeSense)
{
    struct Case {
        const char* widths;
        int expected[3];
    };
    // Each list is stored, then read back by a fresh view. For the last one 65600 - 65536 leaves
    // 64.
    const Case cases[] = {
        {"50,x,70", {50, 0, 70}},      // a text that is no number is a width of 0
        {" 30 , 45", {30, 45, 60}},    // blanks pass, missing columns keep theirs
        {"65600,35,35", {64, 35, 35}}, // a width is 16 bits
    };
    for (const Case& c : cases) {
        // Written anew in each round, because closing the view at the end of the round before
        // stored that view's own values again. The leading 2 is the minimised state.
        WriteProfileString(CFormViewGeneral::kPositionSection, Key().c_str(), "2,-1,-1,-1,-1,5,6,405,306");
        WriteProfileString(CFormViewGeneral::kPositionSection, (Key() + "_ListCtrl").c_str(), c.widths);
        TestTableView* view = Open();
        ASSERT_NE(view, nullptr);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(c.expected[i], view->m_list.GetColumnWidth(i)) << c.widths << " column " << i;
        EXPECT_FALSE(view->GetParentFrame()->IsIconic()) << "a view stored minimised comes back restored";
        ClearStored();
        Close(view);
    }

    // Three numbers where nine are expected: the placement is not used, and the frame takes the
    // size at which the form's own rectangle fits its client area.
    WriteProfileString(CFormViewGeneral::kPositionSection, Key().c_str(), "1,2,3");
    TestTableView* view = Open();
    ASSERT_NE(view, nullptr);
    PumpWindowMessages();
    CRect client;
    view->GetClientRect(client);
    const CRect form = view->GetResizeManager()->GetOriginalRect();
    EXPECT_EQ(form.Width(), client.Width()) << "a damaged placement sizes the frame to the form";
    EXPECT_EQ(form.Height(), client.Height());
    Close(view);
}

TEST_F(FormViewTest, UserChangesMarkTheTitleAndTheQuestionGuardsThem)
{
    TestTableView* view = Open();
    ASSERT_NE(view, nullptr);
    CWnd* frame = view->GetParentFrame();
    Focus(view, 201);
    Command(view, 202, EN_CHANGE);
    EXPECT_FALSE(view->IsDirty()) << "a read-only edit changes nothing";
    // A notification from a writable edit that reports no change, so the code counts and not just
    // the control.
    Command(view, 201, EN_SETFOCUS);
    EXPECT_FALSE(view->IsDirty());
    Command(view, 201, EN_CHANGE);
    Command(view, 203, BN_CLICKED);
    EXPECT_TRUE(view->IsDirty());
    EXPECT_EQ(Key() + " *", frame->GetWindowText()) << "the mark once";

    // No keeps the edits and refuses to close. Yes drops the mark and allows it, but the view
    // itself stays open, which lets the test go on with it.
    user_.Answer(IDNO);
    EXPECT_EQ(0, view->CanClose());
    EXPECT_TRUE(view->IsDirty());
    user_.Answer(IDYES);
    EXPECT_EQ(1, view->CanClose());
    EXPECT_FALSE(view->IsDirty());
    EXPECT_EQ(Key(), frame->GetWindowText());
    ASSERT_EQ(2u, user_.Shown().size());
    EXPECT_EQ(CString("Changes have been made. These will be discarded. Proceed?"), user_.Shown()[0].text);

    view->SetTrackChanges(false);
    Command(view, 201, EN_CHANGE);
    EXPECT_FALSE(view->IsDirty()) << "tracking off";
    Close(view);
}

TEST_F(FormViewTest, AThreeStateBoxClickedToUndecidedChangesNothing)
{
    TestTableView* view = Open();
    ASSERT_NE(view, nullptr);
    Focus(view, 204);
    // The real widget is clicked instead of sending BN_CLICKED by hand, as the outcome depends on
    // the state the click leaves: Qt takes a three-state box from unchecked to undecided to
    // checked.
    auto* box = qobject_cast<QAbstractButton*>(FindControl(view, 204));
    ASSERT_NE(box, nullptr);
    box->click();
    PumpWindowMessages();
    ASSERT_EQ(view->GetDlgItem(204)->SendMessage(BM_GETCHECK), LRESULT(BST_INDETERMINATE));
    EXPECT_FALSE(view->IsDirty()) << "undecided";
    box->click();
    PumpWindowMessages();
    ASSERT_EQ(view->GetDlgItem(204)->SendMessage(BM_GETCHECK), LRESULT(BST_CHECKED));
    EXPECT_TRUE(view->IsDirty()) << "checked";
    Close(view);
}

TEST_F(FormViewTest, TextCommandsFollowTheFocusedEdit)
{
    TestTableView* view = Open();
    ASSERT_NE(view, nullptr);
    SetClipboardText("pasted");
    Focus(view, 201);
    EXPECT_TRUE(CommandEnabled(view, ID_EDIT_PASTE));
    EXPECT_FALSE(CommandEnabled(view, ID_EDIT_COPY)) << "nothing selected";
    view->SendMessage(WM_COMMAND, ID_EDIT_PASTE);
    EXPECT_EQ(CString("pasted"), view->GetDlgItem(201)->GetWindowText());
    // Characters 0 to 2, "pas", are selected, so the cut leaves "ted" and puts "pas" on the
    // clipboard.
    view->GetDlgItem(201)->SendMessage(EM_SETSEL, 0, 3);
    EXPECT_TRUE(CommandEnabled(view, ID_EDIT_CUT));
    view->SendMessage(WM_COMMAND, ID_EDIT_CUT);
    EXPECT_EQ(CString("ted"), view->GetDlgItem(201)->GetWindowText());

    // The clipboard still holds text, so it is the focused control alone that turns Paste off
    // here.
    Focus(view, 202);
    EXPECT_FALSE(CommandEnabled(view, ID_EDIT_PASTE)) << "read only";
    Focus(view, 203);
    EXPECT_FALSE(CommandEnabled(view, ID_EDIT_PASTE)) << "no edit";
    EXPECT_FALSE(CommandEnabled(view, ID_EDIT_COPY));
    Close(view);
}

TEST_F(FormViewTest, OkAndExitWaitForThePreviewAndClosingTheViewClosesIt)
{
    TestTableView* view = Open();
    ASSERT_NE(view, nullptr);
    auto* frame = dynamic_cast<CZPMdiChildWnd*>(view->GetParentFrame());
    ASSERT_NE(frame, nullptr);
    view->SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW);
    ASSERT_TRUE(IsPrintPreviewOpenFor(view));
    EXPECT_EQ(114u, frame->GetHelpId());

    // Both are called directly while the preview is open; the pump gives a posted close the chance
    // to take effect before the view is looked up.
    view->OnCancel();
    view->OnOK();
    PumpWindowMessages();
    ASSERT_NE(FindView(kViewKind, 0), nullptr) << "the view stays while its pages are shown";

    // Destroying the frame does not go through OnCancel, so the preview cannot hold it back and
    // has to go with the view.
    Close(view);
    EXPECT_FALSE(IsPrintPreviewOpen()) << "no preview outlives its view";

    view = Open();
    ASSERT_NE(view, nullptr);
    view->SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW);
    // With the preview gone Exit works again: the OnCancel below is the same call that had no
    // effect above.
    ClosePrintPreviewsOf(view);
    frame = dynamic_cast<CZPMdiChildWnd*>(view->GetParentFrame());
    EXPECT_EQ(view->GetTemplateId(), frame->GetHelpId()) << "the help context comes back";
    view->OnCancel();
    PumpWindowMessages();
    FlushDeferredDeletes();
    EXPECT_EQ(FindView(kViewKind, 0), nullptr);
}

} // namespace
