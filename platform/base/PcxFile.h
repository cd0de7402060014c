#pragma once
// Paintbrush pictures: the PCX file (a 128-byte header, run-length coded
// rows, a 256-colour palette at the end of 8-bit pictures) and the DCX file
// (a list of PCX pages, of which the first is the picture read here).
//
// Read: 1 bit in 1 to 4 planes (black and white, or the header's 16
// colours), 2 and 4 bits in one plane (the header's colours), 8 bits in one
// plane (the palette at the end, grey levels without one) and 8 bits in 3
// or 4 planes (red, green, blue and an unused fourth).

#include <cstddef>
#include <cstdint>
#include <vector>

enum PcxResult {
    PCX_OK = 0,
    PCX_NOT_PCX,     // neither a PCX nor a DCX file
    PCX_DAMAGED,     // a header, a page list or rows that do not add up
    PCX_UNSUPPORTED, // a plane and bit layout that is none of the above
    PCX_TOO_LARGE,   // more pixels than the caller allows
};

// The data begins like a PCX or a DCX file.
bool IsPcxOrDcx(const uint8_t* data, size_t size);

// A decoded picture: rows top first, each width × 3 bytes blue, green, red.
struct PcxPicture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> bgr;
};

// Decodes the picture (the first page of a DCX file); out is left empty
// unless the answer is PCX_OK.
PcxResult ReadPcxPicture(const uint8_t* data, size_t size, uint64_t maxPixels, PcxPicture& out);
