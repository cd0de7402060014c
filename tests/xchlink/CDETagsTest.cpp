/*
 * Runs tag adds, look-ups and deletes through a client against a SQLite and a PostgreSQL store,
 * then checks both the returned codes and the nodes left behind. Setup connects one client and
 * makes two projects, each linked to its own controller, and the tests build on those ids. A
 * second client, logged in to a project, checks that a delete reaches others. A separate test
 * lists local databases with a size query followed by a fetch.
 */
#include "xchlink/CDEInterface.h"

#include "tests/support/ScratchFolder.h"
#include "tests/xchlink/TagServer.h"
#include "xchlink/CDEBytes.h"
#include "xchlink/TagStore.h"

#include <gtest/gtest.h>

namespace {

class CDETagsTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        // The timings are shared by the whole process, so they are shortened before the client
        // connects and TearDown puts the defaults back for later tests.
        GetStoreTimings().pollIntervalMs = 50;
        backend = std::string(GetParam()) == "sqlite" ? LocalTagServer(scratch.Path("data")) : SharedTagServer();
        ASSERT_FALSE(backend.server.empty());
        ASSERT_EQ(CDE_OK, client.Connect(backend, backend.first, CDE_PACKAGE_DATABASE, "host"));
        line = client.MakeProject("Line", 201);
        press = client.MakeProject("Press", 202);
    }
    void TearDown() override { GetStoreTimings() = StoreTimings(); }

    ScratchFolder scratch{"cdetags"};
    TagServerBackend backend;
    TagServerClient client;
    // The first number goes into the project lists of the calls; the second is the parent under
    // which the project's tags are stored.
    std::pair<int32_t, int32_t> line;
    std::pair<int32_t, int32_t> press;
};

TEST_P(CDETagsTest, AddedTagsAreFoundAndDeletedPerProject)
{
    TagServerRecords add;
    add.Add("PUMP", 201, 30, "D", 100, "feed pump");
    // Project lists end with a zero, so this one names a single project.
    const int32_t projects[] = {line.first, 0};
    ASSERT_EQ(CDE_OK, client.AddCDEtags(CDE_SYNCHRONOUS, nullptr, add.Done(), projects, nullptr, nullptr));

    // The project's tag sits below its controller link.
    std::vector<CMXCNode> tags;
    ASSERT_EQ(CDE_OK, client.NodesWhere("Parent=" + std::to_string(line.second), tags));
    ASSERT_EQ(1u, tags.size());
    EXPECT_EQ(CDE_CLASS_PROJECT_TAG, tags[0].GetClassID());
    const unsigned char* block = tags[0].GetData().data();
    EXPECT_EQ("PUMP", std::string(CDEReadText(block, kCDEProjectTagName, 70)));
    EXPECT_EQ(201, CDEReadInt32(block + kCDEProjectTagControllerId));
    EXPECT_EQ("D", std::string(CDEReadText(block, kCDEProjectTagDevice, 8)));
    EXPECT_EQ(100, CDEReadInt32(block + kCDEProjectTagAddress));

    TagServerRecords look;
    // Only the name and controller select the tag. The look-up writes the id, type code and
    // description into this same record, which is why r is kept and read afterwards.
    look.Add("PUMP", 201, 0, "", 0, "");
    unsigned char* r = look.Done();
    ASSERT_EQ(CDE_OK, client.LookUpCdeTags(CDE_SYNCHRONOUS, nullptr, r, nullptr, 20));
    EXPECT_EQ(CDEReadInt32(block + kCDEProjectTagId), CDEReadInt32(r + kCDETagId));
    EXPECT_EQ(30, CDEReadInt16(r + kCDETagTypeCode));
    EXPECT_EQ("feed pump", std::string(CDEReadText(r, kCDETagDescription, 268)));
    TagServerRecords other;
    // Names belong to a controller: PUMP exists under 201, so asking for it under 202 finds
    // nothing.
    other.Add("PUMP", 202, 0, "", 0, "");
    EXPECT_EQ(CDE_NOT_FOUND, client.LookUpCdeTags(CDE_SYNCHRONOUS, nullptr, other.Done(), nullptr, 20));

    // The same name again for the controller is refused; a project without
    // a link to the controller too, and nothing of the call stays.
    TagServerRecords again;
    again.Add("PUMP", 201, 30, "D", 100, "");
    EXPECT_EQ(CDE_TAG_EXISTS, client.AddCDEtags(CDE_SYNCHRONOUS, nullptr, again.Done(), projects, nullptr, nullptr));
    TagServerRecords unlinked;
    unlinked.Add("VALVE", 201, 10, "M", 5, "");
    // Line is linked to 201 but Press to 202. Line alone could take VALVE, so the failed look-up
    // below shows that the refusal for Press also undid Line's part.
    const int32_t both[] = {line.first, press.first, 0};
    EXPECT_EQ(CDE_NO_CONTROLLER_LINK,
              client.AddCDEtags(CDE_SYNCHRONOUS, nullptr, unlinked.Done(), both, nullptr, nullptr));
    TagServerRecords valve;
    valve.Add("VALVE", 201, 0, "", 0, "");
    EXPECT_EQ(CDE_NOT_FOUND, client.LookUpCdeTags(CDE_SYNCHRONOUS, nullptr, valve.Done(), nullptr, 20));

    // A delete from a project that lacks the tag says so, and deletes it
    // where it is.
    EXPECT_EQ(CDE_NOT_FOUND, client.DeleteCDEtag(CDE_SYNCHRONOUS, nullptr, "PUMP", 0, 201, both, 1000));
    tags.clear();
    ASSERT_EQ(CDE_OK, client.NodesWhere("Parent=" + std::to_string(line.second), tags));
    ASSERT_EQ(1u, tags.size());
    // The row stays in the store, marked as deleted, and the query still returns it. A second
    // delete nevertheless answers that the tag is not found.
    EXPECT_TRUE(tags[0].IsDeleted());
    EXPECT_EQ(CDE_NOT_FOUND, client.DeleteCDEtag(CDE_SYNCHRONOUS, nullptr, "PUMP", 0, 201, projects, 1000));
}

