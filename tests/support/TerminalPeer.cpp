/*
 * Plays a scripted terminal in two ways that share one choice of reply. In memory, Write passes a
 * frame to Accept and queues the reply in input_, from which Read and ReadUntil take it; over a
 * descriptor, ServeFd cuts the incoming stream into frames, asks the same Accept and sends from
 * outbox_. Queued bytes carry the tick from which they count as arrived, so delays follow
 * GetTickCount64. Waiting reads run the owner's idle step, and a negative result from it ends
 * them.
 */
#include "tests/support/TerminalPeer.h"

#include "platform/base/Clock.h"
#include "transfer/TransferMessage.h"

#include <cerrno>
#include <cstdio>
#include <unistd.h>

namespace {

// The checksum is the sum of the first three bytes modulo 256, in hex: for 0x06 it is 0x06 + 0x30
// + 0x31 = 0x67, sent as '6' and '7'. Accept recognises an ACK or EOT by the six-byte length built
// here.
TerminalPeer::Bytes ShortFrame(uint8_t c)
{
    const unsigned sum = (c + '0' + '1') & 0xFF;
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02X", sum);
    return {c, '0', '1', uint8_t(hex[0]), uint8_t(hex[1]), 0x03};
}

} // namespace

TerminalPeer::Reply TerminalPeer::Ack() { return {ShortFrame(0x06), 0}; }
TerminalPeer::Reply TerminalPeer::Nak() { return {ShortFrame(0x15), 0}; }
TerminalPeer::Reply TerminalPeer::Eot() { return {ShortFrame(0x04), 0}; }
TerminalPeer::Reply TerminalPeer::Silence() { return {{}, 0}; }
TerminalPeer::Reply TerminalPeer::Garbled() { return {{'#', 'x', 0x06, '?', 0x03}, 0}; }
TerminalPeer::Reply TerminalPeer::Byte(uint8_t b) { return {{b}, 0}; }
TerminalPeer::Reply TerminalPeer::Raw(Bytes bytes, uint32_t delayMs) { return {std::move(bytes), delayMs}; }

TerminalPeer::Bytes TerminalPeer::TextFrame(const std::string& letters, const std::string& data, int frameNumber,
                                            int frameNumberWidth)
{
    char head[32];
    std::snprintf(head, sizeof head, "01%0*d%.2s%03u", frameNumberWidth, frameNumber, letters.c_str(),
                  unsigned(data.size()));
    Bytes f{0x02};
    for (char c : std::string(head) + data)
        f.push_back(uint8_t(c));
    // The leading 0x02 counts in the sum: letters "AB", data "X" and frame number 0 give the
    // header "0100AB001", a total of 0x22F and the digits "2F".
    unsigned sum = 0;
    for (uint8_t b : f)
        sum += b;
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02X", sum & 0xFF);
    f.push_back(uint8_t(hex[0]));
    f.push_back(uint8_t(hex[1]));
    f.push_back(0x03);
    return f;
}

void TerminalPeer::Script(std::initializer_list<Reply> replies)
{
    for (const Reply& r : replies)
        script_.push_back(r);
}

void TerminalPeer::Send(const Bytes& bytes, uint32_t delayMs)
{
    const uint64_t at = GetTickCount64() + delayMs;
    for (uint8_t b : bytes)
        input_.push_back({b, at});
}

int TerminalPeer::OnIdle() { return owner_ ? owner_->OnIdle() : 0; }

void TerminalPeer::SetBreak()
{
    inBreak_ = true;
    breakTicks_.push_back(GetTickCount64());
}

void TerminalPeer::ClearBreak() { inBreak_ = false; }

void TerminalPeer::PurgeRx()
{
    ++rxPurges_;
    const uint64_t now = GetTickCount64();
    // Only bytes already due are dropped; a delayed reply stays queued and can still be read after
    // the purge.
    while (!input_.empty() && input_.front().readyAt <= now)
        input_.pop_front();
}

// The responder is asked first and, when it answers, no scripted reply is used up. The returned
// pointer refers to current_, so it holds only until the next call.
const TerminalPeer::Reply* TerminalPeer::Accept(const Bytes& frame)
{
    frames_.push_back(frame);
    frameTicks_.push_back(GetTickCount64());
    if (responder_) {
        Reply answer;
        if (responder_(frame, answer)) {
            current_ = std::move(answer);
            return &current_;
        }
    }
    // The program's ACK or EOT gets no answer; after its NAK the terminal
    // sends again (the next reply of the script).
    const bool ackOrEot = frame.size() == 6 && (frame[0] == 0x06 || frame[0] == 0x04);
    if (ackOrEot)
        return nullptr;
    current_ = default_;
    if (!script_.empty()) {
        current_ = script_.front();
        script_.pop_front();
    }
    return &current_;
}

