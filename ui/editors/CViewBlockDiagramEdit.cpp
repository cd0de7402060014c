// The block manager's changes to the project: new blocks, the objects a
// dragged connection makes, deleting, copying and pasting blocks. The
// diagram itself is never edited: the views hear of each change and the
// diagram follows.
#include "docmodel/CommonServices.h"
#include "docmodel/ErrorRecord.h"
#include "docmodel/ObjectKinds.h"
#include "encoders/TObject.h"
#include "platform/base/CodePage.h"
#include "platform/base/MessageBox.h"
#include "platform/base/ResourceStrings.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/WaitCursor.h"
#include "project/DBlock.h"
#include "project/DBlockContainer.h"
#include "project/DGraphicBlock.h"
#include "project/DKey.h"
#include "project/DKeyContainer.h"
#include "project/DProject.h"
#include "project/DTextBlock.h"
#include "project/Globals.h"
#include "screenobjects/DGrGroup.h"
#include "screenobjects/DGrJump.h"
#include "screenobjects/DKeyField.h"
#include "screenobjects/DTxJump.h"
#include "strings/services.h"
#include "terminals/Hardware.h"
#include "terminals/Terminal.h"
#include "ui/dialogs/CDiaBlockHeader.h"
#include "ui/dialogs/CDiaFKey.h"
#include "ui/dialogs/DiaKeyField.h"
#include "ui/editors/BlockDiagram.h"
#include "ui/editors/CViewBlockDiagram.h"
#include "ui/framework/ObjectClipboard.h"
#include "ui/shell/BlockClipboard.h"
#include "ui/shell/ViewManager.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// A node of a block that may be copied or deleted.
bool blockDiagramEditUserBlock(const BlockNode* node)
{
    // A null node or one without a block answers false, so callers can pass a node without
    // checking it first.
    return node && node->m_block && !node->m_block->IsSystemBlock();
}

// Narrower than the copy rule: the block itself must also agree to go, so a block may be copied
// and still refuse deletion.
bool blockDiagramEditDeletable(const BlockNode* node)
{
    return blockDiagramEditUserBlock(node) && node->m_block->CanDelete();
}

} // namespace

void CViewBlockDiagram::installEditCommands()
{
    OnCommand(ID_ADD_BLOCK, [this] { AddBlockInteractive(); });
    // Both ids ask before deleting and share one enabling rule. Cut passes false to
    // DeleteSelection and so deletes without the question.
    for (UINT id : {UINT(ID_DELETE), UINT(ID_EDIT_CLEAR)}) {
        OnCommand(id, [this] { DeleteSelection(true); });
        OnUpdateCommand(id, [this](CCmdUI& ui) { ui.Enable(CanDelete()); });
    }
    OnCommand(ID_EDIT_COPY, [this] { CopySelection(); });
    OnUpdateCommand(ID_EDIT_COPY, [this](CCmdUI& ui) { ui.Enable(CanCopy()); });
    // The copy has to come first, because the deletion takes away the blocks it reads. Cut is
    // enabled by CanDelete, not CanCopy, so it also works on a selected reference; then the
    // clipboard gets just the picture.
    OnCommand(ID_EDIT_CUT, [this] {
        CopySelection();
        DeleteSelection(false);
    });
    OnUpdateCommand(ID_EDIT_CUT, [this](CCmdUI& ui) { ui.Enable(CanDelete()); });
    OnCommand(ID_FUNCTION_KEYS, [this] { EditBlockKeys(false); });
    OnUpdateCommand(ID_FUNCTION_KEYS, [this](CCmdUI& ui) { ui.Enable(CanEditBlockKeys(false)); });
    OnCommand(ID_KEY_FIELDS, [this] { EditBlockKeys(true); });
    OnUpdateCommand(ID_KEY_FIELDS, [this](CCmdUI& ui) { ui.Enable(CanEditBlockKeys(true)); });
    OnCommand(ID_EDIT_PASTE, [this] { PasteBlocks(); });
    OnUpdateCommand(ID_EDIT_PASTE,
                    [this](CCmdUI& ui) { ui.Enable(ClipboardHasObject(this, kKindBlockContainer) != 0); });
}

