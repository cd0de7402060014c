// The sheets of the symbol objects: symbols typed or picked with their
// preview, the fixed or natural size, bitmap files, and the graphic block
// view opening the sheets.
#include "encoders/TOTxMultipleChoice.h"
#include "platform/base/CodePage.h"
#include "platform/base/Profile.h"
#include "platform/ui/Frame.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MessageLoop.h"
#include "platform/ui/PropertySheet.h"
#include "platform/ui/QtWindow.h"
#include "project/DBlock.h"
#include "project/DBlockContainer.h"
#include "project/DProject.h"
#include "project/DSymbol.h"
#include "project/DSymbolContainer.h"
#include "screenobjects/DGrOPC.h"
#include "screenobjects/DGrSymbols.h"
#include "terminals/EncoderFactory.h"
#include "terminals/TerminalRegistry.h"
#include "tests/support/FakeClock.h"
#include "tests/support/GraphicTerminal.h"
#include "tests/support/GraphViewUser.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TestProject.h"
#include "tests/support/WidgetTest.h"
#include "ui/framework/CIOControls.h"
#include "ui/framework/CPropertySheetGeneral.h"
#include "ui/sheets/CSymbolSelect.h"
#include "ui/sheets/DiaGrOPC.h"
#include "ui/sheets/DiaGrSymbolSheets.h"
#include "ui/sheets/DiaGrSysMonitor.h"
#include "ui/sheets/DiaInputPages.h"
#include "ui/shell/Accessors.h"
#include "ui/shell/CZPWinDoc.h"
#include "ui/shell/ViewManager.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// The symbols that Pick() can choose, as it switches the picker to the built-in source. PUMP and
// MOTOR are the user's and are added by NewProject().
const char* const kSymbolSheetsBuiltIn[] = {"ARROW", "VALVE", nullptr};

// What the model offers beyond the graphic terminal's options.
struct SymbolSheetsOptions {
    // The multiple symbol moves vertically too.
    bool verticalMove = false;
};
// A global, because the terminal is made by a registered factory that passes no arguments. The
// constructor reads it, so a test sets it before NewProject().
SymbolSheetsOptions g_symbolSheetsOptions;

// Choice texts long enough for the text block's multiple choice sheet.
struct SymbolSheetsChoiceEncoder : TOTxMultipleChoice {
    using TOTxMultipleChoice::TOTxMultipleChoice;
    int GetMaxTextLength() override { return 20; }
};

// The graphic terminal with the encoders these sheets need. What a test changes in the options
// takes effect in the next terminal constructed, not in one that exists.
class SymbolSheetsTerminal : public GraphicTerminal {
public:
    SymbolSheetsTerminal()
    {
        // Without the option the encoder of the base terminal stays, and the multiple symbol then
        // has a single move signal.
        if (g_symbolSheetsOptions.verticalMove)
            SetEncoderClass(ENC_GrMultiSymbol, "TOGrMultiSymbol_K700");
        // The constructor runs again for each new terminal while the registered factories remain,
        // so the name is registered just the first time.
        if (!HasEncoderFactory("SymbolSheetsChoice"))
            RegisterEncoderFactory("SymbolSheetsChoice",
                                   [](Terminal* t) -> TObject* { return new SymbolSheetsChoiceEncoder(t); });
        SetEncoderClass(ENC_TxMultipleChoice, "SymbolSheetsChoice");
    }
};

} // namespace

// Objects are put into block 1 with Add() and edited with Edit(), which opens the real sheet
// through the object and runs the test's steps inside it. Pick() answers a symbol picker opened
// from within those steps. A test that changes the terminal options calls NewProject() afterwards,
// since the project from SetUp() was made with the old ones.
class SymbolSheetsTest : public ::testing::Test {
protected:
    using D = DiaGrDigSymbolGeneral;
    using S = DiaGrStaticSymbolGeneral;
    using M = DiaGrMultiSymbolGeneral;
    using V = DiaGrMultiSymbolDynamics;
    using O = DiaGrOBCGeneral;
    using I = DiaGrOBCInput;

