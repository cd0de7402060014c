// The I/O cross reference as the engineer uses it: the range asked for
// first, the addresses of the range with the objects beneath them, the
// object's editor from the tree, and a tree that keeps its look while the
// project changes in other views.
#include "docmodel/DocPrintOptions.h"
#include "docmodel/EditionTexts.h"
#include "drivers/ui/CDiaIOXReference.h"
#include "platform/base/MessageBox.h"
#include "platform/base/Profile.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/MessageLoop.h"
#include "platform/ui/QtWindow.h"
#include "project/DLED.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "terminals/TerminalRegistry.h"
#include "tests/support/FakeClock.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TestProject.h"
#include "tests/support/WidgetTest.h"
#include "ui/shell/Accessors.h"
#include "ui/shell/CDiaPrint.h"
#include "ui/shell/CMainFrame.h"
#include "ui/shell/CZPMdiChildWnd.h"
#include "ui/shell/CZPWinDoc.h"
#include "ui/shell/ShellCommands.h"
#include "ui/shell/ViewManager.h"
#include "ui/views/CViewIOXReference.h"
#include "ui/views/CViewLed.h"

#include <QAbstractScrollArea>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The project model with eight LEDs: the LEDs are the objects that use
// addresses here.
class XRefViewTerminal : public ProjectTestTerminal {
public:
    explicit XRefViewTerminal(int id) : ProjectTestTerminal(id)
    {
        // Eight LEDs cover the numbers 1 to 4 that SetUp fills; SetUp gives the remaining four no
        // address.
        SetEncoderClass(ENC_LED, "TOLED");
        SetLedCount(8);
    }
};

// The expected trees follow from the four LEDs set up here: D0 to D99 gives D5 with two objects
// and D7 with one, and only a wider range adds D150. Members are destroyed in reverse order, so
// the clock and the environment outlive the program run declared after them.
class IOXReferenceViewTest : public ::testing::Test {
protected:
    // Set in the constructor so that the key is in place before SetUp starts the program.
    IOXReferenceViewTest() { SetProfileKey(GetBrandString(18), "Panelforge"); }
    void SetUp() override
    {
        // The order counts: the terminal class is registered before the program runs, and there is
        // no active document to fetch until the project has been made.
        RegisterTestTerminalClass<XRefViewTerminal>();
        ASSERT_TRUE(run_.Start());
        run_.NewProject();
        doc_ = GetActiveChildDocument();
        // A fatal failure in SetUp keeps the test body from running, so the tests and Leds() can
        // use doc_ without a check of their own.
        ASSERT_NE(doc_, nullptr);
        // L1 and L2 on D5, L3 on D7, L4 on D150.
        for (auto [no, address] : {std::pair{1, "D5"}, {2, "D5"}, {3, "D7"}, {4, "D150"}}) {
            DLED led(no);
            led.m_IO.SetAddress(address);
            Leds()->SetLED(no, led);
        }
    }

    DLEDContainer* Leds() { return doc_->GetProject()->GetLEDContainer(); }

