// The widget layer: the pump's timers and posted messages in fake time,
// command routing and update handlers, dialogs from templates answered by
// script, menus and resources as data, documents in MDI frames.
#include "platform/base/Clock.h"
#include "platform/base/CodePage.h"
#include "platform/base/Dib.h"
#include "platform/base/Imaging.h"
#include "platform/base/MessageBox.h"
#include "platform/ui/Bars.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DocView.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/Frame.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/MessageLoop.h"
#include "platform/ui/PropertySheet.h"
#include "platform/ui/QtWindow.h"
#include "platform/ui/Resources.h"
#include "platform/ui/ToolTip.h"
#include "platform/ui/WaitCursor.h"
#include "platform/ui/WinApp.h"
#include "tests/support/FakeClock.h"
#include "tests/support/WidgetTest.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>
#include <QTimer>

#include <string>
#include <vector>

namespace {

// A window that records its timers and messages.
class Recorder : public CWnd {
public:
    // Timers, commands and messages share one log, so comparing it checks their order among each
    // other as well as their number.
    std::vector<std::string> log;
    void OnTimer(UINT id) override { log.push_back("timer " + std::to_string(id)); }
    BOOL OnCommand(WPARAM wParam, LPARAM) override
    {
        log.push_back("command " + std::to_string(wParam));
        return TRUE;
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // The offset from WM_USER is logged, so WM_USER + 3 with a wParam of 30 becomes "msg 3
        // 30". These messages stop here, while lower ones take the usual way through CWnd.
        if (message >= WM_USER) {
            log.push_back("msg " + std::to_string(message - WM_USER) + " " + std::to_string(wParam));
            // The callback runs after the entry is written, so a callback that posts again or
            // counts entries finds its own message already in the log.
            if (onMessage)
                onMessage();
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
    std::function<void()> onMessage;
};

class UiLayerTest : public ::testing::Test {
protected:
    // The widget layer has to be up before a window can be made. The window has no parent and is
    // not shown here; a test that needs it on the screen shows it.
    void SetUp() override
    {
        ASSERT_TRUE(InitWidgetLayer());
        ASSERT_TRUE(wnd_.Create(nullptr, "test", 0, CRect(0, 0, 100, 80), nullptr, 0));
    }
    // Destroying a window may leave its widget to be deleted later. The flush does that now, while
    // the clock and the application still exist, so that nothing is left over for the next test.
    void TearDown() override
    {
        wnd_.DestroyWindow();
        FlushDeferredDeletes();
    }

    // Members are made in this order and destroyed in the reverse one, so fake time is in force
    // before the application and the window exist and outlasts both.
    FakeClock clock_;
    CWinApp app_;
    Recorder wnd_;
};

TEST_F(UiLayerTest, TimersFireByTheClockFromThePumpAndStopWhenKilled)
{
    wnd_.SetTimer(7, 250);
    PumpWindowMessages();
    EXPECT_TRUE(wnd_.log.empty());
    // The wait is given in fake milliseconds up to the next timer; with no timer left the answer
    // is -1, as the end of the test shows.
    EXPECT_EQ(NextTimerDueIn(), 250);
    clock_.Advance(249);
    PumpWindowMessages();
    EXPECT_TRUE(wnd_.log.empty());
    // 249 and 1 make exactly 250, so a timer counts as due on reaching its period, not after
    // passing it.
    clock_.Advance(1);
    PumpWindowMessages();
    EXPECT_EQ(wnd_.log, std::vector<std::string>{"timer 7"});
    // A long wait of the program pumps through the clock: the timer keeps
    // its period in fake time, without catching up on missed ticks.
    clock_.SetPumpStep(125);
    // Five steps of 125 ms make 625 ms. A 250 ms timer comes round at 250 and 500 in that time, so
    // two entries join the first and the log holds three.
    for (int i = 0; i < 5; ++i)
        PumpMessages();
    EXPECT_EQ(wnd_.log.size(), 3u);
    wnd_.KillTimer(7);
    // Forty periods pass at once; a timer that had outlived KillTimer would show in the log.
    clock_.Advance(10000);
    PumpWindowMessages();
    EXPECT_EQ(wnd_.log.size(), 3u);
    EXPECT_EQ(NextTimerDueIn(), -1);
}

TEST_F(UiLayerTest, PostedMessagesArriveInOrderAndNotAfterTheirWindow)
{
    wnd_.PostMessage(WM_USER + 1, 10);
    wnd_.PostMessage(WM_USER + 2, 20);
    // A message posted while the queue is served waits for the next pass.
    wnd_.onMessage = [this] {
        wnd_.onMessage = nullptr;
        wnd_.PostMessage(WM_USER + 3, 30);
    };
    // Posting only queues. Nothing has been handled before the first pump, so the log is still
    // empty.
    EXPECT_TRUE(wnd_.log.empty());
    // This pass serves the two messages that waited when it began. The third is posted while the
    // first is handled, lands behind them and stays for the second pump.
    PumpWindowMessages();
    EXPECT_EQ(wnd_.log, (std::vector<std::string>{"msg 1 10", "msg 2 20"}));
    PumpWindowMessages();
    EXPECT_EQ(wnd_.log.back(), "msg 3 30");

    // The window goes with a message and a timer still pending, and both must go with it. Its
    // object lives on to the end of the test, so its log can still be read to prove that neither
    // arrived.
    Recorder gone;
    ASSERT_TRUE(gone.Create(nullptr, "gone", 0, CRect(), nullptr, 0));
    gone.PostMessage(WM_USER + 4);
    gone.SetTimer(1, 10);
    gone.DestroyWindow();
    clock_.Advance(20);
    PumpWindowMessages();
    EXPECT_TRUE(gone.log.empty());
    // A destroyed window has no handle to post to, and the return value says so.
    EXPECT_FALSE(gone.PostMessage(WM_USER + 5));
}

TEST_F(UiLayerTest, AWindowsContextMenuPostsTheChoiceToItWithItsMarksAsTheyStand)
{
    CMenu sub;
    ASSERT_TRUE(sub.CreatePopupMenu());
    sub.AppendMenu(MF_STRING | MF_CHECKED, 11, "Checked");
    sub.AppendMenu(MF_STRING, 13, "Plain");
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(MF_STRING, 12, "&Default");
    // Detach gives up the CMenu's hold on the handle. Otherwise the popup would be destroyed
    // together with sub, although it now belongs to menu.
    menu.AppendMenu(MF_POPUP, reinterpret_cast<std::uintptr_t>(sub.Detach()), "&Sub");
    ASSERT_TRUE(menu.SetDefaultItem(12));
    EXPECT_EQ(menu.GetMenuState(12, MF_BYCOMMAND) & MF_DEFAULT, UINT(MF_DEFAULT));
    // A command the menu lacks is refused. The next call moves the default from item 12 to the
    // popup at position 1, and item 12 must lose the mark: a menu has one default at a time.
    EXPECT_FALSE(menu.SetDefaultItem(99));
    ASSERT_TRUE(menu.SetDefaultItem(1, TRUE));
    EXPECT_EQ(menu.GetMenuState(12, MF_BYCOMMAND) & MF_DEFAULT, 0u);
    EXPECT_EQ(menu.GetMenuState(1, MF_BYPOSITION) & MF_DEFAULT, UINT(MF_DEFAULT));

    UINT answer = 11;
    UINT checkedSeen = 0;
    // The handler stands in for the user. It takes answer by reference, so the same handler picks
    // command 11 in the first run and nothing in the second, and it reads the mark from the menu
    // as shown.
    PopupMenuHandler previous = SetPopupMenuHandler([&](CMenu& shown) {
        checkedSeen = shown.GetMenuState(11, MF_BYCOMMAND) & MF_CHECKED;
        return answer;
    });
    EXPECT_TRUE(menu.TrackPopupMenu(0, 10, 10, &wnd_));
    EXPECT_EQ(checkedSeen, UINT(MF_CHECKED));
    // The choice is posted, not sent: TrackPopupMenu has returned TRUE, yet the command is logged
    // only once the pump has run.
    EXPECT_TRUE(wnd_.log.empty());
    PumpWindowMessages();
    EXPECT_EQ(wnd_.log, std::vector<std::string>{"command 11"});
    answer = 0;
    // An answer of 0 is a menu closed without a choice. TrackPopupMenu returns FALSE and posts
    // nothing, so the log keeps its one entry.
    EXPECT_FALSE(menu.TrackPopupMenu(0, 10, 10, &wnd_));
    PumpWindowMessages();
    EXPECT_EQ(wnd_.log.size(), 1u);
    // The handler is shared by the whole process and this one refers to locals of the test, so the
    // previous one has to be back before they go.
    SetPopupMenuHandler(std::move(previous));
}

// ShowCursor returns a running count, and the cursor is hidden while it is below zero. Two hides
// lead from 0 to -2; the first show reaches -1 and must leave the blank cursor in place, the
// second reaches 0 and removes it.
TEST(UiCursorTest, TheCursorStaysHiddenUntilEveryHideIsMatchedByAShow)
{
    ASSERT_TRUE(InitWidgetLayer());
    EXPECT_EQ(ShowCursor(FALSE), -1);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::BlankCursor);
    EXPECT_EQ(ShowCursor(FALSE), -2);
    EXPECT_EQ(ShowCursor(TRUE), -1);
    EXPECT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(ShowCursor(TRUE), 0);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(UiLayerTest, ACountedPumpStopsAfterThatManyMessagesAndAnOpenOneAfterWhatWaited)
{
    for (WPARAM i = 1; i <= 3; ++i)
        wnd_.PostMessage(WM_USER + 1, i);
    // The timer is made due before the first pump, so that its place behind the posted messages
    // can be seen.
    wnd_.SetTimer(9, 10);
    clock_.Advance(10);

    // Three messages and one due timer wait. The counted pump takes two messages; the open one
    // takes the third and then the timer, which counts like a message, and so answers 2.
    EXPECT_EQ(PumpWaitingMessages(2), 2u);
    EXPECT_EQ(wnd_.log, (std::vector<std::string>{"msg 1 1", "msg 1 2"}));
    EXPECT_EQ(PumpWaitingMessages(0), 2u) << "the rest of the queue, then the due timer";
    EXPECT_EQ(wnd_.log, (std::vector<std::string>{"msg 1 1", "msg 1 2", "msg 1 3", "timer 9"}));
    wnd_.KillTimer(9);

    // A handler that posts again at once: a counted pump goes on into the
    // new messages, an open one ends with what waited when it began.
    wnd_.log.clear();
    wnd_.onMessage = [this] { wnd_.PostMessage(WM_USER + 2); };
    wnd_.PostMessage(WM_USER + 2);
    // One message waits at any moment, as each posts its successor. A count of 5 follows the chain
    // for five messages; the open pump handles the one it found and leaves the successor in the
    // queue.
    EXPECT_EQ(PumpWaitingMessages(5), 5u);
    EXPECT_EQ(wnd_.log.size(), 5u);
    EXPECT_EQ(PumpWaitingMessages(0), 1u);
    EXPECT_EQ(wnd_.log.size(), 6u);

    // A quit ends a counted pump after the pass that saw it.
    wnd_.onMessage = [this] {
        PostQuitMessage(0);
        wnd_.PostMessage(WM_USER + 2);
    };
    // The handler posts a quit and another message. The pump stops at 1 of 5 although that message
    // waits; the next pump takes it, and the last one finds nothing and answers 0.
    EXPECT_EQ(PumpWaitingMessages(5), 1u);
    wnd_.onMessage = nullptr;
    EXPECT_EQ(PumpWaitingMessages(0), 1u);
    EXPECT_EQ(PumpWaitingMessages(3), 0u) << "an empty queue";
}

// A frame, its view and the view's document, each with commands.
class TestDoc : public CDocument {
    // The document template makes its objects through RUNTIME_CLASS, which relies on this
    // declaration, its counterpart below and a constructor without arguments.
    DECLARE_DYNCREATE(TestDoc)
public:
    TestDoc()
    {
        // Command 100 has a handler here and in the view, command 101 only here, so the entries
        // tell where the routing stopped.
        OnCommand(100, [this] { ran.push_back("doc 100"); });
        OnCommand(101, [this] { ran.push_back("doc 101"); });
    }
    // The view writes into this list too, which puts the commands of both into one order.
    std::vector<std::string> ran;
};
IMPLEMENT_DYNCREATE(TestDoc, CDocument)

class TestView : public CView {
    DECLARE_DYNCREATE(TestView)
public:
    TestView()
    {
        // The cast holds because the templates in these tests pair this view with no other
        // document class than TestDoc.
        OnCommand(100, [this] { static_cast<TestDoc*>(GetDocument())->ran.push_back("view 100"); });
        // The view updates a command that it does not carry out. The search for an update handler
        // is thus separate from the search for the command's handler.
        OnUpdateCommand(101, [](CCmdUI& ui) { ui.SetCheck(1); });
    }
};
IMPLEMENT_DYNCREATE(TestView, CView)

TEST_F(UiLayerTest, CommandsRouteFromTheViewToTheDocumentAndUpdateHandlersSetTheMenu)
{
    AddResourceText("MENU 900\n"
                    "  POPUP \"&Test\"\n"
                    "    ITEM 100 \"A\"\n"
                    "    ITEM 101 \"B\"\n"
                    "    ITEM 102 \"nobody\"\n"
                    "    ITEM 59393 \"Status bar\"\n"
                    "  END\n"
                    "END\n");
    // A frame deletes itself when its window is destroyed, so it must come from new and main must
    // not be used after DestroyWindow.
    auto* main = new CMDIFrameWnd;
    ASSERT_TRUE(main->LoadFrame(900));
    app_.m_pMainWnd = main;
    auto* docTemplate =
        new CMultiDocTemplate(900, RUNTIME_CLASS(TestDoc), RUNTIME_CLASS(CMDIChildWnd), RUNTIME_CLASS(TestView));
    app_.AddDocTemplate(docTemplate);
    // A null path asks for a new document instead of one read from a file.
    auto* doc = static_cast<TestDoc*>(docTemplate->OpenDocumentFile(nullptr));
    ASSERT_NE(doc, nullptr);
    ASSERT_NE(main->MDIGetActive(), nullptr);
    main->SendMessage(WM_COMMAND, 100);
    main->SendMessage(WM_COMMAND, 101);
    // The view is asked first and keeps 100 for itself; the document's handler for it does not
    // run. For 101 the view has only an update handler, so the command goes on to the document.
    EXPECT_EQ(doc->ran, (std::vector<std::string>{"view 100", "doc 101"}));

    CMenu* popup = main->GetMenu()->GetSubMenu(0);
    ASSERT_NE(popup, nullptr);
    // The states come from one walk through the popup: 101 gets its check from the view, 100 stays
    // enabled because it has a handler, and 102 is greyed because nobody handles it.
    main->UpdateMenuCmdUI(popup);
    EXPECT_EQ(popup->GetMenuState(101, MF_BYCOMMAND) & MF_CHECKED, UINT(MF_CHECKED));
    EXPECT_EQ(popup->GetMenuState(100, MF_BYCOMMAND) & MF_GRAYED, 0u);
    EXPECT_EQ(popup->GetMenuState(102, MF_BYCOMMAND) & MF_GRAYED, UINT(MF_GRAYED));
    // The status bar entry: greyed without a status bar; with one it shows
    // and hides the main frame's bar, though a child is active.
    EXPECT_EQ(popup->GetMenuState(ID_VIEW_STATUS_BAR, MF_BYCOMMAND), UINT(MF_GRAYED));
    CStatusBar status;
    ASSERT_TRUE(status.Create(main));
    // Menu states are those of the last update. They must be worked out again after each change to
    // the bar before they are read.
    main->UpdateMenuCmdUI(popup);
    EXPECT_EQ(popup->GetMenuState(ID_VIEW_STATUS_BAR, MF_BYCOMMAND), UINT(MF_CHECKED));
    // The command toggles the bar: sent the first time it hides the bar, sent again below it
    // brings it back.
    main->SendMessage(WM_COMMAND, ID_VIEW_STATUS_BAR);
    EXPECT_FALSE(status.IsVisible());
    main->UpdateMenuCmdUI(popup);
    EXPECT_EQ(popup->GetMenuState(ID_VIEW_STATUS_BAR, MF_BYCOMMAND), UINT(MF_UNCHECKED));
    main->SendMessage(WM_COMMAND, ID_VIEW_STATUS_BAR);
    EXPECT_TRUE(status.IsVisible());

    // The last frame of the document closes it; the frame's own menu shows
    // again.
    EXPECT_NE(main->GetMenu()->m_hMenu, main->m_hMenuDefault);
    // The close is sent, so it is finished when the call returns, and the template's list can be
    // checked without a pump.
    main->MDIGetActive()->SendMessage(WM_CLOSE);
    EXPECT_TRUE(docTemplate->GetDocuments().empty());
    EXPECT_EQ(main->MDIGetActive(), nullptr);
    EXPECT_EQ(main->GetMenu()->m_hMenu, main->m_hMenuDefault);
    // The status bar is a local object, so its window is taken down before the frame that carries
    // it destroys itself.
    status.DestroyWindow();
    main->DestroyWindow();
    // The end of the main window clears the application's pointer and posts the quit. The pointer
    // matters, as the frame object it named is gone by now.
    EXPECT_EQ(app_.m_pMainWnd, nullptr);
    EXPECT_TRUE(IsQuitPosted());
}

TEST_F(UiLayerTest, TheWindowMenuListsTheOpenWindowsAndBringsTheChosenOneForward)
{
    AddResourceText("MENU 902\n"
                    "  POPUP \"&Test\"\n"
                    "    ITEM 100 \"A\"\n"
                    "  END\n"
                    "  POPUP \"&Window\"\n"
                    "    ITEM 57648 \"&New Window\"\n"
                    "    ITEM 57650 \"&Cascade\"\n"
                    "  END\n"
                    "END\n");
    auto* main = new CMDIFrameWnd;
    ASSERT_TRUE(main->LoadFrame(902));
    main->ShowWindow(SW_SHOW);
    app_.m_pMainWnd = main;
    auto* docTemplate =
        new CMultiDocTemplate(902, RUNTIME_CLASS(TestDoc), RUNTIME_CLASS(CMDIChildWnd), RUNTIME_CLASS(TestView));
    app_.AddDocTemplate(docTemplate);
    ASSERT_NE(docTemplate->OpenDocumentFile(nullptr), nullptr);
    CMDIChildWnd* first = main->MDIGetActive();
    ASSERT_NE(docTemplate->OpenDocumentFile(nullptr), nullptr);
    CMDIChildWnd* second = main->MDIGetActive();
    ASSERT_NE(first, second);
    // The pump lets whatever the two new windows have queued settle before the menu bar is read.
    PumpWindowMessages();

    QMenuBar* bar = WidgetOf(main)->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    // Each popup as it opens: its entries' texts, "*" before a checked one.
    const auto opened = [bar](const QString& title) {
        // A title that no popup has gives an empty list, which then fails the comparison instead
        // of passing unnoticed.
        std::vector<std::string> entries;
        for (QAction* a : bar->actions())
            if (a->menu() && a->text() == title) {
                // The window list is filled in as the popup opens. Emitting the signal has that
                // effect without putting a menu on the screen, where it would wait for the user.
                emit a->menu()->aboutToShow();
                for (QAction* entry : a->menu()->actions())
                    entries.push_back(
                        entry->isSeparator() ? "-" : (entry->isChecked() ? "*" : "") + entry->text().toStdString());
            }
        return entries;
    };
    // The titles are read from the windows, so the expected entries do not depend on how new
    // documents are numbered.
    const std::string one = first->GetWindowText().c_str();
    const std::string two = second->GetWindowText().c_str();
    // The two commands of the resource come first, then a separator and one numbered entry for
    // each window. The star stands at the second, which was opened last and is active.
    EXPECT_EQ(opened("&Window"), (std::vector<std::string>{"&New Window", "&Cascade", "-", "&1 " + one, "*&2 " + two}));
    EXPECT_EQ(opened("&Test"), std::vector<std::string>{"A"}) << "only the window menu lists them";

    // Choosing the first, minimised, brings it back and makes it active.
    first->ShowWindow(SW_SHOWMINIMIZED);
    PumpWindowMessages();
    for (QAction* a : bar->actions())
        if (a->menu() && a->text() == "&Window") {
            // The list is rebuilt before an entry is picked, since its actions have to match the
            // windows as they are now.
            emit a->menu()->aboutToShow();
            // Index 3 is the first window's entry: 0 and 1 are the two commands and 2 is the
            // separator.
            a->menu()->actions()[3]->trigger();
        }
    PumpWindowMessages();
    EXPECT_EQ(main->MDIGetActive(), first);
    EXPECT_FALSE(first->IsIconic());
    // The mark has moved with the activation, so the second window's entry, the last one, stands
    // without a star.
    EXPECT_EQ(opened("&Window").back(), "&2 " + two);

    main->DestroyWindow();
}

TEST_F(UiLayerTest, NewChildWindowsCascadeFromTheTopLeftAndTheClientAreaScrollsToThem)
{
    AddResourceText("MENU 903\n"
                    "  POPUP \"&Test\"\n"
                    "    ITEM 100 \"A\"\n"
                    "  END\n"
                    "END\n");
    auto* main = new CMDIFrameWnd;
    ASSERT_TRUE(main->LoadFrame(903));
    // A fixed frame size leaves room for three cascaded windows, whatever size a new frame would
    // have had.
    main->MoveWindow(0, 0, 800, 600);
    main->ShowWindow(SW_SHOW);
    app_.m_pMainWnd = main;
    auto* docTemplate =
        new CMultiDocTemplate(903, RUNTIME_CLASS(TestDoc), RUNTIME_CLASS(CMDIChildWnd), RUNTIME_CLASS(TestView));
    app_.AddDocTemplate(docTemplate);
    std::vector<QPoint> places;
    // Each place is read right after its window was opened and the queue was served, while that
    // window is still the active one.
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(docTemplate->OpenDocumentFile(nullptr), nullptr);
        PumpWindowMessages();
        places.push_back(WidgetOf(main->MDIGetActive())->pos());
    }
    // The step depends on the style's title bar, so it is measured from the second window. The
    // others must then fit it: with a step of 25 the places are (0,0), (25,25) and (50,50).
    const int step = places[1].x();
    EXPECT_GT(step, 10) << "a title bar's height";
    EXPECT_EQ(places, (std::vector<QPoint>{{0, 0}, {step, step}, {2 * step, 2 * step}}));
    // A child reaching past the client area can be scrolled to.
    auto* area = WidgetOf(main)->findChild<QMdiArea*>();
    ASSERT_NE(area, nullptr);
    EXPECT_FALSE(area->verticalScrollBar()->isVisible());
    // Being 200 pixels larger than the visible area both ways, the child reaches past the right
    // and the bottom edge wherever it stands, so both scroll bars are needed.
    WidgetOf(main->MDIGetActive())->resize(area->viewport()->width() + 200, area->viewport()->height() + 200);
    PumpWindowMessages();
    EXPECT_TRUE(area->verticalScrollBar()->isVisible());
    EXPECT_TRUE(area->horizontalScrollBar()->isVisible());
    main->DestroyWindow();
}

// A dialog that refuses OK while its name is empty.
class NameDialog : public CDialog {
public:
    NameDialog() : CDialog(901) {}
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        auto* kinds = static_cast<CComboBox*>(GetDlgItem(1002));
        kinds->AddString("first");
        kinds->AddString("second");
        kinds->SetCurSel(0);
        // The handler is attached last, after the box was filled and its first item chosen, so
        // changes starts at zero and tells of later choices.
        OnNotify(1002, CBN_SELCHANGE, [this] { ++changes; });
        return TRUE;
    }
    void OnOK() override
    {
        // The members take over the values while the controls still exist; once the dialog has
        // ended, a test can read nothing else. Leaving out the base call for an empty name is what
        // keeps the dialog open.
        name = GetDlgItemText(1001);
        kind = static_cast<CComboBox*>(GetDlgItem(1002))->GetCurSel();
        if (!name.IsEmpty())
            CDialog::OnOK();
    }
    CString name;
    int kind = -1;
    int changes = 0;
};

// The template holds no items for the combo box; NameDialog adds them as it initialises. Tests
// that use a plain CDialog with this template therefore see an empty box.
const char* const kNameDialog = "DIALOG 901 \"Name\"\n"
                                "  LTEXT 1003 \"&Name && kind:\" at=0,0\n"
                                "  EDITTEXT 1001 \"\" at=0,1\n"
                                "  COMBOBOX 1002 \"\" at=1,1\n"
                                "  DEFPUSHBUTTON 1 \"OK\"\n"
                                "  PUSHBUTTON 2 \"Cancel\"\n"
                                "END\n";

TEST_F(UiLayerTest, AModalDialogIsAnsweredByItsTemplateIdWithoutADisplayLoop)
{
    AddResourceText(kNameDialog);
    ScriptedDialogs script;
    // The expectation has to be in place before DoModal runs. It names the template the dialog
    // must have, the answer to give, and what to do in the dialog before answering.
    script.Expect(901, IDOK, [](CDialog& d) {
        TypeInto(&d, 1001, "Pump 3");
        static_cast<CComboBox*>(d.GetDlgItem(1002))->SelectAsUser(1);
    });
    NameDialog dialog;
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.name, CString("Pump 3"));
    EXPECT_EQ(dialog.kind, 1);
    // The one change is the choice made as the user; choosing item 0 during the initialisation did
    // not count.
    EXPECT_EQ(dialog.changes, 1);
    // The window is gone when DoModal returns, while the object and the values it copied remain.
    EXPECT_FALSE(dialog.IsWindow());

