// The benchmark programs' main: the heap is set up as the program's own
// (huge pages where the system offers them), so a load measured here
// pays what it pays in the program.
#include "platform/base/Memory.h"

#include <benchmark/benchmark.h>

int main(int argc, char** argv)
{
    UseHugePageHeap(argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
