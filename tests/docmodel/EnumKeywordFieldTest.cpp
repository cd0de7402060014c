/*
 * Checks the typed data fields through their text form: a field writes itself as "Key=value" into
 * a memory archive and is offered such a line to read back. Enumerated fields are driven by a
 * table that lists for each value the keyword used in files and the text shown to the user, and
 * the tests keep these two apart. The display texts come from a string table shared by all fields,
 * so a test that loads a translation has to reset it at its end. The remaining fields are checked
 * for their key, their kinds, cloning, order and assignment.
 */
#include "docmodel/CommonServices.h"
#include "docmodel/DFEnumTypes.h"
#include "docmodel/DFKeywordTypes.h"
#include "docmodel/TextArchive.h"
#include "platform/base/File.h"
#include "platform/base/ResourceStrings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// An index of -1 writes the plain key; any other index used here becomes a suffix, so element 3 of
// "Adjust" is written as "Adjust_3".
std::string WriteField(const DDataField& field, int index = -1)
{
    TextArchive ar;
    ar.OpenMemory();
    field.WriteText(ar, index);
    return ar.GetWrittenText();
}

// Offers one line to the field; 1 when it took it.
int ReadLine(DDataField& field, const std::string& line, int index = -1)
{
    // The field judges the archive's current line, so NextLine has to load it before ReadText is
    // called.
    TextArchive ar;
    ar.OpenText(line + "\r\n");
    ar.NextLine();
    return field.ReadText(ar, index);
}

