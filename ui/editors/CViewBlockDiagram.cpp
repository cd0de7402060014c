/*
 * Shows the blocks of the project and the jumps between them as a diagram that can be zoomed, and
 * lets the user select, open, connect and print what it shows. The nodes and references live in a
 * BlockDiagram built from the project; the view measures it with a prepared device context, takes
 * its scroll size from the result and draws it. Mouse points are turned into logical coordinates
 * before hit tests, and press, move and release share one drag state. Update hints either refresh
 * part of the diagram or rebuild it. The print options borrow a plain pointer to the diagram,
 * which must be cleared before the diagram is replaced or destroyed.
 */
#include "ui/editors/CViewBlockDiagram.h"

#include "docmodel/DocPrintOptions.h"
#include "docmodel/ErrorRecord.h"
#include "platform/base/CodePage.h"
#include "platform/base/MessageBox.h"
#include "platform/base/Profile.h"
#include "platform/base/ResourceStrings.h"
#include "platform/ui/Frame.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MessageLoop.h"
#include "platform/ui/WaitCursor.h"
#include "platform/ui/WinApp.h"
#include "project/DBlock.h"
#include "project/DBlockContainer.h"
#include "project/DBlockDiagramSettings.h"
#include "project/DKey.h"
#include "project/DKeyContainer.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "strings/documentation.h"
#include "strings/shell.h"
#include "terminals/Hardware.h"
#include "terminals/Terminal.h"
#include "ui/dialogs/DocumentPrinting.h"
#include "ui/editors/BlockDiagram.h"
#include "ui/editors/BlockDiagramSettings.h"
#include "ui/editors/Toolboxes.h"
#include "ui/framework/FramePlacement.h"
#include "ui/framework/PrintingWindows.h"
#include "ui/shell/Accessors.h"
#include "ui/shell/CMainFrame.h"
#include "ui/shell/CZPMdiChildWnd.h"
#include "ui/shell/CZPWinApp.h"
#include "ui/shell/CZPWinDoc.h"
#include "ui/shell/ObjectEditor.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

IMPLEMENT_DYNCREATE(CViewBlockDiagram, CAnisotropicScrollView)

namespace {

enum : UINT {
    ID_BDIA_POINTER = 30113,
    ID_BDIA_BLOCK_JUMP = 30114,
    ID_BDIA_FKEY_JUMP = 30115,
    ID_BDIA_TOUCH_KEY_JUMP = 30116,
    ID_BDIA_GLOBAL_FKEY = 30117,
    ID_BDIA_ZOOM_IN = 30061,
    ID_BDIA_ZOOM_OUT = 30062,
    ID_BDIA_OPEN = 30119,
    ID_BDIA_HEADER = 30112,
    ID_BDIA_BLOCK_HEADER = 30019,
    ID_BDIA_SELECT_ALL = 30151,
    ID_BDIA_SETTINGS = 30153,
    ID_BDIA_TOOLBOX = 30120,
};

constexpr int kBlockDiagramTipLength = 79;
constexpr UINT kBlockDiagramDeleteKey = 46;
// Measured in logical units, since both points compared are logical; how many pixels that is
// depends on the zoom.
constexpr int kBlockDiagramClickDistance = 3;
constexpr int kBlockDiagramArrowLength = 10;
constexpr int kBlockDiagramArrowAngle = 30;
constexpr int kBlockDiagramPendingHides = 10;

int blockDiagramToolTipsOn()
{
    CMainFrame* frame = GetMainFrame();
    return frame && frame->m_ShowToolTips ? 1 : 0;
}

bool blockDiagramFar(CPoint a, CPoint b)
{
    // Reaching the distance on one axis is enough: from (10,10) to (12,12) is still a click, to
    // (13,10) is a drag.
    return std::abs(a.x - b.x) >= kBlockDiagramClickDistance || std::abs(a.y - b.y) >= kBlockDiagramClickDistance;
}

Terminal* blockDiagramTerminal(DProject* project) { return project ? project->GetTerminal() : nullptr; }

CString blockDiagramKindName(const DBlock* block, bool capital)
{
    // The block must not be null; callers test m_block first, because the two root nodes carry
    // none.
    if (block->IsSystemBlock())
        return capital ? "System block" : "system block";
    if (block->IsGraphicBlock())
        return capital ? "Graphic block" : "graphic block";
    if (block->IsTextBlock())
        return capital ? "Text block" : "text block";
    return capital ? "Unknown block" : "unknown block";
}

// " from "/" to " and the block: "graphic block 5 (PUMPS)".
CString blockDiagramEnd(const BlockNode* node)
{
    // The label is kept in the OEM code page and converted for display. An empty one leaves the
    // brackets out, as in "text block 7".
    CString name = node->m_label.IsEmpty() ? CString() : OemToAnsi(node->m_label.c_str());
    CString text = FormatString("%s %u", blockDiagramKindName(node->m_block, false).c_str(), node->m_number);
    if (!name.IsEmpty())
        text += FormatString(" (%s)", name.c_str());
    return text;
}

// A block node of a text or graphic block.
bool blockDiagramEditable(const BlockNode* node)
{
    // Accepts null, so the result of a hit test can be passed straight in.
    return node && node->m_block && (node->m_block->IsGraphicBlock() || node->m_block->IsTextBlock());
}

int blockDiagramGlobalKeyCount(Terminal* terminal)
{
    TFKey* keys = terminal ? terminal->GetFunctionKeys() : nullptr;
    return keys ? keys->GetCount() : 0;
}

} // namespace

BOOL OpenBlockDiagramView() { return OpenViewOfKind(VIEW_BLOCK_DIAGRAM, 0, RUNTIME_CLASS(CViewBlockDiagram)); }

CViewBlockDiagram::CViewBlockDiagram()
{
    // ClientToLogical calculates with the same kUnitsPerCm, so the mapping of the base class and
    // the hit tests agree only while both use this value.
    m_nUnitsPerCm = kUnitsPerCm;
    installCommands();
    installEditCommands();
}

// Repeats what OnDestroy does, so that the print options keep no dangling pointer when m_diagram
// is freed here. When both pointers are already null the assignment changes nothing.
CViewBlockDiagram::~CViewBlockDiagram()
{
    // The documentation printer lets go of the diagram with the view.
    if (DMain* main = GetMain(); main && main->GetPrintOptions().viewDiagram == m_diagram.get())
        main->GetPrintOptions().viewDiagram = nullptr;
}

