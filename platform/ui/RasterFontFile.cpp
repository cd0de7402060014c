/*
 * Turns a raster font held in memory into BDF text. The function reads the header fields, rejects
 * input whose tables or bitmaps would run past the end, gathers the glyphs that map to a Unicode
 * point and only then writes. Gathering and writing are separate loops because the text states the
 * glyph count and the widest glyph ahead of the first bitmap.
 */
#include "platform/ui/RasterFontFile.h"

#include "platform/base/CodePage.h"

#include <QString>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

QByteArray RasterFontFileAsBdf(const QByteArray& fnt, int textCodePage)
{
    const qsizetype size = fnt.size();
    // A read past the end yields 0 instead of touching foreign memory. The wider readers build on
    // this one, low byte first: bytes 00 03 give 0x300.
    const auto u8 = [&](qsizetype at) { return at < size ? unsigned(uint8_t(fnt[at])) : 0u; };
    const auto u16 = [&](qsizetype at) { return u8(at) | u8(at + 1) << 8; };
    const auto u32 = [&](qsizetype at) { return qsizetype(u16(at)) | qsizetype(u16(at + 2)) << 16; };
    if (size < 118)
        return {};
    const unsigned version = u16(0);
    // Bit 0 of the type word marks a vector font, which has no bitmaps to convert.
    if ((version != 0x200 && version != 0x300) || (u16(66) & 1) != 0)
        return {};
    const qsizetype header = version == 0x200 ? 118 : 148;
    const qsizetype entry = version == 0x200 ? 4 : 6;
    const int points = int(u16(68));
    const int yRes = int(u16(70));
    const int xRes = int(u16(72));
    const int ascent = int(u16(74));
    const int height = int(u16(88));
    const int first = int(u8(95));
    const int last = int(u8(96));
    // Stored relative to the first character: first 32 and a stored 96 give byte 128.
    const int defaultChar = first + int(u8(97));
    const qsizetype faceAt = u32(105);
    // The + 2 covers first to last inclusive plus one closing entry: 32 to 255 in version 2 needs
    // 225 entries of 4 bytes, so 118 + 900 = 1018 bytes. Holding ascent to height keeps the
    // descent from going negative.
    if (height < 1 || ascent > height || last < first || header + (last - first + 2) * entry > size || faceAt >= size)
        return {};
    QByteArray face;
    for (qsizetype i = faceAt; i < size && fnt[i] != 0; ++i)
        face += fnt[i];
    // A quote in the name would end the quoted FAMILY_NAME text early.
    if (face.isEmpty() || face.contains('"'))
        return {};

    struct Glyph {
        int code;
        char32_t unicode;
        int width;
        qsizetype offset;
    };
    std::vector<Glyph> glyphs;
    std::set<char32_t> taken;
    int maxWidth = 1;
    for (int c = first; c <= last; ++c) {
        const qsizetype at = header + (c - first) * entry;
        const int width = int(u16(at));
        const qsizetype offset = entry == 4 ? qsizetype(u16(at + 2)) : u32(at + 2);
        // Checked before the mapping, so one damaged glyph rejects the font even if its byte would
        // be left out. Width 10 and height 16 take 2 columns, 32 bytes.
        if (width > 255 || offset + qsizetype((width + 7) / 8) * height > size)
            return {};
        // An unknown page places nothing; a point taken stays with its first byte.
        const char16_t unicode = CodePageToUnicode(textCodePage, uint8_t(c));
        if (unicode == 0xFFFD || !taken.insert(unicode).second)
            continue;
        glyphs.push_back({c, unicode, width, offset});
        maxWidth = std::max(maxWidth, width);
    }
    if (glyphs.empty())
        return {};

    const int descent = height - ascent;
    const int pixels = height;
    // Without a point size it follows from the height: 16 pixels at 96 dpi give 16 * 720 / 96 =
    // 120, or 12 points.
    const int decipoints = points > 0 ? points * 10 : pixels * 720 / std::max(yRes, 1);
    std::string out;
    const auto line = [&](const QString& text) {
        out += text.toStdString();
        out += '\n';
    };
    line("STARTFONT 2.1");
    // Hyphens separate the fields of this name, so those in the face become spaces.
    line(QStringLiteral("FONT -raster-%1-medium-r-normal--%2-%3-%4-%5-C-%6-ISO10646-1")
             .arg(QString::fromLatin1(face).replace('-', ' '))
             .arg(pixels)
             .arg(decipoints)
             .arg(xRes)
             .arg(yRes)
             .arg(int(u16(91)) * 10));
    line(QStringLiteral("SIZE %1 %2 %3").arg(std::max(decipoints / 10, 1)).arg(xRes).arg(yRes));
    line(QStringLiteral("FONTBOUNDINGBOX %1 %2 0 %3").arg(maxWidth).arg(height).arg(-descent));
    // Must equal the number of property lines up to ENDPROPERTIES.
    line("STARTPROPERTIES 14");
    line(QStringLiteral("FAMILY_NAME \"%1\"").arg(QString::fromLatin1(face)));
    line(QStringLiteral("WEIGHT_NAME \"%1\"").arg(u16(83) >= 700 ? "Bold" : "Medium"));
    line(QStringLiteral("SLANT \"%1\"").arg(u8(80) ? "I" : "R"));
    line(QStringLiteral("PIXEL_SIZE %1").arg(pixels));
    line(QStringLiteral("POINT_SIZE %1").arg(decipoints));
    line(QStringLiteral("RESOLUTION_X %1").arg(xRes));
    line(QStringLiteral("RESOLUTION_Y %1").arg(yRes));
    line(QStringLiteral("SPACING \"%1\"").arg(u16(86) != 0 ? "C" : "P"));
    line(QStringLiteral("AVERAGE_WIDTH %1").arg(int(u16(91)) * 10));
    line("CHARSET_REGISTRY \"ISO10646\"");
    line("CHARSET_ENCODING \"1\"");
    line(QStringLiteral("FONT_ASCENT %1").arg(ascent));
    line(QStringLiteral("FONT_DESCENT %1").arg(descent));
    line(QStringLiteral("DEFAULT_CHAR %1").arg(unsigned(CodePageToUnicode(textCodePage, uint8_t(defaultChar)))));
    line("ENDPROPERTIES");
    line(QStringLiteral("CHARS %1").arg(glyphs.size()));
    for (const Glyph& g : glyphs) {
        line(QStringLiteral("STARTCHAR C%1").arg(g.code, 3, 10, QLatin1Char('0')));
        line(QStringLiteral("ENCODING %1").arg(unsigned(g.unicode)));
        // Thousandths of the point size: 8 pixels at 12 points and 96 dpi give 576000 / 1152 =
        // 500.
        line(QStringLiteral("SWIDTH %1 0").arg(g.width * 72000 / std::max(decipoints / 10 * xRes, 1)));
        line(QStringLiteral("DWIDTH %1 0").arg(g.width));
        // A glyph of width 0 gets a blank box one pixel wide, while its DWIDTH stays 0.
        line(QStringLiteral("BBX %1 %2 0 %3").arg(std::max(g.width, 1)).arg(height).arg(-descent));
        line("BITMAP");
        // The file holds a glyph in columns of 8 pixels, each `height`
        // bytes from the top; the text layout a row at a time.
        const int columns = std::max((g.width + 7) / 8, 1);
        // With width 10 and height 16, row y joins the bytes at offset + y and offset + 16 + y
        // into four hex digits.
        for (int y = 0; y < height; ++y) {
            QString row;
            for (int c = 0; c < columns; ++c)
                row += QStringLiteral("%1").arg(c * 8 < g.width ? u8(g.offset + c * height + y) : 0u, 2, 16,
                                                QLatin1Char('0'));
            line(row.toUpper());
        }
        line("ENDCHAR");
    }
    line("ENDFONT");
    return QByteArray::fromStdString(out);
}
