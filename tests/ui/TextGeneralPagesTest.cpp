// The "General" pages of the text objects, each on a sheet that binds its
// rows as the objects' sheets do: what each page shows of its object and
// stores on OK, the signal through the sheet's I/O group, the jump and
// library lists, the calculator on the page's own range and on the range
// another page holds, the data-type box by model, and the date page
// telling its sheet what it shows.
#include "docmodel/EditionTexts.h"
#include "platform/base/Profile.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/MessageLoop.h"
#include "platform/ui/Resources.h"
#include "project/DBlock.h"
#include "project/DBlockContainer.h"
#include "project/DProject.h"
#include "project/DTextLibrary.h"
#include "screenobjects/DTxAnalog.h"
#include "screenobjects/DTxDateTime.h"
#include "screenobjects/DTxDigital.h"
#include "screenobjects/DTxJump.h"
#include "terminals/TerminalRegistry.h"
#include "tests/support/FakeClock.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TestProject.h"
#include "tests/support/TextGeneralSheet.h"
#include "tests/support/TextObjectProject.h"
#include "tests/support/WidgetTest.h"
#include "ui/sheets/CDiaOffsetGainCalc.h"
#include "ui/sheets/DiaTxGeneral.h"
#include "ui/shell/Accessors.h"
#include "ui/shell/CZPWinDoc.h"

#include <gtest/gtest.h>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace {

using Calc = CDiaOffsetGainCalc;

// A page that holds the numeric's input range, as the access page does.
class TextGeneralRangePage : public CPropertyPageGeneral {
public:
    // These ids are those of the two edit fields in the text of dialog 9601, which the fixture's
    // SetUp adds; the two places must change together.
    enum : int { IDC_MIN = 224, IDC_MAX = 225 };
    TextGeneralRangePage() : CPropertyPageGeneral(9601) {}
    // Works in both directions, as the exchange object says: from the members to the fields or
    // back.
    void DoDataExchange(CDataExchange* dx) override
    {
        DDX_Text(dx, IDC_MIN, minimum);
        DDX_Text(dx, IDC_MAX, maximum);
    }
    // The sheet hands the addresses of these two members to the calculator and to its bindings, so
    // they must stay where they are for as long as the sheet is in use.
    double minimum = 0;
    double maximum = 0;
};

// The numeric's sheet with that second page and the calculator context.
class TextGeneralNumericSheet : public TextGeneralTestSheet<DiaTxAnaNumericGeneral, DTxAnaNumeric> {
public:
    explicit TextGeneralNumericSheet(DTxAnaNumeric* object) : TextGeneralTestSheet(object)
    {
        AddPage(range = new TextGeneralRangePage);
        // Gives the general page access to a range it does not show itself. The calculator then
        // reads and writes the limits through these pointers, on behalf of the range page.
        page->SetCalcRealRange(range, &range->minimum, &range->maximum);
    }
    // The general page's rows come first and this sheet adds two. Index 5 is row 0, the minimum,
    // index 6 is row 1, the maximum, and index 7 gives row 2 and so 0, no further row. The 5 has
    // to equal the number of rows the base class answers: if that grew, the base would take index
    // 5 and the minimum would never be bound.
    int GetBinding(int index, DiaCtrlBinding& b) override
    {
        const int general = TextGeneralTestSheet::GetBinding(index, b);
        if (general)
            return general;
        const int row = index - 5;
        if (row < 0 || row > 1)
            return 0;
        // Clears the binding before it is filled, as the base class was handed the same object
        // first.
        b.Init();
        // Bound to the sheet's working copy, not to the object itself, which changes only on OK.
        // The cast fixes the type of the conditional expression as a pointer to DDouble.
        b.SetDoubleField(row == 0 ? static_cast<DDouble*>(&Copy().m_MinValue) : &Copy().m_MaxValue);
        b.SetMemberDouble(row == 0 ? &range->minimum : &range->maximum);
        b.SetPage(range);
        b.SetControl(range->GetDlgItem(row == 0 ? TextGeneralRangePage::IDC_MIN : TextGeneralRangePage::IDC_MAX));
        return 1;
    }
    TextGeneralRangePage* range;
};

} // namespace

