// Makes the program's glyph file from a hex font file (lines of
// "XXXX:" and the glyph's bitmap as hex digits, rows from the top, the
// leftmost pixel in the high bit). The glyph file holds a record for every
// character of the 16-bit range: the code, little-endian, then 16 rows of
// two bytes. A 16-pixel-wide glyph (64 digits) goes in as it is; an
// 8-pixel-wide glyph (32 digits) takes the left half of its cell, so that
// half-width characters line up with the text before them.
//
//   unifontgen <hex file> <glyph file>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

int digit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

bool parseBytes(const std::string& text, std::vector<uint8_t>& bytes)
{
    bytes.clear();
    for (size_t i = 0; i + 1 < text.size(); i += 2) {
        const int high = digit(text[i]), low = digit(text[i + 1]);
        if (high < 0 || low < 0)
            return false;
        bytes.push_back(uint8_t(high * 16 + low));
    }
    return text.size() % 2 == 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: unifontgen <hex file> <glyph file>\n";
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::cerr << "unifontgen: cannot read " << argv[1] << "\n";
        return 1;
    }
    const std::string temporary = std::string(argv[2]) + ".part";
    std::ofstream out(temporary, std::ios::binary);
    if (!out) {
        std::cerr << "unifontgen: cannot write " << temporary << "\n";
        return 1;
    }
    std::string line;
    int lineNumber = 0, written = 0;
    std::vector<uint8_t> bitmap;
    while (std::getline(in, line)) {
        ++lineNumber;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const size_t colon = line.find(':');
        if (line.empty() || colon == std::string::npos || colon == 0 || colon > 6) {
            std::cerr << "unifontgen: line " << lineNumber << " is no glyph\n";
            return 1;
        }
        unsigned long code = 0;
        for (size_t i = 0; i < colon; ++i) {
            const int d = digit(line[i]);
            if (d < 0) {
                std::cerr << "unifontgen: line " << lineNumber << " has a bad code\n";
                return 1;
            }
            code = code * 16 + unsigned(d);
        }
        // Plane 0 only: the terminal's codes are 16-bit units.
        if (code > 0xFFFF)
            continue;
        if (!parseBytes(line.substr(colon + 1), bitmap) || (bitmap.size() != 16 && bitmap.size() != 32)) {
            std::cerr << "unifontgen: line " << lineNumber << " has a bad bitmap\n";
            return 1;
        }
        uint8_t record[34] = {uint8_t(code & 0xFF), uint8_t(code >> 8)};
        for (int row = 0; row < 16; ++row) {
            if (bitmap.size() == 32) {
                record[2 + 2 * row] = bitmap[size_t(2 * row)];
                record[3 + 2 * row] = bitmap[size_t(2 * row + 1)];
            } else {
                record[2 + 2 * row] = bitmap[size_t(row)];
                record[3 + 2 * row] = 0;
            }
        }
        out.write(reinterpret_cast<const char*>(record), sizeof record);
        ++written;
    }
    out.close();
    if (!out || written == 0 || std::rename(temporary.c_str(), argv[2]) != 0) {
        std::cerr << "unifontgen: no glyph file made\n";
        std::remove(temporary.c_str());
        return 1;
    }
    return 0;
}
