// The touch key's property sheet: the actions the model allows, the
// event's value label and scaling, the block and macro choices, the
// button style, the text and symbol pages with their placement grids,
// the pages a model without key texts leaves out, and the graphic block
// view opening the sheet, a new key's taking the signal typed at once.
#include "docmodel/EditionTexts.h"
#include "docmodel/ErrorCodes.h"
#include "encoders/TOGrKeys.h"
#include "platform/base/Profile.h"
#include "platform/ui/MessageLoop.h"
#include "platform/ui/PropertySheet.h"
#include "platform/ui/QtWindow.h"
#include "project/DBlock.h"
#include "project/DBlockContainer.h"
#include "project/DMacro.h"
#include "project/DProject.h"
#include "project/DSymbol.h"
#include "project/DSymbolContainer.h"
#include "screenobjects/DGrTouchKey.h"
#include "terminals/EncoderFactory.h"
#include "terminals/TerminalRegistry.h"
#include "tests/support/FakeClock.h"
#include "tests/support/GraphicTerminal.h"
#include "tests/support/GraphViewUser.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TestProject.h"
#include "tests/support/WidgetTest.h"
#include "ui/dialogs/CDiaMacro.h"
#include "ui/editors/CViewGraph.h"
#include "ui/editors/GraphCommands.h"
#include "ui/sheets/DiaGrTouchKey.h"
#include "ui/sheets/DiaInputPages.h"
#include "ui/shell/Accessors.h"
#include "ui/shell/CMainFrame.h"
#include "ui/shell/CViewBlockList.h"
#include "ui/shell/CZPMdiChildWnd.h"
#include "ui/shell/CZPWinDoc.h"
#include "ui/shell/ViewManager.h"

#include <QApplication>
#include <QComboBox>
#include <QMouseEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

// What the model offers of the touch key.
struct TouchKeySheetOptions {
    // Action numbers that ValidateType answers with kErrEntryNotValid. Numbers not in the set
    // still go through the base encoder's own check, so an empty set adds no refusal but does not
    // force acceptance either.
    std::set<int> refusedActions;
    // The answer of SupportsText. With false the sheet is built without its text, symbol and font
    // pages, and their pointers stay null.
    bool texts = true;
    // The answer of SupportsGain. It decides whether the offset and gain controls can be enabled
    // at all, whatever event is chosen.
    bool gain = true;
};
// Global because the factory hands the encoder nothing but its terminal. The encoder reads it at
// each call. Tests change it before NewProject, so that the project, the key and the sheet are all
// built under the same answers.
TouchKeySheetOptions g_touchKeySheetOptions;

// Keeps the real encoder's behaviour except where a test needs to steer it or where a transfer
// would get in the way.
struct TouchKeySheetEncoder : TOGrTouchKey_K910_620 {
    using TOGrTouchKey_K910_620::TOGrTouchKey_K910_620;
    // Write and Read report 1 without touching the message or the object, so no key data is
    // encoded or decoded in these tests.
    int Write(TransferMessage*, DBase*) override { return 1; }
    int Read(TransferMessage*, DBase*) override { return 1; }
    int ValidateType(int action) override
    {
        // With {32} refused, action 32 gives the error at once, while action 1 is judged by the
        // base class.
        return g_touchKeySheetOptions.refusedActions.count(action) ? kErrEntryNotValid
                                                                   : TOGrTouchKey_K910_620::ValidateType(action);
    }
    int SupportsText() override { return g_touchKeySheetOptions.texts; }
    int SupportsGain() override { return g_touchKeySheetOptions.gain; }
    // Keys of any size: the tests place them where they like.
    void FitRect(DGrTouchKey* object, const DRect& requested) override { object->StoreRect(requested); }
};

// The list ends with a null pointer. ARROW is never added to the project's symbols, so the symbol
// page can accept it only as one of the model's built-in names.
const char* const kTouchKeySheetBuiltIn[] = {"ARROW", nullptr};

// A graphic terminal whose touch key encoder is the steerable one above. Everything else comes
// from GraphicTerminal and its static options.
class TouchKeySheetTerminal : public GraphicTerminal {
public:
    TouchKeySheetTerminal()
    {
        // Runs for every terminal constructed, each time with the same name and an equivalent
        // factory. It comes before SetEncoderClass, which refers to the factory by that name.
        RegisterEncoderFactory("TouchKeySheetEncoder",
                               [](Terminal* t) -> TObject* { return new TouchKeySheetEncoder(t); });
        SetEncoderClass(ENC_GrTouchKey, "TouchKeySheetEncoder");
    }
};

} // namespace

