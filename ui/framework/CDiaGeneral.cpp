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
const bool g_registered = RegisterStateReset("ui.DialogFocusCheck", [] { g_focusCheck = 0; });

// View kinds whose contents follow every applied dialog.
constexpr int kViewIOCrossReference = 14;
constexpr int kViewTestResult = 8;

bool isClass(const CWnd* wnd, const char* name) { return GetWindowClassName(wnd).CompareNoCase(name) == 0; }

} // namespace

CDiaGeneral::CDiaGeneral() = default;

CDiaGeneral::CDiaGeneral(UINT templateId, CWnd* parent) : CDialog(templateId, parent) {}

int CDiaGeneral::SetDirty(int flag)
{
    flag = flag ? 1 : 0;
    if (IsDirty() == flag)
        return flag;
    m_flags = flag ? (m_flags | kDirty) : (m_flags & ~kDirty);
    if (IsWindow()) {
        CString title = GetWindowText();
        int n = title.GetLength();
        if (n > 1 && title[n - 2] == ' ' && title[n - 1] == '*')
            title = title.Left(n - 2);
        if (flag)
            title += " *";
        SetWindowText(title);
    }
    return flag;
}

// ---- bindings ----

int CDiaGeneral::GetBinding(int, DiaCtrlBinding&) { return 0; }

int CDiaGeneral::FindBindingByControl(const CWnd* control, DiaCtrlBinding& binding)
{
    DiaCtrlBinding b;
    for (int i = 0; GetBinding(i, b); ++i)
        if (b.GetControl() == control) {
            binding = b;
            return 1;
        }
    return 0;
}

int CDiaGeneral::FindBindingByMember(const void* member, DiaCtrlBinding& binding)
{
    DiaCtrlBinding b;
    for (int i = 0; GetBinding(i, b); ++i)
        if (b.GetMember() == member) {
            binding = b;
            return 1;
        }
    return 0;
}

int CDiaGeneral::FindBindingByField(const DDataField* field, DiaCtrlBinding& binding)
{
    DiaCtrlBinding b;
    for (int i = 0; GetBinding(i, b); ++i)
        if (b.GetField() == field) {
            binding = b;
            return 1;
        }
    return 0;
}

int CDiaGeneral::ValidateBindings(DiaCtrlBinding& failed)
{
    DiaCtrlBinding b;
    for (int i = 0; GetBinding(i, b); ++i) {
        CWnd* control = b.GetControl();
        if (control && !control->IsWindowEnabled())
            continue;
        if (!b.Validate()) {
            failed = b;
            return 0;
        }
    }
    return 1;
}

void CDiaGeneral::InitBindings()
{
    DiaCtrlBinding b;
    for (int i = 0; GetBinding(i, b); ++i) {
        int limit = DiaCtrlBinding::GetMemberTextLimit(b.GetMemberKind());
        if (CWnd* control = b.GetControl(); control && limit) {
            if (isClass(control, "edit"))
                control->SendMessage(EM_LIMITTEXT, WPARAM(limit));
            else if (isClass(control, "combobox"))
                control->SendMessage(CB_LIMITTEXT, WPARAM(limit));
        }
        b.UpdateEnable();
    }
}

void CDiaGeneral::StoreBindings()
{
    std::vector<int> changed;
    DiaCtrlBinding b;
    for (int i = 0; GetBinding(i, b); ++i)
        if (b.LoadFromField(1))
            changed.push_back(i);
    for (int i : changed)
        if (GetBinding(i, b))
            b.StoreToField(IsSharedLibraryText(i, b) ? 0 : 1);
}

void CDiaGeneral::LoadBindings()
{
    DiaCtrlBinding b;
    for (int i = 0; GetBinding(i, b); ++i)
        b.LoadFromField(0);
}

