/*
 * Checks how message library and language tables are written, read back, sized, compared,
 * converted and printed, and how the flags of CLangChange behave. The fixture's tests run against
 * a terminal whose two text library encoders are the sizing one, so an expected size is a plain
 * sum: 100 for a counted table plus 1 for each text in it. Small helpers build tables and texts on
 * the heap, write an object to a string and read that string into a fresh object. The current
 * terminal, the OEM code page and the difference report live outside the objects under test, so
 * whatever changes them has to put them back.
 */
#include "project/DTextLibrary.h"

#include "docmodel/CVerifyPoint.h"
#include "docmodel/TextArchive.h"
#include "encoders/TObject.h"
#include "platform/base/CodePage.h"
#include "terminals/EncoderFactory.h"
#include "tests/support/ContentTerminal.h"
#include "tests/support/LinePrinter.h"
#include "tests/support/TestTextIndex.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Message-library encoders that give every table 100 bytes and every text
// one byte.
struct SizingEncoder : TObject {
    using TObject::TObject;
    int Write(TransferMessage*, DBase*) override { return 1; }
    int Read(TransferMessage*, DBase*) override { return 1; }
    // Tables are told apart by type id 106. A null object takes the one-byte branch, since the id
    // is asked only of an object that exists.
    int GetSize(const DBase* object) override { return object && object->GetTypeId() == 106 ? 100 : 1; }
};

// Gives each test a fresh terminal and makes it the current one, because the library objects take
// no terminal argument and can only find it that way. SetUp then assigns the sizing encoder to
// both tables and texts.
class TextLibraryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterEncoderFactory("TOSizingLibrary", [](Terminal* t) -> TObject* { return new SizingEncoder(t); });
        terminal.SetEncoderClass(Terminal::ENC_TextLibraryTable, "TOSizingLibrary");
        terminal.SetEncoderClass(Terminal::ENC_TextLibraryText, "TOSizingLibrary");
    }

    ContentTerminal terminal;
    // Declared after the terminal on purpose: members are destroyed in reverse order, so the guard
    // is gone before the terminal it points to.
    CurrentTerminalGuard guard{&terminal};
};

std::string textLibraryS(const CString& text) { return std::string(text.c_str(), size_t(text.GetLength())); }

// Writes the object to an in-memory archive and returns the text. A failed write is reported with
// EXPECT because the ASSERT macros cannot be used in a function that returns a value.
std::string textLibraryWritten(DBase& object)
{
    TextArchive ar;
    ar.OpenMemory();
    EXPECT_TRUE(object.WriteText(ar));
    ar.Close();
    return ar.GetWrittenText();
}

// Reads text made by textLibraryWritten into an object the caller has already constructed. The
// added [End] header gives the object's section something to end on, and the archive is moved past
// the opening header and into the section before ReadText runs.
void textLibraryReadBack(DBase& object, const std::string& text)
{
    TextArchive ar;
    ar.OpenText(text + "[End]\n");
    ar.NextLine();
    ar.NextLine();
    ar.EnterLevel();
    EXPECT_TRUE(object.ReadText(ar));
}

// The values of the "Text" lines.
std::vector<std::string> textLines(const std::string& textLibraryWritten)
{
    std::vector<std::string> values;
    std::istringstream in(textLibraryWritten);
    for (std::string line; std::getline(in, line);) {
        // Indentation depends on nesting, so it is skipped first. In "    Text=Pump" the key
        // starts at 4 and the value is "Pump"; a "TextW=" line does not match, because its fifth
        // character is W and not the equals sign.
        const size_t at = line.find_first_not_of(' ');
        if (at != std::string::npos && line.compare(at, 5, "Text=") == 0)
            values.push_back(line.substr(at + 5));
    }
    return values;
}

// Returns a heap table the caller must own: tests either wrap it in a unique_ptr or hand it to a
// library with AddTail.
DTextLibraryTable* table(uint32_t number, const char* name, int language = 0)
{
    auto* t = new DTextLibraryTable(language);
    t->m_No.SetValue(int(number));
    t->m_Descr.SetText(name);
    return t;
}

