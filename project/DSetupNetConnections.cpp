/*
 * Manages the terminal's network connections and network accounts, each kind as child objects in a
 * container of its own. The objects ask the terminal's encoder for their defaults, for the support
 * of certain fields and for the validity of their values, and the containers leave download and
 * upload to the same encoder. Without an encoder the checks and transfers answer 0 and no defaults
 * are applied. The connection container also sees to it that connections 1 and 2 exist whenever
 * there is an encoder, first at construction and again after unsupported children were removed.
 * Both containers print through one shared helper that sets the columns and the heading.
 */
#include "project/DSetupNetConnections.h"

#include "docmodel/CPrintFormatter.h"
#include "docmodel/DocPrintOptions.h"
#include "docmodel/ErrorRecord.h"
#include "docmodel/ObjectTypeTable.h"
#include "platform/base/Archive.h"
#include "platform/base/CLocale.h"
#include "platform/base/CodePage.h"
#include "platform/base/ResourceStrings.h"
#include "project/DMain.h"
#include "project/DSetup.h"
#include "project/DSetupObject.h"
#include "project/Globals.h"
#include "strings/docmodel.h"
#include "strings/network.h"
#include "terminals/Terminal.h"

#include <iterator>
#include <memory>
#include <string>

IMPLEMENT_SERIAL(DSetupNetConn, DBase, 0)
IMPLEMENT_FIELD_LEVEL(DSetupNetConn, DBase)
IMPLEMENT_SERIAL(DSetupNetConnections, DContainer, 0)
IMPLEMENT_SERIAL(DSetupNetAccount, DBase, 0)
IMPLEMENT_FIELD_LEVEL(DSetupNetAccount, DBase)
IMPLEMENT_SERIAL(DSetupNetAccounts, DContainer, 0)
REGISTER_OBJECT_FACTORY(DSetupNetConn, kKindNetConn);
REGISTER_OBJECT_FACTORY(DSetupNetConnections, kKindNetConnections);
REGISTER_OBJECT_FACTORY(DSetupNetAccount, kKindNetAccount);
REGISTER_OBJECT_FACTORY(DSetupNetAccounts, kKindNetAccounts);

namespace {

// One array per table (not per table size).
template <auto& entries>
const EnumArray& setupNetConnectionsArrayOf()
{
    // Built at the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const EnumArray array(entries, int(std::size(entries)));
    return array;
}

// In this list order.
EnumEntry g_configurations[] = {{0, "Manual", 15184}, {3, "DHCP", 15185}, {1, "RARP", 15186}, {2, "BOOTP", 15187}};
EnumEntry g_interfaces[] = {{0, "Ethernet", 15194}, {1, "Serial", 15195}};
EnumEntry g_setupNetConnectionsProtocols[] = {{0, "PPP", 15188}};
EnumEntry g_security[] = {{DSetupNetConn::NoSecurity, "None", 15191},
                          {DSetupNetConn::PAP, "PAP", 15192},
                          {DSetupNetConn::CHAP, "CHAP", 15193}};

// Indexed by the number of the right, like kRightLabels below; the two lists must keep the same
// order. Right 2, for example, is FTPWrite in both.
const char* const kRightKeywords[DSetupNetAccount::kRights] = {"SerialConnect", "TerminalController", "FTPWrite",
                                                               "FTPRead"};
const unsigned kRightLabels[DSetupNetAccount::kRights] = {IDS_RIGHT_SERIAL_CONNECT, IDS_RIGHT_TERMINAL_CONTROLLER,
                                                          IDS_RIGHT_FTP_WRITE, IDS_RIGHT_FTP_READ};

int setupNetConnectionsPrintName(CPrintFormatter* formatter, const DBase* object)
{
    // The display name arrives in the OEM character set and is converted before it is printed.
    CString name;
    GetTypeDisplayName(object->GetTypeId(), name);
    return formatter->PrintBoldField(OemToAnsi(name.view()), "");
}

// A password line shows the mask, whatever the length; an empty password
// prints no line.
int printPassword(CPrintFormatter* formatter, unsigned label, const DString& password)
{
    return formatter->PrintFieldById(label, password.GetString().IsEmpty() ? "" : kPasswordMask);
}

// The container print-out of the connections and accounts.
template <class Children>
int printList(const DContainer* list, CPrintFormatter* formatter, Children children)
{
    const int widths[] = {9, 40, 40};
    CColumnSpec columns(widths, 3);
    // The formatter is given the address of a local object, so the previous columns must be put
    // back before this function ends. That is why a failure is collected in result instead of
    // returned at once.
    CColumnSpec* previous = formatter->SetColumnsInChars(&columns);
    CString name;
    GetTypeDisplayName(list->GetTypeId(), name);
    int result = formatter->PrintDoubleSeparator() && formatter->PrintHeading(OemToAnsi(name.view()));
    // The children are printed only when the separator and the heading went through.
    result = result && children();
    formatter->SetColumns(previous);
    return result;
}

} // namespace

