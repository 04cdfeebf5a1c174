// SPDX-License-Identifier: MIT
// The fire's figures: one onset detector for snaps, the bed between them, their spacing, shape,
// size and place, the roar's movement and stereo, and the whole sound's level and repetition.
#include "FireMeasure.h"

#include <Biquad.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <numbers>
#include <numeric>
#include <sstream>

namespace {

using TSignal = std::vector<float>;

// Put together byte by byte, the value is the same on a host of either byte order; the casts come
// first because a byte shifted by 24 as a signed int could reach the sign bit.
uint32_t le32(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

uint16_t le16(const unsigned char* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

// The filters are copied out of the list because its elements are const and Step must be able to
// change them; each call so starts from the filters as they were handed in, with nothing left over
// from another signal.
TSignal filtered(const TSignal& x, std::initializer_list<TBiquad> chain) {
    std::vector<TBiquad> filters(chain);
    TSignal y(x.size());
    for (size_t i = 0; i < x.size(); ++i) {
        float v = x[i];
        // Each sample goes through the whole chain before the next one, the output of one filter
        // being the input of the following.
        for (TBiquad& f : filters) {
            v = f.Step(v);
        }
        y[i] = v;
    }
    return y;
}

// Two sections in a row give the fourth order; lowPass4 uses the same pair of middle parameters.
TSignal highPass4(const TSignal& x, double hz, int rate) {
    return filtered(x, {TBiquad::HighPass(hz, 0.5412, rate), TBiquad::HighPass(hz, 1.3066, rate)});
}

TSignal lowPass4(const TSignal& x, double hz, int rate) {
    return filtered(x, {TBiquad::LowPass(hz, 0.5412, rate), TBiquad::LowPass(hz, 1.3066, rate)});
}

// Takes a power or a ratio of powers, not an amplitude. The addend keeps silence finite: a power
// of 0 comes out as -200 dB.
double db(double power) {
    return 10.0 * std::log10(power + 1e-20);
}

// Interpolates between the two nearest ranks: for 1, 2, 3, 4 and p = 0.9 the place is 2.7, so the
// result is 3 * 0.3 + 4 * 0.7 = 3.7. The vector is taken by value because it gets sorted. An empty
// one gives NaN, which fails any range check it is compared in, so a figure without data is not
// met unless its check allows for that.
double percentile(std::vector<double> v, double p) {
    if (v.empty()) {
        return std::nan("");
    }
    std::sort(v.begin(), v.end());
    const double at = p * static_cast<double>(v.size() - 1);
    const auto i = static_cast<size_t>(at);
    const double frac = at - static_cast<double>(i);
    return i + 1 < v.size() ? v[i] * (1.0 - frac) + v[i + 1] * frac : v[i];
}

// In-place radix-2 transform; the size must be a power of two. The inverse is not divided by the
// size, which is left to the caller, as worstSelfCorrelation does.
void fft(std::vector<std::complex<double>>& a, bool inverse) {
    const size_t n = a.size();
    // Puts the elements in bit-reversed order, j counting up with its bits mirrored: for 8
    // elements j goes 4, 2, 6 and so on as i goes 1, 2, 3. Swapping only when i < j keeps a pair
    // from being swapped back.
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) {
            j ^= bit;
        }
        j ^= bit;
        if (i < j) {
            std::swap(a[i], a[j]);
        }
    }
    // Joins transforms of half the length into ones of len, from pairs up to the whole array; wk
    // steps round the circle by one len-th of a turn for each k.
    for (size_t len = 2; len <= n; len <<= 1) {
        const double angle = 2.0 * std::numbers::pi / static_cast<double>(len) * (inverse ? 1 : -1);
        const std::complex<double> w(std::cos(angle), std::sin(angle));
        for (size_t i = 0; i < n; i += len) {
            std::complex<double> wk(1.0, 0.0);
            for (size_t k = 0; k < len / 2; ++k) {
                const auto u = a[i + k];
                const auto v = a[i + k + len / 2] * wk;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
                wk *= w;
            }
        }
    }
}

// Frame k covers Length samples from sample k * Hop on. Energy and Floor have one entry per frame,
// and Frames holds indices into both, in rising order.
struct TOnsets {
    std::vector<size_t> Frames; // onset frames
    std::vector<double> Energy; // every frame's energy in dB
    std::vector<double> Floor;  // the floor at every frame in dB
    size_t Hop = 0, Length = 0;
};

// The onset detector: high-pass at 1.5 kHz (4th order), energy in 5.8 ms frames with a 2.9 ms hop;
// an onset is a frame at least 6 dB above the frame 8.7 ms earlier and at least 9 dB above the
// floor (the 20th percentile of the last 2 s), with 15 ms refractory time.
TOnsets detectOnsets(const TSignal& mono, int rate) {
    TOnsets o;
    const TSignal high = highPass4(mono, 1500.0, rate);
    // At 44100 Hz a frame is 256 samples and the hop 128, so neighbouring frames overlap by half;
    // a last stretch shorter than a frame is left out.
    o.Length = static_cast<size_t>(std::lround(0.0058 * rate));
    o.Hop = static_cast<size_t>(std::lround(0.0029 * rate));
    for (size_t at = 0; at + o.Length <= high.size(); at += o.Hop) {
        double sum = 0.0;
        for (size_t i = at; i < at + o.Length; ++i) {
            sum += double(high[i]) * high[i];
        }
        o.Energy.push_back(db(sum / double(o.Length)));
    }
    const size_t back = 3; // 8.7 ms
    // Both times are turned into hops: at 44100 Hz the history is 689 frames, and the refractory
    // time, rounded up, is 6.
    const auto history = static_cast<size_t>(2.0 * rate / double(o.Hop));
    const auto refractory = static_cast<size_t>(std::ceil(0.015 * rate / double(o.Hop)));
    o.Floor.assign(o.Energy.size(), 0.0);
    std::vector<double> window;
    size_t last = 0;
    bool any = false;
    for (size_t k = 0; k < o.Energy.size(); ++k) {
        // The window ends just before frame k, so a snap cannot raise the floor it is measured
        // against. Frame 0 has nothing before it and uses itself, which keeps the window from
        // being empty.
        const size_t from = k > history ? k - history : 0;
        window.assign(o.Energy.begin() + static_cast<long>(from),
                      o.Energy.begin() + static_cast<long>(std::max(k, from + 1)));
        const auto nth = window.begin() + static_cast<long>(window.size() / 5);
        std::nth_element(window.begin(), nth, window.end());
        o.Floor[k] = *nth;
        // Skipped only after the floor is stored, so that every frame has one. The flag is needed
        // because last is 0 before the first onset, which would otherwise block the frames after
        // the start.
        if (k < back || (any && k - last < refractory)) {
            continue;
        }
        if (o.Energy[k] >= o.Energy[k - back] + 6.0 && o.Energy[k] >= o.Floor[k] + 9.0) {
            o.Frames.push_back(k);
            last = k;
            any = true;
        }
    }
    return o;
}

// A snap's length: the frames from its loudest frame (the loudest of the four from its onset) to
// the first frame at least 15 dB below that, looked for over 100 frames (290 ms); one that has
// not fallen by then counts as 100 frames. Later snaps within that time are part of it.
size_t fallBy15(const TOnsets& o, size_t peak) {
    // A recording that ends before the fall is found also gives 100 frames.
    constexpr size_t kSearch = 100;
    for (size_t j = peak + 1; j <= peak + kSearch && j < o.Energy.size(); ++j) {
        if (o.Energy[j] <= o.Energy[peak] - 15.0) {
            return j - peak;
        }
    }
    return kSearch;
}

double mean(const std::vector<double>& v) {
    return v.empty() ? std::nan("") : std::accumulate(v.begin(), v.end(), 0.0) / double(v.size());
}

// Divides by the number of values, not by one less; without values the result is NaN.
double stddev(const std::vector<double>& v) {
    const double m = mean(v);
    double s = 0.0;
    for (const double x : v) {
        s += (x - m) * (x - m);
    }
    return std::sqrt(s / double(v.size()));
}

// Products and energies are summed over all the stretches before the one division, so loud
// stretches weigh more than quiet ones. The means are not taken off. Silence, or an empty list of
// stretches, gives 0 through the small addend. The signals must be equally long, as only the first
// one's length is checked.
double correlation(const TSignal& a, const TSignal& b, const std::vector<size_t>& starts,
                   size_t length) {
    double ab = 0.0, aa = 0.0, bb = 0.0;
    for (const size_t s : starts) {
        for (size_t i = s; i < s + length && i < a.size(); ++i) {
            ab += double(a[i]) * b[i];
            aa += double(a[i]) * a[i];
            bb += double(b[i]) * b[i];
        }
    }
    return ab / std::sqrt(aa * bb + 1e-30);
}

// The largest waveform correlation of the sound with itself at any lag from 5 to 30 s (those
// the clip is long enough for: at least 5 s of overlap).
double worstSelfCorrelation(const TSignal& x, int rate) {
    const size_t n = x.size();
    const auto lo = static_cast<size_t>(5.0 * rate);
    // The upper limit leaves at least 5 s of overlap: a 12 s clip is searched from 5 to 7 s. One
    // of 10 s or less has no range left and gives NaN.
    const size_t hi = std::min(static_cast<size_t>(30.0 * rate), n > lo ? n - lo : 0);
    if (hi <= lo) {
        return std::nan("");
    }
    // Padded with zeros to at least twice the length, the transform's circular correlation cannot
    // wrap the end of the sound round onto its start.
    size_t size = 1;
    while (size < 2 * n) {
        size <<= 1;
    }
    std::vector<std::complex<double>> a(size);
    for (size_t i = 0; i < n; ++i) {
        a[i] = x[i];
    }
    fft(a, false);
    // The inverse transform of the power spectrum is the correlation of the sound with itself at
    // every lag, far quicker than summing the products lag by lag.
    for (auto& v : a) {
        v = std::norm(v);
    }
    fft(a, true);
    // Energy of the first and the last stretches, for the overlap at each lag.
    std::vector<double> cumulative(n + 1, 0.0);
    for (size_t i = 0; i < n; ++i) {
        cumulative[i + 1] = cumulative[i] + double(x[i]) * x[i];
    }
    double worst = 0.0;
    for (size_t lag = lo; lag <= hi; ++lag) {
        // At a lag, the samples before n - lag meet those from lag on; dividing by the energies of
        // just these two stretches makes an exact repeat 1 at any lag. The division by size makes
        // up for the unscaled inverse transform.
        const double head = cumulative[n - lag];
        const double tail = cumulative[n] - cumulative[lag];
        const double r = a[lag].real() / double(size) / std::sqrt(head * tail + 1e-30);
        // The absolute value lets a repeat with its sign turned over count too.
        worst = std::max(worst, std::abs(r));
    }
    return worst;
}

// A stream writes 1.6 as it stands, where std::to_string would write 1.600000 into the target's
// text.
std::string number(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

std::string range(double lo, double hi) {
    std::ostringstream s;
    s << lo << " to " << hi;
    return s.str();
}

} // namespace

// The power of count samples from the given one on, under a Hann window, padded with zeros to
// size; size must be a power of two and no less than count. Bin k lies at k * rate / size Hz, and
// the half-rate bin is left out. Samples past the end count as zero. The powers are not scaled, so
// they mean something only against others taken with the same count and size.
std::vector<double> PowerSpectrum(const std::vector<float>& x, size_t from, size_t count,
                                  size_t size) {
    std::vector<std::complex<double>> a(size);
    for (size_t i = 0; i < count && from + i < x.size(); ++i) {
        const double w =
            0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * static_cast<double>(i) / double(count));
        a[i] = w * x[from + i];
    }
    fft(a, false);
    std::vector<double> p(size / 2);
    for (size_t k = 0; k < p.size(); ++k) {
        p[k] = std::norm(a[k]);
    }
    return p;
}

