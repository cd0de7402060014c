/*
 * Checks the analog numeric and bar graph text objects against the encoders of the current
 * terminal, which supply their defaults, limits and supported fields. For that reason each test
 * sets up its project or terminal before it creates an object. The tables change one new object
 * per case and compare the error code and the field that the encoder names. The object's own
 * Verify() leaves its code in a shared error record, which is read through GetErrorCode(). The
 * other tests cover checks on single fields, the sort order and the printed forms.
 */
#include "docmodel/CVerifyPoint.h"
#include "docmodel/ErrorRecord.h"
#include "docmodel/TextArchive.h"
#include "encoders/TOTxAnaBar.h"
#include "encoders/TOTxAnaNumeric.h"
#include "project/DProject.h"
#include "screenobjects/DTxAnalog.h"
#include "tests/support/ContentTerminal.h"
#include "tests/support/DocumentText.h"
#include "tests/support/LinePrinter.h"
#include "tests/support/TextObjectProject.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// The encoder's answer on an object and the key of the field it names.
template <class Encoder, class Object>
std::pair<int, std::string> textAnalogChecked(Encoder* encoder, Object& object)
{
    // Starting from null lets a check that names no field come back as an empty key.
    DDataField* field = nullptr;
    const int code = encoder->Verify(&object, field);
    return {code, field ? field->GetKeyword() : ""};
}

} // namespace

TEST(TextAnalogTest, NewObjectsTakeTheBaseEncodersDefaults)
{
    TextObjectProject project;
    DTxAnaNumeric numeric;
    EXPECT_EQ(numeric.GetLength(), 5u);
    EXPECT_EQ(numeric.m_MinValue.GetValue(), -32768.0);
    EXPECT_EQ(numeric.m_MaxValue.GetValue(), 32767.0);
    EXPECT_EQ(numeric.m_Gain.GetValue(), 1.0);
    EXPECT_TRUE(numeric.m_Man.IsSupportedByTerminal());
    // An unsupported field still exists in the object; it is only marked as not applying to this
    // model.
    EXPECT_FALSE(numeric.m_SecurityLevel.IsSupportedByTerminal());
    EXPECT_FALSE(numeric.m_ZeroFill.IsSupportedByTerminal());

    DTxAnaBar bar;
    EXPECT_EQ(bar.GetLength(), 40u); // the display's text width
    EXPECT_EQ(bar.m_Direction.GetValue(), DTxAnaBar::Right);
    EXPECT_EQ(bar.m_MaxValue.GetValue(), 100.0);

    // A reset comes back to the same values.
    numeric.m_Positions.SetValue(9);
    // The 9 set before must give way to the encoder's 5.
    numeric.Reset();
    EXPECT_EQ(numeric.GetLength(), 5u);
}

TEST(TextAnalogTest, ManDoesNotApplyOnATouchModel)
{
    TextObjectTerminal::Options touch;
    touch.touchKeys = true;
    TextObjectProject project(touch);
    DTxAnaNumeric numeric;
    EXPECT_FALSE(numeric.m_Man.IsSupportedByTerminal());
    // Losing one field does not make the whole object unsupported.
    EXPECT_EQ(numeric.IsSupportedByTerminal(), 1);
}

