// Makes the glyph tables of the terminal's built-in fonts as compiled data:
// the four base tables (characters 32 to 127) and, for each of the OEM code
// pages 437, 850, 852, 866 and 869, its four tables of characters 128 to
// 254; and the two 8 x 8 triangles of codes 30 and 31. Each byte of a code page is turned into its Unicode character by
// the C library's iconv conversion of that code page, and the glyph is taken from freely licensed fonts of the
// distribution:
//
//   8 x 16  GNU Unifont's 8 x 16 glyphs (a 16-wide glyph with its columns
//           ORed in pairs);
//   8 x 8   the VGA8 console fonts (PSF with Unicode tables): the full
//           Cyrillic and Greek sets first, then the Latin ones, then the
//           rest by name (some of the smaller sets list characters their
//           bitmaps do not show); a character none of them has takes the
//           Unifont glyph with its rows ORed in pairs;
//   6 x 8   misc-fixed 5x7, 5 pixels in the 6-pixel cell (bits 5..1);
//   5 x 5   misc-fixed 4x6, its top 5 rows, 4 pixels (bits 3..0).
//
// Two 6 x 8 tables serve the small text terminals' national fonts: the
// Hebrew code page 862's characters 128 to 254 (misc-fixed 5x7) and the
// half-width katakana U+FF61 to U+FF9F (GNU Unifont, its rows ORed in pairs
// and its eight columns ORed into five).
//
// Character 127 is the code pages' house sign, the 8 x 8 zero loses the
// console font's dot, and the soft hyphen shows
// as a hyphen (the fonts draw it as a picture of its name). A character that no font
// has (a byte a code page leaves undefined, say) is blank.
//
//   fonttablegen <unifont.hex> <console font folder> <5x7.pcf.gz> <4x6.pcf.gz> <output .cpp>
//
// Fails naming the file it cannot read; writes the output whole or not at
// all.

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iconv.h>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

const int kCodePages[] = {437, 850, 852, 866, 869};

// A glyph as rows of pixels, each row a string of '#' and '.'.
using Bitmap = std::vector<std::string>;

[[noreturn]] void fail(const std::string& message)
{
    std::cerr << "fonttablegen: " << message << "\n";
    std::exit(1);
}

std::vector<uint8_t> readFile(const std::string& path, bool gzipped)
{
    if (!std::filesystem::is_regular_file(path))
        fail("cannot read " + path + " (scripts/install-deps installs the fonts)");
    std::vector<uint8_t> data;
    if (gzipped) {
        const std::string command = "gzip -dc '" + path + "'";
        std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
        if (!pipe)
            fail("cannot read " + path);
        uint8_t buffer[65536];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe.get())) > 0)
            data.insert(data.end(), buffer, buffer + n);
        if (pclose(pipe.release()) != 0 || data.empty())
            fail("cannot unpack " + path);
    } else {
        std::ifstream in(path, std::ios::binary);
        data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (!in && !in.eof())
            fail("cannot read " + path);
    }
    return data;
}

// ----- GNU Unifont's hex file: "XXXX:" and 32 or 64 hex digits.

std::map<uint32_t, Bitmap> readHex(const std::string& path)
{
    const std::vector<uint8_t> data = readFile(path, false);
    std::map<uint32_t, Bitmap> glyphs;
    std::istringstream in(std::string(data.begin(), data.end()));
    std::string line;
    while (std::getline(in, line)) {
        const size_t colon = line.find(':');
        if (colon == std::string::npos)
            continue;
        const uint32_t code = uint32_t(std::stoul(line.substr(0, colon), nullptr, 16));
        const std::string digits = line.substr(colon + 1);
        if (digits.size() != 32 && digits.size() != 64)
            continue;
        const size_t perRow = digits.size() / 16;
        Bitmap bitmap;
        for (size_t row = 0; row < 16; ++row) {
            const unsigned long bits = std::stoul(digits.substr(row * perRow, perRow), nullptr, 16);
            const int width = int(perRow * 4);
            std::string pixels;
            for (int x = width - 1; x >= 0; --x)
                pixels += (bits >> x) & 1 ? '#' : '.';
            if (width == 16) {
                // Columns ORed in pairs.
                std::string narrow;
                for (int x = 0; x < 16; x += 2)
                    narrow += pixels[size_t(x)] == '#' || pixels[size_t(x) + 1] == '#' ? '#' : '.';
                pixels = narrow;
            }
            bitmap.push_back(pixels);
        }
        glyphs[code] = bitmap;
    }
    if (glyphs.empty())
        fail("no glyphs in " + path);
    return glyphs;
}

