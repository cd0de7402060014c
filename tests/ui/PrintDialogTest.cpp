// The print options dialog of the documentation, the printing dialog's
// Cancel and the preview's scroll bar.
#include "docmodel/DocPrintOptions.h"
#include "platform/base/Profile.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DocView.h"
#include "platform/ui/MessageLoop.h"
#include "platform/ui/Print.h"
#include "platform/ui/QtWindow.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "render/PanelPainters.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TestEncoder.h"
#include "tests/support/TestProject.h"
#include "tests/support/TestTerminal.h"
#include "tests/support/WidgetTest.h"
#include "ui/framework/PrintingWindows.h"
#include "ui/shell/CDiaPrint.h"

#include <gtest/gtest.h>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>

#include <functional>
#include <string>

namespace {

// Opens the print options dialog, the print command, the printing dialog and the print preview
// with scripted answers, and checks what they store, write and show. The fixture installs its own
// DMain as the global one and gives it a project whose terminal offers keys, blocks and graphic
// blocks. Its tests set up the DocPrintOptions of that DMain, act on the open dialog through the
// steps given to Run, and read the same options again after it has closed. The tests of the
// printing dialog and of the preview do without the fixture, so they start the widget layer
// themselves, and the preview ones also swap the global DMain.
class PrintDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(InitWidgetLayer());
        // Kept so that TearDown can put it back: main_ goes with the fixture, and the global
        // pointer must not outlive it.
        previousMain_ = GetMain();
        SetMain(&main_);
        project_ = env_.NewProject();
        project_->CreateContents(0);
        // The terminal has function keys, blocks and graphic blocks, but no
        // LEDs.
        auto* terminal = static_cast<TestTerminal*>(project_->GetTerminal());
        // The three names registered here are the ones given to SetEncoderClass below. ENC_Key,
        // ENC_Block and ENC_GraphicBlock are set and no LED class is, which is what the tests of
        // the LED box count on.
        RegisterTestEncoder("PrintTestKey");
        RegisterTestEncoder("PrintTestBlock");
        RegisterTestEncoder("PrintTestGraphicBlock");
        terminal->SetEncoderClass(Terminal::ENC_Key, "PrintTestKey");
        terminal->SetEncoderClass(Terminal::ENC_Block, "PrintTestBlock");
        terminal->SetEncoderClass(Terminal::ENC_GraphicBlock, "PrintTestGraphicBlock");
        main_.GetPrintOptions().Clear();
    }
    void TearDown() override
    {
        // The project goes while main_ is still the global DMain; only then is the previous one
        // put back.
        project_.reset();
        SetMain(previousMain_);
        // A null entry name deletes the whole section, so settings saved by one test do not reach
        // the next.
        WriteProfileString("Settings", nullptr, nullptr);
    }

    // Runs the dialog with the steps and the closing button; answers its
    // result.
    int Run(int button, std::function<void(CDiaPrint&)> steps, CDiaPrint* dialog = nullptr)
    {
        // Used when the caller passes no dialog. A test that wants to ask the dialog something
        // after it has closed passes its own, as this one ends with the call.
        CDiaPrint own;
        CDiaPrint& d = dialog ? *dialog : own;
        d.SetPdfPath("/tmp/print-dialog-test.pdf");
        // The answer is queued before DoModal, which returns only when the dialog has closed. The
        // steps run while it is open, so the references captured here are still good.
        dialogs_.Expect(IDD_PRINT_PROJECT, button, [&](CDialog& shown) {
            ASSERT_EQ(&shown, &d);
            if (steps)
                steps(d);
        });
        return d.DoModal();
    }
    // A control that does not exist counts as disabled, so a false answer alone does not prove
    // that the box is there.
    static bool Enabled(CDiaPrint& d, int id) { return FindControl(&d, id) && FindControl(&d, id)->isEnabled(); }
    static bool Checked(CDiaPrint& d, int id) { return d.IsDlgButtonChecked(id) == BST_CHECKED; }

    DMain main_;
    DMain* previousMain_ = nullptr;
    TestProjectEnvironment env_;
    std::unique_ptr<DProject> project_;
    ScriptedDialogs dialogs_;
};

