// The graphic block editor at scale: a block of 100, 1,000 and 5,000
// objects of every kind the bench model encodes, nine of them in a corner
// of the display and the rest on a grid below, opened in the running
// program's graphic block view. It
// measures the whole window's repaint, the repaint after one object was
// moved (what the move damaged, not the block), the whole move as the
// mouse does it, Select All and the Undo of a move, each with its ratio
// to the same figure at 100 objects. Times are the thread's CPU time (the
// view paints on the calling thread); `redrawn` is the share of the
// display the last paint drew again.

#include "bench/BenchProject.h"
#include "platform/ui/MessageLoop.h"
#include "platform/ui/Window.h"
#include "project/DBlock.h"
#include "project/DBlockContainer.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "screenobjects/DGrObject.h"
#include "tests/support/ProgramRun.h"
#include "ui/editors/CViewGraph.h"
#include "ui/shell/CZPWinDoc.h"
#include "ui/shell/ViewManager.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace {

// The editor's commands, as the menus send them.
constexpr UINT kGraphBenchSelectAll = 30151;
constexpr UINT kGraphBenchUndo = 57643;
// The corner of the display where the moved object and its neighbours
// stand (terminal pixels).
constexpr int kGraphBenchCorner = 72;

// A project file whose first graphic block holds `objects` objects, the
// generator's kinds in turn, each in a cell of a grid over the display.
std::string graphBenchFile(int objects, unsigned& blockNo)
{
    static std::map<int, std::pair<std::string, unsigned>> files;
    auto& entry = files[objects];
    if (entry.first.empty()) {
        // The generator's graphic block holds one object of each kind a
        // copy: enough copies for the objects asked for.
        int kinds = 1;
        {
            std::unique_ptr<DProject> probe = MakeBenchProject(1);
            if (DBlock* first = BenchFirstGraphicBlock(*probe, true))
                kinds = std::max(1, first->GetCount());
            SetCurrentProject(nullptr);
        }
        std::unique_ptr<DProject> project = MakeBenchProject(1, objects / kinds + 1);
        DBlock* block = BenchFirstGraphicBlock(*project, true);
        if (!block)
            return {};
        while (block->GetCount() > objects) {
            POSITION last = nullptr;
            block->GetLast(last);
            block->DeleteAt(last);
        }
        // The moved object and its eight neighbours stand in a corner of
        // their own, the same at every size: the move's damaged area then
        // holds as many objects in each run, and what grows is the rest
        // of the block, laid on a grid below them.
        const int width = GetDisplayWidth(), height = GetDisplayHeight();
        const int top = kGraphBenchCorner + 16;
        const int rest = std::max(1, objects - 9);
        const int columns = std::max(1, int(std::ceil(std::sqrt(double(rest) * width / (height - top)))));
        const int rows = (rest + columns - 1) / columns;
        const int cellX = std::max(2, width / columns), cellY = std::max(2, (height - top) / rows);
        const int cell = kGraphBenchCorner / 3;
        POSITION p = nullptr;
        int i = 0;
        for (DBase* child = block->GetFirst(p); child; child = block->GetNext(p), ++i) {
            auto* object = dynamic_cast<DGrObject*>(child);
            if (!object)
                continue;
            if (i < 9) {
                const int x = (i % 3) * cell, y = (i / 3) * cell;
                object->SetRect(DRect(x, y, x + cell - 3, y + cell - 3));
            } else {
                const int x = ((i - 9) % columns) * cellX, y = top + ((i - 9) / columns) * cellY;
                object->SetRect(DRect(x, y, x + cellX - 2, y + cellY - 2));
            }
        }
        project->ComputeSize();
        entry.first = BenchFolder() + "/graph-" + std::to_string(objects) + ".zpa";
        entry.second = block->GetNo();
        project->SaveToFile(entry.first.c_str());
        SetCurrentProject(nullptr);
    }
    blockNo = entry.second;
    return entry.first;
}

// The program with the block of a size open in its graphic editor; one
// at a time, the last one kept for the next benchmark of the same size.
struct GraphBenchSession {
    std::unique_ptr<ProgramRun> run;
    CViewGraph* view = nullptr;
    int objects = 0;
};

CViewGraph* openGraphView(int objects)
{
    static auto* session = new GraphBenchSession;
    if (session->view && session->objects == objects)
        return session->view;
    session->view = nullptr;
    session->run.reset();
    unsigned no = 0;
    const std::string path = graphBenchFile(objects, no);
    if (path.empty())
        return nullptr;
    session->run = std::make_unique<ProgramRun>();
    if (!session->run->Start() || !session->run->App().OpenDocumentFile(path.c_str()))
        return nullptr;
    if (!OpenGraphicBlockView(no))
        return nullptr;
    PumpWindowMessages();
    session->view = dynamic_cast<CViewGraph*>(FindView(VIEW_GRAPHIC_EDITOR, int(no)));
    session->objects = objects;
    return session->view;
}

CPoint windowPoint(CViewGraph* view, int x, int y)
{
    const int zoom = view->GetZoom();
    return CPoint(view->GetContext().TerminalToWindowX(x) + zoom / 2,
                  view->GetContext().TerminalToWindowY(y) + zoom / 2);
}

