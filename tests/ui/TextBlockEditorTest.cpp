// The text editing engine against a recording window and a character-cell
// model whose limits the tests set: caret and selection, typing, deleting,
// objects made through a scripted sheet and the terminal's limits (dynamic
// objects, block size, rows).
#include "ui/editors/TextBlockEditor.h"

#include "docmodel/ObjectKinds.h"
#include "platform/base/Profile.h"
#include "project/DTextBlock.h"
#include "project/ShellServices.h"
#include "screenobjects/DTxAnalog.h"
#include "screenobjects/DTxStatic.h"
#include "screenobjects/ObjectSheets.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TextBlockObjects.h"
#include "tests/support/TextBlockTerminal.h"
#include "tests/support/WidgetTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace textblocktest;

// Stands in for the editor's window: it counts invalidations, reports Shift as the test sets it,
// and keeps drawn text as strings that can be compared. Nothing clears rows between draws, so a
// cell keeps its last character until it is drawn again.
struct TextEditorTestWindow : TextEditorWindow {
    void InvalidateCells(int, int, int, int) override { ++invalidations; }
    void InvalidateAll() override { ++invalidations; }
    int IsShiftDown() override { return shift; }
    // Grows the record to fit the cells drawn and fills gaps with blanks: two characters at column
    // 3 of an empty row make it five long. Inverted cells are noted as '*', so the selection shows
    // but the character under it does not.
    void DrawCellString(int row, int col, const char* text, int count, int inverted) override
    {
        if (row >= int(rows.size()))
            rows.resize(size_t(row) + 1);
        std::string& r = rows[size_t(row)];
        if (int(r.size()) < col + count)
            r.resize(size_t(col + count), ' ');
        for (int i = 0; i < count; ++i)
            r[size_t(col + i)] = inverted ? '*' : text[i];
    }
    int shift = 0, invalidations = 0;
    std::vector<std::string> rows;
};

// The sheet of a new object: how it answers, and whether it presses Apply
// first.
struct TextEditorTestSheet {
    // The members are static because the sheet runner is a plain function without an object to
    // carry state. They outlive a test, so the fixture sets the answers and the call count anew.
    static inline int answer = 1;
    static inline int calls = 0;
    static inline bool applyFirst = false;
    static inline int applied = -1;
    // Plays the user in the sheet: sets four positions on a numeric object, presses Apply if told
    // to, and returns the scripted answer, 1 for OK or 0 for Cancel.
    static int Run(const char*, DBase* object, int)
    {
        ++calls;
        if (auto* number = dynamic_cast<DTxAnaNumeric*>(object))
            number->m_Positions.SetValue(4);
        if (applyFirst) {
            auto* text = dynamic_cast<DTxObject*>(object);
            // Goes through the editor stored in the object, which must therefore be set while the
            // sheet is open.
            applied = TextBlockEditor::ApplyFromSheet(text->GetEditor(), text, int(text->GetLength()));
        }
        return answer;
    }
};

class TextBlockEditorTest : public ::testing::Test {
protected:
    TextBlockEditorTest()
    {
        // The encoder limits are static as well, so a limit left by an earlier test would change
        // this one.
        TextBlockTerminal::ResetEncoders();
        TextEditorTestSheet::answer = 1;
        TextEditorTestSheet::calls = 0;
        TextEditorTestSheet::applyFirst = false;
        // The previous runner is kept so the destructor can put it back; otherwise later tests
        // would get this scripted sheet.
        previousRunner_ = SetObjectSheetRunner(&TextEditorTestSheet::Run);
        // One test turns the size warnings off in the profile, so they are turned on again for
        // each test.
        WriteProfileInt("General", "DisableSizeWarnings", 0);
    }
    ~TextBlockEditorTest() override
    {
        SetObjectSheetRunner(previousRunner_);
        TextBlockTerminal::ResetEncoders();
    }

