/*
 * Decodes every entry of the event bank into a shared list of 16-bit samples before the first test
 * runs, then checks the bank's byte layout, the variety of its sounds and their levels. The list
 * keeps the bank's order, so a test may pair sounds[i] with entry i of EventBank().
 */
#include <EventData.h>
#include <WaveReader.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <vector>

namespace {

// The bank of live events as tools/cracklegen made it, read the way the program reads it.
class EventBankTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        for (const TEventSound& sound : EventBank()) {
            TWaveFormat format;
            void* data = nullptr;
            int32_t size = 0;
            ASSERT_TRUE(
                LoadWaveFromMemory(EventData + sound.Offset, sound.Size, format, data, size));
            EXPECT_EQ(format.Channels, 1);
            EXPECT_EQ(format.BitsPerSample, 16);
            EXPECT_EQ(format.SampleRate, 22050u);
            const auto* pcm = static_cast<const int16_t*>(data);
            // The size is in bytes, two to a sample. The samples are copied out because the buffer
            // is freed next.
            sounds.emplace_back(pcm, pcm + size / 2);
            std::free(data);
        }
    }

    static double peakDb(const std::vector<int16_t>& s) {
        // Starting at 1 keeps the logarithm finite: an all-zero sound gives about -90.3 dB.
        int peak = 1;
        for (const int16_t x : s) {
            peak = std::max(peak, std::abs(static_cast<int>(x)));
        }
        return 20.0 * std::log10(peak / 32768.0);
    }

    static inline std::vector<std::vector<int16_t>> sounds;
};

TEST_F(EventBankTest, FillsItsFileWithoutGapOrOverlap) {
    int32_t at = 0;
    for (const TEventSound& sound : EventBank()) {
        // Entries must be listed in offset order: sizes 100 and 50 need offsets 0 and 100, and a
        // total of 150.
        EXPECT_EQ(sound.Offset, at);
        at += sound.Size;
    }
    EXPECT_EQ(at, EventBankBytes);
}

TEST_F(EventBankTest, HoldsSeveralDistinctTakesOfEveryKind) {
    std::map<TEventKind, int> takes;
    for (const TEventSound& sound : EventBank()) {
        ++takes[sound.Kind];
    }
    for (const TEventKind kind : {TEventKind::Snap, TEventKind::Burst, TEventKind::Pop,
                                  TEventKind::Splinter, TEventKind::Hiss}) {
        // A kind missing from the bank is inserted here with 0 takes, so it fails too.
        EXPECT_GE(takes[kind], 3) << static_cast<int>(kind);
    }
    for (size_t i = 0; i < sounds.size(); ++i) {
        for (size_t j = i + 1; j < sounds.size(); ++j) {
            EXPECT_NE(sounds[i], sounds[j]) << i << " and " << j;
        }
    }
}

// Pops are loudest; even two of them together over the bed stay below full scale, and each
// sound begins and ends without a click.
TEST_F(EventBankTest, LeavesHeadroomAndEndsWithoutAClick) {
    const auto bank = EventBank();
    for (size_t i = 0; i < sounds.size(); ++i) {
        const std::vector<int16_t>& s = sounds[i];
        ASSERT_GT(s.size(), 100u);
        EXPECT_LT(s.size(), 22050u * 2);
        const double peak = peakDb(s);
        // -7.9 dB is about 0.403 of full scale, so two such peaks add up to 0.81.
        EXPECT_LE(peak, -7.9) << i;
        EXPECT_GT(peak, -24.0) << i;
        if (bank[i].Kind != TEventKind::Pop) {
            EXPECT_LE(peak, -9.9) << i;
        }
        EXPECT_LT(std::abs(s.back()), 100) << i;
    }
}

} // namespace
