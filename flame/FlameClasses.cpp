// SPDX-License-Identifier: MIT
// The fire's heat field: its creation, the fixed time steps of burning, the field turned to pixels.
#include "FlameClasses.h"

#include "FlameRows.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

constexpr int32_t kSeedRows = 7;    // the seed row sits this many rows above the bottom edge
constexpr int32_t kMinRows = 8;     // one rising row above the seed row and the glow below it
constexpr float kMaxBacklog = 0.1f; // seconds of elapsed time that may still turn into steps
// A fire at strength 0 cools this much more per row than as set, and keeps this share of its width
// burning. Its seeds' heat falls to 60% over the first two thirds of the way down, while the flames
// shrink; the embers left then glow out over the last third.
constexpr int32_t kDyingDecay = 6;
constexpr float kDyingSpan = 0.3f;
constexpr float kEmbers = 1.0f / 3.0f;

// The row passes of one step. Cloned for AVX2, picked at load time, because the step runs over the
// whole field many times a second and the wider vectors halve its cost where the CPU has them.
[[gnu::target_clones("avx2", "default")]] void BurnRows(TFlame2D& flame, const int32_t* seed,
                                                        int32_t x0, int32_t x1, int32_t decay) {
    const int32_t seedRow = flame.Height() - kSeedRows;
    FlameRows::Seed(seed, flame.GetScanLine(seedRow), x0, x1);

    // Rising pass: each row from the row below it as already updated in this step.
    for (int32_t y = seedRow; y >= 1; --y) {
        FlameRows::Rise(flame.GetScanLine(y), flame.GetScanLine(y - 1), x0, x1, decay);
    }

    // Glow pass: from the row above the seed row down to the bottom edge, fading as it goes.
    for (int32_t y = seedRow - 1; y <= flame.Height() - 2; ++y) {
        FlameRows::Glow(flame.GetScanLine(y), flame.GetScanLine(y + 1), x0, x1);
    }
}

} // namespace

TFlame2D::TFlame2D() {
    SetFlameWidth(254);
    SetBurningRate(5);
    DefaultPalette();
    Resize(256, 256);
}

void TFlame2D::Resize(int32_t Width, int32_t Height) {
    Width = std::max(Width, 0);
    Height = std::max(Height, 0);
    if (Width == FWidth && Height == FHeight && !FData.empty()) {
        return;
    }
    FWidth = Width;
    FHeight = Height;
    FreeData();
    FData.assign(static_cast<size_t>(Width) * static_cast<size_t>(Height), 0);
    // Every seed byte starts at 25, so every seed cell starts at 0x19191919: far above the
    // ceiling, which the first update clamps it to.
    FSeed.resize(static_cast<size_t>(Width));
    if (!FSeed.empty()) {
        std::memset(FSeed.data(), 25, FSeed.size() * sizeof(TDataFormat));
    }
}

void TFlame2D::FreeData() {
    std::vector<TDataFormat>().swap(FData);
    std::vector<TDataFormat>().swap(FSeed);
}

void TFlame2D::SetFlameWidth(int32_t Cells) {
    FFlameWidth = Cells;
    std::fill(FData.begin(), FData.end(), 0);
}

void TFlame2D::SetBurningRate(int32_t Rate) {
    FStepRate = StepRateOf(Rate);
}

void TFlame2D::SetStrength(float Strength) {
    FStrength = std::clamp(Strength, 0.0f, 1.0f);
}

void TFlame2D::Burning(float Seconds) {
    FElapsed = FElapsed + Seconds;
    if (FElapsed > kMaxBacklog) {
        FElapsed = kMaxBacklog;
    }
    const double step = 1.0 / FStepRate;
    while (FElapsed >= step) {
        FElapsed = static_cast<float>(FElapsed - step);
        GenerateFlame();
    }
}

