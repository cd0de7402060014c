// The keys a line drawn in the block manager makes: a local or global
// function key chosen in the key dialogs, the target's name in the key
// field or as a label group on a graphic block, the display signal where
// keys cannot jump, a touch key with its label; and what deleting such a
// line takes with it.
#include "docmodel/ErrorCodes.h"
#include "ui/editors/CViewBlockDiagram.h"

#include "docmodel/EditionTexts.h"
#include "encoders/TOKey.h"
#include "encoders/TOKeyField.h"
#include "platform/base/Profile.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Frame.h"
#include "platform/ui/MessageLoop.h"
#include "platform/ui/QtWindow.h"
#include "project/DBlock.h"
#include "project/DBlockContainer.h"
#include "project/DGraphicBlock.h"
#include "project/DKey.h"
#include "project/DKeyContainer.h"
#include "project/DProject.h"
#include "screenobjects/DGrGroup.h"
#include "screenobjects/DGrKeyBox.h"
#include "screenobjects/DGrStaticText.h"
#include "screenobjects/DGrTouchKey.h"
#include "screenobjects/DKeyField.h"
#include "terminals/EncoderFactory.h"
#include "terminals/Hardware.h"
#include "terminals/TerminalRegistry.h"
#include "tests/support/FakeClock.h"
#include "tests/support/GraphicTerminal.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TestProject.h"
#include "tests/support/WidgetTest.h"
#include "ui/dialogs/CDiaFKey.h"
#include "ui/dialogs/CDiaSelectFKey.h"
#include "ui/dialogs/DiaKeyField.h"
#include "ui/editors/BlockDiagram.h"
#include "ui/shell/Accessors.h"
#include "ui/shell/CMainFrame.h"
#include "ui/shell/CZPWinDoc.h"
#include "ui/shell/ShellCommands.h"
#include "ui/shell/ViewManager.h"

#include <gtest/gtest.h>
#include <QTest>

#include <vector>

namespace {

// What the model of the next project has.
struct BlockDiagramKeysModel {
    // Read each time a key type is validated, so false makes the key encoder refuse BlockJump and
    // the view has to make an IO key instead.
    bool keysJump = true;
    // False makes the terminal name an encoder class for which this test registers no factory.
    bool keyField = true;
    bool localKeys = true;
    // Size of the global set, which starts at F1; 2 leaves just F1 and F2.
    int globalKeys = 4;
};

// Global keys F1.., local keys F1-F8, key-field keys F3-F8 with labels of
// ten characters, and beside key k on the screen a place at y = 24 k.
class BlockDiagramKeysTerminal : public GraphicTerminal {
public:
    // Static because the registered factory builds terminals without arguments. The constructor
    // reads it, so a test must change it before Open; TearDown puts the defaults back.
    static inline BlockDiagramKeysModel model;

