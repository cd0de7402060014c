#pragma once
// The encoder families of the terminal's networking: the network services
// (TSNP server and client, terminal control, transparent mode, FTP, mail,
// web), the TCP/IP connections and the user accounts. They tell the
// project's objects which services and options the model offers, give new
// objects their defaults, check values and whole objects, and hold the
// limits of the model, and write the settings to the terminal in messages
// of their own ("NS", "NC", "NA"), one frame per record, and read them
// back record by record.

#include "encoders/TOSetupObject.h"

class DBoolean;
class DEnumerated;
class DIOValue;
class DSetupNetAccount;
class DSetupNetConn;
class DSetupNetService;
class DSetupNetServices;
class DString;
class DUnsigned;

// The network services (kinds 119 to 129 in the container of kind 118).
class TOSetupNetService : public RecordOf<DSetupNetServices, TOSetupOf<DSetupNetService>> {
public:
    using RecordOf::RecordOf;

    // The services the model offers: 119, 121, 122 and 123.
    virtual int IsServiceSupported(int kind);
    // Whether the TSNP server's "ClockSync" may be chosen.
    virtual int IsServerClockSyncApplicable(const DDataField* field);
    // kErrValueTooSmall for 0, kErrValueTooLarge above 16.
    virtual int CheckClockServer(const DUnsigned& server);
    // Any server entry passes.
    virtual int CheckServerAddress(const DDataField& entry);
    // kErrValueTooSmall for 0, kErrValueTooLarge above 20.
    virtual int CheckMaxClients(const DUnsigned& clients);
    // kErrValueTooSmall for 0, kErrValueTooLarge from 10000 on.
    virtual int CheckPort(const DUnsigned& port);
    // The driver must accept the address, and it must be a word address
    // (kErrIONotWord); empty passes.
    virtual int CheckServerDataReg(const DIOValue& io);
    virtual int CheckClientDataReg(const DIOValue& io);
    virtual int CheckClientCtrlReg(const DIOValue& io);
    // The clients a TSNP server serves at most.
    virtual int GetMaxClients();
    // Sends the frame built so far and begins the next one of the message
    // with the next frame number: 1 when the terminal acknowledged it, else
    // 0 with transfer state 38.
    virtual int Flush(TransferMessage* message);
    // Transparent mode's protocol: 0 for UDP, 1 for anything else (TCP);
    // back, a non-zero code stores TCP and 0 UDP (answers 1).
    virtual int ProtocolCode(const DEnumerated& protocol);
    virtual int ProtocolFromCode(int code, DEnumerated& protocol);

    // The "NS" message of the container: every service the model offers
    // and that has a record, each in a frame of its own. 0 when a record
    // does not fit a frame or the terminal refuses a frame.
    int WriteObject(TransferMessage* message, DSetupNetServices& services) override;
    // One received record into the container's service of its code. The
    // SMTP client's addresses follow its record one per frame; a frame
    // that continues no list and names no service is counted as skipped.
    int ReadObject(TransferMessage* message, DSetupNetServices& services) override;
    // A service's size in the terminal's memory.
    int GetSize(const DBase* service) override;

    // A disabled service passes. An enabled one: its port, then by kind
    // the registers, the clock server and the server list of the TSNP
    // client (the terminal's own addresses, duplicates), the port of the
    // transparent mode, the login texts and the time-out of the FTP server
    // (it travels in five digits and a sign).
    int Verify(DBase* service, DDataField*& offending) override;
    // The enabled flag, the port and the kind's own settings.
    void SetObjectDefaults(DSetupNetService& service) override;

private:
    int WriteService(TransferMessage* message, DSetupNetService* service, const char* code);
    void ReadService(TransferMessage* message, DSetupNetService* service);

    // The SMTP client's address list being received: the numbers taken so
    // far. It belongs to the receive whose message marks the client as
    // its current object; a new receive clears that mark.
    int m_addressCount = 0;
};

// The 500 firmware: transparent mode, FTP, mail and web too; the TSNP
// server takes its time from no one.
class TOSetupNetService_K900_500 : public TOSetupNetService {
public:
    using TOSetupNetService::TOSetupNetService;
    int IsServiceSupported(int kind) override;
    int IsServerClockSyncApplicable(const DDataField* field) override;
};

// The compact Ethernet terminal: transparent mode too, three TSNP clients.
class TOSetupNetService_K150ET : public TOSetupNetService {
public:
    using TOSetupNetService::TOSetupNetService;
    int IsServiceSupported(int kind) override;
    int GetMaxClients() override { return 3; }
};

