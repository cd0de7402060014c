#pragma once
// The report list of the whole tool: the block list, the table views, the
// I/O name list and browser, the result lists and most lists in dialogs.
//
// Rows are painted by the control across the full width of the window,
// with one optional highlighted column, greyed rows and cell texts
// shortened with "..." to fit. The parent hears of selection changes the
// user makes, and of none the program makes: before a change it gets
// OELN_SELCHANGING once per user action (non-zero refuses the whole
// action: selection and focus stay as they were), and after the action
// one OELN_SELCHANGED. Both are WM_NOTIFY with a plain NMHDR.

#include "platform/ui/ListCtrl.h"

#include <memory>

enum : int { OELN_SELCHANGED = -1100, OELN_SELCHANGING = -1101 };
// The row state bit of a greyed row.
enum : UINT { OELIS_GREYED = 0x10 };

class CDC;

class COEListCtrl : public CListCtrl {
    DECLARE_DYNAMIC(COEListCtrl)
public:
    COEListCtrl() = default;

    // Selects only this row and gives it the focus (-1: nothing selected,
    // no focus). -1 and nothing changed for a row out of range or while
    // the program changes rows.
    int SelectSingle(int row);
    // The selected row when exactly one is selected, else -1.
    int GetSingleSelection();
    int GetFirstSelected();
    // Up to maximum selected rows, ascending; how many.
    int GetSelectedItems(int maximum, int* indices);
    // Row >= 0: selects or clears that row (the platform's answer); row < 0:
    // selects or clears every row, 1.
    int SelectItem(int row, bool select);
    // Selects the rows of the array (negative entries skipped); how many
    // could be selected.
    int SelectItems(int count, const int* indices);
    int GetSelectedCount();
    int GetItemCountAll();
    int SetItemGreyed(int row, bool grey);
    // Stores a column >= 0; answers the highlight column (a negative
    // argument only asks).
    int SetHighlightColumn(int column);
    int GetHighlightColumn() const { return m_highlightColumn; }
    // Columns inserted less columns deleted since the control was attached.
    int GetColumnCount() const { return m_columnCount; }

    // The text a cell of that width (less the margins) shows: unchanged
    // when it fits (whatever its length), else shortened with "..." (at
    // most 252 characters before them); unchanged when not even one
    // character and the dots fit (the cell then clips it).
    static CString FitCellText(CDC& dc, const CString& text, int cellWidth);

    void PreSubclassWindow() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void DrawItem(DRAWITEMSTRUCT* item) override;
    BOOL OnNotifyReflect(NMHDR* header, LRESULT* result) override;
    BOOL OnMeasureItemReflect(MEASUREITEMSTRUCT* item) override;

protected:
    // Draws the text of sub-item column (>= 1) of a row into its cell, in
    // the colours the row drawing has set: shortened to fit.
    virtual void DrawSubItem(CDC& dc, int row, int column, const CRect& cell);

private:
    // The program changes rows while one lives.
    class ProgramChange {
    public:
        explicit ProgramChange(COEListCtrl& list) : m_list(list) { ++m_list.m_programChangeDepth; }
        ~ProgramChange() { --m_list.m_programChangeDepth; }
        ProgramChange(const ProgramChange&) = delete;
        ProgramChange& operator=(const ProgramChange&) = delete;

    private:
        COEListCtrl& m_list;
    };

    LRESULT notifyParent(int code);
    bool isUserSelectionChange(const NMHDR* header) const;
    void drawCell(CDC& dc, const CString& text, const CRect& cell);

    int m_columnCount = 0;
    int m_vetoAsked = 0;
    int m_changePending = 1;
    int m_changeAllowed = 0;
    int m_messageDepth = 0;
    int m_programChangeDepth = 0;
    int m_highlightColumn = -1;
};

// The selected rows of a list, by index, kept across a refill.
class CListSelection {
public:
    explicit CListSelection(COEListCtrl* list);
    CListSelection(const CListSelection&) = delete;
    CListSelection& operator=(const CListSelection&) = delete;

    // Takes the list's selection now; the count.
    int Take();
    int GetCount() const { return m_count > 0 ? m_count : 0; }
    // Selects the saved rows again (other rows keep their state; with none
    // saved, clears the selection); the count.
    int Restore();
    // The saved row i, -1 outside 0 .. count-1.
    int GetAt(int i) const;

private:
    COEListCtrl* m_list;
    std::unique_ptr<int[]> m_indices;
    int m_count = 0;
};
