#pragma once
// Combo boxes of terminal texts. CVOXComboBox shows its texts in the
// terminal's own font while the "UseOemFont" option is on (see OemText.h):
// its texts are then OEM texts and typed characters become OEM characters.
// CUniComboBox adds items of 16-bit texts, drawn in the Unicode font.

#include "platform/ui/Controls.h"
#include "platform/ui/Gdi.h"
#include "ui/framework/OemText.h"

#include <memory>
#include <vector>

class CDataExchange;

class CVOXComboBox : public CComboBox, public COemTextControl {
    DECLARE_DYNAMIC(CVOXComboBox)
public:
    // In terminal-font mode the box remembers its font (once) and shows the
    // terminal model's font (0 when the model has none); otherwise it gives
    // the remembered font back and forgets it.
    int ApplyTerminalFont();
    // A font is remembered: the terminal's font is shown and typed
    // characters are converted.
    bool HasSavedFont() const { return m_savedFont != nullptr; }

    void PreSubclassWindow() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    void SaveFont();
    void RestoreSavedFont();

private:
    std::unique_ptr<CFont> m_savedFont;
};

class CUniComboBox : public CVOXComboBox {
    DECLARE_DYNAMIC(CUniComboBox)
public:
    // Unicode mode follows the project's use of Unicode texts.
    CUniComboBox();

    using CComboBox::AddString;
    using CComboBox::FindStringExact;
    // The 8-bit text of an item; "" for an invalid index.
    CString GetItemText(int index) const;

    // Adds an item of a 16-bit text: the list holds a stand-in of as many
    // "W" as the text has characters; answers its index (in a sorted box
    // the texts of the items after it move on with them).
    int AddStringW(const CStringW& text);
    // From start (-1: 0) on, the first item of the text; -1 when none.
    int FindStringExactW(int start, const CStringW& text);
    // The 16-bit text of an item; the empty text for an invalid index.
    CStringW GetItemTextW(int index);
    int DeleteString(int index);

    void SetUnicodeMode(int on) { m_unicodeMode = on ? 1 : 0; }
    int GetUnicodeMode() const { return m_unicodeMode; }
    // On: the Unicode font (made once). Off: the font is made anew and the
    // terminal-font rule applies again.
    void EnableUnicodeFont(int on);
    bool IsUnicodeFontCreated() const { return m_fontCreated; }

    void DrawItem(DRAWITEMSTRUCT* item) override;
    // An item is as high as a line of the font it is drawn in, and the
    // 1 pixel above and below it.
    void MeasureItem(MEASUREITEMSTRUCT* item) override;

private:
    void EnsureUnicodeFont();

    std::vector<CStringW> m_wideTexts;
    CFont m_unicodeFont;
    int m_unicodeMode = 0;
    bool m_fontCreated = false;
};

// Moves the selected item's 16-bit text out (saving) or selects the first
// item of the text (loading; no change when none), only in Unicode mode.
void DDX_UniCBString(CDataExchange* dx, int id, CStringW& text, CUniComboBox& combo);

// A combo box whose opened list is as wide as its widest item.
class COEComboBox : public CComboBox {
    DECLARE_DYNAMIC(COEComboBox)
public:
    // Sizes the list to the widest item text in the box's font.
    void FitDroppedWidth();
    BOOL OnChildNotify(UINT code) override;
};
