// The project file of a large project read and written through the text
// archive and the project objects, against a plain INI tokenizer over the
// same bytes (it only splits lines into sections and key/value pairs): the
// floor no reader of this format can go below. Loads of 1x, 4x and 16x of
// the generated project (16x about 50 MB) show how the cost grows; the
// load also reports its peak resident memory as a multiple of the file
// size. Times are the thread's CPU time. Each load runs in a process of
// its own, forked from the benchmark before it has read or made any large
// project, as a designer's first open runs in a fresh program. Last, the
// 16x file opened through File > Open in the running program (offscreen:
// the file dialog, the progress dialog, the project's windows) against the
// load of the same file.
//
// A virtual machine's CPUs change speed while they run: another guest on
// the same core slows one by half for seconds at a time. A load measured
// seconds after the tokenizer may meet the other speed, so each load's
// process also runs the tokenizer over the file just before the load, on
// the same CPU, each save follows a pass of its own, and their `x_floor`
// is taken against those passes.

#include "bench/BenchProject.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageLoop.h"
#include "platform/ui/WinApp.h"
#include "project/DBlockContainer.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "tests/support/ProgramRun.h"
#include "ui/shell/Accessors.h"
#include "ui/shell/CMainFrame.h"
#include "ui/shell/CZPWinDoc.h"

#include <benchmark/benchmark.h>
#include <ini.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <sched.h>
#include <string>
#include <sys/wait.h>
#include <type_traits>
#include <unistd.h>

