// The commands of a project window that the document carries out: the
// transfer, the project test, the block header, the bitmap editor, the
// macro editor, the data exchanges, the
// display switches, the controller's I/O configuration and help, the
// language texts and the status panes. A command without a dialog or view
// of the program has no handler here, so menus and tool bars show it
// disabled.
#include "docmodel/ObjectKinds.h"
#include "drivers/IONamingDrvInt.h"
#include "drivers/PLCDriver.h"
#include "drivers/ui/CDiaIOChange.h"
#include "platform/base/Profile.h"
#include "platform/base/ResourceStrings.h"
#include "platform/base/ShellExecute.h"
#include "platform/ui/WaitCursor.h"
#include "platform/ui/WinApp.h"
#include "project/CLangTool.h"
#include "project/DBlock.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/DSetupSystemSignals.h"
#include "project/Globals.h"
#include "strings/shell.h"
#include "terminals/Terminal.h"
#include "transfer/ui/CDiaTransfer.h"
#include "ui/dialogs/CDiaMacro.h"
#include "ui/dialogs/CDriverDataExchange.h"
#include "ui/dialogs/ProjectTest.h"
#include "ui/editors/CViewBlockDiagram.h"
#include "ui/editors/Toolboxes.h"
#include "ui/setup/CDiaComParam.h"
#include "ui/setup/CDiaRecipe.h"
#include "ui/setup/CDiaSetupAlarm.h"
#include "ui/setup/CDiaSetupBuffer.h"
#include "ui/setup/CDiaSetupClock.h"
#include "ui/setup/CDiaSetupDisk.h"
#include "ui/setup/CDiaSetupNetServices.h"
#include "ui/setup/CDiaSetupPeripherals.h"
#include "ui/setup/CDiaSetupPort.h"
#include "ui/setup/CDiaSetupPortParam.h"
#include "ui/setup/CDiaSetupSystemSignals.h"
#include "ui/setup/CDlgSetupModem.h"
#include "ui/setup/DIANetAccounts.h"
#include "ui/setup/DiaSetupExpansionPorts.h"
#include "ui/setup/DIASetupTCPIPConn.h"
#include "ui/setup/DriverPortType.h"
#include "ui/shell/Accessors.h"
#include "ui/shell/CDiaProjSet.h"
#include "ui/shell/CMainFrame.h"
#include "ui/shell/CZPWinApp.h"
#include "ui/shell/CZPWinDoc.h"
#include "ui/shell/ViewManager.h"
#include "ui/views/AlarmSync.h"
#include "ui/views/CMultiLangSetup.h"
#include "ui/views/MultiLangSheet.h"

namespace {

// Keeps the editor toolboxes hidden while a dialog of the command runs.
struct DocCommandToolboxes {
    // Hiding starts when the guard is built, so it has to be a named local declared before the
    // dialog call. An unnamed temporary would bring the toolboxes back at the end of its own
    // statement.
    DocCommandToolboxes() { HideToolboxes(); }
    // Runs when the handler's scope ends, by return or by exception, so one hide is always paired
    // with one restore.
    ~DocCommandToolboxes() { RestoreToolboxes(); }
    // A copy would run the destructor a second time and restore the toolboxes while the dialog is
    // still up.
    DocCommandToolboxes(const DocCommandToolboxes&) = delete;
    DocCommandToolboxes& operator=(const DocCommandToolboxes&) = delete;
};

// The same numbers as kNamingSlots in CZPWinDoc.cpp, whose slots are committed on save and rolled
// back on an unsaved close. Keep both lists equal, or names changed through a slot accepted here
// would miss that commit and rollback.
constexpr int kDocCommandNamingSlots[] = {1, 2, 8};

// The naming object of the current controller when its driver offers the
// MELSEC naming dialog; null otherwise.
IONamingDrvInt* docCommandNamingDialogSlot(DProject* project)
{
    // Without a project the slot is 0 and the driver stays null, so the next test ends the search
    // before the project is used.
    const int slot = project ? project->GetCurrentController() : 0;
    PLCDriver* driver = project ? project->GetDriver(slot) : nullptr;
    // Only the low 16 bits of the answer count: 0x0001 is a yes, while 0x10000 has nothing in them
    // and is a no.
    if (!driver || (driver->SupportsMelsecIONaming() & 0xFFFF) == 0)
        return nullptr;
    // A driver that offers the dialog is not enough, its slot must be in the list as well. Slot 2
    // matches on the second pass and yields that slot's naming object, which may itself be null;
    // slot 3 matches nothing and gives null.
    for (int s : kDocCommandNamingSlots)
        if (s == slot)
            return project->GetIONaming(slot);
    return nullptr;
}

} // namespace

