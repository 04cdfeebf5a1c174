// SPDX-License-Identifier: MIT
// The filter bank, the envelopes and their statistics.
#include "FireTexture.h"

#include <Biquad.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

using TFilter = TBiquadOf<double>;

// Maps hertz to the ERB-rate scale, on which equal steps are about equal steps of hearing
// resolution. 50 Hz gives about 1.8 and 10000 Hz about 35.3.
double erb(double hz) {
    return 21.4 * std::log10(1.0 + 0.00437 * hz);
}

// The exact inverse of erb. Band edges are spaced evenly on that scale and brought back to hertz
// here, so the constants of the two functions must change together.
double fromErb(double e) {
    return (std::pow(10.0, e / 21.4) - 1.0) / 0.00437;
}

// Fourth-order band-pass between lo and hi: two Butterworth high-passes and two low-passes.
struct TBand {
    // The Qs 0.5412 and 1.3066 are those of the two sections of a fourth-order Butterworth filter,
    // so each pair is flat up to its edge. The filters keep state between samples: a TBand serves
    // one signal, fed in order from its start.
    TFilter Filters[4];
    TBand(double lo, double hi, double rate)
        : Filters{TFilter::HighPass(lo, 0.5412, rate), TFilter::HighPass(lo, 1.3066, rate),
                  TFilter::LowPass(hi, 0.5412, rate), TFilter::LowPass(hi, 1.3066, rate)} {}
    double Step(double x) {
        for (TFilter& f : Filters) {
            x = f.Step(x);
        }
        return x;
    }
};

double mean(const double* x, size_t n) {
    double s = 0.0;
    for (size_t i = 0; i < n; ++i) {
        s += x[i];
    }
    return s / static_cast<double>(n);
}

// m must be the mean of the same n values. The sum is divided by n, not n - 1, and n must not be
// zero.
double centralMoment(const double* x, size_t n, double m, int power) {
    double s = 0.0;
    for (size_t i = 0; i < n; ++i) {
        s += std::pow(x[i] - m, power);
    }
    return s / static_cast<double>(n);
}

// Group 0 holds bands 0 to 2 and is labelled with the centre of band 1.
std::string name(const char* what, int group) {
    char text[64];
    std::snprintf(text, sizeof text, "%s %5.0f Hz", what,
                  BandCentre(3 * group + 1)); // the group's middle band
    return text;
}

} // namespace

// The half puts the centre in the middle of its slice, so band 0 lies half a slice above 50 Hz on
// the ERB scale. TextureBands computes the same centres itself, and the two must agree or the
// labels name the wrong frequencies.
double BandCentre(int band) {
    const double lo = erb(50.0), hi = erb(10000.0);
    return fromErb(lo + (hi - lo) * (band + 0.5) / kTextureBands);
}

TTextureBands TextureBands(const TSoundClip& clip) {
    TTextureBands out;
    if (clip.Channels.empty()) {
        return out;
    }
    // The first channel sets the length, so the others must be at least as long.
    const size_t frames = clip.Channels[0].size();
    std::vector<double> mono(frames);
    for (const std::vector<float>& channel : clip.Channels) {
        for (size_t i = 0; i < frames; ++i) {
            mono[i] += channel[i] / static_cast<double>(clip.Channels.size());
        }
    }
    const double rate = clip.Rate;
    const double step = rate / kEnvelopeRate;
    const auto length = static_cast<size_t>(static_cast<double>(frames) / step);
    const double lo = erb(50.0), hi = erb(10000.0), width = (hi - lo) / kTextureBands;
    for (int b = 0; b < kTextureBands; ++b) {
        // Each band a cochlear filter twice its spacing wide, so that neighbours overlap by half.
        const double centre = lo + width * (b + 0.5);
        // The cap at 0.45 of the rate keeps the upper edge below the Nyquist frequency when the
        // clip's rate is low.
        TBand band(fromErb(centre - width), std::min(fromErb(centre + width), 0.45 * rate), rate);
        // The envelope: the band's power smoothed below 150 Hz, its root, sampled at the
        // envelope rate and compressed as the cochlea does (to the power 0.3).
        TFilter smoothA = TFilter::LowPass(150.0, 0.5412, rate);
        TFilter smoothB = TFilter::LowPass(150.0, 1.3066, rate);
        std::vector<double> envelope(length);
        size_t next = 0;
        for (size_t i = 0; i < frames && next < length; ++i) {
            const double y = band.Step(mono[i]);
            const double power = smoothB.Step(smoothA.Step(y * y));
            // Takes the first sample at or after each multiple of step, which need not be whole: a
            // step of 2.5 picks samples 0, 3, 5 and 8. Multiplying next by step, rather than
            // adding step up, keeps rounding errors from accumulating.
            if (static_cast<double>(i) >= static_cast<double>(next) * step) {
                // The low-pass can ring slightly below zero, and a negative number to a fractional
                // power is NaN. The exponent is the root's 0.5 times 0.3, so 100 times the power
                // about doubles the envelope.
                envelope[next++] = std::pow(std::max(power, 0.0), 0.15);
            }
        }
        std::vector<std::vector<double>> modulations;
        for (int m = 0; m < kModulationBands; ++m) {
            // Runs at the envelope rate over the whole envelope, so a window taken later in the
            // clip is not disturbed by the filter's start.
            TBand filter(kModulationEdges[m], kModulationEdges[m + 1], kEnvelopeRate);
            std::vector<double> y(length);
            for (size_t i = 0; i < length; ++i) {
                y[i] = filter.Step(envelope[i]);
            }
            modulations.push_back(std::move(y));
        }
        // Moved only now, because the modulation filters above read it.
        out.Envelopes.push_back(std::move(envelope));
        out.Modulations.push_back(std::move(modulations));
    }
    return out;
}