    // A refused OK leaves the dialog open: the script's answer cannot end
    // it, so it ends cancelled.
    script.Expect(901, IDOK);
    // Nothing is typed this time, so OnOK finds an empty name and does not end the dialog.
    NameDialog empty;
    EXPECT_EQ(empty.DoModal(), IDCANCEL);
    EXPECT_EQ(script.Shown(), (std::vector<UINT>{901, 901}));
}

TEST_F(UiLayerTest, AnUnexpectedDialogFailsTheTest)
{
    AddResourceText(kNameDialog);
    static int result = 0;
    // The macro swallows the expected failure and itself fails if none is raised. The dialog must
    // still end, with IDCANCEL, so that a test meeting a dialog it did not foresee goes on instead
    // of waiting for a user.
    EXPECT_NONFATAL_FAILURE(
        {
            NameDialog dialog;
            result = dialog.DoModal();
        },
        "unexpected dialog 901");
    EXPECT_EQ(result, IDCANCEL);
}

TEST_F(UiLayerTest, TemplateControlsKeepTheirIdsAsNames)
{
    AddResourceText(kNameDialog);
    CDialog dialog;
    // The dialog is created without DoModal, so it stays up while its controls are looked at and
    // needs no scripted answer.
    ASSERT_TRUE(dialog.Create(901));
    auto* edit = qobject_cast<QLineEdit*>(FindControl(&dialog, 1001));
    ASSERT_NE(edit, nullptr);
    EXPECT_NE(qobject_cast<QComboBox*>(FindControl(&dialog, 1002)), nullptr);
    // A label shows its text without the letter marks and gives it back
    // with them.
    auto* label = qobject_cast<QLabel*>(FindControl(&dialog, 1003));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QString("Name & kind:"));
    EXPECT_EQ(dialog.GetDlgItemText(1003), CString("&Name && kind:"));
    // In an edit an ampersand is an ordinary character: it is neither taken for a letter mark nor
    // doubled.
    dialog.SetDlgItemText(1001, "x&y");
    EXPECT_EQ(edit->text(), QString("x&y"));
    EXPECT_EQ(dialog.GetDlgItem(1001)->GetDlgCtrlID(), 1001);
    // An id that the template lacks gives null, so a caller can ask whether a control is there.
    EXPECT_EQ(dialog.GetDlgItem(4711), nullptr);
    dialog.DestroyWindow();
}

