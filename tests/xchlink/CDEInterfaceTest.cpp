/*
 * Drives the tag store's client against two kinds of store, a local SQLite file and a shared
 * server, and checks what designers at work on the same project see of each other. The
 * parameterised tests run their body once per store, on a project made anew in the fixture; two
 * later groups test what just one kind of store has, such as file rights or dropped links. A relay
 * with threads of its own stands between client and server to test slow logins. The store timings
 * are global to the process, so a test that changes them has to put the defaults back.
 */
#include "xchlink/CDEInterface.h"

#include "tests/support/ScratchFolder.h"
#include "tests/xchlink/TagServer.h"
#include "xchlink/CDEBytes.h"
#include "xchlink/TagStore.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// Both stores, through the same client calls.
class CDEStoreTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        // Both timings are process-wide. The short busy time-out keeps a refused lock from holding
        // up the run, and the short poll interval brings notices soon.
        GetStoreTimings().busyTimeoutMs = 200;
        GetStoreTimings().pollIntervalMs = 50;
        // The parameter is a C string, so it is made a std::string to compare the text and not the
        // pointers. Whatever is not "sqlite" gets the shared server.
        backend = std::string(GetParam()) == "sqlite" ? LocalTagServer(scratch.Path("data")) : SharedTagServer();
        ASSERT_FALSE(backend.server.empty());
        // The project and its controller link, made at the database level.
        TagServerClient admin;
        ASSERT_EQ(CDE_OK, admin.Connect(backend, backend.first, CDE_PACKAGE_DATABASE, "host"));
        std::tie(project, link) = admin.MakeProject("Line", 201);
        // A zero id means that nothing was made. A fatal failure in SetUp makes GoogleTest skip
        // the test body, so the tests can rely on project and link.
        ASSERT_NE(0, link);
    }
    // Runs after a failed SetUp too, so the short timings never reach the next test.
    void TearDown() override { GetStoreTimings() = StoreTimings(); }

    ScratchFolder scratch{"cdestore"};
    TagServerBackend backend;
    int32_t project = 0;
    int32_t link = 0;
};

// Gathers the nodes that the client is told were added. It returns a value, which rules out the
// ASSERT macros: a failed enumeration is recorded, and the caller goes on with the nodes gathered
// so far.
std::vector<CMXCNode> CDEStoreAdded(TagServerClient& client)
{
    std::vector<CMXCNode> nodes;
    EXPECT_EQ(CDE_OK, client.Nodes([&](int type, tBufferFetch* h,
                                       tBufferFetch* d) { return client.EnumerateAddedNodes(type, nullptr, h, d); },
                                   nodes));
    return nodes;
}