CString CViewBlockDiagram::GetViewTitle() const { return LoadResString(IDS_BLOCK_MANAGER); }

// ----- commands

void CViewBlockDiagram::installCommands()
{
    const std::pair<UINT, int> modes[] = {{ID_BDIA_POINTER, ModePointer},
                                          {ID_BDIA_BLOCK_JUMP, ModeBlockJump},
                                          {ID_BDIA_FKEY_JUMP, ModeFunctionKeyJump},
                                          {ID_BDIA_TOUCH_KEY_JUMP, ModeTouchKeyJump},
                                          {ID_BDIA_GLOBAL_FKEY, ModeGlobalFunctionKey}};
    for (auto [id, mode] : modes) {
        // The mode is copied into the handler: it runs long after the loop has ended, and a
        // structured binding cannot be captured by its plain name before C++20.
        OnCommand(id, [this, mode = mode] { m_toolMode = mode; });
        OnUpdateCommand(id, [this, mode = mode](CCmdUI& ui) {
            Terminal* terminal = blockDiagramTerminal(m_project);
            bool enabled = true;
            // A jump tool is offered only if the terminal has an encoder for its kind of object.
            // The pointer matches none of these tests and stays enabled even without a project.
            if (mode == ModeBlockJump)
                enabled = terminal && terminal->GetEncoder(kKindTxJump);
            else if (mode == ModeFunctionKeyJump || mode == ModeGlobalFunctionKey)
                enabled = terminal && terminal->GetEncoder(kKindKey);
            else if (mode == ModeTouchKeyJump)
                enabled = terminal && terminal->GetEncoder(kKindGrTouchKey);
            ui.Enable(enabled);
            ui.SetCheck(m_toolMode == mode ? 1 : 0);
        });
    }
    OnCommand(ID_BDIA_ZOOM_IN, [this] { ZoomIn(); });
    OnUpdateCommand(ID_BDIA_ZOOM_IN, [this](CCmdUI& ui) { ui.Enable(GetZoom() < kMaxZoom); });
    OnCommand(ID_BDIA_ZOOM_OUT, [this] { ZoomOut(); });
    OnUpdateCommand(ID_BDIA_ZOOM_OUT, [this](CCmdUI& ui) { ui.Enable(GetZoom() > kMinZoom); });
    OnCommand(ID_BDIA_OPEN, [this] { OpenSelection(); });
    OnUpdateCommand(ID_BDIA_OPEN, [this](CCmdUI& ui) { ui.Enable(CanOpen()); });
    // Two command numbers share one action. The handler looks up the selected node again, so it
    // does nothing if the selection has changed since the command was enabled.
    for (UINT id : {ID_BDIA_HEADER, ID_BDIA_BLOCK_HEADER}) {
        OnCommand(id, [this] {
            if (BlockNode* node = GetSingleSelectedNode())
                EditBlockHeader(node->m_number);
        });
        OnUpdateCommand(id, [this](CCmdUI& ui) { ui.Enable(GetSingleSelectedNode() != nullptr); });
    }
    OnCommand(ID_BDIA_SELECT_ALL, [this] { SelectAll(); });
    OnUpdateCommand(ID_BDIA_SELECT_ALL, [this](CCmdUI& ui) {
        ui.Enable(m_diagram && (!m_diagram->m_nodes.empty() || !m_diagram->m_references.empty()));
    });
    OnCommand(ID_BDIA_SETTINGS, [this] { EditSettings(); });
    OnCommand(ID_BDIA_TOOLBOX, [] {
        CMainFrame* frame = GetMainFrame();
        if (!frame)
            return;
        frame->m_ShowDiagramPalette = frame->m_ShowDiagramPalette ? 0 : 1;
        // Switching the palette on calls RestoreToolboxes a fixed ten times; switching it off
        // leaves the hidden state alone.
        if (frame->m_ShowDiagramPalette)
            for (int i = 0; i < kBlockDiagramPendingHides; ++i)
                RestoreToolboxes();
        // The flag is flipped in either case, but the toolboxes are brought up to date only when
        // they are not hidden.
        if (!AreToolboxesHidden())
            UpdateToolboxes();
    });
    OnUpdateCommand(ID_BDIA_TOOLBOX, [](CCmdUI& ui) {
        CMainFrame* frame = GetMainFrame();
        ui.SetCheck(frame && frame->m_ShowDiagramPalette ? 1 : 0);
    });
    OnCommand(ID_FILE_PRINT, [this] { OnFilePrint(); });
    OnCommand(ID_FILE_PRINT_DIRECT, [this] { OnFilePrintDirect(); });
    OnCommand(ID_FILE_PRINT_PREVIEW, [this] { OnFilePrintPreview(); });
}

// ----- life

void CViewBlockDiagram::OnInitialUpdate()
{
    CWaitCursor wait;
    CAnisotropicScrollView::OnInitialUpdate();
    // The initial update can run more than once for the same window, so the tip window is created
    // only the first time.
    if (!m_tip.IsWindow() && m_tip.Create(this))
        m_tip.Activate(blockDiagramToolTipsOn());
    // The window is made before its project is read from the file: each
    // initial update shows the project as it is now.
    auto* doc = dynamic_cast<CZPWinDoc*>(GetDocument());
    // The document's project comes first and the global one is the fallback. The result may be
    // null, which the rest of the class has to tolerate.
    m_project = doc ? doc->GetProject() : GetProject();
    // A repeated initial update must not carry over a half finished drag or a tip item of the
    // previous diagram.
    m_toolMode = ModePointer;
    m_dragState = DragNone;
    m_buttonDown = false;
    m_lastTipItem = nullptr;
    const DBlockDiagramSettings* settings = m_project ? m_project->GetBlockDiagramSettings() : nullptr;
    const int scale = settings ? int(settings->m_Scale.GetValue()) : 100;
    // A stored scale outside the limits is pulled to the nearest one; without settings the view
    // opens at 100.
    m_nZoom = std::clamp(scale, int(kMinZoom), int(kMaxZoom));
    // Needs m_project and m_nZoom set above: the diagram is built from the one and measured at the
    // other.
    rebuild();
    setHelpId(kHelpId);
    applyPlacement();
}

