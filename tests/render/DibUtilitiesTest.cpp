#include "render/DibUtilities.h"

#include "platform/base/File.h"

#include <gtest/gtest.h>
#include <QImage>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

TEST(DibUtilitiesTest, CreateRoundsTheBitCount)
{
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
    EXPECT_EQ(GetDibRowBytes(CreateDib(10, 5, 4)), 5u);
    EXPECT_TRUE(CreateDib(0, 5, 8).IsNull());
}

TEST(DibUtilitiesTest, PixelsAreAddressedFromTheTopAtEachDepth)
{
    for (int bits : {1, 4, 8}) {
        Dib dib = CreateDib(9, 3, bits);
        const int value = bits == 1 ? 1 : bits == 4 ? 11 : 200;
        SetDibPixel(dib, 8, 0, value);
        SetDibPixel(dib, 7, 0, value);
        SetDibPixel(dib, 7, 0, 0); // clears it again, the neighbour stays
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
    source.SetColor(3, red);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
            SetDibPixel(source, x, y, (x + y) % 16);

    Dib part = CropDib(source, 1, 2, 100, 100); // clamped to (5, 3)
    ASSERT_TRUE(part.IsWellFormed());
    EXPECT_EQ(part.GetWidth(), 5);
    EXPECT_EQ(part.GetHeight(), 2);
    EXPECT_EQ(part.GetBitCount(), 4);
    EXPECT_EQ(part.GetColor(3).rgbRed, 255);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(GetDibPixel(part, x, y), (x + 1 + y + 2) % 16);

    EXPECT_TRUE(CropDib(source, 3, 0, 2, 3).IsNull());
    EXPECT_TRUE(CropDib(Dib(), 0, 0, 1, 1).IsNull());
}

TEST(DibUtilitiesTest, CompareSeesTheLastRowButNotTheRowPadding)
{
    Dib a = CreateDib(10, 3, 1);
    Dib b = CopyGlobalHandle(a);
    EXPECT_EQ(CompareDibs(a, b), 1);

    // Padding bytes and the unused low bits of the last byte.
    b.GetBits()[2] = 0x3F;
    b.GetBits()[1] = 0x3F;
    EXPECT_EQ(CompareDibs(a, b), 1);

    SetDibPixel(b, 9, 2, 1); // the last row from the top is stored first
    EXPECT_EQ(CompareDibs(a, b), 0);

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
    ASSERT_EQ(file.size(), 14u + 40 + 1024 + 8);
    EXPECT_EQ(file[0], 'B');
    EXPECT_EQ(file[1], 'M');
    EXPECT_EQ(file[2] | (file[3] << 8), 1086);
    EXPECT_EQ(file[10] | (file[11] << 8), 1078);
    EXPECT_EQ(file[14 + 20], 8); // image size stored into the header

    QImage read(QString::fromStdString(path));
    fs::remove(path);
    ASSERT_FALSE(read.isNull());
    EXPECT_EQ(qGreen(read.pixel(1, 0)), 200);
    EXPECT_EQ(qGreen(read.pixel(0, 0)), 0);

    EXPECT_EQ(SaveDibFile(Dib(), path.c_str()), 20);
    EXPECT_EQ(SaveDibFile(dib, "/nonexistent-folder/x.bmp"), 4);
    EXPECT_FALSE(fs::exists(path));
}
