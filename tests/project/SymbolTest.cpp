// One bitmap symbol: its encoders' answers, the bitmap, the project-file
// lines, the binary form, comparison, checks, adaptation and print-out.

#include "tests/project/Symbols.h"

#include "docmodel/CVerifyPoint.h"
#include "docmodel/ErrorRecord.h"
#include "platform/base/Archive.h"
#include "platform/base/File.h"
#include "project/Globals.h"
#include "terminals/Hardware.h"
#include "tests/support/ContentTerminal.h"
#include "tests/support/LinePrinter.h"

#include <gtest/gtest.h>
#include <QImage>

#include <filesystem>
#include <lzo/lzo1x.h>
#include <memory>
#include <random>
#include <sstream>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Tests choose a terminal with Use before they make a symbol, because a new symbol takes its
// colour count and name rules from the encoder of the current terminal. Calling Use again inside a
// test swaps the terminal under symbols that already exist, and their fields stay as they were
// until something adapts them.
class SymbolTest : public ::testing::Test {
protected:
    // The current terminal: a display of so many colours and pixels with a
    // symbol encoder of the family.
    void Use(int colors, const char* family = "TestSymbol_K700_200", int width = 320, int height = 240)
    {
        // Registering again also puts the package counters of the encoder templates back to 1, so
        // a count set by another test does not carry over.
        RegisterTestSymbolEncoders();
        // The guard was built on the old terminal's pointer, so it has to go before the next
        // assignment destroys that terminal.
        guard_.reset();
        terminal_ = std::make_unique<ContentTerminal>(width, height, colors);
        terminal_->SetEncoderClass(Terminal::ENC_Symbol, family);
        guard_ = std::make_unique<CurrentTerminalGuard>(terminal_.get());
    }
    // The current terminal is given back while the object it points to still exists.
    void TearDown() override { guard_.reset(); }

    std::unique_ptr<ContentTerminal> terminal_;
    std::unique_ptr<CurrentTerminalGuard> guard_;
};

// The key lines of one key, in order.
std::vector<std::string> Lines(const std::string& text, const std::string& prefix)
{
    // The match is a plain prefix at column 0, so "Scanline" finds all rows while "Scanline0="
    // finds one. A line shorter than the prefix never matches, and the found lines come back
    // without their line break.
    std::vector<std::string> found;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.compare(0, prefix.size(), prefix) == 0)
            found.push_back(line);
    return found;
}

// Walks the width and height fields row by row from y = 0 and collects colour indices. Stride
// padding and fill bits stay out, so symbols can be compared whatever their storage. A symbol of
// size 0 gives an empty list.
std::vector<int> Pixels(const DSymbol& s)
{
    std::vector<int> p;
    for (int y = 0; y < s.m_YSize.GetValue(); ++y)
        for (int x = 0; x < s.m_XSize.GetValue(); ++x)
            p.push_back(s.GetPixel(x, y));
    return p;
}

// Upper-case digits, high nibble first, as in the project-file lines: the byte 0xA3 gives "A3".
std::string Hex(const uint8_t* bytes, size_t n)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string s;
    for (size_t i = 0; i < n; ++i) {
        s += digits[bytes[i] >> 4];
        s += digits[bytes[i] & 15];
    }
    return s;
}

} // namespace

