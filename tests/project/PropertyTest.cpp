/*
 * These tests check which property rows an object kind offers and how the digital and analog
 * property types verify, copy, write, read and print their fields. The static title and keyword
 * lookups take no project argument, yet their results follow the options of the GraphicProject
 * built just before them, so each such test keeps one alive while it asks. Tests on property
 * objects set fields directly, then compare return codes, written text or printed lines.
 */
#include "project/DProp.h"

#include "docmodel/ErrorRecord.h"
#include "docmodel/TextArchive.h"
#include "tests/support/DocumentText.h"
#include "tests/support/GraphicTerminal.h"
#include "tests/support/LinePrinter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The titles a property page lists for a kind.
std::vector<std::string> offered(int kind)
{
    std::vector<std::string> titles;
    CString title;
    // A return of 0 ends the table. An empty title with a nonzero return is only a row this kind
    // lacks, so it is skipped and the scan goes on: index 369 returns 555 for kind 57 with no
    // title.
    for (int i = 0; DProp::GetPropertyTitle(title, kind, i) != 0; ++i)
        if (!title.IsEmpty())
            titles.emplace_back(title.c_str());
    return titles;
}

} // namespace

TEST(PropertyTest, TableLookupsByIndexKeywordAndTitle)
{
    CString title = "untouched";
    EXPECT_EQ(DProp::GetPropertyTitle(title, 58, 369), 555u); // GAIN of the touch key
    EXPECT_EQ(std::string(title.c_str()), "Gain");
    EXPECT_EQ(DProp::GetPropertyTitle(title, 57, 369), 555u); // another kind: no title
    EXPECT_TRUE(title.IsEmpty());
    // The previous call emptied the title, so it is filled again to show that index 370, past the
    // last row, leaves it alone rather than clearing it.
    title = "untouched";
    EXPECT_EQ(DProp::GetPropertyTitle(title, 58, 370), 0u);
    EXPECT_EQ(std::string(title.c_str()), "untouched");

    // A failed lookup still writes here: the title becomes the keyword itself. KeywordOfTitle
    // differs and leaves its output unchanged on failure.
    EXPECT_FALSE(DProp::TitleOfKeyword(title, "NOSUCH", 57));
    EXPECT_EQ(std::string(title.c_str()), "NOSUCH");

    CString keyword = "untouched";
    EXPECT_TRUE(DProp::KeywordOfTitle("Alignment", keyword, 32));
    EXPECT_EQ(std::string(keyword.c_str()), "CENTER");
    keyword.Empty();
    // Only the text before the line break counts for the match. Emptying the keyword first keeps
    // the earlier CENTER from passing this check.
    EXPECT_TRUE(DProp::KeywordOfTitle("Alignment\nhow the digits stand", keyword, 32));
    EXPECT_EQ(std::string(keyword.c_str()), "CENTER");
    keyword = "untouched";
    EXPECT_FALSE(DProp::KeywordOfTitle("Alignment", keyword, 30)); // the bar graph has none
    EXPECT_EQ(std::string(keyword.c_str()), "untouched");
}

TEST(PropertyTest, TrendCurvesDecideTheColourAndCurveRows)
{
    const std::vector<std::string> twoCurves = {"Minimum value", "Maximum value",  "Time range",     "Gain curve 1",
                                                "Gain curve 2",  "Offset curve 1", "Offset curve 2", "Border style",
                                                "Visible",       "Blink"};
    {
        GraphicTerminal::Options o;
        o.trendCurves = 2;
        GraphicProject project(o);
        EXPECT_EQ(offered(60), twoCurves);
    }
    {
        GraphicTerminal::Options o;
        // Zero curves gives the same ten rows as two curves, not a list without curve rows.
        o.trendCurves = 0;
        GraphicProject project(o);
        EXPECT_EQ(offered(60), twoCurves);
        // No condition-1 row of any kind: the bar graph keeps its plain rows.
        EXPECT_EQ(offered(30), (std::vector<std::string>{"Minimum value", "Maximum value", "Offset", "Gain",
                                                         "Scale ticks", "Scale division", "Border style", "Box",
                                                         "Scale", "Direction", "Visible", "Blink"}));
    }
    {
        GraphicTerminal::Options o;
        o.trendCurves = 6;
        GraphicProject project(o);
        EXPECT_EQ(offered(60).size(), 28u);
        EXPECT_EQ(offered(52).size(), 18u); // symbols 8 to 15 as well
        CString title;
        // One keyword can have different titles, so the kind has to be passed: FGCOL is the scale
        // colour for 33 and the foreground colour for 55.
        EXPECT_TRUE(DProp::TitleOfKeyword(title, "FGCOL", 33));
        EXPECT_EQ(std::string(title.c_str()), "Scale color");
        EXPECT_TRUE(DProp::TitleOfKeyword(title, "FGCOL", 55));
        EXPECT_EQ(std::string(title.c_str()), "Foreground color");
    }
}

TEST(PropertyTest, PatternOnlyWithoutColours)
{
    for (bool color : {true, false}) {
        GraphicTerminal::Options o;
        o.color = color;
        GraphicProject project(o);
        for (int kind : {55, 50, 45, 36, 41}) {
            CString keyword;
            EXPECT_EQ(DProp::KeywordOfTitle("Pattern", keyword, kind), !color) << kind << " colour " << color;
        }
    }
}

