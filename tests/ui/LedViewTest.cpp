// The LED table view, reached from the Functions menu and driven through
// its widgets: one row per LED of the model, Update and Clear of the LED
// shown, the Text strip button offered where the panel has a strip, and
// the LEDs saved with the project.
#include "docmodel/EditionTexts.h"
#include "platform/base/Profile.h"
#include "platform/ui/COEListCtrl.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/FormView.h"
#include "platform/ui/MessageLoop.h"
#include "platform/ui/QtWindow.h"
#include "platform/ui/Resources.h"
#include "project/DLED.h"
#include "project/DProject.h"
#include "render/TerminalPainter.h"
#include "terminals/TerminalRegistry.h"
#include "tests/support/FakeClock.h"
#include "tests/support/MenuPick.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TestProject.h"
#include "ui/dialogs/CDiaTextStrip.h"
#include "ui/shell/Accessors.h"
#include "ui/shell/CMainFrame.h"
#include "ui/shell/CZPMdiChildWnd.h"
#include "ui/shell/CZPWinDoc.h"
#include "ui/shell/ObjectEditor.h"
#include "ui/shell/ViewManager.h"
#include "ui/views/CViewLed.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

// A view that writes down the text-strip hints it hears.
class LedViewHintRecorder : public CFormViewGeneral {
    // The view is created from its runtime class by OpenViewOfKind, which needs this macro pair
    // and a constructor without arguments.
    DECLARE_DYNCREATE(LedViewHintRecorder)
public:
    // Has to match the number in the dialog resource text that the last test adds before it opens
    // this view.
    enum : UINT { IDD = 9621 };
    LedViewHintRecorder() : CFormViewGeneral(IDD) {}
    CString GetViewTitle() const override { return "Hints"; }
    void OnUpdate(CView*, LPARAM hint, CObject*) override
    {
        // The grid hint is recorded besides the strip hint so that a wrong or additional one shows
        // up in the comparison instead of passing unseen.
        if (hint == HINT_TEXT_STRIP || hint == HINT_GRID_CHANGED)
            heard.push_back(int(hint));
    }
    std::vector<int> heard;
};
IMPLEMENT_DYNCREATE(LedViewHintRecorder, CFormViewGeneral)

namespace {

// The text-strip dialog as the panel opens it: the strip asked for, and
// the answer given.
class LedViewStripDialog : public PanelModel {
public:
    bool RunTextStripDialog(int id, DKkey* panel) override
    {
        asked.push_back(id);
        EXPECT_EQ(panel, nullptr) << "the project's own strip";
        return answer;
    }
    std::vector<int> asked;
    // False plays a cancelled dialog, true one closed with OK; the test switches it between two
    // presses.
    bool answer = false;
};

// A front panel with one text strip, beside LED 3.
class LedViewPainter : public TerminalPainter {
public:
    // A virtual call in a constructor reaches the version of the class being built, here the
    // BuildLayout below, so the strip is there as soon as the painter exists.
    LedViewPainter() { BuildLayout(); }
    double GetMarginLeft() override { return 0; }
    double GetMarginTop() override { return 0; }
    double GetMarginRight() override { return 0; }
    double GetMarginBottom() override { return 0; }
    // The strip belongs to LED 3, so the Text strip button is enabled on row 2 and disabled on row
    // 3.
    void BuildLayout() override { AddStrip(14, PanelRect(0, 0, 10, 10), 3, -1); }
};

// The terminal class is registered as a type and built from an id alone, so the painter cannot be
// handed to its constructor. This pointer carries it there and must be set before the terminal is
// made.
LedViewPainter* ledViewPainter = nullptr;

// The project model with eight LEDs.
class LedViewTerminal : public ProjectTestTerminal {
public:
    explicit LedViewTerminal(int id) : ProjectTestTerminal(id)
    {
        SetEncoderClass(ENC_LED, "TOLED");
        SetLedCount(8);
        SetPainter(ledViewPainter);
    }
};

// Runs the program with a visible main window, because these tests click with a simulated mouse
// and check which control has the focus. The view is reached through the menu, and the model is
// read back from the open document.
class LedViewTest : public ::testing::Test {
protected:
    LedViewTest() { SetProfileKey(GetBrandString(18), "Panelforge"); }
    void SetUp() override
    {
        // Set ahead of registering the terminal class and starting the program, since the
        // terminal's constructor reads the pointer.
        ledViewPainter = &painter_;
        RegisterTestTerminalClass<LedViewTerminal>();
        ASSERT_TRUE(run_.Start());
        QWidget* top = WidgetOf(GetMainFrame());
        top->show();
        top->activateWindow();
        // Keyboard focus exists only in an active window, so the focus checks would mean nothing
        // before the window system has activated this one.
        ASSERT_TRUE(QTest::qWaitForWindowActive(top));
        run_.NewProject();
        doc_ = GetActiveChildDocument();
        ASSERT_NE(doc_, nullptr);
    }
    // The painter dies with the fixture; clearing the pointer keeps a terminal built later from
    // taking a destroyed one.
    void TearDown() override { ledViewPainter = nullptr; }

