#include "docmodel/StopWatch.h"

#include "platform/base/Clock.h"

// The program's clock already counts whole milliseconds; there is no timer
// resolution to raise or restore.
StopWatch::StopWatch() : start_(Now()) {}

StopWatch::~StopWatch() = default;

uint32_t StopWatch::Now() { return static_cast<uint32_t>(GetClock().TickCount()); }

int StopWatch::Restart()
{
    start_ = Now();
    return 1;
}

uint32_t StopWatch::GetElapsed() const { return Now() - start_; }
