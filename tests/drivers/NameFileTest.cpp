// Name files: a slot's I/O name list written to and read from separated
// text files, plain, node-prefixed and global-variable lines.

#include "docmodel/DelimitedTextFile.h"
#include "docmodel/DocumentContext.h"
#include "drivers/DIONaming.h"
#include "drivers/DIONamingContainer.h"
#include "drivers/IONamingDrvInt.h"
#include "drivers/NameFileCommands.h"
#include "platform/base/CodePage.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/SlotProject.h"
#include "tests/support/TestDriver.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// A driver that takes every address up to a length but those beginning
// with X, and records what it is told about its settings.
struct NameFileDriver : DocDriver {
    // Twelve leaves the short test addresses whole; a test lowers it to see longer ones cut.
    int maxLength = 12;
    std::vector<std::string> calls;

    // The negative result marks an address as invalid, so a test can bring an invalid entry into a
    // list with an address such as X9.
    int ValidateIO(const char* address) override { return address[0] == 'X' ? -6 : 1; }
    // The comma expression assigns the text first and then returns 1. Address and notation are the
    // same here, so imported addresses can be compared as they were written.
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
    // Offers one setting, at index 0; the negative result for any other index ends a walk over the
    // settings.
    int GetConfigurationString(uint16_t index, CString& key, CString& value) override
    {
        if (index != 0)
            return -5;
        key = "Station";
        value = "3";
        return 1;
    }
    // Start, each setting and end go into the same vector, so a test can check their order as well
    // as their content.
    int StartConfigurationStrings() override { return calls.push_back("start"), 1; }
    int SetConfigurationString(const char* key, const char* value) override
    {
        calls.push_back(std::string(key) + "=" + value);
        return 1;
    }
    int EndConfigurationStrings() override { return calls.push_back("end"), 1; }
};

// Makes a project with the recording driver current and provides a name list for slot 1. Rows and
// Import turn the list and the result of a read into plain values a test can compare.
class NameFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        project.driver = &driver;
        // The current project is global state. The earlier one is remembered so that TearDown can
        // put it back before the fixture's project is destroyed.
        previous = SetCurrentDocProject(&project);
    }
    void TearDown() override { SetCurrentDocProject(previous); }
    std::string path(const char* name = "names.txt") const { return scratch.Path(name); }
    static std::string slurp(const std::string& p) { return ScratchFolder::Slurp(p); }
    static void spit(const std::string& p, const std::string& bytes) { ScratchFolder::Spit(p, bytes); }
    // Stops the helper, not the test, if the list refuses the entry. The address comes first here,
    // while Rows shows the name first.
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
    // Declared before project, which holds a pointer to it, and so destroyed after it.
    NameFileDriver driver;
    SlotProject project;
    DocProject* previous = nullptr;
    DIONamingContainer list{1};
    // Both counts start at -1, which no import reports, so a count that was not fetched cannot be
    // mistaken for 0.
    int read = -1;
    int skipped = -1;
};

TEST_F(NameFileTest, TheExportNamesTheProgramAndWritesEachEntryInItsColumns)
{
    Add("D1", "Start", "go");
    Add("D2", "Stop");
    // Columns are places counted from 1, and 0 leaves a column out. A gap is filled with
    // separators: with the name at 3 and the comment at 10, seven tabs stand between them. The
    // title line follows the same layout.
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
        // The file is read back right after this, so it has to be closed and in place first.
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
    // In the OEM page 0x81 is u umlaut and 0x84 is a umlaut; the ANSI page has them at 0xFC and
    // 0xE4, the bytes looked for in the file below.
    Add("M3", "M\x81hle", "\x84");
    Add("M4", "plain \"inner\" quote", "");
    // A text that begins like a comment line is not taken for one.
    Add("//M5", "//slashes", "//");
    const std::vector<std::string> before = Rows();
    DelimitedTextFile out;
    ASSERT_TRUE(out.OpenWrite(path().c_str()));
    out.SetSeparator(';');
    out.SetOem();
    ASSERT_TRUE(out.ExportNames("PNF", "4.1", list));
    out.Close();
    EXPECT_NE(std::string::npos, slurp(path()).find("M\xFChle;M3;\xE4\r\n"));

    // Emptied first, because an import adds to the list; entries left over would hide what the
    // file really returned.
    list.DeleteAll();
    DelimitedTextFile in;
    ASSERT_TRUE(in.OpenRead(path().c_str()));
    in.SetSeparator(';');
    // Needed on the reading side too: it turns the ANSI bytes back into the OEM ones that the
    // saved rows contain.
    in.SetOem();
    ASSERT_TRUE(in.ImportNames(list, DelimitedTextFile::NAMES_PLAIN));
    // Five entries were written. The two title lines and the empty last line are not counted, but
    // the entry that begins with "//" is.
    EXPECT_EQ(5, in.GetLineCount());
    EXPECT_EQ(0, in.GetSkippedCount());
    EXPECT_EQ(before, Rows());
}