// Removes the indent and the line end but keeps blanks at the end of the value. For a text of line
// ends only, e is npos and e - b + 1 wraps to 0, which gives an empty result.
std::string Trimmed(const std::string& s)
{
    size_t b = s.find_first_not_of(' ');
    size_t e = s.find_last_not_of("\r\n");
    return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

// Holds a maker instead of a field, because the checks need fresh objects that still have their
// default value.
struct FamilyCase {
    const char* name;
    std::unique_ptr<DEnumerated> (*make)();
    const char* key;
    int kind;
    int defaultValue;
    // Every entry: value, keyword, display text, in table order.
    std::vector<std::tuple<int, const char*, const char*>> entries;
};

// Gives every field class a maker of the same signature, so that they fit into one table.
template <class T>
std::unique_ptr<DEnumerated> Make()
{
    return std::make_unique<T>();
}

// The position of an entry is its item index, which is not its value: index 0 is value 1 for
// Parity but value 0 for Frame. Frame and Placement also have keywords that differ from their
// display texts, so a mix-up of the two shows there.
const FamilyCase kFamilies[] = {
    {"Parity", Make<DFParity>, "Parity", 38, 1, {{1, "None", "None"}, {2, "Odd", "Odd"}, {3, "Even", "Even"}}},
    {"Pattern", Make<DFPattern>, "Pattern", 40, 1, {{1, "Solid", "Solid"}, {2, "Dashed", "Dashed"}}},
    {"Adjust",
     Make<DFTextAdjust>,
     "Adjust",
     54,
     2,
     {{1, "Right", "Right"}, {2, "Left", "Left"}, {3, "Center", "Center"}}},
    {"Frame", Make<DFFrame>, "Frame", 21, 0, {{0, "FALSE", "None"}, {1, "TRUE", "Raised"}, {2, "Inset", "Inset"}}},
    {"ValueForm", Make<DFValueForm>, "ValueForm", 60, 1, {{1, "Linear", "Linear"}, {2, "Logaritm", "Logaritm"}}},
    {"Placement",
     Make<DFPlacement>,
     "Position",
     41,
     1,
     {{1, "UpperLeft", "Upper left"},
      {2, "UpperCenter", "Upper center"},
      {3, "UpperRight", "Upper right"},
      {4, "MidLeft", "Mid left"},
      {5, "MidCenter", "Mid center"},
      {6, "MidRight", "Mid right"},
      {7, "LowerLeft", "Lower left"},
      {8, "LowerCenter", "Lower center"},
      {9, "LowerRight", "Lower right"},
      {10, "Fill", "Stretched"}}},
};

TEST(EnumFamilies, TablesKeysKindsAndDefaults)
{
    for (const FamilyCase& c : kFamilies) {
        SCOPED_TRACE(c.name);
        auto f = c.make();
        EXPECT_STREQ(c.key, f->GetKeyword());
        EXPECT_TRUE(f->IsKind(c.kind));
        EXPECT_TRUE(f->IsKind(FieldKind::Enumerated));
        EXPECT_FALSE(f->IsKind(FieldKind::IOValue));
        // Has to come before the loop below, which changes the value of this same object.
        EXPECT_EQ(c.defaultValue, f->GetValue());
        ASSERT_EQ(int(c.entries.size()), f->GetItemCount());
        for (size_t i = 0; i < c.entries.size(); ++i) {
            auto [value, keyword, text] = c.entries[i];
            EXPECT_STREQ(text, f->GetItemText(int(i)));
            // Written by keyword, read back by keyword.
            f->SetValue(value);
            EXPECT_EQ(std::string(c.key) + "=" + keyword, Trimmed(WriteField(*f)));
            auto g = c.make();
            // Starts from a different value, so that the read has to change something. Without
            // this, a default such as Parity 1 would pass for "None" even if the line had no
            // effect.
            g->SetValue(value == 1 ? 2 : 1);
            EXPECT_EQ(1, ReadLine(*g, std::string(c.key) + "=" + keyword));
            EXPECT_EQ(value, g->GetValue());
        }
    }
}

TEST(EnumFamilies, KeywordMustMatchExactly)
{
    struct Case {
        const char* line;
        int taken;
        int value;
    };
    // A frame starts at "None" (0).
    const Case cases[] = {
        {"Frame=Inset", 1, 2}, {"Frame=TRUE", 1, 1}, {"Frame=Raised", 0, 0}, // the display text is not a keyword
        {"Frame=inset", 0, 0}, // nor is the keyword in another letter case
        {"Frame=true", 0, 0},  {"Frame=", 0, 0},     {"Pattern=Inset", 0, 0}, // another key
    };
    // Each line meets a new frame. A refused line must leave it at 0; "Frame=Raised" would give 1
    // if display texts were accepted in files.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        DFFrame f;
        EXPECT_EQ(c.taken, ReadLine(f, c.line));
        EXPECT_EQ(c.value, f.GetValue());
    }
}

TEST(EnumFamilies, CopyCompareAndArrayElements)
{
    DFPattern a;
    ASSERT_EQ(1, ReadLine(a, "Pattern=Dashed"));
    DFPattern b;
    // a is now 2, while b still has the default 1.
    EXPECT_FALSE(a.IsEqual(b));
    b.CopyFrom(a);
    EXPECT_EQ(2, a.GetValue());
    EXPECT_EQ(2, b.GetValue());
    EXPECT_TRUE(a.IsEqual(b));

    DFTextAdjust adjust;
    adjust.SetValue(DFTextAdjust::Center);
    EXPECT_EQ("Adjust_3=Center", Trimmed(WriteField(adjust, 3)));
    DFTextAdjust back;
    // The index is part of the key: a line for element 3 is refused by element 2 and leaves the
    // field free to take it as element 3.
    EXPECT_EQ(0, ReadLine(back, "Adjust_3=Center", 2));
    EXPECT_EQ(1, ReadLine(back, "Adjust_3=Center", 3));
    EXPECT_EQ(DFTextAdjust::Center, back.GetValue());

    DFFrame raised(DFFrame::Raised);
    EXPECT_EQ(1, raised.GetValue());
    EXPECT_TRUE(raised.IsValid());
    EXPECT_FALSE(DFFrame().IsValid()); // "None" is the excluded value
}

