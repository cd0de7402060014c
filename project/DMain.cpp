/*
 * Holds the root of the document and the global accessors through which other code reaches the
 * current project. A new project passes through Adopt, which makes it current, fills it and
 * appends it to the root. SetCurrentProject keeps the document context and the current terminal in
 * step with that choice. The getters look the project up at each call, so their results change
 * with it and fall back to a neutral value when there is none.
 */
#include "project/DMain.h"

#include "docmodel/DocumentContext.h"
#include "docmodel/ObjectKinds.h"
#include "docmodel/ObjectTypeTable.h"
#include "drivers/DriverManager.h"
#include "drivers/IONamingDrvInt.h"
#include "drivers/PLCDriver.h"
#include "drivers/TSNPStation.h"
#include "platform/base/Archive.h"
#include "platform/base/ProcessState.h"
#include "project/DProject.h"
#include "project/DSetupExpansionPorts.h"
#include "project/DSetupNetServices.h"
#include "project/Globals.h"
#include "render/DibUtilities.h"
#include "terminals/Hardware.h"
#include "terminals/ModelRules.h"
#include "terminals/Terminal.h"

namespace {

DMain* g_main = nullptr;

// The reset only forgets the pointer; it does not delete the object.
REGISTER_STATE_RESET("project.Main", [] { g_main = nullptr; });

TDisplay* currentDisplay()
{
    Terminal* terminal = GetTerminal();
    return terminal ? terminal->GetDisplay() : nullptr;
}

} // namespace

IMPLEMENT_SERIAL(DMain, DContainer, 0)
REGISTER_OBJECT_FACTORY(DMain, kKindMain);

// The options are cleared first, so the registry settings are loaded over a known state. The
// constructor does not register the object; that takes a call of SetMain.
DMain::DMain()
{
    SetStatus(GetStatus() | STATUS_VALID);
    m_printOptions.Clear();
    m_printOptions.LoadFromRegistry();
}

DMain::~DMain()
{
    // Destroying a DMain that is not the registered one must leave the registered one in place.
    if (g_main == this)
        g_main = nullptr;
}

// Takes over the project: an invalid one is deleted and 0 returned, so the caller must not use its
// pointer afterwards.
int DMain::Adopt(DProject* project)
{
    if (!project->IsValidObject()) {
        delete project;
        return 0;
    }
    // Made current before its contents are created, so objects built there that ask for the
    // current project or terminal find this one.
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

// The current project and the conversion driver are held by the document
// layer as the interfaces it sees; every project and driver there is a
// DProject and a PLCDriver, set through these accessors.

DProject* GetProject() { return static_cast<DProject*>(GetCurrentDocProject()); }

// Returns the project that was current, which is not deleted here. With null the terminal is
// cleared only if there was a previous project.
DProject* SetCurrentProject(DProject* project)
{
    DProject* previous = static_cast<DProject*>(SetCurrentDocProject(project));
    // The document objects ask the current project for its text index and
    // its dynamics numbers.
    DocumentContext* context = GetDocumentContext();
    // When the project is cleared, the context is dropped only if it is still the old project; one
    // set from elsewhere stays.
    if (project)
        SetDocumentContext(project);
    else if (previous && context == static_cast<DocumentContext*>(previous))
        SetDocumentContext(nullptr);
    // The current terminal is the current project's; the driver scan asks
    // for it when it is given no model.
    if (project) {
        SetTSNPSettings(GetProjectTSNPSettings());
        SetExpansionCardSource(&ReadProjectExpansionCards);
        SetCurrentTerminal(project->GetTerminal());
        // The lookup asks for the terminal when it is called, whereas the line before passes on
        // the one the project has now.
        SetCurrentTerminalLookup([] { return GetTerminal(); });
    } else if (previous)
        SetCurrentTerminal(nullptr);
    return previous;
}

DSetup* GetSetup()
{
    DProject* project = GetProject();
    return project ? project->GetSetup() : nullptr;
}

DBlockContainer* GetBlockContainer()
{
    DProject* project = GetProject();
    return project ? project->GetBlockContainer() : nullptr;
}

PLCDriver* GetDriver(int slot)
{
    DProject* project = GetProject();
    return project ? project->GetAddressDriver(slot) : nullptr;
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

// Without a display the size is 1 rather than 0, so a caller dividing by it does not meet a zero
// from this fallback.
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

PLCDriver* GetConversionDriver() { return static_cast<PLCDriver*>(GetConversionDocDriver()); }

// Returns the driver just set, not the earlier one as SetCurrentProject does, so a caller who
// wants to restore it must fetch it first.
PLCDriver* SetConversionDriver(PLCDriver* driver)
{
    SetConversionDocDriver(driver);
    return driver;
}
