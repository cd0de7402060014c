// The project check: does the project fit its terminal model and its
// controller drivers? And the layout of the texts after a change of the
// languages' texts.

#include "project/DProject.h"

#include "docmodel/CVerifyPoint.h"
#include "docmodel/DContainer.h"
#include "docmodel/DIOValue.h"
#include "docmodel/DMultiLangString.h"
#include "docmodel/ErrorRecord.h"
#include "docmodel/IORefRange.h"
#include "docmodel/ObjectKinds.h"
#include "drivers/DDriverConfig.h"
#include "drivers/DIONamingContainer.h"
#include "drivers/IONamingDrvInt.h"
#include "drivers/PLCDriver.h"
#include "drivers/TSNPStation.h"
#include "encoders/TOGrTrend.h"
#include "platform/base/CLocale.h"
#include "platform/base/CodePage.h"
#include "platform/base/ResourceStrings.h"
#include "project/DAlarm.h"
#include "project/DAlarmContainer.h"
#include "project/DAlarmGroup.h"
#include "project/DBlock.h"
#include "project/DBlockContainer.h"
#include "project/DCommPort.h"
#include "project/DDriverDataExchange.h"
#include "project/DGraphicBlock.h"
#include "project/DKeyContainer.h"
#include "project/DLED.h"
#include "project/DLogger.h"
#include "project/DMacro.h"
#include "project/DPassword.h"
#include "project/DPortSel.h"
#include "project/DSetup.h"
#include "project/DSetupMultiLanguage.h"
#include "project/DSetupNetServices.h"
#include "project/DSetupRecipeSignals.h"
#include "project/DSymbolContainer.h"
#include "project/DTextBlock.h"
#include "project/DTextLibrary.h"
#include "project/DTextStripContainer.h"
#include "project/DTimeChannel.h"
#include "project/DUnicodeCharacters.h"
#include "project/ShellServices.h"
#include "strings/content.h"
#include "strings/docmodel.h"
#include "strings/drivers.h"
#include "strings/languages.h"
#include "strings/ports.h"
#include "strings/project.h"
#include "terminals/Terminal.h"

#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

namespace {

// Jump objects of graphic and text blocks.
constexpr int kGrJump = 46;
constexpr int kTxJump = 67;

bool lowWord(int result) { return (result & 0xFFFF) != 0; }

} // namespace

int DProject::Verify(void* context)
{
    // 1. Which mode: inside a verification run every step runs and every
    //    failure is a finding; outside one the first failure decides.
    const bool verifying = IsVerifying() != 0;

    // 2. Language texts that nothing refers to go; the texts follow the
    //    languages.
    PurgeUnusedTexts();
    AdjustMultiLanguageTexts();

    // 3. A model without loadable drivers checks the old controller fields
    //    of the setup: they follow the port selection, as when saving.
    if (m_pTerminal && !m_pTerminal->SupportsDriverDownload())
        BindDrivers(0);

    // 4. The owned parts check themselves, in this order.
    int result = 1;
    std::vector<DBase*> parts = {m_pSetup.get(),          m_pPassword.get(),        m_pBlockContainer.get(),
                                 m_pAlarmContainer.get(), m_pTimeChContainer.get(), m_pKeyContainer.get(),
                                 m_pLEDContainer.get(),   m_pSymbolContainer.get(), m_pAlarmGroupContainer.get(),
                                 m_pTextLibrary.get()};
    for (int slot : {1, 2, 8})
        parts.push_back(GetDriverConfig(slot));
    for (int slot : {1, 2, 8})
        parts.push_back(GetNameListOf(GetIONaming(slot)));
    parts.push_back(m_pMacrosContainer.get());
    parts.push_back(m_pRecipeSignals.get());
    parts.push_back(m_pDDXContainer.get());
    parts.push_back(m_pLoggerContainer.get());
    for (DBase* part : parts) {
        if (!result && !verifying)
            break;
        if (part && !part->Verify(context))
            result = 0;
    }

    // 5. Always: the project must fit into the terminal's memory.
    if (m_pTerminal && GetSize() > m_pTerminal->GetMemorySize()) {
        SetErrorCode(kErrProjectTooLarge);
        result = 0;
        LogCheckResult(0);
    }

    // 6. Always: no more trends than the model allows.
    result = VerifyTrendCount(result);

    // 7. Jumps lead to blocks that exist.
    if (result || verifying)
        result = VerifyJumpTargets(result, verifying);

    // 8. The controller drivers' checks of the addresses used together.
    result = VerifyCompoundIO(result, verifying);

    // 9. The TSNP stations the addresses name.
    if (result || verifying)
        result = VerifyTSNPStations(result, verifying);

    // 10. The port rules of the port selection.
    if (result || verifying)
        result = VerifyPortRules(result, verifying);

    // 11. Always: two controllers need drivers that take part in pairs.
    result = VerifyDualDrivers(result, verifying);

    // 12. Always: a Unicode language leaves no room for text blocks.
    result = VerifyUnicodeTextBlocks(result, verifying);

    // 13. Every text's language entry exists.
    if (result || verifying)
        result = VerifyTextEntries(result, verifying);
    return result;
}

