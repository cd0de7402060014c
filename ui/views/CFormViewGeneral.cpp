/*
 * Carries a table view from creation to closing. OnCreate records the designed size for the resize
 * manager, and OnInitialUpdate then fills the form once, registers its controls and restores the
 * stored placement. After that each window message passes through WindowProc, which follows the
 * focus and sets the dirty flag when the user changes a control. That flag decides whether
 * ConfirmDiscard asks before closing and is cleared again by ValidateAndApply. The frame's title
 * ties the session's ends together, as placement and column widths are read and written under it.
 */
#include "ui/views/CFormViewGeneral.h"

#include "docmodel/ErrorRecord.h"
#include "platform/base/MessageBox.h"
#include "platform/base/ProcessState.h"
#include "platform/base/Profile.h"
#include "platform/base/ResourceStrings.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/COEListCtrl.h"
#include "platform/ui/Controls.h"
#include "platform/ui/WinApp.h"
#include "project/DMain.h"
#include "strings/blocklist.h"
#include "strings/framework.h"
#include "strings/shell.h"
#include "ui/dialogs/DocumentPrinting.h"
#include "ui/editors/Toolboxes.h"
#include "ui/framework/CDiaGeneral.h"
#include "ui/framework/FramePlacement.h"
#include "ui/framework/PrintingWindows.h"
#include "ui/framework/UIRubberBand.h"
#include "ui/shell/CZPMdiChildWnd.h"
#include "ui/shell/CZPWinApp.h"
#include "ui/shell/CZPWinDoc.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <string>

IMPLEMENT_DYNAMIC(CFormViewGeneral, CFormView)

namespace {

// The check state of the button that last got the focus, shared by every
// table view.
uint16_t g_focusCheck = 0;
// The check state outlives a single view, so it is registered to return to 0 with the rest of the
// process state.
REGISTER_STATE_RESET("ui.FormViewFocusCheck", [] { g_focusCheck = 0; });

// The help context of the print preview.
constexpr UINT kPreviewHelpId = 114;

// Compares without regard to case, after cutting both names to the given length. With "Edit" and
// length 6 a class named "EDIT" matches, while "EditBox" is cut to "EditBo" and does not.
bool isClass(const CWnd* wnd, const char* name, int length = 16)
{
    return GetWindowClassName(wnd).Left(length).CompareNoCase(CString(name).Left(length)) == 0;
}

// Column widths as the profile keeps them: "80,120,40".
CString columnWidths(const CListCtrl& list)
{
    // The walk ends at the first index the list has no column for, or whose subitem is not the
    // index itself. applyColumnWidths stops by the same test, so the positions in the text and the
    // columns agree.
    CString text;
    LVCOLUMN column;
    for (int i = 0; list.GetColumn(i, &column) && column.iSubItem == i; ++i) {
        if (i > 0)
            text += ",";
        text += std::to_string(column.cx).c_str();
    }
    return text;
}

// Reads one number per column from left to right. For "80,120,40" column 0 gets 80, the comma is
// skipped, column 1 gets 120 and column 2 gets 40. When the text ends early, the remaining columns
// keep the width they have.
void applyColumnWidths(CListCtrl& list, const CString& text)
{
    const std::string widths(text.c_str());
    size_t at = 0;
    LVCOLUMN column;
    for (int i = 0; list.GetColumn(i, &column) && column.iSubItem == i; ++i) {
        while (at < widths.size() && (widths[at] == ' ' || widths[at] == ','))
            ++at;
        if (at >= widths.size())
            break;
        unsigned long value = 0;
        size_t digits = 0;
        while (at + digits < widths.size() && std::isdigit(static_cast<unsigned char>(widths[at + digits]))) {
            // Masking at each digit keeps the value in 16 bits however long the number is: 65546
            // ends as 10.
            value = (value * 10 + unsigned(widths[at + digits] - '0')) & 0xFFFFu;
            ++digits;
        }
        list.SetColumnWidth(i, int(uint16_t(value)));
        // A character that is no digit is passed over, so the next column
        // reads on behind it.
        at += digits ? digits : 1;
    }
}

} // namespace

