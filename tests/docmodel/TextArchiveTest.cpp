#include "docmodel/TextArchive.h"

#include "docmodel/ProgressReporter.h"
#include "platform/base/Exceptions.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

class TextArchiveFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() / ("pnf-ta-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string path(const char* name) const { return (dir / name).string(); }
    static std::string slurp(const std::string& p)
    {
        std::ifstream f(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {});
    }
    static void spit(const std::string& p, const std::string& text)
    {
        std::ofstream f(p, std::ios::binary);
        f << text;
    }
    size_t entries() const { return size_t(std::distance(fs::directory_iterator(dir), {})); }
    fs::path dir;
};

// Writes a small tree: the project with two keys and a child with a key.
void writeTree(TextArchive& ar, const std::string& longValue)
{
    ar.WriteSection("Project");
    ar.WriteString("Name", "demo");
    ar.WriteInt("Neg", -5);
    ar.WriteDouble("Real", 0.25);
    ar.EnterLevel();
    ar.WriteEmptyLine();
    ar.WriteSection("Setup");
    ar.WriteUInt("IO", 7, 0);
    ar.WriteUInt("IO", 8, 1);
    ar.WriteString("Long", longValue.c_str());
    ar.LeaveLevel();
}

struct Token {
    std::string kind, a, b;
    int depth;
    bool operator==(const Token&) const = default;
};

std::vector<Token> tokens(TextArchive& ar)
{
    std::vector<Token> out;
    while (ar.NextLine()) {
        if (ar.IsSection())
            out.push_back({"section", ar.GetSectionName().c_str(), "", ar.GetSectionDepth()});
        else if (ar.IsEmptyLine())
            out.push_back({"empty", "", "", 0});
        else {
            CString v;
            ar.ReadString(v);
            out.push_back({"key", ar.GetKeyText().c_str(), v.c_str(), 0});
        }
    }
    return out;
}

} // namespace

TEST_F(TextArchiveFileTest, WrittenTreeReadsBackWithCrLfAndLongLines)
{
    const std::string longValue(5000, 'x');
    TextArchive w;
    w.Open(path("p.zpa").c_str(), false);
    writeTree(w, longValue);
    EXPECT_EQ(w.GetLevel(), 0);
    w.Close();

    const std::string text = slurp(path("p.zpa"));
    EXPECT_EQ(text.substr(0, 60), "[Project]\nName=demo\nNeg=-5\nReal=0.25\n\n    [[Setup]]\n    IO_0");

    const std::vector<Token> expected = {
        {"section", "Project", "", 1}, {"key", "Name", "demo", 0}, {"key", "Neg", "-5", 0},
        {"key", "Real", "0.25", 0},    {"empty", "", "", 0},       {"section", "Setup", "", 2},
        {"key", "IO_0", "7", 0},       {"key", "IO_1", "8", 0},    {"key", "Long", longValue, 0},
    };
    TextArchive r;
    r.Open(path("p.zpa").c_str(), true);
    EXPECT_EQ(tokens(r), expected);
    EXPECT_TRUE(r.IsEof());

    // The same file with CR LF line ends reads the same.
    std::string crlf;
    for (char c : text) {
        if (c == '\n')
            crlf += '\r';
        crlf += c;
    }
    spit(path("crlf.zpa"), crlf);
    TextArchive r2;
    r2.Open(path("crlf.zpa").c_str(), true);
    EXPECT_EQ(tokens(r2), expected);
}