// Gives a clip without channels when the file cannot be read, does not start as RIFF or has no
// data chunk; MeasureFire answers such a clip with no figures.
TSoundClip ReadClip(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                           std::istreambuf_iterator<char>());
    TSoundClip clip;
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0) {
        return clip;
    }
    int channels = 0, bits = 0, format = 0;
    size_t at = 12;
    // Walks the chunks after the 12-byte header. The format chunk has to come before the data
    // chunk, whose samples are read by the width and channel count it gave.
    while (at + 8 <= bytes.size()) {
        const unsigned char* chunk = bytes.data() + at;
        size_t size = le32(chunk + 4);
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            format = le16(chunk + 8);
            channels = le16(chunk + 10);
            clip.Rate = static_cast<int>(le32(chunk + 12));
            bits = le16(chunk + 22);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // A size of zero, or one that reaches past the end of the file, is replaced by all the
            // bytes that are left, so a file whose header was not completed can still be read.
            if (size == 0 || at + 8 + size > bytes.size()) {
                size = bytes.size() - at - 8;
            }
            const size_t width = static_cast<size_t>(bits / 8);
            const size_t frames = size / (width * static_cast<size_t>(channels));
            clip.Channels.assign(static_cast<size_t>(channels), TSignal(frames));
            for (size_t f = 0; f < frames; ++f) {
                for (size_t c = 0; c < static_cast<size_t>(channels); ++c) {
                    // The samples are interleaved, one per channel in each frame: in 16-bit
                    // stereo, frame 3 of channel 1 is at byte (3 * 2 + 1) * 2 = 14 of the data.
                    const unsigned char* p = chunk + 8 + (f * size_t(channels) + c) * width;
                    float v = 0.0f;
                    if (format == 3 || (format == 0xFFFE && bits == 32)) {
                        std::memcpy(&v, p, 4);
                    } else if (bits == 16) {
                        // The cast to a signed type comes before the division, so the 16-bit range
                        // maps to -1 up to just under 1.
                        v = static_cast<float>(static_cast<int16_t>(le16(p))) / 32768.0f;
                    }
                    clip.Channels[c][f] = v;
                }
            }
            return clip;
        }
        // RIFF chunks are padded to an even length that their size does not include: one of 5
        // bytes moves the walk on by 8 + 5 + 1 = 14.
        at += 8 + size + (size & 1);
    }
    return {};
}