TOSetupNetConnection* GetNetConnectionEncoder()
{
    // Looked up anew at each call, so no encoder pointer is kept across a change of terminal. The
    // result is null without a terminal or with an encoder of another class.
    Terminal* terminal = GetTerminal();
    return terminal ? dynamic_cast<TOSetupNetConnection*>(terminal->GetSetupNetConnectionEncoder()) : nullptr;
}

TOSetupNetAccount* GetNetAccountEncoder()
{
    Terminal* terminal = GetTerminal();
    return terminal ? dynamic_cast<TOSetupNetAccount*>(terminal->GetSetupNetAccountEncoder()) : nullptr;
}

DSetupNetConnections* GetSetupNetConnections()
{
    // Null while there is no setup, so callers have to test the result.
    DSetup* setup = GetSetup();
    return setup ? setup->GetMemberAs<DSetupNetConnections>(DSetup::NETWORK_CONNECTIONS) : nullptr;
}

DSetupNetAccounts* GetSetupNetAccounts()
{
    DSetup* setup = GetSetup();
    return setup ? setup->GetMemberAs<DSetupNetAccounts>(DSetup::NETWORK_ACCOUNTS) : nullptr;
}

// ===== a connection

const EnumArray& DSetupNetConn::ConfigurationTable() { return setupNetConnectionsArrayOf<g_configurations>(); }
const EnumArray& DSetupNetConn::InterfaceTable() { return setupNetConnectionsArrayOf<g_interfaces>(); }
const EnumArray& DSetupNetConn::ProtocolTable() { return setupNetConnectionsArrayOf<g_setupNetConnectionsProtocols>(); }
const EnumArray& DSetupNetConn::SecurityTable() { return setupNetConnectionsArrayOf<g_security>(); }

int DSetupNetConn::ConnectSignal::IsSupportedByTerminal() const
{
    TOSetupNetConnection* e = GetNetConnectionEncoder();
    // Without an encoder the signal counts as unsupported.
    return e && e->IsConnectSignalApplicable(this) ? 1 : 0;
}

int DSetupNetConn::ConnectSignal::IsValidAddressText(const DIOValue& candidate) const
{
    TOSetupNetConnection* e = GetNetConnectionEncoder();
    // Without an encoder no address is accepted, and no error code is set here.
    return e ? SetErrorCode(e->CheckConnectSignal(candidate)) : 0;
}

int DSetupNetConn::ConnectedSignal::IsSupportedByTerminal() const
{
    TOSetupNetConnection* e = GetNetConnectionEncoder();
    return e && e->IsConnectedSignalApplicable(this) ? 1 : 0;
}

int DSetupNetConn::ConnectedSignal::IsValidAddressText(const DIOValue& candidate) const
{
    TOSetupNetConnection* e = GetNetConnectionEncoder();
    return e ? SetErrorCode(e->CheckConnectedSignal(candidate)) : 0;
}

DSetupNetConn::DSetupNetConn()
{
    // Set before the encoder's defaults, which may replace it; without an encoder PAP remains.
    m_Security.SetValue(PAP);
    for (int i = 0; i < kScriptRows; ++i) {
        const std::string key = "LogonScript_" + std::to_string(i);
        // copy writes no terminating zero, so one byte is left free and the rest of the buffer
        // must already be zero. The first row gets the keyword "LogonScript_0".
        key.copy(m_LogonScript[i].keyword, sizeof m_LogonScript[i].keyword - 1);
    }
    if (TOSetupNetConnection* e = GetNetConnectionEncoder())
        e->SetDefaults(this);
}

