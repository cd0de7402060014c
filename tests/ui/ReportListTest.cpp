// The report list: what the parent hears of selection changes (only the
// user's, once per action, with a veto), the selection operations, the
// snapshot that survives a refill, and how rows are drawn.
#include "platform/ui/COEListCtrl.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/MessageLoop.h"
#include "platform/ui/QtWindow.h"
#include "platform/ui/Resources.h"
#include "tests/support/WidgetTest.h"

#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A dialog that logs the list's notifications and answers the question.
class ListParent : public CDialog {
public:
    // Returning TRUE marks the notice as handled and makes *result the answer; a nonzero answer to
    // OELN_SELCHANGING refuses the change.
    BOOL OnNotify(WPARAM, LPARAM lParam, LRESULT* result) override
    {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        // Only the selection notices: keys are told as well.
        if (header->code == LVN_KEYDOWN)
            return FALSE;
        codes.push_back(header->code);
        *result = header->code == OELN_SELCHANGING ? veto : 0;
        return TRUE;
    }
    int Count(int code) const { return int(std::count(codes.begin(), codes.end(), code)); }

    std::vector<int> codes;
    // Stays in force until a test sets it back to 0, and affects no notice but OELN_SELCHANGING.
    int veto = 0;
};

// The list sits in a real dialog whose OnNotify records what arrives, so tests act on list_ and
// then compare parent_.codes with the selection.
class ReportListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(InitWidgetLayer());
        // The template has to be registered before Create looks up 9601.
        AddResourceText("DIALOG 9601 \"List\" size=420,240\n"
                        "  LISTCTRL 984 \"\" ownerdraw showselalways\n"
                        "END\n");
        ASSERT_TRUE(parent_.Create(9601));
        // Columns put in before the control is attached are not counted.
        auto* plain = dynamic_cast<CListCtrl*>(parent_.GetDlgItem(984));
        ASSERT_NE(plain, nullptr);
        plain->InsertColumn(0, "Block", LVCFMT_LEFT, 80);
        ASSERT_TRUE(list_.SubclassDlgItem(984, &parent_));
        // With the first column's 80 pixels, these widths put column 1 at x 80 to 199 and column 2
        // at 200 to 289, which the painting test relies on.
        list_.InsertColumn(1, "Name", LVCFMT_LEFT, 120);
        list_.InsertColumn(2, "Kind", LVCFMT_LEFT, 90);
        Fill(6);
        QWidget* w = WidgetOf(&parent_);
        w->show();
        // The window must be active for the key presses in the tests to reach the list.
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        // Notices raised while filling and showing the list are dropped, so each test starts with
        // an empty log.
        parent_.codes.clear();
    }
    void TearDown() override
    {
        parent_.DestroyWindow();
        // Widgets whose deletion was deferred are removed now rather than during the next test.
        FlushDeferredDeletes();
    }
    void Fill(int rows)
    {
        list_.DeleteAllItems();
        for (int i = 0; i < rows; ++i) {
            list_.InsertItem(i, std::to_string(i).c_str());
            list_.SetItemText(i, 1, ("Screen " + std::to_string(i)).c_str());
            list_.SetItemText(i, 2, "Graphic");
        }
    }
    // The buffer is made as long as the item count, enough for a full selection, then cut to the
    // number of rows GetSelectedItems reports.
    std::vector<int> Selected()
    {
        std::vector<int> rows(size_t(list_.GetItemCount()));
        rows.resize(size_t(list_.GetSelectedItems(int(rows.size()), rows.data())));
        return rows;
    }
    // Searching from -1 includes row 0; the result is -1 when no row has the focus.
    int Focused() { return list_.GetNextItem(-1, LVNI_FOCUSED); }

    ListParent parent_;
    COEListCtrl list_;
};

} // namespace