// ----- console fonts (PSF 1 and 2 with their Unicode tables); a font
// earlier in the list keeps its glyph of a character.

void readPsf(const std::string& path, std::map<uint32_t, Bitmap>& glyphs)
{
    const std::vector<uint8_t> d = readFile(path, true);
    auto at = [&](size_t i) -> uint8_t {
        if (i >= d.size())
            fail(path + " is cut short");
        return d[i];
    };
    auto u32 = [&](size_t i) { return uint32_t(at(i) | at(i + 1) << 8 | at(i + 2) << 16 | uint32_t(at(i + 3)) << 24); };
    size_t count = 0, headerSize = 0, charSize = 0, height = 0, width = 8;
    bool table = false, utf8 = false;
    if (d.size() >= 4 && d[0] == 0x36 && d[1] == 0x04) {
        count = at(2) & 1 ? 512 : 256;
        table = (at(2) & 6) != 0;
        headerSize = 4;
        charSize = height = at(3);
    } else if (d.size() >= 32 && u32(0) == 0x864ab572u) {
        headerSize = u32(8);
        table = (u32(12) & 1) != 0;
        count = u32(16);
        charSize = u32(20);
        height = u32(24);
        width = u32(28);
        utf8 = true;
    } else {
        fail(path + " is not a console font");
    }
    if (!table || width != 8)
        return;
    const size_t rowBytes = (width + 7) / 8;
    size_t p = headerSize + count * charSize;
    for (size_t g = 0; g < count; ++g) {
        Bitmap bitmap;
        for (size_t row = 0; row < height; ++row) {
            const uint8_t bits = at(headerSize + g * charSize + row * rowBytes);
            std::string pixels;
            for (int x = 7; x >= 0; --x)
                pixels += (bits >> x) & 1 ? '#' : '.';
            bitmap.push_back(pixels);
        }
        bool sequence = false;
        for (;;) {
            uint32_t code;
            if (!utf8) {
                code = uint32_t(at(p) | at(p + 1) << 8);
                p += 2;
                if (code == 0xFFFF)
                    break;
                if (code == 0xFFFE) {
                    sequence = true;
                    continue;
                }
            } else {
                const uint8_t b = at(p++);
                if (b == 0xFF)
                    break;
                if (b == 0xFE) {
                    sequence = true;
                    continue;
                }
                int more = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
                code = more == 0 ? b : b & (0x3F >> more);
                while (more-- > 0)
                    code = code << 6 | (at(p++) & 0x3F);
            }
            if (!sequence)
                glyphs.emplace(code, bitmap);
        }
    }
}

// ----- X11 PCF fonts: metrics, bitmaps and encodings, drawn into the
// font's cell (its ascent and descent).

struct PcfFont {
    int ascent = 0, descent = 0, cellWidth = 0;
    std::map<uint32_t, Bitmap> glyphs;
};

