// The macro editor and the macro event dialog on a project of a model with
// macros: the event labels, the button and drop rules of full macros and
// macros that end with a jump, renumbering on delete, insert and drag and
// drop, the clipboard keys, the macro numbers and names, OK writing the
// tree order and Cancel leaving the project, and a macro made by the user
// from the Functions menu that survives saving and opening the project;
// on a test terminal, the "Grouped" event and a terminal without I/O events.
#include "docmodel/EditionTexts.h"
#include "docmodel/ErrorCodes.h"
#include "encoders/TOMacro.h"
#include "platform/base/CLocale.h"
#include "platform/base/Profile.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/Frame.h"
#include "platform/ui/MessageLoop.h"
#include "platform/ui/QtWindow.h"
#include "project/DBlock.h"
#include "project/DBlockContainer.h"
#include "project/DMacro.h"
#include "project/DProject.h"
#include "terminals/EncoderFactory.h"
#include "tests/support/FakeClock.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TestProject.h"
#include "tests/support/WidgetTest.h"
#include "ui/dialogs/CDiaMacro.h"
#include "ui/dialogs/CDiaMacroEvent.h"
#include "ui/shell/Accessors.h"
#include "ui/shell/CMainFrame.h"
#include "ui/shell/CZPWinDoc.h"
#include "ui/shell/ShellCommands.h"

#include <QComboBox>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using MD = CDiaMacro;
using ME = CDiaMacroEvent;

// Drives the macro editor through its tree, buttons, keys and mouse, and compares what the tree
// shows with what the project holds. Tests fill the project with AddMacro and then call Open,
// since the editor builds its tree from the macros present at that time. Edits stay in the editor
// until OK writes them back, so Steps, Labels and RootLabels read the tree while Macros() reads
// the project. Some tests run the event dialog alone, without the editor. A second fixture further
// down, MacroEventTest, swaps in a test terminal with its own step encoder to reach event choices
// the first model does not offer.
class MacroEditorTest : public ::testing::Test {
protected:
    // The constructor body runs before SetUp, so the profile entry written there already goes
    // under this key.
    MacroEditorTest() { SetProfileKey(GetBrandString(18), "Panelforge"); }
    void SetUp() override
    {
        ASSERT_TRUE(run_.Start());
        ASSERT_TRUE(WriteProfileString("General", "Terminal", "VOXK700_600"));
        TestProjectEnvironment::Selection().WriteDefault();
        run_.NewProject();
        doc_ = GetActiveChildDocument();
        ASSERT_NE(doc_, nullptr);
        // Without a macro key encoder the tests have nothing to work on. A fatal failure in SetUp
        // makes the framework skip the test body.
        ASSERT_NE(DMacroKey::GetMacroKeyEncoder(), nullptr) << "the model runs macros";
    }
    // Runs before the members are destroyed, so the editor's window goes while the program is
    // still up. Tests that never call Open leave editor_ null, hence the first check. Deferred
    // deletes are flushed last, after the editor object itself is gone.
    void TearDown() override
    {
        if (editor_ && editor_->IsWindow())
            editor_->DestroyWindow();
        editor_.reset();
        FlushDeferredDeletes();
    }

