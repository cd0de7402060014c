// Designers sharing a store: each tag and controller once, whoever adds it
// at the same time; a long add that lets the others in; an older store
// whose names are made unique without losing what it held twice.
#include "xchlink/CDEInterface.h"

#include "tests/support/ScratchFolder.h"
#include "tests/xchlink/DesignerProcess.h"
#include "tests/xchlink/TagServer.h"
#include "xchlink/CDEAdmin.h"
#include "xchlink/CDEBytes.h"
#include "xchlink/TagStore.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <poll.h>
#include <pwd.h>
#include <set>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class CDEStoreNamesTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        // A waiter is let in at the other's next commit; the time-out only
        // bounds a wait that never ends.
        GetStoreTimings().busyTimeoutMs = 10000;
        GetStoreTimings().pollIntervalMs = 50;
        backend = std::string(GetParam()) == "sqlite" ? LocalTagServer(scratch.Path("data")) : SharedTagServer();
        ASSERT_FALSE(backend.server.empty());
    }
    void TearDown() override { GetStoreTimings() = StoreTimings(); }

    // The designer project Line on the controller 201.
    void MakeLine()
    {
        ASSERT_EQ(CDE_OK, admin.Connect(backend, backend.first, CDE_PACKAGE_DATABASE, "host"));
        std::tie(project, link) = admin.MakeProject("Line", 201);
        ASSERT_NE(0, link);
    }

    ScratchFolder scratch{"cdenames"};
    TagServerBackend backend;
    TagServerClient admin;
    int32_t project = 0;
    int32_t link = 0;
};

TEST_P(CDEStoreNamesTest, TwoProcessesAddingTheSameNamesKeepEachOnce)
{
    constexpr int kNames = 200;
    CDEOtherProcess other(
        [&](std::vector<int32_t>& answers) { CDEAddNames(backend, backend.second, kNames, answers); });
    MakeLine();
    other.Start();
    std::vector<int32_t> mine;
    CDEAddNames(backend, backend.first, kNames, mine);
    const std::vector<int32_t> theirs = other.Answers();
    ASSERT_EQ(size_t(kNames), mine.size());
    ASSERT_EQ(size_t(kNames), theirs.size()) << (theirs.empty() ? 0 : theirs[0]);

    // Each name is added by one of the two; the other hears that it exists.
    for (int i = 0; i < kNames; ++i)
        EXPECT_EQ((std::multiset<int32_t>{CDE_OK, CDE_TAG_EXISTS}),
                  (std::multiset<int32_t>{mine[size_t(i)], theirs[size_t(i)]}))
            << "TAG" << i;
    std::vector<CMXCNode> globals;
    ASSERT_EQ(CDE_OK, admin.NodesWhere("CLASSID = 1000", globals));
    EXPECT_EQ(size_t(kNames), globals.size());
    EXPECT_EQ(size_t(kNames), CDENamesOf(globals).size());
    std::vector<CMXCNode> tags;
    ASSERT_EQ(CDE_OK, admin.NodesWhere("Parent=" + std::to_string(link), tags));
    EXPECT_EQ(size_t(kNames), tags.size());
    EXPECT_EQ(size_t(kNames), CDENamesOf(tags).size());
}