    void SetUp() override
    {
        // Both option sets are globals that outlive a test, so they are put back before this
        // test's own values are set.
        GraphicTerminal::options = {};
        g_symbolSheetsOptions = {};
        GraphicTerminal::options.symbolEncoder = "TOSymbol_K700";
        GraphicTerminal::options.builtInSymbols = kSymbolSheetsBuiltIn;
        GraphicTerminal::options.scalesSymbols = true;
        // The model classes must be registered before the program starts and the first project is
        // made, or the project would get a terminal without these encoders.
        for (int id : {int(TestProjectEnvironment::kTerminalId), 9})
            TerminalRegistry::RegisterModelClass(
                TerminalRegistry::GetClassNameById(id),
                []() -> std::unique_ptr<Terminal> { return std::make_unique<SymbolSheetsTerminal>(); });
        ASSERT_TRUE(run_.Start());
        NewProject();
    }
    // Runs before the fixture's members are destroyed, so windows waiting for deletion go while
    // the program and the environment are still there.
    void TearDown() override { FlushDeferredDeletes(); }
    // Replaces doc_ and block_ as well. Pointers to objects added earlier belong to the former
    // project and are not to be used after this.
    void NewProject()
    {
        SetPendingViewKind(VIEW_BLOCK_LIST);
        run_.NewProject();
        doc_ = GetActiveChildDocument();
        ASSERT_NE(doc_, nullptr);
        DProject* project = doc_->GetProject();
        block_ = project->GetBlockContainer()->GetOrCreateBlock(1, 1);
        ASSERT_NE(block_, nullptr);
        for (auto [name, w, h] : {std::tuple{"PUMP", 12, 8}, std::tuple{"MOTOR", 30, 20}}) {
            // The symbol lives for one pass of the loop, so AddSymbol() has to keep a copy of its
            // own. The sizes 12 x 8 and 30 x 20 return in the tests as natural sizes.
            DSymbol symbol;
            symbol.m_Name.SetText(name);
            symbol.CreateBlankBitmap(w, h);
            project->GetSymbolContainer()->AddSymbol(&symbol);
        }
    }
    template <class Object>
    Object* Add(Object* object)
    {
        // The rectangle matters to the tests that double-click at 15, 15 in the block view: the
        // point has to lie inside it.
        object->SetRect(DRect(10, 10, 40, 30));
        block_->AddTail(object);
        return object;
    }
    // Opens the object's sheet through the object; the steps run on it.
    template <class Sheet>
    int Edit(DBase* object, const std::function<void(Sheet&)>& steps, int answer = IDOK)
    {
        ScriptedDialogs dialogs;
        // Id 0 is expected for the property sheets, which are told apart by their class instead; a
        // sheet of the wrong class fails the cast and none of the steps run.
        dialogs.Expect(0, answer, [&](CDialog& d) {
            auto* sheet = dynamic_cast<Sheet*>(&d);
            ASSERT_NE(sheet, nullptr);
            // Qt gives the keyboard focus to widgets of the active window, and many steps depend
            // on which edit has it.
            ActivateDialog(sheet);
            steps(*sheet);
        });
        // Returns when the sheet has closed: 1 after OK, 0 after Cancel.
        const int ok = object->EditProperties(0);
        EXPECT_EQ(dialogs.Shown().size(), 1u);
        return ok;
    }
    // The picker answers: the named symbol chosen with OK, or Cancel.
    static void Pick(ScriptedDialogs& dialogs, const char* name, int answer = IDOK)
    {
        // Finds the symbol by its text and not by a row number. The name is selected and checked
        // for Cancel too, so that a cancelled pick really had another symbol to give up.
        dialogs.Expect(CSymbolSelect::IDD, answer, [name](CDialog& d) {
            auto& picker = static_cast<CSymbolSelect&>(d);
            // Pressed only when the picker did not already open on the built-in source, which
            // depends on the name it was given.
            if (picker.GetSource() != CSymbolSelect::SOURCE_BUILT_IN)
                Click(&picker, CSymbolSelect::IDC_BUILT_IN);
            for (int row = 0; row < picker.GetList().GetItemCount(); ++row)
                if (picker.GetList().GetItemText(row, 0) == name)
                    picker.GetList().ClickRow(row);
            EXPECT_EQ(picker.GetSelectedName(), name);
        });
    }
    static bool Enabled(CWnd* page, int id) { return page->GetDlgItem(id)->IsWindowEnabled() != 0; }
    static bool Checked(CWnd* page, int id) { return page->GetDlgItem(id)->SendMessage(BM_GETCHECK) == BST_CHECKED; }
    static std::string Text(CWnd* page, int id) { return page->GetDlgItem(id)->GetWindowText().c_str(); }
    static void Click(CWnd* page, int id)
    {
        auto* button = qobject_cast<QAbstractButton*>(FindControl(page, id));
        ASSERT_NE(button, nullptr) << id;
        button->click();
    }
    // The messages are pumped so that the handlers for leaving one edit and entering the next,
    // which change the preview and the shown text, have run before the test reads them.
    static void Focus(CWnd* page, int id)
    {
        page->GetDlgItem(id)->SetFocus();
        PumpWindowMessages();
    }

    // Members are destroyed from the last to the first, so the program run ends before the
    // environment and the clock it was started with.
    FakeClock clock_;
    TestProjectEnvironment env_;
    ProgramRun run_;
    ScriptedUser user_;
    // Neither pointer owns anything; NewProject() sets both again.
    CZPWinDoc* doc_ = nullptr;
    DBlock* block_ = nullptr;
};

// The sheet has two edits and one preview, and the Select button acts on the edit that last had
// the focus. The steps move the focus, cancel a pick, make a pick and type an unknown name,
// collecting what is seen; the checks follow after OK.
TEST_F(SymbolSheetsTest, TheDigitalSymbolsEditWithTheFocusIsTheOnePreviewedAndPicked)
{
    auto* symbol = Add(new DGrDigSymbol());
    symbol->m_SymbolOff.FromString("PUMP");
    symbol->m_SymbolOn.FromString("MOTOR");
    std::vector<std::string> previews;
    std::string typedShown, typedStored, afterLeaving;
    EXPECT_EQ(Edit<DiaGrDigSymbol>(symbol,
                                   [&](DiaGrDigSymbol& sheet) {
                                       D* g = sheet.general;
                                       // The sheet works on a copy. What is typed or picked
                                       // reaches it at once, while the object itself changes on OK
                                       // or Apply.
                                       auto* copy = static_cast<DGrDigSymbol*>(sheet.GetEditedObject());
                                       previews.push_back(g->GetPreview().GetSymbol().c_str());
                                       Focus(g, D::IDC_ON);
                                       previews.push_back(g->GetPreview().GetSymbol().c_str());
                                       {
                                           // Cancel in the picker: nothing changes, the
                                           // preview stays on ON.
                                           ScriptedDialogs picker;
                                           Pick(picker, "ARROW", IDCANCEL);
                                           Click(g, D::IDC_SELECT);
                                           previews.push_back(g->GetPreview().GetSymbol().c_str());
                                           previews.push_back(copy->m_SymbolOn.GetString().c_str());
                                       }
                                       {
                                           ScriptedDialogs picker;
                                           Pick(picker, "VALVE");
                                           Click(g, D::IDC_SELECT);
                                       }
                                       previews.push_back(g->GetPreview().GetSymbol().c_str());
                                       // An unknown name typed into OFF: stored empty,
                                       // shown as typed until the edit is left.
                                       Focus(g, D::IDC_OFF);
                                       TypeInto(g, D::IDC_OFF, "NOSUCH");
                                       typedShown = Text(g, D::IDC_OFF);
                                       typedStored = copy->m_SymbolOff.GetString().c_str();
                                       Focus(g, D::IDC_ON);
                                       afterLeaving = Text(g, D::IDC_OFF);
                                   }),
              1);
    // In order: OFF on opening, ON after the focus moved, the preview and then the stored ON name
    // after the cancelled pick, and the preview after VALVE was picked.
    EXPECT_EQ(previews, (std::vector<std::string>{"PUMP", "MOTOR", "MOTOR", "MOTOR", "VALVE"}));
    EXPECT_EQ(typedShown, "NOSUCH");
    // The edit still shows NOSUCH at this point, so shown text and stored name differ until the
    // focus leaves.
    EXPECT_EQ(typedStored, "");
    EXPECT_EQ(afterLeaving, "");
    EXPECT_EQ(std::string(symbol->m_SymbolOn.GetString().c_str()), "VALVE");
    EXPECT_EQ(std::string(symbol->m_SymbolOff.GetString().c_str()), "");
}

