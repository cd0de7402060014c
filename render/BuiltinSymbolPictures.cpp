/*
 * Draws the symbol pictures in code, pixel by pixel, as 8-bit bitmaps in the 16 colours of
 * kSymbolPictureColors. LoadSymbolPicture turns the resource id into a picture name through a
 * table and the mask colour into a background; SymbolPictureNamed picks the drawing function for
 * the name. That function has a SymbolPicturePainter fill the background, paints shapes over it
 * from back to front and hands the bitmap out with Take. Several ids share a name, so terminal
 * models share their drawings.
 */
#include "render/BuiltinSymbolPictures.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace {

// The values are indexes into kSymbolPictureColors and must keep its order; the pixels store them
// as they are.
enum SymbolPictureColor : int {
    kSymBlack = 0,
    kSymBlue = 1,
    kSymGreen = 2,
    kSymRed = 4,
    kSymGrey = 7,
    kSymDarkGrey = 8,
    kSymLightGreen = 10,
    kSymLightRed = 12,
    kSymYellow = 14,
    kSymWhite = 15,
};

// RGBQUAD lists blue, green, red, so {128, 0, 0, 0} at index 1 is the dark blue of kSymBlue and
// {0, 0, 128, 0} at index 4 is kSymRed.
const RGBQUAD kSymbolPictureColors[16] = {
    {0, 0, 0, 0},     {128, 0, 0, 0},     {0, 128, 0, 0},     {128, 128, 0, 0},   {0, 0, 128, 0}, {128, 0, 128, 0},
    {0, 128, 128, 0}, {192, 192, 192, 0}, {128, 128, 128, 0}, {255, 0, 0, 0},     {0, 255, 0, 0}, {255, 255, 0, 0},
    {0, 0, 255, 0},   {255, 0, 255, 0},   {0, 255, 255, 0},   {255, 255, 255, 0},
};

// A picture being drawn; y counts from the top.
class SymbolPicturePainter {
public:
    SymbolPicturePainter(int width, int height, int background) : m_dib(Dib::Create(width, height, 8))
    {
        // If no bitmap could be made, Pixel drops what is drawn and Take hands out a null one,
        // which BuiltinSymbol::Load answers with 0.
        if (m_dib.IsNull())
            return;
        for (uint32_t i = 0; i < 16; ++i)
            m_dib.SetColor(i, kSymbolPictureColors[i]);
        Box(0, 0, width - 1, height - 1, background);
    }

