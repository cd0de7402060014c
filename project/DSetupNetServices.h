#pragma once
// The network services of the terminal: the application transfer server,
// the TSNP server and client, terminal control, transparent mode over the
// network, the FTP server, the SMTP mail client and the WWW server (the
// DHCP server, SMTP server and POP3 client kinds exist as plain services).
// The setup keeps one object per service in DSetupNetServices. Which
// services the model offers, their defaults and their checks come from the
// model's network-service encoder, asked at every use; every field of a
// service is always written, compared and printed.

#include "docmodel/DContainer.h"
#include "docmodel/DFEnumTypes.h"
#include "docmodel/DFTCPIPAddress.h"
#include "docmodel/DIOValue.h"
#include "docmodel/ObjectKinds.h"

class TOSetupNetService;
class TSNPSettings;

// The current model's network-service encoder; null without a terminal or
// when the model has no network services.
TOSetupNetService* GetNetServiceEncoder();

class DSetupNetService : public DBase {
    DECLARE_SERIAL(DSetupNetService)
    DECLARE_FIELD_LEVEL(DSetupNetService, DBase)
public:
    struct NetServiceEnabled : DBoolean {
        const char* GetKeyword() const override { return "NetServiceEnabled"; }
    };
    struct NetServicePort : DUnsigned {
        const char* GetKeyword() const override { return "NetServicePort"; }
    };

    // No encoder is asked: the defaults come with Reset.
    explicit DSetupNetService(int kind) : m_kind(kind) {}
    // The archive's: the kind of a plain service follows its fields there.
    DSetupNetService() : m_kind(kKindNetServiceAPLTR) {}
    int GetTypeId() const override { return m_kind; }
    DBase* CreateSameType() const override { return new DSetupNetService(m_kind); }
    // The encoder's defaults only; nothing without an encoder.
    void Reset() override;
    // The encoder offers the service's kind.
    int IsSupportedByTerminal() const override;
    // The encoder's check; invalid without an encoder.
    int Verify(void* context) override;
    // The name, "Service port", "Service enabled", then the lines of the
    // kind; the first line that fails ends the print-out.
    int PrintContents(CPrintFormatter* formatter, CPageData* page, const DocPrintOptions* options) override;

    int IsEnabled() const { return m_Enabled.GetValue(); }
    // The field the last Verify found at fault; null when none.
    DDataField* GetOffendingField() const { return m_offending; }

    NetServiceEnabled m_Enabled;
    NetServicePort m_Port;

protected:
    // The lines of the kind after the common ones.
    virtual int PrintOwnLines(CPrintFormatter* formatter);
    DDataField* m_offending = nullptr;

private:
    int m_kind;
};

// A numbered entry of a list of sixteen whose key is made from a format
// and its number ("TSNPServer_3", "Address_3").
template <class Base>
struct NumberedEntry : Base {
    char keyword[24] = {};
    const char* GetKeyword() const override { return keyword; }
};

// Sixteen numbered entries and a cursor over the ones that hold a text.
template <class Entry>
class EntryList {
public:
    static constexpr int kCount = 16;
    explicit EntryList(const char* keyFormat);
    // Into the first empty entry; false when every entry holds a text.
    bool Add(const char* text);
    // The configured entries in number order.
    bool GetFirst(Entry*& entry, int& number);
    bool GetNext(Entry*& entry, int& number);
    // False for numbers outside 1 to 16.
    bool Get(int number, Entry*& entry);
    // Empties entry 1 to 16; answers the number minus 1.
    int Clear(int number);
    Entry& operator[](int index) { return m_entries[index]; }
    const Entry& operator[](int index) const { return m_entries[index]; }

private:
    Entry m_entries[kCount];
    int m_cursor = 0;
};

