// Function keys, macros and LEDs: the lists' invariants, checks, messages,
// print-outs, the project file and the earlier text format.

#include "docmodel/CPageData.h"
#include "docmodel/CVerifyPoint.h"
#include "docmodel/ErrorRecord.h"
#include "docmodel/TextArchive.h"
#include "docmodel/TextLineStream.h"
#include "encoders/TOKey.h"
#include "encoders/TOLED.h"
#include "encoders/TOMacro.h"
#include "platform/base/CLocale.h"
#include "project/DBlock.h"
#include "project/DBlockContainer.h"
#include "project/DKeyContainer.h"
#include "project/DLED.h"
#include "project/DMacro.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/DTextBlock.h"
#include "terminals/EncoderFactory.h"
#include "terminals/K700BranchModels.h"
#include "terminals/TerminalRegistry.h"
#include "tests/support/DocumentText.h"
#include "tests/support/LinePrinter.h"
#include "tests/support/RecordingTransferMessage.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TestProject.h"
#include "tests/support/TextObjectProject.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <stdlib.h>

namespace fs = std::filesystem;

namespace {

std::string FunctionKeyStr(const CString& s) { return std::string(s.c_str()); }

// The key record of the tests: number, then the address of an I/O key or
// the action's keyword.
struct TestKeyEncoder : TOKey {
    using TOKey::TOKey;
    // Declares these fields as present on the terminal, so keys that use them can pass the checks
    // of the base class.
    int HasIOEventType() override { return 1; }
    int HasEventValue() override { return 1; }
    int HasValue() override { return 1; }
    int HasBlockNo() override { return 1; }
    // Validation gives 0 for a good value and an error code otherwise, the reverse of Write and
    // Read, where 0 means failure.
    int ValidateType(int type) override { return type >= 1 && type <= 38 ? 0 : kErrEntryNotValid; }
    int ValidateIOEventType(int type) override { return type >= 1 && type <= 8 ? 0 : kErrEntryNotValid; }
    // Notes the key's number before writing, so a test can see which records went out and in what
    // order. An I/O key writes its address, such as M3; another key writes the keyword of its
    // action. An empty key gives its number and an empty text.
    int Write(TransferMessage* m, DBase* o) override
    {
        auto* key = static_cast<DKey*>(o);
        written.push_back(key->GetNo());
        const CString text =
            key->m_Type.GetValue() == KeyAction::IO ? key->m_IO.GetText() : key->m_Type.GetKeywordOfValue();
        return m->WriteUInt(uint32_t(key->GetNo())) && m->WriteString(text);
    }
    // Both parts are read before the key is touched, so a message that ends too early leaves it
    // unchanged.
    int Read(TransferMessage* m, DBase* o) override
    {
        auto* key = static_cast<DKey*>(o);
        uint32_t no = 0;
        CString text;
        if (!m->ReadUInt(no) || !m->ReadString(text))
            return 0;
        // Clears what the key held before. The type is then at its default, which matters for a
        // record that carries an address and so sets no type.
        key->Reset();
        key->SetNo(int(no));
        // One text serves two purposes and is tried as an action keyword first. M4 is no keyword,
        // so it goes to the address.
        if (!key->m_Type.SetFromKeyword(text))
            SetAddress(key->m_IO, text);
        return 1;
    }
    // Static because the encoders are created through the factory, where a test holds no pointer
    // to them. SetUp empties it, as it would otherwise carry numbers from test to test.
    static inline std::vector<int> written;
};

// Sends and reads a lamp as number and address. Read sets just these two and leaves the other
// fields of the LED alone.
struct TestLEDEncoder : TOLED {
    using TOLED::TOLED;
    int Write(TransferMessage* m, DBase* o) override
    {
        auto* led = static_cast<DLED*>(o);
        return m->WriteUInt(uint32_t(led->GetNo())) && m->WriteString(led->m_IO.GetText());
    }
    int Read(TransferMessage* m, DBase* o) override
    {
        auto* led = static_cast<DLED*>(o);
        uint32_t no = 0;
        CString text;
        if (!m->ReadUInt(no) || !m->ReadString(text))
            return 0;
        led->SetNo(int(no));
        SetAddress(led->m_IO, text);
        return 1;
    }
};

// Accepts each step without writing or reading data. It is there so that the terminal has an
// encoder for macro steps at all; one test takes it away to see the difference.
struct TestMacroKeyEncoder : TOMacroKey {
    using TOMacroKey::TOMacroKey;
    int Write(TransferMessage*, DBase*) override { return 1; }
    int Read(TransferMessage*, DBase*) override { return 1; }
};

// A macro record: number and name; reading adds one block jump step.
struct TestMacroEncoder : TOMacroEventContainer {
    using TOMacroEventContainer::TOMacroEventContainer;
    // The steps are not part of the record, so what a receiver finds in the macro comes from Read
    // below.
    int Write(TransferMessage* m, DBase* o) override
    {
        auto* macro = static_cast<DMacroEventContainer*>(o);
        return m->WriteUInt(uint32_t(macro->GetNo())) && m->WriteString(macro->GetName());
    }
    int Read(TransferMessage* m, DBase* o) override
    {
        auto* macro = static_cast<DMacroEventContainer*>(o);
        uint32_t no = 0;
        CString name;
        if (!m->ReadUInt(no) || !m->ReadString(name))
            return 0;
        macro->m_No.SetValue(int(no));
        macro->m_Name.SetText(name);
        // Gives the received macro one step, which a test can count. The step is a local variable
        // and is added as a copy.
        DMacroKey step;
        step.m_Type.SetValue(KeyAction::BlockJump);
        macro->AddStepCopy(step);
        return 1;
    }
};

// A message that keeps every frame it sends (command and data) and
// acknowledges it.
struct FunctionKeySendingMessage : TransferMessage {
    // Stands in for the device: it stores the command and data of the frame about to go, then
    // answers with an acknowledgement at once, so a download of several messages runs through
    // without waiting.
    int SendAndWait() override
    {
        frames.emplace_back(SendFrame().command, SentText(*this));
        ReceivedFrame().command = TC_ACK;
        return TR_ACK;
    }
    int OnIdle() override { return 0; }
    std::vector<std::pair<int, std::string>> frames;
};

// Gives each test a project whose terminal has the four recording encoders and known key and LED
// ranges. Tests that need other ranges or no encoder change the terminal after SetUp.
class FunctionKeyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Factories come first, since the terminal below refers to them by name.
        RegisterEncoderFactory("TestKey", [](Terminal* t) -> TObject* { return new TestKeyEncoder(t); });
        RegisterEncoderFactory("TestLED", [](Terminal* t) -> TObject* { return new TestLEDEncoder(t); });
        RegisterEncoderFactory("TestMacro", [](Terminal* t) -> TObject* { return new TestMacroEncoder(t); });
        RegisterEncoderFactory("TestMacroKey", [](Terminal* t) -> TObject* { return new TestMacroKeyEncoder(t); });
        TestKeyEncoder::written.clear();
        // Replaces the project of the test before it; the terminal pointer is fetched anew from it
        // each time.
        project_ = std::make_unique<TextObjectProject>();
        terminal_ = static_cast<TestTerminal*>(project()->GetTerminal());
        terminal_->SetEncoderClass(Terminal::ENC_Key, "TestKey");
        terminal_->SetEncoderClass(Terminal::ENC_LED, "TestLED");
        terminal_->SetEncoderClass(Terminal::ENC_MacroEventContainer, "TestMacro");
        terminal_->SetEncoderClass(Terminal::ENC_MacroKey, "TestMacroKey");
        terminal_->SetEncoderClass(EncoderTable::SECURITY_LEVEL_FIELD, "TFSecurityLevel");
        // Keys F1-F8, block keys F101-F104, extended keys F41-F60; 8 LEDs.
        terminal_->SetFunctionKeySets(1, 8, 101, 4, 41, 20);
        terminal_->SetLedCount(8);
    }

    DProject* project() const { return project_->Get(); }
    DKeyContainer* keys() const { return project()->GetKeyContainer(); }

    // The action is left at the default of a new key, which is I/O, so number, address and key
    // type are all that need setting.
    static DKey IOKey(int no, const char* address, int type = KeyType::Momentary)
    {
        DKey key(no);
        SetAddress(key.m_IO, address);
        key.m_IOEventType.SetValue(type);
        return key;
    }
    static DKey Jump(int no, int block)
    {
        DKey key(no);
        key.m_Type.SetValue(KeyAction::BlockJump);
        key.m_BlockNo.SetValue(block);
        return key;
    }
    // Walks the list in its stored order, so comparing the result checks the order as well as the
    // content. The field is looked up by keyword, which lets one helper serve keys and LEDs; an
    // object without a number gives -1.
    static std::vector<int> Numbers(const DContainer& list)
    {
        std::vector<int> numbers;
        POSITION p;
        for (DBase* o = list.GetFirst(p); o; o = list.GetNext(p))
            numbers.push_back(o->FindField("No") ? static_cast<DUnsigned*>(o->FindField("No"))->GetValue() : -1);
        return numbers;
    }

    std::unique_ptr<TextObjectProject> project_;
    // Points into the project's terminal and is not owned here. It is valid as long as project_
    // holds the same project.
    TestTerminal* terminal_ = nullptr;
};