// The current project is noted here as the fallback for GetCurrentProject, since the view has no
// document yet. The command handlers call through this, so a derived view that overrides OnOK or
// one of the edit commands gets the command without registering it again.
CFormViewGeneral::CFormViewGeneral(UINT templateId) : CFormView(templateId), m_project(GetProject())
{
    OnCommand(IDOK, [this] { OnOK(); });
    OnCommand(IDCANCEL, [this] { OnCancel(); });
    OnCommand(ID_FILE_PRINT, [this] { RunPrintCommand(this); });
    OnCommand(ID_FILE_PRINT_DIRECT, [this] { RunViewPrintDirect(this); });
    OnCommand(ID_FILE_PRINT_PREVIEW, [this] { OnPrintPreview(); });
    OnCommand(ID_EDIT_CUT, [this] { OnEditCut(); });
    OnCommand(ID_EDIT_COPY, [this] { OnEditCopy(); });
    OnCommand(ID_EDIT_PASTE, [this] { OnEditPaste(); });
    OnUpdateCommand(ID_EDIT_CUT, [this](CCmdUI& ui) { OnUpdateEditCut(ui); });
    OnUpdateCommand(ID_EDIT_COPY, [this](CCmdUI& ui) { OnUpdateEditCopy(ui); });
    OnUpdateCommand(ID_EDIT_PASTE, [this](CCmdUI& ui) { OnUpdateEditPaste(ui); });
}

void CFormViewGeneral::OnBeginPrinting(CDC* dc, CPrintInfo* info) { BeginDocumentPrinting(dc, info); }

// The info is null when the device context is prepared for drawing on the screen; only a print job
// needs the document set-up.
void CFormViewGeneral::OnPrepareDC(CDC* dc, CPrintInfo* info)
{
    if (info)
        PrepareDocumentPrintDC(dc, info);
}

void CFormViewGeneral::OnPrint(CDC* dc, CPrintInfo* info) { PrintDocumentPass(dc, info); }

void CFormViewGeneral::OnEndPrinting(CDC*, CPrintInfo*) { EndDocumentPrinting(); }

// Defined here because the header only declares UIRubberBandDlgMgr, and the unique_ptr needs the
// complete type to delete it.
CFormViewGeneral::~CFormViewGeneral() = default;

CZPWinDoc* CFormViewGeneral::GetDocument() const { return dynamic_cast<CZPWinDoc*>(CFormView::GetDocument()); }

DProject* CFormViewGeneral::GetCurrentProject() const
{
    // Another project may be the current one while this view works: a
    // second project window, or a window opened before its file was read.
    if (CZPWinDoc* doc = GetDocument(); doc && doc->GetProject())
        return doc->GetProject();
    return m_project;
}

CString CFormViewGeneral::GetViewTitle() const { return LoadResString(IDS_UNDEFINED_TITLE); }

int CFormViewGeneral::OnCreate()
{
    int result = CFormView::OnCreate();
    // A result of -1 means that the window was not created, so there is no client area to measure.
    if (result == -1)
        return result;
    // The controls stand where the form was designed: that is the size the
    // layout grows from.
    CRect designed;
    GetClientRect(designed);
    m_resize = std::make_unique<UIRubberBandDlgMgr>(this, designed);
    return result;
}

void CFormViewGeneral::OnSize(UINT type, int cx, int cy)
{
    // The controls are laid out from their unscrolled places.
    if (GetScrollPosition() != CPoint(0, 0))
        ScrollToPosition(CPoint(0, 0));
    // Sizes can arrive while the window is still being created, before OnCreate has made the
    // manager.
    if (m_resize)
        m_resize->OnSize(type, cx, cy);
    CFormView::OnSize(type, cx, cy);
}

void CFormViewGeneral::OnInitialUpdate()
{
    // The form is set up once, however often its frame is updated.
    if (m_initialized)
        return;
    // Set before the work starts, so that an update arriving during the set-up does not begin it
    // again. storePlacement also relies on it and writes nothing for a form that was never set up.
    m_initialized = true;
    PreInitialUpdate();
    if (CFrameWnd* frame = GetParentFrame())
        if (auto* child = dynamic_cast<CZPMdiChildWnd*>(frame))
            child->SetHelpId(GetTemplateId());
    CFormView::OnInitialUpdate();
    SetDirty(false);
    InitControls();
    RegisterResizeControls();
    // Filling the controls can send the same notifications as typing does and mark the form dirty.
    // Clearing the flag again lets the user start clean, and it comes before restorePlacement
    // because the dirty mark would otherwise be part of the title used as key.
    SetDirty(false);
    restorePlacement();
    // The controls may have been registered after the window took its
    // size: lay them out for it now.
    if (m_resize) {
        CRect client;
        GetClientRect(client);
        m_resize->OnSize(0, client.Width(), client.Height());
    }
}

