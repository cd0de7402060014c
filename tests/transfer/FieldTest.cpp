/*
 * Checks how TransferMessage writes typed values into the data of a frame and reads them back.
 * BeginMessage opens the send frame, the Write and Append calls add text to it, and Data returns
 * what they produced. For reading, ReceiveData frames a text, copies the finished frame into the
 * receive buffer and parses it, after which the Read and Skip calls consume it from front to back.
 * Both directions share one message object, so ReceiveData discards whatever its send frame held
 * before.
 */
#include "transfer/TransferMessage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Takes the length from the message instead of looking for a terminator, so the text holds exactly
// the bytes counted as written. The result is a copy, which lets ReceiveData(m, Data(m)) begin a
// new message in the same object.
std::string Data(const TransferMessage& m)
{
    return std::string(reinterpret_cast<const char*>(m.SendFrame().data), m.GetDataLength());
}

// Makes data readable as a received frame of the message's own kind.
void ReceiveData(TransferMessage& m, const std::string& data)
{
    m.BeginMessage(TC_SU);
    // The text is passed as a C string, so data containing a zero byte would be cut there. A
    // failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_TRUE(m.AppendField(data.c_str(), false));
    m.BuildFrame();
    const uint8_t* s = m.SendFrame().buffer;
    // The message under test measures its own frame, so the copy is right for the wider header of
    // VOX90_TransferMessage too.
    const int len = m.FrameLength(s);
    std::memcpy(m.ReceivedFrame().buffer, s, size_t(len));
    m.ReceivedFrame().buffer[len] = 0;
    ASSERT_TRUE(m.ParseFrame());
}

TEST(TransferFields, WritersProduceTheirTexts)
{
    // Number fields end in LF. WriteUInt and WriteInt keep the lowest five digits, so -123456
    // becomes "-23456". An escaped byte goes out as 0x80 followed by the byte with its top bit
    // set, 0x03 giving 0x80 0x83; 0x80 itself becomes 0x80 and 'y', while 0x81 and LF stay single
    // bytes.
    struct Case {
        const char* what;
        std::function<bool(TransferMessage&)> write;
        std::string text;
    } cases[] = {
        {"ULong", [](TransferMessage& m) { return m.WriteULong(123456); }, "123456\n"},
        {"ULong max", [](TransferMessage& m) { return m.WriteULong(4294967295u); }, "4294967295\n"},
        {"UInt keeps five digits", [](TransferMessage& m) { return m.WriteUInt(123456); }, "23456\n"},
        {"UInt 0", [](TransferMessage& m) { return m.WriteUInt(0); }, "0\n"},
        {"Int negative", [](TransferMessage& m) { return m.WriteInt(-5); }, "-5\n"},
        {"Int five digits", [](TransferMessage& m) { return m.WriteInt(-123456); }, "-23456\n"},
        {"Long negative", [](TransferMessage& m) { return m.WriteLong(-5); }, "-5\n"},
        {"Long min", [](TransferMessage& m) { return m.WriteLong(INT32_MIN); }, "-2147483648\n"},
        {"Double half", [](TransferMessage& m) { return m.WriteDouble(0.5); }, "0.5\n"},
        {"Double exponent", [](TransferMessage& m) { return m.WriteDouble(1234567.0); }, "1.23457e+06\n"},
        {"Double small", [](TransferMessage& m) { return m.WriteDouble(0.00001); }, "1e-05\n"},
        {"String", [](TransferMessage& m) { return m.WriteString("abc"); }, "abc\n"},
        {"empty field", [](TransferMessage& m) { return m.WriteSeparator(); }, "\n"},
        {"marks and record end",
         [](TransferMessage& m) { return m.WriteStartMark() && m.WriteRecordEnd() && m.WriteEndMark(); }, "\x05#\x07"},
        {"bytes skip zero",
         [](TransferMessage& m) {
             const uint8_t b[] = {'A', 0, 'B'};
             return m.WriteBytes(b, 3);
         },
         "AB"},
        {"char without separator", [](TransferMessage& m) { return m.AppendChar('Z', false); }, "Z"},
        {"escape control", [](TransferMessage& m) { return m.WriteEscapedByte(0x03); }, "\x80\x83"},
        {"escape zero", [](TransferMessage& m) { return m.WriteEscapedByte(0x00); }, std::string("\x80\x80", 2)},
        {"escape NAK", [](TransferMessage& m) { return m.WriteEscapedByte(0x15); }, "\x80\x95"},
        {"escape 0x80", [](TransferMessage& m) { return m.WriteEscapedByte(0x80); }, "\x80y"},
        {"0x81 unchanged", [](TransferMessage& m) { return m.WriteEscapedByte(0x81); }, "\x81"},
        {"LF unchanged", [](TransferMessage& m) { return m.WriteEscapedByte(0x0A); }, "\n"},
    };
    for (auto& c : cases) {
        TransferMessage m;
        m.BeginMessage(TC_SU);
        EXPECT_TRUE(c.write(m)) << c.what;
        EXPECT_EQ(Data(m), c.text) << c.what;
    }
}

