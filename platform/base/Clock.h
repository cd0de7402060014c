#pragma once
// Time, sleeping and the message pump, behind one replaceable clock so that
// every wait and time-out of the program runs in fake time under test.
//
// The real clock reads the monotonic clock, sleeps, and pumps the user
// interface's events (through a hook the GUI installs). A test installs a
// FakeClock (tests/support), whose Sleep and Pump only advance its time.

#include <cstdint>
#include <ctime>
#include <functional>

class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds since an arbitrary start, monotonic (the tick count).
    virtual uint64_t TickCount() = 0;
    virtual void Sleep(unsigned milliseconds) = 0;
    // Lets pending window messages run (the idle loop of a long wait).
    virtual void Pump() = 0;
    // Seconds since 1970, UTC (the calendar time of "today" stamps).
    virtual std::time_t Now() = 0;
    // Whether its time is the world's: a wait on a device may then end
    // early when the device is ready; in fake time it is a Sleep.
    virtual bool RunsInRealTime() const { return false; }
};

// The process's clock; a real one until a test installs another.
Clock& GetClock();
// Installs a clock (nullptr restores the real one); answers the previous.
Clock* SetClock(Clock* clock);

// The pump hook, set by the GUI layer when it exists: the real clock's
// Pump runs it, and so does a fake clock's, so that window messages and
// timers are served in fake time as well.
void SetMessagePumpHook(std::function<void()> hook);
void RunMessagePumpHook();

// What a long wait asks of the window message queue: whether messages are
// waiting to be dispatched, and whether the application was told to quit.
// The GUI layer installs the answers when it starts; without them nothing
// waits and no quit comes.
void SetMessageQueueQueries(std::function<bool()> waiting, std::function<bool()> quitPosted);
bool AreWindowMessagesWaiting();
bool IsQuitMessagePosted();

inline uint64_t GetTickCount64() { return GetClock().TickCount(); }
inline uint32_t GetTickCount() { return static_cast<uint32_t>(GetClock().TickCount()); }
inline void PlatformSleep(unsigned ms) { GetClock().Sleep(ms); }
inline void PumpMessages() { GetClock().Pump(); }
