/*
 * Carries out transfers between the open project and a terminal from one dialog, over a serial
 * line or TCP/IP. Send, receive and verify share a course: BeginOperation readies counters and
 * port, TakeValues reads the controls into the members, the terminal is switched over or the
 * network login made, RunWalk guards the project's walk, FinishConnection gives up the link and
 * ShowFinalFigures puts the dialog back at rest. m_running and m_busy keep out a second operation
 * and the closing of the dialog meanwhile. m_portOpen says whether the line is open with the
 * configured settings. The user's choices outlive the dialog in g_kept.
 */
#include "transfer/ui/CDiaTransfer.h"

#include "docmodel/CVerifyPoint.h"
#include "platform/base/CLocale.h"
#include "platform/base/Clock.h"
#include "platform/base/Exceptions.h"
#include "platform/base/MessageBox.h"
#include "platform/base/ResourceStrings.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/DocView.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/WinApp.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/DZPPort.h"
#include "project/TransferFile.h"
#include "terminals/Terminal.h"
#include "transfer/SerialLink.h"
#include "transfer/TransferStatus.h"
#include "ui/dialogs/ProjectTest.h"
#include "ui/framework/CZPFileDialog.h"
#include "ui/setup/CDiaComParam.h"
#include "ui/setup/CDiaTCPIPTransfer.h"
#include "ui/shell/Accessors.h"
#include "ui/shell/CZPWinDoc.h"
#include "ui/shell/ViewManager.h"

#include "strings/languages.h"
#include "strings/transfer.h"

#include <algorithm>
#include <climits>
#include <exception>

IMPLEMENT_DYNAMIC(CDiaTransfer, CDialog)

namespace {

// One record for the whole program. The constructor copies it into the members, and a send writes
// the members back.
TransferKeptOptions g_kept;

constexpr COLORREF kBarColor = RGB(0, 0, 128);

// Empty when no document window is active; a title built from it then holds only the operation's
// text and a space.
CString ActiveDocumentPath()
{
    CZPWinDoc* doc = GetActiveChildDocument();
    return doc ? doc->GetPathName() : CString();
}

// Port numbers 1 to 9 become indexes 0 to 8, and anything else falls back to the first port: 3
// gives 2, 12 gives 0.
int PortIndex(int port) { return port >= 1 && port <= 9 ? port - 1 : 0; }

// Parities other than odd and even all come out as 'N'.
char ParityLetter(int parity)
{
    if (parity == DFParity::Odd)
        return 'O';
    if (parity == DFParity::Even)
        return 'E';
    return 'N';
}

// A block number of the range edits; 0 for anything that is not one (the
// dialog refuses such a text before a walk).
int transferBlockNumber(const CString& text)
{
    // The whole text must consist of digits. "12" gives 1 * 10 + 2 = 12, while "-1", " 5" and "5a"
    // give 0, the same as an empty text.
    const char* p = text.c_str();
    if (!*p)
        return 0;
    // Wider than int, so that the limit can be tested after each digit without the sum overflowing
    // first: 2147483647 is accepted, 2147483648 gives 0.
    long long value = 0;
    for (; *p; ++p) {
        if (*p < '0' || *p > '9')
            return 0;
        value = value * 10 + (*p - '0');
        if (value > INT_MAX)
            return 0;
    }
    return int(value);
}

} // namespace

// Hands out the live record, not a copy. A change shows at the next opening, because an open
// dialog works on its own members.
TransferKeptOptions& GetTransferKeptOptions() { return g_kept; }

// A dialog that is open keeps its own values, and its next send stores them here again.
void ResetTransferKeptOptions() { g_kept = TransferKeptOptions(); }

// ---- the progress bar area

void CTransferProgressArea::SetPercent(int percent)
{
    // The clamp keeps the filled part inside the area whatever the caller passes; the drawing
    // itself waits for OnPaint.
    m_percent = std::clamp(percent, 0, 100);
    Invalidate();
}

void CTransferProgressArea::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(client);
    // The outermost pixel on each side is left out of both fills.
    CRect inner(client.left + 1, client.top + 1, client.right - 1, client.bottom - 1);
    dc.FillSolidRect(inner, GetSysColor(COLOR_BTNFACE));
    // The right edge is a share of inner.right. With inner.right at 201, 50 percent gives 100 and
    // 100 percent gives 201; 0 percent gives 0, which lies left of inner.left, so the test below
    // draws nothing.
    CRect filled(inner.left, inner.top, m_percent * inner.right / 100, inner.bottom);
    if (filled.right > filled.left)
        dc.FillSolidRect(filled, kBarColor);
}

// ---- the dialog

