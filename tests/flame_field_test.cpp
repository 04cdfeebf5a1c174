// SPDX-License-Identifier: MIT
// The flame's heat field: its creation, its clock, the row rules and what holds after many steps.
#include <FlameClasses.h>
#include <FlameRows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// Far above the heat limit of 1024, so a seed that still holds it has not been through a step.
constexpr int32_t kSeedStart = 0x19191919;

// Copies the cells row by row, so the result is a snapshot that later steps leave alone and that
// two moments can be compared by. With a height of 0 it is empty.
std::vector<int32_t> grid(const TFlame2D& flame) {
    std::vector<int32_t> cells;
    for (int32_t y = 0; y < flame.Height(); ++y) {
        const int32_t* row = flame.GetScanLine(y);
        cells.insert(cells.end(), row, row + flame.Width());
    }
    return cells;
}

// An empty grid also counts as all zero, because std::all_of is true for an empty range.
bool allZero(const TFlame2D& flame) {
    const auto cells = grid(flame);
    return std::all_of(cells.begin(), cells.end(), [](int32_t v) { return v == 0; });
}

// The walls a step derives from the flame width on a grid of the given width.
std::pair<int32_t, int32_t> walls(int32_t gridWidth, int32_t flameWidth) {
    // Whole-number division: width 120 on 256 columns gives (256 - 120) / 2 = 68, so the walls are
    // 68 and 188. An odd difference rounds down: width 255 gives 0 and 256.
    const int32_t x0 = (gridWidth - flameWidth) / 2;
    return {x0, gridWidth - x0};
}

TEST(FlameField, CreationState) {
    auto flame = std::make_unique<TFlame2D>();
    EXPECT_EQ(flame->Width(), 256);
    EXPECT_EQ(flame->Height(), 256);
    EXPECT_EQ(flame->FlameWidth(), 254);
    // The same rate that burning rate 5 selects in the BurningRate table below.
    EXPECT_EQ(flame->StepRate(), 110);
    EXPECT_EQ(flame->FDecay, 2);
    EXPECT_EQ(flame->Elapsed(), 0.0f);
    EXPECT_TRUE(allZero(*flame));
    // One seed per column. The size is asserted first so that the loop cannot pass on an empty
    // vector.
    ASSERT_EQ(flame->Seed().size(), 256u);
    for (int32_t s : flame->Seed()) {
        ASSERT_EQ(s, kSeedStart);
    }
}

TEST(FlameField, FirstStepClampsSeedsAndQuenchesOneRun) {
    auto flame = std::make_unique<TFlame2D>();
    // Calling the step directly bypasses the clock, so exactly one step runs whatever time has
    // passed.
    flame->GenerateFlame();
    const auto& seed = flame->Seed();
    // Creation width 254: walls at 1 and 255; column 0 is never touched.
    EXPECT_EQ(seed[0], kSeedStart);
    int runs = 0;
    int gapLength = 0;
    for (int i = 1; i <= 255; ++i) {
        // The start value is clamped to 1024, and the quenched columns drop to 0. After a single
        // step no other value may appear between the walls.
        ASSERT_TRUE(seed[i] == 1024 || seed[i] == 0) << "seed " << i << " = " << seed[i];
        if (seed[i] == 0) {
            ++gapLength;
            // A run is counted at its first cold column, so seeds 0, 0, 1024, 0 would make two
            // runs with a gap length of 3. Column 1 has no neighbour inside the walls and needs
            // its own case.
            if (i == 1 || seed[i - 1] != 0) {
                ++runs;
            }
        }
    }
    // Where the gap falls is left open; only its count and its length of 1 to 12 columns are
    // fixed.
    EXPECT_EQ(runs, 1);
    EXPECT_GE(gapLength, 1);
    EXPECT_LE(gapLength, 12);
}

// One clock scenario: the calls go to Burning in order on a fresh flame, and steps is the total
// expected after the last of them.
struct ClockCase {
    const char* name;
    int32_t rate;
    std::vector<float> calls;
    uint64_t steps;
};

class FlameClock : public testing::TestWithParam<ClockCase> {};

