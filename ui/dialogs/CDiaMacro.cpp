/*
 * Lets the user edit the project's macros as a two-level tree and writes the result back only on
 * OK. FillTree copies every event into m_events and hangs a pointer to it on its tree item, while
 * a macro item carries only its number and its text. Edits, drops and pastes then work on tree and
 * copies alone: they set event numbers, rewrite the labels that begin with them, and sort the
 * children by label, so number, label and position agree. The tree control decides when a drag or
 * key applies and calls its owner dialog to do the work. Apply rebuilds the project's list from
 * the tree and then empties the tree.
 */
#include "ui/dialogs/CDiaMacro.h"

#include "docmodel/DocViews.h"
#include "docmodel/ObjectKinds.h"
#include "platform/base/CLocale.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/WaitCursor.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "ui/dialogs/CDiaMacroEvent.h"
#include "ui/framework/ObjectClipboard.h"

#include <algorithm>
#include <set>

IMPLEMENT_DYNAMIC(CDragDropTreeCtrl, CTreeCtrl)
IMPLEMENT_DYNAMIC(CDiaNewMacro, CDiaGeneral)
IMPLEMENT_DYNAMIC(CDiaMacro, CDiaGeneral)

namespace {

constexpr UINT kMacroVkDelete = 0x2E;
constexpr int kMacroImageCount = 7;
// A pasted name of 26 characters plus a suffix such as " (1)", four more, comes to the 30 of
// CDiaNewMacro::kMaxName.
constexpr int kMacroPastedNameLength = 26;

// The pictures of the tree: a macro (a small stack of steps) and an event
// (an arrow); the others are blank. Green is the mask.
void paintMacroImages(CDC& dc, int width, int height)
{
    dc.FillSolidRect(CRect(0, 0, width, height), RGB(0, 255, 0));
    // Each picture is a 16-pixel cell, so index 0 starts at x 0. The three bars step one pixel
    // right and four down each time.
    const int macro = CDiaMacro::kMacroImage * 16;
    for (int i = 0; i < 3; ++i)
        dc.FillSolidRect(CRect(macro + 2 + i, 3 + 4 * i, macro + 12 + i, 6 + 4 * i), RGB(0, 0, 128));
    // Index 6 starts at x 96, the last of the seven cells. The head is drawn as four one-pixel
    // columns, 8, 6, 4 and 2 pixels high, which makes it taper to the right.
    const int event = CDiaMacro::kEventImage * 16;
    dc.FillSolidRect(CRect(event + 3, 7, event + 10, 9), RGB(128, 0, 0));
    for (int i = 0; i < 4; ++i)
        dc.FillSolidRect(CRect(event + 10 + i, 4 + i, event + 11 + i, 12 - i), RGB(128, 0, 0));
}

// Null when no project is open, so callers test the result before using it.
DMacrosContainer* macroEditorMacros()
{
    DProject* project = GetProject();
    return project ? project->GetMacrosContainer() : nullptr;
}

} // namespace

// ===== the tree

CDragDropTreeCtrl::~CDragDropTreeCtrl()
{
    if (m_noCursor)
        DestroyCursor(m_noCursor);
}

BOOL CDragDropTreeCtrl::OnNotifyReflect(NMHDR* header, LRESULT* result)
{
    // Only the start of a drag is taken here; FALSE leaves the other notifications to the dialog,
    // whose OnNotify handles selection and clicks.
    if (header->code != TVN_BEGINDRAG)
        return FALSE;
    auto* nm = reinterpret_cast<NMTREEVIEW*>(header);
    // Only events are dragged.
    if (nm->itemNew.hItem && GetParentItem(nm->itemNew.hItem))
        beginDrag(nm->itemNew.hItem, nm->ptDrag);
    *result = 0;
    // The notification counts as handled for a macro item too, although no drag begins then.
    return TRUE;
}

