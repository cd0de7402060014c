/*
 * Turns a macro and its steps into one record and back, and checks single steps. The container
 * writes the code, number, name and eight numbered steps, leaving the fields of a step to its
 * Download and Upload. The step number is written by the container but read by the step encoder in
 * macroReadStepHead, so the two sides have to change together. Two record forms share the helper
 * functions: one packs the event into the step text after ';', the other sends event code and
 * value as fields of their own.
 */
#include "encoders/TOMacro.h"

#include "docmodel/DIOValue.h"
#include "docmodel/ErrorCodes.h"
#include "encoders/TOKey.h"
#include "encoders/TOKeyRecord.h"
#include "encoders/TOTxObject.h"
#include "platform/base/CLocale.h"
#include "project/DMacro.h"
#include "terminals/Terminal.h"
#include "transfer/TransferMessage.h"

#include <cstdlib>
#include <string>

namespace {
// A macro record always carries this many steps.
constexpr int kMacroSteps = 8;
} // namespace

TOMacroEventContainer* GetCurrentMacroEncoder()
{
    return GetCurrentEncoderOf<TOMacroEventContainer>(TOMacroEventContainer::kKind);
}

TOMacroKey* GetCurrentMacroKeyEncoder() { return GetCurrentEncoderOf<TOMacroKey>(TOMacroKey::kKind); }

int TOMacroKey::ValidateIOEventType(int type)
{
    // Momentary is the lower end of the range and is refused too, so a passing type lies above it,
    // up to DecAnalog, Grouped excepted.
    return type == KeyType::Momentary || type == KeyType::Grouped || type < KeyType::Momentary ||
                   type > KeyType::DecAnalog
               ? kErrEntryNotValid
               : 0;
}

void TOMacroKey::SetDefaults(DMacroKey* step)
{
    step->m_Value.SetValue(1);
    step->m_EventValue.SetText("");
    step->m_IOEventType.SetValue(KeyType::Momentary);
    step->m_No.SetValue(0);
    step->m_Type.SetValue(KeyAction::IO);
    CString ignored;
    step->m_IO.AssignText(ignored, "");
    step->m_BlockNo.SetValue(0);
}

int TOMacroKey::ValidateType(int type)
{
    return type == KeyAction::IO || type == KeyAction::BlockJump ? 0 : kErrEntryNotValid;
}

int TOMacroKey::Verify(DMacroKey* step, DDataField*& out)
{
    FirstFinding macroFailed(out);
    Terminal* t = GetTerminal();
    // Without a terminal or a security level field the level goes unchecked.
    TField* security = t ? t->GetSecurityLevelField() : nullptr;
    const int action = step->m_Type.GetValue();
    if (macroFailed(ValidateStepNo(step->m_No.GetValue()), step->m_No) ||
        macroFailed(ValidateType(action), step->m_Type) ||
        (security && macroFailed(security->Check(step->m_SecurityLevel), step->m_SecurityLevel)))
        return macroFailed.Code();
    if (action != KeyAction::IO)
        return 0;
    const int event = step->m_IOEventType.GetValue();
    if (macroFailed(ValidateIOEventType(event), step->m_IOEventType) ||
        macroFailed(ValidateStepIO(step->m_IO), step->m_IO))
        return macroFailed.Code();
    const bool analogEvent = event >= KeyType::SetAnalog && event <= KeyType::DecAnalog;
    // An unset address passes under a digital event, as IsIOSet is asked first; under an analog
    // event IsAnalogIO alone decides.
    if (analogEvent && !IsAnalogIO(step->m_IO))
        macroFailed(kErrAnalogEventDigitalIO, step->m_IO);
    else if (!analogEvent && IsIOSet(step->m_IO) && !IsDigitalIO(step->m_IO))
        macroFailed(kErrDigitalEventAnalogIO, step->m_IO);
    return macroFailed.Code();
}

// ===== the macro record

int TOMacroEventContainer::Write(TransferMessage* m, DBase* object)
{
    auto* macro = dynamic_cast<DMacroEventContainer*>(object);
    if (!m || !macro)
        return 0;
    if (!m->WriteString(GetRecordCode()) || !m->WriteInt(macro->GetNo()) || !m->WriteString(macro->GetName()))
        return 0;
    POSITION p = nullptr;
    DBase* step = macro->GetFirst(p);
    // The loop counts to eight whatever the macro holds: a macro of three steps sends places 4 to
    // 8 from default-constructed steps, and steps past the eighth are not sent. The number written
    // is the position, not the step's own m_No.
    for (int i = 1; i <= kMacroSteps; ++i) {
        if (!m->WriteInt(i))
            return 0;
        if (step) {
            if (!step->Download(m))
                return 0;
            step = macro->GetNext(p);
        } else {
            DMacroKey empty;
            if (!empty.Download(m))
                return 0;
        }
    }
    return 1;
}