TEST_F(NameFileTest, AnExportThatWouldLoseATextWritesNothing)
{
    // Known content at the target, so that any write to it would show.
    spit(path(), "previous");
    struct Case {
        int name, address, comment;
        const char* comment_text;
    } cases[] = {
        {1, 2, 3, "two\nlines"},                 // a line break cannot travel
        {1, 1, 3, "x"},                          // name and address in one place
        {1, 2, 2, "x"},          {0, 2, 3, "x"}, // no name column
        {1, 2, 100000000, "x"},                  // beyond the furthest column
    };
    for (const Case& c : cases) {
        list.DeleteAll();
        Add("D1", "Start", c.comment_text);
        DelimitedTextFile out;
        ASSERT_TRUE(out.OpenWrite(path().c_str()));
        out.SetColumns(c.name, c.address, c.comment);
        EXPECT_FALSE(out.ExportNames("PNF", "4.1", list)) << c.name << c.address << c.comment;
        // The refusal also closes the file, which is why the later WriteNewline fails as well.
        EXPECT_FALSE(out.IsOpen());
        EXPECT_FALSE(out.WriteNewline());
        // OpenWrite has already succeeded on this path, so opening alone does not touch the
        // existing file; it is replaced when an export is completed.
        EXPECT_EQ("previous", slurp(path())) << "the file it would replace stays";
    }
    DelimitedTextFile closed;
    EXPECT_FALSE(closed.ExportNames("PNF", "4.1", list)) << "no file open";
}

TEST_F(NameFileTest, PlainLinesWithoutNameOrAddressAreSkippedAndCommentsAreNotCounted)
{
    // Short enough to cut the address in the "Long" line: D1234567890 becomes D12345.
    driver.maxLength = 6;
    Add("D0", "Kept");
    // The last line has as many characters as the limit before its separator even comes, so it is
    // over the limit as a whole and is skipped.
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
    // Eleven lines less the two comments and the blank one leave eight. Skipped are the one
    // without a name, the two whose address is empty or blank, and the overlong one; the other
    // four become entries.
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
    // The length is given because the text holds zero bytes, at which a plain literal would end.
    // The literal is split after \xFE, since the following A would otherwise be read as another
    // hex digit.
    ASSERT_TRUE(Import(std::string("\xFF\xFE"
                                   "A\0\t\0B\0\r\0\n\0",
                                   12),
                       DelimitedTextFile::NAMES_PLAIN));
    // The import reports success although it took nothing, so a caller has to look at the counts
    // or the list to notice.
    EXPECT_EQ(0, read);
    EXPECT_TRUE(Rows().empty());
    EXPECT_FALSE(Import("A\tB\n", 3));
    EXPECT_TRUE(Rows().empty());
    DelimitedTextFile closed;
    EXPECT_FALSE(closed.ImportNames(list, DelimitedTextFile::NAMES_PLAIN));
}

