// Bitmaps between formats, device bitmaps and the screen.
#include "render/DibUtilities.h"

#include "platform/base/CRect.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/MessageLoop.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QImage>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// An 8-bit bitmap with distinct colours: runs, a stretch of differing
// pixels and an odd width.
Dib DibFormatTestPicture(int bits)
{
    // Thirteen pixels leave half a byte over at 4 bits and padding at both depths, so row ends are
    // exercised too.
    Dib dib = CreateDib(13, 4, bits);
    const int colors = bits == 8 ? 256 : bits == 4 ? 16 : 2;
    // RGBQUAD lists blue, green, red. The products wrap at 256: colour 40 has blue 280 - 256 = 24.
    for (int c = 0; c < colors; ++c)
        dib.SetColor(uint32_t(c), RGBQUAD{uint8_t(c * 7), uint8_t(255 - c), uint8_t(c * 13), 0});
    // Row 0 is a single run of 5 and row 1 has no two equal neighbours. Rows 2 and 3 start with
    // six 9s and go on with differing pixels, so a packer has to switch between runs and literal
    // groups within a row.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 13; ++x)
            SetDibPixel(dib, x, y, y == 0 ? 5 : y == 1 ? (x * 3) % colors : x < 6 ? 9 % colors : (x + y) % colors);
    return dib;
}

RGBQUAD DibFormatTestColorAt(const Dib& dib, int x, int y)
{
    // A 24-bit bitmap has no colour table: its three bytes, blue first, are the colour itself.
    // Other depths look the pixel's index up in the table.
    if (dib.GetBitCount() == 24) {
        const uint8_t* p = GetDibPixelAddress(dib, x, y);
        return RGBQUAD{p[0], p[1], p[2], 0};
    }
    return dib.GetColor(uint32_t(GetDibPixel(dib, x, y)));
}

// The reserved fourth byte is left out of the comparison, as it carries no colour.
bool operator==(const RGBQUAD& a, const RGBQUAD& b)
{
    return a.rgbRed == b.rgbRed && a.rgbGreen == b.rgbGreen && a.rgbBlue == b.rgbBlue;
}

} // namespace

TEST(DibFormatTest, OnlyTheListedFormatsAreMade)
{
    const Dib eight = DibFormatTestPicture(8);
    const Dib four = DibFormatTestPicture(4);
    // Zero bits keep the source's depth, so {&eight, 0, BI_RLE8} packs at 8 bits and {&four, 0,
    // BI_RLE8} is refused. RLE8 needs a result of 8 bits and RLE4 one of 4; depths 2, 16 and 32
    // and compression 3 give a null bitmap.
    struct Case {
        const Dib* source;
        int bits;
        uint32_t compression;
        bool made;
    } cases[] = {
        {&eight, 0, BI_RGB, true},   {&eight, 0, BI_RLE8, true},  {&eight, 0, BI_RLE4, false},
        {&four, 0, BI_RLE4, true},   {&four, 0, BI_RLE8, false},  {&eight, 1, BI_RGB, true},
        {&eight, 1, BI_RLE8, false}, {&eight, 24, BI_RGB, true},  {&eight, 24, BI_RLE8, false},
        {&eight, 4, BI_RLE4, true},  {&eight, 4, BI_RLE8, false}, {&four, 8, BI_RLE8, true},
        {&four, 8, BI_RLE4, false},  {&eight, 16, BI_RGB, false}, {&eight, 32, BI_RGB, false},
        {&eight, 2, BI_RGB, false},  {&eight, 8, 3, false},
    };
    for (const Case& c : cases) {
        Dib made = ChangeDibFormat(*c.source, c.bits, c.compression);
        EXPECT_EQ(!made.IsNull(), c.made) << c.source->GetBitCount() << " to " << c.bits << "/" << c.compression;
        if (!made.IsNull()) {
            EXPECT_TRUE(made.IsWellFormed());
            EXPECT_EQ(made.GetCompression(), c.compression);
            // When 0 was asked for, the result has to have the source's depth.
            EXPECT_EQ(made.GetBitCount(), c.bits ? c.bits : c.source->GetBitCount());
        }
    }
    EXPECT_TRUE(ChangeDibFormat(Dib(), 0, BI_RGB).IsNull());
    // The same format uncompressed is a plain copy of the block.
    Dib copy = ChangeDibFormat(eight, 8, BI_RGB);
    // The bytes are compared whole, so header and colour table have to match as well as the
    // pixels.
    EXPECT_EQ(copy.GetBytes(), eight.GetBytes());
}

