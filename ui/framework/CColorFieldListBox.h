#pragma once
// The list of a colour scheme's entries: each row its text in columns at
// the list's tab stops and, at its right end, a swatch of the entry's
// colour in the terminal's palette (the row's item data is the entry's
// index in the scheme). Rows stand sorted by their text, compared byte by
// byte.

#include "platform/ui/Controls.h"

#include <vector>

class DColorScheme;

class CColorFieldListBox : public CListBox {
    DECLARE_DYNAMIC(CColorFieldListBox)
public:
    // The scheme whose colours the swatches show (null: white, no swatch).
    void SetColorSource(const DColorScheme* scheme) { m_scheme = scheme; }
    const DColorScheme* GetColorSource() const { return m_scheme; }
    // The tab stops in pixels of the parent dialog.
    const std::vector<int>& GetTabStopPixels() const { return m_tabStops; }

    int CompareItem(COMPAREITEMSTRUCT* item) override;
    void DrawItem(DRAWITEMSTRUCT* item) override;
    void PreSubclassWindow() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    const DColorScheme* m_scheme = nullptr;
    std::vector<int> m_tabStops;
};