TEST_F(UiLayerTest, AMessageBoxCarriesTheProgramsTitleUnlessGivenACaption)
{
    // The message boxes the program shows, taken out of the interactive set.
    MessageBoxHandler before = SetMessageBoxHandler({});
    ModalDialogHandler beforeModal = SetModalDialogHandler({});
    UseInteractiveDialogs();
    // Setting a handler returns the one it replaces. Putting the test's handler back therefore
    // hands over the interactive one, which can be called directly while no other dialog of the
    // test becomes interactive.
    MessageBoxHandler shown = SetMessageBoxHandler(before);
    SetModalDialogHandler(beforeModal);

    app_.m_pszAppName = "Panel designer";
    // Without a caption the application's name heads the box, while "Alarms" stays as given.
    for (auto [caption, title] : {std::pair<const char*, const char*>{"", "Panel designer"}, {"Alarms", "Alarms"}}) {
        QString seen;
        QTimer closer;
        // The box runs its own event loop inside the call, so the test can act only from a timer.
        // Every 10 ms it looks for a visible box, notes its title and presses OK, which ends the
        // loop and lets the call return.
        QObject::connect(&closer, &QTimer::timeout, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
                    seen = box->windowTitle();
                    box->button(QMessageBox::Ok)->click();
                }
        });
        closer.start(10);
        EXPECT_EQ(shown({"Entry is not valid", caption, MB_OK, 0}), IDOK);
        EXPECT_EQ(seen, QString(title));
    }
}

// Writes down the windows of their own that come to the top, in order.
class RaiseRecorder : public QObject {
public:
    // Installed on the application, the filter sees the events of all kinds of objects, so the
    // type is checked before the cast. Child widgets are left out, and returning false lets the
    // event go on to its receiver.
    bool eventFilter(QObject* obj, QEvent* event) override
    {
        if (event->type() == QEvent::ZOrderChange && obj->isWidgetType() && static_cast<QWidget*>(obj)->isWindow())
            raised.push_back(static_cast<QWidget*>(obj));
        return false;
    }
    std::vector<QWidget*> raised;
};

// An owned window stays above its owner whatever brings the owner up, as no
// window manager may be there to keep it so; a box belongs to the window in
// use.
TEST_F(UiLayerTest, OwnedWindowsComeUpAboveTheirOwnerAndABoxBelongsToTheWindowInUse)
{
    AddResourceText(kNameDialog);
    app_.m_pMainWnd = &wnd_;
    QWidget* owner = WidgetOf(&wnd_);
    owner->show();
    CDialog dialog;
    ASSERT_TRUE(dialog.Create(901, &wnd_));
    QWidget* owned = WidgetOf(&dialog);
    dialog.ShowWindow(SW_SHOW);
    RaiseRecorder recorder;
    // The recorder starts after both windows are up, so its list begins with the activation below
    // and not with their first showing.
    qApp->installEventFilter(&recorder);
    // The window raised last stands on top, so comparing the last entry is enough, however many
    // raises led to it. With nothing raised yet the answer is null.
    auto lastRaised = [&] { return recorder.raised.empty() ? nullptr : recorder.raised.back(); };

    wnd_.SetActiveWindow();
    EXPECT_EQ(lastRaised(), owned) << "activating the owner";
    wnd_.BringWindowToTop();
    EXPECT_EQ(lastRaised(), owned) << "bringing the owner to the top";
    // Shown again after the owner came up, the dialog comes up too.
    dialog.ShowWindow(SW_HIDE);
    wnd_.SetActiveWindow();
    // A hidden dialog is not raised along with its owner, so the owner comes last here. That makes
    // the next showing a real test: the dialog has to climb above it again.
    EXPECT_EQ(lastRaised(), owner);
    dialog.ShowWindow(SW_SHOW);
    EXPECT_EQ(lastRaised(), owned) << "shown again";
    qApp->removeEventFilter(&recorder);
    dialog.DestroyWindow();

    // The program's box stands over the main window (no dialog is up).
    MessageBoxHandler before = SetMessageBoxHandler({});
    ModalDialogHandler beforeModal = SetModalDialogHandler({});
    UseInteractiveDialogs();
    MessageBoxHandler shown = SetMessageBoxHandler(before);
    SetModalDialogHandler(beforeModal);
    QWidget* boxOwner = nullptr;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        // The owner is noted before OK is pressed, as the box is up only until then.
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            boxOwner = box->parentWidget();
            box->button(QMessageBox::Ok)->click();
        }
    });
    closer.start(10);
    EXPECT_EQ(shown({"Entry is not valid", "", MB_OK, 0}), IDOK);
    EXPECT_EQ(boxOwner, owner);
    closer.stop();

    // A dialog opened without an owner of its own from a dialog the user
    // answers belongs over that one.
    SetModalDialogHandler(RunDialogInteractively);
    // Two real modal loops are nested here. The outer dialog's loop runs the opener, whose handler
    // opens the inner dialog and waits in a second loop. The ender closes the inner one, the
    // handler goes on and closes the outer one.
    CDialog outer(901);
    QWidget* outerWindow = nullptr;
    QWidget* innerOwner = nullptr;
    QTimer opener;
    opener.setSingleShot(true);
    QObject::connect(&opener, &QTimer::timeout, [&] {
        outerWindow = WidgetOf(&outer);
        CDialog inner(901);
        QTimer ender;
        ender.setSingleShot(true);
        QObject::connect(&ender, &QTimer::timeout, [&] {
            // Neither dialog was given an owner, so a parent found here was chosen by the layer.
            // It is read while the inner window still exists.
            innerOwner = WidgetOf(&inner)->parentWidget();
            inner.EndDialog(IDCANCEL);
        });
        ender.start(10);
        inner.DoModal();
        outer.EndDialog(IDCANCEL);
    });
    opener.start(10);
    outer.DoModal();
    SetModalDialogHandler(beforeModal);
    ASSERT_NE(outerWindow, nullptr);
    // Only the addresses are compared; both windows have been closed by now.
    EXPECT_EQ(innerOwner, outerWindow);
    // Taken back before TearDown destroys the window, so that it does not go as the program's main
    // window.
    app_.m_pMainWnd = nullptr;
}

// A file dialog that logs what it is told.
class PanelFileDialog : public CFileDialog {
public:
    PanelFileDialog() : CFileDialog(TRUE) {}
    std::vector<std::string> log;
    void OnInitDone() override
    {
        CRect r;
        // GetWindowRect answers in screen coordinates, which depend on where the dialog stands.
        // Turned into the dialog's own they can be compared with the template: pos=5,6,50,4 gives
        // 5,6,55,10, since right is 5 + 50 and bottom is 6 + 4.
        if (CWnd* mark = GetDlgItem(700)) {
            mark->GetWindowRect(r);
            ScreenToClient(r);
        }
        log.push_back("init " + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) +
                      "," + std::to_string(r.bottom));
    }
    void OnFileNameChange() override { log.push_back(std::string("select ") + GetSelectedPath().c_str()); }
    void OnFolderChange() override { log.push_back(std::string("folder ") + GetCurrentFolder().c_str()); }
};

TEST_F(UiLayerTest, AFileDialogWithATemplateMakesItsPanelAndHearsTheUsersChoices)
{
    AddResourceText("DIALOG PANEL_TEST \"\" size=120,90\n"
                    "  LTEXT 700 \"\" pos=5,6,50,4\n"
                    "  CHECKBOX 701 \"Flag\"\n"
                    "END\n");
    ScriptedDialogs script;
    script.Expect(AFX_IDD_FILEOPEN, IDOK, [](CDialog& d) {
        // The cast holds because the next dialog run is the PanelFileDialog made below.
        auto& f = static_cast<PanelFileDialog&>(d);
        EXPECT_NE(FindControl(&f, 701), nullptr);
        // A bare name is joined to the folder in use, so "pump.bmp" is told as
        // "/pictures/pump.bmp". A full path stands as it is and does not count as a change of
        // folder: the log has one folder entry.
        f.ChangeFolder("/pictures");
        f.SetFileNameText("pump.bmp");
        f.SetFileNameText("/other/valve.bmp");
    });
    PanelFileDialog dialog;
    // The panel takes both the flag and a template of that name; the loop further down leaves out
    // one at a time.
    dialog.m_ofn.Flags |= OFN_ENABLETEMPLATE;
    dialog.m_ofn.lpTemplateName = "PANEL_TEST";
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.log, (std::vector<std::string>{"init 5,6,55,10", "folder /pictures", "select /pictures/pump.bmp",
                                                    "select /other/valve.bmp"}));
    EXPECT_EQ(dialog.GetPathName(), CString("/other/valve.bmp"));
    EXPECT_FALSE(dialog.IsWindow());

    // Without the flag, or with a name no template has, there is no panel.
    for (DWORD flags : {DWORD(0), DWORD(OFN_ENABLETEMPLATE)}) {
        // Without a panel the file dialog has no window of this layer, so its initialisation is
        // not told and the log stays empty. It is still run and answered as usual.
        script.Expect(AFX_IDD_FILEOPEN, IDCANCEL, [](CDialog& d) { EXPECT_FALSE(d.IsWindow()); });
        PanelFileDialog plain;
        plain.m_ofn.Flags |= flags;
        plain.m_ofn.lpTemplateName = flags ? "NO_SUCH_PANEL" : "PANEL_TEST";
        EXPECT_EQ(plain.DoModal(), IDCANCEL);
        EXPECT_TRUE(plain.log.empty());
    }
    // Numbered lookups never find a named template.
    EXPECT_EQ(FindDialogTemplate(0u), nullptr);
    // The named template is registered all the same, so the null answer above comes from the way
    // it was looked up.
    EXPECT_NE(FindDialogTemplate("PANEL_TEST"), nullptr);
}

// A file that must exist is looked for under its own name, whatever letters
// it has; one that is not there is refused with a message, never in silence.
TEST_F(UiLayerTest, AFileThatMustExistIsFoundByItsOwnNameAndAMissingOneIsTold)
{
    // The process id keeps runs at the same time out of each other's folder, and the Cyrillic
    // folder brings in letters beyond ASCII.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("pnf-dialog-" + std::to_string(::getpid())) / "Проекты";
    std::filesystem::create_directories(folder);
    const std::string existing = (folder / "plant.zpa").string();
    // The unnamed stream is closed at the end of the statement, so the file is complete before a
    // dialog looks for it.
    std::ofstream(existing) << "x";
    std::vector<std::string> told;
    MessageBoxHandler before = SetMessageBoxHandler([&](const MessageBoxRequest& r) {
        told.push_back(r.text.c_str());
        return int(IDOK);
    });
    ScriptedDialogs script;
    // The existing file comes first, when nothing may have been told yet. The missing one then
    // adds the single message that is examined after the loop.
    for (const std::string& name : {existing, (folder / "missing.zpa").string()}) {
        // The file system's path is in UTF-8, while the dialog works with the program's own
        // encoding. The converted name is kept, as the answer must equal it exactly.
        const CString held = FileNameFromUtf8(name);
        script.Expect(AFX_IDD_FILEOPEN, IDOK, [&](CDialog& d) { static_cast<CFileDialog&>(d).SetFileNameText(held); });
        CFileDialog open(TRUE, nullptr, nullptr, OFN_FILEMUSTEXIST);
        const bool found = name == existing;
        // The script answers OK both times. For the missing file the dialog does not accept that
        // and ends cancelled, after its message.
        EXPECT_EQ(open.DoModal(), found ? IDOK : IDCANCEL) << name;
        if (found)
            EXPECT_EQ(open.GetPathName(), held);
        EXPECT_EQ(told.size(), found ? 0u : 1u) << name;
    }
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find("File not found."), std::string::npos) << told[0];
    // Position 0 means that the message starts with the full path. It is turned back into UTF-8
    // first, so a letter lost on the way would show.
    EXPECT_EQ(AnsiToUtf8(told[0]).find((folder / "missing.zpa").string()), 0u) << told[0];
    SetMessageBoxHandler(std::move(before));
    // The parent is the folder named after the process, so the Cyrillic one and the file go with
    // it.
    std::filesystem::remove_all(folder.parent_path());
}

TEST(UiFileDialogTest, AFilterShowsItsPatternsOnce)
{
    struct Case {
        const char* description;
        const char* pattern;
        const char* shown;
    } cases[] = {
        {"Transfer files (*.dat)", "*.dat", "Transfer files (*.dat)"},
        {"Project files", "*.zpa", "Project files (*.zpa)"},
        {"Pictures", "*.bmp;*.dib", "Pictures (*.bmp *.dib)"},
        {"Pictures (*.bmp;*.dib)", "*.bmp;*.dib", "Pictures (*.bmp *.dib)"},
        // Brackets that name other patterns are part of the description.
        {"Old files (*.txt)", "*.tbk", "Old files (*.txt) (*.tbk)"},
        {"All files (*.*)", "*.*", "All files (*.*)"},
    };
    // A list such as "*.bmp;*.dib" is shown with blanks in place of semicolons. Brackets at the
    // end of the description give way only if they name the same patterns: "(*.txt)" does not
    // match "*.tbk", so both are shown.
    for (const Case& c : cases)
        EXPECT_EQ(CFileDialog::FilterLabel(c.description, c.pattern), CString(c.shown)) << c.description;
}

