// The network services, TCP/IP connections, user accounts and modem
// settings in their download messages, read back; their checks and the
// encoder each model hands out.

#include "encoders/TOSetupModem.h"
#include "encoders/TOSetupNetwork.h"

#include "docmodel/ErrorRecord.h"
#include "docmodel/ObjectKinds.h"
#include "project/DProject.h"
#include "project/DSetupNetConnections.h"
#include "project/DSetupNetServices.h"
#include "project/DSetupSerialServices.h"
#include "project/Globals.h"
#include "terminals/K300BranchModels.h"
#include "terminals/K700BranchModels.h"
#include "terminals/TerminalRegistry.h"
#include "tests/support/CurrentModel.h"
#include "tests/support/FakeClock.h"
#include "tests/support/SectionText.h"
#include "tests/support/TerminalPeer.h"
#include "tests/support/TestProject.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

// A frame the program sent, taken apart: STX, number1 (2), frame number
// (2), command (2), length (3), data, checksum (2), ETX.
struct NetworkEncoderFrame {
    // The frame's own number from positions 3 and 4, not number1, which stands before it.
    int number;
    std::string command;
    std::string data;
    // The untouched frame, kept so that a test can feed it back to a reader exactly as it was
    // sent.
    TerminalPeer::Bytes bytes;
};

// A message whose frames a scripted terminal answers (ACK unless told).
struct NetworkEncoderLink {
    // Wires a message to a scripted peer. The raw pointer is taken before the link is moved into
    // the message, which owns the peer from then on; peer is valid only as long as message is.
    NetworkEncoderLink()
    {
        auto link = std::make_unique<TerminalPeer>(&message);
        peer = link.get();
        message.SetLink(std::move(link));
        // No retries, so a single NAK fails the message and the frame counts in the tests are not
        // raised by repeats.
        message.SetRetries(0);
        peer->SetDefault(TerminalPeer::Ack());
    }
    // Cuts each sent frame into its parts by fixed positions; it can be called at any time and
    // gives the frames so far, in the order sent.
    std::vector<NetworkEncoderFrame> Frames() const
    {
        std::vector<NetworkEncoderFrame> frames;
        for (const auto& bytes : peer->Frames()) {
            const std::string s(bytes.begin(), bytes.end());
            // The data starts after 10 characters of header and ends before 3 of trailer, hence
            // the 13: a frame of 16 bytes holds 3 characters of data.
            frames.push_back({std::stoi(s.substr(3, 2)), s.substr(5, 2), s.substr(10, s.size() - 13), bytes});
        }
        return frames;
    }
    // Declared before the message, so the clock exists when the message is built and is destroyed
    // after it.
    FakeClock clock;
    TransferMessage message;
    TerminalPeer* peer = nullptr;
};

// Makes a frame the received one of the message.
void NetworkEncoderReceive(TransferMessage& m, const TerminalPeer::Bytes& frame)
{
    // Strictly less, because the line that closes the buffer with a zero needs one byte beyond the
    // frame. A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_LT(frame.size(), size_t(m.GetBufferSize()));
    std::memcpy(m.ReceivedFrame().buffer, frame.data(), frame.size());
    m.ReceivedFrame().buffer[frame.size()] = 0;
    ASSERT_TRUE(m.ParseFrame());
}

// Builds the frame from its command letters, data and frame number, then takes the path above. The
// number matters to readers that place a record by it, such as the connections.
void NetworkEncoderReceive(TransferMessage& m, const std::string& letters, const std::string& data, int number = 0)
{
    NetworkEncoderReceive(m, TerminalPeer::TextFrame(letters, data, number));
}

// The fields of a record, separated by line feeds (the last one closed).
std::vector<std::string> networkEncoderFields(const std::string& data)
{
    std::vector<std::string> fields;
    std::string field;
    std::istringstream in(data);
    // The closing line feed adds no empty field, while empty ones in between are kept:
    // \"AT\\n1\\n6000\\n\" gives three fields. Text after the last line feed, such as the \\x05 of
    // the mail record, counts as a field too.
    while (std::getline(in, field, '\n'))
        fields.push_back(field);
    return fields;
}

// An object's settings in the project file, without its time stamps.
std::string Settings(DBase& object)
{
    const std::string text = WrittenSection(object);
    const size_t id = text.find("\nObjectId=");
    // Cuts everything up to the end of the ObjectId line, so two objects compare equal when the
    // settings after it agree. The search starts at id + 1 to step over the line feed that the
    // match itself begins with. Text without an ObjectId is returned whole.
    return id == std::string::npos ? text : text.substr(text.find('\n', id + 1));
}

// Puts the separator between rows only, never after the last: \"a\", \"\", \"b\" with a carriage
// return become \"a\\r\\rb\". Empty rows keep their places.
std::string Join(const std::vector<std::string>& rows, char separator)
{
    std::string text;
    for (size_t i = 0; i < rows.size(); ++i)
        text += (i ? std::string(1, separator) : std::string()) + rows[i];
    return text;
}

