// The TCP/IP link over loopback: control records, the challenge-response
// login against a terminal peer, switching between run and transfer mode,
// the byte-link operations and a message sent over the connection. The
// peer runs from the pump of a fake clock, so every wait runs in fake time.

#include "transfer/TCPTransfer.h"
#include "platform/base/Clock.h"
#include "platform/base/Socket.h"
#include "tests/support/FakeClock.h"
#include "tests/support/TcpTerminalPeer.h"
#include "tests/support/TerminalPeer.h"
#include "transfer/TransferMessage.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using Bytes = std::vector<uint8_t>;

// A literal passed here ends at its first zero byte, because it becomes a std::string from a C
// string. Records that contain zeros are therefore put together with Cat from B(...) and
// Bytes{...} parts.
Bytes B(const std::string& s) { return Bytes(s.begin(), s.end()); }

Bytes Cat(std::initializer_list<Bytes> parts)
{
    Bytes r;
    for (const Bytes& p : parts)
        r.insert(r.end(), p.begin(), p.end());
    return r;
}

// Copies the whole record, prefix and line feed or length field included, so that tests compare
// exactly what would go over the line.
Bytes Frame(const CTCPFrame& f) { return Bytes(f.GetData(), f.GetData() + f.GetLength()); }

// ---- control records -------------------------------------------------------

TEST(TcpFrame, BuildLayouts)
{
    CTCPFrame f;
    const uint8_t ab[] = {'o', 'p'};
    // A text record is the prefix "ADATA:", the text and a line feed: 6 + 2 + 1 = 9 bytes, of
    // which 2 are payload.
    ASSERT_TRUE(f.Build(CTCPFrame::TypeText, ab, 2));
    EXPECT_EQ(Frame(f), B("ADATA:op\n"));
    EXPECT_EQ(f.GetLength(), 9);
    EXPECT_EQ(f.GetPayloadLength(), 2);
    EXPECT_EQ(f.GetText(), "op");

    // A command carries no data of its own; the number picks the name. "CMD:" with the 13 letters
    // of SWITCH_TO_RUN and the line feed makes 4 + 13 + 1 = 18 bytes.
    ASSERT_TRUE(f.Build(CTCPFrame::TypeCommand, nullptr, 0, CTCPFrame::CmdSwitchToRun));
    EXPECT_EQ(Frame(f), B("CMD:SWITCH_TO_RUN\n"));
    EXPECT_EQ(f.GetLength(), 18);
    EXPECT_EQ(f.GetCommand(), CTCPFrame::CmdSwitchToRun);

    uint8_t digest[16];
    for (int i = 0; i < 16; ++i)
        digest[i] = uint8_t(0xF0 + i);
    // A raw record has a two-byte length, high byte first, in place of a closing line feed: 6 + 2
    // + 16 = 24 bytes, with 0x00 0x10 at offsets 6 and 7. Its payload may thus hold any byte
    // value, including a line feed.
    ASSERT_TRUE(f.Build(CTCPFrame::TypeRaw, digest, 16));
    EXPECT_EQ(f.GetLength(), 24);
    EXPECT_EQ(f.GetData()[6], 0x00);
    EXPECT_EQ(f.GetData()[7], 0x10);
    EXPECT_EQ(f.GetPayloadByte(15), 0xFF);
    // An index outside the payload yields 0, which a real zero byte yields too, so callers have to
    // go by GetPayloadLength.
    EXPECT_EQ(f.GetPayloadByte(16), 0); // past the payload
    EXPECT_EQ(f.GetPayloadByte(-1), 0);

    // An empty text is a record of its own.
    ASSERT_TRUE(f.Build(CTCPFrame::TypeText, nullptr, 0));
    EXPECT_EQ(Frame(f), B("ADATA:\n"));

    // Every command by its number.
    const char* names[] = {"SWITCH_TO_TR", "SWITCH_TO_RUN", "CHALLENGE", "RESPONSE", "ACCEPT", "REJECT"};
    // Command numbers start at 1 and the table at 0, hence names[c - 1]. Number 5, for example,
    // must give "CMD:ACCEPT\n". The order of the table is the numbering, so a new command belongs
    // at its end.
    for (int c = 1; c <= 6; ++c) {
        ASSERT_TRUE(f.Build(CTCPFrame::TypeCommand, nullptr, 0, c));
        EXPECT_EQ(Frame(f), Cat({B("CMD:"), B(names[c - 1]), B("\n")}));
    }
}

