// The plain data of the project's lists: alarm import projects, I/O name
// entries with their indexes, and text strips.

#include "docmodel/CVerifyPoint.h"
#include "docmodel/ObjectTypeTable.h"
#include "docmodel/TextArchive.h"
#include "drivers/DIONaming.h"
#include "project/DAlarmImportProject.h"
#include "project/DTextLibrary.h"
#include "project/DTextStrip.h"
#include "tests/support/DocumentText.h"
#include "tests/support/LinePrinter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Checks simple project objects by comparing the exact text they write with literals, reading that
// text back and testing equality. The text checks share two helpers: one strips the common base
// lines from an object's output, the other puts a section header before such lines and loads a new
// object from them. Other tests fill containers or key indexes with entries and check order,
// replacement and lookup. The difference report is a global switch, so one test turns it on
// through a scoped guard.
std::string plainListS(const CString& text) { return std::string(text.c_str()); }

// The key lines after the DBase ones.
std::string ownFields(DBase& object)
{
    const std::string written = WrittenFields(object);
    // The 11 is the length of "ObjectId=0\n", so the result starts at the first line after it. The
    // object must therefore still have id 0.
    return written.substr(written.find("ObjectId=0\n") + 11);
}

template <class T>
std::unique_ptr<T> plainListReadBack(const std::string& keyword, const std::string& lines)
{
    TextArchive ar;
    ar.OpenText("[" + keyword + "]\n" + lines);
    // Two steps are needed to get past the bracketed keyword line, so that ReadText starts on the
    // first key line.
    ar.NextLine();
    ar.NextLine();
    auto object = std::make_unique<T>();
    object->ReadText(ar);
    return object;
}

struct DiffReport {
    DiffReport() { SetVerifyDiffReport(1); }
    // Switching off in the destructor also covers a failed ASSERT that leaves the scope early. It
    // sets 0 rather than the earlier state, so guards must not be nested.
    ~DiffReport() { SetVerifyDiffReport(0); }
};

} // namespace

TEST(PlainListTest, TheFactoriesMakeTheListKinds)
{
    for (int kind : {11, 12, 17, 25, 110, 113, 134, 135, 144, 145}) {
        std::unique_ptr<DBase> made = CreateObjectByTypeId(kind);
        ASSERT_NE(made, nullptr) << kind;
        EXPECT_EQ(made->GetTypeId(), kind);
        // CreateSameType returns a raw pointer that the caller must delete, hence the immediate
        // unique_ptr.
        std::unique_ptr<DBase> same(made->CreateSameType());
        EXPECT_EQ(same->GetTypeId(), kind);
    }
}

// ===== alarm import projects

TEST(PlainListTest, AnAlarmImportProjectIsPlainData)
{
    DAlarmImportProject entry;
    EXPECT_EQ(ownFields(entry), "ProjectName=\nAutoImport=FALSE\nStationNo=-2\nTSNPServer=0\n");
    EXPECT_TRUE(entry.IsSupportedByTerminal());
    entry.m_ProjectName.SetText("Line3");
    // The value lies outside the 16-bit range, so narrowing on the way to text or back would show
    // up.
    entry.m_StationNo.SetValue(-100000);
    auto read = plainListReadBack<DAlarmImportProject>("AlarmImportProject", ownFields(entry));
    EXPECT_EQ(read->m_StationNo.GetValue(), -100000);
    EXPECT_TRUE(read->IsEqual(&entry));
    EXPECT_EQ(plainListS(entry.GetTypeName()), "Alarm import projectLine3");
}

TEST(PlainListTest, AlarmImportListsCopyAndCompareInOrder)
{
    DAlarmImportProjectContainer a, b;
    DAlarmImportProject one, two;
    one.m_ProjectName.SetText("One");
    two.m_ProjectName.SetText("Two");
    a.AddTail(new DAlarmImportProject(one));
    a.AddTail(new DAlarmImportProject(two));
    b.AddTail(new DAlarmImportProject(two));
    b.AddTail(new DAlarmImportProject(one));
    EXPECT_FALSE(a.IsEqual(&b));
    // The extra entry makes b longer than a. CopyFrom must replace the contents: 3 entries become
    // 2, whereas appending would give 5.
    b.AddTail(new DAlarmImportProject);
    b.CopyFrom(&a);
    ASSERT_EQ(b.GetCount(), 2);
    EXPECT_TRUE(a.IsEqual(&b));
    EXPECT_TRUE(a.AcceptsType(134));
    EXPECT_FALSE(a.AcceptsType(113));
}

// ===== I/O names

TEST(PlainListTest, AnIONameWritesItsSevenFieldsAndKeepsItsSlotOnCopy)
{
    DIONaming entry(2);
    EXPECT_EQ(ownFields(entry), "IONamingAddress=\nIONamingName=\nIONamingComment=\nMXChangeName=\nDatatype=0\n"
                                "TagID=0\nIndex=0\n");
    entry.SetAddressText("D100");
    entry.SetNameText("Speed");
    entry.SetDatatype(0x10);
    DIONaming copy(entry);
    EXPECT_EQ(copy.GetDriverSlot(), 2);
    DIONaming other(8);
    other.CopyFrom(&entry);
    // The copy constructor takes over the slot (2), but CopyFrom leaves the target's own slot (8).
    // IsEqual ignores the slot, so the two still compare equal below.
    EXPECT_EQ(other.GetDriverSlot(), 8);
    EXPECT_EQ(plainListS(other.GetNameText()), "Speed");
    EXPECT_TRUE(other.IsEqual(&entry));
    std::unique_ptr<DBase> fresh(entry.CreateSameType());
    EXPECT_EQ(static_cast<DIONaming*>(fresh.get())->GetDriverSlot(), 1);
    // No datatype, no text (and no driver is asked).
    entry.SetDatatype(0);
    EXPECT_EQ(plainListS(entry.GetDatatypeText()), "");
}

