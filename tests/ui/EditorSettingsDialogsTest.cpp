// The grid settings of the graphic block editors and the properties of an
// external key panel, driven through their controls.
#include "docmodel/EditionTexts.h"
#include "docmodel/ErrorRecord.h"
#include "platform/base/Profile.h"
#include "platform/ui/Controls.h"
#include "platform/ui/MessageLoop.h"
#include "project/DBlockContainer.h"
#include "project/DKkey.h"
#include "project/DProject.h"
#include "terminals/TerminalRegistry.h"
#include "tests/support/GraphicTerminal.h"
#include "tests/support/MenuPick.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TestProject.h"
#include "tests/support/WidgetTest.h"
#include "ui/dialogs/DiaGridSettings.h"
#include "ui/dialogs/DiaKkeyProperties.h"
#include "ui/editors/EditorGridSettings.h"
#include "ui/editors/GraphCommands.h"
#include "ui/shell/Accessors.h"
#include "ui/shell/CMainFrame.h"
#include "ui/shell/CViewBlockList.h"
#include "ui/shell/CZPMdiChildWnd.h"
#include "ui/shell/CZPWinDoc.h"
#include "ui/shell/ViewManager.h"

#include <QAbstractButton>

#include <gtest/gtest.h>

#include <string>

namespace {

// Works two settings dialogs through their controls, the editors' grid settings and the properties
// of a key panel, and checks what each leaves behind. A test queues a callback with
// ScriptedDialogs, runs the dialog, then reads the shared editor grid, the profile or the panel
// object. A refusal is seen by pressing OK inside the callback and asking whether the dialog is
// still open, with the answer to its message box queued beforehand. The grid outlives a single
// test, so the fixtures put it back when they finish. The last fixture starts the whole program
// and reaches the grid dialog through a block window's menu.
void EditorSettingsClick(CDialog& d, int id)
{
    auto* button = qobject_cast<QAbstractButton*>(FindControl(&d, id));
    ASSERT_NE(button, nullptr) << id;
    button->click();
}

std::string EditorSettingsText(CDialog& d, int id) { return std::string(d.GetDlgItemText(id)); }

class GridSettingsDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(InitWidgetLayer());
        // The grid is shared by the whole process. Each test starts with it off and 8 by 8,
        // because the tests click the grid check box and count on that click turning it on.
        GetEditorGrid().SetBySpacing(0, 8, 8, 0);
        GetEditorGrid().SetMode(0);
    }
    void TearDown() override
    {
        GetEditorGrid().SetBySpacing(0, 8, 8, 0);
        GetEditorGrid().SetMode(0);
    }

    GraphicProject project_;
    ScriptedUser user_;
};

// The limits follow from a 320 by 240 display: 160 and 120 are just accepted, 161 and 121 are not.
// A spacing of 1 is refused as well. Each refused case breaks one limit and keeps the other value
// valid, so the message can only come from that one.
TEST_F(GridSettingsDialogTest, SpacingsBeyondHalfTheDisplayAreRefusedWithTheRangeText)
{
    struct Case {
        const char* x;
        const char* y;
        bool taken;
    };
    for (const Case c :
         {Case{"161", "8", false}, Case{"8", "121", false}, Case{"1", "8", false}, Case{"160", "120", true}}) {
        SCOPED_TRACE(std::string(c.x) + " x " + c.y);
        // A refused OK leaves what it set in the grid: start again off.
        GetEditorGrid().SetBySpacing(0, 8, 8, 0);
        // Only a refused case brings up a message box, so only then is an answer queued.
        if (!c.taken)
            user_.Answer(IDOK);
        // user_ collects messages over all the cases, hence the comparison with a count taken
        // before each run.
        const size_t before = user_.Shown().size();
        bool open = false;
        ScriptedDialogs dialogs;
        dialogs.Expect(DiaGridSettings::IDD, IDOK, [&](CDialog& d) {
            EXPECT_EQ(std::string(d.GetWindowText()), "Grid settings");
            EditorSettingsClick(d, DiaGridSettings::IDC_GRID);
            // The dialog starts in spacing mode, where the divisions stay disabled even with the
            // grid on.
            EXPECT_TRUE(d.GetDlgItem(DiaGridSettings::IDC_SPACING_X)->IsWindowEnabled());
            EXPECT_FALSE(d.GetDlgItem(DiaGridSettings::IDC_DIVISIONS_X)->IsWindowEnabled());
            TypeInto(&d, DiaGridSettings::IDC_SPACING_X, c.x);
            TypeInto(&d, DiaGridSettings::IDC_SPACING_Y, c.y);
            // Pressed here and not left to the scripted IDOK, so that the callback can see whether
            // the dialog ended.
            d.PressButton(IDOK);
            open = !d.IsEnded();
            // A refused dialog is still running; Cancel ends it and makes RunGridSettingsDialog
            // return false.
            if (open)
                d.PressButton(IDCANCEL);
        });
        EXPECT_EQ(RunGridSettingsDialog(), c.taken);
        EXPECT_EQ(open, !c.taken);
        if (c.taken) {
            EXPECT_EQ(user_.Shown().size(), before);
            EXPECT_EQ(GetEditorGrid().GetStepX(), 160);
            EXPECT_EQ(GetEditorGrid().GetStepY(), 120);
            EXPECT_EQ(GetEditorGrid().IsOn(), 1);
        } else {
            ASSERT_EQ(user_.Shown().size(), before + 1);
            EXPECT_EQ(std::string(user_.Shown().back().text), "Value is too small or too large");
        }
    }
}