// ----- new blocks

int CViewBlockDiagram::AddBlockInteractive()
{
    // Returns the number of the new block, or -1 when there is no terminal, no room, or the dialog
    // is cancelled. Connect relies on the negative value to stop.
    Terminal* terminal = m_project ? m_project->GetTerminal() : nullptr;
    if (!terminal)
        return -1;
    TObject* encoder = terminal->GetTextBlockEncoder();
    DTextBlock empty;
    // An empty text block stands for the new one in the memory check. Without an encoder the size
    // counts as 0, and the block count still has to pass.
    const long size = encoder ? encoder->GetSize(&empty) : 0;
    if (!CheckProjectMemory(m_project, size) || !CheckBlockCount(m_project, 1))
        return -1;
    CDiaBlockHeaderCreate dialog(this);
    dialog.SetOpenEditor(m_diagram ? m_diagram->m_OpenNewBlock : true);
    if (dialog.DoModal() != IDOK)
        return -1;
    UpdateScrollSizes();
    // Nothing is added to the diagram here. Connect does that itself with the number returned.
    return int(dialog.GetNumber());
}

// ----- the keys of a block

bool CViewBlockDiagram::CanEditBlockKeys(bool keyField) const
{
    Terminal* terminal = m_project ? m_project->GetTerminal() : nullptr;
    BlockNode* node = GetSingleSelectedNode();
    if (!terminal || !node || !node->m_block)
        return false;
    // The key field needs both a terminal that can encode one and a block that has one. Function
    // keys depend on the terminal's local key set alone, so a block without local keys still
    // qualifies.
    if (keyField)
        return terminal->GetKeyFieldEncoder() != nullptr && node->m_block->GetKeyField() != nullptr;
    const TFKey* local = terminal->GetFunctionKeys2();
    return local && local->HasKeys();
}

void CViewBlockDiagram::EditBlockKeys(bool keyField)
{
    // The check also guarantees what the next lines use unchecked: a single selected node with a
    // block and, for a key field, a field that is not null.
    if (!CanEditBlockKeys(keyField))
        return;
    DBlock* block = GetSingleSelectedNode()->m_block;
    // Read before the dialog runs, so the hint below needs neither the node nor the block
    // afterwards.
    const unsigned number = block->GetNo();
    int result = IDCANCEL;
    if (keyField) {
        DiaKeyField dialog(block->GetKeyField(), -1, this);
        result = dialog.DoModal();
    } else {
        CDiaFKey dialog(block, nullptr, this);
        result = dialog.DoModal();
    }
    if (result != IDOK)
        return;
    SetDocModified(1);
    // The block's keys may lead elsewhere now.
    BlockNumberHint hint(number);
    UpdateActiveDocViews(nullptr, HINT_BLOCK_REPLACED, &hint);
}

// ----- connections

