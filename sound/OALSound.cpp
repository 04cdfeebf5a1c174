// SPDX-License-Identifier: MIT
// Opening and closing OpenAL, loading the crackle into a looping source, and its playback and gain.
#include "OALSound.h"

#include "WaveReader.h"

#include <cstdlib>

namespace {

// Every call to OpenAL needs a current context; without one the sound stays silent.
bool playable(const TOALSound& sound) {
    // Source is 0 before a successful LoadSound and again after FreeSound, so the controls below
    // can be called in either state and do nothing.
    return sound.Source != 0 && alcGetCurrentContext() != nullptr;
}

} // namespace

TOALDevice::~TOALDevice() {
    FreeOpenAL(*this);
}

bool InitOpenAL(TOALDevice& Device) {
    // Releasing first means that a failed reopening leaves Device closed, not holding its earlier
    // context.
    FreeOpenAL(Device);
    ALCdevice* device = alcOpenDevice(nullptr);
    if (device == nullptr) {
        return false;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    // Either failure undoes what was opened so far, the context before its device: alcCloseDevice
    // refuses a device that still has contexts.
    if (context == nullptr || alcMakeContextCurrent(context) == ALC_FALSE) {
        if (context != nullptr) {
            alcDestroyContext(context);
        }
        alcCloseDevice(device);
        return false;
    }
    // Device is written only once every step has worked, so a non-null m_context implies an open
    // m_device; FreeOpenAL relies on that.
    Device.m_device = device;
    Device.m_context = context;
    return true;
}

void FreeOpenAL(TOALDevice& Device) {
    if (Device.m_context == nullptr) {
        return;
    }
    // A context has to stop being current before it is destroyed. Where another owner's context is
    // current, it stays so.
    if (alcGetCurrentContext() == Device.m_context) {
        alcMakeContextCurrent(nullptr);
    }
    alcDestroyContext(Device.m_context);
    alcCloseDevice(Device.m_device);
    // Clearing the pointers makes a second call return early, as when the destructor follows an
    // explicit FreeOpenAL.
    Device.m_context = nullptr;
    Device.m_device = nullptr;
}

void LoadSound(TOALSound& sound, const void* wave, int32_t size) {
    if (alcGetCurrentContext() == nullptr) {
        return;
    }
    TWaveFormat format;
    void* data = nullptr;
    int32_t dataSize = 0;
    if (!LoadWaveFromMemory(wave, size, format, data, dataSize)) {
        return;
    }
    alGenBuffers(1, &sound.Buffer);
    alBufferData(sound.Buffer, SoundFormat(format.Channels, format.BitsPerSample), data, dataSize,
                 static_cast<ALsizei>(format.SampleRate));
    // alBufferData has copied the samples, so the decoded block is no longer needed.
    std::free(data);
    alGenSources(1, &sound.Source);
    alSourcei(sound.Source, AL_BUFFER, static_cast<ALint>(sound.Buffer));
    alSourcei(sound.Source, AL_LOOPING, AL_TRUE);
}

void GainSound(const TOALSound& sound, float gain) {
    if (playable(sound)) {
        alSourcef(sound.Source, AL_GAIN, gain);
    }
}

void PlaySound(const TOALSound& sound) {
    if (playable(sound)) {
        alSourcePlay(sound.Source);
    }
}

void SeekSound(const TOALSound& sound, float seconds) {
    if (playable(sound)) {
        alSourcef(sound.Source, AL_SEC_OFFSET, seconds);
    }
}

void StopSound(const TOALSound& sound) {
    if (playable(sound)) {
        alSourceStop(sound.Source);
    }
}

double SoundSeconds(const TOALSound& sound) {
    if (sound.Buffer == 0 || alcGetCurrentContext() == nullptr) {
        return 0.0;
    }
    ALint bytes = 0;
    ALint rate = 0;
    ALint channels = 0;
    ALint bits = 0;
    alGetBufferi(sound.Buffer, AL_SIZE, &bytes);
    alGetBufferi(sound.Buffer, AL_FREQUENCY, &rate);
    alGetBufferi(sound.Buffer, AL_CHANNELS, &channels);
    alGetBufferi(sound.Buffer, AL_BITS, &bits);
    const int64_t frameBytes = int64_t(channels) * bits / 8;
    // The zeros set above survive a failed query, and this check then keeps both divisions below
    // from dividing by zero. For 881596 bytes of 16-bit stereo at 22050, a frame is 2 * 16 / 8 = 4
    // bytes, giving 220399 frames or about 9.995 s.
    if (frameBytes <= 0 || rate <= 0) {
        return 0.0;
    }
    return double(bytes / frameBytes) / double(rate);
}

void FreeSound(TOALSound& sound) {
    if (alcGetCurrentContext() != nullptr) {
        // The source goes first, because OpenAL refuses to delete a buffer still attached to one.
        if (sound.Source != 0) {
            alSourceStop(sound.Source);
            alDeleteSources(1, &sound.Source);
        }
        if (sound.Buffer != 0) {
            alDeleteBuffers(1, &sound.Buffer);
        }
    }
    sound = TOALSound{};
}

ALenum SoundFormat(uint16_t channels, uint16_t bitsPerSample) {
    if (channels == 2) {
        return bitsPerSample == 8 ? AL_FORMAT_STEREO8 : AL_FORMAT_STEREO16;
    }
    return bitsPerSample == 8 ? AL_FORMAT_MONO8 : AL_FORMAT_MONO16;
}

float SoundGain(bool muted, int position) {
    // Dividing by 100.0 keeps the fraction: position 50 gives 0.5, where integer division would
    // give 0 for every position below 100.
    return muted ? 0.0f : static_cast<float>(position / 100.0);
}
