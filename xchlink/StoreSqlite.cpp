// The local tag store: one SQLite file per database name in the user's data
// folder, readable by the user alone. The file's write lock stands for the
// node locks (a designer works alone on it).

#include "xchlink/TagStore.h"

#include <sqlite3.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

class SqliteStoreDb : public StoreDb {
public:
    explicit SqliteStoreDb(sqlite3* db) : m_db(db) { sqlite3_busy_timeout(db, GetStoreTimings().busyTimeoutMs); }
    ~SqliteStoreDb() override { sqlite3_close_v2(m_db); }
    SqliteStoreDb(const SqliteStoreDb&) = delete;
    SqliteStoreDb& operator=(const SqliteStoreDb&) = delete;

    bool Exec(std::string_view sql, const std::vector<StoreValue>& params, std::vector<StoreRow>* rows) override
    {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(m_db, sql.data(), int(sql.size()), &stmt, nullptr) != SQLITE_OK)
            return Failed(sqlite3_errcode(m_db));
        for (size_t i = 0; i < params.size(); ++i) {
            const StoreValue& p = params[i];
            const int at = int(i + 1);
            if (p.isNull)
                sqlite3_bind_null(stmt, at);
            else if (p.isBytes)
                sqlite3_bind_blob(stmt, at, p.bytes.data(), int(p.bytes.size()), SQLITE_TRANSIENT);
            else
                sqlite3_bind_int64(stmt, at, p.number);
        }
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            if (!rows)
                continue;
            StoreRow row;
            for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
                switch (sqlite3_column_type(stmt, c)) {
                case SQLITE_NULL:
                    row.emplace_back();
                    break;
                case SQLITE_INTEGER:
                    row.emplace_back(int64_t(sqlite3_column_int64(stmt, c)));
                    break;
                default: {
                    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(stmt, c));
                    row.emplace_back(std::string_view(bytes ? bytes : "", size_t(sqlite3_column_bytes(stmt, c))));
                }
                }
            }
            rows->push_back(std::move(row));
        }
        sqlite3_finalize(stmt);
        if (rc != SQLITE_DONE)
            return Failed(rc);
        Succeed();
        return true;
    }

    bool Begin() override { return Exec("BEGIN IMMEDIATE", {}, nullptr); }

    bool TakeRows(const std::vector<int32_t>& ids) override
    {
        // The write lock of BEGIN IMMEDIATE already holds every node; the
        // nodes must exist.
        for (int32_t id : ids) {
            std::vector<StoreRow> rows;
            if (!Exec("SELECT id FROM nodes WHERE id = ?1", {id}, &rows))
                return false;
            if (rows.empty()) {
                Fail(StoreFailure::Other, "Node not found");
                return false;
            }
        }
        return true;
    }

    bool Announce() override { return true; }

    bool WaitForChange(int timeoutMs) override
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(timeoutMs));
        std::vector<StoreRow> rows;
        if (!Exec("PRAGMA data_version", {}, &rows) || rows.empty())
            return false;
        const int64_t version = rows[0][0].number;
        const bool changed = version != m_version;
        m_version = version;
        return changed;
    }

    bool MakeSchema() override
    {
        static const char* const statements[] = {
            "CREATE TABLE IF NOT EXISTS nodes(id INTEGER PRIMARY KEY AUTOINCREMENT, parent INTEGER NOT NULL, "
            "name BLOB NOT NULL, level INTEGER NOT NULL, classid INTEGER NOT NULL, value80 INTEGER NOT NULL, "
            "value84 INTEGER NOT NULL, deleted INTEGER NOT NULL, data BLOB NOT NULL, project INTEGER NOT NULL)",
            "CREATE INDEX IF NOT EXISTS nodes_parent ON nodes(parent)",
            "CREATE INDEX IF NOT EXISTS nodes_class ON nodes(classid)",
            "CREATE TABLE IF NOT EXISTS subscribers(id INTEGER PRIMARY KEY AUTOINCREMENT, project INTEGER NOT NULL, "
            "username BLOB NOT NULL, UNIQUE(project, username))",
            "CREATE TABLE IF NOT EXISTS flags(subscriber INTEGER NOT NULL, node INTEGER NOT NULL, "
            "kind INTEGER NOT NULL, seq INTEGER NOT NULL, PRIMARY KEY(subscriber, node, kind))",
            "CREATE TABLE IF NOT EXISTS counter(value INTEGER NOT NULL)",
            "INSERT INTO counter(value) SELECT 0 WHERE NOT EXISTS (SELECT 1 FROM counter)",
            "INSERT INTO nodes(parent, name, level, classid, value80, value84, deleted, data, project) "
            "SELECT -1, CAST('ROOT' AS BLOB), 0, 1, 0, 0, 0, X'', 0 "
            "WHERE NOT EXISTS (SELECT 1 FROM nodes WHERE classid = 1 AND parent = -1)",
        };
        if (!Begin())
            return false;
        for (const char* sql : statements)
            if (!Exec(sql, {}, nullptr)) {
                Rollback();
                return false;
            }
        return Commit();
    }

    bool IsDown() override { return false; }

private:
    bool Failed(int rc)
    {
        const int primary = rc & 0xff;
        Fail(primary == SQLITE_BUSY || primary == SQLITE_LOCKED ? StoreFailure::Busy : StoreFailure::Other,
             sqlite3_errmsg(m_db));
        return false;
    }

    sqlite3* m_db;
    int64_t m_version = -1;
};

bool SqliteStoreNameIsPlain(const std::string& name)
{
    if (name.empty() || name.size() > 64)
        return false;
    for (unsigned char c : name)
        if (!std::isalnum(c) && c != '_' && c != '-')
            return false;
    return true;
}

} // namespace

std::unique_ptr<StoreDb> OpenSqliteStore(const StoreAddress& address, std::string* error)
{
    const std::string name = address.database.empty() ? "tags" : address.database;
    if (!SqliteStoreNameIsPlain(name)) {
        *error = "The database name may hold letters, digits, '_' and '-' only";
        return nullptr;
    }
    const std::string folder = StoreDataFolder();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    ::chmod(folder.c_str(), 0700);
    const std::string path = folder + "/" + name + ".sqlite";
    // Made readable by the user alone before SQLite opens it (its journal
    // files take the file's mode).
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        *error = "Cannot open the tag store " + path + ": " + std::strerror(errno);
        return nullptr;
    }
    ::close(fd);
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX, nullptr) != SQLITE_OK) {
        *error = db ? sqlite3_errmsg(db) : "Cannot open the tag store";
        sqlite3_close_v2(db);
        return nullptr;
    }
    auto store = std::make_unique<SqliteStoreDb>(db);
    if (!store->Exec("PRAGMA journal_mode=WAL", {}, nullptr) || !store->Exec("PRAGMA foreign_keys=ON", {}, nullptr)) {
        *error = store->ErrorText();
        return nullptr;
    }
    return store;
}
