// "Local function keys": a block's keys defined from the block header as
// the user reaches them and kept by File > Save; the list and its rows,
// the enabling of the controls, the questions before edits are dropped or
// a key is deleted, a key the model refuses, a key panel's keys, the
// placement kept for the next dialog; and the question a double click on
// the front panel asks first.
#include "docmodel/EditionTexts.h"
#include "docmodel/ErrorCodes.h"
#include "encoders/TOKey.h"
#include "platform/base/MessageBox.h"
#include "platform/base/Profile.h"
#include "platform/ui/COEListCtrl.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageLoop.h"
#include "project/DBlock.h"
#include "project/DBlockContainer.h"
#include "project/DKey.h"
#include "project/DKeyContainer.h"
#include "project/DKkey.h"
#include "project/DMacro.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/DTextStrip.h"
#include "project/DTextStripContainer.h"
#include "project/Globals.h"
#include "render/TerminalPainter.h"
#include "terminals/EncoderFactory.h"
#include "terminals/TerminalRegistry.h"
#include "tests/support/FakeClock.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TestProject.h"
#include "tests/support/WidgetTest.h"
#include "ui/dialogs/CDiaBlockHeader.h"
#include "ui/dialogs/CDiaFKey.h"
#include "ui/dialogs/CDiaMacro.h"
#include "ui/dialogs/CDiaQStripOrKey.h"
#include "ui/dialogs/CDiaTextStrip.h"
#include "ui/dialogs/DiaKeyField.h"
#include "ui/editors/BlockDiagram.h"
#include "ui/editors/CViewBlockDiagram.h"
#include "ui/shell/Accessors.h"
#include "ui/shell/CMainFrame.h"
#include "ui/shell/CViewBlockList.h"
#include "ui/shell/CZPMdiChildWnd.h"
#include "ui/shell/CZPWinDoc.h"
#include "ui/shell/ObjectEditor.h"
#include "ui/shell/ShellCommands.h"
#include "ui/shell/ShellPanelModel.h"
#include "ui/shell/ViewManager.h"

#include <gtest/gtest.h>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

// A view of the project window that records the hints it hears.
class FunctionKeyHintRecorder : public CView, public ProjectView {
    DECLARE_DYNCREATE(FunctionKeyHintRecorder)
public:
    CString GetViewTitle() const override { return "Recorder"; }
    int GetViewTarget() const override { return 902; }
    // The hints are kept in order of arrival, so a test can check the sequence as well as the
    // kinds.
    void OnUpdate(CView*, LPARAM hint, CObject*) override { hints.push_back(int(hint)); }
    std::vector<int> hints;
};
IMPLEMENT_DYNCREATE(FunctionKeyHintRecorder, CView)