// Indexes 9 to 16 repeat 0, 1 and 3 to 8: these fields stand twice in the
// project file and the binary form (the later line read wins).
int DSetupNetConn::EnumFields(DBase* object, int index, FieldRef& ref)
{
    auto* o = static_cast<DSetupNetConn*>(object);
    DDataField* const head[] = {
        &o->m_ConnectionName, &o->m_ConfigurationType, &o->m_NetInterface, &o->m_TerminalAddress, &o->m_DNS1,
        &o->m_DNS2,           &o->m_Gateway,           &o->m_SubnetMask,   &o->m_ConnectionNumber};
    ref.Reset();
    if (index >= 0 && index < 9) {
        ref.field = head[index];
        return 1;
    }
    if (index >= 9 && index < 17) {
        // Skips m_NetInterface, which is not repeated: index 10 gives head[1], index 11 gives
        // head[3] and index 16 gives head[8].
        const int again = index - 9;
        ref.field = head[again < 2 ? again : again + 1];
        return 1;
    }
    // The script rows follow directly on the 21 single fields at 17 to 37. A field added to the
    // list below moves this start, so both 38s have to change with it.
    if (index >= 38 && index < 38 + kScriptRows) {
        ref.field = &o->m_LogonScript[index - 38];
        return 1;
    }
    // Index 17 is the first entry here and 37 the last. The position sets the order in the stored
    // forms, so inserting or moving an entry shifts the ones after it.
    return PickField(ref, index - 17,
                     {&o->m_SerialProtocol,
                      &o->m_Security,
                      &o->m_UseVJCompression,
                      &o->m_UseLogonScript,
                      &o->m_UserName,
                      &o->m_Password,
                      &o->m_ModemEnabled,
                      &o->m_ModemDisconnectIdle,
                      &o->m_ModemTelephoneNumber,
                      &o->m_ModemSetupString,
                      &o->m_ActAsServer,
                      &o->m_RequestRemoteAddress,
                      &o->m_RequestedRemoteAddress,
                      &o->m_OldRequestedRemoteAddress,
                      &o->m_RequestLocalAddress,
                      &o->m_RequestedLocalAddress,
                      &o->m_OldRequestedLocalAddress,
                      &o->m_ConnectAtBoot,
                      &o->m_ConnectSignal,
                      &o->m_ConnectedSignal,
                      &o->m_UseRemoteAsGW});
}

void DSetupNetConn::Reset()
{
    // Without an encoder the current values stay as they are; unlike the constructor, this does
    // not set PAP itself.
    if (TOSetupNetConnection* e = GetNetConnectionEncoder())
        e->SetDefaults(this);
}

int DSetupNetConn::IsSupportedByTerminal() const { return GetNetConnectionEncoder() ? 1 : 0; }

int DSetupNetConn::Verify(void*)
{
    // Cleared first so that the result of an earlier check does not linger; the encoder receives
    // it together with the object.
    m_offending = nullptr;
    TOSetupNetConnection* e = GetNetConnectionEncoder();
    return LogCheckResult(e ? SetErrorCode(e->Verify(this, m_offending)) : 0);
}

