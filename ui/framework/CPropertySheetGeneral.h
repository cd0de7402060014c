#pragma once
// The bases of the object property sheets and their pages. A sheet edits
// a copy of one screen object (GetEditedObject); all its pages share the
// sheet's one binding list (GetBinding), each binding naming the page
// that holds its control. The bases load the copy into the pages as they
// are first shown, mark the title with " *" when the user changes a
// control, validate the whole sheet with one message on OK or Apply
// (activating the page of the failing control and focusing it), and apply
// either to the document only (OK) or also into the open block editor
// (Apply, which leaves the sheet open and clean).
//
// What a derived sheet supplies: its pages (made on the heap and added;
// the sheet deletes them), GetEditedObject, GetBinding with SetPage of
// each binding's page, GetIOControls when a page holds an I/O address
// group, and the hooks it needs. A derived page supplies InitControls
// (usually filling its lists and calling InitBindings with itself) and
// Validate when it checks more than its bindings.

#include "platform/ui/PropertySheet.h"
#include "screenobjects/DGeometry.h"
#include "ui/framework/CIOControls.h"
#include "ui/framework/DiaCtrlBinding.h"
#include "ui/sheets/PageValidationResult.h"

class DBase;
class DDataField;
class DGrObject;
class DTxObject;
class GraphBlockEditor;
class TextBlockEditor;
class CPropertySheetGeneral;

class CPropertyPageGeneral : public CPropertyPage, public IOScalingBindings {
    DECLARE_DYNAMIC(CPropertyPageGeneral)
public:
    // Change tracking starts when the page's initialisation has ended.
    explicit CPropertyPageGeneral(UINT templateId, UINT captionId = 0);

    // The sheet the page belongs to (its parent window).
    CPropertySheetGeneral* GetSheetGeneral() const;
    // Marks the sheet's title and the page's modified state (Apply).
    void MarkModified(int flag);
    // Tells the sheet this page is active (after the page changed what
    // the sheet shows).
    void NotifyPageActivated();
    int IsTrackingChanges() const { return (m_flags & kTrack) ? 1 : 0; }

    // References a derived page keeps for its own use; the base never
    // reads them.
    void SetRelatedWindows(CWnd* shared, CWnd* first, CWnd* second)
    {
        m_shared = shared;
        m_related[0] = first;
        m_related[1] = second;
    }
    void SetRelatedWindows2(CWnd* shared, CWnd* first, CWnd* second)
    {
        m_shared = shared;
        m_related[2] = first;
        m_related[3] = second;
    }

    // The range the offset/gain calculator of this page starts from, held
    // by another page of the sheet (its minimum and maximum members).
    struct CalcRange {
        CPropertyPageGeneral* page = nullptr;
        double* realLower = nullptr;
        double* realUpper = nullptr;
        int* intLower = nullptr;
        int* intUpper = nullptr;
    };
    // A page may hold both ranges: each setter keeps the other one.
    void SetCalcRealRange(CPropertyPageGeneral* rangePage, double* lower, double* upper)
    {
        m_calcRange.page = rangePage;
        m_calcRange.realLower = lower;
        m_calcRange.realUpper = upper;
    }
    void SetCalcIntRange(CPropertyPageGeneral* rangePage, int* lower, int* upper)
    {
        m_calcRange.page = rangePage;
        m_calcRange.intLower = lower;
        m_calcRange.intUpper = upper;
    }
    const CalcRange& GetCalcRange() const { return m_calcRange; }

    // ---- in this order
    // Focuses the control the result names, when it has a window.
    virtual void FocusResultControl(PageValidationResult& result);
    // Before the page's bindings are stored when it is left.
    virtual void BeforeStore() {}
    virtual void InitControls() {}
    // Bindings of the page's own (none: they are the sheet's).
    virtual int GetPageBinding(int index, DiaCtrlBinding& binding);
    virtual int FindBindingByControl(const CWnd* control, DiaCtrlBinding& binding);
    virtual int FindBindingByMember(const void* member, DiaCtrlBinding& binding);
    virtual int FindBindingByField(const DDataField* field, DiaCtrlBinding& binding);
    // As the sheet's ValidateBindings, for the bindings of one page.
    virtual int ValidateBindings(DiaCtrlBinding& failed, const CWnd* page);
    // Limits and enables the controls of the page's bindings, then tells
    // the sheet the page is active.
    virtual void InitBindings(const CWnd* page);
    // Stores the changed members of the page's bindings into their fields.
    virtual void StoreBindings(const CWnd* page);
    virtual int IsSharedLibraryText(int index, DiaCtrlBinding& binding);
    // Takes the fields of the page's bindings into their members.
    virtual void LoadBindings(const CWnd* page);
    virtual int QueryHook() { return 1; }
    // The page's own checks beyond its bindings; 0 with the control to
    // focus in the result (and the pending error text set).
    virtual int Validate(CPropertySheetGeneral* sheet, PageValidationResult& result)
    {
        (void)sheet, (void)result;
        return 1;
    }