// from and count are in envelope samples. The window must lie within the envelopes, count must be
// above zero, and bands must come from a clip that has channels.
std::vector<TStatistic> TextureStatistics(const TTextureBands& bands, size_t from, size_t count) {
    constexpr int kGroups = kTextureBands / 3;
    struct TBandMoments {
        double Mean, Spread, Skew, Kurtosis;
    };
    std::vector<TBandMoments> moments;
    double meanOfMeans = 0.0;
    for (int b = 0; b < kTextureBands; ++b) {
        const double* x = bands.Envelopes[static_cast<size_t>(b)].data() + from;
        const double m = mean(x, count);
        // The tiny term keeps the divisions below finite when the envelope is constant.
        const double v = centralMoment(x, count, m, 2) + 1e-30;
        // Each ratio is free of the envelope's scale, so a louder clip gives the same figures.
        // Kurtosis is not the excess kind: a normal distribution gives 3.
        moments.push_back({m, v / (m * m + 1e-30), centralMoment(x, count, m, 3) / std::pow(v, 1.5),
                           centralMoment(x, count, m, 4) / (v * v)});
        meanOfMeans += m / kTextureBands;
    }
    std::vector<TStatistic> out;
    // Averages a per-band value over each three neighbouring bands and appends one statistic per
    // group. The order of the calls is thus the order of the result.
    auto pooled = [&](const char* what, auto value) {
        for (int g = 0; g < kGroups; ++g) {
            double sum = 0.0;
            for (int b = 3 * g; b < 3 * g + 3; ++b) {
                sum += value(b);
            }
            out.push_back({name(what, g), sum / 3.0});
        }
    };
    // The compressed envelope's mean, back in decibels of power (0.15 of the power's exponent).
    pooled("mean, dB", [&](int b) {
        // Relative to the average over the bands, so overall loudness cancels. A band whose mean
        // is twice that average reads about +20 dB.
        return 20.0 / 0.3 * std::log10(moments[static_cast<size_t>(b)].Mean / meanOfMeans + 1e-30);
    });
    pooled("variance / mean^2", [&](int b) { return moments[static_cast<size_t>(b)].Spread; });
    pooled("skew", [&](int b) { return moments[static_cast<size_t>(b)].Skew; });
    pooled("kurtosis", [&](int b) { return moments[static_cast<size_t>(b)].Kurtosis; });
    for (const int apart : {1, 2, 4, 8}) {
        char what[32];
        std::snprintf(what, sizeof what, "correlation, +%d bands", apart);
        for (int g = 0; g < kGroups; ++g) {
            double sum = 0.0;
            int n = 0;
            // The upper band of a pair must exist, so high groups have fewer pairs. With 30 bands
            // and a distance of 4, bands 24 to 26 would give two pairs and bands 27 to 29 none.
            for (int b = 3 * g; b < 3 * g + 3 && b + apart < kTextureBands; ++b) {
                const double* x = bands.Envelopes[static_cast<size_t>(b)].data() + from;
                const double* y = bands.Envelopes[static_cast<size_t>(b + apart)].data() + from;
                const double mx = mean(x, count), my = mean(y, count);
                double xy = 0.0, xx = 0.0, yy = 0.0;
                for (size_t i = 0; i < count; ++i) {
                    xy += (x[i] - mx) * (y[i] - my);
                    xx += (x[i] - mx) * (x[i] - mx);
                    yy += (y[i] - my) * (y[i] - my);
                }
                sum += xy / std::sqrt(xx * yy + 1e-30);
                ++n;
            }
            // A group without pairs adds no entry, rather than a zero that would read as
            // uncorrelated.
            if (n > 0) {
                out.push_back({name(what, g), sum / n});
            }
        }
    }
    const double seconds = static_cast<double>(count) / kEnvelopeRate;
    for (int m = 0; m < kModulationBands; ++m) {
        // Leaves out modulations whose lower edge completes fewer than two cycles in the window:
        // an edge of 1 Hz needs 2 seconds. The length of the result therefore depends on count,
        // and lists match entry by entry only for windows that pass the same bands.
        if (kModulationEdges[m] * seconds < 2.0) {
            continue;
        }
        char what[40];
        std::snprintf(what, sizeof what, "modulation %g-%g Hz", kModulationEdges[m],
                      kModulationEdges[m + 1]);
        pooled(what, [&](int b) {
            const double* y =
                bands.Modulations[static_cast<size_t>(b)][static_cast<size_t>(m)].data() + from;
            const double* x = bands.Envelopes[static_cast<size_t>(b)].data() + from;
            const double v = centralMoment(x, count, mean(x, count), 2) + 1e-30;
            // The share of the envelope's variance that falls in this modulation band, whatever
            // the envelope's scale.
            return centralMoment(y, count, mean(y, count), 2) / v;
        });
    }
    return out;
}

