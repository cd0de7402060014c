// The main frame: its options between runs, its bars, panes and notice, and
// the small controls it is made of.
#include "docmodel/EditionTexts.h"
#include "platform/base/Profile.h"
#include "platform/base/ResourceStrings.h"
#include "platform/ui/Bars.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/Icons.h"
#include "platform/ui/MessageLoop.h"
#include "platform/ui/QtWindow.h"
#include "platform/ui/Resources.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/Globals.h"
#include "terminals/Terminal.h"
#include "tests/support/CurrentModel.h"
#include "tests/support/FakeClock.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TestProject.h"
#include "tests/support/TestTerminal.h"
#include "tests/support/WidgetTest.h"
#include "ui/editors/GraphCommands.h"
#include "ui/editors/Toolboxes.h"
#include "ui/framework/CColorSelectButton.h"
#include "ui/framework/CDiaColor.h"
#include "ui/framework/COemCharComboBox.h"
#include "ui/framework/CPaletteBar.h"
#include "ui/framework/CProgressBar.h"
#include "ui/sheets/CColorSelect.h"
#include "ui/shell/Accessors.h"
#include "ui/shell/CMainFrame.h"
#include "ui/shell/CViewBlockList.h"
#include "ui/shell/CZPMdiChildWnd.h"
#include "ui/shell/CZPWinDoc.h"
#include "ui/shell/ShellCommands.h"
#include "ui/shell/ShellImages.h"
#include "ui/shell/ViewManager.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QMainWindow>
#include <QMenuBar>
#include <QTest>

namespace {

// Fixture for the tests that run the whole program. The members are built before the constructor
// body runs, so the project environment already stands when the profile key is set. Runs started
// within one test share that profile, which is how one run can read what an earlier one wrote.
class MainFrameTest : public ::testing::Test {
protected:
    MainFrameTest() { SetProfileKey(GetBrandString(18), "Panelforge"); }

