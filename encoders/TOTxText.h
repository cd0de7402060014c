#pragma once
// The encoder of the text object (kind 71): a string read from controller
// registers shown over a number of cells.

#include "docmodel/ObjectKinds.h"
#include "encoders/TOTxObject.h"
#include "encoders/TOTxRecord.h"
#include "screenobjects/DTxDateTime.h"

class DUnsigned;

class TOTxText : public TOTxRootForm<TOTxFamily<kKindTxText, 13, "8">, DTxText, TxRecord::First> {
public:
    using TOTxForm::TOTxForm;

    virtual int IsSecurityLevelApplicable() { return 0; }
    // Not where the model has touch keys.
    virtual int IsManApplicable() { return HasTouchKeys() ? 0 : 1; }
    virtual int IsPositionsApplicable() { return 1; }
    virtual int IsIOApplicable() { return 1; }
    // IO, Positions, Man, then SecurityLevel where it applies; the first
    // error with its field in out.
    virtual int Verify(DTxText* object, DDataField*& out);
    // kErrValueTooSmall for 0; kErrValueTooLarge above the display's text columns × text rows.
    virtual int CheckPositions(const DUnsigned& positions);
    // The driver's check, then kErrIONotWord for a set address that is no word.
    virtual int CheckIO(const DIOValue& io) { return ValidateWordIO(io); }
    virtual void SetDefaults(DTxText* object);

protected:
    // Address, Positions, Man, type code.
    void AddFields(TxRecord& record, DTxText& object) override;
    // The record of the first models ends with the address's type code.
    virtual int SendsTypeCode() { return 1; }
};

// The second VOX50 firmware: one byte more in terminal memory.
class TOTxText_50_3 : public TOTxText {
public:
    using TOTxText::TOTxText;
    int GetSize(const DBase*) override { return 14; }
};

// No "Man", and no type code in the record.
class TOTxText_10 : public TOTxText {
public:
    using TOTxText::TOTxText;
    int IsManApplicable() override { return 0; }

protected:
    int SendsTypeCode() override { return 0; }
};

// Row and column first; at most 30 cells.
class TOTxText_90 : public TOTxPositioned<TOTxText_50_3> {
public:
    using TOTxPositioned::TOTxPositioned;
    const char* GetRecordCode() override { return "TX"; }
    int CheckPositions(const DUnsigned& positions) override { return CheckCellCount(positions, 30); }
};

// The K series: row, column, address, type code, Positions, Man (1/0),
// then SecurityLevel where it applies. A received field that arrives empty
// keeps the default; the size is counted against a default object.
class TOTxText_K700 : public TOTxForm<TOTxText_90, DTxText, TxRecord::K, &TOTxText::SetDefaults> {
public:
    using TOTxForm::TOTxForm;
    const char* GetRecordCode() override { return "TE"; }

protected:
    void AddFields(TxRecord& record, DTxText& object) override;
};

class TOTxText_K300 : public TOTxWithSecurityLevel<TOTxText_K700> {
public:
    using TOTxWithSecurityLevel::TOTxWithSecurityLevel;
};

// At most the display's columns.
class TOTxText_K200 : public TOTxText_K300 {
public:
    using TOTxText_K300::TOTxText_K300;
    int CheckPositions(const DUnsigned& positions) override { return CheckCellCount(positions, GetTextColumns()); }
};

// Neither "Man" nor a security level.
class TOTxText_K50 : public TOTxText_K200 {
public:
    using TOTxText_K200::TOTxText_K200;
    int IsSecurityLevelApplicable() override { return 0; }
    int IsManApplicable() override { return 0; }
};

TOTxText* GetCurrentTxTextEncoder();
