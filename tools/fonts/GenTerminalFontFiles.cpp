// Writes the terminal font files that the models name (".fnt", one face
// each, 6 x 8 cells) into a folder, from the glyph tables of the built-in
// fonts: code pages 437, 850, 852, 866 and 869, code page 850 with the
// half-width katakana at 0xA1 to 0xDF, the Hebrew code page 862, and the
// text terminals' two fixed fonts.
//
//   fntgen <output folder>
//
// Each file is written beside its target and renamed over it; a failure
// names the file.

#include "render/FontTables.h"
#include "tools/fonts/FntWriter.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

namespace {

enum class GenFntUpper { Page, Katakana, Hebrew };

struct GenFntFile {
    const char* file;
    const char* face;
    int page; // index in the tables' order 437, 850, 852, 866, 869
    GenFntUpper upper;
    int charset;
};

const GenFntFile kGenFntFiles[] = {
    {"6x8_437.fnt", "Ostrel Terminal 6x8_437", 0, GenFntUpper::Page, 255},
    {"6x8_850.fnt", "Ostrel Terminal 6x8_850", 1, GenFntUpper::Page, 255},
    {"6x8_852.fnt", "Ostrel Terminal 6x8_852", 2, GenFntUpper::Page, 238},
    {"6x8_866.fnt", "Ostrel Terminal 6x8_866", 3, GenFntUpper::Page, 204},
    {"6x8_869.fnt", "Ostrel Terminal 6x8_869", 4, GenFntUpper::Page, 161},
    {"6x8_850Kat.fnt", "Ostrel Terminal 6x8_850Kat", 1, GenFntUpper::Katakana, 128},
    {"K100_850.fnt", "Ostrel Terminal K100_850", 1, GenFntUpper::Page, 255},
    {"K200_KATAKANA.FNT", "Ostrel Terminal K200_Katakana", 1, GenFntUpper::Katakana, 128},
    {"K200_HEBREW.fnt", "Ostrel Terminal K200_Hebrew", 1, GenFntUpper::Hebrew, 177},
    // The text terminals' fixed fonts: code page 866 for their Cyrillic and
    // eastern character sets, 850 for the others (as their system strips).
    {"V50MV_6X8.fnt", "Ostrel Terminal V50MV_6X8", 3, GenFntUpper::Page, 255},
    {"V50MV_6X8_INT.fnt", "Ostrel Terminal V50MV_6X8_INT", 1, GenFntUpper::Page, 255},
};

// A 6 x 8 glyph (bit 5 leftmost) of a character, or null for a blank one.
const uint8_t* genFntGlyph(const GenFntFile& f, int c)
{
    if (c >= 32 && c < 128)
        return kFontTable6x8Base[c - 32];
    if (c < 128 || c > 254)
        return nullptr;
    if (f.upper == GenFntUpper::Hebrew)
        return kFontTable6x8Hebrew[c - 128];
    if (f.upper == GenFntUpper::Katakana && c >= 0xA1 && c <= 0xDF)
        return kFontTable6x8Katakana[c - 0xA1];
    return kFontTable6x8Pages[f.page][c - 128];
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: fntgen <output folder>\n";
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    for (const GenFntFile& f : kGenFntFiles) {
        FntFont font;
        font.face = f.face;
        font.copyright = "Glyphs from GNU Unifont and misc-fixed 5x7";
        font.width = 6;
        font.height = 8;
        font.ascent = 7;
        font.charset = f.charset;
        font.glyphs.assign(256 * 8, 0);
        for (int c = 0; c < 256; ++c)
            if (const uint8_t* g = genFntGlyph(f, c))
                for (int y = 0; y < 8; ++y)
                    font.glyphs[size_t(c * 8 + y)] = uint8_t(g[y] << 2);
        const std::vector<uint8_t> bytes = WriteFnt(font);
        const std::filesystem::path target = folder / f.file;
        const std::filesystem::path temporary = target.string() + ".part";
        {
            std::ofstream out(temporary, std::ios::binary);
            out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
            if (bytes.empty() || !out.flush()) {
                std::cerr << "fntgen: cannot write " << target.string() << "\n";
                return 1;
            }
        }
        std::error_code error;
        std::filesystem::rename(temporary, target, error);
        if (error) {
            std::cerr << "fntgen: cannot write " << target.string() << "\n";
            return 1;
        }
    }
    return 0;
}
