// The font caches: one entry per face name or per strip key, zoom and
// spacing; the strips' cells drawn where the spacing and zoom put them; a
// terminal font file registered once per face and a missing one reported.

#include "render/FontCaches.h"

#include "platform/base/MessageBox.h"
#include "platform/base/Registry.h"
#include "terminals/ModelClasses.h"
#include "terminals/Terminal.h"
#include "terminals/TerminalRendering.h"
#include "tests/support/ScratchFolder.h"
#include "tools/fonts/FntWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

// A white bitmap of w x h pixels in a memory DC.
struct FontCachesTestCanvas {
    CBitmap bitmap;
    CDC dc;
    FontCachesTestCanvas(int w, int h)
    {
        bitmap.CreateCompatibleBitmap(nullptr, w, h);
        dc.CreateCompatibleDC(nullptr);
        dc.SelectObject(&bitmap);
        dc.FillSolidRect(CRect(0, 0, w, h), RGB(255, 255, 255));
    }
    bool Ink(int x, int y) { return dc.GetPixel(x, y) == RGB(0, 0, 0); }
};

TEST(FontCaches, TextFontEntriesByKeyZoomAndSpacing)
{
    CTextFontCache cache;
    CTextFont* a = cache.GetFont(8, 6, 0, 0, 0, 255, 445, 1);
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->HasStrip());
    // Height, width, first and last take no part in the match.
    EXPECT_EQ(cache.GetFont(8, 8, 0, 0, 32, 127, 445, 1), a);
    CTextFont* spaced = cache.GetFont(8, 6, 1, 0, 0, 255, 445, 1);
    EXPECT_NE(spaced, a);
    CTextFont* zoomed = cache.GetFont(8, 6, 0, 0, 0, 255, 445, 2);
    EXPECT_NE(zoomed, a);
    EXPECT_EQ(zoomed->m_zoom, 2);
    EXPECT_EQ(cache.GetCount(), 3);
    EXPECT_EQ(cache.HasFont(445), 1);
    EXPECT_EQ(cache.HasFont(440), 0);

    // A key that is no strip resource makes a font that draws nothing.
    CTextFont* none = cache.GetFont(8, 8, 0, 0, 0, 255, 9999, 1);
    ASSERT_NE(none, nullptr);
    EXPECT_FALSE(none->HasStrip());
    FontCachesTestCanvas canvas(40, 20);
    none->DrawString(&canvas.dc, 0, 0, "\xDB\xDB", 2, RGB(0, 0, 0), RGB(255, 255, 255), 1);
    for (int x = 0; x < 40; ++x)
        EXPECT_FALSE(canvas.Ink(x, 4)) << x;
}

TEST(FontCaches, DrawStringAdvancesByWidthPlusSpacingTimesZoomAndScale)
{
    CTextFontCache cache;
    // Code page 437's full block, 8 pixels wide, spacing 1, zoom 2.
    CTextFont* font = cache.GetFont(8, 8, 1, 0, 0, 255, 440, 2);
    ASSERT_NE(font, nullptr);
    FontCachesTestCanvas canvas(80, 20);
    font->DrawString(&canvas.dc, 4, 2, "\xDB\xDB\xDB", 3, RGB(0, 0, 0), RGB(255, 255, 255), 1);
    // Cells of 16 pixels at x, x + 18, x + 36; the spacing is not drawn.
    std::vector<int> starts;
    for (int x = 0; x < 80; ++x)
        if (canvas.Ink(x, 8) && (x == 0 || !canvas.Ink(x - 1, 8)))
            starts.push_back(x);
    EXPECT_EQ(starts, (std::vector<int>{4, 22, 40}));
    EXPECT_TRUE(canvas.Ink(19, 8));
    EXPECT_FALSE(canvas.Ink(20, 8));
    EXPECT_TRUE(canvas.Ink(4, 2 + 15));
    EXPECT_FALSE(canvas.Ink(4, 2 + 16));

    // Ink in the text colour, the rest of the cell in the background.
    FontCachesTestCanvas letter(20, 20);
    cache.GetFont(8, 6, 0, 0, 0, 255, 446, 1)->DrawChar(&letter.dc, 0, 0, 'I', RGB(200, 0, 0), RGB(0, 0, 200), 2);
    int ink = 0, paper = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 12; ++x) {
            const COLORREF c = letter.dc.GetPixel(x, y);
            ink += c == RGB(200, 0, 0);
            paper += c == RGB(0, 0, 200);
        }
    EXPECT_GT(ink, 0);
    EXPECT_EQ(ink + paper, 12 * 16);
    EXPECT_EQ(letter.dc.GetPixel(12, 0), RGB(255, 255, 255));
}