TEST(TransferFields, AFullFrameTakesNothingOfAValue)
{
    TransferMessage m;
    m.BeginMessage(TC_SU);
    ASSERT_TRUE(m.AppendField(std::string(236, 'x').c_str(), false)); // 3 bytes left
    EXPECT_FALSE(m.WriteString("abc"));                               // needs 4
    // The digits and LF need 5 bytes. The length is still 236 after both refusals, so no part of a
    // refused value stays in the frame.
    EXPECT_FALSE(m.WriteULong(1234));
    EXPECT_EQ(m.GetDataLength(), 236u);
    // Two letters and LF take exactly the 3 free bytes, 236 + 3 = 239.
    EXPECT_TRUE(m.WriteString("ab"));
    EXPECT_EQ(m.GetAvailable(), 0);
    EXPECT_FALSE(m.WriteEscapedByte(0x03));
    EXPECT_EQ(m.SendFrame().data[m.GetDataLength()], 0); // still terminated

    // TruncateData lowers but never raises.
    EXPECT_EQ(m.TruncateData(100), 100u);
    EXPECT_EQ(m.TruncateData(200), 100u);
    // Cut bytes become free again: 239 - 100 = 139.
    EXPECT_EQ(m.GetAvailable(), 139);
}

TEST(TransferFields, ShortFramesAcceptNoField)
{
    for (int type : {TC_NONE, TC_ACK, TC_NAK, TC_EOT}) {
        TransferMessage m;
        m.BeginMessage(type);
        // Even an empty string needs a byte for its LF and is refused here, while AppendField
        // without a separator adds nothing and succeeds.
        EXPECT_FALSE(m.WriteString("")) << type;
        EXPECT_FALSE(m.WriteUInt(1)) << type;
        EXPECT_FALSE(m.WriteStartMark()) << type;
        EXPECT_TRUE(m.AppendField("", false)) << type;
        EXPECT_EQ(m.GetDataLength(), 0u);
    }
}

TEST(TransferFields, ReadersFollowFieldsMarksAndRecordEnds)
{
    TransferMessage m;
    ReceiveData(m, "12\n#34\n");
    char buf[16];
    ASSERT_TRUE(m.ReadField(buf, sizeof buf));
    EXPECT_STREQ(buf, "12");
    EXPECT_FALSE(m.ReadField(buf, sizeof buf)); // the record end stays
    EXPECT_STREQ(buf, "");
    // Consumes the "#"; until then every field read would stop in front of it.
    EXPECT_TRUE(m.SkipToRecordEnd());
    uint32_t u = 0;
    ASSERT_TRUE(m.ReadUInt(u));
    EXPECT_EQ(u, 34u);
    EXPECT_FALSE(m.ReadUInt(u)); // end of data
    // A failed number read leaves the caller's variable as it was, unlike ReadRawByte below, which
    // sets it to 0.
    EXPECT_EQ(u, 34u);

    // The literal is split because "\x05a" would be read as the single hex escape 0x5A.
    ReceiveData(m, "x\n\x05"
                   "a\n\x07");
    EXPECT_FALSE(m.SkipToRecordEnd()); // stops in front of the start mark
    EXPECT_EQ(m.PeekByte(), 0x05);
    EXPECT_FALSE(m.ReadField(buf, sizeof buf));
    EXPECT_TRUE(m.SkipToStartMark());
    ASSERT_TRUE(m.ReadField(buf, sizeof buf));
    EXPECT_STREQ(buf, "a");
    EXPECT_FALSE(m.SkipToStartMark()); // the end mark stops it
    uint8_t b = 0;
    EXPECT_TRUE(m.ReadRawByte(b));
    EXPECT_EQ(b, 0x07);
    EXPECT_FALSE(m.ReadRawByte(b));
    EXPECT_EQ(b, 0);
}

TEST(TransferFields, EmptyFieldRule)
{
    TransferMessage m;
    ReceiveData(m, "\n7\n");
    int32_t v = 99;
    // An empty field is a successful read of 0, replacing the 99. Only LastFieldEmpty tells it
    // from a written zero, and the next read updates that flag.
    ASSERT_TRUE(m.ReadInt(v));
    EXPECT_TRUE(m.LastFieldEmpty());
    EXPECT_EQ(v, 0);
    ASSERT_TRUE(m.ReadInt(v));
    EXPECT_FALSE(m.LastFieldEmpty());
    EXPECT_EQ(v, 7);

    ReceiveData(m, "\nab:cd");
    char buf[8];
    ASSERT_TRUE(m.ReadField(buf, sizeof buf));
    EXPECT_TRUE(m.LastFieldEmpty());
    ASSERT_TRUE(m.ReadUntilChar(buf, sizeof buf, ':'));
    EXPECT_FALSE(m.LastFieldEmpty());
    EXPECT_STREQ(buf, "ab");
    // The stop character is not consumed, so a second ReadUntilChar finds nothing in front of it
    // and fails.
    EXPECT_EQ(m.PeekByte(), ':');
    EXPECT_FALSE(m.ReadUntilChar(buf, sizeof buf, ':'));
}

