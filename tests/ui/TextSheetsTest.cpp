// The text-block objects' property sheets as the launcher opens them by
// name: each binds its fields to the controls of its pages in its own
// order; inside an alarm text the fields take no operator input; a date
// and time that shows neither date nor time cannot take it either; the
// jump's page knows its own block; the analog numeric scales only where
// the model takes a gain and refuses more decimals than positions; the
// multiple choice opens only on models with choice texts of 20 characters.
#include "ui/sheets/TextSheets.h"
#include "docmodel/DDataField.h"
#include "docmodel/EditionTexts.h"
#include "encoders/TOTxAnaNumeric.h"
#include "encoders/TOTxMultipleChoice.h"
#include "platform/base/Profile.h"
#include "platform/ui/MessageLoop.h"
#include "platform/ui/PropertySheet.h"
#include "project/DAlarm.h"
#include "project/DBlock.h"
#include "project/DBlockContainer.h"
#include "project/DProject.h"
#include "project/DTextLibrary.h"
#include "screenobjects/DTxAnalog.h"
#include "screenobjects/DTxDateTime.h"
#include "screenobjects/DTxDigital.h"
#include "screenobjects/DTxJump.h"
#include "terminals/EncoderFactory.h"
#include "terminals/TerminalRegistry.h"
#include "tests/support/BindingRows.h"
#include "tests/support/FakeClock.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TestProject.h"
#include "tests/support/TextObjectProject.h"
#include "tests/support/WidgetTest.h"
#include "ui/framework/CPropertySheetGeneral.h"
#include "ui/sheets/DiaInputPages.h"
#include "ui/sheets/DiaTxGeneral.h"
#include "ui/sheets/ObjectSheet.h"
#include "ui/shell/Accessors.h"
#include "ui/shell/CZPWinDoc.h"

#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// A model whose analog numeric may refuse the gain and whose multiple
// choice takes texts of a given length.
struct TextSheetsOptions {
    // Stays on unless a test switches it off, so a sheet opens with its scaling controls in use.
    bool gain = true;
    // 20 is the shortest length with which the multiple choice still opens;
    // TheMultipleChoiceOpensOnlyWithChoiceTextsOfTwentyCharacters tries 19 against it.
    int choiceLength = 20;
};
// Global because the encoders are made by factory lambdas that capture nothing, which leaves a
// test no handle on them. SetUp puts the defaults back before each test.
TextSheetsOptions g_textSheetsOptions;

struct TextSheetsNumericEncoder : TOTxAnaNumeric {
    using TOTxAnaNumeric::TOTxAnaNumeric;
    // Reads the option at the moment of the call, so a test may change it after the terminal and
    // its encoders exist.
    int SupportsGain() override { return g_textSheetsOptions.gain ? 1 : 0; }
};

struct TextSheetsChoiceEncoder : TOTxMultipleChoice {
    using TOTxMultipleChoice::TOTxMultipleChoice;
    int IsSecurityLevelApplicable() override { return 1; }
    int GetMaxTextLength() override { return g_textSheetsOptions.choiceLength; }
};

// Keeps what TextObjectTerminal offers and replaces two of its encoders with the ones above, whose
// answers follow g_textSheetsOptions.
class TextSheetsTerminal : public TextObjectTerminal {
public:
    TextSheetsTerminal()
    {
        // The name registered here is the one SetEncoderClass takes two statements on; the two
        // strings must stay identical, or the terminal would ask for an encoder under a name that
        // has no factory.
        RegisterEncoderFactory("TextSheetsNumeric",
                               [](Terminal* t) -> TObject* { return new TextSheetsNumericEncoder(t); });
        SetEncoderClass(ENC_TxAnaNumeric, "TextSheetsNumeric");
        RegisterEncoderFactory("TextSheetsChoice",
                               [](Terminal* t) -> TObject* { return new TextSheetsChoiceEncoder(t); });
        SetEncoderClass(ENC_TxMultipleChoice, "TextSheetsChoice");
    }
};

} // namespace