// Follows one tag through its notices: added by the first designer, seen by the second, hidden,
// seen again after a reconnect, cleared for good, and at last changed by the second so that the
// first is told.
TEST_P(CDEStoreTest, AnAddedTagReachesTheOtherDesignerOnce)
{
    TagServerClient first;
    TagServerClient second;
    ASSERT_EQ(CDE_OK, first.Connect(backend, backend.first, CDE_PACKAGE_PROJECT, "Line"));
    ASSERT_EQ(CDE_OK, second.Connect(backend, backend.second, CDE_PACKAGE_PROJECT, "Line"));
    EXPECT_EQ(project, first.GetMyProjID());

    const int32_t tag = first.Add(link, "Pump", 3, 50055, std::string(240, 'x'));
    ASSERT_NE(0, tag);
    // Type 10 is the notice of an added node. Waiting for it first keeps the enumeration below
    // from running before the notice has come.
    ASSERT_TRUE(second.WaitForNotice(10, tag));

    std::vector<CMXCNode> added = CDEStoreAdded(second);
    ASSERT_EQ(1u, added.size());
    EXPECT_EQ(tag, added[0].GetID());
    EXPECT_EQ("Pump", std::string(added[0].GetName()));
    EXPECT_EQ(50055, added[0].GetClassID());
    EXPECT_EQ(3, added[0].GetLevel());
    EXPECT_EQ(std::string(240, 'x'), std::string(added[0].GetData().begin(), added[0].GetData().end()));
    // The writer's own change is no notice for itself.
    EXPECT_TRUE(CDEStoreAdded(first).empty());

    // Taken notices are hidden for the rest of the connection ...
    const int32_t ids[] = {tag, 0};
    // The 0 before the ids hides the notices for this connection alone; the call further down
    // passes 1, which clears them for later connections too. The zero at the end of ids closes the
    // list.
    EXPECT_EQ(CDE_OK, second.ClearAddedFlags(CDE_SYNCHRONOUS, nullptr, 0, ids, nullptr));
    EXPECT_TRUE(CDEStoreAdded(second).empty());
    // ... and come again on the next one, until cleared for good.
    second.CloseConnection(CDE_SYNCHRONOUS, nullptr);
    ASSERT_EQ(CDE_OK, second.Connect(backend, backend.second, CDE_PACKAGE_PROJECT, "Line"));
    ASSERT_EQ(1u, CDEStoreAdded(second).size());
    EXPECT_EQ(CDE_OK, second.ClearAddedFlags(CDE_SYNCHRONOUS, nullptr, 1, ids, nullptr));
    second.CloseConnection(CDE_SYNCHRONOUS, nullptr);
    ASSERT_EQ(CDE_OK, second.Connect(backend, backend.second, CDE_PACKAGE_PROJECT, "Line"));
    EXPECT_TRUE(CDEStoreAdded(second).empty());

    // A changed node is a type-20 notice for the other side.
    std::vector<CMXCNode> fetched;
    // ModifyNodes takes a whole node header, so the stored one is fetched and passed back rather
    // than built by hand.
    ASSERT_EQ(CDE_OK, second.Nodes([&](int type, tBufferFetch* h,
                                       tBufferFetch* d) { return second.FetchNodesList(type, nullptr, ids, h, d); },
                                   fetched));
    ASSERT_EQ(1u, fetched.size());
    // A data block is a 4-byte length followed by that many bytes: 4 + 4 for "data" makes 8.
    unsigned char block[8] = {};
    CDEWriteInt32(block, 4);
    std::memcpy(block + 4, "data", 4);
    EXPECT_EQ(CDE_OK, second.ModifyNodes(CDE_SYNCHRONOUS, nullptr, fetched[0].m_header, block, nullptr));
    EXPECT_TRUE(first.WaitForNotice(20, tag));
}

// The lock changes hands twice, once by an unlock and once by a closed connection, and each time
// the other designer is refused while it is held.
TEST_P(CDEStoreTest, ALockHeldByOneIsRefusedToTheOther)
{
    TagServerClient first;
    TagServerClient second;
    ASSERT_EQ(CDE_OK, first.Connect(backend, backend.first, CDE_PACKAGE_PROJECT, "Line"));
    ASSERT_EQ(CDE_OK, second.Connect(backend, backend.second, CDE_PACKAGE_PROJECT, "Line"));
    const int32_t tag = first.Add(link, "Valve", 3, 50055, "v");
    ASSERT_NE(0, tag);
    const int32_t ids[] = {tag, 0};

    ASSERT_EQ(CDE_OK, first.LockNodes(CDE_SYNCHRONOUS, nullptr, ids, nullptr));
    EXPECT_EQ(CDE_NODES_LOCKED, second.LockNodes(CDE_SYNCHRONOUS, nullptr, ids, nullptr));
    // Zeroed first, so that a text found afterwards can only have come from the call.
    char text[CDE_ERROR_TEXT_SIZE] = {};
    second.GetLastErrorText(text, sizeof text, 1);
    EXPECT_STRNE("", text);
    EXPECT_EQ(CDE_OK, first.UnlockNodes(CDE_SYNCHRONOUS, nullptr, ids, nullptr));

    ASSERT_EQ(CDE_OK, second.LockNodes(CDE_SYNCHRONOUS, nullptr, ids, nullptr));
    EXPECT_EQ(CDE_NODES_LOCKED, first.LockNodes(CDE_SYNCHRONOUS, nullptr, ids, nullptr));
    // A link that drops frees what it held.
    second.CloseConnection(CDE_SYNCHRONOUS, nullptr);
    EXPECT_EQ(CDE_OK, first.LockNodes(CDE_SYNCHRONOUS, nullptr, ids, nullptr));
    EXPECT_EQ(CDE_OK, first.UnlockNodes(CDE_SYNCHRONOUS, nullptr, ids, nullptr));

    // The tag is the newest node here, so an id 1000 above it belongs to none. The answer must
    // differ from that for a node which somebody else holds.
    const int32_t missing[] = {tag + 1000, 0};
    EXPECT_EQ(CDE_NOT_FOUND, first.LockNodes(CDE_SYNCHRONOUS, nullptr, missing, nullptr));
}