TEST(DibFormatTest, RunLengthDataComesBackPixelForPixelAndReadsElsewhere)
{
    for (int bits : {4, 8}) {
        const Dib plain = DibFormatTestPicture(bits);
        const uint32_t compression = bits == 8 ? BI_RLE8 : BI_RLE4;
        Dib packed = ChangeDibFormat(plain, 0, compression);
        ASSERT_FALSE(packed.IsNull()) << bits;
        EXPECT_GT(packed.GetImageSizeField(), 0u);
        // Short groups of differing pixels may not shrink, so the packed form is allowed up to 64
        // bytes more than the plain one.
        EXPECT_LT(packed.GetSize(), plain.GetSize() + 64) << bits;
        Dib back = ChangeDibFormat(packed, 0, BI_RGB);
        ASSERT_FALSE(back.IsNull()) << bits;
        // The source is never packed itself, so equality here means that packing and unpacking
        // together lose no pixel.
        EXPECT_EQ(CompareDibs(back, plain), 1) << bits;

        // Another reader of bitmap files sees the same colours.
        const std::string path =
            (fs::temp_directory_path() / ("pnf-rle-" + std::to_string(::getpid()) + ".bmp")).string();
        ASSERT_EQ(SaveDibFile(packed, path.c_str()), 0);
        QImage read(QString::fromStdString(path));
        // Removed before the check on the image, so that a failed read leaves no file behind.
        fs::remove(path);
        ASSERT_FALSE(read.isNull()) << bits;
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 13; ++x) {
                const RGBQUAD c = DibFormatTestColorAt(plain, x, y);
                // QImage puts alpha in the top byte, which the mask drops; below it come red,
                // green and blue.
                EXPECT_EQ(read.pixel(x, y) & 0xFFFFFF, uint32_t(c.rgbRed << 16 | c.rgbGreen << 8 | c.rgbBlue))
                    << bits << ": " << x << "," << y;
            }
    }
}

TEST(DibFormatTest, DamagedRunLengthDataStaysInsideTheBitmap)
{
    Dib packed = ChangeDibFormat(DibFormatTestPicture(8), 0, BI_RLE8);
    ASSERT_FALSE(packed.IsNull());
    // The data is changed in place while the header and its size field stay, so the reader meets a
    // well-formed bitmap with wrong contents.
    uint8_t* data = packed.GetBits();
    // A delta far past the image, then a run that would run off the row.
    data[0] = 0;
    // In run-length data 0 followed by 2 is a move, here 250 to the right and 250 rows on, in an
    // image of 13 by 4. Such a move still yields a bitmap of the original size.
    data[1] = 2;
    data[2] = 250;
    data[3] = 250;
    Dib back = ChangeDibFormat(packed, 0, BI_RGB);
    ASSERT_FALSE(back.IsNull());
    EXPECT_EQ(back.GetWidth(), 13);
    // A literal group longer than the data left.
    Dib cut = ChangeDibFormat(DibFormatTestPicture(8), 0, BI_RLE8);
    const uint32_t size = cut.GetImageSizeField();
    // 0 followed by 200 announces 200 literal pixels, but these are the last two bytes, so none
    // follow. Unlike the move above, this makes the whole conversion fail with a null bitmap.
    cut.GetBits()[size - 2] = 0;
    cut.GetBits()[size - 1] = 200;
    EXPECT_TRUE(ChangeDibFormat(cut, 0, BI_RGB).IsNull());
}

