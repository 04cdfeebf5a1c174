// SPDX-License-Identifier: MIT
// The crackle as OpenAL plays it: loading, the loop, the gain and the format choice.
#include "CrackleMono.h"
#include "WaveCapture.h"

#include <OALSound.h>
#include <OALStream.h>
#include <WaveReader.h>

#include <AL/alc.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kSampleRate = 22050;
constexpr int kLoopFrames = WavSampleBytes / 4;

// The sound library's own wave backend stands in for a sound card: everything the device plays
// lands in a file. It reads its configuration once, at the first call, so every test in this
// process shares the one set up here, in a directory of its own that goes when the process ends.
class WaveDevice {
public:
    static const WaveDevice& get() {
        static const WaveDevice device;
        return device;
    }
    const fs::path& capture() const { return m_capture; }
    ~WaveDevice() {
        std::error_code ignored;
        fs::remove_all(m_dir, ignored);
    }

private:
    WaveDevice() {
        std::string pattern = (fs::temp_directory_path() / "cindrova-sound-XXXXXX").string();
        m_dir = mkdtemp(pattern.data());
        m_capture = m_dir / "out.wav";
        std::ofstream(m_dir / "alsoft.conf")
            << "[general]\ndrivers=wave\n[wave]\nfile=" << m_capture.string() << "\n";
        setenv("ALSOFT_CONF", (m_dir / "alsoft.conf").c_str(), 1);
    }
    fs::path m_dir;
    fs::path m_capture;
};

// What the loop should sound like at output frame m after it started, resampled linearly to the
// output rate and wrapped around the end.
double expectedAt(const std::vector<double>& loop, size_t m, int outputRate) {
    const double at = static_cast<double>(m) * kSampleRate / outputRate;
    const double whole = std::floor(at);
    const auto i = static_cast<size_t>(whole) % loop.size();
    const double frac = at - whole;
    return loop[i] * (1.0 - frac) + loop[(i + 1) % loop.size()] * frac;
}

struct Match {
    double correlation;
    double gain; // capture level over the loop's level
};

Match compare(const std::vector<float>& capture, size_t onset, const std::vector<double>& loop,
              int rate, size_t from, size_t to) {
    double cc = 0.0, ce = 0.0, ee = 0.0;
    for (size_t m = from; m < to && onset + m < capture.size(); ++m) {
        const double c = capture[onset + m];
        const double e = expectedAt(loop, m, rate);
        cc += c * c;
        ce += c * e;
        ee += e * e;
    }
    return {ce / std::sqrt(cc * ee + 1e-30), std::sqrt(cc / ee)};
}

// Where the loop starts in the capture: the alignment, near the first sound, that matches best.
size_t findOnset(const std::vector<float>& capture, const std::vector<double>& loop, int rate) {
    size_t first = 0;
    while (first < capture.size() && capture[first] == 0.0f) {
        ++first;
    }
    size_t best = first;
    double bestCorrelation = -1.0;
    for (size_t onset = first > 16 ? first - 16 : 0; onset <= first + 16; ++onset) {
        const double c = compare(capture, onset, loop, rate, 0, rate / 2).correlation;
        if (c > bestCorrelation) {
            bestCorrelation = c;
            best = onset;
        }
    }
    return best;
}

WaveCapture playFor(float gain, std::chrono::milliseconds time) {
    const fs::path& file = WaveDevice::get().capture();
    TOALDevice device;
    InitOpenAL(device);
    EXPECT_NE(alcGetCurrentContext(), nullptr);
    TOALSound sound;
    LoadSound(sound);
    GainSound(sound, gain);
    PlaySound(sound);
    std::this_thread::sleep_for(time);
    StopSound(sound);
    FreeOpenAL(device);
    return readWaveCapture(file);
}

