// SPDX-License-Identifier: MIT
// TBurnOut: the timer after which the fire dies down, goes dark and the program ends.
#pragma once

#include <chrono>
#include <optional>

// The burn-out timer. Over its last part (five minutes, or the last third of a shorter timer) the
// fire dies down, its strength falling from 1 to 0; the last few seconds of that part are dark and
// silent; then the timer is out.
//
// It keeps no clock: every time is handed in, on one steady clock with any epoch. The program
// hands in CLOCK_MONOTONIC (std::chrono::steady_clock), which does not count time the machine
// spends suspended, so a machine waking up finds the fire as it left it instead of out at once.
class TBurnOut final {
public:
    using TTime = std::chrono::nanoseconds;

    enum class TPhase { Off, Burning, Dying, Dark, Out };

    static constexpr TTime kLongestDying = std::chrono::minutes(5);
    static constexpr TTime kDark = std::chrono::seconds(5);

    // The fire goes out Length after Now; a length of zero or less stops the timer.
    void Start(TTime Length, TTime Now);
    void Stop() { m_end.reset(); }

    bool Running() const { return m_end.has_value(); }
    TPhase Phase(TTime Now) const;
    // 1 while the fire burns as set, falling evenly to 0 as it dies down; 0 in the dark and after.
    // Always 1 while the timer is off.
    float Strength(TTime Now) const;
    // Until the timer is out; zero when it is, or off.
    TTime Remaining(TTime Now) const;
    // Until the phase next changes, for a caller that wakes up then; zero when it never will.
    TTime UntilNextPhase(TTime Now) const;

private:
    TTime DyingStart() const { return *m_end - m_dying; }
    TTime DarkStart() const { return *m_end - kDark; }

    std::optional<TTime> m_end;
    TTime m_dying{};
};

// The time on the clock the program's burn-out timer follows: std::chrono::steady_clock.
TBurnOut::TTime BurnOutClock();
