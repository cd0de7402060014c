#pragma once
// The encoder base of the text-block objects. A record of a text object
// carries the object's row and column where the model sends them; the
// family's record writer and reader get them as arguments.

#include "docmodel/CachedCast.h"
#include "docmodel/ErrorRecord.h"
#include "docmodel/TextLiteral.h"
#include "encoders/TObject.h"

#include <cstdint>
#include <type_traits>

class DDouble;
class DMultiLangString;
class DTxObject;
class DUnsigned;

class TOTxObject : public TObject {
    friend class TxRecord;

public:
    using TObject::TObject;

    // The record through WriteAt with the object's row and column.
    int Write(TransferMessage* message, DBase* object) override;
    // The record through ReadAt; when it succeeds the object takes the row
    // and column it gave (a record without them keeps the object's own).
    int Read(TransferMessage* message, DBase* object) override;

    virtual int WriteAt(TransferMessage* message, DBase* object, unsigned row, unsigned col)
    {
        return WriteFields(message, object, row, col);
    }
    virtual int ReadAt(TransferMessage* message, DBase* object, unsigned& row, unsigned& col)
    {
        return ReadFields(message, object, row, col);
    }

    // The record's fields (the record code and the record end are the
    // caller's); 0 when one did not fit.
    virtual int WriteFields(TransferMessage* message, DBase* object, unsigned row, unsigned col) = 0;
    virtual int ReadFields(TransferMessage* message, DBase* object, unsigned& row, unsigned& col) = 0;

protected:
    // A received record has been read into the object.
    virtual void Received(DTxObject*) {}
    // The model has touch keys (a touch-key encoder): "Man" does not apply
    // there.
    int HasTouchKeys() const;
    // The text grid of the model's display; 0 without a display.
    int GetTextColumns() const;
    int GetTextRows() const;
    // A shown text: kErrStringTooLong when longer than maxLength (in text-library mode
    // the entry's longest language), else kErrInvalidCharacter when a character is below
    // 32 or the model's record end, else 0.
    int CheckShownText(const DMultiLangString& text, int maxLength) const;
    // A number of cells: kErrValueTooSmall for 0, kErrValueTooLarge above the most.
    static int CheckCellCount(const DUnsigned& cells, int most);
    // A scale's gain: kErrValueTooSmall for 0, else the real range check.
    static int CheckGainValue(const DDouble& gain);
    // Another real of a scale: the real range check.
    static int CheckScaleValue(const DDouble& value);

    // ---- the records of the VOX90 and the K series ----
    // Row and column, the first two fields.
    static bool WritePosition(TransferMessage* message, unsigned row, unsigned col);
    // Row and column of a VOX90 record: false unless both fields were read.
    static bool ReadPosition(TransferMessage* message, unsigned& row, unsigned& col);
    // Row and column of a K record: both preset to 0, each kept only when
    // its field arrived with a value; true when both fields were there.
    static bool ReadKPosition(TransferMessage* message, unsigned& row, unsigned& col);
    // Row and column of a K record, then a text: one that arrived goes into
    // the field and the object computes its size anew.
    static void ReadKText(TransferMessage* message, DBase& object, DMultiLangString& text, unsigned& row,
                          unsigned& col);
    // The cost of the position in a difference size: 1, and 3 more for each
    // of row and column that is not 0.
    static int PositionCost(const DTxObject& object);
    // The model's two per-object sizes, added to every difference size.
    int GetObjectSizes() const;
    // The cost of a set I/O address in a difference size (the model's I/O
    // reference size + 1); 0 for an empty one.
    int IOCost(const DIOValue& io) const;

public:
    // The text of a record field on this model (see RecordTextOf).
    CString RecordText(const CString& text) const;
    // An address set to none.
    static void ClearAddress(DIOValue& io);
    // The address of a record: the received text as an address.
    static void AssignReceivedAddress(DIOValue& io, const CString& text);
};

