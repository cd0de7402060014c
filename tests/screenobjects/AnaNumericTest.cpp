/*
 * Tests the analog numeric object: defaults, typed input, the check of the whole object, its text
 * section and its print-outs. A GraphicProject has to exist before the object is made, as the
 * fields work through the terminal's encoder. Input is checked at two levels with different rules:
 * a field's IsValidText judges text as it is typed, while the encoder's Validate judges stored
 * values and reports the first field at fault.
 */
#include "screenobjects/DGrAnaNumeric.h"

#include "docmodel/CVerifyPoint.h"
#include "docmodel/ErrorRecord.h"
#include "docmodel/ObjectTypeTable.h"
#include "docmodel/TextArchive.h"
#include "encoders/TOGrAnaNumeric.h"
#include "terminals/EncoderTable.h"
#include "terminals/Hardware.h"
#include "tests/support/DocumentText.h"
#include "tests/support/GraphicTerminal.h"
#include "tests/support/LinePrinter.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

// Wraps the lines in a section and steps inside before reading. The result of ReadText is not
// passed on, so a failed read shows up only in the field values the caller compares.
void anaNumericReadLines(DBase& o, const std::string& lines)
{
    TextArchive ar;
    ar.OpenText("[GrAnaNumeric]\n" + lines + "[End]\n");
    ar.NextLine();
    ar.NextLine();
    ar.EnterLevel();
    o.ReadText(ar);
}

// Gives the project's terminal the security level field. There is no way back within the project,
// so cases that need a terminal without it have to run first.
void withSecurityLevels(GraphicProject& project)
{
    project.GetTerminal()->SetEncoderClass(EncoderTable::SECURITY_LEVEL_FIELD, "TFSecurityLevel");
}

} // namespace

TEST(AnaNumericTest, ANewObjectTakesTheEncodersDefaultsOrKeepsItsOwn)
{
    {
        GraphicProject project;
        DGrAnaNumeric n(5, 6);
        EXPECT_TRUE(n.IsSupportedByTerminal());
        EXPECT_EQ(n.m_Positions.GetValue(), 5);
        // The default range is that of a signed 16-bit word.
        EXPECT_EQ(n.m_MinValue.GetValue(), -32768.0);
        EXPECT_EQ(n.m_MaxValue.GetValue(), 32767.0);
        EXPECT_EQ(n.m_Gain.GetValue(), 1.0);
        EXPECT_EQ(n.m_Adjust.GetValue(), int(DFTextAdjust::Right));
        EXPECT_EQ(n.GetCharCount(), 5);
        EXPECT_EQ(n.GetX(), 5);
    }
    // With no encoder the numeric fields start at 0 and the text is adjusted left instead of
    // right. Typed values are refused and the check fails.
    GraphicTerminal::Options none;
    none.instruments = false;
    GraphicProject project(none);
    DGrAnaNumeric n;
    EXPECT_FALSE(n.IsSupportedByTerminal());
    EXPECT_EQ(n.m_Positions.GetValue(), 0);
    EXPECT_EQ(n.GetCharCount(), 1); // never narrower than one cell
    EXPECT_EQ(n.m_Adjust.GetValue(), int(DFTextAdjust::Left));
    EXPECT_EQ(n.m_Gain.GetValue(), 0.0);
    EXPECT_FALSE(n.m_Gain.IsValidText("1"));
    EXPECT_FALSE(n.m_Positions.IsSupportedByTerminal());
    EXPECT_EQ(n.Verify(nullptr), 0);
    EXPECT_EQ(CreateObjectByTypeId(32)->GetTypeId(), 32);
}

