#include "platform/base/Memory.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <malloc.h>
#include <string_view>
#include <sys/auxv.h>
#include <unistd.h>

void TrimWorkingSet() { malloc_trim(0); }

namespace {

constexpr std::string_view kMemoryHugePageTunable = "glibc.malloc.hugetlb";

// Transparent huge pages are offered (for all memory or for memory that
// asks for them) unless the system turned them off.
bool memoryHugePagesOffered()
{
    std::ifstream in("/sys/kernel/mm/transparent_hugepage/enabled");
    std::string modes;
    if (!std::getline(in, modes))
        return false;
    return modes.find("[never]") == std::string::npos;
}

bool memoryUnderSanitizer()
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
    return true;
#else
    return false;
#endif
#else
    return false;
#endif
}

} // namespace

std::string HugePageHeapTunables(const char* current)
{
    const std::string_view now = current ? current : "";
    // Settings are "name=value" items separated by colons.
    for (size_t start = 0; start <= now.size();) {
        size_t end = now.find(':', start);
        if (end == std::string_view::npos)
            end = now.size();
        const std::string_view item = now.substr(start, end - start);
        if (item.substr(0, item.find('=')) == kMemoryHugePageTunable)
            return std::string();
        start = end + 1;
    }
    std::string value(now);
    if (!value.empty())
        value += ':';
    value.append(kMemoryHugePageTunable);
    value += "=1";
    return value;
}

void UseHugePageHeap(char** argv)
{
    if (!argv || !argv[0] || memoryUnderSanitizer() || getauxval(AT_SECURE) != 0)
        return;
    const char* before = std::getenv("GLIBC_TUNABLES");
    const std::string tunables = HugePageHeapTunables(before);
    if (tunables.empty() || !memoryHugePagesOffered())
        return;
    const std::string kept = before ? before : "";
    if (setenv("GLIBC_TUNABLES", tunables.c_str(), 1) != 0)
        return;
    // The program's own file by its name, so that the process keeps its
    // name (a start through /proc/self/exe would be called "exe").
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error)
        execv(self.c_str(), argv);
    // Not restarted: run on, and leave the environment as it was.
    if (before)
        setenv("GLIBC_TUNABLES", kept.c_str(), 1);
    else
        unsetenv("GLIBC_TUNABLES");
}
