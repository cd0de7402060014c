#pragma once
// The terminal setup record: the one message of a download that carries the
// project-wide settings of the terminal (clock, country, ports, online
// options, terminal options, alarm list, system signals, index registers,
// printer, commands text). It is written from DSetup and the settings
// objects it owns, in one fixed field order per terminal family, and read
// back in the same order when a project is received.
//
// One layout serves both directions: a variant walks its fields once over
// a SetupRecordFields that either writes or reads them, so the two can
// never drift apart. A field the layout does not fill from the setup
// travels empty ("no value") and is consumed on reading, so the number and
// order of the fields never change.
//
// The VOX families send the record twice (the terminal takes the second
// copy); the K-series models send it once.

#include "encoders/TOSetupObject.h"
#include "platform/base/CString.h"

#include <functional>

class DBoolean;
class DDataField;
class DDouble;
class DIOValue;
class DUnsignedLong;
class DSetup;
class DString;

// The transfer state while the setup record is handled (shown as "Setup").
inline constexpr int kSetupTransferState = 6;

// The clock source of the record: "M" the terminal's clock, "P" the
// controller's, "2" the second controller's (only where the model takes a
// second controller; elsewhere every source but the terminal's is "P").
CString ClockSourceText(int useTermClock, int secondController);
int ClockSourceFromText(const char* text, int secondController);

// The print orientation travels one lower than it is stored.
int GrOrientationCode(int orientation);
int GrOrientationFromCode(int code);

// The fields of one setup record, walked in record order to write them into
// the current message or to read them back from a received one.
class SetupRecordFields {
public:
    SetupRecordFields(TransferMessage* message, bool writing) : m_message(message), m_writing(writing) {}

    bool IsWriting() const { return m_writing; }
    TransferMessage* Message() const { return m_message; }
    // Writing: every field was appended. The first field that does not fit
    // ends the writing; nothing after it is appended.
    bool AllWritten() const { return m_ok; }
    // The setting the next field carries, for naming the field that did not
    // fit; the writers of a setting's own field name it themselves.
    void Name(const DDataField* field) { m_named = field; }
    // The first field that did not fit: its place in the record (1 for
    // the first field) and the keyword of its setting ("" when the field
    // carries a code of its own or the fields of another encoder); 0 while
    // everything fitted.
    int FirstLeftOver() const { return m_leftOverAt; }
    const CString& FirstLeftOverName() const { return m_leftOverName; }

    // The K-series readers: a field that arrives empty keeps its setting.
    void KeepEmptyFields() { m_keepEmpty = true; }
    // Addresses travel as the texts they are stored with: no device part,
    // no octal translation, and no "@1" added on reading.
    void UseStoredAddressTexts() { m_storedAddresses = true; }

    // A setting the program holds no object for: an empty field; read and
    // dropped.
    void Missing();
    // A value the model has no setting for: written as it stands; read and
    // dropped.
    void Constant(const char* text);
    // "Y" or "N"; read back as yes when the text starts with "Y" or "y". An
    // empty field reads as no (the K readers keep the flag), a missing
    // field changes nothing.
    void YesNo(DBoolean* flag);
    // The code of controller 1's driver, plus offset on writing (minus on
    // reading). A received code replaces the project's controller-1 driver
    // only when it names another driver that is installed for the
    // terminal; an empty field, code 0 (the program's own drivers), a code
    // that names no driver, the code of the current driver and a driver
    // that is not installed all keep the current one.
    void DriverCode(int offset = 0);
    // An I/O address in its record form; read back through TextToIOAddress
    // (an empty field empties the address, or keeps it in the K readers).
    void IOAddress(DIOValue* io);
    // A text as it stands; with oem, in the OEM code page.
    void Text(DString* text, bool oem = false);
    // A number (WriteInt, or WriteUInt when unsigned); a read number
    // (ReadUInt; an empty field reads 0) goes to store.
    void Number(int value, const std::function<void(int)>& store, bool isUnsigned = false);
    // A real (WriteDouble, ReadDouble).
    void Real(DDouble* value);
    // A baud rate as its record text ("115" above 115199), read back as a
    // number (115 for 115200).
    void Baud(DUnsignedLong* rate);

    // One field, for the codes the layouts build themselves: writing
    // appends the text or the number; reading stores the field in it and
    // answers whether a value arrived.
    bool Value(CString& text);
    bool Value(int& number, bool isUnsigned = false);
    // Fields appended by another encoder: write answers 0 when a field did
    // not fit, which ends the record like any other field.
    void Record(const std::function<int(TransferMessage*)>& write, const std::function<void(TransferMessage*)>& read);

private:
    void Put(const char* text);
    bool Take(CString* text);
    // A number; an empty field reads 0.
    bool TakeNumber(uint32_t& value);
    // Counts a written field; the first that did not fit ends the record.
    void Appended(bool fitted);

