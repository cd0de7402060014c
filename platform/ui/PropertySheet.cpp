/*
 * Runs a dialog made of pages, either under tabs or as a wizard. The sheet's window holds one
 * empty container per page, and createIn fills a container with the page's controls when
 * SetActivePage first reaches it. Tab clicks, Ctrl+Tab and the wizard steps lead to SetActivePage,
 * where the page being left can refuse; button clicks arrive as WM_COMMAND in OnCommand. The page
 * list, the tabs and m_active share one index and must change together. m_switching is set while
 * the code itself moves the tabs, so that the toolkit's signal is not taken for the user's choice.
 */
#include "platform/ui/PropertySheet.h"

#include "platform/base/ResourceStrings.h"
#include "platform/ui/Controls.h"
#include "platform/ui/MessageLoop.h"
#include "platform/ui/QtWindow.h"
#include "platform/ui/Resources.h"
#include "platform/ui/WinApp.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <span>

IMPLEMENT_DYNAMIC(CPropertyPage, CDialog)
IMPLEMENT_DYNAMIC(CPropertySheet, CDialog)

namespace {

// The sheet's window: Escape and closing press Cancel. As it goes, the
// window it came up over is active again.
class SheetHost : public QDialog {
public:
    SheetHost(QWidget* parent) : QDialog(parent, Qt::Dialog) {}
    // Hides while this class's setVisible still applies: once the QDialog destructor runs,
    // m_return is gone and the activation could not be given back.
    ~SheetHost() override
    {
        if (isVisible())
            hide();
    }