// Copies the script rows into plain strings, so a whole script can be compared at once.
std::vector<std::string> Rows(const DSetupNetConn& c)
{
    std::vector<std::string> rows;
    for (const auto& row : c.m_LogonScript)
        rows.emplace_back(row.GetText().c_str());
    return rows;
}

template <class Encoder>
Encoder* NetworkEncoderEncoderOf(TObject* encoder)
{
    // The cast also accepts derived encoders, so the helpers below work on models that hand out a
    // variant such as TOSetupNetService_K900_500. It gives null when the model has no encoder or
    // one of another kind.
    return dynamic_cast<Encoder*>(encoder);
}

// Asks the current terminal on each call, so the answer follows whichever model a Current object
// has set.
TOSetupNetService* Services()
{
    return NetworkEncoderEncoderOf<TOSetupNetService>(GetTerminal()->GetSetupNetServiceEncoder());
}
TOSetupNetConnection* Connections()
{
    return NetworkEncoderEncoderOf<TOSetupNetConnection>(GetTerminal()->GetSetupNetConnectionEncoder());
}
TOSetupNetAccount* Accounts()
{
    return NetworkEncoderEncoderOf<TOSetupNetAccount>(GetTerminal()->GetSetupNetAccountEncoder());
}
TOSetupModem* ModemEncoder() { return NetworkEncoderEncoderOf<TOSetupModem>(GetTerminal()->GetSetupModemEncoder()); }

} // namespace

// ===== the models

TEST(NetworkEncoderModels, EveryModelAnswersItsOwnEncoders)
{
    // Flags are numbered from 1, hence the extra element. The values are kept so that the end of
    // the test can put them back, since the registry is shared with the other tests.
    int flags[TerminalRegistry::FLAG_COUNT + 1] = {};
    for (int f = 1; f <= TerminalRegistry::FLAG_COUNT; ++f) {
        flags[f] = TerminalRegistry::GetEnableFlag(f);
        TerminalRegistry::SetEnableFlag(f, 1);
    }
    const char* const base400[] = {"VOXK300_400", "VOXK600_400", "VOXK700_400", "VOXK710_400",
                                   "VOXK900_400", "VOXK900_410", "VOXK900_VT",  "VOXK910_400"};
    const char* const gen500[] = {"VOXK300_500",    "VOXK300_510",         "VOXK300_600",         "VOXK300_610",
                                  "VOXK410_620",    "VOXK410PORTRAIT_620", "VOXK600_500",         "VOXK600_600",
                                  "VOXK600_610",    "VOXK600T_600",        "VOXK600T_610",        "VOXK610_600",
                                  "VOXK610_610",    "VOXK610PORTRAIT_600", "VOXK610PORTRAIT_610", "VOXK615_600",
                                  "VOXK615_610",    "VOXK615PORTRAIT_600", "VOXK615PORTRAIT_610", "VOXK700_500",
                                  "VOXK700_600",    "VOXK700_610",         "VOXK710_500",         "VOXK710_600",
                                  "VOXK710_610",    "VOXK900_500",         "VOXK900_600",         "VOXK900_610",
                                  "VOXK900_VT_500", "VOXK900_VT_600",      "VOXK900_VT_610",      "VOXK910_500",
                                  "VOXK910_600",    "VOXK910_610",         "VOXK910WEMO_600",     "VOXK910WEMO_610"};
    const char* const compactEthernet[] = {"VOXK150ET_410", "VOXK150ET_600"};
    const char* const modemOnly[] = {"VOXK100_400", "VOXK100_600", "VOXK150_400", "VOXK150_600",
                                     "VOXK200_400", "VOXK200_600", "VOXK200_620", "VOXK900_100"};
    struct Expected {
        // A null type is an expectation of its own: the model must then answer no encoder for that
        // service.
        const std::type_info *service, *connection, *account, *modem; // null: none
    };
    auto check = [](const char* model, const Expected& e) {
        std::unique_ptr<Terminal> t = TerminalRegistry::CreateTerminalByName(model);
        // Inside a lambda ASSERT leaves only the lambda, so a model that cannot be created is
        // reported and the next ones are still checked.
        ASSERT_TRUE(t) << model;
        const std::pair<TObject*, const std::type_info*> pairs[] = {{t->GetSetupNetServiceEncoder(), e.service},
                                                                    {t->GetSetupNetConnectionEncoder(), e.connection},
                                                                    {t->GetSetupNetAccountEncoder(), e.account},
                                                                    {t->GetSetupModemEncoder(), e.modem}};
        // The null cases come first because typeid on a dereferenced null pointer throws. typeid
        // compares the exact class, so a base encoder where a variant is due fails here, which a
        // dynamic_cast to the base would not show.
        for (const auto& [encoder, type] : pairs) {
            if (!type)
                EXPECT_EQ(encoder, nullptr) << model;
            else if (!encoder)
                ADD_FAILURE() << model << " lacks " << type->name();
            else
                EXPECT_EQ(typeid(*encoder), *type) << model;
        }
    };
    for (const char* model : base400)
        check(model, {&typeid(TOSetupNetService), &typeid(TOSetupNetConnection), &typeid(TOSetupNetAccount),
                      &typeid(TOSetupModem)});
    for (const char* model : gen500)
        check(model, {&typeid(TOSetupNetService_K900_500), &typeid(TOSetupNetConnection_K900_500),
                      &typeid(TOSetupNetAccount_K900_500), &typeid(TOSetupModem_K700_500)});
    // The compact Ethernet models mix the generations: a service encoder of their own, the
    // connections of the 500 series, and the plain account and modem encoders.
    for (const char* model : compactEthernet)
        check(model, {&typeid(TOSetupNetService_K150ET), &typeid(TOSetupNetConnection_K900_500),
                      &typeid(TOSetupNetAccount), &typeid(TOSetupModem)});
    for (const char* model : modemOnly)
        check(model, {nullptr, nullptr, nullptr, &typeid(TOSetupModem)});
    for (int f = 1; f <= TerminalRegistry::FLAG_COUNT; ++f)
        TerminalRegistry::SetEnableFlag(f, flags[f]);
}

