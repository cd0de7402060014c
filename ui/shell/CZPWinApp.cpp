#include "ui/shell/CZPWinApp.h"
#include "ui/sheets/ObjectSheet.h"

#include "docmodel/CVerifyPoint.h"
#include "docmodel/EditionTexts.h"
#include "docmodel/ErrorRecord.h"
#include "drivers/DriverManager.h"
#include "drivers/PLCDriver.h"
#include "drivers/ui/CDiaIOBrowser.h"
#include "drivers/ZPMXChange.h"
#include "platform/base/Clock.h"
#include "platform/base/Component.h"
#include "platform/base/Exceptions.h"
#include "platform/base/Help.h"
#include "platform/base/MessageBox.h"
#include "platform/base/Profile.h"
#include "platform/base/Registry.h"
#include "platform/base/ResourceStrings.h"
#include "platform/ui/Bars.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MessageLoop.h"
#include "project/DGraphicBlock.h"
#include "project/DMain.h"
#include "render/TerminalPainter.h"
#include "strings/drivers.h"
#include "strings/shell.h"
#include "terminals/TerminalRegistry.h"
#include "ui/dialogs/CDiaVerifyErrors.h"
#include "ui/editors/BlockDiagram.h"
#include "ui/editors/CScreenContext.h"
#include "ui/editors/CViewGraph.h"
#include "ui/editors/CViewText.h"
#include "ui/editors/TextBlockEditor.h"
#include "ui/framework/CPropertySheetGeneral.h"
#include "ui/framework/PrintingWindows.h"
#include "ui/framework/UnicodeTextFont.h"
#include "ui/shell/Accessors.h"
#include "ui/shell/AppVersion.h"
#include "ui/shell/CAboutDlg.h"
#include "ui/shell/CDiaProjSet.h"
#include "ui/shell/CMainFrame.h"
#include "ui/shell/CShellServices.h"
#include "ui/shell/CTipDlg.h"
#include "ui/shell/CViewBlockList.h"
#include "ui/shell/CZPDocTemplate.h"
#include "ui/shell/CZPMdiChildWnd.h"
#include "ui/shell/CZPWinDoc.h"
#include "ui/shell/HtmlHelp.h"
#include "ui/shell/LanguagePack.h"
#include "ui/shell/ObjectEditor.h"
#include "ui/shell/ShellPanelModel.h"
#include "ui/shell/ShellRenderModel.h"
#include "ui/shell/ViewManager.h"
#include "ui/views/CLoggersView.h"
#include "ui/views/CViewAlarmGroup.h"
#include "ui/views/CViewFKey.h"
#include "ui/views/CViewLed.h"
#include "ui/views/CViewTest.h"
#include "ui/views/CViewTextLanguageLibrary.h"
#include "ui/views/CViewTextLibrary.h"
#include "ui/views/CViewTimeCh.h"

#include <cstdio>
#include <cstring>
#include <filesystem>

IMPLEMENT_DYNAMIC(CZPWinApp, CWinApp)

namespace {

enum : UINT {
    IDR_MAINFRAME = 2,
    IDR_PROJECTTYPE = 3,
    ID_TIP_OF_THE_DAY = 30170,
};

constexpr int kSplashTime = 3000;
constexpr int kHelpMenuOfFrame = 3;
constexpr DWORD kFrameStyle = 0xCF8000;

const char* const kVersionKeys[] = {"CompanyName",  "FileDescription",  "FileVersion",
                                    "InternalName", "OriginalFileName", "LegalCopyright",
                                    "ProductName",  "ProductVersion",   "DistrCompany"};

// The hidden-model switches in the order of the registry's flags 1 to 10.
const char* const kHiddenModels[TerminalRegistry::FLAG_COUNT] = {
    "K700_120z", "K150_400",     "K150ET_410", "K600T",   "ZRB12E",
    "K910WEMO",  "TALVEN30_420", "TALVEN71",   "RW-90/4", "RW-12",
};

const char* const kTransferSection = "Transfer communication";

// "%d,%d" / "%d,%d,%d,%d" with exactly that many numbers read.
int scanNumbers(const CString& text, int* out, int count)
{
    if (count == 2)
        return std::sscanf(text.c_str(), "%d,%d", &out[0], &out[1]);
    return std::sscanf(text.c_str(), "%d,%d,%d,%d", &out[0], &out[1], &out[2], &out[3]);
}

std::function<void()>& startupTipHandler()
{
    static std::function<void()> h;
    return h;
}

// The tag-server link beside the program is the one this run uses: it
// binds to the program's own symbols, so another build's or another
// installation's link, which the class registry may name, could not be
// trusted to match them. It registers itself in the class registry too,
// unless the registry names a link library that exists. True when the
// link beside the program was registered for this run.
bool CZPWinAppRegisterLink(const CString& programPath)
{
    std::error_code error;
    const std::filesystem::path beside = std::filesystem::path(programPath.c_str()).parent_path() / "xchlink.so";
    if (!std::filesystem::exists(beside, error))
        return false;
    const CString registered = GetRegisteredServerPath(CLSID_ZPMXChange);
    if (registered.IsEmpty() || !std::filesystem::exists(registered.c_str(), error))
        RegisterServerLibrary(beside.string().c_str(), CLSID_ZPMXChange);
    return CoRegisterClassLibrary(CLSID_ZPMXChange, beside.string().c_str()) == S_OK;
}

// The help file of a program or language pack: its name with ".hlp" in
// place of its extension (the program's file has none).
CString helpFileOf(const CString& path)
{
    std::filesystem::path help(path.c_str());
    help.replace_extension(".hlp");
    return help.string().c_str();
}

} // namespace

