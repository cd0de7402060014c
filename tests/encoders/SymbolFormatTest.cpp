// The bitmap formats of the symbol message: exact bytes of small symbols,
// round trips over several frames, damaged data refused, and which model
// sends which format.

#include "encoders/TOSymbol.h"
#include "project/DSymbol.h"
#include "terminals/ModelClasses.h"
#include "terminals/Terminal.h"
#include "tests/support/ContentTerminal.h"
#include "tests/support/RecordingTransferMessage.h"
#include "transfer/TransferMessage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <lzo/lzo1x.h>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

constexpr int kSymbolCommand = 22;

class SymbolFormatTest : public ::testing::Test {
protected:
    TOSymbol* Use(const char* family, int colors, int width = 320, int height = 240)
    {
        // The guard goes first because it was given the old terminal, which the next line
        // destroys. The encoder slot is filled before the new guard makes the terminal current,
        // and only then can DSymbol find the encoder. An encoder from an earlier call should not
        // be used after this one.
        guard_.reset();
        terminal_ = std::make_unique<ContentTerminal>(width, height, colors);
        terminal_->SetEncoderClass(Terminal::ENC_Symbol, family);
        guard_ = std::make_unique<CurrentTerminalGuard>(terminal_.get());
        return DSymbol::GetSymbolEncoder();
    }
    void TearDown() override { guard_.reset(); }

    // Declared before the guard, so that it is also destroyed after it; TearDown releases the
    // guard even earlier.
    std::unique_ptr<ContentTerminal> terminal_;
    std::unique_ptr<CurrentTerminalGuard> guard_;
};

