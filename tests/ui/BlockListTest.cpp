// The block list of a project window: its rows, its buttons, deleting,
// and cutting, copying and pasting whole blocks through the object
// clipboard with the rules that keep block numbers unique.
#include "docmodel/EditionTexts.h"
#include "docmodel/ObjectKinds.h"
#include "platform/base/Profile.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/FormView.h"
#include "platform/ui/MessageLoop.h"
#include "platform/ui/WaitCursor.h"
#include "project/DBlock.h"
#include "project/DBlockContainer.h"
#include "project/DGraphicBlock.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/DTextBlock.h"
#include "screenobjects/DGrShapes.h"
#include "tests/support/FakeClock.h"
#include "tests/support/GraphViewUser.h"
#include "tests/support/HintRecorder.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TestProject.h"
#include "tests/support/WidgetTest.h"
#include "ui/dialogs/CDiaBlockChange.h"
#include "ui/dialogs/CDiaBlockHeader.h"
#include "ui/dialogs/CDiaBlockOptions.h"
#include "ui/framework/ObjectClipboard.h"
#include "ui/shell/Accessors.h"
#include "ui/shell/CViewBlockList.h"
#include "ui/shell/CZPMdiChildWnd.h"
#include "ui/shell/CZPWinDoc.h"
#include "ui/shell/ViewManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Number of a system block that a new project already holds. The tests rely on it being opened and
// copied but neither cut nor deleted.
constexpr unsigned kAlarmBlock = 990;

class BlockListTest : public ::testing::Test {
protected:
    BlockListTest() { SetProfileKey(GetBrandString(18), "Panelforge"); }
    void SetUp() override
    {
        // This setting is static and so shared by all tests using the model. It is set before the
        // program starts, so that the project's model can have graphic blocks.
        ProjectTestTerminal::graphicDisplay = 1;
        ASSERT_TRUE(run_.Start());
        // Must come before NewProject, whose window then shows the block list that FindView looks
        // up.
        SetPendingViewKind(VIEW_BLOCK_LIST);
        run_.NewProject();
        doc_ = GetActiveChildDocument();
        ASSERT_NE(doc_, nullptr);
        list_ = dynamic_cast<CViewBlockList*>(FindView(VIEW_BLOCK_LIST, 0));
        ASSERT_NE(list_, nullptr);
    }
    // Puts the shared setting back for later tests. gtest calls this even when an ASSERT in SetUp
    // has failed.
    void TearDown() override { ProjectTestTerminal::graphicDisplay = 0; }

    DBlockContainer* Blocks() const { return doc_->GetProject()->GetBlockContainer(); }
    // Creates a graphic block for type 1 and a text block for type 0, and returns it so that a
    // test can go on setting it up. It works on the container directly, so a test reading rows
    // refills the list first.
    DBlock* Add(unsigned no, bool graphic, const char* name)
    {
        DBlock* block = Blocks()->GetOrCreateBlock(no, graphic ? 1 : 0);
        block->m_Name.FromString(name);
        return block;
    }
    // Block numbers in container order, system blocks included. The order is kept as found,
    // because tests check that it is ascending.
    std::vector<unsigned> Numbers() const
    {
        std::vector<unsigned> out;
        POSITION p;
        for (DBase* b = Blocks()->GetFirst(p); b; b = Blocks()->GetNext(p))
            out.push_back(static_cast<DBlock*>(b)->GetNo());
        return out;
    }
    // Row texts "number|type|name".
    std::vector<std::string> Rows()
    {
        // Column 2, the size, is left out of the row text; the first test compares it separately.
        std::vector<std::string> out;
        COEListCtrl* list = list_->GetListCtrl();
        for (int i = 0; i < list->GetItemCount(); ++i)
            out.push_back(std::string(list->GetItemText(i, 0).c_str()) + "|" + list->GetItemText(i, 1).c_str() + "|" +
                          list->GetItemText(i, 3).c_str());
        return out;
    }
    // An empty list of numbers clears the selection.
    void Select(const std::vector<unsigned>& numbers) { SelectBlockListRows(list_, numbers); }
    bool Enabled(int id) { return list_->GetDlgItem(id)->IsWindowEnabled() != 0; }
    // Asks the view through the usual command update, as a menu would. The true argument disables
    // a command that has no handler, so such a command reads as not enabled.
    bool CommandEnabled(UINT id)
    {
        CCmdUI ui;
        ui.m_nID = id;
        ui.DoUpdate(list_, true);
        return ui.m_enabled;
    }
    // The low word of the reply is the id of the default button; the high word only carries a flag
    // and is masked off.
    int DefaultButton() { return int(list_->SendMessage(DM_GETDEFID) & 0xFFFF); }
    // The payload of the blocks as the block list copies them.
    void CopyBlocks(std::vector<unsigned> numbers)
    {
        // OnCopy works on the selected rows, so the selection has to be made first.
        Select(numbers);
        list_->OnCopy();
    }