int DSetupNetConn::PrintContents(CPrintFormatter* formatter, CPageData*, const DocPrintOptions*)
{
    if (!setupNetConnectionsPrintName(formatter, this))
        return 0;
    // The plain lines in print order; the first line that fails ends the print-out.
    const struct {
        unsigned label;
        const DDataField* field;
    } values[] = {
        {IDS_CONNECTION_NAME, &m_ConnectionName},
        {IDS_HOST_CONFIGURATION, &m_ConfigurationType},
        {IDS_TERMINAL_ADDRESS, &m_TerminalAddress},
        {IDS_PRIMARY_DNS, &m_DNS1},
        {IDS_SECONDARY_DNS, &m_DNS2},
        {IDS_GATEWAY, &m_Gateway},
        {IDS_SUBNET_MASK, &m_SubnetMask},
        {IDS_SERIAL_PROTOCOL, &m_SerialProtocol},
        {IDS_CONNECTION_USER_NAME, &m_UserName},
    };
    for (const auto& line : values)
        if (!formatter->PrintDataFieldById(line.label, line.field))
            return 0;
    // The password is kept out of the table above because that would print its text; printPassword
    // puts the mask in its place.
    if (!printPassword(formatter, IDS_CONNECTION_PASSWORD, m_Password) ||
        !PrintYesNoLineById(formatter, IDS_CONNECT_AT_BOOT, m_ConnectAtBoot.GetValue()) ||
        !PrintYesNoLineById(formatter, IDS_USE_LOGON_SCRIPT, m_UseLogonScript.GetValue()) ||
        !PrintIOFieldById(formatter, IDS_CONNECT_SIGNAL, m_ConnectSignal, "") ||
        !PrintIOFieldById(formatter, IDS_CONNECTED_SIGNAL, m_ConnectedSignal, "") ||
        !PrintYesNoLineById(formatter, IDS_REMOTE_AS_GATEWAY, m_UseRemoteAsGW.GetValue()))
        return 0;
    // Script rows appear only when the script is in use. Their labels count from 1 while the
    // keywords count from 0, so "LogonScript_0" is printed as row 1.
    if (m_UseLogonScript.GetValue())
        for (int i = 0; i < kScriptRows; ++i) {
            // The resource text is itself the format string, so it needs a place for exactly one
            // integer.
            const std::string label = CFormat(LoadResString(IDS_SCRIPT_ROW).c_str(), i + 1);
            if (!formatter->PrintDataField(label.c_str(), &m_LogonScript[i]))
                return 0;
        }
    // 0 is the client and 1 the server; any other value is printed as both.
    const unsigned actAs = m_ActAsServer.GetValue() == 0   ? IDS_ACT_AS_CLIENT
                           : m_ActAsServer.GetValue() == 1 ? IDS_ACT_AS_SERVER
                                                           : IDS_ACT_AS_BOTH;
    return formatter->PrintDataFieldById(IDS_PPP_LOGIN_VERIFICATION, &m_Security) &&
           PrintYesNoLineById(formatter, IDS_PPP_VJ_COMPRESSION, m_UseVJCompression.GetValue()) &&
           PrintYesNoLineById(formatter, IDS_ENABLE_MODEM, m_ModemEnabled.GetValue()) &&
           formatter->PrintDataFieldById(IDS_MODEM_IDLE_DISCONNECT, &m_ModemDisconnectIdle) &&
           formatter->PrintDataFieldById(IDS_MODEM_TELEPHONE_NUMBER, &m_ModemTelephoneNumber) &&
           formatter->PrintDataFieldById(IDS_MODEM_SETUP_STRING, &m_ModemSetupString) &&
           formatter->PrintFieldById(IDS_ACT_AS, LoadResString(actAs)) &&
           PrintYesNoLineById(formatter, IDS_PPP_REMOTE_ADDRESS, m_RequestRemoteAddress.GetValue()) &&
           formatter->PrintDataFieldById(IDS_REMOTE_ADDRESS, &m_RequestedRemoteAddress) &&
           PrintYesNoLineById(formatter, IDS_PPP_LOCAL_ADDRESS, m_RequestLocalAddress.GetValue()) &&
           formatter->PrintDataFieldById(IDS_LOCAL_ADDRESS, &m_RequestedLocalAddress);
}

// ===== the connections

DSetupNetConnections::DSetupNetConnections() { AddMissingConnections(); }

// Can be called repeatedly, since a number already in the list is skipped. If only connection 2
// exists, connection 1 is added behind it, so the position in the list does not tell the number;
// use FindConnection for that.
void DSetupNetConnections::AddMissingConnections()
{
    // Without an encoder the list is left as it is, which means empty at construction.
    if (!GetNetConnectionEncoder())
        return;
    for (unsigned number : {1u, 2u}) {
        if (FindConnection(int(number)))
            continue;
        // The pointer owns the new object until the list takes it, so the early return below
        // deletes it.
        std::unique_ptr<DBase> created = CreateObjectByTypeId(DSetupNetConn::KIND);
        auto* connection = dynamic_cast<DSetupNetConn*>(created.get());
        if (!connection)
            return;
        connection->m_ConnectionNumber.SetValue(int(number));
        // Ownership passes to the list only when AddTail succeeds. Releasing before that would
        // leak the object on failure, and not releasing after it would delete a child still in the
        // list.
        if (AddTail(connection))
            created.release();
    }
}

