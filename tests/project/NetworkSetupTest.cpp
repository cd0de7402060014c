// The network services, TCP/IP connections, user accounts and expansion
// cards of the setup.

#include "project/DSetupExpansionPorts.h"
#include "project/DSetupNetConnections.h"
#include "project/DSetupNetServices.h"

#include "docmodel/CPageData.h"
#include "docmodel/CVerifyPoint.h"
#include "docmodel/DocPrintOptions.h"
#include "docmodel/ErrorRecord.h"
#include "docmodel/ObjectKinds.h"
#include "docmodel/ObjectTypeTable.h"
#include "drivers/TSNPStation.h"
#include "encoders/TOBlock.h"
#include "encoders/TOSetupCards.h"
#include "encoders/TOSetupNetwork.h"
#include "platform/base/Archive.h"
#include "platform/base/Exceptions.h"
#include "platform/base/File.h"
#include "project/DGraphicBlock.h"
#include "project/DMain.h"
#include "project/DPortSel.h"
#include "project/DProject.h"
#include "project/DSetup.h"
#include "project/Globals.h"
#include "terminals/EncoderFactory.h"
#include "terminals/TerminalRegistry.h"
#include "tests/support/LinePrinter.h"
#include "tests/support/SectionText.h"
#include "tests/support/TestProject.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

// The families as a model would create them (their records are not
// needed here).
template <class Base>
struct Unrecorded : Base {
    using Base::Base;
    // Both report success without touching the message or the object, which is enough for tests
    // that never look at a record.
    int Write(TransferMessage*, DBase*) override { return 1; }
    int Read(TransferMessage*, DBase*) override { return 1; }
};

// Differs from the usual card encoder in the slot count alone, so a test can see what happens to a
// card in slot 2.
struct OneSlot : Unrecorded<TOSetupExpansionPorts> {
    using Unrecorded::Unrecorded;
    int GetCardSlotCount() override { return 1; }
};

// The project tests' model with the network and card encoders; a family
// named "Missing" is one whose class no factory makes.
class NetworkTerminal : public ProjectTestTerminal {
public:
    // Both switches are read in the constructor. A test has to set them before it makes a
    // terminal; changing them later does not affect one that exists.
    static inline bool oneSlot = false;
    static inline bool missing = false;

    NetworkTerminal()
    {
        RegisterEncoderFactory("TestNetService",
                               [](Terminal* t) -> TObject* { return new Unrecorded<TOSetupNetService>(t); });
        RegisterEncoderFactory("TestNetConnection",
                               [](Terminal* t) -> TObject* { return new Unrecorded<TOSetupNetConnection>(t); });
        RegisterEncoderFactory("TestNetAccount",
                               [](Terminal* t) -> TObject* { return new Unrecorded<TOSetupNetAccount>(t); });
        RegisterEncoderFactory("TestSlots",
                               [](Terminal* t) -> TObject* { return new Unrecorded<TOSetupExpansionPorts>(t); });
        RegisterEncoderFactory("TestOneSlot", [](Terminal* t) -> TObject* { return new OneSlot(t); });
        RegisterEncoderFactory("TestPBDP", [](Terminal* t) -> TObject* { return new Unrecorded<TOSetupCardPBDP>(t); });
        RegisterEncoderFactory("TestMemory",
                               [](Terminal* t) -> TObject* { return new Unrecorded<TOSetupCardMemory>(t); });
        RegisterEncoderFactory("TestXP128E",
                               [](Terminal* t) -> TObject* { return new Unrecorded<TOSetupCardXP128E>(t); });
        // No factory is registered under "Missing". The family is therefore named in the terminal
        // but its encoder cannot be made, which is a different state from a family with no class
        // named.
        const char* service = missing ? "Missing" : "TestNetService";
        SetEncoderClass(ENC_SetupNetService, service);
        SetEncoderClass(ENC_SetupNetConnection, missing ? "Missing" : "TestNetConnection");
        SetEncoderClass(ENC_SetupNetAccount, missing ? "Missing" : "TestNetAccount");
        // The missing switch wins over the one-slot switch when both are set.
        SetEncoderClass(ENC_SetupExpansionPorts, missing ? "Missing" : oneSlot ? "TestOneSlot" : "TestSlots");
        // The encoders of the single cards are not affected by either switch.
        SetEncoderClass(ENC_SetupCardPBDP, "TestPBDP");
        SetEncoderClass(ENC_SetupCardMemory, "TestMemory");
        SetEncoderClass(ENC_SetupCardXP128E, "TestXP128E");
    }
};

