// Program start to a usable main window, on the offscreen platform: the
// application object's whole start (settings, drivers, models, the main
// frame with its bars, the first project) until the main window shows,
// against an empty main frame of the platform layer made and shown the
// same way (the floor any start pays on this toolkit).

#include "bench/BenchProject.h"
#include "platform/ui/Frame.h"
#include "platform/ui/MessageLoop.h"
#include "tests/support/ProgramRun.h"
#include "ui/shell/Accessors.h"
#include "ui/shell/CMainFrame.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

// The main frame's resource: its menu, accelerators and title.
constexpr UINT kStartupBenchFrameResource = 2;

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_EmptyFrameFloor(benchmark::State& state)
{
    BenchSetUp();
    if (!InitWidgetLayer()) {
        state.SkipWithError("no widget layer");
        return;
    }
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        auto* frame = new CMDIFrameWnd;
        if (!frame->LoadFrame(kStartupBenchFrameResource, WS_OVERLAPPEDWINDOW)) {
            state.SkipWithError("the frame was not made");
            delete frame;
            break;
        }
        frame->ShowWindow(SW_SHOW);
        PumpWindowMessages();
        seconds += secondsSince(start);
        state.PauseTiming();
        frame->DestroyWindow();
        FlushDeferredDeletes();
        state.ResumeTiming();
    }
    SetReferenceSeconds("frame", seconds / double(state.iterations()));
}

void BM_ProgramStart(benchmark::State& state)
{
    BenchSetUp();
    if (!InitWidgetLayer()) {
        state.SkipWithError("no widget layer");
        return;
    }
    double seconds = 0;
    for (auto _ : state) {
        ProgramRun run;
        const auto start = std::chrono::steady_clock::now();
        const BOOL started = run.Start();
        PumpWindowMessages();
        CMainFrame* frame = GetMainFrame();
        if (!started || !frame || !frame->IsWindowVisible())
            state.SkipWithError("the program did not start");
        seconds += secondsSince(start);
        state.PauseTiming();
        run.Stop();
        state.ResumeTiming();
    }
    if (const double floor = GetReferenceSeconds("frame"); floor > 0)
        state.counters["x_frame"] = seconds / double(state.iterations()) / floor;
}

} // namespace

BENCHMARK(BM_EmptyFrameFloor)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1);
BENCHMARK(BM_ProgramStart)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
