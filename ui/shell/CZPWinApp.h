#pragma once
// The application object of the design program: start-up, idle work with
// the splash window and the start-up tip, the application commands (new,
// open, recent files, about) and shut-down; the version texts and the
// edition switches that the rest of the program asks for.

#include "platform/base/CString.h"
#include "platform/base/VersionRecord.h"
#include "platform/ui/Menu.h"
#include "platform/ui/WinApp.h"
#include "render/FontCaches.h"
#include "render/ScreenDrawing.h"
#include "ui/shell/CSplashWnd.h"
#include "ui/shell/LanguagePack.h"
#include "ui/shell/ShellPanelModel.h"
#include "ui/shell/ShellRenderModel.h"
#include "ui/shell/ShellTerminalRendering.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

struct PrintFailure;
class CView;
class DMain;
class CZPDocTemplate;
class SettingsWritesHeld;
class CShellNamingServices;
class CShellServices;

class CZPWinApp : public CWinApp {
    DECLARE_DYNAMIC(CZPWinApp)
public:
    CZPWinApp();
    ~CZPWinApp() override;

    BOOL InitInstance() override;
    int ExitInstance() override;
    BOOL OnIdle(long count) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL IsProgramSwitch(const char* name) const override;

    // ---- version texts ----
    const char* GetCompanyName() const { return m_texts[0]; }
    const char* GetFileDescription() const { return m_texts[1]; }
    const char* GetFileVersion() const { return m_texts[2]; }
    const char* GetInternalName() const { return m_texts[3]; }
    const char* GetOriginalFileName() const { return m_texts[4]; }
    const char* GetLegalCopyright() const { return m_texts[5]; }
    const char* GetProductName() const { return m_texts[6]; }
    const char* GetProductVersion() const { return m_texts[7]; }
    const char* GetDistrCompany() const { return m_texts[8]; }
    const char* GetVersionText() const { return m_texts[9]; }
    uint32_t GetFileVersionHigh() const { return m_fileVersionHigh; }
    uint32_t GetFileVersionLow() const { return m_fileVersionLow; }

    // ---- edition switches (this build: the Panelforge edition) ----
    static constexpr bool IsPanelforgeEdition() { return true; }
    static constexpr bool IsTalvenProgEdition() { return false; }
    static constexpr bool IsRwwinEdition() { return false; }
    static constexpr bool IsPlantPanelStudioEdition() { return false; }
    static constexpr bool IsQuooEdition() { return false; }
    static constexpr bool IsPanelMasonEdition() { return false; }
    static constexpr bool IsLxProgrammerEdition() { return false; }
    static constexpr bool IsInternalEdition() { return false; }
    static constexpr bool IsLiteEdition() { return false; }
    static constexpr bool IsK150_400Default() { return false; }
    static constexpr bool IsWithoutDriverDownload() { return false; }
    static constexpr bool IsPanelforgeOrInternal() { return IsPanelforgeEdition() || IsInternalEdition(); }
    // The 7-bit app-flag word handed to the drivers.
    static constexpr uint32_t GetEditionFlags()
    {
        return (IsPanelforgeEdition() ? 0x01u : 0u) | (IsTalvenProgEdition() ? 0x02u : 0u) |
               (IsRwwinEdition() ? 0x04u : 0u) | (IsPlantPanelStudioEdition() ? 0x08u : 0u) |
               (IsQuooEdition() ? 0x10u : 0u) | (IsPanelMasonEdition() ? 0x20u : 0u) |
               (IsLxProgrammerEdition() ? 0x40u : 0u);
    }

    // ---- state ----
    DMain* GetMain() const { return m_pMain; }
    int GetShowAllDrivers() const { return m_showAllDrivers; }
    void ToggleShowAllDrivers() { m_showAllDrivers = !m_showAllDrivers; }
    int IsAlarmSyncEnabled() const { return m_alarmSync; }
    int IsAlarmSyncManual() const { return m_alarmSyncManual; }
    // The path of the language pack in use; empty when the program's own
    // strings are used.
    const CString& GetLanguagePackPath() const { return m_languagePack; }
    // The outcome of a print batch ("/p", "/pt"), after which the start
    // answers false: 0 printed, 1 not printed, kBatchPrintUsage no file was
    // named, -1 no batch ran. The direct print command reports what it
    // did; the error says which file was not printed and why.
    static constexpr int kBatchPrintUsage = 2;
    int GetBatchPrintStatus() const { return m_batchPrintStatus; }
    const CString& GetBatchPrintError() const { return m_batchPrintError; }
    // What a batch that printed says: where the print-out went when it went
    // to a PDF file that nobody named (the machine has no printer); empty
    // otherwise.
    const CString& GetBatchPrintNote() const { return m_batchPrintNote; }
    // failure: why the print-out could not be made, when its output said
    // or the print command refused it (a batch names it after its error;
    // elsewhere it is shown). pdfInstead: the PDF file the print-out went
    // to for want of a printer.
    void SetDirectPrintResult(BOOL printed, const PrintFailure& failure, const CString& pdfInstead = CString());
    CSplashWnd& GetSplash() { return m_splash; }
    bool IsStartupTipPending() const { return m_startupTipPending; }
    void SetStartupTipPending() { m_startupTipPending = true; }
    CTextFontCache& GetTextFontCache() { return m_textFontCache; }
    CFontCache& GetFontCache() { return m_fontCache; }
    // The tips file path built last in this run; empty before the first.
    CString& GetLastTipsPath() { return m_lastTipsPath; }
    // Glyph buffers of Unicode characters (the map owns them).
    std::map<uint16_t, std::unique_ptr<char[]>>& GetUnicodeGlyphMap() { return m_glyphs; }
    // The document menu most recently loaded.
    HMENU GetSharedDocumentMenu() const { return m_sharedMenu; }

