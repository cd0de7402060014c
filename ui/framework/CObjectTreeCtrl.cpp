/*
 * Gives trees of project objects their shared behaviour: labels, expanding and collapsing, context
 * menu, keys and tool tip. A right click, Shift+F10 or the menu key opens a menu that the derived
 * class fills once it has read the selection, while a double click and Alt+Enter send the edit
 * command to OnCommand. Mouse moves go through UpdateToolTip, which compares the new tip with the
 * one remembered in m_tipText and m_tipItem and touches the bubble only on a change.
 */
#include "ui/framework/CObjectTreeCtrl.h"

#include "docmodel/DBase.h"
#include "platform/base/CodePage.h"
#include "platform/base/ResourceStrings.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Window.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "strings/framework.h"
#include "ui/shell/Accessors.h"
#include "ui/shell/CMainFrame.h"

IMPLEMENT_DYNAMIC(CObjectTreeCtrl, CTreeCtrl)

namespace {

// The label while a Unicode language is shown: the objects named by a text
// of the language are named by the text as written.
CStringW objectTreeLabelW(const DBase& object)
{
    CStringW text;
    object.GetTypeNameW(text);
    return text;
}

} // namespace

HTREEITEM InsertObjectItem(CTreeCtrl& tree, const DBase* object, HTREEITEM parent)
{
    DProject* project = GetProject();
    // Object and project may both be null; either case takes the 8-bit branch, where no object
    // gives an empty label and a type name is converted from the OEM code page to ANSI.
    if (object && project && project->UseUnicodeTexts())
        return tree.InsertItemW(objectTreeLabelW(*object), 0, 0, parent, TVI_LAST);
    return tree.InsertItem(object ? OemToAnsi(object->GetTypeName().view()) : CString(), 0, 0, parent, TVI_LAST);
}

namespace {

constexpr UINT kObjectTreeVkReturn = 0x0D;
constexpr UINT kObjectTreeVkApps = 0x5D;
constexpr UINT kObjectTreeVkF10 = 0x79;
constexpr int kObjectTreeIdOk = 1;

} // namespace

CObjectTreeCtrl::CObjectTreeCtrl() = default;

CObjectTreeCtrl::~CObjectTreeCtrl() = default;

CObjectTreeCtrl::RedrawOff::RedrawOff(CObjectTreeCtrl& tree) : m_tree(tree)
{
    m_tree.SetRedraw(FALSE);
    m_tree.EnableScrollBarCtrl(SB_VERT, FALSE);
}

CObjectTreeCtrl::RedrawOff::~RedrawOff()
{
    // The tree does not paint while redrawing is off, so it is invalidated as a whole once
    // redrawing is on again.
    m_tree.EnableScrollBarCtrl(SB_VERT, TRUE);
    m_tree.SetRedraw(TRUE);
    m_tree.Invalidate();
}

void CObjectTreeCtrl::CreateBubble()
{
    if (!m_bubble.IsCreated())
        m_bubble.Create();
}

void CObjectTreeCtrl::DestroyBubble()
{
    HideTip();
    m_bubble.DestroyWindow();
}

void CObjectTreeCtrl::HideTip()
{
    // The remembered text and item must be cleared along with the bubble: UpdateToolTip returns
    // early when both are unchanged, so a stale pair would keep the tip from coming back over the
    // same item.
    m_bubble.Hide();
    m_tipText.Empty();
    m_tipItem = nullptr;
    m_tipShown = 0;
}

// ---- expanding

void CObjectTreeCtrl::ExpandBelow(HTREEITEM item, UINT code)
{
    // The item itself is left as it is; only what lies below it changes, each parent before its
    // children. The recursion goes as deep as the tree.
    for (HTREEITEM child = GetChildItem(item); child; child = GetNextSiblingItem(child)) {
        if (!ItemHasChildren(child))
            continue;
        Expand(child, code);
        ExpandBelow(child, code);
    }
}

void CObjectTreeCtrl::ExpandAll()
{
    m_expanded = 1;
    {
        // The inner block ends RedrawOff before the selection is scrolled into view, so the tree
        // draws again by then.
        RedrawOff off(*this);
        ExpandBelow(TVI_ROOT, TVE_EXPAND);
    }
    if (HTREEITEM selected = GetSelectedItem())
        EnsureVisible(selected);
}

void CObjectTreeCtrl::CollapseAll()
{
    m_expanded = 0;
    {
        RedrawOff off(*this);
        ExpandBelow(TVI_ROOT, TVE_COLLAPSE);
    }
    if (HTREEITEM selected = GetSelectedItem()) {
        // Making a child visible opens its parents, which would undo part of the collapse, so the
        // parent is shown instead. A top-level item has none and is shown itself.
        HTREEITEM parent = GetParentItem(selected);
        EnsureVisible(parent ? parent : selected);
    }
}