void CViewBlockDiagram::applyPlacement()
{
    CFrameWnd* frame = GetParentFrame();
    if (!frame)
        return;
    // The title is brought up to date first because it is the key under which the placement is
    // looked up below.
    frame->OnUpdateFrameTitle(TRUE);
    const CString value = GetProfileString("Position", frame->GetWindowText().c_str(), "");
    // The order is show command, minimised x and y, maximised x and y, then left, top, right and
    // bottom of the normal window. "1,-1,-1,-1,-1,20,30,620,430" gives show command 1 and the
    // rectangle from (20,30) to (620,430).
    int v[9] = {};
    // All nine numbers must be read; a shorter or damaged entry is treated like a missing one.
    if (value.IsEmpty() || std::sscanf(value.c_str(), "%d,%d,%d,%d,%d,%d,%d,%d,%d", &v[0], &v[1], &v[2], &v[3], &v[4],
                                       &v[5], &v[6], &v[7], &v[8]) != 9) {
        // Nothing stored: the view has no size of its own to give its
        // frame, which takes three quarters of the main window's client
        // area, as a default placement would give it.
        auto* main = dynamic_cast<CMDIFrameWnd*>(frame->GetParentFrame());
        // Without an MDI main window the rectangle stays empty and the frame keeps its size. A
        // client area of 1200 by 800 gives a frame of 900 by 600.
        const CRect room = main ? main->GetMDIClientRect() : CRect();
        if (room.Width() > 0 && room.Height() > 0)
            frame->MoveWindow(0, 0, room.Width() * 3 / 4, room.Height() * 3 / 4);
        return;
    }
    WINDOWPLACEMENT placement{};
    // A window closed minimised comes back restored.
    placement.showCmd = UINT(v[0] == SW_SHOWMINIMIZED ? SW_RESTORE : v[0]);
    // The minimised and maximised positions are the system's own here.
    placement.rcNormalPosition = CRect(v[5], v[6], v[7], v[8]);
    frame->SetWindowPlacement(&placement);
}

void CViewBlockDiagram::setHelpId(UINT id)
{
    if (auto* child = dynamic_cast<CZPMdiChildWnd*>(GetParentFrame()))
        child->SetHelpId(id);
}

void CViewBlockDiagram::OnDestroy()
{
    // Previews are closed first because their closing callback captures this view. The placement
    // is written next, while the frame can still be asked for it, and the base class comes last.
    ClosePrintPreviewsOf(this);
    WriteFramePlacement(GetParentFrame());
    if (DMain* main = GetMain(); main && main->GetPrintOptions().viewDiagram == m_diagram.get())
        main->GetPrintOptions().viewDiagram = nullptr;
    CAnisotropicScrollView::OnDestroy();
}

void CViewBlockDiagram::rebuild()
{
    // Must run before the assignment below, which frees the old diagram and would leave the print
    // options pointing at it.
    if (DMain* main = GetMain(); main && main->GetPrintOptions().viewDiagram == m_diagram.get())
        main->GetPrintOptions().viewDiagram = nullptr;
    // This points to a node or reference owned by the old diagram, so it must not outlive it.
    m_lastTipItem = nullptr;
    m_diagram = std::make_unique<BlockDiagram>(m_project);
    measure();
}

void CViewBlockDiagram::measure()
{
    if (!m_diagram)
        return;
    // Measuring uses a device context prepared like the one for drawing, so the sizes fit the
    // current zoom. The scroll range depends on the measured sizes and therefore follows.
    CClientDC dc(this);
    OnPrepareDC(&dc);
    m_diagram->Measure(&dc);
    UpdateScrollSizes();
}

void CViewBlockDiagram::relayout()
{
    // The diagram object is kept, so the selection flags in its nodes and references survive a
    // zoom step.
    measure();
    Invalidate();
}

void CViewBlockDiagram::UpdateScrollSizes()
{
    if (!m_diagram)
        return;
    const BlockDiagram& d = *m_diagram;
    // Half the gap between columns is the left margin, and levels count from zero. With a pitch of
    // 300, a node width of 200 and a deepest level of 2 the width is 50 + 300 * 3 = 950.
    const int width = (d.m_columnPitch - d.m_nodeWidth) / 2 + d.m_columnPitch * int(d.m_deepest + 1);
    // One more node height is left below the rows: 4 rows at a pitch of 100 with nodes 60 high
    // give 460.
    const int height = int(d.m_rowCount) * d.m_rowPitch + d.m_nodeHeight;
    SetDocSize(width, height);
    RecalcExtents();
}

// ----- zoom

void CViewBlockDiagram::ZoomIn()
{
    if (m_nZoom < kMaxZoom) {
        // Rounds down to a multiple of 20 and adds one step, so 100 and 110 both go to 120; the
        // upper limit caps the result.
        m_nZoom = std::min(m_nZoom / 20 * 20 + 20, int(kMaxZoom));
        relayout();
    }
    storeZoom();
}

void CViewBlockDiagram::ZoomOut()
{
    if (m_nZoom > kMinZoom) {
        // Rounds down to a multiple of 20 before taking one step off, so 100 and 110 both go to
        // 80, but never below the lower limit.
        m_nZoom = std::max(m_nZoom / 20 * 20 - 20, int(kMinZoom));
        relayout();
    }
    storeZoom();
}

void CViewBlockDiagram::storeZoom()
{
    // OnInitialUpdate reads this value back, so the view opens again at the zoom last used. The
    // document is marked modified because the scale belongs to the project.
    if (DBlockDiagramSettings* settings = m_project ? m_project->GetBlockDiagramSettings() : nullptr)
        settings->m_Scale.SetValue(unsigned(m_nZoom));
    SetDocModified(1);
}

// ----- coordinates

CPoint CViewBlockDiagram::ClientToLogical(CPoint client)
{
    CClientDC dc(this);
    OnPrepareDC(&dc);
    // The viewport origin carries the scroll offset; taking it off makes the point relative to the
    // start of the diagram. The formula relies on a window origin of zero.
    CPoint origin = dc.GetViewportOrg();
    CSize unit(kUnitsPerCm, kUnitsPerCm);
    // Converting one centimetre of logical units yields the pixels per centimetre at this zoom. At
    // 50 pixels per centimetre, a point 25 pixels from the origin becomes half of kUnitsPerCm.
    dc.LPtoDP(&unit);
    // A very small scale could round to zero pixels, and these values are divisors below.
    const int ux = std::max(1, int(unit.cx));
    const int uy = std::max(1, int(unit.cy));
    // Rounds towards minus infinity, so points left of or above the origin do not collapse onto
    // zero: -1 / 4 gives -1 and -5 / 4 gives -2, where plain division gives 0 and -1. The divisor
    // must be positive.
    auto floorDiv = [](long long a, long long b) { return int(a >= 0 ? a / b : -((-a + b - 1) / b)); };
    // The product is formed in 64 bits so that a large offset times the units cannot overflow
    // before the division.
    return CPoint(floorDiv(static_cast<long long>(client.x - origin.x) * kUnitsPerCm, ux),
                  floorDiv(static_cast<long long>(client.y - origin.y) * kUnitsPerCm, uy));
}