// Called from the constructor, when m_pProject is still null. The handlers therefore capture the
// document and read m_pProject when they run; a project pointer captured here would stay null.
// Save, Save As and Close are registered by the constructor itself.
void CZPWinDoc::InstallCommands()
{
    InstallTransferCommands();
    InstallSetupCommands();
    InstallViewCommands();
    InstallToolCommands();
    InstallDisplayCommands();
    InstallSettingsCommands();
    InstallControllerCommands();
    InstallLanguageCommands();

    // ---- status panes
    for (UINT id : {ID_INDICATOR_UNUSED1, ID_INDICATOR_UNUSED2})
        OnUpdateCommand(id, [](CCmdUI& ui) {
            ui.SetText("");
            ui.Enable(FALSE);
        });
    OnUpdateCommand(ID_INDICATOR_MXCHANGE, [this](CCmdUI& ui) { UpdateMXChangePane(ui); });
}

// The terminal keeps languages when it has their setup.
bool CZPWinDoc::SupportsLanguages() const
{
    Terminal* terminal = m_pProject ? m_pProject->GetTerminal() : nullptr;
    // True implies that m_pProject is set, and the update handler of ID_NEW_LANGUAGE relies on
    // this when it goes on to use the project without a test of its own.
    return terminal && terminal->GetEncoder(kKindSetupMultiLanguage);
}

void CZPWinDoc::InstallTransferCommands()
{
    // ---- transfer
    OnCommand(ID_TRANSFER_PROJECT, [this] { OnTransfer(); });
    // Asks for the program's current project, not for this document's m_pProject. The transfer
    // dialog likewise gets DMain and not the document's project.
    OnUpdateCommand(ID_TRANSFER_PROJECT, [](CCmdUI& ui) { ui.Enable(::GetProject() != nullptr); });
    OnCommand(ID_EXPORT_TRANSFER_FILE, [this] { OnExportTransferFile(); });
    OnCommand(ID_COMM_SETTINGS, [] {
        DocCommandToolboxes hidden;
        RunCommParametersDialog();
    });
    OnCommand(ID_DOCUMENT_HEADER, [] {
        DocCommandToolboxes hidden;
        RunDocumentHeaderDialog();
    });
    OnCommand(ID_PROJECT_SETTINGS, [] {
        DocCommandToolboxes hidden;
        RunProjectSettingsDialog();
    });
}