void CViewBlockDiagram::Connect(BlockNode* source, BlockNode* target)
{
    // A null target means the line ended on no block: a new one is made and becomes the target. A
    // null source makes nothing.
    if (!m_diagram || !source)
        return;
    // The dialogs below may change the diagram: the ends are kept by number.
    const bool fromGlobal = source == m_diagram->m_globalNode;
    const unsigned sourceNo = source->m_number;
    if (!target) {
        const int created = AddBlockInteractive();
        if (created < 0 || !m_diagram)
            return;
        // The node has to be in the diagram before FindNode can return it as the target.
        m_diagram->AddBlock(unsigned(created));
        BlockNumberHint hint{unsigned(created)};
        UpdateActiveDocViews(this, HINT_BLOCK_CREATED, &hint);
        target = m_diagram->FindNode(unsigned(created));
        // Both ends are looked up afresh, since the old source pointer may not outlive the dialog
        // and the added block. The Global node is taken from its own member rather than by number.
        source = fromGlobal ? m_diagram->m_globalNode : m_diagram->FindNode(sourceNo);
        if (!source)
            return;
    }
    if (target && target->m_block) {
        // The results are not used. The refresh below runs whether or not an object was made, and
        // it also shows a function key, for which AddFunctionKeyJump returns false.
        switch (m_toolMode) {
        case ModePointer:
            ConnectByPointer(source, target);
            break;
        case ModeBlockJump:
            AddJumpObject(source, target);
            break;
        case ModeFunctionKeyJump:
            AddFunctionKeyJump(source, target);
            break;
        case ModeTouchKeyJump:
            AddTouchKeyJump(source, target);
            break;
        default:
            // The global key mode makes nothing.
            break;
        }
    }
    // A block source is announced by its number so that the views rebuild what leads out of it.
    // The Global node has no block to announce, so the diagram is laid out and repainted directly.
    if (!fromGlobal) {
        BlockNumberHint hint(sourceNo);
        UpdateActiveDocViews(nullptr, HINT_BLOCK_REPLACED, &hint);
    } else if (m_diagram) {
        m_diagram->Relayout();
        Invalidate();
    }
    UpdateScrollSizes();
}

bool CViewBlockDiagram::ConnectByPointer(BlockNode* source, BlockNode* target)
{
    // Tries the kinds of connection in a fixed order: a free function key, then a jump object,
    // then a touch key. A line from a block to itself makes nothing. False does not mean that
    // nothing was made, because AddFunctionKeyJump returns false even after storing a key.
    if (!m_diagram || !source || !target || source == target)
        return false;
    Terminal* terminal = m_project ? m_project->GetTerminal() : nullptr;
    if (!terminal)
        return false;
    // The Global node can only get a function key, so when the project's keys are used up there is
    // nothing else to try.
    if (source == m_diagram->m_globalNode) {
        DKeyContainer* keys = m_project->GetKeyContainer();
        TFKey* set = terminal->GetFunctionKeys();
        if (keys && set && set->GetCount() > keys->GetCount())
            return AddFunctionKeyJump(source, target);
        return false;
    }
    DBlock* block = source->m_block;
    if (!block)
        return false;
    DKeyContainer* local = block->GetLocalKeys();
    TFKey* localSet = terminal->GetFunctionKeys2();
    // A key is free while the terminal offers more than the block holds: with 8 keys and 7 used, 8
    // > 7 takes the key, and with all 8 used the choice moves on to the objects below.
    if (local && localSet && localSet->GetCount() > local->GetCount())
        return AddFunctionKeyJump(source, target);
    const bool graphic = block->IsGraphicBlock() != 0;
    if ((graphic && terminal->GetEncoder(kKindGrJump)) || (!graphic && terminal->GetEncoder(kKindTxJump)))
        return AddJumpObject(source, target);
    // Reached by a graphic block only when the terminal has no encoder for the graphic jump
    // object.
    if (graphic && terminal->GetEncoder(kKindGrTouchKey))
        return AddTouchKeyJump(source, target);
    return false;
}