// ===== network services

TEST(NetworkServiceRecords, EachServiceInAFrameOfItsOwnAndBack)
{
    Current<VOXK700_500> model;
    DSetupNetServices services;
    services.Reset();
    ASSERT_EQ(services.GetCount(), 8);
    auto* smtp = static_cast<DSetupNetServiceSMTPClient*>(services.FindService(kKindNetServiceSMTPClnt));
    smtp->m_Connection.SetValue(2);
    smtp->m_MailServer.SetText("mail.plant.example");
    // Two of the sixteen address slots are filled; the other fourteen still travel, as empty
    // frames.
    ASSERT_TRUE(smtp->AddAddress("shift@plant.example"));
    ASSERT_TRUE(smtp->AddAddress("office@plant.example"));
    auto* client = static_cast<DSetupNetServiceTSNPClient*>(services.FindService(kKindNetServiceTSNPClnt));
    client->AddServer("10.0.0.7");
    client->m_Enabled.SetValue(1);
    client->m_ClockServer.SetValue(3);
    auto* ftp = static_cast<DSetupNetServiceFTPServer*>(services.FindService(kKindNetServiceFTPSvr));
    ftp->m_PreLoginText.SetText("Welcome");
    // A negative time-out has to survive the round trip too; the comparison of settings at the end
    // covers it.
    ftp->m_ConnectionTimeOut.SetValue(-5);
    static_cast<DSetupNetServiceTranspMode*>(services.FindService(kKindNetServiceTransparentMode))
        ->m_Protocol.SetValue(DSetupNetServiceTranspMode::UDP);
    static_cast<DSetupNetServiceWWWServer*>(services.FindService(kKindNetServiceWWWSvr))->m_UserName.SetText("web");

    NetworkEncoderLink link;
    ASSERT_EQ(Services()->Write(&link.message, &services), 1);
    const std::vector<NetworkEncoderFrame> frames = link.Frames();
    // Seven services in a frame each; the mail client adds one per address.
    ASSERT_EQ(frames.size(), 7u + 1u + 16u);
    std::vector<std::string> codes;
    for (size_t i = 0; i < frames.size(); ++i) {
        // The numbers run on from 0 to 23 over the whole message and do not start again with each
        // service.
        EXPECT_EQ(frames[i].number, int(i));
        EXPECT_EQ(frames[i].command, "NS");
        codes.push_back(frames[i].data.substr(0, 2));
    }
    // Finds a record by its code at the very start of the data, with the line feed included so
    // that a longer word cannot match. If nothing fits, it notes a failure and gives an empty
    // string, and the test goes on.
    auto frameOf = [&](const char* code) {
        for (const NetworkEncoderFrame& f : frames)
            if (f.data.rfind(std::string(code) + "\n", 0) == 0)
                return f.data;
        ADD_FAILURE() << code;
        return std::string();
    };
    EXPECT_EQ(frameOf("AT"), "AT\n1\n6000\n");
    EXPECT_EQ(frameOf("TW"), "TW\n0\n6004\n0\n");
    // Connection 2 travels as 1, one less than its value in the project. The \\x05 at the end
    // tells the reader that address frames follow.
    EXPECT_EQ(frameOf("SC"), "SC\n0\n25\nmail.plant.example\n\n\n1\n\x05");
    EXPECT_EQ(networkEncoderFields(frameOf("BC")).size(), 3u + 16u + 4u);
    // After the mail client's frame, one address per frame; the last one
    // closes the list.
    size_t sc = 0;
    while (sc < frames.size() && frames[sc].data.rfind("SC\n", 0) != 0)
        ++sc;
    // Makes sure the record and all sixteen address frames are there before they are indexed.
    ASSERT_LT(sc + 16, frames.size());
    EXPECT_EQ(frames[sc + 1].data, "shift@plant.example\n");
    EXPECT_EQ(frames[sc + 2].data, "office@plant.example\n");
    EXPECT_EQ(frames[sc + 3].data, "\n");
    // The sixteenth slot is empty too, so its frame is only the line feed and the closing \\x07.
    EXPECT_EQ(frames[sc + 16].data, "\n\x07");

    // Every frame read back in order gives the same services.
    DSetupNetServices read;
    read.Reset();
    TransferMessage in;
    // The order matters: address frames carry no code of their own, and the reader knows them only
    // because the mail client's record came before.
    for (const NetworkEncoderFrame& f : frames) {
        NetworkEncoderReceive(in, f.bytes);
        EXPECT_EQ(Services()->Read(&in, &read), 1);
    }
    EXPECT_EQ(in.m_skippedRecords, 0);
    POSITION p = nullptr;
    // Services are paired by type and not by position, and compared through their project text,
    // which leaves out object ids and time stamps.
    for (DBase* service = services.GetFirst(p); service; service = services.GetNext(p)) {
        DBase* back = read.FindService(service->GetTypeId());
        ASSERT_TRUE(back) << service->GetTypeId();
        EXPECT_EQ(Settings(*back), Settings(*service)) << service->GetTypeId();
    }
}

