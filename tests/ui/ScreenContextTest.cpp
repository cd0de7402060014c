// The block display context: mapping, drawing passes, flushing, the order
// in which a block's objects are redrawn, and the picture of a block; the
// editor grid and the object list iterator.
#include "encoders/TOKeyField.h"
#include "platform/base/Collections.h"
#include "platform/base/Profile.h"
#include "platform/ui/Gdi.h"
#include "project/DBlockContainer.h"
#include "project/DGraphicBlock.h"
#include "project/DProject.h"
#include "project/Globals.h"
#include "render/DibUtilities.h"
#include "render/ScreenFacade.h"
#include "render/TerminalScreen.h"
#include "screenobjects/DGrObject.h"
#include "terminals/EncoderFactory.h"
#include "terminals/Terminal.h"
#include "tests/support/FakeRenderModel.h"
#include "tests/support/GraphicTerminal.h"
#include "ui/editors/CScreenContext.h"
#include "ui/editors/CViewBlockEditor.h"
#include "ui/editors/CZPObjectIterator.h"
#include "ui/editors/EditorGridSettings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The probes and the key field append here as they are drawn, so one vector shows how the objects
// of two blocks interleave. It outlives a single test, so the fixture clears it.
std::vector<std::string> g_screenContextTestLog;

// An object that logs its redraw as "<tag> static" or "<tag> dynamic".
class ScreenContextTestProbe : public DGrObject {
public:
    // The flag decides both the phase the object belongs to and the word it logs, so a probe drawn
    // in the wrong phase shows up by its position in the log.
    ScreenContextTestProbe(const char* tag, bool isStatic) : m_tag(tag), m_static(isStatic) {}
    int IsStatic() const override { return m_static ? 1 : 0; }
    // Claims to touch whatever rectangle is asked for, so the redraw region never filters a probe
    // out and the log depends on the order alone.
    bool IntersectsRect(int, int, int, int) const override { return true; }
    void Draw() override { g_screenContextTestLog.push_back(m_tag + (m_static ? " static" : " dynamic")); }

private:
    std::string m_tag;
    bool m_static;
};

// A key field that logs its drawing.
struct ScreenContextTestKeyField : TOKeyField {
    using TOKeyField::TOKeyField;
    // The transfers just report 1; these tests use the field for its drawing.
    int Write(TransferMessage*, DBase*) override { return 1; }
    int Read(TransferMessage*, DBase*) override { return 1; }
    void DrawKeyTexts(DKeyField*) override { g_screenContextTestLog.push_back("key field"); }
};

// The project is declared first, so it is built before the constructor body asks for its terminal
// and is destroyed last.
struct ScreenContextTest : ::testing::Test {
    GraphicProject project;
    FakeRenderModel renderModel;
    ScreenContextTest()
    {
        g_screenContextTestLog.clear();
        // A model whose graphic blocks take a preload block, with a key
        // field that logs its drawing.
        project.GetTerminal()->SetEncoderClass(Terminal::ENC_GraphicBlock, "TOGraphicBlock_K700_200");
        // The registered name must match the one given to SetEncoderClass() below, or the key
        // field would not be the logging one and "key field" would be absent from the log.
        RegisterEncoderFactory("ScreenContextTestKeyField",
                               [](Terminal* t) -> TObject* { return new ScreenContextTestKeyField(t); });
        project.GetTerminal()->SetEncoderClass(Terminal::ENC_KeyField, "ScreenContextTestKeyField");
        // Block() uses the block container without a check, so the project must have its contents
        // by now.
        if (!project.Get()->GetBlockContainer())
            project.Get()->CreateContents(0);
    }

    // Returns the graphic block of that number, made on demand. The cast gives null for a block of
    // another kind, and the tests use the result unchecked, so ask for graphic block numbers here.
    DGraphicBlock* Block(unsigned no)
    {
        return dynamic_cast<DGraphicBlock*>(project.Get()->GetBlockContainer()->GetOrCreateBlock(no, 1));
    }
};

} // namespace