// Puts the control into drag mode, which the mouse and timer handlers test through m_dragging. The
// drag works without an image as well, so each later use of m_dragImage is guarded.
void CDragDropTreeCtrl::beginDrag(HTREEITEM item, CPoint point)
{
    m_dragItem = item;
    m_dropTarget = nullptr;
    m_dragging = true;
    m_dragImage = CreateDragImage(item);
    // With the capture held, moves and the button release reach the tree even when the cursor has
    // left it; endDrag gives it back.
    SetCapture();
    if (m_dragImage) {
        CRect rect;
        GetItemRect(item, &rect, TRUE);
        // The hot spot is the grab point relative to the item's rectangle, so the image stays
        // under the cursor as it was picked up.
        m_dragImage->BeginDrag(CPoint(point.x - rect.left, point.y - rect.top));
        CPoint screen = point;
        ClientToScreen(screen);
        m_dragImage->DragEnter(screen);
    }
}

// In a client area 200 high the zones are y 0 to 19 and y 180 to 200. A point above or below the
// window is in neither, so it does not scroll.
bool CDragDropTreeCtrl::inScrollZone(CPoint point) const
{
    CRect client;
    GetClientRect(client);
    return (point.y >= 0 && point.y < kScrollZone) ||
           (point.y >= client.Height() - kScrollZone && point.y <= client.Height());
}

// Sets m_dropTarget to the item under the point if the dialog accepts the drop there, and to null
// otherwise. OnLButtonUp relies on this and does not ask CanDrop again.
void CDragDropTreeCtrl::findTarget(CPoint point)
{
    HTREEITEM hit = HitTest(point);
    if (hit && m_owner && m_owner->CanDrop(m_dragItem, hit)) {
        m_dropTarget = hit;
        SelectDropTarget(hit);
        SetWindowCursor(nullptr);
    } else {
        m_dropTarget = nullptr;
        SelectDropTarget(nullptr);
        // The selection is dropped as well, which is why a failed drop has to select the dragged
        // item again.
        SelectItem(nullptr);
        if (!m_noCursor)
            m_noCursor = LoadStandardCursor(IDC_NOT_ALLOWED);
        SetWindowCursor(m_noCursor);
    }
}

void CDragDropTreeCtrl::OnMouseMove(UINT flags, CPoint point)
{
    (void)flags;
    if (!m_dragging)
        return;
    // Every move restarts the wait, so scrolling or opening begins only after the cursor has
    // rested for kFirstScrollDelay.
    KillTimer(kScrollTimer);
    if (m_dragImage) {
        CPoint screen = point;
        ClientToScreen(screen);
        m_dragImage->DragMove(screen);
    }
    findTarget(point);
    const bool collapsedTarget =
        m_dropTarget && ItemHasChildren(m_dropTarget) && !(GetItemState(m_dropTarget, TVIS_EXPANDED) & TVIS_EXPANDED);
    if (inScrollZone(point) || collapsedTarget)
        SetTimer(kScrollTimer, kFirstScrollDelay);
}

void CDragDropTreeCtrl::OnTimer(UINT id)
{
    if (id != kScrollTimer)
        return;
    // A timer message can still arrive after the drag has ended.
    if (!m_dragging) {
        KillTimer(kScrollTimer);
        return;
    }
    // From the first tick on, the shorter repeat delay applies: 300 ms before the first line, then
    // 150 ms between lines.
    SetTimer(kScrollTimer, kScrollRepeatDelay);
    CPoint point;
    GetCursorPos(&point);
    ScreenToClient(point);
    CRect client;
    GetClientRect(client);
    if (inScrollZone(point)) {
        // Comparing the first visible item before and after tells whether the tree could still
        // scroll.
        HTREEITEM firstBefore = GetFirstVisibleItem();
        // The drag image is hidden while the tree repaints, since drawing beneath it would leave
        // traces on the screen.
        if (m_dragImage)
            m_dragImage->DragShowNolock(FALSE);
        SendMessage(WM_VSCROLL, point.y < kScrollZone ? SB_LINEUP : SB_LINEDOWN);
        if (m_dragImage)
            m_dragImage->DragShowNolock(TRUE);
        if (GetFirstVisibleItem() != firstBefore) {
            // Another item now lies under the resting cursor, so the target is found anew. The
            // timer keeps running for the next line.
            findTarget(point);
            return;
        }
        KillTimer(kScrollTimer);
    }
    // Reached outside the scroll zones or when the tree is at its end. A collapsed macro under the
    // cursor is opened, and the timer then stops.
    HTREEITEM hit = HitTest(point);
    if (hit && ItemHasChildren(hit) && !(GetItemState(hit, TVIS_EXPANDED) & TVIS_EXPANDED)) {
        if (m_dragImage)
            m_dragImage->DragShowNolock(FALSE);
        Expand(hit, TVE_EXPAND);
        if (m_dragImage)
            m_dragImage->DragShowNolock(TRUE);
        KillTimer(kScrollTimer);
    }
}

