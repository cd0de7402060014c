/*
 * Sets defaults for, checks, measures and transfers the network part of a project's setup:
 * services, connections and accounts. The writers fill one TransferMessage field by field and hand
 * it to sendFrame, which waits for the terminal's answer; a result of 0 ends the transfer, with
 * the reason left in the message's state. The readers take one received frame per call and change
 * a project field only when the frame delivers a usable value, counting records they cannot place
 * in m_skippedRecords. The field order in a writer and its reader has to stay the same, because
 * the fields carry no names. The list of mail addresses is the one record spread over several
 * frames, so its reader keeps its position between calls.
 */
#include "encoders/TOSetupNetwork.h"

#include "docmodel/DIOValue.h"
#include "docmodel/ErrorRecord.h"
#include "encoders/EncoderOfClass.h"
#include "platform/base/CLocale.h"
#include "platform/base/CodePage.h"
#include "platform/base/ResourceStrings.h"
#include "project/DMain.h"
#include "project/DPortSel.h"
#include "project/DSetup.h"
#include "project/DSetupNetConnections.h"
#include "project/DSetupNetServices.h"
#include "strings/network.h"
#include "terminals/Terminal.h"
#include "transfer/TransferMessage.h"

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

// Explicit instantiations: the member code of these templates is generated in this translation
// unit for the three element types and for the services record.
template class TOSetupOf<DSetupNetService>;
template class TOSetupOf<DSetupNetConn>;
template class TOSetupOf<DSetupNetAccount>;
template class RecordOf<DSetupNetServices, TOSetupOf<DSetupNetService>>;

namespace {

// Passes the code through and names the field only when there is an error, so a check can be
// wrapped straight into a return statement. On success the caller's offending pointer stays as it
// was, which is why Verify clears it first.
int setupNetworkChecked(int code, DDataField* field, DDataField*& offending)
{
    if (code != 0)
        offending = field;
    return code;
}

// 50 on models with the multi-language setting, else 20.
int textLimit(Terminal* terminal) { return terminal && terminal->GetSetupMultiLanguageEncoder() ? 50 : 20; }

// A character outside 0x20 to 0x7F.
bool hasForeignCharacter(const CString& text)
{
    for (int i = 0; i < text.GetLength(); ++i) {
        // Through unsigned char a byte such as 0xE9 reads as 233 and fails the upper bound,
        // whether or not plain char is signed on the platform.
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c > 0x7F)
            return true;
    }
    // An empty text ends here too, so emptiness has to be judged by the caller.
    return false;
}

// Applies separately to the texts shown before and after the FTP login; exactly 40 characters
// still pass.
constexpr int kLoginTextLimit = 40;
// Counts the characters of all script rows together, without the breaks that JoinScript puts
// between them.
constexpr int kScriptTotal = 200;
// A row must stay below this number: 31 characters pass, 32 are refused.
constexpr int kScriptRowLimit = 32;
// JoinScript and SplitScript must agree on this character, since it is the sole mark of where one
// row ends and the next begins.
constexpr char kScriptRowBreak = '\r';

// The messages and the transfer states shown while they travel.
constexpr int kConnectionsMessage = 45; // "NC"
constexpr int kServicesMessage = 46;    // "NS"
constexpr int kAccountsMessage = 47;    // "NA"
constexpr int kConnectionsState = 24;
constexpr int kServicesState = 25;
constexpr int kAccountsState = 26;

// The TSNP client's servers and the SMTP client's addresses.
constexpr int kListEntries = 16;

// Numbers travel in at most five digits and a sign.
constexpr int kLargestWireNumber = 99999;

// The services that have a record, and its code.
struct ServiceCode {
    int kind;
    const char* code;
};
// Searched in both directions, by kind when writing and by code when reading, and the first match
// wins. A new entry therefore needs a kind and a code that are both unused so far.
constexpr ServiceCode kServiceCodes[] = {{kKindNetServiceAPLTR, "AT"},       {kKindNetServiceTSNPSvr, "BS"},
                                         {kKindNetServiceTSNPClnt, "BC"},    {kKindNetServiceFTPSvr, "FT"},
                                         {kKindNetServiceSMTPClnt, "SC"},    {kKindNetServiceWWWSvr, "WE"},
                                         {kKindNetServiceTerminalCtl, "TC"}, {kKindNetServiceTransparentMode, "TW"}};

// Null tells WriteObject that the kind has no record, and it then passes over the service.
const char* codeOfKind(int kind)
{
    for (const ServiceCode& c : kServiceCodes)
        if (c.kind == kind)
            return c.code;
    return nullptr;
}

// Returns 0 for an unknown code, which ReadObject takes as a sign that the frame may be a mail
// address and not the start of a record.
int kindOfCode(const CString& code)
{
    for (const ServiceCode& c : kServiceCodes)
        if (code == c.code)
            return c.kind;
    return 0;
}

// The frame built so far goes out; the message begins its next frame with
// the next number whatever the answer. 1 when the terminal acknowledged.
int sendFrame(TransferMessage* message, int type)
{
    // Closes the frame from the fields written so far, so all fields of a record must be in place
    // before this call.
    message->BuildFrame();
    // Two things must hold: the exchange itself succeeded, and the command in the frame that came
    // back is an acknowledgement. A reply with another command counts as a failure.
    const bool acknowledged = message->SendAndWait() == TR_ACK && message->ReceivedFrame().GetCommand() == TC_ACK;
    // A requested stop and a failed exchange both return 0; the state is what tells them apart
    // afterwards.
    if (!acknowledged)
        message->m_state = message->m_stopRequested ? TS_ABORTED : TS_ERROR;
    // Taken from the frame just sent before BeginMessage starts a new one, then set again
    // afterwards, so that the numbering continues: after frame 3 comes frame 4.
    const int next = message->SendFrame().frameNumber + 1;
    message->BeginMessage(type);
    message->SetFrameNumber(next);
    return acknowledged ? 1 : 0;
}

// A record that does not fit an empty frame is not sent cut short: the
// transfer fails.
int recordDidNotFit(TransferMessage* message)
{
    // Set here because sendFrame, which otherwise records the failure, is not reached for this
    // record.
    message->m_state = TS_ERROR;
    // The 0 lets the writers return this call directly as their own failure result.
    return 0;
}

// The address travels as text; readIO turns it back with the reverse conversion. The result is
// that of WriteString, so it can be chained with the other field writes.
bool writeIO(TransferMessage* message, const DIOValue& io) { return message->WriteString(IOAddressToText(io).c_str()); }

// Without a delivered text the address in the project stays unchanged.
void readIO(KeepingReader& read, DIOValue& io)
{
    CString text;
    if (read.Text(text)) {
        // AssignText wants a place for its output text; nothing here uses it afterwards.
        CString assigned;
        io.AssignText(assigned, TextToIOAddress(text.c_str()));
    }
}

// The field is set only when the reader delivers a text, so a project value survives a field that
// was not supplied. The flag and number helpers below follow the same rule.
void networkReadText(KeepingReader& read, DString& field)
{
    CString text;
    if (read.Text(text))
        field.SetText(text.c_str());
}

