/*
 * Exercises the bitmap helpers on small pictures whose result can be worked out by hand: creating,
 * addressing, filling, cropping, comparing, blitting, colour mapping, and saving and reading
 * files. Callers count rows from the top while memory holds the bottom row first, and many checks
 * turn on that difference or on the padding of rows to four bytes. Refused input shows as a null
 * bitmap, an error number or an unchanged destination. The last test creates a fake model that
 * reports a monochrome display, which changes what the same fill and blit calls write.
 */
#include "render/DibUtilities.h"

#include "platform/base/File.h"
#include "tests/support/FakeRenderModel.h"

#include <gtest/gtest.h>
#include <QImage>

#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

TEST(DibUtilitiesTest, CreateRoundsTheBitCount)
{
    // Depths are rounded up to 1, 4, 8 or 24, except that 32 gives 4. Rows are padded to four
    // bytes: ten pixels need 2 bytes at 1 bit and get 4, 5 at 4 bits and get 8, 30 at 24 bits and
    // get 32.
    struct Case {
        int asked, bits, colors;
        uint64_t stride;
    };
    // Ten pixels wide.
    const Case cases[] = {{0, 1, 2, 4}, {2, 4, 16, 8}, {5, 8, 256, 12}, {9, 24, 0, 32}, {32, 4, 16, 8}};
    for (const Case& c : cases) {
        Dib dib = CreateDib(10, 5, c.asked);
        ASSERT_TRUE(dib.IsWellFormed()) << c.asked;
        EXPECT_EQ(dib.GetBitCount(), c.bits) << c.asked;
        EXPECT_EQ(GetDibColorCount(dib), uint32_t(c.colors)) << c.asked;
        EXPECT_EQ(dib.GetStride(), c.stride) << c.asked;
    }
    // This is the length without padding: ten 4-bit pixels take 5 bytes, although the stride is 8.
    EXPECT_EQ(GetDibRowBytes(CreateDib(10, 5, 4)), 5u);
    EXPECT_TRUE(CreateDib(0, 5, 8).IsNull());
}

TEST(DibUtilitiesTest, PixelsAreAddressedFromTheTopAtEachDepth)
{
    for (int bits : {1, 4, 8}) {
        Dib dib = CreateDib(9, 3, bits);
        // Each value fits its depth, so what is read back has to equal what was written.
        const int value = bits == 1 ? 1 : bits == 4 ? 11 : 200;
        SetDibPixel(dib, 8, 0, value);
        SetDibPixel(dib, 7, 0, value);
        SetDibPixel(dib, 7, 0, 0); // clears it again, the neighbour stays
        // Columns 9 and -1 lie just outside the nine columns. Writing there is ignored and reading
        // gives 0, whereas the address function answers a bad row with a null pointer.
        SetDibPixel(dib, 9, 0, value);
        SetDibPixel(dib, -1, 0, value);
        EXPECT_EQ(GetDibPixel(dib, 8, 0), value) << bits;
        EXPECT_EQ(GetDibPixel(dib, 7, 0), 0) << bits;
        EXPECT_EQ(GetDibPixel(dib, 9, 0), 0) << bits;
        // The top row is stored last.
        EXPECT_EQ(GetDibPixelAddress(dib, 0, 0), dib.GetBits() + 2 * dib.GetStride()) << bits;
        EXPECT_EQ(GetDibPixelAddress(dib, 0, 3), nullptr) << bits;
    }
}

TEST(DibUtilitiesTest, FillSetsEveryPixelAtEachDepth)
{
    for (int bits : {1, 4, 8}) {
        Dib dib = CreateDib(5, 2, bits);
        FillDib(dib, 5);
        // Colour 5 does not fit in one bit and comes out as 1 there.
        const int expected = bits == 1 ? 1 : 5;
        EXPECT_EQ(GetDibPixel(dib, 0, 0), expected) << bits;
        EXPECT_EQ(GetDibPixel(dib, 4, 1), expected) << bits;
    }
}