    // Goes through doc_ on each call, so once a test points doc_ at a reopened document this
    // returns the macros of that one.
    DMacrosContainer& Macros() { return *doc_->GetProject()->GetMacrosContainer(); }
    // Builds a step with an address and an event type but sets no number; the caller sets m_No
    // before adding it.
    static DMacroKey IoStep(const char* address, int type = KeyType::Momentary)
    {
        DMacroKey step;
        step.m_Type.SetValue(KeyAction::IO);
        step.m_IOEventType.SetValue(type);
        step.m_IO.SetAddress(address);
        return step;
    }
    static DMacroKey JumpStep(int block)
    {
        DMacroKey step;
        step.m_Type.SetValue(KeyAction::BlockJump);
        step.m_BlockNo.SetValue(block);
        return step;
    }
    // A macro of the project with steps on D0, D1 ... (numbered 1..count),
    // the last one a jump to block 2 with endsWithJump.
    DMacroEventContainer* AddMacro(const char* name, int no, int count, bool endsWithJump = false)
    {
        // The macro is put together locally and copied into the project at the end. The returned
        // pointer is the project's copy, to which a test can add further steps.
        DMacroEventContainer macro;
        macro.m_Name.SetText(name);
        macro.m_No.SetValue(no);
        for (int i = 1; i <= count; ++i) {
            // With count 3 and endsWithJump the steps are D0, D1 and a jump, numbered 1 to 3. A
            // count of 0 skips the loop and gives a macro without steps.
            DMacroKey step = endsWithJump && i == count ? JumpStep(2) : IoStep(CFormat("D%d", i - 1).c_str());
            step.m_No.SetValue(i);
            macro.AddStepCopy(step);
        }
        return Macros().AddCopy(macro);
    }
    // Create returns while the dialog stays open, which lets the test work on it step by step.
    // Macros have to be in the project before this call to appear in the tree.
    void Open()
    {
        editor_ = std::make_unique<MD>();
        ASSERT_TRUE(editor_->Create(MD::IDD));
        ActivateDialog(editor_.get());
    }
    CDragDropTreeCtrl& Tree() { return editor_->GetTree(); }
    // Macros are the top-level items, so the walk starts at the root item and follows its
    // siblings. An index past the last macro gives null.
    HTREEITEM MacroItem(int index)
    {
        HTREEITEM m = Tree().GetRootItem();
        for (int i = 0; m && i < index; ++i)
            m = Tree().GetNextSiblingItem(m);
        return m;
    }
    // The index counts from 0 although events are numbered from 1: index 2 is the event numbered
    // 3. Null comes back when the macro has fewer events.
    HTREEITEM EventItem(HTREEITEM macro, int index)
    {
        HTREEITEM e = Tree().GetChildItem(macro);
        for (int i = 0; e && i < index; ++i)
            e = Tree().GetNextSiblingItem(e);
        return e;
    }
    std::vector<std::string> Labels(HTREEITEM macro)
    {
        std::vector<std::string> out;
        for (HTREEITEM e = Tree().GetChildItem(macro); e; e = Tree().GetNextSiblingItem(e))
            out.push_back(std::string(Tree().GetItemText(e).c_str()));
        return out;
    }
    // The addresses of a macro's events in tree order, with their numbers.
    std::vector<std::string> Steps(HTREEITEM macro)
    {
        // Number and address come from the event object and not from its label, so a stale label
        // cannot hide a wrong renumbering. A list may read "1:D0", "2:D1", "3:jump".
        std::vector<std::string> out;
        for (HTREEITEM e = Tree().GetChildItem(macro); e; e = Tree().GetNextSiblingItem(e)) {
            DMacroKey* key = editor_->GetEvent(e);
            out.push_back(std::to_string(key->GetNo()) + ":" +
                          (key->m_Type.GetValue() == KeyAction::BlockJump ? std::string("jump")
                                                                          : std::string(key->m_IO.GetAddress())));
        }
        return out;
    }
    std::vector<std::string> RootLabels()
    {
        std::vector<std::string> out;
        for (HTREEITEM m = Tree().GetRootItem(); m; m = Tree().GetNextSiblingItem(m))
            out.push_back(std::string(Tree().GetItemText(m).c_str()));
        return out;
    }
    bool Enabled(int id) { return editor_->GetDlgItem(id)->IsWindowEnabled() != FALSE; }
    // Keys and mouse events are sent to the Qt widget behind the tree control, the way real input
    // reaches it.
    QTreeWidget* TreeWidget() { return qobject_cast<QTreeWidget*>(WidgetOf(&Tree())); }
    // The middle of the label's rectangle, without the rest of the row. A label from 40 to 100
    // across gives x = 70. EXPECT is used because a function that returns a value cannot hold an
    // ASSERT.
    QPoint Centre(HTREEITEM item)
    {
        CRect r;
        EXPECT_TRUE(Tree().GetItemRect(item, &r, TRUE));
        return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    // The user drags one item onto another with the left button.
    void Drag(HTREEITEM from, HTREEITEM onto, Qt::KeyboardModifiers keys = {})
    {
        // Both macros are opened first, since an event inside a collapsed macro has no place on
        // screen to press or drop on.
        for (HTREEITEM item : {from, onto})
            Tree().Expand(editor_->GetMacroItem(item), TVE_EXPAND);
        QWidget* viewport = TreeWidget()->viewport();
        // The points are taken after both macros are open, because expanding one moves the rows
        // below it.
        const QPoint start = Centre(from);
        const QPoint end = Centre(onto);
        QTest::mousePress(viewport, Qt::LeftButton, {}, start);
        // A short move away from the press point starts the drag before the pointer goes to the
        // target.
        QTest::mouseMove(viewport, start + QPoint(0, 12));
        QTest::mouseMove(viewport, end);
        // The modifier keys go with the release alone, so Ctrl counts at the moment of the drop
        // and not at the press.
        QTest::mouseRelease(viewport, Qt::LeftButton, keys, end);
    }

    // The clock is built first and destroyed last, around the program run; editor_ comes last, so
    // it would be the first to go.
    FakeClock clock_;
    TestProjectEnvironment env_;
    ProgramRun run_;
    ScriptedUser user_;
    CZPWinDoc* doc_ = nullptr;
    std::unique_ptr<MD> editor_;
};

} // namespace

TEST_F(MacroEditorTest, EventLabelsNumberAndDescribeTheEvents)
{
    // The macro starts without steps and gets its two by hand, because AddMacro can make neither
    // address D100 nor a jump to block 9.
    DMacroEventContainer* macro = AddMacro("START", 0, 0);
    DMacroKey io = IoStep("D100");
    io.m_No.SetValue(1);
    macro->AddStepCopy(io);
    DMacroKey jump = JumpStep(9);
    jump.m_No.SetValue(2);
    macro->AddStepCopy(jump);
    Open();
    // The number is padded to a fixed width in front of the text. The new project has no block 9,
    // so the jump's label says that the block is missing.
    EXPECT_EQ(Labels(MacroItem(0)),
              (std::vector<std::string>{"  1   I/O Momentary D100Speed",
                                        "  2   Jump to specified block 9 *** MISSING BLOCK ***"}));
    // Starting from -1, which is no image index, keeps an unfilled result from passing as a match.
    int image = -1, selected = -1;
    ASSERT_TRUE(Tree().GetItemImage(MacroItem(0), image, selected));
    EXPECT_EQ(image, MD::kMacroImage);
    ASSERT_TRUE(Tree().GetItemImage(EventItem(MacroItem(0), 0), image, selected));
    EXPECT_EQ(image, MD::kEventImage);
    EXPECT_EQ(selected, MD::kEventImage);
}

