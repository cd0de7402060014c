/*
 * Shows the project's loggers as a tree of three levels (container, loggers, channels) and turns
 * commands into changes of the container. Each item's data holds the address of the object it
 * shows, so selecting, editing and deleting find their object through the item and not through its
 * label. The model is changed first and Refresh then makes all items anew, because an address in
 * an item is good only while its object lives.
 */
#include "ui/framework/CLoggersTree.h"

#include "docmodel/DIOValue.h"
#include "docmodel/ErrorRecord.h"
#include "platform/base/CodePage.h"
#include "platform/base/ResourceStrings.h"
#include "platform/ui/Icons.h"
#include "platform/ui/Menu.h"
#include "project/DLogger.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "strings/framework.h"
#include "strings/keysandsymbols.h"
#include "strings/shell.h"
#include "terminals/Terminal.h"
#include "ui/framework/CDiaIO.h"
#include "ui/shell/ObjectEditor.h"

#include <cstdint>

IMPLEMENT_DYNAMIC(CLoggersTree, CObjectTreeCtrl)

namespace {

// A paper strip with a recorded curve, on the icons' key colour.
void loggersTreePaintLogger(CDC& dc, int width, int height)
{
    // The key colour goes down first over the whole square; what the later rectangles leave
    // uncovered keeps it.
    dc.FillSolidRect(CRect(0, 0, width, height), RGB(255, 0, 255));
    dc.FillSolidRect(CRect(1, 2, 15, 14), RGB(0, 0, 0));
    dc.FillSolidRect(CRect(2, 3, 14, 13), RGB(255, 255, 255));
    // Grid lines at x = 3, 6, 9 and 12, drawn before the curve so that the curve lies over them.
    for (int x = 3; x < 13; x += 3)
        dc.FillSolidRect(CRect(x, 3, x + 1, 13), RGB(192, 192, 192));
    // Top edges of eleven dots for x = 3 to 13, each two pixels high. The values 4 to 10 fill rows
    // 4 to 11 and so stay within the paper's rows 3 to 12.
    const int curve[] = {10, 9, 7, 8, 6, 5, 6, 4, 5, 7, 6};
    for (int i = 0; i < 11; ++i)
        dc.FillSolidRect(CRect(3 + i, curve[i], 4 + i, curve[i] + 2), RGB(200, 30, 30));
}

// A signal: a square wave on a short line.
void loggersTreePaintChannel(CDC& dc, int width, int height)
{
    dc.FillSolidRect(CRect(0, 0, width, height), RGB(255, 0, 255));
    const COLORREF blue = RGB(40, 90, 200);
    // The five bars overlap at the corners, for example at x = 4, so the wave has no gaps.
    dc.FillSolidRect(CRect(1, 11, 5, 13), blue);
    dc.FillSolidRect(CRect(4, 4, 6, 13), blue);
    dc.FillSolidRect(CRect(4, 4, 10, 6), blue);
    dc.FillSolidRect(CRect(9, 4, 11, 13), blue);
    dc.FillSolidRect(CRect(9, 11, 15, 13), blue);
}

DProject* loggersTreeProject() { return GetProject(); }

} // namespace

CLoggersTree::CLoggersTree() = default;

CLoggersTree::~CLoggersTree() = default;

// Null while no project is open, which the callers test before they touch the container.
DLoggerContainer* CLoggersTree::GetContainer() const
{
    DProject* project = loggersTreeProject();
    return project ? project->GetLoggerContainer() : nullptr;
}

void CLoggersTree::OnViewInit()
{
    CreateBubble();
    // The pictures are made once: a second init with a filled list would append them again. Each
    // icon is registered before it is loaded, and the order of the two Add calls has to match
    // IMAGE_LOGGER = 0 and IMAGE_CHANNEL = 1.
    if (m_images.GetImageCount() == 0) {
        RegisterIconResource(IDI_LOGGER, 16, &loggersTreePaintLogger);
        RegisterIconResource(IDI_CHANNEL, 16, &loggersTreePaintChannel);
        m_images.Create(16, 16, ILC_MASK, 2, 0);
        m_images.Add(LoadIconResource(IDI_LOGGER));
        m_images.Add(LoadIconResource(IDI_CHANNEL));
    }
    Refresh();
}

