#pragma once
// The serial link: SerialIO drives one port byte by byte, GFSerial adds a
// back pointer to its owner, SIO is the byte link on top of a GFSerial, and
// TransSIO is the SIO whose idle callback pumps the owning message, so that
// every wait inside the link keeps the user interface alive and notices a
// stop.

#include "platform/base/SerialPort.h"
#include "transfer/BaseIO.h"

#include <memory>

class TransferMessage;
class SIO;

class SerialIO {
public:
    SerialIO() = default;
    virtual ~SerialIO() = default;

    // Opens "com<index + 1>" through its device path. 0 on success, -1 when
    // the device cannot be opened, otherwise the system error.
    int Open(int portIndex, int baudRate, int parity, int dataBits, int stopBits);
    bool Close();
    bool IsOpen() const { return m_port.IsOpen(); }
    int GetError() const { return m_error; }
    // What the last open was given and why it failed, for the user:
    // "COM1 (/dev/ttyUSB0): no such file or directory".
    CString DescribeOpenFailure() const;
    SerialPort& Port() { return m_port; }

    virtual int OnIdle() { return 0; }

    // One byte (0..255) when one waits, else -1.
    int ReadByteNoWait() { return m_port.ReadByte(); }
    // Polls for a byte up to the inter-character time-out; -1 without one.
    int ReadByteWait();

    static SerialParity ParityFromLetter(int letter);
    static SerialStopBits StopBitsFromCount(int stopBits);

    int m_inQueueSize = 1024;
    int m_outQueueSize = 1024;
    uint32_t m_interCharTimeout = 1000;

protected:
    SerialPort m_port;
    int m_error = 0;
    CString m_portName;
    CString m_devicePath;
};

class GFSerial : public SerialIO {
public:
    explicit GFSerial(SIO* owner = nullptr) : m_owner(owner) {}
    void SetOwner(SIO* owner) { m_owner = owner; }
    int OnIdle() override;

private:
    SIO* m_owner;
};

class SIO : public BaseIO {
    DECLARE_DYNAMIC(SIO)

public:
    SIO() = default;
    ~SIO() override;

    // Replaces the port object by a new one for this index.
    bool Create(int portIndex);
    // Creates the port object when the index changed, then opens it.
    bool Open(int portIndex, int baudRate, int parity, int dataBits, int stopBits);
    void Close();
    GFSerial* GetSerial() const { return m_serial.get(); }
    int GetPortIndex() const { return m_portIndex; }

    int OnIdle() override { return 0; }
    void SetBreak() override;
    void ClearBreak() override;
    void PurgeRx() override;
    void PurgeTx() override;
    bool Write(const uint8_t* bytes, int count) override;
    int Read(uint8_t* buffer, int count, uint32_t timeoutMs) override;
    int ReadUntil(uint8_t* buffer, int count, uint8_t stop, uint32_t timeoutMs) override;
    int OutQueueCount() override;
    int InQueueCount() override;
    // It ends when input comes, and there is none when input is already
    // waiting.
    void WaitForInput(unsigned milliseconds) override;

private:
    int m_portIndex = -1;
    bool m_created = false;
    std::unique_ptr<GFSerial> m_serial;
};

class TransSIO : public SIO {
    DECLARE_DYNAMIC(TransSIO)

public:
    explicit TransSIO(TransferMessage* owner = nullptr) : m_owner(owner) {}
    void SetOwner(TransferMessage* owner) { m_owner = owner; }
    int OnIdle() override;

private:
    TransferMessage* m_owner;
};
