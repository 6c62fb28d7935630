// How long one full ramp computation takes, next to a plain copy of the same
// 768 entries in the same run.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "engine/ramp.h"
#include "engine/transform.h"

namespace {

void shapeTables() {
    allocateRampTables();
    for (int i = 0; i < rampEntryCount; ++i) capturedRamp[i] = static_cast<std::uint16_t>((i % 256) * 257);
}

void computeWholeRamp(benchmark::State& state) {
    shapeTables();
    // Darken one row, keep one, lift one: every branch of the entry rule.
    for (auto _ : state) {
        computeWorkingRamp(-15, 0, 25);
        benchmark::DoNotOptimize(workingRamp.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * rampEntryCount);
}
BENCHMARK(computeWholeRamp);

void copyWholeRamp(benchmark::State& state) {
    shapeTables();
    for (auto _ : state) {
        std::copy(capturedRamp.begin(), capturedRamp.end(), workingRamp.begin());
        benchmark::DoNotOptimize(workingRamp.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * rampEntryCount);
}
BENCHMARK(copyWholeRamp);

}  // namespace

BENCHMARK_MAIN();