TEST(TextAnalogTest, AnalogNumericChecksInOrder)
{
    struct Case {
        const char* what;
        std::function<void(DTxAnaNumeric&)> change;
        int code;
        const char* field;
    };
    // Three decimals are refused with 4 positions and accepted with 5, so two positions must
    // remain beside them. In "decimals win over the range" both faults are present: 4 decimals
    // leave just one of the default 5 positions, and that is reported before the reversed 10 and
    // 5.
    const Case cases[] = {
        {"defaults", [](DTxAnaNumeric&) {}, 0, ""},
        {"word address", [](DTxAnaNumeric& o) { SetAddress(o.m_IO, "D100"); }, 0, ""},
        {"bit address", [](DTxAnaNumeric& o) { SetAddress(o.m_IO, "M1"); }, kErrIONotWord, "IO"},
        {"refused address", [](DTxAnaNumeric& o) { SetAddress(o.m_IO, "Q99999"); }, kErrInvalidIO, "IO"},
        {"no positions", [](DTxAnaNumeric& o) { o.m_Positions.SetValue(0); }, kErrValueTooSmall, "Positions"},
        {"wider than the display", [](DTxAnaNumeric& o) { o.m_Positions.SetValue(41); }, kErrValueTooLarge,
         "Positions"},
        {"decimals leave no room", [](DTxAnaNumeric& o) { o.m_Decimals.SetValue(3), o.m_Positions.SetValue(4); },
         kErrValueTooLarge, "Decimals"},
        {"decimals fit", [](DTxAnaNumeric& o) { o.m_Decimals.SetValue(3), o.m_Positions.SetValue(5); }, 0, ""},
        {"gain 0", [](DTxAnaNumeric& o) { o.m_Gain.SetValue(0); }, kErrValueTooSmall, "Gain"},
        {"gain too small", [](DTxAnaNumeric& o) { o.m_Gain.SetValue(1e-40); }, kErrAbsoluteTooSmall, "Gain"},
        {"offset too large", [](DTxAnaNumeric& o) { o.m_Offset.SetValue(1e39); }, kErrAbsoluteTooLarge, "Offset"},
        {"reversed range", [](DTxAnaNumeric& o) { o.m_MinValue.SetValue(10), o.m_MaxValue.SetValue(5); },
         kErrMinNotBelowMax, "MinValue"},
        {"decimals win over the range",
         [](DTxAnaNumeric& o) { o.m_MinValue.SetValue(10), o.m_MaxValue.SetValue(5), o.m_Decimals.SetValue(4); },
         kErrValueTooLarge, "Decimals"},
        {"field checks before the range", [](DTxAnaNumeric& o) { o.m_MinValue.SetValue(10), o.m_Gain.SetValue(0); },
         kErrValueTooSmall, "Gain"},
    };
    TextObjectProject project;
    TOTxAnaNumeric* encoder = GetCurrentTxAnaNumericEncoder();
    ASSERT_TRUE(encoder);
    for (const Case& c : cases) {
        DTxAnaNumeric o;
        // The address is set before the change so that a case can replace it with its own.
        SetAddress(o.m_IO, "D1");
        c.change(o);
        EXPECT_EQ(textAnalogChecked(encoder, o), std::make_pair(c.code, std::string(c.field))) << c.what;
        // The two results run opposite ways: the encoder returns 0 for a good object, while the
        // object's Verify() returns 1.
        EXPECT_EQ(o.Verify(nullptr), c.code == 0 ? 1 : 0) << c.what;
        // For a good object the code must read 0 even when an earlier case left an error behind.
        EXPECT_EQ(GetErrorCode(), c.code) << c.what;
    }
}

TEST(TextAnalogTest, BarGraphChecksInOrder)
{
    struct Case {
        const char* what;
        std::function<void(DTxAnaBar&)> change;
        int code;
        const char* field;
    };
    // The bar may run on over several rows: 320 positions are 8 rows of 40 cells, and 321 is one
    // too many. Equal ends of the range are allowed, and only a minimum above the maximum is
    // refused.
    const Case cases[] = {
        {"defaults", [](DTxAnaBar&) {}, 0, ""},
        {"bit address", [](DTxAnaBar& o) { SetAddress(o.m_IO, "M1"); }, kErrIONotWord, "IO"},
        {"over every row", [](DTxAnaBar& o) { o.m_Positions.SetValue(320); }, 0, ""},
        {"past the last cell", [](DTxAnaBar& o) { o.m_Positions.SetValue(321); }, kErrValueTooLarge, "Positions"},
        {"gain 0", [](DTxAnaBar& o) { o.m_Gain.SetValue(0); }, kErrValueTooSmall, "Gain"},
        {"direction 3", [](DTxAnaBar& o) { o.m_Direction.SetValue(3); }, kErrEntryNotValid, "Direction"},
        {"reversed range", [](DTxAnaBar& o) { o.m_MinValue.SetValue(10), o.m_MaxValue.SetValue(5); },
         kErrMinNotBelowMax, "MinValue"},
        {"equal range", [](DTxAnaBar& o) { o.m_MinValue.SetValue(5), o.m_MaxValue.SetValue(5); }, 0, ""},
    };
    TextObjectProject project;
    TOTxAnaBar* encoder = GetCurrentTxAnaBarEncoder();
    ASSERT_TRUE(encoder);
    for (const Case& c : cases) {
        // No address is set, as an empty one passes outside a verification run.
        DTxAnaBar o;
        c.change(o);
        EXPECT_EQ(textAnalogChecked(encoder, o), std::make_pair(c.code, std::string(c.field))) << c.what;
    }
}

TEST(TextAnalogTest, FieldsRefuseWhatTheEncoderRefuses)
{
    TextObjectProject project;
    DTxAnaNumeric numeric;
    // SetValue stores the 0 without complaint; the encoder's limit shows only when IsValid is
    // asked.
    numeric.m_Gain.SetValue(0);
    EXPECT_FALSE(numeric.m_Gain.IsValid());
    EXPECT_EQ(GetErrorCode(), kErrValueTooSmall);
    // The text is checked without being stored: M3 is a bit address and is refused, D3 is a word.
    EXPECT_FALSE(numeric.m_IO.IsValidText("M3"));
    EXPECT_TRUE(numeric.m_IO.IsValidText("D3"));
    DTxAnaBar bar;
    EXPECT_FALSE(bar.m_Direction.IsValidText("Up"));
    EXPECT_TRUE(bar.m_Direction.IsValidText("Left"));
}