class TextGeneralPagesTest : public ::testing::Test {
protected:
    // The body runs once all members exist and before SetUp starts the program, so the key is in
    // place for the whole run.
    TextGeneralPagesTest() { SetProfileKey(GetBrandString(18), "Panelforge"); }
    void SetUp() override
    {
        // Both ids get the same factory, so either model yields a TextObjectTerminal. This comes
        // before the program starts and creates its first project.
        for (int id : {int(TestProjectEnvironment::kTerminalId), 9})
            TerminalRegistry::RegisterModelClass(
                TerminalRegistry::GetClassNameById(id),
                []() -> std::unique_ptr<Terminal> { return std::make_unique<TextObjectTerminal>(); });
        // The options are static and would otherwise carry over from an earlier test.
        TextObjectTerminal::options = {};
        ASSERT_TRUE(run_.Start());
        run_.NewProject();
        // Fetched after NewProject, which creates the document. The fixture keeps a plain pointer
        // to it and does not own it.
        doc_ = GetActiveChildDocument();
        ASSERT_NE(doc_, nullptr);
        // The template for TextGeneralRangePage. It has to be known before a sheet with that page
        // is created.
        AddResourceText("DIALOG 9601 \"Access\" child size=470,200\n"
                        "  EDITTEXT 224 \"\"\n"
                        "  EDITTEXT 225 \"\"\n"
                        "END\n");
    }
    void TearDown() override
    {
        // Static as well, and set to 0 by the data-type test, so it is put back here even if that
        // test stops early.
        ProjectTestTerminal::driverDownload = 1;
        // Done while the program run and the other members still exist, since they are destroyed
        // only after TearDown.
        FlushDeferredDeletes();
    }

    // Refers to the document taken in SetUp; a later NewProject in a test does not update doc_.
    DProject* Project() { return doc_->GetProject(); }
    DBlockContainer* Blocks() { return Project()->GetBlockContainer(); }
    // A failed assertion leaves only this function and the calling test goes on. Activation
    // follows creation, because a dialog has to have its window first.
    template <class Sheet>
    static void Open(Sheet& sheet)
    {
        ASSERT_TRUE(sheet.Create());
        ActivateDialog(&sheet);
    }
    // The id must belong to a control of the page, as the result of GetDlgItem is used without a
    // check here and in the helpers below.
    static std::string Text(CWnd* page, int id) { return page->GetDlgItem(id)->GetWindowText().c_str(); }
    static bool Checked(CWnd* page, int id) { return page->GetDlgItem(id)->SendMessage(BM_GETCHECK) == BST_CHECKED; }
    // A window counts as visible only if its parents are too, so the answer means something only
    // once the sheet is open.
    static bool Shown(CWnd* page, int id) { return page->GetDlgItem(id)->IsWindowVisible() != 0; }
    // No selection gives an empty string, which cannot be told from a selected item with an empty
    // text.
    static std::string Selected(CWnd* page, int id)
    {
        auto* combo = static_cast<CComboBox*>(page->GetDlgItem(id));
        const int at = combo->GetCurSel();
        return at < 0 ? std::string() : std::string(combo->GetLBText(at).c_str());
    }
    static std::vector<std::string> Items(CWnd* page, int id)
    {
        auto* combo = static_cast<CComboBox*>(page->GetDlgItem(id));
        std::vector<std::string> out;
        for (int i = 0; i < combo->GetCount(); ++i)
            out.emplace_back(combo->GetLBText(i).c_str());
        return out;
    }
    // Setting the selection from code sends no notification, so the one a user's choice would
    // cause is sent by hand. The control id goes in the low word of the first parameter and the
    // notification code in the high word. A text that is not in the list clears the selection.
    static void Choose(CWnd* page, int id, const char* text)
    {
        auto* combo = static_cast<CComboBox*>(page->GetDlgItem(id));
        combo->SetCurSel(combo->FindStringExact(-1, text));
        page->SendMessage(WM_COMMAND, WPARAM(UINT(id) | (UINT(CBN_SELENDOK) << 16)), LPARAM(combo->GetSafeHwnd()));
    }
    // A click on the button's indicator, where even a short label is hit.
    // The button's command, as a press of the space bar on it gives.
    static void Press(CWnd* page, int id)
    {
        // Only the command reaches the page; the button's own checked state does not change. Tests
        // that need a radio button or check box to switch use Click.
        CWnd* button = page->GetDlgItem(id);
        page->SendMessage(WM_COMMAND, WPARAM(UINT(id) | (UINT(BN_CLICKED) << 16)), LPARAM(button->GetSafeHwnd()));
    }
    static void Click(CWnd* page, int id)
    {
        QWidget* button = FindControl(page, id);
        ASSERT_NE(button, nullptr);
        // A real mouse event, 6 pixels from the left edge at half height, so the widget switches
        // itself and sends its own notification.
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
    }

