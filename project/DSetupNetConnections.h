#pragma once
// The terminal's TCP/IP connections and user accounts. Connection 1 is the
// serial TCP/IP connection (PPP over a serial port or a modem), connection
// 2 the Ethernet one; a connection holds the terminal's addressing on that
// network, the PPP login and logon script, the modem and two controller
// signals. An account holds a user name, a password and four access
// rights. Whether the model has them, their defaults, limits and checks
// come from its connection and account encoders, asked at every use.
//
// The passwords are kept in the project file as they stand: the terminal
// needs them and the file format holds them. The print-outs show a fixed
// mask in their place.

#include "docmodel/DContainer.h"
#include "docmodel/DFEnumTypes.h"
#include "docmodel/DFTCPIPAddress.h"
#include "docmodel/DIOValue.h"
#include "docmodel/ObjectKinds.h"
#include "encoders/TOSetupNetwork.h"

// The current model's encoders; null without one.
TOSetupNetConnection* GetNetConnectionEncoder();
TOSetupNetAccount* GetNetAccountEncoder();

// What a print-out shows for a password, whatever its length.
inline constexpr const char* kPasswordMask = "********";

// A text field whose longest text the encoder gives.
template <class Encoder, Encoder* (*Get)()>
struct LimitedText : DString {
    int GetMaxLength() const override
    {
        Encoder* e = Get();
        return e ? e->GetMaxLength(this) : 0;
    }
};

class DSetupNetConn : public DBase {
    DECLARE_SERIAL(DSetupNetConn)
    DECLARE_FIELD_LEVEL(DSetupNetConn, DBase)
public:
    static constexpr int KIND = kKindNetConn;
    static constexpr int kScriptRows = 10;

#define PNF_TEXT(name, key)                                                                                            \
    struct name : DString {                                                                                            \
        const char* GetKeyword() const override { return key; }                                                        \
    }
#define PNF_ADDRESS(name, key)                                                                                         \
    struct name : DFTCPIPAddress {                                                                                     \
        const char* GetKeyword() const override { return key; }                                                        \
    }
#define PNF_FLAG(name, key)                                                                                            \
    struct name : DBoolean {                                                                                           \
        const char* GetKeyword() const override { return key; }                                                        \
    }
#define PNF_NUMBER(name, key)                                                                                          \
    struct name : DUnsigned {                                                                                          \
        const char* GetKeyword() const override { return key; }                                                        \
    }
#define PNF_CHOICE(name, key, table)                                                                                   \
    class name : public DEnumFamily {                                                                                  \
    public:                                                                                                            \
        name() : DEnumFamily(0) {}                                                                                     \
        const char* GetKeyword() const override { return key; }                                                        \
        int GetExcludedValue() const override { return -1; }                                                           \
                                                                                                                       \
    protected:                                                                                                         \
        const EnumArray& GetTable() const override { return table(); }                                                 \
    }
    static const EnumArray& ConfigurationTable();
    static const EnumArray& InterfaceTable();
    static const EnumArray& ProtocolTable();
    static const EnumArray& SecurityTable();
    enum Security : int { NoSecurity = 0, PAP = 1, CHAP = 2 };

