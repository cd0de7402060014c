// Reading the project back from the terminal. The terminal's records fill a
// temporary project of the same model and drivers, each read by the part
// that owns it; only a receive that went through is fixed up and copied
// over the user's project, so a broken line or a garbled record leaves the
// user's project as it was. Verify receives into a copy of the project and
// compares; the message-library receive reads only the language tables.

#include "project/DProject.h"

#include "docmodel/CommonServices.h"
#include "docmodel/DFuncContainer.h"
#include "docmodel/ObjectKinds.h"
#include "drivers/DDriverConfig.h"
#include "drivers/DriverManager.h"
#include "drivers/PLCDriver.h"
#include "platform/base/CLocale.h"
#include "platform/base/MessageBox.h"
#include "platform/base/ResourceStrings.h"
#include "platform/base/ScopeGuard.h"
#include "project/DAlarmContainer.h"
#include "project/DAlarmGroup.h"
#include "project/DBlockContainer.h"
#include "project/DBlockDiagramSettings.h"
#include "project/DDocHeader.h"
#include "project/DDriverDataExchange.h"
#include "project/DGraphicBlock.h"
#include "project/DKeyContainer.h"
#include "project/DKkey.h"
#include "project/DLED.h"
#include "project/DLogger.h"
#include "project/DMacro.h"
#include "project/DMain.h"
#include "project/DPassword.h"
#include "project/DPortSel.h"
#include "project/DSetup.h"
#include "project/DSetupMultiLanguage.h"
#include "project/DSetupNetConnections.h"
#include "project/DSetupNetServices.h"
#include "project/DSetupRecipeSignals.h"
#include "project/DSymbol.h"
#include "project/DSymbolContainer.h"
#include "project/DTextBlock.h"
#include "project/DTextLibrary.h"
#include "project/DTextStripContainer.h"
#include "project/DTimeChannel.h"
#include "project/ProjectTransfer.h"
#include "screenobjects/DBlockObject.h"
#include "screenobjects/DGrAlarmBanner.h"
#include "screenobjects/DKeyField.h"
#include "terminals/Terminal.h"
#include "transfer/TransferMessage.h"
#include "transfer/TransferOptions.h"

#include "strings/docmodel.h"
#include "strings/transfer.h"

#include <algorithm>
#include <memory>
#include <set>
#include <vector>

namespace {

// The longest driver slot text ReceiveDriverSlot takes in; its buffer is one byte longer, 512, for
// the terminating zero.
constexpr int kMaxSlotText = 511;

// The kinds that ReceiveDynamics takes out of a received block and hangs on the objects they
// belong to. A kind left out here would stay among the block's own children.
bool IsObjectFunction(int kind)
{
    return kind == kKindEvent || kind == kKindDigitalProperty || kind == kKindAnalogProperty || kind == kKindSizeFunc ||
           kind == kKindMoveFunc;
}

// Copies the fields of the given keywords that both objects have.
void CopyFields(DBase* target, DBase* source, std::initializer_list<const char*> keywords)
{
    for (const char* key : keywords) {
        DDataField* to = target->FindField(key);
        DDataField* from = source->FindField(key);
        // A keyword that either object lacks is passed over without a word, so one list can serve
        // symbols with different sets of fields.
        if (to && from)
            to->CopyFrom(*from);
    }
}

template <class Each>
void ForEachChild(const DContainer* container, Each each)
{
    // A null container counts as an empty one, so callers need not test a part the project lacks.
    if (!container)
        return;
    POSITION p = nullptr;
    // The next child is fetched only after the callback returns, so a callback must not remove
    // children of this container. The walk cannot be broken off either: a caller that wants to
    // stop keeps a flag and lets the remaining calls return at once.
    for (DBase* child = container->GetFirst(p); child; child = container->GetNext(p))
        each(child);
}

// Reads one frame of a receive; a terminal that falls silent counts as no
// reply (the message reports it as an ended receive).
int ReceiveOneFrame(TransferMessage* message)
{
    const int result = message->ReceiveFrame();
    // Three things together mean silence: the receive stopped, nobody asked for a stop, and the
    // buffer's first byte is still zero. Only m_lastResult changes; the caller still gets
    // TR_STOPPED and leaves its loop, and FailReceive later turns TR_NO_REPLY into a timeout
    // instead of an error.
    if (result == TR_STOPPED && !message->m_stopRequested && message->ReceivedFrame().buffer[0] == 0)
        message->m_lastResult = TR_NO_REPLY;
    return result;
}

std::vector<uint8_t> FrameBytes(const TransferMessage* message)
{
    const TransferFrame& frame = message->ReceivedFrame();
    const int length = message->FrameLength(frame.buffer);
    // The bytes are copied out because the next receive fills the same frame again, and
    // ReceiveRecords compares the two. The length is capped at the buffer size, so a garbled
    // length cannot make the copy run past it.
    return std::vector<uint8_t>(frame.buffer, frame.buffer + std::min(length, message->GetBufferSize()));
}

// The end of a receive that did not reach state 33.
void FailReceive(DProject* project, TransferMessage* message)
{
    // A requested stop wins over whatever else went wrong and is the one case that also calls
    // EndTransfer. A state that is already TS_ABORTED is kept; anything else becomes a timeout or
    // an error, depending on m_lastResult.
    if (message->m_stopRequested) {
        message->m_state = TS_ABORTED;
        project->EndTransfer(message);
    } else if (message->m_state != TS_ABORTED) {
        message->m_state = message->m_lastResult == TR_NO_REPLY ? TS_TIMEOUT : TS_ERROR;
    }
    message->m_direction = 0;
}

// Names the groups of the received banners once all groups are in; a
// number past the last group names none. Answers how many did.
int nameReceivedBannerGroups(DProject* target)
{
    DBlockContainer* blocks = target->GetBlockContainer();
    DAlarmGroupContainer* groups = target->GetAlarmGroupContainer();
    int unknown = 0;
    if (!blocks)
        return 0;
    // Only graphic blocks are searched. Each banner whose TakeReceivedGroup answers 0 adds one to
    // the count, which ReceiveRecords adds to m_unknownGroupRefs; it does not make the receive
    // fail.
    ForEachChild(blocks, [&](DBase* child) {
        auto* block = dynamic_cast<DGraphicBlock*>(child);
        if (!block)
            return;
        std::vector<DBase*> objects;
        block->CollectChildren(objects); // the members of groups too
        for (DBase* object : objects)
            if (auto* banner = dynamic_cast<DGrAlarmBanner*>(object))
                unknown += banner->TakeReceivedGroup(groups) ? 0 : 1;
    });
    return unknown;
}

} // namespace

