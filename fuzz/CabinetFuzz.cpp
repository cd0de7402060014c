// The cabinet installer reading an archive of any bytes into two target
// folders: it installs every file or none, writes nothing outside the
// targets and leaves no temporary folder behind.

#include "fuzz/FuzzSupport.h"
#include "platform/base/Cabinet.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;

std::set<std::string> cabinetFuzzTree(const fs::path& root)
{
    std::set<std::string> names;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec))
        names.insert(fs::relative(it->path(), root).string());
    return names;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSetUp();
    const fs::path root = fs::path(FuzzFolder()) / "cabinet";
    std::error_code ec;
    fs::remove_all(root, ec);
    fs::create_directories(root / "drivers", ec);
    fs::create_directories(root / "manual", ec);
    const std::string cabinet = FuzzWriteFile("input.cab", data, size);
    CabinetLimits limits;
    limits.maxUnpackedBytes = 1 << 20;
    CString error;
    const bool installed = InstallCabinet(
        cabinet.c_str(),
        [&root](const CString& name) {
            return CString((root / (name.Right(4).CompareNoCase(".pdf") == 0 ? "manual" : "drivers")).string().c_str());
        },
        nullptr, error, limits);
    const std::set<std::string> tree = cabinetFuzzTree(root);
    for (const std::string& name : tree) {
        if (name == "drivers" || name == "manual")
            continue;
        const bool inTarget = name.rfind("drivers/", 0) == 0 || name.rfind("manual/", 0) == 0;
        // The installer's staging folders are folders: a file the cabinet
        // holds may be named like one and is installed as it is.
        const bool temporary = name.find(".pnf-install-") != std::string::npos && fs::is_directory(root / name, ec);
        if (!installed || !inTarget || temporary || fs::path(name).has_parent_path() == false) {
            std::fprintf(stderr, "left behind: %s (installed: %d, %s)\n", name.c_str(), int(installed), error.c_str());
            std::abort();
        }
        if (fs::path(name).parent_path().has_parent_path()) {
            std::fprintf(stderr, "below a target: %s\n", name.c_str());
            std::abort();
        }
    }
    if (!installed && error.IsEmpty())
        std::abort(); // a failure without its reason
    return 0;
}
