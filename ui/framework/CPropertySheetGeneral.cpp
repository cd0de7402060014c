/*
 * Runs property sheets that edit a copy of a screen object through one shared list of control
 * bindings. A page loads its bindings before its dialog is initialised, reports user changes to
 * the sheet, and stores its bindings when it is left. OK and Apply both go through commit, which
 * leaves the active page, validates the sheet and then commits the shown pages. OK then records
 * the change for the document and closes, while Apply hands the copy to the open block editor and
 * renews the saved rectangle or length and the size that the next Apply starts from.
 */
#include "ui/framework/CPropertySheetGeneral.h"

#include "docmodel/DBase.h"
#include "docmodel/ErrorRecord.h"
#include "platform/base/ProcessState.h"
#include "platform/base/ResourceStrings.h"
#include "platform/ui/Controls.h"
#include "platform/ui/TabCtrl.h"
#include "screenobjects/DGrObject.h"
#include "screenobjects/DTxObject.h"
#include "screenobjects/ObjectSheets.h"
#include "strings/framework.h"
#include "ui/editors/Toolboxes.h"
#include "ui/framework/CDiaGeneral.h"
#include "ui/shell/ViewManager.h"

#include <cstdint>

IMPLEMENT_DYNAMIC(CPropertyPageGeneral, CPropertyPage)
IMPLEMENT_DYNAMIC(CPropertySheetGeneral, CPropertySheet)

namespace {

// The check state of the button that last got the focus on a page.
uint16_t g_pageFocusCheck = 0;
REGISTER_STATE_RESET("ui.PageFocusCheck", [] { g_pageFocusCheck = 0; });

// Installed through SetEditorApply. While one is null, Apply answers 0 for an object of that kind
// that has an open editor.
CPropertySheetGeneral::GraphicEditorApply g_graphicApply = nullptr;
CPropertySheetGeneral::TextEditorApply g_textApply = nullptr;

// View kinds whose contents follow every applied sheet.
constexpr int kPropertySheetGeneralViewIOCrossReference = 14;
constexpr int kPropertySheetGeneralViewTestResult = 8;

// The sheet's bindings as a source for the binding walks.
BindingSource sheetBindings(CPropertySheetGeneral* sheet)
{
    // Without a sheet the source answers 0 at index 0, which ends a walk such as
    // validateShownBindings at once, with success.
    return [sheet](int index, DiaCtrlBinding& binding) { return sheet ? sheet->GetBinding(index, binding) : 0; };
}

bool isLiveEnabled(const CWnd* control) { return control && control->IsWindow() && control->IsWindowEnabled(); }

// 0 with the first binding (of the page, when one is given) whose control
// exists, is enabled and holds a value the field refuses.
int validateShownBindings(const BindingSource& source, const CWnd* page, DiaCtrlBinding& failed)
{
    DiaCtrlBinding b;
    for (int i = 0; source(i, b); ++i) {
        // A control without a window, as on a page not yet created, is skipped and not refused; so
        // is a disabled one.
        if (!b.GetPage() || (page && !b.IsOnPage(page)) || !isLiveEnabled(b.GetControl()))
            continue;
        if (!b.Validate()) {
            failed = b;
            return 0;
        }
    }
    return 1;
}

} // namespace

// ---- the page ----

CPropertyPageGeneral::CPropertyPageGeneral(UINT templateId, UINT captionId) : CPropertyPage(templateId, captionId) {}

// Tries the parent window first and falls back to GetSheet. The result is null when neither is a
// CPropertySheetGeneral, so callers must check it.
CPropertySheetGeneral* CPropertyPageGeneral::GetSheetGeneral() const
{
    if (auto* sheet = dynamic_cast<CPropertySheetGeneral*>(GetParent()))
        return sheet;
    return dynamic_cast<CPropertySheetGeneral*>(GetSheet());
}

void CPropertyPageGeneral::MarkModified(int flag)
{
    if (CPropertySheetGeneral* sheet = GetSheetGeneral())
        sheet->SetDirty(flag);
    SetModified(flag ? TRUE : FALSE);
}

void CPropertyPageGeneral::NotifyPageActivated()
{
    if (CPropertySheetGeneral* sheet = GetSheetGeneral())
        sheet->OnPageActivated(this);
}

void CPropertyPageGeneral::FocusResultControl(PageValidationResult& result)
{
    if (CWnd* control = result.GetControl(); control && control->IsWindow())
        control->SetFocus();
}

int CPropertyPageGeneral::GetPageBinding(int, DiaCtrlBinding&) { return 0; }

