// The "Date / Time Format" dialog on a project of a model with a clock
// setup: reached from the Setup menu, the presets of the daylight-saving
// rule and their first-time writing, the adjustments' sign, the format
// filters, the enabling by the clock used and the second controller, the
// refused format, and a setup typed by the user that survives saving and
// opening the project.
#include "docmodel/EditionTexts.h"
#include "platform/base/Profile.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/Frame.h"
#include "platform/ui/MessageLoop.h"
#include "platform/ui/QtWindow.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/DSetupClock.h"
#include "project/Globals.h"
#include "tests/support/FakeClock.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TestProject.h"
#include "tests/support/WidgetTest.h"
#include "ui/setup/CDiaSetupClock.h"
#include "ui/shell/Accessors.h"
#include "ui/shell/CMainFrame.h"
#include "ui/shell/CZPWinDoc.h"
#include "ui/shell/ShellCommands.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

namespace {

using SetupClockDlg = CDiaSetupClock;

class SetupClockTest : public ::testing::Test {
protected:
    // Runs before SetUp(), so the profile entries written there and by the tests go under this
    // key.
    SetupClockTest() { SetProfileKey(GetBrandString(18), "Panelforge"); }
    void SetUp() override
    {
        ASSERT_TRUE(run_.Start());
        // The terminal and the driver selection are stored before NewProject(), so that the
        // project starts with a model that has a clock setup. The last check below confirms it.
        ASSERT_TRUE(WriteProfileString("General", "Terminal", "VOXK700_600"));
        TestProjectEnvironment::Selection().WriteDefault();
        run_.NewProject();
        doc_ = GetActiveChildDocument();
        ASSERT_NE(doc_, nullptr);
        ASSERT_NE(GetSetupClock(), nullptr) << "the model has a clock setup";
    }

    // Opens the dialog from the Setup menu, runs the steps and answers.
    void RunFromMenu(int answer, std::function<void(CDialog&)> steps)
    {
        // Local to the call, so each run of the dialog has its own script and the count below
        // starts from zero.
        ScriptedDialogs dialogs;
        dialogs.Expect(SetupClockDlg::IDD, answer, [&](CDialog& d) {
            QWidget* w = WidgetOf(&d);
            // The window must be shown and active before the steps, because typed keys and the
            // focus checks depend on a real keyboard focus.
            w->show();
            w->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(w));
            steps(d);
        });
        // SendMessage() returns only after the command has been handled, and with it the modal
        // dialog. The results can be checked right after this helper.
        GetMainFrame()->SendMessage(WM_COMMAND, ID_DATE_TIME_FORMAT);
        // Catches a command that opened nothing; the steps with their checks would then never have
        // run.
        ASSERT_EQ(dialogs.Shown().size(), 1u) << "the menu command opens the dialog";
    }
    static std::string Text(CDialog& d, int id) { return std::string(d.GetDlgItemText(id).c_str()); }
    // Asks the Qt widget itself, so a control disabled through its parent counts as disabled too.
    static bool Enabled(CDialog& d, int id) { return FindControl(&d, id)->isEnabled(); }
    // A mouse click on a button, as the user gives it.
    static void Click(CDialog& d, int id)
    {
        auto* button = qobject_cast<QAbstractButton*>(FindControl(&d, id));
        ASSERT_NE(button, nullptr);
        // click() does nothing on a disabled button, so tests check that a control is enabled
        // before they rely on it.
        button->click();
    }
    // Compares enumerated fields by their keyword, which keeps the expectations independent of the
    // numeric values.
    static std::string Keyword(const DEnumerated& field) { return std::string(field.GetKeywordOfValue().c_str()); }
    // Types into the edit field of an editable combo box, replacing its text.
    static void TypeIntoCombo(CDialog& d, int id, const char* text)
    {
        auto* combo = qobject_cast<QComboBox*>(FindControl(&d, id));
        ASSERT_NE(combo, nullptr);
        // The old text goes first because the keys are appended to what is there. They are sent
        // one by one, so the input filter judges each character as it does for a user.
        combo->clearEditText();
        QTest::keyClicks(combo, QString::fromLatin1(text));
    }

