#pragma once
// The user at the graphic block editor of a running program: opening a
// block from the block list and double-clicking a point of the terminal's
// display in the editor.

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

// The user double-clicks the display point (x, y) of the view.
inline void DoubleClickTerminalPoint(CViewGraph* view, int x, int y)
{
    const int zoom = view->GetZoom();
    const QPointF p(view->GetContext().TerminalToWindowX(x) + zoom / 2,
                    view->GetContext().TerminalToWindowY(y) + zoom / 2);
    QWidget* w = WidgetOf(view);
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                              QEvent::MouseButtonRelease}) {
        const Qt::MouseButtons held =
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
        QMouseEvent e(type, p, w->mapToGlobal(p), Qt::LeftButton, held, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }
}