TEST_F(SymbolTest, EachFamilyAnswersItsFieldsDefaultsAndLimits)
{
    struct Case {
        const char* family;
        int colors;     // NbrOfColors of a new symbol
        int longName;   // LongName written
        int maskColor;  // MaskColor written
        int colorCount; // NbrOfColors written
        int nameLength; // longest name
        int upper;      // names upper-cased
        int emptySize;  // size without a symbol
    };
    const Case cases[] = {
        {"TestSymbol", DSymbol::COLORS_2, 0, 0, 0, 7, 0, 10},
        {"TestSymbol_K700", DSymbol::COLORS_16, 0, 1, 0, 8, 1, 10},
        {"TestSymbol_K300", DSymbol::COLORS_2, 0, 0, 0, 8, 1, 10},
        {"TestSymbol_K700_200", DSymbol::COLORS_256, 0, 1, 1, 8, 1, 38},
        {"TestSymbol_K700_620", DSymbol::COLORS_256, 1, 1, 1, 8, 1, 68},
    };
    for (const Case& c : cases) {
        // The terminal must be in place before the symbol is constructed, or the defaults checked
        // below would be those of the previous family.
        Use(16, c.family);
        DSymbol s;
        EXPECT_EQ(s.m_NbrOfColors.GetValue(), c.colors) << c.family;
        const std::string text = FieldLines(s);
        EXPECT_EQ(text.find("LongName=") != std::string::npos, c.longName != 0) << c.family;
        EXPECT_EQ(text.find("MaskColor=") != std::string::npos, c.maskColor != 0) << c.family;
        EXPECT_EQ(text.find("NbrOfColors=") != std::string::npos, c.colorCount != 0) << c.family;
        // The encoder is asked for without a symbol, so the answers depend on the current terminal
        // alone.
        TOSymbol* e = DSymbol::GetSymbolEncoder();
        EXPECT_EQ(e->GetMaxNameLength(0), c.nameLength) << c.family;
        EXPECT_EQ(e->UpperCaseNames(), c.upper) << c.family;
        EXPECT_EQ(e->GetSize(nullptr), c.emptySize) << c.family;

        // The name goes through the project-file reader here, which shows that upper-casing
        // happens on reading and not just when a user types.
        ReadLines(s, "Name=pump1\n");
        EXPECT_EQ(s.m_Name.GetString(), c.upper ? "PUMP1" : "pump1") << c.family;
    }
    // On the base model a two-colour display has a larger header.
    Use(2, "TestSymbol");
    DSymbol s;
    s.CreateBlankBitmap(10, 3);
    // 30 pixels at one bit each: 37 / 8 is 4 in integer division, so the size is 16 + 4 = 20.
    EXPECT_EQ(s.GetSize(), 16 + (30 + 7) / 8);
    Use(16, "TestSymbol_K700");
    DSymbol k;
    k.CreateBlankBitmap(10, 3);
    // Four bits a pixel with the same rounding constant: 37 / 2 is 18, so the size is 10 + 18 =
    // 28.
    EXPECT_EQ(k.GetSize(), 10 + (30 + 7) / 2);
}

TEST_F(SymbolTest, ChunkSizeCountsTheCompressedChunksOfTheSendPacking)
{
    Use(256);
    DSymbol s;
    // 100 bytes a row: 25 rows a chunk, so 40 rows make two chunks.
    ASSERT_TRUE(s.SetBitmap(IndexedBitmap(100, 40, [](int x, int y) { return (x * 7 + y * 13) % 256; })));
    std::vector<uint8_t> chunk;
    // The fixed part is 38, the same value the family reports for a missing symbol. A chunk then
    // adds its compressed length and 16 more.
    int expected = 10 + 28;
    for (int first : {0, 25}) {
        // The first chunk holds 25 rows of 100 bytes, so 2500 bytes. The second starts at row 25
        // and takes the 15 rows that are left.
        TOSymbol_K700_200::PackRows(&s, first, first == 0 ? 25 : 15, chunk);
        // LZO can make data longer when they do not compress, so the output needs n + n / 16 + 67
        // bytes: 2723 for a chunk of 2500. The work buffer is scratch memory the compressor
        // requires.
        std::vector<uint8_t> out(chunk.size() + chunk.size() / 16 + 67), work(LZO1X_1_MEM_COMPRESS);
        lzo_uint length = out.size();
        ASSERT_EQ(lzo1x_1_compress(chunk.data(), chunk.size(), out.data(), &length, work.data()), LZO_E_OK);
        expected += int(length) + 16;
    }
    EXPECT_EQ(s.GetSize(), expected);

    // Sixteen colours pack two pixels a byte, the left one high.
    s.m_NbrOfColors.SetValue(DSymbol::COLORS_16);
    // Both values fit a nibble. The left pixel 0x0A goes into the high half and the right pixel
    // 0x03 into the low half, which gives 0xA3.
    s.SetPixel(0, 0, 0x0A);
    s.SetPixel(1, 0, 0x03);
    TOSymbol_K700_200::PackRows(&s, 0, 1, chunk);
    // One row of 100 pixels at two pixels a byte.
    ASSERT_EQ(chunk.size(), 50u);
    EXPECT_EQ(chunk[0], 0xA3);
}

