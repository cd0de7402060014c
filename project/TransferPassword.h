#pragma once
// The password of the transfer login is kept in the user's own settings
// store (a file only its owner may read), under the terminal's address and
// the user name, never in the project file: a project is passed around.

#include "platform/base/CString.h"

class DProject;

// The stored password of a login; empty when none is stored.
CString GetStoredTransferPassword(const char* host, const char* user);
// Stores the password of a login; an empty one removes the stored one.
void StoreTransferPassword(const char* host, const char* user, const char* password);
// A password that a project file of an older program holds moves into the
// store under the project's address and user; the project's field is
// emptied. 1 when one moved.
int MoveTransferPasswordToStore(DProject& project);