TEST_F(PrintDialogTest, WhatTheTerminalLacksIsDisabledClearedAndStoredAsZero)
{
    // A reference to the options the dialog itself reads and writes, so the values below are seen
    // without fetching them again.
    DocPrintOptions& o = main_.GetPrintOptions();
    o.PrintLeds = 1;
    o.PrintFunctionKeys = 1;
    EXPECT_EQ(IDOK, Run(IDOK, [](CDiaPrint& d) {
                  EXPECT_FALSE(Enabled(d, IDC_PRINT_LEDS));
                  EXPECT_FALSE(Checked(d, IDC_PRINT_LEDS));
                  EXPECT_TRUE(Enabled(d, IDC_PRINT_FUNCTION_KEYS));
                  EXPECT_TRUE(Checked(d, IDC_PRINT_FUNCTION_KEYS));
                  EXPECT_TRUE(Enabled(d, IDC_PRINT_COMPACT));
              }));
    // It was 1 before the dialog opened: OK stores the cleared state of the disabled box, not the
    // earlier wish.
    EXPECT_EQ(0, o.PrintLeds);
    EXPECT_EQ(1, o.PrintFunctionKeys);
}

TEST_F(PrintDialogTest, TheScaleIsTheLeadingNumberOfItsText)
{
    // With the scale button chosen, "75 %" stores 75, and a text with no leading number, or an
    // empty one, stores 100. With the fit button chosen the text does not count: "150 %" stores 0.
    struct Case {
        int choice; // radio button
        const char* text;
        int stored;
    } cases[] = {{IDC_PRINT_SCALE, "75 %", 75},
                 {IDC_PRINT_SCALE, "about half", 100},
                 {IDC_PRINT_SCALE, "", 100},
                 {IDC_PRINT_FIT, "150 %", 0}};
    for (const Case& c : cases) {
        DocPrintOptions& o = main_.GetPrintOptions();
        o.PrintBlockDiagram = 1;
        // Set again in each round, because the round before has stored its own result. 200 must
        // come up as "200 %" with the scale button checked.
        o.BlockDiagramScale = 200;
        Run(IDOK, [&](CDiaPrint& d) {
            EXPECT_EQ(std::string("200 %"), d.GetDlgItemText(IDC_PRINT_SCALE_TEXT).c_str());
            EXPECT_TRUE(Checked(d, IDC_PRINT_SCALE));
            // CheckDlgButton changes just the one button it names, so both radio buttons are set
            // by hand to keep exactly one of them checked.
            d.CheckDlgButton(IDC_PRINT_SCALE, c.choice == IDC_PRINT_SCALE ? BST_CHECKED : BST_UNCHECKED);
            d.CheckDlgButton(IDC_PRINT_FIT, c.choice == IDC_PRINT_FIT ? BST_CHECKED : BST_UNCHECKED);
            d.SetDlgItemText(IDC_PRINT_SCALE_TEXT, c.text);
        });
        EXPECT_EQ(c.stored, o.BlockDiagramScale) << c.text;
    }
}

TEST_F(PrintDialogTest, MarkNoneClearsDrawTerminalAndMarkAllLeavesIt)
{
    DocPrintOptions& o = main_.GetPrintOptions();
    o.PrintAll = 1;
    o.DrawTerminal = 1;
    o.PrintCompact = 1;
    Run(IDOK, [](CDiaPrint& d) {
        EXPECT_TRUE(Enabled(d, IDC_PRINT_DRAW_TERMINAL));
        d.PressButton(IDC_PRINT_MARK_ALL);
        EXPECT_TRUE(Checked(d, IDC_PRINT_DRAW_TERMINAL));
        EXPECT_TRUE(Checked(d, IDC_PRINT_COVER));
        EXPECT_FALSE(Checked(d, IDC_PRINT_LEDS)) << "a disabled box stays clear";
        d.PressButton(IDC_PRINT_MARK_NONE);
        EXPECT_FALSE(Checked(d, IDC_PRINT_DRAW_TERMINAL));
        EXPECT_FALSE(Checked(d, IDC_PRINT_COVER));
        EXPECT_FALSE(Checked(d, IDC_PRINT_BLOCKS));
        EXPECT_TRUE(Checked(d, IDC_PRINT_COMPACT)) << "compact is left as it is";
        EXPECT_FALSE(Enabled(d, IDC_PRINT_ALL)) << "without blocks the block choices are off";
    });
    // PrintAll is 0 when no blocks are printed, although it was 1 when the dialog opened; the
    // interval choice is stored as 2.
    EXPECT_EQ(0, o.PrintAll);
    EXPECT_EQ(0, o.DrawTerminal);
    EXPECT_EQ(1, o.PrintCompact);

    // The first run showed a checked box staying checked under Mark All. This one starts with it
    // clear, to show that Mark All does not check it either.
    o.DrawTerminal = 0;
    o.PrintAll = 1;
    Run(IDCANCEL, [](CDiaPrint& d) {
        d.PressButton(IDC_PRINT_MARK_ALL);
        EXPECT_FALSE(Checked(d, IDC_PRINT_DRAW_TERMINAL));
    });
}