int CDiaGeneral::IsSharedLibraryText(int index, DiaCtrlBinding& binding)
{
    DProject* project = GetProject();
    if (!project || !project->IsMultiLanguageEnabled())
        return 0;
    if (CLangTool* tool = project->GetLangTool(); tool && tool->IsLanguageEditingOn())
        return 0;
    if (binding.GetFieldKind() != DiaCtrlBinding::kMultiLangField || !binding.GetField())
        return 0;
    uint32_t lib = static_cast<DMultiLangString*>(binding.GetField())->GetLibIndex();
    if (lib == 0)
        return 0;
    DiaCtrlBinding other;
    for (int i = 0; GetBinding(i, other); ++i)
        if (i != index && other.GetFieldKind() == DiaCtrlBinding::kMultiLangField && other.GetField() &&
            static_cast<DMultiLangString*>(other.GetField())->GetLibIndex() == lib)
            return 1;
    return 0;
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
    HideToolboxes();
    PreInitDialog();
    BOOL result = CDialog::OnInitDialog();
    SetDirty(0);
    CenterWindow();
    if (result)
        InitControls();
    else
        RestoreToolboxes();
    SetDirty(0);
    return result;
}

int CDiaGeneral::ValidateAndApply()
{
    if (!UpdateData(TRUE))
        return 0;
    if (Validate()) {
        UpdateData(TRUE);
        RestoreToolboxes();
        Apply();
        SetDocModified(1);
        if (FindView(kViewIOCrossReference, 0) || FindView(kViewTestResult, 0))
            UpdateViews();
        return 1;
    }
    CWnd* focus = GetFocusWindow();
    HWND focusHandle = focus ? focus->GetSafeHwnd() : nullptr;
    if (!ShowLastError())
        MessageBoxWithCaption(LoadResString(IDS_UNDEFINED_VALIDATION_ERROR), LoadResString(IDS_VALIDATION_ERROR),
                              MB_ICONWARNING);
    if (CWnd* back = CWnd::FromHandle(focusHandle)) {
        back->SetFocus();
        if (isClass(back, "edit"))
            back->SendMessage(EM_SETSEL, 0, -1);
        else if (isClass(back, "combobox"))
            back->SendMessage(CB_SETEDITSEL, 0, LPARAM(0xFFFF0000u));
    }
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
    RestoreToolboxes();
}

// ---- change tracking ----

LRESULT CDiaGeneral::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    CWnd* focus = GetFocusWindow();
    if (focus && focus != this && IsChild(focus) && focus->GetSafeHwnd() != m_focused) {
        m_previousFocused = m_focused;
        m_focused = focus->GetSafeHwnd();
        if (isClass(focus, "button"))
            g_focusCheck = uint16_t(focus->SendMessage(BM_GETCHECK));
    }
    if (message == WM_COMMAND && lParam != 0 && (m_flags & kTrack))
        trackChange(wParam, lParam);
    return CDialog::WindowProc(message, wParam, lParam);
}

void CDiaGeneral::trackChange(WPARAM wParam, LPARAM lParam)
{
    CWnd* control = CWnd::FromHandle(reinterpret_cast<HWND>(lParam));
    if (!control)
        return;
    UINT code = UINT((wParam >> 16) & 0xFFFF);
    CString cls = GetWindowClassName(control);
    bool dirty = false;
    if (cls.CompareNoCase("button") == 0) {
        if (code != BN_CLICKED)
            return;
        int check = int(control->SendMessage(BM_GETCHECK));
        switch (control->GetStyle() & BS_TYPEMASK) {
        case BS_CHECKBOX:
        case BS_AUTOCHECKBOX:
            dirty = true;
            break;
        case BS_3STATE:
        case BS_AUTO3STATE:
            dirty = check != BST_INDETERMINATE;
            break;
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON:
            dirty = check != int(g_focusCheck);
            break;
        default:
            break;
        }
    } else if (cls.CompareNoCase("edit") == 0) {
        dirty = !(control->GetStyle() & ES_READONLY) && code == EN_CHANGE;
    } else if (cls.CompareNoCase("combobox") == 0) {
        dirty = code == CBN_SELCHANGE || code == CBN_DBLCLK || code == CBN_EDITCHANGE;
    }
    if (dirty)
        SetDirty(1);
}