// ----- the records

int DProject::ReadProjectInfo(TransferMessage* message)
{
    message->m_state = TS_PROJECT_INFO;
    uint32_t expected = 0;
    // The terminal's own figure replaces the estimate ReceiveInto set before the first request. If
    // the number cannot be read, the estimate stays.
    if (message->ReadULong(expected))
        message->m_expectedBytes = expected;
    // Each number is read into a temporary first, so a record that ends early leaves the remaining
    // entries as they were. The answer is 1 even then: a short info record does not end the
    // receive.
    for (int& value : message->m_projectInfo) {
        int32_t read = 0;
        if (message->ReadInt(read))
            value = read;
    }
    return 1;
}

// The slot count and the text up to the 0x01 byte are read and dropped; nothing of this record is
// kept in the project. A missing start mark is no error, so the receive goes on with the next
// record.
int DProject::ReceiveDriverSlot(TransferMessage* message)
{
    uint32_t slots = 0;
    message->ReadULong(slots);
    char text[kMaxSlotText + 1] = {};
    if (message->SkipToStartMark())
        message->ReadUntilChar(text, sizeof text, 0x01);
    return 1;
}

int DProject::ReceiveDriverConfig(TransferMessage* message)
{
    message->m_state = TS_DRIVER_CONFIG;
    // Only frame 0 carries the slot number and driver id. Text and slot are kept in members
    // because a configuration may run over several frames, and the later frames bring nothing but
    // more text. The id is read just to get past it.
    if (message->GetFrameNumber() == 0) {
        m_receivedConfig.Empty();
        int32_t slot = 0;
        uint32_t driverId = 0;
        message->ReadInt(slot);
        message->ReadULong(driverId);
        // The record numbers the slots from 0, as the send writes them:
        // 0 is controller 1, 1 controller 2.
        m_receivedConfigSlot = slot >= 1 ? 2 : 1;
        message->SkipToStartMark();
    }
    uint8_t byte = 0;
    while (message->GetReadRemaining() > 0 && message->ReadRawByte(byte)) {
        // Bytes gather until the end mark, across frame borders. If frame 0 ends with "AB" and
        // frame 1 begins with "CD" and the end mark, the driver gets "ABCD" in one piece.
        if (byte != message->GetEndMarkChar()) {
            m_receivedConfig += char(byte);
            continue;
        }
        // The string goes to the driver first and the configuration object is then loaded from the
        // driver, so this order matters. With no driver in the slot the text is dropped, and the
        // record still counts as read.
        if (PLCDriver* driver = GetDriver(m_receivedConfigSlot)) {
            driver->SetConfigurationTransactionString(m_receivedConfig.c_str());
            if (DDriverConfig* config = GetDriverConfig(m_receivedConfigSlot == 1 ? 1 : 2))
                config->LoadFromDriver(driver);
        }
        m_receivedConfig.Empty();
    }
    return 1;
}