TEST(NetworkServiceRecords, ReceivedRecordsAndTheAddressList)
{
    Current<VOXK700_500> model;
    DSetupNetServices services;
    services.Reset();
    auto* transfer = static_cast<DSetupNetService*>(services.FindService(kKindNetServiceAPLTR));
    auto* smtp = static_cast<DSetupNetServiceSMTPClient*>(services.FindService(kKindNetServiceSMTPClnt));
    TOSetupNetService* encoder = Services();
    TransferMessage in;

    // An empty enabled field switches the transfer server on.
    transfer->m_Enabled.SetValue(0);
    // The service was switched off just before, so the change to 1 can come only from the empty
    // field.
    NetworkEncoderReceive(in, "NS", "AT\n\n6010\n");
    EXPECT_EQ(encoder->Read(&in, &services), 1);
    EXPECT_EQ(transfer->IsEnabled(), 1);
    EXPECT_EQ(transfer->m_Port.GetValue(), 6010);

    // The mail client's addresses follow its record.
    NetworkEncoderReceive(in, "NS", "SC\n1\n25\nmail\n\n\n1\n\x05");
    encoder->Read(&in, &services);
    // The other half of the offset seen in writing: the 1 in the record becomes connection 2.
    EXPECT_EQ(smtp->m_Connection.GetValue(), 2);
    NetworkEncoderReceive(in, "NS", "first@plant.example\n", 1);
    encoder->Read(&in, &services);
    DSetupNetServiceSMTPClient::EmailAddressField* entry = nullptr;
    // Addresses are counted from 1, so the first frame after the record fills slot 1.
    ASSERT_TRUE(smtp->GetAddress(1, entry));
    EXPECT_EQ(std::string(entry->GetText()), "first@plant.example");

    // A new receive does not go on with the list of the one before.
    in.ResetCounters();
    NetworkEncoderReceive(in, "NS", "stray@plant.example\n", 2);
    // After ResetCounters the address is no longer part of a list and has no known code, so it is
    // counted as skipped and slot 2 stays empty. Read still answers 1.
    EXPECT_EQ(encoder->Read(&in, &services), 1);
    ASSERT_TRUE(smtp->GetAddress(2, entry));
    EXPECT_EQ(std::string(entry->GetText()), "");
    EXPECT_EQ(in.m_skippedRecords, 1);

    // Damaged records: an unknown code, a service the project lacks, an
    // empty frame, a code alone.
    const std::string damaged[] = {"ZZ\n1\n", "\x07", "", "BS\n", "FT\n1\n99999999999\n"};
    for (const std::string& data : damaged) {
        NetworkEncoderReceive(in, "NS", data);
        // Damaged data never makes Read fail; it answers 1 so that the rest of the transfer can go
        // on.
        EXPECT_EQ(encoder->Read(&in, &services), 1) << data;
    }
    DSetupNetServices onlyOne;
    onlyOne.AddTail(new DSetupNetServiceWWWServer);
    NetworkEncoderReceive(in, "NS", "AT\n1\n6000\n");
    EXPECT_EQ(encoder->Read(&in, &onlyOne), 1);
    // The stray address, three of the five damaged records, and the record for a service that this
    // project does not contain. The count is kept in the message, so it adds up over both
    // projects.
    EXPECT_EQ(in.m_skippedRecords, 1 + 3 + 1);
}

TEST(NetworkServiceRecords, ARefusedFrameOrARecordTooLongFailsTheMessage)
{
    Current<VOXK700_500> model;
    DSetupNetServices services;
    services.Reset();
    NetworkEncoderLink refused;
    // The peer accepts the first frame and refuses the second. As there are no retries, writing
    // stops there with two frames sent.
    refused.peer->Script({TerminalPeer::Ack(), TerminalPeer::Nak()});
    EXPECT_EQ(Services()->Write(&refused.message, &services), 0);
    EXPECT_EQ(refused.message.m_state, TS_ERROR);
    EXPECT_EQ(refused.Frames().size(), 2u);

    // A user name of 400 characters makes the record too long for a frame. Write must then fail
    // before anything reaches the link, instead of sending a shortened record.
    static_cast<DSetupNetServiceWWWServer*>(services.FindService(kKindNetServiceWWWSvr))
        ->m_UserName.SetText(std::string(400, 'u').c_str());
    NetworkEncoderLink tooLong;
    EXPECT_EQ(Services()->Write(&tooLong.message, &services), 0);
    EXPECT_EQ(tooLong.message.m_state, TS_ERROR);
    EXPECT_TRUE(tooLong.Frames().empty());
}

