/*
 * Tests text fields that hold either a text of their own or an index into a project's text library
 * with one entry per language. Creating a TestTextIndex switches the fields to library mode, so a
 * test without one sees the own-text behaviour, and a test that creates one halfway sees both. Its
 * members stand for project settings, such as showing indexes instead of texts or how copies treat
 * an index, and the tests change them between calls to see the same field answer differently.
 */
#include "docmodel/DMultiLangString.h"

#include "docmodel/ErrorRecord.h"
#include "docmodel/TextArchive.h"
#include "platform/base/Archive.h"
#include "platform/base/Exceptions.h"
#include "platform/base/File.h"
#include "tests/support/SerializedBytes.h"
#include "tests/support/TestTextIndex.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Lets a test choose the length limit; 0 means no limit.
struct Label : DFMultiLangText {
    int max = 0;
    int GetMaxLength() const override { return max; }
};

// Copies by length, so a zero byte inside the text would not cut it short.
std::string s(const CString& text) { return std::string(text.c_str(), size_t(text.GetLength())); }

std::string multiLangWriteLine(const DDataField& f)
{
    TextArchive ar;
    ar.OpenMemory();
    EXPECT_TRUE(f.WriteText(ar, -1));
    ar.Close();
    return ar.GetWrittenText();
}

// NextLine makes the line current before the field is offered it. The check sits in the helper, so
// a line the field does not take fails the calling test.
void multiLangReadLine(DDataField& f, const std::string& line)
{
    TextArchive ar;
    ar.OpenText(line + "\n");
    ar.NextLine();
    EXPECT_TRUE(f.ReadText(ar, -1));
}

} // namespace

TEST(MultiLangTest, KeywordTypes)
{
    DFGroupName group;
    DFMultiLangText text;
    DFMultiTextOn on;
    DFMultiTextOff off;
    const DMultiLangString* fields[] = {&group, &text, &on, &off};
    const char* keys[] = {"GroupName", "Text", "TextOn", "TextOff"};
    const int kinds[] = {FieldKind::GroupName, FieldKind::MultiLangString, FieldKind::MultiTextOn,
                         FieldKind::MultiTextOff};
    // Each type answers to its own kind and to the general multi-language kind, but not to the
    // plain string kind, so code that handles ordinary strings passes these fields by.
    for (int i = 0; i < 4; ++i) {
        EXPECT_STREQ(fields[i]->GetKeyword(), keys[i]);
        EXPECT_TRUE(fields[i]->IsKind(kinds[i]));
        EXPECT_TRUE(fields[i]->IsKind(FieldKind::MultiLangString));
        EXPECT_FALSE(fields[i]->IsKind(FieldKind::String));
    }
}

TEST(MultiLangTest, OwnTextFileLines)
{
    // Without a project keeping texts in its library the value is its own
    // text; only "@" and digits alone are read as a reference.
    struct Case {
        const char* value;
        const char* text;
        uint32_t index;
    };
    // A reference outside library mode keeps its digits as text, so "@12" is written back
    // unchanged. "@0" is a reference to nothing and becomes empty, and 4294967296 is 2 to the
    // power of 32, one more than the index can hold.
    const Case cases[] = {
        {"Start", "Start", 0}, {"@12", "@12", 12},
        {"@0", "", 0},         {"@12 pumps", "@12 pumps", 0},
        {"@", "@", 0},         {"", "", 0},
        {"@x1", "@x1", 0},     {"@4294967296", "@4294967296", 0}, // beyond 32 bits: a plain text
    };
    for (const Case& c : cases) {
        DFMultiLangText f;
        multiLangReadLine(f, std::string("Text=") + c.value);
        EXPECT_EQ(s(f.GetText()), c.text) << c.value;
        EXPECT_EQ(f.GetLibIndex(), c.index) << c.value;
        EXPECT_EQ(multiLangWriteLine(f), std::string("Text=") + c.text + "\n") << c.value;
    }
    DFMultiLangText f;
    f.FromString("Start");
    EXPECT_EQ(multiLangWriteLine(f), "Text=Start\n");
    // A line break cannot forge the next key line.
    f.SetText("a\r\nTerminal=X", 1);
    EXPECT_EQ(multiLangWriteLine(f), "Text=a  Terminal=X\n");
}

