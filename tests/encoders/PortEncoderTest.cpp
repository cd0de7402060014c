// The port-selection and connector-configuration encoders: which port each
// function may use and the conflicts between them, the connectors' rates,
// connections and driver defaults, and their fields in the setup record.

#include "docmodel/ErrorCodes.h"
#include "encoders/TOPortCfg.h"
#include "encoders/TOPortSel.h"
#include "project/DCommPort.h"
#include "project/DMain.h"
#include "project/DPortSel.h"
#include "project/DProject.h"
#include "project/DSetup.h"
#include "project/DSetupExpansionPorts.h"
#include "project/Globals.h"
#include "terminals/Terminal.h"
#include "terminals/TerminalRegistry.h"
#include "tests/support/ModelsByName.h"
#include "tests/support/RecordingTransferMessage.h"
#include "tests/support/TestProject.h"
#include "tests/support/TestTerminal.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

namespace {

// A model with port rules of its own and the named encoders, current while
// it lives: every function exists and takes RS232, RS422 and the Ethernet
// and serial card kinds, except where a test says otherwise.
struct PortModel : TestTerminal {
    explicit PortModel(const char* portSel = "TOPortSel") : previous(SetCurrentTerminal(this))
    {
        SetEncoderClass(ENC_PortSel, portSel);
        SetEncoderClass(ENC_SetupExpansionPorts, "TOSetupExpansionPorts_K700_400");
        for (int f = 1; f <= 11; ++f) {
            flags[{f, 0}] = 1;
            flags[{f, 1}] = 1;
            for (int kind : {2, 3, 4, 5, 12, 13, 14})
                flags[{f, kind}] = 0x101;
        }
    }
    ~PortModel() override { SetCurrentTerminal(previous); }
    int GetPortFunctionFlags(int function, int kind) override
    {
        auto it = flags.find({function, kind});
        return it == flags.end() ? 0 : it->second;
    }
    int IsPortKindAvailable(int kind) override { return kind >= 1 && kind <= 14; }
    int Is600Generation() const override { return second; }
    TOPortSel* Encoder() { return dynamic_cast<TOPortSel*>(GetPortSelEncoder()); }

    std::map<std::pair<int, int>, int> flags;
    int second = 0;
    Terminal* previous;
};

// A real model, current while it lives.
struct PortEncoderRealModel {
    explicit PortEncoderRealModel(const char* name) : model(MakeModel(name))
    {
        previous = SetCurrentTerminal(model.get());
    }
    ~PortEncoderRealModel() { SetCurrentTerminal(previous); }
    Terminal* operator->() const { return model.get(); }
    std::unique_ptr<Terminal> model;
    Terminal* previous = nullptr;
};

// The card slots of the project, made with the current model.
DSetupExpansionPorts* FittedCards(DProject& project)
{
    project.CreateContents(0);
    project.GetSetup()->Reset();
    return GetSetupExpansionPorts();
}

std::string PortEncoderWritten(TOPortSel& encoder, DPortSel& selection)
{
    RecordingTransferMessage out;
    out.BeginMessage(TC_SN);
    EXPECT_EQ(encoder.WriteRecord(&out, &selection), 1);
    return SentText(out);
}

} // namespace

// ----- port selection