    // First key 3 and six keys, so the key field covers 3 to 3 + 6 - 1 = 8.
    BlockDiagramKeysTerminal() : m_fieldKeys(3, 6, 0)
    {
        // First number and count for the global set, then the same for the local set; a local
        // count of 0 leaves the blocks without function keys of their own.
        SetFunctionKeySets(1, model.globalKeys, 1, model.localKeys ? 8 : 0);
        SetEncoderClass(ENC_Key, "BlockDiagramKeysKey");
        SetEncoderClass(ENC_KeyField, model.keyField ? "BlockDiagramKeysField" : "NoSuchEncoder");
    }
    TKey* GetKeys() override { return &m_fieldKeys; }
    int GetFunctionKeyLabelArea(int key, CRect& area, int& placement) override
    {
        // Key 3 gets top 72 and bottom 92; the label group test expects its group at that y of 72.
        area = CRect(0, 24 * key, 40, 24 * key + 20);
        placement = 1;
        return 1;
    }

private:
    TKey m_fieldKeys;
};

// Key encoder whose only refusal is the jump type, and only while the model says keys cannot jump;
// key numbers and block numbers pass unchecked.
class BlockDiagramKeysKey : public TOKey {
public:
    using TOKey::TOKey;
    int HasBlockNo() override { return 1; }
    int ValidateType(int type) override
    {
        // 0 means accepted. With keysJump false just BlockJump gives an error, so a key of type IO
        // can still be made.
        return type == KeyAction::BlockJump && !BlockDiagramKeysTerminal::model.keysJump ? kErrEntryNotValid : 0;
    }
    int ValidateNumber(int) override { return 0; }
    int ValidateBlockNo(unsigned) override { return 0; }
};

// Reports success for transfers without touching the message, as these tests edit projects and
// send nothing.
class BlockDiagramKeysField : public TOKeyField {
public:
    using TOKeyField::TOKeyField;
    int Write(TransferMessage*, DBase*) override { return 1; }
    int Read(TransferMessage*, DBase*) override { return 1; }
    int GetTextCost() override { return 10; }
};

// Fixture for the key tests. A test first sets the model and terminal options, then calls Open,
// queues the dialogs and answers it expects, and only then drags or sends commands.
class BlockDiagramKeysTest : public ::testing::Test {
protected:
    // Runs once the members are built but before SetUp, so the profile key is set by the time Open
    // starts the program.
    BlockDiagramKeysTest() { SetProfileKey(GetBrandString(18), "Panelforge"); }
    // The options are static and may hold another test's values. A test that needs its own sets
    // them in its body, after this reset and before Open.
    void SetUp() override { GraphicTerminal::options = GraphicTerminal::Options(); }
    void TearDown() override
    {
        // Both are static and outlive the fixture, so a changed model would otherwise reach the
        // next test.
        ProjectTestTerminal::graphicDisplay = 0;
        BlockDiagramKeysTerminal::model = BlockDiagramKeysModel();
    }

    // The program on the model with graphic blocks 0 and 1 (named so) and
    // the block manager open.
    void Open(const char* targetName)
    {
        ProjectTestTerminal::graphicDisplay = 1;
        // These names must match the ones the terminal's constructor gives to SetEncoderClass. The
        // key field factory is registered even when the model has no key field, since the terminal
        // then asks for a different name.
        RegisterEncoderFactory("BlockDiagramKeysKey",
                               [](Terminal* t) -> TObject* { return new BlockDiagramKeysKey(t); });
        RegisterEncoderFactory("BlockDiagramKeysField",
                               [](Terminal* t) -> TObject* { return new BlockDiagramKeysField(t); });
        // Both ids make the test terminal. The lambda captures nothing; the new terminal takes its
        // settings from the static model.
        for (int id : {int(TestProjectEnvironment::kTerminalId), 9})
            TerminalRegistry::RegisterModelClass(
                TerminalRegistry::GetClassNameById(id),
                []() -> std::unique_ptr<Terminal> { return std::make_unique<BlockDiagramKeysTerminal>(); });
        // The ASSERT macros return without a value, so Open has to stay a void function.
        ASSERT_TRUE(run_.Start());
        // Must come before NewProject, which opens the project window on the pending view kind.
        SetPendingViewKind(VIEW_BLOCK_LIST);
        run_.NewProject();
        doc_ = GetActiveChildDocument();
        ASSERT_NE(doc_, nullptr);
        for (unsigned no : {0u, 1u}) {
            // Removed first so that both blocks are made afresh; Block() and the tests rely on
            // them being graphic blocks.
            Blocks()->RemoveBlock(no);
            Blocks()->GetOrCreateBlock(no, 1);
        }
        // Named before the block manager opens, so the diagram is built with the name in place.
        Blocks()->FindBlock(1)->m_Name.FromString(targetName);
        GetMainFrame()->SendMessage(WM_COMMAND, ID_VIEW_BLOCK_MANAGER);
        PumpWindowMessages();
        view_ = dynamic_cast<CViewBlockDiagram*>(FindView(VIEW_BLOCK_DIAGRAM, 0));
        ASSERT_NE(view_, nullptr);
        // A fixed size for the window, because the drags are real mouse events at client points
        // worked out from the nodes.
        view_->GetParentFrame()->MoveWindow(0, 0, 900, 700);
        PumpWindowMessages();
    }