TEST_P(CDEStoreNamesTest, ALongAddLetsAnotherDesignerLogInAndAdd)
{
    // The other designer logs in and adds one tag, waiting for the store
    // as long as the link waits by default, while this one adds thousands
    // of tags a call, call after call, until the other has ended. One call
    // takes longer than that wait (the server's calls are the slower); a
    // batch of it does not.
    const int kTags = std::string(GetParam()) == "sqlite" ? 4000 : 1500;
    CDEOtherProcess other([&](std::vector<int32_t>& answers) {
        GetStoreTimings().busyTimeoutMs = StoreTimings().busyTimeoutMs;
        TagServerClient designer;
        answers.push_back(designer.Connect(backend, backend.second, CDE_PACKAGE_PROJECT, "Line"));
        if (answers.back() != CDE_OK)
            return;
        TagServerRecords record;
        record.Add("OTHER", 201, 30, "D", 9999, "");
        const int32_t projects[] = {int32_t(designer.GetMyProjID()), 0};
        answers.push_back(designer.AddCDEtags(CDE_SYNCHRONOUS, nullptr, record.Done(), projects, nullptr, nullptr));
    });
    MakeLine();
    TagServerClient designer;
    ASSERT_EQ(CDE_OK, designer.Connect(backend, backend.first, CDE_PACKAGE_PROJECT, "Line"));
    const int32_t projects[] = {project, 0};
    std::vector<TagServerRecords> rounds(5);
    for (size_t round = 0; round < rounds.size(); ++round) {
        for (int i = 0; i < kTags; ++i)
            rounds[round].Add(FormatString("R%zuT%04d", round, i), 201, 30, "D", i, "");
        rounds[round].Done();
    }
    other.Start();
    size_t done = 0;
    for (; done < rounds.size() && (done == 0 || !other.Done()); ++done) {
        int32_t count = 0;
        ASSERT_EQ(CDE_OK,
                  designer.AddCDEtags(CDE_SYNCHRONOUS, nullptr, rounds[done].bytes.data(), projects, nullptr, &count));
        EXPECT_EQ(kTags, count);
    }
    EXPECT_EQ((std::vector<int32_t>{CDE_OK, CDE_OK}), other.Answers());
    std::vector<CMXCNode> tags;
    ASSERT_EQ(CDE_OK, admin.NodesWhere("Parent=" + std::to_string(link), tags));
    EXPECT_EQ(done * size_t(kTags) + 1, tags.size());
}

TEST_P(CDEStoreNamesTest, AnOlderStoreKeepsAndReportsWhatItHeldTwice)
{
    MakeLine();
    TagServerRecords record;
    record.Add("PUMP", 201, 30, "D", 100, "");
    const int32_t projects[] = {project, 0};
    ASSERT_EQ(CDE_OK, admin.AddCDEtags(CDE_SYNCHRONOUS, nullptr, record.Done(), projects, nullptr, nullptr));
    admin.CloseConnection(CDE_SYNCHRONOUS, nullptr);

    // The store as an older version left it: no names' index, and the
    // global tag and the project's tag twice.
    ASSERT_EQ("", MakeTagStoreOlder(backend));

    TagServerClient client;
    ASSERT_EQ(CDE_OK, client.Connect(backend, backend.first, CDE_PACKAGE_DATABASE, "host"));
    std::vector<CMXCNode> globals;
    ASSERT_EQ(CDE_OK, client.NodesWhere("CLASSID = 1000", globals));
    ASSERT_EQ(2u, globals.size());
    std::vector<CMXCNode> tags;
    ASSERT_EQ(CDE_OK, client.NodesWhere("Parent=" + std::to_string(link), tags));
    ASSERT_EQ(2u, tags.size());
    std::vector<std::pair<int32_t, int32_t>> twice;
    ASSERT_EQ(CDE_OK, client.NamedTwice(twice));
    EXPECT_EQ((std::vector<std::pair<int32_t, int32_t>>{{globals[1].GetID(), globals[0].GetID()},
                                                        {tags[1].GetID(), tags[0].GetID()}}),
              twice);

    // The name is the older node's from now on.
    TagServerRecords again;
    again.Add("PUMP", 201, 30, "D", 100, "");
    EXPECT_EQ(CDE_TAG_EXISTS, client.AddCDEtags(CDE_SYNCHRONOUS, nullptr, again.Done(), projects, nullptr, nullptr));
    TagServerRecords look;
    look.Add("PUMP", 201, 0, "", 0, "");
    unsigned char* r = look.Done();
    ASSERT_EQ(CDE_OK, client.LookUpCdeTags(CDE_SYNCHRONOUS, nullptr, r, nullptr, 20));
    EXPECT_EQ(globals[0].GetID(), CDEReadInt32(r + kCDETagId));
}