namespace {

using FkeyDia = CDiaFKey;

// Block-local keys F2 to F7 and global keys F1 to F8.
// With keyField the keys F2 to F7 also have a key field.
class FunctionKeyTerminal : public ProjectTestTerminal {
public:
    // Each pair is a first key and a count: 1 and 8 give the global keys F1 to F8, 2 and 6 the
    // local keys F2 to F7, as 2 + 6 - 1 = 7.
    FunctionKeyTerminal() { SetFunctionKeySets(1, 8, 2, 6); }
    TKey* GetKeys() override { return keyField ? &m_keyFieldKeys : ProjectTestTerminal::GetKeys(); }
    // Static because the registry creates the terminal and a test has no object to set it on
    // beforehand. It lasts beyond the test, so TearDown sets it back to false.
    static inline bool keyField = false;

private:
    TKey m_keyFieldKeys{2, 6, 0};
};

// A key encoder that takes every action, the keys 1 to 16, blocks up to
// 500, values and event types.
class FunctionKeyTestEncoder : public TOKey {
public:
    using TOKey::TOKey;
    int HasValue() override { return 1; }
    int HasBlockNo() override { return 1; }
    int HasIOEventType() override { return 1; }
    int ValidateType(int) override { return 0; }
    int ValidateNumber(int number) override { return number >= 1 && number <= 16 ? 0 : kErrValueOutOfRange; }
    // The limit concerns the number, not whether the block exists: 44 passes although the project
    // has no such block, while 900 is refused.
    int ValidateBlockNo(unsigned blockNo) override { return blockNo > 500 ? kErrValueOutOfRange : 0; }
    // An empty address counts as valid, so an I/O key without one is not refused with a message
    // but gets as far as being removed.
    int ValidateAddress(const DIOValue& io) override { return io.IsEmpty() ? 0 : TOKey::ValidateAddress(io); }
};

// The panel's strip 13 labels key F3.
class FunctionKeyTestPainter : public TerminalPainter {
public:
    // With all margins 0 nothing shifts the layout: the point 20,20 that a test double-clicks lies
    // inside key F3 at 10,10 to 30,30.
    double GetMarginLeft() override { return 0; }
    double GetMarginTop() override { return 0; }
    double GetMarginRight() override { return 0; }
    double GetMarginBottom() override { return 0; }
    void BuildLayout() override
    {
        AddKey(3, PanelRect(10, 10, 30, 30));
        // The last argument ties the strip to key 3. No other key of this painter gets a strip, so
        // a test can see the strip button both enabled and disabled.
        AddStrip(13, PanelRect(40, 10, 90, 30), -1, 3);
    }
};

class FunctionKeyDialogTest : public ::testing::Test {
protected:
    FunctionKeyDialogTest() { SetProfileKey(GetBrandString(18), "Panelforge"); }
    void SetUp() override
    {
        // Both model ids yield the test terminal. This has to come before NewProject, so that the
        // project's terminal is made from this class.
        for (int id : {int(TestProjectEnvironment::kTerminalId), 9})
            TerminalRegistry::RegisterModelClass(
                TerminalRegistry::GetClassNameById(id),
                []() -> std::unique_ptr<Terminal> { return std::make_unique<FunctionKeyTerminal>(); });
        RegisterEncoderFactory("FunctionKeyTestEncoder",
                               [](Terminal* t) -> TObject* { return new FunctionKeyTestEncoder(t); });
        ASSERT_TRUE(run_.Start());
        SetPendingViewKind(VIEW_BLOCK_LIST);
        run_.NewProject();
        doc_ = GetActiveChildDocument();
        ASSERT_NE(doc_, nullptr);
        list_ = dynamic_cast<CViewBlockList*>(FindView(VIEW_BLOCK_LIST, 0));
        ASSERT_NE(list_, nullptr);
        // The layout is built before the terminal gets the painter, which is passed as a plain
        // pointer to a member of the fixture.
        painter_.BuildLayout();
        auto* terminal = dynamic_cast<TestTerminal*>(GetTerminal());
        ASSERT_NE(terminal, nullptr);
        terminal->SetPainter(&painter_);
        terminal->SetEncoderClass(Terminal::ENC_Key, "FunctionKeyTestEncoder");
        // Block 1 owns the keys under test; block 3 exists as a jump target whose name the list
        // can show.
        block_ = Blocks()->GetOrCreateBlock(1, 0);
        block_->m_Name.FromString("Pumps");
        Blocks()->GetOrCreateBlock(3, 0)->m_Name.FromString("Valves");
        // Creating and naming blocks is preparation, so the flag is cleared; a modified document
        // later on is then the doing of the test's own steps.
        doc_->SetModifiedFlag(FALSE);
    }
    // The terminal belongs to the project: a test that closes the project
    // deletes it, so nothing here touches it. The painter outlives the run.
    void TearDown() override { FunctionKeyTerminal::keyField = false; }

