#pragma once
// One serial port of the machine, on termios. Byte-oriented and never
// blocking: reads answer at once, writes hand one byte to the driver.
//
// Port names ("com1", "com2" ...) map to device paths through the profile
// setting "Serial ports"/<name>; without one "comN" is /dev/ttyS<N-1>.

#include "platform/base/CString.h"

#include <cstdint>
#include <termios.h>
#include <vector>

enum class SerialParity { None, Odd, Even, Mark, Space };
enum class SerialStopBits { One, OneAndHalf, Two };

class SerialPort {
public:
    SerialPort() = default;
    ~SerialPort();
    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;

    // Opens the device exclusively and applies raw 8-bit line settings
    // without flow control. 0 on success; -1 when the device cannot be
    // opened; otherwise the system error of the configuration (the device is
    // closed again). LastError holds the system error in both failures.
    int Open(const char* devicePath, int baudRate, SerialParity parity, int dataBits, SerialStopBits stopBits);
    // False when closing failed.
    bool Close();
    bool IsOpen() const { return fd_ >= 0; }
    int Handle() const { return fd_; }
    int LastError() const { return error_; }

    bool SetBreak();
    bool ClearBreak();
    bool PurgeRx();
    bool PurgeTx();
    // Bytes received and not read / written and not yet sent; 0 when unknown.
    int InQueue();
    int OutQueue();
    // One byte (0..255) when one is waiting, else -1.
    int ReadByte();
    // Hands up to count bytes to the driver in one call: how many it took
    // (0 when it has no room now), -1 on failure.
    int Write(const uint8_t* bytes, int count);
    // Waits up to milliseconds of real time for input; true when some came.
    bool WaitReadable(unsigned milliseconds);

private:
    int fd_ = -1;
    int error_ = 0;
};

// The line settings Open applies: raw bytes, no flow control, the given
// speed, data bits, parity and stop bits. False for a speed termios lacks.
bool MakeSerialLineSettings(termios& tio, int baudRate, SerialParity parity, int dataBits, SerialStopBits stopBits);

// The device path of a port name such as "com1".
CString SerialDevicePath(const char* portName);
// Stores the device path of a port name in that setting (an empty path
// brings the default back).
bool SetSerialDevicePath(const char* portName, const char* devicePath);
inline constexpr const char* kSerialPortsSection = "Serial ports";

// The machine's serial devices, in the order of their kind and number:
// /dev/ttyS<n> that have a port behind them, then /dev/ttyUSB<n> and
// /dev/ttyACM<n>.
std::vector<CString> ListSerialDevices();
// Tests list the devices of other folders (empty: the system's again).
void SetSerialDeviceFolders(const char* devFolder, const char* sysTtyFolder);