void networkReadFlag(KeepingReader& read, DBoolean& field)
{
    int value = 0;
    if (read.Number(value))
        field.SetValue(value);
}

void readUnsigned(KeepingReader& read, DUnsigned& field)
{
    int value = 0;
    if (read.Number(value))
        field.SetValue(value);
}

// Tells whether the value is among the field's choices, so that a number from the terminal cannot
// select something the project does not know.
bool hasChoice(const DEnumerated& field, int value)
{
    const EnumArray& choices = field.GetEnumArray();
    // Bounded by both counts, so the loop stays inside the array even if the field reports more
    // choices than the array holds.
    for (int i = 0; i < field.GetCount() && i < choices.GetCount(); ++i)
        if (choices.GetItem(i).value == value)
            return true;
    return false;
}

// A code the project has no choice for keeps the value.
void readChoice(KeepingReader& read, DEnumerated& field)
{
    int value = 0;
    if (read.Number(value) && hasChoice(field, value))
        field.SetValue(value);
}

// Measures the text form of any field; the GetSize methods add these lengths up.
int textLength(const DDataField& field) { return field.GetText().GetLength(); }

} // namespace

// ===== network services

int TOSetupNetService::IsServiceSupported(int kind)
{
    // The basic set of four. The model classes further down add their own kinds and fall back on
    // this answer for the rest.
    return kind == kKindNetServiceAPLTR || kind == kKindNetServiceTSNPSvr || kind == kKindNetServiceTSNPClnt ||
                   kind == kKindNetServiceTerminalCtl
               ? 1
               : 0;
}

// The base answer is yes; TOSetupNetService_K900_500 answers no.
int TOSetupNetService::IsServerClockSyncApplicable(const DDataField*) { return 1; }

// The clock server is a position in the client's list of 16 servers, so 1 to 16 pass, 0 is too
// small and 17 too large.
int TOSetupNetService::CheckClockServer(const DUnsigned& server)
{
    return server.GetValue() == 0 ? kErrValueTooSmall : server.GetValue() > 16 ? kErrValueTooLarge : 0;
}

// Accepts any address here. Verify calls it for the entries that are filled in, and a non-zero
// code would be reported on that entry.
int TOSetupNetService::CheckServerAddress(const DDataField&) { return 0; }

// Accepts 1 to 20, the same upper bound that GetMaxClients returns; the two numbers have to be
// changed together.
int TOSetupNetService::CheckMaxClients(const DUnsigned& clients)
{
    return clients.GetValue() == 0 ? kErrValueTooSmall : clients.GetValue() > 20 ? kErrValueTooLarge : 0;
}

// Accepts 1 to 9999; 10000 is already too large. The default ports set below all lie inside this
// range.
int TOSetupNetService::CheckPort(const DUnsigned& port)
{
    return port.GetValue() == 0 ? kErrValueTooSmall : port.GetValue() >= 10000 ? kErrValueTooLarge : 0;
}

// The data and control registers of server and client share one rule, that of ValidateWordIO,
// whose code is passed on unchanged.
int TOSetupNetService::CheckServerDataReg(const DIOValue& io) { return ValidateWordIO(io); }

int TOSetupNetService::CheckClientDataReg(const DIOValue& io) { return ValidateWordIO(io); }

int TOSetupNetService::CheckClientCtrlReg(const DIOValue& io) { return ValidateWordIO(io); }

int TOSetupNetService::GetMaxClients() { return 20; }

void TOSetupNetService::SetObjectDefaults(DSetupNetService& service)
{
    // Enabled state and port exist in all services, so both are set in one step; the cases then
    // add the fields of their own kind.
    auto set = [&](int enabled, int port) {
        service.m_Enabled.SetValue(enabled);
        service.m_Port.SetValue(port);
    };
    // The type id decides which class the static casts below assume, so a case must cast to the
    // class that belongs to its kind.
    switch (service.GetTypeId()) {
    case kKindNetServiceAPLTR:
        set(1, 6000);
        break;
    case kKindNetServiceTSNPSvr: {
        auto* server = static_cast<DSetupNetServiceTSNPServer*>(&service);
        set(0, 6002);
        // With a limit of 20 the default is 8; a limit below 8 would take its place, so the
        // default cannot exceed what is allowed.
        server->m_MaxClients.SetValue(std::min(GetMaxClients(), 8));
        server->m_ClockSync.SetValue(1);
        break;
    }
    case kKindNetServiceTSNPClnt: {
        auto* client = static_cast<DSetupNetServiceTSNPClient*>(&service);
        set(0, 6002);
        client->m_ClockSync.SetValue(1);
        // Points at the first entry of the server list, the lowest number CheckClockServer
        // accepts.
        client->m_ClockServer.SetValue(1);
        break;
    }
    case kKindNetServiceTerminalCtl:
        set(1, 6001);
        static_cast<DSetupNetServiceTermCtrl*>(&service)->m_RequestAuthentication.SetValue(0);
        break;
    case kKindNetServiceTransparentMode:
        set(0, 6004);
        static_cast<DSetupNetServiceTranspMode*>(&service)->m_Protocol.SetValue(DSetupNetServiceTranspMode::TCP);
        break;
    case kKindNetServiceFTPSvr: {
        auto* ftp = static_cast<DSetupNetServiceFTPServer*>(&service);
        set(0, 21);
        ftp->m_DataPort.SetValue(20);
        ftp->m_RequestLogin.SetValue(0);
        ftp->m_ConnectionTimeOut.SetValue(10);
        break;
    }
    case kKindNetServiceSMTPClnt:
        set(0, 25);
        // Connections count from 1 in the project; WriteService sends the number less one.
        static_cast<DSetupNetServiceSMTPClient*>(&service)->m_Connection.SetValue(1);
        break;
    case kKindNetServiceWWWSvr:
        set(0, 80);
        break;
    // A kind without a case keeps the values it already has.
    default:
        break;
    }
}

