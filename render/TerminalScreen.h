#pragma once
// The off-screen frame buffer every terminal-look drawing ends in: a
// bottom-up DIB with the pixel size and palette of the current terminal's
// display. TerminalScreen keeps one bit per pixel (a cleared bit is ink,
// a set bit paper); ColorScreen one palette index per pixel. Coordinates
// are terminal pixels, x to the right and y downwards, both ends
// inclusive; pixels outside the screen are ignored by writers and read as
// 0. Each drawing operation grows the dirty rectangle over what it drew;
// the owner empties it after copying the changed area to its window.
//
// The colour table is the current display's, entries 0 and 1 exchanged on
// a display of at most two colours with the project's Reverse setting on.
// A screen whose bitmap cannot be made has every field 0 and draws nothing.

#include "platform/base/Dib.h"

#include <cstdint>

class TerminalScreen {
public:
    // A one-bit screen; background 1 is paper, 0 ink.
    TerminalScreen(int width, int height, int background);
    virtual ~TerminalScreen();
    TerminalScreen(const TerminalScreen&) = delete;
    TerminalScreen& operator=(const TerminalScreen&) = delete;

    // Inks the pixel.
    virtual void SetPixel(int x, int y);
    // ink != 0 inks the pixel, 0 clears it to paper.
    virtual void PutPixel(int x, int y, int ink);
    // Colour screens only.
    virtual void SetPixelColor(int x, int y, int color);
    virtual void ErasePixel(int x, int y);
    // One bit: 1 for ink, else 0. Colour: the stored index.
    virtual int TestPixel(int x, int y);
    // The area back to the background.
    virtual void EraseRect(int x1, int y1, int x2, int y2);
    // The whole buffer to the background; the dirty rectangle emptied.
    virtual void Clear();
    // One bit: a line of the width centred on y (x), solid or grey.
    // Colour: a one-pixel run in the colour, the width ignored.
    virtual void HLine(int x1, int x2, int y, int width, int grey);
    virtual void VLine(int x, int y1, int y2, int width, int grey);
    // A clipped box of ink (both x first, then both y), solid or grey: grey
    // inks the pixels where x + y is even.
    virtual void FillBox(int x1, int x2, int y1, int y2, int grey);
    // Colour screens only: a line of the width centred on y (x), and a
    // clipped box of the colour, checkered with index 0 where x + y is odd
    // when the pattern is not 0.
    virtual void HLineColor(int x1, int x2, int y, int width, int color, int pattern);
    virtual void VLineColor(int x, int y1, int y2, int width, int color, int pattern);
    virtual void FillBoxColor(int x1, int x2, int y1, int y2, int color, int pattern);
    // The changed area, inclusive; empty is (width - 1, height - 1, 0, 0).
    // Answers 1.
    virtual int GetDirtyRect(int& minX, int& minY, int& maxX, int& maxY);
    virtual void ResetDirtyRect();

    // Grows the dirty rectangle over the pixel and marks the screen changed.
    void Touch(int x, int y);
    int IsChanged() const { return m_changed; }

    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    int GetStride() const { return m_stride; }
    int GetBackground() const { return m_background; }
    // The buffer, for painting and blitting; the screen keeps it.
    Dib& GetBitmap() { return m_bitmap; }
    const Dib& GetBitmap() const { return m_bitmap; }
    uint8_t* GetBits() { return m_bits; }

protected:
    struct ColorTag {};
    // A screen whose bitmap the derived class makes.
    explicit TerminalScreen(ColorTag) {}
    // Makes the bitmap at the bit count; every field 0 on failure.
    void Init(int width, int height, int bits);
    // Row y's first byte (y counted from the top).
    uint8_t* Row(int y) { return m_bits + static_cast<int64_t>(m_height - y - 1) * m_stride; }
    bool Inside(int x, int y) const
    {
        return static_cast<unsigned>(x) < static_cast<unsigned>(m_width) &&
               static_cast<unsigned>(y) < static_cast<unsigned>(m_height);
    }
    // Orders and clamps a box to the screen; false when nothing of it lies
    // on the screen.
    bool ClipBox(int& x1, int& x2, int& y1, int& y2) const;

    int m_width = 0;
    int m_height = 0;
    int m_stride = 0;
    int m_minX = 0, m_minY = 0, m_maxX = 0, m_maxY = 0;
    Dib m_bitmap;
    uint8_t* m_bits = nullptr;
    int m_changed = 0;
    uint8_t m_background = 0;
};

// Eight bits per pixel, one palette index each. On a monochrome display
// colours other than 0 and 15 written pixel by pixel become a checkerboard
// of 15 (x XOR y odd) and 0.
class ColorScreen : public TerminalScreen {
public:
    // The background is the current model's mapping of the colour (0 when
    // no model is current).
    ColorScreen(int width, int height, int background);

    void SetPixel(int x, int y) override;
    void PutPixel(int x, int y, int ink) override;
    void SetPixelColor(int x, int y, int color) override;
    void ErasePixel(int x, int y) override;
    int TestPixel(int x, int y) override;
    void EraseRect(int x1, int y1, int x2, int y2) override;
    void Clear() override;
    void HLine(int x1, int x2, int y, int width, int color) override;
    void VLine(int x, int y1, int y2, int width, int color) override;
    void HLineColor(int x1, int x2, int y, int width, int color, int pattern) override;
    void VLineColor(int x, int y1, int y2, int width, int color, int pattern) override;
    void FillBoxColor(int x1, int x2, int y1, int y2, int color, int pattern) override;

    // The stored index, 0 outside.
    int GetPixel(int x, int y) { return TestPixel(x, y); }
};