    FakeClock clock_;
    TestProjectEnvironment env_;
};

const char* const kGeneral = "General";

TEST_F(MainFrameTest, FirstStartTakesTheDefaultsAndTheBlockListSettingPicksTheFirstView)
{
    {
        // The run has a block of its own, so it has ended before the profile is changed below and
        // the second run starts.
        ProgramRun run;
        ASSERT_TRUE(run.Start());
        CMainFrame* frame = GetMainFrame();
        ASSERT_NE(frame, nullptr);
        for (int option : {frame->m_ShowGraphicBlockPalette, frame->m_ShowTextBlockPalette, frame->m_ShowAlignPalette,
                           frame->m_ShowDiagramPalette, frame->m_ShowSymbolEditorPalette, frame->m_ShowToolTips})
            EXPECT_EQ(option, 1);
        EXPECT_EQ(frame->m_MDIMaximized, 0);
        EXPECT_EQ(frame->m_BlockListAsDefault, 0);
        // Without "Use block list" a project window opens on the block
        // manager, and the window is of the block manager's kind.
        ASSERT_NE(CRuntimeClass::FromName("CViewBlockDiagram"), nullptr);
        EXPECT_EQ(run.FirstViewKind(), VIEW_BLOCK_DIAGRAM);
        // The pending kind has to be set before the project is made, since the new project window
        // opens with it. The kind just checked is handed on, so the window follows the program's
        // own choice.
        SetPendingViewKind(run.FirstViewKind());
        run.NewProject();
        auto* child = static_cast<CZPMdiChildWnd*>(GetActiveChildFrame());
        ASSERT_NE(child, nullptr);
        EXPECT_EQ(child->GetViewKind(), VIEW_BLOCK_DIAGRAM);
        EXPECT_TRUE(child->GetActiveView()->IsKindOf(CRuntimeClass::FromName("CViewBlockDiagram")));
        EXPECT_EQ(GetIconResourceId(GetWindowIcon(child)), UINT(IDI_BLOCK_DIAGRAM));
        // The bars stand where the frame put them: the tool bars docked and
        // shown, the palettes floating and hidden until an editor wants them.
        EXPECT_TRUE(frame->GetStandardBar().IsVisible());
        EXPECT_FALSE(frame->GetStandardBar().IsFloating());
        EXPECT_TRUE(frame->GetGraphicPalette().IsFloating());
        EXPECT_FALSE(frame->GetGraphicPalette().IsVisible());
        // Looking the bar up by its id must lead to the very object the accessor returns, hence
        // the comparison of addresses.
        EXPECT_EQ(frame->GetControlBar(IDW_LANGUAGE_BAR), &frame->GetLanguageBar());
        EXPECT_EQ(frame->GetPatternCombo().GetCount(), 2);
        // Entry 9 reads "10", one more than its index.
        EXPECT_EQ(frame->GetLineWidthCombo().GetLBText(9), CString("10"));
        for (int i = 0; i < 3; ++i)
            EXPECT_NE(frame->GetCursor(i), nullptr);
    }
    // Options are read when the program starts, so the entry is written between the runs. The
    // single change from 0 to 1 moves the first view from the block manager to the block list.
    WriteProfileInt(kGeneral, "BlockListAsDefault", 1);
    ProgramRun run;
    ASSERT_TRUE(run.Start());
    EXPECT_EQ(GetMainFrame()->m_BlockListAsDefault, 1);
    EXPECT_EQ(run.FirstViewKind(), VIEW_BLOCK_LIST);
}

TEST_F(MainFrameTest, CloseWritesTheLayoutThatTheNextStartReadsEvenWhenTheCloseIsCancelled)
{
    // Pairs a profile entry with the frame member it stores, so one table drives the flipping, the
    // check after the close and the check after the next start.
    struct Option {
        const char* entry;
        int CMainFrame::*member;
    };
    const Option options[] = {
        {"ShowGraphicBlockPalette", &CMainFrame::m_ShowGraphicBlockPalette},
        {"ShowTextBlockPalette", &CMainFrame::m_ShowTextBlockPalette},
        {"ShowAlignPalette", &CMainFrame::m_ShowAlignPalette},
        {"ShowDiagramPalette", &CMainFrame::m_ShowDiagramPalette},
        {"MDIMaximized", &CMainFrame::m_MDIMaximized},
        {"ShowBackgroundBlock", &CMainFrame::m_ShowBackgroundBlock},
        {"ShowTerminalAround", &CMainFrame::m_ShowTerminalAround},
        {"ReUseIndex", &CMainFrame::m_ReUseIndex},
        {"ShowToolTips", &CMainFrame::m_ShowToolTips},
        {"ShowSymbolEditorPalette", &CMainFrame::m_ShowSymbolEditorPalette},
        {"BlockListAsDefault", &CMainFrame::m_BlockListAsDefault},
        {"UseOemFont", &CMainFrame::m_UseOemFont},
    };
    {
        ProgramRun run;
        ASSERT_TRUE(run.Start());
        CMainFrame* frame = GetMainFrame();
        // Flipping the loaded value makes each option differ from what a first start gives:
        // m_ShowToolTips goes from 1 to 0, m_MDIMaximized from 0 to 1. An entry that was not saved
        // could otherwise pass unnoticed, because the default would come back.
        for (const Option& o : options)
            frame->*o.member = (frame->*o.member) ? 0 : 1;
        // Set to a value worth saving, so that the missing entry checked below proves the close
        // leaves this option out.
        frame->m_DisableSizeWarnings = 1;
        frame->ShowControlBar(&frame->GetLanguageBar(), FALSE, FALSE);
        // The arguments are left, top, width and height, while the profile holds the corners: 30 +
        // 500 = 530 and 40 + 400 = 440.
        frame->MoveWindow(30, 40, 500, 400);
        // A modified project: the save question is answered Cancel.
        run.NewProject();
        // The answer must be queued before WM_CLOSE is sent, because the question comes up while
        // SendMessage is still running.
        ScriptedUser user;
        user.Answer(IDCANCEL);
        frame->SendMessage(WM_CLOSE);
        ASSERT_EQ(GetMainFrame(), frame) << "the close was cancelled";
        ASSERT_EQ(user.Shown().size(), 1u);
        // The fallback of -1 can't be an option's value here, as the flip leaves 0 or 1. A missing
        // entry therefore fails the comparison.
        for (const Option& o : options)
            EXPECT_EQ(GetProfileInt(kGeneral, o.entry, -1), frame->*o.member) << o.entry;
        // Read at creation only, never written.
        EXPECT_EQ(GetProfileInt(kGeneral, "DisableSizeWarnings", -1), -1);
        CRect desktop = GetDesktopRect();
        EXPECT_EQ(GetProfileString(kGeneral, "ScreenSize"), FormatString("%d,%d", desktop.right, desktop.bottom));
        EXPECT_EQ(GetProfileString(kGeneral, "AppWindow"), CString("30,40,530,440"));
        EXPECT_EQ(GetProfileInt(kGeneral, "Maximized", -1), 0);
        EXPECT_EQ(GetProfileInt(kGeneral, "ShowToolBar", -1), 1);
        EXPECT_EQ(GetProfileInt(kGeneral, "ShowToolBarController", -1), 1);
        EXPECT_EQ(GetProfileInt(kGeneral, "ShowToolBarLanguage", -1), 0);
        EXPECT_EQ(GetProfileInt(kGeneral, "ShowStatusBar", -1), 1);
        EXPECT_FALSE(GetProfileString("BarState4", "Layout").IsEmpty());
        // The script object is destroyed before the run, being declared after it. Clearing the
        // flag leaves nothing to save by the time the run ends without a script.
        GetActiveChildDocument()->SetModifiedFlag(FALSE);
    }
    ProgramRun second;
    ASSERT_TRUE(second.Start());
    CMainFrame* frame = GetMainFrame();
    // The expected values come from the profile, which the first block has already compared with
    // the flipped members. Together the two loops cover the way out and the way back.
    for (const Option& o : options)
        EXPECT_EQ(frame->*o.member, GetProfileInt(kGeneral, o.entry, -1)) << o.entry;
    CRect rect;
    frame->GetWindowRect(rect);
    EXPECT_EQ(rect, CRect(30, 40, 530, 440));
    // The saved bar layout comes back at the first menu rebuild; until then
    // the frame's own.
    EXPECT_TRUE(frame->LoadBarState("BarState4"));
    EXPECT_FALSE(frame->GetLanguageBar().IsVisible());
}

TEST_F(MainFrameTest, TheStatusPanesFollowTheCurrentProject)
{
    // The used size is rounded to the nearest kB with an exact half going down: 1536 bytes are 1.5
    // kB and show as 1, while 1537 show as 2. The total is 65536 / 1024 = 64.
    EXPECT_EQ(FormatSizePane(1536, 65536), CString("Size: 1/64 kB "));
    EXPECT_EQ(FormatSizePane(1537, 65536), CString("Size: 2/64 kB "));
    // The total is cut, not rounded: 1023 bytes show as 0 although they are almost 1 kB.
    EXPECT_EQ(FormatSizePane(0, 1023), CString("Size: 0/0 kB "));

    ProgramRun run;
    ASSERT_TRUE(run.Start());
    CMainFrame* frame = GetMainFrame();
    CIconStatusBar& bar = frame->GetStatusBar();
    // Panes are found by their command id, since texts, styles and tips are then asked for by
    // index.
    const int size = bar.CommandToIndex(ID_INDICATOR_SIZE);
    const int terminal = bar.CommandToIndex(ID_INDICATOR_TERMINAL);
    const int mx = bar.CommandToIndex(ID_INDICATOR_MXCHANGE);
    ASSERT_EQ(bar.GetCount(), 6);
    EXPECT_EQ(mx, 5);
    // Sending the idle message directly refreshes the panes at once, without waiting for the
    // message loop to become idle.
    frame->SendMessage(WM_IDLEUPDATECMDUI);
    EXPECT_EQ(bar.GetPaneText(size), CString(""));
    EXPECT_EQ(bar.GetPaneText(terminal), CString(""));
    // Without a document the MXChange pane is disabled and has no tip.
    EXPECT_TRUE(bar.GetPaneStyle(mx) & SBPS_DISABLED);

    run.NewProject();
    frame->SendMessage(WM_IDLEUPDATECMDUI);
    DProject* project = GetProject();
    ASSERT_NE(project, nullptr);
    // The expected text comes from the formatter checked above, so this line tests which numbers
    // reach the pane and not how they are written.
    EXPECT_EQ(bar.GetPaneText(size), FormatSizePane(project->GetSize(), project->GetTerminal()->GetMemorySize()));
    CString name;
    CString driver;
    // The call fills both strings, but the pane and its tip carry the name alone.
    project->GetDriverDescription(name, driver, 1);
    EXPECT_EQ(bar.GetPaneText(terminal), name);
    EXPECT_EQ(bar.GetTipText(terminal), name);
    UINT id = 0;
    UINT style = 0;
    int width = 0;
    bar.GetPaneInfo(terminal, id, style, width);
    // The text is measured with a device context of the bar itself, and the pane's width must
    // equal the result exactly, with no margin added.
    CClientDC dc(&bar);
    EXPECT_EQ(width, dc.GetTextExtent(name).cx) << "the pane fits its text";
}

// The pixels of the MXChange pane drawn into a bitmap.
QImage drawLinkPane(CIconStatusBar& bar, int index)
{
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(nullptr, 24, 24);
    // A white ground lets the callers tell drawn pixels from untouched ones: whatever DrawItem
    // leaves alone stays white.
    bitmap.Impl()->image.fill(Qt::white);
    {
        // The device context ends with this block, so the drawing is finished before the image is
        // returned.
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        dc.SelectObject(&bitmap);
        bar.DrawItem(&dc, index, CRect(0, 0, 24, 24));
    }
    return bitmap.Impl()->image;
}

TEST_F(MainFrameTest, TheLinkPaneShowsTheLinkStateAndNothingWhileDisabled)
{
    ProgramRun run;
    ASSERT_TRUE(run.Start());
    CMainFrame* frame = GetMainFrame();
    CIconStatusBar& bar = frame->GetStatusBar();
    const int mx = bar.CommandToIndex(ID_INDICATOR_MXCHANGE);
    // No project is open, so the pane would be disabled and draw nothing. The style is set by
    // hand, and no idle update follows that could disable it again.
    bar.SetPaneStyle(mx, SBPS_OWNERDRAW);
    frame->SetMXChangeIcon(1);
    QImage online = drawLinkPane(bar, mx);
    frame->SetMXChangeIcon(0);
    QImage offline = drawLinkPane(bar, mx);
    EXPECT_NE(online, offline);
    EXPECT_NE(online.pixel(5, 5), QColor(Qt::white).rgb()) << "drawn at the pane's top-left corner";
    // The mask colour stays transparent.
    EXPECT_EQ(offline.pixel(0, 0), QColor(Qt::white).rgb());
    bar.SetPaneStyle(mx, SBPS_OWNERDRAW | SBPS_DISABLED);
    QImage none = drawLinkPane(bar, mx);
    // The comparison image takes over the size and format of the drawn one, because images of
    // different formats do not compare as equal.
    QImage white(24, 24, none.format());
    white.fill(Qt::white);
    EXPECT_EQ(none, white);
}

// Pixels of a strong red (the notice's colour) in a window.
int redPixels(const QImage& image, int* top = nullptr, int* bottom = nullptr)
{
    int count = 0;
    // The bounds start crossed, so the first match sets both. With no red pixel at all, top comes
    // back as the image height and bottom as -1.
    int lo = image.height();
    int hi = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            QColor c(image.pixel(x, y));
            // The limits keep out the softened edges of letters: red mixed half and half with
            // white has green and blue near 128 and is not counted.
            if (c.red() >= 230 && c.green() < 60 && c.blue() < 60) {
                ++count;
                lo = std::min(lo, y);
                hi = std::max(hi, y);
            }
        }
    // Both bounds are optional, as a caller may want the count alone.
    if (top)
        *top = lo;
    if (bottom)
        *bottom = hi;
    return count;
}