TEST_P(FlameClock, TurnsTimeIntoSteps) {
    const ClockCase& c = GetParam();
    auto flame = std::make_unique<TFlame2D>();
    flame->SetBurningRate(c.rate);
    for (float seconds : c.calls) {
        flame->Burning(seconds);
    }
    EXPECT_EQ(flame->StepCount(), c.steps);
    // Time beyond the cap has to be dropped and not carried over. At rate 5, half a second is
    // worth 55 steps; 11 are taken, which pay for 0.1 s, and the other 0.4 s may not remain.
    // Otherwise later frames would keep running at the cap to catch up.
    EXPECT_LT(flame->Elapsed(), 1.0f / static_cast<float>(flame->StepRate()));
}

// The expected caps are a tenth of the steps per second, rounded down: 110 gives 11, 170 gives 17
// and 62 gives 6. In ShortFramesAddUp, 0.004 + 0.006 = 0.010 s just passes the 1/110 = 0.0091 s
// that one step costs, which neither frame does alone.
INSTANTIATE_TEST_SUITE_P(Cases, FlameClock,
                         testing::Values(ClockCase{"HalfSecondAtRate5CapsAt11", 5, {0.5f}, 11},
                                         ClockCase{"HalfSecondAtRate10CapsAt17", 10, {0.5f}, 17},
                                         ClockCase{"HalfSecondAtRate1CapsAt6", 1, {0.5f}, 6},
                                         ClockCase{"ShortFramesAddUp", 5, {0.004f, 0.006f}, 1},
                                         ClockCase{"ShortFrameAloneTakesNoStep", 5, {0.004f}, 0},
                                         ClockCase{"ZeroTakesNoStep", 5, {0.0f}, 0},
                                         ClockCase{"NegativeTakesNoStep", 5, {-0.25f}, 0}),
                         [](const testing::TestParamInfo<ClockCase>& info) {
                             // GoogleTest accepts only letters, digits and underscores here, and
                             // the names must be unique within the suite.
                             return info.param.name;
                         });

// A plain test may share the fixture's name, since the parameterised cases register under
// Cases/FlameClock. The time owed goes 0.004, -0.496, -0.396 s, so the last 0.1 s, enough for 11
// steps by itself, only pays back part of the debt.
TEST(FlameClock, NegativeTimeLowersTheRemainder) {
    auto flame = std::make_unique<TFlame2D>();
    flame->Burning(0.004f);
    flame->Burning(-0.5f);
    EXPECT_FLOAT_EQ(flame->Elapsed(), 0.004f - 0.5f);
    flame->Burning(0.1f);
    EXPECT_EQ(flame->StepCount(), 0u);
}

TEST(FlameClock, RateChangeKeepsTheRemainder) {
    auto flame = std::make_unique<TFlame2D>();
    flame->Burning(0.008f); // below one step at 110 per second
    EXPECT_EQ(flame->StepCount(), 0u);
    flame->SetBurningRate(10); // 170 per second: 0.008 s now pays for one step
    // Adding no time shows that the step is paid for by the remainder alone. It has to be kept in
    // seconds: 0.008 s is 0.88 of a step at the old rate but 1.36 steps at the new one.
    flame->Burning(0.0f);
    EXPECT_EQ(flame->StepCount(), 1u);
}

struct RateCase {
    int32_t rate;
    int32_t stepsPerSecond;
};

class BurningRate : public testing::TestWithParam<RateCase> {};

// Rates outside 1 to 10 act like the nearest end, so -3 and 0 behave as 1, and 11 behaves as 10.
TEST_P(BurningRate, ClampsToOneToTen) {
    auto flame = std::make_unique<TFlame2D>();
    flame->SetBurningRate(GetParam().rate);
    EXPECT_EQ(flame->StepRate(), GetParam().stepsPerSecond);
}

INSTANTIATE_TEST_SUITE_P(Table, BurningRate,
                         testing::Values(RateCase{-3, 62}, RateCase{0, 62}, RateCase{1, 62},
                                         RateCase{5, 110}, RateCase{10, 170}, RateCase{11, 170}),
                         [](const testing::TestParamInfo<RateCase>& info) {
                             // A minus sign is not allowed in a test name, so -3 becomes
                             // RateMinus3.
                             const int32_t rate = info.param.rate;
                             return (rate < 0 ? "RateMinus" : "Rate") +
                                    std::to_string(std::abs(rate));
                         });

// Input and result for one cell: the three cells below it, its own heat before the call, the
// decay, and the heat expected afterwards.
struct DecayCase {
    const char* name;
    int32_t below[3];
    int32_t own;
    int32_t decay;
    int32_t want;
};

class RisingRule : public testing::TestWithParam<DecayCase> {};