// Checks one service and stops at the first error, returning its code and the field to point at; 0
// means nothing was found.
int TOSetupNetService::Verify(DBase* object, DDataField*& offending)
{
    // Cleared before any return, so a caller never sees a field left over from an earlier check.
    offending = nullptr;
    auto* service = dynamic_cast<DSetupNetService*>(object);
    // An object of another class, or a service that is switched off, passes without further
    // checks, so a disabled service may hold unfinished settings.
    if (!service || !service->IsEnabled())
        return 0;
    // Common to all kinds and therefore done before the switch; an error here hides later ones
    // until the port is corrected.
    if (const int code = CheckPort(service->m_Port))
        return setupNetworkChecked(code, &service->m_Port, offending);
    switch (service->GetTypeId()) {
    case kKindNetServiceTSNPSvr: {
        auto* server = static_cast<DSetupNetServiceTSNPServer*>(service);
        return setupNetworkChecked(CheckServerDataReg(server->m_DataRegIO), &server->m_DataRegIO, offending);
    }
    case kKindNetServiceTSNPClnt: {
        auto* client = static_cast<DSetupNetServiceTSNPClient*>(service);
        if (const int code = CheckClientDataReg(client->m_DataRegIO))
            return setupNetworkChecked(code, &client->m_DataRegIO, offending);
        if (const int code = CheckClientCtrlReg(client->m_CtrlRegIO))
            return setupNetworkChecked(code, &client->m_CtrlRegIO, offending);
        // The clock server number matters only while clock synchronisation is on, so a stale
        // number does not block the project otherwise.
        if (client->m_ClockSync.GetValue())
            if (const int code = CheckClockServer(client->m_ClockServer))
                return setupNetworkChecked(code, &client->m_ClockServer, offending);
        // Filled by the loop below and used again for the comparisons further down. Servers are
        // numbered from 1, the array from 0, so server 16 sits at index 15.
        DSetupNetServiceTSNPClient::TSNPServer* entries[16] = {};
        for (int number = 1; number <= kListEntries; ++number) {
            client->GetServer(number, entries[number - 1]);
            if (!entries[number - 1]->GetText().IsEmpty())
                if (const int code = CheckServerAddress(*entries[number - 1]))
                    return setupNetworkChecked(code, entries[number - 1], offending);
        }
        // The terminal's own addresses: those of the connections that are
        // on a port.
        CString own[2];
        // These objects and the port selection may be absent; the own addresses then stay empty
        // and the comparison with them is left out.
        DSetupNetConnections* connections = GetSetupNetConnections();
        DSetup* setup = GetSetup();
        auto* selection = setup ? setup->GetMemberAs<DPortSel>(DSetup::PORT_SELECTION) : nullptr;
        const DPortSel::PortField* ports[2] = {selection ? &selection->m_TCPIPConn1Port : nullptr,
                                               selection ? &selection->m_TCPIPConn2Port : nullptr};
        // Connection 1 belongs to the first port field and connection 2 to the second. A
        // connection whose port is None contributes no address.
        for (int i = 0; i < 2; ++i) {
            DSetupNetConn* connection = connections ? connections->FindConnection(i + 1) : nullptr;
            if (connection && ports[i] && ports[i]->GetPort() != DPortSel::None)
                own[i] = connection->m_TerminalAddress.GetText();
        }
        for (int i = 0; i < 16; ++i) {
            const CString text = entries[i]->GetText();
            if (text.IsEmpty())
                continue;
            // The test for an empty own address comes first in both halves, so a connection
            // without a port or without an address cannot match. The comparison is on the text, so
            // two spellings of one address count as different.
            if ((!own[0].IsEmpty() && text == own[0]) || (!own[1].IsEmpty() && text == own[1]))
                return setupNetworkChecked(kErrServerIsOwnAddress, entries[i], offending);
            // Looks only at later entries, so a pair is met once and the later one is reported: if
            // servers 3 and 7 hold the same text, server 7 is the offending field.
            for (int j = i + 1; j < 16; ++j)
                if (entries[j]->GetText() == text) {
                    // The code kErrOwnText refers to a text set separately, so SetErrorText has to
                    // run before the return.
                    SetErrorText(LoadResString(IDS_DUPLICATE_TSNP_SERVER));
                    return setupNetworkChecked(kErrOwnText, entries[j], offending);
                }
        }
        return 0;
    }
    case kKindNetServiceTransparentMode: {
        DSetup* setup = GetSetup();
        auto* selection = setup ? setup->GetMemberAs<DPortSel>(DSetup::PORT_SELECTION) : nullptr;
        // Transparent mode needs a port selection in which it shares the TCP/IP port. A missing
        // setup or selection gives the same error, reported on the Enabled field.
        if (!selection || !selection->TranspModeSharesTCPIPPort()) {
            SetErrorText(LoadResString(IDS_TRANSPARENT_SERVICE_NEEDS_TCPIP));
            return setupNetworkChecked(kErrOwnText, &service->m_Enabled, offending);
        }
        return 0;
    }
    case kKindNetServiceFTPSvr: {
        auto* ftp = static_cast<DSetupNetServiceFTPServer*>(service);
        // Either text above 40 characters is reported on the service's Enabled field.
        if (ftp->m_PreLoginText.GetString().GetLength() > kLoginTextLimit ||
            ftp->m_PostLoginText.GetString().GetLength() > kLoginTextLimit)
            return setupNetworkChecked(kErrStringTooLong, &service->m_Enabled, offending);
        // The time-out travels in five digits and a sign.
        const int timeOut = ftp->m_ConnectionTimeOut.GetValue();
        // 99999 and -99999 pass, 100000 is too large and -100000 too small.
        if (timeOut > kLargestWireNumber || timeOut < -kLargestWireNumber)
            return setupNetworkChecked(timeOut > 0 ? kErrValueTooLarge : kErrValueTooSmall, &ftp->m_ConnectionTimeOut,
                                       offending);
        return 0;
    }
    // For the remaining kinds the port check above was the whole test.
    default:
        return 0;
    }
}

// Sends the service frame built so far and opens the next one of the same message type.
int TOSetupNetService::Flush(TransferMessage* message) { return sendFrame(message, kServicesMessage); }

// UDP travels as 0 and any other value as 1.
int TOSetupNetService::ProtocolCode(const DEnumerated& protocol)
{
    return protocol.GetValue() != DSetupNetServiceTranspMode::UDP ? 1 : 0;
}

// The reverse of ProtocolCode, tolerant on the way in: 0 gives UDP, any other number TCP. It
// reports success for every code.
int TOSetupNetService::ProtocolFromCode(int code, DEnumerated& protocol)
{
    protocol.SetValue(code != 0 ? DSetupNetServiceTranspMode::TCP : DSetupNetServiceTranspMode::UDP);
    return 1;
}

int TOSetupNetService::WriteObject(TransferMessage* message, DSetupNetServices& services)
{
    // Opens the first frame; afterwards Flush opens the next one after each send, so WriteService
    // can start writing at once.
    message->BeginMessage(kServicesMessage);
    message->m_state = kServicesState;
    POSITION p = nullptr;
    for (DBase* child = services.GetFirst(p); child; child = services.GetNext(p)) {
        auto* service = dynamic_cast<DSetupNetService*>(child);
        const char* code = service ? codeOfKind(service->GetTypeId()) : nullptr;
        // Services without a code or not supported by this model are left out and do not fail the
        // transfer.
        if (!code || !IsServiceSupported(service->GetTypeId()))
            continue;
        if (!WriteService(message, service, code))
            return 0;
    }
    // Also reached when no service qualified, in which case no frame was sent.
    return 1;
}

