#pragma once
// The encoder of the text object (kind 71): a string read from controller
// registers shown over a number of cells.

#include "docmodel/ObjectKinds.h"
#include "encoders/TOTxObject.h"

class DTxText;
class DUnsigned;

class TOTxText : public TOTxObject {
public:
    static constexpr int kKind = kKindTxText;
    using TOTxObject::TOTxObject;

    int GetSize(const DBase*) override { return 13; }
    const char* GetRecordCode() override { return "8"; }

    virtual int IsSecurityLevelApplicable() { return 0; }
    // Not where the model has touch keys.
    virtual int IsManApplicable() { return HasTouchKeys() ? 0 : 1; }
    virtual int IsPositionsApplicable() { return 1; }
    virtual int IsIOApplicable() { return 1; }
    // IO, Positions, Man, then SecurityLevel where it applies; the first
    // error with its field in out.
    virtual int Verify(DTxText* object, DDataField*& out);
    // 1003 for 0; 1004 above the display's text columns × text rows.
    virtual int CheckPositions(const DUnsigned& positions);
    // The driver's check, then 1012 for a set address that is no word.
    virtual int CheckIO(const DIOValue& io) { return ValidateWordIO(io); }
    virtual void SetDefaults(DTxText* object);

    // Address, Positions, Man "Y"/"N", type code; no position.
    int WriteFields(TransferMessage* message, DBase* object, unsigned row, unsigned col) override;
    int ReadFields(TransferMessage* message, DBase* object, unsigned& row, unsigned& col) override;
};

TOTxText* GetCurrentTxTextEncoder();