// Starts the program with one project per test. A test adjusts the options, calls NewProject again
// if the model's answers changed, adds a key and then scripts its sheet through Edit, or opens the
// sheet from the block view.
class TouchKeySheetTest : public ::testing::Test {
protected:
    using G = DiaGrTouchKeyGeneral;
    using T = DiaGrTouchKeyText;
    using S = DiaGrTouchKeySymbol;

    // Runs after the members are built and before SetUp, so the profile key is in place when run_
    // starts.
    TouchKeySheetTest() { SetProfileKey(GetBrandString(18), "Panelforge"); }
    void SetUp() override
    {
        // Both option sets are static and outlive a test, so they are put back to their defaults
        // first. Otherwise a refusal set by one test would carry over into the next.
        g_touchKeySheetOptions = {};
        GraphicTerminal::options = {};
        GraphicTerminal::options.touchKeys = true;
        GraphicTerminal::options.symbolEncoder = "TOSymbol_K700_620";
        GraphicTerminal::options.builtInSymbols = kTouchKeySheetBuiltIn;
        // The class names behind both model ids are bound to the test terminal before the program
        // starts, so a project on either model gets the steerable encoder.
        for (int id : {int(TestProjectEnvironment::kTerminalId), 9})
            TerminalRegistry::RegisterModelClass(
                TerminalRegistry::GetClassNameById(id),
                []() -> std::unique_ptr<Terminal> { return std::make_unique<TouchKeySheetTerminal>(); });
        // If the start fails, the assertion leaves SetUp before NewProject, and the test body is
        // not run.
        ASSERT_TRUE(run_.Start());
        NewProject();
    }
    // Runs before the fixture's members are destroyed, so widgets waiting for deletion go while
    // the program run and its environment still exist.
    void TearDown() override { FlushDeferredDeletes(); }
    // Points doc_ and block_ at the new project. A key from an earlier project does not come
    // along, so callers add a new one afterwards.
    void NewProject()
    {
        // Set before the project is created, because its window takes the pending kind. The view
        // tests open block 1 from this block list.
        SetPendingViewKind(VIEW_BLOCK_LIST);
        run_.NewProject();
        doc_ = GetActiveChildDocument();
        ASSERT_NE(doc_, nullptr);
        DProject* project = doc_->GetProject();
        // Block 1 holds the keys under test. Block 3, named Tank below, is the jump target, and no
        // block 7 is created, so the block test can use 7 as an unknown number.
        block_ = project->GetBlockContainer()->GetOrCreateBlock(1, 1);
        ASSERT_NE(block_, nullptr);
        DBlock* tank = project->GetBlockContainer()->GetOrCreateBlock(3, 1);
        ASSERT_NE(tank, nullptr);
        tank->m_Name.SetText("Tank");
        DSymbol pump;
        // The short and the long name differ, so the symbol test can tell which of them is stored
        // and which is shown.
        pump.m_Name.SetText("PUMP");
        pump.m_LongName.SetText("MainPump");
        pump.CreateBlankBitmap(4, 2);
        if (DSymbolContainer* symbols = project->GetSymbolContainer())
            symbols->AddSymbol(&pump);
    }
    // The key is handed to block_ and the tests do not delete it. They use the returned pointer
    // only until the next NewProject.
    DGrTouchKey* AddKey()
    {
        auto* key = new DGrTouchKey();
        // The double-click test aims at (30, 30), which lies inside this rectangle. A change here
        // has to keep that point covered.
        key->SetRect(DRect(10, 10, 60, 60));
        key->m_IO.SetAddress("M1");
        block_->AddTail(key);
        // Comes after AddTail, so the size is worked out with the key already in its block. The
        // encoder's FitRect stores the requested rectangle as it is.
        key->ComputeSize();
        return key;
    }
    void AddMacro(const char* name, int no)
    {
        // The number, not the name, is what a key's Value refers to: a macro added with 4 is
        // chosen by a key whose Value is 4.
        DMacroEventContainer macro;
        macro.m_Name.SetText(name);
        macro.m_No.SetValue(no);
        ASSERT_NE(doc_->GetProject()->GetMacrosContainer()->AddCopy(macro), nullptr);
    }
    // Opens the key's sheet through its object with the General page in
    // front (every page shown once when showAll is set).
    int Edit(DGrTouchKey* key, const std::function<void(DiaGrTouchKey&)>& steps, int answer = IDOK, bool showAll = true)
    {
        ScriptedDialogs dialogs;
        // The script must be in place before EditProperties below, which runs the sheet. The steps
        // execute while the sheet is open, and then the answer ends it.
        dialogs.Expect(0, answer, [&](CDialog& d) {
            auto* sheet = dynamic_cast<DiaGrTouchKey*>(&d);
            ASSERT_NE(sheet, nullptr);
            // Counting down from the last page makes index 0, the General page, the last one
            // activated. Steps can then reach controls on the other pages too.
            if (showAll)
                for (int i = sheet->GetPageCount() - 1; i >= 0; --i)
                    sheet->SetActivePage(i);
            steps(*sheet);
        });
        const int ok = key->EditProperties(0);
        // Exactly one dialog may have come up here. A dialog opened from within the steps belongs
        // to a ScriptedDialogs of its own, as in the macro test.
        EXPECT_EQ(dialogs.Shown().size(), 1u);
        return ok;
    }
    // This helper and the next ones use the result of GetDlgItem without a check, so the id must
    // belong to a control on the given page.
    static bool Enabled(CWnd* page, int id) { return page->GetDlgItem(id)->IsWindowEnabled() != 0; }
    static bool Checked(CWnd* page, int id) { return page->GetDlgItem(id)->SendMessage(BM_GETCHECK) == BST_CHECKED; }
    static std::string Text(CWnd* page, int id) { return page->GetDlgItem(id)->GetWindowText().c_str(); }
    static void Click(CWnd* page, int id)
    {
        // BM_SETCHECK changes the state without telling the parent, so the click notification is
        // sent separately. The check comes first, so that the page's handler finds the button
        // already checked.
        page->GetDlgItem(id)->SendMessage(BM_SETCHECK, BST_CHECKED);
        // The low word of WPARAM carries the control's id and the high word the notification code,
        // as the page would get them from a real click.
        page->SendMessage(WM_COMMAND, WPARAM(UINT(id) | (UINT(BN_CLICKED) << 16)),
                          LPARAM(page->GetDlgItem(id)->GetSafeHwnd()));
    }
    static std::vector<std::string> Entries(CWnd* page, int id)
    {
        std::vector<std::string> texts;
        auto* combo = qobject_cast<QComboBox*>(FindControl(page, id));
        // A control that is not a combo box gives a null pointer here and so an empty list.
        // Callers for whom that would hide a failure check the list for entries first.
        for (int i = 0; combo && i < combo->count(); ++i)
            texts.push_back(combo->itemText(i).toStdString());
        return texts;
    }