// A file is read piece by piece: lines that a piece's end cuts (also
// between a carriage return and its line feed), a line longer than a
// piece and the last line read as the whole text does, and the progress (the position in
// the file after each line) is the same.
TEST_F(TextArchiveFileTest, AFileReadsPieceByPieceAsTheWholeText)
{
    struct Positions : ProgressReporter {
        std::vector<uint64_t> seen;
        void SetPos(uint64_t) override {}
        void SetPosCheckCancel(uint64_t position) override { seen.push_back(position); }
        void Advance(int) override {}
    };
    auto lines = [](TextArchive& ar) {
        Positions progress;
        ProgressReporter* before = SetCurrentProgress(&progress);
        std::vector<std::string> out;
        while (ar.NextLine()) {
            out.emplace_back(ar.GetRawLine());
            out.push_back(ar.GetLine());
            // The value as a C text ends where the line ends, also on the
            // last line of a buffer that held more before.
            const char* value = ar.GetValueChars();
            out.emplace_back(value ? value : "(no value)");
        }
        SetCurrentProgress(before);
        return std::make_pair(out, progress.seen);
    };
    const size_t piece = 256 * 1024;
    // CR LF line ends throughout; or line feeds alone, with a lone carriage
    // return only in the line that the first piece's end cuts (the first
    // piece holds none, the next one does).
    for (const char* eol : {"\r\n", "\n"})
        for (size_t shift : {0, 1, 2, 3, 7}) {
            SCOPED_TRACE(std::string(eol == std::string("\n") ? "LF " : "CRLF ") + std::to_string(shift));
            std::string text = std::string("[Project]") + eol;
            while (text.size() + 40 < piece - shift)
                text += "    Key=" + std::to_string(text.size()) + eol;
            text += std::string(piece - shift - text.size(), 'v') + "\rcut" + eol + "Next=1\n";
            text += "Long=" + std::string(piece * 2 + 5, 'w') + eol + "Last=2";
            spit(path("pieces.zpa"), text);
            TextArchive file, whole;
            file.Open(path("pieces.zpa").c_str(), true);
            whole.OpenText(text);
            EXPECT_EQ(lines(file), lines(whole));
            EXPECT_TRUE(file.IsEof());
        }
}

TEST_F(TextArchiveFileTest, FailedOrAbortedSaveKeepsThePreviousFile)
{
    const std::string target = path("keep.zpa");
    spit(target, "[Project]\nOld=1\n");

    { // aborted
        TextArchive ar;
        ar.Open(target.c_str(), false);
        ar.WriteSection("Project");
        EXPECT_EQ(slurp(target), "[Project]\nOld=1\n"); // not truncated while writing
        ar.Abort();
    }
    EXPECT_EQ(slurp(target), "[Project]\nOld=1\n");

    { // destroyed without Close, as when a save throws
        TextArchive ar;
        ar.Open(target.c_str(), false);
        ar.WriteSection("Other");
    }
    EXPECT_EQ(slurp(target), "[Project]\nOld=1\n");
    EXPECT_EQ(entries(), 1u); // no temporary file left behind

    TextArchive ok;
    ok.Open(target.c_str(), false);
    ok.WriteSection("Project");
    ok.WriteInt("New", 2);
    ok.Close();
    EXPECT_EQ(slurp(target), "[Project]\nNew=2\n");
    EXPECT_EQ(entries(), 1u);
}

TEST_F(TextArchiveFileTest, OpenFailuresThrowFileException)
{
    TextArchive r;
    try {
        r.Open(path("missing.zpa").c_str(), true);
        FAIL() << "no exception";
    } catch (const CFileException& e) {
        EXPECT_EQ(e.m_cause, CFileException::fileNotFound);
    }
    TextArchive w;
    EXPECT_THROW(w.Open(path("no/such/dir/x.zpa").c_str(), false), CFileException);
}