TEST(EnumFamilies, DisplayTextsFollowTheLanguageButKeywordsDoNot)
{
    DFParity p;
    p.SetValue(DFParity::Even);
    EXPECT_STREQ("None", p.GetItemText(0)); // whatever the current value

    // PNF_CONFIG_HOME has to name a folder that can be written to.
    CString path = CString(std::getenv("PNF_CONFIG_HOME")) + "/lang.str";
    // There is no entry for 11404, so "Odd" keeps its built-in text while its neighbours are
    // translated.
    const char kTable[] = "11403\tKeine\n11405\tGerade\n";
    // One byte less than the array, to keep the terminating zero out of the file.
    CFile::WriteAll(path, kTable, sizeof kTable - 1);
    ASSERT_TRUE(LoadTranslatedStringTable(path));
    EXPECT_STREQ("Keine", p.GetItemText(0));
    EXPECT_STREQ("Odd", p.GetItemText(1));
    EXPECT_EQ("Gerade", std::string(p.GetText()));
    EXPECT_EQ("Parity=Even", Trimmed(WriteField(p)));
    // Dialog input is the display text of the current language.
    p.FromString("Keine");
    EXPECT_EQ(DFParity::None, p.GetValue());
    // The table outlives the field and the test; without the reset, later tests would get the
    // translated texts.
    ResetStringTable();
    EXPECT_STREQ("None", p.GetItemText(0));
}

TEST(EnumFamilies, AnItemTextOutlivesTheReloadOfTheTexts)
{
    // Texts too long to sit inside the string object: every look-up of the
    // table loads them again, and the checks that take an item text look
    // it up.
    CString path = CString(std::getenv("PNF_CONFIG_HOME")) + "/long.str";
    const char kTable[] = "11403\tKeine Paritaetspruefung\n11405\tGerade Paritaetspruefung\n";
    CFile::WriteAll(path, kTable, sizeof kTable - 1);
    ASSERT_TRUE(LoadTranslatedStringTable(path));
    DFParity p;
    // This pointer is held across the calls below, each of which may look up the table again. If a
    // reload replaced the stored text, the pointer would dangle.
    const char* none = p.GetItemText(0);
    ASSERT_NE(none, nullptr);
    EXPECT_TRUE(p.IsValidText(none));
    // Here the argument itself points to an item text while FromString looks up the texts to
    // compare with it.
    p.FromString(p.GetItemText(2));
    EXPECT_EQ(DFParity::Even, p.GetValue());
    // Compares the two addresses, not the characters; the next check compares the contents.
    EXPECT_EQ(none, p.GetItemText(0)) << "the same text keeps its place";
    EXPECT_STREQ("Keine Paritaetspruefung", none);
    std::vector<CString> list;
    FillStringListFromEnum(p, list);
    EXPECT_EQ(list, (std::vector<CString>{"Keine Paritaetspruefung", "Odd", "Gerade Paritaetspruefung"}));
    ResetStringTable();
}