bool CViewBlockDiagram::AddJumpObject(BlockNode* source, BlockNode* target)
{
    // The Global node's lines cannot become jump objects unless the node has a block to hold them.
    if (!source || !target || !source->m_block || !target->m_block)
        return false;
    const CString label = target->GetLabel();
    if (auto* graphic = dynamic_cast<DGraphicBlock*>(source->m_block)) {
        auto jump = std::make_unique<DGrJump>();
        jump->m_BlockNo.SetValue(int(target->m_number));
        jump->m_Positions.SetValue(label.GetLength());
        jump->m_Adjust.SetValue(3);
        jump->m_Frame.SetValue(1);
        DFFont font;
        jump->GetFont(font);
        font.SetSize(LoadResString(IDS_RESIZABLE).c_str());
        jump->SetFont(font);
        jump->m_Text.SetText(target->GetOemLabel(), 1);
        // The size follows from the text and font set above, so it must be computed before the
        // rectangle is read for the search.
        jump->ComputeSize();
        DRect r;
        jump->GetRect(r);
        CRect place(r.left, r.top, r.right, r.bottom);
        FindFreePlace(graphic, place);
        // Only the corner moves; the search keeps width and height. When no place is free the jump
        // stays where it was.
        jump->SetX(place.left);
        jump->SetY(place.top);
        // The unique_ptr owns the jump until the block accepts it. If memory is short or AddHead
        // refuses, the return frees it; releasing earlier would leak it.
        if (!CheckProjectMemory(m_project, jump->GetSize()) || !graphic->AddHead(jump.get()))
            return false;
        jump.release();
        graphic->ComputeSize();
        return true;
    }
    auto* text = dynamic_cast<DTextBlock*>(source->m_block);
    if (!text)
        return false;
    auto jump = std::make_unique<DTxJump>();
    jump->m_BlockNo.SetValue(int(target->m_number));
    // Where the block's last object ends, in a wrapped block on the next
    // row when the row is full there.
    unsigned row = 0;
    // Row 0, column 0 stays the place for a block with no last text object.
    unsigned col = 0;
    POSITION p;
    if (auto* last = dynamic_cast<DTxObject*>(text->GetLast(p))) {
        row = last->GetRow();
        col = last->GetCol() + last->GetLength();
        const unsigned width = text->GetBlockWidth();
        // With width 20 and a last object at row 3, column 15, length 8, the end is column 23,
        // which becomes row 4, column 3. An end at exactly 20 gives column 0 of the next row. A
        // width of 0 means no wrapping.
        if (width && col >= width) {
            row += col / width;
            col %= width;
        }
    }
    jump->SetRow(row);
    jump->SetCol(col);
    jump->ComputeSize();
    if (!CheckProjectMemory(m_project, jump->GetSize()))
        return false;
    // A refused insertion leaves the jump with the unique_ptr, so it can be tried a second time
    // and is freed if that fails too.
    if (!text->InsertObjectAt(row, col, jump.get())) {
        // A cell the text holds: the start of the next row.
        row = jump->GetRow() + 1;
        col = 0;
        if (!text->InsertObjectAt(row, col, jump.get()))
            return false;
    }
    jump.release();
    text->ComputeSize();
    return true;
}

void CViewBlockDiagram::FindFreePlace(DGraphicBlock* block, CRect& rect)
{
    // Scans the display from the top left, row by row, for a spot where the rectangle meets no
    // graphic object. The first one found replaces rect; with no display or no free spot rect
    // stays as passed, so callers always have a position to use.
    Terminal* terminal = block ? GetTerminal() : nullptr;
    TDisplay* display = terminal ? terminal->GetDisplay() : nullptr;
    if (!display)
        return;
    const int w = rect.Width();
    const int h = rect.Height();
    std::vector<DGrObject*> objects;
    POSITION p;
    for (DBase* o = block->GetFirst(p); o; o = block->GetNext(p))
        if (auto* g = dynamic_cast<DGrObject*>(o))
            objects.push_back(g);
    for (int y = 0; y < display->GetHeight() - h; y += 2) {
        for (int x = 0; x < display->GetWidth() - w;) {
            // DRect includes its right and bottom edges while CRect excludes them, hence the -1: a
            // width of 30 at x = 0 covers 0 to 29.
            const DRect place(x, y, x + w - 1, y + h - 1);
            DGrObject* hit = nullptr;
            for (DGrObject* o : objects)
                if (o->IntersectsRect(place)) {
                    hit = o;
                    break;
                }
            if (!hit) {
                rect = CRect(x, y, x + w, y + h);
                return;
            }
            // Skips past the object that was hit instead of testing every column under it: at x =
            // 10 with a right edge of 41 the scan goes on at 43. Taking the larger value
            // guarantees that x grows, so the loop ends.
            x = std::max(x, hit->GetRight()) + 2;
        }
    }
}