// Undoes the visible side of a drag: timer, image, capture, highlight and cursor. It leaves
// m_dragItem and m_dropTarget alone; both callers clear them afterwards.
void CDragDropTreeCtrl::endDrag()
{
    KillTimer(kScrollTimer);
    if (m_dragImage)
        m_dragImage->DragLeave();
    m_dragImage.reset();
    m_dragging = false;
    ReleaseCapture();
    SelectDropTarget(nullptr);
    SetWindowCursor(nullptr);
}

void CDragDropTreeCtrl::OnLButtonUp(UINT flags, CPoint point)
{
    if (!m_dragging) {
        CTreeCtrl::OnLButtonUp(flags, point);
        return;
    }
    // The handles are kept in locals so that the drag state is fully reset before the dialog
    // changes the tree.
    HTREEITEM dragged = m_dragItem;
    HTREEITEM target = m_dropTarget;
    endDrag();
    m_dragItem = nullptr;
    m_dropTarget = nullptr;
    if (target && m_owner) {
        // Any flag other than the left button makes the drop a copy: with MK_CONTROL set the
        // result is true, with no flags left it is a move.
        m_owner->DropItem(dragged, target, (flags & ~UINT(MK_LBUTTON)) != 0);
        return;
    }
    MessageBeep(0);
    SelectItem(dragged);
}

void CDragDropTreeCtrl::OnRButtonDown(UINT flags, CPoint point)
{
    (void)flags, (void)point;
    if (!m_dragging)
        return;
    // The drag is given up; nothing changes.
    endDrag();
    m_dragItem = nullptr;
    m_dropTarget = nullptr;
}

// Answers false when there is no owner, no selection or no matching key, and the key then takes
// its normal way through the tree control.
bool CDragDropTreeCtrl::handleKey(UINT key)
{
    HTREEITEM selected = GetSelectedItem();
    if (!m_owner || !selected)
        return false;
    if (key == kMacroVkDelete) {
        m_owner->DeleteItem(selected);
        return true;
    }
    // GetKeyState is negative while the key is down, so zero or more means Ctrl is not held.
    // Delete was handled before and needs no Ctrl.
    if (GetKeyState(VK_CONTROL) >= 0)
        return false;
    switch (key) {
    case 'C':
        m_owner->CopyItem(selected);
        return true;
    case 'X':
        // Copying must come first, because DeleteItem destroys the event objects that CopyItem
        // reads.
        m_owner->CopyItem(selected);
        m_owner->DeleteItem(selected);
        return true;
    case 'V':
        m_owner->PasteItem(selected);
        return true;
    default:
        return false;
    }
}

BOOL CDragDropTreeCtrl::PreTranslateMessage(MSG* msg)
{
    // A key handled here is not dispatched further, so OnKeyDown does not carry it out a second
    // time.
    if (msg->message == WM_KEYDOWN && handleKey(UINT(msg->wParam)))
        return TRUE;
    return CTreeCtrl::PreTranslateMessage(msg);
}

void CDragDropTreeCtrl::OnKeyDown(UINT key, UINT repeat, UINT flags)
{
    if (!handleKey(key))
        CTreeCtrl::OnKeyDown(key, repeat, flags);
}

// ===== the name

void CDiaNewMacro::InitControls()
{
    // The edit must be attached to its control before the limit and the text can be set through
    // it.
    m_edit.SubclassDlgItem(IDC_NAME, this);
    m_edit.LimitText(kMaxName);
    m_edit.SetWindowText(OemTextForControl(m_name, &m_edit));
    CDiaGeneral::InitControls();
    CenterWindow();
}

