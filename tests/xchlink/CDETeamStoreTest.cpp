// A team's accounts on one server store: an account that may not change
// the store is told at its login what lets it in, and then works on it;
// designers of two accounts adding the same names keep each once, on an
// up-to-date store, on an older one and on one that lost its names' index
// while its owner upgrades it.
#include "xchlink/CDEInterface.h"

#include "tests/xchlink/DesignerProcess.h"
#include "tests/xchlink/TagServer.h"
#include "xchlink/CDEBytes.h"
#include "xchlink/TagStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

namespace {

// A team whose accounts share nothing on the server: the maker of the
// store (who may make roles, or not) and another account.
class CDETeamStoreTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        team = TeamTagServer(std::string(GetParam()) == "group_role");
        ASSERT_FALSE(team.server.empty());
        letIn = "pnf-tagstore --server " + team.server + " --database " + team.database + " --user " + team.first.user +
                " --password-stdin add-designer " + team.second.user;
    }

    TagServerBackend team;
    // What the other account is told to have its owner run.
    std::string letIn;
};

TEST_P(CDETeamStoreTest, AnotherAccountIsToldAtItsLoginWhatLetsItInAndThenChangesTags)
{
    // First on the fresh database, where it may make nothing.
    TagServerClient other;
    EXPECT_EQ(CDE_NO_STORE_RIGHTS, other.Connect(team, team.second, CDE_PACKAGE_DATABASE, "host"));
    EXPECT_EQ((std::vector<std::string>{
                  "The tag store " + team.database + " on " + team.server + " is not made yet, and the account " +
                      team.second.user + " may not make it.",
                  "The database's owner, " + team.first.user + ", makes it and adds the account with:", letIn}),
              other.StoreNotice());

    TagServerClient maker;
    ASSERT_EQ(CDE_OK, maker.Connect(team, team.first, CDE_PACKAGE_DATABASE, "host"));
    const auto [project, link] = maker.MakeProject("Line", 201);
    // The store is there; the account may read it, not change it: refused
    // at the login, not at each change.
    EXPECT_EQ(CDE_NO_STORE_RIGHTS, other.Connect(team, team.second, CDE_PACKAGE_PROJECT, "Line"));
    char text[CDE_ERROR_TEXT_SIZE] = {};
    other.GetLastErrorText(text, sizeof text, 1);
    EXPECT_EQ("The account " + team.second.user + " may not change the tag store; its owner " + team.first.user +
                  " adds it with pnf-tagstore add-designer",
              std::string(text));
    ASSERT_EQ(3u, other.StoreNotice().size());
    EXPECT_EQ("The store's owner, " + team.first.user + ", adds the account to its designers with:",
              other.StoreNotice()[1]);
    EXPECT_EQ(letIn, other.StoreNotice()[2]);

    // The command it was told lets it in.
    const auto [added, status] = RunTagStoreTool(team, team.first, "add-designer " + team.second.user);
    ASSERT_EQ(0, status) << added;
    ASSERT_EQ(CDE_OK, other.Connect(team, team.second, CDE_PACKAGE_PROJECT, "Line"));
    EXPECT_TRUE(other.StoreNotice().empty());
    TagServerRecords record;
    record.Add("PUMP", 201, 30, "D", 100, "");
    const int32_t projects[] = {project, 0};
    ASSERT_EQ(CDE_OK, other.AddCDEtags(CDE_SYNCHRONOUS, nullptr, record.Done(), projects, nullptr, nullptr));
    std::vector<CMXCNode> globals;
    ASSERT_EQ(CDE_OK, other.NodesWhere("CLASSID = 1000", globals));
    ASSERT_EQ(1u, globals.size());
    const int32_t ids[] = {globals[0].GetID(), 0};
    ASSERT_EQ(CDE_OK, other.LockNodes(CDE_SYNCHRONOUS, nullptr, ids, nullptr));
    std::vector<unsigned char> block(4 + globals[0].GetData().size());
    CDEWriteInt32(block.data(), int32_t(globals[0].GetData().size()));
    std::memcpy(block.data() + 4, globals[0].GetData().data(), globals[0].GetData().size());
    CDEWriteText(block.data() + 4, kCDEGlobalTagDescription, 20, "changed");
    EXPECT_EQ(CDE_OK, other.ModifyNodes(CDE_SYNCHRONOUS, nullptr, globals[0].m_header, block.data(), nullptr));
    EXPECT_EQ(CDE_OK, other.UnlockNodes(CDE_SYNCHRONOUS, nullptr, ids, nullptr));
    EXPECT_EQ(CDE_OK, other.DeleteCDEtag(CDE_SYNCHRONOUS, nullptr, "PUMP", 0, 201, projects, 1000));
    std::vector<CMXCNode> tags;
    ASSERT_EQ(CDE_OK, maker.NodesWhere("Parent=" + std::to_string(link), tags));
    ASSERT_EQ(1u, tags.size());
    EXPECT_TRUE(tags[0].IsDeleted());

    // Only the owner of the tables lets an account in: a designer's grant
    // gives nothing, and says so.
    const TagServerAccount third = NewTagServerAccount("third");
    const auto [refusal, refused] = RunTagStoreTool(team, team.second, "add-designer " + third.user);
    EXPECT_EQ(1, refused);
    EXPECT_NE(std::string::npos, refusal.find("code 1020: Only the owner of the tag store's tables (" +
                                              team.first.user + ") may add a designer"))
        << refusal;
    TagServerClient outsider;
    EXPECT_EQ(CDE_NO_STORE_RIGHTS, outsider.Connect(team, third, CDE_PACKAGE_PROJECT, "Line"));
}

