#pragma once
// A page of the dynamics tab control: a child dialog inside the tab
// control, on a page of an object's property sheet. It works with the
// sheet around it: Tab leaves the page for the sheet's buttons, Escape
// cancels the sheet, and a change marks the sheet's title and enables
// Apply.

#include "platform/ui/Dialog.h"

class CPropertyPage;
class CPropertySheet;

class CTabCtrlDialogGeneral : public CDialog {
    DECLARE_DYNAMIC(CTabCtrlDialogGeneral)
public:
    CTabCtrlDialogGeneral() = default;
    explicit CTabCtrlDialogGeneral(UINT templateId, CWnd* parent = nullptr) : CDialog(templateId, parent) {}

    // Ctrl+Tab goes to the sheet (it changes its pages); Tab and
    // Shift+Tab pass from the page's last and first control to the sheet's
    // buttons.
    BOOL PreTranslateMessage(MSG* msg) override;
    // Escape in the page cancels the whole sheet.
    void OnCancel() override;
    // Sets or clears the sheet's " *" and the dynamics page's modified
    // state (which enables Apply).
    virtual void SetModified(BOOL modified);

    // The sheet page holding the tab control, and the sheet (null outside
    // a sheet).
    CPropertyPage* GetSheetPage() const;
    CPropertySheet* GetPropertySheet() const;

private:
    CWnd* controlBeforeOk(CPropertySheet* sheet, CWnd* ok) const;
};
