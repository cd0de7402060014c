#pragma once
// The About box: the program's description, version and copyright.

#include "platform/ui/Dialog.h"

class CAboutDlg : public CDialog {
public:
    CAboutDlg();
    BOOL OnInitDialog() override;
};

// The text with every '&' that is not followed by another '&' doubled, so
// that a static control shows it; at most 255 characters of the result
// (cut, never overrun). Null gives an empty text.
CString EscapeAmpersands(const char* text);
