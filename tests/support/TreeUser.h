#pragma once
// The user at a tree control: clicks on its items, keys, and the context
// menu it opens, read as lines and answered with a choice.

#include "platform/ui/Frame.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MessageLoop.h"
#include "platform/ui/QtWindow.h"
#include "platform/ui/TreeCtrl.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

inline QWidget* TreeViewport(CTreeCtrl& tree)
{
    auto* widget = qobject_cast<QTreeWidget*>(WidgetOf(&tree));
    return widget ? widget->viewport() : nullptr;
}

// The middle of the item's label.
inline QPoint TreeItemCentre(CTreeCtrl& tree, HTREEITEM item)
{
    CRect r;
    EXPECT_TRUE(tree.GetItemRect(item, &r, TRUE));
    return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

inline void TreeClick(CTreeCtrl& tree, HTREEITEM item, Qt::MouseButton button = Qt::LeftButton)
{
    QTest::mouseClick(TreeViewport(tree), button, {}, TreeItemCentre(tree, item));
    PumpWindowMessages();
}

inline void TreeDoubleClick(CTreeCtrl& tree, HTREEITEM item)
{
    QWidget* viewport = TreeViewport(tree);
    const QPoint at = TreeItemCentre(tree, item);
    QTest::mouseClick(viewport, Qt::LeftButton, {}, at);
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, at);
    PumpWindowMessages();
}

// The mouse moves to a point of the tree, no button held.
inline void TreeMouseMove(CTreeCtrl& tree, QPoint at)
{
    QWidget* viewport = TreeViewport(tree);
    QMouseEvent move(QEvent::MouseMove, QPointF(at), viewport->mapToGlobal(QPointF(at)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
}

inline void TreeKey(CTreeCtrl& tree, Qt::Key key, Qt::KeyboardModifiers modifiers = {})
{
    QTest::keyClick(WidgetOf(&tree), key, modifiers);
    PumpWindowMessages();
}

inline std::vector<std::string> TreeChildTexts(CTreeCtrl& tree, HTREEITEM item)
{
    std::vector<std::string> texts;
    for (HTREEITEM child = tree.GetChildItem(item); child; child = tree.GetNextSiblingItem(child))
        texts.emplace_back(tree.GetItemText(child).c_str());
    return texts;
}

// The entries of a menu as "command text", the default one marked " !".
inline std::vector<std::string> TreeMenuLines(CMenu& menu)
{
    std::vector<std::string> lines;
    for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
        CString text;
        menu.GetMenuString(UINT(i), text, MF_BYPOSITION);
        const UINT state = menu.GetMenuState(UINT(i), MF_BYPOSITION);
        lines.push_back(std::to_string(menu.GetMenuItemID(i)) + " " + text.c_str() +
                        ((state & MF_DEFAULT) ? " !" : ""));
    }
    return lines;
}

// The menu that open() makes the tree show, as lines; the user picks
// choice (0: dismisses it).
inline std::vector<std::string> TreeMenu(const std::function<void()>& open, UINT choice = 0)
{
    std::vector<std::string> lines;
    PopupMenuHandler previous = SetPopupMenuHandler([&](CMenu& menu) {
        lines = TreeMenuLines(menu);
        return choice;
    });
    open();
    PumpWindowMessages();
    SetPopupMenuHandler(std::move(previous));
    return lines;
}
