// SPDX-License-Identifier: MIT
// Snaps and pops: their timing, sizes, shapes and places.
#include "FireSnaps.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// The gaps between snaps: gamma distributed with this shape (a coefficient of variation of 0.88,
// a little steadier than a Poisson stream's 1), and never longer than a pause of a real fire: a
// longer one is cut to somewhere near the longest, which the burning rate sets. At the busier
// fires that hardly ever happens.
constexpr double kGapShape = 1.3;
constexpr double kCutFrom = 0.8, kCutMean = (kCutFrom + 1.0) / 2.0;
// A snap's size in decibels over the smallest: half of them small ticks a little above it,
// half clear cracks kCrackDb above it, and a few big ones beyond, from a tail that thins out like
// a power law. The smallest stands well clear of the fizz, so every snap is heard.
constexpr double kSmallest = 0.075;
constexpr double kTickFromDb = 3.0, kTickToDb = 7.0;
constexpr double kCrackFromDb = 10.0, kCrackToDb = 15.0;
constexpr double kBigShare = 0.025;
constexpr double kBigMeanDb = 4.0;
constexpr double kLoudest = 0.75; // no snap peaks above this
constexpr double kPopShare = 0.04;
// The snap's sharp, high-passed crack, falling 15 dB in about 3.5 to 6.5 ms.
constexpr double kDecayFromMs = 2.0, kDecayToMs = 3.8;
constexpr double kPan = 0.3;
constexpr double kTickPan = 0.8; // the ticks come from all over the fire
// Snaps with a body. Some ring on: under the crack a slower tail of the same noise, starting
// kRing*Db below it. Others split into a burst of two to five sub-snaps within 10 to 60 ms, over
// a tail that joins them, each sub-snap a little quieter or louder than the first.
constexpr double kRingShare = 0.10, kBurstShare = 0.07;
constexpr double kRingFromDb = 6.0, kRingToDb = 12.0;
constexpr double kRingFromMs = 6.0, kRingToMs = 20.0;
constexpr int kBurstMost = 5;
constexpr double kSubGapFromMs = 3.0, kSubGapToMs = 15.0;
constexpr double kBurstShortestMs = 10.0, kBurstLongestMs = 60.0;
constexpr double kSubFromDb = -3.0, kSubToDb = 9.0; // below the first
// The ticks: the same law of sizes below the smallest snap, kTickRangeDb deep, falling off as a
// power law (exponentially in decibels, kTickMeanDb on average above the faintest), so that most
// are faint and a few come near the snaps. Each a spark of
// noise dying within a millisecond or two, bright: high-passed at 1-4 kHz, low-passed at 3-12 kHz.
constexpr double kTickTopDb = 0.0; // the loudest tick against the smallest snap
constexpr double kTickRangeDb = 30.0, kTickMeanDb = 12.0;
constexpr double kTickDecayFromMs = 0.5, kTickDecayToMs = 4.0;
constexpr double kTickHighFromHz = 1000.0, kTickHighToHz = 4000.0;
constexpr double kTickLowFromHz = 3000.0, kTickLowToHz = 12000.0;
// A crack sets off a flurry of ticks after it, fading within tens of milliseconds, more the
// louder the crack; a loud one also rings on longer, so that the big snaps are wide.
constexpr double kFlurryPerSecond = 400.0; // the extra ticks a second after a crack kCrackFromDb up
constexpr double kFlurryFromMs = 15.0, kFlurryToMs = 50.0;
constexpr double kBigRingShare = 0.35;
// The ticks' pace swells and lulls: a slow random wander (two one-pole low-passes at kSwayHz over
// Gaussian noise, stepped every kSwayFrames) of kSwaySpread in natural log units, its mean kept.
constexpr double kSwayHz = 2.0, kSwaySpread = 0.7;
constexpr size_t kSwayFrames = 64;
constexpr double kBigRingFromMs = 15.0, kBigRingToMs = 50.0;
constexpr double kBigRingFromDb = 4.0, kBigRingToDb = 9.0; // under the crack

} // namespace

TFireSnaps::TFireSnaps(uint64_t seed, double rate) : m_random(seed), m_rate(rate) {
    SetRate(m_perSecond, m_longestGap, 0.0);
    m_untilNext = Gap();
}

