// Sending the project to the terminal: the short command messages that the
// walks and the transfer dialog share, and the send walk that puts the parts
// of the project in their order and hands each to its encoder. Framing,
// repeats and progress are the message's; the walk reads the message's
// state and its keep-going answer after every step.

#include "project/DProject.h"

#include "docmodel/EditionTexts.h"
#include "drivers/PLCDriver.h"
#include "platform/base/CLocale.h"
#include "platform/base/Clock.h"
#include "platform/base/MessageBox.h"
#include "platform/base/ResourceStrings.h"
#include "platform/base/ScopeGuard.h"
#include "project/DAlarmContainer.h"
#include "project/DAlarmGroup.h"
#include "project/DBlockContainer.h"
#include "project/DDriverDataExchange.h"
#include "project/DKeyContainer.h"
#include "project/DLED.h"
#include "project/DLogger.h"
#include "project/DMacro.h"
#include "project/DMain.h"
#include "project/DPassword.h"
#include "project/DSetup.h"
#include "project/DSetupRecipeSignals.h"
#include "project/DSymbolContainer.h"
#include "project/DTextLibrary.h"
#include "project/DTimeChannel.h"
#include "project/DUnicodeCharacters.h"
#include "project/ProjectTransfer.h"
#include "terminals/Terminal.h"
#include "transfer/TransferMessage.h"
#include "transfer/TransferOptions.h"

#include "strings/transfer.h"

#include <ctime>

namespace {

// Added to the message's own timeout, not used in place of it: with the 4000 ms that InitTransfer
// sets, such a command waits up to 5000 ms.
constexpr uint32_t kLongerReply = 1000; // ms more for commands the terminal works on
constexpr int kConfigPiece = 10;        // characters of a configuration text per field

// Both halves are needed: TR_ACK only tells how the exchange went, while the frame that came back
// may carry another command, as the version query's answer does. The received frame is looked at
// only after TR_ACK.
bool Acknowledged(TransferMessage* message, int result)
{
    return result == TR_ACK && message->ReceivedFrame().GetCommand() == TC_ACK;
}

// Stays idle until ms have passed since start or the user stops.
void IdleUntil(TransferMessage* message, uint64_t start, uint32_t ms)
{
    // Returns at once when the time since start has already used up ms, so a slow exchange is not
    // followed by a further full wait.
    while (GetTickCount64() - start < ms && !message->m_stopRequested)
        message->Idle(1);
}

} // namespace

void MarkTransferFailed(TransferMessage* message)
{
    if (message->m_state != TS_ABORTED)
        message->m_state = TS_ERROR;
}

// Relies on the numeric order of the states: a new state that counts as running must lie between
// these two bounds, or Send would accept a message that is still in use.
bool IsTransferRunning(const TransferMessage* message)
{
    return message->m_state >= TS_INIT_SEND && message->m_state <= TS_RUNNING_LAST;
}

// ----- setting up

void DProject::InitTransfer(CDiaTransfer* dialog, TransferMessage* message)
{
    // A null message is allowed; the dialog is then stored all the same.
    if (message) {
        message->ResetCounters();
        message->SetTimeout(4000);
        message->m_direction = 0;
        message->SetRetries(3);
        message->m_bytesReceived = 0;
        message->m_skippedRecords = 0;
    }
    m_transferDialog = dialog;
}

// Only raises the flag. The running walk notices it at its next check and FinishWalk does the
// closing, so the transfer has not ended when this returns. The pointer comes back unchanged, null
// included.
TransferMessage* DProject::CancelTransfer(TransferMessage* message)
{
    if (message)
        message->m_stopRequested = true;
    return message;
}

// ----- command messages

int DProject::SendCommand(TransferMessage* message, int command, uint32_t extraTimeout)
{
    // These commands carry no fields, so nothing is written and BuildFrame is not called between
    // beginning and sending. Commands with fields have to write them and build the frame first.
    message->BeginMessage(command);
    if (Acknowledged(message, message->SendAndWaitEx(message->GetTimeout() + extraTimeout, false, 1)))
        return 1;
    // The state has to be set here, because the send walk ignores the returned 0 and goes by the
    // message alone.
    MarkTransferFailed(message);
    return 0;
}

