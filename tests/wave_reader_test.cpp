// SPDX-License-Identifier: MIT
// The WAVE reader: the files it accepts and refuses, truncations, and the embedded crackle.
#include <WaveData.h>
#include <WaveReader.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <sstream>
#include <string>

namespace {

// Builds WAVE files in memory, alters chosen header fields with putLe, and hands them to the
// reader as a memory block or as a stream. Each load gets a fresh Outputs filled with marker
// values: an accepted file must replace them, a refused one must leave them alone. The kVariants
// table states the verdict for each file and is crossed with both loaders. Separate tests cover
// cuts at each length, a stream that throws, bad arguments and the embedded sound.
void putLe(std::string& file, size_t at, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        file[at + static_cast<size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
    }
}

// A canonical WAVE file: 16-bit stereo PCM at 22050 frames per second with the given samples.
std::string canonicalWave(const std::string& samples) {
    // The header takes 44 bytes: 12 for RIFF and form type, 8 + 16 for the format chunk, 8 for the
    // data chunk's id and size. The offsets patched by the variants below rely on this layout.
    std::string file(44, '\0');
    file.replace(0, 4, "RIFF");
    // The RIFF size leaves out its own id and size field, hence 44 - 8 = 36; with 16 sample bytes
    // it is 52.
    putLe(file, 4, static_cast<uint32_t>(36 + samples.size()), 4);
    file.replace(8, 8, "WAVEfmt ");
    putLe(file, 16, 16, 4);
    putLe(file, 20, 1, 2);
    putLe(file, 22, 2, 2);
    putLe(file, 24, 22050, 4);
    // 22050 frames of 4 bytes each, two channels of two bytes.
    putLe(file, 28, 88200, 4);
    putLe(file, 32, 4, 2);
    putLe(file, 34, 16, 2);
    file.replace(36, 4, "data");
    putLe(file, 40, static_cast<uint32_t>(samples.size()), 4);
    return file + samples;
}

std::string patternBytes(size_t count) {
    std::string bytes(count, '\0');
    for (size_t i = 0; i < count; ++i) {
        // i * 7 alone would repeat every 256 bytes; the i / 251 term breaks that, so a misplaced
        // block shows. Byte 0 is 0, while byte 256 is (1792 + 1) & 0xFF = 1.
        bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
    }
    return bytes;
}

// Four stereo frames. This must stay defined above kVariants, whose entries copy it while the
// globals are initialised in order.
const std::string kSamples = patternBytes(16);

// The outputs as a reader leaves them, pre-set to values no read produces, so that an output
// written on a refusal shows.
struct Outputs {
    TWaveFormat format;
    void* data = &sentinel;
    int32_t size = -7;
    // One shared object, so its address marks a pointer that the reader has not set, which null
    // could not do: null is the result for empty data.
    static inline char sentinel = 0;

