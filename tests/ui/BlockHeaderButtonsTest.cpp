// The block header's buttons that open the key field, the template and
// the recipient dialogs.
#include "docmodel/DFScreenSize.h"
#include "project/DBlockContainer.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/DTextBlock.h"
#include "screenobjects/DKeyField.h"
#include "terminals/K300BranchModels.h"
#include "tests/support/CurrentModel.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TestProject.h"
#include "tests/support/WidgetTest.h"
#include "ui/dialogs/CDiaBlockHeader.h"
#include "ui/dialogs/DiaKeyField.h"

#include <gtest/gtest.h>

#include <memory>
#include <QTest>

namespace {

using BlockHeaderButtonsDia = CDiaBlockHeader;

// The two dialogs nest. The header's script runs inside DoModal and itself queues the key field
// dialog's script. The inner dialog ends with OK and the outer one with Cancel, so what the block
// holds afterwards was written by the inner OK alone.
TEST(BlockHeaderButtonsTest, KeyfieldEditsTheBlocksKeyFieldOnItsOwnOk)
{
    Current<VOXK300_100> model;
    DTextBlock block(1);
    ScriptedDialogs dialogs;
    dialogs.Expect(BlockHeaderButtonsDia::IDD, IDCANCEL, [&](CDialog& d) {
        // A failed ASSERT returns from this lambda, not from the test; the checks after DoModal
        // still run.
        ASSERT_TRUE(d.GetDlgItem(BlockHeaderButtonsDia::IDC_KEYFIELD)->IsWindowEnabled());
        dialogs.Expect(DiaKeyField::IDD, IDOK, [](CDialog& keys) {
            QTest::mouseClick(FindControl(&keys, DiaKeyField::IDC_TWO_LINES), Qt::LeftButton);
            TypeInto(&keys, DiaKeyField::kUpperEdits[0], "Run");
        });
        // The button opens the second dialog within this call, so its script has to be queued by
        // now.
        d.PressButton(BlockHeaderButtonsDia::IDC_KEYFIELD);
    });
    BlockHeaderButtonsDia header(&block);
    EXPECT_EQ(header.DoModal(), IDCANCEL);
    // The header's Cancel leaves what the key field dialog wrote.
    EXPECT_EQ(block.GetKeyField()->m_Size.GetValue(), 2u);
    EXPECT_EQ(block.GetKeyField()->m_Upper[0].GetText(), CString("Run"));
}

// Typing a name makes the header differ from the block. The template button must then answer with
// a message instead of going on to a file dialog.
TEST(BlockHeaderButtonsTest, TemplateRefusesAChangedHeader)
{
    Current<VOXK300_100> model;
    DTextBlock block(1);
    ScriptedUser user;
    ScriptedDialogs dialogs;
    dialogs.Expect(BlockHeaderButtonsDia::IDD, IDCANCEL, [&](CDialog& d) {
        ASSERT_TRUE(d.GetDlgItem(BlockHeaderButtonsDia::IDC_TEMPLATE)->IsWindowEnabled());
        TypeInto(&d, BlockHeaderButtonsDia::IDC_NAME, "Boiler");
        // The answer is queued before the press because the message box comes up, and waits,
        // inside PressButton.
        user.Answer(IDOK);
        d.PressButton(BlockHeaderButtonsDia::IDC_TEMPLATE);
    });
    BlockHeaderButtonsDia header(&block);
    header.DoModal();
    ASSERT_EQ(user.Shown().size(), 1u);
    EXPECT_EQ(user.Shown()[0].text, CString("Block header has changed. Save it before exporting it."));
    EXPECT_EQ(dialogs.Shown(), std::vector<UINT>{BlockHeaderButtonsDia::IDD}) << "no file dialog";
}

// Each round stores a size, opens the header and ends it with OK without touching a control. OK
// writes the header back, so the stored size survives if the radios were set from it correctly.
TEST(BlockHeaderButtonsTest, AnUntouchedOkKeepsATextBlocksScreenSize)
{
    TestProjectEnvironment env;
    std::unique_ptr<DProject> project = env.NewProject();
    // SetTerminal returns a pointer that the caller has to delete; the project keeps the new
    // model.
    delete project->SetTerminal(new VOXK300_100, 0); // 40 x 8, second size 20 x 4
    ASSERT_TRUE(project->CreateContents(0));
    DBlockContainer* blocks = project->GetBlockContainer();
    const struct {
        unsigned no;
        int size;
        int checked; // the radio shown checked, 0 none
    } cases[] = {
        {1, DFScreenSize::Size4x20, BlockHeaderButtonsDia::IDC_SCREEN_SECOND},
        {2, DFScreenSize::Report, BlockHeaderButtonsDia::IDC_SCREEN_REPORT},
        {3, DFScreenSize::Size8x40, BlockHeaderButtonsDia::IDC_SCREEN_OWN},
        {4, DFScreenSize::Size2x16, 0},
    };
    // The fourth case matches no radio: checked is 0, so three unchecked radios are expected, and
    // OK must leave Size2x16 rather than put one of the offered sizes in its place.
    for (const auto& c : cases) {
        auto* text = dynamic_cast<DTextBlock*>(blocks->GetOrCreateBlock(c.no, 0));
        ASSERT_NE(text, nullptr);
        text->m_ScreenSize.SetValue(c.size);
        ScriptedDialogs dialogs;
        dialogs.Expect(BlockHeaderButtonsDia::IDD, IDOK, [&](CDialog& d) {
            // The labels give rows before columns: the 40 x 8 display reads "8x40" and the 20 x 4
            // size "4x20".
            EXPECT_EQ(d.GetDlgItemText(BlockHeaderButtonsDia::IDC_SCREEN_OWN), CString("8x40"));
            EXPECT_EQ(d.GetDlgItemText(BlockHeaderButtonsDia::IDC_SCREEN_SECOND), CString("4x20"));
            for (int id : {BlockHeaderButtonsDia::IDC_SCREEN_OWN, BlockHeaderButtonsDia::IDC_SCREEN_SECOND,
                           BlockHeaderButtonsDia::IDC_SCREEN_REPORT})
                EXPECT_EQ(d.IsDlgButtonChecked(id) != 0, id == c.checked) << c.no << " " << id;
        });
        BlockHeaderButtonsDia header(text);
        ASSERT_EQ(header.DoModal(), IDOK);
        EXPECT_EQ(text->m_ScreenSize.GetValue(), c.size) << c.no;
    }
    // The current project is reset while the project still exists; the unique_ptr destroys it when
    // the test returns.
    SetCurrentProject(nullptr);
}

} // namespace