class NetworkSetupTest : public ::testing::Test {
protected:
    void SetUp() override { Open(); }
    void TearDown() override
    {
        // The global is cleared before the project goes, so that it does not point to a deleted
        // object in between.
        SetCurrentProject(nullptr);
        project_.reset();
        // The switches are static and would otherwise carry over into the next test.
        NetworkTerminal::oneSlot = NetworkTerminal::missing = false;
    }
    void Open()
    {
        // An earlier project is dropped before the new one is made, so Open can also be called
        // when a project is already there.
        SetCurrentProject(nullptr);
        project_.reset();
        TerminalRegistry::RegisterModelClass(
            TerminalRegistry::GetClassNameById(TestProjectEnvironment::kTerminalId),
            []() -> std::unique_ptr<Terminal> { return std::make_unique<NetworkTerminal>(); });
        project_ = env_.NewProject();
        project_->CreateContents(0);
        // The setup is brought to its defaults after the contents exist. The tests below rely on
        // these values, such as port 6002 for the TSNP client.
        project_->GetSetup()->Reset();
    }
    DSetup* Setup() const { return project_->GetSetup(); }
    DSetupNetServices* Services() const { return Setup()->GetMemberAs<DSetupNetServices>(DSetup::NETWORK_SERVICES); }
    DSetupNetConnections* Connections() const
    {
        return Setup()->GetMemberAs<DSetupNetConnections>(DSetup::NETWORK_CONNECTIONS);
    }
    DSetupExpansionPorts* Cards() const { return Setup()->GetMemberAs<DSetupExpansionPorts>(DSetup::EXPANSION_PORTS); }

    // Lists the kinds in list order, so one comparison covers the number of entries, their kinds
    // and their sequence.
    static std::vector<int> Kinds(const DContainer& list)
    {
        std::vector<int> kinds;
        POSITION p = nullptr;
        for (DBase* child = list.GetFirst(p); child; child = list.GetNext(p))
            kinds.push_back(child->GetTypeId());
        return kinds;
    }

    TestProjectEnvironment env_;
    std::unique_ptr<DProject> project_;
};

// Prints one object with the setup option on and joins the lines with line breaks. Labels and
// values are separated by a tab and a colon, which several searches below include.
std::string printed(DBase& object)
{
    LinePrinter printer;
    DocPrintOptions options;
    options.PrintSetup = 1;
    CPageData page;
    EXPECT_TRUE(object.PrintContents(&printer, &page, &options));
    std::string all;
    for (const std::string& line : printer.lines)
        all += line + "\n";
    return all;
}

} // namespace

// ----- services

TEST_F(NetworkSetupTest, ServicesComeInDescendingKindOrderWithTheirDefaults)
{
    DSetupNetServices* services = Services();
    ASSERT_TRUE(services);
    EXPECT_EQ(Kinds(*services), (std::vector<int>{123, 122, 121, 119}));
    // Kinds 122 and 121 share the default port 6002. Both start disabled, while 123 and 119 start
    // enabled.
    const struct {
        int kind, enabled, port;
    } defaults[] = {{123, 1, 6001}, {122, 0, 6002}, {121, 0, 6002}, {119, 1, 6000}};
    for (const auto& d : defaults) {
        auto* service = dynamic_cast<DSetupNetService*>(services->FindService(d.kind));
        ASSERT_TRUE(service) << d.kind;
        EXPECT_EQ(service->IsEnabled(), d.enabled) << d.kind;
        EXPECT_EQ(service->m_Port.GetValue(), d.port) << d.kind;
    }
    EXPECT_EQ(static_cast<DSetupNetServiceTSNPServer*>(services->FindService(121))->m_MaxClients.GetValue(), 8);

    // A second pass adds nothing; a deleted service comes back at the head.
    services->AddMissingServices();
    // The count stays at four because a kind that is already present is not added again.
    EXPECT_EQ(services->GetCount(), 4);
    // DeleteAt takes a position, so the object found by its kind has to be looked up a second
    // time.
    POSITION p = services->Find(services->FindService(121));
    services->DeleteAt(p);
    services->AddMissingServices();
    // The list is not put back into descending order: 121 now stands before 123.
    EXPECT_EQ(Kinds(*services), (std::vector<int>{121, 123, 122, 119}));

    // A kind without a class of its own reads into a plain service.
    DSetupNetServices written;
    auto* dhcp = new DSetupNetService(kKindNetServiceDHCPSvr);
    dhcp->m_Enabled.SetValue(1);
    dhcp->m_Port.SetValue(67);
    // The list takes over the object created with new, so the test does not delete it.
    written.AddTail(dhcp);
    const std::string text = WrittenSection(written);
    ASSERT_NE(text.find("[[NetServiceDHCPSvr]]"), std::string::npos) << text;
    DSetupNetServices read;
    ASSERT_TRUE(ReadSection(read, text));
    ASSERT_EQ(read.GetCount(), 1);
    POSITION q = nullptr;
    DBase* back = read.GetFirst(q);
    EXPECT_EQ(back->GetTypeId(), kKindNetServiceDHCPSvr);
    // The exact type is compared because a cast would also accept a derived class.
    EXPECT_EQ(typeid(*back), typeid(DSetupNetService));
    EXPECT_EQ(static_cast<DSetupNetService*>(back)->m_Port.GetValue(), 67);
}

