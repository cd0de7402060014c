/*
 * Checks bitmaps held as one block of header, colours and pixels: which blocks count as well
 * formed, how colours are reduced to a palette, and how picture files become such bitmaps. Small
 * helpers build a source by pixel and read palette indexes back, turning y over because the rows
 * are stored from the bottom up. The reduction tests pass source and palette through
 * ImagingColorResolution and look at the indexes. The file tests write tiny files, load them with
 * ImagingLoadFile and compare code and bitmap; the functions that measure GIF and PNG data are
 * called on bytes in memory as well.
 */
#include "platform/base/Imaging.h"
#include "platform/base/Dib.h"
#include "platform/ui/PictureFile.h"

#include <gtest/gtest.h>
#include <QBuffer>
#include <QImage>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Each value is cut to a byte, so callers keep to 0 to 255.
RGBQUAD Rgb(int r, int g, int b)
{
    RGBQUAD q;
    q.rgbRed = BYTE(r);
    q.rgbGreen = BYTE(g);
    q.rgbBlue = BYTE(b);
    return q;
}

// A 24-bit bitmap whose pixel (x, y) has the colour of a function.
template <class F>
Dib Picture(int width, int height, F colorAt)
{
    Dib dib = Dib::Create(width, height, 24);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // The picture's top row is the last in the block: in a height of 2, y = 0 is stored
            // row 1. The stride is used rather than 3 * width, because rows are filled up to four
            // bytes: three pixels take 9 bytes, stored as 12.
            uint8_t* p = dib.GetBits() + dib.GetStride() * uint64_t(height - 1 - y) + 3 * x;
            RGBQUAD c = colorAt(x, y);
            // The colour bytes of a 24-bit pixel stand in the order blue, green, red.
            p[0] = c.rgbBlue;
            p[1] = c.rgbGreen;
            p[2] = c.rgbRed;
        }
    return dib;
}

// Reads one palette index of a picture whose y counts from the top. It holds for 8 bits a pixel
// only and does not check its range.
int Index8(const Dib& dib, int x, int y)
{
    return dib.GetBits()[dib.GetStride() * uint64_t(dib.GetHeight() - 1 - y) + x];
}

std::string TempPath(const char* name)
{
    return (fs::temp_directory_path() / ("pnf-imaging-" + std::to_string(::getpid()) + "-" + name)).string();
}

} // namespace

TEST(DibTest, HeadersThatDoNotDescribeTheirBlockAreRefused)
{
    // Each case spoils one thing in a good bitmap; a function without captures serves as the
    // pointer.
    struct Case {
        const char* what;
        void (*damage)(BITMAPINFOHEADER&);
        size_t cut; // bytes taken off the block's end
    };
    const Case cases[] = {
        {"sound", [](BITMAPINFOHEADER&) {}, 0},
        {"unknown header size", [](BITMAPINFOHEADER& h) { h.biSize = 64; }, 0},
        {"zero width", [](BITMAPINFOHEADER& h) { h.biWidth = 0; }, 0},
        {"negative height", [](BITMAPINFOHEADER& h) { h.biHeight = -4; }, 0},
        {"two planes", [](BITMAPINFOHEADER& h) { h.biPlanes = 2; }, 0},
        {"bit count 7", [](BITMAPINFOHEADER& h) { h.biBitCount = 7; }, 0},
        {"colour table beyond 256", [](BITMAPINFOHEADER& h) { h.biClrUsed = 300; }, 0},
        {"run length of another depth", [](BITMAPINFOHEADER& h) { h.biCompression = BI_RLE4; }, 0},
        {"pixels past the block", [](BITMAPINFOHEADER& h) { h.biHeight = 5; }, 0},
        {"block cut short", [](BITMAPINFOHEADER&) {}, 1},
        {"size overflowing 64 bits",
         [](BITMAPINFOHEADER& h) {
             // The pixels would take nearly 2^64 bytes, too many for a signed 64-bit number, and
             // counted in bits too many for an unsigned one. A product that wraps round could seem
             // to fit the small block.
             h.biWidth = 0x7FFFFFFF;
             h.biHeight = 0x7FFFFFFF;
             h.biBitCount = 32;
             h.biClrUsed = 0;
         },
         0},
    };
    for (const Case& c : cases) {
        // Three pixels of 8 bits make rows of 4 bytes, 16 in all; a height of 5 would need 20.
        Dib dib = Dib::Create(3, 4, 8);
        BITMAPINFOHEADER h = dib.GetInfoHeader();
        c.damage(h);
        dib.SetInfoHeader(h);
        std::vector<uint8_t> bytes = dib.GetBytes();
        bytes.resize(bytes.size() - c.cut);
        // The undamaged case is known by its text, so renaming it breaks the test. It shows that
        // the others are refused for their damage alone.
        EXPECT_EQ(Dib::FromBytes(bytes).IsWellFormed(), std::string(c.what) == "sound") << c.what;
    }
    // Three bytes do not even hold the header's size field.
    EXPECT_FALSE(Dib::FromBytes({1, 2, 3}).IsWellFormed());
    EXPECT_FALSE(Dib().IsWellFormed());
}

