// SPDX-License-Identifier: MIT
// Writes the fire's loop into OUTPUT_DIR:
//  crackle.wav    the loop, a canonical 44-byte-header PCM WAVE file, 16-bit stereo at 22050
//                 frames per second;
//  CrackleFiles.h its size, for the program to check.
// Usage: cracklegen OUTPUT_DIR
#include "CrackleSynth.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Writes the lowest byte first, as WAVE requires: 22050 in four bytes becomes 22 56 00 00 in
// hexadecimal.
void put(std::string& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
}

std::string canonicalWave(uint32_t channels, uint32_t rate, const std::vector<int16_t>& samples) {
    constexpr uint32_t kBits = 16;
    // Bytes in one frame across the channels: 4 for 16-bit stereo.
    const uint32_t block = channels * kBits / 8;
    const auto dataBytes = static_cast<uint32_t>(samples.size() * sizeof(int16_t));
    std::string file = "RIFF";
    // The RIFF size leaves out its own field and the tag before it, 8 bytes in all. With 881596
    // bytes of samples it is 881632, and the file is 881640.
    put(file, 36 + dataBytes, 4);
    file += "WAVEfmt ";
    put(file, 16, 4);
    // Format 1 is plain PCM, which needs just the 16 bytes announced above.
    put(file, 1, 2);
    put(file, channels, 2);
    put(file, rate, 4);
    put(file, rate * block, 4);
    put(file, block, 2);
    put(file, kBits, 2);
    file += "data";
    put(file, dataBytes, 4);
    for (const int16_t s : samples) {
        put(file, static_cast<uint16_t>(s), 2);
    }
    return file;
}

bool write(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing before the test flushes the buffer, so a disk that fills up late still counts as a
    // failure.
    out.close();
    if (!out) {
        std::cerr << "cracklegen: cannot write " << path << "\n";
    }
    return static_cast<bool>(out);
}

} // namespace

// Returns 2 for wrong usage and 1 when a file can't be written.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: cracklegen OUTPUT_DIR\n";
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    // The seeds pick one take among many.
    const std::string crackle =
        canonicalWave(2, CrackleSynth::kRate, CrackleSynth(20240917).render());

    // The size covers the whole file, its 44 header bytes included.
    std::ostringstream header;
    header << "// Made by generators/cracklegen with crackle.wav beside it.\n"
           << "#pragma once\n\n#include <cstdint>\n\n"
           << "inline constexpr int32_t CrackleFileBytes = " << crackle.size() << ";\n";

    // The header is written only once the wave has succeeded. The directory must already exist,
    // since opening a stream doesn't create it.
    return write(dir / "crackle.wav", crackle) && write(dir / "CrackleFiles.h", header.str()) ? 0
                                                                                              : 1;
}
