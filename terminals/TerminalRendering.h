#pragma once
// What a terminal model asks of the rendering: the fonts of its character
// sets from the application's two font caches, and its front-panel painter
// from the painter cache. The rendering installs its implementation at
// start-up; without one the models get no fonts and no painter.

class CFont;
class CTextFont;
class Terminal;
class TerminalPainter;

using TerminalPainterFactory = TerminalPainter* (*)(Terminal* terminal);

class TerminalRendering {
public:
    virtual ~TerminalRendering() = default;

    // The glyph strip of a bitmap font resource (the text-font cache).
    virtual CTextFont* GetTextFont(int height, int width, int spacingX, int spacingY, int first, int last, int key,
                                   int zoom) = 0;
    // 1 when the text-font cache already holds a strip with that key.
    virtual int HasTextFont(int key) = 0;
    // A raster terminal font file of the terminal fonts folder (the font cache).
    virtual CFont* GetFont(const char* fileName, const char* faceName, int charset) = 0;

    // The shared painter of that name, created with the factory on first use;
    // each call counts one more user.
    virtual TerminalPainter* GetTerminalPainter(const char* name, TerminalPainterFactory factory,
                                                Terminal* terminal) = 0;
    // One user less; 1 when the painter was known.
    virtual int ReleaseTerminalPainter(TerminalPainter* painter) = 0;
};

// The installed rendering, or null. The caller keeps ownership.
void SetTerminalRendering(TerminalRendering* rendering);
TerminalRendering* GetTerminalRendering();
