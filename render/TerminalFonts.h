#pragma once
// The terminal's built-in bitmap fonts and the text drawing over them:
// seven font numbers over four glyph families, the upper halves of five OEM
// code pages, the text styles that add blank rows around a font, the
// character and text routines with their alignment rules and the scaled
// text of font code 127 with its 3-D styles. In Unicode mode (the
// project's texts are 16-bit) the same routines take 16-bit texts and draw
// each character from its 16 x 16 glyph. Pixels go through the screen
// facade; bg 254 draws no background. User-interface thread only.
//
// Fonts: 0 5x5, 1 6x8, 2 8x8, 3 8x16, 4 16x8 (8x8 glyphs two pixels wide),
// 5 16x16 (8x16 glyphs two wide), 6 32x32 (8x16 glyphs four wide, two
// high); any other number draws nothing.

#include <cstdint>

// ----- glyphs and code pages
// The glyph families: rows per glyph and pixels per row.
enum GlyphFamily { kGlyph5x5, kGlyph6x8, kGlyph8x8, kGlyph8x16 };
// The stored glyph of a character in a family: the base table below 128,
// the selected code page's table from 128; null for characters below 32
// and 255.
const uint8_t* GetFamilyGlyph(int family, int ch);
// 437, 850, 852, 866 or 869 select that page; any other value leaves the
// selection as it is (437 at start).
void SelectCodePage(int codePage);
int GetSelectedCodePage();

// ----- text styles
struct TextStyle {
    uint8_t font = 2;
    int32_t above = 0;
    int32_t below = 0;
    uint8_t inUse = 0;
};
// The current style with the values derived from it.
struct CurrentTextStyle {
    TextStyle style;
    int cellWidth = 8;
    int glyphHeight = 8;
    int glyphBottom = 8; // glyph height + above
    int lineHeight = 8;  // glyph height + above + below
    int rows = 0;        // text rows that fit the display height
};
// A free slot (searched circularly from the search start) filled and
// marked in use; above and below are taken as 8-bit values. Null when all
// 8 slots are in use.
TextStyle* NewTextStyle(int font, int above, int below);
// Makes the slot current; answers the slot that was current, or null (and
// changes nothing) for a pointer that is no slot.
TextStyle* SelectTextStyle(TextStyle* handle);
// Frees a slot other than the current one and makes it the search start
// (1); the current slot stays (0).
int FreeTextStyle(TextStyle* handle);
// Every slot back to the defaults: slot 0 {font 2, 0, 0} current, search
// start 1.
void ResetTextStyles();
const CurrentTextStyle& GetCurrentTextStyle();
// The current style's above plus below (their low bytes): the rows every
// font's line height adds to its glyph height.
int GetTextStyleExtraRows();

// ----- characters
// Whether texts are 16-bit Unicode (the project's answer).
bool TextIsUnicode();
void DrawChar(int x, int y, unsigned ch, int font, int bg, int fg);
void DrawOemChar(int x, int y, unsigned ch, int font, int bg, int fg);
// Whether any of the rows and columns (bit i for row or column i) of a 16
// x 16 glyph (two bytes a row, the leftmost pixel in bit 7) carries ink.
bool UnicodeGlyphInk(const uint8_t glyph[32], uint16_t rows, uint16_t columns);
// The 16 x 16 glyph reduced to the font; never draws a background.
void DrawUnicodeChar(int x, int y, unsigned code, int font, int bg, int fg);
void FillTextBackground(int x, int y, int font, int count, int color);

// ----- texts (void* texts are 8-bit or 16-bit by the text mode)
void DrawText(int x, int y, const void* text, int font, int bg, int fg);
void DrawOemText(int x, int y, const char* text, int font, int bg, int fg);
// Centred on (x, y) both ways.
void DrawTextCentred(int x, int y, const void* text, int font, int bg, int fg);
void DrawOemTextCentred(int x, int y, const char* text, int font, int bg, int fg);
// Centred between x1 and x2, never starting left of x1.
void DrawTextBetween(int x1, int x2, int y, const void* text, int font, int bg, int fg);
void DrawOemTextBetween(int x1, int x2, int y, const char* text, int font, int bg, int fg);
// Centred across x only.
void DrawTextCentredX(int x, int y, const void* text, int font, int bg, int fg);
// In a filled bevelled frame of `depth` rings.
void DrawFramedText(int x, int y, const void* text, int font, int color, int fg, int depth, int raised);
void DrawFramedTextCentred(int x, int y, const void* text, int font, int color, int fg, int depth, int raised);
// Font 127 scales into the rectangle (narrowed to `reserved` characters'
// room when not 0); other fonts are centred between x1 and x2.
void DrawTextFitted(int x1, int y1, const void* text, int font, int bg, int fg, int x2, int y2, int flags,
                    int reserved);
// The text scaled into the rectangle: flags bits 0-5 the 3-D style (0
// none, 1-8), bit 6 underline, bit 7 italic. An empty text draws only the
// background.
void DrawTextScaled(int x1, int y1, const void* text, int bg, int fg, int x2, int y2, int spacing, int flags);

// How a scaled text reaches the screen: single pixels, runs of a row and
// the underline's rows.
class ScaledTextPen {
public:
    virtual ~ScaledTextPen() = default;
    virtual void Pixel(int x, int y) = 0;
    virtual void Run(int x1, int y, int x2) = 0;
    virtual void Underline(int x1, int y, int x2) = 0;
};
// The scaled text of DrawTextScaled without background or 3-D styles (flags
// bit 6 underline, bit 7 italic), the source family chosen from the target
// cell alone, through another pen.
void DrawTextScaledWith(int x1, int y1, const void* text, int x2, int y2, int spacing, int flags, ScaledTextPen& pen);
