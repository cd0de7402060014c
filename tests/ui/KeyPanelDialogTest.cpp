// The key-panel picture dialog on a model with external key panels: the
// picture's size and the panel's name, the painted panel, the tips of the
// keys and the double click that edits a key.
#include "platform/ui/Gdi.h"
#include "platform/ui/MessageLoop.h"
#include "platform/ui/QtWindow.h"
#include "platform/ui/WinApp.h"
#include "project/DKkey.h"
#include "render/TerminalPainter.h"
#include "terminals/K700BranchModels.h"
#include "tests/support/CurrentModel.h"
#include "tests/support/WidgetTest.h"
#include "ui/framework/CDiaKkey.h"
#include "ui/shell/CMainFrame.h"

#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace {

// The editors the painter opens: records the key dialogs asked for.
struct KeyPanelDialogModel : PanelModel {
    KeyPanelDialogModel() { SetPanelModel(this); }
    ~KeyPanelDialogModel() override { SetPanelModel(nullptr); }
    bool RunFunctionKeyDialog(DBlock*, DKkey* panel, int row) override
    {
        rows.push_back(row);
        panels.push_back(panel);
        return true;
    }
    std::vector<int> rows;
    std::vector<DKkey*> panels;
};

// The dialog with its place as it was made, before it took the
// picture's size.
struct KeyPanelDialog : CDiaKkey {
    using CDiaKkey::CDiaKkey;
    BOOL OnInitDialog() override
    {
        GetWindowRect(made);
        return CDiaKkey::OnInitDialog();
    }
    CRect made;
};

class KeyPanelDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        panel_.Reset();
        panel_.m_Station.SetValue(1);
        program_.m_pMainWnd = &frame_;
        painter_ = panel_.GetPainter();
        ASSERT_NE(painter_, nullptr);
        ASSERT_TRUE(painter_->GetBitmapSize(width_, height_));
        ASSERT_FALSE(painter_->GetKeys().empty());
    }
    void TearDown() override { program_.m_pMainWnd = nullptr; }

    // The middle of the first key, in the dialog's client area.
    CPoint KeyPoint() const
    {
        const CRect r = painter_->GetKeys().front()->m_rect.ToWindow(*painter_, 0, 0, 1);
        return CPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    static LPARAM At(CPoint p) { return LPARAM((p.y << 16) | (p.x & 0xFFFF)); }
    // A point of the picture where no key, LED or strip lies (not the
    // corner, which the mouse of the tests takes for the middle).
    CPoint NothingPoint() const
    {
        for (int y = 1; y < height_; y += 3)
            for (int x = 1; x < width_; x += 3)
                if (!painter_->HitTestKey(x, y) && !painter_->HitTestLed(x, y) && !painter_->HitTestStrip(x, y))
                    return CPoint(x, y);
        return CPoint(-1, -1);
    }

    Current<VOXK710_610> terminal_;
    DKkey panel_;
    struct Program : CWinApp {
    } program_;
    CMainFrame frame_;
    ScriptedDialogs dialogs_;
    TerminalPainter* painter_ = nullptr;
    int width_ = 0;
    int height_ = 0;
};

