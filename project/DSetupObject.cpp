#include "project/DSetupObject.h"

#include "docmodel/CVerifyPoint.h"
#include "docmodel/ObjectKinds.h"
#include "project/Globals.h"
#include "terminals/Terminal.h"

IMPLEMENT_DYNAMIC(DSetupObject, DBase)

namespace {

TObject* encoderOfKind(Terminal* terminal, int kind)
{
    return kind == kKindSetupDisk     ? terminal->GetSetupDiskEncoder()
           : kind == kKindSetupNoProt ? terminal->GetSetupNoProtEncoder()
           : kind == kKindNetServices ? terminal->GetSetupNetServiceEncoder()
                                      : terminal->GetEncoder(kind);
}

} // namespace

TOSetupObject* GetSetupEncoderOfKind(int kind)
{
    Terminal* terminal = GetTerminal();
    return terminal ? dynamic_cast<TOSetupObject*>(encoderOfKind(terminal, kind)) : nullptr;
}

bool IsSetupKindUnjudged(int kind)
{
    Terminal* terminal = GetTerminal();
    return terminal && !encoderOfKind(terminal, kind) && terminal->WasLastEncoderMissing();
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
    if (IsSetupKindUnjudged(GetTypeId()))
        return 0;
    ResetUnsupportedFields(remove, this, GetFieldEnumerator(0));
    return 0;
}
