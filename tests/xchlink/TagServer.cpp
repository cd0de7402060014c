#include "tests/xchlink/TagServer.h"

#include "xchlink/CDEAdmin.h"
#include "xchlink/CDEBytes.h"
#include "xchlink/TagStore.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <arpa/inet.h>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr const char* kTagServerAdmin = "pnfadmin";
constexpr const char* kTagServerAdminPassword = "admin-secret";

// The newest installed server's programs, or empty.
std::string TagServerBinaries()
{
    std::string best;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/usr/lib/postgresql", ec)) {
        const std::string bin = entry.path().string() + "/bin";
        if (std::filesystem::exists(bin + "/initdb") && std::filesystem::exists(bin + "/pg_ctl") &&
            std::stoi(entry.path().filename().string()) > (best.empty() ? 0 : std::stoi(best)))
            best = entry.path().filename().string();
    }
    return best.empty() ? "" : "/usr/lib/postgresql/" + best + "/bin";
}

int TagServerRun(const std::string& command) { return std::system(command.c_str()); }

class TagServerProcess {
public:
    static TagServerProcess& Get()
    {
        static TagServerProcess server;
        return server;
    }
    ~TagServerProcess()
    {
        if (!m_dir.empty()) {
            if (m_started)
                TagServerRun(m_as + m_bin + "/pg_ctl stop -s -m immediate -w -D " + m_dir + "/data >/dev/null 2>&1");
            std::error_code ec;
            std::filesystem::remove_all(m_dir, ec);
        }
    }
    TagServerProcess(const TagServerProcess&) = delete;
    TagServerProcess& operator=(const TagServerProcess&) = delete;

    const std::string& Error() const { return m_error; }
    int Port() const { return m_port; }

    // Runs SQL as the administrator on a database; the error or empty.
    std::string Admin(const std::string& database, const std::string& sql)
    {
        const std::string port = std::to_string(m_port);
        const char* keys[] = {"host", "port", "dbname", "user", "password", nullptr};
        const char* values[] = {"127.0.0.1", port.c_str(), database.c_str(), kTagServerAdmin, kTagServerAdminPassword,
                                nullptr};
        PGconn* conn = PQconnectdbParams(keys, values, 0);
        std::string error;
        if (PQstatus(conn) != CONNECTION_OK) {
            error = PQerrorMessage(conn);
        } else {
            PGresult* result = PQexec(conn, sql.c_str());
            if (PQresultStatus(result) != PGRES_COMMAND_OK && PQresultStatus(result) != PGRES_TUPLES_OK)
                error = PQerrorMessage(conn);
            PQclear(result);
        }
        PQfinish(conn);
        return error;
    }

private:
    TagServerProcess()
    {
        m_bin = TagServerBinaries();
        if (m_bin.empty()) {
            m_error = "the PostgreSQL server programs initdb and pg_ctl (/usr/lib/postgresql/<version>/bin, "
                      "package postgresql: scripts/install-deps) are not installed";
            return;
        }
        char dir[] = "/tmp/pnf-tagserver-XXXXXX";
        if (!mkdtemp(dir)) {
            m_error = "no temporary folder for the server";
            return;
        }
        m_dir = dir;
        // The server refuses to run as root: as root it runs as the
        // "postgres" system user.
        if (geteuid() == 0) {
            const passwd* pw = getpwnam("postgres");
            if (!pw) {
                m_error = "running as root, and there is no \"postgres\" user to run the server as";
                return;
            }
            if (chown(dir, pw->pw_uid, pw->pw_gid) != 0) {
                m_error = "cannot give the server its folder";
                return;
            }
            m_as = "runuser -u postgres -- ";
        }
        {
            std::ofstream pw(m_dir + "/pw");
            pw << kTagServerAdminPassword << "\n";
        }
        if (geteuid() == 0) {
            const passwd* pw = getpwnam("postgres");
            if (chown((m_dir + "/pw").c_str(), pw->pw_uid, pw->pw_gid) != 0) {
                m_error = "cannot give the server its password file";
                return;
            }
        }
        if (TagServerRun(m_as + m_bin + "/initdb -N -A scram-sha-256 -E UTF8 --no-locale -U " + kTagServerAdmin +
                         " --pwfile=" + m_dir + "/pw -D " + m_dir + "/data >" + m_dir + "/initdb.log 2>&1") != 0) {
            m_error = "initdb failed (see " + m_dir + "/initdb.log)";
            return;
        }
        for (int attempt = 0; attempt < 5 && !m_started; ++attempt) {
            m_port = UnusedTagServerPort();
            m_started = TagServerRun(m_as + m_bin + "/pg_ctl start -s -w -t 60 -D " + m_dir + "/data -l " + m_dir +
                                     "/server.log -o \"-p " + std::to_string(m_port) +
                                     " -c listen_addresses=127.0.0.1 -c unix_socket_directories='' "
                                     "-c fsync=off -c synchronous_commit=off -c full_page_writes=off\"") == 0;
        }
        if (!m_started) {
            m_error = "pg_ctl could not start the server (see " + m_dir + "/server.log)";
            return;
        }
        m_error = Admin("postgres", "CREATE ROLE tagteam NOLOGIN;"
                                    "CREATE ROLE designer1 LOGIN PASSWORD 'first-secret' IN ROLE tagteam;"
                                    "CREATE ROLE designer2 LOGIN PASSWORD 'second-secret' IN ROLE tagteam;");
    }