    // The order of these members counts: the program run is built after the clock and the
    // environment and destroyed before them.
    FakeClock clock_;
    TestProjectEnvironment env_;
    ProgramRun run_;
    ScriptedUser user_;
    ScriptedDialogs dialogs_;
    CZPWinDoc* doc_ = nullptr;
};

TEST_F(TextGeneralPagesTest, TheBarGraphShowsItsDirectionAndKeepsOneOfNeitherRadio)
{
    using Page = DiaTxAnaBarGraphGeneral;
    struct Case {
        int stored;
        bool left, right;
    };
    // Directions 1 and 2 each have a radio button. 3 has none, so the page opens with both of them
    // off.
    for (const Case& c : {Case{1, true, false}, Case{2, false, true}, Case{3, false, false}}) {
        SCOPED_TRACE(c.stored);
        DTxAnaBar bar;
        bar.m_Direction.SetValue(c.stored);
        TextGeneralTestSheet<Page, DTxAnaBar> sheet(&bar);
        Open(sheet);
        EXPECT_EQ(Checked(sheet.page, Page::IDC_LEFT), c.left);
        EXPECT_EQ(Checked(sheet.page, Page::IDC_RIGHT), c.right);
        TypeInto(sheet.page, Page::IDC_POSITIONS, "7");
        if (c.stored == 3) {
            // Neither radio: the value the model refuses is not stored
            // until a direction is chosen.
            user_.Answer(IDOK);
            // The answer is queued first, because the message box opens and waits inside this
            // call.
            sheet.PressButton(IDOK);
            ASSERT_EQ(user_.Shown().size(), 1u);
            EXPECT_EQ(std::string(user_.Shown().back().text.c_str()), "Entry is not valid");
            EXPECT_TRUE(sheet.IsWindow());
            // 40 is the value a new bar graph starts with; the 7 typed above is held back together
            // with the refused direction.
            EXPECT_EQ(bar.m_Positions.GetValue(), 40);
            Click(sheet.page, Page::IDC_RIGHT);
        }
        // The first OK for directions 1 and 2, the second for 3.
        sheet.PressButton(IDOK);
        EXPECT_EQ(bar.m_Positions.GetValue(), 7);
        // Case 3 ends as 2 because the right-hand button was clicked after the refusal.
        EXPECT_EQ(bar.m_Direction.GetValue(), c.stored == 1 ? 1 : 2);
    }
}

TEST_F(TextGeneralPagesTest, CalcOnTheBarGraphWorksOnThePagesOwnRange)
{
    using Page = DiaTxAnaBarGraphGeneral;
    DTxAnaBar bar;
    bar.m_MinValue.SetValue(0);
    bar.m_MaxValue.SetValue(100);
    bar.m_Offset.SetValue(0);
    bar.m_Gain.SetValue(1);
    TextGeneralTestSheet<Page, DTxAnaBar> sheet(&bar);
    Open(sheet);
    // Set up before the button is pressed, as the dialog opens and runs within Press. With gain 1
    // and offset 0 the controller range starts out equal to the panel range, 0 to 100.
    dialogs_.Expect(Calc::IDD, IDOK, [](CDialog& d) {
        EXPECT_EQ(d.GetDlgItemText(Calc::IDC_CONTROLLER_LOWER), "0");
        EXPECT_EQ(d.GetDlgItemText(Calc::IDC_CONTROLLER_UPPER), "100");
        d.SetDlgItemText(Calc::IDC_CONTROLLER_UPPER, "400");
        // Called directly, so that the gain follows the new limit before the dialog closes: (100 -
        // 0) / (400 - 0) = 0.25.
        static_cast<Calc&>(d).Recalculate();
    });
    Press(sheet.page, Page::IDC_CALC);
    EXPECT_EQ(dialogs_.Shown(), std::vector<UINT>{Calc::IDD});
    EXPECT_EQ(Text(sheet.page, Page::IDC_GAIN), "0.25");
    sheet.PressButton(IDOK);
    EXPECT_DOUBLE_EQ(bar.m_Gain.GetValue(), 0.25);
    // Only the controller side was changed, so the panel range stays as it was.
    EXPECT_DOUBLE_EQ(bar.m_MaxValue.GetValue(), 100);
}