    DBlockContainer* Blocks() const { return doc_->GetProject()->GetBlockContainer(); }
    static COEListCtrl* List(CDialog& d) { return static_cast<COEListCtrl*>(d.GetDlgItem(FkeyDia::IDC_LIST)); }
    // A click on the button's indicator, where even a short label is hit.
    static void Click(CDialog& d, int id)
    {
        QWidget* button = FindControl(&d, id);
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
    }
    static bool Enabled(CDialog& d, int id) { return d.GetDlgItem(id)->IsWindowEnabled() != 0; }
    // Row texts "key|function|value|name".
    static std::string Row(CDialog& d, int row)
    {
        // F2 with a jump to block 3 reads "F2|", the action's text, then "|3|Valves"; a key
        // without a function reads "F3|||".
        COEListCtrl* list = List(d);
        std::string text;
        for (int column = 0; column < 4; ++column)
            text += std::string(column ? "|" : "") + list->GetItemText(row, column).c_str();
        return text;
    }
    static std::string TypeText(int action)
    {
        // The wording is taken from the model, so the expected rows hold whatever the action's
        // text is.
        DKey key;
        key.m_Type.SetValue(action);
        return key.m_Type.GetText().c_str();
    }
    FunctionKeyHintRecorder* OpenRecorder()
    {
        EXPECT_TRUE(OpenViewOfKind(VIEW_GRAPHIC_EDITOR, 902, RUNTIME_CLASS(FunctionKeyHintRecorder)));
        auto* recorder = dynamic_cast<FunctionKeyHintRecorder*>(FindView(VIEW_GRAPHIC_EDITOR, 902));
        // Hints heard while the view was opening are dropped; what is left comes from the steps of
        // the test.
        recorder->hints.clear();
        return recorder;
    }
    // Runs the block's dialog with the steps and Exit.
    void RunKeys(const ScriptedDialogs::Steps& steps)
    {
        // The script has to be queued first, because DoModal returns after the dialog has ended.
        // The steps run inside it, then IDCANCEL presses Exit.
        dialogs_.Expect(FkeyDia::IDD, IDCANCEL, steps);
        FkeyDia(block_, nullptr).DoModal();
    }
    // Puts a key into the model directly, without the dialog and its checks. For a jump the value
    // is the block number, for other types the plain value.
    void Store(int no, int type, int value = 0)
    {
        DKey key(no);
        key.m_Type.SetValue(type);
        if (type == KeyAction::BlockJump)
            key.m_BlockNo.SetValue(value);
        else
            key.m_Value.SetValue(value);
        block_->GetLocalKeys()->SetKey(no, key);
    }
    void AnswerFile(UINT kind, const std::string& path)
    {
        // The path is captured by value: the step runs when the file dialog opens, after this
        // function has returned.
        dialogs_.Expect(kind, IDOK, [path](CDialog& d) { static_cast<CFileDialog&>(d).SetFileNameText(path.c_str()); });
    }

