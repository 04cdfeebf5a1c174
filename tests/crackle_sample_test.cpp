// SPDX-License-Identifier: MIT
// The embedded crackle's sound: a fire that loops without a seam.
#include <WaveData.h>
#include <WaveReader.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// The acoustic character of the embedded loop, measured on the samples themselves: the steady bed
// of a fire in a hearth, under the events that are played live, that loops without a seam.
class CrackleSample : public testing::Test {
protected:
    static void SetUpTestSuite() {
        TWaveFormat format;
        void* data = nullptr;
        int32_t size = 0;
        ASSERT_TRUE(LoadWaveFromMemory(WavData, WavDataSize, format, data, size));
        const auto* pcm = static_cast<const int16_t*>(data);
        left.assign(static_cast<size_t>(size) / 4, 0.0);
        right.assign(left.size(), 0.0);
        for (size_t i = 0; i < left.size(); ++i) {
            left[i] = pcm[2 * i] / 32768.0;
            right[i] = pcm[2 * i + 1] / 32768.0;
        }
        std::free(data);
    }

    static double db(double x) { return 20.0 * std::log10(x); }

    static double rms(const std::vector<double>& s, size_t from, size_t count) {
        double sum = 0.0;
        for (size_t i = 0; i < count; ++i) {
            const double x = s[(from + i) % s.size()];
            sum += x * x;
        }
        return std::sqrt(sum / static_cast<double>(count));
    }

    // Loudness of consecutive windows of the given length.
    static std::vector<double> windowLevels(const std::vector<double>& s, size_t window) {
        std::vector<double> levels;
        for (size_t at = 0; at + window <= s.size(); at += window) {
            levels.push_back(rms(s, at, window));
        }
        return levels;
    }

    static double median(std::vector<double> v) {
        std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
        return v[v.size() / 2];
    }

    // Separate transients above the level: runs of 10 ms windows whose peak exceeds it.
    static int transientsAbove(const std::vector<double>& s, double levelDb) {
        const double threshold = std::pow(10.0, levelDb / 20.0);
        int count = 0;
        bool inside = false;
        for (size_t at = 0; at + 220 <= s.size(); at += 220) {
            double peak = 0.0;
            for (size_t i = at; i < at + 220; ++i) {
                peak = std::max(peak, std::abs(s[i]));
            }
            count += peak > threshold && !inside ? 1 : 0;
            inside = peak > threshold;
        }
        return count;
    }

    static inline std::vector<double> left, right;
    static constexpr size_t kFiftyMs = 1102;
};

// The live events play over the bed and need the headroom.
TEST_F(CrackleSample, StaysFarBelowFullScale) {
    for (const auto* channel : {&left, &right}) {
        double peak = 0.0;
        for (const double x : *channel) {
            peak = std::max(peak, std::abs(x));
        }
        EXPECT_GT(db(peak), -40.0);
        EXPECT_LT(db(peak), -18.0);
    }
}

// A soft, even roar with faint ticks: no stretch of it stands out, so nothing marks the return of
// the loop; an ear finds no pop or swell there to recognise.
TEST_F(CrackleSample, IsASteadyBedWithFaintTicks) {
    for (const auto* channel : {&left, &right}) {
        std::vector<double> levels = windowLevels(*channel, kFiftyMs);
        for (double& level : levels) {
            level = db(level);
        }
        const double bed = median(levels);
        EXPECT_GT(bed, -50.0);
        EXPECT_LT(bed, -36.0);
        EXPECT_GT(*std::min_element(levels.begin(), levels.end()), bed - 3.0);
        EXPECT_LT(*std::max_element(levels.begin(), levels.end()), bed + 3.0);

        // Ticks: separate 10 ms stretches whose steps from frame to frame stand well out of the
        // roar's. The roar alone, being low, steps smoothly.
        std::vector<double> steps(channel->size() - 1);
        for (size_t i = 0; i + 1 < channel->size(); ++i) {
            steps[i] = (*channel)[i + 1] - (*channel)[i];
        }
        std::vector<double> blockPeaks;
        for (size_t at = 0; at + 220 <= steps.size(); at += 220) {
            double peak = 0.0;
            for (size_t i = at; i < at + 220; ++i) {
                peak = std::max(peak, std::abs(steps[i]));
            }
            blockPeaks.push_back(peak);
        }
        const double typical = median(blockPeaks);
        const double seconds = static_cast<double>(channel->size()) / 22050.0;
        const double ticks = transientsAbove(steps, db(2.0 * typical)) / seconds;
        EXPECT_GT(ticks, 1.0);
        EXPECT_LT(ticks, 10.0);
    }
}

TEST_F(CrackleSample, ChannelsDiffer) {
    double lr = 0.0, ll = 0.0, rr = 0.0;
    for (size_t i = 0; i < left.size(); ++i) {
        lr += left[i] * right[i];
        ll += left[i] * left[i];
        rr += right[i] * right[i];
    }
    EXPECT_LT(lr / std::sqrt(ll * rr), 0.8);
}

TEST_F(CrackleSample, LoopsWithoutASeam) {
    // Half a second of bed level on either side of a point, taken as the median of 50 ms windows
    // so that a crackle does not count; across the loop point it changes no more than it does
    // across nearly every other point of the loop.
    const size_t half = 10 * kFiftyMs;
    for (const auto* channel : {&left, &right}) {
        const std::vector<double>& s = *channel;
        auto bedLevel = [&](size_t from) {
            std::vector<double> levels;
            for (size_t at = from; at < from + half; at += kFiftyMs) {
                levels.push_back(rms(s, at, kFiftyMs));
            }
            return db(median(levels));
        };
        auto stepAt = [&](size_t point) {
            return std::abs(bedLevel(point) - bedLevel(point + s.size() - half));
        };
        std::vector<double> steps;
        for (size_t point = half; point + half <= s.size(); point += kFiftyMs) {
            steps.push_back(stepAt(point));
        }
        std::sort(steps.begin(), steps.end());
        EXPECT_LE(stepAt(0), steps[steps.size() * 95 / 100]);

        // Nor does the waveform jump there more than it does from one frame to the next anywhere.
        std::vector<double> jumps(s.size() - 1);
        for (size_t i = 0; i + 1 < s.size(); ++i) {
            jumps[i] = std::abs(s[i + 1] - s[i]);
        }
        std::sort(jumps.begin(), jumps.end());
        EXPECT_LE(std::abs(s.front() - s.back()), jumps[jumps.size() * 95 / 100]);
    }
}

TEST_F(CrackleSample, DoesNotRepeatWithinTheLoop) {
    // The loudness contour in 50 ms steps, correlated with itself shifted by up to half the loop:
    // a short pattern played over and over would line up with itself.
    for (const auto* channel : {&left, &right}) {
        std::vector<double> contour = windowLevels(*channel, kFiftyMs);
        double mean = 0.0;
        for (const double x : contour) {
            mean += x / static_cast<double>(contour.size());
        }
        for (double& x : contour) {
            x -= mean;
        }
        double zero = 0.0;
        for (const double x : contour) {
            zero += x * x;
        }
        for (size_t lag = 2; lag <= contour.size() / 2; ++lag) {
            double sum = 0.0;
            for (size_t i = 0; i < contour.size(); ++i) {
                sum += contour[i] * contour[(i + lag) % contour.size()];
            }
            EXPECT_LT(sum / zero, 0.5) << "lag " << lag * 50 << " ms";
        }
    }
}

} // namespace