namespace {

// About 50 MB of project text at the largest scale (16x; the load that
// settles the generated file takes a few per cent away); the 1x and 4x
// files hold a sixteenth and a quarter of its blocks.
constexpr double kTargetBytes = 52e6;
constexpr int kLargestScale = 16;

// Runs the work in a child process forked from this one and returns what
// it answered; nothing when the child failed. A large project read and
// thrown away leaves the heap cut up: the allocator keeps the freed memory
// between what stays, and the trim before each measured load (for the peak
// figure) hands it back a page at a time, so later loads take it back
// 4 kB at a time instead of in the 2 MB pages of a fresh heap. The work
// that makes, reads or settles a large project runs here, and the parent's
// heap stays as small as a fresh program's.
template <class Result, class Work>
std::optional<Result> inChildProcess(Work&& work)
{
    static_assert(std::is_trivially_copyable_v<Result>);
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return std::nullopt;
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid < 0) {
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        return std::nullopt;
    }
    if (pid == 0) {
        // The child ends here, without the parent's exit work (the run's
        // folder stays for the parent).
        close(pipeEnds[0]);
        Result result{};
        try {
            result = work();
        } catch (...) {
            _exit(2);
        }
        const char* at = reinterpret_cast<const char*>(&result);
        for (size_t left = sizeof result; left > 0;) {
            const ssize_t n = write(pipeEnds[1], at, left);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                _exit(3);
            at += n;
            left -= size_t(n);
        }
        _exit(0);
    }
    close(pipeEnds[1]);
    Result result{};
    size_t got = 0;
    while (got < sizeof result) {
        const ssize_t n = read(pipeEnds[0], reinterpret_cast<char*>(&result) + got, sizeof result - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += size_t(n);
    }
    close(pipeEnds[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (got != sizeof result || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return result;
}

struct GeneratedFile {
    std::string path;
    double bytes = 0;
    int blocks = 0; // blocks the settled file holds, system blocks included
    size_t kinds = 0;
};

double fileBytes(const std::string& path) { return double(std::filesystem::file_size(path)); }

// The shape of the largest file: so many blocks of each kind, with so many
// copies of every object kind each. A small project tells the bytes per
// block; the copies are raised until the model's block numbers hold the
// target.
struct FileShape {
    int blocks = 0;
    int copies = 1;
};

const FileShape& largestShape()
{
    static const FileShape shape = [] {
        // Two small projects tell the bytes a pair of blocks takes: a part
        // that grows with the copies and a part that does not.
        const std::string probePath = BenchFolder() + "/probe.zpa";
        const int probeBlocks = 10;
        auto probe = [&](int copies) {
            std::unique_ptr<DProject> project = MakeBenchProject(probeBlocks, copies);
            project->SaveToFile(probePath.c_str());
            SetCurrentProject(nullptr);
            return fileBytes(probePath) / probeBlocks;
        };
        const double one = probe(1), two = probe(2);
        std::filesystem::remove(probePath);
        auto perPair = [&](int copies) { return one + (two - one) * (copies - 1); };
        FileShape s;
        const int room = BenchMaxBlocks();
        while (s.copies < 64 && perPair(s.copies) * room < kTargetBytes)
            ++s.copies;
        s.blocks = std::min(room, int(kTargetBytes / perPair(s.copies)) + 1);
        return s;
    }();
    return shape;
}

// The generated file of a scale (1, 4 or 16), made once per run. The
// project is made, saved, read and settled in a child process.
const GeneratedFile& generatedFile(int scale)
{
    static std::map<int, GeneratedFile> files;
    GeneratedFile& f = files[scale];
    if (!f.path.empty())
        return f;
    // PNF_BENCH_FILES names a folder that keeps the generated files from
    // run to run (for profiling a load without the generation).
    const char* kept = std::getenv("PNF_BENCH_FILES");
    f.path = std::string(kept && *kept ? kept : BenchFolder().c_str()) + "/large-" + std::to_string(scale) + "x.zpa";
    const bool reuse = kept && *kept && std::filesystem::exists(f.path);
    struct Counts {
        int blocks = 0;
        size_t kinds = 0;
    };
    const std::string& path = f.path;
    const std::optional<Counts> counts = inChildProcess<Counts>([&] {
        Counts c;
        if (reuse) {
            auto project = std::make_unique<DProject>();
            project->CreateContents(0);
            project->LoadFromFile(path.c_str());
            c.blocks = project->GetBlockContainer() ? project->GetBlockContainer()->GetCount() : 0;
            c.kinds = BenchObjectKinds(*project).size();
            return c;
        }
        const FileShape& shape = largestShape();
        {
            std::unique_ptr<DProject> project =
                MakeBenchProject(std::max(1, shape.blocks * scale / kLargestScale), shape.copies);
            c.kinds = BenchObjectKinds(*project).size();
            project->SaveToFile(path.c_str());
            SetCurrentProject(nullptr);
        }
        // Read once and written again: the load settles what a generated
        // project leaves open (the controller port the driver takes), so
        // that every later save writes the same bytes.
        auto settled = std::make_unique<DProject>();
        settled->CreateContents(0);
        settled->LoadFromFile(path.c_str());
        settled->SaveToFile(path.c_str());
        c.blocks = settled->GetBlockContainer() ? settled->GetBlockContainer()->GetCount() : 0;
        return c;
    });
    if (counts) {
        f.blocks = counts->blocks;
        f.kinds = counts->kinds;
    }
    f.bytes = std::filesystem::exists(f.path) ? fileBytes(f.path) : 0;
    return f;
}

int countPairs(void* user, const char*, const char*, const char*)
{
    ++*static_cast<long*>(user);
    return 1;
}

// One pass of the tokenizer over the file: its thread CPU seconds and the
// key/value pairs it found; negative seconds when the file did not open.
double tokenizerPass(const std::string& path, long& pairs)
{
    pairs = 0;
    const double start = BenchThreadSeconds();
    if (ini_parse(path.c_str(), countPairs, &pairs) < 0)
        return -1;
    return BenchThreadSeconds() - start;
}

double processSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

double wallSeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

std::string floorKey(int scale) { return "ini " + std::to_string(scale) + "x"; }
std::string loadKey(int scale) { return "load " + std::to_string(scale) + "x"; }

void BM_IniTokenizerFloor(benchmark::State& state)
{
    BenchSetUp();
    const int scale = int(state.range(0));
    const GeneratedFile& f = generatedFile(scale);
    long pairs = 0;
    double seconds = 0;
    for (auto _ : state) {
        const double pass = tokenizerPass(f.path, pairs);
        if (pass < 0)
            state.SkipWithError("the file did not open");
        else
            seconds += pass;
        benchmark::DoNotOptimize(pairs);
    }
    SetReferenceSeconds(floorKey(scale).c_str(), seconds / double(state.iterations()));
    state.SetBytesProcessed(int64_t(f.bytes) * int64_t(state.iterations()));
    state.counters["MB"] = f.bytes / 1e6;
    state.counters["pairs"] = double(pairs);
    state.counters["cpu_ms"] = 1e3 * seconds / double(state.iterations());
}

// One load of the file in a fresh child process: its thread CPU and wall
// seconds, its growth of the resident set in bytes and the page faults it
// took; and the CPU seconds of the tokenizer's pass over the same file
// just before it.
struct LoadPass {
    double seconds = 0, wall = 0, peak = 0, floor = 0;
    long faults = 0;
    int loaded = 0;
};

// Keeps the calling process on the CPU it runs on now.
void stayOnThisCpu()
{
    const int cpu = sched_getcpu();
    if (cpu < 0)
        return;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(cpu, &one);
    sched_setaffinity(0, sizeof one, &one);
}

std::optional<LoadPass> loadInChildProcess(const std::string& path)
{
    return inChildProcess<LoadPass>([&] {
        LoadPass pass;
        stayOnThisCpu();
        long pairs = 0;
        pass.floor = tokenizerPass(path, pairs);
        if (pass.floor < 0)
            return pass;
        auto project = std::make_unique<DProject>();
        project->CreateContents(0);
        ResetPeakRss();
        const size_t before = CurrentRss();
        const long faults = BenchThreadPageFaults();
        const double start = BenchThreadSeconds(), wallStart = wallSeconds();
        pass.loaded = project->LoadFromFile(path.c_str()) == 1 ? 1 : 0;
        pass.seconds = BenchThreadSeconds() - start;
        pass.wall = wallSeconds() - wallStart;
        pass.faults = BenchThreadPageFaults() - faults;
        pass.peak = double(PeakRss()) - double(before);
        return pass;
    });
}

void BM_ProjectLoad(benchmark::State& state)
{
    BenchSetUp();
    const int scale = int(state.range(0));
    const GeneratedFile& f = generatedFile(scale);
    double seconds = 0, floor = 0;
    double peak = 0, faults = 0;
    for (auto _ : state) {
        const std::optional<LoadPass> pass = loadInChildProcess(f.path);
        if (!pass || !pass->loaded) {
            state.SkipWithError("the project did not load");
            break;
        }
        seconds += pass->seconds;
        floor += pass->floor;
        peak = std::max(peak, pass->peak);
        faults += double(pass->faults);
        // The iteration's time is the load's, not the fork's and the
        // child's exit.
        state.SetIterationTime(pass->wall);
    }
    if (state.iterations() == 0 || seconds == 0)
        return;
    const double perPass = seconds / double(state.iterations());
    state.SetBytesProcessed(int64_t(f.bytes) * int64_t(state.iterations()));
    // Against the tokenizer's passes in the same processes; the floor of
    // its own benchmark, measured apart, beside it.
    if (floor > 0)
        state.counters["x_floor"] = seconds / floor;
    state.counters["floor_ms"] = 1e3 * floor / double(state.iterations());
    if (const double apart = GetReferenceSeconds(floorKey(scale).c_str()); apart > 0)
        state.counters["x_floor_apart"] = perPass / apart;
    if (scale == 1)
        SetReferenceSeconds(loadKey(1).c_str(), perPass);
    SetReferenceSeconds(loadKey(scale).c_str(), perPass);
    if (const double one = GetReferenceSeconds(loadKey(1).c_str()); one > 0)
        state.counters["x_1x"] = perPass / one;
    state.counters["MB"] = f.bytes / 1e6;
    state.counters["cpu_ms"] = 1e3 * perPass;
    state.counters["peak_x_file"] = peak / f.bytes;
    state.counters["faults"] = faults / double(state.iterations());
    state.counters["blocks"] = double(f.blocks);
    state.counters["kinds"] = double(f.kinds);
}

void BM_ProjectSave(benchmark::State& state)
{
    BenchSetUp();
    const int scale = int(state.range(0));
    const GeneratedFile& f = generatedFile(scale);
    auto project = std::make_unique<DProject>();
    project->CreateContents(0);
    if (project->LoadFromFile(f.path.c_str()) != 1) {
        state.SkipWithError("the project did not load");
        return;
    }
    const std::string out = BenchFolder() + "/saved.zpa";
    double seconds = 0, floor = 0;
    for (auto _ : state) {
        // The tokenizer's pass just before each save, as before each load.
        state.PauseTiming();
        long pairs = 0;
        floor += std::max(0.0, tokenizerPass(f.path, pairs));
        state.ResumeTiming();
        const double start = BenchThreadSeconds();
        if (project->SaveToFile(out.c_str()) != 1)
            state.SkipWithError("the project was not saved");
        seconds += BenchThreadSeconds() - start;
    }
    state.SetBytesProcessed(int64_t(f.bytes) * int64_t(state.iterations()));
    if (floor > 0)
        state.counters["x_floor"] = seconds / floor;
    state.counters["floor_ms"] = 1e3 * floor / double(state.iterations());
    state.counters["MB"] = f.bytes / 1e6;
    state.counters["cpu_ms"] = 1e3 * seconds / double(state.iterations());
    state.counters["same_bytes"] = ReadWholeFile(out) == ReadWholeFile(f.path) ? 1 : 0;
    SetCurrentProject(nullptr);
}

// File > Open as the user runs it in the program: the file dialog
// answered with the file, the load with its progress dialog, the project's
// first window. `x_load` is the wall time against the wall time of a load
// of the same file by the project alone just before each open, in the same
// program (whose heap the opens before have cut up as they did the open's),
// `x_load_cpu` the process's CPU time against those loads'.
void BM_ProgramOpen(benchmark::State& state)
{
    BenchSetUp();
    if (!InitWidgetLayer()) {
        state.SkipWithError("no widget layer");
        return;
    }
    const int scale = int(state.range(0));
    const GeneratedFile& f = generatedFile(scale);
    ProgramRun run;
    if (!run.Start()) {
        state.SkipWithError("the program did not start");
        return;
    }
    PumpWindowMessages();
    ModalDialogHandler previous = SetModalDialogHandler([&](CDialog& dialog) {
        auto* files = dynamic_cast<CFileDialog*>(&dialog);
        if (!files)
            return int(IDCANCEL);
        files->SetFileNameText(f.path.c_str());
        return int(IDOK);
    });
    double seconds = 0, wall = 0, loadSeconds = 0, loadWall = 0;
    for (auto _ : state) {
        state.PauseTiming();
        bool loaded = false;
        {
            auto project = std::make_unique<DProject>();
            project->CreateContents(0);
            const double loadStart = processSeconds(), loadWallStart = wallSeconds();
            loaded = project->LoadFromFile(f.path.c_str()) == 1;
            loadSeconds += processSeconds() - loadStart;
            loadWall += wallSeconds() - loadWallStart;
        }
        state.ResumeTiming();
        if (!loaded) {
            state.SkipWithError("the project did not load");
            break;
        }
        const double start = processSeconds(), wallStart = wallSeconds();
        GetMainFrame()->SendMessage(WM_COMMAND, ID_FILE_OPEN);
        PumpWindowMessages();
        seconds += processSeconds() - start;
        wall += wallSeconds() - wallStart;
        state.PauseTiming();
        CZPWinDoc* doc = GetActiveChildDocument();
        if (!doc || doc->GetPathName() != CString(f.path.c_str()))
            state.SkipWithError("the project did not open");
        if (doc)
            doc->OnCloseDocument();
        PumpWindowMessages();
        state.ResumeTiming();
    }
    SetModalDialogHandler(std::move(previous));
    const double perPass = seconds / double(state.iterations()), wallPerPass = wall / double(state.iterations());
    if (loadWall > 0)
        state.counters["x_load"] = wall / loadWall;
    if (loadSeconds > 0)
        state.counters["x_load_cpu"] = seconds / loadSeconds;
    state.counters["MB"] = f.bytes / 1e6;
    state.counters["cpu_ms"] = 1e3 * perPass;
    state.counters["wall_ms"] = 1e3 * wallPerPass;
}

} // namespace

// The floors first: the subjects' ratios are taken against them.
BENCHMARK(BM_IniTokenizerFloor)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond)->MinTime(1);
BENCHMARK(BM_ProjectLoad)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2);
BENCHMARK(BM_ProjectSave)->Arg(16)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_ProgramOpen)->Arg(16)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