TEST_F(MainFrameTest, ABetaVersionPaintsItsVersionOnTheEmptyClientArea)
{
    {
        ProgramRun run;
        ASSERT_TRUE(run.Start());
        // The plain version must show no strong red anywhere in the window. That makes a count
        // above 0 in the second run proof of the notice.
        EXPECT_EQ(redPixels(GrabWindow(GetMainFrame())), 0);
    }
    ScratchFolder scratch("pnf-beta-strings");
    const std::string table = scratch.Path("strings.txt");
    // One line of the table is the string's number, a tab and the text. The table has to be loaded
    // before the program starts.
    ScratchFolder::Spit(table, "451\tVersion Beta\n");
    ASSERT_TRUE(LoadTranslatedStringTable(table.c_str()));
    ProgramRun run;
    ASSERT_TRUE(run.Start());
    // The built-in strings are put back right after the start, so later tests don't see the
    // changed table. The window is grabbed after this, so the notice must still appear once the
    // table is reset.
    ResetStringTable();
    CMainFrame* frame = GetMainFrame();
    frame->MoveWindow(0, 0, 900, 700);
    int top = 0;
    int bottom = 0;
    ASSERT_GT(redPixels(GrabWindow(frame), &top, &bottom), 0);
    const int client = frame->GetMDIClientRect().Height();
    // Text of a font one sixth of the client high.
    EXPECT_LE(bottom - top, client / 6 + 1);
    EXPECT_GE(bottom - top, client / 12);
}