int DProject::DispatchRecord(TransferMessage* message, DProject* target)
{
    DSetup* setup = target->GetSetup();
    // Without a setup this gives null, so setup records end up with the skipped ones below instead
    // of reaching through a null pointer.
    auto member = [&](DSetup::Member place) { return setup ? setup->GetMember(place) : nullptr; };
    DBase* part = nullptr;
    switch (message->ReceivedFrame().GetCommand()) {
    // The end of transmission belongs to no part. Setting TS_WALK_LAST is what ends the loop in
    // ReceiveRecords and what makes it answer success.
    case TC_EOT:
        message->m_state = TS_WALK_LAST;
        return 1;
    case TC_PR:
        return target->ReadProjectInfo(message);
    case TC_DS:
        return target->ReceiveDriverSlot(message);
    case TC_DC:
        return target->ReceiveDriverConfig(message);
    case TC_SU:
    case TC_SN:
        part = setup;
        break;
    case TC_TX:
        part = target->GetBlockContainer();
        break;
    case TC_AO:
        part = target->GetAlarmContainer();
        break;
    case TC_TO:
        part = target->GetTimeChContainer();
        break;
    case TC_FK:
    case TC_EK:
        part = target->GetKeyContainer();
        break;
    case TC_LD:
        part = target->GetLEDContainer();
        break;
    case TC_MO:
        part = member(DSetup::MODEM);
        break;
    case TC_DL:
        part = member(DSetup::DATA_BUFFER);
        break;
    case TC_SY:
        part = target->GetSymbolContainer();
        break;
    case TC_AG:
        part = target->GetAlarmGroupContainer();
        break;
    case TC_TL:
        part = target->GetTextLibrary();
        break;
    case TC_EX:
        part = member(DSetup::EXPANSION_PORTS);
        // Expansion port records are read only if the target's terminal can take downloaded
        // drivers and supports the part itself. Otherwise the part is set to null and the record
        // is counted as skipped.
        if (!part || !target->GetTerminal() || !target->GetTerminal()->SupportsDriverDownload() ||
            !part->IsSupportedByTerminal())
            part = nullptr;
        break;
    case TC_MC:
        part = target->GetMacrosContainer();
        break;
    case TC_DX:
        part = target->GetDDXContainer();
        break;
    case TC_NC:
        part = member(DSetup::NETWORK_CONNECTIONS);
        break;
    case TC_NS:
        part = member(DSetup::NETWORK_SERVICES);
        break;
    case TC_NA:
        part = member(DSetup::NETWORK_ACCOUNTS);
        break;
    case TC_KE:
        part = member(DSetup::KEY_PANELS);
        break;
    case TC_LG:
        part = target->GetLoggerContainer();
        break;
    case TC_RS:
        part = target->GetSetupRecipeSignals();
        break;
    case TC_PW:
        part = target->GetPassword();
        break;
    default: // records of no part here
        ++message->m_skippedRecords;
        return 1;
    }
    // A record for a part this project does not have is counted and passed over. Answering 0 here
    // would end the whole receive as an error.
    if (!part) {
        ++message->m_skippedRecords;
        return 1;
    }
    return part->Upload(message);
}

