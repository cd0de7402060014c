/*
 * Exercises a list of I/O names that is searched by address and by name, using a test driver to
 * order and check addresses. The list finds its driver through the current project, so the fixture
 * installs a project before each test and puts the previous one back afterwards. Tests fill the
 * list, change it and then look entries up in both directions, which shows whether the indexes
 * followed the change. The later tests take the list through its text, archive and printed forms.
 */
#include "docmodel/CVerifyPoint.h"
#include "docmodel/DocPrintOptions.h"
#include "docmodel/DocumentContext.h"
#include "docmodel/TextArchive.h"
#include "drivers/DIONaming.h"
#include "drivers/DIONamingContainer.h"
#include "drivers/PLCDriver.h"
#include "platform/base/Archive.h"
#include "platform/base/File.h"
#include "tests/support/LinePrinter.h"
#include "tests/support/SlotProject.h"
#include "tests/support/TestDriver.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// The project holds a plain pointer to the driver. The driver is declared first and so outlives
// both the project and the list when the members are destroyed.
class NameListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        driver = OpenTestDriver();
        project.driver = driver.get();
        previous = SetCurrentDocProject(&project);
    }
    // The current project is shared by the whole process; leaving this one installed would give
    // later tests a pointer to a destroyed fixture.
    void TearDown() override { SetCurrentDocProject(previous); }

    DIONaming* Add(const char* address, const char* name, const char* comment = "")
    {
        DIONaming e;
        e.SetAddressText(address);
        e.SetNameText(name);
        e.SetCommentText(comment);
        return list.AddEntry(e);
    }
    // Returns "-" when the lookup fails, so that a missing entry differs from one with an empty
    // name.
    std::string NameOf(const char* address)
    {
        CString name;
        return list.IOToName(address, name) ? std::string(name) : "-";
    }
    std::string AddressOf(const char* name)
    {
        CString address;
        return list.NameToIO(name, address) ? std::string(address) : "-";
    }
    // The list as "address name" in its current order.
    std::vector<std::string> Rows()
    {
        std::vector<std::string> rows;
        for (int i = 0; i < list.GetCount(); ++i)
            rows.push_back(std::string(list.GetAtIndex(i)->GetAddressText()) + " " +
                           std::string(list.GetAtIndex(i)->GetNameText()));
        return rows;
    }

    std::unique_ptr<PLCDriver> driver;
    SlotProject project;
    DocProject* previous = nullptr;
    DIONamingContainer list{1};
};

TEST_F(NameListTest, MakeNamesUniqueRenamesInAddressOrderAndLeavesNoTwoEqual)
{
    struct Case {
        // In the first case D10 was added first but is numbered last: by address D1 keeps "A", D2
        // becomes "A(2)" and D10 "A(3)". Names differing only in case count as different.
        std::vector<std::pair<const char*, const char*>> entries;
        std::vector<std::string> expected;
    } cases[] = {
        {{{"D10", "A"}, {"D1", "A"}, {"D2", "A"}}, {"D1 A", "D2 A(2)", "D10 A(3)"}},
        // The run of A ends at a, but the later A still repeats a name.
        {{{"D1", "A"}, {"D2", "a"}, {"D3", "A"}}, {"D1 A", "D2 a", "D3 A(2)"}},
        // A name that would be made exists already: the next one is taken.
        {{{"D1", "A"}, {"D2", "A"}, {"D3", "A(2)"}}, {"D1 A", "D2 A(3)", "D3 A(2)"}},
    };
    for (const Case& c : cases) {
        list.DeleteAll();
        for (auto [address, name] : c.entries)
            Add(address, name);
        // The result is 0 in each of these cases although names were changed, so it is not the
        // number of renames.
        EXPECT_EQ(0, list.MakeNamesUnique());
        // Brings the entries into address order, so the expected rows do not depend on the order
        // that the renaming left behind.
        list.Sort(DIONamingContainer::BY_ADDRESS);
        EXPECT_EQ(c.expected, Rows());
        // Every name resolves to its own entry through the index.
        for (const std::string& row : c.expected) {
            // An address holds no space, so the first one separates it from the name.
            const std::string address = row.substr(0, row.find(' '));
            EXPECT_EQ(address, AddressOf(row.substr(row.find(' ') + 1).c_str()));
        }
    }
}

