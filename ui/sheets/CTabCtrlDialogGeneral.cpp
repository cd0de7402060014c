/*
 * Joins a dialog nested in a tab control to the property sheet around it. The page and the sheet
 * are looked up through the parent windows at each call, so nothing is cached and a dialog outside
 * a sheet simply finds none. Tab keys are taken before the dialog's own handling, which lets the
 * focus cross between the nested dialog and the sheet's controls, while cancelling and the
 * modified state are handed upwards.
 */
#include "ui/sheets/CTabCtrlDialogGeneral.h"

#include "platform/ui/PropertySheet.h"
#include "platform/ui/TabCtrl.h"
#include "ui/framework/CPropertySheetGeneral.h"

IMPLEMENT_DYNAMIC(CTabCtrlDialogGeneral, CDialog)

CPropertyPage* CTabCtrlDialogGeneral::GetSheetPage() const
{
    for (CWnd* w = GetParent(); w; w = w->GetParent())
        if (auto* page = dynamic_cast<CPropertyPage*>(w))
            return page;
    return nullptr;
}

CPropertySheet* CTabCtrlDialogGeneral::GetPropertySheet() const
{
    CPropertyPage* page = GetSheetPage();
    if (page && page->GetSheet())
        return page->GetSheet();
    // Reached when there is no page or the page knows no sheet; a sheet further up the parent
    // chain still counts.
    for (CWnd* w = GetParent(); w; w = w->GetParent())
        if (auto* sheet = dynamic_cast<CPropertySheet*>(w))
            return sheet;
    return nullptr;
}

CWnd* CTabCtrlDialogGeneral::controlBeforeOk(CPropertySheet* sheet, CWnd* ok) const
{
    // The sheet's order runs through this page too: the first control
    // before OK outside it, else the tab control that shows the page.
    CWnd* control = ok;
    // The limit of 256 steps ends the walk if the tab order never comes back to OK.
    for (int i = 0; i < 256; ++i) {
        control = GetNextDlgTabItem(sheet, control, TRUE);
        if (!control || control == ok)
            break;
        if (control != this && !IsChild(control))
            return control;
    }
    return GetParent();
}

BOOL CTabCtrlDialogGeneral::PreTranslateMessage(MSG* msg)
{
    if (msg->message != WM_KEYDOWN || msg->wParam != VK_TAB)
        return CDialog::PreTranslateMessage(msg);
    CPropertySheet* sheet = GetPropertySheet();
    // The key is consumed even without a sheet, so Ctrl+Tab is never treated as a plain Tab.
    if (GetKeyState(VK_CONTROL) < 0) {
        if (sheet)
            sheet->PreTranslateMessage(msg);
        return TRUE;
    }
    CWnd* focus = GetFocusWindow();
    CWnd* ok = sheet ? sheet->GetDlgItem(IDOK) : nullptr;
    if (GetKeyState(VK_SHIFT) < 0) {
        // The search wraps round, and without a start control it gives the last stop. With stops
        // A, B and C, going back from B gives A, but from A it gives C, which equals last and
        // means that the focus must leave the dialog.
        CWnd* before = GetNextDlgTabItem(this, focus, TRUE);
        CWnd* last = GetNextDlgTabItem(this, nullptr, TRUE);
        if (before && before != last)
            before->SetFocus();
        else if (CWnd* beforeOk = ok ? controlBeforeOk(sheet, ok) : nullptr)
            beforeOk->SetFocus();
        else if (before)
            before->SetFocus();
    } else {
        CWnd* after = GetNextDlgTabItem(this, focus);
        CWnd* first = GetNextDlgTabItem(this, nullptr);
        if (after && after != first)
            after->SetFocus();
        else if (ok)
            ok->SetFocus();
        else if (after)
            after->SetFocus();
    }
    return TRUE;
}

void CTabCtrlDialogGeneral::OnCancel()
{
    if (CPropertySheet* sheet = GetPropertySheet())
        sheet->PressButton(IDCANCEL);
}

void CTabCtrlDialogGeneral::SetModified(BOOL modified)
{
    // Only a CPropertySheetGeneral can take the dirty mark; the page's modified state is set
    // whatever the sheet's class.
    if (auto* sheet = dynamic_cast<CPropertySheetGeneral*>(GetPropertySheet()))
        sheet->SetDirty(modified ? 1 : 0);
    if (CPropertyPage* page = GetSheetPage())
        page->SetModified(modified);
}