// The frames after the requests, up to the end of transmission: every frame
// is acknowledged, a repeated block or symbol frame is read once, and each
// record goes to the part of the target that reads it (or, for the library
// alone, its tables to the library).
int DProject::ReceiveRecords(TransferMessage* message, DProject* target, bool libraryOnly, DTextLibrary* library)
{
    std::vector<uint8_t> previous;
    while (message->m_state < TS_WALK_LAST) {
        // Leaving the loop here keeps m_state below TS_WALK_LAST, and that is how the function
        // knows at its end that the transmission was not complete.
        if (ReceiveOneFrame(message) != TR_ACK)
            break;
        const int command = message->ReceivedFrame().GetCommand();
        std::vector<uint8_t> frame = FrameBytes(message);
        // The frame is compared whole, and only with the one directly before it. Reading a repeat
        // again would add the same objects or symbol data twice. Frames of other commands are read
        // even if they repeat.
        if ((command == TC_TX || command == TC_SY) && frame == previous)
            continue;
        previous = std::move(frame);
        // A later frame of a symbol package or a message-library table goes on
        // with the object the first frame made.
        const bool continued = (command == TC_SY || command == TC_TL) && message->GetFrameNumber() != 0;
        // A new record means the object before it is complete, so its size can now be counted as
        // progress. The end of transmission comes as a frame too, and so the last object is
        // counted as well. The lower limit of 0 matters because the sum is unsigned: a size of -1
        // would otherwise add 4294967295.
        if (!libraryOnly && message->m_currentObject && !continued) {
            message->m_currentObject->ComputeSize();
            message->m_bytesReceived += uint32_t(std::max(0, message->m_currentObject->GetSize()));
            message->m_currentObject = nullptr;
        }
        if (!message->KeepGoing())
            break;
        int read = 1;
        // With the library alone there is no target project, so records must not reach
        // DispatchRecord, which uses the target at once. Frames other than tables and the end mark
        // are let through unread, with read still at 1.
        if (libraryOnly) {
            if (command == TC_EOT)
                message->m_state = TS_WALK_LAST;
            else if (command == TC_TL)
                read = library->Upload(message);
        } else {
            read = DispatchRecord(message, target);
        }
        // A record its part cannot read ends the receive as an error.
        if (!read && message->m_state < TS_WALK_LAST)
            MarkTransferFailed(message);
    }
    if (!libraryOnly && target)
        message->m_unknownGroupRefs += nameReceivedBannerGroups(target);
    message->Idle(1);
    // Only exactly TS_WALK_LAST counts as success. The loop also ends on states beyond it, such as
    // those of a failed transfer, and these must answer 0.
    return message->m_state == TS_WALK_LAST ? 1 : 0;
}

// ----- the receive

int DProject::ReceiveInto(TransferMessage* message, const TransferOptions& options, DProject* target, int fromVerify)
{
    (void)options;
    if (!message || IsTransferRunning(message))
        return 0;
    message->m_state = TS_INIT_SEND;
    int terminalId = 0;
    DriverSelection selection1, selection2;
    GetDriverSelection(terminalId, selection1, 1);
    GetDriverSelection(terminalId, selection2, 2);
    // The contents have to exist before terminal and drivers are set and the project is adapted to
    // the terminal, since those steps and the records after them work on its parts.
    if (!target || !target->CreateContents(1)) {
        message->m_state = TS_MEMORY_FAILED;
        return 0;
    }
    target->SetTerminalAndDrivers(terminalId, selection1, selection2);
    target->AdaptToTerminal(1);

    // The drivers the terminal holds replace the target's where they differ.
    Terminal* targetTerminal = target->GetTerminal();
    PLCDriver* driver1 = target->GetDriver(1);
    CString name;
    uint32_t version = 0, id1 = 0, id2 = 0;
    // The drivers are asked for only if the terminal can take downloaded ones and driver 1 reports
    // its info. Otherwise the target keeps the drivers of the user's project.
    if (targetTerminal && targetTerminal->SupportsDriverDownload() && driver1 &&
        int16_t(driver1->GetDriverInfo(name, version, id1)) > 0) {
        if (PLCDriver* driver2 = target->GetDriver(2))
            driver2->GetDriverInfo(name, version, id2);
        int count = 0;
        TerminalDriverRecord record1, record2;
        bool secondRead = false;
        if (QueryTerminalDrivers(message, count, record1, record2, secondRead) && count != 0) {
            // An id that FindDriverByInfoId does not know leaves driver 1 in place, because a
            // project needs its first controller. release() hands the found driver over to the
            // target.
            if (record1.id != id1)
                if (std::unique_ptr<PLCDriver> found = FindDriverByInfoId(record1.id))
                    target->SetDriver(found.release(), 1, 1);
            // Controller 2 is handled differently: it is cleared when the terminal reports a
            // single driver or the second record was not read. With count 1, for example, the
            // target goes on without a second driver even if the user's project has one.
            if (count < 2 || !secondRead)
                target->SetDriver(nullptr, 1, 2);
            else if (record2.id != id2)
                target->SetDriver(FindDriverByInfoId(record2.id).release(), 1, 2);
        }
    }

    // Groups and accounts are emptied before the first record, so that nothing a new project
    // starts with is mixed with what the terminal sends. The network services stay in their
    // container and are only reset.
    if (DAlarmGroupContainer* groups = target->GetAlarmGroupContainer())
        groups->DeleteAll();
    if (DSetup* setup = target->GetSetup()) {
        if (auto* accounts = dynamic_cast<DContainer*>(setup->GetMember(DSetup::NETWORK_ACCOUNTS)))
            accounts->DeleteAll();
        if (auto* services = dynamic_cast<DContainer*>(setup->GetMember(DSetup::NETWORK_SERVICES)))
            ForEachChild(services, [](DBase* service) { service->Reset(); });
    }

    // The driver query above ran over the same message and link. Counters, stop flag and state
    // start afresh, and bytes left on the line are thrown away, so the first answer read belongs
    // to the requests below.
    message->ResetCounters();
    message->m_stopRequested = false;
    message->m_state = TS_INIT_SEND;
    message->m_direction = 2;
    message->m_project = target;
    if (BaseIO* link = message->GetLink()) {
        link->PurgeRx();
        link->PurgeTx();
    }
    // This is only the scale for the progress until the terminal names its own figure. A verify
    // expects about as much as the project holds; a plain receive can assume no more than the
    // terminal's memory size.
    message->m_expectedBytes =
        fromVerify ? uint32_t(GetSize()) : uint32_t(m_pTerminal ? m_pTerminal->GetMemorySize() : 0);

    // The requests go out in this order, and the first one to fail or a stop between two of them
    // keeps the rest from being sent. ReceiveRecords starts only after the last one went through.
    int ok = target->QueryTerminalVersion(message, options) && message->KeepGoing() && SendProgramVersion(message) &&
             message->KeepGoing() && SendMP(message) && message->KeepGoing();
    if (ok)
        ok = ReceiveRecords(message, target, false, nullptr);
    if (ok) {
        if (m_pTerminal && !m_pTerminal->SupportsDriverDownload())
            target->BindDrivers(1);
    } else {
        FailReceive(this, message);
    }
    target->BuildLanguageMaps();
    return ok;
}