// ----- delete

bool CViewBlockDiagram::CanDelete() const
{
    if (!m_diagram)
        return false;
    // One deletable block or one suitable reference is enough. Other selected items do not disable
    // the command.
    for (const auto& n : m_diagram->m_nodes)
        if (n->m_selected && blockDiagramEditDeletable(n.get()))
            return true;
    // A reference counts only with an object behind it, and a selected reference of kind 6 does
    // not enable the command by itself.
    for (const auto& r : m_diagram->m_references)
        if (r->m_selected && r->m_object && r->m_kind != 6)
            return true;
    return false;
}

void CViewBlockDiagram::DeleteSelection(bool ask)
{
    if (!m_diagram || !CanDelete())
        return;
    // No is the default button, so pressing Enter by habit keeps the items.
    if (ask && MessageBoxWithCaption("Selected items will be deleted. Proceed?", "Delete",
                                     MB_YESNO | MB_DEFBUTTON2 | MB_ICONEXCLAMATION) != IDYES)
        return;
    // The order of the steps matters: references go first, because their objects are reached
    // through the source node's block, which step 3 may remove. Step 1 deletes nothing itself; it
    // selects the incoming references for step 2.
    BlockDiagram& d = *m_diagram;
    // 1. The ways into a deleted block go with it.
    if (d.m_EditDelRef)
        for (const auto& n : d.m_nodes)
            if (n->m_selected && blockDiagramEditDeletable(n.get()))
                for (const auto& r : d.m_references)
                    if (r->m_object && r->m_toNode == n.get())
                        r->m_selected = true;
    // 2. The objects of the selected references, one at a time.
    for (bool deleted = true; deleted;) {
        // Removing a reference changes the list being walked, so the walk stops after each removal
        // and starts again. References skipped by continue do not set the flag, and a pass that
        // removes nothing ends the loop.
        deleted = false;
        for (const auto& own : d.m_references) {
            BlockReference* r = own.get();
            if (!r->m_selected || !r->m_object)
                continue;
            DBase* object = r->m_object;
            // A global key lives in the project's key container and a local one in its block's, so
            // the same key number must be removed from the right one.
            const bool fromGlobal = r->m_fromNode && r->m_fromNode == d.m_globalNode;
            auto* key = dynamic_cast<DKey*>(object);
            if (fromGlobal && key) {
                if (DKeyContainer* keys = m_project->GetKeyContainer())
                    keys->RemoveByNumber(int(key->m_No.GetValue()));
            } else if (!r->m_fromNode || !r->m_fromNode->m_block) {
                continue;
            } else if (DBlock* block = r->m_fromNode->m_block; key && block->GetLocalKeys()) {
                // Read before the key is removed, since the labels and the container are both
                // addressed by number and the key is not touched afterwards.
                const int number = key->GetNo();
                if (d.m_EditDelKeyField)
                    removeKeyLabels(block, number);
                block->GetLocalKeys()->RemoveByNumber(number);
            } else if (POSITION at = block->Find(object); !at) {
                // An object not found directly in the block may be a member of a group. If it is
                // not that either, its reference stays.
                if (!removeGroupMember(block, object))
                    continue;
            } else {
                // Text blocks remove an object through their own method; other blocks use the
                // general one.
                auto* text = dynamic_cast<DTextBlock*>(block);
                if (text)
                    text->DeleteAtPosition(at);
                else
                    block->DeleteAt(at);
                block->ComputeSize();
            }
            // Comes after the object is gone from its owner; r must not be used beyond this call.
            d.RemoveReference(r);
            deleted = true;
            break;
        }
    }
    // 3. The blocks.
    for (;;) {
        // Searched from the beginning each round, because removing a block changes the node list
        // and would invalidate an iterator kept across rounds.
        auto it = std::find_if(d.m_nodes.begin(), d.m_nodes.end(),
                               [](const auto& n) { return n->m_selected && blockDiagramEditDeletable(n.get()); });
        if (it == d.m_nodes.end())
            break;
        // Copied out because the node goes with RemoveBlock while the number is still needed for
        // the project's block and the hint.
        const unsigned number = (*it)->m_number;
        // Taking the node out first also lets the loop move on when the project has no block with
        // this number.
        d.RemoveBlock(number);
        DBlockContainer* blocks = m_project->GetBlockContainer();
        DBlock* block = blocks ? blocks->FindBlock(number) : nullptr;
        if (!block)
            continue;
        // The block's editor closes and the reference views forget its
        // objects before the block goes.
        BlockNumberHint hint(number);
        UpdateActiveDocViews(this, HINT_BLOCK_DELETING, &hint);
        if (ReferenceViewsOpen())
            UpdateActiveDocViews(this, HINT_OBJECT_DELETING, block);
        blocks->RemoveBlock(number);
    }
    SetDocModified(1);
    measure();
    Invalidate();
}

