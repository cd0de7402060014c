// The move and size tabs of a graphic object's dynamics, on a project of a
// model with move and size functions: the defaults of a new function, the
// function made and removed by its signals, the refused entries with
// their messages, the origin locked while the object moves, the sheet's
// modified mark, the keys, and a move function typed by the user that
// survives saving and opening the project.
#include "docmodel/DFuncContainer.h"
#include "docmodel/EditionTexts.h"
#include "platform/base/File.h"
#include "platform/base/Profile.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/Frame.h"
#include "platform/ui/MessageLoop.h"
#include "platform/ui/QtWindow.h"
#include "project/DBlock.h"
#include "project/DBlockContainer.h"
#include "project/DProject.h"
#include "project/DSizeMoveFunc.h"
#include "project/Globals.h"
#include "screenobjects/DGrAnaBar.h"
#include "screenobjects/DGrStaticText.h"
#include "terminals/Hardware.h"
#include "terminals/Terminal.h"
#include "tests/support/DynamicsSheet.h"
#include "tests/support/FakeClock.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TestProject.h"
#include "tests/support/WidgetTest.h"
#include "ui/shell/Accessors.h"
#include "ui/shell/CMainFrame.h"
#include "ui/shell/CZPWinDoc.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using MovePg = CMoveFuncPage;
using SizePg = CSizeFuncPage;

// The fixture puts one static text into the base fixture's block and offers helpers that work the
// dynamics page as a user would. Two objects matter throughout: text_ is the one in the document,
// while Edited() is the sheet's working copy. A commit between tabs changes only the copy; Apply
// and OK carry it to text_. Assertions therefore name the object they mean.
class MoveSizePagesTest : public DynamicsSheetTest {
protected:
    void SetUp() override
    {
        // A fatal assertion in the base SetUp only returns from that function. The wrapper stops
        // this one too, so block_ is not used after a failed start.
        ASSERT_NO_FATAL_FAILURE(DynamicsSheetTest::SetUp());
        text_ = new DGrStaticText;
        // The position comes back as the start of a new move function: X1 is 10 and Y1 is 20, and
        // X2 and Y2 are counted from there.
        text_->SetX(10);
        text_->SetY(20);
        text_->m_Text.SetText(CString("Tank"), 0);
        // The block takes the text over; the fixture keeps a plain pointer and does not delete it.
        block_->AddTail(text_);
    }
    void Open(DBase* object) { OpenSheet(object); }
    // Only valid while a sheet is open on an object that can have a move function, because the
    // page pointer is dereferenced as it comes. The same goes for SizePage() and size functions.
    MovePg& MovePage() { return *Dynamics().GetMovePage(); }
    SizePg& SizePage() { return *Dynamics().GetSizePage(); }
    // The user clicks the tab.
    void ClickTab(int index)
    {
        // The click goes to the Qt tab bar instead of setting the selection in code, so the change
        // of tab takes the user's path, including the commit of the page being left.
        auto* bar = qobject_cast<QTabBar*>(WidgetOf(&Dynamics().GetTabCtrl()));
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
        // A failure here leaves only this helper; the calling test runs on.
        ASSERT_EQ(Dynamics().GetTabCtrl().GetCurSel(), index);
    }
    // The index is asked for each time because it depends on the object: Move is tab 1 behind
    // Size, but tab 0 when the object has no size function.
    void ClickMove() { ClickTab(Dynamics().GetTabOf(Dynamics().GetMovePage())); }
    void ClickSize() { ClickTab(Dynamics().GetTabOf(Dynamics().GetSizePage())); }
    static std::string Text(CWnd* page, int id) { return std::string(page->GetDlgItem(id)->GetWindowText().c_str()); }
    static bool Enabled(CWnd* page, int id) { return FindControl(page, id)->isEnabled(); }
    static bool Checked(CWnd* page, int id) { return qobject_cast<QRadioButton*>(FindControl(page, id))->isChecked(); }
    // The first function of that kind the document's or the sheet's object
    // holds.
    template <class F>
    static F* FunctionOf(DBase* object)
    {
        // With no function of the kind the result is null, which lets a test assert absence as
        // well as presence.
        const std::vector<F*> found = FunctionsOf<F>(object);
        return found.empty() ? nullptr : found.front();
    }

