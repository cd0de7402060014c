#pragma once
// The user at the graphic block editor of a running program: opening a
// block from the block list, and pressing, dragging, releasing and
// double-clicking at points of the terminal's display in the editor.

#include "platform/ui/COEListCtrl.h"
#include "platform/ui/MessageLoop.h"
#include "platform/ui/QtWindow.h"
#include "ui/editors/CViewGraph.h"
#include "ui/shell/CViewBlockList.h"
#include "ui/shell/CZPMdiChildWnd.h"
#include "ui/shell/ViewManager.h"

#include <QApplication>
#include <QMouseEvent>

// Block list > Open on block number no; the graphic editor it opened, or
// null.
inline CViewGraph* OpenGraphicBlockFromList(unsigned no)
{
    auto* list = dynamic_cast<CViewBlockList*>(FindView(VIEW_BLOCK_LIST, 0));
    if (!list)
        return nullptr;
    list->Refill();
    COEListCtrl* rows = list->GetListCtrl();
    rows->SelectItem(-1, false);
    for (int i = 0; i < rows->GetItemCount(); ++i)
        if (rows->GetItemData(i) == no)
            rows->SelectItem(i, true);
    list->UpdateButtons();
    list->SendMessage(WM_COMMAND, CViewBlockList::IDC_OPEN);
    PumpWindowMessages();
    return dynamic_cast<CViewGraph*>(FindView(VIEW_GRAPHIC_EDITOR, no));
}

// The window point in the middle of the display pixel (x, y) of the view.
inline QPointF TerminalWindowPoint(CViewGraph* view, int x, int y)
{
    const int zoom = view->GetZoom();
    return QPointF(view->GetContext().TerminalToWindowX(x) + zoom / 2,
                   view->GetContext().TerminalToWindowY(y) + zoom / 2);
}

// The user's left button at the display pixel (x, y) of the view: a press,
// a move with the button held, a release or a double click.
inline void SendTerminalMouse(CViewGraph* view, QEvent::Type type, int x, int y)
{
    const QPointF p = TerminalWindowPoint(view, x, y);
    QWidget* w = WidgetOf(view);
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
    QMouseEvent e(type, p, w->mapToGlobal(p), button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// The user double-clicks the display point (x, y) of the view.
inline void DoubleClickTerminalPoint(CViewGraph* view, int x, int y)
{
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                              QEvent::MouseButtonRelease})
        SendTerminalMouse(view, type, x, y);
}
