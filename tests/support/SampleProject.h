#pragma once
// The sample project that the README opens, as the program opens it: a
// copy of the file in a folder of the test's own, and the controller
// driver it names, built beside the tests, where the program looks for its
// drivers.

#include "tests/support/ScratchFolder.h"

#include <filesystem>

class SampleProjectCopy {
public:
    SampleProjectCopy();
    ~SampleProjectCopy();
    SampleProjectCopy(const SampleProjectCopy&) = delete;
    SampleProjectCopy& operator=(const SampleProjectCopy&) = delete;

    // The copy of the sample (plant.zpa), and the folder it is in.
    const std::filesystem::path& File() const { return file_; }
    const std::filesystem::path& Dir() const { return folder_.Dir(); }

private:
    ScratchFolder drivers_{"pnf-sample-drivers"};
    ScratchFolder folder_{"pnf-sample"};
    std::filesystem::path file_;
};
