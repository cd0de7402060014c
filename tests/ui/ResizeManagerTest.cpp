// The resize manager: controls follow the window's growth by their
// factors, never shrink below the design, and are left alone when in place.
#include "platform/ui/Controls.h"
#include "platform/ui/MessageLoop.h"
#include "platform/ui/Resources.h"
#include "tests/support/WidgetTest.h"
#include "ui/framework/UIRubberBand.h"

#include <gtest/gtest.h>

namespace {

// Builds a dialog with four controls, hands them to the resize manager and compares their
// rectangles before and after OnSize. The fixture measures the client area first, because growth
// counts from that size. The last test calls Layout on single controls with no window, which pins
// the arithmetic alone.
constexpr UINT kDialog = 39105;
enum : int { kList = 10, kOk = 11, kRow = 12, kCombo = 13 };

class ResizeManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(InitWidgetLayer());
        // Must be registered before Create looks up the number; the control ids repeat the enum
        // above.
        AddResourceText("DIALOG 39105 \"Resize\" size=300,200\n"
                        "  LISTCTRL 10 \"\" at=0,0\n"
                        "  PUSHBUTTON 11 \"OK\" at=0,1\n"
                        "  PUSHBUTTON 12 \"Row\" at=1,0\n"
                        "  COMBOBOX 13 \"\" at=1,1\n"
                        "END\n");
        ASSERT_TRUE(dialog_.Create(kDialog));
        CRect client;
        dialog_.GetClientRect(client);
        manager_ = std::make_unique<UIRubberBandDlgMgr>(&dialog_, client);
        designedWidth_ = client.Width();
        designedHeight_ = client.Height();
        // The factors run: move in x, widen, move in y, heighten. The list only stretches, while
        // OK moves both ways and keeps its size.
        ASSERT_TRUE(manager_->AddControlById(kList, 0, 1, 0, 1));
        ASSERT_TRUE(manager_->AddControlById(kOk, 1, 0, 1, 0));
        ASSERT_TRUE(manager_->AddControlById(kRow, 0, 0, 1, 0));
        ASSERT_TRUE(manager_->AddControlById(kCombo, 1, 0, 0, 0));
    }
    void TearDown() override { dialog_.DestroyWindow(); }

    // Client coordinates, so that rectangles compare whatever the dialog's place on screen. With
    // dropped set, a combo box answers with its opened list included; a control that returns 0
    // falls back to its window rectangle.
    CRect Rect(int id, bool dropped = false)
    {
        CWnd* c = dialog_.GetDlgItem(id);
        CRect r;
        if (!dropped || !c->SendMessage(CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&r)))
            c->GetWindowRect(r);
        dialog_.ScreenToClient(r);
        return r;
    }
    static CRect Shifted(CRect r, int dl, int dt, int dr, int db)
    {
        return CRect(r.left + dl, r.top + dt, r.right + dr, r.bottom + db);
    }

    CDialog dialog_;
    // Declared after dialog_, whose address it is given, and so destroyed before it.
    std::unique_ptr<UIRubberBandDlgMgr> manager_;
    int designedWidth_ = 0;
    int designedHeight_ = 0;
};

TEST_F(ResizeManagerTest, ControlsFollowTheGrowthByTheirFactors)
{
    CRect list = Rect(kList), ok = Rect(kOk), row = Rect(kRow), combo = Rect(kCombo, true);
    // OnSize returns how many controls it moved.
    EXPECT_EQ(manager_->OnSize(0, designedWidth_ + 40, designedHeight_ + 30), 4);
    EXPECT_EQ(Rect(kList), Shifted(list, 0, 0, 40, 30));
    EXPECT_EQ(Rect(kOk), Shifted(ok, 40, 30, 40, 30));
    EXPECT_EQ(Rect(kRow), Shifted(row, 0, 30, 0, 30));
    EXPECT_EQ(Rect(kCombo, true), Shifted(combo, 40, 0, 40, 0)) << "the opened list keeps its height";
    EXPECT_EQ(Rect(kCombo).Height(), Rect(kCombo, false).Height());
    EXPECT_LT(Rect(kCombo).Height(), combo.Height()) << "the box itself is one line";

    EXPECT_EQ(manager_->OnSize(0, designedWidth_ + 40, designedHeight_ + 30), 0)
        << "controls in place are not moved again";

    // Smaller than designed: every control back where it was designed.
    EXPECT_EQ(manager_->OnSize(0, designedWidth_ - 100, designedHeight_ - 50), 4);
    EXPECT_EQ(Rect(kList), list);
    EXPECT_EQ(Rect(kOk), ok);
    EXPECT_EQ(Rect(kRow), row);
    EXPECT_EQ(Rect(kCombo, true), combo);
    // Neither growing nor shrinking alters the design rectangle.
    EXPECT_EQ(manager_->GetOriginalRect(), CRect(0, 0, designedWidth_, designedHeight_));
}

TEST(ResizeManagerFactors, ProductsAreTruncatedAndShrinkingCountsAsNoGrowth)
{
    UIRubberBandCtrl half(nullptr, CRect(10, 10, 50, 30), 0.5, 0.5, 1.0, 0.0);
    // Each product is truncated before the sum: 7 * 0.5 gives 3, so left is 10 + 3 and right is 50
    // + 3 + 3 = 56, not 57.
    EXPECT_EQ(half.Layout(7, 5), CRect(13, 15, 56, 35));
    EXPECT_EQ(half.Layout(-7, -5), CRect(10, 10, 50, 30));
    UIRubberBandCtrl still(nullptr, CRect(1, 2, 3, 4), 0, 0, 0, 0);
    EXPECT_EQ(still.Layout(100, 100), CRect(1, 2, 3, 4));
}

} // namespace
