// The object base's walks over address fields: conversion, cross reference,
// the verification finding for an unconnected object, and the printed lines.
#include "docmodel/CPrintFormatter.h"
#include "docmodel/CVerifyPoint.h"
#include "docmodel/DBase.h"
#include "docmodel/DIOValue.h"
#include "docmodel/ErrorRecord.h"
#include "docmodel/IORefRange.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "tests/support/TestProject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

class DLamp : public DBase {
    DECLARE_DYNAMIC(DLamp)
    DECLARE_FIELD_LEVEL(DLamp, DBase)
public:
    struct IOLampField : DIOValue {
        const char* GetKeyword() const override { return "IOLamp"; }
    };
    struct IOAckField : DIOValue {
        const char* GetKeyword() const override { return "IOAck"; }
        int ShowsDatatype() const override { return 1; }
    };
    struct NameField : DString {
        const char* GetKeyword() const override { return "Name"; }
    };
    int GetTypeId() const override { return 6; }

    NameField m_Name;
    IOLampField m_IOLamp;
    IOAckField m_IOAck;
};

IMPLEMENT_DYNAMIC(DLamp, DBase)
IMPLEMENT_FIELD_LEVEL(DLamp, DBase)

int DLamp::EnumFields(DBase* object, int index, FieldRef& ref)
{
    auto* o = static_cast<DLamp*>(object);
    return PickField(ref, index, {&o->m_Name, &o->m_IOLamp, &o->m_IOAck});
}

// Records the text lines a print-out draws; every character is 10 units wide.
struct IOFieldWalkRecorder : CPrintFormatter {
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
    IOFieldWalkRecorder() : CPrintFormatter(Geometry(), 0, 100, 100) { SetCountingPages(0); }
    void DrawTextAt(Font, int, int, const char* text) override { drawn.push_back(text); }
    int GetTextExtent(Font, const char*, int length) const override { return 10 * length; }
    std::vector<std::string> drawn;
};

class IOFieldWalkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        project_ = env_.NewProject();
        lamp_.m_IOLamp.SetDriverSlot(1);
        lamp_.m_IOLamp.SetAddress("D100");
        lamp_.m_IOAck.SetDriverSlot(1);
        lamp_.m_IOAck.SetAddress("D7");
    }

    TestProjectEnvironment env_;
    std::unique_ptr<DProject> project_;
    DLamp lamp_;
};

TEST_F(IOFieldWalkTest, EveryAddressFieldGoesIntoTheCrossReference)
{
    IORefRange range;
    EXPECT_EQ(1, lamp_.AddIOReferences(&range));
    EXPECT_EQ(2, range.GetReferenceCount());
    std::vector<std::string> addresses;
    for (IORefEntry* e = range.GetFirstEntry(); e; e = range.GetNextEntry())
        addresses.push_back(std::string(e->FormatWithController(1)));
    EXPECT_EQ((std::vector<std::string>{"D7", "D100"}), addresses);
}

TEST_F(IOFieldWalkTest, AddressesConvertThroughTheConversionDriver)
{
    // Without a driver whose notation the addresses are in, nothing converts.
    EXPECT_EQ(0, lamp_.ValidateIOFields());

    PLCDriver* previous = SetConversionDriver(GetDriver(1));
    EXPECT_EQ(1, lamp_.ValidateIOFields());
    EXPECT_EQ(CString("D100"), lamp_.m_IOLamp.GetAddress());
    // The first address the drivers refuse ends the walk.
    lamp_.m_IOLamp.SetAddress("Q1");
    EXPECT_EQ(0, lamp_.ValidateIOFields());
    SetConversionDriver(previous);
}

TEST_F(IOFieldWalkTest, AnUnconnectedObjectIsAFindingOnlyDuringAVerification)
{
    DLamp empty;
    EXPECT_EQ(1, empty.VerifyIOSet(empty.m_IOLamp)); // no run going on

    SetVerifying(1, 0);
    EXPECT_EQ(1, lamp_.VerifyIOSet(lamp_.m_IOLamp));
    EXPECT_EQ(0, empty.VerifyIOSet(empty.m_IOLamp));
    EXPECT_EQ(kErrNoIO, GetErrorCode());
    ASSERT_EQ(1, GetTestPointCount(GetTestList()));
    CString text;
    DBase* object = nullptr;
    GetTestPoint(GetTestList(), 0, text, object);
    EXPECT_EQ(&empty, object);
    EXPECT_EQ(empty.GetTypeName() + " - The object is not connected to an IO", text);
    SetVerifying(0, 0);
}

TEST_F(IOFieldWalkTest, PrintedAddressLines)
{
    IOFieldWalkRecorder f;
    // Address, (no index register), the name label, a tab and the I/O name.
    EXPECT_EQ(1, lamp_.PrintIOField(&f, "Lamp", lamp_.m_IOLamp, "Name:"));
    ASSERT_EQ(1u, f.drawn.size());
    EXPECT_EQ("\tLamp\tD100  Name:\tSpeed ", f.drawn[0]);

    // An empty address prints nothing and keeps printing.
    DLamp empty;
    EXPECT_EQ(1, empty.PrintIOField(&f, "Lamp", empty.m_IOLamp, "Name:"));
    EXPECT_EQ(1u, f.drawn.size());
    EXPECT_EQ(CString(), DBase::FormatIOPrintText(&f, empty.m_IOLamp, "Name:", 0));

    // With a width the name is cut until it fits in width - 10 units.
    EXPECT_EQ(CString("D100  Name:\tSpe "), DBase::FormatIOPrintText(&f, lamp_.m_IOLamp, "Name:", 40));
    EXPECT_EQ(CString("D100  Name:\t "), DBase::FormatIOPrintText(&f, lamp_.m_IOLamp, "Name:", 5));

    // The generic field print-out describes address fields.
    IOFieldWalkRecorder g;
    lamp_.m_Name.SetText("L1");
    EXPECT_EQ(1, lamp_.PrintFields(&g));
    CString description;
    lamp_.m_IOLamp.GetDescription(description);
    ASSERT_FALSE(description.IsEmpty());
    EXPECT_NE(g.drawn.end(), std::find(g.drawn.begin(), g.drawn.end(), "\tIOLamp\t: " + std::string(description)));
    EXPECT_NE(g.drawn.end(), std::find(g.drawn.begin(), g.drawn.end(), "\tName\t: L1"));
}

} // namespace
