// Separated text files: 8-bit and UTF-16 files, cells, quotes and the
// separator a file uses.

#include "docmodel/DelimitedTextFile.h"

#include "tests/support/ScratchFolder.h"
#include "tests/support/ScriptedUser.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

// Each test gets its own fixture object and with it its own scratch folder, so fixed names such as
// "file.txt" can be used again in another test.
class DelimitedTextFileTest : public ::testing::Test {
protected:
    std::string path(const char* name = "file.txt") const { return scratch.Path(name); }
    static std::string slurp(const std::string& p) { return ScratchFolder::Slurp(p); }
    static void spit(const std::string& p, const std::string& bytes) { ScratchFolder::Spit(p, bytes); }
    ScratchFolder scratch{"pnf-dtf"};
};

TEST_F(DelimitedTextFileTest, Utf16FilesAreWrittenWithTheirMarkAndReadLineByLine)
{
    DelimitedTextFile out;
    // The width is chosen before the file is opened, because the mark goes out even when no cell
    // follows: the closed file holds exactly those two bytes.
    out.SetUnicode(1);
    ASSERT_TRUE(out.OpenWrite(path().c_str()));
    EXPECT_TRUE(out.OpenWrite(path("other.txt").c_str())) << "still open";
    EXPECT_TRUE(out.Close());
    EXPECT_FALSE(fs::exists(path("other.txt"))) << "a second open keeps the first file";
    EXPECT_EQ(std::string("\xFF\xFE", 2), slurp(path()));
    CStdioFileEx file;
    file.SetUnicode(1);
    ASSERT_TRUE(file.Open(path("raw.txt").c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeText));
    file.WriteString("A\nB");
    file.Close();
    // The literal is split after the mark because "A" is a hex digit and would be read as part of
    // the \xFE escape. The length is given because the text contains zero bytes: 2 for the mark
    // and 2 each for A, CR, LF and B make 10. The "\n" that was written has become CR LF.
    EXPECT_EQ(std::string("\xFF\xFE"
                          "A\0\r\0\n\0B\0",
                          10),
              slurp(path("raw.txt")));

    // "AB" CR LF, then a last line without its line end.
    spit(path("in.txt"), std::string("\xFF\xFE"
                                     "A\0B\0\r\0\n\0C\0",
                                     12));
    ASSERT_TRUE(file.Open(path("in.txt").c_str(), CFile::modeRead));
    EXPECT_TRUE(file.IsUnicode());
    CStringW line;
    ASSERT_TRUE(file.ReadStringW(line));
    // The CR LF pair comes back as a single line feed, which stays in the line; a last line
    // without an end comes back without one.
    EXPECT_EQ(u"AB\n", line.str());
    ASSERT_TRUE(file.ReadStringW(line)) << "the last line is not lost";
    EXPECT_EQ(u"C", line.str());
    EXPECT_FALSE(file.ReadStringW(line));
    CString narrow;
    EXPECT_FALSE(file.ReadString(narrow)) << "no 8-bit reading of an UTF-16 file";
    file.Close();

    // Any file whose second byte is FE is taken for UTF-16; others are not.
    struct Case {
        std::string bytes;
        int unicode;
    } cases[] = {{std::string("x\xFE", 2), 1}, {"ab\r\n", 0}, {"a", 0}};
    // "x" before the FE shows that the first byte is not looked at. "a" has no second byte at all
    // and still has to open, as an 8-bit file.
    for (const Case& c : cases) {
        spit(path("probe.txt"), c.bytes);
        DelimitedTextFile probe;
        ASSERT_TRUE(probe.OpenRead(path("probe.txt").c_str()));
        EXPECT_EQ(c.unicode, probe.IsUnicode()) << c.bytes;
    }
}

TEST_F(DelimitedTextFileTest, ColumnsAndQuotedCells)
{
    DelimitedTextFile f;
    f.SetSeparator(';');
    const CString line = "a;bb;c";
    // Columns count from 1. Column 0 and a column past the last give an empty text, so the caller
    // can't tell them from an empty cell.
    EXPECT_EQ("bb", f.GetColumn(line, 2).str());
    EXPECT_EQ("", f.GetColumn(line, 4).str());
    EXPECT_EQ("", f.GetColumn(line, 0).str());
    // Joining puts a blank before each column, the first one included.
    EXPECT_EQ(" bb c", f.JoinColumns(line, 2, 3).str());

    // A quoted cell keeps its separators whole; a doubled quote is one.
    const CString quoted = "1;\"x;y\";\"say \"\"hi\"\"\";\"open;z";
    CString cell;
    // GetColumn respects the quotes when it looks for the end of a cell but leaves them in the
    // result; GetQuotedColumn also strips them and undoes the doubling.
    EXPECT_EQ("\"x;y\"", f.GetColumn(quoted, 2).str());
    EXPECT_TRUE(f.GetQuotedColumn(quoted, 2, cell));
    EXPECT_EQ("x;y", cell.str());
    EXPECT_TRUE(f.GetQuotedColumn(quoted, 3, cell));
    EXPECT_EQ("say \"hi\"", cell.str());
    EXPECT_TRUE(f.GetQuotedColumn(quoted, 4, cell)) << "an unclosed quote runs to the line's end";
    EXPECT_EQ("\"open;z", cell.str()) << "a quote at one end only stays";
    // The open quote has swallowed the last separator, so "open;z is one cell, the fourth, and a
    // fifth does not exist.
    EXPECT_FALSE(f.GetQuotedColumn(quoted, 5, cell));

    // Three cells: 7, the quoted one with a tab inside, and an empty one between the last tab and
    // the line feed.
    const CStringW wide = u"7\t\"a\tb\"\t\n";
    f.SetSeparator('\t');
    CStringW w;
    EXPECT_TRUE(f.GetQuotedColumn(wide, 2, w));
    EXPECT_EQ(u"a\tb", w.str());
    EXPECT_EQ(u"", f.GetColumnW(wide, 3).str()) << "the line feed ends the last cell";
}

