#pragma once
// What the user chose for one transfer: the record the transfer dialog and
// the transfer-file export fill and the project's send, receive and verify
// walks read. Every entry is a 32-bit flag unless its comment says more;
// the order is the record's own and must not change.

#include <cstdint>

enum DriverDownloadMode : int32_t {
    DRIVER_DOWNLOAD_NEVER = 0,
    DRIVER_DOWNLOAD_ALWAYS = 1,
    DRIVER_DOWNLOAD_AUTOMATIC = 2,
};

enum BlockChoice : int32_t {
    BLOCKS_NONE = 0,
    BLOCKS_ALL = 1,
    BLOCKS_RANGE = 2, // fromBlock..toBlock
};

struct TransferOptions {
    int32_t blocks = BLOCKS_ALL;
    int32_t fromBlock = 0;
    int32_t toBlock = 0;
    int32_t runTransferSwitching = 0; // the dialog switches the terminal around the walk
    int32_t alarms = 0;
    int32_t symbols = 0;
    int32_t deleteRecipeData = 0;
    int32_t deleteTrendData = 0;
    int32_t completeProject = 0; // everything, whatever the partial choices say
    int32_t messageLibrary = 0;  // message library and Unicode glyphs
    int32_t setup = 0;           // setup, driver slots and configuration, modem, data buffer
    int32_t timeChannels = 0;
    int32_t functionKeys = 0;
    int32_t leds = 0;
    int32_t passwords = 0;
    int32_t checkTerminalVersion = 0;
    int32_t driverDownload = DRIVER_DOWNLOAD_NEVER; // a DriverDownloadMode
    int32_t setTerminalClock = 0;
    int32_t languageOnly = 0; // receive only the message library
    int32_t macros = 0;
    int32_t dataExchange = 0;
    int32_t dataLoggers = 0;
};

static_assert(sizeof(TransferOptions) == 22 * sizeof(int32_t), "the options record has 22 entries of 32 bits");