    FakeClock clock_;
    TestProjectEnvironment env_;
    ProgramRun run_;
    ScriptedUser user_;
    ScriptedDialogs dialogs_;
    CZPWinDoc* doc_ = nullptr;
    CViewBlockList* list_ = nullptr;
};

TEST_F(BlockListTest, RowsFollowTheBlockListWithTypeSizeAndName)
{
    Add(3, true, "Pumps");
    Add(7, false, "Valves");
    list_->Refill();
    std::vector<std::string> rows = Rows();
    // System blocks have rows too, so the counts are compared with the container and not with the
    // two blocks added here.
    ASSERT_EQ(rows.size(), Numbers().size());
    EXPECT_EQ(list_->GetListCtrl()->GetColumnCount(), 4) << "set up once";
    // Row 0 belongs to a block the new project already has and that sorts ahead of 3, so the added
    // blocks start at row 1.
    EXPECT_EQ(rows[1], "3|Graphic|Pumps");
    EXPECT_EQ(rows[2], "7|Text|Valves");
    // Only the number with its separator is compared, which leaves the name of the last system
    // block open.
    EXPECT_EQ(rows.back().substr(0, 4), "999|");
    EXPECT_NE(rows.back().find("|System|"), std::string::npos);
    COEListCtrl* list = list_->GetListCtrl();
    EXPECT_EQ(list->GetItemText(1, 2), CString(std::to_string(Blocks()->FindBlock(3)->GetSize()).c_str()));
    EXPECT_EQ(CString(list_->GetViewTitle()), CString("Block List"));

    // Another view deleting block 3 refills the list without it while the
    // block is still there.
    BlockNumberHint hint(3);
    // With a null sender no view is left out of the update. The hint may live on the stack because
    // the call returns after the views have handled it.
    doc_->UpdateAllViews(nullptr, HINT_BLOCK_DELETING, &hint);
    // The container still counts block 3 at this point, hence one row fewer than there are blocks.
    EXPECT_EQ(list->GetItemCount(), int(Numbers().size()) - 1);
    EXPECT_EQ(Rows()[1], "7|Text|Valves");
}

TEST_F(BlockListTest, DeletingASelectionWithSystemBlocksDeletesOnlyTheOthersAfterYes)
{
    Add(3, true, "A");
    Add(4, false, "B");
    std::vector<unsigned> before = Numbers();
    std::vector<unsigned> all = before;
    // The selection deliberately includes system blocks, which the delete must skip instead of
    // refusing the whole selection.
    Select(all);
    ASSERT_TRUE(Enabled(CViewBlockList::IDC_DELETE)) << "several rows count as deletable";

    // The answer is queued before the press, because the question is asked and answered inside
    // PressButton.
    user_.Answer(IDNO);
    list_->PressButton(CViewBlockList::IDC_DELETE);
    ASSERT_EQ(user_.Shown().size(), 1u);
    EXPECT_EQ(user_.Shown()[0].text, CString("Selected blocks will be deleted. Proceed?"));
    EXPECT_EQ(user_.Shown()[0].caption, CString("Delete"));
    // MB_DEFBUTTON2 makes No the default, so pressing Enter by mistake deletes nothing.
    EXPECT_EQ(user_.Shown()[0].type, unsigned(MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2));
    EXPECT_EQ(Numbers(), before) << "No deletes nothing";

    // Opened only after the declined attempt, so that it records just the hints of the real
    // deletion.
    HintRecorderView* recorder = OpenHintRecorder();
    ASSERT_NE(recorder, nullptr);
    user_.Answer(IDYES);
    list_->PressButton(CViewBlockList::IDC_DELETE);
    // Without this check the count below would pass on an empty list. Each entry tells whether the
    // wait cursor was shown when a hint arrived.
    ASSERT_FALSE(recorder->waiting.empty());
    EXPECT_EQ(std::count(recorder->waiting.begin(), recorder->waiting.end(), false), 0)
        << "the blocks are deleted under the wait cursor";
    EXPECT_FALSE(IsWaitCursorShown());
    std::vector<unsigned> left = Numbers();
    ASSERT_FALSE(left.empty());
    // Blocks 3 and 4 must be gone, so whatever is left has to be a system block. The check above
    // keeps this loop from passing with nothing to look at.
    for (unsigned no : left)
        EXPECT_TRUE(Blocks()->FindBlock(no)->IsSystemBlock()) << no;
    EXPECT_EQ(list_->GetListCtrl()->GetItemCount(), int(left.size()));
    EXPECT_EQ(DefaultButton(), CViewBlockList::IDC_NEW) << "only system blocks are left";
}