TEST(FontCaches, NationalStripsHoldTheirOwnSets)
{
    // Hebrew alef (code page 862's 0x80) and katakana A (0xB1) have ink
    // where the 850 strips of the same cell have other letters.
    CTextFontCache cache;
    auto glyph = [&](int key, int code) {
        FontCachesTestCanvas canvas(6, 8);
        cache.GetFont(8, 6, 0, 0, 0, 255, key, 1)
            ->DrawChar(&canvas.dc, 0, 0, code, RGB(0, 0, 0), RGB(255, 255, 255), 1);
        std::string bits;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 6; ++x)
                bits += canvas.Ink(x, y) ? '#' : '.';
        return bits;
    };
    const std::string blank(48, '.');
    EXPECT_NE(glyph(522, 0x80), blank);
    EXPECT_NE(glyph(522, 0x80), glyph(453, 0x80));
    EXPECT_NE(glyph(645, 0xB1), blank);
    EXPECT_NE(glyph(645, 0xB1), glyph(453, 0xB1));
    // Below 0xA1 the katakana strip is the 850 one.
    EXPECT_EQ(glyph(645, 0x81), glyph(453, 0x81));
}

// The terminal fonts folder in the machine-wide settings, for the test.
struct FontCachesFolder {
    ScratchFolder folder{"font-caches"};
    CRegKey key;
    FontCachesFolder()
    {
        EXPECT_TRUE(key.Create(HKEY_LOCAL_MACHINE, "Software\\Ostrels\\Shared Files\\Terminal Fonts"));
        key.SetStringValue("Dir", folder.Path("").c_str());
    }
    ~FontCachesFolder() { key.DeleteValue("Dir"); }
    void WriteFont(const char* name, const char* face, int charset = 255,
                   const std::function<void(FntFont&)>& change = nullptr)
    {
        FntFont f;
        f.face = face;
        f.charset = charset;
        f.glyphs.assign(256 * 8, 0x38);
        if (change)
            change(f);
        const std::vector<uint8_t> bytes = WriteFnt(f);
        ScratchFolder::Spit(folder.Path(name), std::string(bytes.begin(), bytes.end()));
    }
};

TEST(FontCaches, OneEntryAndRegistrationPerFaceName)
{
    FontCachesFolder fonts;
    fonts.WriteFont("6x8_850.fnt", "Ostrel Terminal 6x8_850");
    std::vector<std::string> messages;
    MessageBoxHandler previous = SetMessageBoxHandler([&](const MessageBoxRequest& r) {
        messages.push_back(r.text.c_str());
        return IDOK;
    });
    const std::string path = fonts.folder.Path("6x8_850.fnt");
    {
        CFontCache cache;
        CFont* font = cache.GetFont("6x8_850.fnt", "Ostrel Terminal 6x8_850", 255);
        ASSERT_NE(font, nullptr);
        EXPECT_EQ(cache.GetFont("6x8_850.fnt", "Ostrel Terminal 6x8_850", 255), font);
        EXPECT_EQ(cache.GetCount(), 1);
        EXPECT_EQ(GetFontResourceUsers(path.c_str()), 1);
        LOGFONT lf;
        ASSERT_TRUE(font->GetLogFont(&lf));
        EXPECT_STREQ(lf.lfFaceName, "Ostrel Terminal 6x8_850");
        EXPECT_EQ(lf.lfCharSet, 255);
        EXPECT_EQ(lf.lfHeight, 0);
        EXPECT_TRUE(messages.empty()) << messages.front();

        // Face names compare exactly: another case is another entry.
        CFont* other = cache.GetFont("6x8_850.fnt", "OSTREL TERMINAL 6x8_850", 255);
        EXPECT_NE(other, font);
        EXPECT_EQ(cache.GetCount(), 2);
        EXPECT_EQ(GetFontResourceUsers(path.c_str()), 2);
    }
    // The cache's end withdraws its registrations.
    EXPECT_EQ(GetFontResourceUsers(path.c_str()), 0);
    SetMessageBoxHandler(previous);
}

// A face asked at its cell size draws its own glyphs: 6-pixel advances and
// only ink or paper, the ink where the file's glyphs put it (columns 2 to 4
// of each cell), whatever character set the file names; a byte above 127
// draws its own glyph (byte 0x84: a full top row).
TEST(FontCaches, ATerminalFaceDrawsTheFilesGlyphsAtTheCellWidth)
{
    FontCachesFolder fonts;
    fonts.WriteFont("6x8_852.fnt", "Ostrel Terminal 6x8_852", 238, [](FntFont& f) {
        std::fill_n(f.glyphs.begin() + 0x84 * 8, 8, uint8_t(0));
        f.glyphs[0x84 * 8] = 0xFC;
    });
    CFontCache cache;
    ASSERT_NE(cache.GetFont("6x8_852.fnt", "Ostrel Terminal 6x8_852", 238), nullptr);
    LOGFONT lf;
    lf.lfHeight = -8;
    lf.lfCharSet = 238;
    std::strcpy(lf.lfFaceName, "Ostrel Terminal 6x8_852");
    CFont font;
    ASSERT_TRUE(font.CreateFontIndirect(&lf));
    FontCachesTestCanvas canvas(24, 10);
    canvas.dc.SelectObject(&font);
    EXPECT_EQ(canvas.dc.GetTextExtent("HHH\x84").cx, 24);
    canvas.dc.SetBkMode(TRANSPARENT);
    canvas.dc.SetTextColor(RGB(0, 0, 0));
    canvas.dc.TextOut(0, 0, "HHH\x84");
    std::string rows;
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 24; ++x) {
            const COLORREF c = canvas.dc.GetPixel(x, y);
            rows += c == RGB(0, 0, 0) ? '#' : c == RGB(255, 255, 255) ? '.' : '+';
        }
        rows += '\n';
    }
    std::string expected = "..###...###...###.######\n";
    for (int y = 1; y < 10; ++y)
        expected += y < 8 ? "..###...###...###.......\n" : std::string(24, '.') + '\n';
    EXPECT_EQ(rows, expected);
}