    // Builds a new block and an editor on it, and returns the editor. The objects are handed to
    // the block with AddTail and are not freed by the caller. With width 0 lines do not wrap: a
    // row of 150 characters stays one row.
    TextBlockEditor& Editor(unsigned width, std::initializer_list<DTxObject*> objects)
    {
        block_ = std::make_unique<DTextBlock>(3);
        block_->m_BlockWidth.SetValue(int(width));
        for (DTxObject* o : objects)
            block_->AddTail(o);
        // The block's size feeds the memory limit, so it is worked out once the objects are in and
        // before the editor starts.
        block_->ComputeSize();
        editor_ = std::make_unique<TextBlockEditor>(&window_, block_.get());
        editor_->OnSize(8, 40);
        return *editor_;
    }
    // The block's rows as text ('#' and '-' for dynamic objects).
    std::string Row(unsigned row)
    {
        char text[400];
        return block_->GetRowText(row, 0, 200, text, int(sizeof text)) ? text : "";
    }
    // Sends one character at a time, so each one goes through caret movement, wrapping and limits.
    void Type(const char* text)
    {
        for (const char* c = text; *c; ++c)
            editor_->TypeChar(*c);
    }
    // The first move sets the anchor without selecting; the second, with 1, extends the selection
    // to its target.
    void Select(int row1, int col1, int row2, int col2)
    {
        editor_->MoveCaret(row1, col1, 0);
        editor_->MoveCaret(row2, col2, 1);
    }

    TextBlockTerminal terminal_;
    // Points to terminal_, so it is declared after it and gives it up before the terminal is
    // destroyed.
    CurrentTerminalGuard guard_{&terminal_};
    ScriptedUser user_;
    TextEditorTestWindow window_;
    std::unique_ptr<DTextBlock> block_;
    // Holds a plain pointer to the block and to the window, so it is declared after both and
    // destroyed first.
    std::unique_ptr<TextBlockEditor> editor_;
    ObjectSheetRunner previousRunner_ = nullptr;
};

} // namespace

TEST_F(TextBlockEditorTest, TypingWrapsAtTheWidthAndDeletingStopsAtTheStart)
{
    TextBlockEditor& e = Editor(20, {});
    // Column 19 is the last of a row of 20, so the next character fills the row and sends the
    // caret to the start of row 1.
    e.MoveCaret(0, 19, 0);
    e.TypeChar('x');
    EXPECT_EQ(e.GetCaretRow(), 1);
    EXPECT_EQ(e.GetCaretCol(), 0);
    Type("yz");
    // The 19 cells skipped by the caret are filled with blanks.
    EXPECT_EQ(Row(0), std::string(19, ' ') + "x");
    EXPECT_EQ(Row(1), "yz");

    // Backspace over the wrap takes the character of the row before.
    e.MoveCaret(1, 0, 0);
    // From the start of row 1 it removes the x in the last cell of row 0. The text after it moves
    // up by one cell: y takes that cell and z starts row 1.
    e.Backspace();
    EXPECT_EQ(Row(0), std::string(19, ' ') + "y");
    EXPECT_EQ(Row(1), "z");
    EXPECT_EQ(e.GetCaretRow(), 0);
    EXPECT_EQ(e.GetCaretCol(), 19);

    // At the first cell Backspace changes nothing.
    e.MoveCaret(0, 0, 0);
    // Cleared first, so the flag shows what this one Backspace does.
    block_->SetModified(0);
    e.Backspace();
    EXPECT_EQ(Row(1), "z");
    EXPECT_FALSE(block_->IsModified());
}

TEST_F(TextBlockEditorTest, InsertPushesTheRowOverwriteReplacesAndLineBreaksSplit)
{
    TextBlockEditor& e = Editor(0, {S("abc", 0, 0)});
    e.MoveCaret(0, 1, 0);
    // Typed at column 1 between a and b, which leaves the caret at column 2, on the b that the
    // overwrite below replaces.
    e.TypeChar('X');
    EXPECT_EQ(Row(0), "aXbc");
    e.ToggleOverwrite();
    e.TypeChar('Y');
    EXPECT_EQ(Row(0), "aXYc");
    // Back to inserting, so that the line break splits the row at column 3 instead of being typed
    // in overwrite mode.
    e.ToggleOverwrite();
    e.TypeChar('\x0D');
    EXPECT_EQ(Row(0), "aXY");
    EXPECT_EQ(Row(1), "c");
    EXPECT_EQ(e.GetCaretRow(), 1);
    EXPECT_EQ(e.GetCaretCol(), 0);
}

