/*
 * Runs drawing passes for a block: Begin picks a DC and creates a colour screen, RedrawRect lets
 * the attached engine or RedrawBlock draw into it, and Flush paints the changed area to the DC
 * before End drops both. While a pass is open, the facade's global colour screen and context point
 * at this object; End and the destructor take them back only if they still do. Begin calls may
 * nest: the inner one gets a null token, so the outer End alone closes the pass. RenderToDib uses
 * the same pass but crops a bitmap out of the screen instead of painting it.
 */
#include "ui/editors/CScreenContext.h"

#include "encoders/TOKeyField.h"
#include "platform/ui/Window.h"
#include "project/CLangTool.h"
#include "project/DBlock.h"
#include "project/DBlockContainer.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/Globals.h"
#include "render/RenderModel.h"
#include "render/TerminalScreen.h"
#include "screenobjects/DGrObject.h"
#include "terminals/Hardware.h"
#include "terminals/Terminal.h"
#include "ui/editors/CViewBlockEditor.h"

#include <algorithm>
#include <vector>

namespace {

// Null without a terminal; the size getters then fall back to 1.
TDisplay* ScreenContextDisplay()
{
    Terminal* terminal = GetTerminal();
    return terminal ? terminal->GetDisplay() : nullptr;
}

// Does nothing when the terminal has no key field encoder of this type or the block has no key
// field, so callers need no check of their own.
void ScreenContextDrawKeyField(DBlock* block)
{
    Terminal* terminal = GetTerminal();
    auto* encoder = terminal ? dynamic_cast<TOKeyField*>(terminal->GetKeyFieldEncoder()) : nullptr;
    if (encoder && block && block->GetKeyField())
        encoder->DrawKeyTexts(block->GetKeyField());
}

} // namespace

CScreenContext::CScreenContext() : m_blackPen(PS_SOLID, 1, RGB(0, 0, 0)), m_blackBrush(RGB(0, 0, 0)) {}

// Matters when the context dies inside an open pass: the facade would otherwise keep pointers to a
// destroyed screen and context. The comparisons leave alone a screen or context that another
// object has set since.
CScreenContext::~CScreenContext()
{
    if (m_screen) {
        if (ScrGetColorScreen() == m_screen.get())
            ScrSetColorScreen(nullptr);
        if (ScrGetContext() == this)
            ScrSetContext(nullptr);
    }
}

// Resets the attachments and the geometry; the DC and the screen of a pass are left as they are.
void CScreenContext::Init()
{
    m_view = nullptr;
    m_editor = nullptr;
    m_project = nullptr;
    m_block = nullptr;
    m_zoomX = m_zoomY = 1;
    m_marginLeft = m_marginTop = m_marginRight = m_marginBottom = 1;
    m_scrollX = m_scrollY = 0;
}

int CScreenContext::Attach(CViewBlockEditor* view, DProject* project, DBlock* block, ScreenContextEditor* editor)
{
    m_view = view;
    m_project = project;
    m_block = block;
    m_editor = editor;
    return 1;
}

int CScreenContext::GetScreenWidth() const
{
    TDisplay* display = m_project ? ScreenContextDisplay() : nullptr;
    return display ? display->GetWidth() : 1;
}

int CScreenContext::GetScreenHeight() const
{
    TDisplay* display = m_project ? ScreenContextDisplay() : nullptr;
    return display ? display->GetHeight() : 1;
}

// Adding zoom - 1 reaches the last window pixel of the last terminal pixel. With zoom 3, margin 1
// and scroll 0, terminal 0 to 9 becomes window 1 to 30: 9 * 3 + 1 + 2.
CRect CScreenContext::TerminalToWindowRect(const CRect& r) const
{
    return CRect(TerminalToWindowX(r.left), TerminalToWindowY(r.top), TerminalToWindowX(r.right) + m_zoomX - 1,
                 TerminalToWindowY(r.bottom) + m_zoomY - 1);
}

// Needs no zoom correction, since the division maps any window pixel inside a magnified one to the
// same terminal pixel: with zoom 3 and margin 1, window 1 to 30 gives 0 to 9.
CRect CScreenContext::WindowToTerminalRect(const CRect& r) const
{
    return CRect(WindowToTerminalX(r.left), WindowToTerminalY(r.top), WindowToTerminalX(r.right),
                 WindowToTerminalY(r.bottom));
}

// At least 1, because the window-to-terminal mapping divides by the zoom.
void CScreenContext::SetZoom(int x, int y)
{
    m_zoomX = std::max(1, x);
    m_zoomY = std::max(1, y);
}

void CScreenContext::SetMargins(int left, int top, int right, int bottom)
{
    m_marginLeft = left;
    m_marginTop = top;
    m_marginRight = right;
    m_marginBottom = bottom;
}

void CScreenContext::SetScroll(int x, int y)
{
    m_scrollX = x;
    m_scrollY = y;
}

