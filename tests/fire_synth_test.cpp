// SPDX-License-Identifier: MIT
// The live fire's generator with fixed seeds: its snaps' pace and spacing at the slowest, the
// default and the fastest burning rate, their bodies, the fizz between them, its level, its
// roar's depth and stereo, and that it never repeats. The program's real output is judged by
// bench/fire_sound.sh; these pin the generator.
#include <Biquad.h>
#include <FireSynth.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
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

// Snap onsets, as bench/fire_sound.sh finds them: above 1.5 kHz, a 5.8 ms frame (2.9 ms hop)
// 6 dB louder than the one 8.7 ms before and 9 dB over the floor (the quietest fifth of the last
// 2 s) starts one; 15 ms refractory.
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
    std::vector<double> times, window;
    const size_t history = 2 * kRate / hop;
    for (size_t k = 3; k < energy.size(); ++k) {
        const double t = double(k * hop) / kRate;
        if (energy[k] < 4.0 * energy[k - 3] || (!times.empty() && t - times.back() < 0.015)) {
            continue;
        }
        window.assign(energy.begin() + static_cast<long>(k > history ? k - history : 0),
                      energy.begin() + static_cast<long>(k));
        const auto fifth = window.begin() + static_cast<long>(window.size() / 5);
        std::nth_element(window.begin(), fifth, window.end());
        if (energy[k] >= 7.94 * *fifth) { // 9 dB
            times.push_back(t);
        }
    }
    return times;
}

double mean(const std::vector<double>& v) {
    double sum = 0.0;
    for (const double x : v) {
        sum += x;
    }
    return sum / double(v.size());
}

double variance(const std::vector<double>& v) {
    const double m = mean(v);
    double sum = 0.0;
    for (const double x : v) {
        sum += (x - m) * (x - m);
    }
    return sum / double(v.size());
}

double percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v[static_cast<size_t>(p * double(v.size() - 1))];
}

struct PaceCase {
    double burning;
    double seconds;
    double lo, hi;         // snaps per second
    double longest;        // the longest silence, s
    double cvLo, cvHi;     // the coefficient of variation of the gaps
    double fanoLo, fanoHi; // of the counts in each second
};

void PrintTo(const PaceCase& p, std::ostream* out) {
    *out << "burning " << p.burning;
}

class FireSynthPace : public testing::TestWithParam<PaceCase> {};

// A Poisson-like stream at the pace the burning rate asks for: a busy fire never pauses for long,
// a slow one is sparse and rests now and then for a second or more, never much longer.
TEST_P(FireSynthPace, SnapsComeAtTheirRateAndSpacing) {
    const PaceCase p = GetParam();
    const std::vector<double> times = onsets(render(11, p.burning, p.seconds));
    const double rate = double(times.size()) / p.seconds;
    EXPECT_GE(rate, p.lo);
    EXPECT_LE(rate, p.hi);
    std::vector<double> gaps;
    for (size_t i = 1; i < times.size(); ++i) {
        gaps.push_back(times[i] - times[i - 1]);
    }
    ASSERT_FALSE(gaps.empty());
    EXPECT_LE(*std::max_element(gaps.begin(), gaps.end()), p.longest);
    const double cv = std::sqrt(variance(gaps)) / mean(gaps);
    EXPECT_GE(cv, p.cvLo);
    EXPECT_LE(cv, p.cvHi);
    std::vector<double> counts(static_cast<size_t>(p.seconds), 0.0);
    for (const double t : times) {
        counts[std::min(counts.size() - 1, static_cast<size_t>(t))] += 1.0;
    }
    const double fano = variance(counts) / mean(counts);
    EXPECT_GE(fano, p.fanoLo);
    EXPECT_LE(fano, p.fanoHi);
}

INSTANTIATE_TEST_SUITE_P(Rates, FireSynthPace,
                         testing::Values(PaceCase{0.0, 300.0, 2.0, 3.5, 2.5, 0.7, 1.0, 0.3, 1.2},
                                         PaceCase{4.0 / 9.0, 60.0, 6.0, 8.0, 0.7, 0.7, 0.9, 0.3,
                                                  1.0},
                                         PaceCase{1.0, 60.0, 10.0, 12.0, 0.7, 0.7, 0.9, 0.3, 1.0}),
                         [](const testing::TestParamInfo<PaceCase>& info) {
                             return "BurningPercent" +
                                    std::to_string(std::lround(info.param.burning * 100.0));
                         });

