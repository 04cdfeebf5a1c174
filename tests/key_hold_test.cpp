// SPDX-License-Identifier: MIT
// A key's presses and releases as a person makes them, told from the X server's repeats: each
// table row is the events the program receives and what each of them is.
#include <KeyHold.h>

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

constexpr int M = 'M';
constexpr int F11 = 0x0100003a;

// One event: a press or a release of Key at Time, the toolkit's auto-repeat flag and, for a
// release, whether the server holds the key down when the release is read. What it must be:
// for a press "new", "repeat" or "released, new" (a release put off turned out the person's);
// for a release "up" (the person's) or "-" (a repeat's, or put off).
struct TEvent {
    char Kind;
    int Key;
    uint64_t Time;
    bool AutoRepeat;
    bool StillDown;
    std::string Is;
};

struct TCase {
    const char* Name;
    std::vector<TEvent> Events;
};

void PrintTo(const TCase& c, std::ostream* out) {
    *out << c.Name;
}

class KeyHold : public testing::TestWithParam<TCase> {};

TEST_P(KeyHold, TellsPressesFromRepeats) {
    TKeyHold hold;
    for (size_t i = 0; i < GetParam().Events.size(); ++i) {
        const TEvent& e = GetParam().Events[i];
        std::string is;
        if (e.Kind == 'P') {
            const TKeyHold::TPress press = hold.Press(e.Key, e.Time, e.AutoRepeat);
            is = std::string(press.ReleasedBefore ? "released, " : "") +
                 (press.Repeat ? "repeat" : "new");
        } else {
            is = hold.Release(e.Key, e.Time, e.AutoRepeat, e.StillDown) ? "up" : "-";
        }
        EXPECT_EQ(is, e.Is) << "event " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Events, KeyHold,
    testing::Values(
        TCase{"TapAndTapAgain",
              {{'P', M, 100, false, false, "new"},
               {'R', M, 180, false, false, "up"},
               {'P', M, 400, false, false, "new"},
               {'R', M, 480, false, false, "up"}}},
        // The server repeats a held key as a release and a press of one time, which the toolkit
        // did not mark: the key is still down when the release is read.
        TCase{"HeldUnmarkedRepeats",
              {{'P', M, 100, false, false, "new"},
               {'R', M, 760, false, true, "-"},
               {'P', M, 760, false, false, "repeat"},
               {'R', M, 800, false, true, "-"},
               {'P', M, 800, false, false, "repeat"},
               {'R', M, 820, false, false, "up"}}},
        TCase{"HeldMarkedRepeats",
              {{'P', F11, 100, false, false, "new"},
               {'R', F11, 760, true, true, "-"},
               {'P', F11, 760, true, false, "repeat"},
               {'R', F11, 900, false, false, "up"}}},
        // Repeats as presses alone, with no release between (detectable auto-repeat, unmarked).
        TCase{"PressesWithoutReleases",
              {{'P', M, 100, false, false, "new"},
               {'P', M, 760, false, false, "repeat"},
               {'R', M, 900, false, false, "up"},
               {'P', M, 950, false, false, "new"}}},
        // Pressed again before the release was read: the key is down, yet the next press has a
        // time of its own, so the release was the person's.
        TCase{"QuickPressesReadLate",
              {{'P', F11, 100, false, false, "new"},
               {'R', F11, 110, false, true, "-"},
               {'P', F11, 130, false, false, "released, new"},
               {'R', F11, 140, false, false, "up"}}},
        // A key whose press went elsewhere has no release here.
        TCase{"ReleaseWithoutPress", {{'R', M, 100, false, false, "-"}}},
        TCase{"TwoKeysHeldTogether",
              {{'P', M, 100, false, false, "new"},
               {'P', F11, 120, false, false, "new"},
               {'R', M, 760, false, true, "-"},
               {'P', M, 760, false, false, "repeat"},
               {'R', F11, 770, false, false, "up"},
               {'R', M, 790, false, false, "up"}}}),
    [](const testing::TestParamInfo<TCase>& info) { return std::string(info.param.Name); });

} // namespace