void TFlame2D::GenerateFlame() {
    const int32_t W = FWidth;
    const int32_t H = FHeight;
    if (H < kMinRows || W < 2 || FData.empty()) {
        return;
    }
    const int32_t flameWidth = std::clamp(FFlameWidth, 0, W - 2);
    const int32_t x0 = (W - flameWidth) / 2;
    const int32_t x1 = W - x0;
    // A dying fire: the seeds' heat capped lower, the outer seeds quenched, more cooling per row.
    const float lost = 1.0f - FStrength;
    const int32_t decay =
        std::max(FDecay, 0) + static_cast<int32_t>(std::lround(lost * kDyingDecay));
    const float glow = std::min(FStrength / kEmbers, 1.0f) * (0.4f + 0.6f * FStrength);
    const auto ceiling = static_cast<int32_t>(std::lround(MaxHeat * glow));
    const auto quenched = static_cast<int32_t>((x1 - x0) * lost * (1.0f - kDyingSpan) / 2.0f);
    int32_t* const seed = FSeed.data();

    // Seed flicker: a bounded random walk per column.
    for (int32_t i = x0; i <= x1; ++i) {
        seed[i] = std::clamp(seed[i] + 4 * Rand(FSeedJitter), 0, ceiling);
    }

    // One quenched run of 1 to 12 seeds, cut short at the right wall.
    const int32_t gapStart = x0 + Random(x1 - x0);
    const int32_t gapEnd = std::min(gapStart + Random(12), x1);
    std::fill(seed + gapStart, seed + gapEnd + 1, 0);
    if (quenched > 0) {
        std::fill(seed + x0, seed + x0 + quenched, 0);
        std::fill(seed + x1 - quenched + 1, seed + x1 + 1, 0);
    }

    BurnRows(*this, seed, x0, x1, decay);
    ++FStepCount;
}

void FlameToPixels(const TFlame2D& Flame, TGLBGRA* Pixels, int32_t Width, int32_t Height) {
    FlameToPixels(Flame, Flame.FPalette.data(), Pixels, Width, Height);
}

void PremultiplyPalette(const std::array<TGLBGRA, TFlame2D::PaletteSize>& Palette,
                        std::array<TGLBGRA, TFlame2D::PaletteSize>& Premultiplied) {
    const auto times = [](uint8_t Channel, uint8_t Alpha) {
        return static_cast<uint8_t>((Channel * Alpha + 127) / 255);
    };
    for (size_t i = 0; i < Palette.size(); ++i) {
        const TGLBGRA c = Palette[i];
        Premultiplied[i] = TGLBGRA{times(c.Blue, c.Alpha), times(c.Green, c.Alpha),
                                   times(c.Red, c.Alpha), c.Alpha};
    }
}

void FlameToPixels(const TFlame2D& Flame, const TGLBGRA* Palette, TGLBGRA* Pixels, int32_t Width,
                   int32_t Height) {
    const TGLBGRA* const palette = Palette;
    for (int32_t y = 0; y < Height; ++y) {
        const TDataFormat* const source = Flame.GetScanLine(Height - 1 - y);
        TGLBGRA* const target = Pixels + std::ptrdiff_t{y} * Width;
        int32_t x = 0;
#ifdef __SSE2__
        // A lookup table this size cannot be vectorised, but reading the heat four cells at a
        // time and writing four finished pixels per store saves a third of the memory operations.
        const auto colour = [palette](uint64_t heat) {
            int32_t bytes;
            std::memcpy(&bytes, palette + static_cast<uint32_t>(heat), sizeof bytes);
            return bytes;
        };
        for (; x + 4 <= Width; x += 4) {
            const __m128i heat = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + x));
            const auto low = static_cast<uint64_t>(_mm_cvtsi128_si64(heat));
            const auto high =
                static_cast<uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(heat, heat)));
            const __m128i four =
                _mm_setr_epi32(colour(low), colour(low >> 32), colour(high), colour(high >> 32));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(target + x), four);
        }
#endif
        for (; x < Width; ++x) {
            target[x] = palette[source[x]];
        }
    }
}
