// The port rules of the models: which port kinds each has, the flag word of
// a function on a kind, the functions that share a port, and what the
// project's controller drivers allow (the test driver libraries stand for
// the drivers).

#include "drivers/PLCDriver.h"
#include "project/DPortSel.h"
#include "project/DProject.h"
#include "project/DSetup.h"
#include "project/DSetupExpansionPorts.h"
#include "terminals/K300BranchModels.h"
#include "terminals/K700BranchModels.h"
#include "terminals/VoxModels.h"
#include "tests/support/TestDriver.h"
#include "tests/support/TestProject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace {

// The drivers of a slot: none; the test driver, which refuses the
// controller on the GA, field-bus and Ethernet ports and has the
// transparent mode; the test driver without the optional exports, which
// therefore allows every function on every port.
enum class Driver { None, Test, Open };

using F = DPortSel::Function;
using K = DPortSel::Kind;

class PortRulesTest : public testing::Test {
protected:
    PortRulesTest() : project_(env_.NewProject()) { project_->CreateContents(0); }

    // The project's terminal becomes the model and its drivers the ones
    // named; the project owns the model.
    Terminal& Use(Terminal* model, Driver first = Driver::Test, Driver second = Driver::None)
    {
        delete project_->SetTerminal(model, 0);
        delete project_->SetDriver(Open(first), 0, 1);
        delete project_->SetDriver(Open(second), 0, 2);
        return *model;
    }

    DPortSel& Selection() { return *project_->GetSetup()->GetMemberAs<DPortSel>(DSetup::PORT_SELECTION); }
    DSetupExpansionPorts& Cards()
    {
        return *project_->GetSetup()->GetMemberAs<DSetupExpansionPorts>(DSetup::EXPANSION_PORTS);
    }

private:
    static PLCDriver* Open(Driver d)
    {
        if (d == Driver::None)
            return nullptr;
        return new PLCDriver(d == Driver::Test ? TestDriverPath() : TestDriverWithoutOptionalExportsPath());
    }

    TestProjectEnvironment env_;
    std::unique_ptr<DProject> project_;
};

TEST_F(PortRulesTest, TheDriversAreAskedWithTheirOwnPortAndFunctionNumbers)
{
    Terminal& t = Use(new VOXK700_400, Driver::Test, Driver::None);
    // The test driver allows the controller on its ports 1 to 4, 6 and 7:
    // the connectors, the serial card's ports and the I/O card's serial
    // ports; a kind without a driver port is never valid.
    const std::vector<int> allowed = {K::RS232,        K::RS422,       K::XPC50E_RS232,
                                      K::XPC50E_RS422, K::XPCPI_RS232, K::XPCPI_RS422};
    for (int kind = 0; kind <= K::KIND_COUNT; ++kind) {
        const bool expected = std::find(allowed.begin(), allowed.end(), kind) != allowed.end();
        EXPECT_EQ(t.IsFunctionValidOnPortKind(F::Controller1, kind), expected ? 1 : 0) << kind;
        // Functions the drivers do not run are valid anywhere.
        EXPECT_EQ(t.IsFunctionValidOnPortKind(F::Printer, kind), 1) << kind;
    }
    // The second controller asks driver 2 only, and there is none.
    EXPECT_EQ(t.IsFunctionValidOnPortKind(F::Controller2, K::RS232), 0);

    // A driver without the export allows everything on a kind with a
    // driver port.
    Terminal& open = Use(new VOXK700_600, Driver::Open, Driver::Open);
    for (int kind = 0; kind <= K::KIND_COUNT; ++kind) {
        const bool hasPort = kind >= K::RS232 && kind != K::XPC50E_Parallel && kind != K::XPCPI_Parallel;
        EXPECT_EQ(open.IsFunctionValidOnPortKind(F::Controller2, kind), hasPort ? 1 : 0) << kind;
    }
}

