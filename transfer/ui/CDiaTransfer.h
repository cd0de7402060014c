#pragma once
// The transfer dialog: sends the project to the terminal, receives it back
// or verifies the terminal's copy against it, over the serial line or
// TCP/IP, switching the terminal between run and transfer mode when asked,
// and shows the progress while the project's walks run. Mode 1 is the full
// project transfer; mode 0 (from the language dialogs) only receives.
//
// The walks run inside the button handlers on the user-interface thread;
// the message's idle step pumps the window messages meanwhile, so Stop,
// painting and the figures work during a transfer.

#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"
#include "transfer/TransferMessage.h"
#include "transfer/TransferOptions.h"
#include "transfer/ui/TransferControls.h"

#include <cstdint>
#include <functional>
#include <memory>

class DMain;
class DProject;
class Terminal;

// The options the dialog keeps between its openings for the rest of the
// program run.
struct TransferKeptOptions {
    int testProject = 1;
    int alarms = 1, symbols = 1, messageLibrary = 1;
    int switching = 0;
    int trendData = 0, recipeData = 0;
    CString fromBlock = "0", toBlock = "0";
    int blocks = BLOCKS_ALL;
    int completeProject = 1;
    int functionKeys = 0, leds = 0, passwords = 0, setup = 0, timeChannels = 0;
    int checkVersion = 1;
    int setClock = 0;
    int driverDownload = DRIVER_DOWNLOAD_AUTOMATIC;
    int macros = 1, dataExchange = 1, dataLoggers = 1;
};
TransferKeptOptions& GetTransferKeptOptions();
// Back to the values of a program start (tests).
void ResetTransferKeptOptions();

// The progress bar area: its inner part cleared, then filled from the left
// in navy up to the percentage.
class CTransferProgressArea : public CStatic {
public:
    void SetPercent(int percent);
    int GetPercent() const { return m_percent; }
    void OnPaint() override;
    void Own() { EnableOwnPaint(); }

private:
    int m_percent = 0;
};

class CDiaTransfer : public CDialog, public TransferProgressView {
    DECLARE_DYNAMIC(CDiaTransfer)
public:
    enum : UINT { IDD = IDD_TRANSFER, PORT_TIMER = 1, PORT_TIMER_MS = 150 };

    CDiaTransfer(int mode, DMain* main, CWnd* parent = nullptr);
    ~CDiaTransfer() override;

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnTimer(UINT id) override;
    void OnOK() override;
    void OnCancel() override;
    void OnDestroy() override;

    void OnSend();
    void OnReceive();
    // After a receive that succeeded: the records it skipped and the
    // alarm-group references it could not resolve, when there were any.
    void ShowWhatTheReceiveLeftOut();
    void OnVerify();
    void OnStop();
    void OnSettings();

    void RefreshProgress() override;
    void UpdateControls();
    void DrawProgress(int percentage, bool force);

    // The serial port of the transfer settings (nothing over TCP/IP).
    bool OpenSerialPort();
    // Asks for the TCP/IP login and opens the link; a failure shows its text.
    bool ConnectTCP();
    bool SwitchToTransferMode();
    bool SetTransferSpeed();
    bool SwitchToRunMode();
    // Whether the transfer runs over TCP/IP: the settings ask for it and the
    // model offers it.
    bool UsesTCP() const;

    // Asks for the name of the transfer file (proposed from the project's
    // path) and writes it; on a dialog object made in mode 1 and never
    // shown. True when the file was written.
    bool ExportTransferFile(const char* defaultPath);

    // ---- what the dialog shows and holds (tests read it)
    TransferMessage* GetMessage() const { return m_message.get(); }
    // The record the walks get, from the values as they stand.
    TransferOptions BuildOptions() const;
    int GetMode() const { return m_mode; }
    bool IsBusy() const { return m_busy; }
    bool IsTransferRunning() const { return m_running; }
    bool IsPortOpen() const { return m_portOpen; }
    const CString& GetStatusText() const { return m_status; }
    int GetLastPercent() const { return m_lastPercent; }
    CTransferProgressArea& GetProgressArea() { return m_bar; }

private:
    DProject* Project() const;
    Terminal* Model() const;
    // Takes the dialog values; false when a control refused its text.
    bool TakeValues();
    // A send that takes the message library along and a model whose tables
    // cannot take some of the project's Unicode languages: the user is told
    // which, and nothing is sent (true).
    bool RefusesUnicodeLanguages(const TransferOptions& options) const;
    void StoreKeptOptions(bool withTest);
    // Runs a send, receive or verify walk. An exception out of it ends the
    // transfer (link closed, running flags cleared, the reason shown) and
    // answers false.
    bool RunWalk(const std::function<void()>& walk);
    // After the walk: the state kept across the switch back and the close.
    void FinishConnection();
    // Step 7 of every operation: the figures, the status and the sound.
    void ShowFinalFigures();
    // "%M:%S" since the operation started.
    CString ElapsedText() const;
    void OpenPortIfNeeded();
    // Every serial open of the dialog: a port that does not open leaves
    // its description (the device and the system's reason) for the box.
    bool OpenLine(int baudRate, int parity, int dataBits, int stopBits);
    // "Failed to open port" with the device and the reason, titled "Port
    // Error".
    void ShowPortFailure();
    // The start of a send, receive or verify: nothing of an earlier one is
    // left in the message or in what the dialog shows at its end, and a
    // serial port is opened; false when it does not open (the failure is
    // shown, EndWithPortFailure).
    bool BeginOperation(bool tcp);
    // A send, receive or verify whose port did not open ends here: the box,
    // and the failure as its status.
    void EndWithPortFailure();
    bool SpeedSetManually() const;
    void ApplyCompleteProject();
    void OnCompleteClicked();
    void OnBlocksRadio();
    void SetTitleForOperation(UINT textId);

    int m_mode;
    DMain* m_main;
    bool m_partial = false;
    bool m_clock = false;
    bool m_busy = false;
    bool m_running = false;
    bool m_portOpen = false;
    // The last serial open that failed, described; empty after one opened.
    CString m_portFailure;
    bool m_inTimer = false;
    uint64_t m_start = 0;
    int m_lastPercent = 100;
    std::unique_ptr<TransferMessage> m_message;
    CTransferProgressArea m_bar;

    // Dialog values.
    int m_testProject = 1;
    int m_switching = 0;
    int m_complete = 1;
    int m_checkVersion = 1;
    int m_blocks = BLOCKS_ALL;
    CString m_from, m_to;
    int m_alarms = 0, m_loggers = 0, m_symbols = 0, m_timeChannels = 0, m_leds = 0, m_macros = 0, m_messageLibrary = 0,
        m_setup = 0, m_functionKeys = 0, m_passwords = 0, m_dataExchange = 0;
    int m_trend = 0, m_recipe = 0;
    int m_download = DRIVER_DOWNLOAD_AUTOMATIC;
    int m_setClock = 0;
    // Shown figures.
    CString m_status, m_version, m_elapsed, m_info;
    int m_retries = 0;
    uint32_t m_kilobytes = 0;
};