TEST_F(SymbolTest, VerificationChecksTheNameBeforeTheSize)
{
    Use(16, "TestSymbol_K700");
    DSymbol s;
    s.m_Name.SetText("A.B");
    // The symbol has no bitmap yet, so its size is illegal as well. That the character error is
    // reported shows that the name is checked first.
    EXPECT_FALSE(s.Verify(nullptr));
    EXPECT_EQ(GetErrorCode(), kErrInvalidCharacter);

    s.m_Name.SetText("PUMP");
    // With a valid name the check reaches the size. This error has no code of its own, so the text
    // has to be compared too.
    EXPECT_FALSE(s.Verify(nullptr));
    EXPECT_EQ(GetErrorCode(), kErrOwnText);
    EXPECT_EQ(GetErrorText(), "Illegal symbol size");

    s.CreateBlankBitmap(4, 4);
    EXPECT_TRUE(s.Verify(nullptr));

    // The name field refuses what the check refuses; 256-colour models
    // take 16 and 256 colours only.
    EXPECT_FALSE(s.m_Name.IsValidText("A\\B"));
    // Eleven characters, where this family allows eight.
    EXPECT_FALSE(s.m_Name.IsValidText("TOOLONGNAME"));
    Use(256);
    DSymbol c;
    EXPECT_FALSE(c.m_NbrOfColors.IsAllowed(DSymbol::COLORS_2));
    EXPECT_TRUE(c.m_NbrOfColors.IsAllowed(DSymbol::COLORS_16));
    // The value for "no mask colour" must count as in range, or a symbol without a mask could not
    // store it.
    EXPECT_TRUE(c.m_MaskColor.IsInRange(DSymbol::kNoMaskColor));
}

TEST_F(SymbolTest, TwoColourRowsAreWrittenABitAPixelAndReadBackExactly)
{
    Use(2);
    DSymbol s;
    // 20 pixels need two and a half bytes, rounded up to three. A row of ones is therefore FFFFF0,
    // with the four spare bits written as zero.
    ASSERT_TRUE(s.SetBitmap(IndexedBitmap(20, 2, [](int, int y) { return y == 0 ? 1 : 0; })));
    EXPECT_EQ(Lines(FieldLines(s), "Scanline"), (std::vector<std::string>{"Scanline0=FFFFF0", "Scanline1=000000"}));

    DSymbol back;
    // The four fill bits of a row are no pixels.
    ReadLines(back, "xSize=20\nySize=2\nScanline0=FFFFFF\nScanline1=000000\n");
    EXPECT_EQ(Pixels(back), Pixels(s));

    // 300 pixels make 38 bytes: one line of 30, one of 8 from byte 30.
    DSymbol wide;
    ASSERT_TRUE(wide.SetBitmap(IndexedBitmap(300, 1, [](int x, int) { return x % 3 == 0; })));
    const std::string text = FieldLines(wide);
    ASSERT_EQ(Lines(text, "Scanline0=").size(), 1u);
    // The key "Scanline0=" has 10 characters, and 30 bytes make 60 hex digits.
    EXPECT_EQ(Lines(text, "Scanline0=")[0].size(), 10u + 60);
    ASSERT_EQ(Lines(text, "Sc0,").size(), 1u);
    // The continuation names its row and first byte: "Sc0,30=" is 7 characters, followed by 8
    // bytes as 16 digits.
    EXPECT_EQ(Lines(text, "Sc0,30=")[0].size(), 7u + 16);
    DSymbol wideBack;
    // The continuation is read before the line it continues. This works because a line carries its
    // own byte offset; just the two sizes have to come first.
    ReadLines(wideBack, "xSize=300\nySize=1\n" + Lines(text, "Sc0,")[0] + "\n" + Lines(text, "Scanline0=")[0] + "\n");
    EXPECT_EQ(Pixels(wideBack), Pixels(wide));
}