// The TCP/IP connections (kind 131 in the container of kind 130).
class TOSetupNetConnection : public TOSetupOf<DSetupNetConn> {
public:
    using TOSetupOf::TOSetupOf;

    // The longest login name and password: 50 on models with the
    // multi-language setting, else 20.
    virtual int GetMaxTextLength();
    // kErrStringTooLong when longer than GetMaxTextLength.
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
    // The logon script (kErrStringTooLong on its first row when the rows hold more than
    // 200 characters together or one holds 32 or more), the signals where
    // the model has them, then the login name.
    int VerifyObject(DSetupNetConn& connection, DDataField*& offending) override;
    // Addresses, PPP and modem settings; the name, login, script, signals
    // and number keep their values.
    void SetObjectDefaults(DSetupNetConn& c) override;

    // The "NC" message: connection 1 in the first frame, connection 2 in
    // the next. 0 when a record does not fit or a frame is refused.
    int Write(TransferMessage* message, DBase* connections) override { return WriteAll(message, connections); }
    int WriteAll(TransferMessage* message, DBase* connections);
    // One received record: the frame number tells the connection (frame 0
    // is connection 1); a number the project has no connection for is
    // skipped.
    int Read(TransferMessage* message, DBase* connections) override { return ReadOne(message, connections); }
    int ReadOne(TransferMessage* message, DBase* connections);
    // The size by the fields that differ from a new connection's.
    int GetSize(const DBase* connection) override;

    // The logon script as it travels: the rows joined with a carriage
    // return before every row after the first; empty when every row is.
    static CString JoinScript(const DSetupNetConn& connection);
    // The rows of a received script; rows without a piece become empty.
    static void SplitScript(const CString& script, DSetupNetConn& connection);
};

// The 500 firmware: the controller signals and the connect-at-boot choice.
class TOSetupNetConnection_K900_500 : public TOSetupNetConnection {
public:
    using TOSetupNetConnection::TOSetupNetConnection;
    int IsConnectSignalApplicable(const DDataField*) override { return 1; }
    int IsConnectedSignalApplicable(const DDataField*) override { return 1; }
    int IsConnectAtBootApplicable(const DDataField*) override { return 1; }
    // A bit address (kErrIONotBit) to start the connection, a word address (kErrIONotWord)
    // for its state.
    int CheckConnectSignal(const DIOValue& io) override { return ValidateBitIO(io); }
    int CheckConnectedSignal(const DIOValue& io) override { return ValidateWordIO(io); }
};

// The user accounts (kind 133 in the container of kind 132).
class TOSetupNetAccount : public TOSetupOf<DSetupNetAccount> {
public:
    using TOSetupOf::TOSetupOf;

    // Rights 0 ("SerialConnect") and 1 ("TerminalController").
    virtual int IsAccessRightSupported(int right);
    // Longer than GetMaxTextLength: kErrStringTooLong; a character outside 0x20 to
    // 0x7F: kErrInvalidCharacter. A user name must not be empty (kErrMustNotBeBlank).
    virtual int CheckPassword(const DString& password);
    virtual int CheckUsername(const DString& name);
    // 50 on models with the multi-language setting, else 20.
    virtual int GetMaxTextLength();

    // An access right by IsAccessRightSupported.
    int IsFieldApplicable(const DDataField* field) override;
    // "Username" and "Password": GetMaxTextLength.
    int GetMaxLength(const DDataField* field) override;
    // CheckUsername, then CheckPassword.
    int VerifyObject(DSetupNetAccount& account, DDataField*& offending) override;
    // Rights 0 and 1 granted, 2 and 3 not.
    void SetObjectDefaults(DSetupNetAccount& account) override;

    // The "NA" message: per account a frame of user name, password and the
    // mask of the rights granted (bit i for right i the model has). 1 also
    // for no account; 0 when a record does not fit or a frame is refused.
    int Write(TransferMessage* message, DBase* accounts) override { return WriteAll(message, accounts); }
    int WriteAll(TransferMessage* message, DBase* accounts);
    // One received account, appended to the container; a record without a
    // user name is skipped.
    int Read(TransferMessage* message, DBase* accounts) override { return ReadOne(message, accounts); }
    int ReadOne(TransferMessage* message, DBase* accounts);
    int GetSize(const DBase* account) override;
};

// The 500 firmware: the two FTP rights too.
class TOSetupNetAccount_K900_500 : public TOSetupNetAccount {
public:
    using TOSetupNetAccount::TOSetupNetAccount;
    int IsAccessRightSupported(int right) override { return right >= 0 && right <= 3 ? 1 : 0; }
};