    // Members are destroyed in reverse order, so the clock and the environment outlast the program
    // run that is built after them.
    FakeClock clock_;
    TestProjectEnvironment env_;
    ProgramRun run_;
    // Collects the messages shown to the user; the last test requires that there were none.
    ScriptedUser user_;
    // doc_ and block_ are borrowed from the current project and are replaced by each NewProject.
    CZPWinDoc* doc_ = nullptr;
    DBlock* block_ = nullptr;
};

TEST_F(TouchKeySheetTest, TheActionsFollowWhatTheModelAllows)
{
    // The numbers 1 to 35, used at the end to refuse every action at once.
    const std::set<int> all = [] {
        std::set<int> s;
        for (int a = 1; a <= 35; ++a)
            s.insert(a);
        return s;
    }();
    struct Case {
        std::set<int> refused;
        bool io, jump, other, macro;
    };
    // Refusing 32 disables the macro choice alone. Refusing 1 and 11 as well takes away the I/O
    // and jump choices, while the other functions stay available.
    for (const Case& c : {Case{{}, true, true, true, true}, Case{{32}, true, true, true, false},
                          Case{{1, 11, 32}, false, false, true, false}}) {
        // The number of refused actions, 0, 1 or 3, tells the cases apart in a failure message.
        SCOPED_TRACE(c.refused.size());
        g_touchKeySheetOptions.refusedActions = c.refused;
        NewProject();
        DGrTouchKey* key = AddKey();
        Edit(
            key,
            [&](DiaGrTouchKey& sheet) {
                G* g = sheet.general;
                EXPECT_EQ(Enabled(g, G::IDC_IO), c.io);
                EXPECT_EQ(Enabled(g, G::IDC_JUMP), c.jump);
                EXPECT_EQ(Enabled(g, G::IDC_OTHER), c.other);
                EXPECT_EQ(Enabled(g, G::IDC_MACRO), c.macro);
                EXPECT_EQ(Enabled(g, G::IDC_ADDRESS), c.io) << "the I/O action is the key's";
                // The other functions: none of the actions with their own
                // frame, nor increment and decrement.
                const std::vector<std::string> functions = Entries(g, G::IDC_FUNCTION);
                // Without this check an empty list would pass the loop below, which would have
                // nothing to compare.
                EXPECT_FALSE(functions.empty());
                for (const char* own : {"I/O", "Increment", "Decrement", "Jump to block", "Run macro"})
                    for (const std::string& f : functions)
                        EXPECT_EQ(f.find(own), std::string::npos) << f;
                // Each event text once, though the enumeration repeats
                // Set and Reset.
                const std::vector<std::string> events = Entries(g, G::IDC_EVENT);
                // A set drops duplicates, so the two sizes agree only if no text repeats: nine
                // entries with one repeated would give 8 against 9.
                EXPECT_EQ(std::set<std::string>(events.begin(), events.end()).size(), events.size());
                EXPECT_EQ(events.size(), 9u);
            },
            IDCANCEL);
    }
    // Every action refused: every action control is disabled.
    g_touchKeySheetOptions.refusedActions = all;
    NewProject();
    Edit(
        AddKey(),
        [&](DiaGrTouchKey& sheet) {
            for (int id :
                 {G::IDC_IO, G::IDC_JUMP, G::IDC_OTHER, G::IDC_MACRO, G::IDC_ADDRESS, G::IDC_EVENT, G::IDC_VALUE,
                  G::IDC_BLOCK_NO, G::IDC_BLOCK_NAME, G::IDC_FUNCTION, G::IDC_MACRO_NAME, G::IDC_EDIT_MACROS})
                EXPECT_FALSE(Enabled(sheet.general, id)) << id;
        },
        IDCANCEL);
}