// The services in the binary form: a plain service keeps its kind, and a
// kind no plain service has is refused.
TEST_F(NetworkSetupTest, PlainServicesKeepTheirKindInTheBinaryForm)
{
    DSetupNetServices written;
    for (int kind : {kKindNetServicePOP3Clnt, kKindNetServiceSMTPSvr, kKindNetServiceDHCPSvr, kKindNetServiceAPLTR}) {
        auto* service = new DSetupNetService(kind);
        // The port repeats the kind, which gives every entry its own value. The service of kind
        // 126 must come back with port 126.
        service->m_Port.SetValue(unsigned(kind));
        written.AddTail(service);
    }
    // One service with a class of its own goes in among the plain ones, so both sorts pass through
    // the same archive.
    written.AddTail(new DSetupNetServiceWWWServer);
    auto store = [](DBase& object) {
        CMemFile file;
        {
            // The inner block ends the archive before the bytes are detached, so that anything it
            // still buffers has reached the file.
            CArchive ar(&file, CArchive::store);
            ar.WriteObject(&object);
        }
        return file.Detach();
    };
    auto load = [](const std::vector<unsigned char>& bytes) {
        CMemFile file(bytes.data(), bytes.size());
        CArchive ar(&file, CArchive::load);
        // ReadObject hands over a new object, which the unique_ptr then owns. An exception from a
        // refused object passes through to the caller, where the last check expects it.
        return std::unique_ptr<CObject>(ar.ReadObject(nullptr));
    };
    const std::vector<unsigned char> bytes = store(written);
    std::unique_ptr<CObject> back = load(bytes);
    auto* read = dynamic_cast<DSetupNetServices*>(back.get());
    ASSERT_TRUE(read);
    EXPECT_EQ(Kinds(*read), (std::vector<int>{128, 126, 120, 119, 129}));
    EXPECT_TRUE(read->IsEqual(&written));
    EXPECT_EQ(static_cast<DSetupNetService*>(read->FindService(126))->m_Port.GetValue(), 126u);

    // A plain service that claims the kind of a class of its own.
    DSetupNetService pop3(kKindNetServicePOP3Clnt);
    std::vector<unsigned char> damaged = store(pop3);
    ASSERT_GE(damaged.size(), 2u);
    // The kind lies in the second byte from the end of this object. If the layout changes, the
    // test stops here instead of altering some other byte.
    ASSERT_EQ(damaged[damaged.size() - 2], kKindNetServicePOP3Clnt);
    // This turns kind 128 into 129, the kind of DSetupNetServiceWWWServer. Loading must throw and
    // not produce a plain service that claims this kind.
    damaged[damaged.size() - 2] = kKindNetServiceWWWSvr;
    EXPECT_THROW(load(damaged), CArchiveException);
}

