#pragma once
// The root of every terminal-object and setup encoder: a stateless service
// object that holds only its terminal model. The model creates one encoder
// per family on first request, keeps it and deletes it when it is destroyed.
//
// Beside the root class this header holds what every encoder shares: the
// I/O address forms of a download record, the I/O fields with a reset flag,
// the yes/no texts, the record codes of the common enumerations, the
// controller-driver code of the setup record and the range check of reals.

#include "docmodel/DocTerminal.h"
#include "docmodel/ErrorCodes.h"
#include "platform/base/CString.h"

#include <functional>
#include <initializer_list>
#include <new>

class DBase;
class DBoolean;
class DDataField;
class DEnumerated;
class DFSecurityLevel;
class DIOValue;
class DriverSelection;
class KeepingReader;
class Terminal;
class TransferMessage;

// The reset datatype of an I/O address: the terminal resets the signal.
constexpr unsigned long kResetDatatype = 0x40000;

class TObject : public DocEncoder {
public:
    explicit TObject(Terminal* terminal);
    ~TObject() override;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;

    // Appends the object's fields to the current message: 1 when every field
    // was appended, 0 when one did not fit (the caller flushes the message
    // and repeats the whole record).
    int Write(TransferMessage* message, DBase* object) override = 0;
    // Reads the object's fields back from a received record.
    int Read(TransferMessage* message, DBase* object) override = 0;
    virtual int DefaultFalseQuery(const DBase* /*object*/) { return 0; }
    // 0 for an empty address or one the controller driver of its slot
    // accepts; kErrInvalidIO otherwise (also when the slot has no driver).
    virtual int ValidateIO(const DIOValue& io);
    // Whether the model uses a document field; 1 unless a family says otherwise.
    virtual int IsFieldApplicable(const DDataField* /*field*/) { return 1; }
    // The object's size in the terminal's project memory.
    int GetSize(const DBase* /*object*/) override { return 0; }
    // The record code of an object; families with two codes for one kind
    // override it.
    virtual const char* GetRecordCodeOf(const DBase* /*object*/) { return GetRecordCode(); }
    virtual const char* GetRecordCode() { return "??"; }

    Terminal* GetTerminal() const { return m_pTerminal; }
    // The encoders alive in the process: the terminal models create each
    // one once and delete it with themselves.
    static int GetLiveCount();

    // ---- I/O fields ----
    static int IsAnalogIO(const DIOValue& io);
    static int IsDigitalIO(const DIOValue& io);
    static int IsIOSet(const DIOValue& io);
    // The usual checks of a bit field (kErrIONotBit) and a word field (kErrIONotWord), after
    // ValidateIO.
    int ValidateBitIO(const DIOValue& io);
    int ValidateWordIO(const DIOValue& io);

    // Address and reset code as two fields.
    static int WriteResetIOPair(TransferMessage* message, DIOValue& io, const DBoolean& flag);
    static int ReadResetIOPair(TransferMessage* message, DIOValue& io, DBoolean& flag);
    // One field: the address with the reset flag folded in (a trailing "R",
    // or the driver's reset datatype).
    static int WriteResetIO(TransferMessage* message, DIOValue& io, const DBoolean& flag);
    static int ReadResetIO(TransferMessage* message, DIOValue& io, DBoolean& flag);

    // The address text and the model's type code of an address, two fields
    // of a record.
    int WriteAddress(TransferMessage* message, const DIOValue& io);
    // The same read back; each field arriving empty leaves its part alone.
    void ReadAddress(KeepingReader& read, DIOValue& io);

    // A received record whose object was not made: one of a kind the model
    // knows fails the message (TS_MEMORY_FAILED, answers 0); any other is
    // counted as skipped (answers 1).
    int PassUnmadeRecord(TransferMessage* message, const char* code);

private:
    Terminal* m_pTerminal;
};

