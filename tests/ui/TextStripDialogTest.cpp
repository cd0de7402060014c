// "Text strip": a strip of the front panel opened from a double click on
// the panel, its alignment radios against the stored values, its font and
// background chosen in the common dialogs, the edit sized like the strip
// on paper and painted in its colours, and what OK keeps in the project.
#include "docmodel/EditionTexts.h"
#include "platform/base/Profile.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FontDialog.h"
#include "platform/ui/Gdi.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/DTextStrip.h"
#include "project/DTextStripContainer.h"
#include "project/Globals.h"
#include "render/TerminalPainter.h"
#include "tests/support/FakeClock.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TestProject.h"
#include "tests/support/WidgetTest.h"
#include "ui/dialogs/CDiaTextStrip.h"
#include "ui/shell/Accessors.h"
#include "ui/shell/CMainFrame.h"
#include "ui/shell/CZPMdiChildWnd.h"
#include "ui/shell/CZPWinDoc.h"
#include "ui/shell/ShellPanelModel.h"
#include "ui/shell/ViewManager.h"

#include <gtest/gtest.h>
#include <QColor>
#include <QImage>
#include <QTest>
#include <QWidget>

#include <array>
#include <cmath>
#include <vector>

// A view of the project window that records the hints it hears.
class TextStripHintRecorder : public CView, public ProjectView {
    // Together with IMPLEMENT_DYNCREATE below it lets OpenViewOfKind create the view from its
    // runtime class, so the class has to be default constructible.
    DECLARE_DYNCREATE(TextStripHintRecorder)
public:
    CString GetViewTitle() const override { return "Recorder"; }
    // Must equal the target that OpenRecorder passes to OpenViewOfKind and FindView, or the opened
    // view would not be found again.
    int GetViewTarget() const override { return 901; }
    // Keeps the hint numbers in the order they arrive, repeats included, so a test can tell one
    // notification from two.
    void OnUpdate(CView*, LPARAM hint, CObject*) override { hints.push_back(int(hint)); }
    std::vector<int> hints;
};
IMPLEMENT_DYNCREATE(TextStripHintRecorder, CView)

namespace {

using Dia = CDiaTextStrip;

// A panel with strip 3 (127 x 12 mm on paper, at 20,40 on the panel),
// strip 4 whose place on paper is not known, and no keys.
class TextStripTestPainter : public TerminalPainter {
public:
    double GetMarginLeft() override { return 0; }
    double GetMarginTop() override { return 0; }
    double GetMarginRight() override { return 0; }
    double GetMarginBottom() override { return 0; }
    void BuildLayout() override
    {
        // The first rectangle is the place on the panel that a double click must hit, the label
        // rectangle the place on paper: 137 - 10 = 127 wide and 32 - 20 = 12 high.
        AddStrip(3, PanelRect(20, 40, 80, 60), -1, -1)->m_labelRect = PanelRect(10, 20, 137, 32);
        // A left edge of 0 marks the place on paper as unknown, though the rectangle would
        // otherwise give a width of 60.
        AddStrip(4, PanelRect(20, 70, 80, 90), -1, -1)->m_labelRect = PanelRect(0, 20, 60, 32);
    }
};

class TextStripDialogTest : public ::testing::Test {
protected:
    TextStripDialogTest() { SetProfileKey(GetBrandString(18), "Panelforge"); }
    void SetUp() override
    {
        ASSERT_TRUE(run_.Start());
        run_.NewProject();
        doc_ = GetActiveChildDocument();
        ASSERT_NE(doc_, nullptr);
        // The layout is built here, before the terminal gets the painter, so the strips are there
        // for the first dialog or click.
        painter_.BuildLayout();
        terminal_ = dynamic_cast<TestTerminal*>(GetTerminal());
        ASSERT_NE(terminal_, nullptr);
        terminal_->SetPainter(&painter_);
        // Creating the project may leave it marked as changed; the tests read IsModified() to see
        // what the dialog alone did.
        doc_->SetModifiedFlag(FALSE);
    }
    void TearDown() override
    {
        // The terminal holds a plain pointer to painter_, which is destroyed before run_, so it is
        // taken back first. terminal_ is still null when SetUp stopped early, as TearDown runs
        // even then.
        if (terminal_)
            terminal_->SetPainter(nullptr);
    }