int DProject::Receive(TransferMessage* message, const TransferOptions& options, int fromVerify)
{
    if (!message || IsTransferRunning(message))
        return 0;
    // The library alone needs no temporary project, so this branch leaves before the controller,
    // the size accounting or the current project is touched.
    if (options.languageOnly)
        return ReceiveTextLibrary(message, options);
    SetCurrentController(1);
    // Put back however the receive ends, in this order: the temporary
    // project goes, the legacy driver goes, size accounting comes back.
    ScopeExit accounting([] { SetSizeAccounting(1); });
    LegacyDriverScope legacy(this);
    SetSizeAccounting(0);

    int terminalId = 0;
    DriverSelection selection1;
    GetDriverSelection(terminalId, selection1, 1);
    std::unique_ptr<DProject> target = std::make_unique<DProject>(terminalId, selection1);
    // Declared after the temporary project, so it runs while that project still exists. The
    // current project and the message's pointer are moved back to this one before reset() destroys
    // the other; the other way round both could point to freed memory.
    ScopeExit ending([&] {
        m_receiving = 0;
        SetCurrentProject(this);
        BuildLanguageMaps();
        if (message->m_project == target.get())
            message->m_project = this;
        target.reset();
    });
    message->m_project = target.get();
    message->m_direction = 2;
    SetMultiLanguageEnabled(0);
    m_receivedOrientation = -1;
    m_receiving = 1;

    // AfterReceive runs only on a complete set of records. If it gives up, m_state may still name
    // the sorting step, and FailReceive then puts a proper end state; a state at or past TS_READY
    // is kept.
    if (!ReceiveInto(message, options, target.get(), fromVerify) || !AfterReceive(message, options, target.get())) {
        message->m_direction = 0;
        if (message->m_state < TS_READY)
            FailReceive(this, message);
        return 0;
    }
    // A terminal that reported its orientation must have the model's.
    if (m_pTerminal && m_receivedOrientation >= 0 && m_receivedOrientation != (m_pTerminal->IsPortrait() ? 1 : 0)) {
        auto word = [](int portrait) { return LoadResString(portrait ? IDS_PORTRAIT : IDS_LANDSCAPE); };
        const CString connected = message->m_terminalVersion + " " + word(m_receivedOrientation);
        const CString selected = m_pTerminal->GetVersionText() + " " + word(m_pTerminal->IsPortrait());
        const CString text = CFormat(LoadResString(IDS_TERMINAL_MISMATCH).c_str(), connected.c_str(), selected.c_str());
        // Yes gives the receive up before anything is copied, and the user's project stays as it
        // was. Any other answer goes on in spite of the different orientation. With
        // m_receivedOrientation still at -1 the question does not come up.
        if (AfxMessageBox(text.c_str(), MB_YESNO) == IDYES) {
            message->m_state = TS_ERROR;
            message->m_direction = 0;
            return 0;
        }
    }
    message->m_direction = 0;
    Terminal* terminal = target->GetTerminal();
    if (terminal && terminal->SupportsDriverDownload()) {
        // The port codes are converted while the target is the current project and before Assign,
        // so the user's project receives the kinds and not the codes.
        CurrentScope<DProject> current(SetCurrentProject, target.get());
        if (DSetup* setup = target->GetSetup())
            if (auto* ports = dynamic_cast<DPortSel*>(setup->GetMember(DSetup::PORT_SELECTION)))
                ports->ConvertCodesToKinds();
    }
    m_receiving = 0;
    // The received data reaches the user's project here and no earlier. No way out after this line
    // reports a failure, so a new check that can fail belongs above it.
    Assign(*target);
    AdjustMultiLanguageTexts();
    // A verify leaves the objects where the terminal had them, since moving them could show up as
    // differences in Compare.
    if (!fromVerify && m_pBlockContainer)
        m_pBlockContainer->MoveObjectsIntoScreen();
    message->m_state = TS_READY;
    message->Idle(1);
    return 1;
}