CPoint CViewBlockDiagram::LogicalToClient(CPoint logical)
{
    CClientDC dc(this);
    OnPrepareDC(&dc);
    dc.LPtoDP(&logical);
    return logical;
}

// ----- drawing

BOOL CViewBlockDiagram::OnEraseBkgnd(CDC* dc)
{
    CRect client;
    GetClientRect(client);
    // Stands in for the diagram's own brush until a diagram exists.
    CBrush face;
    face.CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
    dc->FillRect(client, m_diagram ? &m_diagram->m_faceBrush : &face);
    // Tells Windows that the background is done, so it does not erase it again.
    return TRUE;
}

void CViewBlockDiagram::OnDraw(CDC* dc)
{
    if (!m_diagram)
        return;
    if (!dc->IsPrinting()) {
        // The etched frame around the diagram area.
        const CSize size = GetDocSize();
        const int e = size.cx;
        const int d = size.cy;
        CPen shadow;
        shadow.CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
        CPen white;
        white.CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
        CPen* old = dc->SelectObject(&shadow);
        // Shadow lines run at 6 on the left and top and at e + 1 and d + 1 on the right and
        // bottom; the white ones run at 4 and at e - 1 and d - 1. Dark inside at one corner and
        // outside at the other makes the groove.
        dc->MoveTo(6, d - 1);
        dc->LineTo(6, 6);
        dc->LineTo(e - 1, 6);
        dc->MoveTo(5, d + 1);
        dc->LineTo(e + 1, d + 1);
        dc->LineTo(e + 1, 5);
        dc->SelectObject(&white);
        dc->MoveTo(4, d);
        dc->LineTo(4, 4);
        dc->LineTo(e, 4);
        dc->MoveTo(6, d - 1);
        dc->LineTo(e - 1, d - 1);
        dc->LineTo(e - 1, 6);
        // The old pen goes back before the local pens are destroyed, because GDI cannot delete a
        // pen that is still selected.
        dc->SelectObject(old);
    }
    m_diagram->Draw(dc);
    // Drawn after the diagram so that the selection marks lie on top of the boxes and arrows.
    m_diagram->DrawSelection(dc);
    if (dc->IsPrinting() || !m_buttonDown)
        return;
    // The feedback of a drag: the rubber arrow or the rubber band.
    CPen black;
    black.CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    CPen* old = dc->SelectObject(&black);
    if (m_dragState == DragConnect) {
        m_diagram->DrawArrowSegment(dc, m_downPoint, m_lastPoint, kBlockDiagramArrowLength, kBlockDiagramArrowAngle);
    } else if (m_dragState == DragRubberBand) {
        // The drag may go in any direction, so the corners are sorted first. The band is drawn as
        // five points of line, which leaves its inside unfilled.
        const int left = std::min(m_downPoint.x, m_lastPoint.x);
        const int right = std::max(m_downPoint.x, m_lastPoint.x);
        const int top = std::min(m_downPoint.y, m_lastPoint.y);
        const int bottom = std::max(m_downPoint.y, m_lastPoint.y);
        dc->MoveTo(left, top);
        dc->LineTo(right, top);
        dc->LineTo(right, bottom);
        dc->LineTo(left, bottom);
        dc->LineTo(left, top);
    }
    dc->SelectObject(old);
}

// ----- hints

void CViewBlockDiagram::OnUpdate(CView* sender, LPARAM hint, CObject* hintObject)
{
    if (!m_diagram)
        return;
    auto* number = dynamic_cast<BlockNumberHint*>(hintObject);
    // Stays true for hints that change the diagram, which then reach the common measuring and
    // repainting at the end. Cases that change nothing return at once or set it to false.
    bool handled = true;
    switch (int(hint)) {
    case HINT_BLOCK_CREATED:
        if (!number)
            return;
        m_diagram->AddBlock(number->GetNo());
        break;
    case HINT_BLOCK_REPLACED:
    // These two hints may carry either a block number or the block itself; with neither there is
    // nothing to refresh.
    case HINT_BLOCK_PROPERTIES: {
        unsigned no = 0;
        if (number)
            no = number->GetNo();
        else if (auto* block = dynamic_cast<DBlock*>(hintObject))
            no = block->GetNo();
        else
            return;
        if (!m_diagram->RefreshBlock(no))
            return;
        break;
    }
    case HINT_BLOCK_DELETING:
        if (!number)
            return;
        m_diagram->RemoveBlock(number->GetNo());
        break;
    case HINT_REFRESH:
        // A refresh sent by this view itself is ignored, so it does not throw away its own
        // diagram.
        if (sender == this)
            return;
        rebuild();
        break;
    case HINT_GRID_CHANGED: {
        auto* editor = dynamic_cast<ProjectView*>(sender);
        const int target = editor ? editor->GetViewTarget() : -1;
        // A sending editor names its block through its view target, and just that block is
        // refreshed. Without such a sender the changed block is unknown and the whole diagram is
        // built anew.
        if (sender && editor) {
            if (!m_diagram->RefreshBlock(unsigned(target)))
                return;
        } else {
            rebuild();
        }
        break;
    }
    case HINT_DIAGRAM_CHANGED_1:
    case HINT_DIAGRAM_CHANGED_2:
    case HINT_DIAGRAM_CHANGED_3: {
        auto* key = dynamic_cast<DKey*>(hintObject);
        if (!key)
            return;
        // A key of a block's own list, or of the global list.
        bool local = false;
        DBlockContainer* blocks = m_project ? m_project->GetBlockContainer() : nullptr;
        // The key is looked for by address in the local list of each block. The first match
        // refreshes that block and ends both loops; a key found in none of them is taken as a
        // global one.
        if (blocks) {
            POSITION p;
            for (DBase* b = blocks->GetFirst(p); b && !local; b = blocks->GetNext(p)) {
                auto* block = dynamic_cast<DBlock*>(b);
                DKeyContainer* keys = block ? block->GetLocalKeys() : nullptr;
                POSITION k;
                for (DBase* each = keys ? keys->GetFirst(k) : nullptr; each && !local; each = keys->GetNext(k))
                    if (each == key) {
                        m_diagram->RefreshBlock(block->GetNo());
                        local = true;
                    }
            }
        }
        if (!local)
            m_diagram->RefreshGlobalKeys();
        break;
    }
    case HINT_TOOL_TIPS:
        if (m_tip.IsWindow())
            m_tip.Activate(blockDiagramToolTipsOn());
        // Switching tips on or off leaves the layout as it is, so no measuring or repainting
        // follows.
        handled = false;
        break;
    default:
        handled = false;
        break;
    }
    if (!handled)
        return;
    // The refresh may have replaced the item whose tip was last shown, so the pointer is dropped
    // before the next mouse move compares with it.
    m_lastTipItem = nullptr;
    measure();
    Invalidate();
}

