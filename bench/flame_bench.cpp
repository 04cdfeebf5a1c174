// SPDX-License-Identifier: MIT
// The flame's per-frame costs beside a memcpy of the same 256 KiB, measured in the same run.
// The ratios are reported as counters: "x_memcpy" is the time of one call over the time of the
// memcpy baseline, so the figures stay comparable on a noisy, shared machine.
#include <FlameClasses.h>
#include <FlameScaler.h>

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr size_t kBytes = 256 * 256 * 4;

// Median seconds of one memcpy of 256 KiB, measured right before the benchmark that compares.
double memcpySeconds() {
    std::vector<char> from(kBytes, 1), to(kBytes);
    std::vector<double> samples;
    for (int round = 0; round < 31; ++round) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < 200; ++i) {
            std::memcpy(to.data(), from.data(), kBytes);
            benchmark::ClobberMemory();
        }
        const auto end = std::chrono::steady_clock::now();
        samples.push_back(std::chrono::duration<double>(end - start).count() / 200);
    }
    std::nth_element(samples.begin(), samples.begin() + 15, samples.end());
    return samples[15];
}

void reportRatio(benchmark::State& state, double baseline) {
    // A rate of baseline-seconds, inverted: seconds of one call per memcpy.
    state.counters["x_memcpy"] =
        benchmark::Counter(baseline * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["memcpy_us"] = baseline * 1e6;
}

void BM_Memcpy256K(benchmark::State& state) {
    std::vector<char> from(kBytes, 1), to(kBytes);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), kBytes);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kBytes));
}

// One step on a field in full burn (after a second of steps the whole span is alight).
void BM_GenerateFlame(benchmark::State& state) {
    auto flame = std::make_unique<TFlame2D>();
    flame->SetFlameWidth(220);
    for (int i = 0; i < 110; ++i) {
        flame->GenerateFlame();
    }
    const double baseline = memcpySeconds();
    for (auto _ : state) {
        flame->GenerateFlame();
        benchmark::ClobberMemory();
    }
    reportRatio(state, baseline);
}

// The whole field through the palette into a 256 x 256 BGRA buffer, as every frame does.
void BM_FlameToPixels(benchmark::State& state) {
    auto flame = std::make_unique<TFlame2D>();
    flame->SelectFlameColor(3);
    for (int i = 0; i < 110; ++i) {
        flame->GenerateFlame();
    }
    std::vector<TGLBGRA> pixels(256 * 256);
    const double baseline = memcpySeconds();
    for (auto _ : state) {
        FlameToPixels(*flame, pixels.data(), 256, 256);
        benchmark::ClobberMemory();
    }
    reportRatio(state, baseline);
}

// The processor's picture: a burning field's texture scaled to a WIDTH x HEIGHT picture, only the
// rows the flame reaches, as every frame on the processor's renderer does. "x_memcpy" compares it
// with the 256 KiB memcpy; "rows" is how many picture rows were drawn.
void BM_FlameScale(benchmark::State& state) {
    auto flame = std::make_unique<TFlame2D>();
    flame->SelectFlameColor(3);
    for (int i = 0; i < 400; ++i) {
        flame->GenerateFlame();
    }
    std::array<TGLBGRA, TFlame2D::PaletteSize> palette{};
    PremultiplyPalette(flame->FPalette, palette);
    std::vector<TGLBGRA> pixels(256 * 256);
    FlameToPixels(*flame, palette.data(), pixels.data(), 256, 256);
    const auto width = static_cast<int32_t>(state.range(0));
    const auto height = static_cast<int32_t>(state.range(1));
    std::vector<uint32_t> picture(static_cast<size_t>(width) * static_cast<size_t>(height));
    const int32_t rows =
        FlameTexture::PictureRowsReached(FlameTexture::LitRows(pixels.data()), height);
    TFlameScaler scaler;
    const double baseline = memcpySeconds();
    for (auto _ : state) {
        scaler.Scale(pixels.data(), picture.data(), width, width, height, rows);
        benchmark::ClobberMemory();
    }
    reportRatio(state, baseline);
    state.counters["rows"] = rows;
}

BENCHMARK(BM_Memcpy256K);
BENCHMARK(BM_GenerateFlame);
BENCHMARK(BM_FlameToPixels);
BENCHMARK(BM_FlameScale)->Args({1280, 800})->Args({1920, 1080})->Args({3840, 2160});

} // namespace
