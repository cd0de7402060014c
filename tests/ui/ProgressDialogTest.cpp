// The progress dialog: positions, cancel, the current dialog and its free
// functions, and the owner it disables while it is shown.
#include "platform/base/Clock.h"
#include "platform/base/Exceptions.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/MessageLoop.h"
#include "platform/ui/Resources.h"
#include "tests/support/FakeClock.h"
#include "tests/support/WidgetTest.h"
#include "ui/shell/CDiaProgress.h"

#include <gtest/gtest.h>

namespace {

// A window that counts the messages posted to it.
class ProgressDialogOwner : public CDialog {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // The message is counted before it goes on to the base class, so the count rises without
        // taking the message away from normal handling.
        if (message == WM_USER + 77)
            ++received;
        return CDialog::WindowProc(message, wParam, lParam);
    }
    int received = 0;
};

// The owner has to be a real, shown window: the dialogs under test disable and enable it, and a
// message posted to it shows whether a pump ran, because it stays queued until one does.
class ProgressDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(InitWidgetLayer());
        // As the application sets it up: a pump of the clock serves windows.
        SetMessagePumpHook([] { PumpWindowMessages(); });
        // The template has to be registered before Create can name it by its number.
        AddResourceText("DIALOG 9401 \"owner\" size=200,100\n  LTEXT 1000 \"\"\nEND\n");
        ASSERT_TRUE(owner_.Create(9401));
        owner_.ShowWindow(SW_SHOW);
    }
    void TearDown() override
    {
        owner_.DestroyWindow();
        FlushDeferredDeletes();
        SetMessagePumpHook(nullptr);
    }

    // Declared before owner_, so the clock is there before the window and goes after it.
    FakeClock clock_;
    ProgressDialogOwner owner_;
};

TEST_F(ProgressDialogTest, PositionsScaleToTheRangeAndAnEqualPositionNeitherRedrawsNorPumps)
{
    CDiaProgress progress(TRUE, &owner_);
    ASSERT_TRUE(progress.IsWindow());
    EXPECT_FALSE(owner_.IsWindowEnabled()) << "the owner waits like under a modal dialog";
    progress.SetRange(2000);

    // The post only queues the message; the pump inside SetPos delivers it. 500 of 2000 is 500 *
    // 100 / 2000 = 25 on the bar.
    owner_.PostMessage(WM_USER + 77);
    progress.SetPos(500);
    EXPECT_EQ(progress.GetBar().GetPos(), 25u);
    EXPECT_EQ(owner_.received, 1) << "a new position pumps the waiting messages";

    // Taken after the first change, so just the repeated position is measured. The message posted
    // here stays in the queue through the second SetPos(500) and is delivered by the StepBy below,
    // which takes the count from 1 to 2.
    int pumps = clock_.PumpCount();
    owner_.PostMessage(WM_USER + 77);
    progress.SetPos(500);
    EXPECT_EQ(clock_.PumpCount(), pumps);
    EXPECT_EQ(owner_.received, 1);

    // The step is added to the position, not to the percentage: 500 + 1500 = 2000, the whole
    // range.
    progress.StepBy(1500);
    EXPECT_EQ(progress.GetBar().GetPos(), 100u);
    EXPECT_EQ(owner_.received, 2);

    // A range of 0 counts as 1: no division by zero, the bar is full.
    progress.SetRange(0);
    // 3 is beyond the range of 1, and the bar is still expected at 100, not at 300.
    progress.SetPos(3);
    EXPECT_EQ(progress.GetBar().GetPos(), 100u);
}

// A reader sets a position for every line of a large file: positions that
// leave the bar where it is pump only once the pump interval has passed,
// and a Cancel pressed meanwhile still stops the next checked position.
TEST_F(ProgressDialogTest, PositionsWithinAPercentPumpOnlyAfterThePumpInterval)
{
    CDiaProgress progress(TRUE, &owner_);
    progress.SetRange(1000000);
    progress.EnableCancel(TRUE);
    // The first position may pump, so it is set before the count is taken. The last one in the
    // loop is 499, and 499 * 100 / 1000000 is still 0 in whole percent.
    progress.SetPos(1);
    const int pumps = clock_.PumpCount();
    for (uint64_t line = 2; line < 500; ++line)
        progress.SetPosCheckCancel(line);
    EXPECT_EQ(clock_.PumpCount(), pumps) << "the bar stayed at 0 % and no time passed";

    owner_.PostMessage(WM_USER + 77);
    // 500 of 1000000 is still 0 %, so the elapsed interval is the sole reason for this position to
    // pump.
    clock_.Advance(CDiaProgress::kPumpInterval);
    progress.SetPosCheckCancel(500);
    EXPECT_GT(clock_.PumpCount(), pumps);
    EXPECT_EQ(owner_.received, 1);

    owner_.PostMessage(WM_USER + 77);
    // 10000 * 100 / 1000000 = 1, so the bar goes from 0 to 1 and the position pumps although the
    // clock has not moved since the last one.
    progress.SetPos(10000); // 1 %: the bar moved
    EXPECT_EQ(owner_.received, 2);

    progress.PressButton(IDCANCEL);
    // 10001 is still 1 % and no time has passed, so no pump is due. The exception shows that the
    // cancel is looked at for each checked position, whether or not it pumps.
    EXPECT_THROW(progress.SetPosCheckCancel(10001), CFileException);
}