// ----- after the records

int DProject::ReceiveDynamics(DBlock* block)
{
    if (!block)
        return 0;
    std::vector<DBase*> functions;
    POSITION p = nullptr;
    // Functions arrive as children of the block beside their owners and are first taken out, in
    // their order. The next child is fetched before the removal, so the walk does not lose its
    // place. From here on the vector holds the only pointers: each function must end up with an
    // owner or be deleted.
    for (DBase* object = block->GetFirst(p); object;) {
        POSITION at = block->Find(object);
        DBase* next = block->GetNext(p);
        if (IsObjectFunction(object->GetTypeId()))
            functions.push_back(block->RemoveAt(at));
        object = next;
    }
    if (functions.empty())
        return 0;
    int losses = 0;
    std::set<unsigned> seen;
    ForEachChild(block, [&](DBase* owner) {
        const unsigned id = unsigned(owner->m_ObjectId.GetValue());
        // An id of 0 marks an object that takes no functions, so functions carrying 0 stay
        // unclaimed and are deleted below.
        if (id == 0)
            return;
        // Ids must be unique among the owners. The first object with an id takes the functions;
        // each later one with the same id goes without and counts as one loss.
        if (!seen.insert(id).second) {
            ++losses;
            return;
        }
        size_t i = 0;
        while (i < functions.size() && !(functions[i] && unsigned(functions[i]->m_ObjectId.GetValue()) == id))
            ++i;
        // An owner takes one unbroken run. With function ids 7, 7, 9, 7, the owner 7 takes the
        // first two and stops at 9; the last 7 is left over, deleted and counted as a loss.
        for (; i < functions.size() && functions[i] && unsigned(functions[i]->m_ObjectId.GetValue()) == id; ++i) {
            // The container is made with the first function, so objects without dynamics get none.
            if (!owner->GetDynamics())
                owner->SetDynamics(new DFuncContainer);
            owner->GetDynamics()->AddTail(functions[i]);
            functions[i] = nullptr;
        }
    });
    // What no owner took would be lost: it is deleted and counted.
    for (DBase* unclaimed : functions) {
        if (!unclaimed)
            continue;
        delete unclaimed;
        ++losses;
    }
    return losses;
}