// A user symbol whose name has a letter of the OEM page, picked from the
// library on a static symbol's sheet: the object refers to the symbol by
// its name's bytes, and the picker opens on it again.
TEST_F(SymbolSheetsTest, AUserSymbolNamedWithAnOemLetterIsPickedByItsName)
{
    // The escape ends before the L, which is no hex digit, so the first byte is D6. The name is
    // kept in the OEM page, as the library stores it.
    const CString name = AnsiToOem("\xD6LPUMPE"); // "ÖLPUMPE" in the ANSI page
    DSymbol oil;
    oil.m_Name.SetText(name);
    oil.CreateBlankBitmap(10, 10);
    ASSERT_NE(doc_->GetProject()->GetSymbolContainer()->AddSymbol(&oil), nullptr);
    auto* object = Add(new DGrStaticSymbol());
    std::string openedOn;
    EXPECT_EQ(Edit<DiaGrStaticSymbol>(object,
                                      [&](DiaGrStaticSymbol& sheet) {
                                          ScriptedDialogs picker;
                                          picker.Expect(CSymbolSelect::IDD, IDOK, [&](CDialog& d) {
                                              auto& p = static_cast<CSymbolSelect&>(d);
                                              if (p.GetSource() != CSymbolSelect::SOURCE_USER)
                                                  Click(&p, CSymbolSelect::IDC_USER_CREATED);
                                              // The list shows ANSI text while the name here is in
                                              // the OEM page, so it is converted before comparing.
                                              for (int row = 0; row < p.GetList().GetItemCount(); ++row)
                                                  if (p.GetList().GetItemText(row, 0) == OemToAnsi(name.view()))
                                                      p.GetList().ClickRow(row);
                                          });
                                          Click(sheet.general, S::IDC_SELECT);
                                          // Queued after the first picker has closed. This one
                                          // opens on the name just stored, and Cancel leaves that
                                          // name as it is.
                                          picker.Expect(CSymbolSelect::IDD, IDCANCEL, [&](CDialog& d) {
                                              auto& p = static_cast<CSymbolSelect&>(d);
                                              const int row = p.GetList().GetSingleSelection();
                                              // Without a selection openedOn stays empty, and the
                                              // check after the sheet reports it.
                                              if (row >= 0)
                                                  openedOn = p.GetList().GetItemText(row, 0).str();
                                          });
                                          Click(sheet.general, S::IDC_SELECT);
                                      }),
              1);
    EXPECT_EQ(openedOn, OemToAnsi(name.view()).str());
    // The object holds the OEM bytes unchanged. Had the sheet stored the text of the list, the
    // first byte would be the ANSI one and the symbol would not be found.
    EXPECT_EQ(object->m_Symbol.GetString(), name);
}

// The size on each symbol page: a held size shown with "&Resizable",
// the natural size of the symbols when it is unchecked, 0 and 0 stored
// then and on models that do not scale symbols.
TEST_F(SymbolSheetsTest, ResizableFixesTheSizeOnlyWhereTheModelScalesSymbols)
{
    // Each kind carries a function and not an object, because NewProject() throws the objects away
    // for each pass and they have to be made in the new block.
    struct Kind {
        const char* name;
        std::function<DGrDynResize*()> make;
    };
    const Kind kinds[] = {
        {"digital",
         [&] {
             auto* s = Add(new DGrDigSymbol());
             s->m_SymbolOff.FromString("PUMP");
             s->m_SymbolOn.FromString("MOTOR");
             return s;
         }},
        {"static",
         [&] {
             auto* s = Add(new DGrStaticSymbol());
             s->m_Symbol.FromString("MOTOR");
             return s;
         }},
        {"multiple",
         [&] {
             auto* s = Add(new DGrMultiSymbol());
             s->m_Symbol[0].FromString("PUMP");
             // Entries 1 and 2 stay empty between the two symbols, so the natural size has to be
             // taken over all entries and not just up to the first gap.
             s->m_Symbol[3].FromString("MOTOR");
             return s;
         }},
        {"command button",
         [&] {
             auto* s = Add(new DGrOPC());
             s->m_SymbolOff.FromString("PUMP");
             s->m_SymbolOn.FromString("MOTOR");
             return s;
         }},
    };
    for (const Kind& kind : kinds) {
        for (bool scales : {true, false}) {
            SCOPED_TRACE(std::string(kind.name) + (scales ? " scaled" : " fixed"));
            // Set before NewProject(), so that the new project is made for a model with this
            // ability.
            GraphicTerminal::options.scalesSymbols = scales;
            NewProject();
            DGrDynResize* object = kind.make();
            // 40 x 30 differs from the natural 30 x 20 in both directions, so the text in the
            // edits tells which of the two is shown.
            object->SetXSize(40);
            object->SetYSize(30);
            std::vector<std::string> seen;
            // The four sheets share the base class, have the symbol page first and use the same
            // control ids for the size, so one set of steps serves them all.
            EXPECT_EQ(Edit<ObjectSheet>(object,
                                        [&](ObjectSheet& sheet) {
                                            CWnd* g = sheet.GetPage(0);
                                            using P = DiaGrSymbolSizePage;
                                            seen.push_back(Enabled(g, P::IDC_RESIZABLE) ? "enabled" : "disabled");
                                            seen.push_back(Checked(g, P::IDC_RESIZABLE) ? "checked" : "unchecked");
                                            seen.push_back(Text(g, P::IDC_X_SIZE) + "x" + Text(g, P::IDC_Y_SIZE));
                                            if (scales) {
                                                // The box was checked because the object held a
                                                // size, so this click unchecks it.
                                                Click(g, P::IDC_RESIZABLE);
                                                seen.push_back(Text(g, P::IDC_X_SIZE) + "x" + Text(g, P::IDC_Y_SIZE));
                                                seen.push_back(Enabled(g, P::IDC_X_SIZE) ? "edits on" : "edits off");
                                            }
                                        }),
                      1);
            // With scaling the held 40x30 is shown first. Unchecking gives 30x20, the larger width
            // and height of the symbols, and switches the edits off.
            if (scales)
                EXPECT_EQ(seen, (std::vector<std::string>{"enabled", "checked", "40x30", "30x20", "edits off"}));
            else
                EXPECT_EQ(seen, (std::vector<std::string>{"disabled", "unchecked", "30x20"}));
            // 0 and 0 mean the natural size. Without scaling no step touched the page, yet the
            // held 40 x 30 is still replaced by 0 on OK.
            EXPECT_EQ(object->GetXSize(), 0);
            EXPECT_EQ(object->GetYSize(), 0);
        }
    }
}