TEST_F(NameListTest, IndexesFollowEveryChangeAndSurviveDeletingASharer)
{
    // D1 has two names and "Pump" has two addresses, so each index holds a key that two entries
    // share.
    Add("D1", "Pump");
    Add("D1", "Fan");
    Add("D2", "Pump");
    // The entry indexed last is found.
    EXPECT_EQ("Fan", NameOf("D1"));
    EXPECT_EQ("D2", AddressOf("Pump"));
    // D1 must now fall back to the remaining entry; simply dropping the key from the index would
    // lose "Pump" at D1.
    ASSERT_TRUE(list.DeleteEntry(1)); // Fan at D1
    EXPECT_EQ("Pump", NameOf("D1"));
    // The entries behind a deleted one move up, so the same place now holds "Pump" at D2.
    ASSERT_TRUE(list.DeleteEntry(1)); // Pump at D2
    EXPECT_EQ("D1", AddressOf("Pump"));

    DIONaming changed;
    changed.SetAddressText("M5");
    changed.SetNameText("Valve");
    // Replacing must take the old address and the old name out of the indexes as well as put the
    // new ones in.
    ASSERT_NE(nullptr, list.ReplaceAt(0, changed));
    EXPECT_EQ("-", AddressOf("Pump"));
    EXPECT_EQ("-", NameOf("D1"));
    EXPECT_EQ("M5", AddressOf("Valve"));
    // The list has one entry, so place 1 is just past the end and the call returns null.
    EXPECT_EQ(nullptr, list.ReplaceAt(1, changed));

    // Only name entries are taken; the refused copy is not kept.
    DIONamingContainer other(2);
    EXPECT_FALSE(list.AddTail(&other));
    EXPECT_EQ(1, list.GetCount());

    // Places past the end change nothing.
    list.DeleteAll();
    for (const char* a : {"D1", "D2", "D3", "D4", "D5"})
        Add(a, a);
    // With five entries the last place is 4, so 5 is the nearest invalid one.
    EXPECT_FALSE(list.DeleteEntry(5));
    EXPECT_EQ(5, list.GetCount());
    EXPECT_EQ("D5", NameOf("D5"));
    list.DeleteAll();
    // Clearing the list has to clear the indexes too, or this lookup would reach a deleted entry.
    EXPECT_EQ("-", NameOf("D5"));
}

TEST_F(NameListTest, WalksInAddressAndNameOrder)
{
    Add("D10", "Alpha");
    Add("D2", "charlie");
    Add("D1", "Bravo");
    CString address, name;
    // GE finds only the exact address, however many greater ones exist.
    EXPECT_FALSE(list.IOFindGE("D3", address, name));
    EXPECT_TRUE(address.IsEmpty());

    std::vector<std::string> forward;
    // First sets a position and Next moves it on until it returns 0. The driver compares the
    // numbers in addresses, which puts D2 before D10; as texts they would be the other way round.
    for (int ok = list.IOFindFirst(address, name); ok; ok = list.IOFindNext(address, name))
        forward.push_back(std::string(address));
    EXPECT_EQ((std::vector<std::string>{"D1", "D2", "D10"}), forward);
    ASSERT_TRUE(list.IOFindLast(address, name));
    ASSERT_TRUE(list.IOFindPrev(address, name));
    EXPECT_EQ("D2", std::string(address));
    // A successful search also sets the position, so Next goes on from D2 to D10.
    ASSERT_TRUE(list.IOFindGE("D2", address, name));
    ASSERT_TRUE(list.IOFindNext(address, name));
    EXPECT_EQ("D10", std::string(address));

    std::vector<std::string> byName;
    for (int ok = list.NameFindFirst(address, name); ok; ok = list.NameFindNext(address, name))
        byName.push_back(std::string(name));
    EXPECT_EQ((std::vector<std::string>{"Alpha", "Bravo", "charlie"}), byName);
    ASSERT_TRUE(list.NameFindGE("Bravo", address, name));
    // Reads the entry at the position without moving it: "Bravo" is at D1.
    ASSERT_TRUE(list.NameFindCurr(address, name));
    EXPECT_EQ("D1", std::string(address));
    // The search by name is exact in case, so "bravo" does not find "Bravo".
    EXPECT_FALSE(list.NameFindGE("bravo", address, name));

    EXPECT_FALSE(list.Sort(6));
    EXPECT_TRUE(list.Sort(DIONamingContainer::BY_COMMENT));

    // Without a driver addresses compare as texts and nothing is lost.
    SetCurrentDocProject(nullptr);
    EXPECT_TRUE(list.IOFindFirst(address, name));
    EXPECT_EQ("D1", std::string(address));
    EXPECT_EQ(3, list.GetCount());
    // Without a driver no address can be judged, so the call reports success and removes nothing.
    // The result is not a count of removed entries.
    EXPECT_EQ(1, list.RemoveInvalidAddresses());
    EXPECT_EQ(3, list.GetCount());
}

