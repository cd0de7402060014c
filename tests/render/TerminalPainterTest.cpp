/*
 * Exercises the terminal front panel painters: their key, LED and strip regions, the choice and
 * painting of their pictures, strip printing, the painter cache, tips and double clicks. One table
 * of expected values drives the tests that build every listed design, while a small hand-made
 * painter supplies round numbers for the geometry. A recording model registers itself as the panel
 * model, answers the painter's lookups from maps and logs each editor that would open. Regions
 * count from the display's top left corner, so negative coordinates lie left of or above it; strip
 * labels are in millimetres. The fixture resets process state after each test.
 */
#include "render/TerminalPainter.h"

#include "docmodel/CPrintFormatter.h"
#include "platform/base/MessageBox.h"
#include "platform/base/ProcessState.h"
#include "platform/ui/Gdi.h"
#include "render/DibUtilities.h"
#include "render/PanelPainters.h"
#include "tests/support/FakeRenderModel.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace {

// One design and the values its painter must report. create returns an object that the caller
// owns, so the tests wrap it in a unique_ptr at once.
struct TerminalPainterTestRow {
    const char* name;
    TerminalPainter* (*create)(Terminal*);
    int keys, leds, strips, frames;
    // The order is left, top, right, bottom, as in a rectangle. Swapping two entries still
    // compiles and shows up only as a failed comparison.
    double margins[4];
    // Expected from GetLayoutFlag; it is 0 for K900 and K900_VT and 1 for the other rows.
    int layoutFlag;
};

// Both the first and the last test walk this table, so a new design added here is also checked for
// its picture and saved. A row whose left margin is 0, as Kkey16 has, tells the last test to
// expect no display window in the picture.
const TerminalPainterTestRow kTerminalPainterTestRows[] = {
    {"K150", &TerminalPainter_K150::Create, 6, 0, 6, 1, {43.3, 25, 45, 30}, 1},
    {"K900", &TerminalPainter_K900::Create, 22, 20, 20, 2, {145, 156, 138, 160}, 0},
    {"K910", &TerminalPainter_K910::Create, 0, 0, 0, 0, {106, 118, 101, 150}, 1},
    {"K100", &TerminalPainter_K100::Create, 4, 0, 0, 0, {43, 30, 45, 44}, 1},
    {"K600", &TerminalPainter_K600::Create, 16, 16, 16, 2, {88, 75, 62, 98}, 1},
    {"K710", &TerminalPainter_K710::Create, 8, 8, 8, 1, {125, 115, 91, 130}, 1},
    {"K300", &TerminalPainter_K300::Create, 8, 16, 16, 2, {83, 80, 75, 76}, 1},
    {"K900_VT", &TerminalPainter_K900_VT::Create, 22, 20, 48, 8, {135, 134, 140, 500}, 0},
    {"K610", &TerminalPainter_K610::Create, 0, 0, 0, 0, {125, 95, 95, 60}, 1},
    {"K610Portrait", &TerminalPainter_K610Portrait::Create, 0, 0, 0, 0, {98, 125, 55, 95}, 1},
    {"K700", &TerminalPainter_K700::Create, 16, 14, 14, 2, {128, 126, 118, 135}, 1},
    {"K200", &TerminalPainter_K200::Create, 5, 5, 5, 1, {62, 47, 56, 62}, 1},
    {"TALVEN20", &TerminalPainter_TALVEN20::Create, 5, 5, 5, 1, {58, 39, 59, 63}, 1},
    {"K910WEMO", &TerminalPainter_K910WEMO::Create, 15, 0, 0, 0, {174, 117, 155, 105}, 1},
    {"TALVEN30", &TerminalPainter_TALVEN30::Create, 8, 16, 16, 2, {81, 77, 65, 77}, 1},
    {"K600T", &TerminalPainter_K600T::Create, 24, 16, 16, 2, {91, 75, 62, 160}, 1},
    {"K50", &TerminalPainter_K50::Create, 4, 0, 0, 0, {30, 30, 25, 44}, 1},
    {"Kkey16", &TerminalPainter_Kkey16::Create, 16, 16, 16, 2, {0, 0, 0, 0}, 1},
};

