// The crackle's layers (the bed, crackles, pops and hisses) mixed into one seamless loop.
#include "CrackleSynth.h"

#include "LoopFilter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;
// About 9.995 s (220399 / 22050), the bound below which eventTimes places its events.
constexpr double kLoopSeconds = static_cast<double>(CrackleSynth::kFrames) / CrackleSynth::kRate;
// Measured before render scales the whole mix by its peak, so it fixes the bed's level relative to
// the events, not its level in the output.
constexpr double kBedRms = 0.02; // about -34 dBFS

int frames(double seconds) {
    return static_cast<int>(std::lround(seconds * CrackleSynth::kRate));
}

} // namespace

std::vector<int16_t> CrackleSynth::render(double peakDb) {
    // The bed goes first because addBed assigns both channels and then scales them, while the
    // other layers add on top. All layers draw from one generator, so reordering them changes the
    // loop a seed gives.
    addBed();
    addCrackleBursts();
    addLoneCrackles();
    addPops();
    addHisses();

    // Take away any offset the events leave, without a seam.
    for (auto* channel : {&m_left, &m_right}) {
        LoopFilter::highPass(30.0, 0.7, kRate).runLooped(*channel);
    }

    // Every frame of a loop is as good a start as any other; start at an unremarkable one.
    const int start = typicalFrame();
    // Both channels turn by the same number of frames, or the delays between them would shift.
    std::rotate(m_left.begin(), m_left.begin() + start, m_left.end());
    std::rotate(m_right.begin(), m_right.begin() + start, m_right.end());

    double peak = 0.0;
    for (int i = 0; i < kFrames; ++i) {
        peak = std::max({peak, std::abs(m_left[i]), std::abs(m_right[i])});
    }
    // One scale serves both channels, which keeps the stereo balance. With peakDb at -6 the
    // loudest sample becomes about 16422; above 0 it would no longer fit 16 bits.
    const double scale = std::pow(10.0, peakDb / 20.0) * 32767.0 / peak;
    std::vector<int16_t> out(2 * static_cast<size_t>(kFrames));
    for (int i = 0; i < kFrames; ++i) {
        out[2 * i] = static_cast<int16_t>(std::lround(m_left[i] * scale));
        out[2 * i + 1] = static_cast<int16_t>(std::lround(m_right[i] * scale));
    }
    return out;
}

int CrackleSynth::typicalFrame() const {
    // The level of the 50 ms around each candidate, against the median of all of them, in dB.
    const int window = frames(0.05);
    auto levels = [&](const std::vector<double>& channel) {
        std::vector<double> out;
        for (int centre = 0; centre < kFrames; centre += window) {
            double sum = 0.0;
            for (int i = centre - window / 2; i < centre + window / 2; ++i) {
                // The first window starts before frame 0; adding kFrames keeps the index from
                // going negative, and the remainder wraps it at either end.
                const double x = channel[static_cast<size_t>((i + kFrames) % kFrames)];
                sum += x * x;
            }
            out.push_back(10.0 * std::log10(sum / window));
        }
        return out;
    };
    auto deviations = [](std::vector<double> level) {
        std::vector<double> sorted = level;
        // The median is found in a copy because nth_element reorders its input, and each level
        // must stay at its candidate's index.
        std::nth_element(sorted.begin(), sorted.begin() + static_cast<long>(sorted.size() / 2),
                         sorted.end());
        for (double& x : level) {
            x = std::abs(x - sorted[sorted.size() / 2]);
        }
        return level;
    };
    const std::vector<double> left = deviations(levels(m_left));
    const std::vector<double> right = deviations(levels(m_right));
    size_t best = 0;
    for (size_t k = 1; k < left.size(); ++k) {
        // The two deviations are added, so a candidate that is ordinary in one channel but loud or
        // faint in the other loses. On a tie the earliest wins.
        if (left[k] + right[k] < left[best] + right[best]) {
            best = k;
        }
    }
    return static_cast<int>(best) * window;
}