    PNF_TEXT(ConnectionName, "ConnectionName");
    PNF_CHOICE(NetConfiguration, "ConfigurationType", ConfigurationTable);
    PNF_CHOICE(NetInterface, "NetInterface", InterfaceTable);
    PNF_ADDRESS(TerminalAddress, "TerminalAddress");
    PNF_ADDRESS(DNS1, "DNS1");
    PNF_ADDRESS(DNS2, "DNS2");
    PNF_ADDRESS(Gateway, "Gateway");
    PNF_ADDRESS(SubnetMask, "Subnetmask");
    PNF_NUMBER(ConnectionNumber, "ConnectionNumber");
    PNF_CHOICE(SerialProtocol, "SerialProtocol", ProtocolTable);
    PNF_CHOICE(SecurityMethod, "Security", SecurityTable);
    PNF_FLAG(UseVJCompression, "UseVJCompression");
    PNF_FLAG(UseLogonScript, "UseLogonScript");
    struct UserName : LimitedText<TOSetupNetConnection, &GetNetConnectionEncoder> {
        const char* GetKeyword() const override { return "UserName"; }
    };
    struct Password : LimitedText<TOSetupNetConnection, &GetNetConnectionEncoder> {
        const char* GetKeyword() const override { return "Password"; }
        int IsSecret() const override { return 1; }
    };
    PNF_FLAG(ModemEnabled, "ModemEnabled");
    PNF_NUMBER(ModemDisconnectIdle, "ModemDisconnectIdle");
    PNF_TEXT(ModemTelephoneNumber, "ModemTelephoneNumber");
    PNF_TEXT(ModemSetupString, "ModemSetupString");
    PNF_NUMBER(ActAsServer, "ActAsServer");
    PNF_FLAG(RequestRemoteAddress, "RequestRemoteAddress");
    PNF_ADDRESS(RequestedRemoteAddress, "RequestedRemoteAddress");
    PNF_ADDRESS(OldRequestedRemoteAddress, "OldRequestedRemoteAddress");
    PNF_FLAG(RequestLocalAddress, "RequestLocalAddress");
    PNF_ADDRESS(RequestedLocalAddress, "RequestedLocalAddress");
    PNF_ADDRESS(OldRequestedLocalAddress, "OldRequestedLocalAddress");
    PNF_FLAG(ConnectAtBoot, "ConnectAtBoot");
    // The controller signals: asked of the encoder whether the model has
    // them and which addresses they take.
    struct ConnectSignal : DIOValue {
        const char* GetKeyword() const override { return "ConnectSignal"; }
        int IsSupportedByTerminal() const override;
        int IsValidAddressText(const DIOValue& candidate) const override;
    };
    struct ConnectedSignal : DIOValue {
        const char* GetKeyword() const override { return "ConnectedSignal"; }
        int IsSupportedByTerminal() const override;
        int IsValidAddressText(const DIOValue& candidate) const override;
    };
    PNF_FLAG(UseRemoteAsGW, "UseRemoteAsGW");
    // A row of the logon script; the keys count from "LogonScript_0".
    struct LogonScriptRow : DString {
        char keyword[16] = {};
        const char* GetKeyword() const override { return keyword; }
    };
#undef PNF_TEXT
#undef PNF_ADDRESS
#undef PNF_FLAG
#undef PNF_NUMBER
#undef PNF_CHOICE

    // The fields, then the model's defaults.
    DSetupNetConn();
    int GetTypeId() const override { return KIND; }
    DBase* CreateSameType() const override { return new DSetupNetConn; }
    // The encoder's defaults only: what they leave alone keeps its value.
    void Reset() override;
    int IsSupportedByTerminal() const override;
    // The encoder's check; invalid without an encoder.
    int Verify(void* context) override;
    int PrintContents(CPrintFormatter* formatter, CPageData* page, const DocPrintOptions* options) override;

    // The field the last Verify found at fault; null when none.
    DDataField* GetOffendingField() const { return m_offending; }

    ConnectionName m_ConnectionName;
    NetConfiguration m_ConfigurationType;
    NetInterface m_NetInterface;
    TerminalAddress m_TerminalAddress;
    DNS1 m_DNS1;
    DNS2 m_DNS2;
    Gateway m_Gateway;
    SubnetMask m_SubnetMask;
    ConnectionNumber m_ConnectionNumber;
    SerialProtocol m_SerialProtocol;
    SecurityMethod m_Security;
    UseVJCompression m_UseVJCompression;
    UseLogonScript m_UseLogonScript;
    UserName m_UserName;
    Password m_Password;
    ModemEnabled m_ModemEnabled;
    ModemDisconnectIdle m_ModemDisconnectIdle;
    ModemTelephoneNumber m_ModemTelephoneNumber;
    ModemSetupString m_ModemSetupString;
    ActAsServer m_ActAsServer;
    RequestRemoteAddress m_RequestRemoteAddress;
    RequestedRemoteAddress m_RequestedRemoteAddress;
    OldRequestedRemoteAddress m_OldRequestedRemoteAddress;
    RequestLocalAddress m_RequestLocalAddress;
    RequestedLocalAddress m_RequestedLocalAddress;
    OldRequestedLocalAddress m_OldRequestedLocalAddress;
    ConnectAtBoot m_ConnectAtBoot;
    ConnectSignal m_ConnectSignal;
    ConnectedSignal m_ConnectedSignal;
    UseRemoteAsGW m_UseRemoteAsGW;
    LogonScriptRow m_LogonScript[kScriptRows];

private:
    DDataField* m_offending = nullptr;
};

// The connections of the setup (kind 130).
class DSetupNetConnections : public DContainer {
    DECLARE_SERIAL(DSetupNetConnections)
public:
    static constexpr int KIND = kKindNetConnections;

