#pragma once
// The base of the pages of the multi-language set-up wizard: the page's
// title after "Multi language setup: ", the wizard's picture, Back and
// Next by the page's place in the sheet, and Finish that first asks every
// page whether it is complete and then applies them all in order.

#include "platform/ui/PropertySheet.h"

class CWizPage : public CPropertyPage {
    DECLARE_DYNAMIC(CWizPage)
public:
    enum : int { IDC_PICTURE = 104 };
    enum : UINT { IDB_PICTURE = 104 };

    // title null: the template's caption.
    CWizPage(UINT templateId, CPropertySheet* sheet, const char* title = nullptr);

    // Takes the page's settings over when the wizard finishes.
    virtual void Apply() {}
    // 0 keeps the page (it cannot be left, and Finish comes back to it).
    virtual int IsPageValid() { return 1; }

    const CString& GetTitle() const { return m_title; }
    CPropertySheet* GetWizard() const { return m_wizard ? m_wizard : GetSheet(); }

    // "Multi language setup: " and the page's title.
    CString GetPageTitle() const override;
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    BOOL OnKillActive() override;
    BOOL OnWizardFinish() override;
    void OnPaint() override;

private:
    CPropertySheet* m_wizard = nullptr;
    CString m_title;
    bool m_hasTitle = false;
};