CZPWinApp* GetApp() { return dynamic_cast<CZPWinApp*>(AfxGetApp()); }

CZPWinApp::CZPWinApp() : m_splash(kSplashTime)
{
    OnCommand(ID_FILE_NEW, [this] { OnFileNew(); });
    OnCommand(ID_FILE_OPEN, [this] { OnFileOpen(); });
    OnCommandRange(ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE4, [this](UINT id) { OnOpenRecentFile(id); });
    OnUpdateCommandRange(ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE4, [this](CCmdUI& ui) { UpdateRecentFileMenu(ui); });
    OnCommand(ID_FILE_PRINT_SETUP, [this] { OnFilePrintSetup(); });
    OnCommand(ID_APP_ABOUT, [this] { OnAppAbout(); });
    // The program's own help: "<program>.hlp", shown as the HTML beside it.
    // Help on help: this platform's help is read in the browser, which
    // needs no help of its own; the program's contents stand for it.
    for (UINT id :
         {UINT(ID_HELP_INDEX), UINT(ID_HELP_FINDER), UINT(ID_HELP), UINT(ID_DEFAULT_HELP), UINT(ID_HELP_USING)})
        OnCommand(id, [this] { ShowHelpTopic(helpFileOf(GetProgramPath()).c_str(), 0); });
    OnCommand(ID_TIP_OF_THE_DAY, [this] { OnTipOfTheDay(); });
}

CZPWinApp::~CZPWinApp()
{
    UninstallServices();
    if (m_splash.IsWindow())
        m_splash.DestroyWindow();
    m_glyphs.clear();
    if (m_languagePack.GetLength())
        ResetStringTable();
    if (GetMain() == m_pMain)
        SetMain(nullptr);
    delete m_pMain;
    m_pMain = nullptr;
    if (IsMenu(m_sharedMenu)) {
        // The templates own the menu they use; a menu replaced by a reload
        // is this object's.
        bool used = false;
        for (auto& t : GetDocTemplates())
            used = used || t->m_hMenuShared == m_sharedMenu;
        if (!used) {
            CMenu m;
            m.Attach(m_sharedMenu);
        }
    }
}