int DProject::SendPM(TransferMessage* message) { return SendCommand(message, TC_PM, kLongerReply); }
int DProject::SendMP(TransferMessage* message) { return SendCommand(message, TC_MP, 0); }
int DProject::SendML(TransferMessage* message) { return SendCommand(message, TC_ML, 0); }
int DProject::SendET(TransferMessage* message) { return SendCommand(message, TC_ET, kLongerReply); }
int DProject::SendER(TransferMessage* message) { return SendCommand(message, TC_ER, kLongerReply); }
int DProject::SendAD(TransferMessage* message) { return SendCommand(message, TC_AD, 0); }
int DProject::SendSD(TransferMessage* message) { return SendCommand(message, TC_SD, 0); }

int DProject::QueryTerminalVersion(TransferMessage* message, const TransferOptions& options)
{
    message->BeginMessage(TC_VQ);
    // Cleared before the exchange, so that a failed query does not leave the version of an earlier
    // terminal behind.
    message->m_terminalVersion.Empty();
    const int result = message->SendAndWait();
    // The answer to this query repeats its own command instead of TC_ACK, which is why
    // Acknowledged cannot be used.
    if (result != TR_ACK || message->ReceivedFrame().GetCommand() != TC_VQ) {
        MarkTransferFailed(message);
        return 0;
    }
    CString first, second;
    message->ReadString(first);
    message->ReadString(second);
    // The parts are joined in reverse of the order they are read: "A" followed by "B" gives "B A".
    // CompareVersion and the mismatch text both get this form.
    message->m_terminalVersion = second + " " + first;
    if (!options.checkTerminalVersion || !m_pTerminal || !m_pTerminal->ChecksConnectedTerminal())
        return 1;
    const int compared = m_pTerminal->CompareVersion(message->m_terminalVersion.c_str());
    // Only 1 and -1 count as a mismatch; any other result lets the transfer continue without
    // asking.
    if (compared != 1 && compared != -1)
        return 1;
    const CString text = CFormat(LoadResString(IDS_TERMINAL_MISMATCH).c_str(), message->m_terminalVersion.c_str(),
                                 m_pTerminal->GetVersionText().c_str());
    // A result of -1 leaves the user no choice and fails the transfer. A result of 1 asks, and
    // there Yes is the answer that ends the transfer while No continues it.
    if (compared == -1) {
        AfxMessageBox(text.c_str(), MB_OK);
        MarkTransferFailed(message);
        return 0;
    }
    if (AfxMessageBox(text.c_str(), MB_YESNO) == IDYES) {
        MarkTransferFailed(message);
        return 0;
    }
    return 1;
}

int DProject::SendProgramVersion(TransferMessage* message)
{
    // Without a terminal this returns 0 but leaves the message's state alone, so the send walk is
    // not ended by it.
    if (!m_pTerminal)
        return 0;
    return m_pTerminal->SendProgramIdentity(message, GetEditionText(13).c_str(),
                                            GetProgramIdentity().productVersion.c_str());
}

int DProject::SetTerminalClock(TransferMessage* message)
{
    const int retries = message->GetRetries();
    // The message's own repeats are switched off because they would resend a frame holding an old
    // time. The loop repeats instead and reads the clock anew for each attempt; a retry count of 3
    // gives up to 4 attempts.
    message->SetRetries(0);
    bool acknowledged = false;
    for (int attempt = 0; attempt <= retries && !acknowledged; ++attempt) {
        message->BeginMessage(TC_SC);
        message->m_state = TS_SET_CLOCK;
        const std::time_t now = GetClock().Now();
        std::tm local{};
        localtime_r(&now, &local);
        // The tm structure counts years from 1900 and months from 0, hence the two corrections.
        // The six values go out as decimal text in the order year, month, day, hour, minute,
        // second.
        for (int value :
             {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec})
            message->WriteString(CFormat("%d", value).c_str());
        message->BuildFrame();
        acknowledged = Acknowledged(message, message->SendAndWait());
        if (message->m_stopRequested)
            break;
    }
    // Every way out of the loop passes here, so later commands get their repeats back. A missing
    // acknowledgement is reported by the return value only; no failed state is set in this method.
    message->SetRetries(retries);
    return acknowledged ? 1 : 0;
}

