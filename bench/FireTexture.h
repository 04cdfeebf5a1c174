// SPDX-License-Identifier: MIT
// A sound's texture as a hearing model sees it: a cochlear-like filter bank, each band's envelope
// and its modulations, and the statistics of them by which listeners tell one texture from another.
#pragma once

#include "FireMeasure.h"

#include <string>
#include <vector>

// The filter bank's bands (equally spaced on the ERB scale from 50 Hz to 10 kHz), the envelopes'
// rate and the modulation bands' edges in hertz.
constexpr int kTextureBands = 30;
constexpr double kEnvelopeRate = 400.0;
constexpr double kModulationEdges[] = {0.5, 1, 2, 4, 8, 16, 32, 64, 128};
constexpr int kModulationBands = 8;

// A clip through the bank: every band's compressed envelope at kEnvelopeRate, and each envelope
// split into the modulation bands (same length).
struct TTextureBands {
    std::vector<std::vector<double>> Envelopes;                // [band][sample]
    std::vector<std::vector<std::vector<double>>> Modulations; // [band][modulation][sample]
    size_t Length() const { return Envelopes.empty() ? 0 : Envelopes[0].size(); }
};

TTextureBands TextureBands(const TSoundClip& clip);
double BandCentre(int band);

// One named statistic, measured over a stretch of the envelopes.
struct TStatistic {
    std::string Name;
    double Value = 0.0;
};

// The statistics of samples [from, from + count) of the envelopes: for each band the envelope's
// mean (in dB against the bands' average, so that the recording's level does not count), its
// variance over the mean squared, skew and kurtosis; the correlation of each band's envelope with
// the bands 1, 2, 4 and 8 above it; and the share of each envelope's variance in each modulation
// band, from the lowest that fits the stretch twice. Bands are pooled in threes to keep the table
// readable. Every statistic is level-free.
std::vector<TStatistic> TextureStatistics(const TTextureBands& bands, size_t from, size_t count);

// The long-term spectrum: the level of 16 bands equally spaced on a log scale from 60 Hz to 10 kHz,
// each in dB against their sum.
std::vector<TStatistic> LongTermSpectrum(const TSoundClip& clip);
