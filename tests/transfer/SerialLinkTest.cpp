/*
 * Runs the serial link against a pseudo-terminal whose slave side is set as the device of port
 * com3, while the test plays the terminal on the master side. The cases go from port names and
 * device paths through line settings to reading, writing, stopping and hang-up. Opening takes a
 * zero-based port number, so Open(2, ...) reaches the device set for com3. Two kinds of time meet:
 * bytes cross the tty in real time, while read time-outs run on a fake clock where a test creates
 * one. Those tests therefore await their input in the queue before a timed read starts.
 */
#include "transfer/SerialLink.h"
#include "platform/base/Clock.h"
#include "platform/base/Profile.h"
#include "platform/base/SerialPort.h"
#include "tests/support/FakeClock.h"
#include "tests/support/PtyPair.h"
#include "transfer/TransferMessage.h"

#include <gtest/gtest.h>

#include <termios.h>

namespace {

using Bytes = std::vector<uint8_t>;

class SerialLinkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pty.IsOpen());
        SetSerialDevicePath("com3", pty.SlavePath().c_str());
    }
    // Waits until the link sees n bytes from the terminal side.
    void AwaitInput(SIO& link, int n)
    {
        // On failure ASSERT_TRUE leaves just this helper; the calling test runs on and its own
        // checks fail as well.
        ASSERT_TRUE(WaitRealTime([&] { return link.InQueueCount() >= n; }));
    }
    PtyPair pty;
};

TEST(SerialPorts, PortNamesMapToDevicePaths)
{
    // Device numbers start at zero: COM9 gives 9 - 1 = 8, hence ttyS8. The name is matched in
    // either case.
    EXPECT_EQ(std::string(SerialDevicePath("com1")), "/dev/ttyS0");
    EXPECT_EQ(std::string(SerialDevicePath("COM9")), "/dev/ttyS8");
    // The setting names the device of a port, whatever case the name has.
    ASSERT_TRUE(WriteProfileString("Serial ports", "COM2", "/dev/ttyUSB0"));
    EXPECT_EQ(std::string(SerialDevicePath("com2")), "/dev/ttyUSB0");
    SetSerialDevicePath("com2", "");
    EXPECT_EQ(std::string(SerialDevicePath("com2")), "/dev/ttyS1");
}

TEST(SerialPorts, MissingDeviceDoesNotOpen)
{
    SetSerialDevicePath("com1", "/nonexistent/tty");
    SIO link;
    EXPECT_FALSE(link.Open(0, 9600, 'N', 8, 1));
    EXPECT_FALSE(link.Write(reinterpret_cast<const uint8_t*>("x"), 1));
    TransferMessage m;
    EXPECT_FALSE(m.OpenSerial(0, 9600, 'N', 8, 1));
}

TEST_F(SerialLinkTest, LineSettingsAreAppliedAsSet)
{
    // Parity comes as a letter in either case or as a number, where 2 means even. An unknown
    // letter such as 'X' gives no parity. 'M' and 's' set the sticky bit, 'M' together with PARODD
    // and 's' without it. For stop bits, 15 sets CSTOPB just as 2 does, while the unknown 3 falls
    // back to one.
    struct Case {
        int baud, parity, dataBits, stopBits;
        speed_t speed;
        tcflag_t size;
        bool parityOn, odd, sticky, twoStop;
    } cases[] = {
        {9600, 'N', 8, 1, B9600, CS8, false, false, false, false},
        {19200, 'E', 7, 2, B19200, CS7, true, false, false, true},
        {19200, 'e', 7, 1, B19200, CS7, true, false, false, false},
        {38400, 'O', 8, 15, B38400, CS8, true, true, false, true},
        {115200, 2, 8, 1, B115200, CS8, true, false, false, false},
        {4800, 'X', 8, 3, B4800, CS8, false, false, false, false},
        {2400, 'M', 8, 1, B2400, CS8, true, true, true, false},
        {57600, 's', 8, 1, B57600, CS8, true, false, true, false},
    };
    auto checkRaw = [](const termios& tio) {
        // Binary, no flow control, nothing translated or echoed.
        EXPECT_EQ(tio.c_cflag & CRTSCTS, 0u);
        EXPECT_EQ(tio.c_iflag & (IXON | IXOFF | ICRNL | INLCR | ISTRIP), 0u);
        EXPECT_EQ(tio.c_lflag & (ICANON | ECHO | ISIG), 0u);
        EXPECT_EQ(tio.c_oflag & OPOST, 0u);
    };
    for (const Case& c : cases) {
        // One number names the failing row: 9600 baud with 'N' (78) shows as 9600078.
        SCOPED_TRACE(c.baud * 1000 + c.parity);
        // The settings the link asks for, in full.
        termios want{};
        ASSERT_TRUE(MakeSerialLineSettings(want, c.baud, SerialIO::ParityFromLetter(c.parity), c.dataBits,
                                           SerialIO::StopBitsFromCount(c.stopBits)));
        EXPECT_EQ(want.c_cflag & CSIZE, c.size);
        EXPECT_EQ((want.c_cflag & PARENB) != 0, c.parityOn);
        EXPECT_EQ((want.c_cflag & PARODD) != 0, c.odd);
        EXPECT_EQ((want.c_cflag & CMSPAR) != 0, c.sticky);
        EXPECT_EQ((want.c_cflag & CSTOPB) != 0, c.twoStop);
        checkRaw(want);

        // What the tty holds after opening (a pseudo-terminal always keeps
        // eight data bits without parity; everything else is as set).
        SIO link;
        ASSERT_TRUE(link.Open(2, c.baud, c.parity, c.dataBits, c.stopBits));
        termios tio{};
        ASSERT_EQ(tcgetattr(link.GetSerial()->Port().Handle(), &tio), 0);
        EXPECT_EQ(cfgetospeed(&tio), c.speed);
        EXPECT_EQ(cfgetispeed(&tio), c.speed);
        EXPECT_EQ((tio.c_cflag & CSTOPB) != 0, c.twoStop);
        // CLOCAL makes the tty ignore the modem status lines; without it a terminal that drives no
        // carrier line could block or hang up the link.
        EXPECT_NE(tio.c_cflag & CLOCAL, 0u);
        checkRaw(tio);
    }
}

