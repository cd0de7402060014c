/*
 * Sets up and drives a serial line through termios, and finds devices that can serve as one. A
 * port name becomes a device path through a stored setting or a naming rule; Open takes a path,
 * configures the line and keeps the descriptor that later calls work on. Reads and writes do not
 * block, so a caller waits with WaitReadable and offers again what Write did not take.
 */
#include "platform/base/SerialPort.h"

#include "platform/base/Profile.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <string>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace {

// A rate outside the table is refused, not rounded, and leaves out as it was.
bool BaudConstant(int baud, speed_t& out)
{
    static const std::pair<int, speed_t> table[] = {
        {50, B50},       {75, B75},         {110, B110},       {134, B134},       {150, B150},
        {200, B200},     {300, B300},       {600, B600},       {1200, B1200},     {1800, B1800},
        {2400, B2400},   {4800, B4800},     {9600, B9600},     {19200, B19200},   {38400, B38400},
        {57600, B57600}, {115200, B115200}, {230400, B230400}, {460800, B460800}, {921600, B921600},
    };
    for (auto& [rate, constant] : table)
        if (rate == baud) {
            out = constant;
            return true;
        }
    return false;
}

std::string Lower(const char* s)
{
    std::string r = s ? s : "";
    for (char& c : r)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return r;
}

std::string g_devFolder = "/dev";
std::string g_sysTtyFolder = "/sys/class/tty";

// A 16550-style port that the kernel lists without a chip behind it has
// type 0; a folder without the type (another kind of device) counts.
bool hasPortBehind(const std::string& name)
{
    std::ifstream type(g_sysTtyFolder + "/" + name + "/type");
    int value = -1;
    // The stream is tested first: a failed extraction can leave 0 in value, which would pass for a
    // port without a chip.
    return !(type >> value) || value != 0;
}

} // namespace

bool MakeSerialLineSettings(termios& tio, int baudRate, SerialParity parity, int dataBits, SerialStopBits stopBits)
{
    speed_t speed = B9600;
    if (!BaudConstant(baudRate, speed))
        return false;
    ::cfmakeraw(&tio);
    tio.c_iflag &= ~(IXON | IXOFF | IXANY | INPCK | ISTRIP | IGNPAR | PARMRK);
    tio.c_cflag |= CLOCAL | CREAD;
    // The old fields are cleared first because the size is a multi-bit field: cfmakeraw leaves
    // CS8, and adding CS7 to that would still read as CS8.
    tio.c_cflag &= ~(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS | CMSPAR);
    switch (dataBits) {
    case 5:
        tio.c_cflag |= CS5;
        break;
    case 6:
        tio.c_cflag |= CS6;
        break;
    case 7:
        tio.c_cflag |= CS7;
        break;
    default:
        tio.c_cflag |= CS8;
        break;
    }
    switch (parity) {
    case SerialParity::None:
        break;
    case SerialParity::Odd:
        tio.c_cflag |= PARENB | PARODD;
        break;
    case SerialParity::Even:
        tio.c_cflag |= PARENB;
        break;
    case SerialParity::Mark:
        // With CMSPAR the parity bit is constant and PARODD picks its value: 1 here, 0 for Space.
        tio.c_cflag |= PARENB | PARODD | CMSPAR;
        break;
    case SerialParity::Space:
        tio.c_cflag |= PARENB | CMSPAR;
        break;
    }
    // termios knows one or two stop bits; one and a half becomes two.
    if (stopBits != SerialStopBits::One)
        tio.c_cflag |= CSTOPB;
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    return ::cfsetispeed(&tio, speed) == 0 && ::cfsetospeed(&tio, speed) == 0;
}

SerialPort::~SerialPort() { Close(); }

// Answers 0 when the port is ready, -1 when the device cannot be opened, and otherwise the error
// number of the step that failed; error_ holds the reason.
int SerialPort::Open(const char* devicePath, int baudRate, SerialParity parity, int dataBits, SerialStopBits stopBits)
{
    if (fd_ >= 0 && !Close())
        return error_;
    error_ = 0;
    // O_NONBLOCK keeps the open from waiting for a carrier and stays on for later reads and
    // writes; O_NOCTTY keeps the line from becoming the program's controlling terminal.
    const int fd = ::open(devicePath, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error_ = errno;
        return -1;
    }
    ::ioctl(fd, TIOCEXCL); // no second opener while we hold the port
    termios tio{};
    int fail = 0;
    if (::tcgetattr(fd, &tio) != 0)
        fail = errno;
    if (!fail && !MakeSerialLineSettings(tio, baudRate, parity, dataBits, stopBits))
        fail = EINVAL;
    if (!fail && ::tcsetattr(fd, TCSANOW, &tio) != 0)
        fail = errno ? errno : EINVAL;
    if (fail) {
        error_ = fail;
        ::close(fd);
        return fail;
    }
    int lines = TIOCM_DTR | TIOCM_RTS;
    ::ioctl(fd, TIOCMBIS, &lines); // not every device has modem lines
    // Set only once the line is configured, so a failed Open leaves the port closed, but before
    // the purges, which need fd_.
    fd_ = fd;
    PurgeRx();
    PurgeTx();
    return 0;
}

