// SPDX-License-Identifier: MIT
// Mixing the roar and the snaps, and keeping the mix below full scale.
#include "FireSynth.h"

#include <algorithm>
#include <cmath>

namespace {

// Snaps per second at the slowest and the fastest fire, the middle ones nearer the fast end.
constexpr double kSlowest = 3.3, kFastest = 16.5, kCurve = 1.2;
// The longest pause between snaps: a slow fire is sparse and may rest for a second or more; from
// the middle rate up a busy fire never pauses for more than about half a second.
// The ticks under the snaps: hundreds a second at the slowest fire, more the busier it is.
constexpr double kTicksAlways = 300.0, kTicksPerSnap = 200.0;
constexpr double kLongestSlow = 1.6, kLongestBusy = 0.42, kBusyFrom = 4.0 / 9.0;

float bend(float x) {
    const float size = std::abs(x);
    if (size <= TFireSynth::kKnee) {
        return x;
    }
    constexpr float room = TFireSynth::kCeiling - TFireSynth::kKnee;
    return std::copysign(TFireSynth::kKnee + room * std::tanh((size - TFireSynth::kKnee) / room),
                         x);
}

} // namespace

TFireSynth::TFireSynth(uint64_t seed)
    : m_roar(seed, kRate), m_fizz(seed ^ 0xF155ull, kRate), m_snaps(seed ^ 0x5A17ull, kRate) {
    SetBurning(0.5);
}

double TFireSynth::SnapRate(double burning) {
    return kSlowest + (kFastest - kSlowest) * std::pow(std::clamp(burning, 0.0, 1.0), kCurve);
}

double TFireSynth::LongestGap(double burning) {
    const double slow = std::max(0.0, 1.0 - std::clamp(burning, 0.0, 1.0) / kBusyFrom);
    return kLongestBusy + (kLongestSlow - kLongestBusy) * slow;
}

void TFireSynth::SetBurning(double burning, double strength) {
    const double snaps = SnapRate(burning) * std::clamp(strength, 0.0, 1.0);
    m_snaps.SetRate(snaps, LongestGap(burning),
                    (kTicksAlways + kTicksPerSnap * snaps) * std::clamp(strength, 0.0, 1.0));
}

void TFireSynth::Render(std::span<float> stereo) {
    std::fill(stereo.begin(), stereo.end(), 0.0f);
    // The fizz follows the roar's gusts: both are made a stretch at a time, the stretches counted
    // from the first frame, so that a seed makes the same fire whatever the size of the blocks.
    constexpr size_t kStretch = 32;
    const size_t frames = stereo.size() / 2;
    for (size_t at = 0; at < frames;) {
        const size_t count = std::min(kStretch - m_made % kStretch, frames - at);
        const float movement = m_roar.Movement();
        m_roar.Render(stereo.data() + 2 * at, count);
        m_fizz.Render(stereo.data() + 2 * at, count, movement);
        at += count;
        m_made = (m_made + count) % kStretch;
    }
    m_snaps.Render(stereo.data(), stereo.size() / 2);
    for (size_t i = 0; i < stereo.size(); ++i) {
        float x = bend(stereo[i]);
        if (m_faded < kFadeIn) {
            x *= static_cast<float>(m_faded) / kFadeIn;
            m_faded += static_cast<int>(i % 2);
        }
        stereo[i] = x;
    }
}

void TFireSynth::Render(std::span<int16_t> stereo, std::span<float> scratch) {
    const std::span<float> mix = scratch.first(stereo.size());
    Render(mix);
    for (size_t i = 0; i < stereo.size(); ++i) {
        stereo[i] = static_cast<int16_t>(std::lround(mix[i] * 32767.0f));
    }
}