    TransferMessage* m_message;
    bool m_writing;
    bool m_ok = true;
    int m_fields = 0;
    int m_leftOverAt = 0;
    CString m_leftOverName;
    const DDataField* m_named = nullptr;
    bool m_keepEmpty = false;
    bool m_storedAddresses = false;
};

// VOX50_230: the base layout of 34 fields.
class TOSetup : public RecordOf<DSetup, TOSetupObject> {
public:
    using RecordOf::RecordOf;

    // Sends the record: state 6, a message of its type, the fields, the
    // frame (twice unless SendsOnce), the setup's size to the progress.
    // Fails with state 38 when a field does not fit (nothing is sent) or
    // the terminal does not acknowledge the first frame.
    int WriteObject(TransferMessage* message, DSetup& setup) override;
    // Reads a received record into the setup (state 6).
    int ReadObject(TransferMessage* message, DSetup& setup) override;

    // Writes the record's fields: 1 only when every field was appended.
    virtual int EncodeFields(TransferMessage* message, DSetup* setup);
    // Whether the record fits into one frame of the model's messages: the
    // terminal takes the setup from one frame. When it does not, position
    // is the place of the first field that did not fit (1 for the first)
    // and keyword the keyword of its setting ("" for a code of the record's
    // own or the fields of another encoder).
    int FitsOneFrame(DSetup* setup, CString& keyword, int& position);
    // The text that tells which setting overflows the frame; empty when the
    // record fits.
    CString TooLongForOneFrame(DSetup* setup);
    // Reads the record's fields into the setup; 1.
    virtual int DecodeFields(TransferMessage* message, DSetup* setup);
    // The VOX families send the record twice.
    virtual int SendsOnce() { return 0; }
    // The K-series readers keep a setting whose field arrives empty.
    virtual int KeepsEmptyFields() { return 0; }
    // Whether addresses travel as their stored texts.
    virtual int SendsStoredAddressTexts() { return 0; }
    // Decimal text of a rate; "115" for every rate above 115199.
    virtual CString BaudToText(unsigned long rate);
    // 115 stands for 115200; any other number is the rate itself.
    virtual unsigned long BaudFromText(unsigned long number);

protected:
    // The command type of the record's message (11 "SU").
    virtual int GetMessageType() { return 11; }
    // The layout: the fields in record order.
    virtual void Fields(SetupRecordFields& fields, DSetup* setup);

    // Pieces of the VOX layouts. Positions 1 to 34 of the base layout;
    // with leds, "OnlineLEDs" after position 13 where the model has it; a
    // model without printer and alarm settings sends constants in their
    // positions.
    struct BaseLayout {
        bool leds = true;
        bool printerAndAlarm = true;
    };
    void BaseFields(SetupRecordFields& fields, DSetup* setup, const BaseLayout& layout);
    // Positions 35 to 51 of VOX50_300 (the network port, the port codes,
    // the handshake, more system signals and index registers), position 49
    // only with vfLum.
    void NetworkFields(SetupRecordFields& fields, DSetup* setup, bool vfLum);
    // Whether the model's online options have the LEDs flag.
    int HasOnlineLEDs();
};

// VOX50_300: the network port and more signals (51 fields).
class TOSetup_50_3 : public TOSetup {
public:
    using TOSetup::TOSetup;

protected:
    void Fields(SetupRecordFields& fields, DSetup* setup) override;
};

// VOX90_100: the LEDs flag, no VF luminance, reverse, backlight and screen
// saver (55 fields with the LEDs flag). Its size is that of the data
// buffer.
class TOSetup_90 : public TOSetup_50_3 {
public:
    using TOSetup_50_3::TOSetup_50_3;
    int GetSize(const DBase* setup) override;

protected:
    void Fields(SetupRecordFields& fields, DSetup* setup) override;
};

// VOX90_110: alarm list clearing, cursor control, disk and print graphics
// (8 more fields).
class TOSetup_90_110 : public TOSetup_90 {
public:
    using TOSetup_90::TOSetup_90;

protected:
    void Fields(SetupRecordFields& fields, DSetup* setup) override;
};

// VOX10: the 34 positions of the base layout with constants where the
// model has no printer and no alarm list.
class TOSetup_10 : public TOSetup {
public:
    using TOSetup::TOSetup;

protected:
    void Fields(SetupRecordFields& fields, DSetup* setup) override;
};

// VOX12: as VOX10.
class TOSetup_12 : public TOSetup_10 {
public:
    using TOSetup_10::TOSetup_10;
};