    DBlockContainer* Blocks() { return doc_->GetProject()->GetBlockContainer(); }
    // Null when the block is missing or is not a graphic block.
    DGraphicBlock* Block(unsigned no) { return dynamic_cast<DGraphicBlock*>(Blocks()->FindBlock(no)); }
    BlockDiagram& Diagram() { return *view_->GetDiagram(); }
    QPoint At(CPoint logical)
    {
        const CPoint p = view_->LogicalToClient(logical);
        return QPoint(p.x, p.y);
    }
    // Middle of the node in client coordinates, worked out anew at each call: left 40 and right
    // 100 give a logical x of 70 before the conversion.
    QPoint Centre(BlockNode* node)
    {
        CRect r;
        EXPECT_TRUE(node->GetRect(r));
        return At(CPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2));
    }
    // Draws a line with the mouse. The source is a node, so the global node can be passed too,
    // while the target is a block number. Dialogs come up before this returns, so their Expect
    // calls must precede it.
    void Drag(BlockNode* from, unsigned to)
    {
        QWidget* w = WidgetOf(view_);
        const QPoint a = Centre(from);
        const QPoint b = Centre(Diagram().FindNode(to));
        QTest::mousePress(w, Qt::LeftButton, {}, a);
        // A stop halfway gives the view a move with the button down before the pointer reaches the
        // target.
        QTest::mouseMove(w, (a + b) / 2);
        QTest::mouseMove(w, b);
        QTest::mouseRelease(w, Qt::LeftButton, {}, b);
        PumpWindowMessages();
    }
    void Command(UINT id)
    {
        GetMainFrame()->SendMessage(WM_COMMAND, id);
        PumpWindowMessages();
    }
    // First line with this kind and these ends, or null. In these tests kind 2 is a local function
    // key's jump and kind 4 a touch key's. The diagram owns the result, so look it up again after
    // a change.
    BlockReference* Line(int kind, unsigned from, unsigned to)
    {
        for (const auto& r : Diagram().m_references)
            if (r->m_kind == kind && r->m_from == from && r->m_to == to)
                return r.get();
        return nullptr;
    }
    // The line selected alone, then Delete answered Yes.
    void DeleteLine(BlockReference* line)
    {
        // Other selected items would be deleted along with the line, so the selection is emptied
        // first.
        view_->ClearSelection();
        line->m_selected = true;
        // Queued before the command, because the question is asked while the command runs. The
        // caller must not use the line pointer afterwards.
        user_.Answer(IDYES);
        Command(CViewBlockDiagram::ID_DELETE);
    }
    // The block number is not checked against the project, so a jump to a block that does not
    // exist can be made too.
    static DKey JumpTo(int no, int block)
    {
        DKey key(no);
        key.m_Type.SetValue(KeyAction::BlockJump);
        key.m_BlockNo.SetValue(block);
        return key;
    }
    static bool Enabled(CDialog& d, int id) { return d.GetDlgItem(id)->IsWindowEnabled() != FALSE; }

    // Members are destroyed in reverse order, so the program run ends while the environment and
    // the clock still exist.
    FakeClock clock_;
    TestProjectEnvironment env_;
    ProgramRun run_;
    ScriptedUser user_;
    ScriptedDialogs dialogs_;
    // Neither pointer owns its object; both stay null until Open has found the document and the
    // view.
    CZPWinDoc* doc_ = nullptr;
    CViewBlockDiagram* view_ = nullptr;
};

