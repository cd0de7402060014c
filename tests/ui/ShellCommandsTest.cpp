// The commands of a project window and of the main frame as the running
// program offers them: start-up wiring, the menus, the tool bar, and what
// each command reaches.
#include "docmodel/EditionTexts.h"
#include "docmodel/ErrorRecord.h"
#include "platform/base/Profile.h"
#include "platform/ui/MessageLoop.h"
#include "project/DBlock.h"
#include "project/DBlockContainer.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/ShellServices.h"
#include "tests/support/FakeClock.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TestProject.h"
#include "tests/support/WidgetTest.h"
#include "ui/dialogs/CDiaBlockHeader.h"
#include "ui/shell/Accessors.h"
#include "ui/shell/CMainFrame.h"
#include "ui/shell/CViewBlockList.h"
#include "ui/shell/CZPMdiChildWnd.h"
#include "ui/shell/CZPWinDoc.h"
#include "ui/shell/ViewManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class ShellCommandsTest : public ::testing::Test {
protected:
    ShellCommandsTest() { SetProfileKey(GetBrandString(18), "Panelforge"); }
    void SetUp() override
    {
        ASSERT_TRUE(run_.Start());
        SetPendingViewKind(VIEW_BLOCK_LIST);
    }
    CZPWinDoc* NewProject()
    {
        run_.App().OnFileNewProject();
        return GetActiveChildDocument();
    }
    CViewBlockList* BlockList() { return dynamic_cast<CViewBlockList*>(FindView(VIEW_BLOCK_LIST, 0)); }

    FakeClock clock_;
    TestProjectEnvironment env_;
    ScriptedUser user_;
    ScriptedDialogs dialogs_;
    ProgramRun run_;
};

TEST_F(ShellCommandsTest, AnEditMadeInADialogMarksItsWindowAndClosingAsksToSave)
{
    CZPWinDoc* doc = NewProject();
    ASSERT_NE(doc, nullptr);
    doc->SetModifiedFlag(FALSE);
    DBlock* block = doc->GetProject()->GetBlockContainer()->GetOrCreateBlock(5, 0);
    block->m_Name.FromString("Pumps");
    CViewBlockList* list = BlockList();
    ASSERT_NE(list, nullptr);
    list->Refill();
    COEListCtrl* rows = list->GetListCtrl();
    for (int i = 0; i < rows->GetItemCount(); ++i)
        rows->SelectItem(i, rows->GetItemData(i) == 5);
    list->UpdateButtons();
    dialogs_.Expect(CDiaBlockHeader::IDD, IDOK, [](CDialog& d) { TypeInto(&d, CDiaBlockHeader::IDC_NAME, "Tanks"); });
    list->PressButton(CViewBlockList::IDC_HEADER);
    EXPECT_EQ(block->m_Name.GetText(), CString("Tanks"));
    EXPECT_TRUE(doc->IsModified()) << "the header's OK marks the project window";

    // Closing asks; Cancel keeps the window.
    user_.Answer(IDCANCEL);
    GetActiveChildFrame()->SendMessage(WM_CLOSE);
    ASSERT_EQ(user_.Shown().size(), 1u);
    EXPECT_EQ(user_.Shown()[0].type & 0xF, UINT(MB_YESNOCANCEL));
    EXPECT_EQ(GetActiveChildDocument(), doc);
}

TEST_F(ShellCommandsTest, TheProgramsPassesReachItsWindowsUntilItEnds)
{
    CZPWinDoc* doc = NewProject();
    ASSERT_NE(doc, nullptr);
    doc->SetPathName("/srv/projects/plant.zpa", FALSE);
    EXPECT_EQ(GetShellServices().GetActiveDocumentPath(), CString("/srv/projects/plant.zpa"));
    doc->SetModifiedFlag(FALSE);
    SetDocModified(1);
    EXPECT_TRUE(doc->IsModified());
    {
        ShellProgress progress("Checking", 10);
        EXPECT_NE(GetCurrentProgress(), nullptr) << "a progress dialog while the pass runs";
    }
    user_.Answer(IDOK);
    GetShellServices().ReportFailedLoad("/srv/glyphs.bin", "damaged");
    ASSERT_EQ(user_.Shown().size(), 1u);
    EXPECT_NE(user_.Shown()[0].text.Find("/srv/glyphs.bin"), -1);
    EXPECT_NE(user_.Shown()[0].text.Find("damaged"), -1);

    run_.Stop();
    EXPECT_EQ(GetShellServices().GetActiveDocumentPath(), CString()) << "the defaults once the program ended";
}

} // namespace
