#pragma once
// The program's MDI main window: the standard, controller and language tool
// bars, the six floating palettes of the editors with their combo boxes and
// colour buttons, the status bar with its terminal, driver, size and
// MXChange panes, the editor cursors and the 1000 ms poll timer. Its layout
// options live in the profile section "General", the bars' places under
// "BarState4".

#include "platform/ui/Controls.h"
#include "platform/ui/Frame.h"
#include "platform/ui/Gdi.h"
#include "ui/framework/CColorSelectButton.h"
#include "ui/framework/CIconStatusBar.h"
#include "ui/framework/CPaletteBar.h"
#include "ui/framework/CZPToolBar.h"

#include <cstdint>
#include <memory>

class DProject;
class COemCharComboBox;
class CSearchView;

// Bar ids of the frame.
enum : UINT {
    IDW_GRAPHIC_PALETTE = 1,
    IDW_RECT_PALETTE = 2,
    IDW_ALIGN_PALETTE = 3,
    IDW_BLOCK_PALETTE = 4,
    IDW_TEXT_PALETTE = 5,
    IDW_SYMBOL_PALETTE = 6,
    IDW_CONTROLLER_BAR = 7,
    IDW_LANGUAGE_BAR = 8,
    IDW_STANDARD_BAR = 9,
};

// Commands of the palettes' embedded controls.
enum : UINT {
    ID_PATTERN_COMBO = 20012,
    ID_LINEWIDTH_COMBO = 20013,
    ID_FONT_COMBO = 20014,
    ID_LANGUAGE_COMBO = 20016,
    ID_OEMCHAR_COMBO = 20018,
    ID_BLOCK_COLOR = 20020,
    ID_FG_COLOR = 20021,
    ID_BG_COLOR = 20022,
    ID_TEXT_FG_COLOR = 20023,
    ID_TEXT_BG_COLOR = 20024,
    ID_SYMBOL_LINEWIDTH_COMBO = 20032,
    ID_SYMBOL_FG_COLOR = 20033,
    ID_SYMBOL_BG_COLOR = 20034,
    ID_SYMBOL_UPDATE = 20035,
    ID_LIBRARY_BUTTON = 30150,
};

// Status panes.
enum : UINT {
    ID_INDICATOR_SIZE = 30188,
    ID_INDICATOR_TERMINAL = 30190,
    ID_INDICATOR_DRIVER = 30191,
};

// The editor cursors, loaded at creation.
enum : UINT { IDC_EDITOR_DRAW = 188, IDC_EDITOR_POINT = 92, IDC_EDITOR_TEXT = 93 };

// The language tool bar: its combo box follows the current project at
// every update of the bar.
class CMainFrameLanguageBar : public CZPToolBar {
public:
    void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;
};

class CMainFrame : public CMDIFrameWnd {
    DECLARE_DYNCREATE(CMainFrame)
public:
    CMainFrame();
    ~CMainFrame() override;