TEST(DibUtilitiesTest, CropKeepsTheRegionItsDepthAndColours)
{
    Dib source = CreateDib(6, 4, 4);
    RGBQUAD red;
    red.rgbRed = 255;
    // The entry is set in the source only, so finding it in the cropped part shows that the colour
    // table went along.
    source.SetColor(3, red);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
            SetDibPixel(source, x, y, (x + y) % 16);

    // Right and bottom are inclusive, so the part is 5 - 1 + 1 = 5 columns by 3 - 2 + 1 = 2 rows.
    // It starts at an odd column, so at 4 bits the pixels cannot be moved as whole bytes.
    Dib part = CropDib(source, 1, 2, 100, 100); // clamped to (5, 3)
    ASSERT_TRUE(part.IsWellFormed());
    EXPECT_EQ(part.GetWidth(), 5);
    EXPECT_EQ(part.GetHeight(), 2);
    EXPECT_EQ(part.GetBitCount(), 4);
    EXPECT_EQ(part.GetColor(3).rgbRed, 255);
    // Pixel (x, y) of the part was (x + 1, y + 2) in the source, which the pattern turns into a
    // checkable number.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(GetDibPixel(part, x, y), (x + 1 + y + 2) % 16);

    // Right 2 lies left of 3, so no columns remain and the result is null.
    EXPECT_TRUE(CropDib(source, 3, 0, 2, 3).IsNull());
    EXPECT_TRUE(CropDib(Dib(), 0, 0, 1, 1).IsNull());
}

TEST(DibUtilitiesTest, CompareSeesTheLastRowButNotTheRowPadding)
{
    Dib a = CreateDib(10, 3, 1);
    // This has to be a copy of its own: the test goes on to change b and expects a to differ.
    Dib b = CopyGlobalHandle(a);
    EXPECT_EQ(CompareDibs(a, b), 1);

    // Padding bytes and the unused low bits of the last byte.
    b.GetBits()[2] = 0x3F;
    // Ten one-bit pixels fill byte 0 and the top two bits of byte 1. 0x3F sets the other six bits,
    // which belong to no pixel.
    b.GetBits()[1] = 0x3F;
    EXPECT_EQ(CompareDibs(a, b), 1);

    SetDibPixel(b, 9, 2, 1); // the last row from the top is stored first
    EXPECT_EQ(CompareDibs(a, b), 0);

    // Another depth or a null bitmap counts as different, so the answer is 0 and not an error.
    EXPECT_EQ(CompareDibs(a, CreateDib(10, 3, 4)), 0);
    EXPECT_EQ(CompareDibs(a, Dib()), 0);
}

TEST(DibUtilitiesTest, SavedFileHoldsFileHeaderBitmapAndReadsBack)
{
    Dib dib = CreateDib(2, 2, 8);
    RGBQUAD green;
    green.rgbGreen = 200;
    dib.SetColor(7, green);
    SetDibPixel(dib, 1, 0, 7);
    const std::string path = (fs::temp_directory_path() / ("pnf-dib-" + std::to_string(::getpid()) + ".bmp")).string();
    ASSERT_EQ(SaveDibFile(dib, path.c_str()), 0);

    std::vector<unsigned char> file = CFile::ReadAll(path.c_str());
    // 14 bytes of file header, 40 of info header, 256 colours of 4 bytes, and two rows of 2 pixels
    // padded to 4 bytes make 1086.
    ASSERT_EQ(file.size(), 14u + 40 + 1024 + 8);
    EXPECT_EQ(file[0], 'B');
    EXPECT_EQ(file[1], 'M');
    EXPECT_EQ(file[2] | (file[3] << 8), 1086);
    // The pixels start after both headers and the colours: 14 + 40 + 1024 = 1078.
    EXPECT_EQ(file[10] | (file[11] << 8), 1078);
    EXPECT_EQ(file[14 + 20], 8); // image size stored into the header

    QImage read(QString::fromStdString(path));
    fs::remove(path);
    ASSERT_FALSE(read.isNull());
    EXPECT_EQ(qGreen(read.pixel(1, 0)), 200);
    EXPECT_EQ(qGreen(read.pixel(0, 0)), 0);

    // The file was removed above, and the null bitmap is refused with 20 without creating it
    // again, as the last check shows. A path that cannot be opened gives 4.
    EXPECT_EQ(SaveDibFile(Dib(), path.c_str()), 20);
    EXPECT_EQ(SaveDibFile(dib, "/nonexistent-folder/x.bmp"), 4);
    EXPECT_FALSE(fs::exists(path));
}