TEST(AnaNumericTest, PositionsAndDecimalsFollowTheDisplayColumns)
{
    GraphicProject project; // 40 character columns
    DGrAnaNumeric n;
    struct Case {
        DDataField* field;
        const char* text;
        int code; // 0: accepted
    };
    // The limit for positions and decimals is 20 on 40 columns, but decimals may be 0 and
    // positions may not.
    const Case cases[] = {
        {&n.m_Positions, "0", kErrValueTooSmall},
        {&n.m_Positions, "20", 0},
        {&n.m_Positions, "21", kErrValueTooLarge},
        {&n.m_Decimals, "0", 0},
        {&n.m_Decimals, "20", 0},
        {&n.m_Decimals, "21", kErrValueTooLarge},
        {&n.m_Gain, "0", kErrValueTooSmall},
        {&n.m_Offset, "1e-38", kErrAbsoluteTooSmall},
        {&n.m_MaxValue, "1e39", kErrAbsoluteTooLarge},
    };
    for (const Case& c : cases) {
        // Clears the code left by the case before, which could otherwise make a refusal without a
        // code look right.
        SetErrorCode(0);
        EXPECT_EQ(c.field->IsValidText(c.text), c.code ? 0 : 1) << c.field->GetKeyword() << "=" << c.text;
        if (c.code) {
            EXPECT_EQ(GetErrorCode(), c.code) << c.field->GetKeyword() << "=" << c.text;
        }
    }
    // Decimals are not measured against the positions.
    n.m_Positions.SetValue(2);
    EXPECT_TRUE(n.m_Decimals.IsValidText("10"));

    // The same object follows the new display at once. Its limit of 16 equals the 16 columns, so
    // the limit is not simply half the width.
    project.GetTerminal()->SetDisplay(new TDisplay(TDisplay::TYPE_GRAPHIC, 16, 8, 0, 128, 64, 2, 0, 0));
    EXPECT_TRUE(n.m_Positions.IsValidText("16"));
    EXPECT_FALSE(n.m_Positions.IsValidText("17"));
    EXPECT_FALSE(n.m_Decimals.IsValidText("17"));
}

TEST(AnaNumericTest, TheCheckReportsTheFirstFindingWithItsField)
{
    struct Case {
        const char* what;
        std::function<void(DGrAnaNumeric&)> change;
        int code;
        const char* field;
    };
    // Equal ends of the range are accepted here; only a minimum above the maximum is an error.
    // Several cases hold values that IsValidText would refuse but Validate lets through, so adding
    // such a check to the encoder would break them.
    const Case cases[] = {
        {"valid", [](DGrAnaNumeric&) {}, 0, nullptr},
        {"equal range", [](DGrAnaNumeric& n) { n.m_MinValue.SetValue(5), n.m_MaxValue.SetValue(5); }, 0, nullptr},
        {"reversed range", [](DGrAnaNumeric& n) { n.m_MinValue.SetValue(10), n.m_MaxValue.SetValue(5); },
         kErrMinNotBelowMax, "MinValue"},
        {"bit address", [](DGrAnaNumeric& n) { SetAddress(n.m_IO, "M1"); }, kErrIONotWord, "IO"},
        {"gain before range", [](DGrAnaNumeric& n) { n.m_MinValue.SetValue(10), n.m_Gain.SetValue(0); },
         kErrValueTooSmall, "Gain"},
        {"frame", [](DGrAnaNumeric& n) { n.m_Frame.SetValue(3); }, kErrIllegalFrameType, "Frame"},
        // Positions and decimals are checked as the user types them only.
        {"positions", [](DGrAnaNumeric& n) { n.m_Positions.SetValue(0), n.m_Decimals.SetValue(30); }, 0, nullptr},
        // Colours do not apply to the base form.
        {"colour", [](DGrAnaNumeric& n) { n.m_TextColor.SetValue(99); }, 0, nullptr},
        // Without security levels on the model the level is not checked.
        {"level", [](DGrAnaNumeric& n) { n.m_SecurityLevel.SetValue(9); }, 0, nullptr},
    };
    GraphicProject project;
    TOGrAnaNumeric* encoder = GetCurrentAnaNumericEncoder();
    ASSERT_TRUE(encoder);
    for (const Case& c : cases) {
        DGrAnaNumeric n;
        c.change(n);
        const DDataField* field = nullptr;
        EXPECT_EQ(encoder->Validate(&n, field), c.code) << c.what;
        EXPECT_STREQ(field ? field->GetKeyword() : nullptr, c.field) << c.what;
        EXPECT_EQ(n.Verify(nullptr), c.code ? 0 : 1) << c.what;
    }

    // Called after the loop because the "level" case relies on the terminal having no security
    // levels. The same value 9 is now refused.
    withSecurityLevels(project);
    DGrAnaNumeric n;
    EXPECT_TRUE(n.m_SecurityLevel.IsSupportedByTerminal());
    n.m_SecurityLevel.SetValue(9);
    const DDataField* field = nullptr;
    EXPECT_EQ(encoder->Validate(&n, field), kErrIllegalSecurityLevel);
    EXPECT_EQ(field, &n.m_SecurityLevel);
}

