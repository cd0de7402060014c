#include "encoders/TOSetupNetwork.h"

#include "docmodel/DIOValue.h"
#include "docmodel/ErrorRecord.h"
#include "platform/base/ResourceStrings.h"
#include "project/DMain.h"
#include "project/DPortSel.h"
#include "project/DSetup.h"
#include "project/DSetupNetConnections.h"
#include "project/DSetupNetServices.h"
#include "strings/network.h"
#include "terminals/Terminal.h"

#include <algorithm>
#include <initializer_list>

namespace {

int checked(int code, DDataField* field, DDataField*& offending)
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
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c > 0x7F)
            return true;
    }
    return false;
}

constexpr int kLoginTextLimit = 40;
constexpr int kScriptTotal = 200;
constexpr int kScriptRowLimit = 32;

} // namespace

// ===== network services

int TOSetupNetService::IsServiceSupported(int kind)
{
    return kind == kKindNetServiceAPLTR || kind == kKindNetServiceTSNPSvr || kind == kKindNetServiceTSNPClnt ||
                   kind == kKindNetServiceTerminalCtl
               ? 1
               : 0;
}

int TOSetupNetService::IsServerClockSyncApplicable(const DDataField*) { return 1; }

int TOSetupNetService::CheckClockServer(const DUnsigned& server)
{
    return server.GetValue() == 0 ? 1003 : server.GetValue() > 16 ? 1004 : 0;
}

int TOSetupNetService::CheckServerAddress(const DDataField&) { return 0; }

int TOSetupNetService::CheckMaxClients(const DUnsigned& clients)
{
    return clients.GetValue() == 0 ? 1003 : clients.GetValue() > 20 ? 1004 : 0;
}

int TOSetupNetService::CheckPort(const DUnsigned& port)
{
    return port.GetValue() == 0 ? 1003 : port.GetValue() >= 10000 ? 1004 : 0;
}

int TOSetupNetService::CheckServerDataReg(const DIOValue& io) { return ValidateWordIO(io); }

int TOSetupNetService::CheckClientDataReg(const DIOValue& io) { return ValidateWordIO(io); }

int TOSetupNetService::CheckClientCtrlReg(const DIOValue& io) { return ValidateWordIO(io); }

int TOSetupNetService::GetMaxClients() { return 20; }

void TOSetupNetService::SetDefaults(DBase* object)
{
    auto* service = dynamic_cast<DSetupNetService*>(object);
    if (!service)
        return;
    auto set = [&](int enabled, int port) {
        service->m_Enabled.SetValue(enabled);
        service->m_Port.SetValue(port);
    };
    switch (service->GetTypeId()) {
    case kKindNetServiceAPLTR:
        set(1, 6000);
        break;
    case kKindNetServiceTSNPSvr: {
        auto* server = static_cast<DSetupNetServiceTSNPServer*>(service);
        set(0, 6002);
        server->m_MaxClients.SetValue(std::min(GetMaxClients(), 8));
        server->m_ClockSync.SetValue(1);
        break;
    }
    case kKindNetServiceTSNPClnt: {
        auto* client = static_cast<DSetupNetServiceTSNPClient*>(service);
        set(0, 6002);
        client->m_ClockSync.SetValue(1);
        client->m_ClockServer.SetValue(1);
        break;
    }
    case kKindNetServiceTerminalCtl:
        set(1, 6001);
        static_cast<DSetupNetServiceTermCtrl*>(service)->m_RequestAuthentication.SetValue(0);
        break;
    case kKindNetServiceTransparentMode:
        set(0, 6004);
        static_cast<DSetupNetServiceTranspMode*>(service)->m_Protocol.SetValue(DSetupNetServiceTranspMode::TCP);
        break;
    case kKindNetServiceFTPSvr: {
        auto* ftp = static_cast<DSetupNetServiceFTPServer*>(service);
        set(0, 21);
        ftp->m_DataPort.SetValue(20);
        ftp->m_RequestLogin.SetValue(0);
        ftp->m_ConnectionTimeOut.SetValue(10);
        break;
    }
    case kKindNetServiceSMTPClnt:
        set(0, 25);
        static_cast<DSetupNetServiceSMTPClient*>(service)->m_Connection.SetValue(1);
        break;
    case kKindNetServiceWWWSvr:
        set(0, 80);
        break;
    default:
        break;
    }
}