namespace {

// A bitmap file of a 2 x 2 8-bit bitmap, its header fields changeable.
std::vector<uint8_t> BitmapFile()
{
    Dib dib = CreateDib(2, 2, 8);
    dib.SetColor(3, RGBQUAD{10, 20, 30, 0});
    SetDibPixel(dib, 1, 1, 3);
    const std::string path = (fs::temp_directory_path() / ("pnf-read-" + std::to_string(::getpid()) + ".bmp")).string();
    // An ASSERT cannot be used in a function that returns a value, so a failed save is recorded
    // and the function carries on.
    EXPECT_EQ(SaveDibFile(dib, path.c_str()), 0);
    std::vector<uint8_t> bytes = CFile::ReadAll(path.c_str());
    fs::remove(path);
    return bytes;
}

// Writes the value lowest byte first, as bitmap files store numbers: 300 becomes 44, 1, 0, 0. The
// vector has to reach at least to at + 3, as the index is not checked.
void Put32At(std::vector<uint8_t>& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + size_t(i)] = uint8_t(v >> (8 * i));
}

Dib Read(const std::vector<uint8_t>& bytes)
{
    // The memory file is used only within this call, while the caller's bytes are alive.
    CMemFile file(bytes.data(), bytes.size());
    return ReadDibFile(file);
}

} // namespace

TEST(DibUtilitiesTest, ReadingABitmapFileChecksItsHeaderAgainstTheFile)
{
    const std::vector<uint8_t> good = BitmapFile();
    Dib read = Read(good);
    ASSERT_FALSE(read.IsNull());
    EXPECT_EQ(GetDibPixel(read, 1, 1), 3);
    EXPECT_EQ(read.GetColor(3).rgbRed, 30);
    EXPECT_EQ(read.GetInfoHeader().biClrUsed, 256u) << "the colour count is stored";

    // Each case spoils one thing; the header starts at byte 14.
    struct Case {
        // Offsets are those of the 40-byte info header: width at 4, height at 8, bit count at 14,
        // compression at 16, colour count at 32. Byte 10 of the file itself holds the start of the
        // pixels.
        const char* what;
        std::function<void(std::vector<uint8_t>&)> spoil;
    } cases[] = {
        {"magic", [](auto& b) { b[0] = 'X'; }},
        {"core header", [](auto& b) { Put32At(b, 14, 12); }},
        {"bit count 3", [](auto& b) { b[14 + 14] = 3; }},
        {"300 colours at 8 bits", [](auto& b) { Put32At(b, 14 + 32, 300); }},
        {"no width", [](auto& b) { Put32At(b, 14 + 4, 0); }},
        {"negative height", [](auto& b) { Put32At(b, 14 + 8, uint32_t(-2)); }},
        {"a size that overflows",
         [](auto& b) {
             // The product of these two needs far more than 32 bits. A size worked out in 32 bits
             // would wrap and could seem to fit the file.
             Put32At(b, 14 + 4, 0x7FFFFFFF);
             Put32At(b, 14 + 8, 0x7FFFFFFF);
         }},
        {"pixels past the end", [](auto& b) { Put32At(b, 10, 5000); }},
        {"run-length at 24 bits",
         [](auto& b) {
             b[14 + 14] = 24;
             Put32At(b, 14 + 16, BI_RLE8);
         }},
        {"cut short", [](auto& b) { b.resize(b.size() - 3); }},
        {"header only", [](auto& b) { b.resize(30); }},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh copy of the good file, so a refusal can only come from the
        // one thing spoiled.
        std::vector<uint8_t> bad = good;
        c.spoil(bad);
        EXPECT_TRUE(Read(bad).IsNull()) << c.what;
    }
}