TEST(TextArchiveTest, SectionHeadersAndLevels)
{
    TextArchive ar;
    ar.OpenText("[Project]\n    [[Setup]]\n  [[[Deep]]] trailing ] text\n[Broken\nKey\n\n   \n");
    ASSERT_TRUE(ar.NextLine());
    EXPECT_TRUE(ar.IsSection());
    EXPECT_EQ(ar.GetSectionDepth(), 1);
    EXPECT_EQ(ar.GetSectionName(), "Project");
    EXPECT_TRUE(ar.IsSubSection()); // level 0
    ar.EnterLevel();
    EXPECT_FALSE(ar.IsSubSection());
    ASSERT_TRUE(ar.NextLine());
    EXPECT_EQ(ar.GetSectionDepth(), 2);
    EXPECT_EQ(ar.GetSectionName(), "Setup");
    EXPECT_TRUE(ar.IsSubSection());
    ASSERT_TRUE(ar.NextLine());
    EXPECT_EQ(ar.GetSectionDepth(), 3);
    EXPECT_EQ(ar.GetSectionName(), "Deep");
    ASSERT_TRUE(ar.NextLine());
    EXPECT_EQ(ar.GetSectionName(), "Broken"); // no closing bracket: to the end
    ASSERT_TRUE(ar.NextLine());               // "Key" without "="
    EXPECT_FALSE(ar.IsSection());
    EXPECT_FALSE(ar.IsEmptyLine());
    EXPECT_FALSE(ar.IsKey("Key"));
    CString v("unchanged");
    EXPECT_FALSE(ar.ReadString(v));
    EXPECT_EQ(v, "unchanged");
    ASSERT_TRUE(ar.NextLine());
    EXPECT_TRUE(ar.IsEmptyLine());
    EXPECT_EQ(ar.GetSectionName(), "");
    EXPECT_EQ(ar.GetSectionDepth(), 0);
    ASSERT_TRUE(ar.NextLine());
    EXPECT_FALSE(ar.IsEmptyLine()); // blanks are characters
    EXPECT_FALSE(ar.NextLine());
    EXPECT_TRUE(ar.IsEof());
    ar.LeaveLevel();
    ar.LeaveLevel();
    EXPECT_EQ(ar.GetLevel(), 0);
}

// A key matched as name + suffix ("IO" and "_Name") without the joined text:
// the suffix must follow the name whole, and the index the suffix.
TEST(TextArchiveTest, KeyWithSuffixMatching)
{
    TextArchive ar;
    ar.OpenText("IO_Name=a\nIO_Name_2=b\nIO_Names=c\nIO_2_Name=d\nIO=e\n");
    struct Case {
        int index;
        bool matches[5]; // lines IO_Name, IO_Name_2, IO_Names, IO_2_Name, IO
    };
    const Case cases[] = {
        {-1, {true, false, false, false, false}},
        {0, {true, false, false, false, false}},
        {2, {false, true, false, false, false}},
    };
    for (int line = 0; line < 5; ++line) {
        ASSERT_TRUE(ar.NextLine());
        for (const Case& c : cases)
            EXPECT_EQ(bool(ar.IsKey("IO", "_Name", c.index)), c.matches[line])
                << "line " << line << " index " << c.index;
    }
}

TEST(TextArchiveTest, AnIndexSuffixIsTheIndexWhole)
{
    // "A_<suffix>" read for a field of "A" at an index: the suffix must be
    // the index's own digits, all of them and nothing before them.
    struct Case {
        const char* line;
        int index;
        bool matches;
    };
    const Case cases[] = {
        {"A_12=", 12, true},   {"A_12=", 2, false}, {"A_12=", 112, false},
        {"A_12=", 1, false},   {"A_0=", 0, true},   {"A_00=", 0, false},
        {"A_012=", 12, false}, {"A_1x=", 1, false}, {"A_2147483647=", 2147483647, true},
        {"A_-3=", -3, false},
    };
    for (const Case& c : cases) {
        TextArchive ar;
        ar.OpenText(std::string(c.line) + "\n");
        ASSERT_TRUE(ar.NextLine());
        EXPECT_EQ(bool(ar.IsKey("A", c.index)), c.matches) << c.line << " index " << c.index;
    }
}

