// SPDX-License-Identifier: MIT
// The frame pacer against simulated displays: a clock it is handed, timer wake-ups that come a
// little late, and swaps that either return at once or wait for the display's next refresh.
#include <FramePacer.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace {

using namespace std::chrono_literals;
using TTime = TFramePacer::TTime;

TTime PeriodOf(double Hz) {
    return TTime(std::llround(1e9 / Hz));
}

// A screen refreshing every Period. A swap that waits for it returns at the first refresh after
// the frame is finished; one that does not returns after its own cost.
struct TDisplay {
    TTime Period = PeriodOf(60.0);
    bool SwapWaits = false;
    TTime SwapCost = 5ms;

    TTime Swap(TTime Finished) const {
        if (!SwapWaits) {
            return Finished + SwapCost;
        }
        return (Finished / Period + 1) * Period;
    }
};

// The program's loop around the pacer: a timer that sleeps whole milliseconds, rounded up, and
// wakes up to a millisecond late; then the frame is drawn, in DrawCost and up to DrawJitter more,
// held until its time if the pacer says so, and swapped.
class TLoop {
public:
    explicit TLoop(TFramePacer& Pacer) : m_pacer(Pacer) {}

    TTime DrawCost = 3ms;
    TTime DrawJitter{};

    // Runs frames for Duration of simulated time; returns the times the frames were shown.
    std::vector<TTime> Run(const TDisplay& Display, TTime Duration) {
        std::vector<TTime> shown;
        const TTime end = m_now + Duration;
        while (m_now < end) {
            const TTime wait = m_pacer.Wait(m_now);
            if (wait > TTime::zero()) {
                const auto sleep = std::chrono::ceil<std::chrono::milliseconds>(wait);
                m_now += sleep + TTime(m_late(m_random));
                continue;
            }
            const TTime start = m_now;
            // The drawing, finished by the time it returns.
            m_now += DrawCost + TTime(m_jitter(m_random) % (DrawJitter.count() + 1));
            PresentFrame(
                m_pacer, start, [this] { return m_now; }, [] {},
                [this](TTime Wait) { m_now += Wait + TTime(m_late(m_random) / 20); },
                [this, &Display] { m_now = Display.Swap(m_now); });
            shown.push_back(m_now);
            // The way back through the event loop to the next frame.
            m_now += 20us;
        }
        return shown;
    }

