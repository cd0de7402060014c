/*
 * Checks the I/O address field: how it splits controller suffixes, compares and steps addresses,
 * parses typed input, and reads and writes its text and binary forms. The field holds a controller
 * slot, an address and a name, and asks the driver in that slot about anything that depends on the
 * address syntax. Most tests therefore call Open first, which builds a project with test drivers.
 * GetDriverSlot(1) reads the slot as stored, while GetDriverSlot() resolves it against the
 * project, and several tests rely on the difference.
 */
#include "docmodel/DFKeywordTypes.h"
#include "docmodel/DIOValue.h"
#include "docmodel/TextArchive.h"
#include "drivers/PLCDriver.h"
#include "platform/base/Archive.h"
#include "platform/base/File.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "tests/support/TestDriver.h"
#include "tests/support/TestProject.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Its own keyword sets its lines apart from those of the base field, whose keyword is "IO".
struct IOField : DIOValue {
    const char* GetKeyword() const override { return "IOLamp"; }
};

// An index of -1 writes the plain key; from 0 up it is meant for array fields, where index 2 turns
// "IOLamp" into "IOLamp_2".
std::string Lines(const DDataField& field, int index = -1)
{
    TextArchive ar;
    ar.OpenMemory();
    field.WriteText(ar, index);
    return ar.GetWrittenText();
}

// NextLine has to make the line current before ReadText looks at it. The answer is 1 when the
// field took the line and 0 when the line belongs to some other key.
int Offer(DDataField& field, const std::string& line, int index = -1)
{
    TextArchive ar;
    ar.OpenText(line + "\n");
    ar.NextLine();
    return field.ReadText(ar, index);
}

// The slot goes in first, as a suffix in the text would replace it.
DIOValue Value(const char* text, int slot = 1)
{
    DIOValue v;
    v.SetDriverSlot(slot);
    v.SetAddress(text);
    return v;
}

class IOValueTest : public ::testing::Test {
protected:
    // A project with the test driver in slots 1 and 2 (and 8 when asked).
    void Open(bool secondDriver = true, bool internalDriver = false)
    {
        // The flag is static and outlives a test, so it is written on each call and not just when
        // an internal driver is wanted. It is set before the project is made.
        ProjectTestTerminal::builtInDriver = internalDriver ? 1 : 0;
        project_ = env_.NewProject(secondDriver);
        // release() gives up the test's ownership of the driver as it goes to the project.
        if (internalDriver)
            project_->SetDriver(OpenTestDriver().release(), 1, 8);
    }

    TestProjectEnvironment env_;
    std::unique_ptr<DProject> project_;
};

