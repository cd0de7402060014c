/*
 * Supplies cached fonts of two kinds: system fonts registered from font files, and monochrome
 * glyph strips painted in memory from the glyph tables. Both caches are lists that own their
 * entries: GetFont searches from the head and appends a new entry on a miss, and the destructor
 * deletes the rest, so a returned pointer must not outlive its cache. A text font has
 * LoadTextFontStrip build its strip, keeps that selected in a memory DC of its own and stretches
 * single cells out of it when drawing. Nothing here takes a lock.
 */
#include "render/FontCaches.h"

#include "docmodel/EditionTexts.h"
#include "platform/base/MessageBox.h"
#include "platform/base/Registry.h"
#include "platform/base/ResourceStrings.h"
#include "render/FontTables.h"
#include "strings/render.h"

#include <cstdio>
#include <filesystem>
#include <new>
#include <vector>

// ----- the font cache

CCachedFont::CCachedFont(const char* path, const char* faceName, int charset)
    : m_faceName(faceName ? faceName : ""), m_path(path ? path : "")
{
    // The file is registered before the font is created, so that the face can be found by name.
    // The result is remembered because the destructor may only remove a resource that was really
    // added.
    m_registered = AddFontResource(m_path.c_str()) > 0;
    LOGFONT lf;
    lf.lfCharSet = BYTE(charset);
    // A face name too long for the LOGFONT field is cut and still terminated.
    std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", m_faceName.c_str());
    m_font.CreateFontIndirect(&lf);
}

CCachedFont::~CCachedFont()
{
    if (m_registered)
        RemoveFontResource(m_path.c_str());
    m_font.DeleteObject();
}

CFontCache::~CFontCache()
{
    while (!IsEmpty())
        delete RemoveHead();
}

CString GetTerminalFontsFolder()
{
    CRegKey key;
    CString dir;
    const CString path = "Software\\" + GetBrandString(19) + "\\Shared Files\\Terminal Fonts";
    // A missing key, a missing value and an empty value all lead to the program's own folder.
    if (key.Open(HKEY_LOCAL_MACHINE, path.c_str()) && key.QueryStringValue("Dir", dir) && !dir.IsEmpty())
        return dir;
    std::error_code ec;
    // On Linux this link names the running executable. The error_code form reports failure without
    // throwing, and the caller then gets an empty folder.
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? CString() : CString(self.parent_path().string().c_str());
}

CFont* CFontCache::GetFont(const char* fileName, const char* faceName, int charset)
{
    const CString face = faceName ? faceName : "";
    for (POSITION p = GetHeadPosition(); p;) {
        auto* entry = static_cast<CCachedFont*>(GetNext(p));
        // Only the face name is compared, so on a hit the file name and character set of the
        // request have no effect.
        if (entry->m_faceName == face)
            return &entry->m_font;
    }
    CString path = GetTerminalFontsFolder();
    // Avoids a doubled slash when the folder already ends in one.
    if (path.IsEmpty() || path[path.GetLength() - 1] != '/')
        path += "/";
    path += fileName ? fileName : "";
    auto* entry = new CCachedFont(path.c_str(), face.c_str(), charset);
    // The entry joins the list before its face is checked, so a font that failed to load is found
    // next time and the message appears once per face name.
    AddTail(entry);
    if (entry->m_font.GetMatchedFaceName().CompareNoCase(face) != 0)
        AfxMessageBox(LoadResString(IDS_COULD_NOT_LOAD_FONT) + " " + face + " " + LoadResString(IDS_FROM_FONT_FILE) +
                      " " + path);
    return &entry->m_font;
}

// ----- glyph strips