    DGrStaticText* text_ = nullptr;
};

} // namespace

// A static text whose answers to the dynamics questions the test sets:
// digital property, analog property, size, move, event.
class MoveSizePagesCapableText : public DGrStaticText {
public:
    // Each answer reads one fixed slot, so the order of these five methods' indices must match the
    // order of the numbers in the test's case table.
    int CanHaveDigitalProperty() const override { return answers[0]; }
    int CanHaveAnalogProperty() const override { return answers[1]; }
    int CanHaveSizeFunc() const override { return answers[2]; }
    int CanHaveMoveFunc() const override { return answers[3]; }
    int CanHaveEvent() const override { return answers[4]; }
    // A new object starts with all answers 0. The copy must take them over, or it would deny each
    // function that the original allows.
    DBase* CreateSameType() const override
    {
        auto* same = new MoveSizePagesCapableText;
        std::copy(std::begin(answers), std::end(answers), std::begin(same->answers));
        return same;
    }
    int answers[5] = {};
};

// Opens the sheet once per combination of answers and compares the tabs shown, by text and by
// order. The order stays Property, Size, Move, Event, whichever of them are left out.
TEST_F(MoveSizePagesTest, TheDynamicsPageOffersATabPerPossibleFunctionInItsOrder)
{
    struct Case {
        int answers[5];
        std::vector<std::string> tabs;
    };
    // One Property tab stands for both kinds of property: the row starting {1, 0} and the row
    // starting {0, 1} each give a single "Property".
    const Case cases[] = {
        {{0, 0, 0, 0, 0}, {}},
        {{0, 0, 1, 1, 0}, {"Size", "Move"}},
        {{0, 0, 0, 1, 0}, {"Move"}},
        {{0, 0, 1, 0, 0}, {"Size"}},
        {{0, 0, 0, 0, 1}, {"Event"}},
        {{1, 0, 1, 1, 1}, {"Property", "Size", "Move", "Event"}},
        {{0, 1, 0, 0, 1}, {"Property", "Event"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.tabs));
        // The object lives on the stack for one turn of the loop and is never put into the block.
        MoveSizePagesCapableText object;
        std::copy(std::begin(c.answers), std::end(c.answers), std::begin(object.answers));
        Open(&object);
        CTabCtrlGeneral& tabs = Dynamics().GetTabCtrl();
        auto* bar = qobject_cast<QTabBar*>(WidgetOf(&tabs));
        ASSERT_NE(bar, nullptr);
        std::vector<std::string> shown;
        for (int i = 0; i < bar->count(); ++i)
            shown.push_back(bar->tabText(i).toStdString());
        // The count comes from the tab control and the texts from the Qt bar, so the two sides are
        // also checked against each other.
        EXPECT_EQ(tabs.GetItemCount(), int(c.tabs.size()));
        EXPECT_EQ(shown, c.tabs);
        // Without tabs there is no page 0 to ask for.
        if (!c.tabs.empty()) {
            EXPECT_EQ(tabs.GetCurSel(), 0);
            EXPECT_TRUE(tabs.GetTabPage(0)->IsWindowVisible()) << "the first tab's page shows at once";
        }
        // The sheet was opened on the address of object, so it has to go before object ends with
        // this turn of the loop.
        sheet_.reset();
    }
}

