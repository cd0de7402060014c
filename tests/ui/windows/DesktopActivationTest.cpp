// Where the activation goes on a desktop with a window manager: a save
// and the closing of a dialog leave the project window the user worked in
// active and in front, however the window manager hands the focus around
// while the progress window, the file dialog or a box comes and goes. The
// offscreen platform of the other tests never moves the activation by
// itself, so these run through tests/desktop-session.sh (ctest
// ui_tests.desktop) and skip elsewhere.
#include "docmodel/EditionTexts.h"
#include "platform/base/Profile.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Frame.h"
#include "platform/ui/MessageLoop.h"
#include "platform/ui/QtWindow.h"
#include "tests/support/MenuPick.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TestProject.h"
#include "tests/support/WidgetTest.h"
#include "ui/shell/Accessors.h"
#include "ui/shell/CMainFrame.h"
#include "ui/shell/CZPWinDoc.h"
#include "ui/shell/ViewManager.h"

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// The program's dialogs shown as the user sees them, each closed by one key
// typed into it once the window manager made it the active window, as the
// user's key would reach it. A dialog that does not become active within
// five seconds fails the test and is cancelled.
class DialogsClosedByKey {
public:
    explicit DialogsClosedByKey(Qt::Key key) : key_(key), timers_(std::make_unique<QObject>())
    {
        previous_ = SetModalDialogHandler(RunDialogInteractively);
        watch();
    }
    ~DialogsClosedByKey()
    {
        timers_.reset();
        SetModalDialogHandler(std::move(previous_));
    }
    DialogsClosedByKey(const DialogsClosedByKey&) = delete;
    DialogsClosedByKey& operator=(const DialogsClosedByKey&) = delete;

    int Closed() const { return closed_; }

private:
    void watch()
    {
        // A new timer each time: the key below runs the dialog's end, whose
        // own loops must see the next look.
        QTimer::singleShot(10, timers_.get(), [this] { watch(); });
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || dialog == closing_)
            return;
        if (dialog != waiting_) {
            waiting_ = dialog;
            ticks_ = 0;
        }
        if (QApplication::activeWindow() != dialog) {
            if (++ticks_ > 500) {
                ADD_FAILURE() << "the dialog \"" << dialog->windowTitle().toStdString() << "\" never became active";
                closing_ = dialog;
                dialog->reject();
            }
            return;
        }
        closing_ = dialog;
        ++closed_;
        QWidget* target = QApplication::focusWidget();
        if (!target || !dialog->isAncestorOf(target))
            target = dialog;
        QTest::keyClick(target, key_);
    }

    Qt::Key key_;
    std::unique_ptr<QObject> timers_;
    ModalDialogHandler previous_;
    QPointer<QDialog> waiting_;
    QPointer<QDialog> closing_;
    int ticks_ = 0;
    int closed_ = 0;
};

class DesktopActivationTest : public ::testing::Test {
protected:
    DesktopActivationTest() { SetProfileKey(GetBrandString(18), "Panelforge"); }
    void SetUp() override
    {
        InitWidgetLayer();
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs a desktop with a window manager: tests/desktop-session.sh runs it there "
                            "(ctest -R ui_tests.desktop)";
        ASSERT_TRUE(run_.Start());
        SetPendingViewKind(VIEW_BLOCK_DIAGRAM);
        main_ = WidgetOf(GetMainFrame());
        ASSERT_NE(main_, nullptr);
        main_->show();
        main_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main_));
    }

    // Lets the window manager's answers arrive (the main window active
    // again, then what the toolkit does on that), with the idle updates of
    // the program's message loop (the tool bars follow the active window).
    void Settle()
    {
        (void)QTest::qWaitForWindowActive(main_, 5000);
        for (int i = 0; i < 20; ++i) {
            QTest::qWait(10);
            PumpWindowMessages();
            run_.App().CWinApp::OnIdle(0);
        }
    }

    TestProjectEnvironment env_;
    ProgramRun run_;
    ScriptedUser user_;
    ScriptedDialogs dialogs_;
    QWidget* main_ = nullptr;
};

} // namespace

