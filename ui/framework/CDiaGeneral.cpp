/*
 * Carries a modal dialog from loading its bindings to storing them, with derived classes hooking
 * in through virtual steps. OnInitDialog loads members, lets the base fill the controls, then
 * calls InitControls; OK goes through ValidateAndApply, which closes the dialog only on success.
 * WindowProc watches focus and notifications along the way to keep the dirty mark current. Toolbox
 * hides are counted per dialog, so each exit path can restore them without undoing too many.
 */
#include "ui/framework/CDiaGeneral.h"

#include "docmodel/DMultiLangString.h"
#include "docmodel/ErrorRecord.h"
#include "platform/base/MessageBox.h"
#include "platform/base/ProcessState.h"
#include "platform/base/ResourceStrings.h"
#include "platform/ui/Controls.h"
#include "project/CLangTool.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "strings/framework.h"
#include "ui/editors/Toolboxes.h"
#include "ui/shell/ViewManager.h"

#include <cstdint>
#include <vector>

IMPLEMENT_DYNAMIC(CDiaGeneral, CDialog)

namespace {

// The check state of the button that last got the focus (one modal
// dialog at a time).
uint16_t g_focusCheck = 0;
REGISTER_STATE_RESET("ui.DialogFocusCheck", [] { g_focusCheck = 0; });

// View kinds whose contents follow every applied dialog.
constexpr int kGeneralViewIOCrossReference = 14;
constexpr int kGeneralViewTestResult = 8;

bool generalIsClass(const CWnd* wnd, const char* name) { return GetWindowClassName(wnd).CompareNoCase(name) == 0; }

} // namespace

CDiaGeneral::CDiaGeneral() = default;

CDiaGeneral::CDiaGeneral(UINT templateId, CWnd* parent) : CDialog(templateId, parent) {}

CDiaGeneral::~CDiaGeneral()
{
    // Catches a dialog that ended without passing through OnOK or OnCancel; after those the count
    // is normally already 0.
    while (m_toolboxHides > 0)
        RestoreOwnToolboxes();
}

void CDiaGeneral::HideOwnToolboxes()
{
    HideToolboxes();
    ++m_toolboxHides;
}

void CDiaGeneral::RestoreOwnToolboxes()
{
    if (m_toolboxHides <= 0)
        return;
    --m_toolboxHides;
    RestoreToolboxes();
}

void SetTitleDirtyMark(CWnd* window, int flag)
{
    if (!window || !window->IsWindow())
        return;
    CString title = window->GetWindowText();
    int n = title.GetLength();
    // An existing mark is cut first, so marking twice does not pile up: "Motor *" stays "Motor *",
    // and with flag 0 becomes "Motor".
    if (n > 1 && title[n - 2] == ' ' && title[n - 1] == '*')
        title = title.Left(n - 2);
    if (flag)
        title += " *";
    window->SetWindowText(title);
}

void ShowPendingValidationError()
{
    // The focus is noted before the message box takes it away.
    CWnd* focus = GetFocusWindow();
    HWND focusHandle = focus ? focus->GetSafeHwnd() : nullptr;
    if (!ShowLastError())
        MessageBoxWithCaption(LoadResString(IDS_UNDEFINED_VALIDATION_ERROR), LoadResString(IDS_VALIDATION_ERROR),
                              MB_ICONWARNING);
    if (CWnd* back = CWnd::FromHandle(focusHandle)) {
        back->SetFocus();
        // Start 0 and end -1 select the whole text. The combo box packs the same pair into one
        // value, with the start in the low word and the end, 0xFFFF, in the high word.
        if (generalIsClass(back, "edit"))
            back->SendMessage(EM_SETSEL, 0, -1);
        else if (generalIsClass(back, "combobox"))
            back->SendMessage(CB_SETEDITSEL, 0, LPARAM(0xFFFF0000u));
    }
}

bool IsUserChange(CWnd* control, UINT code, int focusCheck)
{
    CString cls = GetWindowClassName(control);
    if (cls.CompareNoCase("button") == 0) {
        if (code != BN_CLICKED)
            return false;
        int check = int(control->SendMessage(BM_GETCHECK));
        switch (control->GetStyle() & BS_TYPEMASK) {
        case BS_CHECKBOX:
        case BS_AUTOCHECKBOX:
            return true;
        case BS_3STATE:
        case BS_AUTO3STATE:
            return check != BST_INDETERMINATE;
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON:
            // Clicking an unselected radio button compares 1 with a remembered 0 and counts;
            // clicking the one already selected compares 1 with 1 and does not.
            return check != focusCheck;
        default:
            // Push buttons and group boxes end here, so pressing them leaves the dialog unmarked.
            return false;
        }
    }
    if (cls.CompareNoCase("edit") == 0)
        return !(control->GetStyle() & ES_READONLY) && code == EN_CHANGE;
    if (cls.CompareNoCase("combobox") == 0)
        return code == CBN_SELCHANGE || code == CBN_DBLCLK || code == CBN_EDITCHANGE;
    return false;
}

int CDiaGeneral::SetDirty(int flag)
{
    // Reduced to 0 or 1 so that it can be compared with IsDirty; an unchanged state leaves the
    // title alone.
    flag = flag ? 1 : 0;
    if (IsDirty() == flag)
        return flag;
    m_flags = flag ? (m_flags | kDirty) : (m_flags & ~kDirty);
    SetTitleDirtyMark(this, flag);
    return flag;
}

// ---- bindings ----

