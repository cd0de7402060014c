#pragma once
// The encoder of the text-block digital text (kind 65): a text for the
// signal's 0 and one for its 1.

#include "docmodel/ObjectKinds.h"
#include "encoders/TOTxObject.h"
#include "encoders/TOTxRecord.h"
#include "screenobjects/DTxDigital.h"

class TOTxDigText : public TOTxRootForm<TOTxFamily<kKindTxDigText, 27, "1">, DTxDigText, TxRecord::First> {
public:
    using TOTxForm::TOTxForm;

    virtual int IsSecurityLevelApplicable() { return 0; }
    // Not where the model has touch keys.
    virtual int IsManApplicable() { return HasTouchKeys() ? 0 : 1; }
    virtual int IsTextOffApplicable() { return 1; }
    virtual int IsTextOnApplicable() { return 1; }
    virtual int IsIOApplicable() { return 1; }
    // IO, TextOff, TextOn, Man, SecurityLevel where it applies; then both
    // texts empty gives 3 on TextOn.
    virtual int Verify(DTxDigText* object, DDataField*& out);
    virtual int CheckMan(const DBoolean&) { return 0; }
    virtual int CheckTextOff(const DMultiLangString& text) { return CheckShownText(text, GetMaxTextLength()); }
    virtual int CheckTextOn(const DMultiLangString& text) { return CheckShownText(text, GetMaxTextLength()); }
    // The driver's check, then kErrIONotBit for a set address that is no bit.
    virtual int CheckIO(const DIOValue& io) { return ValidateBitIO(io); }
    virtual void SetDefaults(DTxDigText* object);
    virtual int GetMaxTextLength() { return 7; }

protected:
    // Address, Man, TextOff, TextOn, type code.
    void AddFields(TxRecord& record, DTxDigText& object) override;
    // The record of the first models ends with the address's type code.
    virtual int SendsTypeCode() { return 1; }
};

// The second VOX50 firmware: one byte more in terminal memory.
class TOTxDigText_50_3 : public TOTxDigText {
public:
    using TOTxDigText::TOTxDigText;
    int GetSize(const DBase*) override { return 28; }
};

// No type code in the record.
class TOTxDigText_10 : public TOTxDigText {
public:
    using TOTxDigText::TOTxDigText;

protected:
    int SendsTypeCode() override { return 0; }
};

// Row and column first.
class TOTxDigText_90 : public TOTxPositioned<TOTxDigText_50_3> {
public:
    using TOTxPositioned::TOTxPositioned;
    const char* GetRecordCode() override { return "TD"; }
};

// The K series: row, column, address, type code, TextOff, TextOn, Man
// (1/0), then SecurityLevel where it applies. A received field that arrives
// empty keeps the default; the size is counted against a default object (0
// where the model counts no object sizes).
class TOTxDigText_K700 : public TOTxForm<TOTxDigText_90, DTxDigText, TxRecord::K, &TOTxDigText::SetDefaults> {
public:
    using TOTxForm::TOTxForm;

protected:
    void AddFields(TxRecord& record, DTxDigText& object) override;
};

class TOTxDigText_K700_200 : public TOTxDigText_K700 {
public:
    using TOTxDigText_K700::TOTxDigText_K700;
    int GetMaxTextLength() override { return 30; }
};

class TOTxDigText_K300 : public TOTxWithSecurityLevel<TOTxDigText_K700> {
public:
    using TOTxWithSecurityLevel::TOTxWithSecurityLevel;
    int GetMaxTextLength() override { return 30; }
};

// Texts up to the display's columns.
class TOTxDigText_K200 : public TOTxDigText_K300 {
public:
    using TOTxDigText_K300::TOTxDigText_K300;
    int GetMaxTextLength() override { return GetTextColumns(); }
};

// No security level; texts up to 8 characters.
class TOTxDigText_K50 : public TOTxDigText_K300 {
public:
    using TOTxDigText_K300::TOTxDigText_K300;
    int IsSecurityLevelApplicable() override { return 0; }
    int GetMaxTextLength() override { return 8; }
};

TOTxDigText* GetCurrentTxDigTextEncoder();
