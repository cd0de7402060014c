/*
 * Exercises blocks from construction through copying, comparing, checking and printing, and
 * through their text and binary forms. Most cases use a small graphic block that accepts a single
 * kind of object, type 55. The fixture registers its own factory for that type, so reading a block
 * back creates the test's pieces, and it supplies the terminal that the blocks are built against.
 * The current terminal, the conversion terminal, the difference report switch and the object
 * factory are shared by the whole program, so whatever changes them puts them back before it ends.
 */
#include "project/DBlock.h"
#include "project/DPassword.h"

#include "docmodel/CVerifyPoint.h"
#include "docmodel/ErrorRecord.h"
#include "docmodel/ObjectTypeTable.h"
#include "docmodel/TextArchive.h"
#include "platform/base/Archive.h"
#include "platform/base/File.h"
#include "project/DKeyContainer.h"
#include "project/Globals.h"
#include "screenobjects/DKeyField.h"
#include "tests/support/ContentTerminal.h"
#include "tests/support/LinePrinter.h"
#include "tests/support/ModelsByName.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// An object that a block may hold, whose check can be made to fail.
struct Piece : DBase {
    // Type 55 ties the piece to the section name [GrRectangle] in the text form, which is what the
    // tests below search for and read.
    int GetTypeId() const override { return 55; }
    DBase* CreateSameType() const override { return new Piece; }
    // The argument is ignored and the result is simply ok, so a test makes the check fail by
    // setting ok to 0 before the block is verified.
    int Verify(void*) override { return ok; }
    int ok = 1;
};

// A block of the graphic kind that takes pieces.
struct PieceBlock : DBlock {
    using DBlock::DBlock;
    int GetTypeId() const override { return 3; }
    // Everything but type 55 is refused, which is what makes the reader skip an ellipse although
    // it is a known kind.
    int AcceptsType(int kind) const override { return kind == 55; }
    int IsGraphicBlock() const override { return 1; }
    DBase* CreateSameType() const override { return new PieceBlock; }
};

class BlockTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The replaced factory is returned and kept, so that TearDown can put it back for tests
        // that need the real object of type 55.
        previous = ReplaceObjectFactory(55, []() -> DBase* { return new Piece; });
    }
    void TearDown() override { ReplaceObjectFactory(55, previous); }

    ContentTerminal terminal;
    // Declared after terminal on purpose: members are destroyed in reverse order, so the guard
    // goes while the terminal it points to still exists.
    CurrentTerminalGuard guard{&terminal};
    ObjectFactory previous = nullptr;
};

// Writes the object to memory and returns the text. The archive is closed before its text is
// fetched.
std::string blockWritten(DBase& object)
{
    TextArchive ar;
    ar.OpenMemory();
    EXPECT_TRUE(object.WriteText(ar));
    ar.Close();
    return ar.GetWrittenText();
}

// Brings the archive to where a block starts reading, two lines advanced and one level entered,
// and then lets the object read itself. The text must therefore begin with the object's own
// section line.
void blockReadBack(DBase& object, const std::string& text)
{
    TextArchive ar;
    ar.OpenText(text);
    ar.NextLine();
    ar.NextLine();
    ar.EnterLevel();
    EXPECT_TRUE(object.ReadText(ar));
}

} // namespace

TEST_F(BlockTest, NewBlockOwnsKeysAndKeyFieldAndTakesEncoderDefaults)
{
    DBlock block(7);
    EXPECT_EQ(block.GetNo(), 7u);
    ASSERT_TRUE(block.GetLocalKeys());
    ASSERT_TRUE(block.GetKeyField());
    // The parent link leads from the parts back to the block. Copying and loading must keep it,
    // which the archive test below checks again.
    EXPECT_EQ(block.GetLocalKeys()->GetParent(), &block);
    EXPECT_EQ(block.GetKeyField()->GetParent(), &block);
    EXPECT_EQ(block.m_BgColor.GetValue(), 15);
    EXPECT_EQ(block.m_CursorThickness.GetValue(), 1);
    EXPECT_EQ(block.GetKeyField()->m_Size.GetValue(), 1);
}