// Writes the object with its section line and its children, so the result can be compared with the
// text of a whole section.
std::string Written(DBase& object)
{
    TextArchive out;
    out.OpenMemory();
    EXPECT_TRUE(object.WriteText(out));
    out.Close();
    return out.GetWrittenText();
}

// Reads a section written at level 0 into the object.
bool Read(DBase& object, const std::string& text)
{
    // Skips the section line and goes one level down before the object reads its fields. The text
    // must therefore begin with its section line, without a blank line before it.
    TextArchive in;
    in.OpenText(text);
    in.NextLine();
    in.NextLine();
    in.EnterLevel();
    return object.ReadText(in) != 0;
}

} // namespace

// ===== the key list

TEST_F(FunctionKeyTest, StoringKeepsNumberOrderOneKeyPerNumberAndNoEmptyKeys)
{
    DKeyContainer* list = keys();
    // Stored as 5, 2, 8 and listed as 2, 5, 8: the place in the list follows from the number, not
    // from the order of the calls.
    ASSERT_TRUE(list->SetKey(5, IOKey(5, "M5")));
    ASSERT_TRUE(list->SetKey(2, IOKey(2, "M2")));
    ASSERT_TRUE(list->SetKey(8, IOKey(8, "M8")));
    EXPECT_EQ((std::vector<int>{2, 5, 8}), Numbers(*list));

    // An existing number takes the new fields in its place, under its own
    // number whatever the key carried.
    DKey* stored = list->FindKey(5);
    // The jump key carries number 9 but is stored under 5. The object in the list stays the same
    // and takes the new fields, so the pointer fetched before remains valid and shows the jump.
    ASSERT_TRUE(list->SetKey(5, Jump(9, 12)));
    EXPECT_EQ(stored, list->FindKey(5));
    EXPECT_EQ(KeyAction::BlockJump, stored->m_Type.GetValue());
    EXPECT_EQ(12, stored->m_BlockNo.GetValue());
    EXPECT_EQ((std::vector<int>{2, 5, 8}), Numbers(*list));

    // An empty key clears the number it is stored under, not its own.
    DKey empty(8);
    // The empty key carries 8 yet removes 2, because the first argument decides. Key 8 stays.
    ASSERT_TRUE(list->SetKey(2, empty));
    EXPECT_EQ((std::vector<int>{5, 8}), Numbers(*list));
    // Clearing a number that is not stored counts as success and changes nothing.
    EXPECT_TRUE(list->SetKey(3, empty));
    EXPECT_EQ((std::vector<int>{5, 8}), Numbers(*list));

    // A copy of a missing number is a default key carrying it.
    DKey copy;
    // The caller gets a usable key even when number 4 is not stored, and need not ask first
    // whether it exists.
    list->GetKeyCopy(4, copy);
    EXPECT_EQ(4, copy.GetNo());
    EXPECT_TRUE(copy.IsEmpty());
}

TEST_F(FunctionKeyTest, KeysCompareByActionTargetAddressAndLevel)
{
    // Each row changes one field of one key. Lambdas without captures convert to the plain
    // function pointer held here.
    struct Case {
        const char* what;
        void (*change)(DKey&);
        bool equal;
    } cases[] = {
        {"value", [](DKey& k) { k.m_Value.SetValue(7); }, true},
        {"event value", [](DKey& k) { k.m_EventValue.SetText("3"); }, true},
        {"key type", [](DKey& k) { k.m_IOEventType.SetValue(KeyType::Toggle); }, true},
        {"address", [](DKey& k) { SetAddress(k.m_IO, "M11"); }, false},
        {"security level", [](DKey& k) { k.m_SecurityLevel.SetValue(2); }, false},
        {"action", [](DKey& k) { k.m_Type.SetValue(KeyAction::Increment); }, false},
    };
    for (const Case& c : cases) {
        // Both keys are made anew for each row, so a difference can come from nothing but the
        // row's own change.
        DKey a = IOKey(1, "M10"), b = IOKey(1, "M10");
        c.change(b);
        EXPECT_EQ(c.equal ? 1 : 0, a.IsEqual(&b)) << c.what;
    }
    // The block number counts for jump keys: two jumps that differ in nothing but the target, 4
    // and 5, are unequal.
    DKey jumpA = Jump(1, 4), jumpB = Jump(1, 5);
    EXPECT_EQ(0, jumpA.IsEqual(&jumpB));
}

