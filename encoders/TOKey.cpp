/*
 * Checks a function key against the current model and carries it in messages as a number, a key
 * text and optional further fields. The text is an I/O address or a function name from one table,
 * which Of and Parse use in opposite directions. WriteForm and ReadForm do the shared work: a Form
 * says which extras travel, and virtual methods for names, event codes and value use let a model
 * vary the details. A record must be read with the Form it was written with, because ReadForm
 * takes the layout from there.
 */
#include "encoders/TOKey.h"

#include "docmodel/CachedCast.h"
#include "docmodel/DIOValue.h"
#include "docmodel/ErrorCodes.h"
#include "encoders/TOKeyRecord.h"
#include "encoders/TOKkey.h"
#include "encoders/TOTxObject.h"
#include "platform/base/CLocale.h"
#include "project/DBlock.h"
#include "project/DKey.h"
#include "project/DKeyContainer.h"
#include "project/Globals.h"
#include "terminals/Hardware.h"
#include "terminals/Terminal.h"
#include "transfer/TransferMessage.h"

#include <cstdlib>
#include <cstring>
#include <string>

TOKey* GetCurrentKeyEncoder() { return CurrentOwnOrPanelEncoder(&TOKkey::GetKeyEncoder); }

// Value, security level, event type and event value are not touched. A key object that is reused
// for reading therefore keeps its old ones unless the record supplies them.
void TOKey::SetDefaults(DKey* key)
{
    key->m_No.SetValue(0);
    key->m_Type.SetValue(KeyAction::IO);
    CString ignored;
    key->m_IO.AssignText(ignored, "");
    key->m_BlockNo.SetValue(0);
}

int TOKey::ValidateNumber(int number)
{
    Terminal* t = GetTerminal();
    if (!t)
        return kErrValueOutOfRange;
    // One match is enough, whichever set holds the number. Missing or empty sets are passed over,
    // and the external panel is asked last, with both ends of its range included.
    for (TFKey* keys : {t->GetFunctionKeys(), t->GetFunctionKeys3(), t->GetFunctionKeys2()})
        if (keys && keys->HasKeys() && keys->Contains(number))
            return 0;
    if (auto* panel = CachedCast<TOKkey>(t->GetEncoder(TOKkey::kKind)))
        if (panel->GetFirstKey() <= number && number <= panel->GetLastKey())
            return 0;
    return kErrValueOutOfRange;
}

int TOKey::ValidateEventOnAddress(int eventType, const DIOValue& io)
{
    // The analog types form one contiguous range, so their constants must stay adjacent. For the
    // other types an unset address passes; only a set address that is not digital is refused.
    if (eventType >= KeyType::SetAnalog && eventType <= KeyType::DecAnalog)
        return IsAnalogIO(io) ? 0 : kErrAnalogEventDigitalIO;
    return IsIOSet(io) && !IsDigitalIO(io) ? kErrDigitalEventAnalogIO : 0;
}

int TOKey::ValidateType(int type) { return type == KeyAction::IO ? 0 : kErrEntryNotValid; }

int TOKey::Verify(DKey* key, DDataField*& out)
{
    FirstFinding keyFailed(out);
    Terminal* t = GetTerminal();
    TField* security = t ? t->GetSecurityLevelField() : nullptr;
    const int action = key->m_Type.GetValue();
    // The || chain stops at the first finding, so the order of the checks decides which field the
    // user is pointed to. The security level is checked only where the terminal has such a field.
    if (keyFailed(ValidateNumber(key->m_No.GetValue()), key->m_No) || keyFailed(ValidateType(action), key->m_Type) ||
        (security && keyFailed(security->Check(key->m_SecurityLevel), key->m_SecurityLevel)))
        return keyFailed.Code();
    if (action == KeyAction::BlockJump && HasBlockNo() &&
        keyFailed(ValidateBlockNo(unsigned(key->m_BlockNo.GetValue())), key->m_BlockNo))
        return keyFailed.Code();
    // The address is checked before the event type is matched against it, so an invalid address is
    // reported as such and not as a mismatch of the two.
    if (action == KeyAction::IO &&
        (keyFailed(ValidateAddress(key->m_IO), key->m_IO) ||
         keyFailed(ValidateEventOnAddress(key->m_IOEventType.GetValue(), key->m_IO), key->m_IOEventType)))
        return keyFailed.Code();
    return 0;
}