    int OnCreate() override;
    void OnClose() override;
    void OnDestroy() override;
    void OnTimer(UINT id) override;
    // The idle pass of the bars, then of the project windows' views.
    void OnIdleUpdateCmdUI() override;
    void OnSysCommand(UINT id, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnUpdateFrameTitle(BOOL addToTitle) override { CMDIFrameWnd::OnUpdateFrameTitle(addToTitle); }
    // The notice on the empty client area of test builds.
    void OnPaintMDIClient(CDC* dc, const CRect& rect) override;
    void OnSize(UINT type, int cx, int cy) override;

    // Opens a further window of that view kind and class on the active
    // document; its view, or null (without an active document "Command
    // failed." is shown).
    CView* OpenView(int kind, const CRuntimeClass* viewClass);

    // The menu rebuild (WM_REBUILD_MENU): the document menu keeps the
    // popups of the active child's view kind only (the others wait in
    // their slots until a kind that uses them is active again); the first
    // rebuild also brings back the saved bar layout.
    void OnRebuildMenu();
    int GetMenuViewKind() const { return m_menuViewKind; }

    // The tool tip of the status pane that shows a command.
    void SetPaneTipText(UINT paneId, const char* text);
    // The MXChange link state; the status bar repaints only on a change.
    void SetMXChangeIcon(uint8_t state);
    int IsLanguageIndexShown() const { return m_languageIndexShown; }
    // Message-library texts shown by their index, or by their text again:
    // the views show the current language anew.
    void ToggleLanguageIndex();
    // The language combo box fills itself again at its next update.
    void ResetLanguageCombo() { m_languageComboProject = nullptr; }
    // The language popup of the Setup menu is built anew from the current
    // project's language tool (greyed while the project has two or more
    // user languages).
    void RebuildLanguageMenu();
    // The language combo box: refilled when the current project is not the
    // one it was filled for; its selection made the project's language.
    void UpdateLanguageCombo();
    void OnLanguageComboChanged();
    // One poll of the tag-server links of every open project (each made
    // current in turn, the previous one current again afterwards).
    void PollNamingLinks();
    // The menu language (command 30168): the chosen language's texts on
    // the bars, their buttons and the menus at once.
    void OnMenuLanguage();
    // The Unicode font choice: the face is stored under "General" /
    // "UnicodeFontFaceName"; true on OK.
    static bool ChooseUnicodeFont();
    // Asks for the Unicode font (the Unicode texts need one) and answers
    // the stored face, "Times New Roman" when there is still none.
    static CString GetUnicodeFontFaceName();

    // The bars and controls (other parts of the program reach them).
    CIconStatusBar& GetStatusBar() { return m_wndStatusBar; }
    CZPToolBar& GetStandardBar() { return m_wndToolBar; }
    // Find: the Find window, made once and shown again; enabled over a
    // table view that can be searched, or while the Find window is active.
    void OnFind();
    bool CanFind() const;
    CSearchView* GetSearchView() const { return m_search.get(); }
    CZPToolBar& GetControllerBar() { return m_wndControllerBar; }
    CZPToolBar& GetLanguageBar() { return m_wndLanguageBar; }
    CPaletteBar& GetGraphicPalette() { return m_wndGraphicPalette; }
    CPaletteBar& GetRectPalette() { return m_wndRectPalette; }
    CPaletteBar& GetAlignPalette() { return m_wndAlignPalette; }
    CPaletteBar& GetBlockPalette() { return m_wndBlockPalette; }
    CPaletteBar& GetTextPalette() { return m_wndTextPalette; }
    CPaletteBar& GetSymbolPalette() { return m_wndSymbolPalette; }
    CComboBox& GetPatternCombo() { return m_patternCombo; }
    CComboBox& GetLineWidthCombo() { return m_lineWidthCombo; }
    CComboBox& GetFontCombo() { return m_fontCombo; }
    CComboBox& GetLanguageCombo() { return m_languageCombo; }
    CComboBox& GetSymbolLineWidthCombo() { return m_symbolLineWidthCombo; }
    CColorSelectButtonModeLess& GetFgButton() { return m_fgButton; }
    CColorSelectButtonModeLess& GetBgButton() { return m_bgButton; }
    // The text palette's colour buttons.
    CColorSelectButtonModeLess& GetTextFgButton() { return m_textFgButton; }
    CColorSelectButtonModeLess& GetTextBgButton() { return m_textBgButton; }
    CColorSelectButtonModeLess& GetBlockColorButton() { return m_blockColorButton; }
    CColorSelectButtonModeLess& GetSymbolFgButton() { return m_symbolFgButton; }
    CColorSelectButtonModeLess& GetSymbolBgButton() { return m_symbolBgButton; }
    HCURSOR GetCursor(int index) const { return index >= 0 && index < 3 ? m_cursors[index] : nullptr; }

    // ---- options of "General" ----
    int m_ShowGraphicBlockPalette = 1;
    int m_ShowTextBlockPalette = 1;
    int m_MDIMaximized = 0;
    int m_ShowAlignPalette = 1;
    int m_ShowDiagramPalette = 1;
    int m_ShowBackgroundBlock = 1;
    int m_ShowTerminalAround = 1;
    int m_ReUseIndex = 1;
    int m_BlockListAsDefault = 0;
    int m_UseOemFont = 0;
    int m_ShowSymbolEditorPalette = 1;
    int m_ShowToolTips = 1;
    int m_DisableSizeWarnings = 0;

private:
    // The message map of the frame's commands (CMainFrameCommands.cpp).
    void InstallCommands();
    static void ForwardLanguageCommand(UINT id);
    // A style-bar control of the graphic block editor to its active view;
    // a colour button first lets the user pick the colour.
    void ForwardStyleCommand(UINT id);
    // The symbol bar's line width, colours and Update to the active symbol
    // editor.
    void ForwardSymbolCommand(UINT id);
    // With a project open: the message that drivers are not replaced now.
    bool RefuseDriverUpdate();
    // The pressed look and image of a language tool-bar button, changed
    // only when its state changes.
    void ShowLanguageButton(int index, bool set, int setImage, int clearImage);
    bool CreateStatusBar();
    bool CreatePalettes();
    bool CreatePalette(CPaletteBar& bar, UINT id, UINT titleId, UINT bitmapId, const UINT* buttons, int count,
                       bool fixed, bool floatingOnly);
    bool EmbedCombo(CPaletteBar& bar, CComboBox& combo, int place, UINT id, int width, int dropHeight);
    bool EmbedButton(CToolBar& bar, CButton& button, int place, UINT id, UINT captionId, int width);
    bool CreateToolBars();
    void LoadCursors();
    void PlacePalettes();
    void ReadOptions();
    void WriteOptions();
    void UpdateTerminalPane(CCmdUI& ui);
    void UpdateDriverPane(CCmdUI& ui);
    void UpdateSizePane(CCmdUI& ui);
    void SetPaneTextAndWidth(UINT id, const char* text);
    void RestoreBarLayout();
    void DestroySavedPopups();

    CIconStatusBar m_wndStatusBar;
    CZPToolBar m_wndToolBar;
    CZPToolBar m_wndControllerBar;
    CMainFrameLanguageBar m_wndLanguageBar;
    CPaletteBar m_wndGraphicPalette;
    CPaletteBar m_wndRectPalette;
    CPaletteBar m_wndAlignPalette;
    CPaletteBar m_wndTextPalette;
    CPaletteBar m_wndBlockPalette;
    CPaletteBar m_wndSymbolPalette;
    CComboBox m_patternCombo;
    CComboBox m_lineWidthCombo;
    CComboBox m_fontCombo;
    CComboBox m_languageCombo;
    CComboBox m_symbolLineWidthCombo;
    CString m_languageText;
    CColorSelectButtonModeLess m_fgButton;
    CColorSelectButtonModeLess m_bgButton;
    CColorSelectButtonModeLess m_blockColorButton;
    CColorSelectButtonModeLess m_textFgButton;
    CColorSelectButtonModeLess m_textBgButton;
    CColorSelectButtonModeLess m_symbolFgButton;
    CColorSelectButtonModeLess m_symbolBgButton;
    CButton m_libraryButton;
    CButton m_updateButton;
    HCURSOR m_cursors[3] = {nullptr, nullptr, nullptr};
    int m_menuViewKind = -1;
    // The popups of the document menu that the current view kind does not
    // use, by slot (graphic object, layout, text object, alarm object,
    // block manager, draw); owned while they are out of the menu.
    HMENU m_savedPopups[6] = {};
    // Set by the first menu rebuild, which restores the bar layout and
    // reads whether the data logger is offered.
    bool m_layoutRestored = false;
    int m_dataLoggerAllowed = -1; // -1 until read
    std::unique_ptr<CSearchView> m_search;

    UINT m_timerId = 0;
    DProject* m_languageComboProject = nullptr;
    int m_languageIndexShown = 0;
    // The last shown state of the index and reuse buttons (-1: none yet).
    int m_languageIndexButtonState = -1;
    int m_reuseButtonState = -1;
    // The text last shown in each of the terminal, driver and size panes.
    CString m_paneTexts[3];
};

// The size pane's text: "Size:", the project's size in kB (rounded up when
// more than 512 bytes exceed whole kB) and the terminal's memory in kB.
CString FormatSizePane(long projectBytes, long memoryBytes);

// The OEM character combo box of the text palette (one for the program;
// null while no main frame has made it).
COemCharComboBox* GetOemCharComboBox();
