// Paintbrush pictures of every layout read, built byte by byte, through the
// picture reader; damaged ones are refused without a result.

#include "platform/base/PcxFile.h"
#include "platform/base/Dib.h"
#include "platform/base/Imaging.h"
#include "platform/ui/PictureFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

// A header of a picture width × height with the layout; the header palette
// holds red, green, blue, white, then black.
Bytes pcxHeader(int width, int height, int bits, int planes, int bytesPerLine)
{
    Bytes h(128, 0);
    h[0] = 0x0A;
    h[1] = 5;
    h[2] = 1;
    h[3] = uint8_t(bits);
    h[8] = uint8_t(width - 1);
    h[10] = uint8_t(height - 1);
    const uint8_t colours[] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
    std::copy(std::begin(colours), std::end(colours), h.begin() + 16);
    h[65] = uint8_t(planes);
    h[66] = uint8_t(bytesPerLine);
    return h;
}

// Each byte as a run of one where it needs it (a byte of the two top bits
// set would read as a run).
void putLiteral(Bytes& out, uint8_t value)
{
    if ((value & 0xC0) == 0xC0)
        out.push_back(0xC1);
    out.push_back(value);
}

struct Pixel {
    int r, g, b;
    bool operator==(const Pixel&) const = default;
};

std::vector<Pixel> pixelsOf(const PcxPicture& p)
{
    std::vector<Pixel> pixels;
    for (size_t i = 0; i + 2 < p.bgr.size(); i += 3)
        pixels.push_back({p.bgr[i + 2], p.bgr[i + 1], p.bgr[i]});
    return pixels;
}

std::string tempPath(const char* name)
{
    return (fs::temp_directory_path() / ("pnf-pcx-" + std::to_string(::getpid()) + "-" + name)).string();
}

} // namespace

TEST(PcxFileTest, EveryLayoutReadsItsColours)
{
    const Pixel green{0, 255, 0}, blue{0, 0, 255}, white{255, 255, 255}, black{0, 0, 0};
    struct Case {
        const char* what;
        Bytes file;
        std::vector<Pixel> pixels;
    };
    std::vector<Case> cases;
    {
        // 1 bit, one plane: black and white; a run of three bytes covers
        // the pad of row 0 and all of row 1.
        Bytes f = pcxHeader(3, 2, 1, 1, 2);
        f.insert(f.end(), {0xA0, 0xC3, 0x00});
        cases.push_back({"1 bit", f, {white, black, white, black, black, black}});
    }
    {
        // 1 bit in four planes: the index takes one bit from each.
        Bytes f = pcxHeader(2, 1, 1, 4, 2);
        // Pixel 0 index 1 (green): plane 0 set; pixel 1 index 2 (blue):
        // plane 1 set.
        for (uint8_t b : {0x80, 0x00, 0x40, 0x00, 0x00, 0x00, 0x00, 0x00})
            putLiteral(f, b);
        cases.push_back({"4 planes", f, {green, blue}});
    }
    {
        // 4 bits in one plane: the high half first.
        Bytes f = pcxHeader(3, 1, 4, 1, 2);
        for (uint8_t b : {0x21, 0x30})
            putLiteral(f, b);
        cases.push_back({"4 bits", f, {blue, green, white}});
    }
    {
        // 8 bits with the palette at the end.
        Bytes f = pcxHeader(2, 1, 8, 1, 2);
        putLiteral(f, 200);
        putLiteral(f, 7);
        f.push_back(12);
        Bytes palette(768, 0);
        palette[200 * 3] = 10, palette[200 * 3 + 1] = 20, palette[200 * 3 + 2] = 30;
        palette[7 * 3 + 2] = 99;
        f.insert(f.end(), palette.begin(), palette.end());
        cases.push_back({"8 bits", f, {{10, 20, 30}, {0, 0, 99}}});
    }
    {
        // 8 bits in three planes: red, green, blue of each row.
        Bytes f = pcxHeader(2, 1, 8, 3, 2);
        for (uint8_t b : {1, 2, 3, 4, 250, 6})
            putLiteral(f, b);
        cases.push_back({"24 bits", f, {{1, 3, 250}, {2, 4, 6}}});
    }
    for (const Case& c : cases) {
        PcxPicture picture;
        ASSERT_EQ(ReadPcxPicture(c.file.data(), c.file.size(), 1000, picture), PCX_OK) << c.what;
        EXPECT_EQ(pixelsOf(picture), c.pixels) << c.what;
    }
}