TEST_F(TouchKeySheetTest, TheEventLabelsTheValueAndEnablesTheScaling)
{
    // What each event should show: the label beside the value, whether the value can be edited,
    // and whether the event uses scaling. Scaling also needs a model that supports gain.
    struct Case {
        const char* event;
        const char* label;
        bool value;
        bool scaling;
    };
    const Case cases[] = {{"Momentary", "", false, false},       {"Toggle", "", false, false},
                          {"Grouped", "Group No.", true, false}, {"Set Analog", "Value", true, false},
                          {"Inc Analog", "Value", true, false},  {"Dec Analog", "Value", true, false},
                          {"Input Analog", "", false, true}};
    for (bool gain : {true, false}) {
        g_touchKeySheetOptions.gain = gain;
        NewProject();
        DGrTouchKey* key = AddKey();
        Edit(
            key,
            [&](DiaGrTouchKey& sheet) {
                G* g = sheet.general;
                // All events are chosen in turn in one sheet, so each must also undo the one
                // before. Input Analog, coming after Dec Analog, has to empty the label and
                // disable the value again.
                for (const Case& c : cases) {
                    SCOPED_TRACE(std::string(c.event) + (gain ? " with gain" : " without gain"));
                    ChooseComboEntry(g, G::IDC_EVENT, c.event);
                    EXPECT_EQ(Text(g, G::IDC_VALUE_LABEL), c.label);
                    EXPECT_EQ(Enabled(g, G::IDC_VALUE), c.value);
                    // For Input Analog these are enabled with gain and disabled without it. For
                    // the other events they are disabled in both rounds.
                    for (int id : {G::IDC_OFFSET, G::IDC_GAIN, G::IDC_OFFSET_LABEL, G::IDC_GAIN_LABEL, G::IDC_CALC,
                                   G::IDC_SCALING})
                        EXPECT_EQ(Enabled(g, id), c.scaling && gain) << id;
                }
                // Not with another action.
                Click(g, G::IDC_JUMP);
                // The last event chosen was Input Analog, so in the round with gain the gain field
                // was enabled until the jump was clicked.
                for (int id : {G::IDC_GAIN, G::IDC_EVENT, G::IDC_VALUE, G::IDC_ADDRESS})
                    EXPECT_FALSE(Enabled(g, id)) << id;
            },
            IDCANCEL);
    }
}