    DTextStripContainer* Strips() const { return doc_->GetProject()->GetTextStripContainer(); }
    // Puts a strip into the project without the dialog and without marking the document as
    // changed. Font and vertical alignment keep their defaults, which later checks rely on: 8
    // points and top.
    DTextStrip* Store(int no, const char* text, const char* bg = "255,255,255", int adjust = DFTextAdjust::Left)
    {
        DTextStrip strip(no);
        strip.m_Text.SetText(text);
        strip.m_ColorBg.SetText(bg);
        strip.m_Adjust.SetValue(adjust);
        Strips()->SetStrip(no, strip);
        // Looks the strip up again because the local one ends with this function; callers get the
        // one the container holds.
        return Strips()->FindStrip(no);
    }
    TextStripHintRecorder* OpenRecorder()
    {
        EXPECT_TRUE(OpenViewOfKind(VIEW_GRAPHIC_EDITOR, 901, RUNTIME_CLASS(TextStripHintRecorder)));
        auto* recorder = dynamic_cast<TextStripHintRecorder*>(FindView(VIEW_GRAPHIC_EDITOR, 901));
        // Opening the view may already have sent it updates; from here on the list holds just what
        // the test causes.
        recorder->hints.clear();
        return recorder;
    }
    // The width of the edit of strip no as the dialog shows it.
    int EditWidth(int no)
    {
        // Stays -1 if the dialog does not come up, a value no real width can match.
        int width = -1;
        dialogs_.Expect(Dia::IDD, IDCANCEL, [&width](CDialog& d) {
            // The width is read after activation, when the edit has the size it is shown with.
            ActivateDialog(&d);
            width = FindControl(&d, Dia::IDC_TEXT)->width();
        });
        Dia dialog(no, nullptr);
        dialog.DoModal();
        return width;
    }

    FakeClock clock_;
    TestProjectEnvironment env_;
    ProgramRun run_;
    ScriptedUser user_;
    ScriptedDialogs dialogs_;
    // Declared after run_ and so destroyed before it, which is why TearDown has to detach it from
    // the terminal.
    TextStripTestPainter painter_;
    TestTerminal* terminal_ = nullptr;
    CZPWinDoc* doc_ = nullptr;
};

TEST_F(TextStripDialogTest, DoubleClickOnTheStripEditsItAndOkStoresItForTheViews)
{
    Store(3, "Pump", "255,255,255", DFTextAdjust::Right);
    // Opened after Store(), so putting the strip in place leaves no hint in the list.
    TextStripHintRecorder* recorder = OpenRecorder();
    ShellPanelModel model;
    SetPanelModel(&model);
    dialogs_.Expect(Dia::IDD, IDOK, [](CDialog& d) {
        EXPECT_EQ(d.GetWindowText(), CString("Text strip"));
        EXPECT_EQ(d.GetDlgItemText(Dia::IDC_TEXT), CString("Pump"));
        EXPECT_EQ(d.IsDlgButtonChecked(Dia::IDC_RIGHT), 1u) << "stored Adjust 1 is right";
        EXPECT_EQ(d.IsDlgButtonChecked(Dia::IDC_LEFT), 0u);
        EXPECT_EQ(d.IsDlgButtonChecked(Dia::IDC_TOP), 1u);
        QTest::mouseClick(FindControl(&d, Dia::IDC_CENTERED), Qt::LeftButton);
        // Checked while the dialog is still open: the click changes the edit's alignment at once,
        // not just the value that OK stores.
        EXPECT_EQ(static_cast<Dia&>(d).GetEdit().GetStyle() & ES_ALIGNMASK, DWORD(ES_CENTER));
        QTest::mouseClick(FindControl(&d, Dia::IDC_BOTTOM), Qt::LeftButton);
        TypeInto(&d, Dia::IDC_TEXT, "Pump 1");
    });
    // The point 30,50 lies inside strip 3, which spans 20 to 80 across and 40 to 60 down; strip 4
    // begins at 70.
    EXPECT_EQ(painter_.OnDoubleClick(nullptr, 30, 50), 1);
    // The model is a local variable, so the global pointer to it is cleared before the test ends.
    SetPanelModel(nullptr);
    ASSERT_EQ(dialogs_.Shown(), std::vector<UINT>{Dia::IDD});

    DTextStrip* strip = Strips()->FindStrip(3);
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->m_Text.GetString(), CString("Pump 1"));
    EXPECT_EQ(strip->m_Adjust.GetValue(), int(DFTextAdjust::Center)) << "\"&Centered\" stores 3";
    EXPECT_EQ(strip->m_VertAdjust.GetValue(), int(DTextStrip::Bottom));
    EXPECT_EQ(recorder->hints, std::vector<int>{HINT_TEXT_STRIP});
    EXPECT_TRUE(doc_->IsModified());
}