TEST_P(CDEStoreNamesTest, TheAdministrationRefusesSecondNamesAndLongNames)
{
    MakeLine();
    int32_t controller = 0;
    ASSERT_EQ(CDE_OK, CDEAddController(admin, "Q06", 220, &controller));
    int32_t second = 0;
    EXPECT_EQ(CDE_TAG_EXISTS, CDEAddController(admin, "Q06", 221, &second));
    EXPECT_EQ(0, second);
    char text[CDE_ERROR_TEXT_SIZE] = {};
    admin.GetLastErrorText(text, sizeof text, 1);
    EXPECT_STREQ("A controller named Q06 exists", text);

    CDEGlobalTag tag;
    tag.name = "PUMP";
    tag.controllerId = controller;
    tag.device = "D";
    ASSERT_EQ(CDE_OK, CDEAddGlobalTag(admin, tag, nullptr));
    EXPECT_EQ(CDE_TAG_EXISTS, CDEAddGlobalTag(admin, tag, nullptr));
    tag.controllerId = 201;
    EXPECT_EQ(CDE_OK, CDEAddGlobalTag(admin, tag, nullptr));

    // The longest name is taken whole; a longer one is refused, not cut.
    tag.name = std::string(CDE_NAME_LIMIT, 'L');
    EXPECT_EQ(CDE_OK, CDEAddGlobalTag(admin, tag, nullptr));
    for (const size_t length : {CDE_NAME_LIMIT + 1, size_t(500)}) {
        tag.name = std::string(length, 'M');
        EXPECT_EQ(CDE_BAD_NAME, CDEAddGlobalTag(admin, tag, nullptr)) << length;
    }
    std::vector<CMXCNode> globals;
    ASSERT_EQ(CDE_OK, admin.NodesWhere("CLASSID = 1000", globals));
    EXPECT_EQ((std::set<std::string>{"PUMP", std::string(CDE_NAME_LIMIT, 'L')}), CDENamesOf(globals));
    EXPECT_EQ(3u, globals.size());
}

// A name the store does not take is refused with its reason, whichever
// way it comes: through the administration's helpers, or in the fields of
// a node header or a tag record that a caller of the client calls fills
// (where a 70-byte name fills its field and leaves no zero to end it).
TEST_P(CDEStoreNamesTest, EmptyNamesNamesWithAZeroAndLongNamesAreRefusedWithTheirReason)
{
    MakeLine();
    int32_t controller = 0;
    ASSERT_EQ(CDE_OK, CDEAddController(admin, "Q06", 220, &controller));
    CDEGlobalTag pump;
    pump.name = "PUMP";
    pump.controllerId = 201;
    ASSERT_EQ(CDE_OK, CDEAddGlobalTag(admin, pump, nullptr));
    std::vector<CMXCNode> globals;
    ASSERT_EQ(CDE_OK, admin.NodesWhere("CLASSID = 1000", globals));
    ASSERT_EQ(1u, globals.size());

    auto withName = [](unsigned char* field, const std::string& name) {
        std::memset(field, 0, 70);
        std::memcpy(field, name.data(), std::min<size_t>(name.size(), 70));
    };
    const int32_t projects[] = {project, 0};
    const std::vector<std::pair<const char*, std::function<tCDEErrCode(const std::string&)>>> ways = {
        {"controller", [&](const std::string& name) { return CDEAddController(admin, name, 221, nullptr); }},
        {"project",
         [&](const std::string& name) {
             int32_t made = 0;
             int32_t madeLink = 0;
             return CDEAddProject(admin, name, "", 201, &made, &madeLink);
         }},
        {"global tag",
         [&](const std::string& name) {
             CDEGlobalTag tag;
             tag.name = name;
             tag.controllerId = controller;
             return CDEAddGlobalTag(admin, tag, nullptr);
         }},
        {"node header",
         [&](const std::string& name) {
             unsigned char headers[2 * CDE_NODE_HEADER_SIZE] = {};
             withName(headers + kCDENodeName, name);
             CDEWriteInt16(headers + kCDENodeLevel, 1);
             CDEWriteInt32(headers + kCDENodeClass, 222);
             const unsigned char block[4] = {};
             return admin.AddNodes(CDE_SYNCHRONOUS, nullptr, admin.Root(), headers, block, nullptr);
         }},
        {"renaming header",
         [&](const std::string& name) {
             CMXCNode node = globals[0];
             withName(node.m_header + kCDENodeName, name);
             std::vector<unsigned char> block(4 + node.GetData().size());
             CDEWriteInt32(block.data(), int32_t(node.GetData().size()));
             std::memcpy(block.data() + 4, node.GetData().data(), node.GetData().size());
             return admin.ModifyNodes(CDE_SYNCHRONOUS, nullptr, node.m_header, block.data(), nullptr);
         }},
        {"tag record",
         [&](const std::string& name) {
             TagServerRecords records;
             records.Add("VALVE", 201, 30, "D", 1, "");
             records.Add("FAN", 201, 30, "D", 2, "");
             unsigned char* r = records.Done();
             withName(r + CDE_TAG_RECORD_SIZE + kCDETagName, name);
             return admin.AddCDEtags(CDE_SYNCHRONOUS, nullptr, r, projects, nullptr, nullptr);
         }},
    };
    const std::vector<std::pair<std::string, std::string>> names = {
        {"", "The name is empty"},
        {std::string("AB\0CD", 5), "The name AB holds a zero byte at byte 3"},
        {std::string(70, 'N'), "The name " + std::string(70, 'N') + " is 70 bytes long; a name holds at most 69"},
        {std::string(300, 'M'), "The name " + std::string(138, 'M') + "... is 300 bytes long; a name holds at most 69"},
    };
    for (const auto& [name, reason] : names)
        for (const auto& [way, add] : ways) {
            // A header's or a record's field holds 70 bytes.
            if (name.size() > 70 && (std::strstr(way, "header") || std::strstr(way, "record")))
                continue;
            EXPECT_EQ(CDE_BAD_NAME, add(name)) << way << " " << reason;
            EXPECT_EQ(0u, admin.LastErrorText().find(reason)) << way << ": " << admin.LastErrorText();
        }

    // Nothing of it was stored, not even the good record before the bad one.
    std::vector<CMXCNode> top;
    ASSERT_EQ(CDE_OK, admin.NodesWhere("Parent=" + std::to_string(admin.Root()), top));
    EXPECT_EQ((std::set<std::string>{"Line", "Q06", "PUMP"}), CDENamesOf(top));
    EXPECT_EQ(3u, top.size());
    std::vector<CMXCNode> tags;
    ASSERT_EQ(CDE_OK, admin.NodesWhere("Parent=" + std::to_string(link), tags));
    EXPECT_TRUE(tags.empty());
}

