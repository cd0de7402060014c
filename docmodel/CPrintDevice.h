#pragma once
// What the documentation formatter draws on: a printer, a PDF file, the
// print preview, or a device of fixed metrics that draws nothing. The
// formatter lays out in the device's own units; the device creates fonts
// by face, cell height and weight, measures text in the selected font and
// draws text, lines, white areas and bitmaps.

#include "platform/base/CodePage.h"

#include <string_view>

class CDC;
class Dib;

struct CPrintFontMetrics {
    int height = 0;          // cell height
    int externalLeading = 0; // space between lines the font asks for
    int aveCharWidth = 0;
};

class CPrintDevice {
public:
    virtual ~CPrintDevice() = default;

    // The device copies bitmaps (bit-block transfer); a device that cannot
    // also gets its lines made of characters.
    virtual int CanBitBlt() const = 0;
    virtual int GetPixelsPerInchX() const = 0;
    virtual int GetPixelsPerInchY() const = 0;

    // Creates a font and answers its number (0 and up) and its metrics on
    // this device; -1 when it cannot.
    virtual int CreateFont(const char* face, int cellHeight, int weight, CPrintFontMetrics& metrics) = 0;
    virtual void DeleteFont(int font) = 0;
    // Selects a font (-1: the device's own) and answers the one selected
    // before.
    virtual int SelectFont(int font) = 0;
    // The width of the first length characters in the selected font.
    virtual int GetTextExtent(const char* text, int length) = 0;

    // Text with its top-left corner at (x, y) in the selected font,
    // transparent background.
    virtual void TextOut(int x, int y, const char* text) = 0;
    // The same for a 16-bit text (of a language of Unicode texts); a
    // device without 16-bit output takes it in the ANSI code page.
    virtual int GetTextExtentW(const char16_t* text, int length)
    {
        const CString narrow = ansiOf(text, length);
        return GetTextExtent(narrow.c_str(), narrow.GetLength());
    }
    virtual void TextOutW(int x, int y, const char16_t* text, int length)
    {
        TextOut(x, y, ansiOf(text, length).c_str());
    }
    // A straight line from (x1, y1) to (x2, y2) in black, width device
    // units wide (1: the thin pen).
    virtual void Line(int x1, int y1, int x2, int y2, int width) = 0;
    // Paints a rectangle (x, y, width, height) white.
    virtual void FillWhite(int x, int y, int width, int height) = 0;
    // Stretches the inclusive source rectangle of a bitmap over the
    // inclusive destination rectangle, with the bitmap's own colours.
    virtual void PaintDib(int left, int top, int right, int bottom, const Dib& dib, int srcLeft, int srcTop,
                          int srcRight, int srcBottom) = 0;
    // The device context behind the device, for drawings of their own (the
    // front panel's strip sheet), and how far down the device moves what it
    // draws; null for a device without one.
    virtual CDC* GetDrawingDC(int& offsetY)
    {
        offsetY = 0;
        return nullptr;
    }

private:
    static CString ansiOf(const char16_t* text, int length)
    {
        return WideToMultiByte(GetAnsiCodePage(), std::u16string_view(text ? text : u"", text ? size_t(length) : 0));
    }
};