TEST(UiResourceTest, ResourceTextIsReadWithItsErrorsReportedByLine)
{
    std::vector<CString> errors;
    // One text mixes sound and faulty entries, as a fault may cost no more than its own entry: the
    // reader reports the line and goes on with the next.
    ResourceSet set = ParseResourceText("# comment\n"
                                        "MENU 5\n"
                                        "  POPUP \"&File\"\n"
                                        "    ITEM 57600 \"&New\\tCtrl+N\"\n"
                                        "    SEPARATOR\n"
                                        "    ITEM x \"bad\"\n"
                                        "  END\n"
                                        "END\n"
                                        "ACCELERATORS 5\n"
                                        "  57600 \"Ctrl+N\"\n"
                                        "END\n"
                                        "DIALOG 6 \"Caption\" size=200,100\n"
                                        "  LTEXT 10 \"text\" at=2,1,1,3 wrap\n"
                                        "  EDITTEXT 11 \"\"\n"
                                        "  DEFPUSHBUTTON 1 \"OK\"\n"
                                        "  SLIDER 12 \"\"\n"
                                        "END\n"
                                        "DIALOG PANEL_1 \"\"\n"
                                        "  LTEXT 20 \"\" pos=1,2,30,4\n"
                                        "  LTEXT 21 \"\" pos=1,2,0,4\n"
                                        "END\n"
                                        "DIALOG 7 \"unterminated\n",
                                        &errors);
    ASSERT_EQ(set.menus.size(), 1u);
    ASSERT_EQ(set.menus[0].items.size(), 1u);
    const MenuItemTemplate& file = set.menus[0].items[0];
    // The faulty item between the separator and the END is left out, and its neighbours stay.
    ASSERT_EQ(file.items.size(), 2u);
    // The source text holds a backslash and a "t", which the reader turns into the tab that
    // divides an item's text from its key.
    EXPECT_EQ(file.items[0].text, CString("&New\tCtrl+N"));
    EXPECT_TRUE(file.items[1].separator);
    ASSERT_EQ(set.accelerators.size(), 1u);
    EXPECT_EQ(set.accelerators[0].keys[0].second, 57600u);
    // Dialog 7 breaks off inside its caption, so it is reported but does not join the set.
    ASSERT_EQ(set.dialogs.size(), 2u);
    const DialogTemplate& named = set.dialogs[1];
    EXPECT_EQ(named.name, CString("PANEL_1"));
    // Control 21 has a width of 0 and is dropped with an error. Control 20 stays, and its place
    // 1,2,30,4 becomes the edges 1, 2, 1 + 30 and 2 + 4.
    ASSERT_EQ(named.controls.size(), 1u);
    EXPECT_TRUE(named.controls[0].placed);
    EXPECT_EQ(named.controls[0].position, CRect(1, 2, 31, 6));
    const DialogTemplate& d = set.dialogs[0];
    EXPECT_EQ(d.width, 200);
    ASSERT_EQ(d.controls.size(), 3u);
    // In at=2,1,1,3 the first number is the row and the last the number of columns covered.
    EXPECT_EQ(d.controls[0].row, 2);
    EXPECT_EQ(d.controls[0].columnSpan, 3);
    EXPECT_TRUE(d.controls[0].HasFlag("wrap"));
    EXPECT_EQ(d.controls[1].row, 3);  // the next free row
    EXPECT_EQ(d.controls[2].row, -1); // the button row
    EXPECT_EQ(errors, (std::vector<CString>{"line 6: ITEM id \"text\", POPUP \"text\", SEPARATOR or END expected",
                                            "line 16: control kind expected", "line 20: pos=x,y,width,height expected",
                                            "line 22: unterminated text"}));
}

TEST(UiResourceTest, TheProgramsOwnResourcesReadWithoutErrors)
{
    // The text after << is made only when the check fails, and then there is at least one error
    // for front() to return.
    EXPECT_TRUE(BuiltinResourceErrors().empty()) << BuiltinResourceErrors().front().c_str();
}

TEST(UiResourceTest, ALibrarysOwnResourcesComeFirstWhileInScope)
{
    // The program and the library both define dialog 64200, so the caption found tells which of
    // the two answered.
    AddResourceText("DIALOG 64200 \"Program\"\nEND\n");
    std::vector<CString> errors;
    const ResourceSet module = ParseResourceText("STRINGTABLE\n"
                                                 "  64201 \"Mine\"\n"
                                                 "  x \"bad\"\n"
                                                 "END\n"
                                                 "DIALOG 64200 \"@64201\"\nEND\n",
                                                 &errors);
    // The faulty line costs only itself: string 64201 in the same table is found below.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], CString("line 3: string id and \"text\" expected"));
    {
        // The library's set goes ahead of the program's for as long as this object lives, so the
        // inner block marks the whole extent of the change.
        ResourceModuleScope scope(module);
        ASSERT_NE(FindDialogTemplate(64200), nullptr);
        // The caption "@64201" refers to a string by its id. It is resolved while the scope lasts,
        // as that string exists only in the library.
        EXPECT_EQ(ResolveResourceText(FindDialogTemplate(64200)->caption), CString("Mine"));
        EXPECT_EQ(LoadUiString(64201), CString("Mine"));
        // What the library lacks is the program's.
        EXPECT_NE(FindDialogTemplate(117), nullptr);
    }
    // After the scope the program's dialog is found again. A string that nobody has gives an empty
    // text, not an error.
    EXPECT_EQ(FindDialogTemplate(64200)->caption, CString("Program"));
    EXPECT_EQ(LoadUiString(64201), CString());
}

namespace {

// A dialog that counts one notification of its controls.
template <UINT Code>
class NotificationCounter : public CDialog {
public:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        // The notification code travels in the upper half of wParam, above the control's id. The
        // base class still gets the command, so counting changes nothing in how the dialog
        // behaves.
        if (((wParam >> 16) & 0xFFFF) == Code)
            ++changes;
        return CDialog::OnCommand(wParam, lParam);
    }
    int changes = 0;
};

} // namespace

TEST(UiControlsTest, AnUpDownControlStepsItsBuddyWithinItsRange)
{
    AddResourceText("DIALOG 64202 \"Spin\"\n  EDITTEXT 10 \"\"\n  SPIN 11 \"\" at=0,1\nEND\n");
    NotificationCounter<EN_CHANGE> dialog;
    ASSERT_TRUE(dialog.Create(64202));
    auto* spin = dynamic_cast<CSpinButtonCtrl*>(dialog.GetDlgItem(11));
    ASSERT_NE(spin, nullptr);
    EXPECT_EQ(GetWindowClassName(spin), CString("msctls_updown32"));
    // The template does not name a buddy; the control before the spin becomes it.
    EXPECT_EQ(spin->GetBuddy(), dialog.GetDlgItem(10));
    spin->SetRange32(1, 3);
    int lower = 0, upper = 0;
    spin->GetRange32(lower, upper);
    EXPECT_EQ(lower, 1);
    EXPECT_EQ(upper, 3);
    // Not a number: the lower end.
    dialog.SetDlgItemText(10, "x");
    // The edit holds "x", so the position falls back to the lower end, 1, without the text being a
    // number.
    EXPECT_EQ(spin->GetPos32(), 1);
    spin->SetPos32(2);
    QWidget* edit = FindControl(&dialog, 10);
    // From 2 the first key gives 3 and the second meets the upper end, so the two keys make one
    // change. The count of 1 also shows that setting the text and the position from the program
    // were not counted.
    QTest::keyClick(edit, Qt::Key_Up);
    QTest::keyClick(edit, Qt::Key_Up);
    EXPECT_EQ(dialog.GetDlgItemText(10), CString("3"));
    EXPECT_EQ(dialog.changes, 1);
    QTest::keyClick(edit, Qt::Key_Down);
    EXPECT_EQ(dialog.GetDlgItemText(10), CString("2"));
    EXPECT_EQ(dialog.changes, 2);
    dialog.DestroyWindow();
}

TEST(UiControlsTest, AGroupBoxHeadsItsRowsWithItsTitleAndOneLine)
{
    AddResourceText("DIALOG 64293 \"Heading\"\n  GROUPBOX 10 \"Alarm when\" at=0,0,1,3\n"
                    "  EDITTEXT 11 \"\" at=1,0\nEND\n");
    CDialog dialog;
    ASSERT_TRUE(dialog.Create(64293));
    QWidget* heading = FindControl(&dialog, 10);
    ASSERT_NE(heading, nullptr);
    QWidget* page = WidgetOf(&dialog);
    // The size is set by hand and the layout worked out at once, as no event loop runs here that
    // would do it.
    page->resize(400, 300);
    if (page->layout())
        page->layout()->activate();
    EXPECT_LE(heading->height(), QFontMetrics(heading->font()).height() + 8) << "no empty frame under the title";
    const QImage image = heading->grab().toImage();
    // The picture must be clearly wider than the title, or the column examined next would run
    // through its letters.
    ASSERT_GT(image.width(), QFontMetrics(heading->font()).horizontalAdvance("Alarm when") + 12);
    // Right of the title: the line at the middle, nothing above or below it.
    const int x = image.width() - 4;
    // The top pixel of the column gives the background, so no colour of the style is assumed. The
    // middle must differ from it and the bottom must not, which a full frame would fail.
    const QColor above = image.pixelColor(x, 0);
    EXPECT_NE(image.pixelColor(x, image.height() / 2), above);
    EXPECT_EQ(image.pixelColor(x, image.height() - 1), above);
    dialog.DestroyWindow();
}

namespace {

// Centres itself while it is being made, before anything showed it.
class CentredDialog : public CDialog {
public:
    // The owner is given to the constructor as well as to Create in the test, with the same
    // template id both times.
    CentredDialog(CWnd* owner) : CDialog(64294, owner) {}
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        // Centring takes half the difference between two sizes, so the dialog must have its final
        // size at this point, before it was ever shown.
        CenterWindow();
        return TRUE;
    }
};

} // namespace

TEST(UiControlsTest, ADialogCentredFromItsInitialisationStandsWholeOverItsOwner)
{
    AddResourceText("DIALOG 64294 \"Centred\"\n  LTEXT 10 \"A label of some length\" at=0,0\n"
                    "  EDITTEXT 11 \"\" at=0,1\n  EDITTEXT 12 \"\" at=1,1\n  EDITTEXT 13 \"\" at=2,1\n"
                    "  DEFPUSHBUTTON 1 \"OK\" at=3,1\nEND\n");
    auto* owner = new CFrameWnd; // a frame deletes itself when destroyed
    ASSERT_TRUE(owner->Create(nullptr, "owner", 0, CRect(40, 30, 640, 480), nullptr, 0));
    owner->ShowWindow(SW_SHOW);
    CentredDialog dialog(owner);
    ASSERT_TRUE(dialog.Create(64294, owner));
    QWidget* w = WidgetOf(&dialog);
    ASSERT_NE(w, nullptr);
    // A dialog centred before it was laid out would be smaller than its contents need, and would
    // stand off centre once it had grown.
    EXPECT_GE(w->width(), w->minimumSizeHint().width()) << "laid out before it was centred";
    EXPECT_GE(w->height(), w->minimumSizeHint().height());
    const QPoint centre = WidgetOf(owner)->frameGeometry().center();
    // Two pixels in both directions together leave room for halves that are rounded when a size is
    // odd.
    EXPECT_LE((w->geometry().center() - centre).manhattanLength(), 2);
    dialog.DestroyWindow();
    owner->DestroyWindow();
}

namespace {

// Reads the width of its list while it initialises, as a dialog that sizes
// a column to its list does.
class ListWidthDialog : public CDialog {
public:
    ListWidthDialog() : CDialog(64295) {}
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        // The width is taken during the initialisation, where a list not yet laid out would answer
        // with some provisional size.
        CRect client;
        GetDlgItem(712)->GetClientRect(client);
        widthAtInit = int(client.Width());
        return TRUE;
    }
    int widthAtInit = 0;
};

} // namespace

TEST(UiControlsTest, ADialogsControlsHaveTheirPlacesWhenItInitialisesAndItGrowsForItemsGivenLater)
{
    AddResourceText("DIALOG 64295 \"Errors\" size=420,220\n  LISTCTRL 712 \"\" at=0,0,1,2\n"
                    "  LTEXT 714 \"&Language:\" at=1,0\n  COMBOBOX 713 \"\" at=1,1\n  PUSHBUTTON 2 \"Cancel\"\nEND\n");
    ListWidthDialog dialog;
    ASSERT_TRUE(dialog.Create(64295));
    QWidget* w = WidgetOf(&dialog);
    CRect made;
    dialog.GetDlgItem(712)->GetClientRect(made);
    // The template asks for 420, so more than 300 can only be a list that already has its place.
    // The equal width read after Create shows that it did not change afterwards.
    EXPECT_GT(dialog.widthAtInit, 300);
    EXPECT_EQ(dialog.widthAtInit, int(made.Width()));
    // Items given after the dialog was made, longer than the template's size
    // leaves room for: the dialog grows to show them whole, as far as the
    // screen allows.
    auto* combo = static_cast<CComboBox*>(dialog.GetDlgItem(713));
    const CString wide(std::string(60, 'W').c_str());
    // The item goes in after Create has laid the dialog out and before it is shown, so the size
    // found at creation is no longer enough.
    combo->AddString(wide);
    combo->SetCurSel(0);
    w->show();
    QApplication::processEvents();
    QWidget* shown = FindControl(&dialog, 713);
    ASSERT_NE(shown, nullptr);
    const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(free.contains(w->frameGeometry()));
    // On a narrow screen the box cannot get all it asks for. It must then still get the free width
    // less 200 pixels, which are left to the label and the margins.
    EXPECT_GE(shown->width(), std::min(shown->sizeHint().width(), free.width() - 200));
    EXPECT_GT(shown->width(), 420);
    dialog.DestroyWindow();
}