TEST_F(PortRulesTest, TheTransparentModeOnEthernetRunsBesideATCPIPConnection)
{
    // The 5.00 generation has the port option: with a TCP/IP connection on
    // an Ethernet kind the transparent mode may use that kind, else the
    // drivers decide (the test driver refuses its Ethernet port).
    Terminal& t = Use(new VOXK700_500, Driver::Test);
    EXPECT_EQ(t.IsFunctionValidOnPortKind(F::TranspMode, K::Ethernet_TP), 0);
    EXPECT_EQ(t.GetPortFunctionFlags(F::TranspMode, K::Ethernet_TP), 0x001);
    Selection().m_TCPIPConn2Port.SetValue(K::Ethernet_CX);
    EXPECT_EQ(t.IsFunctionValidOnPortKind(F::TranspMode, K::Ethernet_TP), 1);
    EXPECT_EQ(t.GetPortFunctionFlags(F::TranspMode, K::Ethernet_TP), 0x101);
    // Generation 4.00 does not add the kind.
    Terminal& older = Use(new VOXK700_400, Driver::Test);
    EXPECT_EQ(older.GetPortFunctionFlags(F::TranspMode, K::Ethernet_TP), 0x001);
    // A terminal that does not download the driver runs the transparent
    // mode on a connector by itself; without a driver 1 that has it, the
    // K-series has no transparent mode before 6.00.
    EXPECT_EQ(Use(new VOX50_230, Driver::None).GetPortFunctionFlags(F::TranspMode, K::RS422), 0x10B);
    EXPECT_EQ(Use(new VOXK700_400, Driver::None).GetPortFunctionFlags(F::TranspMode, K::RS232), 0);
}

