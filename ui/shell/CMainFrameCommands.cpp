// The main frame's own commands: the first view of a new project window,
// the terminal font, the controller slot, the language switches, menu and
// combo box, the Unicode font choice, the driver updates, the window
// arrangement and the once-a-second poll of the tag-server links.
#include "docmodel/ErrorRecord.h"
#include "drivers/IONamingDrvInt.h"
#include "drivers/ui/CDiaDriverDownloadWEB.h"
#include "platform/base/MessageBox.h"
#include "platform/base/Profile.h"
#include "platform/base/ResourceStrings.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/FontDialog.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/WinApp.h"
#include "project/CLangTool.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/DSetup.h"
#include "project/DSetupCountry.h"
#include "project/Globals.h"
#include "project/LanguageDialogs.h"
#include "strings/content.h"
#include "strings/docmodel.h"
#include "strings/project.h"
#include "strings/shell.h"
#include "terminals/Hardware.h"
#include "terminals/Terminal.h"
#include "ui/editors/CSymbolView.h"
#include "ui/editors/CViewBlockDiagram.h"
#include "ui/editors/CViewGraph.h"
#include "ui/framework/LanguageComboBox.h"
#include "ui/framework/OemText.h"
#include "ui/setup/CDiaSetupBuffer.h"
#include "ui/shell/Accessors.h"
#include "ui/shell/CChooseLanguage.h"
#include "ui/shell/CMainFrame.h"
#include "ui/shell/CViewBlockList.h"
#include "ui/shell/CZPDocTemplate.h"
#include "ui/shell/CZPMdiChildWnd.h"
#include "ui/shell/CZPWinApp.h"
#include "ui/shell/ShellCommands.h"
#include "ui/shell/ViewManager.h"
#include "ui/views/CFormViewGeneral.h"
#include "ui/views/CSearchView.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

namespace {

// Connects the frame's command ids to lambdas that look up the current project, terminal or active
// child at the moment of use, so no handler keeps a pointer from an earlier project. Style, symbol
// and language commands go to the active editor or the project's language tool, and do nothing
// when that target is absent. The language combo box, its two buttons and the index flag share
// state in the frame: the update handlers bring it in line with the current project, the command
// handlers change it and send hints to the views.
constexpr const char* kMainFrameCommandsGeneral = "General";
// The frame's own menu and its Help popup.
constexpr UINT kMainFrameCommandsMenu = 2;
// Zero-based position in the menu bar, as GetSubMenu counts, so 3 is the fourth popup; it must
// follow the menu resource if popups are added or moved.
constexpr int kMainFrameCommandsHelpPopup = 3;
// Slots 1 and 2 are the two the controller commands select; 8 is the slot that the
// ID_CONTROLLER_INTERNAL check mark stands for.
constexpr int kMainFrameCommandsNamingSlots[] = {1, 2, 8};

// The language tool bar's buttons and their images.
constexpr int kLanguageIndexButton = 1;
// Button positions on the bar, not command ids; ShowLanguageButton also uses them to pick the
// remembered state.
constexpr int kReuseIndexButton = 2;

// False without a project, so a caller that gets true may use the project pointer unchecked.
bool multiLanguageOpen()
{
    DProject* project = ::GetProject();
    return project && project->IsMultiLanguageEnabled();
}

} // namespace

// Flips the flag, then runs the selection handler on the unchanged selection, because that already
// sends the hints that redraw the texts. With no language selected or no project the flag still
// changes, but no hint goes out.
void CMainFrame::ToggleLanguageIndex()
{
    m_languageIndexShown = !m_languageIndexShown;
    OnLanguageComboChanged();
}

void CMainFrame::OnFind()
{
    // The object can outlive its window; dropping it here makes the next step build a new one
    // instead of showing a dead window.
    if (m_search && !m_search->IsWindow())
        m_search.reset();
    if (!m_search) {
        auto search = std::make_unique<CSearchView>();
        if (!search->Create(CSearchView::IDD, this))
            return;
        // Stored only once Create has succeeded, so after a failure m_search stays null and the
        // next Find tries again.
        m_search = std::move(search);
    }
    m_search->ShowWindow(SW_SHOW);
    m_search->SetFocus();
    // The window looks at the active view as it becomes active.
    m_search->SendMessage(WM_ACTIVATE, WA_ACTIVE);
}