    FakeClock clock_;
    TestProjectEnvironment env_;
    // Declared before run_ and so destroyed after it, since the project's terminal holds a pointer
    // to the painter.
    FunctionKeyTestPainter painter_;
    ProgramRun run_;
    ScriptedUser user_;
    ScriptedDialogs dialogs_;
    CZPWinDoc* doc_ = nullptr;
    CViewBlockList* list_ = nullptr;
    DBlock* block_ = nullptr;
};

TEST_F(FunctionKeyDialogTest, KeysAndAStripFromTheBlockHeaderAreSavedWithTheProject)
{
    // The blocks were added to the model after the list had opened, so it is filled again before a
    // row can be chosen.
    list_->Refill();
    COEListCtrl* blocks = list_->GetListCtrl();
    // The row data is the block number. Block 1 is selected and the rest are deselected, so the
    // header button acts on that block.
    for (int i = 0; i < blocks->GetItemCount(); ++i)
        blocks->SelectItem(i, blocks->GetItemData(i) == 1);
    list_->UpdateButtons();

    // Scripts nest: the steps of one dialog queue the script of the next before pressing the
    // button that opens it, since the press does not return until that dialog has closed.
    dialogs_.Expect(CDiaBlockHeader::IDD, IDOK, [this](CDialog& header) {
        ASSERT_TRUE(Enabled(header, CDiaBlockHeader::IDC_FKEYS));
        dialogs_.Expect(FkeyDia::IDD, IDCANCEL, [this](CDialog& d) {
            ActivateDialog(&d);
            EXPECT_EQ(d.GetWindowText(), CString("Local function keys"));
            ASSERT_EQ(List(d)->GetItemCount(), 6);
            EXPECT_EQ(List(d)->GetItemText(0, 0), CString("F2"));
            EXPECT_EQ(List(d)->GetSingleSelection(), 0);
            // F2 jumps to block 3.
            Click(d, FkeyDia::IDC_JUMP_RADIO);
            TypeInto(&d, FkeyDia::IDC_BLOCK_NO, "3");
            EXPECT_EQ(d.GetDlgItemText(FkeyDia::IDC_BLOCK_NAME), CString("Valves"));
            d.PressButton(FkeyDia::IDC_UPDATE);
            EXPECT_EQ(Row(d, 0), "F2|" + TypeText(KeyAction::BlockJump) + "|3|Valves");
            EXPECT_EQ(List(d)->GetSingleSelection(), 1) << "the next row";
            // F3 increments by 5.
            Click(d, FkeyDia::IDC_INC_RADIO);
            TypeInto(&d, FkeyDia::IDC_INC_VALUE, "5");
            d.PressButton(FkeyDia::IDC_UPDATE);
            EXPECT_EQ(Row(d, 1), "F3|" + TypeText(KeyAction::Increment) + "|5|");
            // F3 has a strip on the panel, F4 none.
            EXPECT_FALSE(Enabled(d, FkeyDia::IDC_TEXT_STRIP));
            // Update had moved on to F4, where the strip button is off; going back to row 1
            // selects F3 again.
            List(d)->ClickRow(1);
            ASSERT_EQ(List(d)->GetSingleSelection(), 1);
            ASSERT_TRUE(Enabled(d, FkeyDia::IDC_TEXT_STRIP));
            dialogs_.Expect(CDiaTextStrip::IDD, IDOK, [](CDialog& s) {
                TypeInto(&s, CDiaTextStrip::IDC_TEXT, "Pump");
                Click(s, CDiaTextStrip::IDC_CENTERED);
            });
            d.PressButton(FkeyDia::IDC_TEXT_STRIP);
        });
        header.PressButton(CDiaBlockHeader::IDC_FKEYS);
        // The keys go to the model from the inner dialog, yet the header marks itself too once
        // that has closed.
        EXPECT_TRUE(header.GetWindowText().Right(2) == " *") << "the header counts the keys as a change";
    });
    list_->PressButton(CViewBlockList::IDC_HEADER);
    ASSERT_EQ(dialogs_.Shown(), (std::vector<UINT>{CDiaBlockHeader::IDD, FkeyDia::IDD, CDiaTextStrip::IDD}));
    EXPECT_TRUE(doc_->IsModified());

    // File > Save, closed, opened again.
    const std::string project = (run_.Folder() / "keys.zpa").string();
    AnswerFile(AFX_IDD_FILESAVE, project);
    GetMainFrame()->SendMessage(WM_COMMAND, ID_FILE_SAVE);
    PumpWindowMessages();
    // Closing deletes the project, so doc_ and block_ must not be used from here on; the rest goes
    // by the document opened again.
    doc_->OnCloseDocument();
    PumpWindowMessages();
    auto* again = dynamic_cast<CZPWinDoc*>(run_.App().OpenDocumentFile(project.c_str()));
    ASSERT_NE(again, nullptr);
    DBlock* block = again->GetProject()->GetBlockContainer()->FindBlock(1);
    ASSERT_NE(block, nullptr);
    // FindKey takes the key's number, not the row: key 2 is F2, in row 0.
    DKey* jump = block->GetLocalKeys()->FindKey(2);
    ASSERT_NE(jump, nullptr);
    EXPECT_EQ(jump->m_Type.GetValue(), int(KeyAction::BlockJump));
    EXPECT_EQ(jump->m_BlockNo.GetValue(), 3);
    DKey* increment = block->GetLocalKeys()->FindKey(3);
    ASSERT_NE(increment, nullptr);
    EXPECT_EQ(increment->m_Type.GetValue(), int(KeyAction::Increment));
    EXPECT_EQ(increment->m_Value.GetValue(), 5u);
    DTextStrip* strip = again->GetProject()->GetTextStripContainer()->FindStrip(13);
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->m_Text.GetString(), CString("Pump"));
    EXPECT_EQ(strip->m_Adjust.GetValue(), int(DFTextAdjust::Center));
}

