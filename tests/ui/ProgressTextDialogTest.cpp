// The progress window with a line of text: its owner, the current window
// and its free functions, the text shown at the pump, cancelling, and the
// yes / all / no box with the language import's question.
#include "platform/ui/Controls.h"
#include "platform/ui/Icons.h"
#include "platform/ui/MessageLoop.h"
#include "platform/ui/Resources.h"
#include "project/LanguageDialogs.h"
#include "tests/support/WidgetTest.h"
#include "ui/framework/CDiaProgressText.h"
#include "ui/framework/CYesAllNoDlg.h"
#include "ui/shell/ShellLanguageDialogs.h"

#include <QAbstractButton>
#include <QLabel>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// A window that counts the messages posted to it and can act on each.
class ProgressTextOwner : public CDialog {
public:
    // The count rises before the callback runs, so a callback already sees its own message
    // counted. Returning 0 ends the handling here; other messages go on to the base class.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_USER + 5) {
            ++received;
            if (onMessage)
                onMessage();
            return 0;
        }
        return CDialog::WindowProc(message, wParam, lParam);
    }
    int received = 0;
    // Empty unless a test sets it, hence the check before the call. A callback that uses a test's
    // locals has to be cleared before they go.
    std::function<void()> onMessage;
};

// Null when the control is not a QLabel, so a test that has not checked it must not rely on the
// pointer.
QLabel* progressTextLabel(CDiaProgressText& dialog)
{
    return qobject_cast<QLabel*>(FindControl(&dialog, CDiaProgressText::IDC_PROGRESS_TEXT));
}

class ProgressTextDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(InitWidgetLayer());
        AddResourceText("DIALOG 9411 \"owner\" size=200,100\n  LTEXT 1000 \"\"\nEND\n");
        ASSERT_TRUE(owner_.Create(9411));
        owner_.ShowWindow(SW_SHOW);
    }
    void TearDown() override
    {
        // A test may have destroyed the owner already, as the one with the owner going first does,
        // so this call also runs on a window that is gone.
        owner_.DestroyWindow();
        FlushDeferredDeletes();
    }

    ProgressTextOwner owner_;
};

TEST_F(ProgressTextDialogTest, ItHoldsItsOwnerWhileItLivesIsCurrentAndPumpsOnceAtTheStart)
{
    // Posted before the progress window exists, so that its constructor is what delivers the
    // message: nothing else pumps before the count is checked.
    owner_.PostMessage(WM_USER + 5);
    {
        CDiaProgressText progress("Downloading driver", &owner_);
        ASSERT_TRUE(progress.IsWindow());
        EXPECT_TRUE(progress.IsWindowVisible());
        EXPECT_EQ(progress.GetWindowText(), CString("Downloading driver"));
        EXPECT_TRUE(FindControl(&progress, IDCANCEL)->isEnabled());
        EXPECT_FALSE(owner_.IsWindowEnabled()) << "the owner waits as under a modal dialog";
        EXPECT_EQ(owner_.received, 1) << "the constructor pumps";
        EXPECT_EQ(GetCurrentProgressText(), &progress);
        // 0 holds just while a window lives and is not cancelled. Once no window is left the
        // answer is 1, so code that runs without a progress window must not read 1 as a press of
        // Cancel.
        EXPECT_EQ(IsProgressCancelled(), 0);
    }
    EXPECT_TRUE(owner_.IsWindowEnabled());
    EXPECT_EQ(GetCurrentProgressText(), nullptr);
    EXPECT_EQ(IsProgressCancelled(), 1) << "a loop polling it ends once the window is gone";

    // An owner that was disabled before stays so; one that goes first is
    // left alone.
    owner_.EnableWindow(FALSE);
    {
        CDiaProgressText progress("Updating", &owner_);
    }
    EXPECT_FALSE(owner_.IsWindowEnabled());
    owner_.EnableWindow(TRUE);
    // A pointer lets the owner go first and the progress window second. Ending the window must
    // then not touch the owner it disabled.
    auto progress = std::make_unique<CDiaProgressText>("Updating", &owner_);
    owner_.DestroyWindow();
    progress.reset();
    EXPECT_EQ(GetCurrentProgressText(), nullptr);
}

