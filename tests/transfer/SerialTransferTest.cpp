// A message over the serial link on a pseudo-terminal, with the test playing
// the terminal on the master side from the message pump (real time: the
// replies cross the tty asynchronously).

#include "platform/base/Clock.h"
#include "platform/base/SerialPort.h"
#include "tests/support/PtyPair.h"
#include "tests/support/TerminalPeer.h"
#include "transfer/SerialLink.h"
#include "transfer/TransferMessage.h"

#include <gtest/gtest.h>

namespace {

using Bytes = std::vector<uint8_t>;

class SerialTransferTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pty.IsOpen());
        ASSERT_TRUE(SetSerialDevicePath("com2", pty.SlavePath().c_str()));
        SetMessagePumpHook([this] { peer.ServeFd(pty.MasterFd()); });
    }
    void TearDown() override { SetMessagePumpHook(nullptr); }

    PtyPair pty;
    TerminalPeer peer;
};

TEST_F(SerialTransferTest, FrameIsAcknowledgedOverTheLine)
{
    TransferMessage msg;
    ASSERT_TRUE(msg.OpenSerial(1, 19200, 'N', 8, 1));
    EXPECT_STREQ(msg.GetLink()->GetRuntimeClass()->m_lpszClassName, "TransSIO");
    msg.SetTimeout(2000);
    msg.SetRetries(3);
    peer.Script({TerminalPeer::Nak(), TerminalPeer::Ack()});
    msg.BeginMessage(TC_SU);
    ASSERT_TRUE(msg.WriteString("12"));
    EXPECT_TRUE(msg.Flush(2, false));
    EXPECT_EQ(msg.GetNakCount(), 1);
    const Bytes frame{0x02, 0x30, 0x31, 0x30, 0x30, 0x53, 0x55, 0x30, 0x30, 0x33, 0x31, 0x32, 0x0A, 0x36, 0x42, 0x03};
    ASSERT_EQ(peer.Frames().size(), 2u);
    EXPECT_EQ(peer.Frames()[0], frame);
    EXPECT_EQ(peer.Frames()[1], frame);
}

TEST_F(SerialTransferTest, DriverFramesOverTheLine)
{
    TransferMessage msg;
    ASSERT_TRUE(msg.OpenSerial(1, 115200, 'N', 8, 1));
    msg.SetTimeout(2000);
    peer.SetBinaryFrames(true);
    peer.Script({TerminalPeer::Byte(0x15), TerminalPeer::Byte(0x06)});
    const uint8_t data[4] = {0x03, 0x02, 0x00, 0x10}; // frame bytes inside the data
    EXPECT_EQ(msg.WriteBinaryFrame(0x070000, 4, data, 2000), TR_ACK);
    ASSERT_EQ(peer.Frames().size(), 2u);
    EXPECT_EQ(peer.Frames()[0].size(), 12u);
    EXPECT_EQ(msg.GetBadReplyCount(), 1);
}

TEST_F(SerialTransferTest, SilentLineTimesOut)
{
    TransferMessage msg;
    ASSERT_TRUE(msg.OpenSerial(1, 9600, 'E', 7, 1));
    msg.SetTimeout(30);
    msg.SetRetries(1);
    msg.BeginMessage(TC_EOT);
    EXPECT_EQ(msg.SendAndWait(), TR_NO_REPLY);
    // The frame and its one repeat. The repeat crosses the tty while the
    // 30 ms run out, or after them on a loaded machine: the terminal reads
    // on until it has it.
    EXPECT_TRUE(WaitRealTime([&] {
        RunMessagePumpHook();
        return peer.Frames().size() >= 2;
    }));
    EXPECT_EQ(peer.Frames().size(), 2u);
    EXPECT_TRUE(msg.CloseLink());
    EXPECT_EQ(msg.GetLink(), nullptr);
}

} // namespace
