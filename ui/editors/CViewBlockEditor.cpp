/*
 * Ties a block editor window to a block number and kind rather than to a block object, and
 * supplies colours, tool tips, printing and preview. OpenBlock records the identity and hands the
 * block to the virtual SetBlock. From then on CheckBlock runs on idle, before commands and on
 * refresh hints, and either rebinds to a block that was replaced or lets go and closes the window.
 * Mouse moves store the point and decide whether a tip is wanted; the tip control then fetches its
 * text through OnNotify. An open preview keeps the toolboxes hidden until its close callback runs.
 */
#include "ui/editors/CViewBlockEditor.h"

#include "platform/base/MessageBox.h"
#include "platform/base/ResourceStrings.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Frame.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/WinApp.h"
#include "project/DBlock.h"
#include "project/DBlockContainer.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/Globals.h"
#include "strings/editors.h"
#include "strings/shell.h"
#include "terminals/Hardware.h"
#include "terminals/Terminal.h"
#include "ui/dialogs/DocumentPrinting.h"
#include "ui/editors/Toolboxes.h"
#include "ui/framework/FramePlacement.h"
#include "ui/framework/PrintingWindows.h"
#include "ui/shell/Accessors.h"
#include "ui/shell/CMainFrame.h"
#include "ui/shell/CZPMdiChildWnd.h"
#include "ui/shell/CZPWinApp.h"

IMPLEMENT_DYNAMIC(CViewBlockEditor, CView)

namespace {

constexpr UINT kBlockEditorPreviewHelpId = 114;
// The value of WS_HSCROLL; GetTrueClientSize tests the window style for it.
constexpr DWORD kBlockEditorHScroll = 0x00100000;
// The flag PALETTERGB sets in a COLORREF, which makes GDI match the colour against the selected
// palette.
constexpr COLORREF kBlockEditorPaletteRelative = 0x02000000;
constexpr int kBlockEditorTipLength = 79;

int BlockEditorToolTipsOn()
{
    // Without a main frame the tips count as switched off.
    CMainFrame* frame = GetMainFrame();
    return frame && frame->m_ShowToolTips ? 1 : 0;
}

} // namespace

// The project that is current at construction stays the view's project, whichever becomes current
// later.
CViewBlockEditor::CViewBlockEditor() : m_project(GetProject())
{
    OnCommand(ID_FILE_PRINT, [this] { OnFilePrint(); });
    OnCommand(ID_FILE_PRINT_DIRECT, [this] { OnFilePrintDirect(); });
    OnCommand(ID_FILE_PRINT_PREVIEW, [this] { OnFilePrintPreview(); });
}

CViewBlockEditor::~CViewBlockEditor() = default;

CString CViewBlockEditor::GetTitleText() const { return LoadResString(IDS_UNDEFINED_BLOCK_TITLE); }

void CViewBlockEditor::SetBlock(DBlock*) {}

DBlock* CViewBlockEditor::GetBlock() const { return nullptr; }

int CViewBlockEditor::AddSelectionIOReferences(IORefRange*) { return 0; }

int CViewBlockEditor::GetToolTipText(CPoint, CRect&, CString&, int&) { return 0; }

int CViewBlockEditor::OpenBlock(unsigned number, int graphic)
{
    // FindBlock goes by number alone; the kind matters only when a block has to be created.
    DBlockContainer* blocks = m_project ? m_project->GetBlockContainer() : nullptr;
    DBlock* block = blocks ? blocks->FindBlock(number) : nullptr;
    if (!block && blocks)
        block = blocks->GetOrCreateBlock(number, graphic);
    // Number and kind are stored even when no block came out, and before SetBlock, so an override
    // that asks for them gets the new identity.
    m_blockNo = number;
    m_graphic = graphic ? 1 : 0;
    SetBlock(block);
    return block ? 1 : 0;
}