int DProject::VerifyTextEntries(int result, bool verifying)
{
    DTextLibraryTable* table = GetFirstLanguageTable();
    if (!table || !IsTextLibraryMode())
        return result;
    std::vector<DMultiLangString*> fields;
    std::vector<DBase*> owners;
    CollectMultiLangFields(fields, &owners);
    for (size_t i = 0; i < fields.size() && (result || verifying); ++i) {
        const uint32_t index = fields[i]->GetLibIndex();
        if (index == 0 || HeldUserText(table, index))
            continue;
        result = 0;
        SetErrorText(CFormat(LoadResString(IDS_TEXT_ENTRY_MISSING).c_str(), unsigned(index)).c_str());
        if (verifying)
            AddVerifyError(owners[i]->GetTypeName(), owners[i]);
    }
    return result;
}

int DProject::VerifyUnicodeTextBlocks(int result, bool verifying)
{
    if (!m_pTextLibrary || !m_pBlockContainer)
        return result;
    bool unicode = false;
    for (int slot = 0; slot < kLanguageSlots && !unicode; ++slot) {
        for (int base : {kUserLanguageBase, kSystemLanguageBase}) {
            DTextLibraryTable* table = m_pTextLibrary->GetTableAt(m_pTextLibrary->IndexOfTable(uint32_t(base + slot)));
            if (table && table->IsLanguage() && table->IsUnicode())
                unicode = true;
        }
    }
    if (!unicode)
        return result;
    POSITION p;
    for (DBase* b = m_pBlockContainer->GetFirst(p); b; b = m_pBlockContainer->GetNext(p)) {
        if (!dynamic_cast<DTextBlock*>(b))
            continue;
        result = 0;
        SetErrorText(LoadResString(IDS_UNICODE_TEXT_BLOCKS));
        if (verifying)
            AddVerifyError(b->GetTypeName(), b);
    }
    // Nor do they allow alarm notices by e-mail.
    if (m_pAlarmContainer) {
        for (int i = 0; i < m_pAlarmContainer->GetCount(); ++i) {
            DAlarm* alarm = m_pAlarmContainer->GetAlarmAt(i);
            if (!alarm || alarm->m_MailTo.GetString().IsEmpty())
                continue;
            result = 0;
            SetErrorText(LoadResString(IDS_UNICODE_TEXT_BLOCKS));
            if (verifying)
                AddVerifyError(static_cast<DBase*>(alarm)->GetTypeName(), alarm);
        }
    }
    return result;
}

int DProject::VerifyTrendCount(int result)
{
    auto* projectCheckEncoder = m_pTerminal ? dynamic_cast<TOGrTrend*>(m_pTerminal->GetGrTrendEncoder()) : nullptr;
    const int limit = projectCheckEncoder ? projectCheckEncoder->GetMaxTrendCount() : 0;
    if (limit <= 0 || !m_pBlockContainer)
        return result;
    int count = 0;
    POSITION p;
    for (DBase* b = m_pBlockContainer->GetFirst(p); b; b = m_pBlockContainer->GetNext(p))
        if (auto* block = dynamic_cast<DGraphicBlock*>(b))
            count += block->CountTrends();
    if (count <= limit)
        return result;
    SetErrorCode(kErrTooManyTrends);
    LogCheckResult(0);
    return 0;
}

int DProject::VerifyJumpTargets(int result, bool verifying)
{
    if (!m_pBlockContainer)
        return result;
    POSITION p;
    for (DBase* b = m_pBlockContainer->GetFirst(p); b && (result || verifying); b = m_pBlockContainer->GetNext(p)) {
        auto* block = dynamic_cast<DBlock*>(b);
        if (!block)
            continue;
        std::vector<DBase*> objects;
        block->CollectChildren(objects); // objects inside groups too
        for (DBase* object : objects) {
            if (!result && !verifying)
                break;
            const int kind = object->GetTypeId();
            DDataField* field = kind == kGrJump || kind == kTxJump ? object->FindField("BlockNo") : nullptr;
            if (!field)
                continue;
            const int target = std::atoi(field->GetText());
            // 994 and 995 are the terminal's own screens.
            if (target < 0 || target == 994 || target == 995 || m_pBlockContainer->FindBlock(unsigned(target)))
                continue;
            result = 0;
            SetErrorCode(kErrUndefinedBlock);
            if (verifying)
                AddVerifyError(static_cast<DBase*>(block)->GetTypeName(), object);
        }
    }
    return result;
}