// The TSNP server (kind 121).
class DSetupNetServiceTSNPServer : public DSetupNetService {
    DECLARE_SERIAL(DSetupNetServiceTSNPServer)
    DECLARE_FIELD_LEVEL(DSetupNetServiceTSNPServer, DSetupNetService)
public:
    static constexpr int KIND = kKindNetServiceTSNPSvr;
    struct DataRegIOField : DIOValue {
        const char* GetKeyword() const override { return "DataRegIO"; }
        int IsValidAddressText(const DIOValue& candidate) const override;
    };
    struct ClockSyncField : DBoolean {
        const char* GetKeyword() const override { return "ClockSync"; }
    };
    struct NetServiceMaxClients : DUnsigned {
        const char* GetKeyword() const override { return "NetServiceMaxClients"; }
    };

    DSetupNetServiceTSNPServer() : DSetupNetService(KIND) {}
    DBase* CreateSameType() const override { return new DSetupNetServiceTSNPServer; }
    // With the flag, a client count of 0 becomes the model's limit (at
    // most 8); answers 1 then.
    int RemoveUnsupported(int remove) override;

    DataRegIOField m_DataRegIO;
    ClockSyncField m_ClockSync;
    NetServiceMaxClients m_MaxClients;

protected:
    int PrintOwnLines(CPrintFormatter* formatter) override;
};

// The TSNP client (kind 122). The server entry number is the station
// number that an address's TSNP station prefix names.
class DSetupNetServiceTSNPClient : public DSetupNetService {
    DECLARE_SERIAL(DSetupNetServiceTSNPClient)
    DECLARE_FIELD_LEVEL(DSetupNetServiceTSNPClient, DSetupNetService)
public:
    static constexpr int KIND = kKindNetServiceTSNPClnt;
    struct CtrlRegIOField : DIOValue {
        const char* GetKeyword() const override { return "CtrlRegIO"; }
        int IsValidAddressText(const DIOValue& candidate) const override;
    };
    struct DataRegIOField : DIOValue {
        const char* GetKeyword() const override { return "DataRegIO"; }
        int IsValidAddressText(const DIOValue& candidate) const override;
    };
    struct ClockSyncField : DBoolean {
        const char* GetKeyword() const override { return "ClockSync"; }
    };
    struct ClockServerField : DUnsigned {
        const char* GetKeyword() const override { return "ClockServer"; }
        int IsValidText(const char* text) const override;
        int IsValid() const override;
    };
    using TSNPServer = NumberedEntry<DFTCPIPAddress>;

    DSetupNetServiceTSNPClient();
    DBase* CreateSameType() const override { return new DSetupNetServiceTSNPClient; }

    bool AddServer(const char* address) { return m_servers.Add(address); }
    bool GetFirstServer(TSNPServer*& entry, int& number) { return m_servers.GetFirst(entry, number); }
    bool GetNextServer(TSNPServer*& entry, int& number) { return m_servers.GetNext(entry, number); }
    bool GetServer(int number, TSNPServer*& entry) { return m_servers.Get(number, entry); }
    int ClearServer(int number) { return m_servers.Clear(number); }
    // Entry 1 to 16 holds a text and the service is enabled.
    bool IsServerConfigured(int number);

    CtrlRegIOField m_CtrlRegIO;
    DataRegIOField m_DataRegIO;
    ClockSyncField m_ClockSync;
    ClockServerField m_ClockServer;

protected:
    int PrintOwnLines(CPrintFormatter* formatter) override;

private:
    EntryList<TSNPServer> m_servers;
};

// Terminal control (kind 123).
class DSetupNetServiceTermCtrl : public DSetupNetService {
    DECLARE_SERIAL(DSetupNetServiceTermCtrl)
    DECLARE_FIELD_LEVEL(DSetupNetServiceTermCtrl, DSetupNetService)
public:
    static constexpr int KIND = kKindNetServiceTerminalCtl;
    struct RequestAuthenticationField : DBoolean {
        const char* GetKeyword() const override { return "RequestAuthentication"; }
    };
    DSetupNetServiceTermCtrl() : DSetupNetService(KIND) {}
    DBase* CreateSameType() const override { return new DSetupNetServiceTermCtrl; }

