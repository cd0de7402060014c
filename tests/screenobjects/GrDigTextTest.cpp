/*
 * Exercises a screen object that shows one of two texts depending on a bit address. The tests
 * follow its character count, the values its fields accept, the order in which the encoder's check
 * reports findings, the reading and writing of its frame, and its two print-outs. In each test a
 * GraphicProject exists before the first object is built, because the objects and the encoder
 * lookup work against the current project's terminal.
 */
#include "screenobjects/DGrDigText.h"

#include "docmodel/DFuncContainer.h"
#include "docmodel/ErrorRecord.h"
#include "docmodel/ObjectTypeTable.h"
#include "docmodel/TextArchive.h"
#include "encoders/TOGrDigText.h"
#include "project/DProp.h"
#include "tests/support/DocumentText.h"
#include "tests/support/GraphicTerminal.h"
#include "tests/support/LinePrinter.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

TEST(GrDigTextTest, TheCountIsTheLongerTextOrTheFiveOfThePlaceholder)
{
    GraphicProject project;
    DGrDigText text(3, 4);
    EXPECT_TRUE(text.IsSupportedByTerminal());
    EXPECT_EQ(text.m_Adjust.GetValue(), int(DFTextAdjust::Left));
    EXPECT_EQ(text.m_Frame.GetValue(), int(DFFrame::NoFrame));
    EXPECT_EQ(text.GetCharCount(), 5);
    // "Off" has 3 characters and stays below the minimum of 5, so the 7 of "Running" decide the
    // count.
    text.m_TextOff.SetText(CString("Off"), 0);
    text.m_TextOn.SetText(CString("Running"), 0);
    EXPECT_EQ(text.GetCharCount(), 7);
    // A text read from a file made for a longer limit is cut to the limit.
    text.m_TextOn.SetText(CString("Running fast"), 0);
    EXPECT_EQ(text.GetCharCount(), 7);
    EXPECT_EQ(text.GetTransferCharCount(), 0);

    // The on and off properties widen it; other texts do not.
    DGrDigText widened;
    auto* dynamics = new DFuncContainer;
    // The container is attached while empty and filled afterwards. The count is worked out on each
    // call, so properties added later still take effect.
    widened.SetDynamics(dynamics);
    auto* other = new DDigProp;
    other->m_PropertyName.SetText("TEXT");
    other->m_OnValue.SetText("Longer");
    dynamics->AddTail(other);
    EXPECT_EQ(widened.GetCharCount(), 5);
    auto* on = new DDigProp;
    on->m_PropertyName.SetText("TEXT_ON");
    // Only the off value is set here, and its 6 characters are enough to raise the count from 5 to
    // 6.
    on->m_OffValue.SetText("Sixchr");
    dynamics->AddTail(on);
    EXPECT_EQ(widened.GetCharCount(), 6);
    EXPECT_EQ(std::unique_ptr<DBase>(CreateObjectByTypeId(43))->GetTypeId(), kKindGrDigText);
}

TEST(GrDigTextTest, FieldValuesAreCheckedByTheBaseEncoder)
{
    GraphicProject project;
    DGrDigText text;
    struct Case {
        DDataField* field;
        const char* text;
        int code; // 0: accepted
    };
    // The limit is 7 characters: "Seven c" fills it exactly and "Eight ch" is one over.
    const Case cases[] = {
        {&text.m_TextOn, "Seven c", 0},
        {&text.m_TextOn, "Eight ch", kErrStringTooLong},
        {&text.m_TextOff, "a\tb", kErrInvalidCharacter},
        {&text.m_IO, "D10", kErrIONotBit},
        {&text.m_IO, "M10", 0},
        {&text.m_Adjust, "Right", kErrNegative},
        {&text.m_Adjust, "Center", 0},
        {&text.m_Frame, "Inset", 0},
    };
    for (const Case& c : cases) {
        // Clears the code left by the previous rejected case, which could otherwise satisfy the
        // comparison below.
        SetErrorCode(0);
        EXPECT_EQ(c.field->IsValidText(c.text), c.code ? 0 : 1) << c.field->GetKeyword() << "=" << c.text;
        if (c.code) {
            EXPECT_EQ(GetErrorCode(), c.code) << c.field->GetKeyword() << "=" << c.text;
        }
    }
    EXPECT_EQ(text.m_TextOn.GetMaxLength(), 7);
}