TEST(MultiLangTest, LibraryModeFileLinesAndDeletedEntries)
{
    TestTextIndex index;
    index.Put(12, "Pump on");
    DFMultiLangText f;
    f.SetLibIndex(12);
    // In library mode the file gets the reference and not the text, so a later change to the entry
    // reaches the field without rewriting the file.
    EXPECT_EQ(multiLangWriteLine(f), "Text=@12\n");
    EXPECT_EQ(s(f.GetText()), "Pump on");

    DFMultiLangText back;
    multiLangReadLine(back, "Text=@12");
    EXPECT_EQ(back.GetLibIndex(), 12u);
    EXPECT_EQ(s(back.GetText()), "Pump on");
    EXPECT_TRUE(back.EqualsText("Pump on"));
    // The field still refers to entry 12 here, so this shows that "@0" drops a reference. It is
    // written back as an empty value, not as "@0".
    multiLangReadLine(back, "Text=@0");
    EXPECT_EQ(back.GetLibIndex(), 0u);
    EXPECT_EQ(s(back.GetText()), "");
    EXPECT_EQ(multiLangWriteLine(back), "Text=\n");

    // With the entry gone both getters answer a placeholder text, but the field keeps its index
    // 12.
    index.languages[0].entries.erase(12);
    EXPECT_EQ(s(f.GetText()), "Text deleted");
    EXPECT_EQ(f.GetWText(), CStringW(u"Text deleted"));
    EXPECT_EQ(f.GetLibIndex(), 12u); // not repaired

    // Showing indexes, or a Unicode project, turns the 8-bit text into the
    // index text.
    index.indexDisplay = 1;
    // The index text is made from the number alone, so it appears even though entry 12 no longer
    // exists.
    EXPECT_EQ(s(f.GetText()), "@12");
}

TEST(MultiLangTest, MaximumLength)
{
    Label f;
    f.max = 20;
    // Clears any error left from earlier, so that the code checked below must come from this call.
    ClearError();
    // 21 characters against a limit of 20; the next text has exactly 20 and passes.
    EXPECT_FALSE(f.IsValidText("123456789012345678901"));
    EXPECT_EQ(GetErrorCode(), kErrStringTooLong);
    EXPECT_TRUE(f.IsValidText("12345678901234567890"));
    f.max = 0;
    EXPECT_TRUE(f.IsValidText(std::string(500, 'x').c_str()));
    f.max = 3;
    // Setting a text does not enforce the limit: the four characters are stored and IsValid
    // reports them afterwards.
    f.SetText("abcd", 1);
    EXPECT_FALSE(f.IsValid());
}

TEST(MultiLangTest, SettingTextsInLibraryMode)
{
    TestTextIndex index;
    DFMultiLangText f;
    // The second argument says whether to keep the entry the field already has. The field has none
    // here, so a new entry is made.
    f.SetText("Alpha", 0);
    const uint32_t alpha = f.GetLibIndex();
    ASSERT_NE(alpha, 0u);
    EXPECT_EQ(s(index.TextOf(alpha)), "Alpha");

    // Keeping the entry rewrites it in place, so other fields that refer to the same index would
    // change with it.
    f.SetText("Beta", 1); // keep: the entry takes the text
    EXPECT_EQ(f.GetLibIndex(), alpha);
    EXPECT_EQ(s(index.TextOf(alpha)), "Beta");

    // The old entry is neither reused nor removed: two entries now hold "Beta".
    f.SetText("Beta", 0); // no keep: a new entry even for the same text
    EXPECT_NE(f.GetLibIndex(), alpha);
    EXPECT_EQ(s(index.TextOf(f.GetLibIndex())), "Beta");
    EXPECT_EQ(s(index.TextOf(alpha)), "Beta");

    DFMultiLangText empty;
    const size_t count = index.Count();
    empty.SetText("", 0); // empty and unchanged: no entry
    EXPECT_EQ(empty.GetLibIndex(), 0u);
    EXPECT_EQ(index.Count(), count);

    DFMultiLangText wide;
    wide.SetWText(CStringW(u"\u00c5ke"), 0);
    ASSERT_NE(wide.GetLibIndex(), 0u);
    EXPECT_EQ(index.languages[0].entries[wide.GetLibIndex()].wideText, CStringW(u"\u00c5ke"));
    DFMultiLangText same;
    same.SetWText(CStringW(u"\u00c5ke"), 1); // keep without an index reuses an equal entry
    EXPECT_EQ(same.GetLibIndex(), wide.GetLibIndex());
}

TEST(MultiLangTest, TypingWhileIndexesAreShown)
{
    TestTextIndex index;
    index.indexDisplay = 1;
    index.Put(5, "Five");
    DFMultiLangText f;
    // While indexes are shown, a typed "@5" is taken as a choice of entry 5 and not as text,
    // matching what the getter displays.
    f.SetText("@5", 1);
    EXPECT_EQ(f.GetLibIndex(), 5u);
    EXPECT_EQ(s(f.GetText()), "@5");
    const size_t count = index.Count();
    // The field refers to entry 5 and asks to keep it, yet the count goes up by one: the typed
    // text gets an entry of its own.
    f.SetText("@77", 1); // no such entry: a new one holding what was typed
    EXPECT_EQ(index.Count(), count + 1);
    EXPECT_EQ(s(index.TextOf(f.GetLibIndex())), "@77");
    f.SetText("@5 pumps", 1);
    EXPECT_EQ(s(index.TextOf(f.GetLibIndex())), "@5 pumps");
    // An empty text drops the reference and leaves the field at index 0.
    f.SetText("", 1);
    EXPECT_EQ(f.GetLibIndex(), 0u);
}