TEST(DibFormatTest, ColoursSurviveADeviceBitmapAndOtherDepths)
{
    // Device bitmaps need the widget layer, so it has to be up before the first conversion.
    ASSERT_TRUE(InitWidgetLayer());
    const Dib four = DibFormatTestPicture(4);
    std::unique_ptr<CBitmap> device = DibToBitmap(four, nullptr);
    ASSERT_TRUE(device);
    // Pixel (0, 0) has index 5, whose entry is blue 35, green 250, red 65. RGB takes red first,
    // hence the reversed order of the products.
    EXPECT_EQ(device->GetPixel(0, 0), RGB(5 * 13, 255 - 5, 5 * 7));
    Dib back = BitmapToDib(*device, nullptr);
    ASSERT_FALSE(back.IsNull());
    EXPECT_EQ(back.GetBitCount(), 24) << "the screen has more than 8 bits a pixel";
    Dib wide = ChangeDibFormat(four, 24, BI_RGB);
    ASSERT_FALSE(wide.IsNull());
    Dib eight = ChangeDibFormat(four, 8, BI_RGB);
    ASSERT_FALSE(eight.IsNull());
    // Colours are compared for the two 24-bit results, which have no indexes. The 8-bit result has
    // to keep the indexes themselves.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 13; ++x) {
            const RGBQUAD c = DibFormatTestColorAt(four, x, y);
            EXPECT_TRUE(DibFormatTestColorAt(back, x, y) == c) << x << "," << y;
            EXPECT_TRUE(DibFormatTestColorAt(wide, x, y) == c) << x << "," << y;
            EXPECT_EQ(GetDibPixel(eight, x, y), GetDibPixel(four, x, y)) << "the table fits: indexes stay";
        }
    // A new 8-bit header: the whole table, the source's colours first.
    ASSERT_EQ(GetDibColorCount(eight), 256u);
    for (uint32_t c = 0; c < 16; ++c)
        EXPECT_TRUE(eight.GetColor(c) == four.GetColor(c)) << c;

    // Down to one bit: each pixel takes the nearer of black and white.
    Dib source = CreateDib(2, 1, 8);
    // Colour 1 is dark and colour 2 light, and the left pixel gets the light one. In the one-bit
    // result index 1 is white, so the pixels become 1 and 0.
    source.SetColor(1, RGBQUAD{30, 20, 10, 0});
    source.SetColor(2, RGBQUAD{220, 230, 240, 0});
    SetDibPixel(source, 0, 0, 2);
    SetDibPixel(source, 1, 0, 1);
    Dib mono = ChangeDibFormat(source, 1, BI_RGB);
    ASSERT_FALSE(mono.IsNull());
    EXPECT_EQ(GetDibPixel(mono, 0, 0), 1);
    EXPECT_EQ(GetDibPixel(mono, 1, 0), 0);
    EXPECT_TRUE(mono.GetColor(1) == (RGBQUAD{255, 255, 255, 0}));
    // The temporary device bitmap lives until the end of the full statement, so passing it by
    // reference is fine. The detour over the device has to give the same black and white as the
    // direct way.
    Dib monoOfDevice = ChangeBitmapFormat(*DibToBitmap(source, nullptr), 1, BI_RGB, nullptr);
    EXPECT_EQ(CompareDibs(monoOfDevice, mono), 1);
    EXPECT_TRUE(ChangeBitmapFormat(*device, 1, BI_RLE8, nullptr).IsNull());
}