void CFormViewGeneral::restorePlacement()
{
    CFrameWnd* frame = GetParentFrame();
    if (!frame)
        return;
    // The title must be current before it is read, because it is the key of the stored placement.
    frame->OnUpdateFrameTitle(TRUE);
    const CString key = frame->GetWindowText();
    const CString stored = GetProfileString(kPositionSection, key.c_str(), "");
    // The nine numbers are used only when all of them can be read: the first is the show state and
    // the last four are the normal rectangle. A shorter or damaged entry falls through to sizing
    // the frame from the form.
    int v[9];
    if (!stored.IsEmpty() && std::sscanf(stored.c_str(), "%d,%d,%d,%d,%d,%d,%d,%d,%d", &v[0], &v[1], &v[2], &v[3],
                                         &v[4], &v[5], &v[6], &v[7], &v[8]) == 9) {
        WINDOWPLACEMENT placement;
        // A view stored minimised comes back restored.
        placement.showCmd = UINT(v[0] == SW_SHOWMINIMIZED ? SW_RESTORE : v[0]);
        placement.rcNormalPosition = CRect(v[5], v[6], v[7], v[8]);
        frame->SetWindowPlacement(&placement);
    } else if (m_resize) {
        // The frame takes the size that gives the view the form's size.
        CRect outer;
        frame->GetWindowRect(outer);
        if (CWnd* parent = frame->GetParent())
            parent->ScreenToClient(outer);
        const CRect form = m_resize->GetOriginalRect();
        CRect around(0, 0, form.Width(), form.Height());
        // Grows the client rectangle to the outer one, adding the child frame's borders and
        // caption around the form.
        if (auto* child = dynamic_cast<CMDIChildWnd*>(frame))
            child->CalcWindowRect(around);
        // Never larger than the workspace: the view scrolls what is left.
        int left = outer.left + form.left, top = outer.top + form.top;
        int width = around.Width(), height = around.Height();
        if (auto* child = dynamic_cast<CMDIChildWnd*>(frame); child && child->GetMDIFrame()) {
            const CRect room = child->GetMDIFrame()->GetMDIClientRect();
            if (!room.IsRectEmpty()) {
                width = std::min(width, int(room.Width()));
                height = std::min(height, int(room.Height()));
                // The size is cut before the position, so the upper limit cannot be negative. With
                // a room 800 wide, a window 600 wide and left at 300, the limit is 200 and the
                // window moves to 200.
                left = std::max(0, std::min(left, int(room.Width()) - width));
                top = std::max(0, std::min(top, int(room.Height()) - height));
            }
        }
        if (frame->IsZoomed()) {
            // A window that opens maximised (as every project window does
            // while one is) keeps covering the workspace: the form's size
            // is the one it is restored to.
            WINDOWPLACEMENT placement;
            placement.showCmd = SW_SHOWMAXIMIZED;
            placement.rcNormalPosition = CRect(left, top, left + width, top + height);
            frame->SetWindowPlacement(&placement);
        } else {
            frame->MoveWindow(left, top, width, height, TRUE);
        }
    }
    // The widths have an entry of their own, so they are applied whether or not a frame placement
    // was stored.
    if (COEListCtrl* list = GetListCtrl()) {
        const CString widths = GetProfileString(kPositionSection, (key + kListKeySuffix).c_str(), "");
        if (!widths.IsEmpty())
            applyColumnWidths(*list, widths);
    }
}

void CFormViewGeneral::storePlacement()
{
    CFrameWnd* frame = GetParentFrame();
    if (!frame || !frame->IsWindow() || !m_initialized)
        return;
    const CString key = frame->GetWindowText();
    WriteFramePlacement(frame);
    if (COEListCtrl* list = GetListCtrl())
        WriteProfileString(kPositionSection, (key + kListKeySuffix).c_str(), columnWidths(*list).c_str());
}

void CFormViewGeneral::OnDestroy()
{
    // An open preview shows this view's pages and calls back into it on closing, so it goes first.
    // The placement is stored next, while the frame and the list still have their windows.
    ClosePrintPreviewsOf(this);
    storePlacement();
    CFormView::OnDestroy();
}

void CFormViewGeneral::SetDirty(bool flag)
{
    // An unchanged flag returns early, so the title is touched only when the state really changes.
    if (IsDirty() == flag)
        return;
    m_flags = flag ? (m_flags | kModified) : (m_flags & ~kModified);
    if (CFrameWnd* frame = GetParentFrame())
        SetTitleDirtyMark(frame, flag ? 1 : 0);
}

CWnd* CFormViewGeneral::focusBeforeQuestion()
{
    // Brings the two noted handles up to date, as the focus may have moved since the last message.
    trackFocus();
    // A click on the list or on a push button (Exit) takes the keyboard
    // with the click that asks: it goes back to the control before. A key
    // (Alt+X), the menu or the frame asks with the keyboard where it is.
    CWnd* focused = CWnd::FromHandle(m_focused);
    if (focused && (focused == GetListCtrl() ||
                    (isClass(focused, "button") && (focused->GetStyle() & BS_TYPEMASK) <= BS_DEFPUSHBUTTON)))
        return CWnd::FromHandle(m_previousFocused);
    return focused;
}

