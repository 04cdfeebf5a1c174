// The embedded crackle, a WAVE file assembled into the program.
#pragma once

#include <cstdint>

// The fire crackle that the program plays: a complete canonical WAVE file (PCM, 16-bit stereo,
// 22050 frames per second, 881596 bytes of samples) made by tools/cracklegen at build time.
inline constexpr int32_t WavDataSize = 881640;

extern "C" const unsigned char WavData[WavDataSize];
