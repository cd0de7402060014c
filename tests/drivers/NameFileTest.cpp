// Name files: a slot's I/O name list written to and read from separated
// text files, plain, node-prefixed and global-variable lines.

#include "docmodel/DelimitedTextFile.h"
#include "docmodel/DocumentContext.h"
#include "drivers/DIONamingContainer.h"
#include "platform/base/CodePage.h"
#include "project/DIONaming.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/SlotProject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A driver that takes every address up to a length and records what it is
// told about its settings.
struct NameFileDriver : DocDriver {
    int maxLength = 12;
    std::vector<std::string> calls;

    int ValidateIO(const char*) override { return 1; }
    int IOToConvNotation(const char* address, CString& text) override { return text = address, 1; }
    int IOFromConvNotation(const char* text, CString& address) override { return address = text, 1; }
    int SubtractIO(const char*, const char*, int32_t& difference) override { return difference = 0, 1; }
    int AddIO(const char* address, int32_t, CString& result) override { return result = address, 1; }
    int CmpIO(const char*, const char*, int16_t& result) override { return result = 0, 1; }
    int IsDatatypeSupported(const char*, uint32_t) override { return 1; }
    int GetDatatypeString(uint32_t, CString&, CString&, int16_t&) override { return 0; }
    int IsDigital(const char*) override { return 1; }
    int IsAnalog(const char*) override { return 0; }
    int AddressBase(const char*) override { return 10; }
    int SplitIO(const char*, CString&, uint32_t&, int16_t&) override { return 0; }
    int BuildIO(const char*, uint32_t, int16_t, CString&) override { return 0; }
    int MaxLenAddress() override { return maxLength; }
    int GetConfigurationString(uint16_t index, CString& key, CString& value) override
    {
        if (index != 0)
            return -5;
        key = "Station";
        value = "3";
        return 1;
    }
    int StartConfigurationStrings() override { return calls.push_back("start"), 1; }
    int SetConfigurationString(const char* key, const char* value) override
    {
        calls.push_back(std::string(key) + "=" + value);
        return 1;
    }
    int EndConfigurationStrings() override { return calls.push_back("end"), 1; }
};

class NameFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        project.driver = &driver;
        previous = SetCurrentDocProject(&project);
    }
    void TearDown() override { SetCurrentDocProject(previous); }
    std::string path(const char* name = "names.txt") const { return scratch.Path(name); }
    static std::string slurp(const std::string& p) { return ScratchFolder::Slurp(p); }
    static void spit(const std::string& p, const std::string& bytes) { ScratchFolder::Spit(p, bytes); }
    void Add(const char* address, const char* name, const char* comment = "")
    {
        ASSERT_TRUE(list.AddNameEntry(address, name, comment));
    }
    // The list as "name|address|comment" in its order.
    std::vector<std::string> Rows() const
    {
        std::vector<std::string> rows;
        for (int i = 0; i < list.GetNameCount(); ++i) {
            CString address, name, comment;
            list.GetNameEntry(i, address, name, comment);
            rows.push_back(name.str() + "|" + address.str() + "|" + comment.str());
        }
        return rows;
    }
    // Imports the text in the given format, separator and columns.
    int Import(const std::string& text, int format, char separator = '\t', int name = 1, int address = 2,
               int comment = 3)
    {
        spit(path("in.txt"), text);
        DelimitedTextFile file;
        EXPECT_TRUE(file.OpenRead(path("in.txt").c_str()));
        file.SetSeparator(separator);
        file.SetColumns(name, address, comment);
        const int result = file.ImportNames(list, format);
        read = file.GetLineCount();
        skipped = file.GetSkippedCount();
        return result;
    }

    ScratchFolder scratch{"pnf-names"};
    NameFileDriver driver;
    SlotProject project;
    DocProject* previous = nullptr;
    DIONamingContainer list{1};
    int read = -1;
    int skipped = -1;
};