TEST_F(BlockTest, FileHoldsHeaderKeysKeyFieldThenObjects)
{
    PieceBlock block(12);
    block.m_IODisplay.SetAddress("M10");
    block.m_Name.SetText("Main");
    block.AddTail(new Piece);
    const std::string text = blockWritten(block);
    const size_t header = text.find("[GraphicBlock]"), no = text.find("No=12"), name = text.find("Name=Main"),
                 keys = text.find("[KeyContainer]"), field = text.find("[KeyField]"),
                 piece = text.find("[GrRectangle]");
    // find gives npos, the largest size_t, for a missing text. In the chain of comparisons below a
    // missing header, number, key container or key field fails by itself, but a missing piece
    // would pass as the largest position, so it is ruled out first.
    ASSERT_NE(piece, std::string::npos) << text;
    EXPECT_LT(header, no);
    EXPECT_NE(name, std::string::npos); // the name is written though the encoder does not use it
    EXPECT_LT(no, keys);
    EXPECT_LT(keys, field);
    EXPECT_LT(field, piece);
    EXPECT_EQ(text.find("MailTo="), std::string::npos); // the model has no mail fields

    PieceBlock back;
    blockReadBack(back, text);
    EXPECT_EQ(back.GetNo(), 12u);
    EXPECT_EQ(back.GetCount(), 1);
    EXPECT_EQ(std::string(back.m_IODisplay.GetAddress().c_str()), "M10");
    EXPECT_TRUE(back.IsEqual(&block));
}

TEST_F(BlockTest, ABinaryFormCutShortAnywhereIsRefusedAndLeavesNothingBehind)
{
    PieceBlock block(12);
    CMemFile out;
    {
        CArchive ar(&out, CArchive::store);
        block.Serialize(ar);
        ar.Close();
    }
    // The bytes are copied out so that each pass below can open a shorter piece of the same form.
    const std::vector<BYTE> bytes(out.GetData(), out.GetData() + out.GetLength());
    // Every cut, the last bytes (the key field after the keys) among them;
    // what was read before the cut must not outlive the refusal.
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        CMemFile in(bytes.data(), cut);
        CArchive ar(&in, CArchive::load);
        PieceBlock back;
        EXPECT_THROW(back.Serialize(ar), CArchiveException) << cut;
        // Even after a refused load the block must still have its key container and key field, as
        // the rest of the program reaches them through these getters.
        EXPECT_NE(back.GetLocalKeys(), nullptr) << cut;
        EXPECT_NE(back.GetKeyField(), nullptr) << cut;
    }
}

TEST_F(BlockTest, SectionsTheBlockDoesNotTakeAreSkippedAndReadingGoesOn)
{
    // The number of brackets gives the depth. The ellipse is refused and must take its nested
    // FuncContainer with it, the unknown kind is passed over, and the rectangle and key field
    // after them must still be read. [BlockAfter] is back at the block's own level and ends it.
    const std::string text = "[GraphicBlock]\n"
                             "No=3\n"
                             "    [[GrEllipse]]\n"
                             "    x=4\n"
                             "        [[[FuncContainer]]]\n"
                             "        x=1\n"
                             "    [[NoSuchKind]]\n"
                             "    y=2\n"
                             "    [[GrRectangle]]\n"
                             "    [[KeyField]]\n"
                             "    Size=2\n"
                             "[BlockAfter]\n";
    PieceBlock block;
    TextArchive ar;
    ar.OpenText(text);
    ar.NextLine();
    ar.NextLine();
    ar.EnterLevel();
    EXPECT_TRUE(block.ReadText(ar));
    EXPECT_EQ(block.GetNo(), 3u);
    EXPECT_EQ(block.GetCount(), 1); // the rectangle only
    EXPECT_EQ(block.GetAt(block.Find(block.First()))->GetTypeId(), 55);
    EXPECT_EQ(block.GetKeyField()->m_Size.GetValue(), 2);
    // Reading stops on the section that follows and does not consume it, so the caller can go on
    // from there.
    EXPECT_EQ(std::string(ar.GetSectionName().c_str()), "BlockAfter");
}

TEST_F(BlockTest, HeaderCopyKeepsNumberAndObjects)
{
    PieceBlock target(5), source(9);
    target.AddTail(new Piece);
    source.m_Password.SetText("abc");
    source.m_StatusWord.SetValue(3);
    source.GetKeyField()->m_Upper[0] = "X";
    // Copies the settings and the contents of the key field but leaves identity and contents
    // alone: the target stays number 5 with its one piece, although the source is number 9 and
    // empty.
    target.CopyHeaderFrom(&source);
    EXPECT_EQ(target.GetNo(), 5u);
    EXPECT_EQ(target.GetCount(), 1);
    EXPECT_EQ(target.m_StatusWord.GetValue(), 3);
    EXPECT_EQ(std::string(target.GetKeyField()->m_Upper[0].GetString().c_str()), "X");

    PieceBlock full;
    // The full copy differs from the header copy in that it also takes the number, 9.
    full.CopyFrom(&source);
    EXPECT_EQ(full.GetNo(), 9u);
    EXPECT_EQ(full.GetCount(), 0);
    EXPECT_TRUE(full.IsEqual(&source));
}

