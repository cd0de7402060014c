// The terminal's ports, connector configurations and port selection.

#include "project/DCommPort.h"
#include "project/DPortSel.h"

#include "docmodel/ErrorRecord.h"
#include "docmodel/ObjectKinds.h"
#include "docmodel/ObjectTypeTable.h"
#include "encoders/TOPortCfg.h"
#include "platform/ui/Menu.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/DSetup.h"
#include "project/DSetupExpansionPorts.h"
#include "project/Globals.h"
#include "terminals/EncoderFactory.h"
#include "terminals/TerminalRegistry.h"
#include "tests/support/ModelsByName.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/SectionText.h"
#include "tests/support/TestProject.h"
#include "tests/support/TestSetup.h"
#include "tests/support/TestTerminal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// A terminal with port rules of its own, current while it lives.
struct PortSettingsPortTerminal : TestTerminal {
    PortSettingsPortTerminal() : previous(SetCurrentTerminal(this)) {}
    ~PortSettingsPortTerminal() override { SetCurrentTerminal(previous); }

    int GetPortFunctionFlags(int function, int kind) override
    {
        auto it = flags.find({function, kind});
        if (it != flags.end())
            return it->second;
        auto base = flags.find({function, -1});
        return base == flags.end() ? 0 : base->second;
    }
    int GetPortFunctionModes(int function, int* list, int capacity) override
    {
        const std::vector<int>& l = modes[function];
        int n = 0;
        for (int f : l)
            if (n < capacity)
                list[n++] = f;
        return n;
    }
    int SupportsDriverDownload() const override { return download; }
    void GetExpansionSlotText(CString& text, int kind) const override { text = "slot text " + std::to_string(kind); }

    // (function, kind) -> flags; kind -1 gives the flags of every other
    // kind of that function.
    std::map<std::pair<int, int>, int> flags;
    std::map<int, std::vector<int>> modes;
    int download = 1;
    Terminal* previous;
};

// A port-selection encoder that judges by the terminal's flags: a function
// exists with 0x1, takes a kind with 0x100, needs a port with 0x2.
class RulesPortSel : public TOSetupObject {
public:
    using TOSetupObject::TOSetupObject;
    int Write(TransferMessage*, DBase*) override { return 1; }
    int Read(TransferMessage*, DBase*) override { return 1; }
    int IsFieldApplicable(const DDataField* field) override
    {
        auto* port = dynamic_cast<const DPortSel::PortField*>(field);
        return port && (GetTerminal()->GetPortFunctionFlags(port->GetFunction(), 0) & 1) ? 1 : 0;
    }
    int CheckField(const DDataField* candidate) override
    {
        auto* port = dynamic_cast<const DPortSel::PortField*>(candidate);
        const int kind = port->GetValue();
        const int flags = GetTerminal()->GetPortFunctionFlags(port->GetFunction(), kind);
        if (kind == 0)
            return kErrEntryNotValid;
        if (kind == DPortSel::None)
            return (flags & 2) ? kErrEntryNotValid : 0;
        return (flags & 0x101) == 0x101 ? 0 : kErrEntryNotValid;
    }
};

// A connector encoder that notes the controller of each defaults request,
// takes the rates a test lists and the connections of its connector.
class RecordingPortCfg : public TOPortCfg {
public:
    RecordingPortCfg(Terminal* t, std::vector<std::string>* log, std::set<unsigned long> rates)
        : TOPortCfg(t), m_log(log), m_rates(std::move(rates))
    {
    }
    int Write(TransferMessage*, DBase*) override { return 1; }
    int Read(TransferMessage*, DBase*) override { return 1; }
    void SetDefaults(DBase* object, int controller) override
    {
        m_log->push_back(std::to_string(object->GetTypeId()) + " " + std::to_string(controller));
        static_cast<DPortConfig*>(object)->m_Baudrate.SetValue(controller == 2 ? 19200ul : 9600ul);
    }
    int CheckField(const DDataField* candidate) override
    {
        if (auto* rate = dynamic_cast<const DPortConfig::BaudrateField*>(candidate))
            return m_rates.count(rate->GetValue()) ? 0 : kErrEntryNotValid;
        if (auto* connection = dynamic_cast<const DPortConfig::ConnectionField*>(candidate)) {
            const int own =
                connection->GetOwnerKind() == DPortConfig::KIND_RS232 ? DPortConfig::RS232 : DPortConfig::RS422;
            return connection->GetValue() == own || connection->GetValue() == DPortConfig::RS485 ? 0
                                                                                                 : kErrEntryNotValid;
        }
        return 0;
    }
    int IsConnectionApplicable() override { return 1; }

private:
    std::vector<std::string>* m_log;
    std::set<unsigned long> m_rates;
};