// A painter of hand-made regions and pictures.
class TerminalPainterTestPainter : public TerminalPainter {
public:
    // A virtual call in a constructor goes no further than the class being built, so this runs the
    // BuildLayout below. A class derived from this one would not get its own override called from
    // here.
    TerminalPainterTestPainter() { BuildLayout(); }
    // With a left margin of 10 and a top margin of 5, the display's corner (0, 0) falls on pixel
    // (10, 5) of the 1x picture. The painting tests take their probe points from this.
    double GetMarginLeft() override { return 10; }
    double GetMarginTop() override { return 5; }
    double GetMarginRight() override { return 10; }
    double GetMarginBottom() override { return 5; }
    // The LED lies wholly inside the key, which lets the tip test see which of the two wins. The
    // strip stands apart from both and names that same LED 7 and key 1.
    void BuildLayout() override
    {
        AddKey(1, PanelRect(0, 0, 9, 9));
        AddLed(7, PanelRect(5, 5, 6, 6));
        AddStrip(3, PanelRect(20, 0, 29, 9), 7, 1)->m_labelRect.Set(0, 0, 10, 5);
    }
    // Makes a picture of a single palette index. RGBQUAD lists blue first, so index 1 is red and
    // index 2 is green. The size is given in the picture's own pixels, not in 1x units: level 2 of
    // a 4 x 4 picture is passed as 8 x 8.
    void Picture(int level, int width, int height, int color)
    {
        Dib dib = CreateDib(width, height, 8);
        dib.SetColor(1, RGBQUAD{0, 0, 255, 0});
        dib.SetColor(2, RGBQUAD{0, 255, 0, 0});
        FillDib(dib, color);
        SetBitmap(level, std::move(dib), width, height);
    }
};

// What the painter asks of the project and which editors it opens.
class TerminalPainterTestModel : public PanelModel {
public:
    // The model is installed for the whole process, so it must outlive each painter call that asks
    // it something, and two must not be alive together: the first to be destroyed would leave none
    // installed.
    TerminalPainterTestModel() { SetPanelModel(this); }
    ~TerminalPainterTestModel() override { SetPanelModel(nullptr); }

    // The lookups hand out addresses of the values in these maps. A std::map does not move its
    // elements on insertion, so such an address stays good as the key's identity until that
    // element is erased.
    std::map<int, KeyText> globalKeys, localKeys;
    std::map<int, std::string> leds;
    std::map<int, StripLabel> strips;
    // The function keys the model reports as its global range: first is the lowest number and
    // count how many follow from it, so 1 and 8 mean keys 1 to 8.
    int first = 1, count = 8;
    // The reply AskStripOrKey gives. In the double click test 1 picks the local key and 2 the
    // global one.
    int answer = kCancel;
    bool confirm = false;
    // Log of the editors and questions in the order of the calls. It grows until a test clears it.
    std::vector<std::string> opened;

    bool GetStripLabel(DKkey*, int id, StripLabel& label) override
    {
        auto it = strips.find(id);
        if (it == strips.end())
            return false;
        label = it->second;
        return true;
    }
    // The text is written only when the LED is found; otherwise io keeps what the caller put
    // there. The returned address serves as a non-null sign that the LED is in use.
    void* FindLed(DKkey*, int led, CString& io) override
    {
        auto it = leds.find(led);
        if (it == leds.end())
            return nullptr;
        io = it->second.c_str();
        return &it->second;
    }
    void* FindLocalKey(DBlock*, int key) override
    {
        auto it = localKeys.find(key);
        return it == localKeys.end() ? nullptr : &it->second;
    }
    void* FindGlobalKey(int key) override
    {
        auto it = globalKeys.find(key);
        return it == globalKeys.end() ? nullptr : &it->second;
    }
    // The cast holds only for a pointer that FindLocalKey or FindGlobalKey returned, since both
    // give out KeyText objects as void.
    void DescribeKey(void* key, KeyText& text) override { text = *static_cast<KeyText*>(key); }
    void GetFunctionKeySet(int& f, int& c) override
    {
        f = first;
        c = count;
    }
    bool OpenLedView(int row) override { return note("led view " + std::to_string(row)); }
    bool RunLedDialog(DKkey*, int row) override { return note("led dialog " + std::to_string(row)); }
    bool RunFunctionKeyDialog(DBlock*, DKkey* panel, int row) override
    {
        return note(std::string(panel ? "panel" : "block") + " key dialog " + std::to_string(row));
    }
    // Finds the number again by comparing addresses, local keys first, so the log shows which map
    // the painter took its key from. An address from neither map is logged as unknown instead of
    // being followed.
    bool OpenKeyEditor(void* key) override
    {
        for (auto& [n, k] : localKeys)
            if (&k == key)
                return note("local key " + std::to_string(n));
        for (auto& [n, k] : globalKeys)
            if (&k == key)
                return note("global key " + std::to_string(n));
        return note("unknown key");
    }
    bool OpenFunctionKeyView(int row) override { return note("key view " + std::to_string(row)); }
    // The words follow the fixed order local, global, strip, so one expected string shows exactly
    // which choices were offered.
    int AskStripOrKey(bool local, bool global, bool strip) override
    {
        note(std::string("ask") + (local ? " local" : "") + (global ? " global" : "") + (strip ? " strip" : ""));
        return answer;
    }
    // Unlike the other editors, this one can answer false: the result is the confirm flag, and the
    // call is logged either way.
    bool RunTextStripDialog(int id, DKkey*) override
    {
        note("strip dialog " + std::to_string(id));
        return confirm;
    }

private:
    // Always returns true, so that an editor can log itself and report success in one expression.
    bool note(const std::string& what)
    {
        opened.push_back(what);
        return true;
    }
};

