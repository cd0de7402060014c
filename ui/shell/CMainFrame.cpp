/*
 * Builds and runs the program's main MDI window, with its status bar, three tool bars and six
 * palettes, and fits the document menu to the view kind of the active child. OnCreate reads the
 * options and makes the bars in a fixed order, the status bar first because the embedded controls
 * borrow its font; OnClose saves layout and options while the bars still exist, and OnDestroy
 * takes the windows down. OnRebuildMenu edits the menu in place: popups of other view kinds wait
 * in m_savedPopups, owned by the frame, until the next rebuild puts them back. The status panes
 * are refreshed by update handlers that compare with m_paneTexts, and OpenView adds further views
 * of the active document by lending its template another view class and kind.
 */
#include "ui/shell/CMainFrame.h"

#include "platform/base/MessageBox.h"
#include "platform/base/Profile.h"
#include "platform/base/ResourceStrings.h"
#include "platform/ui/DocView.h"
#include "platform/ui/WinApp.h"
#include "project/CLangTool.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/Globals.h"
#include "project/LanguageDialogs.h"
#include "strings/commands.h"
#include "strings/content.h"
#include "strings/docmodel.h"
#include "strings/project.h"
#include "strings/setupsettings.h"
#include "strings/shell.h"
#include "strings/textgraphics.h"
#include "terminals/Terminal.h"
#include "ui/editors/CSymbolView.h"
#include "ui/editors/CViewBlockDiagram.h"
#include "ui/editors/GraphCommands.h"
#include "ui/editors/Toolboxes.h"
#include "ui/framework/COemCharComboBox.h"
#include "ui/framework/LanguagePopupMenu.h"
#include "ui/framework/OemText.h"
#include "ui/shell/Accessors.h"
#include "ui/shell/CViewBlockList.h"
#include "ui/shell/CZPDocTemplate.h"
#include "ui/shell/CZPMdiChildWnd.h"
#include "ui/shell/CZPWinApp.h"
#include "ui/shell/CZPWinDoc.h"
#include "ui/shell/ShellCommands.h"
#include "ui/shell/ShellImages.h"
#include "ui/shell/ViewManager.h"
#include "ui/views/CSearchView.h"

#include <algorithm>
#include <cstring>
#include <memory>

IMPLEMENT_DYNCREATE(CMainFrame, CMDIFrameWnd)