TEST_F(FunctionKeyTest, BlockJumpsNeedTheirBlockExceptTheTerminalsOwn)
{
    // Block 7 is created here, while 994 and 995 are not, yet all three targets pass: those two
    // numbers need no block in the project.
    project()->GetBlockContainer()->AddTail(new DTextBlock(7));
    for (int target : {994, 995, 7}) {
        // Each target is checked alone, without the key of the round before.
        keys()->DeleteAll();
        ASSERT_TRUE(keys()->SetKey(1, Jump(1, target)));
        EXPECT_EQ(1, keys()->Verify(nullptr)) << target;
    }
    // Outside a verification run a missing block fails the list too.
    ASSERT_TRUE(keys()->SetKey(2, Jump(2, 42)));
    EXPECT_EQ(0, keys()->Verify(nullptr));

    // The findings go into a list of the test's own, so the count below is not mixed with points
    // from elsewhere.
    CTestPointArray list;
    CTestPointArray* previous = SetTestList(&list);
    SetVerifying(1, 1);
    EXPECT_EQ(0, keys()->Verify(nullptr));
    // The run is ended before the earlier list is put back. The local list must not stay installed
    // after the test.
    SetVerifying(0, 1);
    SetTestList(previous);
    ASSERT_EQ(1, GetTestPointCount(&list));
    CString text;
    DBase* object = nullptr;
    GetTestPoint(&list, 0, text, object);
    // The point names the jump key itself, not the list, so the user can be led to the key at
    // fault. Key 1 with its existing block adds no point.
    EXPECT_EQ(keys()->FindKey(2), object);
    EXPECT_EQ(kErrUndefinedBlock, GetErrorCode());
}

TEST_F(FunctionKeyTest, AGroupHoldsAtMostEightKeys)
{
    // The test goes up to key 12, beyond the eight keys that SetUp allows.
    terminal_->SetFunctionKeySets(1, 16);
    // The group's name travels in the event value, which is what the group check counts by.
    auto grouped = [](int no, const char* group) {
        DKey key = IOKey(no, CFormat("M%d", no).c_str(), KeyType::Grouped);
        key.m_EventValue.SetText(group);
        return key;
    };
    for (int no = 1; no <= 8; ++no)
        ASSERT_TRUE(keys()->SetKey(no, grouped(no, "1")));
    // Another group, and a group name that differs only in case.
    ASSERT_TRUE(keys()->SetKey(9, grouped(9, "2")));
    ASSERT_TRUE(keys()->SetKey(10, grouped(10, "A")));
    ASSERT_TRUE(keys()->SetKey(11, grouped(11, "a")));
    EXPECT_EQ(1, keys()->Verify(nullptr));

    CTestPointArray list;
    CTestPointArray* previous = SetTestList(&list);
    // The ninth key of group "1", after keys 1 to 8. The keys between them belong to other groups
    // and do not count.
    ASSERT_TRUE(keys()->SetKey(12, grouped(12, "1")));
    EXPECT_EQ(0, keys()->Verify(nullptr));
    SetTestList(previous);
    EXPECT_EQ(kErrTooManyGroupedKeys, GetErrorCode());
    ASSERT_EQ(1, GetTestPointCount(&list));
    CString text;
    DBase* object = nullptr;
    GetTestPoint(&list, 0, text, object);
    // The point names key 12, the one that goes past the limit; the eight before it are not
    // reported.
    EXPECT_EQ(keys()->FindKey(12), object);
}

TEST_F(FunctionKeyTest, TheKeyEncoderChecksNumberActionAndAddress)
{
    // Fills in just the two functions that TOKey leaves open, so the first rows show the checks of
    // the base class itself.
    struct BaseKey : TOKey {
        using TOKey::TOKey;
        int Write(TransferMessage*, DBase*) override { return 1; }
        int Read(TransferMessage*, DBase*) override { return 0; }
    } base(terminal_);
    // A later family takes any address kind and lets the key type decide.
    struct AnyAddress : TestKeyEncoder {
        using TestKeyEncoder::TestKeyEncoder;
        // Lets word addresses through as well. The address check then no longer stops D10, and the
        // key type has to fit the kind of address instead.
        int ValidateAddress(const DIOValue& io) override { return ValidateIO(io); }
    } later(terminal_);
    // Key 9 lies in none of the terminal's ranges, which are 1 to 8, 101 to 104 and 41 to 60. D10
    // fails on the address with the first encoder, but on the key type with the second when the
    // type is Toggle, and passes with SetAnalog.
    struct Case {
        TOKey* encoder;
        DKey key;
        int code;
        const char* field;
    } cases[] = {
        {&base, IOKey(3, "M10"), 0, nullptr},
        {&base, IOKey(103, "M10"), 0, nullptr}, // a block key
        {&base, IOKey(9, "M10"), kErrValueOutOfRange, "No"},
        {&base, Jump(3, 7), kErrEntryNotValid, "Type"},
        {&base, IOKey(3, "D10"), kErrIONotBit, "IO"},
        {&later, IOKey(3, "D10", KeyType::Toggle), kErrDigitalEventAnalogIO, "IOEventType"},
        {&later, IOKey(3, "M10", KeyType::SetAnalog), kErrAnalogEventDigitalIO, "IOEventType"},
        {&later, IOKey(3, "D10", KeyType::SetAnalog), 0, nullptr},
    };
    for (Case& c : cases) {
        DDataField* offending = nullptr;
        EXPECT_EQ(c.code, c.encoder->Verify(&c.key, offending))
            << c.key.GetNo() << " " << FunctionKeyStr(c.key.m_IO.GetText());
        // EXPECT_STREQ takes two null pointers as equal, so a row without an error also checks
        // that no field was reported.
        EXPECT_STREQ(c.field, offending ? offending->GetKeyword() : nullptr);
    }
}

// ===== messages