namespace {

// A strip resource: its cell and where its characters 128 to 254 come from
// (a code page's table of the glyph family, or the Hebrew set, or the
// katakana over code page 850).
enum class FontCachesUpper { Page, Hebrew, Katakana };
struct FontCachesStrip {
    // The page is an index into the glyph tables, not a code page number: 1 means 850. In a
    // Katakana strip it still serves the upper characters outside 0xA1 to 0xDF.
    int key, width, height, page;
    FontCachesUpper upper;
};

// Pages in the glyph tables' order: 437, 850, 852, 866, 869.
constexpr FontCachesStrip kFontCachesStrips[] = {
    {440, 8, 8, 0, FontCachesUpper::Page},   {441, 8, 8, 1, FontCachesUpper::Page},
    {442, 8, 8, 2, FontCachesUpper::Page},   {443, 8, 8, 3, FontCachesUpper::Page},
    {544, 8, 8, 4, FontCachesUpper::Page},   {445, 6, 8, 0, FontCachesUpper::Page},
    {446, 6, 8, 1, FontCachesUpper::Page},   {447, 6, 8, 2, FontCachesUpper::Page},
    {448, 6, 8, 3, FontCachesUpper::Page},   {545, 6, 8, 4, FontCachesUpper::Page},
    {449, 6, 8, 3, FontCachesUpper::Page},   {450, 6, 8, 1, FontCachesUpper::Page},
    {451, 6, 8, 1, FontCachesUpper::Page},   {452, 6, 8, 1, FontCachesUpper::Page},
    {453, 6, 8, 1, FontCachesUpper::Page},   {504, 6, 8, 1, FontCachesUpper::Page},
    {522, 6, 8, 1, FontCachesUpper::Hebrew}, {645, 6, 8, 1, FontCachesUpper::Katakana},
};

const FontCachesStrip* fontCachesStripOf(int key)
{
    for (const FontCachesStrip& s : kFontCachesStrips)
        if (s.key == key)
            return &s;
    return nullptr;
}

// The glyph rows of a character (a set bit ink, the leftmost pixel at bit
// width - 1), or null for a blank cell.
const uint8_t* fontCachesGlyph(const FontCachesStrip& s, int c)
{
    const bool wide = s.width == 8;
    if (c >= 32 && c < 128)
        return wide ? kFontTable8x8Base[c - 32] : kFontTable6x8Base[c - 32];
    // The upper tables have 127 rows, for 128 to 254, so 255 must not reach them and stays blank.
    if (c >= 128 && c < 255) {
        if (s.upper == FontCachesUpper::Hebrew)
            return kFontTable6x8Hebrew[c - 128];
        // JIS X 0201 katakana at 0xA1 to 0xDF.
        if (s.upper == FontCachesUpper::Katakana && c >= 0xA1 && c <= 0xDF)
            return kFontTable6x8Katakana[c - 0xA1];
        return wide ? kFontTable8x8Pages[s.page][c - 128] : kFontTable6x8Pages[s.page][c - 128];
    }
    // Arrows exist only in the 8 x 8 family; other control codes are blank cells.
    if (wide && (c == 30 || c == 31))
        return kFontTable8x8Arrows[c - 30];
    return nullptr;
}

} // namespace

bool GetTextFontStripCell(int key, int& width, int& height)
{
    const FontCachesStrip* s = fontCachesStripOf(key);
    if (!s)
        return false;
    width = s->width;
    height = s->height;
    return true;
}

bool LoadTextFontStrip(int key, CBitmap& strip)
{
    const FontCachesStrip* s = fontCachesStripOf(key);
    if (!s)
        return false;
    const int width = s->width * 256;
    // CreateBitmap expects rows padded to 16 bits. Cells 6 wide give 1536 pixels and 192 bytes a
    // row, cells 8 wide give 256 bytes.
    const int stride = (width + 15) / 16 * 2;
    // Every pixel starts as background (1), so blank characters need no work and ink only clears
    // bits.
    std::vector<uint8_t> bits(size_t(stride) * size_t(s->height), 0xFF);
    for (int c = 0; c < 256; ++c) {
        const uint8_t* glyph = fontCachesGlyph(*s, c);
        if (!glyph)
            continue;
        for (int y = 0; y < s->height; ++y)
            for (int x = 0; x < s->width; ++x)
                if (glyph[y] & (1 << (s->width - 1 - x))) {
                    // For character 65 in a 6-wide strip, column 2 is pixel 392, the top bit of
                    // byte 49.
                    const int px = c * s->width + x;
                    bits[size_t(y * stride + px / 8)] &= uint8_t(~(0x80 >> (px % 8)));
                }
    }
    return strip.CreateBitmap(width, s->height, 1, 1, bits.data());
}

