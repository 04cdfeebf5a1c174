// SPDX-License-Identifier: MIT
// The live fire's generator with fixed seeds: its snaps' pace and spacing at the slowest, the
// default and the fastest burning rate, its level, its roar's depth and stereo, and that it never
// repeats. The program's real output is judged by bench/fire_sound.sh; these pin the generator.
#include <Biquad.h>
#include <FireSynth.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr int kRate = TFireSynth::kRate;

struct Channels {
    std::vector<float> left, right;
};

Channels render(uint64_t seed, double burning, double seconds) {
    TFireSynth synth(seed);
    synth.SetBurning(burning);
    const auto frames = static_cast<size_t>(seconds * kRate);
    std::vector<float> stereo(2 * frames);
    // In buffers of the size the stream uses, as the program makes them.
    for (size_t at = 0; at < stereo.size(); at += 2048) {
        synth.Render(
            std::span<float>(stereo).subspan(at, std::min<size_t>(2048, stereo.size() - at)));
    }
    Channels c{std::vector<float>(frames), std::vector<float>(frames)};
    for (size_t i = 0; i < frames; ++i) {
        c.left[i] = stereo[2 * i];
        c.right[i] = stereo[2 * i + 1];
    }
    return c;
}

std::vector<float> filtered(const std::vector<float>& x, bool high, double hz) {
    TBiquad a = high ? TBiquad::HighPass(hz, 0.5412, kRate) : TBiquad::LowPass(hz, 0.5412, kRate);
    TBiquad b = high ? TBiquad::HighPass(hz, 1.3066, kRate) : TBiquad::LowPass(hz, 1.3066, kRate);
    std::vector<float> y(x.size());
    for (size_t i = 0; i < x.size(); ++i) {
        y[i] = b.Step(a.Step(x[i]));
    }
    return y;
}

double correlation(const std::vector<float>& a, const std::vector<float>& b, size_t lag = 0) {
    double ab = 0.0, aa = 0.0, bb = 0.0;
    for (size_t i = 0; i + lag < a.size(); ++i) {
        ab += double(a[i]) * b[i + lag];
        aa += double(a[i]) * a[i];
        bb += double(b[i + lag]) * b[i + lag];
    }
    return ab / std::sqrt(aa * bb);
}

// Snap onsets: above 1.5 kHz the roar is silent, so a 2.9 ms frame 6 dB louder than the one
// 8.7 ms before, and clear of a floor far under the smallest snap, starts one; 15 ms refractory.
std::vector<double> onsets(const Channels& c) {
    std::vector<float> mono(c.left.size());
    for (size_t i = 0; i < mono.size(); ++i) {
        mono[i] = 0.5f * (c.left[i] + c.right[i]);
    }
    const std::vector<float> high = filtered(mono, true, 1500.0);
    const size_t hop = 128;
    std::vector<double> energy;
    for (size_t at = 0; at + 2 * hop <= high.size(); at += hop) {
        double sum = 0.0;
        for (size_t i = at; i < at + 2 * hop; ++i) {
            sum += double(high[i]) * high[i];
        }
        energy.push_back(sum / double(2 * hop));
    }
    std::vector<double> times;
    for (size_t k = 3; k < energy.size(); ++k) {
        const double t = double(k * hop) / kRate;
        if (energy[k] >= 4.0 * energy[k - 3] && energy[k] > 1e-7 &&
            (times.empty() || t - times.back() >= 0.015)) {
            times.push_back(t);
        }
    }
    return times;
}

struct PaceCase {
    double burning;
    double lo, hi; // snaps per second
    double cvLo;   // the least coefficient of variation of the gaps
};

class FireSynthPace : public testing::TestWithParam<PaceCase> {};

// A steady stream, never pausing for long, at the pace the burning rate asks for. At the slowest
// fire the gaps, kept under half a second, cannot spread as widely.
TEST_P(FireSynthPace, SnapsComeSteadilyAtTheirRate) {
    const PaceCase p = GetParam();
    const double seconds = 60.0;
    const std::vector<double> times = onsets(render(11, p.burning, seconds));
    const double rate = double(times.size()) / seconds;
    EXPECT_GE(rate, p.lo);
    EXPECT_LE(rate, p.hi);
    std::vector<double> gaps;
    for (size_t i = 1; i < times.size(); ++i) {
        gaps.push_back(times[i] - times[i - 1]);
    }
    ASSERT_FALSE(gaps.empty());
    EXPECT_LE(*std::max_element(gaps.begin(), gaps.end()), 0.7);
    double mean = 0.0, square = 0.0;
    for (const double g : gaps) {
        mean += g / double(gaps.size());
        square += g * g / double(gaps.size());
    }
    const double cv = std::sqrt(square - mean * mean) / mean;
    EXPECT_GE(cv, p.cvLo);
    EXPECT_LE(cv, 0.95);
}