// An encoder whose object travels inside another object's record (the
// setup record carries the settings) or nowhere: its own record is empty,
// so writing and reading it always succeed.
template <class Base>
class WithoutRecord : public Base {
public:
    using Base::Base;
    int Write(TransferMessage*, DBase*) override { return 1; }
    int Read(TransferMessage*, DBase*) override { return 1; }
};

// An encoder of one object class. Write and Read cast the object once and
// hand it, with the message, to WriteObject and ReadObject; without a
// message, or for another class, the answer is 0. The members are defined
// in encoders/EncoderOfClass.h, which the encoder's source includes to
// instantiate them for its class.
template <class Object, class Base = TObject>
class RecordOf : public Base {
public:
    using Base::Base;
    int Write(TransferMessage* message, DBase* object) override
    {
        return Pass(message, object, &RecordOf::WriteObject);
    }
    int Read(TransferMessage* message, DBase* object) override { return Pass(message, object, &RecordOf::ReadObject); }

protected:
    virtual int WriteObject(TransferMessage* message, Object& object) = 0;
    virtual int ReadObject(TransferMessage* message, Object& object) = 0;

private:
    int Pass(TransferMessage* message, DBase* object, int (RecordOf::*step)(TransferMessage*, Object&));
};

// What RecordOf does, for an encoder whose writer and reader go by other
// names: step gets the object as its class; 0 without a message or for
// another class.
template <class Object, class Step>
int PassRecordObject(TransferMessage* message, DBase* object, Step step)
{
    auto* o = dynamic_cast<Object*>(object);
    return message && o ? step(*o) : 0;
}

// The answer of a check: 0 passes, and so does kErrAccepted ("does not apply on
// this model"), so a chain of checks goes on past it; any other code is
// the error of the checked field.
inline bool IsCheckError(int code) { return code != 0 && code != kErrAccepted; }

// The first finding of a chain of checks: each answer that IsCheckError
// ends the chain (the call answers true), keeps its code and names its
// field; the field is null while nothing is found. Field is const where
// the caller names the offending field as const.
template <class Field = DDataField>
class FirstFinding {
public:
    explicit FirstFinding(Field*& field) : m_field(field) { m_field = nullptr; }
    bool operator()(int answer, Field& field)
    {
        if (!IsCheckError(answer))
            return false;
        m_code = answer;
        m_field = &field;
        return true;
    }
    int Code() const { return m_code; }

private:
    Field*& m_field;
    int m_code = 0;
};

// Factory and release routine of an encoder class, for the terminal model's
// cache: a new instance bound to the model (null when memory is short), and
// the deletion of the instance held in a pointer.
template <class Encoder>
TObject* CreateEncoder(Terminal* terminal)
{
    return new (std::nothrow) Encoder(terminal);
}

template <class Encoder>
void ReleaseEncoder(Encoder*& encoder)
{
    delete encoder;
    encoder = nullptr;
}

// A field checker that a terminal model hands out (the security-level check).
class TField {
public:
    explicit TField(Terminal* terminal) : m_pTerminal(terminal) {}
    virtual ~TField() = default;
    TField(const TField&) = delete;
    TField& operator=(const TField&) = delete;

    virtual int DefaultFalseQuery(const DDataField* /*field*/) { return 0; }
    // The check of a security level; a checker that does not check answers
    // kErrAccepted.
    virtual int Check(const DFSecurityLevel& /*level*/) { return kErrAccepted; }

    Terminal* GetTerminal() const { return m_pTerminal; }

private:
    Terminal* m_pTerminal;
};

// Levels 0 to 8; kErrIllegalSecurityLevel otherwise.
class TFSecurityLevel : public TField {
public:
    using TField::TField;
    int Check(const DFSecurityLevel& level) override;
};

