/*
 * Plays the terminal's end of a login over loopback TCP, with one port for control and one for
 * transfer. Work happens when the test calls Step: it accepts waiting connections, collects
 * control bytes in in_, has TakeRecord cut them into records and passes these to OnRecord. There
 * stage_ advances from switch command to user name, challenge response and verdict. An accepted
 * login sets mode_ and may schedule the opening of the transfer port. Transfer connections bypass
 * the records and go to the serveTransfer_ handler.
 */
#include "tests/support/TcpTerminalPeer.h"

#include "platform/base/Clock.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <md5.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A non-blocking stream socket bound to a free loopback port; -1 on failure.
// The kernel picks the port, so the socket takes no address reuse: the
// transfer port stays bound without listening until the first pump, and
// with reuse another process's socket (a test server's) could bind it too.
int BindLoopback(bool ipv6, int& port)
{
    const int fd = ::socket(ipv6 ? AF_INET6 : AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    sockaddr_storage ss{};
    socklen_t len;
    if (ipv6) {
        auto* a = reinterpret_cast<sockaddr_in6*>(&ss);
        a->sin6_family = AF_INET6;
        a->sin6_addr = in6addr_loopback;
        len = sizeof *a;
    } else {
        auto* a = reinterpret_cast<sockaddr_in*>(&ss);
        a->sin_family = AF_INET;
        a->sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        len = sizeof *a;
    }
    // Binding to port 0 lets the kernel choose, so getsockname has to follow to learn which port
    // it was.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&ss), len) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&ss), &len) != 0) {
        ::close(fd);
        return -1;
    }
    port = ipv6 ? ntohs(reinterpret_cast<sockaddr_in6*>(&ss)->sin6_port)
                : ntohs(reinterpret_cast<sockaddr_in*>(&ss)->sin_port);
    return fd;
}

int AcceptOne(int listenFd)
{
    if (listenFd < 0)
        return -1;
    // The accepted socket needs its own non-blocking flag, since Linux does not pass on the
    // listener's. With no connection waiting this returns -1.
    return ::accept4(listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
}

bool StartsWith(const std::vector<uint8_t>& b, const char* prefix)
{
    const size_t n = std::strlen(prefix);
    return b.size() >= n && std::memcmp(b.data(), prefix, n) == 0;
}

} // namespace

TcpTerminalPeer::TcpTerminalPeer(bool ipv6) : ipv6_(ipv6)
{
    // A fixed challenge makes the expected answer repeatable. The cast keeps the low byte: i = 14
    // gives 258, stored as 2.
    for (int i = 0; i < 16; ++i)
        challenge_.push_back(static_cast<uint8_t>(0xA0 + i * 7));
    controlListen_ = BindLoopback(ipv6, controlPort_);
    transferListen_ = BindLoopback(ipv6, transferPort_);
    // Only the control port listens here; the transfer port is merely bound, so its number is
    // known before it accepts connections.
    ready_ = controlListen_ >= 0 && transferListen_ >= 0 && ::listen(controlListen_, 4) == 0;
}

TcpTerminalPeer::~TcpTerminalPeer()
{
    for (int fd : {controlFd_, transferFd_, controlListen_, transferListen_})
        if (fd >= 0)
            ::close(fd);
}

void TcpTerminalPeer::SetAccount(std::string user, std::string password)
{
    user_ = std::move(user);
    password_ = std::move(password);
}

// Call this before the first Step, which otherwise starts listening, and nothing here turns
// listening off again. The delay counts from the accepted switch to transfer.
void TcpTerminalPeer::CloseTransferPortUntilSwitch(uint32_t delayMs)
{
    transferClosedUntilSwitch_ = true;
    transferDelayMs_ = delayMs;
}

void TcpTerminalPeer::OpenTransferPort()
{
    if (!transferListening_ && transferListen_ >= 0 && ::listen(transferListen_, 4) == 0)
        transferListening_ = true;
}

void TcpTerminalPeer::ReplaceChallenge(Bytes bytes, bool hangUp)
{
    replaceChallenge_ = true;
    hangUpAtChallenge_ = hangUp;
    challengeReply_ = std::move(bytes);
}

void TcpTerminalPeer::ReplaceVerdict(Bytes bytes, bool hangUp)
{
    replaceVerdict_ = true;
    hangUpAtVerdict_ = hangUp;
    verdictReply_ = std::move(bytes);
}

void TcpTerminalPeer::DropTransfer()
{
    if (transferFd_ >= 0) {
        ::close(transferFd_);
        transferFd_ = -1;
    }
}