INSTANTIATE_TEST_SUITE_P(Rates, FireSynthPace,
                         testing::Values(PaceCase{0.0, 2.0, 3.0, 0.3},
                                         PaceCase{4.0 / 9.0, 6.0, 8.0, 0.7},
                                         PaceCase{1.0, 10.0, 12.0, 0.7}),
                         [](const testing::TestParamInfo<PaceCase>& info) {
                             return "BurningPercent" +
                                    std::to_string(std::lround(info.param.burning * 100.0));
                         });

TEST(FireSynth, SnapRateRisesWithTheBurningRateWithinItsRange) {
    EXPECT_DOUBLE_EQ(TFireSynth::SnapRate(-1.0), TFireSynth::SnapRate(0.0));
    EXPECT_DOUBLE_EQ(TFireSynth::SnapRate(2.0), TFireSynth::SnapRate(1.0));
    for (double b = 0.1; b <= 1.0; b += 0.1) {
        EXPECT_GT(TFireSynth::SnapRate(b), TFireSynth::SnapRate(b - 0.1));
    }
}

// A deep roar in front, at a moderate level, under full scale however busy the fire.
TEST(FireSynth, ARoarInFrontAtAModerateLevel) {
    for (const double burning : {0.0, 1.0}) {
        SCOPED_TRACE(burning);
        const Channels c = render(3, burning, 30.0);
        double power = 0.0, low = 0.0, peak = 0.0;
        const std::vector<float> lowLeft = filtered(c.left, false, 500.0);
        const std::vector<float> lowRight = filtered(c.right, false, 500.0);
        for (size_t i = 0; i < c.left.size(); ++i) {
            power += double(c.left[i]) * c.left[i] + double(c.right[i]) * c.right[i];
            low += double(lowLeft[i]) * lowLeft[i] + double(lowRight[i]) * lowRight[i];
            peak = std::max({peak, double(std::abs(c.left[i])), double(std::abs(c.right[i]))});
        }
        const double rms = 10.0 * std::log10(power / double(2 * c.left.size()));
        EXPECT_GT(rms, -30.0);
        EXPECT_LT(rms, -22.0);
        EXPECT_LT(peak, 0.891); // -1 dBFS
        EXPECT_GT(low / power, 0.9);
        const double front = correlation(lowLeft, lowRight);
        EXPECT_GT(front, 0.9);
        EXPECT_LT(front, 0.97);
    }
}

// Made live from noise: the waveform hardly correlates with itself seconds later, a different
// seed makes a different fire, and the same seed the same one.
TEST(FireSynth, NeverRepeatsAndFollowsItsSeed) {
    const Channels c = render(5, 0.0, 22.0);
    for (const double lag : {5.0, 10.0, 15.0}) {
        EXPECT_LT(std::abs(correlation(c.left, c.left, static_cast<size_t>(lag * kRate))), 0.1)
            << lag << " s";
    }
    const Channels same = render(5, 0.0, 1.0);
    const Channels other = render(6, 0.0, 1.0);
    EXPECT_TRUE(std::equal(same.left.begin(), same.left.end(), c.left.begin()));
    EXPECT_LT(std::abs(correlation(same.left, other.left)), 0.2);
}

// It starts from silence and swells in over a tenth of a second: no click where it begins.
TEST(FireSynth, FadesInFromSilence) {
    const Channels c = render(9, 0.5, 0.5);
    EXPECT_EQ(c.left[0], 0.0f);
    double early = 0.0, later = 0.0;
    for (size_t i = 0; i < 441; ++i) {
        early = std::max(early, double(std::abs(c.left[i])));
    }
    for (size_t i = 8820; i < 22050; ++i) {
        later = std::max(later, double(std::abs(c.left[i])));
    }
    EXPECT_LT(early, 0.1 * later);
}

} // namespace
