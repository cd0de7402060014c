// The text blocks of the older project format: every "TextBlock" section of
// the input is imported into a text block of a default project's model, as
// the import of an older project does; a block that was read is written
// back in the project file's form.

#include "docmodel/TextArchive.h"
#include "docmodel/TextLineStream.h"
#include "fuzz/FuzzSupport.h"
#include "platform/base/Exceptions.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/DTextBlock.h"

#include <memory>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSetUp();
    try {
        auto project = std::make_unique<DProject>();
        project->CreateContents(0);
        TextLineStream in(std::string(reinterpret_cast<const char*>(data), size));
        bool more = in.ReadEntry();
        while (more) {
            if (!in.IsSection() || in.GetSection().CompareNoCase("TextBlock") != 0) {
                more = in.ReadEntry();
                continue;
            }
            const int line = in.GetLineNumber();
            DTextBlock block;
            std::vector<CString> notes;
            more = block.ImportOldFormat(in, &notes);
            TextArchive out;
            out.OpenMemory();
            block.WriteText(out);
            out.Close();
            // Every import reads at least the line after its header.
            if (more && in.GetLineNumber() == line)
                more = in.ReadEntry();
        }
    } catch (const CException&) {
        // A refusal by exception is a clear error.
    }
    SetCurrentProject(nullptr);
    return 0;
}
