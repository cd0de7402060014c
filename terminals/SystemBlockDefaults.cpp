#include "terminals/SystemBlockDefaults.h"

#include "platform/base/ResourceStrings.h"
#include "project/DBlock.h"
#include "project/DKey.h"
#include "project/DKeyContainer.h"
#include "screenobjects/DKeyField.h"
#include "strings/content.h"

namespace SystemBlockDefaults {

namespace {

// The title of the small text models' alarm block is not translated.
const char* const kFixedAlarmTitle = "Alarms";

void SetOneLineKeyField(DBlock& block, const char* title)
{
    block.m_Name.FromString(title);
    if (DKeyField* field = block.GetKeyField())
        field->m_Size.SetValue(1ul);
}

} // namespace

void RemoveKey(DBlock& block, int key)
{
    if (DKeyContainer* keys = block.GetLocalKeys())
        while (keys->RemoveByNumber(key)) {
        }
}

void AssignKey(DBlock& block, int key, int action)
{
    RemoveKey(block, key);
    if (DKeyContainer* keys = block.GetLocalKeys())
        if (DKey* k = keys->FindOrCreate(key))
            k->m_Type.SetValue(action);
}

void AssignKeys(DBlock& block, std::initializer_list<KeyAssignment> keys)
{
    for (const KeyAssignment& k : keys)
        AssignKey(block, k.key, k.action);
}

void FillKeyFieldAlarmBlock(DBlock& block, const char* const (&labels)[5], std::initializer_list<KeyAssignment> keys)
{
    SetOneLineKeyField(block, LoadResString(IDS_ALARMS));
    if (DKeyField* field = block.GetKeyField()) {
        for (int i = 0; i <= 5; ++i)
            field->m_Upper[i] = "";
        field->m_Lower[0] = "";
        for (int i = 0; i < 5; ++i)
            field->m_Lower[i + 1] = labels[i];
    }
    AssignKeys(block, keys);
}

void FillSmallAlarmBlock(DBlock& block, int firstKey)
{
    SetOneLineKeyField(block, kFixedAlarmTitle);
    if (DKeyField* field = block.GetKeyField()) {
        field->m_Lower[1] = "ACK";
        field->m_Lower[2] = "INFO";
        field->m_Lower[3] = "EXIT";
    }
    AssignKeys(block,
               {{firstKey, KeyAction::AlarmAck}, {firstKey + 1, KeyAction::Info}, {firstKey + 2, KeyAction::Return}});
}

void FillK200AlarmBlock(DBlock& block)
{
    SetOneLineKeyField(block, kFixedAlarmTitle);
    if (DKeyField* field = block.GetKeyField()) {
        const char* const labels[] = {"ACK", "TIME", "EXIT"};
        for (int i = 0; i < 3; ++i) {
            field->m_Upper[i] = "";
            field->m_Lower[i] = labels[i];
        }
    }
    AssignKeys(block, {{2, KeyAction::AlarmAck}, {3, KeyAction::Info}, {4, KeyAction::Return}});
}

void FillTalven20AlarmBlock(DBlock& block)
{
    SetOneLineKeyField(block, kFixedAlarmTitle);
    if (DKeyField* field = block.GetKeyField()) {
        field->m_Upper[1] = "";
        field->m_Upper[2] = "";
        field->m_Lower[1] = "TIME";
        field->m_Lower[2] = "EXIT";
    }
    RemoveKey(block, 2);
    AssignKeys(block, {{3, KeyAction::Info}, {4, KeyAction::Return}});
}

} // namespace SystemBlockDefaults
