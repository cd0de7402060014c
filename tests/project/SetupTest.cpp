// Setup objects and the terminal setup root.

#include "project/DSetup.h"

#include "docmodel/CVerifyPoint.h"
#include "docmodel/DocPrintOptions.h"
#include "docmodel/ErrorRecord.h"
#include "docmodel/TextArchive.h"
#include "platform/base/Archive.h"
#include "platform/base/File.h"
#include "project/Globals.h"
#include "tests/support/LinePrinter.h"
#include "tests/support/SectionText.h"
#include "tests/support/TestSetup.h"
#include "tests/support/TestTerminal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A terminal that is current while it lives.
struct SetupCurrentTerminal : TestTerminal {
    SetupCurrentTerminal() : previous(SetCurrentTerminal(this)) {}
    ~SetupCurrentTerminal() override { SetCurrentTerminal(previous); }
    Terminal* previous;
};

// The log entries of one operation, as kinds in order.
std::vector<int> kindsOf(const char* operation)
{
    std::vector<int> kinds;
    const std::string prefix = std::string(operation) + " ";
    for (const std::string& entry : MemberLog())
        if (entry.rfind(prefix, 0) == 0)
            kinds.push_back(std::stoi(entry.substr(prefix.size())));
    return kinds;
}

} // namespace

// ----- the pattern of every setup class

TEST(SetupObjectTest, DefaultsComeFromTheCurrentModel)
{
    SetupCurrentTerminal a;
    auto scriptA = GiveSetupEncoder(a, Terminal::ENC_SetupClock);
    scriptA->defaults = {{"Value", "5"}, {"Label", "A"}};
    TestSetupObject object;
    EXPECT_EQ(object.m_Value.GetValue(), 5u);
    EXPECT_EQ(object.m_Label.GetString(), "A");
    EXPECT_EQ(scriptA->calls, std::vector<std::string>{"Defaults 74"});

    // Reset after a change of model takes the new model's defaults.
    TestTerminal b;
    auto scriptB = GiveSetupEncoder(b, Terminal::ENC_SetupClock);
    scriptB->defaults = {{"Value", "9"}};
    SetCurrentTerminal(&b);
    object.m_Label.SetText("kept");
    object.Reset();
    EXPECT_EQ(object.m_Value.GetValue(), 9u);
    EXPECT_EQ(object.m_Label.GetString(), "kept");
    SetCurrentTerminal(&a);

    // A model without the setting: the constructor's values, not
    // supported, no value accepted, not valid.
    TestTerminal none;
    SetCurrentTerminal(&none);
    TestSetupObject bare;
    EXPECT_EQ(bare.m_Value.GetValue(), 0u);
    EXPECT_FALSE(bare.IsSupportedByTerminal());
    EXPECT_FALSE(bare.m_Value.IsSupportedByTerminal());
    EXPECT_FALSE(bare.m_Value.IsValidText("1"));
    EXPECT_FALSE(bare.Verify(nullptr));
    SetCurrentTerminal(&a);
}