// Write and Read of an encoder of one object kind: an object of the kind
// goes with the message to the encoder's writer and reader (members that
// take the message and the object); without a message, or for another
// kind, the answer is 0.
#define IMPLEMENT_RECORD_IO(Encoder, Object, Writer, Reader)                                                           \
    int Encoder::Write(TransferMessage* message, DBase* object)                                                        \
    {                                                                                                                  \
        auto* o = dynamic_cast<Object*>(object);                                                                       \
        return message && o ? Writer(message, o) : 0;                                                                  \
    }                                                                                                                  \
    int Encoder::Read(TransferMessage* message, DBase* object)                                                         \
    {                                                                                                                  \
        auto* o = dynamic_cast<Object*>(object);                                                                       \
        return message && o ? Reader(message, o) : 0;                                                                  \
    }

// Reads a received record field by field for the readers that keep an
// object's value where a field is missing or arrived empty: such a field
// answers false and leaves the value alone.
class KeepingReader {
public:
    explicit KeepingReader(TransferMessage* message) : m_message(message) {}
    bool Number(int& value);
    bool Unsigned(uint32_t& value);
    bool Signed(int32_t& value);
    bool Real(double& value);
    bool Text(CString& value);

private:
    // The field by read, into value only when it arrived with a value.
    template <class T>
    bool Keep(bool (TransferMessage::*read)(T&), T& value);

    TransferMessage* m_message;
};

// ---- shared routines ----

// The code of the next object record of a received run into code; false at
// the end of the run (the end of the message, a zero byte, the end mark and,
// where startMarkEnds, the start mark). A record whose code does not read is
// passed over.
bool ReadNextRecordCode(TransferMessage* message, char (&code)[81], bool startMarkEnds);

// The address as it travels in a download record: the full storage form
// ("D100@2") on models that take it, else the driver's device part, octal
// numbers of base-16 drivers translated when the setting asks for it.
CString IOAddressToText(const DIOValue& io);
// A received address text in the form DIOValue::AssignText takes; an
// address of controller 1 is bound to it with "@1".
CString TextToIOAddress(const char* text);
// "Settings"/"OctalTranslation" of the application profile (default 0).
int IsOctalTranslationOn();

const char* YesNoText(const DBoolean& value);
const char* YesNoTextOf(int value);
int IsYesText(const char* text);

// Line pattern: 1 dashed, 0 solid.
int PatternToCode(int pattern);
int CodeToPattern(int code, DEnumerated& pattern);
// Text adjustment; leftFirst gives Left 0, Center 1, Right 2, else the
// order is reversed.
int AdjustToCode(int adjust, int leftFirst);
int CodeToAdjust(int code, DEnumerated& adjust, int leftFirst);

// The controller-driver code of the setup record, and back.
int DriverKind(const DriverSelection& selection);
int DriverNames(int code, DriverSelection& selection);

// The length check of a name: kErrStringTooLong when longer than maxLength, kErrMustNotBeBlank when
// empty, else 0.
int CheckNameLength(const CString& text, int maxLength);

// Whether a field is the one of a keyword; false for no field.
bool IsFieldKeyword(const DDataField* field, const char* keyword);
// The field as a Field when it is the one of a keyword; null otherwise.
template <class Field>
const Field* FieldOfKeyword(const DDataField* field, const char* keyword)
{
    return IsFieldKeyword(field, keyword) ? dynamic_cast<const Field*>(field) : nullptr;
}

// Whether the model has a field that some models lack: the answer of the
// query listed for the field's keyword, 1 for a field the list does not
// name.
struct FieldQuery {
    const char* keyword;
    std::function<int()> query;
};
int AnswerForField(const DDataField* field, std::initializer_list<FieldQuery> queries);
// The same by the field's class: is tells it (IsFieldOf).
struct FieldClassQuery {
    bool (*is)(const DDataField* field);
    std::function<int()> query;
};
int AnswerForField(const DDataField* field, std::initializer_list<FieldClassQuery> queries);
template <class Field>
bool IsFieldOf(const DDataField* field)
{
    return dynamic_cast<const Field*>(field) != nullptr;
}

// kErrAbsoluteTooLarge when |x| > 3.4e38, kErrAbsoluteTooSmall when x is not 0 and |x| < 1e-37, else 0.
int CheckDoubleRange(double x);