TEST_F(FunctionKeyDialogTest, EditMacrosAndKeyFieldOpenTheirDialogs)
{
    // Set before the dialog opens, as the key field button depends on whether the terminal has key
    // field keys.
    FunctionKeyTerminal::keyField = true;
    RunKeys([this](CDialog& d) {
        ActivateDialog(&d);
        // A macro made in the editor is offered at once.
        Click(d, FkeyDia::IDC_MACRO_RADIO);
        ASSERT_TRUE(Enabled(d, FkeyDia::IDC_EDIT_MACROS));
        // Two scripts are queued for one press: Add macro opens the name dialog while the editor
        // is still running.
        dialogs_.Expect(CDiaMacro::IDD, IDOK, [](CDialog& editor) { editor.PressButton(CDiaMacro::IDC_ADD_MACRO); });
        dialogs_.Expect(CDiaNewMacro::IDD, IDOK, [](CDialog& n) { TypeInto(&n, CDiaNewMacro::IDC_NAME, "FILL"); });
        d.PressButton(FkeyDia::IDC_EDIT_MACROS);
        // FindStringExact gives -1 when the name is missing, so an index from 0 up shows that the
        // box was refilled while the dialog stayed open.
        EXPECT_GE(static_cast<CComboBox*>(d.GetDlgItem(FkeyDia::IDC_MACRO))->FindStringExact(-1, "FILL"), 0);
        // "Key field..." opens the block's key field on the selected key.
        ASSERT_TRUE(Enabled(d, FkeyDia::IDC_KEY_FIELD));
        dialogs_.Expect(DiaKeyField::IDD, IDCANCEL);
        d.PressButton(FkeyDia::IDC_KEY_FIELD);
        // The macro radio was a change: leaving drops it.
        user_.Answer(IDYES);
    });
    EXPECT_EQ(dialogs_.Shown(), (std::vector<UINT>{FkeyDia::IDD, CDiaMacro::IDD, CDiaNewMacro::IDD, DiaKeyField::IDD}));
    ASSERT_NE(doc_->GetProject()->GetMacrosContainer(), nullptr);
    EXPECT_NE(doc_->GetProject()->GetMacrosContainer()->GetNoByName("FILL"), -1);
}

TEST_F(FunctionKeyDialogTest, UpdateWrapsAndAnIOKeyWithoutAddressIsRemoved)
{
    // Rows count from F2, so F7 is row 7 - 2 = 5, the last of the six.
    Store(7, KeyAction::Increment, 4);
    FunctionKeyHintRecorder* recorder = OpenRecorder();
    FkeyDia::SetPreselection(5);
    RunKeys([](CDialog& d) {
        EXPECT_EQ(List(d)->GetSingleSelection(), 5) << "the opener's row";
        EXPECT_EQ(Row(d, 5), "F7|" + TypeText(KeyAction::Increment) + "|4|");
        Click(d, FkeyDia::IDC_IO_RADIO);
        EXPECT_TRUE(Enabled(d, FkeyDia::IDC_ADDRESS));
        d.PressButton(FkeyDia::IDC_UPDATE);
        EXPECT_EQ(Row(d, 5), "F7|||") << "a key that does nothing shows no function";
        EXPECT_EQ(List(d)->GetSingleSelection(), 0) << "after the last row the first";
    });
    // The preselection serves one dialog and is 0 again afterwards, so the next one starts on the
    // first row.
    EXPECT_EQ(FkeyDia::GetPreselection(), 0);
    EXPECT_EQ(block_->GetLocalKeys()->FindKey(7), nullptr);
    // Exactly these two hints, in this order, come from the single update.
    EXPECT_EQ(recorder->hints, (std::vector<int>{HINT_DIAGRAM_CHANGED_2, HINT_BLOCK_REPLACED}));
    EXPECT_TRUE(doc_->IsModified());
}

TEST_F(FunctionKeyDialogTest, SeveralRowsDisableTheFunctionAndAMissingBlockIsNamed)
{
    // Blocks 1 and 3 are the ones that exist, so a jump to 44 has no target to name.
    Store(2, KeyAction::BlockJump, 44);
    RunKeys([](CDialog& d) {
        EXPECT_EQ(List(d)->GetItemText(0, 3), CString("*** MISSING BLOCK ***"));
        // The control key adds row 2 to the selected row 0 instead of moving the selection.
        List(d)->ClickRow(2, MK_CONTROL);
        ASSERT_EQ(List(d)->GetSelectedCount(), 2u);
        for (int id : FkeyDia::kFunctionRadios)
            EXPECT_FALSE(Enabled(d, id)) << id;
        for (int id :
             {int(FkeyDia::IDC_UPDATE), int(FkeyDia::IDC_CLEAR), int(FkeyDia::IDC_TEXT_STRIP), int(FkeyDia::IDC_LEVEL)})
            EXPECT_FALSE(Enabled(d, id)) << id;
        // With two rows selected there is no one key to show, so the dialog works on a default
        // key, an I/O key without an address, which counts as empty.
        const DKey& working = static_cast<FkeyDia&>(d).GetWorkingKey();
        EXPECT_EQ(working.m_Type.GetValue(), int(KeyAction::IO));
        EXPECT_TRUE(working.IsEmpty()) << "a default key";
    });
}