TEST(OALSound, LoadsTheCrackleAsAStoppedLoopingSource) {
    WaveDevice::get();
    TOALDevice device;
    InitOpenAL(device);
    ASSERT_NE(alcGetCurrentContext(), nullptr);
    TOALSound sound;
    LoadSound(sound);
    ASSERT_NE(sound.Buffer, 0u);
    ASSERT_NE(sound.Source, 0u);
    ALint value = 0;
    alGetBufferi(sound.Buffer, AL_SIZE, &value);
    EXPECT_EQ(value, WavSampleBytes);
    alGetBufferi(sound.Buffer, AL_FREQUENCY, &value);
    EXPECT_EQ(value, kSampleRate);
    alGetBufferi(sound.Buffer, AL_CHANNELS, &value);
    EXPECT_EQ(value, 2);
    alGetBufferi(sound.Buffer, AL_BITS, &value);
    EXPECT_EQ(value, 16);
    alGetSourcei(sound.Source, AL_BUFFER, &value);
    EXPECT_EQ(static_cast<ALuint>(value), sound.Buffer);
    alGetSourcei(sound.Source, AL_LOOPING, &value);
    EXPECT_EQ(value, AL_TRUE);
    alGetSourcei(sound.Source, AL_SOURCE_STATE, &value);
    EXPECT_EQ(value, AL_INITIAL);
    float gain = 0.0f;
    alGetSourcef(sound.Source, AL_GAIN, &gain);
    EXPECT_EQ(gain, 1.0f);

    GainSound(sound, 0.25f);
    alGetSourcef(sound.Source, AL_GAIN, &gain);
    EXPECT_EQ(gain, 0.25f);
    PlaySound(sound);
    alGetSourcei(sound.Source, AL_SOURCE_STATE, &value);
    EXPECT_EQ(value, AL_PLAYING);
    StopSound(sound);
    alGetSourcei(sound.Source, AL_SOURCE_STATE, &value);
    EXPECT_EQ(value, AL_STOPPED);
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
    FreeOpenAL(device);
    EXPECT_EQ(alcGetCurrentContext(), nullptr);
}

TEST(OALSound, ARefusedFileLeavesTheSoundSilent) {
    WaveDevice::get();
    TOALDevice device;
    InitOpenAL(device);
    ASSERT_NE(alcGetCurrentContext(), nullptr);
    std::string notWave(WavData, WavData + 64);
    notWave.replace(36, 4, "LIST");
    TOALSound sound;
    LoadSound(sound, notWave.data(), static_cast<int32_t>(notWave.size()));
    EXPECT_EQ(sound.Buffer, 0u);
    EXPECT_EQ(sound.Source, 0u);
    GainSound(sound, 0.5f);
    PlaySound(sound);
    StopSound(sound);
    // No call reached OpenAL with a name that does not exist.
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
    FreeOpenAL(device);
}

TEST(OALSound, LevelFollowsTheGain) {
    const std::vector<double> loop = crackleMono();
    ASSERT_FALSE(loop.empty()) << "the embedded crackle cannot be read";
    double unity = 0.0;
    for (const float gain : {1.0f, 0.5f, 0.01f}) {
        SCOPED_TRACE(gain);
        const WaveCapture capture = playFor(gain, std::chrono::milliseconds(1300));
        const std::vector<float> mono = capture.mono();
        const size_t onset = findOnset(mono, loop, capture.rate);
        const auto to = static_cast<size_t>(capture.rate);
        ASSERT_GT(mono.size(), onset + to) << "the capture ends too early";
        const Match match = compare(mono, onset, loop, capture.rate, 0, to);
        std::cout << "gain " << gain << ": correlation " << match.correlation << ", level ratio "
                  << match.gain << "\n";
        // It is the crackle, from its first frame on.
        EXPECT_GT(match.correlation, 0.98);
        if (gain == 1.0f) {
            // A stereo source on a stereo device plays at its own level.
            unity = match.gain;
            EXPECT_NEAR(unity, 1.0, 0.1);
        } else {
            EXPECT_NEAR(match.gain / unity, gain, 0.03 * gain);
        }
    }
    const std::vector<float> muted = playFor(0.0f, std::chrono::milliseconds(600)).mono();
    ASSERT_FALSE(muted.empty());
    float loudest = 0.0f;
    for (const float x : muted) {
        loudest = std::max(loudest, std::abs(x));
    }
    EXPECT_EQ(loudest, 0.0f);
}

TEST(OALSound, LoopsWithoutGapOrRestart) {
    const std::vector<double> loop = crackleMono();
    ASSERT_FALSE(loop.empty()) << "the embedded crackle cannot be read";
    const WaveCapture capture = playFor(1.0f, std::chrono::milliseconds(10800));
    const std::vector<float> mono = capture.mono();
    const size_t onset = findOnset(mono, loop, capture.rate);
    const auto wrap = static_cast<size_t>(
        std::llround(static_cast<double>(kLoopFrames) * capture.rate / kSampleRate));
    const auto tenth = static_cast<size_t>(capture.rate / 10);
    ASSERT_GT(mono.size(), onset + wrap + 4 * tenth) << "the capture ends too early";

    // The crackle's bed never falls silent, so neither may the output, even for a millisecond.
    size_t quiet = 0, longestQuiet = 0;
    for (size_t m = onset; m < onset + wrap + 4 * tenth; ++m) {
        quiet = std::abs(mono[m]) < 1e-6f ? quiet + 1 : 0;
        longestQuiet = std::max(longestQuiet, quiet);
    }
    EXPECT_LT(longestQuiet, static_cast<size_t>(capture.rate / 1000));

    // Just before and just after the wrap the output is the loop's end running into its start,
    // on the alignment found at the very beginning: nothing was dropped, added or restarted.
    EXPECT_GT(compare(mono, onset, loop, capture.rate, wrap - 4 * tenth, wrap).correlation, 0.98);
    EXPECT_GT(compare(mono, onset, loop, capture.rate, wrap, wrap + 4 * tenth).correlation, 0.98);
    EXPECT_GT(
        compare(mono, onset, loop, capture.rate, wrap - tenth / 2, wrap + tenth / 2).correlation,
        0.98);
}

