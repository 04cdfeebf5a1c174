// SPDX-License-Identifier: MIT
// The frame pacer's schedule and its probe of whether the buffer swap waits for the display.
#include "FramePacer.h"

#include <algorithm>
#include <cmath>

namespace {

// Two seconds at 60 frames per second: a probe costs one early frame, so it is rare.
constexpr int32_t kProbeEvery = 120;
// What a frame's start leaves beyond the longest recent frame: the idle timer sleeps whole
// milliseconds and may wake up a little late.
constexpr std::chrono::nanoseconds kStartMargin = std::chrono::microseconds(2500);
// A swap that stops waiting for the display is believed after this many quick ones in a row.
constexpr int32_t kQuickSwapsToLeave = 3;

} // namespace

void TFramePacer::SetRefreshRate(double Hz) {
    const TTime refresh(std::llround(1e9 / (Hz > 0.0 ? Hz : 60.0)));
    if (refresh != m_refresh) {
        m_refresh = refresh;
        Restart();
    }
}

void TFramePacer::SetMaxFps(int32_t Fps) {
    if (Fps != m_maxFps) {
        m_maxFps = Fps;
        Restart();
    }
}

void TFramePacer::Restart() {
    if (m_maxFps < 0) {
        m_interval = m_refresh;
    } else if (m_maxFps == 0) {
        m_interval = TTime::zero();
    } else {
        m_interval = TTime(std::llround(1e9 / m_maxFps));
    }
    m_haveFrame = false;
    m_swapPaces = false;
    m_framesToProbe = kFirstProbe;
    m_quickSwaps = 0;
}

// Letting the swap pace is right only when the pace asked for is the screen's or faster.
bool TFramePacer::SwapMayPace() const {
    return m_interval > TTime::zero() && m_interval <= m_refresh;
}

bool TFramePacer::HoldsFrame() const {
    if (m_interval == TTime::zero() || !m_haveFrame) {
        return false;
    }
    return !(SwapMayPace() && (m_swapPaces || m_framesToProbe == 0));
}

TFramePacer::TTime TFramePacer::Lead() const {
    return std::min(m_longestFrame + kStartMargin, m_interval);
}

TFramePacer::TTime TFramePacer::Wait(TTime Now) {
    if (!HoldsFrame()) {
        return TTime::zero();
    }
    const TTime lead = Lead();
    if (Now >= m_due - lead) {
        return TTime::zero();
    }
    m_heldBack = true;
    return m_due - lead - Now;
}

// A frame finished further ahead of its time than any frame started on schedule could be was not
// started by the schedule (a paint the window system asked for, after an expose): it is shown at
// once, as holding it would keep every event waiting for up to a whole interval.
TFramePacer::TTime TFramePacer::ShowWait(TTime Now) {
    if (!HoldsFrame() || Now >= m_due || m_due - Now > Lead()) {
        return TTime::zero();
    }
    m_heldBack = true;
    return m_due - Now;
}

void TFramePacer::FrameShown(TTime Start, TTime Finished, TTime Swapped, TTime Shown) {
    // Only a frame that began right after the previous swap tells how long a swap waits.
    if (m_haveFrame && !m_heldBack && Start - m_lastShown <= m_refresh / 8) {
        JudgeSwap(Shown - m_lastShown, Shown - Swapped);
    }
    const TTime took = Finished - Start;
    m_longestFrame = std::max(took, m_longestFrame - m_longestFrame / 32);
    if (m_interval > TTime::zero()) {
        if (!m_haveFrame || m_swapPaces || Swapped > m_due + m_interval / 2) {
            m_due = Swapped + m_interval;
        } else {
            // A probe shown ahead of time takes the place of the frame that was due; frames
            // that come early for other reasons (a paint the window system asked for) do not
            // push the schedule off by more than one interval.
            m_due = std::min(m_due + m_interval, Swapped + 2 * m_interval);
        }
    }
    m_framesToProbe = m_framesToProbe == 0 ? kProbeEvery : m_framesToProbe - 1;
    m_haveFrame = true;
    m_lastShown = Shown;
    m_heldBack = false;
}

// Nearly a whole refresh interval from swap to swap with nothing held back, most of it spent in
// the swap: the swap waited for the display. A frame slow to draw spends its time before the
// swap, and does not count. Clearly less than a refresh interval, or a swap that hardly waits:
// it does not wait for the display (any more).
void TFramePacer::JudgeSwap(TTime Between, TTime SwapTook) {
    if (Between * 20 >= m_refresh * 19 && SwapTook * 4 >= m_refresh) {
        m_swapPaces = true;
        m_quickSwaps = 0;
    } else if (m_swapPaces && (Between * 10 < m_refresh * 9 || SwapTook * 8 < m_refresh) &&
               ++m_quickSwaps >= kQuickSwapsToLeave) {
        m_swapPaces = false;
        m_quickSwaps = 0;
    }
}
