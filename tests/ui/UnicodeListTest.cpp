// The report list with 16-bit cells: placeholders in the list and texts in
// the control's stores, which stores follow row insertions and deletions,
// the Unicode font (the setting, the user's choice when there is none,
// made anew after a refill) and the drawing of 16-bit cells.
#include "platform/base/Profile.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/MessageLoop.h"
#include "platform/ui/QtWindow.h"
#include "platform/ui/Resources.h"
#include "tests/support/WidgetTest.h"
#include "ui/framework/COEListCtrlUni.h"
#include "ui/framework/UnicodeTextFont.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The language tables keep values in the columns; the test looks at them.
class LanguageList : public COEListCtrlUni {
public:
    int& UserValue(int column) { return m_userValue[column]; }
};

int unicodeListAsked = 0;

// The user picks "DejaVu Sans Mono" in the font choice.
CString unicodeListChooser()
{
    ++unicodeListAsked;
    WriteProfileString("General", "UnicodeFontFaceName", "DejaVu Sans Mono");
    return "DejaVu Sans Mono";
}

class UnicodeListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(InitWidgetLayer());
        SetProfileKey("", "UnicodeListTest");
        WriteProfileString("General", "UnicodeFontFaceName", "DejaVu Sans");
        unicodeListAsked = 0;
        AddResourceText("DIALOG 9611 \"Languages\" size=420,240\n"
                        "  LISTCTRL 985 \"\" ownerdraw showselalways\n"
                        "END\n");
        ASSERT_TRUE(parent_.Create(9611));
        ASSERT_TRUE(list_.SubclassDlgItem(985, &parent_));
        list_.InsertColumn(0, "Id", LVCFMT_LEFT, 60);
        list_.InsertColumn(1, "English", LVCFMT_LEFT, 130);
        list_.InsertColumn(2, "Russian", LVCFMT_LEFT, 130);
        list_.InsertColumn(3, "Greek", LVCFMT_LEFT, 130);
    }
    void TearDown() override
    {
        SetUnicodeFontChooser(nullptr);
        WriteProfileString("General", nullptr, nullptr);
        SetProfileKey("", "pnf");
        parent_.DestroyWindow();
        FlushDeferredDeletes();
    }
    // Rows "0", "1" ... with "en i" in sub-item 1 and "ru i" in sub-item 2.
    void Fill(int rows)
    {
        list_.DeleteAllItems();
        list_.SetColumnUnicode(0);
        list_.SetColumnUnicode(1);
        for (int i = 0; i < rows; ++i) {
            list_.InsertItem(i, std::to_string(i).c_str());
            list_.SetItemTextW(i, 1, Text("en", i));
            list_.SetItemTextW(i, 2, Text("ru", i));
        }
    }
    static CStringW Text(const char* language, int row)
    {
        std::string s = std::string(language) + " " + std::to_string(row);
        return CStringW(std::u16string(s.begin(), s.end()).c_str());
    }

    CDialog parent_;
    LanguageList list_;
};

} // namespace

TEST_F(UnicodeListTest, SixteenBitTextsLiveInTheStoresBehindPlaceholders)
{
    for (int i = 0; i < 5; ++i)
        list_.InsertItem(i, "row");
    const CStringW zhuk(u"\u0416\u0443\u043A\u0438!"); // 5 characters
    EXPECT_EQ(list_.SetItemTextW(3, 2, zhuk), 1);
    EXPECT_EQ(list_.GetItemText(3, 2), "WWWWW");
    EXPECT_EQ(list_.GetUnicodeText(3, 2), zhuk);
    EXPECT_EQ(list_.SetItemTextW(3, 2, CStringW()), 1);
    EXPECT_EQ(list_.GetItemText(3, 2), "");
    EXPECT_EQ(list_.GetUnicodeText(3, 2), CStringW());

    // Cells without a store entry, and cells no store is for.
    struct Case {
        int row;
        int subItem;
    } const outside[] = {{4, 3}, {300, 2}, {-1, 2}, {0, 0}, {0, 21}};
    for (const Case& c : outside) {
        SCOPED_TRACE(testing::Message() << c.row << "/" << c.subItem);
        EXPECT_EQ(list_.GetUnicodeText(c.row, c.subItem), CStringW());
    }
    EXPECT_EQ(list_.SetItemTextW(1, 0, zhuk), 0) << "the label is an 8-bit column";
    EXPECT_EQ(list_.GetItemText(1, 0), "row");
    EXPECT_EQ(list_.SetItemTextW(-1, 1, zhuk), 0);
    EXPECT_EQ(list_.SetItemTextW(1, 21, zhuk), 0);
}