TEST_F(BlockListTest, ButtonsFollowTheSelection)
{
    Add(3, true, "A");
    // A system block can be opened, copied and have its header edited, but Delete and Cut stay
    // disabled.
    Select({kAlarmBlock});
    EXPECT_TRUE(Enabled(CViewBlockList::IDC_HEADER));
    EXPECT_TRUE(Enabled(CViewBlockList::IDC_OPEN));
    EXPECT_FALSE(Enabled(CViewBlockList::IDC_DELETE));
    EXPECT_FALSE(CommandEnabled(ID_EDIT_CUT));
    EXPECT_TRUE(CommandEnabled(ID_EDIT_COPY));
    EXPECT_EQ(DefaultButton(), CViewBlockList::IDC_OPEN);

    Select({3});
    EXPECT_TRUE(CommandEnabled(ID_EDIT_CUT));
    EXPECT_TRUE(Enabled(CViewBlockList::IDC_DELETE));

    // With nothing selected, the buttons that act on a block go off, while New needs no selection
    // and stays on.
    Select({});
    for (int id : {CViewBlockList::IDC_HEADER, CViewBlockList::IDC_OPEN, CViewBlockList::IDC_DELETE})
        EXPECT_FALSE(Enabled(id)) << id;
    EXPECT_FALSE(CommandEnabled(ID_EDIT_COPY));
    EXPECT_TRUE(Enabled(CViewBlockList::IDC_NEW));
}

TEST_F(BlockListTest, CopyMarksTheDocumentModifiedAndTheClipboardAnswersOnlyItsKind)
{
    Add(3, true, "A");
    // Adding the block may have marked the document, so the flag is cleared to show that the copy
    // alone sets it.
    doc_->SetModifiedFlag(FALSE);
    CopyBlocks({3});
    EXPECT_TRUE(doc_->IsModified());
    // The payload is a block container even for a single block, so asking for a graphic block
    // finds nothing although block 3 is one.
    EXPECT_EQ(ClipboardHasObject(list_, kKindBlockContainer), 1);
    for (int kind : {int(kKindGraphicBlock), int(kKindTextBlock), int(kKindSymbol), int(kKindAlarmContainer), 0})
        EXPECT_EQ(ClipboardHasObject(list_, kind), 0) << kind;
    EXPECT_TRUE(CommandEnabled(ID_EDIT_PASTE));

    // Text replaces the object on the clipboard. Even though it looks like a row of the list, it
    // does not count as blocks, and Paste goes off.
    SetClipboardText("3|Graphic|A");
    for (int kind : {int(kKindBlockContainer), int(kKindGraphicBlock), int(kKindTextBlock)})
        EXPECT_EQ(ClipboardHasObject(list_, kind), 0) << kind;
    EXPECT_FALSE(CommandEnabled(ID_EDIT_PASTE));
}

