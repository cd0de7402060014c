#pragma once
// Disk failures for the tests of the program's writers: a step of the file
// layer (a write, a sync, a close, a change of mode, a read) that fails with
// a chosen error, and a small disk that fills up.

#include "platform/base/File.h"

#include <functional>
#include <string>

// Makes the count-th step of one kind (counted from 1) fail with err, and
// every later one of that kind when sticky; only the steps on files whose
// path contains pathPart count. Removed with the object.
class FileFaultInjector {
public:
    FileFaultInjector(FileStep step, int count, int err, std::string pathPart = std::string(), bool sticky = false);
    ~FileFaultInjector();
    FileFaultInjector(const FileFaultInjector&) = delete;
    FileFaultInjector& operator=(const FileFaultInjector&) = delete;

    // How many steps of the kind were asked for (failed ones included).
    int Seen() const { return seen_; }
    // Whether the step failed at least once.
    bool Fired() const { return seen_ >= count_; }

private:
    FileFaultHook old_;
    int seen_ = 0;
    int count_;
};

// Runs body in a child process that has a disk of its own of the given size
// (a memory file system mounted on a fresh folder, which body gets) and
// answers body's answer. Answers kNoSmallDisk when this machine does not let
// the test mount one (no rights to a mount name space).
constexpr int kNoSmallDisk = 77;
int RunOnSmallDisk(size_t bytes, const std::function<int(const std::string& folder)>& body);

// Fills the disk that holds folder until no byte more fits.
void FillDisk(const std::string& folder);