TEST_F(PortRulesTest, EachModelClassAnswersItsOwnRule)
{
    struct Case {
        std::function<Terminal*()> model;
        Driver first, second;
        int function, kind, flags;
    } cases[] = {
        // Text terminals: the controller on a connector with a driver
        // without the port question; functions the model lacks have no
        // bits anywhere.
        {[] { return new VOX50_230; }, Driver::Open, Driver::None, F::Controller1, K::RS232, 0x107},
        {[] { return new VOX50_230; }, Driver::Test, Driver::None, F::Controller1, K::XPCGA, 7},
        {[] { return new VOX50_230; }, Driver::Test, Driver::None, F::HMITools, 0, 0},
        {[] { return new VOX50_230; }, Driver::Test, Driver::None, F::HMITools, K::RS232, 0},
        {[] { return new VOX50_230; }, Driver::Test, Driver::None, F::Printer, K::RS422, 0x10B},
        {[] { return new VOX50_300; }, Driver::Test, Driver::None, F::Network, K::None, 0x101},
        {[] { return new VOX50_300; }, Driver::Test, Driver::None, F::Network, K::XPCGA, 1},
        {[] { return new VOX12; }, Driver::Test, Driver::None, F::Controller1, K::RS422, 0x107},
        {[] { return new VOX12; }, Driver::Test, Driver::None, F::Controller1, K::RS232, 7},
        {[] { return new VOX12; }, Driver::Test, Driver::None, F::Printer, K::RS422, 0},
        {[] { return new VOXK700_100; }, Driver::Test, Driver::None, F::Network, K::None, 0},
        // K700 1.10: the controller bound to the field-bus card where the
        // driver allows it; the network on None and the serial card.
        {[] { return new VOXK700_110; }, Driver::Open, Driver::None, F::Controller1, K::XPCPBDP, 0x307},
        {[] { return new VOXK700_110; }, Driver::Test, Driver::None, F::Controller1, K::XPCPBDP, 7},
        {[] { return new VOXK700_110; }, Driver::Test, Driver::None, F::Network, K::XPC50E_RS422, 0x101},
        {[] { return new VOXK300_110; }, Driver::Test, Driver::None, F::Network, K::RS232, 1},
        // K900 1.00.
        {[] { return new VOXK900_100; }, Driver::Test, Driver::None, F::HMITools, K::RS232, 0x10B},
        {[] { return new VOXK900_100; }, Driver::Test, Driver::None, F::HMITools, K::XPC50E_RS422, 0x0B},
        {[] { return new VOXK900_100; }, Driver::Test, Driver::None, F::Printer, K::XPCPI_Parallel, 0x11B},
        {[] { return new VOXK900_100; }, Driver::Test, Driver::None, F::Printer, K::RS232, 0x11B},
        {[] { return new VOXK900_100; }, Driver::Test, Driver::None, F::Modem, K::RS422, 0x101},
        {[] { return new VOXK900_100; }, Driver::Open, Driver::None, F::Controller1, K::XPCGA, 0x307},
        {[] { return new VOXK900_100; }, Driver::Test, Driver::None, F::Controller1, K::XPCGA, 7},
        // K200 and TALVEN: the tools connection on the K200 1.00; the
        // TALVEN classes; the modem from the K200 4.00 on; the second
        // controller of the small 6.00 models.
        {[] { return new VOXK200_100; }, Driver::Test, Driver::None, F::HMITools, K::RS422, 0x10B},
        {[] { return new VOXK200_100; }, Driver::Test, Driver::None, F::HMITools, K::XPCGA, 0x0B},
        {[] { return new TALVEN20_100; }, Driver::Test, Driver::None, F::TranspMode, K::RS232, 0x101},
        {[] { return new TALVEN20_100; }, Driver::None, Driver::None, F::TranspMode, K::RS232, 0},
        {[] { return new TALVEN20_100; }, Driver::Open, Driver::None, F::Controller1, K::XPCPBDP, 7},
        {[] { return new TALVEN30_100; }, Driver::Open, Driver::None, F::Controller1, K::XPCPBDP, 0x307},
        {[] { return new TALVEN30_100; }, Driver::Open, Driver::None, F::Controller1, K::Ethernet_TP, 7},
        {[] { return new VOXK200_400; }, Driver::Test, Driver::None, F::Modem, K::XPC50E_RS422, 0x101},
        {[] { return new VOXK200_400; }, Driver::Test, Driver::None, F::Modem, K::XPCGA, 1},
        {[] { return new VOXK200_600; }, Driver::Test, Driver::None, F::Controller2, K::None, 5},
        {[] { return new VOXK200_600; }, Driver::Test, Driver::Test, F::Controller2, K::RS422, 0x105},
        {[] { return new VOXK200_600; }, Driver::Test, Driver::None, F::Controller2, K::RS422, 0},
        {[] { return new VOXK100_600; }, Driver::Open, Driver::Open, F::Controller2, K::XPCPBDP, 0},
        // K50: None and the connectors for everything.
        {[] { return new VOXK50_100; }, Driver::Test, Driver::None, F::Controller1, K::RS422, 0x105},
        {[] { return new VOXK50_100; }, Driver::Test, Driver::None, F::Printer, K::None, 0x100},
        {[] { return new VOXK50_100; }, Driver::Test, Driver::None, F::Printer, K::XPCGA, 0},
        // Generation 4.00.
        {[] { return new VOXK700_400; }, Driver::Test, Driver::None, F::Controller1, K::RS232, 0x105},
        {[] { return new VOXK700_400; }, Driver::Open, Driver::None, F::Controller1, K::XPCGA, 0x305},
        {[] { return new VOXK700_400; }, Driver::Test, Driver::None, F::Controller1, K::XPCGA, 5},
        {[] { return new VOXK700_400; }, Driver::Open, Driver::None, F::Controller1, K::Ethernet_CX, 0x101},
        {[] { return new VOXK700_400; }, Driver::Open, Driver::None, F::Controller1, K::CFET, 5},
        {[] { return new VOXK700_400; }, Driver::Test, Driver::None, F::Printer, K::XPCPI_Parallel, 0x105},
        {[] { return new VOXK300_400; }, Driver::Test, Driver::None, F::Modem, K::XPC50E_RS422, 0x101},
        {[] { return new VOXK710_400; }, Driver::Test, Driver::None, F::Modem, K::XPCPI_Parallel, 1},
        {[] { return new VOXK900_400; }, Driver::Test, Driver::None, F::TCPIPConn1, 0, 5},
        {[] { return new VOXK900_400; }, Driver::Test, Driver::None, F::TCPIPConn2, K::None, 0x101},
        {[] { return new VOXK900_400; }, Driver::Test, Driver::None, F::TCPIPConn2, K::XPC50E_RS422, 0x105},
        {[] { return new VOXK900_400; }, Driver::Test, Driver::None, F::TCPIPConn2, K::XPCGA, 0},
        {[] { return new VOXK700_400; }, Driver::Test, Driver::None, F::Keylane, K::RS232, 0x100},
        {[] { return new VOXK700_610; }, Driver::Test, Driver::None, F::Keylane, K::RS232, 0x105},
        {[] { return new VOXK700_610; }, Driver::Test, Driver::None, F::Keylane, K::XPCGA, 1},
        // Generation 6.00: the second controller.
        {[] { return new VOXK700_600; }, Driver::Test, Driver::Open, F::Controller2, K::XPCPBDP, 0x305},
        {[] { return new VOXK700_600; }, Driver::Test, Driver::Test, F::Controller2, K::XPCPBDP, 0},
        {[] { return new VOXK700_600; }, Driver::Test, Driver::None, F::Controller2, K::XPCPBDP, 0},
        {[] { return new VOXK600_600; }, Driver::Test, Driver::Open, F::Controller2, K::Ethernet_TP, 0x301},
        {[] { return new VOXK610_600; }, Driver::Test, Driver::Open, F::Controller2, K::XPCPI_RS232, 0},
        {[] { return new VOXK410_620; }, Driver::Test, Driver::Open, F::Controller2, K::Ethernet_TP, 0},
        {[] { return new VOXK410_620; }, Driver::Test, Driver::Open, F::Controller2, K::CFET, 0x301},
        // K150ET: its built-in Ethernet port.
        {[] { return new VOXK150ET_410; }, Driver::Test, Driver::None, F::TCPIPConn1, K::Ethernet_TP, 0x101},
        {[] { return new VOXK150ET_410; }, Driver::Test, Driver::None, F::TCPIPConn1, K::None, 0x105},
        {[] { return new VOXK150ET_410; }, Driver::Open, Driver::None, F::Controller1, K::Ethernet_TP, 0x301},
        {[] { return new VOXK150ET_410; }, Driver::Test, Driver::None, F::Controller1, K::Ethernet_TP, 5},
        {[] { return new VOXK150ET_410; }, Driver::Test, Driver::None, F::Modem, K::RS422, 0x101},
        {[] { return new VOXK150ET_600; }, Driver::Test, Driver::Open, F::Controller2, K::Ethernet_TP, 0x301},
        {[] { return new VOXK150ET_600; }, Driver::Test, Driver::Test, F::Controller2, K::Ethernet_TP, 0},
    };
    for (const Case& c : cases) {
        Terminal& t = Use(c.model(), c.first, c.second);
        EXPECT_EQ(t.GetPortFunctionFlags(c.function, c.kind), c.flags)
            << t.GetName().c_str() << " function " << c.function << " kind " << c.kind;
    }
}

