// The crackle's synthesiser.
#pragma once

#include "LoopRandom.h"

#include <cstdint>
#include <vector>

// Synthesises the crackle of a wood fire as a seamless stereo loop: a soft, breathing bed of low
// noise, sparse sharp crackles in small bursts, now and then a louder pop with its debris, and
// short hisses of steam. Every event is placed on the loop circularly (what runs past the end
// continues at the start) and every filter runs as a loop, so the last frame flows into the first.
class CrackleSynth final {
public:
    static constexpr int kRate = 22050;
    static constexpr int kFrames = 220399;

    explicit CrackleSynth(uint64_t seed) : m_random(seed) {}

    // The whole loop as interleaved 16-bit frames, left then right, its peak at peakDb dBFS.
    std::vector<int16_t> render(double peakDb);

private:
    struct Place {
        double left, right;
        int delay; // frames the farther channel lags, for width
    };

    void addBed();
    void addCrackleBursts();
    void addLoneCrackles();
    void addPops();
    void addHisses();

    // One snap of wood: a short, sharply decaying noise burst with a woody ring.
    void addSnap(double at, double size, double decayMs, const Place& place);
    // A soft rising and falling stretch of band-limited, fluttering noise.
    void addHiss(double at, double seconds, double size, const Place& place);
    void addLooped(double at, const std::vector<double>& mono, const Place& place);

    // A frame where both channels sound as they do most of the time: no crackle, no swell.
    int typicalFrame() const;

    Place randomPlace(double centre, double spread);
    // Times of events at the given mean rate, at least minGap seconds apart, over one loop.
    std::vector<double> eventTimes(double ratePerSecond, double minGap);

    LoopRandom m_random;
    std::vector<double> m_left = std::vector<double>(kFrames);
    std::vector<double> m_right = std::vector<double>(kFrames);
};
