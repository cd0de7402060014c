/*
 * Shows the I/O addresses of a chosen range as a two-level tree, with the addresses on top and the
 * objects that use them beneath. A dialog sets up m_range, collect() asks the project for its
 * references, and buildTree() turns the range into items. Top items carry an IORefEntry pointer
 * and children a DBase pointer, so the level must be checked before item data is cast. The
 * pointers are borrowed, which is why a change of the range is followed by a rebuild. A rebuild
 * destroys the item handles, so OnUpdate() carries the selection across by text.
 */
#include "ui/views/CViewIOXReference.h"

#include "docmodel/DBase.h"
#include "docmodel/DContainer.h"
#include "docmodel/DFuncContainer.h"
#include "drivers/IONamingDrvInt.h"
#include "drivers/ui/CDiaIOXReference.h"
#include "platform/base/CodePage.h"
#include "platform/base/ResourceStrings.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/WaitCursor.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "strings/project.h"
#include "ui/framework/CObjectTreeCtrl.h"
#include "ui/framework/PrintingWindows.h"
#include "ui/framework/UIRubberBand.h"
#include "ui/shell/ObjectEditor.h"

IMPLEMENT_DYNCREATE(CViewIOXReference, CFormViewGeneral)

namespace {

// The print options keep a bare pointer to the range inside the view, so it must be taken back
// with nullptr before the view dies. Without a main object the call does nothing.
void xrefRegister(IORefRange* range)
{
    if (DMain* main = GetMain())
        main->GetPrintOptions().viewXRef = range;
}

// Redrawing of the tree is off while the object lives.
class XRefRedrawOff {
public:
    explicit XRefRedrawOff(CTreeCtrl& tree) : m_tree(tree) { m_tree.SetRedraw(FALSE); }
    ~XRefRedrawOff()
    {
        m_tree.SetRedraw(TRUE);
        m_tree.Invalidate();
    }
    // A copy would switch redraw on when it dies, though the first object still lives. Nesting has
    // the same effect because the flag is not counted: do not call expandAll() where such an
    // object is already alive.
    XRefRedrawOff(const XRefRedrawOff&) = delete;
    XRefRedrawOff& operator=(const XRefRedrawOff&) = delete;

private:
    CTreeCtrl& m_tree;
};

} // namespace

CViewIOXReference::CViewIOXReference() : CFormViewGeneral(IDD)
{
    xrefRegister(nullptr);
    SetTrackChanges(false);
    OnCommand(IDC_EDIT, [this] { OnEdit(); });
    OnCommand(IDC_EXPAND_ALL, [this] { OnExpandAll(); });
    OnCommand(IDC_CONTRACT_ALL, [this] { OnContractAll(); });
    OnCommand(IDC_PRINT_VIEW, [this] { OnPrintView(); });
}

CViewIOXReference::~CViewIOXReference() { xrefRegister(nullptr); }

CString CViewIOXReference::GetViewTitle() const { return LoadResString(IDS_IO_CROSS_REFERENCE_TITLE); }

void CViewIOXReference::DoDataExchange(CDataExchange* dx) { DDX_Control(dx, IDC_TREE, m_tree); }

void CViewIOXReference::InitControls()
{
    CDiaIOXReference range(&m_range, this);
    // Cancel leaves before anything is collected or registered, so no range is offered for
    // printing.
    if (range.DoModal() != IDOK) {
        OnCancel();
        return;
    }
    collect();
    xrefRegister(&m_range);
    XRefRedrawOff off(m_tree);
    buildTree();
}

void CViewIOXReference::RegisterResizeControls()
{
    UIRubberBandDlgMgr* resize = GetResizeManager();
    if (!resize)
        return;
    resize->AddControlById(IDC_EXIT, 1.0, 0.0, 1.0, 0.0);
    resize->AddControlById(IDC_TREE, 0.0, 1.0, 0.0, 1.0);
    for (int id : {int(IDC_EDIT), int(IDC_EXPAND_ALL), int(IDC_CONTRACT_ALL)})
        resize->AddControlById(id, 0.0, 0.0, 1.0, 0.0);
    resize->AddControlById(IDC_PRINT_VIEW, 1.0, 0.0, 1.0, 0.0);
}

// Adds to the range without emptying it, so a caller that wants a fresh result calls RemoveAll()
// first.
void CViewIOXReference::collect()
{
    CWaitCursor wait;
    if (DProject* project = GetCurrentProject())
        project->AddIOReferences(&m_range);
}

// Builds the text of a top item: the address, then a space and the symbol name if there is one.
// The text is also the key by which findTop() finds the address after a rebuild, so an unchanged
// entry must give the same text again.
CString CViewIOXReference::entryText(IORefEntry* entry)
{
    CString text = entry->FormatWithController(0);
    DProject* project = GetCurrentProject();
    // Driver slot 1 takes naming 1 and any other slot takes naming 2, so slots 0 and 3 both give
    // 2.
    IONamingDrvInt* naming = project ? project->GetIONaming(entry->GetDriverSlot(0) == 1 ? 1 : 2) : nullptr;
    CString name;
    if (naming && naming->IOToName(entry->GetAddress(), name) && !name.IsEmpty())
        text += " " + name;
    return OemToAnsi(text.view());
}

