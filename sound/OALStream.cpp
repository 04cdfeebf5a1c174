// SPDX-License-Identifier: MIT
// The live fire's thread: it tops the source's queue up with freshly made buffers as they play.
#include "OALStream.h"

#include <AL/alc.h>
#include <AL/alext.h>

#include <chrono>
#include <system_error>

namespace {

// The thread looks at the queue this often: far less than one buffer's length.
constexpr auto kPoll = std::chrono::milliseconds(8);

} // namespace

bool TOALStream::Start(uint64_t seed, float gain, double burning) {
    if (Running()) {
        return true;
    }
    if (alcGetCurrentContext() == nullptr) {
        return false;
    }
    m_synth = std::make_unique<TFireSynth>(seed);
    m_pcm.assign(2 * kBufferFrames, 0);
    m_mix.assign(2 * kBufferFrames, 0.0f);
    m_burning.store(burning, std::memory_order_relaxed);
    m_burningMade = -1.0;
    m_strengthMade = -1.0;
    alGenSources(1, &m_source);
    alGenBuffers(static_cast<ALsizei>(kBuffers), m_buffers.data());
    // The fire's own stereo goes straight to the speakers, not placed around the listener.
    if (alIsExtensionPresent("AL_SOFT_direct_channels") == AL_TRUE) {
        alSourcei(m_source, AL_DIRECT_CHANNELS_SOFT, AL_TRUE);
    }
    alSourcef(m_source, AL_GAIN, gain);
    for (const ALuint buffer : m_buffers) {
        Fill(buffer);
    }
    alSourceQueueBuffers(m_source, static_cast<ALsizei>(kBuffers), m_buffers.data());
    alSourcePlay(m_source);
    m_stop = false;
    // A machine out of threads or memory refuses the thread: the fire then plays without it.
    try {
        m_thread = std::thread([this] { Run(); });
    } catch (const std::system_error&) {
        Stop();
        return false;
    }
    return true;
}

void TOALStream::Stop() {
    if (m_thread.joinable()) {
        {
            const std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }
    if (m_source != 0 && alcGetCurrentContext() != nullptr) {
        alSourceStop(m_source);
        alSourcei(m_source, AL_BUFFER, 0);
        alDeleteSources(1, &m_source);
        alDeleteBuffers(static_cast<ALsizei>(kBuffers), m_buffers.data());
    }
    m_source = 0;
    m_buffers.fill(0);
}

void TOALStream::SetGain(float gain) {
    if (m_source != 0) {
        alSourcef(m_source, AL_GAIN, gain);
    }
}

void TOALStream::Fill(ALuint buffer) {
    const double burning = m_burning.load(std::memory_order_relaxed);
    const double strength = m_strength.load(std::memory_order_relaxed);
    if (burning != m_burningMade || strength != m_strengthMade) {
        m_synth->SetBurning(burning, strength);
        m_burningMade = burning;
        m_strengthMade = strength;
    }
    m_synth->Render(std::span<int16_t>(m_pcm), std::span<float>(m_mix));
    alBufferData(buffer, AL_FORMAT_STEREO16, m_pcm.data(),
                 static_cast<ALsizei>(m_pcm.size() * sizeof(int16_t)), TFireSynth::kRate);
}

void TOALStream::Run() {
    std::unique_lock lock(m_mutex);
    while (!m_wake.wait_for(lock, kPoll, [this] { return m_stop; })) {
        ALint processed = 0;
        alGetSourcei(m_source, AL_BUFFERS_PROCESSED, &processed);
        for (ALint i = 0; i < processed; ++i) {
            ALuint buffer = 0;
            alSourceUnqueueBuffers(m_source, 1, &buffer);
            Fill(buffer);
            alSourceQueueBuffers(m_source, 1, &buffer);
        }
        ALint state = AL_PLAYING;
        alGetSourcei(m_source, AL_SOURCE_STATE, &state);
        if (state != AL_PLAYING) {
            m_underruns.fetch_add(1, std::memory_order_relaxed);
            alSourcePlay(m_source);
        }
    }
}
