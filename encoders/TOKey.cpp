#include "encoders/TOKey.h"

#include "docmodel/DIOValue.h"
#include "encoders/TOKkey.h"
#include "encoders/TOTxObject.h"
#include "project/DKey.h"
#include "project/Globals.h"
#include "terminals/Hardware.h"
#include "terminals/Terminal.h"

TOKey* GetCurrentKeyEncoder()
{
    Terminal* t = ::GetTerminal();
    if (!t)
        return nullptr;
    if (auto* own = dynamic_cast<TOKey*>(t->GetEncoder(TOKey::kKind)))
        return own;
    auto* panel = dynamic_cast<TOKkey*>(t->GetEncoder(TOKkey::kKind));
    return panel ? panel->GetKeyEncoder() : nullptr;
}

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
        return 1002;
    for (TFKey* keys : {t->GetFunctionKeys(), t->GetFunctionKeys3(), t->GetFunctionKeys2()})
        if (keys && keys->HasKeys() && keys->Contains(number))
            return 0;
    if (auto* panel = dynamic_cast<TOKkey*>(t->GetEncoder(TOKkey::kKind)))
        if (panel->GetFirstKey() <= number && number <= panel->GetLastKey())
            return 0;
    return 1002;
}

int TOKey::ValidateEventOnAddress(int eventType, const DIOValue& io)
{
    if (eventType >= KeyType::SetAnalog && eventType <= KeyType::DecAnalog)
        return IsAnalogIO(io) ? 0 : 1076;
    return IsIOSet(io) && !IsDigitalIO(io) ? 1077 : 0;
}

int TOKey::ValidateType(int type) { return type == KeyAction::IO ? 0 : 1005; }

int TOKey::Verify(DKey* key, DDataField*& out)
{
    FirstFinding failed(out);
    Terminal* t = GetTerminal();
    TField* security = t ? t->GetSecurityLevelField() : nullptr;
    const int action = key->m_Type.GetValue();
    if (failed(ValidateNumber(key->m_No.GetValue()), key->m_No) || failed(ValidateType(action), key->m_Type) ||
        (security && failed(security->Check(key->m_SecurityLevel), key->m_SecurityLevel)))
        return failed.Code();
    if (action == KeyAction::BlockJump && HasBlockNo() &&
        failed(ValidateBlockNo(unsigned(key->m_BlockNo.GetValue())), key->m_BlockNo))
        return failed.Code();
    if (action == KeyAction::IO &&
        (failed(ValidateAddress(key->m_IO), key->m_IO) ||
         failed(ValidateEventOnAddress(key->m_IOEventType.GetValue(), key->m_IO), key->m_IOEventType)))
        return failed.Code();
    return 0;
}