TEST(PcxFileTest, DamagedOrOversizedFilesAreRefused)
{
    Bytes good = pcxHeader(4, 4, 8, 1, 4);
    good.insert(good.end(), {0xD0, 0x05}); // 16 bytes of 5
    PcxPicture picture;
    ASSERT_EQ(ReadPcxPicture(good.data(), good.size(), 1000, picture), PCX_OK);
    EXPECT_EQ(picture.width, 4);

    Bytes runToTheEnd = pcxHeader(4, 4, 8, 1, 4);
    runToTheEnd.push_back(0xD0); // a run without its value
    Bytes shortRows = pcxHeader(4, 4, 8, 1, 4);
    shortRows.insert(shortRows.end(), {0xC8, 0x05}); // eight of sixteen bytes
    Bytes narrow = pcxHeader(40, 1, 8, 1, 4);        // lines shorter than the width
    narrow.insert(narrow.end(), {0xC4, 0x05});
    Bytes twoBitsInPlanes = pcxHeader(2, 1, 2, 2, 1);
    twoBitsInPlanes.insert(twoBitsInPlanes.end(), {0x00, 0x00});
    Bytes huge = pcxHeader(255, 255, 8, 1, 255); // the lines claim far more than the data holds
    huge.insert(huge.end(), {0xFF, 0x00});
    struct Case {
        const char* what;
        const Bytes& file;
        uint64_t maxPixels;
        PcxResult answer;
    } cases[] = {
        {"run without value", runToTheEnd, 1000, PCX_DAMAGED},
        {"rows cut short", shortRows, 1000, PCX_DAMAGED},
        {"lines too short", narrow, 1000, PCX_DAMAGED},
        {"2 bits in 2 planes", twoBitsInPlanes, 1000, PCX_UNSUPPORTED},
        {"more pixels than allowed", good, 15, PCX_TOO_LARGE},
        {"lines beyond the data", huge, 100000, PCX_DAMAGED},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReadPcxPicture(c.file.data(), c.file.size(), c.maxPixels, picture), c.answer) << c.what;
        EXPECT_TRUE(picture.bgr.empty()) << c.what;
    }
    const Bytes text = {'t', 'e', 'x', 't'};
    EXPECT_EQ(ReadPcxPicture(text.data(), text.size(), 1000, picture), PCX_NOT_PCX);
}

TEST(PcxFileTest, PcxAndTheFirstPageOfADcxLoadAsBitmaps)
{
    Bytes pcx = pcxHeader(2, 2, 8, 3, 2);
    // Row 0: red, green; row 1: blue, white.
    for (uint8_t b : {255, 0, 0, 255, 0, 0, 0, 255, 0, 255, 255, 255})
        putLiteral(pcx, b);
    // A DCX of two pages: the second, one black pixel, is not read.
    Bytes second = pcxHeader(1, 1, 8, 3, 2);
    for (int i = 0; i < 6; ++i)
        putLiteral(second, 0);
    Bytes dcx = {0xB1, 0x68, 0xDE, 0x3A};
    const uint32_t first = 16, next = first + uint32_t(pcx.size());
    for (uint32_t offset : {first, next, 0u})
        for (int i = 0; i < 4; ++i)
            dcx.push_back(uint8_t(offset >> (8 * i)));
    dcx.insert(dcx.end(), pcx.begin(), pcx.end());
    dcx.insert(dcx.end(), second.begin(), second.end());

    for (auto [name, bytes] : {std::pair{"picture.pcx", &pcx}, std::pair{"pages.dcx", &dcx}}) {
        const std::string path = tempPath(name);
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes->data()), bytes->size());
        Dib dib;
        ASSERT_EQ(ImagingLoadFile(path.c_str(), dib), IMAGING_SUCCESS) << name;
        fs::remove(path);
        EXPECT_EQ(dib.GetWidth(), 2) << name;
        EXPECT_EQ(dib.GetHeight(), 2) << name;
        EXPECT_EQ(ImagingPixelColor(dib, 0, 0).rgbRed, 255) << name;
        EXPECT_EQ(ImagingPixelColor(dib, 1, 0).rgbGreen, 255) << name;
        EXPECT_EQ(ImagingPixelColor(dib, 0, 1).rgbBlue, 255) << name;
        EXPECT_EQ(ImagingPixelColor(dib, 0, 1).rgbRed, 0) << name;
        EXPECT_EQ(ImagingPixelColor(dib, 1, 1).rgbRed, 255) << name;
    }
    // A damaged one is no picture.
    pcx.resize(pcx.size() - 4);
    const std::string path = tempPath("cut.pcx");
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(pcx.data()), pcx.size());
    Dib dib;
    EXPECT_EQ(ImagingLoadFile(path.c_str(), dib), IMAGING_ERR_FORMAT);
    EXPECT_TRUE(dib.IsNull());
    fs::remove(path);
}
