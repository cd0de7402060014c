// The project test's findings in their view: reached through "Project
// test", one row per finding, the object's editor from a row, and rows
// that follow the project as objects go; a silent test, and the test with
// the language index shown.
#include "docmodel/CVerifyPoint.h"
#include "docmodel/DBase.h"
#include "docmodel/EditionTexts.h"
#include "platform/base/MessageBox.h"
#include "platform/base/Profile.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/MessageLoop.h"
#include "project/DLED.h"
#include "project/DProject.h"
#include "project/ShellServices.h"
#include "terminals/TerminalRegistry.h"
#include "tests/support/FakeClock.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TestProject.h"
#include "tests/support/WidgetTest.h"
#include "ui/dialogs/ProjectTest.h"
#include "ui/shell/Accessors.h"
#include "ui/shell/CMainFrame.h"
#include "ui/shell/CZPMdiChildWnd.h"
#include "ui/shell/CZPWinDoc.h"
#include "ui/shell/ShellCommands.h"
#include "ui/shell/ViewManager.h"
#include "ui/views/CViewLed.h"
#include "ui/views/CViewTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A terminal that can hold LEDs: it names an LED encoder and offers eight of them, so numbers 2
// and 5 used by the tests are within range. SetUp registers the class before the program starts.
class TestResultViewTerminal : public ProjectTestTerminal {
public:
    explicit TestResultViewTerminal(int id) : ProjectTestTerminal(id)
    {
        SetEncoderClass(ENC_LED, "TOLED");
        SetLedCount(8);
    }
};

// Runs the program's shell with a new project, and drives it by menu commands and list clicks.
// Message boxes are answered from user_, so an answer has to be queued before the step that raises
// the box.
class TestResultViewTest : public ::testing::Test {
protected:
    // The profile key is set in the constructor so that it is in place before SetUp starts the
    // program.
    TestResultViewTest() { SetProfileKey(GetBrandString(18), "Panelforge"); }
    void SetUp() override
    {
        // Must come before NewProject, so that the new document can get this terminal.
        RegisterTestTerminalClass<TestResultViewTerminal>();
        ASSERT_TRUE(run_.Start());
        run_.NewProject();
        doc_ = GetActiveChildDocument();
        ASSERT_NE(doc_, nullptr);
    }
    // Asks the document each time, so no container pointer is kept between steps.
    DLEDContainer* Leds() { return doc_->GetProject()->GetLEDContainer(); }
    // LEDs 2 and 5 on addresses the driver refuses: two findings.
    void TwoFaults()
    {
        for (int no : {2, 5}) {
            DLED led(no);
            led.m_IO.SetAddress("Q77");
            Leds()->SetLED(no, led);
        }
    }
    // Sends the menu command to the main frame and pumps the queue, so that views opened or closed
    // by posted messages have settled before the lookup. Gives null when no result view is open. A
    // project without faults raises a box, so the caller has to queue an answer first.
    CViewTest* RunTest()
    {
        GetMainFrame()->SendMessage(WM_COMMAND, ID_PROJECT_TEST);
        PumpWindowMessages();
        return dynamic_cast<CViewTest*>(FindView(VIEW_TEST_RESULTS, 0));
    }
    // Copies the first column into strings, so the result stays valid when the view later drops
    // rows or closes.
    static std::vector<std::string> Rows(CViewTest* view)
    {
        std::vector<std::string> rows;
        for (int row = 0; row < view->GetList().GetItemCount(); ++row)
            rows.emplace_back(view->GetList().GetItemText(row, 0).c_str());
        return rows;
    }
    static bool EditEnabled(CViewTest* view) { return view->GetDlgItem(CViewTest::IDC_EDIT)->IsWindowEnabled(); }

    FakeClock clock_;
    TestProjectEnvironment env_;
    // Declared after env_, so the program run ends before its environment is taken down.
    ProgramRun run_;
    ScriptedUser user_;
    ScriptedDialogs dialogs_;
    // Not owned; it is the active document of the running program.
    CZPWinDoc* doc_ = nullptr;
};

