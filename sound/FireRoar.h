// SPDX-License-Identifier: MIT
// The fire's roar: the deep, moving bed under the snaps.
#pragma once

#include "Biquad.h"
#include "FireRandom.h"

#include <cstddef>

// The roar of the flames: noise loudest below about 110 Hz, falling above it, down to 30 Hz, nearly
// the same in both ears, that moves on its own: slow gusts, a quicker flutter, and now and then a
// swell of a few decibels over a second or two. It is made live from noise, so it never repeats.
class TFireRoar final {
public:
    TFireRoar(uint64_t seed, double rate);

    // Adds frames of the roar to the interleaved stereo buffer.
    void Render(float* stereo, size_t frames);
    // Its loudness now against its resting level (1: 0 dB of movement).
    float Movement() const;

private:
    // The loudness moves in steps of this many frames, the gain sliding between them.
    static constexpr size_t kControlFrames = 32;

    // A random wander in decibels: noise through two one-pole low-pass filters, with the spread
    // given as its standard deviation.
    struct TWander {
        double Coefficient = 0.0;
        double Scale = 0.0;
        double First = 0.0;
        double Second = 0.0;
        TWander() = default;
        TWander(double hz, double spreadDb, double controlRate);
        double Step(TFireRandom& random);
    };

    double LevelDb(); // the next control step's level change
    float Filtered(int channel, float x);

    TFireRandom m_random;
    double m_controlRate;
    TWander m_gust, m_flutter;
    double m_untilSwell = 0.0; // control steps until the next swell begins
    double m_swellAge = 0.0, m_swellLength = 0.0, m_swellDb = 0.0;
    float m_gain = 0.0f;
    size_t m_phase = 0; // frames into the current control step
    float m_step = 0.0f;
    TBiquad m_high[2], m_low[2];
};