TEST(TextArchiveTest, KeySplittingAndMatching)
{
    TextArchive ar;
    ar.OpenText("IO=1\nIO_0=2\nIO_1=3\nio=4\nIO_01=5\nKey = value\nK=\t\t x\t\nE=\n");
    struct Case {
        const char* name;
        int index;
        bool matches[5]; // lines IO, IO_0, IO_1, io, IO_01
    };
    const Case cases[] = {
        {"IO", -1, {true, false, false, false, false}}, {"IO", 0, {true, true, false, false, false}},
        {"IO", 1, {false, false, true, false, false}},  {"io", -1, {false, false, false, true, false}},
        {"I", -1, {false, false, false, false, false}},
    };
    for (int line = 0; line < 5; ++line) {
        ASSERT_TRUE(ar.NextLine());
        for (const Case& c : cases)
            EXPECT_EQ(bool(ar.IsKey(c.name, c.index)), c.matches[line])
                << "line " << line << " name " << c.name << " index " << c.index;
    }
    ASSERT_TRUE(ar.NextLine()); // "Key = value"
    EXPECT_TRUE(ar.IsKey("Key"));
    char key[4];
    EXPECT_TRUE(ar.GetKey(key, 4));
    EXPECT_STREQ(key, "Key");
    EXPECT_FALSE(ar.GetKey(key, 3));        // no room for the terminator
    EXPECT_EQ(ar.GetValueText(), " value"); // only tabs are skipped after "="
    ASSERT_TRUE(ar.NextLine());
    EXPECT_EQ(ar.GetValueText(), " x\t");
    char small[3];
    EXPECT_TRUE(ar.ReadChars(small, 3));
    EXPECT_STREQ(small, " x");
    ASSERT_TRUE(ar.NextLine());
    CString v("old");
    EXPECT_TRUE(ar.ReadString(v));
    EXPECT_EQ(v, "");
}

TEST(TextArchiveTest, KeyPartsSplitOffTheIndexSuffix)
{
    // Each line's key, and the part a field's key table finds it under
    // when it ends in an index suffix ("" when it does not).
    struct Case {
        const char* line;
        const char* key;
        const char* stem;
    };
    const Case cases[] = {
        {"Arr_1=3", "Arr_1", "Arr"},
        {"  Arr_12 = 3", "Arr_12", "Arr"},
        {"IO_Name=x", "IO_Name", ""},
        {"A_1_2=", "A_1_2", "A_1"},
        {"A__3=", "A__3", "A_"},
        {"_3=", "_3", ""},
        {"A_=", "A_", ""},
        {"A_1x=", "A_1x", ""},
        {"Plain=1", "Plain", ""},
        {"\tTab_0\t=\t1", "Tab_0", "Tab"},
        // Keys across the reader's sixteen-byte steps and its eight-byte
        // hash words.
        {"Exactly16Chars_5=", "Exactly16Chars_5", "Exactly16Chars"},
        {"Seventeen_Chars_7 =", "Seventeen_Chars_7", "Seventeen_Chars"},
        {"An_Underscore_In_Each_Piece_Of_The_Key_42=1", "An_Underscore_In_Each_Piece_Of_The_Key_42",
         "An_Underscore_In_Each_Piece_Of_The_Key"},
        {"        Indented_Key_Of_The_Fourth_Level_Long\t= x", "Indented_Key_Of_The_Fourth_Level_Long", ""},
    };
    std::string text;
    for (const Case& c : cases)
        text += std::string(c.line) + "\n";
    text += "NoValue\n[Section]\n";
    TextArchive ar;
    ar.OpenText(text);
    for (const Case& c : cases) {
        ASSERT_TRUE(ar.NextLine());
        const TextArchive::KeyParts* parts = ar.GetKeyParts();
        ASSERT_NE(parts, nullptr) << c.line;
        EXPECT_EQ(parts->key, c.key) << c.line;
        EXPECT_EQ(parts->stem, c.stem) << c.line;
        EXPECT_EQ(parts->keyHash, TextArchive::HashKey(c.key)) << c.line;
        if (*c.stem)
            EXPECT_EQ(parts->stemHash, TextArchive::HashKey(c.stem)) << c.line;
    }
    for (int line = 0; line < 2; ++line) { // no key on these lines
        ASSERT_TRUE(ar.NextLine());
        EXPECT_EQ(ar.GetKeyParts(), nullptr);
    }
    // The last line of a text without its line feed: nothing after the key
    // may be read.
    for (const char* last : {"Arr_1=", "A_Key_Of_Nineteen_3="}) {
        ar.OpenText(last);
        ASSERT_TRUE(ar.NextLine());
        const TextArchive::KeyParts* parts = ar.GetKeyParts();
        ASSERT_NE(parts, nullptr) << last;
        const std::string_view key(last, std::strlen(last) - 1);
        EXPECT_EQ(parts->key, key);
        EXPECT_EQ(parts->keyHash, TextArchive::HashKey(key));
        EXPECT_EQ(parts->stemHash, TextArchive::HashKey(key.substr(0, key.rfind('_'))));
    }
    // Different keys of one length hash apart (the tables compare only
    // keys whose hashes agree).
    EXPECT_NE(TextArchive::HashKey("IO_Name_1"), TextArchive::HashKey("IO_Name_2"));
    EXPECT_NE(TextArchive::HashKey("Key_Of_Sixteen_1"), TextArchive::HashKey("Key_Of_Sixteen_2"));
}

