// SPDX-License-Identifier: MIT
// The flame's random numbers: a fixed-seed PCG32 and its uniform ranges.
#include "Random.h"

namespace {

constexpr uint64_t kSeed = 0x853c49e6748fea9bULL;
constexpr uint64_t kIncrement = 0xda3e39cb94b95bdbULL;

// PCG32 (XSH RR): small, fast and statistically sound for a flickering fire.
struct Pcg32 {
    uint64_t state = kSeed;

    uint32_t next() {
        const uint64_t old = state;
        state = old * 6364136223846793005ULL + kIncrement;
        const auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
        const auto rot = static_cast<uint32_t>(old >> 59u);
        return (xorshifted >> rot) | (xorshifted << ((-rot) & 31u));
    }
};

Pcg32 generator;

} // namespace

int32_t Random(int32_t n) {
    if (n <= 0) {
        return 0;
    }
    // Lemire's multiply-and-reject: exactly uniform without a division on the common path.
    const auto range = static_cast<uint32_t>(n);
    uint64_t product = uint64_t{generator.next()} * range;
    auto low = static_cast<uint32_t>(product);
    if (low < range) {
        const uint32_t threshold = (0u - range) % range;
        while (low < threshold) {
            product = uint64_t{generator.next()} * range;
            low = static_cast<uint32_t>(product);
        }
    }
    return static_cast<int32_t>(product >> 32);
}

int32_t Rand(int32_t n) {
    if (n < 0) {
        n = -n;
    }
    return Random(2 * n + 1) - n;
}

void ResetRandom() {
    generator = Pcg32{};
}
