// Raster font files turned into the text bitmap layout: what a sound file
// gives, and damaged files refused.

#include "platform/ui/RasterFontFile.h"

#include "tools/fonts/FntWriter.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

QByteArray RasterFontFileTestBytes()
{
    FntFont f;
    f.face = "Test Raster";
    f.glyphs.assign(256 * 8, 0);
    // Byte 0x84's glyph: a full top row (6 pixels, leftmost in bit 7).
    f.glyphs[0x84 * 8] = 0xFC;
    const std::vector<uint8_t> bytes = WriteFnt(f);
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}

} // namespace

TEST(RasterFontFile, EachByteTakesThePlaceItsCodePageGivesIt)
{
    const std::string bdf = RasterFontFileAsBdf(RasterFontFileTestBytes(), 1252).toStdString();
    EXPECT_NE(bdf.find("FAMILY_NAME \"Test Raster\"\nWEIGHT_NAME"), std::string::npos);
    EXPECT_NE(bdf.find("PIXEL_SIZE 8\n"), std::string::npos);
    // Byte 0x84 of page 1252 is U+201E; its glyph keeps the file's rows.
    EXPECT_NE(bdf.find("STARTCHAR C132\nENCODING 8222\nSWIDTH 750 0\nDWIDTH 6 0\nBBX 6 8 0 -1\nBITMAP\nFC\n00\n"),
              std::string::npos);
    // A byte page 1252 leaves undefined (0x81) keeps its own number, as the
    // page's conversion to Unicode does.
    EXPECT_NE(bdf.find("STARTCHAR C129\nENCODING 129\n"), std::string::npos);
    EXPECT_NE(bdf.find("STARTCHAR C065\nENCODING 65\n"), std::string::npos);
}

TEST(RasterFontFile, DamagedFilesAreRefused)
{
    const QByteArray sound = RasterFontFileTestBytes();
    ASSERT_FALSE(RasterFontFileAsBdf(sound, 1252).isEmpty());
    const auto put16 = [](QByteArray& b, int at, unsigned v) {
        b[at] = char(v & 0xFF);
        b[at + 1] = char(v >> 8);
    };
    const std::vector<std::pair<const char*, std::function<void(QByteArray&)>>> damages = {
        {"cut in the header", [](QByteArray& b) { b.truncate(100); }},
        {"cut in the glyphs", [](QByteArray& b) { b.truncate(b.size() - 200); }},
        {"another version", [&](QByteArray& b) { put16(b, 0, 0x100); }},
        {"a vector font", [&](QByteArray& b) { put16(b, 66, 1); }},
        {"last before first", [](QByteArray& b) { b[95] = char(200), b[96] = char(100); }},
        {"no height", [&](QByteArray& b) { put16(b, 88, 0); }},
        {"ascent over height", [&](QByteArray& b) { put16(b, 74, 9); }},
        {"face outside the file", [&](QByteArray& b) { put16(b, 105, 0xFFFF); }},
        {"empty face", [&](QByteArray& b) { b[b.size() - 12] = 0; }},
        {"a glyph outside the file", [&](QByteArray& b) { put16(b, 118 + 65 * 4 + 2, 0xFFF0); }},
    };
    for (const auto& [what, damage] : damages) {
        QByteArray bytes = sound;
        damage(bytes);
        EXPECT_TRUE(RasterFontFileAsBdf(bytes, 1252).isEmpty()) << what;
    }
}