TEST(TextArchiveTest, SkipSectionPassesNestedSections)
{
    TextArchive ar;
    ar.OpenText("[Project]\n    [[Unknown]]\n    A=1\n        [[[Inner]]]\n        B=2\n    [[Next]]\n");
    ar.NextLine();
    ar.NextLine();
    ar.EnterLevel();
    ASSERT_EQ(ar.GetSectionName(), "Unknown");
    ar.SkipSection();
    EXPECT_EQ(ar.GetSectionName(), "Next");
    ar.SkipSection();
    EXPECT_TRUE(ar.IsEof());
}

// The file is closed when its last line that is not blank is the closing
// line, whatever blanks follow it; the reading then ends before that line.
// Standing as a line before that, it is no part's line, nor are the lines
// after it up to the next section header (the reading goes on there), and
// the first line that is not blank after it is told; any other line like
// it is a line like any other. The same texts read from a file, whose end
// is judged from its last bytes, and from memory. The last line is the last
// that is not blank.
TEST_F(TextArchiveFileTest, TheClosingLineIsJudgedAtTheEndOfTheText)
{
    const struct {
        const char* text;
        std::vector<std::string> seen; // keys and blank lines, in order
        bool closed;
        const char* lastLine;
        const char* after = ""; // the first line after a closing line that goes on
    } cases[] = {
        {"A=1\n; end\n", {"A"}, true, "; end"},
        {"A=1\n; end", {"A"}, true, ""},
        {"A=1\n; end\n\n\n", {"A"}, true, "; end"},
        {"A=1\n; end\nB=2\n", {"A"}, false, "B=2", "B=2"},
        {"A=1\n; end \t\n\n   \n  B=2\nC=3\n", {"A"}, false, "C=3", "B=2"},
        {"A=1\n; end\n[Two]\n; end\n", {"A", "[Two]"}, true, "; end", "[Two]"},
        {"A=1\n; end\nB=2\n[Two]\nC=3\n", {"A", "[Two]", "C"}, false, "C=3", "B=2"},
        {"; end\n; end\n", {}, true, "; end"},
        {"; end", {}, true, ""},
        {"A=1\n", {"A"}, false, "A=1"},
        {"A=1\r\n", {"A"}, false, "A=1"},
        {"A=1\n\n", {"A", ""}, false, "A=1"},
        {"A=1\n\n  \t", {"A", "", "  \t"}, false, "A=1"},
        {"", {}, false, ""},
        // As long as the closing line, or beginning as it does: a line.
        {"A=1\n; enD\n", {"A", "; enD"}, false, "; enD"},
        {"A=1\nx end\n", {"A", "x end"}, false, "x end"},
        {"A=1\n; en\n", {"A", "; en"}, false, "; en"},
        {"A=1\n; endx\n", {"A", "; endx"}, false, "; endx"},
        {"A=1\n; end x\n", {"A", "; end x"}, false, "; end x"},
        {"A=1\nx; end\n", {"A", "x; end"}, false, "x; end"},
        // Blanks, tabs, carriage returns and empty lines after it, as
        // editors leave them, however many.
        {"A=1\n; end \n", {"A"}, true, "; end "},
        {"A=1\n; end \t \r\n", {"A"}, true, "; end \t "},
        {"A=1\n; end\r", {"A"}, true, ""},
        {"A=1\n; end\n\r\n", {"A"}, true, "; end"},
        {"A=1\n; end    \n", {"A"}, true, "; end    "},
        {"A=1\n; end\n    \n", {"A"}, true, "; end"},
        {"A=1\n; end\n\t\n", {"A"}, true, "; end"},
        {"A=1\n; end\n \t \r\n\n\t", {"A"}, true, "; end"},
    };
    const auto read = [](TextArchive& ar) {
        std::vector<std::string> seen;
        while (ar.NextLine()) {
            const std::string_view raw = ar.GetRawLine();
            seen.emplace_back(raw.substr(0, raw.find('=')));
        }
        return seen;
    };
    for (const auto& c : cases) {
        TextArchive memory;
        memory.OpenText(c.text);
        memory.ExpectClosingLine("; end");
        EXPECT_EQ(memory.EndsWithClosingLine(), c.closed) << c.text;
        EXPECT_EQ(memory.GetLastLine(), c.lastLine) << c.text;
        EXPECT_EQ(read(memory), c.seen) << c.text;
        EXPECT_EQ(memory.GetTextAfterClosingLine(), c.after) << c.text;
        spit(path("end.txt"), c.text);
        TextArchive file;
        file.Open(path("end.txt").c_str(), true);
        file.ExpectClosingLine("; end");
        EXPECT_EQ(file.EndsWithClosingLine(), c.closed) << "file: " << c.text;
        EXPECT_EQ(file.GetLastLine(), c.lastLine) << "file: " << c.text;
        EXPECT_EQ(read(file), c.seen) << "file: " << c.text;
        EXPECT_EQ(file.GetTextAfterClosingLine(), c.after) << "file: " << c.text;
        EXPECT_FALSE(file.EndsInsideLine()) << "file: " << c.text;
    }
}