TEST_F(FunctionKeyTest, GlobalKeysTravelAsEveryNumberOfTheTerminalsSets)
{
    // One key in each of the two global ranges is set; the rest stay empty. Empty numbers are sent
    // all the same, so the terminal hears about each of its keys.
    ASSERT_TRUE(keys()->SetKey(3, IOKey(3, "M3")));
    ASSERT_TRUE(keys()->SetKey(45, IOKey(45, "M45")));
    FunctionKeySendingMessage message;
    ASSERT_EQ(1, keys()->Download(&message));
    // "FK": one record per key of F1-F8; "EK": F41-F60 in messages of 16.
    ASSERT_EQ(3u, message.frames.size());
    EXPECT_EQ(17, message.frames[0].first);
    EXPECT_EQ(18, message.frames[1].first);
    EXPECT_EQ(18, message.frames[2].first);
    // The order matters too: the first range goes ahead of the extended one, each in rising
    // numbers.
    std::vector<int> expected;
    for (int no = 1; no <= 8; ++no)
        expected.push_back(no);
    for (int no = 41; no <= 60; ++no)
        expected.push_back(no);
    EXPECT_EQ(expected, TestKeyEncoder::written);
    EXPECT_TRUE(Contains(message.frames[0].second, "M3"));
    // Key 45 is the fifth from 41 and so lies in the first of the two extended messages, which
    // holds 41 to 56.
    EXPECT_TRUE(Contains(message.frames[1].second, "M45"));

    // Nothing for the extended set to say: no "EK" at all.
    keys()->RemoveByNumber(45);
    // Key 3 is still stored, so the message for the first range goes out as before, now as the
    // only one.
    FunctionKeySendingMessage fkOnly;
    EXPECT_EQ(1, keys()->Download(&fkOnly));
    EXPECT_EQ(1u, fkOnly.frames.size());
}

TEST_F(FunctionKeyTest, ReceivedKeysAreStoredUnderTheirNumbers)
{
    // Serves as a buffer here: records are written into it directly and it is not sent.
    FunctionKeySendingMessage sent;
    sent.BeginMessage(17);
    TestKeyEncoder writer(terminal_);
    // The records go out as 4, 5, 2, with 5 empty. This shows that the receiver sorts them and
    // drops the empty one.
    DKey a = IOKey(4, "M4"), empty(5), b = Jump(2, 0);
    // Turns the jump into an action without a target, whose record is its keyword alone.
    b.m_Type.SetValue(KeyAction::PageUp);
    for (DKey* k : {&a, &empty, &b})
        ASSERT_TRUE(writer.Write(&sent, k));
    RecordingTransferMessage received;
    ASSERT_TRUE(ReceiveText(received, SentText(sent)));
    // Upload goes by the command of the received frame to tell a key message from others.
    received.ReceivedFrame().command = 17;
    ASSERT_EQ(1, keys()->Upload(&received));
    EXPECT_EQ((std::vector<int>{2, 4}), Numbers(*keys()));
    EXPECT_EQ(KeyAction::PageUp, keys()->FindKey(2)->m_Type.GetValue());

    // Another command is not a key message.
    received.ReceivedFrame().command = 19;
    // The list is emptied first, since keys left from the first upload would hide whether this one
    // stored anything. A foreign command is passed over and still gives 1: it is no error.
    keys()->DeleteAll();
    EXPECT_EQ(1, keys()->Upload(&received));
    EXPECT_EQ(0, keys()->GetCount());
}

TEST_F(FunctionKeyTest, TheLEDMessageCarriesEveryLampOfTheTerminal)
{
    DLED three(3);
    SetAddress(three.m_IO, "D3");
    // One lamp of eight is set; the message must still carry a record for each of the eight.
    ASSERT_TRUE(project()->GetLEDContainer()->SetLED(3, three));
    FunctionKeySendingMessage message;
    ASSERT_EQ(1, project()->GetLEDContainer()->Download(&message));
    ASSERT_EQ(1u, message.frames.size());
    EXPECT_EQ(19, message.frames[0].first);

    RecordingTransferMessage received;
    ASSERT_TRUE(ReceiveText(received, message.frames[0].second));
    // A container outside the project receives the data, so the LED stored in the project cannot
    // be mistaken for one that was read.
    DLEDContainer back;
    ASSERT_EQ(1, back.Upload(&received));
    // Eight records went; only the lamp with an address comes back.
    EXPECT_EQ((std::vector<int>{3}), Numbers(back));
    EXPECT_EQ("D3", FunctionKeyStr(back.FindLED(3)->m_IO.GetText()));
}

// ===== LEDs

TEST_F(FunctionKeyTest, LEDNumbersAreCheckedAgainstTheTerminal)
{
    // The terminal has 8 lamps, so 1 and 8 are the edges that pass and 0 and 9 the first that
    // fail. M1 is a bit address where a word is needed. The last row shows that the number is
    // checked even without an address.
    struct Case {
        int no;
        const char* address;
        int code;
    } cases[] = {{0, "D1", kErrValueTooSmall},
                 {1, "D1", 0},
                 {8, "D1", 0},
                 {9, "D1", kErrValueTooLarge},
                 {2, "M1", kErrIONotWord},
                 {9, "", kErrValueTooLarge}};
    for (const Case& c : cases) {
        DLED led(c.no);
        SetAddress(led.m_IO, c.address);
        DDataField* offending = nullptr;
        EXPECT_EQ(c.code, DLED::GetLEDEncoder()->Validate(&led, offending)) << c.no << c.address;
    }

    // An LED beyond the terminal's lamps goes on a terminal change; an
    // empty one is not stored at all.
    DLEDContainer* leds = project()->GetLEDContainer();
    // SetLED takes number 9 although the terminal has no such lamp. Storing does not check the
    // range; that is left to Validate and RemoveUnsupported.
    for (int no : {2, 9}) {
        DLED led(no);
        SetAddress(led.m_IO, "D1");
        ASSERT_TRUE(leds->SetLED(no, led));
    }
    // An LED without an address clears its number, just as an empty key does, so 9 alone remains.
    ASSERT_TRUE(leds->SetLED(2, DLED(2)));
    EXPECT_EQ((std::vector<int>{9}), Numbers(*leds));
    // With 0 the call reports that something would go and leaves the list as it is; with 1 it
    // really removes. A caller can thus ask the user first.
    EXPECT_EQ(1, leds->RemoveUnsupported(0));
    EXPECT_EQ(1, leds->GetCount());
    leds->RemoveUnsupported(1);
    EXPECT_EQ(0, leds->GetCount());
}

// ===== macros

