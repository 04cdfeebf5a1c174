// SPDX-License-Identifier: MIT
// Feeds arbitrary bytes to the WAVE reader, from memory and from a stream, and checks that
// whatever it accepts really is a canonical file that holds the data it hands out.
#include <WaveReader.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>

namespace {

// Loads the same bytes through the memory reader and the stream reader and traps when a condition
// fails. Each accepted result is first held against the raw input, then the two are compared, so
// both readers must accept the same files and give the same format and size.
void check(bool condition) {
    if (!condition) {
        __builtin_trap();
    }
}

void checkAccepted(const uint8_t* input, size_t size, const TWaveFormat& format, void* data,
                   int32_t dataSize) {
    // Must come first: the tag comparisons read up to byte 40, and the size - 44 below would wrap
    // around for a shorter input.
    check(size >= 44);
    check(std::memcmp(input, "RIFF", 4) == 0 && std::memcmp(input + 8, "WAVE", 4) == 0);
    check(std::memcmp(input + 12, "fmt ", 4) == 0 && std::memcmp(input + 36, "data", 4) == 0);
    check(std::memcmp(format.ChunkId, "fmt ", 4) == 0);
    // The sign is tested before the cast, which would turn -1 into a huge size. A 50-byte file can
    // hold at most 6 data bytes.
    check(dataSize >= 0 && static_cast<size_t>(dataSize) <= size - 44);
    check(dataSize == 0 ? data == nullptr : std::memcmp(data, input + 44, dataSize) == 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t size) {
    // The memory reader takes its size as int32_t, so a larger input could not be passed on
    // intact.
    if (size > INT32_MAX) {
        return 0;
    }
    TWaveFormat fromMemory;
    void* memoryData = nullptr;
    int32_t memorySize = 0;
    const bool memoryOk =
        LoadWaveFromMemory(input, static_cast<int32_t>(size), fromMemory, memoryData, memorySize);
    if (memoryOk) {
        checkAccepted(input, size, fromMemory, memoryData, memorySize);
    }

    std::istringstream stream(std::string(reinterpret_cast<const char*>(input), size));
    TWaveFormat fromStream;
    void* streamData = nullptr;
    int32_t streamSize = 0;
    const bool streamOk = LoadWaveFromStream(stream, fromStream, streamData, streamSize);
    check(streamOk == memoryOk);
    if (streamOk) {
        checkAccepted(input, size, fromStream, streamData, streamSize);
        check(std::memcmp(&fromStream, &fromMemory, sizeof fromStream) == 0);
        check(streamSize == memorySize);
    }
    // The caller owns both buffers; free does nothing for the null pointer that goes with empty
    // data.
    std::free(memoryData);
    std::free(streamData);
    return 0;
}