int DProject::SendDriverSlot(TransferMessage* message, int slot)
{
    message->BeginMessage(TC_DS);
    message->WriteLong(1);
    message->WriteStartMark();
    // The slot goes out counted from 1 here, whereas SendDriverConfig sends it counted from 0.
    message->WriteLong(slot);
    message->WriteLong(0);
    message->AppendChar(0x01, false);
    message->WriteEndMark();
    message->BuildFrame();
    return Acknowledged(message, message->SendAndWait()) ? 1 : 0;
}

int DProject::SendDriverConfig(TransferMessage* message, int slot)
{
    PLCDriver* driver = GetDriver(slot);
    CString description, text;
    uint32_t version = 0, driverId = 0;
    // An empty slot is still sent: id 0 and no text between the marks. The text is fetched only
    // when the driver reports a length above 0.
    if (driver) {
        driver->GetDriverInfo(description, version, driverId);
        if (driver->GetConfigurationTransactionStringLen() > 0)
            driver->GetConfigurationTransactionString(text);
    }
    message->BeginMessage(TC_DC);
    // Counted from 0 on the wire: slot 1 is sent as 0 and slot 2 as 1.
    message->WriteLong(slot - 1);
    message->WriteULong(driverId);
    message->WriteStartMark();
    const std::string whole = text.c_str();
    // A text of 25 characters becomes pieces of 10, 10 and 5. The position moves on only after a
    // piece was accepted, so a piece that did not fit is offered again once the full frame has
    // been flushed.
    for (size_t at = 0; at < whole.size();) {
        const std::string piece = whole.substr(at, kConfigPiece);
        if (message->AppendField(piece.c_str(), false)) {
            at += piece.size();
            continue;
        }
        // An empty frame that cannot take the piece would never take it.
        if (message->GetDataLength() == 0 || !message->Flush(0, true)) {
            MarkTransferFailed(message);
            return 0;
        }
    }
    // The end mark may meet a full frame as well; it then gets one more try after a flush.
    if (!message->WriteEndMark() && (!message->Flush(0, true) || !message->WriteEndMark())) {
        MarkTransferFailed(message);
        return 0;
    }
    // The closing flush passes false where the flushes in the middle of the text pass true.
    return message->Flush(0, false) ? 1 : 0;
}

int DProject::EndTransfer(TransferMessage* message)
{
    message->BeginMessage(TC_EOT);
    // The frame is written straight to the link, without the repeats of SendAndWait. Both
    // directions are purged first so that leftover bytes are neither sent ahead of it nor read as
    // its reply.
    BaseIO* link = message->GetLink();
    if (!link)
        return 0;
    link->PurgeTx();
    link->PurgeRx();
    link->Write(message->SendFrame().buffer, message->FrameLength(message->SendFrame().buffer));
    // A reply is awaited only from terminals that give one; for the others a written frame counts
    // as success.
    if (m_pTerminal && m_pTerminal->AnswersEndFrame() && message->ReceiveFrame() != TR_ACK)
        return 0;
    return 1;
}

int DProject::SwitchToTransferMode(TransferMessage* message, int wakeUp)
{
    // Taken before the command is sent, so the wait at the end includes the exchange. Without the
    // wake-up sequence a reply after 3 s leaves about 7 s of idling.
    const uint64_t start = GetTickCount64();
    message->ResetCounters();
    message->BeginMessage(TC_TF);
    message->m_state = TS_TRANSFER_MODE;
    // The meaning of wakeUp depends on the terminal: with a sequence its value is passed on as the
    // last argument, otherwise it only switches the second argument on or off.
    const bool sequence = m_pTerminal && m_pTerminal->NeedsWakeUp();
    const int result = sequence ? message->SendAndWaitEx(message->GetTimeout(), true, wakeUp)
                                : message->SendAndWaitEx(message->GetTimeout(), wakeUp != 0, 1);
    if (!Acknowledged(message, result)) {
        MarkTransferFailed(message);
        return 0;
    }
    // A stop by the user cuts the wait short, but the method still returns 1 because the switch
    // itself was acknowledged.
    IdleUntil(message, start, sequence ? 1000 : 10000);
    return 1;
}

int DProject::SwitchToRunMode(TransferMessage* message, int wakeUp)
{
    message->BeginMessage(TC_RU);
    message->m_state = TS_RUN_MODE;
    if (Acknowledged(message, message->SendAndWaitEx(message->GetTimeout(), wakeUp != 0, 1)))
        return 1;
    MarkTransferFailed(message);
    return 0;
}

