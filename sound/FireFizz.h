// SPDX-License-Identifier: MIT
// The fire's fizz: the quiet hiss and sizzle between its snaps.
#pragma once

#include "Biquad.h"
#include "FireRandom.h"

#include <cstddef>

// The hiss of hot wood and gas between the snaps: noise from where the roar fades, about 500 Hz,
// falling above 750 Hz to a faint shelf from about 3 kHz to 9 kHz, far under the roar. It rises and
// falls with the roar's gusts and wanders unevenly on its own from moment to moment, with a sizzle
// of tiny single-sample ticks in it, too small to be heard as snaps. Wide, but not as wide as two
// separate sounds: the channels share most of it. It is made live from noise, so it never repeats;
// nothing is allocated.
class TFireFizz final {
public:
    TFireFizz(uint64_t seed, double rate);

    // Adds frames of the fizz to the interleaved stereo buffer, at the roar's movement now (its
    // loudness against its resting level).
    void Render(float* stereo, size_t frames, float movement);

private:
    // The level is chosen anew every kControlFrames, sliding towards a target that itself jumps
    // now and then.
    static constexpr size_t kControlFrames = 32;

    void Steer(float movement);

    TFireRandom m_random;
    double m_rate;
    double m_targetDb = 0.0, m_levelDb = 0.0;
    double m_untilJump = 0.0; // control steps until the target jumps
    float m_gain = 0.0f, m_step = 0.0f;
    size_t m_phase = 0;
    double m_untilSizzle = 0.0; // frames to the next tick of the sizzle
    TBiquad m_high[2], m_highB[2], m_low[2], m_hissHigh[2], m_hissLow[2];
};
