#pragma once
// The imaging kit's file half: reading picture files (bitmap files, PNG,
// JPEG, GIF and the other formats the toolkit reads) into bitmaps. The
// colour half is platform/base/Imaging.h.

#include "platform/base/Dib.h"
#include "platform/base/Imaging.h"

// Reads the picture file at path (a file name in the ANSI code page) into a
// new 24-bit bitmap; transparent parts of the picture are laid on white.
// Answers IMAGING_SUCCESS, IMAGING_ERR_FILE when the file cannot be read,
// IMAGING_ERR_FORMAT when it holds no picture the kit can read (or one too
// large to hold in memory), IMAGING_ERR_NO_MEMORY; the result is null on
// failure.
int ImagingLoadFile(const char* path, Dib& result);