BOOL CZPWinApp::InitInstance()
{
    // The settings live under the edition's company key word.
    SetRegistryKey(GetBrandString(18));
    SetDriverKeyCompany(GetBrandString(19));

    // The program's own version, which a language pack must match.
    FileVersion own = GetProgramVersion();
    m_fileVersionHigh = own.High();
    m_fileVersionLow = own.Low();

    UseConfiguredLanguagePack();

    LoadVersionTexts();

    // The command line.
    CCommandLineInfo cmdInfo;
    ParseCommandLine(cmdInfo);
    bool printing = cmdInfo.m_nShellCommand == CCommandLineInfo::FilePrint ||
                    cmdInfo.m_nShellCommand == CCommandLineInfo::FilePrintTo;
    // What a print batch changes in the settings (its recent file, its
    // window places, the transfer settings at the end) is written once, when
    // it ends (ExitInstance), and only what changed: the settings file may
    // be large.
    if (printing)
        m_batchSettings = std::make_unique<SettingsWritesHeld>();
    // A print batch runs with its window hidden and nobody to answer: its
    // messages go to standard error and take their default answer.
    MessageBoxHandler interactiveBoxes;
    if (printing)
        interactiveBoxes = SetMessageBoxHandler({});
    // A print batch without a file has nothing to print: it ends before
    // any window is made, and the caller shows how the program is called.
    if (printing && cmdInfo.m_strFileName.IsEmpty()) {
        m_batchPrintStatus = kBatchPrintUsage;
        m_batchPrintError = "no project file to print";
        SetMessageBoxHandler(std::move(interactiveBoxes));
        return FALSE;
    }

    // The tip of the day shows at start when its box says so.
    SetStartupTipHandler([] {
        CTipDlg tip;
        if (tip.m_bStartup)
            tip.DoModal();
    });

    // The splash window, unless the settings turn it off or a print batch
    // runs.
    if (!printing) {
        if (!IsYes(GetProfileString("Settings", "NoSplash", "")) && m_splash.Create(nullptr)) {
            m_splash.ShowWindow(SW_SHOW);
            m_splash.UpdateWindow();
        }
        m_splashTick = GetTickCount();
    }

    // The stored placement of the main window, when the desktop is the
    // same size.
    bool placement = false;
    int window[4] = {0, 0, 0, 0};
    int screen[2] = {0, 0};
    CRect desktop = GetDesktopRect();
    if (scanNumbers(GetProfileString("General", "ScreenSize", ""), screen, 2) == 2 && screen[0] == desktop.right &&
        screen[1] == desktop.bottom)
        placement = scanNumbers(GetProfileString("General", "AppWindow", ""), window, 4) == 4;
    int maximized = GetProfileInt("General", "Maximized", 0);

    // The document root.
    m_pMain = new DMain;
    if (!m_pMain->IsValidObject())
        return FALSE;
    SetMain(m_pMain);
    InstallServices();
    m_ownLink = CZPWinAppRegisterLink(GetProgramPath());

    // Recent files and the object clipboard's format.
    LoadStdProfileSettings(4);
    RegisterObjectClipboardFormat();

    // The document template.
    auto* docTemplate = new CZPDocTemplate(IDR_PROJECTTYPE, RUNTIME_CLASS(CZPWinDoc), RUNTIME_CLASS(CZPMdiChildWnd),
                                           RUNTIME_CLASS(CViewBlockList));
    AddDocTemplate(docTemplate);
    m_sharedMenu = docTemplate->m_hMenuShared;

    // The main frame (a failed frame deletes itself).
    auto* frame = new CMainFrame;
    if (!frame->LoadFrame(IDR_MAINFRAME, kFrameStyle))
        return FALSE;
    m_pMainWnd = frame;
    frame->PostMessage(WM_REBUILD_MENU);

    // The frame shows with the stored placement; a print batch keeps it
    // hidden.
    if (placement) {
        frame->MoveWindow(window[0], window[1], window[2] - window[0], window[3] - window[1]);
        frame->ShowWindow(maximized ? SW_SHOWMAXIMIZED : m_nCmdShow);
    } else {
        frame->ShowWindow(m_nCmdShow);
    }
    CString raw = GetRawCommandLine();
    if (!raw.IsEmpty() && raw.Find("-savesplash") < 0 && printing) {
        m_nCmdShow = SW_HIDE;
        frame->ShowWindow(SW_HIDE);
    }
    frame->UpdateWindow();
    // The splash stays in front of the frame shown after it.
    if (m_splash.IsWindow())
        m_splash.BringWindowToTop();

    EnableHiddenModels();

    // The About entry of the frame's Help menu.
    if (CMenu* menu = frame->GetMenu())
        if (CMenu* help = menu->GetSubMenu(kHelpMenuOfFrame))
            help->ModifyMenu(ID_APP_ABOUT, MF_BYCOMMAND | MF_STRING, ID_APP_ABOUT,
                             LoadResString(IDS_ABOUT) + " " + GetFileDescription());

    // Transfer settings and the project folder.
    LoadTransferSettings();

    const bool endAfterPrint = RunCommandLine(cmdInfo, raw, frame, printing);

    TellDriversTheEdition();

    // At least one driver must be installed.
    std::vector<CString> drivers;
    if (ScanDrivers(drivers, 0) == 0) {
        AfxMessageBox(IDS_NO_DRIVERS);
        return FALSE;
    }
    if (printing && !endAfterPrint)
        SetMessageBoxHandler(std::move(interactiveBoxes));
    return endAfterPrint ? FALSE : TRUE;
}

