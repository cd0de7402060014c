/*
 * Runs one kind of loop for several jobs: it asks the source for binding 0, 1, 2 and so on until
 * the answer is 0, and acts on those of the given page. One DiaCtrlBinding is refilled on every
 * turn, so a walk that needs a binding later keeps a copy or its index. A source that answers 0
 * for an absent field ends the walk there, and later bindings are not reached.
 */
#include "ui/framework/BindingWalks.h"

#include "docmodel/DMultiLangString.h"
#include "platform/ui/Controls.h"
#include "project/CLangTool.h"
#include "project/DMain.h"
#include "project/DProject.h"

#include <vector>

namespace {

bool takes(const DiaCtrlBinding& b, const CWnd* page) { return !page || b.IsOnPage(page); }

bool bindingWalksIsClass(const CWnd* wnd, const char* name) { return GetWindowClassName(wnd).CompareNoCase(name) == 0; }

} // namespace

int FindBindingIn(const BindingSource& source, const CWnd* page,
                  const std::function<bool(const DiaCtrlBinding&)>& matches, DiaCtrlBinding& found)
{
    DiaCtrlBinding b;
    for (int i = 0; source(i, b); ++i)
        if (takes(b, page) && matches(b)) {
            found = b;
            return 1;
        }
    return 0;
}

void InitBindingControls(const BindingSource& source, const CWnd* page)
{
    DiaCtrlBinding b;
    for (int i = 0; source(i, b); ++i) {
        if (!takes(b, page))
            continue;
        // A limit of 0 means the member kind sets none, and the control keeps the one it has.
        int limit = DiaCtrlBinding::GetMemberTextLimit(b.GetMemberKind());
        if (CWnd* control = b.GetControl(); control && limit) {
            if (bindingWalksIsClass(control, "edit"))
                control->SendMessage(EM_LIMITTEXT, WPARAM(limit));
            else if (bindingWalksIsClass(control, "combobox"))
                control->SendMessage(CB_LIMITTEXT, WPARAM(limit));
        }
        b.UpdateEnable();
    }
}

void StoreChangedBindings(const BindingSource& source, const CWnd* page,
                          const std::function<int(int index, DiaCtrlBinding& binding)>& isSharedLibraryText)
{
    // Indexes are kept instead of bindings; the second loop has the source fill each binding again
    // before storing it.
    std::vector<int> changed;
    DiaCtrlBinding b;
    for (int i = 0; source(i, b); ++i)
        if (takes(b, page) && b.LoadFromField(1))
            changed.push_back(i);
    for (int i : changed)
        if (source(i, b))
            b.StoreToField(isSharedLibraryText(i, b) ? 0 : 1);
}

void LoadBindingMembers(const BindingSource& source, const CWnd* page)
{
    DiaCtrlBinding b;
    for (int i = 0; source(i, b); ++i)
        if (takes(b, page))
            b.LoadFromField(0);
}

void StoreBindingMembers(const BindingSource& source, const CWnd* page)
{
    DiaCtrlBinding b;
    for (int i = 0; source(i, b); ++i)
        if (takes(b, page))
            b.StoreToField(1);
}

int IsSharedLibraryTextIn(const BindingSource& source, int index, DiaCtrlBinding& binding)
{
    DProject* project = GetProject();
    if (!project || !project->IsMultiLanguageEnabled())
        return 0;
    if (CLangTool* tool = project->GetLangTool(); tool && tool->IsLanguageEditingOn())
        return 0;
    if (binding.GetFieldKind() != DiaCtrlBinding::kMultiLangField || !binding.GetField())
        return 0;
    // Library index 0 counts as no entry, so two texts with 0 are not taken as shared.
    uint32_t lib = static_cast<DMultiLangString*>(binding.GetField())->GetLibIndex();
    if (lib == 0)
        return 0;
    // A second binding is used for the walk, so that the caller's stays filled for the store that
    // follows.
    DiaCtrlBinding other;
    // If bindings 2 and 5 both show entry 7, asking about 2 skips 2 itself and answers 1 at 5.
    for (int i = 0; source(i, other); ++i)
        if (i != index && other.GetFieldKind() == DiaCtrlBinding::kMultiLangField && other.GetField() &&
            static_cast<DMultiLangString*>(other.GetField())->GetLibIndex() == lib)
            return 1;
    return 0;
}