    void Pixel(int x, int y, int color)
    {
        // The shapes all draw through here, so this clipping lets them run past an edge, as the
        // toggle's upward lever does at row -1.
        if (m_dib.IsNull() || x < 0 || y < 0 || x >= m_dib.GetWidth() || y >= m_dib.GetHeight())
            return;
        // Rows are stored bottom-up: in a picture 24 high, y 0 goes to stored row 23.
        m_dib.GetBits()[uint64_t(m_dib.GetHeight() - 1 - y) * m_dib.GetStride() + uint64_t(x)] = uint8_t(color);
    }
    void Box(int x1, int y1, int x2, int y2, int color)
    {
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x)
                Pixel(x, y, color);
    }
    void Frame(int x1, int y1, int x2, int y2, int color)
    {
        for (int x = x1; x <= x2; ++x) {
            Pixel(x, y1, color);
            Pixel(x, y2, color);
        }
        for (int y = y1; y <= y2; ++y) {
            Pixel(x1, y, color);
            Pixel(x2, y, color);
        }
    }
    // A raised (or pressed) box: light top and left edges, dark bottom and
    // right ones.
    void Bevel(int x1, int y1, int x2, int y2, int face, bool pressed)
    {
        Box(x1, y1, x2, y2, face);
        const int light = pressed ? kSymDarkGrey : kSymWhite, dark = pressed ? kSymWhite : kSymDarkGrey;
        // Two rings are shaded, but the black frame drawn last covers the outer one, so a single
        // shaded ring shows inside it.
        for (int i = 0; i < 2; ++i) {
            for (int x = x1 + i; x <= x2 - i; ++x) {
                Pixel(x, y1 + i, light);
                Pixel(x, y2 - i, dark);
            }
            for (int y = y1 + i; y <= y2 - i; ++y) {
                Pixel(x1 + i, y, light);
                Pixel(x2 - i, y, dark);
            }
        }
        Frame(x1, y1, x2, y2, kSymBlack);
    }
    // A disc (filled) or ring of radius r around (cx, cy), in half pixels
    // so that even sizes centre.
    void Disc(int cx2, int cy2, int r2, int color, bool filled = true)
    {
        for (int y = 0; y < m_dib.GetHeight(); ++y)
            for (int x = 0; x < m_dib.GetWidth(); ++x) {
                // Doubled coordinates put the centre of pixel x at 2x + 1: with cx2 24, pixels 11
                // and 12 lie at -1 and +1, symmetric about the centre. r2 is doubled too, so 23
                // means 11.5 pixels, and a ring is 1.5 pixels thick.
                const int dx = 2 * x + 1 - cx2, dy = 2 * y + 1 - cy2;
                const int d = dx * dx + dy * dy;
                if (d <= r2 * r2 && (filled || d > (r2 - 3) * (r2 - 3)))
                    Pixel(x, y, color);
            }
    }
    void Line(int x1, int y1, int x2, int y2, int color)
    {
        // Bresenham's line for all directions: dy is kept negative, so one error term decides both
        // steps, and a diagonal takes both at once. Both ends are drawn; equal ends give one
        // pixel.
        const int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
        const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
        int err = dx + dy;
        for (;;) {
            Pixel(x1, y1, color);
            if (x1 == x2 && y1 == y2)
                break;
            const int e2 = 2 * err;
            if (e2 >= dy) {
                err += dy;
                x1 += sx;
            }
            if (e2 <= dx) {
                err += dx;
                y1 += sy;
            }
        }
    }
    Dib Take() { return std::move(m_dib); }

private:
    Dib m_dib;
};

// An arrow pointing up, 13 wide and 16 high (16 x 13 when it points to a
// side), turned by quarter turns (0 up, 1 right, 2 down, 3 left); hollow
// draws its outline only. The key boxes of the models' system blocks
// centre it in their 27-pixel column.
Dib SymbolPictureArrow(int turns, int background, bool hollow)
{
    const int w = 13, h = 16;
    const bool side = turns == 1 || turns == 3;
    SymbolPicturePainter p(side ? h : w, side ? w : h, background);
    // Maps a pixel of the upright arrow to the turned one: the tip (6, 0) lands at (15, 6) for
    // right, (6, 15) for down and (0, 6) for left.
    auto put = [&](int x, int y, int color) {
        switch (turns) {
        case 1:
            p.Pixel(h - 1 - y, x, color);
            break;
        case 2:
            p.Pixel(x, h - 1 - y, color);
            break;
        case 3:
            p.Pixel(y, x, color);
            break;
        default:
            p.Pixel(x, y, color);
            break;
        }
    };
    // The head: rows 0 to 6, widening by one each side per row; the shaft
    // below it.
    auto inside = [](int x, int y) {
        // Row 0 holds just x 6, row 6 the full 0 to 12, and rows 7 to 15 the shaft's 4 to 8.
        // Positions beyond the 13 x 16 field are not inside, so pixels on its border count as
        // edges of the hollow arrow.
        if (y >= 0 && y <= 6)
            return x >= 6 - y && x <= 6 + y;
        return y > 6 && y < 16 && x >= 4 && x <= 8;
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (!inside(x, y))
                continue;
            const bool edge = !inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1);
            if (!hollow || edge)
                put(x, y, kSymBlack);
        }
    return p.Take();
}

// Letters of the emblems, 3 x 5 cells, rows top down, bit 2 the left.
const unsigned char* SymbolPictureGlyph(char c)
{
    // Each number is one row as a 3-bit mask: 5 is 101, both sides set and the middle empty.
    static const unsigned char digits[10][5] = {
        {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7}, {5, 5, 7, 1, 1},
        {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 1, 2, 2}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7},
    };
    static const unsigned char k[5] = {5, 5, 6, 5, 5}, s[5] = {7, 4, 7, 1, 7}, t[5] = {7, 2, 2, 2, 2},
                               v[5] = {5, 5, 5, 5, 2};
    if (c >= '0' && c <= '9')
        return digits[c - '0'];
    switch (c) {
    case 'K':
        return k;
    case 'S':
        return s;
    case 'T':
        return t;
    case 'V':
        return v;
    default:
        return nullptr;
    }
}