    // Connections 1 and 2 where the model has networking.
    DSetupNetConnections();
    int GetTypeId() const override { return KIND; }
    DBase* CreateSameType() const override { return new DSetupNetConnections; }
    int AcceptsType(int kind) const override { return kind == DSetupNetConn::KIND ? 1 : 0; }
    // A connection numbered 1, then one numbered 2, each appended with the
    // model's defaults where none has the number. Nothing without an
    // encoder.
    void AddMissingConnections();
    // The first connection with the number; null when none.
    DSetupNetConn* FindConnection(int number) const;

    int IsSupportedByTerminal() const override;
    // Unsupported connections go; with the flag connections 1 and 2 come
    // back. A model whose connection encoder class no factory makes
    // changes nothing.
    int RemoveUnsupported(int remove) override;
    int Download(TransferMessage* message) override;
    int Upload(TransferMessage* message) override;
    int PrintContents(CPrintFormatter* formatter, CPageData* page, const DocPrintOptions* options) override;
    int NeedsNewPage(CPrintFormatter* formatter, const DocPrintOptions* options) override;
    int IsKeptOnOnePage(CPrintFormatter* formatter, const DocPrintOptions* options) override;
    int IsSelectedForPrint(CPrintFormatter* formatter, const DocPrintOptions* options) override;
};

class DSetupNetAccount : public DBase {
    DECLARE_SERIAL(DSetupNetAccount)
    DECLARE_FIELD_LEVEL(DSetupNetAccount, DBase)
public:
    static constexpr int KIND = kKindNetAccount;
    static constexpr int kRights = 4;

    struct Username : LimitedText<TOSetupNetAccount, &GetNetAccountEncoder> {
        const char* GetKeyword() const override { return "Username"; }
    };
    struct Password : LimitedText<TOSetupNetAccount, &GetNetAccountEncoder> {
        const char* GetKeyword() const override { return "Password"; }
        int IsSecret() const override { return 1; }
    };
    // Access right 0 "SerialConnect", 1 "TerminalController", 2 "FTPWrite",
    // 3 "FTPRead"; the model says which it has.
    struct Accessright : DBoolean {
        int right = -1;
        const char* GetKeyword() const override;
        int IsSupportedByTerminal() const override;
    };

    // The fields, then the model's defaults.
    DSetupNetAccount();
    int GetTypeId() const override { return KIND; }
    DBase* CreateSameType() const override { return new DSetupNetAccount; }
    int IsSupportedByTerminal() const override;
    int Verify(void* context) override;
    int PrintContents(CPrintFormatter* formatter, CPageData* page, const DocPrintOptions* options) override;

    int GetAccessRightCount() const { return kRights; }
    // Whether the model has the right; when it has, its flag (when asked).
    int GetAccessRight(int right, int* flag = nullptr) const;
    void SetAccessRight(int right, int flag);

    DDataField* GetOffendingField() const { return m_offending; }

    Username m_Username;
    Password m_Password;
    Accessright m_Rights[kRights];

private:
    DDataField* m_offending = nullptr;
};

// The accounts of the setup (kind 132).
class DSetupNetAccounts : public DContainer {
    DECLARE_SERIAL(DSetupNetAccounts)
public:
    static constexpr int KIND = kKindNetAccounts;

    int GetTypeId() const override { return KIND; }
    DBase* CreateSameType() const override { return new DSetupNetAccounts; }
    int AcceptsType(int kind) const override { return kind == DSetupNetAccount::KIND ? 1 : 0; }
    // The first account with exactly this user name (letter case counts).
    DSetupNetAccount* FindAccount(const char* name) const;

    int IsSupportedByTerminal() const override;
    // Unsupported accounts go; a model whose account encoder the program
    // lacks changes nothing.
    int RemoveUnsupported(int remove) override;
    int Download(TransferMessage* message) override;
    int Upload(TransferMessage* message) override;
    int PrintContents(CPrintFormatter* formatter, CPageData* page, const DocPrintOptions* options) override;
    int NeedsNewPage(CPrintFormatter* formatter, const DocPrintOptions* options) override;
    int IsKeptOnOnePage(CPrintFormatter* formatter, const DocPrintOptions* options) override;
    int IsSelectedForPrint(CPrintFormatter* formatter, const DocPrintOptions* options) override;
};

DSetupNetConnections* GetSetupNetConnections();
DSetupNetAccounts* GetSetupNetAccounts();