TEST(TcpFrame, BuildRefusesWhatCannotBeFramed)
{
    // One byte more than the 16-bit length field can state; the last check of this test builds
    // 65535 bytes, the largest size that fits.
    const Bytes big(65536, 'x');
    // A line feed ends a text record. Built as it stands, this text would reach the receiver as
    // the record "ADATA:a\n" followed by the start of a command.
    const uint8_t withBreak[] = {'a', '\n', 'C', 'M', 'D', ':'};
    struct Case {
        const char* what;
        int type;
        const uint8_t* data;
        int length;
        int command;
    } cases[] = {
        {"raw without bytes", CTCPFrame::TypeRaw, big.data(), 0, 0},
        {"raw longer than its length field", CTCPFrame::TypeRaw, big.data(), 65536, 0},
        {"text with a line break", CTCPFrame::TypeText, withBreak, 6, 0},
        {"negative length", CTCPFrame::TypeText, big.data(), -1, 0},
        {"command 0", CTCPFrame::TypeCommand, nullptr, 0, 0},
        {"command 7", CTCPFrame::TypeCommand, nullptr, 0, 7},
        {"type 0", CTCPFrame::TypeEmpty, big.data(), 3, 0},
        {"type 4", 4, big.data(), 3, 1},
    };
    for (const Case& c : cases) {
        CTCPFrame f;
        EXPECT_FALSE(f.Build(c.type, c.data, c.length, c.command)) << c.what;
        // After a refused build the object reads as an empty frame, so there is no half-built
        // record that could be sent by mistake.
        EXPECT_EQ(f.GetType(), CTCPFrame::TypeEmpty) << c.what;
    }
    CTCPFrame f;
    EXPECT_TRUE(f.Build(CTCPFrame::TypeRaw, big.data(), 65535));
    // Prefix and length field add 6 + 2 = 8 bytes to the payload.
    EXPECT_EQ(f.GetLength(), 65535 + 8);
}

// Parsing looks at the start of the buffer and takes one record, whatever follows it. An
// incomplete record and an invalid one both give false, so the result alone does not tell a reader
// whether more bytes would help. An empty raw record is accepted here, although Build refuses to
// make one.
TEST(TcpFrame, ParseRecognisesOneWholeFrame)
{
    struct Case {
        const char* what;
        Bytes bytes;
        int type; // 0: not a frame
        int command;
        // Length of the whole record, not of the payload: "CMD:REJECT\n" has 4 + 6 + 1 = 11 bytes,
        // and the text record behind it in the same buffer is not counted.
        int length;
        std::string payload;
    } cases[] = {
        {"command", B("CMD:ACCEPT\n"), CTCPFrame::TypeCommand, CTCPFrame::CmdAccept, 11, "ACCEPT"},
        {"first of two", B("CMD:REJECT\nADATA:PASSWORD\n"), CTCPFrame::TypeCommand, CTCPFrame::CmdReject, 11, "REJECT"},
        {"text", B("ADATA:RUNMODE x\n"), CTCPFrame::TypeText, 0, 16, "RUNMODE x"},
        {"raw", Cat({B("RDATA:"), Bytes{0, 3}, B("xyzTAIL")}), CTCPFrame::TypeRaw, 0, 11, "xyz"},
        {"empty raw", Cat({B("RDATA:"), Bytes{0, 0}}), CTCPFrame::TypeRaw, 0, 8, ""},
        {"raw cut short", Cat({B("RDATA:"), Bytes{0, 5}, B("abc")}), 0, 0, 0, ""},
        {"raw without length", B("RDATA:"), 0, 0, 0, ""},
        {"prefix only in part", B("RD"), 0, 0, 0, ""},
        {"unknown command", B("CMD:ACCEPTX\n"), 0, 0, 0, ""},
        {"command in other case", B("CMD:accept\n"), 0, 0, 0, ""},
        {"command without LF", B("CMD:ACCEPT"), 0, 0, 0, ""},
        {"text without LF", B("ADATA:abc"), 0, 0, 0, ""},
        {"other prefix", B("XDATA:abc\n"), 0, 0, 0, ""},
        {"nothing", Bytes{}, 0, 0, 0, ""},
    };
    for (const Case& c : cases) {
        CTCPFrame f;
        const bool ok = f.Parse(c.bytes.data(), int(c.bytes.size()));
        EXPECT_EQ(ok, c.type != 0) << c.what;
        EXPECT_EQ(f.GetType(), c.type) << c.what;
        if (!ok)
            continue;
        EXPECT_EQ(f.GetCommand(), c.command) << c.what;
        EXPECT_EQ(f.GetLength(), c.length) << c.what;
        EXPECT_EQ(std::string(f.GetText().c_str()), c.payload) << c.what;
        // The frame holds exactly the first length bytes of the input, so a reader can take that
        // many off its buffer and go on with the next record.
        EXPECT_EQ(Frame(f), Bytes(c.bytes.begin(), c.bytes.begin() + c.length)) << c.what;
    }
}

TEST(TcpFrame, Dumps)
{
    CTCPFrame f;
    // The number in parentheses appears for commands alone. Each byte of the frame is written as a
    // space and two lower-case hex digits, which is why an empty frame ends right after the colon.
    EXPECT_EQ(f.Dump(), "Dump of TCPFrame\tFrameType: Empty\nFramedata:\n");
    ASSERT_TRUE(f.Build(CTCPFrame::TypeCommand, nullptr, 0, CTCPFrame::CmdAccept));
    EXPECT_EQ(f.Dump(), "Dump of TCPFrame\tFrameType: Command(5)\nFramedata: 43 4d 44 3a 41 43 43 45 50 54 0a\n");
    const uint8_t one[] = {0xAB};
    ASSERT_TRUE(f.Build(CTCPFrame::TypeRaw, one, 1));
    EXPECT_EQ(f.Dump(), "Dump of TCPFrame\tFrameType: Raw\nFramedata: 52 44 41 54 41 3a 00 01 ab\n");

    CTCPTransfer link;
    EXPECT_EQ(link.Dump(), "WSAInitialized:0 Connected:0");
}

// ---- the link against the terminal peer ------------------------------------