bool CMainFrame::CanFind() const
{
    // While the Find window itself is active the command stays enabled, whatever view lies behind
    // it.
    if (m_search && m_search->IsWindow() && GetActiveWindow() == m_search.get())
        return true;
    CMDIChildWnd* child = MDIGetActive();
    // No child, or a view of another class, gives null here and therefore a disabled Find.
    auto* view = child ? dynamic_cast<CFormViewGeneral*>(child->GetActiveView()) : nullptr;
    return view && view->CanFind();
}

// Registers each command with its handler and, where its menu item can be greyed or checked, with
// an update handler. Lambdas inside the loops capture the loop variable by value, since they run
// long after the loop has ended.
void CMainFrame::InstallCommands()
{
    OnCommand(ID_MENU_LANGUAGE, [this] { OnMenuLanguage(); });
    OnCommand(ID_GRAPH_EDITOR, [] { RunGraphEditorDialog(); });
    OnCommand(ID_FIND, [this] { OnFind(); });
    OnUpdateCommand(ID_FIND, [this](CCmdUI& ui) { ui.Enable(CanFind()); });

    // ---- the first view of a new project window
    OnCommand(ID_USE_BLOCK_LIST, [this] {
        m_BlockListAsDefault = !m_BlockListAsDefault;
        const bool blockList = m_BlockListAsDefault;
        // The template's view class and the pending view kind are set from the same flag and have
        // to agree: a block list class goes with VIEW_BLOCK_LIST, a block diagram class with
        // VIEW_BLOCK_DIAGRAM.
        if (CWinApp* app = AfxGetApp())
            if (auto* t = dynamic_cast<CZPDocTemplate*>(app->GetFirstDocTemplate()))
                t->SetViewClass(blockList ? RUNTIME_CLASS(CViewBlockList) : RUNTIME_CLASS(CViewBlockDiagram));
        SetPendingViewKind(blockList ? VIEW_BLOCK_LIST : VIEW_BLOCK_DIAGRAM);
    });
    OnUpdateCommand(ID_USE_BLOCK_LIST, [this](CCmdUI& ui) { ui.SetCheck(m_BlockListAsDefault ? 1 : 0); });
    OnCommand(ID_USE_TERMINAL_FONT, [this] {
        m_UseOemFont = !m_UseOemFont;
        // The switch is set before the hint is sent, so views that answer the hint already find
        // the new choice.
        SetUseOemFont(m_UseOemFont);
        UpdateActiveDocViews(nullptr, HINT_DISPLAY_FONTS, nullptr);
    });
    OnUpdateCommand(ID_USE_TERMINAL_FONT, [this](CCmdUI& ui) { ui.SetCheck(m_UseOemFont ? 1 : 0); });

    // ---- the controller whose addresses are edited
    for (int slot : {1, 2}) {
        const UINT id = slot == 1 ? ID_CONTROLLER_1 : ID_CONTROLLER_2;
        OnCommand(id, [slot] {
            if (DProject* project = ::GetProject())
                project->SetCurrentController(slot);
        });
        OnUpdateCommand(id, [slot](CCmdUI& ui) {
            DProject* project = ::GetProject();
            // A slot can be chosen only when the project has a driver in it; the check mark is
            // decided separately, from the current slot number.
            ui.Enable(project && project->GetDriver(slot));
            ui.SetCheck(project && project->GetCurrentController() == slot ? 1 : 0);
        });
    }
    OnUpdateCommand(ID_CONTROLLER_INTERNAL, [](CCmdUI& ui) {
        DProject* project = ::GetProject();
        // This item is display only: permanently greyed, and checked while slot 8 is the current
        // one.
        ui.Enable(FALSE);
        ui.SetCheck(project && project->GetCurrentController() == 8 ? 1 : 0);
    });

    // ---- language switches
    OnCommand(ID_SHOW_LANGUAGE_INDEX, [this] { ToggleLanguageIndex(); });
    OnUpdateCommand(ID_SHOW_LANGUAGE_INDEX, [this](CCmdUI& ui) {
        const bool open = multiLanguageOpen();
        // Index display ends as soon as no project with language tables is current, so it does not
        // carry over to the next one opened.
        if (!open)
            m_languageIndexShown = 0;
        ui.Enable(open);
        ui.SetCheck(m_languageIndexShown ? 1 : 0);
        ShowLanguageButton(kLanguageIndexButton, m_languageIndexShown != 0, 7, 1);
    });
    OnCommand(ID_REUSE_INDEX, [] {
        if (DProject* project = ::GetProject(); project && project->GetLangTool())
            project->GetLangTool()->ToggleReuseIndex();
        SetDocModified(1);
    });
    OnUpdateCommand(ID_REUSE_INDEX, [this](CCmdUI& ui) {
        DProject* project = ::GetProject();
        CLangTool* tool = project ? project->GetLangTool() : nullptr;
        // The language tool holds the real setting and the frame option follows it; without a tool
        // the last value stays, and so does the check mark.
        if (tool)
            m_ReUseIndex = tool->ShouldReuseIndex() ? 1 : 0;
        // Greyed while texts are shown by index, even in a project with language tables.
        ui.Enable(multiLanguageOpen() && !m_languageIndexShown);
        ui.SetCheck(m_ReUseIndex ? 1 : 0);
        ShowLanguageButton(kReuseIndexButton, m_ReUseIndex != 0, 2, 8);
    });
    // Five id ranges share one handler, which tells them apart again by the same limits; a new
    // range has to be added in both places.
    for (auto [first, last] : {std::pair<UINT, UINT>{ID_LANGUAGE_CHARACTER_SET_FIRST, ID_LANGUAGE_CHARACTER_SET_LAST},
                               {ID_LANGUAGE_SYSTEM_FIRST, ID_LANGUAGE_SYSTEM_LAST},
                               {ID_LANGUAGE_USER_DEFINED, ID_LANGUAGE_USER_DEFINED},
                               {ID_LANGUAGE_SCRIPT_FIRST, ID_LANGUAGE_SCRIPT_LAST},
                               {ID_LANGUAGE_FONT_FIRST, ID_LANGUAGE_FONT_LAST}})
        OnCommandRange(first, last, [](UINT id) { ForwardLanguageCommand(id); });
    OnNotify(ID_LANGUAGE_COMBO, CBN_SELCHANGE, [this] { OnLanguageComboChanged(); });

    // ---- the graphic block editor's style bar
    for (UINT id : {ID_PATTERN_COMBO, ID_LINEWIDTH_COMBO, ID_FONT_COMBO})
        OnNotify(id, CBN_SELCHANGE, [this, id] { ForwardStyleCommand(id); });
    for (UINT id : {ID_BLOCK_COLOR, ID_FG_COLOR, ID_BG_COLOR})
        OnCommand(id, [this, id] { ForwardStyleCommand(id); });

    // ---- the symbol editor's bar
    OnNotify(ID_SYMBOL_LINEWIDTH_COMBO, CBN_SELCHANGE, [this] { ForwardSymbolCommand(ID_SYMBOL_LINEWIDTH_COMBO); });
    for (UINT id : {ID_SYMBOL_FG_COLOR, ID_SYMBOL_BG_COLOR, ID_SYMBOL_UPDATE})
        OnCommand(id, [this, id] { ForwardSymbolCommand(id); });
    // Choosing colours needs a display with more than two of them: a count of 2 leaves both
    // buttons grey, 16 enables them. A missing terminal or display greys them too.
    for (UINT id : {ID_SYMBOL_FG_COLOR, ID_SYMBOL_BG_COLOR})
        OnUpdateCommand(id, [](CCmdUI& ui) {
            Terminal* terminal = ::GetTerminal();
            TDisplay* display = terminal ? terminal->GetDisplay() : nullptr;
            ui.Enable(display && display->GetColorCount() > 2);
        });

    // ---- Unicode font, driver updates
    OnCommand(ID_CHOOSE_UNICODE_FONT, [] { ChooseUnicodeFont(); });
    // Drivers are replaced only while no project uses them.
    OnCommand(ID_DRIVERS_FROM_INTERNET, [this] {
        if (RefuseDriverUpdate())
            return;
        CDiaDriverDownloadWEB dialog(this);
        dialog.DoModal();
    });
    OnCommand(ID_DRIVERS_FROM_DISK, [this] {
        if (RefuseDriverUpdate())
            return;
        CFileDialog open(TRUE, "zpd", nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, "Driver File|*.zpd||", this);
        if (open.DoModal() != IDOK)
            return;
        CDiaDriverDownloadWEB dialog(open.GetPathName(), this);
        dialog.DoModal();
    });

    // ---- windows
    OnCommand(ID_WINDOW_NEW, [this] {
        // The menu item is enabled for any active child, so the handler checks again that it is a
        // project window with a view before opening a second one of the same kind and class.
        auto* child = dynamic_cast<CZPMdiChildWnd*>(MDIGetActive());
        CView* view = child ? child->GetActiveView() : nullptr;
        if (view)
            OpenView(child->GetViewKind(), view->GetRuntimeClass());
    });
    OnUpdateCommand(ID_WINDOW_NEW, [this](CCmdUI& ui) { ui.Enable(MDIGetActive() != nullptr); });
    OnCommand(ID_WINDOW_CASCADE, [this] { MDICascade(); });
    OnCommand(ID_WINDOW_TILE_HORZ, [this] { MDITile(); });
}