    // Gives null when the view did not open or is of another class, so callers assert the result
    // before using it.
    CViewLed* Open()
    {
        PickProjectMenu({"&Functions", "&LED...\tCtrl+E"});
        return dynamic_cast<CViewLed*>(FindView(VIEW_LEDS, 0));
    }
    // Fetched anew on each call instead of being kept, because one test closes the document and
    // puts a reloaded one into doc_.
    DLEDContainer* Leds() { return doc_->GetProject()->GetLEDContainer(); }
    static std::vector<std::string> Column(CViewLed* view, int column)
    {
        std::vector<std::string> texts;
        COEListCtrl* list = view->GetListCtrl();
        for (int row = 0; row < list->GetItemCount(); ++row)
            texts.emplace_back(list->GetItemText(row, column).c_str());
        return texts;
    }
    static CString Text(CViewLed* view, int id) { return view->GetDlgItem(id)->GetWindowText(); }
    // The messages a click posts are handled before this returns, so callers can check the result
    // at once.
    static void Click(CViewLed* view, int id)
    {
        QTest::mouseClick(FindControl(view, id), Qt::LeftButton);
        PumpWindowMessages();
    }
    static bool Enabled(CViewLed* view, int id) { return view->GetDlgItem(id)->IsWindowEnabled() != FALSE; }

    FakeClock clock_;
    LedViewPainter painter_;
    TestProjectEnvironment env_;
    ProgramRun run_;
    ScriptedUser user_;
    ScriptedDialogs dialogs_;
    CZPWinDoc* doc_ = nullptr;
};

TEST_F(LedViewTest, EveryLedOfTheModelHasARowAndUpdateBindsOrFreesIt)
{
    DLED stored(5);
    stored.m_IO.SetAddress("D7");
    Leds()->SetLED(5, stored);
    CViewLed* view = Open();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetParentFrame()->GetWindowText(), doc_->GetTitle() + ":LEDS");
    EXPECT_EQ(Column(view, 0), (std::vector<std::string>{"L1", "L2", "L3", "L4", "L5", "L6", "L7", "L8"}));
    const std::vector<std::string> addresses = Column(view, 1);
    // Both sides are truth values: on row 4, which is LED 5, both must be true, and on the other
    // seven rows both false. One line thus proves that the address is shown and that it is shown
    // nowhere else.
    for (int row = 0; row < 8; ++row)
        EXPECT_EQ(addresses[size_t(row)].find("D7") != std::string::npos, row == 4) << row;
    COEListCtrl* list = view->GetListCtrl();
    EXPECT_EQ(list->GetSingleSelection(), 0);
    EXPECT_EQ(Text(view, CViewLed::IDC_LED_LABEL), "&L1\t");

    // The label follows the row; Text strip only beside a strip.
    list->ClickRow(2);
    EXPECT_EQ(Text(view, CViewLed::IDC_LED_LABEL), "&L3\t");
    EXPECT_TRUE(Enabled(view, CViewLed::IDC_TEXT_STRIP));
    list->ClickRow(3);
    EXPECT_FALSE(Enabled(view, CViewLed::IDC_TEXT_STRIP));