TEST_F(BlockDiagramKeysTest, APointerLineFromABlockWithFreeKeysMakesTheChosenKeyAndItsKeyField)
{
    Open("FILL TANK LEVEL");
    using Local = CDiaSelectFKeyLocal;
    DKeyContainer* keys = Block(0)->GetLocalKeys();
    ASSERT_NE(keys, nullptr);
    // Block 9 does not exist, which gives the missing block text in the dialog; key 2 points at
    // block 1. With both taken, F3 is the first free key.
    keys->SetKey(1, JumpTo(1, 9));
    keys->SetKey(2, JumpTo(2, 1));
    // The keys were set behind the view's back, so it is told that block 0 changed.
    BlockNumberHint hint(0);
    UpdateActiveDocViews(nullptr, HINT_BLOCK_REPLACED, &hint);

    dialogs_.Expect(Local::IDD, IDOK, [](CDialog& d) {
        // Keys in use say what they do and cannot be chosen; so do keys
        // outside the block's set.
        EXPECT_FALSE(Enabled(d, Local::IDC_FIRST_KEY));
        // Button IDC_FIRST_KEY + n stands for key n + 1, so + 1 is F2, + 2 is F3 and + 8 is F9.
        EXPECT_NE(d.GetDlgItemText(Local::IDC_FIRST_KEY).Find("*** MISSING BLOCK ***"), -1);
        EXPECT_EQ(d.GetDlgItemText(Local::IDC_FIRST_KEY).Find('\t'), -1);
        EXPECT_FALSE(Enabled(d, Local::IDC_FIRST_KEY + 1));
        EXPECT_NE(d.GetDlgItemText(Local::IDC_FIRST_KEY + 1).Find("FILL TANK LEVEL"), -1);
        // The local set ends at F8, so F9 is disabled and shows its bare name.
        EXPECT_FALSE(Enabled(d, Local::IDC_FIRST_KEY + 8));
        EXPECT_EQ(d.GetDlgItemText(Local::IDC_FIRST_KEY + 8), CString("F9"));
        EXPECT_TRUE(d.IsDlgButtonChecked(Local::IDC_FIRST_KEY + 2));
        // The offer stands because key 3 lies in the key field's range of 3 to 8.
        EXPECT_TRUE(Enabled(d, Local::IDC_INSERT_KEY_FIELD));
        EXPECT_TRUE(d.IsDlgButtonChecked(Local::IDC_INSERT_KEY_FIELD));
        EXPECT_EQ(d.GetDlgItemText(Local::IDC_TEXT), CString("FILL TANK LEVEL"));
    });
    Drag(Diagram().FindNode(0), 1);
    ASSERT_EQ(dialogs_.Shown().size(), 1u);
    DKey* made = keys->FindKey(3);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->m_Type.GetValue(), int(KeyAction::BlockJump));
    EXPECT_EQ(int(made->m_BlockNo.GetValue()), 1);
    EXPECT_NE(Line(2, 0, 1), nullptr);
    // Too long for one label: split at the blank.
    DKeyField* field = Block(0)->GetKeyField();
    ASSERT_NE(field, nullptr);
    // The 15 characters exceed a label's ten, so the field grows to two rows. Index 0 belongs to
    // key 3, the first key of the field.
    EXPECT_EQ(field->m_Size.GetValue(), 2u);
    EXPECT_EQ(field->m_Upper[0].GetText(), CString("FILL TANK"));
    EXPECT_EQ(field->m_Lower[0].GetText(), CString("LEVEL"));
    EXPECT_TRUE(doc_->IsModified());

    // The block's keys and key field from the context menu's commands.
    QTest::mouseClick(WidgetOf(view_), Qt::LeftButton, {}, Centre(Diagram().FindNode(0)));
    // Cancelled at once: it matters only that each command opens its dialog for the clicked block,
    // making three with the one from the drag.
    dialogs_.Expect(CDiaFKey::IDD, IDCANCEL);
    Command(CViewBlockDiagram::ID_FUNCTION_KEYS);
    dialogs_.Expect(DiaKeyField::IDD, IDCANCEL);
    Command(CViewBlockDiagram::ID_KEY_FIELDS);
    EXPECT_EQ(dialogs_.Shown().size(), 3u);
}

