#pragma once
// The base of the project's table views: a form of controls in a project
// window, usually with one report list of document objects. It tracks
// whether the form holds edits not yet taken into the project (" *" in the
// frame title), asks before such edits are discarded, validates and
// applies, keeps its controls in place as the window grows, closes its
// frame on OK and Exit, and prints the project documentation.

#include "platform/ui/FormView.h"
#include "ui/shell/ViewManager.h"

#include <memory>

class COEListCtrl;
class CZPWinDoc;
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

    // ---- the order of OK and Exit
    virtual void OnOK();
    virtual void OnCancel();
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
    DProject* GetCurrentProject() const { return m_project; }
    UIRubberBandDlgMgr* GetResizeManager() const { return m_resize.get(); }

    // Printing prints the project documentation.
    void OnBeginPrinting(CDC* dc, CPrintInfo* info) override;
    void OnPrepareDC(CDC* dc, CPrintInfo* info = nullptr) override;
    void OnPrint(CDC* dc, CPrintInfo* info) override;
    void OnEndPrinting(CDC* dc, CPrintInfo* info) override;

    void OnInitialUpdate() override;
    int OnCreate() override;
    void OnSize(UINT type, int cx, int cy) override;

private:
    enum : unsigned { kTrack = 1, kModified = 2 };
    unsigned m_flags = kTrack;
    bool m_initialized = false;
    DProject* m_project;
    std::unique_ptr<UIRubberBandDlgMgr> m_resize;
};
