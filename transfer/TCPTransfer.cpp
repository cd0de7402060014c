/*
 * Carries a transfer over TCP/IP: unframed bytes on the transfer port and, in switch mode, a login
 * on the control port that moves the terminal into transfer mode first and back to run mode at the
 * end. CTCPFrame builds and parses the login's records, and Login passes them through SendFrame
 * and ReceiveFrame. These share SendBytes and ReceiveByte with Write, Read and ReadUntil. Waits
 * poll the socket and call IdleRound in between, so the owner's idle step can end them. Failures
 * leave their code in m_error, which Open and its retry loop depend on.
 */
#include "transfer/TCPTransfer.h"

#include "platform/base/Clock.h"
#include "transfer/TransferMessage.h"

#include <cstring>
#include <md5.h>
#include <new>
#include <string.h>

IMPLEMENT_DYNAMIC(CTCPTransfer, BaseIO)

namespace {

// The index is the command's number, in GetCommandName and FindCommand alike, so the order has to
// match the Cmd constants of CTCPFrame. Slot 0 is no command and both lookups pass over it.
const char* const kTCPTransferCommandNames[] = {
    nullptr, "SWITCH_TO_TR", "SWITCH_TO_RUN", "CHALLENGE", "RESPONSE", "ACCEPT", "REJECT",
};
constexpr int kCommandCount = int(sizeof kTCPTransferCommandNames / sizeof kTCPTransferCommandNames[0]);

constexpr char kRawPrefix[] = "RDATA:";
constexpr char kTextPrefix[] = "ADATA:";
constexpr char kCommandPrefix[] = "CMD:";
constexpr int kRawHeader = 8; // prefix and 2 length bytes
constexpr int kTextHeader = 6;
constexpr int kCommandHeader = 4;
// ReceiveFrame gives up when this many bytes have come without a colon.
constexpr int kLongestPrefix = 6;

bool StartsWith(const uint8_t* bytes, int length, const char* prefix)
{
    const int n = static_cast<int>(std::strlen(prefix));
    return length >= n && std::memcmp(bytes, prefix, n) == 0;
}

// Index of the first LF at or after from, -1 when none.
int FindLineEnd(const uint8_t* bytes, int length, int from)
{
    for (int i = from; i < length; ++i)
        if (bytes[i] == '\n')
            return i;
    return -1;
}

// Overwrites the characters before letting go of them, since emptying a string need not clear its
// memory. explicit_bzero is used because a compiler may drop a plain memset on memory that is not
// read again.
void WipeString(CString& s)
{
    if (!s.IsEmpty()) {
        const int n = s.GetLength();
        explicit_bzero(s.GetBuffer(n), static_cast<size_t>(n));
        s.ReleaseBuffer(0);
    }
    s.Empty();
}

// Only the beginning has to match, so a reason such as "PASSWORD wrong" still counts as PASSWORD.
bool TextHasPrefix(const CString& text, const char* prefix)
{
    return std::strncmp(text.c_str(), prefix, std::strlen(prefix)) == 0;
}

} // namespace

// ---- control frames ------------------------------------------------------

void CTCPFrame::Clear()
{
    m_type = TypeEmpty;
    m_command = CmdNone;
    m_length = m_payloadLength = m_headerLength = 0;
    m_data.clear();
}

const char* CTCPFrame::GetCommandName(int command)
{
    return command > 0 && command < kCommandCount ? kTCPTransferCommandNames[command] : nullptr;
}

int CTCPFrame::FindCommand(const uint8_t* name, int length)
{
    // The length is compared first because the received name has no terminating zero, and so that
    // a longer name that merely begins like a known one, such as "ACCEPTED", does not match.
    for (int i = 1; i < kCommandCount; ++i)
        if (static_cast<int>(std::strlen(kTCPTransferCommandNames[i])) == length &&
            std::memcmp(kTCPTransferCommandNames[i], name, length) == 0)
            return i;
    return CmdNone;
}