// Returns a heap text for a language table; the tests pass it to Add or keep it in a unique_ptr.
DTextLibraryTextLang* langText(uint32_t index, const char* text)
{
    auto* t = new DTextLibraryTextLang;
    t->SetIndex(index);
    t->m_Text.SetText(text);
    return t;
}

} // namespace

// Runs one long text and one text of special characters through both text classes, since each has
// its own text field but they share the written form.
TEST_F(TextLibraryTest, TextsAreWrittenInEscapedPieces)
{
    std::string long120;
    for (int i = 0; i < 120; ++i)
        long120 += char('A' + i % 26);
    const std::string special = "a\rb\nc\"d\\e";
    for (const std::string& text : {long120, special}) {
        DTextLibraryText message;
        message.SetIndex(4);
        message.m_Text.SetText(text.c_str(), 1);
        DTextLibraryTextLang lang;
        lang.SetIndex(4);
        lang.m_Text.SetText(text.c_str());
        // The casts give both list elements the type DBase*, which the braced list needs to deduce
        // one element type.
        for (DBase* object : {static_cast<DBase*>(&message), static_cast<DBase*>(&lang)}) {
            const std::string out = textLibraryWritten(*object);
            const std::vector<std::string> pieces = textLines(out);
            if (text == long120) {
                // A piece holds at most 49 characters here, so 120 characters split into 49, 49
                // and 22.
                ASSERT_EQ(pieces.size(), 3u) << out;
                EXPECT_EQ(pieces[0], long120.substr(0, 49));
                EXPECT_EQ(pieces[1], long120.substr(49, 49));
                EXPECT_EQ(pieces[2], long120.substr(98));
            } else {
                ASSERT_EQ(pieces.size(), 1u) << out;
                // The nine characters become thirteen: carriage return, line feed, quote and
                // backslash are each written as a backslash and one more character.
                EXPECT_EQ(pieces[0], "a\\rb\\nc\\\"d\\\\e");
            }
        }
        // Reading has to undo both steps, joining the pieces without a gap and turning the escapes
        // back into single characters.
        DTextLibraryText messageBack;
        textLibraryReadBack(messageBack, textLibraryWritten(message));
        EXPECT_EQ(textLibraryS(messageBack.m_Text.GetText()), text);
        EXPECT_EQ(messageBack.GetIndex(), 4u);
        DTextLibraryTextLang langBack;
        textLibraryReadBack(langBack, textLibraryWritten(lang));
        EXPECT_EQ(textLibraryS(langBack.m_Text.GetString()), text);
    }
}

// An empty text still writes its number and its UniCode line but no Text line. A Unicode text
// writes TextW in place of Text.
TEST_F(TextLibraryTest, EmptyAndUnicodeLanguageTexts)
{
    DTextLibraryTextLang empty;
    empty.SetIndex(2);
    const std::string out = textLibraryWritten(empty);
    EXPECT_NE(out.find("No=2\n"), std::string::npos) << out;
    EXPECT_NE(out.find("UniCode=FALSE\n"), std::string::npos) << out;
    EXPECT_TRUE(textLines(out).empty()) << out;

    DTextLibraryTextLang wide;
    wide.SetIndex(3);
    wide.m_UniCode.SetValue(1);
    // The narrow text is filled although the Unicode flag is set, to show that it is neither
    // written nor compared. After reading back it is empty in the copy, yet the two objects still
    // count as equal.
    wide.m_Text.SetText("stale");
    wide.m_TextW.SetValue(CStringW(u"\u0391B"));
    const std::string wideOut = textLibraryWritten(wide);
    // Each UTF-16 unit is written as four hex digits and a space, including the last one: Greek
    // capital alpha is 0391 and B is 0042.
    EXPECT_NE(wideOut.find("TextW=0391 0042 \n"), std::string::npos) << wideOut;
    EXPECT_TRUE(textLines(wideOut).empty()) << wideOut;
    DTextLibraryTextLang back;
    textLibraryReadBack(back, wideOut);
    EXPECT_TRUE(back.IsUnicode());
    EXPECT_EQ(back.m_TextW.GetValue(), CStringW(u"\u0391B"));
    EXPECT_TRUE(back.m_Text.GetString().IsEmpty());
    EXPECT_TRUE(back.IsEqual(&wide)); // only the current encoding is compared
}

