/*
 * Edits a text block as a grid of cells: it keeps caret, selection and scroll position, while the
 * block holds the objects and the window draws. An editing call checks permission, limits and
 * memory first, then changes the block, marks it modified, redraws from the first touched row and
 * moves the caret to the cell the block returned. MoveCaret is the centre of this, since it also
 * handles the selection and scrolls. A block width above 0 means rows wrap at that width; 0 means
 * they end where their text ends.
 */
#include "ui/editors/TextBlockEditor.h"

#include "docmodel/CommonServices.h"
#include "docmodel/ErrorRecord.h"
#include "docmodel/ObjectKinds.h"
#include "docmodel/ObjectTypeTable.h"
#include "encoders/TOTextBlock.h"
#include "platform/base/MessageBox.h"
#include "platform/base/ResourceStrings.h"
#include "platform/ui/Window.h"
#include "project/CLangTool.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/DTextBlock.h"
#include "project/Globals.h"
#include "project/ShellServices.h"
#include "screenobjects/DTxObject.h"
#include "screenobjects/DTxStatic.h"
#include "strings/content.h"
#include "strings/docmodel.h"
#include "strings/editors.h"
#include "strings/services.h"
#include "terminals/Terminal.h"
#include "ui/editors/ClipboardPayload.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The hint by which an open cross-reference or test view hears of an
// object changed (drawn anew).
constexpr int kTextEditorHintObjectChanged = 19;

struct EditorCell {
    int row = 0, col = 0;
};

// Reading order, row before column. The selection and the end mark are compared with it
// throughout.
bool operator<(EditorCell a, EditorCell b) { return a.row < b.row || (a.row == b.row && a.col < b.col); }

// Null without a terminal or when its encoder is of another type, so callers carry their own
// fallback.
TOTextBlock* textEditorEncoder()
{
    Terminal* terminal = GetTerminal();
    return terminal ? dynamic_cast<TOTextBlock*>(terminal->GetTextBlockEncoder()) : nullptr;
}

} // namespace

TextBlockEditor::TextBlockEditor(TextEditorWindow* window, DTextBlock* block)
    : m_project(GetProject()), m_window(window)
{
    SetBlock(block);
}

TextBlockEditor::~TextBlockEditor()
{
    // A new object belongs to the editor until it is placed in the block; from then on it must not
    // be deleted here.
    if (m_newObject && !m_placed)
        delete m_newObject;
}

// Puts caret, scroll position and selection back to the first cell. The overwrite mode is kept
// across blocks, and nothing is redrawn here.
void TextBlockEditor::SetBlock(DTextBlock* block)
{
    m_block = block;
    m_caretRow = m_caretCol = m_firstRow = m_firstCol = 0;
    m_anchorRow = m_anchorCol = m_endRow = m_endCol = 0;
    m_flags = 0;
    m_mouseDragging = m_mouseMoved = false;
}

// ----- limits

int TextBlockEditor::GetLastRow() const
{
    TOTextBlock* e = textEditorEncoder();
    return e && e->GetTextLimit() >= 0 ? e->GetTextLimit() : 2047;
}

int TextBlockEditor::lineLimit() const
{
    TOTextBlock* e = textEditorEncoder();
    return e && m_block ? std::max(0, e->GetMaxEolRowLength(m_block)) : 0;
}

int TextBlockEditor::rowLimit() const
{
    TOTextBlock* e = textEditorEncoder();
    return e ? std::max(0, e->GetMaxRow()) : 0;
}

// A wrapped block answers its width. Otherwise the encoder's row limit counts, and
// kUnwrappedRowLength where there is none.
int TextBlockEditor::GetLineLength() const
{
    if (!m_block)
        return 1;
    if (const int width = int(m_block->GetBlockWidth()); width > 0)
        return width;
    const int limit = lineLimit();
    return limit > 0 ? limit : kUnwrappedRowLength;
}

int TextBlockEditor::GetMaxDynamicObjects() const { return m_block ? std::max(0, m_block->GetMaxObjects()) : 0; }

// Finds where the text ends: the position of the end object if it comes last, otherwise the end of
// the last object. An empty or absent block gives (0, 0).
void TextBlockEditor::GetEndMark(int& row, int& col) const
{
    row = col = 0;
    POSITION p = nullptr;
    auto* last = m_block ? dynamic_cast<DTxObject*>(m_block->GetLast(p)) : nullptr;
    if (!last)
        return;
    if (last->IsEndOfBlock()) {
        row = int(last->GetRow());
        col = int(last->GetCol());
    } else {
        row = int(last->GetEndRow());
        col = int(last->GetEndCol());
    }
}

// Nonzero means the change may go ahead. A block of 900 bytes growing by 200 against a maximum of
// 1000 makes 1100, so the user is asked and the answer decides. With size warnings off, only the
// project's memory is tested.
int TextBlockEditor::CheckBlockMemory(long bytes)
{
    if (!CheckProjectMemory(m_project ? m_project : GetProject(), bytes))
        return 0;
    if (AreSizeWarningsDisabled() || !m_block)
        return 1;
    TOTextBlock* e = textEditorEncoder();
    if (!e)
        return 1;
    const long maximum = e->GetMaxBlockSize();
    const long size = m_block->GetSize() + bytes;
    if (size <= maximum)
        return 1;
    return AskSizeQuestion(
        {IDS_BYTES_TO_THE_BLOCK, IDS_WOULD_MAKE_BLOCK_SIZE, IDS_MAX_TEXT_BLOCK_SIZE, IDS_BLOCK_SIZE_REACHED, false},
        bytes, size, maximum);
}