CDiaTransfer::CDiaTransfer(int mode, DMain* main, CWnd* parent) : CDialog(IDD, parent), m_mode(mode), m_main(main)
{
    // Without a project or a terminal both abilities count as missing, and the corrections below
    // then apply as for a model that can do neither.
    Terminal* model = Model();
    m_partial = model && model->SupportsPartialSend();
    m_clock = model && model->CanSetTerminalClock();
    TransferKeptOptions& kept = g_kept;
    // The switching follows the model at every opening; the other options
    // are the user's last choice, within what the model can do.
    kept.switching = model ? model->AutoSwitchByDefault() : 0;
    // The corrections go into the kept record itself, not just into the members. An option
    // switched off for this model therefore stays off at the next opening, even if the model there
    // could do it.
    if (!model || !model->GetTextLibraryTableEncoder())
        kept.messageLibrary = 0;
    // A model that cannot take a part of a project leaves only the complete transfer.
    if (!m_partial)
        kept.completeProject = 1;
    if (!m_clock)
        kept.setClock = 0;
    m_testProject = kept.testProject;
    m_switching = kept.switching;
    m_complete = kept.completeProject;
    m_checkVersion = kept.checkVersion;
    m_blocks = kept.blocks;
    m_from = kept.fromBlock;
    m_to = kept.toBlock;
    m_alarms = kept.alarms;
    m_loggers = kept.dataLoggers;
    m_symbols = kept.symbols;
    m_timeChannels = kept.timeChannels;
    m_leds = kept.leds;
    m_macros = kept.macros;
    m_messageLibrary = kept.messageLibrary;
    m_setup = kept.setup;
    m_functionKeys = kept.functionKeys;
    m_passwords = kept.passwords;
    m_dataExchange = kept.dataExchange;
    m_trend = kept.trendData;
    m_recipe = kept.recipeData;
    m_download = kept.driverDownload;
    m_setClock = kept.setClock;

    CWnd::OnCommand(IDC_TR_SEND, [this] { OnSend(); });
    CWnd::OnCommand(IDC_TR_RECEIVE, [this] { OnReceive(); });
    CWnd::OnCommand(IDC_TR_VERIFY, [this] { OnVerify(); });
    CWnd::OnCommand(IDC_TR_STOP, [this] { OnStop(); });
    CWnd::OnCommand(IDC_TR_SETTINGS, [this] { OnSettings(); });
    // Stored at the click, because OnSend calls StoreKeptOptions without the test option.
    CWnd::OnCommand(IDC_TR_TEST_PROJECT,
                    [this] { g_kept.testProject = IsDlgButtonChecked(IDC_TR_TEST_PROJECT) ? 1 : 0; });
    CWnd::OnCommand(IDC_TR_COMPLETE, [this] { OnCompleteClicked(); });
    for (int id : {IDC_TR_BLOCKS_NONE, IDC_TR_BLOCKS_ALL, IDC_TR_BLOCKS_RANGE})
        CWnd::OnCommand(id, [this] { OnBlocksRadio(); });
    // Typing a first block copies it to the last block, so a single block needs one entry: 12
    // gives the range 12 to 12. For a longer range the last block has to be typed after the first.
    // During a run the copy is off.
    CCmdTarget::OnNotify(IDC_TR_FROM, EN_CHANGE, [this] {
        if (!m_running)
            SetDlgItemText(IDC_TR_TO, GetDlgItemText(IDC_TR_FROM));
    });
    // Entering either edit selects the range choice. CheckDlgButton does not clear the other
    // buttons of a group, so all three are set by hand.
    for (int id : {IDC_TR_FROM, IDC_TR_TO})
        CCmdTarget::OnNotify(id, EN_SETFOCUS, [this] {
            CheckDlgButton(IDC_TR_BLOCKS_NONE, 0);
            CheckDlgButton(IDC_TR_BLOCKS_ALL, 0);
            CheckDlgButton(IDC_TR_BLOCKS_RANGE, 1);
        });
}

// The window must go while this class is still whole. Once the base destructor runs, a virtual
// call no longer reaches this class's OnDestroy, which takes the dialog out of the project and the
// message.
CDiaTransfer::~CDiaTransfer()
{
    if (IsWindow())
        DestroyWindow();
}

// Null when the dialog was made without m_main; Model passes that null on.
DProject* CDiaTransfer::Project() const { return m_main ? GetProject() : nullptr; }

Terminal* CDiaTransfer::Model() const
{
    DProject* project = Project();
    return project ? project->GetTerminal() : nullptr;
}

// Worked out afresh at each call, so a change of protocol or model counts at once. With TCP/IP
// chosen but a model that has neither encoder, the answer is false and the serial path is taken.
bool CDiaTransfer::UsesTCP() const
{
    Terminal* model = Model();
    if (!m_main || !model || m_main->GetTransferPort().GetProtocol() != DZPPort::ProtocolTCPIP)
        return false;
    // The link needs the model's network port (older models) or network
    // services (newer ones).
    return model->GetNetPortEncoder() || model->GetSetupNetServiceEncoder();
}

// When true, OpenSerialPort leaves stop bits and parity as configured, and the operations skip the
// step that tells the terminal a speed.
bool CDiaTransfer::SpeedSetManually() const { return IsTransferSpeedSetManually() != 0; }

BOOL CDiaTransfer::OnInitDialog()
{
    CDialog::OnInitDialog();
    DProject* project = Project();
    if (!project) {
        EndDialog(IDCANCEL);
        return TRUE;
    }
    // The terminal model makes the message, and every operation works through it. If there is
    // none, the dialog ends before its timer starts.
    m_message = project->GetTerminal() ? project->GetTerminal()->CreateTransferMessage() : nullptr;
    if (!m_message) {
        MessageBoxWithCaption(LoadResString(IDS_FAILED_TO_ALLOCATE_MEMORY).c_str(), LoadResString(IDS_TRANSFER).c_str(),
                              MB_OK | MB_ICONEXCLAMATION);
        EndDialog(IDCANCEL);
        return TRUE;
    }
    // Message and project both point back to this dialog from here on; OnDestroy undoes both
    // links.
    m_message->m_dialog = this;
    project->InitTransfer(this, m_message.get());
    DZPPort& port = m_main->GetTransferPort();
    m_message->SetTimeout(uint32_t(port.m_Timeout.GetValue()));
    m_message->SetRetries(port.m_Retries.GetValue());

    m_bar.SubclassDlgItem(IDC_TR_BAR, this);
    m_bar.Own();
    CenterWindow();
    m_start = GetTickCount64();
    // Forced, so that text and bar are drawn even if m_lastPercent happens to be 0 already.
    DrawProgress(0, true);
    m_portOpen = false;
    m_running = false;
    // The port is opened at the first timer tick, not here, so a failure box does not come up in
    // the middle of the initialization.
    SetTimer(PORT_TIMER, PORT_TIMER_MS);
    UpdateControls();
    SetWindowText(LoadResString(m_mode == 0 ? IDS_LANGUAGE_TRANSFER : IDS_PROJECT_TRANSFER).c_str());
    return TRUE;
}

