// SPDX-License-Identifier: MIT
// The burn-out timer on a clock the test hands in: its phases, the fire's strength as it dies
// down, and what stopping or restarting it does.
#include <BurnOut.h>

#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <string>

namespace {

using namespace std::chrono_literals;
using TTime = TBurnOut::TTime;
using TPhase = TBurnOut::TPhase;

// An epoch far from zero, as the monotonic clock's is.
constexpr TTime kStart = 12345s;

struct TTimeline {
    TTime Length;
    // Where dying starts and the dark begins, counted from the start.
    TTime Dying;
    TTime Dark;
};

void PrintTo(const TTimeline& t, std::ostream* out) {
    *out << std::chrono::duration_cast<std::chrono::seconds>(t.Length).count() << " s";
}

class BurnOutTimeline : public testing::TestWithParam<TTimeline> {};

TEST_P(BurnOutTimeline, BurnsDiesDownGoesDarkAndIsOut) {
    const TTimeline& t = GetParam();
    TBurnOut timer;
    timer.Start(t.Length, kStart);
    const struct {
        TTime At;
        TPhase Phase;
    } cases[] = {{0s, TPhase::Burning},    {t.Dying - 1ms, TPhase::Burning},
                 {t.Dying, TPhase::Dying}, {t.Dark - 1ms, TPhase::Dying},
                 {t.Dark, TPhase::Dark},   {t.Length - 1ms, TPhase::Dark},
                 {t.Length, TPhase::Out},  {t.Length + 24h, TPhase::Out}};
    for (const auto& c : cases) {
        EXPECT_EQ(timer.Phase(kStart + c.At), c.Phase) << c.At.count();
    }
    EXPECT_FLOAT_EQ(timer.Strength(kStart + t.Dying - 1ms), 1.0f);
    EXPECT_FLOAT_EQ(timer.Strength(kStart + t.Dying), 1.0f);
    EXPECT_NEAR(timer.Strength(kStart + (t.Dying + t.Dark) / 2), 0.5f, 1e-4f);
    EXPECT_LT(timer.Strength(kStart + t.Dark - 1ms), 1e-3f);
    EXPECT_EQ(timer.Strength(kStart + t.Dark), 0.0f);
    EXPECT_EQ(timer.Strength(kStart + t.Length), 0.0f);
    // The strength only ever falls.
    float last = 1.0f;
    for (TTime at = 0s; at <= t.Length; at += 250ms) {
        const float strength = timer.Strength(kStart + at);
        EXPECT_LE(strength, last) << at.count();
        last = strength;
    }
    EXPECT_EQ(timer.Remaining(kStart), t.Length);
    EXPECT_EQ(timer.Remaining(kStart + t.Length + 1s), 0s);
    EXPECT_EQ(timer.UntilNextPhase(kStart), t.Dying);
    EXPECT_EQ(timer.UntilNextPhase(kStart + t.Dying), t.Dark - t.Dying);
    EXPECT_EQ(timer.UntilNextPhase(kStart + t.Dark), t.Length - t.Dark);
    EXPECT_EQ(timer.UntilNextPhase(kStart + t.Length), 0s);
}

INSTANTIATE_TEST_SUITE_P(
    Table, BurnOutTimeline,
    testing::Values(
        // The shortest: the last third dies down, its last five seconds dark.
        TTimeline{1min, 40s, 55s},
        // Up to a quarter of an hour the last third; the last five minutes from there on.
        TTimeline{15min, 10min, 15min - 5s}, TTimeline{2h, 2h - 5min, 2h - 5s},
        TTimeline{600min, 595min, 600min - 5s}),
    [](const testing::TestParamInfo<TTimeline>& info) {
        return "Minutes" +
               std::to_string(
                   std::chrono::duration_cast<std::chrono::minutes>(info.param.Length).count());
    });

TEST(BurnOut, OffBurnsAsSetAndNeverEnds) {
    TBurnOut timer;
    EXPECT_FALSE(timer.Running());
    EXPECT_EQ(timer.Phase(kStart), TPhase::Off);
    EXPECT_EQ(timer.Strength(kStart), 1.0f);
    EXPECT_EQ(timer.Remaining(kStart), 0s);
    EXPECT_EQ(timer.UntilNextPhase(kStart), 0s);
    timer.Start(0s, kStart);
    EXPECT_FALSE(timer.Running());
}

// Choosing Off, or another timer, while the fire dies down or is dark brings it back at once.
TEST(BurnOut, StoppingOrRestartingBringsTheFireBack) {
    TBurnOut timer;
    timer.Start(1min, kStart);
    const TTime dying = kStart + 50s;
    ASSERT_LT(timer.Strength(dying), 1.0f);
    timer.Stop();
    EXPECT_EQ(timer.Phase(dying), TPhase::Off);
    EXPECT_EQ(timer.Strength(dying), 1.0f);

    timer.Start(1min, kStart);
    const TTime dark = kStart + 58s;
    ASSERT_EQ(timer.Phase(dark), TPhase::Dark);
    timer.Start(15min, dark);
    EXPECT_EQ(timer.Phase(dark), TPhase::Burning);
    EXPECT_EQ(timer.Strength(dark), 1.0f);
    EXPECT_EQ(timer.Remaining(dark), 15min);
}

} // namespace
