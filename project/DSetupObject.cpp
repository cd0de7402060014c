#include "project/DSetupObject.h"

#include "docmodel/CVerifyPoint.h"
#include "docmodel/ObjectKinds.h"
#include "project/Globals.h"
#include "terminals/Terminal.h"

IMPLEMENT_DYNAMIC(DSetupObject, DBase)

TOSetupObject* GetSetupEncoderOfKind(int kind)
{
    Terminal* terminal = GetTerminal();
    if (!terminal)
        return nullptr;
    TObject* encoder = kind == kKindSetupDisk     ? terminal->GetSetupDiskEncoder()
                       : kind == kKindSetupNoProt ? terminal->GetSetupNoProtEncoder()
                                                  : terminal->GetEncoder(kind);
    return dynamic_cast<TOSetupObject*>(encoder);
}

void DSetupObject::ApplyDefaultsOfKind(int kind)
{
    if (TOSetupObject* encoder = GetSetupEncoderOfKind(kind))
        encoder->SetDefaults(this);
}

void DSetupObject::Reset()
{
    DBase::Reset();
    ApplyTerminalDefaults();
}

int DSetupObject::Verify(void*)
{
    m_offending = nullptr;
    int result = 0;
    if (TOSetupObject* encoder = GetSetupEncoder())
        result = SetErrorCode(encoder->Verify(this, m_offending));
    return LogCheckResult(result);
}

int DSetupObject::RemoveUnsupported(int remove)
{
    ResetUnsupportedFields(remove, this, GetFieldEnumerator(0));
    return 0;
}