// A text that refers to a language text is stored as an at sign and the index, here "@12", and not
// as the words themselves. The index survives reading back, and GetText looks up the words from
// it.
TEST_F(TextLibraryTest, MessageTextsReferToLanguageTextsInLibraryMode)
{
    // Not passed to any text, yet GetText finds "Pump" through it, so it must stay alive until the
    // last lookup.
    TestTextIndex index;
    index.Put(12, "Pump");
    DTextLibraryText text;
    text.m_Text.SetLibIndex(12);
    EXPECT_EQ(textLines(textLibraryWritten(text)), std::vector<std::string>{"@12"});
    DTextLibraryText back;
    textLibraryReadBack(back, textLibraryWritten(text));
    EXPECT_EQ(back.m_Text.GetLibIndex(), 12u);
    EXPECT_EQ(textLibraryS(back.m_Text.GetText()), "Pump");
}

TEST_F(TextLibraryTest, TypeNamesAndPrintOut)
{
    // The number decides the kind of table, and the name shows the offset within that kind: 1000
    // is user language 0, 1103 is 1103 - 1100 = 3, and 1202 is 1202 - 1200 = 2. Number 5 is shown
    // as it is.
    struct Case {
        uint32_t number;
        const char* name;
        const char* typeName;
    };
    for (const Case& c :
         {Case{5, "Alarms", "Message library 5, Alarms"}, Case{1000, "English", "User language 0, English"},
          Case{1103, "Deutsch", "Built in System language 3, Deutsch"},
          Case{1202, "Svenska", "System language 2, Svenska"}}) {
        std::unique_ptr<DTextLibraryTable> t(table(c.number, c.name));
        EXPECT_EQ(textLibraryS(t->GetTypeName()), c.typeName);
    }
    DTextLibraryText text;
    text.SetIndex(7);
    EXPECT_EQ(textLibraryS(text.GetTypeName()), "Message library text7");

    DTextLibrary library;
    LinePrinter none;
    // An empty library prints no heading either, but this still counts as success.
    EXPECT_TRUE(library.PrintContents(&none, &none.GetRootPage(), nullptr));
    EXPECT_TRUE(none.lines.empty());

    DTextLibraryTable* alarms = table(5, "Alarms");
    auto* first = new DTextLibraryText;
    first->SetIndex(3);
    first->m_Text.SetText("Overheat", 1);
    alarms->Add(first);
    // The library holds this very table and not a copy, which is why the later change through
    // alarms shows in the second print-out.
    library.AddTail(alarms);
    LinePrinter printer;
    EXPECT_TRUE(library.PrintContents(&printer, &printer.GetRootPage(), nullptr));
    EXPECT_TRUE(printer.Has("Message library")) << ::testing::PrintToString(printer.lines);
    // Table numbers are padded to two places and text numbers to three. A longer number such as
    // 1000 widens the column and is not cut.
    EXPECT_TRUE(printer.Has("Library  5 - Alarms\t")) << ::testing::PrintToString(printer.lines);
    alarms->m_No.SetValue(1000);
    LinePrinter wide;
    EXPECT_TRUE(library.PrintContents(&wide, &wide.GetRootPage(), nullptr));
    EXPECT_TRUE(wide.Has("Library 1000 - Alarms\t")) << ::testing::PrintToString(wide.lines);
    EXPECT_TRUE(printer.Has("\tText   3\t:Overheat")) << ::testing::PrintToString(printer.lines);
}