// Builds a complete record in m_data. The type is set last, so a refused build leaves an empty
// frame, which SendFrame will not send.
bool CTCPFrame::Build(int type, const uint8_t* data, int length, int command)
{
    Clear();
    switch (type) {
    case TypeRaw:
        if (!data || length <= 0 || length > kMaxPayload)
            return false;
        m_data.assign(kRawPrefix, kRawPrefix + 6);
        // The length goes high byte first: 300 becomes 01 2C. Since the length is sent, a raw
        // payload may contain line feeds, which the other two kinds use as their end.
        m_data.push_back(static_cast<uint8_t>(length >> 8));
        m_data.push_back(static_cast<uint8_t>(length & 0xFF));
        m_data.insert(m_data.end(), data, data + length);
        m_headerLength = kRawHeader;
        m_payloadLength = length;
        break;
    case TypeText:
        // A line break inside the text would end the record early and let
        // the rest be read as records of their own.
        if (length < 0 || (length > 0 && !data) || (length > 0 && std::memchr(data, '\n', length)))
            return false;
        m_data.assign(kTextPrefix, kTextPrefix + kTextHeader);
        if (length > 0)
            m_data.insert(m_data.end(), data, data + length);
        m_data.push_back('\n');
        m_headerLength = kTextHeader;
        m_payloadLength = length;
        break;
    case TypeCommand: {
        const char* name = GetCommandName(command);
        if (!name)
            return false;
        const int n = static_cast<int>(std::strlen(name));
        m_data.assign(kCommandPrefix, kCommandPrefix + kCommandHeader);
        m_data.insert(m_data.end(), name, name + n);
        m_data.push_back('\n');
        m_headerLength = kCommandHeader;
        m_payloadLength = n;
        m_command = command;
        break;
    }
    default:
        return false;
    }
    m_type = type;
    // The total counts prefix, payload and line feed: "CMD:ACCEPT" with its line feed is 4 + 6 + 1
    // = 11 bytes, with a payload length of 6.
    m_length = static_cast<int>(m_data.size());
    return true;
}

// Takes one record from the front of the bytes and ignores what follows it; GetLength then tells
// how far the record reached. The fields are filled only after the whole record has been checked,
// so a false answer leaves the frame empty.
bool CTCPFrame::Parse(const uint8_t* bytes, int length)
{
    Clear();
    if (!bytes || length <= 0)
        return false;
    int type = TypeEmpty, header = 0, payload = 0, total = 0, command = CmdNone;
    if (StartsWith(bytes, length, kRawPrefix)) {
        if (length < kRawHeader)
            return false;
        // The bytes 01 2C give 1 * 256 + 44 = 300, so at least 308 bytes must be present.
        payload = bytes[6] << 8 | bytes[7];
        if (payload > length - kRawHeader)
            return false; // the payload is not all there
        type = TypeRaw;
        header = kRawHeader;
        total = header + payload;
    } else if (StartsWith(bytes, length, kCommandPrefix)) {
        const int end = FindLineEnd(bytes, length, kCommandHeader);
        if (end < 0)
            return false;
        command = FindCommand(bytes + kCommandHeader, end - kCommandHeader);
        if (command == CmdNone)
            return false;
        type = TypeCommand;
        header = kCommandHeader;
        payload = end - kCommandHeader;
        // The line feed belongs to the total but not to the payload.
        total = end + 1;
    } else if (StartsWith(bytes, length, kTextPrefix)) {
        const int end = FindLineEnd(bytes, length, kTextHeader);
        if (end < 0)
            return false;
        type = TypeText;
        header = kTextHeader;
        // For "ADATA:abc" and a line feed the end is index 9, so the payload is 3 bytes and the
        // record 10.
        payload = end - kTextHeader;
        total = end + 1;
    } else {
        return false;
    }
    m_data.assign(bytes, bytes + total);
    m_type = type;
    m_command = command;
    m_headerLength = header;
    m_payloadLength = payload;
    m_length = total;
    return true;
}

// An index outside the payload answers 0, which looks the same as a zero byte inside it; callers
// that care must check the payload length.
uint8_t CTCPFrame::GetPayloadByte(int i) const
{
    return i >= 0 && i < m_payloadLength ? m_data[m_headerLength + i] : 0;
}

CString CTCPFrame::GetText() const
{
    if (m_payloadLength <= 0)
        return CString();
    return CString(reinterpret_cast<const char*>(GetPayload()), m_payloadLength);
}

