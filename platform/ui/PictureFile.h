#pragma once
// The imaging kit's file half: reading picture files (bitmap files, PNG,
// JPEG, GIF and the other formats the toolkit reads) into bitmaps. The
// colour half is platform/base/Imaging.h.

#include "platform/base/Dib.h"
#include "platform/base/Imaging.h"

#include <cstddef>
#include <cstdint>

// The largest picture read, in pixels: four megapixels, over ten times the
// largest terminal display (a symbol is cropped to the display, a logo fits
// a small cell), while a file claiming more is refused instead of taking
// seconds and hundreds of megabytes to decode.
inline constexpr uint64_t kMaxPicturePixels = uint64_t(1) << 22;

// Reads the picture file at path (a file name in the ANSI code page) into a
// new 24-bit bitmap; transparent parts of the picture are laid on white.
// Answers IMAGING_SUCCESS, IMAGING_ERR_FILE when the file cannot be read,
// IMAGING_ERR_FORMAT when it holds no picture the kit can read or one of more
// than kMaxPicturePixels, IMAGING_ERR_NO_MEMORY; the result is null on
// failure.
int ImagingLoadFile(const char* path, Dib& result);

// A PNG file is a signature and a chain of chunks, each a 32-bit length, a
// type, the data and a check sum. The decoder takes a chunk's length on
// trust and sets aside that much memory before reading it, so a damaged
// length makes a file of a few hundred bytes cost hundreds of megabytes.
// Answers true for a PNG file with a chunk that runs past its end (such a
// file is refused as damaged), false for an intact one or any other file.
bool IsPngWithChunkPastTheEnd(const void* data, size_t size);

// The toolkit states a GIF's size as that of its first frame, but decodes
// that frame onto the whole canvas the header claims, and a canvas side the
// header leaves at 0 grows to reach the frame's far edge. Answers the pixels
// of that canvas, from the header and the first image descriptor; 0 when the
// data is no GIF. When the data ends before the descriptor, the header's
// canvas alone (the decoder then refuses the file itself).
uint64_t GifCanvasPixels(const char* data, size_t size);
