/*
 * Keeps menus as heap objects in a registry of live handles, and lets CMenu objects build, query,
 * edit and destroy them through those handles. Before a handle is used it is looked up in the
 * registry, so a destroyed menu makes a call answer its failure value instead of being read. Items
 * are found by position or by command, and a popup hangs on its item, so destroying a menu takes
 * its popups along. Edits raise a counter shared by all menus, which tells a displayed bar that it
 * is out of date.
 */
#include "platform/ui/Menu.h"

#include "platform/ui/MenuData.h"
#include "platform/ui/Resources.h"

#include <memory>
#include <set>

namespace {

// Created on first use, so a menu can be made even while other static objects are still being
// initialised.
std::set<HMENU__*>& liveMenus()
{
    static std::set<HMENU__*> s;
    return s;
}

// One counter for all menus. A new, still empty menu does not raise it, and one operation may
// raise it several times, so compare it for inequality only.
unsigned g_changes = 0;

void changed() { ++g_changes; }

HMENU__* newMenu(bool popup)
{
    auto* m = new HMENU__;
    m->popup = popup;
    liveMenus().insert(m);
    return m;
}

void destroyMenu(HMENU__* m)
{
    // Command items pass a null popup here, and a popup may already have been destroyed through
    // its own handle; both end here.
    if (!m || !liveMenus().count(m))
        return;
    // Must come before the delete: deleting the menu also deletes its wrapper, whose destructor
    // calls DestroyMenu. That call finds the handle no longer live and stops.
    liveMenus().erase(m);
    for (MenuItemData& item : m->items)
        destroyMenu(item.popup);
    delete m;
    changed();
}

HMENU__* live(HMENU m) { return m && liveMenus().count(m) ? m : nullptr; }

// Builds the menu tree from a resource template, recursing for popups. Separators and popups keep
// id 0.
HMENU__* build(const std::vector<MenuItemTemplate>& items, bool popup)
{
    HMENU__* m = newMenu(popup);
    for (const MenuItemTemplate& t : items) {
        MenuItemData d;
        if (t.separator)
            d.flags = MF_SEPARATOR;
        else if (t.popup) {
            d.flags = MF_POPUP;
            d.popup = build(t.items, true);
        } else
            d.id = t.id;
        d.text = ResolveResourceText(t.text);
        m->items.push_back(std::move(d));
    }
    return m;
}

// The index of an item by position or by command (in this menu only).
int locate(HMENU__* m, UINT position, UINT flags)
{
    if (!m)
        return -1;
    if (flags & MF_BYPOSITION)
        return position < m->items.size() ? int(position) : -1;
    // Popups and separators are skipped because their id stays 0, so they would otherwise match a
    // search for command 0.
    for (size_t i = 0; i < m->items.size(); ++i)
        if (!(m->items[i].flags & (MF_POPUP | MF_SEPARATOR)) && m->items[i].id == position)
            return int(i);
    return -1;
}

// By command the item may stand in a popup as well.
MenuItemData* locateDeep(HMENU__* m, UINT position, UINT flags)
{
    int i = locate(m, position, flags);
    if (i >= 0)
        return &m->items[size_t(i)];
    // A position counts within one menu only, so just a command search goes down into the popups.
    // This menu's own items win over those in its popups. For a command search m must not be null;
    // callers check that first.
    if (flags & MF_BYPOSITION)
        return nullptr;
    for (MenuItemData& item : m->items)
        if (item.popup)
            if (MenuItemData* found = locateDeep(item.popup, position, flags))
                return found;
    return nullptr;
}

MenuItemData makeItem(UINT flags, std::uintptr_t newItem, const char* text)
{
    MenuItemData d;
    // Lookup bits such as MF_BYPOSITION are dropped so that they never become item state.
    // MF_DEFAULT is dropped too, so a replaced item loses its default mark.
    d.flags = flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_POPUP | MF_SEPARATOR);
    if (flags & MF_POPUP) {
        d.popup = live(reinterpret_cast<HMENU>(newItem));
        if (d.popup)
            d.popup->popup = true;
    } else if (!(flags & MF_SEPARATOR))
        d.id = UINT(newItem);
    d.text = text ? text : "";
    return d;
}

} // namespace

HMENU__::~HMENU__() = default;

unsigned CMenu::ChangeCount() { return g_changes; }

BOOL IsMenu(HMENU menu) { return live(menu) ? TRUE : FALSE; }

CMenu::~CMenu() { DestroyMenu(); }

