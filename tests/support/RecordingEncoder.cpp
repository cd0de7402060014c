/*
 * Answers encoder calls from a script shared with the test, and logs reads, writes and size
 * queries there in call order. GiveRecordingEncoder makes the script, registers a factory that
 * captures it and points the terminal's slot at that factory by name, so encoders the factory
 * creates all use the one script the test holds.
 */
#include "tests/support/RecordingEncoder.h"

#include "docmodel/DBase.h"
#include "terminals/EncoderFactory.h"
#include "tests/support/TestTerminal.h"
#include "transfer/TransferMessage.h"

#include <string>

int RecordingEncoder::Write(TransferMessage* message, DBase* object)
{
    m_script->calls.push_back("Write " + std::to_string(object->GetTypeId()) + " " +
                              std::to_string(object->m_ObjectId.GetValue()));
    if (message) {
        message->WriteInt(object->GetTypeId());
        message->WriteUInt(unsigned(object->m_ObjectId.GetValue()));
    }
    return m_script->writeResult;
}

int RecordingEncoder::Read(TransferMessage*, DBase* object)
{
    m_script->calls.push_back("Read " + std::to_string(object->GetTypeId()));
    return m_script->readResult;
}

int RecordingEncoder::IsFieldApplicable(const DDataField* field)
{
    // A null field answers 0, as does a listed keyword; these queries leave no entry in calls.
    return field && m_script->unsupportedFields.count(field->GetKeyword()) == 0 ? 1 : 0;
}

int RecordingEncoder::GetSize(const DBase* object)
{
    m_script->calls.push_back("Size " + std::to_string(object->GetTypeId()));
    return m_script->size;
}

std::shared_ptr<EncoderScript> GiveRecordingEncoder(TestTerminal& terminal, Terminal::EncoderSlot slot)
{
    auto script = std::make_shared<EncoderScript>();
    // The script's address keeps two calls for the same slot from sharing a factory name.
    const std::string name = "RecordingEncoder#" + std::to_string(int(slot)) + "#" +
                             std::to_string(reinterpret_cast<uintptr_t>(script.get()));
    RegisterEncoderFactory(name.c_str(), [script](Terminal* t) -> TObject* { return new RecordingEncoder(t, script); });
    terminal.SetEncoderClass(slot, name.c_str());
    return script;
}