// Starts the program with a new project for each test and offers Run() to open a sheet by name.
// Tests that need the object's own way in call EditProperties or the alarm's Insert methods and
// script the dialog themselves.
class TextSheetsTest : public ::testing::Test {
protected:
    // Runs after the members below are constructed but before SetUp, so the profile key is set by
    // the time run_.Start() is called.
    TextSheetsTest() { SetProfileKey(GetBrandString(18), "Panelforge"); }
    void SetUp() override
    {
        // Both option sets are static and outlive a test. Without the reset, the gain loop, which
        // ends with gain off, would leave it off for the tests after it.
        g_textSheetsOptions = {};
        TextObjectTerminal::options = {};
        // Alarm texts take analog numerics and digital texts.
        TextObjectTerminal::options.alarmTextLength = 40;
        // The model class is replaced under both ids before Start() and NewProject(), so that
        // terminals made from there on are of this class. The int() cast gives both list elements
        // one type, which the braced list needs.
        for (int id : {int(TestProjectEnvironment::kTerminalId), 9})
            TerminalRegistry::RegisterModelClass(
                TerminalRegistry::GetClassNameById(id),
                []() -> std::unique_ptr<Terminal> { return std::make_unique<TextSheetsTerminal>(); });
        // A fatal failure here ends SetUp and keeps the test body from running, so the tests may
        // use doc_ without checking it.
        ASSERT_TRUE(run_.Start());
        run_.NewProject();
        doc_ = GetActiveChildDocument();
        ASSERT_NE(doc_, nullptr);
    }
    // Runs while the fixture's members still exist, so objects waiting for deletion go before the
    // program run and the environment are destroyed.
    void TearDown() override { FlushDeferredDeletes(); }

    DBlock* Block(unsigned no) { return doc_->GetProject()->GetBlockContainer()->GetOrCreateBlock(no, 0); }
    // Opens the named sheet on the object; the steps run with every page
    // shown once and the given page in front.
    int Run(const char* name, DBase* object, int page, const std::function<void(CPropertySheetGeneral&)>& steps,
            int answer = IDCANCEL)
    {
        // The script has to be in place before RunPropertySheet, which returns only when the sheet
        // is closed. The steps therefore run inside that call, and whatever they capture by
        // reference is still alive.
        ScriptedDialogs dialogs;
        dialogs.Expect(0, answer, [&](CDialog& d) {
            auto* sheet = dynamic_cast<CPropertySheetGeneral*>(&d);
            // Leaves only this lambda on failure: the steps are skipped, the sheet still gets its
            // answer and Run() goes on to return.
            ASSERT_NE(sheet, nullptr);
            // Goes from the last page to the first and then to the wanted one. With two pages and
            // page 1 asked for, the order is 1, 0, 1, so the steps can also use controls of a page
            // that is not in front.
            for (int i = sheet->GetPageCount() - 1; i >= 0; --i)
                sheet->SetActivePage(i);
            sheet->SetActivePage(page);
            steps(*sheet);
        });
        // Returns after the scripted answer. With the default IDCANCEL a test can look at the
        // sheet without storing; passing IDOK makes it write to the object.
        const int ok = RunPropertySheet(name, object, 0);
        EXPECT_EQ(dialogs.Shown().size(), 1u) << name;
        return ok;
    }
    // The id must belong to a control of that page, because the result of GetDlgItem is used
    // directly.
    static bool Enabled(CWnd* page, int id) { return page->GetDlgItem(id)->IsWindowEnabled() != 0; }
    // Asks the control itself by message, so the id must be that of a button; any state other than
    // BST_CHECKED counts as not checked.
    static bool Checked(CWnd* page, int id) { return page->GetDlgItem(id)->SendMessage(BM_GETCHECK) == BST_CHECKED; }

    // Members are destroyed in reverse order: the program run goes before the environment and the
    // clock it was started with.
    FakeClock clock_;
    TestProjectEnvironment env_;
    ProgramRun run_;
    ScriptedUser user_;
    // Not owned; null until SetUp has created the project.
    CZPWinDoc* doc_ = nullptr;
};