// The root of a text-object family: the kind it encodes, and the size of
// an object in terminal memory and the record code on the first models.
template <int Kind, int Size, TextLiteral Code>
class TOTxFamily : public TOTxObject {
public:
    static constexpr int kKind = Kind;
    using TOTxObject::TOTxObject;

    int GetSize(const DBase*) override { return Size; }
    const char* GetRecordCode() override { return Code.chars; }
};

// The fields of a received record of the first models, taken as they
// come: a missing field reads as an empty text or 0.
class FieldsAsReceived {
public:
    explicit FieldsAsReceived(TransferMessage* message) : m_message(message) {}
    CString Text();
    int Number();
    double Real();
    // A "Y"/"N" field.
    int YesNo() { return IsYesText(Text()); }

private:
    TransferMessage* m_message;
};

// A model branch that adds the security level to a family's objects.
template <class Base>
class TOTxWithSecurityLevel : public Base {
public:
    using Base::Base;
    int IsSecurityLevelApplicable() override { return 1; }
};

// The VOX90 form of a family's record: the row and the column before the
// fields of the base models; a record without both is not read.
template <class Base>
class TOTxPositioned : public Base {
public:
    using Base::Base;
    int WriteFields(TransferMessage* message, DBase* object, unsigned row, unsigned col) override
    {
        return this->WritePosition(message, row, col) && Base::WriteFields(message, object, row, col) ? 1 : 0;
    }
    int ReadFields(TransferMessage* message, DBase* object, unsigned& row, unsigned& col) override
    {
        return TOTxObject::ReadPosition(message, row, col) ? Base::ReadFields(message, object, row, col) : 0;
    }
};

// ---- texts in records ----
// The byte that ends a record in the model's frames ('#' on the first
// models, 0x01 from the VOX90 on); '#' without a model.
uint8_t RecordEndCharOf(Terminal* terminal);
// Whether a character can stand in a text of the model's records: not NUL,
// not LF (the field end), not a frame mark (0x05, 0x07) and not the record
// end. The line break (CR) of a static text travels.
int IsRecordChar(Terminal* terminal, char c);
int IsRecordChar(char c, uint8_t recordEnd);
// A text as it goes into a record field: a character that would end the
// field or the record goes as a blank. The checks refuse such texts before
// a transfer; this keeps a frame whole when one gets through.
CString RecordTextOf(Terminal* terminal, const CString& text);

// The encoder of an object kind on the current terminal when it is of the
// family E; null otherwise.
TObject* GetCurrentEncoder(int kind);
template <class E>
E* GetCurrentEncoderOf(int kind)
{
    return CachedCast<E>(GetCurrentEncoder(kind));
}

// A check's answer as the validity of a value: 0 and kErrAccepted pass and the
// code goes to the error record. Without the encoder nothing is valid.
template <class E, class Check>
int AcceptedBy(E* encoder, Check check)
{
    return encoder ? SetErrorCode(check(encoder)) : 0;
}

// The answers of the current terminal's encoder of the family E (its kind
// is E::kKind) to the field questions of a document object: whether the
// field applies (not without the encoder), and a value check as above.
template <class E>
int EncoderApplies(int (E::*question)())
{
    E* e = GetCurrentEncoderOf<E>(E::kKind);
    return e && (e->*question)() ? 1 : 0;
}
// The whole-object check by the encoder: the code goes to the error record;
// 0 without the encoder.
template <class E, class Object>
int EncoderVerifies(Object* object)
{
    E* e = GetCurrentEncoderOf<E>(E::kKind);
    DDataField* offending = nullptr;
    return e ? SetErrorCode(e->Verify(object, offending)) : 0;
}
template <class E, class Field>
int EncoderAccepts(int (E::*check)(const Field&), const std::type_identity_t<Field>& candidate)
{
    return AcceptedBy(GetCurrentEncoderOf<E>(E::kKind), [&](E* e) { return (e->*check)(candidate); });
}