INSTANTIATE_TEST_SUITE_P(Makers, CDETeamStoreTest, ::testing::Values("group_role", "own_rights"), TagServerName);

// Two processes of each account add the same names at once, on an
// up-to-date store and on an older one (no names' index) that the owner's
// logins bring up to date meanwhile; and two processes of the other
// account, which may not upgrade it, alone on an older store.
class CDETeamStoreNamesTest : public ::testing::TestWithParam<const char*> {
protected:
    void TearDown() override { GetStoreTimings() = StoreTimings(); }
};

TEST_P(CDETeamStoreNamesTest, DesignersOfTwoAccountsAddingTheSameNamesKeepEachOnce)
{
    constexpr int kNames = 200;
    const std::string store = GetParam();
    // A designer waits for the others' commits of a name (and of the
    // store's counter); the time-out only ends a wait that would never end.
    GetStoreTimings().busyTimeoutMs = int(std::chrono::milliseconds(kTagServerPatience).count());
    const TagServerBackend backend = TeamTagServer(true);
    ASSERT_FALSE(backend.server.empty());
    const bool ownerJoins = store != "older_owner_away";
    std::vector<std::unique_ptr<CDEOtherProcess>> processes;
    for (int i = 0; i < (ownerJoins ? 4 : 2); ++i) {
        const TagServerAccount account = ownerJoins && i % 2 == 1 ? backend.first : backend.second;
        processes.push_back(std::make_unique<CDEOtherProcess>(
            [&backend, account](std::vector<int32_t>& answers) { CDEAddNames(backend, account, kNames, answers); }));
    }
    int32_t link = 0;
    {
        TagServerClient maker;
        ASSERT_EQ(CDE_OK, maker.Connect(backend, backend.first, CDE_PACKAGE_DATABASE, "host"));
        link = maker.MakeProject("Line", 201).second;
    }
    const auto [added, status] = RunTagStoreTool(backend, backend.first, "add-designer " + backend.second.user);
    ASSERT_EQ(0, status) << added;
    if (store != "up_to_date")
        ASSERT_EQ("", MakeTagStoreOlder(backend));
    for (auto& process : processes)
        process->Start();
    std::vector<std::vector<int32_t>> answers;
    for (auto& process : processes) {
        answers.push_back(process->Answers());
        ASSERT_EQ(size_t(kNames), answers.back().size()) << (answers.back().empty() ? 0 : answers.back()[0]);
    }
    // Each name is added by one; the others hear that it exists.
    std::multiset<int32_t> expected{CDE_OK};
    for (size_t i = 1; i < answers.size(); ++i)
        expected.insert(CDE_TAG_EXISTS);
    for (size_t i = 0; i < size_t(kNames); ++i) {
        std::multiset<int32_t> got;
        for (const std::vector<int32_t>& one : answers)
            got.insert(one[i]);
        EXPECT_EQ(expected, got) << "TAG" << i;
    }
    // Read by the other account, which leaves an older store as it is.
    TagServerClient reader;
    ASSERT_EQ(CDE_OK, reader.Connect(backend, backend.second, CDE_PACKAGE_DATABASE, "host"));
    std::vector<CMXCNode> globals;
    ASSERT_EQ(CDE_OK, reader.NodesWhere("CLASSID = 1000", globals));
    EXPECT_EQ(size_t(kNames), globals.size());
    EXPECT_EQ(size_t(kNames), CDENamesOf(globals).size());
    std::vector<CMXCNode> tags;
    ASSERT_EQ(CDE_OK, reader.NodesWhere("Parent=" + std::to_string(link), tags));
    EXPECT_EQ(size_t(kNames), tags.size());
    EXPECT_EQ(size_t(kNames), CDENamesOf(tags).size());
    std::vector<std::pair<int32_t, int32_t>> twice;
    ASSERT_EQ(CDE_OK, reader.NamedTwice(twice));
    EXPECT_TRUE(twice.empty());
}