TEST(AnaNumericTest, VerificationRunListsTheUnconnectedObject)
{
    GraphicProject project;
    DGrAnaNumeric n;
    // An object without an address passes the ordinary check, as "valid" above shows, and fails
    // only while the verification mode is on. The mode is shared, hence the reset at the end.
    StartVerifyList();
    SetVerifying(1, 1);
    EXPECT_EQ(n.Verify(nullptr), 0);
    EXPECT_EQ(GetErrorCode(), kErrNoIO);
    SetAddress(n.m_IO, "D10");
    EXPECT_EQ(n.Verify(nullptr), 1);
    SetVerifying(0, 1);
}

TEST(AnaNumericTest, TheFrameLineComesTwiceAndReadsAsOneValue)
{
    GraphicProject project;
    DGrAnaNumeric n;
    anaNumericReadLines(n, "x=10\ny=20\nIO=D10\nPositions=6\nDecimals=2\nMan=TRUE\nAdjust=Center\nFrame=Inset\n"
                           "ZeroFill=TRUE\nSecurityLevel=3\nFrame=Inset\n");
    EXPECT_EQ(n.m_Frame.GetValue(), int(DFFrame::Inset));
    EXPECT_EQ(n.m_Positions.GetValue(), 6);
    EXPECT_EQ(n.m_Adjust.GetValue(), int(DFTextAdjust::Center));
    EXPECT_EQ(n.GetFrame(), int(DFFrame::Inset));

    const std::string text = WrittenFields(n);
    const size_t first = text.find("Frame=Inset\n");
    // Has to stop the test on failure: npos + 1 wraps to 0, and the next search would then start
    // from the beginning.
    ASSERT_NE(first, std::string::npos) << text;
    EXPECT_NE(text.find("Frame=Inset\n", first + 1), std::string::npos) << text;
    EXPECT_LT(text.find("ZeroFill=TRUE"), text.rfind("Frame=Inset")); // the second one closes the list

    // Saved, loaded and saved again: the same lines.
    DGrAnaNumeric again;
    // Reading back the written text, with its two Frame lines, must give an equal object and the
    // same text again.
    anaNumericReadLines(again, text);
    EXPECT_EQ(WrittenFields(again), text);
    EXPECT_TRUE(again.IsEqual(&n));
    again.m_ZeroFill.SetValue(0);
    EXPECT_FALSE(again.IsEqual(&n));
}

TEST(AnaNumericTest, PrintOutsGiveTheSettingsInOneLineOrLineByLine)
{
    GraphicProject project;
    DGrAnaNumeric n(5, 6);
    SetAddress(n.m_IO, "D10");
    n.m_Decimals.SetValue(1);
    n.m_MinValue.SetValue(-100);
    n.m_MaxValue.SetValue(100);
    n.m_Man.SetValue(1);

    LinePrinter compact(1);
    ASSERT_TRUE(n.PrintContents(&compact, nullptr, nullptr));
    ASSERT_EQ(compact.lines.size(), 1u);
    // The settings read as positions 5 and decimals 1, the range -100 to 100, a gain of 1 with no
    // offset term, and MAN for the maneuverable flag.
    EXPECT_NE(compact.lines[0].find("ANALOG NUMERIC\t[  5,  6]\tD10\t5,1 -100 - 100 1*X MAN\t"), std::string::npos)
        << compact.lines[0];

    LinePrinter full;
    ASSERT_TRUE(n.PrintContents(&full, nullptr, nullptr));
    // The lines are compared with their exact spacing: the YES and NO values have a blank after
    // the colon, the others have none.
    for (const char* line : {"\tPositions\t:5", "\tDecimals\t:1", "\tMinimum value\t:-100", "\tManeuverable\t: YES",
                             "\tZero fill\t: NO", "\tAdjustment\t:Right"})
        EXPECT_TRUE(full.Has(line)) << line;
}