namespace {

// Before its first field a dialog has a label, a push button, and a
// read-only, a disabled and a hidden edit.
constexpr const char* kUiLayerFieldsDialog = "DIALOG 64296 \"Fields\"\n"
                                             "  LTEXT 10 \"&Name:\" at=0,0\n"
                                             "  PUSHBUTTON 11 \"Browse\" at=0,1\n"
                                             "  EDITTEXT 12 \"\" at=1,0 readonly\n"
                                             "  EDITTEXT 13 \"\" at=1,1 disabled\n"
                                             "  EDITTEXT 14 \"\" at=2,0 hidden\n"
                                             "  COMBOBOX 15 \"\" at=2,1\n"
                                             "  EDITTEXT 16 \"\" at=3,0\n"
                                             "END\n"
                                             "DIALOG 64297 \"\" child\n"
                                             "  EDITTEXT 20 \"\" at=0,0\n"
                                             "END\n";

// A dialog or a page that focuses one of its controls as it initialises
// (0: none) and answers as told.
template <class Base>
class UiLayerFocusing : public Base {
public:
    UiLayerFocusing(UINT id, int placed, BOOL answer) : Base(id), m_placed(placed), m_answer(answer) {}
    BOOL OnInitDialog() override
    {
        Base::OnInitDialog();
        // The base class depends on the template parameter, so its member is found only through
        // this.
        if (m_placed)
            this->GetDlgItem(m_placed)->SetFocus();
        // TRUE asks the layer to place the keyboard, FALSE says that the dialog has done so. The
        // last case focuses a control and still answers TRUE.
        return m_answer;
    }

private:
    int m_placed;
    BOOL m_answer;
};

} // namespace

TEST(UiControlsTest, ADialogOrSheetOpensWithTheKeyboardInItsFirstFieldUnlessItPlacedItItself)
{
    AddResourceText(kUiLayerFieldsDialog);
    struct Case {
        const char* what;
        int placed;
        BOOL answer;
        int focused;
    };
    // Control 15 is the first that can take input: the label, the push button and the read-only,
    // disabled and hidden edits before it are passed over. In the last case the focus already
    // placed on 16 must win over the answer TRUE.
    const Case cases[] = {
        {"left to the layer", 0, TRUE, 15},
        {"placed by the dialog, which answers FALSE", 16, FALSE, 16},
        {"placed by the dialog, which answers TRUE all the same", 16, TRUE, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UiLayerFocusing<CDialog> dialog(64296, c.placed, c.answer);
        ASSERT_TRUE(dialog.Create(64296));
        ActivateDialog(&dialog);
        EXPECT_EQ(FocusedControlId(), c.focused);
        dialog.DestroyWindow();

        // A sheet: the first field of the page it shows, not the tabs.
        UiLayerFocusing<CPropertyPage> first(64296, c.placed, c.answer);
        // The second page is left to the layer in every case, so only the page shown can account
        // for the control that is found focused.
        UiLayerFocusing<CPropertyPage> second(64296, 0, TRUE);
        CPropertySheet sheet("Sheet");
        sheet.AddPage(&first);
        sheet.AddPage(&second);
        ASSERT_TRUE(sheet.Create());
        ActivateDialog(&sheet);
        EXPECT_EQ(FocusedControlId(), c.focused);
        // Both pages are made from one template and share its ids, so the id alone does not tell
        // the page. The window that holds the focus has to lie inside the first one.
        CWnd* focus = GetFocusWindow();
        EXPECT_TRUE(focus && first.IsChild(focus)) << "in the page shown";
        sheet.DestroyWindow();
    }

    // A dialog made inside an open one takes nothing from it.
    UiLayerFocusing<CDialog> outer(64296, 0, TRUE);
    ASSERT_TRUE(outer.Create(64296));
    ActivateDialog(&outer);
    UiLayerFocusing<CDialog> inner(64297, 0, TRUE);
    // The inner dialog has an edit that would get the keyboard if it were opened by itself. Made
    // inside the outer one it must leave the focus on control 15 there.
    ASSERT_TRUE(inner.Create(64297, &outer));
    EXPECT_EQ(FocusedControlId(), 15);
    inner.DestroyWindow();
    outer.DestroyWindow();
}

namespace {

// A page whose radio buttons choose what its field takes; the field holds
// a proposal.
constexpr const char* kUiLayerChoicePage = "DIALOG 64298 \"Choice\"\n"
                                           "  RADIOBUTTON 30 \"&Signal\" at=0,0 group\n"
                                           "  RADIOBUTTON 31 \"&Block\" at=0,1\n"
                                           "  EDITTEXT 32 \"\" at=1,0\n"
                                           "END\n";

class UiLayerProposing : public CPropertyPage {
public:
    // The proposal is kept as a pointer and read only when the page initialises, which may be long
    // after construction. The text has to live until then, as the literals used here do.
    explicit UiLayerProposing(const char* proposal) : CPropertyPage(64298), m_proposal(proposal) {}
    BOOL OnInitDialog() override
    {
        CPropertyPage::OnInitDialog();
        // The text goes in before the page is shown, so it is there to be selected when the field
        // takes the keyboard.
        SetDlgItemText(32, m_proposal);
        return TRUE;
    }

private:
    const char* m_proposal;
};

} // namespace

TEST(UiControlsTest, EveryPageASheetShowsTakesTheKeyboardInItsFieldOverItsProposal)
{
    AddResourceText(kUiLayerChoicePage);
    // A dialog of that template keeps the keyboard on its first control.
    CDialog dialog(64298);
    ASSERT_TRUE(dialog.Create(64298));
    ActivateDialog(&dialog);
    // A radio button is an ordinary first control for a dialog. The pages below, made from the
    // same template, must pass over both of them and go to the edit.
    EXPECT_EQ(FocusedControlId(), 30);
    dialog.DestroyWindow();

    UiLayerProposing first("Signal 1"), second("Block 2"), third("Block 3");
    CPropertySheet sheet("Sheet");
    for (CPropertyPage* page : {&first, &second, &third})
        sheet.AddPage(page);
    ASSERT_TRUE(sheet.Create());
    ActivateDialog(&sheet);
    // What is typed replaces the proposal, on the page the sheet opens
    // with and on those it shows later, whether the keyboard was in the
    // page before or on a button of the sheet.
    struct Step {
        const char* what;
        std::function<void()> show;
        CPropertyPage* page;
    };
    // The steps depend on their order, as each starts where the one before left the sheet: it is
    // open on the first page, the key moves on to the second, and the program then chooses the
    // third while a button has the focus.
    const Step steps[] = {
        {"opened", [] {}, &first},
        {"the next page, from the field", [&] { PressKeyAtFocus(Qt::Key_Tab, Qt::ControlModifier); }, &second},
        {"a page chosen by the program, from OK",
         [&] {
             sheet.GetDlgItem(IDOK)->SetFocus();
             sheet.SetActivePage(&third);
         },
         &third},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.show();
        ASSERT_EQ(sheet.GetActivePage(), step.page);
        EXPECT_EQ(FocusedControlId(), 32);
        // The typing goes to whatever has the focus. The field can hold "Typed" alone only if its
        // proposal was selected; otherwise the two texts would be joined.
        TypeAtFocus("Typed");
        EXPECT_EQ(step.page->GetDlgItemText(32), CString("Typed"));
    }
    // The user stepping through the tabs keeps the keyboard there.
    QTabBar* tabs = WidgetOf(&sheet)->findChild<QTabBar*>();
    ASSERT_NE(tabs, nullptr);
    tabs->setFocus(Qt::TabFocusReason);
    // The key goes from the third page to the second. The focus must stay on the tabs, or a
    // further key would go to the field instead of the next tab.
    PressKeyAtFocus(Qt::Key_Left);
    EXPECT_EQ(sheet.GetActivePage(), &second);
    EXPECT_EQ(QApplication::focusWidget(), tabs);
    sheet.DestroyWindow();
}

TEST(UiControlsTest, ADropDownComboTakesWhatIsTypedAsItStands)
{
    AddResourceText("DIALOG 64290 \"Typed\"\n  COMBOBOX 10 \"\" dropdown\nEND\n");
    CDialog dialog;
    ASSERT_TRUE(dialog.Create(64290));
    CComboBox made;
    ASSERT_TRUE(made.Create(CBS_DROPDOWN, CRect(0, 0, 80, 20), &dialog, 13));
    // A combo can come from a template or from Create with a style, and both have to behave the
    // same way. The cast gives the two pointers the one type that the list needs.
    for (CComboBox* combo : {static_cast<CComboBox*>(dialog.GetDlgItem(10)), &made}) {
        // "990" begins with the character typed below, so a box that completes its text would show
        // "990" instead of "9".
        combo->AddString("990");
        combo->AddString("7");
        auto* box = qobject_cast<QComboBox*>(WidgetOf(combo));
        ASSERT_NE(box, nullptr);
        ASSERT_NE(box->lineEdit(), nullptr);
        box->lineEdit()->clear();
        QTest::keyClicks(box->lineEdit(), "9");
        EXPECT_EQ(combo->GetWindowText(), CString("9")) << "nothing completed from the list";
        // By default an editable QComboBox adds the typed text to its list on Enter, which would
        // make three items here.
        QTest::keyClick(box->lineEdit(), Qt::Key_Return);
        EXPECT_EQ(combo->GetCount(), 2) << "Enter adds nothing to the list";
        EXPECT_EQ(combo->GetWindowText(), CString("9"));
    }
    dialog.DestroyWindow();
}

namespace {

// The dialog typed into where a failure is expected (such a statement may
// not name a local).
CDialog* g_uiLayerTypedDialog = nullptr;

} // namespace

// The tests type as the user does: never into a control the user cannot
// type into, and never clearing it on the way.
TEST(UiControlsTest, TypingIntoADisabledOrReadOnlyEditFailsTheTestAndLeavesTheText)
{
    AddResourceText("DIALOG 64292 \"Typing\"\n  EDITTEXT 10 \"\"\n  EDITTEXT 11 \"\"\nEND\n");
    CDialog dialog;
    ASSERT_TRUE(dialog.Create(64292));
    // Set before the expected failures and cleared before the dialog goes, so the pointer never
    // outlives what it points to.
    g_uiLayerTypedDialog = &dialog;
    dialog.SetDlgItemText(10, "kept");
    dialog.SetDlgItemText(11, "kept");
    dialog.GetDlgItem(10)->EnableWindow(FALSE);
    static_cast<CEdit*>(dialog.GetDlgItem(11))->SetReadOnly(TRUE);
    // The macros look for a part of the failure's text, so each edit must be refused for its own
    // reason and not merely refused.
    EXPECT_FATAL_FAILURE(TypeInto(g_uiLayerTypedDialog, 10, "x"), "is disabled");
    EXPECT_FATAL_FAILURE(TypeInto(g_uiLayerTypedDialog, 11, "x"), "is read-only");
    EXPECT_EQ(dialog.GetDlgItemText(10), CString("kept"));
    EXPECT_EQ(dialog.GetDlgItemText(11), CString("kept"));
    // The edit that refused now takes the text, which shows that its being disabled was the cause.
    // The new text replaces "kept" and is not added to it.
    dialog.GetDlgItem(10)->EnableWindow(TRUE);
    TypeInto(&dialog, 10, "typed");
    EXPECT_EQ(dialog.GetDlgItemText(10), CString("typed"));
    g_uiLayerTypedDialog = nullptr;
    dialog.DestroyWindow();
}

TEST(UiControlsTest, AComboKeepsNoSelectionWhileItemsAreAdded)
{
    AddResourceText("DIALOG 64291 \"Filled\"\n  COMBOBOX 10 \"\" dropdown\n  COMBOBOX 11 \"\"\nEND\n");
    NotificationCounter<CBN_EDITCHANGE> dialog;
    ASSERT_TRUE(dialog.Create(64291));
    CComboBox made;
    ASSERT_TRUE(made.Create(CBS_DROPDOWNLIST, CRect(0, 0, 80, 20), &dialog, 13));
    auto* typed = static_cast<CComboBox*>(dialog.GetDlgItem(10));
    // The text is no item of the list, so filling the list has no reason to change it.
    typed->SetWindowText("x");
    for (CComboBox* combo : {typed, static_cast<CComboBox*>(dialog.GetDlgItem(11)), &made}) {
        // The three boxes report to the same dialog, so the count is compared with its value at
        // the start of each round.
        const int before = dialog.changes;
        combo->AddString("one");
        combo->InsertString(0, "two");
        EXPECT_EQ(dialog.changes, before) << "filling the list is no edit";
        EXPECT_EQ(combo->GetCount(), 2);
        EXPECT_EQ(combo->GetCurSel(), CB_ERR) << "nothing chosen until the program or the user chooses";
        if (combo == typed)
            EXPECT_EQ(combo->GetWindowText(), CString("x")) << "the typed text stays";
        // A chosen item stays chosen as items go in before it.
        combo->SetCurSel(1);
        // The list is "two", "one" with index 1 chosen. "three" goes in at the front and moves
        // "one" to index 2, so the choice has to follow the item and not the number.
        combo->InsertString(0, "three");
        EXPECT_EQ(combo->GetCurSel(), 2);
        EXPECT_EQ(combo->GetLBText(combo->GetCurSel()), CString("one"));
    }
    CComboBox* list = static_cast<CComboBox*>(dialog.GetDlgItem(11));
    // A single item in an emptied box is the likeliest to be chosen by itself, and even it must
    // wait to be chosen.
    list->ResetContent();
    list->AddString("alone");
    EXPECT_EQ(list->GetCurSel(), CB_ERR);
    EXPECT_EQ(list->GetWindowText(), CString(""));
    dialog.DestroyWindow();
}

TEST(UiControlsTest, SortedBoxesPlaceTextsWithoutRegardToCaseAndAnswerTheIndex)
{
    AddResourceText("DIALOG 64203 \"Sorted\"\n  COMBOBOX 10 \"\" sort\n  LISTBOX 11 \"\" sort\n"
                    "  LISTBOX 12 \"\"\nEND\n");
    CDialog dialog;
    ASSERT_TRUE(dialog.Create(64203));
    CComboBox made;
    // The style given to Create must sort just as the word "sort" in the template does.
    ASSERT_TRUE(made.Create(CBS_DROPDOWNLIST | CBS_SORT, CRect(0, 0, 80, 20), &dialog, 13));
    auto* combo = static_cast<CComboBox*>(dialog.GetDlgItem(10));
    auto* list = static_cast<CListBox*>(dialog.GetDlgItem(11));
    auto* plain = static_cast<CListBox*>(dialog.GetDlgItem(12));
    EXPECT_TRUE(combo->GetStyle() & CBS_SORT);
    EXPECT_TRUE(made.GetStyle() & CBS_SORT);
    EXPECT_TRUE(list->GetStyle() & LBS_SORT);
    EXPECT_FALSE(plain->GetStyle() & LBS_SORT);
    // Each text, the index a sorted box answers, and the order afterwards.
    const std::vector<std::pair<const char*, int>> added = {
        {"beta", 0}, {"Alpha", 0}, {"<None>", 0}, {"gamma", 3}, {"ALPHA", 2}};
    const std::vector<CString> sorted = {"<None>", "Alpha", "ALPHA", "beta", "gamma"};
    // "beta" starts at 0, "Alpha" and then "<None>" go before it at 0, and "gamma" goes last at 3.
    // "ALPHA" equals "Alpha" when case is ignored and goes behind it, at 2, so equal texts keep
    // the order in which they came.
    for (auto [text, index] : added) {
        EXPECT_EQ(combo->AddString(text), index) << text;
        EXPECT_EQ(made.AddString(text), index) << text;
        const int at = list->AddString(text);
        EXPECT_EQ(at, index) << text;
        // The data is stored under the index just answered. "gamma" gets 103 at index 3 and is
        // moved to 4 when "ALPHA" goes in; the data must move with it.
        list->SetItemData(at, std::uintptr_t(index + 100));
        plain->AddString(text);
    }
    for (int i = 0; i < 5; ++i) {
        CString text;
        list->GetText(i, text);
        EXPECT_EQ(text, sorted[size_t(i)]);
        EXPECT_EQ(combo->GetLBText(i), sorted[size_t(i)]);
        EXPECT_EQ(made.GetLBText(i), sorted[size_t(i)]);
        plain->GetText(i, text);
        EXPECT_EQ(text, CString(added[size_t(i)].first)) << "an unsorted box appends";
    }
    EXPECT_EQ(list->GetItemData(4), std::uintptr_t(103)) << "the data stays with its text";
    dialog.DestroyWindow();
}

namespace {

// Counts the paint events of a widget.
class UiLayerPaintCounter : public QObject {
public:
    // The events are only counted: returning false leaves the painting to the widget.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
    int paints = 0;
};

} // namespace

TEST(UiControlsTest, AnOwnerDrawnListFitsItsViewRepaintsWhenInvalidAndAGroupBoxShowsItsText)
{
    AddResourceText("DIALOG 64204 \"Rows\" size=200,150\n  GROUPBOX 9 \"Before\" at=0,0\n"
                    "  LISTBOX 10 \"\" at=1,0 ownerdraw extendedsel\nEND\n");
    CDialog dialog;
    ASSERT_TRUE(dialog.Create(64204));
    dialog.SetDlgItemText(9, "After");
    auto* group = qobject_cast<QGroupBox*>(FindControl(&dialog, 9));
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->title(), QString("After"));
    EXPECT_EQ(dialog.GetDlgItemText(9), CString("After"));

    auto* box = static_cast<CListBox*>(dialog.GetDlgItem(10));
    // Fifty rows cannot fit into a dialog 150 high, so the vertical scroll bar appears and narrows
    // the space the rows have to fit into.
    for (int i = 0; i < 50; ++i)
        box->AddString("row");
    WidgetOf(&dialog)->show();
    QApplication::processEvents();
    auto* list = qobject_cast<QListWidget*>(FindControl(&dialog, 10));
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->verticalScrollBar()->isVisible());
    // The rows take the width beside the scroll bar, with nothing to
    // scroll sideways.
    EXPECT_FALSE(list->horizontalScrollBar()->isVisible());
    // The viewport is the area left beside the scroll bar, so rows of exactly that width need no
    // sideways scrolling.
    EXPECT_EQ(list->visualItemRect(list->item(0)).width(), list->viewport()->width());

    // Invalidating the box repaints its rows.
    UiLayerPaintCounter counter;
    // A list widget receives its paint events at the viewport and not at itself, so the counter is
    // attached there.
    list->viewport()->installEventFilter(&counter);
    QApplication::processEvents();
    // Paints still owed from the showing were done just before. What is counted from here on comes
    // from the invalidation.
    counter.paints = 0;
    box->Invalidate();
    QApplication::processEvents();
    EXPECT_GT(counter.paints, 0);
    list->viewport()->removeEventFilter(&counter);
    dialog.DestroyWindow();
}

