#pragma once
// The byte link between a transfer message and a terminal: serial line,
// TCP/IP connection or transfer file. Every wait inside a link calls
// OnIdle; a negative answer from it means "stop" and ends the wait.

#include "platform/base/Object.h"

#include <cstdint>

class BaseIO : public CObject {
    DECLARE_DYNAMIC(BaseIO)

public:
    ~BaseIO() override = default;

    // Called while a link operation waits; negative means stop.
    virtual int OnIdle() = 0;
    virtual void SetBreak() = 0;
    virtual void ClearBreak() = 0;
    // Discard received, unread bytes / bytes not yet sent.
    virtual void PurgeRx() = 0;
    virtual void PurgeTx() = 0;
    // True only when all count bytes were written.
    virtual bool Write(const uint8_t* bytes, int count) = 0;
    // Bytes read, or a negative stop code from the idle callback.
    virtual int Read(uint8_t* buffer, int count, uint32_t timeoutMs) = 0;
    // Bytes read up to and including the stop byte, or a negative stop code.
    virtual int ReadUntil(uint8_t* buffer, int count, uint8_t stop, uint32_t timeoutMs) = 0;
    virtual int OutQueueCount() = 0;
    // Bytes (or, for a connection, a flag) waiting to be read.
    virtual int InQueueCount() = 0;
    // The pause of one idle round of a wait: up to the milliseconds, ended
    // by input where the link can tell that it came.
    virtual void WaitForInput(unsigned milliseconds);
};