TEST_F(TextSheetsTest, EachSheetBindsItsFieldsInItsOwnOrder)
{
    // The object comes from a function rather than a pointer, so it is created in the loop, when
    // the project and its terminal are already there.
    struct Case {
        const char* sheet;
        std::function<DBase*()> make;
        const char* caption;
        std::vector<std::string> rows;
    };
    // The rows are compared element by element, so a changed order fails just like a changed
    // value. The multiple choice lists SecurityLevel and then eight pairs of Text and Man, 17 rows
    // in all, which is why a keyword alone does not identify a row there.
    const std::vector<Case> cases = {
        {"DiaTxAnaBarGraph",
         [] { return new DTxAnaBar; },
         "Bar graph",
         {"Gain 0 227 156 8", "MaxValue 0 225 154 8", "MinValue 0 224 153 8", "Offset 0 226 155 8",
          "Positions 0 222 151 4", "Direction 0 348 349 3"}},
        {"DiaTxAnaNumeric",
         [] { return new DTxAnaNumeric; },
         "Analog numeric",
         {"Man 1 336 0 3", "Decimals 0 223 152 4", "Gain 0 227 156 8", "MaxValue 1 225 154 8", "MinValue 1 224 153 8",
          "Offset 0 226 155 8", "Positions 0 222 151 4", "SecurityLevel 1 608 573 1", "ZeroFill 0 21073 0 3"}},
        {"DiaTxDateTime",
         [] { return new DTxDateTime; },
         "Date and time",
         {"Date 0 347 0 3", "Man 1 336 0 3", "Time 0 346 0 3", "Weekday 0 345 0 3", "SecurityLevel 1 608 573 1"}},
        {"DiaTxDigText",
         [] { return new DTxDigText; },
         "Digital text",
         {"Man 1 336 0 3", "TextOff 0 343 341 1", "TextOn 0 344 342 1", "SecurityLevel 1 608 573 1"}},
        {"DiaTxJump", [] { return new DTxJump; }, "Jump to another block", {"BlockNo 0 342 343 1"}},
        {"DiaTxLibText",
         [] { return new DTxLibText; },
         "Message",
         {"No 0 721 719 1", "Positions 0 222 151 3", "SecurityLevel 1 608 573 1", "StartIndex 1 223 1083 4",
          "EndIndex 1 224 1084 4"}},
        {"DiaTxMultipleChoiceAnaIO",
         [] { return new DTxMultipleChoice; },
         "Multiple choice",
         {"SecurityLevel 1 608 573 1", "Text 0 343 341 1", "Man 0 395 0 3", "Text 0 344 342 1", "Man 0 397 0 3",
          "Text 0 398 345 1", "Man 0 399 0 3", "Text 0 400 346 1", "Man 0 401 0 3", "Text 0 402 347 1", "Man 0 403 0 3",
          "Text 0 404 348 1", "Man 0 405 0 3", "Text 0 406 349 1", "Man 0 407 0 3", "Text 0 408 350 1",
          "Man 0 409 0 3"}},
        {"DiaTxText",
         [] { return new DTxText; },
         "Text",
         {"Man 1 336 0 3", "Positions 0 222 151 1", "SecurityLevel 1 608 573 1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sheet);
        // The object belongs to no block or alarm here; the loop owns it and keeps it alive until
        // the sheet has closed.
        std::unique_ptr<DBase> object(c.make());
        std::vector<std::string> rows;
        std::string caption;
        Run(c.sheet, object.get(), 0, [&](CPropertySheetGeneral& sheet) {
            // Copied into a std::string that outlives the sheet, as the comparison is made after
            // Run() has returned.
            caption = sheet.GetWindowText().c_str();
            DiaCtrlBinding b;
            // GetBinding fills b and returns false past the last binding, which ends the loop
            // without a count being known beforehand.
            for (int i = 0; sheet.GetBinding(i, b); ++i)
                rows.push_back(BindingRow(sheet, b));
        });
        EXPECT_EQ(caption, c.caption);
        EXPECT_EQ(rows, c.rows);
    }
}

TEST_F(TextSheetsTest, InsideAnAlarmTextTheAccessPageTakesNoOperatorInput)
{
    using A = DiaInputMini;
    struct Case {
        const char* sheet;
        std::function<DBase*()> make;
        // These controls are expected to be off in the alarm and on in a block; the second list
        // holds those that stay on in both places.
        std::vector<int> disabled;
        std::vector<int> enabled;
    };
    const std::vector<Case> cases = {
        {"DiaTxAnaNumeric",
         [] { return new DTxAnaNumeric; },
         {A::IDC_INPUT, A::IDC_MIN_LABEL, A::IDC_MAX_LABEL, A::IDC_MIN, A::IDC_MAX},
         {}},
        {"DiaTxDigText", [] { return new DTxDigText; }, {A::IDC_INPUT}, {}},
        // The text field keeps its check box even there.
        {"DiaTxText", [] { return new DTxText; }, {}, {A::IDC_INPUT}},
    };
    DAlarm alarm;
    for (const Case& c : cases) {
        for (bool inAlarm : {false, true}) {
            SCOPED_TRACE(std::string(c.sheet) + (inAlarm ? " in an alarm" : " in a block"));
            std::unique_ptr<DBase> object(c.make());
            // The two parents are of different types, so one is cast to DBase* to give the
            // conditional expression a common type.
            object->SetParent(inAlarm ? static_cast<DBase*>(&alarm) : Block(1));
            Run(c.sheet, object.get(), 1, [&](CPropertySheetGeneral& sheet) {
                CWnd* access = sheet.GetPage(1);
                // The same line checks both runs: in a block it expects true, in the alarm false.
                // The block run shows that it is the parent that switches the controls off, not
                // the sheet.
                for (int id : c.disabled)
                    EXPECT_EQ(Enabled(access, id), !inAlarm) << id;
                for (int id : c.enabled)
                    EXPECT_TRUE(Enabled(access, id)) << id;
                // Going back and forth keeps the state.
                sheet.SetActivePage(0);
                sheet.SetActivePage(1);
                for (int id : c.disabled)
                    EXPECT_EQ(Enabled(access, id), !inAlarm) << id;
            });
            // Only the parent link was set; the object was not added to the parent here. The link
            // is taken back before the unique_ptr deletes the object.
            object->SetParent(nullptr);
        }
    }
}

TEST_F(TextSheetsTest, AFieldInsertedIntoAnAlarmTextOpensItsSheetWithoutInput)
{
    DAlarm alarm;
    std::vector<bool> inputEnabled;
    ScriptedDialogs dialogs;
    // Two identical expectations, one for each insert below, since each insert opens its own sheet
    // before it returns.
    for (int i = 0; i < 2; ++i)
        dialogs.Expect(0, IDOK, [&](CDialog& d) {
            auto& sheet = dynamic_cast<CPropertySheetGeneral&>(d);
            // The cast succeeds only for the digital text's sheet, so the analog numeric's sheet
            // passes without typing.
            if (auto* text = dynamic_cast<DiaTxDigText*>(&d))
                TypeInto(text->general, DiaTxDigTextGeneral::IDC_TEXT_ON, "Alarm");
            sheet.SetActivePage(1);
            inputEnabled.push_back(Enabled(sheet.GetPage(1), DiaInputMini::IDC_INPUT));
        });
    EXPECT_NE(alarm.InsertAnalogNumeric(), nullptr);
    EXPECT_NE(alarm.InsertDigitalText(), nullptr);
    // The vector also counts the sheets: had one not opened, it would hold fewer than two entries
    // and the comparison would fail.
    EXPECT_EQ(inputEnabled, (std::vector<bool>{false, false}));
}

TEST_F(TextSheetsTest, ADateAndTimeShowingNeitherCannotTakeOperatorInput)
{
    using G = DiaTxDateTimeGeneral;
    DTxDateTime clock;
    // Sets up the contradiction to be resolved: neither date nor time is shown, yet operator input
    // is on.
    clock.m_Date.SetValue(0);
    clock.m_Time.SetValue(0);
    clock.m_Man.SetValue(1);
    Run(
        "DiaTxDateTime", &clock, 1,
        [&](CPropertySheetGeneral& sheet) {
            CWnd* access = sheet.GetPage(1);
            EXPECT_FALSE(Checked(access, DiaInputMini::IDC_INPUT)) << "the input member is cleared";
            EXPECT_FALSE(Enabled(access, DiaInputMini::IDC_INPUT));
            // The time shown: input may be switched on again.
            sheet.SetActivePage(0);
            // The click lands 6 pixels from the left edge at half height, where the box of a check
            // box is drawn; the middle of a wide control may lie beside its text and not toggle
            // it.
            QWidget* time = FindControl(sheet.GetPage(0), G::IDC_TIME);
            QTest::mouseClick(time, Qt::LeftButton, {}, QPoint(6, time->height() / 2));
            sheet.SetActivePage(1);
            EXPECT_TRUE(Enabled(access, DiaInputMini::IDC_INPUT));
            // Showing the time gives back the choice but not the old value: the input that was on
            // at the start stays off until the user sets it.
            EXPECT_FALSE(Checked(access, DiaInputMini::IDC_INPUT));
        },
        IDOK);
    EXPECT_EQ(clock.m_Time.GetValue(), 1);
    // Went from 1 to 0 although the user did not touch the box, because the sheet had cleared it
    // before OK.
    EXPECT_EQ(clock.m_Man.GetValue(), 0) << "the cleared input is what OK stores";
}

TEST_F(TextSheetsTest, TheJumpPageShowsTheNumberOfItsOwnBlock)
{
    DBlock* block = Block(7);
    // Not deleted by the test; it is left to the block it is added to.
    auto* jump = new DTxJump;
    block->AddTail(jump);
    std::string current;
    ScriptedDialogs dialogs;
    dialogs.Expect(0, IDCANCEL, [&](CDialog& d) {
        auto* sheet = dynamic_cast<DiaTxJump*>(&d);
        ASSERT_NE(sheet, nullptr);
        current = sheet->general->GetDlgItemText(DiaTxJumpGeneral::IDC_CURRENT).c_str();
    });
    // Opened through the object instead of Run(), so the sheet is reached from a jump that sits in
    // block 7. The 0 is the result of a cancelled sheet.
    EXPECT_EQ(jump->EditProperties(0), 0);
    EXPECT_EQ(current, "7");
}

TEST_F(TextSheetsTest, TheNumericScalesAndCalculatesOnlyWhereTheModelTakesAGain)
{
    using G = DiaTxAnaNumericGeneral;
    for (bool gain : {true, false}) {
        SCOPED_TRACE(gain ? "with gain" : "without gain");
        // Has to be set before the sheet opens, as the encoder is asked while the sheet sets
        // itself up.
        g_textSheetsOptions.gain = gain;
        DTxAnaNumeric numeric;
        Run("DiaTxAnaNumeric", &numeric, 0, [&](CPropertySheetGeneral& sheet) {
            auto& s = dynamic_cast<DiaTxAnaNumeric&>(sheet);
            const CIOControls::ScalingControls& scaling = s.GetIOControls()->GetExtraControls();
            // Without a gain the scaling pointers are null, though the edits themselves still
            // exist on the page.
            EXPECT_EQ(scaling.gainEdit, gain ? s.general->GetDlgItem(G::IDC_GAIN) : nullptr);
            EXPECT_EQ(scaling.offsetEdit, gain ? s.general->GetDlgItem(G::IDC_OFFSET) : nullptr);
            EXPECT_EQ(scaling.third, gain ? s.general->GetDlgItem(G::IDC_CALC) : nullptr);
            EXPECT_EQ(scaling.minimumEdit, gain ? &s.access->GetMinEdit() : nullptr);
            EXPECT_EQ(Enabled(s.general, G::IDC_CALC), gain);
            // Compares addresses, not values: the calculation on the general page works directly
            // on the maximum held by the access page, whether or not the model takes a gain.
            EXPECT_EQ(s.general->GetCalcRange().realUpper, &s.access->m_max);
        });
    }
}

TEST_F(TextSheetsTest, TheNumericRefusesMoreDecimalsThanItsPositionsHold)
{
    using G = DiaTxAnaNumericGeneral;
    DBlock* block = Block(1);
    auto* numeric = new DTxAnaNumeric;
    block->AddTail(numeric);
    numeric->m_Decimals.SetValue(0);
    // With 5 positions, 4 decimals are refused and 3 are taken: three decimals, a point and one
    // digit before it fill exactly 5.
    numeric->m_Positions.SetValue(5);
    std::vector<std::string> messages;
    ScriptedDialogs dialogs;
    dialogs.Expect(0, IDOK, [&](CDialog& d) {
        auto* sheet = dynamic_cast<DiaTxAnaNumeric*>(&d);
        ASSERT_NE(sheet, nullptr);
        TypeInto(sheet->general, G::IDC_DECIMALS, "4");
        // The answer is queued first because the message box comes up, and must be answered,
        // inside PressButton.
        user_.Answer(IDOK);
        sheet->PressButton(IDOK);
        ASSERT_EQ(user_.Shown().size(), 1u);
        messages.push_back(user_.Shown().back().text.c_str());
        EXPECT_FALSE(sheet->IsEnded());
        EXPECT_EQ(numeric->m_Decimals.GetValue(), 0) << "nothing is written";
        // Corrects the entry so that the scripted IDOK, which follows when these steps return, can
        // close the sheet.
        TypeInto(sheet->general, G::IDC_DECIMALS, "3");
    });
    EXPECT_EQ(numeric->EditProperties(0), 1);
    EXPECT_EQ(messages, std::vector<std::string>{"Value is too large"});
    EXPECT_EQ(numeric->m_Decimals.GetValue(), 3);
}

TEST_F(TextSheetsTest, TheMultipleChoiceOpensOnlyWithChoiceTextsOfTwentyCharacters)
{
    for (int length : {19, 20}) {
        SCOPED_TRACE(length);
        g_textSheetsOptions.choiceLength = length;
        DTxMultipleChoice choice;
        std::vector<std::string> pages;
        ScriptedDialogs dialogs;
        // Nothing is expected for 19, so the script stays empty and the count below must be 0.
        if (length >= 20)
            dialogs.Expect(0, IDCANCEL, [&](CDialog& d) {
                auto& sheet = dynamic_cast<CPropertySheetGeneral&>(d);
                for (int i = 0; i < sheet.GetPageCount(); ++i)
                    pages.emplace_back(sheet.GetPage(i)->GetCaption().c_str());
            });
        // Gives 0 for a cancelled sheet as well as for one that did not open; the number of
        // dialogs shown tells the two apart.
        EXPECT_EQ(choice.EditProperties(0), 0);
        EXPECT_EQ(dialogs.Shown().size(), length >= 20 ? 1u : 0u);
        if (length >= 20)
            EXPECT_EQ(pages.front(), "General");
    }
}

TEST_F(TextSheetsTest, InAUnicodeProjectTheChoiceTextsStayEightBit)
{
    DProject* project = doc_->GetProject();
    // The 0 expected here is also the index with which the next statement fetches the new
    // language's table.
    ASSERT_EQ(project->AddUserLanguage(nullptr, "English"), 0);
    project->GetUserLanguageTable(0)->SetUnicode(1);
    // Without this the test would prove nothing, as eight-bit texts are no surprise in a project
    // that does not use Unicode.
    ASSERT_TRUE(project->UseUnicodeTexts());
    DTxMultipleChoice choice;
    std::vector<int> kinds;
    Run("DiaTxMultipleChoiceAnaIO", &choice, 0, [&](CPropertySheetGeneral& sheet) {
        DiaCtrlBinding b;
        for (int i = 0; sheet.GetBinding(i, b); ++i)
            if (std::string(b.GetField()->GetKeyword()) == "Text")
                kinds.push_back(b.GetMemberKind());
    });
    // Round brackets make eight elements of value 1, one for each choice text; braces would make
    // the two elements 8 and 1.
    EXPECT_EQ(kinds, std::vector<int>(8, 1));
}
