// SPDX-License-Identifier: MIT
// Snaps and pops: their timing, sizes, shapes and places.
#include "FireSnaps.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// The gaps between snaps: gamma distributed with this shape (a coefficient of variation of 0.88,
// a little steadier than a Poisson stream's 1), and never longer than a pause of a real fire: a
// longer one is cut to somewhere near the longest. At the slowest fire that makes the stream
// steadier still; at the faster ones it hardly ever happens.
constexpr double kGapShape = 1.3;
constexpr double kLongestGap = 0.48; // seconds
constexpr double kCutFrom = 0.8, kCutMean = (kCutFrom + 1.0) / 2.0;
// A snap's size in decibels over the smallest: half of them small ticks a little above it,
// half clear cracks kCrackDb above it, and a few big ones beyond, from a tail that thins out like
// a power law. The smallest stands well clear of the fizz of the loop, so every snap is heard.
constexpr double kSmallest = 0.044;
constexpr double kTickFromDb = 2.0, kTickToDb = 6.0;
constexpr double kCrackFromDb = 10.0, kCrackToDb = 15.0;
constexpr double kBigShare = 0.06;
constexpr double kBigMeanDb = 4.0;
constexpr double kLoudest = 0.75; // no snap peaks above this
constexpr double kPopShare = 0.04;
// The snap's sharp, high-passed crack, falling 15 dB in about 4 to 9 ms.
constexpr double kDecayFromMs = 2.4, kDecayToMs = 5.0;
constexpr double kSnapHighHz = 300.0;
constexpr double kPan = 0.3;

} // namespace

TFireSnaps::TFireSnaps(uint64_t seed, double rate) : m_random(seed), m_rate(rate) {
    SetRate(m_perSecond);
    m_untilNext = Gap();
}

void TFireSnaps::SetRate(double perSecond) {
    perSecond = std::max(perSecond, 0.5);
    m_untilNext *= m_perSecond / perSecond;
    m_perSecond = perSecond;
    // The gamma's own mean is set so that the gaps, long ones cut short, average 1 / perSecond.
    double lo = 0.2 / perSecond, hi = 5.0 / perSecond;
    for (int i = 0; i < 40; ++i) {
        const double mid = 0.5 * (lo + hi);
        (MeanGap(mid) < 1.0 / perSecond ? lo : hi) = mid;
    }
    m_gammaMean = 0.5 * (lo + hi);
}

double TFireSnaps::MeanGap(double gammaMean) {
    // The mean of the gamma's part below the longest gap, by Simpson's rule, and of the cut ones.
    const double k = kGapShape;
    const double top = kLongestGap / gammaMean; // in units of the gamma's mean
    const double norm = std::pow(k, k) / std::tgamma(k);
    auto density = [&](double g) { return norm * std::pow(g, k - 1.0) * std::exp(-k * g); };
    constexpr int kSteps = 256;
    const double h = top / kSteps;
    double below = 0.0, mass = 0.0;
    for (int i = 0; i <= kSteps; ++i) {
        const double g = h * i;
        const double w = (i == 0 || i == kSteps) ? 1.0 : (i % 2 == 1 ? 4.0 : 2.0);
        below += w * g * density(g);
        mass += w * density(g);
    }
    below *= h / 3.0;
    mass *= h / 3.0;
    return gammaMean * below + (1.0 - mass) * kCutMean * kLongestGap;
}

double TFireSnaps::Gap() {
    double gap = m_random.Gamma(kGapShape) * m_gammaMean;
    // A pause that would run too long is cut short somewhere within it.
    if (gap > kLongestGap) {
        gap = m_random.Uniform(kCutFrom, 1.0) * kLongestGap;
    }
    return gap * m_rate;
}