// GetNextEntry() and GetNextRef() take no position, so the range and the entry keep it themselves;
// do not start another walk over them inside these loops.
void CViewIOXReference::buildTree()
{
    m_tree.DeleteAllItems();
    for (IORefEntry* entry = m_range.GetFirstEntry(); entry; entry = m_range.GetNextEntry()) {
        HTREEITEM top = m_tree.InsertItem(entryText(entry), 0, 0, TVI_ROOT, TVI_LAST);
        if (!top)
            continue;
        m_tree.SetItemData(top, std::uintptr_t(entry));
        for (IORefObject* ref = entry->GetFirstRef(); ref; ref = entry->GetNextRef()) {
            HTREEITEM child = InsertObjectItem(m_tree, ref->GetObject(), top);
            if (child)
                m_tree.SetItemData(child, std::uintptr_t(ref->GetObject()));
        }
    }
}

void CViewIOXReference::expandAll(UINT code)
{
    XRefRedrawOff off(m_tree);
    for (HTREEITEM item = m_tree.GetRootItem(); item; item = m_tree.GetNextSiblingItem(item))
        m_tree.Expand(item, code);
}

void CViewIOXReference::OnEdit()
{
    HTREEITEM item = m_tree.GetSelectedItem();
    if (!item)
        return;
    if (!m_tree.GetParentItem(item)) {
        m_tree.Expand(item, TVE_EXPAND);
        return;
    }
    // An object that went without the views hearing of it is not opened.
    auto* object = reinterpret_cast<DBase*>(m_tree.GetItemData(item));
    if (object && IsLiveObject(object))
        OpenObjectEditor(object, FALSE);
}

BOOL CViewIOXReference::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (!header || int(wParam) != IDC_TREE || header->code != NM_DBLCLK)
        return CFormViewGeneral::OnNotify(wParam, lParam, result);
    const auto* nm = reinterpret_cast<const NMTREEVIEW*>(lParam);
    HTREEITEM item = m_tree.HitTest(nm->ptDrag);
    *result = 0;
    if (!item)
        return TRUE;
    if (m_tree.GetParentItem(item)) {
        // OnEdit() works on the selection, so the item under the mouse is selected first.
        m_tree.SelectItem(item);
        OnEdit();
        *result = 1;
    } else {
        // The tree's own answer to a double click: the address opens or
        // closes.
        m_tree.Expand(item, (m_tree.GetItemState(item, TVIS_EXPANDED) & TVIS_EXPANDED) ? TVE_COLLAPSE : TVE_EXPAND);
    }
    return TRUE;
}

void CViewIOXReference::OnEditCopy()
{
    HTREEITEM item = m_tree.GetSelectedItem();
    if (!item)
        return;
    ClearClipboard();
    // An object's name may hold a text of a Unicode language.
    SetClipboardTextW(m_tree.GetItemTextW(item));
}

void CViewIOXReference::OnUpdateEditCopy(CCmdUI& ui) { ui.Enable(m_tree.IsWindow() && m_tree.GetSelectedItem()); }

void CViewIOXReference::OnPrintView()
{
    DMain* main = GetMain();
    if (!main)
        return;
    DocPrintOptions& options = main->GetPrintOptions();
    // The options belong to the main object and serve the whole documentation, so they are saved
    // before Clear() wipes them.
    m_savedOptions.CopyFrom(options);
    m_optionsReplaced = true;
    // Whatever way the print ends (done, cancelled, failed), the options
    // of the documentation come back.
    struct Restore {
        CViewIOXReference* view;
        DocPrintOptions& options;
        ~Restore()
        {
            options.CopyFrom(view->m_savedOptions);
            view->m_optionsReplaced = false;
        }
    } restore{this, options};
    options.Clear();
    options.PrintXRef = 1;
    options.PrintXRefAsView = 1;
    options.viewXRef = &m_range;
    options.viewOnly = 1;
    // The options must hold until this call returns, as the restore runs right after it.
    RunPrintCommand(this);
}

// Texts are kept instead of handles, because buildTree() deletes the items the handles stand for.
// Call this before the rebuild and expandTexts() after it; an address that is no longer listed is
// then passed over.
std::vector<CString> CViewIOXReference::expandedTexts()
{
    std::vector<CString> texts;
    for (HTREEITEM item = m_tree.GetRootItem(); item; item = m_tree.GetNextSiblingItem(item))
        if (m_tree.GetItemState(item, TVIS_EXPANDED) & TVIS_EXPANDED)
            texts.push_back(m_tree.GetItemText(item));
    return texts;
}

HTREEITEM CViewIOXReference::findTop(const CString& text)
{
    for (HTREEITEM item = m_tree.GetRootItem(); item; item = m_tree.GetNextSiblingItem(item))
        if (m_tree.GetItemText(item) == text)
            return item;
    return nullptr;
}

