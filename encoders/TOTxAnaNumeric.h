#pragma once
// The encoders of the text-block analog numeric (kind 62) and of the
// message object (kind 104): defaults, which fields apply, the checks, the
// size in terminal memory and the records of the base models.

#include "docmodel/ObjectKinds.h"
#include "encoders/TOTxObject.h"
#include "encoders/TOTxRecord.h"
#include "screenobjects/DTxAnalog.h"
#include "screenobjects/DTxJump.h"

#include <cstdint>

class DBoolean;
class DDouble;
class DUnsigned;

class TOTxAnaNumeric : public TOTxRootForm<TOTxFamily<kKindTxAnaNumeric, 32, "2">, DTxAnaNumeric, TxRecord::First> {
public:
    using TOTxForm::TOTxForm;

    virtual int SupportsZeroFill() { return 0; }
    virtual int SupportsSecurityLevel() { return 0; }
    virtual int SupportsGain() { return 1; }
    virtual int SupportsOffset() { return 1; }
    virtual int SupportsMaxValue() { return 1; }
    virtual int SupportsMinValue() { return 1; }
    virtual int SupportsDecimals() { return 1; }
    virtual int SupportsPositions() { return 1; }
    // Not where the model has touch keys.
    virtual int SupportsMan() { return HasTouchKeys() ? 0 : 1; }
    virtual int SupportsIO() { return 1; }

    // The first failing check in the order IO, Man, Positions, Decimals,
    // MinValue, MaxValue, Offset, Gain, SecurityLevel, with its field in
    // out; then MaxValue below MinValue (kErrMinNotBelowMax on MinValue) and Decimals
    // leaving no room in Positions (kErrValueTooLarge on Decimals).
    virtual int Verify(DTxAnaNumeric* object, DDataField*& out);
    // kErrValueTooSmall for 0, else the real range check.
    virtual int ValidateGain(const DDouble& gain) { return CheckGainValue(gain); }
    virtual int ValidateOffset(const DDouble& offset) { return CheckScaleValue(offset); }
    virtual int ValidateMaxValue(const DDouble& value) { return CheckScaleValue(value); }
    virtual int ValidateMinValue(const DDouble& value) { return CheckScaleValue(value); }
    // kErrValueTooLarge above the display's text columns.
    virtual int ValidateDecimals(const DUnsigned& decimals);
    // kErrValueTooSmall for 0, kErrValueTooLarge above the display's text columns.
    virtual int ValidatePositions(const DUnsigned& positions);
    virtual int ValidateMan(const DBoolean&) { return 0; }
    virtual void ResetDefaults(DTxAnaNumeric* object);

protected:
    // Address, type code, Positions, Decimals, Man, MinValue, MaxValue,
    // Offset, Gain; the terminal sends one more number.
    void AddFields(TxRecord& record, DTxAnaNumeric& object) override;
};

// Row, column, address, type code, No, Positions, then SecurityLevel,
// StartIndex and EndIndex where they apply; a received record without both
// position fields is not read. The size is compared with an object of the
// defaults (0 without a terminal).
class TOTxLibText : public TOTxRootForm<TOTxObject, DTxLibText, TxRecord::K> {
public:
    static constexpr int kKind = kKindTxLibText;
    using TOTxForm::TOTxForm;

    int GetSize(const DBase* object) override { return GetTerminal() ? TOTxForm::GetSize(object) : 0; }
    const char* GetRecordCode() override { return "XT"; }

    virtual int SupportsEndIndex() { return 0; }
    virtual int SupportsStartIndex() { return 0; }
    virtual int SupportsSecurityLevel() { return 0; }
    virtual int SupportsPositions() { return 1; }
    virtual int SupportsNo() { return 1; }
    virtual int SupportsIO() { return 1; }