// Searches the sheet's list and not GetPageBinding, so the binding found may belong to another
// page.
int CPropertyPageGeneral::FindBindingByControl(const CWnd* control, DiaCtrlBinding& binding)
{
    return FindBindingIn(
        sheetBindings(GetSheetGeneral()), nullptr,
        [control](const DiaCtrlBinding& b) { return b.GetControl() == control; }, binding);
}

int CPropertyPageGeneral::FindBindingByMember(const void* member, DiaCtrlBinding& binding)
{
    return FindBindingIn(
        sheetBindings(GetSheetGeneral()), nullptr,
        [member](const DiaCtrlBinding& b) { return b.GetMember() == member; }, binding);
}

int CPropertyPageGeneral::FindBindingByField(const DDataField* field, DiaCtrlBinding& binding)
{
    return FindBindingIn(
        sheetBindings(GetSheetGeneral()), nullptr, [field](const DiaCtrlBinding& b) { return b.GetField() == field; },
        binding);
}

int CPropertyPageGeneral::ValidateBindings(DiaCtrlBinding& failed, const CWnd* page)
{
    return validateShownBindings(sheetBindings(GetSheetGeneral()), page, failed);
}

void CPropertyPageGeneral::InitBindings(const CWnd* page)
{
    InitBindingControls(sheetBindings(GetSheetGeneral()), page);
    // The cast gives null when the argument is not a CPropertyPageGeneral, so an OnPageActivated
    // override must be ready for a null page.
    if (CPropertySheetGeneral* sheet = GetSheetGeneral())
        sheet->OnPageActivated(const_cast<CPropertyPageGeneral*>(dynamic_cast<const CPropertyPageGeneral*>(page)));
}

void CPropertyPageGeneral::StoreBindings(const CWnd* page)
{
    // The test goes through the virtual IsSharedLibraryText, so a derived page can change which
    // texts count as shared by overriding it.
    StoreChangedBindings(sheetBindings(GetSheetGeneral()), page,
                         [this](int index, DiaCtrlBinding& b) { return IsSharedLibraryText(index, b); });
}

int CPropertyPageGeneral::IsSharedLibraryText(int index, DiaCtrlBinding& binding)
{
    return IsSharedLibraryTextIn(sheetBindings(GetSheetGeneral()), index, binding);
}

void CPropertyPageGeneral::LoadBindings(const CWnd* page)
{
    LoadBindingMembers(sheetBindings(GetSheetGeneral()), page);
}

// The members are filled here so that they already hold the copy's values when OnInitDialog sets
// up the controls.
void CPropertyPageGeneral::PreInitDialog() { LoadBindings(this); }

BOOL CPropertyPageGeneral::OnInitDialog()
{
    BOOL result = CPropertyPage::OnInitDialog();
    InitControls();
    // Set last: filling the controls in InitControls sends notifications that WindowProc would
    // otherwise take for changes by the user.
    m_flags |= kTrack;
    return result;
}

BOOL CPropertyPageGeneral::OnSetActive()
{
    // The sheet hears of the activation first, so whatever its hook changes in the page's members
    // is shown by the UpdateData that follows.
    NotifyPageActivated();
    UpdateData(FALSE);
    return CPropertyPage::OnSetActive();
}

BOOL CPropertyPageGeneral::OnKillActive()
{
    // A refusal by the base keeps the page active with nothing stored. After it, BeforeStore has
    // the last chance to adjust members before they go to the fields.
    if (!CPropertyPage::OnKillActive())
        return FALSE;
    BeforeStore();
    StoreBindings(this);
    return TRUE;
}

// OnOK and OnApply only take the controls into the members. Writing members to fields belongs to
// OnKillActive, which commit calls for the active page beforehand.
void CPropertyPageGeneral::OnOK() { UpdateData(TRUE); }

BOOL CPropertyPageGeneral::OnApply()
{
    UpdateData(TRUE);
    return TRUE;
}

void CPropertyPageGeneral::OnCancel()
{
    if (CPropertySheetGeneral* sheet = GetSheetGeneral())
        sheet->OnPageCancel();
    CPropertyPage::OnCancel();
}

BOOL CPropertyPageGeneral::OnQueryCancel()
{
    CPropertySheetGeneral* sheet = GetSheetGeneral();
    if (!sheet || sheet->QueryCancel())
        return CPropertyPage::OnQueryCancel();
    // When the sheet refuses to cancel, the focus goes to the control WindowProc recorded before
    // its latest one, if there is one.
    if (CWnd* back = CWnd::FromHandle(m_previousFocused))
        back->SetFocus();
    return FALSE;
}

