#pragma once
// The function-key encoder: which key fields the model uses, the key's
// defaults and the checks of a key definition against the model. The
// model families add their download records and their own action rules;
// this base answers for the smallest model (I/O keys only).
//
// The macro-step encoder (TOMacroKey) answers the same questions for the
// steps of a macro; the macro encoder (TOMacroEventContainer) sends whole
// macros.

#include "docmodel/ObjectKinds.h"
#include "encoders/TObject.h"

class DDataField;
class DIOValue;
class DKey;
class DMacroKey;

class TOKey : public TObject {
public:
    static constexpr int kKind = kKindKey;
    using TObject::TObject;

    // ----- the key fields the model uses
    virtual int HasIOEventType() { return 0; }
    virtual int HasEventValue() { return 0; }
    virtual int HasValue() { return 0; }
    virtual int HasBlockNo() { return 0; }
    virtual int HasType() { return 1; }
    virtual int HasKeyNo() { return 1; }
    virtual int HasIO() { return 1; }

    // ----- checks: 0 passes, and so does 1001 (nothing to check here)
    // The whole key: number, action, security level, block number (for a
    // block jump), address (for an I/O key) and the match of key type and
    // address kind. Stops at the first finding and names its field.
    virtual int Verify(DKey* key, DDataField*& out);
    virtual int ValidateIOEventType(int type)
    {
        (void)type;
        return 1001;
    }
    virtual int ValidateEventValue(const CString& text)
    {
        (void)text;
        return 0;
    }
    virtual int ValidateValue(int value)
    {
        (void)value;
        return 1001;
    }
    virtual int ValidateBlockNo(unsigned blockNo)
    {
        (void)blockNo;
        return 1001;
    }
    // 1005 for an action the model's keys cannot perform.
    virtual int ValidateType(int type);
    // The number lies in one of the model's function-key sets (global,
    // extended, block-local) or in the range of its external key panel;
    // else 1002.
    virtual int ValidateNumber(int number);
    // The driver's check, then 1010 for a set address that is no bit.
    virtual int ValidateAddress(const DIOValue& io) { return ValidateBitIO(io); }

    // ----- defaults
    // Number 0, an I/O key without address, block number 0.
    virtual void SetDefaults(DKey* key);
    // The model's default definition of a key number.
    virtual void SetDefaultsFor(int number, DKey* key)
    {
        (void)number;
        SetDefaults(key);
    }

protected:
    // The key type against the kind of the key's address: analog key types
    // (6-8) need a word address (1076), the others a bit address (1077).
    static int ValidateEventOnAddress(int eventType, const DIOValue& io);
};

// The encoder that keys of the current terminal use: the model's own, else
// the one its external key-panel encoder keeps; null when neither exists.
TOKey* GetCurrentKeyEncoder();
