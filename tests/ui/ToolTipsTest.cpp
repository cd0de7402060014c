// The program's tool-tip windows and the zoomed scrolling view: the
// bubble's delayed appearance, placement and status-bar messages, the
// data tip's switching by option and wish, and the view's extents,
// scroll ranges, scroll messages and mapping.
#include "platform/ui/Gdi.h"
#include "platform/ui/MessageLoop.h"
#include "platform/ui/ToolTip.h"
#include "tests/support/FakeClock.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/WidgetTest.h"
#include "ui/framework/CAnisotropicScrollView.h"
#include "ui/framework/CBubble.h"
#include "ui/framework/CDataTipCtrl.h"

#include <QImage>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The owner of a bubble or a data tip: records the status messages, the
// keys passed on and the tip text requests, and answers them.
class TipOwner : public CWnd {
public:
    // Message numbers in the order received, so tests can check both what was sent and that
    // nothing else was.
    std::vector<UINT> status;
    // Holds which message arrived, not which key was pressed.
    std::vector<UINT> keys;
    int textRequests = 0;
    CString tipText = "Tag 17";

    // Recorded messages end here with 0 and do not reach the base class; everything else,
    // including other notifications, is passed on.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_SETMESSAGESTRING) {
            status.push_back(UINT(wParam));
            return 0;
        }
        if (message == WM_KEYDOWN || message == WM_CHAR) {
            keys.push_back(message);
            return 0;
        }
        if (message == WM_NOTIFY) {
            auto* info = reinterpret_cast<NMTTDISPINFO*>(lParam);
            // Every notification starts with the same header, so its code may be read first. The
            // text member is used only when the code confirms the larger structure.
            if (info->hdr.code == TTN_GETDISPINFO) {
                ++textRequests;
                info->text = tipText;
                return 0;
            }
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// Packs a position as mouse messages carry it, y in the high word and x in the low one: (20, 20)
// becomes 20 * 65536 + 20 = 1310740. The mask keeps a negative x from spilling into y.
LPARAM toolTipsPoint(int x, int y) { return LPARAM((y << 16) | (x & 0xFFFF)); }

// A bubble with a recording owner, on a clock that moves only when a test says so.
class BubbleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(owner_.Create(nullptr, "Frame", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200), nullptr, 0));
        ASSERT_TRUE(bubble_.Create());
        // Status messages and keys go to this owner, so it has to exist as a window before the
        // first Show.
        bubble_.SetOwner(&owner_);
    }
    // No real time passes: the clock jumps ahead, and pumping then delivers the timers that have
    // become due.
    void Wait(unsigned ms)
    {
        clock_.Advance(ms);
        PumpWindowMessages();
    }
    CRect BubbleRect() const
    {
        CRect r;
        bubble_.GetWindowRect(r);
        return r;
    }

    // The owner is declared before the bubble and so outlives it, because the bubble refers to it.
    FakeClock clock_;
    TipOwner owner_;
    CBubble bubble_;
};

TEST_F(BubbleTest, AppearsHalfASecondAfterTheFirstShowAndTellsItsOwner)
{
    EXPECT_EQ(bubble_.IsCreated(), 1);
    EXPECT_GT(CBubble::GetLineHeight(), 6);
    bubble_.Show(40, 50, "Motor speed", 301);
    // Timer state 1 means a show is waiting, -1 that no wait is running.
    EXPECT_EQ(bubble_.GetTimerState(), 1);
    Wait(300);
    // A second request while the first waits moves and refills the bubble
    // but does not restart the wait.
    bubble_.Show(60, 70, "Pump pressure", 302);
    // 300 ms after the first request is too early, and the second request has not hurried it.
    EXPECT_FALSE(bubble_.IsWindowVisible());
    EXPECT_TRUE(owner_.status.empty());
    // Now 400 ms after the first request but only 100 ms after the second. The bubble can be
    // visible only because the wait was not started over.
    Wait(100);
    EXPECT_TRUE(bubble_.IsWindowVisible());
    EXPECT_EQ(bubble_.IsShown(), 1);
    EXPECT_EQ(bubble_.GetTimerState(), -1);
    // 302 alone: the owner hears of a text when it appears, so the replaced request 301 is never
    // announced.
    EXPECT_EQ(owner_.status, std::vector<UINT>{302});
    EXPECT_EQ(bubble_.GetWindowText(), "Pump pressure");
    EXPECT_EQ(BubbleRect().left, 60);
    EXPECT_EQ(BubbleRect().top, 70);
    EXPECT_EQ(BubbleRect().Height(), CBubble::GetLineHeight());

    // Shown again while visible: moved, refilled and told at once.
    bubble_.Show(90, 20, "Valve", 303);
    EXPECT_TRUE(bubble_.IsWindowVisible());
    EXPECT_EQ(bubble_.GetTimerState(), -1);
    // No time was advanced since the call, so the new message came from Show itself.
    EXPECT_EQ(owner_.status, (std::vector<UINT>{302, 303}));
    EXPECT_EQ(BubbleRect().left, 90);
    EXPECT_EQ(bubble_.GetWindowText(), "Valve");
}