class TerminalPainterTest : public ::testing::Test {
protected:
    // Runs after the test's own objects are destroyed, and also when a failed ASSERT has ended the
    // test early.
    void TearDown() override { ResetProcessState(); }
};

TEST_F(TerminalPainterTest, EveryDesignHasItsRegionsMarginsAndLayout)
{
    for (const TerminalPainterTestRow& row : kTerminalPainterTestRows) {
        // Adds the design's name to each failure in this pass; without it a wrong count would not
        // tell which row it belongs to.
        SCOPED_TRACE(row.name);
        std::unique_ptr<TerminalPainter> p(row.create(nullptr));
        EXPECT_EQ(row.keys, int(p->GetKeys().size()));
        EXPECT_EQ(row.leds, int(p->GetLeds().size()));
        EXPECT_EQ(row.strips, int(p->GetStrips().size()));
        EXPECT_EQ(row.frames, int(p->GetStripFrames().size()));
        EXPECT_EQ(row.margins[0], p->GetMarginLeft());
        EXPECT_EQ(row.margins[1], p->GetMarginTop());
        EXPECT_EQ(row.margins[2], p->GetMarginRight());
        EXPECT_EQ(row.margins[3], p->GetMarginBottom());
        EXPECT_EQ(row.layoutFlag, p->GetLayoutFlag());
        EXPECT_EQ(1, p->HasKeyboard());
        // Every picture exists and is as large as the panel around the
        // display at its scale.
        int w = 0, h = 0;
        // The margins are fractional and the size is whole: K150 has 43.3 + 45 = 88.3 across, so
        // its picture must be at least 89 wide, and at least 56 high for 25 + 30.
        ASSERT_EQ(1, p->GetBitmapSize(w, h));
        EXPECT_GT(w, p->GetMarginLeft() + p->GetMarginRight());
        EXPECT_GT(h, p->GetMarginTop() + p->GetMarginBottom());
        for (const auto& frame : p->GetStripFrames())
            EXPECT_TRUE(frame->m_rect == PanelRect());
    }
}

TEST_F(TerminalPainterTest, RegionsFollowTheDesign)
{
    std::unique_ptr<TerminalPainter> k700(TerminalPainter_K700::Create(nullptr));
    // The lower row's first strip labels LED 7 and key 9, printed at
    // (10.2, 12.2)-(27.1, 24.2) mm; the next one 20 mm further right.
    TermObject* s7 = k700->FindStrip(7);
    ASSERT_TRUE(s7);
    EXPECT_TRUE(s7->m_rect == PanelRect(-55, 260, -8, 294));
    EXPECT_TRUE(s7->m_labelRect == PanelRect(10.2, 12.2, 27.1, 24.2));
    EXPECT_EQ(7, s7->m_ledNo);
    EXPECT_EQ(9, s7->m_keyNo);
    EXPECT_DOUBLE_EQ(30.2, k700->FindStrip(8)->m_labelRect.left);
    EXPECT_EQ(s7, k700->FindStripByKey(9));

    // K900's top strips belong to LEDs only: clicking one finds no key.
    std::unique_ptr<TerminalPainter> k900(TerminalPainter_K900::Create(nullptr));
    // A key number of -1 means that the strip has no key. The hit test for strips still finds it
    // by its region, while the one for keys answers 0.
    EXPECT_EQ(-1, k900->FindStrip(3)->m_keyNo);
    EXPECT_EQ(3, k900->HitTestStrip(132 + 10, -40));
    EXPECT_EQ(0, k900->HitTestKey(132 + 10, -40));
    EXPECT_EQ(13, k900->FindStrip(11)->m_keyNo);

    // K150's strips name LEDs that have no region; found by LED anyway.
    std::unique_ptr<TerminalPainter> k150(TerminalPainter_K150::Create(nullptr));
    EXPECT_EQ(0, k150->HitTestLed(-20, 30));
    ASSERT_TRUE(k150->FindStripByLed(4));
    EXPECT_EQ(4, k150->FindStripByLed(4)->m_id);

    // K900_VT's strips 21-48 name keys 23-50, which have no region.
    std::unique_ptr<TerminalPainter> vt(TerminalPainter_K900_VT::Create(nullptr));
    EXPECT_EQ(50, vt->FindStrip(48)->m_keyNo);
    EXPECT_EQ(nullptr, vt->FindStrip(49));
    // The label's left edge may be negative: here it is -23.5 + 21 = -2.5.
    EXPECT_DOUBLE_EQ(-23.5 + 21, vt->FindStrip(7)->m_labelRect.left);

    // The key panel interleaves keys, LEDs and strips but numbers them.
    std::unique_ptr<TerminalPainter> kkey(TerminalPainter_Kkey16::Create(nullptr));
    // The second key in the list is number 9 and the third is number 2, so a position in GetKeys
    // says nothing about the key number. Code that needs a certain key must look at m_id.
    EXPECT_EQ(2, kkey->GetKeys()[2]->m_id);
    EXPECT_EQ(9, kkey->GetKeys()[1]->m_id);
}