TEST_F(PrintDialogTest, TypingTheFirstPageCopiesItAndChoosesTheInterval)
{
    DocPrintOptions& o = main_.GetPrintOptions();
    o.PrintAll = 1;
    Run(IDOK, [](CDiaPrint& d) {
        EXPECT_FALSE(Enabled(d, IDC_PRINT_FROM)) << "all blocks: no interval to type";
        // CheckDlgButton sets only the marks and tells the dialog nothing. The press that follows
        // is what makes the dialog take notice of the choice.
        d.CheckDlgButton(IDC_PRINT_ALL, BST_UNCHECKED);
        d.CheckDlgButton(IDC_PRINT_INTERVAL, BST_CHECKED);
        d.PressButton(IDC_PRINT_INTERVAL);
        TypeInto(&d, IDC_PRINT_FROM, "12");
        // Only the first field was typed into; the 12 here is the dialog's copy, and both ends are
        // stored as 12.
        EXPECT_EQ(std::string("12"), d.GetDlgItemText(IDC_PRINT_TO).c_str());
        EXPECT_TRUE(Enabled(d, IDC_PRINT_TO));
    });
    EXPECT_EQ(2, o.PrintAll);
    EXPECT_EQ(12, o.PrintFrom);
    EXPECT_EQ(12, o.PrintTo);
}

TEST_F(PrintDialogTest, CancelChangesNothingAndPreviewSavesTheSettingsAndEnds)
{
    DocPrintOptions& o = main_.GetPrintOptions();
    o.PrintContents = 1;
    Run(IDCANCEL, [](CDiaPrint& d) { d.CheckDlgButton(IDC_PRINT_CONTENTS, BST_UNCHECKED); });
    EXPECT_EQ(1, o.PrintContents);

    // The test keeps this dialog itself, since IsPreviewRequested is asked after DoModal has
    // returned. Preview ends with IDOK just as OK does, so the result alone does not tell the two
    // apart.
    CDiaPrint dialog;
    EXPECT_EQ(IDOK, Run(
                        IDC_PRINT_PREVIEW, [](CDiaPrint& d) { d.CheckDlgButton(IDC_PRINT_CONTENTS, BST_UNCHECKED); },
                        &dialog));
    EXPECT_TRUE(dialog.IsPreviewRequested());
    EXPECT_EQ(0, o.PrintContents);
    // The default is 1, so a 0 can only come from an entry that was written.
    EXPECT_EQ(0, GetProfileInt("Settings", "PrintContents", 1)) << "written to the registry";
}

// A view that counts the pages it is asked to print.
struct CountingView : CView {
    // Counts print jobs begun, while OnPrint counts pages. Neither calls the base class, so
    // nothing is drawn.
    void OnBeginPrinting(CDC*, CPrintInfo*) override { ++begun; }
    void OnPrint(CDC*, CPrintInfo*) override { ++printed; }
    int begun = 0;
    int printed = 0;
};

