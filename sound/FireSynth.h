// SPDX-License-Identifier: MIT
// The live fire: its roar and snaps mixed into stereo, block by block.
#pragma once

#include "FireFizz.h"
#include "FireRoar.h"
#include "FireSnaps.h"

#include <cstddef>
#include <cstdint>
#include <span>

// The fire as it sounds live: the roar, the fizz, the snaps and the pops, made as they are played,
// so that it never repeats. How busy the snaps are follows the burning rate. The mix stays below
// full scale: what would peak above kKnee is bent softly under kCeiling. Nothing is allocated after
// construction. It fades in over its first kFadeIn frames, so that it starts without a click.
class TFireSynth final {
public:
    static constexpr int kRate = 44100;
    static constexpr float kKnee = 0.6f;
    static constexpr float kCeiling = 0.85f;
    static constexpr int kFadeIn = kRate / 10;

    explicit TFireSynth(uint64_t seed);

    // Snaps per second for a burning rate given as a share of its range (0 the slowest fire, 1
    // the fastest; clamped).
    static double SnapRate(double burning);
    // The longest pause between snaps in seconds for a burning rate given the same way.
    static double LongestGap(double burning);
    // A dying fire (strength below 1, down to 0; clamped) snaps that much less often.
    void SetBurning(double burning, double strength = 1.0);

    // Writes the next frames, interleaved left and right, in full-scale units.
    void Render(std::span<float> stereo);
    void Render(std::span<int16_t> stereo, std::span<float> scratch);

private:
    TFireRoar m_roar;
    TFireFizz m_fizz;
    TFireSnaps m_snaps;
    int m_faded = 0;   // frames of the fade-in made
    size_t m_made = 0; // frames into the roar's and the fizz's current stretch
};
