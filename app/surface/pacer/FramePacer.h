// SPDX-License-Identifier: MIT
// TFramePacer: when the next frame is due, so that no more frames are drawn than the screen shows.
#pragma once

#include <chrono>
#include <cstdint>

// Decides when the next frame is due, so that no more frames are shown than the screen shows.
//
// Frames are shown one interval apart on a fixed schedule, so wake-ups that come a little late do
// not lower the rate; a frame that comes more than half an interval late starts a new schedule
// instead of bunching the next ones. A frame starts early enough to be finished before its time
// (the longest recent frame, and a little more), and waits, finished, until its time has come:
// frames that take longer to draw than others still reach the screen evenly spaced.
//
// Where the buffer swap itself waits for the display (vertical sync), the pacer steps aside and
// lets the swap set the pace: waiting as well could only make a frame miss its refresh. It finds
// that out by now and then drawing a frame without waiting and timing its swap: a swap that waits
// for the display returns a whole refresh interval after the previous one, having spent much of
// it waiting, however little there was to draw.
//
// It keeps no clock: every time is handed in, on one steady clock with any epoch.
class TFramePacer final {
public:
    using TTime = std::chrono::nanoseconds;

    // The frames per second of the screen; none (0 or less) counts as 60.
    void SetRefreshRate(double Hz);
    // At most Fps frames per second; 0 draws as fast as possible; less than 0 follows the screen.
    void SetMaxFps(int32_t Fps);
    // How long from Now until the next frame should start; zero when it should start now.
    TTime Wait(TTime Now);
    // Whether the frame under way is to be finished before its swap, so that the swap can be
    // timed alone: always while the pacer sets the pace.
    bool FinishesFrame() const { return m_interval > TTime::zero() && !m_swapPaces; }
    // Whether the frame under way, once finished, waits for its time before it is shown.
    bool HoldsFrame() const;
    // How long from Now the finished frame waits before it is shown; zero when it is not held,
    // and for a frame the schedule did not start (it is shown at once).
    TTime ShowWait(TTime Now);
    // A frame began at Start and was finished at Finished; its swap began at Swapped and had
    // returned at Shown.
    void FrameShown(TTime Start, TTime Finished, TTime Swapped, TTime Shown);
    // Whether the swap is found to wait for the display, which then sets the pace.
    bool SwapPaces() const { return m_swapPaces; }

private:
    // The first frames create the texture and are slow: the first probe comes after them.
    static constexpr int32_t kFirstProbe = 2;

    void Restart();
    // How long before its time a frame starts.
    TTime Lead() const;
    void JudgeSwap(TTime Between, TTime SwapTook);
    bool SwapMayPace() const;

    TTime m_refresh = TTime(16'666'667);
    int32_t m_maxFps = -1;
    TTime m_interval = m_refresh;
    bool m_haveFrame = false;
    // When the frame after the last one shown is due to be swapped.
    TTime m_due{};
    // The longest a frame has taken lately from its start until finished, slowly forgotten.
    TTime m_longestFrame{};
    TTime m_lastShown{};
    // Whether the pacer held back the frame now under way.
    bool m_heldBack = false;
    bool m_swapPaces = false;
    int32_t m_framesToProbe = kFirstProbe;
    int32_t m_quickSwaps = 0;
};

// Shows a frame begun at Start whose drawing has been issued: finished first when the pacer asks
// for it (so that its swap is timed alone), held until its time, swapped, and its times told to
// the pacer. Now reads the pacer's clock, Finish waits until the drawing is done, Sleep waits a
// TFramePacer::TTime and Swap puts the frame on the screen. The window, the bare benchmark and the
// pacer's tests present their frames through this one sequence.
template <typename TNow, typename TFinish, typename TSleep, typename TSwap>
void PresentFrame(TFramePacer& Pacer, TFramePacer::TTime Start, TNow&& Now, TFinish&& Finish,
                  TSleep&& Sleep, TSwap&& Swap) {
    const bool held = Pacer.HoldsFrame();
    if (Pacer.FinishesFrame()) {
        Finish();
    }
    const TFramePacer::TTime finished = Now();
    if (held) {
        Sleep(Pacer.ShowWait(finished));
    }
    const TFramePacer::TTime swapped = Now();
    Swap();
    Pacer.FrameShown(Start, finished, swapped, Now());
}
