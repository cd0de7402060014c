/*
 * Tests a driver's configuration as an ordered list of name and value strings with a driver index:
 * comparing it, storing it as text and binary, exchanging it with a driver and printing it. The
 * ConfigRecord tests at the end cover a second form, a single string of KEY=value items each
 * closed by the character 5. Config builds the lists, and Messages collects what a comparison
 * reported. The verify list, the current project and the views updater are shared by the whole
 * program, so a test that sets one of them puts it back before it ends.
 */
#include "docmodel/CVerifyPoint.h"
#include "docmodel/DocumentContext.h"
#include "docmodel/DocViews.h"
#include "docmodel/TextArchive.h"
#include "drivers/DDriverConfig.h"
#include "drivers/PLCDriver.h"
#include "platform/base/Archive.h"
#include "platform/base/File.h"
#include "tests/support/LinePrinter.h"
#include "tests/support/SlotProject.h"
#include "tests/support/TestDriver.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace {

// Keeps the strings in the order given, which matters because the plain comparison counts order.
DDriverConfig Config(std::initializer_list<std::pair<const char*, const char*>> strings, int index = 1)
{
    DDriverConfig c(index);
    for (auto& s : strings)
        c.Add(s.first, s.second);
    return c;
}

// Reads the open verify list without emptying it, so the result holds everything reported since
// StartVerifyList, not only by the last comparison.
std::vector<std::string> Messages()
{
    std::vector<std::string> out;
    CVerifyPointArray* list = GetVerifyList();
    for (int i = 0; i < GetVerifyPointCount(list); ++i) {
        CString description, message;
        DBase* object = nullptr;
        GetVerifyPoint(list, i, description, message, object);
        out.push_back(std::string(message));
    }
    return out;
}

TEST(DriverConfig, EqualityCountsOrderTheDifferenceReportMatchesNames)
{
    DDriverConfig ab = Config({{"A", "1"}, {"B", "2"}});
    DDriverConfig ba = Config({{"B", "2"}, {"A", "1"}});
    EXPECT_FALSE(ab.IsEqual(&ba));
    EXPECT_TRUE(ab.IsEqual(&ab));
    DDriverConfig other = Config({{"A", "1"}, {"B", "2"}}, 2);
    EXPECT_FALSE(ab.IsEqual(&other));

    StartVerifyList();
    // With the report on, IsEqual looks strings up by name, so the lists that differed in order
    // above are now equal.
    SetVerifyDiffReport(1);
    EXPECT_TRUE(ab.IsEqual(&ba));
    EXPECT_TRUE(Messages().empty());

    // Strings named "NoTrans_" are left out of the report and its count,
    // not of the plain comparison.
    DDriverConfig withHidden = Config({{"A", "1"}, {"B", "2"}, {"notrans_x", "5"}});
    // The prefix is matched without regard to case: "notrans_x" is skipped, and the counts stay 2
    // and 2.
    EXPECT_TRUE(ab.IsEqual(&withHidden));
    DDriverConfig changed = Config({{"B", "3"}, {"A", "1"}, {"C", "4"}});
    EXPECT_FALSE(ab.IsEqual(&changed));
    // B differs and the counts are 2 and 3. C exists only in the other list and shows up through
    // the count alone.
    EXPECT_EQ((std::vector<std::string>{"Configuration string count differs", "B=2 != B=3"}), Messages());
    // The report must be off for the last comparison, where the hidden string counts again and
    // makes the lists unequal.
    SetVerifyDiffReport(0);
    EndVerifyList();
    EXPECT_FALSE(ab.IsEqual(&withHidden));
}

TEST(DriverConfig, TextAndBinaryForms)
{
    DDriverConfig c = Config({{"Station", "5"}, {"Unknown", "a=b"}}, 2);
    TextArchive out;
    out.OpenMemory();
    ASSERT_TRUE(c.WriteText(out));
    // A value may itself contain "=": only the first one on a line separates name and value, so
    // "a=b" comes back whole below.
    EXPECT_EQ("[Driver]\nDriverIndex=2\nStation=5\nUnknown=a=b\n", out.GetWrittenText());

    // Reading replaces the list and keeps names the driver may not know.
    DDriverConfig back = Config({{"Old", "1"}});
    TextArchive in;
    in.OpenText("DriverIndex=8\nStation=5\nUnknown=a=b\n");
    // ReadText starts at the current line, so the archive is first moved onto the first one.
    in.NextLine();
    back.ReadText(in);
    EXPECT_EQ(8, back.GetDriverIndex());
    ASSERT_EQ(2, back.GetCount());
    EXPECT_EQ("Unknown", std::string(back.GetAt(1).m_name));
    EXPECT_EQ("a=b", std::string(back.GetAt(1).m_value));

    CMemFile mem;
    {
        // The inner scope ends the storing archive before the file is rewound, so that its
        // buffered data is in the file when loading begins.
        CArchive ar(&mem, CArchive::store);
        c.Serialize(ar);
    }
    mem.SeekToBegin();
    CArchive ar(&mem, CArchive::load);
    DDriverConfig loaded;
    loaded.Serialize(ar);
    // The plain comparison checks index, order and values at once. The index is 2 so that a lost
    // one would show.
    EXPECT_TRUE(loaded.IsEqual(&c));
}

