/*
 * Keeps the process's current clock, the pump hook and the message queue queries, and forwards
 * calls to what is installed. The real clock's Pump goes through the same hook that other clocks
 * can run.
 */
#include "platform/base/Clock.h"

#include <chrono>
#include <thread>

namespace {

// A local static is built at the first call, so a hook may be set even while other globals are
// still being initialized.
std::function<void()>& pumpHook()
{
    static std::function<void()> hook;
    return hook;
}

struct QueueQueries {
    std::function<bool()> waiting;
    std::function<bool()> quitPosted;
};

QueueQueries& queueQueries()
{
    static QueueQueries queries;
    return queries;
}

class RealClock : public Clock {
public:
    uint64_t TickCount() override
    {
        using namespace std::chrono;
        return static_cast<uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
    }
    void Sleep(unsigned ms) override { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
    void Pump() override { RunMessagePumpHook(); }
    std::time_t Now() override { return std::time(nullptr); }
    bool RunsInRealTime() const override { return true; }
};

RealClock g_real;
Clock* g_clock = &g_real;

} // namespace

Clock& GetClock() { return *g_clock; }

Clock* SetClock(Clock* clock)
{
    Clock* old = g_clock;
    g_clock = clock ? clock : &g_real;
    // The real clock is reported as nullptr, so handing the answer back to SetClock restores
    // whichever clock was there.
    return old == &g_real ? nullptr : old;
}

void SetMessagePumpHook(std::function<void()> hook) { pumpHook() = std::move(hook); }

void RunMessagePumpHook()
{
    if (pumpHook())
        pumpHook()();
}

void SetMessageQueueQueries(std::function<bool()> waiting, std::function<bool()> quitPosted)
{
    queueQueries() = {std::move(waiting), std::move(quitPosted)};
}

bool AreWindowMessagesWaiting() { return queueQueries().waiting && queueQueries().waiting(); }

bool IsQuitMessagePosted() { return queueQueries().quitPosted && queueQueries().quitPosted(); }