void CViewBlockDiagram::removeKeyLabels(DBlock* block, int key)
{
    Terminal* terminal = m_project ? m_project->GetTerminal() : nullptr;
    const TKey* fieldKeys = terminal ? terminal->GetKeys() : nullptr;
    DKeyField* field = block->GetKeyField();
    // The counterpart of InsertKeyField, which writes into the key field for these same keys and
    // makes a label group for others. Both places are looked at.
    if (terminal && terminal->GetKeyFieldEncoder() && fieldKeys && fieldKeys->Contains(key) && field) {
        // Labels are indexed from the terminal's first field key: with a first key of 1, key 3 has
        // index 2. Indexes beyond the field's labels are left alone.
        const int i = key - fieldKeys->GetFirst();
        if (i < DKeyField::kLabels) {
            // Both lines are cleared, because InsertKeyField spreads a text too long for one label
            // over the upper and lower one.
            field->m_Upper[i].SetText(CString(), 1);
            field->m_Lower[i].SetText(CString(), 1);
        }
    }
    // The label groups made for the key beside it on the screen.
    const CString name = FormatString("BDiaKFld_F%d", key);
    // The name must match the one InsertKeyField gives its group, such as BDiaKFld_F3 for key 3.
    // The walk restarts after each deletion because the position may no longer be valid, and so
    // several groups of that name all go.
    for (bool removed = true; removed;) {
        removed = false;
        POSITION p;
        for (DBase* o = block->GetFirst(p); o; o = block->GetNext(p)) {
            auto* group = dynamic_cast<DGrGroup*>(o);
            if (group && o->GetTypeId() == kKindGrGroup && group->m_Name.GetText().CompareNoCase(name) == 0) {
                block->DeleteAt(block->Find(o));
                removed = true;
                break;
            }
        }
    }
    block->ComputeSize();
}

bool CViewBlockDiagram::removeGroupMember(DBlock* block, DBase* object)
{
    // Finds the group through the object itself, so the block's list need not be searched. False
    // tells DeleteSelection that nothing was removed and the reference has to stay.
    auto* member = dynamic_cast<DGrObject*>(object);
    DGrGroup* group = member ? member->GetGroup() : nullptr;
    if (!block->IsGraphicBlock() || !group || !group->RemoveMember(member))
        return false;
    // A label left alone goes with the object it named.
    POSITION p;
    // Counted after the removal. In the pair made by AddTouchKeyJump, taking out the touch key
    // leaves one entry, the static text, and the whole group then goes.
    DGrObject* rest = group->GetEntryCount() == 1 ? group->GetFirstObject(p) : nullptr;
    if (rest && rest->GetTypeId() == kKindGrStaticText) {
        // The group may lie directly in the block or inside another group, and is removed from
        // whichever holds it.
        if (POSITION at = block->Find(group))
            block->DeleteAt(at);
        else if (DGrGroup* outer = group->GetGroup())
            outer->RemoveMember(group);
    }
    block->ComputeSize();
    return true;
}

// ----- copy and paste