int TextBlockEditor::WarnTooManyRows() { return m_block && m_block->CheckRows() ? 1 : 0; }

void TextBlockEditor::showTooManyObjects()
{
    AfxMessageBox(LoadResString(IDS_TOO_MANY_DYNAMIC_OBJECTS), MB_OK | MB_ICONSTOP);
}

// ----- caret and selection

void TextBlockEditor::MoveCaret(int row, int col, int extend)
{
    // Nothing happens when the caret is already on the cell. Code that has changed the block
    // therefore sets m_caretRow to -1 first, which forces the full move.
    if (!m_block || (row == m_caretRow && col == m_caretCol))
        return;
    const int width = int(m_block->GetBlockWidth());
    row = std::min(row, GetLastRow());
    // Repairs a cell the block refuses: a negative column becomes 0, and a column past a wrapped
    // row goes to the start of the next, so with width 40 cell (3, 40) becomes (4, 0). Other
    // refused cells leave the caret in place.
    if (!m_block->IsValidCell(row, col)) {
        if (row < 0)
            return;
        if (col < 0) {
            col = 0;
        } else if (width > 0 && col >= width) {
            col = 0;
            row = std::min(row + 1, GetLastRow());
        } else {
            return;
        }
    }
    if (extend) {
        int endRow = 0, endCol = 0;
        GetEndMark(endRow, endCol);
        // A selection does not reach beyond the end of the text, though the caret alone may stand
        // there.
        if (EditorCell{endRow, endCol} < EditorCell{row, col}) {
            row = endRow;
            col = endCol;
        }
        // Rows without wrapping differ in length. On reaching another row the column is held to
        // one past that row's end.
        if (width == 0 && row != m_endRow)
            col = std::min(col, int(m_block->GetRowEndCol(unsigned(row))) + 1);
        // The anchor of a new selection is the old caret cell, so it is taken before the caret
        // members change.
        if (!HasSelection()) {
            m_anchorRow = m_endRow = m_caretRow;
            m_anchorCol = m_endCol = m_caretCol;
        }
    } else {
        // Runs while the caret members still hold the old cell, because ClearSelection places the
        // anchor by them.
        ClearSelection();
    }
    m_caretRow = row;
    m_caretCol = col;
    ScrollCaretIntoView();
    if (extend) {
        ExtendSelection(row, col);
    } else {
        // ClearSelection left the anchor at the old caret, so it follows to the new one here.
        m_anchorRow = m_endRow = row;
        m_anchorCol = m_endCol = col;
    }
    m_block->SetSearchHintB(unsigned(row), unsigned(col));
    if (m_window)
        m_window->PlaceCaret();
}

void TextBlockEditor::CaretRight()
{
    if (!m_block)
        return;
    const int width = int(m_block->GetBlockWidth());
    const int shift = m_window ? m_window->IsShiftDown() : 0;
    // From the last column of a wrapped row the caret goes on to the next row. Without wrapping it
    // stops at the end of the line length.
    if (width > 0 && m_caretCol + 1 >= width)
        MoveCaret(m_caretRow + 1, 0, shift);
    else if (m_caretCol + 1 < GetLineLength())
        MoveCaret(m_caretRow, m_caretCol + 1, shift);
}

void TextBlockEditor::CaretLeft()
{
    if (!m_block || (m_caretRow == 0 && m_caretCol == 0))
        return;
    const int shift = m_window ? m_window->IsShiftDown() : 0;
    if (m_caretCol > 0) {
        MoveCaret(m_caretRow, m_caretCol - 1, shift);
        return;
    }
    const int width = int(m_block->GetBlockWidth());
    const int row = m_caretRow - 1;
    // From column 0 the caret goes to the last cell of the row above, or, without wrapping, to the
    // end of that row's text.
    MoveCaret(row, width > 0 ? width - 1 : int(m_block->GetRowEndCol(unsigned(row))), shift);
}

void TextBlockEditor::CaretUp()
{
    if (m_caretRow > 0)
        MoveCaret(m_caretRow - 1, m_caretCol, m_window ? m_window->IsShiftDown() : 0);
}

void TextBlockEditor::CaretDown()
{
    if (m_caretRow < GetLastRow())
        MoveCaret(m_caretRow + 1, m_caretCol, m_window ? m_window->IsShiftDown() : 0);
}

void TextBlockEditor::PageUp()
{
    MoveCaret(std::max(0, m_caretRow - m_visibleRows), m_caretCol, m_window ? m_window->IsShiftDown() : 0);
}

void TextBlockEditor::PageDown()
{
    MoveCaret(std::min(m_caretRow + m_visibleRows, GetLastRow() - 1), m_caretCol,
              m_window ? m_window->IsShiftDown() : 0);
}

void TextBlockEditor::CaretHome() { MoveCaret(m_caretRow, 0, m_window ? m_window->IsShiftDown() : 0); }

void TextBlockEditor::CaretEnd()
{
    if (!m_block)
        return;
    int col = int(m_block->GetRowEndCol(unsigned(m_caretRow)));
    // A full wrapped row ends at its width, which is no cell of the row; MoveCaret would carry it
    // over to the next one.
    if (const int width = int(m_block->GetBlockWidth()); width > 0)
        col = std::min(col, width - 1);
    MoveCaret(m_caretRow, col, m_window ? m_window->IsShiftDown() : 0);
}

void TextBlockEditor::CaretTop() { MoveCaret(0, 0, m_window ? m_window->IsShiftDown() : 0); }