TEST(GrDigTextTest, TheCheckReportsTheFirstFindingWithItsField)
{
    struct Check {
        const char* what;
        std::function<void(DGrDigText&)> change;
        int code;
        const char* field;
    };
    // Cases that break two rules at once pin the order of the checks: the address comes before the
    // frame, the frame before the adjustment, and the on text before the off text.
    const Check cases[] = {
        {"valid", [](DGrDigText&) {}, 0, nullptr},
        {"on before off",
         [](DGrDigText& t) { t.m_TextOff.SetText(CString("a\tb"), 0), t.m_TextOn.SetText(CString("Too long"), 0); },
         kErrStringTooLong, "TextOn"},
        {"off", [](DGrDigText& t) { t.m_TextOff.SetText(CString("a\tb"), 0); }, kErrInvalidCharacter, "TextOff"},
        {"address first", [](DGrDigText& t) { SetAddress(t.m_IO, "D1"), t.m_Frame.SetValue(5); }, kErrIONotBit, "IO"},
        {"frame before adjust", [](DGrDigText& t) { t.m_Frame.SetValue(5), t.m_Adjust.SetValue(1); },
         kErrIllegalFrameType, "Frame"},
        {"adjust", [](DGrDigText& t) { t.m_Adjust.SetValue(DFTextAdjust::Right); }, kErrNegative, "Adjust"},
    };
    GraphicProject project;
    TOGrDigText* encoder = GetCurrentGrDigTextEncoder();
    ASSERT_TRUE(encoder);
    for (const Check& c : cases) {
        DGrDigText text;
        c.change(text);
        // Starts as null because a valid object must leave it untouched; EXPECT_STREQ treats two
        // null pointers as equal.
        const DDataField* field = nullptr;
        EXPECT_EQ(encoder->Verify(&text, field), c.code) << c.what;
        EXPECT_STREQ(field ? field->GetKeyword() : nullptr, c.field) << c.what;
    }
}

TEST(GrDigTextTest, EitherFrameLineSetsTheOneField)
{
    GraphicProject project;
    for (const char* lines : {"Frame=Inset\nFrame=FALSE\n", "Frame=FALSE\nFrame=Inset\n"}) {
        DGrDigText text;
        TextArchive ar;
        ar.OpenText(std::string("[GrDigText]\nIO=M3\n") + lines + "[End]\n");
        ar.NextLine();
        ar.NextLine();
        ar.EnterLevel();
        ASSERT_TRUE(text.ReadText(ar));
        // The last line read wins; both lines are written from the one field.
        const int expected = std::string(lines).rfind("Inset") > 10 ? int(DFFrame::Inset) : int(DFFrame::NoFrame);
        EXPECT_EQ(text.m_Frame.GetValue(), expected) << lines;
        const std::string written = WrittenFields(text);
        const std::string frame = expected == int(DFFrame::Inset) ? "Frame=Inset\n" : "Frame=FALSE\n";
        const size_t first = written.find(frame);
        ASSERT_NE(first, std::string::npos) << written;
        // Searching from one past the first hit finds the second frame line, which must carry the
        // same value.
        EXPECT_NE(written.find(frame, first + 1), std::string::npos) << written;
    }
}

TEST(GrDigTextTest, PrintOutsShowBothTexts)
{
    GraphicProject project;
    DGrDigText text(5, 6);
    SetAddress(text.m_IO, "M7");
    text.m_TextOff.SetText(CString("Stop"), 0);
    text.m_TextOn.SetText(CString("Run"), 0);
    text.m_Man.SetValue(1);
    LinePrinter row(1);
    ASSERT_TRUE(text.PrintContents(&row, nullptr, nullptr));
    ASSERT_EQ(row.lines.size(), 1u);
    // In the row each text is right-aligned in 8 columns: "Stop" gets 4 leading blanks and "Run"
    // gets 5. Coordinates are padded to 3.
    EXPECT_NE(row.lines[0].find("DIGITAL TEXT\t[  5,  6]\tM7\t0[    Stop] 1[     Run] MAN\t"), std::string::npos)
        << row.lines[0];
    LinePrinter full;
    ASSERT_TRUE(text.PrintContents(&full, nullptr, nullptr));
    for (const char* line : {"\tText 1\t:Run", "\tText 0\t:Stop", "\tManeuverable\t: YES", "\tAdjustment\t:Left"})
        EXPECT_TRUE(full.Has(line)) << line << " in " << ::testing::PrintToString(full.lines);
}