TEST_F(BlockListTest, CutCopiesThenDeletesWithoutAsking)
{
    Add(3, true, "A");
    Add(4, false, "B");
    Select({3, 4});
    // Unlike the Delete button, cutting asks no question, which the empty message list below
    // confirms.
    list_->OnCut();
    EXPECT_EQ(Blocks()->FindBlock(3), nullptr);
    EXPECT_EQ(Blocks()->FindBlock(4), nullptr);
    EXPECT_TRUE(user_.Shown().empty());

    // Both numbers are free after the cut, so the blocks return under 3 and 4 without a number
    // dialog, with kind and name intact.
    list_->OnPaste();
    ASSERT_NE(Blocks()->FindBlock(3), nullptr);
    EXPECT_TRUE(Blocks()->FindBlock(3)->IsGraphicBlock());
    EXPECT_EQ(Blocks()->FindBlock(4)->m_Name.GetText(), CString("B"));
}

// One paste of one block onto a project: which block ends where, and what
// the block list asked.
struct PasteCase {
    const char* what;
    bool sourceGraphic;
    bool targetExists;
    // Matters only when targetExists is set. If it differs from sourceGraphic, the old block
    // cannot simply take over the pasted contents and is replaced by one of the other kind.
    bool targetGraphic;
    int dialogAnswer;   // 0: no "Block No" dialog expected
    unsigned newNumber; // typed into the dialog
    int overwrite;      // answer to "will be overwritten", 0: not asked
    unsigned expectAt;  // where the pasted block must be (0: nowhere new)
    int expectHint;     // the first hint (0: none)
};

TEST_F(BlockListTest, PastingKeepsBlockNumbersUnique)
{
    // In the second row, for example, block 5 is taken, 7 is typed into the dialog, the pasted
    // block lands at 7, "there" stays at 5 and the first hint announces a created block.
    const PasteCase cases[] = {
        {"free number: created as it was", false, false, false, 0, 0, 0, 5, HINT_BLOCK_CREATED},
        {"taken number: renumbered", false, true, false, IDOK, 7, 0, 7, HINT_BLOCK_CREATED},
        {"taken number, cancelled", false, true, false, IDCANCEL, 0, 0, 0, 0},
        {"kept number, same kind: overwritten", false, true, false, IDOK, 5, IDYES, 5, HINT_BLOCK_REPLACED},
        {"kept number, other kind: replaced", true, true, false, IDOK, 5, IDYES, 5, HINT_BLOCK_DELETING},
        {"overwrite declined", false, true, false, IDOK, 5, IDNO, 0, 0},
    };
    for (const PasteCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Rows can leave blocks at 5 and 7, so both are removed to give each row the same start.
        for (unsigned no : {5u, 7u})
            if (Blocks()->FindBlock(no))
                Blocks()->RemoveBlock(no);
        // The source is made in the project itself, copied and removed again. From then on it
        // exists only on the clipboard, and number 5 is free unless the row puts a target there.
        Add(5, c.sourceGraphic, "pasted");
        CopyBlocks({5});
        Blocks()->RemoveBlock(5);
        if (c.targetExists)
            Add(5, c.targetGraphic, "there");
        // A declined overwrite leaves the number dialog open, so the script has to end it with
        // Cancel although the row says OK. The handler may refer to c because it runs inside
        // OnPaste, within the same pass of the loop.
        if (c.dialogAnswer)
            dialogs_.Expect(
                CDiaBlockChange::IDD, c.overwrite == IDNO ? IDCANCEL : c.dialogAnswer, [&c, this](CDialog& d) {
                    EXPECT_EQ(d.GetDlgItemText(CDiaBlockChange::IDC_CURRENT_NO), CString("5"));
                    EXPECT_EQ(d.GetDlgItemText(CDiaBlockChange::IDC_NEW_NO), CString("1")) << "the first free number";
                    if (c.dialogAnswer != IDOK)
                        return;
                    TypeInto(&d, CDiaBlockChange::IDC_NEW_NO, std::to_string(c.newNumber).c_str());
                    // The question about overwriting comes up while OK is being handled, so OK is
                    // pressed here with the answer already queued, and the message can be checked
                    // straight away.
                    if (c.overwrite) {
                        user_.Answer(c.overwrite);
                        d.PressButton(IDOK);
                        EXPECT_EQ(user_.Shown().back().text, CString("Selected block will be overwritten. Proceed?"));
                    }
                });
        // Opened after the row's blocks are set up, so the first recorded hint comes from the
        // paste.
        HintRecorderView* recorder = OpenHintRecorder();
        list_->OnPaste();
        if (c.expectAt) {
            DBlock* placed = Blocks()->FindBlock(c.expectAt);
            ASSERT_NE(placed, nullptr);
            EXPECT_EQ(placed->m_Name.GetText(), CString("pasted"));
            EXPECT_EQ(placed->IsGraphicBlock() != 0, c.sourceGraphic);
        }
        // Whenever the pasted block did not end at 5, by renumbering, cancelling or declining, the
        // block that was there must be untouched.
        if (c.targetExists && c.expectAt != 5) {
            ASSERT_NE(Blocks()->FindBlock(5), nullptr);
            EXPECT_EQ(Blocks()->FindBlock(5)->m_Name.GetText(), CString("there")) << "the old block stays";
        }
        // Replacing a block of the same kind is one hint, while a change of kind starts with the
        // deletion of the old block. An empty list counts as 0, since front() needs an element.
        EXPECT_EQ(recorder->hints.empty() ? 0 : recorder->hints.front(), c.expectHint);
        std::vector<unsigned> numbers = Numbers();
        // greater_equal finds a neighbour pair that falls or repeats, such as 7, 5 or 5, 5.
        // Reaching the end therefore proves strictly ascending numbers; a plain sorted check would
        // let duplicates through.
        EXPECT_TRUE(std::adjacent_find(numbers.begin(), numbers.end(), std::greater_equal<unsigned>()) == numbers.end())
            << "ascending and unique";
        EXPECT_EQ(list_->GetListCtrl()->GetItemCount(), int(numbers.size()));
    }
}

