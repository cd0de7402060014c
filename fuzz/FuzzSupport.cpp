#include "fuzz/FuzzSupport.h"

#include "platform/base/CodePage.h"
#include "platform/base/MessageBox.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

void FuzzSetUp()
{
    static FuzzClock clock;
    static const bool installed = [] {
        SetClock(&clock);
        // Questions get their default answer, without a word on the screen.
        SetMessageBoxHandler([](const MessageBoxRequest& request) { return DefaultMessageBoxAnswer(request.type); });
        const std::string settings = FuzzFolder() + "/settings";
        std::filesystem::create_directories(settings);
        setenv("PNF_CONFIG_HOME", settings.c_str(), 1);
        setenv("PNF_SYSTEM_CONFIG_DIR", settings.c_str(), 1);
        // The same code pages whatever the machine's locale.
        setenv("PNF_CODE_PAGES", "1252,850", 1);
        SetAnsiCodePage(1252);
        SetOemCodePage(850);
        return true;
    }();
    (void)installed;
}

const std::string& FuzzFolder()
{
    // Never destroyed: the exit handler that removes the folder runs after
    // the static objects are gone.
    static const std::string* folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "pnf-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            std::perror("mkdtemp");
            std::abort();
        }
        auto* kept = new std::string(pattern);
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(FuzzFolder(), ec);
        });
        return kept;
    }();
    return *folder;
}

std::string FuzzWriteFile(const char* name, const uint8_t* data, size_t size)
{
    std::string path = FuzzFolder() + "/" + name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return path;
}