TEST(PortSelectionEncoder, ConflictsAroundTheControllers)
{
    TestProjectEnvironment env;
    std::unique_ptr<DProject> project = env.NewProject();
    ASSERT_TRUE(project);
    PortModel m;
    m.second = 1;
    TOPortSel* encoder = m.Encoder();
    ASSERT_NE(encoder, nullptr);
    DSetupExpansionPorts* cards = FittedCards(*project);
    ASSERT_NE(cards, nullptr);
    cards->m_Card1Type.SetValue(DFCardType::EthernetTP);

    DPortSel s;
    DDataField* offending = nullptr;
    EXPECT_EQ(encoder->Verify(&s, offending), 0);
    EXPECT_EQ(offending, nullptr);

    // Printer and controller on RS422; no-protocol mode and controller on
    // RS232: both are the controller's conflict, found on PrinterPort.
    s.m_PrinterPort.SetValue(DPortSel::RS422);
    EXPECT_EQ(encoder->Verify(&s, offending), kErrSameAsOther);
    EXPECT_EQ(offending, &s.m_PrinterPort);
    s.m_PrinterPort.SetValue(DPortSel::RS232);
    s.m_PLCPort.SetValue(DPortSel::RS232);
    EXPECT_EQ(encoder->Verify(&s, offending), kErrSameAsOther);
    EXPECT_EQ(offending, &s.m_PrinterPort);

    // Both controllers may share the Ethernet card, not a connector.
    s.m_PLCPort.SetValue(DPortSel::Ethernet_TP);
    s.m_PLC2Port.SetValue(DPortSel::Ethernet_TP);
    EXPECT_EQ(encoder->Verify(&s, offending), 0);
    s.m_PrinterPort.SetValue(DPortSel::None);
    s.m_NoProtPort.SetValue(DPortSel::None);
    s.m_HMIToolsPort.SetValue(DPortSel::RS422);
    s.m_TranspModePort.SetValue(DPortSel::RS422);
    s.m_PLCPort.SetValue(DPortSel::RS232);
    s.m_PLC2Port.SetValue(DPortSel::RS232);
    EXPECT_EQ(encoder->Verify(&s, offending), kErrSameAsOther);
    EXPECT_EQ(offending, &s.m_PLC2Port);

    // The two TCP/IP connections on one port, with nothing else wrong.
    s.m_PLC2Port.SetValue(DPortSel::None);
    s.m_TCPIPConn1Port.SetValue(DPortSel::Ethernet_TP);
    s.m_TCPIPConn2Port.SetValue(DPortSel::Ethernet_TP);
    EXPECT_EQ(encoder->Verify(&s, offending), kErrSameAsOther);
    EXPECT_EQ(offending, &s.m_TCPIPConn2Port);
    SetCurrentProject(nullptr);
}

TEST(PortSelectionEncoder, WhichPortsAFunctionTakes)
{
    TestProjectEnvironment env;
    std::unique_ptr<DProject> project = env.NewProject();
    ASSERT_TRUE(project);
    PortModel m;
    m.flags[{DPortSel::Controller1, 1}] = 0x3; // needs a port
    m.flags[{DPortSel::Modem, 3}] = 0x1;       // not on RS422
    m.flags[{DPortSel::Keylane, 2}] = 0x301;   // bound to RS232
    TOPortSel* encoder = m.Encoder();
    ASSERT_NE(encoder, nullptr);
    DSetupExpansionPorts* cards = FittedCards(*project);
    ASSERT_NE(cards, nullptr);
    cards->m_Card1Type.SetValue(DFCardType::XPC50E);

    const struct {
        int function, kind, code;
    } cases[] = {
        {DPortSel::Controller1, DPortSel::None, kErrEntryNotValid},
        {DPortSel::Printer, DPortSel::None, 0},
        {DPortSel::Printer, 0, kErrEntryNotValid},
        {DPortSel::Modem, DPortSel::RS422, kErrEntryNotValid},
        {DPortSel::Modem, DPortSel::RS232, 0},
        {DPortSel::Keylane, DPortSel::RS422, kErrEntryNotValid},
        {DPortSel::Keylane, DPortSel::RS232, 0},
        {DPortSel::Printer, DPortSel::XPC50E_RS422, 0},
        {DPortSel::Printer, DPortSel::Ethernet_TP, kErrEntryNotValid}, // no such card fitted
        {DPortSel::Printer, DPortSel::XPCGA, kErrEntryNotValid},       // a kind the function does not take
    };
    for (const auto& c : cases)
        EXPECT_EQ(encoder->CheckPortForFunction(c.function, c.kind), c.code) << c.function << " on " << c.kind;

    // The field asks the same through its value check.
    DPortSel s;
    EXPECT_FALSE(s.m_PLCPort.IsValidText("None"));
    EXPECT_EQ(GetErrorCode(), kErrEntryNotValid);
    // A port of a card that is not fitted is refused and written as -1.
    s.m_PrinterPort.SetValue(DPortSel::Ethernet_TP);
    DDataField* offending = nullptr;
    EXPECT_EQ(encoder->Verify(&s, offending), kErrEntryNotValid);
    EXPECT_EQ(offending, &s.m_PrinterPort);
    EXPECT_EQ(PortEncoderWritten(*encoder, s).substr(0, 3), "-1\n");

    // Without the function the field is not there.
    m.flags[{DPortSel::Network, 0}] = 0;
    EXPECT_FALSE(s.m_NetPort.IsSupportedByTerminal());
    // The transparent mode is there wherever a second controller is.
    m.flags[{DPortSel::TranspMode, 0}] = 0;
    EXPECT_EQ(encoder->IsApplicable(DPortSel::TranspMode), 0);
    m.second = 1;
    EXPECT_EQ(encoder->IsApplicable(DPortSel::TranspMode), 1);
    SetCurrentProject(nullptr);
}

