// The data logger dialog and the I/O address dialog on a project with a
// logger encoder and the test driver ("D" registers are words, "M" bits).
#include "docmodel/ErrorRecord.h"
#include "platform/base/File.h"
#include "platform/ui/MessageLoop.h"
#include "platform/ui/QtWindow.h"
#include "tests/project/ListsProject.h"
#include "tests/support/DocumentText.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/WidgetTest.h"
#include "ui/framework/CDiaIO.h"
#include "ui/framework/CLogger.h"

#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

// Drives the dialogs through their controls and OK or Cancel, then compares the logger kept in the
// project with what was entered. SetUp stores two loggers and keeps a pointer to the first, which
// the tests hand to the dialog under test, whole or as one of its I/O values. Open puts the dialog
// into dialog_, and the helpers that read texts, take pictures or send notifications work on that
// member, so they need Open to have run. A refused OK must leave both the dialog open and the
// logger untouched; an accepted one ends the dialog and changes the logger.
class LoggerDialogsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(InitWidgetLayer());
        DLoggerContainer* loggers = project_->GetLoggerContainer();
        ASSERT_NE(loggers, nullptr);
        DLogger first;
        first.m_Name.SetText("TANKS");
        first.m_SampleCount.SetValue(500);
        first.m_SampleInt.SetText("00:01:00");
        first.m_SampleFullLimit.SetValue(450);
        SetAddress(first.m_EnableIO, "M1");
        // The pointer is to the logger in the container, not to the local one, so the tests see
        // what a dialog writes into the project.
        logger_ = loggers->AddLoggerCopy(&first);
        DLogger second;
        // The second logger is there for its name, which the first may not take.
        second.m_Name.SetText("PUMPS");
        ASSERT_NE(loggers->AddLoggerCopy(&second), nullptr);
        ASSERT_NE(logger_, nullptr);
        // Starts from a cleared flag, so that a set one later in a test comes from the dialog.
        logger_->SetModified(0);
    }
    void TearDown() override
    {
        // Null when SetUp failed or no dialog was opened.
        if (dialog_)
            dialog_->DestroyWindow();
        FlushDeferredDeletes();
    }
    // Returns a plain pointer that stays valid until the next Open or the end of the fixture, as
    // dialog_ owns the object. The checks are EXPECT because gtest's ASSERT can't be used in a
    // function that returns a value.
    template <class T, class... Args>
    T* Open(Args... args)
    {
        auto dialog = std::make_unique<T>(args...);
        T* raw = dialog.get();
        // Owned by the fixture before the window is created, so TearDown reaches it even if a
        // later step fails.
        dialog_ = std::move(dialog);
        EXPECT_TRUE(raw->Create(T::IDD));
        QWidget* w = WidgetOf(raw);
        w->show();
        w->activateWindow();
        // The focus checks need an active window.
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        return raw;
    }
    std::string text(int id) { return std::string(dialog_->GetDlgItemText(id)); }
    void Shot(const char* name)
    {
        // Without the variable no picture is taken and the test runs the same.
        if (const char* dir = std::getenv("PNF_SHOT_DIR"))
            GrabWindow(dialog_.get()).save(QString::fromUtf8(dir) + "/" + name);
    }
    // The user leaves an edit.
    void Leave(int id)
    {
        // Packed as Win32 sends it: the control's id in the low word, the notification code in the
        // high word, the control's handle in LPARAM.
        dialog_->SendMessage(WM_COMMAND, WPARAM(UINT(id) | (UINT(EN_KILLFOCUS) << 16)),
                             LPARAM(dialog_->GetDlgItem(id)->GetSafeHwnd()));
    }

    ListsProject project_;
    DLogger* logger_ = nullptr;
    // Declared last and so destroyed first, while the project with the logger it edits still
    // exists.
    std::unique_ptr<CDiaGeneral> dialog_;
};

} // namespace