// A language pack beside the program, accepted only with the program's
// second version number.
void CZPWinApp::UseConfiguredLanguagePack()
{
    CString language = GetProfileString("General", "Language_DLL", "EXE");
    if (language != "EXE") {
        std::filesystem::path program(GetProgramPath().c_str());
        CString path = CString((program.parent_path() / language.c_str()).string().c_str());
        FileVersion pack;
        bool readable = ReadLanguagePackVersion(path, pack);
        if (readable && pack.Low() != m_fileVersionLow) {
            AfxMessageBox("Language file: " + path + " has wrong file version!", MB_ICONEXCLAMATION);
        } else if (readable && UseLanguagePack(path) == LanguagePackLoad::Damaged) {
            AfxMessageBox("Couldn't use the language file: " + path, MB_ICONEXCLAMATION);
        }
    }
}

// The version texts, and the file version as the program shows it.
void CZPWinApp::LoadVersionTexts()
{
    for (int i = 0; i < 9; ++i)
        m_texts[i] = GetProgramVersionText(kVersionKeys[i]);
    CString fileVersion = m_texts[2];
    if (IsPlantPanelStudioEdition()) {
        int dot = fileVersion.Find('.');
        if (dot >= 0 && dot + 2 <= fileVersion.GetLength())
            fileVersion = fileVersion.Left(dot + 2) + "/" + fileVersion.Mid(dot + 2);
    }
    m_texts[9] = LoadResString(IDS_VERSION) + " " + fileVersion;
}

// The hidden terminal models that the settings (or the internal edition)
// enable.
void CZPWinApp::EnableHiddenModels()
{
    for (int i = 0; i < TerminalRegistry::FLAG_COUNT; ++i) {
        bool yesByDefault = i == 1 && IsK150_400Default();
        CString value = GetProfileString("General", kHiddenModels[i], yesByDefault ? "Yes" : "No");
        TerminalRegistry::SetEnableFlag(i + 1, IsYes(value) || IsInternalEdition() ? 1 : 0);
    }
}

BOOL CZPWinApp::IsProgramSwitch(const char* name) const
{
    for (const char* own : {"savesplash", "syncalarms", "syncalarmsman"})
        if (std::strcmp(name, own) == 0)
            return TRUE;
    return FALSE;
}

// The command line's batch modes: the splash saved as a picture, the alarm
// synchronisation, a file opened or printed. Whether the program ends
// after its print batch.
bool CZPWinApp::RunCommandLine(CCommandLineInfo& cmdInfo, const CString& raw, CWnd* frame, bool printing)
{
    bool endAfterPrint = false;
    if (!raw.IsEmpty()) {
        if (raw.Find("-savesplash") >= 0 && m_splash.IsWindow())
            m_splash.SaveImage();
        if (raw.Find("-syncalarms") >= 0) {
            m_alarmSync = 1;
            if (raw.Find("-syncalarmsman") >= 0)
                m_alarmSyncManual = 1;
        }
        if (cmdInfo.m_nShellCommand != CCommandLineInfo::FileNew && !cmdInfo.m_strFileName.IsEmpty()) {
            if (printing) {
                // Failed unless the print command says it printed.
                m_batchPrintStatus = 1;
                // A file cut short is not printed: its print-out would pass
                // for the whole project. Its open said why.
                auto* doc = dynamic_cast<CZPWinDoc*>(OpenDocumentFile(cmdInfo.m_strFileName));
                const bool cutShort = doc && !doc->GetCutShortPath().IsEmpty();
                if (doc && !cutShort) {
                    m_pCmdInfo = &cmdInfo;
                    frame->SendMessage(WM_COMMAND, ID_FILE_PRINT_DIRECT);
                    m_pCmdInfo = nullptr;
                }
                if (m_batchPrintStatus != 0) {
                    m_batchPrintError = cmdInfo.m_strFileName + " could not be printed";
                    if (cmdInfo.m_nShellCommand == CCommandLineInfo::FilePrintTo && !cmdInfo.m_strPrinterName.IsEmpty())
                        m_batchPrintError += " to " + cmdInfo.m_strPrinterName;
                    if (cutShort)
                        m_batchPrintError += LoadResString(IDS_BATCH_FILE_CUT_SHORT);
                    else if (!m_batchPrintReason.IsEmpty())
                        m_batchPrintError += ": " + m_batchPrintReason + ".";
                    else
                        m_batchPrintError += ".";
                }
                endAfterPrint = true;
            } else {
                OpenDocumentFile(cmdInfo.m_strFileName);
            }
        }
    }
    return endAfterPrint;
}

