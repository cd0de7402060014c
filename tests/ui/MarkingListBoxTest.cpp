// The marking list box: marks by entry index, help ids, the colours an
// entry is drawn in, and the list drawn on screen through its object.
#include "platform/base/File.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/MessageLoop.h"
#include "platform/ui/QtWindow.h"
#include "platform/ui/Resources.h"
#include "platform/ui/WinApp.h"
#include "tests/support/WidgetTest.h"
#include "ui/sheets/COEListBox.h"

#include <QImage>
#include <QListWidget>

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// Exercises an owner-drawn list box taken over from a small dialog described in resource text, so
// that each test starts with five entries at indexes 0 to 4. Marks and help ids are checked by
// calling the object directly. The colours are checked first by drawing single entries into a
// bitmap, then by showing the dialog and reading pixels grabbed from the Qt widget. The dialog
// must exist before the list can take over its control.
class MarkingListBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(InitWidgetLayer());
        AddResourceText("DIALOG 9650 \"Properties\" size=300,200\n"
                        "  LISTBOX 1437 \"\" ownerdraw extendedsel\n"
                        "END\n");
        ASSERT_TRUE(host_.Create(9650));
        ASSERT_TRUE(list_.SubclassDlgItem(1437, &host_));
        for (const char* text : {"Background", "Foreground", "Visible", "Blink", "Text"})
            list_.AddString(text);
    }
    void TearDown() override
    {
        host_.DestroyWindow();
        // Runs while host_ and list_ still exist, as gtest destroys the fixture only after
        // TearDown.
        FlushDeferredDeletes();
    }

    // The colours of entry index drawn into a 120 x 20 bitmap whose DC
    // writes black on blue.
    std::set<COLORREF> Draw(int index, UINT state, COLORREF* corner = nullptr, bool* restored = nullptr)
    {
        CBitmap bitmap;
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        EXPECT_TRUE(bitmap.CreateCompatibleBitmap(&dc, 120, 20));
        dc.SelectObject(&bitmap);
        // Green is not among the expected colours, so green left after DrawItem means pixels it
        // did not paint.
        dc.FillSolidRect(CRect(0, 0, 120, 20), RGB(0, 255, 0));
        dc.SetTextColor(kText);
        // Set after the fill, because in MFC FillSolidRect itself changes the DC's background
        // colour.
        dc.SetBkColor(kBack);
        DRAWITEMSTRUCT d;
        d.CtlType = ODT_LISTBOX;
        d.itemID = index;
        d.itemState = state;
        d.pDC = &dc;
        d.rcItem = CRect(0, 0, 120, 20);
        list_.DrawItem(&d);
        if (restored)
            *restored = dc.GetTextColor() == kText && dc.GetBkColor() == kBack;
        if (corner)
            *corner = dc.GetPixel(119, 19);
        std::set<COLORREF> colours;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 120; ++x)
                colours.insert(dc.GetPixel(x, y));
        return colours;
    }
    // Whether a colour close to c was drawn (text is anti-aliased).
    static bool Has(const std::set<COLORREF>& colours, COLORREF c) { return colours.count(c) != 0; }

    static constexpr COLORREF kText = RGB(0, 0, 0);
    static constexpr COLORREF kBack = RGB(0, 0, 255);
    static constexpr COLORREF kRed = RGB(255, 0, 0);
    static constexpr COLORREF kWhite = RGB(255, 255, 255);

    // Declared before the dialog and the list, so of the three the application object is built
    // first and destroyed last.
    struct Program : CWinApp {
    } program_;
    CDialog host_;
    COEListBox list_;
};

} // namespace

TEST_F(MarkingListBoxTest, MarksBelongToEntryIndexesInMarkingOrder)
{
    list_.SetMark(3, 1);
    list_.SetMark(1, 1);
    list_.SetMark(3, 1);
    // FindMark gives the position among the marks, not the entry: 3 was marked first, so it is at
    // 0 and 1 follows at 1.
    EXPECT_EQ(list_.FindMark(3), 0);
    EXPECT_EQ(list_.FindMark(1), 1) << "marked twice is marked once";
    list_.SetMark(3, 0);
    EXPECT_EQ(list_.FindMark(3), -1) << "one unmark undoes it";
    EXPECT_EQ(list_.FindMark(1), 0);

    // With five entries, 5 is the first index past the end; 70000 does not fit in 16 bits.
    for (int outside : {5, -1, 70000}) {
        list_.SetMark(outside, 1);
        EXPECT_EQ(list_.FindMark(outside), -1) << outside;
    }

    list_.SetItemHelpId(2, 868);
    list_.SetItemHelpId(2, 869);
    EXPECT_EQ(list_.GetItemHelpId(2), 869);
    EXPECT_EQ(list_.GetItemHelpId(4), 0) << "never given one";
    EXPECT_EQ(list_.GetItemHelpId(99), 0);

    // Deleting an entry unmarks its index; the others keep theirs.
    list_.SetMark(3, 1);
    list_.SetMark(2, 1);
    // The marks are now 1, 3, 2 in that order. Deletion drops 2 and does not renumber 3, although
    // the entry that had index 4 now stands at 3.
    list_.DeleteString(2);
    EXPECT_EQ(list_.FindMark(2), -1);
    EXPECT_EQ(list_.FindMark(1), 0);
    EXPECT_EQ(list_.FindMark(3), 1);
    EXPECT_EQ(list_.GetItemHelpId(2), 869);

    list_.ResetContent();
    EXPECT_EQ(list_.FindMark(1), -1);
    EXPECT_EQ(list_.FindMark(3), -1) << "emptied, no entry stays marked";
    EXPECT_EQ(list_.GetItemHelpId(2), 869) << "help ids stay";
}