TEST_F(FunctionKeyTest, MacrosCompareByTheirStepsInOrder)
{
    // Builds a step that differs from others in action and block number alone, the two values this
    // test varies.
    auto step = [](int action, int block) {
        DMacroKey s;
        s.m_Type.SetValue(action);
        s.m_BlockNo.SetValue(block);
        return s;
    };
    DMacroEventContainer start, other;
    start.m_Name.SetText("START");
    other.m_Name.SetText("Other");
    other.m_No.SetValue(4);
    // Both macros get the same steps in the same order. Their names and numbers differ, which the
    // comparison ignores.
    for (DMacroEventContainer* m : {&start, &other}) {
        m->AddStepCopy(step(KeyAction::BlockJump, 1));
        m->AddStepCopy(step(KeyAction::BlockJump, 2));
    }
    EXPECT_EQ(1, start.IsEqual(&other));
    DMacroEventContainer reversed;
    // The same two steps the other way round make a different macro, as steps run one after the
    // other.
    reversed.AddStepCopy(step(KeyAction::BlockJump, 2));
    reversed.AddStepCopy(step(KeyAction::BlockJump, 1));
    EXPECT_EQ(0, start.IsEqual(&reversed));

    DMacrosContainer* macros = project()->GetMacrosContainer();
    // Stores a copy, so other can be renamed and renumbered below without changing what is already
    // in the list.
    ASSERT_NE(nullptr, macros->AddCopy(start));
    other.m_Name.SetText("Start");
    ASSERT_NE(nullptr, macros->AddCopy(other));
    other.m_Name.SetText("alpha");
    other.m_No.SetValue(9);
    ASSERT_NE(nullptr, macros->AddCopy(other));
    // Names are matched with their letter case: "Start" has number 4, "START" the default 0, and
    // "start" is not there. As 0 is a number a macro can have, -1 stands for not found.
    EXPECT_EQ(4, macros->GetNoByName("Start"));
    EXPECT_EQ(0, macros->GetNoByName("START"));
    EXPECT_EQ(-1, macros->GetNoByName("start"));
    EXPECT_EQ("alpha", FunctionKeyStr(macros->GetNameByNo(9)));
    // Sorting does not go by letter case: by plain character codes "START" would come before
    // "alpha".
    macros->SortByName();
    POSITION p;
    EXPECT_EQ("alpha", FunctionKeyStr(static_cast<DMacroEventContainer*>(macros->GetFirst(p))->GetName()));
    // A step describes itself by the name of the macro that holds it.
    EXPECT_EQ("Macro: START", FunctionKeyStr(macros->FindMacro("START")->GetFirst(p)->GetTypeName()));
}

TEST_F(FunctionKeyTest, AStepKeepsItsValueButWritesItOnlyToNameAMacro)
{
    DMacroKey step;
    step.m_Type.SetValue(KeyAction::Increment);
    step.m_Value.SetValue(5);
    // The value is left out of the text while the action does not use it, but stays in memory.
    // Switching the action to Macro brings the same 5 into the text.
    EXPECT_FALSE(Contains(WrittenFields(step), "Value="));
    EXPECT_EQ(5, step.m_Value.GetValue());
    step.m_Type.SetValue(KeyAction::Macro);
    EXPECT_TRUE(Contains(WrittenFields(step), "Value=5"));

    // A key lists Value for Increment.
    DKey key;
    // The contrast to the step above: with the same action and the same value, a key does write
    // it.
    key.m_Type.SetValue(KeyAction::Increment);
    key.m_Value.SetValue(5);
    EXPECT_TRUE(Contains(WrittenFields(key), "Value=5"));
}

TEST_F(FunctionKeyTest, AReceivedMacroNeedsAName)
{
    FunctionKeySendingMessage sent;
    // Opens the macro message by hand, so the record can be written without a container and then
    // fed to Upload.
    sent.BeginMessage(42);
    TestMacroEncoder writer(terminal_);
    DMacroEventContainer named, unnamed;
    named.m_Name.SetText("FILL");
    named.m_No.SetValue(3);
    ASSERT_TRUE(writer.Write(&sent, &named));
    DMacrosContainer* macros = project()->GetMacrosContainer();
    RecordingTransferMessage received;
    ASSERT_TRUE(ReceiveText(received, SentText(sent)));
    EXPECT_EQ(1, macros->Upload(&received));
    ASSERT_EQ(1, macros->GetCount());
    // The one step was added by the test encoder's Read; the macro that was written had none.
    EXPECT_EQ(1, macros->FindMacro("FILL")->GetCount());

    FunctionKeySendingMessage nameless;
    nameless.BeginMessage(42);
    ASSERT_TRUE(writer.Write(&nameless, &unnamed));
    // The same receiver is loaded again, now with the record of the macro without a name.
    ASSERT_TRUE(ReceiveText(received, SentText(nameless)));
    // The nameless macro is dropped without an error: Upload still gives 1, and the count stays at
    // 1.
    EXPECT_EQ(1, macros->Upload(&received));
    EXPECT_EQ(1, macros->GetCount());

    // Each macro goes in an "MC" message of its own.
    macros->AddCopy(named);
    // The copy added just before has the name and number of the macro already stored. AddCopy does
    // not merge the two, so two frames are expected.
    FunctionKeySendingMessage message;
    EXPECT_EQ(1, macros->Download(&message));
    ASSERT_EQ(2u, message.frames.size());
    EXPECT_EQ(42, message.frames[1].first);
}

TEST_F(FunctionKeyTest, OnAModelWithoutMacroStepsTheCheckNamesTheReason)
{
    // Takes the step encoder away again, which leaves a terminal that knows macros but none of
    // their steps.
    terminal_->SetEncoderClass(Terminal::ENC_MacroKey, nullptr);
    ASSERT_EQ(nullptr, DMacroKey::GetMacroKeyEncoder());
    DMacroEventContainer start;
    start.m_Name.SetText("Start-up");
    // A single default step is enough: the check fails on the missing encoder, not on what the
    // step contains.
    start.AddStepCopy(DMacroKey());
    DMacrosContainer* macros = project()->GetMacrosContainer();
    ASSERT_NE(nullptr, macros->AddCopy(start));

    // No list of the test's own is installed here; the findings are read from the list that is
    // current during the run, before verification is switched off.
    SetVerifying(1, 0);
    EXPECT_EQ(0, macros->Verify(nullptr));
    CString text;
    DBase* object = nullptr;
    ASSERT_TRUE(GetTestPoint(GetTestList(), 0, text, object));
    // The text of a point is the object's description, a dash and the reason, so the user sees
    // which macro is meant.
    EXPECT_EQ("Macro: Start-up - Macros are not supported by this terminal", FunctionKeyStr(text));
    SetVerifying(0, 0);
}

// ===== descriptions and print-outs

