// SPDX-License-Identifier: MIT
// What the live fire costs: the time to make one second of it at the fastest fire, where the most
// snaps sound, as a share of that second ("core_share": the share of one core its thread takes).
#include <FireSynth.h>

#include <benchmark/benchmark.h>

#include <vector>

namespace {

void BM_FireSecond(benchmark::State& state) {
    TFireSynth synth(1);
    synth.SetBurning(1.0);
    std::vector<float> buffer(2 * 1024);
    constexpr int kBuffersPerSecond = TFireSynth::kRate / 1024;
    for (auto _ : state) {
        for (int i = 0; i < kBuffersPerSecond; ++i) {
            synth.Render(buffer);
        }
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
    }
    state.counters["core_share"] =
        benchmark::Counter(static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

} // namespace

BENCHMARK(BM_FireSecond)->Unit(benchmark::kMillisecond);
