#pragma once
// The TCP/IP link. The download frames travel unchanged as a byte stream on
// a connection to the terminal's transfer port. Before that connection is
// made the link can switch the terminal out of run mode: it connects to the
// terminal's control port, logs in with a challenge-response exchange, sends
// the switch command and disconnects; closing the link switches the terminal
// back the same way.
//
// Control records on the control port:
//   raw data  "RDATA:" length (2 bytes, high byte first) payload
//   text      "ADATA:" text LF
//   command   "CMD:" name LF
//
// Sockets are non-blocking and polled; every wait runs the idle callback,
// which pumps the user interface through the owning message and notices a
// stop.

#include "platform/base/CString.h"
#include "platform/base/Socket.h"
#include "transfer/BaseIO.h"

#include <cstdint>
#include <vector>

class TransferMessage;

// One record of the control protocol, with its own copy of the bytes.
class CTCPFrame {
public:
    enum Type { TypeEmpty = 0, TypeRaw = 1, TypeText = 2, TypeCommand = 3 };
    enum Command {
        CmdNone = 0,
        CmdSwitchToTransfer = 1, // "SWITCH_TO_TR"
        CmdSwitchToRun = 2,      // "SWITCH_TO_RUN"
        CmdChallenge = 3,
        CmdResponse = 4,
        CmdAccept = 5,
        CmdReject = 6,
    };
    static constexpr int kMaxPayload = 0xFFFF; // raw data carries a 2-byte length

    // Builds a raw-data frame of length bytes (1..65535), a text frame of
    // length bytes plus LF (the text may not hold an LF of its own), or the
    // command frame of the command number. False for an unknown type or
    // command, or data that cannot be framed.
    bool Build(int type, const uint8_t* data, int length, int command = CmdNone);
    // Recognises one whole frame at the start of the bytes and copies it.
    // False (and an empty frame) when the bytes do not begin with one.
    bool Parse(const uint8_t* bytes, int length);
    void Clear();

    int GetType() const { return m_type; }
    int GetCommand() const { return m_command; }
    int GetPayloadLength() const { return m_payloadLength; }
    const uint8_t* GetPayload() const { return m_data.data() + m_headerLength; }
    // The payload byte at i; 0 outside the payload.
    uint8_t GetPayloadByte(int i) const;
    const uint8_t* GetData() const { return m_data.data(); }
    int GetLength() const { return m_length; }
    int GetHeaderLength() const { return m_headerLength; }
    // The payload as text (a text frame's text, a command's name).
    CString GetText() const;

    // The command's name, or null for a number outside the table.
    static const char* GetCommandName(int command);
    // The command number of exactly that name, 0 when none.
    static int FindCommand(const uint8_t* name, int length);

    // "Dump of TCPFrame\tFrameType: ..." and the frame bytes in hex.
    CString Dump() const;

private:
    int m_type = TypeEmpty;
    int m_command = CmdNone;
    int m_length = 0;
    int m_payloadLength = 0;
    int m_headerLength = 0;
    std::vector<uint8_t> m_data;
};

class CTCPTransfer : public BaseIO {
    DECLARE_DYNAMIC(CTCPTransfer)

public:
    // Error codes, handed to the caller of the open.
    enum Error {
        ErrNone = 0,
        ErrSocket = 1,   // socket error or connection lost
        ErrUserName = 2, // the terminal rejected the user name
        ErrPassword = 3, // the terminal rejected the password
        ErrRunMode = 4,  // the terminal cannot leave run mode
        ErrStopped = 5,  // stopped by the user
        ErrProtocol = 6, // protocol error
        ErrRefused = 7,  // connection refused
    };
    // A text or command line from the terminal longer than this is garbage.
    static constexpr int kMaxLineLength = 4096;

    explicit CTCPTransfer(TransferMessage* owner = nullptr);
    ~CTCPTransfer() override;
    CTCPTransfer(const CTCPTransfer&) = delete;
    CTCPTransfer& operator=(const CTCPTransfer&) = delete;

    // Connects to the terminal's transfer port; with switching the terminal
    // is first switched to transfer mode over the control port. True on
    // success, else the error code tells why.
    virtual bool Open(const char* host, int transferPort, int controlPort, bool switchMode, const char* userName,
                      const char* password);
    // Closes the connection; with switching the terminal goes back to run
    // mode. True when both succeeded.
    virtual bool Close();
    // Starts the socket library (version 1.1).
    virtual bool StartSockets();

    // Connects to the host's port into s; false with the error code set.
    bool Connect(const char* host, int port, SOCKET& s);
    // The login exchange on the connected control socket for command 1
    // (to transfer mode) or 2 (to run mode).
    bool Login(int command);
    bool SendFrame(const CTCPFrame& frame);
    bool ReceiveFrame(CTCPFrame& frame);

    int GetError() const { return m_error; }
    void SetOwner(TransferMessage* owner) { m_owner = owner; }
    bool IsConnected() const { return m_socket != INVALID_SOCKET; }
    bool SocketsStarted() const { return m_socketsStarted; }
    // "WSAInitialized:<flag> Connected:<1|0>".
    CString Dump() const;

    int OnIdle() override;
    void SetBreak() override {}
    void ClearBreak() override {}
    void PurgeRx() override {}
    void PurgeTx() override {}
    bool Write(const uint8_t* bytes, int count) override;
    // Exactly count bytes without a time-out: count when all arrived, a
    // negative result on a stop or a lost connection.
    int Read(uint8_t* buffer, int count, uint32_t timeoutMs) override;
    // Bytes up to count or up to and including the stop byte, without a
    // time-out; negative on a stop or a lost connection.
    int ReadUntil(uint8_t* buffer, int count, uint8_t stop, uint32_t timeoutMs) override;
    int OutQueueCount() override { return 0; }
    // 1 when the socket can be read at once, else 0.
    int InQueueCount() override;
    // Ends when the socket can be read (a reply on a fast link comes in
    // microseconds).
    void WaitForInput(unsigned milliseconds) override;

protected:
    // Waits ms milliseconds running the idle callback; false on a stop.
    bool WaitIdle(uint32_t ms);
    void SetState(int state);
    void CloseSocket();
    bool SendBytes(const uint8_t* bytes, int count);
    // One byte, 0..255; -1 with the error code set.
    int ReceiveByte();
    // One idle round; false (error 5) on a stop. With evenWithInput the
    // owner is pumped even while input is waiting. A round that took no
    // time pauses a millisecond.
    bool IdleRound(bool evenWithInput = false, SOCKET waitOn = INVALID_SOCKET, int ready = 0);
    // A pause of up to the milliseconds, ended as soon as the socket waitOn
    // is ready for what ready asks (SOCKET_READABLE, SOCKET_WRITABLE); a
    // plain sleep without a socket, or in a test's fake time.
    void Pause(SOCKET waitOn, int ready, unsigned milliseconds);

    TransferMessage* m_owner;
    bool m_socketsStarted = false;
    SOCKET m_socket = INVALID_SOCKET;
    bool m_switch = false;
    CString m_userName;
    CString m_password;
    CString m_host;
    int m_controlPort = 0;
    int m_transferPort = 0;
    int m_error = ErrNone;
};