TEST_F(ScreenContextTest, ZoomAndMarginsMapBothWaysTruncatingTowardsZero)
{
    CScreenContext context;
    // With zoom 2 and margin 10 a terminal coordinate t lies at 10 + 2 * (t - scroll) in the
    // window, and the way back is (w - 10) / 2 + scroll.
    context.SetZoom(2, 2);
    context.SetMargins(10, 10, 10, 10);
    EXPECT_EQ(context.TerminalToWindowX(0), 10);
    // Rectangles include their right and bottom edges: the single terminal pixel 0 covers window
    // pixels 10 and 11, hence 11 and not 10 or 12.
    EXPECT_EQ(context.TerminalToWindowRect(CRect(0, 0, 0, 0)), CRect(10, 10, 11, 11));
    struct Case {
        int window, terminal;
    };
    // The division truncates towards zero: 9 gives -1 / 2 = 0 and 7 gives -3 / 2 = -1. So window
    // columns 9, 10 and 11 all map to terminal column 0.
    for (const Case c : {Case{10, 0}, Case{11, 0}, Case{9, 0}, Case{7, -1}, Case{12, 1}})
        EXPECT_EQ(context.WindowToTerminalX(c.window), c.terminal) << c.window;
    // The scroll is in terminal units and is added after the division: window x 14 gives 4 / 2 + 5
    // = 7, and y 13 gives 3 / 2 + 3 = 4.
    context.SetScroll(5, 3);
    EXPECT_EQ(context.TerminalToWindowY(3), 10);
    EXPECT_EQ(context.WindowToTerminalPoint(CPoint(14, 13)), CPoint(7, 4));
    EXPECT_EQ(context.WindowToTerminalRect(CRect(10, 10, 13, 13)), CRect(5, 3, 6, 4));
}

TEST_F(ScreenContextTest, APassOwnsItsScreenAndNestedPassesShareIt)
{
    CScreenContext context;
    void* token = nullptr;
    EXPECT_EQ(context.Begin(token, 0), 0) << "no view, no DC";
    // With 1 as second argument the pass uses the DC stored by SetDC(), so it is refused while
    // none is stored.
    EXPECT_EQ(context.Begin(token, 1), 0) << "no DC stored";

    DGraphicBlock* block = Block(5);
    // A background other than 0 lets the pixel check below tell a screen filled with the block's
    // colour from one that is merely zeroed.
    block->m_BgColor.SetValue(3);
    context.Attach(nullptr, project.Get(), block, nullptr);
    EXPECT_EQ(context.GetScreenWidth(), 320);
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    // The editor's feedback may have left the DC inverting.
    dc.SetROP2(R2_NOTXORPEN);
    context.SetDC(&dc);
    ASSERT_EQ(context.Begin(token, 1), 1);
    // A non-null token marks the pass that created the screen; handing it back to End() is what
    // closes that pass.
    ASSERT_NE(token, nullptr);
    // SetROP2() returns the mode that was set before, so this reads the mode Begin() left behind.
    EXPECT_EQ(dc.SetROP2(R2_COPYPEN), R2_COPYPEN) << "a pass draws in plain copy";
    ASSERT_NE(context.GetScreen(), nullptr);
    // During a pass the screen and the context are also reachable through globals, which is how
    // drawing code without a context argument finds them.
    EXPECT_EQ(ScrGetColorScreen(), context.GetScreen());
    EXPECT_EQ(ScrGetContext(), &context);
    EXPECT_EQ(context.GetScreen()->GetHeight(), 240);
    EXPECT_EQ(context.GetScreen()->GetPixel(0, 0), 3);

    // Starts out non-null to show that a nested Begin() writes null into the token. That null
    // tells the matching End() that it does not own the screen.
    void* nested = reinterpret_cast<void*>(1);
    EXPECT_EQ(context.Begin(nested, 0), 1);
    EXPECT_EQ(nested, nullptr);
    context.End(nested, 0);
    EXPECT_NE(context.GetScreen(), nullptr) << "the nested End leaves the pass open";

    // The owner's End() drops the screen, both globals and the stored DC. Another pass with 1 as
    // second argument therefore needs SetDC() first.
    context.End(token, 1);
    EXPECT_EQ(context.GetScreen(), nullptr);
    EXPECT_EQ(ScrGetColorScreen(), nullptr);
    EXPECT_EQ(ScrGetContext(), nullptr);
    EXPECT_EQ(context.GetDC(), nullptr);
}

TEST(ScreenContextCodePage, CharacterSetsChooseTheFontsCodePage)
{
    struct Case {
        int set, page;
    };
    // Sets 1, 2, 9, 10 and 12 have a page of their own here. Their neighbours 3, 8, 11 and 13, as
    // well as 0 and -1, take the default 850.
    for (const Case c : {Case{1, 437}, Case{2, 437}, Case{9, 866}, Case{10, 852}, Case{12, 869}, Case{0, 850},
                         Case{-1, 850}, Case{3, 850}, Case{8, 850}, Case{11, 850}, Case{13, 850}})
        EXPECT_EQ(CScreenContext::CodePageOfCharacterSet(c.set), c.page) << c.set;
}