// The drivers learn the edition and whether every driver is listed.
void CZPWinApp::TellDriversTheEdition()
{
    m_showAllDrivers = GetProfileInt("General", "ShowAllDrivers", 0);
    SetDriverAppFlags(GetEditionFlags());
    DriverEditionSettings edition;
    edition.editionFlags = GetEditionFlags();
    edition.internalEdition = IsInternalEdition();
    edition.showAllDrivers = m_showAllDrivers != 0;
    SetDriverEditionSettings(edition);
}

void CZPWinApp::LoadTransferSettings()
{
    if (!m_pMain)
        return;
    DZPPort& port = m_pMain->GetTransferPort();
    auto read = [&](const char* entry, DDataField& field) {
        CString value = GetProfileString(kTransferSection, entry, field.GetText());
        // A value the field does not accept is its own validation's
        // business later; the text is kept as the field reads it.
        field.FromString(value);
    };
    auto readKeyword = [&](const char* entry, DEnumerated& field) {
        CString value = GetProfileString(kTransferSection, entry, field.GetKeywordOfValue());
        field.SetFromKeyword(value);
    };
    readKeyword("Port", port.m_ZPPort);
    read("Baudrate", port.m_Baudrate);
    readKeyword("Parity", port.m_Parity);
    read("Databits", port.m_DataBits);
    read("Stopbits", port.m_StopBits);
    read("Retries", port.m_Retries);
    read("Timeout", port.m_Timeout);
    port.SetProtocolFromText(GetProfileString(kTransferSection, "TransferProtocol", "Protocol_Serial"));
    m_pMain->SetProjectFolder(GetProfileString("Project directories", "ProjectDir", m_pMain->GetProjectFolder()));
}

void CZPWinApp::SaveTransferSettings()
{
    if (!m_pMain)
        return;
    DZPPort& port = m_pMain->GetTransferPort();
    WriteProfileString(kTransferSection, "Port", port.m_ZPPort.GetKeywordOfValue());
    WriteProfileString(kTransferSection, "Baudrate", port.m_Baudrate.GetText());
    WriteProfileString(kTransferSection, "Parity", port.m_Parity.GetKeywordOfValue());
    WriteProfileString(kTransferSection, "Databits", port.m_DataBits.GetText());
    WriteProfileString(kTransferSection, "Stopbits", port.m_StopBits.GetText());
    WriteProfileString(kTransferSection, "Retries", port.m_Retries.GetText());
    WriteProfileString(kTransferSection, "Timeout", port.m_Timeout.GetText());
    WriteProfileInt("General", "ShowAllDrivers", m_showAllDrivers);
    CString protocol;
    port.GetProtocolText(protocol);
    WriteProfileString(kTransferSection, "TransferProtocol", protocol);
    WriteProfileString("Project directories", "ProjectDir", m_pMain->GetProjectFolder());
}

int CZPWinApp::ExitInstance()
{
    {
        // The settings of the end go into the settings file in one write.
        SettingsWritesHeld once;
        SaveTransferSettings();
        m_batchSettings.reset();
    }
    // Settings that could not be written (a read-only or full folder) are
    // lost: said once, at the end (a print batch says it on standard
    // error; its exit status still tells whether it printed).
    if (const CString failure = TakeSettingsWriteFailure(); !failure.IsEmpty())
        AfxMessageBox(failure, MB_OK | MB_ICONEXCLAMATION);
    int result = CWinApp::ExitInstance();
    UninstallServices();
    // The front-panel painters of the models drawn in this run go with it.
    EmptyTerminalPainterCache();
    return result;
}

