#pragma once
// The test driver library in a driver folder of the run's own, named in the
// settings as the driver folder, for the targets that read whole projects.

#include "drivers/DriverManager.h"
#include "fuzz/FuzzSupport.h"
#include "platform/base/Registry.h"

#include <filesystem>
#include <string>

#include <dlfcn.h>

// Once per run; the library is the built test driver.
inline void InstallFuzzTestDriver(const char* library)
{
    static const bool installed = [library] {
        const std::filesystem::path dir = FuzzFolder() + "/drivers";
        std::filesystem::create_directories(dir);
        const std::filesystem::path copy = dir / (std::string("testdrv") + kDriverLibraryExtension);
        std::filesystem::copy_file(library, copy, std::filesystem::copy_options::overwrite_existing);
        // Loaded for good: the fuzzing engine counts the coverage of a
        // library in its memory, which must not go away when a project
        // closes its driver.
        dlopen(copy.c_str(), RTLD_NOW | RTLD_NODELETE);
        CRegKey key;
        key.Create(HKEY_LOCAL_MACHINE, GetDriverKeyPath());
        key.SetStringValue("Dir", dir.c_str());
        InvalidateDriverCache();
        return true;
    }();
    (void)installed;
}