void givePortCfg(TestTerminal& terminal, std::vector<std::string>* log, std::set<unsigned long> rates)
{
    for (int slot : {int(Terminal::ENC_PortCfgRS232), int(Terminal::ENC_PortCfgRS422)}) {
        const std::string name = "RecordingPortCfg#" + std::to_string(slot);
        RegisterEncoderFactory(name.c_str(),
                               [log, rates](Terminal* t) -> TObject* { return new RecordingPortCfg(t, log, rates); });
        terminal.SetEncoderClass(slot, name.c_str());
    }
}

void givePortSel(TestTerminal& terminal)
{
    RegisterEncoderFactory("RulesPortSel", [](Terminal* t) -> TObject* { return new RulesPortSel(t); });
    terminal.SetEncoderClass(Terminal::ENC_PortSel, "RulesPortSel");
}

// Every function exists and takes RS232, RS422 and the Ethernet kinds.
void allowSerialAndEthernet(PortSettingsPortTerminal& t)
{
    for (int f = 1; f <= 11; ++f) {
        t.flags[{f, 0}] = 1;
        t.flags[{f, 1}] = 1;
        for (int kind : {2, 3, 12, 13, 14})
            t.flags[{f, kind}] = 0x101;
    }
}

} // namespace

// ----- connector configurations

TEST(PortConfigTest, KindsDefaultsAndSettingsText)
{
    PortSettingsPortTerminal terminal;
    std::vector<std::string> log;
    givePortCfg(terminal, &log, {600, 1200, 2400, 4800, 9600, 19200, 38400});

    std::unique_ptr<DBase> rs232 = CreateObjectByTypeId(kKindRS232);
    std::unique_ptr<DBase> rs422 = CreateObjectByTypeId(kKindRS422);
    auto* a = dynamic_cast<DPortConfig*>(rs232.get());
    auto* b = dynamic_cast<DPortConfig*>(rs422.get());
    ASSERT_TRUE(a && b);
    EXPECT_EQ(b->GetTypeId(), kKindRS422);
    EXPECT_EQ(a->m_Connection.GetValue(), DPortConfig::RS232);
    EXPECT_EQ(b->m_Connection.GetValue(), DPortConfig::RS422);
    EXPECT_EQ(log, (std::vector<std::string>{"115 1", "116 1"}));

    // The controller's settings come from the encoder of the connector.
    log.clear();
    b->m_Connection.SetValue(DPortConfig::RS485);
    b->ApplyControllerDefaults(2);
    EXPECT_EQ(log, std::vector<std::string>{"116 2"});
    EXPECT_EQ(b->m_Baudrate.GetValue(), 19200u);
    EXPECT_EQ(b->m_Connection.GetValue(), DPortConfig::RS422);

    b->m_Parity.SetValue(DFParity::Even);
    b->m_DataBits.SetValue(7);
    b->m_StopBits.SetValue(2);
    EXPECT_EQ(std::string(b->GetSettingsText()), " (19200, Even, 7, 2)");

    // Each field asks the encoder of its own connector.
    a->m_Connection.SetValue(DPortConfig::RS422);
    EXPECT_FALSE(a->m_Connection.IsValid());
    EXPECT_EQ(GetErrorCode(), kErrEntryNotValid);
    a->m_Connection.SetValue(DPortConfig::RS485);
    EXPECT_TRUE(a->m_Connection.IsValid());
    EXPECT_TRUE(b->m_Connection.IsValidText("RS-422"));
    EXPECT_FALSE(b->m_Connection.IsValidText("RS-232C"));

    // The rate list shows what the connector takes.
    EXPECT_STREQ(a->m_Baudrate.GetItemText(6), "38400");
    EXPECT_STREQ(a->m_Baudrate.GetItemText(7), "");
    EXPECT_STREQ(a->m_Baudrate.GetItemText(8), "");

    // A copy takes the kind; objects of the two kinds are never equal.
    DPortConfig copy;
    copy.CopyFrom(b);
    EXPECT_EQ(copy.GetTypeId(), kKindRS422);
    EXPECT_TRUE(copy.IsEqual(b));
    EXPECT_FALSE(a->IsEqual(b));
}