void CViewIOXReference::expandTexts(const std::vector<CString>& texts)
{
    for (const CString& text : texts)
        if (HTREEITEM item = findTop(text))
            m_tree.Expand(item, TVE_EXPAND);
}

// Works down recursively: the object's own references go first, then those of its children and
// functions, and of theirs in turn. The object must still be alive, since its type and its lists
// are read here.
void CViewIOXReference::removeObject(const DBase* object)
{
    if (!object)
        return;
    m_range.RemoveObject(object);
    std::vector<DBase*> held;
    if (auto* container = dynamic_cast<DContainer*>(const_cast<DBase*>(object)))
        container->CollectChildren(held);
    if (DFuncContainer* functions = object->GetDynamics())
        functions->CollectChildren(held);
    for (DBase* child : held)
        removeObject(child);
}

void CViewIOXReference::OnUpdate(CView* sender, LPARAM hint, CObject* hintObject)
{
    (void)sender;
    if (!m_tree.IsWindow())
        return;
    // The selection, by its texts, to be found again afterwards.
    CString selectedText, parentText;
    CStringW selectedName;
    bool selectedChild = false;
    if (HTREEITEM selected = m_tree.GetSelectedItem()) {
        selectedText = m_tree.GetItemText(selected);
        selectedName = m_tree.GetItemTextW(selected);
        if (HTREEITEM parent = m_tree.GetParentItem(selected)) {
            parentText = m_tree.GetItemText(parent);
            selectedChild = true;
        }
    }
    auto* object = dynamic_cast<DBase*>(hintObject);
    {
        // The inner block ends the redraw lock before the selection is restored below. A hint that
        // is not handled also leaves through the lock's destructor, so redraw comes back on.
        XRefRedrawOff off(m_tree);
        switch (hint) {
        case HINT_BLOCK_CREATED:
        case HINT_BLOCK_REPLACED:
        case HINT_REFRESH:
        case HINT_TERMINAL_CHANGED:
        case HINT_PROJECT_SETTINGS:
        case HINT_SETUP_CHANGED:
        case HINT_DIAGRAM_CHANGED_1:
        case HINT_DIAGRAM_CHANGED_2:
        case HINT_DIAGRAM_CHANGED_3:
            m_range.RemoveAll();
            collect();
            buildTree();
            break;
        case HINT_IO_NAMES_CHANGED:
            m_range.RemoveAll();
            m_range.SetRange(DIOValue(), DIOValue());
            collect();
            buildTree();
            break;
        case HINT_OBJECT_DELETING: {
            // The project is not asked again: the hint comes while the object still exists, so
            // collect() could find its references once more. They are taken out of the range
            // instead.
            const std::vector<CString> expanded = expandedTexts();
            removeObject(object);
            buildTree();
            expandTexts(expanded);
            break;
        }
        case HINT_SETUP_APPLIED: {
            // CViewLed sends this after storing a changed address. Emptying the range and
            // collecting anew makes the reference under the old address disappear.
            const std::vector<CString> expanded = expandedTexts();
            m_range.RemoveAll();
            collect();
            buildTree();
            expandTexts(expanded);
            break;
        }
        case HINT_BLOCK_OBJECTS_CHANGED: {
            const std::vector<CString> expanded = expandedTexts();
            if (object)
                object->AddIOReferences(&m_range);
            buildTree();
            expandTexts(expanded);
            break;
        }
        default:
            return;
        }
    }
    if (selectedText.IsEmpty())
        return;
    HTREEITEM again = nullptr;
    if (!selectedChild) {
        again = findTop(selectedText);
    } else if (HTREEITEM parent = findTop(parentText)) {
        // The search stays under the address that was selected before, since an object using two
        // addresses is listed under both. Of equal names the first is taken.
        for (HTREEITEM child = m_tree.GetChildItem(parent); child && !again; child = m_tree.GetNextSiblingItem(child))
            if (m_tree.GetItemTextW(child) == selectedName)
                again = child;
    }
    if (again) {
        m_tree.SelectItem(again);
        m_tree.EnsureVisible(again);
    }
}

// The level of the selected item decides what is added: a child gives its object's references, an
// address those of the objects in its entry. No selection returns 1; a child whose object is no
// longer alive returns 0.
int CViewIOXReference::AddSelectionIOReferences(IORefRange* range)
{
    HTREEITEM item = m_tree.IsWindow() ? m_tree.GetSelectedItem() : nullptr;
    if (!item)
        return 1;
    if (m_tree.GetParentItem(item)) {
        auto* object = reinterpret_cast<DBase*>(m_tree.GetItemData(item));
        return object && IsLiveObject(object) ? object->AddIOReferences(range) : 0;
    }
    // The tree is built again whenever the range changes: its top items
    // hold the range's entries.
    auto* entry = reinterpret_cast<IORefEntry*>(m_tree.GetItemData(item));
    if (!entry)
        return 0;
    int result = 0;
    for (DBase* object = entry->GetFirstObject(); object; object = entry->GetNextObject())
        result = object->AddIOReferences(range);
    return result;
}