TEST_F(BlockDiagramKeysTest, AKeyFieldTextTooLongForOneLabelIsSplitAtItsLastBlank)
{
    Open("Tank");
    struct Case {
        const char* text;
        unsigned size;
        const char* upper;
        const char* lower;
    };
    // Labels hold ten characters.
    const Case cases[] = {{"PUMP", 1, "", "PUMP"},
                          {"FILL TANK LEVEL", 2, "FILL TANK", "LEVEL"},
                          {"ONE TWOTHREEFOUR", 2, "ONE", "TWOTHREEFO"},
                          {"ABCDEFGHIJKLMN", 2, "ABCDEFGHIJ", "KLMN"}};
    // PUMP fits and stays in the lower row. ONE TWOTHREEFOUR splits at its blank and the 12
    // letters left are cut to ten. The 14 letters without a blank are cut after the tenth, leaving
    // KLMN.
    for (const Case& c : cases) {
        DKeyField* field = Block(0)->GetKeyField();
        // Clears the previous case's labels and goes back to one row, so that a size of 2 can only
        // come from this insertion.
        field->Reset();
        field->m_Size.SetValue(1);
        // Called directly, without a dialog. Key 4 is the second key of the field, hence index 1
        // in the checks.
        view_->InsertKeyField(Diagram().FindNode(0), Diagram().FindNode(1), 4, c.text, CStringW());
        EXPECT_EQ(field->m_Size.GetValue(), c.size) << c.text;
        EXPECT_EQ(field->m_Upper[1].GetText(), CString(c.upper)) << c.text;
        EXPECT_EQ(field->m_Lower[1].GetText(), CString(c.lower)) << c.text;
    }
}

TEST_F(BlockDiagramKeysTest, WithoutAKeyFieldAGraphicBlockLabelsTheKeyAndDeletingTheLineTakesTheLabel)
{
    // Set before Open, since the terminal's constructor picks the encoder name from it.
    BlockDiagramKeysTerminal::model.keyField = false;
    Open("Tank level high");
    dialogs_.Expect(CDiaSelectFKeyLocal::IDD, IDOK, [](CDialog& d) {
        // The choice is offered even without a key field, because a graphic block can carry the
        // label itself.
        EXPECT_TRUE(Enabled(d, CDiaSelectFKeyLocal::IDC_INSERT_KEY_FIELD));
        EXPECT_TRUE(d.IsDlgButtonChecked(CDiaSelectFKeyLocal::IDC_FIRST_KEY + 2));
    });
    Drag(Diagram().FindNode(0), 1);
    POSITION p;
    auto* group = dynamic_cast<DGrGroup*>(Block(0)->GetFirst(p));
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->m_Name.GetText(), CString("BDiaKFld_F3"));
    std::vector<CString> lines;
    int boxes = 0;
    for (DGrObject* o = group->GetFirstObject(p); o; o = group->GetNextObject(p)) {
        if (auto* text = dynamic_cast<DGrStaticText*>(o))
            lines.push_back(text->m_Text.GetText());
        boxes += dynamic_cast<DGrKeyBox*>(o) ? 1 : 0;
    }
    // The label has one text object per word, in reading order.
    EXPECT_EQ(lines, (std::vector<CString>{"Tank", "level", "high"}));
    EXPECT_EQ(boxes, 1);
    // Beside key 3, widened for its longest word.
    EXPECT_EQ(group->GetY(), 72);
    // At least 40 + 40 + 20 = 100, where the first 40 is the width of the key's label area and the
    // 5 counts the letters of "level".
    EXPECT_GE(group->GetWidth(), 40 + 5 * 8 + 20);

    BlockReference* line = Line(2, 0, 1);
    ASSERT_NE(line, nullptr);
    DeleteLine(line);
    // Deleting the line must take the key, the whole label group and the reference itself.
    EXPECT_EQ(Block(0)->GetLocalKeys()->FindKey(3), nullptr);
    EXPECT_EQ(Block(0)->GetCount(), 0);
    EXPECT_EQ(Line(2, 0, 1), nullptr);
}