TEST_F(MainFrameTest, AMissingCursorFallsBackToTheSystemCursorAfterTwoMessages)
{
    // The regular images are registered first, so that the next line takes the place of the real
    // cursor. In the other order the real one would replace the empty entry.
    RegisterShellImages();
    RegisterCursorResource(IDC_EDITOR_POINT, 32, 32, 0, 0, nullptr);
    ScriptedUser user;
    user.TolerateMessages();
    ProgramRun run;
    // The result is kept and not asserted at once, because a failed ASSERT returns from the test
    // and would skip the restoring call on the next line.
    bool started = run.Start();
    RegisterShellImages(true);
    ASSERT_TRUE(started);
    // The order matters as well as the count: the first message reports the failed load, the
    // second the failed repeat.
    ASSERT_EQ(user.Shown().size(), 2u);
    EXPECT_EQ(user.Shown()[0].text, CString("LoadCursor failed. GetLastError()=716"));
    EXPECT_EQ(user.Shown()[1].text, CString("LoadCursor failed again. GetLastError()=716"));
    // Cursor 1 has become the system cross. Cursor 0 is checked too, to show that one missing
    // image leaves its neighbour as it was.
    EXPECT_EQ(StandardCursorOf(GetMainFrame()->GetCursor(1)), int(IDC_CROSS));
    EXPECT_EQ(StandardCursorOf(GetMainFrame()->GetCursor(0)), 0);
}

TEST_F(MainFrameTest, HiddenToolboxesComeBackWhenTheLastHideIsUndone)
{
    ProgramRun run;
    ASSERT_TRUE(run.Start());
    CMainFrame* frame = GetMainFrame();
    SetPendingViewKind(VIEW_BLOCK_DIAGRAM);
    run.NewProject();
    ASSERT_NE(GetActiveChildFrame(), nullptr);
    ShowBlockManagerToolbox(1);
    EXPECT_TRUE(frame->GetBlockPalette().IsVisible());
    // Hides are counted: two calls need two restores. The first RestoreToolboxes returns 1 and
    // leaves the palette hidden, the second returns 1 and shows it, and a third finds nothing to
    // undo and returns 0.
    HideToolboxes();
    HideToolboxes();
    EXPECT_FALSE(frame->GetBlockPalette().IsVisible());
    EXPECT_EQ(AreToolboxesHidden(), 1);
    ShowBlockManagerToolbox(1);
    EXPECT_FALSE(frame->GetBlockPalette().IsVisible()) << "nothing shows while hides are pending";
    EXPECT_EQ(RestoreToolboxes(), 1);
    EXPECT_FALSE(frame->GetBlockPalette().IsVisible());
    EXPECT_EQ(RestoreToolboxes(), 1);
    EXPECT_TRUE(frame->GetBlockPalette().IsVisible());
    EXPECT_FALSE(frame->GetGraphicPalette().IsVisible()) << "only the active kind's bars";
    EXPECT_EQ(RestoreToolboxes(), 0);
    // A setting that is off keeps its bar hidden.
    frame->m_ShowDiagramPalette = 0;
    // The palette is visible up to here, so the call has to take it away and not merely refrain
    // from showing it, even though it is asked to show.
    ShowBlockManagerToolbox(1);
    EXPECT_FALSE(frame->GetBlockPalette().IsVisible());
    GetActiveChildDocument()->SetModifiedFlag(FALSE);
}

// The captions of a menu's top-level entries, joined by "|".
CString mainFrameMenuCaptions(CMenu* menu)
{
    CString out;
    // A null menu gives an empty string, because the loop condition tests the pointer before
    // asking for the count.
    for (int i = 0; menu && i < menu->GetMenuItemCount(); ++i) {
        CString text;
        // Captions are fetched by position, since a popup has no command id to be found by.
        menu->GetMenuString(UINT(i), text, MF_BYPOSITION);
        out += (i ? "|" : "") + text;
    }
    return out;
}

// The titles the frame's menu bar shows, joined by "|".
CString mainFrameMenuBarTitles(CMainFrame* frame)
{
    CString out;
    // This reads the Qt menu bar and not the CMenu, so it tells what the user sees. Should the
    // frame's widget be no QMainWindow, the cast gives null, the loop gets an empty list and the
    // result is empty.
    auto* window = qobject_cast<QMainWindow*>(WidgetOf(frame));
    for (QAction* action : window ? window->menuBar()->actions() : QList<QAction*>())
        out += CString(out.IsEmpty() ? "" : "|") + action->text().toStdString().c_str();
    return out;
}