int TOMacroEventContainer::Read(TransferMessage* m, DBase* object)
{
    auto* macro = dynamic_cast<DMacroEventContainer*>(object);
    if (!m || !macro)
        return 0;
    // The code is read to step over it; its text is not compared.
    CString code;
    if (!m->ReadString(code))
        return 0;
    int32_t number = 0;
    CString name;
    if (!m->ReadInt(number) || !m->ReadString(name))
        return 0;
    // From here on a failing step returns 0 with the number and the steps so far already in the
    // macro.
    macro->m_No.SetValue(number);
    int kept = 0;
    for (int i = 0; i < kMacroSteps; ++i) {
        DMacroKey step;
        if (!step.Upload(m))
            return 0;
        // The filler steps that Write sends for unused places are dropped here, so a short macro
        // does not grow to eight steps.
        if (step.m_IO.IsEmpty() && step.m_Type.GetValue() != KeyAction::BlockJump)
            continue;
        if (!macro->AddStepCopy(step))
            return 0;
        ++kept;
    }
    // Waits until the steps are read, because a nameless macro gets a name just when one was kept:
    // number 5 becomes "Macro 5".
    if (name.IsEmpty() && kept > 0)
        name = CFormat("Macro %d", number).c_str();
    macro->m_Name.SetText(name);
    return 1;
}

// ===== a step's record

IMPLEMENT_RECORD_IO(TOMacroKey, DMacroKey, WriteFields, ReadFields)

int TOMacroKey::GetSize(const DBase*)
{
    Terminal* t = GetTerminal();
    if (!t)
        return 0;
    const int size = t->GetIORefSize() + t->GetObjectOverheadA() + t->GetObjectOverheadB() + 11;
    return t->GetEncoder(kKindDigitalProperty) ? size : size - 3;
}

namespace {

// "BL" and the block of a jump; for an I/O step the address and, when
// asked, ';' and the event code and the event value; nothing otherwise.
CString stepText(const DMacroKey& step, bool withEvent)
{
    const int action = step.m_Type.GetValue();
    if (action == KeyAction::BlockJump)
        return CString(CFormat("BL%u", unsigned(step.m_BlockNo.GetValue())).c_str());
    if (action != KeyAction::IO)
        return CString();
    CString text = IOAddressToText(step.m_IO);
    const int event = step.m_IOEventType.GetValue();
    // Without an address the event is left out too, so the text stays empty and Read can drop the
    // step.
    if (withEvent && !text.IsEmpty()) {
        text += CFormat(";%d", KeyFunctionNames::EventCode(event)).c_str();
        // For address text X, event code 3 and event value 20 the result is "X;3;20", or "X;3" for
        // a type that takes no value.
        if (KeyType::TakesEventValue(event))
            text += CString(";") + step.m_EventValue.GetString();
    }
    return text;
}

// The step number before the step's fields (kept unless empty).
bool readStepNumber(TransferMessage* m, DMacroKey* step)
{
    return ReadKeptField(m, &TransferMessage::ReadInt, [&](int32_t number) { step->m_No.SetValue(number); });
}

// A received step text: "BL" and a block, else an address with, when
// asked, the event code and value after ';'.
void readStepText(DMacroKey* step, const CString& text, bool withEvent)
{
    CString ignored;
    std::string whole(text.c_str());
    // Any text that begins with "BL" counts as a jump: "BL12" gives block 12, and "BL" with no
    // digits after it gives 0, as atoi does.
    if (whole.compare(0, 2, "BL") == 0) {
        step->m_Type.SetValue(KeyAction::BlockJump);
        step->m_IO.AssignText(ignored, "");
        step->m_BlockNo.SetValue(std::atoi(whole.c_str() + 2));
        return;
    }
    step->m_Type.SetValue(KeyAction::IO);
    if (withEvent)
        whole = TakeEventsOfIOText(*step, text, true);
    step->m_IO.AssignText(ignored, TextToIOAddress(whole.c_str()));
}

// The step number, the step text and the security level; false when the
// record ends before one of them.
bool macroReadStepHead(TransferMessage* m, DMacroKey* step, bool withEvent)
{
    CString text;
    if (!readStepNumber(m, step) || !m->ReadString(text))
        return false;
    readStepText(step, text, withEvent);
    return ReadKeptField(m, &TransferMessage::ReadUInt,
                         [&](uint32_t level) { step->m_SecurityLevel.SetValue(int(level)); });
}

} // namespace

int TOMacroKey::WriteFields(TransferMessage* m, DMacroKey* step)
{
    return m->WriteString(stepText(*step, true)) && m->WriteUInt(uint32_t(step->m_SecurityLevel.GetValue())) ? 1 : 0;
}

int TOMacroKey::ReadFields(TransferMessage* m, DMacroKey* step)
{
    // Fields that arrive empty keep their value, so the defaults must be in place before the
    // reading starts.
    SetDefaults(step);
    return macroReadStepHead(m, step, true) ? 1 : 0;
}

int TOMacroKey::WriteFields1200(TransferMessage* m, DMacroKey* step)
{
    // Event code and value are written even for a block jump, so the record has the same number of
    // fields for each kind of step; ReadFields1200 counts on that.
    return m->WriteString(stepText(*step, false)) && m->WriteUInt(uint32_t(step->m_SecurityLevel.GetValue())) &&
                   m->WriteInt(KeyFunctionNames::EventCode(step->m_IOEventType.GetValue())) &&
                   m->WriteString(step->m_EventValue.GetString())
               ? 1
               : 0;
}

int TOMacroKey::ReadFields1200(TransferMessage* m, DMacroKey* step)
{
    SetDefaults(step);
    const bool read =
        macroReadStepHead(m, step, false) &&
        ReadKeptField(m, &TransferMessage::ReadInt,
                      [&](int32_t code) { step->m_IOEventType.SetValue(KeyFunctionNames::KeyTypeOfCode(code)); }) &&
        ReadKeptField(m, &TransferMessage::ReadString,
                      [&](const CString& value) { step->m_EventValue.SetText(value); });
    return read ? 1 : 0;
}
