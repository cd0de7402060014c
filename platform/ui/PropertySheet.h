#pragma once
// Property sheets: a dialog of tabbed pages above the buttons OK, Cancel,
// Apply and Help. Each page is a dialog template shown in its tab; its
// window is made the first time the page is activated, so a page never
// shown has no controls. The sheet is the parent window of its pages.
//
// Activating another page first asks the active one (OnKillActive: 0
// keeps it), then tells the new one (OnSetActive). The buttons:
// - OK: the active page's OnKillActive, every page's OnApply, then the
//   sheet ends with IDOK;
// - Cancel: the active page's OnQueryCancel, every page's OnCancel, then
//   the sheet ends with IDCANCEL;
// - Apply (enabled while a page is modified): OnApplyNow, by default the
//   active page's OnKillActive and the modified pages' OnApply, after
//   which they are clean;
// - Help (and F1): sends WM_COMMANDHELP to the sheet, which by default
//   asks the application's help for the active page's topic
//   (HID_BASE_RESOURCE + its template id), as every help command does.
// A sheet is run with DoModal like a dialog (the installed modal handler
// answers it).
//
// In wizard mode the pages follow one another without tabs above the
// buttons Back, Next, Finish, Cancel and Help; the sheet's title is the
// active page's window text. Back and Next ask the active page
// (OnWizardBack, OnWizardNext: -1 stays) and then activate the page
// before or after it, which the active page may refuse in OnKillActive;
// Finish asks the active page (OnWizardFinish: FALSE refuses) and ends
// the sheet with ID_WIZFINISH.

#include "platform/ui/Dialog.h"

#include <vector>

enum : int { IDHELP = 9, ID_APPLY_NOW = 0x3021, ID_WIZBACK = 0x3023, ID_WIZNEXT = 0x3024, ID_WIZFINISH = 0x3025 };
// The wizard buttons SetWizardButtons enables: Back, Next; Finish stays
// enabled unless it is given as disabled.
enum : DWORD { PSWIZB_BACK = 0x1, PSWIZB_NEXT = 0x2, PSWIZB_FINISH = 0x4, PSWIZB_DISABLEDFINISH = 0x8 };
// The posted message of SetWizardButtons (lParam: the flags).
enum : UINT { PSM_SETWIZBUTTONS = WM_USER + 112 };

class CPropertySheet;

class CPropertyPage : public CDialog {
    DECLARE_DYNAMIC(CPropertyPage)
public:
    // The caption of the tab is string captionId (0: the template's).
    explicit CPropertyPage(UINT templateId, UINT captionId = 0);

    CString GetCaption() const;
    // The text the page's window will carry, known before it is made: a
    // wizard shows it as its title while the page is active.
    virtual CString GetPageTitle() const { return GetCaption(); }
    // Marks the page changed or clean; the sheet's Apply button follows.
    void SetModified(BOOL changed = TRUE);
    BOOL IsModified() const { return m_modified; }
    CPropertySheet* GetSheet() const { return m_sheet; }

    // Before the page's window is initialised (its controls exist).
    virtual void PreInitDialog() {}
    virtual BOOL OnSetActive() { return TRUE; }
    // Takes the controls into the members; 0 keeps the page active.
    virtual BOOL OnKillActive();
    // Nothing: the page's data exchange is OnKillActive's.
    void OnOK() override {}
    void OnCancel() override {}
    // OnOK; 0 refuses.
    virtual BOOL OnApply();
    virtual BOOL OnQueryCancel() { return TRUE; }
    // Wizard mode: 0 goes on to the page before or after, -1 stays.
    virtual LRESULT OnWizardBack() { return 0; }
    virtual LRESULT OnWizardNext() { return 0; }
    // Wizard mode: FALSE refuses Finish.
    virtual BOOL OnWizardFinish() { return TRUE; }

private:
    friend class CPropertySheet;
    BOOL createIn(CPropertySheet* sheet, void* container);

    UINT m_captionId = 0;
    BOOL m_modified = FALSE;
    CPropertySheet* m_sheet = nullptr;
};

class CPropertySheet : public CDialog {
    DECLARE_DYNAMIC(CPropertySheet)
public:
    CPropertySheet();
    explicit CPropertySheet(UINT captionId, CWnd* parent = nullptr, UINT selectPage = 0);
    explicit CPropertySheet(const char* caption, CWnd* parent = nullptr, UINT selectPage = 0);

    // The sheet does not own its pages. A page added to a running sheet
    // gets its place at the end.
    void AddPage(CPropertyPage* page);
    // Takes a page out (its window, once made, is destroyed; the page object
    // stays its owner's and can be added again). When it was the active page
    // the one now at its place, or the last, becomes active.
    void RemovePage(int index);
    void RemovePage(CPropertyPage* page) { RemovePage(GetPageIndex(page)); }
    int GetPageCount() const { return int(m_pages.size()); }
    CPropertyPage* GetPage(int index) const;
    int GetPageIndex(const CPropertyPage* page) const;
    CPropertyPage* GetActivePage() const { return GetPage(m_active); }
    int GetActiveIndex() const { return m_active; }
    // Activates a page (its window is made the first time), the keyboard
    // in its first field unless the page placed it or the user is on the
    // tabs; FALSE when the active page refuses to be left or there is no
    // such page.
    BOOL SetActivePage(int index);
    BOOL SetActivePage(CPropertyPage* page) { return SetActivePage(GetPageIndex(page)); }
    void SetTitle(const char* title);
    // Before the sheet is made: the sheet becomes a wizard.
    void SetWizardMode() { m_wizard = true; }
    bool IsWizardMode() const { return m_wizard; }
    // Enables Back and Next (PSWIZB_*) once the messages before it were
    // handled: it is posted, so a page's activation has the last word.
    void SetWizardButtons(DWORD flags);

    int DoModal() override;
    // A modeless sheet.
    BOOL Create(CWnd* parent = nullptr);
    // Activates the page chosen first.
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    // The Apply button.
    virtual void OnApplyNow();
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // Ctrl+Tab activates the next page, Ctrl+Shift+Tab the previous one
    // (wrapping around); F1 is Help.
    BOOL PreTranslateMessage(MSG* msg) override;

    // Enables Apply exactly while a page is modified.
    void UpdateApplyButton();

private:
    BOOL createSheet(bool modal);
    void onTabChosen(int index);
    void onWizardStep(int step);
    void onWizardFinish();
    // WM_COMMANDHELP: the active page's topic in the application's help;
    // FALSE without an application.
    BOOL onCommandHelp();

    CString m_caption;
    UINT m_captionId = 0;
    int m_startPage = 0;
    int m_active = -1;
    bool m_switching = false;
    // While the sheet's OnInitDialog runs.
    bool m_opening = false;
    bool m_wizard = false;
    std::vector<CPropertyPage*> m_pages;
};