TEST_F(MainFrameTest, TheMenuBarHoldsThePopupsOfTheActiveViewKindOnly)
{
    ProgramRun run;
    ASSERT_TRUE(run.Start());
    CMainFrame* frame = GetMainFrame();
    // Pumping lets the frame rebuild its menu. The places below that skip this step look at the
    // menu as it was loaded.
    PumpWindowMessages();
    EXPECT_EQ(frame->GetMenuViewKind(), VIEW_NONE);
    EXPECT_EQ(mainFrameMenuCaptions(frame->GetMenu()), CString("&File|&View|&Options|&Help"));

    SetPendingViewKind(VIEW_BLOCK_LIST);
    run.NewProject();
    auto* list = static_cast<CZPMdiChildWnd*>(GetActiveChildFrame());
    ASSERT_NE(list, nullptr);
    // The document menu as loaded, before its first rebuild: the editor
    // popups stand at 5 to 10.
    CMenu* menu = frame->GetMenu();
    // The 14 entries are the 5 common ones in front, 6 editor popups and the 3 at the tail.
    ASSERT_EQ(menu->GetMenuItemCount(), 14);
    // The handles are noted before the rebuild takes the popups out of the bar. Index 0 stands for
    // place 5, index 5 for place 10.
    HMENU loaded[6];
    for (int i = 0; i < 6; ++i)
        loaded[i] = menu->GetSubMenu(5 + i)->m_hMenu;
    PumpWindowMessages();
    const CString common = "&File|&Edit|&View|&Functions|&Setup|";
    const CString tail = "&Transfer|&Window|&Help";
    EXPECT_EQ(frame->GetMenuViewKind(), VIEW_BLOCK_LIST);
    EXPECT_EQ(mainFrameMenuCaptions(frame->GetMenu()), common + tail);
    EXPECT_EQ(mainFrameMenuBarTitles(frame), common + tail);

    // Each editor kind gets its own popups: the very popups of the loaded
    // menu (the alarms' Object popup is not the text editor's).
    struct Case {
        int kind;
        // The captions are written with a closing bar, so they fit between the common part and the
        // tail without further joining.
        const char* popups;
        // Indices into the loaded handles, in the order the popups must stand from place 5 on.
        std::vector<int> popupSlots;
    };
    // Three kinds show a popup named "&Object", so equal captions alone would not reveal a mix-up.
    // The handles compared in the loop tell them apart.
    const Case cases[] = {
        {VIEW_GRAPHIC_EDITOR, "&Object|&Layout|", {0, 1}},
        {VIEW_TEXT_EDITOR, "&Object|", {2}},
        {VIEW_ALARMS, "&Object|", {3}},
        {VIEW_BLOCK_DIAGRAM, "&Block Manager|", {4}},
        {VIEW_SYMBOL_EDITOR, "&Draw|", {5}},
        {VIEW_TIME_CHANNELS, "", {}},
    };
    std::vector<CMDIChildWnd*> editors;
    for (const Case& c : cases) {
        // Going back to the block list first opens each view from the same active window.
        list->MDIActivate();
        // The same view class serves for all kinds. The menu must follow the kind passed to
        // OpenView, not the class of the view.
        ASSERT_NE(frame->OpenView(c.kind, RUNTIME_CLASS(CViewBlockList)), nullptr) << c.kind;
        PumpWindowMessages();
        // The windows are kept in the order of the table, so editors[0] is the graphic editor and
        // editors[2] the alarms.
        editors.push_back(GetActiveChildFrame());
        EXPECT_EQ(frame->GetMenuViewKind(), c.kind);
        EXPECT_EQ(mainFrameMenuCaptions(frame->GetMenu()), common + c.popups + tail) << c.kind;
        EXPECT_EQ(mainFrameMenuBarTitles(frame), common + c.popups + tail) << c.kind;
        for (size_t i = 0; i < c.popupSlots.size(); ++i)
            EXPECT_EQ(frame->GetMenu()->GetSubMenu(5 + int(i))->m_hMenu, loaded[c.popupSlots[i]]) << c.kind;
    }
    // Back and forth: the popups leave and come back to their places.
    list->MDIActivate();
    PumpWindowMessages();
    EXPECT_EQ(mainFrameMenuCaptions(frame->GetMenu()), common + tail);
    editors[0]->MDIActivate();
    PumpWindowMessages();
    EXPECT_EQ(mainFrameMenuCaptions(frame->GetMenu()), common + "&Object|&Layout|" + tail);
    // Place 6 is the Layout popup, the second of the graphic editor's two. It must be the loaded
    // popup again and not a copy.
    EXPECT_EQ(frame->GetMenu()->GetSubMenu(6)->m_hMenu, loaded[1]);
    // A maximised child has the same menu, and its About entry names the
    // program.
    editors[2]->MDIActivate();
    editors[2]->MDIMaximize();
    // Sent and not posted, so the menu has been rebuilt when the next line reads it.
    frame->SendMessage(WM_REBUILD_MENU);
    EXPECT_EQ(mainFrameMenuCaptions(frame->GetMenu()), common + "&Object|" + tail);
    CString about;
    // With one editor popup present, Help stands at 8: five common entries at 0 to 4, Object at 5,
    // Transfer at 6, Window at 7.
    frame->GetMenu()->GetSubMenu(8)->GetMenuString(ID_APP_ABOUT, about, MF_BYCOMMAND);
    EXPECT_EQ(about, CString("About ") + run.App().GetFileDescription());

    // All windows closed: the frame's own menu; the next project window
    // gets its popups back.
    GetActiveChildDocument()->SetModifiedFlag(FALSE);
    GetActiveChildDocument()->OnCloseDocument();
    PumpWindowMessages();
    EXPECT_EQ(GetActiveChildFrame(), nullptr);
    EXPECT_EQ(mainFrameMenuCaptions(frame->GetMenu()), CString("&File|&View|&Options|&Help"));
    // The popups must outlive the menu they were taken from: after the frame's own menu has been
    // shown, a new project still gets its editor popup.
    SetPendingViewKind(VIEW_BLOCK_DIAGRAM);
    run.NewProject();
    PumpWindowMessages();
    EXPECT_EQ(mainFrameMenuCaptions(frame->GetMenu()), common + "&Block Manager|" + tail);
    GetActiveChildDocument()->SetModifiedFlag(FALSE);
}

