// The block header's signals, security level, background block, cursor,
// recipe directory and mail fields, driven through the dialog's controls.
#include "project/DBlock.h"
#include "project/DBlockContainer.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/DSetupRecipeSignals.h"
#include "project/DTextBlock.h"
#include "terminals/K700BranchModels.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TestProject.h"
#include "tests/support/WidgetTest.h"
#include "ui/dialogs/CDiaBlockHeader.h"

#include <gtest/gtest.h>
#include <QComboBox>
#include <QTest>

#include <memory>

namespace {

using FieldsHeader = CDiaBlockHeader;

// The tests share a graphic model with blocks 1 to 3 and use block 4 for the header, so the
// background list has known entries to offer.
class BlockHeaderFieldsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        project_ = env_.NewProject();
        delete project_->SetTerminal(new VOXK700_600, 0);
        ASSERT_TRUE(project_->CreateContents(0));
        // Borrowed from the project; valid as long as project_ lives.
        blocks_ = project_->GetBlockContainer();
        // Block 1 gets an empty name on purpose: it must be left out of the background list, which
        // makes "Pumps", block 2, the first entry.
        for (auto [no, name] : {std::pair{1u, ""}, std::pair{2u, "Pumps"}, std::pair{3u, "Tanks"}})
            blocks_->GetOrCreateBlock(no, 1)->m_Name.FromString(name);
    }
    void TearDown() override { SetCurrentProject(nullptr); }

    // Returns the entries in list order, or an empty vector if the control is missing or is not a
    // combo box.
    static std::vector<CString> ComboTexts(CWnd* parent, int id)
    {
        std::vector<CString> texts;
        if (auto* combo = qobject_cast<QComboBox*>(FindControl(parent, id)))
            for (int i = 0; i < combo->count(); ++i)
                texts.push_back(CString(combo->itemText(i).toLocal8Bit().constData()));
        return texts;
    }
    // Empties an edit field by key strokes, as a user would, so the dialog sees each change. End
    // and eight Backspaces clear at most eight characters; on an empty field further Backspaces do
    // nothing.
    static void Erase(CWnd* parent, int id)
    {
        QWidget* edit = FindControl(parent, id);
        QTest::keyClick(edit, Qt::Key_End);
        for (int i = 0; i < 8; ++i)
            QTest::keyClick(edit, Qt::Key_Backspace);
        PumpWindowMessages();
    }
    // -2 means that there is no such combo box, which keeps it apart from Qt's own -1 for a combo
    // box without a selection.
    static int SelectedIndex(CWnd* parent, int id)
    {
        auto* combo = qobject_cast<QComboBox*>(FindControl(parent, id));
        return combo ? combo->currentIndex() : -2;
    }
    static int Address(FieldsHeader::Signal signal) { return FieldsHeader::kSignalIds[signal].address; }

    TestProjectEnvironment env_;
    std::unique_ptr<DProject> project_;
    DBlockContainer* blocks_ = nullptr;
};

// The script checks how the controls follow one another while the dialog is open; the checks after
// OK show which values the block received.
TEST_F(BlockHeaderFieldsTest, SignalsLevelBackgroundAndCursorReachTheBlock)
{
    DBlock* block = blocks_->GetOrCreateBlock(4, 1);
    ScriptedDialogs dialogs;
    dialogs.Expect(FieldsHeader::IDD, IDOK, [&](CDialog& d) {
        TypeInto(&d, Address(FieldsHeader::DisplaySignal), "D10");
        TypeInto(&d, Address(FieldsHeader::PrintSignal), "D11");
        ChooseComboEntry(&d, FieldsHeader::IDC_LEVEL, "3");
        EXPECT_EQ(SelectedIndex(&d, FieldsHeader::IDC_USER), 3) << "the user name follows the level";
        // Background: the first named graphic block is proposed; letters
        // empty the number; a name chosen puts its number.
        EXPECT_FALSE(d.GetDlgItem(FieldsHeader::IDC_BACKGROUND_NO)->IsWindowEnabled());
        // Ticking the box fills in the proposal: the number becomes 2 and the name "Pumps".
        QTest::mouseClick(FindControl(&d, FieldsHeader::IDC_BACKGROUND), Qt::LeftButton);
        EXPECT_EQ(d.GetDlgItemText(FieldsHeader::IDC_BACKGROUND_NO), CString("2"));
        EXPECT_EQ(ComboEntryShown(&d, FieldsHeader::IDC_BACKGROUND_NAME), "Pumps");
        // "Alarms" and "System Monitor" come from CreateContents, not from SetUp. Block 1 is
        // missing because it has no name.
        EXPECT_EQ(ComboTexts(&d, FieldsHeader::IDC_BACKGROUND_NAME),
                  (std::vector<CString>{"Pumps", "Tanks", "Alarms", "System Monitor"}))
            << "named graphic blocks other than 0, in the list's order";
        // A letter is no block number, so the field becomes empty and the name, which follows it,
        // shows nothing either.
        TypeInto(&d, FieldsHeader::IDC_BACKGROUND_NO, "x");
        EXPECT_EQ(d.GetDlgItemText(FieldsHeader::IDC_BACKGROUND_NO), CString(""));
        EXPECT_EQ(ComboEntryShown(&d, FieldsHeader::IDC_BACKGROUND_NAME), "");
        // The link also works from name to number: "Tanks" puts 3 into the field, and 3 is what
        // the block must hold after OK.
        ChooseComboEntry(&d, FieldsHeader::IDC_BACKGROUND_NAME, "Tanks");
        EXPECT_EQ(d.GetDlgItemText(FieldsHeader::IDC_BACKGROUND_NO), CString("3"));
        TypeInto(&d, FieldsHeader::IDC_THICKNESS, "2");
    });
    FieldsHeader header(block);
    ASSERT_EQ(header.DoModal(), IDOK);
    EXPECT_EQ(block->m_IODisplay.GetAddress(), CString("D10"));
    EXPECT_EQ(block->m_IOPrinter.GetAddress(), CString("D11"));
    EXPECT_EQ(block->m_SecurityLevel.GetValue(), 3u);
    // Whether there is a background and which block it is are two separate values; both have to be
    // stored.
    EXPECT_EQ(block->m_PreloadBlock.GetValue(), 1);
    EXPECT_EQ(block->m_PreloadBlockNo.GetValue(), 3u);
    EXPECT_EQ(block->m_CursorThickness.GetValue(), 2u);
}