TEST_F(NetworkSetupTest, TheTSNPClientKeepsSixteenServersAndChecksThem)
{
    auto* client = static_cast<DSetupNetServiceTSNPClient*>(Services()->FindService(kKindNetServiceTSNPClnt));
    ASSERT_TRUE(client);
    const std::string text = WrittenSection(*client);
    // The sixteen lines are written even when the entries are empty. The equals sign in the search
    // keeps entry 1 from being found in the lines for 10 to 16.
    for (int i = 1; i <= 16; ++i)
        EXPECT_NE(text.find("TSNPServer_" + std::to_string(i) + "=\n"), std::string::npos) << i;

    DSetupNetServiceTSNPClient::TSNPServer* entry = nullptr;
    // Entries are numbered from 1 to 16, not from 0.
    ASSERT_TRUE(client->GetServer(5, entry));
    entry->SetText("10.0.0.5");
    ASSERT_TRUE(client->GetServer(9, entry));
    entry->SetText("10.0.0.9");
    int number = 0;
    // The walk skips empty entries and reports the number of the one it found. GetNextServer goes
    // on from the number passed in, so 5 leads to 9, and after 9 there is nothing left.
    ASSERT_TRUE(client->GetFirstServer(entry, number));
    EXPECT_EQ(number, 5);
    ASSERT_TRUE(client->GetNextServer(entry, number));
    EXPECT_EQ(number, 9);
    EXPECT_FALSE(client->GetNextServer(entry, number));
    EXPECT_FALSE(client->IsServerConfigured(5)); // disabled
    // An address alone is not enough: entry 5 counts as configured once the service is enabled.
    client->m_Enabled.SetValue(1);
    EXPECT_TRUE(client->IsServerConfigured(5));
    // Numbers on either side of 1 to 16 give false.
    EXPECT_FALSE(client->IsServerConfigured(0));
    EXPECT_FALSE(client->IsServerConfigured(17));

    // The port.
    const struct {
        // The port may be at least 1 digit short of five: 0 is too small, 9999 passes and 10000 is
        // too large.
        int port, code;
    } ports[] = {{0, kErrValueTooSmall}, {9999, 0}, {10000, kErrValueTooLarge}};
    for (const auto& p : ports) {
        client->m_Port.SetValue(p.port);
        EXPECT_EQ(client->Verify(nullptr), p.code == 0) << p.port;
        // The code is not cleared between the rows. The 0 expected for 9999 therefore shows that
        // Verify itself removes the code left by port 0.
        EXPECT_EQ(GetErrorCode(), p.code) << p.port;
        EXPECT_EQ(client->GetOffendingField(), p.code ? &client->m_Port : nullptr);
    }
    // A valid port is put back, as the checks below would otherwise fail on the port.
    client->m_Port.SetValue(6002);

    // The terminal's own address counts only while its connection is on a
    // port.
    DSetupNetConn* ethernet = Connections()->FindConnection(2);
    ASSERT_TRUE(ethernet);
    // This is the address of server entry 9, but the check still passes because connection 2 has
    // not been given a port.
    ethernet->m_TerminalAddress.SetText("10.0.0.9");
    EXPECT_TRUE(client->Verify(nullptr));
    auto* selection = Setup()->GetMemberAs<DPortSel>(DSetup::PORT_SELECTION);
    // Nothing changes except the port of the connection, and the same address is now a clash.
    selection->m_TCPIPConn2Port.SetValue(DPortSel::Ethernet_TP);
    EXPECT_FALSE(client->Verify(nullptr));
    EXPECT_EQ(GetErrorCode(), kErrServerIsOwnAddress);
    client->GetServer(9, entry);
    EXPECT_EQ(client->GetOffendingField(), entry);
    // The last entry is one of the sixteen too.
    client->ClearServer(9);
    ASSERT_TRUE(client->GetServer(16, entry));
    entry->SetText("10.0.0.9");
    EXPECT_FALSE(client->Verify(nullptr));
    EXPECT_EQ(GetErrorCode(), kErrServerIsOwnAddress);
    EXPECT_EQ(client->GetOffendingField(), entry);
    client->ClearServer(16);

    // Two equal entries: the later one is at fault.
    selection->m_TCPIPConn2Port.SetValue(DPortSel::None);
    // Entry 3 is written after entry 5, but the fault is reported on 5. Later means the higher
    // number, not the entry edited last.
    client->GetServer(3, entry);
    entry->SetText("10.0.0.5");
    EXPECT_FALSE(client->Verify(nullptr));
    // This code means that the message is a text of its own, so the text has to be checked as
    // well.
    EXPECT_EQ(GetErrorCode(), kErrOwnText);
    EXPECT_EQ(std::string(GetErrorText()), "Duplicate TSNP server");
    client->GetServer(5, entry);
    EXPECT_EQ(client->GetOffendingField(), entry);
}