INSTANTIATE_TEST_SUITE_P(Stores, CDEStoreNamesTest, ::testing::Values("sqlite", "postgres"), TagServerName);

// Adds the global tag of the name on the controller 201 to the project.
tCDEErrCode cdeStoreNamesAdd(TagServerClient& client, int32_t project, const std::string& name)
{
    TagServerRecords record;
    record.Add(name.c_str(), 201, 30, "D", 1, "");
    const int32_t projects[] = {project, 0};
    return client.AddCDEtags(CDE_SYNCHRONOUS, nullptr, record.Done(), projects, nullptr, nullptr);
}

// The designer project Line on the controller 201 of the shared store,
// made by its owner; 0 when it could not be made.
int32_t cdeStoreNamesLine(const TagServerBackend& backend)
{
    TagServerClient owner;
    if (owner.Connect(backend, backend.first, CDE_PACKAGE_DATABASE, "host") != CDE_OK)
        return 0;
    return owner.MakeProject("Line", 201).first;
}

// On a shared store that an earlier version made, a designer whose account
// does not own the tables (designer2: the team's rights to read and write
// them, not to alter them) is let in and works on the store as it is; the
// owner's next login brings it up to date.
TEST(CDEOlderSharedStore, ADesignerWhoMayNotUpgradeItWorksOnItUntilTheOwnerDoes)
{
    const TagServerBackend backend = SharedTagServer();
    ASSERT_FALSE(backend.server.empty());
    int32_t project = 0;
    {
        TagServerClient owner;
        ASSERT_EQ(CDE_OK, owner.Connect(backend, backend.first, CDE_PACKAGE_DATABASE, "host"));
        project = owner.MakeProject("Line", 201).first;
        TagServerRecords record;
        record.Add("PUMP", 201, 30, "D", 100, "");
        const int32_t projects[] = {project, 0};
        ASSERT_EQ(CDE_OK, owner.AddCDEtags(CDE_SYNCHRONOUS, nullptr, record.Done(), projects, nullptr, nullptr));
    }
    ASSERT_EQ("", MakeTagStoreOlder(backend));
    auto add = [project](TagServerClient& client, const char* name) { return cdeStoreNamesAdd(client, project, name); };

    TagServerClient designer;
    ASSERT_EQ(CDE_OK, designer.Connect(backend, backend.second, CDE_PACKAGE_PROJECT, "Line"));
    ASSERT_FALSE(designer.StoreNotice().empty());
    EXPECT_NE(std::string::npos, designer.StoreNotice()[0].find("earlier version"));
    std::vector<std::pair<int32_t, int32_t>> twice;
    ASSERT_EQ(CDE_OK, designer.NamedTwice(twice));
    EXPECT_EQ(2u, twice.size());
    // Without the index, a name the store holds is still refused.
    EXPECT_EQ(CDE_TAG_EXISTS, add(designer, "PUMP"));
    EXPECT_EQ(CDE_OK, add(designer, "VALVE"));
    EXPECT_EQ(CDE_TAG_EXISTS, add(designer, "VALVE"));
    int32_t controller = 0;
    ASSERT_EQ(CDE_OK, CDEAddController(designer, "Q06", 220, &controller));
    EXPECT_EQ(CDE_TAG_EXISTS, CDEAddController(designer, "Q06", 221, &controller));

    // The owner's login upgrades it, keeping what it held twice. The
    // designer, still logged in, writes to the upgraded store from then on.
    TagServerClient owner;
    ASSERT_EQ(CDE_OK, owner.Connect(backend, backend.first, CDE_PACKAGE_DATABASE, "host"));
    EXPECT_TRUE(owner.StoreNotice().empty());
    std::vector<std::pair<int32_t, int32_t>> kept;
    ASSERT_EQ(CDE_OK, owner.NamedTwice(kept));
    EXPECT_EQ(twice, kept);
    EXPECT_EQ(CDE_OK, add(designer, "FAN"));
    EXPECT_TRUE(designer.StoreNotice().empty());
    for (const char* name : {"PUMP", "VALVE", "FAN"})
        EXPECT_EQ(CDE_TAG_EXISTS, add(owner, name)) << name;
    EXPECT_EQ(CDE_TAG_EXISTS, CDEAddController(owner, "Q06", 222, &controller));

    // A login to an up-to-date store takes no write lock: it gets in while
    // another connection keeps every writer out of the nodes and holds the
    // lock that a store is made or upgraded under.
    GetStoreTimings().busyTimeoutMs = 200;
    std::unique_ptr<StoreDb> holder = RawTagStore(backend, backend.first);
    ASSERT_TRUE(holder && holder->Begin() && holder->Exec("LOCK TABLE nodes IN EXCLUSIVE MODE") &&
                holder->Exec("SELECT pg_advisory_xact_lock(3294)"));
    TagServerClient late;
    EXPECT_EQ(CDE_OK, late.Connect(backend, backend.second, CDE_PACKAGE_PROJECT, "Line"));
    holder->Rollback();
    GetStoreTimings() = StoreTimings();
}