    // ---- services ----
    // The project file dialog; true on OK, with the chosen path (and in
    // save mode the dialog's file type) stored in the caller's variables.
    BOOL PromptProjectFileName(CString& path, UINT titleId, DWORD flags, BOOL openFileDialog, int* fileType);
    // The program's own strings in force from now on, with the program's
    // help file.
    void UseProgramLanguage();
    // The topic in the help file of the language in force (the program's
    // until a language pack brings its own).
    void WinHelp(DWORD data) override;
    // The language pack at that path in force from now on (unless it is
    // unusable); a pack read whole also brings its help file when there is
    // one beside it, else the program's.
    LanguagePackLoad UseLanguagePack(const CString& path);
    // Loads the document menu anew and gives it to the document templates.
    void ReloadDocumentMenu();
    // Shows the tip of the day when the command line would show a splash
    // and its start-up setting is on.
    void ShowStartupTip();
    // The tip of the day's start-up run (the start installs the tip
    // dialog's).
    static void SetStartupTipHandler(std::function<void()> handler);
    // Reads and writes DMain's transfer-port settings and project folder.
    void LoadTransferSettings();
    void SaveTransferSettings();

    // New: the project settings choose the new project's model, drivers
    // and colour scheme; on OK it opens in a new project window, marked
    // modified.
    void OnFileNew();
    void OnFileOpen();
    void OnOpenRecentFile(UINT id);
    // The File menu's recent files: the entry of the first stands for the
    // list and becomes one numbered entry per stored file.
    void UpdateRecentFileMenu(CCmdUI& ui);
    void OnAppAbout();
    void OnTipOfTheDay();

private:
    // InitInstance's steps.
    void UseConfiguredLanguagePack();
    void LoadVersionTexts();
    void EnableHiddenModels();
    bool RunCommandLine(CCommandLineInfo& cmdInfo, const CString& raw, CWnd* frame, bool printing);
    void TellDriversTheEdition();
    void CloseSplash();
    // Floating bars give the activation back to the frame and refresh.
    void UpdateFloatingBars();

    // Installs the document's modified flag and the shell services for the
    // program's passes; UninstallServices takes
    // them away again when they are this application's.
    void InstallServices();
    void UninstallServices();

    DMain* m_pMain = nullptr;
    std::unique_ptr<CShellServices> m_services;
    std::unique_ptr<CShellNamingServices> m_namingServices;
    std::unique_ptr<ShellRenderModel> m_renderModel;
    // The tag-server link beside the program is registered for this run.
    bool m_ownLink = false;
    std::unique_ptr<ShellPanelModel> m_panelModel;
    std::unique_ptr<ScreenDrawing> m_drawing;
    std::unique_ptr<ShellTerminalRendering> m_rendering;
    HMENU m_sharedMenu = nullptr;
    CTextFontCache m_textFontCache;
    CFontCache m_fontCache;
    int m_alarmSync = 0;
    int m_alarmSyncManual = 0;
    bool m_startupTipPending = false;
    std::map<uint16_t, std::unique_ptr<char[]>> m_glyphs;
    uint32_t m_fileVersionHigh = 0;
    uint32_t m_fileVersionLow = 0;
    CString m_texts[10];
    uint32_t m_splashTick = 0;
    CSplashWnd m_splash;
    CString m_languagePack;
    int m_showAllDrivers = 0;
    int m_batchPrintStatus = -1;
    CString m_batchPrintError;
    CString m_batchPrintReason;
    CString m_batchPrintNote;
    // A print batch writes its settings once, at its end.
    std::unique_ptr<SettingsWritesHeld> m_batchSettings;
    CString m_lastTipsPath;
};

// The application object (null before one exists).
CZPWinApp* GetApp();

// The print-direct command of a view: the print-out without asking; the
// application learns whether it was made and why not.
void RunViewPrintDirect(CView* view);