TcpTerminalPeer::Bytes TcpTerminalPeer::Command(const std::string& name)
{
    Bytes b{'C', 'M', 'D', ':'};
    b.insert(b.end(), name.begin(), name.end());
    b.push_back('\n');
    return b;
}

TcpTerminalPeer::Bytes TcpTerminalPeer::Text(const std::string& text)
{
    Bytes b{'A', 'D', 'A', 'T', 'A', ':'};
    b.insert(b.end(), text.begin(), text.end());
    b.push_back('\n');
    return b;
}

TcpTerminalPeer::Bytes TcpTerminalPeer::Raw(const Bytes& payload)
{
    Bytes b(8 + payload.size());
    std::memcpy(b.data(), "RDATA:", 6);
    // The length is two bytes, high byte first: 300 bytes are sent as 1 and 44. It can express at
    // most 65535.
    b[6] = uint8_t(payload.size() >> 8);
    b[7] = uint8_t(payload.size() & 0xFF);
    std::copy(payload.begin(), payload.end(), b.begin() + 8);
    return b;
}

void TcpTerminalPeer::SendControl(const Bytes& bytes)
{
    size_t done = 0;
    // The socket may take only part of the data or none for now, so sending resumes at done. The
    // limit of 1000 tries keeps a program that stops reading from hanging the test.
    for (int tries = 0; controlFd_ >= 0 && done < bytes.size() && tries < 1000; ++tries) {
        const ssize_t n = ::send(controlFd_, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n > 0)
            done += size_t(n);
        else if (n < 0 && errno != EAGAIN && errno != EINTR)
            break;
    }
}

void TcpTerminalPeer::CloseControl()
{
    if (controlFd_ >= 0) {
        ::close(controlFd_);
        controlFd_ = -1;
    }
}

// Removes one complete record from the front of in_. False means that more bytes are needed or
// that garbage_ was set; in_ is then left as it was, so a record split over several reads is
// completed by a later Step.
bool TcpTerminalPeer::TakeRecord(Record& r)
{
    size_t header = 0;
    if (in_.empty())
        return false;
    // Raw payloads go by their length and may contain newline bytes, unlike the other two kinds,
    // which end at the first newline.
    if (StartsWith(in_, "RDATA:")) {
        if (in_.size() < 8)
            return false;
        const size_t n = size_t(in_[6]) << 8 | in_[7];
        if (in_.size() < 8 + n)
            return false;
        r.type = 1;
        r.payload.assign(in_.begin() + 8, in_.begin() + long(8 + n));
        in_.erase(in_.begin(), in_.begin() + long(8 + n));
        return true;
    }
    if (StartsWith(in_, "CMD:"))
        header = 4, r.type = 3;
    else if (StartsWith(in_, "ADATA:"))
        header = 6, r.type = 2;
    else {
        // Not (yet) a known prefix: garbage once six bytes are there.
        const char* prefixes[] = {"RDATA:", "CMD:", "ADATA:"};
        // Compares only as many bytes as have arrived: "RD" may still become "RDATA:", while "RX"
        // fits no prefix and is garbage at once.
        bool partial = false;
        for (const char* p : prefixes)
            if (std::memcmp(in_.data(), p, std::min(in_.size(), std::strlen(p))) == 0)
                partial = true;
        if (!partial)
            garbage_ = true;
        return false;
    }
    for (size_t i = header; i < in_.size(); ++i)
        if (in_[i] == '\n') {
            r.text.assign(in_.begin() + long(header), in_.begin() + long(i));
            in_.erase(in_.begin(), in_.begin() + long(i + 1));
            return true;
        }
    return false;
}