TEST_F(BlockDiagramKeysTest, KeysThatCannotJumpSetTheTargetsDisplaySignalAskedFirst)
{
    BlockDiagramKeysTerminal::model.keysJump = false;
    Open("Tank");
    DKeyContainer* keys = Block(0)->GetLocalKeys();
    // Cancel in the signal dialog: no key.
    dialogs_.Expect(CDiaSelectFKeyLocal::IDD, IDOK);
    // An address is typed before Cancel, to show that it does not reach block 1.
    dialogs_.Expect(CDiaSelectFKeyIO::IDD, IDCANCEL, [](CDialog& d) {
        EXPECT_EQ(d.GetWindowText(), CString("Select display I/O for block reference"));
        TypeInto(&d, CDiaSelectFKeyIO::IDC_ADDRESS, "M5");
    });
    Drag(Diagram().FindNode(0), 1);
    EXPECT_EQ(keys->FindKey(3), nullptr);
    EXPECT_TRUE(Block(1)->m_IODisplay.IsEmpty());
    // An empty signal is refused.
    dialogs_.Expect(CDiaSelectFKeyLocal::IDD, IDOK);
    // OK with nothing typed brings up the error message, for which the answer below is queued.
    dialogs_.Expect(CDiaSelectFKeyIO::IDD, IDOK);
    user_.Answer(IDOK);
    Drag(Diagram().FindNode(0), 1);
    ASSERT_EQ(user_.Shown().size(), 1u);
    EXPECT_EQ(user_.Shown()[0].text, CString("Undefined validation error."));
    EXPECT_EQ(keys->FindKey(3), nullptr);
    // A signal given: the block keeps it and the key sets it.
    dialogs_.Expect(CDiaSelectFKeyLocal::IDD, IDOK);
    dialogs_.Expect(CDiaSelectFKeyIO::IDD, IDOK, [](CDialog& d) { TypeInto(&d, CDiaSelectFKeyIO::IDC_ADDRESS, "M5"); });
    Drag(Diagram().FindNode(0), 1);
    EXPECT_EQ(Block(1)->m_IODisplay.GetText(), CString("M5"));
    DKey* made = keys->FindKey(3);
    ASSERT_NE(made, nullptr);
    // The key sets the signal M5 rather than naming a block, as the encoder refuses BlockJump.
    EXPECT_EQ(made->m_Type.GetValue(), int(KeyAction::IO));
    EXPECT_EQ(made->m_IO.GetText(), CString("M5"));
    // With the signal there, the next key asks no more.
    dialogs_.Expect(CDiaSelectFKeyLocal::IDD, IDOK);
    // Only the key dialog is queued, as block 1 now has M5. F3 is taken by the key just made, so
    // F4 is chosen.
    Drag(Diagram().FindNode(0), 1);
    EXPECT_NE(keys->FindKey(4), nullptr);
}

