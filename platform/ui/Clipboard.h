#pragma once
// The clipboard's private formats: a name registered once answers the same
// number for the whole run (0xC000 and up); 0 for an empty name. Data of a
// private format is a block of bytes; putting it replaces what the
// clipboard held.

#include "platform/base/Types.h"

#include <cstdint>
#include <vector>

UINT RegisterClipboardFormat(const char* name);
BOOL IsClipboardFormatAvailable(UINT format);
BOOL SetClipboardBytes(UINT format, const std::vector<uint8_t>& data);
// Empty when the clipboard holds no data of the format.
std::vector<uint8_t> GetClipboardBytes(UINT format);