    // View > I/O cross reference with the range typed into the dialog.
    CViewIOXReference* Open(const char* start, const char* end, int answer = IDOK)
    {
        // The answer is scripted before the command is sent, because the dialog comes up while the
        // command is being handled. The callback fills in both bounds first; the dialog then ends
        // with the given answer.
        dialogs_.Expect(CDiaIOXReference::IDD, answer, [start, end](CDialog& d) {
            TypeInto(&d, CDiaIOXReference::IDC_START, start);
            TypeInto(&d, CDiaIOXReference::IDC_END, end);
        });
        GetMainFrame()->SendMessage(WM_COMMAND, ID_VIEW_IO_XREF);
        PumpWindowMessages();
        // The result is null when no such view is left, as after IDCANCEL, or when the view found
        // has another type. Callers that expect a view must assert it before use.
        return dynamic_cast<CViewIOXReference*>(FindView(VIEW_IO_XREF, 0));
    }
    static std::vector<std::string> Texts(CTreeCtrl& tree, HTREEITEM parent)
    {
        std::vector<std::string> texts;
        // A null parent means the top level. A failed Top() passed in here therefore lists the
        // addresses instead of an address's objects, so check the texts as well as their number.
        HTREEITEM item = parent ? tree.GetChildItem(parent) : tree.GetRootItem();
        for (; item; item = tree.GetNextSiblingItem(item))
            texts.emplace_back(tree.GetItemText(item).c_str());
        return texts;
    }
    static HTREEITEM Top(CTreeCtrl& tree, const char* address)
    {
        // Matches part of the text and takes the first hit. "D5" does not match "D150", but it
        // would match "D50", so new test addresses must not begin with one another.
        for (HTREEITEM item = tree.GetRootItem(); item; item = tree.GetNextSiblingItem(item))
            if (std::string(tree.GetItemText(item).c_str()).find(address) != std::string::npos)
                return item;
        return nullptr;
    }
    static bool Expanded(CTreeCtrl& tree, HTREEITEM item)
    {
        return (tree.GetItemState(item, TVIS_EXPANDED) & TVIS_EXPANDED) != 0;
    }
    static void DoubleClick(CTreeCtrl& tree, HTREEITEM item)
    {
        // The assertions in this helper end only the helper, not the calling test; the caller's
        // next expectation then fails too.
        CRect r;
        // TRUE asks for the rectangle of the text alone, so the middle of it hits the label and
        // not the expand button. An item under a contracted parent has no visible rectangle, so
        // its parent must be expanded first.
        ASSERT_TRUE(tree.GetItemRect(item, &r, TRUE));
        auto* area = qobject_cast<QAbstractScrollArea*>(WidgetOf(&tree));
        ASSERT_NE(area, nullptr);
        // A scroll area receives its mouse events through the viewport, and the item's rectangle
        // is used in the viewport's coordinates.
        QTest::mouseDClick(area->viewport(), Qt::LeftButton, {},
                           QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2));
        PumpWindowMessages();
    }

    FakeClock clock_;
    TestProjectEnvironment env_;
    ProgramRun run_;
    ScriptedUser user_;
    ScriptedDialogs dialogs_;
    CZPWinDoc* doc_ = nullptr;
};

