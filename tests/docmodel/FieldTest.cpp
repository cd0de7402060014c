/*
 * Checks the basic document fields through three forms: display text, key line and binary bytes.
 * Small structs derive from the field types and supply keywords and limits. fieldReadLine and
 * fieldWriteLine pass one key line through an in-memory TextArchive, and StoredBytes and LoadBytes
 * handle the binary side, so a test can feed a field one form and compare the others. The
 * enumeration table is shared by the ModeField objects, and the error code outlives a single call,
 * so the string test resets it before its checks.
 */
#include "docmodel/DDataField.h"

#include "docmodel/ErrorRecord.h"
#include "docmodel/TextArchive.h"
#include "platform/base/Archive.h"
#include "platform/base/File.h"
#include "tests/support/FakeClock.h"
#include "tests/support/SerializedBytes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct UField : DUnsigned {
    const char* GetKeyword() const override { return "U"; }
    const char* GetOldKeyword() const override { return "OldU"; }
};
struct SmallUField : DUnsigned {
    const char* GetKeyword() const override { return "S"; }
    int GetMin() const override { return 10; }
    int GetMax() const override { return 100; }
};
struct ULField : DUnsignedLong {
    const char* GetKeyword() const override { return "UL"; }
};
struct IField : DInteger {
    const char* GetKeyword() const override { return "I"; }
};
struct DField : DDouble {
    const char* GetKeyword() const override { return "D"; }
};
struct BField : DBoolean {
    const char* GetKeyword() const override { return "B"; }
};
struct SField : DString {
    const char* GetKeyword() const override { return "Str"; }
    int GetMaxLength() const override { return 4; }
};
struct WField : DWString {
    const char* GetKeyword() const override { return "W"; }
};
struct PlainString : DString {
    const char* GetKeyword() const override { return "P"; }
};
struct StampField : DFTimeStamp {
    const char* GetKeyword() const override { return "Stamp"; }
};
struct DocField : DFMultiString {
    const char* GetKeyword() const override { return "Doc"; }
};

// The entries stand out of value order, so an index cannot pass for a value: index 2 holds value
// 5, while value 2 sits at index 0.
EnumEntry gModeEntries[] = {
    EnumEntry(2, "Two", "MODE_TWO", 0, 7),
    EnumEntry(0, "None", "MODE_NONE", 0, 0),
    EnumEntry(5, "Five", "MODE_FIVE", 0, 9),
};
EnumArray gModes(gModeEntries, 3);

struct ModeField : DEnumerated {
    int value = 5;
    // The base reaches value through this pointer, for writes as well. The cast is well defined
    // for writing only while the object itself is not const, so do not declare a const ModeField
    // and store into it.
    int* GetValuePtr() const override { return const_cast<int*>(&value); }
    const EnumArray& GetEnumArray() const override { return PrepareEnumArray(gModes); }
    int GetCount() const override { return gModes.GetCount(); }
    const char* GetKeyword() const override { return "Mode"; }
};

// ReadText works on the current line, so NextLine must run first. An index of -1 means the bare
// key, 3 means the key "U_3". The result tells whether the field took the line, not whether the
// value was good: "U=abc" is taken and stores 0.
int fieldReadLine(DDataField& f, const std::string& line, int index = -1)
{
    TextArchive ar;
    ar.OpenText(line + "\n");
    ar.NextLine();
    return f.ReadText(ar, index);
}

// WriteText has to report success even when it writes nothing, as for an enumeration value without
// an entry; the result is then an empty string.
std::string fieldWriteLine(const DDataField& f, int index = -1)
{
    TextArchive ar;
    ar.OpenMemory();
    EXPECT_TRUE(f.WriteText(ar, index));
    ar.Close();
    return ar.GetWrittenText();
}

} // namespace