void CDiaNewMacro::Apply()
{
    CDiaGeneral::Apply();
    // The letters the user left of the name shown keep their bytes.
    m_name = OemTextFromControl(m_edit.GetWindowText(), &m_edit, m_name);
}

// ===== the editor

CDiaMacro::CDiaMacro(CWnd* parent) : CDiaGeneral(IDD, parent) {}

CDiaMacro::~CDiaMacro() = default;

// The label starts with the number padded to three places, for example "  2   ", so sorting items
// by text puts them in number order. A changed format would break the order that SortChildren
// gives.
CString CDiaMacro::EventLabel(const DMacroKey& event)
{
    return CString(CFormat("%3d   ", event.GetNo()).c_str()) + CDiaMacroEvent::GetEventText(event);
}

void CDiaMacro::InitControls()
{
    m_tree.SubclassDlgItem(IDC_TREE, this);
    m_tree.SetOwnerDialog(this);
    FillTree();
    CDiaGeneral::InitControls();
}

void CDiaMacro::FillTree()
{
    RegisterBitmapResource(IDB_MACRO_IMAGES, 16 * kMacroImageCount, 16, paintMacroImages);
    // The image list is built once; a further fill reuses it.
    if (m_images.GetImageCount() == 0)
        m_images.Create(IDB_MACRO_IMAGES, 16, 30, RGB(0, 255, 0));
    m_tree.SetImageList(&m_images, TVSIL_NORMAL);
    if (DMacrosContainer* macros = macroEditorMacros()) {
        macros->SortByName();
        POSITION p;
        for (DBase* m = macros->GetFirst(p); m; m = macros->GetNext(p)) {
            auto* macro = static_cast<DMacroEventContainer*>(m);
            // Macros with neither name nor events are not shown. As Apply rebuilds the list from
            // the tree, they are gone after OK.
            if (macro->GetName().IsEmpty() && macro->GetCount() == 0)
                continue;
            HTREEITEM root = m_tree.InsertItem(macro->GetName(), kMacroImage, kMacroImage);
            // A root item's data is the macro's number, whereas a child item's data is a pointer
            // to its event. GetEvent tells the two apart by the parent.
            m_tree.SetItemData(root, std::uintptr_t(macro->GetNo()));
            POSITION q;
            for (DBase* s = macro->GetFirst(q); s; s = macro->GetNext(q)) {
                // The tree gets copies, so that Cancel has nothing to undo in the project.
                auto copy = std::make_unique<DMacroKey>();
                copy->CopyFrom(s);
                addEventItem(root, std::move(copy));
            }
            m_tree.SortChildren(root);
        }
    }
    UpdateButtons();
}

// m_events owns the event and the item holds a plain pointer to it. Growth of the vector moves
// only the owning pointers, so those in the tree stay valid. The item is added last; callers sort
// the macro's children afterwards.
HTREEITEM CDiaMacro::addEventItem(HTREEITEM macro, std::unique_ptr<DMacroKey> event)
{
    HTREEITEM item = m_tree.InsertItem(EventLabel(*event), kEventImage, kEventImage, macro);
    m_tree.SetItemData(item, reinterpret_cast<std::uintptr_t>(event.get()));
    m_events.push_back(std::move(event));
    return item;
}

// Only items with a parent are read as pointers, since a macro's item data is a number.
DMacroKey* CDiaMacro::GetEvent(HTREEITEM item)
{
    return item && m_tree.GetParentItem(item) ? reinterpret_cast<DMacroKey*>(m_tree.GetItemData(item)) : nullptr;
}

// Accepts a macro item or one of its events and answers the macro; null stays null. CountEvents
// and HasJumpEvent therefore take either kind.
HTREEITEM CDiaMacro::GetMacroItem(HTREEITEM item)
{
    HTREEITEM parent = item ? m_tree.GetParentItem(item) : nullptr;
    return parent ? parent : item;
}

int CDiaMacro::CountEvents(HTREEITEM item)
{
    int count = 0;
    HTREEITEM macro = GetMacroItem(item);
    for (HTREEITEM e = macro ? m_tree.GetChildItem(macro) : nullptr; e; e = m_tree.GetNextSiblingItem(e))
        ++count;
    return count;
}

