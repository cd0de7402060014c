// The shared tag store: a PostgreSQL database that a team's designers
// reach with their own server accounts. Node locks are row locks taken
// without waiting; change notices travel by LISTEN/NOTIFY.

#include "xchlink/TagStore.h"

#include <libpq-fe.h>

#include <cstdlib>
#include <cstring>
#include <poll.h>

namespace {

constexpr const char* kPostgresChannel = "pnf_tag_flags";
// Object ids of the column types the store reads.
constexpr Oid kPostgresInt2 = 21;
constexpr Oid kPostgresInt4 = 23;
constexpr Oid kPostgresInt8 = 20;

int64_t PostgresBigEndian(const char* p, int size)
{
    uint64_t v = 0;
    for (int i = 0; i < size; ++i)
        v = v << 8 | uint8_t(p[i]);
    // Sign-extend the 2- and 4-byte forms.
    const int shift = 64 - 8 * size;
    return int64_t(v << shift) >> shift;
}

// ?1 -> $1: the store writes its SQL once for both kinds of database.
std::string PostgresPlaceholders(std::string_view sql)
{
    std::string out(sql);
    for (char& c : out)
        if (c == '?')
            c = '$';
    return out;
}

// The connection's keywords and values; the password goes to the server
// alone, never into a text that could be shown or logged.
struct PostgresParams {
    std::vector<std::string> keys;
    std::vector<std::string> values;

    void Add(const char* key, std::string value)
    {
        keys.emplace_back(key);
        values.push_back(std::move(value));
    }
    std::vector<const char*> Keys() const { return Pointers(keys); }
    std::vector<const char*> Values() const { return Pointers(values); }

private:
    static std::vector<const char*> Pointers(const std::vector<std::string>& texts)
    {
        std::vector<const char*> out;
        for (const std::string& t : texts)
            out.push_back(t.c_str());
        out.push_back(nullptr);
        return out;
    }
};

PostgresParams PostgresParamsOf(const StoreAddress& address)
{
    PostgresParams p;
    p.Add("host", address.host);
    if (address.port > 0)
        p.Add("port", std::to_string(address.port));
    p.Add("dbname", address.database.empty() ? "tags" : address.database);
    p.Add("connect_timeout", std::to_string(GetStoreTimings().connectTimeoutS));
    p.Add("application_name", "pnf tag link");
    // A server that goes away is noticed within seconds.
    p.Add("keepalives", "1");
    p.Add("keepalives_idle", "5");
    p.Add("keepalives_interval", "2");
    p.Add("keepalives_count", "2");
    p.Add("tcp_user_timeout", "10000");
    return p;
}

// The server's notices (a connection ended by the administrator, say) are
// no output of the program's; failures reach the caller as codes and texts.
void PostgresIgnoreNotice(void*, const char*) {}

class PostgresStoreDb : public StoreDb {
public:
    explicit PostgresStoreDb(PGconn* conn) : m_conn(conn) { PQsetNoticeProcessor(conn, PostgresIgnoreNotice, nullptr); }
    ~PostgresStoreDb() override { PQfinish(m_conn); }
    PostgresStoreDb(const PostgresStoreDb&) = delete;
    PostgresStoreDb& operator=(const PostgresStoreDb&) = delete;