TEST_F(IOValueTest, ControllerSuffixStorageAndDisplayForms)
{
    Open(true, true);
    struct Case {
        const char* text;
        const char* address;
        int slot;
        const char* storage;
        const char* display;
    };
    // The storage form leaves out controller 1, so "D100" and "D100@x" are stored alike. The
    // display form names the controller even for slot 1, except for an empty address, which shows
    // as nothing at all.
    const Case cases[] = {
        {"D100@2", "D100", 2, "D100@2", "Controller2: D100"},
        {"D100@8", "D100", 8, "D100@8", "Internal variables: D100"},
        {"D100", "D100", 1, "D100", "Controller1: D100"},
        {"D100@x", "D100", 1, "D100", "Controller1: D100"},   // any other character: controller 1
        {"D100@", "D100@", 1, "D100@", "Controller1: D100@"}, // nothing after "@": part of the address
        {"@2", "@2", 1, "@2", "Controller1: @2"},             // "@" at the start is no suffix
        {"", "", 1, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        DIOValue v;
        v.SetDriverSlot(1);
        v.SetAddress(c.text);
        EXPECT_EQ(c.address, std::string(v.GetText()));
        EXPECT_EQ(c.slot, v.GetDriverSlot());
        EXPECT_EQ(c.storage, std::string(v.FormatWithController(1)));
        EXPECT_EQ(c.display, std::string(v.FormatWithController(0)));
    }
}

TEST_F(IOValueTest, ControllerOneIsPlainWithoutASecondDriver)
{
    Open(false);
    DIOValue v = Value("D100");
    // With a single driver there is nothing to tell apart, so the display form drops the
    // "Controller1: " prefix.
    EXPECT_EQ("D100", std::string(v.FormatWithController(0)));
    // A stored slot whose driver is missing falls back to 1 for good.
    v.SetDriverSlot(2);
    // The order of these two calls matters: the first resolves slot 2 to 1 and also rewrites the
    // stored slot, and the second reads the stored value to prove it.
    EXPECT_EQ(1, v.GetDriverSlot());
    EXPECT_EQ(1, v.GetDriverSlot(1));
    EXPECT_EQ("D100", std::string(v.FormatWithController(1)));
}

TEST_F(IOValueTest, KeyLinesOfPlainAndArrayFields)
{
    Open();
    IOField f;
    f.SetAddress("D100@2");
    // The test driver names D100 "Speed".
    EXPECT_EQ("Speed", std::string(f.GetName()));
    // The address line carries the suffix and the name has a line of its own. For arrays the index
    // comes last in both keys, after "_Name" too.
    EXPECT_EQ("IOLamp=D100@2\nIOLamp_Name=Speed\n", Lines(f));
    EXPECT_EQ("IOLamp_2=D100@2\nIOLamp_Name_2=Speed\n", Lines(f, 2));

    IOField empty;
    // An empty field still writes both of its lines.
    EXPECT_EQ("IOLamp=\nIOLamp_Name=\n", Lines(empty));

    IOField back;
    // The address line comes before the name line because reading an address also looks up a name.
    // D100 brings "Speed", which the following line then replaces with "My speed".
    EXPECT_EQ(1, Offer(back, "IOLamp_2=D100@2", 2));
    EXPECT_EQ(1, Offer(back, "IOLamp_Name_2=My speed", 2));
    // Neither line is for this field: the first lacks the index 2, the second has the base field's
    // keyword.
    EXPECT_EQ(0, Offer(back, "IOLamp_Name=Other", 2));
    EXPECT_EQ(0, Offer(back, "IO=D5", 2));
    EXPECT_EQ("D100", std::string(back.GetText()));
    EXPECT_EQ(2, back.GetDriverSlot(1));
    EXPECT_EQ("My speed", std::string(back.GetName()));
}

TEST_F(IOValueTest, ReadingAddressLines)
{
    Open();
    IOField f;
    ASSERT_EQ(1, Offer(f, "IOLamp=D100@2"));
    EXPECT_EQ(2, f.GetDriverSlot(1));
    // Without a suffix the address belongs to controller 1.
    ASSERT_EQ(1, Offer(f, "IOLamp=M0"));
    EXPECT_EQ(1, f.GetDriverSlot(1));
    EXPECT_EQ("Start", std::string(f.GetName()));
    // An empty value is taken but changes nothing; an empty name line
    // clears the name.
    f.SetAddress("D100@2");
    ASSERT_EQ(1, Offer(f, "IOLamp="));
    EXPECT_EQ("D100", std::string(f.GetText()));
    EXPECT_EQ(2, f.GetDriverSlot(1));
    ASSERT_EQ(1, Offer(f, "IOLamp_Name="));
    EXPECT_EQ("", std::string(f.GetName()));
}

TEST_F(IOValueTest, FieldFollowingTheCurrentControllerIsWrittenWithIt)
{
    Open();
    project_->SetCurrentController(2);
    IOField f;
    // Slot 0 means that the field follows the project's current controller. The stored slot stays
    // 0 while the resolved one is 2.
    f.SetDriverSlot(0);
    f.SetAddress("D7");
    EXPECT_EQ(0, f.GetDriverSlot(1));
    EXPECT_EQ(2, f.GetDriverSlot());
    // The file gets the resolved controller, so a field read back is fixed to 2 and no longer
    // follows. D7 has no name in the driver, which leaves the name line empty.
    EXPECT_EQ("IOLamp=D7@2\nIOLamp_Name=\n", Lines(f));
    IOField back;
    Offer(back, "IOLamp=D7@2");
    EXPECT_EQ(2, back.GetDriverSlot(1));
    // A current controller without a driver counts as controller 1.
    project_->SetDriver(nullptr, 1, 2);
    EXPECT_EQ(1, f.GetDriverSlot());
}

TEST_F(IOValueTest, ComparisonOrder)
{
    Open();
    struct Case {
        const char* a;
        int slotA;
        const char* b;
        int slotB;
        int order;
    };
    // The controller decides first, then the driver's order, and the text only between two
    // addresses the driver does not know. D5 comes before D10 although "1" sorts before "5" as
    // text, and an empty address comes before D5.
    const Case cases[] = {
        {"D900", 1, "D1", 2, -1},                          // controller first, whatever the texts
        {"D1", 2, "D900", 1, 1},  {"D5", 1, "D10", 1, -1}, // the driver's order, not the text order
        {"D10", 1, "D10", 1, 0},  {"M0", 1, "D10", 1, 1},  {"D5", 1, "zz", 1, -1}, // valid before invalid
        {"zz", 1, "D5", 1, 1},    {"xyz", 1, "ABC", 1, 1}, // two invalid ones by text, ignoring case
        {"abc", 1, "ABC", 1, 0},  {"", 1, "", 1, 0},       // two empty addresses are equal
        {"", 1, "D5", 1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        DIOValue a = Value(c.a, c.slotA), b = Value(c.b, c.slotB);
        EXPECT_EQ(c.order, a.Compare(b));
        // The operators and IsEqual have to agree with Compare, or sorted lists and lookups would
        // contradict each other.
        EXPECT_EQ(c.order == 0, a == b);
        EXPECT_EQ(c.order < 0, a < b);
        EXPECT_EQ(c.order == 0 ? 1 : 0, a.IsEqual(b));
    }
}

TEST_F(IOValueTest, DistanceIsTheSameBothWays)
{
    Open();
    DIOValue low = Value("D10"), high = Value("D25");
    EXPECT_EQ(15, low.Distance(high));
    EXPECT_EQ(15, high.Distance(low));
    EXPECT_EQ(0, low.Distance(low));
    // A distance of 0 is ambiguous: it stands for the same address, for an empty one, and for
    // addresses without a common unit such as D10 and M3.
    EXPECT_EQ(0, DIOValue().Distance(high));
    EXPECT_EQ(0, low.Distance(Value("M3"))); // no common unit

    DIOValue next;
    // Offset puts its result in the argument and leaves the field alone: D10 plus 5 gives D15.
    // Increment moves the field itself on to D11 and also hands out the new address.
    low.Offset(next, 5);
    EXPECT_EQ("D15", std::string(next.GetText()));
    EXPECT_EQ("D10", std::string(low.GetText()));
    low.Increment(next);
    EXPECT_EQ("D11", std::string(low.GetText()));
    EXPECT_EQ("D11", std::string(next.GetText()));
}

TEST_F(IOValueTest, DatatypeRules)
{
    Open();
    using namespace IODatatype;
    // Field kinds: 0 base, 1 system, 2 analog property, 3 numeric table.
    struct Case {
        int kind;
        uint32_t type;
        int driverDownload;
        uint32_t terminalRefuses;
        int expected;
    };
    // A datatype passes when the field's own rule, the terminal and the driver all accept it. Each
    // refused row has one of them, or the limit for terminals without downloadable drivers, say
    // no.
    const Case cases[] = {
        {0, Signed32, 1, 0, 1},        {1, Signed32, 1, 0, 0}, // the system field takes only 16-bit and BCD 16-bit
        {1, Signed16, 1, 0, 1},        {1, Bcd16, 1, 0, 1},
        {0, String, 1, 0, 0}, // refused by the base rule although both accept it
        {2, String, 1, 0, 1}, // but taken by the analog property's field
        {3, Signed32, 1, 0, 0},        {3, Unsigned16, 1, 0, 1},
        {3, Bcd16, 1, 0, 1},           {0, Bcd16, 0, 0, 0}, // above 256 without downloadable drivers
        {0, FloatExp, 0, 0, 1},                             // 256 itself is fine
        {0, Signed32, 1, Signed32, 0},                      // the terminal refuses
        {0, Bcd32, 1, 0, 0},                                // the driver refuses
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " type " << c.type);
        // The settings are static members of the test terminal and change from row to row, so a
        // new terminal is installed after they are set.
        ProjectTestTerminal::driverDownload = c.driverDownload;
        ProjectTestTerminal::refusedDatatypes = c.terminalRefuses;
        project_->SetTerminal(new ProjectTestTerminal, 1);
        std::unique_ptr<DIOValue> f;
        switch (c.kind) {
        case 0:
            f = std::make_unique<DIOValue>();
            break;
        case 1:
            f = std::make_unique<DIOValueSystem>();
            break;
        case 2:
            f = std::make_unique<DIOValueAnaProp>();
            break;
        default:
            f = std::make_unique<DIOValueNumTable>();
            break;
        }
        // The driver of slot 1 takes part in the answer, so the field needs its slot and an
        // address before it is asked.
        f->SetDriverSlot(1);
        f->SetAddress("D100");
        EXPECT_EQ(c.expected, f->IsDatatypeSupported(c.type));
    }
}

TEST_F(IOValueTest, ValidationGoesThroughTheSlotDriver)
{
    Open();
    IOField f;
    f.SetDriverSlot(1);
    // The empty text counts as valid, and a suffix is accepted along with the address. Q5 and
    // D12345 are well formed to the eye but refused by the driver.
    EXPECT_EQ(1, f.IsValidText("D100"));
    EXPECT_EQ(1, f.IsValidText("D100@2"));
    EXPECT_EQ(1, f.IsValidText(""));
    EXPECT_EQ(0, f.IsValidText("Q5"));
    EXPECT_EQ(0, f.IsValidText("D12345"));
    // SetAddress stores even an address the driver refuses; the fault shows when IsValid is asked.
    f.SetAddress("X1");
    EXPECT_EQ(0, f.IsValid());
}

TEST_F(IOValueTest, ParsingEnteredTexts)
{
    Open();
    {
        // A known name gives its address.
        DIOValue f;
        f.SetDriverSlot(1);
        // All four arguments can be written to. On success the entered name "Speed" is replaced by
        // its address D100, and a type of 0 on entry lets the driver's answer, Signed16, come
        // back.
        CString text = "Speed", name;
        int16_t index = 0;
        uint32_t type = 0;
        EXPECT_EQ(1, f.ParseInput(text, index, type, name));
        EXPECT_EQ("D100", std::string(f.GetText()));
        EXPECT_EQ("D100", std::string(text));
        EXPECT_EQ("Speed", std::string(name));
        EXPECT_EQ(IODatatype::Signed16, type);
    }
    {
        // An address with a type prefix and suffix; the name is looked up.
        DIOValue f;
        // No slot is set here: it comes from the suffix. The caller's text loses both prefix and
        // suffix, while the field keeps "L+D100", since the prefix is what carries the Unsigned32
        // type.
        CString text = "L+D100@2", name;
        int16_t index = 0;
        uint32_t type = 0;
        EXPECT_EQ(1, f.ParseInput(text, index, type, name));
        EXPECT_EQ(2, f.GetDriverSlot(1));
        EXPECT_EQ("L+D100", std::string(f.GetText()));
        EXPECT_EQ("D100", std::string(text));
        EXPECT_EQ(IODatatype::Unsigned32, type);
        EXPECT_EQ("Speed", std::string(name));
        EXPECT_EQ("Speed", std::string(f.GetName()));
    }
    {
        // A given datatype wins over the split one.
        DIOValue f;
        f.SetDriverSlot(1);
        CString text = "D100", name;
        int16_t index = 0;
        // A type other than 0 on entry is a demand. The address is rebuilt for it, so D100 becomes
        // LD100 where the plain address would have meant Signed16.
        uint32_t type = IODatatype::Signed32;
        EXPECT_EQ(1, f.ParseInput(text, index, type, name));
        EXPECT_EQ("LD100", std::string(f.GetText()));
        EXPECT_EQ(IODatatype::Signed32, f.GetDatatype());
        EXPECT_TRUE(f.IsAnalog());
        EXPECT_FALSE(f.IsDigital());
    }
    {
        // Text the driver cannot split: nothing changes.
        DIOValue f = Value("M1");
        CString text = "garbage", name;
        int16_t index = 0;
        uint32_t type = 0;
        EXPECT_EQ(0, f.ParseInput(text, index, type, name));
        EXPECT_EQ("M1", std::string(f.GetText()));
        EXPECT_EQ("Stop", std::string(f.GetName()));
    }
}

TEST_F(IOValueTest, DatatypeOfTheAddress)
{
    Open();
    DIOValue f = Value("D100");
    EXPECT_TRUE(f.HasWordDatatype());
    // The answer is the datatype now in force, or 0 on failure. The type is part of the address
    // text, so D100 turns into L+D100 and is no longer a word.
    EXPECT_EQ(IODatatype::Unsigned32, f.SetDatatype(IODatatype::Unsigned32));
    EXPECT_EQ("L+D100", std::string(f.GetText()));
    EXPECT_FALSE(f.HasWordDatatype());
    // A datatype the driver cannot build keeps the address.
    EXPECT_EQ(0u, f.SetDatatype(IODatatype::Bcd32));
    EXPECT_EQ("L+D100", std::string(f.GetText()));
}

TEST_F(IOValueTest, DescriptionCopyAndBinaryForm)
{
    Open();
    DIOValue f = Value("D100@2");
    CString d;
    f.GetDescription(d);
    // The description starts with a space so that it can be appended to other text. An empty
    // address gives an empty string, not empty brackets.
    EXPECT_EQ(" (I/O: Controller2: D100, Speed)", std::string(d));
    DIOValue().GetDescription(d);
    EXPECT_EQ("", std::string(d));

    DIOValue copy;
    copy.CopyFrom(f);
    EXPECT_EQ(2, copy.GetDriverSlot(1));
    EXPECT_TRUE(copy.IsEqual(f));

    // The stored slot travels raw, 0 included.
    DIOValue follows;
    follows.SetDriverSlot(0);
    follows.SetAddress("M1");
    follows.SetName("Custom");
    CMemFile mem;
    {
        CArchive ar(&mem, CArchive::store);
        follows.Serialize(ar);
        f.Serialize(ar);
    }
    mem.SeekToBegin();
    CArchive ar(&mem, CArchive::load);
    DIOValue a, b;
    // The fields are loaded in the order they were stored, "follows" first.
    a.Serialize(ar);
    b.Serialize(ar);
    EXPECT_EQ("M1", std::string(a.GetText()));
    EXPECT_EQ("Custom", std::string(a.GetName()));
    EXPECT_EQ(0, a.GetDriverSlot(1));
    EXPECT_EQ(2, b.GetDriverSlot(1));
}

TEST(IOValueWithoutProject, AnswersWithoutADriver)
{
    // Splitting off the suffix needs no driver, so address, slot and storage form still work.
    // Whatever has to ask a driver answers 0, which for Distance looks the same as equal
    // addresses.
    DIOValue f;
    f.SetAddress("D100@2");
    EXPECT_EQ("D100", std::string(f.GetText()));
    EXPECT_EQ(2, f.GetDriverSlot(1));
    EXPECT_EQ("D100@2", std::string(f.FormatWithController(1)));
    EXPECT_EQ(0, f.IsValidText("D1"));
    EXPECT_EQ(0, f.IsDatatypeSupported(IODatatype::Signed16));
    EXPECT_EQ(0, f.Distance(Value("D5")));
    EXPECT_EQ(0, f.ConvertAddress());
}

TEST(IOValueKinds, VariantsAreIOFields)
{
    struct Case {
        std::unique_ptr<DIOValue> f;
        const char* key;
        int kind;
    };
    // Each variant has a kind number of its own and also answers to the general I/O kind, so code
    // that looks for I/O fields finds all of them.
    Case cases[] = {
        {std::make_unique<DIOValue>(), "IO", 12},           {std::make_unique<DFIODisplay>(), "IODisplay", 27},
        {std::make_unique<DFIOPrinter>(), "IOPrinter", 28}, {std::make_unique<DFIOActive>(), "IOActive", 26},
        {std::make_unique<DFIOUnAck>(), "IOUnAck", 29},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(c.key, c.f->GetKeyword());
        EXPECT_TRUE(c.f->IsKind(c.kind));
        EXPECT_TRUE(c.f->IsKind(FieldKind::IOValue));
    }
}

} // namespace