bool CViewBlockDiagram::CanCopy() const
{
    if (!m_diagram)
        return false;
    // CanDelete of the block is not asked here, so blocks that refuse deletion can still be
    // copied.
    return std::any_of(m_diagram->m_nodes.begin(), m_diagram->m_nodes.end(),
                       [](const auto& n) { return n->m_selected && blockDiagramEditUserBlock(n.get()); });
}

void CViewBlockDiagram::CopySelection()
{
    if (!m_diagram)
        return;
    // Remembers whether the blocks reached the clipboard. If they did, the picture is added beside
    // them; otherwise the old contents are cleared first.
    bool copied = false;
    if (CanCopy()) {
        std::vector<DBlock*> selected;
        for (const auto& n : m_diagram->m_nodes)
            if (n->m_selected && blockDiagramEditUserBlock(n.get()))
                selected.push_back(n->m_block);
        copied = CopyBlocksToClipboard(this, m_project, selected) != 0;
        SetDocModified(1);
    }
    // The picture of the whole diagram, at 100 %.
    const BlockDiagram& d = *m_diagram;
    const int width = int(d.m_deepest + 1) * d.m_columnPitch;
    const int height = int(d.m_rowCount + 1) * d.m_rowPitch;
    const CSize perCm = GetPixelsPerCm();
    // Diagram units become pixels through the screen's pixels per centimetre: a width of 3 *
    // kUnitsPerCm at 40 pixels per cm gives 120. The lower bound of 1 keeps the bitmap from having
    // an empty side.
    const int pixelsX = std::max(1, width * std::max(1, int(perCm.cx)) / kUnitsPerCm);
    const int pixelsY = std::max(1, height * std::max(1, int(perCm.cy)) / kUnitsPerCm);
    CClientDC screen(this);
    CDC memory;
    CBitmap bitmap;
    if (!memory.CreateCompatibleDC(&screen) || !bitmap.CreateCompatibleBitmap(&screen, pixelsX, pixelsY)) {
        MessageBeep();
        AfxMessageBox("ERROR: Cannot access the Clipboard!", MB_ICONEXCLAMATION);
        return;
    }
    CBitmap* old = memory.SelectObject(&bitmap);
    // Filled before the mapping mode changes, because the rectangle is in pixels.
    memory.FillSolidRect(CRect(0, 0, pixelsX, pixelsY), RGB(255, 255, 255));
    memory.SetMapMode(MM_ANISOTROPIC);
    // The extents take effect only in a scalable mapping mode, so SetMapMode has to come first.
    // Together they map kUnitsPerCm units to one centimetre of pixels, the same scale as the
    // bitmap's size.
    memory.SetWindowExt(kUnitsPerCm, kUnitsPerCm);
    memory.SetViewportExt(std::max(1, int(perCm.cx)), std::max(1, int(perCm.cy)));
    m_diagram->Draw(&memory);
    // GetDIBits requires a bitmap that is not selected into a device context, and the context must
    // have its old bitmap back before it is destroyed.
    memory.SelectObject(old);
    const Dib picture = GetDIBits(bitmap, 24, nullptr, 0);
    if (!copied)
        ClearClipboard();
    if (picture.IsNull() || !SetClipboardDib(picture)) {
        MessageBeep();
        AfxMessageBox("ERROR: Cannot access the Clipboard!", MB_ICONEXCLAMATION);
    }
}

void CViewBlockDiagram::PasteBlocks()
{
    CWaitCursor wait;
    if (!m_project || !m_project->GetBlockContainer() || !ClipboardHasObject(this, kKindBlockContainer))
        return;
    // The container from the clipboard belongs to this function and is freed on every return.
    std::unique_ptr<DContainer> pasted(PasteContainerFromClipboard(this, kKindBlockContainer));
    // A negative result means the blocks were not placed; the document is then not marked as
    // modified.
    if (!pasted || PlacePastedBlocks(this, m_project, *pasted, BlockPasteHints::EachBlock) < 0)
        return;
    SetDocModified(1);
}
