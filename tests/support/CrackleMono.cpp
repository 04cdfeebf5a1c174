// SPDX-License-Identifier: MIT
// Decodes the embedded crackle into one channel.
#include "CrackleMono.h"

#include <WaveData.h>
#include <WaveReader.h>

#include <cstdint>
#include <cstdlib>

// Averages interleaved 16-bit stereo frames of four bytes each: 16384 on both channels adds up to
// 32768, and divided by 65536 gives 0.5. The loaded samples are freed before returning.
std::vector<double> crackleMono() {
    TWaveFormat format;
    void* data = nullptr;
    int32_t size = 0;
    if (!LoadWaveFromMemory(WavData, WavDataSize, format, data, size)) {
        return {};
    }
    const auto* pcm = static_cast<const int16_t*>(data);
    std::vector<double> mono(static_cast<size_t>(size) / 4);
    for (size_t i = 0; i < mono.size(); ++i) {
        mono[i] = (pcm[2 * i] + pcm[2 * i + 1]) / 65536.0;
    }
    std::free(data);
    return mono;
}
