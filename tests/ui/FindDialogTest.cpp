// The Find window: its whole-word and case rules, and the window as the
// engineer uses it over a view that can be searched and one that cannot.
#include "docmodel/EditionTexts.h"
#include "platform/base/CodePage.h"
#include "platform/base/Profile.h"
#include "platform/ui/Controls.h"
#include "platform/ui/MessageLoop.h"
#include "platform/ui/Resources.h"
#include "tests/support/FakeClock.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TestProject.h"
#include "tests/support/WidgetTest.h"
#include "ui/shell/Accessors.h"
#include "ui/shell/CMainFrame.h"
#include "ui/shell/CZPMdiChildWnd.h"
#include "ui/shell/ShellCommands.h"
#include "ui/shell/ViewManager.h"
#include "ui/views/CFormViewGeneral.h"
#include "ui/views/CSearchView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// A view that can be searched: a few texts, searched downwards from the
// last match.
class FindDialogTestView : public CFormViewGeneral {
    DECLARE_DYNCREATE(FindDialogTestView)
public:
    // This id names the DIALOG 9622 text that SetUp registers; the two numbers must change
    // together, or the view has no template to be built from.
    enum : UINT { IDD = 9622 };
    FindDialogTestView() : CFormViewGeneral(IDD) {}
    CString GetViewTitle() const override { return "Searchable"; }
    int CanFind() override { return 1; }
    int BeginFind(SearchRequest& request) override
    {
        // Up and the current-language option are left untouched here, and that is why the first
        // test finds them disabled in the window.
        request.enableWholeWord = request.enableMatchCase = request.enableDown = 1;
        // A text already in the request wins over the view's own: the first Find shows "pump",
        // while a typed "valve" is still there after the window was hidden and shown again.
        if (request.text.IsEmpty())
            request.text = "pump";
        return 1;
    }
    int FindNext(SearchRequest& request) override
    {
        // Counted before any comparison, so a search without a hit counts too; an unchanged count
        // therefore proves that the view was not asked.
        ++searches;
        // The dialog applies the word and case options, the view just offers its texts in order.
        // The index of the first hit goes into found: "pump" gives 0, "valve" 1. Without a hit
        // found keeps its old value, so a test resets it to -1 before a search that must fail.
        for (size_t i = 0; i < texts.size(); ++i)
            if (request.dialog->MatchText(texts[i].c_str())) {
                found = int(i);
                return 1;
            }
        return 0;
    }
    std::vector<std::string> texts{"the pump station", "valve"};
    int searches = 0;
    int found = -1;
};
IMPLEMENT_DYNCREATE(FindDialogTestView, CFormViewGeneral)

namespace {

struct FindDialogMatchCase {
    const char* what;
    const char* text;
    int wholeWord;
    int matchCase;
    bool matches;
};

TEST(FindDialogMatch, WholeWordAndCaseFollowTheRequest)
{
    // In "pumps pump" the hit at 0 is followed by a letter and fails the whole-word rule, so the
    // search has to go on to the one at 6. A full stop ends a word, and an empty text matches
    // nothing.
    const FindDialogMatchCase cases[] = {
        {"pump", "pump", 1, 0, true},    {"pump", "a pump b", 1, 0, true}, {"pump", "pumps pump", 1, 0, true},
        {"pump", "pumps", 1, 0, false},  {"pump", "sumpump", 1, 0, false}, {"pump", "apumpb", 1, 0, false},
        {"pump", "pump.", 1, 0, true},   {"pump", "sumpump", 0, 0, true},  {"PUMP", "pump", 0, 0, true},
        {"PUMP", "pump", 0, 1, false},   {"pump", "Pump", 1, 1, false},    {"pump", "", 0, 0, false},
        {"\xe4", "B\xc4R", 0, 0, true}, // a-umlaut in another case
        {"\xe4", "B\xc4R", 1, 0, false},
    };
    for (const FindDialogMatchCase& c : cases) {
        SCOPED_TRACE(std::string(c.what) + " in \"" + c.text + "\"");
        SearchRequest request;
        request.wholeWord = c.wholeWord;
        request.matchCase = c.matchCase;
        // Matches works on UTF-16, so both strings pass through the same ANSI code page first; the
        // two umlaut rows depend on that page mapping \xe4 and \xc4 to the two cases of one
        // letter.
        request.wideText = MultiByteToWide(GetAnsiCodePage(), c.what);
        const CStringW text = MultiByteToWide(GetAnsiCodePage(), c.text);
        EXPECT_EQ(CSearchView::Matches(request, std::u16string(text.view())), c.matches);
    }
}

class FindDialogTest : public ::testing::Test {
protected:
    FindDialogTest() { SetProfileKey(GetBrandString(18), "Panelforge"); }
    void SetUp() override
    {
        // The template has to be known before OpenViewOfKind creates the view from it.
        AddResourceText("DIALOG 9622 \"\" size=100,40\n  LTEXT 0 \"texts\" at=0,0\nEND\n");
        ASSERT_TRUE(run_.Start());
        run_.NewProject();
        ASSERT_TRUE(OpenViewOfKind(VIEW_LANGUAGE_LIBRARY, 0, RUNTIME_CLASS(FindDialogTestView)));
        view_ = dynamic_cast<FindDialogTestView*>(FindView(VIEW_LANGUAGE_LIBRARY, 0));
        ASSERT_NE(view_, nullptr);
    }
    bool FindEnabled()
    {
        // Asks the main frame for the state of Find the way a menu does before it opens, without
        // running the command.
        CCmdUI ui;
        ui.m_nID = ID_FIND;
        ui.DoUpdate(GetMainFrame(), true);
        return ui.m_enabled;
    }
    CSearchView* Find()
    {
        GetMainFrame()->SendMessage(WM_COMMAND, ID_FIND);
        // SendMessage returns after the handler ran; pumping then delivers what was posted
        // meanwhile, so the window is settled when the caller looks at it.
        PumpWindowMessages();
        return GetMainFrame()->GetSearchView();
    }
    static bool Enabled(CSearchView* find, int id) { return find->GetDlgItem(id)->IsWindowEnabled() != FALSE; }