CString CTCPFrame::Dump() const
{
    CString out = "Dump of TCPFrame\tFrameType: ";
    switch (m_type) {
    case TypeEmpty:
        out += "Empty";
        break;
    case TypeRaw:
        out += "Raw";
        break;
    case TypeText:
        out += "Text";
        break;
    case TypeCommand:
        out += FormatString("Command(%d)", m_command);
        break;
    default:
        out += "UNKNOWN";
        break;
    }
    out += "\nFramedata:";
    for (uint8_t b : m_data)
        out += FormatString(" %02x", b);
    out += "\n";
    return out;
}

// ---- the link --------------------------------------------------------------

CTCPTransfer::CTCPTransfer(TransferMessage* owner) : m_owner(owner) {}

// Drops the connection without a login, so the terminal is not switched back to run mode here;
// that is the work of Close. The socket is closed before the socket layer it depends on is shut
// down.
CTCPTransfer::~CTCPTransfer()
{
    CloseSocket();
    if (m_socketsStarted)
        SocketCleanup();
    WipeString(m_password);
}

CString CTCPTransfer::Dump() const
{
    return FormatString("WSAInitialized:%d Connected:%d", m_socketsStarted ? 1 : 0, IsConnected() ? 1 : 0);
}

bool CTCPTransfer::StartSockets()
{
    uint16_t granted = 0;
    if (SocketStartup(MakeSocketVersion(1, 1), &granted) != 0)
        return false;
    if ((granted & 0xFF) != 1 && (granted >> 8) != 1) {
        // The startup itself succeeded and needs its matching cleanup. m_socketsStarted stays
        // false, so the destructor does not clean up a second time.
        SocketCleanup();
        return false;
    }
    m_socketsStarted = true;
    return true;
}

void CTCPTransfer::SetState(int state)
{
    if (m_owner)
        m_owner->m_state = state;
}

// Leaves m_error alone and ignores the result of closing, so a code set by Login or Connect
// survives it. Close does report a failed close.
void CTCPTransfer::CloseSocket()
{
    if (m_socket != INVALID_SOCKET) {
        SocketClose(m_socket);
        m_socket = INVALID_SOCKET;
    }
}

int CTCPTransfer::OnIdle()
{
    // Input that is already waiting ends the idle step early, so a reader gets to its bytes
    // without a pump in between.
    if (!m_owner || InQueueCount() > 0)
        return 0;
    const int r = m_owner->OnIdle();
    if (r < 0)
        m_error = ErrStopped;
    return r;
}

bool CTCPTransfer::IdleRound(bool evenWithInput, SOCKET waitOn, int ready)
{
    // If the pump itself took a tick, no pause follows; if it returned within the same tick, a
    // pause of 1 ms keeps the polling loops from spinning.
    const uint64_t before = GetTickCount64();
    // A wait for anything but input pumps even while input is waiting, so
    // that the user can always stop it.
    const int r = evenWithInput && m_owner ? m_owner->OnIdle() : OnIdle();
    if (r < 0) {
        m_error = ErrStopped;
        return false;
    }
    // Time moves on even without a pump.
    if (GetTickCount64() == before)
        Pause(waitOn, ready, 1);
    return true;
}

void CTCPTransfer::Pause(SOCKET waitOn, int ready, unsigned milliseconds)
{
    // The socket's answer ends the pause at once (a reply on a fast link
    // comes in microseconds); in fake time the pause lets that time pass.
    if (waitOn == INVALID_SOCKET || ready == 0 || !GetClock().RunsInRealTime())
        PlatformSleep(milliseconds);
    else
        SocketWait(waitOn, (ready & SOCKET_READABLE) != 0, (ready & SOCKET_WRITABLE) != 0, int(milliseconds));
}

// Keeps pumping for the given time. False means the owner asked to stop, and IdleRound has then
// set ErrStopped.
bool CTCPTransfer::WaitIdle(uint32_t ms)
{
    const uint64_t start = GetTickCount64();
    while (GetTickCount64() - start < ms)
        if (!IdleRound(true))
            return false;
    return true;
}

