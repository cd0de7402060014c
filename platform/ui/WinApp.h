#pragma once
// The application object: start-up (InitInstance), the message loop with
// its idle passes, shut-down (ExitInstance), the document templates, the
// recent-file list and the command line.
//
// Exactly one CWinApp exists at a time; AfxGetApp answers it. Run() is the
// real loop of the program; tests never call it: they call InitInstance,
// PumpWindowMessages and OnIdle themselves, in fake time.

#include "platform/base/CString.h"
#include "platform/ui/Window.h"

#include <memory>
#include <vector>

class CDocTemplate;
class CDocument;

// The shell commands of a command line.
class CCommandLineInfo {
public:
    enum { FileNew, FileOpen, FilePrint, FilePrintTo, FileDDE, AppUnregister, FileNothing = -1 };
    virtual ~CCommandLineInfo() = default;

    int m_nShellCommand = FileNew;
    CString m_strFileName;
    CString m_strPrinterName;
    bool m_bShowSplash = true;
    bool m_bRunEmbedded = false;
    bool m_bRunAutomated = false;

    // One argument: flag (after '/' or '-', without it) or a parameter.
    virtual void ParseParam(const char* param, BOOL flag, BOOL last);
    // Whether the word (without its '/' or '-') names a switch of the
    // shell: p, pt, dde, Embedding, Automation, in any case.
    virtual BOOL IsSwitchName(const char* name) const;

private:
    int m_printToArgs = 0;
};

// Standard command ids of the platform.
enum : UINT {
    ID_FILE_NEW = 57600,
    ID_FILE_OPEN = 57601,
    ID_FILE_CLOSE = 57602,
    ID_FILE_SAVE = 57603,
    ID_FILE_SAVE_AS = 57604,
    ID_FILE_PAGE_SETUP = 57605,
    ID_FILE_PRINT_SETUP = 57606,
    ID_FILE_PRINT = 57607,
    ID_FILE_PRINT_DIRECT = 57608,
    ID_FILE_PRINT_PREVIEW = 57609,
    ID_FILE_MRU_FILE1 = 57616,
    ID_FILE_MRU_FILE4 = 57619,
    ID_EDIT_CLEAR = 57632,
    ID_EDIT_COPY = 57634,
    ID_EDIT_CUT = 57635,
    ID_EDIT_PASTE = 57637,
    ID_EDIT_UNDO = 57643,
    ID_APP_ABOUT = 57664,
    ID_APP_EXIT = 57665,
    ID_HELP_INDEX = 57666,
    ID_HELP_FINDER = 57667,
    ID_HELP_USING = 57668,
    ID_CONTEXT_HELP = 57669,
    ID_HELP = 57670,
    ID_DEFAULT_HELP = 57671,
    ID_WINDOW_NEW = 57648,
    ID_WINDOW_CASCADE = 57650,
    ID_WINDOW_TILE_HORZ = 57651,
    ID_WINDOW_ARRANGE = 57649,
    ID_VIEW_TOOLBAR = 59392,
    ID_VIEW_STATUS_BAR = 59393,
    AFX_IDS_APP_TITLE = 57344,
    AFX_IDS_UNTITLED = 61443,
    AFX_IDS_OPENFILE = 61440,
    AFX_IDS_SAVEFILE = 61441,
    AFX_IDS_SAVEFILECOPY = 61442,
    AFX_IDP_FAILED_TO_OPEN_DOC = 61697,
    AFX_IDP_FAILED_TO_SAVE_DOC = 61698,
    AFX_IDP_ASK_TO_SAVE = 61699,
    AFX_IDP_FAILED_TO_CREATE_DOC = 61700,
    AFX_IDP_COMMAND_FAILURE = 61705,
};
// The help contexts of commands and of other windows.
enum : DWORD { HID_BASE_COMMAND = 0x10000, HID_BASE_RESOURCE = 0x20000 };

class CWinApp : public CCmdTarget {
    DECLARE_DYNAMIC(CWinApp)
public:
    // The application name (null: the string AFX_IDS_APP_TITLE at start-up).
    explicit CWinApp(const char* appName = nullptr);
    ~CWinApp() override;

