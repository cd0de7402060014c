#pragma once
// The bases of the setup encoders.
//
// TOSetupObject serves one setup object (clock, country, alarm, modem,
// cards, options ...). Beside what every encoder does, a setup encoder
// answers the setup object's questions about the current model: its
// defaults, its check of the whole object and of one candidate value, and
// the longest text a field takes. Each family answers them for its own
// object class; this base answers for an object whose model asks nothing
// special of it. Whether the model has a field at all is
// TObject::IsFieldApplicable.
//
// TOPortObject adds what every serial port shares (controller, printer and
// network ports): the checks of the line settings, their defaults and their
// codes in the setup record.

#include "encoders/TObject.h"

class DUnsigned;
class DUnsignedLong;

class TOSetupObject : public TObject {
public:
    using TObject::TObject;

    // Writes the model's defaults into the object's fields.
    virtual void SetDefaults(DBase* object);
    // Checks the whole object: an error code (0 or kErrAccepted: valid) and, on an
    // error, the offending field.
    virtual int Verify(DBase* object, DDataField*& offending);
    // Checks a candidate value, held by a temporary field of the field's
    // own class: an error code (0 or kErrAccepted: accepted).
    virtual int CheckField(const DDataField* candidate);
    // The longest text a text field takes on the model; 0 for no limit.
    virtual int GetMaxLength(const DDataField* field);
};

// A setup encoder of one settings class. Verify and SetDefaults cast the
// object once and hand an object of the class to VerifyObject and
// SetObjectDefaults; an object of another class passes the check (0, no
// offending field) and keeps its values. The members are defined in
// encoders/EncoderOfClass.h, which the family's source includes to
// instantiate them for its class.
template <class Object, class Base = TOSetupObject>
class TOSetupOf : public Base {
public:
    using Base::Base;
    int Verify(DBase* object, DDataField*& offending) override;
    void SetDefaults(DBase* object) override;

protected:
    // Valid (0), and nothing to set, unless the family says otherwise.
    virtual int VerifyObject(Object& object, DDataField*& offending);
    virtual void SetObjectDefaults(Object& object);
};

// 0 for a field whose text is one of the values, kErrEntryNotValid otherwise.
int CheckTextAmong(const DDataField& field, std::initializer_list<const char*> values);

// Whether a keyword is one of a list's; the list ends with a null.
bool IsKeywordIn(const char* keyword, const char* const* list);

// The codes of the serial line settings in the setup record, as plain
// functions: parity 0 none, 1 even, 2 odd; port 0 RS422, 1 RS232, 255
// none; station of the network port 0 none, 1 master, 2 to 8 slaves 1 to
// 7. A code that is not listed gives the first value.
int ParityCode(int parity);
int ParityFromCode(int code);
int PortCode(int port);
int PortFromCode(int code);
int StationCode(int station);
int StationFromCode(int code);

// The rate lists of the serial ports: A 600 to 38400; B 600 to 19200 and
// 57600; C 600 to 57600; D as C and 115200.
enum class BaudList { A, B, C, D };
// 0 for a rate in the list, else kErrEntryNotValid.
int CheckBaudrateIn(BaudList list, unsigned long rate);
int CheckBaudrateIn(BaudList list, const DUnsignedLong& rate);
// A rate as the setup records carry it: its decimal text, "115" for every
// rate above 115199; and back (115 stands for 115200).
CString BaudRateText(unsigned long rate);
unsigned long BaudRateFromNumber(unsigned long number);

// A model's list of rates on top of its port family's; Rate is what the
// family's rate check takes (the rate field, or the rate).
template <class Base, BaudList list, class Rate = const DUnsignedLong&>
class WithBaudList : public Base {
public:
    using Base::Base;
    int CheckBaudrate(Rate rate) override { return CheckBaudrateIn(list, rate); }
};

// A serial port object is a setup object whose first fields are "Port"
// (1 None, 2 RS232, 3 RS422), "Baudrate", "Parity" (1 None, 2 Odd,
// 3 Even), "StopBits" and "DataBits"; the design tool's own transfer port
// has the same fields without "Port".
class TOPortObject : public TOSetupObject {
public:
    using TOSetupObject::TOSetupObject;

    // 7 or 8 bits.
    virtual int CheckDataBits(const DUnsigned& dataBits);
    // 1 or 2 stop bits.
    virtual int CheckStopBits(const DUnsigned& stopBits);
    // None, Odd or Even.
    virtual int CheckParity(const DEnumerated& parity);
    // Any rate; the port families check their own lists.
    virtual int CheckBaudrate(const DUnsignedLong& baudrate);
    // None, RS232 or RS422.
    virtual int CheckPort(const DEnumerated& port);
    // No port, 9600 bit/s, no parity, 1 stop bit, 8 data bits.
    virtual void SetCommDefaults(DBase* port);

    // The codes of the setup record: stop bits 0 one, 1 two; parity 0 none,
    // 1 even, 2 odd; port 0 RS422, 1 RS232, 255 none. A code the terminal
    // sends that is not listed gives the first value (1 stop bit, None).
    virtual int StopBitsCode(const DUnsigned& stopBits);
    virtual int ParityCode(int parity);
    virtual int PortCode(int port);
    // Each stores the value of a code and answers the value now stored
    // (PortFromCode answers 1).
    virtual int StopBitsFromCode(int code, DUnsigned& stopBits);
    virtual int ParityFromCode(int code, DEnumerated& parity);
    virtual int PortFromCode(int code, DEnumerated& port);

    // The setup-object hooks: the line checks by field, and the line
    // defaults.
    int CheckField(const DDataField* candidate) override;
    void SetDefaults(DBase* object) override { SetCommDefaults(object); }
};