TEST_F(TestResultViewTest, ProjectTestListsEveryFindingAndAValidProjectSaysSo)
{
    // A valid project: the box, and no view.
    user_.Answer(IDOK);
    EXPECT_EQ(RunTest(), nullptr);
    ASSERT_EQ(user_.Shown().size(), 1u);
    EXPECT_EQ(user_.Shown()[0].text, CString("Project is valid"));
    EXPECT_EQ(user_.Shown()[0].caption, CString("Test result"));

    TwoFaults();
    CViewTest* view = RunTest();
    ASSERT_NE(view, nullptr) << "the failed test opens its view";
    EXPECT_EQ(user_.Shown().size(), 1u) << "and shows no box";
    // The frame title joins the document's title and the view's name.
    EXPECT_EQ(view->GetParentFrame()->GetWindowText(), doc_->GetTitle() + ":Test result");
    const std::vector<std::string> rows = Rows(view);
    ASSERT_EQ(rows.size(), 2u);
    // Findings come in the order of the LED numbers.
    EXPECT_NE(rows[0].find("L2"), std::string::npos);
    EXPECT_NE(rows[1].find("L5"), std::string::npos);

    // Run again: the same view, filled afresh.
    EXPECT_EQ(RunTest(), view);
    // Two rows and not four: the old rows went before the new ones came in.
    EXPECT_EQ(Rows(view).size(), 2u);

    // Edit... on a finding opens its object's editor with the object shown.
    view->GetList().ClickRow(1);
    EXPECT_TRUE(EditEnabled(view));
    view->SendMessage(WM_COMMAND, CViewTest::IDC_EDIT);
    auto* leds = dynamic_cast<CViewLed*>(FindView(VIEW_LEDS, 0));
    ASSERT_NE(leds, nullptr);
    // LED numbers start at 1 and list rows at 0, so LED 5 sits in row 4.
    EXPECT_EQ(leds->GetListCtrl()->GetSingleSelection(), 4);

    // Clearing L2 in the LED view takes its finding away at once.
    leds->GetListCtrl()->ClickRow(1);
    // Clearing an LED asks first; IDYES lets it go ahead.
    user_.Answer(IDYES);
    leds->SendMessage(WM_COMMAND, CViewLed::IDC_CLEAR);
    ASSERT_EQ(Leds()->FindLED(2), nullptr);
    // No new test was run: the result view itself dropped the row when the object went.
    ASSERT_EQ(Rows(view).size(), 1u);
    EXPECT_NE(Rows(view)[0].find("L5"), std::string::npos);

    // The faults mended, the next test closes the view.
    Leds()->SetLED(5, DLED(5));
    user_.Answer(IDOK);
    RunTest();
    EXPECT_EQ(FindView(VIEW_TEST_RESULTS, 0), nullptr);
}

TEST_F(TestResultViewTest, AFindingWhoseObjectWentOrHasNoneOpensNothing)
{
    TwoFaults();
    CViewTest* view = RunTest();
    ASSERT_NE(view, nullptr);
    // Real findings were needed just to get the view open; the rows checked below are made by
    // hand.
    view->Clear();
    // An object deleted behind the views' back: never read again.
    auto* gone = new DLED(3);
    view->AddRow("gone - fault", gone);
    view->AddRow("no object", nullptr);
    delete gone;
    // Later checks count from here, so boxes shown earlier do not matter.
    const size_t boxes = user_.Shown().size();

    view->GetList().ClickRow(1);
    // Edit is enabled for a row without an object too; the command itself does nothing then.
    EXPECT_TRUE(EditEnabled(view));
    view->SendMessage(WM_COMMAND, CViewTest::IDC_EDIT);
    EXPECT_EQ(user_.Shown().size(), boxes) << "a finding without object opens nothing";
    EXPECT_EQ(Rows(view).size(), 2u);
    EXPECT_EQ(FindView(VIEW_LEDS, 0), nullptr);

    view->GetList().ClickRow(0);
    // Queued just for this row, the one expected to raise a box.
    user_.Answer(IDOK);
    view->SendMessage(WM_COMMAND, CViewTest::IDC_EDIT);
    ASSERT_EQ(user_.Shown().size(), boxes + 1);
    EXPECT_EQ(user_.Shown().back().text, CString("Object not found"));
    // The stale row is removed after the message, and the row without an object stays.
    EXPECT_EQ(Rows(view), std::vector<std::string>{"no object"});
    EXPECT_EQ(FindView(VIEW_LEDS, 0), nullptr);
}

TEST_F(TestResultViewTest, CopyGivesTheSelectedRowsOneLineEach)
{
    TwoFaults();
    CViewTest* view = RunTest();
    ASSERT_NE(view, nullptr);
    view->Clear();
    for (const char* text : {"first", "second", "third", "fourth"})
        view->AddRow(text, nullptr);
    COEListCtrl& list = view->GetList();
    list.ClickRow(0);
    // Control adds to the selection, so rows 0, 1 and 3 are chosen and "third" is left out.
    list.ClickRow(1, MK_CONTROL);
    list.ClickRow(3, MK_CONTROL);
    ASSERT_EQ(list.GetSelectedCount(), 3);
    // Sent to the main frame, so the routing to the result view is tested as well.
    GetMainFrame()->SendMessage(WM_COMMAND, ID_EDIT_COPY);
    const std::vector<uint8_t> copied = GetClipboardBytes(CF_TEXT);
    // CF_TEXT ends with a zero byte, which is part of the copied bytes. It is added as a
    // character, because a "\0" literal would append nothing. That makes 7 + 8 + 8 + 1 = 24 bytes.
    EXPECT_EQ(std::string(copied.begin(), copied.end()), std::string("first\r\nsecond\r\nfourth\r\n") + '\0');
}