// The owner's login to an older shared store while a designer holds some
// of its nodes locked, or is in the middle of a write, lets the owner in
// without the upgrade, which would wait for that designer: the owner works
// on the store as it is, is told that the update waits, and a later login
// makes it.
TEST(CDEOlderSharedStore, TheOwnerLetInWhileADesignerHoldsItIsToldTheUpgradeWaits)
{
    const TagServerBackend backend = SharedTagServer();
    ASSERT_FALSE(backend.server.empty());
    GetStoreTimings().busyTimeoutMs = 300;
    const int32_t project = cdeStoreNamesLine(backend);
    ASSERT_NE(0, project);
    auto add = [project](TagServerClient& client, const std::string& name) {
        return cdeStoreNamesAdd(client, project, name);
    };
    const int32_t ids[] = {project, 0};
    std::unique_ptr<StoreDb> writer = RawTagStore(backend, backend.second);
    ASSERT_TRUE(writer);
    struct Case {
        const char* designer;
        std::function<bool(TagServerClient&)> hold, release;
    };
    const Case cases[] = {
        {"holds the project's node locked",
         [&](TagServerClient& d) { return d.LockNodes(CDE_SYNCHRONOUS, nullptr, ids, nullptr) == CDE_OK; },
         [&](TagServerClient& d) { return d.UnlockNodes(CDE_SYNCHRONOUS, nullptr, ids, nullptr) == CDE_OK; }},
        {"is writing",
         [&](TagServerClient&) {
             return writer->Begin() &&
                    writer->Exec("UPDATE nodes SET value80 = value80 WHERE id = ?1", {int64_t(project)}, nullptr);
         },
         [&](TagServerClient&) { return writer->Commit(); }},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.designer);
        ASSERT_EQ("", MakeTagStoreOlder(backend));
        TagServerClient designer;
        ASSERT_EQ(CDE_OK, designer.Connect(backend, backend.second, CDE_PACKAGE_PROJECT, "Line"));
        ASSERT_TRUE(c.hold(designer));
        TagServerClient owner;
        ASSERT_EQ(CDE_OK, owner.Connect(backend, backend.first, CDE_PACKAGE_DATABASE, "host")) << owner.LastErrorText();
        ASSERT_EQ(3u, owner.StoreNotice().size());
        EXPECT_NE(std::string::npos, owner.StoreNotice()[1].find("waits for a later login")) << owner.StoreNotice()[1];
        const std::string name = "VALVE" + std::to_string(++n);
        EXPECT_EQ(CDE_OK, add(owner, name));
        EXPECT_EQ(CDE_TAG_EXISTS, add(owner, name)) << "a name is still taken once";
        ASSERT_TRUE(c.release(designer));
        TagServerClient later;
        ASSERT_EQ(CDE_OK, later.Connect(backend, backend.first, CDE_PACKAGE_DATABASE, "host")) << later.LastErrorText();
        EXPECT_TRUE(later.StoreNotice().empty()) << "the later login made the update";
        EXPECT_EQ(CDE_TAG_EXISTS, add(owner, name));
        EXPECT_TRUE(owner.StoreNotice().empty()) << "the owner's next write met the updated store";
    }
    GetStoreTimings() = StoreTimings();
}

