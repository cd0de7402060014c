#pragma once
// The encoder of the text-block multiple choice (kind 68): one of eight
// texts, chosen by three bit signals on the base models.

#include "docmodel/ObjectKinds.h"
#include "encoders/TOTxObject.h"
#include "encoders/TOTxRecord.h"
#include "screenobjects/DTxDigital.h"

class TOTxMultipleChoice
    : public TOTxRootForm<TOTxFamily<kKindTxMultipleChoice, 88, "9">, DTxMultipleChoice, TxRecord::First> {
public:
    using TOTxForm::TOTxForm;

    // Where it applies the object also selects its choice by one value.
    virtual int IsSecurityLevelApplicable() { return 0; }
    // Not where the model has touch keys.
    virtual int IsManApplicable() { return HasTouchKeys() ? 0 : 1; }
    virtual int IsTextApplicable() { return 1; }
    virtual int IsIOApplicable() { return 1; }
    // SecurityLevel where it applies, the addresses (only item 0 in the
    // value variant), each choice's text and Man; then all texts empty
    // gives 3 on the first text.
    virtual int Verify(DTxMultipleChoice* object, DDataField*& out);
    virtual int CheckMan(const DBoolean&) { return 0; }
    virtual int CheckText(const DMultiLangString& text) { return CheckShownText(text, GetMaxTextLength()); }
    // The driver's check, then kErrIONotBit for a set address that is no bit.
    virtual int CheckIO(const DIOValue& io) { return ValidateBitIO(io); }
    // Every address, text and Man item; SecurityLevel is left alone.
    virtual void SetDefaults(DTxMultipleChoice* object);
    virtual int GetMaxTextLength() { return 7; }
    // The addresses that select the choice: three bits, or one value.
    virtual int GetSignalCount() { return 3; }

protected:
    // The three addresses, each choice's text and Man, the three type
    // codes.
    void AddFields(TxRecord& record, DTxMultipleChoice& object) override;
    // The record of the first models ends with the addresses' type codes.
    virtual int SendsTypeCode() { return 1; }
};

// The second VOX50 firmware: three bytes more in terminal memory.
class TOTxMultipleChoice_50_3 : public TOTxMultipleChoice {
public:
    using TOTxMultipleChoice::TOTxMultipleChoice;
    int GetSize(const DBase*) override { return 91; }
};

// No type codes in the record.
class TOTxMultipleChoice_10 : public TOTxMultipleChoice {
public:
    using TOTxMultipleChoice::TOTxMultipleChoice;

protected:
    int SendsTypeCode() override { return 0; }
};

// Row and column first.
class TOTxMultipleChoice_90 : public TOTxPositioned<TOTxMultipleChoice_50_3> {
public:
    using TOTxPositioned::TOTxPositioned;
    const char* GetRecordCode() override { return "TM"; }
};

// The K series with three bit signals: row, column, each address with its
// type code, the eight texts, the eight Man flags (1/0). A received field
// that arrives empty keeps the default; the size is counted against a
// default object.
class TOTxMultipleChoice_K700
    : public TOTxForm<TOTxMultipleChoice_90, DTxMultipleChoice, TxRecord::K, &TOTxMultipleChoice::SetDefaults> {
public:
    using TOTxForm::TOTxForm;

protected:
    void AddFields(TxRecord& record, DTxMultipleChoice& object) override;
};

// One word address selects the choice: row, column, the address and its
// type code, the texts, the Man flags and the security level (sent also
// where the security level does not apply). The size counts the three
// addresses where the security level does not apply.
class TOTxMultipleChoice_K300 : public TOTxWithSecurityLevel<TOTxMultipleChoice_K700> {
public:
    using TOTxWithSecurityLevel::TOTxWithSecurityLevel;
    // The driver's check, then kErrIONotWord for a set address that is no word.
    int CheckIO(const DIOValue& io) override { return ValidateWordIO(io); }
    int GetMaxTextLength() override { return 30; }
    int GetSignalCount() override { return 1; }

protected:
    void AddFields(TxRecord& record, DTxMultipleChoice& object) override;
};

// Texts up to the display's columns.
class TOTxMultipleChoice_K200 : public TOTxMultipleChoice_K300 {
public:
    using TOTxMultipleChoice_K300::TOTxMultipleChoice_K300;
    int GetMaxTextLength() override { return GetTextColumns(); }
};

class TOTxMultipleChoice_K700_200 : public TOTxMultipleChoice_K300 {
public:
    using TOTxMultipleChoice_K300::TOTxMultipleChoice_K300;
    int IsSecurityLevelApplicable() override { return 0; }
};

TOTxMultipleChoice* GetCurrentTxMultipleChoiceEncoder();