TEST(NetworkServiceChecks, DisabledServicesLoginTextsAndTheModelsClientCount)
{
    Current<VOXK700_500> model;
    DSetupNetServiceFTPServer ftp;
    Services()->SetDefaults(&ftp);
    ftp.m_PreLoginText.SetText(std::string(41, 't').c_str());
    ftp.m_Port.SetValue(0);
    DDataField* offending = nullptr;
    // The text is one character too long and the port is 0, yet a disabled service passes: its
    // other settings are not checked.
    EXPECT_EQ(Services()->Verify(&ftp, offending), 0); // disabled
    ftp.m_Enabled.SetValue(1);
    ftp.m_Port.SetValue(21);
    EXPECT_EQ(Services()->Verify(&ftp, offending), kErrStringTooLong);
    // For a login text that is too long the field reported is m_Enabled, not the text itself.
    // Callers that jump to the offending field land there.
    EXPECT_EQ(offending, &ftp.m_Enabled);
    ftp.m_PreLoginText.SetText(std::string(40, 't').c_str());
    EXPECT_EQ(Services()->Verify(&ftp, offending), 0);
    // The time-out travels in five digits.
    ftp.m_ConnectionTimeOut.SetValue(100000);
    EXPECT_EQ(Services()->Verify(&ftp, offending), kErrValueTooLarge);
    EXPECT_EQ(offending, &ftp.m_ConnectionTimeOut);
    // 99999 is the largest value with five digits, so it passes where 100000 does not.
    ftp.m_ConnectionTimeOut.SetValue(99999);
    EXPECT_EQ(Services()->Verify(&ftp, offending), 0);

    // The argument only supplies the model's type; its value is not used. The defaults are taken
    // while that model is current, because the client count depends on it.
    auto clients = [](auto prototype) {
        Current<decltype(prototype)> current;
        DSetupNetServiceTSNPServer server;
        Services()->SetDefaults(&server);
        return server.m_MaxClients.GetValue();
    };
    EXPECT_EQ(clients(VOXK150ET_410()), 3);
    EXPECT_EQ(clients(VOXK700_400()), 8);
}

// ===== TCP/IP connections

TEST(NetworkConnectionRecords, OneFramePerConnectionAndBack)
{
    Current<VOXK700_500> model;
    DSetupNetConnections connections;
    // Makes sure connections 1 and 2 exist; both are looked up by number right after.
    connections.AddMissingConnections();
    DSetupNetConn* serial = connections.FindConnection(1);
    DSetupNetConn* ethernet = connections.FindConnection(2);
    ASSERT_TRUE(serial && ethernet);
    const std::vector<std::string> script = {"a", "", "b", "", "", "", "", "", "", ""};
    for (int i = 0; i < DSetupNetConn::kScriptRows; ++i)
        serial->m_LogonScript[i].SetText(script[size_t(i)].c_str());
    serial->m_UserName.SetText("ppp");
    serial->m_Password.SetText("secret");
    ethernet->m_TerminalAddress.SetText("10.0.0.2");
    // Switches the request off while an address is set, to show that the switch and not the text
    // decides whether the address is sent.
    ethernet->m_RequestLocalAddress.SetValue(0);
    ethernet->m_RequestedLocalAddress.SetText("10.1.1.1");
    ethernet->m_ConfigurationType.SetValue(3);
    // The list order does not change which frame a connection goes in.
    POSITION p = connections.Find(serial);
    // The object is taken out and appended again, so the list now holds connection 2 before
    // connection 1. The same pointer is used after RemoveAt, which therefore must not delete it.
    connections.RemoveAt(p);
    connections.AddTail(serial);

    NetworkEncoderLink link;
    ASSERT_EQ(Connections()->Write(&link.message, &connections), 1);
    const std::vector<NetworkEncoderFrame> frames = link.Frames();
    ASSERT_EQ(frames.size(), 2u);
    // The frame number is the connection number less one: connection 1 goes in frame 0 although it
    // is now last in the list. The reader relies on the same rule.
    EXPECT_EQ(frames[0].number, 0);
    EXPECT_EQ(frames[1].number, 1);
    EXPECT_EQ(frames[0].command, "NC");
    const std::vector<std::string> first = networkEncoderFields(frames[0].data),
                                   second = networkEncoderFields(frames[1].data);
    ASSERT_EQ(first.size(), 27u);
    ASSERT_EQ(second.size(), 27u);
    // Ten rows joined by nine carriage returns, two after \"a\" and seven after \"b\". A line feed
    // could not separate them, as it already separates the fields of the record.
    EXPECT_EQ(first[11], "a\r\rb\r\r\r\r\r\r\r");
    EXPECT_EQ(first[8], "ppp");
    EXPECT_EQ(first[20], "0.0.0.0"); // requested: sent
    EXPECT_EQ(second[1], "10.0.0.2");
    EXPECT_EQ(second[20], ""); // not requested: empty

    DSetupNetConnections read;
    read.AddMissingConnections();
    TransferMessage in;
    for (const NetworkEncoderFrame& f : frames) {
        NetworkEncoderReceive(in, f.bytes);
        EXPECT_EQ(Connections()->Read(&in, &read), 1);
    }
    EXPECT_EQ(Rows(*read.FindConnection(1)), script);
    EXPECT_EQ(Settings(*read.FindConnection(1)), Settings(*serial));
    DSetupNetConn* back = read.FindConnection(2);
    EXPECT_EQ(std::string(back->m_TerminalAddress.GetText()), "10.0.0.2");
    EXPECT_EQ(back->m_ConfigurationType.GetValue(), 3);

    // A frame number without a connection, and a choice the project does
    // not know, are not taken.
    NetworkEncoderReceive(in, "NC", "x\n9.9.9.9\n", 5);
    // Frame number 5 would mean connection 6, which does not exist; the frame is counted as
    // skipped and Read still answers 1.
    EXPECT_EQ(Connections()->Read(&in, &read), 1);
    EXPECT_EQ(in.m_skippedRecords, 1);
    // Six empty fields and then a 7 for the configuration type, in frame 1 and so for connection
    // 2. The unknown 7 is dropped and the 3 read earlier stays.
    NetworkEncoderReceive(in, "NC", "\n\n\n\n\n\n7\n", 1);
    Connections()->Read(&in, &read);
    EXPECT_EQ(back->m_ConfigurationType.GetValue(), 3);
}

