#pragma once
// The encoders of the terminal's serial ports: the controller port
// (DPLCPort, kind 100), the port of the printer, the transparent mode and
// the no-protocol mode (DPTNPort, kind 101) and the network port (DNetPort,
// kind 99). Each family tells which of its port's fields a model has,
// checks them, and gives a new port's defaults. The five line fields of all
// three ports ask the controller-port encoder; the station fields ask the
// encoder of their own port.
//
// The controller and printer ports travel in the setup record; the network
// port's record is written by the expansion-port setup.

#include "encoders/TOSetupObject.h"

class DCommPort;
class DNetPort;
class DPLCPort;
class DPTNPort;
class DUnsigned;

// What the three port families share: rates 600 to 38400, RS232 or
// RS422, the checks of "Port", "Baudrate" and "Station" by field (Station:
// the class of the port's station field), and no record of the port's own
// unless the family writes one.
template <class Object, class Station>
class TOSerialPortOf : public TOSetupOf<Object, TOPortObject> {
public:
    using TOSetupOf<Object, TOPortObject>::TOSetupOf;

    int Write(TransferMessage* message, DBase* object) override { return WriteRecord(message, object); }
    int Read(TransferMessage* message, DBase* object) override { return ReadRecord(message, object); }
    // Rates 600 to 38400.
    int CheckBaudrate(const DUnsignedLong& baudrate) override { return CheckBaudrateIn(BaudList::A, baudrate); }
    // RS232 or RS422.
    int CheckPort(const DEnumerated& port) override;
    // "Port", "Baudrate" and "Station" by their checks; the parity and the
    // data bits are accepted.
    int CheckField(const DDataField* candidate) override;
    virtual int CheckStation(const Station& station) = 0;
    virtual int WriteRecord(TransferMessage*, DBase*) { return 1; }
    virtual int ReadRecord(TransferMessage*, DBase*) { return 1; }
};

// The VOX50 family's controller port.
class TOPLCPort : public TOSerialPortOf<DPLCPort, DUnsigned> {
public:
    using TOSerialPortOf::TOSerialPortOf;

    // "UseAJ71", "Station" and "ThisNode" by their queries; the line
    // fields always.
    int IsFieldApplicable(const DDataField* field) override;
    // "ThisNode" by its check too.
    int CheckField(const DDataField* candidate) override;

    virtual int IsUseAJ71Applicable() { return 0; }
    // As the AJ71 link: a station number needs it.
    virtual int IsStationApplicable() { return IsUseAJ71Applicable(); }
    virtual int IsThisNodeApplicable() { return 0; }
    // "Station", "Baudrate", "Port", then "ThisNode" where the model has
    // it; the first error with its field.
    int VerifyObject(DPLCPort& port, DDataField*& offending) override;
    // Not checked (kErrAccepted).
    virtual int CheckThisNode(const DUnsigned& node);
    // Below 32 (kErrValueTooLarge otherwise).
    int CheckStation(const DUnsigned& station) override;
    // The driver's line defaults, no AJ71 link, station 0.
    void SetDefaults(DBase* object) override;

protected:
    // Parity, stop bits and data bits from the default serial parameters
    // of controller 1's driver (no parity, 1 and 8 without one, or where
    // the driver leaves them); the connector and the rate are kept.
    void SetDriverDefaults(DCommPort& port);
};

// VOX90: rates up to 19200 and 57600.
class TOPLCPort_90 : public WithBaudList<TOPLCPort, BaudList::B> {
public:
    using WithBaudList::WithBaudList;
};

// VOX10: RS422 only, no station.
class TOPLCPort_10 : public TOPLCPort {
public:
    using TOPLCPort::TOPLCPort;
    int CheckPort(const DEnumerated& port) override;
    int IsStationApplicable() override { return 0; }
};

// K700: rates 600 to 57600.
class TOPLCPort_K700 : public WithBaudList<TOPLCPort_90, BaudList::C> {
public:
    using WithBaudList::WithBaudList;
};

// K700 from 110 on: 115200 too.
class TOPLCPort_K700_110 : public WithBaudList<TOPLCPort_K700, BaudList::D> {
public:
    using WithBaudList::WithBaudList;
};