TEST_F(SymbolTest, SixteenColourRowsOfOddWidthKeepTheirLastNibbleOut)
{
    Use(16, "TestSymbol_K700");
    DSymbol s;
    // Five nibbles 1 to 5 fill two and a half bytes, and the spare low nibble of the third byte is
    // written as 0.
    ASSERT_TRUE(s.SetBitmap(IndexedBitmap(5, 1, [](int x, int) { return x + 1; })));
    EXPECT_EQ(Lines(FieldLines(s), "Scanline"), std::vector<std::string>{"Scanline0=123450"});

    DSymbol back;
    ReadLines(back, "xSize=5\nySize=1\nScanline0=12345F\n");
    EXPECT_EQ(Pixels(back), (std::vector<int>{1, 2, 3, 4, 5}));
    // x = 5 lies one past the width. It reads 0 and not the F that the line carried in the spare
    // nibble.
    EXPECT_EQ(back.GetPixel(5, 0), 0);
}

TEST_F(SymbolTest, TwoHundredFiftySixColoursGoInChunksAndComeBackFromAnyLineOrder)
{
    Use(256);
    // The bottom 50 rows (the first chunk of the stored area) are noise that
    // LZO cannot shrink, the top 50 a pattern it can.
    std::mt19937 random(7);
    DSymbol s;
    // The generator has a fixed seed, so the noise is the same on each run and the choice between
    // stored and compressed form is repeatable.
    ASSERT_TRUE(s.SetBitmap(
        IndexedBitmap(100, 100, [&](int x, int y) { return y >= 50 ? int(random() % 256) : (x / 10 + y / 10) % 4; })));
    // The stride equals the width, so the byte offsets in the lines below count pixels with no
    // padding between rows.
    ASSERT_EQ(s.GetStride(), 100);
    const std::string text = FieldLines(s);
    // CS opens a chunk and CC continues it. The second number of a CS line is the compressed
    // length, or 0 when the bytes are stored as they are; in a CC line it is the offset of the
    // first byte.
    const std::vector<std::string> first = Lines(text, "CS,0,"), rest = Lines(text, "CC,0,");
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].substr(0, 7), "CS,0,0=");
    // A chunk of 5000 bytes is written 30 bytes a line. The CS line takes bytes 0 to 29 and the CC
    // lines start at 30, 60 and so on up to 4980, which makes 166 lines. The last one holds 20
    // bytes.
    ASSERT_EQ(rest.size(), 166u);
    EXPECT_EQ(rest.back().substr(0, 12), "CC,0,4980=" + Hex(s.GetBitmap().GetBits() + 4980, 1).substr(0, 2));
    EXPECT_EQ(Lines(text, "CS,1,").size(), 1u);
    EXPECT_EQ(Lines(text, "CS,1,0=").size(), 0u); // compressed

    // The stored lines of chunk 0 backwards: each finds its own offset.
    std::string lines = "xSize=100\nySize=100\n" + first[0] + "\n";
    for (auto it = rest.rbegin(); it != rest.rend(); ++it)
        lines += *it + "\n";
    // The lines of the compressed chunk keep their order. Its pieces are gathered before
    // unpacking, and a piece must start where the received data end.
    for (const std::string& line : Lines(text, "CS,1,"))
        lines += line + "\n";
    for (const std::string& line : Lines(text, "CC,1,"))
        lines += line + "\n";
    DSymbol back;
    ReadLines(back, lines);
    EXPECT_EQ(Pixels(back), Pixels(s));
}

