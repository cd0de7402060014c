/*
 * Checks the binary and raw frames a transfer message writes, byte by byte, together with their
 * replies, repeats and size limits. A scripted peer stands in for the terminal: it records the
 * frames written to it and answers from a script or a default reply. The fixture's message owns
 * that peer and the tests look at it through a raw pointer. Time comes from a fake clock, so
 * waiting for a silent peer costs no real time.
 */
#include "tests/support/FakeClock.h"
#include "tests/support/TerminalPeer.h"
#include "transfer/TransferMessage.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using Bytes = std::vector<uint8_t>;

TEST(DriverFrames, Crc16Arc)
{
    TransferMessage m;
    const uint8_t* digits = reinterpret_cast<const uint8_t*>("123456789");
    EXPECT_EQ(m.Crc16(0, digits, 9), 0xBB3D);
    // The result of one call can seed the next, so a block may be summed in pieces: four digits
    // and then five give the same value as nine at once.
    EXPECT_EQ(m.Crc16(m.Crc16(0, digits, 4), digits + 4, 5), 0xBB3D);
    EXPECT_EQ(m.Crc16(0, digits, 0), 0);
}

class DriverFrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto link = std::make_unique<TerminalPeer>(&msg);
        peer = link.get();
        msg.SetLink(std::move(link));
        msg.SetRetries(3);
    }
    // Declared before the message so that it is in place first and is destroyed last.
    FakeClock clock;
    TransferMessage msg;
    TerminalPeer* peer = nullptr;
};

TEST_F(DriverFrameTest, BinaryFrameLayout)
{
    peer->SetDefault(TerminalPeer::Byte(0x06));
    EXPECT_EQ(msg.WriteBinaryFrame(0x070000, 0, nullptr, 1000), TR_ACK);
    ASSERT_EQ(peer->Frames().size(), 1u);
    // STX, three address bytes with the high one first, the length, ETX, then the CRC with its
    // high byte first. Without data that makes 8 bytes, the fixed cost of a binary frame.
    EXPECT_EQ(peer->Frames()[0], (Bytes{0x02, 0x07, 0x00, 0x00, 0x00, 0x03, 0x74, 0x01}));

    const uint8_t data[3] = {0x03, 0x00, 0xFF}; // travels unescaped
    EXPECT_EQ(msg.WriteBinaryFrame(0x123456, 3, data, 1000), TR_ACK);
    const Bytes& f = peer->Frames()[1];
    ASSERT_EQ(f.size(), 11u);
    EXPECT_EQ(Bytes(f.begin(), f.begin() + 9), (Bytes{0x02, 0x12, 0x34, 0x56, 0x03, 0x03, 0x00, 0xFF, 0x03}));
    // The seven bytes summed are the address, the length and the data; STX and ETX are left out.
    const uint16_t crc = msg.Crc16(0, f.data() + 1, 7);
    EXPECT_EQ(f[9], crc >> 8);
    EXPECT_EQ(f[10], crc & 0xFF);

    // The end frame of a download is acknowledged like any other.
    EXPECT_EQ(msg.WriteBinaryFrame(0xFFFFFF, 0, nullptr, 1000), TR_ACK);
}

TEST_F(DriverFrameTest, BinaryFrameRepliesAreOneByte)
{
    peer->Script({TerminalPeer::Byte(0x15), TerminalPeer::Raw({0x41}), TerminalPeer::Byte(0x06)});
    const uint8_t data[1] = {9};
    EXPECT_EQ(msg.WriteBinaryFrame(0x070000, 1, data, 1000), TR_ACK);
    EXPECT_EQ(peer->Frames().size(), 3u);
    EXPECT_EQ(msg.GetBadReplyCount(), 2); // a NAK byte is a bad reply here
    EXPECT_EQ(msg.GetNakCount(), 0);
    EXPECT_EQ(msg.GetRepeatCount(), 2);
    EXPECT_EQ(peer->RxPurges(), 2);

    msg.SetRetries(1);
    // The script is used up and no default is set, so the peer stays silent. One retry means two
    // more frames, 3 + 2 = 5.
    EXPECT_EQ(msg.WriteBinaryFrame(0x070000, 1, data, 1000), TR_NO_REPLY);
    EXPECT_EQ(peer->Frames().size(), 5u);
}

TEST_F(DriverFrameTest, FramesLargerThanTheBufferAreNeverBuilt)
{
    const Bytes big(255, 0x11);
    EXPECT_EQ(msg.WriteBinaryFrame(0, 249, big.data(), 1000), TR_WRITE_FAILED); // 257 bytes > 256
    // A raw frame adds 4 bytes to its line (STX, two checksum digits, ETX), so 253 gives 257, one
    // too many.
    EXPECT_EQ(msg.WriteRawFrame(0, 253, big.data(), 1000), TR_WRITE_FAILED);
    EXPECT_TRUE(peer->Frames().empty());

    peer->SetDefault(TerminalPeer::Byte(0x06));
    EXPECT_EQ(msg.WriteBinaryFrame(0, 248, big.data(), 1000), TR_ACK);
    TransferMessage4k big4k;
    auto link = std::make_unique<TerminalPeer>(&big4k);
    link->SetDefault(TerminalPeer::Byte(0x06));
    big4k.SetLink(std::move(link));
    // The same frame type fits the larger buffer at 255 + 8 = 263 bytes.
    EXPECT_EQ(big4k.WriteBinaryFrame(0, 255, big.data(), 1000), TR_ACK);
}

TEST_F(DriverFrameTest, AModelWithShortTextFramesStillTakesWholeDriverChunks)
{
    // 100-byte text frames; a driver chunk of 248 bytes is a 256-byte frame.
    K50_TransferMessage k50;
    auto link = std::make_unique<TerminalPeer>(&k50);
    TerminalPeer* k50peer = link.get();
    k50peer->SetDefault(TerminalPeer::Byte(0x06));
    k50.SetLink(std::move(link));
    const Bytes chunk(248, 0x5A);
    EXPECT_EQ(k50.WriteBinaryFrame(0x070000, 248, chunk.data(), 1000), TR_ACK);
    ASSERT_EQ(k50peer->Frames().size(), 1u);
    EXPECT_EQ(k50peer->Frames()[0].size(), 256u);
    EXPECT_EQ(k50.WriteBinaryFrame(0x070000, 249, chunk.data(), 1000), TR_WRITE_FAILED);
    // 97 + 4 = 101 bytes, one above the limit of 100.
    EXPECT_EQ(k50.WriteRawFrame(0, 97, chunk.data(), 1000), TR_WRITE_FAILED) << "text-sized frames keep their limit";
}

TEST_F(DriverFrameTest, RawFrameWrapsOneLine)
{
    peer->Script({TerminalPeer::Nak(), TerminalPeer::Ack()});
    const char* line = "B1A";
    // The 77 does not show up in the frame. Unlike in the binary frames, a NAK here is counted as
    // a NAK.
    EXPECT_EQ(msg.WriteRawFrame(77, 3, reinterpret_cast<const uint8_t*>(line), 1000), TR_ACK);
    ASSERT_EQ(peer->Frames().size(), 2u);
    // STX, the line, the 8-bit sum of STX and the line (0x02+0x42+0x31+0x41 = 0xB6), ETX.
    EXPECT_EQ(peer->Frames()[0], (Bytes{0x02, 'B', '1', 'A', 'B', '6', 0x03}));
    EXPECT_EQ(msg.GetNakCount(), 1);
}

} // namespace
