// The LEDs of a key panel: every LED of the panel listed whatever the
// terminal's own count, an address stored with "&Update" (a refused one
// reported), "&Clear" asking first, unsaved addresses guarded, the strip
// of an LED, and the panel's double click that opens the dialog.
#include "docmodel/EditionTexts.h"
#include "encoders/TOLED.h"
#include "platform/base/MessageBox.h"
#include "platform/base/Profile.h"
#include "platform/ui/COEListCtrl.h"
#include "platform/ui/Controls.h"
#include "project/DKkey.h"
#include "project/DLED.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/DTextStrip.h"
#include "project/DTextStripContainer.h"
#include "project/Globals.h"
#include "render/TerminalPainter.h"
#include "terminals/EncoderFactory.h"
#include "tests/support/FakeClock.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TestProject.h"
#include "tests/support/WidgetTest.h"
#include "ui/dialogs/CDiaLed.h"
#include "ui/dialogs/CDiaTextStrip.h"
#include "ui/shell/Accessors.h"
#include "ui/shell/CZPWinDoc.h"
#include "ui/shell/ShellPanelModel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using LedDia = CDiaLed;

// An LED encoder that takes every LED number.
class LedTestEncoder : public TOLED {
public:
    using TOLED::TOLED;
    // A result of 0 accepts the number, so LED 16 of the key panel passes here although SetUp
    // gives the terminal only four LEDs.
    int ValidateNo(int) override { return 0; }
};

// A key panel's picture: LED 2 at 10,10 with strip 21 beside it.
class LedTestPainter : public TerminalPainter {
public:
    double GetMarginLeft() override { return 0; }
    double GetMarginTop() override { return 0; }
    double GetMarginRight() override { return 0; }
    double GetMarginBottom() override { return 0; }
    void BuildLayout() override
    {
        // The double click at 15,15 in the last test has to fall inside this rectangle.
        AddLed(2, PanelRect(10, 10, 20, 20));
        // The third argument ties strip 21 to LED 2, which is what enables the Text strip button
        // on row 1 and leaves it disabled on row 0.
        AddStrip(21, PanelRect(30, 10, 80, 20), 2, -1);
    }
};

// Sets up a running program with a new project and two LED counts that differ on purpose, 16 on
// the key panel and 4 on the terminal, so the row count tells which of them the dialog read.
// Members are destroyed in reverse order: the panel and the painter go before the program run
// does.
class LedDialogTest : public ::testing::Test {
protected:
    LedDialogTest() { SetProfileKey(GetBrandString(18), "Panelforge"); }
    void SetUp() override
    {
        // The class name is registered before SetEncoderClass refers to it below; both strings
        // must stay equal.
        RegisterEncoderFactory("LedTestEncoder", [](Terminal* t) -> TObject* { return new LedTestEncoder(t); });
        ASSERT_TRUE(run_.Start());
        run_.NewProject();
        doc_ = GetActiveChildDocument();
        // A fatal failure in SetUp keeps the test body from running, so the tests use doc_ without
        // checking it again.
        ASSERT_NE(doc_, nullptr);
        auto* terminal = dynamic_cast<TestTerminal*>(GetTerminal());
        ASSERT_NE(terminal, nullptr);
        terminal->SetLedCount(4);
        terminal->SetEncoderClass(Terminal::ENC_LED, "LedTestEncoder");
        // This painter has no constructor that builds its layout, so the LED and the strip are
        // added by hand here, once for each test.
        painter_.BuildLayout();
        panel_.m_NumLEDs.SetValue(16);
        // Cleared last, after the setup's own changes, so that a flag found set later comes from
        // the dialog.
        doc_->SetModifiedFlag(FALSE);
    }

    static COEListCtrl* List(CDialog& d) { return static_cast<COEListCtrl*>(d.GetDlgItem(LedDia::IDC_LIST)); }
    // Joins the LED name and its address with a bar: an LED without an address reads "L1|", and
    // text after the bar means one is shown.
    static std::string Row(CDialog& d, int row)
    {
        return std::string(List(d)->GetItemText(row, 0).c_str()) + "|" + List(d)->GetItemText(row, 1).c_str();
    }
    // The steps are queued before DoModal, which returns only once the dialog has ended. The
    // dialog is closed with Cancel, so whatever is stored afterwards was stored by a button inside
    // it, not by closing.
    void Run(const ScriptedDialogs::Steps& steps)
    {
        dialogs_.Expect(LedDia::IDD, IDCANCEL, steps);
        LedDia(&panel_, nullptr).DoModal();
    }

    FakeClock clock_;
    TestProjectEnvironment env_;
    ProgramRun run_;
    ScriptedUser user_;
    ScriptedDialogs dialogs_;
    LedTestPainter painter_;
    DKkey panel_;
    CZPWinDoc* doc_ = nullptr;
};

TEST_F(LedDialogTest, APanelListsAllItsLedsAndUpdateStoresAnAddress)
{
    // The preselection is a row counted from 0 while LED numbers start at 1, so 2 selects the row
    // of L3.
    LedDia::SetPreselection(2);
    Run([](CDialog& d) {
        ASSERT_EQ(List(d)->GetItemCount(), 16) << "the panel's LEDs, not the terminal's 4";
        EXPECT_EQ(Row(d, 0), "L1|");
        EXPECT_EQ(Row(d, 15), "L16|");
        EXPECT_EQ(List(d)->GetSingleSelection(), 2);
        EXPECT_EQ(d.GetDlgItemText(LedDia::IDC_LABEL), CString("&L3\t"));
        List(d)->ClickRow(15);
        EXPECT_EQ(d.GetDlgItemText(LedDia::IDC_LABEL), CString("&L16\t"));
        TypeInto(&d, LedDia::IDC_ADDRESS, "D10");
        d.PressButton(LedDia::IDC_UPDATE);
        EXPECT_NE(Row(d, 15), "L16|") << "the row shows the address";
        EXPECT_EQ(List(d)->GetSingleSelection(), 0) << "after the last row the first";
    });
    // The preselection is static and would otherwise steer the next dialog too; after one use it
    // is back at the first row.
    EXPECT_EQ(LedDia::GetPreselection(), 0);
    // Row 15 holds LED 16: the container is asked by LED number, which is the row plus one.
    DLED* led = panel_.GetLEDs()->FindLED(16);
    ASSERT_NE(led, nullptr);
    EXPECT_EQ(std::string(led->m_IO.GetAddress()), "D10");
    EXPECT_TRUE(doc_->IsModified());
}