// Writes one record and sends it. ReadService takes the fields back in the same order, so a change
// here needs the same change there.
int TOSetupNetService::WriteService(TransferMessage* message, DSetupNetService* service, const char* code)
{
    TransferMessage& m = *message;
    // The code comes first because ReadObject identifies the record by it. The && chain stops at
    // the first field that does not fit, and ok then blocks all later writes.
    bool ok =
        m.WriteString(code) && m.WriteInt(service->m_Enabled.GetValue()) && m.WriteInt(service->m_Port.GetValue());
    switch (service->GetTypeId()) {
    case kKindNetServiceTSNPSvr: {
        auto* server = static_cast<DSetupNetServiceTSNPServer*>(service);
        ok = ok && writeIO(message, server->m_DataRegIO) && m.WriteInt(server->m_ClockSync.GetValue()) &&
             m.WriteInt(server->m_MaxClients.GetValue());
        break;
    }
    case kKindNetServiceTSNPClnt: {
        auto* client = static_cast<DSetupNetServiceTSNPClient*>(service);
        // Sends 16 fields whatever the list holds, with an empty text where there is no entry, so
        // the registers that follow keep their place in the record.
        for (int number = 1; number <= kListEntries && ok; ++number) {
            DSetupNetServiceTSNPClient::TSNPServer* entry = nullptr;
            ok = m.WriteString(client->GetServer(number, entry) ? entry->GetText().c_str() : "");
        }
        ok = ok && writeIO(message, client->m_DataRegIO) && writeIO(message, client->m_CtrlRegIO) &&
             m.WriteInt(client->m_ClockSync.GetValue()) && m.WriteInt(client->m_ClockServer.GetValue());
        break;
    }
    case kKindNetServiceTerminalCtl:
        ok = ok && m.WriteInt(static_cast<DSetupNetServiceTermCtrl*>(service)->m_RequestAuthentication.GetValue());
        break;
    case kKindNetServiceTransparentMode:
        ok = ok && m.WriteInt(ProtocolCode(static_cast<DSetupNetServiceTranspMode*>(service)->m_Protocol));
        break;
    case kKindNetServiceFTPSvr: {
        auto* ftp = static_cast<DSetupNetServiceFTPServer*>(service);
        ok = ok && m.WriteInt(ftp->m_DataPort.GetValue()) && m.WriteString(ftp->m_PreLoginText.GetText().c_str()) &&
             m.WriteString(ftp->m_PostLoginText.GetText().c_str()) && m.WriteInt(ftp->m_RequestLogin.GetValue()) &&
             m.WriteInt(ftp->m_ConnectionTimeOut.GetValue());
        break;
    }
    case kKindNetServiceSMTPClnt: {
        // The settings, then each address in a frame of its own; the last
        // one closes the list.
        auto* smtp = static_cast<DSetupNetServiceSMTPClient*>(service);
        // The connection is sent one lower than the project keeps it, as text: connection 1 goes
        // out as "0". The start mark announces the address list and ends the settings frame.
        ok = ok && m.WriteString(smtp->m_MailServer.GetText().c_str()) &&
             m.WriteString(smtp->m_MyDomainName.GetText().c_str()) &&
             m.WriteString(smtp->m_MyEmailAddress.GetText().c_str()) &&
             m.WriteString(CFormat("%d", smtp->m_Connection.GetValue() - 1).c_str()) && m.WriteStartMark();
        if (!ok)
            return recordDidNotFit(message);
        // From here on the settings are with the terminal, so a failure among the addresses leaves
        // the record partly sent.
        if (!Flush(message))
            return 0;
        // A mail record takes 17 frames in all, one for the settings and one for each of the 16
        // addresses, including the empty ones.
        for (int number = 1; number <= kListEntries; ++number) {
            DSetupNetServiceSMTPClient::EmailAddressField* entry = nullptr;
            // Converted to the OEM code page for the wire; ReadObject converts it back. A missing
            // entry is sent as an empty text to keep the numbering of the later ones.
            const CString address = smtp->GetAddress(number, entry) ? AnsiToOem(entry->GetText().view()) : CString();
            // The end mark must share the frame of address 16, so it is written before that frame
            // is flushed.
            if (!m.WriteString(address.c_str()) || (number == kListEntries && !m.WriteEndMark()))
                return recordDidNotFit(message);
            if (!Flush(message))
                return 0;
        }
        // Returns here because the last address has already been sent; the common Flush below
        // would send one more frame.
        return 1;
    }
    case kKindNetServiceWWWSvr:
        ok = ok && m.WriteString(static_cast<DSetupNetServiceWWWServer*>(service)->m_UserName.GetText().c_str());
        break;
    default:
        break;
    }
    // One decision for all kinds that fit in a single frame: either the whole record is sent or
    // none of it.
    if (!ok)
        return recordDidNotFit(message);
    return Flush(message);
}

// Handles one received frame, which is either the start of a service record or one address of the
// list opened by an earlier frame.
int TOSetupNetService::ReadObject(TransferMessage* message, DSetupNetServices& services)
{
    message->m_state = kServicesState;
    CString first;
    const bool read = message->ReadString(first);
    // A failed read is treated like an unknown code, so it too goes on to the address part.
    if (const int kind = read ? kindOfCode(first) : 0) {
        // A record closes the address list of the one before it.
        message->m_currentObject = nullptr;
        // A known code whose service the project lacks is counted as skipped, and the 1 returned
        // lets the transfer go on.
        if (auto* service = dynamic_cast<DSetupNetService*>(services.FindService(kind)))
            ReadService(message, service);
        else
            ++message->m_skippedRecords;
        return 1;
    }
    // An address is accepted only while the message still names the mail service as its current
    // object, which ReadService arranges after the start mark. Any other unknown frame is skipped.
    DBase* smtp = services.FindService(kKindNetServiceSMTPClnt);
    if (!smtp || message->m_currentObject != smtp) {
        ++message->m_skippedRecords;
        return 1;
    }
    // Raised before use, so the first address after the reset to 0 is number 1. Empty addresses
    // count as well, which keeps the later ones at their own numbers.
    const int number = ++m_addressCount;
    DSetupNetServiceSMTPClient::EmailAddressField* entry = nullptr;
    // An empty or unread address leaves the entry in the project as it is.
    if (read && !message->LastFieldEmpty() && static_cast<DSetupNetServiceSMTPClient*>(smtp)->GetAddress(number, entry))
        entry->SetText(OemToAnsi(first.view()).c_str());
    // After address 16 the list is closed, so a further frame without a known code is counted as
    // skipped and not stored.
    if (number >= kListEntries)
        message->m_currentObject = nullptr;
    return 1;
}