TEST_F(NetworkSetupTest, SortedComparisonSortsBothAndReportsADifferentCount)
{
    DSetupNetServices* mine = Services();
    DSetupNetServices other;
    // The second list is built in ascending order while the project's list starts in descending
    // order, so they match only after sorting.
    for (int kind : {119, 121, 122, 123}) {
        std::unique_ptr<DBase> service = CreateObjectByTypeId(kind);
        // The reset gives each service its defaults, so that the two lists differ in nothing but
        // order.
        service->Reset();
        // The list becomes the owner, so the unique_ptr has to let go of the object.
        other.AddTail(service.release());
    }
    EXPECT_TRUE(mine->CompareSorted(other));
    // The sorting changes the lists themselves, and a caller that depends on the earlier order
    // loses it.
    EXPECT_EQ(Kinds(*mine), (std::vector<int>{119, 121, 122, 123}));
    EXPECT_EQ(Kinds(other), (std::vector<int>{119, 121, 122, 123}));

    POSITION p = other.Find(other.FindService(123));
    other.DeleteAt(p);
    StartVerifyList();
    // Differences are collected here with the report switched on and the list started beforehand.
    // The switch is turned off again straight after the comparison.
    SetVerifyDiffReport(1);
    EXPECT_FALSE(mine->CompareSorted(other));
    SetVerifyDiffReport(0);
    bool reported = false;
    // The whole list is searched, since the point about the count need not be the first one. Once
    // found, the result stays true.
    for (int i = 0; i < GetVerifyPointCount(GetVerifyList()); ++i) {
        CString description, message;
        DBase* object = nullptr;
        GetVerifyPoint(GetVerifyList(), i, description, message, object);
        reported = reported || std::string(message) == "Different no of services";
    }
    EndVerifyList();
    EXPECT_TRUE(reported);
}

// ----- connections and accounts

TEST_F(NetworkSetupTest, ConnectionsOneAndTwoWithTheirDefaultsAndTheirFileForm)
{
    DSetupNetConnections* connections = Connections();
    ASSERT_EQ(connections->GetCount(), 2);
    for (int number : {1, 2}) {
        DSetupNetConn* c = connections->FindConnection(number);
        ASSERT_TRUE(c) << number;
        EXPECT_EQ(std::string(c->m_TerminalAddress.GetText()), "192.168.1.1");
        EXPECT_EQ(std::string(c->m_SubnetMask.GetText()), "255.255.255.0");
        // Both connections start with the same values, so connection 2 has the same address as
        // connection 1 until it is edited.
        EXPECT_EQ(c->m_Security.GetValue(), DSetupNetConn::PAP);
        EXPECT_EQ(c->m_ConnectAtBoot.GetValue(), 1);
    }

    DSetupNetConn* c = connections->FindConnection(1);
    const std::string text = WrittenSection(*c);
    // These keys are written twice in one section. The second search starts one character after
    // the first hit, so it cannot find the same line again.
    for (const char* key : {"ConnectionName=", "ConfigurationType=", "TerminalAddress=", "DNS1=", "DNS2=", "Gateway=",
                            "Subnetmask=", "ConnectionNumber="}) {
        const size_t first = text.find(key);
        ASSERT_NE(first, std::string::npos) << key;
        EXPECT_NE(text.find(key, first + 1), std::string::npos) << key << " twice";
    }
    const size_t net = text.find("NetInterface=");
    ASSERT_NE(net, std::string::npos);
    // This key is written once, in contrast to those above.
    EXPECT_EQ(text.find("NetInterface=", net + 1), std::string::npos);
    // The script has ten lines, numbered 0 to 9.
    EXPECT_NE(text.find("LogonScript_0="), std::string::npos);
    EXPECT_NE(text.find("LogonScript_9="), std::string::npos);
    EXPECT_EQ(text.find("LogonScript_10"), std::string::npos);

    // The later of two differing lines wins.
    std::string changed = text;
    // The inner find gives the first line and the outer one starts just behind it, which gives the
    // second.
    const size_t second = changed.find("TerminalAddress=", changed.find("TerminalAddress=") + 1);
    // Exactly the default line is cut out, so the length depends on the address still being
    // 192.168.1.1. The first line keeps that address and the second now has 10.1.1.1.
    changed.replace(second, std::string("TerminalAddress=192.168.1.1").size(), "TerminalAddress=10.1.1.1");
    DSetupNetConn read;
    ASSERT_TRUE(ReadSection(read, changed));
    EXPECT_EQ(std::string(read.m_TerminalAddress.GetText()), "10.1.1.1");
}