TEST_F(NameFileTest, ANodeFileReplacesTheNamesOfItsNode)
{
    // One entry belongs to node P and one to Q. Just the first may go when the file for P is
    // imported.
    Add("P:old", "P:Old");
    Add("Q:1", "Q:Keep");
    // In this format a line holds the name, three address parts and the comment. The parts are
    // joined with blanks, and name and address get the node in front: n becomes P:n and its
    // address x y z. The columns 1, 2, 3 that Import sets do not apply.
    ASSERT_TRUE(Import("// OID export\n"
                       "node:P\n"
                       "n\tx\ty\tz\tc\n"
                       "checksum:77\n"
                       "\tx\ty\tz\tno name\n"
                       "m\t\t\t\tno address\n",
                       DelimitedTextFile::NAMES_NODE_PREFIXED));
    // The comment line is not counted; the node line, the checksum line and three name lines are.
    EXPECT_EQ(5, read) << "node and checksum lines are read";
    EXPECT_EQ(2, skipped) << "but not skipped";
    const std::vector<std::string> expected = {"Q:Keep|Q:1|", "P:n|x y z|c"};
    EXPECT_EQ(expected, Rows());
    // The driver's existing setting is sent again before the new ones, all between start and end.
    // P_N carries the node and P_C the checksum.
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
    const std::vector<std::string> expected = {"Kept|D0|", "P:n|x y z|c", "m|a b c|d"};
    EXPECT_EQ(expected, Rows());
    EXPECT_TRUE(driver.calls.empty());
}

TEST_F(NameFileTest, OnlyGlobalVariableLinesCarryNames)
{
    // The first column decides and is compared with regard to case, so "VAR" and "var_global" are
    // both skipped. The fourth line has the right keyword but no name. Name, address and comment
    // are taken from columns 2, 4 and 5.
    ASSERT_TRUE(Import("VAR_GLOBAL;Speed;INT;DM100;motor speed\n"
                       "VAR;Local;INT;DM2;x\n"
                       "var_global;Lower;INT;DM3;x\n"
                       "VAR_GLOBAL;;INT;DM4;no name\n",
                       DelimitedTextFile::NAMES_GLOBAL_VARIABLES, ';', 2, 4, 5));
    EXPECT_EQ(4, read);
    EXPECT_EQ(3, skipped);
    EXPECT_EQ(std::vector<std::string>{"Speed|DM100|motor speed"}, Rows());
}

// The user of the name file commands: the files and separator choices a
// test gives, and what the dialogs were shown.
struct ScriptedNameFileUser : NameFileUser {
    std::vector<std::string> files;      // "" cancels a file dialog
    std::vector<std::string> separators; // "sep,name,io,comment,ansi" or "" for Cancel
    std::vector<NameFileOffer> offers;
    std::vector<std::string> shownChoices;
    int rebindOffers = 0;

    bool nextFile(CString& path)
    {
        EXPECT_FALSE(files.empty()) << "a file dialog nobody expected";
        // The expectation above only records a failure, so the return is needed to keep front()
        // off an empty vector.
        if (files.empty())
            return false;
        path = files.front().c_str();
        files.erase(files.begin());
        return !path.IsEmpty();
    }
    bool ChooseExportFile(CString& path) override { return nextFile(path); }
    bool ChooseImportFile(const NameFileOffer& offer, CString& path) override
    {
        offers.push_back(offer);
        return nextFile(path);
    }
    bool ChooseSeparator(NameFileSeparatorChoice& choice) override
    {
        // Recorded before the answer is applied, so this is what the dialog opened with and not
        // what the user chose.
        shownChoices.push_back(std::string(1, choice.GetSeparator()) + "," + std::to_string(choice.GetNameColumn()) +
                               "," + std::to_string(choice.GetIOColumn()) + "," +
                               std::to_string(choice.GetCommentColumn()));
        EXPECT_FALSE(separators.empty()) << "a separator dialog nobody expected";
        // An empty answer stays at the front, so it goes on cancelling until the test gives a new
        // list.
        if (separators.empty() || separators.front().empty())
            return false;
        const std::string answer = separators.front();
        separators.erase(separators.begin());
        int name = 0, io = 0, comment = 0, ansi = 0;
        // Skips the separator character and the comma after it: ";,1,3,0,1" is read as name 1,
        // address 3, no comment, ANSI on. Since the separator is taken by position, a comma could
        // be chosen too.
        EXPECT_EQ(4, std::sscanf(answer.c_str() + 2, "%d,%d,%d,%d", &name, &io, &comment, &ansi));
        choice.SetSeparator(answer[0]);
        // Each choice can push other columns aside, so the order counts: a later choice gets its
        // place even if an earlier one has to move.
        choice.ChooseColumn(NameFileSeparatorChoice::NAME, name);
        choice.ChooseColumn(NameFileSeparatorChoice::IO, io);
        choice.ChooseColumn(NameFileSeparatorChoice::COMMENT, comment);
        choice.SetAnsi(ansi);
        return true;
    }
    void OfferRebind() override { ++rebindOffers; }
};