TEST_F(BubbleTest, HideCancelsThePendingShowAndRestoresTheIdlePrompt)
{
    bubble_.Show(10, 10, "Level", 310);
    bubble_.Hide();
    // The idle message is sent even though the bubble had not appeared yet.
    EXPECT_EQ(owner_.status, std::vector<UINT>{CBubble::BUBBLE_IDLE_MESSAGE});
    EXPECT_EQ(bubble_.GetTimerState(), -1);
    // Well past the delay, to prove that the pending show is gone and not just postponed.
    Wait(1000);
    EXPECT_FALSE(bubble_.IsWindowVisible());
    EXPECT_EQ(bubble_.IsShown(), 0);

    // After a hide the next show waits again.
    bubble_.Show(10, 10, "Level", 310);
    Wait(600);
    EXPECT_EQ(bubble_.IsShown(), 1);
    bubble_.Hide();
    EXPECT_FALSE(bubble_.IsWindowVisible());
    EXPECT_EQ(bubble_.IsShown(), 0);
    EXPECT_EQ(owner_.status.back(), UINT(CBubble::BUBBLE_IDLE_MESSAGE));
}

TEST_F(BubbleTest, IsCentredOnANegativeXAndKeptOnTheScreen)
{
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    // A negative x stands for a centre line at its absolute value: -200 centres the bubble on 200,
    // so a width of 80 would put its left edge at 160. The rectangle is already set while the
    // bubble is still waiting to appear.
    bubble_.Show(-200, 30, "Centred text", 1);
    CRect r = BubbleRect();
    EXPECT_EQ(r.left, 200 - r.Width() / 2);
    EXPECT_GT(r.Width(), 6);

    struct Case {
        int x, y;
        int left, top;
    };
    // Past the right or bottom edge the bubble is pushed back until it just fits. In the last case
    // it would be centred on 3, which puts its left edge below 0 for a wider bubble, so both
    // coordinates end at 0.
    const Case cases[] = {
        {screenWidth - 5, 40, screenWidth - r.Width(), 40},
        {20, screenHeight + 50, 20, screenHeight - r.Height()},
        {-3, -7, 3 - r.Width() / 2 < 0 ? 0 : 3 - r.Width() / 2, 0},
    };
    for (const Case& c : cases) {
        // The same text each time, so the width and height measured above stay valid for the
        // expected positions.
        bubble_.Show(c.x, c.y, "Centred text", 1);
        EXPECT_EQ(BubbleRect().left, c.left) << c.x << "," << c.y;
        EXPECT_EQ(BubbleRect().top, c.top) << c.x << "," << c.y;
    }
}

TEST_F(BubbleTest, PassesKeysToItsOwnerAndPaintsItsTextOnLightYellow)
{
    bubble_.SendMessage(WM_KEYDOWN, 0x41);
    bubble_.SendMessage(WM_CHAR, 'a');
    EXPECT_EQ(owner_.keys, (std::vector<UINT>{WM_KEYDOWN, WM_CHAR}));

    bubble_.Show(100, 100, "Temperature 21 C", 5);
    // The bubble has to be on the screen before its picture is taken.
    Wait(600);
    QImage shown = GrabWindow(&bubble_);
    ASSERT_FALSE(shown.isNull());
    // Two pixels in from the left at half height lies inside the border and before the text, so it
    // shows the plain background.
    EXPECT_EQ(shown.pixel(2, shown.height() / 2), qRgb(255, 255, 208));
    EXPECT_EQ(shown.pixel(0, 0), qRgb(0, 0, 0));
    int dark = 0;
    // Counts dark pixels within a margin that leaves out the black border. A minimum number proves
    // that text was drawn without depending on a particular font.
    for (int x = 4; x < shown.width() - 4; ++x)
        for (int y = 2; y < shown.height() - 2; ++y)
            dark += qGray(shown.pixel(x, y)) < 100 ? 1 : 0;
    EXPECT_GT(dark, 20);

    bubble_.DestroyWindow();
    EXPECT_EQ(bubble_.IsCreated(), 0);
    EXPECT_FALSE(bubble_.IsWindow());
}

