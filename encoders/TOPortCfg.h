#pragma once
// The port-configuration encoder family (kinds 115 and 116): what the two
// connector configurations of the setup (DPortConfig) ask of the current
// model beyond the questions of every setup encoder. A model keeps one
// instance per connector; the configuration it is given tells the
// connector (its kind, or a field's owner kind).
//
// The field questions go through the setup-object hooks: IsFieldApplicable
// ("Baudrate", "Parity", "DataBits", "Connection") and CheckField (a
// candidate "Baudrate", or a candidate "Connection" whose owner kind tells
// the connector). From the K700 family on, the setup record carries each
// connector's rate, parity, stop bits, data bits and, where the model has
// it, the connection.

#include "encoders/TOSetupObject.h"

class DPortConfig;

class TOPortCfg : public TOSetupOf<DPortConfig> {
public:
    using TOSetupOf::TOSetupOf;

    // No record before the K700 family.
    int Write(TransferMessage* message, DBase* object) override { return WriteRecord(message, object); }
    int Read(TransferMessage* message, DBase* object) override { return ReadRecord(message, object); }
    virtual int WriteRecord(TransferMessage*, DBase*) { return 1; }
    virtual int ReadRecord(TransferMessage*, DBase*) { return 1; }

    // "Connection" where the model has it; the line settings always.
    int IsFieldApplicable(const DDataField* field) override;
    // The rate by CheckBaudrate, the connection by CheckConnection; other
    // values are accepted.
    int CheckField(const DDataField* candidate) override;
    // The rate, then the connection where the model has it.
    int VerifyObject(DPortConfig& config, DDataField*& offending) override;

    // The line settings for controller 0 (none), 1 or 2 on this connector:
    // the controller driver's default serial parameters as far as the
    // model takes them, and the connector's own electrical standard.
    virtual void SetDefaults(DBase* config, int controller);
    // A new configuration takes the settings of controller 1.
    void SetDefaults(DBase* config) final { SetDefaults(config, 1); }

    // List A (kErrEntryNotValid for another rate).
    virtual int CheckBaudrate(unsigned long rate);
    // The RS-232C connector (kind 115) runs RS-232C or RS-485, the RS-422
    // connector (116) RS-422 or RS-485; compared by value, never by the
    // shown text, so a translation changes nothing (kErrEntryNotValid otherwise).
    virtual int CheckConnection(int connection, int connectorKind);
    virtual int IsConnectionApplicable() { return 0; }

    // Record codes: connection 1 RS-422, 2 RS-485, 0 anything else; parity
    // 2 odd, 1 even, 0 anything else. The decoders store the value of a
    // code (RS-232C and no parity for an unknown code) and answer it.
    static int ConnectionCode(int connection);
    static int ConnectionFromCode(int code);
    static int ParityCode(int parity);
    static int ParityFromCode(int code);

    // The settings from a driver's serial parameters: parity 'E' even, 'O'
    // odd, any other letter none; 1 or 2 stop bits (else 1); 7 or 8 data
    // bits (else 8); the rate when the model takes it, else FallbackRate.
    void ApplyLineSettings(DPortConfig& config, unsigned long rate, int dataBits, int stopBits, char parity);
    // The rate a refused driver rate falls back to: the first candidate
    // the model takes of at most five (115200, 57600, 38400, 9600), else
    // 9600.
    unsigned long FallbackRate(unsigned long refused);
};

// VOX90: list B.
class TOPortCfg_90 : public WithBaudList<TOPortCfg, BaudList::B, unsigned long> {
public:
    using WithBaudList::WithBaudList;
};

// The K700: list C; the settings travel in the setup record.
class TOPortCfg_K700 : public WithBaudList<TOPortCfg_90, BaudList::C, unsigned long> {
public:
    using WithBaudList::WithBaudList;
    // Rate text, parity code, stop bits, data bits and, where the model
    // has it, the connection code: 0 when a field does not fit.
    int WriteRecord(TransferMessage* message, DBase* object) override;
    // The same fields back; an empty field keeps its value. 1.
    int ReadRecord(TransferMessage* message, DBase* object) override;
};

// List D.
class TOPortCfg_K700_110 : public WithBaudList<TOPortCfg_K700, BaudList::D, unsigned long> {
public:
    using WithBaudList::WithBaudList;
};

// The K50: 9600, 19200 and 38400 only.
class TOPortCfg_K50 : public TOPortCfg_K700_110 {
public:
    using TOPortCfg_K700_110::TOPortCfg_K700_110;
    int CheckBaudrate(unsigned long rate) override;
};

// The K100: list A.
class TOPortCfg_K100 : public WithBaudList<TOPortCfg_K700_110, BaudList::A, unsigned long> {
public:
    using WithBaudList::WithBaudList;
};

// The K610: the connection is set and sent.
class TOPortCfg_K610 : public TOPortCfg_K700_110 {
public:
    using TOPortCfg_K700_110::TOPortCfg_K700_110;
    int IsConnectionApplicable() override { return 1; }
};

// RS-485 only where the model's hardware has it.
class TOPortCfg_TALVEN12 : public TOPortCfg_K610 {
public:
    using TOPortCfg_K610::TOPortCfg_K610;
    int CheckConnection(int connection, int connectorKind) override;
};
