/*
 * Turns a terminal model's answers into the state of the dialog's controls, and formats the
 * figures and texts shown beside them. TransferModelAnswers::Of asks the model and the project
 * once and keeps plain numbers; together with the mode, the busy flag and the kept options they
 * form the input from which alone ComputeTransferControls works. Its result names only the
 * controls that have to change, and operator[] answers "leave it" for the others. The remaining
 * functions are independent conversions that keep nothing between calls.
 */
#include "transfer/ui/TransferControls.h"

#include "platform/base/CodePage.h"
#include "platform/base/ResourceStrings.h"
#include "project/DProject.h"
#include "project/DSetup.h"
#include "screenobjects/DGrTrend.h"
#include "terminals/Terminal.h"
#include "transfer/TransferMessage.h"
#include "transfer/TransferStatus.h"

#include "strings/transfer.h"

// Without a terminal the defaults stand: upload and canStopDriverLoad stay 1, so Receive is still
// offered, while the part flags stay 0.
TransferModelAnswers TransferModelAnswers::Of(Terminal* terminal, DProject* project)
{
    TransferModelAnswers a;
    if (terminal) {
        a.partial = terminal->SupportsPartialSend() ? 1 : 0;
        a.extended = terminal->SupportsExtendedTransfer() ? 1 : 0;
        a.driverDownload = terminal->SupportsDriverDownload() ? 1 : 0;
        a.clock = terminal->CanSetTerminalClock() ? 1 : 0;
        a.canSwitch = terminal->OffersAutoSwitch() ? 1 : 0;
        a.alwaysSwitches = terminal->ForcesAutoSwitch() ? 1 : 0;
        a.upload = terminal->SupportsUpload() ? 1 : 0;
        a.canStopDriverLoad = terminal->CanStopDriverDownload() ? 1 : 0;
        // A part counts as supported when the model has an encoder for it.
        a.alarms = terminal->GetAlarmEncoder() != nullptr;
        a.symbols = terminal->GetSymbolEncoder() != nullptr;
        a.messageLibrary = terminal->GetTextLibraryTableEncoder() != nullptr;
        a.timeChannels = terminal->GetTimeChannelEncoder() != nullptr;
        a.setup = terminal->GetSetupEncoder() != nullptr;
        a.passwords = terminal->GetPasswordEncoder() != nullptr;
        a.leds = terminal->GetLEDEncoder() != nullptr;
        a.functionKeys = terminal->GetKeyEncoder() != nullptr;
        a.macros = terminal->GetMacroEventContainerEncoder() != nullptr;
        a.dataExchange = terminal->GetDDXEncoder() != nullptr;
        a.dataLoggers = terminal->GetLoggerEncoder() != nullptr;
        // A default sample count offered to the model's trend encoder.
        const DGrTrend::SampleCountField samples;
        a.trendData = terminal->GetGrTrendEncoder() && samples.IsSupportedByTerminal() ? 1 : 0;
    }
    // The alarm setup is asked of the project's own setup member, so without a project or that
    // member the answer stays 0.
    if (project && project->GetSetup())
        if (DBase* alarm = project->GetSetup()->GetMember(DSetup::ALARM))
            a.alarmSetup = alarm->IsSupportedByTerminal() ? 1 : 0;
    return a;
}

const TransferControlState& TransferControlOutput::operator[](int id) const
{
    // Looking up with find keeps a query from adding an entry; an id no rule wrote answers -1 for
    // both values.
    static const TransferControlState untouched;
    auto it = controls.find(id);
    return it == controls.end() ? untouched : it->second;
}