// ===== key-function names

namespace {

struct FunctionName {
    int action;
    const char* name;
    bool number; // a number follows the name
};

// In the order a received text is matched: names that begin another name
// ("RECDELC" and "RECDEL", "LOGIN" and "LOGOUT") are compared whole, the
// names with a number by their beginning.
const FunctionName kNames[] = {
    {KeyAction::Return, "RET", false},
    {KeyAction::PageUp, "PGUP", false},
    {KeyAction::PageDown, "PGDN", false},
    {KeyAction::AlarmAck, "ALMACK", false},
    {KeyAction::AlarmList, "ALMLIST", false},
    {KeyAction::Info, "INFO", false},
    {KeyAction::Main, "MAIN", false},
    {KeyAction::Increment, "INC", true},
    {KeyAction::Decrement, "DEC", true},
    {KeyAction::BlockJump, "BL", true},
    {KeyAction::Login, "LOGIN", false},
    {KeyAction::Logout, "LOGOUT", false},
    {KeyAction::LogSet, "LOGSET", false},
    {KeyAction::RecRead, "RECRD", false},
    {KeyAction::RecWrite, "RECWR", false},
    {KeyAction::RecDelete, "RECDEL", false},
    {KeyAction::ZoomUp, "ZOOMUP", false},
    {KeyAction::ZoomDown, "ZOOMDN", false},
    {KeyAction::Enter, "ENTER", false},
    {KeyAction::Diag, "DIAG", false},
    {KeyAction::Momentary, "MOMENTARY", false},
    {KeyAction::List, "LIST", false},
    {KeyAction::Set, "SET", true},
    {KeyAction::AlarmInfo, "ALMINFO", false},
    {KeyAction::RecToCard, "RECTOC", false},
    {KeyAction::RecFromCard, "RECFRC", false},
    {KeyAction::RecDeleteCard, "RECDELC", false},
    {KeyAction::ProjToCard, "PROJTOC", false},
    {KeyAction::ProjFromCard, "PROJFRC", false},
    {KeyAction::ProjDeleteCard, "PROJDELC", false},
    {KeyAction::Connect, "CONNECT", false},
    {KeyAction::Disconnect, "DISCONNECT", false},
    {KeyAction::RecAppend, "RECAPND", false},
    {KeyAction::RecCD, "RECCD", false},
    {KeyAction::Macro, "MACRO", true},
    {KeyAction::RecMD, "RECMD", false},
    {KeyAction::RecDD, "RECDD", false},
};

// The decimal number at the start of the text; 0 when there is none or it
// does not fit.
unsigned leadingNumber(const char* text)
{
    unsigned long value = 0;
    for (; *text >= '0' && *text <= '9'; ++text) {
        value = value * 10 + unsigned(*text - '0');
        if (value > 0xFFFFFFFFul)
            return 0;
    }
    return unsigned(value);
}

} // namespace

CString KeyFunctionNames::Of(int action, unsigned value, bool withValue)
{
    for (const FunctionName& n : kNames) {
        if (n.action != action)
            continue;
        CString text(n.name);
        // Block jumps and macros carry their number regardless of withValue. Increment with 5
        // gives "INC5" when withValue is set and "INC" when it is not.
        const bool valued = action == KeyAction::BlockJump || action == KeyAction::Macro || (n.number && withValue);
        if (valued)
            text += CFormat("%u", value).c_str();
        return text;
    }
    return CString();
}