int CDiaGeneral::GetBinding(int, DiaCtrlBinding&) { return 0; }

BindingSource CDiaGeneral::bindings()
{
    // The walk goes through the virtual GetBinding, so it sees the derived dialog's list. The
    // returned function holds this and must not outlive the dialog.
    return [this](int index, DiaCtrlBinding& binding) { return GetBinding(index, binding); };
}

int CDiaGeneral::FindBindingByControl(const CWnd* control, DiaCtrlBinding& binding)
{
    return FindBindingIn(
        bindings(), nullptr, [control](const DiaCtrlBinding& b) { return b.GetControl() == control; }, binding);
}

int CDiaGeneral::FindBindingByMember(const void* member, DiaCtrlBinding& binding)
{
    return FindBindingIn(
        bindings(), nullptr, [member](const DiaCtrlBinding& b) { return b.GetMember() == member; }, binding);
}

int CDiaGeneral::FindBindingByField(const DDataField* field, DiaCtrlBinding& binding)
{
    return FindBindingIn(
        bindings(), nullptr, [field](const DiaCtrlBinding& b) { return b.GetField() == field; }, binding);
}

int CDiaGeneral::ValidateBindings(DiaCtrlBinding& failed)
{
    DiaCtrlBinding b;
    // The first index answered with 0 ends the walk, so a gap in a derived list would hide the
    // bindings after it.
    for (int i = 0; GetBinding(i, b); ++i) {
        CWnd* control = b.GetControl();
        // A disabled control's value is not checked, while a binding without a control still is.
        if (control && !control->IsWindowEnabled())
            continue;
        if (!b.Validate()) {
            failed = b;
            return 0;
        }
    }
    return 1;
}

void CDiaGeneral::InitBindings() { InitBindingControls(bindings(), nullptr); }

void CDiaGeneral::StoreBindings()
{
    // Asking through the virtual member lets a derived dialog's own answer decide.
    StoreChangedBindings(bindings(), nullptr,
                         [this](int index, DiaCtrlBinding& b) { return IsSharedLibraryText(index, b); });
}

void CDiaGeneral::LoadBindings() { LoadBindingMembers(bindings(), nullptr); }

int CDiaGeneral::IsSharedLibraryText(int index, DiaCtrlBinding& binding)
{
    return IsSharedLibraryTextIn(bindings(), index, binding);
}

// ---- the order of initialisation, validation and apply ----

void CDiaGeneral::PreInitDialog() { LoadBindings(); }

void CDiaGeneral::InitControls() { InitBindings(); }

int CDiaGeneral::Validate()
{
    DiaCtrlBinding failed;
    if (!ValidateBindings(failed)) {
        if (CWnd* control = failed.GetControl())
            control->SetFocus();
        return 0;
    }
    return 1;
}

void CDiaGeneral::Apply() { StoreBindings(); }

BOOL CDiaGeneral::OnInitDialog()
{
    HideOwnToolboxes();
    // The members must hold the field values before the base call moves them into the controls.
    PreInitDialog();
    BOOL result = CDialog::OnInitDialog();
    SetDirty(0);
    CenterWindow();
    if (result)
        InitControls();
    else
        RestoreOwnToolboxes();
    // Filling the controls sends the same notifications as typing does, which may have set the
    // mark again.
    SetDirty(0);
    return result;
}

int CDiaGeneral::ValidateAndApply()
{
    if (!UpdateData(TRUE))
        return 0;
    if (Validate()) {
        // Taken a second time so that Apply works with whatever an override of Validate left in
        // the controls.
        UpdateData(TRUE);
        // From here the dialog holds one hide less, and later restores find nothing to undo once
        // the count is 0.
        RestoreOwnToolboxes();
        Apply();
        // The document counts as modified after every accepted OK, whether or not the dialog is
        // dirty.
        SetDocModified(1);
        if (FindView(kGeneralViewIOCrossReference, 0) || FindView(kGeneralViewTestResult, 0))
            UpdateViews();
        return 1;
    }
    // Reached only when Validate refused; a failed UpdateData returns earlier without this
    // message.
    ShowPendingValidationError();
    return 0;
}

void CDiaGeneral::OnOK()
{
    if (ValidateAndApply())
        CDialog::OnOK();
}

void CDiaGeneral::OnCancel()
{
    CDialog::OnCancel();
    RestoreOwnToolboxes();
}

// ---- change tracking ----

LRESULT CDiaGeneral::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Checked on every message, before it is handled, so a button's state is caught as it was when
    // the focus arrived and before the click changes it.
    CWnd* focus = GetFocusWindow();
    if (focus && focus != this && IsChild(focus) && focus->GetSafeHwnd() != m_focused) {
        m_previousFocused = m_focused;
        m_focused = focus->GetSafeHwnd();
        if (generalIsClass(focus, "button"))
            g_focusCheck = uint16_t(focus->SendMessage(BM_GETCHECK));
    }
    // Only notifications from controls carry a window handle in lParam; menu and accelerator
    // commands have 0 there. The notification code is the high word of wParam.
    if (message == WM_COMMAND && lParam != 0 && (m_flags & kTrack)) {
        CWnd* control = CWnd::FromHandle(reinterpret_cast<HWND>(lParam));
        if (control && IsUserChange(control, UINT((wParam >> 16) & 0xFFFF), g_focusCheck))
            SetDirty(1);
    }
    // Dispatched last, so command handlers already see the new dirty state.
    return CDialog::WindowProc(message, wParam, lParam);
}
