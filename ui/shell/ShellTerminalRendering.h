#pragma once
// What the terminal models ask of the rendering, answered from the
// application's font caches: the glyph strips of their character sets and
// their terminal font files; and their front-panel painters, shared through
// the painter cache.

#include "terminals/TerminalRendering.h"

class CFontCache;
class CTextFontCache;

class ShellTerminalRendering : public TerminalRendering {
public:
    ShellTerminalRendering(CTextFontCache& textFonts, CFontCache& fonts) : m_textFonts(textFonts), m_fonts(fonts) {}

    CTextFont* GetTextFont(int height, int width, int spacingX, int spacingY, int first, int last, int key,
                           int zoom) override;
    int HasTextFont(int key) override;
    CFont* GetFont(const char* fileName, const char* faceName, int charset) override;
    TerminalPainter* GetTerminalPainter(const char* name, TerminalPainterFactory factory, Terminal* terminal) override;
    int ReleaseTerminalPainter(TerminalPainter* painter) override;

private:
    CTextFontCache& m_textFonts;
    CFontCache& m_fonts;
};