// A designer's add holds the name it takes only where the store lacks the
// names' unique index: another connection that holds the name keeps it
// waiting there, and lets it by where the index guards the names. The
// owner's next login makes the index again.
TEST(CDESharedStoreNameLock, ANameIsHeldOnlyWhereNoUniqueIndexGuardsIt)
{
    const TagServerBackend backend = SharedTagServer();
    ASSERT_FALSE(backend.server.empty());
    // A held name makes the waiting add give up at once.
    GetStoreTimings().busyTimeoutMs = 200;
    const int32_t project = cdeStoreNamesLine(backend);
    ASSERT_NE(0, project);
    auto add = [project](TagServerClient& client, const std::string& name) {
        return cdeStoreNamesAdd(client, project, name);
    };
    std::unique_ptr<StoreDb> holder = RawTagStore(backend, backend.first);
    ASSERT_TRUE(holder);
    auto addHeld = [&](TagServerClient& client, const std::string& name) {
        EXPECT_TRUE(holder->Begin() && holder->HoldName(CDE_CLASS_GLOBAL_TAG, 201, name));
        const tCDEErrCode code = add(client, name);
        holder->Rollback();
        return code;
    };

    struct Case {
        const char* store;
        std::vector<const char*> sql; // run by the owner before the designer logs in
        tCDEErrCode held;
    };
    const Case cases[] = {
        {"up to date", {}, CDE_OK},
        {"its index dropped", {"DROP INDEX nodes_names"}, CDE_NODES_LOCKED},
        {"an index of the name that is not unique",
         {"DROP INDEX nodes_names", "CREATE INDEX nodes_names ON nodes(keyclass, keyowner, keyname)"},
         CDE_NODES_LOCKED},
        {"made by an earlier version", {}, CDE_NODES_LOCKED},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.store);
        std::unique_ptr<StoreDb> owner = RawTagStore(backend, backend.first);
        for (const char* sql : c.sql)
            ASSERT_TRUE(owner->Exec(sql)) << sql << ": " << owner->ErrorText();
        if (std::string(c.store) == "made by an earlier version")
            ASSERT_EQ("", MakeTagStoreOlder(backend));
        // designer2 may change the nodes, not alter the tables: its login
        // neither tries an upgrade nor waits for one (another connection
        // holds the lock that a store is upgraded under, and every writer
        // out of the nodes).
        std::unique_ptr<StoreDb> upgrader = RawTagStore(backend, backend.first);
        ASSERT_TRUE(upgrader && upgrader->Begin() && upgrader->Exec("SELECT pg_advisory_xact_lock(3294)") &&
                    upgrader->Exec("LOCK TABLE nodes IN EXCLUSIVE MODE"));
        TagServerClient designer;
        ASSERT_EQ(CDE_OK, designer.Connect(backend, backend.second, CDE_PACKAGE_PROJECT, "Line"))
            << designer.LastErrorText();
        upgrader->Rollback();
        const std::string name = "TAG" + std::to_string(++n);
        EXPECT_EQ(c.held, addHeld(designer, name));
        if (c.held == CDE_OK)
            continue;
        // Let go, the name is taken once.
        EXPECT_EQ(CDE_OK, add(designer, name));
        EXPECT_EQ(CDE_TAG_EXISTS, add(designer, name));
        TagServerClient upgrading;
        ASSERT_EQ(CDE_OK, upgrading.Connect(backend, backend.first, CDE_PACKAGE_DATABASE, "host"));
        EXPECT_EQ(CDE_OK, addHeld(designer, name + "B")) << "the owner's login made the index";
        EXPECT_EQ(CDE_TAG_EXISTS, add(designer, name));
    }
    GetStoreTimings() = StoreTimings();
}