void TextBlockEditor::CaretBottom()
{
    int row = 0, col = 0;
    GetEndMark(row, col);
    MoveCaret(row, col, m_window ? m_window->IsShiftDown() : 0);
}

void TextBlockEditor::ToggleOverwrite()
{
    m_overwrite = !m_overwrite;
    if (m_window)
        m_window->PlaceCaret();
}

void TextBlockEditor::ClearSelection()
{
    int r1 = 0, c1 = 0, r2 = 0, c2 = 0;
    // Redrawn before the flag is dropped, as GetSelectionWhole finds nothing without it.
    if (GetSelectionWhole(r1, c1, r2, c2))
        invalidateRows(r1, r2);
    m_flags &= ~unsigned(kHasSelection);
    int endRow = 0, endCol = 0;
    GetEndMark(endRow, endCol);
    EditorCell at{m_caretRow, m_caretCol};
    // The caret may stand behind the text, but the anchor is held to the end mark so that a later
    // selection starts within it.
    if (EditorCell{endRow, endCol} < at)
        at = {endRow, endCol};
    m_anchorRow = m_endRow = at.row;
    m_anchorCol = m_endCol = at.col;
}

void TextBlockEditor::ExtendSelection(int row, int col)
{
    int r1 = 0, c1 = 0, r2 = 0, c2 = 0;
    const bool had = GetSelectionWhole(r1, c1, r2, c2) != 0;
    const int oldRow = m_endRow;
    m_endRow = row;
    m_endCol = col;
    // An end that has come back to the anchor selects nothing, so dragging back to the start
    // removes the selection.
    if (m_anchorRow != m_endRow || m_anchorCol != m_endCol)
        m_flags |= kHasSelection;
    else
        m_flags &= ~unsigned(kHasSelection);
    // The rows between the old and the new end, and the whole objects at
    // both ends.
    int low = std::min(oldRow, row), high = std::max(oldRow, row);
    if (had) {
        low = std::min(low, r1);
        high = std::max(high, r2);
    }
    if (GetSelectionWhole(r1, c1, r2, c2)) {
        low = std::min(low, r1);
        high = std::max(high, r2);
    }
    invalidateRows(low, high);
}

int TextBlockEditor::GetSelection(int& row1, int& col1, int& row2, int& col2) const
{
    if (!HasSelection())
        return 0;
    EditorCell a{m_anchorRow, m_anchorCol}, b{m_endRow, m_endCol};
    // The anchor stays where the selection began, so a selection made backwards has its end first.
    // Callers get the cells in reading order, with the second one excluded.
    if (b < a)
        std::swap(a, b);
    row1 = a.row;
    col1 = a.col;
    row2 = b.row;
    col2 = b.col;
    return 1;
}

// Widens the selection to whole dynamic objects, since these cannot be copied or deleted in part.
// If an object begins in column 5 and the selection in column 7, the answer starts at 5.
int TextBlockEditor::GetSelectionWhole(int& row1, int& col1, int& row2, int& col2) const
{
    if (!GetSelection(row1, col1, row2, col2) || !m_block)
        return 0;
    if (const DTxObject* o = m_block->ObjectAt(unsigned(row1), unsigned(col1)); o && !o->IsStaticText()) {
        row1 = int(o->GetRow());
        col1 = int(o->GetCol());
    }
    // The end is the cell after the selection: its last cell may lie in an
    // object too.
    unsigned lastRow = unsigned(row2), lastCol = unsigned(col2);
    // Steps back to the last cell really selected. If the selection ends at column 5, where an
    // object begins, the cell tested is 4 and the object stays out.
    m_block->AdvanceCell(lastRow, lastCol, -1);
    if (EditorCell{row1, col1} < EditorCell{int(lastRow), int(lastCol)} ||
        (int(lastRow) == row1 && int(lastCol) == col1)) {
        if (const DTxObject* o = m_block->ObjectAt(lastRow, lastCol); o && !o->IsStaticText()) {
            const EditorCell end{int(o->GetEndRow()), int(o->GetEndCol())};
            if (EditorCell{row2, col2} < end) {
                row2 = end.row;
                col2 = end.col;
            }
        }
    }
    return 1;
}

int TextBlockEditor::IsSelectedCell(int row, int col) const
{
    int r1 = 0, c1 = 0, r2 = 0, c2 = 0;
    if (!GetSelectionWhole(r1, c1, r2, c2))
        return 0;
    const EditorCell cell{row, col};
    // The start belongs to the selection, the end does not.
    return !(cell < EditorCell{r1, c1}) && cell < EditorCell{r2, c2} ? 1 : 0;
}

void TextBlockEditor::OnLButtonDown(int row, int col)
{
    if (m_mouseDragging)
        return;
    m_mouseDragging = true;
    m_mouseMoved = false;
    if (m_window && m_window->IsShiftDown()) {
        // With Shift held, the click extends the selection from the old caret or anchor instead of
        // starting anew.
        MoveCaret(row, col, 1);
        return;
    }
    MoveCaret(row, col, 0);
    // MoveCaret returns at once for a click on the caret's own cell and would leave the old
    // selection standing.
    ClearSelection();
}

void TextBlockEditor::OnMouseMove(int row, int col)
{
    if (!m_mouseDragging)
        return;
    m_mouseMoved = true;
    MoveCaret(row, col, 1);
}

void TextBlockEditor::OnLButtonUp(int row, int col)
{
    if (!m_mouseDragging)
        return;
    // Takes the selection to the cell of the release, in case no move was reported for it.
    MoveCaret(row, col, 1);
    m_mouseDragging = false;
}

// ----- editing

