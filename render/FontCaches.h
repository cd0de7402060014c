#pragma once
// The terminal's own fixed-cell fonts for the editors, each kind with a
// process-wide cache that the application object owns:
// - CFontCache of CCachedFont: the terminal font files (".fnt") of the
//   terminal fonts folder, registered with the system and looked up by face
//   name; the models ask it for the font of a character set.
// - CTextFontCache of CTextFont: glyph strips (one monochrome bitmap
//   holding every character of a font side by side, a 0 bit ink) drawn cell
//   by cell with stretching; the text-block views draw their character grid
//   with them.
// Fonts are made once per face name, or per strip key, zoom and spacing,
// and kept for the whole run. User-interface thread only.

#include "platform/base/Collections.h"
#include "platform/base/CString.h"
#include "platform/ui/Gdi.h"

class CCachedFont : public CObject {
public:
    // Registers the file as a font resource and creates the font of that
    // face and character set (default size, weight and pitch).
    CCachedFont(const char* path, const char* faceName, int charset);
    ~CCachedFont() override;
    CCachedFont(const CCachedFont&) = delete;
    CCachedFont& operator=(const CCachedFont&) = delete;

    CString m_faceName;
    CString m_path;
    CFont m_font;

private:
    bool m_registered = false;
};

class CFontCache : public CObList {
public:
    CFontCache() : CObList(10) {}
    ~CFontCache() override;
    CFontCache(const CFontCache&) = delete;
    CFontCache& operator=(const CFontCache&) = delete;

    // The font of the first entry whose face name is exactly this one;
    // otherwise a new entry from the file of the terminal fonts folder.
    // When the system does not draw the new font in its own face (the file
    // is missing or unreadable) the user is told "Could not load font" ...
    // "from font file"; the entry stays either way.
    CFont* GetFont(const char* fileName, const char* faceName, int charset);
};

// The terminal fonts folder: the "Dir" value of the machine-wide key
// "Software\<maker>\Shared Files\Terminal Fonts", else the program's own
// folder.
CString GetTerminalFontsFolder();

class CTextFont : public CObject {
public:
    // The strip of the bitmap resource `resourceId`; a resource that cannot
    // be loaded leaves a font that draws nothing.
    CTextFont(int height, int width, int spacingX, int spacingY, int first, int last, int resourceId, int zoom = 1);
    ~CTextFont() override;
    CTextFont(const CTextFont&) = delete;
    CTextFont& operator=(const CTextFont&) = delete;

    // One character (taken as an unsigned byte) stretched to zoom x width x
    // scale by zoom x height x scale pixels at (x, y): ink in the text
    // colour, the rest of the cell in the background colour.
    void DrawChar(CDC* dc, int x, int y, int code, COLORREF text, COLORREF back, int scale);
    // `length` characters, each (width + spacing x) x zoom x scale pixels
    // right of the one before.
    void DrawString(CDC* dc, int x, int y, const char* string, int length, COLORREF text, COLORREF back, int scale);

    bool HasStrip() const { return m_hasStrip; }

    int m_height;
    int m_width;
    int m_spacingX;
    int m_spacingY;
    int m_first;
    int m_last;
    int m_zoom;
    CBitmap m_strip;
    CDC m_dc;
    int m_key;

private:
    bool m_hasStrip = false;
};

class CTextFontCache : public CObList {
public:
    CTextFontCache() : CObList(10) {}
    ~CTextFontCache() override;
    CTextFontCache(const CTextFontCache&) = delete;
    CTextFontCache& operator=(const CTextFontCache&) = delete;

    // The first entry of that key and zoom whose spacings (multiplied by
    // the zoom) are these; otherwise a new one. Null when it cannot be made.
    CTextFont* GetFont(int height, int width, int spacingX, int spacingY, int first, int last, int key, int zoom);
    // 1 when an entry of that key exists.
    int HasFont(int key) const;
};

// ----- the glyph strips, the program's bitmap font resources
// The strip of a font resource as a monochrome bitmap (cell width x 256 by
// the cell height, character c at x = cell width x c, a 0 bit ink); false
// for a key that is no font resource.
bool LoadTextFontStrip(int key, CBitmap& strip);
// The cell of a font resource; false for a key that is none.
bool GetTextFontStripCell(int key, int& width, int& height);
