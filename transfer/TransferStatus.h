#pragma once
// The text of a transfer state code, as the transfer dialog shows it in its
// status field and its error boxes.

#include "platform/base/CString.h"

// A new string; "???" for a code that is no transfer state.
CString FormatTransferStatus(int state);