// The terminal's side of the transfer port: every frame ending in ETX is
// answered with an ACK short frame (when answering is on), or with 64
// letters that never end a frame (when noise is on).
struct TransferSide {
    // Holds all bytes since the start of the test and is never shortened, so tests can compare the
    // complete stream.
    Bytes got;
    // Index just behind the last ETX found. If an ETX sits at index 7 of ten bytes, this becomes
    // 8, and the next call scans from there: no frame is counted twice, and one that arrives in
    // pieces is still found.
    size_t consumed = 0;
    int frames = 0;
    bool answer = true;
    bool noise = false;
    void operator()(int fd)
    {
        uint8_t buf[65536];
        // Reads until recv reports nothing more, an error or the end of the stream. The socket
        // must not block, since this runs inside the message pump and would stall the link that is
        // waiting for it.
        for (;;) {
            const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n <= 0)
                break;
            got.insert(got.end(), buf, buf + n);
        }
        // The scan knows nothing of frame contents: a 0x03 inside the data counts as the end of a
        // frame as well.
        for (size_t i = consumed; i < got.size(); ++i)
            if (got[i] == 0x03) {
                consumed = i + 1;
                ++frames;
                if (answer) {
                    Bytes reply = TerminalPeer::Ack().bytes;
                    // Noise works only while answering is on. The letters are 0x41 to 0x5A, so no
                    // ETX can occur among them. The start moves by 7 with each frame: the first
                    // reply begins at 7 % 26 with 'H', the second at 14 with 'O'.
                    if (noise) {
                        reply.resize(64);
                        for (size_t b = 0; b < reply.size(); ++b)
                            reply[b] = uint8_t('A' + (size_t(frames) * 7 + b) % 26);
                    }
                    ::send(fd, reply.data(), reply.size(), MSG_NOSIGNAL);
                }
            }
    }
};

// Link and terminal share one thread. Whenever the message waits, it pumps; the fake clock's pump
// hook then steps the peer, which accepts connections, answers the login and serves the transfer
// port. Without pumping the terminal does nothing, so tests run some extra rounds before they look
// at what the peer has seen. Tests with a peer of their own call Attach first and Detach before
// that peer goes out of scope.
class TcpLinkTest : public ::testing::Test {
protected:
    void SetUp() override { Attach(peer); }
    // A lookup hook set by a test refers to its fixture and must not outlive it.
    void TearDown() override { SetHostLookupHook(nullptr); }

    // Runs the peer from the pump; a test that goes wrong is stopped after
    // ten minutes of fake time instead of hanging.
    void Attach(TcpTerminalPeer& p)
    {
        ASSERT_TRUE(p.Ready());
        // The lambda calls the member itself and not a copy, so a test can switch answer or noise
        // at any time and read what was received.
        p.SetTransferServer([this](int fd) { transfer(fd); });
        start = GetTickCount64();
        states.clear();
        clock.SetPumpHook([this, &p] {
            // Noted before the peer moves, and just on a change, so a long wait in one state
            // leaves a single entry.
            if (states.empty() || states.back() != msg.m_state)
                states.push_back(msg.m_state);
            p.Step();
            // Counted from the last Attach, with 0 for no stop. A test that has already spent time
            // adds what has passed to the delay it wants.
            if (stopAfterMs && GetTickCount64() - start >= stopAfterMs)
                msg.m_stopRequested = true;
            if (GetTickCount64() - start > 600000)
                msg.m_stopRequested = true;
        });
        msg.ResetCounters();
    }
    // Stops pumping a peer that is about to go.
    void Detach() { clock.SetPumpHook(nullptr); }
    // Returns 0 or one of the link's error numbers. The defaults are the account that the peer
    // knows unless a test sets another.
    int Open(bool switching, const char* user = "user", const char* password = "secret")
    {
        return msg.OpenTCP(peer.Host(), peer.TransferPort(), peer.ControlPort(), switching, user, password);
    }
    // An unchecked cast: valid only while the message holds a TCP link, not for another kind of
    // link set with SetLink.
    CTCPTransfer* Link() { return static_cast<CTCPTransfer*>(msg.GetLink()); }

    FakeClock clock;
    TransferMessage msg;
    TcpTerminalPeer peer;
    TransferSide transfer;
    uint64_t start = 0;
    uint64_t stopAfterMs = 0;
    std::vector<int> states; // the message's states, as the pump saw them
};

TEST_F(TcpLinkTest, WithoutSwitchingOnlyTheTransferPortIsUsed)
{
    EXPECT_EQ(Open(false), 0);
    ASSERT_NE(msg.GetLink(), nullptr);
    EXPECT_STREQ(msg.GetLink()->GetRuntimeClass()->m_lpszClassName, "CTCPTransfer");
    EXPECT_TRUE(Link()->IsConnected());
    EXPECT_EQ(states, std::vector<int>({TS_CONNECTING})); // never logging in
    EXPECT_TRUE(peer.Logins().empty());
    EXPECT_GE(GetTickCount64() - start, 500u);

    // Closing without switching touches no control port either.
    EXPECT_TRUE(msg.CloseTCP());
    // CloseTCP ends the connection but keeps the link object, so it can still be asked; after
    // CloseLink the pointer would be null.
    EXPECT_FALSE(Link()->IsConnected());
    // A login would be noticed only when the peer is stepped, so it gets 50 rounds before its
    // absence counts.
    for (int i = 0; i < 50; ++i)
        PumpMessages();
    EXPECT_TRUE(peer.Logins().empty());
}