// Closes whatever socket s holds and connects a new one. Each false return leaves s at
// INVALID_SOCKET and a code in m_error. ErrRefused is kept apart from ErrSocket because Open tries
// again only after a refusal.
bool CTCPTransfer::Connect(const char* host, int port, SOCKET& s)
{
    if (s != INVALID_SOCKET) {
        SocketClose(s);
        s = INVALID_SOCKET;
    }
    SocketAddress address;
    if (!m_socketsStarted || !ResolveHost(host, port, address)) {
        m_error = ErrSocket;
        return false;
    }
    s = SocketCreateStream(address.Family());
    if (s == INVALID_SOCKET) {
        m_error = ErrSocket;
        return false;
    }
    // Answers false so that each failing branch can set the code, close the socket and return in
    // one statement.
    auto fail = [&](int error) {
        m_error = error;
        SocketClose(s);
        s = INVALID_SOCKET;
        return false;
    };
    switch (SocketConnect(s, address)) {
    case SocketConnectResult::Connected:
        return true;
    case SocketConnectResult::Refused:
        return fail(ErrRefused);
    case SocketConnectResult::Failed:
        return fail(ErrSocket);
    case SocketConnectResult::InProgress:
        break;
    }
    for (;;) {
        // A connection attempt in progress shows its end by making the socket writable, so that is
        // what is polled for.
        const int f = SocketPoll(s, false, true);
        if (f < 0)
            return fail(ErrSocket);
        if (f & (SOCKET_WRITABLE | SOCKET_FAILED)) {
            // Being writable does not prove success, as a failed attempt can show it too; the
            // socket's pending error must also be 0.
            if (!(f & SOCKET_FAILED) && SocketPendingError(s) == 0)
                return true;
            return fail(ErrRefused); // the connection attempt failed
        }
        if (!IdleRound(true, s, SOCKET_WRITABLE)) {
            // Closed by hand and not through fail, which would need a code: IdleRound has already
            // set ErrStopped.
            SocketClose(s);
            s = INVALID_SOCKET;
            return false;
        }
    }
}

// Without switch mode this connects straight to the transfer port. With it, the control port comes
// first: log in, drop that connection, then try the transfer port until it answers. The names and
// ports are stored because Close needs them again for the way back.
bool CTCPTransfer::Open(const char* host, int transferPort, int controlPort, bool switchMode, const char* userName,
                        const char* password)
{
    m_host = host ? host : "";
    m_transferPort = transferPort;
    m_controlPort = controlPort;
    m_switch = switchMode;
    m_userName = userName ? userName : "";
    WipeString(m_password);
    m_password = password ? password : "";
    m_error = ErrNone;
    // The result is not tested here: without started sockets Connect fails with ErrSocket. A later
    // Open does not start them a second time.
    if (!m_socketsStarted)
        StartSockets();
    CloseSocket();

    SetState(TS_CONNECTING);
    if (!WaitIdle(500))
        return false;
    if (!m_switch)
        return Connect(m_host, m_transferPort, m_socket);

    if (!Connect(m_host, m_controlPort, m_socket))
        return false;
    SetState(TS_LOGGING_IN);
    // The result is held in a variable because the control connection is closed after a failed
    // login as well as after a good one.
    const bool loggedIn = Login(CTCPFrame::CmdSwitchToTransfer);
    CloseSocket();
    if (!loggedIn)
        return false;
    // The terminal opens its transfer port once it has left run mode.
    for (;;) {
        // The wait comes before each attempt, the first included, to give the terminal time to
        // change over.
        if (!WaitIdle(500))
            return false;
        if (Connect(m_host, m_transferPort, m_socket)) {
            // Clears the ErrRefused of earlier attempts, which a successful Connect does not
            // reset.
            m_error = ErrNone;
            return true;
        }
        // Only a refusal is worth another round, as it is what a port that is not open yet gives.
        // There is no limit on the rounds: a connection, a different error or the user's stop ends
        // them.
        if (m_error != ErrRefused)
            return false;
    }
}