TEST_F(KeyPanelDialogTest, TakesThePicturesSizeAndThePanelsNameAndPaintsThePanel)
{
    KeyPanelDialog dialog(&panel_);
    dialogs_.Expect(CDiaKkey::IDD, IDCANCEL, [&](CDialog& d) {
        CRect client;
        d.GetClientRect(client);
        EXPECT_EQ(CSize(client.Width(), client.Height()), CSize(width_, height_));
        CRect now;
        d.GetWindowRect(now);
        EXPECT_EQ(CPoint(now.left, now.top), CPoint(dialog.made.left, dialog.made.top));
        CString name;
        panel_.GetTypeName(name);
        EXPECT_EQ(d.GetWindowText(), name);

        // The dialog's pixels are the painter's own picture of the panel
        // (where the painter paints: a marker colour shows what it
        // leaves).
        const QImage shown = GrabWindow(&d);
        CBitmap own;
        ASSERT_TRUE(own.CreateCompatibleBitmap(nullptr, width_, height_));
        const COLORREF marker = RGB(255, 0, 255);
        {
            CDC dc;
            dc.CreateCompatibleDC(nullptr);
            dc.SelectObject(&own);
            dc.FillSolidRect(CRect(0, 0, width_, height_), marker);
            painter_->Paint(&dc, CRect(0, 0, width_, height_), 0, 0, 1);
        }
        int painted = 0;
        int differing = 0;
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x) {
                const COLORREF c = own.GetPixel(x, y);
                if (c == marker)
                    continue;
                ++painted;
                differing += shown.pixelColor(x, y) != QColor(GetRValue(c), GetGValue(c), GetBValue(c));
            }
        EXPECT_GT(painted, width_ * height_ / 2);
        EXPECT_EQ(differing, 0);
    });
    dialog.DoModal();
    EXPECT_EQ(dialogs_.Shown(), std::vector<UINT>{CDiaKkey::IDD});
}

TEST_F(KeyPanelDialogTest, TipsFollowTheMouseOnlyWhileTheyAreSwitchedOn)
{
    CDiaKkey dialog(&panel_);
    dialogs_.Expect(CDiaKkey::IDD, IDCANCEL, [&](CDialog& d) {
        ActivateDialog(&d);
        CString expected;
        uintptr_t item = 0;
        const CPoint key = KeyPoint();
        painter_->GetToolTipText(nullptr, key.x, key.y, expected, nullptr, item);
        ASSERT_FALSE(expected.IsEmpty());

        d.SendMessage(WM_MOUSEMOVE, 0, At(key));
        EXPECT_EQ(dialog.GetTipText(), expected);
        EXPECT_EQ(dialog.GetBubble().GetWindowText(), expected);
        CPoint cursor = key;
        d.ClientToScreen(cursor);
        CRect bubble;
        dialog.GetBubble().GetWindowRect(bubble);
        EXPECT_EQ(CPoint(bubble.left, bubble.top), CPoint(cursor.x, cursor.y + GetSystemMetrics(SM_CYCURSOR) / 2));

        const CPoint nothing = NothingPoint();
        ASSERT_GE(nothing.x, 0);
        d.SendMessage(WM_MOUSEMOVE, 0, At(nothing));
        EXPECT_EQ(dialog.GetTipText(), "");
        EXPECT_EQ(dialog.GetBubble().IsShown(), 0);
        EXPECT_EQ(dialog.GetBubble().GetTimerState(), -1);

        frame_.m_ShowToolTips = 0;
        d.SendMessage(WM_MOUSEMOVE, 0, At(key));
        EXPECT_EQ(dialog.GetTipText(), "");
        EXPECT_EQ(dialog.GetBubble().GetTimerState(), -1);
    });
    dialog.DoModal();
}

TEST_F(KeyPanelDialogTest, ADoubleClickOnAKeyOpensThatKeysDialog)
{
    KeyPanelDialogModel model;
    CDiaKkey dialog(&panel_);
    dialogs_.Expect(CDiaKkey::IDD, IDCANCEL, [&](CDialog& d) {
        const CPoint key = KeyPoint();
        QTest::mouseDClick(WidgetOf(&d), Qt::LeftButton, {}, QPoint(key.x, key.y));
        const CPoint nothing = NothingPoint();
        QTest::mouseDClick(WidgetOf(&d), Qt::LeftButton, {}, QPoint(nothing.x, nothing.y));
    });
    dialog.DoModal();
    EXPECT_EQ(model.rows, std::vector<int>{painter_->GetKeys().front()->m_id - 1});
    EXPECT_EQ(model.panels, std::vector<DKkey*>{&panel_});
}

} // namespace