// Follows the library's size through insertions and removals. Built-in system languages, numbered
// from 1100 here, stand in the list but add nothing to the size.
TEST_F(TextLibraryTest, BuiltInSystemLanguagesAreNotCounted)
{
    DTextLibrary library;
    library.AddTail(table(1000, "English", 1));
    library.AddTail(table(1100, "Deutsch", 1));
    library.GetTableAt(1)->Add(langText(1, "Ja"));
    library.AddTail(table(3, "Messages"));
    library.ComputeSize();
    // Tables 1000 and 3 give 100 each. Table 1100 and its text would add 101 if they were counted.
    EXPECT_EQ(library.GetSize(), 200);

    // An existing number gives back that table, unchanged, wherever the
    // table stands.
    std::unique_ptr<DTextLibraryTable> again(table(3, "Other"));
    // The argument stays with its unique_ptr; a match by number returns the library's own table
    // and ignores the other name.
    DTextLibraryTable* found = library.FindOrInsertTable(again.get());
    EXPECT_EQ(found, library.GetTableAt(2));
    EXPECT_EQ(textLibraryS(found->m_Descr.GetString()), "Messages");

    // A new one goes before the first table with a higher number.
    std::unique_ptr<DTextLibraryTable> second(table(1, "Second"));
    DTextLibraryTable* inserted = library.FindOrInsertTable(second.get());
    ASSERT_NE(inserted, nullptr);
    // The list was 1000, 1100, 3. The first number above 1 is 1000, so the new table goes to
    // position 0, although the list as a whole is not sorted.
    EXPECT_EQ(library.IndexOfTable(1), 0);
    EXPECT_EQ(library.GetSize(), 300);
    std::unique_ptr<DTextLibraryTable> builtIn(table(1105, "Suomi", 1));
    library.FindOrInsertTable(builtIn.get());
    // No number in 1, 1000, 1100, 3 is above 1105, so the table goes to the end. The size stays at
    // 300 because it is a built-in language.
    EXPECT_EQ(library.IndexOfTable(1105), 4);
    EXPECT_EQ(library.GetSize(), 300);
    std::unique_ptr<DTextLibraryTable> last(table(1200, "Svenska", 1));
    library.FindOrInsertTable(last.get());
    EXPECT_EQ(library.IndexOfTable(1200), 5);
    EXPECT_EQ(library.GetSize(), 400);

    library.RemoveBuiltInSystemLanguages();
    // Tables 1100 and 1105 go; 1, 1000, 3 and 1200 remain. The size must not drop, as the removed
    // ones were never part of it, and the full recount below has to agree with the running value.
    EXPECT_EQ(library.GetCount(), 4);
    EXPECT_EQ(library.IndexOfTable(1100), -1);
    EXPECT_EQ(library.GetSize(), 400);
    library.ComputeSize();
    EXPECT_EQ(library.GetSize(), 400);
}