TEST_F(TextStripDialogTest, CancelKeepsTheStripAndLinesKeepTheirBreaks)
{
    Store(3, "Start\r\nStop");
    dialogs_.Expect(Dia::IDD, IDCANCEL, [](CDialog& d) {
        // The control shows a bare line feed where the project holds carriage return and line
        // feed; the second half of the test shows that OK turns it back.
        EXPECT_EQ(d.GetDlgItemText(Dia::IDC_TEXT), CString("Start\nStop"));
        TypeInto(&d, Dia::IDC_TEXT, "Other");
    });
    Dia(3, nullptr).DoModal();
    EXPECT_EQ(Strips()->FindStrip(3)->m_Text.GetString(), CString("Start\r\nStop"));
    EXPECT_FALSE(doc_->IsModified());

    // Changes the alignment and leaves the text alone, so OK has something to store and the text
    // makes the round trip through the edit untouched.
    dialogs_.Expect(Dia::IDD, IDOK,
                    [](CDialog& d) { QTest::mouseClick(FindControl(&d, Dia::IDC_CENTERED), Qt::LeftButton); });
    Dia(3, nullptr).DoModal();
    EXPECT_EQ(Strips()->FindStrip(3)->m_Text.GetString(), CString("Start\r\nStop"))
        << "lines stored as an edit gives them";
}

TEST_F(TextStripDialogTest, AnEmptyWhiteStripIsRemovedAndAColouredOneIsKept)
{
    Store(3, "Pump");
    // The background is the white that Store() sets by default, so clearing the text leaves
    // nothing worth keeping.
    dialogs_.Expect(Dia::IDD, IDOK, [](CDialog& d) { TypeInto(&d, Dia::IDC_TEXT, ""); });
    Dia(3, nullptr).DoModal();
    EXPECT_EQ(Strips()->FindStrip(3), nullptr) << "no text on white is no strip";

    // "&Background" offers the basic colours, starting on the strip's; no
    // text on yellow is a strip.
    dialogs_.Expect(Dia::IDD, IDOK, [this](CDialog& d) {
        // Queued from within the outer dialog's steps because the colour dialog opens, and closes
        // again, inside the PressButton call below.
        dialogs_.Expect(IDD_COLOR_PLATFORM, IDOK, [](CDialog& c) {
            auto* basics = static_cast<CComboBox*>(c.GetDlgItem(IDC_COLOR_BASIC));
            // Strip 3 was removed just above, so the white seen here is the colour a new strip
            // starts with.
            EXPECT_EQ(basics->GetLBText(basics->GetCurSel()), CString("White"));
            EXPECT_FALSE(c.GetDlgItem(IDC_COLOR_DEFINE)->IsWindowEnabled()) << "no full open";
            basics->SelectAsUser(basics->FindStringExact(-1, "Yellow"));
        });
        d.PressButton(Dia::IDC_BACKGROUND);
        EXPECT_EQ(static_cast<Dia&>(d).GetBackgroundColor(), RGB(255, 255, 0));
    });
    Dia(3, nullptr).DoModal();
    DTextStrip* strip = Strips()->FindStrip(3);
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->m_Text.GetString(), CString(""));
    // The colour is stored as text, red, green and blue in decimal: RGB(255, 255, 0) becomes
    // "255,255,0".
    EXPECT_EQ(strip->m_ColorBg.GetString(), CString("255,255,0"));
}