TEST(DibTest, CoreHeaderIsReadWithThreeByteColours)
{
    // 12-byte header: 2 x 1 pixels, 1 plane, 1 bit; two colours of 3 bytes.
    std::vector<uint8_t> bytes = {12, 0, 0, 0, 2, 0, 1, 0, 1, 0, 1, 0, 0, 0, 0, 10, 20, 30, 0x40, 0, 0, 0};
    Dib dib = Dib::FromBytes(bytes);
    ASSERT_TRUE(dib.IsWellFormed());
    EXPECT_EQ(dib.GetWidth(), 2);
    // Two colours of three bytes each, not the four of the larger header.
    EXPECT_EQ(dib.GetPaletteSize(), 6u);
    // The second colour's bytes 10, 20, 30 are blue, green and red, so red is 30.
    EXPECT_EQ(dib.GetColor(1).rgbRed, 30);
    // The highest bit is the leftmost pixel: 0x40 is 01000000, so pixel 0 has colour 0 and pixel 1
    // has colour 1.
    EXPECT_EQ(ImagingPixelColor(dib, 1, 0).rgbRed, 30);
    EXPECT_EQ(ImagingPixelColor(dib, 0, 0).rgbRed, 0);
}

TEST(DibTest, PixelColoursOfRunLengthOrShortBlocksAreBlack)
{
    // A 40 x 1 run-length bitmap (two pixels of colour 2, red, then the
    // ends of the line and the bitmap): read as a plain 8-bit row, its first
    // byte would be a red pixel and its last pixel far past the block.
    Dib rle = Dib::Create(40, 1, 8);
    ASSERT_FALSE(rle.IsNull());
    // Keeps header and colour table and puts 6 bytes in the place of the 40 pixels.
    std::vector<uint8_t> bytes(rle.GetData(), rle.GetData() + rle.GetBitsOffset());
    bytes.insert(bytes.end(), {2, 2, 0, 0, 0, 1});
    rle = Dib::FromBytes(bytes);
    BITMAPINFOHEADER header = rle.GetInfoHeader();
    header.biCompression = BI_RLE8;
    // The size of run-length data does not follow from width and height, so the header has to
    // state it.
    header.biSizeImage = 6;
    rle.SetInfoHeader(header);
    rle.SetColor(2, Rgb(255, 0, 0));
    // The block itself is in order: the black below comes from its compression, not from damage.
    ASSERT_TRUE(rle.IsWellFormed());
    EXPECT_EQ(ImagingPixelColor(rle, 0, 0).rgbRed, 0);
    EXPECT_EQ(ImagingPixelColor(rle, 39, 0).rgbRed, 0);

    // A 24-bit header whose pixels the block does not hold.
    Dib red = Picture(2, 2, [](int, int) { return Rgb(255, 0, 0); });
    std::vector<uint8_t> cut = red.GetBytes();
    cut.resize(cut.size() - 4);
    // Pixel (1, 1) is in the bottom row, which is stored first, and its own bytes are still there.
    // It is black all the same, because the block as a whole is too short.
    EXPECT_EQ(ImagingPixelColor(Dib::FromBytes(cut), 1, 1).rgbRed, 0);
    EXPECT_EQ(ImagingPixelColor(red, 1, 1).rgbRed, 255);
}