TEST_F(TextBlockEditorTest, DynamicObjectsAreDeletedAndSelectedWhole)
{
    // The field is four cells long and starts at column 3, so it fills columns 3 to 6, drawn as
    // "#---".
    TextBlockEditor& e = Editor(0, {S("ab", 0, 0), D(4, 0, 3), S("z", 0, 8)});
    EXPECT_EQ(Row(0), "ab #--- z");

    // A selection starting inside the object takes all of it.
    Select(0, 5, 0, 9);
    int r1, c1, r2, c2;
    ASSERT_TRUE(e.GetSelectionWhole(r1, c1, r2, c2));
    // The selection began at column 5, but its start moves back to column 3, where the field
    // begins. The copy below therefore holds the whole field.
    EXPECT_EQ(c1, 3);
    std::unique_ptr<DTextBlock> copy = e.CopySelectionContainer();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->CountDynamicObjects(), 1);
    char text[64];
    ASSERT_TRUE(copy->GetRowText(0, 0, 40, text, int(sizeof text)));
    EXPECT_EQ(std::string(text), "#--- z");

    // Delete on any cell of the object removes it whole.
    e.MoveCaret(0, 4, 0);
    // All four cells go, not just the one under the caret, so z moves from column 8 to column 4.
    e.Delete();
    EXPECT_EQ(block_->CountDynamicObjects(), 0);
    EXPECT_EQ(Row(0), "ab  z");
}

TEST_F(TextBlockEditorTest, TheModelsDynamicObjectLimitRefusesCreatingAndPasting)
{
    terminal_.maxObjects = 4;
    TextBlockEditor& e = Editor(0, {D(2, 0, 0), D(2, 0, 3), D(2, 0, 6), D(2, 0, 9)});
    // A free row, so the refusal comes from the limit and not from standing inside an object.
    e.MoveCaret(1, 0, 0);
    user_.Answer(IDOK);
    EXPECT_FALSE(e.CreateObject(kKindTxAnaNumeric));
    // The limit is checked before the sheet opens, so the user does not fill in an object that
    // cannot be placed.
    EXPECT_EQ(TextEditorTestSheet::calls, 0);
    ASSERT_EQ(user_.Shown().size(), 1u);
    EXPECT_EQ(std::string(user_.Shown()[0].text.c_str()),
              "This operation would lead to too many dynamic objects in the block");
    EXPECT_TRUE(user_.Shown()[0].type & MB_ICONSTOP);
    EXPECT_EQ(block_->CountDynamicObjects(), 4);

    // With three in the block: one more goes in, two more do not.
    e.MoveCaret(0, 9, 0);
    e.Delete();
    ASSERT_EQ(block_->CountDynamicObjects(), 3);
    // Makes a clipboard-like block with one-cell objects at every second column. For two objects
    // these are columns 0 and 2, with the end mark at column 4.
    auto container = [](int objects) {
        auto c = std::make_unique<DTextBlock>();
        for (int i = 0; i < objects; ++i)
            c->AddTail(D(1, 0, unsigned(2 * i)));
        c->AddTail(new DTxEndOfBlock(0, unsigned(2 * objects)));
        return c;
    };
    e.MoveCaret(1, 0, 0);
    user_.Answer(IDOK);
    // 3 + 2 = 5 is above the limit of 4, and the paste is refused as a whole: not even the first
    // object goes in.
    EXPECT_FALSE(e.InsertContainer(container(2).get()));
    EXPECT_EQ(user_.Shown().size(), 2u);
    EXPECT_EQ(block_->CountDynamicObjects(), 3);
    // 3 + 1 = 4 just reaches the limit, which is allowed and asks nothing.
    EXPECT_TRUE(e.InsertContainer(container(1).get()));
    EXPECT_EQ(block_->CountDynamicObjects(), 4);
    EXPECT_EQ(user_.Shown().size(), 2u);
}