TEST_F(DelimitedTextFileTest, WrittenCellsReadBackAsTheyWere)
{
    DelimitedTextFile out;
    EXPECT_FALSE(out.WriteField("x")) << "nothing to write to";
    ASSERT_TRUE(out.OpenWrite(path().c_str()));
    out.SetSeparator(';');
    EXPECT_TRUE(out.WriteField("Index"));
    EXPECT_TRUE(out.WriteQuotedField("semi;colon \"quoted\""));
    EXPECT_FALSE(out.WriteQuotedField("two\nlines")) << "a line break is refused";
    EXPECT_TRUE(out.WriteNewline());
    EXPECT_TRUE(out.Close());
    // The refused cell left no trace, not even a separator. The accepted one had its inner quotes
    // doubled before it was enclosed in quotes.
    EXPECT_EQ("Index;\"semi;colon \"\"quoted\"\"\";\r\n", slurp(path()));

    DelimitedTextFile in;
    ASSERT_TRUE(in.OpenRead(path().c_str()));
    // The file does not record its separator, so the reader has to set the same one as the writer.
    in.SetSeparator(';');
    CString line, cell;
    ASSERT_TRUE(in.ReadLine(line));
    EXPECT_TRUE(in.GetQuotedColumn(line, 2, cell));
    EXPECT_EQ("semi;colon \"quoted\"", cell.str());
    EXPECT_EQ("", in.GetColumn(line, 3).str()) << "every cell ends with the separator";
    EXPECT_FALSE(in.ReadLine(line));

    // UTF-16 cells.
    DelimitedTextFile wide;
    wide.SetUnicode(1);
    ASSERT_TRUE(wide.OpenWrite(path("w.txt").c_str()));
    EXPECT_TRUE(wide.WriteQuotedFieldW(u"\u0391\"B"));
    EXPECT_FALSE(wide.WriteQuotedFieldW(u"a\r\nb"));
    wide.WriteNewline();
    wide.Close();
    DelimitedTextFile back;
    // The reader is not told the width; it finds it from the mark. Neither object sets a
    // separator, so both use the default one.
    ASSERT_TRUE(back.OpenRead(path("w.txt").c_str()));
    ASSERT_TRUE(back.IsUnicode());
    CStringW wline, wcell;
    ASSERT_TRUE(back.ReadLineW(wline));
    EXPECT_TRUE(back.GetQuotedColumn(wline, 1, wcell));
    EXPECT_EQ(u"\u0391\"B", wcell.str());
}

TEST_F(DelimitedTextFileTest, TheSeparatorIsTheMostFrequentCandidate)
{
    // Ties decide most of these rows: tab wins over semicolon, semicolon over comma, and blank
    // over comma. In the quoted row two semicolons would tie with two commas and win if they were
    // counted.
    struct Case {
        const char* text;
        char separator;
    } cases[] = {
        {"a\tb;c\td;e\tf;g\n", '\t'},   // 3 tabs, 3 semicolons
        {"a\tb;c,d;e,f;g\th,i\n", ';'}, // 2 tabs, 3 semicolons, 3 commas
        {"a,b c,d\n", ','},             // commas outnumber blanks
        {"a b,c\n", ' '},               // as many blanks as commas
        {"\"a;b;c\",d,e\n", ','},       // quoted separators do not count
        {"abc\n\na;b;c\n", 0},          // an empty line ends the count
        {"abc\n", 0},
    };
    for (const Case& c : cases) {
        spit(path(), c.text);
        DelimitedTextFile f;
        ASSERT_TRUE(f.OpenRead(path().c_str()));
        // Starts as a value that no case expects, which shows that the result is set to 0 when no
        // separator is found.
        char found = 'x';
        EXPECT_EQ(c.separator != 0, f.DetectSeparator(found) != 0) << c.text;
        EXPECT_EQ(c.separator, found) << c.text;
    }
}

TEST_F(DelimitedTextFileTest, TheHeaderIsTheFirstLineThatIsNoComment)
{
    spit(path(), "// exported\n\nIndex\tA\n1\tx\n");
    DelimitedTextFile f;
    ASSERT_TRUE(f.OpenRead(path().c_str()));
    CString line;
    ASSERT_TRUE(f.ReadLine(line));
    // The line read before does not matter: the search starts again at the top, passes the comment
    // and the empty line, and consumes "Index\tA" as the header. The next read therefore gives the
    // first data line.
    ASSERT_TRUE(f.SkipHeader()) << "from the start of the file";
    ASSERT_TRUE(f.ReadLine(line));
    EXPECT_EQ("1\tx", line.str());

    spit(path("empty.txt"), "// only\n\n");
    DelimitedTextFile none;
    ASSERT_TRUE(none.OpenRead(path("empty.txt").c_str()));
    EXPECT_FALSE(none.SkipHeader());
}

TEST_F(DelimitedTextFileTest, AFileThatCannotBeOpenedIsReported)
{
    ScriptedUser user;
    // The answer has to be queued before the open, since OpenRead itself shows the message.
    user.Answer(IDOK);
    DelimitedTextFile f;
    EXPECT_FALSE(f.OpenRead(path("missing.txt").c_str()));
    ASSERT_EQ(1u, user.Shown().size());
    EXPECT_EQ("Could not open file.", user.Shown()[0].text.str());
    EXPECT_FALSE(f.IsOpen());
    EXPECT_FALSE(f.Close());
}

} // namespace
