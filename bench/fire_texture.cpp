// SPDX-License-Identifier: MIT
// The program's fire held against recordings of real ones as a hearing model sees them: the
// long-term spectrum and the texture statistics of each, side by side with the recordings' range,
// and a model trained to tell real fire from the program, with one recording and a fifth of the
// program held out in turn. Usage:
//   fire_texture PROGRAM.wav RECORDING.wav...           a capture of the program (fire_sound.sh)
//   fire_texture --synth BURNING SECONDS RECORDING.wav... the generator itself, BURNING 1 to 10
// A spectrum band outside the recordings' range widened by 3 dB, or a texture statistic outside
// their range, is marked "!".
#include "FireDiscriminator.h"
#include "FireTexture.h"

#include <FireSynth.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

TSoundClip synthesised(double burning, double seconds) {
    TFireSynth synth(20261217);
    synth.SetBurning(burning);
    const auto frames = static_cast<size_t>(seconds * TFireSynth::kRate);
    std::vector<float> block(2 * frames);
    synth.Render(block);
    TSoundClip clip;
    clip.Rate = TFireSynth::kRate;
    clip.Channels.assign(2, std::vector<float>(frames));
    for (size_t i = 0; i < frames; ++i) {
        clip.Channels[0][i] = block[2 * i];
        clip.Channels[1][i] = block[2 * i + 1];
    }
    return clip;
}

// Prints one table: the program's value, the recordings' range and each recording's value;
// returns how many rows fall outside the range widened by slack.
int table(const char* title, const std::vector<TStatistic>& program,
          const std::vector<std::vector<TStatistic>>& real, const std::vector<std::string>& names,
          double slack) {
    std::printf("\n%-38s %9s %19s", title, "program", "recordings' range");
    for (const std::string& n : names) {
        std::printf(" %8.8s", n.c_str());
    }
    std::printf("\n");
    int outside = 0;
    for (size_t k = 0; k < program.size(); ++k) {
        double lo = 1e300, hi = -1e300;
        for (const std::vector<TStatistic>& r : real) {
            lo = std::min(lo, r[k].Value);
            hi = std::max(hi, r[k].Value);
        }
        const bool out = program[k].Value < lo - slack || program[k].Value > hi + slack;
        outside += out ? 1 : 0;
        std::printf("%-38s %8.3f%s %9.3f..%-8.3f", program[k].Name.c_str(), program[k].Value,
                    out ? "!" : " ", lo, hi);
        for (const std::vector<TStatistic>& r : real) {
            std::printf(" %8.3f", r[k].Value);
        }
        std::printf("\n");
    }
    return outside;
}

// The texture statistics of every 1 s window, half a second apart.
std::vector<TFeatures> windows(const TTextureBands& bands) {
    constexpr auto kWindow = static_cast<size_t>(kEnvelopeRate);
    std::vector<TFeatures> out;
    // The first 0.2 s are left out: the filters and the program's fade-in settle there.
    for (size_t at = kWindow / 5; at + kWindow <= bands.Length(); at += kWindow / 2) {
        TFeatures f;
        for (const TStatistic& s : TextureStatistics(bands, at, kWindow)) {
            f.push_back(s.Value);
        }
        out.push_back(std::move(f));
    }
    return out;
}

} // namespace

int main(int argc, char** argv) {
    TSoundClip program;
    int first = 2;
    if (argc >= 5 && std::string(argv[1]) == "--synth") {
        program = synthesised((std::atof(argv[2]) - 1.0) / 9.0, std::atof(argv[3]));
        first = 4;
    } else if (argc >= 3) {
        program = ReadClip(argv[1]);
    } else {
        std::fprintf(stderr, "usage: fire_texture PROGRAM.wav RECORDING.wav... | --synth BURNING "
                             "SECONDS RECORDING.wav...\n");
        return 2;
    }
    std::vector<TSoundClip> recordings;
    std::vector<std::string> names;
    for (int i = first; i < argc; ++i) {
        recordings.push_back(ReadClip(argv[i]));
        names.push_back(std::filesystem::path(argv[i]).stem().string());
        if (recordings.back().Channels.empty()) {
            std::fprintf(stderr, "fire_texture: cannot read %s\n", argv[i]);
            return 1;
        }
    }
    if (program.Channels.empty() || recordings.size() < 2) {
        std::fprintf(stderr, "fire_texture: the program and at least two recordings are needed\n");
        return 1;
    }

    std::vector<std::vector<TStatistic>> spectra;
    for (const TSoundClip& r : recordings) {
        spectra.push_back(LongTermSpectrum(r));
    }
    const int spectrumOut =
        table("long-term spectrum", LongTermSpectrum(program), spectra, names, 3.0);

    const TTextureBands programBands = TextureBands(program);
    std::vector<TTextureBands> realBands;
    for (const TSoundClip& r : recordings) {
        realBands.push_back(TextureBands(r));
    }
    std::vector<std::vector<TStatistic>> textures(realBands.size());
    // Every clip is measured in stretches of the same length, the shortest recording's, so that
    // the slowest modulations count alike in each, and its figures are the stretches' mean. The
    // program's first two seconds, where it starts and fades in, are left out.
    size_t shortest = programBands.Length();
    for (const TTextureBands& b : realBands) {
        shortest = std::min(shortest, b.Length());
    }
    auto averaged = [&](const TTextureBands& bands, size_t from) {
        std::vector<TStatistic> sum;
        int count = 0;
        for (size_t at = from; at + shortest <= bands.Length(); at += shortest, ++count) {
            const std::vector<TStatistic> one = TextureStatistics(bands, at, shortest);
            if (sum.empty()) {
                sum = one;
            } else {
                for (size_t k = 0; k < sum.size(); ++k) {
                    sum[k].Value += one[k].Value;
                }
            }
        }
        for (TStatistic& statistic : sum) {
            statistic.Value /= count;
        }
        return sum;
    };
    for (size_t r = 0; r < realBands.size(); ++r) {
        textures[r] = averaged(realBands[r], 0);
    }
    constexpr auto kSettled = static_cast<size_t>(2 * kEnvelopeRate);
    const std::vector<TStatistic> programTexture =
        averaged(programBands, programBands.Length() >= kSettled + shortest ? kSettled : 0);
    const int textureOut = table("texture statistics", programTexture, textures, names, 0.0);

    std::vector<std::vector<TFeatures>> real;
    for (const TTextureBands& b : realBands) {
        real.push_back(windows(b));
    }
    const std::vector<TFold> folds = LeaveOneRecordingOut(real, windows(programBands));
    std::printf("\n%-38s %9s %9s %9s\n", "held out", "real", "program", "balanced");
    double balanced = 0.0;
    for (const TFold& f : folds) {
        std::printf("%-38s %9.3f %9.3f %9.3f\n", names[static_cast<size_t>(f.Recording)].c_str(),
                    f.RealRecall, f.ProgramRecall, f.Balanced());
        balanced += f.Balanced() / static_cast<double>(folds.size());
    }
    std::printf("\n%-42s %9d of %zu\n", "spectrum bands outside the range +-3 dB", spectrumOut,
                spectra[0].size());
    std::printf("%-42s %9d of %zu\n", "texture statistics outside the range", textureOut,
                programTexture.size());
    std::printf("%-42s %9.3f  %s\n", "discriminator's balanced accuracy", balanced,
                balanced <= 0.75 ? "ok" : "MISSED (at most 0.75)");
    return 0;
}
