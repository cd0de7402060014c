// The function-key and macro encoders of the model generations: their
// actions, fields, checks and records.

#include "encoders/TOKey.h"
#include "encoders/TOKeyModels.h"
#include "encoders/TOMacro.h"

#include "docmodel/ErrorRecord.h"
#include "platform/base/Profile.h"
#include "project/DKey.h"
#include "project/DMacro.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "terminals/EncoderFactory.h"
#include "terminals/TerminalRegistry.h"
#include "tests/support/DocumentText.h"
#include "tests/support/RecordingTransferMessage.h"
#include "tests/support/TestProject.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

// Any encoder: the touch keys' and the alarms' stand-in.
struct PresentEncoder : TObject {
    using TObject::TObject;
    // Reports success without touching the message or the object. That is enough where a test
    // depends on an encoder being there and not on what it does.
    int Write(TransferMessage*, DBase*) override { return 1; }
    int Read(TransferMessage*, DBase*) override { return 1; }
};

// A project on the test model (the test driver: "M" bits, "D" words) whose
// key and macro encoders the test names.
class KeyEncoderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The factory has to be known under this name before a test passes "Present" to
        // SetEncoderClass.
        RegisterEncoderFactory("Present", [](Terminal* t) -> TObject* { return new PresentEncoder(t); });
        project_ = env_.NewProject();
        terminal_ = static_cast<TestTerminal*>(project_->GetTerminal());
        // The 41 is the first key of the extended set; ExtendedKeysCountFromTheirSet relies on it.
        // Keys() repeats the call because it works on a new terminal.
        terminal_->SetFunctionKeySets(1, 16, 0, 0, 41, 20);
    }
    // Runs before the members are destroyed, so the global pointer that Macros() sets to project_
    // is cleared while the project still exists.
    void TearDown() override { SetCurrentProject(nullptr); }

    // Makes a new project and terminal, names the encoder classes on it and then asks for the key
    // encoder. The classes must be set before GetEncoder. Each call replaces project_ and
    // terminal_, so use an encoder before the next call and do not keep it beyond.
    TOKey* Keys(const char* className, bool touch = false, bool alarms = false)
    {
        // A fresh model object, so that the encoders are made anew.
        project_ = env_.NewProject();
        terminal_ = static_cast<TestTerminal*>(project_->GetTerminal());
        terminal_->SetFunctionKeySets(1, 16, 0, 0, 41, 20);
        terminal_->SetEncoderClass(Terminal::ENC_Key, className);
        if (touch)
            terminal_->SetEncoderClass(Terminal::ENC_GrTouchKey, "Present");
        if (alarms)
            terminal_->SetEncoderClass(Terminal::ENC_Alarm, "Present");
        // The cast gives null both for a missing encoder and for one of another class. The failure
        // is recorded here, but null is still returned to the caller.
        auto* keys = dynamic_cast<TOKey*>(terminal_->GetEncoder(TOKey::kKind));
        EXPECT_NE(keys, nullptr) << className;
        return keys;
    }

    // Address and key type are not matched against each other here, so the tests can also build
    // pairs that Verify must refuse, such as a word address with Toggle.
    static DKey IOKey(int no, const char* address, int type)
    {
        DKey key(no);
        key.m_Type.SetValue(KeyAction::IO);
        SetAddress(key.m_IO, address);
        key.m_IOEventType.SetValue(type);
        return key;
    }

    TestProjectEnvironment env_;
    std::unique_ptr<DProject> project_;
    TestTerminal* terminal_ = nullptr;
};

std::string KeyEncoderStr(const CString& s) { return std::string(s.c_str()); }

// The step at the index of the macro.
DMacroKey* StepAt(const DMacroEventContainer& macro, int index)
{
    // Walks index steps on from the first, so index 2 gives the third step. A macro with fewer
    // steps gives null, which the caller has to rule out before using the result.
    POSITION p = nullptr;
    DBase* step = macro.GetFirst(p);
    for (int i = 0; step && i < index; ++i)
        step = macro.GetNext(p);
    return static_cast<DMacroKey*>(step);
}

} // namespace

