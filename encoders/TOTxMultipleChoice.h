#pragma once
// The encoder of the text-block multiple choice (kind 68): one of eight
// texts, chosen by three bit signals on the base models.

#include "docmodel/ObjectKinds.h"
#include "encoders/TOTxObject.h"

class DBoolean;
class DMultiLangString;
class DTxMultipleChoice;

class TOTxMultipleChoice : public TOTxObject {
public:
    static constexpr int kKind = kKindTxMultipleChoice;
    using TOTxObject::TOTxObject;

    int GetSize(const DBase*) override { return 88; }
    const char* GetRecordCode() override { return "9"; }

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
    // The driver's check, then 1010 for a set address that is no bit.
    virtual int CheckIO(const DIOValue& io) { return ValidateBitIO(io); }
    // Every address, text and Man item; SecurityLevel is left alone.
    virtual void SetDefaults(DTxMultipleChoice* object);
    virtual int GetMaxTextLength() { return 7; }

    // The three addresses, each choice's text and Man "Y"/"N", the three
    // type codes; no position.
    int WriteFields(TransferMessage* message, DBase* object, unsigned row, unsigned col) override;
    int ReadFields(TransferMessage* message, DBase* object, unsigned& row, unsigned& col) override;
};

TOTxMultipleChoice* GetCurrentTxMultipleChoiceEncoder();