TEST_F(ScreenContextTest, FlushClampsToTheDisplayAndBitmapsAreDrawnOnlyWhole)
{
    CScreenContext context;
    context.Attach(nullptr, project.Get(), Block(1), nullptr);
    context.SetMargins(0, 0, 0, 0);
    // The window's bitmap outlives the DC it is selected into.
    CBitmap window;
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    // Larger than the 320 x 240 display, so that pixels beyond its edge can be inspected.
    ASSERT_TRUE(window.CreateCompatibleBitmap(&dc, 400, 300));
    dc.SelectObject(&window);
    // A marker colour: a window pixel that still holds it was not reached by a flush.
    dc.FillSolidRect(CRect(0, 0, 400, 300), RGB(1, 2, 3));
    context.SetDC(&dc);
    void* token = nullptr;
    ASSERT_EQ(context.Begin(token, 1), 1);
    ColorScreen* screen = context.GetScreen();
    // The arguments are left, right, top, bottom, unlike the order in a CRect. The whole display
    // gets colour 15.
    screen->FillBoxColor(0, 319, 0, 239, 15, 0);

    // Row 0 from column 310 to 400. The right edge is clamped to 319, so 319 is copied while 320
    // and 309 keep the marker.
    CRect right(310, 0, 400, 0);
    context.Flush(&right);
    EXPECT_NE(dc.GetPixel(319, 0), RGB(1, 2, 3));
    EXPECT_EQ(dc.GetPixel(320, 0), RGB(1, 2, 3));
    EXPECT_EQ(dc.GetPixel(309, 0), RGB(1, 2, 3));

    // Without a fresh change the zero from IsChanged() below could be left over from the first
    // flush.
    screen->Touch(0, 0);
    // Both edges lie beyond the display and are clamped to 319, which leaves one column in row 5.
    CRect beyond(350, 5, 500, 5);
    context.Flush(&beyond);
    EXPECT_NE(dc.GetPixel(319, 5), RGB(1, 2, 3)) << "a left edge beyond moves to the last column";
    EXPECT_EQ(dc.GetPixel(318, 5), RGB(1, 2, 3));
    EXPECT_EQ(screen->IsChanged(), 0);

    Dib bitmap = CreateDib(20, 2, 8);
    FillDib(bitmap, 4);
    // Twenty columns from 300 end exactly at 319, so the bitmap fits and its last pixel (319, 11)
    // gets colour 4.
    context.DrawBitmapTransparent(300, 10, 20, 2, bitmap, 255);
    EXPECT_EQ(screen->GetPixel(319, 11), 4);
    // From 301 the bitmap would reach column 320. It is left out entirely rather than clipped, so
    // its first and last columns both keep 15.
    context.DrawBitmapTransparent(301, 20, 20, 2, bitmap, 255);
    EXPECT_EQ(screen->GetPixel(319, 21), 15);
    EXPECT_EQ(screen->GetPixel(301, 20), 15);
    context.End(token, 1);
}

// Each phase draws a block's list from the tail to the head, the head on
// top.
TEST_F(ScreenContextTest, ObjectsAreRedrawnStaticFirstWithThePreloadBlockBeforeTheBlock)
{
    DGraphicBlock* background = Block(2);
    // The dynamic probe stands before the static one in the list, so its later place in the log
    // comes from the phases and not from the list order.
    background->AddTail(new ScreenContextTestProbe("preload", false));
    background->AddTail(new ScreenContextTestProbe("preload", true));
    DGraphicBlock* block = Block(3);
    // Added first, this probe is the head of the list and is drawn after "own bottom", the tail.
    block->AddTail(new ScreenContextTestProbe("own top", true));
    block->AddTail(new ScreenContextTestProbe("own", false));
    block->AddTail(new ScreenContextTestProbe("own bottom", true));
    block->m_PreloadBlockNo.SetValue(2);
    block->m_PreloadBlock.SetValue(1);
    // Checks the precondition: on a model without preload blocks, the missing "preload" entries
    // would say nothing about the order.
    ASSERT_TRUE(block->m_PreloadBlock.IsSupportedByTerminal());

    CScreenContext context;
    context.Attach(nullptr, project.Get(), block, nullptr);
    // No view is attached and no pass is open; RedrawRect() draws without either.
    context.RedrawRect(CRect(0, 0, 319, 239), 0);
    // The static phase runs through the preload block and then the block before the dynamic phase
    // does the same, so a preload object can lie above a static one of the block. The key field
    // comes last.
    EXPECT_EQ(g_screenContextTestLog, (std::vector<std::string>{"preload static", "own bottom static", "own top static",
                                                                "preload dynamic", "own dynamic", "key field"}));

    // A missing preload block is skipped.
    g_screenContextTestLog.clear();
    // No block 77 was created while the switch stays on, so the lookup finds nothing and the
    // block's own objects are still drawn.
    block->m_PreloadBlockNo.SetValue(77);
    context.RedrawRect(CRect(0, 0, 319, 239), 0);
    EXPECT_EQ(g_screenContextTestLog,
              (std::vector<std::string>{"own bottom static", "own top static", "own dynamic", "key field"}));
}