TEST_F(TcpLinkTest, SwitchesToTransferModeAndBack)
{
    peer.SetAccount("op", "pa55");
    ASSERT_EQ(Open(true, "op", "pa55"), 0);
    ASSERT_EQ(peer.Logins().size(), 1u);
    const TcpTerminalPeer::Login& in = peer.Logins()[0];
    EXPECT_EQ(in.command, "SWITCH_TO_TR");
    EXPECT_EQ(in.user, "op");
    EXPECT_TRUE(in.answerMatched);
    EXPECT_EQ(in.verdict, "ACCEPT");
    EXPECT_EQ(states, std::vector<int>({TS_CONNECTING, TS_LOGGING_IN}));
    EXPECT_EQ(peer.GetMode(), TcpTerminalPeer::Mode::Transfer);
    EXPECT_TRUE(Link()->IsConnected());
    // The system can complete the connection before the peer has accepted it; the count rises only
    // in one of the peer's steps.
    for (int i = 0; i < 50 && peer.TransferConnections() == 0; ++i)
        PumpMessages();
    EXPECT_EQ(peer.TransferConnections(), 1);

    // Going back to run mode is a second login on the control port, with its own challenge and
    // verdict, so closing needs the terminal to answer.
    EXPECT_TRUE(msg.CloseTCP());
    ASSERT_EQ(peer.Logins().size(), 2u);
    EXPECT_EQ(peer.Logins()[1].command, "SWITCH_TO_RUN");
    EXPECT_EQ(peer.Logins()[1].verdict, "ACCEPT");
    EXPECT_EQ(peer.GetMode(), TcpTerminalPeer::Mode::Run);
    EXPECT_FALSE(Link()->IsConnected());
}

TEST_F(TcpLinkTest, LoginSendsTheDigestOfChallengeAndPassword)
{
    // MD5("abc") is the RFC 1321 test value: challenge "ab", password "c".
    peer.SetAccount("op", "c");
    peer.SetChallenge(B("ab"));
    ASSERT_EQ(Open(true, "op", "c"), 0);
    const Bytes digest{0x90, 0x01, 0x50, 0x98, 0x3c, 0xd2, 0x4f, 0xb0, 0xd6, 0x96, 0x3f, 0x7d, 0x28, 0xe1, 0x7f, 0x72};
    // The full stream of the login: the switch command, the user name as text, then the response
    // with a raw record of 0x0010 = 16 bytes. The digest covers the challenge followed by the
    // password, and the password itself does not appear.
    EXPECT_EQ(peer.Logins()[0].received,
              Cat({B("CMD:SWITCH_TO_TR\nADATA:op\nCMD:RESPONSE\nRDATA:"), Bytes{0x00, 0x10}, digest}));
}

TEST_F(TcpLinkTest, RefusedTransferPortIsTriedAgainEvery500ms)
{
    peer.CloseTransferPortUntilSwitch(1200);
    ASSERT_EQ(Open(true), 0);
    ASSERT_EQ(peer.Logins().size(), 1u);
    for (int i = 0; i < 50 && peer.TransferConnections() == 0; ++i)
        PumpMessages();
    EXPECT_EQ(peer.TransferConnections(), 1);
    // Tried every 500 ms from the login on: refused until the port opened.
    // (How long the system takes to refuse a connection is real time, so
    // the attempts are not counted in fake time.)
    const uint64_t after = peer.TransferAcceptedAt() - peer.Logins()[0].connectedAt;
    EXPECT_GE(after, 1200u);
    EXPECT_LT(after, 60000u);
    // The refusals on the way leave no error behind once an attempt has succeeded.
    EXPECT_EQ(Link()->GetError(), CTCPTransfer::ErrNone);
}

TEST_F(TcpLinkTest, StopEndsTheOpenWithError5)
{
    struct Case {
        const char* what;
        bool silent;
        bool portNeverOpens;
    } cases[] = {
        {"terminal never answers the login", true, false},
        {"transfer port never opens", false, true},
    };
    for (const Case& c : cases) {
        TcpTerminalPeer p;
        Attach(p);
        p.StaySilent(c.silent);
        // Far beyond the ten-minute limit of the pump hook, so the port stays shut for the whole
        // case.
        if (c.portNeverOpens)
            p.CloseTransferPortUntilSwitch(100000000);
        // The upper bound below allows 600 ms from the stop to the return, so the stop has to be
        // noticed between attempts as well as during a wait for the login.
        stopAfterMs = 3000;
        EXPECT_EQ(msg.OpenTCP(p.Host(), p.TransferPort(), p.ControlPort(), true, "user", "secret"),
                  CTCPTransfer::ErrStopped)
            << c.what;
        EXPECT_GE(GetTickCount64() - start, 3000u) << c.what;
        EXPECT_LT(GetTickCount64() - start, 3600u) << c.what;
        EXPECT_EQ(p.TransferConnections(), 0) << c.what;
        msg.CloseLink();
        // The hook holds a reference to the peer of this round, which is destroyed at the end of
        // the loop body.
        Detach();
    }
}

