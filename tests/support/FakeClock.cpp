/*
 * Sleep and Pump add to a counter instead of waiting, then call the hook, which sees the new time.
 */
#include "tests/support/FakeClock.h"

FakeClock::FakeClock() { previous_ = SetClock(this); }

FakeClock::~FakeClock() { SetClock(previous_); }

void FakeClock::Sleep(unsigned ms)
{
    now_ += ms;
    if (hook_)
        hook_();
}

void FakeClock::Pump()
{
    ++pumps_;
    now_ += pumpStep_;
    RunMessagePumpHook();
    if (hook_)
        hook_();
}