    // Members are destroyed from the last to the first, so the program run ends while the
    // environment and the clock still exist.
    FakeClock clock_;
    TestProjectEnvironment env_;
    ProgramRun run_;
    ScriptedUser user_;
    // The document of the project made in SetUp(). It is not owned here and must not be used once
    // that project is closed.
    CZPWinDoc* doc_ = nullptr;
};

} // namespace

TEST_F(SetupClockTest, APresetFillsTheRuleAndTheFirstOkWritesBothPresets)
{
    struct Case {
        int button;
        const char* order;
        const char* month;
        int endHour;
    };
    // The fields in which the two rules differ. The rest is the same for both and is checked with
    // fixed values in the loop.
    const Case cases[] = {{SetupClockDlg::IDC_PRESET_US, "First", "April", 2},
                          {SetupClockDlg::IDC_PRESET_EUROPE, "Last", "March", 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.month);
        // The second round starts from the rule stored by the first, so each differing field must
        // really be overwritten by the preset.
        RunFromMenu(IDOK, [&](CDialog& d) { d.PressButton(c.button); });
        DSetupClock* clock = GetSetupClock();
        EXPECT_EQ(Keyword(clock->m_StartOrderWDay), c.order);
        EXPECT_EQ(Keyword(clock->m_StartMonth), c.month);
        EXPECT_EQ(clock->m_EndHour.GetValue(), c.endHour);
        EXPECT_EQ(Keyword(clock->m_StartWDay), "Sunday");
        EXPECT_EQ(Keyword(clock->m_EndMonth), "October");
        // The dialog shows this value as "+1"; the sign has to be read back as the plain number 1.
        EXPECT_DOUBLE_EQ(clock->m_StartAdjust.GetValue(), 1.0);
        EXPECT_DOUBLE_EQ(clock->m_EndAdjust.GetValue(), -1.0);
    }
    // Written at the first OK, the value name spelled "StartWday".
    EXPECT_EQ(std::string(GetProfileString(SetupClockDlg::kEuropeSection, "StartWday", "").c_str()), "Sunday");
    EXPECT_EQ(std::string(GetProfileString(SetupClockDlg::kUsSection, "StartMonth", "").c_str()), "April");
    // Numbers are stored as text, and the adjustment below keeps its plus sign in the profile.
    EXPECT_EQ(std::string(GetProfileString(SetupClockDlg::kEuropeSection, "EndHour", "").c_str()), "3");
    EXPECT_EQ(std::string(GetProfileString(SetupClockDlg::kUsSection, "StartAdjust", "").c_str()), "+1");

    // A preset the user changed in the store is used and kept.
    ASSERT_TRUE(WriteProfileString(SetupClockDlg::kUsSection, "StartMonth", "May"));
    RunFromMenu(IDOK, [&](CDialog& d) { d.PressButton(SetupClockDlg::IDC_PRESET_US); });
    EXPECT_EQ(Keyword(GetSetupClock()->m_StartMonth), "May");
    // Read again after OK: had the defaults been written a second time, this would be "April".
    EXPECT_EQ(std::string(GetProfileString(SetupClockDlg::kUsSection, "StartMonth", "").c_str()), "May");
}