int CViewBlockEditor::CheckBlock()
{
    DBlockContainer* blocks = m_project ? m_project->GetBlockContainer() : nullptr;
    DBlock* found = blocks ? blocks->FindBlock(m_blockNo) : nullptr;
    DBlock* shown = GetBlock();
    // Only found is dereferenced; shown is merely compared as a pointer. Both kind flags are
    // reduced to zero or nonzero first, so any nonzero answer of IsGraphicBlock counts as graphic.
    if (shown && found && (found->IsGraphicBlock() != 0) == (m_graphic != 0)) {
        if (found != shown) {
            SetBlock(found);
            Invalidate(FALSE);
        }
        return 1;
    }
    // Reached when the view holds no block, when the number is gone, or when it now names a block
    // of the other kind.
    CloseView();
    return 0;
}

void CViewBlockEditor::CloseView()
{
    // The block is dropped before the close is requested, because the posted WM_CLOSE is handled
    // later and paints or idle checks may run in between. Posting also lets the calling handler
    // finish before its window goes.
    SetBlock(nullptr);
    if (CFrameWnd* frame = GetParentFrame())
        frame->PostMessage(WM_CLOSE);
}

COLORREF CViewBlockEditor::GetForegroundColor() const
{
    // The colours of the view's own project's terminal.
    Terminal* terminal = m_project && m_project->GetTerminal() ? m_project->GetTerminal() : GetTerminal();
    TDisplay* display = terminal ? terminal->GetDisplay() : nullptr;
    DBlock* block = GetBlock();
    // Two-colour displays, a missing display and a missing block all fall back to black and white,
    // chosen by the project's Reverse.
    if (!display || display->GetColorCount() == 2 || !block) {
        const bool reverse = m_project && m_project->m_Reverse.GetValue();
        return reverse ? RGB(255, 255, 255) : RGB(0, 0, 0);
    }
    const TColorRGB c = display->GetColorOf(block->m_FgColor);
    // RGB puts red in the lowest byte: pure red is 0x000000FF and becomes 0x020000FF with the
    // flag.
    return RGB(c.red, c.green, c.blue) | kBlockEditorPaletteRelative;
}

COLORREF CViewBlockEditor::GetBackgroundColor() const
{
    // The colours of the view's own project's terminal.
    Terminal* terminal = m_project && m_project->GetTerminal() ? m_project->GetTerminal() : GetTerminal();
    TDisplay* display = terminal ? terminal->GetDisplay() : nullptr;
    DBlock* block = GetBlock();
    // The same test as in GetForegroundColor, so ink and ground come from the same source and stay
    // distinct in the black and white case.
    if (!display || display->GetColorCount() == 2 || !block) {
        const bool reverse = m_project && m_project->m_Reverse.GetValue();
        return reverse ? RGB(0, 0, 0) : RGB(255, 255, 255);
    }
    const TColorRGB c = display->GetColorOf(block->m_BgColor);
    return RGB(c.red, c.green, c.blue) | kBlockEditorPaletteRelative;
}

void CViewBlockEditor::GetScrollBarSizes(CSize& sizes) const
{
    sizes.cx = GetSystemMetrics(SM_CXVSCROLL);
    sizes.cy = GetSystemMetrics(SM_CYHSCROLL);
}

int CViewBlockEditor::GetTrueClientSize(CSize& size, CSize& scrollBars)
{
    CRect client;
    GetClientRect(client);
    GetScrollBarSizes(scrollBars);
    size = CSize(client.Width(), client.Height());
    const DWORD style = GetStyle();
    // A client of 300 x 200 with a vertical bar 17 wide shown gives 317 x 200; a hidden bar adds
    // nothing.
    if (style & WS_VSCROLL)
        size.cx += scrollBars.cx;
    if (style & kBlockEditorHScroll)
        size.cy += scrollBars.cy;
    return size.cx > scrollBars.cx && size.cy > scrollBars.cy ? 1 : 0;
}