// Each row breaks the login at one point. A refusal that the terminal explains gets its own error;
// records that are malformed or out of order end with the protocol error, and a connection that
// closes early with the socket error. The line without an end must fail by its length, as no line
// feed ever comes. The cut challenge promises 0xFFFF = 65535 bytes and delivers three before the
// hang-up.
TEST_F(TcpLinkTest, RejectedAndGarbledLoginsEndWithTheirError)
{
    struct Case {
        const char* what;
        const char* user;
        const char* password;
        bool runModeLocked;
        // Separate from the bytes, because an empty replacement is a case too: the terminal then
        // sends nothing at that point and hangs up.
        bool replaceChallenge;
        Bytes challengeBytes;
        bool replaceVerdict;
        Bytes verdictBytes;
        // Goes with whichever replacement the row uses and has no effect in rows without one.
        bool hangUp;
        int error;
    } cases[] = {
        {"unknown user", "nobody", "secret", false, false, {}, false, {}, false, CTCPTransfer::ErrUserName},
        {"wrong password", "user", "guess", false, false, {}, false, {}, false, CTCPTransfer::ErrPassword},
        {"terminal stays in run mode", "user", "secret", true, false, {}, false, {}, false, CTCPTransfer::ErrRunMode},
        {"reject with another reason",
         "user",
         "secret",
         false,
         false,
         {},
         true,
         Cat({TcpTerminalPeer::Command("REJECT"), TcpTerminalPeer::Text("BUSY")}),
         false,
         CTCPTransfer::ErrProtocol},
        {"reject followed by a command",
         "user",
         "secret",
         false,
         false,
         {},
         true,
         Cat({TcpTerminalPeer::Command("REJECT"), TcpTerminalPeer::Command("ACCEPT")}),
         false,
         CTCPTransfer::ErrProtocol},
        {"verdict is an unknown command",
         "user",
         "secret",
         false,
         false,
         {},
         true,
         B("CMD:OK\n"),
         false,
         CTCPTransfer::ErrProtocol},
        {"verdict is a text",
         "user",
         "secret",
         false,
         false,
         {},
         true,
         TcpTerminalPeer::Text("ACCEPT"),
         false,
         CTCPTransfer::ErrProtocol},
        {"accept before the challenge",
         "user",
         "secret",
         false,
         true,
         TcpTerminalPeer::Command("ACCEPT"),
         false,
         {},
         false,
         CTCPTransfer::ErrProtocol},
        {"challenge as text",
         "user",
         "secret",
         false,
         true,
         Cat({TcpTerminalPeer::Command("CHALLENGE"), TcpTerminalPeer::Text("0123")}),
         false,
         {},
         false,
         CTCPTransfer::ErrProtocol},
        {"empty challenge",
         "user",
         "secret",
         false,
         true,
         Cat({TcpTerminalPeer::Command("CHALLENGE"), TcpTerminalPeer::Raw({})}),
         false,
         {},
         false,
         CTCPTransfer::ErrProtocol},
        {"no record prefix",
         "user",
         "secret",
         false,
         true,
         B("HELLO THERE\n"),
         false,
         {},
         false,
         CTCPTransfer::ErrProtocol},
        {"endless text line",
         "user",
         "secret",
         false,
         true,
         Cat({B("ADATA:"), Bytes(CTCPTransfer::kMaxLineLength + 10, 'a')}),
         false,
         {},
         false,
         CTCPTransfer::ErrProtocol},
        {"hang-up instead of the challenge",
         "user",
         "secret",
         false,
         true,
         {},
         false,
         {},
         true,
         CTCPTransfer::ErrSocket},
        {"challenge cut short by a hang-up",
         "user",
         "secret",
         false,
         true,
         Cat({TcpTerminalPeer::Command("CHALLENGE"), B("RDATA:"), Bytes{0xFF, 0xFF}, B("abc")}),
         false,
         {},
         true,
         CTCPTransfer::ErrSocket},
        {"hang-up instead of the verdict", "user", "secret", false, false, {}, true, {}, true, CTCPTransfer::ErrSocket},
    };
    for (const Case& c : cases) {
        TcpTerminalPeer p;
        Attach(p);
        p.SetRunModeLocked(c.runModeLocked);
        if (c.replaceChallenge)
            p.ReplaceChallenge(c.challengeBytes, c.hangUp);
        if (c.replaceVerdict)
            p.ReplaceVerdict(c.verdictBytes, c.hangUp);
        EXPECT_EQ(msg.OpenTCP(p.Host(), p.TransferPort(), p.ControlPort(), true, c.user, c.password), c.error)
            << c.what;
        // The state stays where the open failed, so the caller can tell a failed login from a
        // failed connection.
        EXPECT_EQ(msg.m_state, TS_LOGGING_IN) << c.what;
        EXPECT_EQ(p.GetMode(), TcpTerminalPeer::Mode::Run) << c.what;
        // Gives a wrongly made transfer connection the chance to be accepted and counted.
        for (int i = 0; i < 20; ++i)
            PumpMessages();
        EXPECT_EQ(p.TransferConnections(), 0) << c.what;
        // Far below the ten-minute limit, so the error comes from the terminal's behaviour and not
        // from the forced stop.
        EXPECT_LT(GetTickCount64() - start, 60000u) << c.what;
        msg.CloseLink();
        Detach();
    }
}

TEST_F(TcpLinkTest, UserNameWithALineBreakIsNeverSent)
{
    // The name would otherwise carry a command of its own to the terminal.
    EXPECT_EQ(Open(true, "user\nCMD:SWITCH_TO_RUN", "secret"), CTCPTransfer::ErrUserName);
    for (int i = 0; i < 20; ++i)
        PumpMessages();
    // The control connection is made, but not even the switch command goes out: the name is
    // refused before the first byte is sent.
    ASSERT_EQ(peer.Logins().size(), 1u);
    EXPECT_TRUE(peer.Logins()[0].received.empty());
}

