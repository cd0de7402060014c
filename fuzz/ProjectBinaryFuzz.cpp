// The project's binary form, as the document reads it: the archive makes a
// default project of the class "DProject" and the project reads its fields,
// makes its terminal and drivers (the test driver is in the driver folder)
// and reads its parts. A form that reads is written again.

#include "fuzz/FuzzLink.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/FuzzTestDriver.h"
#include "platform/base/Archive.h"
#include "platform/base/Exceptions.h"
#include "platform/base/File.h"
#include "project/DMain.h"
#include "project/DProject.h"

#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSetUp();
    InstallFuzzTestDriver(PNF_FUZZ_TESTDRIVER);
    InstallFuzzLink();
    CMemFile file(data, size);
    try {
        CArchive ar(&file, CArchive::load);
        std::unique_ptr<DProject> project(static_cast<DProject*>(ar.ReadObject(RUNTIME_CLASS(DProject))));
        if (project) {
            CMemFile out;
            CArchive back(&out, CArchive::store);
            back.WriteObject(project.get());
            back.Close();
        }
    } catch (const CException&) {
        // A refusal by exception is a clear error.
    }
    SetCurrentProject(nullptr);
    return 0;
}
