#pragma once
// The base of the modal dialogs that edit document data. A derived dialog
// lists its control bindings in GetBinding; the base loads them into the
// members before the controls are filled, limits and enables the controls,
// checks the members against their fields on OK, stores only the values
// that changed, and marks the title with " *" as soon as the user changes
// a control.
//
// What a derived dialog overrides, by convention:
// - GetBinding: its bindings, index 0 upwards (0 past the last);
// - PreInitDialog: LoadBindings (the base does this);
// - InitControls: fills its lists, initialises its I/O address groups and
//   calls InitBindings (the base does the last);
// - Validate: ValidateBindings, with the focus on the failing control
//   (the base does this), then its I/O groups and its own checks;
// - Apply: StoreBindings (the base does this), the I/O groups, then copies
//   its edited copy into the project;
// - UpdateViews: the view update its change needs.

#include "platform/ui/Dialog.h"
#include "ui/framework/BindingWalks.h"
#include "ui/framework/DiaCtrlBinding.h"

// Sets or clears the " *" at the end of a window's title.
void SetTitleDirtyMark(CWnd* window, int flag);
// Shows the pending error text (caption "Entry is not valid"), or the
// framework's own when there is none, then gives the focus back to the
// control that had it, with its text selected.
void ShowPendingValidationError();
// Whether a control's notification is a change by the user that marks a
// dialog dirty: a click on a check box, on a three-state button that does
// not leave it indeterminate, or on a radio button whose state differs
// from the one it had when it got the focus (focusCheck); a change of a
// writable edit; a selection, double click or edit in a combo box.
bool IsUserChange(CWnd* control, UINT code, int focusCheck);

class CDiaGeneral : public CDialog {
    DECLARE_DYNAMIC(CDiaGeneral)
public:
    CDiaGeneral();
    explicit CDiaGeneral(UINT templateId, CWnd* parent = nullptr);
    // Undoes the toolbox hides this dialog still holds.
    ~CDiaGeneral() override;

    // Sets or clears the dirty mark (" *" at the end of the title); the
    // answer is the flag as 0 or 1.
    int SetDirty(int flag);
    int IsDirty() const { return (m_flags & kDirty) ? 1 : 0; }
    // Whether user changes mark the dialog dirty (on from construction).
    void SetTrackChanges(int on) { m_flags = on ? (m_flags | kTrack) : (m_flags & ~kTrack); }

    // ---- bindings
    virtual int GetBinding(int index, DiaCtrlBinding& binding);
    virtual int FindBindingByControl(const CWnd* control, DiaCtrlBinding& binding);
    virtual int FindBindingByMember(const void* member, DiaCtrlBinding& binding);
    virtual int FindBindingByField(const DDataField* field, DiaCtrlBinding& binding);
    // 0 with the first enabled binding whose member its field refuses.
    virtual int ValidateBindings(DiaCtrlBinding& failed);
    virtual void InitBindings();
    virtual void StoreBindings();
    virtual void LoadBindings();
    // Whether another binding of the dialog shows the same message-library
    // entry as this one (then a changed text leaves the entry).
    virtual int IsSharedLibraryText(int index, DiaCtrlBinding& binding);

    // ---- the order of OK
    // Takes the controls, validates, applies; 0 leaves the dialog open
    // with the reason shown and the focus on the control.
    virtual int ValidateAndApply();
    virtual int Validate();
    virtual void InitControls();
    virtual void Apply();
    virtual void UpdateViews() {}

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    virtual void PreInitDialog();
    // The editor toolboxes hidden for this dialog, and one of its own
    // hides undone (nothing when it holds none): a dialog can never undo a
    // hide of another, and whichever way it ends it undoes all of its own.
    void HideOwnToolboxes();
    void RestoreOwnToolboxes();

private:
    enum : unsigned { kTrack = 1, kDirty = 2 };
    BindingSource bindings();

    unsigned m_flags = kTrack;
    int m_toolboxHides = 0;
    HWND m_focused = nullptr;
    HWND m_previousFocused = nullptr;
};