// Closes the transfer connection and, in switch mode, logs in on the control port once more to put
// the terminal back into run mode. That is tried even if closing the first socket failed, and true
// needs both to succeed.
bool CTCPTransfer::Close()
{
    bool closed = true;
    if (m_socket != INVALID_SOCKET) {
        if (!SocketClose(m_socket)) {
            m_error = ErrSocket;
            closed = false;
        }
        m_socket = INVALID_SOCKET;
    }
    if (!m_switch)
        return closed;
    SetState(TS_CONNECTING);
    bool switched = false;
    if (WaitIdle(500) && Connect(m_host, m_controlPort, m_socket)) {
        SetState(TS_LOGGING_IN);
        switched = Login(CTCPFrame::CmdSwitchToRun);
        CloseSocket();
    }
    return closed && switched;
}

// Runs the whole exchange on the connected socket: command and user name go out, CHALLENGE and a
// raw record come in, RESPONSE and the digest go out, then ACCEPT, or REJECT and a text with the
// reason, comes in. A step out of this order ends it with ErrProtocol.
bool CTCPTransfer::Login(int command)
{
    CTCPFrame request, user;
    if (command != CTCPFrame::CmdSwitchToTransfer && command != CTCPFrame::CmdSwitchToRun) {
        m_error = ErrProtocol;
        return false;
    }
    request.Build(CTCPFrame::TypeCommand, nullptr, 0, command);
    // Built before anything is sent, so a name with a line feed in it, which Build refuses, fails
    // without a byte going out.
    if (!user.Build(CTCPFrame::TypeText, reinterpret_cast<const uint8_t*>(m_userName.c_str()),
                    m_userName.GetLength())) {
        m_error = ErrUserName; // a name that cannot be sent as one record
        return false;
    }
    if (!SendFrame(request) || !SendFrame(user))
        return false;

    CTCPFrame frame;
    if (!ReceiveFrame(frame))
        return false;
    if (frame.GetType() != CTCPFrame::TypeCommand || frame.GetCommand() != CTCPFrame::CmdChallenge) {
        m_error = ErrProtocol;
        return false;
    }
    if (!ReceiveFrame(frame))
        return false;
    // An empty challenge would make the answer a fixed hash of the password.
    if (frame.GetType() != CTCPFrame::TypeRaw || frame.GetPayloadLength() <= 0) {
        m_error = ErrProtocol;
        return false;
    }

    uint8_t digest[MD5_DIGEST_LENGTH];
    MD5_CTX md5;
    MD5Init(&md5);
    // The digest is taken over the challenge first and the password second; the terminal must hash
    // in the same order to get the same 16 bytes.
    MD5Update(&md5, frame.GetPayload(), static_cast<size_t>(frame.GetPayloadLength()));
    MD5Update(&md5, reinterpret_cast<const uint8_t*>(m_password.c_str()), static_cast<size_t>(m_password.GetLength()));
    MD5Final(digest, &md5);
    // The context still holds state derived from the password.
    explicit_bzero(&md5, sizeof md5);

    CTCPFrame response;
    response.Build(CTCPFrame::TypeCommand, nullptr, 0, CTCPFrame::CmdResponse);
    if (!SendFrame(response))
        return false;
    response.Build(CTCPFrame::TypeRaw, digest, MD5_DIGEST_LENGTH);
    // Build has copied the digest into the frame, so the local array can be cleared before the
    // frame is sent.
    explicit_bzero(digest, sizeof digest);
    if (!SendFrame(response))
        return false;

    if (!ReceiveFrame(frame))
        return false;
    if (frame.GetType() == CTCPFrame::TypeCommand && frame.GetCommand() == CTCPFrame::CmdAccept)
        return true;
    if (frame.GetType() != CTCPFrame::TypeCommand || frame.GetCommand() != CTCPFrame::CmdReject) {
        m_error = ErrProtocol;
        return false;
    }
    if (!ReceiveFrame(frame))
        return false;
    // The kind of failure is told by the first word of the text. A record that is not text, or a
    // text with another beginning, ends as ErrProtocol.
    const CString reason = frame.GetType() == CTCPFrame::TypeText ? frame.GetText() : CString();
    if (frame.GetType() == CTCPFrame::TypeText && TextHasPrefix(reason, "USERNAME"))
        m_error = ErrUserName;
    else if (frame.GetType() == CTCPFrame::TypeText && TextHasPrefix(reason, "PASSWORD"))
        m_error = ErrPassword;
    else if (frame.GetType() == CTCPFrame::TypeText && TextHasPrefix(reason, "RUNMODE"))
        m_error = ErrRunMode;
    else
        m_error = ErrProtocol;
    return false;
}