TEST(FontCaches, AFontFileThatIsMissingOrHoldsAnotherFaceIsReported)
{
    FontCachesFolder fonts;
    fonts.WriteFont("K100_850.fnt", "Some Other Face");
    std::vector<std::string> messages;
    MessageBoxHandler previous = SetMessageBoxHandler([&](const MessageBoxRequest& r) {
        messages.push_back(r.text.c_str());
        return IDOK;
    });
    CFontCache cache;
    const std::string missing = fonts.folder.Path("K200_HEBREW.fnt");
    EXPECT_NE(cache.GetFont("K200_HEBREW.fnt", "Ostrel Terminal K200_Hebrew", 177), nullptr);
    EXPECT_NE(cache.GetFont("K100_850.fnt", "Ostrel Terminal K100_850", 255), nullptr);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0], "Could not load font Ostrel Terminal K200_Hebrew from font file " + missing);
    EXPECT_EQ(messages[1],
              "Could not load font Ostrel Terminal K100_850 from font file " + fonts.folder.Path("K100_850.fnt"));
    // The entries stay: no second message.
    cache.GetFont("K200_HEBREW.fnt", "Ostrel Terminal K200_Hebrew", 177);
    EXPECT_EQ(cache.GetCount(), 2);
    EXPECT_EQ(messages.size(), 2u);
    SetMessageBoxHandler(previous);
}

// The models' font requests answered from a real font cache, each file
// named kept.
struct FontCachesModelFonts : TerminalRendering {
    CFontCache fonts;
    std::set<std::string> files;
    CTextFont* GetTextFont(int, int, int, int, int, int, int, int) override { return nullptr; }
    int HasTextFont(int) override { return 0; }
    CFont* GetFont(const char* fileName, const char* faceName, int charset) override
    {
        files.insert(fileName);
        return fonts.GetFont(fileName, faceName, charset);
    }
    TerminalPainter* GetTerminalPainter(const char*, TerminalPainterFactory, Terminal*) override { return nullptr; }
    int ReleaseTerminalPainter(TerminalPainter*) override { return 0; }
};

TEST(FontCaches, EveryFontFileAModelNamesIsWrittenBesideTheProgramAndLoads)
{
    // The build writes the font files into the program's folder, beside
    // the test programs' one.
    std::error_code ec;
    const std::filesystem::path programs =
        std::filesystem::read_symlink("/proc/self/exe", ec).parent_path().parent_path() / "app";
    ASSERT_FALSE(ec);
    CRegKey key;
    ASSERT_TRUE(key.Create(HKEY_LOCAL_MACHINE, "Software\\Ostrels\\Shared Files\\Terminal Fonts"));
    key.SetStringValue("Dir", programs.string().c_str());
    std::vector<std::string> messages;
    MessageBoxHandler previous = SetMessageBoxHandler([&](const MessageBoxRequest& r) {
        messages.push_back(r.text.c_str());
        return IDOK;
    });
    {
        FontCachesModelFonts rendering;
        SetTerminalRendering(&rendering);
        size_t count = 0;
        const ModelClassEntry* classes = GetBuiltInModelClasses(count);
        for (size_t i = 0; i < count; ++i)
            if (std::unique_ptr<Terminal> model = classes[i].create())
                for (int charset = 0; charset <= 12; ++charset)
                    model->GetFixedFont(charset);
        SetTerminalRendering(nullptr);
        // The 6 x 8 fonts of the code pages, the small terminals' and the
        // text terminals' own.
        EXPECT_GE(rendering.files.size(), 11u);
        EXPECT_TRUE(rendering.files.count("V50MV_6X8_INT.fnt"));
        EXPECT_TRUE(rendering.files.count("K200_HEBREW.fnt"));
    }
    key.DeleteValue("Dir");
    SetMessageBoxHandler(previous);
    EXPECT_TRUE(messages.empty()) << messages.front();
}

TEST(FontCaches, TheFntWriterRefusesWhatTheLayoutCannotHold)
{
    FntFont f;
    f.face = "Face";
    f.glyphs.assign(256 * 8, 0);
    EXPECT_FALSE(WriteFnt(f).empty());
    FntFont wide = f;
    wide.width = 9;
    FntFont missingGlyphs = f;
    missingGlyphs.glyphs.resize(10);
    FntFont longFace = f;
    longFace.face = std::string(32, 'x');
    FntFont noFace = f;
    noFace.face.clear();
    for (const FntFont* bad : {&wide, &missingGlyphs, &longFace, &noFace})
        EXPECT_TRUE(WriteFnt(*bad).empty());
}

} // namespace
