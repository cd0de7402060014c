#pragma once
// The encoder of the text-block digital text (kind 65): a text for the
// signal's 0 and one for its 1.

#include "docmodel/ObjectKinds.h"
#include "encoders/TOTxObject.h"

class DBoolean;
class DMultiLangString;
class DTxDigText;

class TOTxDigText : public TOTxObject {
public:
    static constexpr int kKind = kKindTxDigText;
    using TOTxObject::TOTxObject;

    int GetSize(const DBase*) override { return 27; }
    const char* GetRecordCode() override { return "1"; }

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
    // The driver's check, then 1010 for a set address that is no bit.
    virtual int CheckIO(const DIOValue& io) { return ValidateBitIO(io); }
    virtual void SetDefaults(DTxDigText* object);
    virtual int GetMaxTextLength() { return 7; }

    // Address, Man "Y"/"N", TextOff, TextOn, type code; no position.
    int WriteFields(TransferMessage* message, DBase* object, unsigned row, unsigned col) override;
    int ReadFields(TransferMessage* message, DBase* object, unsigned& row, unsigned& col) override;
};

TOTxDigText* GetCurrentTxDigTextEncoder();