    FakeClock clock_;
    TestProjectEnvironment env_;
    ProgramRun run_;
    ScriptedUser user_;
    FindDialogTestView* view_ = nullptr;
};

TEST_F(FindDialogTest, NextSearchesTheActiveViewWithTheWindowsOptions)
{
    ASSERT_TRUE(FindEnabled());
    CSearchView* find = Find();
    ASSERT_NE(find, nullptr);
    EXPECT_TRUE(find->IsWindowVisible());
    EXPECT_EQ(find->GetTarget(), view_);
    EXPECT_EQ(find->GetDlgItemText(CSearchView::IDC_TEXT), CString("pump")) << "the view's own text";
    EXPECT_TRUE(Enabled(find, CSearchView::IDC_WHOLE_WORD));
    EXPECT_FALSE(Enabled(find, CSearchView::IDC_CURRENT_LANGUAGE)) << "the view does not offer it";
    EXPECT_FALSE(Enabled(find, CSearchView::IDC_UP));
    EXPECT_EQ(find->IsDlgButtonChecked(CSearchView::IDC_DOWN), UINT(BST_CHECKED));

    // Without match case "PUMP" finds "pump"; with it, only the beep.
    TypeInto(find, CSearchView::IDC_TEXT, "PUMP");
    unsigned long beeps = GetMessageBeepCount();
    find->PressButton(IDOK);
    EXPECT_EQ(view_->found, 0);
    EXPECT_EQ(GetMessageBeepCount(), beeps);
    find->CheckDlgButton(CSearchView::IDC_MATCH_CASE, BST_CHECKED);
    view_->found = -1;
    find->PressButton(IDOK);
    EXPECT_EQ(view_->found, -1);
    EXPECT_EQ(GetMessageBeepCount(), beeps + 1);

    // An empty text only beeps: the view is not asked.
    TypeInto(find, CSearchView::IDC_TEXT, "");
    const int searches = view_->searches;
    find->PressButton(IDOK);
    EXPECT_EQ(view_->searches, searches);
    EXPECT_EQ(GetMessageBeepCount(), beeps + 2);
}

TEST_F(FindDialogTest, AViewThatCannotBeSearchedDisablesTheWindowAndCancelOnlyHidesIt)
{
    CSearchView* find = Find();
    ASSERT_NE(find, nullptr);
    TypeInto(find, CSearchView::IDC_TEXT, "valve");

    // The block list becomes the active window: nothing to search there.
    ASSERT_TRUE(OpenBlockListView());
    PumpWindowMessages();
    // The activation is sent by hand, so the new target is picked up without depending on the
    // desktop's own window activation.
    find->SendMessage(WM_ACTIVATE, WA_ACTIVE);
    EXPECT_EQ(find->GetTarget(), nullptr);
    EXPECT_FALSE(Enabled(find, CSearchView::IDC_TEXT));
    EXPECT_FALSE(Enabled(find, IDOK));
    EXPECT_FALSE(Enabled(find, CSearchView::IDC_WHOLE_WORD));

    // Cancel hides the window; Find over the searchable view shows the
    // same window with the last text.
    find->PressButton(IDCANCEL);
    EXPECT_FALSE(find->IsWindowVisible());
    ASSERT_TRUE(ActivateView(VIEW_LANGUAGE_LIBRARY, 0, TRUE));
    PumpWindowMessages();
    ASSERT_TRUE(FindEnabled());
    // The same pointer as before: the window was kept, not created again, and so kept its text.
    EXPECT_EQ(Find(), find);
    EXPECT_TRUE(find->IsWindowVisible());
    EXPECT_EQ(find->GetDlgItemText(CSearchView::IDC_TEXT), CString("valve"));
    EXPECT_TRUE(Enabled(find, IDOK));
}

} // namespace