// A data tip attached to a recording view. Mouse and key messages are relayed by hand, as a
// message loop would do before dispatching them.
class DataTipTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(view_.Create(nullptr, "View", WS_OVERLAPPEDWINDOW, CRect(0, 0, 200, 100), nullptr, 0));
        ASSERT_TRUE(tip_.Create(&view_));
    }
    // Without a window the message is addressed to the view. The position is always (20, 20),
    // which lies inside the 200 by 100 view.
    void Relay(UINT message, HWND hwnd = nullptr)
    {
        MSG msg;
        msg.hwnd = hwnd ? hwnd : view_.GetSafeHwnd();
        msg.message = message;
        msg.lParam = toolTipsPoint(20, 20);
        tip_.RelayEvent(&msg);
    }
    void Wait(unsigned ms)
    {
        clock_.Advance(ms);
        PumpWindowMessages();
    }

    // The view comes before the tip and is therefore destroyed after it, since the tip keeps it as
    // its tool.
    FakeClock clock_;
    TipOwner view_;
    CDataTipCtrl tip_;
};

TEST_F(DataTipTest, CreateMakesTheWholeViewOneCallbackTool)
{
    EXPECT_EQ(tip_.GetToolWindow(), &view_);
    EXPECT_EQ(tip_.GetMaxTipWidth(), 0x7FFF);
    EXPECT_EQ(tip_.GetDelayTime(TTDT_AUTOPOP), 0x7FFF);
    EXPECT_EQ(tip_.GetDelayTime(TTDT_INITIAL), 200);
    EXPECT_EQ(tip_.GetDelayTime(TTDT_RESHOW), 200);

    // Without a view there is nothing to attach to, and Create reports failure.
    CDataTipCtrl none;
    EXPECT_FALSE(none.Create(nullptr));
}

TEST_F(DataTipTest, TheOptionAndTheViewsWishBothDecide)
{
    // Option off: the view's wish does not switch the tip on.
    tip_.Activate(0);
    // The wish is remembered while the option is off, so switching the option on below is enough
    // to activate the tip.
    tip_.SetTipWanted(1);
    EXPECT_FALSE(tip_.IsActive());
    // Option on while the view still wants it: on.
    tip_.Activate(1);
    EXPECT_TRUE(tip_.IsActive());
    tip_.SetTipWanted(0);
    EXPECT_FALSE(tip_.IsActive());
    // Option on but the view no longer wants it: off.
    tip_.Activate(0);
    tip_.Activate(1);
    // Switching the option off and on again does not bring back a wish the view has withdrawn.
    EXPECT_FALSE(tip_.IsActive());
    tip_.SetTipWanted(1);
    EXPECT_TRUE(tip_.IsActive());
}