TEST_F(NameListTest, AddressCleanUps)
{
    Add("D1", "Good");
    // The test driver does not accept Q77, which makes this the one entry that is counted and then
    // removed.
    Add("Q77", "Bad");
    Add("D2", "AlsoGood");
    EXPECT_EQ(1, list.CountInvalidAddresses());
    EXPECT_EQ(1, list.RemoveInvalidAddresses());
    EXPECT_EQ(2, list.GetCount());
    EXPECT_EQ("-", AddressOf("Bad"));
    EXPECT_EQ(1, list.NormalizeAddresses());
    EXPECT_EQ("D1", AddressOf("Good"));
    DIONamingContainer empty(1);
    // An empty list gives 0, where the filled one above gives 1.
    EXPECT_EQ(0, empty.NormalizeAddresses());
}

TEST_F(NameListTest, TextAndBinaryFormsKeepEntriesAndIndexes)
{
    Add("D1", "Pump", "Main pump");
    Add("M3", "Run");
    list.SetDriverIndex(2);
    TextArchive out;
    out.OpenMemory();
    ASSERT_TRUE(list.WriteText(out));
    const std::string text = out.GetWrittenText();
    EXPECT_EQ(0u, text.find("[IONamingContainer]\n")) << text;
    EXPECT_NE(std::string::npos, text.find("ObjectId=0\nDriverIndex=2\n")) << text;

    DIONamingContainer read(1);
    TextArchive in;
    in.OpenText(text.c_str());
    // The first call reaches the section heading and the second the first line inside it. ReadText
    // expects to start there, one level down.
    in.NextLine();
    in.NextLine();
    in.EnterLevel();
    ASSERT_TRUE(read.ReadText(in));
    in.LeaveLevel();
    EXPECT_EQ(2, read.GetDriverIndex());
    ASSERT_EQ(2, read.GetCount());
    // The entry was added without a slot and takes the list's driver index when it is read.
    EXPECT_EQ(2, read.GetAtIndex(0)->GetDriverSlot());
    CString address;
    // Finding the entry by name shows that reading fills the indexes as well as the list.
    EXPECT_TRUE(read.NameToIO("Run", address));
    EXPECT_TRUE(read.IsEqual(&list));

    // The storing archive lives in a block of its own, so that its buffered data has reached the
    // memory file before that is rewound.
    CMemFile mem;
    {
        CArchive ar(&mem, CArchive::store);
        ar.WriteObject(&list);
    }
    mem.SeekToBegin();
    CArchive ar(&mem, CArchive::load);
    std::unique_ptr<DIONamingContainer> loaded(
        static_cast<DIONamingContainer*>(ar.ReadObject(RUNTIME_CLASS(DIONamingContainer))));
    ASSERT_NE(nullptr, loaded);
    EXPECT_TRUE(loaded->IsEqual(&list));
    CString comment;
    EXPECT_TRUE(loaded->IOToComment("D1", comment));
    EXPECT_EQ("Main pump", std::string(comment));

    // A comparison that collects differences never reports the name lists.
    DIONamingContainer different(2);
    // A plain comparison sees the difference. With the difference report on, the same call returns
    // true and adds no verify point.
    EXPECT_FALSE(different.IsEqual(&list));
    StartVerifyList();
    SetVerifyDiffReport(1);
    EXPECT_TRUE(different.IsEqual(&list));
    EXPECT_EQ(0, GetVerifyPointCount(GetVerifyList()));
    // The report flag and the verify list are global and have to be reset, or comparisons in later
    // tests would behave differently.
    SetVerifyDiffReport(0);
    EndVerifyList();
}

TEST_F(NameListTest, PrintsHeadingColumnsAndEntriesWhenSelected)
{
    Add("D1", "Pump", "Main");
    LinePrinter printer;
    DocPrintOptions options;
    ASSERT_TRUE(list.PrintContents(&printer, nullptr, &options));
    // The heading carries the list's number. Columns are separated by tabs and start with the
    // name, although entries are added address first.
    EXPECT_EQ((std::vector<std::string>{"I/O name list 1", "Name\tI/O\tComment", "Pump\tD1\tMain"}), printer.lines);

    LinePrinter off;
    // Switching the option off is not an error: the call succeeds and prints nothing. The same
    // goes for an empty list, which here is also given no options.
    options.PrintIONameList = 0;
    EXPECT_TRUE(list.PrintContents(&off, nullptr, &options));
    EXPECT_TRUE(off.lines.empty());
    LinePrinter empty;
    DIONamingContainer none(8);
    EXPECT_TRUE(none.PrintContents(&empty, nullptr, nullptr));
    EXPECT_TRUE(empty.lines.empty());
}

} // namespace