// Sends all the bytes or fails; a count of 0 succeeds if the socket is open. There is no time-out:
// a full connection is waited on until it takes more, fails, or the owner asks to stop.
bool CTCPTransfer::SendBytes(const uint8_t* bytes, int count)
{
    if (m_socket == INVALID_SOCKET || (count > 0 && !bytes)) {
        m_error = ErrSocket;
        return false;
    }
    int sent = 0;
    while (sent < count) {
        const long r = SocketSend(m_socket, bytes + sent, static_cast<size_t>(count - sent));
        if (r > 0) {
            // One call may take only part of the data: if 400 of 1000 bytes were taken, the next
            // call starts at byte 400 with 600 to go.
            sent += static_cast<int>(r);
            continue;
        }
        if (r < 0 && SocketWouldBlock(SocketLastError())) {
            for (;;) {
                const int f = SocketPoll(m_socket, false, true);
                if (f < 0 || (f & SOCKET_FAILED)) {
                    m_error = ErrSocket;
                    return false;
                }
                if (f & SOCKET_WRITABLE)
                    break;
                if (!IdleRound(true, m_socket, SOCKET_WRITABLE))
                    return false;
            }
            // Nothing was taken in the round that would have blocked, so sent is unchanged and the
            // same bytes are offered again.
            continue;
        }
        m_error = ErrSocket;
        return false;
    }
    return true;
}

// Answers 0..255, or -1 with the cause in m_error. It waits without a time limit; the peer's data,
// an error or the owner's stop ends the wait.
int CTCPTransfer::ReceiveByte()
{
    if (m_socket == INVALID_SOCKET) {
        m_error = ErrSocket;
        return -1;
    }
    for (;;) {
        const int f = SocketPoll(m_socket, true, false);
        if (f < 0) {
            m_error = ErrSocket;
            return -1;
        }
        // A socket marked as failed is read as well, and the result of the receive decides between
        // a byte, another poll and an error.
        if (f & (SOCKET_READABLE | SOCKET_FAILED)) {
            uint8_t b = 0;
            const long r = SocketReceive(m_socket, &b, 1);
            if (r == 1)
                return b;
            if (r < 0 && SocketWouldBlock(SocketLastError()))
                continue;        // nothing after all: poll again
            m_error = ErrSocket; // the end of the stream or an error
            return -1;
        }
        if (!IdleRound(false, m_socket, SOCKET_READABLE))
            return -1;
    }
}

bool CTCPTransfer::SendFrame(const CTCPFrame& frame)
{
    if (frame.GetType() == CTCPFrame::TypeEmpty) {
        m_error = ErrProtocol;
        return false;
    }
    return SendBytes(frame.GetData(), frame.GetLength());
}