// Called after the code has been read, so the first field here is the enabled flag.
void TOSetupNetService::ReadService(TransferMessage* message, DSetupNetService* service)
{
    KeepingReader read(message);
    const int kind = service->GetTypeId();
    if (kind == kKindNetServiceAPLTR || kind == kKindNetServiceTerminalCtl) {
        // These two are on unless the terminal says otherwise.
        int32_t enabled = 0;
        // Reads from the message itself because an empty field has a meaning of its own here: it
        // switches the service on. If the read fails, the flag stays unchanged.
        if (message->ReadInt(enabled))
            service->m_Enabled.SetValue(message->LastFieldEmpty() ? 1 : enabled);
    } else {
        networkReadFlag(read, service->m_Enabled);
    }
    readUnsigned(read, service->m_Port);
    switch (kind) {
    case kKindNetServiceTSNPSvr: {
        auto* server = static_cast<DSetupNetServiceTSNPServer*>(service);
        readIO(read, server->m_DataRegIO);
        networkReadFlag(read, server->m_ClockSync);
        readUnsigned(read, server->m_MaxClients);
        break;
    }
    case kKindNetServiceTSNPClnt: {
        auto* client = static_cast<DSetupNetServiceTSNPClient*>(service);
        for (int number = 1; number <= kListEntries; ++number) {
            DSetupNetServiceTSNPClient::TSNPServer* entry = nullptr;
            CString text;
            // The field is read first and the entry looked up second; the other way round a
            // missing entry would leave its field unread and shift all that follow.
            if (read.Text(text) && client->GetServer(number, entry))
                entry->SetText(text.c_str());
        }
        readIO(read, client->m_DataRegIO);
        readIO(read, client->m_CtrlRegIO);
        networkReadFlag(read, client->m_ClockSync);
        readUnsigned(read, client->m_ClockServer);
        break;
    }
    case kKindNetServiceTerminalCtl:
        networkReadFlag(read, static_cast<DSetupNetServiceTermCtrl*>(service)->m_RequestAuthentication);
        break;
    case kKindNetServiceTransparentMode: {
        int code = 0;
        // Without a delivered number the protocol is left alone; otherwise the missing field could
        // be mistaken for code 0, which means UDP.
        if (read.Number(code))
            ProtocolFromCode(code, static_cast<DSetupNetServiceTranspMode*>(service)->m_Protocol);
        break;
    }
    case kKindNetServiceFTPSvr: {
        auto* ftp = static_cast<DSetupNetServiceFTPServer*>(service);
        readUnsigned(read, ftp->m_DataPort);
        networkReadText(read, ftp->m_PreLoginText);
        networkReadText(read, ftp->m_PostLoginText);
        networkReadFlag(read, ftp->m_RequestLogin);
        int timeOut = 0;
        if (read.Number(timeOut))
            ftp->m_ConnectionTimeOut.SetValue(timeOut);
        break;
    }
    case kKindNetServiceSMTPClnt: {
        auto* smtp = static_cast<DSetupNetServiceSMTPClient*>(service);
        networkReadText(read, smtp->m_MailServer);
        networkReadText(read, smtp->m_MyDomainName);
        networkReadText(read, smtp->m_MyEmailAddress);
        int connection = 0;
        // Undoes the shift made in WriteService: 0 on the wire is connection 1. The shifted number
        // must be one of the field's choices, else the old one remains.
        if (read.Number(connection) && hasChoice(smtp->m_Connection, connection + 1))
            smtp->m_Connection.SetValue(connection + 1);
        // The addresses follow in the next frames.
        if (message->SkipToStartMark()) {
            // Opens the address list for the next calls of ReadObject. The current object lives in
            // the message and the count in this encoder, so both must last from one frame to the
            // next.
            message->m_currentObject = smtp;
            m_addressCount = 0;
        }
        break;
    }
    case kKindNetServiceWWWSvr:
        networkReadText(read, static_cast<DSetupNetServiceWWWServer*>(service)->m_UserName);
        break;
    default:
        break;
    }
}

// Adds up the space a service takes, from fixed amounts by kind, the lengths of its texts and the
// terminal's overheads.
int TOSetupNetService::GetSize(const DBase* object)
{
    Terminal* t = GetTerminal();
    // Without a terminal the overheads, and below the size of an I/O reference, count as 0.
    const int overheads = t ? t->GetObjectOverheadA() + t->GetObjectOverheadB() : 0;
    auto* service = dynamic_cast<const DSetupNetService*>(object);
    if (!service)
        return 1 + overheads;
    const int io = t ? t->GetIORefSize() : 0;
    // Stays in force for a kind without a case below, such as kKindNetServiceAPLTR.
    int size = 4;
    switch (service->GetTypeId()) {
    case kKindNetServiceTSNPSvr:
        size = io + 4;
        break;
    case kKindNetServiceTSNPClnt: {
        // The const is cast away to call GetServer; the entries are only measured.
        auto* client = const_cast<DSetupNetServiceTSNPClient*>(static_cast<const DSetupNetServiceTSNPClient*>(service));
        // Each of the 16 entries adds its text and 2 more. With an I/O reference size of 4 and an
        // empty list this gives 4 + 8 + 32 = 44 before the overheads.
        size = 4 + 2 * io;
        for (int number = 1; number <= kListEntries; ++number) {
            DSetupNetServiceTSNPClient::TSNPServer* entry = nullptr;
            size += (client->GetServer(number, entry) ? textLength(*entry) : 0) + 2;
        }
        break;
    }
    case kKindNetServiceTerminalCtl:
    case kKindNetServiceTransparentMode:
        size = 5;
        break;
    case kKindNetServiceFTPSvr: {
        auto* ftp = static_cast<const DSetupNetServiceFTPServer*>(service);
        // Texts of 5 and 7 characters give 5 + 7 + 11 = 23.
        size = textLength(ftp->m_PreLoginText) + textLength(ftp->m_PostLoginText) + 11;
        break;
    }
    case kKindNetServiceSMTPClnt: {
        auto* smtp = const_cast<DSetupNetServiceSMTPClient*>(static_cast<const DSetupNetServiceSMTPClient*>(service));
        // The mail server's length counts twice. With all texts empty the result is 9, and the 16
        // empty addresses below bring it to 25.
        size = 2 * textLength(smtp->m_MailServer) + textLength(smtp->m_MyDomainName) +
               textLength(smtp->m_MyEmailAddress) + 9;
        for (int number = 1; number <= kListEntries; ++number) {
            DSetupNetServiceSMTPClient::EmailAddressField* entry = nullptr;
            size += (smtp->GetAddress(number, entry) ? textLength(*entry) : 0) + 1;
        }
        break;
    }
    case kKindNetServiceWWWSvr:
        size = textLength(static_cast<const DSetupNetServiceWWWServer*>(service)->m_UserName) + 5;
        break;
    default:
        break;
    }
    return size + overheads;
}

// Adds four kinds to the basic set and leaves the rest to the base class.
int TOSetupNetService_K900_500::IsServiceSupported(int kind)
{
    return kind == kKindNetServiceTransparentMode || kind == kKindNetServiceFTPSvr || kind == kKindNetServiceSMTPClnt ||
                   kind == kKindNetServiceWWWSvr
               ? 1
               : TOSetupNetService::IsServiceSupported(kind);
}

int TOSetupNetService_K900_500::IsServerClockSyncApplicable(const DDataField*) { return 0; }

// Adds only transparent mode to the basic set.
int TOSetupNetService_K150ET::IsServiceSupported(int kind)
{
    return kind == kKindNetServiceTransparentMode ? 1 : TOSetupNetService::IsServiceSupported(kind);
}

// ===== connections

int TOSetupNetConnection::GetMaxTextLength() { return textLimit(GetTerminal()); }

// Checks the length alone; the limit itself passes, so with a limit of 20 a password of 21
// characters is refused. The account checks further down also look at the characters.
int TOSetupNetConnection::CheckPassword(const DString& password)
{
    return password.GetString().GetLength() > GetMaxTextLength() ? kErrStringTooLong : 0;
}

int TOSetupNetConnection::CheckUserName(const DString& name)
{
    return name.GetString().GetLength() > GetMaxTextLength() ? kErrStringTooLong : 0;
}

// The two signals and connecting at boot are not applicable at this level. VerifyObject then skips
// the signal checks and GetSize leaves out their space, while WriteAll still sends the fields.
int TOSetupNetConnection::IsConnectSignalApplicable(const DDataField*) { return 0; }

int TOSetupNetConnection::IsConnectedSignalApplicable(const DDataField*) { return 0; }

