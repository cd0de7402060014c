/*
 * Checks the bytes of whole frames, both as TransferMessage builds them and as it parses them.
 * Sending runs from BeginMessage through the field writers and BuildFrame to SentFrame, which
 * copies the result out. Receiving runs the other way: TextFrame makes a frame independently of
 * the class, Receive puts it into the receive buffer, and ParseFrame fills in the command, data
 * length and validity flags. The variant classes go through the same steps with other buffer
 * sizes, header widths and record ends.
 */
#include "transfer/TransferMessage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// FrameLength decides how many bytes of the buffer belong to the frame, so old content behind it
// is left out.
Bytes SentFrame(TransferMessage& m)
{
    const uint8_t* b = m.SendFrame().buffer;
    return Bytes(b, b + m.FrameLength(b));
}

// Puts bytes into the receive buffer as if the link had read them.
void Receive(TransferMessage& m, const Bytes& bytes)
{
    // The zero written behind the bytes means the buffer needs room for one more than
    // GetBufferSize.
    ASSERT_LE(bytes.size(), size_t(m.GetBufferSize()));
    std::memcpy(m.ReceivedFrame().buffer, bytes.data(), bytes.size());
    m.ReceivedFrame().buffer[bytes.size()] = 0;
}

// A text frame as the terminal would send it, with a correct checksum.
Bytes TextFrame(const std::string& letters, const std::string& data, int frameWidth = 2, int frame = 0)
{
    char head[32];
    // The width of the frame number is an argument: 2 gives "00", 4 turns 17 into "0017". The data
    // length has three digits, so data must stay below 1000 bytes.
    std::snprintf(head, sizeof head, "01%0*d%s%03zu", frameWidth, frame, letters.c_str(), data.size());
    Bytes f{0x02};
    for (char c : std::string(head) + data)
        f.push_back(uint8_t(c));
    // The sum covers everything from the start byte to the last data byte; its low eight bits
    // follow as two uppercase hex digits, then 0x03.
    unsigned sum = 0;
    for (uint8_t b : f)
        sum += b;
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02X", sum & 0xFF);
    f.push_back(uint8_t(hex[0]));
    f.push_back(uint8_t(hex[1]));
    f.push_back(0x03);
    return f;
}

TEST(TransferFrames, TextFrameBytesOfBothHeaderWidths)
{
    TransferMessage base;
    base.BeginMessage(TC_SU);
    ASSERT_TRUE(base.WriteString("12"));
    base.BuildFrame();
    // The bytes before the checksum add up to 619, and 619 mod 256 is 107, hex 6B, hence 0x36
    // 0x42.
    EXPECT_EQ(SentFrame(base),
              (Bytes{0x02, 0x30, 0x31, 0x30, 0x30, 0x53, 0x55, 0x30, 0x30, 0x33, 0x31, 0x32, 0x0A, 0x36, 0x42, 0x03}));

    VOX90_TransferMessage vox;
    vox.BeginMessage(TC_SU);
    vox.SetFrameNumber(3);
    ASSERT_TRUE(vox.WriteString("12"));
    vox.BuildFrame();
    // Two more header digits and the number 3 raise the sum by 99 to 718, whose low byte is CE.
    EXPECT_EQ(SentFrame(vox), (Bytes{0x02, 0x30, 0x31, 0x30, 0x30, 0x30, 0x33, 0x53, 0x55, 0x30, 0x30, 0x33, 0x31, 0x32,
                                     0x0A, 0x43, 0x45, 0x03}));
}

TEST(TransferFrames, ShortFramesAndEmptyFrame)
{
    TransferMessage m;
    m.BeginMessage(TC_ACK);
    // Short frames are complete after BeginMessage, without BuildFrame. They carry no letters,
    // length or data: 0x06 + 0x30 + 0x31 = 0x67, sent as "67".
    EXPECT_EQ(SentFrame(m), (Bytes{0x06, 0x30, 0x31, 0x36, 0x37, 0x03}));
    m.BeginMessage(TC_NAK);
    EXPECT_EQ(SentFrame(m), (Bytes{0x15, 0x30, 0x31, 0x37, 0x36, 0x03}));
    m.BeginMessage(TC_EOT);
    EXPECT_EQ(SentFrame(m), (Bytes{0x04, 0x30, 0x31, 0x36, 0x35, 0x03}));
    m.BeginMessage(TC_NONE);
    EXPECT_EQ(m.FrameLength(m.SendFrame().buffer), 0);
}