void TFireSnaps::SetRate(double perSecond, double longestGap, double ticksPerSecond) {
    m_ticksPerFrame = std::max(ticksPerSecond, 0.0) / m_rate;
    perSecond = std::max(perSecond, 0.5);
    m_untilNext *= m_perSecond / perSecond;
    m_perSecond = perSecond;
    // A dying fire's few snaps may pause longer than a burning one's: the longest pause never
    // comes within reach of the mean.
    m_longestGap = std::max(longestGap, 1.5 / perSecond);
    // The gamma's own mean is set so that the gaps, long ones cut short, average 1 / perSecond.
    double lo = 0.2 / perSecond, hi = 5.0 / perSecond;
    for (int i = 0; i < 40; ++i) {
        const double mid = 0.5 * (lo + hi);
        (MeanGap(mid) < 1.0 / perSecond ? lo : hi) = mid;
    }
    m_gammaMean = 0.5 * (lo + hi);
}

double TFireSnaps::MeanGap(double gammaMean) const {
    // The mean of the gamma's part below the longest gap, by Simpson's rule, and of the cut ones.
    const double k = kGapShape;
    const double top = m_longestGap / gammaMean; // in units of the gamma's mean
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
    return gammaMean * below + (1.0 - mass) * kCutMean * m_longestGap;
}

double TFireSnaps::Gap() {
    double gap = m_random.Gamma(kGapShape) * m_gammaMean;
    // A pause that would run too long is cut short somewhere within it.
    if (gap > m_longestGap) {
        gap = m_random.Uniform(kCutFrom, 1.0) * m_longestGap;
    }
    return gap * m_rate;
}

