// The whole project file load, as the document opens a file: a default
// project of a real terminal model reads the file, finding the test driver
// in the driver folder of the settings, and a tag-server link that keeps
// what it is given; a file that loads is saved again.

#include "fuzz/FuzzLink.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/FuzzTestDriver.h"
#include "platform/base/Exceptions.h"
#include "project/DMain.h"
#include "project/DProject.h"

#include <memory>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSetUp();
    InstallFuzzTestDriver(PNF_FUZZ_TESTDRIVER);
    InstallFuzzLink();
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