    // IO, No, Positions, SecurityLevel, StartIndex, EndIndex (each where
    // it applies), then the range: EndIndex below StartIndex kErrMinNotBelowMax, more
    // than 64 text numbers kErrValueOutOfRange, both on StartIndex.
    virtual int Verify(DTxLibText* object, DDataField*& out);
    // kErrValueTooLarge from 65536 on.
    virtual int ValidateEndIndex(const DUnsigned& index);
    virtual int ValidateStartIndex(const DUnsigned& index);
    // kErrValueOutOfRange above the model's limit (150 with a multi-language setup, else
    // 40); 0 gives kErrZeroPositions while the library-index system signal applies and
    // holds an address.
    virtual int ValidatePositions(const DUnsigned& positions);
    // kErrUndefinedMessageLibrary when the project's message library has no table of the number.
    virtual int ValidateNo(const DUnsigned& number);
    virtual void ResetDefaults(DTxLibText* object);

    // The text of a table's entry in the project's message library, copied
    // into buffer; null (buffer empty) when the table or the text is
    // missing.
    static const CString* GetLibraryText(CString& buffer, uint32_t table, uint32_t text);
    // The number of texts of a table; 0 when there is no such table.
    static int GetLibraryTextCount(uint32_t table);

protected:
    virtual int GetMaxPositions();
    void AddFields(TxRecord& record, DTxLibText& object) override;
    void SetFormDefaults(DTxLibText* object) override { ResetDefaults(object); }
};

// The VOX90 record: row and column first.
class TOTxAnaNumeric_90 : public TOTxPositioned<TOTxAnaNumeric> {
public:
    using TOTxPositioned::TOTxPositioned;
    const char* GetRecordCode() override { return "TA"; }
};

// The K-series record: the defaults first when read, an empty field keeps
// its value; the size is counted against a default object.
// The K-series record: row, column, address, type code, Positions,
// Decimals, Man (1/0), the four reals, then SecurityLevel and ZeroFill where
// they apply; a received record without both position fields is not read.
class TOTxAnaNumeric_K700
    : public TOTxForm<TOTxAnaNumeric_90, DTxAnaNumeric, TxRecord::K, &TOTxAnaNumeric::ResetDefaults> {
public:
    using TOTxForm::TOTxForm;

protected:
    void AddFields(TxRecord& record, DTxAnaNumeric& object) override;
};

// The branches of the 600 firmware add zero fill.
template <class Base>
class TOTxAnaNumericZeroFill : public Base {
public:
    using Base::Base;
    int SupportsZeroFill() override { return 1; }
};

class TOTxAnaNumeric_K700_600 : public TOTxAnaNumericZeroFill<TOTxAnaNumeric_K700> {
public:
    using TOTxAnaNumericZeroFill::TOTxAnaNumericZeroFill;
};

class TOTxAnaNumeric_K300 : public TOTxAnaNumeric_K700 {
public:
    using TOTxAnaNumeric_K700::TOTxAnaNumeric_K700;
    int SupportsSecurityLevel() override { return 1; }
};

class TOTxAnaNumeric_K300_600 : public TOTxAnaNumericZeroFill<TOTxAnaNumeric_K300> {
public:
    using TOTxAnaNumericZeroFill::TOTxAnaNumericZeroFill;
};

// No scaling, no decimals, no security level.
class TOTxAnaNumeric_K50 : public TOTxAnaNumeric_K700 {
public:
    using TOTxAnaNumeric_K700::TOTxAnaNumeric_K700;
    int SupportsSecurityLevel() override { return 0; }
    int SupportsGain() override { return 0; }
    int SupportsOffset() override { return 0; }
    int SupportsDecimals() override { return 0; }
};

// Positions up to the display's columns.
class TOTxLibText_K200 : public TOTxLibText {
public:
    using TOTxLibText::TOTxLibText;

protected:
    int GetMaxPositions() override;
};

// The range of text numbers where the model has no touch keys.
class TOTxLibText_K700_400 : public TOTxLibText_K200 {
public:
    using TOTxLibText_K200::TOTxLibText_K200;
    int SupportsStartIndex() override { return HasTouchKeys() ? 0 : 1; }
    int SupportsEndIndex() override { return HasTouchKeys() ? 0 : 1; }
};

class TOTxLibText_K300_400 : public TOTxLibText_K700_400 {
public:
    using TOTxLibText_K700_400::TOTxLibText_K700_400;
    int SupportsSecurityLevel() override { return 1; }
};

TOTxAnaNumeric* GetCurrentTxAnaNumericEncoder();
TOTxLibText* GetCurrentTxLibTextEncoder();