// The sample open (two languages), then a new project (one) saved; its Block
// Manager in front, Ctrl+S twenty times: each leaves it in front.
TEST_F(DesktopActivationTest, CtrlSLeavesTheWindowSavedFromInFront)
{
    const std::filesystem::path sample = run_.Folder() / "plant.zpa";
    std::filesystem::copy_file(PNF_FIXTURE_DIR "/../../docs/sample/plant.zpa", sample);
    // The sample's controller driver is not among the test's.
    user_.TolerateMessages();
    ASSERT_NE(run_.App().OpenDocumentFile(sample.string().c_str()), nullptr);
    user_.TolerateMessages(false);
    Settle();
    CMDIChildWnd* first = GetMainFrame()->MDIGetActive();
    ASSERT_NE(first, nullptr);

    run_.NewProject();
    CZPWinDoc* doc = GetActiveChildDocument();
    ASSERT_NE(doc, nullptr);
    CMDIChildWnd* saved = GetMainFrame()->MDIGetActive();
    ASSERT_NE(saved, first);
    ASSERT_TRUE(doc->DoSave((run_.Folder() / "second.zpa").string().c_str(), TRUE));
    Settle();
    ASSERT_EQ(GetMainFrame()->MDIGetActive(), saved) << "the first save moved the user into the other project";

    for (int round = 1; round <= 20; ++round) {
        SCOPED_TRACE(round);
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : main_, Qt::Key_S, Qt::ControlModifier);
        Settle();
        ASSERT_EQ(GetMainFrame()->MDIGetActive(), saved) << "the save moved the user into the other project";
        ASSERT_EQ(QApplication::activeWindow(), main_);
    }
}

// A dialog from the menus closed with OK or Cancel, and File > New's wizard
// run to its end, over a Block Manager whose floating tool box the dialog
// hides and brings back: the main window stays the active one and the
// project window keeps the keys, not the tool box that came back.
TEST_F(DesktopActivationTest, ClosingADialogLeavesTheProjectWindowActive)
{
    run_.NewProject();
    Settle();
    ASSERT_NE(GetMainFrame()->MDIGetActive(), nullptr);
    QWidget* palette = WidgetOf(&GetMainFrame()->GetBlockPalette());
    ASSERT_NE(palette, nullptr);
    ASSERT_TRUE(palette->isVisible() && palette->window() != main_)
        << "the Block tool box floats beside a Block Manager";

    struct Case {
        const char* name;
        std::vector<std::string> menu;
        Qt::Key key;
    };
    const Case cases[] = {
        {"Port 1 parameters, OK", {"&Setup", "Port &1 parameters..."}, Qt::Key_Return},
        {"Port 1 parameters, Cancel", {"&Setup", "Port &1 parameters..."}, Qt::Key_Escape},
        {"Project settings, OK", {"&Setup", "Project s&ettings..."}, Qt::Key_Return},
        {"File > New", {"&File", "&New...\tCtrl+N"}, Qt::Key_Return},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            DialogsClosedByKey closer(c.key);
            PickProjectMenu(c.menu);
            ASSERT_EQ(closer.Closed(), 1);
        }
        Settle();
        EXPECT_TRUE(palette->isVisible()) << "the tool box came back";
        EXPECT_EQ(QApplication::activeWindow(), main_)
            << "active: "
            << (QApplication::activeWindow() ? QApplication::activeWindow()->windowTitle().toStdString()
                                             : std::string("none"));
        QWidget* child = WidgetOf(GetMainFrame()->MDIGetActive());
        QWidget* focus = QApplication::focusWidget();
        EXPECT_TRUE(child && focus && (focus == child || child->isAncestorOf(focus)))
            << "the keys go to " << (focus ? focus->metaObject()->className() : "nothing");
    }
}