LRESULT CPropertyPageGeneral::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    CWnd* focus = GetFocusWindow();
    // The focus is polled on every message. Only a move to another child of the page counts, so
    // the check state is read once when a button gets the focus and stays the reference for
    // IsUserChange until the next button is focused.
    if (focus && focus != this && IsChild(focus) && focus->GetSafeHwnd() != m_focused) {
        m_previousFocused = m_focused;
        m_focused = focus->GetSafeHwnd();
        if (GetWindowClassName(focus).CompareNoCase("button") == 0)
            g_pageFocusCheck = uint16_t(focus->SendMessage(BM_GETCHECK));
    }
    // A nonzero lParam marks a control's notification, as opposed to a menu or accelerator
    // command. The high word of wParam is the code: 0x030003E9 is 0x0300 (EN_CHANGE) from control
    // 1001.
    if (message == WM_COMMAND && lParam != 0 && (m_flags & kTrack)) {
        CWnd* control = CWnd::FromHandle(reinterpret_cast<HWND>(lParam));
        if (control && IsUserChange(control, UINT((wParam >> 16) & 0xFFFF), g_pageFocusCheck))
            MarkModified(1);
    }
    return CPropertyPage::WindowProc(message, wParam, lParam);
}

// ---- the sheet ----

CPropertySheetGeneral::CPropertySheetGeneral() = default;

CPropertySheetGeneral::CPropertySheetGeneral(UINT captionId, CWnd* parent, UINT selectPage)
    : CPropertySheet(captionId, parent, selectPage)
{
}

CPropertySheetGeneral::CPropertySheetGeneral(const char* caption, CWnd* parent, UINT selectPage)
    : CPropertySheet(caption, parent, selectPage)
{
}

// The window is destroyed while the page objects still exist, and only then are they deleted. The
// derived sheet is already gone here, so a page that calls a virtual hook of the sheet meanwhile
// reaches this class's own version.
CPropertySheetGeneral::~CPropertySheetGeneral()
{
    if (IsWindow())
        DestroyWindow();
    if (m_toolboxesHidden)
        RestoreToolboxes();
    for (int i = GetPageCount() - 1; i >= 0; --i)
        delete GetPage(i);
}

void CPropertySheetGeneral::SetEditorApply(GraphicEditorApply graphic, TextEditorApply text)
{
    g_graphicApply = graphic;
    g_textApply = text;
}

// The base list is empty. An override answers nonzero for each index from 0 and 0 past the end,
// since the walks stop at the first 0.
int CPropertySheetGeneral::GetBinding(int, DiaCtrlBinding&) { return 0; }

int CPropertySheetGeneral::FindBindingByMember(const void* member, DiaCtrlBinding& binding)
{
    return FindBindingIn(
        sheetBindings(this), nullptr, [member](const DiaCtrlBinding& b) { return b.GetMember() == member; }, binding);
}

int CPropertySheetGeneral::FindBindingByControl(const CWnd* control, DiaCtrlBinding& binding)
{
    return FindBindingIn(
        sheetBindings(this), nullptr, [control](const DiaCtrlBinding& b) { return b.GetControl() == control; },
        binding);
}

int CPropertySheetGeneral::FindBindingByField(const DDataField* field, DiaCtrlBinding& binding)
{
    return FindBindingIn(
        sheetBindings(this), nullptr, [field](const DiaCtrlBinding& b) { return b.GetField() == field; }, binding);
}

int CPropertySheetGeneral::ValidateBindings(DiaCtrlBinding& failed)
{
    return validateShownBindings(sheetBindings(this), nullptr, failed);
}

int CPropertySheetGeneral::SetDirty(int flag)
{
    // Reduced to 0 or 1 so that it compares with IsDirty. SetDirty(5) on a clean sheet marks the
    // title and answers 1; a second call returns early and leaves the title alone.
    flag = flag ? 1 : 0;
    if (IsDirty() == flag)
        return flag;
    m_flags = flag ? (m_flags | kDirty) : (m_flags & ~kDirty);
    SetTitleDirtyMark(this, flag);
    return flag;
}