    // An address on the last LED: stored under its number, the selection
    // wraps to L1.
    doc_->SetModifiedFlag(FALSE);
    list->ClickRow(7);
    TypeInto(view, CViewLed::IDC_ADDRESS, "D5");
    EXPECT_TRUE(view->IsDirty());
    Click(view, CViewLed::IDC_UPDATE);
    ASSERT_NE(Leds()->FindLED(8), nullptr);
    EXPECT_EQ(std::string(Leds()->FindLED(8)->m_IO.GetAddress().c_str()), "D5");
    // Searched for instead of compared whole, so text shown around the address does not matter.
    EXPECT_NE(Column(view, 1)[7].find("D5"), std::string::npos);
    EXPECT_EQ(list->GetSingleSelection(), 0);
    EXPECT_TRUE(doc_->IsModified());
    EXPECT_EQ(FocusedControlId(), CViewLed::IDC_ADDRESS);

    // An empty address frees the LED.
    list->ClickRow(4);
    // Position 0 means the edit begins with D7; whatever follows it is left open.
    EXPECT_EQ(std::string(Text(view, CViewLed::IDC_ADDRESS).c_str()).find("D7"), 0u);
    TypeInto(view, CViewLed::IDC_ADDRESS, "");
    Click(view, CViewLed::IDC_UPDATE);
    EXPECT_EQ(Leds()->FindLED(5), nullptr);
    EXPECT_EQ(Column(view, 1)[4], "");
    EXPECT_EQ(list->GetSingleSelection(), 5);
    // LED 5 was freed and LED 8 bound, so one entry remains, and that is also the count expected
    // after the reload.
    EXPECT_EQ(Leds()->GetCount(), 1);

    // Saved and read again.
    const std::string path = (run_.Folder() / "leds.zpa").string();
    // The save dialog is modal, so its file name and answer are queued before the command is sent.
    dialogs_.Expect(AFX_IDD_FILESAVE, IDOK,
                    [&](CDialog& d) { static_cast<CFileDialog&>(d).SetFileNameText(path.c_str()); });
    GetMainFrame()->SendMessage(WM_COMMAND, ID_FILE_SAVE);
    PumpWindowMessages();
    doc_->OnCloseDocument();
    PumpWindowMessages();
    // The closed document's windows are really gone before the file is opened again. The old view
    // and list pointers are dead from here on, which is why view is fetched once more below.
    FlushDeferredDeletes();
    doc_ = dynamic_cast<CZPWinDoc*>(run_.App().OpenDocumentFile(path.c_str()));
    ASSERT_NE(doc_, nullptr);
    ASSERT_EQ(Leds()->GetCount(), 1);
    ASSERT_NE(Leds()->FindLED(8), nullptr);
    view = Open();
    ASSERT_NE(view, nullptr);
    EXPECT_NE(Column(view, 1)[7].find("D5"), std::string::npos);
}

TEST_F(LedViewTest, ARefusedAddressStaysAndClearAsksFirst)
{
    CViewLed* view = Open();
    ASSERT_NE(view, nullptr);
    COEListCtrl* list = view->GetListCtrl();
    list->ClickRow(1);
    TypeInto(view, CViewLed::IDC_ADDRESS, "X9");
    // Allows the driver's message without a scripted answer, as its wording is not part of the
    // test.
    user_.TolerateMessages();
    Click(view, CViewLed::IDC_UPDATE);
    EXPECT_FALSE(user_.Shown().empty()) << "the driver's reason is shown";
    EXPECT_EQ(FocusedControlId(), CViewLed::IDC_ADDRESS);
    EXPECT_EQ(Leds()->GetCount(), 0);
    EXPECT_EQ(list->GetSingleSelection(), 1);

    TypeInto(view, CViewLed::IDC_ADDRESS, "D3");
    Click(view, CViewLed::IDC_UPDATE);
    ASSERT_NE(Leds()->FindLED(2), nullptr);
    // The successful Update moved the selection on to row 2, so LED 2 has to be selected again
    // before it is cleared.
    list->ClickRow(1);
    // The refusal has already left messages in the list, so the question is counted from here and
    // not from zero.
    const size_t before = user_.Shown().size();
    user_.Answer(IDNO);
    Click(view, CViewLed::IDC_CLEAR);
    ASSERT_EQ(user_.Shown().size(), before + 1);
    EXPECT_EQ(user_.Shown().back().text, "Selected LED will be deleted. Proceed?");
    EXPECT_EQ(user_.Shown().back().caption, "Delete");
    EXPECT_EQ(user_.Shown().back().type & MB_DEFMASK, unsigned(MB_DEFBUTTON2));
    // No leaves the LED bound; the same press answered with Yes then removes it.
    EXPECT_NE(Leds()->FindLED(2), nullptr);
    user_.Answer(IDYES);
    Click(view, CViewLed::IDC_CLEAR);
    EXPECT_EQ(Leds()->FindLED(2), nullptr);
    EXPECT_EQ(Column(view, 0)[1], "L2");
    EXPECT_EQ(Column(view, 1)[1], "");
    EXPECT_EQ(list->GetSingleSelection(), 2);
}

