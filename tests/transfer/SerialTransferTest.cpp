// A message over the serial link on a pseudo-terminal, with the test playing
// the terminal on the master side from the message pump (real time: the
// replies cross the tty asynchronously).

#include "platform/base/Clock.h"
#include "platform/base/SerialPort.h"
#include "transfer/SerialLink.h"
#include "transfer/TransferMessage.h"
#include "tests/support/PtyPair.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Bytes = std::vector<uint8_t>;

class SerialTransferTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pty.IsOpen());
        ASSERT_TRUE(SetSerialDevicePath("com2", pty.SlavePath().c_str()));
        // The terminal answers every complete frame it sees with the next reply.
        SetMessagePumpHook([this] {
            const Bytes got = pty.Receive(0, 0);
            seen.insert(seen.end(), got.begin(), got.end());
            while (true) {
                auto etx = std::find(seen.begin() + long(consumed), seen.end(), uint8_t(0x03));
                if (etx == seen.end())
                    break;
                consumed = size_t(etx - seen.begin()) + 1;
                ++frames;
                if (!replies.empty()) {
                    pty.Send(replies.front());
                    replies.erase(replies.begin());
                }
            }
        });
    }
    void TearDown() override { SetMessagePumpHook(nullptr); }

    PtyPair pty;
    Bytes seen;
    size_t consumed = 0;
    int frames = 0;
    std::vector<Bytes> replies;
};

TEST_F(SerialTransferTest, FrameIsAcknowledgedOverTheLine)
{
    TransferMessage msg;
    ASSERT_TRUE(msg.OpenSerial(1, 19200, 'N', 8, 1));
    EXPECT_STREQ(msg.GetLink()->GetRuntimeClass()->m_lpszClassName, "TransSIO");
    msg.SetTimeout(2000);
    msg.SetRetries(3);
    replies = {{0x15, '0', '1', '7', '6', 0x03}, {0x06, '0', '1', '6', '7', 0x03}}; // NAK, then ACK
    msg.BeginMessage(TC_SU);
    ASSERT_TRUE(msg.WriteString("12"));
    EXPECT_TRUE(msg.Flush(2, false));
    EXPECT_EQ(frames, 2);
    EXPECT_EQ(msg.GetNakCount(), 1);
    const Bytes frame{0x02, 0x30, 0x31, 0x30, 0x30, 0x53, 0x55, 0x30, 0x30, 0x33, 0x31, 0x32, 0x0A, 0x36, 0x42, 0x03};
    ASSERT_EQ(seen.size(), 2 * frame.size());
    EXPECT_EQ(Bytes(seen.begin(), seen.begin() + 16), frame);
    EXPECT_EQ(Bytes(seen.begin() + 16, seen.end()), frame);
}

TEST_F(SerialTransferTest, SilentLineTimesOut)
{
    TransferMessage msg;
    ASSERT_TRUE(msg.OpenSerial(1, 9600, 'E', 7, 1));
    msg.SetTimeout(30);
    msg.SetRetries(1);
    msg.BeginMessage(TC_EOT);
    EXPECT_EQ(msg.SendAndWait(), TR_NO_REPLY);
    EXPECT_EQ(frames, 2);
    EXPECT_TRUE(msg.CloseLink());
    EXPECT_EQ(msg.GetLink(), nullptr);
}

} // namespace