namespace {

enum : UINT {
    ID_VIEW_CONTROLLER_BAR = 30177,
    ID_VIEW_LANGUAGE_BAR = 30179,
    IDR_CONTROLLER_BAR = 619,
    IDR_ALIGN_PALETTE = 623,
    // These values have their low four bits clear, which is the form OnSysCommand compares against
    // after masking the incoming id.
    SC_TASKLIST = 0xF130,
    SC_SCREENSAVE = 0xF140,
    SC_HOTKEY = 0xF150,
};

constexpr UINT kTimerId = 1;
constexpr int kComboDropHeight = 200;
constexpr int kOemComboDropHeight = 250;
constexpr const char* kGeneral = "General";

// The first 44 entries, indexes 0 to 43, are buttons; the 14 ones after them give seven embedded
// controls two places each. CreatePalettes addresses the controls by index from 44, so a button
// added or dropped here must move that start too.
const UINT kGraphicButtons[] = {
    ID_GRAPH_POINTER, ID_GRAPH_BLOCK_SELECT, ID_GRAPH_CREATE_SYMBOL, ID_GRAPH_RECT_WIZARD, ID_GRAPH_LINE, ID_GRAPH_ARC,
    ID_GRAPH_RECTANGLE, ID_GRAPH_FILLED_RECTANGLE, ID_GRAPH_STATIC_SYMBOL, ID_GRAPH_STATIC_TEXT, ID_GRAPH_ELLIPSE,
    ID_GRAPH_FILLED_ELLIPSE, ID_GRAPH_DIG_TEXT, ID_GRAPH_DIG_SYMBOL, ID_GRAPH_DIG_FILL, ID_GRAPH_JUMP,
    ID_GRAPH_ANA_NUMERIC, ID_GRAPH_ANA_BAR, ID_GRAPH_DIAGRAM, ID_GRAPH_ANA_VU, ID_GRAPH_ASCII, ID_GRAPH_ANA_SLIDE,
    ID_GRAPH_TREND, ID_GRAPH_ANA_SMETER, ID_GRAPH_ALARM_BANNER, ID_GRAPH_ANA_FILL, ID_GRAPH_CLOCK_ANALOG,
    ID_GRAPH_CLOCK_DIGITAL, ID_GRAPH_MULTI_SYMBOL, ID_GRAPH_MULTIPLE_CHOICE, ID_GRAPH_KEY_BOX, ID_GRAPH_TOUCH_KEY,
    ID_GRAPH_LIB_TEXT, ID_GRAPH_NUMERIC_TABLE, ID_GRAPH_TCPIP_CMD_PROMPT, 20019, ID_GRAPH_ZOOM_IN, ID_GRAPH_ZOOM_OUT,
    ID_GRAPH_MOVE_TO_FRONT, ID_GRAPH_MOVE_TO_BACK, ID_GRAPH_GRID, ID_GRAPH_POLYLINE, 20019, 20019,
    // places of the embedded controls
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
const UINT kRectButtons[] = {ID_GRAPH_RAISED_RECTANGLE, ID_GRAPH_INSET_RECTANGLE, ID_GRAPH_RAISED_FILLED_RECTANGLE,
                             ID_GRAPH_INSET_FILLED_RECTANGLE};
const UINT kBlockButtons[] = {30113, 30108, 30112, 30114, 30115, 30116, 30118, 30119, 30153, 30061, 30062, 20019};
// Twelve entries come before the ones, so the controls start at index 12. The six ones make room
// for three controls of two places each: the OEM character combo box, FG and BG.
const UINT kTextButtons[] = {30067, 30024, 30021, 30022, 30026, 30023, 30025, 30111, 20019,
                             20019, 30061, 30062, 1,     1,     1,     1,     1,     1};
// The controls of this palette start at index 21, after the entry for zooming out. The eight ones
// hold four controls: line width, FG, BG and update.
const UINT kSymbolButtons[] = {CSymbolView::ID_PEN,
                               CSymbolView::ID_BRUSH,
                               CSymbolView::ID_DROPPER,
                               CSymbolView::ID_LINE,
                               CSymbolView::ID_RECTANGLE,
                               CSymbolView::ID_ELLIPSE,
                               CSymbolView::ID_ARC,
                               CSymbolView::ID_FILLED_RECTANGLE,
                               CSymbolView::ID_FILLED_ELLIPSE,
                               CSymbolView::ID_POLYLINE,
                               20019,
                               CSymbolView::ID_TEXT,
                               CSymbolView::ID_MIRROR,
                               CSymbolView::ID_FLIP,
                               CSymbolView::ID_ROTATE_RIGHT,
                               CSymbolView::ID_RESIZE,
                               CSymbolView::ID_INVERT,
                               CSymbolView::ID_FILL,
                               CSymbolView::ID_SELECT,
                               CSymbolView::ID_ZOOM_IN,
                               CSymbolView::ID_ZOOM_OUT,
                               1,
                               1,
                               1,
                               1,
                               1,
                               1,
                               1,
                               1};
// The closing 1 only reserves a place; CreateToolBars turns the last entry, whatever the length of
// the list, into the separator under the language combo box.
const UINT kLanguageButtons[] = {ID_EDIT_LANGUAGES,  ID_SHOW_LANGUAGE_INDEX, ID_REUSE_INDEX,        ID_LANGUAGE_EXPORT,
                                 ID_LANGUAGE_IMPORT, ID_LANGUAGE_SETUP,      ID_VIEW_LANGUAGE_XREF, 1};
// A 0 stands for a separator between groups of buttons, as usual for an MFC tool bar.
const UINT kStandardButtons[] = {ID_FILE_NEW,        ID_FILE_OPEN,
                                 ID_FILE_SAVE,       0,
                                 ID_EDIT_CUT,        ID_EDIT_COPY,
                                 ID_EDIT_PASTE,      ID_FIND,
                                 ID_EDIT_UNDO,       0,
                                 ID_FILE_PRINT,      ID_APP_ABOUT,
                                 ID_CONTEXT_HELP,    0,
                                 ID_PROJECT_TEST,    ID_TRANSFER_PROJECT,
                                 ID_VIEW_BLOCK_LIST, ID_BLOCK_HEADER,
                                 ID_BITMAP_EDITOR};

// The button list with the control places counted as buttons (they become
// separators when their control is embedded).
template <size_t N>
std::vector<UINT> buttonList(const UINT (&ids)[N])
{
    return std::vector<UINT>(ids, ids + N);
}

// Owned here as a raw pointer: CreatePalettes fills it once the window exists, and OnDestroy
// destroys the window, deletes the object and sets it back to null.
COemCharComboBox* g_oemCombo = nullptr;

// Entries of the document menu that not every program or setting offers.
enum : UINT {
    ID_EXTRA_IO_NAMING = 30164,
    ID_SETUP_ENTRY_A = 30059,
    ID_SETUP_ENTRY_B = 30073,
    ID_SETUP_ENTRY_C = 30155,
    ID_OPC_OBJECT = 30086,
    ID_DATA_LOGGER = 30289,
};

// Top-level positions of the document menu.
enum : int {
    // These positions count a menu with every view popup in place. Positions below 5 hold at any
    // time, because no slot lies before them; the Help position 13 is right only after
    // OnRebuildMenu has put the saved popups back, and position 5 is the graphic Object popup only
    // then or while that popup is kept.
    kMainFrameFileMenu = 0,
    kMainFrameFunctionsMenu = 3,
    kMainFrameSetupMenu = 4,
    kMainFrameGraphicObjectMenu = 5,
    kMainFrameHelpMenu = 13,
    // The language popup inside the Setup popup.
    kMainFrameLanguagePopup = 2,
    // The popup inside the graphic Object popup that holds the OPC entry.
    kMainFrameOpcPopup = 20,
};

// The popups of the document menu that belong to one view kind: their
// position, the kind that keeps them and their caption. In increasing
// position.
struct MainFramePopupSlot {
    int position;
    int kind;
    UINT caption;
};
// The order is relied on twice: putting back runs upward and taking out runs downward, so each
// position is still correct when its turn comes. With a block diagram active, 10, 8, 7, 6 and 5
// are taken out and the block manager slides from 9 to 5. Inserting at 5, 6, 7 and 8 pushes it
// back to 9, and 10 then fits behind it.
constexpr MainFramePopupSlot kMainFramePopupSlots[] = {
    {5, VIEW_GRAPHIC_EDITOR, IDS_MENU_OBJECT},       {6, VIEW_GRAPHIC_EDITOR, IDS_MENU_LAYOUT},
    {7, VIEW_TEXT_EDITOR, IDS_MENU_OBJECT},          {8, VIEW_ALARMS, IDS_MENU_OBJECT},
    {9, VIEW_BLOCK_DIAGRAM, IDS_MENU_BLOCK_MANAGER}, {10, VIEW_SYMBOL_EDITOR, IDS_MENU_DRAW},
};

// Takes a command out of the popup at a position of a menu (nothing when
// either is missing); whether it was there.
bool mainFrameRemoveEntry(CMenu* menu, int popup, UINT command)
{
    // RemoveMenu only unhooks an entry, and it fails when the entry has already gone. Repeated
    // rebuilds of the same menu therefore do no harm here.
    CMenu* sub = menu ? menu->GetSubMenu(popup) : nullptr;
    return sub && sub->RemoveMenu(command, MF_BYCOMMAND);
}

// The embedded controls span the palette's columns, and are wide enough
// for their texts.
int controlWidth(const CPaletteBar& bar) { return std::max(bar.GetButtonSize().cx * bar.GetColumns(), 76); }

} // namespace

// Gives null before the text palette has been made and after OnDestroy, so callers must test the
// result. The frame keeps ownership.
COemCharComboBox* GetOemCharComboBox() { return g_oemCombo; }

// Hooks up the pane updates, the bar toggles and the shell commands. No window exists yet at this
// point, so the handlers may only touch the bars when they are called later.
CMainFrame::CMainFrame()
{
    OnUpdateCommand(ID_INDICATOR_TERMINAL, [this](CCmdUI& ui) { UpdateTerminalPane(ui); });
    OnUpdateCommand(ID_INDICATOR_DRIVER, [this](CCmdUI& ui) { UpdateDriverPane(ui); });
    OnUpdateCommand(ID_INDICATOR_SIZE, [this](CCmdUI& ui) { UpdateSizePane(ui); });
    // The document handles the MXChange pane while one is open.
    OnUpdateCommand(ID_INDICATOR_MXCHANGE, [this](CCmdUI& ui) {
        ui.Enable(FALSE);
        SetPaneTipText(ID_INDICATOR_MXCHANGE, "");
    });
    OnUpdateCommand(ID_INDICATOR_OVR, [](CCmdUI& ui) { ui.Enable(FALSE); });
    // The tool-bar toggles of the View menu.
    OnBarCommand(ID_VIEW_TOOLBAR, IDW_STANDARD_BAR);
    OnBarCommand(ID_VIEW_CONTROLLER_BAR, IDW_CONTROLLER_BAR);
    OnBarCommand(ID_VIEW_LANGUAGE_BAR, IDW_LANGUAGE_BAR);
    InstallCommands();
}

CMainFrame::~CMainFrame() { DestroySavedPopups(); }

// Each member is passed as its own default, so an entry missing from the profile leaves the value
// the member already had. OnCreate needs this done before it chooses the first view class.
void CMainFrame::ReadOptions()
{
    auto read = [](const char* entry, int& member) { member = GetProfileInt(kGeneral, entry, member); };
    read("DisableSizeWarnings", m_DisableSizeWarnings);
    read("ShowGraphicBlockPalette", m_ShowGraphicBlockPalette);
    read("ShowTextBlockPalette", m_ShowTextBlockPalette);
    read("ShowAlignPalette", m_ShowAlignPalette);
    read("ShowDiagramPalette", m_ShowDiagramPalette);
    read("MDIMaximized", m_MDIMaximized);
    read("ShowBackgroundBlock", m_ShowBackgroundBlock);
    read("ShowTerminalAround", m_ShowTerminalAround);
    read("ReUseIndex", m_ReUseIndex);
    read("ShowToolTips", m_ShowToolTips);
    read("ShowSymbolEditorPalette", m_ShowSymbolEditorPalette);
    read("BlockListAsDefault", m_BlockListAsDefault);
    read("UseOemFont", m_UseOemFont);
    // The font setting is also held outside the frame, so the value just read has to be passed on;
    // the member alone would not change it.
    SetUseOemFont(m_UseOemFont);
    // Read with the others; the start-up uses it.
    (void)GetProfileString(kGeneral, "ScreenSize", "");
}

// Uses the same entry names as ReadOptions, and the two lists must stay in step or an option is
// lost at the next start. DisableSizeWarnings is only read, so this leaves its profile entry as it
// stands.
void CMainFrame::WriteOptions()
{
    auto write = [](const char* entry, int value) { WriteProfileInt(kGeneral, entry, value); };
    write("ShowGraphicBlockPalette", m_ShowGraphicBlockPalette);
    write("ShowTextBlockPalette", m_ShowTextBlockPalette);
    write("ShowAlignPalette", m_ShowAlignPalette);
    write("ShowDiagramPalette", m_ShowDiagramPalette);
    write("MDIMaximized", m_MDIMaximized);
    write("ShowBackgroundBlock", m_ShowBackgroundBlock);
    write("ShowTerminalAround", m_ShowTerminalAround);
    write("ReUseIndex", m_ReUseIndex);
    write("ShowToolTips", m_ShowToolTips);
    write("ShowSymbolEditorPalette", m_ShowSymbolEditorPalette);
    write("BlockListAsDefault", m_BlockListAsDefault);
    write("UseOemFont", m_UseOemFont);
}

int CMainFrame::OnCreate()
{
    RegisterShellImages();

    // The layout options.
    ReadOptions();

    // The first view of a project window: the block diagram, or the block
    // list when the options ask for it; the window takes the kind of the
    // view it shows (its icon, toolbox and look-ups).
    const bool blockListFirst = m_BlockListAsDefault;
    // The view class in the template and the pending kind set below describe the same view and
    // must be changed together, or a window would show one view and carry the icon and toolbox of
    // another.
    if (CWinApp* app = AfxGetApp())
        if (auto* t = dynamic_cast<CZPDocTemplate*>(app->GetFirstDocTemplate()))
            t->SetViewClass(blockListFirst ? RUNTIME_CLASS(CViewBlockList) : RUNTIME_CLASS(CViewBlockDiagram));
    SetPendingViewKind(blockListFirst ? VIEW_BLOCK_LIST : VIEW_BLOCK_DIAGRAM);

    // The platform's frame.
    if (CMDIFrameWnd::OnCreate() == -1)
        return -1;

    // Status bar, palettes, cursors, tool bars.
    if (!CreateStatusBar() || !CreatePalettes())
        return -1;
    // A cursor that cannot be loaded does not stop the start-up, because LoadCursors falls back to
    // standard ones. A failing bar does: returning -1 from OnCreate makes the window creation
    // fail.
    LoadCursors();
    if (!CreateToolBars())
        return -1;

    // The title.
    if (CZPWinApp* app = GetApp())
        SetTitle(app->GetFileDescription());

    // The poll timer.
    m_timerId = SetTimer(kTimerId, 1000);

    // Docking.
    EnableDocking(CBRS_ALIGN_ANY);
    // The alignments given here limit where each bar may dock. The frame must have docking enabled
    // first, and each bar must allow it before DockControlBar is called.
    m_wndToolBar.EnableDocking(CBRS_ALIGN_ANY);
    m_wndControllerBar.EnableDocking(CBRS_ALIGN_ANY);
    m_wndLanguageBar.EnableDocking(CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM);
    // An alignment of 0 lets a bar float but not dock. This is used for the graphic, text and
    // symbol palettes, the three that carry embedded controls and have a fixed size.
    m_wndGraphicPalette.EnableDocking(0);
    m_wndRectPalette.EnableDocking(CBRS_ALIGN_ANY);
    m_wndAlignPalette.EnableDocking(CBRS_ALIGN_ANY);
    m_wndBlockPalette.EnableDocking(CBRS_ALIGN_ANY);
    m_wndTextPalette.EnableDocking(0);
    m_wndSymbolPalette.EnableDocking(0);
    DockControlBar(&m_wndToolBar, AFX_IDW_DOCKBAR_TOP);
    DockControlBar(&m_wndControllerBar, AFX_IDW_DOCKBAR_TOP);
    DockControlBar(&m_wndLanguageBar, AFX_IDW_DOCKBAR_TOP);
    // This is only the starting layout. The first OnRebuildMenu goes on to RestoreBarLayout, which
    // lays the saved bar state over it.
    PlacePalettes();
    return 0;
}

// Must run before the palettes and tool bars, since their embedded controls take the font of this
// bar. The order of the indicators sets the pane indexes, with the message pane at 0.
bool CMainFrame::CreateStatusBar()
{
    static const UINT indicators[] = {ID_SEPARATOR,      ID_INDICATOR_TERMINAL, ID_INDICATOR_DRIVER,
                                      ID_INDICATOR_SIZE, ID_INDICATOR_OVR,      ID_INDICATOR_MXCHANGE};
    if (!m_wndStatusBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM | CBRS_TOOLTIPS, AFX_IDW_STATUS_BAR) ||
        !m_wndStatusBar.SetIndicators(indicators, int(std::size(indicators))))
        return false;
    CClientDC dc(&m_wndStatusBar);
    // A command prompt may carry a tool tip after a line break. Only the part before the break is
    // measured, so the tip does not widen the message pane.
    CString message = LoadResString(IDS_MESSAGE_PANE);
    int nl = message.Find('\n');
    if (nl >= 0)
        message = message.Left(nl);
    // The measured width is the least the pane gets, as the stretch style lets it take up whatever
    // room the other panes leave.
    m_wndStatusBar.SetPaneInfo(0, ID_SEPARATOR, SBPS_NOBORDERS | SBPS_STRETCH, dc.GetTextExtent(message.c_str()).cx);
    m_wndStatusBar.SetPaneText(0, LoadResString(AFX_IDS_IDLEMESSAGE));
    for (UINT id : {ID_INDICATOR_TERMINAL, ID_INDICATOR_DRIVER, ID_INDICATOR_SIZE})
        m_wndStatusBar.SetPaneText(m_wndStatusBar.CommandToIndex(id), "");
    int mx = m_wndStatusBar.CommandToIndex(ID_INDICATOR_MXCHANGE);
    // The pane shows an icon rather than text, so it is owner-drawn at a fixed width of 24;
    // SetMXChangeIcon changes the state and asks for the repaint.
    m_wndStatusBar.SetPaneInfo(mx, ID_INDICATOR_MXCHANGE, SBPS_OWNERDRAW, 24);
    m_wndStatusBar.SetTipText(mx, LoadResString(ID_INDICATOR_MXCHANGE));
    return true;
}

