#pragma once
// Inside the widget layer: what a menu handle holds.

#include "platform/ui/Menu.h"

#include <memory>
#include <vector>

struct MenuItemData {
    UINT id = 0;
    CString text;
    UINT flags = 0;
    HMENU__* popup = nullptr; // owned: destroyed with the menu
};

struct HMENU__ {
    ~HMENU__();
    bool popup = false;
    std::vector<MenuItemData> items;
    std::unique_ptr<CMenu> wrapper; // the FromHandle object
};
