// The shared tag store: a PostgreSQL database that a team's designers
// reach with their own server accounts. Node locks are row locks taken
// without waiting; change notices travel by LISTEN/NOTIFY.

#include "xchlink/TagStore.h"

#include <libpq-fe.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <limits>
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
    p.Add("application_name", "pnf tag link");
    // A server that goes away is noticed within seconds.
    p.Add("keepalives", "1");
    p.Add("keepalives_idle", "5");
    p.Add("keepalives_interval", "2");
    p.Add("keepalives_count", "2");
    p.Add("tcp_user_timeout", "10000");
    return p;
}

// How a connection attempt ended. The connection, good or failed, is the
// caller's to finish.
struct PostgresAttempt {
    PGconn* conn = nullptr;
    bool taken = false;    // the server took the connection
    bool timedOut = false; // and gave up waiting for it (or for the login)
};

// Connects within the store's two bounds: a server that has not taken the
// connection within the connect time-out does not answer; one that took it
// is there, and has the login time-out to let the account in or turn it
// away. A loaded server takes seconds over a login that an idle one does
// at once; the connect time-out alone (libpq's connect_timeout spans the
// whole login) would take it for one that is not there.
PostgresAttempt PostgresConnect(const PostgresParams& p)
{
    PostgresAttempt attempt;
    attempt.conn = PQconnectStartParams(p.Keys().data(), p.Values().data(), 0);
    if (!attempt.conn || PQstatus(attempt.conn) == CONNECTION_BAD)
        return attempt;
    const auto start = std::chrono::steady_clock::now();
    // Before the first poll the connection waits to be written to.
    PostgresPollingStatusType polled = PGRES_POLLING_WRITING;
    while (polled != PGRES_POLLING_OK && polled != PGRES_POLLING_FAILED) {
        const ConnStatusType status = PQstatus(attempt.conn);
        attempt.taken = attempt.taken || (status != CONNECTION_STARTED && status != CONNECTION_NEEDED);
        const std::chrono::seconds bound(attempt.taken ? GetStoreTimings().loginTimeoutS
                                                       : GetStoreTimings().connectTimeoutS);
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(start + bound - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            attempt.timedOut = true;
            return attempt;
        }
        pollfd socket{PQsocket(attempt.conn), short(polled == PGRES_POLLING_READING ? POLLIN : POLLOUT), 0};
        const int ready = poll(&socket, 1, int(std::min<int64_t>(left.count(), std::numeric_limits<int>::max())));
        if (ready < 0 && errno != EINTR)
            return attempt;
        if (ready > 0)
            polled = PQconnectPoll(attempt.conn);
    }
    return attempt;
}

// The rights a designer's account needs on the store's tables; a table the
// store does not have (an older store's duplicates) needs none. Each
// sequence behind an id column needs USAGE.
struct PostgresRight {
    const char* table;
    std::vector<const char*> privileges;
};
const std::vector<PostgresRight>& PostgresDesignerRights()
{
    static const std::vector<PostgresRight> rights{
        {"nodes", {"SELECT", "INSERT", "UPDATE"}},
        {"subscribers", {"SELECT", "INSERT"}},
        {"flags", {"SELECT", "INSERT", "UPDATE", "DELETE"}},
        {"counter", {"SELECT", "UPDATE"}},
        {"duplicates", {"SELECT", "DELETE"}},
    };
    return rights;
}
constexpr const char* kPostgresSequencesQuery =
    "SELECT pg_get_serial_sequence('nodes', 'id'), pg_get_serial_sequence('subscribers', 'id')";