// The lines after a closing line that goes on that no part reads are kept
// as the file holds them: those up to the next section header, and all
// from the line where the reader keeps the rest. Blank lines count only
// between lines kept; where the file ends with the closing line, so do the
// lines kept.
TEST_F(TextArchiveFileTest, TheLinesAfterAClosingLineThatGoesOnAreKept)
{
    const struct {
        const char* what;
        const char* text;
        bool keepRest; // at the first section header after the closing line
        const char* kept;
    } cases[] = {
        {"lines to the end", "A=1\n; end\nX=1\n\nY\n", false, "X=1\n\nY"},
        {"blank lines around them", "A=1\n; end\n\n \nX=1\n\t\n\n", false, "X=1"},
        {"line ends of carriage returns", "A=1\r\n; end\r\nX=1\r\nY=2\r\n", false, "X=1\nY=2"},
        {"a section read on", "A=1\n; end\nX=1\n\n[Two]\nB=2\n\n; end\n", false, "X=1\n; end"},
        {"a section kept", "A=1\n; end\nX=1\n\n[Two]\nB=2\n\n; end \n", true, "X=1\n\n[Two]\nB=2\n\n; end "},
        {"only a section kept", "A=1\n; end\n[Two]\nB=2\n", true, "[Two]\nB=2"},
        {"nothing but blanks", "A=1\n; end\n[Two]\n\n  \n", false, ""},
        {"a closing line at the end", "A=1\n; end\n\n", true, ""},
    };
    for (const auto& c : cases) {
        spit(path("after.txt"), c.text);
        TextArchive file;
        file.Open(path("after.txt").c_str(), true);
        TextArchive memory;
        memory.OpenText(c.text);
        for (TextArchive* ar : {&file, &memory}) {
            ar->ExpectClosingLine("; end");
            while (ar->NextLine())
                if (c.keepRest && ar->PassedClosingLine() && ar->IsSection())
                    ar->KeepRest();
            EXPECT_EQ(ar->GetLinesKeptAfterClosingLine(), c.kept) << c.what << (ar == &file ? " (file)" : "");
        }
    }
}