// ----- selection

BlockNode* CViewBlockDiagram::GetSingleSelectedNode() const
{
    if (!m_diagram)
        return nullptr;
    BlockNode* found = nullptr;
    int count = 0;
    for (const auto& n : m_diagram->m_nodes) {
        if (!n->m_selected)
            continue;
        found = n.get();
        // A second selected node settles the answer, so the search ends there.
        if (++count == 2)
            break;
    }
    // Two selected nodes yield null, and so does a single root node, since it has no block whose
    // header could be edited.
    return count == 1 && found->m_block ? found : nullptr;
}

void CViewBlockDiagram::ClearSelection()
{
    if (!m_diagram)
        return;
    for (const auto& n : m_diagram->m_nodes)
        n->m_selected = false;
    for (const auto& r : m_diagram->m_references)
        r->m_selected = false;
    Invalidate();
}

void CViewBlockDiagram::SelectAll()
{
    if (!m_diagram)
        return;
    // Assigning the flag instead of setting it also deselects nodes that are not visible, so no
    // command acts on something the user cannot see.
    for (const auto& n : m_diagram->m_nodes)
        n->m_selected = n->m_visible;
    for (const auto& r : m_diagram->m_references)
        r->m_selected = r->m_visited;
    Invalidate();
}

// ----- the mouse

LRESULT CViewBlockDiagram::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The coordinates are signed 16 bit values. While the mouse is captured it can be left of or
    // above the window: 0xFFF6 must become -10, not 65526.
    const CPoint point(int(short(lParam & 0xFFFF)), int(short((lParam >> 16) & 0xFFFF)));
    switch (message) {
    case WM_MOUSEMOVE: {
        // The base class sees the move first, then the view's own handler runs; the result of the
        // base class is passed on.
        const LRESULT result = CAnisotropicScrollView::WindowProc(message, wParam, lParam);
        OnMouseMove(UINT(wParam), point);
        return result;
    }
    case WM_RBUTTONDOWN:
        OnRButtonDown(UINT(wParam), point);
        return 0;
    // The menu is already shown on the press. Passing the release on would let the default
    // handling of Windows produce a context menu message as well.
    case WM_RBUTTONUP:
    case WM_KEYUP:
    case WM_CHAR:
        return 0;
    default:
        return CAnisotropicScrollView::WindowProc(message, wParam, lParam);
    }
}

void CViewBlockDiagram::OnLButtonDown(UINT, CPoint point)
{
    if (!m_diagram)
        return;
    const CPoint logical = ClientToLogical(point);
    // A click on an expand box is used up here. Without capture and with m_buttonDown still false,
    // the release that follows does nothing.
    if (BlockNode* box = m_diagram->ExpandBoxAt(logical)) {
        box->m_expanded = !box->m_expanded;
        // Nodes are placed before the arrows are routed between them, and the scroll range is
        // taken from the new layout.
        m_diagram->PlaceNodes();
        m_diagram->RouteAll();
        Invalidate();
        UpdateScrollSizes();
        return;
    }
    // With the capture set, moves and the release arrive even outside the window, which scrolling
    // during a drag depends on.
    SetCapture();
    m_buttonDown = true;
    m_downPoint = logical;
    // Both points start equal, so a release without any move counts as a click.
    m_lastPoint = logical;
}

void CViewBlockDiagram::OnMouseMove(UINT flags, CPoint point)
{
    (void)flags;
    m_tipPoint = point;
    // 1. The tip of what lies under the cursor.
    if (m_tip.IsWindow()) {
        CFrameWnd* frame = GetParentFrame();
        // Tips show only while the option is on and this window is the active child.
        if (blockDiagramToolTipsOn() && frame && GetActiveChildFrame() == frame) {
            CObject* item = nullptr;
            const CString text = GetTipText(ClientToLogical(point), item);
            // Moving to another item withdraws the tip first, so that it is asked for again with
            // the new text and does not linger with the old one.
            if (item != m_lastTipItem || text.IsEmpty())
                m_tip.SetTipWanted(0);
            if (!text.IsEmpty()) {
                m_lastTipItem = item;
                m_tip.SetTipWanted(1);
            } else {
                m_lastTipItem = nullptr;
            }
        } else {
            m_tip.SetTipWanted(0);
        }
    }
    if (!m_buttonDown || !m_diagram)
        return;
    // 2. Where the drag stands now.
    const CPoint logical = ClientToLogical(point);
    m_lastPoint = logical;
    // 3. A drag starts.
    if (m_dragState == DragNone) {
        // What kind of drag it becomes depends on the node under the press point, not on the one
        // under the cursor now.
        BlockNode* node = m_diagram->NodeAt(m_downPoint);
        const bool globalNode = node && node == m_diagram->m_globalNode;
        // With a jump tool the drag begins on the first move, without a minimum distance.
        // OnLButtonUp checks the distance, so a tiny movement still ends as a click.
        if (m_toolMode != ModePointer) {
            Terminal* terminal = blockDiagramTerminal(m_project);
            bool start = false;
            if (globalNode)
                start = m_toolMode == ModeFunctionKeyJump;
            else if (blockDiagramEditable(node)) {
                const bool graphic = node->m_block->IsGraphicBlock() != 0;
                switch (m_toolMode) {
                case ModeFunctionKeyJump:
                    start = true;
                    break;
                case ModeTouchKeyJump:
                    start = graphic;
                    break;
                // The encoder asked for depends on the kind of the source block, because graphic
                // and text blocks have different jump objects.
                case ModeBlockJump:
                    start = terminal && terminal->GetEncoder(graphic ? kKindGrJump : kKindTxJump);
                    break;
                default:
                    break;
                }
            }
            if (start)
                m_dragState = DragConnect;
        } else if (blockDiagramFar(logical, m_downPoint)) {
            // With the pointer, a drag from empty ground opens a rubber band and one from a block
            // or the global root draws an arrow. The root for unreferenced blocks starts neither.
            if (!node)
                m_dragState = DragRubberBand;
            else if (node->m_block || globalNode)
                m_dragState = DragConnect;
        }
    }
    if (m_dragState != DragNone)
        Invalidate(FALSE);
    // 4. Beyond the window the view scrolls towards the cursor.
    CRect client;
    GetClientRect(client);
    if (m_dragState != DragNone &&
        !(point.x >= client.left && point.x < client.right && point.y >= client.top && point.y < client.bottom)) {
        // Scrolling moves one line step for each mouse message received outside the window, since
        // no timer drives it. A step of at least 1 makes sure it moves at all.
        const CPoint pos = GetScrollPosition();
        const CSize step = GetLineStep();
        const int dx = point.x < client.left     ? -std::max(1, int(step.cx))
                       : point.x >= client.right ? std::max(1, int(step.cx))
                                                 : 0;
        const int dy = point.y < client.top       ? -std::max(1, int(step.cy))
                       : point.y >= client.bottom ? std::max(1, int(step.cy))
                                                  : 0;
        ScrollTo(pos.x + dx, pos.y + dy, dx != 0, dy != 0);
    }
}

