#pragma once
// A dynamics tab page whose controls are bound to the fields of one
// object function: the page lists its bindings in GetBinding, the walks
// of the dialog bases do the rest.

#include "ui/framework/BindingWalks.h"
#include "ui/sheets/CTabCtrlDialogGeneral.h"

class DDataField;

class CPropertyPageFunc : public CTabCtrlDialogGeneral {
    DECLARE_DYNAMIC(CPropertyPageFunc)
public:
    using CTabCtrlDialogGeneral::CTabCtrlDialogGeneral;

    // Fills binding number index and answers nonzero; 0 past the last
    // (the base has none).
    virtual int GetBinding(int index, DiaCtrlBinding& binding);
    // The first binding of that control, member or field into binding: 1,
    // or 0 when none.
    virtual int FindBindingByControl(const CWnd* control, DiaCtrlBinding& binding);
    virtual int FindBindingByMember(const void* member, DiaCtrlBinding& binding);
    virtual int FindBindingByField(const DDataField* field, DiaCtrlBinding& binding);
    // 1 when every binding accepts its member's value, 0 at the first
    // that does not.
    virtual int ValidateBindings();
    // Text limits by member kind on the bound edits and combo boxes, then
    // enabling and character filters.
    virtual void InitBindings();
    // Every member into its field.
    virtual void StoreBindings();
    // Every field into its member.
    virtual void LoadBindings();
    // The page's own check: 1 accepts.
    virtual int Validate() { return 1; }

private:
    BindingSource bindings();
};