// ----- text fonts

CTextFont::CTextFont(int height, int width, int spacingX, int spacingY, int first, int last, int resourceId, int zoom)
    : m_height(height), m_width(width), m_spacingX(spacingX), m_spacingY(spacingY), m_first(first), m_last(last),
      m_zoom(zoom), m_key(resourceId)
{
    // Without a strip the flag stays false and DrawChar paints nothing.
    if (LoadTextFontStrip(resourceId, m_strip)) {
        m_dc.CreateCompatibleDC(nullptr);
        m_dc.SelectObject(&m_strip);
        m_hasStrip = true;
    }
}

CTextFont::~CTextFont()
{
    // The strip must leave the DC first, since GDI does not delete a bitmap that is still
    // selected.
    m_dc.SelectObject(static_cast<CBitmap*>(nullptr));
    m_strip.DeleteObject();
}

void CTextFont::DrawChar(CDC* dc, int x, int y, int code, COLORREF text, COLORREF back, int scale)
{
    if (!dc)
        return;
    // Copying from a monochrome DC turns 0 bits into the text colour and 1 bits into the
    // background colour, so both must be set on the target before the stretch.
    dc->SetBkColor(back);
    dc->SetTextColor(text);
    const int c = code & 0xFF;
    if (!m_hasStrip || c < m_first || c > m_last || m_width <= 0 || m_height <= 0)
        return;
    dc->StretchBlt(x, y, m_zoom * m_width * scale, m_zoom * m_height * scale, &m_dc, m_width * (c - m_first), 0,
                   m_width, m_height, SRCCOPY);
}

void CTextFont::DrawString(CDC* dc, int x, int y, const char* string, int length, COLORREF text, COLORREF back,
                           int scale)
{
    if (!dc || !string)
        return;
    dc->SetBkColor(back);
    dc->SetTextColor(text);
    for (int i = 0; i < length; ++i) {
        DrawChar(dc, x, y, static_cast<unsigned char>(string[i]), text, back, scale);
        // Width 6 with spacing 1, zoom 2 and scale 1 advances 14 pixels. DrawChar paints the cell
        // alone, so the spacing between characters is left as it was.
        x += (m_width + m_spacingX) * m_zoom * scale;
    }
}

CTextFontCache::~CTextFontCache()
{
    while (!IsEmpty())
        delete RemoveHead();
}

CTextFont* CTextFontCache::GetFont(int height, int width, int spacingX, int spacingY, int first, int last, int key,
                                   int zoom)
{
    for (POSITION p = GetHeadPosition(); p;) {
        auto* font = static_cast<CTextFont*>(GetNext(p));
        // Height, width and character range are not compared; a request that differs only in those
        // gets the existing font.
        if (font->m_key == key && font->m_zoom == zoom && font->m_spacingX * font->m_zoom == spacingX * zoom &&
            font->m_spacingY * font->m_zoom == spacingY * zoom)
            return font;
    }
    // Failed allocation gives null here, which is returned without being added to the list.
    auto* font = new (std::nothrow) CTextFont(height, width, spacingX, spacingY, first, last, key, zoom);
    if (font)
        AddTail(font);
    return font;
}

int CTextFontCache::HasFont(int key) const
{
    // Zoom and spacing do not matter for this test.
    for (POSITION p = GetHeadPosition(); p;)
        if (static_cast<CTextFont*>(GetNext(p))->m_key == key)
            return 1;
    return 0;
}