// ----- the three ports

TEST(CommPortTest, CommonFieldsAskTheControllerPortEncoder)
{
    SetupClassesGuard classes({});
    PortSettingsPortTerminal terminal;
    auto controller = GiveSetupEncoder(terminal, Terminal::ENC_PLCPort);
    auto network = GiveSetupEncoder(terminal, Terminal::ENC_NetPort);
    controller->unsupported = {"UseAJ71", "Station"};
    controller->checks = {{"Baudrate", kErrEntryNotValid}};
    controller->defaults = {{"Parity", "Even"}, {"UseAJ71", "TRUE"}};

    DNetPort net;
    // The network port's common fields follow the controller port's
    // encoder; its station follows its own.
    EXPECT_FALSE(net.m_Baudrate.IsValidText("9600"));
    network->unsupported = {"Station"};
    EXPECT_FALSE(net.m_Station.IsSupportedByTerminal());
    // A model with driver download has no network port of this kind.
    EXPECT_FALSE(net.IsSupportedByTerminal());
    terminal.download = 0;
    EXPECT_TRUE(net.IsSupportedByTerminal());

    // The file holds the common fields first and only what the model has.
    DPLCPort plc;
    plc.m_Port.SetValue(DCommPort::PortRS422);
    plc.m_Station.SetValue(5);
    const std::string text = WrittenSection(plc);
    EXPECT_LT(text.find("Port=RS422"), text.find("ThisNode=0")) << text;
    EXPECT_EQ(text.find("Station"), std::string::npos) << text;
    EXPECT_EQ(text.find("UseAJ71"), std::string::npos) << text;

    // A change of model resets the station the new model lacks and keeps
    // the line settings.
    plc.m_Baudrate.SetValue(19200);
    TestTerminal previous;
    GiveSetupEncoder(previous, Terminal::ENC_PLCPort);
    SetConversionTerminal(&previous);
    plc.RemoveUnsupported(1);
    SetConversionTerminal(nullptr);
    EXPECT_EQ(plc.m_Station.GetValue(), 0);
    EXPECT_EQ(plc.m_Port.GetValue(), DCommPort::PortRS422);
    EXPECT_EQ(plc.m_Baudrate.GetValue(), 19200u);

    // The defaults again keep "UseAJ71" as it is.
    plc.m_UseAJ71.SetValue(0);
    plc.m_Parity.SetValue(DFParity::None);
    plc.ApplyDefaultsKeepingUseAJ71();
    EXPECT_EQ(plc.m_Parity.GetValue(), DFParity::Even);
    EXPECT_EQ(plc.m_UseAJ71.GetValue(), 0);
}

// ----- port selection

class PortSelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        givePortSel(terminal);
        allowSerialAndEthernet(terminal);
        for (DPortSel::PortField* field : sel.GetFields())
            field->SetValue(DPortSel::None);
    }
    PortSettingsPortTerminal terminal;
    DPortSel sel;
};

TEST_F(PortSelTest, TheTwoTCPIPConnectionsMayNotBothBeSerial)
{
    sel.m_TCPIPConn1Port.SetValue(DPortSel::RS232);
    sel.m_TCPIPConn2Port.SetValue(DPortSel::RS422);
    EXPECT_TRUE(sel.HasConflict(&sel.m_TCPIPConn1Port));
    sel.m_TCPIPConn2Port.SetValue(DPortSel::Ethernet_TP);
    EXPECT_FALSE(sel.HasConflict(&sel.m_TCPIPConn1Port));

    // Both controllers on one Ethernet card share it.
    sel.m_PLCPort.SetValue(DPortSel::Ethernet_TP);
    sel.m_PLC2Port.SetValue(DPortSel::Ethernet_TP);
    EXPECT_FALSE(sel.HasConflict(&sel.m_PLCPort));
    // A function that takes its port alone conflicts with any other.
    sel.m_TCPIPConn1Port.SetValue(DPortSel::None);
    sel.m_PrinterPort.SetValue(DPortSel::RS232);
    sel.m_NoProtPort.SetValue(DPortSel::RS232);
    EXPECT_FALSE(sel.HasConflict(&sel.m_PrinterPort));
    terminal.flags[{DPortSel::NoProt, DPortSel::RS232}] = 0x105;
    EXPECT_TRUE(sel.HasConflict(&sel.m_PrinterPort));
}