    Outputs() { std::memset(&format, 0x5A, sizeof format); }
    ~Outputs() {
        // Any other pointer came from the reader and belongs to the test; free accepts the null of
        // an empty data chunk.
        if (data != &sentinel) {
            std::free(data);
        }
    }
    bool untouched() const {
        TWaveFormat fresh;
        // Filling the whole object the same way lets memcmp compare every byte, any padding
        // included.
        std::memset(&fresh, 0x5A, sizeof fresh);
        return data == &sentinel && size == -7 && std::memcmp(&format, &fresh, sizeof fresh) == 0;
    }
};

bool loadFromMemory(const std::string& file, Outputs& out) {
    return LoadWaveFromMemory(file.data(), static_cast<int32_t>(file.size()), out.format, out.data,
                              out.size);
}

bool loadFromStream(const std::string& file, Outputs& out) {
    std::istringstream stream(file);
    return LoadWaveFromStream(stream, out.format, out.data, out.size);
}

using Loader = bool (*)(const std::string&, Outputs&);

struct Variant {
    const char* name;
    // A function, so that a file, some of them megabytes long, is built only when its case runs.
    std::function<std::string()> file;
    bool accepted;
    std::string samples = {}; // what an accepted file yields
    uint16_t formatTag = 1;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the
// object's bytes.
void PrintTo(const Variant& variant, std::ostream* os) {
    *os << variant.name;
}

const Variant kVariants[] = {
    {"Canonical", [] { return canonicalWave(kSamples); }, true, kSamples},
    {"FloatFormatCode",
     [] {
         auto f = canonicalWave(kSamples);
         // Only the format code changes; the reader must pass it on as 3 and leave its meaning to
         // the caller.
         putLe(f, 20, 3, 2);
         return f;
     },
     true, kSamples, 3},
    {"WrongRiffSize",
     [] {
         auto f = canonicalWave(kSamples);
         putLe(f, 4, 0xFFFFFFF0u, 4);
         return f;
     },
     true, kSamples},
    {"FmtSizeFieldIgnored",
     [] {
         auto f = canonicalWave(kSamples);
         // The field claims 18 bytes but 16 follow, so "data" is still at offset 36 and the file
         // must load. Fmt18Bytes below really adds the two bytes, which moves "data" to 38, and
         // must be refused.
         putLe(f, 16, 18, 4);
         return f;
     },
     true, kSamples},
    {"EmptyData", [] { return canonicalWave(""); }, true, ""},
    {"BytesAfterData", [] { return canonicalWave(kSamples) + "LIST\4\0\0\0abcd"; }, true, kSamples},
    {"LowerCaseRiff",
     [] {
         auto f = canonicalWave(kSamples);
         f.replace(0, 4, "riff");
         return f;
     },
     false},
    {"OtherFormType",
     [] {
         auto f = canonicalWave(kSamples);
         f.replace(8, 4, "Wave");
         return f;
     },
     false},
    {"UpperCaseFmt",
     [] {
         auto f = canonicalWave(kSamples);
         f.replace(12, 4, "FMT ");
         return f;
     },
     false},
    {"ListBetweenFmtAndData",
     [] {
         auto f = canonicalWave(kSamples);
         // The explicit length keeps the zero bytes, at which a plain C string would end.
         f.insert(36, std::string("LIST\4\0\0\0abcd", 12));
         return f;
     },
     false},
    {"Fmt18Bytes",
     [] {
         auto f = canonicalWave(kSamples);
         putLe(f, 16, 18, 4);
         f.insert(36, std::string(2, '\0'));
         return f;
     },
     false},
    {"Fmt40Bytes",
     [] {
         auto f = canonicalWave(kSamples);
         putLe(f, 16, 40, 4);
         putLe(f, 20, 0xFFFE, 2);
         // The 8 + 16 bytes added to the 16 already there make the 40 stated in the size field.
         f.insert(36, std::string("\x16\0\x10\0\3\0\0\0", 8) + std::string(16, '\1'));
         return f;
     },
     false},
    {"UpperCaseData",
     [] {
         auto f = canonicalWave(kSamples);
         f.replace(36, 4, "DATA");
         return f;
     },
     false},
    {"DataLongerThanFile",
     [] {
         auto f = canonicalWave(kSamples);
         // One byte more than the 16 present, the smallest overrun.
         putLe(f, 40, 17, 4);
         return f;
     },
     false},
    {"DataSizeNearTwoGigabytes",
     [] {
         auto f = canonicalWave(kSamples);
         // The largest positive int32_t: adding an offset to it in 32 bits would overflow.
         putLe(f, 40, 0x7FFFFFFF, 4);
         return f;
     },
     false},
    {"DataSizeNegative",
     [] {
         auto f = canonicalWave(kSamples);
         // Read as a signed 32-bit number, this size is -16.
         putLe(f, 40, 0xFFFFFFF0u, 4);
         return f;
     },
     false},
    // Larger than one read step, so the block grows while it is read.
    {"DataOfSeveralMegabytes", [] { return canonicalWave(patternBytes(2621443)); }, true,
     patternBytes(2621443)},
    {"SeveralMegabytesCutShort",
     [] {
         auto f = canonicalWave(patternBytes(3 << 20));
         // The header still promises 3 MiB but only half of that follows, so the shortage appears
         // after a good part has been read.
         f.resize(44 + (3 << 19));
         return f;
     },
     false},
    {"Empty", [] { return std::string(); }, false},
};

class WaveVariants : public testing::TestWithParam<std::tuple<Variant, Loader>> {};

TEST_P(WaveVariants, AreAcceptedOrRefused) {
    const auto& [variant, load] = GetParam();
    Outputs out;
    const bool result = load(variant.file(), out);
    // An assertion rather than an expectation: after a wrong verdict the checks on the outputs
    // would mean nothing.
    ASSERT_EQ(result, variant.accepted);
    if (!variant.accepted) {
        EXPECT_TRUE(out.untouched());
        return;
    }
    EXPECT_EQ(std::string(out.format.ChunkId, 4), "fmt ");
    EXPECT_EQ(out.format.FormatTag, variant.formatTag);
    EXPECT_EQ(out.format.Channels, 2);
    EXPECT_EQ(out.format.SampleRate, 22050u);
    EXPECT_EQ(out.format.BitsPerSample, 16);
    // Stops the test on a wrong size, since the memcmp below reads that many bytes from the block.
    ASSERT_EQ(out.size, static_cast<int32_t>(variant.samples.size()));
    if (out.size == 0) {
        // An empty data chunk must replace the marker with null, not with a block of no bytes.
        EXPECT_EQ(out.data, nullptr);
    } else {
        EXPECT_EQ(std::memcmp(out.data, variant.samples.data(), variant.samples.size()), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, WaveVariants,
                         testing::Combine(testing::ValuesIn(kVariants),
                                          testing::Values(&loadFromMemory, &loadFromStream)),
                         [](const testing::TestParamInfo<WaveVariants::ParamType>& info) {
                             // Yields names such as "Canonical_Memory"; the suffix keeps the two
                             // loaders' cases apart, as GoogleTest needs unique names.
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) == &loadFromMemory ? "_Memory"
                                                                                : "_Stream");
                         });

TEST(WaveReader, RefusesEveryTruncation) {
    const std::string file = canonicalWave(kSamples);
    // The file has 60 bytes, so the cuts run from 0 to 59 and pass through each header field and
    // the samples; the full length is the Canonical case.
    for (size_t length = 0; length < file.size(); ++length) {
        SCOPED_TRACE(length);
        const std::string cut = file.substr(0, length);
        Outputs fromMemory, fromStream;
        EXPECT_FALSE(loadFromMemory(cut, fromMemory));
        EXPECT_TRUE(fromMemory.untouched());
        EXPECT_FALSE(loadFromStream(cut, fromStream));
        EXPECT_TRUE(fromStream.untouched());
    }
}

TEST(WaveReader, RefusesWithoutLeakWhenTheStreamThrows) {
    std::istringstream stream(canonicalWave(patternBytes(3 << 20)).substr(0, 44 + (3 << 19)));
    // From here on, hitting the end of the stream throws instead of just setting flags. With 1.5
    // of 3 MiB present that happens during the sample read, and the reader must turn the exception
    // into a plain refusal.
    stream.exceptions(std::ios::failbit | std::ios::badbit | std::ios::eofbit);
    Outputs out;
    EXPECT_FALSE(LoadWaveFromStream(stream, out.format, out.data, out.size));
    EXPECT_TRUE(out.untouched());
}

TEST(WaveReader, RefusesANegativeLengthOrNoBlock) {
    const std::string file = canonicalWave(kSamples);
    Outputs negative, none;
    EXPECT_FALSE(
        LoadWaveFromMemory(file.data(), -1, negative.format, negative.data, negative.size));
    EXPECT_TRUE(negative.untouched());
    // 60 is the length of the canonical file, so the missing block is the only thing wrong here.
    EXPECT_FALSE(LoadWaveFromMemory(nullptr, 60, none.format, none.data, none.size));
    EXPECT_TRUE(none.untouched());
}

TEST(WaveReader, ReadsTheEmbeddedCrackle) {
    Outputs out;
    ASSERT_TRUE(LoadWaveFromMemory(WavData, WavDataSize, out.format, out.data, out.size));
    EXPECT_EQ(std::string(out.format.ChunkId, 4), "fmt ");
    EXPECT_EQ(out.format.ChunkSize, 16u);
    EXPECT_EQ(out.format.FormatTag, 1);
    EXPECT_EQ(out.format.Channels, 2);
    EXPECT_EQ(out.format.SampleRate, 22050u);
    EXPECT_EQ(out.format.ByteRate, 88200u);
    EXPECT_EQ(out.format.BlockAlign, 4);
    EXPECT_EQ(out.format.BitsPerSample, 16);
    // Must hold before the comparison below, which reads WavSampleBytes bytes from the returned
    // block.
    ASSERT_EQ(out.size, WavSampleBytes);
    EXPECT_EQ(std::memcmp(out.data, WavData + WavHeaderSize, WavSampleBytes), 0);
    // The RIFF size covers the whole array, so nothing follows the samples.
    const uint32_t riffSize = WavData[4] | (WavData[5] << 8) | (WavData[6] << 16) |
                              (static_cast<uint32_t>(WavData[7]) << 24);
    // The RIFF size does not count the 8 bytes of its own id and size field.
    EXPECT_EQ(riffSize, static_cast<uint32_t>(WavDataSize - 8));
}

} // namespace