// Makes one palette and gives it its pictures and commands. The align palette comes from a
// tool-bar resource that brings its own command ids, hence its null button list; the others load a
// plain bitmap and need the ids from an array whose order matches the pictures. Any failure
// returns false and ends the start-up.
bool CMainFrame::CreatePalette(CPaletteBar& bar, UINT id, UINT titleId, UINT bitmapId, const UINT* buttons, int count,
                               bool fixed, bool floatingOnly)
{
    DWORD style = DWORD(WS_CHILD) | CBRS_TOP | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_GRIPPER | CBRS_BORDER_BOTTOM |
                  DWORD(fixed ? CBRS_SIZE_FIXED : CBRS_SIZE_DYNAMIC);
    if (!bar.CreateEx(this, TBSTYLE_FLAT, style, CRect(5, 5, 5, 5), id))
        return false;
    bar.SetWindowText(LoadResString(titleId));
    bool loaded = bitmapId == IDR_ALIGN_PALETTE ? bar.LoadToolBar(bitmapId) != 0 : bar.LoadBitmap(bitmapId) != 0;
    if (!loaded)
        return false;
    if (buttons)
        bar.SetButtons(buttons, count);
    bar.SetColumns(bar.GetColumns());
    (void)floatingOnly;
    return true;
}

// Puts a combo box over two neighbouring button places, so place + 1 must exist in the button
// list. The bar becomes the parent, and the control has the same id as the separator beneath it.
bool CMainFrame::EmbedCombo(CPaletteBar& bar, CComboBox& combo, int place, UINT id, int width, int dropHeight)
{
    // The place becomes a separator of the control's width, the next one
    // a separator that ends the row; the row before it ends too.
    if (place > 0)
        bar.SetButtonStyle(place - 1, bar.GetButtonStyle(place - 1) | TBBS_WRAPPED);
    // The separator has to get its width before GetItemRect is asked, because the combo box is
    // created with exactly that rectangle.
    bar.SetButtonInfo(place, id, TBBS_SEPARATOR, width);
    bar.SetButtonInfo(place + 1, 0, TBBS_SEPARATOR | TBBS_WRAPPED, 0);
    CRect r;
    bar.GetItemRect(place, &r);
    if (!combo.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST, r, &bar, id))
        return false;
    combo.SetDroppedHeight(dropHeight);
    combo.SetFont(m_wndStatusBar.GetFont());
    return true;
}