TEST_F(TouchKeySheetTest, AValueTypedBeforeTheEventChangesKeepsTheNewEventsForm)
{
    DGrTouchKey* key = AddKey();
    key->m_IO.SetAddress("D1");
    // Starts as an analog step with a valid value of 5, so both typed numbers replace something
    // the event accepts.
    key->m_IOEvent.SetValue(TouchKeyType::SetAnalog);
    key->m_EventValue.SetText("5");
    std::string clamped, kept, stored;
    Edit(
        key,
        [&](DiaGrTouchKey& sheet) {
            G* g = sheet.general;
            // A 16-bit address takes at most 32767 for an analog step.
            TypeInto(g, G::IDC_VALUE, "70000");
            // Committing under Set Analog applies that event's limit, so 70000 becomes 32767.
            g->CommitEventValue();
            clamped = Text(g, G::IDC_VALUE);
            // Grouped takes a 32-bit group number: switched before the
            // page was ever stored, the typed number stays.
            TypeInto(g, G::IDC_VALUE, "70000");
            // The number is typed again but not committed before the event changes. Had it been
            // stored under Set Analog first, Grouped would receive 32767 instead of 70000.
            ChooseComboEntry(g, G::IDC_EVENT, "Grouped");
            kept = Text(g, G::IDC_VALUE);
            // Read from the object being edited while the sheet is still open, since the sheet
            // then ends with Cancel.
            stored = static_cast<DGrTouchKey*>(sheet.GetEditedObject())->m_EventValue.GetString().c_str();
        },
        IDCANCEL);
    EXPECT_EQ(clamped, "32767");
    EXPECT_EQ(kept, "70000");
    EXPECT_EQ(stored, "70000");
}

TEST_F(TouchKeySheetTest, OnlyTheChosenActionsFieldsAndStyleReachTheKey)
{
    DGrTouchKey* key = AddKey();
    // The value that must survive. The sheet tries to bring in 9 while the gain field is disabled.
    key->m_Gain.SetValue(1);
    key->m_ButtonType.SetValue(DGrTouchKey::Circular);
    EXPECT_EQ(Edit(key,
                   [&](DiaGrTouchKey& sheet) {
                       G* g = sheet.general;
                       EXPECT_TRUE(Checked(g, G::IDC_CIRCULAR));
                       Click(g, G::IDC_RECTANGULAR);
                       // A gain that reaches the disabled edit stays out.
                       g->SetDlgItemText(G::IDC_GAIN, "9");
                       Click(g, G::IDC_OTHER);
                       // Emptied: leaving takes the list's first function.
                       g->GetDlgItem(G::IDC_FUNCTION)->SendMessage(CB_SETCURSEL, WPARAM(-1));
                       // Moving to the last page leaves General while no function is selected,
                       // since -1 in CB_SETCURSEL clears the selection. The key still has to end
                       // up with a valid action.
                       sheet.SetActivePage(sheet.GetPageCount() - 1);
                   }),
              1);
    EXPECT_EQ(key->m_ButtonType.GetValue(), DGrTouchKey::Rectangular);
    EXPECT_EQ(key->m_Gain.GetValue(), 1);
    EXPECT_NE(key->m_Type.GetValue(), TouchKeyAction::IO);
    std::vector<std::string> functions;
    // A button type outside the three checks no style.
    key->m_ButtonType.SetValue(7);
    Edit(
        key,
        [&](DiaGrTouchKey& sheet) {
            // The list is read from a second sheet and not written out here, so the check below
            // follows whatever the model offers as its first function.
            functions = Entries(sheet.general, G::IDC_FUNCTION);
            for (int id : {G::IDC_CIRCULAR, G::IDC_RECTANGULAR, G::IDC_INVISIBLE})
                EXPECT_FALSE(Checked(sheet.general, id)) << id;
            EXPECT_TRUE(Checked(sheet.general, G::IDC_OTHER));
        },
        IDCANCEL);
    // Guards the access to the first entry below.
    ASSERT_FALSE(functions.empty());
    EXPECT_EQ(std::string(key->m_Type.GetText().c_str()), functions[0]);
}