TEST_F(PortSelTest, AssignMovesConflictsAwayOrUndoesEverything)
{
    // The printer takes RS232 alone: controller 1 put there sends it to
    // None, the first conflict-free place.
    terminal.flags[{DPortSel::Printer, DPortSel::RS232}] = 0x105;
    sel.m_PrinterPort.SetValue(DPortSel::RS232);
    EXPECT_TRUE(sel.AssignPort(&sel.m_PLCPort, DPortSel::RS232));
    EXPECT_EQ(sel.m_PLCPort.GetPort(), DPortSel::RS232);
    EXPECT_EQ(sel.m_PrinterPort.GetPort(), DPortSel::None);

    // A printer that needs a port and has nowhere else to go: nothing
    // changes and the answer is false.
    terminal.flags = {};
    terminal.flags[{DPortSel::Printer, 0}] = 3;
    terminal.flags[{DPortSel::Printer, DPortSel::None}] = 3;
    terminal.flags[{DPortSel::Printer, DPortSel::RS232}] = 0x105;
    terminal.flags[{DPortSel::Controller1, 0}] = 1;
    terminal.flags[{DPortSel::Controller1, DPortSel::RS232}] = 0x101;
    for (DPortSel::PortField* field : sel.GetFields())
        field->SetValue(DPortSel::None);
    sel.m_PrinterPort.SetValue(DPortSel::RS232);
    EXPECT_FALSE(sel.AssignPort(&sel.m_PLCPort, DPortSel::RS232));
    EXPECT_EQ(sel.m_PLCPort.GetPort(), DPortSel::None);
    EXPECT_EQ(sel.m_PrinterPort.GetPort(), DPortSel::RS232);
}

TEST_F(PortSelTest, LinkedFunctionsFollowUnlessOnTheParallelPort)
{
    terminal.flags[{DPortSel::Printer, 0}] = 0x9;
    terminal.flags[{DPortSel::NoProt, 0}] = 0x9;
    terminal.flags[{DPortSel::TranspMode, 0}] = 0x19;
    terminal.flags[{DPortSel::TranspMode, DPortSel::XPCPI_Parallel}] = 0x101;
    terminal.modes[DPortSel::Printer] = {1, 5, 2};
    terminal.modes[DPortSel::NoProt] = {1, 5, 2};
    sel.m_TranspModePort.SetValue(DPortSel::XPCPI_Parallel);
    sel.SetPortWithLinked(&sel.m_PrinterPort, DPortSel::RS422);
    EXPECT_EQ(sel.m_NoProtPort.GetPort(), DPortSel::RS422);
    EXPECT_EQ(sel.m_TranspModePort.GetPort(), DPortSel::XPCPI_Parallel);
    EXPECT_EQ(sel.m_HMIToolsPort.GetPort(), DPortSel::None);
    EXPECT_TRUE(sel.AreLinked(DPortSel::Printer, DPortSel::NoProt));
    EXPECT_FALSE(sel.AreLinked(DPortSel::Printer, DPortSel::HMITools));
}

TEST_F(PortSelTest, PortCodesAndTheirConversion)
{
    const struct {
        int kind;
        int code;
    } codes[] = {{DPortSel::None, 0}, {DPortSel::RS422, 1}, {DPortSel::RS232, 2}, {DPortSel::Ethernet_TP, -1}, {0, -1}};
    for (const auto& c : codes) {
        sel.m_PrinterPort.SetValue(c.kind);
        EXPECT_EQ(sel.m_PrinterPort.GetPortCode(), c.code) << c.kind;
    }
    sel.m_TCPIPConn1Port.SetValue(DPortSel::Ethernet_CX);
    sel.m_PrinterPort.SetFromPortCode(4);
    EXPECT_EQ(sel.m_PrinterPort.GetPort(), DPortSel::Ethernet_CX);
    sel.m_PrinterPort.SetFromPortCode(3);
    EXPECT_EQ(sel.m_PrinterPort.GetPort(), 0);

    // Received codes: the connection's code is converted before the
    // printer takes the connection's kind.
    sel.m_TCPIPConn1Port.SetValue(1);
    sel.m_PrinterPort.SetValue(4);
    sel.m_PLCPort.SetValue(2);
    sel.m_NoProtPort.SetValue(0);
    sel.ConvertCodesToKinds();
    EXPECT_EQ(sel.m_TCPIPConn1Port.GetPort(), DPortSel::RS422);
    EXPECT_EQ(sel.m_PrinterPort.GetPort(), DPortSel::RS422);
    EXPECT_EQ(sel.m_PLCPort.GetPort(), DPortSel::RS232);
    EXPECT_EQ(sel.m_NoProtPort.GetPort(), DPortSel::None);
}