TEST(CDELocalStoreWait, AWaitThatRunsOutIsBusyNotAFailedConnect)
{
    ScratchFolder scratch("cdebusy");
    const TagServerBackend backend = LocalTagServer(scratch.Path("data"));
    GetStoreTimings().busyTimeoutMs = 200;
    TagServerClient admin;
    ASSERT_EQ(CDE_OK, admin.Connect(backend, backend.first, CDE_PACKAGE_DATABASE, "host"));
    const int32_t project = admin.MakeProject("Line", 201).first;
    // A lock held on a node holds the local file.
    const int32_t ids[] = {project, 0};
    ASSERT_EQ(CDE_OK, admin.LockNodes(CDE_SYNCHRONOUS, nullptr, ids, nullptr));
    TagServerClient designer;
    EXPECT_EQ(CDE_NODES_LOCKED, designer.Connect(backend, backend.second, CDE_PACKAGE_PROJECT, "Line"));
    ASSERT_EQ(CDE_OK, admin.UnlockNodes(CDE_SYNCHRONOUS, nullptr, ids, nullptr));
    designer.CloseConnection(CDE_SYNCHRONOUS, nullptr);
    EXPECT_EQ(CDE_OK, designer.Connect(backend, backend.second, CDE_PACKAGE_PROJECT, "Line"));
    GetStoreTimings() = StoreTimings();
}

TEST(CDELocalStoreFolder, ItIsTheAccountsOrNoneNeverTheSharedTemporaryFolder)
{
    const std::string data = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
    const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
    unsetenv("XDG_DATA_HOME");
    unsetenv("HOME");
    std::string error;
    const std::string folder = StoreDataFolder(&error);
    const passwd* account = getpwuid(getuid());
    if (account && account->pw_dir && account->pw_dir[0] == '/') {
        EXPECT_EQ(std::string(account->pw_dir) + "/.local/share/pnf/tags", folder);
    } else {
        EXPECT_EQ("", folder);
        EXPECT_NE("", error);
    }
    EXPECT_NE(0u, folder.rfind("/tmp/", 0)) << folder;
    if (!data.empty())
        setenv("XDG_DATA_HOME", data.c_str(), 1);
    if (!home.empty())
        setenv("HOME", home.c_str(), 1);
}

TEST(CDELocalStoreFolder, ASymbolicLinkInTheStoresPlaceIsNotFollowed)
{
    ScratchFolder scratch("cdelink");
    const TagServerBackend backend = LocalTagServer(scratch.Path("data"));
    const std::string folder = scratch.Path("data") + "/pnf/tags";
    std::filesystem::create_directories(folder);
    const std::string target = scratch.Path("elsewhere");
    std::ofstream(target) << "not a store";
    for (const char* planted : {"/tags.sqlite", "/tags.sqlite-turn"}) {
        std::filesystem::remove(folder + "/tags.sqlite");
        std::filesystem::remove(folder + "/tags.sqlite-turn");
        std::filesystem::create_symlink(target, folder + planted);
        TagServerClient client;
        EXPECT_EQ(CDE_FAILURE, client.Connect(backend, backend.first, CDE_PACKAGE_DATABASE, "host")) << planted;
        char text[CDE_ERROR_TEXT_SIZE] = {};
        client.GetLastErrorText(text, sizeof text, 1);
        EXPECT_NE(nullptr, std::strstr(text, "symbolic link")) << text;
        std::ifstream in(target);
        EXPECT_EQ("not a store", std::string(std::istreambuf_iterator<char>(in), {}));
    }
}

} // namespace