void CViewBlockDiagram::clearFeedback()
{
    if (m_dragState != DragNone)
        Invalidate(FALSE);
    m_dragState = DragNone;
}

void CViewBlockDiagram::OnLButtonUp(UINT, CPoint point)
{
    // Ignores a release whose press was used up by an expand box or happened elsewhere.
    if (!m_buttonDown)
        return;
    ReleaseCapture();
    m_buttonDown = false;
    if (!m_diagram)
        return;
    const CPoint logical = ClientToLogical(point);
    // The drag state is read before clearFeedback resets it. A drag that comes back to its start
    // is a click: pressed at (100,100) and released at (102,101), it selects instead of
    // connecting.
    const int state = blockDiagramFar(logical, m_downPoint) ? m_dragState : DragNone;
    clearFeedback();
    if (state == DragConnect) {
        BlockNode* source = m_diagram->NodeAt(m_downPoint);
        BlockNode* target = m_diagram->NodeAt(logical);
        // The global root has no block, so it must be let through separately, and only with the
        // two tools that can start an arrow there.
        const bool globalSource = source && source == m_diagram->m_globalNode &&
                                  (m_toolMode == ModePointer || m_toolMode == ModeFunctionKeyJump);
        if (source && (source->m_block || globalSource))
            Connect(source, target);
        return;
    }
    if (state == DragRubberBand) {
        // The corners are sorted so that the rectangle is valid whichever way the band was drawn.
        CRect band(std::min(m_downPoint.x, logical.x), std::min(m_downPoint.y, logical.y),
                   std::max(m_downPoint.x, logical.x), std::max(m_downPoint.y, logical.y));
        // The band replaces the earlier selection and does not add to it.
        ClearSelection();
        for (const auto& n : m_diagram->m_nodes)
            if (n->m_visible && n->IsInsideRect(band))
                n->m_selected = true;
        for (const auto& r : m_diagram->m_references)
            if (r->m_visited && r->IsInsideRect(band))
                r->m_selected = true;
        Invalidate();
        return;
    }
    // A click: what lies under both ends and is not selected yet becomes
    // the selection; a click on a selected box clears it.
    BlockNode* node = m_diagram->NodeAt(m_downPoint);
    BlockReference* reference = nullptr;
    // The press and the release must hit the same node. If the node drops out here, a reference at
    // the same place still gets its chance below.
    if (node && (node->m_selected || m_diagram->NodeAt(logical) != node))
        node = nullptr;
    if (!node) {
        reference = m_diagram->ReferenceAt(m_downPoint);
        if (reference && (reference->m_selected || m_diagram->ReferenceAt(logical) != reference))
            reference = nullptr;
    }
    // Comes after the tests above, which read the selection flags that this clears.
    ClearSelection();
    if (node)
        node->m_selected = true;
    else if (reference)
        reference->m_selected = true;
}

void CViewBlockDiagram::OnLButtonDblClk(UINT, CPoint point)
{
    if (!m_diagram)
        return;
    const CPoint logical = ClientToLogical(point);
    // The first press of the double click has already toggled the box. Leaving here keeps the
    // second from also opening the block underneath.
    if (m_diagram->ExpandBoxAt(logical))
        return;
    BlockNode* node = m_diagram->NodeAt(logical);
    if (!node)
        return;
    if (node == m_diagram->m_globalNode) {
        Terminal* terminal = blockDiagramTerminal(m_project);
        if (terminal && terminal->GetFunctionKeys())
            OpenFunctionKeyView();
        return;
    }
    // Of the nodes still possible here, one without a block has nothing to open.
    if (!node->m_block)
        return;
    // A system block opens its header for editing, while graphic and text blocks open in their own
    // editors.
    if (node->m_block->IsSystemBlock())
        EditBlockHeader(node->m_number);
    else if (node->m_block->IsGraphicBlock())
        OpenGraphicBlockView(node->m_number);
    else if (node->m_block->IsTextBlock())
        OpenTextBlockView(node->m_number);
}