TEST(NameFileSeparatorChoice, TheSeparatorIsOneOfFourAndTheColumnsNeverCoincide)
{
    NameFileSeparatorChoice choice;
    EXPECT_EQ('\t', choice.GetSeparator());
    // A refused value must leave the separator as it was, which the check after the loop confirms.
    for (int refused : {0, int('x'), int('|'), int('\n')})
        EXPECT_FALSE(choice.SetSeparator(refused)) << refused;
    EXPECT_EQ('\t', choice.GetSeparator());
    for (int taken : {int(' '), int(','), int(';'), int('\t')}) {
        EXPECT_TRUE(choice.SetSeparator(taken));
        EXPECT_EQ(taken, choice.GetSeparator());
    }
    // Each column is judged by itself: 0 and 11 lie outside the places 1 to 10 and leave name and
    // address at 1 and 2, while the valid 10 is still taken for the comment.
    choice.SetColumns(0, 11, 10);
    EXPECT_EQ(1, choice.GetNameColumn()) << "0 is not a place";
    EXPECT_EQ(2, choice.GetIOColumn()) << "nor 11";
    EXPECT_EQ(10, choice.GetCommentColumn());

    // The rows build on each other: each is applied to the result of the one before, so a row
    // cannot be moved or removed alone. In the third, the name goes back from 2 to 1 and nothing
    // else moves, because 1 is free.
    struct Case {
        int column, place;
        int name, io, comment;
    } cases[] = {
        // From 1, 2, 3: the name at 2 pushes the address on, which pushes
        // the comment on.
        {NameFileSeparatorChoice::NAME, 2, 2, 3, 4},
        {NameFileSeparatorChoice::COMMENT, 10, 2, 3, 10},
        {NameFileSeparatorChoice::NAME, 1, 1, 3, 10},
        // The address at 10 pushes the comment round to 1, and it the name.
        {NameFileSeparatorChoice::IO, 10, 2, 10, 1},
        // Leaving the comment out frees its place for good.
        {NameFileSeparatorChoice::COMMENT, 0, 2, 10, 0},
        {NameFileSeparatorChoice::NAME, 10, 10, 1, 0},
        {NameFileSeparatorChoice::NAME, 0, 10, 1, 0}, // the name cannot be left out
    };
    // One object for all rows, starting from the default places 1, 2, 3.
    NameFileSeparatorChoice walk;
    for (const Case& c : cases) {
        walk.ChooseColumn(c.column, c.place);
        EXPECT_EQ(c.name, walk.GetNameColumn()) << c.column << " at " << c.place;
        EXPECT_EQ(c.io, walk.GetIOColumn()) << c.column << " at " << c.place;
        EXPECT_EQ(c.comment, walk.GetCommentColumn()) << c.column << " at " << c.place;
    }
}

TEST(NameFileOffer, TheDriverDecidesWhichFilesTheImportOffersAndHowTheyAreRead)
{
    // The driver's title is compared without regard to case. The index counts from 1 into the
    // kinds offered: 2 picks the special kind when there is one, and 1 picks plain text.
    struct Case {
        const char* title;
        int kew;
        std::vector<int> kinds;
        const char* extension;
        int index;
    } cases[] = {
        {"drvAn", 0, {NAME_FILE_TEXT, NAME_FILE_OID, NAME_FILE_ALL}, "oid", 2},
        {"DRVAO", 0, {NAME_FILE_TEXT, NAME_FILE_OID, NAME_FILE_ALL}, "oid", 2},
        {"DRVAM", 1, {NAME_FILE_TEXT, NAME_FILE_CSV, NAME_FILE_ALL}, "csv", 2},
        {"DRVAM", 0, {NAME_FILE_TEXT, NAME_FILE_ALL}, "txt", 1},
    };
    for (const Case& c : cases) {
        const NameFileOffer offer = GetNameFileOffer(c.title, c.kew);
        EXPECT_EQ(c.kinds, offer.kinds) << c.title;
        EXPECT_EQ(c.extension, offer.defaultExtension.str()) << c.title;
        EXPECT_EQ(c.index, offer.filterIndex) << c.title;
    }
    const NameFileOffer oid = GetNameFileOffer("DRVAN", 0), csv = GetNameFileOffer("x", 1),
                        plain = GetNameFileOffer("x", 0);
    // The kind follows from the extension in any case, but a special kind counts only if the offer
    // contains it; otherwise the file is read as text.
    EXPECT_EQ(NAME_FILE_OID, GetNameFileKind(oid, "/p/names.OID"));
    EXPECT_EQ(NAME_FILE_TEXT, GetNameFileKind(oid, "/p/names.txt"));
    EXPECT_EQ(NAME_FILE_CSV, GetNameFileKind(csv, "/p/names.Csv"));
    EXPECT_EQ(NAME_FILE_TEXT, GetNameFileKind(plain, "/p/names.csv")) << "not offered";
    // The dot belongs to the folder here. The file itself has no extension, so it is plain text
    // even though csv is offered.
    EXPECT_EQ(NAME_FILE_TEXT, GetNameFileKind(csv, "/p.csv/names"));
}

