// Project windows by view kind: finding, activating and opening them, their
// titles, their close question and the view updates of the active project.
#include "ui/shell/ViewManager.h"
#include "docmodel/EditionTexts.h"
#include "platform/base/Profile.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/Icons.h"
#include "platform/ui/MessageLoop.h"
#include "project/DBlockContainer.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/Globals.h"
#include "tests/support/FakeClock.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TestProject.h"
#include "ui/shell/Accessors.h"
#include "ui/shell/CMainFrame.h"
#include "ui/shell/CZPMdiChildWnd.h"
#include "ui/shell/CZPWinDoc.h"

#include <gtest/gtest.h>

#include <vector>

// A block editor as the view manager sees it: it edits the block it was
// opened for and records the hints it gets.
class ManagerTestBlockEditor : public CView, public ProjectView {
    DECLARE_DYNCREATE(ManagerTestBlockEditor)
public:
    ManagerTestBlockEditor() : m_block(GetPendingViewTarget()) {}
    CString GetViewTitle() const override
    {
        return title.IsEmpty() ? "Block " + CString(std::to_string(m_block).c_str()) : title;
    }
    int GetViewTarget() const override { return m_block; }
    void OnUpdate(CView*, LPARAM hint, CObject*) override { hints.push_back(int(hint)); }
    std::vector<int> hints;
    CString title;

private:
    int m_block;
};
IMPLEMENT_DYNCREATE(ManagerTestBlockEditor, CView)

// A form view that holds edits until they are taken; asked before its
// window closes, it keeps them while the user says so.
class ManagerTestForm : public CView, public ProjectView {
    DECLARE_DYNCREATE(ManagerTestForm)
public:
    CString GetViewTitle() const override { return "I/O names"; }
    BOOL HasUnsavedChanges() const override { return edited; }
    BOOL QueryCloseView() override
    {
        ++asked;
        return edited && keep ? FALSE : TRUE;
    }
    BOOL edited = FALSE;
    bool keep = false;
    int asked = 0;
};
IMPLEMENT_DYNCREATE(ManagerTestForm, CView)

namespace {

class ViewManagerTest : public ::testing::Test {
protected:
    ViewManagerTest() { SetProfileKey(GetBrandString(18), "Panelforge"); }
    void SetUp() override
    {
        ASSERT_TRUE(run_.Start());
        // The project windows open on the block list.
        SetPendingViewKind(VIEW_BLOCK_LIST);
    }
    CZPWinDoc* NewProject()
    {
        run_.NewProject();
        return GetActiveChildDocument();
    }
    size_t Windows() const { return GetMainFrame()->GetMDIChildren().size(); }
    int ActiveKind() const { return static_cast<CZPMdiChildWnd*>(GetActiveChildFrame())->GetViewKind(); }