TEST_F(KeyEncoderTest, EachGenerationAllowsItsOwnActions)
{
    // Many rows come in pairs that differ in one flag. With touch keys the K700 loses Increment
    // and the K700_200 loses LogSet and Set, but the K700_400 keeps LogSet. AlarmAck needs the
    // alarm encoder on the K100, and the K50 refuses it even with one.
    struct Case {
        const char* encoder;
        bool touch;
        bool alarms;
        int type;
        int expected;
    } cases[] = {
        {"TOKey", false, false, KeyAction::IO, 0},
        {"TOKey", false, false, KeyAction::Return, kErrEntryNotValid},
        {"TOKey_50_3", false, false, KeyAction::PageDown, 0},
        {"TOKey_90", false, false, KeyAction::Decrement, 0},
        {"TOKey_90", false, false, KeyAction::BlockJump, kErrEntryNotValid},
        {"TOKey_K700", false, false, KeyAction::Increment, 0},
        {"TOKey_K700", true, false, KeyAction::Increment, kErrEntryNotValid},
        {"TOKey_K700", false, false, KeyAction::Momentary, kErrEntryNotValid},
        {"TOKey_K300", false, false, KeyAction::Momentary, 0},
        {"TOKey_K300", false, false, KeyAction::LogSet, 0},
        {"TOKey_K700_200", false, false, KeyAction::LogSet, 0},
        {"TOKey_K700_200", true, false, KeyAction::LogSet, kErrEntryNotValid},
        {"TOKey_K700_200", false, false, KeyAction::Set, 0},
        {"TOKey_K700_200", true, false, KeyAction::Set, kErrEntryNotValid},
        {"TOKey_K700_200", false, false, KeyAction::ProjDeleteCard, 0},
        {"TOKey_K700_400", true, false, KeyAction::LogSet, 0},
        {"TOKey_K900_500", false, false, KeyAction::Connect, 0},
        {"TOKey_K900_500", false, false, KeyAction::Macro, kErrEntryNotValid},
        {"TOKey_K900_600", false, false, KeyAction::Macro, 0},
        {"TOKey_K900_600", false, false, KeyAction::RecCD, kErrEntryNotValid},
        {"TOKey_K200", false, false, KeyAction::ZoomUp, kErrEntryNotValid},
        {"TOKey_K200", true, false, KeyAction::Set, 0},
        {"TOKey_K200_600", false, false, KeyAction::Macro, 0},
        {"TOKey_K100", false, true, KeyAction::AlarmAck, 0},
        {"TOKey_K100", false, false, KeyAction::AlarmAck, kErrEntryNotValid},
        {"TOKey_K100", false, true, KeyAction::List, kErrEntryNotValid},
        {"TOKey_K100_600", false, false, KeyAction::RecAppend, 0},
        {"TOKey_K50", false, true, KeyAction::BlockJump, 0},
        {"TOKey_K50", false, true, KeyAction::AlarmAck, kErrEntryNotValid},
    };
    for (const Case& c : cases) {
        TOKey* keys = Keys(c.encoder, c.touch, c.alarms);
        ASSERT_NE(keys, nullptr);
        EXPECT_EQ(keys->ValidateType(c.type), c.expected) << c.encoder << " type " << c.type;
    }

    // The K710 refuses the password change and allows all else the K700 does.
    std::vector<int> k700;
    // Keeps the K700 answers by type, type 1 at index 0. They are gathered as plain numbers
    // because the call for the K710 below replaces the terminal.
    for (int type = 1; type <= 38; ++type)
        k700.push_back(Keys("TOKey_K700")->ValidateType(type));
    TOKey* k710 = Keys("TOKey_K710");
    // LogSet is the one type where the K710 must refuse; for all other types the expected answer
    // is the K700's own, whether allowed or refused.
    for (int type = 1; type <= 38; ++type)
        EXPECT_EQ(k710->ValidateType(type), type == KeyAction::LogSet ? kErrEntryNotValid : k700[size_t(type - 1)])
            << type;

    // Main on the TALVEN generations only without the model's restrictions.
    TOKey* talven = Keys("TOKey_TALVEN30");
    // The same encoder gives both answers, so the edition must be looked at in each check and not
    // once when the encoder is made.
    terminal_->edition = 1;
    EXPECT_EQ(talven->ValidateType(KeyAction::Main), kErrEntryNotValid);
    terminal_->edition = 0;
    EXPECT_EQ(talven->ValidateType(KeyAction::Main), 0);

    // Append recipe with the user's setting.
    TOKey* k900 = Keys("TOKey_K900_500");
    // The setting lies outside the project and would outlast the test, so it is kept here and
    // written back at the end. The checks in between are EXPECTs, which do not leave the test
    // before that.
    const CString before = GetProfileString("General", "AppendRecipe", "");
    WriteProfileString("General", "AppendRecipe", "Yes");
    EXPECT_EQ(k900->ValidateType(KeyAction::RecAppend), 0);
    WriteProfileString("General", "AppendRecipe", "No");
    EXPECT_EQ(k900->ValidateType(KeyAction::RecAppend), kErrEntryNotValid);
    // An empty text means there was no value before. Null is passed then, which in the Windows
    // profile functions removes the entry instead of storing an empty one.
    WriteProfileString("General", "AppendRecipe", before.IsEmpty() ? nullptr : before.c_str());
}

