#pragma once
// The editing engine of the text block editor. It keeps the caret, the
// selection, insert or overwrite mode and the scroll position over one
// text block, types and deletes characters, creates and edits the text
// objects through their property sheets, copies and pastes ranges through
// the clipboard, and refuses what the terminal cannot hold: more dynamic
// objects than a block may have, a block larger than the model allows.
//
// The engine works in cells (row, column, counted from 0); the window it
// works in turns cells into pixels, paints and shows the caret and the
// scroll bars.

#include <memory>

class CView;
class DProject;
class DTextBlock;
class DTxObject;

// What the engine asks of the window it works in.
class TextEditorWindow {
public:
    virtual ~TextEditorWindow() = default;
    // Repaints the cells from (row1, col1) to (row2, col2) in reading
    // order later; a negative row2 reaches to the end of the window.
    virtual void InvalidateCells(int row1, int col1, int row2, int col2) = 0;
    virtual void InvalidateAll() = 0;
    virtual void UpdateWindowNow() {}
    // Shows (with the range 0 .. max and the position) or hides a scroll
    // bar (SB_HORZ, SB_VERT).
    virtual void SetScrollBar(int bar, int show, int max, int pos) { (void)bar, (void)show, (void)max, (void)pos; }
    // The caret went to another cell, or its shape changed.
    virtual void PlaceCaret() {}
    virtual void HideCaret() {}
    virtual void ShowCaret() {}
    // The cell painting the objects draw through: a character, a run of
    // characters from a cell, blanks over a run of cells (inverted for
    // selected cells).
    virtual void DrawCellChar(int row, int col, char c, int inverted) { (void)row, (void)col, (void)c, (void)inverted; }
    virtual void DrawCellString(int row, int col, const char* text, int count, int inverted)
    {
        for (int i = 0; i < count; ++i)
            DrawCellChar(row, col + i, text[i], inverted);
    }
    virtual void EraseCells(int row, int col1, int col2, int inverted)
    {
        for (int c = col1; c <= col2; ++c)
            DrawCellChar(row, c, ' ', inverted);
    }
    // Whether the front panel limits the visible cells to the screen.
    virtual int LimitsToScreen(int& rows, int& cols) { return (void)rows, (void)cols, 0; }
    // The Shift key of the input being handled.
    virtual int IsShiftDown() = 0;
    // The view that sends the update hints (null: none).
    virtual CView* GetSenderView() { return nullptr; }
};

class TextBlockEditor {
public:
    enum : unsigned { kHasSelection = 2 };
    // The longest row of a block without width, for scrolling and editing.
    static constexpr int kUnwrappedRowLength = 2048;

    TextBlockEditor(TextEditorWindow* window, DTextBlock* block);
    ~TextBlockEditor();
    TextBlockEditor(const TextBlockEditor&) = delete;
    TextBlockEditor& operator=(const TextBlockEditor&) = delete;

    // Another block (or none): caret home, selection and scroll reset.
    void SetBlock(DTextBlock* block);
    DTextBlock* GetBlock() const { return m_block; }

    // ----- caret and selection
    int GetCaretRow() const { return m_caretRow; }
    int GetCaretCol() const { return m_caretCol; }
    int IsOverwrite() const { return m_overwrite ? 1 : 0; }
    void MoveCaret(int row, int col, int extend);
    void CaretLeft();
    void CaretRight();
    void CaretUp();
    void CaretDown();
    void PageUp();
    void PageDown();
    void CaretHome();
    void CaretEnd();
    void CaretTop();
    void CaretBottom();
    void ToggleOverwrite();
    void ClearSelection();
    void ExtendSelection(int row, int col);
    // The selection in reading order; 0 without one.
    int GetSelection(int& row1, int& col1, int& row2, int& col2) const;
    // The same, widened so that a dynamic object is always selected whole.
    int GetSelectionWhole(int& row1, int& col1, int& row2, int& col2) const;
    int HasSelection() const { return (m_flags & kHasSelection) ? 1 : 0; }
    int IsSelectedCell(int row, int col) const;
    void OnLButtonDown(int row, int col);
    void OnMouseMove(int row, int col);
    void OnLButtonUp(int row, int col);
    int IsDragging() const { return m_mouseDragging ? 1 : 0; }

