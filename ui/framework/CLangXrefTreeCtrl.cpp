/*
 * Builds a two-level tree of the library texts in use, with the objects that use them beneath.
 * Rebuild collects the project's multi-language fields, groups their owners by text number and
 * inserts the nodes in the key order of the first language table. Item data carries the meaning: a
 * top node holds the text number, a child the object's address. ReadSelection turns this back into
 * the remembered group and object, by which Rebuild restores the selection and Edit finds its
 * target.
 */
#include "ui/framework/CLangXrefTreeCtrl.h"

#include "docmodel/DBase.h"
#include "docmodel/DMultiLangString.h"
#include "platform/base/CodePage.h"
#include "platform/base/ResourceStrings.h"
#include "platform/ui/Menu.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/DTextLibrary.h"
#include "strings/framework.h"
#include "strings/shell.h"
#include "ui/shell/ObjectEditor.h"

#include <cstdint>
#include <map>
#include <vector>

IMPLEMENT_DYNAMIC(CLangXrefTreeCtrl, CObjectTreeCtrl)

CLangXrefTreeCtrl::CLangXrefTreeCtrl() = default;

CLangXrefTreeCtrl::~CLangXrefTreeCtrl() = default;

void CLangXrefTreeCtrl::OnViewInit() { CreateBubble(); }

void CLangXrefTreeCtrl::OnViewDestroy()
{
    DestroyBubble();
    DeleteAllItems();
}

bool CLangXrefTreeCtrl::ReadSelection()
{
    HTREEITEM selected = GetSelectedItem();
    if (!selected)
        return m_selectedObject != 0;
    m_selectedItem = selected;
    m_selectedObject = GetItemData(selected);
    // Only object nodes have a parent, and the parent's data is the text number. On a top node the
    // number was read as the object, so it moves to the group and the object becomes 0.
    if (HTREEITEM parent = GetParentItem(selected)) {
        m_selectedGroup = int(GetItemData(parent));
        return true;
    }
    m_selectedGroup = int(m_selectedObject);
    m_selectedObject = 0;
    return false;
}

void CLangXrefTreeCtrl::Rebuild(int flag)
{
    if (flag != 0)
        return;
    // The selection has to be read while the nodes still exist, because the search for the node to
    // restore uses the remembered numbers and not the handle.
    ReadSelection();
    HideTip();
    RedrawOff off(*this);
    DeleteAllItems();
    m_selectedItem = nullptr;

    DProject* project = GetProject();
    DTextLibraryTable* first = project ? project->GetFirstLanguageTable() : nullptr;
    HTREEITEM restore = nullptr;
    HTREEITEM firstObject = nullptr;
    if (first) {
        // Every use of a library text: the text's number to the objects, in
        // the project's order.
        std::vector<DMultiLangString*> fields;
        std::vector<DBase*> owners;
        project->CollectMultiLangFields(fields, &owners);
        // A multimap keeps duplicates in the order of insertion: an object with two fields on the
        // same text gets two nodes beneath it.
        std::multimap<uint32_t, DBase*> uses;
        for (size_t i = 0; i < fields.size() && i < owners.size(); ++i)
            if (fields[i] && owners[i])
                uses.emplace(fields[i]->GetLibIndex(), owners[i]);
        for (int number : first->GetKeys()) {
            if (number == 0)
                continue;
            auto [from, to] = uses.equal_range(uint32_t(number));
            // A text that no object uses gets no node.
            if (from == to)
                continue;
            CString label;
            label.Format("%d", number);
            HTREEITEM top = InsertItem(label, 0, 0, TVI_ROOT, TVI_LAST);
            if (!top)
                continue;
            SetItemData(top, std::uintptr_t(number));
            const bool group = number == m_selectedGroup;
            // A remembered group without an object means that the text node itself was selected.
            if (group && !m_selectedObject && !restore)
                restore = top;
            for (auto it = from; it != to; ++it) {
                HTREEITEM node = InsertObjectItem(*this, it->second, top);
                if (!node)
                    continue;
                SetItemData(node, reinterpret_cast<std::uintptr_t>(it->second));
                if (!firstObject)
                    firstObject = node;
                // Both the group and the object must match. With an object selected beneath text
                // 12, its node beneath text 15 is passed over.
                if (group && m_selectedObject == reinterpret_cast<std::uintptr_t>(it->second) && !restore)
                    restore = node;
            }
        }
    }
    if (!restore)
        restore = firstObject;
    // This comes before the selection, since collapsing a node above a selected child moves the
    // selection to the parent.
    ExpandBelow(TVI_ROOT, m_expanded ? TVE_EXPAND : TVE_COLLAPSE);
    m_selectedItem = restore;
    if (restore) {
        SelectItem(restore);
        EnsureVisible(restore);
    }
    ReadSelection();
}

void CLangXrefTreeCtrl::AppendMenuEntries(CMenu& menu)
{
    if (ReadSelection()) {
        menu.AppendMenu(MF_STRING, ID_EDIT, LoadResString(IDS_MENU_EDIT));
        menu.SetDefaultItem(ID_EDIT);
    }
    menu.AppendMenu(MF_STRING, ID_EXPAND_ALL, LoadResString(IDS_EXPAND_ALL));
    menu.AppendMenu(MF_STRING, ID_COLLAPSE, LoadResString(IDS_COLLAPSE));
}

void CLangXrefTreeCtrl::Edit()
{
    // Reading the selection again makes the object pointer follow the current node, and a text
    // node opens nothing.
    if (ReadSelection())
        OpenObjectEditor(GetSelectedObjectPtr(), TRUE);
}
