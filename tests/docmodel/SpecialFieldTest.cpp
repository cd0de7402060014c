/*
 * Tests the field types whose stored text holds an address, a time, a colour or a font, and the
 * screen size field, which holds one of a fixed set of choices. The text fields take whatever they
 * are given, and typed readers such as GetSeconds, GetColor and GetLogFont interpret it later, so
 * many cases pair a text with the value read from it. Small derived structs add the keyword these
 * types lack. The screen size also passes through a TextArchive in memory, written and read back
 * by its keyword.
 */
#include "docmodel/CommonServices.h"
#include "docmodel/DFLOGFONT.h"
#include "docmodel/DFRgb.h"
#include "docmodel/DFScreenSize.h"
#include "docmodel/DFTCPIPAddress.h"
#include "docmodel/DFTimeHMS.h"
#include "docmodel/ErrorCodes.h"
#include "docmodel/TextArchive.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>

namespace {

// The types carry no key of their own; a document class gives one.
struct AddressField : DFTCPIPAddress {
    using DFTCPIPAddress::DFTCPIPAddress;
    const char* GetKeyword() const override { return "Address"; }
};
struct TimeField : DFTimeHMS {
    using DFTimeHMS::DFTimeHMS;
    const char* GetKeyword() const override { return "Delay"; }
};
struct RgbField : DFRgb {
    using DFRgb::DFRgb;
    const char* GetKeyword() const override { return "LineColor"; }
};
struct LogFontField : DFLOGFONT {
    using DFLOGFONT::DFLOGFONT;
    const char* GetKeyword() const override { return "LabelFont"; }
};

TEST(DFTCPIPAddress, AddressCheck)
{
    // A valid address has exactly four parts of one to three digits, none above 255. Leading zeros
    // pass within that length, so "010" is fine and "01234" is not. Blanks at either end are
    // refused, as nothing is trimmed.
    struct Case {
        const char* text;
        int valid;
    } cases[] = {
        {"192.168.0.1", 1}, {"0.0.0.0", 1},     {"255.255.255.255", 1},
        {"010.001.0.1", 1}, {"192.168.0", 0},   {"256.1.1.1", 0},
        {"1.2.3.4.5", 0},   {"01234.1.1.1", 0}, {"", 0},
        {"1..2.3", 0},      {"1.2.3.", 0},      {".1.2.3", 0},
        {"1.2.3.256", 0},   {" 1.2.3.4", 0},    {"1.2.3.4 ", 0},
        {"1.2.3.a", 0},     {"1.2.3.4.", 0},    {"999.1.1.1", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DFTCPIPAddress::IsValidAddress(c.text), c.valid) << '"' << c.text << '"';
    EXPECT_EQ(DFTCPIPAddress::IsValidAddress(nullptr), 0);

    AddressField field("10.0.0.300"); // the field keeps any text
    CString text;
    EXPECT_EQ(field.GetCheckedText(text), 0);
    EXPECT_EQ(text, CString("10.0.0.300"));
    field.FromString("10.0.0.3");
    EXPECT_EQ(field.GetCheckedText(text), 1);
    EXPECT_TRUE(field.IsKind(FieldKind::String));
}

TEST(DFTimeHMS, ParseTimeTriplet)
{
    // Parts that the text leaves out keep what the caller put in, so callers set their defaults
    // first. Blanks may stand around a separator or at the end, but not at the start. Too large a
    // number is capped at 999999 and still counts as read.
    struct Case {
        const char* text;
        int ok;
        int a, b, c; // -1: left as initialised
    } cases[] = {
        {"1:2:3", 1, 1, 2, 3},
        {"12", 1, 12, -1, -1},
        {"1:2", 1, 1, 2, -1},
        {"1 : 2 : 3 ", 1, 1, 2, 3},
        {"120:75:80", 1, 120, 75, 80},
        {"1:2:3:4", 0, 0, 0, 0},
        {"1:2:3x", 0, 0, 0, 0},
        {"a1:2", 0, 0, 0, 0},
        {" 1:2", 0, 0, 0, 0},
        {"1:x", 0, 0, 0, 0},
        {"1:", 0, 0, 0, 0},
        {"1;2", 0, 0, 0, 0},
        {"", 0, 0, 0, 0},
        {"99999999999:0:0", 1, 999999, 0, 0},
    };
    for (const auto& c : cases) {
        int a = -1, b = -1, cc = -1;
        EXPECT_EQ(ParseTimeTriplet(c.text, a, b, cc, ':'), c.ok) << '"' << c.text << '"';
        if (c.ok) {
            EXPECT_EQ(a, c.a) << c.text;
            EXPECT_EQ(b, c.b) << c.text;
            EXPECT_EQ(cc, c.c) << c.text;
        }
    }
    int a = 0, b = 0, c = 0;
    EXPECT_EQ(ParseTimeTriplet("7.8.9", a, b, c, '.'), 1);
    EXPECT_EQ(c, 9);
    EXPECT_EQ(FormatTimeTriplet(7, 8, 9, '.'), CString("07.08.09"));
    EXPECT_EQ(FormatTimeTriplet(100, 0, 5, ':'), CString("100:00:05"));
    EXPECT_EQ(FormatTimeTriplet(-5, 10, -123, ':'), CString("-5:10:-123")) << "a sign takes the padding's place";
    // The lowest int is written as a difference because the literal 2147483648 does not fit an
    // int. The result has 25 characters instead of the usual eight, so no buffer may be sized for
    // two digits a part.
    EXPECT_EQ(FormatTimeTriplet(-2147483647 - 1, 0, 2147483647, '/'), CString("-2147483648/00/2147483647"));
    EXPECT_EQ(FormatTimeTriplet(1, 2, 3, '\0'), CString("01")) << "a zero separator ends the text";
}

TEST(DFTimeHMS, NormalizeAndSeconds)
{
    // Normalize cuts each part to its own maximum, without carrying: 120:75:80 becomes 99:59:59.
    // Missing parts become 00. A text that does not parse returns the error and stays as it was.
    struct Case {
        const char* text;
        int result;
        const char* after;
    } cases[] = {
        {"120:75:80", 0, "99:59:59"},
        {"1:2", 0, "01:02:00"},
        {"5", 0, "05:00:00"},
        {"01:02:03", 0, "01:02:03"},
        {"1:2x", kErrInvalidTime, "1:2x"},
        {"ab", kErrInvalidTime, "ab"},
        {"", kErrInvalidTime, ""},
    };
    for (const auto& c : cases) {
        TimeField field(c.text);
        EXPECT_EQ(field.Normalize(), c.result) << c.text;
        EXPECT_EQ(field.GetString(), CString(c.after)) << c.text;
    }

    TimeField field;
    field.SetSeconds(3 * 3600 + 25 * 60 + 7);
    EXPECT_EQ(field.GetString(), CString("03:25:07"));
    EXPECT_EQ(field.GetSeconds(), 3 * 3600 + 25 * 60 + 7);
    field.FromString("100:00:01");
    EXPECT_EQ(field.GetSeconds(), 360001);
    field.FromString("99999999999:99999999999:0");
    field.GetSeconds(); // a damaged text gives some number, never overflow
    // What a text short of or past the three plain numbers gives.
    const std::pair<const char*, int> seconds[] = {{"1:2", 3720}, {" 1:2:3", 3723}, {"1:2:3x", 3723}, {"1:-2:3", 3483},
                                                   {"x", 0},      {"", 0},          {"1::3", 3600}};
    // GetSeconds is more lenient than ParseTimeTriplet. It adds up the numbers until one cannot be
    // read: "1:2:3x" still gives 3723, "1:-2:3" gives 3600 - 120 + 3 = 3483, and "1::3" stops at
    // the empty minutes, so its 3 is lost and 3600 remains.
    for (const auto& [text, expected] : seconds) {
        field.FromString(text);
        EXPECT_EQ(field.GetSeconds(), expected) << text;
    }
}

TEST(DFRgb, ColourText)
{
    RgbField field;
    EXPECT_EQ(field.GetString(), CString("0,0,0"));
    EXPECT_EQ(field.GetColor(), RGB(0, 0, 0));
    field.SetColor(RGB(255, 128, 1));
    EXPECT_EQ(field.GetString(), CString("255,128,1"));
    EXPECT_EQ(field.GetColor(), COLORREF(0x0180FF)) << "red in the low byte";
    field.FromString("300,2");
    // 300 & 0xFF is 44, so an oversized part wraps instead of being clipped to 255.
    EXPECT_EQ(field.GetColor(), RGB(300 & 0xFF, 2, 0)) << "low bytes; missing parts 0";
    EXPECT_TRUE(field.IsKind(FieldKind::Rgb));
    EXPECT_TRUE(field.IsKind(FieldKind::String));
    EXPECT_FALSE(field.IsKind(FieldKind::LogFont));
}

TEST(DFLOGFONT, FontTextRoundTrip)
{
    LogFontField field;
    LOGFONT font;
    int size = 0;
    EXPECT_EQ(field.GetLogFont(font, &size), 1);
    EXPECT_EQ(size, 8);
    EXPECT_EQ(font.lfHeight, -11);
    EXPECT_EQ(font.lfOutPrecision, 4);
    EXPECT_STREQ(font.lfFaceName, "Arial");

    font.lfWeight = 700;
    font.lfItalic = 1;
    font.lfCharSet = 238;
    std::strcpy(font.lfFaceName, "Courier New");
    field.SetLogFont(font, 10);
    // The size comes first, then the LOGFONT members in declaration order, and the face name last.
    // A name can contain blanks, as here.
    EXPECT_EQ(field.GetString(), CString("10,-11,0,0,0,700,1,0,0,238,4,0,0,0,Courier New"));
    LOGFONT back;
    EXPECT_EQ(field.GetLogFont(back), 1);
    EXPECT_EQ(back.lfWeight, 700);
    EXPECT_EQ(back.lfCharSet, 238);
    EXPECT_STREQ(back.lfFaceName, "Courier New");

    // The seventh number lands in lfItalic, where 257 leaves 1. The 60 letters are cut so that the
    // terminator still fits the 32 characters of lfFaceName.
    field.FromString(("1,2,3,4,5,6,257,0,0,0,0,0,0,0," + std::string(60, 'F')).c_str());
    EXPECT_EQ(field.GetLogFont(back), 1);
    EXPECT_EQ(back.lfItalic, 1) << "a byte member takes the low byte";
    EXPECT_EQ(std::strlen(back.lfFaceName), 31u) << "face name cut to 31";

    field.FromString("8,-11");
    EXPECT_EQ(field.GetLogFont(back), 0);
    // back still held a weight of 6 from the text before, so a failed read must not leave that old
    // value standing.
    EXPECT_EQ(back.lfWeight, 0);
    EXPECT_TRUE(field.IsKind(FieldKind::LogFont));
}

TEST(DFScreenSize, ChoicesGridAndKeyLine)
{
    DFScreenSize size;
    EXPECT_EQ(size.GetValue(), DFScreenSize::Size8x40);
    EXPECT_EQ(size.GetRows(), 8);
    EXPECT_EQ(size.GetColumns(), 40);
    EXPECT_TRUE(size.IsKind(FieldKind::ScreenSize));
    EXPECT_TRUE(size.IsKind(FieldKind::Enumerated));

    // The offered order and display texts.
    const char* order[] = {"Report", "16x40", "8x20", "8x40", "4x20", "2x20", "2x16"};
    ASSERT_EQ(size.GetItemCount(), 7);
    for (int i = 0; i < 7; ++i)
        EXPECT_STREQ(size.GetItemText(i), order[i]);

    // A pair that matches no grid, such as 8 by 30, is accepted as Report. That choice keeps no
    // numbers, so rows and columns then read 0.
    struct Case {
        int rows, columns;
        int value;
    } cases[] = {
        {16, 40, DFScreenSize::Size16x40}, {8, 20, DFScreenSize::Size8x20}, {8, 40, DFScreenSize::Size8x40},
        {4, 20, DFScreenSize::Size4x20},   {2, 20, DFScreenSize::Size2x20}, {2, 16, DFScreenSize::Size2x16},
        {8, 30, DFScreenSize::Report},     {0, 0, DFScreenSize::Report},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(size.SetFromRowsColumns(c.rows, c.columns), 1);
        EXPECT_EQ(size.GetValue(), c.value) << c.rows << "x" << c.columns;
        int rows = c.value == DFScreenSize::Report ? 0 : c.rows;
        int columns = c.value == DFScreenSize::Report ? 0 : c.columns;
        EXPECT_EQ(size.GetRows(), rows);
        EXPECT_EQ(size.GetColumns(), columns);
    }

    // Written by keyword, read back by keyword.
    size.SetValue(DFScreenSize::Size2x16);
    TextArchive out;
    out.OpenMemory();
    size.WriteText(out, -1);
    EXPECT_NE(out.GetWrittenText().find("ScreenSize=2x16"), std::string::npos);

    TextArchive in;
    in.OpenText("ScreenSize=16x40\n");
    in.NextLine();
    DFScreenSize read;
    EXPECT_EQ(read.ReadText(in, -1), 1);
    EXPECT_EQ(read.GetValue(), DFScreenSize::Size16x40);

    DFScreenSize copy;
    copy.CopyFrom(read);
    EXPECT_EQ(copy.IsEqual(read), 1);
    EXPECT_EQ(copy.IsEqual(size), 0);
    EXPECT_EQ(size.IsAllowed(0), 0);
}

// A screen size field on a terminal without the large grids.
struct SmallScreenSize : DFScreenSize {
    int IsAllowed(int value) const override { return value != Size16x40 && value != Report; }
};

TEST(DFScreenSize, StringListHoldsTheAcceptedChoices)
{
    SmallScreenSize size;
    std::vector<CString> list{"kept"};
    // All seven choices are counted in the result, although only five are accepted and appended.
    // The entry already in the list stays in front, and the rest follow the offered order.
    EXPECT_EQ(FillStringListFromEnum(size, list), 7);
    std::vector<CString> expected{"kept", "8x20", "8x40", "4x20", "2x20", "2x16"};
    EXPECT_EQ(list, expected);
}

} // namespace
