/*
 * Drives the block options dialog through its check boxes and checks which bits of the block's
 * status word it changes. Each test makes a terminal model current before it builds the block,
 * since the encoder of that model decides which boxes are enabled. The helper then opens the
 * dialog, notes how the boxes stand, clears those it may and closes it with OK or Cancel. What
 * counts afterwards is the word: bits of disabled boxes stay, and Cancel leaves it whole.
 */
#include "ui/dialogs/CDiaBlockOptions.h"

#include "encoders/TOBlock.h"
#include "project/DGraphicBlock.h"
#include "project/DTextBlock.h"
#include "project/Globals.h"
#include "terminals/TerminalRegistry.h"
#include "terminals/VoxModels.h"
#include "tests/support/CurrentModel.h"
#include "tests/support/WidgetTest.h"

#include <gtest/gtest.h>

namespace {

using Dia = CDiaBlockOptions;
// The order fixes the result string: character i stands for box i, so PREV and ENTER are the last
// two.
constexpr int kBlockOptionsTestBoxes[] = {Dia::IDC_CURSOR_OFF,    Dia::IDC_CURSOR_FIRST,    Dia::IDC_NO_MAIN_MENU,
                                          Dia::IDC_NO_ALARM_LIST, Dia::IDC_MORE_INDICATION, Dia::IDC_AUTO_ENTRY,
                                          Dia::IDC_NO_PREV,       Dia::IDC_NO_ENTER};

// Runs the dialog on the block, clears every enabled box and ends with the
// button; the boxes' states as the dialog opened ("1", "0", "-" disabled).
std::string ClearEveryEnabledBox(DBlock& block, bool graphic, int button)
{
    std::string opened;
    ScriptedDialogs dialogs;
    dialogs.Expect(Dia::IDD, button, [&](CDialog& d) {
        for (int id : kBlockOptionsTestBoxes) {
            const bool enabled = d.GetDlgItem(id)->IsWindowEnabled() != 0;
            opened += !enabled ? '-' : d.IsDlgButtonChecked(id) ? '1' : '0';
            // The state is noted before the box is cleared. Disabled boxes are left alone because
            // CheckDlgButton would change them too.
            if (enabled && d.IsDlgButtonChecked(id))
                d.CheckDlgButton(id, 0);
        }
    });
    Dia dialog(&block, graphic);
    EXPECT_EQ(dialog.DoModal(), button);
    return opened;
}

struct BlockOptionsTest : ::testing::Test {};

TEST_F(BlockOptionsTest, OnlyTheOptionsTheEncoderAllowsAreShownAndWritten)
{
    {
        // No PREV/ENTER options on this model: their bits stay as they were.
        Current<VOX50_230> model;
        DTextBlock block(1);
        block.m_StatusWord.SetValue(0xFFFF);
        // The six enabled boxes clear bits 0 to 5: 0xFFFF without 0x3F is 0xFFC0.
        EXPECT_EQ(ClearEveryEnabledBox(block, false, IDOK), "111111--");
        EXPECT_EQ(block.m_StatusWord.GetValue(), 0xFFC0u);
        block.m_StatusWord.SetValue(0x40);
        EXPECT_EQ(ClearEveryEnabledBox(block, false, IDOK), "000000--");
        EXPECT_EQ(block.m_StatusWord.GetValue(), 0x40u);
    }
    {
        // A K700 of the registry (id 56) has both.
        std::unique_ptr<Terminal> model = TerminalRegistry::CreateTerminal(56);
        ASSERT_NE(model, nullptr);
        // Declared after the model and so destroyed first: the previous terminal is current again
        // before this one is deleted.
        struct Scope {
            Terminal* previous;
            ~Scope() { SetCurrentTerminal(previous); }
        } scope{SetCurrentTerminal(model.get())};
        DTextBlock block(1);
        auto* encoder = dynamic_cast<TOBlock*>(model->GetTextBlockEncoder());
        ASSERT_TRUE(encoder && encoder->IsStatusOptionAllowed(8, 1) && encoder->IsStatusOptionAllowed(9, 1));
        block.m_StatusWord.SetValue(0xFFFF);
        const std::string opened = ClearEveryEnabledBox(block, false, IDOK);
        EXPECT_EQ(opened, "11111111");
        EXPECT_EQ(block.m_StatusWord.GetValue(), 0xFF00u);
        // Cancel keeps the word.
        block.m_StatusWord.SetValue(0x1FF);
        // The boxes are cleared here too; OK would have left 0x100.
        ClearEveryEnabledBox(block, false, IDCANCEL);
        EXPECT_EQ(block.m_StatusWord.GetValue(), 0x1FFu);
    }
}

TEST_F(BlockOptionsTest, AnOptionTheBlocksEncoderRefusesForItsNumberIsDisabled)
{
    // The alarm-list key cannot be disabled on the alarm list itself.
    Current<VOX50_230> model;
    DTextBlock block(991);
    block.m_StatusWord.SetValue(0x08);
    // Bit 3 is set, yet its box opens disabled and the bit survives OK. The cut to six leaves out
    // PREV and ENTER.
    EXPECT_EQ(ClearEveryEnabledBox(block, false, IDOK).substr(0, 6), "000-00");
    EXPECT_EQ(block.m_StatusWord.GetValue(), 0x08u);
}

} // namespace