// Apply moves the point that Cancel returns to. D0 is applied and D4 typed afterwards; the
// cancelled copy must hold D0, neither D4 nor the empty state from before Apply.
TEST_F(MoveSizePagesTest, CancelAfterApplyReturnsToTheAppliedFunctions)
{
    Open(text_);
    ClickMove();
    // Remembered to show that Apply replaces the working container: afterwards the copy holds
    // neither this one nor the saved one.
    DFuncContainer* before = Edited()->GetDynamics();
    TypeInto(&MovePage(), MovePg::IDC_X_ADDRESS, "D0");
    sheet_->PressButton(ID_APPLY_NOW);
    ASSERT_NE(FunctionOf<DMoveFunc>(text_), nullptr);
    DFuncContainer* saved = Dynamics().GetSavedContainer();
    ASSERT_NE(saved, nullptr) << "the applied container is the one Cancel returns to";
    EXPECT_NE(Edited()->GetDynamics(), saved) << "a fresh working copy is edited";
    EXPECT_NE(Edited()->GetDynamics(), before);

    // Changed after Apply, then cancelled: the copy holds what was applied.
    TypeInto(&MovePage(), MovePg::IDC_X_ADDRESS, "D4");
    // Leaving the Move tab commits D4 to the working container, so Cancel has a committed change
    // to undo and not just text in a field.
    ClickSize();
    sheet_->PressButton(IDCANCEL);
    ASSERT_TRUE(sheet_->IsEnded());
    // Cancel puts the very container saved by Apply back into the copy, hence the comparison of
    // pointers.
    EXPECT_EQ(Edited()->GetDynamics(), saved);
    auto* move = FunctionOf<DMoveFunc>(Edited());
    ASSERT_NE(move, nullptr);
    EXPECT_EQ(std::string(move->m_IO_X.GetAddress().c_str()), "D0");
    // The container must also point back to the object that holds it again.
    EXPECT_EQ(saved->GetParent(), Edited());
}

TEST_F(MoveSizePagesTest, OkFromAnotherPageCommitsTheTabsAndDropsTheSavedContainer)
{
    Open(text_);
    ClickMove();
    TypeInto(&MovePage(), MovePg::IDC_Y_ADDRESS, "D1");
    // The general page becomes active while the Move tab is still the selected one. No other tab
    // was clicked, so D1 has to be committed on the way out of the page or by OK itself.
    ASSERT_TRUE(sheet_->SetActivePage(0));
    sheet_->PressButton(IDOK);
    ASSERT_TRUE(sheet_->IsEnded());
    // After OK there is nothing left to return to, so no saved container may remain.
    EXPECT_EQ(Dynamics().GetSavedContainer(), nullptr);
    auto* move = FunctionOf<DMoveFunc>(text_);
    ASSERT_NE(move, nullptr);
    EXPECT_EQ(std::string(move->m_IO_Y.GetAddress().c_str()), "D1");
}