TEST_F(KeyEncoderTest, TheFieldsAKeyUsesFollowTheGeneration)
{
    // The answers are compared as numbers, 1 for a field the generation uses and 0 for one it does
    // not. The rows go from a key without any of the four fields to the K900_410 with all of them.
    struct Case {
        const char* encoder;
        int blockNo, value, ioEventType, eventValue;
    } cases[] = {
        {"TOKey_90", 0, 0, 0, 0},       {"TOKey_90_11", 1, 0, 0, 0},    {"TOKey_K300", 1, 0, 0, 0},
        {"TOKey_K700_200", 1, 1, 1, 0}, {"TOKey_K900_410", 1, 1, 1, 1}, {"TOKey_K100_600", 1, 1, 1, 0},
    };
    for (const Case& c : cases) {
        TOKey* keys = Keys(c.encoder);
        EXPECT_EQ(keys->HasBlockNo(), c.blockNo) << c.encoder;
        EXPECT_EQ(keys->HasValue(), c.value) << c.encoder;
        EXPECT_EQ(keys->HasIOEventType(), c.ioEventType) << c.encoder;
        EXPECT_EQ(keys->HasEventValue(), c.eventValue) << c.encoder;
    }
    // Keys 14-18 of the 90_11 generation do the terminal's own functions.
    TOKey* keys = Keys("TOKey_90_11");
    DKey key;
    keys->SetDefaultsFor(15, &key);
    EXPECT_EQ(key.GetNo(), 15);
    EXPECT_EQ(key.m_Type.GetValue(), KeyAction::AlarmList);
    keys = Keys("TOKey_K700");
    // The same key still holds AlarmList from the call before, so this also shows that the
    // defaults overwrite an earlier type and do not merely fill in a blank one.
    keys->SetDefaultsFor(15, &key);
    EXPECT_EQ(key.m_Type.GetValue(), KeyAction::IO);
    EXPECT_EQ(KeyEncoderStr(key.m_EventValue.GetString()), "0");
}

