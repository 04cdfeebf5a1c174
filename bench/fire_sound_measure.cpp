// SPDX-License-Identifier: MIT
// Prints the fire's figures for a WAVE file against their targets, or for the live fire made
// offline. Usage:
//   fire_sound_measure FILE [BURNING]         a capture or a recording; BURNING 1 to 10, if known
//   fire_sound_measure --synth BURNING SECONDS [LOOP.wav]  the generator with a fixed seed, the
//                                                         program's loop (22050 Hz) mixed in
// Every figure is one line: name, value, target and "ok" or "MISSED".
#include "FireMeasure.h"

#include <FireSynth.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

// The frame count comes from the first channel and indexes the second too, so the clip needs two
// channels, the second at least as long as the first.
void writeFloatWave(const std::string& path, const TSoundClip& clip) {
    std::ofstream out(path, std::ios::binary);
    // RIFF numbers go out low byte first: put(3, 2) writes the bytes 03 00.
    auto put = [&](uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            out.put(static_cast<char>((v >> (8 * i)) & 0xFF));
        }
    };
    const auto frames = static_cast<uint32_t>(clip.Channels[0].size());
    out << "RIFF";
    // The RIFF size counts what follows it: 4 bytes of "WAVE", 24 of format chunk and 8 of data
    // header make 36, then 8 per frame for two 4-byte samples.
    put(36 + frames * 8, 4);
    out << "WAVEfmt ";
    put(16, 4);
    // Format 3 is IEEE float, so peaks that the mixing pushes past 1.0 are stored unclipped.
    put(3, 2);
    put(2, 2);
    put(static_cast<uint32_t>(clip.Rate), 4);
    put(static_cast<uint32_t>(clip.Rate) * 8, 4);
    put(8, 2);
    put(32, 2);
    out << "data";
    put(frames * 8, 4);
    for (uint32_t i = 0; i < frames; ++i) {
        for (int c = 0; c < 2; ++c) {
            out.write(reinterpret_cast<const char*>(&clip.Channels[static_cast<size_t>(c)][i]), 4);
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    TSoundClip clip;
    double burning = -1.0;
    if (argc >= 4 && std::string(argv[1]) == "--synth") {
        // The scale 1 to 10 becomes 0 to 1: 1 gives 0, 10 gives 1 and 5.5 gives 0.5. Without a
        // figure, burning keeps its negative start value.
        burning = (std::atof(argv[2]) - 1.0) / 9.0;
        const char* seed = std::getenv("FIRE_SEED");
        TFireSynth synth(seed != nullptr ? std::strtoull(seed, nullptr, 10) : 20261217);
        synth.SetBurning(burning);
        const auto frames = static_cast<size_t>(std::atof(argv[3]) * TFireSynth::kRate);
        std::vector<float> block(2 * frames);
        synth.Render(block);
        clip.Rate = TFireSynth::kRate;
        clip.Channels.assign(2, std::vector<float>(frames));
        for (size_t i = 0; i < frames; ++i) {
            clip.Channels[0][i] = block[2 * i];
            clip.Channels[1][i] = block[2 * i + 1];
        }
        if (argc >= 5) {
            const TSoundClip loop = ReadClip(argv[4]);
            // A mono loop goes into both channels, because the index stops at its last channel; a
            // loop with no channels adds nothing.
            for (size_t c = 0; c < 2 && !loop.Channels.empty(); ++c) {
                const std::vector<float>& from =
                    loop.Channels[std::min(c, loop.Channels.size() - 1)];
                for (size_t i = 0; i < frames; ++i) {
                    // Each loop sample spans two output frames: frame 6 adds from[3], frame 7 the
                    // mean of from[3] and from[4]. The modulo wraps at the end, so the seam is
                    // interpolated as well.
                    const size_t at = (i / 2) % from.size();
                    const float next = from[(at + 1) % from.size()];
                    clip.Channels[c][i] += i % 2 == 0 ? from[at] : 0.5f * (from[at] + next);
                }
            }
        }
        // Written after the mixing, so the file holds the very samples measured below.
        if (const char* out = std::getenv("FIRE_SYNTH_WAV")) {
            writeFloatWave(out, clip);
        }
    } else if (argc >= 2) {
        clip = ReadClip(argv[1]);
        if (argc >= 3) {
            burning = (std::atof(argv[2]) - 1.0) / 9.0;
        }
    } else {
        std::fprintf(stderr, "usage: fire_sound_measure FILE [BURNING] | --synth BURNING SECONDS "
                             "[OUT.wav]\n");
        return 2;
    }
    const std::vector<TFigure> figures = MeasureFire(clip, burning);
    if (figures.empty()) {
        std::fprintf(stderr, "fire_sound_measure: no sound in %s\n", argv[1]);
        return 1;
    }
    for (const TFigure& f : figures) {
        std::printf("%-42s %9.3f  %-30s %s\n", f.Name.c_str(), f.Value, f.Target.c_str(),
                    f.Target.empty() ? "" : (f.Met ? "ok" : "MISSED"));
    }
    // A missed target still exits with 0; only the printed lines tell.
    return 0;
}