TEST_F(MacroEditorTest, FullMacrosAndJumpsLimitTheButtonsAndTheDrops)
{
    // Eight events fill a macro. The second macro has room left but ends with a jump, and the
    // third has room and no jump, so each rule can be seen apart from the other.
    AddMacro("A_FULL", 0, 8);
    AddMacro("B_JUMP", 1, 3, true);
    AddMacro("C_TWO", 2, 2);
    Open();
    HTREEITEM full = MacroItem(0), jumping = MacroItem(1), two = MacroItem(2);
    ASSERT_EQ(RootLabels(), (std::vector<std::string>{"A_FULL", "B_JUMP", "C_TWO"}));
    EXPECT_FALSE(Enabled(MD::IDC_INSERT_EVENT)) << "nothing selected";
    EXPECT_TRUE(Enabled(MD::IDC_DELETE));

    struct Case {
        HTREEITEM select;
        bool insert;
        bool append;
    };
    // A full macro refuses both buttons, also when one of its events is selected. A jump has to
    // stay last, so its macro still takes an insert before it but no append after it.
    const Case buttons[] = {
        {full, false, false}, {EventItem(full, 3), false, false}, {jumping, true, false}, {two, true, true}};
    for (const Case& c : buttons) {
        Tree().SelectItem(c.select);
        EXPECT_EQ(Enabled(MD::IDC_INSERT_EVENT), c.insert) << Tree().GetItemText(c.select).c_str();
        EXPECT_EQ(Enabled(MD::IDC_APPEND_EVENT), c.append) << Tree().GetItemText(c.select).c_str();
        EXPECT_TRUE(Enabled(MD::IDC_EDIT));
    }

    struct Drop {
        const char* name;
        HTREEITEM source;
        HTREEITEM target;
        bool allowed;
    };
    // An event lands behind the event it is dropped on. Nothing may therefore go onto a jump, and
    // a jump may not go behind the first event of its own macro. A move inside a full macro keeps
    // the count at 8 and is allowed, while one from another macro would make 9. The jump dropped
    // on the last event of C_TWO ends up last there.
    const Drop drops[] = {
        {"onto a jump", EventItem(two, 0), EventItem(jumping, 2), false},
        {"a jump into its own macro", EventItem(jumping, 2), EventItem(jumping, 0), false},
        {"from another macro into a full one", EventItem(two, 0), EventItem(full, 2), false},
        {"inside a full macro", EventItem(full, 0), EventItem(full, 5), true},
        {"a jump into a macro without one", EventItem(jumping, 2), EventItem(two, 1), true},
        {"onto a macro", EventItem(two, 1), jumping, true},
    };
    // CanDrop answers without moving anything, so the item handles in the table stay good from one
    // case to the next.
    for (const Drop& d : drops)
        EXPECT_EQ(editor_->CanDrop(d.source, d.target), d.allowed) << d.name;

    // "&Insert event" on the macro that ends with a jump: no jump offered; a
    // non-jump inserted with the macro selected becomes event 1.
    Tree().SelectItem(jumping);
    ScriptedDialogs dialogs;
    // Starts as true, so the check below fails if the dialog never opens and the script never
    // runs.
    bool jumpOffered = true;
    dialogs.Expect(ME::IDD, IDOK, [&](CDialog& d) {
        jumpOffered =
            d.GetDlgItem(ME::IDC_JUMP_RADIO)->IsWindowEnabled() || d.GetDlgItem(ME::IDC_BLOCK_NO)->IsWindowEnabled();
        TypeInto(&d, ME::IDC_ADDRESS, "M7");
        // Tells the dialog that the address field has lost the focus, as it would when a user
        // leaves it. The low word of WPARAM is the control and the high word the notification.
        d.SendMessage(WM_COMMAND, WPARAM(UINT(ME::IDC_ADDRESS) | (UINT(EN_KILLFOCUS) << 16)),
                      LPARAM(d.GetDlgItem(ME::IDC_ADDRESS)->GetSafeHwnd()));
    });
    editor_->PressButton(MD::IDC_INSERT_EVENT);
    EXPECT_FALSE(jumpOffered);
    // The new event goes in as 1 and the others move up by one, which takes the jump from 3 to 4
    // and keeps it last.
    EXPECT_EQ(Steps(jumping), (std::vector<std::string>{"1:M7", "2:D0", "3:D1", "4:jump"}));
    EXPECT_EQ(Tree().GetSelectedItem(), jumping) << "the macro stays selected";
}

TEST_F(MacroEditorTest, DeletingAnEventRenumbersTheLaterOnes)
{
    AddMacro("M", 0, 5);
    Open();
    HTREEITEM macro = MacroItem(0);
    // Index 1 is the event numbered 2, with address D1. Once it is gone D2 takes number 2, and D3
    // and D4 follow as 3 and 4.
    Tree().SelectItem(EventItem(macro, 1));
    editor_->PressButton(MD::IDC_DELETE);
    EXPECT_EQ(Steps(macro), (std::vector<std::string>{"1:D0", "2:D2", "3:D3", "4:D4"}));
    // The first six characters of a label hold the number, so this shows that the text was renewed
    // along with the event's own number.
    EXPECT_EQ(Labels(macro)[1].substr(0, 6), "  2   ");
    EXPECT_TRUE(editor_->IsDirty());
    // The Delete key on a macro removes it with its events.
    Tree().SelectItem(macro);
    QTest::keyClick(TreeWidget(), Qt::Key_Delete);
    EXPECT_TRUE(RootLabels().empty());
}