void CZPWinApp::InstallServices()
{
    // An edit anywhere in the program marks the project window of the
    // project it changed (the current one), whichever window is in front,
    // so that closing that window asks to save.
    SetDocModifiedHandler([this](int flag) {
        CZPWinDoc* changed = nullptr;
        if (DProject* project = ::GetProject())
            for (auto& t : GetDocTemplates())
                for (CDocument* d : t->GetDocuments())
                    if (auto* doc = dynamic_cast<CZPWinDoc*>(d); doc && doc->GetProject() == project)
                        changed = doc;
        if (!changed)
            changed = GetActiveChildDocument();
        if (changed)
            changed->SetModifiedFlag(flag ? TRUE : FALSE);
    });
    // The "I/O" button of every address group opens the I/O browser.
    SetIOBrowserRunner(RunIOBrowser);
    // The program's and the drivers' help: the HTML beside the help file.
    InstallHtmlHelp();
    // The table views the edit-object dispatcher opens on an object.
    SetObjectViewClass(VIEW_TIME_CHANNELS, RUNTIME_CLASS(CViewTimeCh));
    SetObjectViewClass(VIEW_LEDS, RUNTIME_CLASS(CViewLed));
    SetObjectViewClass(VIEW_ALARM_GROUPS, RUNTIME_CLASS(CViewAlarmGroup));
    SetObjectViewClass(VIEW_FUNCTION_KEYS, RUNTIME_CLASS(CViewFKey));
    SetObjectViewClass(VIEW_MESSAGE_LIBRARY, RUNTIME_CLASS(CViewTextLibrary));
    SetObjectViewClass(VIEW_LANGUAGE_LIBRARY, RUNTIME_CLASS(CViewTextLanguageLibrary));
    SetObjectViewClass(VIEW_LOGGERS, RUNTIME_CLASS(CLoggersView));
    m_services = std::make_unique<CShellServices>();
    SetShellServices(m_services.get());
    m_namingServices = std::make_unique<CShellNamingServices>();
    SetIONamingServices(m_namingServices.get());
    SetUnicodeFontChooser(&CMainFrame::GetUnicodeFontFaceName);
    // Terminal screens take the current terminal's display.
    m_renderModel = std::make_unique<ShellRenderModel>();
    SetRenderModel(m_renderModel.get());
    // The front-panel painters read the project's strips, keys and LEDs, and
    // print the strip sheets.
    m_panelModel = std::make_unique<ShellPanelModel>();
    SetPanelModel(m_panelModel.get());
    InstallStripPrinter();
    // Object previews draw onto the display context's screen.
    m_drawing = std::make_unique<ScreenDrawing>();
    SetTerminalDrawing(m_drawing.get());
    // The models take their fonts from the application's two font caches.
    m_rendering = std::make_unique<ShellTerminalRendering>(m_textFontCache, m_fontCache);
    SetTerminalRendering(m_rendering.get());
    // Graphic blocks print their picture through the block display context.
    SetBlockPictureRenderer(&CScreenContext::RenderBlock);
    // The block manager's diagram collects the projects' block references
    // and prints itself in the documentation.
    InstallBlockDiagramServices();
    // A graphic or text block opens in its editor, and an Apply in the sheet of an
    // object that editor edits reaches its engine.
    SetBlockEditorViewClass(VIEW_GRAPHIC_EDITOR, RUNTIME_CLASS(CViewGraph));
    SetBlockEditorViewClass(VIEW_TEXT_EDITOR, RUNTIME_CLASS(CViewText));
    CPropertySheetGeneral::SetEditorApply(&GraphBlockEditor::ApplyFromSheetHook, &TextBlockEditor::ApplyFromSheet);
    // The project test writes its findings into the open test view.
    SetTestViewFinder([]() -> TestResultsView* { return dynamic_cast<CViewTest*>(FindView(VIEW_TEST_RESULTS, 0)); });
    // A comparison that found differences lists them.
    SetVerifyErrorsDialog(&RunVerifyErrorsDialog);
    // An object's properties open in the property sheet of its kind.
    InstallObjectSheets();
}

void CZPWinApp::UninstallServices()
{
    if (m_renderModel && GetRenderModel() == m_renderModel.get())
        SetRenderModel(nullptr);
    m_renderModel.reset();
    if (m_panelModel && GetPanelModel() == m_panelModel.get())
        SetPanelModel(nullptr);
    m_panelModel.reset();
    if (m_drawing && GetTerminalDrawing() == m_drawing.get())
        SetTerminalDrawing(nullptr);
    m_drawing.reset();
    if (m_rendering && GetTerminalRendering() == m_rendering.get())
        SetTerminalRendering(nullptr);
    m_rendering.reset();
    SetBlockPictureRenderer(nullptr);
    SetIOBrowserRunner(nullptr);
    SetHelpHandler({});
    UninstallBlockDiagramServices();
    SetTestViewFinder(nullptr);
    SetVerifyErrorsDialog(nullptr);
    if (m_ownLink)
        CoRevokeClassObject(CLSID_ZPMXChange);
    m_ownLink = false;
    if (!m_services)
        return;
    SetDocModifiedHandler(nullptr);
    SetUnicodeFontChooser(nullptr);
    if (&GetShellServices() == m_services.get())
        SetShellServices(nullptr);
    m_services.reset();
    if (&GetIONamingServices() == m_namingServices.get())
        SetIONamingServices(nullptr);
    m_namingServices.reset();
}