TEST_F(BlockTest, SystemBlocksAreCheckedByTheirHeaderOnly)
{
    auto* failing = new Piece;
    failing->ok = 0;
    DSystemBlock system(990);
    system.AddTail(failing);
    // The same failing piece that makes a plain block fail below does not count here, as a system
    // block's check does not go down into its objects.
    EXPECT_EQ(system.Verify(nullptr), 1);

    PieceBlock plain(1);
    auto* failing2 = new Piece;
    failing2->ok = 0;
    plain.AddTail(failing2);
    EXPECT_EQ(plain.Verify(nullptr), 0);
}

TEST_F(BlockTest, HeaderCheckReportsNumberLimitsAndFieldsCheckTheirValues)
{
    struct Case {
        int no;
        int code;
    };
    // The order matters: 0 comes after the failing 995, so its expected code of 0 also shows that
    // a passing check does not leave the earlier error standing.
    for (const Case& c : {Case{989, 0}, Case{990, 0}, Case{995, kErrValueTooLarge}, Case{0, 0}}) {
        PieceBlock block(c.no);
        EXPECT_EQ(block.Verify(nullptr), c.code == 0 ? 1 : 0) << c.no;
        EXPECT_EQ(GetErrorCode(), c.code) << c.no;
    }
    struct Thickness {
        int value;
        bool valid;
    };
    PieceBlock block(1);
    // The valid range is 1 to 3, tried at both ends and one step outside each. SetValue stores a
    // value outside the range all the same; only IsValid tells.
    for (const Thickness& t : {Thickness{0, false}, Thickness{1, true}, Thickness{3, true}, Thickness{4, false}}) {
        block.m_CursorThickness.SetValue(t.value);
        EXPECT_EQ(block.m_CursorThickness.IsValid() != 0, t.valid) << t.value;
    }
    block.m_Password.SetText("123456");
    EXPECT_TRUE(block.m_Password.IsValid());
    // Six characters are the longest valid password. The seventh makes it invalid.
    block.m_Password.SetText("1234567");
    EXPECT_FALSE(block.m_Password.IsValid());
}

TEST_F(BlockTest, SystemBlocksAreNamedByTheirNumber)
{
    struct Case {
        unsigned no;
        const char* name;
    };
    // 992 has no name of its own and gets an empty one, yet it still counts as a system block.
    for (const Case& c : {Case{990, "Alarms"}, Case{991, "Time channels"}, Case{993, "Mail"}, Case{997, "Contrast"},
                          Case{998, "LED indicators"}, Case{999, "Function keys"}, Case{992, ""}}) {
        DSystemBlock block(c.no);
        EXPECT_EQ(std::string(block.m_Name.GetString().c_str()), c.name);
        EXPECT_EQ(block.IsSystemBlock(), 1);
    }
}

TEST_F(BlockTest, StatusBitSixPrintsBothOfItsMeanings)
{
    PieceBlock block(4);
    block.m_Name.SetText("Start");
    // 64 | 1 sets bits 6 and 0. Three lines are expected from these two bits, because bit 6 stands
    // for two of them.
    block.m_StatusWord.SetValue(64 | 1);
    LinePrinter printer;
    EXPECT_TRUE(block.PrintContents(&printer, nullptr, nullptr));
    EXPECT_TRUE(printer.Has("Graphblock 4: Start"));
    EXPECT_TRUE(printer.Has("\tCURSOR OFF"));
    EXPECT_TRUE(printer.Has("\tREMOVE UNUSED SIGNALS"));
    EXPECT_TRUE(printer.Has("\tDISABLE PREV KEY"));
    EXPECT_FALSE(printer.Has("\tDISABLE ENTER KEY"));
}

TEST_F(BlockTest, PrintSelection)
{
    DBlock block(20);
    EXPECT_EQ(block.IsInPrintSelection(1, 0, 0), 1);
    // Mode 0 leaves the block out whatever the range says, and mode 1 takes it in even with the
    // range 0 to 0. Only mode 2 looks at the range, with both ends included: 20 to 20 holds block
    // 20, 21 to 30 does not.
    EXPECT_EQ(block.IsInPrintSelection(0, 0, 999), 0);
    EXPECT_EQ(block.IsInPrintSelection(2, 20, 20), 1);
    EXPECT_EQ(block.IsInPrintSelection(2, 21, 30), 0);
}