int KeyFunctionNames::Parse(const char* text, unsigned& number)
{
    number = 0;
    std::string whole(text ? text : "");
    if (const size_t semicolon = whole.find(';'); semicolon != std::string::npos)
        whole.resize(semicolon);
    for (const FunctionName& n : kNames) {
        const size_t length = std::strlen(n.name);
        // "BL12" matches the beginning "BL" and leaves 12 as the number, while "RECDELC" cannot
        // match "RECDEL", which is compared whole. A new whole name that begins with a numbered
        // one, such as "BL", must stand before it in the table, or it would be read as that
        // action.
        if (n.number ? whole.compare(0, length, n.name) == 0 : whole == n.name) {
            if (n.number)
                number = leadingNumber(whole.c_str() + length);
            return n.action;
        }
    }
    return KeyAction::IO;
}

KeyFunctionNames::IOText KeyFunctionNames::SplitIOText(const char* text, bool withEventValue)
{
    IOText split;
    split.address = text ? text : "";
    const size_t first = split.address.find(';');
    if (first == std::string::npos)
        return split;
    const std::string rest = split.address.substr(first + 1);
    split.address.resize(first);
    split.hasEvent = true;
    // For "D100;5;250" rest is "5;250"; atoi stops at the ';' and code 5 becomes key type 6, with
    // "250" left as the event value. "M10;" has an empty code, which atoi reads as 0, so it gives
    // key type 1.
    split.keyType = KeyTypeOfCode(std::atoi(rest.c_str()));
    const size_t second = rest.find(';');
    if (withEventValue && KeyType::TakesEventValue(split.keyType) && second != std::string::npos) {
        split.hasEventValue = true;
        split.eventValue = rest.substr(second + 1);
    }
    return split;
}

int KeyFunctionNames::KeyTypeOfCode(int code) { return code >= 0 && code <= 7 ? code + 1 : KeyType::Momentary; }

// ===== the record forms

int TOKey::WriteBlockKey(TransferMessage* message, DBlock* block, int number)
{
    DKeyContainer* keys = block ? block->GetLocalKeys() : nullptr;
    if (DKey* own = keys ? keys->FindKey(number) : nullptr)
        return WriteFields(message, own);
    // The block has no key of this number, or there is no block: a temporary key still fills the
    // record, so the receiver gets an entry for the number.
    DKey fresh(number);
    return WriteFields(message, &fresh);
}

int TOKey::ReadBlockKey(TransferMessage* message, DBlock* block)
{
    DKeyContainer* keys = block ? block->GetLocalKeys() : nullptr;
    DKey key;
    // Without a key container nothing is read from the message. The key is stored under the number
    // found in the record, not under one the caller expects.
    if (!keys || !ReadFields(message, &key))
        return 0;
    return keys->SetKey(key.GetNo(), key);
}

IMPLEMENT_RECORD_IO(TOKey, DKey, WriteFields, ReadFields)

void TOKey::GetFunctionName(CString& text, int type, unsigned value)
{
    text = KeyFunctionNames::Of(type, value, HasValue() != 0);
}

int TOKey::ParseFunctionName(const char* text, unsigned& value) { return KeyFunctionNames::Parse(text, value); }

int TOKey::IsTouchModel()
{
    Terminal* t = GetTerminal();
    return t && t->GetEncoder(kKindGrTouchKey) ? 1 : 0;
}

int TOKey::NumberToSend(TransferMessage* message, int number)
{
    Terminal* t = GetTerminal();
    TFKey* extended = t ? t->GetFunctionKeys3() : nullptr;
    if (message->m_state != kExtendedKeysState || !extended || !extended->HasKeys())
        return number;
    // With an extended set that starts at 101, key 103 travels as 103 - 101 + 1 = 3;
    // NumberReceived turns 3 back into 103. The two must stay exact inverses.
    return number - extended->GetFirst() + 1;
}

int TOKey::NumberReceived(TransferMessage* message, int number)
{
    Terminal* t = GetTerminal();
    TFKey* extended = t ? t->GetFunctionKeys3() : nullptr;
    if (message->m_state != kExtendedKeysState || !extended || !extended->HasKeys())
        return number;
    return number + extended->GetFirst() - 1;
}