// The spacing is worked out when a divisions edit loses the focus: 320 / 4 gives 80 across and 240
// / 6 gives 40 down.
TEST_F(GridSettingsDialogTest, DivisionsGiveTheSpacingOnLeavingAndOkWritesTheSevenValues)
{
    ScriptedDialogs dialogs;
    dialogs.Expect(DiaGridSettings::IDD, IDOK, [&](CDialog& d) {
        // Focus changes reach the edits only in an active window, and the calculation depends on
        // them.
        ActivateDialog(&d);
        EditorSettingsClick(d, DiaGridSettings::IDC_GRID);
        EditorSettingsClick(d, DiaGridSettings::IDC_DIVISIONS_MODE);
        EXPECT_TRUE(d.GetDlgItem(DiaGridSettings::IDC_DIVISIONS_X)->IsWindowEnabled());
        EXPECT_FALSE(d.GetDlgItem(DiaGridSettings::IDC_SPACING_X)->IsWindowEnabled());
        d.GetDlgItem(DiaGridSettings::IDC_DIVISIONS_X)->SetFocus();
        TypeInto(&d, DiaGridSettings::IDC_DIVISIONS_X, "4");
        TypeInto(&d, DiaGridSettings::IDC_DIVISIONS_Y, "6");
        // Moving to Y is what makes X lose the focus; the later move back to X does the same for
        // Y.
        d.GetDlgItem(DiaGridSettings::IDC_DIVISIONS_Y)->SetFocus();
        EXPECT_EQ(EditorSettingsText(d, DiaGridSettings::IDC_SPACING_X), "80");
        d.GetDlgItem(DiaGridSettings::IDC_DIVISIONS_X)->SetFocus();
        EXPECT_EQ(EditorSettingsText(d, DiaGridSettings::IDC_SPACING_Y), "40");
        EditorSettingsClick(d, DiaGridSettings::IDC_INVISIBLE);
    });
    ASSERT_TRUE(RunGridSettingsDialog());
    EXPECT_EQ(GetEditorGrid().GetStepX(), 80);
    EXPECT_EQ(GetEditorGrid().GetStepY(), 40);
    EXPECT_EQ(GetEditorGrid().GetMode(), 1);
    struct Value {
        const char* name;
        int value;
    };
    // The default of -1 tells a value that was never written from one stored as 0.
    for (const Value v :
         {Value{"SnapToGrid", 1}, Value{"GridSpacingX", 80}, Value{"GridSpacingY", 40}, Value{"GridDivisionsX", 4},
          Value{"GridDivisionsY", 6}, Value{"InvisibleGrid", 1}, Value{"Radio", 1}})
        EXPECT_EQ(GetProfileInt("GridSettings", v.name, -1), v.value) << v.name;

    // With the grid off every edit is disabled and OK takes what it can.
    dialogs.Expect(DiaGridSettings::IDD, IDOK, [&](CDialog& d) {
        // The dialog opens with the grid on, as the first run left it, so the same click now turns
        // it off.
        EditorSettingsClick(d, DiaGridSettings::IDC_GRID);
        for (int id : {DiaGridSettings::IDC_SPACING_X, DiaGridSettings::IDC_SPACING_Y, DiaGridSettings::IDC_DIVISIONS_X,
                       DiaGridSettings::IDC_DIVISIONS_Y, DiaGridSettings::IDC_INVISIBLE})
            EXPECT_FALSE(d.GetDlgItem(id)->IsWindowEnabled()) << id;
    });
    ASSERT_TRUE(RunGridSettingsDialog());
    EXPECT_EQ(GetEditorGrid().IsOn(), 0);
    EXPECT_EQ(GetProfileInt("GridSettings", "SnapToGrid", -1), 0);
}