// Leaving a page checks its values. A refused size shows one message and the page stays in front,
// which is tried on the three sheets by asking for their last page.
TEST_F(SymbolSheetsTest, ASizeBeyondTheDisplayKeepsThePage)
{
    const std::function<DGrDynResize*()> makers[] = {[&] { return Add(new DGrDigSymbol()); },
                                                     [&] { return Add(new DGrStaticSymbol()); },
                                                     [&] { return Add(new DGrMultiSymbol()); }};
    for (const auto& make : makers) {
        DGrDynResize* object = make();
        SCOPED_TRACE(object->GetRuntimeClass()->m_lpszClassName);
        object->SetXSize(40);
        object->SetYSize(30);
        user_.Answer(IDOK);
        bool stayed = false;
        Edit<ObjectSheet>(
            object,
            [&](ObjectSheet& sheet) {
                CWnd* g = sheet.GetPage(0);
                // One less than the smallest size allowed, 2.
                TypeInto(g, DiaGrSymbolSizePage::IDC_X_SIZE, "1");
                sheet.SetActivePage(sheet.GetPageCount() - 1);
                // The request for the last page was refused if page 0 is still the active one.
                stayed = sheet.GetActivePage() == sheet.GetPage(0);
            },
            IDCANCEL);
        ASSERT_FALSE(user_.Shown().empty());
        EXPECT_EQ(std::string(user_.Shown().back().text.c_str()), "Please enter an integer between 2 and 320.");
        EXPECT_TRUE(stayed);
        // Cancel drops the copy with the refused value, so the object keeps its 40.
        EXPECT_EQ(object->GetXSize(), 40);
    }
}

TEST_F(SymbolSheetsTest, ABitmapFileNameGetsAndLosesItsExtensionWithDynamicBitmaps)
{
    GraphicTerminal::options.bitmapFiles = true;
    NewProject();
    auto* symbol = Add(new DGrStaticSymbol());
    std::vector<std::string> steps;
    EXPECT_EQ(Edit<DiaGrStaticSymbol>(symbol,
                                      [&](DiaGrStaticSymbol& sheet) {
                                          S* g = sheet.general;
                                          auto* copy = static_cast<DGrStaticSymbol*>(sheet.GetEditedObject());
                                          // Notes the stored name, the text shown and whether the
                                          // size box is enabled. All three are needed, as stored
                                          // and shown name can differ in case.
                                          auto step = [&] {
                                              steps.push_back(std::string(copy->m_Symbol.GetString().c_str()) + "|" +
                                                              Text(g, S::IDC_SYMBOL) + "|" +
                                                              (Enabled(g, S::IDC_RESIZABLE) ? "resizable" : "fixed"));
                                          };
                                          ASSERT_TRUE(Enabled(g, S::IDC_DYNAMIC));
                                          Click(g, S::IDC_DYNAMIC);
                                          // Typed after the dynamic box was checked, so the name
                                          // is taken for a file and is not looked up among the
                                          // symbols, where it would be stored empty.
                                          TypeInto(g, S::IDC_SYMBOL, "pump.bmp");
                                          step();
                                          Click(g, S::IDC_DYNAMIC);
                                          step();
                                          Click(g, S::IDC_DYNAMIC);
                                          step();
                                      }),
              1);
    // Typing stores PUMP.BMP and leaves the typed text alone. Unchecking takes the extension off
    // and rewrites the edit, checking adds it again, now in capitals in both. The size can be
    // changed only in the middle state, where the name is a symbol.
    EXPECT_EQ(steps,
              (std::vector<std::string>{"PUMP.BMP|pump.bmp|fixed", "PUMP|PUMP|resizable", "PUMP.BMP|PUMP.BMP|fixed"}));
    EXPECT_EQ(std::string(symbol->m_Symbol.GetString().c_str()), "PUMP.BMP");
}

// The sheet is opened twice from the view. First one symbol is applied and a second one cancelled,
// then the reopened sheet must show the applied one and OK must store another.
TEST_F(SymbolSheetsTest, ADoubleClickInTheBlockViewOpensTheDigitalSymbolsSheet)
{
    auto* symbol = Add(new DGrDigSymbol());
    symbol->m_SymbolOff.FromString("MOTOR");
    symbol->m_SymbolOn.FromString("PUMP");
    auto* view = OpenGraphicBlockFromList(1);
    ASSERT_NE(view, nullptr);
    std::string caption, applied;
    {
        // The braces end this script before the second opening sets up its own.
        ScriptedDialogs dialogs;
        dialogs.Expect(0, IDCANCEL, [&](CDialog& d) {
            auto* sheet = dynamic_cast<DiaGrDigSymbol*>(&d);
            ASSERT_NE(sheet, nullptr);
            ActivateDialog(sheet);
            caption = sheet->GetWindowText().c_str();
            Focus(sheet->general, D::IDC_ON);
            ScriptedDialogs picker;
            Pick(picker, "VALVE");
            // Sends the menu command and not a click on the button; the second opening below uses
            // the button, so both ways to the picker are run.
            sheet->general->SendMessage(WM_COMMAND, D::ID_SELECT_SYMBOL);
            sheet->PressButton(ID_APPLY_NOW);
            // Read from the object while the sheet is still open: Apply writes the copy back
            // without closing.
            applied = symbol->m_SymbolOn.GetString().c_str();
            // Picked after Apply and then cancelled with the sheet, so ARROW must not reach the
            // object.
            Pick(picker, "ARROW");
            sheet->general->SendMessage(WM_COMMAND, D::ID_SELECT_SYMBOL);
        });
        // The point lies in the rectangle 10, 10 to 40, 30 that Add() gave the symbol.
        DoubleClickTerminalPoint(view, 15, 15);
        ASSERT_EQ(dialogs.Shown().size(), 1u) << "the double-click opens the sheet";
    }
    // A find from the end that may start no later than position 0 gives 0 just when the caption
    // begins with this text.
    EXPECT_EQ(caption.rfind("Digital symbol", 0), 0u) << caption;
    EXPECT_EQ(applied, "VALVE");
    EXPECT_EQ(std::string(symbol->m_SymbolOn.GetString().c_str()), "VALVE") << "Cancel keeps what Apply wrote";
    {
        ScriptedDialogs dialogs;
        dialogs.Expect(0, IDOK, [&](CDialog& d) {
            auto* sheet = dynamic_cast<DiaGrDigSymbol*>(&d);
            ASSERT_NE(sheet, nullptr);
            ActivateDialog(sheet);
            EXPECT_EQ(Text(sheet->general, D::IDC_ON), "VALVE");
            Focus(sheet->general, D::IDC_ON);
            ScriptedDialogs picker;
            Pick(picker, "ARROW");
            Click(sheet->general, D::IDC_SELECT);
        });
        DoubleClickTerminalPoint(view, 15, 15);
        ASSERT_EQ(dialogs.Shown().size(), 1u);
    }
    EXPECT_EQ(std::string(symbol->m_SymbolOn.GetString().c_str()), "ARROW");
    EXPECT_EQ(std::string(symbol->m_SymbolOff.GetString().c_str()), "MOTOR");
}