// Energy of the left and the right channel of a capture.
std::pair<double, double> channelEnergy(const WaveCapture& capture) {
    double left = 0.0, right = 0.0;
    for (size_t i = 0; i + 1 < capture.samples.size(); i += 2) {
        left += capture.samples[i] * capture.samples[i];
        right += capture.samples[i + 1] * capture.samples[i + 1];
    }
    return {left, right};
}

// The live fire streams on its own thread: it sounds from its start, in both channels, with
// no gap while the calling thread sleeps far longer than a frame, at the gain it is given, and
// it falls silent at gain 0. Stopped, it leaves no source behind.
TEST(OALStream, PlaysOnItsOwnThreadAtItsGain) {
    WaveDevice::get();
    TOALDevice device;
    InitOpenAL(device);
    ASSERT_NE(alcGetCurrentContext(), nullptr);
    TOALStream stream;
    stream.Start(7, 1.0f, 0.5);
    ASSERT_TRUE(stream.Running());
    const ALuint source = stream.Source();
    ALint state = 0;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    EXPECT_EQ(state, AL_PLAYING);
    // The caller blocks: the queue is topped up all the same.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    stream.SetGain(0.0f);
    float gain = -1.0f;
    alGetSourcef(source, AL_GAIN, &gain);
    EXPECT_EQ(gain, 0.0f);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_EQ(stream.Underruns(), 0);
    stream.Stop();
    EXPECT_FALSE(stream.Running());
    EXPECT_EQ(alIsSource(source), AL_FALSE);
    FreeOpenAL(device);

    const WaveCapture capture = readWaveCapture(WaveDevice::get().capture());
    ASSERT_EQ(capture.channels, 2);
    const std::vector<float> mono = capture.mono();
    const auto rate = static_cast<size_t>(capture.rate);
    // In 50 ms windows: each sounds for the first second and a bit after the first sound (the
    // device records from its opening), none in the last 0.3 s, when the gain was 0.
    auto level = [&](size_t at) {
        double sum = 0.0;
        for (size_t i = at; i < at + rate / 20 && i < mono.size(); ++i) {
            sum += double(mono[i]) * mono[i];
        }
        return std::sqrt(sum / double(rate / 20));
    };
    size_t first = 0;
    while (first < mono.size() && mono[first] == 0.0f) {
        ++first;
    }
    ASSERT_GT(mono.size(), first + 3 * rate / 2);
    for (size_t at = first + rate / 10; at < first + 6 * rate / 5; at += rate / 20) {
        EXPECT_GT(level(at), 1e-3) << "a gap at " << double(at) / double(rate) << " s";
    }
    for (size_t at = mono.size() - 3 * rate / 10; at + rate / 20 <= mono.size(); at += rate / 20) {
        EXPECT_EQ(level(at), 0.0) << "sound at " << double(at) / double(rate) << " s";
    }
    const auto [left, right] = channelEnergy(capture);
    EXPECT_GT(left, 0.0);
    EXPECT_GT(right, 0.0);
    EXPECT_LT(std::abs(10.0 * std::log10(left / right)), 1.0) << "the fire is in front";
}

