/*
 * Keeps a progress window responsive while an operation holds the thread, by pumping messages
 * whenever the operation asks. The constructor disables the owner, creates the window and makes it
 * the current one; the destructor undoes this. A new status text waits until the next pump, and
 * Cancel only sets a flag that the operation has to poll.
 */
#include "ui/framework/CDiaProgressText.h"

#include "platform/base/ProcessState.h"
#include "platform/ui/MessageLoop.h"

IMPLEMENT_DYNAMIC(CDiaProgressText, CDialog)

namespace {

CDiaProgressText* g_progressTextCurrent = nullptr;

REGISTER_STATE_RESET("ui.ProgressText", [] { g_progressTextCurrent = nullptr; });

} // namespace

CDiaProgressText::CDiaProgressText(const char* title, CWnd* parent) : CDialog(IDD, parent), m_title(title)
{
    CWnd* owner = PreModal();
    if (owner && owner->IsWindowEnabled()) {
        // Only an owner that was enabled is remembered, so the destructor does not enable a window
        // that something else had disabled.
        owner->EnableWindow(FALSE);
        m_owner = owner->GetSafeHwnd();
    }
    if (Create(IDD, owner))
        ShowWindow(SW_SHOW);
    g_progressTextCurrent = this;
    Pump();
}

CDiaProgressText::~CDiaProgressText()
{
    // The owner is enabled before this window goes; otherwise Windows could not activate it and
    // might bring another program to the front.
    if (CWnd* owner = CWnd::FromHandle(m_owner)) {
        owner->EnableWindow(TRUE);
        if (IsWindow() && GetActiveWindow() == this)
            owner->SetActiveWindow();
    }
    if (IsWindow())
        DestroyWindow();
    // An older one that a newer replaced stays no longer reachable, but
    // never dangles.
    if (g_progressTextCurrent == this)
        g_progressTextCurrent = nullptr;
}

void CDiaProgressText::SetPendingText(const char* text) { m_pendingText = text; }

void CDiaProgressText::Pump(UINT count)
{
    // A handler run by the pump may report progress itself; the nested call returns and its text
    // waits for the next pump.
    if (m_busy)
        return;
    m_busy = 1;
    if (m_pendingText != m_shownText) {
        m_shownText = m_pendingText;
        SetDlgItemText(IDC_PROGRESS_TEXT, m_shownText);
    }
    PumpWaitingMessages(count);
    m_busy = 0;
}

BOOL CDiaProgressText::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetWindowText(m_title);
    CenterWindow();
    if (CWnd* cancel = GetDlgItem(IDCANCEL))
        cancel->EnableWindow(TRUE);
    return TRUE;
}

void CDiaProgressText::OnCancel()
{
    m_cancelled = 1;
    ShowWindow(SW_HIDE);
}

CDiaProgressText* GetCurrentProgressText() { return g_progressTextCurrent; }

void SetProgressTitle(const char* text)
{
    if (CDiaProgressText* current = g_progressTextCurrent) {
        current->SetWindowText(text);
        current->Pump();
    }
}

void SetProgressText(const char* text)
{
    if (g_progressTextCurrent)
        g_progressTextCurrent->SetPendingText(text);
}

void PumpProgress()
{
    if (g_progressTextCurrent)
        g_progressTextCurrent->Pump();
}

int IsProgressCancelled() { return g_progressTextCurrent ? g_progressTextCurrent->IsCancelled() : 1; }