TEST_F(NetworkSetupTest, AccountsCheckTheirTextsAndPrintNoPassword)
{
    DSetupNetAccount account;
    struct Case {
        std::string name, password;
        int code;
    };
    // The limits are tried on both sides for the name: 20 characters pass and 21 do not. The
    // password rows use a valid name, so the fault can only come from the password. The byte E9
    // lies outside ASCII and is refused in both fields.
    const Case cases[] = {
        {std::string(20, 'u'), "", 0},
        {std::string(21, 'u'), "", kErrStringTooLong},
        {"", "pw", kErrMustNotBeBlank},
        {"op\xE9", "", kErrInvalidCharacter},
        {"op", std::string(21, 'p'), kErrStringTooLong},
        {"op", "caf\xE9", kErrInvalidCharacter},
    };
    for (const Case& c : cases) {
        account.m_Username.SetText(c.name.c_str());
        account.m_Password.SetText(c.password.c_str());
        EXPECT_EQ(account.Verify(nullptr), c.code == 0) << c.name << "/" << c.password;
        // The same account is reused for the rows, so the valid row must leave the code at 0.
        EXPECT_EQ(GetErrorCode(), c.code) << c.name << "/" << c.password;
    }
    EXPECT_EQ(account.m_Username.GetMaxLength(), 20);

    // Unique names are told apart by letter case.
    auto* accounts = Setup()->GetMemberAs<DSetupNetAccounts>(DSetup::NETWORK_ACCOUNTS);
    auto* op = new DSetupNetAccount;
    op->m_Username.SetText("Operator");
    op->m_Password.SetText("s3cret-and-long");
    accounts->AddTail(op);
    // The list keeps the object itself and not a copy, so the pointers can be compared.
    EXPECT_EQ(accounts->FindAccount("Operator"), op);
    EXPECT_EQ(accounts->FindAccount("operator"), nullptr);

    // Two rights on this model: written and printed; the password stays in
    // the file but not in the print-out.
    const std::string text = WrittenSection(*op);
    EXPECT_NE(text.find("SerialConnect=TRUE"), std::string::npos) << text;
    EXPECT_NE(text.find("TerminalController=TRUE"), std::string::npos) << text;
    // A right that this model does not have is left out of the file altogether and is not written
    // as FALSE.
    EXPECT_EQ(text.find("FTPWrite"), std::string::npos) << text;
    EXPECT_NE(text.find("Password=s3cret-and-long"), std::string::npos) << text;
    const std::string out = printed(*op);
    // The search uses just the beginning of the password, so a print-out that showed part of it
    // would fail too.
    EXPECT_EQ(out.find("s3cret"), std::string::npos) << out;
    EXPECT_NE(out.find(kPasswordMask), std::string::npos) << out;
    EXPECT_NE(out.find("Terminal controller"), std::string::npos) << out;
    EXPECT_EQ(out.find("FTP"), std::string::npos) << out;

    // A connection's password is masked the same, whatever its length.
    DSetupNetConn* c = Connections()->FindConnection(1);
    // A password of one character must give the same mask as the long one above, so the print-out
    // does not give away the length. The tab and colon tie the mask to the value column.
    c->m_Password.SetText("x");
    EXPECT_NE(printed(*c).find(std::string("\t:") + kPasswordMask), std::string::npos);
}

// ----- expansion cards