// Nothing selected, and the window painted.
void unselect(CViewGraph* view)
{
    view->GetEngine().ClearSelection();
    PumpWindowMessages();
}

// The middle object of the corner dragged by dx terminal pixels, as
// the mouse does it: pressed at its centre while nothing is selected (a
// press on a selected object may take a handle and resize it), so the press
// selects it and the drag moves it. The paint the move asks for is left
// for the caller to pump.
void dragMiddleObject(CViewGraph* view, int dx)
{
    DBlock* block = view->GetBlock();
    POSITION p = nullptr;
    DBase* child = block->GetFirst(p);
    for (int i = 0; i < 4 && child; ++i)
        child = block->GetNext(p);
    auto* object = dynamic_cast<DGrObject*>(child);
    if (!object)
        return;
    DRect r;
    object->GetRect(r);
    const CPoint from = windowPoint(view, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    const CPoint to(from.x + dx * view->GetZoom(), from.y);
    SendLeftMouse(view, WM_LBUTTONDOWN, from);
    SendLeftMouse(view, WM_MOUSEMOVE, CPoint((from.x + to.x) / 2, from.y));
    SendLeftMouse(view, WM_MOUSEMOVE, to);
    SendLeftMouse(view, WM_LBUTTONUP, to);
}

void command(CViewGraph* view, UINT id) { view->SendMessage(WM_COMMAND, id); }

// The figures of a size: the time per pass, its ratio to the 100 objects'
// run of the same benchmark, the share of the display the last paint drew.
void report(benchmark::State& state, const char* what, double seconds, CViewGraph* view)
{
    const int objects = int(state.range(0));
    const double perPass = seconds / double(state.iterations());
    const std::string key = std::string(what) + " 100";
    if (objects == 100)
        SetReferenceSeconds(key.c_str(), perPass);
    if (const double first = GetReferenceSeconds(key.c_str()); first > 0)
        state.counters["x_100"] = perPass / first;
    state.counters["cpu_ms"] = 1e3 * perPass;
    state.counters["objects"] = view->GetBlock()->GetCount();
    const CRect r = view->GetLastRedrawnRect();
    const double area = double(std::max(0, r.Width() + 1)) * double(std::max(0, r.Height() + 1));
    state.counters["redrawn"] = area / (double(GetDisplayWidth()) * double(GetDisplayHeight()));
}

CViewGraph* setUp(benchmark::State& state)
{
    BenchSetUp();
    if (!InitWidgetLayer()) {
        state.SkipWithError("no widget layer");
        return nullptr;
    }
    CViewGraph* view = openGraphView(int(state.range(0)));
    if (!view)
        state.SkipWithError("the block did not open in the graphic editor");
    return view;
}

// Each pass: `prepare` untimed, then `timed` and the paint it asks for
// on the thread's CPU clock; the figures go under `what`.
void measure(benchmark::State& state, const char* what, const std::function<void(CViewGraph*)>& prepare,
             const std::function<void(CViewGraph*)>& timed)
{
    CViewGraph* view = setUp(state);
    if (!view)
        return;
    double seconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        prepare(view);
        state.ResumeTiming();
        const double start = BenchThreadSeconds();
        timed(view);
        PumpWindowMessages();
        seconds += BenchThreadSeconds() - start;
    }
    report(state, what, seconds, view);
    view->GetEngine().ClearSelection();
}

void nothing(CViewGraph*) {}

void BM_GraphFullRepaint(benchmark::State& state)
{
    measure(state, "full", nothing, [](CViewGraph* view) { view->Invalidate(FALSE); });
}

// Only the paint after the move is timed: the move's own work (its undo
// snapshot and drag images, each of the whole block) is the next figure's.
void BM_GraphMoveRepaint(benchmark::State& state)
{
    int dx = 10;
    measure(
        state, "move repaint",
        [&dx](CViewGraph* view) {
            unselect(view);
            dragMiddleObject(view, dx);
            dx = -dx;
        },
        nothing);
}

void BM_GraphMove(benchmark::State& state)
{
    int dx = 10;
    measure(state, "move", unselect, [&dx](CViewGraph* view) {
        dragMiddleObject(view, dx);
        dx = -dx;
    });
}

void BM_GraphSelectAll(benchmark::State& state)
{
    measure(state, "select all", unselect, [](CViewGraph* view) { command(view, kGraphBenchSelectAll); });
}

void BM_GraphUndoMove(benchmark::State& state)
{
    measure(
        state, "undo",
        [](CViewGraph* view) {
            unselect(view);
            dragMiddleObject(view, 10);
            PumpWindowMessages();
        },
        [](CViewGraph* view) { command(view, kGraphBenchUndo); });
}

} // namespace

BENCHMARK(BM_GraphFullRepaint)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)->MinTime(1);
BENCHMARK(BM_GraphMoveRepaint)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)->MinTime(1);
BENCHMARK(BM_GraphMove)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)->MinTime(1);
BENCHMARK(BM_GraphSelectAll)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)->MinTime(1);
BENCHMARK(BM_GraphUndoMove)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)->MinTime(1);