TEST_F(SetupClockTest, AdjustmentsAboveZeroShowTheirSign)
{
    // Covers both sides of the boundary: zero gets no sign, and a negative value brings its own.
    const std::pair<double, const char*> cases[] = {{1.0, "+1"}, {0.0, "0"}, {-1.0, "-1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.second);
        // The value is set in the project before the dialog opens, since the text is made from it
        // on opening. Cancel leaves the value for the next round unchanged.
        GetSetupClock()->m_StartAdjust.SetValue(c.first);
        RunFromMenu(IDCANCEL, [&](CDialog& d) { EXPECT_EQ(Text(d, SetupClockDlg::IDC_START_ADJUST), c.second); });
    }
}

TEST_F(SetupClockTest, TheFormatBoxesTakeOnlyFormatCharactersAsCapitals)
{
    RunFromMenu(IDCANCEL, [&](CDialog& d) {
        // The counter runs on through the whole program, so only the difference counts.
        const unsigned long beeps = GetMessageBeepCount();
        TypeIntoCombo(d, SetupClockDlg::IDC_DATE_FORMAT, "1A.y/d");
        // Of "1A.y/d" the 1 and the A are refused with a beep each. The point and the slash pass,
        // and y and d become capitals.
        EXPECT_EQ(Text(d, SetupClockDlg::IDC_DATE_FORMAT), ".Y/D");
        EXPECT_EQ(GetMessageBeepCount() - beeps, 2u) << "the digit and the A";
        // The Y is valid in a date but not in a time, so each box has its own set of characters.
        TypeIntoCombo(d, SetupClockDlg::IDC_TIME_FORMAT, "hh:Ym");
        EXPECT_EQ(Text(d, SetupClockDlg::IDC_TIME_FORMAT), "HH:M");
    });
    EXPECT_EQ(std::string(GetSetupClock()->m_DateFormat.GetString().c_str()), "YY-MM-DD") << "Cancel keeps it";
}

TEST_F(SetupClockTest, ARefusedDateFormatKeepsTheDialogWithTheFocusInIt)
{
    // The answer for the message box is queued first, because the box opens and waits inside
    // PressButton() below.
    user_.Answer(IDOK);
    RunFromMenu(IDCANCEL, [&](CDialog& d) {
        // All three characters pass the filter, so it is the check on OK that refuses the format
        // as a whole.
        TypeIntoCombo(d, SetupClockDlg::IDC_DATE_FORMAT, "YYY");
        d.PressButton(IDOK);
        EXPECT_FALSE(d.IsEnded());
        ASSERT_EQ(user_.Shown().size(), 1u);
        EXPECT_EQ(std::string(user_.Shown()[0].text.c_str()), "Invalid date format");
        EXPECT_EQ(std::string(user_.Shown()[0].caption.c_str()), "Entry is not valid");
        CWnd* focus = GetFocusWindow();
        // An editable combo box may pass the focus to the edit field inside it, so its child is
        // accepted as well.
        EXPECT_TRUE(focus == d.GetDlgItem(SetupClockDlg::IDC_DATE_FORMAT) ||
                    (focus && focus->GetParent() == d.GetDlgItem(SetupClockDlg::IDC_DATE_FORMAT)));
    });
    EXPECT_EQ(std::string(GetSetupClock()->m_DateFormat.GetString().c_str()), "YY-MM-DD");
}

TEST_F(SetupClockTest, TheClockUsedAndTheSecondControllerEnableTheCopies)
{
    // The controller's clock: no copies into its registers.
    GetSetupClock()->m_UseTermClock.SetValue(0);
    // A contradictory setup on purpose: the copy is on although the controller's own clock is
    // used. The dialog must show it unchecked and disabled.
    GetSetupClock()->m_DumpToDevice.SetValue(1);
    RunFromMenu(IDOK, [&](CDialog& d) {
        EXPECT_TRUE(d.IsDlgButtonChecked(SetupClockDlg::IDC_CLOCK_CONTROLLER1));
        EXPECT_FALSE(d.IsDlgButtonChecked(SetupClockDlg::IDC_DUMP1));
        for (int id : {SetupClockDlg::IDC_DUMP1, SetupClockDlg::IDC_INTERVAL1, SetupClockDlg::IDC_REGISTER1,
                       SetupClockDlg::IDC_DUMP2})
            EXPECT_FALSE(Enabled(d, id)) << id;
        // The terminal's clock: the copy to controller 1 can be chosen.
        Click(d, SetupClockDlg::IDC_CLOCK_TERMINAL);
        // The clock choices exclude each other, so choosing the terminal clears controller 1.
        EXPECT_FALSE(d.IsDlgButtonChecked(SetupClockDlg::IDC_CLOCK_CONTROLLER1));
        EXPECT_TRUE(Enabled(d, SetupClockDlg::IDC_DUMP1));
        // The interval and the register depend on two conditions: the terminal's clock and the
        // checked copy.
        EXPECT_FALSE(Enabled(d, SetupClockDlg::IDC_INTERVAL1)) << "until it is checked";
        Click(d, SetupClockDlg::IDC_DUMP1);
        EXPECT_TRUE(Enabled(d, SetupClockDlg::IDC_INTERVAL1));
        EXPECT_TRUE(Enabled(d, SetupClockDlg::IDC_REGISTER1));
        TypeInto(&d, SetupClockDlg::IDC_REGISTER1, "D100");
        // Without a second driver its whole block stays off.
        for (int id : {SetupClockDlg::IDC_CLOCK_CONTROLLER2, SetupClockDlg::IDC_DUMP2, SetupClockDlg::IDC_INTERVAL2,
                       SetupClockDlg::IDC_REGISTER2, SetupClockDlg::IDC_REGISTER2_IO})
            EXPECT_FALSE(Enabled(d, id)) << id;
    });
    DSetupClock* clock = GetSetupClock();
    EXPECT_EQ(clock->m_UseTermClock.GetValue(), 1) << "the terminal's clock";
    EXPECT_TRUE(clock->m_DumpToDevice.GetValue());
    // The address typed into the dialog must arrive in the tag of the first copy.
    EXPECT_EQ(std::string(clock->m_IODump.GetAddress().c_str()), "D100");

    // With a second driver: its register is not checked on OK.
    doc_->GetProject()->SetDriverBySelection(TestProjectEnvironment::Selection("TS-2"), 2);
    ASSERT_NE(doc_->GetProject()->GetDriver(2), nullptr);
    // Separates the two conditions: without the model's support the controls would stay off even
    // with a second driver.
    ASSERT_TRUE(GetSetupClock()->m_DumpToDevice2.IsSupportedByTerminal()) << "the model copies to controller 2";
    RunFromMenu(IDOK, [&](CDialog& d) {
        // Enabled without another click, because the terminal's clock was stored by the OK before.
        ASSERT_TRUE(Enabled(d, SetupClockDlg::IDC_DUMP2));
        Click(d, SetupClockDlg::IDC_DUMP2);
        EXPECT_TRUE(Enabled(d, SetupClockDlg::IDC_REGISTER2));
        // Typed as an address that would not do, so that a check of this register would keep the
        // dialog open.
        TypeInto(&d, SetupClockDlg::IDC_REGISTER2, "Q?9");
        // OK is pressed within the steps so that the end of the dialog can be observed there.
        d.PressButton(IDOK);
        EXPECT_TRUE(d.IsEnded());
    });
    EXPECT_TRUE(GetSetupClock()->m_DumpToDevice2.GetValue());
}

// The user opens the dialog from the Setup menu, takes the U.S. rule and
// a short time format, saves, closes and opens the project again.
TEST_F(SetupClockTest, ATypedClockSetupSurvivesSaveAndOpen)
{
    RunFromMenu(IDOK, [&](CDialog& d) {
        d.PressButton(SetupClockDlg::IDC_PRESET_US);
        TypeIntoCombo(d, SetupClockDlg::IDC_TIME_FORMAT, "HH:MM");
        if (const char* dir = std::getenv("PNF_SHOT_DIR"))
            GrabWindow(&d).save(QString::fromUtf8(dir) + "/date-time-format.png");
    });
    // OK has to mark the document as modified, or closing it would lose the setup without a
    // question.
    EXPECT_TRUE(doc_->IsModified());
    // The file lies in the folder of this program run, apart from other runs.
    const CString path((run_.Folder() / "clock.zpa").string().c_str());
    ASSERT_TRUE(doc_->DoSave(path, TRUE));
    GetActiveChildFrame()->SendMessage(WM_CLOSE);
    // With no document left, the values checked below can come only from the file.
    ASSERT_EQ(GetActiveChildDocument(), nullptr);
    ScriptedDialogs dialogs;
    // The open dialog is answered by a script as well; the path is captured by value, and the
    // identifier makes the cast to CFileDialog valid.
    dialogs.Expect(AFX_IDD_FILEOPEN, IDOK, [path](CDialog& d) { static_cast<CFileDialog&>(d).SetFileNameText(path); });
    GetMainFrame()->SendMessage(WM_COMMAND, ID_FILE_OPEN);
    ASSERT_NE(GetActiveChildDocument(), nullptr);
    // Fetched again, since the earlier clock setup belonged to the closed project.
    DSetupClock* clock = GetSetupClock();
    EXPECT_EQ(std::string(clock->m_TimeFormat.GetString().c_str()), "HH:MM");
    // These three are the U.S. values that differ from the European rule: First, April and end
    // hour 2.
    EXPECT_EQ(Keyword(clock->m_StartOrderWDay), "First");
    EXPECT_EQ(Keyword(clock->m_StartMonth), "April");
    EXPECT_EQ(clock->m_EndHour.GetValue(), 2);
}
