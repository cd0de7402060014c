#pragma once
// The error record: one process-wide error code and its message text.
// Validators answer 0 (or kErrAccepted) for valid, otherwise an error code; the
// caller stores it with SetErrorCode and shows it with ShowLastError.

#include "docmodel/ErrorCodes.h"
#include "platform/base/CString.h"

#include <functional>

// Stores the code and composes its text; 1 for 0 and kErrAccepted, else 0.
int SetErrorCode(int code);
int GetErrorCode();
// Replaces the text; the code stays.
void SetErrorText(const char* text);
void LoadErrorText(unsigned id);
CString GetErrorText();
void ClearError();
// Shows a non-empty text in a warning box ("Entry is not valid") and clears
// the record; 0 and nothing shown when the text is empty.
int ShowLastError();
// Sets the modified flag of the active project document, if there is one.
void SetDocModified(int flag);
// Counts the marks of change: SetDocModified(1) and an object's
// SetModified(1). What a view worked out from the objects still holds
// while the count stands (a change that marks nothing is not seen).
void NoteProjectChange();
unsigned long long GetProjectChangeCount();

// String number of an error code's text; 0 when the code has none.
unsigned GetErrorStringId(int code);

// Wiring from the layers above, installed by their owners at start-up:
// the last error text of the driver of controller 1 (for kErrInvalidIO), and
// how the active document's modified flag is set.
void SetControllerErrorTextSource(std::function<CString()> source);
void SetDocModifiedHandler(std::function<void(int)> handler);