TEST_P(CDEStoreTest, EnumerationsBindTheirConditionAndDeliverInPasses)
{
    TagServerClient client;
    ASSERT_EQ(CDE_OK, client.Connect(backend, backend.first, CDE_PACKAGE_PROJECT, "Line"));
    // Each tag carries 100 bytes, which with the 4-byte length makes a block of 104; the sizes
    // checked below rest on this.
    for (const char* name : {"A", "B", "C"})
        ASSERT_NE(0, client.Add(link, name, 3, 50055, std::string(100, name[0])));
    std::vector<CMXCNode> nodes;
    // The lower-case name and the extra spaces are deliberate: the condition is read regardless of
    // both.
    ASSERT_EQ(CDE_OK, client.NodesWhere(std::string(FormatString(" parent = %d ", link)), nodes));
    ASSERT_EQ(3u, nodes.size());
    nodes.clear();
    // The link is the one node of class 5005. The tags' class, 50055, begins with the same digits,
    // so a match on part of the number would show up here.
    ASSERT_EQ(CDE_OK, client.NodesWhere("CLASSID = 5005", nodes));
    ASSERT_EQ(1u, nodes.size());
    EXPECT_EQ(link, nodes[0].GetID());

    // Anything but the two conditions is refused, with a text.
    for (const char* bad : {"Parent=1; DROP TABLE nodes", "Name='x'", "Parent=", "Parent=1 OR 1=1"}) {
        nodes.clear();
        EXPECT_EQ(CDE_FAILURE, client.NodesWhere(bad, nodes)) << bad;
        char text[CDE_ERROR_TEXT_SIZE] = {};
        client.GetLastErrorText(text, sizeof text, 1);
        EXPECT_STRNE("", text) << bad;
    }
    nodes.clear();
    EXPECT_EQ(CDE_OK, client.NodesWhere(std::string(FormatString("Parent=%d", link)), nodes));
    EXPECT_EQ(3u, nodes.size());

    // Buffers for one node at a time: 10 while more is waiting.
    const std::string condition = std::string(FormatString("Parent=%d", link));
    tBufferFetch headers;
    tBufferFetch data;
    // No memory is handed over yet, so this pass just reports the sizes: three nodes need 4
    // headers, one more than there are nodes, and 3 * 104 = 312 data bytes. It uses up no node, as
    // the loop below still starts at A.
    ASSERT_EQ(CDE_MORE_DATA, client.EnumerateSQLNodes(CDE_SYNCHRONOUS, nullptr, condition.c_str(), &headers, &data));
    EXPECT_EQ(4 * CDE_NODE_HEADER_SIZE, headers.lNeeded);
    EXPECT_EQ(3 * 104, data.lNeeded);
    // Room for one node: its header and the extra one, and a single 104-byte block.
    unsigned char headerBuffer[2 * CDE_NODE_HEADER_SIZE];
    unsigned char dataBuffer[104];
    headers = {0, headerBuffer, sizeof headerBuffer, 0, 0};
    data = {0, dataBuffer, sizeof dataBuffer, 0, 0};
    std::string names;
    tCDEErrCode result;
    // Each call goes on where the last one stopped and fills the same buffers again, so the name
    // is read before the next pass. The test stands at the end because the pass that ends the loop
    // is read as well. A node skipped or sent twice would spoil "ABC".
    do {
        result = client.EnumerateSQLNodes(CDE_SYNCHRONOUS, nullptr, condition.c_str(), &headers, &data);
        names += std::string(CDEReadText(headerBuffer, kCDENodeName, kCDENodeNameSize));
    } while (result == CDE_MORE_DATA);
    EXPECT_EQ(CDE_OK, result);
    EXPECT_EQ("ABC", names);
    EXPECT_EQ(CDE_OK, client.EnumerateSQLNodes(CDE_CLOSE_ENUMERATION, nullptr, condition.c_str(), &headers, &data));
}