// A view that depends on the model is enabled when the terminal has the encoder for its kind of
// object. The terminal is fetched anew at each update, because the project can be replaced or
// given another terminal while the document stays open.
void CZPWinDoc::InstallViewCommands()
{
    // ---- views
    OnCommand(ID_VIEW_BLOCK_LIST, [] { OpenBlockListView(); });
    OnCommand(ID_VIEW_BLOCK_MANAGER, [] { OpenBlockDiagramView(); });
    OnCommand(ID_VIEW_LEDS, [] { OpenLedView(); });
    OnUpdateCommand(ID_VIEW_LEDS, [this](CCmdUI& ui) {
        Terminal* terminal = m_pProject ? m_pProject->GetTerminal() : nullptr;
        // LEDs are judged by the terminal's LED description, not by an encoder as the alarm and
        // time channel views are.
        ui.Enable(terminal && terminal->GetLeds());
    });
    OnCommand(ID_VIEW_ALARMS, [] { OpenAlarmView(); });
    OnUpdateCommand(ID_VIEW_ALARMS, [this](CCmdUI& ui) {
        Terminal* terminal = m_pProject ? m_pProject->GetTerminal() : nullptr;
        ui.Enable(terminal && terminal->GetEncoder(kKindAlarm));
    });
    OnCommand(ID_VIEW_TIME_CHANNELS, [] { OpenTimeChannelView(); });
    OnUpdateCommand(ID_VIEW_TIME_CHANNELS, [this](CCmdUI& ui) {
        Terminal* terminal = m_pProject ? m_pProject->GetTerminal() : nullptr;
        ui.Enable(terminal && terminal->GetEncoder(kKindTimeChannel));
    });
    OnCommand(ID_VIEW_ALARM_GROUPS, [] { OpenAlarmGroupView(); });
    OnUpdateCommand(ID_VIEW_ALARM_GROUPS, [this](CCmdUI& ui) {
        Terminal* terminal = m_pProject ? m_pProject->GetTerminal() : nullptr;
        ui.Enable(terminal && terminal->GetEncoder(kKindAlarmGroup));
    });
    OnCommand(ID_VIEW_FUNCTION_KEYS, [] { OpenFunctionKeyView(); });
    OnUpdateCommand(ID_VIEW_FUNCTION_KEYS, [this](CCmdUI& ui) {
        Terminal* terminal = m_pProject ? m_pProject->GetTerminal() : nullptr;
        // Two conditions: the model can encode keys, and it has a function-key set, the same set
        // that ApplyModelKeyDefaults walks to give keys their defaults.
        ui.Enable(terminal && terminal->GetEncoder(kKindKey) && terminal->GetFunctionKeys());
    });
    OnCommand(ID_VIEW_MESSAGE_LIBRARY, [] { OpenTextLibraryView(); });
    OnUpdateCommand(ID_VIEW_MESSAGE_LIBRARY, [this](CCmdUI& ui) {
        Terminal* terminal = m_pProject ? m_pProject->GetTerminal() : nullptr;
        ui.Enable(terminal && terminal->GetEncoder(kKindTextLibraryTable));
    });
    OnCommand(ID_EDIT_LANGUAGES, [] { OpenTextLanguageLibraryView(); });
    // The Multi language popup is updated through its first entry: it
    // opens wherever the language tool bar's Setup button works, so that
    // the first language can be made from the menu.
    OnUpdateCommand(ID_EDIT_LANGUAGES, [this](CCmdUI& ui) {
        // The conditional covers the whole expression: a popup asks only whether the terminal
        // keeps languages, the plain entry whether the project already has them enabled. On a
        // capable terminal with a project that has none, the popup opens and this entry is grey.
        ui.Enable(ui.m_pSubMenu ? SupportsLanguages() : m_pProject && m_pProject->IsMultiLanguageEnabled());
    });
    OnCommand(ID_VIEW_LANGUAGE_XREF, [] { OpenLanguageXrefView(); });
    OnUpdateCommand(ID_VIEW_LANGUAGE_XREF,
                    [this](CCmdUI& ui) { ui.Enable(m_pProject && m_pProject->IsMultiLanguageEnabled()); });
    OnCommand(ID_VIEW_DATA_LOGGER, [] { OpenLoggersView(); });
    OnUpdateCommand(ID_VIEW_DATA_LOGGER, [this](CCmdUI& ui) {
        Terminal* terminal = m_pProject ? m_pProject->GetTerminal() : nullptr;
        ui.Enable(terminal && terminal->GetEncoder(kKindLogger));
    });
    OnCommand(ID_VIEW_NAME_LIST, [] { OpenNameListView(); });
    OnCommand(ID_VIEW_IO_XREF, [] { OpenIOXReferenceView(); });

    // ---- moving the project's addresses (each run tells the views)
    OnCommand(ID_IO_CHANGE, [] {
        DocCommandToolboxes hidden;
        RunIOChangeDialog(GetMainFrame());
    });
    OnCommand(ID_TSNP_STATION_CHANGE, [] {
        DocCommandToolboxes hidden;
        RunTSNPStationChangeDialog(GetMainFrame());
    });
    OnCommand(ID_VIEW_SYMBOL_MANAGER, [] { OpenSymbolManagerView(); });
    OnUpdateCommand(ID_VIEW_SYMBOL_MANAGER, [this](CCmdUI& ui) {
        Terminal* terminal = m_pProject ? m_pProject->GetTerminal() : nullptr;
        ui.Enable(terminal && terminal->GetEncoder(kKindSymbol));
    });
}

