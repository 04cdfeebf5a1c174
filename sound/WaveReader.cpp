// SPDX-License-Identifier: MIT
// Reading a canonical WAVE file from a stream or from memory.
#include "WaveReader.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <streambuf>

namespace {

// Data is read in pieces of at most this size, the block growing with what has arrived, so
// that a header declaring gigabytes in a short input costs no more than the input itself.
constexpr std::streamsize kReadStep = std::streamsize{1} << 16;

uint16_t le16(const unsigned char* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

uint32_t le32(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

bool readExactly(std::istream& stream, void* to, std::streamsize count) {
    stream.read(static_cast<char*>(to), count);
    return stream.gcount() == count;
}

bool hasId(const unsigned char* p, const char (&id)[5]) {
    return std::memcmp(p, id, 4) == 0;
}

struct FreeBlock {
    void operator()(unsigned char* block) const { std::free(block); }
};
using Block = std::unique_ptr<unsigned char, FreeBlock>;

// Reads size bytes into a new malloc block; empty when the stream ends first or memory runs out.
Block readBlock(std::istream& stream, std::streamsize size) {
    Block block;
    std::streamsize capacity = 0;
    std::streamsize filled = 0;
    while (filled < size) {
        const std::streamsize want = std::min(size - filled, kReadStep);
        if (filled + want > capacity) {
            const std::streamsize grown = std::min(size, std::max(filled + want, 2 * capacity));
            auto* bigger = static_cast<unsigned char*>(
                std::realloc(block.get(), static_cast<std::size_t>(grown)));
            if (bigger == nullptr) {
                return nullptr;
            }
            static_cast<void>(block.release());
            block.reset(bigger);
            capacity = grown;
        }
        stream.read(reinterpret_cast<char*>(block.get() + filled), want);
        if (stream.gcount() != want) {
            return nullptr;
        }
        filled += want;
    }
    return block;
}

bool readWave(std::istream& stream, TWaveFormat& format, void*& data, int32_t& dataSize) {
    unsigned char riff[12];
    if (!readExactly(stream, riff, sizeof riff) || !hasId(riff, "RIFF") ||
        !hasId(riff + 8, "WAVE")) {
        return false;
    }
    unsigned char fmt[24];
    if (!readExactly(stream, fmt, sizeof fmt) || !hasId(fmt, "fmt ")) {
        return false;
    }
    unsigned char chunk[8];
    if (!readExactly(stream, chunk, sizeof chunk) || !hasId(chunk, "data")) {
        return false;
    }
    const uint32_t size = le32(chunk + 4);
    if (size > static_cast<uint32_t>(INT32_MAX)) {
        return false;
    }
    Block block;
    if (size > 0) {
        block = readBlock(stream, static_cast<std::streamsize>(size));
        if (!block) {
            return false;
        }
    }

    TWaveFormat parsed;
    std::memcpy(parsed.ChunkId, fmt, 4);
    parsed.ChunkSize = le32(fmt + 4);
    parsed.FormatTag = le16(fmt + 8);
    parsed.Channels = le16(fmt + 10);
    parsed.SampleRate = le32(fmt + 12);
    parsed.ByteRate = le32(fmt + 16);
    parsed.BlockAlign = le16(fmt + 20);
    parsed.BitsPerSample = le16(fmt + 22);

    format = parsed;
    data = block.release();
    dataSize = static_cast<int32_t>(size);
    return true;
}

// A read-only stream buffer over a block of memory, so the file is read where it lies.
class MemoryBuffer final : public std::streambuf {
public:
    MemoryBuffer(const void* block, std::size_t size) {
        char* begin = const_cast<char*>(static_cast<const char*>(block));
        setg(begin, begin, begin + size);
    }
};

} // namespace

bool LoadWaveFromStream(std::istream& stream, TWaveFormat& format, void*& data, int32_t& dataSize) {
    // The stream may have been set to throw; a failed read is then only another refusal.
    try {
        return readWave(stream, format, data, dataSize);
    } catch (...) {
        return false;
    }
}

bool LoadWaveFromMemory(const void* block, int32_t size, TWaveFormat& format, void*& data,
                        int32_t& dataSize) {
    if (block == nullptr || size < 0) {
        return false;
    }
    MemoryBuffer buffer(block, static_cast<std::size_t>(size));
    std::istream stream(&buffer);
    return LoadWaveFromStream(stream, format, data, dataSize);
}