TEST(DibUtilitiesTest, ATransparentBlitIsClippedToBothBitmaps)
{
    for (int bits : {1, 4, 8}) {
        const int value = bits == 1 ? 1 : 5;
        Dib source = CreateDib(4, 4, bits);
        FillDib(source, value);
        // Set after the fill, which would overwrite it. 0 is also what a new bitmap holds, and the
        // last blit below refills the destination for that reason.
        SetDibPixel(source, 0, 0, 0); // transparent
        Dib dest = CreateDib(6, 3, bits);
        // Reaches past every edge of the destination and starts left of
        // and above the source.
        BlitDibTransparent(dest, 4, -1, 10, 10, source, -1, 0, 0);
        // Destination column x takes source column x - 5 and row y takes row y + 1, so (5, 2) gets
        // source (0, 3). The transparent pixel would land in row -1 and is clipped, which leaves
        // column 5 filled in its three rows.
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 6; ++x) {
                // Destination (5, 0) gets source (0, 1); (4, y) gets source
                // (-1, ...): clipped away with the column.
                const bool copied = x == 5 && y <= 2;
                EXPECT_EQ(GetDibPixel(dest, x, y), copied ? value : 0) << bits << ": " << x << "," << y;
            }
        Dib other = CreateDib(6, 3, bits == 8 ? 4 : 8);
        BlitDibTransparent(other, 0, 0, 2, 2, source, 1, 1, 0);
        EXPECT_EQ(GetDibPixel(other, 0, 0), 0) << "different depths change nothing";
        // The transparent value is left out.
        Dib full = CreateDib(4, 4, bits);
        // The new bitmap is all 0, so the skipped pixel already equals the source's 0 and the two
        // compare as equal.
        BlitDibTransparent(full, 0, 0, 4, 4, source, 0, 0, 0);
        EXPECT_EQ(CompareDibs(full, source), 1) << bits;
        // The destination now holds something other than the source's fill value, so pixels that
        // were copied can be told from the one that was kept.
        FillDib(full, value == 1 ? 0 : 2);
        BlitDibTransparent(full, 0, 0, 4, 4, source, 0, 0, 0);
        EXPECT_EQ(GetDibPixel(full, 0, 0), value == 1 ? 0 : 2) << "under a transparent pixel the destination stays";
    }
}

TEST(DibUtilitiesTest, ColoursAreMappedToTheNearestAndErrorsHaveTexts)
{
    Dib dib = CreateDib(2, 1, 8);
    dib.SetColor(1, RGBQUAD{0, 0, 250, 0}); // nearly red
    dib.SetColor(2, RGBQUAD{240, 240, 240, 0});
    SetDibPixel(dib, 0, 0, 1);
    SetDibPixel(dib, 1, 0, 2);
    // Blue comes first, so the entries are black, white and red. Nearly red 250 goes to index 2
    // and light grey 240 to index 1.
    const RGBQUAD palette[] = {{0, 0, 0, 0}, {255, 255, 255, 0}, {0, 0, 255, 0}};
    Dib mapped = MapDibToColors(dib, palette, 3);
    ASSERT_FALSE(mapped.IsNull());
    EXPECT_EQ(GetDibColorCount(mapped), 3u);
    EXPECT_EQ(GetDibPixel(mapped, 0, 0), 2);
    EXPECT_EQ(GetDibPixel(mapped, 1, 0), 1);
    EXPECT_TRUE(MapDibToColors(CreateDib(2, 1, 1), palette, 3).IsNull()) << "three colours do not fit one bit";

    Dib copy = CreateDib(2, 1, 8);
    // Pixel values are copied as they are: index 2 arrives as 2, without a lookup in either colour
    // table.
    CopyDibBits(copy, dib);
    EXPECT_EQ(GetDibPixel(copy, 1, 0), 2);
    Dib wider = CreateDib(9, 1, 8);
    CopyDibBits(wider, dib);
    EXPECT_EQ(GetDibPixel(wider, 1, 0), 0) << "another size copies nothing";

    // 21 is also what saving a core-header bitmap returns in the next test, and 22 shows the
    // fallback text.
    EXPECT_EQ(std::string(GetDibErrorText(0).c_str()), "Not a Windows DIB file!");
    EXPECT_EQ(std::string(GetDibErrorText(21).c_str()), "General Error on call to DIB function");
    EXPECT_EQ(std::string(GetDibErrorText(22).c_str()), "Undefined Error!");
}