TEST_F(NetworkSetupTest, CardSlotsAndTheirPorts)
{
    DSetupExpansionPorts* cards = Cards();
    ASSERT_TRUE(cards);
    cards->m_Card1Type.SetValue(DFCardType::XPC50E);
    EXPECT_EQ(cards->GetCardPortKind(1, 2), DPortSel::XPC50E_RS422);
    // The free function answers from the current project's setup and must agree with the member
    // called on that same setup.
    EXPECT_EQ(GetCardPortKind(1, 2), DPortSel::XPC50E_RS422);
    cards->m_Card1Type.SetValue(DFCardType::GA);
    // This card has a first port but no second. A port that does not exist gives 0.
    EXPECT_EQ(cards->GetCardPortKind(1, 2), 0);
    EXPECT_EQ(cards->GetCardPortKind(1, 1), DPortSel::XPCGA);
    // There are two slots, so slot 3 gives 0 as well.
    EXPECT_EQ(cards->GetCardPortKind(3, 1), 0);

    // Pairs that may not share the slots.
    const struct {
        // Two empty slots are no clash, although both hold the same value. Two field-bus cards are
        // one, and the second slot is named as the field at fault.
        int first, second;
        bool valid;
    } pairs[] = {{DFCardType::NotUsed, DFCardType::NotUsed, true},
                 {DFCardType::PBDP, DFCardType::PBDP, false},
                 {DFCardType::PBDP, DFCardType::XPC128E, true}};
    for (const auto& p : pairs) {
        cards->m_Card1Type.SetValue(p.first);
        cards->m_Card2Type.SetValue(p.second);
        EXPECT_EQ(cards->Verify(nullptr) != 0, p.valid) << p.first << "/" << p.second;
        if (!p.valid) {
            EXPECT_EQ(GetErrorCode(), kErrSameAsOther);
            EXPECT_EQ(cards->GetOffendingField(), &cards->m_Card2Type);
        }
    }
    // Two Ethernet cards of different types do not share either; the
    // encoder's check of the base family refuses them before the pair.
    Unrecorded<TOSetupExpansionPorts> slots(project_->GetTerminal());
    cards->m_Card1Type.SetValue(DFCardType::EthernetTP);
    cards->m_Card2Type.SetValue(DFCardType::CFET);
    DDataField* offending = nullptr;
    // Accepts every card type, so that the check gets past the single card and reaches the
    // comparison of the two slots. The unchanged encoder below refuses the type in slot 1 before
    // that.
    struct AnyCard : Unrecorded<TOSetupExpansionPorts> {
        using Unrecorded::Unrecorded;
        int CheckCardType(const DEnumerated&) override { return 0; }
    } anyCard(project_->GetTerminal());
    // The last argument picks the slot to check. Asked about slot 2, the encoder compares it with
    // slot 1 and blames the second.
    EXPECT_EQ(anyCard.ValidateCard(cards, offending, 2), kErrSameAsOther);
    EXPECT_EQ(offending, &cards->m_Card2Type);
    EXPECT_EQ(slots.ValidateCard(cards, offending, 1), kErrEntryNotValid);

    // The print-out labels: two blanks before the digit; the fitted card's
    // settings follow its slot.
    cards->m_Card1Type.SetValue(DFCardType::XPC128E);
    cards->m_Card2Type.SetValue(DFCardType::NotUsed);
    const std::string out = printed(*cards);
    EXPECT_NE(out.find("Expansion card slot  1\t:XPC 128E"), std::string::npos) << out;
    EXPECT_NE(out.find("Expansion card slot  2\t:Not used"), std::string::npos) << out;
    // The key count belongs to the card fitted in slot 1, so its settings are printed without
    // being asked for separately.
    EXPECT_NE(out.find("Number of keys\t:0"), std::string::npos) << out;
}

TEST_F(NetworkSetupTest, EveryExpansionSectionStartsItsFieldBusCardsWithSlotOne)
{
    DSetupExpansionPorts* cards = Cards();
    // The two sizes differ, so a card read into the wrong slot can be recognised.
    cards->m_PBDP[0].m_IOAreaSize.SetValue(10);
    cards->m_PBDP[1].m_IOAreaSize.SetValue(20);
    const std::string text = WrittenSection(*cards);
    size_t count = 0;
    for (size_t at = text.find("[[SetupCardPBDP]]"); at != std::string::npos;
         at = text.find("[[SetupCardPBDP]]", at + 1))
        ++count;
    EXPECT_EQ(count, 2u) << text;
    for (const char* section : {"[[SetupCardXPC128E]]", "[[SetupCardXPC64E]]", "[[SetupCardMemory]]"})
        EXPECT_NE(text.find(section), std::string::npos) << section;

    // A damaged section with a single field-bus card does not shift the
    // next section's cards.
    const size_t second = text.find("[[SetupCardPBDP]]", text.find("[[SetupCardPBDP]]") + 1);
    // The section ends at a blank line. Adding 1 keeps the second line break, so the remaining
    // text starts with the blank line that separates it from the next section.
    const size_t after = text.find("\n\n", second) + 1;
    // The text up to the second field-bus section is joined to what follows it, which leaves one
    // such section.
    std::string damaged = text.substr(0, second) + text.substr(after);
    DSetupExpansionPorts first, again;
    ASSERT_TRUE(ReadSection(first, damaged));
    EXPECT_EQ(first.m_PBDP[0].m_IOAreaSize.GetValue(), 10);
    // The count of field-bus cards must start anew here. Had the damaged section left a count of
    // one behind, the card with size 10 would not land in the first slot.
    ASSERT_TRUE(ReadSection(again, text));
    EXPECT_EQ(again.m_PBDP[0].m_IOAreaSize.GetValue(), 10);
    EXPECT_EQ(again.m_PBDP[1].m_IOAreaSize.GetValue(), 20);
}