void CrackleSynth::addBed() {
    std::vector<double> common(kFrames);
    for (double& x : common) {
        x = m_random.gauss();
    }
    // Slow swells whose periods divide the loop, so that the breathing is periodic too.
    constexpr int kCycles[] = {1, 2, 3, 5, 8, 13, 21};
    constexpr double kDepth[] = {0.30, 0.22, 0.18, 0.12, 0.10, 0.07, 0.05};
    for (auto* channel : {&m_left, &m_right}) {
        std::vector<double> low(kFrames);
        for (int i = 0; i < kFrames; ++i) {
            // Equal parts of shared and private noise give the channels a correlation of about
            // 0.5: wide, yet still one sound.
            low[i] = 0.7 * common[i] + 0.7 * m_random.gauss();
        }
        // Copied before the low-pass runs, since the band around 1400 Hz would otherwise be mostly
        // gone.
        std::vector<double> air = low;
        // Run twice for a steeper fall above 260 Hz.
        LoopFilter::lowPass(260.0, 0.6, kRate).runLooped(low);
        LoopFilter::lowPass(260.0, 0.6, kRate).runLooped(low);
        LoopFilter::bandPass(1400.0, 0.7, kRate).runLooped(air);

        double phase[std::size(kCycles)];
        for (double& p : phase) {
            p = m_random.uniform(0.0, 2.0 * kPi);
        }
        for (int i = 0; i < kFrames; ++i) {
            const double t = static_cast<double>(i) / kFrames;
            double breath = 1.0;
            for (size_t k = 0; k < std::size(kCycles); ++k) {
                breath += kDepth[k] * std::sin(2.0 * kPi * kCycles[k] * t + phase[k]);
            }
            // The depths add up to 1.04, so if all swells dipped together the factor would reach
            // -0.04; the floor keeps the bed audible and its sign unchanged.
            breath = std::max(breath, 0.3);
            (*channel)[i] = breath * (low[i] + 0.12 * air[i]);
        }
    }
    // Levels here are in full scale units; the bed sits low under everything else.
    double power = 0.0;
    for (int i = 0; i < kFrames; ++i) {
        power += m_left[i] * m_left[i] + m_right[i] * m_right[i];
    }
    // A single gain from the power of both channels together, so any difference in level between
    // them stays.
    const double gain = kBedRms / std::sqrt(power / (2.0 * kFrames));
    for (int i = 0; i < kFrames; ++i) {
        m_left[i] *= gain;
        m_right[i] *= gain;
    }
}

void CrackleSynth::addCrackleBursts() {
    for (const double start : eventTimes(2.2, 0.05)) {
        const Place centre = randomPlace(m_random.uniform(0.1, 0.9), 0.0);
        // Undoes randomPlace's cosine and sine to get the pan position back, so that each snap of
        // the burst can scatter up to 0.12 around it.
        const double pan = std::atan2(centre.right, centre.left) / (kPi / 2.0);
        // The product of two draws favours short bursts: 0.5 and 0.5 give 1 + 2 = 3 snaps, and the
        // most is 8.
        const int count = 1 + static_cast<int>(m_random.uniform() * m_random.uniform() * 8.0);
        double at = start;
        double size = m_random.logUniform(0.04, 0.35);
        for (int k = 0; k < count; ++k) {
            addSnap(at, size, m_random.logUniform(0.15, 1.0), randomPlace(pan, 0.12));
            at += m_random.logUniform(0.004, 0.09);
            // Snaps mostly dwindle along the burst, but a factor above 1 lets one outdo the snap
            // before it.
            size *= m_random.uniform(0.35, 1.1);
        }
    }
}

void CrackleSynth::addLoneCrackles() {
    for (const double at : eventTimes(7.0, 0.0)) {
        addSnap(at, m_random.logUniform(0.01, 0.08), m_random.logUniform(0.1, 0.6),
                randomPlace(m_random.uniform(), 0.0));
    }
}

void CrackleSynth::addPops() {
    for (const double at : eventTimes(0.8, 0.4)) {
        const Place place = randomPlace(m_random.uniform(0.15, 0.85), 0.0);
        const double size = m_random.logUniform(0.2, 0.9);
        addSnap(at, size, m_random.logUniform(0.8, 2.5), place);

        // The body of the pop: a short low thump whose pitch falls as it dies away.
        const double hz = m_random.uniform(110.0, 320.0);
        const double decay = m_random.uniform(0.006, 0.018);
        // Six decay times long, where the envelope is down to about 0.25%, so the cut is not
        // heard. A decay of 0.01 s gives 1323 frames.
        std::vector<double> thump(static_cast<size_t>(frames(6.0 * decay)));
        double phase = 0.0;
        for (size_t i = 0; i < thump.size(); ++i) {
            const double t = static_cast<double>(i) / kRate;
            // The phase is summed frame by frame because the pitch moves, from hz down to 0.7 hz
            // at the end (200 to 140 Hz).
            phase += 2.0 * kPi * hz * (1.0 - 0.3 * t / (6.0 * decay)) / kRate;
            thump[i] = size * 0.35 * std::sin(phase) * std::exp(-t / decay);
        }
        addLooped(at, thump, place);

        // Splinters thrown off by it.
        const int debris = static_cast<int>(m_random.uniform(1.0, 7.0));
        for (int k = 0; k < debris; ++k) {
            addSnap(at + m_random.logUniform(0.02, 0.45), size * m_random.logUniform(0.03, 0.25),
                    m_random.logUniform(0.1, 0.8), randomPlace(m_random.uniform(), 0.0));
        }
        if (m_random.uniform() < 0.35) {
            addHiss(at + 0.01, m_random.uniform(0.12, 0.35), size * 0.25, place);
        }
    }
}

