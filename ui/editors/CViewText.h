#pragma once
// The window in which one text block is edited: the block's character
// cells in the terminal's own font at a zoom of 1 to 8, in the block's
// colours, with the caret and the selection. It hands the editing engine
// the keys, the mouse cells, the scroll bars and the commands (the text
// objects, the clipboard in the program's format and as plain text, zoom,
// colours) and follows the document's update hints.

#include "ui/editors/CViewBlockEditor.h"
#include "ui/editors/TextBlockEditor.h"

#include <memory>
#include <string>
#include <vector>

class CTextFont;
class DTextBlock;
class TDisplay;
class Terminal;
class TerminalPainter;

class CViewText : public CViewBlockEditor, public TextEditorWindow {
    DECLARE_DYNCREATE(CViewText)
public:
    enum { kMinZoom = 1, kMaxZoom = 8, kLeftMargin = 8 };

    CViewText();
    ~CViewText() override;

    TextBlockEditor& GetEditor() { return *m_editor; }
    int GetZoom() const { return m_zoom; }
    void SetZoom(int zoom);
    int GetCellWidth() const;
    int GetCellHeight() const;
    // Window pixels of a cell's top-left corner, and the cell of a point.
    CPoint CellToPoint(int row, int col) const;
    void PointToCell(CPoint point, int& row, int& col) const;
    // The terminal's front panel around the cells: shown when the project
    // asks for it, the model has one and the block is no report block.
    TerminalPainter* GetPanel() const;
    // The rows and columns of the terminal screen the block is shown on.
    void GetScreenSize(int& rows, int& cols) const;
    // The block's screen size changed: the cells are laid out anew on the
    // screen it now has and painted again.
    void RebuildScreen();
    // The frame takes the size of the block's screen at the zoom.
    void FitFrame() { sizeFrameToBlock(); }
    // "row, col" of the caret, counted from 1, as the status bar shows it.
    CString GetCaretPositionText() const;
    void ShowCaretPosition();
    // The colour buttons of the text palette into the block and back.
    void SetForegroundFromButton();
    void SetBackgroundFromButton();
    void SetColorButtons();
    // A character of the OEM character table, typed without conversion.
    void InsertTableChar(char c);
    // The terminal and display of the view's own project (the current
    // ones when it has none).
    Terminal* GetViewTerminal() const;
    TDisplay* GetDisplay() const;
    // The clipboard's plain text into the block at the caret; 1 when it
    // went in.
    int PasteText(const char* oemText);
    // The static strings a pasted text goes in as, in order: CR LF made one
    // line break, what the block cannot show (a '#' on a display that is
    // not graphic) made '?', cut into strings of at most 199 characters.
    static std::vector<std::string> CutPastedText(const char* oemText, bool graphicDisplay);
    // The copied rows as plain text (OEM page), each row ended by CR LF.
    static CString GetContainerText(DTextBlock* container);
    // The other open projects compared with this one: the differences
    // with the first one that differs are listed.
    void CompareWithOtherProjects();

    // CViewBlockEditor
    CString GetTitleText() const override;
    void SetBlock(DBlock* block) override;
    DBlock* GetBlock() const override;
    int AddSelectionIOReferences(IORefRange* range) override;
    int GetToolTipText(CPoint point, CRect& tool, CString& text, int& objectId) override;

    void OnInitialUpdate() override;
    void OnDraw(CDC* dc) override;
    void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnLButtonDblClk(UINT flags, CPoint point) override;
    void OnKeyDown(UINT key, UINT repeat, UINT flags) override;
    void OnChar(UINT ch, UINT repeat, UINT flags) override;
    void OnHScroll(UINT code, UINT pos, CWnd* scrollBar) override;
    void OnVScroll(UINT code, UINT pos, CWnd* scrollBar) override;
    BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
    void OnDestroy() override;

    // TextEditorWindow
    void InvalidateCells(int row1, int col1, int row2, int col2) override;
    void InvalidateAll() override;
    void UpdateWindowNow() override;
    void SetScrollBar(int bar, int show, int max, int pos) override;
    void PlaceCaret() override;
    void HideCaret() override;
    void ShowCaret() override;
    void DrawCellString(int row, int col, const char* text, int count, int inverted) override;
    void DrawCellChar(int row, int col, char c, int inverted) override { DrawCellString(row, col, &c, 1, inverted); }
    int LimitsToScreen(int& rows, int& cols) override;
    int IsShiftDown() override;
    CView* GetSenderView() override { return this; }

private:
    void loadCellFont();
    void registerCommands();
    void sizeFrameToBlock();
    void drawMargins(CDC* dc);
    // Where each terminal screen of an unwrapped block ends.
    void drawPageLines(CDC* dc);
    // The panel's left and top margins in terminal pixels (0 without it).
    int panelLeft() const;
    int panelTop() const;
    // The cells' area of the window: with the panel the display's.
    CRect textArea() const;
    CRect caretRect() const;
    int displayColors() const;
    int terminalHasKind(int kind) const;
    void onMouseMove(UINT flags, CPoint point);
    void pasteClipboard();
    void copyAsText();

    std::unique_ptr<TextBlockEditor> m_editor;
    DTextBlock* m_block = nullptr;
    CTextFont* m_cellFont = nullptr;
    int m_zoom = 1;
    CDC* m_drawDC = nullptr;
    int m_caretHideCount = 0;
    int m_sizeNesting = 0;
    UINT m_mouseFlags = 0;
    HCURSOR m_ibeam = nullptr;
    HCURSOR m_arrow = nullptr;
};