int CFormViewGeneral::ConfirmDiscard()
{
    if (IsDirty()) {
        // Taken before the message box opens, because the box takes the focus itself. It is kept
        // as a window handle and looked up again afterwards, so a control that went in the
        // meantime is simply not found.
        const HWND back = [this] {
            CWnd* control = focusBeforeQuestion();
            return control ? control->GetSafeHwnd() : nullptr;
        }();
        if (MessageBoxWithCaption(LoadResString(IDS_CHANGES_DISCARDED), LoadResString(IDS_DISCARD_CHANGES),
                                  MB_YESNO | MB_ICONEXCLAMATION) == IDNO) {
            if (CWnd* control = CWnd::FromHandle(back))
                control->SetFocus();
            return 0;
        }
    }
    // Once the user has agreed, the edits count as gone, and a second query during the same close
    // does not ask again.
    SetDirty(false);
    return 1;
}

LRESULT CFormViewGeneral::CloseIfConfirmed(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!ConfirmDiscard())
        return 0;
    return DefWindowProc(message, wParam, lParam);
}

// ---- bindings ----

BindingSource CFormViewGeneral::bindings()
{
    // Wraps the virtual GetBinding, so the shared walks see the derived view's list. The source
    // refers to this view and must not outlive it.
    return [this](int index, DiaCtrlBinding& binding) { return GetBinding(index, binding); };
}

int CFormViewGeneral::FindBindingByControl(const CWnd* control, DiaCtrlBinding& binding)
{
    return FindBindingIn(
        bindings(), nullptr, [control](const DiaCtrlBinding& b) { return b.GetControl() == control; }, binding);
}

int CFormViewGeneral::FindBindingByMember(const void* member, DiaCtrlBinding& binding)
{
    return FindBindingIn(
        bindings(), nullptr, [member](const DiaCtrlBinding& b) { return b.GetMember() == member; }, binding);
}

int CFormViewGeneral::FindBindingByField(const DDataField* field, DiaCtrlBinding& binding)
{
    return FindBindingIn(
        bindings(), nullptr, [field](const DiaCtrlBinding& b) { return b.GetField() == field; }, binding);
}

// Stops at the first refusal. Bindings after it are not checked, and failed is left untouched when
// all of them pass.
int CFormViewGeneral::ValidateBindings(DiaCtrlBinding& failed)
{
    DiaCtrlBinding b;
    for (int i = 0; GetBinding(i, b); ++i)
        if (!b.Validate()) {
            failed = b;
            return 0;
        }
    return 1;
}

void CFormViewGeneral::InitBindings() { InitBindingControls(bindings(), nullptr); }

// Writes every binding without checking it first; a view that needs the check calls
// ValidateBindings before this.
void CFormViewGeneral::StoreBindings()
{
    DiaCtrlBinding b;
    for (int i = 0; GetBinding(i, b); ++i)
        b.StoreToField(true);
}

void CFormViewGeneral::LoadBindings() { LoadBindingMembers(bindings(), nullptr); }

// ---- change tracking ----

void CFormViewGeneral::trackFocus()
{
    // Runs on each message the view receives. Focus on the view itself or outside it is ignored,
    // so both handles keep naming controls of the form: moving from edit A to button B leaves B as
    // focused and A as previous. The check state is read once, on arrival at a button, and so is
    // the state from before a later click.
    CWnd* focus = GetFocusWindow();
    if (focus && focus != this && IsChild(focus) && focus->GetSafeHwnd() != m_focused) {
        m_previousFocused = m_focused;
        m_focused = focus->GetSafeHwnd();
        if (isClass(focus, "button"))
            g_focusCheck = uint16_t(focus->SendMessage(BM_GETCHECK));
    }
}

LRESULT CFormViewGeneral::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Comes before the command is judged, so that g_focusCheck belongs to the button that has the
    // focus now.
    trackFocus();
    CWnd* focus = GetFocusWindow();
    // A nonzero lParam marks a notification from a control; menu and accelerator commands carry 0
    // there and do not make the form dirty. The notification code is the high word of wParam.
    if (message == WM_COMMAND && lParam != 0 && focus && (m_flags & kTrack)) {
        CWnd* control = CWnd::FromHandle(reinterpret_cast<HWND>(lParam));
        if (control && IsUserChange(control, UINT((wParam >> 16) & 0xFFFF), g_focusCheck))
            SetDirty(true);
    }
    return CFormView::WindowProc(message, wParam, lParam);
}

