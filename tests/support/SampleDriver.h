#pragma once
// The sample project's controller driver, as the program finds it: the
// driver library copied into a folder that the machine-wide driver key
// names.

#include "drivers/DriverManager.h"
#include "platform/base/Registry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

inline void InstallSampleDriver(const std::filesystem::path& folder)
{
    std::filesystem::copy_file(PNF_CPULINK, folder / (std::string("cpulink") + kDriverLibraryExtension));
    CRegKey key;
    ASSERT_TRUE(key.Create(HKEY_LOCAL_MACHINE, GetDriverKeyPath()));
    ASSERT_TRUE(key.SetStringValue("Dir", folder.string().c_str()));
    InvalidateDriverCache();
}