TEST_F(ProgressDialogTest, CancelMakesTheNextCheckedPositionThrowAndTheDialogStaysUntilItsOwnerEndsIt)
{
    {
        CDiaProgress progress(TRUE, &owner_);
        progress.SetRange(100);
        progress.EnableCancel(TRUE);
        EXPECT_TRUE(FindControl(&progress, IDCANCEL)->isEnabled());
        // The free functions work on the current dialog, here progress: position 10 and a step of
        // 5 make 15.
        EXPECT_TRUE(ProgressSetPos(10));
        EXPECT_TRUE(ProgressStep(5));
        EXPECT_EQ(progress.GetPosition(), 15u);

        progress.PressButton(IDCANCEL);
        EXPECT_TRUE(progress.IsCancelled());
        EXPECT_TRUE(progress.IsWindow());
        EXPECT_TRUE(progress.IsWindowVisible());
        // A cancelled dialog answers in two ways: setting a checked position throws, while a step
        // returns false. Code that calls ProgressStep has to look at its result, or it runs on
        // after the cancel.
        EXPECT_THROW(ProgressSetPos(20), CFileException);
        EXPECT_THROW(progress.SetPosCheckCancel(20), CFileException);
        EXPECT_FALSE(ProgressStep(1));
        EXPECT_EQ(GetCurrentProgressDialog(), &progress);
    }
    EXPECT_TRUE(owner_.IsWindowEnabled()) << "the owner works again once the dialog is gone";
    EXPECT_EQ(GetCurrentProgressDialog(), nullptr);
}

TEST_F(ProgressDialogTest, EscCancelsOnlyWhileCancelIsEnabled)
{
    CDiaProgress progress(TRUE, &owner_);
    progress.SetRange(100);
    ASSERT_FALSE(FindControl(&progress, IDCANCEL)->isEnabled()) << "a step starts uncancellable";
    PressKey(&progress, Qt::Key_Escape);
    EXPECT_FALSE(progress.IsCancelled());
    EXPECT_TRUE(ProgressSetPos(10)) << "the step goes on";

    progress.EnableCancel(TRUE);
    PressKey(&progress, Qt::Key_Escape);
    EXPECT_TRUE(progress.IsCancelled());
    EXPECT_TRUE(progress.IsWindowVisible()) << "Esc, like Cancel, leaves closing to the owner";
    EXPECT_THROW(ProgressSetPos(20), CFileException);
}

TEST_F(ProgressDialogTest, OnlyTheFirstOfTwoIsCurrentAndWithoutOneTheFreeFunctionsAnswerTrue)
{
    EXPECT_TRUE(ProgressSetPos(5));
    EXPECT_TRUE(ProgressStep(5));
    ProgressSetText("nobody");

    // Held by a pointer so that it can be ended in the middle of the test, after the dialogs
    // created later have gone.
    auto first = std::make_unique<CDiaProgress>(TRUE, &owner_);
    {
        CDiaProgress second(TRUE, &owner_);
        EXPECT_EQ(GetCurrentProgressDialog(), first.get());
        ProgressSetText("Reading...");
        EXPECT_EQ(first->GetWindowText(), CString("Reading..."));
        EXPECT_EQ(second.GetWindowText(), CString("Progress dialog"));
        CDiaProgress notCurrent(FALSE, &owner_);
        EXPECT_EQ(GetCurrentProgressDialog(), first.get());
    }
    // The second going away leaves the first current.
    EXPECT_EQ(GetCurrentProgressDialog(), first.get());
    // All three dialogs were given the same owner. The two that ended must not enable it while the
    // first still waits on it; the owner comes back with the reset below.
    EXPECT_FALSE(owner_.IsWindowEnabled()) << "the first still holds the owner";
    first.reset();
    EXPECT_EQ(GetCurrentProgressDialog(), nullptr);
    EXPECT_TRUE(owner_.IsWindowEnabled());
}

} // namespace