TEST_F(MainFrameTest, OfferedEntriesFollowTheSettingsAndTheFirstRebuildRestoresTheBars)
{
    // The OPC object of the graphic Object popup and the data logger of the
    // Functions popup, each only where its setting says "Yes".
    for (const char* setting : {"", "Yes"}) {
        // Both settings are written before the run is created, so the program finds them from its
        // start. The two passes use the same profile, and the second overwrites the first.
        WriteProfileString(kGeneral, "OPCObject", setting);
        WriteProfileString(kGeneral, "T30HistoricalLogger", setting);
        ProgramRun run;
        ASSERT_TRUE(run.Start());
        CMainFrame* frame = GetMainFrame();
        run.NewProject();
        CMenu* menu = frame->GetMenu();
        // The OPC entry waits in the popup at place 20 of the Object popup.
        CMenu* object = menu->GetSubMenu(5);
        CMenu* opcHolder = object ? object->GetSubMenu(20) : nullptr;
        ASSERT_NE(opcHolder, nullptr);
        // The popup is remembered by its handle, so it can be examined after the rebuild wherever
        // it then stands.
        HMENU opcPopup = opcHolder->m_hMenu;
        // The entry is added by hand to the Functions popup at place 3. The rebuild then has
        // something to remove when the setting is empty and something to keep when it is "Yes".
        menu->GetSubMenu(3)->AppendMenu(MF_STRING, ID_VIEW_DATA_LOGGER, "Data logger");
        ASSERT_NE(frame->OpenView(VIEW_GRAPHIC_EDITOR, RUNTIME_CLASS(CViewBlockList)), nullptr);
        PumpWindowMessages();
        // GetMenuState answers 0xFFFFFFFF for an entry that does not exist and 0 for one that is
        // enabled and unchecked. The empty setting thus expects a removed entry, "Yes" a usable
        // one.
        const UINT expected = *setting ? 0u : 0xFFFFFFFFu;
        EXPECT_EQ(CMenu::FromHandle(opcPopup)->GetMenuState(ID_GRAPH_OPC, MF_BYCOMMAND), expected) << setting;
        EXPECT_EQ(menu->GetSubMenu(3)->GetMenuState(ID_VIEW_DATA_LOGGER, MF_BYCOMMAND), expected) << setting;
        GetActiveChildDocument()->SetModifiedFlag(FALSE);
    }

    // The bars: the controller bar right of the standard bar, the language
    // bar right of it, until a saved layout says otherwise.
    {
        ProgramRun run;
        ASSERT_TRUE(run.Start());
        CMainFrame* frame = GetMainFrame();
        PumpWindowMessages();
        CRect standard;
        CRect controller;
        CRect language;
        frame->GetStandardBar().GetWindowRect(standard);
        frame->GetControllerBar().GetWindowRect(controller);
        frame->GetLanguageBar().GetWindowRect(language);
        // Equal tops mean the bars share a row. The left edges are compared with "at least", so a
        // gap between them is allowed.
        EXPECT_EQ(controller.top, standard.top);
        EXPECT_GE(controller.left, standard.right);
        EXPECT_EQ(language.top, controller.top);
        EXPECT_GE(language.left, controller.right);
        EXPECT_FALSE(frame->GetRectPalette().IsVisible());
        // Hidden last, so the layout this run leaves behind differs from the frame's own and the
        // next run can show which of the two is in force.
        frame->ShowControlBar(&frame->GetLanguageBar(), FALSE, FALSE);
    }
    ProgramRun run;
    ASSERT_TRUE(run.Start());
    EXPECT_TRUE(GetMainFrame()->GetLanguageBar().IsVisible()) << "the frame's own layout until the first rebuild";
    PumpWindowMessages();
    EXPECT_FALSE(GetMainFrame()->GetLanguageBar().IsVisible());
}

TEST_F(MainFrameTest, TheViewMenuShowsAndHidesTheBarsWithAndWithoutAProject)
{
    ProgramRun run;
    ASSERT_TRUE(run.Start());
    CMainFrame* frame = GetMainFrame();
    // The first rebuild brings back the saved bar layout. It has to be over before the bars are
    // switched, or it could undo a change in the middle of the test.
    PumpWindowMessages();
    struct Entry {
        UINT command;
        CControlBar* bar;
    };
    const Entry entries[] = {{ID_VIEW_TOOLBAR, &frame->GetStandardBar()},
                             {ID_VIEW_STATUS_BAR, &frame->GetStatusBar()},
                             {30177, &frame->GetControllerBar()},
                             {30179, &frame->GetLanguageBar()}};
    // Brings the View menu up to date and returns the state of one command in it. View is at place
    // 1 in the frame's own menu of 4 entries and at place 2 in a project's longer one. A command
    // that is not found gives ~0u, which matches neither expected state.
    auto state = [frame](UINT command) {
        frame->UpdateMenuCmdUI(frame->GetMenu()->GetSubMenu(frame->GetMenu()->GetMenuItemCount() > 4 ? 2 : 1));
        HMENU owner = nullptr;
        int position = 0;
        if (!frame->GetMenu()->FindCommand(command, owner, position))
            return ~0u;
        return CMenu::FromHandle(owner)->GetMenuState(UINT(position), MF_BYPOSITION);
    };
    // The pass without a project must come first, because the project opened in the second pass
    // stays open.
    for (bool project : {false, true}) {
        if (project) {
            run.NewProject();
            PumpWindowMessages();
        }
        for (const Entry& e : entries) {
            ASSERT_TRUE(e.bar->IsVisible()) << e.command;
            // The command is a toggle: sent twice, it hides the bar and shows it again. The bar
            // ends as it began, which the visibility check of the next pass relies on.
            frame->SendMessage(WM_COMMAND, e.command, 0);
            EXPECT_FALSE(e.bar->IsVisible()) << e.command;
            frame->SendMessage(WM_COMMAND, e.command, 0);
            EXPECT_TRUE(e.bar->IsVisible()) << e.command;
            // The two entries of the View menu: enabled, checked while
            // their bar shows.
            if (e.command != ID_VIEW_TOOLBAR && e.command != ID_VIEW_STATUS_BAR)
                continue;
            // The whole state is compared, not just the check bit, so a greyed entry would fail as
            // well.
            EXPECT_EQ(state(e.command), UINT(MF_CHECKED)) << e.command << " project " << project;
            // The bar is hidden directly and not through its command, which shows that the check
            // mark follows the bar itself and not a count of clicks.
            frame->ShowControlBar(e.bar, FALSE, FALSE);
            EXPECT_EQ(state(e.command), UINT(MF_UNCHECKED)) << e.command << " project " << project;
            frame->ShowControlBar(e.bar, TRUE, FALSE);
        }
    }
    GetActiveChildDocument()->SetModifiedFlag(FALSE);
}

