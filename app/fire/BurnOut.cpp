// SPDX-License-Identifier: MIT
// The burn-out timer's phases and the fire's strength as it dies down.
#include "BurnOut.h"

#include <algorithm>

// Start stores the end time and the length of the dying part, and each query works out its answer
// afresh from these and the time handed in. Strength and UntilNextPhase both go through Phase.
void TBurnOut::Start(TTime Length, TTime Now) {
    if (Length <= TTime::zero()) {
        Stop();
        return;
    }
    m_end = Now + Length;
    // A timer shorter than the dark part goes dark at once.
    m_dying = std::min(kLongestDying, Length / 3);
}

TBurnOut::TPhase TBurnOut::Phase(TTime Now) const {
    if (!m_end) {
        return TPhase::Off;
    }
    if (Now >= *m_end) {
        return TPhase::Out;
    }
    // The dark and the dying part both run up to the end, so Dark has to be tested first.
    if (Now >= DarkStart()) {
        return TPhase::Dark;
    }
    return Now >= DyingStart() ? TPhase::Dying : TPhase::Burning;
}

float TBurnOut::Strength(TTime Now) const {
    switch (Phase(Now)) {
    case TPhase::Off:
    case TPhase::Burning:
        return 1.0f;
    case TPhase::Dying: {
        // A 10-minute timer dies from 6:40 to 9:55; at 8:20, 95 of those 195 seconds are left,
        // giving about 0.49.
        const auto left = std::chrono::duration<double>(DarkStart() - Now).count();
        const auto span = std::chrono::duration<double>(DarkStart() - DyingStart()).count();
        return span > 0.0 ? static_cast<float>(std::clamp(left / span, 0.0, 1.0)) : 0.0f;
    }
    case TPhase::Dark:
    case TPhase::Out:
        break;
    }
    return 0.0f;
}

TBurnOut::TTime TBurnOut::Remaining(TTime Now) const {
    // Past the end the difference turns negative and is held at zero.
    return m_end ? std::max(*m_end - Now, TTime::zero()) : TTime::zero();
}

TBurnOut::TTime TBurnOut::UntilNextPhase(TTime Now) const {
    switch (Phase(Now)) {
    case TPhase::Burning:
        return DyingStart() - Now;
    case TPhase::Dying:
        return DarkStart() - Now;
    case TPhase::Dark:
        return *m_end - Now;
    case TPhase::Off:
    case TPhase::Out:
        break;
    }
    return TTime::zero();
}

TBurnOut::TTime BurnOutClock() {
    return std::chrono::steady_clock::now().time_since_epoch();
}
