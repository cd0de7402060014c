/*
 * Moves bytes over a serial port under time-outs while the owning message's idle step gets its
 * turns. SIO creates a GFSerial port object when it is opened, and its Write, Read and ReadUntil
 * loop over that port; their idle rounds go through IdleOnce to the virtual OnIdle, which TransSIO
 * hands on to the message. A negative answer from there ends the loop that asked.
 * TransferMessage::OpenSerial builds the link and gives it its owner once the port is open.
 */
#include "transfer/SerialLink.h"

#include "platform/base/Clock.h"
#include "platform/base/Exceptions.h"
#include "transfer/TransferMessage.h"

#include <algorithm>
#include <string>

IMPLEMENT_DYNAMIC(BaseIO, CObject)
IMPLEMENT_DYNAMIC(SIO, BaseIO)
IMPLEMENT_DYNAMIC(TransSIO, SIO)

void BaseIO::WaitForInput(unsigned milliseconds) { PlatformSleep(milliseconds); }

int SerialIO::Open(int portIndex, int baudRate, int parity, int dataBits, int stopBits)
{
    // A failed Close sets m_error to 1, so this answer is nonzero and cannot pass for success.
    if (m_port.IsOpen() && !Close())
        return m_error; // the caller creates a fresh link
    m_error = 0;
    // The index counts from 0 and the name from 1: index 0 is "com1".
    m_portName = ("com" + std::to_string(portIndex + 1)).c_str();
    m_devicePath = SerialDevicePath(m_portName);
    const int r = m_port.Open(m_devicePath, baudRate, ParityFromLetter(parity), dataBits, StopBitsFromCount(stopBits));
    if (r != 0) {
        // Without a system error the field gets -1, so it still marks a failure;
        // DescribeOpenFailure adds an error text only for positive values.
        m_error = m_port.LastError() ? m_port.LastError() : -1;
        return r;
    }
    m_interCharTimeout = 1000;
    return 0;
}

CString SerialIO::DescribeOpenFailure() const
{
    CString name = m_portName;
    name.MakeUpper();
    CString text = name + " (" + m_devicePath + ")";
    if (m_error > 0)
        text += ": " + DescribeOsError(m_error);
    return text;
}

bool SerialIO::Close()
{
    if (!m_port.Close()) {
        m_error = 1;
        return false;
    }
    return true;
}

// Takes a letter in either case or the numbers 1 to 4; any other value, 0 included, means no
// parity.
SerialParity SerialIO::ParityFromLetter(int letter)
{
    switch (letter) {
    case 'O':
    case 'o':
    case 1:
        return SerialParity::Odd;
    case 'E':
    case 'e':
    case 2:
        return SerialParity::Even;
    case 'M':
    case 'm':
    case 3:
        return SerialParity::Mark;
    case 'S':
    case 's':
    case 4:
        return SerialParity::Space;
    default:
        return SerialParity::None;
    }
}

SerialStopBits SerialIO::StopBitsFromCount(int stopBits)
{
    if (stopBits == 2)
        return SerialStopBits::Two;
    // The parameter is a whole number, so one and a half stop bits are passed as 15.
    if (stopBits == 15)
        return SerialStopBits::OneAndHalf;
    return SerialStopBits::One;
}

int SerialIO::ReadByteWait()
{
    const uint64_t start = GetTickCount64();
    // The queue is looked at before the clock, so a byte that is already there is returned without
    // a sleep.
    while (m_port.InQueue() <= 0) {
        if (GetTickCount64() - start >= m_interCharTimeout)
            return -1;
        PlatformSleep(1);
    }
    return m_port.ReadByte();
}

int GFSerial::OnIdle() { return m_owner ? m_owner->OnIdle() : 0; }

SIO::~SIO() { Close(); }

bool SIO::Create(int portIndex)
{
    // Assigning the new object destroys the old one, along with its queue sizes and time-out
    // settings.
    m_serial = std::make_unique<GFSerial>(this);
    m_portIndex = portIndex;
    m_created = true;
    return true;
}

bool SIO::Open(int portIndex, int baudRate, int parity, int dataBits, int stopBits)
{
    // The port object is kept when the index is unchanged. m_portIndex starts at -1 and there is
    // no object at first, so the first open creates one.
    if (!m_serial || portIndex != m_portIndex)
        if (!Create(portIndex))
            return false;
    return m_serial->Open(portIndex, baudRate, parity, dataBits, stopBits) == 0;
}

void SIO::Close()
{
    if (m_serial)
        m_serial->Close();
}

void SIO::SetBreak()
{
    if (m_serial)
        m_serial->Port().SetBreak();
}

void SIO::ClearBreak()
{
    if (m_serial)
        m_serial->Port().ClearBreak();
}

void SIO::PurgeRx()
{
    if (m_serial)
        m_serial->Port().PurgeRx();
}

void SIO::PurgeTx()
{
    if (m_serial)
        m_serial->Port().PurgeTx();
}

int SIO::OutQueueCount() { return m_serial ? m_serial->Port().OutQueue() : 0; }

int SIO::InQueueCount() { return m_serial ? m_serial->Port().InQueue() : 0; }