TEST(PropertyTest, TheAddressMustSuitTheKind)
{
    GraphicProject project;
    struct Case {
        bool digital;
        const char* address;
        int code;
    };
    // M1 suits the digital kind and D100 the analog one; swapped or empty addresses give the code
    // of the kind that refused them.
    for (const Case& c : {Case{true, "", kErrIONotBit}, Case{true, "D100", kErrIONotBit}, Case{true, "M1", 0},
                          Case{false, "", kErrIONotWord}, Case{false, "M1", kErrIONotWord}, Case{false, "D100", 0}}) {
        DDigProp digital;
        DAnaProp analog;
        // The cast gives both branches the common type DProp, so the reference binds to the chosen
        // object itself and not to a copy.
        DProp& p = c.digital ? static_cast<DProp&>(digital) : analog;
        SetAddress(p.m_IO, c.address);
        DDataField* offending = nullptr;
        const int code = c.digital ? digital.VerifyProperty(offending) : analog.VerifyProperty(offending);
        EXPECT_EQ(code, c.code) << c.address;
        // The accepted M1 follows two refused addresses, so an error code left over from them
        // would show up here.
        EXPECT_EQ(GetErrorCode(), c.code) << c.address;
        EXPECT_EQ(offending, c.code ? &p.m_IO : nullptr) << c.address;
        // Verify has the opposite sense to VerifyProperty: 1 means accepted, where the code is 0.
        EXPECT_EQ(p.Verify(nullptr), c.code ? 0 : 1) << c.address;
    }
}

TEST(PropertyTest, EachKindKeepsOnlyItsOwnFields)
{
    GraphicProject project;
    DDigProp digital;
    digital.m_PropertyName.SetText("TEXT");
    SetAddress(digital.m_IO, "M1");
    digital.m_OffValue.SetText("Stop");
    digital.m_OnValue.SetText("Run");
    // The digital kind holds a length but does not write it; the value 7 reappears once the analog
    // copy is written.
    digital.m_Length.SetValue(7);
    const std::string d = WrittenFields(digital);
    EXPECT_TRUE(Contains(d, "PropertyName=TEXT\nIO=M1\n"));
    EXPECT_TRUE(Contains(d, "\nOffValue=Stop\nOnValue=Run\n"));
    EXPECT_FALSE(Contains(d, "Length"));

    // A copy into the other kind takes its own fields from the same
    // fields of the source.
    DAnaProp analog;
    analog.CopyFrom(&digital);
    // Set after the copy, so that its absence from the text comes from the kind and not from an
    // empty field.
    analog.m_OffValue.SetText("kept in memory");
    const std::string a = WrittenFields(analog);
    EXPECT_TRUE(Contains(a, "PropertyName=TEXT\nIO=M1\n"));
    EXPECT_TRUE(Contains(a, "\nLength=7\n"));
    EXPECT_FALSE(Contains(a, "OffValue"));
    EXPECT_FALSE(Contains(a, "OnValue"));
    EXPECT_FALSE(analog.IsEqual(&digital));

    // Reading takes the kind's lines and passes the others on.
    TextArchive ar;
    ar.OpenText("[AnalogProperty]\nPropertyName=MINVAL\nOffValue=x\nLength=4\nObjectId=3\n[End]\n");
    // Two steps bring the archive past the section heading to the PropertyName line, where
    // ReadText starts.
    ar.NextLine();
    ar.NextLine();
    DAnaProp read;
    read.ReadText(ar);
    EXPECT_EQ(std::string(read.m_PropertyName.GetString().c_str()), "MINVAL");
    EXPECT_TRUE(read.m_OffValue.GetString().IsEmpty());
    EXPECT_EQ(read.m_Length.GetValue(), 4);
    // ObjectId comes after the OffValue line, so reading it shows that a line the kind does not
    // take does not stop the rest.
    EXPECT_EQ(read.m_ObjectId.GetValue(), 3);
}

TEST(PropertyTest, PrintsARowOrAHeadingWithOneLinePerField)
{
    GraphicProject project;
    DDigProp digital;
    digital.m_PropertyName.SetText("SHOW");
    SetAddress(digital.m_IO, "M1");
    digital.m_OffValue.SetText("0");
    digital.m_OnValue.SetText("1");
    LinePrinter compact(1);
    EXPECT_TRUE(digital.PrintContents(&compact, nullptr, nullptr));
    // ASSERT ends the test here on a wrong count, before lines[0] could be read from an empty
    // vector.
    ASSERT_EQ(compact.lines.size(), 1u);
    EXPECT_TRUE(Contains(compact.lines[0], "DIGITAL PROPERTY\tSHOW 0 - M1 0 1"));

    DAnaProp analog;
    analog.m_PropertyName.SetText("MINVAL");
    analog.m_Length.SetValue(2);
    LinePrinter full(0);
    EXPECT_TRUE(analog.PrintContents(&full, nullptr, nullptr));
    EXPECT_TRUE(full.Has("ANALOG PROPERTY\t"));
    EXPECT_TRUE(full.Has("\tProperty name\t:MINVAL"));
    EXPECT_TRUE(full.Has("\tLength\t:2"));
    EXPECT_FALSE(full.Has("\tOff value\t:"));
}
