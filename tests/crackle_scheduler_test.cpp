/*
 * Checks a crackle scheduler by feeding it random numbers and frame times and reading back the
 * events that fall due. Fixed returns one constant, so waiting times can be worked out exactly;
 * seeded gives a repeatable irregular stream for the statistical tests, which run collects at 60
 * frames a second. Both feed a scheduler built over a list of kinds, and an event's Sound is an
 * index into that list. The global allocation functions are replaced too, so that the last test
 * can compare counts around a simulated frame loop.
 */
#include <CrackleScheduler.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <map>
#include <new>
#include <ostream>
#include <random>
#include <vector>

// Counts the allocations of the whole test program, to show that the frame loop's part makes none.
// GCC takes the replaced pair below for a mismatch once it inlines them into each other's callers.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace {
// Atomic because any thread may allocate, and constant-initialised, so it is ready for allocations
// made during static initialisation. Only differences between two readings mean anything.
std::atomic<long> allocations{0};
} // namespace

void* operator new(std::size_t size) {
    ++allocations;
    // malloc(0) may return null without having failed, so an empty request asks for one byte and
    // null here means only exhaustion.
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

using Kind = TEventKind;

// A bank like the real one: several takes of every kind.
std::vector<Kind> bank() {
    std::vector<Kind> kinds;
    // Only the first entry has to spell out std::pair: the list's element type is deduced from it.
    // Takes of a kind lie side by side, so snaps are sounds 0 to 7, bursts 8 to 15, pops 16 to 21.
    for (const auto& [kind, takes] : {std::pair{Kind::Snap, 8},
                                      {Kind::Burst, 8},
                                      {Kind::Pop, 6},
                                      {Kind::Splinter, 5},
                                      {Kind::Hiss, 5}}) {
        kinds.insert(kinds.end(), static_cast<size_t>(takes), kind);
    }
    return kinds;
}

// The same number every time, and how often it was asked for.
struct Fixed {
    double value;
    // A pointer, so that copies of the functor share one count and the const call operator can
    // raise it; the int must outlive the scheduler.
    int* calls;
    double operator()() const {
        ++*calls;
        return value;
    }
};

// A seeded generator: deterministic, yet as irregular as the program's own.
std::function<double()> seeded(uint64_t seed) {
    return [engine = std::mt19937_64(seed)]() mutable {
        // The top 53 bits scaled by 2^-53 fill a double exactly and give 0 up to 1 - 2^-53. Never
        // reaching 1 keeps ln(1 - u) finite.
        return static_cast<double>(engine() >> 11) * 0x1.0p-53;
    };
}

// Drives the scheduler at 60 frames a second for the given time, as the frame loop does.
std::vector<std::pair<double, TCrackleEvent>> run(TCrackleScheduler& scheduler, double seconds) {
    std::vector<std::pair<double, TCrackleEvent>> events;
    // Reused by every frame, so due events are copied out before the next Advance. Four places are
    // ample: even 8 events a second make only 0.13 a frame.
    std::array<TCrackleEvent, 4> due;
    const int frames = static_cast<int>(seconds * 60.0);
    for (int frame = 1; frame <= frames; ++frame) {
        const size_t count = scheduler.Advance(1.0 / 60.0, due);
        for (size_t i = 0; i < count; ++i) {
            // Events carry the time of the frame's end, so two in one frame are 0 apart.
            events.emplace_back(frame / 60.0, due[i]);
        }
    }
    return events;
}

struct RateCase {
    double burning, width, rate;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// RateCase.
void PrintTo(const RateCase& c, std::ostream* out) {
    *out << "burning " << c.burning << ", width " << c.width;
}

class RateFor : public testing::TestWithParam<RateCase> {};

TEST_P(RateFor, SpansTheBoundsGeometricallyAndClamps) {
    const RateCase c = GetParam();
    EXPECT_NEAR(TCrackleScheduler::RateFor(c.burning, c.width), c.rate, 1e-9);
}

constexpr double kMin = TCrackleScheduler::kMinRate, kMax = TCrackleScheduler::kMaxRate;

// The exponent of kMax / kMin is 0.8 * burning + 0.2 * width: 0.5 and 0.5 give 0.5, the geometric
// mean of the bounds. Inputs outside 0 to 1 count as the nearer end.
INSTANTIATE_TEST_SUITE_P(Table, RateFor,
                         testing::Values(RateCase{0.0, 0.0, kMin}, RateCase{1.0, 1.0, kMax},
                                         RateCase{-3.0, -1.0, kMin}, RateCase{4.0, 2.0, kMax},
                                         RateCase{1.0, 0.0, std::pow(kMax / kMin, 0.8) * kMin},
                                         RateCase{0.0, 1.0, std::pow(kMax / kMin, 0.2) * kMin},
                                         RateCase{0.5, 0.5, std::sqrt(kMax* kMin)}));

TEST(CrackleScheduler, BiggerAndFasterFiresCrackleMoreWithinBounds) {
    double previous = 0.0;
    for (int step = 0; step <= 10; ++step) {
        const double rate = TCrackleScheduler::RateFor(step / 10.0, 0.5);
        EXPECT_GT(rate, previous);
        EXPECT_GT(TCrackleScheduler::RateFor(step / 10.0, 0.6), rate);
        previous = rate;
    }
    EXPECT_GE(kMin, 0.5);
    EXPECT_LE(kMax, 8.0);
    EXPECT_GT(kMax / kMin, 4.0);
}

TEST(CrackleScheduler, WaitsAnExponentialTimeRescaledWhenTheFireChanges) {
    int calls = 0;
    TCrackleScheduler scheduler(bank(), Fixed{0.5, &calls});
    // At the smallest fire: -ln(1 - 0.5) / rate.
    EXPECT_NEAR(scheduler.UntilNext(), std::log(2.0) / kMin, 1e-12);
    scheduler.SetFire(1.0, 1.0);
    // The wait already running is scaled by old rate over new: ln 2 / kMin * kMin / kMax = ln 2 /
    // kMax.
    EXPECT_NEAR(scheduler.UntilNext(), std::log(2.0) / kMax, 1e-12);
    std::array<TCrackleEvent, 4> due;
    EXPECT_EQ(scheduler.Advance(std::log(2.0) / kMax - 1e-6, due), 0u);
    // This step ends 1e-6 past the event, and that overshoot is taken off the following wait.
    EXPECT_EQ(scheduler.Advance(2e-6, due), 1u);
    EXPECT_NEAR(scheduler.UntilNext(), std::log(2.0) / kMax - 1e-6, 1e-9);
    // Setting the same fire again changes nothing.
    scheduler.SetFire(1.0, 1.0);
    EXPECT_NEAR(scheduler.UntilNext(), std::log(2.0) / kMax - 1e-6, 1e-9);
}

TEST(CrackleScheduler, AStallDropsWhatItSkippedInsteadOfPlayingItAtOnce) {
    int calls = 0;
    TCrackleScheduler scheduler(bank(), Fixed{0.5, &calls});
    scheduler.SetFire(1.0, 1.0);
    // Uncapped, five seconds at 0.1155 s a wait would bring 43 events. They would fit here, so the
    // 2 below comes from the time cap and not from a full buffer.
    std::array<TCrackleEvent, 64> due;
    // Five seconds without a frame count as a quarter of a second: two waits of ln 2 / 6.
    EXPECT_EQ(scheduler.Advance(5.0, due), 2u);
    // Time never runs backwards.
    const double left = scheduler.UntilNext();
    EXPECT_EQ(scheduler.Advance(-1.0, due), 0u);
    EXPECT_EQ(scheduler.UntilNext(), left);
}

TEST(CrackleScheduler, MoreDueEventsThanRoomAreDroppedNotPostponed) {
    int calls = 0;
    TCrackleScheduler scheduler(bank(), Fixed{0.5, &calls});
    scheduler.SetFire(1.0, 1.0);
    const double wait = std::log(2.0) / kMax;
    std::array<TCrackleEvent, 1> due;
    EXPECT_EQ(scheduler.Advance(2.1 * wait, due), 1u);
    // Events fall due at 1 and 2 waits; the second finds no room but still uses up its wait,
    // leaving 3 - 2.1 = 0.9. A postponed event would show up in the next call.
    EXPECT_NEAR(scheduler.UntilNext(), 0.9 * wait, 1e-12);
    EXPECT_EQ(scheduler.Advance(0.8 * wait, due), 0u);
}

TEST(CrackleScheduler, RunsAtTheFiresRateAsAnIrregularStream) {
    for (const auto& [burning, width] : {std::pair{0.0, 0.0}, {0.55, 1.0}, {1.0, 1.0}}) {
        TCrackleScheduler scheduler(bank(), seeded(42));
        scheduler.SetFire(burning, width);
        const double seconds = 1200.0;
        const auto events = run(scheduler, seconds);
        const double rate = TCrackleScheduler::RateFor(burning, width);
        // At 0.5 events a second or more, 1200 s bring at least 600, whose random spread is about
        // 4 %, half the tolerance.
        EXPECT_NEAR(events.size() / seconds, rate, 0.08 * rate) << burning << " " << width;
        // Gaps of a Poisson stream: their spread is as large as their mean. A steady ticking
        // would have none.
        std::vector<double> gaps;
        for (size_t i = 1; i < events.size(); ++i) {
            gaps.push_back(events[i].first - events[i - 1].first);
        }
        double mean = 0.0, square = 0.0;
        for (const double g : gaps) {
            mean += g / gaps.size();
            square += g * g / gaps.size();
        }
        EXPECT_NEAR(std::sqrt(square - mean * mean) / mean, 1.0, 0.15);
    }
}

TEST(CrackleScheduler, EveryEventSoundsItsOwnWay) {
    const std::vector<Kind> kinds = bank();
    TCrackleScheduler scheduler(kinds, seeded(7));
    scheduler.SetFire(1.0, 1.0);
    const auto events = run(scheduler, 2000.0);
    ASSERT_GT(events.size(), 5000u);
    std::map<Kind, int> perKind;
    std::vector<int> perSound(kinds.size());
    float minGain = 1.0f, maxGain = 0.0f, minPitch = 2.0f, maxPitch = 0.0f;
    float minPan = 1.0f, maxPan = -1.0f;
    for (size_t i = 0; i < events.size(); ++i) {
        const TCrackleEvent& e = events[i].second;
        // ASSERT rather than EXPECT, because Sound is used as an index just below.
        ASSERT_GE(e.Sound, 0);
        ASSERT_LT(static_cast<size_t>(e.Sound), kinds.size());
        ++perKind[kinds[static_cast<size_t>(e.Sound)]];
        ++perSound[static_cast<size_t>(e.Sound)];
        if (i > 0) {
            EXPECT_NE(e.Sound, events[i - 1].second.Sound) << "the same sound twice in a row";
        }
        minGain = std::min(minGain, e.Gain), maxGain = std::max(maxGain, e.Gain);
        minPitch = std::min(minPitch, e.Pitch), maxPitch = std::max(maxPitch, e.Pitch);
        minPan = std::min(minPan, e.Pan), maxPan = std::max(maxPan, e.Pan);
    }
    // Spread over the whole of each range, never past it.
    EXPECT_GE(minGain, 0.3f);
    EXPECT_LT(minGain, 0.32f);
    EXPECT_LE(maxGain, 1.0f);
    EXPECT_GT(maxGain, 0.95f);
    // 0.84 and 1.19 lie just outside a factor of 2^(1/4) down and up, three semitones either way.
    EXPECT_GE(minPitch, 0.84f);
    EXPECT_LT(minPitch, 0.86f);
    EXPECT_LE(maxPitch, 1.19f);
    EXPECT_GT(maxPitch, 1.17f);
    EXPECT_GE(minPan, -0.8f);
    EXPECT_LT(minPan, -0.75f);
    EXPECT_LE(maxPan, 0.8f);
    EXPECT_GT(maxPan, 0.75f);
    // Snaps and bursts most, pops, twigs and hisses now and then; every take gets its turn.
    const double n = static_cast<double>(events.size());
    // Shares belong to the kind, however many takes it has: splinters with 5 takes outnumber pops
    // with 6.
    EXPECT_NEAR(perKind[Kind::Snap] / n, 0.32, 0.03);
    EXPECT_NEAR(perKind[Kind::Burst] / n, 0.30, 0.03);
    EXPECT_NEAR(perKind[Kind::Pop] / n, 0.10, 0.02);
    EXPECT_NEAR(perKind[Kind::Splinter] / n, 0.16, 0.02);
    EXPECT_NEAR(perKind[Kind::Hiss] / n, 0.12, 0.02);
    // A single pop is the rarest take, 0.10 / 6 of the events: about 83 of 5000.
    EXPECT_GT(*std::min_element(perSound.begin(), perSound.end()), 50);
}

TEST(CrackleScheduler, ABankWithFewKindsPlaysOnlyThoseInTheirProportions) {
    // With one take per kind a sound may follow itself: strict alternation would give 0.5, outside
    // 0.4545 +- 0.03.
    const std::vector<Kind> kinds = {Kind::Hiss, Kind::Pop};
    TCrackleScheduler scheduler(kinds, seeded(3));
    scheduler.SetFire(1.0, 1.0);
    const auto events = run(scheduler, 600.0);
    ASSERT_GT(events.size(), 2000u);
    int pops = 0;
    for (const auto& [at, e] : events) {
        ASSERT_TRUE(e.Sound == 0 || e.Sound == 1);
        pops += e.Sound == 1 ? 1 : 0;
    }
    // Pops weigh 0.10 against the hisses' 0.12.
    EXPECT_NEAR(pops / static_cast<double>(events.size()), 0.10 / 0.22, 0.03);
}

TEST(CrackleScheduler, TheFrameLoopsPartAllocatesNothing) {
    TCrackleScheduler scheduler(bank(), seeded(11));
    std::array<TCrackleEvent, 4> due;
    // Read after construction, since building the bank, the generator and the scheduler may
    // allocate.
    const long before = allocations.load();
    size_t played = 0;
    for (int frame = 0; frame < 60 * 120; ++frame) {
        // Burning climbs from 0 to almost 1 every ten seconds and drops back, so the rate changes
        // while waits are running.
        scheduler.SetFire((frame % 600) / 600.0, 0.5);
        played += scheduler.Advance(1.0 / 60.0, due);
    }
    EXPECT_EQ(allocations.load(), before);
    // Shows that events really were produced, so the equal counts cover that path too.
    EXPECT_GT(played, 100u);
}

} // namespace