TEST(TransferFrames, FrameNumbersKeepTheirLowestDigits)
{
    // A later frame never reads as a message's first frame.
    const struct {
        int number;
        const char* digits;
    } cases[] = {{0, "00"}, {99, "99"}, {100, "01"}, {123, "23"}, {200, "01"}};
    // Two digits hold number mod 100, but a later number whose remainder is 0 is sent as 01, since
    // 00 belongs to the first frame. Thus 123 gives "23", and 100 and 200 both give "01".
    for (const auto& c : cases) {
        TransferMessage m;
        m.BeginMessage(TC_SU);
        m.SetFrameNumber(c.number);
        m.BuildFrame();
        const Bytes f = SentFrame(m);
        EXPECT_EQ(std::string(f.begin() + 3, f.begin() + 5), c.digits) << c.number;
    }
    VOX90_TransferMessage vox;
    vox.BeginMessage(TC_SU);
    // The same rule with four digits: 10000 mod 10000 is 0, so "0001" is sent.
    vox.SetFrameNumber(10000);
    vox.BuildFrame();
    const Bytes f = SentFrame(vox);
    EXPECT_EQ(std::string(f.begin() + 3, f.begin() + 7), "0001");
}

TEST(TransferFrames, VariantConstants)
{
    struct Case {
        std::unique_ptr<TransferMessage> m;
        int buffer, header, maxData, space;
        uint8_t recordEnd;
    };
    // The sizes hang together: maximum data is buffer less header less 3 bytes for checksum and
    // end byte, 256 - 10 - 3 = 243. The space open to fields is 4 less, 239. A new variant has to
    // keep both relations.
    Case cases[] = {
        {std::make_unique<TransferMessage>(), 256, 10, 243, 239, '#'},
        {std::make_unique<VOX90_TransferMessage>(), 256, 12, 241, 237, 0x01},
        {std::make_unique<TransferMessage4k>(), 1015, 12, 1000, 996, 0x01},
        {std::make_unique<K300_TransferMessage>(), 512, 12, 497, 493, 0x01},
        {std::make_unique<K50_TransferMessage>(), 100, 12, 85, 81, 0x01},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.buffer);
        EXPECT_EQ(c.m->GetBufferSize(), c.buffer);
        EXPECT_EQ(c.m->GetHeaderLength(), c.header);
        EXPECT_EQ(c.m->GetMaxDataLength(), c.maxData);
        EXPECT_EQ(c.m->GetRecordEndChar(), c.recordEnd);
        c.m->BeginMessage(TC_SU);
        EXPECT_EQ(c.m->GetAvailable(), c.space);
        // The frame fills to exactly the space for fields and still fits.
        EXPECT_TRUE(c.m->AppendField(std::string(size_t(c.space), 'x').c_str(), false));
        EXPECT_FALSE(c.m->AppendChar('y', false));
        c.m->BuildFrame();
        // For the base class this is 10 + 239 + 3 = 252 bytes, within its 256.
        EXPECT_EQ(c.m->FrameLength(c.m->SendFrame().buffer), c.header + c.space + 3);
    }
}

TEST(TransferFrames, CommandNames)
{
    const std::pair<int, const char*> names[] = {{4, "VQ"},  {11, "SU"}, {21, "DL"}, {25, "TF"},
                                                 {26, "RU"}, {29, "BS"}, {33, "DL"}, {48, "UC"},
                                                 {50, "LG"}, {0, "??"},  {51, "??"}, {-1, "??"}};
    for (auto& [type, letters] : names)
        EXPECT_EQ(std::string(TransferMessage::GetCommandName(type)), letters) << type;
    EXPECT_EQ(std::string(TransferMessage::GetCommandName(1)), "\x06");
}

TEST(TransferFrames, ReceivedFramesParseIntoCommands)
{
    // Parsing is not the reverse of GetCommandName. VS is taken as VQ, DL becomes 21 and not 33,
    // and BS and UC give 0 although they have names. Unknown letters do not make the frame
    // invalid: ParseFrame still succeeds with command 0.
    const std::pair<const char*, int> cases[] = {{"SU", 11}, {"VQ", 4}, {"VS", 4}, {"DL", 21}, {"LG", 50},
                                                 {"TF", 25}, {"BS", 0}, {"AD", 0}, {"UC", 0},  {"zz", 0}};
    for (auto& [letters, type] : cases) {
        TransferMessage m;
        Receive(m, TextFrame(letters, "12\n"));
        EXPECT_TRUE(m.ParseFrame()) << letters;
        EXPECT_EQ(m.ReceivedFrame().command, type) << letters;
        EXPECT_EQ(m.ReceivedFrame().dataLength, 3u);
    }
    VOX90_TransferMessage vox;
    Receive(vox, TextFrame("SY", "ab\n", 4, 17));
    ASSERT_TRUE(vox.ParseFrame());
    EXPECT_EQ(vox.GetFrameNumber(), 17);
    EXPECT_EQ(vox.ReceivedFrame().command, 22);
}