TEST_F(MacroEditorTest, DraggingMovesOrWithCtrlCopiesAnEventAfterTheTarget)
{
    AddMacro("M", 0, 4);
    Open();
    HTREEITEM macro = MacroItem(0);
    // D0 leaves the first place and goes in behind D2: D0 D1 D2 D3 becomes D1 D2 D0 D3, numbered
    // afresh from 1.
    Drag(EventItem(macro, 0), EventItem(macro, 2));
    EXPECT_EQ(Steps(macro), (std::vector<std::string>{"1:D1", "2:D2", "3:D0", "4:D3"}));
    EXPECT_FALSE(Tree().IsDragging());

    Drag(EventItem(macro, 2), EventItem(macro, 2));
    EXPECT_EQ(Steps(macro), (std::vector<std::string>{"1:D1", "2:D2", "3:D0", "4:D3"})) << "dropped on itself";

    // With Ctrl the original stays. D1 is copied behind D0, which makes five events, and D3 moves
    // from number 4 to 5.
    Drag(EventItem(macro, 0), EventItem(macro, 2), Qt::ControlModifier);
    EXPECT_EQ(Steps(macro), (std::vector<std::string>{"1:D1", "2:D2", "3:D0", "4:D1", "5:D3"}));
}

TEST_F(MacroEditorTest, NothingIsDroppedOnAJumpNorCopiedIntoAFullMacro)
{
    AddMacro("A_FULL", 0, 8);
    AddMacro("B_JUMP", 1, 2, true);
    Open();
    HTREEITEM full = MacroItem(0), jumping = MacroItem(1);
    Tree().Expand(full, TVE_EXPAND);
    Tree().Expand(jumping, TVE_EXPAND);
    // Refused drops are counted as beeps from this starting value, so earlier beeps do not matter.
    const unsigned long beeps = GetMessageBeepCount();
    // D0 would land behind the jump, so the drop is refused: the order stays, one beep sounds and
    // the selection returns to the dragged event.
    Drag(EventItem(jumping, 0), EventItem(jumping, 1));
    EXPECT_EQ(Steps(jumping), (std::vector<std::string>{"1:D0", "2:jump"}));
    EXPECT_EQ(GetMessageBeepCount(), beeps + 1);
    EXPECT_EQ(Tree().GetSelectedItem(), EventItem(jumping, 0)) << "the dragged event is selected again";

    // A copy inside the full macro would be its ninth event.
    Drag(EventItem(full, 0), EventItem(full, 3), Qt::ControlModifier);
    EXPECT_EQ(Steps(full).size(), 8u);
    EXPECT_EQ(GetMessageBeepCount(), beeps + 2);
    // Moving inside it is fine.
    Drag(EventItem(full, 0), EventItem(full, 3));
    EXPECT_EQ(Steps(full), (std::vector<std::string>{"1:D1", "2:D2", "3:D3", "4:D0", "5:D4", "6:D5", "7:D6", "8:D7"}));
}