TEST(NetworkConnectionRecords, LeadingEmptyScriptRowsKeepTheirPlaces)
{
    Current<VOXK700_500> model;
    // Text after leading empty rows, text in the first and last row only, and no text at all.
    // Trimming empty rows at either end would shift or lose something in one of these.
    const std::vector<std::vector<std::string>> scripts = {
        {"", "", "a", "", "", "", "", "", "", ""},
        {"x", "", "", "", "", "", "", "", "", "y"},
        {"", "", "", "", "", "", "", "", "", ""},
    };
    for (const auto& rows : scripts) {
        DSetupNetConn c;
        for (int i = 0; i < DSetupNetConn::kScriptRows; ++i)
            c.m_LogonScript[i].SetText(rows[size_t(i)].c_str());
        const CString wire = TOSetupNetConnection::JoinScript(c);
        // A script without any text is sent as an empty string and not as nine carriage returns;
        // other scripts keep every separator.
        const bool empty = Join(rows, '\r').find_first_not_of('\r') == std::string::npos;
        EXPECT_EQ(std::string(wire), empty ? std::string() : Join(rows, '\r'));
        DSetupNetConn back;
        // SplitScript has to overwrite every row, also those that are empty in the record. In the
        // third case the record is an empty string, and this text must still go.
        back.m_LogonScript[4].SetText("stale");
        TOSetupNetConnection::SplitScript(wire, back);
        EXPECT_EQ(Rows(back), rows);
    }
}

TEST(NetworkConnectionChecks, ScriptLimitsAndTheSignalsOfTheModel)
{
    Current<VOXK700_500> model;
    struct Case {
        int rows, length, code;
    } cases[] = {{1, 31, 0}, {1, 32, kErrStringTooLong}, {10, 20, 0}, {10, 21, kErrStringTooLong}};
    // Two limits are at work. One row may hold 31 characters but not 32. Ten rows of 21 are well
    // within that, yet they fail because the script as a whole is too long, while ten rows of 20
    // still pass.
    for (const Case& c : cases) {
        DSetupNetConn connection;
        for (int i = 0; i < c.rows; ++i)
            connection.m_LogonScript[i].SetText(std::string(size_t(c.length), 's').c_str());
        DDataField* offending = nullptr;
        EXPECT_EQ(Connections()->Verify(&connection, offending), c.code) << c.rows << "x" << c.length;
        // The first row is named as the offending field for either limit, and the pointer stays
        // null when the script passes.
        EXPECT_EQ(offending, c.code ? &connection.m_LogonScript[0] : nullptr);
    }

    // Without a controller driver any set address is refused, where the
    // model has the signal at all.
    DSetupNetConn connection;
    connection.m_ConnectSignal.FromString("M1");
    DDataField* offending = nullptr;
    EXPECT_EQ(Connections()->Verify(&connection, offending), kErrInvalidIO);
    EXPECT_EQ(offending, &connection.m_ConnectSignal);
    Current<VOXK700_400> older;
    // The same connection with the same address passes on the older model, because a signal the
    // model does not have is not checked.
    EXPECT_EQ(Connections()->Verify(&connection, offending), 0);
}

// ===== accounts