// The new heat is the sum of the four cells divided by 4, rounded down, less the decay. A quotient
// smaller than the decay is kept as it is, so the result never goes negative, but a quotient of 1
// stays 1 while a quotient of 2 cools to 0 at decay 2.
TEST_P(RisingRule, CoolsByTheDecayUnlessBelowIt) {
    const DecayCase& c = GetParam();
    // A five-cell row with walls at 0 and 4: cell 2 sees exactly the three cells below it.
    int32_t below[5] = {0, c.below[0], c.below[1], c.below[2], 0};
    // The wall cells start at 7 so that the zero checks on them fail unless Rise writes the walls
    // itself.
    int32_t target[5] = {7, 0, c.own, 0, 7};
    FlameRows::Rise(below, target, 0, 4, c.decay);
    EXPECT_EQ(target[2], c.want);
    EXPECT_EQ(target[0], 0);
    EXPECT_EQ(target[4], 0);
}

INSTANTIATE_TEST_SUITE_P(
    Table, RisingRule,
    testing::Values(DecayCase{"QuotientBelowTheDecay", {1, 1, 1}, 1, 2, 1},
                    DecayCase{"SumSevenQuotientOne", {2, 2, 2}, 1, 2, 1},
                    DecayCase{"QuotientExactlyTheDecay", {2, 2, 2}, 2, 2, 0},
                    DecayCase{"QuotientThree", {3, 3, 3}, 3, 2, 1},
                    DecayCase{"ColdStaysCold", {0, 0, 0}, 0, 2, 0},
                    DecayCase{"HottestLosesTheDecay", {1024, 1024, 1024}, 1024, 5, 1019},
                    DecayCase{"NoDecayKeepsTheHeat", {1024, 1024, 1024}, 1024, 0, 1024}),
    [](const testing::TestParamInfo<DecayCase>& info) { return std::string(info.param.name); });

// A glow cell adds the three cells above it and its own heat, divides by 45 and then multiplies by
// 10.
TEST(GlowRule, FadesToMultiplesOfTen) {
    int32_t above[5] = {0, 1024, 1024, 1024, 0};
    int32_t target[5] = {0, 0, 1024, 0, 0};
    FlameRows::Glow(above, target, 0, 4);
    EXPECT_EQ(target[2], 4096 / 45 * 10); // 910, the hottest a glow cell gets
    // The left neighbour above is the cold wall and the cell itself is 0, so the sum is 2048 and
    // the result 45 * 10 = 450. Dividing first matters: multiplying first would give 455, which is
    // not a multiple of ten.
    EXPECT_EQ(target[1], 2048 / 45 * 10);
}

struct BurnCase {
    int32_t flameWidth;
    int32_t decay;
};

class FlameInvariants : public testing::TestWithParam<BurnCase> {};

// Checks the finished grid and not every step. The 300 steps outnumber the 256 rows, and the cases
// vary the width and decay together.
TEST_P(FlameInvariants, HoldAfterManySteps) {
    const BurnCase& c = GetParam();
    auto flame = std::make_unique<TFlame2D>();
    flame->SetFlameWidth(c.flameWidth);
    flame->FDecay = c.decay;
    const auto [x0, x1] = walls(256, c.flameWidth);
    for (int step = 0; step < 300; ++step) {
        flame->GenerateFlame();
    }
    for (int32_t y = 0; y < 256; ++y) {
        const int32_t* row = flame->GetScanLine(y);
        for (int32_t x = 0; x < 256; ++x) {
            ASSERT_GE(row[x], 0) << x << "," << y;
            ASSERT_LE(row[x], 1024) << x << "," << y;
            // The wall columns themselves must be cold too. For width 254 they are 1 and 255,
            // which leaves columns 2 to 254 for the fire.
            if (x <= x0 || x >= x1) {
                ASSERT_EQ(row[x], 0) << "outside the span at " << x << "," << y;
            }
            // The last seven rows, 249 to 255, follow the glow rule, hence the multiples of ten
            // and the lower limit of 910.
            if (y >= 256 - 7) {
                ASSERT_EQ(row[x] % 10, 0) << "glow at " << x << "," << y;
                ASSERT_LE(row[x], 910) << "glow at " << x << "," << y;
            }
        }
    }
    // Only seeds from wall to wall are checked, because one outside may still hold its huge start
    // value. The widest case puts x1 at 255, so the inclusive bound stays within the 256 seeds.
    for (int32_t x = x0; x <= x1; ++x) {
        ASSERT_GE(flame->Seed()[static_cast<size_t>(x)], 0);
        ASSERT_LE(flame->Seed()[static_cast<size_t>(x)], 1024);
    }
}

