#pragma once
// Message boxes and questions. Document and transfer code never opens a
// window itself: it calls AfxMessageBox, and the installed handler answers.
// The GUI installs a handler that shows a real box; tests install a scripted
// handler (tests/support) with queued answers, where an unexpected question
// fails the test. Without a handler (batch runs) the text goes to standard
// error and the default button answers.

#include "platform/base/CString.h"

#include <functional>

// Buttons, icons and default buttons, combined in the type argument.
enum : unsigned {
    MB_OK = 0x0,
    MB_OKCANCEL = 0x1,
    MB_ABORTRETRYIGNORE = 0x2,
    MB_YESNOCANCEL = 0x3,
    MB_YESNO = 0x4,
    MB_RETRYCANCEL = 0x5,
    MB_TYPEMASK = 0xF,
    MB_ICONHAND = 0x10,
    MB_ICONSTOP = 0x10,
    MB_ICONERROR = 0x10,
    MB_ICONQUESTION = 0x20,
    MB_ICONEXCLAMATION = 0x30,
    MB_ICONWARNING = 0x30,
    MB_ICONASTERISK = 0x40,
    MB_ICONINFORMATION = 0x40,
    MB_ICONMASK = 0xF0,
    MB_DEFBUTTON1 = 0x000,
    MB_DEFBUTTON2 = 0x100,
    MB_DEFBUTTON3 = 0x200,
    MB_DEFMASK = 0xF00,
};

// Answers.
enum : int { IDOK = 1, IDCANCEL = 2, IDABORT = 3, IDRETRY = 4, IDIGNORE = 5, IDYES = 6, IDNO = 7 };

struct MessageBoxRequest {
    CString text;
    CString caption;
    unsigned type = MB_OK;
    unsigned helpId = 0;
};

using MessageBoxHandler = std::function<int(const MessageBoxRequest&)>;

// Installs the handler (an empty one restores the default); answers the old.
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler);

// The answer the default button of a type gives.
int DefaultMessageBoxAnswer(unsigned type);

int AfxMessageBox(const char* text, unsigned type = MB_OK, unsigned helpId = 0);
// The text is string number id of the string table.
int AfxMessageBox(unsigned id, unsigned type = MB_OK, unsigned helpId = unsigned(-1));
int MessageBoxWithCaption(const char* text, const char* caption, unsigned type = MB_OK);