// The snaps alone, so that no floor hides them, found by their energy above 1.5 kHz in frames of
// 1 ms: each one's length and how many sub-snaps it is made of.
struct SnapShapes {
    std::vector<double> lengths; // ms
    std::vector<int> bursts;     // how many sub-snaps each snap is made of
};

SnapShapes snapShapes(double perSecond, double seconds) {
    TFireSnaps snaps(21, kRate);
    snaps.SetRate(perSecond, 3.0, 0.0); // no ticks under them
    const auto frames = static_cast<size_t>(seconds * kRate);
    std::vector<float> stereo(2 * frames, 0.0f);
    snaps.Render(stereo.data(), frames);
    std::vector<float> mono(frames);
    for (size_t i = 0; i < frames; ++i) {
        mono[i] = stereo[2 * i] + stereo[2 * i + 1];
    }
    const std::vector<float> high = filtered(mono, true, 1500.0);
    auto levels = [&](size_t length, size_t hop) {
        std::vector<double> db;
        for (size_t at = 0; at + length <= high.size(); at += hop) {
            double sum = 1e-12;
            for (size_t i = at; i < at + length; ++i) {
                sum += double(high[i]) * high[i];
            }
            db.push_back(10.0 * std::log10(sum / double(length)));
        }
        return db;
    };
    constexpr size_t kMs = kRate / 1000;
    const std::vector<double> energy = levels(kMs, kMs);
    const std::vector<double> measured = levels(256, 128); // the bench's 5.8 ms frames
    // A snap starts where the energy leaps 20 dB out of near silence; one with another closer
    // than 150 ms before or after it is left out, so that every snap is seen whole.
    SnapShapes shapes;
    size_t last = 0;
    for (size_t k = 1; k + 150 < energy.size(); ++k) {
        if (energy[k] < energy[k - 1] + 20.0 || energy[k - 1] > -60.0) {
            continue;
        }
        const bool alone = k - last > 150;
        last = k;
        size_t next = k + 1;
        while (next < k + 150 &&
               !(energy[next] >= energy[next - 1] + 20.0 && energy[next - 1] <= -60.0)) {
            ++next;
        }
        if (!alone || next < k + 150) {
            continue;
        }
        // Its length as the bench measures it: from the loudest of the 5.8 ms frames at its start
        // to the first 15 dB under it.
        const size_t first = k * kMs / 128;
        size_t peak = first;
        for (size_t j = first; j < first + 4; ++j) {
            peak = measured[j] > measured[peak] ? j : peak;
        }
        size_t end = peak;
        while (measured[end] > measured[peak] - 15.0) {
            ++end;
        }
        shapes.lengths.push_back(double((end - peak) * 128) * 1000.0 / kRate);
        // A sub-snap: a 1 ms frame 10 dB over the one 2 ms before it, within 60 ms of the start.
        int count = 1;
        for (size_t j = k + 3; j < k + 62; ++j) {
            count += energy[j] >= energy[j - 2] + 10.0 ? 1 : 0;
        }
        shapes.bursts.push_back(count);
    }
    return shapes;
}

// Most snaps are short cracks; about one in six has a body, ringing on or splitting into a quick
// burst of two to five sub-snaps, so the longest tenth are far longer than the middle one.
TEST(FireSnaps, SomeSnapsHaveBodiesOfRingOrBurst) {
    const SnapShapes shapes = snapShapes(2.0, 200.0);
    ASSERT_GT(shapes.lengths.size(), 200u);
    const double median = percentile(shapes.lengths, 0.5);
    const double p90 = percentile(shapes.lengths, 0.9);
    EXPECT_LE(median, 9.0);
    EXPECT_GE(p90, 14.0);
    EXPECT_GE(p90, 1.6 * median);
    const auto bursts =
        std::count_if(shapes.bursts.begin(), shapes.bursts.end(), [](int n) { return n >= 2; });
    EXPECT_GT(double(bursts) / double(shapes.bursts.size()), 0.03);
    EXPECT_LT(double(bursts) / double(shapes.bursts.size()), 0.15);
    // Now and then another snap falls within a burst and adds to its count; a burst itself never
    // holds more than five.
    const auto crowded =
        std::count_if(shapes.bursts.begin(), shapes.bursts.end(), [](int n) { return n > 5; });
    EXPECT_LT(double(crowded) / double(shapes.bursts.size()), 0.03);
}

