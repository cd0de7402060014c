#pragma once
// The macro encoders: TOMacroEventContainer sends and reads a whole macro
// as one "MC" record; TOMacroKey answers which step fields the model uses,
// sets a step's defaults and checks a step. The models' record forms are
// their own classes' business.

#include "docmodel/ErrorCodes.h"
#include "docmodel/ObjectKinds.h"
#include "encoders/TObject.h"

class DDataField;
class DIOValue;
class DMacroKey;

class TOMacroEventContainer : public TObject {
public:
    static constexpr int kKind = kKindMacroEventContainer;
    using TObject::TObject;

    // The "MC" record: code, number, name, then steps 1 to 8, each after
    // its number (a default step past the macro's last).
    int Write(TransferMessage* message, DBase* object) override;
    // Number and name, then the eight steps; a step that neither has an
    // address nor jumps to a block is dropped. A macro without a name that
    // kept a step is called "Macro " and its number.
    int Read(TransferMessage* message, DBase* object) override;
    const char* GetRecordCode() override { return "MC"; }
};

class TOMacroKey : public TObject {
public:
    static constexpr int kKind = kKindMacroKey;
    using TObject::TObject;

    int Write(TransferMessage* message, DBase* object) override;
    int Read(TransferMessage* message, DBase* object) override;
    // A step's room in the terminal: an address reference, the object
    // overheads and 11, 3 less on a model without digital properties.
    int GetSize(const DBase* object) override;

    // ----- the step fields the model uses (all of them)
    virtual int HasIOEventType() { return 1; }
    virtual int HasEventValue() { return 1; }
    virtual int HasValue() { return 1; }
    virtual int HasBlockNo() { return 1; }
    virtual int HasType() { return 1; }
    virtual int HasKeyNo() { return 1; }
    virtual int HasIO() { return 1; }

    // ----- checks: 0 passes
    // Action, security level and, for an I/O step, its key type and
    // address; a block jump needs no more. Stops at the first finding and
    // names its field.
    virtual int Verify(DMacroKey* step, DDataField*& out);
    // The check of the fields without a rule of their own (name, number,
    // block number).
    virtual int CheckField(const DDataField& field)
    {
        (void)field;
        return 0;
    }
    // Toggle, Set, Reset and the analog key types; kErrEntryNotValid for Momentary and
    // Grouped.
    virtual int ValidateIOEventType(int type);
    // kErrValueTooSmall below 0.
    virtual int ValidateValue(int value) { return value < 0 ? kErrValueTooSmall : 0; }
    // Only I/O steps and block jumps; else kErrEntryNotValid.
    virtual int ValidateType(int type);
    virtual int ValidateStepNo(int number)
    {
        (void)number;
        return 0;
    }
    // The driver's check of the address.
    virtual int ValidateStepIO(const DIOValue& io) { return ValidateIO(io); }

    // ----- defaults
    // Step 0, an I/O step without address set to value 1, block number 0.
    virtual void SetDefaults(DMacroKey* step);
    virtual void SetDefaultsFor(int number, DMacroKey* step)
    {
        (void)number;
        SetDefaults(step);
    }

    // ----- the record forms; the step number before them is read with
    // them.
    // The key text (address, ';' and the event code, and for the key types
    // with a value ';' and that value; "BL" and the block of a jump), then
    // the security level.
    virtual int WriteFields(TransferMessage* message, DMacroKey* step);
    virtual int ReadFields(TransferMessage* message, DMacroKey* step);
    // The plain address or "BL" and the block, the security level, the
    // event code and the event value.
    int WriteFields1200(TransferMessage* message, DMacroKey* step);
    int ReadFields1200(TransferMessage* message, DMacroKey* step);
};

// The steps of the smaller models: event code and value as fields of
// their own.
class TOMacroKey_1200 : public TOMacroKey {
public:
    using TOMacroKey::TOMacroKey;
    int WriteFields(TransferMessage* message, DMacroKey* step) override { return WriteFields1200(message, step); }
    int ReadFields(TransferMessage* message, DMacroKey* step) override { return ReadFields1200(message, step); }
};

TOMacroEventContainer* GetCurrentMacroEncoder();
TOMacroKey* GetCurrentMacroKeyEncoder();