TEST(ImagingTest, NearestColourMapsEachPixelToTheClosestEntryTheFirstOfEquals)
{
    // The last two entries are the same blue, so pixel 2 must get index 2 and not 3. (127, 0, 0)
    // is 127 away from both black and (254, 0, 0).
    const RGBQUAD palette[] = {Rgb(0, 0, 0), Rgb(254, 0, 0), Rgb(0, 0, 255), Rgb(0, 0, 255)};
    const RGBQUAD colors[] = {Rgb(10, 10, 10), Rgb(200, 30, 30), Rgb(20, 20, 220), Rgb(127, 0, 0)};
    Dib source = Picture(4, 1, [&](int x, int) { return colors[x]; });
    Dib result;
    ASSERT_EQ(ImagingColorResolution(source, 8, palette, 4, IMAGING_USE_PALETTE, result), IMAGING_SUCCESS);
    EXPECT_EQ(result.GetBitCount(), 8);
    EXPECT_EQ(result.GetColorCount(), 4u);
    EXPECT_EQ(result.GetColor(1).rgbRed, 254);
    // (127, 0, 0) lies as near black as red: the first of the two wins.
    EXPECT_EQ(Index8(result, 0, 0), 0);
    EXPECT_EQ(Index8(result, 1, 0), 1);
    EXPECT_EQ(Index8(result, 2, 0), 2);
    EXPECT_EQ(Index8(result, 3, 0), 0);
}

TEST(ImagingTest, IndexedBitmapInThePaletteKeepsItsIndexesWhereColoursRepeat)
{
    // Entries 1 and 3 are equal. Searched by colour, index 3 would turn into 1; as the source's
    // table is the palette itself, its indexes are to pass unchanged.
    const RGBQUAD palette[] = {Rgb(0, 0, 0), Rgb(9, 9, 9), Rgb(255, 255, 255), Rgb(9, 9, 9)};
    Dib source = Dib::Create(4, 1, 8);
    for (int i = 0; i < 4; ++i) {
        source.SetColor(uint32_t(i), palette[i]);
        // There is one row of one byte a pixel, so the byte's position is x; the indexes run 3, 2,
        // 1, 0.
        source.GetBits()[i] = uint8_t(3 - i);
    }
    Dib result;
    ASSERT_EQ(ImagingColorResolution(source, 8, palette, 4, IMAGING_USE_PALETTE, result), IMAGING_SUCCESS);
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(Index8(result, x, 0), 3 - x);
}

TEST(ImagingTest, ErrorDiffusionMixesTwoColoursWhereNearestColourTakesOne)
{
    const RGBQUAD palette[] = {Rgb(0, 0, 0), Rgb(255, 255, 255)};
    Dib grey = Picture(16, 16, [](int, int) { return Rgb(128, 128, 128); });
    // Gives the number of white pixels. Index 1 is white, so the set bits are counted, the
    // leftmost pixel being the highest bit of its byte. The order of the rows does not matter for
    // a sum.
    auto whiteShare = [&](unsigned flags) {
        Dib result;
        EXPECT_EQ(ImagingColorResolution(grey, 1, palette, 2, flags, result), IMAGING_SUCCESS);
        EXPECT_EQ(result.GetBitCount(), 1);
        int white = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                white += (result.GetBits()[result.GetStride() * uint64_t(y) + x / 8] >> (7 - x % 8)) & 1;
        return white;
    };
    // 128 is 127 away from white and 128 from black, so without diffusion all 256 pixels turn
    // white.
    EXPECT_EQ(whiteShare(IMAGING_USE_PALETTE), 256);
    const int mixed = whiteShare(IMAGING_USE_PALETTE | IMAGING_ERROR_DIFFUSION);
    // An even mix would have about 128 white pixels (256 * 128 / 255); the bounds leave room for
    // what is lost at the edges.
    EXPECT_GT(mixed, 100);
    EXPECT_LT(mixed, 156);
}