void TextBlockEditor::markModified()
{
    if (!m_block)
        return;
    m_block->SetModified(1);
    SetDocModified(1);
}

int TextBlockEditor::CanInsertHere()
{
    if (!m_block || !m_block->CanEdit())
        return 0;
    return m_block->CanInsertAt(unsigned(m_caretRow), unsigned(m_caretCol), false) ? 1 : 0;
}

// Writes one character in one of two ways: over the object at the caret in overwrite mode, or by
// insertion, which first removes a selection. Checks come before changes, so a refusal for lack of
// memory leaves the block as it was.
void TextBlockEditor::TypeChar(char c)
{
    if (!m_block || !m_block->CanEdit())
        return;
    const int width = int(m_block->GetBlockWidth());
    if (!HasSelection()) {
        int endRow = 0, endCol = 0;
        GetEndMark(endRow, endCol);
        const int limit = lineLimit();
        // At the very end of a full block nothing more goes in. With a selection the test is
        // skipped, since deleting it makes room.
        if (endRow > GetLastRow() || (endRow == GetLastRow() && limit > 0 && endCol == limit))
            return;
    }
    // A temporary object tells how many bytes the character takes in the current encoding.
    DTxStaticChar probe(c);
    probe.ComputeSize();
    const long size = probe.GetSize();
    if (width == 0) {
        const int limit = rowLimit();
        if (limit > 0 && limit < m_caretRow)
            return;
    }
    // The block calls move nextRow and nextCol on to the cell after the character, while row and
    // col keep the place of typing.
    const unsigned row = unsigned(m_caretRow), col = unsigned(m_caretCol);
    unsigned nextRow = row, nextCol = col;
    const bool lineBreak = c == '\x0D';
    const bool multiLanguage = DTextBlock::IsMultiLanguage();
    if (m_overwrite && !HasSelection() && m_block->ObjectAt(row, col)) {
        DTxObject* o = m_block->ObjectAt(row, col);
        if (!m_block->IsFreeOrStaticAt(row, col, true))
            return;
        long bytes = 0;
        // Writing over a single character costs only the difference of the sizes, which may be
        // negative; for other static text no extra bytes are counted.
        if (o->IsStaticChar())
            bytes = size - o->GetSize();
        if (!CheckBlockMemory(bytes))
            return;
        // In a multi-language block a line break is no character of its own, so typing it over a
        // cell writes a blank.
        if (!m_block->TypeChar(nextRow, nextCol, multiLanguage && lineBreak ? ' ' : c))
            return;
        // A line break or a change of row moves the text below as well; otherwise only the rest of
        // this row has to be drawn.
        if (lineBreak || nextRow != row)
            invalidateFromRow(int(row));
        else
            m_window ? m_window->InvalidateCells(int(row), int(col), int(row), GetLineLength()) : void();
    } else {
        // Tries to replace the selection inside one string object first. If that is not possible,
        // the code below deletes and inserts as usual.
        if (HasSelection() && multiLanguage && typeOverString(c, size))
            return;
        if (!m_block->CanInsertAt(row, col, true))
            return;
        // Asked before the selection is deleted, so that a refusal does not cost the user the
        // selected text.
        if (!CheckBlockMemory(size + m_block->SizeToPrepare(row, col)))
            return;
        if (HasSelection()) {
            DeleteSelection();
            // The deletion has moved the caret to the start of the former selection, which is
            // where the character goes.
            nextRow = unsigned(m_caretRow);
            nextCol = unsigned(m_caretCol);
        }
        const unsigned at = nextRow;
        if (multiLanguage && lineBreak) {
            // Breaks the row by moving what follows. With the caret at (2, 7) the shift is one row
            // down and 7 columns back, so the cell at (2, 9) lands at (3, 2).
            m_block->ShiftCells(nextRow, nextCol, 1, -int(nextCol));
            ++nextRow;
            nextCol = 0;
        } else if (!m_block->InsertStaticChar(nextRow, nextCol, c)) {
            return;
        }
        if (lineBreak || nextRow != at)
            invalidateFromRow(int(at));
        else if (m_window)
            m_window->InvalidateCells(int(at), 0, int(at), GetLineLength());
        markModified();
        MoveCaret(int(nextRow), int(nextCol), 0);
        UpdateVertScrollBar();
        WarnTooManyRows();
        return;
    }
    markModified();
    MoveCaret(int(nextRow), int(nextCol), 0);
    UpdateVertScrollBar();
}

// Returns false when it has changed nothing, which sends TypeChar on to deleting and inserting.
bool TextBlockEditor::typeOverString(char c, long size)
{
    int r1 = 0, c1 = 0, r2 = 0, c2 = 0;
    if (!GetSelectionWhole(r1, c1, r2, c2))
        return false;
    int endRow = 0, endCol = 0;
    GetEndMark(endRow, endCol);
    if (EditorCell{endRow, endCol} < EditorCell{r2, c2}) {
        r2 = endRow;
        c2 = endCol;
    }
    unsigned row = unsigned(r1), col = unsigned(c1);
    if (!CheckBlockMemory(size) || !m_block->TypeOverInString(row, col, unsigned(r2), unsigned(c2), c))
        return false;
    invalidateRows(r1, r2);
    // The flag goes once the block has changed, before MoveCaret can clear the selection: the old
    // cells no longer describe the text.
    m_flags &= ~unsigned(kHasSelection);
    invalidateFromRow(r1);
    markModified();
    m_caretRow = -1;
    MoveCaret(int(row), int(col), 0);
    UpdateVertScrollBar();
    return true;
}

