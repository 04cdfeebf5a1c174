// SPDX-License-Identifier: MIT
// The loop's fizz and faint ticks, mixed into one seamless loop.
#include "CrackleSynth.h"

#include "LoopFilter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kLoopSeconds = static_cast<double>(CrackleSynth::kFrames) / CrackleSynth::kRate;
constexpr double kBedRms = 0.0045; // about -47 dBFS: far under the live roar

int frames(double seconds) {
    return static_cast<int>(std::lround(seconds * CrackleSynth::kRate));
}

} // namespace

std::vector<int16_t> CrackleSynth::render() {
    addBed();
    addTicks();

    // Take away any offset the ticks leave, without a seam.
    for (auto* channel : {&m_left, &m_right}) {
        RunLooped(TBiquadOf<double>::HighPass(30.0, 0.7, kRate), *channel);
    }

    // Every frame of a loop is as good a start as any other; start at an unremarkable one.
    const int start = typicalFrame();
    std::rotate(m_left.begin(), m_left.begin() + start, m_left.end());
    std::rotate(m_right.begin(), m_right.begin() + start, m_right.end());

    std::vector<int16_t> out(2 * static_cast<size_t>(kFrames));
    for (int i = 0; i < kFrames; ++i) {
        out[2 * i] = static_cast<int16_t>(std::lround(m_left[i] * 32767.0));
        out[2 * i + 1] = static_cast<int16_t>(std::lround(m_right[i] * 32767.0));
    }
    return out;
}

int CrackleSynth::typicalFrame() const {
    // The level of the 50 ms around each candidate, against the median of all of them, in dB.
    const int window = frames(0.05);
    auto levels = [&](const std::vector<double>& channel) {
        std::vector<double> out;
        for (int centre = 0; centre < kFrames; centre += window) {
            double sum = 0.0;
            for (int i = centre - window / 2; i < centre + window / 2; ++i) {
                const double x = channel[static_cast<size_t>((i + kFrames) % kFrames)];
                sum += x * x;
            }
            out.push_back(10.0 * std::log10(sum / window));
        }
        return out;
    };
    auto deviations = [](std::vector<double> level) {
        std::vector<double> sorted = level;
        std::nth_element(sorted.begin(), sorted.begin() + static_cast<long>(sorted.size() / 2),
                         sorted.end());
        for (double& x : level) {
            x = std::abs(x - sorted[sorted.size() / 2]);
        }
        return level;
    };
    const std::vector<double> left = deviations(levels(m_left));
    const std::vector<double> right = deviations(levels(m_right));
    size_t best = 0;
    for (size_t k = 1; k < left.size(); ++k) {
        if (left[k] + right[k] < left[best] + right[best]) {
            best = k;
        }
    }
    // Within that window, the frame where the waveform steps least from its predecessor, so that
    // neither the level nor the waveform marks the point where the loop wraps.
    const int from = static_cast<int>(best) * window;
    int frame = from;
    auto step = [&](int i) {
        const auto at = static_cast<size_t>(i);
        const auto before = static_cast<size_t>((i + kFrames - 1) % kFrames);
        return std::abs(m_left[at] - m_left[before]) + std::abs(m_right[at] - m_right[before]);
    };
    for (int i = from; i < std::min(from + window, kFrames); ++i) {
        if (step(i) < step(frame)) {
            frame = i;
        }
    }
    return frame;
}

void CrackleSynth::addBed() {
    std::vector<double> common(kFrames);
    for (double& x : common) {
        x = m_random.Gauss();
    }
    // Each channel hears the common fizz and some of its own: they correlate at about 0.7, the
    // width of the air over a fire in front of the listener.
    // Slow, shallow swells whose periods divide the loop, so that the breathing is periodic too.
    // They are kept faint: a swell deep enough to notice would mark the loop's return.
    constexpr int kCycles[] = {3, 5, 8, 13, 21};
    constexpr double kDepth[] = {0.02, 0.015, 0.015, 0.01, 0.01};
    for (auto* channel : {&m_left, &m_right}) {
        std::vector<double> fizz(kFrames);
        for (int i = 0; i < kFrames; ++i) {
            fizz[i] = common[i] + 0.65 * m_random.Gauss();
        }
        // Above 4.5 kHz only: the live roar fills the low end and nothing sounds in between.
        RunLooped(TBiquadOf<double>::HighPass(4500.0, 0.5412, kRate), fizz);
        RunLooped(TBiquadOf<double>::HighPass(4500.0, 1.3066, kRate), fizz);
        RunLooped(TBiquadOf<double>::LowPass(9000.0, 0.7071, kRate), fizz);

        double phase[std::size(kCycles)];
        for (double& p : phase) {
            p = m_random.Uniform(0.0, 2.0 * kPi);
        }
        for (int i = 0; i < kFrames; ++i) {
            const double t = static_cast<double>(i) / kFrames;
            double breath = 1.0;
            for (size_t k = 0; k < std::size(kCycles); ++k) {
                breath += kDepth[k] * std::sin(2.0 * kPi * kCycles[k] * t + phase[k]);
            }
            breath = std::max(breath, 0.3);
            (*channel)[i] = breath * fizz[i];
        }
    }
    // Levels here are in full scale units; the fizz sits low under everything else.
    double power = 0.0;
    for (int i = 0; i < kFrames; ++i) {
        power += m_left[i] * m_left[i] + m_right[i] * m_right[i];
    }
    const double gain = kBedRms / std::sqrt(power / (2.0 * kFrames));
    for (int i = 0; i < kFrames; ++i) {
        m_left[i] *= gain;
        m_right[i] *= gain;
    }
}

void CrackleSynth::addTicks() {
    // Faint embers ticking at random, none loud enough to be told from the others: bursts of
    // noise, each sharpened by a difference into a dry tick, dying away within a millisecond.
    double at = m_random.Uniform(0.0, 0.2);
    while (at < kLoopSeconds) {
        const double decay = m_random.LogUniform(0.1, 0.5) * 0.001 * kRate;
        std::vector<double> tick(static_cast<size_t>(std::ceil(7.0 * decay)));
        double previous = 0.0, peak = 1e-9;
        for (size_t i = 0; i < tick.size(); ++i) {
            const double noise = m_random.Gauss();
            tick[i] = (noise - 0.5 * previous) * std::exp(-static_cast<double>(i) / decay);
            previous = noise;
            peak = std::max(peak, std::abs(tick[i]));
        }
        const double size = kBedRms * m_random.LogUniform(6.0, 12.0);
        for (double& x : tick) {
            x *= size / peak;
        }
        addLooped(at, tick, randomPlace());
        at += 0.03 + m_random.WaitingTime(5.0);
    }
}

void CrackleSynth::addLooped(double at, const std::vector<double>& mono, const Place& place) {
    const int start = frames(at);
    const int leftDelay = place.left < place.right ? place.delay : 0;
    const int rightDelay = place.right < place.left ? place.delay : 0;
    for (size_t i = 0; i < mono.size(); ++i) {
        const int n = start + static_cast<int>(i);
        m_left[(n + leftDelay) % kFrames] += place.left * mono[i];
        m_right[(n + rightDelay) % kFrames] += place.right * mono[i];
    }
}

CrackleSynth::Place CrackleSynth::randomPlace() {
    const double pan = m_random.Uniform();
    const double angle = pan * kPi / 2.0;
    return {std::cos(angle), std::sin(angle), static_cast<int>(std::abs(pan - 0.5) * 12.0)};
}