// ---- small controls ----

// A frame that notes the commands it receives.
class RecordingFrame : public CFrameWnd {
public:
    // The low word of wParam is the command id and the high word a notification code, which is
    // dropped. Returning TRUE marks the command as handled, so it goes no further.
    BOOL OnCommand(WPARAM wParam, LPARAM) override
    {
        commands.push_back(UINT(wParam & 0xFFFF));
        return TRUE;
    }
    std::vector<UINT> commands;
};

// Fixture for controls that need a parent window but no running program: it starts the widget
// layer and makes one bare frame.
class SmallControlsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(InitWidgetLayer());
        frame_ = new RecordingFrame;
        ASSERT_TRUE(frame_->LoadFrame(0));
    }
    void TearDown() override
    {
        // The frame is destroyed only if its handle still leads to it, as a test may have closed
        // it already. The flush then carries out the postponed deletions, so none reaches into the
        // next test.
        if (CWnd::FromHandle(hwnd()) == frame_)
            frame_->DestroyWindow();
        FlushDeferredDeletes();
    }
    HWND hwnd() const { return frame_->GetSafeHwnd(); }

    RecordingFrame* frame_ = nullptr;
};

TEST_F(SmallControlsTest, PaletteColumnsWrapTheRowsAndAZeroCountChangesNothing)
{
    CPaletteBar bar;
    ASSERT_TRUE(bar.CreateEx(frame_, TBSTYLE_FLAT, DWORD(WS_CHILD) | CBRS_TOP, CRect(5, 5, 5, 5), 1));
    const UINT ids[] = {1, 2, 3, 4, 5, 6, 7};
    bar.SetButtons(ids, 7);
    bar.SetColumns(3);
    // The last button of a full row carries the wrap mark. With 7 buttons in 3 columns these are 2
    // and 5, while button 6 stands alone in the third row and has none.
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ((bar.GetButtonStyle(i) & TBBS_WRAPPED) != 0, i == 2 || i == 5) << i;
    CRect first;
    CRect fourth;
    bar.GetItemRect(0, &first);
    bar.GetItemRect(3, &fourth);
    EXPECT_EQ(fourth.left, first.left);
    EXPECT_EQ(fourth.top, first.bottom);
    // The borders of 5 lie around a grid of 3 columns and 3 rows, since 7 buttons need a third
    // row. This gives 5 + 69 + 5 = 79 wide and 5 + 66 + 5 = 76 high.
    EXPECT_EQ(bar.CalcFixedLayout(), CSize(5 + 3 * 23 + 5, 5 + 3 * 22 + 5));
    // A count of 0 is ignored and the 3 columns stay.
    bar.SetColumns(0);
    EXPECT_EQ(bar.GetColumns(), 3);
    bar.SetColumns(2);
    // A new column count must clear the old marks too: with 2 columns the first row ends at button
    // 1, and button 2 begins the second.
    EXPECT_FALSE(bar.GetButtonStyle(2) & TBBS_WRAPPED);
    EXPECT_TRUE(bar.GetButtonStyle(1) & TBBS_WRAPPED);
}

// A static control of a dialog made into a progress bar.
class ProgressHost : public CDialog {
public:
    ProgressHost() : CDialog(9001) {}
    BOOL Make() { return Create(9001); }
};

// Counts the paints and passes them on, so a test can tell whether a call caused a repaint.
class CountingProgressBar : public CProgressBar {
public:
    void OnPaint() override
    {
        ++paints;
        CProgressBar::OnPaint();
    }
    int paints = 0;
};

