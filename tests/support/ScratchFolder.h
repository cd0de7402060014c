#pragma once
// A folder of the test's own under the temporary folder, made empty when
// created and removed with the object, and the whole-file reads and writes
// the file tests compare bytes with.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

class ScratchFolder {
public:
    // Named by the prefix, the process and the running test.
    explicit ScratchFolder(const char* prefix)
        : dir_(std::filesystem::temp_directory_path() /
               (std::string(prefix) + "-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name()))
    {
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    ~ScratchFolder() { std::filesystem::remove_all(dir_); }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    std::string Path(const char* name) const { return (dir_ / name).string(); }
    const std::filesystem::path& Dir() const { return dir_; }
    static std::string Slurp(const std::string& path)
    {
        std::ifstream f(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {});
    }
    static void Spit(const std::string& path, const std::string& bytes)
    {
        std::ofstream f(path, std::ios::binary);
        f << bytes;
    }

private:
    std::filesystem::path dir_;
};

// Where a test writes pictures for a look: the folder named by the
// subfolder under PNF_SHOT_DIR when a run asks for pictures (kept), else a
// scratch folder of the test's own (removed with the object).
class PictureFolder {
public:
    explicit PictureFolder(const char* subfolder) : scratch_(subfolder)
    {
        if (const char* shots = std::getenv("PNF_SHOT_DIR")) {
            dir_ = std::filesystem::path(shots) / subfolder;
            std::filesystem::create_directories(dir_);
        } else {
            dir_ = scratch_.Dir();
        }
    }
    std::filesystem::path operator/(const std::string& name) const { return dir_ / name; }

private:
    ScratchFolder scratch_;
    std::filesystem::path dir_;
};
