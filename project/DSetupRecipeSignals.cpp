/*
 * Lets the project's recipe directory settings be enumerated, checked and exchanged with the
 * terminal. Download and Upload mirror each other: both set the same transfer state and leave the
 * record's contents to the model's encoder, which writes from or reads into this object. Verify
 * replaces the base class's whole-object check by the encoder with a list of single fields, some
 * of which belong to the system signals.
 */
#include "project/DSetupRecipeSignals.h"

#include "docmodel/ErrorRecord.h"
#include "docmodel/ObjectTypeTable.h"
#include "encoders/TOSetupStorage.h"
#include "platform/base/Archive.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/DSetupSystemSignals.h"
#include "project/Globals.h"
#include "transfer/TransferMessage.h"

#include <vector>

IMPLEMENT_SERIAL(DSetupRecipeSignals, DSetupObject, 0)
IMPLEMENT_FIELD_LEVEL(DSetupRecipeSignals, DSetupObject)
REGISTER_OBJECT_FACTORY(DSetupRecipeSignals, kKindSetupRecipeSignals);

namespace {

// The transfer state and the message type of the record.
constexpr int kRecipeTransferState = 28;
constexpr int kRecipeMessageType = 43; // "RS"

} // namespace

DSetupRecipeSignals* GetSetupRecipeSignals()
{
    DProject* project = GetProject();
    return project ? project->GetSetupRecipeSignals() : nullptr;
}

int DSetupRecipeSignals::EnumFields(DBase* object, int index, FieldRef& ref)
{
    auto* o = static_cast<DSetupRecipeSignals*>(object);
    ref.Reset();
    if (index == 0) {
        ref.field = &o->m_EnableDirectories;
        return 1;
    }
    // Index 0 is the flag and 1 to 32 are the directories: 32 gives m_Directory[31], and 33 is
    // past the end.
    if (index < 1 || index > kDirectories)
        return 0;
    ref.field = &o->m_Directory[index - 1];
    return 1;
}

int DSetupRecipeSignals::GetMaxDirectories() const
{
    // An encoder of another type counts like none, since the cast gives null in both cases.
    auto* setupRecipeSignalsEncoder = dynamic_cast<TOSetupRecipeSignals*>(GetSetupEncoder());
    return setupRecipeSignalsEncoder ? setupRecipeSignalsEncoder->GetMaxDirectories() : 0;
}

int DSetupRecipeSignals::AreDirectoriesEnabled() const
{
    return m_EnableDirectories.IsSupportedByTerminal() && m_EnableDirectories.GetValue() ? 1 : 0;
}

int DSetupRecipeSignals::Verify(void*)
{
    m_offending = nullptr;
    std::vector<DDataField*> checked;
    // These fields belong to another object, so m_offending can point outside this one. The order
    // of the list decides which of several bad fields is reported.
    if (DSetupSystemSignals* signals = GetSetupSystemSignals())
        checked = {&signals->m_IORecipeCtrl, &signals->m_IOCurrentRecipe, &signals->m_IOCurrentRecipeDiretory};
    checked.push_back(&m_EnableDirectories);
    checked.push_back(&m_Directory[0]);
    for (DDataField* field : checked)
        if (field->IsSupportedByTerminal() && !field->IsValid()) {
            m_offending = field;
            break;
        }
    return LogCheckResult(SetErrorCode(m_offending ? kErrEntryNotValid : 0));
}

int DSetupRecipeSignals::Download(TransferMessage* message)
{
    TOSetupObject* setupRecipeSignalsEncoder = GetSetupEncoder();
    if (!message || !setupRecipeSignalsEncoder)
        return 0;
    message->m_state = kRecipeTransferState;
    message->BeginMessage(kRecipeMessageType);
    // A record cut short would leave the terminal's directories half set:
    // it is not sent at all.
    if (!setupRecipeSignalsEncoder->Write(message, this)) {
        message->m_state = TS_ERROR;
        return 0;
    }
    return message->Flush(0, false) ? 1 : 0;
}

int DSetupRecipeSignals::Upload(TransferMessage* message)
{
    TOSetupObject* setupRecipeSignalsEncoder = GetSetupEncoder();
    // Having no message or no encoder counts as success here, whereas Download answers 0 in the
    // same case.
    if (!message || !setupRecipeSignalsEncoder)
        return 1;
    message->m_state = kRecipeTransferState;
    return setupRecipeSignalsEncoder->Read(message, this) ? 1 : 0;
}