TEST(MultiLangTest, TextLengthIsTheLongestLanguage)
{
    TestTextIndex index;
    // The second language starts as a copy of the first and then gets a longer text for entry 3.
    // The length is 8 from "Anhalten", while GetText answers "Stop" with 4.
    index.languages.push_back(index.languages[0]);
    index.Put(3, "Stop");
    index.languages[1].entries[3].text = "Anhalten";
    DFMultiLangText f;
    f.SetLibIndex(3);
    EXPECT_EQ(f.GetTextLength(), 8);
    EXPECT_EQ(f.GetText().GetLength(), 4);
    // An entry missing in one language makes the length 0, even though the other language still
    // has "Stop".
    index.languages[1].entries.erase(3);
    EXPECT_EQ(f.GetTextLength(), 0);
    index.indexDisplay = 1;
    EXPECT_EQ(f.GetTextLength(), 2); // "@3"
}

TEST(MultiLangTest, CopiesFollowTheCopyMode)
{
    DFMultiLangText source, target;
    {
        // Outside library mode text and index travel together.
        source.ParseIndexText("@7");
        target.CopyFrom(source);
        EXPECT_EQ(target.GetLibIndex(), 7u);
        EXPECT_EQ(s(target.GetText()), "@7");
    }
    TestTextIndex index;
    index.Put(7, "Seven");
    struct Case {
        int mode;
        int reuse;
        bool keepsIndex;
    };
    // In these rows mode 0 keeps the index and mode 1 does not, mode 2 goes by reuseIndex, and the
    // unknown mode 9 makes a new entry. Without the old index the copy still gets an entry of its
    // own with the same text, so changing the copy leaves the source alone.
    for (const Case& c :
         {Case{0, 0, true}, Case{1, 0, false}, Case{2, 1, true}, Case{2, 0, false}, Case{9, 1, false}}) {
        index.copyMode = c.mode;
        index.reuseIndex = c.reuse;
        DFMultiLangText copy;
        copy.CopyFrom(source);
        EXPECT_EQ(copy.GetLibIndex() == 7u, c.keepsIndex) << c.mode << c.reuse;
        EXPECT_NE(copy.GetLibIndex(), 0u) << c.mode << c.reuse;
        EXPECT_EQ(s(copy.GetText()), "Seven") << c.mode << c.reuse;
    }
    // A value without an entry brings its own text, whatever the target
    // held before.
    index.copyMode = 0;
    DFMultiLangText plain, old;
    plain.SetLibIndex(0);
    old.SetLibIndex(7);
    // Reading the text before the copy makes the field fetch "Seven" once, so a text left over
    // from that would show up in the last check.
    EXPECT_EQ(s(old.GetText()), "Seven");
    old.CopyFrom(plain);
    EXPECT_EQ(old.GetLibIndex(), 0u);
    EXPECT_EQ(s(old.GetText()), "");
}

// The 16-bit text and the shown-index answer live in a part made when
// first needed: copies of a field carry it as their own, and a copy from
// a field without one leaves none behind.
TEST(MultiLangTest, FieldCopiesCarryTheirOwnSixteenBitText)
{
    DFMultiLangText wide;
    wide.SetWText(CStringW(u"\u00c4rger"), 1);
    DFMultiLangText copied(wide);
    // Changed after the copy was made: if the two fields shared their 16-bit text, the copy would
    // now answer "Other".
    wide.SetWText(CStringW(u"Other"), 1);
    EXPECT_EQ(copied.GetWText(), CStringW(u"\u00c4rger"));
    EXPECT_EQ(wide.GetWText(), CStringW(u"Other"));

    DFMultiLangText assigned, plain;
    assigned = copied;
    // Asks for the 16-bit text held by the field itself, so that an answer derived from elsewhere
    // cannot hide a part that was not copied or not dropped.
    EXPECT_EQ(assigned.GetValue().GetOwnWideText(), CStringW(u"\u00c4rger"));
    assigned = plain;
    EXPECT_TRUE(assigned.GetValue().GetOwnWideText().IsEmpty());
    assigned.SetWText(CStringW(), 1);
    EXPECT_TRUE(assigned.GetWText().IsEmpty());

    // While indexes are shown the text getter answers the index text; a
    // copy answers its own.
    TestTextIndex index;
    index.Put(4, "Four");
    index.indexDisplay = 1;
    DFMultiLangText shown;
    shown.SetLibIndex(4);
    // The getter runs before the copy is made, so the field already holds an answer that the copy
    // could wrongly share. Index 5 needs no entry, because only the number is shown.
    EXPECT_EQ(s(shown.GetText()), "@4");
    DFMultiLangText shownCopy(shown);
    shownCopy.SetLibIndex(5);
    EXPECT_EQ(s(shownCopy.GetText()), "@5");
    EXPECT_EQ(s(shown.GetText()), "@4");
}