void CZPWinDoc::InstallToolCommands()
{
    // ---- where the current controller's names come from
    OnCommand(ID_IO_NAMING, [this] {
        // The naming object is looked up again when the command runs, since the controller or
        // project may differ from what the last menu update saw. With no match the command does
        // nothing.
        if (IONamingDrvInt* naming = docCommandNamingDialogSlot(m_pProject)) {
            DocCommandToolboxes hidden;
            naming->ShowImportDialog();
        }
    });
    // Uses the same lookup as the command, so the entry is enabled exactly when the dialog has a
    // naming object to run on.
    OnUpdateCommand(ID_IO_NAMING, [this](CCmdUI& ui) { ui.Enable(docCommandNamingDialogSlot(m_pProject) != nullptr); });

    // ---- project test, block header, bitmap editor
    OnCommand(ID_PROJECT_TEST, [this] {
        // The wait cursor lasts until the handler returns, so it covers the whole test.
        CWaitCursor wait;
        TestProject(m_pProject, 1);
    });
    OnCommand(ID_BLOCK_HEADER, [] {
        // The active view may show no block, so the pointer is tested here as well as in the
        // update handler. The header dialog gets the block's number, not the block.
        if (DBlock* block = GetActiveViewBlock())
            EditBlockHeader(block->GetNo());
    });
    OnUpdateCommand(ID_BLOCK_HEADER, [](CCmdUI& ui) { ui.Enable(GetActiveViewBlock() != nullptr); });
    OnCommand(ID_BITMAP_EDITOR, [] { StartBitmapEditor(); });

    // ---- macros, where the model has encoders for macros and their steps
    OnCommand(ID_MACROS, [] {
        DocCommandToolboxes hidden;
        RunMacroEditor(GetMainFrame());
    });
    OnUpdateCommand(ID_MACROS, [this](CCmdUI& ui) {
        Terminal* terminal = m_pProject ? m_pProject->GetTerminal() : nullptr;
        ui.Enable(terminal && terminal->GetEncoder(kKindMacroEventContainer) && terminal->GetEncoder(kKindMacroKey));
    });

    // ---- the exchanges between the controllers, where the model has them
    OnCommand(ID_DATA_EXCHANGE, [] {
        DocCommandToolboxes hidden;
        RunDataExchangeDialog(GetMainFrame());
    });
    OnUpdateCommand(ID_DATA_EXCHANGE, [this](CCmdUI& ui) {
        Terminal* terminal = m_pProject ? m_pProject->GetTerminal() : nullptr;
        ui.Enable(terminal && terminal->GetEncoder(kKindDriverDataExchange));
    });
}

void CZPWinDoc::InstallDisplayCommands()
{
    // ---- display switches
    OnCommand(ID_TOOL_TIPS, [this] {
        // The switch is kept in the main frame, so without a frame there is nothing to flip and
        // the views are not told.
        if (CMainFrame* frame = GetMainFrame()) {
            frame->m_ShowToolTips = !frame->m_ShowToolTips;
            // The null sender means that no view of this document is left out of the update.
            UpdateAllViews(nullptr, HINT_TOOL_TIPS, nullptr);
        }
    });
    OnUpdateCommand(ID_TOOL_TIPS, [](CCmdUI& ui) {
        CMainFrame* frame = GetMainFrame();
        // The entry is enabled even without a main frame; it then only shows no check mark.
        ui.Enable(TRUE);
        ui.SetCheck(frame && frame->m_ShowToolTips ? 1 : 0);
    });
    OnCommand(ID_SHOW_TERMINAL, [this] {
        if (!m_pProject)
            return;
        auto& field = m_pProject->m_ShowTerminalAround;
        // Any nonzero value becomes 0, and 0 becomes 1.
        field.SetValue(field.GetValue() ? 0 : 1);
        if (CMainFrame* frame = GetMainFrame())
            frame->m_ShowTerminalAround = field.GetValue() ? 1 : 0;
        // Sent last, after both the project's field and the frame's copy have changed, so a view
        // that redraws on the hint finds the new state in either place. The frame's copy is read
        // back from the field, not worked out separately.
        UpdateAllViews(nullptr, HINT_SHOW_TERMINAL, nullptr);
    });
    OnUpdateCommand(ID_SHOW_TERMINAL, [this](CCmdUI& ui) {
        Terminal* terminal = m_pProject ? m_pProject->GetTerminal() : nullptr;
        // The terminal can be drawn around a block only when it has a painter. A true result also
        // implies a project.
        const bool panel = terminal && terminal->GetPainter();
        ui.Enable(panel);
        // The test of panel comes first and guards the use of m_pProject. Without a painter the
        // check mark stays off, whatever the project has stored.
        ui.SetCheck(panel && m_pProject->m_ShowTerminalAround.GetValue() ? 1 : 0);
    });
}