// A file's end is judged from as many of its last bytes as it takes: many
// blank lines after the closing line, a last line longer than the first
// look, a file larger than the reader's piece.
TEST_F(TextArchiveFileTest, TheEndOfALargeFileIsJudgedFromItsLastBytes)
{
    std::string lines;
    for (int i = 0; i < 40000; ++i)
        lines += "Key" + std::to_string(i) + "=" + std::string(size_t(i % 20), 'v') + "\n";
    const std::string longLine = "Long=" + std::string(100000, 'x');
    const struct {
        std::string text;
        bool closed;
        size_t keys;
        std::string lastLine;
        std::string kept = ""; // after a closing line that goes on
    } cases[] = {
        {lines + "; end\n" + std::string(50000, '\n') + "  \t\n", true, 40000, "; end"},
        {lines + longLine + "\n", false, 40001, longLine},
        {lines + longLine + "\n; end\n", true, 40001, "; end"},
        {lines + "; end\n" + longLine + "\n", false, 40000, longLine, longLine},
        {lines + longLine + "\n" + std::string(50000, '\n'), false, 40001, longLine},
    };
    for (const auto& c : cases) {
        spit(path("large.txt"), c.text);
        TextArchive ar;
        ar.Open(path("large.txt").c_str(), true);
        ar.ExpectClosingLine("; end");
        EXPECT_EQ(ar.EndsWithClosingLine(), c.closed) << c.text.size();
        EXPECT_EQ(ar.GetLastLine(), c.lastLine) << c.text.size();
        size_t keys = 0;
        while (ar.NextLine())
            keys += ar.GetKeyParts() ? 1 : 0;
        EXPECT_EQ(keys, c.keys) << c.text.size();
        EXPECT_EQ(ar.GetLinesKeptAfterClosingLine(), c.kept) << c.text.size();
        EXPECT_FALSE(ar.EndsInsideLine());
    }
}

TEST(TextArchiveTest, NumberValues)
{
    TextArchive w;
    w.OpenMemory();
    w.WriteDouble("A", 1234567.0);
    w.WriteDouble("B", 0.1);
    w.WriteDouble("C", 1e20);
    w.WriteLong("D", -70000);
    w.WriteULong("E", 4000000000ul);
    w.Close();
    EXPECT_EQ(w.GetWrittenText(), "A=1.23457E+06\nB=0.1\nC=1E+20\nD=-70000\nE=4000000000\n");

    TextArchive r;
    r.OpenText(w.GetWrittenText() + "F=abc\n");
    double d;
    long l;
    unsigned long ul = 99;
    r.NextLine();
    r.ReadDouble(d);
    EXPECT_EQ(d, 1234570.0); // rounded to six digits
    r.NextLine();
    r.NextLine();
    r.ReadDouble(d);
    EXPECT_EQ(d, 1e20);
    r.NextLine();
    r.ReadLong(l);
    EXPECT_EQ(l, -70000);
    r.NextLine();
    r.ReadULong(ul);
    EXPECT_EQ(ul, 4000000000ul);
    r.NextLine();
    EXPECT_FALSE(r.ReadULong(ul)); // no number: nothing stored
    EXPECT_EQ(ul, 4000000000ul);
}

TEST(TextArchiveTest, WideStringsAsHexUnits)
{
    TextArchive w;
    w.OpenMemory();
    w.WriteWideString("W", CStringW(u"A\u00E9\uFFFF"));
    w.Close();
    EXPECT_EQ(w.GetWrittenText(), "W=0041 00E9 FFFF \n");

    TextArchive r;
    r.OpenText("W=0041 00E9 FFFF \nV=0041 \n");
    r.NextLine();
    CStringW t;
    r.ReadWideString(t);
    EXPECT_EQ(t, CStringW(u"A\u00E9\uFFFF"));
    r.NextLine();
    CStringW u(u"x");
    r.ReadWideString(u); // appends to the current text
    EXPECT_EQ(u, CStringW(u"xA"));
}