TEST_F(MacroEditorTest, PastedMacrosTakeAFreeNumberAndANumberedName)
{
    AddMacro("A_VERY_LONG_MACRO_NAME_OF_40_CHARACTERS__", 0, 2);
    AddMacro("B", 1, 0);
    AddMacro("C", 3, 1);
    Open();
    Tree().SelectItem(MacroItem(0));
    QTest::keyClick(TreeWidget(), Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(TreeWidget(), Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(TreeWidget(), Qt::Key_V, Qt::ControlModifier);
    // A copy keeps the first 26 characters of the long name, up to "OF_", and gets " (1)" or "
    // (2)" behind them, 30 characters in all.
    const std::string base = std::string("A_VERY_LONG_MACRO_NAME_OF_40_CHARACTERS__").substr(0, 26);
    ASSERT_EQ(RootLabels(), (std::vector<std::string>{"A_VERY_LONG_MACRO_NAME_OF_40_CHARACTERS__", "B", "C",
                                                      base + " (1)", base + " (2)"}));
    // A macro item carries the macro's number as its data. The first copy takes the gap at 2, and
    // with 0 to 3 then in use the second takes 4.
    EXPECT_EQ(Tree().GetItemData(MacroItem(3)), 2u) << "0, 1 and 3 are taken";
    EXPECT_EQ(Tree().GetItemData(MacroItem(4)), 4u);
    EXPECT_EQ(Steps(MacroItem(4)), (std::vector<std::string>{"1:D0", "2:D1"}));

    // An event copied goes after the selected event.
    Tree().SelectItem(EventItem(MacroItem(0), 1));
    // Ctrl+X removes the event with D1 from the first macro and puts it on the clipboard in place
    // of the macro copied before.
    QTest::keyClick(TreeWidget(), Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(Steps(MacroItem(0)), (std::vector<std::string>{"1:D0"}));
    Tree().SelectItem(MacroItem(2));
    QTest::keyClick(TreeWidget(), Qt::Key_V, Qt::ControlModifier);
    // With the macro itself selected, the pasted D1 becomes event 1 and the D0 already there moves
    // to 2.
    EXPECT_EQ(Steps(MacroItem(2)), (std::vector<std::string>{"1:D1", "2:D0"})) << "on the macro: first";
}

TEST_F(MacroEditorTest, AddMacroTakesTheSmallestFreeNumberAndOkWritesTheTreeOrder)
{
    AddMacro("ZED", 0, 1);
    // This macro has neither name nor steps. It still holds number 1 in the project, which matters
    // for the number the new macro gets below.
    AddMacro("", 1, 0);
    AddMacro("alpha", 3, 1);
    AddMacro("ZED", 5, 2);
    Open();
    // The order ignores case: by plain character codes "ZED" would come before "alpha". The two
    // equal names are told apart by their numbers, 0 and 5, when the project is read back.
    EXPECT_EQ(RootLabels(), (std::vector<std::string>{"alpha", "ZED", "ZED"})) << "sorted, the empty one not shown";
    ScriptedDialogs dialogs;
    // The two answers are used in the order they are queued: the first press of the button gets
    // "START", the second an empty name.
    dialogs.Expect(CDiaNewMacro::IDD, IDOK, [](CDialog& d) { TypeInto(&d, CDiaNewMacro::IDC_NAME, "START"); });
    dialogs.Expect(CDiaNewMacro::IDD, IDOK, [](CDialog& d) { TypeInto(&d, CDiaNewMacro::IDC_NAME, ""); });
    editor_->PressButton(MD::IDC_ADD_MACRO);
    editor_->PressButton(MD::IDC_ADD_MACRO);
    ASSERT_EQ(RootLabels(), (std::vector<std::string>{"alpha", "ZED", "ZED", "START"})) << "an empty name adds nothing";
    EXPECT_EQ(Tree().GetItemData(MacroItem(3)), 1u) << "1 was the empty macro's, which the tree does not show";
    EXPECT_EQ(Tree().GetSelectedItem(), MacroItem(3));

    // OK writes the macros back, and the project is read only once the dialog has ended.
    editor_->PressButton(IDOK);
    ASSERT_TRUE(editor_->IsEnded());
    std::vector<std::string> names;
    std::vector<int> numbers;
    POSITION p;
    for (DBase* m = Macros().GetFirst(p); m; m = Macros().GetNext(p)) {
        names.push_back(std::string(static_cast<DMacroEventContainer*>(m)->GetName().c_str()));
        numbers.push_back(static_cast<DMacroEventContainer*>(m)->GetNo());
    }
    // The container now follows the tree: START stays at the end where it was added and is not
    // sorted in, and the unnamed macro is gone.
    EXPECT_EQ(names, (std::vector<std::string>{"alpha", "ZED", "ZED", "START"}));
    // Order and number are independent: the macros keep 3, 0 and 5 from before, and START has
    // taken the free 1.
    EXPECT_EQ(numbers, (std::vector<int>{3, 0, 5, 1}));
    EXPECT_TRUE(doc_->IsModified());
}

TEST_F(MacroEditorTest, CancelLeavesTheProjectAsItWas)
{
    AddMacro("M", 0, 3);
    // Cleared before the editor opens, so the last check speaks for the editor alone and not for
    // the macro added here.
    doc_->SetModifiedFlag(FALSE);
    Open();
    Tree().SelectItem(MacroItem(0));
    editor_->PressButton(MD::IDC_DELETE);
    editor_->PressButton(IDCANCEL);
    ASSERT_TRUE(editor_->IsEnded());
    ASSERT_EQ(Macros().GetCount(), 1);
    // The macro was deleted in the editor's tree, yet the project still finds it under number 0
    // with its three steps.
    EXPECT_EQ(static_cast<DMacroEventContainer*>(Macros().FindByNo(0))->GetCount(), 3);
    EXPECT_FALSE(doc_->IsModified());
}

TEST_F(MacroEditorTest, ANewMacroEventOpensOnIoSetAndAnAnalogEventTakesAValue)
{
    // The block is named before a dialog is created, so that the list of block names can offer it
    // further down.
    DBlock* block = doc_->GetProject()->GetBlockContainer()->GetOrCreateBlock(2, 1);
    ASSERT_NE(block, nullptr);
    block->m_Name.SetText("PUMPS");
    auto dialog = std::make_unique<ME>();
    ASSERT_TRUE(dialog->Create(ME::IDD));
    // The helpers capture the dialog pointer by reference, so they go on working when it is
    // replaced by a second dialog for the jump part.
    auto checked = [&](int id) { return qobject_cast<QRadioButton*>(FindControl(dialog.get(), id))->isChecked(); };
    auto enabled = [&](int id) { return dialog->GetDlgItem(id)->IsWindowEnabled() != FALSE; };
    auto combo = [&](int id) { return static_cast<CComboBox*>(dialog->GetDlgItem(id)); };
    EXPECT_TRUE(checked(ME::IDC_IO_RADIO));
    EXPECT_FALSE(checked(ME::IDC_JUMP_RADIO));
    // A new event starts as "Set", which takes no value; the value field is therefore off and its
    // label empty.
    EXPECT_EQ(std::string(combo(ME::IDC_EVENT)->GetLBText(combo(ME::IDC_EVENT)->GetCurSel()).c_str()), "Set");
    EXPECT_FALSE(enabled(ME::IDC_VALUE));
    EXPECT_EQ(std::string(dialog->GetDlgItemText(ME::IDC_VALUE_LABEL).c_str()), "");

    EXPECT_EQ(combo(ME::IDC_EVENT)->FindStringExact(-1, "Grouped"), -1) << "the model's macros take no groups";
    // The entry is chosen as a user would, so that the dialog reacts and switches the value field
    // on. Setting the selection from code sends no such notification.
    combo(ME::IDC_EVENT)->SelectAsUser(combo(ME::IDC_EVENT)->FindStringExact(-1, "Set Analog"));
    EXPECT_TRUE(enabled(ME::IDC_VALUE));
    EXPECT_EQ(std::string(dialog->GetDlgItemText(ME::IDC_VALUE_LABEL).c_str()), "Value");
    TypeInto(dialog.get(), ME::IDC_ADDRESS, "D3");
    // The dialog is told that the address field lost the focus before the value is typed, so that
    // the value is entered against D3.
    dialog->SendMessage(WM_COMMAND, WPARAM(UINT(ME::IDC_ADDRESS) | (UINT(EN_KILLFOCUS) << 16)),
                        LPARAM(dialog->GetDlgItem(ME::IDC_ADDRESS)->GetSafeHwnd()));
    TypeInto(dialog.get(), ME::IDC_VALUE, "007");
    dialog->PressButton(IDOK);
    ASSERT_TRUE(dialog->IsEnded());
    DMacroKey result;
    dialog->GetEvent(result);
    EXPECT_EQ(result.m_Type.GetValue(), KeyAction::IO);
    EXPECT_EQ(result.m_IOEventType.GetValue(), KeyType::SetAnalog);
    EXPECT_EQ(std::string(result.m_EventValue.GetString().c_str()), "7") << "a number of the register's type";
    EXPECT_EQ(std::string(result.m_IO.GetAddress().c_str()), "D3");

    // A jump: the number and the name follow each other; a block no block
    // has clears the name and is stored.
    dialog = std::make_unique<ME>();
    ASSERT_TRUE(dialog->Create(ME::IDD));
    // Clicking the jump choice releases the I/O choice and opens the block fields.
    qobject_cast<QRadioButton*>(FindControl(dialog.get(), ME::IDC_JUMP_RADIO))->click();
    EXPECT_FALSE(checked(ME::IDC_IO_RADIO));
    EXPECT_TRUE(enabled(ME::IDC_BLOCK_NO));
    // Choosing the name fills in the number: PUMPS is block 2. The other direction follows below
    // with a number that has no block.
    combo(ME::IDC_BLOCK_NAME)->SelectAsUser(combo(ME::IDC_BLOCK_NAME)->FindStringExact(-1, "PUMPS"));
    EXPECT_EQ(std::string(combo(ME::IDC_BLOCK_NO)->GetWindowText().c_str()), "2");
    // The field still holds the 2 from the chosen name and is emptied before 77 is typed.
    combo(ME::IDC_BLOCK_NO)->SetWindowText("");
    TypeInto(dialog.get(), ME::IDC_BLOCK_NO, "77");
    EXPECT_EQ(combo(ME::IDC_BLOCK_NAME)->GetCurSel(), -1);
    dialog->PressButton(IDOK);
    ASSERT_TRUE(dialog->IsEnded());
    // The same result object is filled again. It still holds the I/O event from the first half, so
    // the type check shows that GetEvent overwrites it.
    dialog->GetEvent(result);
    EXPECT_EQ(result.m_Type.GetValue(), KeyAction::BlockJump);
    EXPECT_EQ(result.m_BlockNo.GetValue(), 77);
    EXPECT_EQ(std::string(CDiaMacroEvent::GetEventText(result).c_str()),
              "Jump to specified block 77 *** MISSING BLOCK ***");
}

TEST_F(MacroEditorTest, AnEventTheEncoderRefusesKeepsTheDialogOpenWithItsMessage)
{
    auto dialog = std::make_unique<ME>();
    ASSERT_TRUE(dialog->Create(ME::IDD));
    // The event is left at its default, "Set", which is digital, while D7 is a register; the pair
    // is what the encoder turns down.
    TypeInto(dialog.get(), ME::IDC_ADDRESS, "D7");
    dialog->SendMessage(WM_COMMAND, WPARAM(UINT(ME::IDC_ADDRESS) | (UINT(EN_KILLFOCUS) << 16)),
                        LPARAM(dialog->GetDlgItem(ME::IDC_ADDRESS)->GetSafeHwnd()));
    // The answer to the message box is queued first, because the box opens and closes inside the
    // press of OK.
    user_.Answer(IDOK);
    dialog->PressButton(IDOK);
    // The refusal leaves the dialog open with the user's entries, and exactly one message is
    // shown.
    EXPECT_FALSE(dialog->IsEnded()) << "Set on a register";
    ASSERT_EQ(user_.Shown().size(), 1u);
    EXPECT_EQ(std::string(user_.Shown()[0].text.c_str()), "Digital event can not be used together with an Analog I/O");
    EXPECT_EQ(std::string(user_.Shown()[0].caption.c_str()), "Entry is not valid");
}

// The macro steps of a test terminal: every I/O event type, "Grouped"
// too; with ioEvents off only block jumps.
class MacroEventTestEncoder : public TOMacroKey {
public:
    using TOMacroKey::TOMacroKey;
    // Static because the factory creates the encoder and a test never holds the instance. The
    // value outlives a test, so the fixture sets it back both before and after each one.
    static inline bool ioEvents = true;
    // Returns 0 for an accepted type and an error code otherwise. Both ends of the range,
    // Momentary and DecAnalog, are accepted.
    int ValidateIOEventType(int type) override
    {
        return type >= KeyType::Momentary && type <= KeyType::DecAnalog ? 0 : kErrEntryNotValid;
    }
    // A block jump passes whatever the flag says; an I/O step passes only while ioEvents is on,
    // and other types are refused.
    int ValidateType(int type) override
    {
        return type == KeyAction::BlockJump || (ioEvents && type == KeyAction::IO) ? 0 : kErrEntryNotValid;
    }
};

// Names its macro key encoder by a string, which must match the name the fixture registers the
// factory under.
class MacroEventTestTerminal : public ProjectTestTerminal {
public:
    explicit MacroEventTestTerminal(int id) : ProjectTestTerminal(id)
    {
        SetEncoderClass(ENC_MacroKey, "MacroEventTestEncoder");
    }
};

// Runs the event dialog on the test terminal, without the macro editor around it.
class MacroEventTest : public ::testing::Test {
protected:
    MacroEventTest() { SetProfileKey(GetBrandString(18), "Panelforge"); }
    // The encoder factory and the terminal class are registered before the program starts and
    // makes its project, so both are known when the project's terminal needs them.
    void SetUp() override
    {
        MacroEventTestEncoder::ioEvents = true;
        RegisterEncoderFactory("MacroEventTestEncoder",
                               [](Terminal* t) -> TObject* { return new MacroEventTestEncoder(t); });
        RegisterTestTerminalClass<MacroEventTestTerminal>();
        ASSERT_TRUE(run_.Start());
        run_.NewProject();
        ASSERT_NE(GetActiveChildDocument(), nullptr);
    }
    void TearDown() override { MacroEventTestEncoder::ioEvents = true; }
    // Gives each caller a fresh dialog that it owns. EXPECT is used since the function returns a
    // value, so a failed Create is reported but the pointer still comes back.
    std::unique_ptr<ME> Open()
    {
        auto dialog = std::make_unique<ME>();
        EXPECT_TRUE(dialog->Create(ME::IDD));
        return dialog;
    }
    static bool Enabled(ME& d, int id) { return d.GetDlgItem(id)->IsWindowEnabled() != FALSE; }
    static CComboBox* Events(ME& d) { return static_cast<CComboBox*>(d.GetDlgItem(ME::IDC_EVENT)); }
    // Reads the chosen entry of the event list, which needs a selection to be there.
    static std::string Event(ME& d) { return Events(d)->GetLBText(Events(d)->GetCurSel()).c_str(); }

    FakeClock clock_;
    TestProjectEnvironment env_;
    ProgramRun run_;
    ScriptedUser user_;
};

TEST_F(MacroEventTest, GroupedTakesAnUnsignedGroupNumber)
{
    // The first pair shows that leading zeros are dropped. The second is the largest unsigned
    // 32-bit number, 2^32 - 1, which a signed 32-bit integer could not hold.
    for (const auto& [typed, stored] : {std::pair{"007", "7"}, std::pair{"4294967295", "4294967295"}}) {
        std::unique_ptr<ME> dialog = Open();
        ASSERT_NE(Events(*dialog)->FindStringExact(-1, "Grouped"), -1) << "the terminal offers groups";
        EXPECT_FALSE(Enabled(*dialog, ME::IDC_VALUE)) << "Set takes no value";
        Events(*dialog)->SelectAsUser(Events(*dialog)->FindStringExact(-1, "Grouped"));
        EXPECT_EQ(std::string(dialog->GetDlgItemText(ME::IDC_VALUE_LABEL).c_str()), "Group No.");
        EXPECT_TRUE(Enabled(*dialog, ME::IDC_VALUE));
        TypeInto(dialog.get(), ME::IDC_ADDRESS, "M5");
        dialog->SendMessage(WM_COMMAND, WPARAM(UINT(ME::IDC_ADDRESS) | (UINT(EN_KILLFOCUS) << 16)),
                            LPARAM(dialog->GetDlgItem(ME::IDC_ADDRESS)->GetSafeHwnd()));
        TypeInto(dialog.get(), ME::IDC_VALUE, typed);
        dialog->PressButton(IDOK);
        // If the dialog is still open the text of the first message box explains why; the list is
        // checked for being empty before its first entry is read.
        ASSERT_TRUE(dialog->IsEnded()) << (user_.Shown().empty() ? "" : user_.Shown()[0].text.c_str());
        DMacroKey result;
        dialog->GetEvent(result);
        EXPECT_EQ(result.m_Type.GetValue(), KeyAction::IO);
        EXPECT_EQ(result.m_IOEventType.GetValue(), KeyType::Grouped);
        EXPECT_EQ(std::string(result.m_EventValue.GetString().c_str()), stored) << typed;
    }
}

TEST_F(MacroEventTest, ATerminalWithoutIoEventsLeavesTheirControlsOff)
{
    // Switched off before the dialog is created, so that the dialog is set up without I/O events
    // from the start.
    MacroEventTestEncoder::ioEvents = false;
    std::unique_ptr<ME> dialog = Open();
    for (int id : {ME::IDC_ADDRESS, ME::IDC_IO, ME::IDC_EVENT, ME::IDC_EVENT_LABEL, ME::IDC_VALUE})
        EXPECT_FALSE(Enabled(*dialog, id)) << id;
    // The list shows "Momentary" here and not the "Set" that a new event otherwise starts with.
    EXPECT_EQ(Event(*dialog), "Momentary");
    EXPECT_TRUE(Enabled(*dialog, ME::IDC_JUMP_RADIO));
}

// Functions > "Macr&os...": the user adds START, appends "Set" on M0 and a
// jump to block 2, tries to drag the jump onto the first step (refused: it
// stays last), ends with OK, saves, closes and opens the project.
TEST_F(MacroEditorTest, AMacroMadeFromTheMenuSurvivesSaveAndOpen)
{
    // The frame belongs to the program and outlives the document, so the same pointer serves for
    // the command here and for opening the file later.
    CMainFrame* frame = GetMainFrame();
    CCmdUI menu;
    menu.m_nID = ID_MACROS;
    menu.DoUpdate(frame, true);
    ASSERT_TRUE(menu.m_enabled) << "the model has macro encoders";
    ScriptedDialogs dialogs;
    // Starts as false, so the test fails if the editor's script never runs.
    bool jumpStayedLast = false;
    // The editor is modal: this script runs inside the menu command below, and the buttons it
    // presses open the other dialogs in turn. Those answers are therefore queued before the
    // command is sent, although they stand after this one.
    dialogs.Expect(MD::IDD, IDOK, [&](CDialog& d) {
        auto& editor = static_cast<CDiaMacro&>(d);
        ActivateDialog(&editor);
        editor.PressButton(MD::IDC_ADD_MACRO);
        // The first append is answered with "Set" on M0 and the second with the jump, so the jump
        // is added last and is a valid end of the macro.
        editor.PressButton(MD::IDC_APPEND_EVENT);
        editor.PressButton(MD::IDC_APPEND_EVENT);
        CDragDropTreeCtrl& tree = editor.GetTree();
        HTREEITEM start = tree.GetRootItem();
        HTREEITEM first = tree.GetChildItem(start);
        HTREEITEM jump = tree.GetNextSiblingItem(first);
        auto* widget = qobject_cast<QTreeWidget*>(WidgetOf(&tree));
        CRect a, b;
        tree.GetItemRect(jump, &a, TRUE);
        tree.GetItemRect(first, &b, TRUE);
        const QPoint from((a.left + a.right) / 2, (a.top + a.bottom) / 2);
        const QPoint to((b.left + b.right) / 2, (b.top + b.bottom) / 2);
        QTest::mousePress(widget->viewport(), Qt::LeftButton, {}, from);
        // The first move goes up because the target lies above the jump.
        QTest::mouseMove(widget->viewport(), from + QPoint(0, -12));
        QTest::mouseMove(widget->viewport(), to);
        QTest::mouseRelease(widget->viewport(), Qt::LeftButton, {}, to);
        // Had the drop been taken, the jump would no longer be the second event.
        jumpStayedLast = editor.IsJumpEvent(tree.GetNextSiblingItem(tree.GetChildItem(start)));
        // The picture goes into the run's own folder while the editor is still open, before the
        // script's OK ends it.
        GrabWindow(&editor).save((run_.Folder() / "macros.png").string().c_str());
    });
    dialogs.Expect(CDiaNewMacro::IDD, IDOK, [](CDialog& d) { TypeInto(&d, CDiaNewMacro::IDC_NAME, "START"); });
    dialogs.Expect(ME::IDD, IDOK, [](CDialog& d) {
        TypeInto(&d, ME::IDC_ADDRESS, "M0");
        d.SendMessage(WM_COMMAND, WPARAM(UINT(ME::IDC_ADDRESS) | (UINT(EN_KILLFOCUS) << 16)),
                      LPARAM(d.GetDlgItem(ME::IDC_ADDRESS)->GetSafeHwnd()));
    });
    dialogs.Expect(ME::IDD, IDOK, [](CDialog& d) {
        // The jump choice is clicked first, because the block number belongs to it and not to the
        // I/O choice a new event opens with.
        qobject_cast<QRadioButton*>(FindControl(&d, ME::IDC_JUMP_RADIO))->click();
        TypeInto(&d, ME::IDC_BLOCK_NO, "2");
    });
    frame->SendMessage(WM_COMMAND, ID_MACROS);
    // The order in which the dialogs opened: the editor, the new macro's name, then the event
    // dialog once for each append.
    EXPECT_EQ(dialogs.Shown(), (std::vector<UINT>{MD::IDD, CDiaNewMacro::IDD, ME::IDD, ME::IDD}));
    EXPECT_TRUE(jumpStayedLast);
    ASSERT_EQ(Macros().GetCount(), 1);
    EXPECT_TRUE(doc_->IsModified());

    const CString path((run_.Folder() / "macros.zpa").string().c_str());
    ASSERT_TRUE(doc_->DoSave(path, TRUE));
    // The document is closed so that the checks below read what was written to the file and not
    // what was still in memory.
    GetActiveChildFrame()->SendMessage(WM_CLOSE);
    ASSERT_EQ(GetActiveChildDocument(), nullptr);
    ScriptedDialogs open;
    // The path is captured by value, so the script keeps its own copy until the file dialog runs.
    open.Expect(AFX_IDD_FILEOPEN, IDOK, [path](CDialog& d) { static_cast<CFileDialog&>(d).SetFileNameText(path); });
    frame->SendMessage(WM_COMMAND, ID_FILE_OPEN);
    // The old pointer belonged to the closed document. doc_ is set anew before Macros() is used,
    // since that goes through it.
    doc_ = GetActiveChildDocument();
    ASSERT_NE(doc_, nullptr);
    DMacroEventContainer* start = Macros().FindMacro("START");
    ASSERT_NE(start, nullptr);
    ASSERT_EQ(start->GetCount(), 2);
    POSITION p;
    // The count of 2 was asserted above, so both the first and the next step exist. The order
    // matters: "Set" has to come back as 1 and the jump as 2.
    auto* set = static_cast<DMacroKey*>(start->GetFirst(p));
    auto* jump = static_cast<DMacroKey*>(start->GetNext(p));
    EXPECT_EQ(set->GetNo(), 1);
    EXPECT_EQ(set->m_IOEventType.GetValue(), KeyType::Set);
    EXPECT_EQ(std::string(set->m_IO.GetAddress().c_str()), "M0");
    EXPECT_EQ(jump->GetNo(), 2);
    EXPECT_EQ(jump->m_Type.GetValue(), KeyAction::BlockJump);
    EXPECT_EQ(jump->m_BlockNo.GetValue(), 2);
}
