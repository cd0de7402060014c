/*
 * Shows a key panel through the terminal painter: the dialog takes the size of the painter's
 * bitmap, lets the painter draw the client area, and passes double clicks and mouse positions back
 * to it. The painter is fetched through the panel at each use and tested for null, so a dialog
 * without one still opens. OnInitDialog registers the panel with the painter, and the destructor
 * withdraws it only if it is still the registered one.
 */
#include "ui/framework/CDiaKkey.h"

#include "platform/ui/Gdi.h"
#include "project/DKkey.h"
#include "render/TerminalPainter.h"
#include "ui/shell/Accessors.h"
#include "ui/shell/CMainFrame.h"

#include <cstdint>

IMPLEMENT_DYNAMIC(CDiaKkey, CDialog)

CDiaKkey::CDiaKkey(DKkey* panel, CWnd* parent) : CDialog(IDD, parent), m_panel(panel) {}

CDiaKkey::~CDiaKkey()
{
    // DestroyWindow has normally removed the bubble by now; this covers a dialog deleted without
    // that call.
    if (m_bubble.IsWindow())
        m_bubble.DestroyWindow();
    // The painter outlives the dialog; it keeps no pointer to a panel that
    // may go.
    if (TerminalPainter* painter = Painter(); painter && painter->GetKeyPanel() == m_panel)
        painter->SetKeyPanel(nullptr);
}

BOOL CDiaKkey::DestroyWindow()
{
    if (m_bubble.IsWindow())
        m_bubble.DestroyWindow();
    return CDialog::DestroyWindow();
}

TerminalPainter* CDiaKkey::Painter() const { return m_panel ? m_panel->GetPainter() : nullptr; }

BOOL CDiaKkey::OnInitDialog()
{
    if (TerminalPainter* painter = Painter()) {
        painter->SetKeyPanel(m_panel);
        int width = 0, height = 0;
        // A failed query or an empty picture keeps the size the dialog already has.
        if (painter->GetBitmapSize(width, height) && width > 0 && height > 0)
            SetWindowPos(nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    CDialog::OnInitDialog();
    if (m_panel) {
        CString title;
        m_panel->GetTypeName(title);
        SetWindowText(title);
    }
    m_bubble.Create();
    // The tips follow the mouse without a button held.
    TrackMouseMoves(TRUE);
    return TRUE;
}

void CDiaKkey::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(client);
    if (TerminalPainter* painter = Painter())
        painter->Paint(&dc, client, 0, 0, 1);
}

void CDiaKkey::OnLButtonDblClk(UINT flags, CPoint point)
{
    if (TerminalPainter* painter = Painter(); painter && painter->OnDoubleClick(nullptr, point.x, point.y))
        Invalidate();
    CDialog::OnLButtonDblClk(flags, point);
}

LRESULT CDiaKkey::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The halves of lParam are signed: 0xFFFF must become -1, not 65535, when the mouse is left of
    // or above the client area.
    if (message == WM_MOUSEMOVE)
        OnMouseMove(CPoint(int(short(lParam & 0xFFFF)), int(short((lParam >> 16) & 0xFFFF))));
    return CDialog::WindowProc(message, wParam, lParam);
}

bool CDiaKkey::TipsWanted() const
{
    CMainFrame* frame = GetMainFrame();
    if (!frame || !frame->m_ShowToolTips)
        return false;
    CWnd* active = GetActiveWindow();
    if (!active)
        return false;
    return active == this || active->IsChild(this) || GetOwner() == active || m_pParentWnd == active;
}

void CDiaKkey::OnMouseMove(CPoint point)
{
    TerminalPainter* painter = Painter();
    if (!painter || !TipsWanted())
        return;
    CString text;
    uintptr_t item = 0;
    painter->GetToolTipText(nullptr, point.x, point.y, text, nullptr, item);
    // The same text leaves the tip where it first appeared, so moving within one key does not make
    // it flicker. An empty text is remembered too, so returning to the key shows its tip again.
    if (text == m_tipText)
        return;
    m_bubble.Hide();
    m_tipShown = 0;
    m_tipText = text;
    if (text.IsEmpty())
        return;
    CPoint at = point;
    ClientToScreen(at);
    m_bubble.SetOwner(m_pParentWnd ? m_pParentWnd : GetOwner());
    m_bubble.Show(at.x, at.y + GetSystemMetrics(SM_CYCURSOR) / 2, text, 0);
    m_tipShown = 1;
}