// Runs in both directions: with m_bSaveAndValidate set the controls fill the members, otherwise
// the members fill the controls.
void CDiaTransfer::DoDataExchange(CDataExchange* dx)
{
    DDX_Check(dx, IDC_TR_TEST_PROJECT, m_testProject);
    DDX_Check(dx, IDC_TR_SWITCHING, m_switching);
    DDX_Check(dx, IDC_TR_COMPLETE, m_complete);
    DDX_Check(dx, IDC_TR_CHECK_VERSION, m_checkVersion);
    // The value is the button's position in its group, so the order none, all, range must stay
    // that of BlockChoice. With no button checked it is -1, which the operations turn into
    // BLOCKS_ALL.
    DDX_Radio(dx, IDC_TR_BLOCKS_NONE, m_blocks);
    DDX_Text(dx, IDC_TR_FROM, m_from);
    DDX_Text(dx, IDC_TR_TO, m_to);
    // A block range is two block numbers: anything else is refused here,
    // with the edit focused, before a walk could read it as block 0.
    if (dx->m_bSaveAndValidate && m_blocks == BLOCKS_RANGE) {
        // The parsed number is dropped, since only the refusal of a bad text matters. m_from and
        // m_to keep the texts, and BuildOptions converts them later.
        unsigned number = 0;
        DDX_Text(dx, IDC_TR_FROM, number);
        DDX_Text(dx, IDC_TR_TO, number);
    }
    DDX_Check(dx, IDC_TR_ALARMS, m_alarms);
    DDX_Check(dx, IDC_TR_LOGGERS, m_loggers);
    DDX_Check(dx, IDC_TR_SYMBOLS, m_symbols);
    DDX_Check(dx, IDC_TR_TIME_CHANNELS, m_timeChannels);
    DDX_Check(dx, IDC_TR_LEDS, m_leds);
    DDX_Check(dx, IDC_TR_MACROS, m_macros);
    DDX_Check(dx, IDC_TR_MESSAGE_LIBRARY, m_messageLibrary);
    DDX_Check(dx, IDC_TR_SETUP, m_setup);
    DDX_Check(dx, IDC_TR_FUNCTION_KEYS, m_functionKeys);
    DDX_Check(dx, IDC_TR_PASSWORDS, m_passwords);
    DDX_Check(dx, IDC_TR_DATA_EXCHANGE, m_dataExchange);
    DDX_Check(dx, IDC_TR_TREND, m_trend);
    DDX_Check(dx, IDC_TR_RECIPE, m_recipe);
    // Again a position in the group, so the buttons must follow the order of DriverDownloadMode;
    // BuildOptions turns -1 into DRIVER_DOWNLOAD_NEVER.
    DDX_Radio(dx, IDC_TR_DRIVER_NEVER, m_download);
    DDX_Check(dx, IDC_TR_CLOCK, m_setClock);
    // The figures only go out.
    if (!dx->m_bSaveAndValidate) {
        CString kilobytes = FormatString("%u", unsigned(m_kilobytes));
        CString retries = FormatString("%d", m_retries);
        DDX_Text(dx, IDC_TR_KILOBYTES, kilobytes);
        DDX_Text(dx, IDC_TR_ELAPSED, m_elapsed);
        DDX_Text(dx, IDC_TR_STATUS, m_status);
        DDX_Text(dx, IDC_TR_INFO, m_info);
        DDX_Text(dx, IDC_TR_RETRIES, retries);
        DDX_Text(dx, IDC_TR_VERSION, m_version);
    }
}

// False when an edit was refused. The members exchanged before that edit have changed by then, so
// a false result does not mean that nothing was taken.
bool CDiaTransfer::TakeValues() { return UpdateData(TRUE) != FALSE; }

void CDiaTransfer::OnTimer(UINT id)
{
    // m_inTimer keeps out a tick that arrives while the port is being opened or the failure box
    // runs its own message loop.
    if (id != PORT_TIMER || m_inTimer)
        return;
    m_inTimer = true;
    // The timer serves a single attempt: it is killed on success and on failure alike. On failure
    // it goes before the box is shown, so no further attempt starts behind the box.
    if (!m_portOpen && !OpenSerialPort()) {
        KillTimer(PORT_TIMER);
        ShowPortFailure();
        m_inTimer = false;
        EndDialog(IDCANCEL);
        return;
    }
    KillTimer(PORT_TIMER);
    m_inTimer = false;
}

bool CDiaTransfer::OpenSerialPort()
{
    // There is no serial line to open over TCP/IP. That counts as success, but m_portOpen is left
    // as it is.
    if (UsesTCP())
        return true;
    if (!m_message || !m_main)
        return false;
    DZPPort& port = m_main->GetTransferPort();
    port.m_Baudrate.MakeValid();
    // Unless the speed was set by hand, the line runs with one stop bit and no parity. Both are
    // written into the port's settings, not just used for this opening; the data bits stay as
    // configured.
    if (!SpeedSetManually()) {
        port.m_StopBits.SetValue(1);
        port.m_Parity.SetValue(DFParity::None);
    }
    m_portOpen = OpenLine(int(port.m_Baudrate.GetValue()), ParityLetter(port.m_Parity.GetValue()),
                          port.m_DataBits.GetValue(), port.m_StopBits.GetValue());
    return m_portOpen;
}

// Reports nothing itself: callers read m_portOpen afterwards.
void CDiaTransfer::OpenPortIfNeeded()
{
    if (!m_portOpen)
        OpenSerialPort();
}

// Leaves m_portOpen alone, because the line may be opened only for a switching message. The caller
// decides whether it counts as the configured port.
bool CDiaTransfer::OpenLine(int baudRate, int parity, int dataBits, int stopBits)
{
    const int index = PortIndex(m_main->GetTransferPort().m_ZPPort.GetValue());
    if (m_message->OpenSerial(index, baudRate, parity, dataBits, stopBits)) {
        // An empty reason means that the last opening succeeded. OnSend and OnVerify rely on this
        // to tell a port that would not open from a terminal that did not switch.
        m_portFailure.Empty();
        return true;
    }
    // The link need not be a serial one, so the cast may give null. The port's name then stands in
    // as the reason, with index 2 giving "COM3", and m_portFailure is never empty after a failure.
    const auto* link = dynamic_cast<const SIO*>(m_message->GetLink());
    const GFSerial* serial = link ? link->GetSerial() : nullptr;
    m_portFailure = serial ? serial->DescribeOpenFailure() : CString();
    if (m_portFailure.IsEmpty())
        m_portFailure = FormatString("COM%d", index + 1);
    return false;
}

void CDiaTransfer::ShowPortFailure()
{
    CString text = LoadResString(IDS_FAILED_TO_OPEN_PORT);
    if (!m_portFailure.IsEmpty())
        text += "\n" + m_portFailure;
    MessageBoxWithCaption(text.c_str(), LoadResString(IDS_PORT_ERROR).c_str(), MB_OK | MB_ICONEXCLAMATION);
}

// Comes before m_running is set, so a caller can simply return on false: the failure has been
// shown by then. Over TCP/IP nothing is connected yet; ConnectTCP does that later.
bool CDiaTransfer::BeginOperation(bool tcp)
{
    m_portFailure.Empty();
    m_message->ResetCounters();
    m_start = GetTickCount64();
    if (tcp)
        return true;
    OpenPortIfNeeded();
    if (!m_portOpen)
        EndWithPortFailure();
    return m_portOpen;
}

