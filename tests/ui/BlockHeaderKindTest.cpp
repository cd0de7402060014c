// The block header's type, width and screen-size choices for a new block,
// the print signals of a block the model does not print, and the block's
// texts in terminal-font mode.
#include "project/DBlock.h"
#include "project/DBlockContainer.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/DTextBlock.h"
#include "terminals/K300BranchModels.h"
#include "terminals/K700BranchModels.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TestProject.h"
#include "tests/support/WidgetTest.h"
#include "ui/dialogs/CDiaBlockHeader.h"
#include "ui/framework/OemText.h"

#include <gtest/gtest.h>
#include <QTest>

#include <functional>
#include <memory>
#include <string>

namespace {

using KindHeader = CDiaBlockHeader;

// A graphic model whose new blocks start as text blocks and whose alarm
// block is never printed.
class KindHeaderTextFirstModel : public VOXK700_600 {
public:
    bool NewBlocksAreText() const override { return true; }
    bool HasPrintSignals(int number) const override { return number != GetAlarmBlockNo(); }
};

// A text model with a printer (any printer settings will do).
class KindHeaderPrinterModel : public VOXK50_100 {
public:
    TObject* GetSetupPrinterEncoder() override { return GetTextBlockEncoder(); }
};

class BlockHeaderKindTest : public ::testing::Test {
protected:
    void Use(Terminal* model)
    {
        project_ = env_.NewProject();
        delete project_->SetTerminal(model, 0);
        ASSERT_TRUE(project_->CreateContents(0));
    }
    void TearDown() override
    {
        SetUseOemFont(0);
        SetCurrentProject(nullptr);
    }
    // Opens the header (on block, or a new one) and runs check in it; Cancel.
    void Open(DBlock* block, const std::function<void(CDialog&)>& check)
    {
        ScriptedDialogs dialogs;
        dialogs.Expect(KindHeader::IDD, IDCANCEL, check);
        KindHeader header(block);
        header.SetOpenEditor(false);
        header.DoModal();
    }
    static bool Shown(CDialog& d, int id) { return !FindControl(&d, id)->isHidden(); }
    static bool Enabled(CDialog& d, int id) { return d.GetDlgItem(id)->IsWindowEnabled() != 0; }
    static bool Checked(CDialog& d, int id) { return d.IsDlgButtonChecked(id) != 0; }