TEST_F(FunctionKeyDialogTest, UnsavedEditsAreGuardedAndClearAsksFirst)
{
    Store(3, KeyAction::Increment, 4);
    // The kept placement: top, left, bottom, right.
    WriteProfileString("Position", "LocalFunctionKey", "100,200,660,920");
    RunKeys([this](CDialog& d) {
        CRect placed;
        d.GetWindowRect(placed);
        // CRect takes left, top, right, bottom, so the stored pairs appear swapped: top 100 and
        // left 200 become 200,100.
        EXPECT_EQ(placed, CRect(200, 100, 920, 660));
        // The last two are width and height: 210 + 730 = 940 is the right edge and 110 + 570 = 680
        // the bottom, which gives the "110,210,680,940" checked at the end.
        d.MoveWindow(210, 110, 730, 570);
        List(d)->ClickRow(1);
        TypeInto(&d, FkeyDia::IDC_INC_VALUE, "9");
        // Answers are queued before the step that asks, because the question is modal and needs
        // its reply at once.
        user_.Answer(IDNO);
        List(d)->ClickRow(3);
        ASSERT_EQ(user_.Shown().size(), 1u);
        EXPECT_EQ(user_.Shown()[0].text, CString("Changes have been made. These will be discarded. Proceed?"));
        EXPECT_EQ(user_.Shown()[0].caption, CString("Discard changes"));
        EXPECT_EQ(List(d)->GetSingleSelection(), 1) << "No keeps the row";
        EXPECT_EQ(d.GetDlgItemText(FkeyDia::IDC_INC_VALUE), CString("9"));

        // "&Clear" asks with No as the default; No keeps the key, Yes
        // removes it.
        user_.Answer(IDNO);
        d.PressButton(FkeyDia::IDC_CLEAR);
        EXPECT_EQ(user_.Shown()[1].text, CString("Selected function key will be deleted. Proceed?"));
        EXPECT_EQ(user_.Shown()[1].caption, CString("Delete"));
        // MB_DEFMASK singles out the bits for the default button, so icon and button flags do not
        // affect the check.
        EXPECT_EQ(user_.Shown()[1].type & MB_DEFMASK, unsigned(MB_DEFBUTTON2));
        EXPECT_NE(block_->GetLocalKeys()->FindKey(3), nullptr);
        user_.Answer(IDYES);
        d.PressButton(FkeyDia::IDC_CLEAR);
        EXPECT_EQ(block_->GetLocalKeys()->FindKey(3), nullptr);
        EXPECT_EQ(Row(d, 1), "F3|||");
        EXPECT_EQ(List(d)->GetSingleSelection(), 2);

        // An edit, then Exit: the question, and No keeps the dialog open.
        TypeInto(&d, FkeyDia::IDC_ADDRESS, "D1");
        user_.Answer(IDNO);
        d.PressButton(IDCANCEL);
        EXPECT_FALSE(static_cast<FkeyDia&>(d).IsEnded());
        // For the question raised by the Exit that the script presses after these steps; with No
        // the dialog would stay open.
        user_.Answer(IDYES);
    });
    EXPECT_EQ(user_.PendingAnswers(), 0);
    // Closing kept the window's place and the column widths.
    EXPECT_EQ(GetProfileString("Position", "LocalFunctionKey", ""), CString("110,210,680,940"));
    EXPECT_FALSE(GetProfileString("Position", "LocalFunctionKey_ListCtrl", "").IsEmpty());
}