// Adds what the commands need to the list fixture: a naming object for the slot, scripted dialogs
// in files and scripted message boxes in user.
class NameFileCommandTest : public NameFileTest {
protected:
    void SetUp() override
    {
        // The base sets the current project and driver, so an override has to call it.
        NameFileTest::SetUp();
        // The commands work on the fixture's own list, which lets Add prepare it and Rows show the
        // result.
        naming.SetNameList(&list);
    }
    IONamingDrvInt naming{nullptr, 1};
    ScriptedNameFileUser files;
    ScriptedUser user;
};

TEST_F(NameFileCommandTest, ExportWritesTheChosenColumnsOrNothing)
{
    Add("D1", "Start", "go");
    files.files = {path("out.txt")};
    files.separators = {";,1,3,0,1"};
    ASSERT_TRUE(ExportNameFile(naming, 1, files, "PNF", "4.1"));
    EXPECT_EQ("// Name file exported from PNF 4.1\r\n// Name;;Address\r\nStart;;D1\r\n\r\n", slurp(path("out.txt")));
    // The separator dialog opens with a tab and the places 1, 2, 3 when exporting.
    EXPECT_EQ(std::vector<std::string>{"\t,1,2,3"}, files.shownChoices);

    // Cancel in either dialog writes nothing.
    files.files = {"", path("cancelled.txt")};
    files.separators = {""};
    EXPECT_FALSE(ExportNameFile(naming, 1, files, "PNF", "4.1"));
    EXPECT_FALSE(ExportNameFile(naming, 1, files, "PNF", "4.1"));
    EXPECT_FALSE(std::filesystem::exists(path("cancelled.txt")));
    EXPECT_TRUE(user.Shown().empty());

    // A file that cannot be made, and a text that cannot travel.
    user.Answer(IDOK);
    user.Answer(IDOK);
    Add("D2", "Two\nlines");
    files.files = {path("no/such/folder/out.txt"), path("out.txt")};
    files.separators = {"\t,1,2,3,1", "\t,1,2,3,1"};
    EXPECT_FALSE(ExportNameFile(naming, 1, files, "PNF", "4.1"));
    EXPECT_FALSE(ExportNameFile(naming, 1, files, "PNF", "4.1"));
    ASSERT_EQ(2u, user.Shown().size());
    EXPECT_EQ("Could not open file.", user.Shown()[0].text.str());
    EXPECT_EQ("Name list", user.Shown()[0].caption.str());
    EXPECT_NE(std::string::npos, user.Shown()[1].text.str().find("line break"));
    // The second failing export was aimed at this very file; the line break was found before
    // anything was replaced.
    EXPECT_EQ("// Name file exported from PNF 4.1\r\n// Name;;Address\r\nStart;;D1\r\n\r\n", slurp(path("out.txt")))
        << "the earlier file stays";
}

