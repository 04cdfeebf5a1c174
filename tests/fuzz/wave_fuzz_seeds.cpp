// SPDX-License-Identifier: MIT
// Writes a few small WAVE files into the directory given, as the fuzzer's first corpus.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Builds small WAVE files in memory and writes each to the directory named on the command line.
// main lists the variants, wave lays the header around their chunks, and le supplies its numbers
// lowest byte first, so 22050 in four bytes becomes 22 56 00 00 in hex.
std::string le(uint32_t value, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
    return out;
}

std::string wave(uint16_t formatCode, const std::string& between, const std::string& samples) {
    // The RIFF size leaves out the first 8 bytes of the file, hence 36 of the 44 header bytes plus
    // the extra chunk and the samples.
    return "RIFF" + le(static_cast<uint32_t>(36 + between.size() + samples.size()), 4) +
           "WAVEfmt " + le(16, 4) + le(formatCode, 2) + le(2, 2) + le(22050, 4) + le(88200, 4) +
           le(4, 2) + le(16, 2) + between + "data" + le(static_cast<uint32_t>(samples.size()), 4) +
           samples;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::filesystem::create_directories(dir);
    const std::string samples = "\1\0\2\0\3\0\4\0\xff\xff\xfe\xff\0\x80\xff\x7f";
    const std::pair<const char*, std::string> seeds[] = {
        {"canonical.wav", wave(1, "", samples)},
        {"empty-data.wav", wave(1, "", "")},
        {"float.wav", wave(3, "", samples)},
        {"list-between.wav", wave(1, std::string("LIST\4\0\0\0abcd", 12), samples)},
    };
    for (const auto& [name, bytes] : seeds) {
        std::ofstream(dir / name, std::ios::binary) << bytes;
    }
    return 0;
}