// Each stage accepts one type of record (1 raw, 2 text, 3 command). A wrong one sets garbage_,
// which stops parsing until a new control connection resets it.
void TcpTerminalPeer::OnRecord(const Record& r)
{
    Login& login = logins_.back();
    switch (stage_) {
    case 0: // the switch command
        if (r.type != 3) {
            garbage_ = true;
            return;
        }
        login.command = r.text;
        stage_ = 1;
        return;
    case 1: // the user name
        if (r.type != 2) {
            garbage_ = true;
            return;
        }
        login.user = r.text;
        stage_ = 2;
        // The stage has already moved on, so a scripted reply that keeps the connection open can
        // still be followed by a response.
        if (replaceChallenge_) {
            SendControl(challengeReply_);
            if (hangUpAtChallenge_)
                CloseControl();
            return;
        }
        SendControl(Command("CHALLENGE"));
        SendControl(Raw(challenge_));
        return;
    case 2: // "RESPONSE"
        if (r.type != 3 || r.text != "RESPONSE") {
            garbage_ = true;
            return;
        }
        stage_ = 3;
        return;
    case 3: { // the answer
        if (r.type != 1) {
            garbage_ = true;
            return;
        }
        // Set before the verdict, so later records on this connection fall to the default case and
        // are ignored.
        stage_ = 4;
        uint8_t expected[MD5_DIGEST_LENGTH];
        MD5_CTX md5;
        // The expected answer is the MD5 digest of the challenge bytes followed by the password,
        // in that order.
        MD5Init(&md5);
        MD5Update(&md5, challenge_.data(), challenge_.size());
        MD5Update(&md5, reinterpret_cast<const uint8_t*>(password_.data()), password_.size());
        MD5Final(expected, &md5);
        login.answerMatched =
            r.payload.size() == sizeof expected && std::memcmp(r.payload.data(), expected, sizeof expected) == 0;
        // The match is recorded even here, but a scripted verdict leaves login.verdict and mode_
        // untouched, whatever bytes it sends.
        if (replaceVerdict_) {
            SendControl(verdictReply_);
            if (hangUpAtVerdict_)
                CloseControl();
            return;
        }
        std::string reason;
        // The first failing check wins: an unknown user with a wrong password is rejected for the
        // user name. The run mode lock matters only for a switch to transfer.
        if (login.user != user_)
            reason = "USERNAME unknown";
        else if (!login.answerMatched)
            reason = "PASSWORD wrong";
        else if (login.command == "SWITCH_TO_TR" && runModeLocked_)
            reason = "RUNMODE locked";
        if (!reason.empty()) {
            // Keeps just the first word of the reason, so "PASSWORD wrong" is logged as "REJECT
            // PASSWORD".
            login.verdict = "REJECT " + reason.substr(0, reason.find(' '));
            SendControl(Command("REJECT"));
            SendControl(Text(reason));
            return;
        }
        login.verdict = "ACCEPT";
        SendControl(Command("ACCEPT"));
        if (login.command == "SWITCH_TO_TR") {
            mode_ = Mode::Transfer;
            if (transferClosedUntilSwitch_) {
                transferPending_ = true;
                transferOpensAt_ = GetTickCount64() + transferDelayMs_;
            }
        } else if (login.command == "SWITCH_TO_RUN") {
            mode_ = Mode::Run;
        }
        return;
    }
    default:
        return;
    }
}

void TcpTerminalPeer::Step()
{
    if (!ready_)
        return;
    // Until then the port is bound without listening, so connections to it
    // are refused.
    if (!transferClosedUntilSwitch_)
        OpenTransferPort();
    // Checked before records are handled, so even with a delay of 0 the port opens on the Step
    // after the accepting one.
    if (transferPending_ && GetTickCount64() >= transferOpensAt_) {
        transferPending_ = false;
        OpenTransferPort();
    }
    // A new control connection replaces the old one.
    const int c = AcceptOne(controlListen_);
    if (c >= 0) {
        CloseControl();
        controlFd_ = c;
        stage_ = 0;
        // Leftover bytes and the garbage mark belong to the old connection and would spoil the new
        // login.
        in_.clear();
        garbage_ = false;
        Login login;
        login.connectedAt = GetTickCount64();
        // Each control connection gets its own entry, and the code below relies on logins_.back()
        // existing while one is open.
        logins_.push_back(login);
    }
    if (transferListening_) {
        const int t = AcceptOne(transferListen_);
        if (t >= 0) {
            DropTransfer();
            transferFd_ = t;
            ++transferConnections_;
            transferAcceptedAt_ = GetTickCount64();
        }
    }
    if (controlFd_ >= 0) {
        uint8_t buf[512];
        for (;;) {
            const ssize_t n = ::recv(controlFd_, buf, sizeof buf, 0);
            if (n > 0) {
                in_.insert(in_.end(), buf, buf + n);
                logins_.back().received.insert(logins_.back().received.end(), buf, buf + n);
                continue;
            }
            // Bytes read before the close are still parsed below, though SendControl then sends
            // nothing.
            if (n == 0) { // the program closed its end
                CloseControl();
            }
            break;
        }
        Record r;
        // A silent peer keeps collecting bytes in in_ and in the login's received data, but
        // neither parses nor answers them.
        while (!silent_ && !garbage_ && TakeRecord(r)) {
            OnRecord(r);
            r = Record();
        }
    }
    // Called on each Step while a transfer connection is held, whether or not data has arrived.
    if (transferFd_ >= 0 && serveTransfer_)
        serveTransfer_(transferFd_);
}