void CZPWinDoc::InstallSettingsCommands()
{
    // ---- the disk settings, on models with a disk
    OnCommand(ID_DISK_SETTINGS, [] { RunDiskSettingsDialog(); });
    OnUpdateCommand(ID_DISK_SETTINGS, [](CCmdUI& ui) { ui.Enable(DiskSettingsAvailable()); });

    // ---- the Network popup: offered when the model has any of the network
    // service, account or connection encoders. A connection's entry opens
    // its serial or Ethernet dialog by the port the connection is on.
    for (int number : {1, 2}) {
        const UINT id = number == 1 ? ID_TCPIP_CONNECTION1 : ID_TCPIP_CONNECTION2;
        // The number is captured by value: the loop variable is gone when the command runs, and
        // each connection needs its own number.
        OnCommand(id, [number] { RunTCPIPConnectionDialog(number); });
        OnUpdateCommand(id, [number](CCmdUI& ui) { ui.Enable(TCPIPConnectionAvailable(number)); });
    }
    OnCommand(ID_NETWORK_SERVICES, [] { RunNetServicesDialog(); });
    OnUpdateCommand(ID_NETWORK_SERVICES, [this](CCmdUI& ui) {
        Terminal* terminal = m_pProject ? m_pProject->GetTerminal() : nullptr;
        // This id is updated in two roles: without a submenu it is the services entry itself and
        // needs the service encoder alone; with one it stands for the whole popup.
        if (!ui.m_pSubMenu) {
            ui.Enable(terminal && terminal->GetSetupNetServiceEncoder());
            return;
        }
        // One of the three encoders is enough to open the popup. On a model with only the accounts
        // encoder, the popup opens, the services entry is grey and the accounts entry works.
        ui.Enable(terminal && (terminal->GetSetupNetServiceEncoder() || terminal->GetEncoder(kKindNetAccounts) ||
                               terminal->GetEncoder(kKindNetConnections)));
    });
    OnCommand(ID_RECIPE_SETTINGS, [] { RunRecipeSettingsDialog(); });
    OnUpdateCommand(ID_RECIPE_SETTINGS, [](CCmdUI& ui) {
        DSetupSystemSignals* signals = GetSetupSystemSignals();
        // Recipes are judged by whether the terminal supports the recipe control signal, not by an
        // encoder lookup. The signals object may be null, which disables the entry.
        ui.Enable(signals && signals->m_IORecipeCtrl.IsSupportedByTerminal());
    });
    OnCommand(ID_NETWORK_ACCOUNTS, [] { RunNetAccountsDialog(); });
    OnUpdateCommand(ID_NETWORK_ACCOUNTS, [this](CCmdUI& ui) {
        Terminal* terminal = m_pProject ? m_pProject->GetTerminal() : nullptr;
        ui.Enable(terminal && terminal->GetEncoder(kKindNetAccounts));
    });
}