TEST_F(TerminalPainterTest, HitTestsTakeEdgesAndTouchPanelsHaveNone)
{
    std::unique_ptr<TerminalPainter> k700(TerminalPainter_K700::Create(nullptr));
    // Key 9 spans (-51, 321)-(-13, 360), both edges inclusive.
    const struct {
        int x, y, key;
    } cases[] = {{-51, 321, 9}, {-13, 360, 9}, {-12, 360, 0}, {-13, 361, 0}, {-52, 321, 0}, {-51, 320, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(c.key, k700->HitTestKey(c.x, c.y)) << c.x << "," << c.y;
    EXPECT_EQ(7, k700->HitTestLed(-38, 315));

    for (auto create :
         {&TerminalPainter_K910::Create, &TerminalPainter_K610::Create, &TerminalPainter_K610Portrait::Create}) {
        std::unique_ptr<TerminalPainter> touch(create(nullptr));
        // The grid has 143 x 129 points for each panel. An ASSERT ends the test at the first hit,
        // where an EXPECT could report thousands of them.
        for (int x = -200; x < 800; x += 7)
            for (int y = -200; y < 700; y += 7)
                ASSERT_EQ(0, touch->HitTestKey(x, y) + touch->HitTestLed(x, y) + touch->HitTestStrip(x, y));
    }
}

TEST_F(TerminalPainterTest, PanelRectConvertsTowardsZeroAndToWindowPixels)
{
    PanelRect r(-27.3, 27.9, -1.3, 39.5);
    EXPECT_EQ(CRect(-27, 27, -1, 39), r.ToRect());
    EXPECT_TRUE(r.Contains(-27, 28));
    EXPECT_FALSE(r.Contains(-28, 28));
    // Moving keeps the size: the width -1.3 - (-27.3) = 26 puts the right edge at 27, and the
    // height 39.5 - 27.9 = 11.6 puts the bottom at 13.6.
    r.MoveTo(1, 2);
    EXPECT_DOUBLE_EQ(1, r.left);
    EXPECT_DOUBLE_EQ(2, r.top);
    EXPECT_DOUBLE_EQ(27, r.right);
    EXPECT_DOUBLE_EQ(13.6, r.bottom);
    TerminalPainterTestPainter p;
    p.SetOrigin(100, 50);
    // left' = (10 + (20 - 2)) x 3 + 100; top' = (5 + (0 - 1)) x 3 + 50.
    EXPECT_EQ(CRect(184, 62, 211, 89), p.GetStrips()[0]->m_rect.ToWindow(p, 2, 1, 3));
}

TEST_F(TerminalPainterTest, ZoomChoosesThePicture)
{
    const struct {
        bool has1, has2, has4;
        int zoom, level;
    } cases[] = {
        {true, false, false, 2, 1},  // zoom 2 with only 1x: 1x stretched
        {false, true, true, 3, 4},   // zoom 3 with 2x and 4x: 4x
        {false, true, false, 3, 2},  // zoom 3 without 4x: 2x
        {true, true, false, 2, 1},   // a zoom under 3 keeps the first present
        {false, false, true, 1, 4},  // the only picture
        {false, false, false, 1, 0}, // none
    };
    for (const auto& c : cases) {
        TerminalPainterTestPainter p;
        if (c.has1)
            p.Picture(1, 4, 4, 1);
        if (c.has2)
            p.Picture(2, 8, 8, 1);
        if (c.has4)
            p.Picture(4, 16, 16, 1);
        // Starts at a value that is no level, so the case without pictures proves that
        // ChooseBitmap itself writes the 0.
        int level = -1;
        p.ChooseBitmap(c.zoom, level);
        EXPECT_EQ(c.level, level) << c.zoom;
    }
}

TEST_F(TerminalPainterTest, PaintPanelPutsThePictureOnTheOriginAtTheZoom)
{
    // At zoom 2 and origin (3, 2) the display begins at (3 + 10 x 2, 2 + 5 x 2) = (23, 12), right
    // of the picture's last column, so none of the points read below falls into it.
    FakeRenderModel model(8, 4);
    TerminalPainterTestPainter p;
    p.Picture(1, 10, 6, 1); // red
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(nullptr, 60, 40));
    {
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        dc.SelectObject(&bitmap);
        // Black is neither the picture's red nor the grey of the clip, so a pixel still black
        // afterwards was not painted.
        dc.FillSolidRect(CRect(0, 0, 60, 40), RGB(0, 0, 0));
        p.SetOrigin(3, 2);
        // The 10 x 6 picture doubled covers (3, 2) to (22, 13). That makes (21, 12) red, while
        // (24, 5) and (5, 15) fall just outside it.
        p.PaintPanel(&dc, CRect(0, 0, 59, 39), 2, 0, 0);
        // The bitmap outlives the DC, so it is taken out before the scope destroys the DC, and its
        // pixels are read only after that.
        dc.SelectObject(static_cast<CBitmap*>(nullptr));
    }
    // The picture's pixel (0, 0) lands on the origin, twice as large.
    EXPECT_EQ(RGB(0, 0, 0), bitmap.GetPixel(2, 2));
    EXPECT_EQ(RGB(0, 0, 0), bitmap.GetPixel(3, 1));
    EXPECT_EQ(RGB(255, 0, 0), bitmap.GetPixel(3, 2));
    EXPECT_EQ(RGB(255, 0, 0), bitmap.GetPixel(21, 12));
    // Right of and below the picture the clip is light grey.
    EXPECT_EQ(RGB(192, 192, 192), bitmap.GetPixel(24, 5));
    EXPECT_EQ(RGB(192, 192, 192), bitmap.GetPixel(5, 15));
}

TEST_F(TerminalPainterTest, PaintPanelLeavesTheDisplayAndTheStripWindowsAlone)
{
    FakeRenderModel model(8, 4);
    TerminalPainterTestPainter p;
    p.Picture(1, 40, 20, 1); // red
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(nullptr, 60, 40));
    {
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        dc.SelectObject(&bitmap);
        dc.FillSolidRect(CRect(0, 0, 60, 40), RGB(0, 0, 0));
        p.SetOrigin(3, 2);
        p.PaintPanel(&dc, CRect(0, 0, 59, 39), 1, 0, 0);
        dc.SelectObject(static_cast<CBitmap*>(nullptr));
    }
    // The display, 8 x 4 at (10, 5) of the picture, and strip 3's window,
    // (20, 0)-(29, 9) of the display, keep what was there.
    const struct {
        int x, y;
        COLORREF colour;
    } cases[] = {{13, 7, RGB(0, 0, 0)},   {20, 10, RGB(0, 0, 0)},   {21, 10, RGB(255, 0, 0)},
                 {12, 7, RGB(255, 0, 0)}, {33, 7, RGB(0, 0, 0)},    {42, 16, RGB(0, 0, 0)},
                 {32, 7, RGB(255, 0, 0)}, {33, 17, RGB(255, 0, 0)}, {5, 20, RGB(255, 0, 0)}};
    for (const auto& c : cases)
        EXPECT_EQ(c.colour, bitmap.GetPixel(c.x, c.y)) << c.x << "," << c.y;
}