int TOSetupNetConnection::IsConnectAtBootApplicable(const DDataField*) { return 0; }

// Reached from VerifyObject only where the matching signal is applicable.
int TOSetupNetConnection::CheckConnectSignal(const DIOValue&) { return 0; }

int TOSetupNetConnection::CheckConnectedSignal(const DIOValue&) { return 0; }

// Pairs each signal field's class with its own question, so the answer comes from the same methods
// that VerifyObject and GetSize ask.
int TOSetupNetConnection::IsFieldApplicable(const DDataField* field)
{
    return AnswerForField(
        field, {{&IsFieldOf<DSetupNetConn::ConnectSignal>, [&] { return IsConnectSignalApplicable(field); }},
                {&IsFieldOf<DSetupNetConn::ConnectedSignal>, [&] { return IsConnectedSignalApplicable(field); }}});
}

// Gives the text limit for user name and password and 0 for any other field.
int TOSetupNetConnection::GetMaxLength(const DDataField* field)
{
    return dynamic_cast<const DSetupNetConn::UserName*>(field) || dynamic_cast<const DSetupNetConn::Password*>(field)
               ? GetMaxTextLength()
               : 0;
}

int TOSetupNetConnection::VerifyObject(DSetupNetConn& connection, DDataField*& offending)
{
    int total = 0;
    bool rowTooLong = false;
    for (const DSetupNetConn::LogonScriptRow& row : connection.m_LogonScript) {
        total += row.GetString().GetLength();
        rowTooLong = rowTooLong || row.GetString().GetLength() >= kScriptRowLimit;
    }
    // Whichever row is at fault, the error is reported on the first one. With rows of 31
    // characters, six make 186 and pass, while a seventh brings 217 and exceeds the total.
    if (total > kScriptTotal || rowTooLong)
        return setupNetworkChecked(kErrStringTooLong, &connection.m_LogonScript[0], offending);
    if (IsConnectSignalApplicable(&connection.m_ConnectSignal))
        if (const int code = CheckConnectSignal(connection.m_ConnectSignal))
            return setupNetworkChecked(code, &connection.m_ConnectSignal, offending);
    if (IsConnectedSignalApplicable(&connection.m_ConnectedSignal))
        if (const int code = CheckConnectedSignal(connection.m_ConnectedSignal))
            return setupNetworkChecked(code, &connection.m_ConnectedSignal, offending);
    return setupNetworkChecked(CheckUserName(connection.m_UserName), &connection.m_UserName, offending);
}

// GetSize compares a connection with these values and charges little or nothing for a match, so
// changing a default here also changes the calculated sizes.
void TOSetupNetConnection::SetObjectDefaults(DSetupNetConn& c)
{
    c.m_TerminalAddress.SetText("192.168.1.1");
    c.m_SubnetMask.SetText("255.255.255.0");
    // All five are text fields that start out as the unset address, so they are handled together
    // through their common base class.
    for (DString* zero : std::initializer_list<DString*>{&c.m_Gateway, &c.m_DNS1, &c.m_DNS2,
                                                         &c.m_RequestedRemoteAddress, &c.m_RequestedLocalAddress})
        zero->SetText("0.0.0.0");
    c.m_OldRequestedRemoteAddress.SetText("192.168.98.2");
    c.m_OldRequestedLocalAddress.SetText("192.168.98.1");
    c.m_UseLogonScript.SetValue(0);
    c.m_ConnectAtBoot.SetValue(1);
    c.m_ModemEnabled.SetValue(0);
    c.m_ConfigurationType.SetValue(0);
    c.m_SerialProtocol.SetValue(0);
    c.m_ActAsServer.SetValue(0);
    c.m_RequestRemoteAddress.SetValue(1);
    c.m_RequestLocalAddress.SetValue(1);
    c.m_Security.SetValue(DSetupNetConn::PAP);
    c.m_UseVJCompression.SetValue(1);
    c.m_UseRemoteAsGW.SetValue(0);
}

// Packs the script rows into the one text field the record has for them; SplitScript undoes it.
CString TOSetupNetConnection::JoinScript(const DSetupNetConn& connection)
{
    // Without this test a script of empty rows would come out as a run of breaks, and GetSize
    // would charge for it.
    bool empty = true;
    for (const DSetupNetConn::LogonScriptRow& row : connection.m_LogonScript)
        empty = empty && row.GetString().IsEmpty();
    if (empty)
        return CString();
    // Every row after the first starts with a break, so leading empty rows
    // keep their places.
    CString script = connection.m_LogonScript[0].GetString();
    // Empty rows add their break as well. An empty first row followed by "ATZ" starts with a
    // break, then ATZ, so SplitScript puts ATZ back in row 2.
    for (int i = 1; i < DSetupNetConn::kScriptRows; ++i) {
        script += kScriptRowBreak;
        script += connection.m_LogonScript[i].GetString();
    }
    return script;
}

void TOSetupNetConnection::SplitScript(const CString& script, DSetupNetConn& connection)
{
    // A view into the caller's script, which must stay alive and unchanged during the loop.
    const std::string_view text = script.view();
    size_t start = 0;
    for (int i = 0; i < DSetupNetConn::kScriptRows; ++i) {
        // Past the end, the remaining rows are cleared so that nothing of the old script survives.
        // The test is > and not >=, because a start equal to the size still stands for one empty
        // row after a final break.
        if (start > text.size()) {
            connection.m_LogonScript[i].SetText("");
            continue;
        }
        // For a, break, break, b the first row ends at 1 and gives a, the second starts and ends
        // at 2 and is empty, the third runs from 3 to 4 and gives b. The next start is 5, beyond
        // the size of 4.
        size_t end = text.find(kScriptRowBreak, start);
        if (end == std::string_view::npos)
            end = text.size();
        // A piece of a view has no terminating zero, so it is copied into a string before c_str is
        // taken.
        connection.m_LogonScript[i].SetText(std::string(text.substr(start, end - start)).c_str());
        start = end + 1;
    }
}

