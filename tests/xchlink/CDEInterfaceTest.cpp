#include "xchlink/CDEInterface.h"

#include "tests/support/ScratchFolder.h"
#include "tests/xchlink/TagServer.h"
#include "xchlink/CDEBytes.h"
#include "xchlink/TagStore.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Both stores, through the same client calls.
class CDEStoreTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        GetStoreTimings().busyTimeoutMs = 200;
        GetStoreTimings().pollIntervalMs = 50;
        backend = std::string(GetParam()) == "sqlite" ? LocalTagServer(scratch.Path("data")) : SharedTagServer();
        ASSERT_FALSE(backend.server.empty());
        // The project and its controller link, made at the database level.
        TagServerClient admin;
        ASSERT_EQ(CDE_OK, admin.Connect(backend, backend.first, CDE_PACKAGE_DATABASE, "host"));
        std::tie(project, link) = admin.MakeProject("Line", 201);
        ASSERT_NE(0, link);
    }
    void TearDown() override { GetStoreTimings() = StoreTimings(); }

    ScratchFolder scratch{"cdestore"};
    TagServerBackend backend;
    int32_t project = 0;
    int32_t link = 0;
};

std::vector<CMXCNode> CDEStoreAdded(TagServerClient& client)
{
    std::vector<CMXCNode> nodes;
    EXPECT_EQ(CDE_OK, client.Nodes([&](int type, tBufferFetch* h,
                                       tBufferFetch* d) { return client.EnumerateAddedNodes(type, nullptr, h, d); },
                                   nodes));
    return nodes;
}

TEST_P(CDEStoreTest, AnAddedTagReachesTheOtherDesignerOnce)
{
    TagServerClient first;
    TagServerClient second;
    ASSERT_EQ(CDE_OK, first.Connect(backend, backend.first, CDE_PACKAGE_PROJECT, "Line"));
    ASSERT_EQ(CDE_OK, second.Connect(backend, backend.second, CDE_PACKAGE_PROJECT, "Line"));
    EXPECT_EQ(project, first.GetMyProjID());

    const int32_t tag = first.Add(link, "Pump", 3, 50055, std::string(240, 'x'));
    ASSERT_NE(0, tag);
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
    ASSERT_EQ(CDE_OK, second.Nodes([&](int type, tBufferFetch* h,
                                       tBufferFetch* d) { return second.FetchNodesList(type, nullptr, ids, h, d); },
                                   fetched));
    ASSERT_EQ(1u, fetched.size());
    unsigned char block[8] = {};
    CDEWriteInt32(block, 4);
    std::memcpy(block + 4, "data", 4);
    EXPECT_EQ(CDE_OK, second.ModifyNodes(CDE_SYNCHRONOUS, nullptr, fetched[0].m_header, block, nullptr));
    EXPECT_TRUE(first.WaitForNotice(20, tag));
}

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

    const int32_t missing[] = {tag + 1000, 0};
    EXPECT_EQ(CDE_NOT_FOUND, first.LockNodes(CDE_SYNCHRONOUS, nullptr, missing, nullptr));
}

TEST_P(CDEStoreTest, EnumerationsBindTheirConditionAndDeliverInPasses)
{
    TagServerClient client;
    ASSERT_EQ(CDE_OK, client.Connect(backend, backend.first, CDE_PACKAGE_PROJECT, "Line"));
    for (const char* name : {"A", "B", "C"})
        ASSERT_NE(0, client.Add(link, name, 3, 50055, std::string(100, name[0])));
    std::vector<CMXCNode> nodes;
    ASSERT_EQ(CDE_OK, client.NodesWhere(std::string(FormatString(" parent = %d ", link)), nodes));
    ASSERT_EQ(3u, nodes.size());
    nodes.clear();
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
    ASSERT_EQ(CDE_MORE_DATA, client.EnumerateSQLNodes(CDE_SYNCHRONOUS, nullptr, condition.c_str(), &headers, &data));
    EXPECT_EQ(4 * CDE_NODE_HEADER_SIZE, headers.lNeeded);
    EXPECT_EQ(3 * 104, data.lNeeded);
    unsigned char headerBuffer[2 * CDE_NODE_HEADER_SIZE];
    unsigned char dataBuffer[104];
    headers = {0, headerBuffer, sizeof headerBuffer, 0, 0};
    data = {0, dataBuffer, sizeof dataBuffer, 0, 0};
    std::string names;
    tCDEErrCode result;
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
    EXPECT_EQ(CDE_LINK_DOWN, int(client));
    tBufferFetch h;
    tBufferFetch d;
    EXPECT_EQ(CDE_LINK_DOWN, client.EnumerateSQLNodes(CDE_SYNCHRONOUS, nullptr, "Parent=-1", &h, &d));
    EXPECT_EQ(CDE_NOT_FOUND, client.Connect(backend, backend.first, CDE_PACKAGE_PROJECT, "Nowhere"));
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
    ASSERT_EQ(0, stat((scratch.Path("data") + "/pnf/tags/tags.sqlite").c_str(), &st));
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
    EXPECT_EQ(CDE_NOT_LOGGED_IN, client.Connect(backend, {"designer1", "wrong"}, CDE_PACKAGE_DATABASE, "host"));
    char text[CDE_ERROR_TEXT_SIZE] = {};
    client.GetLastErrorText(text, sizeof text, 1);
    EXPECT_EQ(nullptr, std::strstr(text, "wrong")) << "the password shows in the error text";

    TagServerBackend dead = backend;
    dead.server = "127.0.0.1:" + std::to_string(UnusedTagServerPort());
    TagServerClient nobody;
    EXPECT_EQ(CDE_LINK_DOWN, nobody.Connect(dead, backend.first, CDE_PACKAGE_DATABASE, "host"));

    TagServerClient dropped;
    ASSERT_EQ(CDE_OK, dropped.Connect(backend, backend.second, CDE_PACKAGE_DATABASE, "host"));
    EXPECT_EQ(CDE_OK, int(dropped));
    DropTagServerConnections(backend.second.user);
    std::vector<CMXCNode> nodes;
    EXPECT_EQ(CDE_LINK_DOWN, dropped.NodesWhere("Parent=-1", nodes));
    EXPECT_EQ(CDE_LINK_DOWN, int(dropped));
}

} // namespace