std::vector<TStatistic> LongTermSpectrum(const TSoundClip& clip) {
    std::vector<TStatistic> out;
    if (clip.Channels.empty()) {
        return out;
    }
    const size_t frames = clip.Channels[0].size();
    std::vector<float> mono(frames);
    for (const std::vector<float>& channel : clip.Channels) {
        for (size_t i = 0; i < frames; ++i) {
            mono[i] += channel[i] / static_cast<float>(clip.Channels.size());
        }
    }
    constexpr size_t kSize = 8192;
    std::vector<double> sum(kSize / 2);
    // Windows overlap by half, and a tail shorter than a window is dropped. The sum needs no
    // division by the number of windows, since only ratios are used. A clip under 8192 frames adds
    // nothing, and every band then reads -300 dB.
    for (size_t at = 0; at + kSize <= frames; at += kSize / 2) {
        const std::vector<double> p = PowerSpectrum(mono, at, kSize, kSize);
        for (size_t k = 0; k < p.size(); ++k) {
            sum[k] += p[k];
        }
    }
    constexpr int kBands = 16;
    const double hzPerBin = static_cast<double>(clip.Rate) / kSize;
    std::vector<double> level(kBands);
    double total = 1e-30;
    for (int b = 0; b < kBands; ++b) {
        // Sixteen bands of equal ratio, about 1.38 each, from 60 Hz to 10 kHz; the first ends near
        // 83 Hz.
        const double lo = 60.0 * std::pow(10000.0 / 60.0, double(b) / kBands);
        const double hi = 60.0 * std::pow(10000.0 / 60.0, double(b + 1) / kBands);
        // Starts at the first bin at or above lo and stops before hi, so no bin counts twice. At
        // 48000 Hz the first band takes bins 11 to 14 and the next starts at 15. The size check
        // leaves bands above the Nyquist frequency empty.
        for (size_t k = static_cast<size_t>(std::ceil(lo / hzPerBin));
             k < sum.size() && static_cast<double>(k) < hi / hzPerBin; ++k) {
            level[static_cast<size_t>(b)] += sum[k];
        }
        total += level[static_cast<size_t>(b)];
    }
    for (int b = 0; b < kBands; ++b) {
        const double lo = 60.0 * std::pow(10000.0 / 60.0, double(b) / kBands);
        const double hi = 60.0 * std::pow(10000.0 / 60.0, double(b + 1) / kBands);
        char what[48];
        std::snprintf(what, sizeof what, "spectrum %5.0f-%5.0f Hz, dB", lo, hi);
        // Relative to the power of all sixteen bands, so the clip's level cancels. A band with an
        // equal share, one sixteenth, reads about -12 dB.
        out.push_back({what, 10.0 * std::log10(level[static_cast<size_t>(b)] / total + 1e-30)});
    }
    return out;
}