void TextBlockEditor::Delete()
{
    if (!m_block || !m_block->CanEdit())
        return;
    if (HasSelection()) {
        DeleteSelection();
        return;
    }
    unsigned row = unsigned(m_caretRow), col = unsigned(m_caretCol);
    if (!m_block->DeleteChar(row, col))
        return;
    markModified();
    // The block may hand back a cell on an earlier row than the caret's, so drawing starts at the
    // upper one of the two.
    invalidateFromRow(std::min(m_caretRow, int(row)));
    m_caretRow = -1; // the returned cell is always taken
    MoveCaret(int(row), int(col), 0);
    UpdateVertScrollBar();
}

void TextBlockEditor::Backspace()
{
    if (!m_block || (m_caretRow == 0 && m_caretCol == 0))
        return;
    // The selection is only dropped, not deleted. Delete below then removes the single character
    // or object before the caret.
    ClearSelection();
    const int width = int(m_block->GetBlockWidth());
    if (m_caretCol > 0)
        MoveCaret(m_caretRow, m_caretCol - 1, 0);
    else
        MoveCaret(m_caretRow - 1, width > 0 ? width - 1 : int(m_block->GetRowEndCol(unsigned(m_caretRow - 1))), 0);
    Delete();
}

void TextBlockEditor::DeleteSelection()
{
    int r1 = 0, c1 = 0, r2 = 0, c2 = 0;
    if (!m_block || !GetSelectionWhole(r1, c1, r2, c2))
        return;
    int endRow = 0, endCol = 0;
    GetEndMark(endRow, endCol);
    // Selected cells behind the end of the text hold nothing to delete, so the range stops at the
    // end mark.
    if (EditorCell{endRow, endCol} < EditorCell{r2, c2}) {
        r2 = endRow;
        c2 = endCol;
    }
    // The rows are noted while the selection can still be read; afterwards its cells may be gone.
    invalidateRows(r1, r2);
    m_flags &= ~unsigned(kHasSelection);
    unsigned startRow = unsigned(r1), startCol = unsigned(c1), stopRow = unsigned(r2), stopCol = unsigned(c2);
    // A range that is empty after the cut changes nothing, so the document is not marked modified
    // for it.
    if (EditorCell{r1, c1} < EditorCell{r2, c2}) {
        m_block->DeleteRange(startRow, startCol, stopRow, stopCol);
        markModified();
    }
    invalidateFromRow(int(startRow));
    m_caretRow = -1;
    MoveCaret(int(startRow), int(startCol), 0);
    UpdateVertScrollBar();
}

// Places the new object at the remembered cell: 1 when placed, 0 when the block refuses it and -1
// when the size question does. CreateObject shows its row warning for 0 and 1 only.
int TextBlockEditor::placePending()
{
    DTxObject* object = m_newObject;
    if (!object || !m_block)
        return 0;
    unsigned row = unsigned(m_insertRow), col = unsigned(m_insertCol);
    // Parent and position are set before the size is computed for the memory check.
    object->SetParent(m_block);
    object->SetRow(row);
    object->SetCol(col);
    object->ComputeSize();
    if (!CheckBlockMemory(object->GetSize() + m_block->SizeToPrepare(row, col)))
        return -1;
    if (!m_block->InsertObjectAt(row, col, object))
        return 0;
    // From here the block owns the object, and neither CreateObject nor the destructor deletes it.
    m_placed = true;
    m_newPending = false;
    // A later OK compares with this length to see whether the object has changed since it was
    // placed.
    m_lengthBefore = int(object->GetLength());
    markModified();
    UpdateVertScrollBar();
    invalidateFromRow(m_insertRow);
    m_caretRow = -1;
    MoveCaret(int(row), int(col), 0);
    return 1;
}

// Creates an object of the kind, lets the user fill in its properties and inserts it at the caret.
// An Apply in the dialog may already place it through OnObjectApplied, so the code after
// EditProperties has to deal with both states.
int TextBlockEditor::CreateObject(int kind)
{
    if (!m_block || !m_block->CanEdit())
        return 0;
    if (const int limit = GetMaxDynamicObjects(); limit > 0 && m_block->CountDynamicObjects() >= limit) {
        showTooManyObjects();
        return 0;
    }
    if (m_block->GetBlockWidth() == 0 && rowLimit() > 0 && rowLimit() < m_caretRow)
        return 0;
    if (!CanInsertHere())
        return 0;
    std::unique_ptr<DBase> made = CreateObjectByTypeId(kind);
    auto* object = dynamic_cast<DTxObject*>(made.get());
    if (!object)
        return 0;
    // Released only once the cast has succeeded; before that a wrong type is still freed by the
    // pointer. From here the object goes to the block or is deleted at the end.
    made.release();
    ClearSelection();
    object->SetParent(m_block);
    object->SetEditor(this);
    object->SetRow(unsigned(m_caretRow));
    object->SetCol(unsigned(m_caretCol));
    m_newObject = object;
    m_newPending = true;
    m_placed = false;
    // The cell is remembered because the object may be placed later, from within the dialog.
    m_insertRow = m_caretRow;
    m_insertCol = m_caretCol;
    m_lengthBefore = int(object->GetLength());
    const int ok = object->EditProperties(1);
    // An object placed by an Apply stays in the block even when the dialog is then cancelled, and
    // it counts as created.
    int placed = m_placed ? 1 : 0;
    if (ok && m_placed && int(object->GetLength()) != m_lengthBefore) {
        // Placed by an Apply, then changed again before OK.
        OnObjectApplied(m_lengthBefore, object);
    } else if (ok && !m_placed) {
        // A refusal by the block still warns; one by the size question not.
        placed = placePending();
        if (placed >= 0)
            WarnTooManyRows();
    }
    // The link to the editor lasts only as long as the dialog, as the object may outlive this
    // editor.
    object->SetEditor(nullptr);
    if (placed <= 0 && !m_placed)
        delete object;
    m_newObject = nullptr;
    m_newPending = false;
    m_placed = false;
    return placed > 0 ? 1 : 0;
}

