#pragma once
// Stream sockets for the program's TCP/IP links, on POSIX sockets. Sockets
// are created non-blocking; callers poll them with a zero time-out and do
// their own waiting, so that every wait can pump the user interface.

#include "platform/base/CString.h"

#include <cstdint>
#include <functional>
#include <sys/socket.h>

using SOCKET = int;
constexpr SOCKET INVALID_SOCKET = -1;

// Starts the socket library for one user. The requested version is
// major | minor << 8; the granted version is the requested one, at most 2.2.
// 0 on success. Every successful start is matched by one SocketCleanup.
int SocketStartup(uint16_t requestedVersion, uint16_t* grantedVersion);
void SocketCleanup();
// Users that started and did not yet release the library.
int SocketUsers();

constexpr uint16_t MakeSocketVersion(int major, int minor)
{
    return static_cast<uint16_t>((major & 0xFF) | (minor & 0xFF) << 8);
}

struct SocketAddress {
    sockaddr_storage storage{};
    socklen_t length = 0;

    int Family() const { return storage.ss_family; }
    // "127.0.0.1:3000", "[::1]:3000".
    CString ToString() const;
};

// The address of a host and port: a dotted IPv4 address as it stands, an
// IPv6 address in its text form, otherwise the host looked up by name (the
// first IPv4 address, or the first address when it has none). False when
// the host is unknown or the port is outside 1..65535.
bool ResolveHost(const char* host, int port, SocketAddress& out);

// Replaces the lookup of host names (not of literal addresses); the hook
// answers an address text for a name, or false for an unknown name. An
// empty function brings the system's lookup back. Tests use this so that
// no name ever leaves the machine.
using HostLookupHook = std::function<bool(const char* name, CString& address)>;
void SetHostLookupHook(HostLookupHook hook);

// A non-blocking stream socket of the address's family; INVALID_SOCKET on
// failure (SocketLastError tells why).
SOCKET SocketCreateStream(int family);
bool SocketClose(SOCKET s);

// Starts a connection. Connected at once, in progress (poll for writable),
// refused, or failed for another reason.
enum class SocketConnectResult { Connected, InProgress, Refused, Failed };
SocketConnectResult SocketConnect(SOCKET s, const SocketAddress& address);
// The pending error of a socket (0 when none), e.g. of a finished connect.
int SocketPendingError(SOCKET s);

// Poll with a zero time-out. Negative on a polling error, else a mix of the
// flags below.
enum { SOCKET_READABLE = 1, SOCKET_WRITABLE = 2, SOCKET_FAILED = 4 };
int SocketPoll(SOCKET s, bool forRead, bool forWrite);
// The same, waiting up to ms milliseconds for the socket to become ready
// (it answers as soon as it is).
int SocketWait(SOCKET s, bool forRead, bool forWrite, int ms);

// Bytes sent or received; -1 on an error (SocketWouldBlock tells whether
// the socket was only not ready); a receive of 0 is the peer's end of the
// stream. Sending never raises a signal on a broken connection.
long SocketSend(SOCKET s, const void* bytes, size_t count);
long SocketReceive(SOCKET s, void* buffer, size_t count);

int SocketLastError();
bool SocketWouldBlock(int error);