bool CDiaMacro::IsJumpEvent(HTREEITEM item)
{
    DMacroKey* event = GetEvent(item);
    return event && event->m_Type.GetValue() == KeyAction::BlockJump;
}

bool CDiaMacro::HasJumpEvent(HTREEITEM item)
{
    HTREEITEM macro = GetMacroItem(item);
    for (HTREEITEM e = macro ? m_tree.GetChildItem(macro) : nullptr; e; e = m_tree.GetNextSiblingItem(e))
        if (IsJumpEvent(e))
            return true;
    return false;
}

// Events count from 1, so 0 stands for a macro item or no item.
int CDiaMacro::GetEventNumber(HTREEITEM item)
{
    DMacroKey* event = GetEvent(item);
    return event ? event->GetNo() : 0;
}

// Changes number and label together but does not move the item; that takes a SortChildren.
void CDiaMacro::SetEventNumber(HTREEITEM item, int number)
{
    if (DMacroKey* event = GetEvent(item)) {
        event->m_No.SetValue(number);
        m_tree.SetItemText(item, EventLabel(*event));
    }
}

// Opens or closes a gap in the numbering. With events 1, 2, 3, from 2 and delta 1, they become 1,
// 3, 4 and number 2 is free.
void CDiaMacro::renumber(HTREEITEM macro, int from, int delta)
{
    for (HTREEITEM e = m_tree.GetChildItem(macro); e; e = m_tree.GetNextSiblingItem(e))
        if (GetEventNumber(e) >= from)
            SetEventNumber(e, GetEventNumber(e) + delta);
}

void CDiaMacro::UpdateButtons()
{
    HTREEITEM selected = m_tree.GetSelectedItem();
    const int count = selected ? CountEvents(selected) : 0;
    GetDlgItem(IDC_INSERT_EVENT)->EnableWindow(selected && count < kMaxEvents);
    // A jump has to stay last, so nothing may be appended behind it; inserting in front of it
    // remains possible.
    GetDlgItem(IDC_APPEND_EVENT)->EnableWindow(selected && !HasJumpEvent(selected) && count < kMaxEvents);
    GetDlgItem(IDC_EDIT)->EnableWindow(selected != nullptr);
    GetDlgItem(IDC_DELETE)->EnableWindow(TRUE);
}

// With 0, 1 and 3 in use the answer is 2.
int CDiaMacro::freeMacroNumber()
{
    std::set<int> used;
    for (HTREEITEM m = m_tree.GetRootItem(); m; m = m_tree.GetNextSiblingItem(m))
        used.insert(int(m_tree.GetItemData(m)));
    int number = 0;
    while (used.count(number))
        ++number;
    return number;
}

void CDiaMacro::onAddMacro()
{
    const int number = freeMacroNumber();
    CDiaNewMacro name(this);
    // An empty name adds no macro, even after OK.
    if (name.DoModal() != IDOK || name.GetName().IsEmpty())
        return;
    HTREEITEM root = m_tree.InsertItem(name.GetName(), kMacroImage, kMacroImage);
    m_tree.SetItemData(root, std::uintptr_t(number));
    m_tree.SelectItem(root);
    UpdateButtons();
}

// Places a new event at the end, or on insertion in front of the selected one. The limit of eight
// is not tested here: UpdateButtons keeps it by disabling both buttons, so it must run after each
// change to the tree.
void CDiaMacro::onInsertEvent(bool append)
{
    HTREEITEM selected = m_tree.GetSelectedItem();
    if (!selected)
        return;
    HTREEITEM macro = GetMacroItem(selected);
    CDiaMacroEvent dialog(this);
    if (HasJumpEvent(selected))
        dialog.DisallowJump();
    if (dialog.DoModal() != IDOK)
        return;
    auto event = std::make_unique<DMacroKey>();
    dialog.GetEvent(*event);
    const int count = CountEvents(macro);
    int position = count + 1;
    // A jump goes to the end even when "insert" was chosen, which keeps it the macro's last event.
    if (!append && event->m_Type.GetValue() != KeyAction::BlockJump) {
        // With event 2 of 3 selected, the old 2 and 3 become 3 and 4 and the new one gets 2. With
        // the macro itself selected, the new event becomes 1.
        position = selected == macro ? 1 : GetEventNumber(selected);
        renumber(macro, position, 1);
    }
    event->m_No.SetValue(position);
    addEventItem(macro, std::move(event));
    m_tree.Expand(macro, TVE_EXPAND);
    m_tree.SelectItem(selected);
    m_tree.SortChildren(macro);
    UpdateButtons();
}