int TextBlockEditor::OnObjectApplied(int oldLength, DTxObject* object)
{
    if (!m_block)
        return 0;
    DTxObject* target = m_newObject && m_newPending ? m_newObject : object;
    // The first Apply for a new object places it; one for an object already in the block goes on
    // below.
    if (m_newObject && m_newPending) {
        const int placed = placePending();
        if (placed <= 0)
            return 0;
        WarnTooManyRows();
        return 1;
    }
    if (!target)
        return 0;
    target->SetModified(1);
    markModified();
    // The objects behind it on its row move by the change of its length;
    // an OK after this Apply measures from here.
    const int length = int(target->GetLength());
    // An object at column 10 that grows from length 3 to 5 pushes the cells from column 11 on by
    // 2; a shorter one pulls them back.
    if (length != oldLength)
        m_block->ShiftCells(target->GetRow(), target->GetCol() + 1, 0, length - oldLength);
    m_lengthBefore = length;
    invalidateFromRow(int(target->GetRow()));
    UpdateVertScrollBar();
    return 1;
}

int TextBlockEditor::ApplyFromSheet(TextBlockEditor* editor, DTxObject* object, int savedLength)
{
    return editor ? editor->OnObjectApplied(savedLength, object) : 0;
}

void TextBlockEditor::EditObjectAt(int row, int col)
{
    if (!m_block || row < 0 || col < 0)
        return;
    DTxObject* object = m_block->ObjectAt(unsigned(row), unsigned(col));
    // Static text is edited in place and the end mark is no content, so neither opens a dialog.
    if (!object || object->IsStaticText() || object->IsEndOfBlock())
        return;
    // An Apply in the sheet corrects the row and moves m_lengthBefore on.
    m_lengthBefore = int(object->GetLength());
    object->SetEditor(this);
    const int ok = object->EditProperties(0);
    object->SetEditor(nullptr);
    // If an Apply has already corrected the row, the lengths agree here and redrawing is enough;
    // shifting again would move the row twice.
    if (ok && int(object->GetLength()) != m_lengthBefore)
        OnObjectApplied(m_lengthBefore, object);
    else if (ok)
        invalidateFromRow(int(object->GetRow()));
}

// ----- clipboard

std::unique_ptr<DTextBlock> TextBlockEditor::CopySelectionContainer()
{
    int r1 = 0, c1 = 0, r2 = 0, c2 = 0;
    if (!m_block || !GetSelectionWhole(r1, c1, r2, c2))
        return nullptr;
    // The copies go out of the program with their texts and refer to the
    // block's library entries: they make no entries of their own.
    LangCopyModeScope share(m_project, CLangTool::COPY_KEEP_INDEX);
    // The range covers dynamic objects whole, as GetSelectionWhole has widened it. The caller owns
    // the copy.
    return std::unique_ptr<DTextBlock>(m_block->CopyRange(unsigned(r1), unsigned(c1), unsigned(r2), unsigned(c2)));
}

int TextBlockEditor::Copy()
{
    std::unique_ptr<DTextBlock> copy = CopySelectionContainer();
    return copy && WriteClipboardPayload(static_cast<DContainer*>(copy.get())) ? 1 : 0;
}

int TextBlockEditor::Cut()
{
    if (!m_block || !m_block->CanEdit())
        return 0;
    if (m_window)
        m_window->InvalidateAll();
    // Deletes only after the copy has reached the clipboard, so a failure loses nothing. Without a
    // selection Copy gives 0 and the character at the caret stays.
    if (!Copy())
        return 0;
    Delete();
    if (m_window)
        m_window->InvalidateAll();
    return 1;
}

int TextBlockEditor::InsertContainer(DTextBlock* container)
{
    if (!m_block || !container || !m_block->CanEdit())
        return 0;
    // A limit of 0 means none. With a limit of 32, 30 objects in the block and 5 in the container
    // are refused as a whole before anything changes.
    if (const int limit = GetMaxDynamicObjects();
        limit > 0 && container->CountDynamicObjects() + m_block->CountDynamicObjects() > limit) {
        showTooManyObjects();
        return 0;
    }
    Terminal* terminal = GetTerminal();
    TObject* encoder = terminal ? terminal->GetEncoder(kKindTextBlock) : nullptr;
    // The container's size includes that of an empty block, which the target already has, so it is
    // taken off the bytes to be added.
    const long empty = encoder ? encoder->GetSize(nullptr) : 0;
    if (!CheckBlockMemory(long(container->GetSize()) - empty)) {
        WarnTooManyRows();
        return 0;
    }
    int r1 = 0, c1 = 0, r2 = 0, c2 = 0;
    // The selection gives way only after the limit and memory checks have passed.
    if (GetSelectionWhole(r1, c1, r2, c2))
        DeleteSelection();
    // Read after the deletion, which may have moved the caret. PasteBlock returns the cell behind
    // the pasted text in the same variables.
    unsigned row = unsigned(m_caretRow), col = unsigned(m_caretCol);
    const int first = m_caretRow;
    // Each object takes over the library entries of the one it copies,
    // which goes with the container.
    LangCopyModeScope takeOver(m_project, CLangTool::COPY_KEEP_INDEX);
    const bool ok = m_block->PasteBlock(row, col, container);
    if (ok) {
        markModified();
        m_caretRow = -1;
        MoveCaret(int(row), int(col), 0);
    }
    // Runs even when the paste failed, because a selection may have been deleted before it.
    invalidateFromRow(first);
    UpdateVertScrollBar();
    WarnTooManyRows();
    return ok ? 1 : 0;
}