// A canonical WAVE file of Frames silent frames in the given format.
std::string silentWave(uint16_t channels, uint16_t bits, uint32_t rate, uint32_t frames) {
    const uint32_t frameBytes = channels * bits / 8u;
    const uint32_t dataBytes = frames * frameBytes;
    std::string file(44 + dataBytes, '\0');
    const auto put = [&file](size_t at, uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            file[at + size_t(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
        }
    };
    file.replace(0, 4, "RIFF");
    put(4, 36 + dataBytes, 4);
    file.replace(8, 8, "WAVEfmt ");
    put(16, 16, 4);
    put(20, 1, 2);
    put(22, channels, 2);
    put(24, rate, 4);
    put(28, rate * frameBytes, 4);
    put(32, frameBytes, 2);
    put(34, bits, 2);
    file.replace(36, 4, "data");
    put(40, dataBytes, 4);
    return file;
}

struct LengthCase {
    const char* name;
    uint16_t channels;
    uint16_t bits;
    uint32_t rate;
    uint32_t frames;
};

class SoundLength : public testing::TestWithParam<LengthCase> {};

// The length comes from what the file says of itself, not from the crackle's format.
TEST_P(SoundLength, IsTheFramesOverTheRate) {
    WaveDevice::get();
    TOALDevice device;
    ASSERT_TRUE(InitOpenAL(device));
    const LengthCase& c = GetParam();
    const std::string wave = silentWave(c.channels, c.bits, c.rate, c.frames);
    TOALSound sound;
    LoadSound(sound, wave.data(), static_cast<int32_t>(wave.size()));
    ASSERT_NE(sound.Buffer, 0u);
    EXPECT_DOUBLE_EQ(SoundSeconds(sound), double(c.frames) / double(c.rate));
    FreeSound(sound);
    EXPECT_EQ(SoundSeconds(sound), 0.0);
}

INSTANTIATE_TEST_SUITE_P(Table, SoundLength,
                         testing::Values(LengthCase{"Stereo16At22050", 2, 16, 22050, 22050},
                                         LengthCase{"Mono16At44100", 1, 16, 44100, 11025},
                                         LengthCase{"Mono8At11025", 1, 8, 11025, 5000},
                                         LengthCase{"Stereo8At48000", 2, 8, 48000, 96000}),
                         [](const testing::TestParamInfo<LengthCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(OALSound, TheCrackleLastsItsFrames) {
    WaveDevice::get();
    TOALDevice device;
    ASSERT_TRUE(InitOpenAL(device));
    TOALSound sound;
    LoadSound(sound);
    EXPECT_DOUBLE_EQ(SoundSeconds(sound), double(kLoopFrames) / kSampleRate);
    FreeSound(sound);
}

// Each device releases only its own context: one that never opened, or that is closed while
// another is current, leaves the other playing.
TEST(OALDevice, ReleasesOnlyItsOwnContext) {
    WaveDevice::get();
    TOALDevice playing;
    ASSERT_TRUE(InitOpenAL(playing));
    const ALCcontext* context = alcGetCurrentContext();
    { TOALDevice unopened; }
    EXPECT_EQ(alcGetCurrentContext(), context);
    TOALDevice earlier;
    ASSERT_TRUE(InitOpenAL(earlier));
    ASSERT_TRUE(InitOpenAL(playing));
    context = alcGetCurrentContext();
    FreeOpenAL(earlier);
    EXPECT_FALSE(earlier.IsOpen());
    EXPECT_EQ(alcGetCurrentContext(), context);
    FreeOpenAL(playing);
    EXPECT_EQ(alcGetCurrentContext(), nullptr);
}

struct FormatCase {
    uint16_t channels;
    uint16_t bits;
    ALenum format;
};

class FormatChoice : public testing::TestWithParam<FormatCase> {};

TEST_P(FormatChoice, FollowsChannelsAndBits) {
    EXPECT_EQ(SoundFormat(GetParam().channels, GetParam().bits), GetParam().format);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FormatChoice,
    testing::Values(FormatCase{1, 8, AL_FORMAT_MONO8}, FormatCase{1, 16, AL_FORMAT_MONO16},
                    FormatCase{1, 24, AL_FORMAT_MONO16}, FormatCase{2, 8, AL_FORMAT_STEREO8},
                    FormatCase{2, 16, AL_FORMAT_STEREO16}, FormatCase{2, 24, AL_FORMAT_STEREO16},
                    FormatCase{6, 8, AL_FORMAT_MONO8}, FormatCase{6, 16, AL_FORMAT_MONO16},
                    FormatCase{0, 16, AL_FORMAT_MONO16}),
    [](const testing::TestParamInfo<FormatCase>& info) {
        return std::to_string(info.param.channels) + "Channels" + std::to_string(info.param.bits) +
               "Bits";
    });

struct GainCase {
    bool muted;
    int position;
    float gain;
};

class VolumeGain : public testing::TestWithParam<GainCase> {};

TEST_P(VolumeGain, IsThePositionInHundredthsUnlessMuted) {
    EXPECT_EQ(SoundGain(GetParam().muted, GetParam().position), GetParam().gain);
}

INSTANTIATE_TEST_SUITE_P(Table, VolumeGain,
                         testing::Values(GainCase{false, 100, 1.0f}, GainCase{false, 50, 0.5f},
                                         GainCase{false, 1, 0.01f}, GainCase{false, 33, 0.33f},
                                         GainCase{true, 100, 0.0f}, GainCase{true, 50, 0.0f},
                                         GainCase{true, 1, 0.0f}),
                         [](const testing::TestParamInfo<GainCase>& info) {
                             return std::string(info.param.muted ? "Muted" : "Unmuted") +
                                    std::to_string(info.param.position);
                         });

} // namespace
