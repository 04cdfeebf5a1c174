// SPDX-License-Identifier: MIT
// The fizz: band-shaped noise with an uneven level and a sizzle of tiny ticks.
#include "FireFizz.h"

#include <cmath>

namespace {

// Its body: from about 500 Hz, where the roar fades, falling above 750 Hz, so that it fills the
// middle under the snaps without brightening the bed.
constexpr double kFromHz = 500.0, kFallHz = 750.0;
// Its hiss: a second, fainter noise from about 2.5 kHz to 9 kHz, where the body has fallen to its
// level, so the fizz levels off there instead of going on falling. Noise of its own, so the two
// add without cancelling anywhere: the fizz falls evenly to a shelf and has no notch. Its weight
// lies above 3 kHz, not at 1-3 kHz, of which a fire's bed holds little.
constexpr double kHissFromHz = 1500.0, kHissToHz = 9000.0;
constexpr float kHiss = 0.25f; // its amplitude against the body's noise
// The body's share: low, so that the crackle, not the fizz, fills the middle.
constexpr float kBody = 0.5f;
// The level in full-scale units at 0 dB of movement, and how far it wanders either way.
constexpr float kLevel = 0.063f;
constexpr double kWanderDb = 3.0;
constexpr double kJumpEvery = 0.06; // seconds between new targets, on average
constexpr double kSlide = 0.03;     // seconds to slide most of the way to a target
// Each ear hears the shared fizz and this much of its own: they correlate at about 0.7.
constexpr float kOwn = 0.65f;
// The sizzle: tiny ticks, a few hundred a second, each a single sample a few times the fizz's
// own deviation (kSizzleScale of its level).
constexpr double kSizzlePerSecond = 300.0;
constexpr float kSizzleFrom = 2.0f, kSizzleTo = 9.0f;
constexpr float kSizzleScale = 0.051f;

} // namespace

TFireFizz::TFireFizz(uint64_t seed, double rate) : m_random(seed), m_rate(rate) {
    for (int c = 0; c < 2; ++c) {
        m_high[c] = TBiquad::HighPass(kFromHz, 0.7071, rate);
        m_highB[c] = TBiquad::HighPass(kFromHz, 0.7071, rate);
        m_low[c] = TBiquad::LowPass(kFallHz, 0.7071, rate);
        m_hissHigh[c] = TBiquad::HighPass(kHissFromHz, 0.7071, rate);
        m_hissLow[c] = TBiquad::LowPass(kHissToHz, 0.7071, rate);
    }
    m_levelDb = m_targetDb = m_random.Uniform(-kWanderDb, kWanderDb);
    m_gain = static_cast<float>(kLevel * std::pow(10.0, m_levelDb / 20.0));
}

void TFireFizz::Steer(float movement) {
    const double controlRate = m_rate / kControlFrames;
    if (--m_untilJump <= 0.0) {
        m_targetDb = m_random.Uniform(-kWanderDb, kWanderDb);
        m_untilJump = -std::log(1.0 - m_random.Uniform()) * kJumpEvery * controlRate;
    }
    m_levelDb += (m_targetDb - m_levelDb) * (1.0 - std::exp(-1.0 / (kSlide * controlRate)));
    const auto next = static_cast<float>(kLevel * std::pow(10.0, m_levelDb / 20.0)) * movement;
    m_step = (next - m_gain) / static_cast<float>(kControlFrames);
}

void TFireFizz::Render(float* stereo, size_t frames, float movement) {
    for (size_t i = 0; i < frames; ++i) {
        if (m_phase == 0) {
            Steer(movement);
        }
        m_phase = (m_phase + 1) % kControlFrames;
        m_gain += m_step;
        const float shared = m_random.Noise(), sharedHiss = m_random.Noise();
        // A tick of the sizzle is a single sample: a click as bright as can be, but too short
        // to stand out of the fizz as a snap.
        float tick = 0.0f;
        if (--m_untilSizzle <= 0.0) {
            const auto size = static_cast<float>(m_random.LogUniform(kSizzleFrom, kSizzleTo));
            tick = m_gain * kSizzleScale * (m_random.Noise() < 0.0f ? -size : size);
            m_untilSizzle = -std::log(1.0 - m_random.Uniform()) * m_rate / kSizzlePerSecond;
        }
        for (int c = 0; c < 2; ++c) {
            const float x = shared + kOwn * m_random.Noise();
            const float hiss = sharedHiss + kOwn * m_random.Noise();
            const float body = m_low[c].Step(m_highB[c].Step(m_high[c].Step(x)));
            stereo[2 * i + static_cast<size_t>(c)] +=
                m_gain * (kBody * body + kHiss * m_hissLow[c].Step(m_hissHigh[c].Step(hiss))) +
                tick;
        }
    }
}