PcfFont readPcf(const std::string& path)
{
    const std::vector<uint8_t> d = readFile(path, true);
    auto at = [&](size_t i) -> uint8_t {
        if (i >= d.size())
            fail(path + " is cut short");
        return d[i];
    };
    auto le32 = [&](size_t i) {
        return uint32_t(at(i) | at(i + 1) << 8 | at(i + 2) << 16 | uint32_t(at(i + 3)) << 24);
    };
    auto i32 = [&](size_t i, uint32_t format) {
        return int32_t(format & 4 ? uint32_t(at(i)) << 24 | at(i + 1) << 16 | at(i + 2) << 8 | at(i + 3) : le32(i));
    };
    auto i16 = [&](size_t i, uint32_t format) {
        return int16_t(format & 4 ? at(i) << 8 | at(i + 1) : at(i) | at(i + 1) << 8);
    };
    if (le32(0) != 0x70636601u)
        fail(path + " is not a PCF font");
    std::map<uint32_t, size_t> tables;
    const uint32_t count = le32(4);
    for (uint32_t i = 0; i < count && i < 64; ++i)
        tables[le32(8 + 16 * i)] = le32(8 + 16 * i + 12);
    auto table = [&](uint32_t type) {
        auto found = tables.find(type);
        if (found == tables.end())
            fail(path + " lacks a table");
        return found->second;
    };
    struct Metrics {
        int left, right, width, ascent, descent;
    };
    std::vector<Metrics> metrics;
    {
        const size_t o = table(1u << 2);
        const uint32_t format = le32(o);
        if (format & 0x100) {
            const int n = i16(o + 4, format);
            for (int i = 0; i < n; ++i) {
                const size_t m = o + 6 + 5 * size_t(i);
                metrics.push_back(
                    {at(m) - 0x80, at(m + 1) - 0x80, at(m + 2) - 0x80, at(m + 3) - 0x80, at(m + 4) - 0x80});
            }
        } else {
            const int n = i32(o + 4, format);
            for (int i = 0; i < n; ++i) {
                const size_t m = o + 8 + 12 * size_t(i);
                metrics.push_back(
                    {i16(m, format), i16(m + 2, format), i16(m + 4, format), i16(m + 6, format), i16(m + 8, format)});
            }
        }
    }
    PcfFont font;
    {
        const uint32_t type = tables.count(1u << 8) ? 1u << 8 : 1u << 1;
        const size_t o = table(type);
        const uint32_t format = le32(o);
        font.ascent = i32(o + 12, format);
        font.descent = i32(o + 16, format);
    }
    const size_t bo = table(1u << 3);
    const uint32_t bformat = le32(bo);
    if ((bformat >> 4 & 3) != 0 && ((bformat >> 2) & 1) != ((bformat >> 3) & 1))
        fail(path + ": this bitmap layout is not read");
    const int glyphCount = i32(bo + 4, bformat);
    const size_t pad = size_t(1) << (bformat & 3);
    const size_t data = bo + 8 + 4 * size_t(glyphCount) + 16;
    const size_t eo = table(1u << 5);
    const uint32_t eformat = le32(eo);
    const int min2 = i16(eo + 4, eformat), max2 = i16(eo + 6, eformat);
    const int min1 = i16(eo + 8, eformat), max1 = i16(eo + 10, eformat);
    for (int b1 = min1; b1 <= max1; ++b1) {
        for (int b2 = min2; b2 <= max2; ++b2) {
            const size_t slot = size_t((b1 - min1) * (max2 - min2 + 1) + (b2 - min2));
            const uint16_t index = uint16_t(i16(eo + 14 + 2 * slot, eformat));
            if (index == 0xFFFF || index >= metrics.size() || int(index) >= glyphCount)
                continue;
            const Metrics& m = metrics[index];
            font.cellWidth = std::max(font.cellWidth, m.width);
            const size_t offset = data + uint32_t(i32(bo + 8 + 4 * size_t(index), bformat));
            const int bitsWide = m.right - m.left;
            const size_t rowBytes = (size_t(std::max(bitsWide, 0) + 7) / 8 + pad - 1) / pad * pad;
            Bitmap bitmap(size_t(font.ascent + font.descent), std::string(size_t(std::max(m.width, 1)), '.'));
            for (int row = 0; row < m.ascent + m.descent; ++row) {
                const int y = font.ascent - m.ascent + row;
                for (int c = 0; c < bitsWide; ++c) {
                    const uint8_t byte = at(offset + size_t(row) * rowBytes + size_t(c / 8));
                    const bool set = bformat & 8 ? (byte >> (7 - c % 8)) & 1 : (byte >> (c % 8)) & 1;
                    const int x = m.left + c;
                    if (set && y >= 0 && y < int(bitmap.size()) && x >= 0 && x < int(bitmap[0].size()))
                        bitmap[size_t(y)][size_t(x)] = '#';
                }
            }
            font.glyphs[uint32_t(b1 << 8 | b2)] = bitmap;
        }
    }
    return font;
}