// The state must be set first, because ShowFinalFigures turns it into the status text. The figures
// come before the box, so the running flags are already cleared while the box waits for the user.
void CDiaTransfer::EndWithPortFailure()
{
    m_message->m_state = TS_PORT_FAILED;
    ShowFinalFigures();
    ShowPortFailure();
}

// The switching messages go at the model's switching speed with one
// wake-up pulse; over a modem at the configured speed with as many pulses
// as its speed code. Afterwards the transfer port is opened anew.
namespace {

struct SwitchLine {
    int baud;
    int pulses;
};

SwitchLine SwitchingLine(DZPPort& port, Terminal* model)
{
    // Without a model 2400 baud is assumed, so a direct line then gives 2400 baud and one pulse.
    const int switchBaud = model ? model->GetDefaultBaudRate() : 2400;
    if (port.GetProtocol() == DZPPort::ProtocolModem) {
        const int baud = int(port.m_Baudrate.GetValue());
        return {baud, GetSpeedCode(baud, switchBaud)};
    }
    return {switchBaud, 1};
}

} // namespace

bool CDiaTransfer::SwitchToTransferMode()
{
    // With switching off, the line is not touched and m_portOpen keeps its value, so an open port
    // is used as it stands.
    if (!m_switching)
        return true;
    DZPPort& port = m_main->GetTransferPort();
    const SwitchLine line = SwitchingLine(port, Model());
    // The switching message goes out with 8 data bits, no parity and 1 stop bit, whatever the port
    // is configured for. If the line does not open, nothing is sent.
    bool done = OpenLine(line.baud, 'N', 8, 1) && Project()->SwitchToTransferMode(m_message.get(), line.pulses);
    // The line now has the switching settings. Marking the port as not open makes the next
    // OpenPortIfNeeded open it with the configured ones; without this the walk would run at the
    // switching speed.
    m_portOpen = false;
    return done;
}

bool CDiaTransfer::SetTransferSpeed()
{
    DZPPort& port = m_main->GetTransferPort();
    const SwitchLine line = SwitchingLine(port, Model());
    // Two speeds are in play: the line is opened at the switching speed, while the configured rate
    // is what the terminal is told to use from then on. Hence this must come before the port is
    // opened anew.
    bool done = OpenLine(line.baud, 'N', 8, 1) &&
                Project()->SetTransferSpeed(m_message.get(), int(port.m_Baudrate.GetValue()), line.pulses);
    m_portOpen = false;
    return done;
}

bool CDiaTransfer::SwitchToRunMode()
{
    if (!m_switching)
        return true;
    DZPPort& port = m_main->GetTransferPort();
    const SwitchLine line = SwitchingLine(port, Model());
    bool done = OpenLine(line.baud, 'N', 8, 1) && Project()->SwitchToRunMode(m_message.get(), line.pulses);
    m_portOpen = false;
    // Opened again at once, so that the next operation finds the configured line. The result tells
    // only whether the switching worked; m_portOpen tells about the port.
    OpenSerialPort();
    return done;
}

bool CDiaTransfer::ConnectTCP()
{
    DProject* project = Project();
    // The login dialog fills this through its pointer. It is a local, so each connection asks for
    // it again.
    CString password;
    CDiaTCPIPTransfer login(project, LoadResString(IDS_TCPIP_TRANSFER).c_str(), &password, m_switching, this);
    // A cancelled login ends the attempt without any message from here.
    if (login.DoModal() != IDOK)
        return false;
    m_message->ResetCounters();
    const int result = m_message->OpenTCP(
        project->m_TCPIPAdress.GetString().c_str(), project->m_TCPIPTransferPort.GetValue(),
        project->m_TCPIPMACCtrlPort.GetValue(), m_switching != 0, project->m_Uid.GetString().c_str(), password.c_str());
    // Zero means connected; other codes are put into words for the user below.
    if (result == 0)
        return true;
    MessageBoxWithCaption(TcpConnectErrorText(result).c_str(), LoadResString(IDS_CONNECT_ERROR_TITLE).c_str(),
                          MB_OK | MB_ICONEXCLAMATION);
    return false;
}

// Reads the members, not the controls, so TakeValues has to run first for the user's latest
// changes to count.
TransferOptions CDiaTransfer::BuildOptions() const
{
    TransferOptions o;
    o.blocks = m_blocks < 0 ? BLOCKS_ALL : m_blocks;
    // Converted whatever the block choice is; an empty edit becomes 0.
    o.fromBlock = transferBlockNumber(m_from);
    o.toBlock = transferBlockNumber(m_to);
    o.runTransferSwitching = m_switching;
    o.alarms = m_alarms;
    o.symbols = m_symbols;
    // A checked recipe or trend box asks for deletion of that data, unlike the boxes that choose
    // parts of the project.
    o.deleteRecipeData = m_recipe;
    o.deleteTrendData = m_trend;
    o.completeProject = m_complete;
    o.messageLibrary = m_messageLibrary;
    o.setup = m_setup;
    o.timeChannels = m_timeChannels;
    o.functionKeys = m_functionKeys;
    o.leds = m_leds;
    o.passwords = m_passwords;
    o.checkTerminalVersion = m_checkVersion;
    o.driverDownload = m_download < 0 ? DRIVER_DOWNLOAD_NEVER : m_download;
    o.setTerminalClock = m_setClock;
    // Set only by OnReceive, on its own copy, when the dialog was opened for languages.
    o.languageOnly = 0;
    o.macros = m_macros;
    o.dataExchange = m_dataExchange;
    o.dataLoggers = m_loggers;
    return o;
}

void CDiaTransfer::StoreKeptOptions(bool withTest)
{
    TransferKeptOptions& k = g_kept;
    // The test option is also stored at each click and in OnDestroy, so it does not depend on a
    // send.
    if (withTest)
        k.testProject = m_testProject;
    k.alarms = m_alarms;
    k.symbols = m_symbols;
    k.messageLibrary = m_messageLibrary;
    // Holds only until the next opening, where the constructor replaces it with the model's
    // default.
    k.switching = m_switching;
    k.trendData = m_trend;
    k.recipeData = m_recipe;
    k.fromBlock = m_from;
    k.toBlock = m_to;
    k.blocks = m_blocks;
    k.completeProject = m_complete;
    k.functionKeys = m_functionKeys;
    k.leds = m_leds;
    k.passwords = m_passwords;
    k.setup = m_setup;
    k.timeChannels = m_timeChannels;
    k.checkVersion = m_checkVersion;
    k.setClock = m_setClock;
    k.driverDownload = m_download;
    k.macros = m_macros;
    k.dataExchange = m_dataExchange;
    k.dataLoggers = m_loggers;
}

