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

// Accepts a null block and answers false, so the fills below may dereference the block once this
// test has passed.
bool isBlock(const DBlock* block, int number) { return block && int(block->GetNo()) == number; }

// The block of the system monitor on the graphic models.
constexpr int kSystemMonitorBlockNo = 992;

} // namespace

// ----- the K300 branch: labels and keys, no objects

int VOXK300_100::FillAlarmBlockDefaults(DBlock* block)
{
    // The alarm block number comes from the model and is not a constant, so the same fill works
    // for a class that answers another number.
    if (!isBlock(block, GetAlarmBlockNo()))
        return 0;
    // The five labels follow the actions of keys 3 to 7 in order: "ACK" goes with AlarmAck, "-"
    // with ZoomDown, and so on to "EXIT" with Return. Key 2 has no label in this list, so a change
    // to one list needs a matching change in the other.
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
    // The inherited fill checks the block and sets up the labels and keys first; the lines below
    // only alter its result and would be overwritten if they ran before it.
    if (!VOXK300_100::FillAlarmBlockDefaults(block))
        return 0;
    // The label and the action of key 4 change together: it zoomed down and now shows the alarm
    // information. Key 3 still acknowledges and key 5 still zooms up.
    block->GetKeyField()->m_Lower[2] = "INFO";
    if (DKey* key = block->GetLocalKeys()->FindKey(4))
        key->m_Type.SetValue(KeyAction::AlarmInfo);
    return 1;
}

int TALVEN30_100::FillAlarmBlockDefaults(DBlock* block)
{
    if (!isBlock(block, GetAlarmBlockNo()))
        return 0;
    // Differs from the K300 1.00 layout only in key 3, which has the label "INFO" and the action
    // AlarmInfo; no key of this set acknowledges an alarm.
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
    // The same actions in the same order as VOXK300_110 ends up with, but on keys 10 to 15 in
    // place of 2 to 7. Both acknowledge and information have a key, and none zooms down.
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
    // The text terminals check the alarm block number as the graphic models do, but through a fill
    // method of their own; only the shared step after the check differs from class to class.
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
    // VOXK150_400 uses the same shared step with 3 as its last argument, so a change in that step
    // affects both models.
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

// ----- the K700 line: the objects around the alarm list and the monitor

int VOXK700_100::FillAlarmBlockDefaults(DBlock* block)
{
    if (!isBlock(block, GetAlarmBlockNo()))
        return 0;
    // VOXK700_200 runs the same step with false as the last argument, and the K710 pair below
    // follows the same pattern with its own step. The model is passed along because the step works
    // for several classes.
    FillK700AlarmBlock(*this, *block, true);
    return 1;
}

int VOXK700_200::FillAlarmBlockDefaults(DBlock* block)
{
    if (!isBlock(block, GetAlarmBlockNo()))
        return 0;
    FillK700AlarmBlock(*this, *block, false);
    return 1;
}

int VOXK700_400::FillGraphicSystemBlockDefaults(DBlock* block)
{
    // The monitor block has a fixed number here, unlike the alarm block, whose number each model
    // answers through GetAlarmBlockNo.
    if (!isBlock(block, kSystemMonitorBlockNo))
        return 0;
    // VOXK900_100 shares this step and passes 6 and 7 instead of 4 and 5.
    FillKeyBoxSystemMonitorBlock(*this, *block, 4, 5);
    return 1;
}

int VOXK710_110::FillAlarmBlockDefaults(DBlock* block)
{
    if (!isBlock(block, GetAlarmBlockNo()))
        return 0;
    FillK710AlarmBlock(*this, *block, true);
    return 1;
}

int VOXK710_200::FillAlarmBlockDefaults(DBlock* block)
{
    if (!isBlock(block, GetAlarmBlockNo()))
        return 0;
    FillK710AlarmBlock(*this, *block, false);
    return 1;
}

int VOXK710_400::FillGraphicSystemBlockDefaults(DBlock* block)
{
    if (!isBlock(block, kSystemMonitorBlockNo))
        return 0;
    FillK710SystemMonitorBlock(*this, *block);
    return 1;
}

int VOXK710_610::FillGraphicSystemBlockDefaults(DBlock* block)
{
    // The inherited fill also does the check of the block: when it answers 0, the block may be
    // null or another one and must not be touched. The page-down step has to follow, as it works
    // on the keys of the filled block.
    if (!VOXK710_600::FillGraphicSystemBlockDefaults(block))
        return 0;
    LimitPageDownKeys(*this, *block);
    return 1;
}

int VOXK900_100::FillAlarmBlockDefaults(DBlock* block)
{
    // This class has both an alarm and a monitor fill. Each checks the block number for itself, so
    // a caller can offer the same block to both and the one that does not fit answers 0.
    if (!isBlock(block, GetAlarmBlockNo()))
        return 0;
    FillKeyBoxAlarmBlock(*this, *block);
    return 1;
}

int VOXK900_100::FillGraphicSystemBlockDefaults(DBlock* block)
{
    if (!isBlock(block, kSystemMonitorBlockNo))
        return 0;
    FillKeyBoxSystemMonitorBlock(*this, *block, 6, 7);
    return 1;
}

int VOXK910_400::FillAlarmBlockDefaults(DBlock* block)
{
    if (!isBlock(block, GetAlarmBlockNo()))
        return 0;
    // The K910 has its own steps for both blocks and does not use the key-box steps of the K900.
    FillK910AlarmBlock(*this, *block);
    return 1;
}

int VOXK910_400::FillGraphicSystemBlockDefaults(DBlock* block)
{
    if (!isBlock(block, kSystemMonitorBlockNo))
        return 0;
    FillK910SystemMonitorBlock(*this, *block);
    return 1;
}

int VOXK610_600::FillAlarmBlockDefaults(DBlock* block)
{
    if (!isBlock(block, GetAlarmBlockNo()))
        return 0;
    // The touch colour is read from the model at the time of the fill and handed to the step, so a
    // class that answers another colour can reuse this method. The monitor fill below does the
    // same.
    FillTouchAlarmBlock(*this, *block, GetTouchColor());
    return 1;
}

int VOXK610_600::FillGraphicSystemBlockDefaults(DBlock* block)
{
    if (!isBlock(block, kSystemMonitorBlockNo))
        return 0;
    FillTouchSystemMonitorBlock(*this, *block, GetTouchColor());
    return 1;
}