    RequestAuthenticationField m_RequestAuthentication;

protected:
    int PrintOwnLines(CPrintFormatter* formatter) override;
};

// Transparent mode over the network (kind 124).
class DSetupNetServiceTranspMode : public DSetupNetService {
    DECLARE_SERIAL(DSetupNetServiceTranspMode)
    DECLARE_FIELD_LEVEL(DSetupNetServiceTranspMode, DSetupNetService)
public:
    static constexpr int KIND = kKindNetServiceTransparentMode;
    enum : int { UDP = 1, TCP = 2 };
    class ProtocolField : public DEnumFamily {
    public:
        ProtocolField() : DEnumFamily(TCP) {}
        const char* GetKeyword() const override { return "Protocol"; }

    protected:
        const EnumArray& GetTable() const override;
    };
    DSetupNetServiceTranspMode() : DSetupNetService(KIND) {}
    DBase* CreateSameType() const override { return new DSetupNetServiceTranspMode; }
    // Its protocol line is printed whatever happened before it.
    int PrintContents(CPrintFormatter* formatter, CPageData* page, const DocPrintOptions* options) override;

    ProtocolField m_Protocol;
};

// The FTP server (kind 125).
class DSetupNetServiceFTPServer : public DSetupNetService {
    DECLARE_SERIAL(DSetupNetServiceFTPServer)
    DECLARE_FIELD_LEVEL(DSetupNetServiceFTPServer, DSetupNetService)
public:
    static constexpr int KIND = kKindNetServiceFTPSvr;
    struct DataPortField : DUnsigned {
        const char* GetKeyword() const override { return "DataPort"; }
    };
    struct PreLoginTextField : DString {
        const char* GetKeyword() const override { return "PreLoginText"; }
    };
    struct PostLoginTextField : DString {
        const char* GetKeyword() const override { return "PostLoginText"; }
    };
    struct RequestLoginField : DBoolean {
        const char* GetKeyword() const override { return "RequestLogin"; }
    };
    struct ConnectionTimeOutField : DInteger {
        const char* GetKeyword() const override { return "ConnectionTimeOut"; }
    };
    DSetupNetServiceFTPServer() : DSetupNetService(KIND) {}
    DBase* CreateSameType() const override { return new DSetupNetServiceFTPServer; }

    DataPortField m_DataPort;
    PreLoginTextField m_PreLoginText;
    PostLoginTextField m_PostLoginText;
    RequestLoginField m_RequestLogin;
    ConnectionTimeOutField m_ConnectionTimeOut;

protected:
    int PrintOwnLines(CPrintFormatter* formatter) override;
};

// The SMTP mail client (kind 127).
class DSetupNetServiceSMTPClient : public DSetupNetService {
    DECLARE_SERIAL(DSetupNetServiceSMTPClient)
    DECLARE_FIELD_LEVEL(DSetupNetServiceSMTPClient, DSetupNetService)
public:
    static constexpr int KIND = kKindNetServiceSMTPClnt;
    struct MailServerField : DString {
        const char* GetKeyword() const override { return "MailServer"; }
    };
    struct MyDomainNameField : DString {
        const char* GetKeyword() const override { return "MyDomainName"; }
    };
    struct MyEmailAddressField : DString {
        const char* GetKeyword() const override { return "MyEmailAddress"; }
    };
    // The TCP/IP connection the mail goes out on; the keywords are the
    // display texts.
    class ConnectionField : public DEnumFamily {
    public:
        ConnectionField() : DEnumFamily(1) {}
        const char* GetKeyword() const override { return "Connection"; }

    protected:
        const EnumArray& GetTable() const override;
    };
    using EmailAddressField = NumberedEntry<DString>;

    DSetupNetServiceSMTPClient();
    DBase* CreateSameType() const override { return new DSetupNetServiceSMTPClient; }