TEST(FieldTest, UnsignedKeyLines)
{
    struct Case {
        const char* value;
        int expected;
    };
    // A key line does not clamp: "70000" reads as 0, whereas FromString brings the same text to
    // 65535.
    const Case cases[] = {{"123", 123}, {"TRUE", 1}, {"true", 1},      {"TrUe", 1}, {"abc", 0},
                          {"70000", 0}, {"-1", 0},   {"65535", 65535}, {"", 0},     {"0", 0}};
    for (const Case& c : cases) {
        UField f;
        // No case expects 42, so a line that leaves the value alone shows up as a failure.
        f.SetValue(42);
        EXPECT_TRUE(fieldReadLine(f, std::string("U=") + c.value)) << c.value;
        EXPECT_EQ(f.GetValue(), c.expected) << c.value;
    }
    UField f;
    EXPECT_TRUE(fieldReadLine(f, "OldU=9")); // the old key is still read
    EXPECT_EQ(f.GetValue(), 9);
    EXPECT_FALSE(fieldReadLine(f, "u=9")); // keys have exact case
    EXPECT_TRUE(fieldReadLine(f, "U_3=4", 3));
    EXPECT_EQ(f.GetValue(), 4);
    EXPECT_EQ(fieldWriteLine(f), "U=4\n");
    EXPECT_EQ(fieldWriteLine(f, 2), "U_2=4\n");
}

TEST(FieldTest, UnsignedTextChecks)
{
    UField u;
    struct Case {
        const char* text;
        int valid;
    };
    for (const Case& c :
         {Case{"0", 1}, Case{"65535", 1}, Case{"65536", 0}, Case{"abc", 0}, Case{"-1", 0}, Case{"12", 1}})
        EXPECT_EQ(u.IsValidText(c.text), c.valid) << c.text;
    SmallUField s;
    EXPECT_FALSE(s.IsValidText("0"));
    EXPECT_FALSE(s.IsValidText("5"));
    EXPECT_TRUE(s.IsValidText("10"));
    EXPECT_FALSE(s.IsValidText("101"));
    EXPECT_TRUE(u.IsKind(FieldKind::Unsigned));
    EXPECT_FALSE(u.IsKind(FieldKind::Color));
}

// A value above the field's range set through the text form is brought to
// the limit, so the text, key-line and binary forms all hold one value.
TEST(FieldTest, UnsignedOutOfRangeKeepsAllFormsAgreeing)
{
    struct Case {
        const char* text;
        int expected;
    };
    UField u;
    for (const Case& c : {Case{"70000", 65535}, Case{"-1", 0}, Case{"99999999999", 65535}, Case{"300", 300}}) {
        u.FromString(c.text);
        EXPECT_EQ(u.GetValue(), c.expected) << c.text;
        EXPECT_EQ(fieldWriteLine(u), "U=" + std::to_string(c.expected) + "\n");
        UField back;
        LoadBytes(back, StoredBytes(u));
        EXPECT_EQ(back.GetValue(), c.expected) << c.text;
        UField fromLine;
        // fieldReadLine adds its own newline, so the written one is cut off first.
        fieldReadLine(fromLine, fieldWriteLine(u).substr(0, fieldWriteLine(u).size() - 1));
        EXPECT_EQ(fromLine.GetValue(), c.expected) << c.text;
    }
    SmallUField s;
    EXPECT_EQ(s.Assign("500"), "100");
    EXPECT_EQ(s.Assign("3"), "10");
    u.SetValue(70000);
    EXPECT_EQ(u.GetValue(), 65535);
    // The binary form has two bytes, so the value must be clamped before it is stored: the low 16
    // bits of 70000 would be 4464.
    EXPECT_EQ(StoredBytes(u), (std::vector<unsigned char>{0xFF, 0xFF}));
}