TEST(TextArchiveTest, ValuesNeverBreakTheLineForm)
{
    TextArchive ar;
    ar.OpenMemory();
    ar.EnterLevel();
    ar.WriteString("Uid", "op\nTerminal=X\r\n[[Setup]]\r");
    ar.WriteString("Key\nForged", "v", 2);
    EXPECT_EQ(ar.GetWrittenText(), "    Uid=op Terminal=X  [[Setup]] \n    Key Forged_2=v\n");
}

TEST(TextArchiveTest, RawLinesAreTheFileAsItStands)
{
    TextArchive ar;
    ar.OpenText("a\r\nb\rc\nlast\r");
    std::vector<std::string> raw, read;
    while (ar.NextLine()) {
        raw.emplace_back(ar.GetRawLine());
        read.push_back(ar.GetLine());
    }
    EXPECT_EQ(raw, (std::vector<std::string>{"a", "b\rc", "last"}));
    EXPECT_EQ(read, (std::vector<std::string>{"a", "b", "last"}));
    EXPECT_TRUE(ar.GetRawLine().empty());
}

// A 16-bit value: a number in range, or "TRUE" in any case for 1.
TEST(TextArchiveTest, UInt16Values)
{
    const std::pair<const char*, unsigned> cases[] = {
        {"TRUE", 1},  {"true", 1},      {"tRuE", 1},  {"TRUEX", 0}, {"TRU", 0},  {" TRUE", 0},
        {"FALSE", 0}, {"65535", 65535}, {"65536", 0}, {"-1", 0},    {"7abc", 7}, {"", 0},
    };
    std::string text;
    for (const auto& c : cases)
        text += std::string("V=") + c.first + "\n";
    TextArchive ar;
    ar.OpenText(text);
    for (const auto& c : cases) {
        ASSERT_TRUE(ar.NextLine());
        unsigned value = 99;
        EXPECT_TRUE(ar.ReadUInt16(value));
        EXPECT_EQ(value, c.second) << c.first;
    }
}

// The readers that take a value as a C text stop at its line's end, however
// the line ends (line feed, CR LF, a lone carriage return, the file's end).
TEST(TextArchiveTest, ValueReadersStopAtTheLineEnd)
{
    TextArchive ar;
    ar.OpenText("A=TRUE\nB=TRUE\r\nC=TRUE\r5\nD=7\nE=TRUE");
    const char* raws[] = {"A=TRUE", "B=TRUE", "C=TRUE\r5", "D=7", "E=TRUE"};
    for (const char* raw : raws) {
        SCOPED_TRACE(raw);
        ASSERT_TRUE(ar.NextLine());
        EXPECT_EQ(ar.GetRawLine(), raw);
        unsigned flag = 99;
        ASSERT_TRUE(ar.ReadUInt16(flag));
        EXPECT_EQ(flag, raw[0] == 'D' ? 7u : 1u);
        unsigned long number = 99;
        EXPECT_EQ(ar.ReadULong(number), raw[0] == 'D' ? 1 : 0);
    }
    EXPECT_FALSE(ar.NextLine());
}

TEST(TextArchiveTest, AValueIsWrittenAsItWasRead)
{
    // A zero byte is part of the value that holds it, in both directions.
    const std::string file("Text=ab\0cd\nName=x\n", 18);
    TextArchive in;
    in.OpenText(file);
    ASSERT_TRUE(in.NextLine());
    CString text;
    ASSERT_TRUE(in.ReadString(text));
    EXPECT_EQ(text.GetLength(), 5);

    TextArchive out;
    out.OpenMemory();
    out.WriteString("Text", text);
    out.WriteString("Name", "x");
    EXPECT_EQ(out.GetWrittenText(), file);
}