TEST(SetupObjectTest, FieldsTheModelLacksAreNotWrittenButRead)
{
    SetupClassesGuard classes({}, true);
    SetupCurrentTerminal terminal;
    auto script = GiveSetupEncoder(terminal, Terminal::ENC_SetupClock);
    script->unsupported = {"Extra"};
    TestSetupObject object;
    object.m_Value.SetValue(3);
    object.m_Extra.SetValue(4);
    const std::string text = WrittenSection(object);
    EXPECT_NE(text.find("\nValue=3\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("Extra"), std::string::npos) << text;

    TestSetupObject back;
    EXPECT_TRUE(ReadSection(back, text + "Extra=7\n"));
    EXPECT_EQ(back.m_Value.GetValue(), 3u);
    EXPECT_EQ(back.m_Extra.GetValue(), 7u);

    // Two objects that differ only there are equal; the copy takes all.
    EXPECT_TRUE(back.IsEqual(&object));
    back.m_Value.SetValue(8);
    EXPECT_FALSE(back.IsEqual(&object));
    TestSetupObject copy;
    copy.CopyFrom(&back);
    EXPECT_EQ(copy.m_Value.GetValue(), 8u);
    EXPECT_EQ(copy.m_Extra.GetValue(), 7u);
    // Another kind is never equal.
    RecordingMember other(75);
    EXPECT_FALSE(copy.IsEqual(&other));

    // After a change to this model, the field it lacks goes back to a new
    // object's value.
    TestTerminal previous;
    GiveSetupEncoder(previous, Terminal::ENC_SetupClock);
    SetConversionTerminal(&previous);
    EXPECT_EQ(copy.RemoveUnsupported(1), 0);
    SetConversionTerminal(nullptr);
    EXPECT_EQ(copy.m_Extra.GetValue(), 0u);
    EXPECT_EQ(copy.m_Value.GetValue(), 8u);
}

TEST(SetupObjectTest, ValuesLengthsAndChecksGoThroughTheEncoder)
{
    SetupCurrentTerminal terminal;
    auto script = GiveSetupEncoder(terminal, Terminal::ENC_SetupClock);
    TestSetupObject object;
    script->calls.clear();
    script->checks = {{"Value", kErrValueTooLarge}};
    EXPECT_FALSE(object.m_Value.IsValidText("300"));
    EXPECT_EQ(GetErrorCode(), kErrValueTooLarge);
    EXPECT_EQ(script->calls, std::vector<std::string>{"Check Value 300"});
    script->checks = {{"Value", kErrAccepted}};
    EXPECT_TRUE(object.m_Value.IsValidText("300"));
    EXPECT_FALSE(object.m_Value.IsValidText("70000")); // the field's own range first
    EXPECT_TRUE(object.m_Extra.IsValidText("70"));     // support only: no check

    script->maxLength = 3;
    EXPECT_EQ(object.m_Label.GetMaxLength(), 3);
    EXPECT_FALSE(object.m_Label.IsValidText("four"));
    EXPECT_EQ(GetErrorCode(), kErrStringTooLong);

    // The object's check: its code, the field at fault, and a finding in a
    // verification run.
    script->verifyCode = kErrEntryNotValid;
    script->offending = "Label";
    SetVerifying(1, 0);
    EXPECT_FALSE(object.Verify(nullptr));
    EXPECT_EQ(object.GetOffendingField(), &object.m_Label);
    EXPECT_EQ(GetVerifyErrorCount(), 1);
    CString finding;
    DBase* at = nullptr;
    ASSERT_TRUE(GetTestPoint(GetTestList(), 0, finding, at));
    EXPECT_EQ(at, &object);
    EXPECT_EQ(finding, "Clock settings - Entry is not valid");
    SetVerifying(0, 0);
    script->verifyCode = kErrAccepted;
    EXPECT_TRUE(object.Verify(nullptr));

    LinePrinter printer;
    EXPECT_TRUE(object.IsKeptOnOnePage(&printer, nullptr));
}

// ----- the setup root

namespace {

class SetupRootTest : public ::testing::Test {
protected:
    // A few places filled by recording members; the disk has no class, so
    // its place stays empty and its section is one the program cannot
    // read.
    SetupClassesGuard classes{{85, 78, 74, 82, 100, 101, 99, 115, 116, 87, 14}};
    ClassWithdrawn noDisk{kKindSetupDisk};
    SetupCurrentTerminal terminal;
};

} // namespace

TEST_F(SetupRootTest, PlacesAreFilledByTheClassesThatExist)
{
    DSetup setup;
    EXPECT_EQ(setup.GetMember(DSetup::CLOCK)->GetTypeId(), 74);
    EXPECT_EQ(setup.GetMember(DSetup::CLOCK)->GetParent(), &setup);
    EXPECT_EQ(setup.GetMember(DSetup::DISK), nullptr);
    EXPECT_EQ(setup.GetMemberOfKind(14), setup.GetMember(DSetup::KEY_PANELS));
    EXPECT_EQ(setup.GetMemberOfKind(77), nullptr);
    EXPECT_EQ(DSetup::GetMemberKind(DSetup::MULTI_LANGUAGE), 142);
    for (int walk = 0; walk < DSetup::WALK_COUNT; ++walk)
        EXPECT_FALSE(DSetup::GetWalk(DSetup::Walk(walk)).empty());
}

TEST_F(SetupRootTest, EveryWalkKeepsItsOwnOrder)
{
    DSetup setup, other;
    MemberLog().clear();
    setup.Reset();
    setup.CopyFrom(&other);
    setup.IsEqual(&other);
    SetVerifying(1, 0);
    setup.Verify(nullptr);
    SetVerifying(0, 0);
    setup.RemoveUnsupported(1);
    setup.AddIOReferences(nullptr);
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        setup.Serialize(ar);
    }

    // The clock and the key panels keep their values; the port
    // configurations are reset through the controller ports' defaults.
    EXPECT_EQ(kindsOf("Reset"), (std::vector<int>{78, 85, 87, 82, 100, 99, 101}));
    EXPECT_EQ(kindsOf("Copy"), (std::vector<int>{78, 85, 87, 74, 82, 100, 99, 101, 115, 116, 14}));
    EXPECT_EQ(kindsOf("Archive"), kindsOf("Copy"));
    // The port objects are not compared, but they are checked, after the
    // online options.
    EXPECT_EQ(kindsOf("Compare"), (std::vector<int>{78, 85, 87, 74, 82, 115, 116, 14}));
    EXPECT_EQ(kindsOf("Verify"), (std::vector<int>{78, 85, 87, 74, 82, 100, 101, 99, 115, 116, 14}));
    EXPECT_EQ(kindsOf("Adapt"), (std::vector<int>{78, 85, 87, 74, 82, 101, 115, 116, 14}));
    EXPECT_EQ(kindsOf("IO"), (std::vector<int>{85, 87, 78, 74, 82, 101, 115, 116, 14}));

    // The file order: SetupIndex, SetupSystemSignals, SetupClock ...,
    // the key panels last.
    const std::string text = WrittenSection(setup);
    std::vector<std::string> sections;
    for (size_t at = text.find("\n    [["); at != std::string::npos; at = text.find("\n    [[", at + 1))
        sections.push_back(text.substr(at + 7, text.find("]]", at) - at - 7));
    EXPECT_EQ(sections, (std::vector<std::string>{"SetupIndex",
                                                  "SetupSystemSignals",
                                                  "SetupClock",
                                                  "SetupCountry",
                                                  "SetupOnline",
                                                  "SetupAlarm",
                                                  "SetupUI",
                                                  "SetupPrinter",
                                                  "PLCPort",
                                                  "NetPort",
                                                  "PTNPort",
                                                  "SetupDataBuffert",
                                                  "SetupExpansionPorts",
                                                  "SetupModem",
                                                  "PortSel",
                                                  "RS232",
                                                  "RS422",
                                                  "SetupNoProt",
                                                  "NetServices",
                                                  "NetConnections",
                                                  "NetAccounts",
                                                  "SetupMultiLanguage",
                                                  "SetupTransparentCfg",
                                                  "KkeyContainer"}));
    EXPECT_EQ(text.rfind("[Setup]\n", 0), 0u);
}

TEST_F(SetupRootTest, PrintOutOrderWithTheDriverConfigurations)
{
    DSetup setup;
    DocPrintOptions options;
    LinePrinter printer;
    MemberLog().clear();
    EXPECT_TRUE(setup.PrintContents(&printer, nullptr, &options));
    EXPECT_EQ(kindsOf("Print"), (std::vector<int>{85, 87, 78, 74, 115, 116, 99, 82, 14}));
    EXPECT_TRUE(printer.Has("TERMINAL SETUP"));

    EXPECT_TRUE(setup.IsSelectedForPrint(&printer, &options));
    EXPECT_TRUE(setup.NeedsNewPage(&printer, &options));
    options.PrintSetup = 0;
    EXPECT_FALSE(setup.IsSelectedForPrint(&printer, &options));
    LinePrinter compact(1);
    EXPECT_FALSE(setup.NeedsNewPage(&compact, &options));
}

TEST_F(SetupRootTest, SubsectionsInAnyOrderTwiceOrUnknown)
{
    DSetup setup;
    EXPECT_TRUE(ReadSection(setup, "[Setup]\nDoc=plant\n"
                                   "    [[SetupClock]]\n    Value=1\n"
                                   "    [[SetupIndex]]\n    Value=2\n"
                                   "    [[Mystery]]\n    X=1\n        [[[Deep]]]\n        Y=2\n"
                                   "    [[SetupClock]]\n    Value=3\n"
                                   "    [[SetupDisk]]\n    Extension=LOG\n"));
    auto value = [&](DSetup::Member m) {
        return static_cast<RecordingMember*>(setup.GetMember(m))->m_Value.GetValue();
    };
    EXPECT_EQ(setup.m_Doc.GetString(), "plant");
    EXPECT_EQ(value(DSetup::CLOCK), 3u); // the later values win
    EXPECT_EQ(value(DSetup::INDEX_REGISTERS), 2u);
    // A section no member reads (an unknown one, or one whose class the
    // program does not have) is kept, and a copy keeps it too.
    ASSERT_EQ(setup.GetKeptSections().GetCount(), 2);
    EXPECT_EQ(setup.GetKeptSections().GetKeyword(0), "Mystery");
    EXPECT_EQ(setup.GetKeptSections().GetKeyword(1), "SetupDisk");
    DSetup copy;
    copy.Assign(setup);
    const std::string text = WrittenSection(copy);
    // Each after the sibling it followed; the second clock section is not
    // written again, so what followed it comes at the end.
    EXPECT_NE(
        text.find(
            "    Value=2\n\n    [[Mystery]]\n    X=1\n        [[[Deep]]]\n        Y=2\n\n    [[SetupSystemSignals]]"),
        std::string::npos)
        << text;
    const std::string tail = "\n    [[SetupDisk]]\n    Extension=LOG\n";
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
}

TEST_F(SetupRootTest, CheckAndComparison)
{
    DSetup setup, other;
    RecordingMember::Unsupported() = {85};
    RecordingMember::Invalid() = {78, 74};

    // Outside a verification run the first failure ends the walk; an
    // unsupported member is left out.
    MemberLog().clear();
    EXPECT_FALSE(setup.Verify(nullptr));
    EXPECT_EQ(kindsOf("Verify"), std::vector<int>{78});
    MemberLog().clear();
    SetVerifying(1, 0);
    EXPECT_FALSE(setup.Verify(nullptr));
    EXPECT_EQ(GetVerifyErrorCount(), 2);
    SetVerifying(0, 0);
    EXPECT_EQ(kindsOf("Verify"), (std::vector<int>{78, 87, 74, 82, 100, 101, 99, 115, 116, 14}));

    // Differences in the port objects do not count.
    RecordingMember::Invalid().clear();
    for (DSetup::Member m : {DSetup::CONTROLLER_PORT, DSetup::PRINTER_PORT, DSetup::NETWORK_PORT})
        static_cast<RecordingMember*>(other.GetMember(m))->m_Value.SetValue(5);
    EXPECT_TRUE(setup.IsEqual(&other));
    static_cast<RecordingMember*>(other.GetMember(DSetup::ONLINE))->m_Value.SetValue(5);
    EXPECT_FALSE(setup.IsEqual(&other));
    // A member the model lacks is not compared.
    static_cast<RecordingMember*>(other.GetMember(DSetup::ONLINE))->m_Value.SetValue(0);
    static_cast<RecordingMember*>(other.GetMember(DSetup::SYSTEM_SIGNALS))->m_Value.SetValue(5);
    EXPECT_TRUE(setup.IsEqual(&other));
}

TEST(SetupRootSizeTest, TheSetupEncoderGivesTheSize)
{
    SetupCurrentTerminal terminal;
    auto script = GiveSetupEncoder(terminal, Terminal::ENC_Setup);
    script->size = 120;
    script->defaults = {{"Doc", "from the model"}};
    DSetup setup;
    EXPECT_EQ(setup.m_Doc.GetString(), "from the model");
    EXPECT_TRUE(setup.IsSupportedByTerminal());
    EXPECT_EQ(setup.GetSize(), 0);
    setup.ComputeSize();
    EXPECT_EQ(setup.GetSize(), 120);
}

TEST(SetupResetTest, TheModemTakesItsOwnInitText)
{
    SetupClassesGuard classes({81});
    SetupCurrentTerminal terminal;
    DSetup setup;
    auto* modem = setup.GetMemberAs<RecordingMember>(DSetup::MODEM);
    ASSERT_NE(modem, nullptr);
    modem->m_Init.SetText("ATZ");
    setup.Reset();
    EXPECT_EQ(modem->m_Init.GetString(), "AT &f &K0 E0 Q0 V1");
}
