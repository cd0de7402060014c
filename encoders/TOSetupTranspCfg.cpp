/*
 * Carries the mode, the controller and the time-out between the settings object and a message,
 * with small codes in place of the enumerators. EncodeFields and DecodeFields must keep the same
 * field order. Neither asks whether the model has a second controller, so that decision rests with
 * their caller.
 */
#include "encoders/TOSetupTranspCfg.h"

#include "project/DSetupSerialServices.h"
#include "terminals/Terminal.h"
#include "transfer/TransferMessage.h"

int TOSetupTranspCfg::HasSecondController()
{
    Terminal* terminal = GetTerminal();
    // Without a terminal the answer is 0, and no field applies.
    return terminal && terminal->Is600Generation() ? 1 : 0;
}

int TOSetupTranspCfg::IsFieldApplicable(const DDataField*) { return HasSecondController(); }

int TOSetupTranspCfg::Verify(DBase*, DDataField*& offending)
{
    // Cleared so that the caller is not left with a field from an earlier check.
    offending = nullptr;
    return 0;
}

void TOSetupTranspCfg::SetDefaults(DBase* object)
{
    if (auto* config = dynamic_cast<DSetupTranspCfg*>(object)) {
        config->m_Mode.SetValue(DSetupTranspCfg::Transparent);
        config->m_TimeOut.SetValue(5);
    }
}

int TOSetupTranspCfg::EncodeMode(int mode) { return mode == DSetupTranspCfg::Passthrough ? 1 : 0; }

int TOSetupTranspCfg::DecodeMode(int code)
{
    return code == 1 ? DSetupTranspCfg::Passthrough : DSetupTranspCfg::Transparent;
}

// Translating keeps the record independent of the enumerator values; both directions must change
// together.
int TOSetupTranspCfg::EncodeController(int controller) { return controller == DSetupTranspCfg::Controller2 ? 1 : 0; }

int TOSetupTranspCfg::DecodeController(int code)
{
    return code == 1 ? DSetupTranspCfg::Controller2 : DSetupTranspCfg::Controller1;
}

int TOSetupTranspCfg::EncodeFields(TransferMessage* message, DBase* object)
{
    auto* config = dynamic_cast<DSetupTranspCfg*>(object);
    if (!message || !config)
        return 0;
    // The && stops at the first field that does not fit, so no later one takes its place.
    return message->WriteInt(EncodeMode(config->m_Mode.GetValue())) &&
                   message->WriteInt(EncodeController(config->m_Controller.GetValue())) &&
                   message->WriteInt(config->m_TimeOut.GetValue())
               ? 1
               : 0;
}

int TOSetupTranspCfg::DecodeFields(TransferMessage* message, DBase* object)
{
    auto* config = dynamic_cast<DSetupTranspCfg*>(object);
    if (!message || !config)
        return 1;
    KeepingReader read(message);
    int code = 0;
    // The shared variable is used only after a successful read, so a missing field cannot pass the
    // previous code on to the next setting.
    if (read.Number(code))
        config->m_Mode.SetValue(DecodeMode(code));
    if (read.Number(code))
        config->m_Controller.SetValue(DecodeController(code));
    if (read.Number(code))
        config->m_TimeOut.SetValue(code);
    return 1;
}
