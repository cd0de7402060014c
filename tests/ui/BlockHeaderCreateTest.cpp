// "Create new block": the reduced header with which the block manager
// makes a block; the numbers it refuses and the text block it makes.
#include "docmodel/ErrorRecord.h"
#include "project/DBlockContainer.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/DTextBlock.h"
#include "terminals/K300BranchModels.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TestProject.h"
#include "tests/support/WidgetTest.h"
#include "ui/dialogs/CDiaBlockHeader.h"

#include <gtest/gtest.h>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

namespace {

using CreateDia = CDiaBlockHeaderCreate;

// The K50 with a printer (any printer settings will do): "EOL" is offered.
class CreateHeaderPrinterModel : public VOXK50_100 {
public:
    TObject* GetSetupPrinterEncoder() override { return GetTextBlockEncoder(); }
};

// The fixture gives each test a fresh project in which block 3 is already taken. Members are
// destroyed in reverse order, so the project goes before the environment that made it.
class BlockHeaderCreateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        project_ = env_.NewProject();
        delete project_->SetTerminal(new CreateHeaderPrinterModel, 0); // user blocks up to 49, a text display
        ASSERT_TRUE(project_->CreateContents(0));
        Blocks()->GetOrCreateBlock(3, 0);
    }
    // Runs before the members are destroyed, so the current project is cleared before project_ is
    // deleted.
    void TearDown() override { SetCurrentProject(nullptr); }

    DBlockContainer* Blocks() { return project_->GetBlockContainer(); }
    // Gives an empty string while no message has been shown, because back() on an empty list is
    // undefined.
    std::string LastMessage() const
    {
        return user_.Shown().empty() ? std::string() : std::string(user_.Shown().back().text.c_str());
    }

    TestProjectEnvironment env_;
    std::unique_ptr<DProject> project_;
    ScriptedUser user_;
    ScriptedDialogs dialogs_;
};

// One dialog goes through three OKs. The script presses two itself, for 50 and for 3, and both are
// refused with a message; the third is the scripted result after the script has typed 7.
TEST_F(BlockHeaderCreateTest, RefusesATooHighOrTakenNumberThenMakesAnEolTextBlock)
{
    dialogs_.Expect(CreateDia::IDD, IDOK, [this](CDialog& d) {
        EXPECT_EQ(d.GetWindowText(), CString("Create new block"));
        EXPECT_FALSE(d.GetDlgItem(CreateDia::IDC_GRAPHIC)->IsWindowEnabled()) << "a text display";
        EXPECT_TRUE(d.IsDlgButtonChecked(CreateDia::IDC_TEXT));
        // Above the model's highest user block.
        TypeInto(&d, CreateDia::IDC_NUMBER, "50");
        user_.Answer(IDOK);
        d.PressButton(IDOK);
        EXPECT_EQ(user_.Shown().size(), 1u);
        // 50 is the first number beyond the limit, and the message has to name that limit, 49.
        EXPECT_NE(LastMessage().find("49"), std::string::npos) << LastMessage();
        // A number another block has.
        TypeInto(&d, CreateDia::IDC_NUMBER, "3");
        user_.Answer(IDOK);
        d.PressButton(IDOK);
        // The count is cumulative: one message for 50 and one for 3. It is an ASSERT because the
        // next lines read the last message.
        ASSERT_EQ(user_.Shown().size(), 2u);
        EXPECT_EQ(LastMessage(), "Selected block already exists!");
        EXPECT_EQ(std::string(user_.Shown().back().caption.c_str()), "Warning");

        TypeInto(&d, CreateDia::IDC_NUMBER, "7");
        TypeInto(&d, CreateDia::IDC_NAME, "Tank");
        ASSERT_TRUE(d.GetDlgItem(CreateDia::IDC_EOL)->IsWindowEnabled()) << "the model prints";
        // The click goes near the left edge, at half the height. By default QTest clicks the
        // centre, which on a wide control can lie beyond its label.
        QTest::mouseClick(FindControl(&d, CreateDia::IDC_EOL), Qt::LeftButton, {},
                          QPoint(6, FindControl(&d, CreateDia::IDC_EOL)->height() / 2));
    });
    CreateDia dialog;
    dialog.SetOpenEditor(false);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.GetNumber(), 7u);
    auto* made = dynamic_cast<DTextBlock*>(Blocks()->FindBlock(7));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->m_Name.GetText(), CString("Tank"));
    // A width of 0 is how the block records "EOL", a text without a fixed width.
    EXPECT_EQ(made->GetBlockWidth(), 0u) << "EOL";
}

// The count is compared with the one taken before the dialog, since the project already holds the
// blocks from CreateContents besides block 3.
TEST_F(BlockHeaderCreateTest, CancelMakesNothing)
{
    const int before = Blocks()->GetCount();
    dialogs_.Expect(CreateDia::IDD, IDCANCEL, [](CDialog& d) { TypeInto(&d, CreateDia::IDC_NAME, "Tank"); });
    CreateDia dialog;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(Blocks()->GetCount(), before);
}

} // namespace