TEST_F(ProgressTextDialogTest, TheTextAppearsAtThePumpAndTheSameTextIsNotSetAgain)
{
    // Without a progress window the free functions do nothing.
    SetProgressText("nobody");
    SetProgressTitle("nobody");
    PumpProgress();

    CDiaProgressText progress("Download", &owner_);
    QLabel* label = progressTextLabel(progress);
    ASSERT_NE(label, nullptr);
    SetProgressText("Connecting...");
    // The empty label shows two things: the new text waits for the pump, and the "nobody" set
    // before the window existed was not kept for it.
    EXPECT_EQ(label->text(), QString()) << "shown at the next pump";
    PumpProgress();
    EXPECT_EQ(label->text(), QString("Connecting..."));
    EXPECT_EQ(progress.GetShownText(), CString("Connecting..."));

    // The static is set only when the text changed.
    label->setText("painted over");
    // The text put into the label by hand is the probe. Had the pump written the unchanged
    // "Connecting..." again, it would have replaced "painted over".
    SetProgressText("Connecting...");
    PumpProgress();
    EXPECT_EQ(label->text(), QString("painted over"));
    SetProgressText("Reading 1 of 3");
    PumpProgress();
    EXPECT_EQ(label->text(), QString("Reading 1 of 3"));

    // No earlier message was posted in this test, so a count of 1 means that SetProgressTitle
    // itself pumped. A title is shown at once, while a text waits for a pump.
    owner_.PostMessage(WM_USER + 5);
    SetProgressTitle("Download (2)");
    EXPECT_EQ(progress.GetWindowText(), CString("Download (2)"));
    EXPECT_EQ(owner_.received, 1) << "a new title pumps";
}

TEST_F(ProgressTextDialogTest, APumpFromInsideAPumpedMessageDoesNothingAndACountedOneStopsInTime)
{
    CDiaProgressText progress("Download", &owner_);
    // Set after the constructor's pump, so it first runs in the Pump(1) below. Each message it
    // handles posts another, so a pump without a limit would find work again and again; and if the
    // nested PumpProgress delivered messages, the count would pass 1 before the outer pump
    // returned.
    owner_.onMessage = [&] {
        SetProgressText("inside");
        owner_.PostMessage(WM_USER + 5);
        PumpProgress();
    };
    owner_.PostMessage(WM_USER + 5);
    progress.Pump(1);
    EXPECT_EQ(owner_.received, 1) << "the nested pump delivered nothing";
    // The text "inside" was set while the outer pump was delivering its message, and the label is
    // still empty afterwards: such a text is left for the next pump.
    EXPECT_EQ(progressTextLabel(progress)->text(), QString());
    // With the callback gone, the message still in the queue is counted and posts no third one, so
    // the second pump ends with a count of 2.
    owner_.onMessage = nullptr;
    progress.Pump(1);
    EXPECT_EQ(owner_.received, 2);
    EXPECT_EQ(progressTextLabel(progress)->text(), QString("inside"));
}

TEST_F(ProgressTextDialogTest, CancelSetsTheFlagAndHidesTheWindowWhichStaysUntilTheOperationEndsIt)
{
    // Each pass builds its own window and destroys it at the end of the pass, so the second way to
    // cancel starts with no cancelled window left over and with the owner enabled.
    for (bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Escape" : "the Cancel button");
        CDiaProgressText progress("Download", &owner_);
        if (escape)
            PressKey(&progress, Qt::Key_Escape);
        else
            qobject_cast<QAbstractButton*>(FindControl(&progress, IDCANCEL))->click();
        EXPECT_EQ(IsProgressCancelled(), 1);
        EXPECT_TRUE(progress.IsCancelled());
        EXPECT_TRUE(progress.IsWindow());
        EXPECT_FALSE(progress.IsWindowVisible());
        EXPECT_EQ(GetCurrentProgressText(), &progress);
        // Hiding the window is not the end of it: the owner stays disabled and the window stays
        // current, so an operation that sees the flag must still destroy it.
        EXPECT_FALSE(owner_.IsWindowEnabled()) << "until the operation destroys the window";
        // The operation may still report before it stops.
        SetProgressText("Stopping");
        PumpProgress();
        EXPECT_EQ(progress.GetShownText(), CString("Stopping"));
    }
    EXPECT_TRUE(owner_.IsWindowEnabled());
}

// ---- the yes / all / no box ----

struct YesAllNoCase {
    const char* name;
    // Runs on the open box before the scripted answer is given; null when the answer alone is the
    // case.
    std::function<void(CDialog&)> user;
    // What the script presses if the box is still open after user. For Escape and Enter it differs
    // from result: Escape carries IDYES and expects IDCANCEL, so a key without effect would show
    // up as the wrong result.
    int answer;
    int result;
};

