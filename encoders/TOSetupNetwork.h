#pragma once
// The encoder families of the terminal's networking: the network services
// (TSNP server and client, terminal control, transparent mode, FTP, mail,
// web), the TCP/IP connections and the user accounts. They tell the
// project's objects which services and options the model offers, give new
// objects their defaults, check values and whole objects, and hold the
// limits of the model. Their download records come with the model
// families that write them.

#include "encoders/TOSetupObject.h"

class DBoolean;
class DIOValue;
class DString;
class DUnsigned;

// The network services (kinds 119 to 129 in the container of kind 118).
class TOSetupNetService : public TOSetupObject {
public:
    using TOSetupObject::TOSetupObject;

    // The services the model offers: 119, 121, 122 and 123.
    virtual int IsServiceSupported(int kind);
    // Whether the TSNP server's "ClockSync" may be chosen.
    virtual int IsServerClockSyncApplicable(const DDataField* field);
    // 1003 for 0, 1004 above 16.
    virtual int CheckClockServer(const DUnsigned& server);
    // Any server entry passes.
    virtual int CheckServerAddress(const DDataField& entry);
    // 1003 for 0, 1004 above 20.
    virtual int CheckMaxClients(const DUnsigned& clients);
    // 1003 for 0, 1004 from 10000 on.
    virtual int CheckPort(const DUnsigned& port);
    // The driver must accept the address, and it must be a word address
    // (1012); empty passes.
    virtual int CheckServerDataReg(const DIOValue& io);
    virtual int CheckClientDataReg(const DIOValue& io);
    virtual int CheckClientCtrlReg(const DIOValue& io);
    // The clients a TSNP server serves at most.
    virtual int GetMaxClients();

    // A disabled service passes. An enabled one: its port, then by kind
    // the registers, the clock server and the server list of the TSNP
    // client (the terminal's own addresses, duplicates), the port of the
    // transparent mode, the login texts of the FTP server.
    int Verify(DBase* service, DDataField*& offending) override;
    // The enabled flag, the port and the kind's own settings.
    void SetDefaults(DBase* service) override;
};

// The TCP/IP connections (kind 131 in the container of kind 130).
class TOSetupNetConnection : public TOSetupObject {
public:
    using TOSetupObject::TOSetupObject;

    // The longest login name and password: 50 on models with the
    // multi-language setting, else 20.
    virtual int GetMaxTextLength();
    // 1015 when longer than GetMaxTextLength.
    virtual int CheckPassword(const DString& password);
    virtual int CheckUserName(const DString& name);
    // The two controller signals: none in this family.
    virtual int IsConnectSignalApplicable(const DDataField* field);
    virtual int IsConnectedSignalApplicable(const DDataField* field);
    virtual int IsConnectAtBootApplicable(const DDataField* field);
    virtual int CheckConnectSignal(const DIOValue& io);
    virtual int CheckConnectedSignal(const DIOValue& io);

    // "ConnectSignal" and "ConnectedSignal" by the queries above.
    int IsFieldApplicable(const DDataField* field) override;
    // "UserName" and "Password": GetMaxTextLength.
    int GetMaxLength(const DDataField* field) override;
    // The logon script (1015 on its first row when the rows hold more than
    // 200 characters together or one holds 32 or more), the signals where
    // the model has them, then the login name.
    int Verify(DBase* connection, DDataField*& offending) override;
    // Addresses, PPP and modem settings; the name, login, script, signals
    // and number keep their values.
    void SetDefaults(DBase* connection) override;
};

// The user accounts (kind 133 in the container of kind 132).
class TOSetupNetAccount : public TOSetupObject {
public:
    using TOSetupObject::TOSetupObject;

    // Rights 0 ("SerialConnect") and 1 ("TerminalController").
    virtual int IsAccessRightSupported(int right);
    // Longer than GetMaxTextLength: 1015; a character outside 0x20 to
    // 0x7F: 1043. A user name must not be empty (1039).
    virtual int CheckPassword(const DString& password);
    virtual int CheckUsername(const DString& name);
    // 50 on models with the multi-language setting, else 20.
    virtual int GetMaxTextLength();

    // An access right by IsAccessRightSupported.
    int IsFieldApplicable(const DDataField* field) override;
    // "Username" and "Password": GetMaxTextLength.
    int GetMaxLength(const DDataField* field) override;
    // CheckUsername, then CheckPassword.
    int Verify(DBase* account, DDataField*& offending) override;
    // Rights 0 and 1 granted, 2 and 3 not.
    void SetDefaults(DBase* account) override;
};