// Does for a push button what EmbedCombo does for a combo box, with the same need for two places.
// The caption comes from the string table.
bool CMainFrame::EmbedButton(CToolBar& bar, CButton& button, int place, UINT id, UINT captionId, int width)
{
    if (place > 0)
        bar.SetButtonStyle(place - 1, bar.GetButtonStyle(place - 1) | TBBS_WRAPPED);
    bar.SetButtonInfo(place, id, TBBS_SEPARATOR, width);
    bar.SetButtonInfo(place + 1, 0, TBBS_SEPARATOR | TBBS_WRAPPED, 0);
    CRect r;
    bar.GetItemRect(place, &r);
    if (!button.Create(LoadResString(captionId), WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, r, &bar, id))
        return false;
    button.SetFont(m_wndStatusBar.GetFont());
    // Only a colour button has to know its command id; for a plain button the cast gives null and
    // nothing more is done.
    if (auto* color = dynamic_cast<CColorSelectButton*>(&button))
        color->SetCommandId(id);
    return true;
}

bool CMainFrame::CreatePalettes()
{
    // Graphic palette: 44 buttons, then the pattern, line-width and font
    // combo boxes and the block colour, FG, BG and library buttons.
    std::vector<UINT> graphic = buttonList(kGraphicButtons);
    if (!CreatePalette(m_wndGraphicPalette, IDW_GRAPHIC_PALETTE, IDS_GRAPHIC_PALETTE, IDB_GRAPHIC_PALETTE,
                       graphic.data(), int(graphic.size()), true, true))
        return false;
    const int width = controlWidth(m_wndGraphicPalette);
    // Each control takes two places, so the offsets go up by two: pattern at 44, line width at 46,
    // font at 48, block colour at 50, FG at 52, BG at 54 and library at 56, whose row end at 57 is
    // the last entry of the list.
    int place = 44;
    if (!EmbedCombo(m_wndGraphicPalette, m_patternCombo, place, ID_PATTERN_COMBO, width, kComboDropHeight) ||
        !EmbedCombo(m_wndGraphicPalette, m_lineWidthCombo, place + 2, ID_LINEWIDTH_COMBO, width, kComboDropHeight) ||
        !EmbedCombo(m_wndGraphicPalette, m_fontCombo, place + 4, ID_FONT_COMBO, width, kComboDropHeight) ||
        !EmbedButton(m_wndGraphicPalette, m_blockColorButton, place + 6, ID_BLOCK_COLOR, IDS_BLOCK, width) ||
        !EmbedButton(m_wndGraphicPalette, m_fgButton, place + 8, ID_FG_COLOR, IDS_FG, width) ||
        !EmbedButton(m_wndGraphicPalette, m_bgButton, place + 10, ID_BG_COLOR, IDS_BG, width) ||
        !EmbedButton(m_wndGraphicPalette, m_libraryButton, place + 12, ID_LIBRARY_BUTTON, IDS_LIBRARY, width))
        return false;
    m_patternCombo.AddString(LoadResString(IDS_SOLID));
    m_patternCombo.AddString(LoadResString(IDS_DASHED));
    // The entry at index i is the line width i + 1, running from 1 to 10. The symbol palette's
    // list is filled the same way.
    for (int i = 1; i <= 10; ++i)
        m_lineWidthCombo.AddString(FormatString("%d", i));
    ShowControlBar(&m_wndGraphicPalette, FALSE, FALSE);

    // Rectangle wizard, align and block palettes: buttons only.
    if (!CreatePalette(m_wndRectPalette, IDW_RECT_PALETTE, IDS_RECT_PALETTE, IDB_RECT_PALETTE, kRectButtons,
                       int(std::size(kRectButtons)), false, false) ||
        !CreatePalette(m_wndAlignPalette, IDW_ALIGN_PALETTE, IDS_ALIGN_PALETTE, IDR_ALIGN_PALETTE, nullptr, 0, false,
                       false) ||
        !CreatePalette(m_wndBlockPalette, IDW_BLOCK_PALETTE, IDS_BLOCK_PALETTE, IDB_BLOCK_PALETTE, kBlockButtons,
                       int(std::size(kBlockButtons)), false, false))
        return false;
    ShowControlBar(&m_wndRectPalette, FALSE, FALSE);
    ShowControlBar(&m_wndAlignPalette, FALSE, FALSE);
    ShowControlBar(&m_wndBlockPalette, FALSE, FALSE);

    // Text palette: the OEM character combo box and FG and BG.
    std::vector<UINT> text = buttonList(kTextButtons);
    if (!CreatePalette(m_wndTextPalette, IDW_TEXT_PALETTE, IDS_TEXT_PALETTE, IDB_TEXT_PALETTE, text.data(),
                       int(text.size()), true, true))
        return false;
    {
        const int textWidth = controlWidth(m_wndTextPalette);
        // The same steps as in EmbedCombo, written out because this combo box has a Create of its
        // own that takes no style. The place must match the twelve entries before the ones in
        // kTextButtons.
        place = 12;
        m_wndTextPalette.SetButtonStyle(place - 1, m_wndTextPalette.GetButtonStyle(place - 1) | TBBS_WRAPPED);
        m_wndTextPalette.SetButtonInfo(place, ID_OEMCHAR_COMBO, TBBS_SEPARATOR, textWidth);
        m_wndTextPalette.SetButtonInfo(place + 1, 0, TBBS_SEPARATOR | TBBS_WRAPPED, 0);
        CRect r;
        m_wndTextPalette.GetItemRect(place, &r);
        // The unique_ptr frees the object if its window cannot be made. Only after that succeeds
        // does the global take it over, so other code does not get a combo box without a window.
        auto combo = std::make_unique<COemCharComboBox>();
        if (!combo->Create(r, &m_wndTextPalette, ID_OEMCHAR_COMBO))
            return false;
        combo->SetDroppedHeight(kOemComboDropHeight);
        combo->SetFont(m_wndStatusBar.GetFont());
        delete g_oemCombo;
        g_oemCombo = combo.release();
        if (!EmbedButton(m_wndTextPalette, m_textFgButton, place + 2, ID_TEXT_FG_COLOR, IDS_FG, textWidth) ||
            !EmbedButton(m_wndTextPalette, m_textBgButton, place + 4, ID_TEXT_BG_COLOR, IDS_BG, textWidth))
            return false;
    }
    ShowControlBar(&m_wndTextPalette, FALSE, FALSE);

    // Symbol palette: line width, FG, BG and the update button.
    std::vector<UINT> symbol = buttonList(kSymbolButtons);
    if (!CreatePalette(m_wndSymbolPalette, IDW_SYMBOL_PALETTE, IDS_SYMBOL_PALETTE, IDB_SYMBOL_PALETTE, symbol.data(),
                       int(symbol.size()), true, true))
        return false;
    const int symbolWidth = controlWidth(m_wndSymbolPalette);
    // Index 21 is the first place after the symbol buttons. The controls use 21, 23, 25 and 27,
    // and the row end at 28 is the last entry.
    place = 21;
    if (!EmbedCombo(m_wndSymbolPalette, m_symbolLineWidthCombo, place, ID_SYMBOL_LINEWIDTH_COMBO, symbolWidth,
                    kComboDropHeight) ||
        !EmbedButton(m_wndSymbolPalette, m_symbolFgButton, place + 2, ID_SYMBOL_FG_COLOR, IDS_FG, symbolWidth) ||
        !EmbedButton(m_wndSymbolPalette, m_symbolBgButton, place + 4, ID_SYMBOL_BG_COLOR, IDS_BG, symbolWidth) ||
        !EmbedButton(m_wndSymbolPalette, m_updateButton, place + 6, ID_SYMBOL_UPDATE, IDS_UPDATE, symbolWidth))
        return false;
    for (int i = 1; i <= 10; ++i)
        m_symbolLineWidthCombo.AddString(FormatString("%d", i));
    ShowControlBar(&m_wndSymbolPalette, FALSE, FALSE);
    return true;
}