TEST(FieldTest, NumberTextForms)
{
    DField d;
    struct DCase {
        double value;
        const char* text;
    };
    // The text keeps six significant digits, so 1234567 becomes 1.23457E+06 and cannot be read
    // back exactly from it.
    for (const DCase& c : {DCase{0.1, "0.1"}, DCase{1234567.0, "1.23457E+06"}, DCase{1e20, "1E+20"},
                           DCase{-2.5, "-2.5"}, DCase{0.0, "0"}}) {
        d.SetValue(c.value);
        EXPECT_EQ(d.GetText(), c.text);
        EXPECT_EQ(fieldWriteLine(d), std::string("D=") + c.text + "\n");
    }
    EXPECT_TRUE(fieldReadLine(d, "D=1E+20"));
    EXPECT_EQ(d.GetValue(), 1e20);
    EXPECT_EQ(d.Assign("abc"), "0");
    EXPECT_FALSE(d.IsValidText("abc"));
    EXPECT_FALSE(d.IsValidText("2E+300"));
    EXPECT_TRUE(d.IsValidText("1.7E+300"));
    EXPECT_EQ(d.Assign("2,5"), "2"); // '.' is the one decimal separator

    IField i;
    EXPECT_EQ(i.Assign("-12abc"), "-12");
    EXPECT_TRUE(i.IsValidText("abc")); // counts as 0
    // Text is held to the 16-bit range, -32768 to 32767, though the binary form of the same field
    // takes four bytes.
    EXPECT_FALSE(i.IsValidText("32768"));
    EXPECT_TRUE(fieldReadLine(i, "I=-32768"));
    EXPECT_EQ(fieldWriteLine(i), "I=-32768\n");

    ULField ul;
    EXPECT_EQ(ul.Assign("4000000000"), "4000000000");
    EXPECT_TRUE(ul.IsValidText("4294967295"));
    EXPECT_FALSE(ul.IsValidText("x"));
    // On a bad number this type keeps its old value, unlike UField, which stores 0; the 7 makes
    // that visible.
    ul.SetValue(7);
    EXPECT_TRUE(fieldReadLine(ul, "UL=abc")); // taken, value unchanged
    EXPECT_EQ(ul.GetValue(), 7ul);
    EXPECT_TRUE(fieldReadLine(ul, "UL=4294967295"));
    EXPECT_EQ(ul.GetValue(), 4294967295ul);
}

TEST(FieldTest, BooleanTexts)
{
    BField b;
    for (const char* t : {"On", "1", "true", "TRUE", "on"}) {
        b.SetValue(0);
        fieldReadLine(b, std::string("B=") + t);
        EXPECT_EQ(b.GetValue(), 1) << t;
    }
    for (const char* t : {"yes", "0", "", "FALSE", "2"}) {
        b.SetValue(1);
        fieldReadLine(b, std::string("B=") + t);
        EXPECT_EQ(b.GetValue(), 0) << t;
    }
    // A number set directly counts as true when it is not 0, so 5 is stored as 1; as text, "2"
    // reads as false.
    b.SetValue(5);
    EXPECT_EQ(b.GetValue(), 1);
    EXPECT_EQ(fieldWriteLine(b), "B=TRUE\n");
    b.SetValue(0);
    EXPECT_EQ(fieldWriteLine(b), "B=FALSE\n");
}

TEST(FieldTest, StringsAndMaxLength)
{
    SField s;
    SetErrorCode(0);
    EXPECT_TRUE(s.IsValidText("abcd"));
    EXPECT_EQ(GetErrorCode(), 0);
    EXPECT_FALSE(s.IsValidText("abcde"));
    EXPECT_EQ(GetErrorCode(), kErrStringTooLong);
    EXPECT_EQ(GetErrorText(), "String is too long");
    // A plain text is one line; the multi-line text escapes its breaks.
    for (const char* text : {"a\nb", "\r", "ab\r\n"}) {
        SetErrorCode(0);
        // "ab\r\n" is exactly four characters, the limit of SField, so the refusal comes from the
        // line breaks and not from the length.
        EXPECT_FALSE(s.IsValidText(text)) << text;
        EXPECT_EQ(GetErrorCode(), kErrInvalidCharacter);
        EXPECT_TRUE(DocField().IsValidText(text)) << text;
    }

    // Tabs after the '=' are skipped, but blanks belong to the value, and a later '=' does not
    // split it. The value has five characters: reading does not apply the limit of four that
    // IsValidText checks.
    EXPECT_TRUE(fieldReadLine(s, "Str=\t\t a=b "));
    EXPECT_EQ(s.GetString(), " a=b ");
    EXPECT_EQ(fieldWriteLine(s), "Str= a=b \n");
}