// ----- code pages

// The Unicode character of a code-page byte; 0 when the page leaves it
// undefined.
uint32_t unicodeOf(int codePage, int byte)
{
    if (byte == 127)
        return 0x2302;
    if (byte < 128)
        return uint32_t(byte);
    const std::string name = "IBM" + std::to_string(codePage);
    iconv_t cd = iconv_open("UTF-32LE", name.c_str());
    if (cd == iconv_t(-1))
        fail("the C library has no conversion from " + name);
    char in[1] = {char(byte)};
    uint8_t out[8] = {};
    char* inp = in;
    char* outp = reinterpret_cast<char*>(out);
    size_t inLeft = 1, outLeft = sizeof out;
    const size_t done = iconv(cd, &inp, &inLeft, &outp, &outLeft);
    iconv_close(cd);
    if (done == size_t(-1) || outLeft != 4)
        return 0;
    const uint32_t code = uint32_t(out[0] | out[1] << 8 | out[2] << 16 | uint32_t(out[3]) << 24);
    return code == 0x00AD ? 0x002D : code;
}

struct Sources {
    std::map<uint32_t, Bitmap> unifont;
    std::map<uint32_t, Bitmap> console;
    PcfFont fixed5x7;
    PcfFont fixed4x6;
};

// The rows of a glyph as bytes: `width` pixels ending at bit `lowBit`
// (bit lowBit + width - 1 leftmost), rows first..first+count-1.
std::vector<uint8_t> pack(const Bitmap& bitmap, int rows, int width, int highBit)
{
    std::vector<uint8_t> bytes(size_t(rows), 0);
    for (int y = 0; y < rows && y < int(bitmap.size()); ++y)
        for (int x = 0; x < width && x < int(bitmap[size_t(y)].size()); ++x)
            if (bitmap[size_t(y)][size_t(x)] == '#')
                bytes[size_t(y)] = uint8_t(bytes[size_t(y)] | 1 << (highBit - x));
    return bytes;
}

Bitmap rowsInPairs(const Bitmap& bitmap)
{
    Bitmap out;
    for (size_t y = 0; y + 1 < bitmap.size(); y += 2) {
        std::string row = bitmap[y];
        for (size_t x = 0; x < row.size(); ++x)
            if (bitmap[y + 1][x] == '#')
                row[x] = '#';
        out.push_back(row);
    }
    return out;
}

struct Family {
    const char* name;
    int rows;
};
const Family kFamilies[] = {{"5x5", 5}, {"6x8", 8}, {"8x8", 8}, {"8x16", 16}};

int g_missing[4] = {};

