#pragma once
// The grid of the application languages: one row per text index, column 0
// the index, one column per language. It has a current cell instead of
// selected rows (the selected row and the current column) and edits one
// cell at a time with an edit laid over the cell; a finished edit is
// written into the project's language table of the column and announced
// to the views.

#include "platform/base/CString.h"
#include "ui/framework/COEListCtrlUni.h"
#include "ui/framework/CUniCodeEdit.h"

#include <memory>
#include <vector>

class CView;

// The edit laid over a cell: 8-bit text in the terminal's code page, or
// 16-bit text for a Unicode language. It writes its text back into the
// grid's texts and tells the grid when it loses the focus.
class CEditItemUni : public CUniCodeEdit {
    DECLARE_DYNAMIC(CEditItemUni)
public:
    CEditItemUni(int row, int column, CString* text, CStringW* wideText, int wide);

    // Makes the edit over the cell and shows the grid's text in it.
    BOOL CreateOver(CWnd* grid, const CRect& cell, DWORD alignment, UINT id);
    // The edit's text into the grid's text (nothing when cancelled).
    void StoreText();

    int GetRow() const { return m_row; }
    int GetColumn() const { return m_column; }
    int IsCancelled() const { return m_cancelled; }

    BOOL PreTranslateMessage(MSG* msg) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool OnInnerEditorMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    // Enter, Escape: the focus goes back to the grid (Escape cancels).
    bool onKey(UINT key);
    void onFocusLost();
    // The edit grows to its text, at most to the grid's right edge.
    void widenToText();

    int m_row;
    int m_column;
    CString* m_text;
    // The grid's text the edit was filled from.
    CString m_original;
    CStringW* m_wideText;
    int m_cancelled = 0;
    bool m_ended = false;
};

class COEListCtrlUniCell : public COEListCtrlUni {
    DECLARE_DYNAMIC(COEListCtrlUniCell)
public:
    // The editor's control id, and the most characters a cell takes.
    enum : int { IDC_CELL_EDIT = 296, kMaxCellText = 150 };

    COEListCtrlUniCell();
    ~COEListCtrlUniCell() override;

    // The column's language is kept as its user value.
    int InsertLanguageColumn(int language, int column, const char* heading, int format, int width);
    int GetColumnLanguage(int column) const;
    // A kept column takes its language again after the rows were cleared.
    void SetColumnLanguage(int column, int language);
    // The current column; see the source for when it stays.
    int SetCurrentColumn(int column);
    int GetCurrentColumn() const { return GetHighlightColumn(); }
    // Selects and focuses the row, scrolled into view (column -1 keeps
    // the current column); 1 when the list took all three steps.
    int SelectCell(int row, int column);
    int GetFocusedRow() const;

    // Opens the editor on the current cell (or, when it is open there,
    // closes it with its text kept).
    void StartEdit(UINT typed);
    CEditItemUni* BeginEdit(int row, int column, int maxLength, UINT typed);
    void EndEdit(bool commit);
    CEditItemUni* GetEditor() const { return m_editor.get(); }

    // The language tool's user or system texts.
    bool IsUserTexts() const;
    void SetUserTexts(bool user);
    // The views hear of a changed text: hints 4 and 15 from the sender,
    // 13 from none.
    void RefreshViews(CView* sender);

    void DrawItem(DRAWITEMSTRUCT* item) override;
    // The list takes its typed characters in UTF-16: a Unicode language's
    // cell takes any.
    void PreSubclassWindow() override;
    BOOL OnNotifyReflect(NMHDR* header, LRESULT* result) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // The message that deletes an ended editor after its own handlers
    // returned.
    enum : UINT { WM_DELETE_EDITOR = WM_USER + 0x125 };

private:
    void onLButtonDown(CPoint point);
    // Writes the edited text into the project; false when it refused.
    bool writeText();
    void deleteRetired();

    CString m_text;
    CStringW m_wideText;
    int m_editRow = -1;
    int m_editColumn = -1;
    int m_editWide = 0;
    std::unique_ptr<CEditItemUni> m_editor;
    // Ended editors, deleted once their handlers have returned.
    std::vector<std::unique_ptr<CEditItemUni>> m_retired;
};