TEST_F(TextBlockEditorTest, ObjectsComeFromTheirSheetAtTheCaretAndGoWithCancel)
{
    TextBlockEditor& e = Editor(0, {S("ab", 0, 0)});
    // Three cells past the end of "ab": the object still lands at the caret.
    e.MoveCaret(0, 5, 0);
    EXPECT_TRUE(e.CreateObject(kKindTxAnaNumeric));
    EXPECT_EQ(TextEditorTestSheet::calls, 1);
    DTxObject* made = block_->ObjectAt(0, 5);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetTypeId(), kKindTxAnaNumeric);
    // The object knows its editor just for the time of the sheet; afterwards the link is gone.
    EXPECT_EQ(made->GetEditor(), nullptr);
    // The caret moves behind the new object.
    EXPECT_EQ(e.GetCaretCol(), int(5 + made->GetLength()));

    // Cancel leaves the block as it was.
    TextEditorTestSheet::answer = 0;
    e.MoveCaret(2, 0, 0);
    EXPECT_FALSE(e.CreateObject(kKindTxAnaNumeric));
    EXPECT_EQ(block_->CountDynamicObjects(), 1);

    // Apply puts it in at once; a Cancel after it keeps it.
    TextEditorTestSheet::applyFirst = true;
    e.MoveCaret(3, 0, 0);
    // The sheet still answers 0, but the object was already put in by Apply, so creating it counts
    // as done.
    EXPECT_TRUE(e.CreateObject(kKindTxAnaNumeric));
    EXPECT_EQ(TextEditorTestSheet::applied, 1);
    EXPECT_EQ(block_->CountDynamicObjects(), 2);
    ASSERT_NE(block_->ObjectAt(3, 0), nullptr);

    // No object inside another one.
    TextEditorTestSheet::applyFirst = false;
    // The sheet would say OK now, so the refusal below can only come from the caret standing
    // inside the object at column 5.
    TextEditorTestSheet::answer = 1;
    e.MoveCaret(0, 6, 0);
    EXPECT_FALSE(e.CanInsertHere());
    EXPECT_FALSE(e.CreateObject(kKindTxAnaNumeric));
    EXPECT_EQ(block_->CountDynamicObjects(), 2);
}

TEST_F(TextBlockEditorTest, TheSizeQuestionCountsInKbytesAboveTenKilobytes)
{
    TestTextBlockEncoder::limits.maxBlockSize = 100;
    TextBlockEditor& e = Editor(0, {});
    // An empty block has a size too, and the expected text has to add it to the new bytes.
    const long size = block_->GetSize();
    struct Case {
        long bytes;
        std::string text;
    };
    // Kilobytes are rounded up: (10241 + 1023) / 1024 = 11. At exactly 10240 the added amount is
    // still given in bytes, while the total is in kilobytes in both cases. The maximum is printed
    // as the plain number set above.
    const Case cases[] = {
        {10241, "You are about to add 11 kbytes to the block This would make the block size " +
                    std::to_string((size + 10241 + 1023) / 1024) +
                    " kbytes. Maximum text block size in this terminal is 100 . Add the bytes?"},
        {10240, "You are about to add 10240 bytes to the block This would make the block size " +
                    std::to_string((size + 10240 + 1023) / 1024) +
                    " kbytes. Maximum text block size in this terminal is 100 . Add the bytes?"},
    };
    for (const Case& c : cases) {
        user_.Answer(IDNO);
        EXPECT_FALSE(e.CheckBlockMemory(c.bytes));
        const MessageBoxRequest& box = user_.Shown().back();
        EXPECT_EQ(std::string(box.text.c_str()), c.text);
        EXPECT_EQ(std::string(box.caption.c_str()), "Maximum block size reached");
        // No is the default button, so pressing Enter by mistake does not exceed the limit.
        EXPECT_EQ(box.type & (MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2),
                  unsigned(MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2));
    }
    user_.Answer(IDYES);
    EXPECT_TRUE(e.CheckBlockMemory(200));

    // A refused character changes nothing; with the warnings off an
    // oversized paste goes in unasked.
    TestTextBlockEncoder::limits.maxBlockSize = block_->GetSize() - 1;
    user_.Answer(IDNO);
    e.TypeChar('a');
    EXPECT_EQ(Row(0), "");
    WriteProfileInt("General", "DisableSizeWarnings", 1);
    // The limit is still in force for the paste; an unchanged count proves that the profile
    // setting alone kept the question away.
    const size_t asked = user_.Shown().size();
    auto pasted = std::make_unique<DTextBlock>();
    pasted->AddTail(S(std::string(150, 'q').c_str(), 0, 0));
    pasted->AddTail(new DTxEndOfBlock(0, 150));
    // The pasted block needs its own size before the editor can weigh it against the limit.
    pasted->ComputeSize();
    EXPECT_TRUE(e.InsertContainer(pasted.get()));
    EXPECT_EQ(user_.Shown().size(), asked);
    EXPECT_EQ(Row(0), std::string(150, 'q'));
}

