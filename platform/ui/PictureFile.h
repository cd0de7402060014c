#pragma once
// The imaging kit's file half: reading picture files (bitmap files, PNG,
// JPEG, GIF and the other formats the toolkit reads) into bitmaps. The
// colour half is platform/base/Imaging.h.

#include "platform/base/Dib.h"
#include "platform/base/Imaging.h"

#include <cstdint>

// The largest picture read, in pixels: a photograph of 16 megapixels still
// loads (to be cropped to the display), while a file claiming more is
// refused instead of taking gigabytes to decode.
inline constexpr uint64_t kMaxPicturePixels = uint64_t(1) << 24;

// Reads the picture file at path (a file name in the ANSI code page) into a
// new 24-bit bitmap; transparent parts of the picture are laid on white.
// Answers IMAGING_SUCCESS, IMAGING_ERR_FILE when the file cannot be read,
// IMAGING_ERR_FORMAT when it holds no picture the kit can read or one of more
// than kMaxPicturePixels, IMAGING_ERR_NO_MEMORY; the result is null on
// failure.
int ImagingLoadFile(const char* path, Dib& result);