TEST(TransferFields, NumberConversions)
{
    TransferMessage m;
    m.BeginMessage(TC_SU);
    // Written twice because each read consumes a field: ReadMagnitude takes the first and drops
    // the sign, ReadInt takes the second and keeps it.
    m.WriteLong(-5);
    m.WriteLong(-5);
    m.WriteDouble(1234567.0);
    m.WriteString("  +42abc");
    m.WriteString("abc");
    m.WriteString("-3");
    ReceiveData(m, Data(m));
    int32_t i = 0;
    ASSERT_TRUE(m.ReadMagnitude(i));
    EXPECT_EQ(i, 5);
    ASSERT_TRUE(m.ReadInt(i));
    EXPECT_EQ(i, -5);
    double d = 0;
    ASSERT_TRUE(m.ReadDouble(d));
    // The value travelled as "1.23457e+06", six significant digits, so 1234567 comes back rounded.
    EXPECT_DOUBLE_EQ(d, 1234570.0);
    uint32_t u = 1;
    ASSERT_TRUE(m.ReadULong(u));
    EXPECT_EQ(u, 42u);
    ASSERT_TRUE(m.ReadULong(u));
    EXPECT_EQ(u, 0u);
    ASSERT_TRUE(m.ReadULong(u));
    EXPECT_EQ(u, 4294967293u); // the C library's unsigned wrap of "-3"
}

TEST(TransferFields, LongFieldIsCutAndSkipped)
{
    TransferMessage m;
    ReceiveData(m, "abcdefghij\nnext\n");
    char buf[5];
    // The count leaves out the terminator: 4 characters and a zero fill the 5 bytes. The unread
    // "efghij" is dropped up to its LF, so the next read starts at "next".
    ASSERT_TRUE(m.ReadText(buf, 4));
    EXPECT_STREQ(buf, "abcd");
    CString s;
    ASSERT_TRUE(m.ReadString(s));
    EXPECT_EQ(std::string(s), "next");
}

TEST(TransferFields, EveryByteSurvivesEscaping)
{
    TransferMessage m;
    // The counter is an int because a uint8_t would wrap from 255 to 0 and never end the loop.
    for (int b = 0; b < 256; ++b) {
        m.BeginMessage(TC_SU);
        ASSERT_TRUE(m.WriteEscapedByte(uint8_t(b)));
        for (char c : Data(m)) // no frame control byte travels raw
            EXPECT_TRUE(c != 0x00 && c != 0x02 && c != 0x03 && c != 0x04 && c != 0x06 && c != 0x15) << b;
        ReceiveData(m, Data(m));
        uint8_t got = 0;
        ASSERT_TRUE(m.ReadEscapedByte(got)) << b;
        EXPECT_EQ(got, b);
    }
}

TEST(TransferFields, EscapedBytesReadBack)
{
    TransferMessage m;
    m.BeginMessage(TC_SU);
    const uint8_t values[] = {0x00, 0x03, 0x05, 0x07, 0x15, 0x80, 0x81, 0xFF, 0x0A, 0x41};
    for (uint8_t v : values)
        ASSERT_TRUE(m.WriteEscapedByte(v));
    ReceiveData(m, Data(m));
    for (uint8_t v : values) {
        uint8_t got = 0xEE;
        ASSERT_TRUE(m.ReadEscapedByte(got));
        EXPECT_EQ(got, v);
    }
    uint8_t got;
    EXPECT_FALSE(m.ReadEscapedByte(got));
    ReceiveData(m, "\x80");
    // The lone 0x80 announces a second byte that is not there, so the read fails instead of
    // returning 0x80.
    EXPECT_FALSE(m.ReadEscapedByte(got)); // an escape cut at the end of the data
}

TEST(TransferFields, RecordEndOfTheVariant)
{
    VOX90_TransferMessage m;
    // Split for the same reason as above: "\x013" would be one hex escape.
    ReceiveData(m, "1#2\n\x01"
                   "3\n");
    char buf[8];
    ASSERT_TRUE(m.ReadField(buf, sizeof buf));
    EXPECT_STREQ(buf, "1#2"); // "#" is text in this family
    EXPECT_FALSE(m.ReadField(buf, sizeof buf));
    // In this variant 0x01 takes the part of "#": field reads stop at it until it is skipped.
    EXPECT_TRUE(m.SkipToRecordEnd());
    ASSERT_TRUE(m.ReadField(buf, sizeof buf));
    EXPECT_STREQ(buf, "3");
}

} // namespace