int DProject::AfterReceive(TransferMessage* message, const TransferOptions& options, DProject* target)
{
    (void)options;
    message->m_state = TS_SORTING;
    DBlockContainer* blocks = target->GetBlockContainer();
    int losses = 0;
    {
        CurrentScope<DProject> current(SetCurrentProject, target);
        ForEachChild(blocks, [&](DBase* child) {
            auto* block = dynamic_cast<DBlock*>(child);
            if (!block)
                return;
            if (block->IsGraphicBlock())
                losses += ReceiveDynamics(block);
            if (block->IsGraphicBlock() || block->IsTextBlock())
                ForEachChild(block, [](DBase* object) {
                    if (auto* shown = dynamic_cast<DBlockObject*>(object))
                        shown->UpdateSize();
                });
        });
    }
    // The losses of all blocks together give a single message, and the receive still goes on with
    // what could be assigned.
    if (losses > 0)
        AfxMessageBox("Error receiving dynamics", MB_ICONSTOP);

    bool stopped = false;
    ForEachChild(blocks, [&](DBase* child) {
        auto* block = dynamic_cast<DBlock*>(child);
        if (!block || stopped)
            return;
        message->m_itemNumber = int(block->GetNo());
        if (auto* text = dynamic_cast<DTextBlock*>(block)) {
            text->SortByPosition();
            if (message->Idle(1) < 0) {
                stopped = true;
                return;
            }
            target->BuildLanguageMaps();
            DSetupMultiLanguage* languages = target->GetMultiLanguageSetup();
            // A text block is finished in one of three ways: with several languages its texts are
            // adjusted and sorted again, with width 0 it gets line breaks, and otherwise its texts
            // are only adjusted. The maps are rebuilt first, before the language setup is
            // consulted.
            if (languages && languages->IsEnabled()) {
                text->ClearObjectRef();
                text->AdjustAllText(1);
                text->ClearObjectRef();
                text->SortByPosition();
                text->ClearObjectRef();
            } else if (text->GetBlockWidth() == 0) {
                text->InsertLineBreaks();
            } else {
                text->AdjustAllText(1);
            }
        }
        if (message->Idle(1) < 0)
            stopped = true;
    });
    // A stop leaves here before anything is merged. Receive then fails and drops the target, half
    // sorted as it may be.
    if (stopped)
        return 0;

    // Receive switched the accounting off while the records came in; it has to be on again before
    // the target's size is computed.
    SetSizeAccounting(1);
    target->ComputeSize();

    // What the terminal does not keep comes from the user's project.
    if (m_pBlockContainer && blocks && m_pBlockContainer->GetCount() > 0) {
        POSITION p = nullptr;
        auto* first = dynamic_cast<DBlock*>(m_pBlockContainer->GetFirst(p));
        // The first block answers for all of them whether the terminal stores block names. If it
        // does not, the received blocks take over the names of the user's blocks with the same
        // number.
        const bool namesKept = !first || first->m_Name.IsSupportedByTerminal();
        ForEachChild(m_pBlockContainer.get(), [&](DBase* child) {
            auto* mine = dynamic_cast<DBlock*>(child);
            DBlock* theirs = mine ? blocks->FindBlock(mine->GetNo()) : nullptr;
            if (!theirs)
                return;
            if (!namesKept)
                theirs->m_Name.CopyFrom(mine->m_Name);
            if (mine->GetKeyField() && theirs->GetKeyField())
                theirs->GetKeyField()->m_ShowEmpty.CopyFrom(mine->GetKeyField()->m_ShowEmpty);
        });
    }
    // Symbols are matched by name. One that was renamed, or exists only in the terminal, finds no
    // partner and keeps just what was received.
    if (DSymbolContainer* theirs = target->GetSymbolContainer())
        ForEachChild(m_pSymbolContainer.get(), [&](DBase* symbol) {
            DDataField* name = symbol->FindField("Name");
            if (DSymbol* same = name ? theirs->FindSymbol(name->GetText().c_str()) : nullptr)
                CopyFields(same, symbol,
                           {"Source", "BlockNo", "XPos", "YPos", "x", "y", "Filename", "DateCreated", "Comment"});
        });
    if (m_pDocHeader && target->GetDocHeader())
        target->GetDocHeader()->CopyFrom(m_pDocHeader.get());
    if (m_pBlockDiagramSettings && target->GetBlockDiagramSettings())
        target->GetBlockDiagramSettings()->CopyFrom(m_pBlockDiagramSettings.get());
    // The strips are printed labels the terminal never holds: the front
    // panel's, and each key panel's for the received panel of its station.
    if (m_pTextStripContainer && target->GetTextStripContainer())
        target->GetTextStripContainer()->CopyFrom(m_pTextStripContainer.get());
    if (m_pSetup && target->GetSetup()) {
        auto* mine = dynamic_cast<DKkeyContainer*>(m_pSetup->GetMember(DSetup::KEY_PANELS));
        auto* theirs = dynamic_cast<DKkeyContainer*>(target->GetSetup()->GetMember(DSetup::KEY_PANELS));
        if (mine && theirs)
            ForEachChild(mine, [&](DBase* child) {
                auto* own = dynamic_cast<DKkey*>(child);
                DKkey* same = own ? theirs->FindByStation(int(own->m_Station.GetValue())) : nullptr;
                if (same && same->GetTextStrips() && own->GetTextStrips())
                    same->GetTextStrips()->CopyFrom(own->GetTextStrips());
            });
    }
    // Assign later copies the target over the user's project, so these settings must be put into
    // the target first, or the user's own values would be overwritten.
    target->m_IONaming.CopyFrom(m_IONaming);
    target->m_IONaming2.CopyFrom(m_IONaming2);
    target->m_internalNaming.CopyFrom(m_internalNaming);
    target->m_Uid.CopyFrom(m_Uid);
    target->m_Pwd.CopyFrom(m_Pwd);
    target->m_TCPIPAdress.CopyFrom(m_TCPIPAdress);
    target->m_TCPIPTransferPort.CopyFrom(m_TCPIPTransferPort);
    target->m_TCPIPMACCtrlPort.CopyFrom(m_TCPIPMACCtrlPort);
    target->m_DefaultTSNPStation.CopyFrom(m_DefaultTSNPStation);
    if (m_pSetup && target->GetSetup()) {
        auto* mine = dynamic_cast<DSetupNetConnections*>(m_pSetup->GetMember(DSetup::NETWORK_CONNECTIONS));
        auto* theirs = dynamic_cast<DSetupNetConnections*>(target->GetSetup()->GetMember(DSetup::NETWORK_CONNECTIONS));
        if (mine && theirs)
            ForEachChild(mine, [&](DBase* connection) {
                auto* own = dynamic_cast<DSetupNetConn*>(connection);
                if (DSetupNetConn* same =
                        own ? theirs->FindConnection(int(own->m_ConnectionNumber.GetValue())) : nullptr)
                    CopyFields(same, own, {"OldRequestedRemoteAddress", "OldRequestedLocalAddress"});
            });
    }
    return message->Idle(1) < 0 ? 0 : 1;
}

