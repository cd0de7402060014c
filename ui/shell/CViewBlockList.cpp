/*
 * Shows a project's blocks as list rows and runs the commands on them. A row holds no block, only
 * its number as item data: a command turns the selected rows into numbers and looks each one up in
 * the container of the list's project. Changes come back through OnUpdate or a direct call of
 * Refill, which brings the rows in line with the container, and UpdateButtons then sets what the
 * selection allows. Commands go through actInOwnWindow before they touch blocks, so that the
 * program-wide current project is the list's own.
 */
#include "ui/shell/CViewBlockList.h"

#include "docmodel/CommonServices.h"
#include "docmodel/ObjectKinds.h"
#include "encoders/TObject.h"
#include "platform/base/CodePage.h"
#include "platform/base/MessageBox.h"
#include "platform/base/ResourceStrings.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/FormView.h"
#include "platform/ui/Frame.h"
#include "platform/ui/WaitCursor.h"
#include "project/DBlock.h"
#include "project/DBlockContainer.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/DTextBlock.h"
#include "strings/blocklist.h"
#include "strings/content.h"
#include "strings/lists.h"
#include "strings/shell.h"
#include "terminals/Terminal.h"
#include "ui/dialogs/CDiaBlockHeader.h"
#include "ui/framework/ObjectClipboard.h"
#include "ui/framework/UIRubberBand.h"
#include "ui/shell/BlockClipboard.h"
#include "ui/shell/CZPMdiChildWnd.h"
#include "ui/shell/CZPWinDoc.h"
#include "ui/shell/ViewManager.h"

#include <memory>

IMPLEMENT_DYNCREATE(CViewBlockList, CFormViewGeneral)

namespace {

constexpr UINT kVkDelete = 0x2E;

DBlockContainer* blocksOf(DProject* project) { return project ? project->GetBlockContainer() : nullptr; }

} // namespace

CViewBlockList::CViewBlockList() : CFormViewGeneral(IDD)
{
    OnCommand(IDC_NEW, [this] { OnNew(); });
    OnCommand(IDC_OPEN, [this] { OnOpen(); });
    OnCommand(IDC_HEADER, [this] { OnHeader(); });
    // Both delete commands go by the state of the Delete button, which UpdateButtons sets, so the
    // menu entry and the button follow one rule.
    OnCommand(IDC_DELETE, [this] {
        if (m_deleteButton.IsWindowEnabled())
            OnDelete(true);
    });
    OnCommand(ID_EDIT_CLEAR, [this] {
        if (m_deleteButton.IsWindowEnabled())
            OnDelete(true);
    });
    OnUpdateCommand(ID_EDIT_CLEAR, [this](CCmdUI& ui) { ui.Enable(m_deleteButton.IsWindowEnabled()); });
}

// The edit commands act on the blocks.
void CViewBlockList::OnEditCopy() { OnCopy(); }

void CViewBlockList::OnEditCut() { OnCut(); }

void CViewBlockList::OnEditPaste() { OnPaste(); }

void CViewBlockList::OnUpdateEditCopy(CCmdUI& ui) { ui.Enable(m_list.GetSelectedCount() > 0); }

void CViewBlockList::OnUpdateEditCut(CCmdUI& ui)
{
    ui.Enable(m_list.GetSelectedCount() > 0 && !m_noDeletableSelection);
}

void CViewBlockList::OnUpdateEditPaste(CCmdUI& ui) { ui.Enable(ClipboardHasObject(this, kKindBlockContainer) != 0); }

CString CViewBlockList::GetViewTitle() const { return LoadResString(IDS_BLOCK_LIST_TITLE); }

void CViewBlockList::DoDataExchange(CDataExchange* dx)
{
    // Until these lines tie the members to their controls, IsWindow is false for them. Refill,
    // UpdateButtons and OnSize test for that, as a size message can come while the window is being
    // created.
    DDX_Control(dx, IDC_BLOCKS, m_list);
    DDX_Control(dx, IDC_NEW, m_newButton);
    DDX_Control(dx, IDC_OPEN, m_openButton);
    DDX_Control(dx, IDC_HEADER, m_headerButton);
    DDX_Control(dx, IDC_DELETE, m_deleteButton);
    DDX_Control(dx, IDC_EXIT, m_exitButton);
}

void CViewBlockList::InitControls()
{
    m_list.InsertColumn(0, LoadResString(IDS_BLOCK_LIST_NO), LVCFMT_LEFT, 50);
    m_list.InsertColumn(1, LoadResString(IDS_BLOCK_LIST_TYPE), LVCFMT_LEFT, 75);
    m_list.InsertColumn(2, LoadResString(IDS_DDX_SIZE), LVCFMT_LEFT, 50);
    m_list.InsertColumn(3, LoadResString(IDS_BLOCK_LIST_NAME), LVCFMT_LEFT, 100);
    Refill();
    m_list.SelectSingle(0);
    UpdateButtons();
}