TEST(FieldTest, WideStringForms)
{
    WField w;
    w.SetValue(CStringW(u"AB"));
    EXPECT_EQ(fieldWriteLine(w), "W=0041 0042 \n");
    WField back;
    EXPECT_TRUE(fieldReadLine(back, "W=0041 0042 "));
    EXPECT_EQ(back.GetValue(), CStringW(u"AB"));

    w.SetValue(CStringW(u"xyz"));
    EXPECT_EQ(fieldWriteLine(w).size(), std::string("W=").size() + 15 + 1);

    // Binary: count, then the units last first.
    w.SetValue(CStringW(u"AB"));
    EXPECT_EQ(StoredBytes(w), (std::vector<unsigned char>{2, 0, 0, 0, 'B', 0, 'A', 0}));
    WField loaded;
    LoadBytes(loaded, StoredBytes(w));
    EXPECT_EQ(loaded.GetValue(), CStringW(u"AB"));
    // A damaged count ends in an archive exception, not a huge allocation.
    WField damaged;
    // The count bytes stand for 0x7FFFFFFF units, while a single unit follows.
    EXPECT_THROW(LoadBytes(damaged, {0xFF, 0xFF, 0xFF, 0x7F, 'A', 0}), CArchiveException);
}

TEST(FieldTest, MultiStringEscapes)
{
    DocField doc;
    doc.SetText("a\\b\r\nc");
    EXPECT_EQ(fieldWriteLine(doc), "Doc=a\\\\b\\r\\nc\n");
    DocField back;
    fieldReadLine(back, fieldWriteLine(doc).substr(0, fieldWriteLine(doc).size() - 1));
    EXPECT_EQ(back.GetString(), "a\\b\r\nc");
    EXPECT_EQ(back.GetLineCount(), 2);
    EXPECT_EQ(back.GetLine(0), "a\\b");
    EXPECT_EQ(back.GetLine(1), "c");
    EXPECT_EQ(back.GetLine(2), "");

    // The line ends in one backslash. Of the unknown escape just the backslash goes; the q after
    // it stays.
    fieldReadLine(back, "Doc=a\\qb\\");
    EXPECT_EQ(back.GetString(), "aqb"); // unknown escape and trailing backslash dropped
}

TEST(FieldTest, EnumerationForms)
{
    ModeField m;
    EXPECT_EQ(m.GetText(), "Five");
    EXPECT_EQ(fieldWriteLine(m), "Mode=MODE_FIVE\n");
    EXPECT_EQ(m.GetItemCount(), 3);
    EXPECT_STREQ(m.GetItemText(0), "Two");
    EXPECT_EQ(m.GetItemText(3), nullptr);
    EXPECT_EQ(m.GetItemExtra(2), 9);
    EXPECT_TRUE(m.IsItemSelected(2));

    EXPECT_TRUE(fieldReadLine(m, "Mode=MODE_TWO"));
    EXPECT_EQ(m.GetValue(), 2);
    // An unknown keyword is refused and leaves the value alone, while the number fields above take
    // a bad line and return true.
    EXPECT_FALSE(fieldReadLine(m, "Mode=mode_five")); // keywords have exact case
    EXPECT_EQ(m.GetValue(), 2);
    EXPECT_FALSE(fieldReadLine(m, "Mode=UNKNOWN"));
    EXPECT_EQ(m.GetValue(), 2);

    EXPECT_EQ(m.AssignText("fIVE"), "Five"); // display texts ignore case
    EXPECT_EQ(m.AssignText("nothing"), "Five");
    EXPECT_FALSE(m.IsValidText("None")); // 0 is excluded by default
    EXPECT_TRUE(m.IsValidText("two"));
    EXPECT_TRUE(m.IsValid());

    m.SetValue(3); // no entry has 3
    EXPECT_EQ(fieldWriteLine(m), "");
    EXPECT_EQ(m.GetText(), "");

    // No entry has -2 either, yet it survives: the binary form carries the number itself and does
    // not go through the table. back starts at 5, so the result must come from the bytes.
    m.SetValue(-2);
    ModeField back;
    LoadBytes(back, StoredBytes(m));
    EXPECT_EQ(back.GetValue(), -2);
}

