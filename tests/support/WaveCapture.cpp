// SPDX-License-Identifier: MIT
// Reads the float WAVE file that the OpenAL wave backend writes.
#include "WaveCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// Loads the whole file into memory and walks its chunks from byte 12, just past the RIFF header,
// until the data chunk ends the walk. The format chunk supplies the channel count, rate and sample
// width, and le puts such fields together from their highest byte down, whatever the host's byte
// order. The samples stay interleaved until mono averages each frame.
uint32_t le(const std::string& bytes, size_t at, int count) {
    uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i) {
        value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<size_t>(i)]);
    }
    return value;
}

} // namespace

std::vector<float> WaveCapture::mono() const {
    std::vector<float> out;
    if (channels <= 0) {
        return out;
    }
    out.reserve(samples.size() / static_cast<size_t>(channels));
    // The bound admits whole frames only: five samples in two channels give two values, and the
    // fifth is dropped.
    for (size_t i = 0; i + static_cast<size_t>(channels) <= samples.size(); i += channels) {
        float sum = 0.0f;
        for (int c = 0; c < channels; ++c) {
            sum += samples[i + static_cast<size_t>(c)];
        }
        out.push_back(sum / static_cast<float>(channels));
    }
    return out;
}

WaveCapture readWaveCapture(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    WaveCapture capture;
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) {
        ADD_FAILURE() << path << " is not a WAVE file (" << bytes.size() << " bytes)";
        return capture;
    }
    int bits = 0;
    size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const std::string id = bytes.substr(at, 4);
        const size_t size = le(bytes, at + 4, 4);
        const size_t body = at + 8;
        if (id == "fmt ") {
            capture.channels = static_cast<int>(le(bytes, body + 2, 2));
            capture.rate = static_cast<int>(le(bytes, body + 4, 4));
            bits = static_cast<int>(le(bytes, body + 14, 2));
        } else if (id == "data") {
            // Read to the end: an unfinished writer leaves the size at 0.
            const size_t count = (bytes.size() - body) / sizeof(float);
            // The loop condition keeps body within the file, so the count cannot wrap below zero;
            // up to three bytes left after the last whole float are ignored.
            capture.samples.resize(count);
            std::memcpy(capture.samples.data(), bytes.data() + body, count * sizeof(float));
            break;
        }
        // RIFF pads chunks to an even length, and the size field leaves the pad byte out: a size
        // of 17 moves on by 18.
        at = body + size + (size & 1);
    }
    // A format chunk that is absent or comes after the data leaves bits at 0 and fails here as
    // well.
    if (bits != 32 || capture.channels <= 0) {
        ADD_FAILURE() << path << ": expected 32-bit float samples, found " << bits << " bits";
        capture.samples.clear();
    }
    return capture;
}