TEST_F(ScreenContextTest, AViewWithTheBackgroundSwitchOffShowsOnlyTheBlocksOwnObjects)
{
    struct NoBackgroundView : CViewBlockEditor {
        // This answer is the one that matters: the preload number and switch are set below just as
        // in the test before, where the background does appear without a view.
        int ShowsBackgroundBlock() const override { return 0; }
    } view;
    DGraphicBlock* background = Block(2);
    background->AddTail(new ScreenContextTestProbe("preload", true));
    DGraphicBlock* block = Block(3);
    block->AddTail(new ScreenContextTestProbe("own", true));
    block->m_PreloadBlockNo.SetValue(2);
    block->m_PreloadBlock.SetValue(1);

    CScreenContext context;
    context.Attach(&view, project.Get(), block, nullptr);
    context.RedrawRect(CRect(0, 0, 319, 239), 0);
    // The static "preload" probe is missing, while the key field is still drawn at the end.
    EXPECT_EQ(g_screenContextTestLog, (std::vector<std::string>{"own static", "key field"}));
}

TEST_F(ScreenContextTest, ABlocksPictureHasTheDisplaysSizeAndItsObjects)
{
    DGraphicBlock* block = Block(4);
    block->m_BgColor.SetValue(1);
    struct BoxProbe : DGrObject {
        int IsStatic() const override { return 1; }
        bool IntersectsRect(int, int, int, int) const override { return true; }
        // The call names no screen, so it lands on the one of the current pass. Its corners are
        // left, top, right, bottom and inclusive: x 10 to 29, y 20 to 39.
        void Draw() override { ScrFillBox(10, 20, 29, 39, 14); }
    };
    block->AddTail(new BoxProbe);
    // Static, so the caller needs neither a context object nor a DC. The picture holds colour
    // indexes, with the block's background around the objects.
    Dib picture = CScreenContext::RenderBlock(block);
    ASSERT_FALSE(picture.IsNull());
    EXPECT_EQ(picture.GetWidth(), 320);
    EXPECT_EQ(picture.GetHeight(), 240);
    EXPECT_EQ(GetDibPixel(picture, 10, 20), 14);
    EXPECT_EQ(GetDibPixel(picture, 29, 39), 14);
    // One column right of the box, where the background colour 1 must show.
    EXPECT_EQ(GetDibPixel(picture, 30, 39), 1);
    // The pass behind the picture has been closed again, so later drawing does not find a stale
    // context.
    EXPECT_EQ(ScrGetContext(), nullptr);
    EXPECT_TRUE(CScreenContext::RenderBlock(nullptr).IsNull());
}

TEST_F(ScreenContextTest, TheGridTakesOnlyStepsAboveOneAndUpToHalfTheDisplay)
{
    EditorGridSettings grid;
    // Half of the 320 columns is 160, so a step of 200 is refused and X stays at 8.
    EXPECT_EQ(grid.SetBySpacing(1, 200, 8, 0), 0);
    EXPECT_EQ(grid.GetStepX(), 8);
    EXPECT_EQ(grid.SetBySpacing(1, 1, 1, 0), 0);
    EXPECT_EQ(grid.GetStepY(), 8);
    // When the grid is switched off, steps that would be refused otherwise no longer make the call
    // fail.
    EXPECT_EQ(grid.SetBySpacing(0, 1, 1, 0), 1) << "off accepts";
    // Divisions become steps through the display size: 320 / 4 = 80 and 240 / 4 = 60.
    EXPECT_EQ(grid.SetByDivisions(1, 4, 4, 1), 1);
    EXPECT_EQ(grid.GetStepX(), 80);
    EXPECT_EQ(grid.GetStepY(), 60);
    EXPECT_EQ(grid.GetDivisionsX(), 4);
    EXPECT_EQ(grid.IsOn(), 1);
    EXPECT_EQ(grid.IsInvisible(), 1);
    // The axes are judged separately: 320 / 200 = 1 is too small and X keeps 80, yet Y takes 240 /
    // 3 = 80 although the call returns 0.
    EXPECT_EQ(grid.SetByDivisions(1, 200, 3, 0), 0);
    EXPECT_EQ(grid.GetStepX(), 80);
    EXPECT_EQ(grid.GetStepY(), 80);

    EditorGridSettings copy(grid);
    EXPECT_EQ(copy.GetStepX(), 80);

    // Without a current terminal there is no display size to measure against, so even switching
    // off returns 0 and the divisions read 0. The old terminal is kept to be put back at the end.
    Terminal* terminal = SetCurrentTerminal(nullptr);
    EXPECT_EQ(grid.SetBySpacing(0, 16, 16, 0), 0);
    EXPECT_EQ(grid.GetStepX(), 80);
    EXPECT_EQ(grid.GetDivisionsX(), 0);
    SetCurrentTerminal(terminal);
}