TEST(UiControlsTest, AGroupBoxHeadingTakesNoSpareHeightFromItsPage)
{
    // A page taller than its rows, as the pages of a sheet are.
    AddResourceText("DIALOG 9300 \"Heading\" size=300,400\n  GROUPBOX 9 \"Options\" at=0,0,1,2\n"
                    "  CHECKBOX 10 \"Enable\" at=1,0\n  EDITTEXT 11 \"\" at=2,1\nEND\n");
    CDialog dialog;
    ASSERT_TRUE(dialog.Create(9300));
    WidgetOf(&dialog)->show();
    QApplication::processEvents();
    QWidget* heading = FindControl(&dialog, 9);
    QWidget* check = FindControl(&dialog, 10);
    ASSERT_NE(heading, nullptr);
    ASSERT_NE(check, nullptr);
    // As tall as its title needs, with the rows it heads right below it.
    EXPECT_LE(heading->height(), 2 * check->height());
    // The check box serves as the measure of a row, so no pixel numbers depend on the font: the
    // heading may be two rows high, and the gap below it must stay under one.
    EXPECT_LT(check->y() - heading->geometry().bottom(), check->height());
    dialog.DestroyWindow();
}

// A typed character never reaches a window as a navigation key: the
// toolkit names the typewriter keys by their characters, and "#", "$",
// "%", "'", "-", "." carry the codes of End, Home, Left, Right, Insert and
// Delete. They take the codes of their keys; the navigation keys keep
// theirs, and a key without a code of its own takes none of another's.
TEST(UiKeyTest, TypedCharactersNeverCarryANavigationKeysCode)
{
    struct Case {
        int key;
        UINT code;
    };
    // A shifted character takes the code of the key it is typed with, so "#" gives '3' and "%"
    // gives '5'. Qt::Key_Eacute has no code in the table and gives 0xFF.
    const std::vector<Case> cases = {
        {Qt::Key_End, 0x23},      {Qt::Key_Home, 0x24},     {Qt::Key_Left, 0x25},       {Qt::Key_Up, 0x26},
        {Qt::Key_Right, 0x27},    {Qt::Key_Down, 0x28},     {Qt::Key_Insert, 0x2D},     {Qt::Key_Delete, 0x2E},
        {Qt::Key_A, 'A'},         {Qt::Key_5, '5'},         {Qt::Key_NumberSign, '3'},  {Qt::Key_Dollar, '4'},
        {Qt::Key_Percent, '5'},   {Qt::Key_Ampersand, '7'}, {Qt::Key_ParenLeft, '9'},   {Qt::Key_Apostrophe, 0xDE},
        {Qt::Key_QuoteDbl, 0xDE}, {Qt::Key_Minus, 0xBD},    {Qt::Key_Period, 0xBE},     {Qt::Key_Exclam, '1'},
        {Qt::Key_CapsLock, 0x14}, {Qt::Key_NumLock, 0x90},  {Qt::Key_Adiaeresis, 0xDE}, {Qt::Key_F4, 0x73},
        {Qt::Key_Eacute, 0xFF},
    };
    // The table compares exact codes. The loop after it needs no expected values: it only demands
    // that no character falls into the range from 0x21 to 0x2E.
    for (const Case& c : cases)
        EXPECT_EQ(VirtualKeyOf(c.key), c.code) << std::hex << c.key;
    // Every printable character of the first 256.
    for (int key = 0x21; key <= 0xFF; ++key)
        if (key < 0x7F || key >= 0xA0)
            EXPECT_FALSE(VirtualKeyOf(key) >= 0x21 && VirtualKeyOf(key) <= 0x2E) << std::hex << key;
}

TEST(UiMenuTest, ARemovedPopupLivesOnAndGoesBackWhereItWas)
{
    AddResourceText("MENU 902\n"
                    "  POPUP \"A\"\n"
                    "  END\n"
                    "  POPUP \"B\"\n"
                    "    ITEM 7 \"seven\"\n"
                    "  END\n"
                    "  POPUP \"C\"\n"
                    "  END\n"
                    "END\n");
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(902));
    // The handle is kept because a position will not do: once the entry is removed, position 1
    // belongs to "C".
    HMENU b = menu.GetSubMenu(1)->GetSafeHmenu();
    ASSERT_TRUE(menu.RemoveMenu(1, MF_BYPOSITION));
    EXPECT_EQ(menu.GetMenuItemCount(), 2);
    // RemoveMenu only takes the entry out. The popup behind the handle stays valid and must be put
    // back or destroyed by someone.
    EXPECT_TRUE(IsMenu(b));
    ASSERT_TRUE(menu.InsertMenu(1, MF_BYPOSITION | MF_POPUP, reinterpret_cast<std::uintptr_t>(b), "B"));
    HMENU owner = nullptr;
    int position = -1;
    // The search goes down into the popups and answers with the menu that holds the item directly,
    // here the one put back.
    ASSERT_TRUE(menu.FindCommand(7, owner, position));
    EXPECT_EQ(owner, b);
    // An entry that opens a popup has no command, which is answered with -1 as an unsigned number.
    EXPECT_EQ(menu.GetMenuItemID(1), UINT(-1));
    // Deleting destroys the popup; destroying the menu destroys the rest.
    ASSERT_TRUE(menu.DeleteMenu(1, MF_BYPOSITION));
    EXPECT_FALSE(IsMenu(b));
    // The handle is taken while the menu is alive. Afterwards it is only asked about, not used.
    HMENU a = menu.GetSubMenu(0)->GetSafeHmenu();
    menu.DestroyMenu();
    EXPECT_FALSE(IsMenu(a));
}

} // namespace

// Putting back what a selection handed back, even "nothing selected",
// leaves no pointer to an object that has since gone away.
TEST(UiGdiTest, RestoringTheNothingSelectedTakesTheObjectOutOfTheDc)
{
    // The bitmap is declared before the device contexts and so is destroyed after them.
    CBitmap bitmap;
    CDC screen;
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(&screen));
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&dc, 16, 16));
    CBitmap* oldBitmap = dc.SelectObject(&bitmap);
    {
        LOGFONT lf{};
        lf.lfHeight = -9;
        CFont font;
        font.CreateFontIndirect(&lf);
        // The font ends with this block, while the context is used further on. Selecting the old
        // font back must make the context forget this one, even if the old one is null because
        // none had been selected.
        CFont* oldFont = dc.SelectObject(&font);
        EXPECT_EQ(dc.GetCurrentFont(), &font);
        dc.SelectObject(oldFont);
        EXPECT_EQ(dc.GetCurrentFont(), oldFont);
    }
    CPen pen(PS_SOLID, 1, RGB(255, 0, 0));
    CPen* oldPen = dc.SelectObject(&pen);
    dc.MoveTo(0, 0);
    // Drawing after the font is gone uses the context once more. The diagonal runs through (5,5),
    // the pixel read at the end.
    dc.LineTo(15, 15);
    dc.SelectObject(oldPen);
    dc.SelectObject(oldBitmap);
    EXPECT_EQ(bitmap.GetPixel(5, 5), RGB(255, 0, 0));
}

// A font with an escapement of 270 degrees writes downwards from the
// reference point, the letters' tops facing right.
TEST(UiGdiTest, AnEscapementTurnsTheTextAboutItsReferencePoint)
{
    ASSERT_TRUE(InitWidgetLayer());
    // The bitmap stands outside the block, so the context is gone and the drawing finished when
    // its pixels are read.
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(nullptr, 80, 80));
    {
        CDC dc;
        ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
        CBitmap* oldBitmap = dc.SelectObject(&bitmap);
        dc.PatBlt(0, 0, 80, 80, WHITENESS);
        LOGFONT lf{};
        lf.lfHeight = -12;
        // The angle is given in tenths of a degree.
        lf.lfEscapement = lf.lfOrientation = 2700;
        CFont font;
        font.CreateFontIndirect(&lf);
        CFont* oldFont = dc.SelectObject(&font);
        dc.SetTextColor(RGB(0, 0, 0));
        // Without a background behind the letters, the pixels that are not white belong to the
        // letters themselves.
        dc.SetBkMode(TRANSPARENT);
        dc.TextOut(40, 5, "MMMMMM");
        dc.SelectObject(oldFont);
        dc.SelectObject(oldBitmap);
    }
    // The box starts inside out, so the first pixel found sets all four edges. If nothing was
    // drawn, right stays at -1, and the check after the loop stops the test.
    int left = 80, top = 80, right = -1, bottom = -1;
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 80; ++x)
            if (bitmap.GetPixel(x, y) != RGB(255, 255, 255)) {
                left = std::min(left, x);
                top = std::min(top, y);
                right = std::max(right, x);
                bottom = std::max(bottom, y);
            }
    ASSERT_GE(right, 0);
    // Six wide letters in a row are much longer than one is high, so a tall and narrow box can
    // only be text running down.
    EXPECT_GT(bottom - top, 3 * (right - left)) << "runs down the page";
    // The letters' tops lie at the reference point's x of 40 and their feet to the left of it. 16
    // pixels leave some room for a font 12 high.
    EXPECT_LE(right, 40);
    EXPECT_GE(left, 40 - 16);
    EXPECT_GE(top, 5);
}

