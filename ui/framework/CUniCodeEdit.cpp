/*
 * Lays a 16-bit editor over an OEM edit and routes work to whichever of the two is in use. The
 * inner editor is made lazily: SetWideText and GetWideText call EnsureInnerEditor, which creates
 * it as a sibling window on the same parent, with the same rectangle and control id. From then on
 * Target picks it for direct calls, and WindowProc forwards selection, clipboard and mouse
 * messages sent to the outer edit. Switching Unicode mode off, DestroyWindow and the destructor
 * all tear it down through the same method.
 */
#include "ui/framework/CUniCodeEdit.h"

#include "platform/ui/DataExchange.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "ui/framework/UnicodeTextFont.h"

IMPLEMENT_DYNAMIC(CUniCodeEdit, CVOXEditOem)

namespace {
int uniCodeEditProjectUsesUnicode()
{
    DProject* project = GetProject();
    return project ? project->UseUnicodeTexts() : 0;
}
// The inner editor tells its owner of its key-downs, focus loss and left
// button releases and double clicks.
class UniCodeInnerEdit : public CUniEdit {
public:
    explicit UniCodeInnerEdit(CUniCodeEdit* owner) : m_owner(owner) {}
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // A true answer from the owner ends the message here, so CUniEdit does not see it.
        if ((message == WM_KEYDOWN || message == WM_KILLFOCUS || message == WM_LBUTTONUP ||
             message == WM_LBUTTONDBLCLK) &&
            m_owner->OnInnerEditorMessage(message, wParam, lParam))
            return 0;
        return CUniEdit::WindowProc(message, wParam, lParam);
    }

private:
    // Not owned: the edit holds this editor in m_inner and takes it down in its own destructor, so
    // the pointer stays good for the editor's life.
    CUniCodeEdit* m_owner;
};

} // namespace

CUniCodeEdit::CUniCodeEdit() : m_unicodeMode(uniCodeEditProjectUsesUnicode() ? 1 : 0) {}

CUniCodeEdit::~CUniCodeEdit() { EnsureInnerEditor(false); }

void CUniCodeEdit::SetUnicodeMode(int on)
{
    // Switching on only sets the flag; the inner editor comes with the first wide text set or
    // read.
    m_unicodeMode = on ? 1 : 0;
    if (!m_unicodeMode)
        EnsureInnerEditor(false);
}

void CUniCodeEdit::SetWideText(const CStringW& text)
{
    if (!EnsureInnerEditor(true))
        return;
    if (text != m_wideText) {
        m_wideText = text;
        m_inner->SetData(m_wideText);
    }
}

CStringW CUniCodeEdit::GetWideText()
{
    if (!EnsureInnerEditor(true))
        return CStringW();
    m_inner->GetData(m_innerData);
    return m_innerData;
}

bool CUniCodeEdit::EnsureInnerEditor(bool on)
{
    // Taking down destroys the window before its object, and deletes the font only once the editor
    // that shows it is gone. The tab stop then goes back to the outer edit.
    if (!on) {
        if (!m_innerCreated)
            return true;
        if (m_inner)
            m_inner->DestroyWindow();
        m_inner.reset();
        m_unicodeFont.DeleteObject();
        m_wideText = CStringW();
        m_innerCreated = false;
        if (IsWindow())
            ModifyStyle(0, WS_TABSTOP);
        return true;
    }
    if (m_innerCreated)
        return true;
    // The inner editor needs a live edit and a parent to sit on; until both exist the method
    // answers false and a later call can try again.
    CWnd* parent = GetParent();
    if (!IsWindow() || !parent)
        return false;
    CRect rect;
    GetWindowRect(rect);
    // GetWindowRect gives screen coordinates, but a child window is placed in its parent's client
    // coordinates.
    parent->ScreenToClient(rect);
    // The disabled bit is left out of the creation style; EnableWindow below copies the outer
    // edit's state instead.
    DWORD style = (GetStyle() & ~DWORD(WS_DISABLED)) | WS_CHILD | WS_VISIBLE;
    auto inner = std::make_unique<UniCodeInnerEdit>(this);
    if (!inner->Create(style, rect, parent, UINT(GetDlgCtrlID())))
        return false;
    inner->EnableWindow(IsWindowEnabled());
    m_inner = std::move(inner);
    // A limit that arrived before the inner editor existed was kept in m_textLimit and is passed
    // on now.
    if (m_textLimit > 0)
        m_inner->SendMessage(EM_LIMITTEXT, WPARAM(m_textLimit));
    CreateUnicodeTextFont(m_unicodeFont);
    m_inner->SetFont(&m_unicodeFont);
    m_innerCreated = true;
    // The inner editor takes the tab stop.
    ModifyStyle(WS_TABSTOP, 0);
    return true;
}