bool TerminalPeer::Write(const uint8_t* bytes, int count)
{
    // A failed write is not recorded and takes nothing from the script.
    if (failWrites_)
        return false;
    if (const Reply* reply = Accept(Bytes(bytes, bytes + count)))
        Send(reply->bytes, reply->delayMs);
    return true;
}

void TerminalPeer::ServeFd(int fd)
{
    uint8_t buf[1024];
    for (;;) {
        // The loop ends only when read returns nothing or an error, so an open descriptor has to
        // be non-blocking or the pump would hang here.
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n <= 0)
            break;
        wire_.insert(wire_.end(), buf, buf + n);
    }
    // Split what arrived into frames: a binary frame by its length byte,
    // every other frame at its ETX.
    for (;;) {
        size_t length = 0;
        if (binaryFrames_ && !wire_.empty() && wire_[0] == 0x02) {
            // The byte at index 4 is the length, with 8 more bytes around it: a value of 10 means
            // an 18-byte frame. An incomplete frame stays in wire_ for the next call.
            if (wire_.size() >= 5 && wire_.size() >= size_t(wire_[4]) + 8)
                length = size_t(wire_[4]) + 8;
        } else {
            for (size_t i = 0; i < wire_.size(); ++i)
                if (wire_[i] == 0x03) {
                    length = i + 1;
                    break;
                }
        }
        if (length == 0)
            break;
        const Bytes frame(wire_.begin(), wire_.begin() + long(length));
        wire_.erase(wire_.begin(), wire_.begin() + long(length));
        if (const Reply* reply = Accept(frame)) {
            const uint64_t at = GetTickCount64() + reply->delayMs;
            for (uint8_t b : reply->bytes)
                outbox_.push_back({b, at});
        }
    }
    const uint64_t now = GetTickCount64();
    Bytes due;
    while (!outbox_.empty() && outbox_.front().readyAt <= now) {
        due.push_back(outbox_.front().byte);
        outbox_.pop_front();
    }
    size_t done = 0;
    while (done < due.size()) {
        const ssize_t n = ::write(fd, due.data() + done, due.size() - done);
        if (n > 0)
            done += size_t(n);
        else if (n < 0 && errno != EAGAIN)
            break;
    }
}

int TerminalPeer::InQueueCount()
{
    const uint64_t now = GetTickCount64();
    int n = 0;
    for (const Pending& p : input_) {
        // Bytes arrive in queue order, so one that is not due holds back those behind it, even if
        // they are due.
        if (p.readyAt > now)
            break;
        ++n;
    }
    return n;
}

int TerminalPeer::TakeByte()
{
    if (InQueueCount() == 0)
        return -1;
    const uint8_t b = input_.front().byte;
    input_.pop_front();
    return b;
}

int TerminalPeer::Wait(uint64_t since, uint32_t ms)
{
    while (InQueueCount() == 0) {
        if (GetTickCount64() - since >= ms)
            return 0;
        const uint64_t before = GetTickCount64();
        const int r = OnIdle();
        if (r < 0)
            return r;
        // When the idle step took no clock time, sleeping keeps the loop from spinning on one
        // tick.
        if (GetTickCount64() == before)
            PlatformSleep(1);
    }
    return 1;
}

// The first byte may take timeoutMs, each later one interCharTimeoutMs after the byte before it. A
// timeout returns the bytes read so far, for example 2 of 6; a stop returns the negative code
// instead of the count.
int TerminalPeer::Read(uint8_t* buffer, int count, uint32_t timeoutMs)
{
    int n = 0;
    uint64_t last = GetTickCount64();
    while (n < count) {
        const int b = TakeByte();
        if (b >= 0) {
            buffer[n++] = uint8_t(b);
            last = GetTickCount64();
            continue;
        }
        const int w = Wait(last, n > 0 ? interCharTimeoutMs : timeoutMs);
        if (w < 0)
            return w;
        if (w == 0)
            break;
    }
    return n;
}

int TerminalPeer::ReadUntil(uint8_t* buffer, int count, uint8_t stop, uint32_t timeoutMs)
{
    int n = 0;
    uint64_t last = GetTickCount64();
    while (n < count) {
        const int b = TakeByte();
        if (b > 0) {
            buffer[n++] = uint8_t(b);
            if (b == stop)
                break;
            last = GetTickCount64();
            continue;
        }
        // A dropped zero leaves last unchanged, so a stream of zeros does not extend the timeout.
        // The stop byte, in contrast, is stored and counted.
        if (b == 0)
            continue; // dropped, as the serial link does
        const int w = Wait(last, n > 0 ? interCharTimeoutMs : timeoutMs);
        if (w < 0)
            return w;
        if (w == 0)
            break;
    }
    return n;
}