TEST(DriverConfig, LoadFromAndApplyToTheDriver)
{
    auto driver = OpenTestDriver();
    DDriverConfig c(1);
    EXPECT_EQ(0, c.LoadFromDriver(nullptr));
    EXPECT_EQ(0, c.ApplyToDriver(nullptr));
    ASSERT_EQ(1, c.LoadFromDriver(driver.get()));
    ASSERT_EQ(2, c.GetCount());
    EXPECT_EQ("Station", std::string(c.GetAt(0).m_name));

    // The strings are given in the opposite order to the driver's own. They are applied by name,
    // and loading returns them in the driver's order: Station, then Variant.
    DDriverConfig wanted = Config({{"Variant", "1"}, {"Station", "12"}});
    ASSERT_EQ(1, wanted.ApplyToDriver(driver.get()));
    c.LoadFromDriver(driver.get());
    EXPECT_EQ("12", std::string(c.GetAt(0).m_value));
    EXPECT_EQ("1", std::string(c.GetAt(1).m_value));

    // Every load tells the views that the configuration was reloaded.
    std::vector<int> hints;
    SetDocViewsUpdater([&](int hint) { hints.push_back(hint); });
    c.LoadFromDriver(driver.get());
    EXPECT_EQ(std::vector<int>{kHintDriverConfigReloaded}, hints);
    // The updater refers to the local hints, so it must be removed before the test returns.
    SetDocViewsUpdater(nullptr);
}

TEST(DriverConfig, PrintsWhatTheSlotsDriverReportsNow)
{
    auto driver = OpenTestDriver();
    SlotProject project;
    project.driver = driver.get();
    // The project lives on the stack of this test, so the previous one is put back at the end.
    DocProject* previous = SetCurrentDocProject(&project);
    // The stored list is not what is printed.
    DDriverConfig stored = Config({{"Stale", "9"}}, 1);
    LinePrinter printer;
    ASSERT_TRUE(stored.PrintContents(&printer, nullptr, nullptr));
    // One heading and the two strings the test driver reports.
    ASSERT_EQ(3u, printer.lines.size());
    EXPECT_EQ("Driver configuration 1", printer.lines[0]);
    EXPECT_FALSE(printer.Has("Stale"));

    LinePrinter none;
    DDriverConfig second(2);
    // Slot 2 has no driver here. Printing then succeeds and writes nothing, not even the heading.
    EXPECT_TRUE(second.PrintContents(&none, nullptr, nullptr));
    EXPECT_TRUE(none.lines.empty());
    SetCurrentDocProject(previous);
}

TEST(DriverConfig, TheIndexNamesSlotOneTwoOrEight)
{
    DDriverConfig::DriverIndexField field;
    for (auto [text, valid] :
         {std::pair{"1", true}, {"2", true}, {"8", true}, {"0", false}, {"3", false}, {"7", false}, {"9", false}})
        EXPECT_EQ(valid, field.IsValidText(text) != 0) << text;
}

TEST(ConfigRecord, AppendAndReadItems)
{
    CString record;
    AppendConfigInt(record, "A", -5);
    EXPECT_EQ(std::string("A=-5\x05"), std::string(record));
    // 70000 does not fit in 16 bits, so it shows that the long form keeps the whole value.
    AppendConfigLong(record, "PLCID", 70000);
    AppendConfigText(record, "EMPTY", "");
    AppendConfigText(record, "SERVER", "host:3294");
    EXPECT_EQ(-5, GetConfigInt(record, "A", 1));
    EXPECT_EQ(70000, GetConfigLong(record, "PLCID", 0));
    // An empty value is 0, a missing key the default.
    EXPECT_EQ(0, GetConfigInt(record, "EMPTY", 7));
    EXPECT_EQ(7, GetConfigInt(record, "MISSING", 7));
    EXPECT_EQ("host:3294", std::string(GetConfigText(record, "SERVER", "x")));
    EXPECT_EQ("x", std::string(GetConfigText(record, "MISSING", "x")));
    // A key matches only a whole item key, never the end of another one.
    const char* plc = "PLCID=5\x05";
    EXPECT_EQ("none", std::string(GetConfigText(plc, "ID", "none")));
    EXPECT_EQ(-1, GetConfigInt(plc, "ID", -1));
    EXPECT_EQ(3, GetConfigInt("PLCID=5\x05ID=3\x05", "ID", -1));
    // "ID" at the end has no "=", so it is no item and the default is returned.
    EXPECT_EQ(-1, GetConfigInt("PLCID=5\x05ID", "ID", -1));

    CString pw = "USERNAME=u\x05PASSWORD=secret\x05SERVER=s\x05";
    EXPECT_TRUE(RemoveConfigItem(pw, "PASSWORD"));
    EXPECT_EQ(std::string("USERNAME=u\x05SERVER=s\x05"), std::string(pw));
    EXPECT_FALSE(RemoveConfigItem(pw, "PASSWORD"));
    // The last item may lack its end character; removal then runs to the end of the record.
    CString last = "A=1\x05PASSWORD=x";
    EXPECT_TRUE(RemoveConfigItem(last, "PASSWORD"));
    EXPECT_EQ(std::string("A=1\x05"), std::string(last));
}

TEST(ConfigRecord, ValueWithItemEndStaysOneItem)
{
    // A value holding the item end would split its item: the second half
    // would read as an item "B" of its own.
    CString record;
    // The literal is split because a hexadecimal escape takes in every hexadecimal digit that
    // follows: written in one piece, "\x05B" would be a single escape.
    AppendConfigText(record, "DESCR",
                     "left\x05"
                     "B=1");
    AppendConfigInt(record, "N", 2);
    // The end character is dropped from the value and the two halves join, so "B" no longer stands
    // at the start of an item and is not found as a key.
    EXPECT_EQ(std::string("DESCR=leftB=1\x05N=2\x05"), std::string(record));
    EXPECT_EQ(-1, GetConfigInt(record, "B", -1));
    EXPECT_EQ(2, GetConfigInt(record, "N", 0));
}

} // namespace
