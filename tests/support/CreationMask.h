#pragma once
// The process's file-creation mask set for a test and put back however the
// test ends: an ASSERT leaves the test early, and the next test must still
// meet the mask it started with.

#include <sys/stat.h>

class CreationMask {
public:
    explicit CreationMask(mode_t mask) : previous_(::umask(mask)) {}
    ~CreationMask() { ::umask(previous_); }
    CreationMask(const CreationMask&) = delete;
    CreationMask& operator=(const CreationMask&) = delete;

private:
    mode_t previous_;
};