// The steps work through selection, double click, the Delete key and the right-click menu on one
// list. Their order counts: the names are read before the menu clears row 0, so that row still
// shows PUMP in the list and is empty in the object.
TEST_F(SymbolSheetsTest, TheMultipleSymbolListsTheModelsEntriesAndPicksClearsAndOffersTheMenu)
{
    auto* symbol = Add(new DGrMultiSymbol());
    symbol->m_Symbol[0].FromString("PUMP");
    symbol->m_Symbol[2].FromString("MOTOR");
    std::vector<std::string> numbers, names, columns, menus;
    std::string previewAfterPick, previewOfNone;
    EXPECT_EQ(Edit<DiaGrMultiSymbol>(symbol,
                                     [&](DiaGrMultiSymbol& sheet) {
                                         M* g = sheet.general;
                                         COEListCtrl& list = g->GetList();
                                         for (int c = 0; c < list.GetColumnCount(); ++c)
                                             columns.push_back(std::string(list.GetColumnHeading(c).c_str()) + " " +
                                                               std::to_string(list.GetColumnWidth(c)));
                                         EXPECT_EQ(list.GetExtendedStyle(),
                                                   DWORD(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES));
                                         for (int row = 0; row < list.GetItemCount(); ++row)
                                             numbers.push_back(list.GetItemText(row, 0).c_str());
                                         EXPECT_EQ(list.GetSingleSelection(), 0);
                                         EXPECT_EQ(std::string(g->GetPreview().GetSymbol().c_str()), "PUMP");
                                         // A double click on row 1 picks its symbol.
                                         list.ClickRow(1);
                                         {
                                             // The picker's answer must be queued first, because
                                             // the double click opens it and returns after it has
                                             // closed.
                                             ScriptedDialogs picker;
                                             Pick(picker, "VALVE");
                                             // The message carries position 0, 0, yet the symbol
                                             // goes to row 1, which ClickRow() selected.
                                             list.SendMessage(WM_LBUTTONDBLCLK, 0, 0);
                                         }
                                         previewAfterPick = g->GetPreview().GetSymbol().c_str();
                                         // Delete in the list clears the selected entry (row 2).
                                         list.ClickRow(2);
                                         PressKey(&list, Qt::Key_Delete);
                                         for (int row = 0; row < 3; ++row)
                                             names.push_back(list.GetItemText(row, 1).c_str());
                                         // The menu of a right click: on row 0 (a symbol), on
                                         // row 2 (now empty) and beside the rows (nothing
                                         // selected, so nothing previewed).
                                         SetPopupMenuHandler([&](CMenu& menu) {
                                             std::string shown;
                                             for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
                                                 CString text;
                                                 menu.GetMenuString(UINT(i), text, MF_BYPOSITION);
                                                 const UINT state = menu.GetMenuState(UINT(i), MF_BYPOSITION);
                                                 shown += "[" + std::string(text.c_str()) +
                                                          ((state & MF_GRAYED) ? " grey" : "") +
                                                          ((state & MF_DEFAULT) ? " default" : "") + "]";
                                             }
                                             menus.push_back(shown);
                                             // The menu has been noted already, so a size of 1
                                             // means the first one. Delete is chosen there for row
                                             // 0, and the later two menus are closed without a
                                             // choice.
                                             return menus.size() == 1 ? UINT(M::ID_CLEAR_SYMBOL) : 0u;
                                         });
                                         list.RightClickRow(0);
                                         // Lets the chosen Delete take effect before the next
                                         // right click.
                                         PumpWindowMessages();
                                         list.RightClickRow(2);
                                         list.RightClickRow(-1);
                                         // The handler refers to local variables of this test, so
                                         // it must not stay installed when they are gone.
                                         SetPopupMenuHandler(nullptr);
                                         previewOfNone = g->GetPreview().GetSymbol().c_str();
                                     }),
              1);
    EXPECT_EQ(columns, (std::vector<std::string>{"No 30", "Symbol 250"}));
    // The model offers eight entries, and they are numbered from 0 whether or not they hold a
    // symbol.
    EXPECT_EQ(numbers, (std::vector<std::string>{"0", "1", "2", "3", "4", "5", "6", "7"}));
    EXPECT_EQ(previewAfterPick, "VALVE");
    EXPECT_EQ(names, (std::vector<std::string>{"PUMP", "VALVE", ""}));
    // Delete is grey where there is nothing to clear. The menu text ends in a blank of its own,
    // hence two blanks before "grey".
    EXPECT_EQ(menus, (std::vector<std::string>{"[&Delete ][Select default]", "[&Delete  grey][Select default]",
                                               "[&Delete  grey][Select default]"}));
    EXPECT_EQ(previewOfNone, "");
    EXPECT_EQ(std::string(symbol->m_Symbol[0].GetString().c_str()), "") << "the menu's Delete cleared row 0";
    EXPECT_EQ(std::string(symbol->m_Symbol[1].GetString().c_str()), "VALVE");
    EXPECT_EQ(std::string(symbol->m_Symbol[2].GetString().c_str()), "");
}

