#pragma once
// A clock in fake time: Sleep and Pump advance it at once, so waits and
// time-outs run instantly and deterministically. Installed for its lifetime.

#include "platform/base/Clock.h"

#include <functional>

class FakeClock : public Clock {
public:
    FakeClock();
    ~FakeClock() override;
    FakeClock(const FakeClock&) = delete;
    FakeClock& operator=(const FakeClock&) = delete;

    uint64_t TickCount() override { return now_; }
    void Sleep(unsigned ms) override;
    void Pump() override;
    std::time_t Now() override { return epoch_ + std::time_t(now_ / 1000); }

    void Advance(uint64_t ms) { now_ += ms; }
    // Each Pump advances time by this much (default 1 ms), serves the window
    // messages and timers that are due, and then calls the hook, where a
    // test can play the other side of a conversation.
    void SetPumpStep(unsigned ms) { pumpStep_ = ms; }
    void SetPumpHook(std::function<void()> hook) { hook_ = std::move(hook); }
    void SetCalendar(std::time_t epoch) { epoch_ = epoch; }
    int PumpCount() const { return pumps_; }

private:
    uint64_t now_ = 1000000;
    unsigned pumpStep_ = 1;
    int pumps_ = 0;
    std::time_t epoch_ = 1767225600; // 2026-01-01 00:00:00 UTC
    std::function<void()> hook_;
    Clock* previous_ = nullptr;
};