BOOL CPropertySheetGeneral::OnInitDialog()
{
    // The state before editing, taken before any page can change the copy: Apply passes the
    // rectangle or length to the editor, and ApplyNow reports size changes against m_savedSize.
    if (DBase* edited = GetEditedObject()) {
        if (auto* graphic = dynamic_cast<DGrObject*>(edited))
            graphic->GetDrawRect(m_savedDrawRect);
        else if (auto* text = dynamic_cast<DTxObject*>(edited))
            m_savedLength = int(text->GetLength());
        m_savedSize = edited->GetSize();
    }
    HideToolboxes();
    // Lets the destructor restore the tool boxes only if this sheet has hidden them.
    m_toolboxesHidden = true;
    PreInit();
    CPropertySheet::OnInitDialog();
    InitControls();
    // Cleared after all set-up, because filling pages and controls may have marked the sheet as
    // changed.
    SetDirty(0);
    for (int i = 0; i < GetPageCount(); ++i)
        if (GetPage(i)->IsWindow())
            GetPage(i)->SetModified(FALSE);
    CenterWindow();
    SetDlgItemText(IDOK, LoadResString(IDS_SHEET_OK));
    SetDlgItemText(IDCANCEL, LoadResString(IDS_SHEET_CANCEL));
    SetDlgItemText(ID_APPLY_NOW, LoadResString(IDS_SHEET_APPLY));
    SetDlgItemText(IDHELP, LoadResString(IDS_SHEET_HELP));
    // A copy that arrives with unapplied changes must be applicable at once, so this follows the
    // clearing above and enables the button without waiting for an edit.
    if (m_pending) {
        SetDirty(1);
        if (CWnd* apply = GetDlgItem(ID_APPLY_NOW))
            apply->EnableWindow(TRUE);
    }
    return TRUE;
}

void CPropertySheetGeneral::ShowValidationError() { ShowPendingValidationError(); }

void CPropertySheetGeneral::activateBindingPage(const DiaCtrlBinding& binding)
{
    // The page comes first: its control may have no window, or be hidden, until the page is
    // active.
    if (auto* page = dynamic_cast<CPropertyPage*>(binding.GetPage()))
        SetActivePage(page);
    if (CWnd* control = binding.GetControl(); control && control->IsWindow())
        control->SetFocus();
}

int CPropertySheetGeneral::ValidateAll()
{
    DBase* edited = GetEditedObject();
    if (!edited)
        return 1;
    DiaCtrlBinding failed;
    if (!ValidateBindings(failed)) {
        // The error code is kept across the page switch, since handlers run by the switch or the
        // focus change may replace it before the message is shown.
        int code = GetErrorCode();
        activateBindingPage(failed);
        SetErrorCode(code);
        ShowValidationError();
        return 0;
    }
    // The group is checked once its page has shown it.
    CIOControls* io = GetIOControls();
    if (io && io->GetAddressEdit() && io->GetAddressEdit()->IsWindow()) {
        io->UpdateData(1);
        if (!io->ValidateWithFocus()) {
            io->UpdateData(1);
            int code = GetErrorCode();
            // The refusal always activates page 0, so a sheet with an address group must keep that
            // group on its first page.
            SetActivePage(0);
            SetErrorCode(code);
            ShowValidationError();
            io->GetAddressEdit()->SetFocus();
            return 0;
        }
    }
    PageValidationResult result;
    for (int i = 0; i < GetPageCount(); ++i) {
        auto* page = dynamic_cast<CPropertyPageGeneral*>(GetPage(i));
        if (!page)
            continue;
        // Cleared for each page so that a control named by an earlier page is not focused for this
        // one.
        result.Init();
        // Pages that were never shown are checked too, so a Validate override must not rely on its
        // controls having windows.
        if (!page->Validate(this, result)) {
            CString text = GetErrorText();
            SetActivePage(i);
            SetErrorText(text);
            ShowValidationError();
            page->FocusResultControl(result);
            return 0;
        }
    }
    if (edited->VerifyWithOwner())
        return 1;
    // The object's own verification names no field: its first page shows
    // the reason.
    int code = GetErrorCode();
    SetActivePage(0);
    SetErrorCode(code);
    ShowValidationError();
    return 0;
}

int CPropertySheetGeneral::Apply(int documentOnly)
{
    // Runs before everything else so that the copy is complete when the views are updated and the
    // editor receives it.
    BeforeApply();
    SetDocModified(1);
    if (FindView(kPropertySheetGeneralViewIOCrossReference, 0) || FindView(kPropertySheetGeneralViewTestResult, 0))
        UpdateViews();
    if (documentOnly)
        return 1;
    DBase* edited = GetEditedObject();
    if (auto* graphic = dynamic_cast<DGrObject*>(edited)) {
        GraphBlockEditor* editor = graphic->GetEditor();
        // With no open editor there is nothing to replace. That counts as success but leaves
        // m_pending as it was, and a pending sheet makes ApplyNow skip the size report.
        if (!editor)
            return 1;
        int accepted = g_graphicApply ? g_graphicApply(editor, graphic, m_savedDrawRect) : 0;
        // Only an accepted copy moves the saved rectangle forward and clears m_pending; after a
        // refusal the next try passes the old rectangle again. The text branch does the same with
        // the length.
        if (accepted) {
            graphic->GetDrawRect(m_savedDrawRect);
            m_pending = 0;
        }
        return accepted;
    }
    if (auto* text = dynamic_cast<DTxObject*>(edited)) {
        TextBlockEditor* editor = text->GetEditor();
        if (!editor)
            return 1;
        int accepted = g_textApply ? g_textApply(editor, text, m_savedLength) : 0;
        if (accepted) {
            m_savedLength = int(text->GetLength());
            m_pending = 0;
        }
        return accepted;
    }
    return 1;
}