TEST_F(PrintDialogTest, APrintCommandClosedWithPreviewPrintsNothing)
{
    CountingView view;
    CDocument document;
    // The document lives on the stack. With the flag set, removing its last view would make it
    // delete itself.
    document.m_bAutoDelete = false;
    document.SetPathName("/tmp/print-dialog-test.zpa", FALSE);
    document.AddView(&view);
    dialogs_.Expect(IDD_PRINT_PROJECT, IDC_PRINT_PREVIEW);
    EXPECT_FALSE(RunPrintCommand(&view));
    document.RemoveView(&view);
    EXPECT_EQ(0, view.begun);
    EXPECT_EQ(0, view.printed);
}

// The print command never writes its PDF file over the project it prints
// (by any name of it), and over a file that is not a PDF only when the
// user says so.
TEST_F(PrintDialogTest, APrintOutReplacesNeitherTheProjectNorAFileThatIsNoPdfUnasked)
{
    ScratchFolder folder("pnf-print-output");
    const std::string project = folder.Path("plant.zpa"), notes = folder.Path("notes.pdf");
    ScratchFolder::Spit(project, "the project");
    ScratchFolder::Spit(notes, "notes");
    CountingView view;
    CDocument document;
    document.m_bAutoDelete = false;
    document.SetPathName(project.c_str(), FALSE);
    document.AddView(&view);
    ScriptedUser user;
    // Runs one print command to the given file and answers whether it printed. Any message box
    // opens inside this call, so the user's answer has to be queued before it.
    const auto printTo = [&](const std::string& pdf) {
        dialogs_.Expect(IDD_PRINT_PROJECT, IDOK, [&](CDialog& d) {
            auto* printer = dynamic_cast<CComboBox*>(d.GetDlgItem(IDC_PRINT_PRINTER));
            ASSERT_NE(printer, nullptr);
            printer->SetCurSel(printer->FindStringExact(-1, "PDF file"));
            d.SetDlgItemText(IDC_PRINT_FILE, pdf.c_str());
        });
        return RunPrintCommand(&view);
    };
    // The same file under another spelling, with a "." folder in the path: comparing the two names
    // as text would not find them equal.
    const std::string otherSpelling = folder.Path(".") + "/plant.zpa";
    user.Answer(IDOK);
    EXPECT_FALSE(printTo(otherSpelling));
    ASSERT_EQ(user.Shown().size(), 1u);
    EXPECT_EQ(
        user.Shown()[0].text,
        CString(
            ("The print-out cannot be written to " + otherSpelling + ": it is the project being printed.").c_str()));
    EXPECT_EQ(ScratchFolder::Slurp(project), "the project");

    user.Answer(IDNO);
    EXPECT_FALSE(printTo(notes));
    ASSERT_EQ(user.Shown().size(), 2u);
    EXPECT_EQ(user.Shown()[1].text,
              CString((notes + " is a file that is not a PDF.\n\nReplace it with the print-out?").c_str()));
    // The mask leaves only the bits that name the default button, here the second one, so Enter
    // alone keeps the file.
    EXPECT_EQ(user.Shown()[1].type & MB_DEFMASK, unsigned(MB_DEFBUTTON2)) << "No is the default";
    EXPECT_EQ(ScratchFolder::Slurp(notes), "notes");
    // After this Yes the file begins with "%PDF-", so the next run meets a real PDF. No answer is
    // queued for that run.
    user.Answer(IDYES);
    EXPECT_TRUE(printTo(notes));
    EXPECT_EQ(ScratchFolder::Slurp(notes).substr(0, 5), "%PDF-");
    // A PDF is replaced without a word.
    EXPECT_TRUE(printTo(notes));
    // Three boxes in four runs: the refusal, the question answered No and the question answered
    // Yes.
    EXPECT_EQ(user.Shown().size(), 3u);
    document.RemoveView(&view);
}

