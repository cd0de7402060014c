// The old controller settings of a project, converted both ways.

#include "docmodel/DIOValue.h"
#include "docmodel/ObjectKinds.h"
#include "docmodel/ObjectTypeTable.h"
#include "platform/base/Archive.h"
#include "project/DCommPort.h"
#include "project/DPortSel.h"
#include "project/DProject.h"
#include "project/DSetup.h"
#include "project/DSetupNoProt.h"
#include "tests/support/TestProject.h"
#include "tests/support/TestSetup.h"

#include <gtest/gtest.h>

namespace {

// The two system signals the conversion reads and writes.
class OldSignals : public DSetupObject {
    DECLARE_FIELD_LEVEL(OldSignals, DSetupObject)
public:
    struct IONoProtCtrlField : DIOValue {
        const char* GetKeyword() const override { return "IONoProtCtrl"; }
    };
    struct CommandsField : DString {
        const char* GetKeyword() const override { return "Commands"; }
    };
    // Carries the kind of the real system signals object, so the project can take this class in
    // its place once the factory is replaced.
    int GetTypeId() const override { return kKindSetupSystemSignals; }
    DBase* CreateSameType() const override { return new OldSignals; }

    IONoProtCtrlField m_IONoProtCtrl;
    CommandsField m_Commands;
};

IMPLEMENT_FIELD_LEVEL(OldSignals, DSetupObject)

int OldSignals::EnumFields(DBase* object, int index, FieldRef& ref)
{
    auto* o = static_cast<OldSignals*>(object);
    // The position in this list is the field's index: 0 for the control signal, 1 for the
    // commands.
    return PickField(ref, index, {&o->m_IONoProtCtrl, &o->m_Commands});
}

// Checks the conversion between the old port and signal fields and the newer port selection,
// connector and no-protocol settings. BindDrivers(1) carries old to new, as after loading, and
// BindDrivers(0) new to old, as before storing. Tests set one side, convert, and read the other
// through the member pointers, which belong to the project.
class LegacyControllerTest : public ::testing::Test {
protected:
    // The replaced factory is kept so that the destructor can put it back; otherwise later tests
    // in the same process would go on creating OldSignals.
    LegacyControllerTest()
        : saved_(ReplaceObjectFactory(kKindSetupSystemSignals, []() -> DBase* { return new OldSignals; }))
    {
    }
    ~LegacyControllerTest() override { ReplaceObjectFactory(kKindSetupSystemSignals, saved_); }

    void SetUp() override
    {
        project_ = env_.NewProject();
        // Has to run after the constructor replaced the factory, because the setup's members are
        // created here.
        project_->CreateContents(0);
        DSetup* setup = project_->GetSetup();
        ASSERT_TRUE(setup);
        signals_ = setup->GetMemberAs<OldSignals>(DSetup::SYSTEM_SIGNALS);
        plc_ = setup->GetMemberAs<DPLCPort>(DSetup::CONTROLLER_PORT);
        ptn_ = setup->GetMemberAs<DPTNPort>(DSetup::PRINTER_PORT);
        sel_ = setup->GetMemberAs<DPortSel>(DSetup::PORT_SELECTION);
        noProt_ = setup->GetMemberAs<DSetupNoProt>(DSetup::NO_PROTOCOL);
        rs232_ = setup->GetMemberAs<DPortConfig>(DSetup::RS232_CONFIG);
        rs422_ = setup->GetMemberAs<DPortConfig>(DSetup::RS422_CONFIG);
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the
        // pointers without checking them.
        ASSERT_TRUE(signals_ && plc_ && ptn_ && sel_ && noProt_ && rs232_ && rs422_);
    }

    ObjectFactory saved_;
    TestProjectEnvironment env_;
    // Declared after env_, so the project is destroyed before its environment.
    std::unique_ptr<DProject> project_;
    OldSignals* signals_ = nullptr;
    DPLCPort* plc_ = nullptr;
    DPTNPort* ptn_ = nullptr;
    DPortSel* sel_ = nullptr;
    DSetupNoProt* noProt_ = nullptr;
    DPortConfig* rs232_ = nullptr;
    DPortConfig* rs422_ = nullptr;
};

} // namespace