TEST_F(KeyEncoderTest, KeysTravelInTheirGenerationsForm)
{
    // The generations differ in how much of a key they send. The 90_11 ends after the function,
    // the K700 adds a third field, the K700_200 puts the key type behind a semicolon, and the
    // K900_410 the event value behind that. The K200 and K100_600 send these in lines of their
    // own.
    struct Case {
        const char* encoder;
        DKey key;
        std::string sent;
    };
    DKey toggle = IOKey(3, "M10", KeyType::Toggle);
    DKey grouped = IOKey(4, "M11", KeyType::Grouped);
    // This 2 shows up in the records of the K900_410 and the K100_600; the K700_400 sends the same
    // key as "M11;4" without it.
    grouped.m_EventValue.SetText("2");
    DKey macro(5);
    macro.m_Type.SetValue(KeyAction::Macro);
    macro.m_Value.SetValue(3);
    DKey jump(6);
    jump.m_Type.SetValue(KeyAction::BlockJump);
    jump.m_BlockNo.SetValue(12);
    DKey increment(7);
    increment.m_Type.SetValue(KeyAction::Increment);
    // The 5 appears as "INC5" on the K700_200, while the 90_11 sends a bare "INC".
    increment.m_Value.SetValue(5);
    const Case cases[] = {
        {"TOKey_90_11", toggle, "3\nM10\n"},
        {"TOKey_90_11", jump, "6\nBL12\n"},
        {"TOKey_90_11", increment, "7\nINC\n"},
        {"TOKey_K700", toggle, "3\nM10\n0\n"},
        {"TOKey_K700_200", toggle, "3\nM10;1\n0\n"},
        {"TOKey_K700_200", increment, "7\nINC5\n0\n"},
        {"TOKey_K700_400", grouped, "4\nM11;4\n0\n"},
        {"TOKey_K900_410", grouped, "4\nM11;4;2\n0\n"},
        {"TOKey_K900_600", macro, "5\nMACRO3\n0\n"},
        {"TOKey_K200", toggle, "3\nM10\n0\n1\n"},
        {"TOKey_K100_600", grouped, "4\nM11\n0\n4\n2\n"},
        {"TOKey_K200_600", macro, "5\nMACRO3\n0\n0\n0\n"},
    };
    for (const Case& c : cases) {
        TOKey* keys = Keys(c.encoder);
        TransferMessage m;
        m.BeginMessage(TC_SU);
        // Write takes a pointer to a key that is not const and the case is const, so a copy is
        // passed.
        DKey key(c.key);
        ASSERT_EQ(keys->Write(&m, &key), 1) << c.encoder;
        EXPECT_EQ(SentText(m), c.sent) << c.encoder;

        // And back.
        ASSERT_TRUE(ReceiveText(m, c.sent));
        DKey read;
        ASSERT_EQ(keys->Read(&m, &read), 1) << c.encoder;
        // Number and action are all that is compared, because some forms drop the rest: the K700
        // sends the Toggle key as "M10", from which its key type cannot be read back.
        EXPECT_EQ(read.GetNo(), key.GetNo()) << c.encoder;
        EXPECT_EQ(read.m_Type.GetValue(), key.m_Type.GetValue()) << c.encoder;
    }
}

