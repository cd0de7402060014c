#pragma once
// The rules of the transfer dialog that need no window: which controls are
// enabled and checked for a terminal model, a mode and a running transfer,
// the speed code of the mode switching, and the figures the dialog shows.

#include "platform/base/CString.h"

#include <cstdint>
#include <map>

class DProject;
class Terminal;

// Control ids of the transfer dialog (template 162).
enum : int {
    IDD_TRANSFER = 162,
    IDC_TR_PERCENT_LABEL = 464,
    IDC_TR_PERCENT = 465,
    IDC_TR_BAR = 442,
    IDC_TR_KILOBYTES = 454,
    IDC_TR_ELAPSED = 455,
    IDC_TR_STATUS = 452,
    IDC_TR_INFO = 456,
    IDC_TR_RETRIES = 453,
    IDC_TR_VERSION = 451,
    IDC_TR_TEST_PROJECT = 505,
    IDC_TR_SWITCHING = 506,
    IDC_TR_COMPLETE = 698,
    IDC_TR_CHECK_VERSION = 507,
    IDC_TR_PARTIAL_GROUP = 624,
    IDC_TR_BLOCKS_GROUP = 688,
    IDC_TR_BLOCKS_NONE = 687,
    IDC_TR_BLOCKS_ALL = 1004,
    IDC_TR_BLOCKS_RANGE = 1005,
    IDC_TR_FROM = 1006,
    IDC_TR_TO = 1007,
    IDC_TR_TO_LABEL = 617,
    IDC_TR_ALARMS = 622,
    IDC_TR_LOGGERS = 1558,
    IDC_TR_SYMBOLS = 623,
    IDC_TR_TIME_CHANNELS = 627,
    IDC_TR_LEDS = 629,
    IDC_TR_MACROS = 631,
    IDC_TR_MESSAGE_LIBRARY = 625,
    IDC_TR_SETUP = 626,
    IDC_TR_FUNCTION_KEYS = 628,
    IDC_TR_PASSWORDS = 630,
    IDC_TR_DATA_EXCHANGE = 632,
    IDC_TR_DELETE = 621,
    IDC_TR_TREND = 619,
    IDC_TR_RECIPE = 620,
    IDC_TR_DRIVER_GROUP = 1002,
    IDC_TR_DRIVER_NEVER = 1003,
    IDC_TR_DRIVER_ALWAYS = 1008,
    IDC_TR_DRIVER_AUTOMATIC = 1009,
    IDC_TR_CLOCK = 509,
    IDC_TR_SEND = 446,
    IDC_TR_RECEIVE = 4,
    IDC_TR_VERIFY = 26,
    IDC_TR_STOP = 462,
    IDC_TR_SETTINGS = 463,
    IDC_TR_EXIT = 1,
};

// What the dialog asks of the terminal model (and of the project, for the
// alarm setup) to decide its controls.
struct TransferModelAnswers {
    int partial = 0;        // can send parts of a project
    int extended = 0;       // the extended part options
    int driverDownload = 0; // takes downloaded controller drivers
    int clock = 0;          // can set its clock
    int canSwitch = 0;      // RUN/TRANSFER switching offered
    int alwaysSwitches = 0; // ... and always done
    int upload = 1;         // can send its project back
    int canStopDriverLoad = 1;
    int trendData = 0; // stores trend data and takes the trend sample count
    // The parts the model supports.
    int alarms = 0, symbols = 0, messageLibrary = 0, timeChannels = 0, setup = 0, passwords = 0, leds = 0,
        functionKeys = 0, macros = 0, dataExchange = 0, dataLoggers = 0;
    int alarmSetup = 0; // the project's alarm setup is supported

    // The answers of a model for a project (either may be null).
    static TransferModelAnswers Of(Terminal* terminal, DProject* project);
};

struct TransferControlInput {
    TransferModelAnswers model;
    int mode = 1;            // 1 project transfer, 0 receive only
    int busy = 0;            // the transfer-running flag
    int completeChecked = 1; // "Send complete project" as it stands
    int switching = 0;       // the kept switching option
    int state = 0;           // the message's transfer state
};

// A control's new state: -1 leaves it as it is.
struct TransferControlState {
    int enabled = -1;
    int checked = -1;
};

struct TransferControlOutput {
    std::map<int, TransferControlState> controls;
    int blocksChoice = -1; // 1 ("All") when a complete project goes
    int defaultButton = IDC_TR_EXIT;

    const TransferControlState& operator[](int id) const;
};

TransferControlOutput ComputeTransferControls(const TransferControlInput& in);

// The number of line-break pulses that wake a terminal at a baud rate.
int GetSpeedCode(int baudRate, int switchBaudRate);
// Bytes shown as kilobytes, a started kilobyte counted whole.
uint32_t TransferKilobytes(uint32_t bytes);
// The terminal's version text as the dialog shows it: the first "K50 "
// taken out.
CString TerminalVersionForDisplay(const CString& text);
// The status line of a state with the item the walk is at (item text in
// the terminal's code page).
CString FormatTransferStatusLine(int state, int itemNumber, const CString& itemText, int subPercent);
// The text of a TCP/IP connection result, as the error box shows it.
CString TcpConnectErrorText(int result);