TEST(NetworkAccountRecords, NamePasswordAndTheRightsTheModelHas)
{
    // Writes one account with every right set on the given model and returns the data of its
    // frame. Anything but a single NA frame gives \"?\", which matches no expected record.
    auto written = [](auto prototype) {
        Current<decltype(prototype)> current;
        DSetupNetAccounts accounts;
        auto* account = new DSetupNetAccount;
        account->m_Username.SetText("op");
        account->m_Password.SetText("pw");
        for (int right = 0; right < DSetupNetAccount::kRights; ++right)
            account->SetAccessRight(right, 1);
        accounts.AddTail(account);
        NetworkEncoderLink link;
        EXPECT_EQ(Accounts()->Write(&link.message, &accounts), 1);
        const std::vector<NetworkEncoderFrame> frames = link.Frames();
        return frames.size() == 1 && frames[0].command == "NA" ? frames[0].data : std::string("?");
    };
    // The rights travel as a sum of bits: 3 is 1 + 2, the first two rights, and 15 is 1 + 2 + 4 +
    // 8, four of them. A right the model lacks is left out of the sum even when it is set in the
    // account.
    EXPECT_EQ(written(VOXK700_400()), "op\npw\n3\n");
    EXPECT_EQ(written(VOXK700_500()), "op\npw\n15\n");

    Current<VOXK700_400> model;
    DSetupNetAccounts accounts;
    NetworkEncoderLink none;
    // An empty list is a success, not an error, and puts nothing on the link.
    EXPECT_EQ(Accounts()->Write(&none.message, &accounts), 1);
    EXPECT_TRUE(none.Frames().empty());

    // Read back: a right the model lacks keeps its default; a frame
    // without a name is no account.
    TransferMessage in;
    // A record with four rights arrives at a model that has two. Right 1 is taken and right 2
    // stays 0, as the checks at the end show.
    NetworkEncoderReceive(in, "NA", "op\npw\n15\n");
    EXPECT_EQ(Accounts()->Read(&in, &accounts), 1);
    NetworkEncoderReceive(in, "NA", "\npw\n1\n", 1);
    EXPECT_EQ(Accounts()->Read(&in, &accounts), 1);
    NetworkEncoderReceive(in, "NA", "", 2);
    EXPECT_EQ(Accounts()->Read(&in, &accounts), 1);
    ASSERT_EQ(accounts.GetCount(), 1);
    // The record without a name and the empty frame are both skipped and counted, so only \"op\"
    // is in the list.
    EXPECT_EQ(in.m_skippedRecords, 2);
    DSetupNetAccount* op = accounts.FindAccount("op");
    ASSERT_TRUE(op);
    EXPECT_EQ(std::string(op->m_Password.GetText()), "pw");
    EXPECT_EQ(op->m_Rights[1].GetValue(), 1);
    EXPECT_EQ(op->m_Rights[2].GetValue(), 0);
}

TEST(NetworkAccountChecks, LongerNamesWithMultipleLanguages)
{
    auto code = [](auto prototype) {
        Current<decltype(prototype)> current;
        DSetupNetAccount account;
        // 21 characters is too long for a user name on the older model but accepted on the later
        // one.
        account.m_Username.SetText(std::string(21, 'u').c_str());
        DDataField* offending = nullptr;
        return Accounts()->Verify(&account, offending);
    };
    EXPECT_EQ(code(VOXK700_400()), kErrStringTooLong);
    EXPECT_EQ(code(VOXK700_600()), 0);
}

// ===== modem

TEST(ModemRecord, FieldsByFirmwareAndBack)
{
    // Writes a default modem on the given model and splits the record into fields. A missing or
    // wrong frame gives an empty list, so the size check that follows stops the test before any
    // field is indexed.
    auto fields = [](auto prototype) {
        Current<decltype(prototype)> current;
        DSetupModem modem;
        NetworkEncoderLink link;
        EXPECT_EQ(ModemEncoder()->Write(&link.message, &modem), 1);
        const std::vector<NetworkEncoderFrame> frames = link.Frames();
        EXPECT_EQ(frames.size(), 1u);
        return frames.empty() || frames[0].command != "MO" ? std::vector<std::string>()
                                                           : networkEncoderFields(frames[0].data);
    };
    const std::vector<std::string> older = fields(VOXK700_400());
    ASSERT_EQ(older.size(), 23u);
    EXPECT_EQ(older[1], "0"); // Tone
    EXPECT_EQ(older[3], "1");
    EXPECT_EQ(older[21], "10");
    EXPECT_EQ(fields(VOXK100_600()).size(), 24u);
    const std::vector<std::string> later = fields(VOXK700_500());
    ASSERT_EQ(later.size(), 24u);
    // The extra field at the end is the time-out with its default of 30. Models that do not
    // support it send 23 fields and simply end the record before it.
    EXPECT_EQ(later[23], "30");

    Current<VOXK700_500> model;
    DSetupModem modem;
    modem.m_DialMode.SetValue(DSetupModem::Pulse);
    modem.m_Init.SetText("ATZ");
    modem.m_PhoneNo[6].SetText("0123456");
    modem.m_TimeOut.SetValue(45);
    NetworkEncoderLink link;
    ASSERT_EQ(ModemEncoder()->Write(&link.message, &modem), 1);
    // Pulse is sent as \"1\", where the default record above has \"0\" for Tone.
    EXPECT_EQ(networkEncoderFields(link.Frames()[0].data)[1], "1");
    DSetupModem back;
    TransferMessage in;
    NetworkEncoderReceive(in, link.Frames()[0].bytes);
    EXPECT_EQ(ModemEncoder()->Read(&in, &back), 1);
    EXPECT_EQ(Settings(back), Settings(modem));

    // Any code but 0 is Pulse; empty fields keep their values.
    back.m_DialMode.SetValue(DSetupModem::Tone);
    // The dial mode is the second field, so the 5 reaches it. The other fields are empty and the
    // record breaks off early, and still the init text set before must remain.
    NetworkEncoderReceive(in, "MO", "\n5\n\n\n");
    EXPECT_EQ(ModemEncoder()->Read(&in, &back), 1);
    EXPECT_EQ(back.m_DialMode.GetValue(), DSetupModem::Pulse);
    EXPECT_EQ(std::string(back.m_Init.GetText()), "ATZ");
}