HWND CUniCodeEdit::GetInnerHandle() const { return m_inner ? m_inner->GetSafeHwnd() : nullptr; }

void CUniCodeEdit::RefreshFonts()
{
    // Only the inner editor shows the Unicode font: without one the font
    // is made with it, so that a project without Unicode texts never asks
    // the user for a font.
    m_unicodeFont.DeleteObject();
    if (m_inner) {
        CreateUnicodeTextFont(m_unicodeFont);
        m_inner->SetFont(&m_unicodeFont);
    }
    ApplyTerminalFont();
}

BOOL CUniCodeEdit::DestroyWindow()
{
    EnsureInnerEditor(false);
    return CVOXEditOem::DestroyWindow();
}

CWnd* CUniCodeEdit::Target()
{
    if (m_inner)
        return m_inner.get();
    return this;
}

// Naming CWnd's version keeps the call from coming back to this method when the target is the edit
// itself.
void CUniCodeEdit::SetFocus() { Target()->CWnd::SetFocus(); }

BOOL CUniCodeEdit::EnableWindow(BOOL enable) { return Target()->CWnd::EnableWindow(enable); }

void CUniCodeEdit::InvalidateRect(BOOL erase) { Target()->Invalidate(erase); }

void CUniCodeEdit::SetSel(int start, int end, BOOL noScroll)
{
    Target()->SendMessage(EM_SETSEL, WPARAM(start), LPARAM(end));
    if (!noScroll)
        Target()->SendMessage(EM_SCROLLCARET);
}

void CUniCodeEdit::GetSel(int& start, int& end)
{
    // EM_GETSEL packs the start in the low word and the end in the high word: 0x00050002 gives
    // start 2 and end 5.
    auto sel = DWORD(Target()->SendMessage(EM_GETSEL));
    start = int(sel & 0xFFFF);
    end = int(sel >> 16);
}

void CUniCodeEdit::DeleteSelection()
{
    if (m_inner)
        m_inner->DeleteSelection();
    else
        ReplaceSel("");
}

void CUniCodeEdit::PlaceInnerEditor()
{
    CWnd* parent = GetParent();
    if (!m_inner || !parent)
        return;
    CRect rect;
    GetWindowRect(rect);
    parent->ScreenToClient(rect);
    m_inner->MoveWindow(rect);
}

LRESULT CUniCodeEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case EM_LIMITTEXT:
        // The limit holds in every language: the inner editor takes it
        // now, or when it is made.
        m_textLimit = int(wParam);
        if (m_inner)
            m_inner->SendMessage(message, wParam, lParam);
        break;
    case EM_GETSEL:
    case EM_SETSEL:
    case EM_SCROLLCARET:
    case EM_LINEINDEX:
    case WM_CUT:
    case WM_COPY:
    case WM_PASTE:
        if (m_inner)
            return m_inner->SendMessage(message, wParam, lParam);
        break;
    case WM_LBUTTONDOWN:
        // Unlike the messages above, a click is passed on only while Unicode mode is on as well.
        if (m_inner && m_unicodeMode)
            return m_inner->SendMessage(message, wParam, lParam);
        break;
    case WM_SETFOCUS: {
        // The outer edit handles its focus first; only then does focus move on to the inner
        // editor, so that typing lands there.
        LRESULT result = CVOXEditOem::WindowProc(message, wParam, lParam);
        if (m_inner)
            m_inner->CWnd::SetFocus();
        return result;
    }
    case WM_SIZE:
    case WM_MOVE: {
        // The inner editor goes where the edit goes: a dialog's layout
        // places its controls after the editor was made.
        LRESULT result = CVOXEditOem::WindowProc(message, wParam, lParam);
        PlaceInnerEditor();
        return result;
    }
    default:
        break;
    }
    return CVOXEditOem::WindowProc(message, wParam, lParam);
}

void DDX_UniText(CDataExchange* dx, int id, CStringW& text, CUniCodeEdit& edit)
{
    (void)id;
    if (!edit.GetUnicodeMode())
        return;
    // Either direction makes the inner editor if it is not there yet.
    if (dx->m_bSaveAndValidate)
        text = edit.GetWideText();
    else
        edit.SetWideText(text);
}