int TOSetupNetConnection::WriteAll(TransferMessage* message, DBase* object)
{
    auto* connections = dynamic_cast<DSetupNetConnections*>(object);
    if (!message || !connections)
        return 0;
    // The loop below counts up from connection 1 and ends at the first number that has no
    // connection.
    message->BeginMessage(kConnectionsMessage);
    message->m_state = kConnectionsState;
    // The frame number tells the terminal the connection, so they go by
    // their numbers whatever their order in the list.
    for (int number = 1; DSetupNetConn* c = connections->FindConnection(number); ++number) {
        TransferMessage& m = *message;
        // The order must match ReadOne field by field. A requested local or remote address is sent
        // empty while its request flag is 0, which keeps its place in the record without passing
        // on an unused address.
        const bool ok =
            m.WriteString(c->m_ConnectionName.GetText().c_str()) &&
            m.WriteString(c->m_TerminalAddress.GetText().c_str()) && m.WriteString(c->m_SubnetMask.GetText().c_str()) &&
            m.WriteString(c->m_DNS1.GetText().c_str()) && m.WriteString(c->m_DNS2.GetText().c_str()) &&
            m.WriteString(c->m_Gateway.GetText().c_str()) && m.WriteInt(c->m_ConfigurationType.GetValue()) &&
            m.WriteInt(c->m_ActAsServer.GetValue()) && m.WriteString(c->m_UserName.GetText().c_str()) &&
            m.WriteString(c->m_Password.GetText().c_str()) && m.WriteInt(c->m_UseLogonScript.GetValue()) &&
            m.WriteString(JoinScript(*c).c_str()) && m.WriteInt(c->m_ModemEnabled.GetValue()) &&
            m.WriteString(c->m_ModemSetupString.GetText().c_str()) &&
            m.WriteString(c->m_ModemTelephoneNumber.GetText().c_str()) && m.WriteInt(c->m_SerialProtocol.GetValue()) &&
            m.WriteInt(c->m_RequestRemoteAddress.GetValue()) && m.WriteInt(c->m_RequestLocalAddress.GetValue()) &&
            m.WriteInt(c->m_Security.GetValue()) && m.WriteInt(c->m_UseVJCompression.GetValue()) &&
            m.WriteString(c->m_RequestLocalAddress.GetValue() ? c->m_RequestedLocalAddress.GetText().c_str() : "") &&
            m.WriteString(c->m_RequestRemoteAddress.GetValue() ? c->m_RequestedRemoteAddress.GetText().c_str() : "") &&
            m.WriteInt(c->m_ModemDisconnectIdle.GetValue()) && m.WriteInt(c->m_ConnectAtBoot.GetValue()) &&
            writeIO(message, c->m_ConnectSignal) && writeIO(message, c->m_ConnectedSignal) &&
            m.WriteInt(c->m_UseRemoteAsGW.GetValue());
        if (!ok)
            return recordDidNotFit(message);
        // The frames already acknowledged stay with the terminal; only the remaining connections
        // are not sent.
        if (!sendFrame(message, kConnectionsMessage))
            return 0;
    }
    return 1;
}

int TOSetupNetConnection::ReadOne(TransferMessage* message, DBase* object)
{
    auto* connections = dynamic_cast<DSetupNetConnections*>(object);
    if (!message || !connections)
        return 0;
    message->m_state = kConnectionsState;
    // Frames count from 0 and connections from 1, so frame 0 fills connection 1 and frame 1 fills
    // connection 2.
    const int number = message->GetFrameNumber() + 1;
    DSetupNetConn* c = connections->FindConnection(number);
    // A connection the project does not have is counted and passed over; no new one is created,
    // and the 1 lets the next frame come.
    if (!c) {
        ++message->m_skippedRecords;
        return 1;
    }
    KeepingReader read(message);
    // Follows the order in WriteAll, where the gateway comes after both DNS addresses.
    for (DString* text : std::initializer_list<DString*>{&c->m_ConnectionName, &c->m_TerminalAddress, &c->m_SubnetMask,
                                                         &c->m_DNS1, &c->m_DNS2, &c->m_Gateway})
        networkReadText(read, *text);
    readChoice(read, c->m_ConfigurationType);
    // Comes from the frame number and not from a field, so no field is consumed here.
    c->m_ConnectionNumber.SetValue(number);
    int server = 0;
    // Takes 0 to 2; another number leaves the setting as it was.
    if (read.Number(server) && server >= 0 && server <= 2)
        c->m_ActAsServer.SetValue(server);
    networkReadText(read, c->m_UserName);
    networkReadText(read, c->m_Password);
    networkReadFlag(read, c->m_UseLogonScript);
    CString script;
    // All rows are replaced together, or none if no script was delivered.
    if (read.Text(script))
        SplitScript(script, *c);
    networkReadFlag(read, c->m_ModemEnabled);
    networkReadText(read, c->m_ModemSetupString);
    networkReadText(read, c->m_ModemTelephoneNumber);
    readChoice(read, c->m_SerialProtocol);
    networkReadFlag(read, c->m_RequestRemoteAddress);
    networkReadFlag(read, c->m_RequestLocalAddress);
    readChoice(read, c->m_Security);
    networkReadFlag(read, c->m_UseVJCompression);
    networkReadText(read, c->m_RequestedLocalAddress);
    networkReadText(read, c->m_RequestedRemoteAddress);
    readUnsigned(read, c->m_ModemDisconnectIdle);
    networkReadFlag(read, c->m_ConnectAtBoot);
    readIO(read, c->m_ConnectSignal);
    readIO(read, c->m_ConnectedSignal);
    networkReadFlag(read, c->m_UseRemoteAsGW);
    return 1;
}

// Charges a connection mainly for what differs from the defaults. A changed terminal address and a
// changed user name of 5 characters give 1 + 5 + 8 + 1 = 15 plus the overheads.
int TOSetupNetConnection::GetSize(const DBase* object)
{
    Terminal* t = GetTerminal();
    const int overheads = t ? t->GetObjectOverheadA() + t->GetObjectOverheadB() : 0;
    auto* c = dynamic_cast<const DSetupNetConn*>(object);
    if (!c)
        return 1 + overheads + 1;
    // A scratch connection holding this encoder's defaults, used only for the comparisons below.
    DSetupNetConn fresh;
    SetDefaults(&fresh);
    auto differs = [](const DDataField& a, const DDataField& b) { return !a.IsEqual(b); };
    using Pair = std::pair<const DDataField*, const DDataField*>;
    // An unchanged name still costs 1; a changed one costs its length and 4.
    int size = differs(c->m_ConnectionName, fresh.m_ConnectionName) ? textLength(c->m_ConnectionName) + 4 : 1;
    const Pair addresses[] = {{&c->m_TerminalAddress, &fresh.m_TerminalAddress},
                              {&c->m_SubnetMask, &fresh.m_SubnetMask},
                              {&c->m_DNS1, &fresh.m_DNS1},
                              {&c->m_DNS2, &fresh.m_DNS2},
                              {&c->m_Gateway, &fresh.m_Gateway},
                              {&c->m_RequestedLocalAddress, &fresh.m_RequestedLocalAddress},
                              {&c->m_RequestedRemoteAddress, &fresh.m_RequestedRemoteAddress}};
    // A changed address costs 5 however long its text is.
    for (const auto& [mine, theirs] : addresses)
        size += differs(*mine, *theirs) ? 5 : 0;
    const Pair small[] = {{&c->m_ConfigurationType, &fresh.m_ConfigurationType},
                          {&c->m_ActAsServer, &fresh.m_ActAsServer},
                          {&c->m_UseLogonScript, &fresh.m_UseLogonScript},
                          {&c->m_ModemEnabled, &fresh.m_ModemEnabled},
                          {&c->m_SerialProtocol, &fresh.m_SerialProtocol},
                          {&c->m_RequestRemoteAddress, &fresh.m_RequestRemoteAddress},
                          {&c->m_RequestLocalAddress, &fresh.m_RequestLocalAddress},
                          {&c->m_Security, &fresh.m_Security},
                          {&c->m_UseVJCompression, &fresh.m_UseVJCompression}};
    for (const auto& [mine, theirs] : small)
        size += differs(*mine, *theirs) ? 2 : 0;
    const Pair texts[] = {{&c->m_UserName, &fresh.m_UserName},
                          {&c->m_Password, &fresh.m_Password},
                          {&c->m_ModemSetupString, &fresh.m_ModemSetupString},
                          {&c->m_ModemTelephoneNumber, &fresh.m_ModemTelephoneNumber}};
    // A changed text costs its length and 3, so one cleared to empty still counts 3 if the default
    // was not empty.
    for (const auto& [mine, theirs] : texts)
        size += differs(*mine, *theirs) ? textLength(*mine) + 3 : 0;
    if (IsConnectAtBootApplicable(&c->m_ConnectAtBoot))
        size += differs(c->m_ConnectAtBoot, fresh.m_ConnectAtBoot) ? 2 : 0;
    size += differs(c->m_UseRemoteAsGW, fresh.m_UseRemoteAsGW) ? 2 : 0;
    const int io = t ? t->GetIORefSize() : 0;
    // The signals cost space only where they are applicable, even if a value is set.
    if (IsConnectSignalApplicable(&c->m_ConnectSignal))
        size += differs(c->m_ConnectSignal, fresh.m_ConnectSignal) ? io + 1 : 0;
    if (IsConnectedSignalApplicable(&c->m_ConnectedSignal))
        size += differs(c->m_ConnectedSignal, fresh.m_ConnectedSignal) ? io + 1 : 0;
    // Measured after joining, so the breaks between rows count as characters; an empty script
    // costs nothing.
    const CString script = JoinScript(*c);
    size += script.IsEmpty() ? 0 : script.GetLength() + 3;
    size += differs(c->m_ModemDisconnectIdle, fresh.m_ModemDisconnectIdle) ? 3 : 0;
    return size + overheads + 1;
}

