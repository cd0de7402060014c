#pragma once
// What the fuzz targets share: time that passes at once, a folder of the
// run's own, and a reader that takes the input apart.

#include "platform/base/Clock.h"

#include <cstddef>
#include <cstdint>
#include <string>

// Fake time for the whole run: every wait and time-out of the code under
// test passes at once.
class FuzzClock : public Clock {
public:
    uint64_t TickCount() override { return now_; }
    void Sleep(unsigned ms) override { now_ += ms; }
    void Pump() override { ++now_; }
    std::time_t Now() override { return 1767225600 + std::time_t(now_ / 1000); }

private:
    uint64_t now_ = 1000000;
};

// Installs the fuzz clock (once) and points the settings store at the run's
// own folder.
void FuzzSetUp();

// A folder of the run's own, made at the first call and removed at exit.
const std::string& FuzzFolder();

// Writes bytes to a file of the run's folder; answers its path.
std::string FuzzWriteFile(const char* name, const uint8_t* data, size_t size);

// Takes the input apart from the front: single bytes for choices, then the
// rest as data.
class FuzzInput {
public:
    FuzzInput(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }
    uint16_t Word()
    {
        uint16_t lo = Byte();
        return static_cast<uint16_t>(lo | Byte() << 8);
    }
    // A text up to the next zero byte (or the end).
    std::string Text()
    {
        std::string s;
        while (pos_ < size_ && data_[pos_] != 0)
            s += static_cast<char>(data_[pos_++]);
        if (pos_ < size_)
            ++pos_;
        return s;
    }
    std::string Rest()
    {
        std::string s(reinterpret_cast<const char*>(data_) + pos_, size_ - pos_);
        pos_ = size_;
        return s;
    }
    bool Empty() const { return pos_ >= size_; }

private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};