TEST_F(TextBlockEditorTest, PastesBeyondTheRowLimitWarnAndStay)
{
    TestTextBlockEncoder::limits.maxRow = 3;
    struct Case {
        const char* what;
        unsigned endRow, endCol;
        bool warned;
    };
    // Rows count from 0, so with a limit of 3 the last row is 3. An end mark at row 4, column 0
    // just follows the break of row 3 and is accepted; one cell on row 4, or a break there, is too
    // much.
    const Case cases[] = {
        {"ending on row 4 at column 0", 4, 0, false},
        {"ending on row 4 at column 1", 4, 1, true},
        {"ending on row 5", 5, 0, true},
    };
    for (const Case& c : cases) {
        TextBlockEditor& e = Editor(0, {});
        auto pasted = std::make_unique<DTextBlock>();
        // One line break for each row before the last, so the end mark lands on endRow.
        for (unsigned row = 0; row < c.endRow; ++row)
            pasted->AddTail(C('\x0D', row, 0));
        if (c.endCol)
            pasted->AddTail(D(c.endCol, c.endRow, 0));
        pasted->AddTail(new DTxEndOfBlock(c.endRow, c.endCol));
        // Boxes add up over the cases, so each case compares with the count before it.
        const size_t before = user_.Shown().size();
        if (c.warned)
            user_.Answer(IDOK);
        // The row limit merely warns, unlike the object limit: the paste succeeds and the end mark
        // shows that it stayed whole.
        EXPECT_TRUE(e.InsertContainer(pasted.get())) << c.what;
        ASSERT_EQ(user_.Shown().size(), before + (c.warned ? 1 : 0)) << c.what;
        if (c.warned)
            EXPECT_EQ(std::string(user_.Shown().back().text.c_str()), "Too many rows\nYou must delete some rows.");
        int row = 0, col = 0;
        e.GetEndMark(row, col);
        EXPECT_EQ(row, int(c.endRow)) << c.what;
        EXPECT_EQ(col, int(c.endCol)) << c.what;
    }
}

TEST_F(TextBlockEditorTest, TheSelectionIsDrawnInvertedAndTheMouseDragsIt)
{
    TextBlockEditor& e = Editor(0, {S("abcdef", 0, 0)});
    e.OnLButtonDown(0, 1);
    e.OnMouseMove(0, 2);
    // The button went down at column 1 and comes up at column 3. The end is not included, so b and
    // c are selected.
    e.OnLButtonUp(0, 3);
    EXPECT_FALSE(e.IsDragging());
    e.DrawCells(0, 0, 0, 7);
    // Columns 0 to 7 are drawn, both ends included, so two blanks follow the six letters.
    EXPECT_EQ(window_.rows[0], "a**def  ");
    // A plain move drops it.
    e.CaretRight();
    EXPECT_FALSE(e.HasSelection());
    // The same caret move now extends a selection, because the editor asks the window about Shift.
    window_.shift = 1;
    e.CaretRight();
    EXPECT_TRUE(e.HasSelection());
}

TEST_F(TextBlockEditorTest, EachDynamicObjectDrawnIsToldToTheReferenceViewsOnce)
{
    // What an open cross-reference or test view hears.
    struct Notices : ShellServices {
        // Records each notice instead of passing it to views; the other services keep their base
        // behaviour.
        void AnnounceToReferenceViews(int hint, DBase* object) override { seen.emplace_back(hint, object); }
        std::vector<std::pair<int, DBase*>> seen;
    } notices;
    // 25 cells from column 3 in a block 20 wide: 17 fit on row 0 and 8 go on to row 1. The field
    // is drawn in two pieces but must be announced once.
    DTxObject* field = D(25, 0, 3);
    TextBlockEditor& e = Editor(20, {S("ab", 0, 0), field, S("z", 2, 0)});
    ShellServices* previous = SetShellServices(&notices);
    e.DrawCells(0, 0, 2, 19);
    // Put back before the checks, as notices is a local object that must not stay installed after
    // the test.
    SetShellServices(previous);
    EXPECT_EQ(notices.seen, (std::vector<std::pair<int, DBase*>>{{19, field}}));
}