void CrackleSynth::addHisses() {
    for (const double at : eventTimes(0.22, 1.0)) {
        addHiss(at, m_random.uniform(0.3, 1.4), m_random.logUniform(0.04, 0.14),
                randomPlace(m_random.uniform(0.1, 0.9), 0.0));
    }
}

void CrackleSynth::addSnap(double at, double size, double decayMs, const Place& place) {
    const double decay = decayMs * 0.001 * kRate;
    const double ringHz = m_random.uniform(1200.0, 4800.0);
    const double ringDecay = m_random.uniform(0.4, 1.8) * 0.001 * kRate;
    const double ring = m_random.uniform(0.2, 0.6);
    // Seven times the slower of the two decays, which leaves both parts below 0.1% at the cut.
    const auto length = static_cast<size_t>(std::ceil(7.0 * std::max(decay, ringDecay)));
    std::vector<double> snap(length);
    double previous = 0.0;
    for (size_t i = 0; i < length; ++i) {
        const double n = static_cast<double>(i);
        const double noise = m_random.gauss();
        // The difference sharpens the burst into a dry tick rather than a thud.
        const double tick = (noise - 0.5 * previous) * std::exp(-n / decay);
        previous = noise;
        const double tone = std::sin(2.0 * kPi * ringHz * n / kRate) * std::exp(-n / ringDecay);
        snap[i] = (1.0 - ring) * tick + ring * tone;
    }
    // Scale to the size asked for, so that size is the snap's peak.
    const double peak = std::abs(*std::max_element(
        snap.begin(), snap.end(), [](double a, double b) { return std::abs(a) < std::abs(b); }));
    for (double& x : snap) {
        x *= size / peak;
    }
    addLooped(at, snap, place);
}

void CrackleSynth::addHiss(double at, double seconds, double size, const Place& place) {
    const int length = frames(seconds);
    const double attack = m_random.uniform(0.02, 0.12) * kRate;
    const double release = m_random.uniform(0.08, 0.35) * kRate;
    LoopFilter band =
        LoopFilter::bandPass(m_random.uniform(2500.0, 6500.0), m_random.uniform(1.2, 3.0), kRate);
    LoopFilter flutter = LoopFilter::lowPass(m_random.uniform(15.0, 45.0), 0.7, kRate);
    // The release follows the requested seconds, so a hiss lasts longer than asked.
    std::vector<double> hiss(static_cast<size_t>(length + release));
    for (size_t i = 0; i < hiss.size(); ++i) {
        const double n = static_cast<double>(i);
        double envelope = n < attack ? 0.5 - 0.5 * std::cos(kPi * n / attack) : 1.0;
        if (n > length) {
            envelope *= 0.5 + 0.5 * std::cos(kPi * (n - length) / release);
        }
        // The slow noise moves the level around 0.6; clamping at 0 makes short gaps instead of
        // flipping the sign.
        const double sputter = std::clamp(0.6 + 6.0 * flutter.step(m_random.gauss()), 0.0, 1.6);
        // Here size multiplies the filtered noise and is not the peak, unlike in addSnap.
        hiss[i] = size * envelope * sputter * band.step(m_random.gauss());
    }
    addLooped(at, hiss, place);
}

void CrackleSynth::addLooped(double at, const std::vector<double>& mono, const Place& place) {
    const int start = frames(at);
    // Only the quieter channel is delayed; equal gains get no delay.
    const int leftDelay = place.left < place.right ? place.delay : 0;
    const int rightDelay = place.right < place.left ? place.delay : 0;
    for (size_t i = 0; i < mono.size(); ++i) {
        const int n = start + static_cast<int>(i);
        // Adds, so events may overlap, and wraps, so one may start past the end: 10.2 s is frame
        // 224910 and lands on 4511. The time must not be negative, as the remainder would be too.
        m_left[(n + leftDelay) % kFrames] += place.left * mono[i];
        m_right[(n + rightDelay) % kFrames] += place.right * mono[i];
    }
}

CrackleSynth::Place CrackleSynth::randomPlace(double centre, double spread) {
    const double pan = std::clamp(centre + m_random.uniform(-spread, spread), 0.0, 1.0);
    const double angle = pan * kPi / 2.0;
    // The squares of the gains sum to 1, so loudness holds across the pan. A pan of 0.9 gives
    // gains of about 0.16 and 0.99 and a delay of 4 frames; the largest is 6.
    return {std::cos(angle), std::sin(angle), static_cast<int>(std::abs(pan - 0.5) * 12.0)};
}

std::vector<double> CrackleSynth::eventTimes(double ratePerSecond, double minGap) {
    std::vector<double> times;
    // The first event falls within one mean interval of the start, without minGap.
    double t = m_random.uniform(0.0, 1.0 / ratePerSecond);
    while (t < kLoopSeconds) {
        times.push_back(t);
        t += minGap + m_random.waitingTime(ratePerSecond);
    }
    return times;
}