TEST_F(BlockListTest, ASystemBlockReplacesItsOwnNumberWithoutAskingAndThreeBlocksEndWithARefresh)
{
    // A payload of the alarm block, as another program would copy it.
    {
        DBlockContainer payload(1);
        // Empties the container first, so that the payload holds nothing but the block added next.
        payload.DeleteAll();
        DBlock* alarm = payload.GetOrCreateBlock(kAlarmBlock, 0);
        ASSERT_NE(alarm, nullptr);
        ASSERT_TRUE(alarm->IsSystemBlock());
        alarm->m_Name.FromString("Alarms of line 2");
        ASSERT_EQ(CopyContainerToClipboard(list_, &payload, 1), 1);
    }
    // Makes sure that the paste meets a number already taken; otherwise the missing dialog would
    // prove nothing.
    ASSERT_NE(Blocks()->FindBlock(kAlarmBlock), nullptr);
    list_->OnPaste();
    EXPECT_EQ(Blocks()->FindBlock(kAlarmBlock)->m_Name.GetText(), CString("Alarms of line 2"));
    EXPECT_TRUE(dialogs_.Shown().empty());

    Add(3, true, "a");
    Add(4, false, "b");
    Add(6, true, "c");
    // Of the three copied blocks, 3 and 6 find their numbers free again and 4 meets "old", so
    // exactly one number dialog is scripted, which sends "b" to 8.
    CopyBlocks({3, 4, 6});
    for (unsigned no : {3u, 4u, 6u})
        Blocks()->RemoveBlock(no);
    Add(4, false, "old");
    HintRecorderView* recorder = OpenHintRecorder();
    dialogs_.Expect(CDiaBlockChange::IDD, IDOK, [](CDialog& d) { TypeInto(&d, CDiaBlockChange::IDC_NEW_NO, "8"); });
    doc_->SetModifiedFlag(FALSE);
    list_->OnPaste();
    EXPECT_TRUE(doc_->IsModified());
    ASSERT_FALSE(recorder->hints.empty());
    EXPECT_EQ(recorder->hints.front(), HINT_BLOCK_CREATED);
    EXPECT_EQ(recorder->numbers.front(), 3);
    // After the first block is announced, the others are covered by one closing refresh instead of
    // a hint each.
    EXPECT_EQ(recorder->hints.back(), HINT_REFRESH);
    EXPECT_EQ(std::count(recorder->hints.begin(), recorder->hints.end(), HINT_BLOCK_CREATED), 1)
        << "only the first block placed is announced";
    EXPECT_EQ(std::count(recorder->waiting.begin(), recorder->waiting.end(), false), 0)
        << "the blocks are placed under the wait cursor";
    EXPECT_FALSE(IsWaitCursorShown());
    EXPECT_EQ(Blocks()->FindBlock(8)->m_Name.GetText(), CString("b"));
    EXPECT_EQ(Blocks()->FindBlock(4)->m_Name.GetText(), CString("old"));
    EXPECT_EQ(Blocks()->FindBlock(6)->m_Name.GetText(), CString("c"));
}

