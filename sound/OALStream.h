// SPDX-License-Identifier: MIT
// The live fire streamed through OpenAL from a thread of its own.
#pragma once

#include "FireSynth.h"

#include <AL/al.h>

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// Plays the live fire (TFireSynth) on a source of its own through a queue of buffers that a
// thread of its own keeps full: the sound runs on its own clock, whatever the frames do, and a
// main thread busy for a quarter of a second does not starve it. The gain is the source's, set at
// once like the loop's; OpenAL slides a source's gain over its next mix, so a change neither
// clicks nor zips. Nothing is allocated while it streams.
class TOALStream final {
public:
    static constexpr size_t kBufferFrames = 1024;
    static constexpr size_t kBuffers = 12; // 280 ms queued

    TOALStream() = default;
    TOALStream(const TOALStream&) = delete;
    TOALStream& operator=(const TOALStream&) = delete;
    ~TOALStream() { Stop(); }

    // Starts the fire at the given gain and burning rate (a share of its range), its queue full
    // before it plays. Needs a current context and a thread: without either nothing starts, no
    // source is left behind, and it returns false.
    bool Start(uint64_t seed, float gain, double burning);
    // Stops the thread and deletes the source and the buffers. Call it while the context that
    // Start found is still current.
    void Stop();
    bool Running() const { return m_source != 0; }

    void SetGain(float gain);
    // Takes effect with the next buffer made.
    void SetBurning(double burning) { m_burning.store(burning, std::memory_order_relaxed); }
    // How much of the fire is left, 1 to 0: its snaps come that much less often. Kept across
    // Stop and Start; takes effect with the next buffer made.
    void SetStrength(double strength) { m_strength.store(strength, std::memory_order_relaxed); }

    ALuint Source() const { return m_source; }
    // How often the queue ran dry and the source had to be started again.
    int Underruns() const { return m_underruns.load(std::memory_order_relaxed); }

private:
    void Run();
    void Fill(ALuint buffer);

    std::unique_ptr<TFireSynth> m_synth;
    std::vector<int16_t> m_pcm;
    std::vector<float> m_mix;
    ALuint m_source = 0;
    std::array<ALuint, kBuffers> m_buffers{};
    std::atomic<double> m_burning{0.5};
    std::atomic<double> m_strength{1.0};
    double m_burningMade = -1.0;
    double m_strengthMade = -1.0;
    std::atomic<int> m_underruns{0};
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stop = false;
};