// Reads byte by byte so that nothing beyond this record leaves the stream; the next call begins at
// the next record. On false the frame is empty, but the bytes read so far are gone from the
// stream.
bool CTCPTransfer::ReceiveFrame(CTCPFrame& frame)
{
    frame.Clear();
    std::vector<uint8_t> bytes;
    for (;;) {
        const int b = ReceiveByte();
        if (b < 0)
            return false;
        bytes.push_back(static_cast<uint8_t>(b));
        if (b == ':')
            break;
        // Tested after the colon, so "RDATA:" passes with its colon as sixth byte, while six bytes
        // without one are refused.
        if (static_cast<int>(bytes.size()) >= kLongestPrefix) {
            m_error = ErrProtocol;
            return false;
        }
    }
    const int n = static_cast<int>(bytes.size());
    if (StartsWith(bytes.data(), n, kRawPrefix) && n == 6) {
        uint8_t len[2];
        for (uint8_t& l : len) {
            const int b = ReceiveByte();
            if (b < 0)
                return false;
            l = static_cast<uint8_t>(b);
            bytes.push_back(l);
        }
        // The two bytes can announce at most 65535, which bounds this loop; an announced length of
        // 0 reads nothing more.
        const int payload = len[0] << 8 | len[1];
        for (int i = 0; i < payload; ++i) {
            const int b = ReceiveByte();
            if (b < 0)
                return false;
            bytes.push_back(static_cast<uint8_t>(b));
        }
    } else if ((StartsWith(bytes.data(), n, kTextPrefix) && n == 6) ||
               (StartsWith(bytes.data(), n, kCommandPrefix) && n == 4)) {
        for (;;) {
            const int b = ReceiveByte();
            if (b < 0)
                return false;
            bytes.push_back(static_cast<uint8_t>(b));
            if (b == '\n')
                break;
            // Keeps a peer that never sends a line feed from growing the buffer without end. The
            // prefix counts towards the limit, and as the line feed is tested first, it may itself
            // be the one byte beyond it.
            if (static_cast<int>(bytes.size()) > kMaxLineLength) {
                m_error = ErrProtocol;
                return false;
            }
        }
    } else {
        m_error = ErrProtocol;
        return false;
    }
    // Parse checks the collected record as a whole; this is where a well-formed line with an
    // unknown command name is turned down.
    if (!frame.Parse(bytes.data(), static_cast<int>(bytes.size()))) {
        m_error = ErrProtocol;
        return false;
    }
    return true;
}

bool CTCPTransfer::Write(const uint8_t* bytes, int count) { return SendBytes(bytes, count); }

// Waits for all count bytes, whatever time-out is passed. An error and a stop both give -1, even
// after some bytes were stored; m_error tells them apart.
int CTCPTransfer::Read(uint8_t* buffer, int count, uint32_t)
{
    for (int i = 0; i < count; ++i) {
        const int b = ReceiveByte();
        if (b < 0)
            return -1;
        buffer[i] = static_cast<uint8_t>(b);
    }
    return count > 0 ? count : 0;
}

// Ends at the stop byte, which is stored and counted, or when the buffer is full; the last byte
// stored shows which it was. The time-out is not used here either.
int CTCPTransfer::ReadUntil(uint8_t* buffer, int count, uint8_t stop, uint32_t)
{
    int n = 0;
    while (n < count) {
        const int b = ReceiveByte();
        if (b < 0)
            return -1;
        buffer[n++] = static_cast<uint8_t>(b);
        if (b == stop)
            break;
    }
    return n;
}

void CTCPTransfer::WaitForInput(unsigned milliseconds) { Pause(m_socket, SOCKET_READABLE, milliseconds); }

int CTCPTransfer::InQueueCount()
{
    if (m_socket == INVALID_SOCKET)
        return 0;
    const int f = SocketPoll(m_socket, true, false);
    // Answers a flag and not a number of bytes. A failed socket counts as input, so that a waiting
    // reader goes on to the receive and meets the error there.
    return f > 0 && (f & (SOCKET_READABLE | SOCKET_FAILED)) ? 1 : 0;
}

// ---- the message's TCP/IP link -----------------------------------------

int TransferMessage::OpenTCP(const char* host, int transferPort, int controlPort, bool switchMode, const char* userName,
                             const char* password)
{
    m_fileMode = false;
    m_link.reset();
    CTCPTransfer* link = nullptr;
    try {
        auto created = std::make_unique<CTCPTransfer>(this);
        link = created.get();
        // The message owns the link before it is opened, so it already has its link when the idle
        // step runs during the connection attempt. The plain pointer stays valid for as long as
        // m_link keeps the object.
        m_link = std::move(created);
    } catch (const std::bad_alloc&) {
        return -1;
    }
    if (link->Open(host, transferPort, controlPort, switchMode, userName, password))
        return 0;
    // Every failed open answers a code of its own; none is success.
    return link->GetError() != CTCPTransfer::ErrNone ? link->GetError() : CTCPTransfer::ErrSocket;
}

bool TransferMessage::CloseTCP()
{
    // The link may also be a serial or a file link, so its class is checked before the cast. For
    // those, and with no link at all, there is nothing to switch back and the answer is true.
    if (m_link && m_link->IsKindOf(RUNTIME_CLASS(CTCPTransfer)))
        return static_cast<CTCPTransfer*>(m_link.get())->Close();
    return true;
}