void CViewBlockList::OnInitialUpdate()
{
    CFormViewGeneral::OnInitialUpdate();
    // The window is set up before its project is read from the file: each
    // later initial update shows the blocks the project has now.
    Refill();
    if (m_list.GetSelectedCount() == 0)
        m_list.SelectSingle(0);
    UpdateButtons();
}

void CViewBlockList::actInOwnWindow()
{
    // A command of this list is one of its window: that window comes
    // forward, so the current project, the views that hear of the change
    // and the editors it opens are those of this list's project.
    if (auto* frame = dynamic_cast<CMDIChildWnd*>(GetParentFrame()))
        if (CMDIFrameWnd* main = frame->GetMDIFrame(); main && main->MDIGetActive() != frame)
            main->MDIActivate(frame);
    // Activating the frame already makes its project current in CZPMdiChildWnd::OnMDIActivate.
    // This covers a window that was active all along while another project had become current.
    if (DProject* own = GetCurrentProject(); own && GetProject() != own)
        SetCurrentProject(own);
}

void CViewBlockList::RegisterResizeControls()
{
    UIRubberBandDlgMgr* resize = GetResizeManager();
    if (!resize)
        return;
    for (int id : {IDC_EXIT, IDC_NEW, IDC_OPEN, IDC_HEADER, IDC_DELETE})
        resize->AddControlById(id, 1.0, 0.0, 0.0, 0.0);
    resize->AddControlById(IDC_BLOCKS, 0.0, 1.0, 0.0, 1.0);
}

void CViewBlockList::OnSize(UINT type, int cx, int cy)
{
    CFormViewGeneral::OnSize(type, cx, cy);
    if (m_deleteButton.IsWindow())
        UpdateButtons();
}

// ---- rows

DBlock* CViewBlockList::blockOfRow(int row)
{
    DBlockContainer* blocks = blocksOf(GetCurrentProject());
    return blocks && row >= 0 ? blocks->FindBlock(unsigned(m_list.GetItemData(row))) : nullptr;
}

std::vector<unsigned> CViewBlockList::selectedNumbers()
{
    std::vector<unsigned> numbers;
    // The search starts at -1 to find the first selected row and ends when -1 comes back. The
    // numbers are copied out because a Refill during a command can delete or move rows.
    for (int row = m_list.GetNextItem(-1, LVNI_SELECTED); row >= 0; row = m_list.GetNextItem(row, LVNI_SELECTED))
        numbers.push_back(unsigned(m_list.GetItemData(row)));
    return numbers;
}

// Fills one row from its block, creating it first when insert is set. The item data ties the row
// to its block: Refill, blockOfRow and selectedNumbers read it back as the block number.
void CViewBlockList::writeRow(int row, DBlock* block, bool insert)
{
    CString number = block->m_No.GetText();
    if (insert)
        m_list.InsertItem(row, number);
    else
        m_list.SetItemText(row, 0, number);
    unsigned type = block->IsGraphicBlock() ? IDS_GRAPHIC : block->IsSystemBlock() ? IDS_SYSTEM : IDS_TEXT;
    m_list.SetItemText(row, 1, LoadResString(type));
    m_list.SetItemText(row, 2, FormatString("%lu", static_cast<unsigned long>(block->GetSize())));
    m_list.SetItemText(row, 3, OemToAnsi(block->m_Name.GetText().view()));
    m_list.SetItemData(row, block->GetNo());
}

// Merges the blocks into the existing rows instead of clearing the list, so that rows which stay
// keep their selection. It relies on the container yielding blocks in ascending number order. With
// rows 1, 2, 5 and blocks 1, 3, 5, the row of 1 is rewritten, that of 2 is deleted, 3 is inserted
// in its place and the row of 5 is rewritten.
void CViewBlockList::Refill(unsigned excluded)
{
    DBlockContainer* blocks = blocksOf(GetCurrentProject());
    if (!blocks || !m_list.IsWindow())
        return;
    int row = 0;
    POSITION p;
    for (DBase* b = blocks->GetFirst(p); b; b = blocks->GetNext(p)) {
        auto* block = static_cast<DBlock*>(b);
        const unsigned no = block->GetNo();
        while (row < m_list.GetItemCount() && unsigned(m_list.GetItemData(row)) < no)
            m_list.DeleteItem(row);
        const bool hasRow = row < m_list.GetItemCount() && unsigned(m_list.GetItemData(row)) == no;
        // The excluded block may still be in the container. Its row goes and the index stays, so
        // the next block lands in the same place.
        if (no == excluded) {
            if (hasRow)
                m_list.DeleteItem(row);
            continue;
        }
        writeRow(row, block, !hasRow);
        ++row;
    }
    while (row < m_list.GetItemCount())
        m_list.DeleteItem(row);
    m_list.Invalidate();
}

