// The whole project file load, as the document opens a file: a default
// project of a real terminal model reads the file, finding the test driver
// in the driver folder of the settings; a file that loads is saved again.

#include "drivers/DriverManager.h"
#include "fuzz/FuzzSupport.h"
#include "platform/base/Exceptions.h"
#include "platform/base/Registry.h"
#include "project/DMain.h"
#include "project/DProject.h"

#include <filesystem>
#include <memory>
#include <string>

#include <dlfcn.h>

namespace {

void installTestDriver()
{
    static const bool installed = [] {
        const std::filesystem::path dir = FuzzFolder() + "/drivers";
        std::filesystem::create_directories(dir);
        const std::filesystem::path library = dir / (std::string("testdrv") + kDriverLibraryExtension);
        std::filesystem::copy_file(PNF_FUZZ_TESTDRIVER, library, std::filesystem::copy_options::overwrite_existing);
        // Loaded for good: the fuzzing engine counts the coverage of a
        // library in its memory, which must not go away when a project
        // closes its driver.
        dlopen(library.c_str(), RTLD_NOW | RTLD_NODELETE);
        CRegKey key;
        key.Create(HKEY_LOCAL_MACHINE, GetDriverKeyPath());
        key.SetStringValue("Dir", dir.c_str());
        InvalidateDriverCache();
        return true;
    }();
    (void)installed;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSetUp();
    installTestDriver();
    const std::string path = FuzzWriteFile("project.zpa", data, size);
    try {
        auto project = std::make_unique<DProject>();
        project->CreateContents(0);
        if (project->LoadFromFile(path.c_str()) == 1)
            project->SaveToFile((FuzzFolder() + "/saved.zpa").c_str());
    } catch (const CException&) {
        // A refusal by exception is a clear error.
    }
    SetCurrentProject(nullptr);
    return 0;
}