TEST_F(LoggerDialogsTest, TheLoggerDialogShowsTheLoggerAndOkWritesItBack)
{
    const unsigned objectId = logger_->m_ObjectId.GetValue();
    CLogger* d = Open<CLogger>(logger_, nullptr);
    EXPECT_EQ(d->GetCopy().m_ObjectId.GetValue(), objectId);
    EXPECT_EQ(text(CLogger::IDC_NAME), "TANKS");
    EXPECT_EQ(text(CLogger::IDC_INTERVAL), "00:01:00");
    EXPECT_EQ(text(CLogger::IDC_SAMPLE_COUNT), "500");
    EXPECT_EQ(text(CLogger::IDC_FULL_LIMIT), "450");
    EXPECT_EQ(text(CLogger::IDC_ENABLE_IO), "M1");
    EXPECT_TRUE(d->IsDlgButtonChecked(CLogger::IDC_STORE_CHANGED));
    EXPECT_FALSE(d->IsDlgButtonChecked(CLogger::IDC_STORE_ALL));
    Shot("data-logger.png");

    TypeInto(d, CLogger::IDC_NAME, "LEVELS");
    // 65534 is the highest count taken; 65535 is refused in a later test.
    TypeInto(d, CLogger::IDC_SAMPLE_COUNT, "65534");
    TypeInto(d, CLogger::IDC_FULL_LIMIT, "60000");
    TypeInto(d, CLogger::IDC_ERASE_IO, "M7");
    TypeInto(d, CLogger::IDC_FULL_IO, "M8");
    TypeInto(d, CLogger::IDC_ENABLE_IO, "");
    // Both buttons are set, since CheckDlgButton changes just the one it is given.
    d->CheckDlgButton(CLogger::IDC_STORE_CHANGED, 0);
    d->CheckDlgButton(CLogger::IDC_STORE_ALL, 1);
    d->PressButton(IDOK);
    ASSERT_TRUE(d->IsEnded());
    EXPECT_EQ(std::string(logger_->m_Name.GetText()), "LEVELS");
    EXPECT_EQ(logger_->m_SampleCount.GetValue(), 65534u);
    EXPECT_EQ(logger_->m_SampleFullLimit.GetValue(), 60000u);
    EXPECT_EQ(std::string(logger_->m_EraseIO.GetAddress()), "M7");
    EXPECT_EQ(std::string(logger_->m_SampleFullIO.GetAddress()), "M8");
    EXPECT_TRUE(logger_->m_EnableIO.IsEmpty());
    EXPECT_TRUE(logger_->m_StoreAll.GetValue());
    // The entry is overwritten in place and keeps its identity, whatever its new name.
    EXPECT_EQ(logger_->m_ObjectId.GetValue(), objectId);
    EXPECT_TRUE(logger_->IsModified());
}

TEST_F(LoggerDialogsTest, RefusedEntriesKeepTheDialogOpenWithTheFocusOnTheirControl)
{
    struct Case {
        const char* what;
        int id;
        const char* entry;
        const char* shown; // null: the check's own text, not the framework's
    };
    const Case cases[] = {
        {"another logger's name", CLogger::IDC_NAME, "PUMPS", "Name is not unique"},
        {"a register as erase signal", CLogger::IDC_ERASE_IO, "D5", nullptr},
        {"an address the driver does not know", CLogger::IDC_ERASE_IO, "X9", nullptr},
        {"a reserved name", CLogger::IDC_NAME, "DATABUFF", nullptr},
        {"no samples", CLogger::IDC_SAMPLE_COUNT, "0", nullptr},
    };
    // Every case gets a new user and a new dialog, so one message is expected each time, and the
    // refusal before it has left the logger as SetUp made it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedUser user;
        CLogger* d = Open<CLogger>(logger_, nullptr);
        TypeInto(d, c.id, c.entry);
        // Queued before the press, because the message comes up while OK is being handled.
        user.Answer(IDOK);
        d->PressButton(IDOK);
        EXPECT_FALSE(d->IsEnded());
        EXPECT_EQ(GetFocusWindow(), d->GetDlgItem(c.id));
        ASSERT_EQ(user.Shown().size(), 1u);
        EXPECT_EQ(std::string(user.Shown()[0].caption), "Entry is not valid");
        if (c.shown)
            EXPECT_EQ(std::string(user.Shown()[0].text), c.shown);
        else
            EXPECT_NE(std::string(user.Shown()[0].text), "Undefined validation error.");
        EXPECT_EQ(std::string(logger_->m_Name.GetText()), "TANKS");
        EXPECT_TRUE(logger_->m_EraseIO.IsEmpty());
        EXPECT_FALSE(logger_->IsModified());
    }
}

