// The synthesiser of the bank of live event sounds.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One sound of the bank that the program plays live over the bed: mono, 16-bit, at kRate.
struct EventSound {
    std::string kind; // the name of its TEventKind: Snap, Burst, Pop, Splinter or Hiss
    std::vector<int16_t> samples;
};

// Synthesises the bank of the fire's events: single snaps, bursts of crackles, pops with their
// splinters, fizzing clusters of twigs and short hisses of steam, several takes of each. Every
// kind is levelled to its own peak, far enough below full scale that a few of them at once, over
// the bed, still do not clip.
class EventBank final {
public:
    static constexpr int kRate = 22050;

    static std::vector<EventSound> make(uint64_t seed);
};
