// Where the activation goes on a desktop with a window manager: a save
// and the closing of a dialog leave the project window the user worked in
// active and in front, however the window manager hands the focus around
// while the progress window, the file dialog or a box comes and goes. The
// offscreen platform of the other tests never moves the activation by
// itself, so these run through tests/desktop-session.sh (ctest
// ui_tests.desktop) and skip elsewhere.
#include "docmodel/EditionTexts.h"
#include "platform/base/Profile.h"
#include "platform/ui/Frame.h"
#include "platform/ui/MessageLoop.h"
#include "platform/ui/QtWindow.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TestProject.h"
#include "tests/support/WidgetTest.h"
#include "ui/shell/Accessors.h"
#include "ui/shell/CMainFrame.h"
#include "ui/shell/CZPWinDoc.h"
#include "ui/shell/ViewManager.h"

#include <QApplication>
#include <QGuiApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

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
