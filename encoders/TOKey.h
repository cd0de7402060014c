#pragma once
// The function-key encoders: which key fields the model uses, the key's
// defaults, the checks of a key definition against the model and the key's
// fields in the "FK" and "EK" messages. TOKey answers for the smallest
// model (I/O keys only); each model generation derives its own class
// (TOKeyModels.h) with its actions, fields and record form.
//
// The macro-step encoder (TOMacroKey) answers the same questions for the
// steps of a macro; the macro encoder (TOMacroEventContainer) sends whole
// macros.

#include "docmodel/ErrorCodes.h"
#include "docmodel/ObjectKinds.h"
#include "encoders/TObject.h"

#include "encoders/TOBlock.h"
#include <string>

class DDataField;
class DIOValue;
class DKey;
class DMacroKey;

// The key-function names that the terminals understand, shared by the key
// and macro-step encoders.
namespace KeyFunctionNames {
// The terminal name of an action: "RET", "INC" + value, "BL" + block,
// "MACRO" + macro number ...; the empty text for the I/O action and for
// an unknown one. withValue: whether Increment, Decrement and Set append
// their value.
CString Of(int action, unsigned value, bool withValue);
// The action a received key text names, and the number that follows "INC",
// "DEC", "SET", "BL" or "MACRO" (0 when none); a text that contains ';'
// is read from its part before the ';'; anything else is the I/O action.
int Parse(const char* text, unsigned& number);
// The terminal code of a key type (its value - 1) and back; a code
// outside 0-7 reads as Momentary.
inline int EventCode(int keyType) { return keyType - 1; }
int KeyTypeOfCode(int code);
// An I/O text as keys and macro steps send it: "M10;1", or for the key
// types with a value "D100;5;250". Without a ';' only the address is set.
struct IOText {
    std::string address;
    bool hasEvent = false;
    int keyType = 1;
    bool hasEventValue = false;
    std::string eventValue;
};
IOText SplitIOText(const char* text, bool withEventValue);
} // namespace KeyFunctionNames

class TOKey : public TObject, public TOKeyRecords {
public:
    static constexpr int kKind = kKindKey;
    // The transfer state of the "EK" messages: their key numbers count
    // from the first key of the model's extended set.
    static constexpr int kExtendedKeysState = 11;
    using TObject::TObject;

    // The key's fields (no record code, no record end).
    int Write(TransferMessage* message, DBase* object) override;
    int Read(TransferMessage* message, DBase* object) override;

    // The block's own key of the number, or a default key of that number.
    int WriteBlockKey(TransferMessage* message, DBlock* block, int number) override;
    // Stores a received key among the block's keys (an empty one removes
    // the key of its number).
    int ReadBlockKey(TransferMessage* message, DBlock* block) override;

    // ----- the key fields the model uses
    virtual int HasIOEventType() { return 0; }
    virtual int HasEventValue() { return 0; }
    virtual int HasValue() { return 0; }
    virtual int HasBlockNo() { return 0; }
    virtual int HasType() { return 1; }
    virtual int HasKeyNo() { return 1; }
    virtual int HasIO() { return 1; }

    // ----- checks: 0 passes, and so does kErrAccepted (nothing to check here)
    // The whole key: number, action, security level, block number (for a
    // block jump), address (for an I/O key) and the match of key type and
    // address kind. Stops at the first finding and names its field.
    virtual int Verify(DKey* key, DDataField*& out);
    virtual int ValidateIOEventType(int type)
    {
        (void)type;
        return kErrAccepted;
    }
    virtual int ValidateEventValue(const CString& text)
    {
        (void)text;
        return 0;
    }
    virtual int ValidateValue(int value)
    {
        (void)value;
        return kErrAccepted;
    }
    virtual int ValidateBlockNo(unsigned blockNo)
    {
        (void)blockNo;
        return kErrAccepted;
    }
    // kErrEntryNotValid for an action the model's keys cannot perform.
    virtual int ValidateType(int type);
    // The number lies in one of the model's function-key sets (global,
    // extended, block-local) or in the range of its external key panel;
    // else kErrValueOutOfRange.
    virtual int ValidateNumber(int number);
    // The driver's check, then kErrIONotBit for a set address that is no bit.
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

    // ----- the record forms
    // Number and key text.
    virtual int WriteFields(TransferMessage* message, DKey* key);
    virtual int ReadFields(TransferMessage* message, DKey* key);

    virtual int GetEventCode(int type) { return KeyFunctionNames::EventCode(type); }
    // The terminal name of the action; Increment, Decrement and Set append
    // their value where the model uses it, a block jump its block.
    virtual void GetFunctionName(CString& text, int type, unsigned value);
    // The key type of a received event code.
    virtual int SetEventFromCode(int code) { return KeyFunctionNames::KeyTypeOfCode(code); }
    // The action that a received key text names, and the number that
    // follows the name.
    virtual int ParseFunctionName(const char* text, unsigned& value);

    // How a record form lays out the key text and what follows it.
    struct Form {
        bool securityLevel = false;    // a security-level field after the text
        bool eventInText = false;      // the I/O text carries ';' and the event code
        bool eventValueInText = false; // ... and ';' and the event value
        bool eventFields = false;      // event code and event value as fields of their own
        bool eventValueField = false;  // ... the event value too
    };

protected:
    int WriteForm(TransferMessage* message, DKey* key, const Form& form);
    int ReadForm(TransferMessage* message, DKey* key, const Form& form);
    // The key number as it travels: in an "EK" message relative to the
    // model's extended set.
    int NumberToSend(TransferMessage* message, int number);
    int NumberReceived(TransferMessage* message, int number);

    // The key type against the kind of the key's address: analog key types
    // (6-8) need a word address (kErrAnalogEventDigitalIO), the others a bit address (kErrDigitalEventAnalogIO).
    static int ValidateEventOnAddress(int eventType, const DIOValue& io);
    // The model has touch keys.
    int IsTouchModel();
};

// The encoder that keys of the current terminal use: the model's own, else
// the one its external key-panel encoder keeps; null when neither exists.
TOKey* GetCurrentKeyEncoder();