TEST_F(FunctionKeyTest, DescriptionsNameTheOwner)
{
    // The same key is stored once in the project and once in a block. Nothing but the list that
    // holds it makes the two descriptions differ.
    ASSERT_TRUE(keys()->SetKey(3, IOKey(3, "M3")));
    EXPECT_EQ("Global Function key F3", FunctionKeyStr(keys()->FindKey(3)->GetTypeName()));
    auto* block = new DTextBlock(12);
    project()->GetBlockContainer()->AddTail(block);
    ASSERT_TRUE(block->GetLocalKeys()->SetKey(3, IOKey(3, "M3")));
    EXPECT_EQ("Block 12: Local Function key F3", FunctionKeyStr(block->GetLocalKeys()->FindKey(3)->GetTypeName()));
    // The owner number of a local key is its block's number. A global key has no block and gives
    // 0xFFFF instead.
    EXPECT_EQ(12u, block->GetLocalKeys()->FindKey(3)->GetOwnerNo());
    EXPECT_EQ(0xFFFFu, keys()->FindKey(3)->GetOwnerNo());
    // A key that is in no list cannot name an owner and says so in its description. An LED needs
    // no owner for its text.
    EXPECT_EQ("Project corrupted!", FunctionKeyStr(IOKey(3, "M3").GetTypeName()));
    EXPECT_EQ("LED L3", FunctionKeyStr(DLED(3).GetTypeName()));
}

TEST_F(FunctionKeyTest, KeysPrintTheirActionAndTarget)
{
    ASSERT_TRUE(keys()->SetKey(3, IOKey(3, "M3")));
    // Block 42 does not exist, so the print-out must mark the target as missing. The local jump to
    // block 12 finds its block and shows the name with it.
    ASSERT_TRUE(keys()->SetKey(4, Jump(4, 42)));
    auto* block = new DTextBlock(12);
    block->m_Name.SetText("Pumps");
    project()->GetBlockContainer()->AddTail(block);
    ASSERT_TRUE(block->GetLocalKeys()->SetKey(101, IOKey(101, "M7")));
    ASSERT_TRUE(block->GetLocalKeys()->SetKey(102, Jump(102, 12)));
    LinePrinter printer;
    ASSERT_TRUE(keys()->PrintContents(&printer, nullptr, nullptr));
    ASSERT_TRUE(block->GetLocalKeys()->PrintContents(&printer, nullptr, nullptr));
    // The lines are joined with a bar after each, so one search covers the whole print-out, and a
    // bar in the searched text ties the match to the end of a line.
    std::string all;
    for (const std::string& line : printer.lines)
        all += line + "|";
    EXPECT_TRUE(Contains(all, "FUNCTION KEYS|")) << all;
    EXPECT_TRUE(Contains(all, "I/O  M3")) << all;
    EXPECT_TRUE(Contains(all, "Jump to specified block  42 - *** MISSING BLOCK ***")) << all;
    // Local keys have a layout of their own, with a colon after the action, where the global list
    // separates the columns by blanks.
    EXPECT_TRUE(Contains(all, "I/O: M7")) << all;
    EXPECT_TRUE(Contains(all, "Jump to specified block: 12 - Pumps")) << all;

    // Empty keys print nothing.
    LinePrinter empty;
    DKeyContainer bare;
    // Makes the loose list look like the local keys of the block, since printing depends on the
    // owner.
    bare.SetParent(block);
    DKey nothing(101);
    // AddTail puts the empty key into the list directly. SetKey would treat it as a request to
    // clear the number, and there would be no empty key to print.
    ASSERT_TRUE(bare.AddTail(new DKey(nothing)));
    ASSERT_TRUE(bare.PrintContents(&empty, nullptr, nullptr));
    EXPECT_TRUE(empty.lines.empty());
    // Takes the borrowed parent away again before the list is destroyed.
    bare.SetParent(nullptr);
}

TEST_F(FunctionKeyTest, AKeyOrMacroThatWouldBreakAcrossAPageStartsOnTheNextOne)
{
    // Small round numbers keep the sums easy: lines are 10 high and the body ends at 200, so a
    // page holds 20 lines at most.
    CPrintGeometry g;
    g.drawRect = {0, 0, 1000, 300};
    g.bodyLineHeight = 10;
    g.averageCharWidth = 10;
    CPrintFormatter f(g, 0, 100, 100); // counting pages; the body ends at y 200
    // Starts again at page 1 for each case and prints lines until the page is nearly or wholly
    // used up.
    auto fillTo = [&f](int lines) {
        f.Restart();
        for (int i = 0; i < lines; ++i)
            f.PrintLine("filler");
    };
    auto macro = std::make_unique<DMacroEventContainer>();
    macro->m_Name.SetText("START");
    // Three steps make the macro longer than the two lines that can be left after 18 lines of
    // filler. Printed in place, it would be split between the pages.
    for (int no : {1, 2, 3}) {
        DMacroKey step;
        step.SetNo(no);
        step.m_Type.SetValue(KeyAction::BlockJump);
        step.m_BlockNo.SetValue(no);
        macro->AddStepCopy(step);
    }
    DKey key = IOKey(3, "M3");
    DLED led(2);
    SetAddress(led.m_IO, "M4");
    struct Case {
        const char* what;
        DBase* object;
        int fill; // lines printed before it
    } cases[] = {{"key", &key, 20}, {"LED", &led, 20}, {"macro", macro.get(), 18}};
    for (const Case& c : cases) {
        fillTo(c.fill);
        // A new page record for each object. Start and end both have to be 2: the object has moved
        // as a whole, not just ended there.
        CPageData page;
        ASSERT_TRUE(c.object->Print(&f, &page, nullptr)) << c.what;
        EXPECT_EQ(page.GetStartPage(), 2) << c.what;
        EXPECT_EQ(page.GetEndPage(), 2) << c.what;
    }

    // Lists are kept together only in the full print-out.
    LinePrinter full, compact(1);
    DKeyContainer keyList;
    DLEDContainer ledList;
    DMacrosContainer macros;
    // The list type is spelled out because the three pointers have different types, from which the
    // compiler could not work out a common one.
    for (DBase* list : std::initializer_list<DBase*>{&keyList, &ledList, &macros}) {
        EXPECT_EQ(list->IsKeptOnOnePage(&full, nullptr), 1) << list->GetTypeId();
        EXPECT_EQ(list->IsKeptOnOnePage(&compact, nullptr), 0) << list->GetTypeId();
    }
}

// ===== block-local keys