TEST_F(KeyEncoderTest, ReceivedKeyTexts)
{
    TOKey* keys = Keys("TOKey_K900_600");
    TransferMessage m;
    // Each text is read into a new key, so a value the text does not give shows the default. The
    // checks are EXPECTs because an ASSERT cannot be used in a function that returns a value.
    auto read = [&](const std::string& text) {
        DKey key;
        EXPECT_TRUE(ReceiveText(m, text));
        EXPECT_EQ(keys->Read(&m, &key), 1) << text;
        return key;
    };
    // Without a code behind the address the key type is Momentary.
    DKey plain = read("3\nM10\n0\n");
    EXPECT_EQ(plain.m_Type.GetValue(), KeyAction::IO);
    EXPECT_EQ(plain.m_IOEventType.GetValue(), KeyType::Momentary);
    EXPECT_EQ(KeyEncoderStr(plain.m_IO.GetAddress()), "M10");
    // The digits behind the function name go to m_Value, here 12, and the third field is the
    // security level.
    DKey macro = read("5\nMACRO12\n2\n");
    EXPECT_EQ(macro.m_Type.GetValue(), KeyAction::Macro);
    EXPECT_EQ(macro.m_Value.GetValue(), 12);
    EXPECT_EQ(macro.m_SecurityLevel.GetValue(), 2);
    // Three parts separated by semicolons: the address D100, key type 5, which is SetAnalog, and
    // the event value 250.
    DKey analog = read("4\nD100;5;250\n0\n");
    EXPECT_EQ(analog.m_IOEventType.GetValue(), KeyType::SetAnalog);
    EXPECT_EQ(KeyEncoderStr(analog.m_EventValue.GetString()), "250");
    // A text that names no function is an address; a code beyond the key
    // types is Momentary.
    DKey other = read("6\nM20;9\n0\n");
    EXPECT_EQ(other.m_Type.GetValue(), KeyAction::IO);
    EXPECT_EQ(KeyEncoderStr(other.m_IO.GetAddress()), "M20");
    EXPECT_EQ(other.m_IOEventType.GetValue(), KeyType::Momentary);
    // "RECDELC" is not "RECDEL" and "LOGOUT" not "LOGIN".
    EXPECT_EQ(read("7\nRECDELC\n0\n").m_Type.GetValue(), KeyAction::RecDeleteCard);
    EXPECT_EQ(read("7\nLOGOUT\n0\n").m_Type.GetValue(), KeyAction::Logout);
    // Empty fields keep the defaults.
    DKey empty = read("\n\n\n");
    EXPECT_EQ(empty.GetNo(), 0);
    EXPECT_EQ(empty.m_Type.GetValue(), KeyAction::IO);
}

TEST_F(KeyEncoderTest, ExtendedKeysCountFromTheirSet)
{
    TOKey* keys = Keys("TOKey_K700");
    TransferMessage m;
    m.BeginMessage(TC_SU);
    // The state tells the encoder that the keys belong to the extended set. It is set after
    // BeginMessage and before Write.
    m.m_state = TOKey::kExtendedKeysState;
    DKey key = IOKey(41, "M1", KeyType::Momentary);
    ASSERT_EQ(keys->Write(&m, &key), 1);
    // The set starts at 41, so key 41 travels as 41 - 41 + 1 = 1.
    EXPECT_EQ(SentText(m), "1\nM1\n0\n");
    ASSERT_TRUE(ReceiveText(m, "1\nM1\n0\n"));
    // The message has been filled anew, so the state is set once more before Read, which turns the
    // 1 back into 41.
    m.m_state = TOKey::kExtendedKeysState;
    DKey read;
    ASSERT_EQ(keys->Read(&m, &read), 1);
    EXPECT_EQ(read.GetNo(), 41);
}

TEST_F(KeyEncoderTest, AddressesMustSuitTheKeyType)
{
    // The two generations refuse the same pair differently. For D100 with Toggle the K900_600
    // names the key type, since it also has SetAnalog for words, while the K700_400 names the
    // address as not being a bit.
    struct Case {
        const char* encoder;
        const char* address;
        int type;
        int code;
        bool onType; // the finding names the key type, else the address
    } cases[] = {
        {"TOKey_K900_600", "M10", KeyType::SetAnalog, kErrAnalogEventDigitalIO, true},
        {"TOKey_K900_600", "D100", KeyType::Toggle, kErrDigitalEventAnalogIO, true},
        {"TOKey_K900_600", "D100", KeyType::SetAnalog, 0, false},
        {"TOKey_K700_400", "D100", KeyType::Toggle, kErrIONotBit, false},
        {"TOKey_K700_400", "M10", KeyType::Toggle, 0, false},
    };
    for (const Case& c : cases) {
        TOKey* keys = Keys(c.encoder);
        DKey key = IOKey(3, c.address, c.type);
        DDataField* offending = nullptr;
        EXPECT_EQ(keys->Verify(&key, offending), c.code) << c.encoder << " " << c.address;
        if (c.code) {
            // The two fields have different types, and the conditional needs a common one, hence
            // the casts to DDataField. A case with code 0 skips this comparison.
            EXPECT_EQ(offending,
                      c.onType ? static_cast<DDataField*>(&key.m_IOEventType) : static_cast<DDataField*>(&key.m_IO))
                << c.encoder << " " << c.address;
        }
    }
}