void CViewBlockDiagram::OnRButtonDown(UINT flags, CPoint point)
{
    // A left drag still in progress is finished first, so that its capture and feedback do not
    // stay behind while the menu is open.
    if (m_buttonDown)
        OnLButtonUp(flags, point);
    if (!m_diagram)
        return;
    auto* frame = dynamic_cast<CMDIChildWnd*>(GetParentFrame());
    // WindowProc keeps this message from the base class, so the window has to be activated here
    // before the menu appears.
    if (frame)
        if (CMDIFrameWnd* main = frame->GetMDIFrame(); main && main->MDIGetActive() != frame)
            main->MDIActivate(frame);
    const CPoint logical = ClientToLogical(point);
    // The value is the position of the submenu inside the context menu resource, so the order
    // there must match these constants.
    int sub = MenuGlobal;
    if (BlockNode* node = m_diagram->NodeAt(logical)) {
        // A right click on a box that is already selected keeps the whole selection, so the menu
        // can act on several boxes.
        if (!node->m_selected) {
            ClearSelection();
            node->m_selected = true;
        }
        sub = MenuBlock;
    } else if (BlockReference* reference = m_diagram->ReferenceAt(logical)) {
        if (!reference->m_selected) {
            ClearSelection();
            reference->m_selected = true;
        }
        sub = MenuReference;
    }
    // Paints the new selection now, because the menu runs its own loop and would otherwise open
    // over the old picture.
    UpdateWindow();
    CMenu menu;
    if (!menu.LoadMenu(IDR_CONTEXT_MENU))
        return;
    // The submenu belongs to the menu loaded above, which must stay alive until tracking has
    // ended.
    CMenu* popup = menu.GetSubMenu(sub);
    CPoint screen = point;
    ClientToScreen(screen);
    if (popup)
        TrackPopupMenu(popup, screen, GetMainFrame());
}

void CViewBlockDiagram::OnKeyDown(UINT key, UINT, UINT)
{
    // GetKeyState is negative while a key is held, so this lets Delete through only without Ctrl.
    // It is sent as a command and so takes the same path as one chosen from a menu.
    if (key == kBlockDiagramDeleteKey && GetKeyState(VK_CONTROL) >= 0)
        SendMessage(WM_COMMAND, ID_DELETE);
}

// ----- tool tips

CString CViewBlockDiagram::GetNodeText(const BlockNode* node)
{
    const BlockDiagram* d = node->m_diagram;
    // The two root nodes are recognised by address and have fixed texts; a block node reads like
    // "Graphic block 5 - PUMPS".
    if (node == d->m_globalNode)
        return "Root object for globally referenced blocks";
    if (node == d->m_unrefNode)
        return "Root object for unreferenced blocks";
    if (node->m_block)
        return FormatString("%s %u - %s", blockDiagramKindName(node->m_block, true).c_str(), node->m_number,
                            OemToAnsi(node->m_label.c_str()).c_str());
    return "A Block";
}

CString CViewBlockDiagram::GetReferenceText(const BlockReference* r)
{
    const bool fromGlobal = r->m_fromNode && r->m_fromNode == r->m_diagram->m_globalNode;
    // Gives 0 when the reference does not belong to a key, so the text can still be built.
    auto keyNo = [r] {
        auto* key = dynamic_cast<DKey*>(r->m_object);
        return key ? int(key->m_No.GetValue()) : 0;
    };
    CString text;
    switch (r->m_kind) {
    case 1:
        text = "Block jump";
        break;
    // Both kinds belong to function keys and differ only in the last words. A local jump on key 3
    // can read "Local F3 block jump from graphic block 5 (PUMPS) to text block 7".
    case 2:
    case 3:
        text = FormatString("%s F%d %s", fromGlobal ? "Global" : "Local", keyNo(),
                            r->m_kind == 2 ? "block jump" : "display I/O");
        break;
    case 4:
        text = "Touch key block jump";
        break;
    case 5:
        text = "Touch key display I/O";
        break;
    case 6:
        text = (r->m_object ? r->m_object->GetTypeName() : CString()) + " Event,";
        // An event returns at once, without the two ends that the other kinds add.
        return text;
    default:
        text = "Unknown reference";
        break;
    }
    // An end that is a root node has no block and is left out of the text.
    if (r->m_fromNode && r->m_fromNode->m_block)
        text += " from " + blockDiagramEnd(r->m_fromNode);
    if (r->m_toNode && r->m_toNode->m_block)
        text += " to " + blockDiagramEnd(r->m_toNode);
    return text;
}

CString CViewBlockDiagram::GetTipText(CPoint logical, CObject*& item) const
{
    // Cleared first so that the caller gets null when nothing is hit. OnMouseMove compares this
    // pointer to notice that the cursor has reached another item.
    item = nullptr;
    if (!m_diagram)
        return CString();
    // Boxes are tested before nodes and nodes before references, the same precedence a mouse click
    // follows.
    if (BlockNode* box = m_diagram->ExpandBoxAt(logical)) {
        item = box;
        return GetNodeText(box) + (box->m_expanded ? ". Click to contract sub blocks" : ". Click to expand sub blocks");
    }
    if (BlockNode* node = m_diagram->NodeAt(logical)) {
        item = node;
        return GetNodeText(node);
    }
    if (BlockReference* reference = m_diagram->ReferenceAt(logical)) {
        item = reference;
        return GetReferenceText(reference);
    }
    return CString();
}

BOOL CViewBlockDiagram::PreTranslateMessage(MSG* msg)
{
    // The tip has to see mouse messages before they are dispatched, since it times its appearance
    // from them.
    if (m_tip.IsWindow())
        m_tip.RelayEvent(msg);
    return CAnisotropicScrollView::PreTranslateMessage(msg);
}

BOOL CViewBlockDiagram::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (!header || header->code != TTN_GETDISPINFO)
        return CAnisotropicScrollView::OnNotify(wParam, lParam, result);
    auto* info = reinterpret_cast<NMTTDISPINFO*>(lParam);
    info->text.Empty();
    CObject* item = nullptr;
    // The request carries no position, so the place saved by the last mouse move is used. That is
    // why OnMouseMove stores m_tipPoint before anything else.
    const CString text = GetTipText(ClientToLogical(m_tipPoint), item);
    if (!text.IsEmpty()) {
        // Longer texts are cut to their first 79 characters; an empty one leaves the text cleared
        // above, so no tip appears.
        info->text = text.Left(kBlockDiagramTipLength);
        m_tip.SetTipBkColor(RGB(255, 255, 208));
    }
    if (result)
        *result = 0;
    return TRUE;
}

// ----- open