// The rules run from general to special and write into one map, so a later write to the same
// control replaces an earlier one. Keep the order when adding a rule.
TransferControlOutput ComputeTransferControls(const TransferControlInput& in)
{
    const TransferModelAnswers& m = in.model;
    const bool busy = in.busy != 0;
    const bool mode1 = in.mode == 1;
    const bool partial = m.partial != 0;
    const bool extended = m.extended && mode1;
    const bool download = m.driverDownload && mode1;
    // The check box counts only where parts can be sent at all. With partial 1, mode 0 and
    // completeChecked 0 this is still true, because mode 0 has no partial transfer.
    const bool complete = !partial || !mode1 || in.completeChecked;

    TransferControlOutput out;
    auto enable = [&](int id, bool on) { out.controls[id].enabled = on ? 1 : 0; };
    auto check = [&](int id, bool on) { out.controls[id].checked = on ? 1 : 0; };

    enable(IDC_TR_SEND, !busy && mode1);
    enable(IDC_TR_EXIT, !busy);
    enable(IDC_TR_SETTINGS, !busy);
    enable(IDC_TR_RECEIVE, !busy && m.upload);
    enable(IDC_TR_VERIFY, !busy && m.upload && mode1);
    // Only the driver load can forbid stopping; in other states Stop follows the busy flag.
    const bool stoppable = in.state == TS_DRIVER_LOAD ? m.canStopDriverLoad != 0 : true;
    enable(IDC_TR_STOP, busy && stoppable);
    out.defaultButton = busy ? IDC_TR_STOP : IDC_TR_EXIT;

    const std::pair<int, int> parts[] = {
        {IDC_TR_ALARMS, m.alarms},
        {IDC_TR_SYMBOLS, m.symbols},
        {IDC_TR_MESSAGE_LIBRARY, m.messageLibrary},
        {IDC_TR_TIME_CHANNELS, m.timeChannels},
        {IDC_TR_SETUP, m.setup},
        {IDC_TR_PASSWORDS, m.passwords},
        {IDC_TR_LEDS, m.leds},
        {IDC_TR_FUNCTION_KEYS, m.functionKeys},
        {IDC_TR_MACROS, m.macros},
        {IDC_TR_DATA_EXCHANGE, m.dataExchange},
        {IDC_TR_LOGGERS, m.dataLoggers},
    };
    // With a partial transfer this is skipped, which leaves the user's own ticks alone.
    if (complete) {
        for (auto [id, supported] : parts)
            check(id, supported != 0);
        out.blocksChoice = 1;
    }

    // Free also implies that the model sends parts and that the mode is 1, since otherwise
    // complete would be true.
    const bool free = !busy && !complete;
    for (int id : {IDC_TR_BLOCKS_NONE, IDC_TR_BLOCKS_ALL, IDC_TR_BLOCKS_RANGE, IDC_TR_FROM, IDC_TR_TO, IDC_TR_TO_LABEL,
                   IDC_TR_BLOCKS_GROUP, IDC_TR_PARTIAL_GROUP, IDC_TR_TIME_CHANNELS, IDC_TR_SETUP, IDC_TR_PASSWORDS})
        enable(id, free);
    enable(IDC_TR_SYMBOLS, free && partial && m.symbols);
    enable(IDC_TR_LEDS, free && partial && m.leds);
    enable(IDC_TR_FUNCTION_KEYS, free && partial && m.functionKeys);
    const std::pair<int, int> extendedParts[] = {{IDC_TR_ALARMS, m.alarms},
                                                 {IDC_TR_MACROS, m.macros},
                                                 {IDC_TR_DATA_EXCHANGE, m.dataExchange},
                                                 {IDC_TR_LOGGERS, m.dataLoggers}};
    for (auto [id, supported] : extendedParts) {
        enable(id, free && partial && extended && supported);
        // This replaces the alarm tick set above: a model with an alarm encoder but an unsupported
        // alarm setup ends up unticked. A model without the extended options gets fixed ticks
        // here, as its boxes are disabled and the user could not set them.
        if (complete || !partial || !extended)
            check(id, (id == IDC_TR_ALARMS ? m.alarmSetup : supported) != 0);
    }
    enable(IDC_TR_MESSAGE_LIBRARY, free && partial && extended && m.messageLibrary);
    if (!extended)
        check(IDC_TR_MESSAGE_LIBRARY, m.messageLibrary != 0);

    enable(IDC_TR_COMPLETE, !busy && partial && mode1);
    enable(IDC_TR_DELETE, !busy && extended);
    enable(IDC_TR_RECIPE, !busy && extended);
    if (!extended)
        check(IDC_TR_RECIPE, false);
    // Busy is part of the condition, so the trend box is cleared during a transfer too, unlike the
    // recipe box.
    const bool trend = !busy && extended && m.trendData;
    enable(IDC_TR_TREND, trend);
    if (!trend)
        check(IDC_TR_TREND, false);

    // A model that always switches shows the tick even when the kept option is off; one that
    // cannot switch never shows it.
    check(IDC_TR_SWITCHING, (in.switching || m.alwaysSwitches) && m.canSwitch);
    enable(IDC_TR_SWITCHING, !busy && m.canSwitch);

    enable(IDC_TR_TEST_PROJECT, !busy && mode1);
    enable(IDC_TR_CHECK_VERSION, !busy);
    for (int id : {IDC_TR_DRIVER_GROUP, IDC_TR_DRIVER_NEVER, IDC_TR_DRIVER_ALWAYS, IDC_TR_DRIVER_AUTOMATIC})
        enable(id, !busy && download);
    // The three radio buttons are written one by one, so that no earlier choice stays ticked
    // beside Never.
    if (!download) {
        check(IDC_TR_DRIVER_NEVER, true);
        check(IDC_TR_DRIVER_ALWAYS, false);
        check(IDC_TR_DRIVER_AUTOMATIC, false);
    }
    enable(IDC_TR_CLOCK, !busy && m.clock && mode1);
    return out;
}