INSTANTIATE_TEST_SUITE_P(Stores, CDETeamStoreNamesTest,
                         ::testing::Values("up_to_date", "older_owner_joins", "older_owner_away"), TagServerName);

// The number of the store's connections that wait for a lock (of the kind,
// or of any kind).
int64_t CDEWaitingForLocks(StoreDb& db, const char* kind = nullptr)
{
    std::vector<StoreRow> rows;
    const bool read = db.Exec("SELECT COUNT(*) FROM pg_locks WHERE NOT granted AND database = (SELECT oid FROM "
                              "pg_database WHERE datname = current_database()) AND locktype = COALESCE(?1, locktype)",
                              {kind ? StoreValue(std::string_view(kind)) : StoreValue()}, &rows);
    EXPECT_TRUE(read) << db.ErrorText();
    return read && !rows.empty() ? rows[0][0].number : -1;
}

// A store that lost only its names' index (it keeps their columns) and held
// a name twice meanwhile. Designers of two accounts, which may not upgrade
// it, add the same names while its owner logs in and upgrades it. Another
// connection holds one of the names until both designers' writes wait for
// it and the owner's login has either ended or waits too: writes that
// found the store older are under way when the upgrade starts, however
// the rest of the adds and the upgrade interleave.
TEST(CDETeamStoreUpgrade, AStoreThatLostItsIndexKeepsEachNameOnceThroughItsUpgrade)
{
    constexpr int kNames = 200;
    const std::string held(FormatString("TAG%03d", kNames / 2));
    // The time-out only ends a wait that would never end.
    GetStoreTimings().busyTimeoutMs = int(std::chrono::milliseconds(kTagServerPatience).count());
    const TagServerBackend backend = TeamTagServer(true);
    ASSERT_FALSE(backend.server.empty());
    const std::vector<TagServerAccount> accounts{backend.second, NewTagServerAccount("third")};
    std::vector<std::unique_ptr<CDEOtherProcess>> designers;
    for (const TagServerAccount& account : accounts)
        designers.push_back(std::make_unique<CDEOtherProcess>(
            [&backend, account](std::vector<int32_t>& answers) { CDEAddNames(backend, account, kNames, answers); }));
    int32_t project = 0;
    int32_t link = 0;
    auto add = [&project](TagServerClient& client, const std::string& name) {
        TagServerRecords record;
        record.Add(name.c_str(), 201, 30, "D", 100, "");
        const int32_t projects[] = {project, 0};
        return client.AddCDEtags(CDE_SYNCHRONOUS, nullptr, record.Done(), projects, nullptr, nullptr);
    };
    {
        TagServerClient maker;
        ASSERT_EQ(CDE_OK, maker.Connect(backend, backend.first, CDE_PACKAGE_DATABASE, "host"));
        std::tie(project, link) = maker.MakeProject("Line", 201);
        ASSERT_EQ(CDE_OK, add(maker, "PUMP"));
    }
    for (const TagServerAccount& account : accounts) {
        const auto [added, status] = RunTagStoreTool(backend, backend.first, "add-designer " + account.user);
        ASSERT_EQ(0, status) << added;
    }
    std::unique_ptr<StoreDb> owner = RawTagStore(backend, backend.first);
    ASSERT_TRUE(owner);
    ASSERT_TRUE(owner->Exec("DROP INDEX nodes_names")) << owner->ErrorText();
    ASSERT_TRUE(owner->Exec("INSERT INTO nodes(parent, name, level, classid, value80, value84, deleted, data, project, "
                            "keyclass, keyowner, keyname) SELECT parent, name, level, classid, value80, value84, "
                            "deleted, data, project, keyclass, keyowner, keyname FROM nodes "
                            "WHERE classid = 1000 OR classid = 50055"))
        << owner->ErrorText();

    std::unique_ptr<StoreDb> holder = RawTagStore(backend, backend.first);
    ASSERT_TRUE(holder && holder->Begin() && holder->HoldName(CDE_CLASS_GLOBAL_TAG, 201, held));
    for (auto& designer : designers)
        designer->Start();
    EXPECT_TRUE(TagServerEventually([&] { return CDEWaitingForLocks(*owner, "advisory") == 2; }))
        << "the designers did not both reach " << held;
    TagServerClient upgrading;
    std::atomic<tCDEErrCode> login{-1};
    std::thread logsIn([&] { login = upgrading.Connect(backend, backend.first, CDE_PACKAGE_DATABASE, "host"); });
    EXPECT_TRUE(TagServerEventually([&] { return login != -1 || CDEWaitingForLocks(*owner) > 2; }));
    holder->Rollback();
    logsIn.join();
    ASSERT_EQ(CDE_OK, login.load()) << upgrading.LastErrorText();
    ASSERT_TRUE(upgrading.StoreNotice().empty());

    // Each name is added by one designer; the other hears that it exists.
    std::vector<std::vector<int32_t>> answers;
    for (auto& designer : designers) {
        answers.push_back(designer->Answers());
        ASSERT_EQ(size_t(kNames), answers.back().size()) << (answers.back().empty() ? 0 : answers.back()[0]);
    }
    for (size_t i = 0; i < size_t(kNames); ++i)
        EXPECT_EQ((std::multiset<int32_t>{CDE_OK, CDE_TAG_EXISTS}),
                  (std::multiset<int32_t>{answers[0][i], answers[1][i]}))
            << "TAG" << i;
    // Each stored once, but PUMP, which the store held twice before and
    // lists as such.
    std::vector<CMXCNode> globals;
    ASSERT_EQ(CDE_OK, upgrading.NodesWhere("CLASSID = 1000", globals));
    EXPECT_EQ(size_t(kNames) + 2, globals.size());
    EXPECT_EQ(size_t(kNames) + 1, CDENamesOf(globals).size());
    std::vector<CMXCNode> tags;
    ASSERT_EQ(CDE_OK, upgrading.NodesWhere("Parent=" + std::to_string(link), tags));
    EXPECT_EQ(size_t(kNames) + 2, tags.size());
    EXPECT_EQ(size_t(kNames) + 1, CDENamesOf(tags).size());
    std::vector<std::pair<int32_t, int32_t>> expected;
    for (const std::vector<CMXCNode>* nodes : {&globals, &tags}) {
        std::vector<int32_t> pumps;
        for (const CMXCNode& node : *nodes)
            if (std::string(node.GetName()) == "PUMP")
                pumps.push_back(node.GetID());
        ASSERT_EQ(2u, pumps.size());
        std::sort(pumps.begin(), pumps.end());
        expected.emplace_back(pumps[1], pumps[0]);
    }
    std::sort(expected.begin(), expected.end());
    std::vector<std::pair<int32_t, int32_t>> twice;
    ASSERT_EQ(CDE_OK, upgrading.NamedTwice(twice));
    EXPECT_EQ(expected, twice);
    // Every other named node holds its name: a later add of any is refused.
    std::vector<StoreRow> keyless;
    ASSERT_TRUE(owner->Exec("SELECT id FROM nodes WHERE (classid = 1000 OR classid = 50055 OR (classid >= 200 AND "
                            "classid <= 449)) AND keyname IS NULL AND id NOT IN (SELECT node FROM duplicates)",
                            {}, &keyless));
    EXPECT_EQ(0u, keyless.size());
    for (int i = 0; i < kNames; ++i)
        EXPECT_EQ(CDE_TAG_EXISTS, add(upgrading, std::string(FormatString("TAG%03d", i)))) << i;
    GetStoreTimings() = StoreTimings();
}

} // namespace
