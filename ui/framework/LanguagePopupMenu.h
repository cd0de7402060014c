#pragma once
// A popup menu of a window as the language tool's menu builders fill it;
// the popups they append belong to the menu they are appended to.

#include "platform/ui/Menu.h"
#include "project/LanguageDialogs.h"

#include <cstdint>
#include <memory>
#include <vector>

class LanguagePopupMenu : public LanguageMenu {
public:
    explicit LanguagePopupMenu(CMenu* menu) : m_menu(menu) {}
    void AppendItem(unsigned command, const CString& text, bool checked, bool grayed) override
    {
        m_menu->AppendMenu(MF_STRING | (checked ? MF_CHECKED : 0u) | (grayed ? MF_GRAYED : 0u), command, text);
    }
    void AppendSeparator() override { m_menu->AppendMenu(MF_SEPARATOR); }
    LanguageMenu* AppendPopup(const CString& text, bool checked) override
    {
        CMenu popup;
        if (!popup.CreatePopupMenu())
            return nullptr;
        HMENU handle = popup.Detach();
        m_menu->AppendMenu(MF_POPUP | MF_STRING | (checked ? MF_CHECKED : 0u), reinterpret_cast<std::uintptr_t>(handle),
                           text);
        m_children.push_back(std::make_unique<LanguagePopupMenu>(CMenu::FromHandle(handle)));
        return m_children.back().get();
    }

private:
    CMenu* m_menu;
    std::vector<std::unique_ptr<LanguagePopupMenu>> m_children;
};