void CZPWinDoc::InstallControllerCommands()
{
    // ---- the controllers' I/O configuration and help
    struct PortTypeCommand {
        UINT id;
        int slot;
        bool currentSlot;
    };
    for (PortTypeCommand c :
         {PortTypeCommand{ID_IO_CONFIG_CONTROLLER1, 1, false}, PortTypeCommand{ID_IO_CONFIG_CONTROLLER2, 2, false},
          PortTypeCommand{ID_IO_CONFIG_INTERNAL, 8, false}, PortTypeCommand{ID_IO_CONFIG_CURRENT, 1, true}}) {
        OnCommand(c.id, [c] { SelectDriverPortType(c.slot); });
        // The entry is copied into the handler, because the list the loop runs over no longer
        // exists when a menu is updated.
        OnUpdateCommand(c.id, [this, c](CCmdUI& ui) {
            const int slot = c.currentSlot && m_pProject ? m_pProject->GetCurrentController() : c.slot;
            // The project is tested before it is asked for a driver; a slot without a driver
            // leaves the entry grey.
            ui.Enable(m_pProject && m_pProject->GetDriver(slot));
        });
    }
    OnCommand(ID_CONTROLLER_HELP, [this] {
        // The driver shows its help topics itself (or says why it cannot).
        if (PLCDriver* driver = m_pProject ? m_pProject->GetDriver(m_pProject->GetCurrentController()) : nullptr)
            driver->ShowHelp(3, 0);
    });
    OnUpdateCommand(ID_CONTROLLER_HELP, [this](CCmdUI& ui) {
        // The same lookup as in the command, made anew at each update, so the entry follows a
        // change of the current controller.
        ui.Enable(m_pProject && m_pProject->GetDriver(m_pProject->GetCurrentController()));
    });
}

void CZPWinDoc::InstallLanguageCommands()
{
    // ---- language texts
    auto languageTexts = [this](bool import) {
        // Whatever window has the focus loses it before the tool reads or changes the texts, so
        // its focus-loss handling runs first.
        if (CWnd* main = AfxGetMainWnd())
            main->SetFocus();
        // The result is not needed here: 0 is a cancel or a refused file,
        // and the tool tells the user of every failure itself.
        if (CLangTool* tool = m_pProject ? m_pProject->GetLangTool() : nullptr)
            (void)(import ? tool->ImportTexts() : tool->ExportTexts());
    };
    // The helper is copied into both handlers, because the local one ends with this method. The
    // copy carries the document pointer, so the language tool is looked up at run time.
    OnCommand(ID_LANGUAGE_EXPORT, [languageTexts] { languageTexts(false); });
    OnCommand(ID_LANGUAGE_IMPORT, [languageTexts] { languageTexts(true); });
    for (UINT id : {ID_LANGUAGE_EXPORT, ID_LANGUAGE_IMPORT})
        OnUpdateCommand(id, [this](CCmdUI& ui) { ui.Enable(m_pProject && m_pProject->IsMultiLanguageEnabled()); });

    // ---- languages: the setup tree, after the wizard while there are none
    OnCommand(ID_LANGUAGE_SETUP, [this] {
        if (CWnd* main = AfxGetMainWnd())
            main->SetFocus();
        // With languages enabled the wizard is skipped and the setup opens at once. With none the
        // wizard runs first, and the setup follows only if it reports success.
        if (m_pProject && (m_pProject->IsMultiLanguageEnabled() || RunNewLanguageWizard(m_pProject, GetMainFrame())))
            RunMultiLangSetup(m_pProject, GetMainFrame());
    });
    OnUpdateCommand(ID_LANGUAGE_SETUP, [this](CCmdUI& ui) { ui.Enable(SupportsLanguages()); });
    OnCommand(ID_NEW_LANGUAGE, [this] {
        // Unlike the setup command, this starts the wizard even when the project already has
        // languages.
        if (m_pProject && RunNewLanguageWizard(m_pProject, GetMainFrame()))
            RunMultiLangSetup(m_pProject, GetMainFrame());
    });
    // SupportsLanguages comes first because it also proves that there is a project to count in.
    // With 9 languages the command is still enabled, so a tenth can be made; with 10 it is grey.
    OnUpdateCommand(ID_NEW_LANGUAGE,
                    [this](CCmdUI& ui) { ui.Enable(SupportsLanguages() && m_pProject->GetLanguageCount() <= 9); });
}