TEST(DibFormatTest, APaintedBitmapIsCopiedOrStretched)
{
    ASSERT_TRUE(InitWidgetLayer());
    Dib dib = CreateDib(2, 2, 8);
    dib.SetColor(1, RGBQUAD{0, 0, 255, 0});
    SetDibPixel(dib, 1, 1, 1); // bottom right red
    std::unique_ptr<CBitmap> picture = DibToBitmap(dib, nullptr);
    ASSERT_TRUE(picture);
    CBitmap canvas;
    // The canvas has to be made before it is selected below, as drawing goes into the selected
    // bitmap.
    ASSERT_TRUE(canvas.CreateCompatibleBitmap(nullptr, 10, 10));
    {
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        dc.SelectObject(&canvas);
        dc.PatBlt(0, 0, 10, 10, WHITENESS);
        // Rectangles include their right and bottom edges, so (0, 0, 1, 1) is 2 x 2 pixels and is
        // copied one to one. (4, 4, 7, 7) is 4 x 4, which doubles the same picture.
        EXPECT_TRUE(PaintBitmap(&dc, CRect(0, 0, 1, 1), *picture, CRect(0, 0, 1, 1), nullptr));
        EXPECT_TRUE(PaintBitmap(&dc, CRect(4, 4, 7, 7), *picture, CRect(0, 0, 1, 1), nullptr));
        // The canvas is taken out of the device context before its pixels are read. The cast picks
        // the bitmap overload for the null pointer.
        dc.SelectObject(static_cast<CBitmap*>(nullptr));
    }
    EXPECT_EQ(canvas.GetPixel(1, 1), RGB(255, 0, 0));
    EXPECT_EQ(canvas.GetPixel(0, 0), RGB(0, 0, 0));
    EXPECT_EQ(canvas.GetPixel(2, 2), RGB(255, 255, 255)) << "copied unscaled";
    EXPECT_EQ(canvas.GetPixel(6, 6), RGB(255, 0, 0)) << "stretched twice";
    EXPECT_EQ(canvas.GetPixel(7, 7), RGB(255, 0, 0));
    // (5, 5) still belongs to source pixel (0, 0), which covers 4 to 5 in both directions, while
    // red source pixel (1, 1) covers 6 to 7.
    EXPECT_EQ(canvas.GetPixel(5, 5), RGB(0, 0, 0));
    EXPECT_EQ(canvas.GetPixel(8, 8), RGB(255, 255, 255));
}

namespace {

class DibFormatTestWindow : public CWnd {
public:
    void OnPaint() override
    {
        // The paint context has to exist for the time of drawing; it ends the paint when it goes
        // out of scope.
        CPaintDC dc(this);
        CRect r;
        GetClientRect(r);
        dc.FillSolidRect(r, RGB(0, 160, 0));
        // The red corner is drawn over the green and marks the client origin, so a capture shifted
        // by a frame or title bar would be noticed.
        dc.FillSolidRect(CRect(0, 0, 10, 10), RGB(200, 0, 0));
    }
};

} // namespace

TEST(DibFormatTest, AWindowIsCapturedFromTheScreen)
{
    ASSERT_TRUE(InitWidgetLayer());
    DibFormatTestWindow window;
    ASSERT_TRUE(window.Create(nullptr, "capture", 0, CRect(40, 30, 140, 110), nullptr, 0));
    window.ShowWindow(SW_SHOW);
    window.UpdateWindow();
    // Showing a window takes several rounds of events, so both queues are run repeatedly before
    // the screen is read.
    for (int i = 0; i < 5; ++i) {
        PumpWindowMessages();
        QCoreApplication::processEvents();
    }
    Dib client = WindowToDib(&window, PW_CLIENT);
    ASSERT_FALSE(client.IsNull());
    CRect area;
    window.GetClientRect(area);
    EXPECT_EQ(client.GetWidth(), area.Width());
    EXPECT_EQ(client.GetHeight(), area.Height());
    // RGBQUAD has blue first, so red 200 stands third. (2, 2) lies in the marked corner and (50,
    // 50) in the green rest.
    EXPECT_TRUE(DibFormatTestColorAt(client, 2, 2) == (RGBQUAD{0, 0, 200, 0}));
    EXPECT_TRUE(DibFormatTestColorAt(client, 50, 50) == (RGBQUAD{0, 160, 0, 0}));
    EXPECT_FALSE(WindowToDib(&window, PW_WINDOW).IsNull());
    // 3 stands for neither the window nor its client area, and gives a null bitmap just as a null
    // window does.
    EXPECT_TRUE(WindowToDib(&window, 3).IsNull());
    EXPECT_TRUE(WindowToDib(nullptr, PW_CLIENT).IsNull());
    EXPECT_FALSE(WindowToBitmap(nullptr, PW_WINDOW));
    // Left and right are both 20, so the width is zero.
    EXPECT_TRUE(ScreenRectToDib(CRect(20, 20, 20, 50)).IsNull()) << "an empty rectangle";
    // The window is destroyed explicitly and the deferred deletions are run while the local object
    // still exists.
    window.DestroyWindow();
    FlushDeferredDeletes();
}