TEST(PortSelectionEncoder, RecordCodesBothWays)
{
    PortModel m;
    TOPortSel* encoder = m.Encoder();
    ASSERT_NE(encoder, nullptr);
    // A model without the TCP/IP and modem functions: five codes.
    for (int f : {DPortSel::TCPIPConn1, DPortSel::TCPIPConn2, DPortSel::Modem})
        m.flags[{f, 0}] = 0;
    DPortSel s;
    EXPECT_EQ(PortEncoderWritten(*encoder, s), "2\n2\n2\n1\n2\n");

    // With them: the transparent mode on connection 1's port is 3, on
    // connection 2's alone 4.
    for (int f : {DPortSel::TCPIPConn1, DPortSel::TCPIPConn2, DPortSel::Modem})
        m.flags[{f, 0}] = 1;
    s.m_TCPIPConn1Port.SetValue(DPortSel::RS232);
    s.m_TCPIPConn2Port.SetValue(DPortSel::RS232);
    EXPECT_EQ(PortEncoderWritten(*encoder, s), "2\n2\n2\n1\n3\n2\n2\n0\n");
    s.m_TCPIPConn1Port.SetValue(DPortSel::None);
    EXPECT_EQ(PortEncoderWritten(*encoder, s), "2\n2\n2\n1\n4\n0\n2\n0\n");

    // A field that does not fit is reported and nothing follows it.
    TransferMessage full;
    full.BeginMessage(TC_SN);
    ASSERT_TRUE(full.AppendField(std::string(size_t(full.GetAvailable() - 6), 'x').c_str(), false));
    const uint32_t before = full.GetDataLength();
    EXPECT_EQ(encoder->WriteRecord(&full, &s), 0);
    EXPECT_LE(full.GetDataLength() - before, 6u);

    // Reading keeps codes; 3 and 4 of the transparent mode become 4 and 5,
    // the codes of the two connections; an empty field keeps its port.
    TransferMessage in;
    ASSERT_TRUE(ReceiveText(in, "0\n\n2\n1\n3\n2\n\n0\n"));
    EXPECT_EQ(encoder->ReadRecord(&in, &s), 1);
    s.ConvertCodesToKinds();
    EXPECT_EQ(s.m_PrinterPort.GetPort(), DPortSel::None);
    EXPECT_EQ(s.m_NoProtPort.GetPort(), DPortSel::RS232);
    EXPECT_EQ(s.m_PLCPort.GetPort(), DPortSel::RS422);
    EXPECT_EQ(s.m_TCPIPConn1Port.GetPort(), DPortSel::RS232);
    EXPECT_EQ(s.m_TCPIPConn2Port.GetPort(), DPortSel::RS232);
    EXPECT_EQ(s.m_TranspModePort.GetPort(), DPortSel::RS232);
    // Fields no reader touched keep their ports through the conversion.
    EXPECT_EQ(s.m_PLC2Port.GetPort(), DPortSel::None);
    EXPECT_EQ(s.m_KeylanePort.GetPort(), DPortSel::None);

    // The second controller and the key-panel network.
    s.m_PLC2Port.SetValue(DPortSel::RS422);
    RecordingTransferMessage out;
    out.BeginMessage(TC_SN);
    EXPECT_EQ(encoder->WritePLC2Port(&out, &s), 1);
    m.flags[{DPortSel::Keylane, 0}] = 0;
    EXPECT_EQ(encoder->AppendKeylanePort(&out, &s), 1);
    EXPECT_EQ(SentText(out), "1\n");
    TransferMessage second;
    ASSERT_TRUE(ReceiveText(second, "2\n"));
    EXPECT_EQ(encoder->ReadPLC2Port(&second, &s), 1);
    EXPECT_EQ(s.m_PLC2Port.GetValue(), 2); // RS232's code
}