BOOL CZPWinApp::OnIdle(long count)
{
    // No idle work at all while a transfer runs.
    if (IsTransferRunning())
        return FALSE;
    if (count == 0)
        UpdateFloatingBars();
    BOOL more = CWinApp::OnIdle(count);
    if (m_splash.IsWindow()) {
        if (GetTickCount() - m_splashTick <= uint32_t(kSplashTime))
            return TRUE;
        CloseSplash();
    } else if (m_startupTipPending) {
        m_startupTipPending = false;
        ShowStartupTip();
    }
    return more;
}

void CZPWinApp::UpdateFloatingBars()
{
    auto* frame = dynamic_cast<CFrameWnd*>(m_pMainWnd);
    if (!frame || !frame->IsWindow())
        return;
    const std::vector<CControlBar*> bars = frame->GetControlBars();
    for (CControlBar* bar : bars) {
        if (!bar->IsFloating())
            continue;
        // A floating tool window keeps neither the activation nor the
        // keyboard: the frame takes them back unless a drag holds the mouse.
        if (bar->FloatingWindowHasFocus() && !CWnd::GetCapture())
            frame->SetActiveWindow();
        bar->SendMessage(WM_IDLEUPDATECMDUI, 1, 0);
    }
}

void CZPWinApp::CloseSplash()
{
    m_splash.DestroyWindow();
    if (m_pMainWnd)
        m_pMainWnd->UpdateWindow();
    m_startupTipPending = true;
}

BOOL CZPWinApp::PreTranslateMessage(MSG* msg)
{
    BOOL result = CWinApp::PreTranslateMessage(msg);
    if (m_splash.IsWindow()) {
        switch (msg->message) {
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
        case WM_NCLBUTTONDOWN:
        case WM_NCRBUTTONDOWN:
        case WM_NCMBUTTONDOWN:
            CloseSplash();
            break;
        default:
            break;
        }
    }
    return result;
}

void CZPWinApp::ShowStartupTip()
{
    CCommandLineInfo info;
    ParseCommandLine(info);
    if (!info.m_bShowSplash)
        return;
    if (startupTipHandler())
        startupTipHandler()();
}

BOOL CZPWinApp::PromptProjectFileName(CString& path, UINT titleId, DWORD flags, BOOL openFileDialog, int* fileType)
{
    CProjectFileDialog dialog(path, titleId, flags, openFileDialog, fileType ? *fileType : 0);
    if (dialog.DoModal() != IDOK)
        return FALSE;
    path = dialog.GetPathName();
    if (!openFileDialog && fileType)
        *fileType = dialog.GetFileType();
    return TRUE;
}

void CZPWinApp::WinHelp(DWORD data)
{
    const CString path = m_pszHelpFilePath.IsEmpty() ? helpFileOf(GetProgramPath()) : m_pszHelpFilePath;
    ShowHelpTopic(path.c_str(), uint32_t(data));
}

void CZPWinApp::UseProgramLanguage()
{
    ResetStringTable();
    m_languagePack.Empty();
    m_pszHelpFilePath = helpFileOf(GetProgramPath());
}

LanguagePackLoad CZPWinApp::UseLanguagePack(const CString& path)
{
    LanguagePackLoad load = LoadLanguagePack(path);
    if (load == LanguagePackLoad::Unusable)
        return load;
    m_languagePack = path;
    if (load == LanguagePackLoad::Loaded) {
        CString help = helpFileOf(path);
        if (!std::filesystem::exists(help.c_str()))
            help = helpFileOf(GetProgramPath());
        m_pszHelpFilePath = help;
    }
    return load;
}

void CZPWinApp::ReloadDocumentMenu()
{
    CMenu menu;
    if (!menu.LoadMenu(IDR_PROJECTTYPE))
        return;
    HMENU fresh = menu.Detach();
    HMENU old = m_sharedMenu;
    for (auto& t : GetDocTemplates())
        if (dynamic_cast<CMultiDocTemplate*>(t.get()))
            t->m_hMenuShared = fresh;
    m_sharedMenu = fresh;
    if (IsMenu(old) && old != fresh) {
        CMenu m;
        m.Attach(old);
    }
}

