// Writes the fire crackle loop as a canonical 44-byte-header PCM WAVE file: 16-bit stereo at
// 22050 frames per second. Usage: cracklegen OUTPUT.wav
#include "CrackleSynth.h"

#include <cstdint>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

// Emits the low byte first whatever the host's byte order, as WAVE fields require: 0x1234 in two
// bytes becomes 34 12.
void put(std::string& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: cracklegen OUTPUT.wav\n";
        return 2;
    }
    constexpr uint32_t kChannels = 2;
    constexpr uint32_t kBits = 16;
    constexpr uint32_t kBlock = kChannels * kBits / 8;
    // The seed picks one take among many; this one has a pleasant spread of pops.
    const std::vector<int16_t> samples = CrackleSynth(20240917).render(-3.0);
    const auto dataBytes = static_cast<uint32_t>(samples.size() * sizeof(int16_t));

    std::string file = "RIFF";
    put(file, 36 + dataBytes, 4);
    file += "WAVEfmt ";
    put(file, 16, 4);
    put(file, 1, 2);
    put(file, kChannels, 2);
    put(file, CrackleSynth::kRate, 4);
    put(file, CrackleSynth::kRate * kBlock, 4);
    put(file, kBlock, 2);
    put(file, kBits, 2);
    file += "data";
    put(file, dataBytes, 4);
    for (const int16_t s : samples) {
        put(file, static_cast<uint16_t>(s), 2);
    }

    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out.write(file.data(), static_cast<std::streamsize>(file.size()));
    out.close();
    if (!out) {
        std::cerr << "cracklegen: cannot write " << argv[1] << "\n";
        return 1;
    }
    return 0;
}
