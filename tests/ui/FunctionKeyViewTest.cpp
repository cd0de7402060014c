// The function key table view, reached from the Functions menu and driven
// through its widgets: one row per key of the model's function-key and
// extended sets, Update and Clear with the hints the other views hear,
// the enabling, a refused key, the text strip, the macro editor, and the
// keys saved with the project.
#include "docmodel/EditionTexts.h"
#include "docmodel/ErrorCodes.h"
#include "encoders/TOKey.h"
#include "platform/base/MessageBox.h"
#include "platform/base/Profile.h"
#include "platform/ui/COEListCtrl.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageLoop.h"
#include "platform/ui/QtWindow.h"
#include "platform/ui/Resources.h"
#include "project/DBlock.h"
#include "project/DBlockContainer.h"
#include "project/DKey.h"
#include "project/DKeyContainer.h"
#include "project/DMacro.h"
#include "project/DProject.h"
#include "render/TerminalPainter.h"
#include "terminals/EncoderFactory.h"
#include "terminals/TerminalRegistry.h"
#include "tests/support/FakeClock.h"
#include "tests/support/MenuPick.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TestProject.h"
#include "tests/support/WidgetTest.h"
#include "ui/dialogs/CDiaMacro.h"
#include "ui/shell/Accessors.h"
#include "ui/shell/CMainFrame.h"
#include "ui/shell/CZPMdiChildWnd.h"
#include "ui/shell/CZPWinDoc.h"
#include "ui/shell/ObjectEditor.h"
#include "ui/shell/ViewManager.h"
#include "ui/views/CViewFKey.h"

#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

// A view that writes down the key hints it hears.
class FunctionKeyViewHintRecorder : public CFormViewGeneral {
    DECLARE_DYNCREATE(FunctionKeyViewHintRecorder)
public:
    // The number must match the "DIALOG 9622" text that SetUp() adds to the resources, since the
    // base class is given it as the view's template.
    enum : UINT { IDD = 9622 };
    FunctionKeyViewHintRecorder() : CFormViewGeneral(IDD) {}
    CString GetViewTitle() const override { return "Hints"; }
    // Hints from HINT_DIAGRAM_CHANGED_1 to _3 are kept with the number of the key they carry, or
    // -1 if the object is null or no DKey. A text strip hint is kept with 0 in place of a key
    // number, and other hints are dropped, so the lists the tests compare hold nothing unrelated.
    void OnUpdate(CView*, LPARAM hint, CObject* object) override
    {
        if (hint < HINT_DIAGRAM_CHANGED_1 || hint > HINT_DIAGRAM_CHANGED_3) {
            if (hint == HINT_TEXT_STRIP)
                heard.emplace_back(int(hint), 0);
            return;
        }
        auto* key = dynamic_cast<DKey*>(object);
        heard.emplace_back(int(hint), key ? key->GetNo() : -1);
    }
    // Pairs of hint and key number in the order heard. The tests compare the whole list, so an
    // extra, missing or reordered hint fails them too.
    std::vector<std::pair<int, int>> heard;
};
IMPLEMENT_DYNCREATE(FunctionKeyViewHintRecorder, CFormViewGeneral)

