// SPDX-License-Identifier: MIT
// The WAVE reader: the format chunk's layout and what the reader accepts and refuses.
#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>

// The PCM format of a WAVE file: an image of its 24-byte "fmt " chunk, header included.
struct TWaveFormat {
    char ChunkId[4];
    uint32_t ChunkSize;
    uint16_t FormatTag;
    uint16_t Channels;
    uint32_t SampleRate;
    uint32_t ByteRate;
    uint16_t BlockAlign;
    uint16_t BitsPerSample;
};

static_assert(sizeof(TWaveFormat) == 24);
static_assert(offsetof(TWaveFormat, ChunkSize) == 4);
static_assert(offsetof(TWaveFormat, FormatTag) == 8);
static_assert(offsetof(TWaveFormat, Channels) == 10);
static_assert(offsetof(TWaveFormat, SampleRate) == 12);
static_assert(offsetof(TWaveFormat, ByteRate) == 16);
static_assert(offsetof(TWaveFormat, BlockAlign) == 20);
static_assert(offsetof(TWaveFormat, BitsPerSample) == 22);

// Reads a WAVE file of exactly the canonical layout: the 12-byte "RIFF" "WAVE" header, at once a
// 16-byte "fmt " chunk, at once the "data" chunk. Identifiers are compared case-sensitively.
//
// Refused (false): any other identifier; any chunk between "fmt " and "data"; a fmt chunk longer
// than 16 bytes; input that ends inside the headers or before the data size it declares; a data
// size above 2^31 - 1.
// Accepted: any format code, any RIFF size, a data chunk of 0 bytes.
//
// On success the format and size are set and data holds a block of exactly dataSize bytes from
// malloc, which the caller releases with free (a null pointer when dataSize is 0). On failure
// nothing is written to the outputs and nothing stays allocated. However large a size the
// header declares, the block never grows more than 64 KiB beyond what the input really holds.
bool LoadWaveFromStream(std::istream& stream, TWaveFormat& format, void*& data, int32_t& dataSize);

// The same for a whole WAVE file held in memory, size bytes long. The block is read in place.
bool LoadWaveFromMemory(const void* block, int32_t size, TWaveFormat& format, void*& data,
                        int32_t& dataSize);
