#pragma once
// Every file of the user's settings store (where the test run keeps it)
// with its content: a test compares two of these to show that something
// left the user's settings untouched.

#include "tests/support/ScratchFolder.h"

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

inline std::map<std::string, std::string> UserSettingsFiles()
{
    std::map<std::string, std::string> files;
    const char* home = std::getenv("PNF_CONFIG_HOME");
    std::error_code ec;
    if (home)
        for (const auto& entry : std::filesystem::recursive_directory_iterator(home, ec))
            if (entry.is_regular_file())
                files[entry.path().string()] = ScratchFolder::Slurp(entry.path().string());
    return files;
}