TEST_F(MarkingListBoxTest, EntriesDrawnRedWhenMarkedWhiteWhenSelectedOnTheHighlight)
{
    list_.SetMark(0, 1);
    const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    struct Case {
        const char* name;
        int index;
        UINT state;
        COLORREF background;
        COLORREF textColour;
    };
    // A mark decides the text colour even when the entry is selected; selection decides the
    // background and turns only unmarked text white.
    const Case cases[] = {
        {"marked, selected", 0, ODS_SELECTED, highlight, kRed},
        {"selected", 1, ODS_SELECTED | ODS_FOCUS, highlight, kWhite},
        {"marked", 0, 0, kBack, kRed},
        {"neither", 1, 0, kBack, kText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        COLORREF corner = 0;
        bool restored = false;
        std::set<COLORREF> colours = Draw(c.index, c.state, &corner, &restored);
        EXPECT_EQ(corner, c.background);
        EXPECT_TRUE(Has(colours, c.textColour));
        // The set holds the background too, so this works only while the system highlight is none
        // of these three colours.
        for (COLORREF other : {kRed, kWhite, kText})
            if (other != c.textColour)
                EXPECT_FALSE(Has(colours, other));
        EXPECT_FALSE(Has(colours, RGB(0, 255, 0))) << "the whole rectangle is filled";
        EXPECT_TRUE(restored) << "the DC's colours are put back";
    }

    // An empty text is its background alone; past the entries, nothing.
    list_.AddString("");
    // The added entry has index 5; comparing the whole set shows that not one pixel differs from
    // the highlight.
    EXPECT_EQ(Draw(5, ODS_SELECTED), (std::set<COLORREF>{highlight}));
    EXPECT_EQ(Draw(6, 0), (std::set<COLORREF>{RGB(0, 255, 0)}));
    EXPECT_EQ(Draw(-1, 0), (std::set<COLORREF>{RGB(0, 255, 0)}));
}

TEST_F(MarkingListBoxTest, TheListOnScreenIsDrawnByItsObject)
{
    list_.SetItemHeight(0, 18);
    EXPECT_EQ(list_.GetItemHeight(0), 18);
    list_.SetHorizontalExtent(400);
    EXPECT_EQ(list_.GetHorizontalExtent(), 400);
    list_.SetMark(1, 1);
    list_.SetSel(1);
    list_.SetSel(3);
    EXPECT_EQ(list_.GetSelCount(), 2);
    int selected[4] = {};
    ASSERT_EQ(list_.GetSelItems(4, selected), 2);
    EXPECT_EQ(selected[0], 1);
    EXPECT_EQ(selected[1], 3);
    WidgetOf(&host_)->show();
    auto* widget = qobject_cast<QListWidget*>(FindControl(&host_, 1437));
    ASSERT_NE(widget, nullptr);
    // visualItemRect is relative to the viewport, so the viewport is what gets grabbed and the
    // row's coordinates fit the image.
    QImage shot = widget->viewport()->grab().toImage();
    const QRect row1 = widget->visualItemRect(widget->item(1));
    EXPECT_EQ(row1.height(), 18);
    bool red = false;
    // QRect::bottom() is the last pixel line inside the row, hence <=. The width is cut at the
    // image, as a row may reach beyond the viewport.
    for (int y = row1.top(); y <= row1.bottom(); ++y)
        for (int x = row1.left(); x < std::min(row1.right(), shot.width()); ++x)
            red = red || shot.pixelColor(x, y) == QColor(255, 0, 0);
    EXPECT_TRUE(red) << "the marked, selected entry in red";
    const QColor highlight(GetRValue(GetSysColor(COLOR_HIGHLIGHT)), GetGValue(GetSysColor(COLOR_HIGHLIGHT)),
                           GetBValue(GetSysColor(COLOR_HIGHLIGHT)));
    // This point must hit background, so no glyph may reach it: one pixel below the row's top and
    // 100 pixels in.
    EXPECT_EQ(shot.pixelColor(row1.left() + 100, row1.top() + 1), highlight);
    const QRect row0 = widget->visualItemRect(widget->item(0));
    EXPECT_EQ(shot.pixelColor(row0.left() + 100, row0.top() + 1), QColor(Qt::white)) << "unselected on the DC's white";
}