void CLoggersTree::OnViewDestroy()
{
    DestroyBubble();
    DeleteAllItems();
}

void CLoggersTree::Refresh()
{
    Rebuild();
    if (DLoggerContainer* container = GetContainer())
        container->ComputeSize();
}

// Counts the parents above the item: a channel has its logger and the container item above it,
// which gives 2.
int CLoggersTree::depthOf(HTREEITEM item) const
{
    if (!item)
        return -1;
    int depth = 0;
    for (HTREEITEM p = GetParentItem(item); p; p = GetParentItem(p))
        ++depth;
    return depth;
}

// Takes the handle and the object address of the selected item into the members, 0 for none. The
// container item yields false although its address is recorded, so callers can tell an entry from
// the list itself.
bool CLoggersTree::ReadSelection()
{
    HTREEITEM selected = GetSelectedItem();
    m_selectedItem = selected;
    m_selectedObject = selected ? GetItemData(selected) : 0;
    return selected && GetParentItem(selected);
}

// Makes all items anew and brings the selection back by object address, since the old item handles
// end with DeleteAllItems.
void CLoggersTree::Rebuild()
{
    SetImageList(&m_images, TVSIL_NORMAL);
    ReadSelection();
    // Read before the items go. The address is only compared from here on and not followed, as its
    // object may already be deleted.
    const std::uintptr_t remembered = m_selectedObject;
    HideTip();
    // The guard lives to the end of the function, so it also spans the new selection below.
    RedrawOff off(*this);
    DeleteAllItems();

    DProject* project = loggersTreeProject();
    Terminal* terminal = project ? project->GetTerminal() : nullptr;
    DLoggerContainer* container = GetContainer();
    HTREEITEM restore = nullptr;
    // On a terminal without a logger encoder no item is made; restore stays null and the last
    // ReadSelection then records an empty selection.
    if (terminal && terminal->GetLoggerEncoder() && container) {
        HTREEITEM root = InsertItem(OemToAnsi(container->GetTypeName().view()), IMAGE_LOGGER, IMAGE_LOGGER);
        SetItemData(root, reinterpret_cast<std::uintptr_t>(container));
        if (remembered == GetItemData(root))
            restore = root;
        HTREEITEM lastLogger = nullptr;
        POSITION p = nullptr;
        for (DBase* child = container->GetFirst(p); child; child = container->GetNext(p)) {
            auto* logger = dynamic_cast<DLogger*>(child);
            if (!logger)
                continue;
            HTREEITEM node =
                InsertItem(OemToAnsi(logger->GetTypeName().view()), IMAGE_LOGGER, IMAGE_LOGGER, root, TVI_LAST);
            SetItemData(node, reinterpret_cast<std::uintptr_t>(logger));
            lastLogger = node;
            if (!restore && remembered == GetItemData(node))
                restore = node;
            // Labels count from 1 while the array counts from 0: m_IO[0] is shown as "1: " and its
            // description.
            for (int i = 0; i < DLogger::kChannels; ++i) {
                CString description;
                logger->m_IO[i].GetDescription(description);
                CString label;
                label.Format("%d: ", i + 1);
                HTREEITEM channel =
                    InsertItem(label + OemToAnsi(description.view()), IMAGE_CHANNEL, IMAGE_CHANNEL, node, TVI_LAST);
                // The cast to DIOValue comes before the cast to a number because Edit turns the
                // number straight back into a DIOValue pointer. The address of the derived object
                // could differ from that of its DIOValue part.
                SetItemData(channel, reinterpret_cast<std::uintptr_t>(static_cast<DIOValue*>(&logger->m_IO[i])));
                if (!restore && remembered == GetItemData(channel))
                    restore = channel;
            }
        }
        // With nothing remembered, or an object that is gone, the last logger is selected, or the
        // container item if there is no logger.
        if (!restore)
            restore = lastLogger ? lastLogger : root;
    }
    if (restore) {
        SelectItem(restore);
        EnsureVisible(restore);
    }
    // The members still hold the handle of a deleted item, so they are read again from the new
    // tree.
    ReadSelection();
}