TEST_F(LedDialogTest, ARefusedAddressKeepsTheRowAndNothingIsStored)
{
    user_.TolerateMessages();
    Run([](CDialog& d) {
        TypeInto(&d, LedDia::IDC_ADDRESS, "X9");
        d.PressButton(LedDia::IDC_UPDATE);
        EXPECT_EQ(List(d)->GetSingleSelection(), 0);
        EXPECT_EQ(Row(d, 0), "L1|");
        // Puts the edit back to the empty text LED 1 started with, so the Cancel that closes the
        // dialog meets no unsaved address.
        TypeInto(&d, LedDia::IDC_ADDRESS, "");
    });
    EXPECT_FALSE(user_.Shown().empty()) << "the driver's refusal is shown";
    EXPECT_EQ(panel_.GetLEDs()->FindLED(1), nullptr);
}

TEST_F(LedDialogTest, ClearAsksEvenForAnUnusedLedAndEditsAreGuarded)
{
    Run([this](CDialog& d) {
        List(d)->ClickRow(4);
        // The answer has to be queued before the press, because the question comes up and is
        // answered inside PressButton.
        user_.Answer(IDYES);
        d.PressButton(LedDia::IDC_CLEAR);
        ASSERT_EQ(user_.Shown().size(), 1u);
        EXPECT_EQ(user_.Shown()[0].text, CString("Selected LED will be deleted. Proceed?"));
        EXPECT_EQ(user_.Shown()[0].caption, CString("Delete"));
        EXPECT_EQ(user_.Shown()[0].type & MB_DEFMASK, unsigned(MB_DEFBUTTON2));
        EXPECT_EQ(Row(d, 4), "L5|");
        // Clear moves on to the next row as Update does, here from 4 to 5.
        EXPECT_EQ(List(d)->GetSingleSelection(), 5);

        TypeInto(&d, LedDia::IDC_ADDRESS, "D10");
        user_.Answer(IDNO);
        List(d)->ClickRow(9);
        EXPECT_EQ(user_.Shown().back().text, CString("Changes have been made. These will be discarded. Proceed?"));
        EXPECT_EQ(List(d)->GetSingleSelection(), 5) << "No keeps the row";
        user_.Answer(IDYES);
        List(d)->ClickRow(9);
        EXPECT_EQ(List(d)->GetSingleSelection(), 9);
    });
    // Three answers were queued and three used, so none of the expected questions was skipped.
    EXPECT_EQ(user_.PendingAnswers(), 0);
    // Row 5 is LED 6; its typed D10 was discarded with Yes and never reached the panel.
    EXPECT_EQ(panel_.GetLEDs()->FindLED(6), nullptr);
}

TEST_F(LedDialogTest, TheDoubleClickOnAPanelLedOpensItsRowAndAnLedEditsItsStrip)
{
    ShellPanelModel model;
    SetPanelModel(&model);
    painter_.SetKeyPanel(&panel_);
    dialogs_.Expect(LedDia::IDD, IDCANCEL, [](CDialog& d) { EXPECT_EQ(List(d)->GetSingleSelection(), 1); });
    EXPECT_EQ(painter_.OnDoubleClick(nullptr, 15, 15), 1);
    // The global model pointer is taken back while the local model still lives, and the painter
    // lets go of the panel, so the second half works on the terminal's LEDs.
    SetPanelModel(nullptr);
    painter_.SetKeyPanel(nullptr);
    EXPECT_EQ(dialogs_.Shown(), std::vector<UINT>{LedDia::IDD});

    // The terminal's own LEDs: LED 2 has strip 21 on the front panel.
    auto* terminal = dynamic_cast<TestTerminal*>(GetTerminal());
    terminal->SetPainter(&painter_);
    dialogs_.Expect(LedDia::IDD, IDCANCEL, [this](CDialog& d) {
        ASSERT_EQ(List(d)->GetItemCount(), 4);
        EXPECT_FALSE(d.GetDlgItem(LedDia::IDC_TEXT_STRIP)->IsWindowEnabled()) << "L1 has no strip";
        List(d)->ClickRow(1);
        ASSERT_TRUE(d.GetDlgItem(LedDia::IDC_TEXT_STRIP)->IsWindowEnabled());
        // Queued from inside the outer dialog's step, since the strip dialog opens on top of it
        // during the press that follows.
        dialogs_.Expect(CDiaTextStrip::IDD, IDOK, [](CDialog& s) { TypeInto(&s, CDiaTextStrip::IDC_TEXT, "Run"); });
        d.PressButton(LedDia::IDC_TEXT_STRIP);
    });
    LedDia(nullptr, nullptr).DoModal();
    // The painter is a fixture member destroyed before the program run, so the terminal must let
    // go of it first.
    terminal->SetPainter(nullptr);
    DTextStrip* strip = doc_->GetProject()->GetTextStripContainer()->FindStrip(21);
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->m_Text.GetString(), CString("Run"));
}

} // namespace
