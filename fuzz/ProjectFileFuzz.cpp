// The whole project file load, as the document opens a file: a default
// project of a real terminal model reads the file, finding the test driver
// in the driver folder of the settings, and a tag-server link that keeps
// what it is given; a file that loads is saved, and what was saved loads
// and saves again to the same bytes.

#include "fuzz/FuzzLink.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/FuzzTestDriver.h"
#include "platform/base/Exceptions.h"
#include "project/DMain.h"
#include "project/DProject.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace {

std::string ReadWhole(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Loads the file into a new default project and saves it where asked; true
// when both succeeded.
bool LoadAndSave(const std::string& from, const std::string& to)
{
    auto project = std::make_unique<DProject>();
    project->CreateContents(0);
    return project->LoadFromFile(from.c_str()) == 1 && project->SaveToFile(to.c_str()) == PROJECT_SAVED;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSetUp();
    InstallFuzzTestDriver(PNF_FUZZ_TESTDRIVER);
    InstallFuzzLink();
    const std::string path = FuzzWriteFile("project.zpa", data, size);
    const std::string saved = FuzzFolder() + "/saved.zpa";
    const std::string again = FuzzFolder() + "/again.zpa";
    try {
        if (LoadAndSave(path, saved)) {
            SetCurrentProject(nullptr);
            // What the program wrote reads back as it was: saved again, it
            // is the same file.
            if (!LoadAndSave(saved, again)) {
                std::fprintf(stderr, "a saved project does not load again\n");
                std::abort();
            }
            const std::string first = ReadWhole(saved), second = ReadWhole(again);
            if (first != second) {
                const size_t at = size_t(std::mismatch(first.begin(), first.end(), second.begin(), second.end()).first -
                                         first.begin());
                const size_t line = first.rfind('\n', at) == std::string::npos ? 0 : first.rfind('\n', at) + 1;
                std::fprintf(stderr, "saved again, the project differs at byte %zu:\n%.200s\n---\n%.200s\n", at,
                             first.c_str() + line, second.c_str() + std::min(line, second.size()));
                std::abort();
            }
        }
    } catch (const CException&) {
        // A refusal by exception is a clear error.
    }
    SetCurrentProject(nullptr);
    return 0;
}
