// The project file of a large project read and written through the text
// archive and the project objects, against a plain INI tokenizer over the
// same bytes (it only splits lines into sections and key/value pairs): the
// floor no reader of this format can go below. The load also reports its
// peak resident memory as a multiple of the file size.

#include "bench/BenchProject.h"
#include "project/DMain.h"
#include "project/DProject.h"

#include <benchmark/benchmark.h>
#include <ini.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace {

// About 50 MB of project text.
constexpr double kTargetBytes = 50e6;

struct LargeFile {
    std::string path;
    double bytes = 0;
    int blocks = 0;
    size_t kinds = 0;
};

// Generated once: a small project tells the bytes per block, the large one
// is scaled to the target.
const LargeFile& largeFile()
{
    static const LargeFile file = [] {
        LargeFile f;
        f.path = BenchFolder() + "/large.zpa";
        const int probeBlocks = 10;
        {
            std::unique_ptr<DProject> probe = MakeBenchProject(probeBlocks);
            probe->SaveToFile(f.path.c_str());
            SetCurrentProject(nullptr);
        }
        const double probeBytes = double(std::filesystem::file_size(f.path));
        f.blocks = int(kTargetBytes / probeBytes * probeBlocks) + 1;
        {
            std::unique_ptr<DProject> project = MakeBenchProject(f.blocks);
            f.kinds = BenchObjectKinds(*project).size();
            project->SaveToFile(f.path.c_str());
            SetCurrentProject(nullptr);
        }
        // Read once and written again: the load settles what a generated
        // project leaves open (the controller port the driver takes), so
        // that every later save writes the same bytes.
        auto settled = std::make_unique<DProject>();
        settled->CreateContents(0);
        settled->LoadFromFile(f.path.c_str());
        settled->SaveToFile(f.path.c_str());
        SetCurrentProject(nullptr);
        f.bytes = double(std::filesystem::file_size(f.path));
        return f;
    }();
    return file;
}

int countPairs(void* user, const char*, const char*, const char*)
{
    ++*static_cast<long*>(user);
    return 1;
}

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void setRatio(benchmark::State& state, double seconds, double passes)
{
    const double floor = GetReferenceSeconds("ini");
    if (floor > 0 && passes > 0)
        state.counters["x_floor"] = (seconds / passes) / floor;
}

void BM_IniTokenizerFloor(benchmark::State& state)
{
    const LargeFile& f = largeFile();
    long pairs = 0;
    double seconds = 0;
    for (auto _ : state) {
        pairs = 0;
        const auto start = std::chrono::steady_clock::now();
        if (ini_parse(f.path.c_str(), countPairs, &pairs) < 0)
            state.SkipWithError("the file did not open");
        seconds += secondsSince(start);
        benchmark::DoNotOptimize(pairs);
    }
    SetReferenceSeconds("ini", seconds / double(state.iterations()));
    state.SetBytesProcessed(int64_t(f.bytes) * int64_t(state.iterations()));
    state.counters["MB"] = f.bytes / 1e6;
    state.counters["pairs"] = double(pairs);
}

void BM_ProjectLoad(benchmark::State& state)
{
    BenchSetUp();
    const LargeFile& f = largeFile();
    double seconds = 0;
    double peak = 0;
    for (auto _ : state) {
        auto project = std::make_unique<DProject>();
        project->CreateContents(0);
        ResetPeakRss();
        const size_t before = CurrentRss();
        const auto start = std::chrono::steady_clock::now();
        if (project->LoadFromFile(f.path.c_str()) != 1)
            state.SkipWithError("the project did not load");
        seconds += secondsSince(start);
        peak = std::max(peak, double(PeakRss()) - double(before));
        SetCurrentProject(nullptr);
        state.PauseTiming();
        project.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(int64_t(f.bytes) * int64_t(state.iterations()));
    setRatio(state, seconds, double(state.iterations()));
    state.counters["peak_x_file"] = peak / f.bytes;
    state.counters["blocks"] = 2.0 * f.blocks;
    state.counters["kinds"] = double(f.kinds);
}

void BM_ProjectSave(benchmark::State& state)
{
    BenchSetUp();
    const LargeFile& f = largeFile();
    auto project = std::make_unique<DProject>();
    project->CreateContents(0);
    if (project->LoadFromFile(f.path.c_str()) != 1) {
        state.SkipWithError("the project did not load");
        return;
    }
    const std::string out = BenchFolder() + "/saved.zpa";
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (project->SaveToFile(out.c_str()) != 1)
            state.SkipWithError("the project was not saved");
        seconds += secondsSince(start);
    }
    state.SetBytesProcessed(int64_t(f.bytes) * int64_t(state.iterations()));
    setRatio(state, seconds, double(state.iterations()));
    state.counters["same_size"] = std::filesystem::file_size(out) == std::filesystem::file_size(f.path) ? 1 : 0;
    SetCurrentProject(nullptr);
}

} // namespace

// The floor first: the subjects' ratios are taken against it.
BENCHMARK(BM_IniTokenizerFloor)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_ProjectLoad)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_ProjectSave)->Unit(benchmark::kMillisecond)->MinTime(2);
