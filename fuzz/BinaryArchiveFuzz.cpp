// The binary archive with object references: one object graph read from the
// input (any serializable class, shared references, nested containers and
// dynamics) with a current project of a real model, sized as a paste sizes
// what it read, then freed; a refusal is an archive exception.

#include "docmodel/DBase.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/FuzzTerminal.h"
#include "fuzz/FuzzTestDriver.h"
#include "platform/base/Archive.h"
#include "platform/base/Exceptions.h"
#include "platform/base/File.h"

#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSetUp();
    InstallFuzzTestDriver(PNF_FUZZ_TESTDRIVER);
    CMemFile file(data, size);
    try {
        std::unique_ptr<DProject> project = MakeFuzzProject(5); // a K700, whose encoders size every graphic kind
        CArchive ar(&file, CArchive::load);
        std::unique_ptr<CObject> object(ar.ReadObject(nullptr));
        if (auto* read = dynamic_cast<DBase*>(object.get()))
            read->ComputeSize();
        if (object) {
            // What was read must survive being written again.
            CMemFile out;
            CArchive back(&out, CArchive::store);
            back.WriteObject(object.get());
            back.Close();
        }
    } catch (const CException&) {
    }
    SetCurrentProject(nullptr);
    return 0;
}