TEST_F(TouchKeySheetTest, BlocksByNumberOrNameAndMacrosByName)
{
    // Start is added first and has the lower number, so the expected order Fill, Start can come
    // neither from the order of adding nor from the numbers.
    AddMacro("Start", 4);
    AddMacro("Fill", 7);
    DGrTouchKey* key = AddKey();
    key->m_Type.SetValue(TouchKeyAction::Macro);
    key->m_Value.SetValue(4);
    // One choice of block: what was entered, the number the key then holds, and what the opposite
    // field shows. That is the name after a typed number, and the number after a chosen name.
    struct Typed {
        const char* text;
        unsigned blockNo;
        std::string name;
    };
    std::vector<Typed> seen;
    std::vector<std::string> macros, refilled;
    std::string chosenMacro;
    EXPECT_EQ(
        Edit(key,
             [&](DiaGrTouchKey& sheet) {
                 G* g = sheet.general;
                 macros = Entries(g, G::IDC_MACRO_NAME);
                 chosenMacro = ComboEntryShown(g, G::IDC_MACRO_NAME);
                 // "&Edit macros" ended with OK fills the list again.
                 for (int answer : {IDCANCEL, IDOK}) {
                     // Emptied by hand so that a refill can be seen. Otherwise two entries would
                     // be there after Cancel as well as after OK.
                     dynamic_cast<CComboBox*>(g->GetDlgItem(G::IDC_MACRO_NAME))->ResetContent();
                     // Answers the macro dialog, while the script set up in Edit still serves the
                     // sheet around it.
                     ScriptedDialogs dialogs;
                     dialogs.Expect(CDiaMacro::IDD, answer);
                     g->SendMessage(WM_COMMAND, WPARAM(UINT(G::IDC_EDIT_MACROS) | (UINT(BN_CLICKED) << 16)),
                                    LPARAM(g->GetDlgItem(G::IDC_EDIT_MACROS)->GetSafeHwnd()));
                     refilled.push_back(std::to_string(Entries(g, G::IDC_MACRO_NAME).size()));
                 }

                 Click(g, G::IDC_JUMP);
                 // The edited object shows each number as soon as it is entered, before OK.
                 auto* k = static_cast<DGrTouchKey*>(sheet.GetEditedObject());
                 // Going from 3 to 7 also checks that the name Tank disappears when the number no
                 // longer matches a block, and abc then leaves 0 in place of 7.
                 for (const char* text : {"3", "7", "abc"}) {
                     TypeInto(g, G::IDC_BLOCK_NO, text);
                     seen.push_back({text, unsigned(k->m_BlockNo.GetValue()), ComboEntryShown(g, G::IDC_BLOCK_NAME)});
                 }
                 // The opposite direction: choosing the name stores block 3 and puts 3 into the
                 // number field.
                 ChooseComboEntry(g, G::IDC_BLOCK_NAME, "Tank");
                 seen.push_back({"Tank", unsigned(k->m_BlockNo.GetValue()), Text(g, G::IDC_BLOCK_NO)});
             }),
        1);
    EXPECT_EQ(macros, (std::vector<std::string>{"Fill", "Start"})) << "by name";
    EXPECT_EQ(chosenMacro, "Start") << "the key's Value numbers it";
    EXPECT_EQ(refilled, (std::vector<std::string>{"0", "2"})) << "refilled only after OK";
    // Stops the test before the entries are read by index.
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].blockNo, 3u);
    EXPECT_EQ(seen[0].name, "Tank");
    EXPECT_EQ(seen[1].blockNo, 7u) << "an unknown number is still taken";
    EXPECT_EQ(seen[1].name, "");
    EXPECT_EQ(seen[2].blockNo, 0u) << "no number at all";
    EXPECT_EQ(seen[3].blockNo, 3u);
    EXPECT_EQ(seen[3].name, "3");
    EXPECT_EQ(key->m_Type.GetValue(), TouchKeyAction::BlockJump);
    EXPECT_EQ(unsigned(key->m_BlockNo.GetValue()), 3u);
}