TEST_F(DataTipTest, MouseRestShowsTheViewsTextAndKeysMakeItUnwanted)
{
    tip_.Activate(1);
    tip_.SetTipWanted(1);
    Relay(WM_MOUSEMOVE);
    // 150 ms is short of the 200 ms initial delay; the next 60 ms bring it to 210.
    Wait(150);
    EXPECT_FALSE(tip_.IsTipShown());
    Wait(60);
    // The text is fetched from the view when the tip appears, and once only.
    EXPECT_EQ(view_.textRequests, 1);
    EXPECT_TRUE(tip_.IsTipShown());
    EXPECT_EQ(tip_.GetTipText(), "Tag 17");
    // A button press hides it.
    Relay(WM_LBUTTONDOWN);
    EXPECT_FALSE(tip_.IsTipShown());

    // Messages of another window change nothing.
    TipOwner other;
    ASSERT_TRUE(other.Create(nullptr, "Other", WS_OVERLAPPEDWINDOW, CRect(0, 0, 50, 50), nullptr, 0));
    for (UINT message : {UINT(WM_KEYDOWN), UINT(WM_CANCELMODE)})
        Relay(message, other.GetSafeHwnd());
    // Relayed messages are filtered by window, so keys meant for another one leave the wish
    // standing.
    EXPECT_EQ(tip_.IsTipWanted(), 1);

    for (UINT message : {UINT(WM_KEYDOWN), UINT(WM_KEYUP), UINT(WM_CHAR), UINT(WM_SYSKEYDOWN), UINT(WM_CANCELMODE)}) {
        // Set again before each message, as the previous one has cleared it. That way each of the
        // five is proved by itself.
        tip_.SetTipWanted(1);
        Relay(message);
        EXPECT_EQ(tip_.IsTipWanted(), 0) << message;
        EXPECT_FALSE(tip_.IsActive()) << message;
    }
    // Inactive, a resting mouse shows nothing.
    Relay(WM_MOUSEMOVE);
    Wait(500);
    EXPECT_FALSE(tip_.IsTipShown());
    // Still the one request from before: an inactive tip does not even ask for its text.
    EXPECT_EQ(view_.textRequests, 1);
}

// A drawing of 36 units to the centimetre that paints a black square of
// one centimetre at (36, 36).
class GridView : public CAnisotropicScrollView {
public:
    // Without a number of units per centimetre the extents stay zero, as the last test shows with
    // a plain view.
    GridView() { m_nUnitsPerCm = 36; }
    void OnDraw(CDC* dc) override
    {
        // Coordinates here are drawing units. The mapping set up in OnPrepareDC turns them into
        // pixels, so this code does not depend on the zoom.
        dc->FillSolidRect(CRect(0, 0, m_nDocWidth, m_nDocHeight), RGB(255, 255, 255));
        dc->FillSolidRect(CRect(36, 36, 72, 72), RGB(0, 0, 0));
    }
};

// The scrolling view fills its host at 400 by 300 pixels, the sizes the range calculations below
// rely on.
class ZoomedViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(host_.Create(nullptr, "Host", WS_OVERLAPPEDWINDOW, CRect(0, 0, 400, 300), nullptr, 0));
        ASSERT_TRUE(view_.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 300), &host_, 1));
    }
    // The upper end of a bar's range, in drawing units and not in pixels.
    int Max(int bar) const
    {
        int lo = 0, hi = 0;
        view_.GetScrollRange(bar, &lo, &hi);
        return hi;
    }

    CWnd host_;
    GridView view_;
};

TEST_F(ZoomedViewTest, ExtentsFollowTheZoomAndTheRangeCountsWholeCentimetres)
{
    // 30 by 20 centimetres. The negative height gives the direction of the y axis, and the
    // vertical steps take over its sign.
    view_.SetDocSize(36 * 30, -36 * 20);
    // A page is a tenth of the drawing and a line a tenth of a page, cut towards zero: 1080 gives
    // 108 and 10, -720 gives -72 and -7.
    EXPECT_EQ(view_.GetPageStep(), CSize(108, -72));
    EXPECT_EQ(view_.GetLineStep(), CSize(10, -7));
    view_.RecalcExtents();
    CSize ppc = view_.GetPixelsPerCm();
    ASSERT_GT(ppc.cx, 0);
    ASSERT_GT(ppc.cy, 0);
    // The extent is a size in pixels and stays positive even though the height was given as
    // negative.
    EXPECT_EQ(view_.GetExtent(), CSize(30 * ppc.cx, 20 * ppc.cy));

    view_.SetZoom(200, TRUE);
    CSize extent = view_.GetExtent();
    EXPECT_EQ(extent, CSize(60 * ppc.cx, 40 * ppc.cy));
    ASSERT_TRUE(view_.IsScrollBarShown(SB_HORZ));
    ASSERT_TRUE(view_.IsScrollBarShown(SB_VERT));
    // Excess over the client (less the other bar), in whole centimetres at
    // 200 %, a started one counting whole.
    auto expectRange = [&](int client, int ext, int perCm) { return (ext - client + perCm - 1) / perCm * 36; };
    // With 38 pixels to the centimetre and a 16-pixel bar, for example, the extent is 2280 and the
    // client 384. The excess of 1896 over 76 pixels per zoomed centimetre rounds up to 25, which
    // makes a range of 900 units.
    EXPECT_EQ(Max(SB_HORZ), expectRange(400 - GetSystemMetrics(SM_CXVSCROLL), extent.cx, 2 * ppc.cx));
    EXPECT_EQ(Max(SB_VERT), expectRange(300 - GetSystemMetrics(SM_CYHSCROLL), extent.cy, 2 * ppc.cy));
}