void TFireSnaps::Render(float* stereo, size_t frames) {
    for (size_t i = 0; i < frames; ++i) {
        if (--m_untilNext <= 0.0) {
            Start();
            m_untilNext += Gap();
        }
        if (++m_swayPhase == kSwayFrames) {
            m_swayPhase = 0;
            const double k =
                1.0 - std::exp(-2.0 * std::numbers::pi * kSwayHz * kSwayFrames / m_rate);
            m_swayFirst += k * (m_random.Gauss() * std::sqrt(2.0 / k) - m_swayFirst);
            m_swaySecond += k * (m_swayFirst - m_swaySecond);
            m_sway = std::exp(kSwaySpread * m_swaySecond - 0.5 * kSwaySpread * kSwaySpread);
        }
        if (m_random.Uniform() < m_ticksPerFrame * m_sway + m_flurry) {
            StartTick(TickLevel());
        }
        m_flurry *= m_flurryFade;
        float left = 0.0f, right = 0.0f;
        for (TVoice& v : m_voices) {
            if (v.Length == 0) {
                continue;
            }
            if (v.Age < 0) {
                ++v.Age;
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
                v.Ring *= v.RingDecay;
                const float n = m_random.Noise();
                // One pole of high-pass: the crack has little body below a few hundred hertz.
                v.High = v.HighPole * (v.High + n - v.Last);
                v.Last = n;
                v.Low += v.LowShare * (v.High - v.Low);
                x = v.Low * (v.Envelope + v.Ring) * rise;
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
    const double level = kSmallest * std::pow(10.0, db / 20.0);
    StartSnap(level);
    if (db >= kCrackFromDb && m_ticksPerFrame > 0.0) {
        m_flurry += kFlurryPerSecond / m_rate * std::pow(10.0, (db - kCrackFromDb) / 20.0);
        m_flurryFade =
            std::exp(-1000.0 / (m_random.LogUniform(kFlurryFromMs, kFlurryToMs) * m_rate));
    }
    if (db >= kCrackFromDb && m_random.Uniform() < kBigRingShare) {
        for (TVoice& v : m_voices) { // the crack just started rings on longer
            if (v.Length > 0 && v.Age == 0 && !v.Pop) {
                const double tau =
                    m_random.LogUniform(kBigRingFromMs, kBigRingToMs) / 1000.0 * m_rate;
                v.Ring = static_cast<float>(
                    std::min(level, kLoudest) *
                    std::pow(10.0, -m_random.Uniform(kBigRingFromDb, kBigRingToDb) / 20.0));
                v.RingDecay = static_cast<float>(std::exp(-1.0 / tau));
                v.Length = std::max(v.Length, static_cast<int>(6.0 * tau));
            }
        }
    }
}

double TFireSnaps::TickLevel() {
    const double db = std::min(kTickRangeDb, -kTickMeanDb * std::log(1.0 - m_random.Uniform()));
    return kSmallest * std::pow(10.0, (db - kTickRangeDb + kTickTopDb) / 20.0);
}

void TFireSnaps::StartTick(double level) {
    TVoice* v = FreeVoice();
    if (v == nullptr) {
        return;
    }
    const double tau = m_random.LogUniform(kTickDecayFromMs, kTickDecayToMs) / 1000.0 * m_rate;
    const double high = m_random.LogUniform(kTickHighFromHz, kTickHighToHz);
    const double low = m_random.LogUniform(kTickLowFromHz, kTickLowToHz);
    v->Pop = false;
    v->Envelope = static_cast<float>(level);
    v->Decay = static_cast<float>(std::exp(-1.0 / tau));
    v->Ring = 0.0f;
    v->Length = static_cast<int>(7.0 * tau) + 1;
    v->Attack = 1;
    v->Last = v->High = v->Low = 0.0f;
    v->HighPole = static_cast<float>(std::exp(-2.0 * std::numbers::pi * high / m_rate));
    v->LowShare = static_cast<float>(1.0 - std::exp(-2.0 * std::numbers::pi * low / m_rate));
    Place(*v, kTickPan);
}

TFireSnaps::TVoice* TFireSnaps::FreeVoice() {
    for (TVoice& v : m_voices) {
        if (v.Length == 0) {
            return &v;
        }
    }
    return nullptr; // a crowd of snaps: one more would not be heard
}

void TFireSnaps::Place(TVoice& v, double pan) {
    const double angle = (m_random.Uniform(-pan, pan) + 1.0) * std::numbers::pi / 4.0;
    v.Left = static_cast<float>(std::cos(angle));
    v.Right = static_cast<float>(std::sin(angle));
    v.Age = 0;
}

void TFireSnaps::StartSnap(double level) {
    const double body = m_random.Uniform();
    if (body < kBurstShare) {
        StartBurst(level);
    } else if (TVoice* v = StartCrack(level, 0); v != nullptr && body < kBurstShare + kRingShare) {
        Ring(*v, level);
    }
}

void TFireSnaps::Ring(TVoice& v, double level) {
    const double tau = m_random.LogUniform(kRingFromMs, kRingToMs) / 1000.0 * m_rate;
    v.Ring = static_cast<float>(std::min(level, kLoudest) *
                                std::pow(10.0, -m_random.Uniform(kRingFromDb, kRingToDb) / 20.0));
    v.RingDecay = static_cast<float>(std::exp(-1.0 / tau));
    v.Length = std::max(v.Length, static_cast<int>(6.0 * tau)); // 50 dB under the ring's start
}

void TFireSnaps::StartBurst(double level) {
    // The sub-snaps' gaps, stretched or squeezed to fit the burst's span.
    const int count = 2 + static_cast<int>(m_random.Uniform() * (kBurstMost - 1));
    double gaps[kBurstMost] = {};
    double span = 0.0;
    for (int i = 1; i < count; ++i) {
        gaps[i] = m_random.Uniform(kSubGapFromMs, kSubGapToMs);
        span += gaps[i];
    }
    const double fit = std::clamp(span, kBurstShortestMs, kBurstLongestMs) / span;
    double at = 0.0;
    const TVoice* first = nullptr;
    for (int i = 0; i < count; ++i) {
        at += gaps[i] * fit;
        const double db = i == 0 ? 0.0 : m_random.Uniform(kSubFromDb, kSubToDb);
        TVoice* v =
            StartCrack(level * std::pow(10.0, -db / 20.0), static_cast<int>(at / 1000.0 * m_rate));
        if (v == nullptr) {
            return;
        }
        if (first == nullptr) {
            Ring(*v, level);
            first = v;
        } else { // the whole burst from one place
            v->Left = first->Left;
            v->Right = first->Right;
        }
    }
}

TFireSnaps::TVoice* TFireSnaps::StartCrack(double level, int delay) {
    TVoice* v = FreeVoice();
    if (v == nullptr) {
        return nullptr;
    }
    const double tau = m_random.LogUniform(kDecayFromMs, kDecayToMs) / 1000.0 * m_rate;
    v->Pop = false;
    v->Envelope = static_cast<float>(std::min(level, kLoudest));
    v->Decay = static_cast<float>(std::exp(-1.0 / tau));
    v->Ring = 0.0f;
    v->Length = static_cast<int>(7.0 * tau); // 60 dB down
    v->Attack = std::max(1, static_cast<int>(0.0002 * m_rate));
    v->Last = v->High = v->Low = 0.0f;
    v->HighPole = 0.958f;
    v->LowShare = 1.0f;
    Place(*v, kPan);
    v->Age = -delay;
    return v;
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
    Place(*v, kPan);
}