    // Does not call QDialog::reject, which would hide the window at once. The WM_COMMAND carries
    // IDCANCEL with 0 in its high word, which OnCommand reads as a click, so OnCancel can still
    // let the active page refuse.
    void reject() override
    {
        if (CWnd* wnd = WindowFromWidget(this))
            wnd->SendMessage(WM_COMMAND, IDCANCEL, 0);
    }
    void setVisible(bool visible) override
    {
        // Compared with the present state, so that showing a shown window or hiding a hidden one
        // neither takes nor gives back the activation a second time.
        const bool showing = visible && !isVisible();
        const bool hiding = !visible && isVisible();
        if (showing) {
            FitWindowOnScreen(this);
            // Taken before the window shows, since afterwards the sheet itself would be the active
            // window. The giving back waits until the sheet is hidden.
            m_return.Take(this);
        }
        QDialog::setVisible(visible);
        if (hiding)
            m_return.GiveBack();
    }

protected:
    void paintEvent(QPaintEvent* event) override { DispatchPaint(this, event); }

private:
    ActivationReturn m_return;
};

// Null while the sheet has no window, which callers use to tell a sheet that is up from one that
// is not. The sheet's tabs are a direct child of its window, so they are found before any tab
// widget inside a page.
QTabWidget* tabsOf(const CWnd* sheet)
{
    QWidget* w = WidgetOf(sheet);
    return w ? w->findChild<QTabWidget*>() : nullptr;
}

// A wizard's title is its active page's: the window is as wide as the
// longest of them from the start, so that it keeps its width from page to
// page. The room is a spacer across the window's layout.
void reserveWizardTitle(QWidget* sheet, const CPropertyPage& page)
{
    auto* outer = sheet ? qobject_cast<QBoxLayout*>(sheet->layout()) : nullptr;
    if (!outer)
        return;
    const QMargins margins = outer->contentsMargins();
    // The layout adds its margins around the spacer, so they come off here: a title needing 400
    // with margins of 11 on both sides asks for a spacer of 378.
    const int width = TitleBarWidth(sheet, ToQString(page.GetPageTitle())) - margins.left() - margins.right();
    QSpacerItem* room = nullptr;
    // Looks only at the outer layout's own items. The stretch beside the buttons sits in a nested
    // layout and is not mistaken for the room.
    for (int i = 0; i < outer->count() && !room; ++i)
        room = outer->itemAt(i)->spacerItem();
    if (!room) {
        room = new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
        outer->addItem(room);
    }
    // Only grows, so after calls for all pages the widest title has set the width.
    if (width > room->sizeHint().width()) {
        room->changeSize(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
        outer->invalidate();
    }
}

} // namespace

// ---- CPropertyPage ----

CPropertyPage::CPropertyPage(UINT templateId, UINT captionId) : CDialog(templateId), m_captionId(captionId) {}

CString CPropertyPage::GetCaption() const
{
    if (m_captionId)
        return LoadUiString(m_captionId);
    const DialogTemplate* t = FindDialogTemplate(m_templateId);
    return t ? ResolveResourceText(t->caption) : CString();
}

void CPropertyPage::SetModified(BOOL changed)
{
    // Any nonzero value becomes TRUE. A page outside a sheet only keeps the mark.
    m_modified = changed ? TRUE : FALSE;
    if (m_sheet)
        m_sheet->UpdateApplyButton();
}

BOOL CPropertyPage::OnKillActive() { return UpdateData(TRUE); }

BOOL CPropertyPage::OnApply()
{
    OnOK();
    return TRUE;
}

// Makes the page's window inside its tab's container. The container must already have a layout,
// which AddPage and createSheet give it. Answers FALSE when the template is missing or the window
// already exists, and then nothing has been changed.
BOOL CPropertyPage::createIn(CPropertySheet* sheet, void* containerWidget)
{
    auto* container = static_cast<QWidget*>(containerWidget);
    const DialogTemplate* t = FindDialogTemplate(m_templateId);
    if (!t || IsWindow() || !container)
        return FALSE;
    m_sheet = sheet;
    m_modal = false;
    m_ended = false;
    auto* w = new HostWidget(container);
    w->setObjectName(ControlObjectName(int(m_templateId)));
    // The page's window text is its template's caption.
    w->setWindowTitle(ToQString(ResolveResourceText(t->caption)));
    BuildTemplateControls(*t, w);
    container->layout()->addWidget(w);
    // Attached after the controls are built and before the two init steps, so that both can reach
    // the controls through the page object.
    Attach(MakeWindowImpl(this, w, true));
    PreInitDialog();
    OnInitDialog();
    w->show();
    return TRUE;
}

// ---- CPropertySheet ----

CPropertySheet::CPropertySheet() = default;

CPropertySheet::CPropertySheet(UINT captionId, CWnd* parent, UINT selectPage)
    : m_captionId(captionId), m_startPage(int(selectPage))
{
    m_pParentWnd = parent;
}

CPropertySheet::CPropertySheet(const char* caption, CWnd* parent, UINT selectPage)
    : m_caption(caption ? caption : ""), m_startPage(int(selectPage))
{
    m_pParentWnd = parent;
}

void CPropertySheet::AddPage(CPropertyPage* page)
{
    if (!page)
        return;
    page->m_sheet = this;
    m_pages.push_back(page);
    // With no window yet there are no tabs, and createSheet makes the containers later from
    // m_pages.
    if (QTabWidget* tabs = tabsOf(this)) {
        auto* container = new QWidget;
        auto* layout = new QVBoxLayout(container);
        layout->setContentsMargins(0, 0, 0, 0);
        if (const DialogTemplate* t = FindDialogTemplate(page->GetTemplateId()); t && t->width > 0 && t->height > 0)
            container->setMinimumSize(t->width, t->height);
        // The first tab put into an empty tab widget becomes current and signals it; without the
        // guard that would activate the page from within AddPage.
        m_switching = true;
        tabs->addTab(container, ToQString(page->GetCaption()));
        m_switching = false;
        if (m_wizard)
            reserveWizardTitle(WidgetOf(this), *page);
        // A page larger than those the sheet showed with makes it grow.
        if (QWidget* w = WidgetOf(this); w && w->isVisible())
            FitWindowOnScreen(w);
    }
}

void CPropertySheet::RemovePage(int index)
{
    CPropertyPage* page = GetPage(index);
    if (!page)
        return;
    const bool wasActive = index == m_active;
    // The page's window goes first, while the container around it still exists; the container is
    // deleted below.
    if (page->IsWindow())
        page->DestroyWindow();
    page->m_sheet = nullptr;
    m_pages.erase(m_pages.begin() + index);
    // Keeps m_active on the same page: with page 2 active, removing page 0 makes it 1. When the
    // active page itself goes, -1 stands for none, so the SetActivePage below asks no old page and
    // does not stop early on an equal index.
    if (m_active > index)
        --m_active;
    else if (wasActive)
        m_active = -1;
    QTabWidget* tabs = tabsOf(this);
    if (!tabs)
        return;
    m_switching = true;
    QWidget* container = tabs->widget(index);
    tabs->removeTab(index);
    // removeTab only takes the container out of the tabs and does not delete it.
    delete container;
    if (m_active >= 0)
        tabs->setCurrentIndex(m_active);
    m_switching = false;
    // Removing the last of three active pages, index 2, leaves two, and min(2, 1) activates page
    // 1.
    if (wasActive && GetPageCount() > 0)
        SetActivePage(std::min(index, GetPageCount() - 1));
}

CPropertyPage* CPropertySheet::GetPage(int index) const
{
    return index >= 0 && index < GetPageCount() ? m_pages[size_t(index)] : nullptr;
}

int CPropertySheet::GetPageIndex(const CPropertyPage* page) const
{
    for (int i = 0; i < GetPageCount(); ++i)
        if (m_pages[size_t(i)] == page)
            return i;
    return -1;
}

void CPropertySheet::SetTitle(const char* title)
{
    m_caption = title ? title : "";
    // createSheet prefers the string id to the text, so the id must be cleared for the new title
    // to count.
    m_captionId = 0;
    if (IsWindow())
        SetWindowText(m_caption);
}

BOOL CPropertySheet::SetActivePage(int index)
{
    CPropertyPage* page = GetPage(index);
    if (!page)
        return FALSE;
    QTabWidget* tabs = tabsOf(this);
    if (!tabs) {
        // Before the sheet is up the choice is only remembered; OnInitDialog activates it.
        m_startPage = index;
        return TRUE;
    }
    if (index == m_active)
        return TRUE;
    CPropertyPage* old = GetActivePage();
    // The old page is asked before anything changes, and the new window is made before m_active
    // moves, so a refusal or a failure leaves the old page active.
    if (old && old->IsWindow() && !old->OnKillActive())
        return FALSE;
    if (!page->IsWindow() && !page->createIn(this, tabs->widget(index)))
        return FALSE;
    // The toolkit would carry a focus in the page going into the one
    // coming as it found it, its text not selected: the page coming gives
    // the focus as a sheet that opens does. A page that placed the focus
    // keeps it, and so do the tabs when the user steps through them.
    QWidget* window = WidgetOf(this);
    if (QWidget* focus = window->focusWidget(); focus && old && old->IsWindow() && WidgetOf(old)->isAncestorOf(focus))
        focus->clearFocus();
    m_active = index;
    m_switching = true;
    tabs->setCurrentIndex(index);
    m_switching = false;
    page->OnSetActive();
    // Read after OnSetActive, so a page may change its window text there and have it shown as the
    // title.
    if (m_wizard)
        SetWindowText(page->GetWindowText());
    // While the sheet opens, the focus is left to createSheet, which sets it after OnInitDialog,
    // and only if that answers nonzero.
    if (!m_opening && window->focusWidget() != tabs->tabBar())
        FocusFirstField(WidgetOf(page), true);
    return TRUE;
}

// Without a window the flags are dropped, not kept for later.
void CPropertySheet::SetWizardButtons(DWORD flags)
{
    if (IsWindow())
        PostMessage(PSM_SETWIZBUTTONS, 0, LPARAM(flags));
}

LRESULT CPropertySheet::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMANDHELP)
        return onCommandHelp();
    if (message != PSM_SETWIZBUTTONS)
        return CDialog::WindowProc(message, wParam, lParam);
    // The flags describe all three buttons at once: 0x9 (PSWIZB_BACK with PSWIZB_DISABLEDFINISH)
    // enables Back and disables both Next and Finish. A Back or Next flag left out disables that
    // button.
    const DWORD flags = DWORD(lParam);
    if (CWnd* back = GetDlgItem(ID_WIZBACK))
        back->EnableWindow((flags & PSWIZB_BACK) != 0);
    if (CWnd* next = GetDlgItem(ID_WIZNEXT))
        next->EnableWindow((flags & PSWIZB_NEXT) != 0);
    if (CWnd* finish = GetDlgItem(ID_WIZFINISH))
        finish->EnableWindow((flags & PSWIZB_DISABLEDFINISH) == 0);
    return 0;
}