TEST(ImagingTest, PaletteLargerThanTheDepthKeepsItsFirstEntries)
{
    RGBQUAD palette[256];
    for (int i = 0; i < 256; ++i)
        palette[i] = Rgb(i, i, i);
    Dib source = Picture(3, 2, [](int x, int) { return Rgb(x * 7, x * 7, x * 7); });
    Dib result;
    ASSERT_EQ(ImagingColorResolution(source, 4, palette, 256, IMAGING_USE_PALETTE, result), IMAGING_SUCCESS);
    // Four bits can name 16 entries, so the other 240 are left out.
    EXPECT_EQ(result.GetColorCount(), 16u);
    EXPECT_TRUE(result.IsWellFormed());
    // 14 is nearest to entry 14 of the first sixteen greys.
    EXPECT_EQ(result.GetBits()[0] >> 4, 0);
    // Two pixels share a byte, the left one in the high half: the second byte begins with pixel 2,
    // whose grey is 2 * 7 = 14. Both rows are alike, so the first stored row will do.
    EXPECT_EQ(result.GetBits()[1] >> 4, 14);
}

TEST(ImagingTest, WhatTheKitDoesNotTakeIsRefusedWithoutAResult)
{
    const RGBQUAD palette[] = {Rgb(0, 0, 0), Rgb(255, 255, 255)};
    Dib source = Picture(2, 2, [](int, int) { return Rgb(1, 2, 3); });
    // Starts with a bitmap in it, so that the null result below shows that a refusal clears what
    // was there.
    Dib result = Dib::Create(1, 1, 8);
    EXPECT_EQ(ImagingColorResolution(source, 2, palette, 2, IMAGING_USE_PALETTE, result), IMAGING_ERR_BAD_PARAMETER);
    EXPECT_TRUE(result.IsNull());
    EXPECT_EQ(ImagingColorResolution(source, 8, palette, 2, 0, result), IMAGING_ERR_BAD_PARAMETER);
    EXPECT_EQ(ImagingColorResolution(source, 8, nullptr, 2, IMAGING_USE_PALETTE, result), IMAGING_ERR_BAD_PARAMETER);
    // The parameters are good here and four bytes of pixels are missing, so the code has to blame
    // the bitmap.
    Dib damaged = Dib::FromBytes(std::vector<uint8_t>(source.GetBytes().begin(), source.GetBytes().end() - 4));
    EXPECT_EQ(ImagingColorResolution(damaged, 8, palette, 2, IMAGING_USE_PALETTE, result), IMAGING_ERR_BAD_BITMAP);
}

TEST(PictureFileTest, PicturesComeBackAsBottomUpBitmapsWithTransparencyOnWhite)
{
    QImage picture(3, 2, QImage::Format_ARGB32);
    // Every pixel not set below stays fully transparent, and its hidden colour is black: white in
    // the result can only come from the background.
    picture.fill(qRgba(0, 0, 0, 0));
    picture.setPixel(0, 0, qRgba(255, 0, 0, 255));
    picture.setPixel(2, 1, qRgba(0, 0, 255, 255));
    picture.setPixel(1, 0, qRgba(0, 0, 0, 128));
    const std::string path = TempPath("picture.png");
    ASSERT_TRUE(picture.save(QString::fromStdString(path), "PNG"));

    Dib dib;
    ASSERT_EQ(ImagingLoadFile(path.c_str(), dib), IMAGING_SUCCESS);
    // The bitmap has its own pixels, so the file can go before the checks that might end the test.
    fs::remove(path);
    ASSERT_TRUE(dib.IsWellFormed());
    EXPECT_EQ(dib.GetBitCount(), 24);
    EXPECT_EQ(dib.GetWidth(), 3);
    EXPECT_EQ(dib.GetHeight(), 2);
    EXPECT_EQ(ImagingPixelColor(dib, 0, 0).rgbRed, 255);
    EXPECT_EQ(ImagingPixelColor(dib, 2, 1).rgbBlue, 255);
    EXPECT_EQ(ImagingPixelColor(dib, 2, 1).rgbRed, 0);
    EXPECT_EQ(ImagingPixelColor(dib, 0, 1).rgbGreen, 255); // transparent: white
    EXPECT_EQ(ImagingPixelColor(dib, 1, 0).rgbGreen, 127); // half-covered black
}