TEST_F(TerminalPainterTest, AWordWiderThanItsStripBreaksFirstAtLengthMinusTwo)
{
    // Each character is ten units wide, so the expected breaks can be counted by hand: a width of
    // 45 holds four characters and 35 holds three.
    auto extent = [](const CString& s) { return s.GetLength() * 10; };
    const struct {
        const char* line;
        int width;
        std::vector<CString> pieces;
    } cases[] = {
        {"ABCDEF", 70, {"ABCDEF"}},         // narrower: as it stands
        {"ABCDEFG", 70, {"ABCDE", "FG"}},   // as wide: length - 2 first
        {"ABCDEFGH", 45, {"ABCD", "EFGH"}}, // shorter pieces until one fits
        {"ABCDEFGHIJKL", 35, {"ABC", "DEF", "GHI", "JKL"}},
        {"ABC", 5, {""}}, // not one character fits: it ends
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.pieces, BreakStripLine(c.line, c.width, extent)) << c.line;
}

TEST_F(TerminalPainterTest, TheCacheKeepsOnePainterPerName)
{
    // A static can be used in the lambda without capturing it, and a lambda without captures
    // converts to a plain function pointer. It keeps its value when the test is repeated in one
    // process, so it is set to 0 again below.
    static int made = 0;
    made = 0;
    auto factory = [](Terminal*) -> TerminalPainter* {
        ++made;
        return TerminalPainter_K700::Create(nullptr);
    };
    TerminalPainter* a = GetTerminalPainter("K700", factory, nullptr);
    TerminalPainter* b = GetTerminalPainter("K700", factory, nullptr);
    EXPECT_EQ(a, b);
    EXPECT_EQ(1, made);
    EXPECT_EQ(2, GetTerminalPainterUseCount(a));
    // Names are case sensitive: the lower case spelling gets a painter of its own, although the
    // factory is the same.
    EXPECT_NE(a, GetTerminalPainter("k700", factory, nullptr));
    EXPECT_EQ(1, ReleaseTerminalPainter(a));
    EXPECT_EQ(1, ReleaseTerminalPainter(a));
    // Two uses were taken and this is the third release. It still answers 1, and the count rests
    // at 0 instead of going below it.
    EXPECT_EQ(1, ReleaseTerminalPainter(a));
    EXPECT_EQ(0, GetTerminalPainterUseCount(a));

    // A painter that did not come from the cache is not released: the answer is 0, as for null. A
    // null factory for an unknown name yields null.
    TerminalPainterTestPainter stranger;
    EXPECT_EQ(0, ReleaseTerminalPainter(&stranger));
    EXPECT_EQ(0, ReleaseTerminalPainter(nullptr));
    EXPECT_EQ(nullptr, GetTerminalPainter("none", nullptr, nullptr));
}