void TFireSnaps::Render(float* stereo, size_t frames) {
    for (size_t i = 0; i < frames; ++i) {
        if (--m_untilNext <= 0.0) {
            Start();
            m_untilNext += Gap();
        }
        float left = 0.0f, right = 0.0f;
        for (TVoice& v : m_voices) {
            if (v.Length == 0) {
                continue;
            }
            float x = 0.0f;
            if (v.Pop) {
                // A thud: a quick rise, then a fall to nothing by its end.
                const float t = static_cast<float>(v.Age) / static_cast<float>(v.Length);
                const float rise = std::min(1.0f, static_cast<float>(v.Age) / v.Attack);
                const float fall = (1.0f - t) * (1.0f - t);
                x = v.LowB.Step(v.LowA.Step(m_random.Noise())) * v.Level * rise * fall;
            } else {
                const float rise = std::min(1.0f, static_cast<float>(v.Age + 1) / v.Attack);
                v.Envelope *= v.Decay;
                const float n = m_random.Noise();
                // One pole of high-pass: the crack has little body below a few hundred hertz.
                v.High = 0.958f * (v.High + n - v.Last);
                v.Last = n;
                x = v.High * v.Envelope * rise;
            }
            left += v.Left * x;
            right += v.Right * x;
            if (++v.Age >= v.Length) {
                v.Length = 0;
            }
        }
        stereo[2 * i] += left;
        stereo[2 * i + 1] += right;
    }
}

void TFireSnaps::Start() {
    if (m_random.Uniform() < kPopShare) {
        StartPop();
        StartSnap(kSmallest *
                  std::pow(10.0, m_random.Uniform(kCrackToDb, kCrackToDb + 8.0) / 20.0));
        return;
    }
    double db = m_random.Uniform() < 0.5 ? m_random.Uniform(kTickFromDb, kTickToDb)
                                         : m_random.Uniform(kCrackFromDb, kCrackToDb);
    if (m_random.Uniform() < kBigShare) {
        db = kCrackToDb - kBigMeanDb * std::log(1.0 - m_random.Uniform());
    }
    StartSnap(kSmallest * std::pow(10.0, db / 20.0));
}

TFireSnaps::TVoice* TFireSnaps::FreeVoice() {
    for (TVoice& v : m_voices) {
        if (v.Length == 0) {
            return &v;
        }
    }
    return nullptr; // a crowd of snaps: one more would not be heard
}

void TFireSnaps::Place(TVoice& v) {
    const double angle = (m_random.Uniform(-kPan, kPan) + 1.0) * std::numbers::pi / 4.0;
    v.Left = static_cast<float>(std::cos(angle));
    v.Right = static_cast<float>(std::sin(angle));
    v.Age = 0;
}

void TFireSnaps::StartSnap(double level) {
    TVoice* v = FreeVoice();
    if (v == nullptr) {
        return;
    }
    const double tau = m_random.LogUniform(kDecayFromMs, kDecayToMs) / 1000.0 * m_rate;
    v->Pop = false;
    v->Envelope = static_cast<float>(std::min(level, kLoudest));
    v->Decay = static_cast<float>(std::exp(-1.0 / tau));
    v->Length = static_cast<int>(7.0 * tau); // 60 dB down
    v->Attack = std::max(1, static_cast<int>(0.0002 * m_rate));
    v->Last = v->High = 0.0f;
    Place(*v);
}

void TFireSnaps::StartPop() {
    TVoice* v = FreeVoice();
    if (v == nullptr) {
        return;
    }
    const double cut = m_random.Uniform(100.0, 200.0);
    v->Pop = true;
    v->Length = static_cast<int>(m_random.Uniform(0.02, 0.045) * m_rate);
    v->Attack = static_cast<int>(0.003 * m_rate);
    // The low-pass passes a small share of the noise's power: the level makes up for it.
    v->Level = static_cast<float>(m_random.Uniform(0.25, 0.45) * std::sqrt(m_rate / 2.0 / cut));
    v->LowA = TBiquad::LowPass(cut, 0.5412, m_rate);
    v->LowB = TBiquad::LowPass(cut, 1.3066, m_rate);
    Place(*v);
}
