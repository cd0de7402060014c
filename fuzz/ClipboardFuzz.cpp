// The object clipboard payload, as a paste reads it: bytes that any program
// may have placed on the clipboard, read with a current project of one of
// the fuzzed models into an empty container of the kind the payload names
// (a block list without its system blocks, as the paste makes it). A
// payload of another model or other controllers is read in their context
// and converted to the project's. A container that was read is sized, its
// symbols go to the project, and it is copied to the clipboard again.

#include "docmodel/DContainer.h"
#include "docmodel/ObjectKinds.h"
#include "docmodel/ObjectTypeTable.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/FuzzTerminal.h"
#include "fuzz/FuzzTestDriver.h"
#include "platform/base/Exceptions.h"
#include "ui/editors/ClipboardPayload.h"

#include <memory>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSetUp();
    InstallFuzzTestDriver(PNF_FUZZ_TESTDRIVER);
    FuzzInput in(data, size);
    const uint8_t model = in.Byte();
    const std::string rest = in.Rest();
    const std::vector<uint8_t> payload(rest.begin(), rest.end());
    try {
        std::unique_ptr<DProject> project = MakeFuzzProject(model);
        if (project && payload.size() >= 2) {
            const int kind = payload[0] | payload[1] << 8;
            std::unique_ptr<DBase> object = CreateObjectByTypeId(kind);
            if (auto* container = dynamic_cast<DContainer*>(object.get())) {
                if (kind == kKindBlockContainer)
                    container->DeleteAll();
                if (ReadClipboardPayload(container, payload)) {
                    container->ComputeSize();
                    AddReferencedSymbols(container);
                    MergePastedSymbols(container);
                    MakeClipboardPayload(container);
                }
            }
        }
    } catch (const CException&) {
        // A refusal by exception is a clear error.
    }
    SetCurrentProject(nullptr);
    return 0;
}