TEST_F(PortRulesTest, PortKindsOfTheModels)
{
    struct Case {
        std::function<Terminal*()> model;
        std::vector<int> kinds;
    } cases[] = {
        {[] { return new VOX50_230; }, {K::RS232, K::RS422}},
        {[] { return new VOX12; }, {K::RS422}},
        {[] { return new VOXK700_110; }, {K::RS232, K::RS422, K::XPC50E_RS422, K::XPCPBDP}},
        {[] { return new VOXK900_100; },
         {K::RS232, K::RS422, K::XPC50E_RS422, K::XPCPI_Parallel, K::XPCGA, K::XPCPBDP}},
        {[] { return new VOXK200_600; }, {K::RS232, K::RS422}},
        {[] { return new TALVEN30_100; }, {K::RS232, K::RS422, K::XPCPBDP}},
        {[] { return new VOXK300_400; },
         {K::RS232, K::RS422, K::XPC50E_RS422, K::XPCPI_Parallel, K::XPCGA, K::XPCPBDP, K::Ethernet_TP,
          K::Ethernet_CX}},
        {[] { return new VOXK910_610; },
         {K::RS232, K::RS422, K::XPC50E_RS422, K::XPCPI_Parallel, K::XPCGA, K::XPCPBDP, K::Ethernet_TP,
          K::Ethernet_CX}},
        {[] { return new VOXK150ET_600; }, {K::RS232, K::RS422, K::Ethernet_TP}},
        {[] { return new VOXK410_620; }, {K::RS232, K::RS422, K::CFET}},
    };
    for (const Case& c : cases) {
        Terminal& t = Use(c.model());
        std::vector<int> kinds;
        for (int kind = 0; kind <= K::KIND_COUNT; ++kind)
            if (t.IsPortKindAvailable(kind))
                kinds.push_back(kind);
        EXPECT_EQ(kinds, c.kinds) << t.GetName().c_str();
    }
}

