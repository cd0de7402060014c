#pragma once
// Command numbers of the project window's and the main frame's menus and
// tool bars that the shell carries out.

#include "platform/base/Types.h"

enum : UINT {
    // ---- the document's commands
    ID_TRANSFER_PROJECT = 30051,
    ID_EXPORT_TRANSFER_FILE = 30285,
    ID_COMM_SETTINGS = 30054,
    ID_PROJECT_TEST = 30064,
    ID_BLOCK_HEADER = 30019,
    ID_BITMAP_EDITOR = 30017,
    ID_TOOL_TIPS = 30152,
    ID_SHOW_TERMINAL = 30125,
    ID_IO_CONFIG_CONTROLLER1 = 30300,
    ID_IO_CONFIG_CONTROLLER2 = 30301,
    ID_IO_CONFIG_INTERNAL = 30302,
    ID_IO_CONFIG_CURRENT = 30156,
    ID_CONTROLLER_HELP = 30167,
    ID_LANGUAGE_EXPORT = 30212,
    ID_LANGUAGE_IMPORT = 30249,
    ID_VIEW_BLOCK_LIST = 30020,
    ID_INDICATOR_UNUSED1 = 30186,
    ID_INDICATOR_UNUSED2 = 30187,
    // Setup commands whose availability follows the terminal model.
    ID_NETWORK_SERVICES = 30180,

    // ---- the main frame's commands
    ID_USE_BLOCK_LIST = 30149,
    ID_USE_TERMINAL_FONT = 30182,
    ID_CONTROLLER_1 = 30175,
    ID_CONTROLLER_2 = 30176,
    ID_CONTROLLER_INTERNAL = 30290,
    ID_SHOW_LANGUAGE_INDEX = 30196,
    ID_REUSE_INDEX = 30284,
    ID_CHOOSE_UNICODE_FONT = 30197,
    ID_DRIVERS_FROM_INTERNET = 30165,
    ID_DRIVERS_FROM_DISK = 30166,
    ID_MENU_LANGUAGE = 30168,
    // The language menu's commands, forwarded to the project's language
    // tool: character sets, system languages, the user-defined system
    // language, Unicode scripts and font sizes.
    ID_LANGUAGE_CHARACTER_SET_FIRST = 30213,
    ID_LANGUAGE_CHARACTER_SET_LAST = 30227,
    ID_LANGUAGE_SYSTEM_FIRST = 30228,
    ID_LANGUAGE_SYSTEM_LAST = 30237,
    ID_LANGUAGE_USER_DEFINED = 30248,
    ID_LANGUAGE_SCRIPT_FIRST = 30256,
    ID_LANGUAGE_SCRIPT_LAST = 30275,
    ID_LANGUAGE_FONT_FIRST = 30276,
    ID_LANGUAGE_FONT_LAST = 30280,
};
