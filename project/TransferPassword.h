#pragma once
// The password of the transfer login lives in the project ("Pwd") when the
// user saves it there, and nowhere else. An earlier build of this program
// moved such passwords out of the project files it opened into the user's
// own settings store, under the terminal's address and the user name; the
// transfer dialog still offers a password found there, so none is lost.

#include "platform/base/CString.h"

// The password an earlier build kept for a login; empty when none.
CString GetStoredTransferPassword(const char* host, const char* user);
