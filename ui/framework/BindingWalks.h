#pragma once
// The walks of the dialog bases over a binding list: a dialog's, or a
// property sheet's shared by its pages. A list is read through its
// GetBinding (index 0 upwards until it answers 0); a walk given a page
// takes only the bindings of that page.

#include "ui/framework/DiaCtrlBinding.h"

#include <functional>

using BindingSource = std::function<int(int index, DiaCtrlBinding& binding)>;

// 1 with the first binding (of the page, unless null) the predicate takes.
int FindBindingIn(const BindingSource& source, const CWnd* page,
                  const std::function<bool(const DiaCtrlBinding&)>& matches, DiaCtrlBinding& found);
// Limits the texts of the bindings' edits and combo boxes and enables the
// controls by the fields' terminal support.
void InitBindingControls(const BindingSource& source, const CWnd* page);
// Stores the members that differ from their fields (all compared first,
// then stored); a text that another binding of the list shows from the
// same library entry is detached from the entry rather than changing it.
void StoreChangedBindings(const BindingSource& source, const CWnd* page,
                          const std::function<int(int index, DiaCtrlBinding& binding)>& isSharedLibraryText);
// Takes the fields into the members.
void LoadBindingMembers(const BindingSource& source, const CWnd* page);
// Stores every member into its field, changed or not (validate first).
void StoreBindingMembers(const BindingSource& source, const CWnd* page);
// Whether another binding of the list shows the same message-library entry
// as binding number index (only while the project is multi-language and
// language editing is off).
int IsSharedLibraryTextIn(const BindingSource& source, int index, DiaCtrlBinding& binding);
