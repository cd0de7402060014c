/*
 * Checks font, colour and security-level fields, whose answers depend on the current terminal. The
 * FontFields fixture makes a FieldTerminal current before each test and clears it afterwards; a
 * test changes that terminal's members and asks the same field again. Written and Read pass one
 * key line through an in-memory TextArchive. Fixed fonts hold a face, a size text and a cell;
 * styled fonts add an effect, italic, underline and a resizable size, and write their style
 * numbers only when the terminal has resizable fonts.
 */
#include "docmodel/DFColor.h"
#include "docmodel/DFFont.h"
#include "docmodel/DFSecurityLevel.h"
#include "docmodel/ErrorRecord.h"
#include "docmodel/TextArchive.h"
#include "encoders/TObject.h"
#include "platform/base/Archive.h"
#include "platform/base/File.h"
#include "project/Globals.h"
#include "tests/support/TestTerminal.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// A terminal whose font, colour and security-level answers a test sets.
class FieldTerminal : public TestTerminal {
public:
    int resizable = 0;
    bool hasSecurityLevels = false;

    int SupportsResizableFonts() const override { return resizable; }
    TField* GetSecurityLevelField() override { return hasSecurityLevels ? &m_levels : nullptr; }
    // 0 means accepted; a level above 8 gives the code that IsInRange leaves in the error record.
    int ValidateSecurityLevel(const DFSecurityLevel& level) override
    {
        return level.GetValue() <= 8 ? 0 : kErrIllegalSecurityLevel;
    }

private:
    TField m_levels{this};
};

class FontFields : public ::testing::Test {
protected:
    void SetUp() override { SetCurrentTerminal(&terminal); }
    // The terminal is a member of the fixture, so the current-terminal pointer must be cleared
    // before the fixture is destroyed, or it would dangle.
    void TearDown() override { SetCurrentTerminal(nullptr); }

    // The key line a field writes.
    static std::string Written(const DDataField& field)
    {
        TextArchive ar;
        ar.OpenMemory();
        field.WriteText(ar, -1);
        std::string text = ar.GetWrittenText();
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
            text.pop_back();
        return text;
    }

    static void Read(DDataField& field, const std::string& line)
    {
        TextArchive ar;
        ar.OpenText(line + "\n");
        ar.NextLine();
        // Expects the line to be taken, which also holds for a damaged value such as "Font=8x8,1"
        // that changes nothing. A failed ASSERT leaves just this helper; the calling test goes on.
        ASSERT_EQ(field.ReadText(ar, -1), 1) << line;
    }

    FieldTerminal terminal;
};

TEST_F(FontFields, FixedFontTextAndSizes)
{
    DFFixedFont font;
    EXPECT_EQ(font.GetText(), CString("Standard,8x8"));
    EXPECT_EQ(font.GetCellWidth(), 8u);
    EXPECT_TRUE(font.IsKind(FieldKind::FixedFont));
    EXPECT_FALSE(font.IsKind(FieldKind::Font));

    font.FromString("Bold,16x8,ignored");
    EXPECT_EQ(font.GetName(), CString("Bold"));
    EXPECT_EQ(font.GetSizeText(), CString("16x8"));
    EXPECT_EQ(font.GetCellWidth(), 16u);
    EXPECT_EQ(font.GetCellHeight(), 8u);
    EXPECT_EQ(font.GetWidthClass(), 2u);

    // Size text and cell are held separately: the text becomes "huge" while the cell stays 16x8,
    // so the text does not always describe the cell.
    font.SetSize("huge");
    EXPECT_EQ(font.GetSizeText(), CString("huge"));
    EXPECT_EQ(font.GetCellWidth(), 16u) << "a size that does not scan keeps the cell";

    font.FromString(std::string(150, 'F').c_str());
    EXPECT_EQ(font.GetName().GetLength(), 99) << "each part at most 99 characters";

    const char* names[] = {"5x5", "6x8", "8x8", "8x16", "12x16", "16x8", "16x16", "32x32"};
    ASSERT_EQ(font.GetSizeCount(), 8);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(font.GetSizeName(i), CString(names[i]));
    EXPECT_EQ(font.GetSizeName(8), CString(""));
    EXPECT_EQ(font.GetSizeName(-1), CString(""));

    font.FromString("Bold,16x8");
    DFFixedFont other;
    EXPECT_EQ(font.IsEqual(other), 0);
    other.CopyFrom(font);
    EXPECT_EQ(other.IsEqual(font), 1);
    EXPECT_EQ(other.GetCellWidth(), 16u);

    Read(other, "Font=Standard,5x5");
    EXPECT_EQ(other.GetText(), CString("Standard,5x5"));
    EXPECT_EQ(Written(other), "Font=Standard,5x5");
}