TEST_F(PrintDialogTest, WithoutAPrinterTheDialogOpensWithThePdfFileChosen)
{
    if (!GetPrinterNames().empty())
        GTEST_SKIP() << "this machine has a printer";
    // Records message boxes, so the test can show that none came up.
    ScriptedUser user;
    CDiaPrint dialog;
    dialogs_.Expect(IDD_PRINT_PROJECT, IDCANCEL, [](CDialog& d) {
        auto* printer = dynamic_cast<CComboBox*>(d.GetDlgItem(IDC_PRINT_PRINTER));
        ASSERT_NE(printer, nullptr);
        EXPECT_EQ(printer->GetLBText(printer->GetCurSel()), CString("PDF file"));
    });
    EXPECT_EQ(IDCANCEL, dialog.DoModal());
    EXPECT_TRUE(user.Shown().empty()) << "no word of a missing printer";
    EXPECT_EQ(1u, dialogs_.Shown().size());
}

TEST(PrintingDialogTest, CancelMakesTheNextAbortCallStop)
{
    ASSERT_TRUE(InitWidgetLayer());
    {
        // The inner block ends the first dialog before the second is made. PrintAbortProc answers
        // 1 to go on and 0 to stop; it is given no dialog, so the cancel must be kept where it can
        // find it, and must be gone for the next job.
        CZPPrintingDialog printing(nullptr);
        EXPECT_EQ(1, PrintAbortProc(nullptr, 0));
        printing.PressButton(IDCANCEL);
        EXPECT_EQ(0, PrintAbortProc(nullptr, 0));
    }
    CZPPrintingDialog again(nullptr);
    EXPECT_EQ(1, PrintAbortProc(nullptr, 0)) << "a new job starts without the cancel";
}

TEST(PrintPreviewTest, AMaximumPageOf0xFFFFHasNoVerticalScrollBar)
{
    ASSERT_TRUE(InitWidgetLayer());
    DMain main;
    DMain* previous = GetMain();
    SetMain(&main);
    struct Case {
        UINT maxPage;
        BOOL bar;
    } cases[] = {{0xFFFF, FALSE}, {3, TRUE}};
    for (const Case& c : cases) {
        struct RangeView : CountingView {
            UINT max = 0;
            BOOL OnPreparePrinting(CPrintInfo* info) override
            {
                // The last page is set before DoPreparePrinting is called with the same info.
                info->SetMaxPage(max);
                return DoPreparePrinting(info);
            }
        } view;
        // Must be set before SetPrintView, since the scroll bar is checked right after it.
        view.max = c.maxPage;
        CZPPreviewView preview;
        ASSERT_TRUE(preview.SetPrintView(&view));
        EXPECT_EQ(c.bar, preview.HasVerticalScrollBar()) << c.maxPage;
        EXPECT_GE(view.printed, 1);
        EXPECT_LE(view.printed, int(std::min(c.maxPage, 3u))) << "a job without a known end stops after page 1";
    }
    SetMain(previous);
}