TEST_F(ReportListTest, TheProgramsOwnSelectionChangesNeverReachTheParent)
{
    EXPECT_EQ(list_.SelectSingle(2), 2);
    EXPECT_EQ(Selected(), std::vector<int>{2});
    EXPECT_EQ(Focused(), 2);
    EXPECT_EQ(list_.SelectItem(4, true), 1);
    const int rows[] = {0, -1, 5, 9};
    EXPECT_EQ(list_.SelectItems(4, rows), 2) << "a negative index is skipped, one past the end fails";
    // SelectItems adds to what is there: rows 2 and 4 from before, plus 0 and 5.
    EXPECT_EQ(Selected(), (std::vector<int>{0, 2, 4, 5}));
    EXPECT_EQ(list_.GetSelectedCount(), 4);
    EXPECT_EQ(list_.GetFirstSelected(), 0);
    EXPECT_EQ(list_.SelectItem(4, false), 1);
    EXPECT_EQ(Selected(), (std::vector<int>{0, 2, 5})) << "select false clears the row";
    // Index -1 stands for every row, for clearing as well as for selecting, and the call still
    // returns 1.
    EXPECT_EQ(list_.SelectItem(-1, false), 1);
    EXPECT_TRUE(Selected().empty());
    EXPECT_EQ(list_.SelectItem(-1, true), 1);
    EXPECT_EQ(list_.GetSelectedCount(), 6);
    EXPECT_EQ(list_.GetItemCountAll(), 6);
    EXPECT_TRUE(parent_.codes.empty());
}

TEST_F(ReportListTest, SelectionOperationsAtTheirEdges)
{
    list_.SelectSingle(3);
    // Rows run from 0 to 5. An index out of range, such as 6 or -2, returns -1 and leaves the
    // selection alone.
    EXPECT_EQ(list_.SelectSingle(6), -1) << "the item count is past the last row";
    EXPECT_EQ(Selected(), std::vector<int>{3});
    EXPECT_EQ(list_.SelectSingle(-2), -1);
    EXPECT_EQ(Selected(), std::vector<int>{3});
    EXPECT_EQ(list_.GetSingleSelection(), 3);
    list_.SelectItem(1, true);
    EXPECT_EQ(list_.GetSingleSelection(), -1) << "two rows selected";
    // -1 is a request to clear both selection and focus. It returns -1 like a failure, so the
    // return value does not tell the two apart.
    EXPECT_EQ(list_.SelectSingle(-1), -1);
    EXPECT_TRUE(Selected().empty());
    EXPECT_EQ(Focused(), -1);
    EXPECT_EQ(list_.GetSingleSelection(), -1);
    EXPECT_EQ(list_.GetFirstSelected(), -1);

    EXPECT_EQ(list_.GetHighlightColumn(), -1);
    // The return value is the column in force after the call: still -1 here, then 1 once column 1
    // is set.
    EXPECT_EQ(list_.SetHighlightColumn(-5), -1);
    EXPECT_EQ(list_.SetHighlightColumn(1), 1);
    EXPECT_EQ(list_.SetHighlightColumn(-1), 1) << "a negative column only asks";
    EXPECT_EQ(list_.GetHighlightColumn(), 1);

    EXPECT_EQ(list_.GetColumnCount(), 2) << "the column inserted before the control was attached is not counted";
    // Deleting from the highest index down keeps the remaining indexes valid. The count goes 2, 1,
    // 0 and stays 0 for the uncounted column; a fourth deletion fails because no column is left.
    list_.DeleteColumn(2);
    list_.DeleteColumn(1);
    list_.DeleteColumn(0);
    EXPECT_EQ(list_.GetColumnCount(), 0) << "never below 0";
    EXPECT_FALSE(list_.DeleteColumn(0));
    EXPECT_EQ(list_.GetColumnCount(), 0);
    EXPECT_TRUE(parent_.codes.empty());
}

TEST_F(ReportListTest, AClickAsksOnceAndAVetoKeepsSelectionAndFocus)
{
    list_.SelectSingle(1);
    parent_.veto = 1;
    list_.ClickRow(3);
    // A refused change ends with the question; OELN_SELCHANGED must not follow.
    EXPECT_EQ(parent_.codes, std::vector<int>{OELN_SELCHANGING});
    EXPECT_EQ(Selected(), std::vector<int>{1});
    EXPECT_EQ(Focused(), 1);

    parent_.codes.clear();
    parent_.veto = 0;
    list_.ClickRow(3);
    EXPECT_EQ(parent_.codes, (std::vector<int>{OELN_SELCHANGING, OELN_SELCHANGED}));
    EXPECT_EQ(Selected(), std::vector<int>{3});
    EXPECT_EQ(Focused(), 3);

    // A click on the row that is already the only selected and focused
    // one changes nothing, so nobody is asked.
    parent_.codes.clear();
    list_.ClickRow(3);
    EXPECT_TRUE(parent_.codes.empty());

    // The keys ask the same way.
    parent_.veto = 1;
    // The focus must stay on row 3 after this refusal, or the second Down would land on 5 instead
    // of 4.
    PressKey(&list_, Qt::Key_Down);
    EXPECT_EQ(parent_.codes, std::vector<int>{OELN_SELCHANGING});
    EXPECT_EQ(Selected(), std::vector<int>{3});
    parent_.veto = 0;
    parent_.codes.clear();
    PressKey(&list_, Qt::Key_Down);
    EXPECT_EQ(Selected(), std::vector<int>{4});
    EXPECT_EQ(parent_.Count(OELN_SELCHANGED), 1);
}