// The model's name in white capitals, two pixels per cell, on a dark blue
// plate.
Dib SymbolPictureEmblem(std::string_view text, int background)
{
    // Each character takes 8 pixels, 6 of glyph and 2 of gap, and 6 more make the margins: "K700"
    // gives 38.
    const int width = int(text.size()) * 8 + 6, height = 16;
    SymbolPicturePainter p(width, height, background);
    p.Box(1, 1, width - 2, height - 2, kSymBlue);
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char* glyph = SymbolPictureGlyph(text[i]);
        if (!glyph)
            continue;
        const int x0 = 4 + int(i) * 8;
        for (int row = 0; row < 5; ++row)
            for (int col = 0; col < 3; ++col)
                if (glyph[row] & (4 >> col))
                    p.Box(x0 + 2 * col, 3 + 2 * row, x0 + 2 * col + 1, 4 + 2 * row, kSymWhite);
    }
    return p.Take();
}

Dib SymbolPictureLamp(bool lit, int background)
{
    SymbolPicturePainter p(24, 24, background);
    // The smaller disc on top leaves a black rim of 2 pixels; the highlight sits up and left of
    // the centre, around (9, 9).
    p.Disc(24, 24, 23, kSymBlack);
    p.Disc(24, 24, 19, lit ? kSymYellow : kSymDarkGrey);
    if (lit)
        p.Disc(18, 18, 5, kSymWhite);
    return p.Take();
}

// A push button, raised or pressed, its face grey, or for an illuminated
// one with a lamp lit in the colour (grey when off).
Dib SymbolPicturePush(bool pressed, int lamp, int background)
{
    SymbolPicturePainter p(32, 32, background);
    p.Bevel(1, 1, 30, 30, kSymGrey, pressed);
    // A lamp of 0 or more is a colour index, so "no lamp" has to be negative. Pressing moves the
    // mark one pixel right and down: 34 half pixels instead of 32.
    if (lamp >= 0)
        p.Disc(pressed ? 34 : 32, pressed ? 34 : 32, 16, lamp);
    else
        p.Box(pressed ? 11 : 10, pressed ? 11 : 10, pressed ? 21 : 20, pressed ? 21 : 20, kSymDarkGrey);
    return p.Take();
}

Dib SymbolPictureDip(bool on, int background)
{
    SymbolPicturePainter p(16, 32, background);
    p.Box(2, 1, 13, 30, kSymBlue);
    p.Box(5, 4, 10, 27, kSymBlack);
    // The white slider is 11 rows high in both states, at the top for on and at the bottom for
    // off.
    if (on)
        p.Box(5, 4, 10, 14, kSymWhite);
    else
        p.Box(5, 17, 10, 27, kSymWhite);
    return p.Take();
}

Dib SymbolPictureRocker(bool on, int background)
{
    SymbolPicturePainter p(24, 32, background);
    p.Frame(1, 1, 22, 30, kSymBlack);
    // Exactly one half is pressed, the upper one when on and the lower one when off, and that half
    // has the lighter face.
    p.Bevel(3, 3, 20, 15, on ? kSymGrey : kSymDarkGrey, on);
    p.Bevel(3, 16, 20, 28, on ? kSymDarkGrey : kSymGrey, !on);
    p.Box(10, 6, 13, 11, on ? kSymGreen : kSymBlack);
    p.Disc(24, 46, 5, on ? kSymBlack : kSymRed, false);
    return p.Take();
}

