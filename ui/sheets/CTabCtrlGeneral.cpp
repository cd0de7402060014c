/*
 * Keeps one window per tab and switches their visibility as the selection moves. The window
 * pointer is stored as the tab item's data, so an index leads straight to its page without a
 * second list to keep in step. Selection by code and by the user take different routes, but both
 * record the shown tab in m_previousSel.
 */
#include "ui/sheets/CTabCtrlGeneral.h"

#include "platform/base/ResourceStrings.h"

IMPLEMENT_DYNAMIC(CTabCtrlGeneral, CTabCtrl)

CWnd* CTabCtrlGeneral::GetTabPage(int index) const
{
    if (index < 0 || index >= GetItemCount())
        return nullptr;
    return reinterpret_cast<CWnd*>(GetItemData(index));
}

void CTabCtrlGeneral::showPage(int index, BOOL show) const
{
    if (CWnd* page = GetTabPage(index); page && page->IsWindow())
        page->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

int CTabCtrlGeneral::AddTab(CWnd* page, UINT textId)
{
    CString text = LoadResString(textId);
    int index = InsertItem(GetItemCount(), text, LPARAM(page));
    if (index < 0)
        return -1;
    ++m_tabCount;
    // A page that has no window yet still gets its tab, but it is neither placed nor hidden.
    if (page && page->IsWindow()) {
        page->SetWindowPos(nullptr, PAGE_X, PAGE_Y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        page->ShowWindow(index == 0 ? SW_SHOW : SW_HIDE);
    }
    if (index == 0)
        m_previousSel = 0;
    return index;
}

BOOL CTabCtrlGeneral::SelectTab(int index)
{
    if (index < 0 || index >= GetItemCount())
        return FALSE;
    showPage(GetCurSel(), FALSE);
    SetCurSel(index);
    showPage(index, TRUE);
    m_previousSel = index;
    return TRUE;
}

void CTabCtrlGeneral::DeleteAllTabs()
{
    DeleteAllItems();
    m_tabCount = 0;
    m_previousSel = -1;
}

bool CTabCtrlGeneral::focusIntoPage() const
{
    CWnd* page = GetTabPage(GetCurSel());
    if (!page || !page->IsWindow())
        return false;
    CWnd* first = GetNextDlgTabItem(page, nullptr);
    if (!first)
        return false;
    first->SetFocus();
    return true;
}

BOOL CTabCtrlGeneral::PreTranslateMessage(MSG* msg)
{
    // Keys of the pages' controls pass here on their way up: only the tab
    // control's own are taken.
    if (!IsWindow() || msg->hwnd != GetSafeHwnd())
        return CTabCtrl::PreTranslateMessage(msg);
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_TAB && GetKeyState(VK_SHIFT) >= 0 &&
        GetKeyState(VK_CONTROL) >= 0) {
        // If the page has no tab stop, the key falls through to the base class.
        if (focusIntoPage())
            return TRUE;
    } else if (GetKeyState(VK_MENU) < 0 && GetFocusWindow() == this) {
        // The test above names no message type, so whichever message arrives first with Alt held
        // moves the focus, and that message is consumed.
        if (focusIntoPage())
            return TRUE;
    }
    return CTabCtrl::PreTranslateMessage(msg);
}

BOOL CTabCtrlGeneral::OnChildNotify(UINT code)
{
    if (int(code) != TCN_SELCHANGE)
        return CTabCtrl::OnChildNotify(code);
    // The control has already changed its selection here, so only m_previousSel still tells which
    // page to hide. Its starting value of -1 hides nothing, since GetTabPage gives null for it.
    int selected = GetCurSel();
    if (m_previousSel != selected)
        showPage(m_previousSel, FALSE);
    showPage(selected, TRUE);
    m_previousSel = selected;
    SetFocus();
    return TRUE;
}