// The cell of a size text: plain "WxH" and the forms only a full scan
// reads (blanks, signs, long numbers) give the same cell; a text that
// does not scan keeps the cell before it (12x16).
TEST_F(FontFields, FixedFontSizeTextsGiveTheCell)
{
    struct Case {
        const char* size;
        unsigned width, height;
    };
    // The cell comes from a scan for a number, a lowercase x and a number. Blanks, a plus sign and
    // zeros may precede a number, and text after the height is ignored, so " 8x 16" gives 8 by 16.
    // The x must follow the width directly: "8 x8" and "8X8" do not scan.
    const Case cases[] = {
        {"5x5", 5, 5},
        {"32x16", 32, 16},
        {"8x8pt", 8, 8},
        {" 8x 16", 8, 16},
        {"+6x8", 6, 8},
        {"0012x0016", 12, 16},
        {"1234567890x2", 1234567890u, 2},
        {"8X8", 12, 16},
        {"8x", 12, 16},
        {"x8", 12, 16},
        {"8 x8", 12, 16},
    };
    for (const Case& c : cases) {
        DFFixedFont font;
        font.SetSize("12x16");
        font.SetSize(c.size);
        EXPECT_EQ(font.GetCellWidth(), c.width) << c.size;
        EXPECT_EQ(font.GetCellHeight(), c.height) << c.size;
        EXPECT_EQ(font.GetSizeText(), CString(c.size));
    }
}

// A copy sets what reading the source's text sets, for plain fonts and
// for the parts that do not come back whole from a text.
TEST_F(FontFields, FixedFontCopyIsReadingTheSourceText)
{
    struct Case {
        const char* face;
        const char* size;
    };
    const std::string longFace(100, 'F');
    // A comma inside a part shifts the split: face "A,B" with size "16x8" makes the text
    // "A,B,16x8", which reads back as face "A" and size "B". "B" does not scan, so the cell stays
    // at the target's earlier 12x16.
    const Case cases[] = {
        {"Bold", "16x8"},           {"", "16x8"},     {"Bold", ""}, {"A,B", "16x8"}, {"Bold", "16x8,x"},
        {longFace.c_str(), "16x8"}, {"Bold", "huge"},
    };
    for (const Case& c : cases) {
        DFFixedFont source;
        source.SetName(c.face);
        source.SetSize(c.size);
        DFFixedFont copied, read;
        // Both targets start alike and away from the default, because a size such as "huge" keeps
        // the target's old cell, 12x16 here, and not the source's 8x8.
        copied.FromString("Narrow,12x16");
        read.FromString("Narrow,12x16");
        copied.CopyFrom(source);
        read.FromString(source.GetText());
        EXPECT_EQ(copied.GetName(), read.GetName()) << c.face << "," << c.size;
        EXPECT_EQ(copied.GetSizeText(), read.GetSizeText()) << c.face << "," << c.size;
        EXPECT_EQ(copied.GetCellWidth(), read.GetCellWidth()) << c.face << "," << c.size;
        EXPECT_EQ(copied.GetCellHeight(), read.GetCellHeight()) << c.face << "," << c.size;
    }
}