TEST_F(ZoomedViewTest, ASmallDrawingHasNoBarUnlessScrolledAway)
{
    view_.SetDocSize(72, 72);
    view_.RecalcExtents();
    EXPECT_FALSE(view_.IsScrollBarShown(SB_HORZ));
    EXPECT_FALSE(view_.IsScrollBarShown(SB_VERT));
    // With everything visible there is no range, so a scroll message leaves the position at zero.
    view_.SendMessage(WM_HSCROLL, SB_LINEDOWN);
    EXPECT_EQ(view_.GetScrollPosition(), CPoint(0, 0));

    // Scrolled, then the drawing shrinks: the bar stays for the position.
    view_.SetDocSize(36 * 100, 72);
    view_.RecalcExtents();
    // The two flags choose the axes that move; here x only.
    view_.ScrollTo(180, 0, TRUE, FALSE);
    EXPECT_EQ(view_.GetScrollPosition(), CPoint(180, 0));
    view_.SetDocSize(72, 72);
    view_.RecalcExtents();
    EXPECT_TRUE(view_.IsScrollBarShown(SB_HORZ));
    EXPECT_FALSE(view_.IsScrollBarShown(SB_VERT));
    // Nothing exceeds the client any more, but the range still reaches the current position, so
    // the user can scroll back from it.
    EXPECT_EQ(Max(SB_HORZ), 180);
}

TEST_F(ZoomedViewTest, ExcessBelowOneCentimetreCanStillBeScrolled)
{
    // The drawing has no size yet. This call only makes the pixels per centimetre available for
    // computing a width.
    view_.RecalcExtents();
    CSize ppc = view_.GetPixelsPerCm();
    // Wide enough to pass the client by a few pixels only.
    int width = (400 + 3) * 36 / ppc.cx + 1;
    // With 38 pixels to the centimetre, 403 * 36 / 38 + 1 is 382 units, or about 403 pixels: 3
    // more than the client.
    view_.SetDocSize(width, 36);
    view_.RecalcExtents();
    ASSERT_GT(view_.GetExtent().cx, 400);
    ASSERT_LT(view_.GetExtent().cx - 400, ppc.cx);
    // Those few pixels count as one whole centimetre, which is 36 units. Rounding down would give
    // a range of 0 and leave the edge out of reach.
    EXPECT_EQ(Max(SB_HORZ), 36);
}

TEST_F(ZoomedViewTest, ScrollMessagesMoveByTheStepsWithinTheRange)
{
    view_.SetDocSize(36 * 100, 36 * 100);
    view_.RecalcExtents();
    const int max = Max(SB_HORZ);
    // Ensures that the thumb position of 100 used below is not cut by the range.
    ASSERT_GT(max, 100);
    struct Step {
        UINT code;
        int thumb;
        int expected;
    };
    // Each step starts where the one before it ended, so the order matters. A line is 36 units and
    // a page 360. Tracking the thumb moves the view, whereas the final thumb position of 500 and
    // the end of scrolling leave it at 100. Going past either end stops at 0 or max.
    const Step steps[] = {
        {SB_LINEDOWN, 0, 36}, {SB_PAGEDOWN, 0, 36 + 360}, {SB_LINEUP, 0, 360},          {SB_PAGEUP, 0, 0},
        {SB_LINEUP, 0, 0},    {SB_THUMBTRACK, 100, 100},  {SB_THUMBPOSITION, 500, 100}, {SB_ENDSCROLL, 0, 100},
        {SB_BOTTOM, 0, max},  {SB_LINEDOWN, 0, max},      {SB_THUMBTRACK, 65000, max},  {SB_TOP, 0, 0},
    };
    for (const Step& s : steps) {
        // The code travels in the low word and the thumb position in the high word. 65000 fits
        // there only as an unsigned number; read as signed it would turn negative.
        view_.SendMessage(WM_HSCROLL, WPARAM(s.code | (UINT(s.thumb) << 16)));
        EXPECT_EQ(view_.GetScrollPosition().x, s.expected) << s.code;
        EXPECT_EQ(view_.GetScrollPosition().y, 0);
    }
    view_.SendMessage(WM_VSCROLL, SB_PAGEDOWN);
    EXPECT_EQ(view_.GetScrollPosition(), CPoint(0, 360));

    // Both axes are clamped separately: -50 becomes 0, and the far too large y becomes the end of
    // its range.
    view_.ScrollTo(-50, 1000000, TRUE, TRUE);
    EXPECT_EQ(view_.GetScrollPosition(), CPoint(0, Max(SB_VERT)));
    // With the flag for y off, the 0 passed for it is ignored and the position stays.
    view_.ScrollTo(72, 0, TRUE, FALSE);
    EXPECT_EQ(view_.GetScrollPosition(), CPoint(72, Max(SB_VERT)));
}