TEST_F(ScreenContextTest, TheSavedGridReloadsByDivisionsWhenRadioIsOne)
{
    WriteProfileInt("GridSettings", "SnapToGrid", 1);
    // Stored to contradict the divisions: a step of 16 would reveal that the spacing was used in
    // spite of Radio 1.
    WriteProfileInt("GridSettings", "GridSpacingX", 16);
    WriteProfileInt("GridSettings", "GridDivisionsX", 8);
    WriteProfileInt("GridSettings", "GridDivisionsY", 6);
    WriteProfileInt("GridSettings", "Radio", 1);
    // The values are stored before this call because it must return a grid that already reflects
    // them: 320 / 8 = 40 and 240 / 6 = 40.
    EditorGridSettings& grid = GetEditorGrid();
    EXPECT_EQ(grid.IsOn(), 1);
    EXPECT_EQ(grid.GetStepX(), 40);
    EXPECT_EQ(grid.GetStepY(), 40);
    EXPECT_EQ(grid.GetMode(), 1);

    grid.SetMode(0);
    grid.SetBySpacing(1, 10, 12, 1);
    // Saves both forms of the grid, whichever mode is set: the spacing 10 also gives 320 / 10 = 32
    // divisions.
    SaveEditorGrid();
    // Each default in these reads differs from the expected value, so an entry that was not
    // written fails the check.
    EXPECT_EQ(GetProfileInt("GridSettings", "GridSpacingY", 0), 12);
    EXPECT_EQ(GetProfileInt("GridSettings", "GridDivisionsX", 0), 32);
    EXPECT_EQ(GetProfileInt("GridSettings", "InvisibleGrid", 0), 1);
    EXPECT_EQ(GetProfileInt("GridSettings", "Radio", 1), 0);
}

TEST(ObjectIterator, WalksBothWaysAndKnowsWhenItIsUnbound)
{
    CZPObjectIterator unbound;
    // -1 tells an iterator without a list from one on an empty list, which counts 0.
    EXPECT_EQ(unbound.GetCount(), -1);
    EXPECT_EQ(unbound.First(), nullptr);
    EXPECT_EQ(unbound.Last(), nullptr);

    CObList list;
    CZPObjectIterator empty(&list);
    EXPECT_EQ(empty.GetCount(), 0);
    EXPECT_EQ(empty.First(), nullptr);
    EXPECT_EQ(empty.Last(), nullptr);
    // Zero means that there is no first element to stand on, not that the list was refused.
    EXPECT_EQ(empty.Bind(&list), 0);

    struct Item : CObject {};
    Item a, b, c;
    list.AddTail(&a);
    list.AddTail(&b);
    list.AddTail(&c);
    CZPObjectIterator it;
    EXPECT_EQ(it.Bind(&list), 1);
    // Bind() has already taken a, as First() would, so the following element is b. A loop that
    // starts with Next() after Bind() would miss a.
    EXPECT_EQ(it.Peek(), &b) << "bound like First";
    EXPECT_EQ(it.First(), &a);
    EXPECT_EQ(it.Next(), &b);
    EXPECT_EQ(it.Next(), &c);
    EXPECT_EQ(it.Next(), nullptr);
    EXPECT_EQ(it.Last(), &c);
    EXPECT_EQ(it.Prev(), &b);
    // Peek() looks in the direction of the last move without moving: after Prev() it shows a, and
    // the next Prev() still returns a.
    EXPECT_EQ(it.Peek(), &a);
    EXPECT_EQ(it.Prev(), &a);
    EXPECT_EQ(it.Prev(), nullptr);
    EXPECT_EQ(it.GetCount(), 3);
}