void CDiaMacro::EditItem(HTREEITEM item)
{
    if (!item)
        return;
    if (DMacroKey* event = GetEvent(item)) {
        CDiaMacroEvent dialog(this);
        dialog.SetEvent(*event);
        if (dialog.DoModal() != IDOK)
            return;
        // The event is refilled from the dialog, so its number is kept aside and put back;
        // otherwise it could lose its place.
        const int number = event->GetNo();
        dialog.GetEvent(*event);
        event->m_No.SetValue(number);
        m_tree.SetItemText(item, EventLabel(*event));
        UpdateButtons();
        return;
    }
    CDiaNewMacro name(this);
    name.SetName(m_tree.GetItemText(item));
    if (name.DoModal() != IDOK)
        return;
    // The item's text is the only place a macro's name is kept until Apply reads it.
    m_tree.SetItemText(item, name.GetName());
    SetDirty(1);
}

// Deletes one event and closes the gap, or a macro with all its events. Without an item it does
// nothing, so the delete button may stay enabled.
void CDiaMacro::DeleteItem(HTREEITEM item)
{
    if (!item)
        return;
    // The pointers are collected first, because they can no longer be read from the tree once its
    // items are deleted.
    std::vector<DMacroKey*> gone;
    if (DMacroKey* event = GetEvent(item)) {
        // Deleting event 2 of 4 turns 3 and 4 into 2 and 3. The order of the rest does not change,
        // so no sort is needed.
        renumber(GetMacroItem(item), event->GetNo() + 1, -1);
        gone.push_back(event);
    } else {
        for (HTREEITEM e = m_tree.GetChildItem(item); e; e = m_tree.GetNextSiblingItem(e))
            gone.push_back(GetEvent(e));
    }
    // The items go before the events they point to: a selection change during the deletion may run
    // UpdateButtons, which reads events through the tree.
    m_tree.DeleteItem(item);
    m_events.erase(std::remove_if(m_events.begin(), m_events.end(),
                                  [&](const std::unique_ptr<DMacroKey>& e) {
                                      return std::find(gone.begin(), gone.end(), e.get()) != gone.end();
                                  }),
                   m_events.end());
    SetDirty(1);
    UpdateButtons();
}

bool CDiaMacro::CanDrop(HTREEITEM source, HTREEITEM target)
{
    HTREEITEM targetMacro = GetMacroItem(target);
    // A move within one macro leaves its count as it was, so a full macro refuses only events from
    // another one.
    if (targetMacro != GetMacroItem(source) && CountEvents(targetMacro) >= kMaxEvents)
        return false;
    // A dropped event lands behind its target, and nothing may stand behind a jump.
    if (IsJumpEvent(target))
        return false;
    // This also holds within the jump's own macro, so a jump cannot be moved there.
    if (IsJumpEvent(source) && HasJumpEvent(targetMacro))
        return false;
    return true;
}

void CDiaMacro::DropItem(HTREEITEM source, HTREEITEM target, bool copy)
{
    if (!source || !target || source == target)
        return;
    // A copy never makes a full macro hold a ninth event.
    if (copy && CountEvents(target) >= kMaxEvents) {
        MessageBeep(0);
        m_tree.SelectItem(source);
        return;
    }
    m_tree.Expand(GetMacroItem(target), TVE_EXPAND);
    if (DMacroKey* event = GetEvent(source)) {
        // A separate copy, since the insertion may renumber the source while its content is being
        // read.
        const DMacroKey moved(*event);
        InsertEventCopy(moved, target);
    }
    // A move is an insertion followed by a deletion. Dragging the first of A1, B2, C3 onto C gives
    // A1, B2, C3, A4 and then B1, C2, A3. DeleteItem reads the source's number afresh, so a number
    // shifted by the insertion is taken into account.
    if (!copy)
        DeleteItem(source);
    m_tree.SelectItem(target);
    UpdateButtons();
}