BOOL CViewBlockEditor::OnCmdMsg(UINT id, CCmdUI* pUI)
{
    // The answer is ignored and the command is still routed, so handlers must cope with GetBlock()
    // being null.
    CheckBlock();
    return CView::OnCmdMsg(id, pUI);
}

BOOL CViewBlockEditor::PreTranslateMessage(MSG* msg)
{
    if (m_tip.IsWindow())
        m_tip.RelayEvent(msg);
    return CView::PreTranslateMessage(msg);
}

void CViewBlockEditor::OnInitialUpdate()
{
    CView::OnInitialUpdate();
    // If the creation fails the view works on without tips, which is why the other methods test
    // m_tip.IsWindow() first.
    if (m_tip.Create(this))
        m_tip.Activate(BlockEditorToolTipsOn());
}

void CViewBlockEditor::OnIdleCheck()
{
    if (!CheckBlock())
        return;
    DBlock* block = GetBlock();
    const int size = block ? block->GetSize() : 0;
    if (size != m_lastBlockSize) {
        // Stored before the hint goes out, so an idle check started by a listener does not send it
        // again.
        m_lastBlockSize = size;
        // The views hear the number of the block, as for its other changes.
        BlockNumberHint number(m_blockNo);
        UpdateActiveDocViews(this, HINT_BLOCK_PROPERTIES, &number);
    }
}

void CViewBlockEditor::OnUpdate(CView*, LPARAM hint, CObject* hintObject)
{
    // Null when the hint carries no object or one of another type; the two block cases then do
    // nothing.
    auto* number = dynamic_cast<BlockNumberHint*>(hintObject);
    switch (int(hint)) {
    case HINT_BLOCK_REPLACED:
        if (number && number->GetNo() == m_blockNo)
            Invalidate(FALSE);
        break;
    // Acts on the number directly instead of asking CheckBlock, which could still find the block
    // while it is being deleted.
    case HINT_BLOCK_DELETING:
        if (number && number->GetNo() == m_blockNo)
            CloseView();
        break;
    case HINT_REFRESH:
        // A view without a block is left alone.
        if (GetBlock() && CheckBlock())
            Invalidate(FALSE);
        break;
    case HINT_SHOW_TERMINAL:
    case HINT_TEXT_STRIP:
        Invalidate(FALSE);
        break;
    case HINT_TOOL_TIPS:
        if (m_tip.IsWindow())
            m_tip.Activate(BlockEditorToolTipsOn());
        break;
    default:
        break;
    }
}

LRESULT CViewBlockEditor::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The coordinates are signed 16-bit values: a captured mouse left of the window sends 0xFFFB,
    // which must become -5 and not 65531.
    if (message == WM_MOUSEMOVE)
        OnMouseMove(UINT(wParam), CPoint(int(short(lParam & 0xFFFF)), int(short((lParam >> 16) & 0xFFFF))));
    return CView::WindowProc(message, wParam, lParam);
}

void CViewBlockEditor::OnMouseMove(UINT, CPoint point)
{
    // Kept before the early returns, because OnNotify looks up the tip text at this point.
    m_tipPoint = point;
    if (!m_tip.IsWindow() || !BlockEditorToolTipsOn())
        return;
    CFrameWnd* frame = GetParentFrame();
    if (!frame || GetActiveChildFrame() != frame) {
        m_tip.SetTipWanted(0);
        return;
    }
    CRect tool;
    CString text;
    int object = 0;
    const int answered = GetToolTipText(point, tool, text, object);
    // A new object gets a fresh tip.
    if (!answered || object != m_tipObject)
        m_tip.SetTipWanted(0);
    // Going from object 7 to object 9 switches the tip off and on again; staying on 7 only repeats
    // the on. Id 0 is kept for no object.
    if (answered) {
        m_tipObject = object;
        m_tip.SetTipWanted(1);
    } else {
        m_tipObject = 0;
    }
}