TEST(UiWaitCursorTest, AWindowWaitingForTheUserShowsTheNormalCursorAndGivesTheWaitCursorBack)
{
    ASSERT_TRUE(InitWidgetLayer());
    {
        CModalCursorScope box; // nothing to replace
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    BeginWaitCursor();
    {
        // Two wait cursors lie on top of each other here, so the scope below has to cover both and
        // not just the latest.
        CWaitCursor nested;
        CModalCursorScope box;
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::ArrowCursor);
        EXPECT_FALSE(IsWaitCursorShown());
    }
    // The scope object goes first and brings the wait cursor back, then the nested one takes off
    // its count. The one begun before the block still holds.
    EXPECT_TRUE(IsWaitCursorShown());
    EndWaitCursor();
    EXPECT_FALSE(IsWaitCursorShown());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(UiMappingTest, AnAnisotropicDcDrawsLogicalUnitsScaledAndShifted)
{
    ASSERT_TRUE(InitWidgetLayer());
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&dc, 40, 40));
    CBitmap* oldBitmap = dc.SelectObject(&bitmap);
    dc.FillSolidRect(CRect(0, 0, 40, 40), RGB(255, 255, 255));
    // 10 logical units make 4 pixels across and 8 down; the origin moves
    // 2 pixels left.
    EXPECT_EQ(dc.SetMapMode(MM_ANISOTROPIC), MM_TEXT);
    dc.SetWindowExt(10, 10);
    dc.SetViewportExt(4, 8);
    // An extent of zero cannot be divided by. The call is refused and answers the extent that
    // stays in force, so the conversions below still work with 10 by 10.
    EXPECT_EQ(dc.SetWindowExt(0, 5), CSize(10, 10)); // refused
    dc.SetViewportOrg(-2, 0);
    CPoint p(20, 5);
    // Across, 20 × 4 / 10 is 8, and the origin takes off 2, which gives 6. Down, 5 × 8 / 10 is 4.
    dc.LPtoDP(&p);
    EXPECT_EQ(p, CPoint(6, 4));
    CSize s(25, -10);
    // A size has no place, so the origin plays no part: 25 × 4 / 10 is 10, and -10 × 8 / 10 is -8,
    // with its sign kept.
    dc.LPtoDP(&s);
    EXPECT_EQ(s, CSize(10, -8));
    dc.FillSolidRect(CRect(10, 10, 20, 20), RGB(0, 0, 255));
    dc.SelectObject(oldBitmap);
    // The logical square from 10 to 20 covers the pixels from 2 up to 6 across and from 8 up to 16
    // down. The first two points lie just inside two of its corners, the last two just beyond its
    // right and lower edges.
    EXPECT_EQ(bitmap.GetPixel(3, 9), RGB(0, 0, 255));
    EXPECT_EQ(bitmap.GetPixel(5, 15), RGB(0, 0, 255));
    EXPECT_EQ(bitmap.GetPixel(7, 9), RGB(255, 255, 255));
    EXPECT_EQ(bitmap.GetPixel(3, 17), RGB(255, 255, 255));
}

TEST(UiScrollBarTest, PositionsStayInsideTheirRangesAndFramesTakeStatusMessages)
{
    ASSERT_TRUE(InitWidgetLayer());
    CWnd wnd;
    ASSERT_TRUE(wnd.Create(nullptr, "W", WS_OVERLAPPEDWINDOW, CRect(0, 0, 100, 100), nullptr, 0));
    wnd.SetScrollRange(SB_VERT, 0, 50);
    // The answer is the position before the call, 0, while 80 itself is cut to the upper end, 50.
    EXPECT_EQ(wnd.SetScrollPos(SB_VERT, 80), 0);
    EXPECT_EQ(wnd.GetScrollPos(SB_VERT), 50);
    // Narrowing the range moves a position that no longer fits: 50 becomes 20 without a call to
    // set it.
    wnd.SetScrollRange(SB_VERT, 0, 20);
    EXPECT_EQ(wnd.GetScrollPos(SB_VERT), 20);
    EXPECT_EQ(wnd.GetScrollPos(SB_HORZ), 0);
    // Range and position are kept whether or not a bar is on the window; so far they were set with
    // none shown.
    EXPECT_FALSE(wnd.IsScrollBarShown(SB_VERT));
    wnd.EnableScrollBarCtrl(SB_VERT, TRUE);
    EXPECT_TRUE(wnd.IsScrollBarShown(SB_VERT));
    // 7 names neither of the window's two bars, and the answer is no instead of a look beyond
    // them.
    EXPECT_FALSE(wnd.IsScrollBarShown(7));

    // The user's bar stands at the right edge; its actions come to the
    // window as scroll messages, and the window decides the position.
    auto* vertical = WidgetOf(&wnd)->findChild<QScrollBar*>();
    ASSERT_NE(vertical, nullptr);
    EXPECT_TRUE(vertical->isVisibleTo(WidgetOf(&wnd)));
    // The window is 100 pixels wide, so 99 is its last column.
    EXPECT_EQ(vertical->geometry().right(), 99);
    EXPECT_EQ(vertical->value(), 20);
    class ScrollRecorder : public CWnd {
    public:
        std::vector<WPARAM> seen;
        void OnVScroll(UINT code, UINT pos, CWnd*) override
        {
            // Code and position are packed as in the wParam of a scroll message, the position in
            // the upper half, so one number holds both.
            seen.push_back(code | (pos << 16));
            // The window settles on 5 whatever was asked, which separates a bar that follows the
            // window from one that follows the user's action.
            SetScrollPos(SB_VERT, 5);
        }
    };
    ScrollRecorder user;
    ASSERT_TRUE(user.Create(nullptr, "U", WS_OVERLAPPEDWINDOW, CRect(0, 0, 100, 80), nullptr, 0));
    user.SetScrollRange(SB_VERT, 0, 40);
    user.EnableScrollBarCtrl(SB_VERT, TRUE);
    auto* userBar = WidgetOf(&user)->findChild<QScrollBar*>();
    ASSERT_NE(userBar, nullptr);
    // A page from 0 asks for position 10, and going to the minimum asks for 0. The window answers
    // 5 both times, and 5 is what the bar must show in the end.
    userBar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    userBar->triggerAction(QAbstractSlider::SliderToMinimum);
    EXPECT_EQ(user.seen, (std::vector<WPARAM>{SB_PAGEDOWN | (10u << 16), SB_TOP}));
    EXPECT_EQ(userBar->value(), 5);
    user.EnableScrollBarCtrl(SB_VERT, FALSE);
    EXPECT_FALSE(userBar->isVisibleTo(WidgetOf(&user)));

    // The owner is known by handle: gone with its window.
    auto owner = std::make_unique<CWnd>();
    ASSERT_TRUE(owner->Create(nullptr, "O", WS_OVERLAPPEDWINDOW, CRect(0, 0, 10, 10), nullptr, 0));
    wnd.SetOwner(owner.get());
    EXPECT_EQ(wnd.GetOwner(), owner.get());
    owner->DestroyWindow();
    // The owner object is still alive here and only its window is gone, which a stored pointer
    // could not have told.
    EXPECT_EQ(wnd.GetOwner(), nullptr);

    auto* frame = new CFrameWnd; // deletes itself with its window
    ASSERT_TRUE(frame->Create(nullptr, "Frame", WS_OVERLAPPEDWINDOW, CRect(0, 0, 200, 100), nullptr, 0));
    CStatusBar bar;
    ASSERT_TRUE(bar.Create(frame));
    const UINT panes[] = {ID_SEPARATOR};
    bar.SetIndicators(panes, 1);
    // The text's address travels as a number in lParam. The message is sent, not posted, so it is
    // used before the call returns.
    frame->SendMessage(WM_SETMESSAGESTRING, 0, reinterpret_cast<LPARAM>("Ready to draw"));
    EXPECT_EQ(bar.GetPaneText(0), "Ready to draw");
    frame->DestroyWindow();
}

TEST(UiToolTipTest, AToolShowsItsTextAfterTheWaitAndHidesAgain)
{
    ASSERT_TRUE(InitWidgetLayer());
    FakeClock clock;
    CWnd wnd;
    ASSERT_TRUE(wnd.Create(nullptr, "W", WS_OVERLAPPEDWINDOW, CRect(0, 0, 100, 100), nullptr, 0));
    CToolTipCtrl tip;
    ASSERT_TRUE(tip.Create(&wnd));
    const CRect area(10, 10, 50, 50);
    ASSERT_TRUE(tip.AddTool(&wnd, "Left half", &area, 1));
    tip.SetDelayTime(TTDT_INITIAL, 300);
    tip.SetDelayTime(TTDT_AUTOPOP, 1000);
    // The mouse is played by hand. The position is packed as in a mouse message, y in the upper
    // and x in the lower half, and passed on as a window would do before handling it.
    auto move = [&](int x, int y, UINT message = WM_MOUSEMOVE) {
        MSG msg;
        msg.hwnd = wnd.GetSafeHwnd();
        msg.message = message;
        msg.lParam = LPARAM((y << 16) | x);
        tip.RelayEvent(&msg);
    };
    // The tool tip's waits run on the pump's timers in fake time, so both steps are needed: the
    // clock makes a timer due, and the pump lets it fire.
    auto wait = [&](unsigned ms) {
        clock.Advance(ms);
        PumpWindowMessages();
    };
    move(70, 70); // outside the tool
    wait(400);
    EXPECT_FALSE(tip.IsTipShown());
    move(20, 20);
    wait(250);
    EXPECT_FALSE(tip.IsTipShown());
    // 250 and 60 ms make 310, which passes the wait of 300 counted from the entry into the tool.
    // Had this move started the wait again, 60 ms would not be enough.
    move(25, 20); // still the same tool: the wait goes on
    wait(60);
    EXPECT_TRUE(tip.IsTipShown());
    EXPECT_EQ(tip.GetTipText(), "Left half");
    wait(1000);
    EXPECT_FALSE(tip.IsTipShown());

    // A press hides it; an inactive control shows nothing.
    move(70, 70);
    // The mouse left the tool and comes back, which counts as a new entry, so the full 300 ms run
    // again.
    move(20, 20);
    wait(300);
    ASSERT_TRUE(tip.IsTipShown());
    move(20, 20, WM_LBUTTONDOWN);
    EXPECT_FALSE(tip.IsTipShown());
    tip.Activate(FALSE);
    move(30, 30);
    // The time is far beyond the wait of 300 ms, so a missing tip is due to the control being
    // inactive and not to a wait still running.
    wait(2000);
    EXPECT_FALSE(tip.IsTipShown());
}

TEST(UiWindowLifetimeTest, DeletingAParentWindowObjectBeforeItsChildLeavesTheChildWindowless)
{
    ASSERT_TRUE(InitWidgetLayer());
    for (bool childFirst : {false, true}) {
        SCOPED_TRACE(childFirst ? "child deleted first" : "parent deleted first");
        // Both objects are held by pointers, so that the test can delete them in either order,
        // which two locals would not allow.
        auto parent = std::make_unique<CWnd>();
        ASSERT_TRUE(parent->Create(nullptr, "parent", 0, CRect(0, 0, 100, 80), nullptr, 0));
        auto child = std::make_unique<CEdit>();
        ASSERT_TRUE(child->Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 40), parent.get(), 7));
        if (childFirst)
            child.reset();
        // The window of the child goes with that of its parent. The child's object may still be
        // alive, and must have lost its handle, so that its own deletion does not reach for a
        // window that is gone.
        parent.reset();
        if (child)
            EXPECT_FALSE(child->GetSafeHwnd());
        child.reset();
        // Flushed inside the loop, so that a deletion still pending runs in the round that caused
        // it.
        FlushDeferredDeletes();
    }
}

// A key that the application's PreTranslateMessage takes to destroy the
// window it is for (as a key closes the splash window) is not delivered to
// the widget that is gone: the widget outlives the key's delivery.
TEST(UiWindowLifetimeTest, AWindowDestroyedByTheApplicationBeforeItsKeyOutlivesTheKey)
{
    struct ClosingApp : CWinApp {
        CWnd* target = nullptr;
        BOOL PreTranslateMessage(MSG* msg) override
        {
            // The window goes while its key is on the way to it. FALSE then says that the message
            // was not used up, so the delivery goes on to a widget whose window no longer exists.
            if (msg->message == WM_KEYDOWN && target && msg->hwnd == target->GetSafeHwnd())
                target->DestroyWindow();
            return FALSE;
        }
    };
    ASSERT_TRUE(InitWidgetLayer());
    ClosingApp app;
    CWnd wnd;
    ASSERT_TRUE(wnd.Create(nullptr, "closing", WS_VISIBLE, CRect(0, 0, 100, 80), nullptr, 0));
    app.target = &wnd;
    // The pointer turns null by itself when the widget is deleted, so it can be asked after a
    // deletion, where a plain pointer could not.
    QPointer<QWidget> widget = WidgetOf(&wnd);
    ASSERT_TRUE(widget);
    QTest::keyClick(widget.data(), Qt::Key_Escape);
    EXPECT_FALSE(wnd.IsWindow());
    // The window's handle is gone at once, the widget only with the flush, after the key has been
    // delivered.
    FlushDeferredDeletes();
    EXPECT_FALSE(widget);
}

