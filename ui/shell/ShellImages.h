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

// The icons of the project windows, by the kind of view they show (the
// document's own icon for the kinds without one).
enum : UINT {
    IDI_PROJECT_DOCUMENT = 3,
    IDI_TEXT_BLOCK = 4,
    IDI_GRAPHIC_BLOCK = 5,
    IDI_BLOCK_LIST = 6,
    IDI_FUNCTION_KEYS = 7,
    IDI_TIME_CHANNELS = 8,
    IDI_LEDS = 9,
    IDI_ALARMS = 10,
    IDI_SYMBOL_MANAGER = 11,
    IDI_TEST_RESULTS = 218,
    IDI_BLOCK_DIAGRAM = 334,
    IDI_SYMBOL_EDITOR = 381,
    IDI_NAME_LIST = 382,
};

// Registers the images, icons and cursors once (again when asked).
void RegisterShellImages(bool again = false);
