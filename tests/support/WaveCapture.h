// SPDX-License-Identifier: MIT
// What the OpenAL wave backend wrote, read back as float samples.
#pragma once

#include <filesystem>
#include <vector>

// What the sound library's wave output backend wrote: 32-bit float frames, interleaved.
struct WaveCapture {
    int channels = 0;
    int rate = 0;
    std::vector<float> samples;

    // The channels averaged into one.
    std::vector<float> mono() const;
};

// Reads a float WAVE file, walking its chunks. A file whose writer did not finish its size
// fields is read up to its end. Fails the calling test (and returns an empty capture) when the
// file cannot be read.
WaveCapture readWaveCapture(const std::filesystem::path& path);
