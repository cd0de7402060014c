// The default contents that each model class gives its new system blocks
// (the steps are in SystemBlockDefaults.cpp). A fill answers 0 and leaves
// the block alone when the block is not the one the fill is for.

#include "project/DBlock.h"
#include "project/DKey.h"
#include "project/DKeyContainer.h"
#include "screenobjects/DKeyField.h"
#include "terminals/K300BranchModels.h"
#include "terminals/K700BranchModels.h"
#include "terminals/SystemBlockDefaults.h"

using namespace SystemBlockDefaults;

namespace {

bool isBlock(const DBlock* block, int number) { return block && int(block->GetNo()) == number; }

} // namespace

// ----- the K300 branch: labels and keys, no objects

int VOXK300_100::FillAlarmBlockDefaults(DBlock* block)
{
    if (!isBlock(block, GetAlarmBlockNo()))
        return 0;
    FillKeyFieldAlarmBlock(*block, {"ACK", "-", "+", "TIME", "EXIT"},
                           {{2, KeyAction::List},
                            {3, KeyAction::AlarmAck},
                            {4, KeyAction::ZoomDown},
                            {5, KeyAction::ZoomUp},
                            {6, KeyAction::Info},
                            {7, KeyAction::Return}});
    return 1;
}

int VOXK300_110::FillAlarmBlockDefaults(DBlock* block)
{
    if (!VOXK300_100::FillAlarmBlockDefaults(block))
        return 0;
    block->GetKeyField()->m_Lower[2] = "INFO";
    if (DKey* key = block->GetLocalKeys()->FindKey(4))
        key->m_Type.SetValue(KeyAction::AlarmInfo);
    return 1;
}

int TALVEN30_100::FillAlarmBlockDefaults(DBlock* block)
{
    if (!isBlock(block, GetAlarmBlockNo()))
        return 0;
    FillKeyFieldAlarmBlock(*block, {"INFO", "-", "+", "TIME", "EXIT"},
                           {{2, KeyAction::List},
                            {3, KeyAction::AlarmInfo},
                            {4, KeyAction::ZoomDown},
                            {5, KeyAction::ZoomUp},
                            {6, KeyAction::Info},
                            {7, KeyAction::Return}});
    return 1;
}

int VOXK600_400::FillAlarmBlockDefaults(DBlock* block)
{
    if (!isBlock(block, GetAlarmBlockNo()))
        return 0;
    FillKeyFieldAlarmBlock(*block, {"ACK", "INFO", "+", "TIME", "EXIT"},
                           {{10, KeyAction::List},
                            {11, KeyAction::AlarmAck},
                            {12, KeyAction::AlarmInfo},
                            {13, KeyAction::ZoomUp},
                            {14, KeyAction::Info},
                            {15, KeyAction::Return}});
    return 1;
}

// ----- the text terminals' alarm system block

int VOXK200_100::FillTextSystemBlockDefaults(DBlock* block)
{
    if (!isBlock(block, GetAlarmBlockNo()))
        return 0;
    FillK200AlarmBlock(*block);
    return 1;
}

int TALVEN20_100::FillTextSystemBlockDefaults(DBlock* block)
{
    if (!isBlock(block, GetAlarmBlockNo()))
        return 0;
    FillTalven20AlarmBlock(*block);
    return 1;
}

int VOXK100_400::FillTextSystemBlockDefaults(DBlock* block)
{
    if (!isBlock(block, GetAlarmBlockNo()))
        return 0;
    FillSmallAlarmBlock(*block, 2);
    return 1;
}

int VOXK150_400::FillTextSystemBlockDefaults(DBlock* block)
{
    if (!isBlock(block, GetAlarmBlockNo()))
        return 0;
    FillSmallAlarmBlock(*block, 3);
    return 1;
}