// True means refused, with the message already shown, and the caller must stop. Both the current
// project and the active child's document must be absent for an update to go ahead.
bool CMainFrame::RefuseDriverUpdate()
{
    if (!::GetProject() && !GetActiveChildDocument())
        return false;
    AfxMessageBox(IDS_CLOSE_PROJECTS_FIRST, MB_ICONERROR);
    return true;
}

// Passes on only the command id, not a value, so a colour has to be picked in the frame's button
// before the view is told. The view kind is tested as well as the class; any other active window
// makes the command a no-op.
void CMainFrame::ForwardStyleCommand(UINT id)
{
    auto* child = dynamic_cast<CZPMdiChildWnd*>(MDIGetActive());
    auto* view = child && child->GetViewKind() == VIEW_GRAPHIC_EDITOR
                     ? dynamic_cast<CViewGraph*>(child->GetActiveView())
                     : nullptr;
    if (!view)
        return;
    if (id == ID_BLOCK_COLOR || id == ID_FG_COLOR || id == ID_BG_COLOR) {
        ActivateFrame();
        CColorSelectButtonModeLess& button = id == ID_BLOCK_COLOR ? m_blockColorButton
                                             : id == ID_FG_COLOR  ? m_fgButton
                                                                  : m_bgButton;
        // A false result ends the command here, and the view hears nothing of it.
        if (!button.ChooseColorFor())
            return;
    }
    view->OnStyleCommand(id);
}