// Checks the numbers offered before any function exists. A move runs from the object's position
// over half the display: X2 is 10 + 320 / 2 = 170 and Y2 is 20 + 240 / 2 = 140. A size runs from 0
// to the object's own width and height. Signal values run from 0 to 100 in both.
TEST_F(MoveSizePagesTest, NewFunctionsStartAtTheObjectWithHalfTheDisplayAndItsSize)
{
    TDisplay* display = GetTerminal()->GetDisplay();
    // The expected 170 and 140 below hold only for a display of this size, so another terminal
    // should fail here first.
    ASSERT_EQ(display->GetWidth(), 320);
    ASSERT_EQ(display->GetHeight(), 240);
    Open(text_);
    ASSERT_TRUE(Dynamics().GetMovePage() && Dynamics().GetSizePage()) << "the model has move and size functions";
    EXPECT_LT(Dynamics().GetTabOf(Dynamics().GetSizePage()), Dynamics().GetTabOf(Dynamics().GetMovePage()))
        << "Size before Move";
    ClickMove();
    const struct {
        int id;
        const char* text;
    } moveDefaults[] = {{MovePg::IDC_X1, "10"},       {MovePg::IDC_Y1, "20"},          {MovePg::IDC_X2, "170"},
                        {MovePg::IDC_Y2, "140"},      {MovePg::IDC_VAL_LOW_X, "0"},    {MovePg::IDC_VAL_HIGH_X, "100"},
                        {MovePg::IDC_VAL_LOW_Y, "0"}, {MovePg::IDC_VAL_HIGH_Y, "100"}, {MovePg::IDC_X_ADDRESS, ""}};
    for (const auto& c : moveDefaults)
        EXPECT_EQ(Text(&MovePage(), c.id), c.text) << "control " << c.id;
    // Showing the defaults must not create anything; otherwise a mere look at the tab would give
    // the object a function.
    EXPECT_EQ(MovePage().GetFunction(), nullptr) << "no signal, no function";

    // A free-size object 60 x 30 grows from nothing to its size.
    auto* bar = new DGrAnaBar(40, 40);
    bar->SetWidth(60);
    bar->SetHeight(30);
    // The bar joins the block that already holds the text, so it too is an object of the document
    // when its sheet opens.
    static_cast<DBlock*>(text_->GetParent())->AddTail(bar);
    sheet_.reset();
    Open(bar);
    ClickSize();
    const struct {
        int id;
        const char* text;
    } sizeDefaults[] = {{SizePg::IDC_MIN_X, "0"},     {SizePg::IDC_MIN_Y, "0"},       {SizePg::IDC_MAX_X, "60"},
                        {SizePg::IDC_MAX_Y, "30"},    {SizePg::IDC_VAL_LOW_X, "0"},   {SizePg::IDC_VAL_HIGH_X, "100"},
                        {SizePg::IDC_VAL_LOW_Y, "0"}, {SizePg::IDC_VAL_HIGH_Y, "100"}};
    for (const auto& c : sizeDefaults)
        EXPECT_EQ(Text(&SizePage(), c.id), c.text) << "control " << c.id;
    // The bar does not move, so this is the free default for the origin. For a moving object the
    // corner is forced to upper left instead.
    EXPECT_TRUE(Checked(&SizePage(), SizePg::IDC_ORIGIN_LOWER_LEFT));
    for (int id : {SizePg::IDC_ORIGIN_UPPER_LEFT, SizePg::IDC_ORIGIN_UPPER_RIGHT, SizePg::IDC_ORIGIN_LOWER_RIGHT})
        EXPECT_FALSE(Checked(&SizePage(), id));
}

// A function exists as long as at least one of its two signals is set. The page creates or removes
// it in the copy when the tab is left, not while the user types.
TEST_F(MoveSizePagesTest, ASignalMakesTheFunctionAndClearingBothRemovesIt)
{
    Open(text_);
    ClickMove();
    TypeInto(&MovePage(), MovePg::IDC_Y_ADDRESS, "D1");
    ClickSize();
    auto* move = FunctionOf<DMoveFunc>(Edited());
    ASSERT_NE(move, nullptr) << "leaving the tab commits the vertical signal";
    EXPECT_TRUE(move->m_IO_X.IsEmpty());
    EXPECT_EQ(std::string(move->m_IO_Y.GetAddress().c_str()), "D1");
    // The horizontal end is stored although only the vertical signal is set, so the defaults of
    // both axes go into the new function.
    EXPECT_EQ(move->m_X2.GetValue(), 170);
    EXPECT_EQ(FunctionOf<DMoveFunc>(text_), nullptr) << "the document's object waits for OK";

    ClickMove();
    // The horizontal signal was never set, so clearing this one leaves neither, and the next
    // change of tab removes the function.
    TypeInto(&MovePage(), MovePg::IDC_Y_ADDRESS, "");
    ClickSize();
    EXPECT_EQ(FunctionOf<DMoveFunc>(Edited()), nullptr);
    EXPECT_EQ(MovePage().GetFunction(), nullptr);
}