TEST(PortSelSetupTest, ConnectorsTakeTheirSettingsFromTheSelection)
{
    PortSettingsPortTerminal terminal;
    std::vector<std::string> log;
    givePortCfg(terminal, &log, {9600, 57600});
    givePortSel(terminal);
    allowSerialAndEthernet(terminal);
    DSetup setup;
    auto* sel = setup.GetMemberAs<DPortSel>(DSetup::PORT_SELECTION);
    auto* rs232 = setup.GetMemberAs<DPortConfig>(DSetup::RS232_CONFIG);
    ASSERT_TRUE(sel && rs232);

    // A controller put on a connector gives it its line settings.
    log.clear();
    EXPECT_TRUE(sel->SetFunctionPort(DPortSel::Controller2, DPortSel::RS232));
    EXPECT_EQ(log, std::vector<std::string>{"115 2"});
    EXPECT_FALSE(sel->SetFunctionPort(12, DPortSel::RS232));

    // A TCP/IP connection newly on the connector sets 57600, 8, None, 1;
    // one that was there already leaves the settings alone.
    DPortSel previous;
    previous.CopyFrom(sel);
    sel->m_TCPIPConn1Port.SetValue(DPortSel::RS232);
    rs232->m_Parity.SetValue(DFParity::Odd);
    sel->ApplyTCPIPPortDefaults(previous);
    EXPECT_EQ(rs232->m_Baudrate.GetValue(), 57600u);
    EXPECT_EQ(rs232->m_Parity.GetValue(), DFParity::None);
    rs232->m_Baudrate.SetValue(9600);
    previous.CopyFrom(sel);
    sel->ApplyTCPIPPortDefaults(previous);
    EXPECT_EQ(rs232->m_Baudrate.GetValue(), 9600u);
}

// The ports a function may take, as the entries of a menu: command, text
// and check mark of each.
std::vector<std::string> portMenuOf(DPortSel& sel, int function, int* answer = nullptr)
{
    CMenu menu;
    menu.CreatePopupMenu();
    const int added = sel.AppendPortMenu(function, &menu);
    if (answer)
        *answer = added;
    std::vector<std::string> entries;
    for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
        CString text;
        menu.GetMenuString(UINT(i), text, MF_BYPOSITION);
        const bool checked = (menu.GetMenuState(UINT(i), MF_BYPOSITION) & MF_CHECKED) != 0;
        entries.push_back(std::to_string(menu.GetMenuItemID(i)) + " " + text.c_str() + (checked ? " *" : ""));
    }
    return entries;
}