// Covers adding, updating and deleting the texts of one table, and that each change reaches the
// size of the library that holds it.
TEST_F(TextLibraryTest, TextsOfATable)
{
    DTextLibrary library;
    DTextLibraryTable* english = table(1000, "English", 1);
    library.AddTail(english);
    library.ComputeSize();
    std::unique_ptr<DTextLibraryTextLang> hello(langText(4, "Hello"));
    DTextLibraryTextLang* added = english->FindOrAddLangText(hello.get());
    ASSERT_NE(added, nullptr);
    // The table stores a copy, so the caller's text can be released independently.
    EXPECT_NE(added, hello.get());
    EXPECT_TRUE(english->IsModified());
    // 100 for the table and 1 for the new text, without another ComputeSize.
    EXPECT_EQ(library.GetSize(), 101);
    std::unique_ptr<DTextLibraryTextLang> other(langText(4, "Other"));
    EXPECT_EQ(english->FindOrAddLangText(other.get()), added); // kept as it is
    EXPECT_EQ(textLibraryS(added->m_Text.GetString()), "Hello");

    EXPECT_EQ(english->UpdateLangText(other.get()), added);
    EXPECT_EQ(textLibraryS(added->m_Text.GetString()), "Other");
    std::unique_ptr<DTextLibraryTextLang> missing(langText(9, "Nine"));
    // Updating changes existing texts only: an unknown index returns null and adds nothing, as the
    // lookup after it confirms.
    EXPECT_EQ(english->UpdateLangText(missing.get()), nullptr);
    EXPECT_EQ(english->FindText(9), nullptr);
    EXPECT_EQ(english->GetMaxTextLength(), 5);

    // Copying a table into the library's table passes the change once.
    DTextLibraryTable copy(1);
    copy.m_No.SetValue(1000);
    copy.Add(langText(1, "One"));
    copy.Add(langText(2, "Two"));
    copy.Add(langText(3, "Three"));
    // The content is copied into the table already in the library, so the english pointer stays
    // valid. Its single text gives way to three, and 100 + 3 makes 103; counting the change twice
    // would give another sum.
    library.SetTableAt(0, &copy);
    EXPECT_EQ(english->GetCount(), 3);
    EXPECT_EQ(library.GetSize(), 103);

    EXPECT_TRUE(english->DeleteText(2));
    EXPECT_FALSE(english->DeleteText(2));
    EXPECT_EQ(library.GetSize(), 102);
}

TEST_F(TextLibraryTest, UnicodeConversionOfATable)
{
    // The OEM code page is global, so the old value is kept and restored at the end. The checks in
    // between are EXPECT ones, which do not leave the test early.
    const int previous = GetOemCodePage();
    SetOemCodePage(850);
    DTextLibraryTable t(1);
    // The literal is split because a hex escape takes every hex digit that follows, and the letter
    // e would become part of it.
    t.Add(langText(1, "Stra\xE1"
                      "e")); // sharp s in code page 850
    t.Add(langText(2, "plain"));
    t.SetUnicode(1);
    auto* first = static_cast<DTextLibraryTextLang*>(t.FindText(1));
    EXPECT_TRUE(t.IsUnicode());
    EXPECT_TRUE(first->IsUnicode());
    EXPECT_EQ(first->m_TextW.GetValue(), CStringW(u"Stra\u00dfe"));
    // Clearing the narrow text proves that the way back converts from the Unicode text and does
    // not reuse the old bytes.
    first->m_Text.SetText("");
    t.SetUnicode(0);
    EXPECT_FALSE(first->IsUnicode());
    EXPECT_EQ(textLibraryS(first->m_Text.GetString()), "Stra\xE1"
                                                       "e");
    SetOemCodePage(previous);
}