TEST_F(NameFileCommandTest, InDriverNamingModeTheDriversNamesGoOutWithoutTitles)
{
    auto namingDriver = OpenTestDriver();
    naming.SetDriver(namingDriver.get());
    ASSERT_TRUE(IsDriverNamingMode(naming));
    files.files = {path("out.txt")};
    // Asks for a different column order, which the expected text shows to be ignored: name,
    // address and comment come out in that order.
    files.separators = {"\t,3,1,2,0"};
    ASSERT_TRUE(ExportNameFile(naming, 2, files, "PNF", "4.1"));
    EXPECT_EQ("Speed\tD100\tMotor speed\r\nStart\tM0\tStart button\r\nStop\tM1\tStop button\r\n",
              slurp(path("out.txt")))
        << "the column choices do not apply";
    // The scripted file list is used up by now, so a file dialog would fail the test; the import
    // is turned down before it asks.
    EXPECT_FALSE(ImportNameFile(naming, files)) << "the driver's names are not imported";
}

TEST_F(NameFileCommandTest, ImportReplacesTheListAndSummarises)
{
    Add("D0", "Old");
    // Four lines count as read and the one without a name is rejected. The line with X9 is
    // accepted at first; the driver's check of the finished list then finds its address invalid.
    spit(path("in.txt"), "// names\nX;D1;first\nX;D2;second\nBad;X9;\n;D3;\n");
    files.files = {path("in.txt")};
    files.separators = {";,1,2,3,1"};
    // Yes to removing the invalid entry.
    user.Answer(IDYES);
    ASSERT_TRUE(ImportNameFile(naming, files));
    ASSERT_EQ(1u, files.offers.size());
    EXPECT_EQ((std::vector<int>{NAME_FILE_TEXT, NAME_FILE_ALL}), files.offers[0].kinds);
    // The dialog opens with a semicolon, which was found in the file, where an export begins with
    // a tab.
    EXPECT_EQ(std::vector<std::string>{";,1,2,3"}, files.shownChoices) << "the separator the file uses";
    EXPECT_EQ(1, files.rebindOffers);
    ASSERT_EQ(1u, user.Shown().size());
    EXPECT_EQ("Lines read:\t4\nLines rejected:\t1\n\n\nI/O name list contains 1 invalid I/O.\n\nRemove invalid "
              "I/O?\n",
              user.Shown()[0].text.str());
    EXPECT_EQ("Name list", user.Shown()[0].caption.str());
    // The second button, No, is the default, so pressing Enter without reading removes nothing.
    EXPECT_EQ(unsigned(MB_YESNO | MB_DEFBUTTON2), user.Shown()[0].type);
    const std::vector<std::string> expected = {"X|D1|first", "X(2)|D2|second"};
    EXPECT_EQ(expected, Rows()) << "the old list is replaced, names made unique, the invalid entry removed";
}

TEST_F(NameFileCommandTest, AnImportThatGivesNothingKeepsTheList)
{
    Add("D0", "Old");
    // Built from two pieces with explicit lengths, so that the zero bytes are kept and the hex
    // escape does not run into the A.
    spit(path("in.txt"), std::string("\xFF\xFE", 2) + std::string("A\0\t\0B\0\r\0\n\0", 10));
    spit(path("comments.txt"), "// only\n//\n");
    // Four files but three separator answers: the missing file fails before the separator dialog,
    // so the empty answer is left for the fourth call.
    files.files = {path("in.txt"), path("comments.txt"), path("missing.txt"), path("in.txt")};
    files.separators = {"\t,1,2,3,1", "\t,1,2,3,1", ""};
    user.TolerateMessages();
    user.Answer(IDOK); // "Could not open file."
    // An import without names still counts as carried out: it returns true and offers to rebind,
    // but the old list is not replaced.
    EXPECT_TRUE(ImportNameFile(naming, files)) << "an UTF-16 file";
    EXPECT_TRUE(ImportNameFile(naming, files)) << "comments only";
    EXPECT_FALSE(ImportNameFile(naming, files)) << "a missing file";
    EXPECT_FALSE(ImportNameFile(naming, files)) << "Cancel in the separator dialog";
    EXPECT_EQ(std::vector<std::string>{"Old|D0|"}, Rows());
    EXPECT_EQ(2, files.rebindOffers) << "not after a file that cannot be opened, nor after Cancel";
    // The first two calls each show a summary and the third its error message; cancelling shows
    // nothing.
    ASSERT_EQ(3u, user.Shown().size()) << "a file that cannot be opened: its message, no summary";
    EXPECT_EQ("Lines read:\t0\nLines rejected:\t0\n", user.Shown()[1].text.str());
    EXPECT_EQ("Could not open file.", user.Shown()[2].text.str());
}

} // namespace
