// The project's setup and the project check.

#include "docmodel/CVerifyPoint.h"
#include "docmodel/ErrorRecord.h"
#include "drivers/PLCDriver.h"
#include "platform/base/ResourceStrings.h"
#include "project/DBlock.h"
#include "project/DBlockContainer.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/DSetup.h"
#include "tests/support/ContentTerminal.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TestProject.h"
#include "tests/support/TestSetup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// A jump object standing in for the jump classes: its kind and its target.
class TestJump : public DBase {
public:
    struct BlockNoField : DInteger {
        const char* GetKeyword() const override { return "BlockNo"; }
        int GetMin() const override { return -32768; }
    };
    TestJump(int kind, int target) : m_kind(kind) { m_BlockNo.SetValue(target); }
    int GetTypeId() const override { return m_kind; }
    static int EnumFields(DBase* object, int index, FieldRef& ref)
    {
        return PickField(ref, index, {&static_cast<TestJump*>(object)->m_BlockNo});
    }
    FieldEnumerator GetFieldEnumerator(short level) const override
    {
        return level == 0 ? &TestJump::EnumFields : DBase::GetFieldEnumerator(short(level - 1));
    }
    BlockNoField m_BlockNo;

private:
    int m_kind;
};

std::vector<std::string> Findings()
{
    std::vector<std::string> texts;
    CString text;
    DBase* object = nullptr;
    for (int i = 0; GetTestPoint(GetTestList(), i, text, object); ++i)
        texts.emplace_back(text);
    return texts;
}

class ProjectCheckTest : public ::testing::Test {
protected:
    // The index-register place holds a member that can be made invalid.
    std::unique_ptr<DProject> NewProject(bool secondDriver = false)
    {
        auto project = env_.NewProject(secondDriver);
        terminal_ = static_cast<TestTerminal*>(project->GetTerminal());
        // The blocks are checked by the base encoders of their kinds.
        ContentTerminal::RegisterEncoders();
        terminal_->SetEncoderClass(Terminal::ENC_Block, "TOBlock");
        terminal_->SetEncoderClass(Terminal::ENC_TextBlock, "TOTextBlock");
        terminal_->SetEncoderClass(Terminal::ENC_SystemBlock, "TOSystemBlock");
        terminal_->SetEncoderClass(Terminal::ENC_KeyField, "TestKeyField");
        setupScript_ = GiveSetupEncoder(*terminal_, Terminal::ENC_Setup);
        project->CreateContents(0);
        return project;
    }
    DBlock* Block(DProject& project, unsigned no) { return project.GetBlockContainer()->FindBlock(no); }
    void TearDown() override { SetVerifying(0, 0); }

    SetupClassesGuard classes_{{78}};
    TestProjectEnvironment env_;
    ScriptedUser user_;
    TestTerminal* terminal_ = nullptr;
    std::shared_ptr<SetupEncoderScript> setupScript_;
};

} // namespace

TEST_F(ProjectCheckTest, TheProjectOwnsItsSetup)
{
    DProject bare;
    EXPECT_EQ(bare.GetSetup(), nullptr);
    EXPECT_EQ(bare.GetSize(), 0); // without a setup the project has no size

    auto project = NewProject();
    ASSERT_NE(project->GetSetup(), nullptr);
    EXPECT_EQ(GetSetup(), project->GetSetup());
    EXPECT_EQ(project->GetSetup()->GetParent(), project.get());
    auto* index = project->GetSetup()->GetMemberAs<RecordingMember>(DSetup::INDEX_REGISTERS);
    ASSERT_NE(index, nullptr);

    // The size: the parts that exist, the setup's included.
    setupScript_->size = 300;
    const int before = project->GetSize();
    project->ComputeSize();
    EXPECT_EQ(project->GetSize(), before + 300);

    // Copied and compared with the project.
    index->m_Value.SetValue(6);
    DProject copy;
    copy.CreateContents(0);
    copy.Assign(*project);
    EXPECT_EQ(copy.GetSetup()->GetMemberAs<RecordingMember>(DSetup::INDEX_REGISTERS)->m_Value.GetValue(), 6u);
    EXPECT_TRUE(copy.IsEqual(project.get()));
    index->m_Value.SetValue(7);
    EXPECT_FALSE(copy.IsEqual(project.get()));
}

TEST_F(ProjectCheckTest, TheProjectMustFitTheTerminalsMemory)
{
    auto project = NewProject();
    setupScript_->size = 5000;
    project->ComputeSize();
    terminal_->memorySize = project->GetSize();
    EXPECT_TRUE(project->Verify(nullptr));

    terminal_->memorySize = project->GetSize() - 1;
    EXPECT_FALSE(project->Verify(nullptr));
    EXPECT_EQ(GetErrorCode(), kErrProjectTooLarge);

    // Also after an earlier failure outside a verification run.
    RecordingMember::Invalid() = {78};
    ClearError();
    EXPECT_FALSE(project->Verify(nullptr));
    EXPECT_EQ(GetErrorCode(), kErrProjectTooLarge);
    EXPECT_EQ(GetErrorText(), "Project size is too large");
}