// Puts a copy behind the target event, unlike onInsertEvent, which inserts in front. The callers
// check for room and for a second jump beforehand.
void CDiaMacro::InsertEventCopy(const DMacroKey& event, HTREEITEM target)
{
    HTREEITEM macro = GetMacroItem(target);
    if (!macro)
        return;
    int position = CountEvents(macro) + 1;
    if (event.m_Type.GetValue() != KeyAction::BlockJump) {
        // A macro as target gives position 1; event 2 as target gives 3, and the events from 3 on
        // move up by one. A jump skips this and goes to the end.
        position = (target == macro ? 0 : GetEventNumber(target)) + 1;
        renumber(macro, position, 1);
    }
    auto copy = std::make_unique<DMacroKey>();
    copy->CopyFrom(&event);
    copy->m_No.SetValue(position);
    addEventItem(macro, std::move(copy));
    m_tree.Expand(macro, TVE_EXPAND);
    m_tree.SelectItem(target);
    m_tree.SortChildren(macro);
    UpdateButtons();
}

void CDiaMacro::CopyItem(HTREEITEM item)
{
    if (!item)
        return;
    if (DMacroKey* event = GetEvent(item)) {
        CopyObjectToClipboard(this, event, 1);
        return;
    }
    // A macro exists in the tree only as items, so a temporary container is assembled from text,
    // number and events for the clipboard.
    DMacroEventContainer macro;
    macro.m_Name.SetText(m_tree.GetItemText(item));
    macro.m_No.SetValue(int(m_tree.GetItemData(item)));
    for (HTREEITEM e = m_tree.GetChildItem(item); e; e = m_tree.GetNextSiblingItem(e))
        if (DMacroKey* event = GetEvent(e))
            macro.AddStepCopy(*event);
    CopyContainerToClipboard(this, &macro, 1);
}

void CDiaMacro::PasteItem(HTREEITEM selected)
{
    if (!selected)
        return;
    // An event on the clipboard is tried first and ends the paste, whether or not it could be
    // placed.
    if (ClipboardHasObject(this, kKindMacroKey)) {
        std::unique_ptr<DBase> pasted(PasteObjectFromClipboard(this, kKindMacroKey));
        auto* event = dynamic_cast<DMacroKey*>(pasted.get());
        const bool jump = event && event->m_Type.GetValue() == KeyAction::BlockJump;
        // The macro must have room, the selection must not be a jump, and a jump is taken only if
        // the macro has none. Otherwise the paste does nothing.
        if (event && CountEvents(selected) < kMaxEvents && !IsJumpEvent(selected) && (!jump || !HasJumpEvent(selected)))
            InsertEventCopy(*event, selected);
        return;
    }
    if (!ClipboardHasObject(this, kKindMacroEventContainer))
        return;
    std::unique_ptr<DContainer> pasted(PasteContainerFromClipboard(this, kKindMacroEventContainer));
    auto* macro = dynamic_cast<DMacroEventContainer*>(pasted.get());
    if (!macro)
        return;
    // The pasted macro gets a number of its own, as the copied one may still be in the tree.
    const int number = freeMacroNumber();
    const CString base = macro->GetName().Left(kMacroPastedNameLength);
    std::set<CString> labels;
    for (HTREEITEM m = m_tree.GetRootItem(); m; m = m_tree.GetNextSiblingItem(m))
        labels.insert(m_tree.GetItemText(m));
    CString name;
    // The suffix is always added: "Start" becomes "Start (1)", or "Start (2)" if that label
    // exists. The loop ends because the tree holds only finitely many labels.
    for (unsigned n = 1;; ++n) {
        name = base + CFormat(" (%u)", n).c_str();
        if (!labels.count(name))
            break;
    }
    HTREEITEM root = m_tree.InsertItem(name, kMacroImage, kMacroImage);
    m_tree.SetItemData(root, std::uintptr_t(number));
    POSITION p;
    for (DBase* s = macro->GetFirst(p); s; s = macro->GetNext(p)) {
        auto copy = std::make_unique<DMacroKey>();
        copy->CopyFrom(s);
        addEventItem(root, std::move(copy));
    }
    m_tree.SortChildren(root);
    UpdateButtons();
}