INSTANTIATE_TEST_SUITE_P(WidthsAndDecays, FlameInvariants,
                         testing::Values(BurnCase{254, 2}, BurnCase{120, 1}, BurnCase{120, 5},
                                         BurnCase{170, 2}, BurnCase{220, 1}, BurnCase{220, 3},
                                         BurnCase{220, 5}, BurnCase{200, 4}),
                         [](const testing::TestParamInfo<BurnCase>& info) {
                             return "Width" + std::to_string(info.param.flameWidth) + "Decay" +
                                    std::to_string(info.param.decay);
                         });

TEST(FlameSpan, HeatStaysInsideTheWalls) {
    // Width 220 burns columns 19 to 237, width 120 columns 69 to 187.
    for (const auto& [width, first, last] : {std::tuple{220, 19, 237}, std::tuple{120, 69, 187}}) {
        auto flame = std::make_unique<TFlame2D>();
        flame->SetFlameWidth(width);
        // Gathers every column that was hot in any step, since a single grid may show an inner
        // column cold by chance.
        std::vector<bool> heated(256, false);
        for (int step = 0; step < 200; ++step) {
            flame->GenerateFlame();
            for (int32_t y = 0; y < 256; ++y) {
                const int32_t* row = flame->GetScanLine(y);
                for (int32_t x = 0; x < 256; ++x) {
                    heated[static_cast<size_t>(x)] = heated[static_cast<size_t>(x)] || row[x] != 0;
                }
            }
        }
        for (int32_t x = 0; x < 256; ++x) {
            // Works both ways: a column inside the span must have been hot at least once, and one
            // outside it never. The span begins one column in from each wall, so width 220 with
            // walls 18 and 238 gives 19 to 237.
            EXPECT_EQ(heated[static_cast<size_t>(x)], x >= first && x <= last)
                << "width " << width << " column " << x;
        }
    }
}

// A fire burning down: at each lower strength the flames reach less high over fewer columns, and
// at 0 the field goes dark; the width and decay as set are left alone.
TEST(FlameStrength, LowerNarrowerThenOut) {
    struct TShape {
        int32_t Rows = 0;    // rows with any cell above a faint glow
        int32_t Columns = 0; // columns with any such cell
        int32_t Hottest = 0;
    };
    // Each call burns a new flame, so no heat carries over between strengths, and the shape is
    // read from the grid after the last step only.
    const auto shapeAt = [](float strength) {
        auto flame = std::make_unique<TFlame2D>();
        flame->SetStrength(strength);
        for (int i = 0; i < 400; ++i) {
            flame->GenerateFlame();
        }
        // The lambda returns a TShape, so only EXPECT works here: a failing ASSERT leaves with a
        // bare return, which does not compile in a function that returns a value.
        EXPECT_EQ(flame->FlameWidth(), 254);
        EXPECT_EQ(flame->FDecay, 2);
        TShape shape;
        std::vector<bool> column(static_cast<size_t>(flame->Width()), false);
        for (int32_t y = 0; y < flame->Height(); ++y) {
            const int32_t* row = flame->GetScanLine(y);
            bool any = false;
            for (int32_t x = 0; x < flame->Width(); ++x) {
                shape.Hottest = std::max(shape.Hottest, row[x]);
                // Cells at 32 or below still count towards Hottest but not towards the rows and
                // columns.
                if (row[x] > 32) {
                    any = true;
                    column[static_cast<size_t>(x)] = true;
                }
            }
            shape.Rows += any ? 1 : 0;
        }
        shape.Columns = static_cast<int32_t>(std::count(column.begin(), column.end(), true));
        return shape;
    };
    TShape last = shapeAt(1.0f);
    // Each strength is compared with the one before it, so the shape must shrink at every stage
    // and not merely be smaller than at full strength.
    for (const float strength : {0.75f, 0.5f, 0.25f}) {
        const TShape shape = shapeAt(strength);
        EXPECT_LT(shape.Rows, last.Rows) << strength;
        EXPECT_LT(shape.Columns, last.Columns) << strength;
        // Without this, a flame that went out too early would pass as a smaller one.
        EXPECT_GT(shape.Rows, 0) << strength;
        last = shape;
    }
    // Hottest covers the faint cells as well, so this demands a grid of nothing but zeros.
    EXPECT_EQ(shapeAt(0.0f).Hottest, 0);

    auto flame = std::make_unique<TFlame2D>();
    // Strengths outside 0 to 1 are clamped to the nearer end.
    flame->SetStrength(-1.0f);
    EXPECT_EQ(flame->Strength(), 0.0f);
    flame->SetStrength(2.0f);
    EXPECT_EQ(flame->Strength(), 1.0f);
}