// A closed or missing port still pauses, so a loop built on this wait does not spin.
void SIO::WaitForInput(unsigned milliseconds)
{
    // The port wakes the wait when input comes. The wait is in real time:
    // under a clock of fake time the caller's round lets that time pass.
    if (!m_serial || !m_serial->IsOpen())
        PlatformSleep(milliseconds);
    else if (InQueueCount() <= 0)
        m_serial->Port().WaitReadable(milliseconds);
}

// Calls the idle callback once and lets time move on (unless the input a
// read waits for has come); the callback's negative answer is passed back.
static int IdleOnce(BaseIO& link, bool forInput)
{
    const uint64_t before = GetTickCount64();
    const int r = link.OnIdle();
    // A callback that used up a tick gets no extra sleep. One that returns within the same tick
    // does, or the loops around this call would spin until their time-out.
    if (r >= 0 && GetTickCount64() == before && !(forInput && link.InQueueCount() > 0))
        PlatformSleep(1);
    return r;
}

bool SIO::Write(const uint8_t* bytes, int count)
{
    if (!m_serial || !m_serial->IsOpen())
        return false;
    SerialPort& port = m_serial->Port();
    // As many bytes at a time as the output queue has room for: a frame
    // goes to the driver in one call, not a system call per byte.
    uint64_t start = GetTickCount64();
    int done = 0;
    while (done < count) {
        // With a queue of 1024 and 1000 bytes still in it there is room for 24, so 24 of 100
        // remaining bytes go now and the rest in later rounds.
        const int room = m_serial->m_outQueueSize - port.OutQueue();
        if (room > 0) {
            const int n = port.Write(bytes + done, std::min(room, count - done));
            if (n < 0)
                return false; // every write is checked
            if (n > 0) {
                done += n;
                // Progress restarts the clock: the time-out limits the time without an accepted
                // byte, not the length of the whole write.
                start = GetTickCount64();
                continue;
            }
        }
        // The queue is full: wait for room, at most the inter-character time-out.
        if (GetTickCount64() - start >= m_serial->m_interCharTimeout)
            return false;
        if (IdleOnce(*this, false) < 0)
            return false;
    }
    return true;
}

// Answers count when the buffer is full, fewer bytes when the line falls silent, 0 when nothing
// came in time, or the negative idle answer. The idle step runs only while no byte has arrived, so
// a stop never discards bytes already read.
int SIO::Read(uint8_t* buffer, int count, uint32_t timeoutMs)
{
    if (!m_serial || !m_serial->IsOpen() || count <= 0)
        return 0;
    const uint64_t start = GetTickCount64();
    int n = 0;
    for (;;) {
        // This waits up to the inter-character time-out by itself, so the checks below are reached
        // only after a silent spell or a failed read, and timeoutMs is tested between such waits.
        const int b = m_serial->ReadByteWait();
        if (b >= 0) {
            buffer[n++] = static_cast<uint8_t>(b);
            if (n >= count)
                return n;
            continue;
        }
        const uint64_t elapsed = GetTickCount64() - start;
        if (n > 0) {
            if (elapsed >= m_serial->m_interCharTimeout)
                return n;
        } else {
            if (elapsed >= timeoutMs)
                return n;
            const int r = IdleOnce(*this, true);
            if (r < 0)
                return r;
        }
    }
}

int SIO::ReadUntil(uint8_t* buffer, int count, uint8_t stop, uint32_t timeoutMs)
{
    if (!m_serial || !m_serial->IsOpen() || count <= 0)
        return 0;
    uint64_t last = GetTickCount64();
    int n = 0;
    for (;;) {
        const int b = m_serial->ReadByteNoWait();
        if (b > 0) { // a zero byte never belongs to a frame and is dropped
            // With stop byte 0x03, the input 02 41 00 03 puts three bytes into the buffer and
            // answers 3. As zeros are dropped, a stop byte of 0 would never match.
            buffer[n++] = static_cast<uint8_t>(b);
            if (n >= count || b == stop)
                return n;
            last = GetTickCount64();
            continue;
        }
        // Before the first byte the caller's time-out counts from the start of the call; after it,
        // the inter-character time-out counts from the last byte stored.
        const uint32_t allowed = n > 0 ? m_serial->m_interCharTimeout : timeoutMs;
        if (GetTickCount64() - last >= allowed)
            return n;
        const int r = IdleOnce(*this, true);
        // A stop wins over bytes already stored: the caller gets the negative code and not their
        // number.
        if (r < 0)
            return r;
    }
}

int TransSIO::OnIdle()
{
    // With input waiting the pump is skipped, so that the read loop can fetch the bytes at once.
    if (!m_owner || InQueueCount() > 0)
        return 0;
    return m_owner->OnIdle();
}

// ---- the message's serial link ------------------------------------------

bool TransferMessage::OpenSerial(int portIndex, int baudRate, int parity, int dataBits, int stopBits)
{
    m_fileMode = false;
    // The old link goes before the new port is opened, because its destructor closes the port,
    // which may be the same device.
    m_link.reset();
    auto link = std::make_unique<TransSIO>();
    const bool opened = link->Open(portIndex, baudRate, parity, dataBits, stopBits);
    // Until this call the link's OnIdle answers 0 and does not reach the message.
    if (opened)
        link->SetOwner(this);
    // The link is kept after a failed open too; its port object still holds the error and the
    // names that DescribeOpenFailure uses.
    m_link = std::move(link);
    return opened;
}