TEST(PlainListTest, APrintedIONameEndsWithItsComment)
{
    DIONaming entry;
    entry.SetAddressText("M0");
    entry.SetNameText("Start");
    LinePrinter printer;
    ASSERT_TRUE(entry.PrintContents(&printer, nullptr, nullptr));
    ASSERT_EQ(printer.lines.size(), 1u);
    // Name comes before address, and the empty comment still leaves its tab at the end.
    EXPECT_EQ(printer.lines[0], "Start\tM0\t");
}

TEST(PlainListTest, TheIndexesFindTheLatestEntryOfAKey)
{
    // Each index gets one duplicate key from a different pair: first and second share the name,
    // first and third the address.
    DIONaming first, second, third;
    first.SetNameText("Pump");
    first.SetAddressText("M1");
    second.SetNameText("Pump");
    second.SetAddressText("M2");
    third.SetNameText("Fan");
    third.SetAddressText("M1");
    DIONamingIndexName names;
    DIONamingIndexIO addresses;
    for (DIONaming* e : {&first, &second, &third}) {
        names.Add(e);
        addresses.Add(e);
    }
    DIONaming probe;
    probe.SetNameText("Pump");
    // The probe only carries the key. Its address is still empty here, so the name alone decides
    // the match.
    EXPECT_EQ(names.Find(&probe), &second);
    probe.SetAddressText("M1");
    EXPECT_EQ(addresses.Find(&probe), &third);
    probe.SetNameText("pump");
    EXPECT_EQ(names.Find(&probe), nullptr);
    // Removing the newer entry finds the older one again; removing the
    // older one leaves the newer one under the key.
    probe.SetNameText("Pump");
    EXPECT_TRUE(names.Remove(&second));
    EXPECT_EQ(names.Find(&probe), &first);
    names.Add(&second);
    // Removal goes by the entry itself, not by its key: second has the same name and stays, and
    // removing first again reports false.
    EXPECT_TRUE(names.Remove(&first));
    EXPECT_FALSE(names.Remove(&first));
    EXPECT_EQ(names.Find(&probe), &second);
    EXPECT_TRUE(names.Remove(&second));
    EXPECT_EQ(names.Find(&probe), nullptr);
    // Four additions less three successful removals leave one entry, "Fan".
    EXPECT_EQ(names.GetCount(), 1);
}

// ===== text strips

TEST(PlainListTest, ATextStripWritesItsDefaultsAndLineBreaks)
{
    DTextStrip strip;
    EXPECT_EQ(ownFields(strip), "No=0\nAdjust=Left\nTextLOGFONT=8,-11,0,0,0,0,0,0,0,0,4,0,0,0,Arial\nColorText=0,0,0\n"
                                "ColorBg=255,255,255\nText=\nVertAdjust=Top\n");
    EXPECT_TRUE(strip.IsEmpty());
    DTextStrip numbered(12);
    numbered.m_Text.SetText("Start\nStop");
    const std::string written = ownFields(numbered);
    EXPECT_TRUE(Contains(written, "No=12\n"));
    // The line break is written as a backslash and an n, which keeps the text on a single key
    // line; reading turns it back.
    EXPECT_TRUE(Contains(written, "Text=Start\\nStop\n"));
    auto read = plainListReadBack<DTextStrip>("TextStrip", written);
    EXPECT_EQ(plainListS(read->m_Text.GetString()), "Start\nStop");
    EXPECT_TRUE(read->IsEqual(&numbered));
}

TEST(PlainListTest, AStripOnAnotherBackgroundIsNotEmpty)
{
    DTextStrip strip;
    // No text is set, so the changed background alone makes the strip count as filled.
    strip.m_ColorBg.SetText("255,255,0");
    EXPECT_FALSE(strip.IsEmpty());
    strip.Reset();
    EXPECT_TRUE(strip.IsEmpty());
    strip.m_Text.SetText("F1");
    EXPECT_FALSE(strip.IsEmpty());
}

TEST(PlainListTest, StripsCompareNoFieldWhileTheDifferenceReportIsOn)
{
    DTextStrip a, b;
    b.m_TextLOGFONT.SetText("10,-13,0,0,0,0,0,0,0,0,4,0,0,0,Courier");
    EXPECT_FALSE(a.IsEqual(&b));
    StartVerifyList();
    {
        DiffReport on;
        // The fonts still differ, yet the answer is now equal and no verify point is recorded.
        EXPECT_TRUE(a.IsEqual(&b));
    }
    // The count has to be read before EndVerifyList closes the list.
    EXPECT_EQ(GetVerifyPointCount(GetVerifyList()), 0);
    EndVerifyList();
}

TEST(PlainListTest, ALibraryTextNamesItsNumber)
{
    DTextLibraryText text;
    text.SetIndex(12);
    EXPECT_EQ(plainListS(text.GetTypeName()), "Message library text12");
}