TEST_F(FontFields, TerminalDecidesWhichFontsAreValid)
{
    DFFixedFont font;
    EXPECT_EQ(font.IsValid(), 1);
    // The text checked is a size alone, without a face. GetSizeName lists 6x8 and 12x16 too, so a
    // listed size is not necessarily valid on the terminal.
    EXPECT_EQ(font.IsValidText("16x16"), 1);
    EXPECT_EQ(font.IsValidText("6x8"), 0) << "the base model has no 6x8 cell";
    EXPECT_EQ(font.GetSizeText(), CString("8x8")) << "checking a text leaves the field alone";
    font.SetSize("12x16");
    EXPECT_EQ(font.IsValid(), 0);

    DFFont styled;
    EXPECT_EQ(styled.IsValidText("32x32"), 1);
    EXPECT_EQ(styled.IsValidText("5x8"), 0);

    SetCurrentTerminal(nullptr);
    EXPECT_EQ(font.IsValid(), 1) << "nothing to check against";
}

TEST_F(FontFields, StyledFontKeyLines)
{
    // After the face and the cell come the resizable flag, effect, italic and underline. Reading
    // takes them whatever the terminal supports; writing leaves them out when resizable is 0. One
    // number out of range drops all four: in "16x8,1,9,1,1" the effect 9 also clears the other
    // three. The digit in "Bold2,8x8" ends the face, leaving "Bold" without a size, 0x0.
    struct Case {
        int resizable;    // the terminal has resizable fonts
        const char* line; // read
        const char* size; // size text afterwards
        unsigned w, h;
        int effect, italic, underline;
        const char* written; // written back
    } cases[] = {
        {0, "Font=Standard,8x8", "8x8", 8, 8, 0, 0, 0, "Font=Standard,8x8"},
        {1, "Font=Standard,8x8", "8x8", 8, 8, 0, 0, 0, "Font=Standard,8x8,0,0,0,0"},
        {1, "Font=Standard,16x16,1,4,1,0", "Resizable", 16, 16, 4, 1, 0, "Font=Standard,16x16,1,4,1,0"},
        {1, "Font=Standard,8x16,0,5,0,1", "8x16", 8, 16, 5, 0, 1, "Font=Standard,8x16,0,5,0,1"},
        {1, "Font=Standard,16x8,1,9,1,1", "16x8", 16, 8, 0, 0, 0, "Font=Standard,16x8,0,0,0,0"},
        {1, "Font=Standard,16x8,2,1,0,0", "16x8", 16, 8, 0, 0, 0, "Font=Standard,16x8,0,0,0,0"},
        {1, "Font=Standard,20x30,0,0,2,0", "20x30", 20, 30, 0, 0, 0, "Font=Standard,20x30,0,0,0,0"},
        {0, "Font=Standard,16x16,1,4,1,0", "Resizable", 16, 16, 4, 1, 0, "Font=Standard,16x16"},
        {0, "Font=Bold", "0x0", 0, 0, 0, 0, 0, "Font=Bold,0x0"},
        // Forms only a full scan reads: blanks and signs before numbers,
        // long numbers, a line cut short or running on, a face that ends
        // in a digit.
        {1, "Font=Standard, 8x16", "8x16", 8, 16, 0, 0, 0, "Font=Standard,8x16,0,0,0,0"},
        {1, "Font=Standard,+6x8", "6x8", 6, 8, 0, 0, 0, "Font=Standard,6x8,0,0,0,0"},
        {1, "Font=Standard,1234567890x8", "1234567890x8", 1234567890u, 8, 0, 0, 0,
         "Font=Standard,1234567890x8,0,0,0,0"},
        {1, "Font=Standard,8x16,1", "Resizable", 8, 16, 0, 0, 0, "Font=Standard,8x16,1,0,0,0"},
        {1, "Font=Standard,8x8,", "8x8", 8, 8, 0, 0, 0, "Font=Standard,8x8,0,0,0,0"},
        {1, "Font=Standard,8x8,0,3,1,1,more", "8x8", 8, 8, 3, 1, 1, "Font=Standard,8x8,0,3,1,1"},
        {1, "Font=Bold2,8x8", "0x0", 0, 0, 0, 0, 0, "Font=Bold,0x0,0,0,0,0"},
    };
    for (const auto& c : cases) {
        terminal.resizable = c.resizable;
        DFFont font;
        // Both flags start at 1, so a line without style numbers, such as "Font=Standard,8x8", has
        // to clear them.
        font.SetItalic(1);
        font.SetUnderline(1);
        Read(font, c.line);
        EXPECT_EQ(font.GetSizeText(), CString(c.size)) << c.line;
        EXPECT_EQ(font.GetCellWidth(), c.w) << c.line;
        EXPECT_EQ(font.GetCellHeight(), c.h) << c.line;
        EXPECT_EQ(font.GetEffectCode(), c.effect) << c.line;
        EXPECT_EQ(font.IsItalic(), c.italic) << c.line;
        EXPECT_EQ(font.IsUnderline(), c.underline) << c.line;
        EXPECT_EQ(Written(font), c.written) << c.line;
    }

    // A value without a face name is damaged: the field stays as it was.
    DFFont font;
    font.SetItalic(1);
    Read(font, "Font=8x8,1");
    EXPECT_EQ(font.GetText(), CString("Standard,8x8"));
    EXPECT_EQ(font.IsItalic(), 1);
}

