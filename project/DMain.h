#pragma once
// The document root of a program run, and the global accessors of the
// current project and what hangs under it. The accessors never create
// anything: a missing project or part gives null (the display sizes give 1).

#include "docmodel/DContainer.h"
#include "docmodel/DocPrintOptions.h"
#include "docmodel/ObjectKinds.h"
#include "project/DZPPort.h"

class DBlockContainer;
class DSetup;
class DDriverConfig;
class DriverSelection;
class DProject;
class DTextLibrary;
class IONamingDrvInt;
class PLCDriver;

// The root document object: the default folder of project files and the
// projects made current through it (as its children).
class DMain : public DContainer {
    DECLARE_SERIAL(DMain)
public:
    DMain();
    ~DMain() override;

    int GetTypeId() const override { return kKindMain; }
    DBase* CreateSameType() const override { return new DMain; }
    // Only projects.
    int AcceptsType(int kind) const override { return kind == kKindProject ? 1 : 0; }

    // A project with the registry defaults (or for a chosen model and
    // driver) becomes the current project and the last child; 0 when it
    // is not valid (it is then discarded).
    int NewProject();
    int NewProjectFor(int terminalId, const DriverSelection& selection);

    const CString& GetProjectFolder() const { return m_projectFolder; }
    void SetProjectFolder(const char* folder) { m_projectFolder = folder ? folder : ""; }

    // The program's transfer-port settings.
    DZPPort& GetTransferPort() { return m_port; }

    // What the printed documentation holds: cleared, then read from the
    // settings store when the root is made.
    DocPrintOptions& GetPrintOptions() { return m_printOptions; }

private:
    int Adopt(DProject* project);

    CString m_projectFolder;
    DZPPort m_port;
    DocPrintOptions m_printOptions;
};

// The application's root object; null before it has one.
DMain* GetMain();
// The application installs its root object here (null at shut-down).
void SetMain(DMain* main);

// The current project; null when there is none.
DProject* GetProject();
// Makes a project current (null: none) and answers the previous one; used
// to make a project current for a load, a save, a receive or a comparison.
DProject* SetCurrentProject(DProject* project);

// The current project's block list; null without a project.
DBlockContainer* GetBlockContainer();
// The current project's terminal setup; null without a project or setup.
DSetup* GetSetup();

// The current project's controller driver of slot 1, 2 or 8; null for any
// other slot. While the project is received from a terminal, slot 2 falls
// back to the driver of slot 1 when the project has no second driver.
PLCDriver* GetDriver(int slot);
DDriverConfig* GetDriverConfig(int slot);
IONamingDrvInt* GetIONaming(int slot);
DTextLibrary* GetTextLibrary();

// Pixel size of the current terminal's display; 1 without a terminal.
int GetDisplayWidth();
int GetDisplayHeight();
int GetScreenWidth();
int GetScreenHeight();
// The display's grey-as-checkerboard flag; 0 without a terminal.
int GetDisplayGrayFlag();

// The driver whose notation the I/O addresses are in while the project
// changes terminal or driver; null otherwise. The setter answers its
// argument.
PLCDriver* GetConversionDriver();
PLCDriver* SetConversionDriver(PLCDriver* driver);