// Works like ForwardStyleCommand, but for the symbol editor and with a separate view method for
// each control.
void CMainFrame::ForwardSymbolCommand(UINT id)
{
    auto* child = dynamic_cast<CZPMdiChildWnd*>(MDIGetActive());
    auto* view = child && child->GetViewKind() == VIEW_SYMBOL_EDITOR
                     ? dynamic_cast<CSymbolView*>(child->GetActiveView())
                     : nullptr;
    if (!view)
        return;
    switch (id) {
    case ID_SYMBOL_FG_COLOR:
    case ID_SYMBOL_BG_COLOR: {
        ActivateFrame();
        CColorSelectButtonModeLess& button = id == ID_SYMBOL_FG_COLOR ? m_symbolFgButton : m_symbolBgButton;
        if (!button.ChooseColorFor())
            return;
        id == ID_SYMBOL_FG_COLOR ? view->TakeForegroundColor() : view->TakeBackgroundColor();
        break;
    }
    case ID_SYMBOL_LINEWIDTH_COMBO:
        view->ReadLineWidth();
        break;
    case ID_SYMBOL_UPDATE:
        view->UpdateSymbol();
        break;
    default:
        break;
    }
}

// Sorts the id into its range and calls the matching method of the language tool; without a
// project or tool the command is dropped.
void CMainFrame::ForwardLanguageCommand(UINT id)
{
    DProject* project = ::GetProject();
    CLangTool* tool = project ? project->GetLangTool() : nullptr;
    if (!tool)
        return;
    // Only the upper limit is tested, which relies on the character set ids being the lowest of
    // the five ranges.
    if (id <= ID_LANGUAGE_CHARACTER_SET_LAST)
        tool->OnCharacterSetCommand(id, nullptr);
    else if (id >= ID_LANGUAGE_SYSTEM_FIRST && id <= ID_LANGUAGE_SYSTEM_LAST)
        tool->OnLanguageCommand(id, nullptr);
    else if (id == ID_LANGUAGE_USER_DEFINED)
        tool->OnUserDefinedSystemLanguage(nullptr);
    else if (id >= ID_LANGUAGE_SCRIPT_FIRST && id <= ID_LANGUAGE_SCRIPT_LAST)
        tool->OnUnicodeScriptCommand(id, nullptr);
    else if (id >= ID_LANGUAGE_FONT_FIRST && id <= ID_LANGUAGE_FONT_LAST)
        tool->OnFontCommand(id, nullptr);
}

