#pragma once
// The "Dynamics" page of a graphic object's property sheet: one tab
// control with a tab for each kind of object function the object can
// have (property, size, move, event). While the page
// lives, the sheet's object copy holds a working copy of its function
// container, which the tabs edit in place; OK keeps the working copy,
// Cancel gives the object the container it had, and Apply makes the
// committed container the one Cancel returns to and starts a fresh
// working copy.

#include "ui/framework/CPropertySheetGeneral.h"
#include "ui/sheets/CTabCtrlGeneral.h"

#include <memory>

class CEventPage;
class CMoveFuncPage;
class CPropPage;
class CSizeFuncPage;
class CTabCtrlDialogGeneral;
class DBase;
class DFuncContainer;

class DiaDynamics : public CPropertyPageGeneral {
    DECLARE_DYNAMIC(DiaDynamics)
public:
    enum : UINT { IDD = 601 };
    enum : int { IDC_TABS = 1485 };
    // Tab texts.
    enum : UINT { IDS_SIZE_TAB = 21057, IDS_MOVE_TAB = 21056, IDS_EVENT_TAB = 534 };

    explicit DiaDynamics(UINT captionId);
    ~DiaDynamics() override;

    void DoDataExchange(CDataExchange* dx) override;
    // Installs the working copy, makes the tabs the object can have and
    // shows the first.
    void InitControls() override;
    // Commits the tabs; the object keeps the working copy.
    void OnOK() override;
    // The object gets back the container it had before the page started
    // (or before the last Apply).
    void OnCancel() override;
    // OK, then the committed container is the saved one, a fresh working
    // copy is installed and the tabs reload from it.
    BOOL OnApply() override;
    // The size, the move and the property tab in this order; a failure
    // names the tab control and the failing tab in the result.
    int Validate(CPropertySheetGeneral* sheet, PageValidationResult& result) override;
    // Shows the failing tab and focuses the tab control.
    void FocusResultControl(PageValidationResult& result) override;
    void OnDestroy() override;

    CTabCtrlGeneral& GetTabCtrl() { return m_tabs; }
    CSizeFuncPage* GetSizePage() const { return m_size.get(); }
    CMoveFuncPage* GetMovePage() const { return m_move.get(); }
    CPropPage* GetPropPage() const { return m_prop.get(); }
    CEventPage* GetEventPage() const { return m_event.get(); }
    // The tab that shows a page, -1 for none.
    int GetTabOf(const CWnd* page) const;
    // The container Cancel would give back (null when the object had none).
    DFuncContainer* GetSavedContainer() const { return m_saved; }

private:
    void installWorkingCopy();
    // Makes a page of the tab control from its template and adds its tab.
    template <class Page>
    void addPage(std::unique_ptr<Page>& page, UINT templateId, UINT textId);

    CTabCtrlGeneral m_tabs;
    std::unique_ptr<CSizeFuncPage> m_size;
    std::unique_ptr<CMoveFuncPage> m_move;
    std::unique_ptr<CPropPage> m_prop;
    std::unique_ptr<CEventPage> m_event;
    DBase* m_edited = nullptr;
    // Owned by the page while it waits outside the object.
    DFuncContainer* m_saved = nullptr;
    bool m_started = false;
};