TEST_F(ReportListTest, OneClickThatChangesManyRowsAsksOnce)
{
    const int rows[] = {0, 1, 2, 3};
    list_.SelectItems(4, rows);
    // Five rows change state here, four cleared and one selected, but they belong to one action
    // and give one question.
    list_.ClickRow(5);
    EXPECT_EQ(parent_.Count(OELN_SELCHANGING), 1);
    EXPECT_EQ(parent_.Count(OELN_SELCHANGED), 1);
    EXPECT_EQ(Selected(), std::vector<int>{5});

    // Control and Shift clicks add to the selection.
    parent_.codes.clear();
    list_.ClickRow(1, MK_CONTROL);
    EXPECT_EQ(Selected(), (std::vector<int>{1, 5}));
    // Shift selects the range from the row last clicked with Control, 1 through 3, and drops row
    // 5, which lies outside it.
    list_.ClickRow(3, MK_SHIFT);
    EXPECT_EQ(Selected(), (std::vector<int>{1, 2, 3}));
    // One question for each of the two clicks.
    EXPECT_EQ(parent_.Count(OELN_SELCHANGING), 2);

    // A click below the rows drops the selection.
    list_.ClickRow(-1);
    EXPECT_TRUE(Selected().empty());
}

TEST_F(ReportListTest, TheSnapshotReselectsByIndexAfterARefill)
{
    list_.SelectItem(1, true);
    list_.SelectItem(4, true);
    // The constructor takes the snapshot, so the rows must be selected before this line.
    CListSelection saved(&list_);
    EXPECT_EQ(saved.GetCount(), 2);
    EXPECT_EQ(saved.GetAt(0), 1);
    EXPECT_EQ(saved.GetAt(1), 4);
    // Positions outside 0 to GetCount() - 1 give -1 instead of failing.
    EXPECT_EQ(saved.GetAt(-1), -1);
    EXPECT_EQ(saved.GetAt(2), -1);

    // New contents in another order: the same places are selected.
    list_.DeleteAllItems();
    // Inserting at 0 each time reverses the rows, so row 1 now reads "4". Restoring by text would
    // select other places than 1 and 4.
    for (int i = 0; i < 6; ++i)
        list_.InsertItem(0, std::to_string(i).c_str());
    EXPECT_EQ(saved.Restore(), 2);
    EXPECT_EQ(Selected(), (std::vector<int>{1, 4}));
    EXPECT_EQ(std::string(list_.GetItemText(1, 0)), "4");

    // Rows keep their other states; an empty snapshot clears the list.
    list_.SelectItem(-1, false);
    list_.SelectItem(0, true);
    // A snapshot with entries adds to the current selection, so row 0 stays selected beside 1 and
    // 4.
    saved.Restore();
    EXPECT_EQ(Selected(), (std::vector<int>{0, 1, 4}));
    list_.SelectItem(-1, false);
    // Take replaces the stored rows with the current selection, here none.
    EXPECT_EQ(saved.Take(), 0);
    list_.SelectItem(2, true);
    EXPECT_EQ(saved.Restore(), 0);
    EXPECT_TRUE(Selected().empty());
    EXPECT_TRUE(parent_.codes.empty());
}

