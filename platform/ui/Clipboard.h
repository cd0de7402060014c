#pragma once
// The clipboard's private formats: a name registered once answers the same
// number for the whole run (0xC000 and up); 0 for an empty name.

#include "platform/base/Types.h"

UINT RegisterClipboardFormat(const char* name);