// ---- the context menu and the keys

void CObjectTreeCtrl::OpenContextMenu()
{
    HideTip();
    // Must come before AppendMenuEntries, which builds the entries for the selection read here.
    // The result is not used; an empty menu is what keeps the popup from opening.
    ReadSelection();
    CMenu menu;
    menu.CreatePopupMenu();
    AppendMenuEntries(menu);
    if (menu.GetMenuItemCount() == 0)
        return;
    CPoint at(0, 0);
    CRect rect;
    if (HTREEITEM selected = GetSelectedItem(); selected && GetItemRect(selected, &rect, TRUE))
        at = CPoint(rect.left, rect.bottom);
    ClientToScreen(at);
    menu.TrackPopupMenu(0, at.x, at.y, this);
}

BOOL CObjectTreeCtrl::OnNotifyReflect(NMHDR* header, LRESULT* result)
{
    auto* nm = reinterpret_cast<NMTREEVIEW*>(header);
    switch (header->code) {
    case NM_RCLICK:
        // The item under the mouse is selected first because the menu works on the selection; a
        // click that hits no item keeps the old one.
        if (HTREEITEM hit = HitTest(nm->ptDrag))
            SelectItem(hit);
        OpenContextMenu();
        *result = 1;
        return TRUE;
    case NM_DBLCLK:
        SendMessage(WM_COMMAND, ID_EDIT, 0);
        *result = 1;
        return TRUE;
    default:
        return FALSE;
    }
}

void CObjectTreeCtrl::OnKeyDown(UINT key, UINT repeat, UINT flags)
{
    if (key == kObjectTreeVkReturn) {
        DiscardCurrentKey();
        if (GetKeyState(VK_MENU) < 0)
            SendMessage(WM_COMMAND, ID_EDIT, 0);
        else if (CWnd* owner = GetParent())
            // Enter is the form's OK, as for any control of a dialog.
            owner->SendMessage(WM_COMMAND, kObjectTreeIdOk, 0);
        return;
    }
    if (key == kObjectTreeVkApps || (key == kObjectTreeVkF10 && GetKeyState(VK_SHIFT) < 0)) {
        OpenContextMenu();
        return;
    }
    CTreeCtrl::OnKeyDown(key, repeat, flags);
}

BOOL CObjectTreeCtrl::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = UINT(wParam & 0xFFFF);
    switch (id) {
    case ID_EDIT:
        HideTip();
        Edit();
        return TRUE;
    case ID_EXPAND_ALL:
        ExpandAll();
        return TRUE;
    case ID_COLLAPSE:
        CollapseAll();
        return TRUE;
    default:
        if (OnTreeCommand(id))
            return TRUE;
        return CTreeCtrl::OnCommand(wParam, lParam);
    }
}

// ---- tool tips

void CObjectTreeCtrl::OnMouseMove(UINT flags, CPoint point)
{
    UpdateToolTip(point);
    CTreeCtrl::OnMouseMove(flags, point);
}

void CObjectTreeCtrl::UpdateToolTip(CPoint point)
{
    CMainFrame* frame = GetMainFrame();
    CWnd* active = GetActiveWindow();
    const bool wanted =
        frame && frame->m_ShowToolTips && active && (active == this || active->IsChild(this) || GetOwner() == active);
    CString text;
    HTREEITEM item = nullptr;
    if (wanted) {
        item = HitTest(point);
        CRect row;
        if (item && GetItemRect(item, &row, TRUE)) {
            // The label's row from the tree's left edge.
            row.left = 0;
            if (point.x >= row.left && point.x < row.right && point.y >= row.top && point.y < row.bottom)
                text = LoadResString(IDS_RIGHT_CLICK_TO_EDIT);
        }
        if (text.IsEmpty())
            item = nullptr;
    }
    // Away from the labels the text is empty and the item null, so moves across blank space count
    // as no change, and moves within one label do not make the bubble flicker.
    if (text == m_tipText && item == m_tipItem)
        return;
    m_bubble.Hide();
    m_tipShown = 0;
    m_tipText = text;
    m_tipItem = item;
    if (text.IsEmpty())
        return;
    CPoint at = point;
    ClientToScreen(at);
    CWnd* owner = GetOwner() ? GetOwner() : GetParent();
    m_bubble.SetOwner(owner);
    m_bubble.Show(at.x, at.y + GetSystemMetrics(SM_CYCURSOR) / 2, text, 0);
    m_tipShown = 1;
}
