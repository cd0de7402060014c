// Designers sharing a tag store: one, two and four designers, each a
// process of its own with its own connection, adding tags one a call (as
// the link's commit does) and then changing each of them (lock, fetch,
// modify, unlock), on the local SQLite store and on a PostgreSQL server of
// the benchmark's own (tests/xchlink/TagServerProcess). On the server the
// designers log in with one account (the store's maker) or with two (every
// other designer with a second account, let in with add-designer, as a team
// shares a store). Counters:
//   tags_s_designer  operations per second of one designer (the mean)
//   tags_s_total     operations per second of all designers together
//   x_alone          tags_s_total / the one designer's tags_s_total
//   wait_ms_max      the longest single call any designer waited
//   x_call           wait_ms_max / the one designer's mean call
#include "tests/xchlink/TagServerProcess.h"
#include "xchlink/CDEAdmin.h"
#include "xchlink/CDEBytes.h"
#include "xchlink/TagStore.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <sys/wait.h>
#include <tuple>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kBenchTags = 300;
constexpr int32_t kBenchController = 201;

class TagStoreBenchLink : public CCDEinterface {
public:
    ~TagStoreBenchLink() override { StopChangeNotices(); }
    int OnChangeNotify(const tCDEChange*) override { return 0; }
    int OnAsyncComplete(long, tCDEErrCode) override { return 0; }
};

struct TagStoreBenchStore {
    std::string server;
    std::string database;
    std::string user;
    std::string password;
    // The server's second account (none on the local store).
    std::string otherUser;
    std::string otherPassword;
};

// What one designer measured: its time, its operations, its longest and
// total call time (microseconds), its failed calls.
struct TagStoreBenchResult {
    double seconds = 0;
    int64_t operations = 0;
    int64_t longestUs = 0;
    int64_t callsUs = 0;
    int64_t failures = 0;
};

tCDEErrCode TagStoreBenchConnect(TagStoreBenchLink& link, const TagStoreBenchStore& store, int package,
                                 const char* project)
{
    link.SetDatabaseName(store.database.c_str());
    tCDEErrCode result =
        link.OpenConnection(CDE_SYNCHRONOUS, nullptr, store.server.c_str(), package, project, CDE_PROTOCOL);
    if (result == CDE_OK)
        result = link.Login(CDE_SYNCHRONOUS, nullptr, store.user.c_str(), store.password.c_str());
    return result;
}