TEST(DibUtilitiesTest, ACoreHeaderBitmapIsNotSavedAndSaysSo)
{
    // A 2 x 2 4-bit bitmap with a 12-byte core header and 3-byte colours.
    std::vector<uint8_t> bytes(12 + 16 * 3 + 8, 0);
    // A core header has 16-bit fields: width at 4, height at 6, planes at 8 and bit count at 10.
    // Sixteen 3-byte colours and two rows of 4 bytes follow, 68 bytes in all.
    bytes[0] = 12;
    bytes[4] = 2;
    bytes[6] = 2;
    bytes[8] = 1;
    bytes[10] = 4;
    Dib core = Dib::FromBytes(bytes);
    ASSERT_TRUE(core.IsWellFormed());
    const std::string path = (fs::temp_directory_path() / ("pnf-core-" + std::to_string(::getpid()) + ".bmp")).string();
    // The bitmap is well formed in memory, yet saving answers 21 and creates no file.
    EXPECT_EQ(SaveDibFile(core, path.c_str()), 21);
    EXPECT_FALSE(fs::exists(path));
}

namespace {

// A monochrome display for the test's lifetime.
struct MonochromeDisplay : FakeRenderModel {
    // The flag is set in the constructor, so a display created in a test is monochrome from its
    // first use.
    MonochromeDisplay() : FakeRenderModel(320, 240, 16) { monochrome = true; }
};

} // namespace

TEST(DibUtilitiesTest, AMonochromeDisplayShowsGreyAsACheckerboardAndDrawnColoursAsGrey)
{
    // This part has to run before the display below is created; from then on, until the end of the
    // test, fills and blits see a monochrome display.
    EXPECT_EQ(IsMonochromeDisplay(), 0) << "no terminal, no monochrome display";
    Dib plain = CreateDib(4, 3, 8);
    FillDib(plain, 7);
    EXPECT_EQ(GetDibPixel(plain, 1, 1), 7);

    MonochromeDisplay mono;
    EXPECT_EQ(IsMonochromeDisplay(), 1);
    Dib grey = CreateDib(4, 3, 8);
    FillDib(grey, 7);
    // Stored row index = 2 - y; 15 where that XOR x is odd.
    const int expected[3][4] = {{0, 15, 0, 15}, {15, 0, 15, 0}, {0, 15, 0, 15}};
    // In the top row, stored as row 2, x = 1 gives 2 XOR 1 = 3, which is odd, hence 15. One row
    // down, stored as row 1, x = 0 is odd already, so the pattern shifts by one.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(GetDibPixel(grey, x, y), expected[y][x]) << x << "," << y;
    // The checkerboard needs both 8 bits and colour 7. Changing either one gives a plain fill,
    // where one bit again turns 7 into 1.
    struct Case {
        int bits, fill, pixel;
    } others[] = {{8, 5, 5}, {4, 7, 7}, {1, 7, 1}};
    for (const Case& c : others) {
        Dib dib = CreateDib(4, 3, c.bits);
        FillDib(dib, c.fill);
        EXPECT_EQ(GetDibPixel(dib, 1, 0), c.pixel) << c.bits << " bits, colour " << c.fill;
    }

    // A blit writes colours other than black and white as grey at 8 bits;
    // the transparent value is still left out.
    Dib source = CreateDib(4, 1, 8);
    // In order: black, white, a colour that has to turn grey, and the transparent value.
    // Transparency is decided on the source value 200, before any change to grey.
    const int colours[] = {0, 15, 3, 200};
    for (int x = 0; x < 4; ++x)
        SetDibPixel(source, x, 0, colours[x]);
    Dib dest = CreateDib(4, 1, 8);
    FillDib(dest, 9);
    BlitDibTransparent(dest, 0, 0, 4, 1, source, 0, 0, 200);
    EXPECT_EQ(GetDibPixel(dest, 0, 0), 0);
    EXPECT_EQ(GetDibPixel(dest, 1, 0), 15);
    // A blit writes grey as plain index 7, not as the checkerboard that a fill with 7 makes.
    EXPECT_EQ(GetDibPixel(dest, 2, 0), 7);
    EXPECT_EQ(GetDibPixel(dest, 3, 0), 9);
    Dib source4 = CreateDib(2, 1, 4), dest4 = CreateDib(2, 1, 4);
    SetDibPixel(source4, 0, 0, 3);
    // 99 cannot occur in 4 bits, so no pixel counts as transparent here.
    BlitDibTransparent(dest4, 0, 0, 2, 1, source4, 0, 0, 99);
    EXPECT_EQ(GetDibPixel(dest4, 0, 0), 3) << "4-bit colours are copied as they are";
}
