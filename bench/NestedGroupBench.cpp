// The load of a project whose graphic block holds groups nested 50 deep,
// against the load of a flat project of the same size: each level of
// nesting must cost about what a flat object costs, not twice the level
// inside it. Times are the thread's CPU time.

#include "bench/BenchProject.h"
#include "project/DBlock.h"
#include "project/DBlockContainer.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "screenobjects/DGrGroup.h"
#include "screenobjects/DGrShapes.h"

#include <benchmark/benchmark.h>

#include <ctime>
#include <filesystem>
#include <memory>
#include <string>

namespace {

constexpr int kDepth = 50;

struct Files {
    std::string nested, flat;
    double nestedBytes = 0, flatBytes = 0;
};

// The small generated project with the nested groups in its first graphic
// block; the flat one gets rectangles instead until it is as large.
const Files& files()
{
    static const Files made = [] {
        Files f;
        f.nested = BenchFolder() + "/nested.zpa";
        f.flat = BenchFolder() + "/flat.zpa";
        {
            std::unique_ptr<DProject> project = MakeBenchProject(1);
            DGrObject* inner = new DGrRectangle(10, 20, 30, 40);
            for (int level = 0; level < kDepth; ++level) {
                auto* group = new DGrGroup(10, 20, 30, 40);
                group->AddMember(inner);
                inner = group;
            }
            BenchFirstGraphicBlock(*project)->AddTail(inner);
            project->SaveToFile(f.nested.c_str());
            SetCurrentProject(nullptr);
        }
        f.nestedBytes = double(std::filesystem::file_size(f.nested));
        for (int count = 64;; count += count / 4) {
            std::unique_ptr<DProject> project = MakeBenchProject(1);
            DBlock* block = BenchFirstGraphicBlock(*project);
            for (int i = 0; i < count; ++i)
                block->AddTail(new DGrRectangle(10 + i % 200, 20, 30, 40));
            project->SaveToFile(f.flat.c_str());
            SetCurrentProject(nullptr);
            f.flatBytes = double(std::filesystem::file_size(f.flat));
            if (f.flatBytes >= f.nestedBytes)
                break;
        }
        return f;
    }();
    return made;
}

double loadSeconds(benchmark::State& state, const std::string& path)
{
    double seconds = 0;
    for (auto _ : state) {
        auto project = std::make_unique<DProject>();
        project->CreateContents(0);
        const double start = BenchThreadSeconds();
        if (project->LoadFromFile(path.c_str()) != 1)
            state.SkipWithError("the project did not load");
        seconds += BenchThreadSeconds() - start;
        SetCurrentProject(nullptr);
        state.PauseTiming();
        project.reset();
        state.ResumeTiming();
    }
    return seconds / double(state.iterations());
}

void BM_FlatLoad(benchmark::State& state)
{
    BenchSetUp();
    const Files& f = files();
    const double perPass = loadSeconds(state, f.flat);
    SetReferenceSeconds("flat_load", perPass);
    state.counters["KB"] = f.flatBytes / 1e3;
    state.counters["cpu_ms"] = 1e3 * perPass;
}

void BM_NestedLoad(benchmark::State& state)
{
    BenchSetUp();
    const Files& f = files();
    const double perPass = loadSeconds(state, f.nested);
    if (const double flat = GetReferenceSeconds("flat_load"); flat > 0)
        state.counters["x_flat"] = perPass / flat;
    state.counters["KB"] = f.nestedBytes / 1e3;
    state.counters["cpu_ms"] = 1e3 * perPass;
    state.counters["depth"] = kDepth;
}

} // namespace

// The reference first: the nested load's ratio is taken against it.
BENCHMARK(BM_FlatLoad)->Unit(benchmark::kMillisecond)->MinTime(1);
BENCHMARK(BM_NestedLoad)->Unit(benchmark::kMillisecond)->MinTime(1);