// Editing and deleting are offered for entries below the container item; the other commands need
// no selection.
void CLoggersTree::AppendMenuEntries(CMenu& menu)
{
    if (ReadSelection()) {
        menu.AppendMenu(MF_STRING, ID_EDIT, LoadResString(IDS_MENU_EDIT));
        menu.SetDefaultItem(ID_EDIT);
        menu.AppendMenu(MF_STRING, ID_DELETE, LoadResString(IDS_DELETE_SYMBOL_ENTRY));
    }
    menu.AppendMenu(MF_STRING, ID_ADD, LoadResString(IDS_TREE_ADD));
    menu.AppendMenu(MF_STRING, ID_EXPAND_ALL, LoadResString(IDS_EXPAND_ALL));
    menu.AppendMenu(MF_STRING, ID_COLLAPSE, LoadResString(IDS_COLLAPSE));
}

// Handles adding and deleting; false leaves another command to the caller.
bool CLoggersTree::OnTreeCommand(UINT id)
{
    switch (id) {
    case ID_ADD:
        AddLogger();
        return true;
    case ID_DELETE:
        DeleteLogger();
        return true;
    default:
        return false;
    }
}

// Item data carries no type, so the depth alone decides which pointer it is cast back to. The
// container item (0) and an empty selection (-1) open nothing.
void CLoggersTree::Edit()
{
    ReadSelection();
    HTREEITEM selected = GetSelectedItem();
    const int depth = depthOf(selected);
    if (depth == 2) {
        auto* field = reinterpret_cast<DIOValue*>(GetItemData(selected));
        CDiaIO dialog(field, GetParent());
        if (dialog.DoModal() == IDOK)
            Refresh();
    } else if (depth == 1) {
        auto* logger = reinterpret_cast<DLogger*>(GetItemData(selected));
        if (OpenObjectEditor(logger, TRUE))
            Refresh();
    }
}

void CLoggersTree::AddLogger()
{
    // A model without loggers would neither show nor send the new one.
    DProject* project = loggersTreeProject();
    Terminal* terminal = project ? project->GetTerminal() : nullptr;
    DLoggerContainer* container = GetContainer();
    if (!container || !terminal || !terminal->GetLoggerEncoder())
        return;
    DLogger defaults;
    // A refused logger leaves the project unmarked and the tree as it was.
    if (!container->AddLoggerCopy(&defaults))
        return;
    // A new logger is a change of the project like any other.
    container->SetModified(1);
    SetDocModified(1);
    Refresh();
    // Comes after Refresh, because the items it opens are made there and start collapsed.
    ExpandAll();
}

// Searches the container for the selected address, so an address that is not among its loggers
// deletes nothing. That is the case for the container item and for a channel.
void CLoggersTree::DeleteLogger()
{
    DLoggerContainer* container = GetContainer();
    ReadSelection();
    if (!container || !m_selectedObject)
        return;
    POSITION found = nullptr;
    POSITION p = nullptr;
    for (DBase* child = container->GetFirst(p); child; child = container->GetNext(p))
        if (reinterpret_cast<std::uintptr_t>(child) == m_selectedObject && dynamic_cast<DLogger*>(child))
            found = container->FindPosition(static_cast<DLogger*>(child));
    // The modified marks are set only after the container has really deleted the logger.
    if (!found || !container->DeleteAt(found))
        return;
    m_selectedObject = 0;
    container->SetModified(1);
    SetDocModified(1);
    // Until this call the logger's item and its channel items still hold addresses of the deleted
    // object.
    Refresh();
    ExpandAll();
}
