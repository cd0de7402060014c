/*
 * Opens the master side of a pseudo-terminal without blocking, and moves bytes over it by retrying
 * until done or out of time. The descriptor is owned here and is -1 whenever the pair is not open.
 */
#include "tests/support/PtyPair.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <thread>
#include <unistd.h>

PtyPair::PtyPair()
{
    // O_NOCTTY keeps the tty from becoming the test process's controlling terminal.
    const int fd = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return;
    if (::grantpt(fd) != 0 || ::unlockpt(fd) != 0) {
        ::close(fd);
        return;
    }
    char name[256];
    if (::ptsname_r(fd, name, sizeof name) != 0) {
        ::close(fd);
        return;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    // Set only once each step has worked, so a failed one leaves IsOpen() false.
    master_ = fd;
    slavePath_ = name;
}

PtyPair::~PtyPair() { CloseMaster(); }

void PtyPair::CloseMaster()
{
    if (master_ >= 0)
        ::close(master_);
    master_ = -1;
}

bool PtyPair::Send(const std::vector<uint8_t>& bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        // A write may take only part of the bytes, so the next one starts behind those done;
        // EAGAIN means the buffer is full for now.
        const ssize_t n = ::write(master_, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += size_t(n);
        } else if (n < 0 && errno == EAGAIN) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        } else {
            return false;
        }
    }
    return true;
}

std::vector<uint8_t> PtyPair::Receive(size_t minBytes, int waitMs)
{
    std::vector<uint8_t> out;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    for (;;) {
        uint8_t buf[512];
        const ssize_t n = ::read(master_, buf, sizeof buf);
        if (n > 0) {
            out.insert(out.end(), buf, buf + n);
            // Whatever is waiting is drained before the count is checked, so more than minBytes
            // can come back.
            continue;
        }
        if (out.size() >= minBytes || std::chrono::steady_clock::now() >= end)
            return out;
        // Waits 5 ms at most, so that the deadline is looked at again soon; past it, fewer bytes
        // than asked for are returned.
        pollfd p{master_, POLLIN, 0};
        ::poll(&p, 1, 5);
    }
}