TEST(YesAllNoBoxTest, EachButtonHasItsAnswerAndEveryOtherWayOutAnswersCancel)
{
    ASSERT_TRUE(InitWidgetLayer());
    const YesAllNoCase cases[] = {
        {"Yes", nullptr, IDYES, IDYES},
        {"All", nullptr, CYesAllNoDlg::IDC_ALL, CYesAllNoDlg::IDALL},
        {"No", nullptr, CYesAllNoDlg::IDC_NO, IDNO},
        {"Escape", [](CDialog& d) { PressKey(&d, Qt::Key_Escape); }, IDYES, IDCANCEL},
        {"Enter (Yes is the default button)",
         [](CDialog& d) {
             d.ShowWindow(SW_SHOW);
             PressKey(&d, Qt::Key_Return);
         },
         CYesAllNoDlg::IDC_NO, IDYES},
        {"closed", nullptr, IDCANCEL, IDCANCEL},
        {"an OK it does not have", nullptr, IDOK, IDCANCEL},
    };
    // Every case gets a fresh script, so the count of 1 covers this box alone. The All and No
    // buttons have control ids of their own, IDC_ALL and IDC_NO, and DoModal is expected to turn
    // them into IDALL and IDNO.
    for (const YesAllNoCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedDialogs dialogs;
        dialogs.Expect(CYesAllNoDlg::IDD, c.answer, c.user);
        CYesAllNoDlg box("Import", "Replace the texts of \"Deutsch\"?");
        EXPECT_EQ(box.DoModal(), c.result);
        EXPECT_EQ(dialogs.Shown().size(), 1u);
    }
}

TEST(YesAllNoBoxTest, TheBoxShowsTheCaptionTheMessageAndTheQuestionIcon)
{
    ASSERT_TRUE(InitWidgetLayer());
    ScriptedDialogs dialogs;
    // The checks run in the callback, while the box and its controls exist. An ASSERT that fails
    // in here leaves just the callback, and the box is still answered with No.
    dialogs.Expect(CYesAllNoDlg::IDD, CYesAllNoDlg::IDC_NO, [](CDialog& d) {
        EXPECT_EQ(d.GetWindowText(), CString("Import"));
        EXPECT_EQ(d.GetDlgItemText(CYesAllNoDlg::IDC_MESSAGE), CString("Replace the texts of \"Deutsch\"?"));
        auto* icon = dynamic_cast<CStatic*>(d.GetDlgItem(CYesAllNoDlg::IDC_ICON));
        ASSERT_NE(icon, nullptr);
        // The id tells which icon was chosen; the pixmap check below tells that a picture really
        // reached the label.
        EXPECT_EQ(GetIconResourceId(icon->GetIcon()), UINT(IDI_QUESTION));
        auto* label = qobject_cast<QLabel*>(FindControl(&d, CYesAllNoDlg::IDC_ICON));
        EXPECT_FALSE(label->pixmap().isNull());
    });
    CYesAllNoDlg box("Import", "Replace the texts of \"Deutsch\"?");
    EXPECT_EQ(box.DoModal(), IDNO);
}

TEST(YesAllNoBoxTest, TheProgramsLanguageImportAsksWithTheBox)
{
    ASSERT_TRUE(InitWidgetLayer());
    // This has to come before the install, since it needs the state without the program's dialogs,
    // where the answer is No.
    EXPECT_EQ(GetLanguageDialogs().AskYesAllNo("question", "title"), LanguageDialogs::ANSWER_NO)
        << "without the program's dialogs nobody is asked";
    InstallShellLanguageDialogs();
    ScriptedDialogs dialogs;
    // The button passes through two translations: IDC_ALL ends the box with IDALL, and AskYesAllNo
    // turns that into ANSWER_YES_TO_ALL.
    dialogs.Expect(CYesAllNoDlg::IDD, CYesAllNoDlg::IDC_ALL, [](CDialog& d) {
        EXPECT_EQ(d.GetWindowText(), CString("Import"));
        EXPECT_EQ(d.GetDlgItemText(CYesAllNoDlg::IDC_MESSAGE), CString("Update \"Deutsch\"?"));
    });
    EXPECT_EQ(GetLanguageDialogs().AskYesAllNo("Update \"Deutsch\"?", "Import"), LanguageDialogs::ANSWER_YES_TO_ALL);
    // The dialogs are shared by the whole process, so they are taken out again; a later test would
    // otherwise find them still installed.
    SetLanguageDialogs(nullptr);
}

} // namespace