// Replaces all of the project's macros with those of the tree, in tree order. The tree is empty
// afterwards, so nothing may read it once this has run.
void CDiaMacro::Apply()
{
    CDiaGeneral::Apply();
    CWaitCursor wait;
    DMacrosContainer* macros = macroEditorMacros();
    if (macros) {
        POSITION p;
        for (DBase* m = macros->GetFirst(p); m; m = macros->GetNext(p))
            static_cast<DMacroEventContainer*>(m)->DeleteAll();
        macros->DeleteAll();
        for (HTREEITEM root = m_tree.GetRootItem(); root; root = m_tree.GetNextSiblingItem(root)) {
            DMacroEventContainer macro;
            macro.m_Name.SetText(m_tree.GetItemText(root));
            macro.m_No.SetValue(int(m_tree.GetItemData(root)));
            for (HTREEITEM e = m_tree.GetChildItem(root); e; e = m_tree.GetNextSiblingItem(e))
                if (DMacroKey* event = GetEvent(e))
                    macro.AddStepCopy(*event);
            macros->AddCopy(macro);
        }
    }
    freeItems();
    SetDirty(1);
    RestoreOwnToolboxes();
    UpdateActiveDocViews(4);
}

// The tree is emptied before the events are destroyed, so no item is left pointing to a freed
// event.
void CDiaMacro::freeItems()
{
    m_tree.DeleteAllItems();
    m_events.clear();
}

void CDiaMacro::OnOK() { CDiaGeneral::OnOK(); }

// Only copies were edited, so dropping them is enough to leave the project's macros unchanged.
void CDiaMacro::OnCancel()
{
    freeItems();
    SetDirty(0);
    CDiaGeneral::OnCancel();
}

BOOL CDiaMacro::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The low word of wParam is the control's id, the high word its notification code.
    const int id = int(wParam & 0xFFFF);
    const UINT code = UINT((wParam >> 16) & 0xFFFF);
    if (code == BN_CLICKED) {
        switch (id) {
        case IDC_ADD_MACRO:
            onAddMacro();
            return TRUE;
        case IDC_INSERT_EVENT:
            onInsertEvent(false);
            return TRUE;
        case IDC_APPEND_EVENT:
            onInsertEvent(true);
            return TRUE;
        case IDC_EDIT:
            EditItem(m_tree.GetSelectedItem());
            return TRUE;
        case IDC_DELETE:
            DeleteItem(m_tree.GetSelectedItem());
            return TRUE;
        default:
            break;
        }
    }
    return CDiaGeneral::OnCommand(wParam, lParam);
}

BOOL CDiaMacro::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (int(wParam) != IDC_TREE || !header)
        return CDiaGeneral::OnNotify(wParam, lParam, result);
    *result = 0;
    switch (header->code) {
    case TVN_SELCHANGED:
        // The buttons depend on the selected macro's events, so each change of selection sets them
        // anew.
        UpdateButtons();
        return TRUE;
    case NM_DBLCLK:
    case NM_RCLICK: {
        // A click during a drag must not open an editor.
        if (m_tree.IsDragging())
            return TRUE;
        const auto* nm = reinterpret_cast<const NMTREEVIEW*>(lParam);
        // The item under the mouse is edited, not the selected one; where there is none, EditItem
        // returns at once.
        EditItem(m_tree.HitTest(nm->ptDrag));
        return TRUE;
    }
    default:
        return CDiaGeneral::OnNotify(wParam, lParam, result);
    }
}

// False means either that there were no macros to edit or that the dialog was not ended with OK.
bool RunMacroEditor(CWnd* parent)
{
    if (!macroEditorMacros())
        return false;
    CDiaMacro editor(parent);
    return editor.DoModal() == IDOK;
}