    bool Exec(std::string_view sql, const std::vector<StoreValue>& params, std::vector<StoreRow>* rows) override
    {
        const std::string text = PostgresPlaceholders(sql);
        std::vector<std::string> numbers(params.size());
        std::vector<const char*> values(params.size());
        std::vector<int> lengths(params.size());
        std::vector<int> formats(params.size());
        for (size_t i = 0; i < params.size(); ++i) {
            const StoreValue& p = params[i];
            if (p.isNull) {
                values[i] = nullptr;
            } else if (p.isBytes) {
                values[i] = p.bytes.data();
                lengths[i] = int(p.bytes.size());
                formats[i] = 1;
            } else {
                numbers[i] = std::to_string(p.number);
                values[i] = numbers[i].c_str();
            }
        }
        PGresult* result = PQexecParams(m_conn, text.c_str(), int(params.size()), nullptr, values.data(),
                                        lengths.data(), formats.data(), 1);
        const ExecStatusType status = PQresultStatus(result);
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
            Failed(result);
            PQclear(result);
            return false;
        }
        if (rows) {
            for (int r = 0; r < PQntuples(result); ++r) {
                StoreRow row;
                for (int c = 0; c < PQnfields(result); ++c) {
                    if (PQgetisnull(result, r, c)) {
                        row.emplace_back();
                        continue;
                    }
                    const char* v = PQgetvalue(result, r, c);
                    const int n = PQgetlength(result, r, c);
                    const Oid type = PQftype(result, c);
                    if (type == kPostgresInt2 || type == kPostgresInt4 || type == kPostgresInt8)
                        row.emplace_back(PostgresBigEndian(v, n));
                    else
                        row.emplace_back(std::string_view(v, size_t(n)));
                }
                rows->push_back(std::move(row));
            }
        }
        PQclear(result);
        Succeed();
        return true;
    }

    bool Begin() override { return Exec("BEGIN", {}, nullptr); }

    bool TakeRows(const std::vector<int32_t>& ids) override
    {
        for (int32_t id : ids) {
            std::vector<StoreRow> rows;
            if (!Exec("SELECT id FROM nodes WHERE id = ?1 FOR UPDATE NOWAIT", {id}, &rows))
                return false;
            if (rows.empty()) {
                Fail(StoreFailure::Other, "Node not found");
                return false;
            }
        }
        return true;
    }

    bool Announce() override { return Exec(std::string("NOTIFY ") + kPostgresChannel, {}, nullptr); }

    bool WaitForChange(int timeoutMs) override
    {
        if (!m_listening) {
            m_listening = Exec(std::string("LISTEN ") + kPostgresChannel, {}, nullptr);
            // The first look after listening catches what came before.
            if (m_listening)
                return true;
        }
        // A notice that arrived with the answer to an earlier statement was
        // read then and waits here: the socket has nothing more to tell.
        if (TakeNotices())
            return true;
        pollfd socket{PQsocket(m_conn), POLLIN, 0};
        if (socket.fd < 0) {
            poll(nullptr, 0, timeoutMs);
            return false;
        }
        if (poll(&socket, 1, timeoutMs) <= 0)
            return false;
        if (!PQconsumeInput(m_conn)) {
            // The server went away: no busy loop on a dead socket.
            poll(nullptr, 0, timeoutMs);
            return false;
        }
        return TakeNotices();
    }

    bool MakeSchema() override
    {
        // Two designers opening a new (or an older) database at once make
        // (or upgrade) it once; the second finds it done by the other.
        static const StoreSchemaText text{
            {
                "CREATE TABLE IF NOT EXISTS nodes(id SERIAL PRIMARY KEY, parent INTEGER NOT NULL, "
                "name BYTEA NOT NULL, level SMALLINT NOT NULL, classid INTEGER NOT NULL, value80 INTEGER NOT NULL, "
                "value84 INTEGER NOT NULL, deleted SMALLINT NOT NULL, data BYTEA NOT NULL, project INTEGER NOT NULL, "
                "keyclass INTEGER, keyowner INTEGER, keyname BYTEA)",
                "CREATE INDEX IF NOT EXISTS nodes_parent ON nodes(parent)",
                "CREATE INDEX IF NOT EXISTS nodes_class ON nodes(classid)",
                "CREATE TABLE IF NOT EXISTS subscribers(id SERIAL PRIMARY KEY, project INTEGER NOT NULL, "
                "username BYTEA NOT NULL, UNIQUE(project, username))",
                "CREATE TABLE IF NOT EXISTS flags(subscriber INTEGER NOT NULL, node INTEGER NOT NULL, "
                "kind INTEGER NOT NULL, seq BIGINT NOT NULL, PRIMARY KEY(subscriber, node, kind))",
                "CREATE TABLE IF NOT EXISTS counter(value BIGINT NOT NULL)",
                "INSERT INTO counter(value) SELECT 0 WHERE NOT EXISTS (SELECT 1 FROM counter)",
                "INSERT INTO nodes(parent, name, level, classid, value80, value84, deleted, data, project) "
                "SELECT -1, 'ROOT'::bytea, 0, 1, 0, 0, 0, ''::bytea, 0 "
                "WHERE NOT EXISTS (SELECT 1 FROM nodes WHERE classid = 1 AND parent = -1)",
            },
            "SELECT (SELECT COUNT(*) FROM pg_tables WHERE schemaname = current_schema() AND "
            "tablename = 'counter'), (SELECT COUNT(*) FROM information_schema.columns WHERE "
            "table_schema = current_schema() AND table_name = 'nodes' AND column_name = 'keyname')",
            "BYTEA",
            "SELECT pg_advisory_xact_lock(3294)",
        };
        return MakeStoreSchema(*this, text);
    }

