/*
 * Exercises a cross-reference table that maps I/O addresses to the objects, and the fields of
 * those objects, that use them. AddReference files an address, an object and a field; the tests
 * then read the table back through its entry walk, its object walk, its lookups and its printed
 * section. Both walks keep their position inside the range, so one walk has to end before the next
 * of its kind starts. The fixture supplies a project with drivers, because the order and the names
 * of addresses come from them.
 */
#include "docmodel/IORefRange.h"
#include "docmodel/CPageData.h"
#include "docmodel/CPrintFormatter.h"
#include "docmodel/DBase.h"
#include "project/DProject.h"
#include "tests/support/TestProject.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The slot is set before the text because a suffix in the text replaces it: "D5" stays on
// controller 1, "D5@2" ends on controller 2.
DIOValue Addr(const char* text)
{
    DIOValue v;
    v.SetDriverSlot(1);
    v.SetAddress(text);
    return v;
}

// Uses the range's own entry cursor, so a call restarts any GetFirstEntry/GetNextEntry walk in
// progress. The texts are in storage form, where controller 1 has no suffix and controller 2 shows
// as "@2".
std::vector<std::string> Storage(IORefRange& range)
{
    std::vector<std::string> out;
    for (IORefEntry* e = range.GetFirstEntry(); e; e = range.GetNextEntry())
        out.push_back(std::string(e->FormatWithController(1)));
    return out;
}

// Records the text lines a print-out draws.
struct IORefRangeRecorder : CPrintFormatter {
    static CPrintGeometry Geometry()
    {
        CPrintGeometry g;
        g.drawRect = {0, 0, 1000, 3000};
        g.bodyLineHeight = 10;
        g.boldLineHeight = 10;
        g.headingLineHeight = 15;
        g.titleLineHeight = 30;
        g.averageCharWidth = 10;
        return g;
    }
    IORefRangeRecorder() : CPrintFormatter(Geometry(), 0, 100, 100) { SetCountingPages(0); }
    void DrawTextAt(Font, int, int, const char* text) override { drawn.push_back(text); }
    std::vector<std::string> drawn;
};

class IORefRangeTest : public ::testing::Test {
protected:
    void SetUp() override { project_ = env_.NewProject(true); }

    // Members are destroyed in reverse order, so the project goes before the environment that made
    // it.
    TestProjectEnvironment env_;
    std::unique_ptr<DProject> project_;
    DBase lamp_, key_;
    DIOValue a_, b_;
};

TEST_F(IORefRangeTest, EntriesAreSortedInDriverOrderAndUnique)
{
    IORefRange range;
    // The second "D30" and the empty address are accepted with 1 but add no entry, so eight calls
    // leave six entries.
    for (const char* text : {"D30", "D5@2", "M1", "D5", "D100", "D30", "", "D9"})
        EXPECT_EQ(1, range.AddReference(Addr(text), &lamp_, &a_));
    // Numbers compare as numbers, so D9 comes before D30 and D100; the whole of controller 1, M1
    // included, precedes D5@2.
    EXPECT_EQ((std::vector<std::string>{"D5", "D9", "D30", "D100", "M1", "D5@2"}), Storage(range));
    ASSERT_NE(nullptr, range.FindEntry(Addr("D100")));
    EXPECT_NE(nullptr, range.FindEntryByText("D5@2"));
    EXPECT_EQ(nullptr, range.FindEntryByText("D6"));
    DIOValue third;
    // Positions count from 0: 2 is the third entry, D30, and 6 is one past the last of the six.
    EXPECT_EQ(1, range.GetAddress(2, third));
    EXPECT_EQ("D30", std::string(third.GetText()));
    EXPECT_EQ(0, range.GetAddress(6, third));

    // Unsorted, entries keep the order they came in.
    IORefRange plain;
    plain.SetSorted(0);
    for (const char* text : {"D30", "D5", "D30"})
        plain.AddReference(Addr(text), &lamp_, &a_);
    EXPECT_EQ((std::vector<std::string>{"D30", "D5"}), Storage(plain));
}

