// SPDX-License-Identifier: MIT
// The live fire is made on the stream's own thread while it plays: once built, it must never ask
// the heap for memory there (a lock, and at worst a page fault, in the middle of the sound). Every
// allocation of this process is counted, and none may fall within the fire's playing.
#include <FireSynth.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

namespace {

std::atomic<long> g_allocations{0};

} // namespace

void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept {
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

// Every burning rate and a dying fire, in the stream's blocks and in odd ones, float and 16-bit:
// a minute of fire with the rate changed now and then, as the slider and the burn-out change it.
TEST(FireSynthPlaying, AllocatesNothing) {
    TFireSynth synth(7);
    std::vector<float> block(2 * 1024), odd(2 * 333), scratch(2 * 1024);
    std::vector<int16_t> pcm(2 * 1024);
    const long before = g_allocations.load();
    for (int second = 0; second < 60; ++second) {
        synth.SetBurning(second % 11 / 10.0, second < 50 ? 1.0 : (60 - second) / 10.0);
        for (int i = 0; i < 40; ++i) {
            if (i % 3 == 0) {
                synth.Render(odd);
            } else if (i % 3 == 1) {
                synth.Render(pcm, scratch);
            } else {
                synth.Render(block);
            }
        }
    }
    EXPECT_EQ(g_allocations.load() - before, 0);
}

} // namespace