int TextBlockEditor::Paste()
{
    if (!m_block || !m_block->CanEdit())
        return 0;
    std::unique_ptr<DBase> made(m_block->CreateSameType());
    auto* container = dynamic_cast<DTextBlock*>(made.get());
    if (!container)
        return 0;
    int done = 0;
    if (ReadClipboardPayload(static_cast<DContainer*>(container))) {
        // Objects the block cannot hold go first, so they count neither against the object limit
        // nor in the memory check.
        container->RemoveUnsupported(1);
        done = InsertContainer(container);
    }
    if (m_window)
        m_window->InvalidateAll();
    UpdateVertScrollBar();
    return done;
}

// ----- view

void TextBlockEditor::invalidateRows(int row1, int row2)
{
    if (m_window)
        m_window->InvalidateCells(row1, 0, row2, GetLineLength());
}

void TextBlockEditor::invalidateFromRow(int row)
{
    // A last row of -1 asks for everything from this row down.
    if (m_window)
        m_window->InvalidateCells(row, 0, -1, GetLineLength());
}

void TextBlockEditor::OnSize(int rows, int cols)
{
    // At least one row and column, so that paging still moves and the scroll sums stay sensible in
    // a tiny window.
    m_visibleRows = std::max(1, rows);
    m_visibleCols = std::max(1, cols);
    UpdateScrollBars();
}

void TextBlockEditor::SetScrollPosition(int row, int col)
{
    row = std::max(0, row);
    col = std::max(0, col);
    // Returns before the caret is hidden, so that HideCaret and ShowCaret stay in pairs.
    if (row == m_firstRow && col == m_firstCol)
        return;
    if (m_window)
        m_window->HideCaret();
    const bool rowChanged = row != m_firstRow, colChanged = col != m_firstCol;
    m_firstRow = row;
    m_firstCol = col;
    if (m_block)
        m_block->SetSearchHintA(unsigned(row), unsigned(col));
    if (colChanged)
        UpdateHorzScrollBar();
    if (rowChanged)
        UpdateVertScrollBar();
    if (m_window) {
        // The bars are up to date before the redraw, and the caret comes back only after the cells
        // have been drawn at once.
        m_window->InvalidateAll();
        m_window->UpdateWindowNow();
        m_window->ShowCaret();
    }
}

void TextBlockEditor::ScrollCaretIntoView()
{
    int row = m_firstRow, col = m_firstCol;
    // Scrolls just far enough: with 20 rows visible from row 0 and the caret on row 25, the first
    // row becomes 25 - 20 + 1 = 6.
    if (m_caretRow >= m_firstRow + m_visibleRows)
        row = m_caretRow - m_visibleRows + 1;
    else if (m_caretRow < m_firstRow)
        row = m_caretRow;
    if (m_caretCol >= m_firstCol + m_visibleCols)
        col = m_caretCol - m_visibleCols + 1;
    else if (m_caretCol < m_firstCol)
        col = m_caretCol;
    int width = m_block ? int(m_block->GetBlockWidth()) : 0;
    if (width == 0)
        width = lineLimit();
    // A line that fits into the window is shown from column 0. For a longer one the scroll stops
    // one column past the line, leaving the caret a cell behind the last character: 80 columns
    // with 30 visible give at most 51.
    if (col < 0 || (width != 0 && width < m_visibleCols - 1))
        col = 0;
    else
        col = std::min(col, std::max(0, GetLineLength() + 1 - m_visibleCols));
    SetScrollPosition(row, col);
}

void TextBlockEditor::ScrollUp(int count) { SetScrollPosition(std::max(0, m_firstRow - count), m_firstCol); }

void TextBlockEditor::ScrollLeft(int count) { SetScrollPosition(m_firstRow, std::max(0, m_firstCol - count)); }

void TextBlockEditor::ScrollRight(int count)
{
    const int most = std::max(0, GetLineLength() - m_visibleCols);
    SetScrollPosition(m_firstRow, std::min(most, m_firstCol + count));
}

void TextBlockEditor::ScrollDown(int count)
{
    int endRow = 0, endCol = 0;
    GetEndMark(endRow, endCol);
    // Leaves one empty row below the text: with the end on row 49 and 20 rows visible the first
    // row is at most 31, which shows rows 31 to 50.
    const int most = std::max(0, endRow + 1 - m_visibleRows + 1);
    SetScrollPosition(std::min(most, m_firstRow + count), m_firstCol);
}

void TextBlockEditor::OnScroll(int bar, int code, int pos)
{
    const bool vertical = bar == SB_VERT;
    int& busy = vertical ? m_vScrollBusy : m_hScrollBusy;
    // While the counter is above 0 a bar may move but is neither shown nor hidden; such a wish
    // waits for ApplyPendingScrollBars.
    ++busy;
    const int visible = vertical ? m_visibleRows : m_visibleCols;
    // A line step is a tenth of the window and at least 1, so 25 visible rows scroll by 2.
    const int line = std::max(1, visible / 10);
    auto back = [&](int n) { vertical ? ScrollUp(n) : ScrollLeft(n); };
    auto forward = [&](int n) { vertical ? ScrollDown(n) : ScrollRight(n); };
    switch (code) {
    case SB_LINEUP:
        back(line);
        break;
    case SB_LINEDOWN:
        forward(line);
        break;
    case SB_PAGEUP:
        back(visible);
        break;
    case SB_PAGEDOWN:
        forward(visible);
        break;
    case SB_TOP:
        // A step this large is cut to the first position by ScrollUp or ScrollLeft, and SB_BOTTOM
        // relies on the limits of the forward calls in the same way.
        back(1 << 20);
        break;
    case SB_BOTTOM:
        forward(1 << 20);
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        if (vertical)
            SetScrollPosition(pos, m_firstCol);
        else
            SetScrollPosition(m_firstRow, pos);
        break;
    default:
        break;
    }
    --busy;
}