TEST(PortSelSetupTest, TheMenuOfAFunctionOffersItsPortsWithTheCurrentOneChecked)
{
    {
        // Fixed connectors: their standards' names; a function that needs
        // a port is offered no None; the kinds without a command (the
        // serial cards' ports) never appear; the two Ethernet cards that
        // have names of the model's own bear them.
        PortSettingsPortTerminal terminal;
        givePortSel(terminal);
        allowSerialAndEthernet(terminal);
        for (int kind : {4, 5, 6, 7, 8, 9, 10, 11})
            terminal.flags[{DPortSel::Controller1, kind}] = 0x101;
        terminal.flags[{DPortSel::Printer, DPortSel::None}] = 0x3;
        DSetup setup;
        auto* sel = setup.GetMemberAs<DPortSel>(DSetup::PORT_SELECTION);
        ASSERT_TRUE(sel);
        sel->m_PLCPort.SetValue(DPortSel::RS422);
        sel->m_PrinterPort.SetValue(DPortSel::RS232);
        EXPECT_EQ(
            portMenuOf(*sel, DPortSel::Controller1),
            (std::vector<std::string>{"30201 None", "30199 RS-232C", "30200 RS-422 *", "30204 XPC PI", "30206 XPC GA",
                                      "30205 XPC PBDP", "30202 slot text 3", "30203 XPC ETCX", "30299 slot text 4"}));
        for (int kind : {3, 12, 13, 14})
            terminal.flags[{DPortSel::Printer, kind}] = 0;
        EXPECT_EQ(portMenuOf(*sel, DPortSel::Printer), (std::vector<std::string>{"30199 RS-232C *"}));
        int answer = -1;
        EXPECT_TRUE(portMenuOf(*sel, 12, &answer).empty());
        EXPECT_EQ(answer, 0);
        terminal.flags[{DPortSel::Printer, 2}] = 0;
        EXPECT_TRUE(portMenuOf(*sel, DPortSel::Printer, &answer).empty());
        EXPECT_EQ(answer, 0);
    }
    {
        // Connectors whose standard can be switched are Port1 and Port2.
        PortSettingsPortTerminal terminal;
        std::vector<std::string> log;
        givePortCfg(terminal, &log, {9600});
        givePortSel(terminal);
        allowSerialAndEthernet(terminal);
        DSetup setup;
        auto* sel = setup.GetMemberAs<DPortSel>(DSetup::PORT_SELECTION);
        sel->m_TCPIPConn1Port.SetValue(DPortSel::RS232);
        const std::vector<std::string> menu = portMenuOf(*sel, DPortSel::TCPIPConn1);
        ASSERT_GE(menu.size(), 3u);
        EXPECT_EQ(menu[1], "30199 Port1 *");
        EXPECT_EQ(menu[2], "30200 Port2");
    }
    {
        // A model's Ethernet card is offered by the model's name of it,
        // and only the card that is fitted.
        TestProjectEnvironment env;
        std::unique_ptr<DProject> project = env.NewProject();
        project->CreateContents(0);
        delete project->SetTerminal(MakeModel("VOXK700_400").release(), 0);
        project->GetSetup()->Reset();
        project->GetSetup()
            ->GetMemberAs<DSetupExpansionPorts>(DSetup::EXPANSION_PORTS)
            ->m_Card1Type.SetValue(DFCardType::EthernetTP);
        auto* sel = project->GetSetup()->GetMemberAs<DPortSel>(DSetup::PORT_SELECTION);
        ASSERT_TRUE(sel->SetFunctionPort(DPortSel::TCPIPConn2, DPortSel::Ethernet_TP));
        CString card;
        project->GetTerminal()->GetExpansionSlotText(card, 3);
        const std::vector<std::string> menu = portMenuOf(*sel, DPortSel::TCPIPConn2);
        EXPECT_NE(std::find(menu.begin(), menu.end(), std::string("30202 ") + card.c_str() + " *"), menu.end());
        for (const std::string& entry : menu)
            EXPECT_TRUE(entry.rfind("30203", 0) != 0 && entry.rfind("30299", 0) != 0) << entry;
        SetCurrentProject(nullptr);
    }
}

// ----- a real model's encoders of these settings, and what it lacks