TEST_F(FontFields, ResizableSizesNeedATerminalThatHasThem)
{
    DFFont font;
    font.SetSize(DFFont::ResizableText());
    EXPECT_EQ(DFFont::ResizableText(), CString("Resizable"));
    // The size text "Resizable" is not enough: the answer also depends on the current terminal, so
    // this same font becomes resizable below without being set again.
    EXPECT_EQ(font.IsResizable(), 0);
    EXPECT_EQ(font.GetSizeCount(), 8);
    // Index 8 has a name even while GetSizeCount is 8, so a list must be bounded by the count and
    // not by an empty name.
    EXPECT_EQ(font.GetSizeName(8), CString("Resizable"));
    // The result is 1 although the cell does not change, so it does not tell whether the size was
    // applied.
    EXPECT_EQ(font.SetResizableSize(24, 40), 1);
    EXPECT_EQ(font.GetCellWidth(), 8u) << "not resizable here: the cell stays";

    terminal.resizable = 1;
    EXPECT_EQ(font.IsResizable(), 1);
    EXPECT_EQ(font.GetSizeCount(), 9);
    font.SetResizableSize(24, 40);
    EXPECT_EQ(font.GetCellWidth(), 24u);
    EXPECT_EQ(font.GetCellHeight(), 40u);
    EXPECT_EQ(font.GetHeightClass(), 2);

    DFFixedFont fixed;
    EXPECT_EQ(fixed.GetSizeName(8), CString("")) << "fixed fonts are never resizable";
}

TEST_F(FontFields, EffectsAndStyleByte)
{
    DFFont font;
    // 0xC4 is the two top bits, for italic and underline, plus effect code 4 in the low bits.
    font.SetStyleByte(0xC4);
    EXPECT_EQ(font.IsItalic(), 1);
    EXPECT_EQ(font.IsUnderline(), 1);
    EXPECT_EQ(font.GetEffectCode(), 4);
    EXPECT_EQ(font.Get3DEffect(), 1) << "4 = raised with an upward shadow";
    EXPECT_EQ(font.GetShadow(), 3);
    EXPECT_EQ(font.GetStyleByte(), 0xC4);

    // The codes here fit three times the 3D effect plus a shadow step, where shadow 1 counts 0, 3
    // counts 1 and 4 counts 2. Effect 2 with shadow 3 is 6 + 1 = 7, and shadow 4 makes it 8; the
    // unknown effect 5 counts as 0 and leaves 2.
    font.Set3DEffect(2);
    EXPECT_EQ(font.GetEffectCode(), 7) << "sunken, shadow kept";
    font.SetShadow(4);
    EXPECT_EQ(font.GetEffectCode(), 8);
    font.Set3DEffect(5);
    EXPECT_EQ(font.GetEffectCode(), 2) << "anything else: no 3D effect";
    font.SetShadow(1);
    EXPECT_EQ(font.GetEffectCode(), 0);
    EXPECT_EQ(font.GetStyleByte(), 0xC0);

    // The class does not simply grow with the height: 24 gives 3, but 32 gives 2.
    struct HeightCase {
        const char* size;
        int heightClass;
    } heights[] = {{"5x5", 0}, {"8x8", 1}, {"8x16", 2}, {"16x16", 2}, {"12x24", 3}, {"32x32", 2}};
    for (const auto& h : heights) {
        font.SetSize(h.size);
        EXPECT_EQ(font.GetHeightClass(), h.heightClass) << h.size;
    }
}

