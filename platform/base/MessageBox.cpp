/*
 * Turns each message box call into a MessageBoxRequest and passes it to the one installed handler,
 * whose answer goes back to the caller. With no handler, ask prints the text as UTF-8 and
 * DefaultMessageBoxAnswer decides. The caption is not printed.
 */
#include "platform/base/MessageBox.h"

#include "platform/base/CodePage.h"
#include "platform/base/ResourceStrings.h"

#include <cstdio>

namespace {

MessageBoxHandler& messageBoxHandler()
{
    static MessageBoxHandler h;
    return h;
}

int ask(const MessageBoxRequest& r)
{
    if (messageBoxHandler())
        return messageBoxHandler()(r);
    std::fprintf(stderr, "%s\n", AnsiToUtf8(r.text.view()).c_str());
    return DefaultMessageBoxAnswer(r.type);
}

} // namespace

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler h)
{
    MessageBoxHandler old = std::move(messageBoxHandler());
    messageBoxHandler() = std::move(h);
    return old;
}

int DefaultMessageBoxAnswer(unsigned type)
{
    // One row per button set, one column per default button. Shorter sets repeat their last
    // button, so MB_OKCANCEL with MB_DEFBUTTON3 gives IDCANCEL; MB_YESNO with MB_DEFBUTTON2 reads
    // row 4, column 1: IDNO.
    static const int buttons[][3] = {
        {IDOK, IDOK, IDOK},      {IDOK, IDCANCEL, IDCANCEL}, {IDABORT, IDRETRY, IDIGNORE},
        {IDYES, IDNO, IDCANCEL}, {IDYES, IDNO, IDNO},        {IDRETRY, IDCANCEL, IDCANCEL},
    };
    unsigned kind = type & MB_TYPEMASK;
    unsigned def = (type & MB_DEFMASK) >> 8;
    // An unknown button set counts as MB_OK, which keeps the index inside the table.
    if (kind > 5)
        kind = 0;
    if (def > 2)
        def = 0;
    return buttons[kind][def];
}

int AfxMessageBox(const char* text, unsigned type, unsigned helpId)
{
    MessageBoxRequest r;
    r.text = text;
    r.type = type;
    r.helpId = helpId;
    return ask(r);
}

int AfxMessageBox(unsigned id, unsigned type, unsigned helpId)
{
    MessageBoxRequest r;
    r.text = LoadResString(id);
    r.type = type;
    // Without a help number of its own, the box uses the string's number.
    r.helpId = helpId == unsigned(-1) ? id : helpId;
    return ask(r);
}

int MessageBoxWithCaption(const char* text, const char* caption, unsigned type)
{
    MessageBoxRequest r;
    r.text = text;
    r.caption = caption;
    r.type = type;
    return ask(r);
}