namespace {

// Function keys F1 to F4 and the extended keys F9 and F10.
class FunctionKeyViewTerminal : public ProjectTestTerminal {
public:
    explicit FunctionKeyViewTerminal(int id) : ProjectTestTerminal(id)
    {
        // The last pair is a first key and a count: 9, 2 gives F9 and F10. With F1 to F4 from the
        // first pair and nothing from 0, 0, the view has six rows.
        SetFunctionKeySets(1, 4, 0, 0, 9, 2);
        // The encoder is found by this name, so it must be the same string SetUp() registers the
        // factory under.
        SetEncoderClass(ENC_Key, "FunctionKeyViewEncoder");
    }
};

// Every action, event types and values; blocks up to 500.
class FunctionKeyViewEncoder : public TOKey {
public:
    using TOKey::TOKey;
    int HasValue() override { return 1; }
    int HasBlockNo() override { return 1; }
    int HasIOEventType() override { return 1; }
    int HasEventValue() override { return 1; }
    int ValidateType(int) override { return 0; }
    int ValidateIOEventType(int) override { return 0; }
    int ValidateNumber(int number) override { return number >= 1 && number <= 16 ? 0 : kErrValueOutOfRange; }
    // Only the range is judged, not whether the block exists: 7 passes and later shows as a
    // missing block, while 600 is refused with an error.
    int ValidateBlockNo(unsigned blockNo) override { return blockNo > 500 ? kErrValueOutOfRange : 0; }
    // An empty address passes, so that Update on an I/O key without one is not stopped as an error
    // and can remove the key.
    int ValidateAddress(const DIOValue& io) override { return io.IsEmpty() ? 0 : TOKey::ValidateAddress(io); }
};

// The panel's strip 13 labels key F2.
class FunctionKeyViewPainter : public TerminalPainter {
public:
    double GetMarginLeft() override { return 0; }
    double GetMarginTop() override { return 0; }
    double GetMarginRight() override { return 0; }
    double GetMarginBottom() override { return 0; }
    void BuildLayout() override
    {
        AddKey(2, PanelRect(10, 10, 30, 30));
        // The final 2 ties the strip to F2. F1 has no strip in this layout, which is why its text
        // strip button is expected to be disabled.
        AddStrip(13, PanelRect(40, 10, 90, 30), -1, 2);
    }
};

// The text-strip dialog as the panel opens it.
class FunctionKeyViewStrips : public PanelModel {
public:
    // No dialog appears: the strip's id is noted and true stands for OK, the answer after which
    // the view is expected to send HINT_TEXT_STRIP.
    bool RunTextStripDialog(int id, DKkey*) override
    {
        asked.push_back(id);
        return true;
    }
    std::vector<int> asked;
};

// Starts the program with a test terminal and a new project for each test, and offers helpers that
// work the view through its widgets. Members are destroyed in reverse order, so the scripted
// dialogs and user go before the program run, and that before the environment. The document
// pointer owns nothing and has to be set again once a test closes the document.
class FunctionKeyViewTest : public ::testing::Test {
protected:
    // A constructor body runs after the members are built and before SetUp(), so the profile key
    // is set by the time run_.Start() is called.
    FunctionKeyViewTest() { SetProfileKey(GetBrandString(18), "Panelforge"); }
    void SetUp() override
    {
        // The factory, the terminal class and the dialog text are registered before the program
        // starts and the project is made, so that they can be found by then.
        RegisterEncoderFactory("FunctionKeyViewEncoder",
                               [](Terminal* t) -> TObject* { return new FunctionKeyViewEncoder(t); });
        RegisterTestTerminalClass<FunctionKeyViewTerminal>();
        AddResourceText("DIALOG 9622 \"\" size=100,40\n  LTEXT 0 \"hints\" at=0,0\nEND\n");
        ASSERT_TRUE(run_.Start());
        QWidget* top = WidgetOf(GetMainFrame());
        top->show();
        top->activateWindow();
        // Qt gives keyboard focus only within an active window, and the tests type into controls
        // and check which one has the focus.
        ASSERT_TRUE(QTest::qWaitForWindowActive(top));
        run_.NewProject();
        doc_ = GetActiveChildDocument();
        ASSERT_NE(doc_, nullptr);
        // Block 3 gets a name so that a jump to it has something to show in the list's last
        // column. Block 7 is not created, which makes it the missing one.
        doc_->GetProject()->GetBlockContainer()->GetOrCreateBlock(3, 0)->m_Name.FromString("Valves");
    }

