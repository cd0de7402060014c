#include "encoders/TOMacro.h"

#include "docmodel/DIOValue.h"
#include "encoders/TOTxObject.h"
#include "project/DMacro.h"
#include "terminals/Terminal.h"

TOMacroEventContainer* GetCurrentMacroEncoder()
{
    return GetCurrentEncoderOf<TOMacroEventContainer>(TOMacroEventContainer::kKind);
}

TOMacroKey* GetCurrentMacroKeyEncoder() { return GetCurrentEncoderOf<TOMacroKey>(TOMacroKey::kKind); }

int TOMacroKey::ValidateIOEventType(int type)
{
    return type == KeyType::Momentary || type == KeyType::Grouped || type < KeyType::Momentary ||
                   type > KeyType::DecAnalog
               ? 1005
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

int TOMacroKey::ValidateType(int type) { return type == KeyAction::IO || type == KeyAction::BlockJump ? 0 : 1005; }

int TOMacroKey::Verify(DMacroKey* step, DDataField*& out)
{
    FirstFinding failed(out);
    Terminal* t = GetTerminal();
    TField* security = t ? t->GetSecurityLevelField() : nullptr;
    const int action = step->m_Type.GetValue();
    if (failed(ValidateStepNo(step->m_No.GetValue()), step->m_No) || failed(ValidateType(action), step->m_Type) ||
        (security && failed(security->Check(step->m_SecurityLevel), step->m_SecurityLevel)))
        return failed.Code();
    if (action != KeyAction::IO)
        return 0;
    const int event = step->m_IOEventType.GetValue();
    if (failed(ValidateIOEventType(event), step->m_IOEventType) || failed(ValidateStepIO(step->m_IO), step->m_IO))
        return failed.Code();
    const bool analogEvent = event >= KeyType::SetAnalog && event <= KeyType::DecAnalog;
    if (analogEvent && !IsAnalogIO(step->m_IO))
        failed(1076, step->m_IO);
    else if (!analogEvent && IsIOSet(step->m_IO) && !IsDigitalIO(step->m_IO))
        failed(1077, step->m_IO);
    return failed.Code();
}
