// SPDX-License-Identifier: MIT
// The roar: filtered noise shared by both channels, and the gusts, flutter and swells that move it.
#include "FireRoar.h"

#include <cmath>
#include <numbers>

namespace {

// The roar is loudest below about 110 Hz and falls some 10-12 dB an octave above it (a second-order
// low-pass), as a real fire's low end does; it reaches down to about 30 Hz.
constexpr double kCutHz = 95.0, kCutQ = 0.6;
constexpr double kFloorHz = 28.0;
// Each ear hears the shared noise and a little of its own: the channels correlate at about 0.93.
constexpr float kOwn = 0.27f;
// The roar's level in full-scale units at 0 dB of movement.
constexpr float kLevel = 0.95f;
constexpr double kSwellEvery = 9.0; // seconds between swells, on average

} // namespace

TFireRoar::TWander::TWander(double hz, double spreadDb, double controlRate)
    : Coefficient(1.0 - std::exp(-2.0 * std::numbers::pi * hz / controlRate)) {
    // Two one-pole stages k/(1 - a/z) in a row pass sum (k^2 (n+1) a^n)^2 of the noise's power.
    const double a = 1.0 - Coefficient;
    const double k2 = Coefficient * Coefficient;
    const double power = k2 * k2 * (1.0 + a * a) / std::pow(1.0 - a * a, 3.0);
    Scale = spreadDb / std::sqrt(power);
}

double TFireRoar::TWander::Step(TFireRandom& random) {
    First += Coefficient * (random.Gauss() - First);
    Second += Coefficient * (First - Second);
    return Scale * Second;
}

TFireRoar::TFireRoar(uint64_t seed, double rate)
    : m_random(seed), m_controlRate(rate / kControlFrames), m_gust(2.0, 1.4, m_controlRate),
      m_flutter(5.0, 0.5, m_controlRate) {
    for (int c = 0; c < 2; ++c) {
        m_high[c] = TBiquad::HighPass(kFloorHz, 0.7071, rate);
        m_low[c] = TBiquad::LowPass(kCutHz, kCutQ, rate);
    }
    // The wanders start somewhere in their range rather than all at 0 dB.
    m_gust.Second = m_gust.First = m_random.Gauss() * 1.4 / m_gust.Scale;
    m_untilSwell = m_random.Uniform(0.2, 1.0) * kSwellEvery * m_controlRate;
    m_gain = static_cast<float>(kLevel * std::pow(10.0, LevelDb() / 20.0));
}

double TFireRoar::LevelDb() {
    double db = m_gust.Step(m_random) + m_flutter.Step(m_random);
    if (m_swellLength > 0.0) {
        const double s = std::sin(std::numbers::pi * m_swellAge / m_swellLength);
        db += m_swellDb * s * s;
        if (++m_swellAge >= m_swellLength) {
            m_swellLength = 0.0;
            m_untilSwell = -std::log(1.0 - m_random.Uniform()) * kSwellEvery * m_controlRate;
        }
    } else if (--m_untilSwell <= 0.0) {
        m_swellAge = 0.0;
        m_swellLength = m_random.Uniform(0.5, 2.0) * m_controlRate;
        m_swellDb = m_random.Uniform(3.0, 6.0);
    }
    return db;
}

float TFireRoar::Movement() const {
    return m_gain / kLevel;
}

float TFireRoar::Filtered(int c, float x) {
    return m_low[c].Step(m_high[c].Step(x));
}

void TFireRoar::Render(float* stereo, size_t frames) {
    for (size_t i = 0; i < frames; ++i) {
        if (m_phase == 0) {
            const auto next = static_cast<float>(kLevel * std::pow(10.0, LevelDb() / 20.0));
            m_step = (next - m_gain) / static_cast<float>(kControlFrames);
        }
        m_phase = (m_phase + 1) % kControlFrames;
        m_gain += m_step;
        const float shared = m_random.Noise();
        stereo[2 * i] += m_gain * Filtered(0, shared + kOwn * m_random.Noise());
        stereo[2 * i + 1] += m_gain * Filtered(1, shared + kOwn * m_random.Noise());
    }
}