TEST(PortSelectionEncoder, DefaultsOfTheModelLines)
{
    const struct {
        const char* model;
        int printer, plc, conn1;
    } cases[] = {
        {"VOX50_230", DPortSel::RS232, DPortSel::RS422, DPortSel::None},
        {"VOXK700_400", DPortSel::None, DPortSel::RS422, DPortSel::None},
        {"VOXK150ET_410", DPortSel::None, DPortSel::RS422, DPortSel::Ethernet_TP},
        {"VOXK410_620", DPortSel::None, DPortSel::RS422, DPortSel::CFET},
    };
    for (const auto& c : cases) {
        PortEncoderRealModel m(c.model);
        ASSERT_NE(dynamic_cast<TOPortSel*>(m->GetPortSelEncoder()), nullptr) << c.model;
        DPortSel s;
        EXPECT_EQ(s.m_PrinterPort.GetPort(), c.printer) << c.model;
        EXPECT_EQ(s.m_PLCPort.GetPort(), c.plc) << c.model;
        EXPECT_EQ(s.m_TCPIPConn1Port.GetPort(), c.conn1) << c.model;
        EXPECT_EQ(s.m_HMIToolsPort.GetPort(), DPortSel::RS232) << c.model;
    }
}

TEST(PortSelectionEncoder, ANewSelectionPassesOnEveryModelLine)
{
    // A port the model hides is neither checked nor set against the
    // controllers: a new selection holds the model's defaults, which on
    // VOX10, VOX12 and VOXK50_100 put the hidden printer and transparent
    // mode on a connector, and it passes as it is (where the defaults need
    // no card that is not fitted) and once its conflicts are resolved with
    // the controller on either connector.
    TestProjectEnvironment env;
    const struct {
        const char* name;
        bool asMade;
    } models[] = {
        {"VOX50_230", true},   {"VOX90_100", true},   {"VOX10", true},          {"VOX12", true},
        {"VOXK50_100", true},  {"VOXK100_400", true}, {"VOXK200_600", true},    {"VOXK300_510", true},
        {"VOXK700_100", true}, {"VOXK700_400", true}, {"VOXK150ET_410", false}, {"VOXK410_620", false},
    };
    for (const auto& [name, asMade] : models) {
        auto project = env.NewProject();
        project->CreateContents(0);
        delete project->SetTerminal(MakeModel(name).release(), 0);
        auto* encoder = dynamic_cast<TOPortSel*>(project->GetTerminal()->GetPortSelEncoder());
        ASSERT_NE(encoder, nullptr) << name;
        DDataField* offending = nullptr;
        DPortSel fresh;
        if (asMade)
            EXPECT_EQ(encoder->Verify(&fresh, offending), 0)
                << name << ": " << (offending ? offending->GetKeyword() : "-");
        for (int controller : {DPortSel::RS232, DPortSel::RS422}) {
            DPortSel s;
            s.AssignPort(&s.m_PLCPort, controller);
            s.Normalize();
            EXPECT_EQ(encoder->Verify(&s, offending), 0)
                << name << " " << controller << ": " << (offending ? offending->GetKeyword() : "-");
        }
    }
}