TEST_P(CDEStoreTest, CallsBeforeOpeningAndAMissingProjectFail)
{
    TagServerClient client;
    // Converting the client to int gives the state of its link, which is down before the first
    // connect.
    EXPECT_EQ(CDE_LINK_DOWN, int(client));
    tBufferFetch h;
    tBufferFetch d;
    EXPECT_EQ(CDE_LINK_DOWN, client.EnumerateSQLNodes(CDE_SYNCHRONOUS, nullptr, "Parent=-1", &h, &d));
    EXPECT_EQ(CDE_NOT_FOUND, client.Connect(backend, backend.first, CDE_PACKAGE_PROJECT, "Nowhere"));
    // A connect that fails over its project must not leave the link up.
    EXPECT_EQ(CDE_LINK_DOWN, int(client));
}

INSTANTIATE_TEST_SUITE_P(Stores, CDEStoreTest, ::testing::Values("sqlite", "postgres"), TagServerName);

TEST(CDELocalStore, TheFileIsTheUsersAlone)
{
    ScratchFolder scratch("cdelocal");
    const TagServerBackend backend = LocalTagServer(scratch.Path("data"));
    TagServerClient client;
    ASSERT_EQ(CDE_OK, client.Connect(backend, backend.first, CDE_PACKAGE_DATABASE, "host"));
    struct stat st {};
    // The store makes its own pnf/tags folders below the data folder it is given.
    ASSERT_EQ(0, stat((scratch.Path("data") + "/pnf/tags/tags.sqlite").c_str(), &st));
    // The mask leaves the permission bits: 0600 is read and write for the owner, nothing for group
    // and others.
    EXPECT_EQ(0600u, st.st_mode & 0777);
    // A database name is a file name, never a path.
    TagServerClient other;
    other.SetDatabaseName("../elsewhere");
    EXPECT_EQ(CDE_FAILURE,
              other.OpenConnection(CDE_SYNCHRONOUS, nullptr, "localhost", CDE_PACKAGE_DATABASE, "host", CDE_PROTOCOL));
}

TEST(CDESharedStore, RefusedLoginsDeadServersAndDroppedLinks)
{
    const TagServerBackend backend = SharedTagServer();
    ASSERT_FALSE(backend.server.empty());
    TagServerClient client;
    // A wrong password has a code of its own, apart from the link-down code of a server that
    // cannot be reached.
    EXPECT_EQ(CDE_NOT_LOGGED_IN, client.Connect(backend, {"designer1", "wrong"}, CDE_PACKAGE_DATABASE, "host"));
    char text[CDE_ERROR_TEXT_SIZE] = {};
    client.GetLastErrorText(text, sizeof text, 1);
    EXPECT_EQ(nullptr, std::strstr(text, "wrong")) << "the password shows in the error text";

    TagServerBackend dead = backend;
    // Nothing listens on this port, so the connection itself fails and the good login is never
    // tried.
    dead.server = "127.0.0.1:" + std::to_string(UnusedTagServerPort());
    TagServerClient nobody;
    EXPECT_EQ(CDE_LINK_DOWN, nobody.Connect(dead, backend.first, CDE_PACKAGE_DATABASE, "host"));

    TagServerClient dropped;
    ASSERT_EQ(CDE_OK, dropped.Connect(backend, backend.second, CDE_PACKAGE_DATABASE, "host"));
    EXPECT_EQ(CDE_OK, int(dropped));
    // The server ends the connection from its side; the client's next call has to notice, return
    // the link-down code and change the state it reports.
    DropTagServerConnections(backend.second.user);
    std::vector<CMXCNode> nodes;
    EXPECT_EQ(CDE_LINK_DOWN, dropped.NodesWhere("Parent=-1", nodes));
    EXPECT_EQ(CDE_LINK_DOWN, int(dropped));
}

