// The project check and the documentation print-out to a PDF file at three
// project sizes (1x, 4x, 16x): the cost must grow with the project, no
// faster. Each size reports its time as a multiple of the 1x run's; the
// print-out (each graphic block with its picture) also its time per page.

#include "bench/BenchProject.h"
#include "docmodel/CVerifyPoint.h"
#include "docmodel/DocPrintOptions.h"
#include "platform/base/PrintInfo.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/MessageLoop.h"
#include "project/DGraphicBlock.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/ShellServices.h"
#include "ui/dialogs/DocumentPrinting.h"
#include "ui/editors/CScreenContext.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace {

// The blocks of each kind in the 1x project.
constexpr int kBaseBlocks = 3;

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The projects, made once per size. Never destroyed: at exit the widget
// layer and the process-wide state they refer to may be gone already.
DProject& sizedProject(int scale)
{
    static auto* projects = new std::map<int, std::unique_ptr<DProject>>;
    std::unique_ptr<DProject>& project = (*projects)[scale];
    if (!project)
        project = MakeBenchProject(kBaseBlocks * scale);
    SetCurrentProject(project.get());
    return *project;
}

// The time per pass of a size, and its multiple of the 1x run's.
void reportScale(benchmark::State& state, const char* what, int scale, double seconds)
{
    const double perPass = seconds / double(state.iterations());
    const std::string key = std::string(what) + " 1x";
    if (scale == 1)
        SetReferenceSeconds(key.c_str(), perPass);
    if (const double one = GetReferenceSeconds(key.c_str()); one > 0)
        state.counters["x_1x"] = perPass / one;
    state.counters["scale"] = scale;
}

void BM_ProjectCheck(benchmark::State& state)
{
    const int scale = int(state.range(0));
    DProject& project = sizedProject(scale);
    double seconds = 0;
    int findings = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        SetVerifying(1, 0);
        project.Verify(nullptr);
        findings = GetVerifyErrorCount();
        SetVerifying(0, 0);
        seconds += secondsSince(start);
    }
    state.counters["findings"] = findings;
    reportScale(state, "check", scale, seconds);
}

// The program's block pictures, counted.
long g_checkPrintBenchPictures = 0;
Dib countedBlockPicture(DBlock* block)
{
    Dib picture = CScreenContext::RenderBlock(block);
    g_checkPrintBenchPictures += picture.IsNull() ? 0 : 1;
    return picture;
}

// The shell's answer for the document's name on each page's header.
struct CheckPrintBenchShell : ShellServices {
    CString GetActiveDocumentPath() override { return "/plans/bench.zpa"; }
};

void BM_PrintToPdf(benchmark::State& state)
{
    const int scale = int(state.range(0));
    if (!InitWidgetLayer()) {
        state.SkipWithError("no widget layer");
        return;
    }
    // Never destroyed, as the projects.
    static auto* shell = new CheckPrintBenchShell;
    static auto* main = new DMain;
    SetShellServices(shell);
    SetMain(main);
    // Each graphic block prints its picture, drawn as the program draws it.
    SetBlockPictureRenderer(&countedBlockPicture);
    g_checkPrintBenchPictures = 0;
    DocPrintOptions& options = main->GetPrintOptions();
    options.Clear();
    options.PrintAll = 1;
    DProject& project = sizedProject(scale);
    const std::string pdf = BenchFolder() + "/print.pdf";
    double seconds = 0;
    UINT pages = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        CDC dc;
        if (!dc.CreatePdfDC(pdf.c_str())) {
            state.SkipWithError("no PDF device");
            break;
        }
        CPrintInfo info;
        BeginDocumentPrinting(&dc, &info);
        dc.StartDoc("Documentation");
        for (UINT page = info.GetMinPage(); page <= info.GetMaxPage(); ++page) {
            info.m_nCurPage = page;
            PrepareDocumentPrintDC(&dc, &info);
            dc.StartPage();
            PrintDocumentPass(&dc, &info);
            dc.EndPage();
        }
        dc.EndDoc();
        pages = info.GetMaxPage();
        EndDocumentPrinting();
        seconds += secondsSince(start);
    }
    (void)project;
    state.counters["pages"] = pages;
    state.counters["pictures"] = double(g_checkPrintBenchPictures) / double(std::max<int64_t>(1, state.iterations()));
    if (pages > 0 && state.iterations() > 0)
        state.counters["ms_page"] = 1e3 * seconds / double(state.iterations()) / double(pages);
    reportScale(state, "print", scale, seconds);
}

} // namespace

BENCHMARK(BM_ProjectCheck)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond)->MinTime(1);
BENCHMARK(BM_PrintToPdf)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1);