// ===== macros

class MacroEncoderTest : public KeyEncoderTest {
protected:
    // Keys() has to come first: it replaces the project and the terminal, and classes set earlier
    // would be lost with them. The project is then made the current one, which TearDown takes
    // back. The step class decides the form in which the steps travel.
    TOMacroEventContainer* Macros(const char* stepClass)
    {
        Keys("TOKey_K900_600");
        terminal_->SetEncoderClass(Terminal::ENC_MacroEventContainer, "TOMacroEventContainer");
        terminal_->SetEncoderClass(Terminal::ENC_MacroKey, stepClass);
        SetCurrentProject(project_.get());
        return dynamic_cast<TOMacroEventContainer*>(terminal_->GetEncoder(TOMacroEventContainer::kKind));
    }
};

TEST_F(MacroEncoderTest, AMacroTravelsWithEightSteps)
{
    TOMacroEventContainer* encoder = Macros("TOMacroKey");
    ASSERT_NE(encoder, nullptr);
    // The steps are added without numbers of their own; their place in the macro gives the number
    // sent, 1 to 3 here.
    DMacroEventContainer macro;
    macro.m_Name.SetText("START");
    macro.m_No.SetValue(4);
    DMacroKey set;
    SetAddress(set.m_IO, "M10");
    set.m_IOEventType.SetValue(KeyType::Set);
    macro.AddStepCopy(set);
    DMacroKey jump;
    jump.m_Type.SetValue(KeyAction::BlockJump);
    jump.m_BlockNo.SetValue(7);
    macro.AddStepCopy(jump);
    DMacroKey analog;
    SetAddress(analog.m_IO, "D100");
    analog.m_IOEventType.SetValue(KeyType::SetAnalog);
    analog.m_EventValue.SetText("250");
    macro.AddStepCopy(analog);

    TransferMessage m;
    m.BeginMessage(TC_SU);
    ASSERT_EQ(encoder->Write(&m, &macro), 1);
    // After "MC", number and name come eight steps of three lines: step number, function and
    // security level. Three steps are filled and 4 to 8 go out with an empty function, so the
    // record has 3 + 8 * 3 = 27 lines.
    const std::string sent = "MC\n4\nSTART\n1\nM10;2\n0\n2\nBL7\n0\n3\nD100;5;250\n0\n"
                             "4\n\n0\n5\n\n0\n6\n\n0\n7\n\n0\n8\n\n0\n";
    EXPECT_EQ(SentText(m), sent);

    ASSERT_TRUE(ReceiveText(m, sent));
    DMacroEventContainer read;
    ASSERT_EQ(encoder->Read(&m, &read), 1);
    EXPECT_EQ(KeyEncoderStr(read.GetName()), "START");
    EXPECT_EQ(read.GetNo(), 4);
    // Eight steps were received but three are kept: a step with an empty function is not added to
    // the macro.
    ASSERT_EQ(read.GetCount(), 3);
    EXPECT_TRUE(read.IsEqual(&macro));
    DMacroKey* third = StepAt(read, 2);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->m_IOEventType.GetValue(), KeyType::SetAnalog);
    EXPECT_EQ(KeyEncoderStr(third->m_EventValue.GetString()), "250");
    // The index counts from 0 and the step number from 1, so the step at index 2 has number 3.
    EXPECT_EQ(third->GetNo(), 3);
}

