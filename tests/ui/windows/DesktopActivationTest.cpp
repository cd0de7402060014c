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
#include "platform/ui/PropertySheet.h"
#include "platform/ui/QtWindow.h"
#include "tests/support/MenuPick.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TestProject.h"
#include "tests/support/WidgetTest.h"
#include "ui/shell/Accessors.h"
#include "ui/shell/CMainFrame.h"
#include "ui/shell/CZPMdiChildWnd.h"
#include "ui/shell/CZPWinDoc.h"
#include "ui/shell/ViewManager.h"

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// The program's dialogs shown as the user sees them, each answered in turn
// once the window manager made it the active window, as the user's keys and
// clicks would reach it: a key typed into its focus, or a click on one of
// its buttons. A dialog that an answer did not end and that is active again
// after another one (the one its button opened) takes the next answer. A
// dialog that does not become active within five seconds, or one more than
// there are answers for, fails the test and is cancelled.
class DialogAnswers {
public:
    using Answer = std::function<void(QDialog&)>;

    explicit DialogAnswers(std::vector<Answer> answers)
        : answers_(std::move(answers)), timers_(std::make_unique<QObject>())
    {
        previous_ = SetModalDialogHandler(RunDialogInteractively);
        watch();
    }
    ~DialogAnswers()
    {
        timers_.reset();
        SetModalDialogHandler(std::move(previous_));
    }
    DialogAnswers(const DialogAnswers&) = delete;
    DialogAnswers& operator=(const DialogAnswers&) = delete;

    int Answered() const { return answered_; }