// The test program's server behind a relay of its own on 127.0.0.1 that
// keeps one of the connections it takes (by their order) silent: for a
// while, as a loaded server is slow to answer, or until its client gives
// up. The others pass at once.
class CDEHeldServer {
public:
    // heldConnection counts from 1. A held time of 0 means silence until the client leaves, not no
    // delay.
    CDEHeldServer(int serverPort, int heldConnection, std::chrono::milliseconds held)
        : m_serverPort(serverPort), m_heldConnection(heldConnection), m_held(held)
    {
        m_listener = socket(AF_INET, SOCK_STREAM, 0);
        // Port 0 lets the system pick a free port, which getsockname then reads back. If a step
        // fails, m_port stays 0 and the test stops on it.
        sockaddr_in addr = Loopback(0);
        socklen_t size = sizeof addr;
        if (bind(m_listener, reinterpret_cast<sockaddr*>(&addr), size) == 0 && listen(m_listener, 8) == 0 &&
            getsockname(m_listener, reinterpret_cast<sockaddr*>(&addr), &size) == 0)
            m_port = ntohs(addr.sin_port);
        // Started in the body and not in the initialiser list: Accept uses the mutex, the stop
        // flag and the relay list, which are declared after m_acceptor and have to exist first.
        m_acceptor = std::thread([this] { Accept(); });
    }
    // The order matters. The flag is set under the mutex so that a held relay cannot miss the
    // wake-up; the acceptor is joined before the relays because it is the one that adds to
    // m_relays; the listener is closed once no thread polls it.
    ~CDEHeldServer()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        m_stopped.notify_all();
        m_acceptor.join();
        for (std::thread& relay : m_relays)
            relay.join();
        close(m_listener);
    }
    CDEHeldServer(const CDEHeldServer&) = delete;
    CDEHeldServer& operator=(const CDEHeldServer&) = delete;

    int Port() const { return m_port; }
    // The connections it took.
    int Taken() const { return m_taken; }

private:
    static sockaddr_in Loopback(int port)
    {
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = htons(uint16_t(port));
        return addr;
    }
    // Takes m_mutex, so it must not be called with that mutex held; the wait in Relay therefore
    // reads m_stop directly.
    bool Stopping()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_stop;
    }
    void Accept()
    {
        while (!Stopping()) {
            pollfd listener{m_listener, POLLIN, 0};
            // The 50 ms limit brings the loop back to the stop flag when no client comes.
            if (poll(&listener, 1, 50) <= 0)
                continue;
            const int client = accept(m_listener, nullptr, nullptr);
            // The count goes up here, on the acceptor thread, so the numbers follow the order of
            // arrival: with 2 to be held, the first compares 1 == 2 and passes, the second 2 == 2
            // and is held. Relay owns the client socket from here and closes it.
            if (client >= 0)
                m_relays.emplace_back([this, client, held = ++m_taken == m_heldConnection] { Relay(client, held); });
        }
    }
    // Copies what one side sends to the other until either side goes.
    void Relay(int client, bool held)
    {
        if (held && m_held.count() > 0) {
            std::unique_lock<std::mutex> lock(m_mutex);
            // Ends early when the destructor sets the flag, so a long hold does not delay the end
            // of a test.
            m_stopped.wait_for(lock, m_held, [this] { return m_stop; });
        } else if (held) {
            // Reads and drops what the client sends until it goes.
            char buffer[512];
            for (pollfd fd{client, POLLIN, 0}; !Stopping();)
                if (poll(&fd, 1, 50) > 0 && read(client, buffer, sizeof buffer) <= 0)
                    break;
        }
        // A connection held for good gets no server socket at all: -1 skips the copying, and just
        // the client is closed.
        const int server = held && m_held.count() == 0 ? -1 : socket(AF_INET, SOCK_STREAM, 0);
        const sockaddr_in addr = Loopback(m_serverPort);
        if (server >= 0 && connect(server, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0) {
            pollfd fds[2] = {{client, POLLIN, 0}, {server, POLLIN, 0}};
            char buffer[8192];
            for (bool open = true; open && !Stopping();) {
                if (poll(fds, 2, 50) <= 0)
                    continue;
                for (int from = 0; from < 2 && open; ++from) {
                    // Any event counts, a hang-up too: the read then returns 0 or an error, which
                    // ends the relay.
                    if (!fds[from].revents)
                        continue;
                    const ssize_t n = read(fds[from].fd, buffer, sizeof buffer);
                    // 1 - from is the other side: what is read from the client (0) goes to the
                    // server (1) and back. End of file, an error or a short write ends the
                    // copying, and the closes below pass the end on to both sides.
                    open = n > 0 && write(fds[1 - from].fd, buffer, size_t(n)) == n;
                }
            }
        }
        if (server >= 0)
            close(server);
        close(client);
    }

    int m_serverPort;
    int m_heldConnection;
    std::chrono::milliseconds m_held;
    int m_listener = -1;
    int m_port = 0;
    std::thread m_acceptor;
    // Filled by the acceptor alone and read by the destructor after joining it, so it needs no
    // lock.
    std::vector<std::thread> m_relays;
    std::mutex m_mutex;
    std::condition_variable m_stopped;
    bool m_stop = false;
    // Atomic because the test reads it while the acceptor may still be counting.
    std::atomic<int> m_taken{0};
};