int CPropertySheetGeneral::ApplyNow()
{
    if (!Apply(0))
        return 0;
    SetDirty(0);
    DBase* edited = GetEditedObject();
    if (edited && edited->GetParent() && !m_pending) {
        int size = edited->GetSize();
        // Only the difference is added: with 120 saved and 150 now the owner gets 30, and another
        // Apply at 150 adds 0.
        edited->GetParent()->AddSize(size - m_savedSize);
        // The owner has the change now: a second Apply, and the launcher
        // when the sheet ends, add only what changed since.
        m_savedSize = size;
        NoteSheetSizeReported(size);
    }
    return 1;
}

int CPropertySheetGeneral::commit(bool keepOpen)
{
    // The active page's values taken; its commit waits for the check, so a
    // page that commits (the dynamics tabs) neither commits a refused value
    // nor reports it twice.
    CPropertyPage* active = GetActivePage();
    m_committing = true;
    // Called directly, so the page stores its values but stays the active one. A missing or never
    // created page counts as left.
    const BOOL left = active && active->IsWindow() ? active->OnKillActive() : TRUE;
    m_committing = false;
    if (!left)
        return 0;
    if (!ValidateAll())
        return 0;
    // Every page that was shown commits into the copy: OK ends its
    // editing, Apply lets it go on.
    for (int i = 0; i < GetPageCount(); ++i) {
        CPropertyPage* page = GetPage(i);
        // A page without a window was never shown, so it has no user input to commit.
        if (!page->IsWindow())
            continue;
        if (!keepOpen) {
            page->OnOK();
        } else if (!page->OnApply()) {
            // The refusing page is brought forward. Pages before it have already applied, but the
            // modified marks stay, since they are cleared only after every shown page has
            // accepted.
            SetActivePage(i);
            return 0;
        }
    }
    for (int i = 0; i < GetPageCount(); ++i)
        if (GetPage(i)->IsWindow())
            GetPage(i)->SetModified(FALSE);
    return 1;
}

void CPropertySheetGeneral::OnOK()
{
    if (!commit(false))
        return;
    // Apply(1) returns before the editor step, so the saved values and m_pending stay unchanged
    // when the sheet closes.
    Apply(1);
    EndDialog(IDOK);
}

void CPropertySheetGeneral::OnApplyNow()
{
    if (commit(true))
        ApplyNow();
}

BOOL CPropertySheetGeneral::PreTranslateMessage(MSG* msg)
{
    // Enter means OK whichever control has the focus, and the key is not passed on to that
    // control.
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN) {
        OnOK();
        return TRUE;
    }
    // Shift+Tab from OK into a page that starts with a tab control goes to
    // the last control of the window its current tab shows.
    CWnd* okButton = msg->message == WM_KEYDOWN && msg->wParam == VK_TAB ? GetDlgItem(IDOK) : nullptr;
    // GetKeyState is negative while the key is held down.
    if (okButton && GetKeyState(VK_SHIFT) < 0 && GetFocusWindow() == okButton) {
        CPropertyPage* page = GetActivePage();
        auto* tabs = dynamic_cast<CTabCtrl*>(page && page->IsWindow() ? GetNextDlgTabItem(page, nullptr) : nullptr);
        if (tabs) {
            // Each tab item must carry the CWnd pointer of its window as item data; a page that
            // starts with a tab control has to keep to this.
            auto* shown = reinterpret_cast<CWnd*>(tabs->GetItemData(tabs->GetCurSel()));
            if (shown && shown->IsWindow())
                if (CWnd* last = GetNextDlgTabItem(shown, nullptr, TRUE))
                    last->SetFocus();
            // The key is consumed even when the tab has no window to focus, so the default Tab
            // handling does not run as well.
            return TRUE;
        }
    }
    return CPropertySheet::PreTranslateMessage(msg);
}