// ---- the text commands of the focused edit ----

CWnd* CFormViewGeneral::focusedEdit() const
{
    CWnd* focus = GetFocusWindow();
    if (!focus || !IsChild(focus) || !isClass(focus, "Edit", 6))
        return nullptr;
    return focus;
}

namespace {

bool isReadOnly(const CWnd* edit) { return (edit->GetStyle() & ES_READONLY) != 0; }

bool hasSelection(CWnd* edit)
{
    // EM_GETSEL returns the start in the low word and the end in the high word. A bare caret at 5
    // gives 5 in both, which is no selection; 2 and 5 mean that three characters are selected.
    const auto range = DWORD(edit->SendMessage(EM_GETSEL));
    return (range & 0xFFFF) != ((range >> 16) & 0xFFFF);
}

} // namespace

void CFormViewGeneral::OnEditPaste()
{
    CWnd* edit = focusedEdit();
    // Tests the same conditions as OnUpdateEditPaste, because a command can arrive without its
    // menu state having been refreshed.
    if (edit && !isReadOnly(edit) && IsClipboardFormatAvailable(CF_TEXT))
        edit->SendMessage(WM_PASTE);
}

void CFormViewGeneral::OnEditCopy()
{
    if (CWnd* edit = focusedEdit())
        edit->SendMessage(WM_COPY);
}

void CFormViewGeneral::OnEditCut()
{
    if (CWnd* edit = focusedEdit())
        edit->SendMessage(WM_CUT);
}

void CFormViewGeneral::OnUpdateEditPaste(CCmdUI& ui)
{
    CWnd* edit = focusedEdit();
    ui.Enable(edit && !isReadOnly(edit) && IsClipboardFormatAvailable(CF_TEXT));
}

void CFormViewGeneral::OnUpdateEditCopy(CCmdUI& ui)
{
    CWnd* edit = focusedEdit();
    ui.Enable(edit && hasSelection(edit));
}

void CFormViewGeneral::OnUpdateEditCut(CCmdUI& ui)
{
    CWnd* edit = focusedEdit();
    ui.Enable(edit && hasSelection(edit));
}

// ---- print preview ----

void CFormViewGeneral::OnPrintPreview()
{
    if (m_inPreview)
        return;
    auto* child = dynamic_cast<CZPMdiChildWnd*>(GetParentFrame());
    // Saved before the preview's help context replaces it; OnEndPrintPreview puts it back.
    m_savedHelpId = child ? child->GetHelpId() : 0;
    HideToolboxes();
    if (child)
        child->SetHelpId(kPreviewHelpId);
    CZPPreviewView* preview = RunPreviewCommand(this);
    if (!preview) {
        AfxMessageBox(LoadResString(IDS_COMMAND_FAILED));
        // The toolboxes are hidden and the help context changed by now, so a failed start is
        // undone in the same way as a closed preview.
        OnEndPrintPreview();
        return;
    }
    m_inPreview = true;
    preview->m_onClosed = [this] { OnEndPrintPreview(); };
}

void CFormViewGeneral::OnEndPrintPreview()
{
    m_inPreview = false;
    RestoreToolboxes();
    if (auto* child = dynamic_cast<CZPMdiChildWnd*>(GetParentFrame()))
        child->SetHelpId(m_savedHelpId);
}

int CFormViewGeneral::ValidateAndApply()
{
    // The order matters: the controls are taken into the members first, then the members are
    // validated, and only then does Apply change the project. A failure in either of the first two
    // steps returns with the dirty flag still set.
    if (!UpdateData(TRUE))
        return 0;
    if (!Validate()) {
        ShowPendingValidationError();
        return 0;
    }
    Apply();
    SetDirty(false);
    SetDocModified(1);
    return 1;
}

void CFormViewGeneral::OnOK()
{
    // A preview shows this view's pages: the view stays while it is open.
    if (IsPrintPreviewOpen() || !ValidateAndApply())
        return;
    // Posted rather than sent, so this handler finishes before the frame and the view are
    // destroyed. The edits have been applied and the flag cleared, so ConfirmDiscard has nothing
    // to ask.
    if (CFrameWnd* frame = GetParentFrame())
        frame->PostMessage(WM_CLOSE);
}

void CFormViewGeneral::OnCancel()
{
    if (IsPrintPreviewOpen())
        return;
    // The dirty flag is left as it is, so QueryCloseView still puts the question for pending
    // edits.
    if (CFrameWnd* frame = GetParentFrame())
        frame->PostMessage(WM_CLOSE);
}