TEST(PrintPreviewTest, TheToolBarTurnsThePagesZoomsAndCloses)
{
    ASSERT_TRUE(InitWidgetLayer());
    DMain main;
    DMain* previous = GetMain();
    SetMain(&main);
    struct ThreePages : CountingView {
        BOOL OnPreparePrinting(CPrintInfo* info) override
        {
            info->SetMaxPage(3);
            return DoPreparePrinting(info);
        }
    } view;
    // Made with new because m_bAutoDelete lets it delete itself once closed. The pointer must not
    // be used after that, so the closing is reported through a local flag.
    auto* preview = new CZPPreviewView;
    preview->m_bAutoDelete = true;
    bool closed = false;
    preview->m_onClosed = [&closed] { closed = true; };
    ASSERT_TRUE(preview->SetPrintView(&view));
    preview->ShowWindow(SW_SHOW);
    PumpWindowMessages();
    // The window stands whole on the screen, however tall a page would like
    // it.
    EXPECT_TRUE(QGuiApplication::primaryScreen()->availableGeometry().contains(WidgetOf(preview)->frameGeometry()));
    // Finds the button anew on each call and gives null if the control is missing or is no push
    // button, which the loop below rules out before any click.
    const auto button = [preview](UINT id) { return qobject_cast<QPushButton*>(FindControl(preview, int(id))); };
    for (UINT id : {AFX_ID_PREVIEW_PRINT, AFX_ID_PREVIEW_NEXT, AFX_ID_PREVIEW_PREV, AFX_ID_PREVIEW_NUMPAGE,
                    AFX_ID_PREVIEW_ZOOMIN, AFX_ID_PREVIEW_ZOOMOUT, AFX_ID_PREVIEW_CLOSE})
        ASSERT_NE(button(id), nullptr) << id;
    EXPECT_EQ(button(AFX_ID_PREVIEW_CLOSE)->text().toStdString(), "&Close");

    // The pages: forward to the last, and back.
    EXPECT_EQ(preview->GetCurrentPage(), 1);
    EXPECT_FALSE(button(AFX_ID_PREVIEW_PREV)->isEnabled());
    // Two clicks lead from page 1 to page 3, the last one set by the view, where Next is disabled.
    button(AFX_ID_PREVIEW_NEXT)->click();
    button(AFX_ID_PREVIEW_NEXT)->click();
    EXPECT_EQ(preview->GetCurrentPage(), 3);
    EXPECT_FALSE(button(AFX_ID_PREVIEW_NEXT)->isEnabled());
    button(AFX_ID_PREVIEW_PREV)->click();
    EXPECT_EQ(preview->GetCurrentPage(), 2);
    EXPECT_TRUE(button(AFX_ID_PREVIEW_PREV)->isEnabled());

    // One or two pages at a time; the zoom's three steps.
    const int shown = preview->GetPagesShown();
    button(AFX_ID_PREVIEW_NUMPAGE)->click();
    // The count is 1 or 2, so 3 minus it is the other one, whichever the preview starts with. The
    // button's text names what the next click gives: with two pages showing it reads "&One Page".
    EXPECT_EQ(preview->GetPagesShown(), 3 - shown);
    EXPECT_EQ(button(AFX_ID_PREVIEW_NUMPAGE)->text().toStdString(), shown == 1 ? "&One Page" : "&Two Page");
    EXPECT_FALSE(button(AFX_ID_PREVIEW_ZOOMOUT)->isEnabled());
    // Zoom starts at its lowest step, with zooming out disabled; two clicks reach step 2, the
    // highest.
    button(AFX_ID_PREVIEW_ZOOMIN)->click();
    button(AFX_ID_PREVIEW_ZOOMIN)->click();
    EXPECT_EQ(preview->GetZoomStep(), 2);
    EXPECT_FALSE(button(AFX_ID_PREVIEW_ZOOMIN)->isEnabled());
    button(AFX_ID_PREVIEW_ZOOMOUT)->click();
    EXPECT_EQ(preview->GetZoomStep(), 1);

    button(AFX_ID_PREVIEW_CLOSE)->click();
    // Messages are handled first and deferred deletions carried out after, so that the closing is
    // complete before it is checked.
    PumpWindowMessages();
    FlushDeferredDeletes();
    EXPECT_TRUE(closed);
    EXPECT_FALSE(IsPrintPreviewOpen());
    SetMain(previous);
}

} // namespace

namespace {

TEST_F(PrintDialogTest, TextStripsNeedAPanelWithStrips)
{
    auto* terminal = static_cast<TestTerminal*>(project_->GetTerminal());
    // The painters belong to these pointers and the terminal gets only the bare address. The
    // project lives until TearDown, so the terminal's painter is set back to null at the end,
    // before they go.
    std::unique_ptr<TerminalPainter> k700(TerminalPainter_K700::Create(nullptr));
    std::unique_ptr<TerminalPainter> k910(TerminalPainter_K910::Create(nullptr));
    DocPrintOptions& o = main_.GetPrintOptions();
    const struct {
        TerminalPainter* painter;
        bool enabled;
    } cases[] = {{k700.get(), true}, {k910.get(), false}, {nullptr, false}};
    for (const auto& c : cases) {
        terminal->SetPainter(c.painter);
        // Set to 1 in every round, because a round with the box disabled stores 0. A terminal with
        // no painter at all counts as having no strips.
        o.PrintTextStrips = 1;
        Run(IDOK, [&](CDiaPrint& d) { EXPECT_EQ(c.enabled, Enabled(d, IDC_PRINT_TEXT_STRIPS)); });
        EXPECT_EQ(c.enabled ? 1 : 0, o.PrintTextStrips);
    }
    terminal->SetPainter(nullptr);
}

} // namespace