TEST(FlameField, SetFlameWidthClearsTheGridButNotTheSeeds) {
    auto flame = std::make_unique<TFlame2D>();
    for (int step = 0; step < 20; ++step) {
        flame->GenerateFlame();
    }
    // Makes sure there is heat to clear; otherwise the zero check further down would prove
    // nothing.
    ASSERT_FALSE(allZero(*flame));
    const auto seeds = flame->Seed();
    // Setting the width it already has still clears the grid, unlike Resize, which leaves
    // everything alone when the size is unchanged.
    flame->SetFlameWidth(flame->FlameWidth());
    EXPECT_TRUE(allZero(*flame));
    EXPECT_EQ(flame->Seed(), seeds);
}

TEST(FlameField, ResizeToTheSameSizeKeepsEverything) {
    auto flame = std::make_unique<TFlame2D>();
    for (int step = 0; step < 20; ++step) {
        flame->GenerateFlame();
    }
    const auto cells = grid(*flame);
    const auto seeds = flame->Seed();
    flame->Resize(256, 256);
    EXPECT_EQ(grid(*flame), cells);
    EXPECT_EQ(flame->Seed(), seeds);
}

// Cells and seeds belong to the grid size and start over. Flame width, decay, palette and unspent
// time are settings or clock state and must survive.
TEST(FlameField, ResizeToAnotherSizeStartsOver) {
    auto flame = std::make_unique<TFlame2D>();
    flame->SetFlameWidth(120);
    flame->FDecay = 4;
    flame->SelectFlameColor(5);
    const auto palette = flame->FPalette;
    // 0.005 s is 0.55 of a step at 110 per second, so it stays in the remainder. The direct steps
    // that follow do not spend it, which is why the same value is expected after the resize.
    flame->Burning(0.005f);
    for (int step = 0; step < 20; ++step) {
        flame->GenerateFlame();
    }
    flame->Resize(128, 64);
    EXPECT_EQ(flame->Width(), 128);
    EXPECT_EQ(flame->Height(), 64);
    EXPECT_TRUE(allZero(*flame));
    ASSERT_EQ(flame->Seed().size(), 128u);
    for (int32_t s : flame->Seed()) {
        ASSERT_EQ(s, kSeedStart);
    }
    EXPECT_EQ(flame->FlameWidth(), 120);
    EXPECT_EQ(flame->FDecay, 4);
    EXPECT_FLOAT_EQ(flame->Elapsed(), 0.005f);
    EXPECT_EQ(0, std::memcmp(&palette, &flame->FPalette, sizeof palette));
}

struct OddInput {
    const char* name;
    int32_t width, height, flameWidth, decay;
};

class FlameOddInputs : public testing::TestWithParam<OddInput> {};

// Inputs the program never passes must still keep every access inside the buffers (the
// sanitizer build checks that) and every cell within 0 .. 1024.
TEST_P(FlameOddInputs, StayInsideTheBuffersAndTheHeatRange) {
    const OddInput& c = GetParam();
    auto flame = std::make_unique<TFlame2D>();
    flame->Resize(c.width, c.height);
    // The width is set after the resize, so it meets the odd grid size and not the one from
    // creation.
    flame->SetFlameWidth(c.flameWidth);
    flame->FDecay = c.decay;
    for (int step = 0; step < 50; ++step) {
        flame->GenerateFlame();
    }
    // If a size leaves no cells there is nothing to check here, and the steps only have to return.
    for (int32_t v : grid(*flame)) {
        ASSERT_GE(v, 0);
        ASSERT_LE(v, 1024);
    }
}