// One designer: adds its tags, then changes each one's description.
TagStoreBenchResult TagStoreBenchDesigner(const TagStoreBenchStore& store, int designer, int accounts)
{
    TagStoreBenchResult result;
    TagStoreBenchLink link;
    // On the local store each designer is a user of its own; on the server
    // every other designer takes the second account when there are two.
    TagStoreBenchStore mine = store;
    if (mine.password.empty())
        mine.user += std::to_string(designer);
    else if (accounts == 2 && designer % 2 == 1)
        std::tie(mine.user, mine.password) = std::tie(store.otherUser, store.otherPassword);
    if (TagStoreBenchConnect(link, mine, CDE_PACKAGE_PROJECT, "Line") != CDE_OK) {
        result.failures = 1;
        return result;
    }
    const int32_t projects[] = {int32_t(link.GetMyProjID()), 0};
    const auto start = std::chrono::steady_clock::now();
    auto timed = [&](const auto& call) {
        const auto before = std::chrono::steady_clock::now();
        const tCDEErrCode code = call();
        const int64_t us =
            std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - before).count();
        result.longestUs = std::max(result.longestUs, us);
        result.callsUs += us;
        ++result.operations;
        result.failures += code != CDE_OK;
        return code;
    };
    std::vector<int32_t> ids;
    for (int i = 0; i < kBenchTags; ++i) {
        unsigned char records[2 * CDE_TAG_RECORD_SIZE] = {};
        CDEWriteText(records, kCDETagName, 70, FormatString("D%dT%04d", designer, i).c_str());
        CDEWriteInt32(records + kCDETagControllerId, kBenchController);
        CDEWriteInt16(records + kCDETagTypeCode, 30);
        CDEWriteText(records, kCDETagDevice, 8, "D");
        CDEWriteInt32(records + kCDETagAddress, i);
        CDEWriteInt16(records + kCDETagBit, -1);
        timed([&] { return link.AddCDEtags(CDE_SYNCHRONOUS, nullptr, records, projects, nullptr, nullptr); });
        link.LookUpCdeTags(CDE_SYNCHRONOUS, nullptr, records, nullptr, 20);
        ids.push_back(CDEReadInt32(records + kCDETagId));
    }
    for (const int32_t id : ids) {
        timed([&] {
            const int32_t list[] = {id, 0};
            tCDEErrCode code = link.LockNodes(CDE_SYNCHRONOUS, nullptr, list, nullptr);
            if (code != CDE_OK)
                return code;
            std::vector<CMXCNode> nodes;
            code = CDEReadNodes([&](int type, tBufferFetch* h,
                                    tBufferFetch* d) { return link.FetchNodesList(type, nullptr, list, h, d); },
                                nodes);
            if (code == CDE_OK && nodes.size() == 1) {
                std::vector<unsigned char> block(4 + nodes[0].GetData().size());
                CDEWriteInt32(block.data(), int32_t(nodes[0].GetData().size()));
                std::memcpy(block.data() + 4, nodes[0].GetData().data(), nodes[0].GetData().size());
                CDEWriteText(block.data() + 4, kCDEGlobalTagDescription,
                             kCDEGlobalTagControllerId - kCDEGlobalTagDescription, "changed");
                code = link.ModifyNodes(CDE_SYNCHRONOUS, nullptr, nodes[0].m_header, block.data(), nullptr);
            }
            const tCDEErrCode unlocked = link.UnlockNodes(CDE_SYNCHRONOUS, nullptr, list, nullptr);
            return code != CDE_OK ? code : unlocked;
        });
    }
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return result;
}

// A fresh store of the kind: a data folder of its own, or a database of
// the server's own.
TagStoreBenchStore TagStoreBenchFresh(bool local, std::string* folder)
{
    static int made = 0;
    ++made;
    if (local) {
        char dir[] = "/tmp/pnf-tagstore-bench-XXXXXX";
        *folder = mkdtemp(dir) ? dir : "";
        setenv("XDG_DATA_HOME", folder->c_str(), 1);
        return {"127.0.0.1:3294", "tags", "designer", "", "", ""};
    }
    // A team's two accounts that share nothing else: the maker of the store
    // (who may make its designers' role) owns the database.
    TagServerProcess& server = TagServerProcess::Get();
    const std::string suffix = std::to_string(made);
    const std::string database = "bench" + suffix;
    std::string error = server.Error();
    if (error.empty())
        error = server.Admin("postgres", "CREATE ROLE benchmaker" + suffix +
                                             " LOGIN CREATEROLE PASSWORD 'maker'; "
                                             "CREATE ROLE benchother" +
                                             suffix + " LOGIN PASSWORD 'other'");
    if (error.empty())
        error = server.Admin("postgres", "CREATE DATABASE " + database + " OWNER benchmaker" + suffix);
    if (!error.empty()) {
        std::fprintf(stderr, "tagstore_bench: no PostgreSQL server: %s\n", error.c_str());
        std::exit(1);
    }
    return {"127.0.0.1:" + std::to_string(server.Port()),
            database,
            "benchmaker" + suffix,
            "maker",
            "benchother" + suffix,
            "other"};
}

// The one designer's figures of each store, for the ratios.
std::map<bool, std::pair<double, double>>& TagStoreBenchAlone()
{
    static std::map<bool, std::pair<double, double>> alone;
    return alone;
}

