// SPDX-License-Identifier: MIT
// The fire's snaps and pops: when they come, and how each sounds.
#pragma once

#include "Biquad.h"
#include "FireRandom.h"

#include <array>
#include <cstddef>

// The crackle of burning wood: one stream of events from faint ticks to loud snaps. Their sizes
// follow one heavy-tailed law: hundreds of faint ticks a second (as many more as the fire is
// busier), fewer crackles, rare loud snaps. The ticks below the snaps' size come at random, a
// short spark of bright noise each, coloured each its own way; the snaps above it keep a pace, and
// a big one sets off a flurry of ticks after it, the wood splintering on. Each snap is a
// broadband noise burst that dies away within a few milliseconds, placed a little left or right
// of the middle. Some have a body: they ring on for a few tens of milliseconds, or split into a
// quick burst of two to five sub-snaps. Now and then a pop: a low thud of noise with a snap on top.
// The gaps between snaps are drawn a little less wild than a Poisson stream's and never run longer
// than the fire's longest pause. Nothing is allocated after construction.
class TFireSnaps final {
public:
    TFireSnaps(uint64_t seed, double rate);

    // Snaps per second, the longest pause between them in seconds, and ticks per second; takes
    // effect at once, the wait already begun rescaled to it.
    void SetRate(double perSecond, double longestGap, double ticksPerSecond);
    double Rate() const { return m_perSecond; }

    // Adds frames of snaps to the interleaved stereo buffer.
    void Render(float* stereo, size_t frames);

private:
    struct TVoice {
        int Age = 0;    // below 0: frames until it starts
        int Length = 0; // 0: free
        int Attack = 1;
        float Level = 0.0f;
        float Decay = 1.0f; // the envelope's factor per frame
        float Envelope = 0.0f;
        float Ring = 0.0f, RingDecay = 1.0f; // the body ringing on under the crack
        float Left = 0.0f, Right = 0.0f;
        bool Pop = false;
        float Last = 0.0f, High = 0.0f;    // the snap's high-pass state
        float HighPole = 0.958f;           // its pole
        float Low = 0.0f, LowShare = 1.0f; // a tick's one-pole low-pass: its state and coefficient
        TBiquad LowA, LowB;                // the pop's low-pass
    };

    double MeanGap(double gammaMean) const; // seconds, with long gaps cut short
    double Gap();                           // frames to the next snap
    void Start();
    void StartSnap(double level);
    TVoice* StartCrack(double level, int delay); // one crack, sounding after delay frames
    void StartBurst(double level);
    void Ring(TVoice& voice, double level); // gives the crack a body
    void StartPop();
    void StartTick(double level);
    double TickLevel(); // a tick's peak, drawn from the lower part of the sizes' law
    TVoice* FreeVoice();
    void Place(TVoice& voice, double pan); // pan: how far from the middle, at most (1: one side)

    TFireRandom m_random;
    double m_rate;
    double m_perSecond = 3.0;
    double m_longestGap = 0.48;     // seconds
    double m_gammaMean = 1.0 / 3.0; // seconds
    double m_untilNext = 0.0;       // frames
    double m_untilTick = 0.0;       // frames
    double m_ticksPerFrame = 0.0;
    double m_sway = 1.0, m_swayFirst = 0.0, m_swaySecond = 0.0; // the ticks' pace's wander
    size_t m_swayPhase = 0;
    double m_flurry = 0.0, m_flurryFade = 1.0; // a big snap's extra ticks, as a share of the pace
    std::array<TVoice, 48> m_voices{};
};