    virtual BOOL InitInstance() { return TRUE; }
    virtual int ExitInstance();
    // One idle pass; count 0 is the first after messages were handled.
    // True asks for another pass. Count 0 updates the main window's bars.
    virtual BOOL OnIdle(long count);
    // Sees every message from the user and every posted message before it
    // is dispatched; true eats it.
    virtual BOOL PreTranslateMessage(MSG* msg);
    // A posted message without a window.
    virtual void OnThreadMessage(UINT message, WPARAM wParam, LPARAM lParam);
    // The loop: pumps, runs idle passes while nothing waits, ends at
    // PostQuitMessage; answers ExitInstance's result.
    virtual int Run();
    BOOL OnCmdMsg(UINT id, CCmdUI* pUI) override;

    // ---- help ----
    // Shows the topic of the help file (m_pszHelpFilePath) by its context
    // number; 0 the contents.
    virtual void WinHelp(DWORD data);
    // Context help: the pointer becomes the help pointer, and the next
    // command (a menu item, a tool-bar button) or click shows its topic
    // instead of acting (a command HID_BASE_COMMAND + its id, anything
    // else the contents); Esc leaves the mode.
    void OnContextHelp();
    BOOL IsInHelpMode() const { return m_helpMode; }
    void ExitHelpMode();

    // ---- documents ----
    void AddDocTemplate(CDocTemplate* docTemplate); // owned by the application
    CDocTemplate* GetFirstDocTemplate() const;
    const std::vector<std::unique_ptr<CDocTemplate>>& GetDocTemplates() const { return m_templates; }
    // Opens a file in the first template (or activates the document that
    // has it open already); null on failure.
    virtual CDocument* OpenDocumentFile(const char* path);
    // The standard New: a new untitled document of the first template.
    void OnFileNew();

    // ---- recent files ----
    void LoadStdProfileSettings(int maxRecent = 4);
    void AddToRecentFileList(const char* path);
    const std::vector<CString>& GetRecentFiles() const { return m_recent; }
    // Opens recent file n (0 = newest); false when the file could not be
    // opened (it is then dropped from the list).
    BOOL OpenRecentFile(int index);

    // ---- printing ----
    // Print Setup: the print dialog in setup mode; its choice (a printer, or
    // the PDF file when empty) becomes the one the program's print dialogs
    // start with.
    void OnFilePrintSetup();
    bool HasPrintSetupChoice() const { return m_printSetupChosen; }
    const CString& GetPrintSetupPrinter() const { return m_printSetupPrinter; }

    // ---- settings: the profile key Software\<company>\<application name> ----
    void SetRegistryKey(const char* company);
    CString GetProfileString(const char* section, const char* entry, const char* defaultValue = nullptr);
    int GetProfileInt(const char* section, const char* entry, int defaultValue);
    BOOL WriteProfileString(const char* section, const char* entry, const char* value);
    BOOL WriteProfileInt(const char* section, const char* entry, int value);

    // ---- command line ----
    void SetCommandLine(std::vector<CString> args);
    const std::vector<CString>& GetCommandLineArgs() const { return m_args; }
    // The raw command line: the arguments joined by blanks.
    CString GetRawCommandLine() const;
    // A word that starts with '-' is a switch. One that starts with '/' is
    // one only when it names a switch the shell or the program knows
    // ("/p", "/pt"): any other, "/plant.zpa" among them, is a file of the
    // root folder. (A file of the root named as a switch is reached as
    // "//p".)
    void ParseCommandLine(CCommandLineInfo& info);
    // The program's own switch names (without '/' or '-'), beside the
    // shell's.
    virtual BOOL IsProgramSwitch(const char*) const { return FALSE; }

    // The program's own path and folder.
    CString GetProgramPath() const;
    void SetProgramPath(const char* path) { m_programPath = path ? path : ""; }

    CWnd* m_pMainWnd = nullptr;
    CString m_pszAppName;
    CString m_pszHelpFilePath;
    int m_nCmdShow = SW_SHOWNORMAL;
    CCommandLineInfo* m_pCmdInfo = nullptr;

private:
    std::vector<std::unique_ptr<CDocTemplate>> m_templates;
    std::vector<CString> m_recent;
    int m_maxRecent = 0;
    std::vector<CString> m_args;
    CString m_programPath;
    bool m_printSetupChosen = false;
    bool m_helpMode = false;
    CString m_printSetupPrinter;
};

CWinApp* AfxGetApp();
