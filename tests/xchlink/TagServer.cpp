/*
 * Provides the stores the tests run on and the means to reach them. A test takes a backend, either
 * the local SQLite one or a new database on the PostgreSQL server that TagServerProcess keeps, and
 * hands it with one of its accounts to a client, the command-line tool or a raw connection.
 * Administrative SQL goes through TagServerProcess::Admin, which returns an empty text on success.
 * A failure while a backend is made is recorded without stopping the test, so the caller may get
 * an empty backend. Static counters keep the names of databases and accounts distinct within a
 * run.
 */
#include "tests/xchlink/TagServer.h"

#include "xchlink/CDEAdmin.h"
#include "xchlink/CDEBytes.h"
#include "xchlink/TagStore.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <sys/wait.h>
#include <thread>

bool TagServerEventually(const std::function<bool()>& condition)
{
    // The steady clock is not moved by changes of the system time.
    const auto end = std::chrono::steady_clock::now() + kTagServerPatience;
    // The condition is looked at before the time, so it is tried at least once, and one that comes
    // true during the last sleep still counts.
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// GoogleTest allows only letters, digits and underscores in these names, so the parameters have to
// be plain words.
std::string TagServerName(const ::testing::TestParamInfo<const char*>& store) { return store.param; }

TagServerBackend LocalTagServer(const std::string& dataFolder)
{
    // Replaces any earlier value for the whole process, and programs started later, such as the
    // tag store tool, inherit it. It stays set after the test.
    setenv("XDG_DATA_HOME", dataFolder.c_str(), 1);
    return {"sqlite", "127.0.0.1:3294", "tags", {"designer1", ""}, {"designer2", ""}};
}

namespace {

// A fresh database of the owner's on the test program's server: its name,
// or empty (the test failed).
std::string TagServerDatabase(const std::string& owner)
{
    static int databases = 0;
    TagServerProcess& server = TagServerProcess::Get();
    if (!server.Error().empty()) {
        ADD_FAILURE() << "No PostgreSQL server for the tag store tests: " << server.Error();
        return {};
    }
    // The databases of the tests that ran before this one go: a program
    // that runs its tests over and over would fill the disk with them.
    struct Made {
        std::string database;
        // A repeated run uses the same TestInfo object again, so only the start time tells one run
        // of a test from the next.
        const ::testing::TestInfo* test;
        ::testing::TimeInMillis started;
    };
    static std::vector<Made> made;
    // Null when no test is running; the start time is then taken as 0.
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const ::testing::TimeInMillis started = test ? test->result()->start_timestamp() : 0;
    // Databases made earlier by the same run of the same test are kept, because a test may use
    // several at once.
    std::erase_if(made, [&](const Made& earlier) {
        if (earlier.test == test && earlier.started == started)
            return false;
        // FORCE ends sessions that are still connected, which would otherwise make the server
        // refuse the drop.
        server.Admin("postgres", "DROP DATABASE IF EXISTS " + earlier.database + " WITH (FORCE)");
        return true;
    });
    const std::string database = "tags" + std::to_string(++databases);
    // Listed before it is created; should the creation fail, the later DROP with IF EXISTS does no
    // harm.
    made.push_back({database, test, started});
    // Sent as a statement of its own, since PostgreSQL does not run CREATE DATABASE inside a
    // transaction.
    const std::string error = server.Admin("postgres", "CREATE DATABASE " + database + " OWNER " + owner);
    if (!error.empty()) {
        ADD_FAILURE() << "Cannot make the test database: " << error;
        return {};
    }
    return database;
}

} // namespace

TagServerBackend SharedTagServer()
{
    // Both designers are members of tagteam, so either of them has the owner's rights in the
    // database.
    const std::string database = TagServerDatabase("tagteam");
    if (database.empty())
        return {};
    // Default privileges belong to one database and affect only objects made later, so they are
    // set here, in the new database, before a client creates its tables.
    TagServerProcess& server = TagServerProcess::Get();
    // What one designer makes, the other may use.
    const std::string error =
        server.Admin(database, "ALTER DEFAULT PRIVILEGES FOR ROLE designer1, designer2 GRANT ALL ON "
                               "TABLES TO tagteam; ALTER DEFAULT PRIVILEGES FOR ROLE designer1, designer2 "
                               "GRANT ALL ON SEQUENCES TO tagteam");
    if (!error.empty())
        ADD_FAILURE() << "Cannot make the test database: " << error;
    // The names and passwords must match the roles that the TagServerProcess constructor creates.
    return {"postgres",
            "127.0.0.1:" + std::to_string(server.Port()),
            database,
            {"designer1", "first-secret"},
            {"designer2", "second-secret"}};
}

TagServerAccount NewTagServerAccount(const std::string& prefix)
{
    // Accounts belong to the whole server and are not dropped between tests, so the count goes on
    // through the program. The first call with "maker" gives maker1 with the password
    // maker1-secret.
    static int accounts = 0;
    const std::string user = prefix + std::to_string(++accounts);
    // The name stands unquoted in the SQL and the server folds it to lower case; a prefix with
    // capitals would create a role under another name than the one returned.
    const std::string error =
        TagServerProcess::Get().Admin("postgres", "CREATE ROLE " + user + " LOGIN PASSWORD '" + user + "-secret'");
    if (!error.empty())
        ADD_FAILURE() << "Cannot make the account " << user << ": " << error;
    return {user, user + "-secret"};
}

TagServerBackend TeamTagServer(bool makesRoles)
{
    // Looked at first, so that a missing server is reported once and not again for each account.
    if (!TagServerProcess::Get().Error().empty()) {
        ADD_FAILURE() << "No PostgreSQL server for the tag store tests: " << TagServerProcess::Get().Error();
        return {};
    }
    // The accounts come before the database, because its owner must already exist.
    const TagServerAccount maker = NewTagServerAccount("maker");
    const TagServerAccount other = NewTagServerAccount("other");
    if (makesRoles) {
        const std::string error = TagServerProcess::Get().Admin("postgres", "ALTER ROLE " + maker.user + " CREATEROLE");
        if (!error.empty())
            ADD_FAILURE() << error;
    }
    const std::string database = TagServerDatabase(maker.user);
    if (database.empty())
        return {};
    return {"postgres", "127.0.0.1:" + std::to_string(TagServerProcess::Get().Port()), database, maker, other};
}

std::pair<std::string, int> RunTagStoreTool(const TagServerBackend& backend, const TagServerAccount& account,
                                            const std::string& arguments)
{
    return RunTagStoreCommand("--server " + backend.server + " --database " + backend.database + " --user " +
                                  account.user + " --password-stdin " + arguments,
                              account.password);
}

std::pair<std::string, int> RunTagStoreCommand(const std::string& arguments, const std::string& input)
{
    // The shell reads this line: the input may not hold a single quote, and the arguments are
    // split at blanks. echo ends the input with a newline, and 2>&1 puts the tool's error output
    // into the returned text.
    const std::string command = "echo '" + input + "' | " + std::string(PNF_TAGSTORE_TOOL) + " " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    std::string out;
    char buffer[256];
    // Lines longer than the buffer arrive in pieces and are joined again in out.
    while (pipe && fgets(buffer, sizeof buffer, pipe))
        out += buffer;
    // A pipeline ends with the status of its last command, which is the tool and not echo.
    const int status = pipe ? pclose(pipe) : -1;
    // The status is -1 when the pipe could not be opened or the shell did not exit normally.
    return {out, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

void DropTagServerConnections(const std::string& user)
{
    // Reaches the user's sessions in every database of the server. The call only signals them, so
    // a session may still be closing when this returns.
    const std::string error = TagServerProcess::Get().Admin(
        "postgres", "SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE usename = '" + user + "'");
    ASSERT_EQ("", error);
}

std::unique_ptr<StoreDb> RawTagStore(const TagServerBackend& backend, const TagServerAccount& account)
{
    // The parsed address decides which store is opened; the account is used only for PostgreSQL.
    const StoreAddress address = ParseStoreAddress(backend.server, backend.database, CDE_DEFAULT_PORT);
    std::string error;
    StoreFailure failure;
    std::unique_ptr<StoreDb> db = address.local
                                      ? OpenSqliteStore(address, &error)
                                      : OpenPostgresStore(address, account.user, account.password, &failure, &error);
    // The caller still gets the null pointer after this failure and has to check it.
    EXPECT_TRUE(db) << error;
    return db;
}

std::string MakeTagStoreOlder(const TagServerBackend& backend)
{
    std::unique_ptr<StoreDb> db = RawTagStore(backend, backend.first);
    if (!db)
        return "no connection";
    // The order counts: SQLite refuses to drop a column that an index uses, so the index goes
    // first. The INSERT names no id, so the copies get ids of their own. The first statement that
    // fails ends the work, and those before it stay done.
    for (const char* sql : {"DROP INDEX nodes_names", "DROP TABLE duplicates", "ALTER TABLE nodes DROP COLUMN keyclass",
                            "ALTER TABLE nodes DROP COLUMN keyowner", "ALTER TABLE nodes DROP COLUMN keyname",
                            "INSERT INTO nodes(parent, name, level, classid, value80, value84, deleted, data, project) "
                            "SELECT parent, name, level, classid, value80, value84, deleted, data, project FROM nodes "
                            "WHERE classid = 1000 OR classid = 50055 ORDER BY id"})
        if (!db->Exec(sql))
            return std::string(sql) + ": " + db->ErrorText();
    return std::string();
}

// ===== TagServerRecords

void TagServerRecords::Add(const char* name, int32_t controller, int16_t type, const char* device, int32_t address,
                           const char* description)
{
    const size_t at = bytes.size();
    // Growing the vector fills the new record with zeros and may move the buffer, so the pointer
    // is taken afterwards and fields not written below stay 0.
    bytes.resize(at + CDE_TAG_RECORD_SIZE);
    unsigned char* r = bytes.data() + at;
    CDEWriteText(r, kCDETagName, 70, name);
    CDEWriteInt32(r + kCDETagControllerId, controller);
    CDEWriteInt16(r + kCDETagTypeCode, type);
    CDEWriteText(r, kCDETagDevice, 8, device);
    CDEWriteInt32(r + kCDETagAddress, address);
    CDEWriteInt16(r + kCDETagBit, -1);
    CDEWriteInt16(r + kCDETagOne, 1);
    CDEWriteText(r, kCDETagDescription, 268, description);
}

unsigned char* TagServerRecords::Done()
{
    // The added zero record is the end mark. The pointer holds until the vector grows again, and
    // records added after this call would lie behind the mark.
    bytes.resize(bytes.size() + CDE_TAG_RECORD_SIZE);
    return bytes.data();
}

// ===== TagServerClient

int TagServerClient::OnChangeNotify(const tCDEChange* changes)
{
    // Notices may arrive on another thread than the one that waits for them or reads them, so the
    // list is touched only under this lock.
    std::lock_guard<std::mutex> lock(m_mutex);
    // The array has no count; an entry of type 0 ends it.
    for (; changes->nType != 0; ++changes)
        m_notices.emplace_back(changes->nType, changes->lNodeId);
    m_changed.notify_all();
    return 0;
}

tCDEErrCode TagServerClient::Connect(const TagServerBackend& backend, const TagServerAccount& account, int package,
                                     const std::string& project)
{
    // Set before opening, as OpenConnection is given the server, package and project but not the
    // database.
    SetDatabaseName(backend.database.c_str());
    tCDEErrCode result =
        OpenConnection(CDE_SYNCHRONOUS, nullptr, backend.server.c_str(), package, project.c_str(), CDE_PROTOCOL);
    // No login is tried on a connection that failed to open, and the caller gets the code of the
    // step that failed.
    if (result == CDE_OK)
        result = Login(CDE_SYNCHRONOUS, nullptr, account.user.c_str(), account.password.c_str());
    return result;
}

bool TagServerClient::WaitForNotice(int type, int32_t node)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // The list is searched before waiting, so a notice that came earlier counts at once. Notices
    // are not removed, so a second one of the same type and node cannot be told from the first.
    return m_changed.wait_for(lock, kTagServerPatience, [&] {
        return std::find(m_notices.begin(), m_notices.end(), std::make_pair(type, node)) != m_notices.end();
    });
}

std::vector<std::pair<int, int32_t>> TagServerClient::Notices()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Returns a copy made under the lock, so the caller can go through it while more notices come
    // in.
    return m_notices;
}

tCDEErrCode TagServerClient::Nodes(const std::function<tCDEErrCode(int, tBufferFetch*, tBufferFetch*)>& call,
                                   std::vector<CMXCNode>& nodes)
{
    return CDEReadNodes(call, nodes);
}

tCDEErrCode TagServerClient::NodesWhere(const std::string& condition, std::vector<CMXCNode>& nodes)
{
    return CDENodesWhere(*this, condition, nodes);
}

int32_t TagServerClient::Root()
{
    const int32_t root = CDERootNode(*this);
    EXPECT_NE(0, root) << "no root node";
    return root;
}

int32_t TagServerClient::Add(long parent, const std::string& name, int level, int32_t classId, const std::string& data,
                             tCDEErrCode* result)
{
    int32_t id = 0;
    const tCDEErrCode code = CDEAddNode(*this, parent, name, level, classId, data, &id);
    if (result)
        *result = code;
    return id;
}

std::pair<int32_t, int32_t> TagServerClient::MakeProject(const std::string& name, int32_t controllerId)
{
    int32_t project = 0;
    int32_t link = 0;
    EXPECT_EQ(CDE_OK, CDEAddProject(*this, name, "", controllerId, &project, &link));
    return {project, link};
}
