#pragma once
// The tag stores the link's tests run on: the local SQLite file in a
// scratch data folder, and a PostgreSQL server of the test program's own
// on 127.0.0.1 (started at first use, stopped when the program ends) with
// two designer accounts that share one team role.

#include "tests/xchlink/TagServerProcess.h"
#include "xchlink/CDEInterface.h"
#include "xchlink/MXCRecords.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct TagServerAccount {
    std::string user;
    std::string password;
};

// One store for a test: where it is and who may log in.
struct TagServerBackend {
    std::string kind; // "sqlite" or "postgres"
    std::string server;
    std::string database;
    TagServerAccount first;
    TagServerAccount second;
};

// Waits until the condition holds, looking every 10 ms: true once it does,
// false after a minute. The minute only ends a wait that would never end
// (a loaded machine may take seconds for what a quiet one does at once).
bool TagServerEventually(const std::function<bool()>& condition);
// How long the tests wait at most for a worker, a watcher or a server.
inline constexpr std::chrono::seconds kTagServerPatience{60};

// The names of the two stores in a parameterised test's name.
std::string TagServerName(const ::testing::TestParamInfo<const char*>& store);

// The test's SQLite store: a data folder of its own (XDG_DATA_HOME).
TagServerBackend LocalTagServer(const std::string& dataFolder);
// A fresh database on the test program's server; fails the test (naming
// what is missing) when the server cannot be started.
TagServerBackend SharedTagServer();
// A fresh database for a team whose accounts share nothing on the server
// (no common role, no default rights): the first account, new to the
// server, owns the database and, when makesRoles, may make roles; the
// second, new as well, may log in and nothing more.
TagServerBackend TeamTagServer(bool makesRoles);
// A new account of the test program's server that may log in and nothing
// more; its password is "<user>-secret".
TagServerAccount NewTagServerAccount(const std::string& prefix);
// Runs pnf-tagstore with the arguments on the store, logged in as the
// account (the password on standard input): its output and exit status.
std::pair<std::string, int> RunTagStoreTool(const TagServerBackend& backend, const TagServerAccount& account,
                                            const std::string& arguments);
// Runs pnf-tagstore with the arguments and the line on its standard input.
std::pair<std::string, int> RunTagStoreCommand(const std::string& arguments, const std::string& input = "");

// Ends the connections of a user on the shared server (the server goes
// away under them).
void DropTagServerConnections(const std::string& user);

class StoreDb;
// The account's own connection to the store, for what no client call does.
std::unique_ptr<StoreDb> RawTagStore(const TagServerBackend& backend, const TagServerAccount& account);
// Makes the store one that an earlier version left (through the first
// account): no names' columns, index or duplicates table, and each global
// tag and project tag twice. Empty, or what failed.
std::string MakeTagStoreOlder(const TagServerBackend& backend);

// Tag records for AddCDEtags and LookUpCdeTags, ended by a zero one.
struct TagServerRecords {
    std::vector<unsigned char> bytes;

    void Add(const char* name, int32_t controller, int16_t type, const char* device, int32_t address,
             const char* description);
    unsigned char* Done();
};

// A client of the store that records the change notices it receives.
class TagServerClient : public CCDEinterface {
public:
    ~TagServerClient() override { StopChangeNotices(); }

    int OnChangeNotify(const tCDEChange* changes) override;
    int OnAsyncComplete(long, tCDEErrCode) override { return 0; }

    tCDEErrCode Connect(const TagServerBackend& backend, const TagServerAccount& account, int package,
                        const std::string& project);
    // Waits (kTagServerPatience at most) for a notice of the kind and node.
    bool WaitForNotice(int type, int32_t node);
    std::vector<std::pair<int, int32_t>> Notices();
    // An enumeration in its two passes: the nodes, or the failing code.
    tCDEErrCode Nodes(const std::function<tCDEErrCode(int, tBufferFetch*, tBufferFetch*)>& call,
                      std::vector<CMXCNode>& nodes);
    tCDEErrCode NodesWhere(const std::string& condition, std::vector<CMXCNode>& nodes);
    // The root node's id.
    int32_t Root();
    // Adds one node below the parent; its id (0 on failure, code in result).
    int32_t Add(long parent, const std::string& name, int level, int32_t classId, const std::string& data,
                tCDEErrCode* result = nullptr);
    // A designer project with one controller link: the project and link ids.
    std::pair<int32_t, int32_t> MakeProject(const std::string& name, int32_t controllerId);

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::pair<int, int32_t>> m_notices;
};
