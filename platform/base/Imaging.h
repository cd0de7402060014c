#pragma once
// The imaging kit: what the program does with pictures beyond drawing them.
// This half reduces the colours of a bitmap to a given palette; reading
// picture files is in platform/ui/PictureFile.h. Bitmaps cross as packed
// device-independent bitmaps (Dib).

#include "platform/base/Dib.h"

// Flags of ImagingColorResolution.
enum : unsigned {
    // Map the pixels to the palette passed (the only mode the kit offers:
    // it makes no palettes of its own).
    IMAGING_USE_PALETTE = 0x10,
    // Spread each pixel's colour error over its neighbours (Floyd and
    // Steinberg) instead of taking the nearest colour of every pixel alone.
    IMAGING_ERROR_DIFFUSION = 0x10000,
};

// Results of the kit's operations.
enum : int {
    IMAGING_SUCCESS = 1,
    IMAGING_ERR_BAD_BITMAP = -1,    // the source is not a well-formed, uncompressed bitmap
    IMAGING_ERR_BAD_PARAMETER = -2, // bit count, palette or flags the kit does not take
    IMAGING_ERR_NO_MEMORY = -3,
    IMAGING_ERR_FILE = -4,   // the file cannot be opened or read
    IMAGING_ERR_FORMAT = -5, // not a picture the kit can read
};

// A new bitmap of 1, 4 or 8 bits per pixel whose colour table is the given
// palette (its first 2, 16 or 256 entries, as the bit count holds) and
// whose every pixel is the index of a palette colour: with
// IMAGING_ERROR_DIFFUSION the colour error of each pixel is spread over
// its right and lower neighbours, otherwise each pixel takes the nearest
// colour (least sum of squared red, green and blue differences, the first
// of equals). A pixel of an indexed source whose table entry already holds
// the palette's colour at the same index keeps its index. The source may
// have any uncompressed bit count; flags must
// include IMAGING_USE_PALETTE. Answers IMAGING_SUCCESS with the result, or
// an error code and a null result.
int ImagingColorResolution(const Dib& source, int bitCount, const RGBQUAD* palette, int paletteCount, unsigned flags,
                           Dib& result);

// The colour of one pixel of a well-formed, uncompressed bitmap (x from the
// left, y from the top); black outside it and for any other bitmap.
RGBQUAD ImagingPixelColor(const Dib& dib, int x, int y);
