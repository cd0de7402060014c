#include "ui/shell/CDiaProgress.h"

#include "platform/base/Clock.h"
#include "platform/base/Exceptions.h"
#include "platform/ui/MessageLoop.h"
#include "platform/ui/WinApp.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CDiaProgress, CDialog)

namespace {

// A nested pump that empties the queue stops after this many passes, so a
// handler that keeps posting cannot hold the operation forever.
constexpr UINT kMaxPumpPasses = 64;

} // namespace

CDiaProgress::CDiaProgress(BOOL makeCurrent, CWnd* parent) : m_makeCurrent(makeCurrent)
{
    // A paint waits for nothing and opens no window: the work goes on
    // without one.
    if (IsPaintActive())
        return;
    CWnd* owner = parent ? parent : AfxGetMainWnd();
    if (owner && owner->IsWindow()) {
        owner = owner->GetTopLevelParent();
        if (owner && owner->IsWindowEnabled()) {
            owner->EnableWindow(FALSE);
            m_disabledOwner = owner;
        }
    }
    if (Create(IDD, owner))
        ShowWindow(SW_SHOW);
}

CDiaProgress::~CDiaProgress()
{
    if (m_disabledOwner && m_disabledOwner->IsWindow()) {
        m_disabledOwner->EnableWindow(TRUE);
        if (GetActiveWindow() == this)
            m_disabledOwner->SetActiveWindow();
    }
    if (IsWindow())
        DestroyWindow();
    // A window that never came up still must not stay current.
    if (GetCurrentProgress() == this)
        SetCurrentProgress(nullptr);
}

int CDiaProgress::OnCreate()
{
    if (CDialog::OnCreate() == -1)
        return -1;
    SetTimer(PUMP_TIMER, 250);
    if (m_makeCurrent && !GetCurrentProgress())
        SetCurrentProgress(this);
    return 0;
}

void CDiaProgress::OnDestroy()
{
    KillTimer(PUMP_TIMER);
    if (GetCurrentProgress() == this)
        SetCurrentProgress(nullptr);
    CDialog::OnDestroy();
}

BOOL CDiaProgress::OnInitDialog()
{
    CDialog::OnInitDialog();
    CenterWindow();
    m_bar.Attach(IDC_PROGRESS_BAR, this, 100, GetSysColor(COLOR_ACTIVECAPTION), RGB(255, 255, 255));
    if (CWnd* cancel = GetDlgItem(IDCANCEL))
        cancel->EnableWindow(m_cancelEnabled);
    return TRUE;
}

// Esc comes here as well as the button: a step made uncancellable (Cancel
// disabled) cannot be stopped half-way by the key either.
void CDiaProgress::OnCancel()
{
    if (m_cancelEnabled)
        m_cancelled = TRUE;
}

void CDiaProgress::SetPos(uint64_t position)
{
    if (position == m_position)
        return;
    m_position = position;
    uint64_t range = m_range ? m_range : 1;
    const UINT percent = UINT(std::min<uint64_t>(position * 100 / range, 100));
    if (m_bar.IsWindow())
        m_bar.SetPos(percent);
    // The project reader sets a position for every line: the messages wait
    // until the bar moves or a little time has passed, so millions of
    // lines do not each pay a pass through the window system.
    const uint64_t now = GetTickCount64();
    if (percent == m_pumpedPercent && now - m_pumpedAt < kPumpInterval)
        return;
    m_pumpedPercent = percent;
    m_pumpedAt = now;
    PumpMessages(0);
}

void CDiaProgress::SetPosCheckCancel(uint64_t position)
{
    if (m_cancelled)
        throw CFileException(CFileException::none);
    SetPos(position);
}

void CDiaProgress::StepBy(int delta)
{
    int64_t next = int64_t(m_position) + delta;
    SetPos(next < 0 ? 0 : uint64_t(next));
}

void CDiaProgress::EnableCancel(BOOL enable)
{
    m_cancelEnabled = enable;
    if (CWnd* cancel = GetDlgItem(IDCANCEL))
        cancel->EnableWindow(enable);
}

void CDiaProgress::PumpMessages(UINT count)
{
    if (m_pumping)
        return;
    m_pumping = true;
    UINT limit = count ? count : kMaxPumpPasses;
    UINT passes = 0;
    do {
        GetClock().Pump();
        ++passes;
    } while (passes < limit && HasPendingMessages());
    m_pumping = false;
}

CDiaProgress* GetCurrentProgressDialog() { return dynamic_cast<CDiaProgress*>(GetCurrentProgress()); }

BOOL ProgressSetPos(uint64_t position)
{
    ProgressReporter* current = GetCurrentProgress();
    if (!current)
        return TRUE;
    CDiaProgress* dialog = dynamic_cast<CDiaProgress*>(current);
    if (dialog && dialog->IsCancelled())
        throw CFileException(CFileException::none);
    try {
        current->SetPos(position);
    } catch (const CFileException&) {
        throw;
    } catch (...) {
        SetCurrentProgress(nullptr);
        return FALSE;
    }
    return !(dialog && dialog->IsCancelled());
}

BOOL ProgressStep(int delta)
{
    ProgressReporter* current = GetCurrentProgress();
    if (!current)
        return TRUE;
    current->Advance(delta);
    CDiaProgress* dialog = dynamic_cast<CDiaProgress*>(current);
    return !(dialog && dialog->IsCancelled());
}

void ProgressSetText(const char* text)
{
    if (ProgressReporter* current = GetCurrentProgress())
        current->SetCaption(text);
}