// Taken as they stand, the widths would put walls off the grid or crossed: 100000 gives a left
// wall of -49872, and -40 gives 148 and 108. A decay of -50 would heat a full cell to 1074. Seven
// rows is exactly the depth of the glow, and eight leaves one row above it.
INSTANTIATE_TEST_SUITE_P(
    Table, FlameOddInputs,
    testing::Values(
        OddInput{"WidthFullRow", 256, 256, 256, 2}, OddInput{"WidthOneShort", 256, 256, 255, 2},
        OddInput{"WidthHuge", 256, 256, 100000, 2}, OddInput{"WidthNegative", 256, 256, -40, 2},
        OddInput{"WidthZero", 256, 256, 0, 2}, OddInput{"DecayNegative", 256, 256, 220, -50},
        OddInput{"SevenRows", 256, 7, 200, 2}, OddInput{"EightRows", 32, 8, 30, 2},
        OddInput{"TwoColumns", 2, 16, 254, 2}, OddInput{"OneColumn", 1, 16, 254, 2},
        OddInput{"Empty", 0, 0, 254, 2}, OddInput{"NegativeSize", -5, -5, 254, 2}),
    [](const testing::TestParamInfo<OddInput>& info) { return info.param.name; });

// With its data freed the flame must ignore steps and time alike. The 0.1 s would otherwise count
// as 11 steps.
TEST(FlameField, StepAfterFreeDataDoesNothing) {
    auto flame = std::make_unique<TFlame2D>();
    flame->FreeData();
    flame->GenerateFlame();
    flame->Burning(0.1f);
    EXPECT_EQ(flame->StepCount(), 0u);
    flame->Resize(256, 256);
    EXPECT_TRUE(allZero(*flame));
}

TEST(FlameToPixels, MapsThroughThePaletteUpright) {
    auto flame = std::make_unique<TFlame2D>();
    // In scheme 3 heat 0 has alpha 0 and hotter entries are more opaque, so the alpha checks at
    // the end can tell hot pixels from cold ones.
    flame->SelectFlameColor(3);
    for (int step = 0; step < 60; ++step) {
        flame->GenerateFlame();
    }
    std::vector<TGLBGRA> pixels(256 * 256);
    FlameToPixels(*flame, pixels.data(), 256, 256);
    for (int32_t y = 0; y < 256; ++y) {
        // The picture is flipped: pixel row 0 comes from grid row 255, the bottom of the fire.
        const int32_t* source = flame->GetScanLine(255 - y);
        for (int32_t x = 0; x < 256; ++x) {
            // The heat is used directly as the palette index, which is why cells must stay within
            // 0 to 1024.
            ASSERT_EQ(0, std::memcmp(&pixels[static_cast<size_t>(y * 256 + x)],
                                     &flame->FPalette[static_cast<size_t>(source[x])], 4))
                << x << "," << y;
        }
    }
    // Pixel row 0 is the glowing bottom edge, which is hot, and the top rows are still cold.
    EXPECT_GT(pixels[256 * 0 + 128].Alpha, 0);
    EXPECT_EQ(pixels[256 * 255 + 128].Alpha, 0);
}

TEST(RandomNumbers, RandCoversItsWholeRange) {
    for (int i = 0; i < 1000; ++i) {
        ASSERT_EQ(Rand(0), 0);
    }
    std::set<int32_t> seen;
    // About 100 draws for each of the 201 values from -100 to 100, so a value that never turns up
    // points to a range that is too narrow.
    for (int i = 0; i < 20000; ++i) {
        const int32_t r = Rand(100);
        ASSERT_GE(r, -100);
        ASSERT_LE(r, 100);
        seen.insert(r);
    }
    EXPECT_EQ(seen.size(), 201u);
}

TEST(RandomNumbers, RandomIsUniformAndRepeatable) {
    ResetRandom();
    std::vector<int32_t> first;
    std::vector<int> counts(12, 0);
    for (int i = 0; i < 12000; ++i) {
        first.push_back(Random(12));
        // The result is used as an index unchecked, so this relies on Random(12) staying within 0
        // to 11.
        ++counts[static_cast<size_t>(first.back())];
    }
    for (int c : counts) {
        // 12000 draws over 12 values average 1000 each. The standard deviation is about 30, so 150
        // allows roughly five of them.
        EXPECT_NEAR(c, 1000, 150);
    }
    // Resetting again must replay the same sequence from its first number.
    ResetRandom();
    for (int32_t want : first) {
        ASSERT_EQ(Random(12), want);
    }
    // A limit of 0 or less yields 0 and not a division by zero or a negative number.
    EXPECT_EQ(Random(0), 0);
    EXPECT_EQ(Random(-7), 0);
    EXPECT_EQ(Random(1), 0);
}

} // namespace