// Character sets without a case of their own, and the 0 that Begin passes without a language tool,
// get 850.
int CScreenContext::CodePageOfCharacterSet(int characterSet)
{
    switch (characterSet) {
    case 1:
    case 2:
        return 437;
    case 9:
        return 866;
    case 10:
        return 852;
    case 12:
        return 869;
    default:
        return 850;
    }
}

int CScreenContext::Begin(void*& token, int useCallerDC)
{
    // The fonts' code page follows the project on every pass, nested too.
    CLangTool* languages = m_project ? m_project->GetLangTool() : nullptr;
    if (Terminal* terminal = GetTerminal())
        terminal->SelectCodePage(CodePageOfCharacterSet(languages ? languages->GetCharacterSet() : 0));

    token = nullptr;
    // With a caller's DC, m_dc is already set before the first Begin, so it does not prove an open
    // pass; the screen does. Without one, a set m_dc is enough.
    if (m_dc && (!useCallerDC || m_screen))
        return 1;
    if (!useCallerDC) {
        if (!m_view)
            return 0;
        m_ownDC = std::make_unique<CClientDC>(m_view);
        m_dc = m_ownDC.get();
    }
    if (!m_dc)
        return 0;

    if (RenderModel* model = GetCurrentRenderModel()) {
        m_terminalPalette = std::make_unique<DibPalette>();
        m_terminalPalette->entries = model->GetDisplayColors();
    }
    m_dc->SetROP2(R2_COPYPEN);
    // The previous pen and brush are kept so that End, or the failure path below, can put them
    // back. The black ones are members and must not stay selected in a DC that outlives this
    // context.
    m_savedPen = m_dc->SelectObject(&m_blackPen);
    m_savedBrush = m_dc->SelectObject(&m_blackBrush);
    if (m_view) {
        m_dc->SetTextColor(m_view->GetForegroundColor());
        m_dc->SetBkColor(m_view->GetBackgroundColor());
    }

    const int background = m_block ? int(m_block->m_BgColor.GetValue()) : 0;
    auto screen = std::make_unique<ColorScreen>(GetScreenWidth(), GetScreenHeight(), background);
    // Undoes the selections made above and gives up the view's DC. The facade has not been touched
    // yet, so it needs no undoing; a caller's DC stays stored.
    if (screen->GetBitmap().IsNull()) {
        m_dc->SelectObject(m_savedPen);
        m_dc->SelectObject(m_savedBrush);
        m_savedPen = nullptr;
        m_savedBrush = nullptr;
        if (m_ownDC) {
            m_ownDC.reset();
            m_dc = nullptr;
        }
        return 0;
    }
    m_screen = std::move(screen);
    ScrSetColorScreen(m_screen.get());
    ScrSetContext(this);
    m_screen->ResetDirtyRect();
    token = this;
    return 1;
}

void CScreenContext::End(void* token, int)
{
    // A null token comes from a nested or failed Begin, and the pass, if there is one, belongs to
    // somebody else.
    if (!token || !m_dc)
        return;
    // Has to come first: Flush needs the DC, the screen and the palette of this pass.
    if (m_screen && m_screen->IsChanged())
        Flush();
    m_dc->SelectObject(m_savedPen);
    m_dc->SelectObject(m_savedBrush);
    m_savedPen = nullptr;
    m_savedBrush = nullptr;
    // The facade lets go of the screen before the reset below destroys it.
    if (ScrGetColorScreen() == m_screen.get())
        ScrSetColorScreen(nullptr);
    if (ScrGetContext() == this)
        ScrSetContext(nullptr);
    m_screen.reset();
    // The pass is over: a caller's DC is stored again before the next one,
    // so no stale DC can pass for an open pass.
    m_ownDC.reset();
    m_dc = nullptr;
}

void CScreenContext::Flush(const CRect* rect)
{
    if (!m_screen)
        return;
    CRect r;
    if (rect)
        r = *rect;
    else
        m_screen->GetDirtyRect(r.left, r.top, r.right, r.bottom);
    // Each upper edge is clamped against its already clamped lower edge, so the rectangle never
    // turns inside out. On a display 320 wide, -5 to 400 becomes 0 to 319, and 400 to 500 becomes
    // 319 to 319.
    const int width = m_screen->GetWidth(), height = m_screen->GetHeight();
    r.left = std::clamp(r.left, 0, width - 1);
    r.top = std::clamp(r.top, 0, height - 1);
    r.right = std::clamp(r.right, r.left, width - 1);
    r.bottom = std::clamp(r.bottom, r.top, height - 1);
    if (m_screen->IsChanged() && m_dc) {
        const int x = TerminalToWindowX(r.left), y = TerminalToWindowY(r.top);
        // Both rectangles are inclusive, hence + 1 for the count and - 1 for the last pixel: 10
        // terminal pixels at zoom 2 fill 20 window pixels, x to x + 19.
        const CRect dest(x, y, x + (r.right - r.left + 1) * m_zoomX - 1, y + (r.bottom - r.top + 1) * m_zoomY - 1);
        PaintDib(m_dc, dest, m_screen->GetBitmap(), r, m_terminalPalette.get(), SRCCOPY);
    }
    m_screen->ResetDirtyRect();
}