    // A key typed into the dialog's focus.
    static Answer Key(Qt::Key key)
    {
        return [key](QDialog& dialog) {
            QWidget* target = QApplication::focusWidget();
            if (!target || !dialog.isAncestorOf(target))
                target = &dialog;
            QTest::keyClick(target, key);
        };
    }
    // A click on the dialog's control of that id.
    static Answer Click(int id)
    {
        return [id](QDialog& dialog) {
            QWidget* button = FindControl(WindowFromWidget(&dialog), id);
            ASSERT_NE(button, nullptr) << "no control " << id << " in \"" << dialog.windowTitle().toStdString() << "\"";
            QTest::mouseClick(button, Qt::LeftButton);
        };
    }

private:
    void watch()
    {
        // A new timer each time: the answer runs the dialog's end, whose
        // own loops must see the next look.
        QTimer::singleShot(10, timers_.get(), [this] { watch(); });
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || dialog == answering_)
            return;
        if (dialog != waiting_) {
            waiting_ = dialog;
            ticks_ = 0;
        }
        if (QApplication::activeWindow() != dialog) {
            if (++ticks_ > 500) {
                ADD_FAILURE() << "the dialog \"" << dialog->windowTitle().toStdString() << "\" never became active";
                answering_ = dialog;
                dialog->reject();
            }
            return;
        }
        answering_ = dialog;
        waiting_ = nullptr;
        if (answered_ >= int(answers_.size())) {
            ADD_FAILURE() << "no answer for the dialog \"" << dialog->windowTitle().toStdString() << "\"";
            dialog->reject();
            return;
        }
        answers_[size_t(answered_++)](*dialog);
    }

    std::vector<Answer> answers_;
    std::unique_ptr<QObject> timers_;
    ModalDialogHandler previous_;
    QPointer<QDialog> waiting_;
    QPointer<QDialog> answering_;
    int ticks_ = 0;
    int answered_ = 0;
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

    // The sample (two languages) open on its Block Manager: that window.
    CMDIChildWnd* OpenSample()
    {
        const std::filesystem::path sample = run_.Folder() / "plant.zpa";
        std::filesystem::copy_file(PNF_FIXTURE_DIR "/../../docs/sample/plant.zpa", sample);
        // The sample's controller driver is not among the test's.
        user_.TolerateMessages();
        EXPECT_NE(run_.App().OpenDocumentFile(sample.string().c_str()), nullptr);
        user_.TolerateMessages(false);
        Settle();
        return GetMainFrame()->MDIGetActive();
    }

    // The sample and a new project (File > New, its settings taken with
    // Enter) open, the user back in the sample's Block Manager, or in the
    // editor of its Main block opened before File > New, picked from the
    // Window menu: that window.
    CMDIChildWnd* OpenTwoProjects(bool mainEditor = false)
    {
        CMDIChildWnd* back = OpenSample();
        if (back && mainEditor) {
            EXPECT_TRUE(OpenGraphicBlockView(0));
            Settle();
            back = WindowOf(VIEW_GRAPHIC_EDITOR, 0);
        }
        if (!back)
            return nullptr;
        {
            DialogAnswers answers({DialogAnswers::Key(Qt::Key_Return)});
            PickProjectMenu({"&File", "&New...\tCtrl+N"});
            EXPECT_EQ(answers.Answered(), 1);
        }
        Settle();
        EXPECT_NE(GetMainFrame()->MDIGetActive(), back);
        GetMainFrame()->MDIActivate(back);
        Settle();
        return back;
    }

    // A key pressed where the user's keys go now.
    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : main_, key, modifiers);
        Settle();
    }

    // What the user reads: the main window's title, then the active project
    // window's.
    std::string ActiveTitles() const
    {
        QWidget* child = WidgetOf(GetMainFrame()->MDIGetActive());
        return main_->windowTitle().toStdString() + " / " +
               (child ? child->windowTitle().toStdString() : std::string("no window"));
    }

    // The main window's area of project windows.
    QMdiArea* Area() const { return qobject_cast<QMdiArea*>(qobject_cast<QMainWindow*>(main_)->centralWidget()); }

    // The project window in front of the others.
    QWidget* FrontWindow() const
    {
        const QList<QMdiSubWindow*> shown = Area()->subWindowList(QMdiArea::StackingOrder);
        return shown.isEmpty() ? nullptr : shown.back();
    }

    // The project window a view of that kind shows in (of the active
    // project).
    static CMDIChildWnd* WindowOf(int kind, int target = 0)
    {
        CView* view = FindView(kind, target);
        return view ? dynamic_cast<CMDIChildWnd*>(view->GetParentFrame()) : nullptr;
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
    CMDIChildWnd* first = OpenSample();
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
        Press(Qt::Key_S, Qt::ControlModifier);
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
            DialogAnswers closer({DialogAnswers::Key(c.key)});
            PickProjectMenu(c.menu);
            ASSERT_EQ(closer.Answered(), 1);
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

// With two projects open, a window that closes (a view's Exit, an editor's
// close box) leaves active the window the user was in before it, of the
// same project, however long ago the other project's window was made; the
// editor's tool box goes with the editor.
TEST_F(DesktopActivationTest, ClosingAWindowActivatesTheOneUsedBeforeIt)
{
    CMDIChildWnd* manager = OpenTwoProjects();
    ASSERT_NE(manager, nullptr);
    const std::string managerTitles = "plant.zpa - Panelforge / plant.zpa:Block Manager";
    ASSERT_EQ(ActiveTitles(), managerTitles);

    // Ctrl+T, then the time channels' Exit.
    Press(Qt::Key_T, Qt::ControlModifier);
    CMDIChildWnd* channels = WindowOf(VIEW_TIME_CHANNELS);
    ASSERT_NE(channels, nullptr);
    ASSERT_EQ(GetMainFrame()->MDIGetActive(), channels);
    QTest::mouseClick(FindControl(channels->GetActiveView(), IDCANCEL), Qt::LeftButton);
    Settle();
    EXPECT_EQ(ActiveTitles(), managerTitles) << "the time channels' Exit";
    EXPECT_EQ(FrontWindow(), WidgetOf(manager));

    // The Main block's editor, the time channels from it: their Exit goes
    // back to the editor, the editor's close box to the Block Manager.
    ASSERT_TRUE(OpenGraphicBlockView(0));
    Settle();
    CMDIChildWnd* editor = WindowOf(VIEW_GRAPHIC_EDITOR, 0);
    ASSERT_NE(editor, nullptr);
    const std::string editorTitles = ActiveTitles();
    ASSERT_EQ(editorTitles, "plant.zpa - Panelforge / plant.zpa:Graphic 0 - Main");
    Press(Qt::Key_T, Qt::ControlModifier);
    channels = WindowOf(VIEW_TIME_CHANNELS);
    ASSERT_NE(channels, nullptr);
    QTest::mouseClick(FindControl(channels->GetActiveView(), IDCANCEL), Qt::LeftButton);
    Settle();
    EXPECT_EQ(ActiveTitles(), editorTitles) << "the time channels' Exit";
    QWidget* graphicTools = WidgetOf(&GetMainFrame()->GetGraphicPalette());
    ASSERT_TRUE(graphicTools && graphicTools->isVisible());
    WidgetOf(editor)->close();
    Settle();
    EXPECT_EQ(ActiveTitles(), managerTitles) << "the editor's close box";
    EXPECT_EQ(FrontWindow(), WidgetOf(manager));
    EXPECT_FALSE(graphicTools->isVisible());
}

// The language wizard run to its Finish from the sample's editor, with the
// setup tree after it (its OK opens the settings, closed with OK, then the
// tree is cancelled): the editor is active again, in the sample.
TEST_F(DesktopActivationTest, TheLanguageWizardLeavesTheWindowItRanFromActive)
{
    CMDIChildWnd* editor = OpenTwoProjects(true);
    ASSERT_NE(editor, nullptr);
    const std::string editorTitles = ActiveTitles();
    ASSERT_EQ(editorTitles, "plant.zpa - Panelforge / plant.zpa:Graphic 0 - Main");
    {
        DialogAnswers answers({DialogAnswers::Click(ID_WIZFINISH), DialogAnswers::Key(Qt::Key_Return),
                               DialogAnswers::Key(Qt::Key_Return), DialogAnswers::Key(Qt::Key_Escape)});
        PickProjectMenu({"&Functions", "M&ulti language", "&New language"});
        EXPECT_EQ(answers.Answered(), 4);
    }
    Settle();
    EXPECT_EQ(ActiveTitles(), editorTitles);
    EXPECT_EQ(FrontWindow(), WidgetOf(editor));
}

// Esc on the I/O cross reference's range dialog, with the Symbol manager
// opened after the Block Manager: the Block Manager the view was asked from
// is active again.
TEST_F(DesktopActivationTest, EscOnTheCrossReferenceRangeGoesBackToTheWindowItWasAskedFrom)
{
    CMDIChildWnd* manager = OpenTwoProjects();
    ASSERT_NE(manager, nullptr);
    Press(Qt::Key_Y, Qt::ControlModifier);
    ASSERT_NE(WindowOf(VIEW_SYMBOL_MANAGER), nullptr);
    GetMainFrame()->MDIActivate(manager);
    Settle();
    const std::string managerTitles = ActiveTitles();
    ASSERT_EQ(managerTitles, "plant.zpa - Panelforge / plant.zpa:Block Manager");
    {
        DialogAnswers answers({DialogAnswers::Key(Qt::Key_Escape)});
        PickProjectMenu({"&View", "&I/O cross reference..."});
        EXPECT_EQ(answers.Answered(), 1);
    }
    Settle();
    EXPECT_EQ(WindowOf(VIEW_IO_XREF), nullptr);
    EXPECT_EQ(ActiveTitles(), managerTitles);
    EXPECT_EQ(FrontWindow(), WidgetOf(manager));
}

// While a dialog is up the toolkit may move the activation to another
// project's window (the focus of the window the user worked in went away,
// and the next control in the main window's order took it): as the dialog
// goes, the window it came over is active again.
TEST_F(DesktopActivationTest, ADialogGivesBackTheWindowItCameOver)
{
    CMDIChildWnd* manager = OpenTwoProjects();
    ASSERT_NE(manager, nullptr);
    const std::string managerTitles = ActiveTitles();
    CMDIChildWnd* other = nullptr;
    for (CMDIChildWnd* child : GetMainFrame()->GetMDIChildren())
        if (child->GetActiveDocument() != manager->GetActiveDocument())
            other = child;
    ASSERT_NE(other, nullptr);
    {
        DialogAnswers answers({[&](QDialog& dialog) {
            Area()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(WidgetOf(other)));
            ASSERT_EQ(GetMainFrame()->MDIGetActive(), other);
            DialogAnswers::Key(Qt::Key_Escape)(dialog);
        }});
        PickProjectMenu({"&Setup", "Port &1 parameters..."});
        EXPECT_EQ(answers.Answered(), 1);
    }
    Settle();
    EXPECT_EQ(ActiveTitles(), managerTitles);
    EXPECT_EQ(FrontWindow(), WidgetOf(manager));
}

