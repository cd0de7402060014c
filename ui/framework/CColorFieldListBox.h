#pragma once
// The list of a colour scheme's entries: each row its text and, at its
// right end, a swatch of the entry's colour in the terminal's palette (the
// row's item data is the entry's index in the scheme). Rows stand sorted by
// their text, compared byte by byte.

#include "platform/ui/Controls.h"

#include <cstdint>

class DColorScheme;

class CColorFieldListBox : public CListBox {
    DECLARE_DYNAMIC(CColorFieldListBox)
public:
    // The scheme whose colours the swatches show (null: white, no swatch).
    void SetColorSource(const DColorScheme* scheme) { m_scheme = scheme; }
    const DColorScheme* GetColorSource() const { return m_scheme; }

    // Adds a row in its sorted place; answers its index.
    int AddEntry(const char* text, std::uintptr_t entry);
    // -1, 0 or 1 as the texts compare byte by byte.
    static int CompareItems(const char* a, const char* b);

    void DrawItem(DRAWITEMSTRUCT* item) override;

private:
    const DColorScheme* m_scheme = nullptr;
};