TEST(MultiLangTest, BinaryFormKeepsTheIndexOnlyInTheSameProjectAndRun)
{
    TestTextIndex index;
    index.Put(12, "Motor");
    index.reuseIndex = 1;
    DFMultiLangText f;
    f.SetLibIndex(12);
    // Stored once and loaded four times below under changing library settings, so the differences
    // come from the reading side.
    const std::vector<unsigned char> bytes = StoredBytes(f);

    DFMultiLangText same;
    LoadBytes(same, bytes);
    EXPECT_EQ(same.GetLibIndex(), 12u);
    EXPECT_EQ(s(same.GetText()), "Motor");

    // An index means nothing in another project, where 12 may be a different text. The stored form
    // carries the text as well, which is what the new entry is made from.
    index.projectIdentity = 2; // another project: the text under a new entry
    DFMultiLangText other;
    LoadBytes(other, bytes);
    EXPECT_NE(other.GetLibIndex(), 12u);
    EXPECT_NE(other.GetLibIndex(), 0u);
    EXPECT_EQ(s(index.TextOf(other.GetLibIndex())), "Motor");

    index.projectIdentity = 1;
    // The project matches again, but index 12 would now point at nothing, so the stored text goes
    // in under another number.
    index.languages[0].entries.erase(12); // the entry went meanwhile
    DFMultiLangText gone;
    LoadBytes(gone, bytes);
    EXPECT_NE(gone.GetLibIndex(), 12u);
    EXPECT_EQ(s(gone.GetText()), "Motor");

    // The bytes hold 8-bit text, which has to be converted while loading, since the project and
    // its language now expect 16-bit texts.
    index.unicodeTexts = 1; // written 8-bit, read into a Unicode project
    index.languages[0].unicode = 1;
    DFMultiLangText converted;
    LoadBytes(converted, bytes);
    EXPECT_EQ(converted.GetWText(), CStringW(u"Motor"));
}

TEST(MultiLangTest, BinaryFormWithoutLibraryAndDamagedData)
{
    DFMultiLangText f;
    f.SetText("Own", 1);
    f.SetWText(CStringW(u"Own"), 1);
    std::vector<unsigned char> bytes = StoredBytes(f);
    // text (1 + 3 bytes), five words of 4 bytes, the count and 3 units
    ASSERT_EQ(bytes.size(), 4u + 20u + 4u + 6u);
    DFMultiLangText back;
    LoadBytes(back, bytes);
    EXPECT_EQ(s(back.GetText()), "Own");
    EXPECT_EQ(back.GetWText(), CStringW(u"Own"));

    // Offset 24 is 4 bytes of text plus 20 bytes of words, the start of the unit count. Just 6
    // bytes follow the count, so loading has to throw instead of returning a partly filled field.
    bytes[24] = 0xFF; // a count far beyond the data
    bytes[25] = 0xFF;
    DFMultiLangText damaged;
    EXPECT_THROW(LoadBytes(damaged, bytes), CArchiveException);
}

TEST(MultiLangTest, FileEscapeRoundTrips)
{
    // Holds each character that needs an escape: carriage return, line feed, quote and backslash.
    // Four escapes turn 9 characters into 13.
    const std::string text = "a\rb\nc\"d\\e";
    const CString escaped = DMultiLangString::EscapeText(text.data(), int(text.size()));
    EXPECT_EQ(s(escaped), "a\\rb\\nc\\\"d\\\\e");
    CString back;
    ASSERT_TRUE(DMultiLangString::UnescapeText(escaped, escaped.GetLength(), false, back));
    EXPECT_EQ(s(back), text);

    // In quoted mode reading starts after the opening quote and stops at the first quote without a
    // backslash, so " tail" is ignored. The unknown escape \q gives plain q.
    const std::string quoted = "\"x\\\"y\\q\" tail";
    ASSERT_TRUE(DMultiLangString::UnescapeText(quoted.c_str(), int(quoted.size()), true, back));
    EXPECT_EQ(s(back), "x\"yq");
    // Quoted mode refuses a text that does not begin with a quote.
    EXPECT_FALSE(DMultiLangString::UnescapeText("x", 1, true, back));
    // A single backslash at the very end has nothing to escape and is dropped, without failing the
    // call.
    ASSERT_TRUE(DMultiLangString::UnescapeText("ab\\", 3, false, back));
    EXPECT_EQ(s(back), "ab");
}