TEST_F(FontFields, CopyCompareAndBinaryForm)
{
    // Has to come before SetResizableSize, which leaves the cell alone on a terminal without
    // resizable fonts.
    terminal.resizable = 1;
    DFFont font;
    font.SetName("Bold");
    font.SetSize(DFFont::ResizableText());
    font.SetResizableSize(20, 30);
    font.SetStyleByte(0x85);

    DFFont copy;
    copy.CopyFrom(font);
    EXPECT_EQ(copy.IsEqual(font), 1);
    // "Resizable" holds no cell size, so CopyFrom has to carry the cell and the style besides the
    // text.
    EXPECT_EQ(copy.GetCellWidth(), 20u);
    EXPECT_EQ(copy.GetCellHeight(), 30u);
    EXPECT_EQ(copy.GetStyleByte(), 0x85);

    DFFont plain;
    plain.SetName("Bold");
    plain.SetSize(DFFont::ResizableText());
    // plain has neither the 20x30 cell nor the style, so IsEqual cannot serve to detect a change
    // in either.
    EXPECT_EQ(plain.IsEqual(font), 1) << "only face and size text are compared";

    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        font.Serialize(ar);
        // Close writes out what the archive still buffers. The file position is then at the end,
        // so it must go back to the start before loading.
        ar.Close();
    }
    file.Seek(0, CFile::begin);
    DFFont back;
    {
        CArchive ar(&file, CArchive::load);
        back.Serialize(ar);
    }
    EXPECT_EQ(back.GetText(), CString("Bold,Resizable"));
    EXPECT_EQ(back.GetCellWidth(), 20u);
    EXPECT_EQ(back.GetCellHeight(), 30u);
    EXPECT_EQ(back.GetStyleByte(), 0x85);
}

TEST_F(FontFields, ColourAndSecurityLevel)
{
    DFColor color(5);
    EXPECT_TRUE(color.IsKind(FieldKind::Color));
    EXPECT_TRUE(color.IsKind(FieldKind::Unsigned));
    EXPECT_FALSE(DFSecurityLevel().IsKind(FieldKind::Color));
    std::unique_ptr<DDataField> clone(color.Clone());
    // Proves that the clone is a DFColor and not merely a field of equal value, and stops the test
    // before a null clone is used.
    ASSERT_NE(dynamic_cast<DFColor*>(clone.get()), nullptr);
    EXPECT_EQ(clone->IsEqual(color), 1);
    EXPECT_STREQ(color.GetKeyword(), "Color");

    EXPECT_EQ(color.GetMaxColor(), -1) << "no display";
    terminal.SetDisplay(new TDisplay(TDisplay::TYPE_GRAPHIC, 40, 16, 0, 320, 240, 16, 0, 0));
    // The same color object now answers differently: the limit comes from the terminal's display
    // at the time of the call.
    EXPECT_EQ(color.GetMaxColor(), 15);

    DFSecurityLevel level(3);
    EXPECT_TRUE(level.IsKind(FieldKind::SecurityLevel));
    EXPECT_EQ(level.IsSupportedByTerminal(), 0);
    terminal.hasSecurityLevels = true;
    EXPECT_EQ(level.IsSupportedByTerminal(), 1);
    // 8 is the highest level FieldTerminal accepts, so 8 and 9 test both sides of the limit.
    EXPECT_EQ(level.IsInRange(8), 1);
    EXPECT_EQ(level.IsInRange(9), 0);
    EXPECT_EQ(GetErrorCode(), kErrIllegalSecurityLevel) << "the refusal goes to the error record";
    EXPECT_EQ(level.IsInRange(0), 1);
}

} // namespace