TEST_F(LegacyControllerTest, LoadingMovesThePortsAndSignals)
{
    plc_->m_Port.SetValue(DCommPort::PortNone);
    // A speed that must not turn up on a connector, because the controller has no port.
    plc_->m_Baudrate.SetValue(19200);
    ptn_->m_Port.SetValue(DCommPort::PortRS422);
    ptn_->m_Baudrate.SetValue(4800);
    ptn_->m_Parity.SetValue(DFParity::Odd);
    rs232_->m_Baudrate.SetValue(1200);
    // Starts on a real port, so that None after the conversion is a visible change.
    sel_->m_PLCPort.SetValue(DPortSel::RS422);
    // The address follows "NP" directly and ends at the blank: "NPM100" gives M100, and the
    // neighbouring commands are ignored.
    signals_->m_Commands.SetText("XY NPM100 ZZ");
    CString ignored;
    signals_->m_IONoProtCtrl.AssignText(ignored, "D10");

    EXPECT_EQ(project_->BindDrivers(1), 1);
    // A controller on no port: the controller function goes to None and
    // no connector changes.
    EXPECT_EQ(sel_->m_PLCPort.GetPort(), DPortSel::None);
    EXPECT_EQ(rs232_->m_Baudrate.GetValue(), 1200u);
    // The printer port's connector takes the four functions and its line.
    for (DPortSel::PortField* f : {static_cast<DPortSel::PortField*>(&sel_->m_PrinterPort),
                                   static_cast<DPortSel::PortField*>(&sel_->m_NoProtPort),
                                   static_cast<DPortSel::PortField*>(&sel_->m_TranspModePort),
                                   static_cast<DPortSel::PortField*>(&sel_->m_HMIToolsPort)})
        EXPECT_EQ(f->GetPort(), DPortSel::RS422) << f->GetKeyword();
    EXPECT_EQ(rs422_->m_Baudrate.GetValue(), 4800u);
    EXPECT_EQ(rs422_->m_Parity.GetValue(), DFParity::Odd);
    EXPECT_EQ(std::string(noProt_->m_NoProtOn.GetAddress()), "M100");
    EXPECT_EQ(std::string(noProt_->m_NoProtCtrl.GetAddress()), "D10");

    // Commands without "NP" leave the on signal alone.
    signals_->m_Commands.SetText("XY ZZ");
    // A second conversion over the first result: M100 has to survive from the earlier call.
    project_->BindDrivers(1);
    EXPECT_EQ(std::string(noProt_->m_NoProtOn.GetAddress()), "M100");
}

TEST_F(LegacyControllerTest, StoringWritesThePortsBackOnce)
{
    // Transparent mode on no port, no-protocol on RS422, printer on RS232:
    // the printer port is the no-protocol mode's.
    sel_->m_TranspModePort.SetValue(DPortSel::None);
    sel_->m_NoProtPort.SetValue(DPortSel::RS422);
    // Differs from the no-protocol port on purpose: the RS422 expected below shows that the
    // no-protocol port goes first.
    sel_->m_PrinterPort.SetValue(DPortSel::RS232);
    sel_->m_PLCPort.SetValue(DPortSel::RS232);
    rs232_->m_Baudrate.SetValue(38400);
    // Each connector has its own speed, so the speeds below tell which one was copied: 2400 to the
    // printer, 38400 to the controller.
    rs422_->m_Baudrate.SetValue(2400);
    // Any value other than zero will do; storing resets the station to 0.
    plc_->m_Station.SetValue(7);
    CString ignored;
    noProt_->m_NoProtOn.AssignText(ignored, "M100");
    signals_->m_Commands.SetText("XY");

    EXPECT_EQ(project_->BindDrivers(0), 1);
    EXPECT_EQ(ptn_->m_Port.GetValue(), DCommPort::PortRS422);
    EXPECT_EQ(ptn_->m_Baudrate.GetValue(), 2400u);
    EXPECT_EQ(plc_->m_Port.GetValue(), DCommPort::PortRS232);
    EXPECT_EQ(plc_->m_Baudrate.GetValue(), 38400u);
    EXPECT_EQ(plc_->m_Station.GetValue(), 0);
    // The second store finds "NPM100" already among the commands and must not append it again, so
    // the text stays "XY NPM100".
    project_->BindDrivers(0);
    EXPECT_EQ(std::string(signals_->m_Commands.GetString()), "XY NPM100");

    // A controller on no port stays on none.
    sel_->m_PLCPort.SetValue(DPortSel::None);
    project_->BindDrivers(0);
    EXPECT_EQ(plc_->m_Port.GetValue(), DCommPort::PortNone);
}

TEST_F(LegacyControllerTest, TheCheckSeesTheOldFieldsAsASaveWrites)
{
    // A new project's controller port is on none until the selection is
    // stored into it; only models without loadable drivers use it.
    sel_->m_PLCPort.SetValue(DPortSel::RS422);
    rs422_->m_Baudrate.SetValue(19200);
    // The order matters: the pass with 1 leaves the old port on none, and the pass with 0 stores
    // the selection, which also provides the speed checked after the loop.
    for (int download : {1, 0}) {
        ProjectTestTerminal::driverDownload = download;
        // Reset in each pass, so a port found afterwards was stored by this Verify.
        plc_->m_Port.SetValue(DCommPort::PortNone);
        project_->Verify(nullptr);
        EXPECT_EQ(plc_->m_Port.GetValue(), download ? DCommPort::PortNone : DCommPort::PortRS422) << download;
    }
    // The setting is static and outlives the test, so it is put back to 1 for the tests that
    // follow.
    ProjectTestTerminal::driverDownload = 1;
    EXPECT_EQ(plc_->m_Baudrate.GetValue(), 19200u);
}