TEST_F(TestResultViewTest, AnInvalidProjectTestedSilentlyAnswersZeroAndLeavesNoView)
{
    TwoFaults();
    // Without a view, none is opened; an open one is closed.
    EXPECT_EQ(TestProject(doc_->GetProject(), 0), 0);
    EXPECT_EQ(FindView(VIEW_TEST_RESULTS, 0), nullptr);
    ASSERT_NE(RunTest(), nullptr);
    EXPECT_EQ(TestProject(doc_->GetProject(), 0), 0);
    // The closing of the view may still be in the message queue, so it is pumped before looking.
    PumpWindowMessages();
    EXPECT_EQ(FindView(VIEW_TEST_RESULTS, 0), nullptr);
    EXPECT_TRUE(user_.Shown().empty());
    // The list and the flag of a running test are global, so they must be back at rest even after
    // a failed test.
    EXPECT_EQ(GetTestList(), nullptr);
    EXPECT_EQ(IsVerifying(), 0);
}

// The language index shown: the test runs on the texts and leaves the index
// as it was.
class TestResultLanguageIndexTest : public ::testing::Test {
protected:
    TestResultLanguageIndexTest() { SetProfileKey(GetBrandString(18), "Panelforge"); }
    void SetUp() override
    {
        ASSERT_TRUE(run_.Start());
        // The default terminal and its selection are written before NewProject, which takes the
        // new project's terminal from them.
        ASSERT_TRUE(WriteProfileString("General", "Terminal", "VOXK700_600"));
        TestProjectEnvironment::Selection().WriteDefault();
        run_.NewProject();
        doc_ = GetActiveChildDocument();
        ASSERT_NE(doc_, nullptr);
        // AddUserLanguage returns the index of the new language, so the two calls must give 0 and
        // then 1.
        ASSERT_EQ(0, doc_->GetProject()->AddUserLanguage(nullptr, "English"));
        ASSERT_EQ(1, doc_->GetProject()->AddUserLanguage(nullptr, "German"));
    }

    TestProjectEnvironment env_;
    ProgramRun run_;
    ScriptedUser user_;
    CZPWinDoc* doc_ = nullptr;
};

// Notes whether the index was shown while it was checked.
class TestResultIndexProbe : public DBase {
public:
    int GetTypeId() const override { return 6; }
    // Reads the index state in the middle of the test, the one moment a caller cannot observe, and
    // returns 1 so that the probe counts as valid.
    int Verify(void*) override
    {
        shownDuringCheck = GetShellServices().IsLanguageIndexShown();
        return 1;
    }
    // Starts at -1 so that a Verify that never ran cannot be taken for a hidden index.
    int shownDuringCheck = -1;
};

TEST_F(TestResultLanguageIndexTest, TheCheckSeesTheTextsAndTheIndexStaysShown)
{
    CMainFrame* frame = GetMainFrame();
    frame->SendMessage(WM_COMMAND, ID_SHOW_LANGUAGE_INDEX);
    PumpWindowMessages();
    // Without the index shown at the start, the checks below would pass trivially.
    ASSERT_TRUE(frame->IsLanguageIndexShown());

    TestResultIndexProbe probe;
    user_.Answer(IDOK);
    // The probe takes the place of the project. With 1 as second argument the test reports its
    // result in a box, hence the answer queued above.
    EXPECT_NE(TestProject(&probe, 1), 0);
    // 0 proves two things: Verify was called, and the index was hidden at that time.
    EXPECT_EQ(probe.shownDuringCheck, 0);
    EXPECT_TRUE(frame->IsLanguageIndexShown());

    // The project itself, from Functions > Project test.
    user_.Answer(IDOK);
    frame->SendMessage(WM_COMMAND, ID_PROJECT_TEST);
    PumpWindowMessages();
    // One box for the probe and one for the project.
    ASSERT_EQ(user_.Shown().size(), 2u);
    EXPECT_EQ(user_.Shown()[1].text, CString("Project is valid"));
    EXPECT_EQ(user_.Shown()[1].caption, CString("Test result"));
    EXPECT_EQ(FindView(VIEW_TEST_RESULTS, 0), nullptr);
    EXPECT_TRUE(frame->IsLanguageIndexShown());
}

} // namespace