int TOSetupNetService::Verify(DBase* object, DDataField*& offending)
{
    offending = nullptr;
    auto* service = dynamic_cast<DSetupNetService*>(object);
    if (!service || !service->IsEnabled())
        return 0;
    if (const int code = CheckPort(service->m_Port))
        return checked(code, &service->m_Port, offending);
    switch (service->GetTypeId()) {
    case kKindNetServiceTSNPSvr: {
        auto* server = static_cast<DSetupNetServiceTSNPServer*>(service);
        return checked(CheckServerDataReg(server->m_DataRegIO), &server->m_DataRegIO, offending);
    }
    case kKindNetServiceTSNPClnt: {
        auto* client = static_cast<DSetupNetServiceTSNPClient*>(service);
        if (const int code = CheckClientDataReg(client->m_DataRegIO))
            return checked(code, &client->m_DataRegIO, offending);
        if (const int code = CheckClientCtrlReg(client->m_CtrlRegIO))
            return checked(code, &client->m_CtrlRegIO, offending);
        if (client->m_ClockSync.GetValue())
            if (const int code = CheckClockServer(client->m_ClockServer))
                return checked(code, &client->m_ClockServer, offending);
        DSetupNetServiceTSNPClient::TSNPServer* entries[16] = {};
        for (int number = 1; number <= 16; ++number) {
            client->GetServer(number, entries[number - 1]);
            if (!entries[number - 1]->GetText().IsEmpty())
                if (const int code = CheckServerAddress(*entries[number - 1]))
                    return checked(code, entries[number - 1], offending);
        }
        // The terminal's own addresses: those of the connections that are
        // on a port.
        CString own[2];
        DSetupNetConnections* connections = GetSetupNetConnections();
        DSetup* setup = GetSetup();
        auto* selection = setup ? setup->GetMemberAs<DPortSel>(DSetup::PORT_SELECTION) : nullptr;
        const DPortSel::PortField* ports[2] = {selection ? &selection->m_TCPIPConn1Port : nullptr,
                                               selection ? &selection->m_TCPIPConn2Port : nullptr};
        for (int i = 0; i < 2; ++i) {
            DSetupNetConn* connection = connections ? connections->FindConnection(i + 1) : nullptr;
            if (connection && ports[i] && ports[i]->GetPort() != DPortSel::None)
                own[i] = connection->m_TerminalAddress.GetText();
        }
        for (int i = 0; i < 16; ++i) {
            const CString text = entries[i]->GetText();
            if (text.IsEmpty())
                continue;
            if ((!own[0].IsEmpty() && text == own[0]) || (!own[1].IsEmpty() && text == own[1]))
                return checked(1079, entries[i], offending);
            for (int j = i + 1; j < 16; ++j)
                if (entries[j]->GetText() == text) {
                    SetErrorText(LoadResString(IDS_DUPLICATE_TSNP_SERVER));
                    return checked(1074, entries[j], offending);
                }
        }
        return 0;
    }
    case kKindNetServiceTransparentMode: {
        DSetup* setup = GetSetup();
        auto* selection = setup ? setup->GetMemberAs<DPortSel>(DSetup::PORT_SELECTION) : nullptr;
        if (!selection || !selection->TranspModeSharesTCPIPPort()) {
            SetErrorText(LoadResString(IDS_TRANSPARENT_SERVICE_NEEDS_TCPIP));
            return checked(1074, &service->m_Enabled, offending);
        }
        return 0;
    }
    case kKindNetServiceFTPSvr: {
        auto* ftp = static_cast<DSetupNetServiceFTPServer*>(service);
        if (ftp->m_PreLoginText.GetString().GetLength() > kLoginTextLimit ||
            ftp->m_PostLoginText.GetString().GetLength() > kLoginTextLimit)
            return checked(1015, &service->m_Enabled, offending);
        return 0;
    }
    default:
        return 0;
    }
}

// ===== connections

int TOSetupNetConnection::GetMaxTextLength() { return textLimit(GetTerminal()); }

int TOSetupNetConnection::CheckPassword(const DString& password)
{
    return password.GetString().GetLength() > GetMaxTextLength() ? 1015 : 0;
}

int TOSetupNetConnection::CheckUserName(const DString& name)
{
    return name.GetString().GetLength() > GetMaxTextLength() ? 1015 : 0;
}

int TOSetupNetConnection::IsConnectSignalApplicable(const DDataField*) { return 0; }

int TOSetupNetConnection::IsConnectedSignalApplicable(const DDataField*) { return 0; }

int TOSetupNetConnection::IsConnectAtBootApplicable(const DDataField*) { return 0; }

int TOSetupNetConnection::CheckConnectSignal(const DIOValue&) { return 0; }

int TOSetupNetConnection::CheckConnectedSignal(const DIOValue&) { return 0; }