TEST_F(IOXReferenceViewTest, TheRangeListsItsAddressesInOrderWithTheObjectsThatUseThem)
{
    CViewIOXReference* view = Open("D0", "D99");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetParentFrame()->GetWindowText(), doc_->GetTitle() + ":I/O cross reference");
    CTreeCtrl& tree = view->GetTree();
    const std::vector<std::string> tops = Texts(tree, nullptr);
    ASSERT_EQ(tops.size(), 2u) << "D150 lies outside the range";
    EXPECT_NE(tops[0].find("D5"), std::string::npos);
    EXPECT_NE(tops[1].find("D7"), std::string::npos);
    const std::vector<std::string> atD5 = Texts(tree, Top(tree, "D5"));
    ASSERT_EQ(atD5.size(), 2u);
    EXPECT_NE(atD5[0].find("L1"), std::string::npos);
    EXPECT_NE(atD5[1].find("L2"), std::string::npos);
    // The options hold the address of the view's own range, not a copy, which is why the pointer
    // has to be null again once the view has closed.
    EXPECT_EQ(GetMain()->GetPrintOptions().viewXRef, &view->GetRange()) << "the documentation prints this range";

    // Expand all, Contract all; a double click on an address opens it.
    view->SendMessage(WM_COMMAND, CViewIOXReference::IDC_EXPAND_ALL);
    EXPECT_TRUE(Expanded(tree, Top(tree, "D5")) && Expanded(tree, Top(tree, "D7")));
    view->SendMessage(WM_COMMAND, CViewIOXReference::IDC_CONTRACT_ALL);
    EXPECT_FALSE(Expanded(tree, Top(tree, "D5")) || Expanded(tree, Top(tree, "D7")));
    DoubleClick(tree, Top(tree, "D7"));
    // D7 has to be open from here on: the double click on L3 further down needs a visible item.
    EXPECT_TRUE(Expanded(tree, Top(tree, "D7")));

    // Copy puts the selected item's text on the clipboard.
    HTREEITEM l3 = tree.GetChildItem(Top(tree, "D7"));
    tree.SelectItem(l3);
    GetMainFrame()->SendMessage(WM_COMMAND, ID_EDIT_COPY);
    const std::vector<uint8_t> copied = GetClipboardBytes(CF_TEXT);
    // CF_TEXT data ends with a null byte, so the expected string gets one as well.
    EXPECT_EQ(std::string(copied.begin(), copied.end()), std::string(tree.GetItemText(l3).c_str()) + '\0');

    // A double click on an object opens its editor: the LED view on L3.
    DoubleClick(tree, l3);
    auto* leds = dynamic_cast<CViewLed*>(FindView(VIEW_LEDS, 0));
    ASSERT_NE(leds, nullptr);
    // Rows count from 0, so L3 is row 2.
    EXPECT_EQ(leds->GetListCtrl()->GetSingleSelection(), 2);

    // Closing the view leaves the documentation its own cross reference.
    view->GetParentFrame()->SendMessage(WM_CLOSE);
    PumpWindowMessages();
    EXPECT_EQ(GetMain()->GetPrintOptions().viewXRef, nullptr);
}

TEST_F(IOXReferenceViewTest, CancelInTheRangeDialogClosesTheView)
{
    EXPECT_EQ(Open("D0", "D99", IDCANCEL), nullptr);
    // Proves that the dialog did appear, so the null view above comes from the cancel and not from
    // a command that went nowhere.
    EXPECT_EQ(dialogs_.Shown(), std::vector<UINT>{CDiaIOXReference::IDD});
    EXPECT_EQ(GetMain()->GetPrintOptions().viewXRef, nullptr);
}

TEST_F(IOXReferenceViewTest, TheTreeKeepsItsLookWhileObjectsGoAndTheDriversChange)
{
    CViewIOXReference* view = Open("D0", "D99");
    ASSERT_NE(view, nullptr);
    CTreeCtrl& tree = view->GetTree();
    // Gives the tree a look that can be lost: D5 open and L3 selected beneath D7. After each
    // change the items are looked up again by their text, so the test does not rely on old handles
    // staying valid.
    tree.Expand(Top(tree, "D5"), TVE_EXPAND);
    tree.SelectItem(tree.GetChildItem(Top(tree, "D7")));

    // L1 is cleared in the LED view: it leaves the tree, the rest stays as
    // it was shown.
    CViewLed* leds = nullptr;
    {
        ASSERT_TRUE(OpenLedView());
        leds = dynamic_cast<CViewLed*>(FindView(VIEW_LEDS, 0));
        ASSERT_NE(leds, nullptr);
    }
    leds->GetListCtrl()->ClickRow(0);
    // The confirmation is asked while the clear command runs, so its answer must be waiting
    // beforehand.
    user_.Answer(IDYES);
    leds->SendMessage(WM_COMMAND, CViewLed::IDC_CLEAR);
    // Makes sure that the LED is really gone from the project before the tree is judged.
    ASSERT_EQ(Leds()->FindLED(1), nullptr);
    ASSERT_EQ(Texts(tree, Top(tree, "D5")).size(), 1u);
    EXPECT_NE(Texts(tree, Top(tree, "D5"))[0].find("L2"), std::string::npos);
    EXPECT_TRUE(Expanded(tree, Top(tree, "D5")));
    ASSERT_NE(tree.GetSelectedItem(), nullptr);
    // L3 is the only object at D7, so a selected child of D7 can only be L3.
    EXPECT_EQ(tree.GetParentItem(tree.GetSelectedItem()), Top(tree, "D7"));

    // Changed controller drivers open the range to every address.
    UpdateActiveDocViews(nullptr, HINT_IO_NAMES_CHANGED, nullptr);
    // D5, D7 and now D150, although the dialog asked for D0 to D99.
    EXPECT_EQ(Texts(tree, nullptr).size(), 3u);
    EXPECT_NE(Top(tree, "D150"), nullptr);
}

