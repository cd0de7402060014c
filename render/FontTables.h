#pragma once
// The glyph tables of the terminal's built-in fonts, made at build time by
// tools/fonts/GenFontTables.cpp. One bit per pixel, rows from the top, one
// byte a row, a set bit is ink: the 5 x 5 family has 4 pixels a row (bit 3
// leftmost), 6 x 8 has 6 (bit 5 leftmost), 8 x 8 and 8 x 16 have 8 (bit 7
// leftmost). The base tables hold characters 32 to 127; each code page's
// table characters 128 to 254, the code pages in the order 437, 850, 852,
// 866, 869. The arrows table holds the 8 x 8 glyphs of U+25B2 and U+25BC,
// which the older terminals' fonts keep at codes 30 and 31. The Hebrew
// table holds code page 862's characters 128 to 254 and the katakana table
// the half-width katakana U+FF61 to U+FF9F, both in the 6 x 8 family.

#include <cstdint>

extern const uint8_t kFontTable5x5Base[96][5];
extern const uint8_t kFontTable6x8Base[96][8];
extern const uint8_t kFontTable8x8Base[96][8];
extern const uint8_t kFontTable8x16Base[96][16];
extern const uint8_t kFontTable5x5Pages[5][127][5];
extern const uint8_t kFontTable6x8Pages[5][127][8];
extern const uint8_t kFontTable8x8Pages[5][127][8];
extern const uint8_t kFontTable8x16Pages[5][127][16];
extern const uint8_t kFontTable8x8Arrows[2][8];
extern const uint8_t kFontTable6x8Hebrew[127][8];
extern const uint8_t kFontTable6x8Katakana[63][8];
