/*
 * Counts nested wait requests and keeps one override cursor on Qt's stack for them, pushed by the
 * first and popped by the last. A modal scope lays an arrow on top, so scopes and requests must
 * end in reverse order.
 */
#include "platform/ui/WaitCursor.h"

#include "platform/base/ProcessState.h"

#include <QApplication>
#include <QCursor>

namespace {

int g_waitCursorDepth = 0;
// Whether the toolkit holds our override cursor (the application object
// may come after the first call, or never in a program without windows).
bool g_waitCursorPushed = false;

void waitCursorReset()
{
    while (g_waitCursorDepth > 0)
        EndWaitCursor();
}

} // namespace

REGISTER_STATE_RESET("ui.WaitCursor", waitCursorReset);

void BeginWaitCursor()
{
    // Depth counts even without a QApplication; nested calls then push nothing later either.
    if (g_waitCursorDepth++ == 0 && qobject_cast<QApplication*>(QCoreApplication::instance())) {
        QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        g_waitCursorPushed = true;
    }
}

void EndWaitCursor()
{
    if (g_waitCursorDepth == 0)
        return;
    if (--g_waitCursorDepth == 0 && g_waitCursorPushed) {
        g_waitCursorPushed = false;
        if (QCoreApplication::instance())
            QApplication::restoreOverrideCursor();
    }
}

bool IsWaitCursorShown()
{
    if (!g_waitCursorPushed)
        return g_waitCursorDepth > 0;
    // Qt answers with the top of its stack: under a modal scope's arrow this is false although the
    // depth is above 0, so a nested scope pushes no second arrow.
    const QCursor* cursor = QApplication::overrideCursor();
    return cursor && cursor->shape() == Qt::WaitCursor;
}

CModalCursorScope::CModalCursorScope()
{
    if (g_waitCursorPushed && IsWaitCursorShown()) {
        QApplication::setOverrideCursor(QCursor(Qt::ArrowCursor));
        m_pushed = true;
    }
}

CModalCursorScope::~CModalCursorScope()
{
    if (m_pushed && QCoreApplication::instance())
        QApplication::restoreOverrideCursor();
}