CMenu* CMenu::FromHandle(HMENU menu)
{
    HMENU__* m = live(menu);
    if (!m)
        return nullptr;
    // The wrapper is made once and owned by the menu, so repeated calls give the same pointer
    // until the menu is destroyed.
    if (!m->wrapper) {
        m->wrapper = std::make_unique<CMenu>();
        m->wrapper->m_hMenu = m;
    }
    return m->wrapper.get();
}

BOOL CMenu::CreateMenu()
{
    // Refused while a menu is held, since overwriting the handle would leave that menu without its
    // holder.
    if (m_hMenu)
        return FALSE;
    m_hMenu = newMenu(false);
    return TRUE;
}

BOOL CMenu::CreatePopupMenu()
{
    if (m_hMenu)
        return FALSE;
    m_hMenu = newMenu(true);
    return TRUE;
}

BOOL CMenu::LoadMenu(UINT resourceId)
{
    const MenuTemplate* t = FindMenuTemplate(resourceId);
    if (!t || m_hMenu)
        return FALSE;
    m_hMenu = build(t->items, false);
    return TRUE;
}

BOOL CMenu::Attach(HMENU menu)
{
    if (m_hMenu || !live(menu))
        return FALSE;
    m_hMenu = menu;
    return TRUE;
}

HMENU CMenu::Detach()
{
    HMENU m = m_hMenu;
    m_hMenu = nullptr;
    return m;
}

BOOL CMenu::DestroyMenu()
{
    HMENU__* m = live(m_hMenu);
    // Cleared first, so this object ends up empty even when its menu was already destroyed through
    // another holder.
    m_hMenu = nullptr;
    if (!m)
        return FALSE;
    // A wrapper from FromHandle never destroys: it lives inside the menu.
    if (m->wrapper.get() == this) {
        m_hMenu = m;
        return FALSE;
    }
    destroyMenu(m);
    return TRUE;
}

int CMenu::GetMenuItemCount() const
{
    HMENU__* m = live(m_hMenu);
    return m ? int(m->items.size()) : -1;
}

UINT CMenu::GetMenuItemID(int position) const
{
    HMENU__* m = live(m_hMenu);
    if (!m || position < 0 || position >= int(m->items.size()))
        return 0;
    const MenuItemData& item = m->items[size_t(position)];
    if (item.flags & MF_POPUP)
        return UINT(-1);
    return item.id;
}

CMenu* CMenu::GetSubMenu(int position) const
{
    HMENU__* m = live(m_hMenu);
    if (!m || position < 0 || position >= int(m->items.size()))
        return nullptr;
    return FromHandle(m->items[size_t(position)].popup);
}

UINT CMenu::GetMenuState(UINT item, UINT flags) const
{
    HMENU__* m = live(m_hMenu);
    if (!m)
        return UINT(-1);
    MenuItemData* d = locateDeep(m, item, flags);
    return d ? d->flags : UINT(-1);
}

int CMenu::GetMenuString(UINT item, CString& text, UINT flags) const
{
    HMENU__* m = live(m_hMenu);
    MenuItemData* d = m ? locateDeep(m, item, flags) : nullptr;
    // A missing item empties the text and gives 0, the same answer as for an item without text.
    text = d ? d->text : CString();
    return text.GetLength();
}

BOOL CMenu::AppendMenu(UINT flags, std::uintptr_t newItem, const char* text)
{
    // UINT(-1) is beyond any index, so InsertMenu keeps its default place at the end.
    return InsertMenu(UINT(-1), flags | MF_BYPOSITION, newItem, text);
}

BOOL CMenu::InsertMenu(UINT position, UINT flags, std::uintptr_t newItem, const char* text)
{
    HMENU__* m = live(m_hMenu);
    if (!m)
        return FALSE;
    if ((flags & MF_POPUP) && !live(reinterpret_cast<HMENU>(newItem)))
        return FALSE;
    // The end is the default: with 3 items, position 1 inserts before the second item, while
    // position 3 or an id not found directly in this menu appends.
    size_t at = m->items.size();
    if (flags & MF_BYPOSITION) {
        if (position < m->items.size())
            at = position;
    } else {
        int i = locate(m, position, flags);
        if (i >= 0)
            at = size_t(i);
    }
    m->items.insert(m->items.begin() + long(at), makeItem(flags, newItem, text));
    changed();
    return TRUE;
}