// 20 lies within the accepted range, so nothing but the Cancel keeps it out of the profile and the
// grid.
TEST_F(GridSettingsDialogTest, CancelWritesNothing)
{
    WriteProfileInt("GridSettings", "GridSpacingX", 8);
    ScriptedDialogs dialogs;
    dialogs.Expect(DiaGridSettings::IDD, IDCANCEL, [](CDialog& d) {
        EditorSettingsClick(d, DiaGridSettings::IDC_GRID);
        TypeInto(&d, DiaGridSettings::IDC_SPACING_X, "20");
    });
    EXPECT_FALSE(RunGridSettingsDialog());
    EXPECT_EQ(GetProfileInt("GridSettings", "GridSpacingX", -1), 8);
    EXPECT_EQ(GetEditorGrid().GetStepX(), 8);
}

class KeyPanelPropertiesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(InitWidgetLayer());
        // Records whether any call reported a change: a later call with 0 does not clear the flag,
        // so a test resets it by hand between runs.
        SetDocModifiedHandler([this](int flag) { modified_ = modified_ || flag; });
        panel_.m_Station.SetValue(3);
        panel_.m_NumFKeys.SetValue(16);
        panel_.m_IOEnable.FromString("M10");
        panel_.m_IODim.FromString("M11");
    }
    // The handler captures this fixture, so it has to be removed before the fixture is destroyed.
    void TearDown() override { SetDocModifiedHandler(nullptr); }

    GraphicProject project_;
    ScriptedUser user_;
    DKkey panel_;
    bool modified_ = false;
};

// Three runs on the same panel: OK without an edit, Cancel after edits, and OK after edits. The
// dialog works on a copy, and only OK carries that copy back to the panel.
TEST_F(KeyPanelPropertiesTest, OkWritesTheCopyEvenUnchangedAndCancelLeavesThePanel)
{
    ScriptedDialogs dialogs;
    dialogs.Expect(DiaKkeyProperties::IDD, IDOK, [](CDialog& d) {
        // The number in the title is the panel's station, set to 3 in SetUp.
        EXPECT_EQ(std::string(d.GetWindowText()), std::string(GetEditionText(22)) + " 3");
        EXPECT_EQ(EditorSettingsText(d, DiaKkeyProperties::IDC_ENABLE), "M10");
    });
    EXPECT_TRUE(RunKeyPanelPropertiesDialog(&panel_));
    // OK reports the document as modified even though no control was touched.
    EXPECT_TRUE(modified_);
    EXPECT_EQ(panel_.m_NumFKeys.GetValue(), 16);

    modified_ = false;
    dialogs.Expect(DiaKkeyProperties::IDD, IDCANCEL, [](CDialog& d) {
        TypeInto(&d, DiaKkeyProperties::IDC_ENABLE, "M20");
        TypeInto(&d, DiaKkeyProperties::IDC_DIM, "M21");
        EditorSettingsClick(d, DiaKkeyProperties::IDC_LED_ACK);
    });
    EXPECT_FALSE(RunKeyPanelPropertiesDialog(&panel_));
    EXPECT_FALSE(modified_);
    EXPECT_EQ(std::string(panel_.m_IOEnable.GetText()), "M10");
    EXPECT_EQ(std::string(panel_.m_IODim.GetText()), "M11");
    EXPECT_EQ(panel_.m_LEDAck.GetValue(), 0);

    dialogs.Expect(DiaKkeyProperties::IDD, IDOK, [](CDialog& d) {
        TypeInto(&d, DiaKkeyProperties::IDC_DIM, "D21");
        EditorSettingsClick(d, DiaKkeyProperties::IDC_LED_ACK);
    });
    EXPECT_TRUE(RunKeyPanelPropertiesDialog(&panel_));
    EXPECT_EQ(std::string(panel_.m_IODim.GetText()), "D21");
    // One click gives 1 because the click in the cancelled run never reached the panel; had it
    // done so, this one would have switched the value back to 0.
    EXPECT_EQ(panel_.m_LEDAck.GetValue(), 1);
}

