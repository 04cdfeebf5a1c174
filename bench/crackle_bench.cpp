// What the fire's event scheduling adds to a frame, beside the flame's own step of the same frame
// measured in the same run. "x_flame_step" is the time of one frame's scheduling over the time of
// one flame step, so the figure stays comparable on a noisy, shared machine.
#include <CrackleScheduler.h>
#include <FlameClasses.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <random>
#include <vector>

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Median seconds of one flame step of a frame, measured right before the scheduler's benchmark.
double flameStepSeconds() {
    TFlame2D flame;
    std::vector<double> samples;
    for (int round = 0; round < 31; ++round) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < 20; ++i) {
            flame.Burning(kFrame);
            benchmark::ClobberMemory();
        }
        const auto end = std::chrono::steady_clock::now();
        samples.push_back(std::chrono::duration<double>(end - start).count() / 20);
    }
    std::nth_element(samples.begin(), samples.begin() + 15, samples.end());
    return samples[15];
}

std::vector<TEventKind> bank() {
    std::vector<TEventKind> kinds;
    for (int i = 0; i < 30; ++i) {
        kinds.push_back(static_cast<TEventKind>(i % 5));
    }
    return kinds;
}

// One frame's share of the scheduling at the fastest fire, where events fall due most often.
void BM_CrackleFrame(benchmark::State& state) {
    const double baseline = flameStepSeconds();
    TCrackleScheduler scheduler(bank(), [engine = std::mt19937_64(1)]() mutable {
        return static_cast<double>(engine() >> 11) * 0x1.0p-53;
    });
    std::array<TCrackleEvent, 4> due;
    for (auto _ : state) {
        scheduler.SetFire(1.0, 1.0);
        benchmark::DoNotOptimize(scheduler.Advance(kFrame, due));
        benchmark::ClobberMemory();
    }
    state.counters["x_flame_step"] =
        benchmark::Counter(baseline * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["flame_step_us"] = baseline * 1e6;
}

} // namespace

BENCHMARK(BM_CrackleFrame);