    FakeClock clock_;
    TestProjectEnvironment env_;
    ProgramRun run_;
    ScriptedUser user_;
};

TEST_F(ViewManagerTest, ViewsAreFoundByKindAndTargetAndActivatedInsteadOfOpenedTwice)
{
    user_.Answer(IDOK);
    EXPECT_FALSE(OpenBlockListView()) << "no project window";
    ASSERT_EQ(user_.Shown().size(), 1u);
    EXPECT_EQ(user_.Shown()[0].text, CString("Command failed."));
    CZPWinDoc* doc = NewProject();
    ASSERT_NE(doc, nullptr);
    CMDIChildWnd* list = GetActiveChildFrame();
    EXPECT_EQ(ActiveKind(), VIEW_BLOCK_LIST);

    ASSERT_TRUE(OpenViewOfKind(VIEW_GRAPHIC_EDITOR, 5, RUNTIME_CLASS(ManagerTestBlockEditor)));
    CMDIChildWnd* five = GetActiveChildFrame();
    ASSERT_TRUE(OpenViewOfKind(VIEW_GRAPHIC_EDITOR, 7, RUNTIME_CLASS(ManagerTestBlockEditor)));
    CMDIChildWnd* seven = GetActiveChildFrame();
    EXPECT_NE(five, seven);
    EXPECT_EQ(Windows(), 3u);
    EXPECT_EQ(GetPendingViewTarget(), 0) << "the target is pending only while the view is made";

    ASSERT_TRUE(OpenViewOfKind(VIEW_GRAPHIC_EDITOR, 5, RUNTIME_CLASS(ManagerTestBlockEditor)));
    EXPECT_EQ(GetActiveChildFrame(), five);
    EXPECT_EQ(Windows(), 3u);
    EXPECT_EQ(dynamic_cast<ProjectView*>(FindView(VIEW_GRAPHIC_EDITOR, 7))->GetViewTarget(), 7);
    EXPECT_EQ(FindView(VIEW_GRAPHIC_EDITOR, 6), nullptr);
    EXPECT_EQ(FindView(VIEW_TEXT_EDITOR, 5), nullptr);

    // The block list again: its window comes back, restored when minimised.
    list->ShowWindow(SW_SHOWMINIMIZED);
    ASSERT_TRUE(OpenBlockListView());
    EXPECT_EQ(GetActiveChildFrame(), list);
    EXPECT_FALSE(list->IsIconic());
    EXPECT_EQ(Windows(), 3u);
    EXPECT_EQ(GetPendingViewKind(), VIEW_BLOCK_LIST) << "opening a view puts the pending kind back";
}

TEST_F(ViewManagerTest, TheActiveWindowDecidesTheCurrentProjectTheUpdatedViewsAndTheBlock)
{
    CZPWinDoc* first = NewProject();
    ASSERT_TRUE(OpenViewOfKind(VIEW_GRAPHIC_EDITOR, 0, RUNTIME_CLASS(ManagerTestBlockEditor)));
    auto* editor = static_cast<ManagerTestBlockEditor*>(FindView(VIEW_GRAPHIC_EDITOR, 0));
    CMDIChildWnd* firstEditor = GetActiveChildFrame();
    editor->hints.clear(); // its initial update
    EXPECT_EQ(GetActiveViewBlock(), first->GetProject()->GetBlockContainer()->FindBlock(0));
    ASSERT_NE(GetActiveViewBlock(), nullptr);

    CZPWinDoc* second = NewProject();
    ASSERT_NE(second, first);
    EXPECT_EQ(GetProject(), second->GetProject());
    EXPECT_EQ(GetActiveViewBlock(), nullptr) << "the block list shows no one block";

    // Hints go to the views of the active project only.
    UpdateActiveDocViews(nullptr, HINT_REFRESH, nullptr);
    EXPECT_TRUE(editor->hints.empty());

    GetMainFrame()->MDIActivate(firstEditor);
    EXPECT_EQ(GetProject(), first->GetProject());
    UpdateActiveDocViews(nullptr, HINT_TERMINAL_CHANGED, nullptr);
    UpdateActiveDocViews(editor, HINT_REFRESH, nullptr);
    EXPECT_EQ(editor->hints, std::vector<int>{HINT_TERMINAL_CHANGED}) << "the sender is not told";
}

TEST_F(ViewManagerTest, TitlesShowTheDocumentAndTheViewAndAFormWithEditsAsksBeforeClosing)
{
    CZPWinDoc* doc = NewProject();
    ASSERT_NE(doc, nullptr);
    CMDIChildWnd* list = GetActiveChildFrame();
    list->OnUpdateFrameTitle(TRUE);
    EXPECT_EQ(list->GetWindowText(), CString("Project1:Block List"));
    EXPECT_EQ(GetIconResourceId(GetWindowIcon(list)), 6u) << "each kind shows its icon";

    ASSERT_TRUE(OpenViewOfKind(VIEW_NAME_LIST, 0, RUNTIME_CLASS(ManagerTestForm)));
    CMDIChildWnd* names = GetActiveChildFrame();
    auto* form = static_cast<ManagerTestForm*>(FindView(VIEW_NAME_LIST, 0));
    names->OnUpdateFrameTitle(TRUE);
    EXPECT_EQ(names->GetWindowText(), CString("Project1:I/O names"));
    EXPECT_EQ(GetIconResourceId(GetWindowIcon(names)), 382u);
    form->edited = TRUE;
    names->OnUpdateFrameTitle(TRUE);
    EXPECT_EQ(names->GetWindowText(), CString("Project1:I/O names *"));

    // Kinds that name themselves, and a view of no known kind.
    ASSERT_TRUE(OpenViewOfKind(VIEW_LOGGERS, 0, RUNTIME_CLASS(ManagerTestForm)));
    GetActiveChildFrame()->OnUpdateFrameTitle(TRUE);
    EXPECT_EQ(GetActiveChildFrame()->GetWindowText(), CString("Project1:Data logging"));
    EXPECT_EQ(GetIconResourceId(GetWindowIcon(GetActiveChildFrame())), 3u) << "the document's own icon";
    // An editor names its block as the terminal stores it (OEM 850: 0x82
    // is e acute); the title shows it in the ANSI page (0xE9).
    ASSERT_TRUE(OpenViewOfKind(VIEW_GRAPHIC_EDITOR, 5, RUNTIME_CLASS(ManagerTestBlockEditor)));
    static_cast<ManagerTestBlockEditor*>(FindView(VIEW_GRAPHIC_EDITOR, 5))->title = "Caf\x82";
    GetActiveChildFrame()->OnUpdateFrameTitle(TRUE);
    EXPECT_EQ(GetActiveChildFrame()->GetWindowText(), CString("Project1:Caf\xE9"));

    // The form is asked: its window stays while the form keeps its edits.
    GetMainFrame()->MDIActivate(names);
    form->keep = true;
    names->SendMessage(WM_CLOSE);
    EXPECT_EQ(form->asked, 1);
    EXPECT_EQ(FindView(VIEW_NAME_LIST, 0), form);
    form->keep = false;
    names->SendMessage(WM_CLOSE);
    EXPECT_EQ(FindView(VIEW_NAME_LIST, 0), nullptr);
    EXPECT_TRUE(user_.Shown().empty()) << "the project has other windows: no save question";
}

TEST_F(ViewManagerTest, TheObjectClipboardFormatIsRegisteredAtStartAndSeenOnTheClipboard)
{
    UINT format = GetObjectClipboardFormat();
    ASSERT_NE(format, 0u);
    EXPECT_EQ(format, RegisterClipboardFormat(CString(run_.App().GetProductVersion()) + run_.App().GetVersionText()));
    // Only another program's data: what earlier tests of this process
    // copied goes first.
    ASSERT_TRUE(ClearClipboard());
    SetClipboardBytes(RegisterClipboardFormat("something else"), {1});
    EXPECT_FALSE(IsObjectClipboardAvailable());
    ASSERT_TRUE(SetClipboardBytes(format, {1, 2, 3}));
    EXPECT_TRUE(IsObjectClipboardAvailable());
    EXPECT_EQ(GetClipboardBytes(format), (std::vector<uint8_t>{1, 2, 3}));
}

} // namespace