// ----- connector configurations

TEST(PortConfigEncoder, RatesAndConnectionsOfTheConnectors)
{
    {
        PortEncoderRealModel vox90("VOX90_100");
        DPortConfig config;
        config.m_Baudrate.SetValue(38400ul);
        EXPECT_FALSE(config.m_Baudrate.IsValid());
        EXPECT_EQ(GetErrorCode(), kErrEntryNotValid);
        EXPECT_TRUE(config.m_Baudrate.IsValidText("57600"));
        EXPECT_FALSE(config.m_Connection.IsSupportedByTerminal());
    }
    PortEncoderRealModel k610("VOXK610_600");
    DPortConfig rs232(DPortConfig::KIND_RS232), rs422(DPortConfig::KIND_RS422);
    EXPECT_TRUE(rs232.m_Connection.IsSupportedByTerminal());
    // The connection is judged by its value: RS-232C connector RS-232C or
    // RS-485, RS-422 connector RS-422 or RS-485.
    const struct {
        DPortConfig* config;
        int connection;
        bool valid;
    } cases[] = {
        {&rs232, DPortConfig::RS422, false}, {&rs232, DPortConfig::RS485, true}, {&rs232, DPortConfig::RS232, true},
        {&rs422, DPortConfig::RS232, false}, {&rs422, DPortConfig::RS422, true}, {&rs422, DPortConfig::RS485, true},
    };
    for (const auto& c : cases) {
        c.config->m_Connection.SetValue(c.connection);
        EXPECT_EQ(c.config->m_Connection.IsValid() != 0, c.valid) << c.config->GetTypeId() << " " << c.connection;
    }
    rs232.m_Connection.SetValue(DPortConfig::RS422);
    EXPECT_FALSE(rs232.Verify(nullptr));
    EXPECT_EQ(GetErrorCode(), kErrEntryNotValid);
    EXPECT_EQ(rs232.GetOffendingField(), &rs232.m_Connection);
}

TEST(PortConfigEncoder, DriverDefaultsFallBackToARateTheModelTakes)
{
    const struct {
        const char* model;
        unsigned long driverRate, rate;
    } cases[] = {
        {"VOXK700_100", 115200, 57600}, // list C
        {"VOXK100_400", 115200, 38400}, // list A
        {"VOXK50_100", 4800, 9600},     {"VOXK700_110", 115200, 115200}, {"VOX90_100", 38400, 9600},
    };
    for (const auto& c : cases) {
        PortEncoderRealModel m(c.model);
        auto* encoder = dynamic_cast<TOPortCfg*>(m->GetPortCfgRS232Encoder());
        ASSERT_NE(encoder, nullptr) << c.model;
        DPortConfig config;
        encoder->ApplyLineSettings(config, c.driverRate, 5, 3, 'O');
        EXPECT_EQ(config.m_Baudrate.GetValue(), c.rate) << c.model;
        EXPECT_EQ(config.m_StopBits.GetValue(), 1) << c.model;
        EXPECT_EQ(config.m_DataBits.GetValue(), 8) << c.model;
        EXPECT_EQ(config.m_Parity.GetValue(), DFParity::Odd) << c.model;
    }

    // Controller 0 and a missing driver: 9600, no parity, 8, 1; each
    // connector its own connection.
    PortEncoderRealModel k610("VOXK610_600");
    DPortConfig rs422(DPortConfig::KIND_RS422);
    rs422.m_Connection.SetValue(DPortConfig::RS485);
    rs422.m_Parity.SetValue(DFParity::Even);
    rs422.ApplyControllerDefaults(0);
    EXPECT_EQ(rs422.m_Baudrate.GetValue(), 9600ul);
    EXPECT_EQ(rs422.m_Parity.GetValue(), DFParity::None);
    EXPECT_EQ(rs422.m_Connection.GetValue(), DPortConfig::RS422);
}

