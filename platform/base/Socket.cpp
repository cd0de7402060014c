/*
 * Wraps POSIX stream sockets so that a failure comes back as a return value while the errno behind
 * it is kept per thread for SocketLastError. A caller resolves a host into a SocketAddress,
 * creates a socket of that address's family, connects, and polls for writability before asking
 * SocketPendingError how the connect ended. Host names pass through a replaceable hook that all
 * threads share under one mutex; the start-up count is a separate atomic that the socket calls do
 * not consult.
 */
#include "platform/base/Socket.h"

#include "platform/base/ProcessState.h"

#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <unistd.h>

namespace {

std::atomic<int> g_socketUsers{0};

std::mutex g_hookMutex;
HostLookupHook g_lookupHook;

void ResetHostLookup()
{
    std::lock_guard<std::mutex> lock(g_hookMutex);
    g_lookupHook = nullptr;
}
REGISTER_STATE_RESET("platform.hostLookup", ResetHostLookup);

// A successful call does not clear this, so the value means something only straight after a call
// that did not succeed.
thread_local int t_lastError = 0;

int Fail()
{
    t_lastError = errno;
    return -1;
}

// A literal IPv4 or IPv6 address; false when the text is neither.
bool ParseLiteral(const char* text, int port, SocketAddress& out)
{
    // Cleared first, so that out is empty even when the text is no address and the answer is
    // false.
    out = SocketAddress{};
    sockaddr_in v4{};
    if (inet_pton(AF_INET, text, &v4.sin_addr) == 1) {
        v4.sin_family = AF_INET;
        v4.sin_port = htons(static_cast<uint16_t>(port));
        std::memcpy(&out.storage, &v4, sizeof v4);
        out.length = sizeof v4;
        return true;
    }
    sockaddr_in6 v6{};
    if (inet_pton(AF_INET6, text, &v6.sin6_addr) == 1) {
        v6.sin6_family = AF_INET6;
        v6.sin6_port = htons(static_cast<uint16_t>(port));
        std::memcpy(&out.storage, &v6, sizeof v6);
        out.length = sizeof v6;
        return true;
    }
    return false;
}

bool SystemLookup(const char* name, int port, SocketAddress& out)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    // Without a socket type the list would repeat each address once per type.
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* list = nullptr;
    if (getaddrinfo(name, nullptr, &hints, &list) != 0 || !list)
        return false;
    const addrinfo* chosen = nullptr;
    for (const addrinfo* a = list; a; a = a->ai_next)
        if (a->ai_family == AF_INET) {
            chosen = a;
            break;
        }
    if (!chosen)
        for (const addrinfo* a = list; a; a = a->ai_next)
            if (a->ai_family == AF_INET6) {
                chosen = a;
                break;
            }
    bool ok = false;
    if (chosen && chosen->ai_addrlen <= sizeof out.storage) {
        out = SocketAddress{};
        std::memcpy(&out.storage, chosen->ai_addr, chosen->ai_addrlen);
        out.length = chosen->ai_addrlen;
        // The lookup was given no service, so the address it found carries no port; the port is
        // written in here, in network byte order.
        const uint16_t p = htons(static_cast<uint16_t>(port));
        if (chosen->ai_family == AF_INET)
            reinterpret_cast<sockaddr_in*>(&out.storage)->sin_port = p;
        else
            reinterpret_cast<sockaddr_in6*>(&out.storage)->sin6_port = p;
        ok = true;
    }
    freeaddrinfo(list);
    return ok;
}

} // namespace

int SocketStartup(uint16_t requestedVersion, uint16_t* grantedVersion)
{
    // The major number is the low byte: 0x0302 asks for 2.3 and is granted 2.2, while 0x0101 stays
    // 1.1.
    const int major = requestedVersion & 0xFF;
    const int minor = requestedVersion >> 8;
    if (major == 0)
        return -1; // no such version
    uint16_t granted = requestedVersion;
    if (major > 2 || (major == 2 && minor > 2))
        granted = MakeSocketVersion(2, 2);
    if (grantedVersion)
        *grantedVersion = granted;
    ++g_socketUsers;
    return 0;
}

void SocketCleanup()
{
    // A failed exchange reloads users, so the count stops at 0 however many clean-ups arrive at
    // once; a plain decrement could take it below.
    int users = g_socketUsers.load();
    while (users > 0 && !g_socketUsers.compare_exchange_weak(users, users - 1)) {
    }
}

int SocketUsers() { return g_socketUsers.load(); }