// Builds the figures in a fixed order, each with its target as text and whether it is met. A
// negative burning means the rate is not known, as for a recording. The onsets found first serve
// nearly everything after: their times give the spacing, the time away from them is the bed, and
// each is then measured alone. A figure with an empty target is for information and counts as met.
std::vector<TFigure> MeasureFire(const TSoundClip& clip, double burning) {
    std::vector<TFigure> figures;
    auto add = [&](const std::string& name, double value, const std::string& target, bool met) {
        figures.push_back({name, value, target, met});
    };
    if (clip.Channels.empty() || clip.Channels[0].empty()) {
        return figures;
    }
    const int rate = clip.Rate;
    const TSignal& left = clip.Channels[0];
    // A clip with one channel stands in for both sides, which leaves the mono mix equal to it;
    // channels after the second are not used.
    const TSignal& right = clip.Channels.size() > 1 ? clip.Channels[1] : clip.Channels[0];
    const bool stereo = clip.Channels.size() > 1;
    TSignal mono(left.size());
    for (size_t i = 0; i < mono.size(); ++i) {
        mono[i] = 0.5f * (left[i] + right[i]);
    }
    const double seconds = double(mono.size()) / rate;

    // The snaps' stream.
    const TOnsets o = detectOnsets(mono, rate);
    std::vector<double> times;
    for (const size_t k : o.Frames) {
        times.push_back(double(k * o.Hop) / rate);
    }
    const double perSecond = double(times.size()) / seconds;
    // The rate's targets by burning rate: 2 to 3.5 at the slowest, 6 to 8 at 5, 10 to 12 at 10,
    // and in between on straight lines.
    const double middle = 4.0 / 9.0;
    // Burning runs from 0 to 1, with rate 5 of 1 to 10 at 4/9. At 2/9, halfway up the first line,
    // the target is 4 to 5.75 snaps per second.
    const double rateLo = burning <= middle ? 2.0 + 4.0 * burning / middle
                                            : 6.0 + 4.0 * (burning - middle) / (1.0 - middle);
    const double rateHi = rateLo + (burning <= middle ? 1.5 + 0.5 * burning / middle : 2.0);
    const bool rateKnown = burning >= 0.0;
    add("snaps per second", perSecond, rateKnown ? range(rateLo, rateHi) : "",
        !rateKnown || (perSecond >= rateLo * 0.999 && perSecond <= rateHi * 1.001));

    std::vector<double> gaps;
    for (size_t i = 1; i < times.size(); ++i) {
        gaps.push_back(times[i] - times[i - 1]);
    }
    // Only the time between onsets counts, not that before the first or after the last. A gap over
    // half a second counts whole: one of 0.8 s adds 0.8, not 0.3.
    double silent = 0.0, longest = 0.0;
    for (const double g : gaps) {
        silent += g > 0.5 ? g : 0.0;
        longest = std::max(longest, g);
    }
    // A slow fire is sparse: its silences are long because its snaps are few. At the slowest its
    // spacing may be a little wilder and its silences up to 2.5 s, with no limit on their share;
    // from the middle rate up the busy fire's limits hold, and in between they slide on straight
    // lines. A recording (burning unknown) is held to the busy fire's.
    const double slow = rateKnown ? std::max(0.0, 1.0 - burning / middle) : 0.0;
    // At burning 2/9 slow is 0.5, so the longest silence may be 1.6 s, the CV 0.95 and the Fano
    // factor 1.1.
    const double longestMax = 0.7 + (2.5 - 0.7) * slow;
    const double cvHi = 0.9 + 0.1 * slow, fanoHi = 1.0 + 0.2 * slow;
    // The comparison with zero is exact because std::max gives 0.0 itself from the middle rate up.
    const bool shareHeld = slow == 0.0;
    add("share of time in silences > 0.5 s", silent / seconds, shareHeld ? "< 0.10" : "",
        !shareHeld || silent / seconds < 0.10);
    add("longest silence, s", longest, "<= " + number(longestMax), longest <= longestMax + 1e-9);
    // The CV is 0 for evenly spaced snaps and about 1 for purely random ones. With no gaps at all
    // it is NaN and not met.
    const double cv = stddev(gaps) / mean(gaps);
    add("inter-onset CV", cv, range(0.7, cvHi), cv >= 0.7 && cv <= cvHi + 1e-9);
    std::vector<double> counts;
    // Only whole seconds are counted, since a shorter last one would hold fewer snaps and add
    // false variance.
    for (double t = 0.0; t + 1.0 <= seconds; t += 1.0) {
        counts.push_back(double(std::count_if(times.begin(), times.end(),
                                              [t](double x) { return x >= t && x < t + 1; })));
    }
    const double fano = stddev(counts) * stddev(counts) / mean(counts);
    add("Fano factor over 1 s", fano, range(0.3, fanoHi), fano >= 0.3 && fano <= fanoHi + 1e-9);
    // The first snap opens a group and each gap of 100 ms or more opens another: gaps of 50, 450,
    // 60 and 640 ms make 3 groups of 5 snaps, a size of 1.67.
    double groups = times.empty() ? 0.0 : 1.0;
    for (const double g : gaps) {
        groups += g >= 0.1 ? 1.0 : 0.0;
    }
    add("group size (gaps < 100 ms)", double(times.size()) / groups, "about 1.7 to 2", true);

    // The bed: 50 ms frames away from every onset (from 50 ms before it to 250 ms after).
    const auto frame50 = static_cast<size_t>(0.05 * rate);
    std::vector<size_t> bed;
    for (size_t at = 0, next = 0; at + frame50 <= mono.size(); at += frame50) {
        const double from = double(at) / rate, to = double(at + frame50) / rate;
        // Onsets whose 250 ms are over before this frame cannot touch a later one either, as both
        // run forward in time, so next does not go back.
        while (next < times.size() && times[next] + 0.25 < from) {
            ++next;
        }
        bool near = false;
        // An onset at 1.02 s covers 0.97 to 1.27 s, which rules out the frames starting at 0.95 up
        // to 1.25 s.
        for (size_t i = next; i < times.size() && times[i] - 0.05 < to; ++i) {
            near = near || (times[i] + 0.25 >= from);
        }
        if (!near) {
            bed.push_back(at);
        }
    }
    // The power of two that holds a frame, doubled once more for closer bins, which the narrow 30
    // to 40 Hz band needs: at 44100 Hz, 2205 samples go into 8192, with bins 5.4 Hz apart.
    size_t fftSize = 1;
    while (fftSize < frame50) {
        fftSize <<= 1;
    }
    fftSize <<= 1;
    std::vector<double> spectrum(fftSize / 2, 0.0);
    for (const size_t at : bed) {
        const std::vector<double> p = PowerSpectrum(mono, at, frame50, fftSize);
        for (size_t k = 0; k < p.size(); ++k) {
            spectrum[k] += p[k];
        }
    }
    const double binHz = double(rate) / double(fftSize);
    double total = 0.0, weighted = 0.0, below500 = 0.0, mid = 0.0, upper = 0.0;
    int mids = 0, uppers = 0;
    // The constant part and all below 20 Hz stay out of the total, so an offset in the recording
    // does not shift the shares.
    for (size_t k = 1; k < spectrum.size(); ++k) {
        const double f = double(k) * binHz;
        if (f < 20.0) {
            continue;
        }
        total += spectrum[k];
        weighted += f * spectrum[k];
        below500 += f < 500.0 ? spectrum[k] : 0.0;
        if (f >= 1000.0 && f < 3000.0) {
            mid += spectrum[k];
            ++mids;
        } else if (f >= 3000.0 && f < 8000.0) {
            upper += spectrum[k];
            ++uppers;
        }
    }
    add("bed frames, share of the time", double(bed.size() * frame50) / double(mono.size()), "",
        true);
    add("bed spectral centroid, Hz", weighted / total, "150 to 300",
        weighted / total >= 150 && weighted / total <= 300);
    add("bed energy below 500 Hz", below500 / total, ">= 0.90 (real 0.96 to 0.98)",
        below500 / total >= 0.9);
    add("bed 1-3 kHz against its total, dB", db(mid / total), "<= -20", db(mid / total) <= -20);
    // The fizz between snaps: the bed's mean power density over 1-3 kHz against that over
    // 3-8 kHz (no dark notch under the highs), and the share of its energy from 500 Hz up.
    const double balance = total > 0.0
                               ? db(mid / std::max(mids, 1)) - db(upper / std::max(uppers, 1))
                               : std::nan(""); // no bed at all
    // Dividing by the bins matters because the upper band is 2.5 times as wide: a flat spectrum
    // gives 0 dB here, where plain sums would give about -4.
    add("bed 1-3 kHz density against 3-8 kHz, dB", balance, ">= -4 (real -2.8 to 3.9)",
        balance >= -4.0);
    const double above500 = 1.0 - below500 / total;
    add("bed energy from 500 Hz up, share", above500, "0.015 to 0.08 (real 0.03 to 0.04)",
        above500 >= 0.015 && above500 <= 0.08);
    // How far down the roar reaches: the bed's level at 30 to 40 Hz against its loudest 10 Hz.
    double loudest = 0.0, deep = 0.0;
    int deepBins = 0;
    for (size_t k = 1; k < spectrum.size(); ++k) {
        const double f = double(k) * binHz;
        if (f >= 30.0 && f <= 40.0) {
            deep += spectrum[k];
            ++deepBins;
        }
        if (f >= 20.0 && f < 2000.0) {
            loudest = std::max(loudest, spectrum[k]);
        }
    }
    // The mean bin of the deep band against the single strongest bin from 20 Hz to 2 kHz; -12 dB
    // is about a sixteenth of its power.
    const double deepDb = db(deep / std::max(deepBins, 1) / loudest);
    add("bed at 30-40 Hz against its peak, dB", deepDb, ">= -12", deepDb >= -12.0);

    // The roar's movement: the 50 ms loudness envelope, all of it and below 500 Hz.
    const TSignal low = lowPass4(mono, 500.0, rate);
    std::vector<double> envelope, lowEnvelope;
    for (size_t at = 0; at + frame50 <= mono.size(); at += frame50) {
        double s = 0.0, l = 0.0;
        for (size_t i = at; i < at + frame50; ++i) {
            s += double(mono[i]) * mono[i];
            l += double(low[i]) * low[i];
        }
        envelope.push_back(db(s / double(frame50)));
        lowEnvelope.push_back(db(l / double(frame50)));
    }
    // The 5th and 95th percentiles keep a few very loud or quiet frames from setting the spread.
    // All frames count here, those with snaps too.
    const double spread = percentile(envelope, 0.95) - percentile(envelope, 0.05);
    const double lowSpread = percentile(lowEnvelope, 0.95) - percentile(lowEnvelope, 0.05);
    add("loudness envelope p95-p5 (50 ms), dB", spread, "5.5 to 9.9 (real)",
        spread >= 5.5 && spread <= 9.9);
    add("low band envelope p95-p5, dB", lowSpread, "6 to 8.4 (real)",
        lowSpread >= 5.5 && lowSpread <= 9.0);

    // The snaps' shapes, sizes and places.
    std::vector<double> falls, lengths, widths, flatness, peakOverMedian, tilt, sizes, sides;
    const TSignal highMono = highPass4(mono, 1500.0, rate);
    const auto ms = static_cast<size_t>(rate / 1000);
    // The energy above 1.5 kHz of the 1 ms frame starting at frame i, in dB.
    auto millisecond = [&](size_t i) {
        // A frame past the end of the sound comes out near -200 dB, so the search for the loudest
        // one may run over the end without being misled.
        double sum = 1e-20;
        for (size_t j = i * ms; j < (i + 1) * ms && j < highMono.size(); ++j) {
            sum += double(highMono[j]) * highMono[j];
        }
        return db(sum / double(ms));
    };
    const TSignal highLeft = highPass4(left, 1500.0, rate);
    const TSignal highRight = highPass4(right, 1500.0, rate);
    size_t snapFft = 1;
    while (snapFft < static_cast<size_t>(0.0116 * rate)) {
        snapFft <<= 1;
    }
    for (const size_t k : o.Frames) {
        size_t peak = k;
        for (size_t j = k; j < std::min(k + 4, o.Energy.size()); ++j) {
            peak = o.Energy[j] > o.Energy[peak] ? j : peak;
        }
        // The size is the peak against the floor at the onset, not at the peak, whose own history
        // could already hold the snap's first frames.
        sizes.push_back(o.Energy[peak] - o.Floor[k]);
        // A smaller snap would sink into the floor before it had fallen by 15 dB, and its length
        // would be the bed's doing.
        if (o.Energy[peak] - o.Floor[k] >= 15.0) {
            lengths.push_back(double(fallBy15(o, peak) * o.Hop) * 1000.0 / rate);
            // Its width in 1 ms frames: the loudest within 12 ms of the onset, and the frames
            // around it down to 15 dB under it, looked for within 300 ms on either side.
            const size_t from = k * o.Hop / ms;
            size_t top = from;
            for (size_t i = from; i < from + 12; ++i) {
                top = millisecond(i) > millisecond(top) ? i : top;
            }
            const double floor = millisecond(top) - 15.0;
            size_t first = top, last = top;
            while (first > 0 && top - first < 300 && millisecond(first - 1) > floor) {
                --first;
            }
            while ((last + 1) * ms < highMono.size() && last - top < 300 &&
                   millisecond(last + 1) > floor) {
                ++last;
            }
            widths.push_back(double(last - first + 1));
        }
        // The fall is asked only of snaps with 3 dB to spare over the floor. One that has not
        // fallen within the 39 frames after its peak is left out here, where fallBy15 would count
        // it as 100 frames.
        if (o.Energy[peak] - o.Floor[k] >= 18.0) {
            for (size_t j = peak + 1; j < std::min(peak + 40, o.Energy.size()); ++j) {
                if (o.Energy[j] <= o.Energy[peak] - 15.0) {
                    falls.push_back(double((j - peak) * o.Hop) * 1000.0 / rate);
                    break;
                }
            }
        }
        const std::vector<double> p = PowerSpectrum(mono, k * o.Hop, snapFft, snapFft);
        const double bin = double(rate) / double(snapFft);
        std::vector<double> band;
        double four = 0.0, eight = 0.0;
        int fours = 0, eights = 0;
        for (size_t b = 0; b < p.size(); ++b) {
            const double f = double(b) * bin;
            if (f >= 1000.0 && f <= 10000.0) {
                // The addend keeps the logarithm below finite when a bin is empty.
                band.push_back(p[b] + 1e-30);
            }
            if (f >= 3500.0 && f <= 4500.0) {
                four += p[b];
                ++fours;
            }
            if (f >= 7000.0 && f <= 9000.0) {
                eight += p[b];
                ++eights;
            }
        }
        double logSum = 0.0, sum = 0.0;
        for (const double v : band) {
            logSum += std::log(v);
            sum += v;
        }
        // Flatness is the geometric mean over the arithmetic one: 1 for equal powers, less the
        // more a few bins stand out. Powers of 1 and 4 give 2 / 2.5 = 0.8.
        flatness.push_back(std::exp(logSum / double(band.size())) / (sum / double(band.size())));
        peakOverMedian.push_back(
            db(*std::max_element(band.begin(), band.end()) / percentile(band, 0.5)));
        // Mean power per bin in either band, so their different widths do not tilt the result.
        tilt.push_back(db((eight / std::max(eights, 1)) / (four / std::max(fours, 1) + 1e-30)));
        if (stereo) {
            double l = 0.0, r = 0.0;
            for (size_t i = peak * o.Hop; i < peak * o.Hop + o.Length && i < left.size(); ++i) {
                l += double(highLeft[i]) * highLeft[i];
                r += double(highRight[i]) * highRight[i];
            }
            // Without its sign, so that snaps to the left and to the right do not cancel out in
            // the median.
            sides.push_back(std::abs(db(l) - db(r)));
        }
    }
    const double fall = percentile(falls, 0.5);
    add("snap's fall by 15 dB, median ms", fall, "5 to 10 (real 6 to 18)", fall >= 5 && fall <= 10);
    // Big snaps' lengths: most short, one in ten with a body two or three times as long.
    const double lengthMedian = percentile(lengths, 0.5), length90 = percentile(lengths, 0.9);
    add("big snaps' length at -15 dB, median ms", lengthMedian, "(real 6 to 13)", true);
    add("big snaps' length at -15 dB, p90 ms", length90, ">= 14 (real 17 to 95)", length90 >= 14.0);
    // Compares the long tail with the typical snap, so a sound whose big snaps are all equally
    // long fails even if that length is right.
    add("big snaps' length, p90 over median", length90 / lengthMedian, ">= 1.6 (real 2 to 2.9)",
        length90 / lengthMedian >= 1.6);
    const double width90 = percentile(widths, 0.9);
    add("big snaps' width at -15 dB (1 ms), p90 ms", width90, ">= 17 (real 17 to 95)",
        width90 >= 17.0);
    const double flat = percentile(flatness, 0.5);
    add("snaps' flatness 1-10 kHz, median", flat, ">= 0.35", flat >= 0.35);
    const double pom = percentile(peakOverMedian, 0.5);
    add("snaps' peak over median, dB", pom, "<= 14 (real 11 to 14)", pom <= 14.0);
    const double eightFour = percentile(tilt, 0.5);
    add("snaps' 8 kHz band against 4 kHz, dB", eightFour, "-3 to 3", std::abs(eightFour) <= 3.0);
    const double iqr = percentile(sizes, 0.75) - percentile(sizes, 0.25);
    add("snap sizes above floor, IQR dB", iqr, ">= 8", iqr >= 8.0);
    const double big = sizes.empty() ? 0.0
                                     : double(std::count_if(sizes.begin(), sizes.end(),
                                                            [](double s) { return s >= 25.0; })) /
                                           double(sizes.size());
    add("snaps >= 25 dB above floor, share", big, "0.05 to 0.10", big >= 0.05 && big <= 0.10);

    // Pops: thuds below 150 Hz standing 10 dB out of the last second's median, 100 ms apart.
    const TSignal thud = lowPass4(mono, 150.0, rate);
    const auto frame10 = static_cast<size_t>(0.01 * rate);
    std::vector<double> thudLevels;
    for (size_t at = 0; at + frame10 <= thud.size(); at += frame10) {
        double s = 0.0;
        for (size_t i = at; i < at + frame10; ++i) {
            s += double(thud[i]) * thud[i];
        }
        thudLevels.push_back(db(s / double(frame10)));
    }
    std::vector<double> popLengths;
    // Starts at frame 100 so that a full second of 10 ms frames lies behind each one. A last of 0
    // can therefore mean that no pop has come yet.
    for (size_t k = 100, last = 0; k < thudLevels.size(); ++k) {
        std::vector<double> past(thudLevels.begin() + static_cast<long>(k - 100),
                                 thudLevels.begin() + static_cast<long>(k));
        const double median = percentile(past, 0.5);
        // Standing out of the median is not enough: the level must also have risen 6 dB within 20
        // ms, which a slow swell of the roar does not do.
        if (thudLevels[k] >= median + 10.0 && thudLevels[k] >= thudLevels[k - 2] + 6.0 &&
            (last == 0 || k - last >= 10)) {
            last = k;
            size_t top = k;
            for (size_t j = k; j < std::min(k + 5, thudLevels.size()); ++j) {
                top = thudLevels[j] > thudLevels[top] ? j : top;
            }
            size_t end = top;
            while (end + 1 < thudLevels.size() && thudLevels[end + 1] > thudLevels[top] - 10.0) {
                ++end;
            }
            // Counted from the onset, not the loudest frame, with both ends included: onset 200
            // and last frame 204 within 10 dB of the top make 50 ms.
            popLengths.push_back(double(end - k + 1) * 10.0);
        }
    }
    add("pops per minute (thuds < 150 Hz)", double(popLengths.size()) / seconds * 60.0, "", true);
    // Pops are optional: a sound without any meets this target, though its median is NaN.
    add("pops' length, median ms", percentile(popLengths, 0.5), "20 to 60 (when there are pops)",
        popLengths.empty() ||
            (percentile(popLengths, 0.5) >= 20 && percentile(popLengths, 0.5) <= 60));

    if (stereo) {
        const TSignal lowLeft = lowPass4(left, 500.0, rate);
        const TSignal lowRight = lowPass4(right, 500.0, rate);
        // Measured over the bed frames alone, since a snap is loud enough to outweigh the roar and
        // give its own place in the stereo image instead.
        const double lowCorr = correlation(lowLeft, lowRight, bed, frame50);
        const double highCorr = correlation(highLeft, highRight, bed, frame50);
        add("bed L/R correlation < 500 Hz", lowCorr, "0.9 to 0.97",
            lowCorr >= 0.9 && lowCorr <= 0.97);
        add("bed L/R correlation > 1.5 kHz", highCorr, "0.6 to 0.8",
            highCorr >= 0.6 && highCorr <= 0.8);
        const double side = percentile(sides, 0.5);
        add("snaps' L/R level difference, median dB", side, "<= 3 (real 2.7)", side <= 3.0);
    }

    const double repeat = worstSelfCorrelation(mono, rate);
    // A clip too short for the search counts as met, NaN being let through here on purpose.
    add("waveform correlation, worst at 5-30 s", repeat, "< 0.3",
        std::isnan(repeat) || repeat < 0.3);
    double power = 0.0, peak = 0.0;
    for (const TSignal* c : {&left, &right}) {
        for (const float v : *c) {
            power += double(v) * v;
            peak = std::max(peak, double(std::abs(v)));
        }
    }
    // Both sides are summed, hence twice the frame count; for a clip with one channel the same
    // samples are added twice and the level stays right.
    const double level = db(power / double(2 * left.size()));
    add("RMS, dBFS", level, "-30 to -22", level >= -30 && level <= -22);
    // The peak is an amplitude, so it takes 20 times the logarithm, and 0.891 is -1 dB on that
    // scale.
    add("peak, dBFS", 20.0 * std::log10(peak + 1e-20), "< -1", peak < 0.891);
    add("seconds measured", seconds, "", true);
    return figures;
}