TEST_F(NameFileTest, TheExportNamesTheProgramAndWritesEachEntryInItsColumns)
{
    Add("D1", "Start", "go");
    Add("D2", "Stop");
    struct Case {
        int name, address, comment;
        const char* expected;
    } cases[] = {
        {1, 2, 3,
         "// Name file exported from PNF 4.1\r\n// Name\tAddress\tComment\r\nStart\tD1\tgo\r\nStop\tD2\t\r\n\r\n"},
        // Name first, the address third, no comment.
        {1, 3, 0, "// Name file exported from PNF 4.1\r\n// Name\t\tAddress\r\nStart\t\tD1\r\nStop\t\tD2\r\n\r\n"},
        {3, 1, 10,
         "// Name file exported from PNF 4.1\r\n// Address\t\tName\t\t\t\t\t\t\tComment\r\n"
         "D1\t\tStart\t\t\t\t\t\t\tgo\r\nD2\t\tStop\t\t\t\t\t\t\t\r\n\r\n"},
    };
    for (const Case& c : cases) {
        DelimitedTextFile out;
        ASSERT_TRUE(out.OpenWrite(path().c_str()));
        out.SetColumns(c.name, c.address, c.comment);
        EXPECT_TRUE(out.ExportNames("PNF", "4.1", list));
        EXPECT_TRUE(out.Close());
        EXPECT_EQ(c.expected, slurp(path())) << c.name << c.address << c.comment;
    }
}

TEST_F(NameFileTest, ExportedNamesImportBackUnchanged)
{
    // Texts that hold the separator or begin with a quote travel quoted;
    // OEM texts go out in the ANSI page.
    Add("D1", "a;b", "say \"hi\"; then go");
    Add("D2", "\"quoted\"", "\"");
    Add("M3", "M\x81hle", "\x84");
    Add("M4", "plain \"inner\" quote", "");
    const std::vector<std::string> before = Rows();
    DelimitedTextFile out;
    ASSERT_TRUE(out.OpenWrite(path().c_str()));
    out.SetSeparator(';');
    out.SetOem();
    ASSERT_TRUE(out.ExportNames("PNF", "4.1", list));
    out.Close();
    EXPECT_NE(std::string::npos, slurp(path()).find("M\xFChle;M3;\xE4\r\n"));

    list.DeleteAll();
    DelimitedTextFile in;
    ASSERT_TRUE(in.OpenRead(path().c_str()));
    in.SetSeparator(';');
    in.SetOem();
    ASSERT_TRUE(in.ImportNames(list, DelimitedTextFile::NAMES_PLAIN));
    EXPECT_EQ(4, in.GetLineCount());
    EXPECT_EQ(0, in.GetSkippedCount());
    EXPECT_EQ(before, Rows());
}

TEST_F(NameFileTest, AnExportThatWouldLoseATextWritesNothing)
{
    spit(path(), "previous");
    struct Case {
        int name, address, comment;
        const char* comment_text;
    } cases[] = {
        {1, 2, 3, "two\nlines"}, // a line break cannot travel
        {1, 1, 3, "x"},          // name and address in one place
        {1, 2, 2, "x"},
        {0, 2, 3, "x"},           // no name column
        {1, 2, 100000000, "x"}, // beyond the furthest column
    };
    for (const Case& c : cases) {
        list.DeleteAll();
        Add("D1", "Start", c.comment_text);
        DelimitedTextFile out;
        ASSERT_TRUE(out.OpenWrite(path().c_str()));
        out.SetColumns(c.name, c.address, c.comment);
        EXPECT_FALSE(out.ExportNames("PNF", "4.1", list)) << c.name << c.address << c.comment;
        EXPECT_FALSE(out.IsOpen());
        EXPECT_FALSE(out.WriteNewline());
        EXPECT_EQ("previous", slurp(path())) << "the file it would replace stays";
    }
    DelimitedTextFile closed;
    EXPECT_FALSE(closed.ExportNames("PNF", "4.1", list)) << "no file open";
}

