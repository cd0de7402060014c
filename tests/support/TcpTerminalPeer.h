#pragma once
// The terminal's side of a TCP/IP link, on loopback only. It listens on a
// control port and a transfer port of 127.0.0.1 (or ::1) and is driven from
// the message pump (Step), so a test runs it in the program's own thread.
//
// On the control port it plays the login: it reads the switch command and
// the user name, sends "CMD:CHALLENGE" and the challenge as raw data, reads
// "CMD:RESPONSE" and the 16-byte answer, checks it against MD5(challenge +
// password) and answers "CMD:ACCEPT", or "CMD:REJECT" followed by a text
// beginning with "USERNAME", "PASSWORD" or "RUNMODE". Any of its answers can
// be replaced by scripted bytes, so that a test can send garbage.
//
// The transfer port can stay closed until the terminal has left run mode
// (and a little longer), as a real terminal's does. What arrives on an
// accepted transfer connection is handed to a scripted terminal.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class TcpTerminalPeer {
public:
    using Bytes = std::vector<uint8_t>;

    enum class Mode { Run, Transfer };

    // One login conversation on the control port.
    struct Login {
        std::string command; // "SWITCH_TO_TR", "SWITCH_TO_RUN" (as received)
        std::string user;
        bool answerMatched = false; // the 16 bytes were MD5(challenge + password)
        std::string verdict;        // "ACCEPT", "REJECT USERNAME" ... or "" when none was sent
        Bytes received;             // every byte the program sent on this connection
        uint64_t connectedAt = 0;
    };

    explicit TcpTerminalPeer(bool ipv6 = false);
    ~TcpTerminalPeer();
    TcpTerminalPeer(const TcpTerminalPeer&) = delete;
    TcpTerminalPeer& operator=(const TcpTerminalPeer&) = delete;

    bool Ready() const { return ready_; }
    const char* Host() const { return ipv6_ ? "::1" : "127.0.0.1"; }
    int ControlPort() const { return controlPort_; }
    int TransferPort() const { return transferPort_; }

    void SetAccount(std::string user, std::string password);
    void SetChallenge(Bytes challenge) { challenge_ = std::move(challenge); }
    // The terminal refuses to leave run mode ("RUNMODE").
    void SetRunModeLocked(bool locked) { runModeLocked_ = locked; }
    // The transfer port opens at the first Step; with this, only after the
    // switch to transfer mode and then delayMs more of the clock's time.
    void CloseTransferPortUntilSwitch(uint32_t delayMs);
    // Replaces what the terminal sends after the user name (normally the
    // challenge command and the challenge) / after the answer (normally the
    // verdict). Empty bytes with hangUp: the connection is closed instead.
    void ReplaceChallenge(Bytes bytes, bool hangUp = false);
    void ReplaceVerdict(Bytes bytes, bool hangUp = false);
    // Sends nothing at all on the control port.
    void StaySilent(bool silent) { silent_ = silent; }

    // Plays one round: accepts, reads, answers. Call it from the pump.
    void Step();

    Mode GetMode() const { return mode_; }
    const std::vector<Login>& Logins() const { return logins_; }
    int TransferConnections() const { return transferConnections_; }
    uint64_t TransferAcceptedAt() const { return transferAcceptedAt_; }
    // The accepted transfer connection (-1 when none); a test serves it.
    int TransferFd() const { return transferFd_; }
    void SetTransferServer(std::function<void(int fd)> serve) { serveTransfer_ = std::move(serve); }
    // Closes the accepted transfer connection, as a terminal that goes away.
    void DropTransfer();

    // Frame builders of the terminal's side.
    static Bytes Command(const std::string& name);
    static Bytes Text(const std::string& text);
    static Bytes Raw(const Bytes& payload);

private:
    struct Record {
        int type = 0; // 1 raw, 2 text, 3 command
        std::string text;
        Bytes payload;
    };
    // Takes one whole record from the front of in_; false when not all there
    // yet; garbage sets garbage_.
    bool TakeRecord(Record& r);
    void OnRecord(const Record& r);
    void SendControl(const Bytes& bytes);
    void CloseControl();
    void OpenTransferPort();

    bool ipv6_;
    bool ready_ = false;
    int controlListen_ = -1;
    int transferListen_ = -1;
    int controlFd_ = -1;
    int transferFd_ = -1;
    int controlPort_ = 0;
    int transferPort_ = 0;
    bool transferListening_ = false;
    bool transferClosedUntilSwitch_ = false;
    uint32_t transferDelayMs_ = 0;
    uint64_t transferOpensAt_ = 0;
    bool transferPending_ = false;

    std::string user_ = "user";
    std::string password_ = "secret";
    Bytes challenge_;
    bool runModeLocked_ = false;
    bool silent_ = false;
    bool replaceChallenge_ = false, hangUpAtChallenge_ = false;
    bool replaceVerdict_ = false, hangUpAtVerdict_ = false;
    Bytes challengeReply_, verdictReply_;

    Mode mode_ = Mode::Run;
    int stage_ = 0;
    Bytes in_;
    bool garbage_ = false;
    std::vector<Login> logins_;
    int transferConnections_ = 0;
    uint64_t transferAcceptedAt_ = 0;
    std::function<void(int fd)> serveTransfer_;
};