TEST_F(TcpLinkTest, HostsAndPorts)
{
    SetHostLookupHook([this](const char* name, CString& address) {
        if (std::strcmp(name, "panel.test") != 0)
            return false;
        address = peer.Host();
        return true;
    });
    struct Case {
        const char* what;
        const char* host;
        // The last row adds 65536 to a port that works. Cut to 16 bits it would be that same port
        // again, for example 65536 + 5000 = 70536 giving 5000, so the range has to be checked
        // before the value is narrowed.
        int transferPort;
        int result;
    } cases[] = {
        {"dotted address", "127.0.0.1", peer.TransferPort(), 0},
        {"name looked up", "panel.test", peer.TransferPort(), 0},
        {"unknown name", "nowhere.test", peer.TransferPort(), CTCPTransfer::ErrSocket},
        {"empty host", "", peer.TransferPort(), CTCPTransfer::ErrSocket},
        {"port 0", "127.0.0.1", 0, CTCPTransfer::ErrSocket},
        {"port beyond 65535", "127.0.0.1", 65536 + peer.TransferPort(), CTCPTransfer::ErrSocket},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(msg.OpenTCP(c.host, c.transferPort, peer.ControlPort(), false, "user", "secret"), c.result) << c.what;
        msg.CloseLink();
    }
}

TEST_F(TcpLinkTest, ClosedTransferPortWithoutSwitchingIsRefusedOnce)
{
    // No switch happens in this test, so the port stays closed whatever the delay. Repeated
    // attempts belong to the open with switching, where the terminal needs time to open its port.
    peer.CloseTransferPortUntilSwitch(0);
    EXPECT_EQ(Open(false), CTCPTransfer::ErrRefused);
    EXPECT_LT(GetTickCount64() - start, 1000u); // no second attempt
    EXPECT_TRUE(peer.Logins().empty());
}

TEST_F(TcpLinkTest, WorksOverIPv6Loopback)
{
    TcpTerminalPeer p(true);
    // Has to come before Attach, which treats a peer that is not ready as a failure instead of a
    // reason to skip.
    if (!p.Ready())
        GTEST_SKIP() << "no IPv6 loopback here";
    Attach(p);
    EXPECT_EQ(msg.OpenTCP("::1", p.TransferPort(), p.ControlPort(), true, "user", "secret"), 0);
    EXPECT_EQ(p.Logins().size(), 1u);
    msg.CloseLink();
    Detach();
}

TEST_F(TcpLinkTest, SocketLibraryIsReleasedWithTheLink)
{
    // Taken as a base, since other users of the socket library may exist; the checks look at the
    // difference.
    const int before = SocketUsers();
    ASSERT_EQ(Open(false), 0);
    EXPECT_TRUE(Link()->SocketsStarted());
    EXPECT_EQ(Link()->Dump(), "WSAInitialized:1 Connected:1");
    EXPECT_EQ(SocketUsers(), before + 1);
    // A second open on the same message makes a new link; the old one is gone.
    ASSERT_EQ(Open(false), 0);
    EXPECT_EQ(SocketUsers(), before + 1);
    msg.CloseLink();
    EXPECT_EQ(SocketUsers(), before);
}

TEST_F(TcpLinkTest, CloseOfAnotherLinkIsTrue)
{
    msg.SetLink(std::make_unique<TerminalPeer>(&msg));
    EXPECT_TRUE(msg.CloseTCP());
    EXPECT_NE(msg.GetLink(), nullptr); // left as it was
}

// ---- the byte link --------------------------------------------------------

class TcpByteLinkTest : public TcpLinkTest {
protected:
    // Starts each test with an open connection and a terminal that reads but stays silent. It
    // waits until the peer has accepted, because TerminalSends writes to the peer's socket
    // directly.
    void SetUp() override
    {
        TcpLinkTest::SetUp();
        transfer.answer = false;
        ASSERT_EQ(Open(false), 0);
        for (int i = 0; i < 50 && peer.TransferFd() < 0; ++i)
            PumpMessages();
        ASSERT_GE(peer.TransferFd(), 0);
    }
    void TerminalSends(const Bytes& b)
    {
        ASSERT_EQ(::send(peer.TransferFd(), b.data(), b.size(), MSG_NOSIGNAL), ssize_t(b.size()));
    }
};

TEST_F(TcpByteLinkTest, ReadsWithoutTimeOut)
{
    BaseIO& link = *msg.GetLink();
    EXPECT_EQ(link.InQueueCount(), 0);
    EXPECT_EQ(link.OutQueueCount(), 0);
    // The hex escape ends before 'r', which is no hex digit; a letter from a to f there would
    // become part of it. Seven bytes are sent.
    TerminalSends(B("AB\x03rest"));
    // Seven bytes wait, yet the result is 1: over TCP/IP this says whether there is input, not how
    // much.
    EXPECT_EQ(link.InQueueCount(), 1);
    uint8_t buf[16] = {};
    EXPECT_EQ(link.ReadUntil(buf, 16, 0x03, 10), 3);
    EXPECT_EQ(std::memcmp(buf, "AB\x03", 3), 0);
    EXPECT_EQ(link.ReadUntil(buf, 2, 0x03, 10), 2); // stops at the count
    EXPECT_EQ(std::memcmp(buf, "re", 2), 0);
    EXPECT_EQ(link.Read(buf, 2, 10), 2);
    EXPECT_EQ(std::memcmp(buf, "st", 2), 0);

    // No time-out: a read waits as long as it takes the terminal to answer.
    uint64_t sendAt = GetTickCount64() + 30000;
    // Replaces the hook set by Attach, and with it the recording of states and the ten-minute
    // limit.
    clock.SetPumpHook([&] {
        peer.Step();
        if (sendAt && GetTickCount64() >= sendAt) {
            sendAt = 0;
            TerminalSends(B("Z"));
        }
    });
    const uint64_t t0 = GetTickCount64();
    // The time-out of 10 ms passed here has no effect; the read returns when the byte arrives
    // after 30 seconds of fake time.
    EXPECT_EQ(link.Read(buf, 1, 10), 1);
    EXPECT_EQ(buf[0], 'Z');
    EXPECT_GE(GetTickCount64() - t0, 30000u);
}

