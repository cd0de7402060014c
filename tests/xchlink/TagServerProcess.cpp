/*
 * Runs a PostgreSQL server for the test program alone and sends it administrative SQL. The first
 * Get builds the single instance: the constructor finds the installed programs, makes a folder
 * under /tmp, starts the server on a free loopback port and creates the team role with its two
 * designers. A step that fails leaves its reason in m_error and ends the constructor, so callers
 * look at Error() first. The destructor stops the server and removes the folder.
 */
#include "tests/xchlink/TagServerProcess.h"

#include <libpq-fe.h>

#include <arpa/inet.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// initdb creates this account as the server's superuser, and Admin logs in with it.
constexpr const char* kTagServerAdmin = "pnfadmin";
constexpr const char* kTagServerAdminPassword = "admin-secret";

// The newest installed server's programs, or empty.
std::string TagServerBinaries()
{
    std::string best;
    std::error_code ec;
    // With the error code, a missing folder gives an empty loop instead of an exception.
    for (const auto& entry : std::filesystem::directory_iterator("/usr/lib/postgresql", ec)) {
        const std::string bin = entry.path().string() + "/bin";
        // Versions are compared as numbers: as text, "9" would win over "16".
        if (std::filesystem::exists(bin + "/initdb") && std::filesystem::exists(bin + "/pg_ctl") &&
            std::stoi(entry.path().filename().string()) > (best.empty() ? 0 : std::stoi(best)))
            best = entry.path().filename().string();
    }
    return best.empty() ? "" : "/usr/lib/postgresql/" + best + "/bin";
}

int TagServerRun(const std::string& command) { return std::system(command.c_str()); }

} // namespace

TagServerProcess& TagServerProcess::Get()
{
    // Built at the first call and destroyed at program exit, which is what stops the server.
    static TagServerProcess server;
    return server;
}

TagServerProcess::~TagServerProcess()
{
    if (!m_dir.empty()) {
        // An immediate stop skips the orderly shutdown, as the data is thrown away anyway; -w
        // waits for the end, so the folder is not removed under a running server.
        if (m_started)
            TagServerRun(m_as + m_bin + "/pg_ctl stop -s -m immediate -w -D " + m_dir + "/data >/dev/null 2>&1");
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }
}

std::string TagServerProcess::Admin(const std::string& database, const std::string& sql)
{
    const std::string port = std::to_string(m_port);
    const char* keys[] = {"host", "port", "dbname", "user", "password", nullptr};
    const char* values[] = {"127.0.0.1", port.c_str(), database.c_str(), kTagServerAdmin, kTagServerAdminPassword,
                            nullptr};
    PGconn* conn = PQconnectdbParams(keys, values, 0);
    std::string error;
    if (PQstatus(conn) != CONNECTION_OK) {
        // Copied into the string here, because PQfinish frees the connection's message.
        error = PQerrorMessage(conn);
    } else {
        // Several statements in one call run as a single transaction, and only the last result
        // comes back; an error undoes them all.
        PGresult* result = PQexec(conn, sql.c_str());
        // Statements such as CREATE end with COMMAND_OK, a SELECT with TUPLES_OK.
        if (PQresultStatus(result) != PGRES_COMMAND_OK && PQresultStatus(result) != PGRES_TUPLES_OK)
            error = PQerrorMessage(conn);
        PQclear(result);
    }
    // Needed after a failed connection too, since the object is allocated either way.
    PQfinish(conn);
    return error;
}

TagServerProcess::TagServerProcess()
{
    m_bin = TagServerBinaries();
    if (m_bin.empty()) {
        m_error = "the PostgreSQL server programs initdb and pg_ctl (/usr/lib/postgresql/<version>/bin, "
                  "package postgresql: scripts/install-deps) are not installed";
        return;
    }
    // A writable array, because mkdtemp puts the real name in place of the X's.
    char dir[] = "/tmp/pnf-tagserver-XXXXXX";
    if (!mkdtemp(dir)) {
        m_error = "no temporary folder for the server";
        return;
    }
    // From here on the destructor removes the folder, also when a later step fails.
    m_dir = dir;
    // The server refuses to run as root: as root it runs as the
    // "postgres" system user.
    if (geteuid() == 0) {
        const passwd* pw = getpwnam("postgres");
        if (!pw) {
            m_error = "running as root, and there is no \"postgres\" user to run the server as";
            return;
        }
        // mkdtemp gives access to the owner alone, so the server's user must own the folder to
        // enter it.
        if (chown(dir, pw->pw_uid, pw->pw_gid) != 0) {
            m_error = "cannot give the server its folder";
            return;
        }
        m_as = "runuser -u postgres -- ";
    }
    {
        // The block closes the file, so the password is on disk before initdb reads it.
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
    // Another program may take the port between the probe and the server's start, so each attempt
    // asks for a new one.
    for (int attempt = 0; attempt < 5 && !m_started; ++attempt) {
        m_port = UnusedTagServerPort();
        // -w returns once the server accepts connections, so Admin can follow directly. Giving up
        // fsync and the like costs only crash safety, which throwaway data does not need.
        m_started = TagServerRun(m_as + m_bin + "/pg_ctl start -s -w -t 60 -D " + m_dir + "/data -l " + m_dir +
                                 "/server.log -o \"-p " + std::to_string(m_port) +
                                 " -c listen_addresses=127.0.0.1 -c unix_socket_directories='' "
                                 "-c fsync=off -c synchronous_commit=off -c full_page_writes=off "
                                 "-c max_wal_size=96MB\"") == 0;
    }
    if (!m_started) {
        m_error = "pg_ctl could not start the server (see " + m_dir + "/server.log)";
        return;
    }
    // tagteam comes first because the designers are created as its members. An empty answer leaves
    // m_error empty, which means the server is ready.
    m_error = Admin("postgres", "CREATE ROLE tagteam NOLOGIN;"
                                "CREATE ROLE designer1 LOGIN PASSWORD 'first-secret' IN ROLE tagteam;"
                                "CREATE ROLE designer2 LOGIN PASSWORD 'second-secret' IN ROLE tagteam;");
}

int UnusedTagServerPort()
{
    // The port in addr stays 0, which lets the system pick a free one; getsockname then tells
    // which. If either call fails, the result is 0.
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    int port = 0;
    if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
        port = ntohs(addr.sin_port);
    // Closing frees the port for the server, but nothing reserves it until the server binds it.
    close(fd);
    return port;
}