TEST_F(SerialLinkTest, UnsupportedSpeedFailsToOpen)
{
    SIO link;
    // The port itself opens in the other tests of this fixture, so the refusal comes from 12345,
    // which has no termios speed constant.
    EXPECT_FALSE(link.Open(2, 12345, 'N', 8, 1));
}

TEST_F(SerialLinkTest, BytesTravelBothWaysAndQueuesCount)
{
    SIO link;
    ASSERT_TRUE(link.Open(2, 9600, 'N', 8, 1));
    // The zero byte, 0x80 and 0xFF show that data is neither cut at a zero nor reduced to seven
    // bits.
    const Bytes frame{0x02, 0x30, 0x31, 0x00, 0x80, 0xFF, 0x03};
    ASSERT_TRUE(link.Write(frame.data(), int(frame.size())));
    EXPECT_EQ(pty.Receive(frame.size()), frame);

    ASSERT_TRUE(pty.Send({'a', 'b', 'c'}));
    AwaitInput(link, 3);
    EXPECT_EQ(link.InQueueCount(), 3);
    uint8_t buf[8];
    EXPECT_EQ(link.Read(buf, 2, 100), 2);
    EXPECT_EQ(buf[0], 'a');
    // One of the three bytes is still queued here, so the purge has something to drop.
    link.PurgeRx();
    EXPECT_EQ(link.InQueueCount(), 0);
}

TEST_F(SerialLinkTest, ReadUntilStopsAtTheStopByteAndDropsZeros)
{
    FakeClock clock;
    SIO link;
    ASSERT_TRUE(link.Open(2, 9600, 'N', 8, 1));
    ASSERT_TRUE(pty.Send({0x06, 0x00, 0x30, 0x31, 0x36, 0x37, 0x03, 0x41}));
    AwaitInput(link, 8);
    uint8_t buf[16] = {};
    // Of the eight bytes sent, the read takes seven, up to 0x03, and drops the zero: 7 - 1 = 6 are
    // returned.
    EXPECT_EQ(link.ReadUntil(buf, 16, 0x03, 4000), 6);
    EXPECT_EQ(Bytes(buf, buf + 6), (Bytes{0x06, 0x30, 0x31, 0x36, 0x37, 0x03}));
    EXPECT_EQ(link.InQueueCount(), 1); // the byte behind the stop byte stays
}

TEST_F(SerialLinkTest, StalledReplyEndsAfterTheInterByteTimeOut)
{
    FakeClock clock;
    SIO link;
    ASSERT_TRUE(link.Open(2, 9600, 'N', 8, 1));
    // Half a frame, then nothing more.
    ASSERT_TRUE(pty.Send({0x02, 0x30, 0x31, 0x30, 0x30}));
    AwaitInput(link, 5);
    uint8_t buf[256];
    const uint64_t start = GetTickCount64();
    // The 10000 ms count while no byte has come. After the fifth byte a gap limit of about 1000 ms
    // ends the read, which returns the five bytes it has.
    EXPECT_EQ(link.ReadUntil(buf, 256, 0x03, 10000), 5);
    const uint64_t took = GetTickCount64() - start;
    EXPECT_GE(took, 1000u);
    EXPECT_LT(took, 1100u);

    // Nothing at all: the given time-out applies.
    const uint64_t start2 = GetTickCount64();
    EXPECT_EQ(link.ReadUntil(buf, 256, 0x03, 3000), 0);
    EXPECT_GE(GetTickCount64() - start2, 3000u);
    EXPECT_LT(GetTickCount64() - start2, 3100u);
}

TEST_F(SerialLinkTest, StopDuringAReadEndsItAtOnce)
{
    FakeClock clock;
    TransferMessage owner;
    TransSIO link(&owner);
    ASSERT_TRUE(link.Open(2, 9600, 'N', 8, 1));
    int idleRounds = 0;
    // The hook runs while the read waits. Its fifth call sets the stop flag of the owner given to
    // the link at construction.
    clock.SetPumpHook([&] {
        if (++idleRounds == 5)
            owner.m_stopRequested = true;
    });
    uint8_t buf[16];
    const uint64_t start = GetTickCount64();
    // -1 tells a stop from a time-out, which returns the number of bytes read so far, possibly 0.
    EXPECT_EQ(link.ReadUntil(buf, 16, 0x03, 10000), -1);
    EXPECT_LT(GetTickCount64() - start, 50u);
}

TEST_F(SerialLinkTest, FailedWriteIsReported)
{
    SIO link;
    ASSERT_TRUE(link.Open(2, 9600, 'N', 8, 1));
    pty.CloseMaster(); // the line hangs up
    const Bytes frame(32, 'x');
    EXPECT_FALSE(link.Write(frame.data(), int(frame.size())));
}

} // namespace

namespace {

TEST(SerialPorts, LinksKnowTheirRuntimeClass)
{
    // Made without an owner and never opened: the class information needs neither.
    TransSIO link;
    EXPECT_STREQ(link.GetRuntimeClass()->m_lpszClassName, "TransSIO");
    EXPECT_TRUE(link.IsKindOf(RUNTIME_CLASS(SIO)));
    EXPECT_TRUE(link.IsKindOf(RUNTIME_CLASS(BaseIO)));
}

} // namespace