    TestProjectEnvironment env_;
    std::unique_ptr<DProject> project_;
};

TEST_F(BlockHeaderKindTest, ANewBlocksKindWidthAndScreenSizeFollowTheModel)
{
    // graphic: the new block starts graphic (then Text is clicked); the rest
    // is the text block's choice: "EOL" and the display-width radio
    // (enabled, checked), the width and screen-size groups and the second
    // size's radio shown.
    struct Case {
        const char* model;
        std::function<Terminal*()> make;
        bool graphic;
        bool eolEnabled, eolChecked, widthEnabled, widthChecked;
        bool widthShown, screenShown, secondShown;
    };
    const Case cases[] = {
        // A graphic display whose text blocks keep no width: they run to
        // their line ends.
        {"K700", [] { return new VOXK700_600; }, true, true, true, false, false, true, false, false},
        {"K700, text first", [] { return new KindHeaderTextFirstModel; }, false, true, true, false, false, true, false,
         false},
        // A graphic display with a second screen size: the size is chosen.
        {"K300", [] { return new VOXK300_100; }, true, true, true, false, false, false, true, true},
        // Text displays: the display width is proposed, "EOL" only with a
        // printer; a second size equal to the display's is not offered.
        {"K50", [] { return new VOXK50_100; }, false, false, false, true, true, true, false, false},
        {"K50 with a printer", [] { return new KindHeaderPrinterModel; }, false, true, false, true, true, true, false,
         false},
        {"K200", [] { return new VOXK200_400; }, false, true, false, true, true, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        Use(c.make());
        Open(nullptr, [&](CDialog& d) {
            EXPECT_EQ(Enabled(d, KindHeader::IDC_GRAPHIC), c.graphic || c.model == std::string("K700, text first"));
            EXPECT_EQ(Checked(d, KindHeader::IDC_GRAPHIC), c.graphic);
            if (c.graphic) {
                for (int id : {KindHeader::IDC_EOL, KindHeader::IDC_DISPLAY_WIDTH}) {
                    EXPECT_FALSE(Checked(d, id)) << id;
                    EXPECT_FALSE(Enabled(d, id)) << id;
                }
                EXPECT_FALSE(Shown(d, KindHeader::IDC_SCREEN_GROUP));
                EXPECT_EQ(Shown(d, KindHeader::IDC_WIDTH_GROUP), !c.screenShown) << "hidden with a second size";
                QTest::mouseClick(FindControl(&d, KindHeader::IDC_TEXT), Qt::LeftButton, {},
                                  QPoint(6, FindControl(&d, KindHeader::IDC_TEXT)->height() / 2));
                PumpWindowMessages();
            }
            EXPECT_TRUE(Checked(d, KindHeader::IDC_TEXT));
            EXPECT_FALSE(Checked(d, KindHeader::IDC_GRAPHIC));
            EXPECT_EQ(Enabled(d, KindHeader::IDC_EOL), c.eolEnabled);
            EXPECT_EQ(Checked(d, KindHeader::IDC_EOL), c.eolChecked);
            EXPECT_EQ(Enabled(d, KindHeader::IDC_DISPLAY_WIDTH), c.widthEnabled);
            EXPECT_EQ(Checked(d, KindHeader::IDC_DISPLAY_WIDTH), c.widthChecked);
            EXPECT_EQ(Shown(d, KindHeader::IDC_WIDTH_GROUP), c.widthShown);
            EXPECT_EQ(Shown(d, KindHeader::IDC_SCREEN_GROUP), c.screenShown);
            EXPECT_EQ(Shown(d, KindHeader::IDC_SCREEN_SECOND), c.secondShown);
        });
        SetCurrentProject(nullptr);
    }
}

TEST_F(BlockHeaderKindTest, ABlockTheModelDoesNotPrintHasNoPrintSignals)
{
    Use(new KindHeaderTextFirstModel);
    DBlock* alarms = project_->GetBlockContainer()->FindBlock(990);
    ASSERT_NE(alarms, nullptr);
    alarms->m_IOPrinter.FromString("D11");
    alarms->m_IOPrCompl.FromString("D12");
    alarms->m_PrComplIOReset.SetValue(1);
    DBlock* user = project_->GetBlockContainer()->GetOrCreateBlock(4, 1);
    user->m_IOPrinter.FromString("D11");
    for (DBlock* block : {alarms, user}) {
        const bool printed = block == user;
        SCOPED_TRACE(printed ? "a user block" : "the alarm block");
        Open(block, [&](CDialog& d) {
            for (KindHeader::Signal s : {KindHeader::PrintSignal, KindHeader::CompletionSignal}) {
                const int address = KindHeader::kSignalIds[s].address;
                EXPECT_EQ(Enabled(d, address), printed) << s;
                EXPECT_EQ(Enabled(d, KindHeader::kSignalIds[s].button), printed) << s;
                if (!printed)
                    EXPECT_EQ(d.GetDlgItemText(address), CString("")) << s;
            }
            if (!printed) {
                EXPECT_FALSE(Enabled(d, KindHeader::IDC_PRINT_RESET));
                EXPECT_FALSE(Checked(d, KindHeader::IDC_PRINT_RESET));
            }
        });
    }
}

TEST_F(BlockHeaderKindTest, InTerminalFontModeTheNameIsTypedAndStoredAsTerminalText)
{
    Use(new VOXK700_600);
    DBlock* block = project_->GetBlockContainer()->GetOrCreateBlock(4, 1);
    block->m_Name.FromString("\x8E"); // an A with umlaut in the terminal's code page
    for (int oemFont : {0, 1}) {
        SCOPED_TRACE(oemFont);
        SetUseOemFont(oemFont);
        ScriptedDialogs dialogs;
        dialogs.Expect(KindHeader::IDD, IDOK, [&](CDialog& d) {
            EXPECT_EQ(d.GetDlgItemText(KindHeader::IDC_NAME), CString(oemFont ? "\x8E" : "\xC4"));
            QWidget* name = FindControl(&d, KindHeader::IDC_NAME);
            QTest::keyClick(name, Qt::Key_End);
            QTest::keyClicks(name, QString::fromUtf8("\xC3\x84")); // typed: an A with umlaut
            PumpWindowMessages();
        });
        KindHeader header(block);
        ASSERT_EQ(header.DoModal(), IDOK);
        EXPECT_EQ(block->m_Name.GetText(), CString("\x8E\x8E"));
        block->m_Name.FromString("\x8E");
    }
}

} // namespace
