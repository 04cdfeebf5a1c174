// SPDX-License-Identifier: MIT
// The crackle's synthesiser.
#pragma once

#include <FireRandom.h>

#include <cstdint>
#include <vector>

// Synthesises the loop the program plays under its live fire, as a seamless stereo loop: a faint
// fizz of air above 4.5 kHz with faint ticks scattered over it. It stays far below the live roar
// and snaps, and nothing in it stands out enough to be recognised when the loop comes round
// again. Every tick is placed on the loop circularly (what runs past the end continues at the
// start) and every filter runs as a loop, so the last frame flows into the first.
class CrackleSynth final {
public:
    static constexpr int kRate = 22050;
    static constexpr int kFrames = 220399;

    explicit CrackleSynth(uint64_t seed) : m_random(seed) {}

    // The whole loop as interleaved 16-bit frames, left then right.
    std::vector<int16_t> render();

private:
    struct Place {
        double left, right;
        int delay; // frames the farther channel lags, for width
    };

    void addBed();
    void addTicks();
    void addLooped(double at, const std::vector<double>& mono, const Place& place);

    // A frame where both channels sound as they do most of the time.
    int typicalFrame() const;

    Place randomPlace();

    TFireRandom m_random;
    std::vector<double> m_left = std::vector<double>(kFrames);
    std::vector<double> m_right = std::vector<double>(kFrames);
};