TEST_F(SmallControlsTest, TheProgressBarClampsPaintsItsPercentAndSkipsEqualPositions)
{
    // The dialog template must be registered before the dialog is created from it. Its one
    // control, 1100, is what the bar attaches to.
    AddResourceText("DIALOG 9001 \"Progress\" size=240,60\n  LTEXT 1100 \"\"\nEND\n");
    ProgressHost host;
    ASSERT_TRUE(host.Make());
    CountingProgressBar bar;
    // Attaching to an id the dialog does not have fails, and the same object can be attached
    // properly afterwards.
    EXPECT_FALSE(bar.Attach(1200, &host, 100, RGB(0, 0, 255), RGB(255, 255, 255)));
    ASSERT_TRUE(bar.Attach(1100, &host, 100, RGB(0, 0, 255), RGB(255, 255, 255)));
    host.ShowWindow(SW_SHOW);
    bar.MoveWindow(10, 10, 200, 24);
    PumpWindowMessages();

    // The position is held to the maximum of 100 given to Attach, so 150 becomes 100 and the bar
    // fills the whole width.
    bar.SetPos(150);
    EXPECT_EQ(bar.GetPos(), 100u);
    QImage full = GrabWindow(&bar);
    ASSERT_FALSE(full.isNull());
    // A black frame, the inside filled with the bar colour except where the
    // text stands inverted.
    EXPECT_EQ(QColor(full.pixel(0, 0)), QColor(0, 0, 0));
    EXPECT_EQ(QColor(full.pixel(3, 3)), QColor(0, 0, 255));
    EXPECT_EQ(QColor(full.pixel(full.width() - 3, full.height() - 3)), QColor(0, 0, 255));
    int white = 0;
    // Scans the middle row, where the text stands, leaving out the frame's column at either end. A
    // true comparison adds 1.
    for (int x = 1; x < full.width() - 1; ++x)
        white += QColor(full.pixel(x, full.height() / 2)) == QColor(255, 255, 255);
    EXPECT_GT(white, 0) << "the percentage shows in the background colour";

    // Paints still waiting are carried out first, so they don't fall into the count that follows.
    PumpWindowMessages();
    int before = bar.paints;
    // 150 is clamped before it is compared: it becomes 100 again, equals the current position and
    // causes no paint.
    bar.SetPos(150);
    PumpWindowMessages();
    EXPECT_EQ(bar.paints, before) << "the same position does not repaint";

    // A maximum of 0 paints as 1 (no division by zero): 0 % and no bar.
    CountingProgressBar zero;
    AddResourceText("DIALOG 9002 \"Progress\" size=240,60\n  LTEXT 1100 \"\"\nEND\n");
    CDialog host2(9002);
    ASSERT_TRUE(host2.Create(9002));
    ASSERT_TRUE(zero.Attach(1100, &host2, 0, RGB(0, 0, 255), RGB(255, 255, 255)));
    host2.ShowWindow(SW_SHOW);
    zero.MoveWindow(10, 10, 200, 24);
    // With a maximum of 0 any position is clamped to 0, so the 5 is lost. The inside then shows
    // the background colour, while the black frame is still drawn.
    zero.SetPos(5);
    EXPECT_EQ(zero.GetPos(), 0u);
    QImage empty = GrabWindow(&zero);
    EXPECT_EQ(QColor(empty.pixel(3, 3)), QColor(255, 255, 255));
    EXPECT_EQ(QColor(empty.pixel(0, 0)), QColor(0, 0, 0));
}

TEST_F(SmallControlsTest, TheOemCharacterComboHoldsEveryPrintableCode)
{
    COemCharComboBox combo;
    ASSERT_TRUE(combo.Create(CRect(0, 0, 60, 24), frame_, 20018));
    // The codes run from 32 to 255, which makes 224 entries, and an entry's index is its code less
    // 32. Index 0 is the space and index 223 is code 255.
    ASSERT_EQ(combo.GetCount(), 224);
    EXPECT_EQ(combo.GetLBText(0), CString(" "));
    // The cast is needed because char may be signed, in which case code 255 would read as -1.
    EXPECT_EQ(uint8_t(combo.GetLBText(223)[0]), 255);
    // Without a text editor there is no terminal font: 16 x 16 items.
    MEASUREITEMSTRUCT m;
    m.itemID = 5;
    combo.MeasureItem(&m);
    EXPECT_EQ(m.itemWidth, 16u);
    EXPECT_EQ(m.itemHeight, 16u);
}

// Stands in for the dialog behind the scheme button and counts how often its preview is refreshed.
// The test never creates its window.
class SchemeDialog : public CWnd, public IColorSchemePreview {
public:
    void RefreshPreview() override { ++refreshes; }
    int refreshes = 0;
};

TEST_F(SmallControlsTest, ColourButtonsSendTheirCommandAndTheSchemeButtonRefreshesItsDialog)
{
    // The palette's button: a click sends its command to the main window,
    // once, and opens nothing.
    struct Program : CWinApp {
    } program;
    // The palette button sends to the program's main window, so the recording frame is put there
    // to catch the command.
    program.m_pMainWnd = frame_;
    CColorSelectButtonModeLess palette;
    ASSERT_TRUE(palette.Create("FG", WS_CHILD | WS_VISIBLE, CRect(0, 0, 40, 20), frame_, 20021));
    palette.SetCommandId(20021);
    palette.Click();
    // Comparing with a list of one entry checks both the id and that it came just once.
    EXPECT_EQ(frame_->commands, std::vector<UINT>{20021});

    // The scheme button: the dialog's colour is taken, then the preview.
    CColorSchemeSelectButton scheme;
    ASSERT_TRUE(scheme.Create("", WS_CHILD | WS_VISIBLE, CRect(0, 40, 40, 60), frame_, 20100));
    SchemeDialog dialog;
    scheme.SetSchemeDialog(&dialog);
    // A current terminal with a graphic display is set up before Pick opens the colour dialog.
    Current<TestTerminal> terminal;
    terminal.SetDisplay(new TDisplay(TDisplay::TYPE_GRAPHIC, 40, 30, 75, 320, 240, 16, 0, 0));
    ScriptedDialogs colors;
    // The script has to be in place before Pick, which does not return until the dialog is done.
    // The click on cell 7 chooses the colour, and it is kept although the script names IDCANCEL.
    colors.Expect(CDiaColor::IDD, IDCANCEL, [](CDialog& d) {
        auto* grid = dynamic_cast<CColorSelect*>(d.GetDlgItem(CDiaColor::IDC_GRID));
        // A failed ASSERT leaves this lambda only, so the checks after Pick still run.
        ASSERT_NE(grid, nullptr);
        const CRect r = grid->GetCellRect(7);
        // The click lands 5 pixels inside the cell, clear of its edge.
        QTest::mouseClick(WidgetOf(grid), Qt::LeftButton, {}, QPoint(r.left + 5, r.top + 5));
    });
    scheme.Pick();
    EXPECT_EQ(scheme.GetColor().GetValue(), 7u);
    EXPECT_EQ(dialog.refreshes, 1);
    // The frame belongs to the fixture and outlives the local program object, so the pointer is
    // cleared before that object goes away.
    program.m_pMainWnd = nullptr;
}

} // namespace
