#pragma once
// The encoders of the text-block date/time object (kind 64) and of the
// jump object (kind 67).

#include "docmodel/ObjectKinds.h"
#include "encoders/TOTxObject.h"
#include "encoders/TOTxRecord.h"
#include "screenobjects/DTxDateTime.h"

class DTxJump;
class DUnsigned;

class TOTxDateTime : public TOTxRootForm<TOTxFamily<kKindTxDateTime, 11, "5">, DTxDateTime, TxRecord::First> {
public:
    using TOTxForm::TOTxForm;

    // Not where the model has touch keys.
    virtual int IsManApplicable() { return HasTouchKeys() ? 0 : 1; }
    virtual int IsSecurityLevelApplicable() { return 0; }
    // The generic checks of the flags; then kErrNoOptionSelected (no field) when none of
    // Weekday, Time and Date is set.
    virtual int Verify(DTxDateTime* object, DDataField*& out);
    // The time only.
    virtual void SetDefaults(DTxDateTime* object);

protected:
    // Weekday, Date, Time, Man.
    void AddFields(TxRecord& record, DTxDateTime& object) override;
    // The object's size follows the flags read.
    void Received(DTxObject* object) override;
};

class TOTxJump : public TOTxFamily<kKindTxJump, 9, "3"> {
public:
    using TOTxFamily::TOTxFamily;

    virtual int IsBlockNoApplicable() { return 1; }
    // The block number's check; whether the block exists is no part of it.
    virtual int Verify(DTxJump* object, DDataField*& out);
    virtual int CheckBlockNo(const DUnsigned&) { return 0; }
    virtual void SetDefaults(DTxJump* object);
    virtual int GetReserved() { return 18; }
    // The digits an editor accepts for the block number.
    virtual int GetBlockNoDigits() { return 3; }

    // BlockNo; no position.
    int WriteFields(TransferMessage* message, DBase* object, unsigned row, unsigned col) override;
    int ReadFields(TransferMessage* message, DBase* object, unsigned& row, unsigned& col) override;
};

// Row and column first.
class TOTxDateTime_90 : public TOTxPositioned<TOTxDateTime> {
public:
    using TOTxPositioned::TOTxPositioned;
    const char* GetRecordCode() override { return "TT"; }
};

// The K series: row, column, Weekday, Date, Time, Man (each 1/0), then
// SecurityLevel where it applies. A received field that arrives empty keeps
// the default; the size is counted against a default object (0 where the
// model counts no object sizes).
class TOTxDateTime_K700 : public TOTxForm<TOTxDateTime_90, DTxDateTime, TxRecord::K, &TOTxDateTime::SetDefaults> {
public:
    using TOTxForm::TOTxForm;

protected:
    void AddFields(TxRecord& record, DTxDateTime& object) override;
};

class TOTxDateTime_K300 : public TOTxWithSecurityLevel<TOTxDateTime_K700> {
public:
    using TOTxWithSecurityLevel::TOTxWithSecurityLevel;
};

class TOTxJump_50_3 : public TOTxJump {
public:
    using TOTxJump::TOTxJump;
};

// Row and column, then the block number.
class TOTxJump_90 : public TOTxJump_50_3 {
public:
    using TOTxJump_50_3::TOTxJump_50_3;
    const char* GetRecordCode() override { return "TJ"; }
    int WriteFields(TransferMessage* message, DBase* object, unsigned row, unsigned col) override;
    // Fails unless all three fields were read.
    int ReadFields(TransferMessage* message, DBase* object, unsigned& row, unsigned& col) override;
};

// The K series: a field that arrives empty keeps the default; the size is
// fixed (0 where the model counts no object sizes).
class TOTxJump_K700 : public TOTxJump_90 {
public:
    using TOTxJump_90::TOTxJump_90;
    int GetSize(const DBase* object) override;
    // Fails unless all three fields were there.
    int ReadFields(TransferMessage* message, DBase* object, unsigned& row, unsigned& col) override;
};

TOTxDateTime* GetCurrentTxDateTimeEncoder();
TOTxJump* GetCurrentTxJumpEncoder();
