/*
 * Lets the user pick a driver for one controller and carries the change through the project. Both
 * selections are read, one is replaced from the dialog, and the pair is installed together. The
 * order then matters: addresses are converted while the previous driver is open, the second driver
 * is checked against the new first one, and the port defaults and configuration are reset last,
 * from whatever driver is then installed.
 */
#include "ui/setup/ControllerDriverChoice.h"

#include "docmodel/ErrorRecord.h"
#include "drivers/DDriverConfig.h"
#include "drivers/DriverManager.h"
#include "drivers/DriverSelection.h"
#include "drivers/PLCDriver.h"
#include "platform/base/Exceptions.h"
#include "platform/base/MessageBox.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/DSetup.h"
#include "terminals/Terminal.h"
#include "terminals/TerminalRegistry.h"
#include "ui/setup/CDiaSelectPLC.h"
#include "ui/shell/ViewManager.h"

#include "strings/setupoptions.h"

#include <cstdint>
#include <memory>

namespace {

int ControllerDriverInstall(DProject* project, int terminalId, const DriverSelection& first,
                            const DriverSelection& second)
{
    // A CUserException becomes 0, so the caller has a single failure result to test.
    try {
        return project->SetTerminalAndDrivers(terminalId, first, second);
    } catch (CUserException&) {
        return 0;
    }
}

} // namespace

bool SelectControllerDriver(int controller)
{
    DProject* project = GetProject();
    if (!project || (controller != 1 && controller != 2))
        return false;
    int terminalId = 0, ignored = 0;
    DriverSelection selections[2];
    project->GetDriverSelection(terminalId, selections[0], 1);
    project->GetDriverSelection(ignored, selections[1], 2);
    // Kept because the chosen slot is overwritten below, while the comparison and the address
    // conversion still need the old selection.
    const DriverSelection previous[2] = {selections[0], selections[1]};

    std::unique_ptr<Terminal> terminal = TerminalRegistry::CreateTerminal(terminalId);
    CDiaSelectPLC dialog(terminal.get(), selections[0], selections[1], controller);
    if (dialog.DoModal() != IDOK)
        return false;
    // Controller 1 maps to slot 0 and 2 to slot 1; the other slot is installed again as it was
    // read.
    DriverSelection& chosen = selections[controller - 1];
    chosen = dialog.GetSelection();
    if (chosen == previous[controller - 1])
        return true;

    if (!ControllerDriverInstall(project, terminalId, selections[0], selections[1]))
        return true;
    SetDocModified(1);

    // The addresses were written for the previous driver: it reads them,
    // the new one writes them.
    if (std::unique_ptr<PLCDriver> old = OpenSelectedDriver(previous[controller - 1], terminalId)) {
        // The conversion driver is shared state: it is set only around the validation and the view
        // update, and cleared before old is destroyed at the end of this block.
        SetConversionDriver(old.get());
        project->ValidateIOFields();
        UpdateActiveDocViews(nullptr, HINT_SETUP_CHANGED, nullptr);
        SetConversionDriver(nullptr);
    } else if (!previous[controller - 1].IsEmpty()) {
        AfxMessageBox(IDS_ADDRESSES_NOT_CONVERTED, MB_OK | MB_ICONWARNING);
    }

    // A second controller needs a first driver that serves with one.
    PLCDriver* first = project->GetDriver(1);
    // Only the low 16 bits count, read as signed: 0x10001 passes as 1, 0xFFFF is -1 and fails.
    if (project->GetDriver(2) && (!first || int16_t(first->SupportsTerminal("DRIVER 1") & 0xFFFF) != 1)) {
        ControllerDriverInstall(project, terminalId, selections[0], DriverSelection());
        UpdateActiveDocViews(nullptr, HINT_SETUP_CHANGED, nullptr);
    }

    if (DSetup* setup = project->GetSetup())
        setup->ApplyControllerPortDefaults(controller);
    DDriverConfig* config = project->GetDriverConfig(controller);
    PLCDriver* driver = project->GetDriver(controller);
    if (config && driver)
        config->LoadFromDriver(driver);
    return true;
}
