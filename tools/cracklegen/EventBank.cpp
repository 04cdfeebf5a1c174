// The live event sounds of each kind, shaped, levelled and taken several times.
#include "EventBank.h"

#include "FireShapes.h"
#include "LoopRandom.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr int kRate = EventBank::kRate;

using Shape = std::vector<double>;

Shape snap(LoopRandom& random) {
    Shape out = FireShapes::snap(random, 1.0, random.logUniform(0.15, 1.0), kRate);
    // Now and then the crack of wood carries a quieter second tick right behind it.
    if (random.uniform() < 0.4) {
        FireShapes::mixInto(
            out, random.logUniform(0.006, 0.04),
            FireShapes::snap(random, random.uniform(0.15, 0.5), random.logUniform(0.1, 0.6), kRate),
            kRate);
    }
    return out;
}

Shape burst(LoopRandom& random) {
    Shape out;
    const int count = 3 + static_cast<int>(random.uniform() * 7.0);
    double at = 0.0;
    double size = 1.0;
    for (int k = 0; k < count; ++k) {
        FireShapes::mixInto(
            out, at, FireShapes::snap(random, size, random.logUniform(0.15, 1.0), kRate), kRate);
        at += random.logUniform(0.004, 0.09);
        size = std::clamp(size * random.uniform(0.45, 1.25), 0.15, 1.0);
    }
    return out;
}

Shape pop(LoopRandom& random) {
    Shape out = FireShapes::snap(random, 1.0, random.logUniform(0.8, 2.5), kRate);
    FireShapes::mixInto(out, 0.0, FireShapes::thump(random, 0.5, kRate), kRate);
    // Splinters thrown off by it.
    const int debris = static_cast<int>(random.uniform(1.0, 7.0));
    for (int k = 0; k < debris; ++k) {
        FireShapes::mixInto(out, random.logUniform(0.02, 0.45),
                            FireShapes::snap(random, random.logUniform(0.04, 0.3),
                                             random.logUniform(0.1, 0.8), kRate),
                            kRate);
    }
    if (random.uniform() < 0.4) {
        FireShapes::mixInto(
            out, 0.01, FireShapes::hiss(random, random.uniform(0.12, 0.35), 0.15, kRate), kRate);
    }
    return out;
}

// A twig catching: a fizz of small ticks that thickens and thins out again.
Shape splinter(LoopRandom& random) {
    Shape out;
    const double seconds = random.uniform(0.3, 0.8);
    double at = 0.0;
    while (at < seconds) {
        const double swell = std::sin(std::numbers::pi * at / seconds);
        FireShapes::mixInto(out, at,
                            FireShapes::snap(random, random.logUniform(0.1, 1.0) * (0.3 + swell),
                                             random.logUniform(0.08, 0.4), kRate),
                            kRate);
        at += random.logUniform(0.006, 0.05) / (0.3 + swell);
    }
    return out;
}

Shape hiss(LoopRandom& random) {
    return FireShapes::hiss(random, random.uniform(0.3, 1.1), 1.0, kRate);
}

struct Kind {
    const char* name;
    int takes;
    double peakDb;
    Shape (*make)(LoopRandom&);
};

// The levels are the loudest each kind ever sounds, before the per-event gain lowers it.
constexpr Kind kKinds[] = {
    {"Snap", 8, -12.0, snap},         {"Burst", 8, -10.0, burst}, {"Pop", 6, -8.0, pop},
    {"Splinter", 5, -14.0, splinter}, {"Hiss", 5, -17.0, hiss},
};

std::vector<int16_t> finish(Shape shape, double peakDb) {
    // A few milliseconds of fade at the end, so that nothing is cut off with a click.
    const size_t fade = std::min<size_t>(shape.size(), kRate / 200);
    for (size_t i = 0; i < fade; ++i) {
        shape[shape.size() - 1 - i] *= static_cast<double>(i) / static_cast<double>(fade);
    }
    double peak = 0.0;
    for (const double x : shape) {
        peak = std::max(peak, std::abs(x));
    }
    const double scale = std::pow(10.0, peakDb / 20.0) * 32767.0 / peak;
    std::vector<int16_t> out(shape.size());
    for (size_t i = 0; i < shape.size(); ++i) {
        out[i] = static_cast<int16_t>(std::lround(shape[i] * scale));
    }
    return out;
}

} // namespace

std::vector<EventSound> EventBank::make(uint64_t seed) {
    LoopRandom random(seed);
    std::vector<EventSound> bank;
    for (const Kind& kind : kKinds) {
        for (int take = 0; take < kind.takes; ++take) {
            bank.push_back({kind.name, finish(kind.make(random), kind.peakDb)});
        }
    }
    return bank;
}