TEST_F(SymbolTest, APendingCompressedChunkGoesOnAsStoredBytesAfterAWrongOffset)
{
    Use(256);
    DSymbol s;
    // The second line asks for offset 30 while two bytes have arrived, so it cannot belong to the
    // pending compressed data.
    ReadLines(s, "xSize=10\nySize=10\n"
                 "CS,0,40=0102\n"   // 40 compressed bytes announced, 2 received
                 "CC,0,30=AABB\n"); // offset 30, not 2: stored bytes from 30
    const Dib& bitmap = s.GetBitmap();
    ASSERT_TRUE(s.HasBitmap());
    EXPECT_EQ(bitmap.GetBits()[30], 0xAA);
    EXPECT_EQ(bitmap.GetBits()[31], 0xBB);
    // 15 is the blank pixel value. The byte 0x01 would stand here if the two pending bytes had
    // been written as stored ones.
    EXPECT_EQ(bitmap.GetBits()[0], 15); // the pending data were dropped
}

TEST_F(SymbolTest, LinesThatFindNoPlaceAreDroppedAndLinesBeforeTheSizeLeaveNoBitmap)
{
    Use(256);
    DSymbol early;
    // The sizes come last and make no bitmap by themselves; that takes a pixel line read after
    // both sizes are known.
    ReadLines(early, "CS,0,0=01020304\nScanline0=FF\nxSize=4\nySize=1\n");
    EXPECT_FALSE(early.HasBitmap());
    // GetBitmap may still be called without a bitmap and gives an empty one of size 0 x 0.
    EXPECT_EQ(early.GetBitmap().GetWidth(), 0);
    EXPECT_EQ(early.GetBitmap().GetHeight(), 0);

    // A 4 x 2 bitmap (stride 4, 8 bytes), blank (15), must stay so.
    const char* damaged[] = {
        "Scanline2=01\n",           // row beyond the bitmap
        "Sc0,4=01\n",               // byte index beyond the row
        "Sc0,4294967295=01\n",      // ... far beyond
        "CS,1,0=01\n",              // chunk beyond the pixel area
        "CS,858994,0=01\n",         // chunk whose start overflows 32 bits
        "CS,0,0=\nCC,0,5000=01\n",  // offset beyond the chunk
        "CS,0,9999=01\n",           // longer than any compressed chunk
        "CS,0,4=FFFFFFFF\n",        // compressed data that does not unpack
        "CS,0,3=110000\n",          // unpacks, but not to the chunk's length
        "CC,0=01\n",                // a chunk line without its offset
        "Scanline0=ZZ\n",           // no hex digits
        "Scanline99999999999=01\n", // a row number beyond 32 bits
    };
    // With chunks of 5000 bytes, chunk 1 already starts behind the 8 bytes of this bitmap. Chunk
    // 858994 would start at 4294970000, just above 2 to the power of 32, so its start has to be
    // worked out in a wider type before it is compared.
    for (const char* line : damaged) {
        DSymbol s;
        // The empty Scanline0 line makes the blank bitmap exist before the damaged line arrives.
        // Without it a missing bitmap could hide a wrong write.
        ReadLines(s, std::string("xSize=4\nySize=2\nScanline0=\n") + line);
        ASSERT_TRUE(s.HasBitmap()) << line;
        EXPECT_EQ(Pixels(s), std::vector<int>(8, 15)) << line;
    }
    // Sizes beyond the display get no bitmap at all.
    DSymbol huge;
    // The CS line would normally bring the bitmap into being; with these sizes it must be refused
    // before any memory is asked for pixels.
    ReadLines(huge, "xSize=65535\nySize=65535\nCS,0,0=01\n");
    EXPECT_FALSE(huge.HasBitmap());
}