TEST_F(LoggerDialogsTest, CountsAboveTheRangeAreRefusedAndCancelChangesNothing)
{
    ScriptedUser user;
    user.TolerateMessages();
    CLogger* d = Open<CLogger>(logger_, nullptr);
    TypeInto(d, CLogger::IDC_SAMPLE_COUNT, "65535");
    d->PressButton(IDOK);
    EXPECT_FALSE(d->IsEnded());
    ASSERT_EQ(user.Shown().size(), 1u);
    EXPECT_EQ(GetFocusWindow(), d->GetDlgItem(CLogger::IDC_SAMPLE_COUNT));

    // The count is back in range, which leaves the limit as the value to refuse. The messages add
    // up, hence two below.
    TypeInto(d, CLogger::IDC_SAMPLE_COUNT, "100");
    TypeInto(d, CLogger::IDC_FULL_LIMIT, "65535");
    d->PressButton(IDOK);
    EXPECT_FALSE(d->IsEnded());
    EXPECT_EQ(user.Shown().size(), 2u);

    TypeInto(d, CLogger::IDC_NAME, "OTHER");
    // The limit still reads 65535 here, so Cancel has to end the dialog without the checks that
    // stop OK.
    d->PressButton(IDCANCEL);
    EXPECT_TRUE(d->IsEnded());
    EXPECT_EQ(std::string(logger_->m_Name.GetText()), "TANKS");
    EXPECT_EQ(logger_->m_SampleCount.GetValue(), 500u);
    EXPECT_FALSE(logger_->IsModified());
}

TEST_F(LoggerDialogsTest, TheIntervalIsATimeOfHoursMinutesAndSeconds)
{
    CLogger* d = Open<CLogger>(logger_, nullptr);
    struct Case {
        const char* typed;
        const char* shown;
    };
    // Parts are read from the hours on, cut to 99:59:59 at most and padded: in "1:75:3" 75 minutes
    // become 59 and 3 becomes 03, and a lone "2" is two hours.
    const Case cases[] = {{"1:75:3", "01:59:03"}, {"120:5:99", "99:05:59"}, {"2", "02:00:00"}};
    for (const Case& c : cases) {
        TypeInto(d, CLogger::IDC_INTERVAL, c.typed);
        // The entry is put in form when the edit is left, not while it is typed.
        Leave(CLogger::IDC_INTERVAL);
        EXPECT_EQ(text(CLogger::IDC_INTERVAL), c.shown) << c.typed;
    }
    // Only digits, blanks and colons can be typed.
    TypeInto(d, CLogger::IDC_INTERVAL, "");
    QTest::keyClicks(WidgetOf(d->GetDlgItem(CLogger::IDC_INTERVAL)), "1a:2");
    EXPECT_EQ(text(CLogger::IDC_INTERVAL), "1:2");

    // OK without Leave still stores the time in form: 90 minutes become 59 and the absent seconds
    // 00.
    TypeInto(d, CLogger::IDC_INTERVAL, "0:90");
    d->PressButton(IDOK);
    ASSERT_TRUE(d->IsEnded());
    EXPECT_EQ(std::string(logger_->m_SampleInt.GetText()), "00:59:00");
}

// The check belongs to the value edited, not to the dialog: a bit such as M7 is accepted as the
// erase signal but M5 is refused as a channel. The refusals leave the dialog open, so all three
// entries go into the same one.
TEST_F(LoggerDialogsTest, TheIODialogTakesWhatTheFieldsOwnCheckAccepts)
{
    SetAddress(logger_->m_IO[2], "D10");
    CDiaIO* d = Open<CDiaIO>(static_cast<DIOValue*>(&logger_->m_IO[2]), nullptr);
    EXPECT_EQ(text(CDiaIO::IDC_ADDRESS), "D10");
    Shot("io-address.png");

    // A bit is no channel: the logger's channel check refuses it.
    ScriptedUser user;
    TypeInto(d, CDiaIO::IDC_ADDRESS, "M5");
    user.Answer(IDOK);
    d->PressButton(IDOK);
    EXPECT_FALSE(d->IsEnded());
    ASSERT_EQ(user.Shown().size(), 1u);
    EXPECT_EQ(std::string(logger_->m_IO[2].GetAddress()), "D10");

    // An address the driver does not know.
    TypeInto(d, CDiaIO::IDC_ADDRESS, "X9");
    user.Answer(IDOK);
    d->PressButton(IDOK);
    EXPECT_FALSE(d->IsEnded());
    EXPECT_EQ(std::string(logger_->m_IO[2].GetAddress()), "D10");

    // An I/O name of the project's list stands for its address.
    TypeInto(d, CDiaIO::IDC_ADDRESS, "Speed");
    // No answer is queued, as this entry is accepted without a message.
    d->PressButton(IDOK);
    ASSERT_TRUE(d->IsEnded());
    EXPECT_EQ(std::string(logger_->m_IO[2].GetAddress()), "D100");
    // The name is kept beside the address it was resolved to.
    EXPECT_EQ(std::string(logger_->m_IO[2].GetName()), "Speed");
}