TEST_F(TouchKeySheetTest, PlacementGridsAndTheSymbolName)
{
    DGrTouchKey* key = AddKey();
    // The same number is given to both positions although the pages treat it differently: it is a
    // choice on the symbol page and matches no radio on the text page.
    key->m_SymbolPosition.SetValue(10);
    key->m_TextPosition.SetValue(10);
    std::vector<std::string> shown;
    std::string cleared, clearedPreview;
    EXPECT_EQ(Edit(key,
                   [&](DiaGrTouchKey& sheet) {
                       S* s = sheet.symbol;
                       T* t = sheet.text;
                       ASSERT_NE(s, nullptr);
                       ASSERT_NE(t, nullptr);
                       EXPECT_TRUE(Checked(s, S::IDC_STRETCH)) << "10 is Stretch";
                       for (int id : T::kPlacementIds)
                           EXPECT_FALSE(Checked(t, id)) << "no radio stands for 10 on the text page";
                       // The fifth radio (index 4) stores 5.
                       sheet.SetActivePage(t);
                       Click(t, T::kPlacementIds[4]);
                       sheet.SetActivePage(s);
                       // A project symbol by its long name, a name found nowhere, and a built-in
                       // symbol of the model. The unknown name comes second, so there is an
                       // earlier symbol for it to clear.
                       for (const char* typed : {"MainPump", "NOSUCH", "ARROW"}) {
                           TypeInto(s, S::IDC_SYMBOL, typed);
                           s->CommitSymbolName();
                           // Joins the shown text and the stored name, so one comparison covers
                           // both: MainPump gives "MainPump|PUMP" and a cleared field gives "|".
                           shown.push_back(Text(s, S::IDC_SYMBOL) + "|" + s->m_stored.c_str());
                       }
                       // ARROW is still set from the last round, so the command has something to
                       // clear, both in the field and in the preview.
                       s->SendMessage(WM_COMMAND, S::ID_CLEAR_SYMBOL);
                       cleared = Text(s, S::IDC_SYMBOL);
                       clearedPreview = s->GetPreview().GetSymbol().c_str();
                       // Not committed by hand this time: the long name must still have become
                       // PUMP when OK writes the key.
                       TypeInto(s, S::IDC_SYMBOL, "MainPump");
                       // The first radio, index 0, stores 1.
                       Click(s, S::kPlacementIds[0]);
                   }),
              1);
    EXPECT_EQ(shown, (std::vector<std::string>{"MainPump|PUMP", "|", "ARROW|ARROW"}))
        << "the long name stores the short one and shows again; an unknown name clears";
    EXPECT_EQ(cleared, "");
    EXPECT_EQ(clearedPreview, "");
    EXPECT_EQ(std::string(key->m_Symbol.GetString().c_str()), "PUMP");
    EXPECT_EQ(key->m_TextPosition.GetValue(), 5);
    EXPECT_EQ(key->m_SymbolPosition.GetValue(), 1);
}

TEST_F(TouchKeySheetTest, KeyTextsDecideTheTextFontAndSymbolPages)
{
    // Without key texts: General, Access and Dynamics only.
    g_touchKeySheetOptions.texts = false;
    NewProject();
    DGrTouchKey* key = AddKey();
    // Put on the key directly, because the sheet has no page for it. OK must leave a text alone
    // that it could not show.
    key->m_Text[0].SetText("OLD", 1);
    EXPECT_EQ(Edit(key,
                   [&](DiaGrTouchKey& sheet) {
                       EXPECT_EQ(sheet.text, nullptr);
                       EXPECT_EQ(sheet.symbol, nullptr);
                       EXPECT_EQ(sheet.GetFontPage(), nullptr);
                   }),
              1);
    EXPECT_EQ(std::string(key->m_Text[0].GetText().c_str()), "OLD");

    // With them, the five lines go to the key's texts.
    g_touchKeySheetOptions.texts = true;
    NewProject();
    key = AddKey();
    EXPECT_EQ(Edit(key,
                   [&](DiaGrTouchKey& sheet) {
                       ASSERT_NE(sheet.text, nullptr);
                       ASSERT_NE(sheet.symbol, nullptr);
                       sheet.SetActivePage(sheet.text);
                       // Index 2 is the third line, and it must arrive in the key's text with the
                       // same index.
                       TypeInto(sheet.text, T::kLineIds[2], "Pump");
                       // Leaves the text page before OK, so the typed line has to survive the
                       // change of page.
                       sheet.SetActivePage(0);
                   }),
              1);
    EXPECT_EQ(std::string(key->m_Text[2].GetText().c_str()), "Pump");
}