int TOSetupNetConnection::IsFieldApplicable(const DDataField* field)
{
    if (dynamic_cast<const DSetupNetConn::ConnectSignal*>(field))
        return IsConnectSignalApplicable(field);
    if (dynamic_cast<const DSetupNetConn::ConnectedSignal*>(field))
        return IsConnectedSignalApplicable(field);
    return 1;
}

int TOSetupNetConnection::GetMaxLength(const DDataField* field)
{
    return dynamic_cast<const DSetupNetConn::UserName*>(field) || dynamic_cast<const DSetupNetConn::Password*>(field)
               ? GetMaxTextLength()
               : 0;
}

int TOSetupNetConnection::Verify(DBase* object, DDataField*& offending)
{
    offending = nullptr;
    auto* connection = dynamic_cast<DSetupNetConn*>(object);
    if (!connection)
        return 0;
    int total = 0;
    bool rowTooLong = false;
    for (const DSetupNetConn::LogonScriptRow& row : connection->m_LogonScript) {
        total += row.GetString().GetLength();
        rowTooLong = rowTooLong || row.GetString().GetLength() >= kScriptRowLimit;
    }
    if (total > kScriptTotal || rowTooLong)
        return checked(1015, &connection->m_LogonScript[0], offending);
    if (IsConnectSignalApplicable(&connection->m_ConnectSignal))
        if (const int code = CheckConnectSignal(connection->m_ConnectSignal))
            return checked(code, &connection->m_ConnectSignal, offending);
    if (IsConnectedSignalApplicable(&connection->m_ConnectedSignal))
        if (const int code = CheckConnectedSignal(connection->m_ConnectedSignal))
            return checked(code, &connection->m_ConnectedSignal, offending);
    return checked(CheckUserName(connection->m_UserName), &connection->m_UserName, offending);
}

void TOSetupNetConnection::SetDefaults(DBase* object)
{
    auto* c = dynamic_cast<DSetupNetConn*>(object);
    if (!c)
        return;
    c->m_TerminalAddress.SetText("192.168.1.1");
    c->m_SubnetMask.SetText("255.255.255.0");
    for (DString* zero : std::initializer_list<DString*>{&c->m_Gateway, &c->m_DNS1, &c->m_DNS2,
                                                         &c->m_RequestedRemoteAddress, &c->m_RequestedLocalAddress})
        zero->SetText("0.0.0.0");
    c->m_OldRequestedRemoteAddress.SetText("192.168.98.2");
    c->m_OldRequestedLocalAddress.SetText("192.168.98.1");
    c->m_UseLogonScript.SetValue(0);
    c->m_ConnectAtBoot.SetValue(1);
    c->m_ModemEnabled.SetValue(0);
    c->m_ConfigurationType.SetValue(0);
    c->m_SerialProtocol.SetValue(0);
    c->m_ActAsServer.SetValue(0);
    c->m_RequestRemoteAddress.SetValue(1);
    c->m_RequestLocalAddress.SetValue(1);
    c->m_Security.SetValue(DSetupNetConn::PAP);
    c->m_UseVJCompression.SetValue(1);
    c->m_UseRemoteAsGW.SetValue(0);
}

// ===== accounts

int TOSetupNetAccount::IsAccessRightSupported(int right) { return right == 0 || right == 1 ? 1 : 0; }

int TOSetupNetAccount::GetMaxTextLength() { return textLimit(GetTerminal()); }

int TOSetupNetAccount::CheckUsername(const DString& name)
{
    const CString& text = name.GetString();
    if (text.GetLength() > GetMaxTextLength())
        return 1015;
    if (text.IsEmpty())
        return 1039;
    return hasForeignCharacter(text) ? 1043 : 0;
}

int TOSetupNetAccount::CheckPassword(const DString& password)
{
    const CString& text = password.GetString();
    if (text.GetLength() > GetMaxTextLength())
        return 1015;
    return hasForeignCharacter(text) ? 1043 : 0;
}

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

int TOSetupNetAccount::Verify(DBase* object, DDataField*& offending)
{
    offending = nullptr;
    auto* account = dynamic_cast<DSetupNetAccount*>(object);
    if (!account)
        return 0;
    if (const int code = CheckUsername(account->m_Username))
        return checked(code, &account->m_Username, offending);
    return checked(CheckPassword(account->m_Password), &account->m_Password, offending);
}

void TOSetupNetAccount::SetDefaults(DBase* object)
{
    auto* account = dynamic_cast<DSetupNetAccount*>(object);
    if (!account)
        return;
    for (int right = 0; right < DSetupNetAccount::kRights; ++right)
        account->SetAccessRight(right, right < 2 ? 1 : 0);
}
