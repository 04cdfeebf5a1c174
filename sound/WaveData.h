// SPDX-License-Identifier: MIT
// The embedded crackle, a WAVE file assembled into the program.
#pragma once

#include <cstdint>

// The bed of the fire's sound that the program loops: a complete canonical WAVE file (PCM,
// 16-bit stereo, 22050 frames per second) made by generators/cracklegen at build time. WaveData.cpp
// checks these sizes against what the generator wrote.
inline constexpr int32_t WavDataSize = 881640;
inline constexpr int32_t WavHeaderSize = 44;
inline constexpr int32_t WavSampleBytes = WavDataSize - WavHeaderSize; // 220399 frames, 9.995 s

extern "C" const unsigned char WavData[WavDataSize];