DSetupNetConn* DSetupNetConnections::FindConnection(int number) const
{
    // The first child with the number wins; children of another type are passed over.
    POSITION p = nullptr;
    for (DBase* child = GetFirst(p); child; child = GetNext(p))
        if (auto* connection = dynamic_cast<DSetupNetConn*>(child))
            if (connection->m_ConnectionNumber.GetValue() == number)
                return connection;
    return nullptr;
}

int DSetupNetConnections::IsSupportedByTerminal() const { return GetNetConnectionEncoder() ? 1 : 0; }

int DSetupNetConnections::RemoveUnsupported(int remove)
{
    // While the kind is unjudged nothing is examined or removed, and the list is not refilled
    // either.
    if (IsSetupKindUnjudged(KIND))
        return 0;
    const int result = DContainer::RemoveUnsupported(remove);
    // The removal may have taken connection 1 or 2 away, so they are created again with the
    // defaults. The result still tells what the removal answered.
    if (remove)
        AddMissingConnections();
    return result;
}

int DSetupNetConnections::Download(TransferMessage* message)
{
    // The encoder handles the list as a whole; without one nothing is transferred and the answer
    // is 0.
    TOSetupNetConnection* e = GetNetConnectionEncoder();
    return e ? e->Write(message, this) : 0;
}

int DSetupNetConnections::Upload(TransferMessage* message)
{
    TOSetupNetConnection* e = GetNetConnectionEncoder();
    return e ? e->Read(message, this) : 0;
}

int DSetupNetConnections::PrintContents(CPrintFormatter* formatter, CPageData* page, const DocPrintOptions* options)
{
    // The call names DContainer explicitly: an unqualified one would reach this override again and
    // never end.
    return printList(this, formatter, [&] { return DContainer::PrintContents(formatter, page, options); });
}

int DSetupNetConnections::NeedsNewPage(CPrintFormatter* formatter, const DocPrintOptions*)
{
    // A compact print-out goes on where it is; a missing formatter counts as not compact.
    return formatter && formatter->IsCompact() ? 0 : 1;
}

int DSetupNetConnections::IsKeptOnOnePage(CPrintFormatter* formatter, const DocPrintOptions*)
{
    return formatter && formatter->IsCompact() ? 0 : 1;
}

int DSetupNetConnections::IsSelectedForPrint(CPrintFormatter*, const DocPrintOptions* options)
{
    // The list is printed with the setup part of the document, and not at all without options.
    return options && options->PrintSetup ? 1 : 0;
}

// ===== an account

const char* DSetupNetAccount::Accessright::GetKeyword() const
{
    // A number outside the rights gives an empty keyword instead of reading past the table.
    return right >= 0 && right < kRights ? kRightKeywords[right] : "";
}

int DSetupNetAccount::Accessright::IsSupportedByTerminal() const
{
    TOSetupNetAccount* e = GetNetAccountEncoder();
    return e && e->IsAccessRightSupported(right) ? 1 : 0;
}

DSetupNetAccount::DSetupNetAccount()
{
    // The rights are numbered before the encoder is called, because both the keyword and the
    // support check depend on the number.
    for (int i = 0; i < kRights; ++i)
        m_Rights[i].right = i;
    if (TOSetupNetAccount* e = GetNetAccountEncoder())
        e->SetDefaults(this);
}

int DSetupNetAccount::EnumFields(DBase* object, int index, FieldRef& ref)
{
    auto* o = static_cast<DSetupNetAccount*>(object);
    // The four rights are written out one by one, so a change of kRights has to be made here too,
    // as well as in the keyword and label lists.
    return PickField(
        ref, index,
        {&o->m_Username, &o->m_Password, &o->m_Rights[0], &o->m_Rights[1], &o->m_Rights[2], &o->m_Rights[3]});
}

