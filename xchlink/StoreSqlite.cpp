// The local tag store: one SQLite file per database name in the user's data
// folder, readable by the user alone. The file's write lock stands for the
// node locks. Every statement waits for another's write lock up to the busy
// time-out; a writer that commits while another connection waits for the
// lock lets that one in before it writes again, so a long run of writes
// (one designer adding many tags) does not starve the others' logins and
// changes. Who waits is told by a lock on a byte of a file beside the store
// ("<name>.sqlite-turn"): a waiter holds it shared while it waits.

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

// A waiter looks for the lock this often.
constexpr auto kSqliteWaitStep = std::chrono::microseconds(500);

class SqliteStoreDb : public StoreDb {
public:
    SqliteStoreDb(sqlite3* db, int turn) : m_db(db), m_turn(turn) { sqlite3_busy_handler(db, BusyHandler, this); }
    ~SqliteStoreDb() override
    {
        sqlite3_close_v2(m_db);
        if (m_turn >= 0)
            ::close(m_turn);
    }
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
        StopWaiting();
        if (rc != SQLITE_DONE)
            return Failed(rc);
        Succeed();
        return true;
    }

    bool Begin() override { return Exec("BEGIN IMMEDIATE", {}, nullptr); }

    bool Commit() override
    {
        if (!Exec("COMMIT", {}, nullptr))
            return false;
        LetWaitersIn();
        return true;
    }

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
        static const StoreSchemaText text{
            {
                "CREATE TABLE IF NOT EXISTS nodes(id INTEGER PRIMARY KEY AUTOINCREMENT, parent INTEGER NOT NULL, "
                "name BLOB NOT NULL, level INTEGER NOT NULL, classid INTEGER NOT NULL, value80 INTEGER NOT NULL, "
                "value84 INTEGER NOT NULL, deleted INTEGER NOT NULL, data BLOB NOT NULL, project INTEGER NOT NULL, "
                "keyclass INTEGER, keyowner INTEGER, keyname BLOB)",
                "CREATE INDEX IF NOT EXISTS nodes_parent ON nodes(parent)",
                "CREATE INDEX IF NOT EXISTS nodes_class ON nodes(classid)",
                "CREATE TABLE IF NOT EXISTS subscribers(id INTEGER PRIMARY KEY AUTOINCREMENT, project INTEGER NOT "
                "NULL, "
                "username BLOB NOT NULL, UNIQUE(project, username))",
                "CREATE TABLE IF NOT EXISTS flags(subscriber INTEGER NOT NULL, node INTEGER NOT NULL, "
                "kind INTEGER NOT NULL, seq INTEGER NOT NULL, PRIMARY KEY(subscriber, node, kind))",
                "CREATE TABLE IF NOT EXISTS counter(value INTEGER NOT NULL)",
                "INSERT INTO counter(value) SELECT 0 WHERE NOT EXISTS (SELECT 1 FROM counter)",
                "INSERT INTO nodes(parent, name, level, classid, value80, value84, deleted, data, project) "
                "SELECT -1, CAST('ROOT' AS BLOB), 0, 1, 0, 0, 0, X'', 0 "
                "WHERE NOT EXISTS (SELECT 1 FROM nodes WHERE classid = 1 AND parent = -1)",
            },
            "SELECT (SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = 'counter'), "
            "(SELECT COUNT(*) FROM pragma_table_info('nodes') WHERE name = 'keyname'), "
            "(SELECT COUNT(*) FROM pragma_index_list('nodes') WHERE name = 'nodes_names' AND \"unique\" = 1), 1",
            "BLOB",
            nullptr,
            nullptr,
        };
        return MakeStoreSchema(*this, text);
    }

    bool IsDown() override { return false; }