// Gives the six palettes their floating start positions near the right edge of the desktop. It
// needs the finished palettes, since the places are worked out from their laid-out sizes.
void CMainFrame::PlacePalettes()
{
    CRect desktop = GetDesktopRect();
    // Puts a bar 5 pixels from the right edge, with its middle at half or a third of the desktop
    // height. On a 1920 by 1080 desktop a bar of 100 by 400 at half height gets x = 1920 - 100 - 5
    // = 1815 and y = 540 - 200 = 340.
    auto place = [&](CPaletteBar& bar, bool third) {
        CSize s = bar.CalcFixedLayout();
        int x = desktop.right - s.cx - 5;
        int y = (third ? desktop.Height() / 3 : desktop.Height() / 2) - s.cy / 2;
        return CPoint(x, y);
    };
    CPoint graphic = place(m_wndGraphicPalette, false);
    CPoint rect = place(m_wndRectPalette, true);
    CPoint align = place(m_wndAlignPalette, true);
    // Left of the graphic palette when it would stand over it.
    if (graphic.x >= rect.x)
        rect.x = graphic.x - m_wndRectPalette.CalcFixedLayout().cx - 5;
    if (graphic.x >= align.x)
        align.x = graphic.x - m_wndAlignPalette.CalcFixedLayout().cx - 5;
    FloatControlBar(&m_wndGraphicPalette, graphic, CBRS_ALIGN_TOP);
    FloatControlBar(&m_wndRectPalette, rect, CBRS_ALIGN_TOP);
    FloatControlBar(&m_wndAlignPalette, align, CBRS_ALIGN_TOP);
    FloatControlBar(&m_wndBlockPalette, place(m_wndBlockPalette, false), CBRS_ALIGN_TOP);
    FloatControlBar(&m_wndTextPalette, place(m_wndTextPalette, false), CBRS_ALIGN_TOP);
    FloatControlBar(&m_wndSymbolPalette, place(m_wndSymbolPalette, false), CBRS_ALIGN_TOP);
}

void CMainFrame::LoadCursors()
{
    const UINT ids[3] = {IDC_EDITOR_DRAW, IDC_EDITOR_POINT, IDC_EDITOR_TEXT};
    for (int i = 0; i < 3; ++i) {
        // Cleared first, so that the code shown in a message belongs to this load and not to some
        // earlier call.
        SetLastError(0);
        m_cursors[i] = LoadCursorResource(ids[i]);
        if (m_cursors[i])
            continue;
        AfxMessageBox(FormatString("LoadCursor failed. GetLastError()=%X", unsigned(GetLastError())));
        // The resource module of the language in use, then the program's.
        m_cursors[i] = LoadCursorResource(ids[i]);
        // After a second failure the draw and point cursors, indexes 0 and 1, become the standard
        // cross and the text cursor, index 2, the I-beam.
        if (!m_cursors[i]) {
            AfxMessageBox(FormatString("LoadCursor failed again. GetLastError()=%X", unsigned(GetLastError())));
            m_cursors[i] = LoadStandardCursor(i < 2 ? IDC_CROSS : IDC_IBEAM);
        }
    }
}

bool CMainFrame::CreateToolBars()
{
    const DWORD style = WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_TOOLTIPS | CBRS_FLYBY;
    // Controller tool bar.
    if (!m_wndControllerBar.CreateEx(this, TBSTYLE_FLAT, style | CBRS_SIZE_DYNAMIC, CRect(0, 0, 0, 0),
                                     IDW_CONTROLLER_BAR) ||
        !m_wndControllerBar.LoadToolBar(IDR_CONTROLLER_BAR))
        return false;
    m_wndControllerBar.SetWindowText(LoadResString(IDS_CONTROLLER));

    // Language tool bar: the combo box in place of the last button, six
    // button widths wide.
    if (!m_wndLanguageBar.CreateEx(this, TBSTYLE_FLAT, style, CRect(0, 0, 0, 0), IDW_LANGUAGE_BAR) ||
        !m_wndLanguageBar.LoadBitmap(IDB_LANGUAGE_BAR) ||
        !m_wndLanguageBar.SetButtons(kLanguageButtons, int(std::size(kLanguageButtons))))
        return false;
    m_wndLanguageBar.SetWindowText(LoadResString(IDS_LANGUAGE_BAR));
    // The place is taken from the length of the list, so it is 7 for the eight entries now there.
    // With a button 24 pixels wide the combo box would get 6 * 24 = 144 pixels.
    int last = int(std::size(kLanguageButtons)) - 1;
    m_wndLanguageBar.SetButtonInfo(last, ID_LANGUAGE_COMBO, TBBS_SEPARATOR, m_wndLanguageBar.GetButtonSize().cx * 6);
    CRect r;
    m_wndLanguageBar.GetItemRect(last, &r);
    if (!m_languageCombo.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST, r, &m_wndLanguageBar,
                                ID_LANGUAGE_COMBO))
        return false;
    m_languageCombo.SetDroppedHeight(kComboDropHeight);
    m_languageCombo.SetFont(m_wndStatusBar.GetFont());

    // Standard tool bar.
    if (!m_wndToolBar.CreateEx(this, TBSTYLE_FLAT, style | CBRS_SIZE_DYNAMIC, CRect(0, 0, 0, 0), IDW_STANDARD_BAR) ||
        !m_wndToolBar.LoadBitmap(IDB_STANDARD_BAR) ||
        !m_wndToolBar.SetButtons(kStandardButtons, int(std::size(kStandardButtons))))
        return false;
    m_wndToolBar.SetWindowText(LoadResString(IDS_STANDARD_BAR));
    return true;
}

void CMainFrame::OnClose()
{
    // The layout is written even when the close is cancelled afterwards.
    CRect desktop = GetDesktopRect();
    WriteProfileString(kGeneral, "ScreenSize", FormatString("%d,%d", desktop.right, desktop.bottom));
    WINDOWPLACEMENT placement;
    // The normal rectangle is saved, not the current one, so a maximised window keeps the size it
    // returns to when restored. A minimised window is stored as not maximised.
    if (GetWindowPlacement(&placement)) {
        const CRect& n = placement.rcNormalPosition;
        WriteProfileString(kGeneral, "AppWindow", FormatString("%d,%d,%d,%d", n.left, n.top, n.right, n.bottom));
        WriteProfileInt(kGeneral, "Maximized", placement.showCmd == SW_SHOWMAXIMIZED ? 1 : 0);
    }
    // Visibility and bar state have to be read before the base class runs, because its close can
    // destroy the window and OnDestroy then takes the bars away.
    WriteProfileInt(kGeneral, "ShowToolBar", m_wndToolBar.IsVisible() ? 1 : 0);
    WriteProfileInt(kGeneral, "ShowToolBarController", m_wndControllerBar.IsVisible() ? 1 : 0);
    WriteProfileInt(kGeneral, "ShowToolBarLanguage", m_wndLanguageBar.IsVisible() ? 1 : 0);
    WriteProfileInt(kGeneral, "ShowStatusBar", m_wndStatusBar.IsVisible() ? 1 : 0);
    WriteOptions();
    // The name must be the one RestoreBarLayout loads, or the saved layout is not found.
    SaveBarState("BarState4");
    CMDIFrameWnd::OnClose();
}