TEST_F(TcpByteLinkTest, LostConnectionAndStopEndReads)
{
    BaseIO& link = *msg.GetLink();
    uint8_t buf[16];
    stopAfterMs = GetTickCount64() - start + 2000;
    EXPECT_LT(link.ReadUntil(buf, 16, 0x03, 10), 0);
    EXPECT_EQ(Link()->GetError(), CTCPTransfer::ErrStopped);
    stopAfterMs = 0;
    // Cleared so that the next read ends because of the lost connection and not because of the old
    // stop.
    msg.m_stopRequested = false;

    TerminalSends(B("AB"));
    peer.DropTransfer();
    // The bytes already taken are not reported: a read that cannot be completed returns a negative
    // value, unlike the serial link's time-out.
    EXPECT_LT(link.ReadUntil(buf, 16, 0x03, 10), 0); // two bytes, then the end of the stream
    EXPECT_EQ(Link()->GetError(), CTCPTransfer::ErrSocket);
}

TEST_F(TcpByteLinkTest, WriteSendsEverythingEvenWhenTheTerminalIsSlow)
{
    // Far more than the socket buffers hold: the link waits for room,
    // pumping, while the terminal reads.
    Bytes big(8 << 20);
    // i * 31 alone repeats every 256 bytes. The second term grows by one every 8192 bytes, so a
    // block that is lost, doubled or swapped shows: index 0 holds 0, index 8192 holds 1. An ETX in
    // the pattern is harmless here, as answering is off.
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = uint8_t(i * 31 + (i >> 13));
    big.back() = 0; // no ETX needed
    ASSERT_TRUE(msg.GetLink()->Write(big.data(), int(big.size())));
    // Write returns once the system has taken all bytes; the last of them may still be on their
    // way to the peer.
    for (int i = 0; i < 1000 && transfer.got.size() < big.size(); ++i)
        PumpMessages();
    EXPECT_TRUE(transfer.got == big);
    // Break and purge have nothing to do on a connection.
    msg.GetLink()->SetBreak();
    msg.GetLink()->ClearBreak();
    msg.GetLink()->PurgeRx();
    msg.GetLink()->PurgeTx();
    EXPECT_TRUE(Link()->IsConnected());
}

TEST_F(TcpByteLinkTest, StopEndsAWriteToATerminalThatStoppedReading)
{
    // The terminal has sent a byte and reads no more: the write waits for
    // room, and the user can still stop it although input is waiting.
    peer.SetTransferServer(nullptr);
    TerminalSends(B("x"));
    stopAfterMs = GetTickCount64() - start + 5000;
    const Bytes big(64 << 20, 'a');
    EXPECT_FALSE(msg.GetLink()->Write(big.data(), int(big.size())));
    EXPECT_EQ(Link()->GetError(), CTCPTransfer::ErrStopped);
    EXPECT_LT(GetTickCount64() - start, 6000u);
}

TEST_F(TcpByteLinkTest, WriteToAGoneTerminalFails)
{
    peer.DropTransfer();
    const Bytes chunk(65536, 'x');
    bool ok = true;
    // The first writes may succeed, since the system accepts data before it learns that the other
    // side is gone. Up to 64 chunks, 4 MiB in all, give the failure time to show.
    for (int i = 0; i < 64 && ok; ++i)
        ok = msg.GetLink()->Write(chunk.data(), int(chunk.size()));
    EXPECT_FALSE(ok);
    EXPECT_EQ(Link()->GetError(), CTCPTransfer::ErrSocket);
}

TEST_F(TcpByteLinkTest, MessageIsAcknowledgedOverTheConnection)
{
    transfer.answer = true;
    msg.SetTimeout(4000);
    msg.SetRetries(3);
    msg.BeginMessage(TC_SU);
    ASSERT_TRUE(msg.WriteString("12"));
    msg.BuildFrame();
    // Copied before sending, with the length read from the frame itself, so the comparison does
    // not depend on what the send does to the buffer.
    const Bytes sent(msg.SendFrame().buffer, msg.SendFrame().buffer + msg.FrameLength(msg.SendFrame().buffer));
    EXPECT_EQ(msg.SendAndWait(), TR_ACK);
    EXPECT_EQ(msg.ReceivedFrame().command, TC_ACK);
    EXPECT_EQ(transfer.got, sent);
    EXPECT_EQ(msg.GetRepeatCount(), 0);
}