// With object dynamics the symbol has no move page of its own. The first part checks which page
// appears and how its label reads, the second that its addresses are judged even if the page was
// never in front.
TEST_F(SymbolSheetsTest, TheMovePageNamesItsSignalsAndChecksThemUnseen)
{
    struct Case {
        bool dynamics;
        bool vertical;
        const char* label; // null: no move page
    };
    for (const Case& c :
         {Case{false, false, "Mo&ve signal:"}, Case{false, true, "Move &X signal:"}, Case{true, true, nullptr}}) {
        SCOPED_TRACE(c.label ? c.label : "object dynamics");
        GraphicTerminal::options.functions = c.dynamics;
        g_symbolSheetsOptions.verticalMove = c.vertical;
        NewProject();
        auto* symbol = Add(new DGrMultiSymbol());
        std::vector<std::string> titles;
        std::string label;
        Edit<DiaGrMultiSymbol>(
            symbol,
            [&](DiaGrMultiSymbol& sheet) {
                for (int i = 0; i < sheet.GetPageCount(); ++i)
                    titles.push_back(sheet.GetPage(i)->GetCaption().c_str());
                EXPECT_EQ(sheet.move != nullptr, c.label != nullptr);
                EXPECT_EQ(sheet.GetDynamicsPage() != nullptr, c.dynamics);
                if (sheet.move) {
                    sheet.SetActivePage(sheet.move);
                    label = Text(sheet.move, V::IDC_MOVE_LABEL);
                }
            },
            IDCANCEL);
        // The titles are the same in all three cases, as the move page and the page of the object
        // dynamics carry the same caption and stand in for each other. The pointers checked above
        // tell them apart.
        EXPECT_EQ(titles, (std::vector<std::string>{"General", "Dynamics"}));
        if (c.label)
            EXPECT_EQ(label, c.label);
    }
    // Both addresses are judged although the page never showed: a refused
    // vertical address brings the page up with its edit focused.
    GraphicTerminal::options.functions = false;
    g_symbolSheetsOptions.verticalMove = true;
    NewProject();
    auto* symbol = Add(new DGrMultiSymbol());
    // D5 is accepted, so the message must come from the vertical address. SetAddress() takes Q99
    // as it is; the check comes with OK.
    symbol->m_IOMove.SetAddress("D5");
    symbol->m_IOMoveY.SetAddress("Q99");
    user_.Answer(IDOK);
    bool inFront = false;
    int focused = 0;
    Edit<DiaGrMultiSymbol>(
        symbol,
        [&](DiaGrMultiSymbol& sheet) {
            // Pressed while the General page is in front, so the move page has not been shown yet.
            sheet.PressButton(IDOK);
            // The refused OK keeps the sheet open, which is why the script can still close it with
            // Cancel.
            EXPECT_FALSE(sheet.IsEnded());
            inFront = sheet.GetActivePage() == sheet.move;
            focused = FocusedControlId();
        },
        IDCANCEL);
    ASSERT_FALSE(user_.Shown().empty());
    EXPECT_NE(std::string(user_.Shown().back().text.c_str()).find("Invalid I/O"), std::string::npos)
        << user_.Shown().back().text.c_str();
    EXPECT_TRUE(inFront);
    EXPECT_EQ(focused, int(V::IDC_MOVE_Y));
}

// The preview shows OFF unless the ON box has the focus. The sheet also takes numbers of two
// kinds: the mask is hexadecimal text, the codes on the Access page are decimal.
TEST_F(SymbolSheetsTest, TheCommandButtonPreviewsItsSymbolsAndStoresFourHexDigits)
{
    auto* button = Add(new DGrOPC());
    button->m_SymbolOff.FromString("PUMP");
    button->m_SymbolOn.FromString("ARROW");
    button->m_CodeOn.SetValue(1);
    std::vector<std::string> previews;
    std::string sizeOfPair;
    EXPECT_EQ(Edit<DiaGrOPC>(button,
                             [&](DiaGrOPC& sheet) {
                                 O* g = sheet.general;
                                 auto preview = [&] { previews.push_back(g->GetPreview().GetSymbol().c_str()); };
                                 preview();
                                 Focus(g, O::IDC_ON);
                                 preview();
                                 // Choosing a larger ON symbol shows the pair's natural size.
                                 ChooseComboEntry(g, O::IDC_ON, "MOTOR");
                                 preview();
                                 // OFF is 12 x 8 and ON now 30 x 20; the pair needs the larger of
                                 // each.
                                 sizeOfPair = Text(g, O::IDC_X_SIZE) + "x" + Text(g, O::IDC_Y_SIZE);
                                 Focus(g, O::IDC_MASK);
                                 preview();
                                 // Five digits for a field of four: the last is dropped and the
                                 // rest stored in capitals, giving 1A2B.
                                 TypeInto(g, O::IDC_MASK, "1a2b5");
                                 sheet.SetActivePage(sheet.access);
                                 TypeInto(sheet.access, I::IDC_CODE_ON, "12");
                                 TypeInto(sheet.access, I::IDC_CODE_OFF, "7");
                             }),
              1);
    EXPECT_EQ(previews, (std::vector<std::string>{"PUMP", "ARROW", "MOTOR", "PUMP"}))
        << "leaving the ON box shows OFF again";
    EXPECT_EQ(sizeOfPair, "30x20");
    EXPECT_EQ(std::string(button->m_Mask.GetString().c_str()), "1A2B");
    EXPECT_EQ(std::string(button->m_SymbolOn.GetString().c_str()), "MOTOR");
    // Typed as 12 and stored as 12, so it is read as decimal; read as hexadecimal it would be 18.
    EXPECT_EQ(button->m_CodeOn.GetValue(), 12u);
    EXPECT_EQ(button->m_CodeOff.GetValue(), 7u);
}

TEST_F(SymbolSheetsTest, AMaskWithANonHexDigitKeepsTheGeneralPage)
{
    auto* button = Add(new DGrOPC());
    button->m_SymbolOff.FromString("PUMP");
    button->m_Mask.FromString("00FF");
    user_.Answer(IDOK);
    int focused = 0;
    bool stayed = false;
    EXPECT_EQ(Edit<DiaGrOPC>(button,
                             [&](DiaGrOPC& sheet) {
                                 // G is no hexadecimal digit, so leaving the page is refused.
                                 TypeInto(sheet.general, O::IDC_MASK, "1G20");
                                 sheet.SetActivePage(sheet.access);
                                 stayed = sheet.GetActivePage() == sheet.general;
                                 // Read before the mask is typed again, while the focus is still
                                 // where the message left it.
                                 focused = FocusedControlId();
                                 // The script ends the sheet with OK, which needs a valid mask;
                                 // the upper case check below reads this value.
                                 TypeInto(sheet.general, O::IDC_MASK, "0f0f");
                             }),
              1);
    ASSERT_FALSE(user_.Shown().empty());
    EXPECT_EQ(std::string(user_.Shown().back().text.c_str()), "Invalid character in string");
    EXPECT_TRUE(stayed);
    EXPECT_EQ(focused, int(O::IDC_MASK));
    EXPECT_EQ(std::string(button->m_Mask.GetString().c_str()), "0F0F") << "the corrected mask in upper case";
}