// Works from the inside out: the timer stops first so no poll arrives during the teardown, then
// the embedded controls go before the bars that are their parents, and the base class comes last.
void CMainFrame::OnDestroy()
{
    KillTimer(kTimerId);
    for (HCURSOR& c : m_cursors) {
        DestroyCursor(c);
        c = nullptr;
    }
    // The window is destroyed before its object is deleted, and the pointer is cleared so that
    // GetOemCharComboBox does not hand out a dead object.
    if (g_oemCombo) {
        g_oemCombo->DestroyWindow();
        delete g_oemCombo;
        g_oemCombo = nullptr;
    }
    for (CWnd* w : std::initializer_list<CWnd*>{&m_patternCombo, &m_lineWidthCombo, &m_fontCombo, &m_languageCombo,
                                                &m_symbolLineWidthCombo, &m_fgButton, &m_bgButton, &m_blockColorButton,
                                                &m_textFgButton, &m_textBgButton, &m_symbolFgButton, &m_symbolBgButton,
                                                &m_libraryButton, &m_updateButton})
        w->DestroyWindow();
    for (CWnd* bar : std::initializer_list<CWnd*>{
             &m_wndToolBar, &m_wndControllerBar, &m_wndLanguageBar, &m_wndGraphicPalette, &m_wndRectPalette,
             &m_wndAlignPalette, &m_wndTextPalette, &m_wndBlockPalette, &m_wndSymbolPalette, &m_wndStatusBar})
        bar->DestroyWindow();
    // Popups waiting in the slots hang in no menu, so destroying the menus would not free them.
    // The call clears the slots, which leaves nothing to do for the same call in the destructor.
    DestroySavedPopups();
    CMDIFrameWnd::OnDestroy();
}

// The base class updates the frame itself; the loop then passes the idle update on to the active
// view of each child, not just of the active one. The 1 asks for commands without a handler to be
// disabled.
void CMainFrame::OnIdleUpdateCmdUI()
{
    CMDIFrameWnd::OnIdleUpdateCmdUI();
    for (CMDIChildWnd* child : GetMDIChildren())
        if (CView* view = child ? child->GetActiveView() : nullptr)
            view->SendMessage(WM_IDLEUPDATECMDUI, 1, 0);
}

// Runs about once a second through the timer started in OnCreate. The id is not looked at, so a
// further timer on this window would also cause a poll.
void CMainFrame::OnTimer(UINT id)
{
    PollNamingLinks();
    CMDIFrameWnd::OnTimer(id);
}

// The combo box is no button and gets nothing from the usual command update, so it is brought up
// to date here, after the buttons. With a target that is not a CMainFrame only the buttons are
// updated.
void CMainFrameLanguageBar::OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler)
{
    CZPToolBar::OnUpdateCmdUI(target, disableIfNoHandler);
    if (auto* frame = dynamic_cast<CMainFrame*>(target))
        frame->UpdateLanguageCombo();
}

// Windows uses the low four bits of the id for itself, so they are masked off before the
// comparison: 0xF132 still counts as the task list, 0xF130. A blocked command is dropped by
// returning without calling the base class.
void CMainFrame::OnSysCommand(UINT id, LPARAM lParam)
{
    // A running transfer keeps the task list, the screen saver and hot keys
    // away.
    if (IsTransferRunning() &&
        ((id & 0xFFF0) == SC_TASKLIST || (id & 0xFFF0) == SC_SCREENSAVE || (id & 0xFFF0) == SC_HOTKEY))
        return;
    CMDIFrameWnd::OnSysCommand(id, lParam);
}

LRESULT CMainFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_REBUILD_MENU) {
        OnRebuildMenu();
        return 0;
    }
    return CMDIFrameWnd::WindowProc(message, wParam, lParam);
}

// Fits the menu to the active child in place, so a run must first undo the last one before it
// takes anything out. The order of the steps matters: fixed positions such as Help at 13 are valid
// only between putting the popups back and taking them out again.
void CMainFrame::OnRebuildMenu()
{
    // 1. The active child and its view kind; the menu is its document
    // menu (the frame's own while there is no child).
    auto* child = dynamic_cast<CZPMdiChildWnd*>(MDIGetActive());
    CMenu* menu = child && IsMenu(child->m_hMenuShared) ? CMenu::FromHandle(child->m_hMenuShared) : GetMenu();
    if (!menu)
        return;
    const int kind = child ? child->GetViewKind() : VIEW_NONE;

    // 2. Once: the bars where the user left them.
    if (!m_layoutRestored) {
        // Set before the call, so a rebuild that arrives while the layout is being restored does
        // not start it a second time.
        m_layoutRestored = true;
        RestoreBarLayout();
    }

    // 3. Without a child only the toolboxes follow.
    if (!child) {
        // Popups still in their slots stay there; they go back at the next rebuild that has a
        // child. The recorded kind becomes VIEW_NONE.
        HideToolboxes();
        RestoreToolboxes();
        m_menuViewKind = kind;
        DrawMenuBar();
        return;
    }

    // 4. A maximised child's system menu stands on the child's own title
    // in this program, never in the menu bar: the positions stay.
    const int p = 0;

    // 5. What the last rebuild took out goes back to its place.
    for (size_t i = 0; i < std::size(kMainFramePopupSlots); ++i) {
        const MainFramePopupSlot& slot = kMainFramePopupSlots[i];
        // A successful insert hands the popup back to the menu, so the slot is cleared and the
        // frame no longer owns it. If the insert fails the handle stays in the slot, where the
        // next rebuild tries again or DestroySavedPopups frees it.
        if (m_savedPopups[i] &&
            menu->InsertMenu(UINT(slot.position + p), MF_BYPOSITION | MF_POPUP | MF_STRING,
                             reinterpret_cast<std::uintptr_t>(m_savedPopups[i]), LoadResString(slot.caption)))
            m_savedPopups[i] = nullptr;
    }

    // 6. The About entry names the program.
    if (CMenu* help = menu->GetSubMenu(kMainFrameHelpMenu + p))
        if (CZPWinApp* app = GetApp())
            help->ModifyMenu(ID_APP_ABOUT, MF_BYCOMMAND | MF_STRING, ID_APP_ABOUT,
                             LoadResString(IDS_ABOUT) + " " + app->GetFileDescription());

    // 7. Entries of the full editions only.
    if (!CZPWinApp::IsPanelforgeOrInternal()) {
        // The entry at position 6 goes only when the command was really there to remove. Without
        // that condition each further rebuild of the same menu would take out another entry.
        if (CMenu* file = menu->GetSubMenu(kMainFrameFileMenu + p);
            file && file->RemoveMenu(ID_EXTRA_IO_NAMING, MF_BYCOMMAND))
            file->RemoveMenu(6, MF_BYPOSITION);
        for (UINT id : {ID_SETUP_ENTRY_A, ID_SETUP_ENTRY_B, ID_SETUP_ENTRY_C})
            mainFrameRemoveEntry(menu, kMainFrameSetupMenu + p, id);
        // Position 5 is the graphic Object popup for any view kind at this point, because all the
        // popups are back and none has been taken out yet.
        mainFrameRemoveEntry(menu->GetSubMenu(kMainFrameGraphicObjectMenu + p), kMainFrameOpcPopup, ID_OPC_OBJECT);
    }

    // 8. The language menu of the current project.
    if (DProject* project = ::GetProject(); project && project->GetLangTool())
        project->GetLangTool()->RefreshLanguageMenu();

    // 9. The popups of other view kinds wait in their slots, taken out from
    // the highest position down. Only a popup of the slot's caption is
    // taken, so a menu of another shape loses nothing.
    for (size_t i = std::size(kMainFramePopupSlots); i-- > 0;) {
        const MainFramePopupSlot& slot = kMainFramePopupSlots[i];
        const UINT position = UINT(slot.position + p);
        CMenu* popup = menu->GetSubMenu(int(position));
        CString caption;
        // A popup stays when it belongs to the active kind, is missing or has another caption. A
        // slot that is still full is passed over as well, since writing to it would lose the
        // handle it holds.
        if (slot.kind == kind || m_savedPopups[i] || !popup || !menu->GetMenuString(position, caption, MF_BYPOSITION) ||
            caption != LoadResString(slot.caption))
            continue;
        // The handle is read before the removal and stored only if that succeeds. RemoveMenu,
        // unlike DeleteMenu, leaves the popup alive, so from here the frame owns it.
        HMENU handle = popup->m_hMenu;
        if (menu->RemoveMenu(position, MF_BYPOSITION))
            m_savedPopups[i] = handle;
    }

    // 10. The OPC object only where the setting offers it.
    if (kind == VIEW_GRAPHIC_EDITOR && GetProfileString(kGeneral, "OPCObject", "No") != "Yes")
        mainFrameRemoveEntry(menu->GetSubMenu(kMainFrameGraphicObjectMenu + p), kMainFrameOpcPopup, ID_OPC_OBJECT);

    // 11. The data logger only where the setting offers it (read once).
    if (m_dataLoggerAllowed < 0)
        m_dataLoggerAllowed = GetProfileString(kGeneral, "T30HistoricalLogger", "") == "Yes" ? 1 : 0;
    // A negative value means that the profile has not been asked yet; after that it is 0 or 1, so
    // a change of the entry takes effect only in a new frame.
    if (!m_dataLoggerAllowed)
        mainFrameRemoveEntry(menu, kMainFrameFunctionsMenu + p, ID_DATA_LOGGER);

    // 12.
    m_menuViewKind = kind;
    OnUpdateFrameMenu(nullptr);
    DrawMenuBar();
}