TEST_F(FunctionKeyDialogTest, ARefusedKeyIsReportedAndNotStored)
{
    user_.TolerateMessages();
    RunKeys([](CDialog& d) {
        Click(d, FkeyDia::IDC_JUMP_RADIO);
        // 900 is above the encoder's limit of 500, so the key is refused.
        TypeInto(&d, FkeyDia::IDC_BLOCK_NO, "900");
        d.PressButton(FkeyDia::IDC_UPDATE);
        EXPECT_EQ(List(d)->GetSingleSelection(), 0) << "the row stays";
        Click(d, FkeyDia::IDC_JUMP_RADIO);
        TypeInto(&d, FkeyDia::IDC_BLOCK_NO, "3");
        d.PressButton(FkeyDia::IDC_UPDATE);
    });
    ASSERT_FALSE(user_.Shown().empty());
    EXPECT_EQ(user_.Shown()[0].caption, CString("Entry is not valid"));
    // The later, valid entry is what got stored, so a refusal leaves the dialog usable.
    DKey* stored = block_->GetLocalKeys()->FindKey(2);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->m_BlockNo.GetValue(), 3);
}

TEST_F(FunctionKeyDialogTest, APanelListsItsOwnKeysAndOtherFunctionsLeaveOutTheRadios)
{
    // A key panel has its own numbering: the 16 keys start at F1, unlike the block's, so row 0 is
    // F1 and row 15 F16.
    DKkey panel;
    panel.m_NumFKeys.SetValue(16);
    panel.m_Station.SetValue(3);
    dialogs_.Expect(FkeyDia::IDD, IDCANCEL, [&panel](CDialog& d) {
        CString type;
        panel.GetTypeName(type);
        EXPECT_EQ(d.GetWindowText(), type + "-Function key");
        ASSERT_EQ(List(d)->GetItemCount(), 16);
        EXPECT_EQ(List(d)->GetItemText(0, 0), CString("F1"));
        EXPECT_EQ(List(d)->GetItemText(15, 0), CString("F16"));
        EXPECT_TRUE(Enabled(d, FkeyDia::IDC_TEXT_STRIP)) << "a panel row has a strip";
        const std::vector<CString> others = [&d] {
            std::vector<CString> texts;
            auto* combo = static_cast<CComboBox*>(d.GetDlgItem(FkeyDia::IDC_OTHER));
            for (int i = 0; i < combo->GetCount(); ++i)
                texts.push_back(combo->GetLBText(i));
            return texts;
        }();
        ASSERT_FALSE(others.empty());
        // These actions have radio buttons of their own, so offering them under the other
        // functions would give two ways to pick one.
        for (int action : {KeyAction::IO, KeyAction::Increment, KeyAction::Decrement, KeyAction::BlockJump,
                           KeyAction::Momentary, KeyAction::Set, KeyAction::Macro}) {
            DKey key;
            key.m_Type.SetValue(action);
            EXPECT_EQ(std::count(others.begin(), others.end(), key.m_Type.GetText()), 0) << action;
        }
        DKey main;
        main.m_Type.SetValue(KeyAction::Main);
        EXPECT_EQ(std::count(others.begin(), others.end(), main.m_Type.GetText()), 1);
        // "Other function" stores the chosen action on the panel.
        Click(d, FkeyDia::IDC_OTHER_RADIO);
        // SelectString searches from the top for an entry that begins with the text.
        static_cast<CComboBox*>(d.GetDlgItem(FkeyDia::IDC_OTHER))->SelectString(-1, main.m_Type.GetText().c_str());
        d.PressButton(FkeyDia::IDC_UPDATE);
    });
    // No block but a panel: this is what switches the dialog to the panel's keys and title.
    FkeyDia(nullptr, &panel).DoModal();
    ASSERT_NE(panel.GetKeys()->FindKey(1), nullptr);
    EXPECT_EQ(panel.GetKeys()->FindKey(1)->m_Type.GetValue(), int(KeyAction::Main));
}

