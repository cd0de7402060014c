// The LZO1X round trip of symbol bitmaps, as the project file and the
// download pack them.

#include "docmodel/LzoBuffer.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>

namespace {

// A monochrome bitmap of a drawn symbol: white runs with a few dark strokes,
// the kind of picture a terminal screen shows.
void fillSymbol(unsigned char* bytes, uint32_t size)
{
    uint32_t state = 12345;
    for (uint32_t i = 0; i < size; ++i) {
        state = state * 1103515245u + 12345u;
        const bool stroke = (i % 64) < 6 || ((state >> 16) & 0xFF) < 8;
        bytes[i] = stroke ? static_cast<unsigned char>(state >> 24) : 0xFF;
    }
}

void BM_LzoCompress(benchmark::State& state)
{
    const auto size = static_cast<uint32_t>(state.range(0));
    LzoBuffer buffer(size);
    fillSymbol(buffer.GetInput(), size);
    uint32_t packed = 0;
    for (auto _ : state) {
        if (!buffer.Compress(size, packed))
            state.SkipWithError("compress failed");
        benchmark::DoNotOptimize(packed);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * size);
    state.counters["ratio"] = double(packed) / size;
}

void BM_LzoDecompress(benchmark::State& state)
{
    const auto size = static_cast<uint32_t>(state.range(0));
    LzoBuffer buffer(size);
    fillSymbol(buffer.GetInput(), size);
    uint32_t packed = 0;
    if (!buffer.Compress(size, packed)) {
        state.SkipWithError("compress failed");
        return;
    }
    for (auto _ : state) {
        uint32_t unpacked = 0;
        if (!buffer.Decompress(packed, unpacked) || unpacked != size)
            state.SkipWithError("decompress failed");
        benchmark::DoNotOptimize(buffer.GetInput());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * size);
}

} // namespace

// A small symbol (32x32 at 8 bits), a screen-sized bitmap (320x240) and a
// large one (640x480 at 8 bits).
BENCHMARK(BM_LzoCompress)->Arg(1024)->Arg(76800)->Arg(307200);
BENCHMARK(BM_LzoDecompress)->Arg(1024)->Arg(76800)->Arg(307200);