// Called at every update of the two buttons, so it compares with the remembered state first and
// touches the bar only on a change. The memory starts at -1, which matches neither 0 nor 1, so the
// first call gets through.
void CMainFrame::ShowLanguageButton(int index, bool set, int setImage, int clearImage)
{
    int& last = index == kLanguageIndexButton ? m_languageIndexButtonState : m_reuseButtonState;
    const int state = set ? 1 : 0;
    // When the bar has too few buttons the state is not remembered, so a later call can still
    // apply it.
    if (last == state || index >= m_wndLanguageBar.GetCount())
        return;
    last = state;
    UINT id = 0;
    UINT style = 0;
    int image = 0;
    m_wndLanguageBar.GetButtonInfo(index, id, style, image);
    // Only the pressed bit changes; the other style bits read from the button are written back as
    // they were.
    style = set ? (style | TBBS_PRESSED) : (style & ~UINT(TBBS_PRESSED));
    m_wndLanguageBar.SetButtonInfo(index, id, style, set ? setImage : clearImage);
}

void CMainFrame::UpdateLanguageCombo()
{
    if (!m_languageCombo.IsWindow())
        return;
    DProject* project = ::GetProject();
    const bool open = multiLanguageOpen();
    m_languageCombo.EnableWindow(open);
    if (!open) {
        // A project without language tables shows none, not the last
        // language of the project shown before.
        if (m_languageComboProject || m_languageCombo.GetCount() > 0)
            m_languageCombo.ResetContent();
        m_languageComboProject = nullptr;
        return;
    }
    // The project pointer is the mark of what the list was filled for; ResetLanguageCombo sets it
    // to null to get past this test and force a refill.
    if (project == m_languageComboProject)
        return;
    LanguageComboBox combo(m_languageCombo);
    project->GetLangTool()->FillUserLanguageCombo(combo);
    m_languageComboProject = project;
    CString name;
    // Selecting from code sends no CBN_SELCHANGE, so this does not run OnLanguageComboChanged.
    if (project->GetCurrentUserLanguageName(name))
        m_languageCombo.SelectString(-1, name);
}