// TOSymbol tells upper from lower case and leaves the letters as typed; TOSymbol_K700 does not and
// turns them into capitals at the keyboard.
TEST_F(SymbolSheetsTest, SymbolNamesThatIgnoreCaseTakeNoLowerCaseLetters)
{
    for (const char* encoder : {"TOSymbol", "TOSymbol_K700"}) {
        SCOPED_TRACE(encoder);
        GraphicTerminal::options.symbolEncoder = encoder;
        NewProject();
        auto* button = Add(new DGrOPC());
        std::string typed;
        Edit<DiaGrOPC>(
            button,
            [&](DiaGrOPC& sheet) {
                auto* combo = qobject_cast<QComboBox*>(FindControl(sheet.general, O::IDC_OFF));
                ASSERT_NE(combo, nullptr);
                ASSERT_NE(combo->lineEdit(), nullptr);
                combo->lineEdit()->setFocus();
                combo->lineEdit()->clear();
                // Real key presses are sent, since the change to capitals is made while typing. An
                // editable combo box hands them on to its line edit. The second letter checks that
                // the change goes beyond a to z.
                for (auto [key, text] : {std::pair{int(Qt::Key_P), QString("p")},
                                         std::pair{int(Qt::Key_Adiaeresis), QString(QChar(0xE4))}}) {
                    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
                    QApplication::sendEvent(combo, &press);
                }
                typed = Text(sheet.general, O::IDC_OFF);
            },
            IDCANCEL);
        // The text is in the ANSI page, where the small a with dots is E4 and the capital is C4.
        EXPECT_EQ(typed, std::string(encoder) == "TOSymbol" ? "p\xe4" : "P\xc4");
    }
}

// OK must find the bad address in both ways it can get there: typed on the Access page, which is
// then left, or present in the edited copy while that page was never shown.
TEST_F(SymbolSheetsTest, ARefusedCommandSignalBringsAccessToTheFront)
{
    auto* button = Add(new DGrOPC());
    button->m_IO.SetAddress("D1");
    button->m_CommandIO.SetAddress("D2");
    for (bool shown : {false, true}) {
        SCOPED_TRACE(shown ? "shown" : "never shown");
        user_.Answer(IDOK);
        bool inFront = false;
        int focused = 0;
        Edit<DiaGrOPC>(
            button,
            [&](DiaGrOPC& sheet) {
                if (shown) {
                    sheet.SetActivePage(sheet.access);
                    TypeInto(sheet.access, I::IDC_COMMAND, "XYZ");
                    // Going back to General is allowed with XYZ in the edit, so the address is
                    // judged on OK and not when the page is left.
                    sheet.SetActivePage(sheet.general);
                } else {
                    // Written into the sheet's copy and not into the button, so the D2 of the
                    // button survives and the last check can tell that Cancel dropped the change.
                    static_cast<DGrOPC*>(sheet.GetEditedObject())->m_CommandIO.SetAddress("XYZ");
                }
                sheet.PressButton(IDOK);
                EXPECT_FALSE(sheet.IsEnded());
                inFront = sheet.GetActivePage() == sheet.access;
                focused = FocusedControlId();
            },
            IDCANCEL);
        ASSERT_FALSE(user_.Shown().empty());
        EXPECT_NE(std::string(user_.Shown().back().text.c_str()).find("Invalid I/O"), std::string::npos)
            << user_.Shown().back().text.c_str();
        EXPECT_TRUE(inFront);
        if (shown)
            EXPECT_EQ(focused, int(I::IDC_COMMAND));
        // Also the ground for the second pass, which uses the same button again.
        EXPECT_EQ(std::string(button->m_CommandIO.GetAddress().c_str()), "D2");
    }
}

// An address refused on the first page is told once by OK: the analog
// numeric page, which tells it whenever it is left, leaves it to the
// sheet's own check then, so a dismissed box does not come back.
TEST_F(SymbolSheetsTest, ARefusedSignalOnTheFirstPageIsToldOnceByOK)
{
    for (const char* objectClass : {"DGrAnaNumeric", "DGrAnaBar", "DGrAnaSlide"}) {
        SCOPED_TRACE(objectClass);
        // Made by class name, so one loop serves three kinds. The unique_ptr holds the object
        // until the cast has succeeded, and after Add() the block has it, hence the release()
        // below.
        std::unique_ptr<CObject> made(CRuntimeClass::CreateObject(objectClass));
        auto* object = dynamic_cast<DGrObject*>(made.get());
        ASSERT_NE(object, nullptr);
        Add(object);
        made.release();
        // The messages of the earlier passes stay in the list, so the new ones are counted from
        // here.
        const size_t before = user_.Shown().size();
        user_.Answer(IDOK);
        Edit<CPropertySheetGeneral>(
            object,
            [&](CPropertySheetGeneral& sheet) {
                CIOControls* io = sheet.GetIOControls();
                ASSERT_NE(io, nullptr);
                ASSERT_NE(io->GetAddressEdit(), nullptr);
                // The edit's id is asked from the sheet's I/O controls, so the test needs no
                // knowledge of the page each kind shows first.
                TypeInto(sheet.GetActivePage(), io->GetAddressEdit()->GetDlgCtrlID(), "XYZ");
                sheet.PressButton(IDOK);
                EXPECT_FALSE(sheet.IsEnded());
                EXPECT_EQ(FocusedControlId(), io->GetAddressEdit()->GetDlgCtrlID());
            },
            IDCANCEL);
        // Exactly one more: a second message, from leaving the page on top of the sheet's own
        // check, would make it two.
        ASSERT_EQ(user_.Shown().size(), before + 1);
        EXPECT_NE(std::string(user_.Shown().back().text.c_str()).find("Invalid I/O"), std::string::npos)
            << user_.Shown().back().text.c_str();
    }
}