TEST_P(CDETagsTest, ADeletedTagIsADeleteNoticeForTheProjectsDesigners)
{
    TagServerClient designer;
    // The designer logs in before the add and the delete, so both happen while it is connected.
    // Its project, Line, already exists from SetUp.
    ASSERT_EQ(CDE_OK, designer.Connect(backend, backend.second, CDE_PACKAGE_PROJECT, "Line"));
    TagServerRecords add;
    add.Add("PUMP", 201, 30, "D", 100, "");
    const int32_t projects[] = {line.first, 0};
    ASSERT_EQ(CDE_OK, client.AddCDEtags(CDE_SYNCHRONOUS, nullptr, add.Done(), projects, nullptr, nullptr));
    ASSERT_EQ(CDE_OK, client.DeleteCDEtag(CDE_SYNCHRONOUS, nullptr, "PUMP", 0, 201, projects, 1000));
    std::vector<CMXCNode> tags;
    ASSERT_EQ(CDE_OK, client.NodesWhere("Parent=" + std::to_string(line.second), tags));
    ASSERT_EQ(1u, tags.size());
    // The id comes from the deleted row, which can still be read, and both notices must carry it.
    EXPECT_TRUE(designer.WaitForNotice(10, tags[0].GetID()));
    EXPECT_TRUE(designer.WaitForNotice(30, tags[0].GetID()));
    std::vector<CMXCNode> deleted;
    ASSERT_EQ(CDE_OK,
              designer.Nodes([&](int type, tBufferFetch* h,
                                 tBufferFetch* d) { return designer.EnumerateDeletedNodes(type, nullptr, h, d); },
                             deleted));
    ASSERT_EQ(1u, deleted.size());
    EXPECT_EQ(tags[0].GetID(), deleted[0].GetID());
    EXPECT_TRUE(deleted[0].IsDeleted());
}

// Each value runs every test of the fixture once; SetUp compares it with "sqlite" and takes the
// server for anything else.
INSTANTIATE_TEST_SUITE_P(Stores, CDETagsTest, ::testing::Values("sqlite", "postgres"), TagServerName);

TEST(CDEServers, TheLocalStoreListsItsDatabases)
{
    ScratchFolder scratch("cdeservers");
    const TagServerBackend backend = LocalTagServer(scratch.Path("data"));
    for (const char* database : {"tags", "line2"}) {
        TagServerClient client;
        // OpenConnection takes no database name, so it has to be set first.
        client.SetDatabaseName(database);
        ASSERT_EQ(CDE_OK, client.OpenConnection(CDE_SYNCHRONOUS, nullptr, "localhost", CDE_PACKAGE_DATABASE, "h",
                                                CDE_PROTOCOL));
    }
    TagServerClient client;
    tBufferFetch buffer;
    // The empty buffer makes this call fail with CDE_MORE_DATA and report the size in lNeeded; the
    // second call passes a block of exactly that size.
    ASSERT_EQ(CDE_MORE_DATA, client.EnumerateCDEservers(CDE_SYNCHRONOUS, nullptr, 5000, &buffer));
    std::vector<unsigned char> bytes(size_t(buffer.lNeeded));
    buffer = {0, bytes.data(), int32_t(bytes.size()), 0, 0};
    ASSERT_EQ(CDE_OK, client.EnumerateCDEservers(CDE_SYNCHRONOUS, nullptr, 5000, &buffer));
    EXPECT_EQ(2, CDEReadInt32(bytes.data() + CDE_SERVER_COUNT_AT));
    // The names come back as line2, tags, although tags was opened first, so the list does not
    // follow the order of creation.
    EXPECT_EQ("line2", std::string(CDEReadText(bytes.data(), CDE_SERVER_NAMES_AT, CDE_SERVER_TEXT_SIZE)));
    EXPECT_EQ("tags",
              std::string(CDEReadText(bytes.data(), CDE_SERVER_NAMES_AT + CDE_SERVER_TEXT_SIZE, CDE_SERVER_TEXT_SIZE)));
    // After the entry, one whose first two texts are empty.
    const int32_t end = CDE_SERVER_NAMES_AT + 2 * CDE_SERVER_TEXT_SIZE;
    EXPECT_EQ(0, bytes[size_t(end)]);
    EXPECT_EQ(0, bytes[size_t(end + CDE_SERVER_TEXT_SIZE)]);
}

} // namespace