// Fills the language popup from the project's CLangTool. Setup stands at position 4, before the
// view popups, so this works whether or not those are in the menu. Without the Setup or language
// popup nothing happens.
void CMainFrame::RebuildLanguageMenu()
{
    // 1. The language popup: the entry at position 2 of the Setup popup of
    // the active child's menu.
    auto* child = dynamic_cast<CZPMdiChildWnd*>(MDIGetActive());
    CMenu* menu = child && IsMenu(child->m_hMenuShared) ? CMenu::FromHandle(child->m_hMenuShared) : GetMenu();
    CMenu* setup = menu ? menu->GetSubMenu(kMainFrameSetupMenu) : nullptr;
    CMenu* languages = setup ? setup->GetSubMenu(kMainFrameLanguagePopup) : nullptr;
    if (!languages)
        return;
    DProject* project = ::GetProject();
    CLangTool* tool = project ? project->GetLangTool() : nullptr;
    // 2. Two or more user languages are set up in their own dialogs.
    if (!tool || project->GetLanguageCount() >= 2) {
        // The popup is only greyed and keeps its old entries. The count is asked for only when
        // there is a tool, and so a project, which is why the project needs no test of its own.
        setup->EnableMenuItem(kMainFrameLanguagePopup, MF_BYPOSITION | MF_GRAYED);
        DrawMenuBar();
        return;
    }
    // 3. The language popup is filled anew.
    setup->EnableMenuItem(kMainFrameLanguagePopup, MF_BYPOSITION | MF_ENABLED);
    // Deleting at position 0 until the popup is empty works because the remaining entries move up.
    // DeleteMenu also destroys nested popups, so those added by an earlier run are not left
    // behind.
    while (languages->GetMenuItemCount() > 0)
        languages->DeleteMenu(0, MF_BYPOSITION);
    CMenu characterSets;
    CMenu systemLanguages;
    characterSets.CreatePopupMenu();
    systemLanguages.CreatePopupMenu();
    {
        LanguagePopupMenu sets(&characterSets);
        tool->BuildCharacterSetMenu(nullptr, sets);
        LanguagePopupMenu system(&systemLanguages);
        int fontSizes = 0;
        tool->BuildSystemLanguageMenu(nullptr, system, fontSizes);
        // The builder reports through fontSizes whether sizes can be chosen. Only then is a third
        // popup made and added as the last entry of the system languages.
        if (fontSizes) {
            CMenu sizes;
            sizes.CreatePopupMenu();
            LanguagePopupMenu sizeMenu(&sizes);
            tool->BuildFontMenu(sizeMenu, nullptr);
            // Detach is needed because sizes is a local CMenu whose destructor would destroy the
            // popup just added. The two popups appended below are released the same way.
            systemLanguages.AppendMenu(MF_POPUP | MF_STRING, reinterpret_cast<std::uintptr_t>(sizes.Detach()),
                                       LoadResString(IDS_GRDIG_FONT_SIZE));
        }
    }
    // 4. Both popups go into the language popup, which owns them from now.
    languages->AppendMenu(MF_POPUP | MF_STRING, reinterpret_cast<std::uintptr_t>(characterSets.Detach()),
                          LoadResString(IDS_CHARACTER_SET));
    languages->AppendMenu(MF_POPUP | MF_STRING, reinterpret_cast<std::uintptr_t>(systemLanguages.Detach()),
                          LoadResString(IDS_SYSTEM_LANGUAGE));
    DrawMenuBar();
}

// Runs once, from the first menu rebuild. The default places are set first, so that bars without a
// saved state still stand in a sensible row.
void CMainFrame::RestoreBarLayout()
{
    // The controller bar 100 pixels right of the standard bar's left edge,
    // the language bar next to it; then the saved layout over both.
    RecalcLayout();
    CRect place;
    // The rectangle is the real one only after a layout pass, hence the RecalcLayout before it and
    // again before the controller bar is measured. With the standard bar at left = 10, the
    // controller bar is asked to dock at 110.
    m_wndToolBar.GetWindowRect(place);
    place.left += 100;
    place.right += 100;
    DockControlBar(&m_wndControllerBar, AFX_IDW_DOCKBAR_TOP, &place);
    RecalcLayout();
    m_wndControllerBar.GetWindowRect(place);
    // One pixel is enough to place the language bar after the controller bar in the row, since the
    // docking code then lines the bars up.
    place.left += 1;
    place.right += 1;
    DockControlBar(&m_wndLanguageBar, AFX_IDW_DOCKBAR_TOP, &place);
    LoadBarState("BarState4");
    RecalcLayout();
    // The rectangle palette starts hidden whatever the saved state says; the toolbox calls after
    // it decide about the palettes for the active child.
    ShowControlBar(&m_wndRectPalette, FALSE, FALSE);
    // The palettes as the active child wants them.
    HideToolboxes();
    RestoreToolboxes();
}

void CMainFrame::DestroySavedPopups()
{
    for (HMENU& handle : m_savedPopups) {
        // Empty slots and handles already destroyed elsewhere fail this test. For a live one the
        // local CMenu takes the handle over, and its destructor destroys the popup at the end of
        // the block.
        if (IsMenu(handle)) {
            CMenu popup;
            popup.Attach(handle);
        }
        handle = nullptr;
    }
}

void CMainFrame::OnSize(UINT type, int cx, int cy)
{
    CMDIFrameWnd::OnSize(type, cx, cy);
    // The notice is centred on the whole client area.
    InvalidateMDIClient();
}