// A toggle switch whose lever points up, down, left or right.
Dib SymbolPictureToggle(int position, int background)
{
    SymbolPicturePainter p(24, 32, background);
    p.Bevel(0, 4, 23, 27, kSymGrey, false);
    p.Disc(24, 32, 12, kSymBlack);
    // Indexed by position: 0 up, 1 down, 2 left, 3 right; the & 3 below keeps the index inside the
    // table.
    static const int ends[4][2] = {{12, 0}, {12, 31}, {1, 16}, {22, 16}};
    const int ex = ends[position & 3][0], ey = ends[position & 3][1];
    // Offsets in x thicken an upright lever and offsets in y a level one, so drawing both sets
    // serves all four positions.
    for (int d = -1; d <= 1; ++d) {
        p.Line(12 + d, 16, ex + d, ey, kSymDarkGrey);
        p.Line(12, 16 + d, ex, ey + d, kSymDarkGrey);
    }
    p.Disc(2 * ex + 1, 2 * ey + 1, 5, kSymBlack);
    return p.Take();
}

// A rotary switch: a knob with its pointer turned to the left or right.
Dib SymbolPictureRotary(bool right, int background)
{
    SymbolPicturePainter p(32, 32, background);
    p.Disc(32, 32, 29, kSymBlack);
    p.Disc(32, 32, 25, kSymDarkGrey);
    // The pointer runs from the middle up to row 7, at column 24 or 7; the single black pixel
    // marks the corner on that side.
    const int ex = right ? 24 : 7;
    for (int d = -1; d <= 1; ++d)
        p.Line(16 + d, 16, ex + d, 7, kSymWhite);
    p.Pixel(right ? 29 : 2, 2, kSymBlack);
    return p.Take();
}

Dib SymbolPictureHourglass(int background)
{
    SymbolPicturePainter p(16, 24, background);
    p.Box(1, 0, 14, 1, kSymBlack);
    p.Box(1, 22, 14, 23, kSymBlack);
    for (int y = 2; y < 22; ++y) {
        // The half width is capped at 6 and narrows to 1 at the waist, rows 11 and 12. Row 2 has
        // 10, capped to 6, so its walls stand at 1 and 14; row 11 has walls at 6 and 9.
        const int half = y < 12 ? 12 - y : y - 11;
        const int l = 8 - std::min(half, 6) - 1, r = 7 + std::min(half, 6) + 1;
        p.Pixel(l, y, kSymBlack);
        p.Pixel(r, y, kSymBlack);
        // Sand lies in the lower half of each chamber: rows 7 to 11 above the waist, 17 to 21
        // below.
        const bool sand = (y >= 7 && y < 12) || y >= 17;
        if (sand)
            for (int x = l + 1; x < r; ++x)
                p.Pixel(x, y, kSymYellow);
    }
    return p.Take();
}

// A tick in a white box, 17 x 17.
Dib SymbolPictureAck(int background)
{
    SymbolPicturePainter p(17, 17, background);
    p.Bevel(1, 1, 15, 15, kSymWhite, false);
    // Drawn twice, one row apart, to thicken the tick.
    for (int d = 0; d < 2; ++d) {
        p.Line(4, 8 + d, 7, 11 + d, kSymGreen);
        p.Line(7, 11 + d, 12, 4 + d, kSymGreen);
    }
    return p.Take();
}

Dib SymbolPictureBulb(int background)
{
    SymbolPicturePainter p(16, 24, background);
    p.Disc(16, 16, 15, kSymYellow);
    // The outline must follow the filled disc, which would cover it. The glass ends at row 14, and
    // the neck joins it to the socket.
    p.Disc(16, 16, 15, kSymBlack, false);
    p.Box(5, 15, 10, 17, kSymYellow);
    p.Box(4, 18, 11, 22, kSymGrey);
    for (int y = 18; y <= 22; y += 2)
        p.Box(4, y, 11, y, kSymDarkGrey);
    p.Box(6, 23, 9, 23, kSymBlack);
    return p.Take();
}

// A magnifying glass, 15 x 18: the lens around (7, 7), where the system
// blocks draw their plus and minus signs, and the handle below right.
Dib SymbolPictureMagnify(int background)
{
    SymbolPicturePainter p(15, 18, background);
    p.Disc(15, 15, 14, kSymWhite);
    p.Disc(15, 15, 14, kSymBlack, false);
    for (int d = 0; d < 2; ++d)
        p.Line(11 + d, 12, 14 - 1 + d, 17, kSymBlack);
    return p.Take();
}