TEST_F(BlockListTest, APastedBlockLosesTheObjectsTheModelCannotShow)
{
    // Copied on this model, yet holding a line, which this model has no
    // encoder for (as a copy from a model whose driver is missing here).
    {
        DBlockContainer payload(1);
        payload.DeleteAll();
        auto* block = dynamic_cast<DGraphicBlock*>(payload.GetOrCreateBlock(5, 1));
        ASSERT_NE(block, nullptr);
        block->m_Name.FromString("Lines");
        // The line is added directly to the block, so nothing checks here whether the model can
        // show it.
        block->AddTail(new DGrLine(0, 0, 10, 10));
        ASSERT_EQ(CopyContainerToClipboard(list_, &payload, 1), 1);
    }
    list_->OnPaste();
    auto* pasted = dynamic_cast<DGraphicBlock*>(Blocks()->FindBlock(5));
    ASSERT_NE(pasted, nullptr);
    EXPECT_EQ(pasted->m_Name.GetText(), CString("Lines"));
    // The block itself arrives with its name; only the object without an encoder is dropped. The
    // call below then finds nothing more to remove.
    EXPECT_EQ(pasted->GetCount(), 0);
    EXPECT_FALSE(pasted->RemoveUnsupported(0));
}

TEST_F(BlockListTest, ADamagedOrInconsistentPayloadIsRefusedAndChangesNothing)
{
    Add(3, true, "A");
    Add(4, false, "B");
    CopyBlocks({3, 4});
    UINT format = GetObjectClipboardFormat();
    const std::vector<uint8_t> good = GetClipboardBytes(format);
    // Keeps the cuts below within the data: at 41 bytes they would leave 3, 12, 20 and 40.
    ASSERT_GT(good.size(), 40u);
    // With 3 and 4 out of the project, a payload accepted by mistake would show up as a change in
    // Numbers().
    Blocks()->RemoveBlock(3);
    Blocks()->RemoveBlock(4);
    const std::vector<unsigned> before = Numbers();
    // Refusing a payload may bring up messages; this test does not depend on how many or which.
    user_.TolerateMessages();

    // The cuts range from a few leading bytes to all but the last one, so that even a single
    // missing byte must be noticed.
    for (size_t cut : {size_t(3), size_t(12), good.size() / 2, good.size() - 1}) {
        SCOPED_TRACE(cut);
        std::vector<uint8_t> damaged(good.begin(), good.begin() + long(cut));
        ASSERT_TRUE(SetClipboardBytes(format, damaged));
        // Reading the payload directly and pasting through the view are both tried, since the view
        // must also cope with getting no container.
        EXPECT_EQ(PasteContainerFromClipboard(list_, kKindBlockContainer), nullptr);
        list_->OnPaste();
        EXPECT_EQ(Numbers(), before);
    }
    // Two blocks with one number: well formed, but not a block list.
    {
        DBlockContainer payload(1);
        payload.DeleteAll();
        // AddTail takes the blocks as they are, which makes it possible to build a container with
        // number 12 twice.
        payload.AddTail(new DTextBlock(12));
        payload.AddTail(new DTextBlock(12));
        ASSERT_EQ(CopyContainerToClipboard(list_, &payload, 1), 1);
    }
    // The clipboard is asked only for the kind of its object, so it still answers yes; the
    // duplicate is found when the payload is read.
    EXPECT_EQ(ClipboardHasObject(list_, kKindBlockContainer), 1);
    EXPECT_EQ(PasteContainerFromClipboard(list_, kKindBlockContainer), nullptr);
    list_->OnPaste();
    EXPECT_EQ(Numbers(), before);
    // The payload is refused as a whole: not even the first of the two blocks is placed.
    EXPECT_EQ(Blocks()->FindBlock(12), nullptr);
}