// Turns the selected entry into its table and makes that the project's language, then refreshes
// the views. It is also called by ToggleLanguageIndex, so it must work when the selection has not
// changed.
void CMainFrame::OnLanguageComboChanged()
{
    const int selected = m_languageCombo.GetCurSel();
    m_languageText = selected >= 0 ? m_languageCombo.GetLBText(selected) : CString();
    const int at = m_languageCombo.FindStringExact(-1, m_languageText);
    // Each entry's item data is taken to be a DTextLibraryTable pointer. The entry is looked up by
    // its text from the top of the list, so of two equal names the first would count.
    auto* table = at >= 0 ? reinterpret_cast<DTextLibraryTable*>(m_languageCombo.GetItemData(at)) : nullptr;
    DProject* project = ::GetProject();
    if (!table || !project)
        return;
    // The table is switched before any hint goes out, otherwise the views would refresh with the
    // old language.
    project->SelectUserLanguageTable(table, 1);
    for (int hint : {HINT_REFRESH, HINT_ALARM_GROUPS_CHANGED, HINT_MESSAGE_TABLES})
        UpdateActiveDocViews(nullptr, hint, nullptr);
    CString system;
    DSetup* setup = project->GetSetup();
    auto* country = setup ? setup->GetMemberAs<DSetupCountry>(DSetup::COUNTRY) : nullptr;
    // The country setup takes over the system language name before the font hint below, so views
    // that choose fonts by it see the new value.
    if (country && project->GetCurrentSystemLanguageName(system))
        country->m_Language.FromString(system);
    UpdateActiveDocViews(nullptr, HINT_DISPLAY_FONTS, nullptr);
}

void CMainFrame::PollNamingLinks()
{
    DMain* main = ::GetMain();
    if (!main)
        return;
    // Kept because the loop changes the program-wide current project; it may be null and is put
    // back as such. An early return added inside the loop would leave the wrong project current.
    DProject* previous = ::GetProject();
    POSITION p;
    for (DBase* b = main->GetFirst(p); b; b = main->GetNext(p)) {
        auto* project = dynamic_cast<DProject*>(b);
        // Children of the main object that are not projects are skipped.
        if (!project)
            continue;
        SetCurrentProject(project);
        for (int slot : kMainFrameCommandsNamingSlots)
            if (IONamingDrvInt* naming = project->GetIONaming(slot))
                naming->PollChanges();
    }
    SetCurrentProject(previous);
}

bool CMainFrame::ChooseUnicodeFont()
{
    LOGFONT lf;
    const CString face = GetProfileString(kMainFrameCommandsGeneral, "UnicodeFontFaceName", "");
    std::strncpy(lf.lfFaceName, face.c_str(), sizeof lf.lfFaceName - 1);
    CScreenDC screen;
    // Converts 16 points to pixels of the screen: at 96 dpi, 16 * 96 / 72 = 21.33, rounded to 21.
    // The minus sign asks for character height rather than cell height.
    lf.lfHeight = -int(std::lround(16.0 * screen.GetDeviceCaps(LOGPIXELSY) / 72.0));
    // CF_LIMITSIZE makes the dialog heed the two sizes set below; both are 16, so the user really
    // chooses only the face. CF_TTONLY limits the list to TrueType fonts.
    CFontDialog dialog(&lf, CF_SCREENFONTS | CF_SCRIPTSONLY | CF_TTONLY | CF_INITTOLOGFONTSTRUCT | CF_LIMITSIZE);
    dialog.m_nSizeMin = 16;
    dialog.m_nSizeMax = 16;
    if (dialog.DoModal() != IDOK)
        return false;
    // Stored before the hint, so views that read the profile in answer to it get the new face.
    WriteProfileString(kMainFrameCommandsGeneral, "UnicodeFontFaceName", dialog.GetFaceName());
    UpdateActiveDocViews(nullptr, HINT_DISPLAY_FONTS, nullptr);
    return true;
}

CString CMainFrame::GetUnicodeFontFaceName()
{
    AfxMessageBox(IDS_CHOOSE_UNICODE_FONT, MB_ICONINFORMATION);
    // The result is ignored on purpose of the next read: after Cancel a face stored earlier is
    // still returned, and the default serves only when the profile has none.
    ChooseUnicodeFont();
    CString face = GetProfileString(kMainFrameCommandsGeneral, "UnicodeFontFaceName", "");
    return face.IsEmpty() ? CString("Times New Roman") : face;
}