TEST(PictureFileTest, MissingFilesAndNonPicturesGiveTheirCodes)
{
    Dib dib;
    EXPECT_EQ(ImagingLoadFile(TempPath("absent.bmp").c_str(), dib), IMAGING_ERR_FILE);
    const std::string path = TempPath("text.bmp");
    // The unnamed stream closes at the end of the statement, so the text is in the file before it
    // is loaded.
    std::ofstream(path) << "not a picture";
    // The name ends like a bitmap's, but the content decides; a file that is there gives another
    // code than one that is not.
    EXPECT_EQ(ImagingLoadFile(path.c_str(), dib), IMAGING_ERR_FORMAT);
    EXPECT_TRUE(dib.IsNull());
    fs::remove(path);
}

// A GIF of one pixel laid on a canvas of the given size: a few dozen bytes
// that claim the whole canvas. The frame may claim more than its one pixel,
// and stand elsewhere on the canvas.
static std::string GifOnCanvas(int width, int height, int frameWidth = 1, int frameHeight = 1, int top = 0)
{
    // Two bytes, the lower first: 300 becomes 0x2C, 0x01.
    auto word = [](int v) { return std::string{char(v & 0xFF), char((v >> 8) & 0xFF)}; };
    // The lengths are given because the text holds zero bytes, at which a plain literal would end.
    std::string gif = "GIF89a" + word(width) + word(height) + std::string("\x80\x00\x00", 3);
    gif += std::string("\x00\x00\x00\xFF\xFF\xFF", 6);                                              // two colours
    gif += std::string("\x21\xF9\x04\x01\x00\x00\x00\x00", 8);                                      // colour 0 clear
    gif += "," + word(0) + word(top) + word(frameWidth) + word(frameHeight) + std::string(1, '\0'); // the frame
    gif += std::string("\x02\x02\x44\x01\x00;", 6);                                                 // clear, 0, end
    return gif;
}

TEST(PictureFileTest, PicturesClaimingMoreThanTheLargestSizeAreRefused)
{
    // The largest size, 2048 x 2048, is 4194304 pixels; one more column is refused. In the last
    // case the canvas claims only 256 pixels, but its frame needs 4096 x 1100 = 4505600.
    struct Case {
        int width, height;
        int answer;
        int frameWidth = 1, frameHeight = 1, top = 0;
    } cases[] = {
        {4, 4, IMAGING_SUCCESS},
        {2048, 2048, IMAGING_SUCCESS}, // exactly the largest
        {2049, 2048, IMAGING_ERR_FORMAT},
        {65286, 255, IMAGING_ERR_FORMAT},
        {65535, 65535, IMAGING_ERR_FORMAT},
        // A canvas of no width takes the frame's: 1792 columns over 16384 rows.
        {0, 16384, IMAGING_ERR_FORMAT, 1792, 1280, 65},
        // A frame reaching past a small canvas widens it.
        {16, 16, IMAGING_ERR_FORMAT, 4096, 1100},
    };
    const std::string path = TempPath("canvas.gif");
    for (const Case& c : cases) {
        // The stream is closed at the end of this statement, so the load sees the whole file.
        std::ofstream(path, std::ios::binary) << GifOnCanvas(c.width, c.height, c.frameWidth, c.frameHeight, c.top);
        Dib dib;
        EXPECT_EQ(ImagingLoadFile(path.c_str(), dib), c.answer) << c.width << "x" << c.height;
        EXPECT_EQ(dib.IsNull(), c.answer != IMAGING_SUCCESS);
        if (!dib.IsNull()) {
            EXPECT_EQ(dib.GetWidth(), c.width);
            EXPECT_EQ(dib.GetHeight(), c.height);
        }
    }
    fs::remove(path);
}

