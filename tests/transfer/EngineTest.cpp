/*
 * Checks the engine that sends and receives framed messages: time-outs, repeats, reply classes,
 * counters, stopping, file mode, progress and the idle pump. A test builds a frame, lets a
 * scripted peer answer it, and compares the result code, the counters and the frames the peer
 * recorded. Time moves on a fake clock, so waits of many seconds can be measured exactly and cost
 * nothing. The stop flag, the state and the byte counts are public members of the message, which
 * the tests set directly to reach a situation. The last test covers the texts shown for the state
 * numbers.
 */
#include "docmodel/EditionTexts.h"
#include "platform/base/Clock.h"
#include "tests/support/FakeClock.h"
#include "tests/support/TerminalPeer.h"
#include "transfer/TransferMessage.h"
#include "transfer/TransferStatus.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using Bytes = std::vector<uint8_t>;

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto link = std::make_unique<TerminalPeer>(&msg);
        // The message takes ownership in the next line; this pointer stays good until another link
        // is set.
        peer = link.get();
        msg.SetLink(std::move(link));
        msg.ResetCounters();
        msg.SetTimeout(4000);
        msg.SetRetries(3);
    }
    // A text frame ready to send.
    void BuildSetupFrame()
    {
        msg.BeginMessage(TC_SU);
        // A failed ASSERT in a helper leaves just the helper, not the test that called it.
        ASSERT_TRUE(msg.WriteString("12"));
        msg.BuildFrame();
    }
    // Stands before the message, so it is running when the message is made and outlives it.
    FakeClock clock;
    TransferMessage msg;
    TerminalPeer* peer = nullptr;
};

TEST_F(EngineTest, SilentTerminalGetsTheFrameRetriesPlusOneTimes)
{
    BuildSetupFrame();
    const uint64_t start = GetTickCount64();
    EXPECT_EQ(msg.SendAndWait(), TR_NO_REPLY);
    // Three retries come on top of the first attempt: 1 + 3 = 4 frames, of which 3 count as
    // repeats.
    ASSERT_EQ(peer->Frames().size(), 4u);
    for (const Bytes& f : peer->Frames())
        EXPECT_EQ(f, peer->Frames()[0]);
    EXPECT_EQ(msg.GetRepeatCount(), 3);
    // Nothing read is no reply without a classification: no counter moves.
    EXPECT_EQ(msg.GetTimeoutCount(), 0);
    EXPECT_EQ(msg.GetErrorCount(), 0);
    EXPECT_EQ(msg.m_lastResult, TR_NO_REPLY);
    EXPECT_EQ(msg.m_state, TS_IDLE);
    // Each attempt waited its time-out.
    for (size_t i = 1; i < 4; ++i) {
        // The upper bound leaves 50 ms for the steps of the wait loop, and shows that no extra
        // pause is put between attempts.
        const uint64_t gap = peer->FrameTicks()[i] - peer->FrameTicks()[i - 1];
        EXPECT_GE(gap, 4000u);
        EXPECT_LT(gap, 4050u);
    }
    // Four attempts of 4000 ms each; the last one is waited out as well before the call gives up.
    EXPECT_GE(GetTickCount64() - start, 16000u);
}