// Changes the texts in a fixed order: window titles and captions, the frame's own menu, the
// document menu, and last the rebuild for the active child. Cancel in the dialog leaves everything
// as it was.
void CMainFrame::OnMenuLanguage()
{
    CChooseLanguage choose(this);
    if (choose.DoModal() != IDOK)
        return;

    // The bars' titles (a floating bar's window takes its bar's).
    const std::pair<CWnd*, UINT> titles[] = {
        {&m_wndToolBar, IDS_STANDARD_BAR},         {&m_wndControllerBar, IDS_CONTROLLER},
        {&m_wndLanguageBar, IDS_LANGUAGE_BAR},     {&m_wndGraphicPalette, IDS_GRAPHIC_PALETTE},
        {&m_wndRectPalette, IDS_RECT_PALETTE},     {&m_wndAlignPalette, IDS_ALIGN_PALETTE},
        {&m_wndBlockPalette, IDS_BLOCK_PALETTE},   {&m_wndTextPalette, IDS_TEXT_PALETTE},
        {&m_wndSymbolPalette, IDS_SYMBOL_PALETTE},
    };
    // The captions of the buttons inside the palettes.
    const std::pair<CWnd*, UINT> captions[] = {
        {&m_libraryButton, IDS_LIBRARY},  {&m_fgButton, IDS_FG},       {&m_bgButton, IDS_BG},
        {&m_blockColorButton, IDS_BLOCK}, {&m_textFgButton, IDS_FG},   {&m_textBgButton, IDS_BG},
        {&m_updateButton, IDS_UPDATE},    {&m_symbolFgButton, IDS_FG}, {&m_symbolBgButton, IDS_BG},
    };
    // Bars and buttons whose window does not exist are passed over.
    for (const auto& [wnd, id] : titles)
        if (wnd->IsWindow())
            wnd->SetWindowText(LoadResString(id));
    for (const auto& [wnd, id] : captions)
        if (wnd->IsWindow())
            wnd->SetWindowText(LoadResString(id));

    // The frame's own menu in the new language; the popups kept aside
    // for other view kinds belong to the old document menu and go with it.
    CMenu fresh;
    // The old menu is given up only after the new one has loaded; if loading fails the frame keeps
    // the menu it has.
    if (fresh.LoadMenu(kMainFrameCommandsMenu)) {
        SaveBarState("BarState4");
        DestroySavedPopups();
        HMENU old = m_hMenuDefault;
        // Detach hands the handle to the frame; otherwise the destructor of the local CMenu would
        // destroy the menu in use.
        m_hMenuDefault = fresh.Detach();
        if (CZPWinApp* app = GetApp())
            if (CMenu* help = CMenu::FromHandle(m_hMenuDefault)->GetSubMenu(kMainFrameCommandsHelpPopup))
                help->ModifyMenu(ID_APP_ABOUT, MF_BYCOMMAND | MF_STRING, ID_APP_ABOUT,
                                 LoadResString(IDS_ABOUT) + " " + app->GetFileDescription());
        SetMenu(CMenu::FromHandle(m_hMenuDefault));
        // SetMenu does not destroy the menu it replaces, so the old handle is attached to a local
        // CMenu whose destructor does. This comes after SetMenu so that the window never holds a
        // destroyed menu, and IsMenu skips a handle that is no longer valid.
        if (IsMenu(old) && old != m_hMenuDefault) {
            CMenu gone;
            gone.Attach(old);
        }
    }

    // The document menu in the new language, for the project windows
    // that are open too; then rebuilt for the active one.
    if (CZPWinApp* app = GetApp()) {
        // The reload has to come first, since the loop then gives every open child the new shared
        // handle in place of the old one.
        app->ReloadDocumentMenu();
        for (CMDIChildWnd* child : GetMDIChildren())
            child->m_hMenuShared = app->GetSharedDocumentMenu();
    }
    // SendMessage returns only when the rebuild is done, so the language popup is built into the
    // finished menu. DrawMenuBar comes last because changes to a menu bar do not show until it is
    // redrawn.
    OnUpdateFrameMenu(nullptr);
    SendMessage(WM_REBUILD_MENU);
    RebuildLanguageMenu();
    DrawMenuBar();
}
