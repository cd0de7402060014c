#pragma once
// A millisecond stopwatch on the program's clock (fake time under test).
// Created on the stack around the operation it times. The start time is kept
// in 32 bits like the system timer's; the elapsed time is the unsigned
// difference, so one wrap of the timer is harmless.

#include <cstdint>

class StopWatch {
public:
    StopWatch();
    ~StopWatch();
    StopWatch(const StopWatch&) = delete;
    StopWatch& operator=(const StopWatch&) = delete;

    // Takes a new start time; answers 1.
    int Restart();
    // Milliseconds since the start.
    uint32_t GetElapsed() const;

private:
    static uint32_t Now();
    uint32_t start_;
};