TEST_F(BlockListTest, NewAndHeaderRunTheBlockHeader)
{
    // Takes number 1, so that the header proposes 2 as the first free number.
    Add(1, false, "one");
    dialogs_.Expect(CDiaBlockHeader::IDD, IDOK, [](CDialog& d) {
        EXPECT_EQ(d.GetDlgItemText(CDiaBlockHeader::IDC_NUMBER), CString("2")) << "the first free number";
        TypeInto(&d, CDiaBlockHeader::IDC_NAME, "Boiler");
        d.PressButton(CDiaBlockHeader::IDC_TEXT);
    });
    list_->PressButton(CViewBlockList::IDC_NEW);
    ASSERT_NE(Blocks()->FindBlock(2), nullptr);
    EXPECT_TRUE(Blocks()->FindBlock(2)->IsTextBlock());
    EXPECT_EQ(Blocks()->FindBlock(2)->m_Name.GetText(), CString("Boiler"));
    EXPECT_EQ(Rows()[2], "2|Text|Boiler");

    // The header of block 2 renumbered to 1 is refused; to 9 it moves.
    Select({2});
    // Answers the message that refuses number 1, which appears while OK is pressed in the handler
    // below.
    user_.Answer(IDOK);
    dialogs_.Expect(CDiaBlockHeader::IDD, IDOK, [this](CDialog& d) {
        TypeInto(&d, CDiaBlockHeader::IDC_NUMBER, "1");
        // OK is pressed inside the handler to provoke the refusal. The dialog has to stay open so
        // that 9 can be typed, and the scripted OK then closes it.
        d.PressButton(IDOK);
        EXPECT_EQ(user_.Shown().back().text, CString("Selected block already exists!"));
        EXPECT_FALSE(d.IsEnded());
        TypeInto(&d, CDiaBlockHeader::IDC_NUMBER, "9");
    });
    list_->PressButton(CViewBlockList::IDC_HEADER);
    EXPECT_EQ(Blocks()->FindBlock(2), nullptr);
    ASSERT_NE(Blocks()->FindBlock(9), nullptr);
    std::vector<unsigned> numbers = Numbers();
    // Going from 2 to 9 has to move the block within the container as well, or the list would no
    // longer be in order.
    EXPECT_TRUE(std::is_sorted(numbers.begin(), numbers.end()));
    std::vector<std::string> rows = Rows();
    EXPECT_NE(std::find(rows.begin(), rows.end(), std::string("9|Text|Boiler")), rows.end());
}

TEST_F(BlockListTest, TheHeadersStatusButtonSetsTheBlocksOptions)
{
    // Sets a bit beforehand that neither option ticked below stands for, to see whether the dialog
    // preserves it.
    Add(1, false, "one")->m_StatusWord.SetValue(0x100);
    Select({1});
    dialogs_.Expect(CDiaBlockHeader::IDD, IDOK, [this](CDialog& d) {
        dialogs_.Expect(CDiaBlockOptions::IDD, IDOK, [](CDialog& options) {
            EXPECT_FALSE(options.IsDlgButtonChecked(CDiaBlockOptions::IDC_CURSOR_OFF));
            options.CheckDlgButton(CDiaBlockOptions::IDC_CURSOR_OFF, 1);
            options.CheckDlgButton(CDiaBlockOptions::IDC_AUTO_ENTRY, 1);
        });
        d.PressButton(CDiaBlockHeader::IDC_STATUS);
    });
    list_->PressButton(CViewBlockList::IDC_HEADER);
    EXPECT_EQ(dialogs_.Shown(), (std::vector<UINT>{CDiaBlockHeader::IDD, CDiaBlockOptions::IDD}));
    // 0x121 is the initial 0x100 plus 0x21 for the two ticked options, so the dialog added its
    // bits without clearing the one already there.
    EXPECT_EQ(Blocks()->FindBlock(1)->m_StatusWord.GetValue(), 0x121u);
}

} // namespace