    // Goes through the menu like a user; the result is null if no such view is found. The tests
    // call it again after OpenRecorder() and fetch the list anew as well, instead of going on with
    // the earlier pointers.
    CViewFKey* Open()
    {
        PickProjectMenu({"&Functions", "&Function keys...\tCtrl+K"});
        return dynamic_cast<CViewFKey*>(FindView(VIEW_FUNCTION_KEYS, 0));
    }
    // Asks through doc_ at each call, so after the project is reopened it gives the keys of the
    // loaded document.
    DKeyContainer* Keys() { return doc_->GetProject()->GetKeyContainer(); }
    static std::string Row(CViewFKey* view, int row)
    {
        // The four columns are joined with bars and empty ones keep their place: a jump reads
        // "F2|type|3|Valves", a key without a function "F1|||".
        COEListCtrl* list = view->GetListCtrl();
        std::string text;
        for (int column = 0; column < 4; ++column)
            text += std::string(column ? "|" : "") + list->GetItemText(row, column).c_str();
        return text;
    }
    static std::string TypeText(int action)
    {
        // The text is taken from a throwaway key's own type field, so the expected rows follow the
        // program's wording. It is copied into the returned string before the key is gone.
        DKey key;
        key.m_Type.SetValue(action);
        return key.m_Type.GetText().c_str();
    }
    static bool Enabled(CViewFKey* view, int id) { return view->GetDlgItem(id)->IsWindowEnabled() != FALSE; }
    // A click on the button's indicator, where even a short label is hit.
    static void Click(CWnd* parent, int id)
    {
        QWidget* button = FindControl(parent, id);
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
        PumpWindowMessages();
    }
    // An address typed and left, as the user moves on.
    static void TypeAddress(CViewFKey* view, const char* text)
    {
        // The kill-focus notice is sent by hand, packed as WM_COMMAND expects: the control id in
        // the low 16 bits of WPARAM, EN_KILLFOCUS above it, the control's handle in LPARAM. This
        // way the address is treated as left even if the focus has not moved yet.
        TypeInto(view, CViewFKey::Ids::IDC_ADDRESS, text);
        view->SendMessage(WM_COMMAND, WPARAM(UINT(CViewFKey::Ids::IDC_ADDRESS) | (UINT(EN_KILLFOCUS) << 16)),
                          LPARAM(view->GetDlgItem(CViewFKey::Ids::IDC_ADDRESS)->GetSafeHwnd()));
        PumpWindowMessages();
    }
    FunctionKeyViewHintRecorder* OpenRecorder()
    {
        // The recorder takes the place of the I/O cross-reference view, so it is opened and looked
        // up under that view's kind. Creating it from its runtime class needs the DYNCREATE macros
        // above.
        EXPECT_TRUE(OpenViewOfKind(VIEW_IO_XREF, 0, RUNTIME_CLASS(FunctionKeyViewHintRecorder)));
        return dynamic_cast<FunctionKeyViewHintRecorder*>(FindView(VIEW_IO_XREF, 0));
    }

    FakeClock clock_;
    TestProjectEnvironment env_;
    ProgramRun run_;
    ScriptedUser user_;
    ScriptedDialogs dialogs_;
    CZPWinDoc* doc_ = nullptr;
};

// Takes F1, F2 and F10 through being set, changed and removed, checking the row, the next
// selection and the hints. It then saves, closes and loads the project to see that just the two
// remaining keys come back.
TEST_F(FunctionKeyViewTest, KeysSetFromTheMenuAreSavedWithTheProject)
{
    CViewFKey* view = Open();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetParentFrame()->GetWindowText(), doc_->GetTitle() + ":Function keys");
    COEListCtrl* list = view->GetListCtrl();
    ASSERT_EQ(list->GetItemCount(), 6);
    // Row and key number part after the fourth row: row 4 is F9 and row 5 is F10. Later steps
    // click by row and look keys up by number.
    const int numbers[] = {1, 2, 3, 4, 9, 10};
    for (int row = 0; row < 6; ++row)
        EXPECT_EQ(list->GetItemText(row, 0), FormatString("F%d", numbers[row]));
    EXPECT_EQ(list->GetSingleSelection(), 0);
    EXPECT_FALSE(view->GetDlgItem(CViewFKey::Ids::IDC_KEY_FIELD)->IsWindowVisible());
    // "Other function" never offers the Types with radios of their own.
    {
        auto* other = static_cast<CComboBox*>(view->GetDlgItem(CViewFKey::Ids::IDC_OTHER));
        // An empty list would make the four "not found" checks below pass without proving
        // anything.
        ASSERT_GT(other->GetCount(), 0);
        for (int action : {KeyAction::Increment, KeyAction::Decrement, KeyAction::BlockJump, KeyAction::Momentary})
            EXPECT_LT(other->FindStringExact(-1, TypeText(action).c_str()), 0) << action;
    }
    // The recorder has to be open before the first edit to hear them all. Opening the function key
    // view again then gives the pointers used from here on.
    FunctionKeyViewHintRecorder* recorder = OpenRecorder();
    view = Open();
    ASSERT_NE(view, nullptr);
    list = view->GetListCtrl();
    // Cleared here so that the IsModified() check further down can be credited to the key edits.
    doc_->SetModifiedFlag(FALSE);