void TextBlockEditor::UpdateHorzScrollBar()
{
    if (!m_window)
        return;
    const int most = GetLineLength() - m_visibleCols;
    // A window already scrolled sideways keeps its bar even if the line would fit now, so the user
    // can get back.
    const int show = m_firstCol > 0 || most > 0 ? 1 : 0;
    if (m_hScrollBusy && show != m_hScrollShown) {
        m_hScrollWanted = show;
        return;
    }
    m_hScrollShown = show;
    m_window->SetScrollBar(SB_HORZ, show, std::max(1, most), m_firstCol);
}

void TextBlockEditor::UpdateVertScrollBar()
{
    if (!m_window)
        return;
    int endRow = 0, endCol = 0;
    GetEndMark(endRow, endCol);
    TOTextBlock* e = textEditorEncoder();
    // Without an encoder scrolling counts as allowed. Where it is not, the bar appears only if the
    // view is already scrolled.
    const bool scrolls = !e || e->AllowsScrolling();
    const int most = endRow + 1 - m_visibleRows;
    const int show = m_firstRow > 0 || (scrolls && most > 0) ? 1 : 0;
    // Showing or hiding the bar is put off during a scroll. An unchanged state falls through and
    // just gets the new range and position.
    if (m_vScrollBusy && show != m_vScrollShown) {
        m_vScrollWanted = show;
        return;
    }
    m_vScrollShown = show;
    m_window->SetScrollBar(SB_VERT, show, std::max(1, most), m_firstRow);
}

void TextBlockEditor::UpdateScrollBars()
{
    UpdateHorzScrollBar();
    UpdateVertScrollBar();
}

// A wanted state of -1 means nothing waits. The stored state is not applied itself: the update
// works it out anew, as the text may have changed since.
void TextBlockEditor::ApplyPendingScrollBars()
{
    if (m_hScrollWanted >= 0) {
        m_hScrollWanted = -1;
        UpdateHorzScrollBar();
    }
    if (m_vScrollWanted >= 0) {
        m_vScrollWanted = -1;
        UpdateVertScrollBar();
    }
}

// Draws the cells of a rectangle, both ends included, cut to the block's width and to the screen
// where the window asks for it. Each row is put together as text first and then drawn in runs.
void TextBlockEditor::DrawCells(int row1, int col1, int row2, int col2)
{
    if (!m_block || !m_window)
        return;
    int lastCol = col2;
    if (const int width = int(m_block->GetBlockWidth()); width > 0)
        lastCol = std::min(lastCol, width - 1);
    int screenRows = 0, screenCols = 0;
    if (m_window->LimitsToScreen(screenRows, screenCols)) {
        row2 = std::min(row2, m_firstRow + screenRows - 1);
        lastCol = std::min(lastCol, m_firstCol + screenCols - 1);
    }
    if (lastCol < col1 || row2 < row1)
        return;
    const unsigned n = unsigned(lastCol - col1 + 1);
    std::string cells;
    // The dynamic objects drawn, told once each to an open cross-reference
    // or test view.
    std::vector<DTxObject*> drawn;
    for (int row = std::max(0, row1); row <= row2; ++row) {
        // Every object that meets the row puts its characters into it;
        // the rest stays blank.
        cells.assign(n, ' ');
        POSITION p = nullptr;
        for (DBase* child = m_block->GetFirst(p); child; child = m_block->GetNext(p)) {
            auto* o = dynamic_cast<DTxObject*>(child);
            if (!o || o->IsEndOfBlock())
                continue;
            // Ends the search at the first object below the row, which relies on the block keeping
            // its objects in row order.
            if (int(o->GetRow()) > row)
                break;
            // An object from an earlier row is still drawn if it reaches this one, so the search
            // has to begin at the first object.
            if (int(o->GetEndRow()) < row)
                continue;
            o->GetRowCells(cells.data(), unsigned(row), unsigned(col1), unsigned(lastCol));
            // An object spanning several rows is met once per row but goes into the list once.
            if (!o->IsStaticText() && std::find(drawn.begin(), drawn.end(), o) == drawn.end())
                drawn.push_back(o);
        }
        // A run of cells is drawn at once up to a border of the selection.
        int start = 0;
        while (start < int(n)) {
            // With cells 3 to 5 of ten selected, the row is drawn in three runs: 0 to 2, 3 to 5
            // inverted, and 6 to 9.
            const int inverted = IsSelectedCell(row, col1 + start);
            int stop = start + 1;
            while (stop < int(n) && IsSelectedCell(row, col1 + stop) == inverted)
                ++stop;
            m_window->DrawCellString(row, col1 + start, cells.data() + start, stop - start, inverted);
            start = stop;
        }
    }
    // The reference views are told after the rows are finished, not in the middle of drawing.
    for (DTxObject* o : drawn)
        GetShellServices().AnnounceToReferenceViews(kTextEditorHintObjectChanged, o);
}