Dib SymbolPictureSun(bool big, int background)
{
    SymbolPicturePainter p(24, 24, background);
    // The big sun has a radius of 6.5 pixels instead of 5, and light red rays instead of yellow
    // ones.
    p.Disc(24, 24, big ? 13 : 10, kSymYellow);
    static const int rays[8][4] = {{12, 0, 12, 4}, {12, 19, 12, 23}, {0, 12, 4, 12}, {19, 12, 23, 12},
                                   {3, 3, 6, 6},   {17, 17, 20, 20}, {3, 20, 6, 17}, {17, 6, 20, 3}};
    for (const auto& r : rays)
        p.Line(r[0], r[1], r[2], r[3], big ? kSymLightRed : kSymYellow);
    return p.Take();
}

// A wrist watch, 19 x 24: the face with its hands between two strap ends.
Dib SymbolPictureWatch(int background)
{
    SymbolPicturePainter p(19, 24, background);
    p.Box(5, 0, 13, 3, kSymDarkGrey);
    p.Box(5, 20, 13, 23, kSymDarkGrey);
    // White over black leaves a 2-pixel rim. The hands reach six pixels up and four right from (9,
    // 12), showing three o'clock; the single pixels mark 12, 6, 9 and 3.
    p.Disc(19, 24, 19, kSymBlack);
    p.Disc(19, 24, 15, kSymWhite);
    p.Line(9, 12, 9, 6, kSymBlack);
    p.Line(9, 12, 13, 12, kSymBlack);
    p.Pixel(9, 4, kSymBlack);
    p.Pixel(9, 19, kSymBlack);
    p.Pixel(2, 12, kSymBlack);
    p.Pixel(16, 12, kSymBlack);
    return p.Take();
}

// Tries the fixed names first, then the families whose last character gives the state. A name that
// matches nothing is drawn as an emblem of its own text, so a misspelt table entry yields a plate
// and no error.
Dib SymbolPictureNamed(std::string_view name, int background)
{
    struct Simple {
        const char* name;
        Dib (*draw)(int);
    };
    static const Simple simple[] = {
        {"HOURGLA", SymbolPictureHourglass}, {"ACK", SymbolPictureAck},     {"BULB", SymbolPictureBulb},
        {"MAGNIFY", SymbolPictureMagnify},   {"WATCH", SymbolPictureWatch},
    };
    for (const Simple& s : simple)
        if (name == s.name)
            return s.draw(background);
    if (name == "A_UP" || name == "A_RIGHT" || name == "A_DOWN" || name == "A_LEFT")
        return SymbolPictureArrow(name == "A_UP"      ? 0
                                  : name == "A_RIGHT" ? 1
                                  : name == "A_DOWN"  ? 2
                                                      : 3,
                                  background, false);
    if (name == "H_UP" || name == "H_DOWN")
        return SymbolPictureArrow(name == "H_UP" ? 0 : 2, background, true);
    if (name == "LAMP0" || name == "LAMP1")
        return SymbolPictureLamp(name == "LAMP1", background);
    if (name == "DIP0" || name == "DIP1")
        return SymbolPictureDip(name == "DIP1", background);
    if (name == "ROCKER0" || name == "ROCKER1")
        return SymbolPictureRocker(name == "ROCKER1", background);
    if (name == "ROT0" || name == "ROT1")
        return SymbolPictureRotary(name == "ROT1", background);
    if (name == "SUN1" || name == "SUN2")
        return SymbolPictureSun(name == "SUN2", background);
    // The length is checked first, so name[6] exists; its digit is the lever position.
    if (name.size() == 7 && name.substr(0, 6) == "TOGLSW" && name[6] >= '0' && name[6] <= '3')
        return SymbolPictureToggle(name[6] - '0', background);
    if (name.size() == 5 && name.substr(0, 4) == "PUSH" && name[4] >= '0' && name[4] <= '3') {
        // Bit 0 means pressed, bit 1 illuminated: PUSH3 is a pressed button with a green lamp.
        const int n = name[4] - '0';
        return SymbolPicturePush(n & 1, n >= 2 ? kSymGreen : -1, background);
    }
    if (name.size() == 4 && name.substr(0, 3) == "VIP" && name[3] >= '0' && name[3] <= '3') {
        const int n = name[3] - '0';
        // Bit 0 lights the lamp and bit 1 picks green over red. Unlit lamps are dark grey either
        // way, so VIP0 and VIP2 look the same.
        const bool lit = n & 1;
        return SymbolPicturePush(false, lit ? (n >= 2 ? kSymLightGreen : kSymLightRed) : kSymDarkGrey, background);
    }
    return SymbolPictureEmblem(name, background);
}