TEST_F(TextGeneralPagesTest, CalcOnTheNumericTakesAndStoresTheRangeOfTheOtherPage)
{
    using Page = DiaTxAnaNumericGeneral;
    DTxAnaNumeric numeric;
    numeric.m_MinValue.SetValue(0);
    numeric.m_MaxValue.SetValue(100);
    numeric.m_Offset.SetValue(0);
    numeric.m_Gain.SetValue(1);
    TextGeneralNumericSheet sheet(&numeric);
    Open(sheet);
    dialogs_.Expect(Calc::IDD, IDOK, [](CDialog& d) {
        // This limit is not on the general page; it comes from the range page through the pointers
        // given to SetCalcRealRange.
        EXPECT_EQ(d.GetDlgItemText(Calc::IDC_PANEL_UPPER), "100");
        d.SetDlgItemText(Calc::IDC_PANEL_UPPER, "50");
        // Entered explicitly, so the gain comes from 50 / 100 = 0.5 whatever the dialog did with
        // the controller side after the first change.
        d.SetDlgItemText(Calc::IDC_CONTROLLER_UPPER, "100");
        static_cast<Calc&>(d).Recalculate();
    });
    Press(sheet.page, Page::IDC_CALC);
    EXPECT_EQ(Text(sheet.page, Page::IDC_GAIN), "0.5");
    // Checked before OK: closing the calculator already writes the new limit to the sheet's copy,
    // while the numeric itself gets it only two lines further down.
    EXPECT_DOUBLE_EQ(sheet.Copy().m_MaxValue.GetValue(), 50) << "the other page's range is stored";
    sheet.PressButton(IDOK);
    EXPECT_DOUBLE_EQ(numeric.m_MaxValue.GetValue(), 50);
    EXPECT_DOUBLE_EQ(numeric.m_Gain.GetValue(), 0.5);
}

TEST_F(TextGeneralPagesTest, EachPageStoresWhatIsTypedAndTheSignalGoesThroughTheSheetsGroup)
{
    {
        DTxText text;
        // The object is declared before its sheet in each of these blocks, so the sheet that
        // points to it is destroyed first.
        TextGeneralTestSheet<DiaTxTextGeneral, DTxText> sheet(&text);
        Open(sheet);
        // The address field is common to these pages and is stored through the sheet's I/O group,
        // unlike the positions, which have a row of their own.
        TypeInto(sheet.page, DiaTxGeneralPage::IDC_ADDRESS, "D10");
        TypeInto(sheet.page, DiaTxTextGeneral::IDC_POSITIONS, "12");
        sheet.PressButton(IDOK);
        EXPECT_EQ(std::string(text.m_IO.GetAddress().c_str()), "D10");
        EXPECT_EQ(text.m_Positions.GetValue(), 12);
    }
    {
        DTxDigText text;
        TextGeneralTestSheet<DiaTxDigTextGeneral, DTxDigText> sheet(&text);
        Open(sheet);
        TypeInto(sheet.page, DiaTxDigTextGeneral::IDC_TEXT_OFF, "Stopped");
        TypeInto(sheet.page, DiaTxDigTextGeneral::IDC_TEXT_ON, "Running");
        sheet.PressButton(IDOK);
        EXPECT_EQ(std::string(text.m_TextOff.GetText().c_str()), "Stopped");
        EXPECT_EQ(std::string(text.m_TextOn.GetText().c_str()), "Running");
    }
    {
        using Page = DiaTxMultipleChoiceAnaIOGeneral;
        DTxMultipleChoice choice;
        TextGeneralTestSheet<Page, DTxMultipleChoice> sheet(&choice);
        Open(sheet);
        TypeInto(sheet.page, Page::kTextIds[3], "Manual");
        Click(sheet.page, Page::kCheckIds[3]);
        sheet.PressButton(IDOK);
        EXPECT_EQ(std::string(choice.m_Text[3].GetText().c_str()), "Manual");
        EXPECT_TRUE(choice.m_Man[3].GetValue());
        // The neighbouring entry has to stay unmarked, which would show a text or check box bound
        // to the wrong index.
        EXPECT_FALSE(choice.m_Man[2].GetValue());
    }
    {
        using Page = DiaTxDateTimeGeneral;
        DTxDateTime clock;
        // Both parts are switched off first, so the page starts by showing neither and the click
        // makes the difference.
        clock.m_Date.SetValue(0);
        clock.m_Time.SetValue(0);
        TextGeneralTestSheet<Page, DTxDateTime> sheet(&clock);
        Open(sheet);
        EXPECT_FALSE(sheet.page->ShowsDateOrTime());
        // Opening the sheet may count as activations too, so only an increase over this number is
        // tested.
        const int told = sheet.activations;
        Click(sheet.page, Page::IDC_TIME);
        EXPECT_TRUE(sheet.page->ShowsDateOrTime());
        EXPECT_GT(sheet.activations, told) << "a click on the time updates the sheet";
        sheet.PressButton(IDOK);
        EXPECT_TRUE(clock.m_Time.GetValue());
    }
}

