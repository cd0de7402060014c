/*
 * Gives a tab page the searches, the check and the transfers over its bindings, all driven by the
 * page's own GetBinding: bindings() wraps that virtual call for the shared walks, so a derived
 * page supplies its rows and inherits the rest.
 */
#include "ui/sheets/CPropertyPageFunc.h"

IMPLEMENT_DYNAMIC(CPropertyPageFunc, CTabCtrlDialogGeneral)

int CPropertyPageFunc::GetBinding(int, DiaCtrlBinding&) { return 0; }

BindingSource CPropertyPageFunc::bindings()
{
    return [this](int index, DiaCtrlBinding& binding) { return GetBinding(index, binding); };
}

int CPropertyPageFunc::FindBindingByControl(const CWnd* control, DiaCtrlBinding& binding)
{
    return FindBindingIn(
        bindings(), nullptr, [control](const DiaCtrlBinding& b) { return b.GetControl() == control; }, binding);
}

int CPropertyPageFunc::FindBindingByMember(const void* member, DiaCtrlBinding& binding)
{
    return FindBindingIn(
        bindings(), nullptr, [member](const DiaCtrlBinding& b) { return b.GetMember() == member; }, binding);
}

int CPropertyPageFunc::FindBindingByField(const DDataField* field, DiaCtrlBinding& binding)
{
    return FindBindingIn(
        bindings(), nullptr, [field](const DiaCtrlBinding& b) { return b.GetField() == field; }, binding);
}

int CPropertyPageFunc::ValidateBindings()
{
    DiaCtrlBinding b;
    // The walk ends at the first index GetBinding answers with 0, so a page numbers its bindings
    // from 0 without a gap; a row after a gap would go unchecked.
    for (int i = 0; GetBinding(i, b); ++i)
        if (!b.Validate())
            return 0;
    return 1;
}

void CPropertyPageFunc::InitBindings() { InitBindingControls(bindings(), nullptr); }

void CPropertyPageFunc::StoreBindings() { StoreBindingMembers(bindings(), nullptr); }

void CPropertyPageFunc::LoadBindings() { LoadBindingMembers(bindings(), nullptr); }