TEST_F(TouchKeySheetTest, ADoubleClickInTheBlockViewOpensTheKeysSheet)
{
    DGrTouchKey* key = AddKey();
    auto* view = OpenGraphicBlockFromList(1);
    ASSERT_NE(view, nullptr);

    std::string caption;
    int appliedType = 0;
    unsigned appliedBlock = 0;
    // Used twice. The sheet has to come up through the view here, so the test sets up its own
    // scripts and does not go through Edit.
    auto doubleClick = [&] { DoubleClickTerminalPoint(view, 30, 30); };
    {
        ScriptedDialogs dialogs;
        dialogs.Expect(0, IDCANCEL, [&](CDialog& d) {
            auto* sheet = dynamic_cast<DiaGrTouchKey*>(&d);
            ASSERT_NE(sheet, nullptr);
            caption = sheet->GetWindowText().c_str();
            Click(sheet->general, G::IDC_JUMP);
            ChooseComboEntry(sheet->general, G::IDC_BLOCK_NO, "3");
            // Apply writes to the key while the sheet stays open, so the two values below are read
            // from the key itself.
            sheet->PressButton(ID_APPLY_NOW);
            appliedType = key->m_Type.GetValue();
            appliedBlock = unsigned(key->m_BlockNo.GetValue());
            // A change made after Apply, which Cancel has to drop: the key keeps 3 and does not
            // get 1.
            ChooseComboEntry(sheet->general, G::IDC_BLOCK_NO, "1");
        });
        doubleClick();
        ASSERT_EQ(dialogs.Shown().size(), 1u) << "the double-click opens the key's sheet";
    }
    // A search backwards from position 0 can match only at the start, so this tests the caption's
    // beginning and allows more text after it.
    EXPECT_EQ(caption.rfind("Touch key", 0), 0u) << caption;
    EXPECT_EQ(appliedType, TouchKeyAction::BlockJump);
    EXPECT_EQ(appliedBlock, 3u);
    EXPECT_EQ(unsigned(key->m_BlockNo.GetValue()), 3u) << "Cancel keeps what Apply wrote";
    // Opened again, OK without a change keeps the jump.
    {
        // A fresh script for the second opening, so its count starts at zero again.
        ScriptedDialogs dialogs;
        dialogs.Expect(0, IDOK, [&](CDialog& d) {
            auto* sheet = dynamic_cast<DiaGrTouchKey*>(&d);
            ASSERT_NE(sheet, nullptr);
            EXPECT_TRUE(Checked(sheet->general, G::IDC_JUMP));
            EXPECT_EQ(Text(sheet->general, G::IDC_BLOCK_NO), "3");
            EXPECT_EQ(ComboEntryShown(sheet->general, G::IDC_BLOCK_NAME), "Tank");
        });
        doubleClick();
        ASSERT_EQ(dialogs.Shown().size(), 1u);
    }
    EXPECT_EQ(key->m_Type.GetValue(), TouchKeyAction::BlockJump);
    EXPECT_EQ(unsigned(key->m_BlockNo.GetValue()), 3u);
}

TEST_F(TouchKeySheetTest, ANewKeysSheetTakesTheAddressTypedAsItComesUp)
{
    // The key's tool, a rectangle dragged out in the block's view: the
    // sheet comes up, the user types the signal at once and Return places
    // the key with it.
    auto* view = OpenGraphicBlockFromList(1);
    ASSERT_NE(view, nullptr);
    int focused = 0;
    bool ended = false;
    // Set up before the mouse is used, because the sheet opens while the drag is being handled.
    ScriptedDialogs dialogs;
    // The scripted answer is Cancel, so the key can be placed only if Return itself ends the sheet
    // with OK.
    dialogs.Expect(0, IDCANCEL, [&](CDialog& d) {
        ActivateDialog(&d);
        // Taken before any typing, since the keys that follow go to whichever control has the
        // focus.
        focused = FocusedControlId();
        TypeAtFocus("M20");
        PressKeyAtFocus(Qt::Key_Return);
        ended = d.IsEnded();
    });
    GetMainFrame()->SendMessage(WM_COMMAND, ID_GRAPH_TOUCH_KEY);
    // Lets the tool's command finish its pending messages before the mouse events arrive.
    PumpWindowMessages();
    // Press, move and release drag out a rectangle from (20, 20) to (70, 60), 50 wide and 40 high.
    // The sheet has been shown and ended by the time the release returns.
    SendTerminalMouse(view, QEvent::MouseButtonPress, 20, 20);
    SendTerminalMouse(view, QEvent::MouseMove, 70, 60);
    SendTerminalMouse(view, QEvent::MouseButtonRelease, 70, 60);
    ASSERT_EQ(dialogs.Shown().size(), 1u);
    EXPECT_EQ(focused, int(G::IDC_ADDRESS)) << "the key's signal";
    EXPECT_TRUE(ended) << "Return is OK";
    // The text after the check is evaluated only when the check fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE(user_.Shown().empty()) << user_.Shown().front().text.c_str();
    DGrTouchKey* key = nullptr;
    POSITION at = nullptr;
    // No key was added by hand in this test, so the first touch key found in the block is the one
    // just drawn. The walk stops as soon as it is found.
    for (DBase* o = block_->GetFirst(at); o && !key; o = block_->GetNext(at))
        key = dynamic_cast<DGrTouchKey*>(o);
    ASSERT_NE(key, nullptr) << "the key is placed";
    EXPECT_EQ(std::string(key->m_IO.GetAddress().c_str()), "M20");
}