    std::string m_bin;
    std::string m_dir;
    std::string m_as;
    std::string m_error;
    int m_port = 0;
    bool m_started = false;
};

} // namespace

int UnusedTagServerPort()
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    int port = 0;
    if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
        port = ntohs(addr.sin_port);
    close(fd);
    return port;
}

std::string TagServerName(const ::testing::TestParamInfo<const char*>& store) { return store.param; }

TagServerBackend LocalTagServer(const std::string& dataFolder)
{
    setenv("XDG_DATA_HOME", dataFolder.c_str(), 1);
    return {"sqlite", "127.0.0.1:3294", "tags", {"designer1", ""}, {"designer2", ""}};
}

TagServerBackend SharedTagServer()
{
    static int databases = 0;
    TagServerProcess& server = TagServerProcess::Get();
    if (!server.Error().empty()) {
        ADD_FAILURE() << "No PostgreSQL server for the tag store tests: " << server.Error();
        return {};
    }
    const std::string database = "tags" + std::to_string(++databases);
    std::string error = server.Admin("postgres", "CREATE DATABASE " + database + " OWNER tagteam");
    // What one designer makes, the other may use.
    if (error.empty())
        error = server.Admin(database, "ALTER DEFAULT PRIVILEGES FOR ROLE designer1, designer2 GRANT ALL ON "
                                       "TABLES TO tagteam; ALTER DEFAULT PRIVILEGES FOR ROLE designer1, designer2 "
                                       "GRANT ALL ON SEQUENCES TO tagteam");
    if (!error.empty())
        ADD_FAILURE() << "Cannot make the test database: " << error;
    return {"postgres",
            "127.0.0.1:" + std::to_string(server.Port()),
            database,
            {"designer1", "first-secret"},
            {"designer2", "second-secret"}};
}

void DropTagServerConnections(const std::string& user)
{
    const std::string error = TagServerProcess::Get().Admin(
        "postgres", "SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE usename = '" + user + "'");
    ASSERT_EQ("", error);
}

// ===== TagServerClient

int TagServerClient::OnChangeNotify(const tCDEChange* changes)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (; changes->nType != 0; ++changes)
        m_notices.emplace_back(changes->nType, changes->lNodeId);
    m_changed.notify_all();
    return 0;
}

tCDEErrCode TagServerClient::Connect(const TagServerBackend& backend, const TagServerAccount& account, int package,
                                     const std::string& project)
{
    SetDatabaseName(backend.database.c_str());
    tCDEErrCode result =
        OpenConnection(CDE_SYNCHRONOUS, nullptr, backend.server.c_str(), package, project.c_str(), CDE_PROTOCOL);
    if (result == CDE_OK)
        result = Login(CDE_SYNCHRONOUS, nullptr, account.user.c_str(), account.password.c_str());
    return result;
}

bool TagServerClient::WaitForNotice(int type, int32_t node)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(lock, std::chrono::seconds(10), [&] {
        return std::find(m_notices.begin(), m_notices.end(), std::make_pair(type, node)) != m_notices.end();
    });
}

std::vector<std::pair<int, int32_t>> TagServerClient::Notices()
{
    std::lock_guard<std::mutex> lock(m_mutex);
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