void CDiaTransfer::SetTitleForOperation(UINT textId)
{
    CString title = LoadResString(textId);
    title += " ";
    title += ActiveDocumentPath();
    SetWindowText(title.c_str());
}

// True means only that no exception came out; the walk may still have ended in an error, which
// m_state tells. False means that the link has been given up, the figures shown and the user told,
// so the caller must not finish the connection a second time.
bool CDiaTransfer::RunWalk(const std::function<void()>& walk)
{
    CString reason;
    try {
        walk();
        return true;
    } catch (const CException& e) {
        reason = e.GetErrorMessage();
    } catch (const std::exception& e) {
        reason = e.what();
    }
    // The transfer ends here: the link is closed, the running flags are
    // cleared (the program's idle work waits on them) and the reason shown.
    m_message->m_state = TS_ERROR;
    // Closing talks over a link that may just have failed and can throw as well. That second
    // exception is swallowed so that the figures and the first reason still appear.
    // FinishConnection puts the state back only at its end, so it is set once more in that case.
    try {
        FinishConnection();
    } catch (...) {
        m_message->m_state = TS_ERROR;
    }
    ShowFinalFigures();
    CString text = FormatTransferStatus(TS_ERROR);
    if (!reason.IsEmpty())
        text += "\n" + reason;
    MessageBoxWithCaption(text.c_str(), LoadResString(IDS_TRANSFER).c_str(), MB_OK | MB_ICONEXCLAMATION);
    return false;
}

void CDiaTransfer::FinishConnection()
{
    // Closing the link or switching the terminal back uses the same message and may change its
    // state. The walk's own result is put back afterwards, because that is what the user has to
    // see.
    const int state = m_message->m_state;
    if (UsesTCP())
        m_message->CloseTCP();
    else
        SwitchToRunMode();
    m_message->m_state = state;
}

void CDiaTransfer::ShowFinalFigures()
{
    // Cleared before UpdateControls, which passes m_running on as the busy input; the other way
    // round the buttons would keep their state for a running transfer.
    m_running = false;
    ::SetTransferRunning(false);
    UpdateControls();
    MessageBeep(0);
    m_version = TerminalVersionForDisplay(m_message->GetTerminalVersionText());
    m_kilobytes = TransferKilobytes(m_message->m_bytesSent);
    m_status = FormatTransferStatus(m_message->m_state);
    m_elapsed = ElapsedText();
    DrawProgress(m_message->GetPercent(), false);
    m_busy = false;
    // Writes all members to the controls, options included, so a change in a control that
    // TakeValues has not read is overwritten.
    UpdateData(FALSE);
}