// A symbol whose pixel (x, y) is value(x, y).
void Fill(DSymbol& s, int width, int height, const std::function<int(int, int)>& value)
{
    // A failed ASSERT leaves only this function, not the test that called it, so the test goes on
    // with a symbol without its pixels and has a failure on record.
    ASSERT_TRUE(s.CreateBlankBitmap(width, height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            s.SetPixel(x, y, value(x, y));
}

// Pixels are listed row by row from the top, the left one first, so a symbol of two by two with
// the rows 1 2 and 3 4 gives 1, 2, 3, 4. The size is taken from the symbol itself, so a wrong size
// also shows in a comparison.
std::vector<int> Pixels(const DSymbol& s)
{
    std::vector<int> p;
    for (int y = 0; y < s.m_YSize.GetValue(); ++y)
        for (int x = 0; x < s.m_XSize.GetValue(); ++x)
            p.push_back(s.GetPixel(x, y));
    return p;
}

// The data of each frame of the symbol's message, the end mark closing the
// last (as the library sends it).
std::vector<std::string> Send(TOSymbol* encoder, DSymbol& s)
{
    std::vector<std::string> frames;
    TransferMessage m;
    // The limit turns an encoder that never reports its end into a failed test instead of an
    // endless loop.
    for (int frame = 0; frame < 1000; ++frame) {
        m.BeginMessage(kSymbolCommand);
        m.SetFrameNumber(frame);
        // Each call writes one frame and answers nonzero once the last of the data is in. The
        // frame number set before it tells the encoder how far the message has come.
        const int done = encoder->Write(&m, &s);
        // When the last data leaves no room for the end mark, the frame is kept as it is and one
        // more frame follows with the mark alone. Otherwise the mark has already gone into the
        // current frame, which is stored below.
        if (done && !m.WriteEndMark()) {
            frames.push_back(SentText(m));
            m.BeginMessage(kSymbolCommand);
            m.SetFrameNumber(frame + 1);
            m.WriteEndMark();
        }
        frames.push_back(SentText(m));
        if (done)
            return frames;
    }
    ADD_FAILURE() << "the message never ends";
    return frames;
}

// Hands one received frame to the decoder; answers Decode's result.
int ReceiveFrame(TOSymbol* decoder, DSymbol& s, int frame, const std::string& data)
{
    // The message is new for each frame, so whatever has to last from one frame to the next must
    // be kept by the decoder or the symbol.
    TransferMessage m;
    m.BeginMessage(kSymbolCommand);
    m.SetFrameNumber(frame);
    // The data is passed as a C string, so a zero byte would cut it short. Escaped makes sure that
    // packed data contains none.
    EXPECT_TRUE(m.AppendField(data.c_str(), false));
    m.BuildFrame();
    const uint8_t* text = m.SendFrame().buffer;
    const int length = m.FrameLength(text);
    // The frame built for sending is copied into the receive buffer and closed with a zero, so
    // ParseFrame meets it as if it had come over the line.
    std::memcpy(m.ReceivedFrame().buffer, text, size_t(length));
    m.ReceivedFrame().buffer[length] = 0;
    EXPECT_TRUE(m.ParseFrame());
    return decoder->Read(&m, &s);
}

std::string Escaped(const std::vector<uint8_t>& bytes)
{
    std::string s;
    for (uint8_t b : bytes) {
        // The low values must not appear in the data: 0x05 ends the header, 0x07 ends the message
        // and 0 would end the string. They become 0x80 and the byte with its top bit set, so 0x05
        // travels as 80 85 and 0x15 as 80 95.
        if (b <= 0x07 || b == 0x15) {
            s += char(0x80);
            s += char(b | 0x80);
        } else if (b == 0x80) {
            // 0x80 introduces a pair and so needs one of its own. Its second byte, the letter y,
            // has no top bit and cannot be mistaken for an escaped low value. The letter is no hex
            // digit, so it also ends the escape in the literal.
            s += "\x80y";
        } else {
            s += char(b);
        }
    }
    return s;
}

std::vector<uint8_t> Lzo(const std::vector<uint8_t>& raw)
{
    EXPECT_EQ(lzo_init(), LZO_E_OK);
    // LZO can make data that does not compress longer than it was; this is the usual allowance for
    // the worst case. The vector is cut to the real length once the compressor has reported it.
    std::vector<uint8_t> out(raw.size() + raw.size() / 16 + 64 + 3);
    std::vector<uint8_t> work(LZO1X_1_MEM_COMPRESS);
    lzo_uint length = 0;
    EXPECT_EQ(lzo1x_1_compress(raw.data(), raw.size(), out.data(), &length, work.data()), LZO_E_OK);
    out.resize(length);
    return out;
}

std::string Chunk(const std::vector<uint8_t>& raw)
{
    // The length in front counts the packed bytes before they are escaped. A packed 0x05 counts as
    // one, though it takes two characters in the frame.
    const std::vector<uint8_t> packed = Lzo(raw);
    return std::to_string(packed.size()) + "\n" + Escaped(packed);
}

} // namespace

TEST_F(SymbolFormatTest, SmallSymbolsTravelInTheExactBytesOfTheirFormat)
{
    struct Case {
        const char* family;
        int colors;
        int width, height;
        std::function<int(int, int)> pixel;
        int mask;
        std::string expected;
    };
    // The literals are broken after the 05 mark because a hex escape would swallow the hex digits
    // that follow it. In the K300 row the pixels 010 101 010 form one stream, 01010101 0, which
    // gives 55 and, filled up with zeros, 00. In the ten-pixel K700 row the lowest plane is
    // 0101010101, giving 55 and 01 followed by six ones, 7F.
    const Case cases[] = {
        // Nine pixels announce three bytes but fill two: one bit stream
        // over all rows, the first pixel in the top bit.
        {"TOSymbol", 2, 3, 3, [](int, int) { return 1; }, 0xFFFF,
         "S\n3\n3\n3\n\x05"
         "FF80\x07"},
        {"TOSymbol_K300", 2, 3, 3, [](int x, int y) { return (x + y) % 2; }, 0xFFFF,
         "S\n3\n3\n3\n\x05"
         "5500\x07"},
        // Ten pixels valued 0..9: each plane two bytes, the second one's
        // low six bits repeating the tenth pixel; no mask travels as 255.
        {"TOSymbol_K700", 16, 10, 1, [](int x, int) { return x; }, 0xFFFF,
         "S\n8\n10\n1\n255\n\x05"
         "557F33000F0000FF\x07"},
        {"TOSymbol_K700", 16, 2, 1, [](int x, int) { return x ? 15 : 0; }, 7,
         "S\n4\n2\n1\n7\n\x05"
         "7F7F7F7F\x07"},
        // 16 colours: two pixels a byte, the left one high, an odd width's
        // last low nibble 0.
        {"TOSymbol_K700_200", 16, 3, 1, [](int x, int) { return x + 1; }, 0xFFFF,
         "S\n2\n3\n1\n255\n1\n16\n\x05" + Chunk({0x12, 0x30}) + "\x07"},
        {"TOSymbol_K700_200", 256, 2, 2, [](int x, int y) { return 0x80 * y + x + 3; }, 4,
         "S\n4\n2\n2\n4\n1\n256\n\x05" + Chunk({3, 4, 0x83, 0x84}) + "\x07"},
        {"TOSymbol_K700_620", 256, 1, 1, [](int, int) { return 0x15; }, 0xFFFF,
         "S\n1\n1\n1\n255\n1\n256\nPump station\n\x05" + Chunk({0x15}) + "\x07"},
    };
    for (const Case& c : cases) {
        TOSymbol* encoder = Use(c.family, c.colors);
        ASSERT_NE(encoder, nullptr) << c.family;
        DSymbol s;
        s.m_Name.SetText("S");
        s.m_LongName.SetText("Pump station");
        s.m_MaskColor.SetValue(c.mask);
        // The colour count is set only for formats that carry one, and before the pixels are
        // filled in.
        if (encoder->HasColorCount())
            s.SetColorCount(c.colors);
        Fill(s, c.width, c.height, c.pixel);
        const std::vector<std::string> frames = Send(encoder, s);
        ASSERT_EQ(frames.size(), 1u) << c.family;
        EXPECT_EQ(frames[0], c.expected) << c.family;

        DSymbol back;
        // A different text is set first, so a decoder that skips the long name is noticed in the
        // format that has one.
        back.m_LongName.SetText("kept?");
        EXPECT_EQ(ReceiveFrame(encoder, back, 0, frames[0]), 1) << c.family;
        EXPECT_EQ(back.m_Name.GetString(), "S") << c.family;
        EXPECT_EQ(Pixels(back), Pixels(s)) << c.family;
        // A format without a mask field cannot bring the mask back, so only the others are
        // compared. The rows given 0xFFFF must come back as 0xFFFF, although 255 is what travels.
        if (encoder->HasMaskColor()) {
            EXPECT_EQ(back.m_MaskColor.GetValue(), c.mask) << c.family;
        }
        if (encoder->HasLongName()) {
            EXPECT_EQ(back.m_LongName.GetString(), "Pump station");
        }
    }
}

TEST_F(SymbolFormatTest, LargeSymbolsComeBackPixelForPixelOverManyFrames)
{
    struct Case {
        const char* family;
        int colors; // display and symbol
        int width, height;
        int chunks; // frames of a well-packing bitmap (0: not chunked)
    };
    const Case cases[] = {
        {"TOSymbol", 2, 317, 203, 0},
        {"TOSymbol_K300", 2, 64, 64, 0},
        {"TOSymbol_K700", 16, 121, 57, 0},
        // 2500 / 100 = 25 rows a chunk; (101 + 1) / 2 = 51 bytes a row,
        // 2500 / 51 = 49 rows.
        {"TOSymbol_K700_200", 256, 100, 60, 3},
        {"TOSymbol_K700_200", 16, 101, 100, 3},
        {"TOSymbol_K700_620", 256, 320, 30, 0},
    };
    // The fixed seed makes the noise the same on every run, so a failure can be repeated.
    std::mt19937 random(7);
    for (const Case& c : cases) {
        for (bool noise : {false, true}) {
            TOSymbol* encoder = Use(c.family, c.colors);
            DSymbol s;
            s.m_Name.SetText("BIG");
            if (encoder->HasColorCount())
                s.SetColorCount(c.colors);
            Fill(s, c.width, c.height, [&](int x, int y) {
                // Without noise the picture is made of even tiles, 16 pixels square, which pack
                // well. Noise hardly packs at all and shifts the places where frames end, so the
                // decoder has to resume at less regular points.
                return int((noise ? random() : unsigned(x / 16 + y / 16)) % unsigned(c.colors));
            });
            const std::vector<std::string> frames = Send(encoder, s);
            // For the first chunked row, 60 rows at 25 a chunk make 25 + 25 + 10; for the second,
            // 100 rows at 49 make 49 + 49 + 2. Both need three frames. The count is not asked for
            // with noise, where a packed chunk may not fit one frame.
            if (c.chunks && !noise) {
                EXPECT_EQ(int(frames.size()), c.chunks) << c.family << " " << c.width;
            }
            EXPECT_GT(frames.size(), 1u) << c.family;

            DSymbol back;
            // The frames have to arrive in order and with their numbers. The first one refused
            // stops the test, since the decoder ignores what follows a refusal.
            for (size_t i = 0; i < frames.size(); ++i)
                ASSERT_EQ(ReceiveFrame(encoder, back, int(i), frames[i]), 1) << c.family << " frame " << i;
            EXPECT_EQ(back.m_XSize.GetValue(), c.width);
            EXPECT_EQ(back.GetColorCount(), encoder->HasColorCount() ? c.colors : back.GetColorCount());
            EXPECT_TRUE(Pixels(back) == Pixels(s)) << c.family << " noise " << noise;
        }
    }
}

TEST_F(SymbolFormatTest, SymbolsWithoutPixelsSendTheHeaderAlone)
{
    TOSymbol* encoder = Use("TOSymbol_K700_200", 256);
    DSymbol s;
    s.m_Name.SetText("E");
    const std::vector<std::string> frames = Send(encoder, s);
    ASSERT_EQ(frames.size(), 1u);
    // The header names a size of 0 by 0, and its end mark is followed at once by the end of the
    // message, with no chunk and no chunk length between them.
    EXPECT_EQ(frames[0], "E\n0\n0\n0\n255\n1\n256\n\x05\x07");
    DSymbol back;
    EXPECT_EQ(ReceiveFrame(encoder, back, 0, frames[0]), 1);
    // A symbol without pixels is read successfully, but no bitmap is made for it.
    EXPECT_FALSE(back.HasBitmap());
}

TEST_F(SymbolFormatTest, DamagedSymbolDataIsRefusedWithoutTouchingMemoryBeyondIt)
{
    // Announces two by two pixels in 256 colours, so a sound chunk has to unpack to exactly four
    // bytes. The cases below add data that breaks this in different ways.
    const std::string lzoHeader = "D\n4\n2\n2\n255\n1\n256\n\x05";
    std::string badStream = "5\n";
    // The length in front is right, and 0x11 is not one of the escaped values, so the data reaches
    // the unpacker as written and has to be refused there.
    badStream += "\x11\x11\x11\x11\x11"; // no LZO stream
    struct Case {
        const char* what;
        const char* family;
        int colors;
        int displayWidth;
        std::vector<std::string> frames;
    };
    // The sizes are chosen so that one rule is met at a time. 321 is a single pixel more than the
    // display's width. The row of 2600 pixels fits a display of 3000 and is refused only because
    // it exceeds the 2500 bytes of a chunk. The chunks of 2 and 6 bytes unpack properly but miss
    // the four that are due.
    const Case cases[] = {
        {"bits beyond the display",
         "TOSymbol",
         2,
         320,
         {"D\n0\n60000\n60000\n\x05"
          "FFFF"}},
        {"planes beyond the display",
         "TOSymbol_K700",
         16,
         320,
         {"D\n0\n321\n321\n255\n\x05"
          "FFFF"}},
        {"chunks beyond the display", "TOSymbol_K700_200", 256, 320, {"D\n0\n4000\n4000\n255\n1\n256\n\x05"}},
        // A row longer than a chunk on a display that is wide enough.
        {"a row wider than a chunk",
         "TOSymbol_K700_200",
         256,
         3000,
         {"D\n0\n2600\n1\n255\n1\n256\n\x05"
          "1\nA"}},
        {"a chunk longer than its buffer", "TOSymbol_K700_200", 256, 320, {lzoHeader + "99999\nAAAA"}},
        {"an empty chunk", "TOSymbol_K700_200", 256, 320, {lzoHeader + "0\n"}},
        {"a damaged stream", "TOSymbol_K700_200", 256, 320, {lzoHeader + badStream}},
        {"a chunk of other rows", "TOSymbol_K700_200", 256, 320, {lzoHeader + Chunk({1, 2}) + "\x07"}},
        {"a chunk of more rows", "TOSymbol_K700_200", 256, 320, {lzoHeader + Chunk({1, 2, 3, 4, 5, 6}) + "\x07"}},
    };
    for (const Case& c : cases) {
        TOSymbol* decoder = Use(c.family, c.colors, c.displayWidth, 240);
        DSymbol back;
        int result = 1;
        // Stops at the first refusal, so the result tested below is that of the frame that was
        // turned down.
        for (size_t i = 0; i < c.frames.size() && result; ++i)
            result = ReceiveFrame(decoder, back, int(i), c.frames[i]);
        EXPECT_EQ(result, 0) << c.what;
        // Whatever follows the refusal is ignored.
        EXPECT_EQ(ReceiveFrame(decoder, back, 7, "FFFF"), 0) << c.what;
        // The name was read before the fault was met and stays in the symbol, so a refused symbol
        // is not put back to its former state.
        EXPECT_EQ(back.m_Name.GetString(), "D") << c.what;
    }
    // The same header with a sound chunk passes.
    TOSymbol* decoder = Use("TOSymbol_K700_200", 256);
    DSymbol back;
    // Shows that the refusals above come from the damage and not from the header: four bytes are
    // two rows of two pixels.
    EXPECT_EQ(ReceiveFrame(decoder, back, 0, lzoHeader + Chunk({1, 2, 3, 4}) + "\x07"), 1);
    EXPECT_EQ(Pixels(back), (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(SymbolFormatTest, AFrameThatEndsEarlyLeavesTheRestForTheNextFrame)
{
    TOSymbol* encoder = Use("TOSymbol_K700", 16);
    DSymbol s;
    s.m_Name.SetText("P");
    // Nine pixels need two bytes in a plane, so a row takes 4 planes * 2 bytes = 8 bytes, or 16
    // hex digits. The split further down uses the same sum.
    Fill(s, 9, 2, [](int x, int y) { return (x * 3 + y) % 16; });
    const std::string data = Send(encoder, s)[0];
    const size_t start = data.find('\x05') + 1;
    // The header and the first row's planes, then the second row alone.
    const size_t split = start + 4 * 2 * 2;
    DSymbol back;
    // The frame stops after the first row without an end mark. That is no error, and the row can
    // already be read: pixel (4, 0) has the value 4 * 3 = 12.
    EXPECT_EQ(ReceiveFrame(encoder, back, 0, data.substr(0, split)), 1);
    EXPECT_EQ(back.GetPixel(4, 0), s.GetPixel(4, 0));
    EXPECT_EQ(ReceiveFrame(encoder, back, 1, data.substr(split)), 1);
    EXPECT_EQ(Pixels(back), Pixels(s));
}

TEST(SymbolEncoderModels, EachModelSendsItsFamilysFormat)
{
    // The lists name the models by class. One that is in none of them is expected to use
    // TOSymbol_K700_200, so a new model with another format, or with no symbols, has to be entered
    // here.
    const std::set<std::string> bits = {"VOX90_100", "VOX90_110"};
    const std::set<std::string> planes = {"VOXK700_100",  "VOXK700_110", "VOXK700_120", "VOXK700_120z",
                                          "VOXK700_121p", "VOXK710_110", "VOXK710_120"};
    const std::set<std::string> bitsK = {"VOXK300_100", "VOXK300_110",  "VOXK300_400",  "VOXK300_500", "VOXK300_510",
                                         "VOXK300_600", "VOXK300_610",  "VOXK600_400",  "VOXK600_500", "VOXK600_600",
                                         "VOXK600_610", "VOXK600T_600", "VOXK600T_610", "TALVEN30_100"};
    const std::set<std::string> longNames = {"VOXK410_620", "VOXK410PORTRAIT_620"};
    const std::set<std::string> none = {"VOX50_230",   "VOX10",        "VOX10_21X",   "VOX50_300",     "VOX12",
                                        "VOXK200_100", "TALVEN20_100", "VOXK200_400", "VOXK100_400",   "VOXK100_600",
                                        "VOXK150_400", "VOXK150_600",  "VOXK50_100",  "VOXK150ET_410", "VOXK150ET_600",
                                        "VOXK200_600", "VOXK200_620"};
    size_t count = 0;
    const ModelClassEntry* models = GetBuiltInModelClasses(count);
    for (size_t i = 0; i < count; ++i) {
        const std::string name = models[i].className;
        std::unique_ptr<Terminal> terminal = models[i].create();
        ASSERT_TRUE(terminal) << name;
        TObject* encoder = terminal->GetSymbolEncoder();
        // These models must answer null. They are done with here, because the type test below
        // needs an object.
        if (none.count(name)) {
            EXPECT_EQ(encoder, nullptr) << name;
            continue;
        }
        ASSERT_NE(encoder, nullptr) << name;
        // Gives the class of the object itself and not of the TObject pointer, so a derived format
        // does not pass for the one it is based on.
        const std::type_info& type = typeid(*encoder);
        if (bits.count(name))
            EXPECT_EQ(type, typeid(TOSymbol)) << name;
        else if (planes.count(name))
            EXPECT_EQ(type, typeid(TOSymbol_K700)) << name;
        else if (bitsK.count(name))
            EXPECT_EQ(type, typeid(TOSymbol_K300)) << name;
        else if (longNames.count(name))
            EXPECT_EQ(type, typeid(TOSymbol_K700_620)) << name;
        else
            EXPECT_EQ(type, typeid(TOSymbol_K700_200)) << name;
    }
}