TEST_F(ProjectCheckTest, JumpsLeadToBlocksThatExist)
{
    struct Case {
        int kind, target;
        bool passes;
    };
    const Case cases[] = {{46, 0, true},  {67, 990, true},  {46, 994, true}, {67, 995, true},
                          {46, -1, true}, {46, 500, false}, {67, 12, false}, {55, 500, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        auto project = NewProject();
        auto* jump = new TestJump(c.kind, c.target);
        Block(*project, 0)->AddTail(jump);
        ClearError();
        EXPECT_EQ(project->Verify(nullptr), c.passes ? 1 : 0);
        // Outside a verification run the reason is set as well.
        EXPECT_EQ(GetErrorCode(), c.passes ? 0 : kErrUndefinedBlock);
        SetVerifying(1, 0);
        EXPECT_EQ(project->Verify(nullptr), c.passes ? 1 : 0);
        if (!c.passes) {
            CString text;
            DBase* object = nullptr;
            ASSERT_TRUE(GetTestPoint(GetTestList(), 0, text, object));
            EXPECT_EQ(object, jump);
            EXPECT_EQ(text, static_cast<DBase*>(Block(*project, 0))->GetTypeName() + " - Reference to undefined block");
        }
        SetVerifying(0, 0);
    }
}

TEST_F(ProjectCheckTest, TwoControllersNeedAPairOfDrivers)
{
    auto project = NewProject(true);
    EXPECT_TRUE(project->Verify(nullptr));
    project->SetDriver(nullptr, 1, 1);
    EXPECT_FALSE(project->Verify(nullptr));
    EXPECT_EQ(GetErrorText(), LoadResString(872));

    // After earlier failures too, and as a finding of the project.
    RecordingMember::Invalid() = {78};
    EXPECT_FALSE(project->Verify(nullptr));
    EXPECT_EQ(GetErrorText(), LoadResString(872));
    SetVerifying(1, 0);
    EXPECT_FALSE(project->Verify(nullptr));
    CString text;
    DBase* object = nullptr;
    ASSERT_TRUE(GetTestPoint(GetTestList(), 1, text, object));
    EXPECT_EQ(object, project.get());
    EXPECT_EQ(text, "Driver configuration - Driver for controller 1 must support dual drivers if driver for "
                    "controller 2 is configured");
}

TEST_F(ProjectCheckTest, OutsideARunTheFirstFailureDecides)
{
    auto project = NewProject();
    Block(*project, 0)->AddTail(new TestJump(46, 500));
    RecordingMember::Invalid() = {78};
    terminal_->memorySize = 0;
    setupScript_->size = 10;
    project->ComputeSize();

    // The jump step does not run after the setup failed; the size step
    // always runs.
    ClearError();
    EXPECT_FALSE(project->Verify(nullptr));
    EXPECT_EQ(GetErrorCode(), kErrProjectTooLarge);
    terminal_->memorySize = 1000;
    EXPECT_FALSE(project->Verify(nullptr));
    EXPECT_EQ(GetErrorCode(), kErrEntryNotValid);

    // Inside a run every failing step adds its finding.
    terminal_->memorySize = 0;
    SetVerifying(1, 0);
    EXPECT_FALSE(project->Verify(nullptr));
    const std::vector<std::string> findings = Findings();
    ASSERT_EQ(findings.size(), 3u);
    EXPECT_EQ(findings[0], "Index registers - Entry is not valid");
    EXPECT_EQ(findings[1], "Project - Project size is too large");
    EXPECT_NE(findings[2].find(" - Reference to undefined block"), std::string::npos);
}

TEST_F(ProjectCheckTest, CompoundValidationThroughTheDrivers)
{
    auto project = NewProject(true);
    DBlock* main = Block(*project, 0);
    DBlock* alarms = Block(*project, 990);
    ASSERT_TRUE(main && alarms);
    main->m_IODisplay.SetAddress("M1");
    main->m_IOPrinter.SetAddress("3>M9999"); // the driver sees it without its station
    alarms->m_IODisplay.SetAddress("M9999");
    alarms->m_IOMailCompl.SetAddress("M9999");
    alarms->m_IOMailCompl.SetDriverSlot(2); // goes to the second driver only

    ClearError();
    EXPECT_FALSE(project->Verify(nullptr));
    EXPECT_EQ(GetErrorText(), "M9999");                                // the first of the driver's two texts
    EXPECT_EQ(project->GetDriver(1)->GetNCompoundValidateErrors(), 0); // cleared after the check

    SetVerifying(1, 0);
    EXPECT_FALSE(project->Verify(nullptr));
    std::vector<DBase*> objects;
    CString text;
    DBase* object = nullptr;
    int stations = 0;
    for (int i = 0; GetTestPoint(GetTestList(), i, text, object); ++i) {
        // Station 3 names no server: the project has no TSNP client.
        if (std::string(text) == std::string(object->GetTypeName()) + " - Invalid TSNP station specified") {
            EXPECT_EQ(object, main);
            ++stations;
            continue;
        }
        EXPECT_EQ(std::string(text), std::string(object->GetTypeName()) + " - M9999");
        objects.push_back(object);
    }
    EXPECT_EQ(stations, 1);
    // Driver 1: the two uses of its reserved bit, in the cross
    // reference's order; driver 2: the one of slot 2.
    EXPECT_EQ(objects.size(), 3u);
    EXPECT_EQ(std::count(objects.begin(), objects.end(), main), 1);
    EXPECT_EQ(std::count(objects.begin(), objects.end(), alarms), 2);

    // A second check finds the same: nothing is left over in the drivers.
    SetVerifying(1, 0);
    project->Verify(nullptr);
    EXPECT_EQ(Findings().size(), 4u);
}
