// TCrackleScheduler: when the fire's live events sound and how each one sounds.
#pragma once

#include "EventKind.h"

#include <array>
#include <cstddef>
#include <functional>
#include <span>
#include <vector>

// One event to play: which sound of the bank, and how.
struct TCrackleEvent {
    int Sound = 0;
    float Gain = 1.0f;  // 0 to 1, before the volume
    float Pitch = 1.0f; // playback speed
    float Pan = 0.0f;   // -1 left to 1 right
};

// Decides when the fire's snaps, pops and hisses sound and how each one sounds. Events come as a
// Poisson stream whose rate follows the fire; each takes a sound of a randomly weighted kind (never
// the same sound twice in a row), its own gain, pitch and place in the stereo field, so no stretch
// of the fire repeats. Time comes only from Advance and chance only from the given generator, so
// the schedule is fully reproducible. Nothing is allocated after construction.
class TCrackleScheduler final {
public:
    static constexpr double kMinRate = 0.6; // events per second for the smallest, slowest fire
    static constexpr double kMaxRate = 7.0; // and for the widest, fastest one
    // The longest step taken at once: after a stall (a hidden window draws no frames) the events
    // it skipped are dropped rather than played all together.
    static constexpr double kMaxStep = 0.25;

    // kinds: the kind of each sound of the bank, by index. uniform: numbers in [0, 1).
    TCrackleScheduler(std::vector<TEventKind> kinds, std::function<double()> uniform);

    // Events per second for a fire whose burning rate and flame width are given as fractions of
    // their ranges (0 the slowest or narrowest, 1 the fastest or widest; clamped to 0 to 1).
    static double RateFor(double burning, double width);

    void SetFire(double burning, double width);
    double Rate() const { return m_rate; }
    double UntilNext() const { return m_untilNext; }

    // Moves time on by seconds and writes the events that fell due meanwhile into due, in order;
    // returns how many. Events beyond due's size are dropped.
    size_t Advance(double seconds, std::span<TCrackleEvent> due);

private:
    static constexpr size_t kKinds = 5;

    double WaitingTime();
    TCrackleEvent Pick();
    double Between(double lo, double hi) { return lo + (hi - lo) * m_uniform(); }

    std::array<std::vector<int>, kKinds> m_sounds; // the bank's sounds of each kind
    std::function<double()> m_uniform;
    double m_rate = kMinRate;
    double m_untilNext = 0.0;
    int m_last = -1;
};