void CZPWinApp::SetDirectPrintResult(BOOL printed, const PrintFailure& failure, const CString& pdfInstead)
{
    // The print batch waits for the answer, and names the reason after its
    // error, or where the print-out went when nobody named that; the
    // program shows a failure.
    if (m_pCmdInfo && m_batchPrintStatus >= 0) {
        m_batchPrintStatus = printed ? 0 : 1;
        m_batchPrintReason = failure.GetReason();
        m_batchPrintNote.Empty();
        if (printed && !pdfInstead.IsEmpty())
            m_batchPrintNote.Format(LoadResString(IDS_BATCH_PRINTED_TO_FILE).c_str(), m_pCmdInfo->m_strFileName.c_str(),
                                    pdfInstead.c_str());
    } else {
        ReportPdfFailure(failure);
    }
}

void RunViewPrintDirect(CView* view)
{
    PrintFailure failure;
    CString pdfInstead;
    const BOOL printed = RunDirectPrintCommand(view, nullptr, &failure, &pdfInstead);
    if (CZPWinApp* app = GetApp())
        app->SetDirectPrintResult(printed, failure, pdfInstead);
    else
        ReportPdfFailure(failure);
}

void CZPWinApp::OnFileNew()
{
    CDocTemplate* docTemplate = GetFirstDocTemplate();
    if (!m_pMain || !docTemplate)
        return;
    // The chosen project is the current one when the dialog ends with OK;
    // the new document takes it.
    CDiaProjSet settings(CDiaProjSet::MODE_NEW);
    if (settings.DoModal() != IDOK)
        return;
    if (docTemplate->OpenDocumentFile(nullptr, TRUE))
        if (CZPWinDoc* doc = GetActiveChildDocument())
            doc->SetModifiedFlag(TRUE);
}

void CZPWinApp::SetStartupTipHandler(std::function<void()> handler) { startupTipHandler() = std::move(handler); }

void CZPWinApp::OnFileOpen()
{
    CString path;
    if (PromptProjectFileName(path, AFX_IDS_OPENFILE, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, TRUE, nullptr))
        OpenDocumentFile(path);
}

void CZPWinApp::OnOpenRecentFile(UINT id)
{
    OpenRecentFile(int(id - ID_FILE_MRU_FILE1));
    if (CZPWinDoc* doc = GetActiveChildDocument(); doc && m_pMain && !doc->GetPathName().IsEmpty())
        m_pMain->SetProjectFolder(FolderOfPath(doc->GetPathName()));
}

void CZPWinApp::UpdateRecentFileMenu(CCmdUI& ui)
{
    const std::vector<CString>& files = GetRecentFiles();
    CMenu* menu = ui.m_pMenu;
    if (!menu || ui.m_nID != ID_FILE_MRU_FILE1) {
        ui.Enable(ui.m_nID - ID_FILE_MRU_FILE1 < files.size());
        return;
    }
    // The first entry stands for the list: the stored files take its place,
    // numbered; without any it stays "Recent File", greyed.
    for (UINT id = ID_FILE_MRU_FILE1 + 1; id <= ID_FILE_MRU_FILE4; ++id)
        menu->DeleteMenu(id, MF_BYCOMMAND);
    if (files.empty()) {
        menu->SetMenuItemText(ui.m_nIndex, MF_BYPOSITION, LoadResString(IDS_RECENT_FILE));
        ui.Enable(FALSE);
        return;
    }
    const size_t shown = std::min<size_t>(files.size(), ID_FILE_MRU_FILE4 - ID_FILE_MRU_FILE1 + 1);
    for (size_t i = 0; i < shown; ++i) {
        CString text = FormatString("&%d ", int(i + 1)) + files[i];
        if (i == 0)
            menu->SetMenuItemText(ui.m_nIndex, MF_BYPOSITION, text);
        else
            menu->InsertMenu(ui.m_nIndex + UINT(i), MF_BYPOSITION | MF_STRING, ID_FILE_MRU_FILE1 + UINT(i), text);
    }
    ui.Enable(TRUE);
}

void CZPWinApp::OnTipOfTheDay()
{
    CTipDlg tip;
    tip.DoModal();
}

void CZPWinApp::OnAppAbout()
{
    CAboutDlg about;
    about.DoModal();
}