int DProject::VerifyCompoundIO(int result, bool verifying)
{
    for (int slot : {1, 2}) {
        PLCDriver* driver = GetDriver(slot);
        if (!driver || !lowWord(driver->NeedsCompoundValidate()))
            continue;
        driver->CompoundClear();
        IORefRange range;
        AddIOReferences(&range);
        // The driver hands back the number of each (object, field) pair
        // it was given; the second value is the field's number within its
        // object.
        std::vector<std::pair<DBase*, DIOValue*>> used;
        for (IORefObject* ref = range.GetFirst(); ref; ref = range.GetNext()) {
            int fieldNo = 0;
            for (DIOValue* field = ref->GetFirstField(); field; field = ref->GetNextField(), ++fieldNo) {
                if (field->IsEmpty() || field->GetDriverSlot() != slot)
                    continue;
                driver->CompoundAddIO(field->GetAddress(), int32_t(used.size()), fieldNo);
                used.emplace_back(ref->GetObject(), field);
            }
        }
        if (!lowWord(driver->CompoundValidate())) {
            const int32_t count = driver->GetNCompoundValidateErrors();
            for (int32_t i = 0; i < count && (result || verifying); ++i) {
                int16_t code = 0;
                CString first, second;
                int32_t objectNo = -1, fieldNo = -1;
                if (!lowWord(driver->GetCompoundValidationError(uint32_t(i), code, first, second, objectNo, fieldNo)))
                    continue;
                result = 0;
                SetErrorText(first);
                DBase* object =
                    objectNo >= 0 && size_t(objectNo) < used.size() ? used[size_t(objectNo)].first : nullptr;
                if (verifying)
                    AddVerifyError(object ? object->GetTypeName() : CString(), object);
            }
        }
        driver->CompoundClear();
    }
    return result;
}

namespace {

// Is the network service of a kind there, and is it enabled? -1 when the
// project has no such service.
int netServiceState(DSetup* setup, int kind)
{
    auto* services = dynamic_cast<DContainer*>(setup->GetMemberOfKind(kKindNetServices));
    if (!services)
        return -1;
    POSITION p;
    for (DBase* service = services->GetFirst(p); service; service = services->GetNext(p)) {
        if (service->GetTypeId() != kind)
            continue;
        auto* enabled = dynamic_cast<DBoolean*>(service->FindField("NetServiceEnabled"));
        return enabled && enabled->GetValue() ? 1 : 0;
    }
    return -1;
}

// A driver that drives a controller: not missing, not the demonstration.
bool isRealDriver(PLCDriver* driver) { return driver && driver->GetFileTitle().CompareNoCase("DRVAM") != 0; }

} // namespace

int DProject::VerifyTSNPStations(int result, bool verifying)
{
    auto* services = m_pSetup ? m_pSetup->GetMemberAs<DSetupNetServices>(DSetup::NETWORK_SERVICES) : nullptr;
    auto* client = services ? dynamic_cast<DSetupNetService*>(services->FindService(kKindNetServiceTSNPClnt)) : nullptr;
    const bool clientOn = client && client->IsEnabled();
    IORefRange range;
    AddIOReferences(&range);
    for (IORefObject* ref = range.GetFirst(); ref && (result || verifying); ref = range.GetNext()) {
        for (DIOValue* field = ref->GetFirstField(); field; field = ref->GetNextField()) {
            if (field->GetAddress().IsEmpty())
                continue;
            CString station;
            if (!SplitStationPrefix(field->GetAddress(), nullptr, &station))
                station = "0";
            // A station must name one of the client's servers (or the
            // terminal's own connection) once the client runs or the
            // address names one.
            if ((!clientOn && std::atoi(station) == 0) || std::strcmp(station, "0") == 0 ||
                IsValidTSNPStationText(station, field->GetDriverSlot()))
                continue;
            result = 0;
            SetErrorText(LoadResString(IDS_INVALID_TSNP_STATION));
            if (verifying)
                AddVerifyError(ref->GetObject()->GetTypeName(), ref->GetObject());
            break;
        }
    }
    return result;
}