void CZPWinDoc::InstallSetupCommands()
{
    struct SetupCommand {
        UINT id;
        // A plain function pointer, so a table entry can be a dialog function or a lambda that
        // captures nothing, as the expansion slots use to pass their argument. The handler ignores
        // the result.
        bool (*run)();
        int kind; // the settings kind the model must have an encoder for (0: always)
    };
    // To add a settings dialog, add a row here; the loop below installs both its command and its
    // update handler. The encoder kind is the only condition a row can state, so a further one has
    // to go into the update handler.
    const SetupCommand commands[] = {
        {ID_SETUP_SYSTEM_SIGNALS, RunSystemSignalsDialog, kKindSetupSystemSignals},
        {ID_SETUP_INDEX, RunIndexRegistersDialog, kKindSetupIndex},
        {ID_SETUP_COUNTRY, RunCountrySettingsDialog, kKindSetupCountry},
        {ID_DATE_TIME_FORMAT, RunDateTimeFormatDialog, kKindSetupClock},
        {ID_SETUP_CONTROLLER_PORT, RunControllerPortDialog, kKindPLCPort},
        {ID_SETUP_PRINTER_PORT, RunPrinterPortDialog, kKindPTNPort},
        {ID_SETUP_NETWORK_PORT, RunNetworkPortDialog, kKindNetPort},
        {ID_SETUP_ONLINE, RunOnlineSettingsDialog, kKindSetupOnline},
        {ID_SETUP_TERMINAL, RunTerminalOptionsDialog, kKindSetupUI},
        {ID_SETUP_PORT1, RunPortParameters1Dialog, 0},
        {ID_SETUP_PORT2, RunPortParameters2Dialog, 0},
        {ID_SETUP_PORT_SELECTION, RunPortSelectionDialog, 0},
        {ID_SETUP_PERIPHERALS, RunPeripheralsDialog, 0},
        {ID_SETUP_MODEM, RunModemSettingsDialog, kKindSetupModem},
        {ID_SETUP_ALARM, RunAlarmSettingsDialog, kKindSetupAlarm},
        {ID_SETUP_PRINTER, RunPrinterSettingsDialog, kKindSetupPrinter},
        {ID_SETUP_DATA_BUFFER, RunDataBufferDialog, kKindSetupDataBuffert},
        {ID_SETUP_PASSWORDS, RunPasswordDialog, kKindPassword},
        {ID_SETUP_EXPANSION_SLOTS, [] { return RunExpansionSlotsDialog(0); }, kKindSetupExpansionPorts},
    };
    for (const SetupCommand& c : commands) {
        // Although c is a reference, the capture copies the row. This is needed because the table
        // is local and is gone once this method returns.
        OnCommand(c.id, [c] { c.run(); });
        OnUpdateCommand(c.id, [this, c](CCmdUI& ui) {
            Terminal* terminal = m_pProject ? m_pProject->GetTerminal() : nullptr;
            // Kind 0 enables the entry even without a project or terminal; other kinds need a
            // terminal with that encoder. The network port test that follows can only switch an
            // entry off, never on.
            bool on = c.kind == 0 || (terminal && terminal->GetEncoder(c.kind));
            // The network port belongs to terminals without loadable drivers.
            if (c.id == ID_SETUP_NETWORK_PORT)
                on = on && terminal && !terminal->SupportsDriverDownload();
            ui.Enable(on);
        });
    }
    // Kept out of the table because its encoder comes from a getter of its own and not from
    // GetEncoder with a kind number.
    OnCommand(ID_SETUP_NO_PROTOCOL, [] { RunNoProtocolModeDialog(); });
    OnUpdateCommand(ID_SETUP_NO_PROTOCOL, [this](CCmdUI& ui) {
        Terminal* terminal = m_pProject ? m_pProject->GetTerminal() : nullptr;
        ui.Enable(terminal && terminal->GetSetupNoProtEncoder());
    });
}

