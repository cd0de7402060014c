#pragma once
// The report list for tables whose cells may hold 16-bit texts (time
// channels, alarm groups, the message library, multi-language lists).
//
// The platform list keeps 8-bit texts only. Chosen sub-item columns are
// Unicode columns: their 16-bit texts live in stores of the control, one
// per sub-item indexed by row, and the platform list holds a placeholder
// of as many "W" as the text has characters, so that its width
// measurements see a text of the right length. The control draws those
// cells itself in the Unicode font the user chose.
//
// Only the store of sub-item 1 follows row insertions and deletions; the
// others are addressed by row as they were filled. Tables are filled from
// the top after DeleteAllItems, which keeps the rows aligned.

#include "platform/base/CString.h"
#include "platform/base/GdiTypes.h"
#include "platform/ui/COEListCtrl.h"
#include "platform/ui/Gdi.h"

#include <vector>

class COEListCtrlUni : public COEListCtrl {
    DECLARE_DYNAMIC(COEListCtrlUni)
public:
    // Sub-item columns 1 .. kUnicodeColumns may be Unicode columns.
    static constexpr int kUnicodeColumns = 20;

    COEListCtrlUni();

    // Makes sub-item column i + 1 (i in 0 .. 19) a Unicode column and makes
    // the Unicode font.
    void SetColumnUnicode(int i);
    // Whether sub-item column i + 1 is a Unicode column (0 outside 0 .. 19).
    int IsColumnUnicode(int i) const;
    // The stored 16-bit text of a cell; empty for a cell without one.
    CStringW GetUnicodeText(int row, int subItem) const;
    // Stores the 16-bit text of a cell (sub-item 1 .. 20) and leaves its
    // placeholder in the list; 1, or 0 for a cell out of range.
    int SetItemTextW(int row, int subItem, const CStringW& text);
    // Inserts a row with its label; the 16-bit texts of sub-item 1 from
    // that row on move down with it. The list's answer.
    int InsertItem(int row, const char* text, int image = -1) override;
    // Deletes a row; the 16-bit texts of sub-item 1 after it move up.
    BOOL DeleteItem(int row) override;
    // Makes the Unicode font, once, while a column is a Unicode column:
    // after DeleteAllItems it is made anew, so a font the user changed
    // meanwhile shows when the table is refilled.
    void MakeUnicodeFont();
    // Deletes every row; no column is Unicode and every user value is -1
    // afterwards. The stores keep their texts, overwritten by the refill.
    BOOL DeleteAllItems() override;

    const LOGFONT& GetUnicodeLogFont() const { return m_unicodeLogFont; }
    int IsUnicodeFontMade() const { return m_fontMade; }

protected:
    void DrawSubItem(CDC& dc, int row, int column, const CRect& cell) override;

    // A value for each column 0 .. 19 that the control never reads (the
    // language tables keep a column's language there).
    int m_userValue[kUnicodeColumns];

private:
    std::vector<CStringW>* storeOf(int subItem);
    const std::vector<CStringW>* storeOf(int subItem) const;
    void resetColumns();

    int m_unicode[kUnicodeColumns];
    std::vector<CStringW> m_texts[kUnicodeColumns];
    CFont m_unicodeFont;
    LOGFONT m_unicodeLogFont;
    int m_fontMade = 0;
};