int DProject::VerifyPortRules(int result, bool verifying)
{
    auto* selection = m_pSetup ? m_pSetup->GetMemberAs<DPortSel>(DSetup::PORT_SELECTION) : nullptr;
    if (!selection || !selection->IsSupportedByTerminal())
        return result;
    auto fail = [&](unsigned textId, DBase* object) {
        result = 0;
        SetErrorText(LoadResString(textId));
        if (verifying)
            AddVerifyError(selection->GetTypeName(), object);
    };
    // 1. A controller port, unless the terminal is only a TSNP client.
    const int client = netServiceState(m_pSetup.get(), kKindNetServiceTSNPClnt);
    const int server = netServiceState(m_pSetup.get(), kKindNetServiceTSNPSvr);
    if (selection->m_PLCPort.GetPort() == DPortSel::None && selection->m_PLC2Port.GetPort() == DPortSel::None &&
        (client != 1 || server == 1) && (isRealDriver(GetDriver(1)) || isRealDriver(GetDriver(2))))
        fail(IDS_CONTROLLER_PORT_NOT_CONNECTED, selection);
    // 2. A controller on an Ethernet card talks through a TCP/IP
    //    connection on that card.
    if (result || verifying) {
        const int port = selection->m_PLCPort.GetPort();
        if (port >= DPortSel::Ethernet_TP && port <= DPortSel::CFET && port != selection->m_TCPIPConn1Port.GetPort() &&
            port != selection->m_TCPIPConn2Port.GetPort())
            fail(IDS_NO_TCPIP_CONNECTION_ON_CONTROLLER_PORT, selection);
    }
    // 3. The two connectors on two physical connections.
    if (result || verifying) {
        auto* first = m_pSetup->GetMemberAs<DPortConfig>(DSetup::RS232_CONFIG);
        auto* second = m_pSetup->GetMemberAs<DPortConfig>(DSetup::RS422_CONFIG);
        if (first && second && first->m_Connection.IsSupportedByTerminal() &&
            first->m_Connection.GetValue() == second->m_Connection.GetValue())
            fail(IDS_CONNECTORS_ON_ONE_CONNECTION, first);
    }
    return result;
}

int DProject::VerifyDualDrivers(int result, bool verifying)
{
    PLCDriver* second = GetDriver(2);
    if (!second)
        return result;
    auto fail = [&](unsigned textId) {
        result = 0;
        SetErrorText(LoadResString(textId));
        if (verifying)
            AddVerifyError(AnsiToOem(LoadResString(IDS_DRIVER_CONFIGURATION).view()), this);
    };
    PLCDriver* first = GetDriver(1);
    if (!first || int16_t(first->SupportsTerminal("DRIVER 1")) != 1)
        fail(IDS_DRIVER_1_NOT_DUAL);
    if (int16_t(second->SupportsTerminal("DRIVER 2")) != 1)
        fail(IDS_DRIVER_2_NOT_DUAL);
    return result;
}

int DProject::AdjustMultiLanguageTexts()
{
    // Reading the pending text change clears it: the layout runs once per
    // change.
    DSetupMultiLanguage* setup = GetMultiLanguageSetup();
    if (GetShellServices().IsLanguageIndexShown() || !setup || !setup->IsEnabled() || !m_pLangChange ||
        !m_pLangChange->TestAndClear(CLangChange::TEXTS))
        return 0;
    const int blocks = m_pBlockContainer ? m_pBlockContainer->GetCount() : 0;
    const int alarms = m_pAlarmContainer ? m_pAlarmContainer->GetCount() : 0;
    ShellProgress progress((LoadResString(IDS_ADJUSTING_MULTI_LANGUAGE) + "...").c_str(),
                           uint64_t(blocks) + uint64_t(alarms));
    if (m_pBlockContainer) {
        POSITION p;
        for (DBase* b = m_pBlockContainer->GetFirst(p); b; b = m_pBlockContainer->GetNext(p)) {
            if (auto* text = dynamic_cast<DTextBlock*>(b)) {
                text->SortByPosition();
                text->ClearObjectRef();
                text->AdjustAllText(1);
                text->ClearObjectRef();
            } else if (auto* graphic = dynamic_cast<DGraphicBlock*>(b)) {
                graphic->ReapplyFonts();
            }
            progress.Advance(1);
        }
    }
    // The alarms move their overlapping text objects apart.
    if (m_pAlarmContainer) {
        POSITION p;
        for (DBase* child = m_pAlarmContainer->GetFirst(p); child; child = m_pAlarmContainer->GetNext(p)) {
            if (auto* alarm = dynamic_cast<DAlarm*>(child))
                alarm->SeparateTextObjects();
            progress.Advance(1);
        }
    }
    // The glyph store sizes itself again.
    if (m_pUnicodeCharacters)
        m_pUnicodeCharacters->ComputeSize();
    return 1;
}