TEST(TransferFrames, DamagedFramesAreRejected)
{
    Bytes badSum = TextFrame("SU", "12\n");
    // Flips the lowest bit of the second checksum digit, turning "6B" into "6C".
    badSum[badSum.size() - 2] ^= 1;
    Bytes ackBadSum{0x06, 0x30, 0x31, 0x36, 0x38, 0x03};
    Bytes noEtx(300, 'A');
    noEtx[0] = 0x02;
    Bytes unknownStart{0x41, 0x30, 0x31, 0x37, 0x32, 0x03};
    // The length field says 50 bytes of data, but the frame holds 3.
    Bytes longLength = TextFrame("SU", "12\n");
    // The checksum is worked out again below, so the wrong length is the only thing left for
    // ParseFrame to reject.
    longLength[7] = '0';
    longLength[8] = '5';
    longLength[9] = '0';
    {
        unsigned sum = 0;
        for (size_t i = 0; i + 3 < longLength.size(); ++i)
            sum += longLength[i];
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02X", sum & 0xFF);
        longLength[longLength.size() - 3] = uint8_t(hex[0]);
        longLength[longLength.size() - 2] = uint8_t(hex[1]);
    }
    const std::pair<const char*, Bytes> cases[] = {{"bad checksum", badSum},
                                                   {"ack with bad checksum", ackBadSum},
                                                   {"no ETX within the buffer", noEtx},
                                                   {"unknown first byte", unknownStart},
                                                   {"data length beyond the frame", longLength},
                                                   {"too short", Bytes{0x06, 0x03}}};
    for (auto& [what, bytes] : cases) {
        TransferMessage m;
        // Copies directly instead of through Receive, whose size check would refuse the 300 byte
        // case; only the first 256 bytes go in.
        std::memcpy(m.ReceivedFrame().buffer, bytes.data(), std::min<size_t>(bytes.size(), 256));
        m.ReceivedFrame().buffer[std::min<size_t>(bytes.size(), 256)] = 0;
        EXPECT_FALSE(m.ParseFrame()) << what;
        EXPECT_EQ(m.ReceivedFrame().command, 0) << what;
        EXPECT_FALSE(m.ReceivedFrame().checksumValid && m.ReceivedFrame().endFound) << what;
        char field[8];
        // A rejected frame must yield no fields either, even where its data bytes look readable.
        EXPECT_FALSE(m.ReadField(field, sizeof field)) << what;
    }
}

TEST(TransferFrames, ChecksumDigitsAreReadInEitherCase)
{
    TransferMessage m;
    Receive(m, Bytes{0x15, 0x30, 0x31, 0x37, 0x36, 0x03});
    ASSERT_TRUE(m.ParseFrame());
    EXPECT_EQ(m.ReceivedFrame().command, TC_NAK);
    // The sum is 698, low byte BA, so both digits change when lowered to "ba".
    Bytes f = TextFrame("SU", "x:\n"); // sum ends in a letter digit
    for (auto i : {f.size() - 3, f.size() - 2})
        f[i] = uint8_t(std::tolower(f[i]));
    Receive(m, f);
    EXPECT_TRUE(m.ParseFrame());
}

TEST(TransferFrames, CopyReceivedKeepsTheFrameReadable)
{
    TransferMessage a, b;
    Receive(a, TextFrame("SU", "12\n34\n"));
    ASSERT_TRUE(a.ParseFrame());
    b.CopyReceived(a);
    EXPECT_EQ(b.ReceivedFrame().command, 11);
    EXPECT_EQ(b.ReceivedFrame().dataLength, 6u);
    EXPECT_EQ(std::memcmp(b.ReceivedFrame().data, "12\n34\n", 6), 0);
    // Compares addresses, not content: the copy has to live in a buffer of its own. b is readable
    // without a ParseFrame call.
    EXPECT_NE(b.ReceivedFrame().buffer, a.ReceivedFrame().buffer);
}

} // namespace
