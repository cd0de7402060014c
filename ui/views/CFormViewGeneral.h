#pragma once
// The base of the project's table views: a form of controls in a project
// window, usually with one report list of document objects. It tracks
// whether the form holds edits not yet taken into the project (" *" in the
// frame title), asks before such edits are discarded, validates and
// applies, keeps its controls in place as the window grows, closes its
// frame on OK and Exit, and prints the project documentation.

#include "platform/ui/FormView.h"
#include "platform/ui/WinApp.h"
#include "ui/framework/BindingWalks.h"
#include "ui/framework/DiaCtrlBinding.h"
#include "ui/shell/ViewManager.h"

#include <memory>

class CCmdUI;
class COEListCtrl;
class CZPWinDoc;
class DDataField;
// The Find dialog's request: its text and options (the dialog's own type).
struct SearchRequest;
class DProject;
class IORefRange;
class UIRubberBandDlgMgr;

class CFormViewGeneral : public CFormView, public ProjectView {
    DECLARE_DYNAMIC(CFormViewGeneral)
public:
    explicit CFormViewGeneral(UINT templateId);
    ~CFormViewGeneral() override;

    // ---- hooks of the derived views
    virtual void RegisterResizeControls() {}
    virtual void PreInitialUpdate() {}
    virtual void InitControls() {}
    virtual int Validate() { return 1; }
    virtual void Apply() {}
    // The list of the view; null when it has none.
    virtual COEListCtrl* GetListCtrl() { return nullptr; }
    // For the selected objects: their I/O references into the range; 1
    // when all answered so.
    virtual int AddSelectionIOReferences(IORefRange* range)
    {
        (void)range;
        return 0;
    }

    // ---- the Find dialog's hooks: a view that can be searched answers 1
    // to CanFind, takes the request in BeginFind and looks for its next
    // match in FindNext (0: none).
    virtual int CanFind() { return 0; }
    virtual int BeginFind(SearchRequest& request)
    {
        (void)request;
        return 0;
    }
    virtual int FindNext(SearchRequest& request)
    {
        (void)request;
        return 0;
    }

    // ---- bindings: a view lists them in GetBinding, index 0 upwards
    // (0 past the last)
    virtual int GetBinding(int index, DiaCtrlBinding& binding)
    {
        (void)index, (void)binding;
        return 0;
    }
    virtual int FindBindingByControl(const CWnd* control, DiaCtrlBinding& binding);
    virtual int FindBindingByMember(const void* member, DiaCtrlBinding& binding);
    virtual int FindBindingByField(const DDataField* field, DiaCtrlBinding& binding);
    // 0 with the first binding whose member its field refuses left in failed.
    virtual int ValidateBindings(DiaCtrlBinding& failed);
    // Limits the texts of bound edits and combo boxes, enables the controls.
    virtual void InitBindings();
    virtual void StoreBindings();
    virtual void LoadBindings();

    // ---- the order of OK and Exit
    virtual void OnOK();
    virtual void OnCancel();
    // Lets the current message's default processing close the view when
    // the user lets pending edits go; 0 otherwise.
    virtual LRESULT CloseIfConfirmed(UINT message, WPARAM wParam, LPARAM lParam);
    // Takes the controls, validates, applies; 0 leaves everything as it
    // was, with the reason shown and the focus on the control.
    virtual int ValidateAndApply();
    // 1 when there are no pending edits, or the user lets them go.
    virtual int ConfirmDiscard();
    virtual int CanClose() { return ConfirmDiscard(); }
    virtual void SetDirty(bool flag);
    bool IsDirty() const { return (m_flags & kModified) != 0; }
    void SetTrackChanges(bool on) { m_flags = on ? (m_flags | kTrack) : (m_flags & ~kTrack); }

    CString GetViewTitle() const override;
    BOOL HasUnsavedChanges() const override { return IsDirty() ? TRUE : FALSE; }
    BOOL QueryCloseView() override { return CanClose() ? TRUE : FALSE; }

    CZPWinDoc* GetDocument() const;
    // The project of the view's own document; before the view has one,
    // the project that was current when the view was made.
    DProject* GetCurrentProject() const;
    UIRubberBandDlgMgr* GetResizeManager() const { return m_resize.get(); }

    // ---- the text commands of the focused edit control (list views put
    // their own commands on the list in front of these)
    virtual void OnEditCut();
    virtual void OnEditCopy();
    virtual void OnEditPaste();
    virtual void OnUpdateEditCut(CCmdUI& ui);
    virtual void OnUpdateEditCopy(CCmdUI& ui);
    virtual void OnUpdateEditPaste(CCmdUI& ui);

    // Printing prints the project documentation.
    void OnBeginPrinting(CDC* dc, CPrintInfo* info) override;
    void OnPrepareDC(CDC* dc, CPrintInfo* info = nullptr) override;
    void OnPrint(CDC* dc, CPrintInfo* info) override;
    void OnEndPrinting(CDC* dc, CPrintInfo* info) override;

    // The print preview hides the editors' toolboxes while it is open.
    void OnPrintPreview();
    void OnEndPrintPreview();

    void OnInitialUpdate() override;
    int OnCreate() override;
    void OnDestroy() override;
    void OnSize(UINT type, int cx, int cy) override;
    // Marks the view dirty when the user changes one of its controls.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // The profile key of the frame's placement (the frame's title), and
    // of the list's column widths.
    static constexpr const char* kPositionSection = "Position";
    static constexpr const char* kListKeySuffix = "_ListCtrl";

private:
    enum : unsigned { kTrack = 1, kModified = 2 };
    BindingSource bindings();
    // The placement stored for the frame, else the frame sized to the form.
    void restorePlacement();
    void storePlacement();
    // The focused edit control of the view, when it has one.
    CWnd* focusedEdit() const;
    // Notes a new focused control of the view, and the one before it.
    void trackFocus();
    // The control that had the keyboard when the user asked for what
    // would discard the edits.
    CWnd* focusBeforeQuestion();

    unsigned m_flags = kTrack;
    HWND m_focused = nullptr;
    HWND m_previousFocused = nullptr;
    UINT m_savedHelpId = 0;
    bool m_inPreview = false;
    bool m_initialized = false;
    DProject* m_project;
    std::unique_ptr<UIRubberBandDlgMgr> m_resize;
};