TEST_F(LedViewTest, TheDispatcherOpensTheViewOnTheLedsRow)
{
    DLED stored(6);
    stored.m_IO.SetAddress("D6");
    Leds()->SetLED(6, stored);
    ASSERT_TRUE(OpenObjectEditor(Leds()->FindLED(6), TRUE));
    PumpWindowMessages();
    auto* view = dynamic_cast<CViewLed*>(FindView(VIEW_LEDS, 0));
    ASSERT_NE(view, nullptr);
    // LED 6 stands in row 5, as rows count from 0.
    EXPECT_EQ(view->GetListCtrl()->GetSingleSelection(), 5);
    // The result -1 says that no row is waiting. A row left behind would select the wrong LED the
    // next time the view opens.
    EXPECT_EQ(TakeViewRowToShow(VIEW_LEDS), -1) << "the row is taken once";

    // A double click on an LED of the panel picture: the open view moves
    // to its row once the view opens anew.
    view->GetParentFrame()->DestroyWindow();
    // The destroyed view must be gone, or the search below could find it instead of the new one.
    // OpenLedView takes a row, so 2 selects L3.
    FlushDeferredDeletes();
    ASSERT_NE(GetPanelModel(), nullptr);
    ASSERT_TRUE(GetPanelModel()->OpenLedView(2));
    PumpWindowMessages();
    view = dynamic_cast<CViewLed*>(FindView(VIEW_LEDS, 0));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetListCtrl()->GetSingleSelection(), 2);
}

TEST_F(LedViewTest, TextStripEditsTheStripBesideTheLedAndTellsTheViews)
{
    AddResourceText("DIALOG 9621 \"\" size=100,40\n  LTEXT 0 \"hints\" at=0,0\nEND\n");
    // The recorder is opened under the kind of another view, since it has none of its own, and is
    // found again by that kind.
    ASSERT_TRUE(OpenViewOfKind(VIEW_NAME_LIST, 0, RUNTIME_CLASS(LedViewHintRecorder)));
    auto* recorder = dynamic_cast<LedViewHintRecorder*>(FindView(VIEW_NAME_LIST, 0));
    ASSERT_NE(recorder, nullptr);
    CViewLed* view = Open();
    ASSERT_NE(view, nullptr);
    LedViewStripDialog strips;
    // The program's own model is kept and put back before the local replacement goes out of scope,
    // and the last part of the test needs it.
    PanelModel* program = GetPanelModel();
    SetPanelModel(&strips);
    view->GetListCtrl()->ClickRow(2);
    Click(view, CViewLed::IDC_TEXT_STRIP);
    EXPECT_TRUE(recorder->heard.empty()) << "cancelled";
    strips.answer = true;
    Click(view, CViewLed::IDC_TEXT_STRIP);
    // The strip is asked for on both presses, the cancelled one included, while the views get a
    // single hint, from the accepted press.
    EXPECT_EQ(strips.asked, (std::vector<int>{14, 14}));
    EXPECT_EQ(recorder->heard, std::vector<int>{HINT_TEXT_STRIP});
    SetPanelModel(program);

    // The program's own panel opens the text-strip dialog on that strip.
    recorder->heard.clear();
    // OK is needed here: the first part showed that a cancelled dialog sends no hint.
    dialogs_.Expect(CDiaTextStrip::IDD, IDOK);
    Click(view, CViewLed::IDC_TEXT_STRIP);
    EXPECT_EQ(dialogs_.Shown(), std::vector<UINT>{CDiaTextStrip::IDD});
    EXPECT_FALSE(recorder->heard.empty());
}

} // namespace
