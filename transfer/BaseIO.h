#pragma once
// The byte link between a transfer message and a terminal: serial line,
// TCP/IP connection or transfer file. Every wait inside a link calls
// OnIdle; a negative answer from it means "stop" and ends the wait.

#include <cstdint>

class BaseIO {
public:
    virtual ~BaseIO() = default;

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

    // The class name of the link, so that a caller can recognise a kind of
    // link without knowing its class.
    virtual const char* GetLinkClassName() const { return "BaseIO"; }
};