TEST_F(FunctionKeyTest, LocalKeysFollowTheTerminalsBlockKeySet)
{
    auto* block = new DTextBlock(3);
    project()->GetBlockContainer()->AddTail(block);
    ASSERT_TRUE(block->GetLocalKeys()->SetKey(101, IOKey(101, "M1")));
    ASSERT_TRUE(block->GetLocalKeys()->SetKey(104, IOKey(104, "M4")));
    // Shrinks the block key range from four keys to three, 101 to 103, so key 104 no longer exists
    // on the terminal.
    terminal_->SetFunctionKeySets(1, 8, 101, 3);
    // The first call with 0 reports the loss and keeps both keys. The call with 1 removes 104 and
    // leaves 101 alone.
    EXPECT_EQ(1, block->RemoveUnsupported(0));
    EXPECT_EQ(2, block->GetLocalKeys()->GetCount());
    block->RemoveUnsupported(1);
    EXPECT_EQ((std::vector<int>{101}), Numbers(*block->GetLocalKeys()));
}

// ===== files

TEST_F(FunctionKeyTest, HandWrittenSectionsLoadAndSaveToTheSameText)
{
    // Each key lists just the fields its action uses: the grouped I/O key has address and group,
    // the jump a block number, the macro key a value. The dates must come back too, so neither
    // loading nor saving may put in the current day.
    const std::string keysText = "[KeyContainer]\nCreateTime=20240105\nModTime=20240105\nDoc=\nObjectId=0\n"
                                 "\n    [[Key]]\n    CreateTime=20240105\n    ModTime=20240105\n    Doc=\n"
                                 "    ObjectId=0\n    No=3\n    Type=I/O\n    SecurityLevel=0\n"
                                 "    IOEventType=Grouped\n    IO=M10\n    IO_Name=\n    EventValue=2\n"
                                 "\n    [[Key]]\n    CreateTime=20240105\n    ModTime=20240105\n    Doc=\n"
                                 "    ObjectId=0\n    No=5\n    Type=BlockJump\n    SecurityLevel=1\n"
                                 "    IOEventType=Momentary\n    BlockNo=12\n"
                                 "\n    [[Key]]\n    CreateTime=20240105\n    ModTime=20240105\n    Doc=\n"
                                 "    ObjectId=0\n    No=6\n    Type=Macro\n    SecurityLevel=0\n"
                                 "    IOEventType=Momentary\n    Value=4\n";
    DKeyContainer list;
    ASSERT_TRUE(Read(list, keysText));
    EXPECT_EQ((std::vector<int>{3, 5, 6}), Numbers(list));
    // Compares the whole text, so an extra field, a changed order or another indent would show.
    EXPECT_EQ(keysText, Written(list));

    // An LED writes far less than a key: beside the common fields just its number and address.
    const std::string ledsText = "[LEDContainer]\nCreateTime=20240105\nModTime=20240105\nDoc=\nObjectId=0\n"
                                 "\n    [[LED]]\n    CreateTime=20240105\n    ModTime=20240105\n    Doc=\n"
                                 "    ObjectId=0\n    No=3\n    IO=D3\n    IO_Name=\n";
    DLEDContainer leds;
    ASSERT_TRUE(Read(leds, ledsText));
    EXPECT_EQ(ledsText, Written(leds));

    // Macros nest one level deeper than keys. The steps stand in triple brackets with eight blanks
    // before them, and must be read back into their own macro, not into the list.
    const std::string macrosText =
        "[MacrosContainer]\nCreateTime=20240105\nModTime=20240105\nDoc=\nObjectId=0\n"
        "\n    [[MacroEventContainer]]\n    CreateTime=20240105\n    ModTime=20240105\n    Doc=\n    ObjectId=0\n"
        "    Name=START\n    No=4\n"
        "\n        [[[MacroKey]]]\n        CreateTime=20240105\n        ModTime=20240105\n        Doc=\n"
        "        ObjectId=0\n        No=1\n        Type=I/O\n        SecurityLevel=0\n        IOEventType=Set\n"
        "        IO=M1\n        IO_Name=\n"
        "\n        [[[MacroKey]]]\n        CreateTime=20240105\n        ModTime=20240105\n        Doc=\n"
        "        ObjectId=0\n        No=2\n        Type=BlockJump\n        SecurityLevel=0\n"
        "        IOEventType=Momentary\n        BlockNo=7\n";
    DMacrosContainer macros;
    ASSERT_TRUE(Read(macros, macrosText));
    ASSERT_NE(nullptr, macros.FindMacro("START"));
    EXPECT_EQ(2, macros.FindMacro("START")->GetCount());
    EXPECT_EQ(macrosText, Written(macros));
}

TEST_F(FunctionKeyTest, TheEarlierFormatGivesKeysAndLEDs)
{
    // The earlier format keeps action and address in one entry: PGDN and RET become actions, M100
    // an address. The section name may be in small letters and a blank line may come first. A
    // number too large to hold gives 0, and a foreign section leaves the key at its defaults.
    struct Case {
        const char* text;
        int read;
        int no;
        int action;
        const char* address;
    } cases[] = {
        {"\n[Key]\nKeyName=F7\nIO=PGDN\n", 1, 7, KeyAction::PageDown, ""},
        {"[key]\nKeyName=F12\nIO=M100\n\n[Key]\n", 1, 12, KeyAction::IO, "M100"},
        {"[Key]\nKeyName=F99999999999999999999\nIO=RET\n", 1, 0, KeyAction::Return, ""},
        {"[Text]\nKeyName=F7\n", 0, 0, KeyAction::IO, ""},
    };
    for (const Case& c : cases) {
        TextLineStream in{std::string(c.text)};
        DKey key;
        EXPECT_EQ(c.read, key.ReadLegacy(in)) << c.text;
        EXPECT_EQ(c.no, key.GetNo()) << c.text;
        EXPECT_EQ(c.action, key.m_Type.GetValue()) << c.text;
        EXPECT_EQ(c.address, FunctionKeyStr(key.m_IO.GetText())) << c.text;
    }
    // Keys come one after the other; the reader stops at another section.
    TextLineStream in{std::string("[Key]\nKeyName=F1\nIO=M1\n[Key]\nKeyName=F2\nIO=M2\n[Text]\n")};
    // The third key finds a [Text] section, reads nothing and gives 0, which is how a caller knows
    // that the keys have ended.
    DKey first, second, none;
    EXPECT_EQ(1, first.ReadLegacy(in));
    EXPECT_EQ(1, second.ReadLegacy(in));
    EXPECT_EQ(0, none.ReadLegacy(in));
    EXPECT_EQ(2, second.GetNo());
    // The section that stopped the reader is still the current one, so the reader for that section
    // can go on from there.
    EXPECT_EQ("Text", FunctionKeyStr(in.GetSection()));

    // The L before the number is skipped, as the F is for keys.
    TextLineStream led{std::string("[LED]\nNo=L5\nIO=D20\n")};
    DLED lamp;
    EXPECT_EQ(1, lamp.ReadLegacy(led));
    EXPECT_EQ(5, lamp.GetNo());
    EXPECT_EQ("D20", FunctionKeyStr(lamp.m_IO.GetText()));
}

