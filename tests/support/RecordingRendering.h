/*
 * Notes each request for a font or painter in a list and hands back inert results, so a test can
 * check what was asked for without real drawing. Font requests get null, while painter requests
 * get one fixed marker pointer that the release call recognises and counts.
 */
#pragma once
// A terminal rendering that records what the models ask of it: text fonts,
// terminal fonts and front-panel painters. Installed by the test with
// SetTerminalRendering.

#include "terminals/TerminalRendering.h"

#include <string>
#include <vector>

class RecordingRendering : public TerminalRendering {
public:
    struct TextFontRequest {
        int metrics[6];
        int key;
        int zoom;
    };
    struct FontRequest {
        std::string file, face;
        int charset;
    };
    std::vector<TextFontRequest> textFonts;
    std::vector<FontRequest> fonts;
    std::vector<std::string> painters;
    int released = 0;
    // Just a non-null address to compare with; no painter lives there, so it must not be
    // dereferenced.
    TerminalPainter* painter = reinterpret_cast<TerminalPainter*>(&released);

    CTextFont* GetTextFont(int h, int w, int sx, int sy, int first, int last, int key, int zoom) override
    {
        textFonts.push_back({{h, w, sx, sy, first, last}, key, zoom});
        return nullptr;
    }
    int HasTextFont(int key) override { return key == 441; }
    CFont* GetFont(const char* file, const char* face, int charset) override
    {
        fonts.push_back({file, face, charset});
        return nullptr;
    }
    TerminalPainter* GetTerminalPainter(const char* name, TerminalPainterFactory, Terminal*) override
    {
        painters.push_back(name);
        return painter;
    }
    int ReleaseTerminalPainter(TerminalPainter* p) override
    {
        // Another pointer leaves the count alone but still answers 1.
        released += p == painter;
        return 1;
    }
};