TEST(KeywordTypes, KeysAndKindsIncludeTheBase)
{
    // A field must answer to its own kind and to that of the type it builds on, so code that only
    // knows the base kind can still handle it.
    struct Case {
        std::unique_ptr<DDataField> f;
        const char* key;
        int kind;
        int baseKind;
    };
    // DFPosition has kind 41 like the enumerated DFPlacement above. Only the key and the
    // Enumerated kind tell the two apart.
    Case cases[] = {
        {std::make_unique<DFBaudrate>(), "Baudrate", 13, FieldKind::UnsignedLong},
        {std::make_unique<DFLineWidth>(), "LineWidth", 30, FieldKind::Unsigned},
        {std::make_unique<DFReverse>(), "Reverse", 42, FieldKind::Boolean},
        {std::make_unique<DFText>(), "Text", 52, FieldKind::String},
        {std::make_unique<DFTextW>(), "TextW", 53, FieldKind::WString},
        {std::make_unique<DFNo>(), "No", 36, FieldKind::Unsigned},
        {std::make_unique<DFPassword>(), "Password", 39, FieldKind::String},
        {std::make_unique<DFName>(), "Name", 34, FieldKind::String},
        {std::make_unique<DFSize>(), "Size", 47, FieldKind::Unsigned},
        {std::make_unique<DFBlockNo>(), "BlockNo", 15, FieldKind::Unsigned},
        {std::make_unique<DFPosition>(), "Positions", 41, FieldKind::Unsigned},
        {std::make_unique<DFStation>(), "Station", 48, FieldKind::Unsigned},
        {std::make_unique<DFGain>(), "Gain", 22, FieldKind::Double},
        {std::make_unique<DFOffset>(), "Offset", 37, FieldKind::Double},
        {std::make_unique<DFMan>(), "Man", 31, FieldKind::Boolean},
        {std::make_unique<DFMinValue>(), "MinValue", 33, FieldKind::Double},
        {std::make_unique<DFMaxValue>(), "MaxValue", 32, FieldKind::Double},
        {std::make_unique<DFDecimal>(), "Decimals", 18, FieldKind::Unsigned},
        {std::make_unique<DFTime>(), "Time", 58, FieldKind::Boolean},
        {std::make_unique<DFWeekday>(), "Weekday", 61, FieldKind::Boolean},
        {std::make_unique<DFDate>(), "Date", 17, FieldKind::Boolean},
        {std::make_unique<DFScaleDiv>(), "ScaleDiv", 44, FieldKind::Double},
        {std::make_unique<DFScaleTic>(), "ScaleTic", 45, FieldKind::Double},
        {std::make_unique<DFGrid>(), "Grid", 23, FieldKind::Boolean},
        {std::make_unique<DFSymbol>(), "Symbol", 49, FieldKind::String},
        {std::make_unique<DFSymbolOff>(), "SymbolOff", 50, FieldKind::Symbol},
        {std::make_unique<DFSymbolOn>(), "SymbolOn", 51, FieldKind::Symbol},
        {std::make_unique<DFTextColor>(), "TextColor", 55, FieldKind::Color},
        {std::make_unique<DFScaleColor>(), "ScaleColor", 43, FieldKind::Color},
        {std::make_unique<DFNeedleColor>(), "NeedleColor", 35, FieldKind::Color},
        {std::make_unique<DFGridColor>(), "GridColor", 24, FieldKind::Color},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_STREQ(c.key, c.f->GetKeyword());
        EXPECT_TRUE(c.f->IsKind(c.kind));
        EXPECT_TRUE(c.f->IsKind(c.baseKind));
        EXPECT_FALSE(c.f->IsKind(FieldKind::Enumerated));
    }
    // The chain has three steps here: the field's own kind, Symbol, and String below that.
    EXPECT_TRUE(DFSymbolOn().IsKind(FieldKind::String));

    // A colour field's clone keeps its key and value.
    DFScaleColor scale(7);
    // Clone hands over a new object that the caller has to delete.
    std::unique_ptr<DDataField> clone(scale.Clone());
    ASSERT_NE(nullptr, clone);
    EXPECT_STREQ("ScaleColor", clone->GetKeyword());
    EXPECT_TRUE(clone->IsEqual(scale));
}

TEST(KeywordTypes, NumberOrderAndLineWidthAssignment)
{
    DFNo a(3), b(7);
    EXPECT_TRUE(a.IsLess(b));
    EXPECT_FALSE(b.IsLess(a));
    // The order is strict: equal numbers are not less than each other, as sorting requires.
    EXPECT_FALSE(a.IsLess(a));

    DFLineWidth w;
    // Assigning a plain number replaces only the value; the key belongs to the class, as the
    // written line shows.
    w = 4;
    EXPECT_EQ(4, w.GetValue());
    DFLineWidth v;
    v = w;
    EXPECT_EQ(4, v.GetValue());
    EXPECT_EQ("LineWidth=4", Trimmed(WriteField(v)));
}

} // namespace