TEST(TextAnalogTest, AnEmptyAddressIsAFindingOfAVerificationRun)
{
    TextObjectProject project;
    DTxAnaNumeric numeric;
    EXPECT_EQ(numeric.Verify(nullptr), 1);
    // This switches a state outside the object, so the same untouched object now fails for its
    // empty address.
    SetVerifying(1, 0);
    EXPECT_EQ(numeric.Verify(nullptr), 0);
    EXPECT_EQ(GetErrorCode(), kErrNoIO);
    // The state must be put back, or later tests in the same run would fail on empty addresses.
    SetVerifying(0, 0);
}

TEST(TextAnalogTest, WithoutTheEncoderTheKindIsUnsupported)
{
    ContentTerminal bare; // a model without text-object encoders
    // The guard is declared after the terminal and so is destroyed first, while the terminal still
    // exists.
    CurrentTerminalGuard guard(&bare);
    DTxAnaNumeric numeric;
    EXPECT_EQ(numeric.IsSupportedByTerminal(), 0);
    // The default length comes from the encoder, so without one it stays 0.
    EXPECT_EQ(numeric.GetLength(), 0u);
    EXPECT_EQ(numeric.Verify(nullptr), 0);
}

TEST(TextAnalogTest, AlarmOrderComparesTheAddressFirst)
{
    TextObjectProject project;
    DTxAnaNumeric a, b;
    SetAddress(a.m_IO, "D1");
    SetAddress(b.m_IO, "D2");
    // Position 1 alone would put b first, as a has the default 5, but the lower address D1 decides
    // for a.
    b.m_Positions.SetValue(1);
    EXPECT_TRUE(a.IsLess(b));
    EXPECT_TRUE(b.IsGreater(a));
    SetAddress(b.m_IO, "D1");
    EXPECT_TRUE(b.IsLess(a)); // then Positions
    // Now both objects are equal, so neither comparison may hold.
    b.m_Positions.SetValue(5);
    EXPECT_FALSE(a.IsLess(b));
    EXPECT_FALSE(a.IsGreater(b));
    // This field decides although the model does not support it: 2 against the default puts b
    // after a.
    b.m_SecurityLevel.SetValue(2); // last of all
    EXPECT_TRUE(a.IsLess(b));
}

TEST(TextAnalogTest, CompactRowsShowTheScaling)
{
    TextObjectProject project;
    DTxAnaNumeric numeric;
    numeric.m_Positions.SetValue(6);
    numeric.m_Decimals.SetValue(2);
    numeric.m_MinValue.SetValue(0);
    numeric.m_MaxValue.SetValue(100);
    numeric.m_Man.SetValue(1);
    numeric.SetRow(1);
    numeric.SetCol(4);
    LinePrinter compact(1);
    ASSERT_TRUE(numeric.PrintContents(&compact, nullptr, nullptr));
    ASSERT_EQ(compact.lines.size(), 1u);
    EXPECT_NE(compact.lines[0].find("ANA NUMERIC"), std::string::npos) << compact.lines[0];
    // Row 1 and column 4 count from 0 and are printed from 1.
    EXPECT_NE(compact.lines[0].find("[  2,  5]"), std::string::npos) << compact.lines[0];
    // The row gives positions and decimals, the range, then the scaling. An offset of 0 is left
    // out, so a gain of 1 reads 1*X, while the bar below with offset 10 and gain 0.5 reads
    // 10+0.5*X.
    EXPECT_NE(compact.lines[0].find("6,2 0 - 100 1*X MAN"), std::string::npos) << compact.lines[0];

    DTxAnaBar bar;
    bar.m_Offset.SetValue(10);
    bar.m_Gain.SetValue(0.5);
    LinePrinter barRow(1);
    ASSERT_TRUE(bar.PrintContents(&barRow, nullptr, nullptr));
    EXPECT_NE(barRow.lines[0].find("0 - 100 10+0.5*X"), std::string::npos) << barRow.lines[0];

    LinePrinter detailed;
    ASSERT_TRUE(numeric.PrintContents(&detailed, nullptr, nullptr));
    EXPECT_TRUE(detailed.Has("ANALOG NUMERIC  [2,5]\t")) << ::testing::PrintToString(detailed.lines);
    EXPECT_TRUE(detailed.Has("\tDecimals\t:2")) << ::testing::PrintToString(detailed.lines);
    EXPECT_TRUE(detailed.Has("\tManeuverable\t:YES")) << ::testing::PrintToString(detailed.lines);
    // Fields the model does not have are left out.
    EXPECT_FALSE(detailed.Has("\tSecurity level\t:0")) << ::testing::PrintToString(detailed.lines);
}
