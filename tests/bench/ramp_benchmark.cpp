// How long one full ramp computation takes, next to a plain copy of the same
// 768 entries in the same run.
#include <benchmark/benchmark.h>

#include "engine/ramp.h"
#include "engine/transform.h"

namespace {

GammaRamp linearRamp() {
    GammaRamp ramp{};
    for (int i = 0; i < rampEntryCount; ++i) ramp[i] = static_cast<std::uint16_t>((i % 256) * 257);
    return ramp;
}

void computeWholeRamp(benchmark::State& state) {
    const GammaRamp original = linearRamp();
    // Darken one row, keep one, lift one: every branch of the entry rule.
    for (auto _ : state) {
        GammaRamp ramp = computeRamp(original, {-15, 0, 25});
        benchmark::DoNotOptimize(ramp.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * rampEntryCount);
}
BENCHMARK(computeWholeRamp);

void copyWholeRamp(benchmark::State& state) {
    const GammaRamp original = linearRamp();
    for (auto _ : state) {
        GammaRamp ramp = original;
        benchmark::DoNotOptimize(ramp.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * rampEntryCount);
}
BENCHMARK(copyWholeRamp);

}  // namespace

BENCHMARK_MAIN();