// Apply and OK are each given a change of their own, so the values read in between show what Apply
// wrote and the last check what OK added.
TEST_F(SymbolSheetsTest, ADoubleClickInTheBlockViewOpensTheCommandButtonsSheet)
{
    auto* button = Add(new DGrOPC());
    button->m_SymbolOff.FromString("MOTOR");
    button->m_SymbolOn.FromString("PUMP");
    button->m_Mask.FromString("0001");
    auto* view = OpenGraphicBlockFromList(1);
    ASSERT_NE(view, nullptr);
    std::string caption, appliedMask;
    unsigned appliedOn = 0;
    ScriptedDialogs dialogs;
    dialogs.Expect(0, IDOK, [&](CDialog& d) {
        auto* sheet = dynamic_cast<DiaGrOPC*>(&d);
        ASSERT_NE(sheet, nullptr);
        ActivateDialog(sheet);
        caption = sheet->GetWindowText().c_str();
        TypeInto(sheet->general, O::IDC_MASK, "00ff");
        sheet->SetActivePage(sheet->access);
        TypeInto(sheet->access, I::IDC_CODE_ON, "5");
        // The Access page is in front here, yet the mask typed on General must be written too:
        // Apply covers all pages.
        sheet->PressButton(ID_APPLY_NOW);
        appliedMask = button->m_Mask.GetString().c_str();
        appliedOn = unsigned(button->m_CodeOn.GetValue());
        // Typed after Apply, so this value can reach the button by OK alone.
        TypeInto(sheet->access, I::IDC_CODE_OFF, "9");
    });
    DoubleClickTerminalPoint(view, 15, 15);
    ASSERT_EQ(dialogs.Shown().size(), 1u) << "the double-click opens the sheet";
    EXPECT_EQ(caption.rfind("OBC", 0), 0u) << caption;
    EXPECT_EQ(appliedMask, "00FF");
    EXPECT_EQ(appliedOn, 5u);
    EXPECT_EQ(std::string(button->m_Mask.GetString().c_str()), "00FF");
    EXPECT_EQ(unsigned(button->m_CodeOff.GetValue()), 9u);
}

// Every object kind that the user edits through a dialog reaches its own
// sheet (or the system monitor's dialog) from its launcher.
TEST_F(SymbolSheetsTest, EveryEditableKindOpensItsSheetThroughTheRunner)
{
    // Set before NewProject(), so that the project's model has touch keys when the DGrTouchKey
    // entry is edited.
    GraphicTerminal::options.touchKeys = true;
    NewProject();
    // Spelled out in pairs because the sheet's name does not always follow from the object's:
    // DGrRectangle has DiaGrRect, DGrStaticText has DiaGrText and DTxMultipleChoice has
    // DiaTxMultipleChoiceAnaIO.
    const std::pair<const char*, const char*> kinds[] = {
        {"DGrAlarmBanner", "DiaGrAlarmBanner"},
        {"DGrAnaBar", "DiaGrAnaBar"},
        {"DGrAnaFill", "DiaGrAnaFill"},
        {"DGrAnaNumeric", "DiaGrAnaNumeric"},
        {"DGrAnaSlide", "DiaGrAnaSlide"},
        {"DGrAnaSMeter", "DiaGrAnaSMeter"},
        {"DGrAnaVU", "DiaGrAnaVU"},
        {"DGrArc", "DiaGrArc"},
        {"DGrAscii", "DiaGrAscii"},
        {"DGrClockAnalog", "DiaGrClockAnalog"},
        {"DGrClockDigital", "DiaGrClockDigital"},
        {"DGrDiagram", "DiaGrDiagram"},
        {"DGrDigFill", "DiaGrDigFill"},
        {"DGrDigSymbol", "DiaGrDigSymbol"},
        {"DGrDigText", "DiaGrDigText"},
        {"DGrEllipse", "DiaGrEllipse"},
        {"DGrJump", "DiaGrJump"},
        {"DGrKeyBox", "DiaGrKeyBox"},
        {"DGrLibText", "DiaGrLibText"},
        {"DGrLine", "DiaGrLine"},
        {"DGrMultipleChoice", "DiaGrMultipleChoice"},
        {"DGrMultiSymbol", "DiaGrMultiSymbol"},
        {"DGrNumericTable", "DiaGrNumericTable"},
        {"DGrOPC", "DiaGrOPC"},
        {"DGrRectangle", "DiaGrRect"},
        {"DGrStaticSymbol", "DiaGrStaticSymbol"},
        {"DGrStaticText", "DiaGrText"},
        {"DGrSysMonitor", "DiaGrSysMonitor"},
        {"DGrTCPIPCmdPrompt", "CDiaGrTCPIPCmdPrompt"},
        {"DGrTouchKey", "DiaGrTouchKey"},
        {"DGrTrend", "DiaGrTrend"},
        {"DTxAnaBar", "DiaTxAnaBarGraph"},
        {"DTxAnaNumeric", "DiaTxAnaNumeric"},
        {"DTxDateTime", "DiaTxDateTime"},
        {"DTxDigText", "DiaTxDigText"},
        {"DTxJump", "DiaTxJump"},
        {"DTxLibText", "DiaTxLibText"},
        {"DTxMultipleChoice", "DiaTxMultipleChoiceAnaIO"},
        {"DTxText", "DiaTxText"},
    };
    // Has to be changed together with the table, so an entry cannot be dropped unnoticed.
    EXPECT_EQ(std::size(kinds), 39u);
    for (auto [objectClass, sheetClass] : kinds) {
        SCOPED_TRACE(objectClass);
        std::unique_ptr<CObject> made(CRuntimeClass::CreateObject(objectClass));
        auto* object = dynamic_cast<DBase*>(made.get());
        ASSERT_NE(object, nullptr);
        // Graphic objects get a rectangle and go into the block, which then has them. The others
        // are edited on their own and deleted by the unique_ptr at the end of the pass.
        if (auto* graphic = dynamic_cast<DGrObject*>(object)) {
            graphic->SetRect(DRect(10, 10, 40, 30));
            block_->AddTail(graphic);
            made.release();
        }
        std::string opened;
        ScriptedDialogs dialogs;
        // The system monitor opens a plain dialog, which is expected by its own id; the property
        // sheets are expected with 0, as in Edit().
        const UINT id = std::string(sheetClass) == "DiaGrSysMonitor" ? UINT(DiaGrSysMonitor::IDD) : 0u;
        dialogs.Expect(id, IDCANCEL, [&](CDialog& d) { opened = d.GetRuntimeClass()->m_lpszClassName; });
        // 0 is the answer for Cancel. The sheet is only opened to note its class, and nothing is
        // changed.
        EXPECT_EQ(object->EditProperties(0), 0);
        EXPECT_EQ(dialogs.Shown().size(), 1u);
        EXPECT_EQ(opened, sheetClass);
    }
}