bool CViewBlockDiagram::CanOpen() const
{
    if (!m_diagram)
        return false;
    int nodes = 0;
    int references = 0;
    for (const auto& n : m_diagram->m_nodes)
        nodes += n->m_selected ? 1 : 0;
    for (const auto& r : m_diagram->m_references)
        references += r->m_selected ? 1 : 0;
    // Without a selected box exactly one reference must be selected: one arrow can be opened,
    // three cannot.
    if (nodes == 0 && references != 1)
        return false;
    // Only the first two selected boxes count.
    int seen = 0;
    for (const auto& n : m_diagram->m_nodes) {
        if (!n->m_selected)
            continue;
        if (blockDiagramEditable(n.get()))
            return true;
        // The global root can be opened only if the terminal has at least one function key to
        // show.
        if (n.get() == m_diagram->m_globalNode && blockDiagramGlobalKeyCount(blockDiagramTerminal(m_project)) > 0)
            return true;
        if (++seen == 2)
            break;
    }
    // Reached when neither of the boxes looked at could be opened. An arrow from the root of
    // unreferenced blocks does not count.
    for (const auto& r : m_diagram->m_references)
        if (r->m_selected && r->m_fromNode && r->m_fromNode != m_diagram->m_unrefNode)
            return true;
    return false;
}

void CViewBlockDiagram::OpenSelection()
{
    if (!m_diagram)
        return;
    bool opened = false;
    // Holds plain numbers and flags instead of node pointers, which would not survive a rebuild of
    // the diagram caused by an opened window.
    std::vector<std::pair<unsigned, bool>> blocks;
    bool global = false;
    for (const auto& n : m_diagram->m_nodes) {
        if (!n->m_selected)
            continue;
        if (blockDiagramEditable(n.get()))
            blocks.emplace_back(n->m_number, n->m_block->IsGraphicBlock() != 0);
        else if (n.get() == m_diagram->m_globalNode)
            global = true;
    }
    // Opening a window may change the diagram: the numbers are taken first.
    for (auto [number, graphic] : blocks) {
        (graphic ? OpenGraphicBlockView(number) : OpenTextBlockView(number));
        opened = true;
    }
    if (global) {
        Terminal* terminal = blockDiagramTerminal(m_project);
        // The call stands left of the "or" so that the key view is opened even when a block has
        // been opened already.
        if (terminal && terminal->GetFunctionKeys())
            opened = OpenFunctionKeyView() || opened;
    }
    if (opened)
        return;
    // Only when no box was opened does the first selected reference with an object get its editor.
    // The loop is left right after, because the editor may change the list it walks.
    for (const auto& r : m_diagram->m_references)
        if (r->m_selected && r->m_fromNode && r->m_object) {
            OpenObjectEditor(r->m_object, TRUE);
            return;
        }
}

// ----- printing

void CViewBlockDiagram::OnFilePrint()
{
    // Lives until the end of the function, so the toolboxes stay hidden for the whole print
    // command.
    ToolboxHideGuard hidden;
    if (DMain* main = GetMain())
        main->GetPrintOptions().viewDiagram = m_diagram.get();
    RunPrintCommand(this);
}

void CViewBlockDiagram::OnFilePrintDirect()
{
    ToolboxHideGuard hidden;
    // The pointer is not taken back after printing; rebuild, OnDestroy and the destructor clear it
    // before the diagram goes away.
    if (DMain* main = GetMain())
        main->GetPrintOptions().viewDiagram = m_diagram.get();
    RunViewPrintDirect(this);
}

void CViewBlockDiagram::OnFilePrintPreview()
{
    // A held guard means that a preview of this view is still open, so a second one is refused.
    if (m_previewHide)
        return;
    auto* child = dynamic_cast<CZPMdiChildWnd*>(GetParentFrame());
    // Must be read before the preview's own help number is set below, or there would be nothing to
    // go back to.
    m_savedHelpId = child ? child->GetHelpId() : kHelpId;
    // If the preview fails, this local pointer is the only owner and the guard ends on return. On
    // success m_previewHide shares it and keeps it until the preview closes.
    auto hidden = std::make_shared<ToolboxHideGuard>();
    if (DMain* main = GetMain())
        main->GetPrintOptions().viewDiagram = m_diagram.get();
    setHelpId(kPreviewHelpId);
    CZPPreviewView* preview = RunPreviewCommand(this);
    if (!preview) {
        AfxMessageBox(LoadResString(IDS_COMMAND_FAILED));
        setHelpId(m_savedHelpId);
        return;
    }
    m_previewHide = hidden;
    // The callback holds a plain pointer to this view, so the preview must be closed before the
    // view is gone; OnDestroy sees to that.
    preview->m_onClosed = [this] { OnEndPrintPreview(); };
}

void CViewBlockDiagram::OnEndPrintPreview()
{
    // Drops the last hold on the guard and at the same time allows the next preview.
    m_previewHide.reset();
    setHelpId(m_savedHelpId ? m_savedHelpId : kHelpId);
}

BOOL CViewBlockDiagram::OnPreparePrinting(CPrintInfo* info) { return DoPreparePrinting(info); }

void CViewBlockDiagram::OnBeginPrinting(CDC* dc, CPrintInfo* info) { BeginDocumentPrinting(dc, info); }

void CViewBlockDiagram::OnPrepareDC(CDC* dc, CPrintInfo* info)
{
    // Print information marks a pass of the printer or preview, which has its own mapping; without
    // it the scroll and zoom mapping of the window applies.
    if (info) {
        PrepareDocumentPrintDC(dc, info);
        return;
    }
    CAnisotropicScrollView::OnPrepareDC(dc, info);
}

void CViewBlockDiagram::OnPrint(CDC* dc, CPrintInfo* info) { PrintDocumentPass(dc, info); }

void CViewBlockDiagram::OnEndPrinting(CDC*, CPrintInfo*) { EndDocumentPrinting(); }

void CViewBlockDiagram::EditSettings()
{
    if (!m_diagram)
        return;
    CDiaBlockDiagramSettings sheet(this);
    sheet.Load(*m_diagram);
    // Messages go on being handled while the dialog is open, so the diagram is checked again
    // before the settings are stored into it.
    if (sheet.DoModal() != IDOK || !m_diagram)
        return;
    // The values go from the dialog into the diagram first, and StoreSettings then passes them on
    // from there.
    sheet.Store(*m_diagram);
    m_diagram->StoreSettings();
    SetDocModified(1);
    // The sizes are measured before the layout that uses them. Measuring sets the scroll range
    // too, but the new layout can change rows and columns, so the range is set once more at the
    // end.
    measure();
    m_diagram->Relayout();
    Invalidate();
    UpdateScrollSizes();
}