// 1 when the role ?1 holds every right of a designer, else 0.
std::string PostgresRightsQuery()
{
    std::string sql = "SELECT (";
    for (const PostgresRight& right : PostgresDesignerRights())
        for (const char* privilege : right.privileges)
            sql += std::string("COALESCE(has_table_privilege(CAST(?1 AS TEXT), to_regclass('") + right.table + "'), '" +
                   privilege + "'), to_regclass('" + right.table + "') IS NULL) AND ";
    sql += "has_sequence_privilege(CAST(?1 AS TEXT), pg_get_serial_sequence('nodes', 'id'), 'USAGE') AND "
           "has_sequence_privilege(CAST(?1 AS TEXT), pg_get_serial_sequence('subscribers', 'id'), 'USAGE'))::int";
    return sql;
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
            // The catalogue, not the information schema: that hides the
            // columns of tables an account has no rights on.
            "SELECT (SELECT COUNT(*) FROM pg_tables WHERE schemaname = current_schema() AND "
            "tablename = 'counter'), (SELECT COUNT(*) FROM pg_attribute WHERE attrelid = to_regclass('nodes') "
            "AND attname = 'keyname' AND NOT attisdropped), (SELECT COUNT(*) FROM pg_index WHERE indexrelid = "
            "to_regclass('nodes_names') AND indrelid = to_regclass('nodes') AND indisunique AND indisvalid), "
            "(SELECT COUNT(*) FROM pg_class WHERE oid = to_regclass('nodes') AND pg_has_role(relowner, 'USAGE'))",
            "BYTEA",
            "SELECT pg_advisory_xact_lock(3294)",
            // Readers too wait, as for an ALTER TABLE: a designer's write
            // starts by reading the nodes (StoreDb::LookAgainIfOlder).
            "LOCK TABLE nodes IN ACCESS EXCLUSIVE MODE",
        };
        return MakeStoreSchema(*this, text);
    }

    bool HoldName(int32_t keyClass, int32_t owner, const std::string& name) override
    {
        // A transaction's advisory lock on the owner (the controller, the
        // project's controller link) and a hash of the kind and name: any
        // account may take it, and it goes at commit or rollback. Two names
        // of one hash only wait for each other.
        uint32_t hash = 2166136261u;
        auto mix = [&hash](unsigned char byte) { hash = (hash ^ byte) * 16777619u; };
        for (int shift = 0; shift < 32; shift += 8)
            mix(uint8_t(uint32_t(keyClass) >> shift));
        for (const char c : name)
            mix(uint8_t(c));
        return Exec("SELECT pg_advisory_xact_lock(CAST(?1 AS INTEGER), CAST(?2 AS INTEGER))",
                    {owner, int64_t(int32_t(hash))}, nullptr);
    }

    bool Access(StoreAccess& access) override
    {
        std::vector<StoreRow> rows;
        if (!Exec("SELECT current_user::text, current_database()::text, (to_regclass('nodes') IS NOT NULL)::int, "
                  "COALESCE((SELECT pg_get_userbyid(relowner)::text FROM pg_class WHERE oid = to_regclass('nodes')), "
                  "(SELECT pg_get_userbyid(datdba)::text FROM pg_database WHERE datname = current_database()))",
                  {}, &rows) ||
            rows.empty())
            return false;
        access.user = rows[0][0].bytes;
        access.database = rows[0][1].bytes;
        access.made = rows[0][2].number != 0;
        access.owner = rows[0][3].bytes;
        access.mayChange = false;
        if (!access.made)
            return true;
        return MayChange(access.user, &access.mayChange);
    }

    bool MakeDesigners() override
    {
        std::string role;
        if (!DesignersRole(&role))
            return false;
        // An account that may not make roles makes the store without one:
        // its owner then gives each designer the rights themselves.
        if (!Run("SAVEPOINT pnf_designers"))
            return false;
        if (!RoleExists(role) && !Run("CREATE ROLE " + Quoted(role) + " NOLOGIN")) {
            Run("ROLLBACK TO SAVEPOINT pnf_designers");
            Succeed();
            return true;
        }
        return Grant(Quoted(role)) && Run("RELEASE SAVEPOINT pnf_designers");
    }

    bool ShareDuplicates() override
    {
        // The roles (the designers' group role, or accounts let in by their
        // own rights) that the owner let change the nodes.
        std::vector<StoreRow> rows;
        if (!Exec("SELECT DISTINCT pg_get_userbyid(a.grantee)::text FROM pg_class c, aclexplode(c.relacl) a "
                  "WHERE c.oid = to_regclass('nodes') AND a.privilege_type = 'INSERT' AND a.grantee <> c.relowner "
                  "AND a.grantee <> 0",
                  {}, &rows))
            return false;
        for (const StoreRow& row : rows)
            if (!Grant(Quoted(row[0].bytes), "duplicates"))
                return false;
        return true;
    }

    bool AddDesigner(const std::string& account) override
    {
        std::string role;
        if (!Begin())
            return false;
        bool ok = DesignersRole(&role) && Run("SAVEPOINT pnf_designers");
        // Through the group role when this account may make or grant it
        // (it made it, or may make roles); else the account's own rights.
        const bool viaRole = ok && (RoleExists(role) || Run("CREATE ROLE " + Quoted(role) + " NOLOGIN")) &&
                             Grant(Quoted(role)) && Run("GRANT " + Quoted(role) + " TO " + Quoted(account));
        if (ok && !viaRole) {
            ok = Run("ROLLBACK TO SAVEPOINT pnf_designers") && Grant(Quoted(account));
        }
        // A grant by one who holds a right without the right to pass it on
        // is no error on the server, only a warning: what counts is whether
        // the account has the rights now.
        bool given = false;
        ok = ok && MayChange(account, &given);
        if (ok && !given)
            Fail(StoreFailure::Refused,
                 "No rights were given to " + account + ": only the owner of the store's tables may add a designer");
        if (!ok || !given) {
            Rollback();
            return false;
        }
        return Commit();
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
    bool Run(const std::string& sql) { return Exec(sql, {}, nullptr); }
    std::string Quoted(const std::string& name)
    {
        char* quoted = PQescapeIdentifier(m_conn, name.data(), name.size());
        if (!quoted)
            return "\"\"";
        std::string out = quoted;
        PQfreemem(quoted);
        return out;
    }
    bool DesignersRole(std::string* role)
    {
        std::vector<StoreRow> rows;
        if (!Exec("SELECT current_database()::text", {}, &rows) || rows.empty())
            return false;
        *role = StoreDesignersRole(rows[0][0].bytes);
        return true;
    }
    bool RoleExists(const std::string& role)
    {
        std::vector<StoreRow> rows;
        return Exec("SELECT 1 FROM pg_roles WHERE rolname = CAST(?1 AS TEXT)", {std::string_view(role)}, &rows) &&
               !rows.empty();
    }
    // Gives the (quoted) role a designer's rights on the store's tables and
    // sequences, or on the one table named.
    bool Grant(const std::string& grantee, const char* only = nullptr)
    {
        for (const PostgresRight& right : PostgresDesignerRights()) {
            if (only && std::strcmp(only, right.table) != 0)
                continue;
            std::vector<StoreRow> table;
            if (!Exec("SELECT 1 WHERE to_regclass(CAST(?1 AS TEXT)) IS NOT NULL", {std::string_view(right.table)},
                      &table))
                return false;
            if (table.empty())
                continue;
            std::string list;
            for (const char* privilege : right.privileges)
                list += (list.empty() ? "" : ", ") + std::string(privilege);
            if (!Run("GRANT " + list + " ON " + right.table + " TO " + grantee))
                return false;
        }
        std::vector<StoreRow> rows;
        if (only)
            return true;
        if (!Exec(kPostgresSequencesQuery, {}, &rows) || rows.empty())
            return false;
        return Run("GRANT USAGE ON SEQUENCE " + rows[0][0].bytes + ", " + rows[0][1].bytes + " TO " + grantee);
    }
    bool MayChange(const std::string& role, bool* may)
    {
        std::vector<StoreRow> rows;
        if (!Exec(PostgresRightsQuery(), {std::string_view(role)}, &rows) || rows.empty())
            return false;
        *may = rows[0][0].number != 0;
        return true;
    }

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

std::string StoreDesignersRole(const std::string& database)
{
    constexpr const char* kSuffix = "_designers";
    return database.substr(0, 63 - std::strlen(kSuffix)) + kSuffix;
}

bool PingPostgresStore(const StoreAddress& address, std::string* error)
{
    // No user: a server that asks for a password (or lets the attempt in)
    // answers.
    PostgresParams p = PostgresParamsOf(address);
    const PostgresAttempt attempt = PostgresConnect(p);
    const bool answered =
        attempt.conn && (PQstatus(attempt.conn) == CONNECTION_OK || PQconnectionNeedsPassword(attempt.conn));
    const bool failedThere = attempt.conn && attempt.taken && !attempt.timedOut;
    PQfinish(attempt.conn);
    if (answered)
        return true;
    PGPing ping = PQPING_NO_RESPONSE;
    if (failedThere) {
        // It turned the attempt away before any password: libpq's ping
        // tells a server that takes no connections now (starting up,
        // shutting down) from one that only refused this one. The server
        // has just taken a connection: the login's bound holds.
        p.Add("connect_timeout", std::to_string(GetStoreTimings().loginTimeoutS));
        ping = PQpingParams(p.Keys().data(), p.Values().data(), 0);
        if (ping == PQPING_OK)
            return true;
    }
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
    const PostgresAttempt attempt = PostgresConnect(p);
    PGconn* conn = attempt.conn;
    if (!conn || PQstatus(conn) != CONNECTION_OK) {
        if (!conn)
            *error = "Out of memory";
        else if (!attempt.timedOut)
            *error = PQerrorMessage(conn);
        else if (attempt.taken)
            *error = "The server " + address.host + " took the connection but did not finish the login within " +
                     std::to_string(GetStoreTimings().loginTimeoutS) + " s";
        else
            *error = "The server " + address.host + " does not answer";
        while (!error->empty() && error->back() == '\n')
            error->pop_back();
        PQfinish(conn);
        // A server that answers but does not let the user in refused the
        // login; one that does not answer, or does not finish the login,
        // is down (a time-out is no refusal: the password may be right).
        std::string ignored;
        *failure =
            !attempt.timedOut && PingPostgresStore(address, &ignored) ? StoreFailure::Refused : StoreFailure::LinkDown;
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