TEST_F(TcpByteLinkTest, SilentTerminalTimesOutOnTheFirstByte)
{
    msg.SetTimeout(4000);
    msg.SetRetries(1);
    msg.BeginMessage(TC_SU);
    ASSERT_TRUE(msg.WriteString("12"));
    msg.BuildFrame();
    const uint64_t t0 = GetTickCount64();
    EXPECT_EQ(msg.SendAndWait(), TR_NO_REPLY);
    EXPECT_EQ(transfer.frames, 2);
    // Reads on this link have no time-out of their own, so the message's limit has to act while it
    // waits for the first byte. One retry makes two frames, each waited for 4000 ms: 8000 in all.
    EXPECT_GE(GetTickCount64() - t0, 8000u);
    EXPECT_LT(GetTickCount64() - t0, 8200u);
}

TEST_F(TcpByteLinkTest, ATerminalAnsweringNoiseFailsTheSendWithinTheTimeOuts)
{
    // Each frame is answered at once, but never with the end of a frame:
    // every attempt fails at its time-out, and the send with the error state.
    transfer.answer = true;
    transfer.noise = true;
    msg.SetTimeout(4000);
    msg.SetRetries(2);
    msg.BeginMessage(TC_SU);
    ASSERT_TRUE(msg.WriteString("12"));
    const uint64_t t0 = GetTickCount64();
    EXPECT_FALSE(msg.Flush(2, false));
    EXPECT_EQ(msg.m_state, TS_ERROR);
    // Two retries make three attempts of at most 4000 ms each, so 12000 ms is the ceiling. The
    // three replies count as bad ones, but only the second and third frame as repeats.
    EXPECT_LE(GetTickCount64() - t0, 3 * 4000u);
    EXPECT_EQ(transfer.frames, 3);
    EXPECT_EQ(msg.GetRepeatCount(), 2);
    EXPECT_EQ(msg.GetBadReplyCount(), 3);

    // The terminal comes to its senses: the next send goes through.
    transfer.noise = false;
    msg.ResetCounters();
    msg.BeginMessage(TC_SU);
    ASSERT_TRUE(msg.WriteString("12"));
    EXPECT_TRUE(msg.Flush(2, false));
    EXPECT_EQ(msg.GetRepeatCount(), 0);
    // ResetCounters concerns the message; the terminal goes on counting, 3 + 1 = 4.
    EXPECT_EQ(transfer.frames, 4);
}

TEST_F(TcpByteLinkTest, FrameFromTheTerminalIsReceivedAndAcknowledged)
{
    // The terminal sends later than any time-out: a receive over TCP/IP
    // waits for it (until the user stops).
    uint64_t sendAt = GetTickCount64() + 20000;
    clock.SetPumpHook([&] {
        peer.Step();
        if (sendAt && GetTickCount64() >= sendAt) {
            sendAt = 0;
            TerminalSends(TerminalPeer::TextFrame("PR", "5\n"));
        }
    });
    msg.SetTimeout(4000);
    EXPECT_EQ(msg.ReceiveFrame(), TR_ACK);
    uint32_t v = 0;
    ASSERT_TRUE(msg.ReadULong(v));
    EXPECT_EQ(v, 5u);
    // The message has sent its ACK by now, but the peer reads it only when pumped.
    for (int i = 0; i < 50 && transfer.got.empty(); ++i)
        PumpMessages();
    EXPECT_EQ(transfer.got, TerminalPeer::Ack().bytes);
}

TEST_F(TcpLinkTest, ScriptedTerminalOverTheSwitchedConnection)
{
    // The scripted terminal answers on the transfer port: a NAK, then an
    // ACK to a text frame; one ACK byte to a binary driver frame.
    TerminalPeer terminal;
    terminal.Script({TerminalPeer::Nak(), TerminalPeer::Ack(), TerminalPeer::Byte(0x06)});
    peer.SetTransferServer([&terminal](int fd) { terminal.ServeFd(fd); });
    ASSERT_EQ(Open(true), 0);
    msg.SetTimeout(4000);
    msg.SetRetries(3);

    msg.BeginMessage(TC_SU);
    ASSERT_TRUE(msg.WriteString("12"));
    msg.BuildFrame();
    EXPECT_EQ(msg.SendAndWait(), TR_ACK);
    EXPECT_EQ(msg.GetRepeatCount(), 1);
    EXPECT_EQ(msg.GetNakCount(), 1);
    // The NAK makes the message send the same frame again, byte for byte; the ACK then ends the
    // exchange.
    ASSERT_EQ(terminal.Frames().size(), 2u);
    EXPECT_EQ(terminal.Frames()[0], terminal.Frames()[1]);

    // From here on the terminal reads driver frames, which may hold 0x03 as data. The switch has
    // to come before the frame is sent.
    terminal.SetBinaryFrames(true);
    const uint8_t data[] = {1, 2, 3};
    EXPECT_EQ(msg.WriteBinaryFrame(0x123456, 3, data, 1000), TR_ACK);
    ASSERT_EQ(terminal.Frames().size(), 3u);
    // Three data bytes and 8 bytes around them.
    EXPECT_EQ(terminal.Frames()[2].size(), 11u);

    EXPECT_TRUE(msg.CloseTCP());
    EXPECT_EQ(peer.GetMode(), TcpTerminalPeer::Mode::Run);
    // The server refers to the local terminal, which is destroyed before the fixture's peer.
    peer.SetTransferServer(nullptr);
}

} // namespace