TEST_F(TerminalPainterTest, TipsNameTheKeyLedOrStrip)
{
    TerminalPainterTestModel model;
    PanelModel::KeyText jump;
    jump.type = 11;
    jump.typeText = "Jump";
    jump.blockNo = 12;
    model.globalKeys[3] = jump;
    PanelModel::KeyText graphic = jump;
    // The same record with a block kind and name gives the wording for an existing block; the jump
    // above leaves the kind at its default and is described as nonexisting.
    graphic.blockNo = 5;
    graphic.blockKind = 2;
    graphic.blockName = "Start";
    model.localKeys[1] = graphic;
    model.leds[9] = "M 100";

    std::unique_ptr<TerminalPainter> k700(TerminalPainter_K700::Create(nullptr));
    CString text;
    uintptr_t item = 0;
    ASSERT_EQ(1, k700->GetToolTipText(nullptr, -30, 130, text, nullptr, item)); // key 3
    EXPECT_EQ("Global key F3 Jump to nonexisting block 12. Doubleclick to edit.", text);
    // For a key with a record the item is the record's address; for one without, as key 4 below,
    // it is the key number.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(&model.globalKeys[3]), item);

    ASSERT_EQ(1, k700->GetToolTipText(nullptr, -30, 190, text, nullptr, item)); // key 4
    EXPECT_EQ("F4 Not in use. Doubleclick to edit.", text);
    EXPECT_EQ(4u, item);

    // The model ignores the block it is given, so any non-null address will do. Passing one here
    // brings the local keys into the lookup, where the calls with null describe global ones.
    auto* block = reinterpret_cast<DBlock*>(&model);
    ASSERT_EQ(1, k700->GetToolTipText(block, -30, 10, text, nullptr, item)); // key 1, local
    EXPECT_EQ("Local key F1 Jump to Graphic block 5 - Start. Doubleclick to edit.", text);

    ASSERT_EQ(1, k700->GetToolTipText(nullptr, 75, 305, text, nullptr, item)); // LED 9
    EXPECT_EQ("LED 9: M 100. Doubleclick to edit.", text);
    ASSERT_EQ(1, k700->GetToolTipText(nullptr, 20, -55, text, nullptr, item)); // LED 1
    EXPECT_EQ("LED 1: Not in use. Doubleclick to edit.", text);

    ASSERT_EQ(1, k700->GetToolTipText(nullptr, 10, -30, text, nullptr, item)); // strip 1
    EXPECT_EQ("Text strip. Double click to edit.", text);
    EXPECT_EQ(101u, item);
    EXPECT_EQ(0, k700->GetToolTipText(nullptr, 100, 100, text, nullptr, item));
    // The text still held the strip's tip from the call before, so an empty string shows that a
    // miss clears it.
    EXPECT_EQ("", text);

    // An LED lying over a key wins.
    TerminalPainterTestPainter p;
    ASSERT_EQ(1, p.GetToolTipText(nullptr, 5, 5, text, nullptr, item));
    EXPECT_EQ("LED 7: Not in use. Doubleclick to edit.", text);
}

