// Pictures for symbols: a picture file of any bytes read by the imaging
// kit, and a packed bitmap of any bytes (as the clipboard and the symbol
// data hand them over) measured, addressed, cropped, compared and reduced
// to a palette. Neither reads outside its block or gives a bitmap the block
// does not hold.

#include "fuzz/FuzzSupport.h"
#include "platform/base/Dib.h"
#include "platform/base/Imaging.h"
#include "platform/ui/PictureFile.h"
#include "render/DibUtilities.h"

#include <cstdlib>
#include <vector>

namespace {

void check(bool ok)
{
    if (!ok)
        std::abort();
}

// Everything the program does with a bitmap it was handed.
void useBitmap(const Dib& dib, FuzzInput& in)
{
    const bool wellFormed = dib.IsWellFormed();
    const int width = GetDibWidth(dib), height = GetDibHeight(dib);
    GetDibColorCount(dib);
    GetDibPaletteSize(dib);
    GetDibRowBytes(dib);
    const int x = in.Word() % 0x4000, y = in.Word() % 0x4000;
    GetDibPixel(dib, x, y);
    ImagingPixelColor(dib, x, y);
    if (width > 0 && height > 0) {
        GetDibPixel(dib, width - 1, height - 1);
        ImagingPixelColor(dib, width - 1, 0);
    }
    if (GetDibPixelAddress(dib, x, y))
        check(wellFormed && x < width && y < height);

    Dib copy = CopyGlobalHandle(dib);
    check(copy.GetBytes() == dib.GetBytes());
    if (wellFormed && dib.GetCompression() == BI_RGB)
        check(CompareDibs(dib, copy) == 1);
    FillDib(copy, in.Byte());
    SetDibPixel(copy, x, y, in.Byte());
    CompareDibs(dib, copy);

    Dib crop = CropDib(dib, x, y, x + in.Word(), y + in.Word());
    if (crop)
        check(crop.IsWellFormed() && wellFormed);

    std::vector<RGBQUAD> palette(256);
    for (size_t i = 0; i < palette.size(); ++i)
        palette[i] = RGBQUAD{BYTE(i * 7), BYTE(i * 13), BYTE(i * 29), 0};
    static const int kBitCounts[] = {1, 4, 8};
    const int bitCount = kBitCounts[in.Byte() % 3];
    const unsigned flags = IMAGING_USE_PALETTE | ((in.Byte() & 1) ? IMAGING_ERROR_DIFFUSION : 0u);
    Dib reduced;
    if (ImagingColorResolution(dib, bitCount, palette.data(), int(palette.size()), flags, reduced) == IMAGING_SUCCESS) {
        check(wellFormed && reduced.IsWellFormed() && reduced.GetBitCount() == bitCount &&
              reduced.GetWidth() == width && reduced.GetHeight() == height);
    } else {
        check(reduced.IsNull());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInput in(data, size);
    const bool pictureFile = in.Byte() & 1;
    FuzzInput choices(data, size < 16 ? size : 16);
    const std::string bytes = in.Rest();
    if (pictureFile) {
        const std::string path = FuzzWriteFile("picture", reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        Dib dib;
        const int answer = ImagingLoadFile(path.c_str(), dib);
        check(answer == IMAGING_SUCCESS ? dib.IsWellFormed() && dib.GetBitCount() == 24 : dib.IsNull());
        // A few bytes can claim a picture of millions of pixels, which the
        // toolkit decodes in its own time; the bitmap functions get their
        // fill of large bitmaps from packed ones.
        if (answer == IMAGING_SUCCESS && uint64_t(dib.GetWidth()) * uint64_t(dib.GetHeight()) <= (1u << 16))
            useBitmap(dib, choices);
    } else {
        const Dib dib = Dib::FromBytes(std::vector<uint8_t>(bytes.begin(), bytes.end()));
        useBitmap(dib, choices);
    }
    return 0;
}
