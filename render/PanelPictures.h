#pragma once
// The panel pictures of the front-panel painters, drawn by the build from
// the panel designs (tools/panels): 8-bit pictures stored as runs of
// (count, colour index) pairs from the top row, left to right.

#include <cstddef>
#include <cstdint>

struct PanelPictureData {
    int resource;
    int width;
    int height;
    // Red, green, blue per colour.
    const uint8_t* colors;
    int colorCount;
    const uint8_t* runs;
    size_t runBytes;
};

// Null when the program has no picture of that resource number.
const PanelPictureData* FindPanelPicture(int resource);
