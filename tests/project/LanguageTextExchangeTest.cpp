// The export and import of language texts: the file the export writes, the
// import's questions, its checks of encoding and rows, and what a file that
// cannot be carried or read leaves unchanged.

#include "docmodel/DelimitedTextFile.h"
#include "platform/base/MessageBox.h"
#include "platform/base/ResourceStrings.h"
#include "project/CLangTool.h"
#include "project/DProject.h"
#include "project/DTextLibrary.h"
#include "project/LanguageDialogs.h"
#include "strings/textfiles.h"
#include "tests/project/LangToolSupport.h"
#include "tests/support/DiskFaults.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TextObjectProject.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;

namespace {

// Drives the language tool's text export and import against a small project and real files in a
// scratch folder. Scripted dialogs supply the path, encoding, separator and answers, while a
// scripted user records the message boxes, so a test reads questions from one and messages from
// the other. A typical test sets texts, exports or writes a file by hand, changes the project,
// imports, and compares texts and boxes. Return values alone do not show success, because several
// refused commands also return 1; the boxes, the file and the project's texts do.
class LanguageTextExchangeTest : public ::testing::Test {
protected:
    // "Pump" and "Valve" in the user languages English (slot 0) and French
    // (slot 2).
    LanguageTextExchangeTest() : registered_(RegisterLangToolCountry()), env_(LangToolOptions())
    {
        messages_ = env_.AddLibraryTable(5, {"Pump", "Valve"});
        EXPECT_EQ(0, P().AddUserLanguage(nullptr, "English"));
        EXPECT_EQ(1, P().AddUserLanguage(nullptr, "German"));
        EXPECT_EQ(2, P().AddUserLanguage(nullptr, "French"));
        // Deleting German leaves a gap, so French stays in slot 2 while it fills the second
        // language column of the file. A mix-up of column position and slot number would therefore
        // show in these tests.
        EXPECT_TRUE(P().DeleteUserLanguage(1));
        // The tests address texts by library index, not by message number, because the index is
        // what the file's first column carries.
        pump_ = static_cast<DTextLibraryText*>(messages_->FindText(1))->m_Text.GetLibIndex();
        valve_ = static_cast<DTextLibraryText*>(messages_->FindText(2))->m_Text.GetLibIndex();
        P().SetUserText(pump_, "Pompe", 2);
        P().SetUserText(valve_, "Vanne", 2);
        P().SetCurrentUserLanguage(0, 0);

        // Process id and test name keep tests that run at the same time out of each other's
        // folder.
        dir_ = fs::temp_directory_path() / ("pnf-langx-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A folder left by an earlier run that ended early is cleared first, since some tests
        // check that no file exists.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        dialogs_.path = Path();
    }
    ~LanguageTextExchangeTest() override { fs::remove_all(dir_); }

    DProject& P() { return *env_.Get(); }
    CLangTool& Tool() { return *P().GetLangTool(); }
    std::string Path() const { return (dir_ / "texts.txt").string(); }
    std::string Text(uint32_t index, int slot)
    {
        CString text;
        CStringW wide;
        int unicode = 0;
        if (!P().GetUserText(index, text, wide, unicode, slot))
            return "<none>";
        return text.c_str();
    }
    // Reads in binary so that line ends and the byte-order mark are compared as they are on disk.
    // A file that cannot be opened reads as an empty string.
    std::string Slurp() const
    {
        std::ifstream f(Path(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {});
    }
    // Replaces the whole file, and in binary so that the "\r\n" in the test data is not
    // translated.
    void Spit(const std::string& bytes) const
    {
        std::ofstream f(Path(), std::ios::binary);
        f << bytes;
    }
    // The text as the bytes of a UTF-16 file with its mark.
    static std::string Utf16(const std::string& ascii)
    {
        // The mark is given low byte first, FF FE, so each code unit below is low byte, then high
        // byte.
        std::string bytes("\xFF\xFE", 2);
        for (char c : ascii) {
            bytes += c;
            // The high byte is a fixed zero, which is right for ASCII only; a test with other
            // letters has to build its own bytes.
            bytes += '\0';
        }
        return bytes;
    }
    void SpitUtf16(const std::string& ascii) const { Spit(Utf16(ascii)); }
    // Builds one row with a separator after the last cell too: index 1 with "Pump" and "Pompe"
    // gives 1, tab, "Pump", tab, "Pompe", tab, CR LF, the texts in quotes. Quotes inside a text
    // are not doubled, so callers pass texts without them.
    std::string Row(uint32_t index, const char* english, const char* french) const
    {
        return std::to_string(index) + "\t\"" + english + "\"\t\"" + french + "\"\t\r\n";
    }
    // The export's file of the fixture's texts.
    std::string Exported() const
    {
        // Rows stand in ascending index order and begin with index 0, whose texts are empty. That
        // row makes three rows for two messages, the count that the import compares with.
        return "Index\t\"English\"\t\"French\"\t\r\n" + Row(0, "", "") + Row(pump_, "Pump", "Pompe") +
               Row(valve_, "Valve", "Vanne");
    }

    // Declared before env_ because members are initialised in this order: the country has to be
    // registered before the project is built.
    bool registered_;
    ScriptedUser user_;
    // Declared before env_, so the scripted dialogs and user outlive the project during
    // destruction.
    ScriptedLanguageDialogs dialogs_;
    TextObjectProject env_;
    DTextLibraryTable* messages_ = nullptr;
    uint32_t pump_ = 0, valve_ = 0;
    fs::path dir_;
};

TEST_F(LanguageTextExchangeTest, ExportedTextsComeBackUnchanged)
{
    // Exported() puts the pump row before the valve row, which matches a file sorted by index only
    // if the indexes have this order.
    ASSERT_LT(pump_, valve_);
    EXPECT_EQ(1, Tool().ExportTexts());
    EXPECT_TRUE(dialogs_.lastSaving);
    EXPECT_STREQ("Export Multi language texts", dialogs_.fileTitle.c_str());
    EXPECT_EQ(Exported(), Slurp());

    // Changed texts are read back from the file, each language after its
    // question.
    P().SetUserText(pump_, "changed", 0);
    // One text is changed in each language, so both columns have to be read for the checks below
    // to hold.
    P().SetUserText(valve_, "changed", 2);
    dialogs_.answers = {LanguageDialogs::ANSWER_YES, LanguageDialogs::ANSWER_YES};
    EXPECT_EQ(1, Tool().ImportTexts());
    EXPECT_FALSE(dialogs_.lastSaving);
    EXPECT_STREQ("Import message library texts", dialogs_.fileTitle.c_str());
    ASSERT_EQ(2u, dialogs_.questions.size());
    EXPECT_EQ("Update language \"English\" ?", dialogs_.questions[0]);
    EXPECT_EQ("Update language \"French\" ?", dialogs_.questions[1]);
    EXPECT_EQ("Pump", Text(pump_, 0));
    EXPECT_EQ("Vanne", Text(valve_, 2));
    // Both columns matched existing languages by name, so they were updated and no third language
    // was made.
    EXPECT_EQ(2, P().GetLanguageCount());
    // The questions go through the dialogs; a box recorded here would be a complaint about the
    // file.
    EXPECT_TRUE(user_.Shown().empty());
}

TEST_F(LanguageTextExchangeTest, UnicodeTextsTravelInAUtf16File)
{
    DTextLibraryTable* french = P().GetUserLanguageTable(2);
    // Only French becomes a Unicode table; English stays 8-bit, so one file has to carry both
    // kinds.
    french->SetUnicode(1);
    // Greek letters need the wide form, and the quotes check that quoting works in UTF-16 as well.
    const CStringW alpha(u"\u03b1\u03b2 \"x\"");
    ASSERT_TRUE(P().SetUserTextW(pump_, alpha, 2));
    dialogs_.encoding = LanguageDialogs::ENCODING_UNICODE;
    ASSERT_EQ(1, Tool().ExportTexts());
    const std::string bytes = Slurp();
    ASSERT_GE(bytes.size(), 12u);
    // The explicit length keeps the embedded zero bytes: the mark FF FE, then "I" and "n" of
    // "Index" as two bytes each.
    EXPECT_EQ(std::string("\xFF\xFEI\0n\0", 6), bytes.substr(0, 6));

    ASSERT_TRUE(P().SetUserTextW(pump_, CStringW(u"changed"), 2));
    P().SetUserText(pump_, "changed", 0);
    // A single answer is enough for the English and the French column.
    dialogs_.answers = {LanguageDialogs::ANSWER_YES_TO_ALL};
    // The 8-bit English column of the UTF-16 file holds what English can:
    // nothing to say.
    ASSERT_EQ(1, Tool().ImportTexts());
    EXPECT_TRUE(user_.Shown().empty());
    CString text;
    CStringW wide;
    int unicode = 0;
    ASSERT_TRUE(P().GetUserText(pump_, text, wide, unicode, 2));
    // The flag tells which of the two strings was filled; the comparison with the wide one only
    // means something when it is set.
    EXPECT_TRUE(unicode);
    EXPECT_EQ(alpha.str(), wide.str());
    EXPECT_EQ("Pump", Text(pump_, 0));
}

TEST_F(LanguageTextExchangeTest, QuotesAndSeparatorsTravelInsideTheirCells)
{
    // The text holds quotes, the separator chosen below and a tab, so a reader that split at
    // separators inside quotes would cut it short.
    P().SetUserText(pump_, "Say \"on\";\tnow", 0);
    dialogs_.separator = ';';
    ASSERT_EQ(1, Tool().ExportTexts());
    P().SetUserText(pump_, "changed", 0);
    dialogs_.answers = {LanguageDialogs::ANSWER_YES_TO_ALL};
    ASSERT_EQ(1, Tool().ImportTexts());
    EXPECT_EQ(1u, dialogs_.questions.size()) << "Yes to all answers the next update too";
    EXPECT_EQ("Say \"on\";\tnow", Text(pump_, 0));
    EXPECT_EQ("Pompe", Text(pump_, 2));
}

TEST_F(LanguageTextExchangeTest, ATextWithALineBreakIsRefusedBeforeTheFileIsWritten)
{
    P().SetUserText(valve_, "two\nlines", 2);
    user_.TolerateMessages();
    // The refused export still returns 1, so the box and the missing file are what prove the
    // refusal.
    EXPECT_EQ(1, Tool().ExportTexts());
    ASSERT_EQ(1u, user_.Shown().size());
    const std::string message = user_.Shown()[0].text.c_str();
    EXPECT_NE(std::string::npos, message.find("index " + std::to_string(valve_) + " holds a line break")) << message;
    // No file at all, not even an empty one, shows that the texts are checked before the output is
    // put in place.
    EXPECT_FALSE(fs::exists(Path()));
}

TEST_F(LanguageTextExchangeTest, AFileOfTheOtherEncodingIsRefused)
{
    user_.TolerateMessages();
    struct Case {
        bool utf16File;
        int chosen;
        const char* message;
    } cases[] = {
        {true, LanguageDialogs::ENCODING_OEM, "File is in unicode but you selected OEM/ANSI."},
        {true, LanguageDialogs::ENCODING_ANSI, "File is in unicode but you selected OEM/ANSI."},
        {false, LanguageDialogs::ENCODING_UNICODE, "File is in OEM/ANSI but you selected unicode."},
    };
    // Its rows carry the indexes 0 to 2 and are well formed, so the encoding is the only thing to
    // object to.
    const std::string file = "Index\t\"English\"\t\r\n0\t\"\"\t\r\n1\t\"x\"\t\r\n2\t\"y\"\t\r\n";
    for (const Case& c : cases) {
        if (c.utf16File)
            SpitUtf16(file);
        else
            Spit(file);
        dialogs_.encoding = c.chosen;
        // The list of boxes grows over the cases, so each case counts from its own start.
        const size_t shown = user_.Shown().size();
        // A wrong encoding ends the import with 0, unlike a damaged file, which gives 1.
        EXPECT_EQ(0, Tool().ImportTexts()) << c.message;
        ASSERT_EQ(shown + 1, user_.Shown().size());
        EXPECT_STREQ(c.message, user_.Shown().back().text.c_str());
        EXPECT_TRUE(dialogs_.questions.empty()) << "nothing is read";
        EXPECT_EQ("Pump", Text(pump_, 0));
    }
}

TEST_F(LanguageTextExchangeTest, AColumnWithAnotherNumberOfRowsStopsTheImport)
{
    // English has one row more than its table, French the right rows.
    Spit("Index\t\"English\"\t\"French\"\t\r\n" + Row(0, "", "") + Row(pump_, "P", "p") + Row(valve_, "V", "v") +
         "99\t\"extra\"\t\t\r\n");
    user_.TolerateMessages();
    // Yes to all would also cover French, so an untouched French text is not the result of a
    // missing answer.
    dialogs_.answers = {LanguageDialogs::ANSWER_YES_TO_ALL};
    EXPECT_EQ(1, Tool().ImportTexts());
    ASSERT_EQ(1u, user_.Shown().size());
    EXPECT_STREQ("Import interrupted due too different number of rows.\nChoosen language contains:\t3\nImported "
                 "language contains:\t4",
                 user_.Shown()[0].text.c_str());
    // The row count is compared before any text is stored; otherwise the pump would already read
    // "P".
    EXPECT_EQ("Pump", Text(pump_, 0)) << "the table is unchanged";
    EXPECT_EQ("Pompe", Text(pump_, 2)) << "the import stopped";
}

TEST_F(LanguageTextExchangeTest, ARepeatedIndexKeepsItsFirstRow)
{
    // A comment line and a blank line precede the header, and the rows are out of order. The four
    // rows hold three different indexes, and since the import accepts them against a table of
    // three, a repeated index is not counted twice.
    Spit("// translated\r\n\r\nIndex\t\"English\"\t\r\n" + std::to_string(pump_) + "\t\"first\"\t\r\n0\t\"\"\t\r\n" +
         std::to_string(pump_) + "\t\"second\"\t\r\n" + std::to_string(valve_) + "\t\"V\"\t\r\n");
    dialogs_.answers = {LanguageDialogs::ANSWER_YES};
    EXPECT_EQ(1, Tool().ImportTexts());
    EXPECT_EQ("first", Text(pump_, 0));
    EXPECT_EQ("V", Text(valve_, 0));
}

TEST_F(LanguageTextExchangeTest, AnUnknownLanguageIsCreatedAfterItsQuestion)
{
    Spit("Index\t\"Dutch\"\t\"Danish\"\t\r\n" + Row(0, "", "") + Row(pump_, "Pomp", "Pumpe") +
         Row(valve_, "Klep", "Ventil"));
    // No for Dutch, Yes for Danish.
    dialogs_.answers = {LanguageDialogs::ANSWER_NO, LanguageDialogs::ANSWER_YES};
    EXPECT_EQ(1, Tool().ImportTexts());
    ASSERT_EQ(2u, dialogs_.questions.size());
    EXPECT_EQ("Create new language \"Dutch\" ?", dialogs_.questions[0]);
    // English, French and Danish; the refused Dutch column adds nothing.
    ASSERT_EQ(3, P().GetLanguageCount());
    CString name;
    // Danish takes slot 1, the gap left by German, rather than a new slot after French.
    ASSERT_NE(nullptr, P().GetUserLanguageName(1, name));
    EXPECT_STREQ("Danish", name.c_str());
    EXPECT_EQ("Ventil", Text(valve_, 1));
}

TEST_F(LanguageTextExchangeTest, SystemTextsGoOutAndComeBackByTheirOwnLanguages)
{
    user_.TolerateMessages();
    // The system language is made from the user table of French and gets the same slot, 2. "Vanne"
    // in the export below comes from that table, as no system text is set for the valve.
    ASSERT_EQ(2, P().AddSystemLanguage(P().GetUserLanguageTable(2), "French"));
    // Makes the system text differ from the user text "Pompe", so the export shows which set it
    // read.
    ASSERT_TRUE(P().SetSystemText(pump_, "Pompe!", 2));
    // Zero selects the system texts, for the import below as well.
    dialogs_.userTexts = 0;
    ASSERT_EQ(1, Tool().ExportTexts());
    EXPECT_FALSE(Tool().IsUserTexts());
    EXPECT_EQ("Index\t\"French\"\t\r\n0\t\"\"\t\r\n" + std::to_string(pump_) + "\t\"Pompe!\"\t\r\n" +
                  std::to_string(valve_) + "\t\"Vanne\"\t\r\n",
              Slurp());

    ASSERT_TRUE(P().SetSystemText(pump_, "changed", 2));
    dialogs_.answers = {LanguageDialogs::ANSWER_YES};
    ASSERT_EQ(1, Tool().ImportTexts());
    ASSERT_EQ(1u, dialogs_.questions.size());
    EXPECT_EQ("Update language \"French\" ?", dialogs_.questions[0]);
    CString text;
    CStringW wide;
    int unicode = 0;
    // The tool's own GetText reads from the set chosen last, here the system texts, whereas Text()
    // goes to the user texts.
    ASSERT_TRUE(Tool().GetText(pump_, text, wide, unicode, 2));
    EXPECT_STREQ("Pompe!", text.c_str());
    EXPECT_EQ("Pompe", Text(pump_, 2)) << "the user language is left alone";
}

TEST_F(LanguageTextExchangeTest, SystemTextsOfAnUnknownNameStopWithoutASourceLanguage)
{
    user_.TolerateMessages();
    ASSERT_EQ(0, P().AddSystemLanguage(P().GetUserLanguageTable(0), "English"));
    dialogs_.userTexts = 0;
    // "Klingon" stands before a language that does exist, so a skipped first column would show up
    // as a second question.
    Spit("Index\t\"Klingon\"\t\"English\"\t\r\n" + Row(0, "", ""));
    dialogs_.answers = {LanguageDialogs::ANSWER_YES, LanguageDialogs::ANSWER_YES};
    EXPECT_EQ(1, Tool().ImportTexts());
    // The choice of system texts is offered here because a user-defined system language exists.
    EXPECT_TRUE(dialogs_.systemOffered);
    // The second Yes stays unused: after the failed creation the English column is not asked
    // about.
    ASSERT_EQ(1u, dialogs_.questions.size()) << "the import stopped at the first column";
    EXPECT_EQ("Create new language \"Klingon\" ?", dialogs_.questions[0]);
    ASSERT_EQ(1u, user_.Shown().size());
    EXPECT_STREQ("No language to copy from", user_.Shown()[0].text.c_str());
    // The count is still the one English, so the failed creation left no half-made language
    // behind.
    EXPECT_EQ(1, P().GetUserDefinedSystemLanguageCount());
}

// A UTF-16 file's cells with letters that the 8-bit English lacks are
// named, row and language; Cancel keeps the column out, OK takes them with
// "?" in their place.
TEST_F(LanguageTextExchangeTest, LettersAnEightBitLanguageLacksAreNamed)
{
    std::u16string file = u"Index\t\"English\"\t\r\n0\t\"\"\t\r\n" + Utf8ToUtf16(std::to_string(pump_)) +
                          u"\t\"\u03a9 P\"\t\r\n" + Utf8ToUtf16(std::to_string(valve_)) + u"\t\"V\"\t\r\n";
    std::string bytes("\xFF\xFE", 2);
    // Utf16() cannot be used here, as omega has a high byte that is not zero: 0x03A9 is written as
    // A9, then 03.
    for (char16_t c : file) {
        bytes += char(c & 0xFF);
        bytes += char(c >> 8);
    }
    Spit(bytes);
    dialogs_.encoding = LanguageDialogs::ENCODING_UNICODE;
    dialogs_.answers = {LanguageDialogs::ANSWER_YES};
    // The answer is for the box that lists the letters; the question about the language was
    // already answered with Yes.
    user_.Answer(IDCANCEL);
    EXPECT_EQ(1, Tool().ImportTexts());
    ASSERT_EQ(1u, user_.Shown().size());
    const std::string said = user_.Shown()[0].text.str();
    EXPECT_EQ(0u, said.find("The language \"English\" keeps its texts in code pages 1252 and 850")) << said;
    EXPECT_NE(std::string::npos, said.find("\nline 3, index " + std::to_string(pump_) + ": \"? P\"\n")) << said;
    EXPECT_EQ(std::string::npos, said.find("index " + std::to_string(valve_))) << said;
    EXPECT_EQ("Pump", Text(pump_, 0));
    // Cancel drops the whole column, so even the valve's "V", which English can hold, is not
    // taken.
    EXPECT_EQ("Valve", Text(valve_, 0));

    // The same file is imported again with a fresh answer; only the reply to the box differs.
    dialogs_.answers = {LanguageDialogs::ANSWER_YES};
    user_.Answer(IDOK);
    EXPECT_EQ(1, Tool().ImportTexts());
    EXPECT_EQ("? P", Text(pump_, 0));
    EXPECT_EQ("V", Text(valve_, 0));
}

// A file that would import nothing, or with a damaged row, is said (which
// line, what it lacks) and changes nothing: no language is updated or
// made.
TEST_F(LanguageTextExchangeTest, DamagedFilesAreSaidAndChangeNothing)
{
    user_.TolerateMessages();
    const std::string header = "Index\t\"English\"\t\"French\"\t\r\n";
    const std::string rows = Row(0, "", "") + Row(pump_, "P", "p");
    struct Case {
        const char* what;
        std::string bytes;
        int encoding;
        std::string said; // the first box shown
    } cases[] = {
        {"empty", "", LanguageDialogs::ENCODING_ANSI, "Nothing was imported: the file holds no rows."},
        {"comments only", "// texts\r\n\r\n", LanguageDialogs::ENCODING_ANSI,
         "Nothing was imported: the file holds no rows."},
        {"binary", std::string("\x01\x00\x7F\x80garbage\x00\x00", 13), LanguageDialogs::ENCODING_ANSI,
         LoadResString(IDS_IMPORT_ZERO_BYTES).str()},
        {"UTF-16 without its mark", Utf16(header + rows).substr(2), LanguageDialogs::ENCODING_ANSI,
         LoadResString(IDS_IMPORT_ZERO_BYTES).str()},
        {"another separator", "Index;\"English\";\"French\";\r\n0;\"\";\"\";\r\n", LanguageDialogs::ENCODING_ANSI,
         LoadResString(IDS_IMPORT_NO_LANGUAGE).str()},
        {"header only", header, LanguageDialogs::ENCODING_ANSI,
         "Import interrupted due too different number of rows.\nChoosen language contains:\t3\nImported "
         "language contains:\t0"},
        {"index not a number", header + rows + "x\t\"a\"\t\"b\"\t\r\n", LanguageDialogs::ENCODING_ANSI,
         "Nothing was imported: line 4 of the file does not begin with a text index (a number)."},
        {"index too large", header + "99999999999\t\"b\"\t\r\n", LanguageDialogs::ENCODING_ANSI,
         "Nothing was imported: line 2 of the file does not begin with a text index (a number)."},
        {"a row cut inside a cell", "// a comment\r\n" + header + rows + std::to_string(valve_) + "\t\"V\"\t\"Va",
         LanguageDialogs::ENCODING_ANSI,
         "Nothing was imported: on line 5 of the file, column 3 opens with a quote and has no closing quote."},
        // A row cut inside a code unit.
        {"cut UTF-16", Utf16(header + "0\t\"\"\t\"\"\t\r\n1\t\"P") + "x", LanguageDialogs::ENCODING_UNICODE,
         "Nothing was imported: on line 3 of the file, column 2 opens with a quote and has no closing quote."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Spit(c.bytes);
        dialogs_.encoding = c.encoding;
        // Yes to all is ready in each case, so unchanged texts are due to the file and not to a
        // refused question.
        dialogs_.answers = {LanguageDialogs::ANSWER_YES_TO_ALL};
        dialogs_.questions.clear();
        const size_t shown = user_.Shown().size();
        EXPECT_EQ(1, Tool().ImportTexts());
        // Has to be fatal, since the next line indexes the first new box. More than one box is
        // allowed.
        ASSERT_GT(user_.Shown().size(), shown);
        EXPECT_EQ(c.said, user_.Shown()[shown].text.str());
        EXPECT_EQ("Pump", Text(pump_, 0));
        EXPECT_EQ("Pompe", Text(pump_, 2));
        // Still English and French: no damaged file made a language.
        EXPECT_EQ(2, P().GetLanguageCount());
    }
}

// A row without a language's cell leaves that language's text as it was;
// an empty text in quotes empties it.
TEST_F(LanguageTextExchangeTest, ARowWithoutALanguagesCellLeavesItsText)
{
    // The pump row ends after its English cell, while the valve row has a French cell with empty
    // quotes. The first means no change, the second means an empty text.
    Spit("Index\t\"English\"\t\"French\"\t\r\n" + Row(0, "", "") + std::to_string(pump_) + "\t\"UpE1\"\t\r\n" +
         std::to_string(valve_) + "\t\"V\"\t\"\"\t\r\n");
    dialogs_.answers = {LanguageDialogs::ANSWER_YES_TO_ALL};
    EXPECT_EQ(1, Tool().ImportTexts());
    EXPECT_TRUE(user_.Shown().empty());
    EXPECT_EQ("UpE1", Text(pump_, 0));
    EXPECT_EQ("Pompe", Text(pump_, 2));
    EXPECT_EQ("V", Text(valve_, 0));
    EXPECT_EQ("", Text(valve_, 2));
}

TEST_F(LanguageTextExchangeTest, CancelledChoicesEndTheCommands)
{
    dialogs_.groupOk = false;
    // Cancelling the first choice gives 0 for both commands, before a file is involved.
    EXPECT_EQ(0, Tool().ExportTexts());
    EXPECT_EQ(0, Tool().ImportTexts());
    dialogs_.groupOk = true;
    EXPECT_FALSE(dialogs_.systemOffered) << "no user-defined system language exists";
    // A separator of zero ends the export at a later step, which returns 1 but writes no file.
    dialogs_.separator = 0;
    EXPECT_EQ(1, Tool().ExportTexts());
    EXPECT_FALSE(fs::exists(Path()));
}

TEST_F(LanguageTextExchangeTest, AFileThatCannotBeCompletedLeavesThePreviousOne)
{
    user_.TolerateMessages();
    struct Case {
        // The step that fails, which occurrence of it fails, and the errno value it reports.
        FileStep step;
        int count;
        int err;
    };
    // A full disk at the first write (in a UTF-16 file its byte-order mark)
    // and at the third, a failed sync, a failed close; in either form.
    const Case cases[] = {{FileStep::write, 1, ENOSPC},
                          {FileStep::write, 3, ENOSPC},
                          {FileStep::sync, 1, EIO},
                          {FileStep::close, 1, EIO}};
    for (const int encoding : {LanguageDialogs::ENCODING_ANSI, LanguageDialogs::ENCODING_UNICODE})
        for (const Case& c : cases) {
            SCOPED_TRACE(encoding);
            dialogs_.encoding = encoding;
            // Written anew for each case, so a file damaged by one case cannot mislead the next.
            Spit("the file before\r\n");
            const size_t shown = user_.Shown().size();
            {
                // The inner scope ends the fault before the folder and the file are examined.
                FileFaultInjector fault(c.step, c.count, c.err, "texts.txt");
                EXPECT_EQ(1, Tool().ExportTexts());
                // Without this check a case whose step was never reached would prove nothing.
                EXPECT_TRUE(fault.Fired());
            }
            EXPECT_EQ("the file before\r\n", Slurp());
            // One entry in the folder means that no partial file is left beside the old one.
            EXPECT_EQ(1, std::distance(fs::directory_iterator(dir_), fs::directory_iterator()));
            ASSERT_EQ(shown + 1, user_.Shown().size());
            EXPECT_EQ(LoadResString(IDS_TEXT_FILE_NOT_WRITTEN), user_.Shown().back().text);
        }
    dialogs_.encoding = LanguageDialogs::ENCODING_ANSI;
    // Given up, the file is not written later either.
    {
        // The object goes out of scope after one field without being completed, and its destructor
        // must not put the half-written file in place of the old one.
        DelimitedTextFile file;
        ASSERT_TRUE(file.OpenWrite(Path().c_str()));
        file.WriteField("half");
    }
    EXPECT_EQ("the file before\r\n", Slurp());

    // On a disk that is full.
    const int answer = RunOnSmallDisk(64 * 1024, [this](const std::string& folder) {
        dialogs_.path = folder + "/texts.txt";
        // The old file has to exist before the disk is filled, as there would be no room for it
        // afterwards.
        ScratchFolder::Spit(dialogs_.path, "the file before\r\n");
        FillDisk(folder);
        if (Tool().ExportTexts() != 1)
            return 1;
        return ScratchFolder::Slurp(dialogs_.path) == "the file before\r\n" ? 0 : 2;
    });
    // Where no small disk can be provided, this last part is skipped rather than failed.
    if (answer != kNoSmallDisk)
        EXPECT_EQ(0, answer);
}

} // namespace