TEST_F(ZoomedViewTest, TheDeviceContextMapsCentimetresAtTheZoomFromTheScrollPosition)
{
    view_.SetDocSize(36 * 100, 36 * 100);
    view_.SetZoom(200, FALSE);
    CSize ppc = view_.GetPixelsPerCm();
    view_.ScrollTo(36, 72, TRUE, TRUE);
    CClientDC dc(&view_);
    view_.OnPrepareDC(&dc);
    // From scroll position (36, 72) the point lies 72 and 36 units away, that is 2 and 1
    // centimetres, each doubled by the zoom.
    CPoint p(108, 108);
    dc.LPtoDP(&p);
    EXPECT_EQ(p, CPoint(2 * ppc.cx * 2, 2 * ppc.cy * 1));

    // The painted square of one centimetre is two wide at 200 %.
    view_.ScrollTo(0, 0, TRUE, TRUE);
    QImage shown = GrabWindow(&view_);
    ASSERT_FALSE(shown.isNull());
    // One centimetre in pixels at 200 %. Unscrolled, the square starts at this offset and ends at
    // twice it. The samples sit 2 pixels inside or outside the corners to tolerate rounding.
    const int s = 2 * ppc.cx;
    EXPECT_EQ(shown.pixel(s + 2, s + 2), qRgb(0, 0, 0));
    EXPECT_EQ(shown.pixel(2 * s - 2, 2 * s - 2), qRgb(0, 0, 0));
    EXPECT_EQ(shown.pixel(2 * s + 2, 2 * s + 2), qRgb(255, 255, 255));
    EXPECT_EQ(shown.pixel(s - 2, s - 2), qRgb(255, 255, 255));

    // A printer maps by its own resolution (300 dots per inch: about 118
    // to the centimetre) and ignores the scroll position.
    view_.ScrollTo(36, 36, TRUE, TRUE);
    CDC printer;
    ScratchFolder scratch("pnf-zoomed-view");
    const std::string pdf = scratch.Path("view.pdf");
    ASSERT_TRUE(printer.CreatePdfDC(pdf.c_str()));
    view_.OnPrepareDC(&printer);
    CPoint cm(36, 36);
    printer.LPtoDP(&cm);
    // One centimetre at 200 % is 2 * 118 = 236 dots. Had the scroll position of (36, 36) been
    // applied, this point would map to 0.
    EXPECT_NEAR(cm.x, 2 * 118, 4);
    EXPECT_NEAR(cm.y, 2 * 118, 4);
    // Only the mapping was needed, so the print job is dropped without a page.
    printer.AbortDoc();

    // Degenerate settings draw and scroll without failing.
    view_.SetZoom(1, TRUE);
    // At 1 % the whole drawing fits many times over, so the jump to the bottom has hardly any
    // range to work with.
    view_.SendMessage(WM_VSCROLL, SB_BOTTOM);
    CAnisotropicScrollView unset;
    unset.SetDocSize(100, 100);
    unset.RecalcExtents();
    // This view was never given its units per centimetre. The extent comes out as zero instead of
    // a division by zero.
    EXPECT_EQ(unset.GetExtent(), CSize(0, 0));
}

} // namespace