// Each case is refused twice: first by calling the check directly, then by pressing OK from
// another page, where the sheet must bring the user back to the Move tab.
TEST_F(MoveSizePagesTest, RefusedEntriesNameTheirControlAndTheSheetShowsTheTab)
{
    struct Case {
        const char* name;
        int edit;
        const char* text;
        const char* xSignal;
        int failing;
        const char* message;
    };
    // In the first row X1 is 170, which equals the default X2, so the positions are compared even
    // without a horizontal signal. In the second row X1 keeps its default 10, which leaves the bit
    // address M0 as the only wrong entry.
    const Case cases[] = {
        {"X1 equal to X2, only the vertical signal", MovePg::IDC_X1, "170", "", MovePg::IDC_X1,
         "From value must be smaller than To value"},
        {"a bit signal", MovePg::IDC_X1, "10", "M0", MovePg::IDC_X_ADDRESS, "I/O must be of word type"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(text_);
        ClickMove();
        // Both cases set the vertical signal, because without any signal there would be no
        // function to check.
        TypeInto(&MovePage(), MovePg::IDC_Y_ADDRESS, "D1");
        TypeInto(&MovePage(), MovePg::IDC_X_ADDRESS, c.xSignal);
        TypeInto(&MovePage(), c.edit, c.text);
        PageValidationResult result;
        EXPECT_EQ(MovePage().CheckFunction(result), 0);
        EXPECT_EQ(result.GetControl(), MovePage().GetDlgItem(c.failing));

        // OK from the general page: the sheet stays, the Move tab selected.
        ClickSize();
        ASSERT_TRUE(sheet_->SetActivePage(0));
        // The answer is queued first because the message box opens inside PressButton.
        user_.Answer(IDOK);
        sheet_->PressButton(IDOK);
        EXPECT_FALSE(sheet_->IsEnded());
        ASSERT_FALSE(user_.Shown().empty());
        EXPECT_EQ(std::string(user_.Shown().back().text.c_str()), c.message);
        EXPECT_EQ(std::string(user_.Shown().back().caption.c_str()), "Entry is not valid");
        // Index 1 is the dynamics page of the sheet; index 0 is the general page set active above.
        EXPECT_EQ(sheet_->GetActiveIndex(), 1);
        EXPECT_EQ(Dynamics().GetTabCtrl().GetCurSel(), Dynamics().GetTabOf(Dynamics().GetMovePage()));
        EXPECT_EQ(FunctionOf<DMoveFunc>(text_), nullptr) << "nothing reached the document";
        sheet_.reset();
    }
}

TEST_F(MoveSizePagesTest, ASignalValueOutOfRangeStopsTheCheckWithTheRangeMessage)
{
    // 70000 lies above the limit of 65535. The check shows the range message itself, so the answer
    // has to be queued before CheckFunction is called.
    Open(text_);
    ClickMove();
    TypeInto(&MovePage(), MovePg::IDC_X_ADDRESS, "D0");
    TypeInto(&MovePage(), MovePg::IDC_VAL_HIGH_X, "70000");
    user_.Answer(IDOK);
    PageValidationResult result;
    EXPECT_EQ(MovePage().CheckFunction(result), 0);
    ASSERT_EQ(user_.Shown().size(), 1u);
    EXPECT_EQ(std::string(user_.Shown()[0].text.c_str()), "Please enter an integer between 0 and 65535.");
    EXPECT_EQ(result.GetControl(), MovePage().GetDlgItem(MovePg::IDC_VAL_HIGH_X));
    EXPECT_EQ(MovePage().GetFunction(), nullptr) << "stopped before the function was made";
    // The positions have no range of their own.
    TypeInto(&MovePage(), MovePg::IDC_VAL_HIGH_X, "65535");
    // The same 70000 that was refused as a signal value is accepted as a position, and with the
    // signal value at exactly 65535 the check now passes and makes the function.
    TypeInto(&MovePage(), MovePg::IDC_X2, "70000");
    EXPECT_EQ(MovePage().CheckFunction(result), 1);
    EXPECT_EQ(MovePage().GetFunction()->GetTypeId(), DMoveFunc().GetTypeId());
}

// The move page decides what the size page allows. Each step changes a signal on one tab and then
// clicks the other, since the commit on leaving the first tab is what lets the second see the
// change.
TEST_F(MoveSizePagesTest, WhileTheObjectMovesTheSizeOriginIsUpperLeft)
{
    // A size function growing from the lower right corner.
    auto* functions = new DFuncContainer;
    auto* size = new DSizeFunc;
    // The size function needs a signal of its own, or a commit of the size page would remove it.
    size->m_IO_X.SetAddress("D5");
    size->m_Origin.SetValue(DSizeFunc::LowerRight);
    functions->AddTail(size);
    // The container is attached before the sheet opens, so that the sheet's copy starts with the
    // size function.
    text_->SetDynamics(functions);
    Open(text_);
    // Nothing moves yet, so the stored corner is shown and can be changed.
    EXPECT_TRUE(Checked(&SizePage(), SizePg::IDC_ORIGIN_LOWER_RIGHT));
    EXPECT_TRUE(Enabled(&SizePage(), SizePg::IDC_ORIGIN_LOWER_LEFT));

    // The move signals typed, then straight to the size tab.
    ClickMove();
    TypeInto(&MovePage(), MovePg::IDC_X_ADDRESS, "D0");
    ClickSize();
    EXPECT_TRUE(Checked(&SizePage(), SizePg::IDC_ORIGIN_UPPER_LEFT));
    EXPECT_FALSE(Checked(&SizePage(), SizePg::IDC_ORIGIN_LOWER_RIGHT));
    for (int id : {SizePg::IDC_ORIGIN_LOWER_LEFT, SizePg::IDC_ORIGIN_UPPER_RIGHT, SizePg::IDC_ORIGIN_LOWER_RIGHT})
        EXPECT_FALSE(Enabled(&SizePage(), id)) << id;
    EXPECT_TRUE(Enabled(&SizePage(), SizePg::IDC_ORIGIN_UPPER_LEFT));

    // Without the move signals the corners are free again.
    ClickMove();
    TypeInto(&MovePage(), MovePg::IDC_X_ADDRESS, "");
    ClickSize();
    for (int id : {SizePg::IDC_ORIGIN_LOWER_LEFT, SizePg::IDC_ORIGIN_UPPER_RIGHT, SizePg::IDC_ORIGIN_LOWER_RIGHT})
        EXPECT_TRUE(Enabled(&SizePage(), id)) << id;

    // A new size function on an object that moves is forced too.
    ClickMove();
    TypeInto(&MovePage(), MovePg::IDC_Y_ADDRESS, "D1");
    ClickSize();
    // D5 was the only size signal. With it cleared, the check still answers 1, as an empty page is
    // valid, but no function is left.
    TypeInto(&SizePage(), SizePg::IDC_X_ADDRESS, "");
    PageValidationResult result;
    ASSERT_EQ(SizePage().CheckFunction(result), 1);
    EXPECT_EQ(SizePage().GetFunction(), nullptr) << "both size signals cleared";
    // Going away and back loads the size page again for an object without a size function. The
    // usual default would be lower left; the vertical move signal D1 turns it into upper left.
    ClickMove();
    ClickSize();
    EXPECT_TRUE(Checked(&SizePage(), SizePg::IDC_ORIGIN_UPPER_LEFT));
    EXPECT_FALSE(Enabled(&SizePage(), SizePg::IDC_ORIGIN_LOWER_LEFT));
}

// A number counts as a change only if the signal of its own axis is set, because otherwise it has
// no effect to save. The modified mark, the star in the title and the Apply button go together.
TEST_F(MoveSizePagesTest, ChangesMarkTheSheetOnlyWhereASignalIsSet)
{
    Open(text_);
    ClickMove();
    CWnd* apply = sheet_->GetDlgItem(ID_APPLY_NOW);
    TypeInto(&MovePage(), MovePg::IDC_X1, "12");
    EXPECT_FALSE(sheet_->IsDirty()) << "an X number without an X signal";
    EXPECT_FALSE(apply->IsWindowEnabled());

    // This is the first entry that makes a function, so it marks the sheet.
    TypeInto(&MovePage(), MovePg::IDC_Y_ADDRESS, "D1");
    EXPECT_TRUE(sheet_->IsDirty());
    EXPECT_EQ(std::string(sheet_->GetWindowText().c_str()), "Static text *");
    EXPECT_TRUE(apply->IsWindowEnabled());

    // Apply: the document's object has the function, the sheet is clean.
    sheet_->PressButton(ID_APPLY_NOW);
    ASSERT_NE(FunctionOf<DMoveFunc>(text_), nullptr);
    EXPECT_FALSE(sheet_->IsDirty());
    EXPECT_FALSE(apply->IsWindowEnabled());
    EXPECT_EQ(Text(&MovePage(), MovePg::IDC_Y_ADDRESS), "D1") << "reloaded from the applied function";
    // After Apply the rule still works per axis: the vertical signal D1 does not make a horizontal
    // number count.
    TypeInto(&MovePage(), MovePg::IDC_X2, "200");
    EXPECT_FALSE(sheet_->IsDirty()) << "still no X signal";
    TypeInto(&MovePage(), MovePg::IDC_Y2, "200");
    EXPECT_TRUE(sheet_->IsDirty()) << "a Y number with the Y signal";
}

// Works the keys across the border between page and sheet, then cancels after changes were already
// committed to the copy. The document's object must come out untouched.
TEST_F(MoveSizePagesTest, TabLeavesForOkAndEscapeCancelsWithTheFunctionsKept)
{
    auto* functions = new DFuncContainer;
    auto* move = new DMoveFunc;
    move->m_IO_X.SetAddress("D7");
    move->m_X2.SetValue(100);
    move->m_Y2.SetValue(100);
    move->m_ValHigh_X.SetValue(10);
    move->m_ValHigh_Y.SetValue(10);
    functions->AddTail(move);
    text_->SetDynamics(functions);
    Open(text_);
    ClickMove();
    EXPECT_EQ(Text(&MovePage(), MovePg::IDC_X_ADDRESS), "D7");

    // This is the last field of the page, so Tab must leave the page and land on the sheet's OK
    // button.
    CWnd* last = MovePage().GetDlgItem(MovePg::IDC_VAL_HIGH_Y);
    last->SetFocus();
    QTest::keyClick(FindControl(&MovePage(), MovePg::IDC_VAL_HIGH_Y), Qt::Key_Tab);
    EXPECT_EQ(GetFocusWindow(), sheet_->GetDlgItem(IDOK));

    TypeInto(&MovePage(), MovePg::IDC_X_ADDRESS, "");
    TypeInto(&MovePage(), MovePg::IDC_Y_ADDRESS, "D9");
    // Going to Size and back commits the new signals to the copy, so Escape has more to discard
    // than unsaved typing.
    ClickSize();
    ClickMove();
    // The key is pressed in a field of the inner page, yet it must end the whole sheet as Cancel
    // does.
    QTest::keyClick(FindControl(&MovePage(), MovePg::IDC_X1), Qt::Key_Escape);
    EXPECT_TRUE(sheet_->IsEnded());
    EXPECT_EQ(sheet_->GetResult(), IDCANCEL);
    DMoveFunc* kept = FunctionOf<DMoveFunc>(text_);
    // The pointers are compared: the object must keep its own function, not receive an equal copy.
    ASSERT_EQ(kept, move) << "the object keeps the function it had";
    EXPECT_EQ(std::string(kept->m_IO_X.GetAddress().c_str()), "D7");
    EXPECT_TRUE(kept->m_IO_Y.IsEmpty());
}

// The user opens the static text's sheet (as the graphic block view does
// on a double-click), types the move signals, applies, looks at the size
// tab, ends with OK, saves, closes and opens the project again.
TEST_F(MoveSizePagesTest, ATypedMoveFunctionSurvivesSaveAndOpen)
{
    DynamicsSheetRunner runner;
    bool forced = false;
    // EditProperties blocks while its sheet is open, so the user's steps run inside this handler,
    // and its return value stands for the button that ends the sheet.
    ModalDialogHandler previous = SetModalDialogHandler([&](CDialog& dialog) {
        auto& sheet = static_cast<DynamicsTestSheet&>(dialog);
        QWidget* w = WidgetOf(&sheet);
        w->show();
        w->activateWindow();
        // Typing needs the keyboard focus, which the window has only once it is active.
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        sheet.SetActivePage(1);
        DiaDynamics& dynamics = *sheet.dynamics;
        auto* bar = qobject_cast<QTabBar*>(WidgetOf(&dynamics.GetTabCtrl()));
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(dynamics.GetTabOf(dynamics.GetMovePage())).center());
        TypeInto(dynamics.GetMovePage(), MovePg::IDC_X_ADDRESS, "D0");
        TypeInto(dynamics.GetMovePage(), MovePg::IDC_Y_ADDRESS, "D1");
        TypeInto(dynamics.GetMovePage(), MovePg::IDC_X2, "300");
        sheet.PressButton(ID_APPLY_NOW);
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(dynamics.GetTabOf(dynamics.GetSizePage())).center());
        // The result is kept in a variable and checked after the sheet has ended.
        forced = Checked(dynamics.GetSizePage(), SizePg::IDC_ORIGIN_UPPER_LEFT) &&
                 !Enabled(dynamics.GetSizePage(), SizePg::IDC_ORIGIN_LOWER_LEFT);
        return int(IDOK);
    });
    EXPECT_EQ(text_->EditProperties(0), 1);
    // Put back before the file dialog below, which is answered by ScriptedDialogs; the handler
    // also refers to locals of this test.
    SetModalDialogHandler(std::move(previous));
    EXPECT_TRUE(forced) << "the size tab showed UpperLeft forced";
    EXPECT_TRUE(doc_->IsModified());

    const CString path((run_.Folder() / "moving.zpa").string().c_str());
    ASSERT_TRUE(doc_->DoSave(path, TRUE));
    // The document was saved just before, so no question about unsaved changes is prepared for.
    GetActiveChildFrame()->SendMessage(WM_CLOSE);
    ASSERT_EQ(GetActiveChildDocument(), nullptr);
    ScriptedDialogs dialogs;
    dialogs.Expect(AFX_IDD_FILEOPEN, IDOK, [path](CDialog& d) { static_cast<CFileDialog&>(d).SetFileNameText(path); });
    GetMainFrame()->SendMessage(WM_COMMAND, ID_FILE_OPEN);
    CZPWinDoc* opened = GetActiveChildDocument();
    ASSERT_NE(opened, nullptr);
    // A missing block would be created empty here. The assertion on its first object is therefore
    // what shows that the content was loaded.
    DBlock* block = opened->GetProject()->GetBlockContainer()->GetOrCreateBlock(1, 1);
    POSITION p;
    DBase* object = block->GetFirst(p);
    ASSERT_NE(object, nullptr);
    auto* moved = FunctionOf<DMoveFunc>(object);
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(std::string(moved->m_IO_X.GetAddress().c_str()), "D0");
    EXPECT_EQ(std::string(moved->m_IO_Y.GetAddress().c_str()), "D1");
    // X1 and Y1 are the text's position, 300 was typed, and 140 is the default 20 + 240 / 2. The
    // signal values keep 0 to 100. The fields below must stay in this same order.
    const int expected[] = {10, 20, 300, 140, 0, 100, 0, 100};
    DUnsigned* fields[] = {&moved->m_X1,       &moved->m_Y1,        &moved->m_X2,       &moved->m_Y2,
                           &moved->m_ValLow_X, &moved->m_ValHigh_X, &moved->m_ValLow_Y, &moved->m_ValHigh_Y};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(fields[i]->GetValue(), expected[i]) << fields[i]->GetKeyword();
}