int TOKey::WriteForm(TransferMessage* m, DKey* key, const Form& form)
{
    const int action = key->m_Type.GetValue();
    const int event = key->m_IOEventType.GetValue();
    CString text;
    if (action == KeyAction::IO) {
        text = IOAddressToText(key->m_IO);
        if (form.eventInText) {
            text += CFormat(";%d", GetEventCode(event)).c_str();
            if (form.eventValueInText && KeyType::TakesEventValue(event))
                text += CString(";") + key->m_EventValue.GetString();
        }
    } else {
        // A block jump takes its number from the block field, every other action from the value
        // field, which thus also holds the macro number.
        GetFunctionName(text, action,
                        unsigned(action == KeyAction::BlockJump ? key->m_BlockNo.GetValue() : key->m_Value.GetValue()));
    }
    if (!m->WriteUInt(uint32_t(NumberToSend(m, key->m_No.GetValue()))) || !m->WriteString(text))
        return 0;
    if (form.securityLevel && !m->WriteUInt(uint32_t(key->m_SecurityLevel.GetValue())))
        return 0;
    if (form.eventFields && !m->WriteInt(GetEventCode(event)))
        return 0;
    if (form.eventValueField && !m->WriteString(key->m_EventValue.GetString()))
        return 0;
    return 1;
}

int TOKey::ReadForm(TransferMessage* m, DKey* key, const Form& form)
{
    // Defaults come first, so that an empty key text leaves an I/O key without an address.
    SetDefaults(key);
    if (!ReadKeptField(m, &TransferMessage::ReadUInt,
                       [&](uint32_t number) { key->m_No.SetValue(NumberReceived(m, int(number))); }))
        return 0;
    CString text;
    if (!m->ReadString(text))
        return 0;
    if (!m->LastFieldEmpty()) {
        unsigned value = 0;
        const int action = ParseFunctionName(text, value);
        key->m_Type.SetValue(action);
        CString ignored;
        if (action == KeyAction::IO) {
            std::string address(text.c_str());
            // Parsing ignores what follows a ';', so "M10;1" arrives here whole. The event part
            // has to be split off before the rest can be converted to an address.
            if (form.eventInText)
                address = TakeEventsOfIOText(*key, text, form.eventValueInText);
            key->m_IO.AssignText(ignored, TextToIOAddress(address.c_str()));
        } else {
            key->m_IO.AssignText(ignored, "");
            // A macro number is kept even where the model uses no values, matching
            // KeyFunctionNames::Of, which always writes it.
            if (action == KeyAction::BlockJump)
                key->m_BlockNo.SetValue(int(value));
            else if (action == KeyAction::Macro || (KeyAction::TakesValue(action) && HasValue()))
                key->m_Value.SetValue(int(value));
        }
    }
    // Reading ends at the first extra the form lacks, so the flags build on each other: a form
    // with event fields must also set securityLevel, and one with an event value field must set
    // both.
    if (!form.securityLevel)
        return 1;
    if (!ReadKeptField(m, &TransferMessage::ReadUInt,
                       [&](uint32_t level) { key->m_SecurityLevel.SetValue(int(level)); }))
        return 0;
    if (!form.eventFields)
        return 1;
    if (!ReadKeptField(m, &TransferMessage::ReadInt,
                       [&](int32_t code) { key->m_IOEventType.SetValue(SetEventFromCode(code)); }))
        return 0;
    if (!form.eventValueField)
        return 1;
    return ReadKeptField(m, &TransferMessage::ReadString,
                         [&](const CString& value) { key->m_EventValue.SetText(value); })
               ? 1
               : 0;
}

// An empty Form switches off all extras, which leaves just the number and the key text.
int TOKey::WriteFields(TransferMessage* message, DKey* key) { return WriteForm(message, key, Form{}); }
int TOKey::ReadFields(TransferMessage* message, DKey* key) { return ReadForm(message, key, Form{}); }