TEST(PortConfigEncoder, RecordOfTheKSeries)
{
    DPortConfig config;
    config.m_Baudrate.SetValue(115200ul);
    config.m_Parity.SetValue(DFParity::Even);
    config.m_StopBits.SetValue(1);
    config.m_DataBits.SetValue(8);
    config.m_Connection.SetValue(DPortConfig::RS485);
    const struct {
        const char* model;
        const char* record;
    } cases[] = {
        {"VOX90_100", ""}, // no record before the K700
        {"VOXK700_110", "115\n1\n1\n8\n"},
        {"VOXK610_600", "115\n1\n1\n8\n2\n"},
    };
    for (const auto& c : cases) {
        PortEncoderRealModel m(c.model);
        auto* encoder = dynamic_cast<TOPortCfg*>(m->GetPortCfgRS232Encoder());
        ASSERT_NE(encoder, nullptr) << c.model;
        RecordingTransferMessage out;
        out.BeginMessage(TC_SN);
        EXPECT_EQ(encoder->Write(&out, &config), 1) << c.model;
        EXPECT_EQ(SentText(out), c.record) << c.model;
    }

    PortEncoderRealModel k610("VOXK610_600");
    auto* encoder = dynamic_cast<TOPortCfg*>(k610->GetPortCfgRS422Encoder());
    ASSERT_NE(encoder, nullptr);
    DPortConfig back(DPortConfig::KIND_RS422);
    TransferMessage in;
    ASSERT_TRUE(ReceiveText(in, "115\n2\n2\n7\n2\n"));
    EXPECT_EQ(encoder->Read(&in, &back), 1);
    EXPECT_EQ(back.m_Baudrate.GetValue(), 115200ul);
    EXPECT_EQ(back.m_Parity.GetValue(), DFParity::Odd);
    EXPECT_EQ(back.m_StopBits.GetValue(), 2);
    EXPECT_EQ(back.m_DataBits.GetValue(), 7);
    EXPECT_EQ(back.m_Connection.GetValue(), DPortConfig::RS485);
    // Empty fields keep their values; an unknown connection code is RS-232C.
    TransferMessage empty;
    ASSERT_TRUE(ReceiveText(empty, "\n\n\n\n9\n"));
    encoder->Read(&empty, &back);
    EXPECT_EQ(back.m_Baudrate.GetValue(), 115200ul);
    EXPECT_EQ(back.m_DataBits.GetValue(), 7);
    EXPECT_EQ(back.m_Connection.GetValue(), DPortConfig::RS232);

    // A field that does not fit is reported.
    TransferMessage full;
    full.BeginMessage(TC_SN);
    ASSERT_TRUE(full.AppendField(std::string(size_t(full.GetAvailable() - 6), 'x').c_str(), false));
    EXPECT_EQ(encoder->Write(&full, &back), 0);
}

TEST(PortEncoderModels, EveryModelMakesThePortEncodersItNames)
{
    using Accessor = TObject* (Terminal::*)();
    const Accessor accessors[] = {&Terminal::GetPortSelEncoder, &Terminal::GetPortCfgRS232Encoder,
                                  &Terminal::GetPortCfgRS422Encoder};
    int models = 0;
    for (int id = 1; id < 400; ++id) {
        std::unique_ptr<Terminal> model = TerminalRegistry::CreateTerminal(id);
        if (!model)
            continue;
        ++models;
        for (Accessor accessor : accessors) {
            ((*model).*accessor)();
            EXPECT_FALSE(model->WasLastEncoderMissing()) << model->GetModelName().c_str() << " " << id;
        }
    }
    EXPECT_GT(models, 20);
}