private:
    bool Failed(int rc)
    {
        StopWaiting();
        const int primary = rc & 0xff;
        Fail(primary == SQLITE_BUSY || primary == SQLITE_LOCKED ? StoreFailure::Busy
             : rc == SQLITE_CONSTRAINT_UNIQUE                   ? StoreFailure::Exists
                                                                : StoreFailure::Other,
             sqlite3_errmsg(m_db));
        return false;
    }

    static int BusyHandler(void* self, int count) { return static_cast<SqliteStoreDb*>(self)->Wait(count); }

    // Waits for another's write lock: says so on the turn file and looks
    // again until the busy time-out has passed.
    int Wait(int count)
    {
        const auto now = std::chrono::steady_clock::now();
        if (count == 0) {
            m_waitStart = now;
            if (!m_waiting && m_turn >= 0)
                m_waiting = TurnLock(F_SETLK, F_RDLCK);
        }
        if (now - m_waitStart >= std::chrono::milliseconds(GetStoreTimings().busyTimeoutMs))
            return 0;
        std::this_thread::sleep_for(kSqliteWaitStep);
        return 1;
    }

    void StopWaiting()
    {
        if (m_waiting)
            TurnLock(F_SETLK, F_UNLCK);
        m_waiting = false;
    }

    // After a commit: while another connection waits for the lock, this
    // one stays out (up to the busy time-out), so that the waiter gets in.
    void LetWaitersIn()
    {
        if (m_turn < 0)
            return;
        const auto until =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(GetStoreTimings().busyTimeoutMs);
        while (TurnLock(F_GETLK, F_WRLCK) && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(kSqliteWaitStep);
    }

    // A lock of the turn file's first byte for this open file (other
    // connections of the same process count as others). With F_GETLK:
    // true when another holds a lock that a write lock would meet.
    bool TurnLock(int command, short type)
    {
        struct flock lock {};
        lock.l_type = type;
        lock.l_whence = SEEK_SET;
        lock.l_start = 0;
        lock.l_len = 1;
        if (command == F_GETLK)
            return ::fcntl(m_turn, F_OFD_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
        return ::fcntl(m_turn, command == F_SETLK ? F_OFD_SETLK : command, &lock) == 0;
    }

    sqlite3* m_db;
    int m_turn;
    bool m_waiting = false;
    std::chrono::steady_clock::time_point m_waitStart;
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

// Opens (making it, mode 0600) a regular file of the store's folder; a
// symbolic link or anything else planted in its place is refused.
int SqliteOpenOwnFile(const std::string& path, std::string* error)
{
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (fd < 0) {
        *error = errno == ELOOP ? "Cannot open the tag store, a symbolic link stands in its place: " + path
                                : "Cannot open the tag store " + path + ": " + std::strerror(errno);
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        *error = "Cannot open the tag store, something other than a file stands in its place: " + path;
        return -1;
    }
    return fd;
}

} // namespace

std::unique_ptr<StoreDb> OpenSqliteStore(const StoreAddress& address, std::string* error, StoreFailure* failure)
{
    StoreFailure ignored;
    StoreFailure& failed = failure ? *failure : ignored;
    failed = StoreFailure::Other;
    const std::string name = address.database.empty() ? "tags" : address.database;
    if (!SqliteStoreNameIsPlain(name)) {
        *error = "The database name may hold letters, digits, '_' and '-' only";
        return nullptr;
    }
    const std::string folder = StoreDataFolder(error);
    if (folder.empty())
        return nullptr;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    ::chmod(folder.c_str(), 0700);
    const std::string path = folder + "/" + name + ".sqlite";
    // Made readable by the user alone before SQLite opens it (its journal
    // files take the file's mode).
    const int fd = SqliteOpenOwnFile(path, error);
    if (fd < 0)
        return nullptr;
    ::close(fd);
    const int turn = SqliteOpenOwnFile(path + "-turn", error);
    if (turn < 0)
        return nullptr;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX | SQLITE_OPEN_NOFOLLOW,
                        nullptr) != SQLITE_OK) {
        *error = db ? sqlite3_errmsg(db) : "Cannot open the tag store";
        sqlite3_close_v2(db);
        ::close(turn);
        return nullptr;
    }
    sqlite3_extended_result_codes(db, 1);
    auto store = std::make_unique<SqliteStoreDb>(db, turn);
    if (!store->Exec("PRAGMA journal_mode=WAL", {}, nullptr) || !store->Exec("PRAGMA foreign_keys=ON", {}, nullptr)) {
        *error = store->ErrorText();
        failed = store->Failure();
        return nullptr;
    }
    failed = StoreFailure::None;
    return store;
}