BOOL CViewBlockEditor::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (!header || header->code != TTN_GETDISPINFO)
        return CView::OnNotify(wParam, lParam, result);
    auto* info = reinterpret_cast<NMTTDISPINFO*>(lParam);
    // An empty text makes the tip control show nothing, so it is the answer unless an object is
    // found below.
    info->text.Empty();
    CRect client;
    GetClientRect(client);
    CRect tool;
    CString text;
    int object = 0;
    // The stored point can lie outside the client area while the mouse is captured.
    const bool inside = m_tipPoint.x >= client.left && m_tipPoint.x < client.right && m_tipPoint.y >= client.top &&
                        m_tipPoint.y < client.bottom;
    if (inside && GetToolTipText(m_tipPoint, tool, text, object)) {
        info->text = text.Left(kBlockEditorTipLength);
        m_tip.SetTipBkColor(RGB(255, 255, 208));
    }
    if (result)
        *result = 0;
    return TRUE;
}

// ----- printing

void CViewBlockEditor::OnFilePrint()
{
    // Lives to the end of the function, so the toolboxes stay hidden for the whole print run.
    ToolboxHideGuard hidden;
    RunPrintCommand(this);
}

void CViewBlockEditor::OnFilePrintDirect()
{
    ToolboxHideGuard hidden;
    RunViewPrintDirect(this);
}

void CViewBlockEditor::OnFilePrintPreview()
{
    // m_previewHide doubles as the mark that a preview is open; a second one would overwrite the
    // saved help id.
    if (m_previewHide)
        return;
    auto* child = dynamic_cast<CZPMdiChildWnd*>(GetParentFrame());
    m_savedHelpId = child ? child->GetHelpId() : 0;
    // Held by a local until the preview exists. On failure the return drops the last reference,
    // which ends the hiding; on success m_previewHide takes it over.
    auto hidden = std::make_shared<ToolboxHideGuard>();
    if (child)
        child->SetHelpId(kBlockEditorPreviewHelpId);
    CZPPreviewView* preview = RunPreviewCommand(this);
    if (!preview) {
        AfxMessageBox(LoadResString(IDS_COMMAND_FAILED));
        if (child)
            child->SetHelpId(m_savedHelpId);
        return;
    }
    m_previewHide = hidden;
    preview->m_onClosed = [this] { OnEndPrintPreview(); };
}

void CViewBlockEditor::OnEndPrintPreview()
{
    // Ends the hiding and also allows the next preview to be opened.
    m_previewHide.reset();
    if (auto* child = dynamic_cast<CZPMdiChildWnd*>(GetParentFrame()))
        child->SetHelpId(m_savedHelpId);
}

BOOL CViewBlockEditor::OnPreparePrinting(CPrintInfo* info) { return DoPreparePrinting(info); }

void CViewBlockEditor::OnBeginPrinting(CDC* dc, CPrintInfo* info) { BeginDocumentPrinting(dc, info); }

void CViewBlockEditor::OnPrepareDC(CDC* dc, CPrintInfo* info)
{
    // Screen painting passes no print info and needs no page setup.
    if (info)
        PrepareDocumentPrintDC(dc, info);
}

void CViewBlockEditor::OnPrint(CDC* dc, CPrintInfo* info) { PrintDocumentPass(dc, info); }

void CViewBlockEditor::OnEndPrinting(CDC*, CPrintInfo*) { EndDocumentPrinting(); }

void CViewBlockEditor::OnDestroy()
{
    // Previews go first, since their close callback uses this view, and the placement is written
    // while the frame still exists. The base call must stay last.
    ClosePrintPreviewsOf(this);
    WriteFramePlacement(GetParentFrame());
    CView::OnDestroy();
}

// Both setters write the same single slot, so the last call before a view is created decides what
// it opens.
void SetPendingTextBlockNumber(unsigned number) { SetPendingViewTarget(int(number)); }

void SetPendingGraphicBlockNumber(unsigned number) { SetPendingViewTarget(int(number)); }