// A child whose destruction destroys and frees a sibling (as an edit takes
// its overlaid editor with it) is safe while their parent goes: the parent
// does not reach the freed sibling.
TEST(UiWindowLifetimeTest, AChildThatTakesASiblingWithItGoesWithItsParent)
{
    struct Owning : CWnd {
        std::unique_ptr<CWnd> sibling;
        BOOL DestroyWindow() override
        {
            // The sibling is destroyed and freed before the window itself goes, so whoever walks
            // through the parent's children loses one he has not reached yet.
            if (sibling)
                sibling->DestroyWindow();
            sibling.reset();
            return CWnd::DestroyWindow();
        }
    };
    ASSERT_TRUE(InitWidgetLayer());
    CWnd parent;
    ASSERT_TRUE(parent.Create(nullptr, "parent", 0, CRect(0, 0, 100, 80), nullptr, 0));
    Owning first;
    ASSERT_TRUE(first.Create(nullptr, "first", WS_CHILD, CRect(0, 0, 10, 10), &parent, 1));
    first.sibling = std::make_unique<CWnd>();
    // The sibling is a child of the same parent and was made after its holder, so the parent has
    // both among its children when it starts to destroy them.
    ASSERT_TRUE(first.sibling->Create(nullptr, "second", WS_CHILD, CRect(0, 0, 10, 10), &parent, 2));
    EXPECT_TRUE(parent.DestroyWindow());
    EXPECT_FALSE(first.IsWindow());
    EXPECT_EQ(first.sibling, nullptr);
    FlushDeferredDeletes();
}

TEST_F(UiLayerTest, APartOfABitmapBecomesTheWholeImageCutThere)
{
    // At 1 and 4 bits several pixels share a byte, so a part that starts at x = 3 begins in the
    // middle of one. At 8 bits each pixel has its own.
    for (const int bits : {1, 4, 8}) {
        SCOPED_TRACE(bits);
        Dib dib = Dib::Create(13, 7, bits);
        ASSERT_FALSE(dib.IsNull());
        for (uint32_t i = 0; i < dib.GetColorCount(); ++i) {
            RGBQUAD c;
            // Green alone differs for each of up to 256 entries, so no two colours are the same
            // and a wrong index cannot go unseen.
            c.rgbRed = BYTE(i * 7), c.rgbGreen = BYTE(255 - i), c.rgbBlue = BYTE(i * 13 + 1);
            dib.SetColor(i, c);
        }
        // The pattern differs from byte to byte and from row to row, so a cut shifted by a row or
        // a few pixels changes the picture.
        for (uint64_t i = 0; i < dib.GetPixelBytes(); ++i)
            dib.GetBits()[i] = uint8_t(i * 37 + 11);
        const QImage whole = QImageFromDib(dib);
        ASSERT_EQ(whole.size(), QSize(13, 7));
        // The points take in corners and the middle. They are compared with a second way of
        // reading a pixel, so the whole image is known to be right before parts are measured
        // against it.
        for (const auto& [x, y] : {std::pair{0, 0}, {12, 0}, {5, 3}, {12, 6}}) {
            const RGBQUAD c = ImagingPixelColor(dib, x, y);
            EXPECT_EQ(whole.pixel(x, y), qRgb(c.rgbRed, c.rgbGreen, c.rgbBlue)) << x << "," << y;
        }
        // The parts are the whole picture, a piece from its middle, the single pixel in the last
        // corner and part of one row.
        for (const QRect& part : {QRect(0, 0, 13, 7), QRect(3, 2, 5, 4), QRect(12, 6, 1, 1), QRect(1, 0, 9, 1)})
            EXPECT_EQ(QImageFromDib(dib, part), whole.copy(part));
        // From column 10 four columns would reach 14 of 13. The answer is an empty image, not a
        // narrower one.
        EXPECT_TRUE(QImageFromDib(dib, QRect(10, 5, 4, 3)).isNull());
    }
}

namespace {

// A window whose paint handler, half-way through, hides itself, has its
// sibling redrawn, waits in the pump (as a progress dialog or a message
// box does) and shows itself again, then draws on.
class UiPaintPumper : public CWnd {
public:
    void OnPaint() override
    {
        CPaintDC dc(this);
        dc.FillSolidRect(CRect(0, 0, 20, 20), RGB(255, 0, 0));
        // Only the first paint waits. Without this guard each repaint would hide and show the
        // window again, which asks for another repaint, and the paints would not end.
        if (!pumped) {
            pumped = true;
            ShowWindow(SW_HIDE);
            if (sibling) {
                // The sibling asks to be painted at once, in the midst of this paint, and may not
                // disturb it.
                sibling->Invalidate();
                sibling->UpdateWindow();
            }
            GetParent()->Invalidate();
            for (int i = 0; i < 5; ++i)
                PumpWindowMessages();
            ShowWindow(SW_SHOW);
        }
        // This part is drawn after the wait, with the context made before it. RGBQUAD starts with
        // blue, so the first colour of the table is blue and sets the square apart from the red
        // one.
        Dib dib = Dib::Create(4, 4, 8);
        dib.SetColor(0, RGBQUAD{255, 0, 0, 0});
        dc.StretchDIBits(20, 0, 20, 20, 0, 0, 4, 4, dib);
        ++paints;
    }
    CWnd* sibling = nullptr;
    bool pumped = false;
    int paints = 0;
};

class UiPaintPlain : public CWnd {
public:
    void OnPaint() override
    {
        CPaintDC dc(this);
        // Green occurs in neither square of the other window, so a mix-up of the two would show.
        dc.FillSolidRect(CRect(0, 0, 40, 20), RGB(0, 255, 0));
        ++paints;
    }
    int paints = 0;
};

} // namespace

// Waiting for the user, or for a long task, while a window paints repaints
// nothing of its window until the paint is over: the paint keeps drawing,
// and what waited is painted afterwards.
TEST(UiPaintTest, APaintThatWaitsInThePumpDrawsOnAndTheWindowIsPaintedAfter)
{
    ASSERT_TRUE(InitWidgetLayer());
    CWinApp app;
    CWnd host;
    ASSERT_TRUE(host.Create(nullptr, "host", 0, CRect(0, 0, 120, 60), nullptr, 0));
    UiPaintPumper pumper;
    UiPaintPlain plain;
    ASSERT_TRUE(pumper.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 30), &host, 1));
    ASSERT_TRUE(plain.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(60, 0, 110, 30), &host, 2));
    pumper.sibling = &plain;
    QWidget* top = WidgetOf(&host);
    top->show();
    // Windows are painted once they are on the screen, so the test waits until this one is.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(top));
    // The second paint comes at its own time. The loop ends as soon as it has come and gives up
    // after ten rounds, so a missing one fails the check below instead of hanging the test.
    for (int i = 0; i < 10 && pumper.paints < 2; ++i) {
        QApplication::processEvents();
        QTest::qWait(10);
    }
    EXPECT_TRUE(pumper.pumped);
    EXPECT_GE(pumper.paints, 2) << "painted again once shown";
    EXPECT_GE(plain.paints, 1);
    // The picture is taken from the screen. Asking the widget for its picture would paint it
    // afresh and hide what the interrupted paint left there.
    const QImage shot = top->screen()->grabWindow(top->winId()).toImage();
    const QPoint at = WidgetOf(&pumper)->mapTo(top, QPoint(0, 0));
    // The first point lies in the red square drawn before the wait, the next in the blue one drawn
    // after it, which covers 20 to 40 across.
    EXPECT_EQ(shot.pixelColor(at + QPoint(5, 5)), QColor(255, 0, 0));
    EXPECT_EQ(shot.pixelColor(at + QPoint(30, 5)), QColor(0, 0, 255));
    const QPoint other = WidgetOf(&plain)->mapTo(top, QPoint(0, 0));
    EXPECT_EQ(shot.pixelColor(other + QPoint(5, 5)), QColor(0, 255, 0));
    host.DestroyWindow();
    FlushDeferredDeletes();
}

namespace {

// A window whose paint handler, the first time, does what would wait: it
// pumps (for a message, a key and a timer that wait), asks a question,
// tells a notice and runs a dialog.
class UiPaintWaiter : public CWnd {
public:
    void OnPaint() override
    {
        CPaintDC dc(this);
        dc.FillSolidRect(CRect(0, 0, 20, 20), RGB(255, 0, 0));
        if (waited || !wait)
            return;
        // Marked before the call, so a paint that came in the midst of the wait would not start it
        // again.
        waited = true;
        wait();
    }
    std::function<void()> wait;
    bool waited = false;
};

// The keys that reach an object, and whether a paint ran at the time.
class UiPaintKeys : public QObject {
public:
    bool event(QEvent* e) override
    {
        // Key presses alone are noted and taken as handled; other events go their usual way.
        if (e->type() != QEvent::KeyPress)
            return QObject::event(e);
        inPaint.push_back(IsPaintActive());
        return true;
    }
    std::vector<bool> inPaint;
};

} // namespace

// A paint waits for nothing: the user's key, a posted message and a due
// timer wait until it is over, whichever pump it calls; a question takes
// its default answer, a notice is shown afterwards, a dialog is not run.
TEST_F(UiLayerTest, APaintWaitsForNothingAndWhatWaitedComesAfterIt)
{
    AddResourceText(kNameDialog);
    MessageBoxHandler beforeBox = SetMessageBoxHandler({});
    ModalDialogHandler beforeModal = SetModalDialogHandler({});
    // The interactive handlers are the ones under test here: outside a paint they would put real
    // boxes on the screen.
    UseInteractiveDialogs();
    UiPaintWaiter painter;
    ASSERT_TRUE(painter.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 30), &wnd_, 1));
    UiPaintKeys keys;
    CDialog name(901);
    int question = 0, notice = 0, dialog = 0;
    std::vector<std::string> logInPaint;
    int windowsInPaint = 0;
    painter.wait = [&] {
        wnd_.PostMessage(WM_USER + 3, 30);
        // The event queue takes the event over and deletes it after its delivery, so it must come
        // from new.
        QCoreApplication::postEvent(&keys, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, "\x1b"));
        wnd_.SetTimer(9, 0);
        // Each way to pump is tried, as any of them could let the waiting key, message or timer
        // through.
        PumpWindowMessages();
        PumpWaitingMessages(0);
        PumpWaitingMessages(3);
        PumpMessages();
        // The second of Yes and No is the default here, so the answer expected without a box is
        // No.
        question = AfxMessageBox("Save the changes?", MB_YESNO | MB_DEFBUTTON2);
        notice = AfxMessageBox("The glyph file is missing.", MB_OK);
        dialog = name.DoModal();
        for (QWidget* w : QApplication::topLevelWidgets())
            windowsInPaint += w->isVisible() && w != WidgetOf(&wnd_) ? 1 : 0;
        // The log is copied while the paint is still running. Read afterwards, it could no longer
        // tell what came during the paint.
        logInPaint = wnd_.log;
    };
    // The boxes shown, answered as they come, and whether a paint ran.
    std::vector<std::pair<std::string, bool>> boxes;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            boxes.emplace_back(box->text().toStdString(), IsPaintActive());
            // One button marks the notice, more the question. The question should not appear, but
            // if it does, it is answered, so the test fails by its list and does not wait for a
            // user.
            box->button(box->buttons().size() == 1 ? QMessageBox::Ok : QMessageBox::No)->click();
        } else if (name.IsWindow() && WidgetOf(&name)->isVisible()) {
            boxes.emplace_back("dialog", IsPaintActive());
            name.EndDialog(IDCANCEL);
        }
    });
    closer.start(10);
    QWidget* top = WidgetOf(&wnd_);
    top->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(top));
    // repaint() paints within the call, so the handler and all its waiting are over when the loop
    // looks at the flag.
    for (int i = 0; i < 10 && !painter.waited; ++i)
        WidgetOf(&painter)->repaint();
    ASSERT_TRUE(painter.waited);
    EXPECT_TRUE(logInPaint.empty());
    EXPECT_TRUE(keys.inPaint.empty());
    EXPECT_EQ(question, IDNO);
    EXPECT_EQ(notice, IDOK);
    EXPECT_EQ(dialog, IDCANCEL);
    // The windows were counted during the paint, where neither box nor dialog may have been
    // visible.
    EXPECT_EQ(windowsInPaint, 0);

    // The notice has been answered with OK but has not been shown yet; the pumps below bring it
    // up.
    EXPECT_TRUE(boxes.empty());

    // Afterwards: the key, the message, the timer and the notice.
    for (int i = 0; i < 5; ++i)
        PumpWindowMessages();
    closer.stop();
    // The key arrived once, and not while a paint was running.
    EXPECT_EQ(keys.inPaint, std::vector<bool>{false});
    EXPECT_EQ(wnd_.log, (std::vector<std::string>{"msg 3 30", "timer 9"}));
    // The notice alone is made up for. The question and the dialog were settled by their default
    // answers and do not come up later.
    EXPECT_EQ(boxes, (std::vector<std::pair<std::string, bool>>{{"The glyph file is missing.", false}}));
    wnd_.KillTimer(9);
    // The handlers are shared by the whole process, so the test's own have to be back before other
    // tests show a dialog.
    SetMessageBoxHandler(beforeBox);
    SetModalDialogHandler(beforeModal);
}