CString SocketAddress::ToString() const
{
    char text[INET6_ADDRSTRLEN] = "";
    int port = 0;
    if (Family() == AF_INET) {
        const auto* a = reinterpret_cast<const sockaddr_in*>(&storage);
        inet_ntop(AF_INET, &a->sin_addr, text, sizeof text);
        port = ntohs(a->sin_port);
        return FormatString("%s:%d", text, port);
    }
    if (Family() == AF_INET6) {
        const auto* a = reinterpret_cast<const sockaddr_in6*>(&storage);
        inet_ntop(AF_INET6, &a->sin6_addr, text, sizeof text);
        port = ntohs(a->sin6_port);
        return FormatString("[%s]:%d", text, port);
    }
    // An address that was never filled in has neither family and gives an empty text.
    return CString();
}

void SetHostLookupHook(HostLookupHook hook)
{
    std::lock_guard<std::mutex> lock(g_hookMutex);
    g_lookupHook = std::move(hook);
}

bool ResolveHost(const char* host, int port, SocketAddress& out)
{
    if (!host || !*host || port <= 0 || port > 65535)
        return false;
    if (ParseLiteral(host, port, out))
        return true;
    // The hook is copied under the lock and called outside it. Called inside, a hook that sets
    // another hook would deadlock on this mutex, and a slow one would hold up other threads.
    HostLookupHook hook;
    {
        std::lock_guard<std::mutex> lock(g_hookMutex);
        hook = g_lookupHook;
    }
    if (hook) {
        CString address;
        // The hook must answer a literal address; another name counts as unknown and does not fall
        // back to the system's lookup.
        return hook(host, address) && ParseLiteral(address, port, out);
    }
    return SystemLookup(host, port, out);
}

SOCKET SocketCreateStream(int family)
{
    const int s = ::socket(family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (s < 0)
        return Fail();
    return s;
}

bool SocketClose(SOCKET s)
{
    if (s == INVALID_SOCKET)
        return true;
    if (::close(s) != 0) {
        t_lastError = errno;
        return false;
    }
    return true;
}

SocketConnectResult SocketConnect(SOCKET s, const SocketAddress& address)
{
    if (::connect(s, reinterpret_cast<const sockaddr*>(&address.storage), address.length) == 0)
        return SocketConnectResult::Connected;
    t_lastError = errno;
    // A non-blocking connect normally ends in EINPROGRESS. An interrupted one also carries on in
    // the background, so it is reported the same way and not as a failure.
    if (errno == EINPROGRESS || errno == EAGAIN || errno == EALREADY || errno == EINTR)
        return SocketConnectResult::InProgress;
    if (errno == ECONNREFUSED)
        return SocketConnectResult::Refused;
    return SocketConnectResult::Failed;
}

int SocketPendingError(SOCKET s)
{
    // Reading SO_ERROR also clears it, so the result has to be kept: a second call would answer 0.
    int error = 0;
    socklen_t len = sizeof error;
    if (::getsockopt(s, SOL_SOCKET, SO_ERROR, &error, &len) != 0)
        return errno;
    return error;
}

int SocketPoll(SOCKET s, bool forRead, bool forWrite) { return SocketWait(s, forRead, forWrite, 0); }

int SocketWait(SOCKET s, bool forRead, bool forWrite, int ms)
{
    pollfd p{};
    p.fd = s;
    p.events = static_cast<short>((forRead ? POLLIN : 0) | (forWrite ? POLLOUT : 0));
    // A negative ms becomes 0 because poll would take it as a wait without end.
    int r;
    do
        r = ::poll(&p, 1, ms < 0 ? 0 : ms);
    while (r < 0 && errno == EINTR);
    if (r < 0)
        return Fail();
    int flags = 0;
    // Here poll itself succeeded and errno says nothing, so the error for a descriptor that is not
    // open is set by hand.
    if (p.revents & POLLNVAL) {
        t_lastError = EBADF;
        return -1;
    }
    if (p.revents & (POLLIN | POLLHUP))
        flags |= SOCKET_READABLE; // a closed stream reads as its end
    if (p.revents & POLLOUT)
        flags |= SOCKET_WRITABLE;
    if (p.revents & POLLERR)
        flags |= SOCKET_FAILED;
    // poll reports a hang-up even when nobody asked for reading, so the flag is taken out again
    // for such callers.
    if (!forRead)
        flags &= ~SOCKET_READABLE;
    return flags;
}

long SocketSend(SOCKET s, const void* bytes, size_t count)
{
    // The result may be smaller than count; the caller then has to send the rest.
    long r;
    do
        r = ::send(s, bytes, count, MSG_NOSIGNAL);
    while (r < 0 && errno == EINTR);
    if (r < 0)
        return Fail();
    return r;
}

long SocketReceive(SOCKET s, void* buffer, size_t count)
{
    long r;
    do
        r = ::recv(s, buffer, count, 0);
    while (r < 0 && errno == EINTR);
    if (r < 0)
        return Fail();
    return r;
}

int SocketLastError() { return t_lastError; }

bool SocketWouldBlock(int error) { return error == EAGAIN || error == EWOULDBLOCK; }