void BM_TagStoreDesigners(benchmark::State& state)
{
    const bool local = state.range(0) == 0;
    const int designers = int(state.range(1));
    const int accounts = int(state.range(2));
    for (auto _ : state) {
        std::string folder;
        const TagStoreBenchStore store = TagStoreBenchFresh(local, &folder);
        // The designers are forked before this process opens the store.
        std::vector<pid_t> pids;
        std::vector<int> pipes;
        int go[2];
        if (pipe(go) != 0) {
            state.SkipWithError("no pipe");
            return;
        }
        for (int d = 0; d < designers; ++d) {
            int out[2];
            if (pipe(out) != 0) {
                state.SkipWithError("no pipe");
                return;
            }
            const pid_t pid = fork();
            if (pid == 0) {
                close(go[1]);
                close(out[0]);
                char byte = 0;
                TagStoreBenchResult result;
                result.failures = 1;
                if (read(go[0], &byte, 1) == 1)
                    result = TagStoreBenchDesigner(store, d, accounts);
                const ssize_t written = write(out[1], &result, sizeof result);
                _exit(written == ssize_t(sizeof result) ? 0 : 1);
            }
            close(out[1]);
            pids.push_back(pid);
            pipes.push_back(out[0]);
        }
        close(go[0]);
        {
            TagStoreBenchLink admin;
            int32_t project = 0;
            int32_t link = 0;
            if (TagStoreBenchConnect(admin, store, CDE_PACKAGE_DATABASE, "host") != CDE_OK ||
                CDEAddProject(admin, "Line", "", kBenchController, &project, &link) != CDE_OK ||
                (!store.otherUser.empty() && admin.AddDesigner(store.otherUser) != CDE_OK))
                state.SkipWithError("the store cannot be set up");
        }
        const auto start = std::chrono::steady_clock::now();
        for (int d = 0; d < designers; ++d)
            if (write(go[1], "gggg", 1) != 1)
                state.SkipWithError("no start");
        close(go[1]);
        std::vector<TagStoreBenchResult> results(static_cast<size_t>(designers));
        for (int d = 0; d < designers; ++d) {
            if (read(pipes[size_t(d)], &results[size_t(d)], sizeof(TagStoreBenchResult)) !=
                ssize_t(sizeof(TagStoreBenchResult)))
                results[size_t(d)].failures = 1;
            close(pipes[size_t(d)]);
            waitpid(pids[size_t(d)], nullptr, 0);
        }
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!folder.empty()) {
            std::error_code ec;
            std::filesystem::remove_all(folder, ec);
        }
        double perDesigner = 0;
        int64_t operations = 0;
        int64_t failures = 0;
        int64_t longest = 0;
        int64_t callsUs = 0;
        for (const TagStoreBenchResult& r : results) {
            perDesigner += r.seconds > 0 ? double(r.operations) / r.seconds : 0;
            operations += r.operations;
            failures += r.failures;
            longest = std::max(longest, r.longestUs);
            callsUs += r.callsUs;
        }
        const double total = double(operations) / wall;
        if (designers == 1)
            TagStoreBenchAlone()[local] = {total, operations ? double(callsUs) / double(operations) : 0};
        const auto [aloneTotal, aloneCallUs] = TagStoreBenchAlone()[local];
        state.counters["tags_s_designer"] = perDesigner / designers;
        state.counters["tags_s_total"] = total;
        state.counters["x_alone"] = aloneTotal > 0 ? total / aloneTotal : 0;
        state.counters["wait_ms_max"] = double(longest) / 1000;
        state.counters["x_call"] = aloneCallUs > 0 ? double(longest) / aloneCallUs : 0;
        state.counters["failures"] = double(failures);
        state.SetIterationTime(wall);
    }
}

BENCHMARK(BM_TagStoreDesigners)
    ->ArgNames({"server", "designers", "accounts"})
    ->ArgsProduct({{0, 1}, {1, 2, 4}, {1}})
    ->Args({1, 2, 2})
    ->Args({1, 4, 2})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