    bool AddAddress(const char* address) { return m_addresses.Add(address); }
    bool GetFirstAddress(EmailAddressField*& entry, int& number) { return m_addresses.GetFirst(entry, number); }
    bool GetNextAddress(EmailAddressField*& entry, int& number) { return m_addresses.GetNext(entry, number); }
    bool GetAddress(int number, EmailAddressField*& entry) { return m_addresses.Get(number, entry); }
    int ClearAddress(int number) { return m_addresses.Clear(number); }

    MailServerField m_MailServer;
    MyDomainNameField m_MyDomainName;
    MyEmailAddressField m_MyEmailAddress;
    ConnectionField m_Connection;

protected:
    int PrintOwnLines(CPrintFormatter* formatter) override;

private:
    EntryList<EmailAddressField> m_addresses;
};

// The WWW server (kind 129).
class DSetupNetServiceWWWServer : public DSetupNetService {
    DECLARE_SERIAL(DSetupNetServiceWWWServer)
    DECLARE_FIELD_LEVEL(DSetupNetServiceWWWServer, DSetupNetService)
public:
    static constexpr int KIND = kKindNetServiceWWWSvr;
    struct UserNameField : DString {
        const char* GetKeyword() const override { return "UserName"; }
    };
    DSetupNetServiceWWWServer() : DSetupNetService(KIND) {}
    DBase* CreateSameType() const override { return new DSetupNetServiceWWWServer; }

    UserNameField m_UserName;

protected:
    int PrintOwnLines(CPrintFormatter* formatter) override;
};

// The services of the setup (kind 118): at most one of each kind.
class DSetupNetServices : public DContainer {
    DECLARE_SERIAL(DSetupNetServices)
public:
    static constexpr int KIND = kKindNetServices;
    // The service kinds, in list order.
    static constexpr int kServiceKinds[] = {
        kKindNetServiceAPLTR,       kKindNetServiceDHCPSvr,         kKindNetServiceTSNPSvr, kKindNetServiceTSNPClnt,
        kKindNetServiceTerminalCtl, kKindNetServiceTransparentMode, kKindNetServiceFTPSvr,  kKindNetServiceSMTPSvr,
        kKindNetServiceSMTPClnt,    kKindNetServicePOP3Clnt,        kKindNetServiceWWWSvr};

    int GetTypeId() const override { return KIND; }
    DBase* CreateSameType() const override { return new DSetupNetServices; }
    int AcceptsType(int kind) const override;
    // Deletes every service, then AddMissingServices.
    void Reset() override;
    // Each kind the model offers that no service has yet is created, reset
    // and put at the head: services made in one pass stand in descending
    // kind order before those there already. Nothing without an encoder.
    virtual void AddMissingServices();
    // The first service of the kind; null when none.
    DBase* FindService(int kind) const;
    // Sorts both containers by kind, then compares them service by
    // service; a different number of services is reported as such.
    int CompareSorted(DSetupNetServices& other);

    int IsSupportedByTerminal() const override;
    // Unsupported services go; with the flag the missing ones come. A
    // model whose network-service encoder class no factory makes changes
    // nothing.
    int RemoveUnsupported(int remove) override;
    // Nothing is sent without the model's records.
    int Download(TransferMessage* message) override;
    int Upload(TransferMessage* message) override;
    int PrintContents(CPrintFormatter* formatter, CPageData* page, const DocPrintOptions* options) override;
    int NeedsNewPage(CPrintFormatter* formatter, const DocPrintOptions* options) override;
    int IsKeptOnOnePage(CPrintFormatter* formatter, const DocPrintOptions* options) override;
    int IsSelectedForPrint(CPrintFormatter* formatter, const DocPrintOptions* options) override;
};

// The current project's network services; null without them.
DSetupNetServices* GetSetupNetServices();
// The TSNP station checks' view of the current project (its TSNP client,
// default station and controller ports); installed with the project.
TSNPSettings* GetProjectTSNPSettings();
