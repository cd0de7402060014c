/*
 * Runs openssl and a Python script as child processes to give tests a local HTTPS server. The
 * certificate files must exist before the server object is constructed with the same folder and
 * name. The constructor spawns the script with its standard output on a pipe and blocks until it
 * has read the port or given up; the destructor ends the child and waits for it.
 */
#include "tests/support/HttpsTestServer.h"

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// True only for exit status 0, so a command the shell cannot find counts as a failure too.
bool httpsTestServerRun(const std::string& command) { return std::system(command.c_str()) == 0; }

std::string httpsTestServerScript() { return std::string(PNF_FIXTURE_DIR) + "/../support/https_server.py"; }

} // namespace

std::string HttpsTestServer::MissingTool()
{
    // Asked once per test program: starting the interpreter takes a while.
    static const std::string missing = []() -> std::string {
        if (!httpsTestServerRun("openssl version >/dev/null 2>&1"))
            return "openssl is not installed: the HTTPS tests need it to make their certificates";
        if (!httpsTestServerRun("python3 -c 'import ssl, http.server' >/dev/null 2>&1"))
            return "python3 with its ssl module is not installed: the HTTPS tests need it for their server";
        return "";
    }();
    return missing;
}

bool HttpsTestServer::MakeCertificate(const std::string& folder, const std::string& name)
{
    const std::string base = folder + "/" + name;
    return httpsTestServerRun("openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2"
                              " -subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 -keyout '" +
                              base + ".key' -out '" + base + ".pem' >/dev/null 2>&1");
}

HttpsTestServer::HttpsTestServer(const std::string& root, const std::string& certificateFolder, const std::string& name)
{
    int out[2];
    // On this early return pid_ stays -1 and port_ stays 0, so Started is false and the destructor
    // has nothing to end.
    if (::pipe(out) != 0)
        return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's standard output becomes the write end of the pipe, which is how its port line
    // gets here.
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const std::string script = httpsTestServerScript();
    const std::string cert = certificateFolder + "/" + name + ".pem";
    const std::string key = certificateFolder + "/" + name + ".key";
    // The array points into the strings above, so they must live until the spawn call returns; the
    // null ends the list.
    std::vector<char*> argv = {const_cast<char*>("python3"),    const_cast<char*>(script.c_str()),
                               const_cast<char*>(root.c_str()), const_cast<char*>(cert.c_str()),
                               const_cast<char*>(key.c_str()),  nullptr};
    pid_t pid = -1;
    const int spawned = posix_spawnp(&pid, "python3", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (spawned != 0) {
        ::close(out[0]);
        return;
    }
    // Kept before the port is known, so that the destructor also ends a child that never reports
    // one.
    pid_ = pid;
    // The first line is the port; a server that does not start within a
    // minute (a loaded machine starts the interpreter slowly) has failed.
    std::string line;
    pollfd p{out[0], POLLIN, 0};
    // Only polls that time out are counted: 600 of 100 ms make the minute. The line may arrive in
    // pieces, hence the search for its end.
    for (int waited = 0; line.find('\n') == std::string::npos && waited < 600;) {
        const int ready = ::poll(&p, 1, 100);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0)
            break;
        if (ready == 0) {
            ++waited;
            continue;
        }
        char buffer[64];
        ssize_t n = ::read(out[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        // Zero bytes mean that the child has closed its output, usually by exiting. This shows
        // only because the parent closed its own write end.
        if (n <= 0)
            break;
        line.append(buffer, size_t(n));
    }
    ::close(out[0]);
    // Conversion stops at the line end, so "8443" and a newline give 8443; no output gives 0,
    // which means not started.
    port_ = std::atoi(line.c_str());
}

HttpsTestServer::~HttpsTestServer()
{
    // The test matters because kill with -1 would signal every process it may reach. Waiting
    // afterwards leaves no zombie behind.
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
}

std::string HttpsTestServer::Url(const std::string& path) const
{
    return "https://127.0.0.1:" + std::to_string(port_) + "/" + path;
}