    // F1: I/O, grouped, group 3.
    list->ClickRow(0);
    Click(view, CViewFKey::Ids::IDC_IO_RADIO);
    TypeAddress(view, "M5");
    ChooseComboEntry(view, CViewFKey::Ids::IDC_EVENT, "Grouped");
    EXPECT_EQ(view->GetDlgItem(CViewFKey::Ids::IDC_VALUE_LABEL)->GetWindowText(), "Group No.");
    EXPECT_TRUE(Enabled(view, CViewFKey::Ids::IDC_VALUE));
    TypeInto(view, CViewFKey::Ids::IDC_VALUE, "3");
    Click(view, CViewFKey::Ids::IDC_UPDATE);
    EXPECT_EQ(Row(view, 0), "F1|" + TypeText(KeyAction::IO) + " Grouped: 3|M5|");
    // Update moves on to the next row. The F2 step below relies on this and clicks no row first.
    EXPECT_EQ(list->GetSingleSelection(), 1);

    // F2: a jump to a block that is not there.
    Click(view, CViewFKey::Ids::IDC_JUMP_RADIO);
    TypeInto(view, CViewFKey::Ids::IDC_BLOCK_NO, "7");
    Click(view, CViewFKey::Ids::IDC_UPDATE);
    EXPECT_EQ(Row(view, 1), "F2|" + TypeText(KeyAction::BlockJump) + "|7|*** MISSING BLOCK ***");

    // F2 again, now a jump to block 3: a changed key.
    list->ClickRow(1);
    // The row must be clicked again because Update had moved on to row 2. The jump radio need not
    // be, as F2 is already a jump.
    TypeInto(view, CViewFKey::Ids::IDC_BLOCK_NO, "3");
    Click(view, CViewFKey::Ids::IDC_UPDATE);
    EXPECT_EQ(Row(view, 1), "F2|" + TypeText(KeyAction::BlockJump) + "|3|Valves");

    // F10, the last row: an increment; the first row comes next.
    list->ClickRow(5);
    Click(view, CViewFKey::Ids::IDC_INC_RADIO);
    TypeInto(view, CViewFKey::Ids::IDC_INC_VALUE, "5");
    Click(view, CViewFKey::Ids::IDC_UPDATE);
    EXPECT_EQ(Row(view, 5), "F10|" + TypeText(KeyAction::Increment) + "|5|");
    EXPECT_EQ(list->GetSingleSelection(), 0) << "after the last row the first";