TEST_F(NameFileTest, PlainLinesWithoutNameOrAddressAreSkippedAndCommentsAreNotCounted)
{
    driver.maxLength = 6;
    Add("D0", "Kept");
    ASSERT_TRUE(Import("// title\n"
                       "\n"
                       "//\n"
                       "A;B\n"
                       ";D5;no name\n"
                       "N;;no address\n"
                       "N2;   ;blank address\n"
                       "\"Motor\";  D7  ;\"quoted\"\n"
                       "Long;D1234567890;cut\n"
                       "Open;\"D8;x\n" +
                           std::string(DelimitedTextFile::kNameLineLimit, 'x') + ";D9\n",
                       DelimitedTextFile::NAMES_PLAIN, ';'));
    EXPECT_EQ(8, read);
    EXPECT_EQ(4, skipped);
    // Names other tools quote keep their quotes; an unclosed quote runs to
    // the line's end; the list is added to.
    const std::vector<std::string> expected = {"Kept|D0|", "A|B|", "\"Motor\"|D7|\"quoted\"", "Long|D12345|cut",
                                               "Open|\"D8;x|"};
    EXPECT_EQ(expected, Rows());
}

TEST_F(NameFileTest, AnUtf16FileOrAnUnknownFormatGivesNothing)
{
    ASSERT_TRUE(Import(std::string("\xFF\xFE"
                                   "A\0\t\0B\0\r\0\n\0",
                                   12),
                       DelimitedTextFile::NAMES_PLAIN));
    EXPECT_EQ(0, read);
    EXPECT_TRUE(Rows().empty());
    EXPECT_FALSE(Import("A\tB\n", 3));
    EXPECT_TRUE(Rows().empty());
    DelimitedTextFile closed;
    EXPECT_FALSE(closed.ImportNames(list, DelimitedTextFile::NAMES_PLAIN));
}

TEST_F(NameFileTest, ANodeFileReplacesTheNamesOfItsNode)
{
    Add("P:old", "P:Old");
    Add("Q:1", "Q:Keep");
    ASSERT_TRUE(Import("// OID export\n"
                       "node:P\n"
                       "n\tx\ty\tz\tc\n"
                       "checksum:77\n"
                       "\tx\ty\tz\tno name\n"
                       "m\t\t\t\tno address\n",
                       DelimitedTextFile::NAMES_NODE_PREFIXED));
    EXPECT_EQ(5, read) << "node and checksum lines are read";
    EXPECT_EQ(2, skipped) << "but not skipped";
    const std::vector<std::string> expected = {"Q:Keep|Q:1|", "P:n|P:x y z|c"};
    EXPECT_EQ(expected, Rows());
    const std::vector<std::string> calls = {"start", "Station=3", "P_N=P", "P_C=77", "end"};
    EXPECT_EQ(calls, driver.calls);
}

TEST_F(NameFileTest, ANodeFileWithoutItsNodeOrChecksumRemovesNothing)
{
    Add("D0", "Kept");
    // Without a checksum the node's names are added to, and the driver is
    // not told.
    ASSERT_TRUE(Import("node: P \nn\tx\ty\tz\tc\n", DelimitedTextFile::NAMES_NODE_PREFIXED));
    // Without a node the names keep no prefix and nothing is removed.
    ASSERT_TRUE(Import("checksum:1\nm\ta\tb\tc\td\n", DelimitedTextFile::NAMES_NODE_PREFIXED));
    const std::vector<std::string> expected = {"Kept|D0|", "P:n|P:x y z|c", "m|a b c|d"};
    EXPECT_EQ(expected, Rows());
    EXPECT_TRUE(driver.calls.empty());
}

TEST_F(NameFileTest, OnlyGlobalVariableLinesCarryNames)
{
    ASSERT_TRUE(Import("VAR_GLOBAL;Speed;INT;DM100;motor speed\n"
                       "VAR;Local;INT;DM2;x\n"
                       "var_global;Lower;INT;DM3;x\n"
                       "VAR_GLOBAL;;INT;DM4;no name\n",
                       DelimitedTextFile::NAMES_GLOBAL_VARIABLES, ';', 2, 4, 5));
    EXPECT_EQ(4, read);
    EXPECT_EQ(3, skipped);
    EXPECT_EQ(std::vector<std::string>{"Speed|DM100|motor speed"}, Rows());
}

} // namespace
