// The snap, thump and hiss shapes and their mixing into a run of samples.
#include "FireShapes.h"

#include "LoopFilter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace FireShapes {

namespace {

constexpr double kPi = std::numbers::pi;

} // namespace

// The burst is built at whatever level the noise and ring reach, then scaled by its measured peak,
// so size alone sets the loudness, whatever the random mix.
std::vector<double> snap(LoopRandom& random, double size, double decayMs, int rate) {
    const double decay = decayMs * 0.001 * rate;
    const double ringHz = random.uniform(1200.0, 4800.0);
    const double ringDecay = random.uniform(0.4, 1.8) * 0.001 * rate;
    const double ring = random.uniform(0.2, 0.6);
    // Seven time constants of the slower decay leave about 0.0009 of the starting level at the
    // cut. With decays of 22.05 and 8.82 samples the length is ceil(154.35), or 155.
    const auto length = static_cast<size_t>(std::ceil(7.0 * std::max(decay, ringDecay)));
    std::vector<double> out(length);
    double previous = 0.0;
    for (size_t i = 0; i < length; ++i) {
        const double n = static_cast<double>(i);
        const double noise = random.gauss();
        // The difference sharpens the burst into a dry tick rather than a thud.
        const double tick = (noise - 0.5 * previous) * std::exp(-n / decay);
        previous = noise;
        const double tone = std::sin(2.0 * kPi * ringHz * n / rate) * std::exp(-n / ringDecay);
        out[i] = (1.0 - ring) * tick + ring * tone;
    }
    // The largest magnitude may belong to a negative sample; without the outer abs the division
    // would flip the sound's polarity.
    const double peak = std::abs(*std::max_element(
        out.begin(), out.end(), [](double a, double b) { return std::abs(a) < std::abs(b); }));
    for (double& x : out) {
        x *= size / peak;
    }
    return out;
}

std::vector<double> thump(LoopRandom& random, double size, int rate) {
    const double hz = random.uniform(110.0, 320.0);
    const double decay = random.uniform(0.006, 0.018);
    std::vector<double> out(static_cast<size_t>(std::lround(6.0 * decay * rate)));
    double phase = 0.0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        // The pitch falls linearly to 70% by the end, so 200 Hz finishes near 140 Hz. Summing
        // phase per sample matters: multiplying the falling pitch by t inside the sine would make
        // it fall twice as far.
        phase += 2.0 * kPi * hz * (1.0 - 0.3 * t / (6.0 * decay)) / rate;
        out[i] = size * std::sin(phase) * std::exp(-t / decay);
    }
    return out;
}

std::vector<double> hiss(LoopRandom& random, double seconds, double size, int rate) {
    const double length = seconds * rate;
    const double attack = random.uniform(0.02, 0.12) * rate;
    const double release = random.uniform(0.08, 0.35) * rate;
    LoopFilter band =
        LoopFilter::bandPass(random.uniform(2500.0, 6500.0), random.uniform(1.2, 3.0), rate);
    LoopFilter flutter = LoopFilter::lowPass(random.uniform(15.0, 45.0), 0.7, rate);
    // The release follows the given seconds, so the result is longer than asked: 1 s with a 0.2 s
    // release gives 26460 samples at 22050.
    std::vector<double> out(static_cast<size_t>(length + release));
    for (size_t i = 0; i < out.size(); ++i) {
        const double n = static_cast<double>(i);
        double envelope = n < attack ? 0.5 - 0.5 * std::cos(kPi * n / attack) : 1.0;
        if (n > length) {
            envelope *= 0.5 + 0.5 * std::cos(kPi * (n - length) / release);
        }
        // Slow noise wobbles the level around 0.6, and the clamp stops it going negative.
        const double sputter = std::clamp(0.6 + 6.0 * flutter.step(random.gauss()), 0.0, 1.6);
        out[i] = size * envelope * sputter * band.step(random.gauss());
    }
    return out;
}

void mixInto(std::vector<double>& out, double at, const std::vector<double>& part, int rate) {
    const auto start = static_cast<size_t>(std::lround(at * rate));
    // Taking the larger size keeps an out that already reaches past the part, and new samples
    // start at zero. With 100 samples, a part of 50 at 80 extends out to 130.
    out.resize(std::max(out.size(), start + part.size()));
    for (size_t i = 0; i < part.size(); ++i) {
        out[start + i] += part[i];
    }
}

} // namespace FireShapes