TEST_F(MacroEncoderTest, AnUnnamedMacroIsNamedOnlyWhenItKeepsAStep)
{
    TOMacroEventContainer* encoder = Macros("TOMacroKey");
    TransferMessage m;
    // Steps 2 to 8 without a function. Both messages below supply step 1 themselves and append
    // these to reach the eight steps of a record.
    std::string empties;
    for (int i = 2; i <= 8; ++i)
        empties += std::to_string(i) + "\n\n0\n";
    ASSERT_TRUE(ReceiveText(m, "MC\n5\n\n1\nBL3\n0\n" + empties));
    DMacroEventContainer named;
    ASSERT_EQ(encoder->Read(&m, &named), 1);
    // The name field was empty but step 1 holds a block jump, so the macro is named after its
    // number 5.
    EXPECT_EQ(KeyEncoderStr(named.GetName()), "Macro 5");
    // Here step 1 is empty as well. No step remains, and the name stays empty although the number
    // 6 was received.
    ASSERT_TRUE(ReceiveText(m, "MC\n6\n\n1\n\n0\n" + empties));
    DMacroEventContainer unnamed;
    ASSERT_EQ(encoder->Read(&m, &unnamed), 1);
    EXPECT_EQ(KeyEncoderStr(unnamed.GetName()), "");
    EXPECT_EQ(unnamed.GetCount(), 0);
}

TEST_F(MacroEncoderTest, TheSmallerModelsSendEventCodeAndValueApart)
{
    TOMacroEventContainer* encoder = Macros("TOMacroKey_1200");
    ASSERT_NE(encoder, nullptr);
    DMacroEventContainer macro;
    macro.m_No.SetValue(1);
    macro.m_Name.SetText("A");
    DMacroKey analog;
    SetAddress(analog.m_IO, "D100");
    analog.m_IOEventType.SetValue(KeyType::SetAnalog);
    analog.m_EventValue.SetText("250");
    macro.AddStepCopy(analog);
    TransferMessage m;
    m.BeginMessage(TC_SU);
    ASSERT_EQ(encoder->Write(&m, &macro), 1);
    // Five lines a step here: number, address, security level, key type and event value. The type
    // 5 and the 250 stand in lines of their own, where TOMacroKey sends "D100;5;250" in one.
    std::string expected = "MC\n1\nA\n1\nD100\n0\n5\n250\n";
    for (int i = 2; i <= 8; ++i)
        expected += std::to_string(i) + "\n\n0\n0\n\n";
    const std::string sent = SentText(m);
    EXPECT_EQ(sent, expected);
    ASSERT_TRUE(ReceiveText(m, sent));
    DMacroEventContainer read;
    ASSERT_EQ(encoder->Read(&m, &read), 1);
    // The count must hold before the next line, since StepAt gives null for an empty macro and the
    // result is used at once.
    ASSERT_EQ(read.GetCount(), 1);
    EXPECT_EQ(StepAt(read, 0)->m_IOEventType.GetValue(), KeyType::SetAnalog);
}

TEST_F(MacroEncoderTest, StepsAreCheckedAndSized)
{
    // Called for its setup; the container encoder it returns is not needed, as the step encoder is
    // fetched from the same terminal.
    Macros("TOMacroKey");
    auto* steps = dynamic_cast<TOMacroKey*>(terminal_->GetEncoder(TOMacroKey::kKind));
    ASSERT_NE(steps, nullptr);
    DMacroKey momentary;
    SetAddress(momentary.m_IO, "M10");
    momentary.m_IOEventType.SetValue(KeyType::Momentary);
    DDataField* offending = nullptr;
    // M10 is a bit and would suit a momentary key, so the refusal concerns the key type itself: a
    // macro step does not accept Momentary.
    EXPECT_EQ(steps->Verify(&momentary, offending), kErrEntryNotValid);
    EXPECT_EQ(offending, &momentary.m_IOEventType);
    DMacroKey jump;
    // With a block jump the address plays no part, so the word address set below must not lead to
    // a finding.
    jump.m_Type.SetValue(KeyAction::BlockJump);
    SetAddress(jump.m_IO, "D100"); // not looked at
    EXPECT_EQ(steps->Verify(&jump, offending), 0);

    // 3 less on a model without digital properties.
    const int full = terminal_->GetIORefSize() + terminal_->GetObjectOverheadA() + terminal_->GetObjectOverheadB() + 11;
    EXPECT_EQ(steps->GetSize(&jump), full - 3);
    // Changed on the live terminal between two calls on the same step encoder, so the size must
    // look for the digital properties each time. That an encoder is there is enough, whatever its
    // class.
    terminal_->SetEncoderClass(Terminal::ENC_DigitalProperty, "Present");
    EXPECT_EQ(steps->GetSize(&jump), full);
}