// ===== accounts

int TOSetupNetAccount::IsAccessRightSupported(int right) { return right == 0 || right == 1 ? 1 : 0; }

int TOSetupNetAccount::GetMaxTextLength() { return textLimit(GetTerminal()); }

// The length is checked before the characters, so a name that fails both tests is reported for its
// length.
int TOSetupNetAccount::CheckUsername(const DString& name)
{
    const CString& text = name.GetString();
    if (const int code = CheckNameLength(text, GetMaxTextLength()))
        return code;
    return hasForeignCharacter(text) ? kErrInvalidCharacter : 0;
}

// An empty password passes, since it is within the limit and holds no character to object to.
int TOSetupNetAccount::CheckPassword(const DString& password)
{
    const CString& text = password.GetString();
    if (text.GetLength() > GetMaxTextLength())
        return kErrStringTooLong;
    return hasForeignCharacter(text) ? kErrInvalidCharacter : 0;
}

// Only the access rights depend on the model; every other field of an account is applicable.
int TOSetupNetAccount::IsFieldApplicable(const DDataField* field)
{
    auto* right = dynamic_cast<const DSetupNetAccount::Accessright*>(field);
    return right ? IsAccessRightSupported(right->right) : 1;
}

int TOSetupNetAccount::GetMaxLength(const DDataField* field)
{
    return dynamic_cast<const DSetupNetAccount::Username*>(field) ||
                   dynamic_cast<const DSetupNetAccount::Password*>(field)
               ? GetMaxTextLength()
               : 0;
}

// The user name goes first, so when both are wrong the password error shows once the name has been
// corrected.
int TOSetupNetAccount::VerifyObject(DSetupNetAccount& account, DDataField*& offending)
{
    if (const int code = CheckUsername(account.m_Username))
        return setupNetworkChecked(code, &account.m_Username, offending);
    return setupNetworkChecked(CheckPassword(account.m_Password), &account.m_Password, offending);
}

void TOSetupNetAccount::SetObjectDefaults(DSetupNetAccount& account)
{
    // Rights 0 and 1 start switched on, the others off. ReadOne relies on this for rights it does
    // not take from the terminal.
    for (int right = 0; right < DSetupNetAccount::kRights; ++right)
        account.SetAccessRight(right, right < 2 ? 1 : 0);
}

int TOSetupNetAccount::WriteAll(TransferMessage* message, DBase* object)
{
    auto* accounts = dynamic_cast<DSetupNetAccounts*>(object);
    if (!message || !accounts)
        return 0;
    message->BeginMessage(kAccountsMessage);
    message->m_state = kAccountsState;
    POSITION p = nullptr;
    for (DBase* child = accounts->GetFirst(p); child; child = accounts->GetNext(p)) {
        auto* account = dynamic_cast<DSetupNetAccount*>(child);
        if (!account)
            continue;
        // Bit n stands for right n: rights 0 and 1 together give 3, right 1 alone gives 2. A right
        // this model does not support stays 0 in the mask even if the project has it set.
        unsigned mask = 0;
        for (int right = 0; right < DSetupNetAccount::kRights; ++right)
            if (IsAccessRightSupported(right) && account->m_Rights[right].GetValue())
                mask |= 1u << right;
        // The password travels as the terminal keeps it.
        if (!message->WriteString(account->m_Username.GetText().c_str()) ||
            !message->WriteString(account->m_Password.GetText().c_str()) || !message->WriteUInt(mask))
            return recordDidNotFit(message);
        if (!sendFrame(message, kAccountsMessage))
            return 0;
    }
    // An empty list also ends here, without a frame having been sent.
    return 1;
}

int TOSetupNetAccount::ReadOne(TransferMessage* message, DBase* object)
{
    auto* accounts = dynamic_cast<DSetupNetAccounts*>(object);
    if (!message || !accounts)
        return 0;
    message->m_state = kAccountsState;
    KeepingReader read(message);
    CString name;
    // A record without a user name is counted as skipped, and no account is created for it.
    if (!read.Text(name)) {
        ++message->m_skippedRecords;
        return 1;
    }
    // Held by the unique_ptr until the list has taken it, so an early return deletes the account.
    auto account = std::make_unique<DSetupNetAccount>();
    // Must come before the fields are read, as a field that is not supplied then keeps its
    // default.
    SetDefaults(account.get());
    account->m_Username.SetText(name.c_str());
    networkReadText(read, account->m_Password);
    int mask = 0;
    // Without a mask the default rights stay. With a mask of 2, right 0 gets (2 >> 0) & 1 = 0 and
    // right 1 gets (2 >> 1) & 1 = 1; unsupported rights are not touched.
    if (read.Number(mask))
        for (int right = 0; right < DSetupNetAccount::kRights; ++right)
            if (IsAccessRightSupported(right))
                account->SetAccessRight(right, (mask >> right) & 1);
    // If the list refuses the account, the transfer fails and the unique_ptr deletes it.
    if (!accounts->AddTail(account.get()))
        return 0;
    // The account now belongs to the list; without the release it would be deleted at the end of
    // this method while still in the list.
    account.release();
    return 1;
}

int TOSetupNetAccount::GetSize(const DBase* object)
{
    Terminal* t = GetTerminal();
    const int overheads = t ? t->GetObjectOverheadA() + t->GetObjectOverheadB() : 0;
    auto* account = dynamic_cast<const DSetupNetAccount*>(object);
    if (!account)
        return 1 + overheads;
    // A name of 5 and a password of 6 characters give 5 + 6 + 7 = 18 before the overheads.
    return textLength(account->m_Username) + textLength(account->m_Password) + 7 + overheads;
}
