// The block header's buttons that open the key field, the template and
// the recipient dialogs.
#include "project/DTextBlock.h"
#include "screenobjects/DKeyField.h"
#include "terminals/K300BranchModels.h"
#include "tests/support/CurrentModel.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/WidgetTest.h"
#include "ui/dialogs/CDiaBlockHeader.h"
#include "ui/dialogs/DiaKeyField.h"

#include <gtest/gtest.h>
#include <QTest>

namespace {

using BlockHeaderButtonsDia = CDiaBlockHeader;

TEST(BlockHeaderButtonsTest, KeyfieldEditsTheBlocksKeyFieldOnItsOwnOk)
{
    Current<VOXK300_100> model;
    DTextBlock block(1);
    ScriptedDialogs dialogs;
    dialogs.Expect(BlockHeaderButtonsDia::IDD, IDCANCEL, [&](CDialog& d) {
        ASSERT_TRUE(d.GetDlgItem(BlockHeaderButtonsDia::IDC_KEYFIELD)->IsWindowEnabled());
        dialogs.Expect(DiaKeyField::IDD, IDOK, [](CDialog& keys) {
            QTest::mouseClick(FindControl(&keys, DiaKeyField::IDC_TWO_LINES), Qt::LeftButton);
            TypeInto(&keys, DiaKeyField::kUpperEdits[0], "Run");
        });
        d.PressButton(BlockHeaderButtonsDia::IDC_KEYFIELD);
    });
    BlockHeaderButtonsDia header(&block);
    EXPECT_EQ(header.DoModal(), IDCANCEL);
    // The header's Cancel leaves what the key field dialog wrote.
    EXPECT_EQ(block.GetKeyField()->m_Size.GetValue(), 2u);
    EXPECT_EQ(block.GetKeyField()->m_Upper[0].GetText(), CString("Run"));
}

TEST(BlockHeaderButtonsTest, TemplateRefusesAChangedHeader)
{
    Current<VOXK300_100> model;
    DTextBlock block(1);
    ScriptedUser user;
    ScriptedDialogs dialogs;
    dialogs.Expect(BlockHeaderButtonsDia::IDD, IDCANCEL, [&](CDialog& d) {
        ASSERT_TRUE(d.GetDlgItem(BlockHeaderButtonsDia::IDC_TEMPLATE)->IsWindowEnabled());
        TypeInto(&d, BlockHeaderButtonsDia::IDC_NAME, "Boiler");
        user.Answer(IDOK);
        d.PressButton(BlockHeaderButtonsDia::IDC_TEMPLATE);
    });
    BlockHeaderButtonsDia header(&block);
    header.DoModal();
    ASSERT_EQ(user.Shown().size(), 1u);
    EXPECT_EQ(user.Shown()[0].text, CString("Block header has changed. Save it before exporting it."));
    EXPECT_EQ(dialogs.Shown(), std::vector<UINT>{BlockHeaderButtonsDia::IDD}) << "no file dialog";
}

} // namespace