BOOL CMenu::ModifyMenu(UINT position, UINT flags, std::uintptr_t newItem, const char* text)
{
    HMENU__* m = live(m_hMenu);
    MenuItemData* d = m ? locateDeep(m, position, flags) : nullptr;
    if (!d)
        return FALSE;
    // Kept aside because the assignment overwrites the item. The old popup is destroyed
    // afterwards, unless the same handle was passed in again.
    HMENU__* oldPopup = d->popup;
    *d = makeItem(flags, newItem, text);
    if (oldPopup && oldPopup != d->popup)
        destroyMenu(oldPopup);
    changed();
    return TRUE;
}

BOOL CMenu::RemoveMenu(UINT position, UINT flags)
{
    HMENU__* m = live(m_hMenu);
    int i = locate(m, position, flags);
    if (i < 0)
        return FALSE;
    // Erasing an item frees only the item: its popup is a plain pointer and stays registered as
    // live, so its handle can be inserted again.
    m->items.erase(m->items.begin() + i);
    changed();
    return TRUE;
}

BOOL CMenu::DeleteMenu(UINT position, UINT flags)
{
    HMENU__* m = live(m_hMenu);
    int i = locate(m, position, flags);
    if (i < 0)
        return FALSE;
    // Read before the erase, which destroys the item holding the pointer.
    HMENU__* popup = m->items[size_t(i)].popup;
    m->items.erase(m->items.begin() + i);
    destroyMenu(popup);
    changed();
    return TRUE;
}

UINT CMenu::EnableMenuItem(UINT item, UINT enable)
{
    HMENU__* m = live(m_hMenu);
    MenuItemData* d = m ? locateDeep(m, item, enable) : nullptr;
    if (!d)
        return UINT(-1);
    // The enable argument carries both the lookup mode and the new state. For an item with flags
    // 0x0009 (checked and grayed), MF_ENABLED leaves 0x0008, returns 0x0001 and raises the
    // counter; repeating the call returns 0 and does not.
    UINT old = d->flags & (MF_GRAYED | MF_DISABLED);
    d->flags = (d->flags & ~(MF_GRAYED | MF_DISABLED)) | (enable & (MF_GRAYED | MF_DISABLED));
    if (old != (d->flags & (MF_GRAYED | MF_DISABLED)))
        changed();
    return old;
}

UINT CMenu::CheckMenuItem(UINT item, UINT check)
{
    HMENU__* m = live(m_hMenu);
    MenuItemData* d = m ? locateDeep(m, item, check) : nullptr;
    if (!d)
        return UINT(-1);
    UINT old = d->flags & MF_CHECKED;
    d->flags = (d->flags & ~MF_CHECKED) | (check & MF_CHECKED);
    if (old != (d->flags & MF_CHECKED))
        changed();
    return old;
}

BOOL CMenu::SetDefaultItem(UINT item, BOOL byPosition)
{
    HMENU__* m = live(m_hMenu);
    if (!m)
        return FALSE;
    const UINT how = byPosition ? MF_BYPOSITION : MF_BYCOMMAND;
    MenuItemData* d = item == UINT(-1) ? nullptr : locateDeep(m, item, how);
    // Item -1 means no default at all. An item that is not found fails here, before the existing
    // mark is cleared.
    if (item != UINT(-1) && !d)
        return FALSE;
    for (MenuItemData& entry : m->items)
        entry.flags &= ~MF_DEFAULT;
    if (d)
        d->flags |= MF_DEFAULT;
    changed();
    return TRUE;
}

BOOL CMenu::SetMenuItemText(UINT item, UINT flags, const char* text)
{
    HMENU__* m = live(m_hMenu);
    MenuItemData* d = m ? locateDeep(m, item, flags) : nullptr;
    if (!d)
        return FALSE;
    d->text = text ? text : "";
    changed();
    return TRUE;
}

bool CMenu::FindCommand(UINT id, HMENU& owner, int& position) const
{
    HMENU__* m = live(m_hMenu);
    if (!m)
        return false;
    for (size_t i = 0; i < m->items.size(); ++i) {
        const MenuItemData& item = m->items[i];
        if (!(item.flags & (MF_POPUP | MF_SEPARATOR)) && item.id == id) {
            owner = m;
            position = int(i);
            return true;
        }
        // Searches depth first in item order, so a popup's match comes before a later item of this
        // menu. The position counts within the owner: for the second entry of a popup, owner is
        // that popup and position is 1. Both stay untouched when nothing is found.
        if (item.popup && FromHandle(item.popup)->FindCommand(id, owner, position))
            return true;
    }
    return false;
}