TEST_F(PortRulesTest, ACardPortKindIsPresentOnlyWithACardThatHasIt)
{
    Terminal& t = Use(new VOXK700_400);
    EXPECT_EQ(t.IsPortKindPresent(0), 0);
    EXPECT_EQ(t.IsPortKindPresent(K::None), 1);
    EXPECT_EQ(t.IsPortKindPresent(K::RS422), 1);
    EXPECT_EQ(t.IsPortKindPresent(K::XPC50E_RS422), 0);
    Cards().m_Card2Type.SetValue(DFCardType::XPC50E);
    EXPECT_EQ(t.IsPortKindPresent(K::XPC50E_RS422), 1);
    // The card has an RS-232 port, but the model cannot use it.
    EXPECT_EQ(t.IsPortKindPresent(K::XPC50E_RS232), 0);
    EXPECT_EQ(t.IsPortKindPresent(K::XPCPBDP), 0);
}

TEST_F(PortRulesTest, AFunctionIsBoundToThePresentKindWithTheBindingFlag)
{
    // The text terminals bind nothing.
    Terminal& text = Use(new VOX50_230, Driver::Open);
    for (int function = F::Printer; function <= F::Controller2; ++function)
        EXPECT_EQ(text.FindPortKindForFunction(function), 0) << function;
    // The K700 1.10 binds the controller to the field-bus card once one is
    // fitted and the driver allows it.
    Terminal& t = Use(new VOXK700_110, Driver::Open);
    EXPECT_EQ(t.FindPortKindForFunction(F::Controller1), 0);
    Cards().m_Card1Type.SetValue(DFCardType::PBDP);
    EXPECT_EQ(t.FindPortKindForFunction(F::Controller1), K::XPCPBDP);
    EXPECT_EQ(t.FindPortKindForFunction(F::Printer), 0);
    EXPECT_EQ(Use(new VOXK700_110, Driver::Test).FindPortKindForFunction(F::Controller1), 0);
}

TEST_F(PortRulesTest, PrinterNoProtocolAndTransparentModeShareAPort)
{
    Terminal& text = Use(new VOX50_230);
    int modes[10] = {};
    EXPECT_EQ(text.GetPortFunctionModes(F::Printer, modes, 3), 3);
    EXPECT_EQ(std::vector<int>(modes, modes + 3), (std::vector<int>{F::Printer, F::TranspMode, F::NoProt}));
    EXPECT_EQ(text.GetPortFunctionModes(F::TranspMode, modes, 10), 3);
    EXPECT_EQ(text.GetPortFunctionModes(F::NoProt, nullptr, 0), 3);
    // The model has no tools connection: it links nothing and is linked to
    // nothing.
    EXPECT_EQ(text.GetPortFunctionModes(F::HMITools, modes, 10), 0);
    EXPECT_EQ(text.GetPortFunctionModes(F::Controller1, modes, 10), 0);

    // With the tools connection (K200) it goes along in fourth place where
    // there is room.
    Terminal& k200 = Use(new VOXK200_100);
    int four[4] = {};
    EXPECT_EQ(k200.GetPortFunctionModes(F::HMITools, four, 4), 4);
    EXPECT_EQ(std::vector<int>(four, four + 4), (std::vector<int>{F::Printer, F::TranspMode, F::NoProt, F::HMITools}));
    EXPECT_EQ(k200.GetPortFunctionModes(F::Printer, four, 3), 3);
}

} // namespace