TEST_F(TerminalPainterTest, DoubleClickOpensTheEditorOfWhatWasHit)
{
    TerminalPainterTestModel model;
    // Empty records are enough, since it is their presence in the map that decides which editor
    // opens.
    model.localKeys[2] = {};
    model.globalKeys[4] = {};
    model.first = 1;
    model.count = 4;
    std::unique_ptr<TerminalPainter> k700(TerminalPainter_K700::Create(nullptr));
    // K700: key 2 at (-30, 70), key 5 at (350, 10), key 9 under strip 7's
    // window? No: key 9 at (-30, 340), strip 7 at (-30, 270), LED 7 at
    // (-30, 305).
    auto* block = reinterpret_cast<DBlock*>(&model);
    // Tables are opened by row, counted from 0, so LED 7 becomes row 6 and key 5 row 4; single
    // keys and strips are named by their own number. Key 5 is the first past the range of 1 to 4
    // set above. A cancelled question still gives the result 1.
    const struct {
        int x, y, answer;
        const char* opened;
        int result;
    } cases[] = {
        {-30, 305, 0, "led view 6", 1},         // an LED: its table row
        {-30, 70, 0, "local key 2", 1},         // a local key without strip: its editor
        {350, 10, 0, "key view 4", 1},          // key 5 outside the global range: the key table
        {-30, 130, 0, "ask local global", 1},   // key 3 in range, cancelled
        {-30, 130, 1, "block key dialog 2", 1}, // ... the local key chosen: none yet
        {-30, 190, 2, "global key 4", 1},       // key 4 in range, the global one chosen
        {-30, 270, 0, "strip dialog 7", 1},     // only a strip: its dialog
        {100, 100, 0, "", 0},                   // the display: nothing
    };
    for (const auto& c : cases) {
        model.opened.clear();
        model.answer = c.answer;
        EXPECT_EQ(c.result, k700->OnDoubleClick(block, c.x, c.y)) << c.opened;
        // Only the last entry is compared, because a click that asks first logs the question and
        // then the editor that was chosen.
        const std::string last = model.opened.empty() ? "" : model.opened.back();
        EXPECT_EQ(c.opened, last);
    }

    // With a key panel: its LED and key dialogs; an unconfirmed strip
    // dialog answers 0.
    std::unique_ptr<TerminalPainter> kkey(TerminalPainter_Kkey16::Create(nullptr));
    kkey->SetKeyPanel(reinterpret_cast<DKkey*>(&model));
    model.opened.clear();
    // LED 1 and key 1 both arrive as row 0, but the strip dialog gets the strip's number. The
    // third click answers 0 because confirm is still false.
    EXPECT_EQ(1, kkey->OnDoubleClick(nullptr, 55, 75));
    EXPECT_EQ(1, kkey->OnDoubleClick(nullptr, 40, 100));
    EXPECT_EQ(0, kkey->OnDoubleClick(nullptr, 40, 40));
    EXPECT_EQ((std::vector<std::string>{"led dialog 0", "panel key dialog 0", "strip dialog 1"}), model.opened);
}