TEST_F(SymbolTest, ACompressedChunkIsTakenWhenItUnpacksToTheChunksLength)
{
    Use(256);
    // A 4 x 2 area of 8 bytes, compressed by the library itself.
    const uint8_t raw[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    // 8 bytes need at most 8 + 67 = 75 bytes of output, so 128 are enough.
    std::vector<uint8_t> out(128), work(LZO1X_1_MEM_COMPRESS);
    lzo_uint length = out.size();
    ASSERT_EQ(lzo1x_1_compress(raw, 8, out.data(), &length, work.data()), LZO_E_OK);
    const std::string hex = Hex(out.data(), length);
    DSymbol s;
    // The CS line announces the whole compressed length but carries three bytes, or six digits.
    // The CC line goes on at offset 3, exactly the number received, so the chunk is completed and
    // unpacked.
    ReadLines(s, "xSize=4\nySize=2\nCS,0," + std::to_string(length) + "=" + hex.substr(0, 6) +
                     "\nCC,0,3=" + hex.substr(6) + "\n");
    ASSERT_TRUE(s.HasBitmap());
    // The raw storage is compared, because a chunk covers bytes in storage order and not pixels
    // from the top. A width of 4 leaves no padding, so all 8 bytes count.
    EXPECT_EQ(std::vector<uint8_t>(s.GetBitmap().GetBits(), s.GetBitmap().GetBits() + 8),
              std::vector<uint8_t>(raw, raw + 8));
}

TEST_F(SymbolTest, BinaryFormKeepsTheBitmapAndRefusesADamagedCount)
{
    Use(16, "TestSymbol_K700");
    DSymbol s;
    s.m_Name.SetText("VALVE");
    ASSERT_TRUE(s.SetBitmap(IndexedBitmap(7, 3, [](int x, int y) { return (x + y) % 16; })));
    CMemFile file;
    {
        // The archive buffers its output. It is closed and gone before the file is read.
        CArchive ar(&file, CArchive::store);
        s.Serialize(ar);
        ar.Close();
    }
    DSymbol back;
    // Storing left the position at the end of the file.
    file.SeekToBegin();
    {
        CArchive ar(&file, CArchive::load);
        back.Serialize(ar);
    }
    EXPECT_EQ(back.m_Name.GetString(), "VALVE");
    // Seven pixels of one byte each are padded to a multiple of four.
    EXPECT_EQ(back.GetStride(), 8);
    EXPECT_EQ(Pixels(back), Pixels(s));

    // Without a bitmap the count is 0, the last four bytes of the form.
    DSymbol empty;
    CMemFile emptyFile;
    {
        CArchive ar(&emptyFile, CArchive::store);
        empty.Serialize(ar);
        ar.Close();
    }
    std::vector<unsigned char> bytes = emptyFile.Detach();
    ASSERT_GE(bytes.size(), 4u);
    EXPECT_EQ(std::vector<unsigned char>(bytes.end() - 4, bytes.end()), std::vector<unsigned char>(4, 0));

    // A count that promises more than the data holds ends the read.
    bytes[bytes.size() - 1] = 0x7F;
    // The data end right behind the count, so a count other than 0 has no pixel bytes to read.
    CMemFile damaged(bytes.data(), bytes.size());
    CArchive ar(&damaged, CArchive::load);
    DSymbol victim;
    EXPECT_THROW(victim.Serialize(ar), CArchiveException);
}

TEST_F(SymbolTest, SymbolsThatDifferInOneRowOrHaveNoBitmapsCompareUnequal)
{
    Use(16, "TestSymbol_K700");
    // Row -1 does not exist, so make(-1) gives the plain pattern of 0 and 1. make(3) changes the
    // last row to 9, which a comparison that stopped early would miss.
    auto make = [](int changedRow) {
        auto s = std::make_unique<DSymbol>();
        s->m_Name.SetText("LAMP");
        s->SetBitmap(IndexedBitmap(6, 4, [&](int x, int y) { return y == changedRow ? 9 : x % 2; }));
        return s;
    };
    auto a = make(-1), b = make(-1), c = make(3);
    EXPECT_TRUE(a->IsEqual(b.get()));
    EXPECT_FALSE(a->IsDifferent(b.get()));

    // While the report is on and a list is open, a comparison also records why it failed. Both
    // settings are global, so they are undone below for the tests that follow.
    SetVerifyDiffReport(1);
    StartVerifyList();
    EXPECT_FALSE(a->IsEqual(c.get()));
    CString description, message;
    DBase* object = nullptr;
    ASSERT_EQ(GetVerifyPointCount(GetVerifyList()), 1);
    GetVerifyPoint(GetVerifyList(), 0, description, message, object);
    EXPECT_EQ(message, "Bitmap differs");
    EndVerifyList();
    SetVerifyDiffReport(0);

    DSymbol none1, none2;
    // A missing bitmap counts as a difference even when both symbols lack it. Callers can't use
    // IsEqual to find that two empty symbols match.
    EXPECT_FALSE(none1.IsEqual(&none2));
}

TEST_F(SymbolTest, APictureLargerThanTheDisplayKeepsItsTopLeftPart)
{
    Use(16, "TestSymbol_K700", 64, 32);
    QImage picture(100, 50, QImage::Format_RGB32);
    picture.fill(qRgb(255, 255, 255));
    picture.setPixel(0, 0, qRgb(0, 0, 0));
    // The last pixel that still fits a display of 64 x 32, so it proves that the cut is exact on
    // both axes.
    picture.setPixel(63, 31, qRgb(0, 0, 0));
    picture.setPixel(64, 0, qRgb(0, 0, 0)); // cut off
    // The process number keeps test runs that go on at the same time from sharing a file.
    const std::string path =
        (fs::temp_directory_path() / ("pnf-symbol-" + std::to_string(::getpid()) + ".png")).string();
    ASSERT_TRUE(picture.save(QString::fromStdString(path), "PNG"));

    DSymbol s;
    EXPECT_EQ(s.LoadFromFile(path.c_str(), 64, 32, 1), 1);
    // This failed load comes before the checks, so they also show that it leaves the loaded
    // picture and its fields as they were.
    EXPECT_EQ(s.LoadFromFile((path + ".missing").c_str(), 64, 32, 1), 0);
    fs::remove(path);
    EXPECT_EQ(s.m_XSize.GetValue(), 64);
    EXPECT_EQ(s.m_YSize.GetValue(), 32);
    EXPECT_EQ(s.m_Source.GetValue(), DSymbol::SOURCE_BITMAPFILE);
    EXPECT_EQ(s.m_Filename.GetString(), path.c_str());
    EXPECT_EQ(s.m_NbrOfColors.GetValue(), DSymbol::COLORS_16);
    // Which index stands for black depends on the palette, so the two are read from the bitmap and
    // just have to differ.
    const int black = s.GetPixel(0, 0), white = s.GetPixel(1, 0);
    EXPECT_NE(black, white);
    EXPECT_EQ(s.GetPixel(63, 31), black);
    // The neighbour of the black pixel at x = 64 is still white: the picture is cut, neither
    // scaled nor wrapped.
    EXPECT_EQ(s.GetPixel(63, 0), white);
    // The bitmap's colours are the display's.
    const TColorRGB c = terminal_->GetDisplay()->GetPaletteColor(black);
    EXPECT_EQ(s.GetBitmap().GetColor(uint32_t(black)).rgbRed, c.red);
}

TEST_F(SymbolTest, ColourCountChangesRequantiseTheBitmap)
{
    Use(16, "TestSymbol_K700");
    DSymbol s;
    EXPECT_EQ(s.ChangeColorCount(DSymbol::COLORS_2), 1); // no bitmap: only the field
    // GetColorCount and SetColorCount work with the number of colours, while ChangeColorCount
    // takes the field's value, COLORS_2 here.
    EXPECT_EQ(s.GetColorCount(), 2);
    ASSERT_TRUE(s.SetBitmap(IndexedBitmap(3, 1, [](int x, int) { return x == 1 ? 14 : 0; })));
    s.SetColorCount(16);
    // Sixteen colours are held at 4 bits a pixel, and index 14 must survive the step down from 8.
    EXPECT_EQ(s.GetBitmap().GetBitCount(), 4);
    EXPECT_EQ(s.GetPixel(1, 0), 14);
    // A copy enters at 8 bits again.
    DSymbol copy;
    copy.CopyFrom(&s);
    EXPECT_EQ(copy.GetBitmap().GetBitCount(), 8);
    EXPECT_EQ(copy.GetPixel(1, 0), 14);
    // The size follows from the colour count and the dimensions, not from the depth in memory, so
    // the 8-bit copy has the same size.
    EXPECT_EQ(copy.GetSize(), s.GetSize());
}

TEST_F(SymbolTest, ATerminalChangeCutsTheBitmapAndNameAndFillsTheLongName)
{
    Use(16, "TestSymbol", 64, 64);
    DSymbol s;
    s.m_Name.SetText("mixer_tank");
    ASSERT_TRUE(s.SetBitmap(IndexedBitmap(50, 20, [](int, int) { return 3; })));

    // The symbol outlives its terminal. It is now too wide and its name too long, and nothing
    // changes until RemoveUnsupported adapts it.
    Use(256, "TestSymbol_K700_620", 40, 30);
    s.RemoveUnsupported(1);
    EXPECT_EQ(s.m_Name.GetString(), "MIXER_TA");
    // The long name is filled from the name after that was cut to 8 characters and upper-cased, so
    // "mixer_tank" can't be recovered from it.
    EXPECT_EQ(s.m_LongName.GetString(), "MIXER_TA");
    // The width is cut from 50 to the display's 40, while the height of 20 fits into 30 and stays.
    EXPECT_EQ(s.m_XSize.GetValue(), 40);
    EXPECT_EQ(s.m_YSize.GetValue(), 20);
    EXPECT_EQ(s.GetDisplayName(), "MIXER_TA");
    // The limit is now that of the long name; the short one stays at 8.
    EXPECT_EQ(s.GetMaxNameLength(), 30);
}

TEST_F(SymbolTest, BitmapExportWritesAFileAndReportsAFailure)
{
    Use(16, "TestSymbol_K700");
    DSymbol s;
    ASSERT_TRUE(s.SetBitmap(IndexedBitmap(3, 2, [](int x, int) { return x; })));
    const std::string path =
        (fs::temp_directory_path() / ("pnf-export-" + std::to_string(::getpid()) + ".bmp")).string();
    EXPECT_EQ(s.ExportBitmap(path.c_str()), 1);
    EXPECT_FALSE(QImage(QString::fromStdString(path)).isNull());
    fs::remove(path);
    // The folder does not exist, so the file can't be opened and the export answers 0.
    EXPECT_EQ(s.ExportBitmap("/nonexistent-folder/x.bmp"), 0);
}

TEST_F(SymbolTest, PrintOutShowsNameSizeColoursAndFileName)
{
    Use(256);
    DSymbol s;
    s.m_Name.SetText("PUMP");
    // The print-out drops the folder and the last extension alone, so the dot inside "pump.left"
    // stays.
    s.m_Filename.SetText("/home/op/pictures/pump.left.png");
    s.m_Comment.SetText("Main pump");
    ASSERT_TRUE(s.SetBitmap(IndexedBitmap(12, 5, [](int, int) { return 1; })));
    LinePrinter printer;
    EXPECT_TRUE(s.PrintContents(&printer, nullptr, nullptr));
    for (const char* line : {"PUMP\t", "\tSize X,Y  (pixels)\t:12, 5", "\tNo \t:256", "\tFilename\t:pump.left",
                             "\tComment\t:Main pump", "\tSource\t:None"})
        EXPECT_TRUE(printer.Has(line)) << line;
    // Without a creation date the line is left out, not printed empty.
    EXPECT_FALSE(printer.Has("\tDate created\t:"));
}