void CDiaTransfer::OnSend()
{
    DProject* project = Project();
    // One operation at a time: nothing is asked while one runs.
    if (!project || !m_message || m_busy || m_running)
        return;
    const bool tcp = UsesTCP();
    if (!tcp) {
        // Asked only for a serial line; over TCP/IP the login dialog comes before the send and can
        // be cancelled.
        if (MessageBoxWithCaption(LoadResString(IDS_SEND_PROJECT_QUESTION).c_str(),
                                  LoadResString(IDS_SEND_TITLE).c_str(), MB_YESNO | MB_ICONQUESTION) != IDYES)
            return;
    }
    // The question box runs a message loop, in which another operation may have started, so the
    // flags are tested again.
    if (m_busy || m_running)
        return;
    if (!BeginOperation(tcp))
        return;
    if (!TakeValues())
        return;
    if (m_blocks < 0)
        m_blocks = BLOCKS_ALL;
    if (m_blocks == BLOCKS_RANGE && (m_from.IsEmpty() || m_to.IsEmpty()))
        return;
    // Tested before the running flags are set, so that a plain return is enough.
    if (RefusesUnicodeLanguages(BuildOptions()))
        return;
    // The choices are kept as soon as they are accepted, even if the connection fails later.
    StoreKeptOptions(false);
    // From here on each way out must pass through ShowFinalFigures, directly or by way of RunWalk
    // or EndWithPortFailure. Otherwise the flags stay set and the dialog can neither start another
    // operation nor be closed.
    m_running = true;
    ::SetTransferRunning(true);
    UpdateControls();
    m_start = GetTickCount64();
    SetTitleForOperation(IDS_SENDING);

    bool go = true;
    if (m_mode == 1) {
        // The send walk brings the project's own lists up to date itself.
        project->AdjustMultiLanguageTexts();
        if (m_testProject) {
            m_status = LoadResString(IDS_TESTING_PROJECT);
            SetDlgItemText(IDC_TR_STATUS, m_status.c_str());
            // A project that fails the test can still be sent, but only by an explicit yes: the
            // second button is the default. After a no, only the final figures follow.
            if (!TestProject(project, 0))
                go = MessageBoxWithCaption(LoadResString(IDS_SEND_INVALID_PROJECT).c_str(),
                                           LoadResString(IDS_PROJECT_NOT_VALID).c_str(),
                                           MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
        } else {
            project->AdjustMultiLanguageTexts();
        }
    }
    if (go) {
        bool connected;
        if (tcp) {
            m_start = GetTickCount64();
            connected = ConnectTCP();
        } else {
            Terminal* model = Model();
            const bool speed = model && (model->OffersAutoSwitch() || model->ForcesAutoSwitch()) && !SpeedSetManually();
            // The order matters: the terminal is switched first and then told the speed, both at
            // the switching speed, and only then is the port opened with its configured settings.
            connected = SwitchToTransferMode() && (!speed || SetTransferSpeed());
            if (connected)
                OpenPortIfNeeded();
            connected = connected && m_portOpen;
            // A reason in m_portFailure means that the line itself would not open. If it is empty,
            // the terminal did not follow, and the final figures below show the message's state
            // instead.
            if (!connected && !m_portFailure.IsEmpty())
                return EndWithPortFailure();
        }
        if (connected) {
            m_busy = true;
            if (!RunWalk([&] { project->Send(m_message.get(), BuildOptions()); }))
                return;
            FinishConnection();
        }
    }
    ShowFinalFigures();
}

void CDiaTransfer::ApplyCompleteProject()
{
    // Goes first, because the settings below must have the last word over what UpdateControls
    // checks.
    UpdateControls();
    if (IsDlgButtonChecked(IDC_TR_COMPLETE)) {
        SetDlgItemText(IDC_TR_FROM, "0");
        SetDlgItemText(IDC_TR_TO, "0");
        return;
    }
    // Leaving the complete project starts the partial choice from nothing: these boxes are cleared
    // and the blocks set to none. Trend, recipe, clock and driver download stay as they are.
    for (int id :
         {IDC_TR_ALARMS, IDC_TR_SYMBOLS, IDC_TR_MESSAGE_LIBRARY, IDC_TR_TIME_CHANNELS, IDC_TR_SETUP, IDC_TR_PASSWORDS,
          IDC_TR_LEDS, IDC_TR_FUNCTION_KEYS, IDC_TR_MACROS, IDC_TR_DATA_EXCHANGE, IDC_TR_LOGGERS})
        CheckDlgButton(id, 0);
    CheckDlgButton(IDC_TR_BLOCKS_ALL, 0);
    CheckDlgButton(IDC_TR_BLOCKS_RANGE, 0);
    CheckDlgButton(IDC_TR_BLOCKS_NONE, 1);
}

void CDiaTransfer::OnCompleteClicked() { ApplyCompleteProject(); }

void CDiaTransfer::OnBlocksRadio()
{
    const BOOL range = IsDlgButtonChecked(IDC_TR_BLOCKS_RANGE) != 0;
    for (int id : {IDC_TR_FROM, IDC_TR_TO})
        if (CWnd* edit = GetDlgItem(id))
            edit->EnableWindow(range);
}

void CDiaTransfer::OnReceive()
{
    DProject* project = Project();
    if (!project || !m_message || m_busy || m_running)
        return;
    const bool tcp = UsesTCP();
    if (!tcp) {
        // A language transfer starts without a question.
        if (m_mode == 1 &&
            MessageBoxWithCaption(LoadResString(IDS_RECEIVE_PROJECT_QUESTION).c_str(),
                                  LoadResString(IDS_RECEIVE_TITLE).c_str(), MB_YESNO | MB_ICONQUESTION) != IDYES)
            return;
    }
    if (m_busy || m_running)
        return;
    if (!BeginOperation(tcp))
        return;
    // Read twice: the first pass refuses bad edits before anything is changed, the second brings
    // the members in line after the complete project has been forced on. A receive does not go by
    // the user's partial choices.
    if (!TakeValues())
        return;
    CheckDlgButton(IDC_TR_COMPLETE, 1);
    ApplyCompleteProject();
    if (!TakeValues())
        return;
    if (m_blocks < 0)
        m_blocks = BLOCKS_ALL;
    m_running = true;
    ::SetTransferRunning(true);
    UpdateControls();
    m_start = GetTickCount64();
    if (m_mode == 1)
        SetTitleForOperation(IDS_RECEIVE_TITLE);
    m_busy = true;

    bool connected;
    if (tcp) {
        connected = ConnectTCP();
    } else {
        // A failed switch or speed setting does not stop the receive: the
        // terminal may be waiting in transfer mode already.
        Terminal* model = Model();
        SwitchToTransferMode();
        if (model && model->SupportsSpeedSwitch() && !SpeedSetManually())
            SetTransferSpeed();
        // Opens the port only if one of the steps above left it marked as not open; with switching
        // off and no speed step the line from BeginOperation is used.
        OpenPortIfNeeded();
        connected = m_portOpen;
        if (!connected)
            return EndWithPortFailure();
    }
    if (connected) {
        TransferOptions options = BuildOptions();
        options.languageOnly = m_mode == 0 ? 1 : 0;
        if (!RunWalk([&] { project->Receive(m_message.get(), options, 0); }))
            return;
        FinishConnection();
        // Sent whatever state the walk ended in, since a receive that broke off may already have
        // changed the project that the views show.
        for (int hint : {HINT_TERMINAL_CHANGED, HINT_REFRESH, HINT_SYMBOLS_ADDED})
            UpdateActiveDocViews(nullptr, hint, nullptr);
    }
    ShowFinalFigures();
    // After any other state the status text already reports the failure, so the list of omissions
    // is kept for a receive that ended well.
    if (connected && m_message->m_state == TS_READY)
        ShowWhatTheReceiveLeftOut();
}

void CDiaTransfer::ShowWhatTheReceiveLeftOut()
{
    // The project arrived, but not all of it: say what was left out.
    CString text;
    // Adds a line only for a count above zero. Counts of 3 and 0 give one line, 3 and 2 give two
    // with a line break between them. Each text serves as a format for exactly one int.
    const auto line = [&text](unsigned id, int count) {
        if (count <= 0)
            return;
        CString one;
        one.Format(LoadResString(id).c_str(), count);
        text += text.IsEmpty() ? one : "\n" + one;
    };
    line(IDS_RECEIVE_RECORDS_SKIPPED, m_message->m_skippedRecords);
    line(IDS_RECEIVE_UNKNOWN_GROUPS, m_message->m_unknownGroupRefs);
    if (!text.IsEmpty())
        MessageBoxWithCaption(text.c_str(), LoadResString(IDS_RECEIVE_TITLE).c_str(), MB_OK | MB_ICONEXCLAMATION);
}

void CDiaTransfer::OnVerify()
{
    DProject* project = Project();
    if (!project || !m_message || m_busy || m_running)
        return;
    CZPWinDoc* doc = GetActiveChildDocument();
    // Taken before the language texts are adjusted, because that step and the walk may mark the
    // document as changed although the user edited nothing. Each way out from there on puts the
    // flag back.
    const BOOL modified = doc ? doc->IsModified() : FALSE;
    const bool tcp = UsesTCP();
    // The verify walk brings the project's own lists up to date itself.
    project->AdjustMultiLanguageTexts();
    if (!BeginOperation(tcp) || !TakeValues()) {
        if (doc)
            doc->SetModifiedFlag(modified);
        return;
    }
    // As in a receive, the whole project is compared, so the controls are set to complete and read
    // again.
    CheckDlgButton(IDC_TR_COMPLETE, 1);
    ApplyCompleteProject();
    TakeValues();
    if (m_blocks < 0)
        m_blocks = BLOCKS_ALL;
    m_running = true;
    ::SetTransferRunning(true);
    UpdateControls();
    m_start = GetTickCount64();
    DrawProgress(0, false);
    SetTitleForOperation(IDS_VERIFY_TITLE);

    bool connected = false;
    if (m_mode == 1) {
        if (tcp) {
            connected = ConnectTCP();
        } else {
            Terminal* model = Model();
            const bool speed = model && model->SupportsSpeedSwitch() && !SpeedSetManually();
            connected = SwitchToTransferMode() && (!speed || SetTransferSpeed());
            if (connected)
                OpenPortIfNeeded();
            connected = connected && m_portOpen;
            if (!connected && !m_portFailure.IsEmpty()) {
                EndWithPortFailure();
                if (doc)
                    doc->SetModifiedFlag(modified);
                return;
            }
        }
    }
    if (connected) {
        m_busy = true;
        StartVerifyList();
        // The report is on only for the walk. RunWalk catches the standard and class-library
        // exceptions, so the line that turns it off is reached after a failed walk too.
        SetVerifyDiffReport(1);
        int same = 0;
        const bool walked = RunWalk([&] { same = project->VerifyAgainstTerminal(m_message.get(), BuildOptions()); });
        SetVerifyDiffReport(0);
        if (!walked) {
            EndVerifyList();
            if (doc)
                doc->SetModifiedFlag(modified);
            return;
        }
        RefreshProgress();
        FinishConnection();
        // Cleared before the result is shown, since that may wait for the user. m_busy stays set
        // until ShowFinalFigures, so the dialog still refuses a new operation meanwhile.
        m_running = false;
        ::SetTransferRunning(false);
        MessageBeep(0);
        // The result's argument is turned round: 0 for equal, 1 for differences. It is shown
        // before EndVerifyList closes the list that the walk worked with.
        if (m_message->m_state == TS_READY)
            ShowVerifyResult(same ? 0 : 1);
        else
            MessageBoxWithCaption(FormatTransferStatus(m_message->m_state).c_str(),
                                  LoadResString(IDS_VERIFY_ERROR).c_str(), MB_OK | MB_ICONEXCLAMATION);
        EndVerifyList();
    } else {
        m_running = false;
        ::SetTransferRunning(false);
        MessageBoxWithCaption(FormatTransferStatus(m_message->m_state).c_str(), LoadResString(IDS_VERIFY_ERROR).c_str(),
                              MB_OK | MB_ICONEXCLAMATION);
    }
    ShowFinalFigures();
    if (doc)
        doc->SetModifiedFlag(modified);
}

// Leaves the flags alone; they are cleared when the running operation comes to its own end.
void CDiaTransfer::OnStop()
{
    if (DProject* project = Project())
        project->CancelTransfer(m_message.get());
}

void CDiaTransfer::OnSettings()
{
    if (!m_main || m_running || m_busy)
        return;
    DZPPort& port = m_main->GetTransferPort();
    // A copy from before the settings dialog shows whether anything changed. If nothing did, the
    // open port is left untouched. The protocol is compared separately.
    DZPPort before;
    before.CopyFrom(&port);
    const int protocolBefore = port.GetProtocol();
    RunCommParametersDialog();
    if (port.IsEqual(&before) && port.GetProtocol() == protocolBefore)
        return;
    if (DProject* project = Project())
        project->InitTransfer(this, m_message.get());
    m_message->SetTimeout(uint32_t(port.m_Timeout.GetValue()));
    m_message->SetRetries(port.m_Retries.GetValue());
    if (!UsesTCP()) {
        // The new settings as they stand: the user may have set parity and
        // stop bits by hand.
        port.m_Baudrate.MakeValid();
        // Calls OpenLine directly, because OpenSerialPort would set one stop bit and no parity
        // again whenever the speed is not marked as set by hand.
        m_portOpen = OpenLine(int(port.m_Baudrate.GetValue()), ParityLetter(port.m_Parity.GetValue()),
                              port.m_DataBits.GetValue(), port.m_StopBits.GetValue());
        if (!m_portOpen)
            ShowPortFailure();
    }
    UpdateControls();
}

void CDiaTransfer::OnOK()
{
    // Exit is disabled while a walk runs; Enter must not end the dialog
    // under it either.
    if (m_running || m_busy)
        return;
    TakeValues();
    KillTimer(PORT_TIMER);
    EndDialog(IDOK);
}

void CDiaTransfer::OnCancel()
{
    // Escape and the close box are held back in the same way as Enter while an operation runs.
    if (m_running || m_busy)
        return;
    KillTimer(PORT_TIMER);
    EndDialog(IDCANCEL);
}

void CDiaTransfer::OnDestroy()
{
    // Must come before the base class's part, while the check box can still be read.
    if (GetDlgItem(IDC_TR_TEST_PROJECT))
        g_kept.testProject = IsDlgButtonChecked(IDC_TR_TEST_PROJECT) ? 1 : 0;
    KillTimer(PORT_TIMER);
    DProject* project = Project();
    // Only this dialog's own registration is withdrawn; if the project already refers to another
    // dialog, that one stays.
    if (project && project->GetTransferDialog() == this)
        project->InitTransfer(nullptr, nullptr);
    if (m_message)
        m_message->m_dialog = nullptr;
    CDialog::OnDestroy();
}

// Collects the facts, lets ComputeTransferControls decide without touching a window, and applies
// the answer here. The complete box is read from the control, while m_switching is the value last
// taken by TakeValues.
void CDiaTransfer::UpdateControls()
{
    TransferControlInput in;
    in.model = TransferModelAnswers::Of(Model(), Project());
    in.mode = m_mode;
    in.busy = m_running ? 1 : 0;
    in.completeChecked = IsDlgButtonChecked(IDC_TR_COMPLETE) ? 1 : 0;
    in.switching = m_switching;
    in.state = m_message ? m_message->m_state : 0;
    const TransferControlOutput out = ComputeTransferControls(in);
    for (const auto& [id, state] : out.controls) {
        CWnd* control = GetDlgItem(id);
        if (!control)
            continue;
        // A negative value means leave as it is, so a control can be enabled without changing its
        // check mark, and the other way round.
        if (state.enabled >= 0)
            control->EnableWindow(state.enabled);
        if (state.checked >= 0)
            CheckDlgButton(id, UINT(state.checked));
    }
    if (out.blocksChoice == BLOCKS_ALL) {
        CheckDlgButton(IDC_TR_BLOCKS_NONE, 0);
        CheckDlgButton(IDC_TR_BLOCKS_ALL, 1);
        CheckDlgButton(IDC_TR_BLOCKS_RANGE, 0);
    }
    // Focus goes to the proposed button only when it is enabled, since a disabled control cannot
    // take keyboard input.
    if (CWnd* button = GetDlgItem(out.defaultButton))
        if (button->IsWindowEnabled())
            button->SetFocus();
}

void CDiaTransfer::RefreshProgress()
{
    if (!m_message || !IsWindow())
        return;
    const TransferMessage& msg = *m_message;
    const CString version = TerminalVersionForDisplay(msg.GetTerminalVersionText());
    // Each figure is compared with the one last shown and written only when it differs, which
    // spares the controls needless repainting however often this is called.
    if (!(version == m_version)) {
        m_version = version;
        SetDlgItemText(IDC_TR_VERSION, m_version.c_str());
    }
    const uint32_t kilobytes = TransferKilobytes(msg.m_bytesSent);
    if (kilobytes != m_kilobytes) {
        m_kilobytes = kilobytes;
        SetDlgItemText(IDC_TR_KILOBYTES, FormatString("%u", unsigned(m_kilobytes)).c_str());
    }
    const CString status = FormatTransferStatusLine(msg.m_state, msg.m_itemNumber, msg.m_itemText, msg.m_subPercent);
    // The state is one of the inputs of UpdateControls, so the controls are worked out anew at
    // each refresh while it is TS_SETUP.
    if (msg.m_state == TS_SETUP)
        UpdateControls();
    if (!(status == m_status)) {
        m_status = status;
        SetDlgItemText(IDC_TR_STATUS, m_status.c_str());
    }
    if (msg.GetRepeatCount() != m_retries) {
        m_retries = msg.GetRepeatCount();
        SetDlgItemText(IDC_TR_RETRIES, FormatString("%d", m_retries).c_str());
    }
    DrawProgress(msg.GetPercent(), false);
    const CString elapsed = ElapsedText();
    if (!(elapsed == m_elapsed)) {
        m_elapsed = elapsed;
        SetDlgItemText(IDC_TR_ELAPSED, m_elapsed.c_str());
    }
    if (!(msg.m_infoText == m_info)) {
        m_info = msg.m_infoText;
        SetDlgItemText(IDC_TR_INFO, m_info.c_str());
        UpdateControls();
    }
}

CString CDiaTransfer::ElapsedText() const
{
    // Minutes wrap at 60 and hours are not shown: 3725 seconds give 62 minutes, shown as 2, and 5
    // seconds, so "02:05".
    const uint64_t seconds = (GetTickCount64() - m_start) / 1000;
    return FormatString("%02u:%02u", unsigned(seconds / 60 % 60), unsigned(seconds % 60));
}

void CDiaTransfer::DrawProgress(int percentage, bool force)
{
    if (percentage == m_lastPercent && !force)
        return;
    // Only the upper end is capped here, for the text and m_lastPercent; the bar clamps both ends
    // itself.
    percentage = std::min(percentage, 100);
    m_lastPercent = percentage;
    SetDlgItemText(IDC_TR_PERCENT, FormatString("%d%%", percentage).c_str());
    if (m_bar.IsWindow())
        m_bar.SetPercent(percentage);
}

// True means that the user has been told and the caller must stop. The question arises only when
// the message library goes out, by itself or as part of the complete project.
bool CDiaTransfer::RefusesUnicodeLanguages(const TransferOptions& options) const
{
    DProject* project = Project();
    if (!project || !(options.completeProject || options.messageLibrary))
        return false;
    const std::vector<DTextLibraryTable*> unicode = project->UnicodeLanguagesNotTaken();
    if (unicode.empty())
        return false;
    const CString text =
        CFormat(LoadResString(IDS_UNICODE_LANGUAGES_NOT_SENT).c_str(), DProject::LanguageNames(unicode).c_str())
            .c_str();
    MessageBoxWithCaption(text, LoadResString(IDS_TRANSFER), MB_OK | MB_ICONEXCLAMATION);
    return true;
}

bool CDiaTransfer::ExportTransferFile(const char* defaultPath)
{
    DProject* project = Project();
    // The file is checked against its own fixed options, not against what is ticked in this
    // dialog.
    if (!project || RefusesUnicodeLanguages(TransferFileOptions()))
        return false;
    const CString proposed = ProposeTransferFileName(defaultPath);
    CFileDialog save(FALSE, "dat", proposed.c_str(), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST,
                     LoadResString(IDS_TRANSFER_FILE_FILTER).c_str(), this);
    save.m_ofn.lpstrTitle = LoadResString(IDS_EXPORT_TRANSFER_FILE);
    // The dialog opens in the folder of the proposed file; a bare name
    // (a project not saved yet) in the project folder.
    save.m_ofn.lpstrInitialDir = FolderOfPath(proposed);
    if (save.m_ofn.lpstrInitialDir.IsEmpty() && GetMain())
        save.m_ofn.lpstrInitialDir = GetMain()->GetProjectFolder();
    if (save.DoModal() != IDOK)
        return false;
    const CString path = save.GetPathName();
    try {
        int state = 0;
        // There are three outcomes: true when the file is written, false with a state that
        // explains why, and a file exception when the disk access itself fails. A state of 0 adds
        // no box here.
        if (WriteTransferFile(*project, path.c_str(), &state))
            return true;
        // The model made no message (already told), or a download walk
        // failed: the state says why.
        if (state)
            MessageBoxWithCaption(FormatTransferStatus(state).c_str(), LoadResString(IDS_TRANSFER).c_str(),
                                  MB_OK | MB_ICONEXCLAMATION);
        return false;
    } catch (const CFileException& e) {
        // The active document's report of a failed save; without one the
        // plain document's, so that the failure is never silent.
        if (CZPWinDoc* doc = GetActiveChildDocument()) {
            doc->ReportSaveLoadException(path.c_str(), &e, TRUE, AFX_IDP_FAILED_TO_SAVE_DOC);
        } else {
            CDocument report;
            report.ReportSaveLoadException(path.c_str(), &e, TRUE, AFX_IDP_FAILED_TO_SAVE_DOC);
        }
        return false;
    }
}