TEST_F(IOXReferenceViewTest, PrintViewPrintsTheCrossReferenceAloneAndGivesTheOptionsBack)
{
    CViewIOXReference* view = Open("", "");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(Texts(view->GetTree(), nullptr).size(), 3u) << "an open range lists every address";
    DocPrintOptions& options = GetMain()->GetPrintOptions();
    // These values differ from what the print command needs: LEDs on and the view's form off. Both
    // have to change for the dialog and change back afterwards, so a missing restore shows up.
    options.PrintLeds = 1;
    options.PrintBlockList = 0;
    options.PrintXRefAsView = 0;
    // A copy, while options refers to the live settings that the callback reads when the print
    // dialog is open.
    const DocPrintOptions before = options;
    bool xrefOnly = false;
    // The dialog is cancelled, so the checks below also show that the options come back when
    // nothing is printed.
    dialogs_.Expect(IDD_PRINT_PROJECT, IDCANCEL, [&](CDialog&) {
        xrefOnly = options.PrintXRef && options.PrintXRefAsView && !options.PrintLeds &&
                   options.viewXRef == &view->GetRange() && options.viewOnly;
    });
    view->SendMessage(WM_COMMAND, CViewIOXReference::IDC_PRINT_VIEW);
    EXPECT_TRUE(xrefOnly) << "the print dialog offers the cross reference alone";
    EXPECT_EQ(options.PrintLeds, before.PrintLeds);
    EXPECT_EQ(options.PrintBlockList, before.PrintBlockList);
    EXPECT_EQ(options.PrintXRefAsView, before.PrintXRefAsView);
    EXPECT_EQ(options.viewOnly, before.viewOnly);
    EXPECT_EQ(options.viewXRef, &view->GetRange());
}

// The range dialog alone: empty bounds are an open range, an end before
// the start is refused with the framework's message.
TEST_F(IOXReferenceViewTest, TheRangeDialogRefusesAnEndBeforeTheStart)
{
    IORefRange range;
    CDiaIOXReference dialog(&range);
    bool stayedOpen = false;
    dialogs_.Expect(CDiaIOXReference::IDD, IDOK, [&](CDialog& d) {
        TypeInto(&d, CDiaIOXReference::IDC_START, "D50");
        TypeInto(&d, CDiaIOXReference::IDC_END, "D10");
        // The first OK is refused with a message box, whose answer must be queued before the
        // button is pressed.
        user_.Answer(IDOK);
        d.PressButton(IDOK);
        stayedOpen = !d.IsEnded();
        // With the end corrected the range is D50 to D60, and the scripted IDOK can then close the
        // dialog.
        TypeInto(&d, CDiaIOXReference::IDC_END, "D60");
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(stayedOpen);
    // One message in all: the second OK passed without another.
    ASSERT_EQ(user_.Shown().size(), 1u);
    EXPECT_EQ(user_.Shown()[0].text, CString("Undefined validation error."));
    EXPECT_EQ(user_.Shown()[0].caption, CString("Validation error!"));
    // A find result of 0 means that the address begins with the text typed.
    EXPECT_EQ(std::string(range.GetLower().GetAddress().c_str()).find("D50"), 0u);
    EXPECT_EQ(std::string(range.GetUpper().GetAddress().c_str()).find("D60"), 0u);
}

} // namespace