TEST(ModemRecord, ARefusedOrOversizedRecordFails)
{
    Current<VOXK700_500> model;
    DSetupModem modem;
    NetworkEncoderLink refused;
    refused.peer->Script({TerminalPeer::Nak()});
    EXPECT_EQ(ModemEncoder()->Write(&refused.message, &modem), 0);
    EXPECT_EQ(refused.message.m_state, TS_ERROR);

    // Every phone number is filled with 40 digits. There are at least eight of them, so the record
    // grows past 320 characters and no longer fits; Write fails without sending a frame.
    for (auto& number : modem.m_PhoneNo)
        number.SetText(std::string(40, '5').c_str());
    NetworkEncoderLink oversized;
    EXPECT_EQ(ModemEncoder()->Write(&oversized.message, &modem), 0);
    EXPECT_EQ(oversized.message.m_state, TS_ERROR);
    EXPECT_TRUE(oversized.Frames().empty());
}

TEST(ModemChecks, DefaultsTextsAndTheControlBlock)
{
    Current<VOXK700_400> model;
    DSetupModem modem;
    EXPECT_EQ(modem.m_DialMode.GetValue(), DSetupModem::Tone);
    EXPECT_EQ(std::string(modem.m_Init.GetText()), "");
    EXPECT_EQ(modem.m_TimeOut.GetValue(), 30);
    // The time-out has its default even where the model lacks it; being unsupported only keeps it
    // out of the record.
    EXPECT_FALSE(modem.m_TimeOut.IsSupportedByTerminal());

    DDataField* offending = nullptr;
    modem.m_Init.SetText(std::string(40, 'i').c_str());
    EXPECT_EQ(ModemEncoder()->Verify(&modem, offending), 0);
    modem.m_Init.SetText(std::string(41, 'i').c_str());
    EXPECT_EQ(ModemEncoder()->Verify(&modem, offending), kErrStringTooLong);
    EXPECT_EQ(offending, &modem.m_Init);
    // Clears the init text again, so that the phone numbers are what the next check stops at.
    modem.m_Init.SetText("");
    modem.m_PhoneNo[6].SetText(std::string(41, '7').c_str());
    modem.m_PhoneNo[7].SetText(std::string(41, '8').c_str());
    EXPECT_EQ(ModemEncoder()->Verify(&modem, offending), kErrStringTooLong);
    // Numbers 6 and 7 are both too long and the lower index is reported, so the check runs upwards
    // and stops at the first fault.
    EXPECT_EQ(offending, &modem.m_PhoneNo[6]);
    // The phone numbers are still too long here, yet the dial mode is reported: it is checked
    // before them.
    modem.m_DialMode.SetValue(3);
    EXPECT_EQ(ModemEncoder()->Verify(&modem, offending), kErrValueOutOfRange);
    EXPECT_EQ(offending, &modem.m_DialMode);
}

TEST(ModemChecks, TheControlBlockTakesTwoWordRegisters)
{
    TestProjectEnvironment env;
    std::unique_ptr<DProject> project = env.NewProject();
    ASSERT_TRUE(project);
    // The encoder is built directly on the project's own terminal, so addresses are judged by that
    // project's controller.
    TOSetupModem encoder(project->GetTerminal());
    // No address at all is allowed and so is a plain word register. M5 is refused as not being a
    // word, X1 as not being a valid address. For D9999 the code concerns the end of the block and
    // not its start, since the control block takes two registers.
    const std::pair<const char*, int> cases[] = {
        {"", 0}, {"D100", 0}, {"M5", kErrIONotWord}, {"D9999", kErrEndIOOutOfBounds}, {"X1", kErrInvalidIO}};
    for (const auto& [address, code] : cases) {
        DSetupModem::ControlBlockRegField io;
        CString assigned;
        io.AssignText(assigned, address);
        EXPECT_EQ(encoder.CheckControlBlockReg(io), code) << address;
    }
}