TEST_F(TerminalPainterTest, FixedSheetCopiesStandSideBySideWhileTheyFit)
{
    // A K900 sheet on a portrait page: turned, its strips 37 mm along.
    class Recording : public TerminalPainter_K900 {
    public:
        std::vector<CRect> labels;
        void DrawStripLabel(CDC*, const CRect& rect, TermObject*, double, int, int) override { labels.push_back(rect); }
    };
    CPrintGeometry geometry; // 2400 x 3300 at 300 dots per inch
    CPrintFormatter formatter(geometry, 0, 640, 480);
    formatter.SetCountingPages(0);
    Recording one, copies;
    EXPECT_EQ(1, one.PrintStrips(&formatter, 0));
    // Dots per millimetre: 300 x 0.03937 is about 11.811. Turning swaps the axes and shifts them
    // by 20 and 37 mm: the top of 1 becomes the left of 21, and the left of 21.5 becomes the top
    // of 58.5. Cut to whole dots, the label is (248, 690)-(348, 915).
    ASSERT_EQ(20u, one.labels.size());
    // Strip 1's label (21.5, 1)-(40.5, 9.5) mm: turned, (21, 58.5)-(29.5, 77.5) mm.
    const double u = 300 * 0.03937007874015748;
    EXPECT_EQ(CRect(int(21 * u), int(58.5 * u), int(29.5 * u), int(77.5 * u)), one.labels[0]);
    formatter.Restart();
    formatter.SetCountingPages(0);
    copies.PrintStrips(&formatter, 1);
    // A copy follows while the one after it would still start left of the
    // page's right edge; the sheets start at the first frame's 20.5 mm.
    const int copiesMade = int(copies.labels.size() / 20);
    // Must be fatal: the next statement reads label 20, the first one of the second copy.
    ASSERT_GT(copiesMade, 1);
    const int across = copies.labels[20].left - copies.labels[0].left;
    // A sheet runs from 20.5 to 44 mm, which is 242 to 519 dots; with a gap of 40 dots the copies
    // stand 519 - 242 + 40 = 317 apart.
    EXPECT_EQ(int(44 * u) - int(20.5 * u) + 40, across);
    const int minLeft = int(20.5 * u), right = formatter.GetCursorRect().right;
    EXPECT_LT(minLeft + across * copiesMade, right);
    EXPECT_GE(minLeft + across * (copiesMade + 1), right);
}

TEST_F(TerminalPainterTest, ASheetTooLongWarnsOnceWhileCountingAndATouchPanelPrintsNothing)
{
    std::vector<std::string> shown;
    // The handler refers to the local list of texts, so the previous one must be put back before
    // the test returns. The checks in this test are all EXPECTs, which do not leave early and skip
    // that step.
    const MessageBoxHandler previous = SetMessageBoxHandler([&](const MessageBoxRequest& r) {
        shown.push_back(r.text.c_str());
        return IDOK;
    });
    // The K900_VT's labels reach 284.5 mm along the turned sheet: past a
    // portrait page's body.
    std::unique_ptr<TerminalPainter> vt(TerminalPainter_K900_VT::Create(nullptr));
    // At 300 dots per inch 284.5 mm is about 3360 dots, more than even the full page height of
    // 3300.
    CPrintGeometry geometry;
    CPrintFormatter formatter(geometry, 0, 640, 480);
    EXPECT_EQ(1, vt->PrintStrips(&formatter, 0));
    EXPECT_EQ((std::vector<std::string>{"Text strip too long, try other paper format or landscpe orientation."}),
              shown);
    // Once counting is off the same sheet prints without a second message, so the list keeps its
    // single entry.
    formatter.SetCountingPages(0);
    vt->PrintStrips(&formatter, 0);
    EXPECT_EQ(1u, shown.size());

    // Copies of nothing: a panel without strips or sheets ends at once.
    std::unique_ptr<TerminalPainter> k910(TerminalPainter_K910::Create(nullptr));
    EXPECT_EQ(1, k910->PrintStrips(&formatter, 1));
    SetMessageBoxHandler(previous);
}

TEST_F(TerminalPainterTest, SavesEveryPanelPicture)
{
    const PictureFolder folder("panel-pictures");
    for (const TerminalPainterTestRow& row : kTerminalPainterTestRows) {
        std::unique_ptr<TerminalPainter> p(row.create(nullptr));
        int w = 0, h = 0;
        ASSERT_EQ(1, p->GetBitmapSize(w, h)) << row.name;
        int level = 0;
        const Dib* picture = p->ChooseBitmap(1, level);
        ASSERT_TRUE(picture);
        // The reported size is in 1x units, so the picture's width has to be divided by its level
        // before the two can be compared.
        EXPECT_EQ(w, GetDibWidth(*picture) / level);
        // The display window (colour 2) lies where the margins put it; the
        // key panel has none.
        const int inside =
            GetDibPixel(*picture, int(p->GetMarginLeft() * level) + 2, int(p->GetMarginTop() * level) + 2);
        EXPECT_EQ(row.margins[0] == 0 ? 0 : 2, inside) << row.name;
        EXPECT_EQ(0, SaveDibFile(*picture, (folder / (std::string(row.name) + ".bmp")).c_str())) << row.name;
    }
}

} // namespace