    bool IsDown() override
    {
        if (PQstatus(m_conn) != CONNECTION_OK)
            return true;
        // A server that ended the connection has said so on the socket
        // (or closed it); reading that marks the connection bad.
        pollfd socket{PQsocket(m_conn), POLLIN, 0};
        if (socket.fd >= 0 && poll(&socket, 1, 0) > 0)
            PQconsumeInput(m_conn);
        return PQstatus(m_conn) != CONNECTION_OK;
    }

private:
    // Empties the notices libpq has read; true when there were any.
    bool TakeNotices()
    {
        bool any = false;
        while (PGnotify* note = PQnotifies(m_conn)) {
            any = true;
            PQfreemem(note);
        }
        return any;
    }
    void Failed(const PGresult* result)
    {
        const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
        std::string text = PQerrorMessage(m_conn);
        while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
            text.pop_back();
        if (IsDown())
            Fail(StoreFailure::LinkDown, text);
        else if (state &&
                 (!std::strcmp(state, "55P03") || !std::strcmp(state, "40P01") || !std::strcmp(state, "40001")))
            Fail(StoreFailure::Busy, text);
        else if (state && !std::strncmp(state, "42501", 5))
            Fail(StoreFailure::Refused, text);
        else if (state && !std::strcmp(state, "23505"))
            Fail(StoreFailure::Exists, text);
        else
            Fail(StoreFailure::Other, text);
    }

    PGconn* m_conn;
    bool m_listening = false;
};

} // namespace

bool PingPostgresStore(const StoreAddress& address, std::string* error)
{
    const PostgresParams p = PostgresParamsOf(address);
    const PGPing ping = PQpingParams(p.Keys().data(), p.Values().data(), 0);
    if (ping == PQPING_OK)
        return true;
    *error = ping == PQPING_REJECT ? "The server " + address.host + " refuses connections"
                                   : "The server " + address.host + " does not answer";
    return false;
}

std::unique_ptr<StoreDb> OpenPostgresStore(const StoreAddress& address, const std::string& user,
                                           const std::string& password, StoreFailure* failure, std::string* error)
{
    PostgresParams p = PostgresParamsOf(address);
    p.Add("user", user);
    p.Add("password", password);
    PGconn* conn = PQconnectdbParams(p.Keys().data(), p.Values().data(), 0);
    if (!conn || PQstatus(conn) != CONNECTION_OK) {
        *error = conn ? PQerrorMessage(conn) : "Out of memory";
        while (!error->empty() && error->back() == '\n')
            error->pop_back();
        PQfinish(conn);
        // A server that answers but does not let the user in refused the
        // login; one that does not answer is down.
        std::string ignored;
        *failure = PingPostgresStore(address, &ignored) ? StoreFailure::Refused : StoreFailure::LinkDown;
        return nullptr;
    }
    auto db = std::make_unique<PostgresStoreDb>(conn);
    // A write that meets another's row lock waits this long at most.
    if (!db->Exec("SET lock_timeout = " + std::to_string(GetStoreTimings().busyTimeoutMs), {}, nullptr)) {
        *failure = db->Failure();
        *error = db->ErrorText();
        return nullptr;
    }
    *failure = StoreFailure::None;
    return db;
}