TEST_F(UnicodeListTest, OnlySubItemOneFollowsInsertedAndDeletedRows)
{
    Fill(4);
    ASSERT_EQ(list_.InsertItem(1, "Neu \xC4"), 1);
    EXPECT_EQ(list_.GetUnicodeText(1, 1), CStringW(u"Neu \u00C4")) << "the label's 16-bit form";
    EXPECT_EQ(list_.GetUnicodeText(2, 1), Text("en", 1));
    EXPECT_EQ(list_.GetUnicodeText(4, 1), Text("en", 3));
    EXPECT_EQ(list_.GetUnicodeText(1, 2), Text("ru", 1)) << "other stores stay by row";
    EXPECT_EQ(list_.GetUnicodeText(2, 2), Text("ru", 2));

    ASSERT_TRUE(list_.DeleteItem(1));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(list_.GetUnicodeText(i, 1), Text("en", i));

    // A row past the end is appended: its text goes with it.
    ASSERT_EQ(list_.InsertItem(9, "last"), 4);
    EXPECT_EQ(list_.GetUnicodeText(4, 1), CStringW(u"last"));
    EXPECT_EQ(list_.GetUnicodeText(3, 1), Text("en", 3));
    // A row the list does not have leaves the texts alone.
    EXPECT_FALSE(list_.DeleteItem(7));
    EXPECT_EQ(list_.GetUnicodeText(4, 1), CStringW(u"last"));
}

TEST_F(UnicodeListTest, ClearingForgetsColumnsAndMakesTheFontAnew)
{
    EXPECT_EQ(list_.IsUnicodeFontMade(), 0);
    EXPECT_EQ(list_.UserValue(0), -1);
    list_.SetColumnUnicode(1);
    EXPECT_EQ(list_.IsColumnUnicode(1), 1);
    EXPECT_EQ(list_.IsColumnUnicode(0), 0);
    EXPECT_STREQ(list_.GetUnicodeLogFont().lfFaceName, "DejaVu Sans");
    EXPECT_EQ(list_.GetUnicodeLogFont().lfHeight, 16);
    EXPECT_EQ(list_.GetUnicodeLogFont().lfWeight, 400);
    EXPECT_EQ(list_.GetUnicodeLogFont().lfCharSet, 1);
    EXPECT_EQ(WindowFontFace(list_), "DejaVu Sans");
    list_.UserValue(19) = 7;

    // While the font is made, a new face waits for the next refill.
    WriteProfileString("General", "UnicodeFontFaceName", "DejaVu Serif");
    list_.MakeUnicodeFont();
    EXPECT_EQ(WindowFontFace(list_), "DejaVu Sans");

    list_.InsertItem(0, "row");
    list_.SetItemTextW(0, 2, CStringW(u"kept"));
    EXPECT_TRUE(list_.DeleteAllItems());
    EXPECT_EQ(list_.GetItemCount(), 0);
    EXPECT_EQ(list_.IsColumnUnicode(1), 0);
    EXPECT_EQ(list_.UserValue(19), -1);
    EXPECT_EQ(list_.IsUnicodeFontMade(), 0);
    EXPECT_EQ(list_.GetUnicodeText(0, 2), CStringW(u"kept")) << "the stores keep their texts";

    list_.SetColumnUnicode(0);
    EXPECT_EQ(list_.IsUnicodeFontMade(), 1);
    EXPECT_EQ(WindowFontFace(list_), "DejaVu Serif");

    // Columns no flag is for.
    list_.SetColumnUnicode(-1);
    list_.SetColumnUnicode(20);
    EXPECT_EQ(list_.IsColumnUnicode(-1), 0);
    EXPECT_EQ(list_.IsColumnUnicode(20), 0);
}