// A real model without key, LED and macro encoders loses nothing: every key, LED and macro field that the file holds is
// written back as it stood, through a second load and save as well.
TEST(FunctionKeyFileTest, AModelWithoutKeyEncodersKeepsEveryField)
{
    TestProjectEnvironment environment;
    // A model without key and LED encoders of its own, served by the test
    // driver and standing for the model the file names.
    struct RealModel : VOXK610_600 {
        // Names the driver family and, below, a default driver that match the PLC lines of the
        // file, so the project can be loaded with the test driver.
        CString GetDriverFamily() const override { return "K50 v1.0"; }
        int GetDefaultDriver(CString& file, CString& title, CString& family) const override
        {
            file = "testdrv";
            title = "Test Serial";
            family = "TS-1";
            return 1;
        }
    };
    for (const char* className :
         {TerminalRegistry::GetClassNameById(TestProjectEnvironment::kTerminalId), "VOXK610_600"})
        TerminalRegistry::RegisterModelClass(
            className, []() -> std::unique_ptr<Terminal> { return std::make_unique<RealModel>(); });
    ScriptedUser user;
    // The same sections as in the test of loose lists, but one level deeper, as they now lie
    // inside the project: double brackets for the lists and triple ones for their keys and LEDs.
    const std::string sections =
        "\n    [[KeyContainer]]\n    CreateTime=20240105\n    ModTime=20240105\n    Doc=\n    ObjectId=0\n"
        "\n        [[[Key]]]\n        CreateTime=20240105\n        ModTime=20240105\n        Doc=\n"
        "        ObjectId=0\n        No=3\n        Type=I/O\n        SecurityLevel=0\n"
        "        IOEventType=Grouped\n        IO=M10\n        IO_Name=\n        EventValue=2\n"
        "\n        [[[Key]]]\n        CreateTime=20240105\n        ModTime=20240105\n        Doc=\n"
        "        ObjectId=0\n        No=5\n        Type=BlockJump\n        SecurityLevel=0\n"
        "        IOEventType=Momentary\n        BlockNo=12\n"
        "\n        [[[Key]]]\n        CreateTime=20240105\n        ModTime=20240105\n        Doc=\n"
        "        ObjectId=0\n        No=6\n        Type=Macro\n        SecurityLevel=0\n"
        "        IOEventType=Momentary\n        Value=4\n"
        "\n    [[LEDContainer]]\n    CreateTime=20240105\n    ModTime=20240105\n    Doc=\n    ObjectId=0\n"
        "\n        [[[LED]]]\n        CreateTime=20240105\n        ModTime=20240105\n        Doc=\n"
        "        ObjectId=0\n        No=3\n        IO=D3\n        IO_Name=\n";
    // Kept apart from the keys and LEDs because the two parts are searched for separately; the
    // saved file may hold other sections between them.
    const std::string macros =
        "\n    [[MacrosContainer]]\n    CreateTime=20240105\n    ModTime=20240105\n    Doc=\n    ObjectId=0\n"
        "\n        [[[MacroEventContainer]]]\n        CreateTime=20240105\n        ModTime=20240105\n"
        "        Doc=\n        ObjectId=0\n        Name=START\n        No=4\n"
        "\n            [[[[MacroKey]]]]\n            CreateTime=20240105\n            ModTime=20240105\n"
        "            Doc=\n            ObjectId=0\n            No=1\n            Type=I/O\n"
        "            SecurityLevel=0\n            IOEventType=Set\n            IO=M1\n            IO_Name=\n";
    const std::string file = "; VOX Programmer import/export file, format 2\n\n[Project]\nCreateTime=20240105\n"
                             "ModTime=20240105\nDoc=\nObjectId=0\nPLCDriver=testdrv\nPLCProtocol=Test Serial\n"
                             "PLCModel=TS-1\nTerminal=VOXK700_100\n" +
                             sections + macros;
    // mkdtemp writes the chosen name over the six X characters, so it needs a buffer it may
    // change. The directory is new for each run, and parallel runs do not meet.
    std::string pattern = (fs::temp_directory_path() / "pnf-key-files-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path dir = pattern;
    const fs::path in = dir / "in.zpa", out = dir / "out.zpa", again = dir / "again.zpa";
    {
        // The stream is a temporary and closes at the end of the statement, so the file is
        // complete on disk before it is loaded. Binary mode keeps the line ends as they are.
        std::ofstream(in, std::ios::binary) << file;
    }
    auto read = [](const fs::path& path) {
        std::ifstream stream(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(stream), {});
    };

    auto project = std::make_unique<DProject>();
    project->CreateContents(0);
    ASSERT_EQ(project->LoadFromFile(in.string().c_str()), 1);
    ASSERT_NE(project->GetTerminal(), nullptr);
    // Makes sure the test has its premise: if the model had a key encoder, the checks below would
    // prove nothing about a model without one.
    ASSERT_EQ(project->GetTerminal()->GetEncoder(TOKey::kKind), nullptr);
    ASSERT_EQ(project->GetKeyContainer()->GetCount(), 3);
    ASSERT_NE(project->GetKeyContainer()->FindKey(6), nullptr);
    EXPECT_EQ(project->GetKeyContainer()->FindKey(6)->m_Value.GetValue(), 4);
    // The file names no program version: saving asks first.
    user.Answer(IDYES);
    ASSERT_EQ(project->SaveToFile(out.string().c_str()), PROJECT_SAVED);
    const std::string saved = read(out);
    // Looks for the sections inside the saved file instead of comparing whole files, since saving
    // a project also writes parts the input did not have.
    EXPECT_NE(saved.find(sections), std::string::npos) << saved;
    EXPECT_NE(saved.find(macros), std::string::npos) << saved;

    // The second round starts from the program's own output. A field that was kept once but is
    // written in a form the reader does not take back would be lost here.
    auto reloaded = std::make_unique<DProject>();
    reloaded->CreateContents(0);
    ASSERT_EQ(reloaded->LoadFromFile(out.string().c_str()), 1);
    // No answer is prepared for this save, unlike the first one.
    ASSERT_EQ(reloaded->SaveToFile(again.string().c_str()), PROJECT_SAVED);
    const std::string savedAgain = read(again);
    EXPECT_NE(savedAgain.find(sections), std::string::npos) << savedAgain;
    EXPECT_NE(savedAgain.find(macros), std::string::npos) << savedAgain;
    std::error_code ec;
    // With an error code as argument the call does not throw, so a directory that cannot be
    // removed does not fail the test.
    fs::remove_all(dir, ec);
}
