#pragma once
// Menus: a menu is a list of items (commands, separators and popups) held
// by the layer and reached through its handle. A frame shows its menu as
// its menu bar; DrawMenuBar makes the bar show the menu's current items.
// A popup inserted into a menu belongs to it (destroyed with it); a popup
// removed with RemoveMenu lives on for its holder to insert again.

#include "platform/base/CString.h"
#include "platform/base/Types.h"

#include <vector>

struct HMENU__;
using HMENU = HMENU__*;

enum : UINT {
    MF_STRING = 0x0000,
    MF_BYCOMMAND = 0x0000,
    MF_ENABLED = 0x0000,
    MF_UNCHECKED = 0x0000,
    MF_GRAYED = 0x0001,
    MF_DISABLED = 0x0002,
    MF_CHECKED = 0x0008,
    MF_POPUP = 0x0010,
    MF_BYPOSITION = 0x0400,
    MF_SEPARATOR = 0x0800,
    MF_DEFAULT = 0x1000,
};

class CWnd;

class CMenu {
public:
    CMenu() = default;
    // Destroys the menu it holds (Detach first to keep it).
    ~CMenu();
    CMenu(const CMenu&) = delete;
    CMenu& operator=(const CMenu&) = delete;

    HMENU m_hMenu = nullptr;
    HMENU GetSafeHmenu() const { return m_hMenu; }
    operator HMENU() const { return m_hMenu; }

    // A wrapper that stays valid while the menu exists; it never destroys
    // the menu. Null for a null handle.
    static CMenu* FromHandle(HMENU menu);

    BOOL CreateMenu();
    BOOL CreatePopupMenu();
    // A menu of the resources (Resources.h); false when there is none.
    BOOL LoadMenu(UINT resourceId);
    BOOL Attach(HMENU menu);
    HMENU Detach();
    BOOL DestroyMenu();

    int GetMenuItemCount() const;
    // The command id of an item; -1 for a popup, 0 for a separator or an
    // index out of range.
    UINT GetMenuItemID(int position) const;
    CMenu* GetSubMenu(int position) const;
    // The item's flags (MF_GRAYED, MF_CHECKED, MF_POPUP, MF_SEPARATOR);
    // 0xFFFFFFFF when there is no such item.
    UINT GetMenuState(UINT item, UINT flags) const;
    int GetMenuString(UINT item, CString& text, UINT flags) const;

    // newItem is a command id, or a popup's handle with MF_POPUP.
    BOOL AppendMenu(UINT flags, std::uintptr_t newItem = 0, const char* text = nullptr);
    // position is MF_BYPOSITION an index (-1 or past the end appends), else
    // a command id before which the item goes.
    BOOL InsertMenu(UINT position, UINT flags, std::uintptr_t newItem = 0, const char* text = nullptr);
    BOOL ModifyMenu(UINT position, UINT flags, std::uintptr_t newItem = 0, const char* text = nullptr);
    // Takes an item out; a popup is kept alive.
    BOOL RemoveMenu(UINT position, UINT flags);
    // Takes an item out and destroys a popup.
    BOOL DeleteMenu(UINT position, UINT flags);
    // Answers the previous state (MF_GRAYED | MF_DISABLED or MF_ENABLED),
    // 0xFFFFFFFF when there is no such item.
    UINT EnableMenuItem(UINT item, UINT enable);
    UINT CheckMenuItem(UINT item, UINT check);
    BOOL SetMenuItemText(UINT item, UINT flags, const char* text);
    // The entry a double click would choose, shown in bold (MF_DEFAULT in
    // its state); the others lose the mark. byPosition false: a command.
    BOOL SetDefaultItem(UINT item, BOOL byPosition = FALSE);

    // Shows the menu at a screen point for a window that is no frame: the
    // command chosen goes to the window as a posted WM_COMMAND, the items
    // as they stand (no update handlers run). Where no user can pick, the
    // handler of SetPopupMenuHandler (Frame.h) answers. True when an entry
    // was chosen.
    BOOL TrackPopupMenu(UINT flags, int x, int y, CWnd* wnd);

    // Searches this menu and its popups for a command; the menu that holds
    // it and its position, or false.
    bool FindCommand(UINT id, HMENU& owner, int& position) const;

    // The change counter of the menu tree (a bar redraws when it changed).
    static unsigned ChangeCount();
};

// Whether a handle still names a live menu.
BOOL IsMenu(HMENU menu);