TEST_F(BlockDiagramKeysTest, TheGlobalNodeMakesAGlobalKeyOnlyWhileOneIsFree)
{
    BlockDiagramKeysTerminal::model.globalKeys = 2;
    Open("Tank");
    DKeyContainer* keys = doc_->GetProject()->GetKeyContainer();
    // Both keys point at block 0, so a key wrongly redirected to block 1 by the drag would show in
    // its block number.
    keys->SetKey(1, JumpTo(1, 0));
    keys->SetKey(2, JumpTo(2, 0));
    UpdateActiveDocViews(nullptr, HINT_REFRESH, nullptr);
    // The set is full: nothing, and no dialog.
    Drag(Diagram().m_globalNode, 1);
    EXPECT_TRUE(dialogs_.Shown().empty());
    EXPECT_EQ(keys->FindKey(2)->m_BlockNo.GetValue(), 0);

    keys->RemoveByNumber(2);
    // The view has to learn that key 2 is free again before the next drag.
    UpdateActiveDocViews(nullptr, HINT_REFRESH, nullptr);
    dialogs_.Expect(CDiaSelectFKeyGlobal::IDD, IDOK, [](CDialog& d) {
        EXPECT_FALSE(Enabled(d, CDiaSelectFKeyGlobal::IDC_FIRST_KEY));
        EXPECT_TRUE(d.IsDlgButtonChecked(CDiaSelectFKeyGlobal::IDC_FIRST_KEY + 1));
        EXPECT_TRUE(Enabled(d, IDOK));
    });
    Drag(Diagram().m_globalNode, 1);
    ASSERT_NE(keys->FindKey(2), nullptr);
    EXPECT_EQ(int(keys->FindKey(2)->m_BlockNo.GetValue()), 1);
    // Searched by source node, as Line() compares block numbers. Key 1 also starts at the global
    // node but leads to block 0, so only the new line matches.
    BlockReference* line = nullptr;
    for (const auto& r : Diagram().m_references)
        line = r->m_fromNode == Diagram().m_globalNode && r->m_to == 1 ? r.get() : line;
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(CViewBlockDiagram::GetReferenceText(line), CString("Global F2 block jump to graphic block 1 (Tank)"));
}

TEST_F(BlockDiagramKeysTest, EveryKeyInUseLeavesNothingToChoose)
{
    BlockDiagramKeysTerminal::model.globalKeys = 2;
    Open("Tank");
    DKeyContainer* keys = doc_->GetProject()->GetKeyContainer();
    keys->SetKey(1, JumpTo(1, 0));
    keys->SetKey(2, JumpTo(2, 0));
    // Built directly, because a drag from the global node opens no dialog while the set is full.
    CDiaSelectFKeyGlobal dialog(doc_->GetProject(), Block(1), doc_->GetProject()->GetTerminal(), view_);
    // With OK disabled, the scripted OK cannot end the dialog with IDOK.
    dialogs_.Expect(CDiaSelectFKeyGlobal::IDD, IDOK, [](CDialog& d) { EXPECT_FALSE(Enabled(d, IDOK)); });
    EXPECT_NE(dialog.DoModal(), IDOK);
}

TEST_F(BlockDiagramKeysTest, ATouchKeyJumpIsAGroupThatGoesWhenItsLineIsDeleted)
{
    // Without local function keys and with touch keys allowed, the drag has to make a touch key.
    BlockDiagramKeysTerminal::model.localKeys = false;
    GraphicTerminal::options.textObjects = false;
    GraphicTerminal::options.touchKeys = true;
    Open("Pumps");
    Drag(Diagram().FindNode(0), 1);
    POSITION p;
    auto* group = dynamic_cast<DGrGroup*>(Block(0)->GetFirst(p));
    ASSERT_NE(group, nullptr);
    DGrTouchKey* key = nullptr;
    DGrStaticText* label = nullptr;
    // Keeps the first touch key and the first text found in the group, whatever their order.
    for (DGrObject* o = group->GetFirstObject(p); o; o = group->GetNextObject(p)) {
        key = key ? key : dynamic_cast<DGrTouchKey*>(o);
        label = label ? label : dynamic_cast<DGrStaticText*>(o);
    }
    ASSERT_NE(key, nullptr);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(key->m_Type.GetValue(), int(TouchKeyAction::BlockJump));
    EXPECT_EQ(int(key->m_BlockNo.GetValue()), 1);
    EXPECT_EQ(label->m_Text.GetText(), CString("Pumps"));
    EXPECT_EQ(group->GetX(), 0);
    EXPECT_EQ(group->GetY(), 0);
    BlockReference* line = Line(4, 0, 1);
    ASSERT_NE(line, nullptr);
    // The key goes out of its group, and the label left alone with it.
    DeleteLine(line);
    // A count of 0 shows that neither the key, its label nor an empty group stays in the block.
    EXPECT_EQ(Block(0)->GetCount(), 0);
    EXPECT_EQ(Line(4, 0, 1), nullptr);
}

} // namespace