int DProject::SetTransferSpeed(TransferMessage* message, int speed, int wakeUp)
{
    message->ResetCounters();
    message->BeginMessage(TC_BS);
    message->m_state = TS_SET_SPEED;
    message->WriteLong(speed);
    message->BuildFrame();
    if (Acknowledged(message, message->SendAndWaitEx(message->GetTimeout(), wakeUp != 0, 1)))
        return 1;
    // After a failure one more second passes before the state is set; here the wait starts at the
    // failure, not at the sending.
    IdleUntil(message, GetTickCount64(), 1000);
    MarkTransferFailed(message);
    return 0;
}

// ----- the send walk

int DProject::Send(TransferMessage* message, const TransferOptions& options)
{
    // Refused before anything is touched, so a transfer already running on this message keeps its
    // state and counters.
    if (!message || IsTransferRunning(message))
        return 0;
    // The parts find their encoders through the current project: this one
    // is current for the walk, whichever window is active.
    CurrentScope current(SetCurrentProject, this);
    message->m_project = this;
    // The terminal gets the texts the project uses, not those made for
    // texts that are gone.
    PurgeUnusedNewTexts();
    Terminal* terminal = m_pTerminal.get();
    const bool loadable = terminal && terminal->SupportsDriverDownload();
    const bool twoDrivers = loadable && terminal->TakesTwoLoadableDrivers();
    if (terminal && !loadable)
        BindDrivers(0);
    message->m_state = TS_INIT_SEND;
    // Declared after the current-project scope and therefore destroyed before it: the previous
    // driver goes back while this project is still the current one. The size below is also taken
    // with the temporary driver in place.
    LegacyDriverScope legacy(this);

    message->ResetCounters();
    // A stop left over from an earlier transfer would otherwise end this walk at its first step.
    message->m_stopRequested = false;
    message->m_state = TS_INIT_SEND;
    message->m_direction = 1;
    message->m_expectedBytes = uint32_t(GetSize());
    if (BaseIO* link = message->GetLink()) {
        link->PurgeTx();
        link->PurgeRx();
    }

    const bool complete = options.completeProject != 0;
    const bool setup = complete || options.setup;
    // After every step the message decides whether the walk goes on: a
    // step that failed has set the state that ends it.
    auto step = [&](int) { return message->KeepGoing(); };
    // A null part counts as done, so containers that a project lacks need no check of their own.
    // The message is still asked whether to go on.
    auto download = [&](DBase* part) { return step(part ? part->Download(message) : 1); };
    // A part not chosen yields true, which keeps the && chains below running to the next part.
    auto sendPart = [&](bool chosen, DBase* part) { return !chosen || download(part); };

    bool going = step(QueryTerminalVersion(message, options)) && step(SendProgramVersion(message));
    bool driver1 = false, driver2 = false;
    if (going && loadable) {
        // Both decisions are made before either driver is sent, because the download call needs to
        // know whether one or two are wanted.
        driver1 = DecideDriverDownload(message, GetDriver(1), options.driverDownload, 1);
        going = message->KeepGoing();
        if (going && twoDrivers) {
            driver2 = DecideDriverDownload(message, GetDriver(2), options.driverDownload, 2);
            going = message->KeepGoing();
        }
    }
    if (going && options.setTerminalClock)
        going = step(SetTerminalClock(message));
    if (going && loadable && (driver1 || driver2)) {
        // One call covers every case: driver 1 alone is sent with 1, driver 2 alone with 2, and
        // when both are wanted driver 1 is passed with 0.
        const int done =
            driver1 ? DownloadDriver(message, GetDriver(1), driver2 ? 0 : 1) : DownloadDriver(message, GetDriver(2), 2);
        going = step(done);
    }
    if (going && complete)
        going = step(SendPM(message));
    if (going && setup && loadable) {
        going = step(SendDriverSlot(message, 1)) && step(SendDriverConfig(message, 1));
        // Slot 2 is described only when it holds a driver, while slot 1 is described even when
        // empty.
        if (going && twoDrivers && GetDriver(2))
            going = step(SendDriverSlot(message, 2)) && step(SendDriverConfig(message, 2));
    }
    if (going && options.deleteTrendData)
        going = step(SendET(message));
    if (going && options.deleteRecipeData)
        going = step(SendER(message));
    if (going && setup && m_pSetup) {
        going = download(m_pSetup.get());
        const DSetup::Member members[] = {DSetup::EXPANSION_PORTS, DSetup::NETWORK_CONNECTIONS,
                                          DSetup::NETWORK_SERVICES, DSetup::NETWORK_ACCOUNTS, DSetup::KEY_PANELS};
        for (DSetup::Member member : members) {
            DBase* part = m_pSetup->GetMember(member);
            // Once a step has failed, the remaining rounds do nothing; a missing or unsupported
            // member is skipped without ending the walk.
            if (!going || !part || !part->IsSupportedByTerminal())
                continue;
            if (member == DSetup::EXPANSION_PORTS && !loadable)
                continue;
            going = download(part);
        }
    }
    // The complete project is every part: its blocks too, whatever the
    // block choice of a partial send says.
    const int blocks = complete ? BLOCKS_ALL : options.blocks;
    if (going && m_pBlockContainer)
        going = step(m_pBlockContainer->DownloadSelected(message, blocks, options.fromBlock, options.toBlock));
    // A complete send leaves out these commands; they precede only the alarms or symbols of a
    // partial send, and only for terminals that want them.
    const bool partialErase = !complete && terminal && terminal->WantsEraseCommands();
    if (going && (complete || options.alarms)) {
        if (partialErase)
            going = step(SendAD(message));
        going = going && download(m_pAlarmGroupContainer.get());
        if (going && !(terminal && terminal->KeepsAlarmsWithGroups()))
            going = download(m_pAlarmContainer.get());
    }
    // The glyphs of the Unicode texts follow the message library that
    // uses them.
    going = going && sendPart(complete || options.timeChannels, m_pTimeChContainer.get()) &&
            sendPart(complete || options.functionKeys, m_pKeyContainer.get()) &&
            sendPart(complete || options.leds, m_pLEDContainer.get()) &&
            sendPart(complete || options.passwords, m_pPassword.get()) &&
            sendPart(complete || options.messageLibrary, m_pTextLibrary.get());
    if (going && (complete || options.messageLibrary) && m_pUnicodeCharacters)
        going = step(m_pUnicodeCharacters->Download(message));
    if (going && (complete || options.symbols)) {
        if (partialErase)
            going = step(SendSD(message));
        going = going && download(m_pSymbolContainer.get());
    }
    // These two setup members are kept out of the list above because their place is after the
    // symbols.
    if (going && setup && m_pSetup)
        going = download(m_pSetup->GetMember(DSetup::MODEM)) && download(m_pSetup->GetMember(DSetup::DATA_BUFFER));
    going = going && sendPart(complete || options.macros, m_pMacrosContainer.get()) &&
            sendPart(complete || options.dataExchange, m_pDDXContainer.get()) &&
            sendPart(complete || options.dataLoggers, m_pLoggerContainer.get());
    if (going && setup && m_pRecipeSignals && m_pRecipeSignals->IsSupportedByTerminal())
        going = download(m_pRecipeSignals.get());
    if (going) {
        going = step(EndTransfer(message));
        // The only place that marks success. It has to stay behind the last step, since FinishWalk
        // reads any other state as a walk that ended early.
        if (going)
            message->m_state = TS_WALK_LAST;
    }
    return FinishWalk(this, message);
}

int FinishWalk(DProject* project, TransferMessage* message)
{
    message->m_direction = 0;
    // Tested before the stop flag: a stop that arrives after the last step no longer turns a
    // finished transfer into an aborted one.
    if (message->m_state == TS_WALK_LAST) {
        message->m_state = TS_READY;
        return 1;
    }
    if (message->m_stopRequested) {
        // The result is ignored, as the walk ends as aborted whether or not the end frame got
        // through.
        project->EndTransfer(message);
        message->m_state = TS_ABORTED;
    } else if (message->m_state != TS_ABORTED) {
        // Refines the general error left by a failed step: if SendPM gets no reply, it sets
        // TS_ERROR, and the last result turns that into TS_TIMEOUT here.
        message->m_state = message->m_lastResult == TR_NO_REPLY ? TS_TIMEOUT : TS_ERROR;
    }
    return 0;
}