void CScreenContext::RedrawRect(const CRect& rect, int flag)
{
    // Two opposite corners are enough to stretch the dirty rectangle over the whole area, so a
    // later Flush also copies parts where no object draws.
    if (m_screen) {
        m_screen->Touch(rect.left, rect.top);
        m_screen->Touch(rect.right, rect.bottom);
    }
    if (m_editor) {
        m_editor->DrawRect(rect, flag);
        ScreenContextDrawKeyField(m_editor->GetEditedBlock());
        return;
    }
    RedrawBlock(rect);
}

void CScreenContext::CollectBackToFront(DBlock* block, const CRect& r, std::vector<DGrObject*>& out)
{
    POSITION p;
    for (DBase* child = block->GetLast(p); child; child = block->GetPrev(p)) {
        // Children that are not graphic objects are passed over.
        auto* object = dynamic_cast<DGrObject*>(child);
        if (object && object->IntersectsRect(r.left, r.top, r.right, r.bottom))
            out.push_back(object);
    }
}

DBlock* CScreenContext::FindPreloadBlock(DBlock* block, DBlockContainer* blocks, bool shown)
{
    if (!block || !blocks || !shown || !block->m_PreloadBlock.IsSupportedByTerminal() ||
        !block->m_PreloadBlock.GetValue())
        return nullptr;
    DBlock* preload = blocks->FindBlock(unsigned(block->m_PreloadBlockNo.GetValue()));
    // A block that names itself as its preload block gets none, or its objects would be drawn
    // twice.
    return preload != block ? preload : nullptr;
}

void CScreenContext::DrawLayered(const std::vector<DGrObject*>& preload, const std::vector<DGrObject*>& own)
{
    Terminal* terminal = GetTerminal();
    if (terminal && terminal->DrawsStaticObjectsFirst()) {
        for (auto* list : {&preload, &own})
            for (DGrObject* o : *list)
                o->RedrawStatic(0, 0);
        for (auto* list : {&preload, &own})
            for (DGrObject* o : *list)
                o->RedrawDynamic(0, 0);
        return;
    }
    for (auto* list : {&preload, &own})
        for (DGrObject* o : *list)
            o->Redraw(0, 0);
}

void CScreenContext::RedrawBlock(const CRect& rect)
{
    if (!m_block)
        return;
    // Without a view, as in RenderBlock, the preload block counts as shown.
    DBlock* preload = FindPreloadBlock(m_block, m_project ? m_project->GetBlockContainer() : nullptr,
                                       !m_view || m_view->ShowsBackgroundBlock());
    std::vector<DGrObject*> preloadObjects, ownObjects;
    if (preload)
        CollectBackToFront(preload, rect, preloadObjects);
    CollectBackToFront(m_block, rect, ownObjects);
    DrawLayered(preloadObjects, ownObjects);
    // Comes after the objects, so the key texts are drawn last.
    ScreenContextDrawKeyField(m_block);
}

Dib CScreenContext::RenderToDib(int x, int y, int width, int height, int flag)
{
    // The engine draws as if idle while the picture is made; its state is put back on both ways
    // out.
    const int state = m_editor ? m_editor->GetState() : 0;
    if (m_editor)
        m_editor->SetState(0);
    void* token = nullptr;
    if (!Begin(token, 1)) {
        if (m_editor)
            m_editor->SetState(state);
        return Dib();
    }
    RedrawRect(CRect(x, y, x + width - 1, y + height - 1), flag);
    Dib result;
    if (m_screen)
        result = CropDib(m_screen->GetBitmap(), x, y, x + width - 1, y + height - 1);
    // Emptying the changed area keeps End from flushing this drawing to the DC.
    if (m_screen)
        m_screen->ResetDirtyRect();
    End(token, 1);
    if (m_editor)
        m_editor->SetState(state);
    return result;
}

void CScreenContext::DrawBitmapTransparent(int x, int y, int width, int height, const Dib& bits, int transparent)
{
    DrawDib(x, y, width, height, bits, transparent);
}

void CScreenContext::DrawPixelDirect(int, int, int) {}

Dib CScreenContext::RenderBlock(DBlock* block)
{
    DProject* project = ::GetProject();
    if (!block || !project)
        return Dib();
    CScreenContext context;
    context.Attach(nullptr, project, block, nullptr);
    // No window: the pass draws on a memory DC and only the picture counts.
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    // The DC must be stored before Begin, which with useCallerDC set takes none itself.
    context.SetDC(&dc);
    void* token = nullptr;
    if (!context.Begin(token, 1))
        return Dib();
    // The pass is open already, so the Begin inside RenderToDib answers a null token and its End
    // leaves the screen alone; the End below closes the pass while the memory DC still exists.
    Dib picture = context.RenderToDib(0, 0, context.GetScreenWidth(), context.GetScreenHeight(), 0);
    context.End(token, 1);
    return picture;
}