// Between the snaps, the roar carries a fizz: from 500 Hz up a small share of the bed's energy,
// little of it at 1-3 kHz, but no dark notch there either: 1-3 kHz nearly as dense as 3-8 kHz
// or denser.
TEST(FireFizz, FillsTheBedEvenlyAboveTheRoar) {
    TFireRoar roar(4, kRate);
    TFireFizz fizz(5, kRate);
    const size_t frames = 20 * kRate;
    std::vector<float> stereo(2 * frames, 0.0f);
    for (size_t at = 0; at < frames; at += 32) {
        const float movement = roar.Movement();
        const size_t block = std::min<size_t>(32, frames - at);
        roar.Render(stereo.data() + 2 * at, block);
        fizz.Render(stereo.data() + 2 * at, block, movement);
    }
    std::vector<float> left(frames);
    for (size_t i = 0; i < frames; ++i) {
        left[i] = stereo[2 * i];
    }
    auto power = [](const std::vector<float>& x) {
        double sum = 0.0;
        for (const float v : x) {
            sum += double(v) * v;
        }
        return sum;
    };
    auto band = [&](double lo, double hi) {
        return power(filtered(filtered(left, true, lo), false, hi)) / (hi - lo);
    };
    const double above500 = power(filtered(left, true, 500.0)) / power(left);
    EXPECT_GE(above500, 0.015);
    EXPECT_LE(above500, 0.08);
    EXPECT_GE(10.0 * std::log10(band(1000.0, 3000.0) / band(3000.0, 8000.0)), -4.0);
    // A fire's bed holds little at 1-3 kHz: the recordings' beds 14 to 21 dB under the whole.
    EXPECT_LE(10.0 * std::log10(band(1000.0, 3000.0) * 2000.0 / power(left)), -16.0);
}

TEST(FireSynth, SnapRateRisesWithTheBurningRateWithinItsRange) {
    EXPECT_DOUBLE_EQ(TFireSynth::SnapRate(-1.0), TFireSynth::SnapRate(0.0));
    EXPECT_DOUBLE_EQ(TFireSynth::SnapRate(2.0), TFireSynth::SnapRate(1.0));
    for (double b = 0.1; b <= 1.0; b += 0.1) {
        EXPECT_GT(TFireSynth::SnapRate(b), TFireSynth::SnapRate(b - 0.1));
    }
}

// The roar as a fire's low end sounds: loudest below about 115 Hz, falling by some 10 dB an
// octave above it, with no hump between 150 and 420 Hz.
TEST(FireRoar, IsLoudestBelow115HzAndFallsAboveIt) {
    TFireRoar roar(8, kRate);
    const size_t frames = 20 * kRate;
    std::vector<float> stereo(2 * frames, 0.0f);
    roar.Render(stereo.data(), frames);
    std::vector<float> left(frames);
    for (size_t i = 0; i < frames; ++i) {
        left[i] = stereo[2 * i];
    }
    // The power per hertz of each band, in dB.
    auto density = [&](double lo, double hi) {
        const std::vector<float> y = filtered(filtered(left, true, lo), false, hi);
        double sum = 0.0;
        for (const float v : y) {
            sum += double(v) * v;
        }
        return 10.0 * std::log10(sum / (hi - lo));
    };
    const double below = density(60.0, 114.0);
    EXPECT_GT(below, density(114.0, 158.0));
    EXPECT_GE(below - density(218.0, 301.0), 12.0); // about an octave and a half above
    EXPECT_GE(density(150.0, 210.0) - density(300.0, 420.0), 8.0); // an octave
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
        EXPECT_LT(peak, 0.891);      // -1 dBFS
        EXPECT_GT(low / power, 0.5); // half of it or more the roar's, as in most of the recordings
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