void CViewBlockList::UpdateButtons()
{
    if (!m_deleteButton.IsWindow())
        return;
    const int selected = m_list.GetSelectedCount();
    bool deletable = true;
    // Only a single selection is tested here. With several rows Delete stays enabled, and OnDelete
    // passes over the blocks that may not go.
    if (selected == 1) {
        DBlock* block = blockOfRow(m_list.GetNextItem(-1, LVNI_SELECTED));
        deletable = block && !block->IsSystemBlock() && block->CanDelete();
        m_noDeletableSelection = !deletable;
    }
    m_headerButton.EnableWindow(selected == 1);
    m_openButton.EnableWindow(selected == 1 || (selected > 1 && deletable));
    m_deleteButton.EnableWindow(selected > 0 && deletable);
    // Open is the default button as soon as one block is not a system block, otherwise New; the
    // walk stops at the first such block.
    bool ordinary = false;
    if (DBlockContainer* blocks = blocksOf(GetCurrentProject())) {
        POSITION p;
        for (DBase* b = blocks->GetFirst(p); b && !ordinary; b = blocks->GetNext(p))
            ordinary = !static_cast<DBlock*>(b)->IsSystemBlock();
    }
    SendMessage(DM_SETDEFID, WPARAM(ordinary ? IDC_OPEN : IDC_NEW));
}

// ---- commands

void CViewBlockList::OnNew()
{
    actInOwnWindow();
    DProject* project = GetCurrentProject();
    Terminal* terminal = project ? project->GetTerminal() : nullptr;
    if (!terminal)
        return;
    TObject* encoder = terminal->GetTextBlockEncoder();
    DTextBlock empty;
    // The memory check uses the encoded size of an empty text block, or 0 when the terminal has no
    // text block encoder. Both checks must pass before the dialog opens.
    const long size = encoder ? encoder->GetSize(&empty) : 0;
    if (!CheckProjectMemory(project, size) || !CheckBlockCount(project, 1))
        return;
    CDiaBlockHeader dialog(nullptr, this);
    dialog.DoModal();
    UpdateButtons();
}

void CViewBlockList::OnOpen()
{
    actInOwnWindow();
    CWaitCursor wait;
    std::vector<unsigned> numbers = selectedNumbers();
    DBlockContainer* blocks = blocksOf(GetCurrentProject());
    // Goes from the last selected row to the first, so blocks 2, 4 and 7 are opened as 7, 4, 2.
    // Each number is looked up just before use, as editing a header in an earlier turn can change
    // the blocks.
    for (auto it = numbers.rbegin(); blocks && it != numbers.rend(); ++it) {
        DBlock* block = blocks->FindBlock(*it);
        if (!block)
            continue;
        // A system block gets its header dialog in place of an editor, and the loop goes on; an
        // editor that fails to open ends it.
        if (block->IsSystemBlock()) {
            EditBlockHeader(*it);
            Refill();
            continue;
        }
        if (!(block->IsGraphicBlock() ? OpenGraphicBlockView(*it) : OpenTextBlockView(*it)))
            break;
    }
    UpdateButtons();
}

void CViewBlockList::OnHeader()
{
    actInOwnWindow();
    std::vector<unsigned> numbers = selectedNumbers();
    if (numbers.size() != 1)
        return;
    EditBlockHeader(numbers.front());
    DBlockContainer* blocks = blocksOf(GetCurrentProject());
    // The block is looked up again by the number it had before the dialog, and its size is
    // computed before Refill writes the size column.
    if (DBlock* block = blocks ? blocks->FindBlock(numbers.front()) : nullptr)
        block->ComputeSize();
    Refill();
    UpdateButtons();
}

void CViewBlockList::OnDelete(bool ask)
{
    actInOwnWindow();
    if (ask && MessageBoxWithCaption(LoadResString(IDS_DELETE_BLOCKS_QUESTION), LoadResString(IDS_DELETE_CAPTION),
                                     MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2) != IDYES)
        return;
    CWaitCursor wait;
    DBlockContainer* blocks = blocksOf(GetCurrentProject());
    std::vector<unsigned> numbers = selectedNumbers();
    for (auto it = numbers.rbegin(); blocks && it != numbers.rend(); ++it) {
        DBlock* block = blocks->FindBlock(*it);
        if (!block || block->IsSystemBlock() || !block->CanDelete())
            continue;
        // The views are told before RemoveBlock, while the block can still be found and its
        // pointer is valid. The hint lives on the stack for one turn, so no view may keep it.
        BlockNumberHint hint(*it);
        UpdateActiveDocViews(this, HINT_BLOCK_DELETING, &hint);
        if (ReferenceViewsOpen())
            UpdateActiveDocViews(this, HINT_OBJECT_DELETING, block);
        blocks->RemoveBlock(*it);
    }
    Refill();
    UpdateButtons();
}

