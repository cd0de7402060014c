#pragma once
// The pictures of the application shell: tool-bar and palette images, the
// editor cursors. Registered with the widget layer before the main frame
// loads them.

#include "platform/base/Types.h"

enum : UINT {
    IDB_STANDARD_BAR = 31,
    IDB_LANGUAGE_BAR = 103,
    IDB_GRAPHIC_PALETTE = 155,
    IDB_TEXT_PALETTE = 177,
    IDB_RECT_PALETTE = 270,
    IDB_SYMBOL_PALETTE = 382,
    IDB_BLOCK_PALETTE = 387,
    IDB_CONTROLLER_BAR = 619,
    IDB_ALIGN_PALETTE = 623,
};

// Registers the images and cursors once (again when asked).
void RegisterShellImages(bool again = false);