TEST_F(FunctionKeyDialogTest, TheFrontPanelAsksWhatToEdit)
{
    struct Case {
        bool local, global, strip;
        const char* title;
        int defaultId;
    };
    // The default is the local key if there is one, then the global key, then the strip: true,
    // true, true gives the local key, false, true, false the global one. The title mentions the
    // strip when there is one to edit.
    for (const Case& c :
         {Case{true, true, true, "Edit textstrip or function key?", CDiaQStripOrKey::IDC_LOCAL_KEY},
          Case{false, true, false, "Edit global or local function key?", CDiaQStripOrKey::IDC_GLOBAL_KEY},
          Case{false, false, true, "Edit textstrip or function key?", CDiaQStripOrKey::IDC_TEXT_STRIP}}) {
        dialogs_.Expect(CDiaQStripOrKey::IDD, IDCANCEL, [&c](CDialog& d) {
            EXPECT_EQ(d.GetWindowText(), CString(c.title));
            EXPECT_EQ(int(d.GetDefID()), c.defaultId);
            EXPECT_EQ(Enabled(d, CDiaQStripOrKey::IDC_LOCAL_KEY), c.local);
            EXPECT_EQ(Enabled(d, CDiaQStripOrKey::IDC_GLOBAL_KEY), c.global);
            EXPECT_EQ(Enabled(d, CDiaQStripOrKey::IDC_TEXT_STRIP), c.strip);
        });
        ShellPanelModel model;
        EXPECT_EQ(model.AskStripOrKey(c.local, c.global, c.strip), PanelModel::kCancel);
    }

    // A double click on key F3 with its strip: the question, then the
    // local key's dialog on row F3.
    ShellPanelModel model;
    // The model lives on the stack, so the pointer is taken back with nullptr before the test
    // ends.
    SetPanelModel(&model);
    dialogs_.Expect(CDiaQStripOrKey::IDD, IDOK, [](CDialog& d) { d.PressButton(CDiaQStripOrKey::IDC_LOCAL_KEY); });
    dialogs_.Expect(FkeyDia::IDD, IDCANCEL,
                    [](CDialog& d) { EXPECT_EQ(Row(d, List(d)->GetSingleSelection()).substr(0, 3), "F3|"); });
    // 20,20 hits F3, whose strip makes the question necessary. The call returns 1 after both
    // dialogs have closed.
    EXPECT_EQ(painter_.OnDoubleClick(block_, 20, 20), 1);
    SetPanelModel(nullptr);
    EXPECT_EQ(dialogs_.Shown().back(), UINT(FkeyDia::IDD));
}

TEST_F(FunctionKeyDialogTest, TheObjectDispatcherAndTheBlockManagerOpenTheBlocksKeys)
{
    // A local key found by the dispatcher opens the dialog on its row;
    // the block's key field opens the key field dialog.
    FunctionKeyTerminal::keyField = true;
    Store(5, KeyAction::Increment, 4);
    dialogs_.Expect(FkeyDia::IDD, IDCANCEL, [](CDialog& d) {
        EXPECT_EQ(Row(d, List(d)->GetSingleSelection()), "F5|" + TypeText(KeyAction::Increment) + "|4|");
    });
    // Given the key alone, the dispatcher has to find its block and its row: F5 is row 3.
    EXPECT_TRUE(OpenObjectEditor(block_->GetLocalKeys()->FindKey(5), FALSE));
    ASSERT_NE(block_->GetKeyField(), nullptr);
    dialogs_.Expect(DiaKeyField::IDD, IDCANCEL);
    EXPECT_TRUE(OpenObjectEditor(block_->GetKeyField(), FALSE));
    EXPECT_EQ(dialogs_.Shown(), (std::vector<UINT>{FkeyDia::IDD, DiaKeyField::IDD}));

    // Block manager: "&Function keys..." on the selected block.
    GetMainFrame()->SendMessage(WM_COMMAND, ID_VIEW_BLOCK_MANAGER);
    PumpWindowMessages();
    auto* manager = dynamic_cast<CViewBlockDiagram*>(FindView(VIEW_BLOCK_DIAGRAM, 0));
    ASSERT_NE(manager, nullptr);
    BlockNode* node = manager->GetDiagram()->FindNode(1);
    ASSERT_NE(node, nullptr);
    // Set directly in place of a click on the diagram; the command then acts on this block.
    node->m_selected = true;
    dialogs_.Expect(FkeyDia::IDD, IDCANCEL, [](CDialog& d) {
        EXPECT_EQ(d.GetWindowText(), CString("Local function keys"));
        EXPECT_EQ(List(d)->GetSingleSelection(), 0);
    });
    manager->SendMessage(WM_COMMAND, CViewBlockDiagram::ID_FUNCTION_KEYS);
    PumpWindowMessages();
    EXPECT_EQ(dialogs_.Shown().back(), UINT(FkeyDia::IDD));
    // The dispatcher's two dialogs and this one; a further dialog would show up here.
    EXPECT_EQ(dialogs_.Shown().size(), 3u);
}

} // namespace