    // F1 made an I/O key without address: removed, with the old key.
    ChooseComboEntry(view, CViewFKey::Ids::IDC_EVENT, "Set Analog");
    // The label follows the event: "Group No." for Grouped, "Value" for Set Analog, and empty for
    // Momentary, which takes no value and so disables the field.
    EXPECT_EQ(view->GetDlgItem(CViewFKey::Ids::IDC_VALUE_LABEL)->GetWindowText(), "Value");
    ChooseComboEntry(view, CViewFKey::Ids::IDC_EVENT, "Momentary");
    EXPECT_EQ(view->GetDlgItem(CViewFKey::Ids::IDC_VALUE_LABEL)->GetWindowText(), "");
    EXPECT_FALSE(Enabled(view, CViewFKey::Ids::IDC_VALUE));
    TypeAddress(view, "");
    Click(view, CViewFKey::Ids::IDC_UPDATE);
    EXPECT_EQ(Row(view, 0), "F1|||");
    EXPECT_EQ(Keys()->FindKey(1), nullptr);
    using Heard = std::vector<std::pair<int, int>>;
    // Reading the list in order: 23 for F1 and F2 when first set, 25 for F2 when its block changes
    // from 7 to 3, 23 for F10, and 24 for F1 when removed.
    EXPECT_EQ(recorder->heard, (Heard{{23, 1}, {23, 2}, {25, 2}, {23, 10}, {24, 1}}));
    EXPECT_TRUE(doc_->IsModified());

    const std::string path = (run_.Folder() / "fkeys.zpa").string();
    // The answer is queued before the save command is sent, because the file dialog runs inside
    // that call and would otherwise find no script.
    dialogs_.Expect(AFX_IDD_FILESAVE, IDOK,
                    [&](CDialog& d) { static_cast<CFileDialog&>(d).SetFileNameText(path.c_str()); });
    GetMainFrame()->SendMessage(WM_COMMAND, ID_FILE_SAVE);
    PumpWindowMessages();
    doc_->OnCloseDocument();
    PumpWindowMessages();
    // The closed document and its views are let go completely before the file is opened. From here
    // view, list and recorder must not be used, and doc_ not until it is set again.
    FlushDeferredDeletes();
    doc_ = dynamic_cast<CZPWinDoc*>(run_.App().OpenDocumentFile(path.c_str()));
    ASSERT_NE(doc_, nullptr);
    ASSERT_NE(Keys()->FindKey(2), nullptr);
    EXPECT_EQ(Keys()->FindKey(2)->m_BlockNo.GetValue(), 3);
    ASSERT_NE(Keys()->FindKey(10), nullptr);
    EXPECT_EQ(Keys()->FindKey(10)->m_Value.GetValue(), 5u);
    EXPECT_EQ(Keys()->FindKey(1), nullptr);
}

