#pragma once
// The user at the graphic block editor of a running program: choosing and
// opening blocks in the block list, pressing, dragging, releasing and
// double-clicking at points of the terminal's display in the editor, and
// Ctrl with a key.

#include "platform/ui/COEListCtrl.h"
#include "platform/ui/MessageLoop.h"
#include "platform/ui/QtWindow.h"
#include "ui/editors/CViewGraph.h"
#include "ui/shell/Accessors.h"
#include "ui/shell/CMainFrame.h"
#include "ui/shell/CViewBlockList.h"
#include "ui/shell/CZPMdiChildWnd.h"
#include "ui/shell/ViewManager.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <vector>

// The rows of the block list with these block numbers chosen, and no
// other, as the user clicks them.
inline void SelectBlockListRows(CViewBlockList* list, const std::vector<unsigned>& numbers)
{
    list->Refill();
    COEListCtrl* rows = list->GetListCtrl();
    rows->SelectItem(-1, false);
    for (int i = 0; i < rows->GetItemCount(); ++i)
        for (unsigned no : numbers)
            if (rows->GetItemData(i) == no)
                rows->SelectItem(i, true);
    list->UpdateButtons();
}

// Block list > Open on block number no; the graphic editor it opened, or
// null.
inline CViewGraph* OpenGraphicBlockFromList(unsigned no)
{
    auto* list = dynamic_cast<CViewBlockList*>(FindView(VIEW_BLOCK_LIST, 0));
    if (!list)
        return nullptr;
    SelectBlockListRows(list, {no});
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

// The user drags from one display point of the view to another; a click
// where both are one.
inline void DragTerminalPoints(CViewGraph* view, int x, int y, int toX, int toY)
{
    SendTerminalMouse(view, QEvent::MouseButtonPress, x, y);
    SendTerminalMouse(view, QEvent::MouseMove, (x + toX) / 2, (y + toY) / 2);
    SendTerminalMouse(view, QEvent::MouseMove, toX, toY);
    SendTerminalMouse(view, QEvent::MouseButtonRelease, toX, toY);
    PumpWindowMessages();
}

// The user's Ctrl with a key in a view, the project window active.
inline void PressCtrlKeyIn(CWnd* view, Qt::Key key)
{
    QApplication::setActiveWindow(WidgetOf(GetMainFrame()));
    WidgetOf(view)->setFocus();
    QTest::keyClick(WidgetOf(view), key, Qt::ControlModifier);
    PumpWindowMessages();
}