TEST_F(BlockTest, FromTwoColoursGraphicBlocksTakeTheNewDefaultsSystemBlocksKeepTheirs)
{
    ContentTerminal mono(320, 240, 2);
    PieceBlock graphic(1);
    DSystemBlock system(990);
    // Both start from 1, a value other than the default 15, so that a replaced colour can be told
    // from a kept one.
    graphic.m_BgColor.SetValue(1);
    system.m_BgColor.SetValue(1);
    SetConversionTerminal(&mono);
    EXPECT_EQ(graphic.RemoveUnsupported(0), 0);
    graphic.RemoveUnsupported(1);
    system.RemoveUnsupported(1);
    // The conversion terminal is a global pointer to the local mono, so it is cleared before mono
    // goes out of scope.
    SetConversionTerminal(nullptr);
    EXPECT_EQ(graphic.m_BgColor.GetValue(), 15);
    EXPECT_EQ(system.m_BgColor.GetValue(), 1);
}

TEST_F(BlockTest, SystemBlockComparisonReportsTheHeader)
{
    DSystemBlock a(990), b(990);
    b.m_StatusWord.SetValue(2);
    EXPECT_EQ(a.IsEqual(&b), 0);
    StartVerifyList();
    // With the report on, the comparison still returns 0 but also adds its finding to the list,
    // which has to be started first.
    SetVerifyDiffReport(1);
    EXPECT_EQ(a.IsEqual(&b), 0);
    ASSERT_EQ(GetVerifyPointCount(GetVerifyList()), 1); // one entry for the whole header
    CString description, message;
    DBase* object = nullptr;
    GetVerifyPoint(GetVerifyList(), 0, description, message, object);
    EXPECT_EQ(message, "Header information in system block 990");
    // The entry points to the block on which IsEqual was called, not to its argument.
    EXPECT_EQ(object, &a);
    SetVerifyDiffReport(0);
    EndVerifyList();
    b.m_StatusWord.SetValue(0);
    EXPECT_EQ(a.IsEqual(&b), 1);
}

TEST_F(BlockTest, ArchiveCarriesKeysAndKeyField)
{
    PieceBlock block(8);
    block.GetKeyField()->m_Lower[2] = "OK";
    block.m_StatusWord.SetValue(5);
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        block.Serialize(ar);
    }
    EXPECT_EQ(block.GetKeyField()->GetParent(), &block); // re-parented after storing
    // Storing left the position at the end of the file. Loading has to start from the first byte.
    // The inner scope has ended the storing archive by then.
    file.SeekToBegin();
    PieceBlock back;
    {
        CArchive ar(&file, CArchive::load);
        back.Serialize(ar);
    }
    EXPECT_EQ(back.GetNo(), 8u);
    EXPECT_EQ(back.m_StatusWord.GetValue(), 5);
    ASSERT_TRUE(back.GetKeyField());
    EXPECT_EQ(back.GetKeyField()->GetParent(), &back);
    EXPECT_EQ(std::string(back.GetKeyField()->m_Lower[2].GetString().c_str()), "OK");
    EXPECT_EQ(back.GetLocalKeys()->GetParent(), &back);
}

TEST_F(BlockTest, ThePrintOutMasksTheBlockPassword)
{
    PieceBlock block(4);
    block.m_Password.SetText("4711");
    int printed = 0;
    for (const char* name : {"VOXK700_600", "VOXK600_600", "VOX90_100", "VOXK300_510", "VOXK200_600"}) {
        std::unique_ptr<Terminal> model = MakeModel(name);
        CurrentTerminalGuard current{model.get()};
        // Models that do not have the password field print nothing of it and would fail the search
        // for the mask, so they are left out.
        if (!block.m_Password.IsSupportedByTerminal())
            continue;
        LinePrinter printer;
        EXPECT_TRUE(block.PrintContents(&printer, nullptr, nullptr)) << name;
        bool masked = false;
        for (const std::string& line : printer.lines) {
            EXPECT_EQ(line.find("4711"), std::string::npos) << name << ": " << line;
            // One line with the mask is enough, whereas the password itself must be missing from
            // every line.
            masked = masked || line.find(DPassword::kPrintedMask) != std::string::npos;
        }
        EXPECT_TRUE(masked) << name;
        ++printed;
    }
    // Guards against a loop in which each model was skipped and nothing was checked.
    EXPECT_GT(printed, 0);
}