bool SerialPort::Close()
{
    if (fd_ < 0)
        return true;
    const int fd = fd_;
    // Cleared before the call, so even a failing close leaves the port closed and the number is
    // not closed twice.
    fd_ = -1;
    if (::close(fd) != 0) {
        error_ = errno;
        return false;
    }
    return true;
}

bool SerialPort::SetBreak() { return fd_ >= 0 && ::ioctl(fd_, TIOCSBRK) == 0; }
bool SerialPort::ClearBreak() { return fd_ >= 0 && ::ioctl(fd_, TIOCCBRK) == 0; }
bool SerialPort::PurgeRx() { return fd_ >= 0 && ::tcflush(fd_, TCIFLUSH) == 0; }
bool SerialPort::PurgeTx() { return fd_ >= 0 && ::tcflush(fd_, TCOFLUSH) == 0; }

int SerialPort::InQueue()
{
    int n = 0;
    if (fd_ < 0 || ::ioctl(fd_, FIONREAD, &n) != 0)
        return 0;
    return n;
}

int SerialPort::OutQueue()
{
    int n = 0;
    if (fd_ < 0 || ::ioctl(fd_, TIOCOUTQ, &n) != 0)
        return 0;
    return n;
}

int SerialPort::ReadByte()
{
    if (fd_ < 0)
        return -1;
    unsigned char b = 0;
    const ssize_t n = ::read(fd_, &b, 1);
    // Byte 0xFF comes back as 255, distinct from the -1 for no data or an error.
    return n == 1 ? b : -1;
}

bool SerialPort::WaitReadable(unsigned milliseconds)
{
    if (fd_ < 0)
        return false;
    pollfd p{fd_, POLLIN, 0};
    // A hang-up or line error also ends the wait with true, so ReadByte may still answer -1.
    return ::poll(&p, 1, int(milliseconds)) > 0;
}

// May take fewer bytes than offered: if 60 of 100 fit, the answer is 60 and the caller sends the
// last 40 later. A full output buffer answers 0, not an error.
int SerialPort::Write(const uint8_t* bytes, int count)
{
    if (fd_ < 0)
        return -1;
    if (count <= 0)
        return 0;
    const ssize_t n = ::write(fd_, bytes, size_t(count));
    if (n > 0)
        return int(n);
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
        return 0;
    error_ = n < 0 ? errno : EIO;
    return -1;
}

CString SerialDevicePath(const char* portName)
{
    const std::string name = Lower(portName);
    const CString path = GetProfileString(kSerialPortsSection, name.c_str(), "");
    if (!path.IsEmpty())
        return path;
    // COM numbers count from 1 and ttyS from 0: COM3 becomes /dev/ttyS2, while COM0 falls through
    // to /dev/com0.
    if (name.rfind("com", 0) == 0 && name.size() > 3) {
        const int n = std::atoi(name.c_str() + 3);
        if (n >= 1)
            return CString(("/dev/ttyS" + std::to_string(n - 1)).c_str());
    }
    return CString(("/dev/" + name).c_str());
}

bool SetSerialDevicePath(const char* portName, const char* devicePath)
{
    // Lowered as in SerialDevicePath, so both use the same entry; an empty path counts there as no
    // setting.
    return WriteProfileString(kSerialPortsSection, Lower(portName).c_str(), devicePath ? devicePath : "");
}

std::vector<CString> ListSerialDevices()
{
    struct Found {
        int kind;
        long number;
        std::string name;
    };
    static const char* const kKinds[] = {"ttyS", "ttyUSB", "ttyACM"};
    std::vector<Found> found;
    std::error_code ec;
    // The error code replaces exceptions: a missing folder gives an empty list, and a failure
    // midway keeps what was found so far.
    for (std::filesystem::directory_iterator it(g_devFolder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        for (int kind = 0; kind < 3; ++kind) {
            const std::string prefix = kKinds[kind];
            // Only digits may follow the prefix, at most six, which keeps atol within range.
            if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0 ||
                name.find_first_not_of("0123456789", prefix.size()) != std::string::npos ||
                name.size() > prefix.size() + 6)
                continue;
            if (kind == 0 && !hasPortBehind(name))
                continue;
            found.push_back({kind, std::atol(name.c_str() + prefix.size()), name});
        }
    }
    // Compares numbers, not text, so ttyS2 comes before ttyS10.
    std::sort(found.begin(), found.end(),
              [](const Found& a, const Found& b) { return a.kind != b.kind ? a.kind < b.kind : a.number < b.number; });
    std::vector<CString> out;
    for (const Found& f : found)
        out.emplace_back((g_devFolder + "/" + f.name).c_str());
    return out;
}

void SetSerialDeviceFolders(const char* devFolder, const char* sysTtyFolder)
{
    g_devFolder = devFolder && *devFolder ? devFolder : "/dev";
    g_sysTtyFolder = sysTtyFolder && *sysTtyFolder ? sysTtyFolder : "/sys/class/tty";
}