// Which picture each resource id holds.
struct SymbolPictureEntry {
    int id;
    const char* name;
};

// The search takes the first match, so an id should stand here only once. A name must be one
// SymbolPictureNamed knows or a text the emblem glyphs can spell.
const SymbolPictureEntry kSymbolPictureEntries[] = {
    // the K700 line
    {304, "A_DOWN"},
    {305, "A_LEFT"},
    {306, "A_RIGHT"},
    {307, "A_UP"},
    {308, "DIP0"},
    {309, "DIP1"},
    {310, "HOURGLA"},
    {292, "ROCKER0"},
    {293, "ROCKER1"},
    {298, "TOGLSW0"},
    {299, "TOGLSW1"},
    {314, "TOGLSW2"},
    {311, "TOGLSW3"},
    {294, "ROT0"},
    {295, "ROT1"},
    {287, "LAMP0"},
    {288, "LAMP1"},
    {278, "PUSH0"},
    {279, "PUSH1"},
    {280, "PUSH2"},
    {281, "PUSH3"},
    {301, "VIP0"},
    {302, "VIP1"},
    {312, "VIP2"},
    {313, "VIP3"},
    {283, "ACK"},
    {284, "BULB"},
    {289, "MAGNIFY"},
    {296, "SUN1"},
    {297, "SUN2"},
    {300, "WATCH"},
    {326, "H_UP"},
    {327, "H_DOWN"},
    // the emblems
    {285, "K700"},
    {328, "K710"},
    {568, "K610"},
    {579, "K615"},
    {332, "S2000"},
    {389, "K900"},
    {28, "K900VT"},
    {416, "K910"},
    {32248, "K410"},
    // the K300
    {171, "ROCKER0"},
    {172, "ROCKER1"},
    {175, "TOGLSW0"},
    {176, "TOGLSW1"},
    {173, "ROT0"},
    {174, "ROT1"},
    {205, "LAMP0"},
    {206, "LAMP1"},
    {190, "HOURGLA"},
    {197, "A_UP"},
    {198, "A_DOWN"},
    {196, "A_LEFT"},
    {195, "A_RIGHT"},
    // the K410
    {80, "A_DOWN"},
    {81, "A_LEFT"},
    {82, "A_RIGHT"},
    {83, "A_UP"},
    {84, "DIP0"},
    {85, "DIP1"},
    {86, "HOURGLA"},
    {69, "ROCKER0"},
    {70, "ROCKER1"},
    {75, "TOGLSW0"},
    {76, "TOGLSW1"},
    {90, "TOGLSW2"},
    {87, "TOGLSW3"},
    {71, "ROT0"},
    {72, "ROT1"},
    {66, "LAMP0"},
    {67, "LAMP1"},
    {59, "PUSH0"},
    {62, "PUSH1"},
    {61, "PUSH2"},
    {60, "PUSH3"},
    {78, "VIP0"},
    {79, "VIP1"},
    {88, "VIP2"},
    {89, "VIP3"},
    {63, "ACK"},
    {64, "BULB"},
    {68, "MAGNIFY"},
    {73, "SUN1"},
    {74, "SUN2"},
    {77, "WATCH"},
};

} // namespace

Dib LoadSymbolPicture(int resourceId, int maskColor)
{
    // The ground takes the mask colour so that drawing can leave it out; parts of a shape in that
    // same colour go with it. A mask outside 0 to 15, such as -1 for none, gives a grey ground.
    const int background = maskColor >= 0 && maskColor < 16 ? maskColor : kSymGrey;
    for (const SymbolPictureEntry& e : kSymbolPictureEntries)
        if (e.id == resourceId)
            return SymbolPictureNamed(e.name, background);
    return Dib();
}