TEST(PictureFileTest, GifCanvasIsMeasuredFromTheHeaderAndTheFirstFrame)
{
    // A canvas side is widened to where the frame ends: 0 x 0 with a frame of 3 x 5 starting at
    // row 2 gives 3 x 7 = 21. The first 20 bytes hold the header and both colours but no frame, so
    // the canvas counts alone. Data that is no GIF, or too short, gives 0.
    const struct {
        std::string gif;
        uint64_t pixels;
    } cases[] = {
        {GifOnCanvas(4, 4), 16},
        {GifOnCanvas(0, 16384, 1792, 1280, 65), 1792ull * 16384},
        {GifOnCanvas(16, 16, 4096, 1100), 4096ull * 1100},
        {GifOnCanvas(0, 0, 3, 5, 2), 21},
        {GifOnCanvas(300, 200).substr(0, 20), 60000}, // ends before the frame
        {"GIF8", 0},
        {"\x89PNG\r\n\x1a\n", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GifCanvasPixels(c.gif.data(), c.gif.size()), c.pixels) << c.pixels;
}

TEST(PictureFileTest, PngChunksRunningPastTheEndMarkTheFileDamaged)
{
    QImage picture(7, 5, QImage::Format_RGB32);
    picture.fill(qRgb(10, 20, 30));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(picture.save(&buffer, "PNG"));
    // A chunk begins with four bytes of length before its name, so stepping back 4 gives its
    // start.
    const qsizetype idat = png.indexOf("IDAT") - 4, iend = png.indexOf("IEND") - 4;
    // Fails too when the name is not found, as -1 - 4 is below 8; a valid chunk comes after the
    // signature of 8 bytes.
    ASSERT_GT(idat, 8);

    // A text chunk after the pixels that claims 167 MB of a short file.
    QByteArray hugeChunk = png;
    // The first four bytes are the length, highest first: 0x0A000025 is 167772197. The size of the
    // array is used, less its closing zero, because the text holds zero bytes.
    static const char kTextChunk[] = "\x0A\x00\x00\x25tEXtdate:create";
    hugeChunk.insert(iend, QByteArray(kTextChunk, sizeof kTextChunk - 1));
    // Only a chunk that begins and cannot end within the data counts as damage. Data that stops
    // between two chunks does not, nor do bytes behind the end chunk. The cut at 12 leaves length,
    // name and four bytes of the content; the cut at 3 leaves not even a whole length.
    const struct {
        const char* what;
        QByteArray bytes;
        bool damaged;
    } cases[] = {
        {"intact", png, false},
        {"intact with bytes after the end", png + "more", false},
        {"no end chunk", png.left(iend), false},
        {"chunk longer than the file", hugeChunk, true},
        {"cut inside a chunk", png.left(idat + 12), true},
        {"cut inside a chunk's length", png.left(iend + 3), true},
        {"not a PNG", QByteArray("GIF89a"), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsPngWithChunkPastTheEnd(c.bytes.constData(), size_t(c.bytes.size())), c.damaged) << c.what;

    // Such a file is refused as damaged.
    const std::string path = TempPath("chunks.png");
    // The pixels in this file are complete, so the refusal rests on the length of the text chunk
    // alone.
    std::ofstream(path, std::ios::binary).write(hugeChunk.constData(), hugeChunk.size());
    Dib dib;
    EXPECT_EQ(ImagingLoadFile(path.c_str(), dib), IMAGING_ERR_FORMAT);
    fs::remove(path);
}