    // The scaling values of an I/O address group on this page.
    void LoadScalingBindings() override { LoadBindings(this); }
    void StoreScalingBindings() override { StoreBindings(this); }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void PreInitDialog() override;
    BOOL OnApply() override;
    BOOL OnSetActive() override;
    BOOL OnKillActive() override;
    BOOL OnQueryCancel() override;

private:
    enum : unsigned { kTrack = 1 };
    unsigned m_flags = 0;
    HWND m_focused = nullptr;
    HWND m_previousFocused = nullptr;
    CWnd* m_shared = nullptr;
    CWnd* m_related[4] = {};
    CalcRange m_calcRange;
};

class CPropertySheetGeneral : public CPropertySheet {
    DECLARE_DYNAMIC(CPropertySheetGeneral)
public:
    CPropertySheetGeneral();
    CPropertySheetGeneral(UINT captionId, CWnd* parent, UINT selectPage = 0);
    CPropertySheetGeneral(const char* caption, CWnd* parent, UINT selectPage = 0);
    // Restores the editors' tool boxes and deletes the pages, last first.
    ~CPropertySheetGeneral() override;

    // ---- in this order
    virtual CIOControls* GetIOControls() { return nullptr; }
    virtual DBase* GetEditedObject() { return nullptr; }
    // Shows the pending error text (or the framework's own) and gives the
    // focus back to the control that had it.
    virtual void ShowValidationError();
    // True while OK or Apply checks the pages: a page that tells its own
    // refusal when it is left leaves that to the sheet's check then.
    bool IsCommitting() const { return m_committing; }
    // Every binding, the I/O address group, every page's own checks and
    // the object's own verification; 0 leaves the failing page active with
    // the reason shown.
    virtual int ValidateAll();
    virtual int ApplyToDocument() { return Apply(1); }
    virtual void OnPageCancel() {}
    // Apply into the open editor, clean title, the owner told of the size
    // change.
    virtual int ApplyNow();
    virtual int GetBinding(int index, DiaCtrlBinding& binding);
    virtual int Apply(int documentOnly);
    virtual int QueryCancel() { return 1; }
    // A check of derived sheets (memory sizes).
    virtual int ExtraCheck() { return 1; }
    virtual void PreInit() {}
    virtual void InitControls() {}
    // Derived sheets copy page values into the edited copy here.
    virtual void BeforeApply() {}
    virtual void UpdateViews() {}
    virtual void OnPageActivated(CPropertyPageGeneral* page) { (void)page; }

    // ---- over every binding of the sheet
    int FindBindingByMember(const void* member, DiaCtrlBinding& binding);
    int FindBindingByControl(const CWnd* control, DiaCtrlBinding& binding);
    int FindBindingByField(const DDataField* field, DiaCtrlBinding& binding);
    // 0 with the first binding on a page whose control exists, is enabled
    // and holds a value its field refuses.
    int ValidateBindings(DiaCtrlBinding& failed);

    // The " *" mark of the title; answers the flag as 0 or 1.
    int SetDirty(int flag);
    int IsDirty() const { return (m_flags & kDirty) ? 1 : 0; }
    // The edited copy holds changes not yet applied to the block editor.
    void SetPending(int pending) { m_pending = pending ? 1 : 0; }
    int IsPending() const { return m_pending; }
    int GetSavedSize() const { return m_savedSize; }

    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnInitDialog() override;
    // The OK button and the Enter key.
    void OnOK() override;
    // The Apply button.
    void OnApplyNow() override;

    // The block editors' apply operations: the copy replaces the edited
    // object in the editor's block; 1 when the editor accepted it.
    using GraphicEditorApply = int (*)(GraphBlockEditor* editor, DGrObject* copy, const DRect& savedRect);
    using TextEditorApply = int (*)(TextBlockEditor* editor, DTxObject* copy, int savedLength);
    static void SetEditorApply(GraphicEditorApply graphic, TextEditorApply text);

private:
    enum : unsigned { kDirty = 1 };
    // The first steps of OK and Apply: the active page's values taken,
    // the sheet validated, every shown page committed (OnOK, or OnApply
    // when the sheet stays open) and clean.
    int commit(bool keepOpen);
    void activateBindingPage(const DiaCtrlBinding& binding);

    DRect m_savedDrawRect;
    int m_pending = 0;
    unsigned m_flags = 0;
    int m_savedLength = 0;
    int m_savedSize = 0;
    bool m_toolboxesHidden = false;
    bool m_committing = false;
};