TEST_F(IORefRangeTest, ObjectsAndFieldsAreCountedOnce)
{
    IORefRange range;
    range.AddReference(Addr("D10"), &lamp_, &a_);
    range.AddReference(Addr("D10"), &lamp_, &a_);
    IORefEntry* entry = range.FindEntry(Addr("D10"));
    ASSERT_NE(nullptr, entry);
    EXPECT_EQ(1, range.GetEntryCount());
    EXPECT_EQ(1, entry->GetObjectCount());
    EXPECT_EQ(1, range.GetReferenceCount());

    // A second field of the same object raises the reference count but not the object count:
    // references count object and field pairs per address.
    range.AddReference(Addr("D10"), &lamp_, &b_);
    EXPECT_EQ(1, entry->GetObjectCount());
    EXPECT_EQ(2, entry->FindObject(&lamp_)->GetFieldCount());
    EXPECT_EQ(2, range.GetReferenceCount());

    range.AddReference(Addr("D10"), &key_, &a_);
    range.AddReference(Addr("M0"), &key_, &b_);
    // The walk over all objects: address by address, in the order added.
    std::vector<DBase*> walked;
    for (IORefObject* o = range.GetFirst(); o; o = range.GetNext())
        walked.push_back(o->GetObject());
    EXPECT_EQ((std::vector<DBase*>{&lamp_, &key_, &key_}), walked);

    // Removing an object drops the addresses only it used.
    range.RemoveObject(&key_);
    EXPECT_EQ(nullptr, range.FindEntry(Addr("M0")));
    ASSERT_NE(nullptr, range.FindEntry(Addr("D10")));
    EXPECT_EQ(1, range.FindEntry(Addr("D10"))->GetObjectCount());
    range.RemoveObject(&lamp_);
    EXPECT_EQ(nullptr, range.FindEntry(Addr("D10")));
    EXPECT_EQ(nullptr, range.GetFirst());
    EXPECT_EQ(nullptr, range.GetFirstEntry());

    // Addresses only.
    IORefRange addresses;
    addresses.SetCollectObjects(0);
    addresses.AddReference(Addr("D1"), &lamp_, &a_);
    EXPECT_EQ(1, addresses.GetEntryCount());
    EXPECT_EQ(0, addresses.GetReferenceCount());
}

TEST_F(IORefRangeTest, BoundsLimitTheRecordedAddresses)
{
    struct Case {
        const char* lower;
        const char* upper;
        std::vector<std::string> kept;
    };
    // Both bounds are inclusive and an empty one leaves its side open. M0 sorts after the D
    // addresses, so an open upper end lets it in.
    const Case cases[] = {
        {"D10", "D20", {"D10", "D15", "D20"}},
        {"", "D15", {"D5", "D10", "D15"}},
        {"D15", "", {"D15", "D20", "D25", "M0"}},
        {"", "", {"D5", "D10", "D15", "D20", "D25", "M0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.lower) + ".." + c.upper);
        IORefRange range;
        ASSERT_EQ(1, range.SetRange(Addr(c.lower), Addr(c.upper)));
        // An address outside the bounds is skipped without an error, hence 1 for all six.
        for (const char* text : {"D25", "D5", "D10", "M0", "D20", "D15"})
            EXPECT_EQ(1, range.AddReference(Addr(text), &lamp_, &a_));
        EXPECT_EQ(c.kept, Storage(range));
    }

    IORefRange range;
    ASSERT_EQ(1, range.SetRange(Addr("D10"), Addr("D20")));
    // A lower bound above the upper one is refused and the earlier bounds stay in force.
    EXPECT_EQ(0, range.SetRange(Addr("D30"), Addr("D20")));
    EXPECT_EQ("D10", std::string(range.GetLower().GetText()));
    EXPECT_EQ("D20", std::string(range.GetUpper().GetText()));
}

TEST_F(IORefRangeTest, PrintedSection)
{
    IORefRange empty;
    IORefRangeRecorder f;
    CPageData page;
    EXPECT_EQ(1, empty.PrintSection(&f, &page, nullptr));
    EXPECT_TRUE(f.drawn.empty());

    IORefRange range;
    // The addresses are added in reverse of the printed order, which shows that the section
    // follows the sorted entries. Under D7 each of its two objects gets a line, in the order
    // added.
    range.AddReference(Addr("D100@2"), &lamp_, &a_);
    range.AddReference(Addr("D7"), &key_, &b_);
    range.AddReference(Addr("D7"), &lamp_, &a_);
    IORefRangeRecorder g;
    CPageData node;
    EXPECT_EQ(3, range.GetReferenceCount());
    EXPECT_EQ(1, range.PrintSection(&g, &node, nullptr));
    CString type;
    lamp_.GetTypeName(type);
    std::vector<std::string> expected = {"I/O cross reference",    "Controller1: D7",         "\t" + std::string(type),
                                         "\t" + std::string(type), "Controller2: D100 Speed", "\t" + std::string(type)};
    EXPECT_EQ(expected, g.drawn);
}

} // namespace