void CPropertySheet::onWizardStep(int step)
{
    CPropertyPage* active = GetActivePage();
    // Back on the first page and Next on the last find no page and do nothing, without asking the
    // active one.
    if (!active || !GetPage(m_active + step))
        return;
    const LRESULT answer = step < 0 ? active->OnWizardBack() : active->OnWizardNext();
    if (answer == -1)
        return;
    SetActivePage(m_active + step);
}

void CPropertySheet::onWizardFinish()
{
    if (CPropertyPage* active = GetActivePage(); active && !active->OnWizardFinish())
        return;
    EndDialog(ID_WIZFINISH);
}

BOOL CPropertySheet::onCommandHelp()
{
    CWinApp* app = AfxGetApp();
    if (!app)
        return FALSE;
    const CPropertyPage* page = GetActivePage();
    app->WinHelp(page ? DWORD(HID_BASE_RESOURCE + page->GetTemplateId()) : 0);
    return TRUE;
}

BOOL CPropertySheet::PreTranslateMessage(MSG* msg)
{
    // GetKeyState is negative while a key is down, so this takes F1 only without Ctrl and Shift.
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_F1 && GetKeyState(VK_CONTROL) >= 0 &&
        GetKeyState(VK_SHIFT) >= 0) {
        SendMessage(WM_COMMANDHELP, 0, 0);
        return TRUE;
    }
    int count = GetPageCount();
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_TAB && GetKeyState(VK_CONTROL) < 0 && count > 1 &&
        m_active >= 0) {
        // Going back is done by adding count - 1, which keeps the sum from turning negative: with
        // three pages and page 0 active, (0 + 2) % 3 is 2.
        int step = GetKeyState(VK_SHIFT) < 0 ? count - 1 : 1;
        SetActivePage((m_active + step) % count);
        return TRUE;
    }
    return CDialog::PreTranslateMessage(msg);
}

