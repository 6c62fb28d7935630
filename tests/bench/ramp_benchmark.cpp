// How long one full ramp computation takes, next to a plain copy of the same
// 768 entries in the same run.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "engine/ramp.h"
#include "engine/transform.h"

namespace {

DisplayRamps shapedTables() {
    DisplayRamps ramps;
    allocateRampTables(ramps);
    for (int i = 0; i < rampEntryCount; ++i) ramps.captured[i] = static_cast<std::uint16_t>((i % 256) * 257);
    return ramps;
}

void computeWholeRamp(benchmark::State& state) {
    DisplayRamps ramps = shapedTables();
    // Darken one row, keep one, lift one: every branch of the entry rule.
    for (auto _ : state) {
        computeWorkingRamp(ramps, {-15, 0, 25});
        benchmark::DoNotOptimize(ramps.working.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * rampEntryCount);
}
BENCHMARK(computeWholeRamp);

void copyWholeRamp(benchmark::State& state) {
    DisplayRamps ramps = shapedTables();
    for (auto _ : state) {
        std::copy(ramps.captured.begin(), ramps.captured.end(), ramps.working.begin());
        benchmark::DoNotOptimize(ramps.working.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * rampEntryCount);
}
BENCHMARK(copyWholeRamp);

}  // namespace

BENCHMARK_MAIN();
