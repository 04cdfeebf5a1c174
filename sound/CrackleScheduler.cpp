// The live events' rate, waiting times and choice of sound, gain, pitch and pan.
#include "CrackleScheduler.h"

#include <algorithm>
#include <cmath>

namespace {

// How often each kind is chosen: mostly single snaps and runs of crackles, now and then a pop,
// a catching twig or a hiss.
constexpr std::array<double, 5> kWeights = {0.32, 0.30, 0.10, 0.16, 0.12};

} // namespace

TCrackleScheduler::TCrackleScheduler(std::vector<TEventKind> kinds, std::function<double()> uniform)
    : m_uniform(std::move(uniform)) {
    for (size_t i = 0; i < kinds.size(); ++i) {
        m_sounds[static_cast<size_t>(kinds[i])].push_back(static_cast<int>(i));
    }
    m_untilNext = WaitingTime();
}

double TCrackleScheduler::RateFor(double burning, double width) {
    // Geometric between the bounds: each step of the sliders feels like the same change. The
    // burning rate counts for more than the width.
    const double share = 0.8 * std::clamp(burning, 0.0, 1.0) + 0.2 * std::clamp(width, 0.0, 1.0);
    return kMinRate * std::pow(kMaxRate / kMinRate, share);
}

void TCrackleScheduler::SetFire(double burning, double width) {
    const double rate = RateFor(burning, width);
    // The wait of a Poisson stream has no memory: what is left of it is rescaled to the new rate,
    // so changes of the fire take effect at once without bunching or gaps.
    m_untilNext *= m_rate / rate;
    m_rate = rate;
}

size_t TCrackleScheduler::Advance(double seconds, std::span<TCrackleEvent> due) {
    m_untilNext -= std::clamp(seconds, 0.0, kMaxStep);
    size_t count = 0;
    while (m_untilNext <= 0.0) {
        const TCrackleEvent event = Pick();
        if (count < due.size()) {
            due[count++] = event;
        }
        m_untilNext += WaitingTime();
    }
    return count;
}

double TCrackleScheduler::WaitingTime() {
    return -std::log(1.0 - m_uniform()) / m_rate;
}

TCrackleEvent TCrackleScheduler::Pick() {
    double weight = 0.0;
    for (size_t kind = 0; kind < kKinds; ++kind) {
        weight += m_sounds[kind].empty() ? 0.0 : kWeights[kind];
    }
    TCrackleEvent event;
    if (weight == 0.0) {
        return event;
    }
    double choice = m_uniform() * weight;
    size_t kind = 0;
    for (size_t k = 0; k < kKinds; ++k) {
        if (m_sounds[k].empty()) {
            continue;
        }
        kind = k; // the last kind with sounds, should rounding run past the end
        if (choice < kWeights[k]) {
            break;
        }
        choice -= kWeights[k];
    }
    const std::vector<int>& sounds = m_sounds[kind];
    auto index = static_cast<size_t>(m_uniform() * static_cast<double>(sounds.size()));
    index = std::min(index, sounds.size() - 1);
    if (sounds[index] == m_last && sounds.size() > 1) {
        index = (index + 1) % sounds.size();
    }
    event.Sound = sounds[index];
    m_last = event.Sound;
    // Gain and pitch spread on a logarithmic scale, as the ear hears them.
    event.Gain = static_cast<float>(0.3 * std::pow(1.0 / 0.3, m_uniform()));
    event.Pitch = static_cast<float>(0.84 * std::pow(1.19 / 0.84, m_uniform()));
    event.Pan = static_cast<float>(Between(-0.8, 0.8));
    return event;
}