TEST_F(FunctionKeyViewTest, SelectionRefusalsClearAndTheDialogsItOpens)
{
    FunctionKeyViewStrips strips;
    FunctionKeyViewPainter painter;
    painter.BuildLayout();
    auto* terminal = dynamic_cast<TestTerminal*>(doc_->GetProject()->GetTerminal());
    ASSERT_NE(terminal, nullptr);
    terminal->SetPainter(&painter);
    PanelModel* previousPanel = GetPanelModel();
    SetPanelModel(&strips);
    // Set before the view opens, so that it starts on row 1, F2. The other test sets no row and
    // starts on row 0.
    GetObjectEditorShell().SetViewRow(VIEW_FUNCTION_KEYS, 1);
    CViewFKey* view = Open();
    ASSERT_NE(view, nullptr);
    COEListCtrl* list = view->GetListCtrl();
    EXPECT_EQ(list->GetSingleSelection(), 1) << "the opener's row";

    // Two rows: every input, Update and Clear off.
    list->ClickRow(2, MK_CONTROL);
    ASSERT_EQ(list->GetSelectedCount(), 2u);
    for (int id : FunctionKeyControls::kFunctionRadios)
        EXPECT_FALSE(Enabled(view, id)) << id;
    for (int id : {CViewFKey::Ids::IDC_UPDATE, CViewFKey::Ids::IDC_CLEAR, CViewFKey::Ids::IDC_TEXT_STRIP,
                   CViewFKey::Ids::IDC_LEVEL, CViewFKey::Ids::IDC_ADDRESS})
        EXPECT_FALSE(Enabled(view, id)) << id;

    // A block the encoder refuses: the block number keeps the focus.
    list->ClickRow(2);
    Click(view, CViewFKey::Ids::IDC_JUMP_RADIO);
    TypeInto(view, CViewFKey::Ids::IDC_BLOCK_NO, "600");
    // The answer is queued first because the message box blocks inside the click. 600 is above the
    // encoder's limit of 500, so no key is made and the selection stays on row 2 instead of moving
    // on.
    user_.Answer(IDOK);
    Click(view, CViewFKey::Ids::IDC_UPDATE);
    ASSERT_EQ(user_.Shown().size(), 1u);
    EXPECT_EQ(FocusedControlId(), CViewFKey::Ids::IDC_BLOCK_NO);
    EXPECT_EQ(Keys()->FindKey(3), nullptr);
    EXPECT_EQ(list->GetSingleSelection(), 2);

    // Clear asks; Yes removes the key.
    TypeInto(view, CViewFKey::Ids::IDC_BLOCK_NO, "3");
    Click(view, CViewFKey::Ids::IDC_UPDATE);
    ASSERT_NE(Keys()->FindKey(3), nullptr);
    // The accepted Update has moved the selection to row 3, so F3 is picked again for Clear.
    list->ClickRow(2);
    user_.Answer(IDYES);
    Click(view, CViewFKey::Ids::IDC_CLEAR);
    // The count runs through the whole test: entry 0 is the refused block, entry 1 the question
    // asked by Clear.
    ASSERT_EQ(user_.Shown().size(), 2u);
    EXPECT_EQ(user_.Shown()[1].text, "Selected function key will be deleted. Proceed?");
    EXPECT_EQ(Keys()->FindKey(3), nullptr);
    EXPECT_EQ(list->GetSingleSelection(), 3);

    // F2 has a strip: OK there tells the views.
    FunctionKeyViewHintRecorder* recorder = OpenRecorder();
    view = Open();
    list = view->GetListCtrl();
    list->ClickRow(1);
    ASSERT_TRUE(Enabled(view, CViewFKey::Ids::IDC_TEXT_STRIP));
    Click(view, CViewFKey::Ids::IDC_TEXT_STRIP);
    EXPECT_EQ(strips.asked, std::vector<int>{13});
    EXPECT_EQ(recorder->heard, (std::vector<std::pair<int, int>>{{HINT_TEXT_STRIP, 0}}));
    list->ClickRow(0);
    EXPECT_FALSE(Enabled(view, CViewFKey::Ids::IDC_TEXT_STRIP));

    // "&Edit macros" opens the macro editor; a macro added there is
    // offered at once.
    Click(view, CViewFKey::Ids::IDC_MACRO_RADIO);
    ASSERT_TRUE(Enabled(view, CViewFKey::Ids::IDC_EDIT_MACROS));
    // The two dialogs are nested. The script for the new macro dialog is queued while the macro
    // editor is up, just before its Add button opens that dialog, so they are shown in this order.
    dialogs_.Expect(CDiaMacro::IDD, IDOK, [this](CDialog& d) {
        dialogs_.Expect(CDiaNewMacro::IDD, IDOK, [](CDialog& n) { TypeInto(&n, CDiaNewMacro::IDC_NAME, "START"); });
        d.PressButton(CDiaMacro::IDC_ADD_MACRO);
    });
    Click(view, CViewFKey::Ids::IDC_EDIT_MACROS);
    EXPECT_EQ(dialogs_.Shown(), (std::vector<UINT>{CDiaMacro::IDD, CDiaNewMacro::IDD}));
    auto* macros = static_cast<CComboBox*>(view->GetDlgItem(CViewFKey::Ids::IDC_MACRO));
    EXPECT_GE(macros->FindStringExact(-1, "START"), 0);

    SetPanelModel(previousPanel);
    terminal->SetPainter(nullptr);
}

} // namespace
