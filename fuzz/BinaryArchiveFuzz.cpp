// The binary archive with object references: one object graph read from the
// input (any serializable class, shared references, nested containers and
// dynamics), then freed; a refusal is an archive exception.

#include "docmodel/DBase.h"
#include "fuzz/FuzzSupport.h"
#include "platform/base/Archive.h"
#include "platform/base/Exceptions.h"
#include "platform/base/File.h"

#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSetUp();
    CMemFile file(data, size);
    try {
        CArchive ar(&file, CArchive::load);
        std::unique_ptr<CObject> object(ar.ReadObject(nullptr));
        if (object) {
            // What was read must survive being written again.
            CMemFile out;
            CArchive back(&out, CArchive::store);
            back.WriteObject(object.get());
            back.Close();
        }
    } catch (const CException&) {
    }
    return 0;
}
