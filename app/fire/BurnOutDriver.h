// SPDX-License-Identifier: MIT
// TBurnOutDriver: the burn-out timer run on a timer of its own, the fire's strength following it.
#pragma once

#include "BurnOut.h"

#include <QTimer>

#include <chrono>
#include <cstdint>
#include <functional>

class TFire;

// Drives a TBurnOut on the clock Clock reads: each tick hands the fire its strength and wakes
// again when something next changes, whether or not frames are drawn (a covered or minimized
// fire still burns out on time). The main window and the fire in another program's window both
// run one; what each does with a phase is theirs (OnTick).
class TBurnOutDriver final {
public:
    // A dying fire's strength changes smoothly, at this step.
    static constexpr TBurnOut::TTime kDyingStep = std::chrono::milliseconds(100);

    explicit TBurnOutDriver(TFire& Fire);
    TBurnOutDriver(const TBurnOutDriver&) = delete;
    TBurnOutDriver& operator=(const TBurnOutDriver&) = delete;

    // The fire burns out Minutes from now; 0 lets it burn on. Either way it burns at once as set.
    void Start(int32_t Minutes);
    // The timer off, the fire left as it is.
    void Stop();

    bool Running() const { return m_burnOut.Running(); }
    TBurnOut::TPhase Phase() const { return m_burnOut.Phase(Clock()); }
    TBurnOut::TTime Remaining() const { return m_burnOut.Remaining(Clock()); }

    // The clock the timer follows (the tests' seam).
    std::function<TBurnOut::TTime()> Clock = ::BurnOutClock;
    // Whether the fire's gain follows its strength at once (an inactive window's sound stays
    // silent until its activation applies it).
    std::function<bool()> Heard = [] { return true; };
    // After each tick, with the phase it found; the next tick is already set.
    std::function<void(TBurnOut::TPhase)> OnTick;
    // The longest wait between two ticks while the fire burns (a countdown shown each second).
    TBurnOut::TTime LongestStep = TBurnOut::TTime::max();

private:
    void Tick();

    TFire& m_fire;
    TBurnOut m_burnOut;
    QTimer m_timer;
};