std::vector<uint8_t> glyphOf(const Sources& s, int family, uint32_t code)
{
    if (code == 0 || code == 0x20)
        return std::vector<uint8_t>(size_t(kFamilies[family].rows), 0);
    auto from = [&](const std::map<uint32_t, Bitmap>& glyphs) -> const Bitmap* {
        auto found = glyphs.find(code);
        return found == glyphs.end() ? nullptr : &found->second;
    };
    const Bitmap* bitmap = nullptr;
    switch (family) {
    case 0:
        if ((bitmap = from(s.fixed4x6.glyphs)))
            return pack(*bitmap, 5, 4, 3);
        break;
    case 1:
        if ((bitmap = from(s.fixed5x7.glyphs)))
            return pack(*bitmap, 8, 5, 5);
        break;
    case 2:
        if ((bitmap = from(s.console)))
            return pack(*bitmap, 8, 8, 7);
        if ((bitmap = from(s.unifont)))
            return pack(rowsInPairs(*bitmap), 8, 8, 7);
        break;
    default:
        if ((bitmap = from(s.unifont)))
            return pack(*bitmap, 16, 8, 7);
        break;
    }
    ++g_missing[family];
    std::cerr << "fonttablegen: no " << kFamilies[family].name << " glyph of U+" << std::hex << code << std::dec
              << ": blank\n";
    return std::vector<uint8_t>(size_t(kFamilies[family].rows), 0);
}

// A Unifont glyph (8 columns after readHex) reduced into the 5 x 7 look of
// the 6 x 8 cell: rows in pairs, columns {0, 1} {2} {3, 4} {5} {6, 7} at
// bits 5..1.
std::vector<uint8_t> reduceTo6x8(const Bitmap& bitmap)
{
    static const uint8_t kColumnGroups[8] = {0, 0, 1, 2, 2, 3, 4, 4};
    const Bitmap rows = rowsInPairs(bitmap);
    std::vector<uint8_t> bytes(8, 0);
    for (size_t y = 0; y < rows.size() && y < 8; ++y)
        for (size_t x = 0; x < rows[y].size() && x < 8; ++x)
            if (rows[y][x] == '#')
                bytes[y] = uint8_t(bytes[y] | 1 << (5 - kColumnGroups[x]));
    return bytes;
}