int GetSpeedCode(int baudRate, int switchBaudRate)
{
    int code;
    switch (baudRate) {
    case 2400:
        return 1;
    case 4800:
        code = 2;
        break;
    case 9600:
        code = 3;
        break;
    case 19200:
        code = 4;
        break;
    case 38400:
        code = 5;
        break;
    case 57600:
        code = 6;
        break;
    default:
        code = 1;
        break;
    }
    // A switch rate of 9600 takes two off, and the result never falls below 1: 38400 gives 5 - 2 =
    // 3, while 4800 gives 2 - 2 = 0 and so 1.
    if (switchBaudRate == 9600)
        code -= 2;
    return code < 1 ? 1 : code;
}

// 1024 bytes give 1, 1025 give 2 and 0 gives 0. Adding the remainder's kilobyte after the division
// avoids the overflow that rounding up first would cause near the top of 32 bits.
uint32_t TransferKilobytes(uint32_t bytes) { return bytes / 1024 + (bytes % 1024 ? 1 : 0); }

CString TerminalVersionForDisplay(const CString& text)
{
    std::string s = text.c_str();
    const size_t at = s.find("K50 ");
    if (at != std::string::npos)
        s.erase(at, 4);
    return CString(s.c_str());
}

CString FormatTransferStatusLine(int state, int itemNumber, const CString& itemText, int subPercent)
{
    CString line = FormatTransferStatus(state);
    // The arguments matter only in the states listed: subPercent is a percentage during the driver
    // load ("45 %") but a bare number in the Unicode state.
    switch (state) {
    case TS_BLOCK:
    case TS_SORTING:
        line += FormatString(" %d", itemNumber);
        break;
    case TS_SYMBOL:
        line += " ";
        line += OemToAnsi(itemText.view());
        break;
    case TS_DRIVER_LOAD:
        line += FormatString(" %d %%", subPercent);
        break;
    case TS_UNICODE:
        line += FormatString(" %d", subPercent);
        break;
    default:
        break;
    }
    return line;
}

CString TcpConnectErrorText(int result)
{
    // There is no text for success: 0, like any unlisted result, gives the unknown-error text.
    switch (result) {
    case 1:
        return LoadResString(IDS_TCP_CONNECTION_LOST);
    case 2:
        return LoadResString(IDS_TCP_WRONG_USER);
    case 3:
        return LoadResString(IDS_TCP_WRONG_PASSWORD);
    case 4:
        return LoadResString(IDS_TCP_NO_RUN_SWITCH);
    case 5:
        return LoadResString(IDS_TCP_CANCELLED);
    case 6:
        return LoadResString(IDS_TCP_PROTOCOL_ERROR);
    case 7:
        return LoadResString(IDS_TCP_CANNOT_CONNECT);
    case -1:
        return LoadResString(IDS_TCP_OUT_OF_MEMORY);
    default:
        return LoadResString(IDS_TCP_UNKNOWN_ERROR);
    }
}