void CViewBlockList::OnCopy()
{
    actInOwnWindow();
    DProject* project = GetCurrentProject();
    DBlockContainer* blocks = blocksOf(project);
    std::vector<unsigned> numbers = selectedNumbers();
    if (!blocks || numbers.empty())
        return;
    std::vector<DBlock*> copied;
    for (unsigned no : numbers)
        copied.push_back(blocks->FindBlock(no));
    CopyBlocksToClipboard(this, project, copied);
    if (CDocument* doc = GetDocument())
        doc->SetModifiedFlag(TRUE);
}

void CViewBlockList::OnCut()
{
    if (m_list.GetSelectedCount() == 0 || m_noDeletableSelection)
        return;
    // Copying must come first, because OnDelete removes the blocks that go to the clipboard. Both
    // calls bring the window forward themselves.
    OnCopy();
    OnDelete(false);
}

void CViewBlockList::OnPaste()
{
    actInOwnWindow();
    if (!ClipboardHasObject(this, kKindBlockContainer))
        return;
    CWaitCursor wait;
    std::unique_ptr<DContainer> pasted(PasteContainerFromClipboard(this, kKindBlockContainer));
    if (CDocument* doc = GetDocument())
        doc->SetModifiedFlag(TRUE);
    DProject* project = GetCurrentProject();
    if (!pasted || !blocksOf(project))
        return;
    if (PlacePastedBlocks(this, project, *pasted, BlockPasteHints::FirstBlock) < 0)
        return;
    UpdateButtons();
}

// The Exit button has id 1, which is IDOK, so pressing it arrives here. WM_CLOSE is posted rather
// than sent, so that the window closes after this handler has returned.
void CViewBlockList::OnOK()
{
    // Exit: the list holds nothing to apply.
    if (CFrameWnd* frame = GetParentFrame())
        frame->PostMessage(WM_CLOSE);
}

int CViewBlockList::AddSelectionIOReferences(IORefRange* range)
{
    DBlockContainer* blocks = blocksOf(GetCurrentProject());
    int all = 1;
    // AddIOReferences stands left of && so that it runs for each block found even after one
    // returned 0: results 1, 0, 1 give 0 after three calls. An empty selection gives 1.
    for (unsigned no : selectedNumbers())
        if (DBlock* block = blocks ? blocks->FindBlock(no) : nullptr)
            all = block->AddIOReferences(range) && all;
    return all;
}

// ---- what the list and the other views say

void CViewBlockList::OnUpdate(CView* sender, LPARAM hint, CObject* hintObject)
{
    switch (hint) {
    case HINT_BLOCK_CREATED:
    case HINT_BLOCK_REPLACED:
    case HINT_REFRESH:
    case HINT_BLOCK_PROPERTIES:
        Refill();
        UpdateButtons();
        break;
    case HINT_BLOCK_DELETING:
        // The block is still in the container when this hint comes, so Refill is given its number
        // to leave it out. This list's own deletions are skipped, as OnDelete refills once after
        // its loop.
        if (sender != this)
            if (auto* number = dynamic_cast<BlockNumberHint*>(hintObject)) {
                Refill(number->GetNo());
                UpdateButtons();
            }
        break;
    default:
        break;
    }
}

BOOL CViewBlockList::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (!header || int(wParam) != IDC_BLOCKS)
        return CFormViewGeneral::OnNotify(wParam, lParam, result);
    switch (header->code) {
    case LVN_KEYDOWN: {
        // The button state is renewed before it is asked, so the Delete key goes by the same rule
        // as the button.
        UpdateButtons();
        if (reinterpret_cast<NMLVKEYDOWN*>(lParam)->wVKey == kVkDelete && m_deleteButton.IsWindowEnabled())
            OnDelete(true);
        *result = 0;
        return TRUE;
    }
    case NM_DBLCLK:
        OnOpen();
        *result = 0;
        return TRUE;
    case OELN_SELCHANGED:
        UpdateButtons();
        *result = 0;
        return TRUE;
    case OELN_SELCHANGING:
        *result = ConfirmDiscard() ? 0 : 1;
        return TRUE;
    default:
        return CFormViewGeneral::OnNotify(wParam, lParam, result);
    }
}