namespace {

// Where the body of a setup subsection stands: after its base part, up to
// the empty line that ends it.
std::pair<size_t, size_t> sectionBodyAt(const std::string& text, const std::string& name)
{
    const size_t head = text.find("        [[[" + name + "]]]\n");
    if (head == std::string::npos)
        return {std::string::npos, 0};
    const size_t begin = text.find('\n', text.find("ObjectId=", head)) + 1;
    const size_t end = text.find("\n\n", begin - 1) + 1;
    return {begin, end - begin};
}

std::string sectionBody(const std::string& text, const std::string& name)
{
    const auto [at, length] = sectionBodyAt(text, name);
    return at == std::string::npos ? "<no section " + name + ">" : text.substr(at, length);
}

std::string replaceSectionBody(std::string text, const std::string& name, const std::string& body)
{
    const auto [at, length] = sectionBodyAt(text, name);
    return at == std::string::npos ? text : text.replace(at, length, body);
}

std::string fileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace

TEST(PortSettingsFileTest, ARealModelKeepsTheLinesItsEncodersDoNotWrite)
{
    // The model's encoders judge the connectors, the port selection and
    // the transparent mode, and every line read goes back: the network
    // port, which the model lacks, after the ports it writes. Its modem
    // encoder judges the modem's fields, and keeps every one of them; its
    // printer encoder
    // keeps every line read and adds the settings the file lacked with the
    // model's defaults; its port encoders judge the controller and printer
    // ports, whose AJ71 link, station and own node lines the model lacks
    // go back after the fields it writes.
    const std::map<std::string, std::string> sections = {
        {"PLCPort", "        Port=RS422\n        Baudrate=19200\n        Parity=Even\n        StopBits=2\n"
                    "        DataBits=7\n        UseAJ71=TRUE\n        Station=4\n        ThisNode=2\n"},
        {"PTNPort", "        Port=RS232\n        Baudrate=4800\n        Parity=Odd\n        StopBits=2\n"
                    "        DataBits=7\n        Station=3\n"},
        {"RS232", "        Baudrate=38400\n        Parity=Even\n        StopBits=2\n        DataBits=7\n"
                  "        Connection=RS485\n"},
        {"RS422", "        Baudrate=1200\n        Parity=Odd\n        StopBits=1\n        DataBits=8\n"
                  "        Connection=RS422\n"},
        {"PortSel", "        PrinterPort=RS232\n        NoProtPort=None\n        HMIToolsPort=RS232\n"
                    "        PLCPort=RS422\n        TranspModePort=RS232\n        NetPort=None\n"
                    "        TCPIPConn1Port=None\n        TCPIPConn2Port=None\n        ModemPort=None\n"
                    "        PLC2Port=None\n        KeylanePort=None\n"},
        {"SetupModem",
         "        ControlBlockReg=\n        ControlBlockReg_Name=\n        Init=ATZ\n        DialMode=Tone\n"
         "        TimeOut=30\n        PhoneNo_0=0123\n        PhoneNo_1=\n        PhoneNo_2=\n"
         "        PhoneNo_3=\n        PhoneNo_4=\n        PhoneNo_5=\n        PhoneNo_6=\n"
         "        PhoneNo_7=\n        PhoneNo_8=\n        PhoneNo_9=0456\n"},
        {"SetupPrinter",
         "        Handshake=XON/XOFF\n        NewLine=LF\n        PageLength=60\n        GrSize=Double\n"
         "        GrOrientation=Portrait\n        TextOrientation=LandScape\n"
         "        IOPrinterDisable=\n        IOPrinterDisable_Name=\n"},
        {"SetupTransparentCfg", "        Mode=Passthrough\n        Controller=Controller2\n        TimeOut=9\n"},
    };
    TestProjectEnvironment env;
    ScriptedUser user;
    ScratchFolder scratch("real-model");
    const std::string in = scratch.Path("in.zpa"), out = scratch.Path("out.zpa");
    {
        std::unique_ptr<DProject> project = env.NewProject();
        project->CreateContents(0);
        ASSERT_EQ(PROJECT_SAVED, project->SaveToFile(in.c_str()));
        SetCurrentProject(nullptr);
    }
    std::string text = fileText(in);
    const size_t terminal = text.find("Terminal=VOXK700_100\n");
    ASSERT_NE(terminal, std::string::npos);
    text.replace(terminal, 20, "Terminal=VOXK700_600");
    for (const auto& [name, body] : sections)
        text = replaceSectionBody(text, name, body);
    std::ofstream(in, std::ios::binary) << text;

    auto project = std::make_unique<DProject>();
    project->CreateContents(0);
    ASSERT_EQ(1, project->LoadFromFile(in.c_str()));
    ASSERT_EQ(project->GetTerminal()->GetModelId(), TerminalRegistry::FindIdByName("VOXK700_600"));
    ASSERT_EQ(PROJECT_SAVED, project->SaveToFile(out.c_str()));
    const std::string saved = fileText(out);
    std::map<std::string, std::string> expected = sections;
    expected["PortSel"] = "        PrinterPort=RS232\n        NoProtPort=None\n        HMIToolsPort=RS232\n"
                          "        PLCPort=RS422\n        TranspModePort=RS232\n        TCPIPConn1Port=None\n"
                          "        TCPIPConn2Port=None\n        ModemPort=None\n        PLC2Port=None\n"
                          "        NetPort=None\n        KeylanePort=None\n";
    expected["SetupPrinter"] =
        "        Handshake=XON/XOFF\n        NewLine=LF\n        PageLength=60\n        GrSize=Double\n"
        "        GrOrientation=Portrait\n        TextOrientation=LandScape\n"
        "        PrinterType=StandardText\n        PrinterPort=NoProtTranspPrinter\n"
        "        PaperType=A4\n        ScreenDump=Normal\n"
        "        IOPrinterDisable=\n        IOPrinterDisable_Name=\n";
    for (const auto& [name, body] : expected)
        EXPECT_EQ(sectionBody(saved, name), body) << name;
    SetCurrentProject(nullptr);
}
