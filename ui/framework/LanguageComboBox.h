/*
 * Lets code that knows only the LanguageCombo interface fill a real CComboBox, by forwarding the
 * interface's calls unchanged. It keeps no list state of its own.
 */
#pragma once
// A combo box of a window as the language tool fills its lists.

#include "platform/ui/Controls.h"
#include "project/LanguageDialogs.h"

class LanguageComboBox : public LanguageCombo {
public:
    explicit LanguageComboBox(CComboBox& combo) : m_combo(combo) {}
    void ResetContent() override { m_combo.ResetContent(); }
    int AddString(const CString& text) override { return m_combo.AddString(text); }
    void SetItemData(int position, uintptr_t data) override { m_combo.SetItemData(position, data); }
    uintptr_t GetItemData(int position) const override { return m_combo.GetItemData(position); }
    int GetCount() const override { return m_combo.GetCount(); }
    void SetCurSel(int position) override { m_combo.SetCurSel(position); }
    void EnableWindow(bool enable) override { m_combo.EnableWindow(enable); }

private:
    // Held by reference and not owned: the combo box must outlive this adapter.
    CComboBox& m_combo;
};