void CZPWinDoc::OnTransfer()
{
    // Declared first, so the toolboxes stay hidden through the alarm question, the import and the
    // transfer dialog.
    DocCommandToolboxes hidden;
    // Started for synchronising alarms by hand: offered before the transfer
    // when the current controller's tag-server link can import alarms.
    CZPWinApp* app = GetApp();
    // Null without a project or when the slot has no naming object; the alarm question is then
    // skipped and the transfer starts directly.
    IONamingDrvInt* naming = m_pProject ? m_pProject->GetIONaming(m_pProject->GetCurrentController()) : nullptr;
    // The message box stands last in the chain, so the user is asked only when manual
    // synchronising is set and the link can import. Answering No skips the import but not the
    // transfer.
    if (app && app->IsAlarmSyncManual() && naming && naming->OffersAlarmImport() &&
        AfxMessageBox(LoadResString(IDS_SYNCHRONIZE_ALARMS).c_str(), MB_YESNO | MB_ICONINFORMATION) == IDYES)
        ImportAlarmsFromController(0, 1);
    // Built only after a possible import, so the imported alarms are there before the dialog
    // exists.
    CDiaTransfer transfer(1, GetMain());
    transfer.DoModal();
}

void CZPWinDoc::OnExportTransferFile()
{
    // The transfer file goes beside the project file; a project not saved
    // yet proposes its title.
    CDiaTransfer transfer(1, GetMain());
    // A document without a path and with the title "Project4" proposes "Project4"; a saved one
    // passes its full path, which also gives the folder.
    transfer.ExportTransferFile(GetPathName().IsEmpty() ? GetTitle() : GetPathName());
}

void CZPWinDoc::StartBitmapEditor()
{
    // Without an application object there are no settings to read, so the default name is used
    // directly.
    const CString program =
        AfxGetApp() ? AfxGetApp()->GetProfileString("Settings", "GraphEditorFile", "MSPaint") : CString("MSPaint");
    // The result follows the ShellExecute convention: above 32 means started, 32 or less is an
    // error. A result of 2, file not found, goes on to the next attempt.
    if (ShellOpenProgram(program) > 32)
        return;
    if (ShellOpenProgram("MSPaint") > 32)
        return;
    // The last resort when neither program started; its result is not checked.
    ShellExploreFolder(nullptr);
}

void CZPWinDoc::UpdateMXChangePane(CCmdUI& ui)
{
    CMainFrame* frame = GetMainFrame();
    DProject* project = m_pProject;
    // Slot 0 stands for no project. It is not in the slot list, so known stays false and the
    // project is not used below.
    const int slot = project ? project->GetCurrentController() : 0;
    bool known = false;
    // Once true, known stays true: for slot 2 it goes false, true, true. For slot 3 it stays false
    // and the pane is blanked.
    for (int s : kDocCommandNamingSlots)
        known = known || s == slot;
    IONamingDrvInt* naming = known ? project->GetIONaming(slot) : nullptr;
    // Covers a missing project, a slot outside the list, a slot without a naming object and a
    // naming object without a link. The tip is cleared along with the text, or the one set for an
    // earlier controller would remain.
    if (!naming || !naming->HasLink()) {
        ui.SetText("");
        ui.Enable(FALSE);
        if (frame)
            frame->SetPaneTipText(ID_INDICATOR_MXCHANGE, "");
        return;
    }
    // Any nonzero answer counts as connected; this one flag picks the text, the tip and the icon,
    // so the three agree.
    const bool online = naming->IsConnected() != 0;
    const CString text = LoadResString(online ? IDS_MXCHANGE_ONLINE : IDS_MXCHANGE_OFFLINE);
    ui.SetText(text);
    // Needed on each update with a link, because an earlier one without a link may have disabled
    // the pane.
    ui.Enable(TRUE);
    // The text needs only the update object, while tip and icon belong to the main frame and are
    // left out when there is none.
    if (frame) {
        frame->SetPaneTipText(ID_INDICATOR_MXCHANGE, text);
        // Icon 1 is online, 0 offline. The branch without a link returns earlier and leaves the
        // icon as it was.
        frame->SetMXChangeIcon(online ? 1 : 0);
    }
}