// The block is filled with print and mail values before the header opens. The print reset must
// follow its address field, while the mail values must be gone after OK because this block is not
// mailed.
TEST_F(BlockHeaderFieldsTest, TheResetFollowsItsAddressAndMailIsEmptiedWhereTheBlockIsNotMailed)
{
    DBlock* block = blocks_->GetOrCreateBlock(4, 1); // a graphic block is not mailed
    block->m_IOPrCompl.FromString("D7");
    block->m_PrComplIOReset.SetValue(1);
    block->m_MailToSignal.FromString("D5");
    block->m_IOMailCompl.FromString("D6");
    block->m_MailComplIOReset.SetValue(1);
    block->m_MailAttach.FromString("LOG");
    block->m_MailTo.FromString("1");
    ScriptedDialogs dialogs;
    dialogs.Expect(FieldsHeader::IDD, IDOK, [&](CDialog& d) {
        CWnd* reset = d.GetDlgItem(FieldsHeader::IDC_PRINT_RESET);
        EXPECT_TRUE(reset->IsWindowEnabled());
        EXPECT_TRUE(d.IsDlgButtonChecked(FieldsHeader::IDC_PRINT_RESET));
        // Erasing "D7" must both disable the reset box and remove its tick, so that no reset is
        // left without an address.
        Erase(&d, Address(FieldsHeader::CompletionSignal));
        EXPECT_FALSE(reset->IsWindowEnabled());
        EXPECT_FALSE(d.IsDlgButtonChecked(FieldsHeader::IDC_PRINT_RESET));
        // The new address enables the box again but does not bring the tick back, which is why the
        // reset is expected to be 0 after OK.
        TypeInto(&d, Address(FieldsHeader::CompletionSignal), "D8");
        EXPECT_TRUE(reset->IsWindowEnabled());
        // IDC_ATTACH is cast to int because a braced list in a range-for needs elements of one
        // type, and Address returns int.
        for (int id : {Address(FieldsHeader::SendMailSignal), Address(FieldsHeader::MailCompletionSignal),
                       int(FieldsHeader::IDC_ATTACH)}) {
            EXPECT_EQ(d.GetDlgItemText(id), CString("")) << id;
            EXPECT_FALSE(d.GetDlgItem(id)->IsWindowEnabled()) << id;
        }
    });
    FieldsHeader header(block);
    ASSERT_EQ(header.DoModal(), IDOK);
    EXPECT_EQ(block->m_IOPrCompl.GetAddress(), CString("D8"));
    EXPECT_EQ(block->m_PrComplIOReset.GetValue(), 0);
    EXPECT_TRUE(block->m_MailToSignal.IsEmpty());
    EXPECT_TRUE(block->m_IOMailCompl.IsEmpty());
    EXPECT_EQ(block->m_MailComplIOReset.GetValue(), 0);
    EXPECT_EQ(block->m_MailAttach.GetText(), CString(""));
    // The script never looks at the recipient; its "1" has to be emptied by OK together with the
    // other mail values.
    EXPECT_EQ(block->m_MailTo.GetText(), CString(""));
}

// Three signals are typed: "D10" is valid, "Q!7" and "Q!8" are not. The check must stop at "Q!7",
// so one message appears although two fields are wrong.
TEST_F(BlockHeaderFieldsTest, ARefusedSignalStopsTheCheckInItsGroupAndStoresNothing)
{
    DBlock* block = blocks_->GetOrCreateBlock(4, 1);
    ScriptedUser user;
    ScriptedDialogs dialogs;
    dialogs.Expect(FieldsHeader::IDD, IDCANCEL, [&](CDialog& d) {
        // Qt gives keyboard focus to a widget in the active window, so the dialog is activated
        // before the focus check below can mean anything.
        ActivateDialog(&d);
        TypeInto(&d, Address(FieldsHeader::DisplaySignal), "D10");
        TypeInto(&d, Address(FieldsHeader::PrintSignal), "Q!7");
        TypeInto(&d, Address(FieldsHeader::CompletionSignal), "Q!8");
        // One answer is queued because one message is expected.
        user.Answer(IDOK);
        d.PressButton(IDOK);
        ASSERT_EQ(user.Shown().size(), 1u) << "one message, of the first refused group";
        EXPECT_FALSE(d.IsEnded());
        // The focus lands in the refused field, so the user can correct it at once.
        EXPECT_EQ(FocusedControlId(), Address(FieldsHeader::PrintSignal));
        d.PressButton(IDCANCEL);
    });
    FieldsHeader header(block);
    EXPECT_EQ(header.DoModal(), IDCANCEL);
    // "D10" passed its check before "Q!7" was refused, yet it must not be in the block: values are
    // not stored one by one while the check runs.
    EXPECT_TRUE(block->m_IODisplay.IsEmpty()) << "Cancel keeps what the block held";
    EXPECT_TRUE(block->m_IOPrinter.IsEmpty());
}

} // namespace
