// SPDX-License-Identifier: MIT
// The flame's palette: the schemes' entries, the memory layout and the opaque mode.
#include "SettingRows.h"

#include <FlameClasses.h>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <tuple>

namespace {

// Holds the channels as int so that they print as numbers in failure messages; a byte would print
// as a character. The order here is for reading and differs from the one in memory.
struct Rgba {
    int r, g, b, a;
};

// The heat is not checked and must lie within 0 to 1024.
Rgba entry(const TFlame2D& flame, int heat) {
    const TGLBGRA c = flame.FPalette[static_cast<size_t>(heat)];
    return {c.Red, c.Green, c.Blue, c.Alpha};
}

// Compares all four channels at once, so one failure shows the whole colour. std::tie needs named
// objects, hence the local copy.
void expectEntry(const TFlame2D& flame, int heat, Rgba want) {
    const Rgba got = entry(flame, heat);
    EXPECT_EQ(std::tie(got.r, got.g, got.b, got.a), std::tie(want.r, want.g, want.b, want.a))
        << "heat " << heat << ": got " << got.r << "," << got.g << "," << got.b << "/" << got.a;
}

struct PaletteCase {
    int scheme;
    int heat;
    Rgba colour;
};

class PaletteEntries : public testing::TestWithParam<PaletteCase> {};

// Builds names such as schemeMinus1_heat0, because a minus sign is not allowed in a test name.
std::string caseName(const testing::TestParamInfo<PaletteCase>& info) {
    const int s = info.param.scheme;
    return "scheme" + std::string(s < 0 ? "Minus" : "") + std::to_string(s < 0 ? -s : s) + "_heat" +
           std::to_string(info.param.heat);
}

TEST_P(PaletteEntries, MatchTheSchemeTable) {
    const PaletteCase& c = GetParam();
    auto flame = std::make_unique<TFlame2D>();
    flame->SelectFlameColor(c.scheme);
    expectEntry(*flame, c.heat, c.colour);
}

// Entries between two keys are interpolated and rounded down. Heat 300 lies 44/144 of the way from
// the key at 256 to the one at 400: red is 100 + 155 * 44 / 144 = 147, green 30 and alpha 130. The
// heats just below a key, such as 399 and 499, show that it is not reached early.
INSTANTIATE_TEST_SUITE_P(
    Scheme3Red, PaletteEntries,
    testing::Values(
        PaletteCase{3, 0, {0, 0, 0, 0}}, PaletteCase{3, 128, {50, 0, 0, 50}},
        PaletteCase{3, 255, {99, 0, 0, 99}}, PaletteCase{3, 256, {100, 0, 0, 100}},
        PaletteCase{3, 300, {147, 30, 0, 130}}, PaletteCase{3, 399, {253, 99, 0, 199}},
        PaletteCase{3, 400, {255, 100, 0, 200}}, PaletteCase{3, 450, {255, 177, 100, 227}},
        PaletteCase{3, 499, {255, 253, 198, 254}}, PaletteCase{3, 500, {255, 255, 200, 255}},
        PaletteCase{3, 700, {255, 255, 220, 255}}, PaletteCase{3, 1023, {255, 255, 254, 255}},
        PaletteCase{3, 1024, {255, 255, 255, 255}}),
    caseName);

// Blue begins at 64 and is down to 1 by heat 399, so this scheme also covers a channel that falls
// between keys.
INSTANTIATE_TEST_SUITE_P(Scheme0Default, PaletteEntries,
                         testing::Values(PaletteCase{0, 0, {0, 0, 64, 0}},
                                         PaletteCase{0, 399, {253, 99, 1, 148}},
                                         PaletteCase{0, 1023, {255, 255, 254, 254}},
                                         PaletteCase{0, 1024, {255, 255, 255, 255}}),
                         caseName);

// Heats 256, 400 and 500 are key positions, so these entries are the key colours themselves with
// no interpolation.
INSTANTIATE_TEST_SUITE_P(OrangeAndYellowKeys, PaletteEntries,
                         testing::Values(PaletteCase{4, 256, {100, 50, 0, 100}},
                                         PaletteCase{4, 400, {255, 128, 0, 200}},
                                         PaletteCase{5, 256, {100, 70, 0, 100}},
                                         PaletteCase{5, 400, {255, 160, 0, 200}},
                                         PaletteCase{1, 500, {255, 255, 160, 200}},
                                         PaletteCase{2, 400, {255, 140, 0, 150}}),
                         caseName);

// The first index past the last scheme, and others out of range.
INSTANTIATE_TEST_SUITE_P(
    Fallback, PaletteEntries,
    testing::Values(PaletteCase{TFlame2D::SchemeCount, 0, {25, 10, 0, 210}},
                    PaletteCase{-1, 0, {25, 10, 0, 210}}, PaletteCase{100, 0, {25, 10, 0, 210}},
                    PaletteCase{TFlame2D::SchemeCount, 400, {255, 140, 0, 255}},
                    PaletteCase{TFlame2D::SchemeCount, 1024, {255, 255, 255, 255}}),
    caseName);

TEST(Palette, CreationLoadsTransparentSchemeZero) {
    auto flame = std::make_unique<TFlame2D>();
    EXPECT_TRUE(flame->Transparent());
    expectEntry(*flame, 0, {0, 0, 64, 0});
    // Five keys split the palette into four segments: 0 to 256, 256 to 400, 400 to 500 and 500 to
    // 1024.
    const std::array<int32_t, 5> positions{0, 256, 400, 500, 1024};
    EXPECT_EQ(flame->ColorPos(), positions);
}

TEST(Palette, EntriesLieInMemoryAsBlueGreenRedAlpha) {
    auto flame = std::make_unique<TFlame2D>();
    flame->SelectFlameColor(3);
    // Heat 400 of scheme 3 is red 255, green 100, blue 0, alpha 200. All four differ, so any
    // swapped pair of channels shows.
    const uint8_t want[4] = {0, 100, 255, 200};
    uint8_t bytes[4];
    std::memcpy(bytes, &flame->FPalette[400], sizeof bytes);
    EXPECT_EQ(0, std::memcmp(bytes, want, sizeof want));
    // Heat runs from 0 to 1024 inclusive, which takes 1025 entries of four bytes with no padding.
    EXPECT_EQ(sizeof(flame->FPalette), 1025u * 4u);
}

TEST(Palette, OpaqueModeKeepsColoursAndSetsFullAlpha) {
    auto transparent = std::make_unique<TFlame2D>();
    auto opaque = std::make_unique<TFlame2D>();
    transparent->SelectFlameColor(3);
    opaque->SelectFlameColor(3);
    // Switched after the scheme is chosen, so the change has to reach a palette that is already
    // built.
    opaque->SetTransparent(false);
    for (int heat = 0; heat <= 1024; ++heat) {
        const Rgba t = entry(*transparent, heat);
        const Rgba o = entry(*opaque, heat);
        ASSERT_EQ(std::tie(t.r, t.g, t.b), std::tie(o.r, o.g, o.b)) << "heat " << heat;
        ASSERT_EQ(o.a, 255) << "heat " << heat;
    }
}

TEST(Palette, RebuildsAreRepeatable) {
    auto flame = std::make_unique<TFlame2D>();
    flame->SelectFlameColor(4);
    const auto before = flame->FPalette;

    flame->SetTransparent(false);
    // Shows that the switch really altered the palette, so the match after switching back means
    // something.
    EXPECT_NE(0, std::memcmp(&before, &flame->FPalette, sizeof before));
    flame->SetTransparent(true);
    // The alpha values must come from the scheme again; opaque mode overwrote them with 255.
    EXPECT_EQ(0, std::memcmp(&before, &flame->FPalette, sizeof before));

    flame->SelectFlameColor(4);
    EXPECT_EQ(0, std::memcmp(&before, &flame->FPalette, sizeof before));
}

// The schemes of the menu's colours, one per colour row of the settings table.
class ColourScheme : public testing::TestWithParam<TSettingRow> {};

TEST_P(ColourScheme, IsAPaletteOfItsOwn) {
    const int32_t scheme = GetParam().Scheme;
    ASSERT_GE(scheme, 0);
    // SelectFlameColor accepts an unknown scheme and quietly loads the fallback palette, so a
    // missing one has to be caught here.
    ASSERT_LT(scheme, TFlame2D::SchemeCount) << "the flame has no palette for this colour";
    auto flame = std::make_unique<TFlame2D>();
    flame->SelectFlameColor(scheme);
    for (int32_t other = 0; other < ColourCount(); ++other) {
        // A row with the same scheme must be this very row, which its control tells. It is then
        // skipped, since its palette would equal itself.
        if (ColourRow(other).Scheme == scheme) {
            EXPECT_EQ(ColourRow(other).Control, GetParam().Control) << "scheme shared";
            continue;
        }
        auto otherFlame = std::make_unique<TFlame2D>();
        otherFlame->SelectFlameColor(ColourRow(other).Scheme);
        EXPECT_NE(0, std::memcmp(&flame->FPalette, &otherFlame->FPalette, sizeof flame->FPalette))
            << "the same palette as " << ColourRow(other).Control;
    }
}

// Every channel only rises with heat, so any dip is an interpolation fault.
TEST_P(ColourScheme, SegmentsRiseMonotonicallyTowardTheirKeys) {
    auto flame = std::make_unique<TFlame2D>();
    flame->SelectFlameColor(GetParam().Scheme);
    for (int heat = 1; heat <= 1024; ++heat) {
        const Rgba a = entry(*flame, heat - 1);
        const Rgba b = entry(*flame, heat);
        // Equal neighbours are fine, as a channel may stay flat once it reaches 255. Scheme 0
        // could not pass, because its blue falls from 64.
        ASSERT_TRUE(b.r >= a.r && b.g >= a.g && b.b >= a.b && b.a >= a.a) << "heat " << heat;
    }
}

// The cases come from the settings table, so a colour row added there gets both tests without a
// change here.
INSTANTIATE_TEST_SUITE_P(Table, ColourScheme,
                         testing::ValuesIn(settingRows({TSettingKind::Colour})), settingRowName);

} // namespace
