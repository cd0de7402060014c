/*
 * Runs the driver's dialog against the slot's stored configuration and marks the document modified
 * only when the two differ afterwards.
 */
#include "ui/setup/DriverPortType.h"

#include "docmodel/ErrorRecord.h"
#include "drivers/DDriverConfig.h"
#include "drivers/PLCDriver.h"
#include "platform/base/ResourceStrings.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/Globals.h"
#include "strings/ports.h"

#include <cstdint>

bool SelectDriverPortType(int slot)
{
    DProject* project = GetProject();
    PLCDriver* driver = project ? project->GetDriver(slot) : nullptr;
    DDriverConfig* config = project ? project->GetDriverConfig(slot) : nullptr;
    if (!driver || !config)
        return false;
    // Copied before the dialog runs, because LoadFromDriver overwrites config and the comparison
    // needs the earlier state.
    DDriverConfig before(*config, config->GetDriverIndex());
    // The port kinds the driver may choose from: none, RS232 and RS422.
    const uint16_t ids[3] = {0, 1, 2};
    const CString none = LoadResString(IDS_PORT_TYPE_NONE);
    const char* const texts[3] = {none.c_str(), "RS232", "RS422"};
    const int answer = driver->Configure(3, ids, texts);
    // Only the low 16 bits carry the answer; zero there leaves config untouched.
    if ((answer & 0xFFFF) == 0)
        return false;
    config->LoadFromDriver(driver);
    // Confirming without a change must not mark the document modified.
    if (config->IsEqual(&before))
        return false;
    SetDocModified(1);
    return true;
}