TEST(FieldTest, BinaryFormsRoundTrip)
{
    UField u;
    u.SetValue(513);
    EXPECT_EQ(StoredBytes(u), (std::vector<unsigned char>{0x01, 0x02}));
    BField b;
    b.SetValue(1);
    EXPECT_EQ(StoredBytes(b), (std::vector<unsigned char>{1, 0}));
    IField i;
    i.SetValue(-2);
    EXPECT_EQ(StoredBytes(i), (std::vector<unsigned char>{0xFE, 0xFF, 0xFF, 0xFF}));

    DField d;
    d.SetValue(0.1);
    DField d2;
    LoadBytes(d2, StoredBytes(d));
    EXPECT_TRUE(d2.IsEqual(d));
    SField s;
    // Five characters, one more than GetMaxLength gives: neither SetText nor the binary form cuts
    // the text.
    s.SetText("hello");
    SField s2;
    LoadBytes(s2, StoredBytes(s));
    EXPECT_EQ(s2.GetString(), "hello");
    EXPECT_FALSE(s2.IsEqual(u)); // other types never compare equal
}

TEST(FieldTest, SetDatatypeValue)
{
    struct Case {
        const char* text;
        unsigned datatype;
        const char* expected;
    };
    // The datatype picks the range and the format. 2 and 4 stop at the signed 16-bit limits and 8
    // at 65535, but 64 wraps -1 round to 4294967295. 128 and 0x4000 print six decimals, 256 the
    // short form. 4096 and 8192 read hex digits. Text without a number becomes "0", but empty text
    // stays empty.
    const Case cases[] = {
        {"70000", 2, "32767"},
        {"-70000", 4, "-32768"},
        {"70000", 8, "65535"},
        {"-5", 1024, "0"},
        {"-1", 64, "4294967295"},
        {"4294967295", 64, "4294967295"}, // the whole unsigned range
        {"3000000000", 2048, "3000000000"},
        {"1.5", 128, "1.500000"},
        {"2.25", 0x4000, "2.250000"},
        {"1.5", 256, "1.5"},
        {"zz", 4096, "0"},
        {"1FFFF", 4096, "FFFF"},
        {"1FFFF", 8192, "1FFFF"},
        {"12x", 1, "12"},
        {"", 2, ""},
    };
    PlainString s;
    for (const Case& c : cases) {
        s.SetDatatypeValue(c.text, c.datatype);
        EXPECT_EQ(s.GetString(), c.expected) << c.text << " / " << c.datatype;
    }
}

TEST(FieldTest, TimeStampIsTodaysUtcDate)
{
    FakeClock clock;
    clock.SetCalendar(0);
    // With the calendar at 0, Now() gives what the clock adds by itself. Taking that off the
    // target makes the clock land on the exact second.
    const std::time_t ticks = clock.Now();
    clock.SetCalendar(1767225600 + 40 * 86400 + 86399 - ticks); // now 2026-02-10 23:59:59 UTC
    StampField t;
    EXPECT_EQ(t.GetString(), "20260210");
    clock.Advance(1000);
    t.Touch();
    EXPECT_EQ(t.GetString(), "20260211");
}