TEST_F(TextGeneralPagesTest, ARefusedSignalKeepsTheSheetOpenWithTheDriversMessage)
{
    DTxText text;
    TextGeneralTestSheet<DiaTxTextGeneral, DTxText> sheet(&text);
    Open(sheet);
    TypeInto(sheet.page, DiaTxGeneralPage::IDC_ADDRESS, "Q!7");
    user_.Answer(IDOK);
    sheet.PressButton(IDOK);
    ASSERT_EQ(user_.Shown().size(), 1u);
    EXPECT_TRUE(sheet.IsWindow());
    // A refused address must not reach the object, even though the sheet stays open for a
    // correction.
    EXPECT_TRUE(text.m_IO.GetAddress().IsEmpty());
}

TEST_F(TextGeneralPagesTest, TheJumpPageListsBlocksAndFollowsNumberAndName)
{
    using Page = DiaTxJumpGeneral;
    Blocks()->GetOrCreateBlock(1, 0)->m_Name.FromString("Pumps");
    Blocks()->GetOrCreateBlock(2, 0);
    Blocks()->GetOrCreateBlock(3, 0)->m_Name.FromString("Valves");
    DTxJump jump;
    jump.m_BlockNo.SetValue(3);
    TextGeneralTestSheet<Page, DTxJump> sheet(&jump);
    // Called before the page's window exists; the number appears in the field for the current
    // block once it opens.
    sheet.page->SetCurrentBlock(2);
    Open(sheet);
    // Every block by number in the project's order, only named ones by name.
    const std::vector<std::string> numbers = Items(sheet.page, Page::IDC_BLOCK_NO);
    const auto at = [&numbers](const char* no) {
        // A number that is missing gives the size of the list. The three comparisons below
        // therefore prove that all of 1, 2 and 3 are present as well as in order.
        return std::find(numbers.begin(), numbers.end(), no) - numbers.begin();
    };
    EXPECT_LT(at("1"), at("2"));
    EXPECT_LT(at("2"), at("3"));
    EXPECT_LT(at("3"), std::ptrdiff_t(numbers.size()));
    const std::vector<std::string> names = Items(sheet.page, Page::IDC_BLOCK_NAME);
    EXPECT_EQ(std::count(names.begin(), names.end(), "Pumps") + std::count(names.begin(), names.end(), "Valves"), 2);
    // Compared as a difference, so the check does not depend on how many named blocks a new
    // project brings along.
    EXPECT_EQ(names.size() + 1, numbers.size()) << "block 2 has no name";
    EXPECT_EQ(Text(sheet.page, Page::IDC_CURRENT), "2");
    EXPECT_EQ(Selected(sheet.page, Page::IDC_BLOCK_NAME), "Valves");

    // The number drives the name and, further down, the name drives the number. When no name fits,
    // the name box is left without a selection, and the old name must not stay.
    TypeInto(sheet.page, Page::IDC_BLOCK_NO, "7");
    EXPECT_EQ(Selected(sheet.page, Page::IDC_BLOCK_NAME), "") << "no block 7";
    TypeInto(sheet.page, Page::IDC_BLOCK_NO, "2");
    EXPECT_EQ(Selected(sheet.page, Page::IDC_BLOCK_NAME), "") << "block 2 has no name";
    Choose(sheet.page, Page::IDC_BLOCK_NAME, "Pumps");
    EXPECT_EQ(Text(sheet.page, Page::IDC_BLOCK_NO), "1");
    sheet.PressButton(IDOK);
    EXPECT_EQ(jump.m_BlockNo.GetValue(), 1);
}