    void Rest(TTime Duration) { m_now += Duration; }
    TTime Now() const { return m_now; }

private:
    TFramePacer& m_pacer;
    TTime m_now = 1000s;
    std::mt19937 m_random{13};
    std::uniform_int_distribution<int64_t> m_late{0, 1'000'000};
    std::uniform_int_distribution<int64_t> m_jitter{0, 1'000'000'000};
};

std::vector<TTime> Intervals(const std::vector<TTime>& Shown) {
    std::vector<TTime> between;
    for (size_t i = 1; i < Shown.size(); ++i) {
        between.push_back(Shown[i] - Shown[i - 1]);
    }
    return between;
}

double PerSecond(const std::vector<TTime>& Shown) {
    return static_cast<double>(Shown.size() - 1) /
           std::chrono::duration<double>(Shown.back() - Shown.front()).count();
}

// The share of intervals within 15 % of Expected.
double ShareNear(const std::vector<TTime>& Between, TTime Expected) {
    const auto near = std::count_if(Between.begin(), Between.end(), [&](TTime Each) {
        return std::abs((Each - Expected).count()) * 100 <= Expected.count() * 15;
    });
    return static_cast<double>(near) / static_cast<double>(Between.size());
}

struct TPaceCase {
    const char* Name;
    double ReportedHz;
    double DisplayHz;
    int32_t MaxFps;
    TTime DrawCost;
    TTime SwapCost;
    double ExpectedFps;
    TTime DrawJitter{};
};

void PrintTo(const TPaceCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

class PacerOnAFreeRunningSwap : public testing::TestWithParam<TPaceCase> {};

// Where the swap returns at once, the pacer alone keeps the rate: the screen's (or the one asked
// for), never more, evenly spaced, however late the timer wakes up.
TEST_P(PacerOnAFreeRunningSwap, PresentsNoMoreFramesThanAsked) {
    const TPaceCase& c = GetParam();
    TFramePacer pacer;
    pacer.SetRefreshRate(c.ReportedHz);
    if (c.MaxFps >= 0) {
        pacer.SetMaxFps(c.MaxFps);
    }
    TLoop loop(pacer);
    loop.DrawCost = c.DrawCost;
    loop.DrawJitter = c.DrawJitter;
    const TDisplay display{PeriodOf(c.DisplayHz), false, c.SwapCost};
    loop.Run(display, 1s);
    const std::vector<TTime> shown = loop.Run(display, 10s);
    const double fps = PerSecond(shown);
    EXPECT_LE(fps, c.ExpectedFps * 1.001);
    EXPECT_GE(fps, c.ExpectedFps * 0.99);
    EXPECT_FALSE(pacer.SwapPaces());
    EXPECT_GE(ShareNear(Intervals(shown), PeriodOf(c.ExpectedFps)), 0.95);
}

INSTANTIATE_TEST_SUITE_P(
    Rates, PacerOnAFreeRunningSwap,
    testing::Values(TPaceCase{"Screen60", 60.0, 60.0, -1, 3ms, 5ms, 60.0},
                    TPaceCase{"NoRateReported", 0.0, 60.0, -1, 3ms, 5ms, 60.0},
                    TPaceCase{"Screen75", 75.0, 75.0, -1, 1ms, 1ms, 75.0},
                    TPaceCase{"Screen144", 144.0, 144.0, -1, 1ms, 2ms, 144.0},
                    // A swap that takes nearly the whole interval must not pass for one that
                    // waits for the display.
                    TPaceCase{"SlowSwap", 60.0, 60.0, -1, 1ms, 13ms, 60.0},
                    // Nor a machine that takes nearly the whole interval to draw a frame.
                    TPaceCase{"SlowDrawing", 60.0, 60.0, -1, 14500us, 1ms, 60.0, 500us},
                    TPaceCase{"MaxFpsBelowScreen", 60.0, 60.0, 30, 3ms, 5ms, 30.0},
                    TPaceCase{"MaxFpsAboveScreen", 60.0, 60.0, 100, 1ms, 2ms, 100.0},
                    // Frames that take from 3 to 9 ms still reach the screen evenly spaced.
                    TPaceCase{"UnevenFrames", 60.0, 60.0, -1, 3ms, 1ms, 60.0, 6ms}),
    [](const testing::TestParamInfo<TPaceCase>& Info) { return std::string(Info.param.Name); });

class PacerOnASwapThatWaits : public testing::TestWithParam<TPaceCase> {};

// Where the swap waits for the display, pacing must not cost a single refresh: every refresh
// shows a new frame, even when the screen runs a little faster or slower than it says.
TEST_P(PacerOnASwapThatWaits, ShowsAFrameAtEveryRefresh) {
    const TPaceCase& c = GetParam();
    TFramePacer pacer;
    pacer.SetRefreshRate(c.ReportedHz);
    TLoop loop(pacer);
    loop.DrawCost = c.DrawCost;
    const TDisplay display{PeriodOf(c.DisplayHz), true, {}};
    loop.Run(display, 100ms);
    const std::vector<TTime> shown = loop.Run(display, 10s);
    for (const TTime between : Intervals(shown)) {
        ASSERT_LT(between, display.Period * 3 / 2) << "a refresh went by without a new frame";
    }
    EXPECT_TRUE(pacer.SwapPaces());
    EXPECT_EQ(pacer.Wait(loop.Now()), TTime::zero());
}

INSTANTIATE_TEST_SUITE_P(
    Displays, PacerOnASwapThatWaits,
    testing::Values(TPaceCase{"AsReported", 60.0, 60.0, -1, 3ms, {}, 60.0},
                    TPaceCase{"FasterThanReported", 60.0, 60.3, -1, 3ms, {}, 60.3},
                    TPaceCase{"SlowerThanReported", 60.0, 59.7, -1, 3ms, {}, 59.7},
                    TPaceCase{"LongFrames", 60.0, 60.2, -1, 12ms, {}, 60.2},
                    TPaceCase{"Screen144", 144.0, 144.5, -1, 2ms, {}, 144.5}),
    [](const testing::TestParamInfo<TPaceCase>& Info) { return std::string(Info.param.Name); });

// A rate asked for below the screen's still holds where the swap waits for the display.
TEST(FramePacer, MaxFpsBelowTheScreenHoldsOnASwapThatWaits) {
    TFramePacer pacer;
    pacer.SetRefreshRate(60.0);
    pacer.SetMaxFps(30);
    TLoop loop(pacer);
    const TDisplay display{PeriodOf(60.0), true, {}};
    loop.Run(display, 1s);
    const double fps = PerSecond(loop.Run(display, 10s));
    EXPECT_LE(fps, 30.0 * 1.001);
    EXPECT_GE(fps, 30.0 * 0.95);
}

TEST(FramePacer, MaxFpsZeroNeverWaits) {
    TFramePacer pacer;
    pacer.SetRefreshRate(60.0);
    pacer.SetMaxFps(0);
    TLoop loop(pacer);
    loop.DrawCost = 1ms;
    const std::vector<TTime> shown = loop.Run(TDisplay{PeriodOf(60.0), false, 1ms}, 1s);
    EXPECT_GT(PerSecond(shown), 450.0);
}

// The display stops waiting (sync turned off, or the window went to another screen): the pacer
// takes over again instead of drawing flat out; and the other way round.
TEST(FramePacer, FollowsTheSwapWhenItChanges) {
    TFramePacer pacer;
    pacer.SetRefreshRate(60.0);
    TLoop loop(pacer);
    TDisplay display{PeriodOf(60.0), true, 1ms};
    loop.Run(display, 1s);
    ASSERT_TRUE(pacer.SwapPaces());

    display.SwapWaits = false;
    loop.Run(display, 1s);
    EXPECT_FALSE(pacer.SwapPaces());
    EXPECT_LE(PerSecond(loop.Run(display, 5s)), 60.0 * 1.001);

    display.SwapWaits = true;
    display.Period = PeriodOf(60.3);
    loop.Run(display, 3s);
    EXPECT_TRUE(pacer.SwapPaces());
}

// The window moves to a screen with another refresh rate.
TEST(FramePacer, FollowsANewRefreshRate) {
    TFramePacer pacer;
    pacer.SetRefreshRate(60.0);
    TLoop loop(pacer);
    const TDisplay display{PeriodOf(60.0), false, 2ms};
    loop.Run(display, 1s);
    pacer.SetRefreshRate(30.0);
    loop.Run(display, 100ms);
    const double fps = PerSecond(loop.Run(display, 5s));
    EXPECT_LE(fps, 30.0 * 1.001);
    EXPECT_GE(fps, 30.0 * 0.99);
}

// After the loop has rested, the next frame is due at once and the one after it a whole interval
// later: the frames the rest skipped are not made up in a burst.
TEST(FramePacer, NoBurstAfterARest) {
    TFramePacer pacer;
    pacer.SetRefreshRate(60.0);
    TLoop loop(pacer);
    const TDisplay display{PeriodOf(60.0), false, 2ms};
    loop.Run(display, 1s);
    loop.Rest(2s);
    EXPECT_EQ(pacer.Wait(loop.Now()), TTime::zero());
    const std::vector<TTime> shown = loop.Run(display, 200ms);
    for (const TTime between : Intervals(shown)) {
        EXPECT_GE(between, PeriodOf(60.0) - 1ms);
    }
}

// A paint the window system asks for between two frames (an expose) is shown at once: holding it
// until the next frame's time would keep every event, a signal's among them, waiting for up to a
// whole interval. The frames after it keep the pace.
TEST(FramePacer, AFrameOffTheScheduleIsNotHeld) {
    TFramePacer pacer;
    pacer.SetRefreshRate(60.0);
    pacer.SetMaxFps(1);
    TLoop loop(pacer);
    const TDisplay display{PeriodOf(60.0), false, 1ms};
    const std::vector<TTime> before = loop.Run(display, 3s);
    ASSERT_FALSE(before.empty());
    const TTime start = before.back() + 200ms;
    const TTime finished = start + 10ms;
    ASSERT_TRUE(pacer.HoldsFrame());
    EXPECT_EQ(pacer.ShowWait(finished), TTime::zero());
    // A frame started on schedule is still held until its time.
    EXPECT_GT(pacer.ShowWait(before.back() + 1s - 2ms), TTime::zero());
    pacer.FrameShown(start, finished, finished, finished + 1ms);
    loop.Rest(std::max(TTime::zero(), finished + 1ms - loop.Now()));
    const double fps = PerSecond(loop.Run(display, 10s));
    EXPECT_LE(fps, 1.0 * 1.001);
    EXPECT_GE(fps, 0.9);
}

} // namespace