// K700_121p: no station; the defaults touch only the line.
class TOPLCPort_K700_121p : public TOPLCPort_K700_110 {
public:
    using TOPLCPort_K700_110::TOPLCPort_K700_110;
    int IsStationApplicable() override { return 0; }
    int CheckStation(const DUnsigned&) override { return 0; }
    void SetDefaults(DBase* object) override;
};

// K300 and the K700 line from 200 on: station and node not checked.
class TOPLCPort_K300 : public TOPLCPort_K700_110 {
public:
    using TOPLCPort_K700_110::TOPLCPort_K700_110;
    int CheckStation(const DUnsigned&) override { return 0; }
    int CheckThisNode(const DUnsigned&) override { return 0; }
};

// The VOX50 family's printer port.
class TOPTNPort : public TOSerialPortOf<DPTNPort, DUnsigned> {
public:
    using TOSerialPortOf::TOSerialPortOf;

    // "Station" by its query.
    int IsFieldApplicable(const DDataField* field) override;

    virtual int IsStationApplicable() { return 1; }
    // "Station", "Baudrate", "Port"; the first error with its field.
    int VerifyObject(DPTNPort& port, DDataField*& offending) override;
    // Up to 32 (kErrValueTooLarge otherwise).
    int CheckStation(const DUnsigned& station) override;
    // The connector the controller port leaves free and the controller
    // port's line defaults (9600, no parity, 1 stop bit, 8 data bits on
    // RS232 without a controller-port encoder); station 0.
    void SetObjectDefaults(DPTNPort& port) override;

protected:
    // Copies the line of a new controller port, with the model's
    // controller-port defaults where it has that encoder.
    void CopyControllerDefaults(DCommPort& port, bool pickConnector);
};

// VOX90: rates up to 19200 and 57600.
class TOPTNPort_90 : public WithBaudList<TOPTNPort, BaudList::B> {
public:
    using WithBaudList::WithBaudList;
};

// K700: rates 600 to 57600.
class TOPTNPort_K700 : public WithBaudList<TOPTNPort_90, BaudList::C> {
public:
    using WithBaudList::WithBaudList;
};

// K700_121p: always RS422 with the controller port's line; the station is
// left alone.
class TOPTNPort_K700_121p : public TOPTNPort_K700 {
public:
    using TOPTNPort_K700::TOPTNPort_K700;
    void SetDefaults(DBase* object) override;
};

// The VOX50_300 network port.
class TONetPort : public TOSerialPortOf<DNetPort, DEnumerated> {
public:
    using TOSerialPortOf::TOSerialPortOf;

    // "Port" and "Station" by their queries.
    int IsFieldApplicable(const DDataField* field) override;

    virtual int IsPortApplicable() { return 1; }
    virtual int IsStationApplicable() { return 1; }
    // "Station", "Baudrate", then "Port" where the model has it.
    int VerifyObject(DNetPort& port, DDataField*& offending) override;
    // None, Master or a slave (kErrEntryNotValid otherwise).
    int CheckStation(const DEnumerated& station) override;
    // RS232, the default rate, no parity, 1 stop bit, 8 data bits, no
    // station.
    void SetObjectDefaults(DNetPort& port) override;
    // The rate as text ("115" above 115199), the parity code, the stop
    // bits and the data bits: 1 when every field was appended, 0 when one
    // did not fit (the fields after it are not written).
    int WriteRecord(TransferMessage* message, DBase* object) override;
    // The same fields; an empty field keeps its value. Answers 1.
    int ReadRecord(TransferMessage* message, DBase* object) override;
    // Master 1, slaves 1 to 7 2 to 8, else 0; and back (None for a code
    // without a station), answering the value stored.
    virtual int StationCode(int station);
    virtual int StationFromCode(int code, DEnumerated& station);

protected:
    virtual unsigned long DefaultBaudrate() { return 38400ul; }
};

// VOX90: rates up to 19200 and 57600; 57600 by default.
class TONetPort_90 : public WithBaudList<TONetPort, BaudList::B> {
public:
    using WithBaudList::WithBaudList;

protected:
    unsigned long DefaultBaudrate() override { return 57600ul; }
};

// K700 from 110 on: rates 600 to 115200; the connector is not a setting.
class TONetPort_K700_110 : public WithBaudList<TONetPort_90, BaudList::D> {
public:
    using WithBaudList::WithBaudList;
    int IsPortApplicable() override { return 0; }
};