// ===== the models

TEST(KeyEncoderModelsTest, EveryModelHandsOutItsKeyAndMacroEncoders)
{
    // Flag numbers start at 1, so the array has one element more than there are flags and element
    // 0 stays unused.
    int flags[TerminalRegistry::FLAG_COUNT + 1] = {};
    for (int f = 1; f <= TerminalRegistry::FLAG_COUNT; ++f) {
        // The old values are kept because the registry is shared by all tests in the process; all
        // flags are then switched on for the models below.
        flags[f] = TerminalRegistry::GetEnableFlag(f);
        TerminalRegistry::SetEnableFlag(f, 1);
    }
    struct Case {
        const char* model;
        const std::type_info* key; // null: no key encoder
        bool macros;
    } cases[] = {
        {"VOXK700_100", &typeid(TOKey_K700), false},
        {"VOXK710_110", &typeid(TOKey_K710), false},
        {"VOXK700_200", &typeid(TOKey_K700_200), false},
        {"VOXK900_410", &typeid(TOKey_K900_410), false},
        {"VOXK900_500", &typeid(TOKey_K900_500), false},
        {"VOXK900_600", &typeid(TOKey_K900_600), true},
        {"VOXK910WEMO_600", &typeid(TOKey_K900_600), true},
        {"VOXK200_600", &typeid(TOKey_K200_600), true},
        {"VOXK100_400", &typeid(TOKey_K100), false},
        {"VOXK50_100", &typeid(TOKey_K50), false},
        {"VOXK100_600", &typeid(TOKey_K100_600), true},
        {"VOXK610_600", nullptr, true},
        {"VOXK910_600", nullptr, true},
    };
    for (const Case& c : cases) {
        int id = 0;
        // Ids may have gaps, where the name is null and the id is passed over. The search ends at
        // the first match; an id still 0 afterwards means the model was not found.
        for (int i = 1; i < 400 && !id; ++i)
            if (const char* name = TerminalRegistry::GetClassNameById(i); name && std::string(name) == c.model)
                id = i;
        ASSERT_NE(id, 0) << c.model;
        std::unique_ptr<Terminal> t = TerminalRegistry::CreateTerminal(id);
        ASSERT_NE(t, nullptr) << c.model;
        TObject* key = t->GetEncoder(TOKey::kKind);
        // typeid compares the exact class, so a K710 that handed out the K700 encoder would be
        // noticed even if one class derives from the other. Null is dealt with first, as typeid on
        // a dereferenced null pointer throws.
        if (!c.key)
            EXPECT_EQ(key, nullptr) << c.model;
        else if (key)
            EXPECT_EQ(typeid(*key), *c.key) << c.model;
        else
            ADD_FAILURE() << c.model << " has no key encoder";
        // The macro encoder and the step encoder must be there together or not at all. They do not
        // depend on the key encoder: VOXK610_600 has both without one.
        EXPECT_EQ(t->GetEncoder(TOMacroEventContainer::kKind) != nullptr, c.macros) << c.model;
        EXPECT_EQ(t->GetEncoder(TOMacroKey::kKind) != nullptr, c.macros) << c.model;
    }
    // Puts the flags back so that tests running later find the registry as it was.
    for (int f = 1; f <= TerminalRegistry::FLAG_COUNT; ++f)
        TerminalRegistry::SetEnableFlag(f, flags[f]);
}
