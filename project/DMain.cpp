#include "project/DMain.h"

#include "docmodel/ObjectTypeTable.h"
#include "drivers/DriverManager.h"
#include "drivers/IONamingDrvInt.h"
#include "platform/base/Archive.h"
#include "platform/base/ProcessState.h"
#include "project/DProject.h"
#include "project/Globals.h"
#include "terminals/Hardware.h"
#include "terminals/Terminal.h"

namespace {

DMain* g_main = nullptr;
DProject* g_project = nullptr;
PLCDriver* g_conversionDriver = nullptr;

void resetAccessors()
{
    g_main = nullptr;
    g_project = nullptr;
    g_conversionDriver = nullptr;
}

const bool registered = RegisterStateReset("project.CurrentProject", resetAccessors);

TDisplay* currentDisplay()
{
    Terminal* terminal = GetTerminal();
    return terminal ? terminal->GetDisplay() : nullptr;
}

} // namespace

IMPLEMENT_SERIAL(DMain, DContainer, 0)
REGISTER_OBJECT_FACTORY(DMain, 1);

DMain::DMain() { SetStatus(GetStatus() | STATUS_VALID); }

DMain::~DMain()
{
    if (g_main == this)
        g_main = nullptr;
}

int DMain::Adopt(DProject* project)
{
    if (!project->IsValidObject()) {
        delete project;
        return 0;
    }
    SetCurrentProject(project);
    project->CreateContents(0);
    AddTail(project);
    return 1;
}

int DMain::NewProject() { return Adopt(new DProject); }

int DMain::NewProjectFor(int terminalId, const DriverSelection& selection)
{
    return Adopt(new DProject(terminalId, selection));
}

DMain* GetMain() { return g_main; }

void SetMain(DMain* main) { g_main = main; }

DProject* GetProject()
{
    (void)registered;
    return g_project;
}

DProject* SetCurrentProject(DProject* project)
{
    DProject* previous = g_project;
    g_project = project;
    // The current terminal is the current project's; the driver scan asks
    // for it when it is given no model.
    if (project) {
        SetCurrentTerminal(project->GetTerminal());
        SetCurrentTerminalLookup([] { return GetTerminal(); });
    } else if (previous)
        SetCurrentTerminal(nullptr);
    return previous;
}

DBlockContainer* GetBlockContainer()
{
    DProject* project = GetProject();
    return project ? project->GetBlockContainer() : nullptr;
}

PLCDriver* GetDriver(int slot)
{
    DProject* project = GetProject();
    if (!project)
        return nullptr;
    PLCDriver* driver = project->GetDriver(slot);
    if (!driver && slot == 2 && project->IsReceiving())
        driver = project->GetDriver(1);
    return driver;
}

DDriverConfig* GetDriverConfig(int slot)
{
    DProject* project = GetProject();
    return project ? project->GetDriverConfig(slot) : nullptr;
}

IONamingDrvInt* GetIONaming(int slot)
{
    DProject* project = GetProject();
    return project ? project->GetIONaming(slot) : nullptr;
}

DTextLibrary* GetTextLibrary()
{
    DProject* project = GetProject();
    return project ? project->GetTextLibrary() : nullptr;
}

int GetDisplayWidth()
{
    TDisplay* display = currentDisplay();
    return display ? display->GetWidth() : 1;
}

int GetDisplayHeight()
{
    TDisplay* display = currentDisplay();
    return display ? display->GetHeight() : 1;
}

int GetScreenWidth() { return GetDisplayWidth(); }

int GetScreenHeight() { return GetDisplayHeight(); }

int GetDisplayGrayFlag()
{
    TDisplay* display = currentDisplay();
    return display ? display->GetSecondFlag() : 0;
}

PLCDriver* GetConversionDriver() { return g_conversionDriver; }

PLCDriver* SetConversionDriver(PLCDriver* driver)
{
    g_conversionDriver = driver;
    return driver;
}