// The server answers the login's connection (the second: the first is the
// look whether it answers at all) late, or never. A server that took the
// connection is there: the login waits for it past the time a server has
// to take a connection, and ends as a link that is down when the server
// never lets it in; neither is a refused password.
TEST(CDESharedStore, ALoginThatTheServerAnswersLateIsWaitedForAndNoRefusal)
{
    // A plain TEST has no TearDown; the destructor restores the defaults even when an ASSERT
    // leaves the test early.
    struct Restore {
        ~Restore() { GetStoreTimings() = StoreTimings(); }
    } restore;
    const TagServerBackend backend = SharedTagServer();
    ASSERT_FALSE(backend.server.empty());
    struct Case {
        std::chrono::milliseconds held; // 0: until the client gives up
        int loginTimeoutS;
        tCDEErrCode code;
        const char* text;
    };
    const Case cases[] = {
        // Well past the time a server has to take the connection.
        {std::chrono::milliseconds(3000), StoreTimings().loginTimeoutS, CDE_OK, ""},
        {std::chrono::milliseconds(0), 2, CDE_LINK_DOWN,
         "The server 127.0.0.1 took the connection but did not finish the login within 2 s"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Starts each case from the defaults, so that the login time-out of one does not carry
        // over to the next.
        GetStoreTimings() = StoreTimings();
        // One second to take a connection against a hold of 3 s: the first case can pass only if
        // the login is timed by its own, longer limit.
        GetStoreTimings().connectTimeoutS = 1;
        // Declared before the client and so destroyed after it: the relay outlives the connections
        // made through it.
        CDEHeldServer relay(TagServerProcess::Get().Port(), 2, c.held);
        ASSERT_NE(0, relay.Port());
        const std::string server = "127.0.0.1:" + std::to_string(relay.Port());
        TagServerClient client;
        client.SetDatabaseName(backend.database.c_str());
        // Makes the first connection, which passes at once. The login below makes the second, the
        // held one.
        ASSERT_EQ(CDE_OK, client.OpenConnection(CDE_SYNCHRONOUS, nullptr, server.c_str(), CDE_PACKAGE_DATABASE, "host",
                                                CDE_PROTOCOL));
        GetStoreTimings().loginTimeoutS = c.loginTimeoutS;
        EXPECT_EQ(c.code,
                  client.Login(CDE_SYNCHRONOUS, nullptr, backend.first.user.c_str(), backend.first.password.c_str()));
        // Exactly two: the login neither tried again after the silence nor opened a further
        // connection.
        EXPECT_EQ(2, relay.Taken());
        char text[CDE_ERROR_TEXT_SIZE] = {};
        client.GetLastErrorText(text, sizeof text, 1);
        EXPECT_EQ(std::string(c.text), text);
    }
}

} // namespace