// Block Manager > Add block, the new block to be opened: its editor is the
// active window, in front of the Block Manager.
TEST_F(DesktopActivationTest, AnAddedBlockOpensInFront)
{
    ASSERT_NE(OpenTwoProjects(), nullptr);
    {
        DialogAnswers answers({DialogAnswers::Key(Qt::Key_Return)});
        PickProjectMenu({"&Block Manager", "&Add block"});
        EXPECT_EQ(answers.Answered(), 1);
    }
    Settle();
    auto* active = dynamic_cast<CZPMdiChildWnd*>(GetMainFrame()->MDIGetActive());
    ASSERT_NE(active, nullptr);
    EXPECT_EQ(ActiveTitles().rfind("plant.zpa - Panelforge / plant.zpa:Graphic ", 0), 0u) << ActiveTitles();
    EXPECT_EQ(active->GetViewKind(), VIEW_GRAPHIC_EDITOR);
    EXPECT_EQ(FrontWindow(), WidgetOf(active));
}

// The Find window (over the sample's language texts) leaves the user free
// to work on: a click on the other project's window while it is up is the
// user's pick, which its closing keeps.
TEST_F(DesktopActivationTest, ClosingTheFindWindowKeepsTheWindowPickedMeanwhile)
{
    CMDIChildWnd* manager = OpenTwoProjects();
    ASSERT_NE(manager, nullptr);
    PickProjectMenu({"&Functions", "M&ulti language", "&Edit"});
    Settle();
    ASSERT_NE(WindowOf(VIEW_LANGUAGE_LIBRARY), nullptr);
    PickProjectMenu({"&Edit", "&Find..."});
    QWidget* find = QApplication::activeWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] {
        find = QApplication::activeWindow();
        return find && find != main_ && find->windowType() == Qt::Dialog;
    }));

    // The click: the toolkit activates the window clicked.
    CMDIChildWnd* other = nullptr;
    for (CMDIChildWnd* child : GetMainFrame()->GetMDIChildren())
        if (child->GetActiveDocument() != manager->GetActiveDocument())
            other = child;
    ASSERT_NE(other, nullptr);
    Area()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(WidgetOf(other)));
    ASSERT_EQ(GetMainFrame()->MDIGetActive(), other);
    const std::string picked = ActiveTitles();
    ASSERT_EQ(picked, "Project1 - Panelforge / Project1:Block Manager");

    find->close();
    Settle();
    EXPECT_FALSE(find->isVisible());
    EXPECT_EQ(ActiveTitles(), picked);
}
