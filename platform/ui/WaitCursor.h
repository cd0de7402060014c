#pragma once
// The wait cursor: shown over every window of the program while a long
// operation runs on the user-interface thread (loading, saving, printing,
// reading a picture). Calls nest: the cursor goes back to normal when the
// outermost operation ends.

#include "platform/base/Types.h"

void BeginWaitCursor();
void EndWaitCursor();
// Whether the program shows the wait cursor now.
bool IsWaitCursorShown();

// Shows the wait cursor for its lifetime.
class CWaitCursor {
public:
    CWaitCursor() { BeginWaitCursor(); }
    ~CWaitCursor() { Restore(); }
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
    // Ends the wait cursor early (before a message box, say); the
    // destructor then does nothing.
    void Restore()
    {
        if (m_shown)
            EndWaitCursor();
        m_shown = false;
    }

private:
    bool m_shown = true;
};

// A window that waits for the user (a message box, a modal dialog) shows
// the normal cursor while the wait cursor is up, and gives the wait cursor
// back when it closes.
class CModalCursorScope {
public:
    CModalCursorScope();
    ~CModalCursorScope();
    CModalCursorScope(const CModalCursorScope&) = delete;
    CModalCursorScope& operator=(const CModalCursorScope&) = delete;

private:
    bool m_pushed = false;
};