TEST_F(ReportListTest, CellTextsAreShortenedToFit)
{
    CClientDC dc(&list_);
    // FitCellText keeps 4 pixels of the cell free, so a text fits when its width is at most the
    // cell's minus 4. The cases are built from measured widths and hold for whatever font is in
    // use.
    int dots = dc.GetTextExtent("...").cx;
    int wide = dc.GetTextExtent("Screen twelve").cx;
    struct Case {
        const char* text;
        int cell;
        const char* shown;
    };
    // A null shown means that the text has to be shortened; how many characters remain depends on
    // the font, so the loop checks the form instead. A cell of dots + 2 leaves 2 pixels less than
    // the dots need.
    const Case cases[] = {
        {"Screen twelve", wide + 4, "Screen twelve"}, // fits exactly
        {"Screen twelve", wide + 3, nullptr},         // one pixel short: shortened
        {"S", dots + 2, "S"},                         // too narrow for even one character and the dots
        {"Screen twelve", dots + 2, "Screen twelve"}, // clipped by the cell, not shortened
        {"", 2, ""},
    };
    for (const Case& c : cases) {
        CString shown = COEListCtrl::FitCellText(dc, c.text, c.cell);
        if (c.shown) {
            EXPECT_EQ(std::string(shown), c.shown) << c.text << " in " << c.cell;
        } else {
            std::string s(shown);
            // At least one character has to stand before the three dots.
            ASSERT_GE(s.size(), 4u) << c.text;
            EXPECT_EQ(s.substr(s.size() - 3), "...");
            // rfind with position 0 can match only at the start, which makes this a prefix test.
            EXPECT_EQ(std::string(c.text).rfind(s.substr(0, s.size() - 3), 0), 0u) << "a prefix of the text";
            EXPECT_LE(dc.GetTextExtent(shown.c_str()).cx, c.cell - 4);
        }
    }
    // A long text is shown whole where it fits, with the dots where not:
    // never cut without them.
    std::string longText(300, 'i');
    EXPECT_EQ(std::string(COEListCtrl::FitCellText(dc, longText.c_str(), 100000)), longText);
    const int longWidth = dc.GetTextExtent(longText.c_str()).cx;
    // The text is one pixel too wide, which alone would not cost 48 characters: the cap decides,
    // and 252 plus the dots makes 255.
    EXPECT_EQ(std::string(COEListCtrl::FitCellText(dc, longText.c_str(), longWidth + 3)), std::string(252, 'i') + "...")
        << "at most 252 characters before the dots";
}

TEST_F(ReportListTest, RowsArePaintedAcrossTheWholeWidth)
{
    TEXTMETRIC tm;
    {
        CClientDC dc(&list_);
        // The row height follows the list's own font, so that font has to be selected before
        // measuring.
        dc.SelectObject(list_.GetFont());
        dc.GetTextMetrics(&tm);
    }
    EXPECT_EQ(list_.GetRowHeight(), tm.tmHeight + tm.tmExternalLeading + 4);

    list_.SelectSingle(0);
    list_.SetHighlightColumn(1);
    list_.SetItemGreyed(2, true);
    EXPECT_EQ(list_.GetItemState(2, OELIS_GREYED), UINT(OELIS_GREYED));
    // The image is taken after the selection, highlight column and grey state are set, since it
    // shows the list as it is at this moment.
    QImage image = GrabWindow(&list_);
    CRect row0;
    CRect row1;
    list_.GetItemRect(0, &row0, LVIR_BOUNDS);
    list_.GetItemRect(1, &row1, LVIR_BOUNDS);
    // Item rectangles count from the viewport, the image from the whole widget, so each sample is
    // shifted by the viewport's position.
    QPoint origin = WidgetOf(&list_)->findChild<QWidget*>("qt_scrollarea_viewport")->pos();
    auto pixel = [&](int x, int y) {
        // Qt and GetSysColor order the colour bytes differently, so the pixel is rebuilt with RGB
        // before comparing.
        QRgb c = image.pixel(origin + QPoint(x, y));
        return RGB(qRed(c), qGreen(c), qBlue(c));
    };
    // The selected row reaches the right edge, beyond the last column.
    int beyond = image.width() - origin.x() - 24;
    // Guards the sample: if the columns reached this far, the next check would prove nothing about
    // the space behind them.
    ASSERT_GT(beyond, row0.right);
    EXPECT_EQ(pixel(beyond, row0.top + 2), GetSysColor(COLOR_HIGHLIGHT));
    // The highlight column of an unselected row, and the next column.
    EXPECT_EQ(pixel(80 + 119, row1.top + 2), GetSysColor(COLOR_3DLIGHT));
    EXPECT_EQ(pixel(80 + 120 + 89, row1.top + 2), GetSysColor(COLOR_WINDOW));
    EXPECT_NE(GetSysColor(COLOR_3DLIGHT), GetSysColor(COLOR_WINDOW)) << "the test would see nothing";
}