// Draws a red notice behind the child windows, but only in the internal edition or when the
// version text contains "Beta". The internal wording wins when both are true.
void CMainFrame::OnPaintMDIClient(CDC* dc, const CRect& rect)
{
    CZPWinApp* app = GetApp();
    if (!app || !dc)
        return;
    CString version = app->GetVersionText();
    if (version.Find("Beta") < 0 && !CZPWinApp::IsInternalEdition())
        return;
    LOGFONT lf;
    std::strcpy(lf.lfFaceName, "Arial");
    lf.lfWeight = FW_NORMAL;
    // The letters grow with the window: a client area 600 pixels high gives a font height of 100.
    lf.lfHeight = rect.Height() / 6;
    CFont font;
    font.CreateFontIndirect(&lf);
    CFont* old = dc->SelectObject(&font);
    dc->SetTextColor(RGB(0xFF, 0, 0));
    dc->SetBkColor(GetSysColor(COLOR_APPWORKSPACE));
    dc->SetBkMode(TRANSPARENT);
    // The reference point is the middle of the bottom edge of the text, so the line is centred
    // across the window and stands just above its middle.
    dc->SetTextAlign(TA_BOTTOM | TA_CENTER);
    CString text = CZPWinApp::IsInternalEdition() ? CString("For internal use only") : version;
    dc->TextOut(rect.left + rect.Width() / 2, rect.top + rect.Height() / 2, text);
    // A font must not be deleted while a device context still has it selected, so the old one goes
    // back first.
    dc->SelectObject(old);
    font.DeleteObject();
}

void CMainFrame::SetPaneTipText(UINT paneId, const char* text)
{
    int index = m_wndStatusBar.CommandToIndex(paneId);
    if (index >= 0)
        m_wndStatusBar.SetTipText(index, text);
}

void CMainFrame::SetMXChangeIcon(uint8_t state)
{
    // Without this test each call would repaint the pane, even when the state is the same.
    if (m_wndStatusBar.IsConnected() == state)
        return;
    m_wndStatusBar.SetConnected(state);
    m_wndStatusBar.Invalidate();
}

// Makes a pane just as wide as its text and repeats the text as the tip. The id and style are read
// first and written back unchanged, as SetPaneInfo sets all three; an empty text shrinks the pane
// to width 0.
void CMainFrame::SetPaneTextAndWidth(UINT id, const char* text)
{
    int index = m_wndStatusBar.CommandToIndex(id);
    if (index < 0)
        return;
    CClientDC dc(&m_wndStatusBar);
    UINT paneId = 0;
    UINT style = 0;
    int width = 0;
    m_wndStatusBar.GetPaneInfo(index, paneId, style, width);
    m_wndStatusBar.SetPaneInfo(index, paneId, style, dc.GetTextExtent(text).cx);
    m_wndStatusBar.SetPaneText(index, text);
    m_wndStatusBar.SetTipText(index, text);
}

// Called again and again as the panes are updated, so the pane is touched only when the text
// differs from the cached one. Controller 1 is asked for here, and the driver text that comes with
// it is not used.
void CMainFrame::UpdateTerminalPane(CCmdUI& ui)
{
    ui.Enable(TRUE);
    DProject* project = ::GetProject();
    CString terminal;
    CString driver;
    if (!project) {
        // The cache is emptied together with the pane. Otherwise opening a project with the same
        // terminal would look like no change and the pane would stay blank.
        m_paneTexts[0].Empty();
        SetPaneTextAndWidth(ID_INDICATOR_TERMINAL, "");
        return;
    }
    project->GetDriverDescription(terminal, driver, 1);
    if (terminal == m_paneTexts[0])
        return;
    m_paneTexts[0] = terminal;
    SetPaneTextAndWidth(ID_INDICATOR_TERMINAL, terminal);
}

void CMainFrame::UpdateDriverPane(CCmdUI& ui)
{
    ui.Enable(TRUE);
    DProject* project = ::GetProject();
    CString terminal;
    CString driver;
    if (!project) {
        m_paneTexts[1].Empty();
        SetPaneTextAndWidth(ID_INDICATOR_DRIVER, "");
        return;
    }
    // Unlike the terminal pane this follows the project's current controller, so the text changes
    // when another controller is chosen.
    project->GetDriverDescription(terminal, driver, project->GetCurrentController());
    if (driver == m_paneTexts[1])
        return;
    m_paneTexts[1] = driver;
    SetPaneTextAndWidth(ID_INDICATOR_DRIVER, driver);
}

// The project size is rounded to whole kB, going up only when more than 512 bytes are left over,
// while the memory size is cut off. 2600 bytes are 2 kB and 552 bytes, shown as 3; 1536 bytes
// leave exactly 512 and show as 1. With 65536 bytes of memory the first case reads 3/64 kB.
CString FormatSizePane(long projectBytes, long memoryBytes)
{
    long kb = projectBytes / 1024;
    if (projectBytes % 1024 > 512)
        ++kb;
    return FormatString("%s %ld/%ld kB ", LoadResString(IDS_SIZE).c_str(), kb, memoryBytes / 1024);
}

void CMainFrame::UpdateSizePane(CCmdUI& ui)
{
    ui.Enable(TRUE);
    DProject* project = ::GetProject();
    Terminal* terminal = project ? project->GetTerminal() : nullptr;
    CString text;
    if (project && terminal)
        text = FormatSizePane(project->GetSize(), terminal->GetMemorySize());
    // Without a project or a terminal the text is empty, so closing a project counts as a change
    // and clears the pane once.
    if (text == m_paneTexts[2])
        return;
    m_paneTexts[2] = text;
    int index = m_wndStatusBar.CommandToIndex(ID_INDICATOR_SIZE);
    CClientDC dc(&m_wndStatusBar);
    UINT id = 0;
    UINT style = 0;
    int width = 0;
    m_wndStatusBar.GetPaneInfo(index, id, style, width);
    m_wndStatusBar.SetPaneInfo(index, id, style, dc.GetTextExtent(text).cx);
    m_wndStatusBar.SetPaneText(index, text);
}

// Opens another window on the active document with the given view class and kind, and returns its
// view. With no active document, another type of template or no class it reports a failed command
// and returns null; if the frame cannot be made it returns null without a message.
CView* CMainFrame::OpenView(int kind, const CRuntimeClass* viewClass)
{
    CMDIChildWnd* active = MDIGetActive();
    CDocument* doc = active ? active->GetActiveDocument() : nullptr;
    auto* docTemplate = doc ? dynamic_cast<CZPDocTemplate*>(doc->GetDocTemplate()) : nullptr;
    if (!docTemplate || !viewClass) {
        AfxMessageBox(AFX_IDP_COMMAND_FAILURE);
        return nullptr;
    }
    // The template makes the frame with this view class and kind, then
    // goes back to its own.
    const CRuntimeClass* previousClass = docTemplate->GetViewClass();
    // Class and kind are state shared with the creation of other windows. Both are put back right
    // after CreateNewFrame and before its result is tested, so a failure does not leave the next
    // project window with this view.
    int previousKind = GetPendingViewKind();
    docTemplate->SetViewClass(viewClass);
    SetPendingViewKind(kind);
    CFrameWnd* frame = docTemplate->CreateNewFrame(doc, active);
    docTemplate->SetViewClass(previousClass);
    SetPendingViewKind(previousKind);
    if (!frame)
        return nullptr;
    // Done before InitialUpdateFrame, which gives the new view its first update and shows the
    // frame, so the glyphs are prepared by the time the view first draws.
    if (auto* project = dynamic_cast<CZPWinDoc*>(doc))
        PrepareUnicodeGlyphs(project->GetProject());
    docTemplate->InitialUpdateFrame(frame, doc, TRUE);
    return frame->GetActiveView();
}
