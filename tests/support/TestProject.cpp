/*
 * Sets up what a project needs in a test: a terminal model, a driver folder with one driver
 * library in it, and the registry value that names the folder. The environment's constructor
 * resets the model's static switches, registers the model class and installs the driver;
 * NewProject then builds projects on top of that. Switches are therefore set after the environment
 * exists, and those for display and symbol encoder before the terminal object is made, because its
 * constructor reads them.
 */
#include "tests/support/TestProject.h"

#include "tests/support/ContentTerminal.h"

#include "drivers/DriverManager.h"
#include "platform/base/Registry.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "terminals/Hardware.h"
#include "terminals/TerminalRegistry.h"
#include "tests/support/TestDriver.h"

#include <gtest/gtest.h>

#include <stdlib.h>

namespace fs = std::filesystem;

ProjectTestTerminal::ProjectTestTerminal(int id)
{
    modelId = id;
    // The base family's block and key-field encoders (empty records).
    ContentTerminal::RegisterEncoders();
    // Only class names are stored here; an encoder object is made later, when its slot is first
    // asked for.
    SetEncoderClass(ENC_Block, "TOBlock");
    SetEncoderClass(ENC_GraphicBlock, "TOGraphicBlock");
    SetEncoderClass(ENC_TextBlock, "TOTextBlock");
    SetEncoderClass(ENC_SystemBlock, "TOSystemBlock");
    SetEncoderClass(ENC_KeyField, "TestKeyField");
    // The base encoders of the text-block objects.
    SetEncoderClass(ENC_TxAnaNumeric, "TOTxAnaNumeric");
    SetEncoderClass(ENC_TxAnaBar, "TOTxAnaBar");
    SetEncoderClass(ENC_TxDateTime, "TOTxDateTime");
    SetEncoderClass(ENC_TxDigText, "TOTxDigText");
    SetEncoderClass(ENC_TxJump, "TOTxJump");
    SetEncoderClass(ENC_TxLibText, "TOTxLibText");
    SetEncoderClass(ENC_TxMultipleChoice, "TOTxMultipleChoice");
    SetEncoderClass(ENC_TxStaticChar, "TOTxStaticChar");
    SetEncoderClass(ENC_TxText, "TOTxText");
    // The call is skipped rather than made with null, since even a null name would make
    // HasEncoderClass report the slot as set.
    if (symbolEncoder)
        SetEncoderClass(ENC_Symbol, symbolEncoder);
    // The terminal owns the display. displayColors reaches the graphic display only; the text
    // display is made with a fixed 2.
    if (graphicDisplay)
        SetDisplay(new TDisplay(TDisplay::TYPE_GRAPHIC, 40, 16, 0, 320, 240, displayColors, 0, 0));
    else
        SetDisplay(new TDisplay(TDisplay::TYPE_TEXT, 40, 8, 0, 240, 64, 2, 0, 0));
}

int ProjectTestTerminal::GetDefaultDriver(CString& file, CString& title, CString& family) const
{
    // The file name has no extension and matches the copy the environment installs. TS-3 differs
    // from the TS-1 and TS-2 of NewProject, so a test can tell a default driver from a chosen one.
    file = "testdrv";
    title = "Test Serial";
    family = "TS-3";
    return 1;
}

TestProjectEnvironment::TestProjectEnvironment()
{
    // The switches are static and outlive a test, so each environment puts them back to their
    // initial values.
    ProjectTestTerminal::secondController = 1;
    ProjectTestTerminal::graphicDisplay = 0;
    ProjectTestTerminal::displayColors = 16;
    ProjectTestTerminal::colorTerminal = 0;
    ProjectTestTerminal::symbolEncoder = nullptr;
    ProjectTestTerminal::builtInDriver = 0;
    ProjectTestTerminal::driverDownload = 1;
    ProjectTestTerminal::refusedDatatypes = 0;
    ProjectTestTerminal::acceptsStoredDriver = 1;
    ProjectTestTerminal::ownIOForm = 0;
    RegisterTestTerminalClass<ProjectTestTerminal>();
    // mkdtemp writes the final name over the X characters, so the path must be in a buffer that
    // can be changed.
    std::string tmpl = (fs::temp_directory_path() / "pnf-project-drivers-XXXXXX").string();
    if (mkdtemp(tmpl.data()))
        dir_ = tmpl;
    // This overload throws on failure, so a missing driver library stops the test here and not at
    // a later lookup.
    fs::copy_file(TestDriverPath(), dir_ / (std::string("testdrv") + kDriverLibraryExtension),
                  fs::copy_options::overwrite_existing);
    CRegKey key;
    key.Create(HKEY_LOCAL_MACHINE, GetDriverKeyPath());
    key.SetStringValue("Dir", dir_.string().c_str());
    // Dropped last, when folder and registry value are both in place, so that the next lookup sees
    // them.
    InvalidateDriverCache();
}

TestProjectEnvironment::~TestProjectEnvironment()
{
    // The current project is a bare pointer to an object the caller of NewProject owns, so it must
    // not stay set past the test.
    SetCurrentProject(nullptr);
    InvalidateDriverCache();
    // With an error code remove_all reports failure without throwing, which a destructor must not
    // do.
    std::error_code ec;
    fs::remove_all(dir_, ec);
}

void TestProjectEnvironment::RemoveDriver()
{
    std::error_code ec;
    fs::remove(dir_ / (std::string("testdrv") + kDriverLibraryExtension), ec);
    InvalidateDriverCache();
}

DriverSelection TestProjectEnvironment::Selection(const char* model)
{
    return DriverSelection("testdrv", "Test Serial", model);
}

std::unique_ptr<DProject> TestProjectEnvironment::NewProject(bool secondDriver)
{
    auto project = std::make_unique<DProject>(kTerminalId, Selection());
    // A failed expectation marks the test as failed but does not stop it, so the project is still
    // returned.
    EXPECT_TRUE(project->IsValidObject());
    if (secondDriver)
        project->SetDriverBySelection(Selection("TS-2"), 2);
    SetCurrentProject(project.get());
    return project;
}