    // ----- editing
    void TypeChar(char c);
    void Delete();
    void Backspace();
    void DeleteSelection();
    // Creates an object of the kind at the caret through its property
    // sheet; 1 when it went into the block.
    int CreateObject(int kind);
    // Opens the sheet of the dynamic object covering the cell.
    void EditObjectAt(int row, int col);
    // A sheet's Apply on an object of this editor: a pending new object
    // goes in first, then the rest of its row follows a changed length.
    int OnObjectApplied(int oldLength, DTxObject* object);
    // The hook the property sheets call on Apply.
    static int ApplyFromSheet(TextBlockEditor* editor, DTxObject* object, int savedLength);
    int CanInsertHere();

    // ----- clipboard
    int Copy();
    int Cut();
    int Paste();
    // A new block holding the selection widened to whole objects; null
    // without a selection. The caller owns it.
    std::unique_ptr<DTextBlock> CopySelectionContainer();
    int InsertContainer(DTextBlock* container);

    // ----- view
    void OnSize(int rows, int cols);
    int GetFirstRow() const { return m_firstRow; }
    int GetFirstCol() const { return m_firstCol; }
    int GetVisibleRows() const { return m_visibleRows; }
    int GetVisibleCols() const { return m_visibleCols; }
    void ScrollUp(int count);
    void ScrollDown(int count);
    void ScrollLeft(int count);
    void ScrollRight(int count);
    void SetScrollPosition(int row, int col);
    void ScrollCaretIntoView();
    // A scroll bar message (SB_LINEUP ...) of the bar SB_HORZ or SB_VERT.
    void OnScroll(int bar, int code, int pos);
    void UpdateScrollBars();
    void UpdateHorzScrollBar();
    void UpdateVertScrollBar();
    // Carries out a show or hide of a bar recorded during a scroll message.
    void ApplyPendingScrollBars();
    void DrawCells(int row1, int col1, int row2, int col2);

    // ----- limits
    int CheckBlockMemory(long bytes);
    int GetLineLength() const;
    int GetLastRow() const;
    // The cell after the last object of the block: its end-of-block mark.
    void GetEndMark(int& row, int& col) const;
    // The row-limit warning after an edit; 1 when it was shown.
    int WarnTooManyRows();
    // The dynamic objects the model allows in a block; 0 = no limit.
    int GetMaxDynamicObjects() const;

private:
    void invalidateFromRow(int row);
    void invalidateRows(int row1, int row2);
    void markModified();
    // A pending new object placed at the insert cell; 1 when it went in.
    int placePending();
    // In a project of several languages, the character typed over a
    // selection within one static string, in the current language only;
    // false when the selection is no such range (nothing changed then).
    bool typeOverString(char c, long size);
    int lineLimit() const;
    int rowLimit() const;
    void showTooManyObjects();

    int m_lengthBefore = 0;
    int m_caretRow = 0, m_caretCol = 0;
    int m_firstRow = 0, m_firstCol = 0;
    int m_visibleRows = 1, m_visibleCols = 1;
    bool m_overwrite = false;
    DTextBlock* m_block = nullptr;
    DProject* m_project = nullptr;
    TextEditorWindow* m_window = nullptr;
    bool m_mouseDragging = false, m_mouseMoved = false;
    unsigned m_flags = 0;
    int m_anchorRow = 0, m_anchorCol = 0, m_endRow = 0, m_endCol = 0;
    int m_hScrollBusy = 0, m_hScrollShown = 0, m_vScrollBusy = 0, m_vScrollShown = 0;
    int m_hScrollWanted = -1, m_vScrollWanted = -1;
    bool m_placed = false;
    bool m_newPending = false;
    DTxObject* m_newObject = nullptr;
    int m_insertRow = 0, m_insertCol = 0;
};