int DSetupNetAccount::IsSupportedByTerminal() const { return GetNetAccountEncoder() ? 1 : 0; }

int DSetupNetAccount::Verify(void*)
{
    m_offending = nullptr;
    TOSetupNetAccount* e = GetNetAccountEncoder();
    return LogCheckResult(e ? SetErrorCode(e->Verify(this, m_offending)) : 0);
}

int DSetupNetAccount::GetAccessRight(int right, int* flag) const
{
    // The return value tells whether the terminal has the right; its setting goes into *flag,
    // which is left untouched when the answer is 0. A caller that only wants to know about support
    // can pass null.
    if (right < 0 || right >= kRights || !m_Rights[right].IsSupportedByTerminal())
        return 0;
    if (flag)
        *flag = m_Rights[right].GetValue();
    return 1;
}

void DSetupNetAccount::SetAccessRight(int right, int flag)
{
    // A number out of range is ignored. Support is not asked, so a right the current terminal
    // lacks can be stored, although GetAccessRight does not report it.
    if (right >= 0 && right < kRights)
        m_Rights[right].SetValue(flag);
}

int DSetupNetAccount::PrintContents(CPrintFormatter* formatter, CPageData*, const DocPrintOptions*)
{
    if (!setupNetConnectionsPrintName(formatter, this) ||
        !formatter->PrintDataFieldById(IDS_ACCOUNT_USER_NAME, &m_Username) ||
        !printPassword(formatter, IDS_ACCOUNT_PASSWORD, m_Password))
        return 0;
    for (int i = 0; i < kRights; ++i) {
        int flag = 0;
        // A right the terminal lacks is skipped without a line and does not count as a failure.
        if (GetAccessRight(i, &flag) &&
            !formatter->PrintFieldById(kRightLabels[i], LoadResString(flag ? IDS_RIGHT_ENABLED : IDS_RIGHT_DISABLED)))
            return 0;
    }
    return 1;
}

// ===== the accounts

DSetupNetAccount* DSetupNetAccounts::FindAccount(const char* name) const
{
    // A null name is searched as an empty one and finds the first account without a user name.
    POSITION p = nullptr;
    for (DBase* child = GetFirst(p); child; child = GetNext(p))
        if (auto* account = dynamic_cast<DSetupNetAccount*>(child))
            if (account->m_Username.GetString() == (name ? name : ""))
                return account;
    return nullptr;
}

int DSetupNetAccounts::IsSupportedByTerminal() const { return GetNetAccountEncoder() ? 1 : 0; }

int DSetupNetAccounts::RemoveUnsupported(int remove)
{
    // Unlike the connections, no accounts are put back after the removal, so this list may end up
    // empty.
    return IsSetupKindUnjudged(KIND) ? 0 : DContainer::RemoveUnsupported(remove);
}

int DSetupNetAccounts::Download(TransferMessage* message)
{
    // The account encoder writes the complete list; 0 without one.
    TOSetupNetAccount* e = GetNetAccountEncoder();
    return e ? e->Write(message, this) : 0;
}

int DSetupNetAccounts::Upload(TransferMessage* message)
{
    TOSetupNetAccount* e = GetNetAccountEncoder();
    return e ? e->Read(message, this) : 0;
}

int DSetupNetAccounts::PrintContents(CPrintFormatter* formatter, CPageData* page, const DocPrintOptions* options)
{
    // As with the connections, the base class prints the children between setting and restoring
    // the columns.
    return printList(this, formatter, [&] { return DContainer::PrintContents(formatter, page, options); });
}

int DSetupNetAccounts::NeedsNewPage(CPrintFormatter* formatter, const DocPrintOptions*)
{
    return formatter && formatter->IsCompact() ? 0 : 1;
}

int DSetupNetAccounts::IsKeptOnOnePage(CPrintFormatter* formatter, const DocPrintOptions*)
{
    return formatter && formatter->IsCompact() ? 0 : 1;
}

int DSetupNetAccounts::IsSelectedForPrint(CPrintFormatter*, const DocPrintOptions* options)
{
    // Follows the same setup option as the connections.
    return options && options->PrintSetup ? 1 : 0;
}