TEST_F(TextStripDialogTest, TheFontDialogSetsFaceSizeEffectsAndTextColour)
{
    Store(3, "Pump");
    dialogs_.Expect(Dia::IDD, IDOK, [this](CDialog& d) {
        dialogs_.Expect(IDD_FONT_PLATFORM, IDOK, [](CDialog& f) {
            EXPECT_TRUE(f.GetDlgItem(IDC_FONT_UNDERLINE)->GetStyle() & WS_VISIBLE) << "effects are offered";
            auto* sizes = static_cast<CComboBox*>(f.GetDlgItem(IDC_FONT_SIZE));
            // Store() sets no font, so this is the default size of a strip.
            EXPECT_EQ(sizes->GetLBText(sizes->GetCurSel()), CString("8")) << "the strip's point size";
            sizes->SelectAsUser(sizes->FindStringExact(-1, "12"));
            auto* styles = static_cast<CComboBox*>(f.GetDlgItem(IDC_FONT_STYLE));
            styles->SelectAsUser(styles->FindStringExact(-1, "Bold"));
            f.CheckDlgButton(IDC_FONT_UNDERLINE, 1);
            auto* colors = static_cast<CComboBox*>(f.GetDlgItem(IDC_FONT_COLOR));
            EXPECT_EQ(colors->GetLBText(colors->GetCurSel()), CString("Black")) << "the text colour preset";
            colors->SelectAsUser(colors->FindStringExact(-1, "Red"));
        });
        d.PressButton(Dia::IDC_FONT);
        // 12 points at the display's pixels per inch.
        CClientDC dc(&d);
        // Negative like a LOGFONT height, which counts the character height that way. At 96 pixels
        // per inch, 96 * 12 / 72 gives 16, so pixels is -16 and the edit's font must be 16 pixels
        // high.
        const int pixels = -int(std::lround(dc.GetDeviceCaps(LOGPIXELSY) * 12 / 72.0));
        QWidget* edit = FindControl(&d, Dia::IDC_TEXT);
        EXPECT_EQ(edit->font().pixelSize(), -pixels);
        EXPECT_TRUE(edit->font().underline());
    });
    Dia(3, nullptr).DoModal();
    DTextStrip* strip = Strips()->FindStrip(3);
    LOGFONT lf;
    int size = 0;
    // The point size comes back separately from the LOGFONT, whose height is in units of a device.
    strip->m_TextLOGFONT.GetLogFont(lf, &size);
    EXPECT_EQ(size, 12);
    EXPECT_EQ(lf.lfWeight, FW_BOLD);
    EXPECT_EQ(lf.lfUnderline, 1);
    EXPECT_EQ(strip->m_ColorText.GetString(), CString("255,0,0"));
}

TEST_F(TextStripDialogTest, TheEditHasTheStripsSizeAtTheDisplaysPixelsPerInch)
{
    int width = 0, height = 0;
    // The width is 127 * 96 / 25.4 = 480; the height, 12 * 96 / 25.4 = 45.35, is rounded to 45.
    ASSERT_TRUE(Dia::StripEditSize(10, 20, 137, 32, 96, 96, width, height));
    EXPECT_EQ(width, 480) << "127 mm at 96 pixels per inch, 25.4 mm to the inch";
    EXPECT_EQ(height, 45);
    // Four rectangles without a usable size: left edge 0, top edge 0, no width (60 to 60) and no
    // height (32 to 32).
    for (auto [l, t, r, b] : {std::array{0., 20., 60., 32.}, std::array{10., 0., 60., 32.},
                              std::array{60., 20., 60., 32.}, std::array{10., 32., 60., 32.}})
        EXPECT_FALSE(Dia::StripEditSize(l, t, r, b, 96, 96, width, height)) << l << "," << t << "," << r << "," << b;

    // On the display: strip 3 is as wide as on paper; strip 4 (left edge
    // unknown) and strip 5 (not on the panel) keep the template's size.
    CClientDC dc(GetMainFrame());
    // Strip 3 has not been stored in this test; its width comes from the panel's layout, not from
    // the project.
    EXPECT_EQ(EditWidth(3), int(std::lround(127 * dc.GetDeviceCaps(LOGPIXELSX) / 25.4)));
    // With no painter there is no place on paper to look up, so this opens the dialog at the
    // template's width, the reference for strips 4 and 5.
    terminal_->SetPainter(nullptr);
    const int designed = EditWidth(3);
    terminal_->SetPainter(&painter_);
    EXPECT_EQ(EditWidth(4), designed);
    EXPECT_EQ(EditWidth(5), designed);
}

TEST_F(TextStripDialogTest, TheEditShowsTheStripsColours)
{
    // The text is empty so that no letter can cover the pixel examined below.
    Store(3, "", "0,0,255");
    dialogs_.Expect(Dia::IDD, IDCANCEL, [](CDialog& d) {
        ActivateDialog(&d);
        const QImage image = GrabWindow(&static_cast<Dia&>(d).GetEdit());
        ASSERT_FALSE(image.isNull());
        // The middle of the image keeps clear of the border, so the colour read is that of the
        // background.
        EXPECT_EQ(image.pixelColor(image.width() / 2, image.height() / 2), QColor(0, 0, 255));
    });
    Dia(3, nullptr).DoModal();
}

} // namespace
