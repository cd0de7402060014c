// The setup check of a new project on every real model: its port selection
// and serial ports pass as the document makes them, and a serial port that
// carries the model's line settings is checked with the rest.

#include "docmodel/CVerifyPoint.h"
#include "docmodel/DIOValue.h"
#include "docmodel/ErrorRecord.h"
#include "encoders/TOSetup.h"
#include "project/DCommPort.h"
#include "project/DPortSel.h"
#include "project/DProject.h"
#include "project/DSetup.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TestProject.h"
#include "tests/terminals/ModelTesting.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// The offending fields of the findings on one object when the setup is
// checked in a verification run, by keyword.
std::string setupCheckModelsFindings(DSetup& setup, DBase* on)
{
    SetVerifying(1, 0);
    setup.Verify(nullptr);
    SetVerifying(0, 0);
    std::string all;
    CString text;
    DBase* object = nullptr;
    for (int i = 0; GetTestPoint(GetTestList(), i, text, object); ++i) {
        if (object != on)
            continue;
        auto* member = dynamic_cast<DSetupObject*>(object);
        all += member && member->GetOffendingField() ? member->GetOffendingField()->GetKeyword() : text.c_str();
    }
    return all;
}

// One case per model, so that the shards share them out.
class SetupCheckModelsEveryModel : public ::testing::TestWithParam<int> {};

} // namespace

TEST_P(SetupCheckModelsEveryModel, ANewSetupsPortsPassAndEachPortsRateIsChecked)
{
    EnableAllModels();
    const std::string name = TerminalRegistry::GetClassNameById(GetParam());
    TestProjectEnvironment env;
    ScriptedUser user;
    user.TolerateMessages();
    auto project = env.NewProject();
    ASSERT_TRUE(project);
    // The test projects stand their own model in for these two.
    if (name == "VOXK700_100")
        TerminalRegistry::RegisterModelClass(
            "VOXK700_100", []() -> std::unique_ptr<Terminal> { return std::make_unique<VOXK700_100>(); });
    if (name == "VOXK50_100")
        TerminalRegistry::RegisterModelClass(
            "VOXK50_100", []() -> std::unique_ptr<Terminal> { return std::make_unique<VOXK50_100>(); });
    project->CreateContents(0);
    delete project->SetTerminal(ModelOfId(GetParam()).release(), 0);
    ASSERT_EQ(ModelClassOf(*project->GetTerminal()), name);
    // As the document makes a new project: the model's defaults, then the
    // port selection brought into agreement; as the project check does, a
    // model without downloadable drivers has its old port fields written.
    DSetup* setup = project->GetSetup();
    setup->Reset();
    auto* selection = setup->GetMemberAs<DPortSel>(DSetup::PORT_SELECTION);
    if (selection) {
        // The controller on the connector a serial driver names.
        selection->AssignPort(&selection->m_PLCPort, DPortSel::RS422);
        selection->Normalize();
    }
    const bool linesInPorts = !project->GetTerminal()->SupportsDriverDownload();
    if (linesInPorts)
        project->BindDrivers(0);
    EXPECT_EQ(setupCheckModelsFindings(*setup, selection), "") << name;
    for (DSetup::Member m : {DSetup::CONTROLLER_PORT, DSetup::PRINTER_PORT, DSetup::NETWORK_PORT})
        EXPECT_EQ(setupCheckModelsFindings(*setup, setup->GetMember(m)), "") << name << " " << m;

    // A rate no serial line has, on each port that carries the model's line
    // settings.
    int ports = 0;
    for (DSetup::Member m : {DSetup::CONTROLLER_PORT, DSetup::PRINTER_PORT, DSetup::NETWORK_PORT}) {
        auto* port = setup->GetMemberAs<DCommPort>(m);
        if (!port || !port->IsSupportedByTerminal() || !port->m_Baudrate.IsSupportedByTerminal())
            continue;
        ++ports;
        const unsigned long rate = port->m_Baudrate.GetValue();
        port->m_Baudrate.SetValue(12345);
        EXPECT_EQ(setupCheckModelsFindings(*setup, port), linesInPorts ? "Baudrate" : "") << name << " " << m;
        port->m_Baudrate.SetValue(rate);
    }
    if (linesInPorts)
        EXPECT_GT(ports, 0) << name;
}

INSTANTIATE_TEST_SUITE_P(SetupCheckModelsTest, SetupCheckModelsEveryModel, ::testing::ValuesIn(kCreatedIds),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Model" + std::to_string(info.param);
                         });

TEST(SetupCheckModelsTest, ASetupTooLongForOneFrameNamesWhereItOverflows)
{
    // The K700 1.10 takes its setup from one frame of 256 bytes: with every
    // address of the setup set, the check fails and names the setting
    // where the record overflows; a setup that fits passes.
    TestProjectEnvironment env;
    ScriptedUser user;
    auto project = env.NewProject();
    ASSERT_TRUE(project);
    project->CreateContents(0);
    delete project->SetTerminal(new VOXK700_110, 0);
    DSetup* setup = project->GetSetup();
    setup->Reset();
    if (auto* selection = setup->GetMemberAs<DPortSel>(DSetup::PORT_SELECTION))
        selection->Normalize();
    project->BindDrivers(0);
    EXPECT_EQ(setupCheckModelsFindings(*setup, setup), "");
    for (int m = 0; m < DSetup::MEMBER_COUNT; ++m) {
        DBase* member = setup->GetMember(DSetup::Member(m));
        for (short level = 0; member && member->GetFieldEnumerator(level); ++level) {
            FieldRef ref;
            for (int i = 0; member->GetFieldEnumerator(level)(member, i, ref); ++i, ref = FieldRef())
                if (auto* io = dynamic_cast<DIOValue*>(ref.field)) {
                    CString ignored;
                    io->AssignText(ignored, "D12345");
                }
        }
    }
    // The finding is the setup's own, with the record encoder's text.
    auto* record = dynamic_cast<TOSetup*>(project->GetTerminal()->GetSetupEncoder());
    ASSERT_NE(record, nullptr);
    const CString tooLong = record->TooLongForOneFrame(setup);
    ASSERT_FALSE(tooLong.IsEmpty());
    EXPECT_EQ(setupCheckModelsFindings(*setup, setup), "Setup - " + std::string(tooLong));
}