void CPropertySheet::onTabChosen(int index)
{
    if (m_switching)
        return;
    // The tab changes only when the pages agree.
    m_switching = true;
    // The toolkit has already switched the tab when it signals. It is set back to the active page
    // first, and SetActivePage moves it again only if the change is accepted.
    if (QTabWidget* tabs = tabsOf(this))
        tabs->setCurrentIndex(m_active);
    m_switching = false;
    SetActivePage(index);
}

BOOL CPropertySheet::createSheet(bool modal)
{
    if (IsWindow() || !InitWidgetLayer())
        return FALSE;
    m_modal = modal;
    // The state of an earlier run is cleared, so the same sheet object can be shown again;
    // m_active at -1 lets OnInitDialog activate the start page.
    m_ended = false;
    m_result = IDCANCEL;
    m_active = -1;
    QWidget* parent = DialogOwnerWidget(m_pParentWnd, modal);
    auto* d = new SheetHost(parent);
    if (modal)
        d->setWindowModality(Qt::ApplicationModal);
    d->setWindowTitle(ToQString(m_captionId ? LoadUiString(m_captionId) : m_caption));
    auto* outer = new QVBoxLayout(d);
    auto* tabs = new QTabWidget(d);
    outer->addWidget(tabs);
    if (m_wizard)
        tabs->tabBar()->hide();
    for (CPropertyPage* page : m_pages) {
        auto* container = new QWidget;
        auto* layout = new QVBoxLayout(container);
        layout->setContentsMargins(0, 0, 0, 0);
        // The page's controls do not exist yet, so the template's size reserves the space; the
        // sheet is then large enough for pages not yet shown.
        if (const DialogTemplate* t = FindDialogTemplate(page->GetTemplateId()); t && t->width > 0 && t->height > 0)
            container->setMinimumSize(t->width, t->height);
        tabs->addTab(container, ToQString(page->GetCaption()));
        if (m_wizard)
            reserveWizardTitle(d, *page);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    struct SheetButton {
        int id;
        const char* text;
    };
    static const SheetButton kButtons[] = {
        {IDOK, "OK"}, {IDCANCEL, "Cancel"}, {ID_APPLY_NOW, "&Apply"}, {IDHELP, "Help"}};
    static const SheetButton kWizardButtons[] = {{ID_WIZBACK, "< &Back"},
                                                 {ID_WIZNEXT, "&Next >"},
                                                 {ID_WIZFINISH, "Finish"},
                                                 {IDCANCEL, "Cancel"},
                                                 {IDHELP, "Help"}};
    const std::span<const SheetButton> shown =
        m_wizard ? std::span<const SheetButton>(kWizardButtons) : std::span<const SheetButton>(kButtons);
    for (const SheetButton& b : shown) {
        auto* button = new QPushButton(ToQString(b.text), d);
        button->setObjectName(ControlObjectName(b.id));
        // A push button in a QDialog is otherwise auto-default and would take Enter when focused;
        // Enter's default stays with OK, or Next in a wizard.
        button->setAutoDefault(false);
        button->setDefault(b.id == (m_wizard ? int(ID_WIZNEXT) : int(IDOK)));
        ConnectControlNotifications(button);
        buttons->addWidget(button);
    }
    outer->addLayout(buttons);
    Attach(MakeWindowImpl(this, d, true));
    // Connected after the tabs were added, so the signal of the first one is not heard.
    QObject::connect(tabs, &QTabWidget::currentChanged, d, [this](int index) { onTabChosen(index); });
    // No page has a window yet, so Apply starts disabled.
    UpdateApplyButton();
    // The keyboard goes to the page shown first, not to the tabs above it,
    // once the sheet has set up its pages.
    m_opening = true;
    const bool focusLeftToLayer = OnInitDialog() != FALSE;
    m_opening = false;
    if (focusLeftToLayer)
        if (CPropertyPage* page = GetActivePage(); page && page->IsWindow())
            FocusFirstField(WidgetOf(page), true);
    return TRUE;
}

int CPropertySheet::DoModal()
{
    if (!createSheet(true))
        return -1;
    int result = RunModalLoop();
    // From here GetActivePage answers null until the sheet is run again.
    m_active = -1;
    return result;
}

BOOL CPropertySheet::Create(CWnd* parent)
{
    if (parent)
        m_pParentWnd = parent;
    return createSheet(false);
}

BOOL CPropertySheet::OnInitDialog()
{
    if (GetPageCount() == 0)
        return TRUE;
    // A start page out of range, such as 5 in a sheet of three, falls back to the first.
    int start = m_startPage >= 0 && m_startPage < GetPageCount() ? m_startPage : 0;
    SetActivePage(start);
    return TRUE;
}

void CPropertySheet::UpdateApplyButton()
{
    CWnd* apply = GetDlgItem(ID_APPLY_NOW);
    if (!apply)
        return;
    bool modified = false;
    for (CPropertyPage* page : m_pages)
        modified = modified || (page->IsWindow() && page->IsModified());
    apply->EnableWindow(modified);
}

void CPropertySheet::OnOK()
{
    if (CPropertyPage* active = GetActivePage(); active && active->IsWindow() && !active->OnKillActive())
        return;
    // Pages never shown have no window and are skipped. The first refusal brings that page up and
    // keeps the sheet open, but the pages before it have already applied.
    for (int i = 0; i < GetPageCount(); ++i)
        if (m_pages[size_t(i)]->IsWindow() && !m_pages[size_t(i)]->OnApply()) {
            SetActivePage(i);
            return;
        }
    EndDialog(IDOK);
}

void CPropertySheet::OnCancel()
{
    if (CPropertyPage* active = GetActivePage(); active && active->IsWindow() && !active->OnQueryCancel())
        return;
    for (CPropertyPage* page : m_pages)
        if (page->IsWindow())
            page->OnCancel();
    EndDialog(IDCANCEL);
}

// Unlike OnOK, asks only modified pages and does not bring up the one that refuses. Pages applied
// before a refusal are already marked clean; the refusing page and those after it stay modified.
void CPropertySheet::OnApplyNow()
{
    if (CPropertyPage* active = GetActivePage(); active && active->IsWindow() && !active->OnKillActive())
        return;
    for (CPropertyPage* page : m_pages)
        if (page->IsWindow() && page->IsModified()) {
            if (!page->OnApply())
                return;
            page->SetModified(FALSE);
        }
    UpdateApplyButton();
}

BOOL CPropertySheet::OnCommand(WPARAM wParam, LPARAM lParam)
{
    UINT id = UINT(wParam & 0xFFFF);
    UINT code = UINT((wParam >> 16) & 0xFFFF);
    // The message map is asked first, so a derived sheet can take over any button before the
    // handling below.
    if (code == BN_CLICKED && CWnd::OnCmdMsg(id, nullptr))
        return TRUE;
    if (code == BN_CLICKED && id == ID_APPLY_NOW) {
        OnApplyNow();
        return TRUE;
    }
    if (code == BN_CLICKED && m_wizard && (id == ID_WIZBACK || id == ID_WIZNEXT)) {
        onWizardStep(id == ID_WIZBACK ? -1 : 1);
        return TRUE;
    }
    if (code == BN_CLICKED && m_wizard && id == ID_WIZFINISH) {
        onWizardFinish();
        return TRUE;
    }
    if (code == BN_CLICKED && id == IDHELP) {
        // Sent as a message, so the Help button and F1 take the same path through WindowProc.
        SendMessage(WM_COMMANDHELP, 0, 0);
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}