TEST_F(UnicodeListTest, WithoutAFontTheUserIsAskedOnce)
{
    WriteProfileString("General", "UnicodeFontFaceName", nullptr);
    EXPECT_EQ(GetUnicodeTextFontFace(), "Times New Roman") << "nobody to ask";

    SetUnicodeFontChooser(unicodeListChooser);
    list_.SetColumnUnicode(0);
    list_.SetColumnUnicode(2);
    EXPECT_EQ(unicodeListAsked, 1);
    EXPECT_STREQ(list_.GetUnicodeLogFont().lfFaceName, "DejaVu Sans Mono");
    list_.DeleteAllItems();
    list_.SetColumnUnicode(0);
    EXPECT_EQ(unicodeListAsked, 1) << "the choice is in the settings now";

    // A face longer than the logical font holds is cut to 31 characters.
    std::string face(40, 'F');
    WriteProfileString("General", "UnicodeFontFaceName", face.c_str());
    list_.DeleteAllItems();
    list_.SetColumnUnicode(0);
    EXPECT_EQ(std::string(list_.GetUnicodeLogFont().lfFaceName), face.substr(0, 31));
}

TEST_F(UnicodeListTest, SixteenBitCellsAreDrawnFromTheStore)
{
    Fill(2);
    const CStringW greek(u"\u03B1\u03B2\u03B3 \u0394\u03A9");
    list_.SetItemText(0, 3, "plain");
    list_.SetItemTextW(1, 2, greek);
    CRect bounds;
    ASSERT_TRUE(list_.GetItemRect(1, &bounds, LVIR_BOUNDS));
    CRect cell(60 + 130, bounds.top, 60 + 130 + 130, bounds.bottom);

    // The row as the list draws it, and the cell drawn with the text
    // itself and with its placeholder.
    auto draw = [&](auto&& paint) {
        CBitmap bitmap;
        bitmap.CreateCompatibleBitmap(nullptr, bounds.right + 20, bounds.bottom + 4);
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        dc.SelectObject(&bitmap);
        paint(dc);
        QImage image(cell.Width(), cell.Height(), QImage::Format_RGB32);
        for (int y = 0; y < cell.Height(); ++y)
            for (int x = 0; x < cell.Width(); ++x) {
                COLORREF c = dc.GetPixel(cell.left + x, cell.top + y);
                image.setPixel(x, y, qRgb(GetRValue(c), GetGValue(c), GetBValue(c)));
            }
        return image;
    };
    QImage row = draw([&](CDC& dc) {
        DRAWITEMSTRUCT item;
        item.itemID = 1;
        item.pDC = &dc;
        item.rcItem = bounds;
        list_.DrawItem(&item);
    });
    CFont font;
    font.CreateFontIndirect(&list_.GetUnicodeLogFont());
    auto text = [&](const CStringW& shown) {
        return draw([&](CDC& dc) {
            dc.SelectObject(&font);
            dc.SetTextColor(GetSysColor(COLOR_WINDOWTEXT));
            dc.SetBkColor(GetSysColor(COLOR_WINDOW));
            dc.ExtTextOutW(cell.left + 2, cell.top + 1, ETO_OPAQUE | ETO_CLIPPED, cell, shown);
        });
    };
    EXPECT_EQ(row, text(greek));
    EXPECT_NE(row, text(CStringW(u"WWWWWW"))) << "the test would see nothing";
}