void writeTable(std::ostream& out, const std::vector<std::vector<uint8_t>>& glyphs, const std::string& comment)
{
    out << "    // " << comment << "\n";
    for (const auto& glyph : glyphs) {
        out << "    {";
        for (size_t i = 0; i < glyph.size(); ++i)
            out << (i ? ", " : "") << "0x" << std::hex << (glyph[i] < 16 ? "0" : "") << int(glyph[i]) << std::dec;
        out << "},\n";
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 6) {
        std::cerr << "usage: fonttablegen <unifont.hex> <console font folder> <5x7.pcf.gz> <4x6.pcf.gz> <output>\n";
        return 2;
    }
    Sources s;
    s.unifont = readHex(argv[1]);
    std::vector<std::string> consoleFonts;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(argv[2], error)) {
        const std::string name = entry.path().filename().string();
        if (name.size() > 12 && name.compare(name.size() - 12, 12, "-VGA8.psf.gz") == 0)
            consoleFonts.push_back(entry.path().string());
    }
    if (consoleFonts.empty())
        fail(std::string("cannot read ") + argv[2] + "/*-VGA8.psf.gz (scripts/install-deps installs the fonts)");
    // The sets whose bitmaps match their Unicode tables come first.
    const std::vector<std::string> preferred = {"FullCyrSlav", "FullGreek", "Lat15", "Lat2", "Lat38", "Lat7"};
    auto rank = [&](const std::string& path) {
        const std::string name = std::filesystem::path(path).filename().string();
        for (size_t i = 0; i < preferred.size(); ++i)
            if (name == preferred[i] + "-VGA8.psf.gz")
                return i;
        return preferred.size();
    };
    std::sort(consoleFonts.begin(), consoleFonts.end(), [&](const std::string& a, const std::string& b) {
        return rank(a) != rank(b) ? rank(a) < rank(b) : a < b;
    });
    for (const std::string& path : consoleFonts)
        readPsf(path, s.console);
    s.fixed5x7 = readPcf(argv[3]);
    s.fixed4x6 = readPcf(argv[4]);

    std::ostringstream out;
    out << "// Made by tools/fonts/GenFontTables.cpp at build time: do not edit.\n"
           "// The glyph tables of the built-in terminal fonts, taken from these\n"
           "// freely licensed fonts:\n"
           "//   8 x 16: GNU Unifont (Debian package unifont), GNU GPL version 2 or\n"
           "//           later with the GNU font embedding exception;\n"
           "//   8 x 8:  the VGA8 console fonts of console-setup (Debian package\n"
           "//           console-setup-linux), public domain; missing characters\n"
           "//           from GNU Unifont, as above;\n"
           "//   6 x 8:  misc-fixed 5x7, and 5 x 5: misc-fixed 4x6 (Debian package\n"
           "//           xfonts-base), public domain.\n\n"
           "#include \"render/FontTables.h\"\n\n";
    const char* arrays[] = {"kFontTable5x5", "kFontTable6x8", "kFontTable8x8", "kFontTable8x16"};
    for (int family = 0; family < 4; ++family) {
        const int rows = kFamilies[family].rows;
        std::vector<std::vector<uint8_t>> base;
        for (int c = 32; c < 128; ++c)
            base.push_back(glyphOf(s, family, unicodeOf(437, c)));
        // The built-in fonts' zero is plain (the newer terminals' own fonts
        // add a dot): the console font's dotted middle row takes the rows
        // around it.
        std::vector<uint8_t>& zero = base['0' - 32];
        if (family == 2 && zero[2] == zero[4] && zero[3] != zero[2])
            zero[3] = zero[2];
        out << "const uint8_t " << arrays[family] << "Base[96][" << rows << "] = {\n";
        writeTable(out, base, "characters 32 to 127");
        out << "};\n\n";
        out << "const uint8_t " << arrays[family] << "Pages[5][127][" << rows << "] = {\n";
        for (int codePage : kCodePages) {
            std::vector<std::vector<uint8_t>> page;
            for (int c = 128; c < 255; ++c)
                page.push_back(glyphOf(s, family, unicodeOf(codePage, c)));
            out << "  {\n";
            writeTable(out, page, "code page " + std::to_string(codePage) + ", characters 128 to 254");
            out << "  },\n";
        }
        out << "};\n\n";
    }
    // The 8 x 8 triangles that some terminal fonts keep at codes 30 and 31.
    out << "const uint8_t kFontTable8x8Arrows[2][8] = {\n";
    writeTable(out, {glyphOf(s, 2, 0x25B2), glyphOf(s, 2, 0x25BC)}, "U+25B2 and U+25BC (codes 30 and 31)");
    out << "};\n";
    // The national 6 x 8 sets.
    std::vector<std::vector<uint8_t>> hebrew;
    for (int c = 128; c < 255; ++c)
        hebrew.push_back(glyphOf(s, 1, unicodeOf(862, c)));
    out << "\nconst uint8_t kFontTable6x8Hebrew[127][8] = {\n";
    writeTable(out, hebrew, "code page 862, characters 128 to 254");
    out << "};\n";
    std::vector<std::vector<uint8_t>> katakana;
    for (uint32_t code = 0xFF61; code <= 0xFF9F; ++code) {
        auto found = s.unifont.find(code);
        if (found == s.unifont.end())
            fail("GNU Unifont has no glyph of a half-width katakana");
        katakana.push_back(reduceTo6x8(found->second));
    }
    out << "\nconst uint8_t kFontTable6x8Katakana[63][8] = {\n";
    writeTable(out, katakana, "U+FF61 to U+FF9F");
    out << "};\n";
    const std::string temporary = std::string(argv[5]) + ".part";
    {
        std::ofstream file(temporary, std::ios::binary);
        file << out.str();
        if (!file.flush())
            fail("cannot write " + temporary);
    }
    std::filesystem::rename(temporary, argv[5], error);
    if (error)
        fail(std::string("cannot write ") + argv[5]);
    for (int family = 0; family < 4; ++family)
        if (g_missing[family])
            std::cerr << "fonttablegen: " << g_missing[family] << " " << kFamilies[family].name << " glyphs blank\n";
    return 0;
}