TEST_F(EngineTest, RepliesAreClassifiedAndCounted)
{
    // A NAK repeats the frame without clearing the receive buffer, while an unreadable reply also
    // purges it. The bad checksum row ends in 68 where 0x06 + 0x30 + 0x31 gives 67. A well-formed
    // frame with an unexpected command moves neither the NAK nor the bad reply counter, yet uses
    // up the attempts.
    struct Case {
        const char* what;
        TerminalPeer::Reply first;
        int result, frames, naks, bad, rxPurges;
    } cases[] = {
        {"NAK then ACK", TerminalPeer::Nak(), TR_ACK, 2, 1, 0, 0},
        {"garbled then ACK", TerminalPeer::Garbled(), TR_ACK, 2, 0, 1, 1},
        {"bad checksum then ACK", TerminalPeer::Raw({0x06, '0', '1', '6', '8', 0x03}), TR_ACK, 2, 0, 1, 1},
        {"ACK at once", TerminalPeer::Ack(), TR_ACK, 1, 0, 0, 0},
        {"EOT counts as an answer", TerminalPeer::Eot(), TR_ACK, 1, 0, 0, 0},
        {"unknown command", TerminalPeer::Raw(TerminalPeer::TextFrame("BS", "1\n")), TR_STOPPED, 4, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeClock caseClock;
        TransferMessage m;
        auto link = std::make_unique<TerminalPeer>(&m);
        TerminalPeer& p = *link;
        m.SetLink(std::move(link));
        m.SetRetries(3);
        p.Script({c.first});
        // Where success is expected, the second attempt meets an ACK. Otherwise the first reply is
        // repeated, so that 1 + 3 attempts run out on the same answer.
        p.SetDefault(c.result == TR_ACK ? TerminalPeer::Ack() : c.first);
        m.BeginMessage(TC_SU);
        m.WriteString("x");
        m.BuildFrame();
        EXPECT_EQ(m.SendAndWait(), c.result);
        EXPECT_EQ(int(p.Frames().size()), c.frames);
        EXPECT_EQ(m.GetRepeatCount(), c.frames - 1);
        EXPECT_EQ(m.GetNakCount(), c.naks);
        EXPECT_EQ(m.GetBadReplyCount(), c.bad);
        EXPECT_EQ(p.RxPurges(), c.rxPurges);
    }
}

TEST_F(EngineTest, ARepeatedNakEndsWithNak)
{
    peer->SetDefault(TerminalPeer::Nak());
    msg.SetRetries(1);
    BuildSetupFrame();
    EXPECT_EQ(msg.SendAndWait(), TR_NAK);
    EXPECT_EQ(peer->Frames().size(), 2u);
    EXPECT_EQ(msg.GetNakCount(), 2);
    // NAKs are included in the error count.
    EXPECT_EQ(msg.GetErrorCount(), 2);
}

TEST_F(EngineTest, LateReplyAfterTheTimeOutIsNoReply)
{
    // The reply itself is valid but starts after 5000 ms, beyond the 4000 ms time-out. With 0
    // retries there is one attempt, so no later one can pick it up.
    peer->Script({TerminalPeer::Raw(TerminalPeer::Ack().bytes, 5000)});
    msg.SetRetries(0);
    BuildSetupFrame();
    EXPECT_EQ(msg.SendAndWait(), TR_NO_REPLY);
}

TEST_F(EngineTest, TheWholeReplyMustComeWithinTheTimeOut)
{
    // The terminal answers each frame byte by byte, each byte well within
    // the line's pause between characters: the time-out holds for the
    // reply as a whole, not only for its first byte.
    const Bytes ack = TerminalPeer::Ack().bytes;
    const Bytes noise(40, 'Q'); // 20 s of letters: never the end of a frame
    // An ACK is 6 bytes, so its last byte comes after 5 gaps: 5 x 700 = 3500 ms is in time, 5 x
    // 900 = 4500 ms is not. Since some bytes did arrive, the late cases end as a bad reply and not
    // as no reply.
    struct Case {
        const char* what;
        const Bytes* reply;
        uint32_t gapMs;
        int result, frames, bad;
    } cases[] = {
        {"an ACK complete within the time-out", &ack, 700, TR_ACK, 1, 0},
        {"an ACK whose end comes after it", &ack, 900, TR_BAD_REPLY, 3, 3},
        {"letters without end", &noise, 500, TR_BAD_REPLY, 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeClock caseClock;
        TransferMessage m;
        auto link = std::make_unique<TerminalPeer>(&m);
        TerminalPeer& p = *link;
        m.SetLink(std::move(link));
        m.SetTimeout(4000);
        m.SetRetries(2);
        // The responder queues the bytes itself, byte i after i gaps, and hands back silence so
        // that the peer adds no answer of its own.
        p.SetResponder([&](const TerminalPeer::Bytes&, TerminalPeer::Reply& reply) {
            for (size_t i = 0; i < c.reply->size(); ++i)
                p.Send({(*c.reply)[i]}, uint32_t(i) * c.gapMs);
            reply = TerminalPeer::Silence();
            return true;
        });
        m.BeginMessage(TC_SU);
        m.WriteString("x");
        const uint64_t start = GetTickCount64();
        // Flush also builds the frame, so BuildFrame is not called before it here.
        EXPECT_EQ(m.Flush(1, false), c.result == TR_ACK);
        EXPECT_EQ(m.m_lastResult, c.result);
        EXPECT_EQ(int(p.Frames().size()), c.frames);
        EXPECT_EQ(m.GetBadReplyCount(), c.bad);
        // The bound grows with the number of attempts: 3 frames may take 12050 ms. Restarting the
        // time-out on each byte would break it, as the letters go on for 20 s.
        EXPECT_LE(GetTickCount64() - start, uint64_t(c.frames) * 4000 + 50);
        if (c.result != TR_ACK)
            EXPECT_EQ(m.m_state, TS_ERROR);
    }
}

TEST_F(EngineTest, FailedWriteIsResult4)
{
    peer->FailWrites(true);
    BuildSetupFrame();
    EXPECT_EQ(msg.SendAndWait(), TR_WRITE_FAILED);
    // SendAndWait reports the failure by its result; Flush turns it into false and the error
    // state.
    EXPECT_FALSE(msg.Flush(10, true));
    EXPECT_EQ(msg.m_state, TS_ERROR);
}

TEST_F(EngineTest, StopEndsTheWaitWithinOnePumpRound)
{
    // Starts at -1 so that the comparison below fails if the hook never reached its 100th round.
    int pumpsAtStop = -1;
    clock.SetPumpHook([&] {
        if (clock.PumpCount() == 100) {
            msg.m_stopRequested = true;
            pumpsAtStop = clock.PumpCount();
        }
    });
    BuildSetupFrame();
    EXPECT_EQ(msg.SendAndWait(), TR_STOPPED);
    EXPECT_EQ(msg.m_state, TS_ABORTED);
    // An equal count proves that the wait did not pump once more after the flag was set, and the
    // single frame that a stop is not followed by a repeat.
    EXPECT_EQ(clock.PumpCount(), pumpsAtStop);
    EXPECT_EQ(peer->Frames().size(), 1u);
    // A flush after the stop sends nothing and keeps the stop.
    EXPECT_FALSE(msg.Flush(1, true));
    EXPECT_EQ(msg.m_state, TS_ABORTED);
    EXPECT_EQ(peer->Frames().size(), 1u);
}

TEST_F(EngineTest, WakeUpPulsesComeBeforeTheFrame)
{
    peer->SetDefault(TerminalPeer::Ack());
    for (int pulses : {1, 2}) {
        SCOPED_TRACE(pulses);
        // The peer keeps the frames of both rounds, so this index finds the one sent in this
        // round.
        const size_t before = peer->Frames().size();
        BuildSetupFrame();
        const uint64_t start = GetTickCount64();
        EXPECT_EQ(msg.SendAndWaitEx(4000, true, pulses), TR_ACK);
        const uint64_t written = peer->FrameTicks()[before];
        // A single pulse is followed by a longer pause than each of two: 1050 ms in total against
        // 2 x 550 = 1100 ms.
        const uint64_t expected = pulses == 1 ? 1050 : 2 * (50 + 500);
        EXPECT_GE(written - start, expected);
        EXPECT_LT(written - start, expected + 20);
        EXPECT_FALSE(peer->InBreak());
    }
    // One break from the first round and two from the second. The transmit buffer is purged once
    // per call, not once per pulse.
    EXPECT_EQ(peer->BreakTicks().size(), 3u);
    EXPECT_EQ(peer->TxPurges(), 2);
}

TEST_F(EngineTest, FlushSendsAndStartsTheNextFrame)
{
    peer->SetDefault(TerminalPeer::Ack());
    msg.BeginMessage(TC_SU);
    msg.SetFrameNumber(4);
    ASSERT_TRUE(msg.WriteString("12"));
    // The 100 is the caller's own measure of progress, added to m_bytesSent when the frame is
    // acknowledged; it has nothing to do with the length of the frame.
    ASSERT_TRUE(msg.Flush(100, true));
    EXPECT_EQ(msg.m_bytesSent, 100u);
    // The next frame of the same command, empty, numbered one higher.
    EXPECT_EQ(msg.SendFrame().command, TC_SU);
    EXPECT_EQ(msg.SendFrame().frameNumber, 5);
    EXPECT_EQ(msg.GetDataLength(), 0u);
    ASSERT_EQ(peer->Frames().size(), 1u);
    EXPECT_EQ(peer->Frames()[0], TerminalPeer::TextFrame("SU", "12\n", 4));

    // An answer that is not an ACK fails the flush with state 38.
    peer->Script({TerminalPeer::Eot()});
    // SendAndWait alone counts an EOT as an answer and returns TR_ACK, so Flush is the stricter of
    // the two. The 7 is not added, as the check on m_bytesSent shows.
    EXPECT_FALSE(msg.Flush(7, false));
    EXPECT_EQ(msg.m_state, TS_ERROR);
    EXPECT_EQ(msg.m_bytesSent, 100u);
}

TEST_F(EngineTest, ReceiveAcknowledgesAValidFrame)
{
    // Here the peer speaks first. What it then records as frames are the message's answers, in
    // this case one ACK.
    peer->Send(TerminalPeer::TextFrame("PR", "5\n"));
    EXPECT_EQ(msg.ReceiveFrame(), TR_ACK);
    EXPECT_EQ(msg.ReceivedFrame().command, 10);
    uint32_t v = 0;
    ASSERT_TRUE(msg.ReadULong(v));
    EXPECT_EQ(v, 5u);
    ASSERT_EQ(peer->Frames().size(), 1u);
    EXPECT_EQ(peer->Frames()[0], TerminalPeer::Ack().bytes);
}

TEST_F(EngineTest, ReceiveAnswersAGarbledFrameWithNak)
{
    peer->Send(TerminalPeer::Garbled().bytes);
    // The terminal repeats the frame after the NAK.
    peer->Script({TerminalPeer::Raw(TerminalPeer::TextFrame("SU", "1\n"))});
    // The NAK written by the message is what triggers the scripted reply, so both frames are
    // handled within this one call.
    EXPECT_EQ(msg.ReceiveFrame(), TR_ACK);
    ASSERT_EQ(peer->Frames().size(), 2u);
    EXPECT_EQ(peer->Frames()[0], TerminalPeer::Nak().bytes);
    EXPECT_EQ(peer->Frames()[1], TerminalPeer::Ack().bytes);
    EXPECT_EQ(msg.GetRepeatCount(), 1);
    EXPECT_EQ(msg.GetBadReplyCount(), 1);
}

TEST_F(EngineTest, ReceiveGivesUpAfterTheRetries)
{
    msg.SetRetries(2);
    // Silence ends a receive with TR_STOPPED, where a send that hears nothing ends with
    // TR_NO_REPLY. The state stays idle although no stop was requested.
    EXPECT_EQ(msg.ReceiveFrame(), TR_STOPPED);
    EXPECT_EQ(msg.GetRepeatCount(), 2);
    EXPECT_TRUE(peer->Frames().empty()); // nothing is answered to silence
    EXPECT_EQ(msg.m_state, TS_IDLE);

    // Garbage every time: a NAK after each attempt but the last.
    peer->Send(TerminalPeer::Garbled().bytes);
    peer->SetDefault(TerminalPeer::Garbled());
    EXPECT_EQ(msg.ReceiveFrame(), TR_BAD_REPLY);
    EXPECT_EQ(peer->Frames().size(), 2u);
}

TEST_F(EngineTest, FileModeAwaitsNothing)
{
    // The second argument switches to file mode. The new link takes the place of the fixture's, so
    // from here on the test uses file and not peer.
    msg.SetLink(std::make_unique<TerminalPeer>(), true);
    auto* file = static_cast<TerminalPeer*>(msg.GetLink());
    msg.BeginMessage(TC_VQ);
    EXPECT_EQ(msg.SendAndWait(), TR_ACK);
    // Nothing is written for this query, but the received frame carries its command, so a caller
    // that looks for the answer finds the command it expects.
    EXPECT_EQ(msg.ReceivedFrame().command, TC_VQ);
    EXPECT_TRUE(file->Frames().empty());
    EXPECT_EQ(msg.ReceiveFrame(), TR_ACK);

    BuildSetupFrame();
    EXPECT_TRUE(msg.Flush(3, false));
    const uint8_t data[2] = {1, 2};
    EXPECT_EQ(msg.WriteBinaryFrame(0x070000, 2, data, 100), TR_ACK);
    EXPECT_EQ(msg.WriteRawFrame(0, 2, data, 100), TR_ACK);
    // The flush, the binary frame and the raw frame are written, while the query left no trace. Of
    // these, just the flush adds to m_bytesSent.
    EXPECT_EQ(file->Frames().size(), 3u);
    EXPECT_EQ(msg.m_bytesSent, 3u);
}

TEST_F(EngineTest, KeepGoingAndPercent)
{
    // The percentage depends on the state as well as on the figures. Idle shows 0 even at 500 of
    // 1000, and a running transfer is held at 99, be it at 2000 of 1000 or with nothing expected,
    // where a plain division would fail. An error keeps the figure it had reached: 10 of 1000 is
    // 1.
    struct Case {
        int state;
        uint32_t sent, expected;
        int percent;
        bool keepGoing;
    } cases[] = {
        {TS_IDLE, 500, 1000, 0, true},   {TS_INIT_SEND, 500, 1000, 50, true},
        {7, 2000, 1000, 99, true},       {33, 1, 0, 99, true},
        {TS_READY, 0, 1000, 100, false}, {TS_ERROR, 10, 1000, 1, false},
        {TS_ABORTED, 0, 1000, 0, false}, {TS_WAIT_CONNECT, 0, 1, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        msg.m_state = c.state;
        msg.m_bytesSent = c.sent;
        msg.m_expectedBytes = c.expected;
        EXPECT_EQ(msg.GetPercent(), c.percent);
        EXPECT_EQ(msg.KeepGoing(), c.keepGoing);
    }
    msg.m_state = 7;
    msg.m_stopRequested = true;
    // KeepGoing does more than ask: when it meets the stop request it also moves the state to
    // aborted, and OnIdle answers -1 from then on.
    EXPECT_FALSE(msg.KeepGoing());
    EXPECT_EQ(msg.m_state, TS_ABORTED);
    EXPECT_EQ(msg.OnIdle(), -1);
}

TEST_F(EngineTest, ResetCountersClearsTheRunButNotTheSettings)
{
    peer->SetDefault(TerminalPeer::Nak());
    msg.SetRetries(1);
    BuildSetupFrame();
    // The result does not matter here; two refused frames leave the error and repeat counters
    // above 0, so that the reset has something to clear.
    msg.SendAndWait();
    msg.m_state = TS_ERROR;
    msg.m_stopRequested = true;
    msg.m_bytesSent = 9;
    msg.m_itemText = "sym";
    msg.ResetCounters();
    EXPECT_EQ(msg.m_state, TS_IDLE);
    EXPECT_FALSE(msg.m_stopRequested);
    EXPECT_EQ(msg.GetErrorCount(), 0);
    EXPECT_EQ(msg.GetRepeatCount(), 0);
    EXPECT_EQ(msg.m_bytesSent, 0u);
    // The expected size does not go to 0 but to a preset figure, which gives the percentage a
    // divisor before the real size is known.
    EXPECT_EQ(msg.m_expectedBytes, 110000u);
    EXPECT_TRUE(msg.m_itemText.IsEmpty());
    // Retries, time-out and link belong to the settings and survive, so a second run can start
    // without setting them again.
    EXPECT_EQ(msg.GetRetries(), 1);
    EXPECT_EQ(msg.GetTimeout(), 4000u);
    EXPECT_NE(msg.GetLink(), nullptr);
}

// A dialog that counts its refreshes.
struct CountingView : TransferProgressView {
    void RefreshProgress() override { ++refreshes; }
    int refreshes = 0;
};

TEST_F(EngineTest, IdleRefreshesTheDialogWhenProgressMoves)
{
    CountingView view;
    msg.m_dialog = &view;
    msg.Idle(1); // first call: more than a second since "never"
    // Later checks are relative to this count, so the test does not depend on how often the first
    // call refreshes.
    const int first = view.refreshes;
    msg.Idle(1);
    EXPECT_EQ(view.refreshes, first); // nothing changed
    msg.m_bytesSent += 10;
    msg.Idle(1);
    EXPECT_EQ(view.refreshes, first + 1);
    // With the figures unchanged, the dialog is still refreshed once more than a second has
    // passed.
    clock.Advance(1001);
    msg.Idle(1);
    EXPECT_EQ(view.refreshes, first + 2);
}

TEST_F(EngineTest, IdleDispatchesUpToItsCountAndAQuitEndsThePump)
{
    // A queue of waiting messages: each pump pass dispatches one.
    int waiting = 0;
    int passes = 0;
    bool quit = false;
    // Both hooks are global and capture locals of this test by reference, which is why they are
    // taken out at its end.
    SetMessagePumpHook([&] {
        ++passes;
        if (waiting > 0)
            --waiting;
    });
    SetMessageQueueQueries([&] { return waiting > 0; }, [&] { return quit; });
    CountingView view;
    msg.m_dialog = &view;
    msg.m_bytesSent = 5;

    struct Case {
        int count, queued, passes, left;
    };
    // The count limits the passes: 2 with 4 waiting leaves 2. A count of 0 runs until the queue is
    // empty. With an empty queue one pass is still made, and the rest of the count is dropped.
    const Case cases[] = {{1, 4, 1, 3}, {2, 4, 2, 2}, {0, 4, 4, 0}, {3, 0, 1, 0}};
    for (const Case& c : cases) {
        waiting = c.queued;
        passes = 0;
        EXPECT_EQ(msg.Idle(c.count), 0);
        EXPECT_EQ(passes, c.passes) << c.count << " " << c.queued;
        EXPECT_EQ(waiting, c.left) << c.count << " " << c.queued;
    }
    // Only a round that found nothing waiting refreshed the figures.
    EXPECT_EQ(view.refreshes, 1);

    // A quit ends the pump after the pass that met it: 0 even with a stop
    // pending, and nothing refreshed.
    waiting = 3;
    quit = true;
    msg.m_bytesSent = 50;
    msg.m_stopRequested = true;
    passes = 0;
    // Without the quit, a count of 0 would go on through the 3 waiting messages.
    EXPECT_EQ(msg.Idle(0), 0);
    EXPECT_EQ(passes, 1);
    EXPECT_EQ(view.refreshes, 1);
    SetMessageQueueQueries(nullptr, nullptr);
    SetMessagePumpHook(nullptr);
}

TEST(TransferStatus, StateTexts)
{
    // The rows mix known states with numbers past either end; -1, 45 and 1000 must give the
    // placeholder and not read outside the table.
    const std::pair<int, const char*> cases[] = {
        {0, " "},
        {1, "Setting transfer speed"},
        {4, "Init send"},
        {13, "Modem"},
        {18, "Message library / multi language"},
        {27, "Macro"},
        {30, "Unicode characters"},
        {32, "Data logging"},
        {33, "Transmission ready"},
        {36, "Ready"},
        {37, "Transmission aborted"},
        {38, "Transmission error"},
        {39, "Transmission time out"},
        {41, "Memory alloc failed"},
        {44, "Waiting for terminal to connect"},
        {45, "???"},
        {-1, "???"},
        {1000, "???"},
    };
    // Converting to std::string compares the characters and not the pointers.
    for (auto& [state, text] : cases)
        EXPECT_EQ(std::string(FormatTransferStatus(state)), text) << state;
    // The key panels' state reads as the series' key-panel network name.
    EXPECT_FALSE(FormatTransferStatus(31).IsEmpty());
    // The expected text is looked up and not spelled out, since it depends on the edition. The
    // check for an empty text before it keeps two missing texts from passing as equal.
    EXPECT_EQ(std::string(FormatTransferStatus(31)), std::string(GetEditionText(23)));
}

} // namespace