TEST_F(TextGeneralPagesTest, TheLibraryPageOffersTheUsersTablesOnly)
{
    using Page = DiaTxLibTextGeneral;
    DTextLibrary* library = Project()->GetTextLibrary();
    ASSERT_NE(library, nullptr);
    struct Table {
        unsigned no;
        const char* description;
    };
    // 5 and 20 are ordinary tables, 12 has no description and can be offered by number only, and
    // 1000 is one the page must not offer although the library holds it.
    for (const Table& t : {Table{5, "Alarms"}, Table{12, ""}, Table{20, "Recipes"}, Table{1000, "System"}}) {
        DTextLibraryTable table;
        table.m_No.SetValue(int(t.no));
        table.m_Descr.FromString(t.description);
        ASSERT_NE(library->FindOrInsertTable(&table), nullptr);
    }
    DTxLibText text;
    text.m_No.SetValue(5);
    TextGeneralTestSheet<Page, DTxLibText> sheet(&text);
    Open(sheet);
    std::vector<std::string> numbers = Items(sheet.page, Page::IDC_LIBRARY);
    EXPECT_EQ(std::count(numbers.begin(), numbers.end(), "1000"), 0);
    EXPECT_EQ(std::count(numbers.begin(), numbers.end(), "12"), 1);
    const std::vector<std::string> descriptions = Items(sheet.page, Page::IDC_DESCRIPTION);
    EXPECT_EQ(std::count(descriptions.begin(), descriptions.end(), "System"), 0);
    EXPECT_EQ(std::count(descriptions.begin(), descriptions.end(), ""), 0);
    EXPECT_EQ(Selected(sheet.page, Page::IDC_DESCRIPTION), "Alarms");

    // Typing the number of a table that is not offered finds no description, even though that
    // table has one.
    TypeInto(sheet.page, Page::IDC_LIBRARY, "1000");
    EXPECT_EQ(Selected(sheet.page, Page::IDC_DESCRIPTION), "");
    Choose(sheet.page, Page::IDC_DESCRIPTION, "Recipes");
    EXPECT_EQ(Text(sheet.page, Page::IDC_LIBRARY), "20");
    TypeInto(sheet.page, Page::IDC_POSITIONS, "8");
    sheet.PressButton(IDOK);
    EXPECT_EQ(text.m_No.GetValue(), 20);
    EXPECT_EQ(text.m_Positions.GetValue(), 8);
}

TEST_F(TextGeneralPagesTest, TheDataTypeBoxFollowsTheModelsDriverDownload)
{
    for (int download : {0, 1}) {
        SCOPED_TRACE(download);
        // Set before NewProject, so that the project the sheets work on is created under this
        // value.
        ProjectTestTerminal::driverDownload = download;
        run_.NewProject();
        DTxMultipleChoice choice;
        TextGeneralTestSheet<DiaTxMultipleChoiceAnaIOGeneral, DTxMultipleChoice> choiceSheet(&choice);
        Open(choiceSheet);
        // For multiple choice and library texts the box is there only with driver download. The
        // bar graph, checked last, shows it in both passes.
        EXPECT_EQ(Shown(choiceSheet.page, DiaTxGeneralPage::IDC_DATATYPE), download == 1);
        DTxLibText text;
        TextGeneralTestSheet<DiaTxLibTextGeneral, DTxLibText> textSheet(&text);
        Open(textSheet);
        EXPECT_EQ(Shown(textSheet.page, DiaTxGeneralPage::IDC_DATATYPE), download == 1);
        DTxAnaBar bar;
        TextGeneralTestSheet<DiaTxAnaBarGraphGeneral, DTxAnaBar> barSheet(&bar);
        Open(barSheet);
        EXPECT_TRUE(Shown(barSheet.page, DiaTxGeneralPage::IDC_DATATYPE));
    }
}
