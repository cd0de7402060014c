#pragma once
// The display context through which a graphic block is drawn the way the
// terminal shows it. For one drawing pass (Begin to End) it holds a device
// context and an off-screen colour screen of the terminal display's size
// in the block's background colour; the object drawing of the screen
// objects and the rendering draw into that screen through the screen
// facade, and the context copies the changed area to the window, magnified
// by an integer zoom. It also maps window pixels to terminal pixels and
// back.
//
// Three owners use it: the graphic block view (with its editing engine
// attached), the editing engine (which moves the scroll origin), and a
// block that renders its picture (a temporary context without a window).

#include "platform/base/Dib.h"
#include "platform/ui/Gdi.h"
#include "render/DibUtilities.h"
#include "render/ScreenFacade.h"

#include <memory>
#include <vector>

class CPen;
class CBrush;
class CViewBlockEditor;
class ColorScreen;
class DBlock;
class DBlockContainer;
class DGrObject;
class DProject;

// What the context asks of an attached graphic editing engine.
class ScreenContextEditor {
public:
    virtual ~ScreenContextEditor() = default;
    // Draws the objects in the terminal rectangle; the flag is the
    // engine's own.
    virtual void DrawRect(const CRect& rect, int flag) = 0;
    // The block the engine edits.
    virtual DBlock* GetEditedBlock() = 0;
    // The interaction state, 0 idle.
    virtual int GetState() = 0;
    virtual void SetState(int state) = 0;
};

class CScreenContext : public ScreenContext {
public:
    CScreenContext();
    ~CScreenContext() override;
    CScreenContext(const CScreenContext&) = delete;
    CScreenContext& operator=(const CScreenContext&) = delete;

    // Back to the start values (zoom 1, margins 1, scroll 0, nothing
    // attached).
    void Init();
    // Stores the four pointers (none is owned); answers 1.
    int Attach(CViewBlockEditor* view, DProject* project, DBlock* block, ScreenContextEditor* editor);

    // The display of the project's terminal model; 1 without a project.
    int GetScreenWidth() const;
    int GetScreenHeight() const;

    int TerminalToWindowX(int x) const { return (x - m_scrollX) * m_zoomX + m_marginLeft; }
    int TerminalToWindowY(int y) const { return (y - m_scrollY) * m_zoomY + m_marginTop; }
    // Truncating towards zero: up to zoom - 1 pixels before the margin
    // still map to the scroll origin.
    int WindowToTerminalX(int x) const { return (x - m_marginLeft) / m_zoomX + m_scrollX; }
    int WindowToTerminalY(int y) const { return (y - m_marginTop) / m_zoomY + m_scrollY; }
    CPoint TerminalToWindowPoint(CPoint p) const { return {TerminalToWindowX(p.x), TerminalToWindowY(p.y)}; }
    CPoint WindowToTerminalPoint(CPoint p) const { return {WindowToTerminalX(p.x), WindowToTerminalY(p.y)}; }
    // Inclusive rectangles: each terminal pixel covers zoom x zoom window
    // pixels.
    CRect TerminalToWindowRect(const CRect& r) const;
    CRect WindowToTerminalRect(const CRect& r) const;

    // Opens a drawing pass: 1 with a token for End, or 1 with a null token
    // when a pass is already open (its End then does nothing), 0 when no DC
    // or screen can be had. With useCallerDC the caller has stored its DC
    // (SetDC) first; otherwise the context takes the view's.
    int Begin(void*& token, int useCallerDC);
    void End(void* token, int useCallerDC);
    CDC* GetDC() const { return m_dc; }
    void SetDC(CDC* dc) { m_dc = dc; }

    // Copies a terminal rectangle of the screen (null: its changed area) to
    // the window, clamped to the display; the changed area is emptied.
    void Flush(const CRect* rect = nullptr);
    // Redraws everything in the terminal rectangle into the screen.
    void RedrawRect(const CRect& rect, int flag);
    // A new bitmap of the terminal rectangle of the block, or null.
    Dib RenderToDib(int x, int y, int width, int height, int flag);
    // Draws a bitmap onto the screen only when it fits wholly, leaving out
    // the transparent index.
    void DrawBitmapTransparent(int x, int y, int width, int height, const Dib& bits, int transparent);
    // The pixel hook without a screen: drawing outside a pass does nothing.
    void DrawPixelDirect(int x, int y, int color);

    ColorScreen* GetScreen() override { return m_screen.get(); }

    // The code page of the terminal's fonts for a project character set.
    static int CodePageOfCharacterSet(int characterSet);

    // The picture of a block of the current project as the terminal shows
    // it: the display's size, or null.
    static Dib RenderBlock(DBlock* block);

    // Every picture of a block (the editor, a part of it, the print-out)
    // layers its objects the one way. The head of a block's list lies on
    // top: the objects that meet the terminal rectangle, back to front,
    // run from the tail to the head.
    static void CollectBackToFront(DBlock* block, const CRect& rect, std::vector<DGrObject*>& out);
    // The block shown beneath the block (its preload block), when the
    // block has one set, the model supports it, it is shown and it exists.
    static DBlock* FindPreloadBlock(DBlock* block, DBlockContainer* blocks, bool shown);
    // Draws the preload block's objects and then the block's own, each
    // list back to front. A model that draws static parts first draws all
    // static parts, then all dynamic ones; another draws each object whole.
    static void DrawLayered(const std::vector<DGrObject*>& preload, const std::vector<DGrObject*>& own);

    void SetZoom(int x, int y);
    int GetZoomX() const { return m_zoomX; }
    int GetZoomY() const { return m_zoomY; }
    void SetMargins(int left, int top, int right, int bottom);
    int GetMarginLeft() const { return m_marginLeft; }
    int GetMarginTop() const { return m_marginTop; }
    int GetMarginRight() const { return m_marginRight; }
    int GetMarginBottom() const { return m_marginBottom; }
    void SetScroll(int x, int y);
    int GetScrollX() const { return m_scrollX; }
    int GetScrollY() const { return m_scrollY; }
    CViewBlockEditor* GetView() const { return m_view; }
    DProject* GetProject() const { return m_project; }
    DBlock* GetBlock() const { return m_block; }
    ScreenContextEditor* GetEditor() const { return m_editor; }

private:
    void RedrawBlock(const CRect& rect);

    CViewBlockEditor* m_view = nullptr;
    CDC* m_dc = nullptr;
    std::unique_ptr<ColorScreen> m_screen;
    ScreenContextEditor* m_editor = nullptr;
    int m_zoomX = 1, m_zoomY = 1;
    int m_marginLeft = 1, m_marginTop = 1;
    int m_marginRight = 1, m_marginBottom = 1;
    int m_scrollX = 0, m_scrollY = 0;
    DProject* m_project = nullptr;
    DBlock* m_block = nullptr;
    CPen* m_savedPen = nullptr;
    CBrush* m_savedBrush = nullptr;
    std::unique_ptr<DibPalette> m_terminalPalette;
    // The DC taken from the view for a pass without the caller's.
    std::unique_ptr<CDC> m_ownDC;
    CPen m_blackPen;
    CBrush m_blackBrush;
};