// Tables are matched by number and not by position, and built-in languages are left out of the
// comparison.
TEST_F(TextLibraryTest, ComparisonByNumberWithoutBuiltInLanguages)
{
    auto build = [](DTextLibrary& library, std::initializer_list<uint32_t> numbers) {
        for (uint32_t n : numbers) {
            DTextLibraryTable* t = table(n, "T", n >= 1000);
            t->Add(langText(1, "One"));
            library.AddTail(t);
        }
    };
    DTextLibrary a, b;
    build(a, {3, 1000, 1101});
    build(b, {1000, 3, 1102});
    // The order of 3 and 1000 differs, and so do the built-in tables 1101 and 1102, yet the
    // libraries are equal.
    EXPECT_TRUE(a.IsEqual(&b));
    // Slot 0 of the built-in languages goes to the terminal with the
    // project, but it is the terminal's own text as the others are: it is
    // neither compared nor counted.
    DTextLibrary withSlot0;
    build(withSlot0, {3, 1000, 1100});
    EXPECT_TRUE(a.IsEqual(&withSlot0));

    static_cast<DTextLibraryTextLang*>(b.GetTableAt(0)->FindText(1))->m_Text.SetText("Uno");
    EXPECT_FALSE(a.IsEqual(&b));
    DTextLibrary c;
    build(c, {3});
    EXPECT_FALSE(a.IsEqual(&c));

    // With the difference report on every difference is listed.
    SetVerifyDiffReport(1);
    StartVerifyList();
    DTextLibrary d;
    build(d, {4, 1000});
    // Gives three differences against a: table 3 is only there, table 4 is only here, and text 1
    // of table 1000 has other words.
    static_cast<DTextLibraryTextLang*>(d.GetTableAt(1)->FindText(1))->m_Text.SetText("Uno");
    EXPECT_FALSE(a.IsEqual(&d));
    CVerifyPointArray* list = GetVerifyList();
    std::string found;
    for (int i = 0; i < GetVerifyPointCount(list); ++i) {
        CString description, message;
        DBase* object = nullptr;
        GetVerifyPoint(list, i, description, message, object);
        // The separator keeps a search from matching across the end of one description and the
        // start of the next.
        found += textLibraryS(description) + "|";
    }
    EXPECT_NE(found.find("Message library 3, T"), std::string::npos) << found;
    EXPECT_NE(found.find("Message library 4, T"), std::string::npos) << found;
    EXPECT_NE(found.find("Language library text1"), std::string::npos) << found;
    EndVerifyList();
    SetVerifyDiffReport(0);

    DTextLibraryTable t;
    DTextLibrary notATable;
    // Comparing with an object of another type is allowed and simply gives false.
    EXPECT_FALSE(t.IsEqual(&notATable));
}

TEST_F(TextLibraryTest, LibraryInTheFile)
{
    DTextLibrary library;
    DTextLibraryTable* english = table(1000, "English", 1);
    // An empty text at index 0 is still an entry, so it must be among the two texts read back.
    english->Add(langText(0, ""));
    english->Add(langText(1, "Start"));
    library.AddTail(english);
    library.AddTail(table(7, "Messages"));
    const std::string out = textLibraryWritten(library);
    DTextLibrary back;
    textLibraryReadBack(back, out);
    ASSERT_EQ(back.GetCount(), 2);
    EXPECT_TRUE(back.IsEqual(&library));
    EXPECT_EQ(back.GetTableAt(0)->GetCount(), 2);
    // Stronger than IsEqual: the second writing must match the first character for character,
    // including the order 1000, 7.
    EXPECT_EQ(textLibraryWritten(back), out);

    // A terminal without a message library keeps every line of it.
    CurrentTerminalGuard none(nullptr);
    EXPECT_EQ(textLibraryWritten(library), out);
    EXPECT_FALSE(english->FindText(1)->IsSupportedByTerminal());
    EXPECT_FALSE(english->m_Descr.IsValidText("x")); // refused without the encoder
    EXPECT_TRUE(english->m_Lang.IsSupportedByTerminal());
    EXPECT_EQ(english->GetMaxTextCount(), 0);
}

// A new object starts with both flags set, so the first query of each gives true. Asking clears
// only the flag asked for, as the independent LANGUAGES and TEXTS results show.
TEST(LangChangeTest, FlagsAreSetOnceAndCleared)
{
    CLangChange change;
    EXPECT_TRUE(change.TestAndClear(CLangChange::LANGUAGES));
    EXPECT_FALSE(change.TestAndClear(CLangChange::LANGUAGES));
    EXPECT_TRUE(change.TestAndClear(CLangChange::TEXTS));
    change.Set(CLangChange::TEXTS);
    EXPECT_FALSE(change.TestAndClear(CLangChange::LANGUAGES));
    EXPECT_TRUE(change.TestAndClear(CLangChange::TEXTS));
    change.Set(CLangChange::BOTH);
    EXPECT_TRUE(change.TestAndClear(CLangChange::LANGUAGES));
    EXPECT_TRUE(change.TestAndClear(CLangChange::TEXTS));
}