// ----- verify and the message library

int DProject::VerifyAgainstTerminal(TransferMessage* message, const TransferOptions& options)
{
    if (!message || IsTransferRunning(message))
        return 0;
    SetMultiLanguageEnabled(0);
    int terminalId = 0;
    DriverSelection selection1, selection2;
    GetDriverSelection(terminalId, selection1, 1);
    GetDriverSelection(terminalId, selection2, 2);
    auto copy = std::make_unique<DProject>(terminalId, selection1);
    int equal = 0;
    {
        CurrentScope<DProject> current(SetCurrentProject, copy.get());
        if (copy->CreateContents(1)) {
            copy->SetTerminalAndDrivers(terminalId, selection1, selection2);
            copy->AdaptToTerminal(1);
            // The copy takes over the user's project before it receives, because AfterReceive
            // fills in what the terminal does not keep from the project that receives. Without
            // this, names, comments and text strips would show up as differences.
            copy->Assign(*this);
            // Receive makes a temporary project of its own, so three are involved: the user's,
            // this copy, and the one the records fill. A broken receive leaves the result at 0.
            if (copy->Receive(message, options, 1)) {
                // Both sides are converted, the user's project too, so that Compare sees texts in
                // the same form. The language maps are built again at the end, whatever the
                // outcome.
                ConvertToPlainTexts();
                copy->ConvertToPlainTexts();
                equal = Compare(*copy);
            }
        } else {
            message->m_state = TS_MEMORY_FAILED;
        }
        // Receive on the copy put the message's pointer back to the copy, not to the user's
        // project. It has to be moved on before the copy is destroyed at the end of this function.
        if (message->m_project == copy.get())
            message->m_project = this;
    }
    BuildLanguageMaps();
    // Different projects and a failed receive both answer 0. The state of the message tells them
    // apart: it is TS_READY when the receive itself went through.
    return equal;
}

int DProject::ReceiveTextLibrary(TransferMessage* message, const TransferOptions& options)
{
    if (!message || IsTransferRunning(message))
        return 0;
    // The tables are gathered in a local library first, so a receive that breaks off leaves the
    // project's own library unchanged.
    DTextLibrary received;
    message->ResetCounters();
    message->m_stopRequested = false;
    message->m_state = TS_INIT_SEND;
    message->m_direction = 2;
    if (BaseIO* link = message->GetLink()) {
        link->PurgeRx();
        link->PurgeTx();
    }
    message->m_expectedBytes = 0;
    const int ok = QueryTerminalVersion(message, options) && message->KeepGoing() && SendProgramVersion(message) &&
                   message->KeepGoing() && SendML(message) && message->KeepGoing() &&
                   ReceiveRecords(message, nullptr, true, &received);
    if (!ok) {
        if (message->m_state < TS_READY)
            MarkTransferFailed(message);
        FailReceive(this, message);
        return 0;
    }
    if (m_pTextLibrary) {
        // The built-in system languages go before the received tables are merged in. Clearing
        // m_mapsBuilt marks the maps as out of date, and they are built anew once the last table
        // is in.
        m_pTextLibrary->RemoveBuiltInSystemLanguages();
        m_mapsBuilt = 0;
        for (int i = 0; DTextLibraryTable* table = received.GetTableAt(i); ++i)
            m_pTextLibrary->FindOrInsertTable(table);
        BuildLanguageMaps();
    }
    message->m_direction = 0;
    return 1;
}