// The refused address must leave the panel's M11 in place, bring up exactly one message and keep
// the dialog open until the callback cancels it.
TEST_F(KeyPanelPropertiesTest, AnAddressTheDriverRefusesKeepsTheDialogOpen)
{
    user_.Answer(IDOK);
    bool open = false;
    ScriptedDialogs dialogs;
    dialogs.Expect(DiaKkeyProperties::IDD, IDOK, [&](CDialog& d) {
        TypeInto(&d, DiaKkeyProperties::IDC_DIM, "Q99999");
        d.PressButton(IDOK);
        open = !d.IsEnded();
        if (open)
            d.PressButton(IDCANCEL);
    });
    EXPECT_FALSE(RunKeyPanelPropertiesDialog(&panel_));
    EXPECT_TRUE(open);
    EXPECT_EQ(user_.Shown().size(), 1u);
    EXPECT_EQ(std::string(panel_.m_IODim.GetText()), "M11");
}

} // namespace

// The program's own menu of a graphic block window reaches the dialog.
class GridSettingsMenuTest : public ::testing::Test {
protected:
    // Runs before SetUp, so the profile key is in place when the program starts.
    GridSettingsMenuTest() { SetProfileKey(GetBrandString(18), "Panelforge"); }
    void SetUp() override
    {
        // Comes before the start and the new project, so that the project made below has a graphic
        // display and block 7 can open in the graphic editor.
        GraphicTerminal::UseForTestModels();
        ASSERT_TRUE(run_.Start());
        // Has to precede NewProject, which then opens the block list that the test looks up.
        SetPendingViewKind(VIEW_BLOCK_LIST);
        run_.NewProject();
        doc_ = GetActiveChildDocument();
        ASSERT_NE(doc_, nullptr);
        doc_->GetProject()->GetBlockContainer()->GetOrCreateBlock(7, 1);
    }
    void TearDown() override
    {
        // A static member that would otherwise carry the graphic display over into later tests.
        ProjectTestTerminal::graphicDisplay = 0;
        GetEditorGrid().SetBySpacing(0, 8, 8, 0);
    }

    TestProjectEnvironment env_;
    ScriptedUser user_;
    ScriptedDialogs dialogs_;
    ProgramRun run_;
    CZPWinDoc* doc_ = nullptr;
};

TEST_F(GridSettingsMenuTest, TheGraphicWindowsViewMenuOpensTheGridSettings)
{
    auto* list = dynamic_cast<CViewBlockList*>(FindView(VIEW_BLOCK_LIST, 0));
    ASSERT_NE(list, nullptr);
    // Block 7 was added directly to the container after the view had opened, so the list is filled
    // again to show it.
    list->Refill();
    COEListCtrl* rows = list->GetListCtrl();
    // Selects the row that carries block number 7 and deselects the others, so the Open command
    // applies to that block alone.
    for (int i = 0; i < rows->GetItemCount(); ++i)
        rows->SelectItem(i, rows->GetItemData(i) == 7);
    list->UpdateButtons();
    list->SendMessage(WM_COMMAND, CViewBlockList::IDC_OPEN);
    PumpWindowMessages();
    // The editor window must be open first, because the grid entry is picked from the menu that
    // belongs to it.
    ASSERT_NE(FindView(VIEW_GRAPHIC_EDITOR, 7), nullptr);
    dialogs_.Expect(DiaGridSettings::IDD, IDOK, [](CDialog& d) {
        // The click toggles the box, so the final IsOn check relies on the dialog opening with the
        // grid off.
        EditorSettingsClick(d, DiaGridSettings::IDC_GRID);
        TypeInto(&d, DiaGridSettings::IDC_SPACING_X, "16");
    });
    // The entry where the user finds it, enabled.
    PickProjectMenu({"&View", "Grid &settings..."});
    EXPECT_EQ(dialogs_.Shown().size(), 1u);
    EXPECT_EQ(GetEditorGrid().GetStepX(), 16);
    EXPECT_EQ(GetEditorGrid().IsOn(), 1);
}