TEST_F(NetworkSetupTest, AOneSlotModelEmptiesTheSecondSlot)
{
    Cards()->m_Card2Type.SetValue(DFCardType::XPC128E);
    // The switch has to be set before the terminal on the next line is constructed.
    NetworkTerminal::oneSlot = true;
    NetworkTerminal oneSlot;
    // The terminal is a local object, so the previous one is put back before the test ends and the
    // local one is destroyed.
    Terminal* previous = SetCurrentTerminal(&oneSlot);
    // The result is true because a card was taken out. In the test with missing encoders nothing
    // is removed and the same call on the setup gives false.
    EXPECT_TRUE(Cards()->RemoveUnsupported(1));
    SetCurrentTerminal(previous);
    EXPECT_EQ(Cards()->m_Card2Type.GetValue(), DFCardType::NotUsed);
}

// ----- a model whose network encoder classes no factory makes

TEST_F(NetworkSetupTest, WhatAMissingEncoderCannotJudgeIsKept)
{
    auto* client = static_cast<DSetupNetServiceTSNPClient*>(Services()->FindService(kKindNetServiceTSNPClnt));
    client->AddServer("10.0.0.7");
    Cards()->m_Card1Type.SetValue(DFCardType::Memory);
    // The project's own terminal was made earlier and keeps its encoders. Only terminals made from
    // now on lack them.
    NetworkTerminal::missing = true;
    NetworkTerminal missing;
    Terminal* previous = SetCurrentTerminal(&missing);
    // An encoder that cannot be made gives no verdict, and without a verdict the services,
    // connections and card stay as they are.
    EXPECT_FALSE(Setup()->RemoveUnsupported(1));
    EXPECT_EQ(Services()->GetCount(), 4);
    EXPECT_EQ(Connections()->GetCount(), 2);
    EXPECT_EQ(Cards()->m_Card1Type.GetValue(), DFCardType::Memory);
    SetCurrentTerminal(previous);
}

// ----- the project's TSNP stations

TEST_F(NetworkSetupTest, StationsAreTheEnabledClientsServers)
{
    auto* client = static_cast<DSetupNetServiceTSNPClient*>(Services()->FindService(kKindNetServiceTSNPClnt));
    client->AddServer("10.0.0.1");
    // The address is present but the client is still disabled, so there is no station yet.
    EXPECT_FALSE(IsValidTSNPStation(1, 1));
    client->m_Enabled.SetValue(1);
    EXPECT_TRUE(IsValidTSNPStation(1, 1));
    // Only one server was added, so station 2 has no address behind it.
    EXPECT_FALSE(IsValidTSNPStation(2, 1));
}

// A block's mail goes to the numbered addresses of the SMTP client.
TEST_F(NetworkSetupTest, BlockMailNamesTheSmtpClientsAddresses)
{
    auto* smtp = dynamic_cast<DSetupNetServiceSMTPClient*>(Services()->FindService(kKindNetServiceSMTPClnt));
    // The pointer is null both when the list has no such service and when the one found has
    // another class. In either case a new service is added.
    if (!smtp) {
        smtp = new DSetupNetServiceSMTPClient;
        Services()->AddTail(smtp);
    }
    ASSERT_TRUE(smtp->AddAddress("shift@plant.example"));
    ASSERT_TRUE(smtp->AddAddress("office@plant.example"));
    TOBlock_K700_500 encoder(GetTerminal());
    DGraphicBlock block(4);
    // Two addresses exist, so 1 and 2 are valid numbers, in any order and also repeated. In "1,3"
    // the 3 has no address, and 0 lies below the first number. An empty text means no mail and is
    // accepted.
    const std::pair<const char*, int> cases[] = {
        {"1", 0}, {"2,1", 0}, {"1,1", 0}, {"1,3", kErrUndefinedEmail}, {"0", kErrUndefinedEmail}, {"", 0}};
    for (const auto& [value, code] : cases) {
        block.m_MailTo.FromString(value);
        EXPECT_EQ(encoder.ValidateField(block.m_MailTo), code) << value;
    }
}
